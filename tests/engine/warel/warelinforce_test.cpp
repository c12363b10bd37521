// Wells of the well area elements (warels and Bessel wells) whose boundaries take their resistances
// from the aquitard (RESI AUTO) take the aquitard in force when the model is solved: the aquitard
// retyped after the well, with or without a solve between, gives the heads and leakage of the final
// model typed whole. WAREL RESE removes every well area element, exact ones too: what is typed after
// it is solved as if typed in a fresh model. A solution file reads back as saved. All at map
// coordinates far from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/model/field.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "engine/warel/warelinternal.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace warelinforce_test {

using Cd = std::complex<double>;
using testing_support::CountLines;
using testing_support::RunScript;
using Lines = std::vector<std::string>;

Lines Join(std::initializer_list<Lines> parts) { return testing_support::JoinLines(parts); }

// Map coordinates: x0 + dx, y0 + dy.
constexpr double kX0 = 4.5e6, kY0 = 5.7e6;
std::string At(double dx, double dy, const std::string& rest = "") {
  std::string s = std::to_string(kX0 + dx) + " " + std::to_string(kY0 + dy);
  return rest.empty() ? s : s + " " + rest;
}

struct Probe {
  std::int32_t layer;
  double dx, dy;
};
struct LeakProbe {
  std::int32_t layer, boundary;
  double dx, dy;
};

struct Results {
  std::vector<double> heads;
  std::vector<double> leakage;
  Lines transcript;
};

// Messages of the transcript (wrapped lines joined), but for the solve's word on a cut-off circle that
// leaves its polygon: the layouts here take small polygons on purpose.
int Messages(const Results& r) {
  int n = 0;
  for (const std::string& line : testing_support::JoinWrapped(r.transcript))
    n += line.find("+++") != std::string::npos && line.find(warel_msg::kCircle1) == std::string::npos ? 1 : 0;
  return n;
}

void Take(Results& r, const std::vector<Probe>& probes, const std::vector<LeakProbe>& leaks) {
  for (const Probe& p : probes) r.heads.push_back(HeadAtD(p.layer, ToModel(Cd(kX0 + p.dx, kY0 + p.dy))));
  for (const LeakProbe& p : leaks)
    r.leakage.push_back(LeakageAtD(p.layer, p.boundary, ToModel(Cd(kX0 + p.dx, kY0 + p.dy)), 0.0));
}

// The lines as one session of a fresh engine, then the probes.
Results SolveSession(const Lines& lines, const std::vector<Probe>& probes, const std::vector<LeakProbe>& leaks) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  Results r;
  r.transcript = RunScript(Join({lines, {"STOP"}}));
  Take(r, probes, leaks);
  return r;
}

// Heads within 5e-4 m, leakage within 5e-5 of its size.
void ExpectSame(const Results& got, const Results& want) {
  ASSERT_EQ(got.heads.size(), want.heads.size());
  for (std::size_t i = 0; i < want.heads.size(); ++i) EXPECT_NEAR(got.heads[i], want.heads[i], 5e-4) << "head " << i;
  ASSERT_EQ(got.leakage.size(), want.leakage.size());
  for (std::size_t i = 0; i < want.leakage.size(); ++i)
    EXPECT_NEAR(got.leakage[i], want.leakage[i], 5e-5 * std::fabs(want.leakage[i]) + 1e-12) << "leakage " << i;
}

double LargestDifference(const Results& a, const Results& b) {
  double d = 0.0;
  for (std::size_t i = 0; i < a.heads.size() && i < b.heads.size(); ++i)
    d = std::max(d, std::fabs(a.heads[i] - b.heads[i]));
  return d;
}

// [SECTION] Aquitard changed after the well
const Lines kOneLayer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU"};
const Lines kSquare = {"POLY", "INPUT SQ", At(-300, -200), At(400, -250), At(350, 300), At(-250, 350), "RETU"};

Lines TopAquitard(const char* c1, const char* c2) {
  return {"ATAR", "POLY SQ", "TOP", "RRES", At(0, 0, c1), At(200, 0, c2), At(0, 200, c1),
          "FHEA", At(0, 0, "52"), At(200, 0, "53"), At(0, 200, "52"), "RETU"};
}

const Lines kTwoLayers = {"AQUI", "PERM 8", "THIC 10", "BASE 20", "PORO 0.25", "LAYE 2", "PERM 20", "THIC 10",
                          "BASE 0", "PORO 0.25", "LAYE 1", "RETU"};
const Lines kTwoPolygons = {"POLY", "INPUT BIG", At(-500, -500), At(500, -500), At(500, 500), At(-500, 500),
                            "INPUT SMALL", At(-300, -200), At(400, -250), At(350, 300), At(-250, 350), "RETU"};

