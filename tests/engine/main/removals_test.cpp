// Removals and later settings in whole sessions at map coordinates: STRI RESE while curvilinear
// strings stand on the strings, LINE RESE after a solve, AQUI RESE of a stack of layers, a well area
// element of the exact form that needs more Bessel wells than the table holds, DROO's per-element
// settings typed in a later visit; and what the solve commands and the commands that answer from a
// solution do after a solve that failed and without an iteration count.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/main/mainmenu.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "engine/warel/warelinternal.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace removals_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

struct Origin {
  double x, y;
};
constexpr Origin kOrigins[] = {{4.5e5, 5.7e6}, {4.5e6, 5.7e6}};

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct Session {
  Lines out;
  std::vector<double> heads;  // at the probes, layer by layer as asked
};

struct Probe {
  std::int32_t layer;
  Cd at;  // model coordinates
};

// The lines run from the engine's reset with every "@x y" moved to the origin; the heads at the probes.
Session RunSession(const Lines& lines, const Origin& o, const std::vector<Probe>& probes = {}) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  host::Host().console.clear();
  Lines script;
  for (const std::string& l : lines) script.push_back(testing_support::ShiftMarks(l, o.x, o.y));
  script.push_back("STOP");
  Session s;
  s.out = testing_support::RunScript(script);
  for (const Probe& p : probes) s.heads.push_back(HeadAtD(p.layer, ToModel(p.at + Cd(o.x, o.y))));
  return s;
}

// Lines that hold text.
int Count(const Lines& out, const std::string& text) {
  int n = 0;
  for (const std::string& l : out) n += l.find(text) != std::string::npos;
  return n;
}

void ExpectHeads(const std::vector<double>& got, const std::vector<double>& want, double tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "probe " << i;
}

// [SECTION] STRI RESE under curvilinear strings
const Lines kWallModel = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 1 30", "RETU",
                          "REFE", "@0 1200 100", "RETU", "STRI", "OPEN", "INPU WALL", "CU", "@-100 200", "@0 220",
                          "@100 200", "R", "RETU", "SD", "STRI WALL", "IMPE", "BOUN", "@-100 200 1", "RETU", "RETU"};
const Lines kStringsReset = {"STRI", "RESE", "YES", "RETU"};
const Lines kStringsTypedAgain = {"STRI", "OPEN", "INPU WALL", "CU", "@-100 200", "@0 220", "@100 200", "R", "RETU"};
const std::vector<Probe> kWallProbes = {{1, {0, 150}}, {1, {0, 250}}, {1, {-200, 200}}, {1, {0, 205}}};

TEST(StringReset, IsRefusedNamingTheCurvilinearStringOnAStringAndTheModelSolvesAsTyped) {
  const std::string refusal = std::string(string_msg::kInUse1) + "WALL" + string_msg::kInUse2 + "1" + string_msg::kInUse3;
  for (const Origin& o : kOrigins) {
    SCOPED_TRACE(o.x);
    const Session whole = RunSession(Join({kWallModel, {"SOLV"}}), o, kWallProbes);
    ASSERT_EQ(Count(whole.out, "+++"), 0) << "the model solves without a word";
    struct Case {
      const char* name;
      Lines lines;
      int refusals;
    };
    const Case cases[] = {
        {"reset", Join({kWallModel, kStringsReset, {"SOLV"}}), 1},
        {"reset_after_a_solve", Join({kWallModel, {"SOLV"}, kStringsReset, {"SOLV"}}), 1},
        // The key typed again is a duplicate: the string is dropped, its lines are commands, and its
        // "R" (RESE) is refused again.
        {"reset_and_typed_again", Join({kWallModel, kStringsReset, kStringsTypedAgain, {"SOLV"}}), 2},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Session s = RunSession(c.lines, o, kWallProbes);
      EXPECT_EQ(Count(s.out, refusal), c.refusals);
      EXPECT_EQ(CuGetNumStrings(), 1);
      EXPECT_EQ(StrGetNumStrings(), 1);
      ExpectHeads(s.heads, whole.heads, 1e-9);
    }
    // With the curvilinear strings removed first, the strings go.
    const Session cleared = RunSession(Join({kWallModel, {"SD", "RESE", "YES", "RETU"}, kStringsReset}), o);
    EXPECT_EQ(Count(cleared.out, "+++"), 0);
    EXPECT_EQ(StrGetNumStrings(), 0);
  }
}

