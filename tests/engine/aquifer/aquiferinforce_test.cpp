// Elements that derive values from the aquifer (a transient well's Theis coefficient, the modes of
// a well of the well area elements, exact or not) take the aquifer in force when the model is
// solved: the same lines with the aquifer typed after the element, or changed after it, give the
// heads of the model typed with that aquifer first; and a solution file reads back as saved.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/model/field.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace aquiferinforce_test {

using Cd = std::complex<double>;
using testing_support::CountLines;
using testing_support::RunScript;

using Lines = std::vector<std::string>;

Lines Join(std::initializer_list<Lines> parts) { return testing_support::JoinLines(parts); }

const Lines kAquifer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU"};
const Lines kPermChange = {"AQUI", "PERM 20", "RETU"};
const Lines kSquare = {"POLY", "INPUT SQ", "-300 -200", "400 -250", "350 300", "-250 350", "RETU"};

struct Case {
  const char* name;
  Lines before;   // lines that need no aquifer (polygons, reference point)
  Lines element;  // the element whose values come from the aquifer
  Lines after;    // lines between the element and SOLV
  std::vector<Cd> probes;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"theis_well",
       {"REFE", "2000 0 50", "RETU"},
       {"WELL", "TWEL", "0 0 [theis]", "100 0.3 0 0.2", "HEAD", "300 200 49 0.3 [hw]", "RETU"},
       {"TIME 2"},
       {{0, 5}, {50, 0}, {300, 205}, {-120, 40}}},
      {"bessel_well",
       Join({kSquare, {"REFE", "1000 0 50", "RETU"}}),
       {"WARE", "EXAC", "POLY SQ", "WELL", "20 10 100 0.3 [B1]", "RESI 1000", "BOUN 1", "RETU", "RETU"},
       {},
       {{20.5, 10}, {0, 0}, {400, 0}, {-100, 200}}},
      // A polygon that holds the element's cut-off circle.
      {"warels",
       Join({kSquare, {"POLY", "INPUT BIG", "-50000 -50000", "50000 -50000", "50000 50000", "-50000 50000", "RETU",
                       "REFE", "1000 0 50", "RETU"}}),
       {"WARE", "POLY BIG", "WELL", "20 10 100 0.3 [W1]", "RESI 1000", "BOUN 1", "RETU", "RETU"},
       {},
       {{20.5, 10}, {0, 0}, {400, 0}, {-100, 200}}},
  };
  return cases;
}

struct Heads {
  std::vector<double> heads;
  Lines transcript;
};

// The lines and SOLV as one session: from the engine's reset (fresh), or on the model as it is.
Heads Solve(const Case& c, const Lines& lines, bool fresh = true) {
  if (fresh) {
    // The console files of the session before closed first.
    CloseConsoleUnits();
    testing_support::ResetEngine();
  }
  Heads r;
  r.transcript = RunScript(Join({lines, {"SOLV", "STOP"}}));
  for (const Cd& p : c.probes) r.heads.push_back(HeadAtD(1, ToModel(p)));
  return r;
}

int Messages(const Heads& r) {
  int n = 0;
  for (const std::string& line : r.transcript) n += line.find("+++") != std::string::npos ? 1 : 0;
  return n;
}

void ExpectSameHeads(const Heads& got, const Heads& want, double tolerance) {
  ASSERT_EQ(got.heads.size(), want.heads.size());
  for (std::size_t i = 0; i < want.heads.size(); ++i)
    EXPECT_NEAR(got.heads[i], want.heads[i], tolerance) << "probe " << i;
}

TEST(AquiferInForce, TheAquiferTypedAfterTheElementOrChangedAfterItIsTheOneSolvedWith) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Heads first = Solve(c, Join({kAquifer, c.before, c.element, c.after}));
    ASSERT_EQ(Messages(first), 0);
    const Heads last = Solve(c, Join({c.before, c.element, c.after, kAquifer}));
    EXPECT_EQ(Messages(last), 0);
    ExpectSameHeads(last, first, 1e-6);

    const Heads changedFirst = Solve(c, Join({kAquifer, kPermChange, c.before, c.element, c.after}));
    const Heads changedAfter = Solve(c, Join({kAquifer, c.before, c.element, c.after, kPermChange}));
    // The change itself shows: the model is not the one with the first aquifer.
    EXPECT_GT(std::fabs(changedFirst.heads[0] - first.heads[0]), 1e-3);
    ExpectSameHeads(changedAfter, changedFirst, 1e-6);

    // Solved again with nothing changed, the model keeps its heads.
    const Heads again = Solve(c, {}, false);
    ExpectSameHeads(again, changedAfter, 0.0);
  }
}

TEST(AquiferInForce, ASolutionFileReadsBackAsSavedAndSolvesAgainAlike) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Heads saved = Solve(c, Join({c.before, c.element, c.after, kAquifer}));
    const std::string file = std::string(c.name) + ".sol";
    ASSERT_EQ(CountLines(RunScript({"SAVE", "S", file, "STOP"}), "SOLUTION FILE HAS BEEN WRITTEN"), 1);
    ClearModel();
    ASSERT_EQ(CountLines(RunScript({"READ", "S", file, "STOP"}), "SOLUTION FILE HAS BEEN READ"), 1);
    Heads read;
    for (const Cd& p : c.probes) read.heads.push_back(HeadAtD(1, ToModel(p)));
    ExpectSameHeads(read, saved, 0.0);
    ExpectSameHeads(Solve(c, {}, false), saved, 1e-6);
  }
}

}  // namespace aquiferinforce_test
}  // namespace engine
