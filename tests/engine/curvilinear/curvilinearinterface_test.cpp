// Curvilinear strings built by the SD/CUREL menu and by the front end's building routines: every
// condition type, data points moved onto the string, control points and their interpolated values,
// strength flags, the refused lines (nothing stored), the settings and the senders.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/shell/core.hpp"
#include "host/host.hpp"
#include "tests/engine/curvilinear/support.hpp"
#include "tests/support/script.hpp"

namespace curvilinearinterface_test {

using namespace engine;
using Cd = std::complex<double>;
using testing_support::RunMenu;

class Curel : public cu_testing::CurvilinearTest {
 protected:
  void SetUp() override {
    CurvilinearTest::SetUp();
    StringReset();
    StrTolAbs();
    CuReset();
    CurelSettings = CurelSettingsData{};
  }
};

// A geometry string through the points (straight segments); closed strings repeat the first point.
void Geometry(const std::string& key, const std::vector<Cd>& points, bool open = true) {
  std::vector<std::int32_t> codes(key.begin(), key.end());
  ASSERT_TRUE(IsTrue(StrAddString(codes.data(), static_cast<std::int32_t>(codes.size()), ToLf(open))));
  for (std::size_t i = 1; i < points.size(); ++i) {
    Cd start = points[i - 1], anchor = 0.5 * (points[i - 1] + points[i]);
    ASSERT_TRUE(IsTrue(StringRead(kFalse, start, points[i], anchor)));
  }
}

// The error lines of the last run.
const std::vector<std::string>& Errors() { return host::Host().errorLines; }

int CountOf(const std::string& text) {
  int n = 0;
  for (const auto& l : Errors()) n += l == text ? 1 : 0;
  return n;
}

Cd CpPosition(std::int32_t c) {
  Cd z;
  CuGetCpPosition(z, c);
  return z;
}

// Every type command, each with one data line carrying distinct values: the type stored, the values
// in their slots and passed on to the control points (one data point: every control point takes it).
struct TypeCase {
  const char* command;
  std::int32_t type;
  const char* values;  // words 3, ... of the data line
  double r1, r2, width, porosity, transmissivity, discharge, head, sepHead;
};

class CurelTypes : public Curel, public testing::WithParamInterface<TypeCase> {};

TEST_P(CurelTypes, OneStringOfEachTypeWithItsValues) {
  const TypeCase& p = GetParam();
  Geometry("RIVER", {{0, 0}, {10, 0}, {20, 0}});
  RunMenu({"stri RIVER", p.command, "boun", std::string("5 1 ") + p.values, "ret", "retu"}, CurelMenu);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  ASSERT_EQ(CuGetNumStrings(), 1);
  EXPECT_EQ(CuGetType(1), p.type);
  EXPECT_EQ(CuGetTypeCount(1, p.type), 1);
  EXPECT_EQ(CuGetNumElements(1), 2);
  ASSERT_EQ(CuGetNumBc(1), 1);
  Cd z;
  CuGetBcPosition(z, 1);
  EXPECT_EQ(z, Cd(5, 0));  // moved onto the string
  ASSERT_GT(CuGetNumCp(1), 0);
  const double want[] = {p.r1, p.r2, p.width, p.porosity, p.transmissivity, p.discharge, p.head, p.sepHead};
  for (std::int32_t c = 1; c <= CuGetNumCp(1); ++c) {
    const double got[] = {CuGetCpResistance(c, 1), CuGetCpResistance(c, 2), CuGetCpWidth(c),
                          CuGetCpPorosity(c),      CuGetCpTransmissivity(c), CuGetCpDischarge(c),
                          CuGetCpHead(c),          CuGetCpSepHead(c)};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], want[k]) << "control point " << c << " value " << k;
  }
  EXPECT_EQ(CuGetBcWidth(1), p.width);
}