Lines LeakyLayer(const char* c1, const char* c2) {
  return {"ATAR", "POLY BIG", "LAYE 1", "BOTT", "LRES", At(0, 0, c1), At(200, 0, c2), At(0, 200, c1), "RETU"};
}

struct Case {
  const char* name;
  Lines before;   // aquifer, polygons and reference points
  Lines oldAquitard;
  Lines newAquitard;  // typed after a reset of the aquitard data
  Lines element;
  std::vector<Probe> probes;
  std::vector<LeakProbe> leaks;
};

Results SolveCase(const Case& c, const Lines& lines) { return SolveSession(lines, c.probes, c.leaks); }

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"bessel_well_top",
       Join({kOneLayer, kSquare, {"REFE", At(1000, 0, "50"), "RETU"}}),
       TopAquitard("1000", "1500"),
       TopAquitard("300", "450"),
       {"WARE", "EXAC", "POLY SQ", "WELL", At(20, 10, "100 0.3 [B1]"), "RESI AUTO", "BOUN 1", "RETU", "RETU"},
       {{1, 20.5, 10}, {1, 0, 0}, {1, 100, 100}, {1, -200, 0}, {1, 500, 500}, {1, 0, 800}},
       {{1, 1, 20.5, 10}, {1, 1, 60, 40}, {1, 1, -100, 150}}},
      {"warels_top",
       Join({kOneLayer, kSquare, {"REFE", At(1000, 0, "50"), "RETU"}}),
       TopAquitard("1000", "1500"),
       TopAquitard("300", "450"),
       {"WARE", "POLY SQ", "WELL", At(20, 10, "100 0.3 [W1]"), "RESI AUTO", "BOUN 1", "RETU", "RETU"},
       {{1, 20.5, 10}, {1, 0, 0}, {1, 100, 100}, {1, -200, 0}, {1, 500, 500}, {1, 0, 800}},
       {{1, 1, 20.5, 10}, {1, 1, 60, 40}, {1, 1, -100, 150}}},
      {"warels_two_layers_leaky_layer",
       Join({kTwoLayers, {"REFE", "LAYE 1", At(1000, 0, "50"), "LAYE 2", At(1000, 0, "48"), "RETU"}, kTwoPolygons}),
       LeakyLayer("1000", "1500"),
       LeakyLayer("300", "450"),
       {"WARE", "POWE 5 4", "FTER 20", "FAR 3", "OVER 4", "POLY BIG", "WELL", At(0, 0, "1000 0.3 [W1]"), "RESI AUTO",
        "BOUN 2", "RETU", "LAYE 2", "WELL", At(20, 10, "1000 0.3 [W2]"), "POLY SMALL", "RESI AUTO", "BOUN 2", "RETU",
        "RETU", "LAYE 1"},
       {{1, 0.5, 0}, {1, 20.5, 10}, {1, 200, 0}, {1, -800, 0}, {1, 500, 500}, {2, 0.5, 0}, {2, 20.5, 10}, {2, 200, 0}},
       {{1, 2, 0.5, 0}, {1, 2, 60, 40}, {2, 2, 20.5, 10}, {2, 2, -150, 100}}},
  };
  return cases;
}

TEST(WarelAquitardInForce, TheAquitardRetypedAfterTheWellIsTheOneSolvedWith) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Lines reset = {"ATAR", "RESE", "YES", "RETU"};
    const Results whole = SolveCase(c, Join({c.before, c.newAquitard, c.element, {"SOLV"}}));
    ASSERT_EQ(Messages(whole), 0);
    const Results old = SolveCase(c, Join({c.before, c.oldAquitard, c.element, {"SOLV"}}));
    // The new aquitard itself shows in the heads.
    EXPECT_GT(LargestDifference(old, whole), 2e-3);

    const Results after =
        SolveCase(c, Join({c.before, c.oldAquitard, c.element, {"SOLV"}, reset, c.newAquitard, {"SOLV"}}));
    EXPECT_EQ(Messages(after), 0);
    ExpectSame(after, whole);
    // The aquitard reset and retyped in one visit of its menu.
    const Lines oneVisit = Join({{"ATAR", "RESE", "YES"}, Lines(c.newAquitard.begin() + 1, c.newAquitard.end())});
    const Results sameVisit =
        SolveCase(c, Join({c.before, c.oldAquitard, c.element, {"SOLV"}, oneVisit, {"SOLV"}}));
    EXPECT_EQ(Messages(sameVisit), 0);
    ExpectSame(sameVisit, whole);
    const Results unsolved =
        SolveCase(c, Join({c.before, c.oldAquitard, c.element, reset, c.newAquitard, {"SOLV"}}));
    ExpectSame(unsolved, whole);
    // Back to the old aquitard: the old heads again.
    const Results back = SolveCase(c, Join({c.before, c.oldAquitard, c.element, {"SOLV"}, reset, c.newAquitard,
                                            {"SOLV"}, reset, c.oldAquitard, {"SOLV"}}));
    ExpectSame(back, old);
  }
}

