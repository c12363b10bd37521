// VAREL menu input: what each kind of line stores, the refusals that store nothing and the limits.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/arel/arel.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/varel/varelinternal.hpp"
#include "tests/engine/varel/support.hpp"

namespace engine {
namespace varelmenu_test {

using varel_testing::Cd;
using varel_testing::Square;
using varel_testing::Varel;
using varel_testing::VarelTest;

using VarelInputLines = VarelTest;

// Resistance 250 and head 8 of the aquitard data over the square (0, 0, 10) on the top of layer 1.
void AquitardData() {
  std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(20)));
  testing_support::RunMenu({"poly /sq", "rres", "5 5 250", "fhea", "5 5 8", "retu"}, [&] {
    std::int32_t eq = 20, wl = 0;
    AquitardMenu(matrix.data(), eq, nullptr, wl);
  });
}

struct Resistance {
  Cd point;
  std::int32_t aquitardDefault = -1;
  double resistance = -1, head = -1, thickness = -1;
  std::string label;
};

Resistance ReadResistance(std::int32_t i) {
  Resistance r;
  std::int32_t layer = 0, top = 0, extra = 0, polygon = 0, length = 0, label[16] = {};
  MlGetResistance(layer, top, i, r.point, r.aquitardDefault, extra, r.resistance, r.head, r.thickness, polygon, label,
                  length);
  r.label = varel_testing::Label(label);
  return r;
}

TEST_F(VarelInputLines, ResistanceLinesByWordCount) {
  Square(0, 0, 10, "/sq");
  AquitardData();
  ASSERT_EQ(AtResistanceD(1, 1, Cd(3, 3)), 250.0);
  const auto errors = Varel({"poly /sq", "resi", "1 1 5", "2 2 100 12", "3 3 100 12 3 [r3]", "4 4 70 9 [r4]"});
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(MlNumResistance(), 4);
  const Resistance a = ReadResistance(1), b = ReadResistance(2), c = ReadResistance(3), d = ReadResistance(4);
  EXPECT_EQ(a.aquitardDefault, 1);  // x, y and a thickness: resistance and head from the data
  EXPECT_EQ(a.resistance, 250.0);
  EXPECT_EQ(a.head, 8.0);
  EXPECT_EQ(a.thickness, 5.0);
  EXPECT_EQ(b.aquitardDefault, 0);
  EXPECT_EQ(b.resistance, 100.0);
  EXPECT_EQ(b.head, 12.0);
  EXPECT_EQ(b.thickness, 5.0);  // the default thickness written back by the line before
  EXPECT_EQ(c.thickness, 3.0);
  EXPECT_EQ(c.label, "[r3]            ");
  EXPECT_EQ(d.resistance, 70.0);  // values and a label, the thickness of the line before
  EXPECT_EQ(d.thickness, 3.0);
  EXPECT_EQ(d.point, Cd(4, 4));
  EXPECT_EQ(MlNumSolved(), 4);
  EXPECT_EQ(MlNumContours(), 1);
}

TEST_F(VarelInputLines, RefusedLinesStoreNothing) {
  Square(0, 0, 10, "/sq");
  Square(20, 0, 10, "/b");
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"give", "50 50 0.1"}, varel_msg::kOutside1},            // outside the polygon
      {{"give", "5 5"}, "+++THIS LINE HOLDS 2 NUMBER(S) WHERE 3 ARE DUE; NOT TAKEN+++"},  // no strength
      {{"mres", "5 5 x"}, "+++THIS LINE CANNOT TAKE WORD 3 AS A NUMBER (x); NOT TAKEN+++"},  // neither number nor label
      {{"give poly", "/nokey 5 5 0.1"}, contour_msg::kKeyNotFound1 + std::string("/nokey")},
      {{"give poly", "-inf 5 5 0.1"}, contour_msg::kKeyNotFound1 + std::string("-inf")},
      {{"bott", "give", "5 5 0.1"}, varel_msg::kMismatch},      // the contour has top varels
      {{"layer 2", "give", "5 5 0.1"}, varel_msg::kMismatch},   // and lies in layer 1
      {{"leak", "5 5 100 0.3"}, varel_msg::kMismatch},          // and holds given varels
      {{"give cons", "5 5 0.1"}, varel_msg::kMismatch},         // a given constant joins no varels
  };
  Varel({"poly /sq", "give", "1 1 0.1", "2 2 0.1"});
  ASSERT_EQ(MlCount(), 2);
  for (const Case& c : cases) {
    const auto errors = Varel(c.lines);
    ASSERT_FALSE(errors.empty()) << c.lines.back();
    const std::string shown = c.message.substr(0, c.message.find_last_not_of(' ') + 1);
    EXPECT_EQ(errors.front().substr(0, shown.size()), shown) << c.lines.back();
    EXPECT_EQ(MlCount(), 2) << c.lines.back();
    EXPECT_EQ(MlNumContours(), 1) << c.lines.back();
    EXPECT_EQ(MlConstCount(), 0);
    EXPECT_EQ(VarelInputState.sideTotal, 8) << c.lines.back();
    Varel({"top", "layer 1"});
  }
  // No aquitard data at the point: the resistivities message ends the input.
  const auto errors = Varel({"poly /b", "resi", "21 1", "22 2 100 12"});
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], varel_msg::kResistivities1);
  EXPECT_EQ(MlCount(), 2);
  EXPECT_EQ(MlNumContours(), 2);
}