// The front end's route builds the same string as the menu: the same control points with the same
// values, and the senders hand back what was pushed.
TEST_P(CurelTypes, TheFrontEndRouteBuildsTheSameString) {
  const TypeCase& p = GetParam();
  Geometry("RIVER", {{0, 0}, {10, 0}, {20, 0}});
  RunMenu({"stri RIVER", p.command, "boun", std::string("5 1 ") + p.values, "ret", "retu"}, CurelMenu);
  ASSERT_EQ(CuGetNumStrings(), 1);
  const double total = CuGetTotalDischarge(1);
  ASSERT_TRUE(IsTrue(LFCUSETSTR(1, p.type, 1, p.type == kCuDischargeDrain ? 12.5 : 0.0)));
  ASSERT_TRUE(IsTrue(LfCuGenerateElements(CurelSettings.defaultOrder, CurelSettings.defaultOverspec)));
  ASSERT_TRUE(IsTrue(LFCUSETSTRENGTHFLAGS()));
  Cd z(5, 1);
  ASSERT_TRUE(IsTrue(
      LfCuSetBc(z, p.r1, p.r2, p.width, p.porosity, p.transmissivity, p.discharge, p.head, p.sepHead)));
  if (p.type == kCuGiven) {
    LfCuGenerateGiven();
  } else {
    ASSERT_TRUE(IsTrue(LFCUGENERATECON()));
  }
  std::int32_t g = 0, type = 0, layer = 0, bc = 0, cp = 0;
  double Q = 0.0;
  CUSENDSTR(2, g, type, layer, Q, bc, cp);
  EXPECT_EQ(type, p.type);
  EXPECT_EQ(bc, 1);
  if (p.type != kCuGiven) {
    EXPECT_EQ(Q, total);
  }
  ASSERT_EQ(cp, CuGetNumCp(1));
  for (std::int32_t i = 0; i < cp; ++i) {
    const std::int32_t c1 = CuGetFirstCp(1) + i, c2 = CuGetFirstCp(2) + i;
    EXPECT_EQ(CpPosition(c1), CpPosition(c2));
    EXPECT_EQ(CuGetCpArcLength(c1), CuGetCpArcLength(c2));
    EXPECT_EQ(CuGetCpHead(c1), CuGetCpHead(c2));
    EXPECT_EQ(CuGetCpWidth(c1), CuGetCpWidth(c2));
    EXPECT_EQ(CuGetCpResistance(c1, 2), CuGetCpResistance(c2, 2));
  }
  Cd back;
  double v[8];
  CuSendBc(2, 1, back, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  EXPECT_EQ(back, Cd(5, 0));
  const double want[] = {p.r1, p.r2, p.width, p.porosity, p.transmissivity, p.discharge, p.head, p.sepHead};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(v[k], want[k]) << k;
}

INSTANTIATE_TEST_SUITE_P(
    AllTypes, CurelTypes,
    testing::Values(TypeCase{"leak", kCuLeaky, "2 3 0.3", 2, 0, 3, 0.3, 0, 0, 0, 0},
                    TypeCase{"impe", kCuImpermeable, "3", 0, 0, 3, 0, 0, 0, 0, 0},
                    TypeCase{"crac", kCuCrack, "7 3 0.2", 0, 0, 3, 0.2, 7, 0, 0, 0},
                    TypeCase{"drai", kCuDrain, "3", 0, 0, 3, 0, 0, 0, 0, 0},
                    TypeCase{"qdra 12.5", kCuDischargeDrain, "3", 0, 0, 3, 0, 0, 0, 0, 0},
                    TypeCase{"head", kCuHead, "11 3", 0, 0, 3, 0, 0, 0, 11, 0},
                    TypeCase{"give", kCuGiven, "0.4 3", 0, 0, 3, 0, 0, 0.4, 0, 0},
                    TypeCase{"ldis", kCuLeftDischarge, "0.4 3", 0, 0, 3, 0, 0, 0.4, 0, 0},
                    TypeCase{"resi", kCuResistance, "5 11 3", 5, 0, 3, 0, 0, 0, 11, 0},
                    TypeCase{"mres", kCuMultiResistance, "5 6 9 11 3", 5, 6, 3, 0, 0, 0, 11, 9}),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.command).substr(0, 4); });

TEST_F(Curel, DischargeDrainKeepsItsTotalDischarge) {
  Geometry("D", {{0, 0}, {10, 0}});
  RunMenu({"stri D", "qdra 12.5", "boun", "5 0 1", "ret", "retu"}, CurelMenu);
  ASSERT_EQ(CuGetNumStrings(), 1);
  EXPECT_EQ(CuGetTotalDischarge(1), 12.5);
  EXPECT_FALSE(IsTrue(CuGetQFlag(1)));
}

// Lines that abandon the string: the module's message, and the module as before the type command.
struct RefusedCase {
  const char* name;
  const char* command;
  std::vector<std::string> lines;  // after the type command
  std::vector<std::string> messages;
};

class CurelRefused : public Curel, public testing::WithParamInterface<RefusedCase> {};

TEST_P(CurelRefused, TheStringIsAbandonedWithItsMessage) {
  const RefusedCase& p = GetParam();
  Geometry("S", {{0, 0}, {10, 0}, {20, 0}});
  // A good string first: the refused one must leave it and the tables as they were.
  RunMenu({"stri S", "head", "boun", "5 0 1 1", "ret", "retu"}, CurelMenu);
  ASSERT_EQ(CuGetNumStrings(), 1);
  const std::int32_t real = CuGetNumReal(), complex = CuGetNumComplex();
  std::vector<std::string> lines{"stri S", p.command};
  lines.insert(lines.end(), p.lines.begin(), p.lines.end());
  lines.push_back("retu");
  RunMenu(lines, CurelMenu);
  ASSERT_EQ(Errors().size(), p.messages.size());
  for (std::size_t i = 0; i < p.messages.size(); ++i) EXPECT_EQ(Errors()[i], p.messages[i]);
  EXPECT_EQ(CuGetNumStrings(), 1);
  EXPECT_EQ(CuGetNumReal(), real);
  EXPECT_EQ(CuGetNumComplex(), complex);
  EXPECT_EQ(CuGetTypeCount(1, kCuHead), 1);
  EXPECT_EQ(CuGetTypeCount(1, kCuResistance) + CuGetTypeCount(1, kCuMultiResistance), 0);
}

