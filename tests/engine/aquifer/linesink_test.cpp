#include "engine/aquifer/linesink.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/solver/solver.hpp"
#include "engine/model/superblock.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace linesink_test {

using Cf = std::complex<float>;
using Cd = std::complex<double>;
using testing_support::ReadLines;

constexpr double kPi = std::numbers::pi;

// Strength-1 line sink from (-1,0) to (1,0) as a row of point sinks: Omega = (1/2pi) int log(z - xi) dxi
// and W = -(1/2pi) int dxi/(z - xi), by Simpson's rule in double precision.
Cd RowOfSinksPotential(Cd z) {
  const int n = 20000;
  const double h = 2.0 / n;
  Cd sum(0.0, 0.0);
  for (int k = 0; k <= n; ++k) {
    const double xi = -1.0 + k * h;
    const double wgt = (k == 0 || k == n) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
    sum += wgt * std::log(z - xi);
  }
  return sum * (h / 3.0) / (2.0 * kPi);
}

Cd RowOfSinksDischarge(Cd z) {
  const int n = 20000;
  const double h = 2.0 / n;
  Cd sum(0.0, 0.0);
  for (int k = 0; k <= n; ++k) {
    const double xi = -1.0 + k * h;
    const double wgt = (k == 0 || k == n) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
    sum += wgt / (z - xi);
  }
  return -sum * (h / 3.0) / (2.0 * kPi);
}

std::int32_t AddGiven(Cf z1, Cf z2, float rate, std::int32_t layer = 1, std::string_view label = "") {
  const float v[1] = {rate};
  return LsAppend(layer, kLsGiven, z1, z2, v, Text<16>(label));
}

std::int32_t AddOfKind(std::int32_t kind, Cf z1, Cf z2, std::int32_t layer = 1) {
  const float v[5] = {2.0f, 3.0f, 4.0f, 5.0f, 1.0f};
  return LsAppend(layer, kind, z1, z2, v, Text<16>());
}

// [SECTION] Field against the closed form of a uniform line sink

class LinesinkFieldTest : public testing::TestWithParam<Cd> {
 protected:
  void SetUp() override { ASSERT_EQ(AddGiven(Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 1.0f), 1); }
};

TEST_P(LinesinkFieldTest, PotentialIsTheRowOfPointSinks) {
  const Cd z = GetParam();
  Cf omega;
  LsPotentialGiven(omega, 1, Cf(static_cast<float>(z.real()), static_cast<float>(z.imag())));
  const Cd expected = RowOfSinksPotential(z);
  EXPECT_NEAR(omega.real(), expected.real(), 2e-6 * (1.0 + std::abs(expected))) << z;
  EXPECT_NEAR(omega.imag(), expected.imag(), 2e-6 * (1.0 + std::abs(expected))) << z;
  // The solved group holds no line sink.
  Cf solved;
  LsPotential(solved, 1, Cf(static_cast<float>(z.real()), static_cast<float>(z.imag())));
  EXPECT_EQ(solved, Cf(0.0f, 0.0f));
}

TEST_P(LinesinkFieldTest, DischargeIsMinusTheDerivative) {
  const Cd z = GetParam();
  Cf zs(static_cast<float>(z.real()), static_cast<float>(z.imag()));
  Cf w;
  LsDischargeGiven(w, 1, zs);
  const Cd expected = RowOfSinksDischarge(z);
  // Closed form: (log(z - 1) - log(z + 1)) / (2 pi).
  const Cd closed = (std::log(z - 1.0) - std::log(z + 1.0)) / (2.0 * kPi);
  EXPECT_NEAR(std::abs(expected - closed), 0.0, 1e-9) << z;
  EXPECT_NEAR(w.real(), expected.real(), 2e-6 * (1.0 + std::abs(expected))) << z;
  EXPECT_NEAR(w.imag(), expected.imag(), 2e-6 * (1.0 + std::abs(expected))) << z;
  EXPECT_EQ(zs, Cf(static_cast<float>(z.real()), static_cast<float>(z.imag()))) << "point moved";
}