// [SECTION] LINE RESE after a solve
const Lines kDoubletModel = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU",
                             "REFE", "@1000 0 50", "RETU"};
const Lines kHeadLines = {"LINE", "HEAD", "@400 -400 @420 -20 42", "@420 -20 @410 380 41.8", "RETU"};
const Lines kDoublet = {"DOUB", "ELEM", "@300 -20", "@330 10", "RETU"};
const Lines kLinesReset = {"LINE", "RESE", "YES", "RETU"};
const std::vector<Probe> kDoubletProbes = {{1, {0, 0}}, {1, {250, -30}}, {1, {315, -40}}, {1, {600, 200}}};

TEST(LineSinkReset, AfterASolveTheModelSolvesAsTypedAfresh) {
  for (const Origin& o : kOrigins) {
    SCOPED_TRACE(o.x);
    const Session once = RunSession(Join({kDoubletModel, kHeadLines, kDoublet, {"SOLV"}}), o, kDoubletProbes);
    const Session fresh = RunSession(Join({kDoubletModel, kDoublet, {"SOLV"}}), o, kDoubletProbes);
    struct Case {
      const char* name;
      Lines lines;
      const Session* expected;
    };
    const Case cases[] = {
        {"removed", Join({kDoubletModel, kHeadLines, kDoublet, {"SOLV"}, kLinesReset, {"SOLV"}}), &fresh},
        {"removed_then_iterated", Join({kDoubletModel, kHeadLines, kDoublet, {"SOLV"}, kLinesReset, {"ITER 0.05"}}),
         &fresh},
        {"typed_again", Join({kDoubletModel, kHeadLines, kDoublet, {"SOLV"}, kLinesReset, kHeadLines, {"SOLV"}}),
         &once},
        {"typed_again_solved_twice",
         Join({kDoubletModel, kHeadLines, kDoublet, {"SOLV"}, kLinesReset, kHeadLines, {"SOLV", "SOLV"}}), &once},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Session s = RunSession(c.lines, o, kDoubletProbes);
      EXPECT_EQ(Count(s.out, "+++"), 0) << "the solve goes through";
      ExpectHeads(s.heads, c.expected->heads, 1e-6);
    }
  }
}

// [SECTION] Commands answering from a solve that failed
// CHEC, GRID and SAVE, the solution saved under a name of its own.
Lines Answers() {
  static int saved = 0;
  return {"CHEC", "HEAD @0 0", "RETU", "GRID 5", "SAVE", "SOLU", "solved" + std::to_string(++saved) + ".sol"};
}

TEST(FailedSolve, TheCommandsThatAnswerFromTheSolutionSaySoUntilASolveSucceeds) {
  const Lines wellModel = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU",
                           "REFE", "@1000 0 50", "RETU", "WELL", "GIVE", "@0 100 300 0.3", "RETU"};
  // Two head wells in one place with other heads contradict each other.
  const Lines contradiction = {"WELL", "HEAD", "@200 0 45 0.3", "@200 0 40 0.3", "RETU"};
  const Lines secondLayer = {"LAYE 2", "YES", "LAYE 1"};
  const Lines secondLayerReady = {"AQUI", "LAYE 2", "PERM 5", "THIC 10", "BASE -20", "RETU", "REFE", "LAYE 2",
                                  "@1000 0 49", "RETU", "LAYE 1"};
  struct Case {
    const char* name;
    Lines failing;   // the model and the solve that ends without a solution
    Lines mended;    // what makes the next solve succeed
  };
  const Case cases[] = {
      {"cancelled", Join({wellModel, secondLayer, {"SOLV"}}), Join({secondLayerReady, {"SOLV"}})},
      {"failed", Join({wellModel, contradiction, {"SOLV"}}), {"WELL", "RESE", "YES", "RETU", "SOLV"}},
      {"failed_after_a_solve", Join({wellModel, {"SOLV"}, contradiction, {"SOLV"}}),
       {"WELL", "RESE", "YES", "RETU", "SOLV"}},
      {"failed_then_a_new_model", Join({wellModel, contradiction, {"SOLV"}}), {"RESE", "YES"}},
  };
  const Origin& o = kOrigins[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Session failed = RunSession(Join({c.failing, Answers()}), o);
    // CHEC, GRID and SAVE: one sign each.
    EXPECT_EQ(Count(failed.out, main_msg::kNoSolution), 3);
    const Session mended = RunSession(Join({c.failing, c.mended, Answers()}), o);
    EXPECT_EQ(Count(mended.out, main_msg::kNoSolution), 0);
  }
  const Session solved = RunSession(Join({wellModel, {"SOLV"}, Answers()}), o);
  EXPECT_EQ(Count(solved.out, main_msg::kNoSolution), 0);
  EXPECT_EQ(Count(solved.out, "+++"), 0);
}

