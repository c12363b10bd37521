// The AREL menu: element entry in its two forms with defaults and labels, refused lines and
// settings (nothing stored, old values kept), the table limit, LEAK boundaries, the set-up at RETU,
// and the front-end accessors.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "engine/arel/arelinternal.hpp"
#include "engine/shell/origin.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace arelmenu_test {

using Cf = std::complex<float>;
using testing_support::RunMenu;

const std::vector<std::string>& Errors(const std::vector<std::string>& lines) {
  RunMenu(lines, ArelMenu);
  return host::Host().errorLines;
}

std::string LabelText(std::int32_t n) { return std::string(ArelData.arlabel(n).view()); }

TEST(ArelMenu, ElementsAreStoredWithTheirValuesDefaultsAndLabels) {
  ASSERT_TRUE(Errors({"resi", "0 0 10 0 10 10 0 10 0.5 2.0 [pond_a]", "0 0 10 0 10 10 0 10 0.5 2.0 3.0 [b]",
                      "0 0 10 0 10 10 0 10 0.5 2.0", "give", "20 0", "30 0", "30 10", "20 10", "-0.001 [rain]",
                      "retu"})
                  .empty());
  const ArelDataData& a = ArelData;
  ASSERT_EQ(a.narel, 4);
  EXPECT_EQ(a.narr(1, 1), 3);
  EXPECT_FLOAT_EQ(a.arthick(1), 1.0f);  // the THIC default
  EXPECT_FLOAT_EQ(a.arthick(2), 3.0f);  // typed, and the new default
  EXPECT_FLOAT_EQ(a.arthick(3), 3.0f);
  EXPECT_FLOAT_EQ(a.arres(1), 0.5f);
  EXPECT_FLOAT_EQ(a.arhead(1), 2.0f);
  EXPECT_FLOAT_EQ(a.arhead2(1), 2.0f);
  EXPECT_EQ(LabelText(1), "[pond a]" + std::string(8, ' '));
  EXPECT_EQ(LabelText(3), std::string(16, ' '));
  // The line-by-line form; set up at RETU.
  EXPECT_EQ(a.narg(1, 1), 1);
  EXPECT_FLOAT_EQ(a.arsigma(4), -0.001f);
  EXPECT_EQ(LabelText(4), "[rain]" + std::string(10, ' '));
  EXPECT_EQ(a.arzcp(4), Cf(25.0f, 5.0f));
  EXPECT_GT(a.arscale(4), 0.0f);
}

TEST(ArelMenu, BadLinesAreRefusedWithNothingStored) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const Case cases[] = {
      {{"give", "0 0 10 0 10 10 0"}, "+++THIS LINE HOLDS 7 NUMBER(S) WHERE 9 ARE DUE; NOT TAKEN+++"},
      {{"give", "0 0 10 0 10 10 0 10 abc"}, "+++THIS LINE CANNOT TAKE WORD 9 AS A NUMBER (abc); NOT TAKEN+++"},
      {{"resi", "0 0 10 0 10 10 0 10 0.5 2 abc"}, "+++THIS LINE CANNOT TAKE WORD 11 AS A NUMBER (abc); NOT TAKEN+++"},
      {{"leak", "0 0 10 0 10 10 0 10"}, "+++THIS LINE HOLDS 8 NUMBER(S) WHERE 9 ARE DUE; NOT TAKEN+++"},
      {{"give", "0 0", "10 0", "10"}, "+++THIS LINE HOLDS 1 NUMBER(S) WHERE 2 ARE DUE; NOT TAKEN+++"},
      {{"resi", "0 0 10 0 10 10 0 10 0 2"}, arel_msg::kNotPositive},
      {{"mres", "0 0 10 0 10 10 0 10 1 -1 5 4 6"}, arel_msg::kNotPositive},
      {{"give", "0 0 10 0 20 0 30 0 1"}, arel_msg::kNoArea},
      // Non-convex with its centroid outside: refused for the solved kinds only.
      {{"resi", "0 0 10 5 0 10 8 5 1 2"}, arel_msg::kOutside1},
      // Slips: a number after the optional value (a table's index column), an empty CSV cell.
      {{"give", "7 0 0 10 0 10 10 0 10 -0.001"}, "+++THIS LINE HOLDS MORE NUMBERS THAN IT TAKES (WORD 10); NOT TAKEN+++"},
      {{"resi", "0 0 10 0 10 10 0 10 0.5 2.0 3.0 4 [b]"}, "+++THIS LINE HOLDS MORE NUMBERS THAN IT TAKES (WORD 12); NOT TAKEN+++"},
      {{"give", "0,0,10,0,10,10,,0,10,-0.001"}, "+++THIS LINE HAS AN EMPTY FIELD BETWEEN COMMAS (COLUMN 16); NOT TAKEN+++"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    lines.push_back("retu");
    const std::vector<std::string>& errors = Errors(lines);
    ASSERT_FALSE(errors.empty()) << c.lines[1];
    std::string message = c.message;
    while (message.back() == ' ') message.pop_back();
    EXPECT_EQ(errors.front().substr(0, message.size()), message) << c.lines[1];
    EXPECT_EQ(ArelData.narel, 0) << c.lines[1];
  }
  ASSERT_TRUE(Errors({"give", "0 0 10 5 0 10 8 5 1", "retu"}).empty());
  EXPECT_EQ(ArelData.narel, 1);
  EXPECT_EQ(ArelData.larconvex(1), kFalse);
}