// Above, below, beyond the ends, far away and on the axis right of the end point.
INSTANTIATE_TEST_SUITE_P(Points, LinesinkFieldTest,
                         testing::Values(Cd(0.0, 0.5), Cd(0.3, -0.1), Cd(-0.9, 0.2), Cd(2.0, 1.0), Cd(-3.0, -2.0),
                                         Cd(-1.5, 0.25), Cd(0.0, 10.0), Cd(5.0, 0.0), Cd(40.0, -25.0)));

TEST(LinesinkField, FiniteAtBothEndsAndFarFieldIsAWell) {
  ASSERT_EQ(AddGiven(Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 1.0f), 1);
  const double endValue = (2.0 * std::log(2.0) - 2.0) / (2.0 * kPi);
  Cf omega;
  // At z1 the stream function is half the total extraction (the cut runs left of z1).
  LsPotentialGiven(omega, 1, Cf(-1.0f, 0.0f));
  EXPECT_NEAR(omega.real(), endValue, 1e-6);
  EXPECT_NEAR(omega.imag(), 1.0, 1e-6);
  LsPotentialGiven(omega, 1, Cf(1.0f, 0.0f));
  EXPECT_NEAR(omega.real(), endValue, 1e-6);
  EXPECT_NEAR(omega.imag(), 0.0, 1e-6);
  // Far away: a well of discharge L = 2 at the midpoint, Phi = (L/2pi) ln r.
  LsPotentialGiven(omega, 1, Cf(0.0f, 1000.0f));
  EXPECT_NEAR(omega.real(), 2.0 / (2.0 * kPi) * std::log(1000.0), 1e-4);
}

TEST(LinesinkField, GroupsSumTheirKindsWithStrengths) {
  const Cf z(0.7f, 1.3f);
  AddGiven(Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 2.0f);
  AddGiven(Cf(3.0f, 3.0f), Cf(4.0f, 5.0f), -0.5f);
  const std::int32_t h = AddOfKind(kLsHead, Cf(0.0f, -2.0f), Cf(1.0f, -2.5f));
  const std::int32_t r = AddOfKind(kLsResistance, Cf(-2.0f, 1.0f), Cf(-2.0f, 2.0f));
  AddGiven(Cf(0.0f, 0.0f), Cf(1.0f, 1.0f), 7.0f, 2);  // another layer
  LinesinkArrays.lsStrength(h) = 1.5f;
  LinesinkArrays.lsStrength(r) = -3.0f;
  auto unit = [&](Cf z1, Cf z2) {
    Cf o;
    LsInfluence(o, z, z1, z2);
    return Cd(o.real(), o.imag());
  };
  const Cd given = 2.0 * unit(Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f)) - 0.5 * unit(Cf(3.0f, 3.0f), Cf(4.0f, 5.0f));
  const Cd solved = 1.5 * unit(Cf(0.0f, -2.0f), Cf(1.0f, -2.5f)) - 3.0 * unit(Cf(-2.0f, 1.0f), Cf(-2.0f, 2.0f));
  Cf og, os;
  LsPotentialGiven(og, 1, z);
  LsPotential(os, 1, z);
  EXPECT_NEAR(std::abs(Cd(og.real(), og.imag()) - given), 0.0, 1e-5);
  EXPECT_NEAR(std::abs(Cd(os.real(), os.imag()) - solved), 0.0, 1e-5);
  Cf none;
  LsPotential(none, 3, z);
  EXPECT_EQ(none, Cf(0.0f, 0.0f));
}

// [SECTION] The moved-point rule