TEST_F(VarelInputLines, KeyedLinesOpenAContourPerChangeOfPolygon) {
  Square(0, 0, 10, "/A");
  Square(20, 0, 10, "/B");
  const auto errors =
      Varel({"give poly", "/A 1 1 0.001", "/A 2 2 0.001", "/B 21 1 0.001", "/B 22 2 0.001", "/A 3 3 0.001",
             "/A 4 4 0.001"});
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(MlNumContours(), 3);
  EXPECT_EQ(GetJmlbnptrcont(1), 1);
  EXPECT_EQ(GetJmlbnptrcont(2), 2);
  EXPECT_EQ(GetJmlbnptrcont(3), 1);
  EXPECT_EQ(GetJmlcont(5), 3);
  Cd c;
  EMLGETCONTOURCENTROID(c, 2);
  EXPECT_EQ(c, Cd(25, 5));
  // A keyed line for the same polygon but another kind or side opens a contour of its own.
  EXPECT_TRUE(Varel({"bott", "give poly", "/A 5 5 0.1", "/A 6 6 0.1"}).empty());
  EXPECT_EQ(MlNumContours(), 4);
  EXPECT_EQ(MlNumGivenAt(1, 2), 2);
}

// A contour carries given constants or varels, never both: keyed lines of one polygon open a contour
// of their own when they change between the two, and the set-up gives every varel its place.
TEST_F(VarelInputLines, GivenConstantsAndVarelsOfOnePolygonTakeContoursOfTheirOwn) {
  polytest_support::Store({Cd(20, 0), Cd(30, 0), Cd(25, 10)}, "/tri");
  const auto errors = Varel({"give poly", "/tri 25 3 0.002", "/tri 26 3 0.002", "give cons poly", "/tri 25 2 0.005",
                             "/tri 25 4 0.001", "give poly", "/tri 24 3 0.002", "/tri 26 2 0.002"});
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(MlCount(), 4);
  ASSERT_EQ(MlConstCount(), 2);
  ASSERT_EQ(MlNumContours(), 3);
  EXPECT_EQ(GetJmladconstcont(1), 0);
  EXPECT_EQ(GetJmladconstcont(3), 0);
  EXPECT_NE(GetJmladconstcont(2), 0);
  EXPECT_FALSE(MlContourHoldsVarels(2));
  EXPECT_EQ(GetJmlcontc(1), 2);
  EXPECT_EQ(GetJmlcontc(2), 2);
  for (std::int32_t e = 1; e <= MlCount(); ++e) {
    EXPECT_NE(GetJmlcont(e), 2) << e;
    EXPECT_GE(GetJmlzmptrptr(e), 1) << e;
  }
}

TEST_F(VarelInputLines, APointBesideAVertexByLessThanTheToleranceIsInside) {
  Square(0, 0, 10, "/sq");
  EXPECT_TRUE(Varel({"rmlt 0.01", "poly /sq", "give", "10.00001 10.00001 0.1", "5 5 0.1"}).empty());
  EXPECT_EQ(MlCount(), 2);
}