// [SECTION] A solve command without an iteration count
TEST(SolveCommandsWithoutACount, RunTheDefaultCountWhateverCameBefore) {
  // An unconfined well in a zone of k 0.1 beside a zone of k 30 draws the zone dry: no pass
  // converges, and the first six each move the heads.
  const Lines model = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
                       "@1000 0 12", "RETU", "WELL", "GIVE", "@-45 55 300 0.3", "RETU", "POLY", "INPUT SQ",
                       "@-60.31 40.17", "@-50.73 40.19", "@-50.11 50.83", "@-60.29 50.61", "INPUT OV",
                       "@-50.73 40.19", "@-30.3 43.1", "@-30.2 70.4", "@-50.11 50.83", "RETU", "AQUI", "POLY SQ",
                       "PERM @-55.37 45.21 30", "POLY OV", "PERM @-40.5 50.5 0.1", "RETU"};
  struct Case {
    const char* name;
    Lines commands;
    int iterations;  // every command without a count runs 3; "ITER 0.05 2" runs 2
  };
  const Case cases[] = {
      {"iter_first", {"ITER", "0"}, 3},
      {"iter_0_first", {"ITER 0"}, 3},
      {"reit_first", {"REIT 0.05"}, 3},
      {"zsol_first", {"ZSOL 0.05"}, 3},
      {"solv_then_iter", {"SOLV", "ITER 0.05"}, 6},
      {"solv_then_zsol", {"SOLV", "ZSOL 0.05"}, 6},
      // ITER 0.05 2 ends its two passes with zone sides that miss: cut finer, it runs one more.
      {"iter_with_a_count_then_without", {"ITER 0.05 2", "ITER 0.05"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Session s = RunSession(Join({model, c.commands}), kOrigins[1]);
    int iterations = 0;
    for (const std::string& l : s.out) iterations += l.rfind("ITERATION ", 0) == 0 && l.find("ACCURACY") == std::string::npos;
    EXPECT_EQ(iterations, c.iterations);
  }
}

// [SECTION] A well area element of the exact form
// Two layers joined through an aquitard (LRES 700 on boundary 2) and a well in layer 2. RESI AUTO on
// boundary 2 finds no resistance layer on the top of layer 2 (no RRES), so its system is layers 1
// and 2 joined through the 700: two Bessel wells, where the exact form holds one. That well is
// refused whole, the reason said naming it; so is the same well with RESI 700, a top with a given
// head above it between the two layers where the model holds no resistance layer (its water would
// come from outside the model). The approximate form with RESI AUTO is taken.
TEST(ExactWellAreaElement, AWellNeedingMoreBesselWellsThanTheTableHoldsIsRefusedWholeSayingWhy) {
  const Lines model = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
                       "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 2", "@1000 0 48", "LAYE 1", "@1000 0 50",
                       "RETU", "POLY", "INPUT WB", "@-250 -150", "@-180 -150", "@-180 -90", "@-250 -90", "RETU",
                       "ATAR", "POLY WB", "BOTT", "LRES", "@-215.3 -120.2 700", "@-200 -100 700", "@-240 -140 700",
                       "RETU"};
  const auto well = [](const char* form, const char* resistance) {
    return Lines{"WARE", form, "LAYE 2", "POLY WB", "WELL", "@-215.3 -120.4 800 0.3", resistance, "BOUN 2", "RETU",
                 "RETU", "RETU"};
  };
  const std::vector<Probe> probes = {{2, Cd(-200, -100)}, {1, Cd(-200, -100)}, {2, Cd(-230, -130)}, {2, Cd(-100, 0)}};
  // The messages name the well (they wrap: their lines are joined).
  const std::string name = "+++THE WELL AT";
  const std::string refused = std::string(bw_msg::kNeedsWells1) + "2" + bw_msg::kNeedsAuto1;
  const std::string between = std::string(warel_msg::kBetween1) + "2" + warel_msg::kBetween2 + "1" +
                              warel_msg::kBetween3 + "2" + warel_msg::kBetween4 + "1" + warel_msg::kBetween5;
  const std::string full = std::string(bw_msg::kMaxWells1) + "   1" + bw_msg::kMaxWells2;
  enum class Taken { kNone, kBessel, kWarels };
  struct Case {
    const char* name;
    Lines wells;
    Taken taken;
    int refusedSaid, betweenSaid, fullSaid;
  };
  const Case cases[] = {
      {"exact_auto", well("EXAC", "RESI AUTO"), Taken::kNone, 1, 0, 0},
      {"exact_700", well("EXAC", "RESI 700"), Taken::kNone, 0, 1, 0},
      {"exact_700_then_a_second", Join({well("EXAC", "RESI 700"), well("EXAC", "RESI 600")}), Taken::kNone, 0, 2, 0},
      {"approx_auto", well("APPR", "RESI AUTO"), Taken::kWarels, 0, 0, 0},
  };
  const auto joined = [](const Lines& out) { return testing_support::JoinWrapped(out); };
  std::vector<std::vector<double>> atFirstOrigin;
  for (const Origin o : {Origin{0.0, 0.0}, Origin{4.5e5, 5.7e6}}) {
    SCOPED_TRACE(o.x);
    const bool first = atFirstOrigin.empty();
    const Session none = RunSession(Join({model, {"SOLV"}}), o, probes);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Session s = RunSession(Join({model, c.wells, {"SOLV"}}), o, probes);
      const Lines said = joined(s.out);
      EXPECT_EQ(Count(said, refused), c.refusedSaid);
      EXPECT_EQ(Count(said, between), c.betweenSaid);
      EXPECT_EQ(Count(said, full), c.fullSaid);
      EXPECT_EQ(Count(said, bw_msg::kNeedsWells1), c.refusedSaid);
      EXPECT_EQ(Count(said, name) - Count(said, warel_msg::kCircle1), c.refusedSaid + c.betweenSaid);
      // The window WB is smaller than the approximate element's cut-off circle: said at the solve.
      EXPECT_EQ(Count(said, warel_msg::kCircle1), c.taken == Taken::kWarels ? 1 : 0);
      EXPECT_EQ(BesselWellData.count, c.taken == Taken::kBessel ? 1 : 0);
      EXPECT_EQ(WarelData.count > 0, c.taken == Taken::kWarels);
      // A refused well leaves the model as it was without it; a taken one draws down layer 2.
      if (c.taken == Taken::kNone) {
        ExpectHeads(s.heads, none.heads, 1e-9);
      } else {
        EXPECT_GT(std::fabs(s.heads[0] - none.heads[0]), 0.1);
      }
      // The same heads wherever the model lies.
      if (first) {
        atFirstOrigin.push_back(s.heads);
      } else {
        ExpectHeads(s.heads, atFirstOrigin[&c - cases], 5e-4);
      }
    }
    // Where a resistance layer lies on the top of layer 2 at the well, RESI AUTO takes it: the
    // exact form stores the well as it does with that resistance typed.
    const Lines rres = {"ATAR", "LAYE 2", "POLY WB", "TOP", "RRES", "@-215.3 -120.2 700", "@-200 -100 700",
                        "@-240 -140 700", "FHEA", "@-215.3 -120.2 49", "@-200 -100 49", "@-240 -140 49", "RETU"};
    const Session autoTop = RunSession(Join({model, rres, well("EXAC", "RESI AUTO"), {"SOLV"}}), o, probes);
    EXPECT_EQ(Count(autoTop.out, bw_msg::kNeedsWells1), 0);
    EXPECT_EQ(BesselWellData.count, 1);
    // A typed resistance there is taken too: the model holds the resistance layer.
    const Session typedTop = RunSession(Join({model, rres, well("EXAC", "RESI 700"), {"SOLV"}}), o, probes);
    EXPECT_EQ(Count(joined(typedTop.out), between), 0);
    EXPECT_EQ(BesselWellData.count, 1);
    ExpectHeads(autoTop.heads, typedTop.heads, 5e-4);
  }
}