struct MoveCase {
  const char* name;
  Cf z;      // evaluation point
  int moves; // expected moves of 1e-5 in x
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MovedPointTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MovedPointTest, PointNearTheStartIsMovedAndHandedBack) {
  const MoveCase& c = GetParam();
  const Cf z1(-1.0f, 0.0f), z2(1.0f, 0.0f);
  Cf expected = c.z;
  for (int k = 0; k < c.moves; ++k) expected = Cf(expected.real() + 1e-5f, expected.imag());
  Cf z = c.z;
  Cf w;
  LsInfluenceDis(w, z, z1, z2);
  EXPECT_EQ(z, expected) << c.name;
  EXPECT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag())) << c.name;
  // The result is the discharge at the moved point, which is not moved again.
  Cf again = z;
  Cf w2;
  LsInfluenceDis(w2, again, z1, z2);
  EXPECT_EQ(again, z) << c.name;
  EXPECT_EQ(w2, w) << c.name;
  // The potential never moves its point.
  Cf zp = c.z;
  Cf omega;
  LsInfluence(omega, zp, z1, z2);
  EXPECT_EQ(zp, c.z);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovedPointTest,
    testing::Values(MoveCase{"right of the start", Cf(-1.0f + 3e-6f, 0.0f), 1},
                    MoveCase{"left of the start", Cf(-1.0f - 5e-6f, 0.0f), 2},
                    MoveCase{"above the start", Cf(-1.0f, 5e-6f), 1},
                    MoveCase{"clear of the start", Cf(-1.0f + 2e-5f, 0.0f), 0},
                    MoveCase{"near the end point", Cf(1.0f - 3e-6f, 0.0f), 0}),
    [](const testing::TestParamInfo<MoveCase>& i) {
      std::string s = i.param.name;
      for (char& ch : s) if (ch == ' ') ch = '_';
      return s;
    });

TEST(MovedPoint, TheMovedPointServesTheRestOfTheSum) {
  // A head line sink starting at the origin and a resistance line sink starting 1.2e-5 to the right.
  AddOfKind(kLsHead, Cf(0.0f, 0.0f), Cf(1.0f, 0.0f));
  AddOfKind(kLsResistance, Cf(1.2e-5f, 0.0f), Cf(0.0f, 1.0f));
  LinesinkArrays.lsStrength(1) = 1.0f;
  LinesinkArrays.lsStrength(2) = 1.0f;
  Cf z(3e-6f, 0.0f);
  Cf w;
  LsDischarge(w, 1, z);
  // First move off the head line sink's start (to 1.3e-5), then once more off the resistance line
  // sink's start, measured from the moved point; the original point would have needed two more moves.
  const Cf once(3e-6f + 1e-5f, 0.0f);
  EXPECT_EQ(z, Cf(once.real() + 1e-5f, 0.0f));
  // Each term is taken at the point as moved so far.
  Cf z1st = once, z2nd = z, w1, w2;
  LsInfluenceDis(w1, z1st, Cf(0.0f, 0.0f), Cf(1.0f, 0.0f));
  LsInfluenceDis(w2, z2nd, Cf(1.2e-5f, 0.0f), Cf(0.0f, 1.0f));
  EXPECT_EQ(z1st, once);
  EXPECT_EQ(z2nd, z);
  EXPECT_NEAR(std::abs(w - (w1 + w2)), 0.0, 1e-5 * std::abs(w1 + w2));
}

// [SECTION] Data, reset and equation count

TEST(LinesinkData, AppendKeepsListsControlPointAndLength) {
  const float v[5] = {0.5f, 6.0f, 7.0f, 8.0f, 9.0f};
  const std::int32_t n = LsAppend(2, kLsMultiResistance, Cf(0.0f, 0.0f), Cf(3.0f, 4.0f), v, Text<16>("[river]"));
  ASSERT_EQ(n, 1);
  const auto& a = LinesinkArrays;
  EXPECT_EQ(a.lsKindCount(kLsMultiResistance, 2), 1);
  EXPECT_EQ(a.lsKindList(kLsMultiResistance, 2)(1), 1);
  EXPECT_EQ(a.lsLayer(1), 2);
  EXPECT_EQ(a.lsControlPoint(1), Cf(1.5f, 2.0f));
  EXPECT_EQ(a.lsLength(1), 5.0f);
  EXPECT_EQ(a.lsStrength(1), 0.0f);
  EXPECT_EQ(a.lsResistance(1), 0.5f);
  EXPECT_EQ(a.lsResistance2(1), 6.0f);
  EXPECT_EQ(a.lsSeparationHead(1), 7.0f);
  EXPECT_EQ(a.lsHead(1), 8.0f);
  EXPECT_EQ(a.lsWidth(1), 9.0f);
  EXPECT_EQ(a.lsLabel(1).trimmed(), "[river]");
  EXPECT_EQ(LsCount(), 1);
  // Out of range: nothing stored.
  EXPECT_EQ(LsAppend(7, kLsGiven, Cf(), Cf(1.0f, 0.0f), v, Text<16>()), 0);
  EXPECT_EQ(LsAppend(1, 5, Cf(), Cf(1.0f, 0.0f), v, Text<16>()), 0);
  EXPECT_EQ(LsCount(), 1);
}

