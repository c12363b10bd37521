// Line-sink equations: solved strengths of head-specified, resistance and multi-resistance line sinks
// near a reference point against their closed forms in a confined layer, the rows of the family,
// and the accuracy check's line and its zero-mean case.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/field/headleak.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"
#include "tests/engine/solver/support.hpp"

namespace engine {
namespace linesinkequations_test {
using testing_support::RunScript;

using Cf = std::complex<float>;
using Cd = std::complex<double>;

constexpr double kPi = std::numbers::pi;

// Confined layer of the scripts: k = 10, H = 20, base 0 (T = 200, Phi(h) = 200 (h - 10) above the
// top); reference head 30 at the origin; the line sink from (-10, 100) to (10, 100).
constexpr double kT = 200.0;
const Cd kZ1(-10.0, 100.0), kZ2(10.0, 100.0), kCp(0.0, 100.0), kRef(0.0, 0.0);
double PhiOf(double h) { return kT * (h - 10.0); }
const std::vector<std::string> kAquifer = {"aquifer", "perm 10", "thick 20", "base 0", "retu",
                                           "refe",    "0 0 30",  "retu"};

// Real part of the potential of a unit line sink z1..z2 at z, in double:
// (L/4 pi) [(Z+1) log(Z+1) - (Z-1) log(Z-1) + 2 log((z2 - z1)/2) - 2].
double UnitPotential(Cd z, Cd z1, Cd z2) {
  const Cd Z = (2.0 * z - z1 - z2) / (z2 - z1);
  auto term = [](Cd u) { return std::abs(u) < 1e-12 ? Cd(0.0, 0.0) : u * std::log(u); };
  const Cd v = term(Z + 1.0) - term(Z - 1.0) + 2.0 * std::log((z2 - z1) / 2.0) - 2.0;
  return std::abs(z2 - z1) / (4.0 * kPi) * v.real();
}

// Qx - iQy of the unit line sink: -(1/2 pi) e^(-i beta) log((z - z1)/(z - z2)).
Cd UnitDischarge(Cd z, Cd z1, Cd z2) {
  const Cd e = std::conj(z2 - z1) / std::abs(z2 - z1);
  return -e * std::log((z - z1) / (z - z2)) / (2.0 * kPi);
}

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> Matching(const std::vector<std::string>& out, const std::string& prefix) {
  std::vector<std::string> m;
  for (const auto& l : out)
    if (l.rfind(prefix, 0) == 0) m.push_back(l);
  return m;
}

const std::string kCheckPrefix = "LS REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH";

// [SECTION] Solved strengths

TEST(HeadLinesink, StrengthAndHeadsMatchTheClosedFormNearTheReferencePoint) {
  RunScript(With(kAquifer, {"line", "head", "-10 100 10 100 25 [creek]", "retu", "solv"}));
  ASSERT_EQ(LinesinkArrays.lsKindCount(kLsHead, 1), 1);
  const double sigma = (PhiOf(25.0) - PhiOf(30.0)) / (UnitPotential(kCp, kZ1, kZ2) - UnitPotential(kRef, kZ1, kZ2));
  EXPECT_NEAR(LinesinkArrays.lsStrength(1), sigma, 1e-4 * std::abs(sigma));
  EXPECT_NEAR(HeadAtD(1, kCp), 25.0, 1e-3);
  EXPECT_NEAR(HeadAtD(1, kRef), 30.0, 1e-3);
}

// Resistance line sink (c = 2, w = 4) under a circular rain N about the reference point (N = 0: no
// rain). At the solution (h - h*)/c = sigma/w + Nl with Nl = -N the leakage of the rain; in a
// confined layer Phi(h) - Phi(h*) = T c (sigma/w + Nl), so
//   sigma = (Phi(h*) + c T Nl - G(cp) - Phi(30) + G(ref)) / (F(cp) - F(ref) - c T / w)
// with F the unit line sink and G = -N r^2/4 the rain.
class ResistanceLinesink : public testing::TestWithParam<double> {};

TEST_P(ResistanceLinesink, StrengthMeetsTheBedConditionAndTheCheckPrintsItsLine) {
  const double n = GetParam();
  std::vector<std::string> lines = kAquifer;
  if (n != 0.0) lines = With(lines, {"given", "rain " + std::to_string(n) + " 0 0 1000 1000", "retu"});
  const auto out = RunScript(With(lines, {"line", "resi", "-10 100 10 100 2 25 4", "retu", "solv"}));
  const double c = 2.0, w = 4.0, hStar = 25.0, leak = -n;
  auto rain = [n](Cd z) { return -n * std::norm(z) / 4.0; };
  const double sigma = (PhiOf(hStar) + c * kT * leak - rain(kCp) - PhiOf(30.0) + rain(kRef)) /
                       (UnitPotential(kCp, kZ1, kZ2) - UnitPotential(kRef, kZ1, kZ2) - c * kT / w);
  EXPECT_NEAR(LinesinkArrays.lsStrength(1), sigma, 1e-4 * std::abs(sigma));
  const double h = HeadAtD(1, kCp);
  EXPECT_NEAR((h - hStar) / c, LinesinkArrays.lsStrength(1) / w + leak, 1e-4);
  // One check line per pass; the first pass of a confined layer is already exact.
  const auto checks = Matching(out, kCheckPrefix);
  ASSERT_FALSE(checks.empty());
  EXPECT_EQ(checks.front().substr(kCheckPrefix.size(), 13), "  5.00000E-02");
  EXPECT_LT(std::stod(checks.front().substr(kCheckPrefix.size() + 13)), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Rain, ResistanceLinesink, testing::Values(0.0, 0.001));

// Multi-resistance line sink (c1 = 2, c2 = 8, w = 4, h* = 25): the head at the line sink lies
// between h* and the reference head 30, so a separation head above both selects c1 on every pass
// and one below both selects c2.
struct MultiCase {
  const char* name;
  const char* hs;
  double c;
};

class MultiResistanceLinesink : public testing::TestWithParam<MultiCase> {};

TEST_P(MultiResistanceLinesink, SeparationHeadSelectsTheResistance) {
  const auto& p = GetParam();
  RunScript(With(kAquifer, {"line", "mres", std::string("-10 100 10 100 2 8 ") + p.hs + " 25 4", "retu", "solv"}));
  const double sigma =
      (PhiOf(25.0) - PhiOf(30.0)) / (UnitPotential(kCp, kZ1, kZ2) - UnitPotential(kRef, kZ1, kZ2) - p.c * kT / 4.0);
  EXPECT_NEAR(LinesinkArrays.lsStrength(1), sigma, 1e-4 * std::abs(sigma));
  EXPECT_NEAR((HeadAtD(1, kCp) - 25.0) / p.c, LinesinkArrays.lsStrength(1) / 4.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Heads, MultiResistanceLinesink,
                         testing::Values(MultiCase{"AboveBoth", "35", 2.0}, MultiCase{"BelowBoth", "20", 8.0}),
                         [](const testing::TestParamInfo<MultiCase>& i) { return std::string(i.param.name); });

// [SECTION] Rows of the family

// Head line sinks in layers 1 and 2 give one block of two points; a row of layer 1 has no
// coefficient in the layer-2 column; a discharge row of another family (cpType 3 across, 4 along the
// direction in cpSecondPoint) gets the unit line sink's discharge component.
TEST(LinesinkRows, OneBlockLayersKeptApartAndDischargeRows) {
  using namespace testing_solver;
  SetLayer(1, 10.0, 20.0, 0.0, Cd(0.0, 0.0), 30.0);
  SetLayer(2, 10.0, 20.0, -30.0, Cd(0.0, 0.0), 30.0);
  const float v[1] = {25.0f};
  LsAppend(1, kLsHead, Cf(-10.0f, 100.0f), Cf(10.0f, 100.0f), v, Text<16>());
  LsAppend(2, kLsHead, Cf(0.0f, -50.0f), Cf(30.0f, -10.0f), v, Text<16>());
  SolverWork w = FirstBlockWork();
  std::int32_t count = 0, top = 1;
  LsSetupEquations(1, 2, count, w.cp, top);
  ASSERT_EQ(count, 2);
  ASSERT_EQ(top, 2);
  EXPECT_EQ(w.cp.blockFirstCp(2), 3);
  EXPECT_EQ(w.cp.blockFirstEq(2), 3);
  EXPECT_EQ(w.cp.cpPosition(1), kCp);
  EXPECT_EQ(w.cp.cpType(2), 1);

  std::int32_t length = 0;
  LsMatrixRow(2, 1, length, w.cp, w.row);
  ASSERT_EQ(length, 2);
  EXPECT_NEAR(w.row.rowCoef(1), UnitPotential(kCp, kZ1, kZ2), 1e-5);
  EXPECT_EQ(w.row.rowCoef(2), 0.0);

  const Cd p(7.0, 60.0), dir = std::polar(1.0, 0.6);
  for (const int type : {3, 4}) {
    w.cp.cpPosition(3) = p;
    w.cp.cpLayer(3) = 1;
    w.cp.cpSecondPoint(3) = dir;
    w.cp.cpSecondLayer(3) = 1;
    w.cp.cpType(3) = type;
    length = 0;
    LsMatrixRow(2, 3, length, w.cp, w.row);
    const Cd wd = UnitDischarge(p, kZ1, kZ2) * dir;
    EXPECT_NEAR(w.row.rowCoef(1), type == 3 ? wd.imag() : wd.real(), 1e-6) << type;
    EXPECT_EQ(w.row.rowCoef(2), 0.0) << type;
  }
}

TEST(LinesinkRows, GivenLinesinksAddNoPointBlockOrColumn) {
  using namespace testing_solver;
  SetLayer(1, 10.0, 20.0, 0.0, Cd(0.0, 0.0), 30.0);
  const float v[1] = {1.0f};
  LsAppend(1, kLsGiven, Cf(0.0f, 0.0f), Cf(1.0f, 0.0f), v, Text<16>());
  SolverWork w = FirstBlockWork();
  std::int32_t count = 0, top = 1;
  LsSetupEquations(1, 1, count, w.cp, top);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(LsNumEquations(), 0);
  Lf converged = kFalse;
  testing::internal::CaptureStdout();
  LsCheckAccuracy(converged, 0.05);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(IsTrue(converged));
}

// [SECTION] Accuracy check

// A resistance line sink with strength 0 and no known leakage has a mean |sigma/w + N| of 0; the
// error is then taken unscaled, (h - h*)/c, instead of 0/0 that would pass any accuracy.
TEST(LinesinkCheck, ZeroMeanGivesTheUnscaledErrorAndFails) {
  using namespace testing_solver;
  SetLayer(1, 10.0, 20.0, 0.0, Cd(0.0, 0.0), 30.0);
  const float v[3] = {1.0f, 5.0f, 4.0f};  // c, h*, w
  LsAppend(1, kLsResistance, Cf(-10.0f, 100.0f), Cf(10.0f, 100.0f), v, Text<16>());
  ConsoleOn();
  Lf converged = kTrue;
  testing::internal::CaptureStdout();
  LsCheckAccuracy(converged, 0.05);
  const std::string out = testing::internal::GetCapturedStdout();
  // No solution yet: potential 0, head at the base 0; error |0 - 5| / 1.
  EXPECT_NE(out.find(kCheckPrefix + "  5.00000E-02  5.00000E+00"), std::string::npos) << out;
  EXPECT_FALSE(IsTrue(converged));
  EXPECT_TRUE(IsTrue(LinesinkArrays.lsComputedHeadMode));
}

}  // namespace linesinkequations_test
}  // namespace engine