// [SECTION] AQUI RESE of a stack of layers
TEST(AquiferReset, TheElementsOfTheLayersThatGoAreSaidKeptOutAndSaidTakenBack) {
  const Lines layer2 = {"AQUI", "PERM 25", "THIC 20", "BASE -10", "PORO 0.25", "RETU"};
  const Lines model = Join({{"AQUI", "PERM 10", "THIC 10", "BASE 20", "PORO 0.25", "RETU", "LAYE 2", "YES"}, layer2,
                            {"LAYE 1", "GIVE", "UNIF 0.2 0", "RETU", "REFE", "@-2000 0 36", "RETU", "LINE", "HEAD",
                             "@600 -800 @600 800 30", "RETU", "AREL", "BOTT", "LEAK",
                             "@-300 -300 @0 -300 @0 0 @-300 0 500", "@0 -300 @300 -300 @300 0 @0 0 500", "RETU",
                             "LAYE 2", "WELL", "GIVE", "@60 -80 300 0.2", "@-90 110 200 0.2", "RETU", "REFE",
                             "@-2000 0 31", "RETU", "LAYE 1"}});
  const Lines reset = {"AQUI", "RESE", "YES", "PERM 10", "THIC 10", "BASE 20", "PORO 0.25", "RETU"};
  const std::string kept = std::string(aquifer_msg::kKeptOut1) + "2 WELLS, 2 AREA ELEMENTS, 1 REFERENCE POINT" +
                           aquifer_msg::kKeptOut2;
  const std::string back = std::string(layer_msg::kTakenBack1) + "LAYER 2 TAKES" + layer_msg::kTakenBack2 +
                           "2 WELLS, 2 AREA ELEMENTS, 1 REFERENCE POINT" + layer_msg::kTakenBack3;
  const std::vector<Probe> probes = {{1, {60, -80}}, {1, {-150, -150}}, {2, {60, -85}}, {1, {1000, 0}}};
  const auto said = [](const Lines& out, const std::string& text) {
    std::string all;
    for (const std::string& l : out) all += (l.rfind("    ", 0) == 0 ? " " + l.substr(4) : "\n" + l);
    return all.find(text) != std::string::npos;
  };
  for (const Origin& o : kOrigins) {
    SCOPED_TRACE(o.x);
    const Session whole = RunSession(Join({model, {"SOLV"}}), o, probes);
    const Session dropped = RunSession(Join({model, reset, {"SOLV"}}), o);
    EXPECT_TRUE(said(dropped.out, kept));
    EXPECT_FALSE(said(dropped.out, back));
    const Session remade = RunSession(Join({model, reset, {"LAYE 2", "YES"}, layer2, {"LAYE 1", "SOLV"}}), o, probes);
    EXPECT_TRUE(said(remade.out, kept));
    EXPECT_TRUE(said(remade.out, back));
    ExpectHeads(remade.heads, whole.heads, 1e-9);
    // A one-layer model's reset keeps nothing out.
    const Session single = RunSession(Join({{"AQUI", "PERM 10", "THIC 10", "BASE 20", "RETU", "WELL", "GIVE",
                                      "@60 -80 300 0.2", "RETU"},
                                     reset}),
                               o);
    EXPECT_EQ(Count(single.out, "+++"), 0);
  }
}