TEST(LinesinkData, TheTableHoldsAtMost1500) {
  for (int i = 1; i <= kLsMax; ++i) ASSERT_EQ(AddGiven(Cf(0.0f, 0.0f), Cf(1.0f, 0.0f), 1.0f), i);
  EXPECT_EQ(AddGiven(Cf(0.0f, 0.0f), Cf(1.0f, 0.0f), 1.0f), 0);
  EXPECT_EQ(LsCount(), kLsMax);
}

TEST(LinesinkData, ResetEmptiesAndANewModelStartsFresh) {
  LinesinkArrays.lsBoxFactor = 1.0f;  // its value as loaded
  AddOfKind(kLsResistance, Cf(0.0f, 0.0f), Cf(1.0f, 0.0f), 3);
  LinesinkArrays.lsLabel(1).set("[old]");
  LinesinkArrays.lsControlHead(1) = 99.0f;
  LinesinkArrays.lsComputedHeadMode = kTrue;
  LsReset();
  const auto& a = LinesinkArrays;
  EXPECT_EQ(LsCount(), 0);
  EXPECT_EQ(a.lsKindCount(kLsResistance, 3), 0);
  EXPECT_TRUE(a.lsLabel(1).isBlank());
  EXPECT_EQ(a.lsLayer(1), 1);
  EXPECT_EQ(a.lsBoxFactor, 1.5f);
  // Mended: the computed-head mode of the previous model does not carry over, and a line sink in a
  // reused slot starts its secant from its own head, not from the old slot's value.
  EXPECT_FALSE(IsTrue(a.lsComputedHeadMode));
  const float v[3] = {2.0f, 4.5f, 1.0f};
  ASSERT_EQ(LsAppend(1, kLsResistance, Cf(0.0f, 0.0f), Cf(1.0f, 0.0f), v, Text<16>()), 1);
  EXPECT_EQ(a.lsControlHead(1), 4.5f);
}

struct EquationCase {
  const char* name;
  std::vector<std::pair<std::int32_t, std::int32_t>> kindLayer;
  std::int32_t layerCount;
  std::int32_t equations;
};

void PrintTo(const EquationCase& c, std::ostream* os) { *os << c.name; }

class LsNumEquationsTest : public testing::TestWithParam<EquationCase> {};

TEST_P(LsNumEquationsTest, CountsSolvedLineSinksOfTheModelsLayers) {
  const EquationCase& c = GetParam();
  for (auto [kind, layer] : c.kindLayer) ASSERT_GT(AddOfKind(kind, Cf(0.0f, 0.0f), Cf(1.0f, 1.0f), layer), 0);
  CheckLayerNumber(c.layerCount);
  EXPECT_EQ(LsNumEquations(), c.equations) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LsNumEquationsTest,
    testing::Values(EquationCase{"none", {}, 1, 0},
                    EquationCase{"given only", {{1, 1}, {1, 1}}, 1, 0},
                    EquationCase{"each solved kind", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {2, 1}}, 1, 4},
                    EquationCase{"above the layer count", {{2, 1}, {3, 3}}, 2, 1},
                    EquationCase{"all layers counted", {{2, 1}, {3, 3}, {4, 6}}, 6, 3}),
    [](const testing::TestParamInfo<EquationCase>& i) {
      std::string s = i.param.name;
      for (char& ch : s) if (ch == ' ') ch = '_';
      return s;
    });

// [SECTION] Resistance condition

