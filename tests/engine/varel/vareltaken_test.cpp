// Varels typed without some of their values take them from the aquitard data or the measured heads
// as those stand when the model is solved: the table changed after the varels (solved between or
// not) gives the heads of the model typed whole with the changed table. Varels removed with RESE and
// typed again in the same visit are solved as if typed once. A solution file reads back as saved.
// The models lie at map coordinates about (4.5e6, 5.7e6).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/arel/arel.hpp"
#include "engine/model/field.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "engine/solver/solver.hpp"
#include "engine/varel/varelinternal.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace vareltaken_test {

using Cd = std::complex<double>;
using testing_support::CountLines;
using testing_support::RunScript;

using Lines = std::vector<std::string>;

Lines Join(std::initializer_list<Lines> parts) { return testing_support::JoinLines(parts); }

const Lines kAquifer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU"};
const Lines kSquare = {"POLY",           "INPUT SQ",       "4499700 5699800", "4500400 5699750",
                       "4500350 5700300", "4499750 5700350", "RETU"};
const Lines kReference = {"REFE", "4501000 5700000 50", "RETU"};
// The square's key on other corners, wider.
const Lines kWideSquare = {"POLY",           "INPUT SQ",       "4499500 5699600", "4500600 5699650",
                           "4500550 5700500", "4499550 5700450", "RETU"};
// Two layers with a separating layer between them, and a reference point in each.
const Lines kTwoLayers = {"AQUI",   "PERM 10", "THIC 20",           "BASE 0", "PORO 0.25",          "LAYE 2",
                          "PERM 20", "THIC 15", "BASE -30",          "RETU",   "REFE",               "LAYE 1",
                          "4501000 5700000 50", "LAYE 2", "4501000 5700000 49", "LAYE 1", "RETU"};

// Resistances (r at two corners, r2 at the third) and heads of the aquitard on the top of layer 1.
Lines Aquitard(const std::string& r, const std::string& r2, const std::string& h, const std::string& h2) {
  return {"ATAR", "POLY SQ", "TOP", "RRES", "4500000 5700000 " + r, "4500200 5700000 " + r2,
          "4500000 5700200 " + r, "FHEA", "4500000 5700000 " + h, "4500200 5700000 " + h2,
          "4500000 5700200 " + h, "RETU"};
}
// Resistances of the separating layer below layer 1.
Lines LeakyAquitard(const std::string& r, const std::string& r2) {
  return {"ATAR", "POLY SQ", "LRES", "4500000 5700000 " + r, "4500200 5700000 " + r2,
          "4500000 5700200 " + r, "RETU"};
}
const Lines kAquitardReset = {"ATAR", "RESE", "YES", "RETU"};

// The table's lines typed after RESE in the visit that removes the table (the menu keyword once).
Lines RetypedInOneVisit(const Lines& reset, const Lines& table) {
  Lines out = reset;
  out.insert(out.end(), table.begin() + 1, table.end());
  return out;
}

// The measured heads of layer 1, raised by dh.
Lines MeasuredHeads(double dh) {
  auto at = [dh](const char* xy, double h) { return std::string(xy) + " " + std::to_string(h + dh); };
  return {"AQUI", "POLY SQ", "MHEA", at("4500000 5700000", 52), at("4500200 5700000", 51.5),
          at("4500000 5700200", 52.3), at("4500150 5700150", 51.8), "GLOB", "RETU"};
}

const Lines kResistanceVarels = {"VARE",           "POLY SQ",         "TOP",             "RESI",
                                 "4500000 5700000", "4500200 5700000", "4500000 5700200", "4500100 5700100",
                                 "RETU"};
const Lines kGivenVarels = {"VARE",           "POLY SQ",           "TOP",
                            "GIVE",           "4500000 5700000 -0.001", "4500100 5700100 -0.002",
                            "4499900 5700050 -0.0015", "RETU"};
const Lines kLeakyVarels = {"VARE",           "POLY SQ",         "LEAK",            "4500000 5700000",
                            "4500200 5700000", "4500000 5700200", "4500100 5700100", "RETU"};