// A doublet typed in layer 2, the aquifer reset to one layer and solved, then layer 2 made again (by
// LAYE in the menu, or by a RESE to two layers): it takes its doublet back and every solve command
// solves the model typed once.
TEST(AquiferReset, ALayerMadeAgainAfterASolveSolvesAsTheModelTypedOnce) {
  const Lines twoLayers = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
                           "RETU"};
  const Lines references = {"REFE", "LAYE 2", "@1000 0 48", "LAYE 1", "@1000 0 50", "RETU"};
  const Lines model = Join({twoLayers, {"GIVE", "UNIF 1 0", "RETU"}, references,
                            {"DOUB", "LAYE 2", "ELEM", "@300 -20", "@330 10", "LAYE 1", "RETU"}});
  const Lines oneLayer = {"AQUI", "RESE", "YES", "PERM 10", "THIC 20", "BASE 20", "RETU", "REFE", "@1000 0 50",
                          "RETU", "SOLV"};
  const Lines layerAgain = {"AQUI", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1", "RETU"};
  const Lines resetToTwo = Join({{"AQUI", "RESE", "YES"}, Lines(twoLayers.begin() + 1, twoLayers.end()), references});
  const std::vector<Probe> probes = {{1, {0, 0}}, {2, {0, 0}}, {2, {315, -15}}, {2, {600, 200}}};
  for (const Origin& o : kOrigins) {
    SCOPED_TRACE(o.x);
    const Session once = RunSession(Join({model, {"SOLV"}}), o, probes);
    const struct {
      const char* name;
      Lines lines;
    } cases[] = {
        {"layer_made_again", Join({model, oneLayer, layerAgain, {"SOLV"}})},
        {"reset_to_two_layers", Join({model, oneLayer, resetToTwo, {"SOLV"}})},
        {"reiterated", Join({model, oneLayer, layerAgain, {"REIT 0.05 30"}})},
        {"iterated", Join({model, oneLayer, layerAgain, {"ITER 0.05 30"}})},
        {"solved_twice", Join({model, oneLayer, layerAgain, {"SOLV", "SOLV"}})},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const Session s = RunSession(c.lines, o, probes);
      EXPECT_EQ(Count(s.out, "SINGULAR"), 0);
      EXPECT_EQ(Count(s.out, std::string(layer_msg::kTakenBack1) + "LAYER 2 TAKES"), 1);
      ExpectHeads(s.heads, once.heads, 1e-6);
    }
  }
}