TEST(WarelAquitardInForce, ASolutionFileReadsBackAsSaved) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Lines reset = {"ATAR", "RESE", "YES", "RETU"};
    const Results saved =
        SolveCase(c, Join({c.before, c.oldAquitard, c.element, {"SOLV"}, reset, c.newAquitard, {"SOLV"}}));
    const std::string file = std::string("warelinforce_") + c.name + ".sol";
    ASSERT_EQ(CountLines(RunScript({"SAVE", "S", file, "STOP"}), "SOLUTION FILE HAS BEEN WRITTEN"), 1);
    ClearModel();
    ASSERT_EQ(CountLines(RunScript({"READ", "S", file, "STOP"}), "SOLUTION FILE HAS BEEN READ"), 1);
    Results read;
    Take(read, c.probes, c.leaks);
    ExpectSame(read, saved);
    // Solved again, the read model keeps its heads.
    RunScript({"SOLV", "STOP"});
    Results again;
    Take(again, c.probes, c.leaks);
    ExpectSame(again, saved);
  }
}

// An aquitard that no longer gives the well's system (no top resistance where a leaky top was
// typed) is said at the solve; the well keeps the resistances it was typed with.
TEST(WarelAquitardInForce, AnAquitardThatNoLongerGivesTheSystemIsSaid) {
  const Case& c = Cases()[1];
  const Lines reset = {"ATAR", "RESE", "YES", "RETU"};
  SolveCase(c, Join({c.before, c.oldAquitard, c.element, {"SOLV"}}));
  const double lambda = WarelData.lambda(1);
  const Results gone = SolveCase(c, Join({c.before, c.oldAquitard, c.element, {"SOLV"}, reset, {"SOLV"}}));
  EXPECT_EQ(CountLines(gone.transcript, "+++THE AQUITARD IN FORCE DOES NOT FORM THE WELL AT   4500020.00   5700010.00"),
            1);
  EXPECT_EQ(CountLines(gone.transcript,
                       "   (ITS TOP OR A SEPARATING RESISTANCE); IT KEEPS THOSE IT WAS TYPED WITH+++"),
            1);
  EXPECT_EQ(WarelData.lambda(1), lambda);
}

// The polygon a well stands on cannot be removed under it: POLY RESE is refused and the polygon
// typed again under its key with it, and the model solves as before (a Bessel well its corners,
// warels their sides).
TEST(WarelPolygonInForce, AWellKeepsThePolygonItStandsOn) {
  const Lines other = {"POLY", "INPUT SQ", At(-200, -300), At(300, -150), At(250, 200), At(-350, 250), "RETU"};
  const Lines rest = {"REFE", At(1000, 0, "50"), "RETU"};
  const std::vector<Probe> probes = {{1, 20.5, 10}, {1, 0, 0}, {1, 320, 0}, {1, -280, 100}, {1, 0, 280}};
  const std::vector<LeakProbe> leaks = {{1, 1, 20.5, 10}, {1, 1, 280, 0}, {1, 1, -300, 40}};
  for (const char* form : {"EXAC", "APPR"}) {
    SCOPED_TRACE(form);
    const Lines well = {"WARE", form, "POLY SQ", "WELL", At(20, 10, "100 0.3 [B1]"), "RESI 1000", "BOUN 1", "RETU",
                        "RETU"};
    const Results whole = SolveSession(Join({kOneLayer, other, rest, well, {"SOLV"}}), probes, leaks);
    const Results first = SolveSession(Join({kOneLayer, kSquare, rest, well, {"SOLV"}}), probes, leaks);
    EXPECT_GT(LargestDifference(first, whole), 2e-3);
    const Lines retyped = Join({{"POLY", "RESE", "YES", "RETU"}, other});
    ExpectSame(SolveSession(Join({kOneLayer, kSquare, rest, well, {"SOLV"}, retyped, {"SOLV"}}), probes, leaks),
               first);
    ExpectSame(SolveSession(Join({kOneLayer, kSquare, rest, well, retyped, {"SOLV"}}), probes, leaks), first);
  }
}