// A condition short of its values is refused naming what it holds; the conditions around it stand.
TEST_F(Curel, ConditionShortOfItsValuesIsPassedOver) {
  Geometry("S", {{0, 0}, {10, 0}, {20, 0}});
  RunMenu({"stri S", "head", "boun", "5 0 1 1", "6 0", "retu"}, CurelMenu);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"+++THIS LINE HOLDS 2 NUMBER(S) WHERE 4 ARE DUE; NOT TAKEN+++"}));
  EXPECT_EQ(CuGetNumStrings(), 1);
  EXPECT_EQ(CuGetTypeCount(1, kCuHead), 1);
}

const std::string kBad = curel_msg::kBadInput;
const std::string kBadBc = curel_msg::kBadCondition;

INSTANTIATE_TEST_SUITE_P(
    Lines, CurelRefused,
    testing::Values(
        RefusedCase{"ReturnWithoutDataPoint", "head", {"boun", "ret"}, {curel_msg::kAtLeastOne, kBad}},
        // A blank line among the data points is passed over: the string ends at RET, still without one.
        RefusedCase{"BlankDataLineThenReturn", "head", {"boun", "", "ret"}, {curel_msg::kAtLeastOne, kBad}},
        RefusedCase{"ElementZero", "head", {"elem 0 2 1"}, {curel_msg::kElementRange}},
        RefusedCase{"ElementBeyondTheString", "head", {"elem 3 2 1"}, {curel_msg::kElementRange}},
        RefusedCase{"ElementNumberMissing", "head", {"elem 1 2"}, {kBad}},
        RefusedCase{"OtherWordInElementPhase", "head", {"foo"}, {kBad}},
        RefusedCase{"ZeroWidthOnResistance", "resi", {"boun", "5 0 1 10 0"}, {kBadBc}},
        RefusedCase{"NegativeWidthOnMultiResistance", "mres", {"boun", "2 0 1 2 9 10 2", "5 0 1 2 9 10 -1"},
                    {kBadBc}},
        // The conditions divide by the resistance of a leaky wall or a resistance string (both of a
        // multi-resistance string) and by the transmissivity of a crack.
        RefusedCase{"ZeroResistanceOnLeakyWall", "leak", {"boun", "5 0 0 1 0.3"}, {kBadBc}},
        RefusedCase{"NegativeResistanceOnLeakyWall", "leak", {"boun", "2 0 5 1 0.3", "5 0 -5 1 0.3"}, {kBadBc}},
        RefusedCase{"ZeroResistanceOnResistance", "resi", {"boun", "5 0 0 10 1"}, {kBadBc}},
        RefusedCase{"ZeroResistancesOnMultiResistance", "mres", {"boun", "5 0 0 0 9 10 2"}, {kBadBc}},
        RefusedCase{"ZeroFirstResistanceOnMultiResistance", "mres", {"boun", "5 0 0 2 9 10 2"}, {kBadBc}},
        RefusedCase{"ZeroSecondResistanceOnMultiResistance", "mres", {"boun", "5 0 1 0 9 10 2"}, {kBadBc}},
        RefusedCase{"ZeroTransmissivityOnCrack", "crac", {"boun", "5 0 0 1 0.3"}, {kBadBc}}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A data row refused among the data points (a word no number, "nan", a mistyped word) is said and
// passed over: the string goes on with the rows after it.
TEST_F(Curel, ARefusedDataRowIsPassedOverAndTheStringGoesOn) {
  Geometry("S", {{0, 0}, {10, 0}, {20, 0}});
  RunMenu({"stri S", "head", "boun", "5 0 1 1", "5 0 x 1", "next", "nan 1", "15 0 2 1", "ret", "retu"}, CurelMenu);
  const std::vector<std::string> want{"+++THIS LINE CANNOT TAKE WORD 3 AS A NUMBER (x); NOT TAKEN+++",
                                      "+++THIS LINE CANNOT TAKE WORD 1 AS A NUMBER (next); NOT TAKEN+++",
                                      "+++THIS LINE CANNOT TAKE WORD 1 AS A NUMBER (nan); NOT TAKEN+++"};
  EXPECT_EQ(Errors(), want);
  ASSERT_EQ(CuGetNumStrings(), 1);
  EXPECT_EQ(CuGetNumBc(1), 2);
}

TEST_F(Curel, CommentLinesArePassedOverAndElementLinesSetOrderAndFactor) {
  Geometry("S", {{0, 0}, {10, 0}, {20, 0}});
  RunMenu({"stri S", "impe", "* a comment", "", "elem 2 -1 0.5", "ret 1 3 2.5", "boun", "* comment", "5 0 1", "ret",
           "retu"},
          CurelMenu);
  EXPECT_TRUE(Errors().empty());
  ASSERT_EQ(CuGetNumStrings(), 1);
  EXPECT_EQ(CuGetOrder(1), 3);
  EXPECT_EQ(CuGetOverspec(1), 2.5);
  EXPECT_EQ(CuGetOrder(2), 0);
  EXPECT_EQ(CuGetOverspec(2), 1.0);
}

TEST_F(Curel, TypeCommandsThatEnterNoString) {
  Geometry("OPEN", {{0, 0}, {10, 0}});
  Geometry("RING", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, false);
  CuSetChanged(kFalse);
  RunMenu({"head", "stri NONE", "head", "stri RING", "ldis", "stri OPEN", "qdra", "qdra x", "retu"}, CurelMenu);
  const std::string notFound = std::string(curel_msg::kKeyNotFound1) + "NONE" + std::string(28, ' ') +
                               curel_msg::kKeyNotFound2;
  const std::vector<std::string> want{curel_msg::kNoString, notFound, curel_msg::kNoString, curel_msg::kClosedLeft,
                                      curel_msg::kQdrainDischarge, curel_msg::kQdrainDischarge};
  EXPECT_EQ(Errors(), want);
  EXPECT_EQ(CuGetNumStrings(), 0);
  EXPECT_TRUE(IsTrue(CuChanged()));  // marked by every type command
}

TEST_F(Curel, LongKeyIsTruncatedAndLookedUp) {
  Geometry(std::string(32, 'K'), {{0, 0}, {10, 0}});
  RunMenu({"stri " + std::string(40, 'K'), "drai", "boun", "5 0 1", "ret", "retu"}, CurelMenu);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], std::string(curel_msg::kKeyTooLong1) + "   32" + curel_msg::kKeyTooLong2);
  EXPECT_EQ(CuGetNumStrings(), 1);
}

