// Field terms of the wells against closed forms: the steady well, the Theis well (against the
// exponential integral computed independently), the transient storage rate, the box branch, the
// layout records and the resets.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/modelstate.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace wellfield_test {

using Cf = std::complex<float>;
using Cd = std::complex<double>;
using testing_support::ReadFile;
using testing_support::SetLayer;

constexpr double kPi = std::numbers::pi;
constexpr double kEuler = 0.57721566490153286;

// E1(u): power series below 2, continued fraction (modified Lentz) above.
double E1(double u) {
  if (u < 2.0) {
    double sum = 0.0, term = 1.0;
    for (int k = 1; k < 200; ++k) {
      term *= -u / k;
      sum -= term / k;
    }
    return -kEuler - std::log(u) + sum;
  }
  double b = u + 1.0, c = 1e300, d = 1.0 / b, h = d;
  for (int i = 1; i < 300; ++i) {
    const double an = -static_cast<double>(i) * i;
    b += 2.0;
    d = 1.0 / (an * d + b);
    c = b + an / c;
    const double del = c * d;
    h *= del;
    if (std::abs(del - 1.0) < 1e-16) break;
  }
  return h * std::exp(-u);
}

const std::int32_t kNoLabel[kWlLabelCodes] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                              ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Confined layer 1: k = 10, H = 20, base 0, so T = 200.
constexpr double kK = 10.0, kH = 20.0, kT = kK * kH;
void ConfinedLayer() { SetLayer(1, kK, kH, 0.0, testing_support::LayerMark::kValuesOnly); }

// [SECTION] Well function

struct WCase {
  double u;
  // Tolerances of the approximations: 2e-7 absolute below 1, 5e-5 relative above (with a margin
  // for the eight-digit coefficients).
  double absTol;
  double relTol;
};
class WellFunctionTest : public testing::TestWithParam<WCase> {};

TEST_P(WellFunctionTest, MatchesTheExponentialIntegral) {
  const WCase c = GetParam();
  const double expected = E1(c.u);
  EXPECT_NEAR(WlWellFunction(c.u), expected, c.absTol + c.relTol * expected) << "u = " << c.u;
}

INSTANTIATE_TEST_SUITE_P(Cases, WellFunctionTest,
                         testing::Values(WCase{1e-6, 3e-7, 0}, WCase{1e-3, 3e-7, 0}, WCase{0.1, 3e-7, 0},
                                         WCase{0.5, 3e-7, 0}, WCase{1.0, 3e-7, 0}, WCase{1.5, 0, 6e-5},
                                         WCase{3.0, 0, 6e-5}, WCase{10.0, 0, 6e-5}, WCase{30.0, 0, 6e-5},
                                         WCase{50.0, 0, 6e-5}));

TEST(WellFunction, ZeroAndBeyondTheCutOff) {
  EXPECT_NEAR(WlWellFunction(0.0), -0.57721566 + 50.0 * std::log(10.0), 1e-9);
  EXPECT_EQ(WlWellFunction(50.0001), 0.0);
  EXPECT_EQ(WlWellFunction(1e3), 0.0);
}

// [SECTION] Steady well

struct PointCase {
  const char* name;
  Cf z;
};
class SteadyWellTest : public testing::TestWithParam<PointCase> {};