// Varels of known head for parameter estimation and estimation points without a head (PARE is menu
// state that outlasts the model).
const Lines kEstimation = {"VARE",           "POLY SQ",         "TOP",             "PARE ON",
                           "RESI",           "4500000 5700000 51", "4500200 5700000 51", "4500000 5700200 51",
                           "4500100 5700100 51", "EXTR ON",      "4500050 5700050", "4500150 5700020",
                           "4500020 5700150", "4500120 5700120", "PARE OFF", "RETU"};

// A model whose varels take values from another table: the table as first typed, the lines that
// change it after the varels, and the table as changed (typed whole before the varels).
struct Case {
  const char* name;
  Lines base;     // aquifer, polygon, reference point and other elements
  Lines table;    // the table as first typed
  Lines varels;   // the varels that take values from it
  Lines change;   // typed after the varels: the table emptied and typed as changed
  Lines changed;  // the table as changed
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"resistance_from_aquitard_resistances",
       Join({kAquifer, kSquare, kReference}),
       Aquitard("1000", "1500.0", "52", "53"),
       kResistanceVarels,
       Join({kAquitardReset, Aquitard("300", "450.0", "52", "53")}),
       Aquitard("300", "450.0", "52", "53")},
      {"resistance_from_aquitard_retyped_in_one_visit",
       Join({kAquifer, kSquare, kReference}),
       Aquitard("1000", "1500.0", "52", "53"),
       kResistanceVarels,
       RetypedInOneVisit({"ATAR", "RESE", "YES"}, Aquitard("300", "450.0", "52", "53")),
       Aquitard("300", "450.0", "52", "53")},
      {"resistance_from_aquitard_heads",
       Join({kAquifer, kSquare, kReference}),
       Aquitard("1000", "1500.0", "52", "53"),
       kResistanceVarels,
       Join({kAquitardReset, Aquitard("1000", "1500.0", "55", "56")}),
       Aquitard("1000", "1500.0", "55", "56")},
      {"leaky_from_aquitard",
       Join({kSquare, kTwoLayers}),
       LeakyAquitard("1000", "1500.0"),
       kLeakyVarels,
       Join({kAquitardReset, LeakyAquitard("200", "300.0")}),
       LeakyAquitard("200", "300.0")},
      {"estimation_points_from_measured_heads",
       Join({kSquare, kAquifer, kReference, {"WELL", "GIVE", "4500600 5700000 300 0.3", "RETU"}}),
       MeasuredHeads(0.0),
       kEstimation,
       Join({{"AQUI", "RESE", "YES", "RETU"}, kAquifer, MeasuredHeads(3.0)}),
       MeasuredHeads(3.0)},
  };
  return cases;
}

const std::vector<Cd> kProbes = {{4500000.5, 5700000}, {4500100, 5700100}, {4500200, 5700000},
                                 {4499200, 5700000},   {4500500, 5700500}, {4500020.5, 5700010}};

struct Heads {
  std::vector<double> heads;
  Lines transcript;
};

Heads HeadsNow() {
  Heads r;
  for (const Cd& p : kProbes) r.heads.push_back(HeadAtD(1, ToModel(p)));
  return r;
}

// The lines and SOLV as one session: from the engine's reset (fresh), or on the model as it is.
Heads Solve(const Lines& lines, bool fresh = true) {
  if (fresh) {
    CloseConsoleUnits();
    testing_support::ResetEngine();
  }
  const Lines transcript = RunScript(Join({lines, {"SOLV", "STOP"}}));
  Heads r = HeadsNow();
  r.transcript = transcript;
  return r;
}

// The message lines of the session.
// The +++ lines but the solve's word on aquitard data no element reads (Unread).
Lines Messages(const Heads& r) {
  Lines out;
  bool unread = false;
  for (const std::string& line : r.transcript) {
    unread = line.rfind(solver_msg::kUnread1, 0) == 0 || (unread && line.rfind("    ", 0) == 0);
    if (!unread && line.find("+++") != std::string::npos) out.push_back(line);
  }
  return out;
}

bool Unread(const Heads& r) {
  for (const std::string& line : r.transcript)
    if (line.rfind(solver_msg::kUnread1, 0) == 0) return true;
  return false;
}

void ExpectSameHeads(const Heads& got, const Heads& want, double tolerance) {
  ASSERT_EQ(got.heads.size(), want.heads.size());
  for (std::size_t i = 0; i < want.heads.size(); ++i)
    EXPECT_NEAR(got.heads[i], want.heads[i], tolerance) << "probe " << i;
}