TEST_F(Curel, Settings) {
  const auto& out = RunMenu({"over 0.5", "dof -3", "sbfa 3", "sbtr 20", "draw on", "retu"}, CurelMenu);
  EXPECT_EQ(CurelSettings.defaultOverspec, 1.0);
  EXPECT_EQ(CurelSettings.defaultOrder, -3);
  EXPECT_EQ(CurelSettings.sbFar, 1.5f);
  EXPECT_EQ(CurelSettings.sbTr, 20.0f);
  EXPECT_TRUE(IsTrue(CurelStrings.CuDrawNodes));
  std::vector<std::string> texts;
  for (const auto& l : out) texts.push_back(l.text);
  EXPECT_EQ(testing_support::CountLines(texts, "DEFAULT OVERSPECIFICATION FACTOR:  1.00000E+00"), 1);
  EXPECT_EQ(testing_support::CountLines(texts, "DEFAULT DEGREES OF FREEDOM FOR CHEBYSHEV POLYNOMIALS:   -3"), 1);
  EXPECT_EQ(testing_support::CountLines(texts, curel_msg::kDrawOn), 1);
}

// Data points: moved onto the string, onto an inner node within 0.001 of the chord length, kept on
// the last element near the last node; a point not beyond the previous one is dropped.
TEST_F(Curel, DataPointsAreMovedOntoTheString) {
  Geometry("S", {{0, 0}, {10, 0}, {20, 0}});
  RunMenu({"stri S", "head", "boun", "5 3 1 1", "10.005 0 2 1", "20.005 0.001 3 1", "20 0 4 1", "ret", "retu"}, CurelMenu);
  ASSERT_EQ(CuGetNumStrings(), 1);
  ASSERT_EQ(CuGetNumBc(1), 3);
  const std::string ignored = std::string(curel_msg::kBcIgnored1) + "   4" + curel_msg::kBcIgnored2;
  const std::vector<std::string> want{ignored, curel_msg::kBcIgnored3, curel_msg::kBcIgnored4};
  EXPECT_EQ(Errors(), want);
  const Cd pos[] = {{5, 0}, {10, 0}, {20, 0}};
  const std::int32_t element[] = {1, 2, 2};
  const double arc[] = {5, 10, 20};
  for (std::int32_t b = 1; b <= 3; ++b) {
    Cd z;
    CuGetBcPosition(z, b);
    EXPECT_NEAR(std::abs(z - pos[b - 1]), 0.0, 1e-12) << b;
    EXPECT_EQ(CuGetBcElement(b), element[b - 1]) << b;
    EXPECT_NEAR(CuGetBcArcLength(b), arc[b - 1], 1e-12) << b;
  }
}