TEST_F(VarelInputLines, LoneGivenPointIsTakenBack) {
  Square(0, 0, 10, "/sq");
  const auto errors = Varel({"poly /sq", "give", "5 5 0.1"});
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], varel_msg::kLoneGiven1);
  EXPECT_EQ(MlCount(), 0);
  EXPECT_EQ(MlGivenCount(), 0);
  EXPECT_EQ(MlNumGivenAt(1, 1), 0);
  EXPECT_EQ(VarelInputState.sideTotal, 0);
  // Given-constant varels are single by nature.
  EXPECT_TRUE(Varel({"give cons", "5 5 0.2 [c]"}).empty());
  EXPECT_EQ(MlConstCount(), 1);
  EXPECT_EQ(EMLGETCONSTSTRENGTH(1), 0.2);
  EXPECT_EQ(GetJmladconstcont(1), 1);
}

// Given points at one place make their contour's system singular: leaving the menu reports it and
// that contour keeps its strengths (none yet), the next contour is solved, and the session goes on.
TEST_F(VarelInputLines, GivenPointsAtOnePlaceLeaveTheirContourUnsolved) {
  Square(0, 0, 10, "/sq");
  Square(20, 0, 10, "/b");
  const std::vector<std::vector<std::string>> cases = {
      {"/sq 1 1 0.001", "/sq 1 1 0.001"},                   // repeated
      {"/sq 1 1 0.001", "/sq 5 5 0.002", "/sq 5 5 0.004"},  // repeated with another strength
  };
  for (const auto& first : cases) {
    MlReset();
    host::Host().errorLines.clear();
    std::vector<std::string> lines = {"give poly"};
    lines.insert(lines.end(), first.begin(), first.end());
    lines.insert(lines.end(), {"/b 21 1 0.001", "/b 25 5 0.003"});
    const auto errors = Varel(lines);
    EXPECT_EQ(errors, (std::vector<std::string>{"SINGULAR SYSTEM OF EQUATIONS!", varel_msg::kFitFailed}))
        << first.back();
    const auto n = static_cast<std::int32_t>(first.size());
    ASSERT_EQ(MlCount(), n + 2);
    for (std::int32_t e = 1; e <= n; ++e) EXPECT_EQ(EMLGETSTRENGTH(e), 0.0) << first.back();
    EXPECT_EQ(EMLGETCONTOURSTRENGTH(1), 0.0);
    // The other contour's strengths sum to zero and are not.
    EXPECT_NE(EMLGETSTRENGTH(n + 1), 0.0);
    EXPECT_NEAR(EMLGETSTRENGTH(n + 1) + EMLGETSTRENGTH(n + 2), 0.0, 1e-12);
    EXPECT_NE(EMLGETCONTOURSTRENGTH(2), 0.0);
  }
}

TEST_F(VarelInputLines, ParameterEstimationPointsInsteadOfElements) {
  Square(0, 0, 10, "/sq");
  EXPECT_TRUE(Varel({"pare on", "poly /sq", "resi", "extr on", "1 1 12.5", "laye 2", "2 2 13"}).empty());
  EXPECT_EQ(MlCount(), 0);
  EXPECT_EQ(VarelTables.parEstCount, 2);
  EXPECT_EQ(MlParEstHead(1), 12.5);
  EXPECT_EQ(MlParEstLayer(1), 1);
  EXPECT_EQ(MlParEstLayer(2), 2);  // LAYE inside the input sets the parameter-estimation layer only
  EXPECT_EQ(GetJmlpacont(2), 1);
  EXPECT_EQ(VarelInputState.sideTotal, 0);
  EXPECT_TRUE(IsTrue(LfMlParEstPolygon(1)));
}

TEST_F(VarelInputLines, ParameterEstimationPointLimit) {
  Square(0, 0, 10, "/sq");
  std::vector<std::string> lines = {"pare on", "poly /sq", "resi", "extr on"};
  for (int p = 1; p <= kMlMaxParEst + 1; ++p) lines.push_back("5 5 " + std::to_string(p));
  const auto errors = Varel(lines);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], varel_msg::kParEstPoints1 + std::string(" 500"));
  EXPECT_EQ(VarelTables.parEstCount, kMlMaxParEst);
}

