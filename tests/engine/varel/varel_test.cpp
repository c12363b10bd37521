// The front end's add and read-back, reset and clear, and the solved-strength bookkeeping.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/arel/arel.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/varel/varelinternal.hpp"
#include "tests/engine/varel/support.hpp"

namespace engine {
namespace varel_test {

using varel_testing::Cd;
using varel_testing::Square;
using varel_testing::VarelTest;

// One element through MlAdd as the front end sends it.
struct Add {
  // Tests fill this struct with designated initializers, which must follow the declaration order,
  // so moving a member breaks those calls. What a test leaves out describes a given varel at (5,
  // 5) on contour 1, top side of layer 1.
  std::int32_t kind = kMlGiven, layer = 1, side = 1, boundary = 0, aquitardDefault = 0, contour = 1;
  Cd point{5, 5};
  std::int32_t extra = 0;
  double porosity = 0.3, thickness = 1.0, resistance = 0.0, head = 0.0, strength = 0.0;
  std::string label = "";

  // The members themselves are passed, so what MlAdd writes back, such as the kind or the
  // resistance, can be read from the object afterwards. A test that needs this keeps a named Add
  // instead of a temporary.
  Lf operator()() {
    double unused = 0.0;
    // The label travels as 16 character codes padded with blanks, so a longer one is cut at 16.
    std::vector<std::int32_t> codes(16, ' ');
    for (std::size_t j = 0; j < label.size() && j < 16; ++j) codes[j] = label[j];
    return MlAdd(kind, layer, side, boundary, aquitardDefault, contour, point, extra, porosity, thickness, resistance,
                 unused, unused, head, unused, strength, codes.data());
  }
};

using FrontEnd = VarelTest;

TEST_F(FrontEnd, ElementsOfEveryKindReadBack) {
  Square(0, 0, 10, "/sq");
  // The store is sized for 20 equations, the same number handed to the menu as eq below; the two
  // must change together.
  std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(20)));
  testing_support::RunMenu({"poly /sq", "rres", "5 5 250", "fhea", "5 5 8", "retu"}, [&] {
    std::int32_t eq = 20, wl = 0;
    AquitardMenu(matrix.data(), eq, nullptr, wl);
  });
  // Contours are numbered in the order they are made, and the adds below refer to them by these
  // numbers 1 to 4.
  ASSERT_EQ(MlAddPolygon(1, 1, 1, kMlGiven), 1);
  ASSERT_EQ(MlAddPolygon(1, 1, 1, kMlResistance), 2);
  ASSERT_EQ(MlAddPolygon(3, 1, 2, kMlLeaky), 3);
  EXPECT_EQ(MlContourSide(3), 3);  // the bottom of layer 3 is boundary 3
  ASSERT_EQ(MlAddPolygon(1, 1, 1, kMlGivenConst), 4);  // given constants take a contour of their own
  EXPECT_TRUE(IsTrue(Add{.kind = kMlGiven, .point = {1, 1}, .strength = 0.01, .label = "[one]"}()));
  EXPECT_TRUE(IsTrue(Add{.kind = kMlGivenConst, .contour = 4, .point = {2, 2}, .strength = 0.02}()));
  // The resistance of 1 differs from the aquitard's 250, so the check below shows that
  // aquitardDefault = 1 replaced it.
  Add r{.kind = kMlResistance, .aquitardDefault = 1, .contour = 2, .point = {3, 3}, .thickness = 4.0, .resistance = 1};
  EXPECT_TRUE(IsTrue(r()));
  EXPECT_EQ(r.resistance, 250.0);  // the aquitard value handed back
  EXPECT_EQ(r.kind, kMlResistance);
  Add c{.kind = kMlGivenConst, .contour = 4};
  // The result is not checked here, but the add still counts: with the constant at (2, 2) it makes
  // the two constants expected below.
  c();
  EXPECT_EQ(c.kind, kMlGiven);  // the kind comes back as its absolute value
  EXPECT_TRUE(IsTrue(Add{.kind = kMlMResistance, .contour = 2, .thickness = 6.0}()));
  testing_support::SetLayer(3, 1, 1, 0, testing_support::LayerMark::kCounted);
  EXPECT_TRUE(IsTrue(Add{.kind = kMlLeaky, .layer = 3, .boundary = 3, .contour = 3, .porosity = 0.2,
                         .resistance = 90}()));
  EXPECT_EQ(LayerCount(), 4);
  // One given, one resistance, one multi-resistance and one leaky varel; given constants are
  // counted apart.
  EXPECT_EQ(MlCount(), 4);
  EXPECT_EQ(MlConstCount(), 2);
  EXPECT_EQ(MlNumGiven(), 1);
  EXPECT_EQ(MlNumConst(), 2);
  EXPECT_EQ(MlNumLeaky(), 1);
  // Constants take up sides too: four varels and two constants, each on the four-sided square.
  EXPECT_EQ(VarelInputState.sideTotal, 6 * 4);