// A point beside a curved element is moved onto it: the element is a flat arc close to a circle of
// radius 50 (the conic through its end points with the circle's end tangents), from angle 100 to 80
// degrees; a point outside it at 93 degrees lands near the circle at that angle, and every control
// point lies on the element (its parameter real).
TEST_F(Curel, DataPointOnACurvedElement) {
  const double R = 50.0, h = 10.0 * M_PI / 180.0;
  std::vector<std::int32_t> codes{'C'};
  ASSERT_TRUE(IsTrue(StrAddString(codes.data(), 1, kTrue)));
  Cd start = std::polar(R, M_PI / 2 + h), anchor(0.0, R / std::cos(h));
  ASSERT_TRUE(IsTrue(StringRead(kFalse, start, std::polar(R, M_PI / 2 - h), anchor)));
  ASSERT_FALSE(IsTrue(StrGetStraight(1)));
  const double angle = M_PI / 2 + 3.0 * M_PI / 180.0;
  const Cd p = std::polar(R + 5.0, angle);
  RunMenu({"stri C", "head", "boun", std::to_string(p.real()) + " " + std::to_string(p.imag()) + " 1 1", "ret", "retu"},
          CurelMenu);
  ASSERT_EQ(CuGetNumBc(1), 1);
  Cd z;
  CuGetBcPosition(z, 1);
  EXPECT_NEAR(std::abs(z) / R, 1.0, 0.003);
  EXPECT_NEAR(std::arg(z), angle, 0.01);
  EXPECT_NEAR(CuGetBcArcLength(1) / (R * 7.0 * M_PI / 180.0), 1.0, 0.01);
  EXPECT_NEAR(CuGetArcLength(1) / (2 * R * h), 1.0, 0.002);
  Cd z1, z2, G;
  CuGetNode(z1, 1);
  CuGetNode(z2, 2);
  CuGetBigG(G, 1);
  ASSERT_GT(CuGetNumCp(1), 0);
  for (const Cd& q : [&] {
         std::vector<Cd> points{z};
         for (std::int32_t c = 1; c <= CuGetNumCp(1); ++c) points.push_back(CpPosition(c));
         return points;
       }()) {
    const Cd Z = (2.0 * q - z1 - z2) / (z2 - z1);
    EXPECT_NEAR((Z + G * (Z * Z - 1.0)).imag(), 0.0, 1e-9) << q;
  }
}

// Factor 1 and three unknowns: control points at 1/6, 1/2 and 5/6 of the element; factor 2.5
// gives int(7.5 + 0.5) = 8; a product above 100 gives 100.
TEST_F(Curel, ControlPointsPerElement) {
  Geometry("S", {{0, 0}, {12, 0}});
  RunMenu({"stri S", "impe", "elem 1 1 1", "boun", "5 0 1", "ret", "impe", "elem 1 1 2.5", "boun", "5 0 1", "ret",
           "impe", "elem 1 12 10", "boun", "5 0 1", "ret", "retu"},
          CurelMenu);
  ASSERT_EQ(CuGetNumStrings(), 3);
  ASSERT_EQ(CuElementUnknowns(1, 1), 3);
  ASSERT_EQ(CuGetNumCp(1), 3);
  for (std::int32_t c = 1; c <= 3; ++c) {
    EXPECT_NEAR(std::abs(CpPosition(c) - Cd(2.0 + 4.0 * (c - 1), 0)), 0.0, 1e-12);
    EXPECT_NEAR(CuGetCpArcLength(c), 2.0 + 4.0 * (c - 1), 1e-12);
    EXPECT_EQ(CuGetCpElement(c), 1);
  }
  EXPECT_EQ(CuGetNumCp(2), 8);
  EXPECT_EQ(CuGetFirstCp(2), 4);
  EXPECT_EQ(CuGetNumCp(3), 100);
  // The second string's first element follows the first string's nodes.
  EXPECT_EQ(CuGetFirstElement(2), 3);
}

// Interpolation along an open string: between two data points linearly, before the first and past
// the last their values.
TEST_F(Curel, ValuesAlongAnOpenString) {
  Geometry("S", {{0, 0}, {30, 0}});
  RunMenu({"dof 0", "over 2", "stri S", "head", "boun", "10 0 1 1", "20 0 3 1", "ret", "retu"}, CurelMenu);
  ASSERT_EQ(CuGetNumCp(1), 6);  // 3 unknowns: two node slopes and the total discharge
  const double want[] = {1, 1, 1.5, 2.5, 3, 3};
  for (std::int32_t c = 1; c <= 6; ++c) {
    EXPECT_NEAR(CuGetCpArcLength(c), 2.5 + 5.0 * (c - 1), 1e-12);
    EXPECT_NEAR(CuGetCpHead(c), want[c - 1], 1e-12) << c;
  }
}

// Interpolation across the closing node of a closed string of perimeter 100: data points at arc
// lengths 10 and 90.
TEST_F(Curel, ValuesAcrossTheClosingNode) {
  Geometry("R", {{0, 0}, {40, 0}, {40, 10}, {0, 10}, {0, 0}}, false);
  RunMenu({"dof 0", "over 1", "stri R", "head", "boun", "10 0 1 1", "0 10 3 1", "ret", "retu"}, CurelMenu);
  ASSERT_EQ(CuGetNumBc(1), 2);
  EXPECT_EQ(CuGetBcElement(2), 4);  // the node that starts the fourth element
  const std::int32_t last = CuGetFirstCp(1) + CuGetNumCp(1) - 1;
  // The fourth element's two control points at arc lengths 92.5 and 97.5: weights 0.875 and 0.625 of
  // the point at 90.
  EXPECT_NEAR(CuGetCpArcLength(last - 1), 92.5, 1e-12);
  EXPECT_NEAR(CuGetCpHead(last - 1), 0.875 * 3 + 0.125 * 1, 1e-12);
  EXPECT_NEAR(CuGetCpArcLength(last), 97.5, 1e-12);
  EXPECT_NEAR(CuGetCpHead(last), 0.625 * 3 + 0.375 * 1, 1e-12);
  EXPECT_NEAR(std::abs(CpPosition(last) - Cd(0, 2.5)), 0.0, 1e-12);
}

