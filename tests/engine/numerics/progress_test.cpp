// Progress display on the console, the output buffer, the Newton-Raphson root finder and the
// Chebyshev tables' reduction messages, as the headless host records them.
#include "engine/numerics/progress.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/numerics/chebyshev.hpp"
#include "engine/numerics/newton.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace progress_test {

// The console lines, an open character line ended first.
std::vector<std::string> ConsoleTexts() {
  host::EndCharLine();
  return testing_support::ConsoleTexts();
}

// Matches a piece of a line, so callers need not know what surrounds the text, but the blanks
// inside it do count.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST(Progress, LinesOfDotsHeadedByTheStepCount) {
  Lf flag = kTrue;
  ProgressStart(flag);
  EXPECT_FALSE(IsTrue(flag));
  // The yield count belongs to the shared host, so the test compares the difference: 23 steps must
  // add 23 yields.
  const long yields = host::Host().yields;
  for (int k = 0; k < 23; ++k) ProgressStep(10);
  EXPECT_EQ(host::Host().yields - yields, 23);
  Lf again;
  ProgressStart(again);
  std::vector<std::string> dots;
  for (const auto& l : ConsoleTexts())
    if (l.find('.') != std::string::npos) dots.push_back(l);
  // The 23 steps fill rows of 10, 10 and 3 dots, each headed by the number of steps taken before
  // it: 0, 10, 20.
  EXPECT_EQ(dots, (std::vector<std::string>{"   0 ..........", "  10 ..........", "  20 ..."}));
}

TEST(BufStr, CollectsAndWritesOneRecord) {
  BufStrAppend(46, "ABC", 3);
  // The length argument decides how much is taken, not the string's own size: 3 characters plus
  // "DE" give the 5 checked below.
  BufStrAppend(46, "DEFGH", 2);
  EXPECT_EQ(bufstr.length, 5);
  EXPECT_EQ(bufstr.text.trimmed(), "ABCDE");
  BufStrWrite(46, "XYZ", 3);
  EXPECT_EQ(bufstr.length, 0);
}

TEST(BufStrDeathTest, MoreThan128CharactersStop) {
  // The statement runs in a child process, so neither the exit nor the redirected stdout reaches
  // the other tests. EXPECT_EXIT matches only stderr, hence stdout is pointed there first. 100 +
  // 29 = 129 characters is one over the limit.
  EXPECT_EXIT(
      {
        dup2(fileno(stderr), fileno(stdout));
        BufStrAppend(46, std::string(100, 'x'), 100);
        BufStrAppend(46, std::string(29, 'y'), 29);
      },
      testing::ExitedWithCode(1), "Attempted to write more than 128 characters in bufstr!");
}

double Quadratic(double x) { return x * x - 2.0; }
// At least 1 for every real x, so no search can end on a root.
double NoRoot(double x) { return x * x + 1.0; }

TEST(NewtonRaphson, FindsARootAndReportsFailure) {
  Lf failed = kTrue;
  const double root = NewtonRaphson(Quadratic, 0.0, 3.0, 1e-8, 1.0, 0, 50, failed);
  EXPECT_FALSE(IsTrue(failed));
  EXPECT_NEAR(root, std::sqrt(2.0), 1e-7);
  // A step wider than the interval: x_min without evaluating f.
  EXPECT_EQ(NewtonRaphson(NoRoot, 1.0, 1.5, 0.9, 1.2, 0, 50, failed), 1.0);
  // NoRoot(1.0) is 2, so a cleared flag does not prove that the returned x is a root.
  EXPECT_FALSE(IsTrue(failed));
  // No root: failure; mode 2 lists the function values.
  NewtonRaphson(NoRoot, -1.0, 1.0, 1e-6, 0.3, 0, 20, failed);
  EXPECT_TRUE(IsTrue(failed));
  testing_support::OpenConsoleUnits();
  NewtonRaphson(NoRoot, -1.0, 1.0, 1e-6, 0.3, 2, 20, failed);
  EXPECT_TRUE(IsTrue(failed));
  const auto lines = ConsoleTexts();
  EXPECT_TRUE(Contains(lines, "PRINTOUT OF 20 FUNCTION VALUES IN NEWTON-RAPHSON ROUTINE"));
  EXPECT_TRUE(Contains(lines, " -0.100000E+01  0.200000E+01"));  // x = -1, f = 2
  // The two leading blanks keep this from matching the x = -1 line, which has a minus sign before
  // the same digits.
  EXPECT_TRUE(Contains(lines, "  0.100000E+01  0.200000E+01"));  // x = 1
}

TEST(ChebyshevTables, ReductionMessages) {
  testing_support::OpenConsoleUnits();
  int nfar = 1050;
  ChebTables(101, nfar);
  const auto lines = ConsoleTexts();
  EXPECT_TRUE(Contains(lines, "+++THE ORDER OF THE FAR-FIELD EXPANSION OF THE CHEBYCHEV POLYNOMIALS"));
  EXPECT_TRUE(Contains(lines, "IS TOO LARGE; IT HAS BEEN REDUCED TO   1050+++"));
  EXPECT_TRUE(Contains(lines, "+++THE ORDER OF THE CHEBYCHEV POLYNOMIAL REQUESTED IS TOO HIGH;"));
  // Both orders are right-aligned to the same width, so 100 has one more blank before it than
  // 1050.
  EXPECT_TRUE(Contains(lines, "IT HAS BEEN REDUCED TO    100+++"));
}

}  // namespace progress_test
}  // namespace engine