  // The odd starting values of top and extra show whether a getter wrote to them.
  std::int32_t layer = 0, top = -1, i = 2, extra = 7, polygon = 0, length = 0, label[16] = {};
  Cd z;
  double v = 0;
  // Index 2 runs past the single given varel into the constants, 2 - 1 = 1, and i comes back as
  // that position. It is therefore set again before the next call.
  MlGetGiven(layer, top, i, z, extra, v, polygon, label, length);  // the first given-constant varel
  EXPECT_EQ(i, 1);
  EXPECT_EQ(z, Cd(2, 2));
  EXPECT_EQ(v, 0.02);
  EXPECT_EQ(extra, 7);  // left as it was
  EXPECT_EQ(top, 1);
  i = 1;
  MlGetGiven(layer, top, i, z, extra, v, polygon, label, length);
  EXPECT_EQ(varel_testing::Label(label), "[one]           ");
  EXPECT_EQ(length, 16);
  EXPECT_EQ(extra, 0);

  // Five different values make an argument that the getter leaves alone recognisable: a[4] still
  // holds 5 afterwards.
  double a[5] = {1, 2, 3, 4, 5}, thickness = 0;
  i = 1;
  MlGetMResistance(layer, top, i, z, extra, a[0], a[1], a[2], a[3], a[4], thickness, polygon, label, length);
  EXPECT_EQ(thickness, 6.0);
  EXPECT_EQ(a[4], 5.0);
  std::int32_t boundaryOut = 0, boundary = 0, def = -1;
  double res = 0, poro = 0;
  i = 1;
  MlGetLeaky(boundaryOut, boundary, i, z, def, extra, res, poro, polygon, label, length);
  EXPECT_EQ(boundaryOut, 3);
  EXPECT_EQ(res, 90.0);
  EXPECT_EQ(poro, 0.2);
  EXPECT_EQ(def, 0);
}

TEST_F(FrontEnd, AddsBeyondALimitAreRefused) {
  Square(0, 0, 10);
  ASSERT_EQ(MlAddPolygon(1, 1, 1, kMlGiven), 1);
  EXPECT_EQ(MlAddPolygon(1, 2, 1, kMlGiven), 0);  // no such polygon
  // Polygon 1 and side 1 were accepted above, so layer 7 alone causes this refusal.
  EXPECT_EQ(MlAddPolygon(7, 1, 1, kMlGiven), 0);
  EXPECT_EQ(MlAddPolygon(1, 1, 1, kMlLeaky), 0);  // no boundary above layer 1
  EXPECT_EQ(MlNumContours(), 1);
  EXPECT_FALSE(IsTrue(Add{.contour = 2}()));
  EXPECT_FALSE(IsTrue(Add{.kind = 9}()));
  EXPECT_FALSE(IsTrue(Add{.kind = kMlLeaky, .boundary = 6}()));
  // Setting the count directly reaches the limit without adding that many elements. It goes back
  // to 0 afterwards so that the next refusal has a single cause.
  MlSetCount(kMlMaxElements);
  EXPECT_FALSE(IsTrue(Add{}()));
  MlSetCount(0);
  MlSetConstCount(kMlMaxConst);
  EXPECT_FALSE(IsTrue(Add{.kind = kMlGivenConst}()));
  MlSetConstCount(0);
  // Three sides are left and the square needs four, so the add would go one side over the limit.
  VarelInputState.sideTotal = kMlMaxSides - 3;
  EXPECT_FALSE(IsTrue(Add{}()));
  EXPECT_EQ(MlCount(), 0);
  EXPECT_EQ(host::Host().errorLines.back(), varel_msg::kAddRefused);
  MlSetNumContours(kMlMaxPolygons);
  EXPECT_EQ(MlAddPolygon(1, 1, 1, kMlGiven), 0);
}