// [SECTION] DROO settings typed in a later visit
TEST(DrootSettings, TypedInALaterVisitAreTakenByTheElementsTypedAfterThemAndSaidSo) {
  const Lines model = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 1 0", "RETU",
                       "REFE", "@2000 3000 30", "RETU", "DROO", "CONT 3", "POLE 0 1", "DELT 0.5", "IMPE", "@0 -100 @0 100 [wall]", "RETU",
                       "WELL", "HEAD", "@300 0 25 0.3 [hw]", "RETU"};
  const std::string taken = std::string(droot_msg::kTypedNext1) + "    1" + droot_msg::kTypedNext2;
  const std::vector<Probe> probes = {{1, {0.5, 0}}, {1, {0, 5}}, {1, {0.5, 50}}, {1, {500, 500}}};
  // The menu keeps its settings for the process, so the model types those it relies on.
  for (const Origin& o : kOrigins) {
    SCOPED_TRACE(o.x);
    const Session kept = RunSession(Join({model, {"SOLV"}}), o, probes);
    for (const char* setting : {"CONT 5", "POLE 2 1", "DELT 0.4"}) {
      SCOPED_TRACE(setting);
      const Session later = RunSession(Join({model, {"DROO", setting, "RETU", "SOLV"}}), o, probes);
      EXPECT_EQ(Count(later.out, taken), 1);
      ExpectHeads(later.heads, kept.heads, 0.0);
    }
    // An element typed after the setting takes it; the one before keeps its own.
    const Session next = RunSession(Join({model, {"DROO", "CONT 5", "IMPE", "@200 -100 @200 100", "RETU"}}), o);
    EXPECT_EQ(DrootData.count, 2);
    EXPECT_EQ(DrootData.controlPoints(1), 3);
    EXPECT_EQ(DrootData.controlPoints(2), 5);
    // Typed with no element stored, nothing is said.
    const Session first = RunSession({"DROO", "CONT 5", "CONT 3", "RETU"}, o);
    EXPECT_EQ(Count(first.out, droot_msg::kTypedNext1), 0);
  }
}

}  // namespace removals_test
}  // namespace engine