// Strength flags by type and position, the discharge flag and the strength types.
TEST_F(Curel, StrengthFlags) {
  Geometry("RING", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, false);
  Geometry("OPEN", {{0, 0}, {10, 0}, {20, 0}});
  RunMenu({"stri RING", "leak", "boun", "5 0 1 1 0.2", "ret", "drai", "boun", "5 0 1", "ret", "stri OPEN", "crac",
           "boun", "5 0 1 1 0.2", "ret", "give", "boun", "5 0 1 1", "ret", "retu"},
          CurelMenu);
  ASSERT_EQ(CuGetNumStrings(), 4);
  auto flag = [](std::int32_t k, std::int32_t n) { return IsTrue(CuGetStrengthFlag(k, n)); };
  // Closed leaky ring, nodes 1..4: the first node's value solved for, the closing node nothing.
  EXPECT_TRUE(flag(1, 1) && flag(2, 1) && flag(1, 2) && flag(2, 2));
  EXPECT_FALSE(flag(1, 4) || flag(2, 4));
  // Closed drain: the first node's value not solved for.
  const std::int32_t d = CuGetFirstElement(2);
  EXPECT_EQ(d, 5);
  EXPECT_FALSE(flag(1, d));
  EXPECT_TRUE(flag(2, d));
  EXPECT_FALSE(IsTrue(CuGetStrengthType(3, 1)) || IsTrue(CuGetStrengthType(3, 2)));  // crack
  EXPECT_TRUE(IsTrue(CuGetStrengthType(1, 1)));                                        // leaky: doublet type
  const std::int32_t c = CuGetFirstElement(3);
  EXPECT_FALSE(flag(1, c));
  EXPECT_TRUE(flag(2, c));
  EXPECT_FALSE(flag(1, c + 2));
  EXPECT_TRUE(flag(2, c + 2));
  const std::int32_t g = CuGetFirstElement(4);
  for (std::int32_t n = g; n < g + 3; ++n) EXPECT_FALSE(flag(1, n) || flag(2, n));
  EXPECT_FALSE(IsTrue(CuGetQFlag(2)) || IsTrue(CuGetQFlag(4)));
}

// Element links across the closing node of a closed string and none at the ends of an open one;
// the tip segments of a resistance string are built as straight elements.
TEST_F(Curel, LinksAndTips) {
  Geometry("RING", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, false);
  std::vector<std::int32_t> codes{'T'};
  ASSERT_TRUE(IsTrue(StrAddString(codes.data(), 1, kTrue)));
  Cd start(0, 20), anchor;
  ASSERT_TRUE(IsTrue(StringRead(kTrue, start, Cd(10, 20), anchor)));
  anchor = Cd(15, 20);
  ASSERT_TRUE(IsTrue(StringRead(kFalse, start, Cd(20, 20), anchor)));
  ASSERT_TRUE(IsTrue(StringRead(kTrue, start, Cd(30, 20), anchor)));
  RunMenu({"stri RING", "head", "boun", "5 0 1 1", "ret", "stri T", "resi", "boun", "5 20 1 2 1", "ret", "retu"},
          CurelMenu);
  ASSERT_EQ(CuGetNumStrings(), 2);
  EXPECT_EQ(CuGetEltPrev(1), 3);
  EXPECT_EQ(CuGetEltNext(4), 1);
  EXPECT_EQ(CuGetEltPrev(2), 1);
  EXPECT_EQ(CuGetEltNext(2), 2);
  const std::int32_t t = CuGetFirstElement(2);
  EXPECT_EQ(t, 5);
  EXPECT_EQ(CuGetEltPrev(t), 0);
  EXPECT_EQ(CuGetEltNext(t + 3), 0);
  // A resistance string needs a finite leakage at its free ends, which a tip cannot carry: its tip
  // segments become straight elements, with the slope solved for at the free ends.
  EXPECT_FALSE(IsTrue(CuGetTip(t)) || IsTrue(CuGetTip(t + 1)) || IsTrue(CuGetTip(t + 2)));
  EXPECT_TRUE(IsTrue(CuGetStraight(t)) && IsTrue(CuGetStraight(t + 2)));
  EXPECT_EQ(CuGetQElement(2), t);
  EXPECT_TRUE(IsTrue(CuGetQFlag(2)));
  EXPECT_TRUE(IsTrue(CuGetStrengthFlag(2, t)) && IsTrue(CuGetStrengthFlag(2, t + 3)));
  EXPECT_NEAR(CuGetArcLength(t), 10.0, 1e-12);
}