// A contour carries given constants or varels, never both.
TEST_F(FrontEnd, GivenConstantsAndVarelsShareNoContour) {
  Square(0, 0, 10);
  ASSERT_EQ(MlAddPolygon(1, 1, 1, kMlGiven), 1);
  ASSERT_EQ(MlAddPolygon(1, 1, 1, kMlGiven), 2);
  // Both contours were made with the same arguments; the first element added decides which sort
  // each one holds from then on.
  ASSERT_TRUE(IsTrue(Add{.contour = 1}()));
  EXPECT_FALSE(IsTrue(Add{.kind = kMlGivenConst, .contour = 1}()));
  ASSERT_TRUE(IsTrue(Add{.kind = kMlGivenConst, .contour = 2}()));
  EXPECT_TRUE(IsTrue(Add{.kind = kMlGivenConst, .contour = 2}()));
  EXPECT_FALSE(IsTrue(Add{.contour = 2}()));
  EXPECT_EQ(MlCount(), 1);
  EXPECT_EQ(MlConstCount(), 2);
  EXPECT_EQ(GetJmladconstcont(1), 0);
}

TEST_F(FrontEnd, ANewElementStartsWithoutSolvedStrength) {
  Square(0, 0, 10);
  MlAddPolygon(1, 1, 1, kMlResistance);
  EMLPUTSTRENGTH(1, 3.0);  // left by an element of an earlier model
  // Contour 2 does not exist yet; making it below must wipe this value.
  EMLPUTCONTOURSTRENGTH(2, 4.0);
  // An EXTRA varel has no unknown of its own, so a solve would not replace an old strength left in
  // its place.
  Add{.kind = kMlResistance, .extra = 1, .resistance = 10}();
  EXPECT_EQ(EMLGETSTRENGTH(1), 0.0);
  MlAddPolygon(1, 1, 1, kMlResistance);
  EXPECT_EQ(EMLGETCONTOURSTRENGTH(2), 0.0);
}

using VarelReset = VarelTest;

TEST_F(VarelReset, ResetGivesResetValuesClearKeepsSettings) {
  VarelSettingsData fresh;
  EXPECT_EQ(fresh.rmlt, 0.001);  // a new program starts with the reset values
  EXPECT_EQ(fresh.fter, 50);
  Square(0, 0, 10, "/sq");
  // The script moves the settings off their reset values. After bott the two given varels belong
  // to side 2, which is why the count is read at (1, 2) below, and apte 5 gives order 4.
  varel_testing::Varel({"exac", "apte 5", "rmlt 0.5", "bott", "lkup on", "poly /sq", "give", "1 1 0.1 [a]", "2 2 0.1"});
  EXPECT_EQ(MlCount(), 2);
  // The flag is lowered first, so the checks can tell MlClear, which leaves it down, from MlReset,
  // which raises it.
  MlSetChanged(kFalse);
  MlClear();
  EXPECT_EQ(MlCount(), 0);
  EXPECT_EQ(MlNumContours(), 0);
  EXPECT_EQ(MlNumGivenAt(1, 2), 0);
  EXPECT_EQ(MlLabelWord(1, 1), kMlBlankWord);
  EXPECT_EQ(VarelInputState.sideTotal, 0);
  EXPECT_FALSE(IsTrue(VarelSettings.approximate));
  EXPECT_EQ(VarelSettings.order, 4);
  EXPECT_EQ(VarelSettings.rmlt, 0.5);
  EXPECT_FALSE(IsTrue(VarelSettings.top));
  EXPECT_FALSE(IsTrue(MlChanged()));
  MlReset();
  EXPECT_TRUE(IsTrue(VarelSettings.approximate));
  EXPECT_EQ(VarelSettings.order, 10);
  EXPECT_EQ(VarelSettings.rmlt, 0.001);
  EXPECT_EQ(VarelSettings.node, 1.0e-5);
  EXPECT_EQ(VarelSettings.fzmt, 50);
  EXPECT_TRUE(IsTrue(VarelSettings.top));
  EXPECT_FALSE(IsTrue(VarelSettings.leakyUp));
  EXPECT_TRUE(IsTrue(MlChanged()));
}

