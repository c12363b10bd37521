// DRCHECK and the double-root control report: the report's two values agree at every control point
// of a solved model of all five kinds; the summary; RANG with its messages and the range rules; the
// pole listings.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/curvilinear/droot.hpp"
#include "engine/model/state.hpp"
#include "tests/engine/check/support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace drootcheck_test {

using check_testing::Transcript;

// The lines give layer 1, uniform flow and a reference head of 30 at (200, 300). Each menu opened
// here is closed by its own retu, so what Session appends starts at the main level.
const std::vector<std::string> kModel = {"aquifer", "perm 10", "thick 20", "base 0", "retu", "give", "unif 1 0",
                                         "retu",    "refe",    "200 300 30", "retu"};

// Plays a whole program run. The console is cleared first so that counts over the result see this
// run alone. The added lines have to close their own menus, since the final stop follows them
// directly.
std::vector<std::string> Session(std::vector<std::string> lines) {
  host::Host().console.clear();
  std::vector<std::string> all = kModel;
  all.insert(all.end(), lines.begin(), lines.end());
  all.push_back("stop");
  return testing_support::RunScript(all);
}

// Elements entered through the DROOT menu in layer 1 (the lines end with RETU).
void Elements(const std::vector<std::string>& lines) {
  // The menu runs here without the aquifer commands of kModel, so the layer is stored directly:
  // conductivity 10, thickness 20, base 0.
  check_testing::SetLayer(1, 10.0, 20.0, 0.0);
  testing_support::RunMenu(lines, DrootMenu);
}