// Which segments become tips: every end segment of an open wall or crack string, entered as a tip
// or not (its strength must grow as a square root from the free end): a straight tip, a curved tip
// on a curved segment, a double tip on the one segment of a string; a curved end segment bent too
// sharply at its free end for a curved tip stays a curved element; the other types keep what was
// entered.
TEST_F(Curel, WallAndCrackStringsEndInTips) {
  Geometry("LINE", {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  Geometry("ONE", {{0, 10}, {10, 10}});
  auto curvedFirst = [](std::int32_t code, Cd anchor) {
    std::vector<std::int32_t> codes{code};
    ASSERT_TRUE(IsTrue(StrAddString(codes.data(), 1, kTrue)));
    Cd start(0, 20);
    ASSERT_TRUE(IsTrue(StringRead(kFalse, start, Cd(10, 20), anchor)));  // curved first segment
    anchor = Cd(15, 20);
    ASSERT_TRUE(IsTrue(StringRead(kFalse, start, Cd(20, 20), anchor)));
  };
  curvedFirst('C', Cd(5, 22));
  curvedFirst('B', Cd(1, 22.5));  // its tangent at the free end 45 degrees off the chord, 7 at the other
  std::vector<std::int32_t> codes{'A'};
  ASSERT_TRUE(IsTrue(StrAddString(codes.data(), 1, kTrue)));
  Cd start(0, 30), anchor(5, 33);
  ASSERT_TRUE(IsTrue(StringRead(kFalse, start, Cd(10, 30), anchor)));  // one curved segment
  using K = CuTipKind;
  struct Case {
    const char* key;
    const char* type;
    const char* data;
    std::vector<K> kinds;  // of the string's elements
  };
  const std::vector<Case> cases = {
      {"LINE", "leak", "5 0 5 1 0.2", {K::kStraight, K::kNone, K::kStraight}},
      {"LINE", "impe", "5 0 1", {K::kStraight, K::kNone, K::kStraight}},
      {"LINE", "crac", "5 0 50 1 0.3", {K::kStraight, K::kNone, K::kStraight}},
      {"LINE", "drai", "5 0 1", {K::kNone, K::kNone, K::kNone}},
      {"LINE", "head", "5 0 20 1", {K::kNone, K::kNone, K::kNone}},
      {"ONE", "leak", "5 10 5 1 0.2", {K::kDouble}},
      {"ONE", "drai", "5 10 1", {K::kNone}},
      {"C", "leak", "5 20 5 1 0.2", {K::kCurved, K::kStraight}},
      {"C", "head", "5 20 20 1", {K::kNone, K::kNone}},
      {"B", "impe", "5 20 1", {K::kNone, K::kStraight}},
      {"A", "crac", "5 30 50 1 0.3", {K::kDouble}},
  };
  for (const Case& c : cases) {
    RunMenu({"stri " + std::string(c.key), c.type, "boun", c.data, "ret", "retu"}, CurelMenu);
    const std::int32_t s = CuGetNumStrings();
    ASSERT_EQ(CuGetNumElements(s), static_cast<std::int32_t>(c.kinds.size())) << c.key << " " << c.type;
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      const std::int32_t e = CuGetFirstElement(s) + static_cast<std::int32_t>(i);
      EXPECT_EQ(CuGetTipKind(e), c.kinds[i]) << c.key << " " << c.type << " element " << i + 1;
      EXPECT_EQ(IsTrue(CuGetTip(e)), c.kinds[i] != K::kNone) << c.key << " " << c.type << " element " << i + 1;
    }
  }
}

// A closed given-discharge string has a control point at every node, the first included.
TEST_F(Curel, GivenClosedString) {
  Geometry("RING", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, false);
  RunMenu({"stri RING", "give", "boun", "5 0 1 1", "ret", "retu"}, CurelMenu);
  ASSERT_EQ(CuGetNumCp(1), 6);
  const Cd pos[] = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 5}};
  for (std::int32_t c = 1; c <= 6; ++c) EXPECT_NEAR(std::abs(CpPosition(c) - pos[c - 1]), 0.0, 1e-12) << c;
}

// A given-discharge string: order 0, a control point in the middle of each element and one at each
// node but the first of an open string.
TEST_F(Curel, GivenStringControlPoints) {
  Geometry("S", {{0, 0}, {10, 0}, {20, 0}});
  RunMenu({"stri S", "give", "elem 1 3 4", "boun", "5 0 1 1", "ret", "retu"}, CurelMenu);
  ASSERT_EQ(CuGetNumCp(1), 3);
  const Cd pos[] = {{5, 0}, {10, 0}, {15, 0}};
  const std::int32_t element[] = {1, 2, 2};
  for (std::int32_t c = 1; c <= 3; ++c) {
    EXPECT_NEAR(std::abs(CpPosition(c) - pos[c - 1]), 0.0, 1e-12) << c;
    EXPECT_EQ(CuGetCpElement(c), element[c - 1]) << c;
    EXPECT_EQ(CuGetCpDischarge(c), 1.0);
  }
  EXPECT_EQ(CuGetOrder(1), 0);
  EXPECT_EQ(CuGetOverspec(1), 1.0);
}