TEST(ArelMenu, ImpossibleOrUnreadableSettingsKeepTheirOldValues) {
  // The settings as loaded that the model reset keeps.
  ArelData.arsbfar = 1.0f;
  ArelData.arthicdef.fill(1.0f);
  ArelData.arporodef.fill(0.3f);
  const std::vector<std::string> lines = {"rarf 2", "rarf 0", "rarf abc", "rart -1", "rart 0", "sbfa 0",
                                          "thic -2", "poro 1.5", "retu"};
  const std::vector<std::string>& errors = Errors(lines);
  EXPECT_FLOAT_EQ(ArelData.arfarfac, 2.0f);
  EXPECT_FLOAT_EQ(ArelData.artol, 0.001f);
  EXPECT_FLOAT_EQ(ArelData.arsbfar, 1.0f);
  EXPECT_FLOAT_EQ(ArelData.arthicdef(1), 1.0f);
  EXPECT_FLOAT_EQ(ArelData.arporodef(1), 0.3f);
  EXPECT_EQ(errors.size(), 7u);
  for (const std::string& e : errors) EXPECT_EQ(e, arel_msg::kIllegalParameters);
  ASSERT_TRUE(Errors({"rart 0.01", "sbfa 3", "retu"}).empty());
  EXPECT_FLOAT_EQ(ArelData.artol, 0.01f);
  EXPECT_FLOAT_EQ(ArelData.arsbfar, 1.5f);
}

TEST(ArelMenu, TheTableLimitRefusesTheNextElementInEveryEntry) {
  ArelData.narel = kArMax;
  const std::vector<std::string>& errors = Errors({"give", "0 0 10 0 10 10 0 10 1", "retu"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], arel_msg::kTooMany);
  const double c[2] = {5, 5}, z1[2] = {0, 0}, z2[2] = {10, 0}, z3[2] = {10, 10}, z4[2] = {0, 10};
  std::int32_t label[16];
  for (std::int32_t& l : label) l = ' ';
  ArAddElement(kArGiven, 1, 1, 0, c, z1, z2, z3, z4, 0, 0, 0, 0, 0, 0, 0, 1.0, label);
  EXPECT_EQ(ArelData.narel, kArMax);
  ArelData.narel = 0;
  ArAddElement(7, 1, 1, 0, c, z1, z2, z3, z4, 0, 0, 0, 0, 0, 0, 0, 1.0, label);
  ArAddElement(kArLeaky, 1, 1, 6, c, z1, z2, z3, z4, 0, 0, 0, 0, 0, 0, 0, 1.0, label);
  EXPECT_EQ(ArelData.narel, 0);
}

TEST(ArelMenu, LeakyElementsGoToTheBoundaryOfTheSettingWithOneWarningPerVisit) {
  const std::vector<std::string>& errors =
      Errors({"lkup on", "leak", "0 0 10 0 10 10 0 10 5", "0 0 10 0 10 10 0 10 5 0.2 [x]", "retu"});
  EXPECT_EQ(errors.size(), 2u);  // the two warning lines, once
  EXPECT_EQ(ArelData.narl(1), 2);
  EXPECT_FLOAT_EQ(ArelData.arporo(1), 0.3f);
  EXPECT_FLOAT_EQ(ArelData.arporo(2), 0.2f);
  EXPECT_FLOAT_EQ(ArelData.arporodef(1), 0.3f);  // a typed porosity is not a new default
  // On the lower boundary of the last layer the layer below is added.
  ArClear();
  ASSERT_TRUE(Errors({"lkup off", "leak", "0 0 10 0 10 10 0 10 5", "retu"}).empty());
  EXPECT_EQ(ArelData.jarside(1), 1);
  EXPECT_GE(LayerCount(), 2);
}

TEST(ArelMenu, ResetThenNewElementsAreSetUpFromTheFirst) {
  Errors({"give", "0 0 10 0 10 10 0 10 1", "retu"});
  ASSERT_TRUE(Errors({"give", "5 5 6 5 6 6 5 6 1", "rese", "yes", "give", "0 0 4 0 4 4 0 4 1", "retu"}).empty());
  ASSERT_EQ(ArelData.narel, 1);
  EXPECT_EQ(ArelData.arzcp(1), Cf(2.0f, 2.0f));
}