TEST_F(VarelInputLines, LeakyOnTheBottomOfTheLastLayerAddsALayer) {
  Square(0, 0, 10, "/sq");
  testing_support::SetLayer(2, 1, 1, 0, testing_support::LayerMark::kCounted);
  ASSERT_EQ(LayerCount(), 2);
  EXPECT_TRUE(Varel({"layer 2", "poly /sq", "leak", "5 5 100 0.2", "6 6 150 0.25"}).empty());
  EXPECT_EQ(LayerCount(), 3);
  EXPECT_EQ(MlNumLeakyAt(2), 2);
  EXPECT_EQ(MlResistance(2, 1), 150.0);
  EXPECT_EQ(EMLGETPOROSITY(1), 0.2);
  EXPECT_EQ(EMLGETPOROSITY(2), 0.25);
  EXPECT_EQ(VarelMenuState.porosity(2), 0.3);  // the default porosity is not written back
  // A porosity alone takes the resistance from the leakage data, which has none here.
  const auto errors = Varel({"leak", "7 7 0.1"});
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], varel_msg::kResistivities1);
  EXPECT_EQ(MlNumLeakyAt(2), 2);
}

TEST_F(VarelInputLines, StorageLinesPerTimeStep) {
  Square(0, 0, 10, "/sq");
  SetStepCount(0);
  auto errors = Varel({"poly /sq", "stor", "5 5"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], varel_msg::kNoSteps);
  SetStepCount(3);
  errors = Varel({"stor", "5 5 [s]", "0.1 1", "0.2 2", "0.3 3", "0.4 4", "6 6", "0.2"});
  // A step line short of its rate is passed over; the input ends before the element's lines do.
  EXPECT_EQ(errors, (std::vector<std::string>{"+++THIS LINE HOLDS 1 NUMBER(S) WHERE 2 ARE DUE; NOT TAKEN+++",
                                              "+++THIS LINE ENDS AN UNFINISHED STORAGE VAREL: ITS 1 LINES DROPPED+++"}));
  EXPECT_EQ(MlCount(), 1);
  EXPECT_EQ(MlStorageCount(1), 1);
  EXPECT_EQ(MlStorageElement(1, 1), 1);
  EXPECT_EQ(MlStorageIndex(1, 1), 1);
  EXPECT_EQ(MlStorageYield(3, 1), 0.4);
  EXPECT_EQ(MlStorageRate(0, 1), 1.0);
  EXPECT_EQ(VarelInputState.sideTotal, 4);
  SetStepCount(kMlMaxStep + 1);
  errors = Varel({"stor", "7 7", "0.1 1"});
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].substr(0, 20), std::string(varel_msg::kStepsFull1).substr(0, 20));
  EXPECT_EQ(MlCount(), 1);
}

TEST_F(VarelInputLines, ElementLimit) {
  Square(0, 0, 10, "/sq");
  MlSetCount(kMlMaxElements - 1);
  const auto errors = Varel({"poly /sq", "mres", "1 1", "2 2"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "+++NUMBER OF ELEMENTS EXCEEDS MAX. (  2000); LAST ENTRY VOID +++");
  EXPECT_EQ(MlCount(), kMlMaxElements);
}

TEST_F(VarelInputLines, ContourLimitsAtPolyAndKeyedInput) {
  Square(0, 0, 10, "/sq");
  // 45 polygons of 100 sides fill the 4500 sides of all contours.
  std::vector<Cd> ring;
  for (int j = 0; j < 100; ++j) ring.push_back(Cd(std::cos(j * 0.0628318), std::sin(j * 0.0628318)) * 50.0 + 100.0);
  for (int p = 0; p < 45; ++p) BnStorePolygon(ring.data(), 100, nullptr, 0);
  MlAddPolygon(1, 1, 1, 1);
  for (std::int32_t p = 2; p <= 45; ++p) {
    std::int32_t added = MlAddPolygon(1, p, 1, 1);
    ASSERT_EQ(added, p);
  }
  EXPECT_EQ(MlAddPolygon(1, 46, 1, 1), 0);  // 4 + 44 * 100 + 100 sides
  auto errors = Varel({"poly /sq"});        // 4 + 4400 + 4 sides fit
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(MlNumContours(), 46);
  MlSetNumContours(kMlMaxPolygons);
  errors = Varel({"poly /sq", "give poly", "/sq 1 1 0.1"});
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "+++MAXIMUM NUMBER OF CONTOURS  300 EXCEEDED+++");
  // Cut to the 78 characters a message line shows.
  EXPECT_EQ(errors[1], std::string("+++THE MAXIMUM NUMBER OF POLYGONS,  300 HAS BEEN EXCEEDED; THE 'ENTRY IS VOID+++").substr(0, 78));
  EXPECT_EQ(MlNumContours(), kMlMaxPolygons);
}