// Resistance lists of layer 1: contour 1 with varels 1, 2 (top), contour 2 with varel 3 alone
// (top), contour 3 with varels 4, 5 (multi-resistance, top), varel 5 EXTRA.
void SolvedModel() {
  Square(0, 0, 10);
  for (std::int32_t k = 1; k <= 3; ++k) MlAddPolygon(1, 1, 1, k == 3 ? kMlMResistance : kMlResistance);
  for (std::int32_t e = 1; e <= 5; ++e) {
    // Varels 1 and 2 go to contour 1, varel 3 to contour 2, varels 4 and 5 to contour 3.
    const std::int32_t k = e <= 2 ? 1 : (e == 3 ? 2 : 3);
    Add{.kind = k == 3 ? kMlMResistance : kMlResistance, .contour = k, .extra = e == 5, .resistance = 10}();
  }
  // The single-point mark is set by hand; only varel 3 is alone on its contour, and it counts as
  // one strength instead of a cone plus a constant.
  for (std::int32_t e = 1; e <= 5; ++e) MlSetSinglePoint(e, ToLf(e == 3));
}

TEST_F(VarelReset, SolvedStrengthsAreCountedPerVarelAndRunOfAContour) {
  SolvedModel();
  // 1, 2 and the constant part of 1; 3 alone; 4 and the constant part of 3 (5 is EXTRA).
  EXPECT_EQ(MlCountSolvedStrengths(), 6);
  // A multi-resistance contour counts as a resistance contour of the same size.
  MlClear();
  Square(0, 0, 10);
  // After the clear this is contour 1 again, the default of Add. Its two varels and the constant
  // part give the 3 expected below.
  MlAddPolygon(1, 1, 1, kMlMResistance);
  Add{.kind = kMlMResistance}();
  Add{.kind = kMlMResistance}();
  EXPECT_EQ(MlCountSolvedStrengths(), 3);
}

TEST_F(VarelReset, ZeroStrengthsIncludesExtraVarels) {
  SolvedModel();
  // No strength starts at zero, not even that of EXTRA varel 5, so one that was skipped would
  // show.
  for (std::int32_t e = 1; e <= 5; ++e) EMLPUTSTRENGTH(e, 1.0 + e);
  for (std::int32_t k = 1; k <= 3; ++k) EMLPUTCONTOURSTRENGTH(k, 10.0 + k);
  MlZeroStrengths();
  // The second call starts from strengths that are already zero and must leave them so.
  MlZeroStrengths();
  for (std::int32_t e = 1; e <= 5; ++e) EXPECT_EQ(EMLGETSTRENGTH(e), 0.0) << e;
  for (std::int32_t k = 1; k <= 3; ++k) EXPECT_EQ(EMLGETCONTOURSTRENGTH(k), 0.0) << k;
}

TEST_F(VarelReset, DrawingFollowsTheSwitches) {
  Square(0, 0, 10);
  Square(20, 0, 10);
  MlAddPolygon(1, 1, 1, kMlGiven);
  MlAddPolygon(1, 2, 1, kMlGiven);
  MlAddPolygon(1, 1, 1, kMlGiven);
  // Going 1, 2, 1 makes the contour change at each varel, so the polygon of contour 1 is drawn
  // twice.
  for (std::int32_t k : {1, 2, 1}) Add{.contour = k, .point = k == 1 ? Cd(5, 5) : Cd(25, 5)}();
  Add{.kind = kMlGivenConst, .contour = 3}();
  Add{.kind = kMlLeaky, .boundary = 1, .contour = 1, .resistance = 5}();
  auto draws = [] {
    // The host's call list is emptied first, so each count covers one MlDraw. A call is recognised
    // by the start of its text.
    host::Host().calls.clear();
    MlDraw(1);
    std::int32_t moves = 0, marks = 0;
    for (const std::string& c : host::Host().calls) {
      moves += c.rfind("EMOVETO", 0) == 0;
      marks += c.rfind("EDRAWSYMBOL", 0) == 0;
    }
    return std::pair(moves, marks);
  };
  EXPECT_EQ(draws(), std::pair(0, 0));  // every switch off
  // Switches stay on from here, so each later pair includes what the earlier ones draw.
  VarelMenuState.draw(1) = kTrue;       // given, upper
  // Given-constant: its polygon; given: polygons of contours 1, 2, 1 again and three points.
  EXPECT_EQ(draws(), std::pair(4, 3));
  VarelMenuState.draw(7) = kTrue;  // leaky upper: no boundary above layer 1
  EXPECT_EQ(draws(), std::pair(4, 3));
  VarelMenuState.draw(8) = kTrue;  // leaky lower: boundary 1
  // The leaky varel adds one polygon and one point to the earlier pair: 4 + 1 moves and 3 + 1
  // marks.
  EXPECT_EQ(draws(), std::pair(5, 4));
}

}  // namespace varel_test
}  // namespace engine