TEST(LsCpCondition, BeforeTheFirstSolveUsesTheOwnHead) {
  // Layer 1: k = 1, H = 10, base 0 by default; heads below the top give T = k (h - b).
  const float res[3] = {2.0f, 4.0f, 1.0f};        // c, h*, w
  const float multi[5] = {3.0f, 7.0f, 4.0f, 4.0f, 1.0f};  // c1, c2, hs = h*, h*, w
  ASSERT_EQ(LsAppend(1, kLsResistance, Cf(0.0f, 0.0f), Cf(1.0f, 0.0f), res, Text<16>()), 1);
  ASSERT_EQ(LsAppend(1, kLsMultiResistance, Cf(5.0f, 0.0f), Cf(6.0f, 0.0f), multi, Text<16>()), 2);
  LinesinkArrays.lsControlHead(1) = -1.0f;
  EXPECT_FLOAT_EQ(LsCpCondition(1, 1, kLsResistance, 1), 2.0f * 4.0f);
  EXPECT_EQ(LinesinkArrays.lsControlHead(1), 4.0f);
  // Head equal to the separating head: resistance 1.
  EXPECT_FLOAT_EQ(LsCpCondition(1, 2, kLsMultiResistance, 2), 3.0f * 4.0f);
  // Asked as kind 3, the multi-resistance line sink uses resistance 1 too; another kind gives 0.
  EXPECT_FLOAT_EQ(LsCpCondition(1, 2, kLsResistance, 1), 3.0f * 4.0f);
  EXPECT_EQ(LsCpCondition(1, 2, kLsHead, 1), 0.0f);
  // A re-iteration request turns the computed-head mode on; with no positive potential at the
  // control point the plain form still applies.
  SolverState.passCount = -1;
  EXPECT_FLOAT_EQ(LsCpCondition(1, 1, kLsResistance, 2), 8.0f);
  EXPECT_TRUE(IsTrue(LinesinkArrays.lsComputedHeadMode));
}

TEST(LsCpCondition, IterativeFormTakesTheSecantFromThePreviousHead) {
  // Layer 1: k = 1, H = 10, base 0; Phi = 32 everywhere gives h = 8 (Phi = h^2/2 below the top).
  RefPoints.constant(1) = 32.0f;
  const float res[3] = {2.0f, 4.0f, 1.0f};                // c, h*, w
  const float multi[5] = {3.0f, 7.0f, 7.0f, 4.0f, 1.0f};  // c1, c2, hs, h*, w
  ASSERT_EQ(LsAppend(1, kLsResistance, Cf(0.0f, 0.0f), Cf(1.0f, 0.0f), res, Text<16>()), 1);
  ASSERT_EQ(LsAppend(1, kLsMultiResistance, Cf(5.0f, 0.0f), Cf(6.0f, 0.0f), multi, Text<16>()), 2);
  LinesinkArrays.lsComputedHeadMode = kTrue;
  LinesinkArrays.lsControlHead(1) = 6.0f;  // Phi(6) = 18
  // c (Phi - Phi(h_prev)) / (h - h_prev) = 2 (32 - 18) / 2; mode 1 keeps the previous head.
  EXPECT_FLOAT_EQ(LsCpCondition(1, 1, kLsResistance, 1), 14.0f);
  EXPECT_EQ(LinesinkArrays.lsControlHead(1), 6.0f);
  EXPECT_FLOAT_EQ(LsCpCondition(1, 1, kLsResistance, 2), 14.0f);
  EXPECT_EQ(LinesinkArrays.lsControlHead(1), 8.0f);
  // Current head equal to the previous one: c T(h) = 2 x 8.
  EXPECT_FLOAT_EQ(LsCpCondition(1, 1, kLsResistance, 2), 16.0f);
  // The computed head 8 lies above the separating head 7: resistance 2 (the own head 4 would give c1).
  LinesinkArrays.lsControlHead(2) = 8.0f;
  EXPECT_FLOAT_EQ(LsCpCondition(1, 2, kLsMultiResistance, 2), 7.0f * 8.0f);
}

// [SECTION] Layout records

TEST(LinesinkLayout, GivenThenHeadRecords) {
  const std::int32_t unit = 21;
  AddOfKind(kLsHead, Cf(-2.5f, 0.0f), Cf(0.0f, 1e6f));  // entered first, written second
  AddGiven(Cf(1.0f, 2.0f), Cf(123.45f, -0.5f), 1.0f);
  AddGiven(Cf(0.0f, 0.0f), Cf(1.0f, 1.0f), 1.0f, 2);   // another layer
  ASSERT_EQ(OpenUnit(unit, "layout.txt", FileStatus::kUnknown), 0);
  WriteLinesinkLayout(1, unit);
  ASSERT_EQ(CloseUnit(unit), 0);
  const std::vector<std::string> expected = {
      "\"lin-sink given\" \"\" -2",
      "  1.00000E+00  2.00000E+00",
      "  1.23450E+02 -5.00000E-01",
      "\"line-sink head\" \"\" -2",
      " -2.50000E+00  0.00000E+00",
      "  0.00000E+00  1.00000E+06",
  };
  EXPECT_EQ(ReadLines("layout.txt"), expected);
}

