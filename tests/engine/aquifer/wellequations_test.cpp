// Well equations in one assembly pass against closed forms in confined (T = k H) and unconfined
// layers: a discharge well beside a reference point, a head-specified well's discharge, a
// multi-aquifer well sharing its discharge; the control points and the accuracy check.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/field/headleak.hpp"
#include "host/host.hpp"
#include "tests/engine/solver/support.hpp"

namespace engine {
namespace wellequations_test {

using Cd = std::complex<double>;
using testing_solver::EngineWork;
using testing_solver::FirstBlockWork;
using testing_solver::SetLayer;

constexpr double kPi = std::numbers::pi;
const std::int32_t kNoLabel[kWlLabelCodes] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                              ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// One pass; the solution must be accepted.
void Solve() {
  SolverWork w = EngineWork();
  Lf failed = kFalse;
  SolveSystem(w, failed);
  ASSERT_FALSE(IsTrue(failed));
  ASSERT_FALSE(IsTrue(SolverState.passAborted));
}

constexpr double kL = 1000.0;  // distance of the reference point from the well
constexpr double kH0 = 50.0;   // head at the reference point

// h(r) = h0 - Q/(2 pi T) ln(L/r) in a confined layer; k h^2/2 = k h0^2/2 - Q/(2 pi) ln(L/r) in an
// unconfined one (base 0).
struct DischargeCase {
  const char* name;
  double k, H, h0, q;
  bool confined;
};
class DischargeWellTest : public testing::TestWithParam<DischargeCase> {};

TEST_P(DischargeWellTest, HeadAroundTheWell) {
  const DischargeCase c = GetParam();
  SetLayer(1, c.k, c.H, 0.0, Cd(kL, 0.0), c.h0);
  WlAdd(1, 1, kWlGiven, 0.0, 0.0, 0.3, c.q, kNoLabel);
  Solve();
  for (double r : {1.0, 10.0, 100.0, 700.0}) {
    const Cd z = r * Cd(0.6, -0.8);
    double expected;
    if (c.confined) {
      expected = c.h0 - c.q / (2.0 * kPi * c.k * c.H) * std::log(kL / r);
    } else {
      expected = std::sqrt(c.h0 * c.h0 - c.q / (kPi * c.k) * std::log(kL / r));
    }
    EXPECT_NEAR(HeadAtD(1, z), expected, 2e-5 * c.h0) << "r = " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DischargeWellTest,
                         testing::Values(DischargeCase{"confined", 10.0, 20.0, kH0, 100.0, true},
                                         DischargeCase{"confined_injection", 2.0, 15.0, kH0, -40.0, true},
                                         DischargeCase{"unconfined", 10.0, 100.0, 20.0, 100.0, false}),
                         [](const auto& info) { return info.param.name; });

// Q = 2 pi T (h0 - hw) / ln(L / rw).
TEST(HeadWell, SolvedDischarge) {
  const double k = 10.0, H = 20.0, hw = 45.0, rw = 0.3;
  SetLayer(1, k, H, 0.0, Cd(0.0, kL), kH0);
  WlAdd(1, 1, kWlHead, 0.0, 0.0, rw, hw, kNoLabel);
  Solve();
  const double expected = 2.0 * kPi * k * H * (kH0 - hw) / std::log(kL / rw);
  EXPECT_NEAR(WellArrays.wlDischarge(1), expected, 1e-5 * expected);
  EXPECT_NEAR(HeadAtD(1, Cd(rw, 0.0)), hw, 1e-4);
}

// Two confined layers, T1 = 100 and T2 = 200, one reference head: the well's discharge splits
// as the transmissivities, with one head hw = h0 - Q/(2 pi (T1 + T2)) ln(L/rw) in both layers.
TEST(MultiAquiferWell, SharesItsDischargeByTransmissivity) {
  const double q = 300.0, rw = 0.3;
  SetLayer(1, 10.0, 10.0, 10.0, Cd(kL, 0.0), kH0);
  SetLayer(2, 20.0, 10.0, 0.0, Cd(kL, 0.0), kH0);
  WlAdd(1, 2, kWlMulti, 0.0, 0.0, rw, q, kNoLabel);
  EXPECT_EQ(WlNumEquations(), 2);
  Solve();
  EXPECT_NEAR(WellArrays.wlDischarge(1), 100.0, 1e-3);
  EXPECT_NEAR(WellArrays.wlDischarge(2), 200.0, 1e-3);
  const double hw = kH0 - q / (2.0 * kPi * 300.0) * std::log(kL / rw);
  const Cd screen(rw, 0.0);
  EXPECT_NEAR(HeadAtD(1, screen), hw, 1e-4);
  EXPECT_NEAR(HeadAtD(2, screen), hw, 1e-4);

  host::Host().console.clear();
  Lf converged = kFalse;
  WlCheckAccuracy(converged, 0.01);
  EXPECT_TRUE(IsTrue(converged));
  ASSERT_GE(host::Host().console.size(), 2u);
  const auto& lines = host::Host().console;
  EXPECT_EQ(lines[lines.size() - 2].text, "     1 MAQ-WELLS:");
  EXPECT_EQ(lines.back().text.substr(0, 39), "MAX ERR, RQRD ACC, AV ERR   0.00000E+00");
}

// Three screened layers: two ties to the bottom layer, then the discharge row; one exact block.
TEST(WellEquations, ControlPointsOfAMultiAquiferWell) {
  for (std::int32_t l = 1; l <= 3; ++l) SetLayer(l, 1.0 * l, 10.0, 30.0 - 10.0 * l, Cd(kL, 0.0), kH0);
  WlAdd(1, 1, kWlHead, 50.0, 0.0, 0.5, 40.0, kNoLabel);
  WlAdd(1, 3, kWlMulti, 5.0, 6.0, 0.5, 90.0, kNoLabel);
  EXPECT_EQ(WlNumEquations(), 4);
  SolverWork w = FirstBlockWork();
  ControlPointArrays& cp = w.cp;
  std::int32_t count = 0, top = 1;
  WlSetupEquations(1, 3, count, cp, top);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(top, 2);
  EXPECT_EQ(cp.blockFirstCp(2), 5);
  EXPECT_EQ(cp.blockFirstEq(2), 5);
  const std::int32_t types[] = {1, -1, -1, 5};
  const std::int32_t layers[] = {1, 1, 2, 1};
  const Cd points[] = {{50.5, 0.0}, {5.5, 6.0}, {5.5, 6.0}, {5.0, 6.0}};
  for (std::int32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(cp.cpType(i), types[i - 1]) << i;
    EXPECT_EQ(cp.cpLayer(i), layers[i - 1]) << i;
    EXPECT_EQ(cp.cpPosition(i), points[i - 1]) << i;
  }
  // Ties: T of the bottom entry (k = 3) times that of the own entry; heads above every top.
  EXPECT_DOUBLE_EQ(cp.cpFactor(2), 30.0);
  EXPECT_DOUBLE_EQ(cp.cpSecondFactor(2), 10.0);
  EXPECT_DOUBLE_EQ(cp.cpSecondFactor(3), 20.0);
  EXPECT_EQ(cp.cpSecondLayer(2), 3);
  EXPECT_EQ(cp.cpSecondLayer(4), 0);
  EXPECT_FLOAT_EQ(WellArrays.wlWellHead(3), static_cast<float>(kH0));

  // The discharge row sums the well's own three entries, nothing else.
  std::int32_t length = 0;
  for (std::int32_t c = 1; c <= 4; ++c) w.row.rowCoef(c) = -9.0;
  WlMatrixRow(3, 4, length, cp, w.row);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(w.row.rowCoef(1), 0.0);
  for (std::int32_t c = 2; c <= 4; ++c) EXPECT_EQ(w.row.rowCoef(c), 1.0) << c;
}

// A discharge row of another family: cpType 3 takes the discharge across the direction d held in
// cpSecondPoint, Im(W d), and 4 the discharge along it, Re(W d), with W = -(1/2 pi)/(z - zw) the
// unit well's Qx - iQy; as the other families read these rows.
TEST(WellEquations, DischargeRowsAcrossAndAlongTheDirection) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(kL, 0.0), kH0);
  WlAdd(1, 1, kWlHead, 2.0, -3.0, 0.5, 40.0, kNoLabel);
  SolverWork w = EngineWork();
  ControlPointArrays& cp = w.cp;
  const Cd p(12.0, 4.0), dir = std::polar(1.0, 0.6);
  const Cd wd = -1.0 / (2.0 * kPi * (p - Cd(2.0, -3.0))) * dir;
  for (const int type : {3, 4}) {
    cp.cpPosition(1) = p;
    cp.cpLayer(1) = 1;
    cp.cpSecondPoint(1) = dir;
    cp.cpSecondLayer(1) = 1;
    cp.cpType(1) = type;
    std::int32_t length = 0;
    WlMatrixRow(1, 1, length, cp, w.row);
    ASSERT_EQ(length, 1);
    EXPECT_NEAR(w.row.rowCoef(1), type == 3 ? wd.imag() : wd.real(), 1e-7) << type;
    cp.cpLayer(1) = 2;  // another layer: no coefficient
    length = 0;
    WlMatrixRow(1, 1, length, cp, w.row);
    EXPECT_EQ(w.row.rowCoef(1), 0.0) << type;
  }
}

TEST(WellEquations, GivenAndTransientWellsHaveNoEquations) {
  SetLayer(1, 1.0, 10.0, 0.0, Cd(kL, 0.0), kH0);
  WlAdd(1, 1, kWlGiven, 0.0, 0.0, 0.3, 10.0, kNoLabel);
  WlAddTransient(1, 5.0, 0.0, 0.3, 10.0, 0.0, 0.1, kNoLabel);
  EXPECT_EQ(WlNumEquations(), 0);
  SolverWork w = EngineWork();
  std::int32_t count = 0, top = 1;
  WlSetupEquations(1, 1, count, w.cp, top);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(top, 1);
  host::Host().console.clear();
  Lf converged = kFalse;
  WlCheckAccuracy(converged, 0.05);
  EXPECT_TRUE(IsTrue(converged));
  EXPECT_TRUE(host::Host().console.empty());
}

}  // namespace wellequations_test
}  // namespace engine