double LargestDifference(const Heads& a, const Heads& b) {
  double d = 0.0;
  for (std::size_t i = 0; i < a.heads.size() && i < b.heads.size(); ++i)
    d = std::max(d, std::fabs(a.heads[i] - b.heads[i]));
  return d;
}

TEST(VarelTakenValues, TheTableChangedAfterTheVarelsIsTheOneSolvedWith) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Heads whole = Solve(Join({c.base, c.changed, c.varels}));
    ASSERT_EQ(Messages(whole), Lines{});
    const Heads old = Solve(Join({c.base, c.table, c.varels}));
    ASSERT_EQ(Messages(old), Lines{});
    // The change itself shows.
    ASSERT_GT(LargestDifference(whole, old), 0.05);

    const Heads solvedBetween = Solve(Join({c.base, c.table, c.varels, {"SOLV"}, c.change}));
    EXPECT_EQ(Messages(solvedBetween), Lines{});
    ExpectSameHeads(solvedBetween, whole, 5e-4);
    const Heads notSolved = Solve(Join({c.base, c.table, c.varels, c.change}));
    EXPECT_EQ(Messages(notSolved), Lines{});
    ExpectSameHeads(notSolved, whole, 5e-4);

    // Solved again with nothing changed, the model keeps its heads.
    ExpectSameHeads(Solve({}, false), notSolved, 1e-9);
  }
}

// A varel that takes its resistance from the aquitard and finds none there at the solve: the solve
// is refused with a message naming the varel, as the line would have been refused when typed.
TEST(VarelTakenValues, AnAquitardWithoutResistancesAtTheSolveRefusesIt) {
  const Case& c = Cases()[0];
  const Heads solved = Solve(Join({c.base, c.table, c.varels}));
  ASSERT_EQ(Messages(solved), Lines{});
  const Heads refused = Solve(kAquitardReset, false);
  EXPECT_EQ(CountLines(refused.transcript, "+++NO RESISTIVITY IN THE AQUITARD DATA FOR VAREL ELEMENT      1; PLEASE"), 1);
  EXPECT_EQ(CountLines(refused.transcript, "   ENTER THE MODULE AQUITARD FOR THAT PURPOSE+++"), 1);
}

// Varels of every kind removed with RESE and typed again in the same visit, the same or with a value
// changed: the heads of the model with those varels typed once.
TEST(VarelTakenValues, VarelsRemovedAndTypedAgainInOneVisitAreSolvedAsTypedOnce) {
  const Lines base = Join({kAquifer, kReference, kSquare, Aquitard("1000", "1500.0", "52", "53")});
  const Lines wells = {"WELL", "HEAD", "4500500 5700000 49 0.3 [hw]", "RETU"};
  const Lines given = {"POLY SQ", "TOP", "GIVE", "4500000 5700000 -0.001 [g1]", "4500100 5700100 -0.002 [g2]",
                       "4499900 5700050 -0.0015"};
  const Lines givenChanged = {"POLY SQ", "TOP", "GIVE", "4500000 5700000 -0.001 [g1]", "4500100 5700100 -0.003 [g2]",
                              "4499900 5700050 -0.0015"};
  const Lines resistance = {"POLY SQ", "TOP", "RESI", "4500000 5700000", "4500200 5700000 800 52.5",
                            "4500000 5700200"};
  struct Retyped {
    const char* name;
    Lines first;  // typed in a first visit
    Lines again;  // typed after RESE in a second visit
  };
  const std::vector<Retyped> cases = {
      {"given", given, given},
      {"given_value_changed", given, givenChanged},
      {"resistance", resistance, resistance},
      {"given_and_resistance", Join({given, resistance}), Join({given, resistance})},
  };
  const Heads none = Solve(Join({base, wells}));
  for (const Retyped& c : cases) {
    SCOPED_TRACE(c.name);
    const Heads once = Solve(Join({base, {"VARE"}, c.again, {"RETU"}, wells}));
    ASSERT_EQ(Messages(once), Lines{});
    // Given varels read no aquitard data: the solve says the resistance and head typed feed nothing.
    EXPECT_EQ(Unread(once), std::string(c.name).find("resistance") == std::string::npos);
    ASSERT_GT(LargestDifference(once, none), 0.05);
    for (const bool solvedBefore : {false, true}) {
      SCOPED_TRACE(solvedBefore ? "solved before" : "not solved before");
      const Lines between = solvedBefore ? Lines{"SOLV"} : Lines{};
      const Heads retyped = Solve(
          Join({base, {"VARE"}, c.first, {"RETU"}, wells, between, {"VARE", "RESE", "YES"}, c.again, {"RETU"}}));
      EXPECT_EQ(Messages(retyped), Lines{});
      ExpectSameHeads(retyped, once, 5e-4);
    }
  }
}