// The front end's route: the same steps, a string without data points (zero values at its control
// points), the refusals of the building routines and the senders.
TEST_F(Curel, FrontEndRouteAndSenders) {
  Geometry("S", {{0, 0}, {10, 0}, {20, 0}});
  // Values left behind by an earlier model must not reach the new control points.
  for (std::int32_t c = 1; c <= 20; ++c) CuPutCpHead(c, 99.0), CuPutCpWidth(c, 99.0);
  ASSERT_TRUE(IsTrue(LFCUSETSTR(1, kCuHead, 1, 0.0)));
  ASSERT_TRUE(IsTrue(LfCuGenerateElements(1, 2.0)));
  EXPECT_FALSE(IsTrue(LFCUSETELEMENT(3, 1, 1.0)));
  ASSERT_TRUE(IsTrue(LFCUSETELEMENT(2, 2, 1.5)));
  ASSERT_TRUE(IsTrue(LFCUSETSTRENGTHFLAGS()));
  ASSERT_TRUE(IsTrue(LFCUGENERATECON()));
  ASSERT_GT(CuGetNumCp(1), 0);
  for (std::int32_t c = 1; c <= CuGetNumCp(1); ++c) {
    EXPECT_EQ(CuGetCpHead(c), 0.0);
    EXPECT_EQ(CuGetCpWidth(c), 0.0);
  }

  // A resistance string refuses a width <= 0 and keeps a good point.
  ASSERT_TRUE(IsTrue(LFCUSETSTR(1, kCuResistance, 2, 0.0)));
  ASSERT_TRUE(IsTrue(LfCuGenerateElements(2, 2.0)));
  ASSERT_TRUE(IsTrue(LFCUSETSTRENGTHFLAGS()));
  Cd z(4, 1);
  host::Host().errorLines.clear();
  EXPECT_FALSE(IsTrue(LfCuSetBc(z, 5, 0, 0.0, 0, 0, 0, 11, 0)));
  EXPECT_EQ(CountOf(curel_msg::kBadCondition), 1);
  EXPECT_EQ(CuGetNumBc(2), 0);
  EXPECT_TRUE(IsTrue(LfCuSetBc(z, 5, 6, 2.0, 0.1, 0.2, 0.3, 11, 9)));
  EXPECT_EQ(z, Cd(4, 0));
  ASSERT_TRUE(IsTrue(LFCUGENERATECON()));

  std::int32_t count = 0;
  CUSENDNUMSTR(count);
  EXPECT_EQ(count, 2);
  std::int32_t g = 0, type = 0, layer = 0, bc = 0, cp = 0;
  double Q = -1.0;
  CUSENDSTR(2, g, type, layer, Q, bc, cp);
  EXPECT_EQ(g, 1);
  EXPECT_EQ(type, kCuResistance);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(Q, 0.0);
  EXPECT_EQ(bc, 1);
  EXPECT_EQ(cp, CuGetNumCp(2));
  std::int32_t order = 0;
  double factor = 0.0;
  CUSENDELEMENT(1, 2, order, factor);
  EXPECT_EQ(order, 2);
  EXPECT_EQ(factor, 1.5);
  Cd p;
  double v[8];
  CuSendBc(2, 1, p, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  EXPECT_EQ(p, Cd(4, 0));
  const double want[] = {5, 6, 2.0, 0.1, 0.2, 0.3, 11, 9};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(v[k], want[k]) << k;

  // Appending refuses a type, layer or geometry string out of range, storing nothing.
  host::Host().errorLines.clear();
  EXPECT_FALSE(IsTrue(LFCUSETSTR(1, 11, 1, 0.0)));
  EXPECT_FALSE(IsTrue(LFCUSETSTR(1, kCuHead, 7, 0.0)));
  EXPECT_FALSE(IsTrue(LFCUSETSTR(2, kCuHead, 1, 0.0)));
  EXPECT_EQ(CountOf(curel_msg::kIllegalParameters), 3);
  EXPECT_EQ(CuGetNumStrings(), 2);
}

// Full tables refuse the data point or the control points with their message, and the menu then
// abandons the string: nothing of it stays.
TEST_F(Curel, FullTablesRefuseTheString) {
  Geometry("S", {{0, 0}, {10000, 0}});
  cu_testing::StringShape shape;
  shape.bc = kCuMaxBc - 1;
  shape.cp = kCuMaxCp - 1;
  cu_testing::AppendString(shape);
  const std::int32_t real = CuGetNumReal(), complex = CuGetNumComplex();
  // The last free data point is taken; the next is refused.
  RunMenu({"stri S", "head", "boun", "1 0 1 1", "2 0 1 1", "retu"}, CurelMenu);
  const std::vector<std::string> bcFull{std::string(curvilinear_msg::kFull1) + curvilinear_msg::kFullBc +
                                            curvilinear_msg::kFull2 + "5000" + curvilinear_msg::kFull3,
                                        curvilinear_msg::kCuAborted};
  EXPECT_EQ(Errors(), bcFull);
  EXPECT_EQ(CuGetNumStrings(), 1);
  // One data point, but room for one control point only.
  RunMenu({"stri S", "head", "boun", "1 0 1 1", "ret", "retu"}, CurelMenu);
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[0], std::string(curvilinear_msg::kFull1) + curvilinear_msg::kFullCp + curvilinear_msg::kFull2 +
                             "110000" + curvilinear_msg::kFull3);
  EXPECT_EQ(CuGetNumStrings(), 1);
  EXPECT_EQ(CuGetNumReal(), real);
  EXPECT_EQ(CuGetNumComplex(), complex);
  EXPECT_EQ(CuGetTypeCount(1, kCuHead), 1);  // the string appended by hand
}

}  // namespace curvilinearinterface_test