// [SECTION] Reset of the well area elements
const Lines kBesselModel = Join({kOneLayer, kSquare, {"REFE", At(1000, 0, "50"), "RETU"}});
Lines BesselWell(const char* q, const char* c) {
  return {"EXAC", "POLY SQ", "WELL", At(20, 10, std::string(q) + " 0.3 [B1]"), std::string("RESI ") + c, "BOUN 1",
          "RETU"};
}
const std::vector<Probe> kBesselProbes = {{1, 20.5, 10}, {1, 0, 0}, {1, 100, 100}, {1, 400, 0}, {1, -200, 300}};
const std::vector<LeakProbe> kBesselLeaks = {{1, 1, 20.5, 10}, {1, 1, 60, 40}};
Results SolveBessel(const Lines& lines) { return SolveSession(lines, kBesselProbes, kBesselLeaks); }

TEST(WarelReset, RemovesTheBesselWellsAndWhatFollowsIsSolvedAsInAFreshModel) {
  const Results none = SolveBessel(Join({kBesselModel, {"SOLV"}}));
  const Results changed =
      SolveBessel(Join({kBesselModel, {"WARE"}, BesselWell("150", "500"), {"RETU", "SOLV"}}));
  ASSERT_EQ(Messages(changed), 0);
  EXPECT_GT(LargestDifference(none, changed), 1e-2);
  const Lines first = Join({{"WARE"}, BesselWell("100", "1000"), {"RETU"}});
  const Lines rese = {"RESE", "YES"};
  struct Session {
    const char* name;
    Lines lines;
    const Results& want;
  };
  const std::vector<Session> sessions = {
      {"rese_alone", Join({kBesselModel, first, {"WARE"}, rese, {"RETU", "SOLV"}}), none},
      {"rese_alone_after_a_solve", Join({kBesselModel, first, {"SOLV", "WARE"}, rese, {"RETU", "SOLV"}}), none},
      {"rese_then_another_well",
       Join({kBesselModel, first, {"WARE"}, rese, BesselWell("150", "500"), {"RETU", "SOLV"}}), changed},
      {"rese_then_another_well_in_the_same_visit",
       Join({kBesselModel, {"WARE"}, BesselWell("100", "1000"), rese, BesselWell("150", "500"), {"RETU", "SOLV"}}),
       changed},
      {"rese_then_another_well_after_a_solve",
       Join({kBesselModel, first, {"SOLV", "WARE"}, rese, BesselWell("150", "500"), {"RETU", "SOLV"}}), changed},
  };
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.name);
    const Results got = SolveBessel(s.lines);
    EXPECT_EQ(Messages(got), 0);
    ExpectSame(got, s.want);
    EXPECT_LE(BesselWellData.count, 1);
  }
}

// A Bessel well set by hand, removed and set again in a later visit of the menu, is built as set.
TEST(BesselWellReset, AWellSetAgainAfterTheResetIsBuiltAsSet) {
  const Lines byHand = {"LAMB 200", "BOUN", At(-300, -200), At(400, -250), "GIVE", At(20, 10, "100 0.3")};
  const Lines other = {"LAMB 300", "BOUN", At(-300, -200), At(400, -250), "GIVE", At(20, 10, "150 0.5")};
  const Results once = SolveBessel(Join({kBesselModel, {"WARE", "MANU"}, other, {"RETU", "RETU", "SOLV"}}));
  const double strength = BesselWellData.strength(1);
  ASSERT_NE(strength, 0.0);
  const Lines reset = {"RETU", "RETU", "SOLV", "WARE", "MANU", "RESE", "YES"};
  const Results again =
      SolveBessel(Join({kBesselModel, {"WARE", "MANU"}, byHand, reset, other, {"RETU", "RETU", "SOLV"}}));
  EXPECT_EQ(BesselWellData.strength(1), strength);
  ExpectSame(again, once);
}

// A setting of the build typed in a later visit than the wells is built as if typed before them.
TEST(WarelSettings, TheOverspecificationTypedAfterTheWellsIsBuilt) {
  const Lines well = {"POLY SQ", "WELL", At(20, 10, "100 0.3 [W1]"), "RESI 1000", "BOUN 1", "RETU"};
  SolveBessel(Join({kBesselModel, {"WARE", "OVER 5"}, well, {"RETU", "SOLV"}}));
  const std::vector<Cd> before = WarelArrays.nearSeries;
  ASSERT_FALSE(before.empty());
  SolveBessel(Join({kBesselModel, {"WARE"}, well, {"RETU", "WARE", "OVER 5", "RETU", "SOLV"}}));
  EXPECT_EQ(WarelArrays.nearSeries, before);
  SolveBessel(Join({kBesselModel, {"WARE"}, well, {"RETU", "SOLV"}}));
  EXPECT_NE(WarelArrays.nearSeries, before);
}

}  // namespace warelinforce_test
}  // namespace engine