// A model whose varels took values from the aquitard and the measured heads reads back from its
// solution file with the heads saved, and solves again to them.
TEST(VarelTakenValues, ASolutionFileReadsBackAsSavedAndSolvesAgainAlike) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Heads saved = Solve(Join({c.base, c.table, c.varels, c.change}));
    ASSERT_EQ(Messages(saved), Lines{});
    const std::string file = std::string(c.name) + ".sol";
    ASSERT_EQ(CountLines(RunScript({"SAVE", "S", file, "STOP"}), "SOLUTION FILE HAS BEEN WRITTEN"), 1);
    ClearModel();
    ASSERT_EQ(CountLines(RunScript({"READ", "S", file, "STOP"}), "SOLUTION FILE HAS BEEN READ"), 1);
    ExpectSameHeads(HeadsNow(), saved, 0.0);
    ExpectSameHeads(Solve({}, false), saved, 5e-4);
  }
}

// The varels of a parameter-estimation polygon typed without a head take the aquitard head at their
// point as it stands at the solve.
TEST(VarelTakenValues, EstimationVarelsWithoutAHeadTakeTheAquitardHeadAtTheSolve) {
  Lines varels = kEstimation;
  for (std::string& line : varels)
    if (line.size() > 16 && line.compare(line.size() - 3, 3, " 51") == 0) line.resize(line.size() - 3);
  const Case& c = Cases()[4];
  ASSERT_EQ(std::string(c.name), "estimation_points_from_measured_heads");
  const Heads solved = Solve(Join({c.base, c.table, Aquitard("1000", "1500.0", "52", "53"), varels, {"SOLV"},
                                   kAquitardReset, Aquitard("1000", "1500.0", "55", "56")}));
  ASSERT_EQ(Messages(solved), Lines{});
  ASSERT_EQ(MlNumResistance(), 4);
  for (std::int32_t i = 1; i <= 4; ++i) {
    std::int32_t layer = 0, top = 0, n = i, aquitardDefault = 0, extra = 0, polygon = 0, length = 0, label[16] = {};
    Cd point;
    double resistance = 0.0, head = 0.0, thickness = 0.0;
    MlGetResistance(layer, top, n, point, aquitardDefault, extra, resistance, head, thickness, polygon, label, length);
    EXPECT_NEAR(head, AtHeadD(1, 1, ToModel(point)), 1e-9) << "varel " << i;
    EXPECT_GT(head, 54.9) << "varel " << i;
  }
}

// A model read over one whose estimation points took their heads from the measured heads keeps the
// heads its file holds for its own points.
TEST(VarelTakenValues, AModelReadKeepsTheHeadsItsFileHolds) {
  const Case& c = Cases()[4];
  ASSERT_EQ(std::string(c.name), "estimation_points_from_measured_heads");
  Lines typed = c.varels;
  for (std::string& line : typed)
    if (line == "4500050 5700050" || line == "4500150 5700020" || line == "4500020 5700150" ||
        line == "4500120 5700120")
      line += " 53.5";
  const Heads saved = Solve(Join({c.base, c.table, typed}));
  ASSERT_EQ(Messages(saved), Lines{});
  ASSERT_EQ(CountLines(RunScript({"SAVE", "S", "typed.sol", "STOP"}), "SOLUTION FILE HAS BEEN WRITTEN"), 1);
  const Heads other = Solve(Join({c.base, c.table, c.varels}));
  ASSERT_GT(LargestDifference(other, saved), 0.05);
  ASSERT_EQ(CountLines(RunScript({"READ", "S", "typed.sol", "STOP"}), "SOLUTION FILE HAS BEEN READ"), 1);
  ExpectSameHeads(HeadsNow(), saved, 0.0);
  ExpectSameHeads(Solve({}, false), saved, 5e-4);
}

}  // namespace vareltaken_test
}  // namespace engine