class LayoutHeaderTest : public testing::TestWithParam<std::pair<std::int32_t, const char*>> {};

TEST_P(LayoutHeaderTest, HeaderOfEachKind) {
  const auto [kind, header] = GetParam();
  AddOfKind(kind, Cf(0.0f, 0.0f), Cf(1.0f, 0.0f), 4);
  ASSERT_EQ(OpenUnit(22, "kind.txt", FileStatus::kUnknown), 0);
  WriteLinesinkLayout(4, 22);
  WriteLinesinkLayout(5, 22);  // a layer without line sinks writes nothing
  ASSERT_EQ(CloseUnit(22), 0);
  const auto lines = ReadLines("kind.txt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], header);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayoutHeaderTest,
                         testing::Values(std::make_pair(1, "\"lin-sink given\" \"\" -2"),
                                         std::make_pair(2, "\"line-sink head\" \"\" -2"),
                                         std::make_pair(3, "\"line-sink resistance\" \"\" -2"),
                                         std::make_pair(4, "\"line-sink multi-resis\"  \"\" -2")));

// [SECTION] Box lists and series

TEST(LinesinkBoxes, ListsFollowLayerOrderAndBoxSumsMatchTheDirectSums) {
  // No superblocks are set: SbBoxCount() is 0, box 1 is the outer region and every line sink is near.
  ASSERT_EQ(SbBoxCount(), 0);
  AddGiven(Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 1.0f, 2);
  AddGiven(Cf(2.0f, 2.0f), Cf(3.0f, 1.0f), 0.5f, 1);
  AddOfKind(kLsHead, Cf(-4.0f, 1.0f), Cf(-3.0f, 3.0f), 2);
  LinesinkArrays.lsStrength(3) = 2.0f;
  std::complex<double> work[4], series[4] = {};
  Lf failed = kFalse;
  LsBoxes(1, 1, Cf(), 1.0f, 10.0f, 4, work, series, failed);
  LsBoxes(2, 1, Cf(), 1.0f, 10.0f, 4, work, series, failed);
  EXPECT_FALSE(IsTrue(failed));
  const auto& a = LinesinkArrays;
  EXPECT_EQ(a.lsBoxEntries(1, 1), 1);
  EXPECT_EQ(a.lsBoxEntries(2, 1), 2);
  EXPECT_EQ(a.lsBoxTotal(1), 3);
  EXPECT_EQ(a.lsOuterList(1), 2);
  EXPECT_EQ(a.lsOuterList(2), 1);
  EXPECT_EQ(a.lsOuterList(3), 3);
  for (const auto& s : series) EXPECT_EQ(s, std::complex<double>(0.0, 0.0));  // nothing far
  for (std::int32_t layer = 1; layer <= 2; ++layer) {
    const Cf z(0.5f, 1.5f);
    Cf box, given, solved;
    LsPotentialBox(box, 1, layer, z);
    LsPotentialGiven(given, layer, z);
    LsPotential(solved, layer, z);
    EXPECT_NEAR(std::abs(box - (given + solved)), 0.0, 1e-6) << layer;
    Cf zb = z, zd = z, wb, wg, ws;
    LsDischargeBox(wb, 1, layer, zb);
    LsDischargeGiven(wg, layer, zd);
    LsDischarge(ws, layer, zd);
    EXPECT_NEAR(std::abs(wb - (wg + ws)), 0.0, 1e-6) << layer;
  }
  Cf empty;
  LsPotentialBox(empty, 1, 3, Cf(0.5f, 1.5f));
  EXPECT_EQ(empty, Cf(0.0f, 0.0f));
}

TEST(LinesinkBoxes, AnOverfullBoxFailsWithoutCountingPastItsList) {
  // With no boxes set, box 2 is an ordinary box, limited to 10 near line sinks over all layers.
  for (int i = 0; i < 6; ++i) AddGiven(Cf(static_cast<float>(i), 0.0f), Cf(static_cast<float>(i), 1.0f), 1.0f, 1);
  for (int i = 0; i < 6; ++i) AddGiven(Cf(static_cast<float>(i), 5.0f), Cf(static_cast<float>(i), 6.0f), 1.0f, 2);
  std::complex<double> work[2], series[2] = {};
  Lf failed = kFalse;
  LsBoxes(1, 2, Cf(), 1.0f, 10.0f, 2, work, series, failed);
  EXPECT_FALSE(IsTrue(failed));
  LsBoxes(2, 2, Cf(), 1.0f, 10.0f, 2, work, series, failed);
  EXPECT_TRUE(IsTrue(failed));
  const auto& a = LinesinkArrays;
  EXPECT_EQ(a.lsBoxTotal(2), kLsBoxNear);
  EXPECT_EQ(a.lsBoxEntries(1, 2), 6);
  EXPECT_EQ(a.lsBoxEntries(2, 2), 4);
  EXPECT_EQ(a.lsBoxList(10, 2), 10);
  // The box sum of layer 2 reads its four listed line sinks and no further.
  Cf omega, expected(0.0f, 0.0f);
  const Cf z(2.5f, 3.0f);
  LsPotentialBox(omega, 2, 2, z);
  for (std::int32_t i = 7; i <= 10; ++i) {
    Cf o;
    LsInfluence(o, z, a.lsStart(i), a.lsEnd(i));
    expected += o;
  }
  EXPECT_NEAR(std::abs(omega - expected), 0.0, 1e-5);
}

struct SeriesCase {
  const char* name;
  bool outer;
  Cf z1, z2, zc;
  float scale;
  std::vector<Cd> points;
};

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

class LinesinkSeriesTest : public testing::TestWithParam<SeriesCase> {};

TEST_P(LinesinkSeriesTest, SeriesReproducesThePotential) {
  const SeriesCase& c = GetParam();
  constexpr int n = 30;
  Cd w[n];
  LsSeriesCoefficients(c.z1, c.z2, c.zc, c.scale, c.scale, c.outer, n, w);
  const Cd zc(c.zc.real(), c.zc.imag());
  for (const Cd& z : c.points) {
    Cd sum;
    if (c.outer) {
      sum = w[0] * std::log(z - zc);
      Cd p(1.0, 0.0);
      for (int k = 1; k < n; ++k) {
        sum += w[k] * p;
        p *= static_cast<double>(c.scale) / (z - zc);
      }
    } else {
      Cd p(1.0, 0.0);
      for (int k = 0; k < n; ++k) {
        sum += w[k] * p;
        p *= (z - zc) / static_cast<double>(c.scale);
      }
    }
    Cf direct;
    LsInfluence(direct, Cf(static_cast<float>(z.real()), static_cast<float>(z.imag())), c.z1, c.z2);
    EXPECT_NEAR(sum.real(), direct.real(), 2e-5) << c.name << " at " << z;
    if (c.outer) continue;  // the Laurent logarithm cuts the plane elsewhere than the line sink
    EXPECT_NEAR(sum.imag(), direct.imag(), 2e-5) << c.name << " at " << z;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesinkSeriesTest,
    testing::Values(SeriesCase{"taylor", false, Cf(10.0f, 0.0f), Cf(12.0f, 0.5f), Cf(0.0f, 5.0f), 2.0f,
                               {Cd(0.0, 5.0), Cd(1.0, 4.0), Cd(-1.2, 6.1), Cd(0.5, 5.9)}},
                    SeriesCase{"laurent", true, Cf(1.0f, 1.0f), Cf(2.0f, -0.5f), Cf(0.5f, 0.0f), 3.0f,
                               {Cd(20.0, 3.0), Cd(-15.0, 12.0), Cd(4.0, -30.0), Cd(9.0, 9.0)}}),
    [](const testing::TestParamInfo<SeriesCase>& i) { return std::string(i.param.name); });

}  // namespace linesink_test
}  // namespace engine
