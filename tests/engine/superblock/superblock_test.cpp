// Superblocks: the layout of the boxes, point location, the distance tests, and the box branch of
// the field against direct evaluation for wells, line sinks and both together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/arel/arel.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/superblock.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "tests/engine/arel/arelboxmodel.hpp"
#include "tests/engine/solver/support.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

using namespace testing_solver;
using Cd = std::complex<double>;
using Cf = std::complex<float>;

// Window (x1, y1)-(x2, y2) with nx columns laid out; the layout's printed lines.
std::string Layout(float x1, float y1, float x2, float y2, std::int32_t nx, std::int32_t& failed) {
  ConsoleOn();
  SuperblockDataData& s = SuperblockData;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.nx = nx;
  testing::internal::CaptureStdout();
  SbLayout(failed);
  return testing::internal::GetCapturedStdout();
}

TEST(SuperblockLayout, SidesRowsAndMovedCorner) {
  struct Case {
    float x1, y1, x2, y2;
    std::int32_t nx, ny, boxes;
    float side, x2After, y2After;
  };
  const Case cases[] = {
      {0, 0, 10, 3, 4, 2, 8, 2.5f, 10, 5},         // 3 / 2.5 rounds up to 2 rows
      {0, 0, 1, 2, 3, 6, 18, 1.0f / 3, 1, 2},      // twice as high: 6 rows
      {-5, 10, 15, 14, 20, 4, 80, 1.0f, 15, 14},   // more than 10 columns in a wide window
      {0, 0, 5, 100, 1, 20, 20, 5.0f, 5, 100},     // 20 rows in one column
  };
  for (const Case& c : cases) {
    std::int32_t failed = 7;
    const std::string out = Layout(c.x1, c.y1, c.x2, c.y2, c.nx, failed);
    const SuperblockDataData& s = SuperblockData;
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(s.ny, c.ny);
    EXPECT_EQ(SbBoxCount(), c.boxes);
    EXPECT_EQ(SbExpansionCount(), c.boxes + 1);
    EXPECT_NEAR(s.side, c.side, 1e-6f);
    EXPECT_NEAR(s.x2, c.x2After, 1e-4f);
    EXPECT_NEAR(s.y2, c.y2After, 1e-4f);
    EXPECT_NEAR(s.scale, c.side / std::sqrt(2.0f), 1e-5f);
    EXPECT_TRUE(IsTrue(LfSbOn()));
    // Last box: last column, last row; the outer expansion at the window centre.
    EXPECT_NEAR(s.centre(c.boxes).real(), c.x2After - c.side / 2, 1e-4f);
    EXPECT_NEAR(s.centre(c.boxes).imag(), c.y2After - c.side / 2, 1e-4f);
    EXPECT_NEAR(s.centre(c.boxes + 1).real(), (c.x1 + c.x2After) / 2, 1e-4f);
    EXPECT_NE(out.find(superblock_msg::kUpperRight1), std::string::npos);
  }
}

TEST(SuperblockLayout, RefusedLayoutsLeaveNoBoxes) {
  std::int32_t failed = 0;
  std::string out = Layout(0, 0, 10, 10, 11, failed);  // 121 boxes
  EXPECT_EQ(failed, -1);
  EXPECT_NE(out.find("+++THE TOTAL NUMBER OF BOXES    121 EXCEEDS THE MAXIMUM OF    100"), std::string::npos) << out;
  EXPECT_EQ(SbBoxCount(), 0);
  EXPECT_EQ(SuperblockData.nx, 0);
  EXPECT_EQ(SuperblockData.side, 1.0f);
  failed = 0;
  out = Layout(0, 0, 10, 10, 0, failed);
  EXPECT_EQ(failed, -1);
  EXPECT_NE(out.find(superblock_msg::kNotPositive), std::string::npos);
  failed = 0;
  out = Layout(0, 0, -10, 10, 2, failed);  // reversed window
  EXPECT_EQ(failed, -1);
  EXPECT_EQ(SbBoxCount(), 0);
}