TEST_F(VarelInputLines, KeywordsOfTheFirstTableWinAbbreviations) {
  struct Case {
    const char* word;
    std::int32_t index;
  };
  // GIVE .. SBFA are 1 .. 18, POLY .. STOR 19 .. 36.
  for (const Case c : {Case{"p", 16}, Case{"f", 7}, Case{"t", 13}, Case{"s", 18}, Case{"d", 8}, Case{"e", 32},
                       Case{"a", 29}, Case{"res", 2}, Case{"rese", 10}, Case{"poly", 19}, Case{"stor", 36},
                       Case{"return", 9}}) {
    polytest_support::Line(c.word);
    EXPECT_EQ(VarelKeyword(), c.index) << c.word;
    EXPECT_FALSE(IsTrue(ParserState.illegal)) << c.word;
  }
  polytest_support::Line("xyz");
  VarelKeyword();
  EXPECT_TRUE(IsTrue(ParserState.illegal));
}

TEST_F(VarelInputLines, LeakyElementsGoOnTheOnlyBoundaryThereIs) {
  Square(0, 0, 10, "/sq");
  auto errors = Varel({"lkup on", "poly /sq", "leak", "1 1 100 0.2", "2 2 100 0.2", "retu"});
  ASSERT_EQ(errors.size(), 2u);  // once per menu call
  EXPECT_EQ(errors[0], varel_msg::kLeakyTop1);
  EXPECT_EQ(MlNumLeakyAt(1), 2);
  CheckLayerNumber(6);
  errors = Varel({"layer 6", "lkup off", "poly /sq", "leak", "3 3 100 0.2"});
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "+++THE CURRENT LAYER NUMBER IS    6; LEAKY ELEMENTS CAN BE ONLY AT THE TOP");
  EXPECT_EQ(MlNumLeakyAt(5), 1);
  EXPECT_EQ(MlContourSide(2), 5);
}

TEST_F(VarelInputLines, ReturnRunsTheSetUpOnlyAfterAChange) {
  Square(0, 0, 10, "/sq");
  auto calculated = [](std::vector<std::string> lines) {
    host::Host().calls.clear();
    Varel(std::move(lines));
    for (const std::string& c : host::Host().calls)
      if (c == "ECALCULATING") return true;
    return false;
  };
  EXPECT_FALSE(calculated({}));
  EXPECT_FALSE(calculated({"rmlt 0.01", "draw on", "poly /sq"}));
  EXPECT_FALSE(calculated({"give", "5 5 0.1"}));  // the lone point is taken back
  EXPECT_TRUE(calculated({"fter 30"}));
  EXPECT_FALSE(calculated({"fter x"}));
  EXPECT_TRUE(calculated({"give", "5 5 0.1", "6 6 0.1"}));
}

// Numbers of terms below 0 are refused with their message; the settings keep their values, and
// RETU then runs no set-up for them.
TEST_F(VarelInputLines, NegativeNumbersOfTermsAreRefused) {
  Square(0, 0, 10, "/sq");
  Varel({"fter 30", "fcte 12", "fzmt 40", "term 400", "poly /sq", "give", "5 5 0.1", "6 6 0.1"});
  ASSERT_EQ(MlCount(), 2);
  for (const char* line : {"fter -100", "fter -2147483648", "fcte -1", "fzmt -2147483648", "term -5"}) {
    host::Host().errorLines.clear();
    host::Host().calls.clear();
    const auto errors = Varel({line});
    EXPECT_EQ(errors, std::vector<std::string>{varel_msg::kNegativeTerms}) << line;
    for (const std::string& c : host::Host().calls) EXPECT_NE(c, "ECALCULATING") << line;
    const VarelSettingsData& v = VarelSettings;
    EXPECT_EQ(std::vector<std::int32_t>({v.fter, v.fcte, v.fzmt, v.term}), std::vector<std::int32_t>({30, 12, 40, 400}))
        << line;
  }
  EXPECT_TRUE(Varel({"fter 0", "fzmt 0"}).empty());
  EXPECT_EQ(VarelSettings.fter, 0);
}

}  // namespace varelmenu_test
}  // namespace engine