// Reads numbers until the first token that is not one, so trailing text ends the list quietly. The
// callers check the size for that reason. The line must be at least prefix characters long, which
// holds once the prefix has matched.
std::vector<double> NumbersAfter(const std::string& line, std::size_t prefix) {
  std::istringstream in(line.substr(prefix));
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// Each cont line applies to the elements entered after it: 5 for the crack and the leaky wall, 3
// for the drain and the canal, 4 for the impermeable wall. These settings return below as the
// number of report lines for each kind.
TEST(DrootControl, ReportedValuesAgreeAtEveryControlPoint) {
  const auto out = Session({"droo", "cont 5", "crac", "-7 -3 9 8 1000 1 0.3", "leak", "33 -12 47 9 5 1 0.3",
                            "cont 3", "drai", "-10 40 10 40", "cana", "40 40 60 40 29.9", "cont 4", "impe",
                            "0 -40 0 -60", "retu", "solv", "chec", "cont", "retu"});
  // Without a solution pass the elements would not yet meet their conditions, and the comparisons
  // below would say nothing about the report.
  ASSERT_GT(SolPassCount(), 0);
  struct Kind {
    std::string prefix;
    int lines = 0;
  };
  // The prefixes are matched at the start of a line only, so the "QN " inside "DPHI,-FAC*QN " is
  // not taken for the last kind.
  Kind kinds[] = {{"DPSI,FAC*QS "}, {"FIGV,FI"}, {"DPHI,-FAC*QN "}, {"FIST,FI "}, {"QN "}};
  for (const std::string& line : out) {
    for (std::size_t k = 0; k < 5; ++k) {
      if (line.rfind(kinds[k].prefix, 0) != 0) continue;
      ++kinds[k].lines;
      const auto v = NumbersAfter(line, kinds[k].prefix.size());
      // The last kind prints a single value that should vanish, so it gets an absolute bound. The
      // others print two values that are compared with each other.
      if (k == 4) {
        ASSERT_EQ(v.size(), 1u) << line;
        EXPECT_LT(std::fabs(v[0]), 1e-3) << line;  // the report's points lie between the solved ones
      } else {
        ASSERT_EQ(v.size(), 2u) << line;
        // The bound is relative for large values and absolute near zero: about 0.062 for a value
        // of 30, but still 0.002 for a value of 0, where a purely relative bound would fail on
        // rounding.
        EXPECT_NEAR(v[0], v[1], 2e-3 * (1.0 + std::fabs(v[1]))) << line;
      }
    }
  }
  // The loop passes when no line matches, so these counts are what proves that every kind was
  // reported at all its points.
  EXPECT_EQ(kinds[0].lines, 5);
  EXPECT_EQ(kinds[1].lines, 3);
  EXPECT_EQ(kinds[2].lines, 5);
  EXPECT_EQ(kinds[3].lines, 3);
  EXPECT_EQ(kinds[4].lines, 4);
  // The five elements share one layer, whose heading is written once and not again for each kind.
  EXPECT_EQ(testing_support::CountLines(out, "LAYER NUMBER:   1"), 1);
}

// The empty model must come first: it writes the capacity line and stops before the totals.
TEST(DrootCheck, SummaryOfEmptyAndFilledModels) {
  DrReset();
  EXPECT_EQ(Transcript({"SUMM", "RETU"}, DRCHECK),
            (std::vector<std::string>{"SUMM", "MAXIMUM NUMBER OF DOUBLE-ROOT ELEMENTS:  10", "RETU"}));
  Elements({"cont 1", "crac", "0 0 10 0 100 1 0.3", "impe", "0 5 10 5", "retu"});  // CONT: a menu setting
  const auto out = Transcript({"SUMM", "RETU"}, DRCHECK);
  // An address is the number at which a kind starts or would start. The one crack takes 1, the
  // next kinds stay at 2 because they are empty, and the impermeable wall is element 2. No poles
  // were entered, so their sum is 0.
  const std::vector<std::string> expected = {"SUMM",
                                             "MAXIMUM NUMBER OF DOUBLE-ROOT ELEMENTS:  10",
                                             "DOUBLE ROOT SUMMARY",
                                             "TOTAL NUMBER OF DOUBLE ROOT ELEMENTS  :   2",
                                             "LAYER NUMBER    1",
                                             " NUMBER OF ELEMENTS:",
                                             " CRACKS                              :   1",
                                             " CANALS                              :   0",
                                             " LEAKY WALLS                         :   0",
                                             " DRAINS                              :   0",
                                             " IMPERMEABLE WALLS                   :   1",
                                             "ADDRESSES FOR:",
                                             " CRACKS              1",
                                             " CANALS              2",
                                             " LEAKY WALLS         2",
                                             " DRAINS              2",
                                             " IMPERMEABLE WALLS   2",
                                             "NUMBER OF DEGREES OF FREEDOM",
                                             "IN CENTRAL POLYNOMIAL",
                                             " CURRENT VALUE                       :   2",
                                             "MAXIMUM NUMBER                       : 100",
                                             "VALUE OF SUM I=1,NPOLES (POLE(I)*ORDER(I))",
                                             " CURRENT VALUE                       :   0",
                                             "MAXIMUM NUMBER                       : 100",
                                             "RETU"};
  EXPECT_EQ(out, expected);
}

TEST(DrootCheck, RangeMessagesAndRules) {
  // Numbering runs through all kinds: cracks 1 and 2, canal 3, leaky walls 4 to 6. The resistances
  // 5, 6 and 7 differ so that BVAL shows which walls were selected.
  Elements({"crac", "0 0 10 0 100 1 0.3", "0 1 10 1 100 1 0.3", "cana", "0 2 10 2 30", "leak", "0 3 10 3 5 1 0.3",
            "0 4 10 4 6 1 0.3", "0 5 10 5 7 1 0.3 [third]", "retu"});
  // RANG counts within a kind, and the answer gives element numbers: LEAK 2 3 becomes 4 + 2 - 1 =
  // 5 to 4 + 3 - 1 = 6. A start of 0 is raised to 1, so LEAK 0 1 selects element 4 alone. CANA 2
  // passes the single canal, and DRAI 1 fails because there are no drains.
  const auto out = Transcript({"CONT", "ENDS", "RANG LEAK 2 3", "BVAL", "RANG CANA 2", "RANG DRAI 1", "RANG XYZ 1",
                               "RANG LEAK 0 1", "ENDS", "RETU"},
                              DRCHECK);
  const std::vector<std::string> expected = {
      "CONT",
      "E:+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++",
      "ENDS",
      "E:+++YOU MUST SET THE RANGE FIRST+++",
      "RANG LEAK 2 3",
      "LAYER=    1  TYPE=LEAKY W  START NR=   5   END NR=   6",
      "BVAL",
      "LAYER NUMBER    1",
      "LABEL            EL NR        RESISTANCE         WIDTH      POROSITY",
      "                     5      6.00000E+00  1.00000E+00  3.00000E-01",
      "[third]              6      7.00000E+00  1.00000E+00  3.00000E-01",
      "RANG CANA 2",
      "E:+++ STARTING ADDRESS OUT OF RANGE +++",
      "RANG DRAI 1",
      "E:+++ STARTING ADDRESS OUT OF RANGE +++",
      "RANG XYZ 1",
      "E:+++ ILLEGAL COMMAND IN DRCHECK +++",
      "RANG LEAK 0 1",
      "LAYER=    1  TYPE=LEAKY W  START NR=   4   END NR=   4",
      "ENDS",
      "LAYER NUMBER    1",
      "                  EL NR=   4:",
      "XSTART=  0.00000E+00  YSTART=  3.00000E+00",
      "XEND=    1.00000E+01  YEND  =  3.00000E+00",
      "RETU"};
  EXPECT_EQ(out, expected);
}

// Element numbers at the ends of the integer range land outside the group with their message.
TEST(DrootCheck, RangeAtTheEndsOfTheIntegers) {
  // Two leaky walls put the first impermeable address at 3. Turning 2147483647 into an element
  // number would give 3 + 2147483647 - 1, which does not fit in 32 bits, so a wrapped sum could
  // pass for a valid number.
  Elements({"leak", "0 3 10 3 5 1 0.3", "0 4 10 4 6 1 0.3", "retu"});
  const auto out = Transcript({"RANG IMPE 2147483647", "RANG LEAK 2147483647 2147483647", "RANG LEAK 1 2147483647",
                               "RANG LEAK -2147483648 2147483647", "RETU"},
                              DRCHECK);
  // When both ends are too large only the start is reported. The most negative start is raised
  // like the 0 in the test above, which leaves the end as the one error.
  const std::vector<std::string> expected = {"RANG IMPE 2147483647",
                                             "E:+++ STARTING ADDRESS OUT OF RANGE +++",
                                             "RANG LEAK 2147483647 2147483647",
                                             "E:+++ STARTING ADDRESS OUT OF RANGE +++",
                                             "RANG LEAK 1 2147483647",
                                             "E:+++ ENDING ADDRESS OUT OF RANGE +++",
                                             "RANG LEAK -2147483648 2147483647",
                                             "E:+++ ENDING ADDRESS OUT OF RANGE +++",
                                             "RETU"};
  EXPECT_EQ(out, expected);
}

TEST(DrootCheck, PoleListings) {
  // The pole setting stays in force until replaced, so "pole 0 1" is needed before the second
  // drain. That drain has no poles and is left out of both listings, although the range includes
  // it.
  Elements({"cont 17", "pole 3 4", "drai", "0 0 10 0", "pole 0 1", "cont 1", "drai", "0 5 10 5", "retu"});
  ASSERT_EQ(DrootData.poles(1), 3);
  // Nothing is solved before the listing, so PVAR shows zeros for each pole, while POLE already
  // has positions, which follow from the geometry alone.
  const auto out = Transcript({"RANG DRAI 1 2", "PVAR", "POLE", "RETU"}, DRCHECK);
  // The drain has centre 5 and half-length 5. With a distance of 0.5 the poles lie at J = 0.5,
  // 0.5i and -0.5, and 5 + 5(J + 1/J)/2 gives 11.25, 5 - 3.75i and -1.25. The values near 1e-7 and
  // 1e-8 are single-precision rounding of the angles; the comparison is of text, so a change in
  // that arithmetic shows up here.
  const std::vector<std::string> expected = {
      "RANG DRAI 1 2",
      "LAYER=    1  TYPE=DRAIN    START NR=   1   END NR=   2",
      "PVAR",
      "LAYER NUMBER    1",
      "                  EL NR=   1  NR.POLES=   3  ORDER OF POLES=   4",
      "POLE NR    1",
      "  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "POLE NR    2",
      "  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "POLE NR    3",
      "  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "POLE",
      "LAYER NUMBER    1",
      "                  EL NR=   1  NR.POLES=   3  ORDER OF POLES=   4",
      "DISTANCE FROM BOUNDARY IN REFERENCE PLANE=  5.00000E-01",
      // The poles map to the right side of the element: R^2/J lies at the angle -theta.
      "POLE NR    1  CZPOLE=  1.12500E+01  0.00000E+00",
      "              CDELTA=  1.00000E+00  0.00000E+00",
      "POLE NR    2  CZPOLE=  5.00000E+00 -3.75000E+00",
      "              CDELTA= -4.37114E-08  1.00000E+00",
      "POLE NR    3  CZPOLE= -1.25000E+00  3.27835E-07",
      "              CDELTA= -1.00000E+00 -8.74228E-08",
      "RETU"};
  EXPECT_EQ(out, expected);
}

}  // namespace drootcheck_test
}  // namespace engine