TEST(SuperblockLayout, PointLocationAndDistanceTests) {
  std::int32_t failed = 0;
  Layout(0, 0, 30, 20, 3, failed);  // boxes of side 10: 3 columns, 2 rows
  SuperblockData.tolerance = 0.5f;
  EXPECT_EQ(SbBoxOfPoint({5, 5}), 1);
  EXPECT_EQ(SbBoxOfPoint({25, 15}), 6);
  EXPECT_EQ(SbBoxOfPoint({10.2f, 5}), 1);    // widened boxes overlap: the first wins
  EXPECT_EQ(SbBoxOfPoint({30.4f, 5}), 3);    // inside the widening
  EXPECT_EQ(SbBoxOfPoint({30.5f, 5}), 7);    // on the widened edge: no box
  EXPECT_EQ(SbBoxOfPoint({-50, 500}), 7);
  // The default tolerance (1e-5) widens the boxes even where it is below the coordinates' spacing
  // in single precision: a point on the window's edge stays in its box.
  Layout(0, 0, 10000, 10000, 10, failed);
  EXPECT_EQ(SbBoxOfPoint({5000, 0}), 5);
  EXPECT_EQ(SbBoxOfPoint({10000, 10000}), 100);
  Layout(0, 0, 30, 20, 3, failed);
  // Point elements: far from box 1 beyond S + margin (S = 7.0710678).
  const float S = SuperblockData.scale;
  EXPECT_FALSE(IsTrue(LfSbFarPoint(1, {5 + S + 2.0f, 5}, 10.0f, 0.2f)));  // exactly S + margin
  EXPECT_TRUE(IsTrue(LfSbFarPoint(1, {5 + S + 2.01f, 5}, 10.0f, 0.2f)));
  EXPECT_TRUE(IsTrue(LfSbFarPoint(7, {15, 10}, 1.0f, 1.0f)));   // inside the window by more than 1
  EXPECT_FALSE(IsTrue(LfSbFarPoint(7, {0.5f, 10}, 1.0f, 1.0f)));
  // Line elements: the midpoint; the outer expansion's central square is x 5..25 for this window.
  EXPECT_TRUE(IsTrue(LfSbFarLine(1, {20, 4}, {22, 6}, 1.0f, 1.0f)));
  EXPECT_FALSE(IsTrue(LfSbFarLine(1, {8, 4}, {10, 6}, 1.0f, 1.0f)));
  EXPECT_TRUE(IsTrue(LfSbFarLine(7, {14, 9}, {16, 11}, 1.0f, 1.0f)));
  EXPECT_FALSE(IsTrue(LfSbFarLine(7, {4, 9}, {6, 11}, 1.0f, 1.0f)));  // outside the central square
}

TEST(SuperblockLayout, PolygonClassification) {
  std::int32_t failed = 0;
  Layout(0, 0, 20, 20, 2, failed);  // boxes of side 10; box 1 centred at (5, 5)
  Lf inside = kFalse, encloses = kFalse;
  const Cf small[4] = {{4, 4}, {6, 4}, {6, 6}, {4, 6}};
  EXPECT_FALSE(IsTrue(SbPolygonClass(1, 4, small, {5, 5}, 1.5f, 0.0f, inside, encloses)));
  EXPECT_TRUE(IsTrue(inside));
  EXPECT_FALSE(IsTrue(encloses));
  const Cf crossing[4] = {{9, 4}, {13, 4}, {13, 6}, {9, 6}};
  EXPECT_TRUE(IsTrue(SbPolygonClass(1, 4, crossing, {11, 5}, 2.9f, 0.0f, inside, encloses)));
  const Cf big[4] = {{-50, -50}, {60, -50}, {60, 60}, {-50, 60}};
  EXPECT_FALSE(IsTrue(SbPolygonClass(1, 4, big, {5, 5}, 80.0f, 0.0f, inside, encloses)));
  EXPECT_TRUE(IsTrue(encloses));
  const Cf farAway[4] = {{100, 100}, {101, 100}, {101, 101}, {100, 101}};
  EXPECT_FALSE(IsTrue(SbPolygonClass(1, 4, farAway, {100.5f, 100.5f}, 0.8f, 0.0f, inside, encloses)));
  EXPECT_FALSE(IsTrue(inside) || IsTrue(encloses));
}

// For the outer expansion a polygon is classified against the whole box window: points outside
// the window may lie in it (the point test is needed) unless it lies wholly inside the window.
TEST(SuperblockLayout, PolygonClassificationAgainstTheWindowForTheOuterExpansion) {
  std::int32_t failed = 0;
  Layout(0, 0, 100, 100, 10, failed);  // boxes of side 10; outer expansion 101
  struct Case {
    const char* what;
    Cf centre;
    float half;  // half side of the square polygon
    bool crossing, needsTest;
  };
  const Case cases[] = {
      {"inside, away from the centre", {20, 20}, 1.0f, false, false},
      {"inside, its circle over the edge", {1, 50}, 0.8f, false, false},
      {"across the right edge", {100, 50}, 2.0f, true, true},
      {"beside the window", {110, 50}, 2.0f, false, true},
      {"far beyond the window", {500, 500}, 1.0f, false, true},
      {"around the window", {50, 50}, 150.0f, false, true},
  };
  for (const Case& c : cases) {
    const float h = c.half;
    const Cf square[4] = {c.centre + Cf(-h, -h), c.centre + Cf(h, -h), c.centre + Cf(h, h), c.centre + Cf(-h, h)};
    Lf inside = kTrue, encloses = kTrue;
    const bool crossing = IsTrue(SbPolygonClass(101, 4, square, c.centre, h, h * std::sqrt(2.0f), inside, encloses));
    if (c.crossing) {
      EXPECT_TRUE(crossing) << c.what;
    }
    EXPECT_EQ(crossing || IsTrue(inside), c.needsTest) << c.what;
    EXPECT_FALSE(IsTrue(encloses)) << c.what;
  }
}

