// Lines typed after a solve: the next solve starts from the model as it stands. A model beside and
// around a zone of other conductivity, solved, then an element, a zone or a value typed and solved
// again, gives the heads of the same lines typed before one solve, inside and outside the zone,
// without a message, at map coordinates.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace typed_after_solve_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

constexpr double kShiftX = 4.5e5, kShiftY = 5.7e6;
constexpr double kHeadTolerance = 5e-4;  // m

const Lines kBase = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.3", "RETU",
                     "GIVE", "UNIF 1 0", "RETU", "REFE", "@1000 0 50", "RETU"};
const Lines kZone = {"POLY", "INPUT SQ", "@-60.31 40.17", "@-50.73 40.19", "@-50.11 50.83", "@-60.29 50.61",
                     "RETU", "AQUI", "POLY SQ", "PERM @-55.37 45.21 30", "RETU", "RETU"};

Lines Join2(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  Lines before;  // typed with the base, before the first solve
  Lines after;   // typed after it
};

const std::vector<Case> kCases = {
    {"wall", kZone, {"DROO", "IMPE", "@-200 -310 @-200 -290", "RETU"}},
    {"wall_through_the_zone", kZone, {"DROO", "IMPE", "@-58 30 @-58 60", "RETU"}},
    {"crack", kZone, {"DROO", "CRAC", "@-200 -310 @-200 -290 500 0.5 0.25", "RETU"}},
    {"leaky_wall", kZone, {"DROO", "LEAK", "@-300 -310 @-300 -290 50 0.4 0.35", "RETU"}},
    {"head_well", kZone, {"WELL", "HEAD", "@-40 20 45 0.3", "RETU"}},
    {"given_well", kZone, {"WELL", "GIVE", "@-200 -300 10 0.3", "RETU"}},
    {"line_sink", kZone, {"LINE", "HEAD", "@-100 -50 @-100 50 48", "RETU"}},
    {"zone", {}, kZone},
    {"zone_inside_the_zone",
     kZone,
     {"POLY", "INPUT IN", "@-57 43", "@-53 43", "@-53 48", "@-57 48", "RETU", "AQUI", "POLY IN", "PERM @-55 45.5 60",
      "RETU", "RETU"}},
    {"zone_conductivity", kZone, {"AQUI", "PERM @-55.37 45.21 20", "RETU"}},
    {"reference_head", kZone, {"REFE", "@1000 0 52", "RETU"}},
    {"zone_and_wall", {}, Join2(kZone, {"DROO", "IMPE", "@-200 -310 @-200 -290", "RETU"})},
};

// Points inside the zone (and the inner one), beside it and away from it.
const std::vector<Cd> kProbes = {{-55.5, 45.25}, {-52.0, 42.0}, {-58.0, 49.0}, {-55.1, 45.7},
                                 {-70.0, 45.0},  {100.0, 100.0}, {-190.0, -300.0}, {-45.0, 25.0}};

struct Outcome {
  std::vector<double> heads;
  std::vector<std::string> messages;  // the lines that say "+++"
};

Outcome Solve(const Lines& lines) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  host::Host().console.clear();
  Lines script;
  for (const std::string& line : lines) script.push_back(testing_support::ShiftMarks(line, kShiftX, kShiftY));
  script.push_back("STOP");
  Outcome r;
  for (const std::string& line : testing_support::RunScript(script))
    if (line.find("+++") != std::string::npos) r.messages.push_back(line);
  for (const Cd& p : kProbes) r.heads.push_back(HeadAtD(1, ToModel(p + Cd(kShiftX, kShiftY))));
  return r;
}

TEST(TypedAfterASolve, GivesTheHeadsOfTheSameLinesTypedBeforeOneSolve) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Lines once = kBase, twice = kBase;
    once.insert(once.end(), c.before.begin(), c.before.end());
    once.insert(once.end(), c.after.begin(), c.after.end());
    once.push_back("SOLV");
    twice.insert(twice.end(), c.before.begin(), c.before.end());
    twice.push_back("SOLV");
    twice.insert(twice.end(), c.after.begin(), c.after.end());
    twice.push_back("SOLV");
    const Outcome whole = Solve(once);
    const Outcome parts = Solve(twice);
    EXPECT_TRUE(whole.messages.empty()) << whole.messages.front();
    EXPECT_EQ(parts.messages, whole.messages);
    ASSERT_EQ(parts.heads.size(), whole.heads.size());
    for (std::size_t i = 0; i < kProbes.size(); ++i) {
      EXPECT_NEAR(parts.heads[i], whole.heads[i], kHeadTolerance)
          << "at (" << kProbes[i].real() << ", " << kProbes[i].imag() << ")";
    }
  }
}

}  // namespace typed_after_solve_test
}  // namespace engine