// A given well Q at zw: Omega = Q/(2 pi) log((z - zw)/rw), W = -Q/(2 pi (z - zw)); a head well
// with the same discharge gives the same terms in the solved group.
TEST_P(SteadyWellTest, PotentialAndDischargeOfTheLogarithm) {
  const Cf zw(100.0f, -50.0f);
  const float rw = 0.25f;
  const double q = 300.0;
  WlAdd(2, 1, kWlGiven, zw.real(), zw.imag(), rw, q, kNoLabel);
  WlAdd(3, 1, kWlHead, zw.real(), zw.imag(), rw, 12.0, kNoLabel);
  WellArrays.wlDischarge(2) = static_cast<float>(q);
  const Cf z = GetParam().z;
  const Cd d = Cd(z.real(), z.imag()) - Cd(zw.real(), zw.imag());
  const Cd omega = q / (2.0 * kPi) * std::log(d / static_cast<double>(rw));
  const Cd w = -q / (2.0 * kPi) / d;
  Cf given, solved, wGiven, wSolved, other;
  WlPotentialGiven(given, 2, z);
  WlPotential(solved, 3, z);
  WlDischargeGiven(wGiven, 2, z);
  WlDischarge(wSolved, 3, z);
  for (const Cf& v : {given, solved}) {
    EXPECT_NEAR(v.real(), omega.real(), 2e-6 * std::abs(omega) + 1e-5);
    EXPECT_NEAR(v.imag(), omega.imag(), 2e-6 * std::abs(omega) + 1e-5);
  }
  for (const Cf& v : {wGiven, wSolved}) EXPECT_LT(std::abs(Cd(v.real(), v.imag()) - w), 2e-6 * std::abs(w));
  // Other layers and the other group see nothing.
  WlPotentialGiven(other, 3, z);
  EXPECT_EQ(other, Cf(0.0f, 0.0f));
  WlPotential(other, 2, z);
  EXPECT_EQ(other, Cf(0.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Points, SteadyWellTest,
                         testing::Values(PointCase{"near", {100.6f, -50.0f}}, PointCase{"diagonal", {90.0f, -40.0f}},
                                         PointCase{"far_left", {-900.0f, -50.0f}},
                                         PointCase{"below", {100.0f, -1050.0f}}),
                         [](const auto& info) { return info.param.name; });

TEST(SteadyWell, OnAndInsideTheScreen) {
  WlAdd(1, 1, kWlGiven, 0.0, 0.0, 0.5, 10.0, kNoLabel);
  Cf omega, w;
  // On the circle: potential 0, discharge computed.
  WlPotentialGiven(omega, 1, Cf(0.5f, 0.0f));
  WlDischargeGiven(w, 1, Cf(0.5f, 0.0f));
  EXPECT_EQ(omega, Cf(0.0f, 0.0f));
  EXPECT_NEAR(w.real(), -10.0 / (2.0 * kPi * 0.5), 1e-5);
  EXPECT_NEAR(w.imag(), 0.0, 1e-7);
  // Inside: nothing.
  WlPotentialGiven(omega, 1, Cf(0.1f, 0.2f));
  WlDischargeGiven(w, 1, Cf(0.1f, 0.2f));
  EXPECT_EQ(omega, Cf(0.0f, 0.0f));
  EXPECT_EQ(w, Cf(0.0f, 0.0f));
}

// [SECTION] Transient well

struct TheisCase {
  double r;
  double t;
};
class TheisWellTest : public testing::TestWithParam<TheisCase> {
 protected:
  static constexpr double kQ = 100.0, kS = 0.2, kT0 = 1.0;
  void SetUp() override {
    ConfinedLayer();
    WlAddTransient(1, 10.0, 20.0, 0.2, kQ, kT0, kS, kNoLabel);
  }
  static Cf Point(double r) { return Cf(static_cast<float>(10.0 + r * 0.6), static_cast<float>(20.0 + r * 0.8)); }
};

// Drawdown Q W(u) / (4 pi T), u = r^2 S / (4 T (t - t0)); the stream function is untouched.
TEST_P(TheisWellTest, DrawdownOfTheTheisSolution) {
  const TheisCase c = GetParam();
  SetCurrentTime(kT0 + c.t);
  Cf omega;
  WlPotentialGiven(omega, 1, Point(c.r));
  const double u = c.r * c.r * kS / (4.0 * kT * c.t);
  const double drawdown = kQ * E1(u) / (4.0 * kPi * kT);
  EXPECT_NEAR(-omega.real() / kT, drawdown, 1e-4 * drawdown + 1e-8) << "u = " << u;
  EXPECT_EQ(omega.imag(), 0.0f);
}

// The discharge is minus the gradient of the potential, the storage rate S times its rate of change.
TEST_P(TheisWellTest, DischargeAndStorageRateAreDerivativesOfThePotential) {
  const TheisCase c = GetParam();
  const double t = kT0 + c.t;
  const Cf z = Point(c.r);
  auto phi = [&](Cf p, double time) {
    SetCurrentTime(time);
    Cf omega;
    WlPotentialGiven(omega, 1, p);
    return static_cast<double>(omega.real());
  };
  const float h = 0.05f;
  const double qx = -(phi(z + Cf(h, 0.0f), t) - phi(z - Cf(h, 0.0f), t)) / (2.0 * h);
  const double qy = -(phi(z + Cf(0.0f, h), t) - phi(z - Cf(0.0f, h), t)) / (2.0 * h);
  const double dt = 1e-3 * c.t;
  const double dphidt = (phi(z, t + dt) - phi(z, t - dt)) / (2.0 * dt);
  SetCurrentTime(t);
  Cf w;
  WlDischargeGiven(w, 1, z);
  const double scale = std::hypot(qx, qy);
  EXPECT_NEAR(w.real(), qx, 2e-3 * scale);
  EXPECT_NEAR(-w.imag(), qy, 2e-3 * scale);
  const double rate = WlTransientRate(1, Cd(z.real(), z.imag()), t);
  EXPECT_NEAR(rate, kS * dphidt, 2e-3 * std::abs(kS * dphidt));
}

INSTANTIATE_TEST_SUITE_P(Cases, TheisWellTest,
                         testing::Values(TheisCase{10.0, 1.0}, TheisCase{50.0, 2.0}, TheisCase{100.0, 0.5},
                                         TheisCase{300.0, 20.0}));

TEST(TheisWell, NothingBeforeTheStartOrBeyondTheCutOff) {
  ConfinedLayer();
  WlAddTransient(1, 0.0, 0.0, 0.3, 100.0, 5.0, 0.2, kNoLabel);
  const Cf z(40.0f, 0.0f);
  Cf omega, w;
  for (double t : {4.0, 5.0}) {
    SetCurrentTime(t);
    WlPotentialGiven(omega, 1, z);
    WlDischargeGiven(w, 1, z);
    EXPECT_EQ(omega, Cf(0.0f, 0.0f)) << t;
    EXPECT_EQ(w, Cf(0.0f, 0.0f)) << t;
  }
  // u = 1600 x 0.2 / (800 dt) = 50 at dt = 0.008: just beyond it nothing.
  SetCurrentTime(5.0 + 0.4 / 50.0 * 0.999);
  WlPotentialGiven(omega, 1, z);
  WlDischargeGiven(w, 1, z);
  EXPECT_EQ(omega, Cf(0.0f, 0.0f));
  EXPECT_EQ(w, Cf(0.0f, 0.0f));
  EXPECT_EQ(WlTransientRate(1, Cd(40.0, 0.0), 5.0 + 0.4 / 50.0 * 0.999), 0.0);
}

// Inside the screen the distance is the radius: the discharge is not 0.
TEST(TheisWell, InsideTheScreenTheRadiusCounts) {
  ConfinedLayer();
  const double q = 100.0, s = 0.2, rw = 0.5, t = 2.0;
  WlAddTransient(1, 0.0, 0.0, rw, q, 0.0, s, kNoLabel);
  SetCurrentTime(t);
  const double u = rw * rw * s / (4.0 * kT * t);
  Cf omega, w;
  WlPotentialGiven(omega, 1, Cf(0.1f, 0.0f));
  WlDischargeGiven(w, 1, Cf(0.1f, 0.0f));
  EXPECT_NEAR(omega.real(), -q * E1(u) / (4.0 * kPi), 1e-5);
  EXPECT_NEAR(w.real(), -q * std::exp(-u) * 0.1 / (2.0 * kPi * rw * rw), 1e-4);
}

// [SECTION] Box branch

// Without boxes every well is near the outer region; its list holds each layer's wells, a
// transient well acting as a steady one with its full discharge.
TEST(WellBoxes, OuterListSumsTheLayersWellsAsSteadyWells) {
  ConfinedLayer();
  WlAdd(1, 1, kWlGiven, 0.0, 0.0, 0.3, 50.0, kNoLabel);
  WlAdd(2, 1, kWlGiven, 5.0, 0.0, 0.3, 70.0, kNoLabel);
  WlAddTransient(1, 10.0, 0.0, 0.3, 20.0, 0.0, 0.1, kNoLabel);
  WlAdd(1, 2, kWlMulti, -10.0, 0.0, 0.3, 90.0, kNoLabel);
  WellArrays.wlDischarge(4) = 30.0f;  // solved shares of the multi-aquifer well
  WellArrays.wlDischarge(5) = 60.0f;
  Lf failed = kFalse;
  Cd work[20], series[20];
  for (std::int32_t layer = 1; layer <= 2; ++layer) WlBoxes(layer, 1, Cf(0.0f, 0.0f), 100.0f, 100.0f, 20, work, series, failed);
  EXPECT_FALSE(IsTrue(failed));
  const Cf z(3.0f, 4.0f);
  auto steady = [&](double q, Cf zw) {
    const Cd d = Cd(z.real(), z.imag()) - Cd(zw.real(), zw.imag());
    return q / (2.0 * kPi) * std::log(std::abs(d) / 0.3);
  };
  Cf omega;
  WlPotentialBox(omega, 1, 1, z);
  EXPECT_NEAR(omega.real(), steady(50.0, {0.0f, 0.0f}) + steady(20.0, {10.0f, 0.0f}) + steady(30.0, {-10.0f, 0.0f}),
              1e-4);
  WlPotentialBox(omega, 1, 2, z);
  EXPECT_NEAR(omega.real(), steady(70.0, {5.0f, 0.0f}) + steady(60.0, {-10.0f, 0.0f}), 1e-4);
  Cf w;
  WlDischargeBox(w, 1, 2, z);
  const Cd expected = -70.0 / (2.0 * kPi) / (Cd(3.0, 4.0) - Cd(5.0, 0.0)) - 60.0 / (2.0 * kPi) / (Cd(3.0, 4.0) - Cd(-10.0, 0.0));
  EXPECT_LT(std::abs(Cd(w.real(), w.imag()) - expected), 1e-5);
}

// [SECTION] Layout records and drawing switch

TEST(WellLayout, RecordsOfEachKindAndTheDrawSwitch) {
  ConfinedLayer();
  WlAdd(1, 1, kWlGiven, 1.5, -2.0, 0.3, 10.0, kNoLabel);
  WlAdd(1, 1, kWlHead, 100.0, 2e5, 0.3, 10.0, kNoLabel);
  WlAdd(1, 2, kWlMulti, -3.0, 4.0, 0.3, 10.0, kNoLabel);
  WlAddTransient(1, 0.0, 0.001, 0.3, 10.0, 0.0, 0.1, kNoLabel);
  ASSERT_EQ(OpenUnit(30, "layout.txt", FileStatus::kUnknown), 0);
  WriteWellLayout(1, 30);
  WriteWellLayout(2, 30);
  WellArrays.wlDraw = kFalse;
  WriteWellLayout(1, 30);
  CloseUnit(30);
  EXPECT_EQ(ReadFile("layout.txt"),
            "\"disch.spec.well\" \"\" 1\n"
            "  1.50000E+00 -2.00000E+00\n"
            "\"head  spec.well\" \"\" 1\n"
            "  1.00000E+02  2.00000E+05\n"
            "\"multi-aquifer well\" \"\" 1\n"
            " -3.00000E+00  4.00000E+00\n"
            "\"transient well\" \"\" 1\n"
            "  0.00000E+00  1.00000E-03\n"
            "\"multi-aquifer well\" \"\" 1\n"
            " -3.00000E+00  4.00000E+00\n");
}

// [SECTION] Resets

TEST(WellResets, ResetAndClearKeepWhatTheyShould) {
  WellArraysData& a = WellArrays;
  // The settings that both keep go back as they were at the end.
  const float radius = a.wlDefaultRadius;
  const double yield = a.wlDefaultSpecificYield;
  const Lf draw = a.wlDraw;
  WlAdd(1, 2, kWlMulti, 0.0, 0.0, 0.3, 10.0, kNoLabel);
  a.wlFactor = 3.0f;
  a.wlBoxFactor = 50.0f;
  a.wlDefaultRadius = 0.7f;
  a.wlDefaultSpecificYield = 0.25;
  a.wlDraw = kFalse;
  a.wlHeadsComputed = kTrue;
  a.wlChanged = kFalse;
  WlClear();
  EXPECT_EQ(a.wlCount, 0);
  EXPECT_EQ(a.wlMultiEntryTotal, 0);
  EXPECT_EQ(a.wlMultiEntryCount(2), 0);
  EXPECT_EQ(a.wlLayer(2), 1);
  EXPECT_EQ(a.wlFactor, 3.0f);
  EXPECT_EQ(a.wlBoxFactor, 50.0f);
  EXPECT_TRUE(IsTrue(a.wlHeadsComputed));
  EXPECT_FALSE(IsTrue(a.wlChanged));
  WlReset();
  EXPECT_EQ(a.wlFactor, 1.0f);
  EXPECT_EQ(a.wlBoxFactor, 400.0f);
  EXPECT_EQ(a.wlBoxFactorBase, 400.0f);
  EXPECT_FALSE(IsTrue(a.wlHeadsComputed));
  EXPECT_TRUE(IsTrue(a.wlChanged));
  EXPECT_EQ(a.wlDefaultRadius, 0.7f);
  EXPECT_EQ(a.wlDefaultSpecificYield, 0.25);
  EXPECT_FALSE(IsTrue(a.wlDraw));
  EXPECT_EQ(WlMaxWells(), 1500);
  a.wlDefaultRadius = radius;
  a.wlDefaultSpecificYield = yield;
  a.wlDraw = draw;
}

}  // namespace wellfield_test
}  // namespace engine