TEST(ArelAccessors, APushedElementReadsBackInStoredOrderWithItsLabel) {
  const double c[2] = {2, 2}, z1[2] = {0, 0}, z2[2] = {0, 4}, z3[2] = {4, 4}, z4[2] = {4, 0};
  std::int32_t label[16];
  const std::string text = "[field_1]       ";
  for (int k = 0; k < 16; ++k) label[k] = text[k];
  testing_support::SetLayer(2, 10.0, 10.0, 0.0);
  ArAddElement(kArGiven, 1, 2, 0, c, z1, z2, z3, z4, 0, 0, 0, 0, 0, 0, 0, 1.0, label);
  ArAddElement(kArGiven, 1, 2, 0, c, z1, z2, z3, z4, 0, 0, 0, 0, 0, 0, 0, 2.0, label);
  ArAddElement(kArGiven, 2, 1, 0, c, z1, z2, z3, z4, 0, 0, 0, 0, 0, 0, 0, 3.0, label);
  ArSetup(1);
  EXPECT_EQ(ArCountGiven(), 3);
  std::int32_t layer = 0, top = -1, boundary = -1, n = 3, out[16], length = 0;
  double cp[2], p1[2], p2[2], p3[2], p4[2], poro = -1, thick = -1, res = -1, res2 = -1, sw = -1, h = -1, h2 = -1,
                                                 strength = 0;
  ArGetElement(kArGiven, layer, top, boundary, n, cp, p1, p2, p3, p4, poro, thick, res, res2, sw, h, h2, strength,
               out, length);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(boundary, -1);
  EXPECT_DOUBLE_EQ(strength, 3.0);
  EXPECT_DOUBLE_EQ(res, -1.0);  // not a value of the kind
  EXPECT_EQ(p1[0], 0.0);  // counter-clockwise from the typed second corner
  EXPECT_EQ(p1[1], 4.0);
  std::string back;
  for (int k = 0; k < length; ++k) back += static_cast<char>(out[k]);
  EXPECT_EQ(back, "[field 1]" + std::string(7, ' '));
  // Out of range: nothing written.
  n = 4;
  strength = -5;
  ArGetElement(kArGiven, layer, top, boundary, n, cp, p1, p2, p3, p4, poro, thick, res, res2, sw, h, h2, strength,
               out, length);
  EXPECT_EQ(strength, -5);
  EXPECT_EQ(n, 4);
  // ArQuadCentre: a clockwise square holds its centre; an arrow whose centre lies outside does not.
  double centre[2] = {0, 0};
  EXPECT_EQ(ArQuadCentre(z1, z2, z3, z4, centre), kTrue);
  EXPECT_EQ(centre[0], 2.0);
  const double a1[2] = {0, 0}, a2[2] = {10, 5}, a3[2] = {0, 10}, a4[2] = {8, 5};
  EXPECT_EQ(ArQuadCentre(a1, a2, a3, a4, centre), kFalse);
}

// The door the window computes an area element's control point through: map coordinates in and
// out, whether the model origin is fixed (at (2000, 2000) or a map origin) or not yet; the centre
// goes back in as the element's control point and reads back where it was, and the centre alone
// fixes no origin.
TEST(ArelAccessors, TheQuadCentreIsInMapCoordinatesAndFixesNoOrigin) {
  struct Case {
    double x, y;  // the corners' offset
    bool fixed;   // the origin fixed before, at (ox, oy)
    double ox, oy;
  };
  for (const Case c : {Case{2000.0, 2000.0, true, 2000.0, 2000.0}, Case{4.5e5, 5.7e6, true, 4.5e5, 5.7e6},
                       Case{4.5e6, 5.7e6, false, 0.0, 0.0}, Case{5e5, 9.9e6, true, 5.01e5, 9.899e6}}) {
    SCOPED_TRACE(testing::PrintToString(std::vector<double>{c.x, c.y}));
    testing_support::ResetEngine();
    if (c.fixed) SetModelOrigin(c.ox, c.oy);
    const double z1[2] = {c.x + 0.5, c.y + 0.25}, z2[2] = {c.x + 40.5, c.y + 0.25}, z3[2] = {c.x + 40.5, c.y + 20.75},
                 z4[2] = {c.x + 0.5, c.y + 20.75};
    double centre[2] = {0, 0};
    ASSERT_EQ(ArQuadCentre(z1, z2, z3, z4, centre), kTrue);
    EXPECT_NEAR(centre[0], c.x + 20.5, 1e-3);
    EXPECT_NEAR(centre[1], c.y + 10.5, 1e-3);
    EXPECT_EQ(ModelOrigin.fixed, c.fixed);
    std::int32_t label[16];
    for (std::int32_t& l : label) l = ' ';
    ArAddElement(kArGiven, 1, 1, 0, centre, z1, z2, z3, z4, 0, 0, 0, 0, 0, 0, 0, 1.0, label);
    ASSERT_EQ(ArelData.narel, 1);
    std::int32_t layer = 0, top = 0, boundary = 0, n = 1, out[16], length = 0;
    double cp[2], p1[2], p2[2], p3[2], p4[2], poro = 0, thick = 0, res = 0, res2 = 0, sw = 0, h = 0, h2 = 0, q = 0;
    ArGetElement(kArGiven, layer, top, boundary, n, cp, p1, p2, p3, p4, poro, thick, res, res2, sw, h, h2, q, out,
                 length);
    EXPECT_NEAR(cp[0], c.x + 20.5, 1e-3);
    EXPECT_NEAR(cp[1], c.y + 10.5, 1e-3);
  }
}

}  // namespace arelmenu_test
}  // namespace engine