// [SECTION] Box branch against direct evaluation
//
// A window of 100 x 100 in 10 x 10 boxes (S = 7.07). Every element sits within 1 of a box centre,
// so an element of a neighbouring box is at least 9 from the centre: with a well margin of 1.9 and
// the line sinks' default factor, a box lists only its own elements and every far element enters
// the series with a ratio rho = S / d <= 7.07 / 8.97 = 0.79 over the whole box. A unit element's
// truncation error after n terms is at most rho^n / (2 pi n (1 - rho)): 1.1e-7 for n = 50 and
// 4e-4 for n = 20. Outside the window the test points lie at least 100 from the centre while every
// element lies within 65: rho <= 0.65 for the outer expansion.
struct Model {
  std::int32_t wellsPerBox = 0;
  std::int32_t linesPerBox = 0;
  std::int32_t outsideWells = 0;  // near wells of the outer region
};

void BuildModel(const Model& m, std::uint32_t seed) {
  ConsoleOn();
  testing_support::SetLayer(1, 10.0, 20.0, 0.0);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> offset(-1.0, 1.0), q(-1.0, 1.0), half(-0.5, 0.5);
  for (std::int32_t j = 0; j < 10; ++j) {
    for (std::int32_t i = 0; i < 10; ++i) {
      const double cx = 5.0 + 10.0 * i, cy = 5.0 + 10.0 * j;
      for (std::int32_t k = 0; k < m.wellsPerBox; ++k) {
        WlAdd(1, 1, kWlGiven, cx + offset(rng), cy + offset(rng), 0.01, 10.0 * q(rng), nullptr);
      }
      for (std::int32_t k = 0; k < m.linesPerBox; ++k) {
        const Cf mid(static_cast<float>(cx + half(rng)), static_cast<float>(cy + half(rng)));
        const Cf d(static_cast<float>(half(rng)), static_cast<float>(half(rng)));
        const float values[5] = {static_cast<float>(q(rng)), 0, 0, 0, 0};
        // Every other line sink is head-specified, with a strength as after a solve.
        const std::int32_t kind = k % 2 == 0 ? kLsGiven : kLsHead;
        const std::int32_t n = LsAppend(1, kind, mid - d, mid + d, values, Text<16>());
        ASSERT_GT(n, 0);
        LinesinkArrays.lsStrength(n) = static_cast<float>(q(rng));
      }
    }
  }
  for (std::int32_t k = 0; k < m.outsideWells; ++k) {
    WlAdd(1, 1, kWlGiven, 120.0 + 3.0 * k, -20.0 + 7.0 * k, 0.01, q(rng), nullptr);
  }
  WellArrays.wlBoxFactor = 190.0f;  // margin 1.9 with radius 0.01
}

std::string FormSeries(std::int32_t terms) {
  std::int32_t failed = 0;
  Layout(0, 0, 100, 100, 10, failed);
  EXPECT_EQ(failed, 0);
  SuperblockData.terms = terms;
  testing::internal::CaptureStdout();
  SbInit();
  return testing::internal::GetCapturedStdout();
}

struct Difference {
  double potential = 0.0;  // largest |Phi box - Phi direct|
  double discharge = 0.0;  // largest |W box - W direct|
  double scale = 0.0;      // largest |Phi direct|
};

// Random points inside the window (inBoxes) or on rings 100..150 from its centre.
Difference Compare(bool inBoxes, std::uint32_t seed, std::int32_t points) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Difference d;
  for (std::int32_t p = 0; p < points; ++p) {
    Cd z;
    if (inBoxes) {
      z = Cd(100.0 * u(rng), 100.0 * u(rng));
    } else {
      const double r = 100.0 + 50.0 * u(rng), a = 6.283185307 * u(rng);
      z = Cd(50.0 + r * std::cos(a), 50.0 + r * std::sin(a));
    }
    Cd o1, o2, w1, w2;
    SbOff();
    PotentialAtD(o1, 1, z);
    DischargeAtD(w1, 1, z);
    SbSet(kTrue);
    PotentialAtD(o2, 1, z);
    DischargeAtD(w2, 1, z);
    d.potential = std::max(d.potential, std::abs(o1.real() - o2.real()));
    d.discharge = std::max(d.discharge, std::abs(w1 - w2));
    d.scale = std::max(d.scale, std::abs(o1.real()));
  }
  return d;
}

struct AgreementCase {
  const char* name;
  Model model;
  std::int32_t terms;
  double potentialTolerance;
  double dischargeTolerance;
};

class BoxAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(BoxAgreement, BoxAndDirectFieldsAgreeWithinTheSeriesAccuracy) {
  const AgreementCase& c = GetParam();
  BuildModel(c.model, 11);
  const std::string out = FormSeries(c.terms);
  ASSERT_TRUE(SbInUse()) << out;
  EXPECT_NE(out.find(std::string(superblock_msg::kLayer) + "   1 FOR 101 BOXES"), std::string::npos) << out;
  const Difference in = Compare(true, 5, 400);
  const Difference outer = Compare(false, 6, 100);
  std::printf("[ %s ] n = %d: inside |dPhi| %.3g |dW| %.3g (|Phi| <= %.3g); outside |dPhi| %.3g |dW| %.3g\n", c.name,
              c.terms, in.potential, in.discharge, in.scale, outer.potential, outer.discharge);
  EXPECT_LT(in.potential, c.potentialTolerance);
  EXPECT_LT(in.discharge, c.dischargeTolerance);
  EXPECT_LT(outer.potential, c.potentialTolerance);
  EXPECT_LT(outer.discharge, c.dischargeTolerance);
}

// Tolerances: the truncation bound above for the few elements next to a box (|Q| <= 10 for wells:
// 1e-6 for n = 50, 4e-3 for n = 20) plus the single-precision rounding of the direct kernels, which
// dominates with 50 terms (about 1e-6 of the largest potential; the line-sink kernel loses digits
// far from the element).
INSTANTIATE_TEST_SUITE_P(
    Superblocks, BoxAgreement,
    ::testing::Values(AgreementCase{"Wells", {5, 0, 10}, 50, 1e-3, 1e-5},
                      AgreementCase{"LineSinks", {0, 2, 0}, 50, 1e-3, 1e-5},
                      AgreementCase{"Mixed500Wells200LineSinks", {5, 2, 0}, 50, 2e-3, 2e-5},
                      AgreementCase{"MixedTwentyTerms", {5, 2, 0}, 20, 5e-3, 5e-3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SuperblockInit, ListOverflowSwitchesTheBoxesOff) {
  BuildModel({12, 0, 0}, 3);  // twelve wells in every box: more than its ten near wells
  const std::string out = FormSeries(20);
  EXPECT_NE(out.find("+++THE NUMBER OF WELLS IN BOX NR    1 EXCEEDS THE MAXIMUMOF   10+++"), std::string::npos) << out;
  EXPECT_NE(out.find(superblock_msg::kSwitchedOff), std::string::npos) << out;
  EXPECT_FALSE(IsTrue(LfSbOn()));
  EXPECT_FALSE(SbInUse());
}

TEST(SuperblockInit, LayoutWithoutSeriesEvaluatesDirectly) {
  BuildModel({5, 0, 0}, 4);
  std::int32_t failed = 0;
  Layout(0, 0, 100, 100, 10, failed);  // on, but no series formed yet
  EXPECT_TRUE(IsTrue(LfSbOn()));
  EXPECT_FALSE(SbInUse());
  Cd direct, boxes;
  SbOff();
  PotentialAtD(direct, 1, Cd(33.0, 47.0));
  SbSet(kTrue);
  PotentialAtD(boxes, 1, Cd(33.0, 47.0));
  EXPECT_EQ(direct, boxes);
}

TEST(SuperblockInit, ElementAddedAfterTheSeriesIsEvaluatedDirectly) {
  BuildModel({5, 2, 0}, 8);
  FormSeries(20);
  ASSERT_TRUE(SbInUse());
  WlAdd(1, 1, kWlGiven, 33.0, 47.5, 0.01, 4.0, nullptr);
  EXPECT_FALSE(SbInUse());
  Cd direct, boxes;
  SbOff();
  PotentialAtD(direct, 1, Cd(33.0, 47.0));
  SbSet(kTrue);
  PotentialAtD(boxes, 1, Cd(33.0, 47.0));
  EXPECT_EQ(direct, boxes);
  FormSeries(20);
  EXPECT_TRUE(SbInUse());
}

// Multi-aquifer wells and line sinks in two layers, boxes formed, more wells, then the aquifer reset
// to one layer and the boxes formed again: no layer keeps list entries of the first forming, and the
// box branch of every layer names only elements that exist.
TEST(SuperblockInit, FormingAgainAfterTheLayersChangeLeavesNoStaleEntries) {
  testing_support::RunScript({"refe", "1000 0 50", "1000 0 50", "well", "mult 2", "0 0 300 0.3 [m]", "retu",
                              "line", "laye 2", "give", "10 10 20 10 0.5", "laye 1", "retu", "supe", "xbox 4", "solv", "retu",
                              "well", "mult 2", "0 0 3000 0.3 [m]", "retu", "aqui", "laye 2", "rese", "y", "retu",
                              "solv", "stop"});
  ASSERT_EQ(LayerCount(), 1);
  ASSERT_EQ(WellArrays.wlCount, 4);
  ASSERT_TRUE(SbInUse());
  const WellArraysData& w = WellArrays;
  const LinesinkArraysData& l = LinesinkArrays;
  for (std::int32_t b = 1; b <= SbExpansionCount(); ++b) {
    SCOPED_TRACE(b);
    for (std::int32_t L = 2; L <= kMaxLayers; ++L) {
      EXPECT_EQ(w.wlBoxEntries(L, b), 0);
      EXPECT_EQ(l.lsBoxEntries(L, b), 0);
    }
    EXPECT_EQ(w.wlBoxEntries(1, b), w.wlBoxTotal(b));
    for (std::int32_t k = 1; k <= w.wlBoxTotal(b); ++k) {
      const std::int32_t e = b == SbExpansionCount() ? w.wlOuterList(k) : w.wlBoxList(k, b);
      EXPECT_TRUE(e >= 1 && e <= w.wlCount) << e;
    }
  }
  // The box branch in every layer (the active layer is still 2) runs on the lists as formed.
  for (std::int32_t L = 1; L <= 2; ++L) {
    Cd omega;
    PotentialAtD(omega, L, Cd(1.0, 1.0));
    PotentialAtD(omega, L, Cd(37.0, -12.0));
    EXPECT_TRUE(std::isfinite(omega.real())) << L;
  }
  // A layer added after the forming leaves the series stale until they are formed again.
  testing_support::RunScript({"aqui", "laye 2", "y", "retu", "stop"});
  ASSERT_EQ(LayerCount(), 2);
  EXPECT_FALSE(SbInUse());
}

// A model with boxes saved and read back gives the heads it gave when it was saved: solved just
// before the save (the series read are the ones formed again), or with a well added since (the
// program that saved it evaluated the field directly, and so does the model read).
TEST(SuperblockRecords, ModelReadGivesTheHeadsOfTheModelSaved) {
  struct Case {
    const char* name;
    bool addedAfterSolve;
    const char* file;
  };
  for (const Case& c : {Case{"solved", false, "solved.sol"}, Case{"well added", true, "added.sol"}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {"rese", "y", "aqui", "perm 10", "thic 20", "base 0", "retu", "supe", "bwin -500 -500 500 500",
                                      "xbox 3", "on", "retu", "well", "give", "-300 -300 100 0.3", "250 200 80 0.3",
                                      "retu", "give", "unif 1 30", "retu", "refe", "-2000 0 30", "retu", "solv"};
    if (c.addedAfterSolve) lines.insert(lines.end(), {"well", "give", "37 -211 60 0.25", "retu"});
    lines.insert(lines.end(), {"save", "s", c.file, "stop"});
    testing_support::RunScript(lines);
    ASSERT_EQ(SbInUse(), !c.addedAfterSolve);
    std::vector<float> saved, read;
    for (float x = -480.0f; x <= 480.0f; x += 80.0f)
      for (float y = -480.0f; y <= 480.0f; y += 80.0f) saved.push_back(HeadAt(1, Cf(x, y)));
    testing_support::RunScript({"rese", "y", "read", "s", c.file, "stop"});
    ASSERT_EQ(WellArrays.wlCount, c.addedAfterSolve ? 3 : 2);
    EXPECT_EQ(SbInUse(), !c.addedAfterSolve);
    for (float x = -480.0f; x <= 480.0f; x += 80.0f)
      for (float y = -480.0f; y <= 480.0f; y += 80.0f) read.push_back(HeadAt(1, Cf(x, y)));
    EXPECT_EQ(saved, read);
  }
}

// A model with boxes saved, read in a fresh engine and saved again is the same file: solved just
// before the save, or with a well, a line sink or an area element added since (series and box lists
// formed at the last SOLV, which the model read keeps as read).
TEST(SuperblockRecords, ModelReadAndSavedAgainIsTheSameFile) {
  struct Case {
    const char* name;
    std::vector<std::string> added;
  };
  const Case cases[] = {
      {"solved", {}},
      {"well_added", {"well", "give", "37 -211 60 0.25", "retu"}},
      {"line_sink_added", {"line", "give", "-100 150 100 250 0.5", "retu"}},
      {"area_element_added", {"arel", "give", "100 -300 200 -300 200 -200 100 -200 -0.001", "retu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseConsoleUnits();
    testing_support::ResetEngine();
    std::vector<std::string> lines = {
        "aqui", "perm 10", "thic 20", "base 0", "retu", "supe", "bwin -500 -500 500 500", "xbox 3", "on", "retu",
        "well", "give", "-300 -300 100 0.3", "250 200 80 0.3", "retu", "line", "give", "-400 100 -200 300 0.2",
        "retu", "arel", "give", "-200 -100 -100 -100 -100 0 -200 0 0.001", "retu", "give", "unif 1 30", "retu",
        "refe", "-2000 0 30", "retu", "solv"};
    lines.insert(lines.end(), c.added.begin(), c.added.end());
    const std::string first = std::string(c.name) + "_1.sol", second = std::string(c.name) + "_2.sol";
    lines.insert(lines.end(), {"save", "s", first, "stop"});
    testing_support::RunScript(lines);
    ASSERT_EQ(SbInUse(), c.added.empty());
    CloseConsoleUnits();
    testing_support::ResetEngine();
    testing_support::RunScript({"read", "s", first, "save", "s", second, "stop"});
    const std::string saved = testing_support::ReadFile(first);
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(saved == testing_support::ReadFile(second));
  }
}

TEST(SuperblockSeries, OuterExpansionUsesTheLogarithmAndInversePowers) {
  // One well far outside every box: the outer expansion alone carries it at points beyond the window.
  ConsoleOn();
  testing_support::SetLayer(1, 10.0, 20.0, 0.0);
  WlAdd(1, 1, kWlGiven, 10.0, 12.0, 0.1, 3.0, nullptr);
  WellArrays.wlBoxFactor = 1.0f;
  FormSeries(20);
  const Cf z(300.0f, -40.0f);
  Cf omega, w;
  SbPotential(omega, SbExpansionCount(), 1, z);
  const double r = std::abs(Cd(300.0 - 10.0, -40.0 - 12.0));
  EXPECT_NEAR(omega.real(), 3.0 / (2.0 * M_PI) * std::log(r / 0.1), 1e-5 * std::log(r / 0.1));
  SbDischarge(w, SbExpansionCount(), 1, z);
  const Cd exact = -3.0 / (2.0 * M_PI) / (Cd(300.0, -40.0) - Cd(10.0, 12.0));
  EXPECT_NEAR(std::abs(Cd(w) - exact), 0.0, 1e-6 * std::abs(exact));
}

}  // namespace
}  // namespace engine

// [SECTION] Head grid over twice the box window
//
// Elements close to the corners of the box window lie in the central part that the outer expansion
// takes in, at up to the window's half diagonal from its centre, while points just outside the
// middle of the window's edges are only half a side from it: there the outer series diverges, and
// the more terms, the worse. There the elements are evaluated directly.
namespace engine {
namespace {

enum Families : unsigned { kWells = 1, kLines = 2, kAreas = 4, kAll = 7 };

struct CornerModel {
  unsigned families;
  float width, height;  // box window from (0, 0)
  std::int32_t columns;
};

// Per corner of the window: two wells, a line sink and two area elements within 20 of it, inside
// the part of the window whose elements enter the outer series; two more area elements outside the
// window and across its edge; strengths as after a solve.
void BuildCornerModel(const CornerModel& m) {
  ConsoleOn();
  testing_support::SetLayer(1, 10.0, 20.0, 0.0);
  RefPoints.constant(1) = 6000.0f;  // heads near 40, confined
  const double w = m.width, h = m.height;
  const Cd corners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  const Cd inward[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  float q = 37.0f;
  for (std::int32_t c = 0; c < 4; ++c) {
    const Cd o = corners[c], d = inward[c];
    auto at = [&](double x, double y) { return o + Cd(x * d.real(), y * d.imag()); };
    if (m.families & kWells) {
      WlAdd(1, 1, kWlGiven, at(7.3, 7.3).real(), at(7.3, 7.3).imag(), 0.01, q, nullptr);
      WlAdd(1, 1, kWlGiven, at(4.1, 9.7).real(), at(4.1, 9.7).imag(), 0.01, -0.6 * q, nullptr);
    }
    if (m.families & kLines) {
      const float values[5] = {0, 0, 0, 0, 0};
      const std::int32_t n = LsAppend(1, kLsHead, Cf(at(11.2, 5.1)), Cf(at(12.9, 6.4)), values, Text<16>());
      ASSERT_GT(n, 0);
      LinesinkArrays.lsStrength(n) = 0.45f * q;
    }
    if (m.families & kAreas) {
      testing_arel::AddSquare(kArGiven, 1, 1, at(13.7, 13.1), 2.0, 0.3 * c, 1e-2f);
      testing_arel::AddSquare(kArResistance, 1, 1, at(6.3, 17.9), 2.5, 0.1, 0.0f);
      ArelData.arsigma(ArelData.narel) = -2e-2f;
    }
    q = -0.8f * q;
  }
  if (m.families & kAreas) {
    // Beside the window and across its edge: points outside the window lie in them.
    testing_arel::AddSquare(kArGiven, 1, 1, Cd(0.5 * w + 3.1, -0.4 * h), 3.0, 0.2, 2e-2f);
    testing_arel::AddSquare(kArGiven, 1, 1, Cd(w + 0.9, 0.4 * h), 3.0, 0.0, -1e-2f);
  }
}

struct GridDifference {
  double largest = 0.0;  // largest |h boxes - h direct| over the nodes
  Cd where;              // at this node
  double range = 0.0;    // range of the direct heads
};

// A grid of nodes x nodes over the window enlarged to twice its width and height about its centre.
GridDifference CompareHeadGrid(const CornerModel& m, std::int32_t nodes) {
  GridDifference g;
  double low = 1e30, high = -1e30;
  for (std::int32_t i = 0; i < nodes; ++i) {
    for (std::int32_t j = 0; j < nodes; ++j) {
      const Cd z(m.width * (-0.5 + 2.0 * i / (nodes - 1)), m.height * (-0.5 + 2.0 * j / (nodes - 1)));
      SbOff();
      const double direct = HeadAtD(1, z);
      SbSet(kTrue);
      const double boxes = HeadAtD(1, z);
      low = std::min(low, direct);
      high = std::max(high, direct);
      if (std::abs(boxes - direct) > g.largest) {
        g.largest = std::abs(boxes - direct);
        g.where = z;
      }
    }
  }
  g.range = high - low;
  return g;
}

struct GridCase {
  const char* name;
  CornerModel model;
  std::int32_t terms;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class SuperblockGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(SuperblockGrid, HeadsWithBoxesAgreeWithDirectHeadsOverTwiceTheWindow) {
  const GridCase& c = GetParam();
  BuildCornerModel(c.model);
  std::int32_t failed = 0;
  Layout(0, 0, c.model.width, c.model.height, c.model.columns, failed);
  ASSERT_EQ(failed, 0);
  SuperblockData.terms = c.terms;
  testing::internal::CaptureStdout();
  SbInit();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(SbInUse()) << out;
  const GridDifference g = CompareHeadGrid(c.model, 81);
  EXPECT_LE(g.largest, 1e-4 * g.range) << "at " << g.where << ", head range " << g.range;
}

// With 20 terms the outer series holds only beyond about twice its reach, so the grid beyond the
// window is evaluated directly up to its corners; with 50 terms it serves the grid's outer ring,
// where the element beside the window needs its interior term.
INSTANTIATE_TEST_SUITE_P(
    Superblocks, SuperblockGrid,
    ::testing::Values(GridCase{"Wells", {kWells, 100, 100, 4}, 20}, GridCase{"LineSinks", {kLines, 100, 100, 4}, 20},
                      GridCase{"AreaElements", {kAreas, 100, 100, 4}, 20},
                      GridCase{"AllFamilies", {kAll, 100, 100, 4}, 20},
                      GridCase{"AllFamiliesFiftyTerms", {kAll, 100, 100, 4}, 50},
                      GridCase{"AllFamiliesWideWindow", {kAll, 200, 100, 4}, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] The box window at map coordinates
// A model of wells about (cx, cy) with its box window (x1, y1)-(x2, y2), XBOX nx: the superblock
// lines typed first (their window places the origin before any element fixes it) or after the
// model was solved (laid out at the settled origin); a far well of no discharge typed first fixes
// the origin away from where the model settles it.
struct WindowCase {
  const char* name;
  double cx, cy;
  double x1, y1, x2, y2;
  std::int32_t nx;
  bool farWellFirst;
  const char* shownX1Y1;  // what BWIN shows
  const char* shownX2Y2;  // before the boxes are laid out, and after (the upper right corner moved
  const char* laidX2Y2;   // to the last edges)
};

const WindowCase kWindowCases[] = {
    {"round_window_at_map_coordinates", 450000, 5700000, 449000, 5699000, 451000, 5701000, 5, false,
     "X1,Y1=   4.49000E+05  5.69900E+06", "X2,Y2=   4.51000E+05  5.70100E+06", "X2,Y2=   4.51000E+05  5.70100E+06"},
    {"uneven_window_at_map_coordinates", 450000, 5700000, 448999.37, 5698999.61, 451000.29, 5701000.83, 7, false,
     "X1,Y1=    448999.370  5698999.610", "X2,Y2=    451000.290  5701000.830", "X2,Y2=    451000.290  5701286.376"},
    {"origin_fixed_then_settled_elsewhere", 450000, 5700000, 448999.37, 5698999.61, 451000.29, 5701000.83, 6, true,
     "X1,Y1=    448999.370  5698999.610", "X2,Y2=    451000.290  5701000.830", "X2,Y2=    451000.290  5701334.016"},
    {"near_the_origin", 0, 0, -1000.37, -999.61, 1000.29, 1000.83, 5, false,
     "X1,Y1=  -1.00037E+03 -9.99610E+02", "X2,Y2=   1.00029E+03  1.00083E+03", "X2,Y2=   1.00029E+03  1.00105E+03"},
};

std::string At(double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f", x, y);
  return text;
}

std::vector<std::string> SuperblockLines(const WindowCase& c) {
  return {"supe", "bwin " + At(c.x1, c.y1) + " " + At(c.x2, c.y2), "bwin", "xbox " + std::to_string(c.nx), "retu"};
}

std::vector<std::string> WellModel(const WindowCase& c) {
  std::vector<std::string> lines = {"aqui", "perm 10", "thic 20", "base 0", "poro 0.25", "retu", "well", "give"};
  if (c.farWellFirst) lines.push_back(At(c.cx + 11000, c.cy) + " 0 0.1");
  for (const auto& w : {std::make_pair(At(c.cx + 120, c.cy + 130), " 100 0.1"), std::make_pair(At(c.cx + 470, c.cy + 520), " -50 0.1"),
                        std::make_pair(At(c.cx - 300, c.cy - 310), " 80 0.1")})
    lines.push_back(w.first + w.second);
  lines.insert(lines.end(), {"head", At(c.cx + 610, c.cy - 240) + " 25 0.1", "retu", "refe", At(c.cx, c.cy - 2000) + " 30", "retu"});
  return lines;
}

// Every number of the layout, bit for bit.
std::vector<float> LayoutNumbers() {
  const SuperblockDataData& s = SuperblockData;
  std::vector<float> v = {s.x1, s.y1, s.x2, s.y2, s.side, s.halfSide, s.scale, s.outerRadius,
                          static_cast<float>(s.nx), static_cast<float>(s.ny), static_cast<float>(s.boxes)};
  for (std::int32_t e = 1; e <= s.boxes + 1; ++e) v.insert(v.end(), {s.centre(e).real(), s.centre(e).imag()});
  for (std::int32_t i = 1; i <= s.nx; ++i) v.push_back(s.columnCentre(i));
  for (std::int32_t j = 1; j <= s.ny; ++j) v.push_back(s.rowCentre(j));
  return v;
}

struct LaidOut {
  Cd origin;
  std::vector<float> layout;
  std::vector<double> heads;  // between the wells and beyond the window, with the boxes in use
  std::vector<std::string> transcript;
};

LaidOut RunWindowModel(const WindowCase& c, bool windowFirst) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::vector<std::string> lines = windowFirst ? SuperblockLines(c) : std::vector<std::string>{};
  const std::vector<std::string> model = WellModel(c);
  lines.insert(lines.end(), model.begin(), model.end());
  lines.push_back("solv");
  if (!windowFirst) {
    const std::vector<std::string> window = SuperblockLines(c);
    lines.insert(lines.end(), window.begin(), window.end());
    lines.push_back("solv");
  }
  lines.push_back("stop");
  testing_support::RunScript(lines);
  LaidOut r;
  r.origin = {ModelOrigin.x, ModelOrigin.y};
  r.layout = LayoutNumbers();
  EXPECT_TRUE(SbInUse());
  for (const Cd d : {Cd(13.7, 9.1), Cd(-151.3, -171.9), Cd(333.3, 401.7), Cd(-1531.1, 877.3), Cd(2003.9, -1733.1)}) {
    const Cd z = Cd(c.cx, c.cy) + d - r.origin;
    r.heads.push_back(HeadAtD(1, z));
  }
  // Shown again once the model settled its origin: a blank line, BWIN, and RETU's layout.
  r.transcript = testing_support::RunScript({"supe", "", "bwin", "retu", "stop"});
  return r;
}

// The boxes over a window typed before the model are those of the same window typed once the
// model settled its origin: the same layout, bit for bit, and the same heads.
TEST(SuperblockWindow, BoxesOverAWindowTypedFirstAreThoseOfItTypedAtTheSettledOrigin) {
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.name);
    const LaidOut last = RunWindowModel(c, false);
    const LaidOut first = RunWindowModel(c, true);
    EXPECT_EQ(first.origin, last.origin);
    EXPECT_EQ(first.layout, last.layout);
    EXPECT_EQ(first.heads, last.heads);
  }
}

// BWIN without numbers (and a blank line) shows the box window as typed, both corners at map
// coordinates, before the boxes are laid out and after the model settled its origin.
TEST(SuperblockWindow, IsShownAsTypedAtMapCoordinates) {
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.name);
    for (const bool windowFirst : {true, false}) {
      const LaidOut r = RunWindowModel(c, windowFirst);
      std::vector<std::string> shown;
      for (const std::string& line : r.transcript)
        if (line.rfind("X1,Y1=", 0) == 0 || line.rfind("X2,Y2=", 0) == 0) shown.push_back(line);
      ASSERT_EQ(shown.size(), 6u) << (windowFirst ? "typed first" : "typed last");
      for (std::size_t k = 0; k < shown.size(); k += 2) {
        EXPECT_EQ(shown[k], c.shownX1Y1);
        EXPECT_EQ(shown[k + 1], k == 0 ? c.shownX2Y2 : c.laidX2Y2);
      }
    }
  }
}

}  // namespace
}  // namespace engine
