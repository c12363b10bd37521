// Given elements: closed forms of the uniform flow, the rain and the ponds; the GIVEN menu's values
// through the accessors; a solved uniform flow against the linear head of a confined layer.
#include "engine/aquifer/given.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "engine/field/headleak.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace given_test {
using testing_support::RunScript;
using testing_support::CountLines;

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// Stores element values straight in the global GivenData, or enters them as script lines through
// RunScript, and compares the potential, discharge and leakage computed from them with formulas
// evaluated in double precision. Small helpers carry points and results between the double
// arithmetic of the tests and the single-precision field functions. GivenData is shared by the
// whole file and no test puts it back, so expectations such as zero potential without a rain rate
// hold only if the elements are empty when a test begins.
constexpr double kPi = std::numbers::pi;

// The point is rounded to single precision before evaluation and only the result is widened again,
// so comparisons need tolerances well above double rounding.
Cd Potential(std::int32_t layer, Cd z) {
  Cf omega;
  GvPotential(omega, layer, Cf(static_cast<float>(z.real()), static_cast<float>(z.imag())));
  return Cd(omega.real(), omega.imag());
}

Cd Discharge(std::int32_t layer, Cd z) {
  Cf w;
  GvDischarge(w, layer, Cf(static_cast<float>(z.real()), static_cast<float>(z.imag())));
  return Cd(w.real(), w.imag());
}

// Qx - iQy from central differences of the real potential, Q = -grad Phi.
Cd DischargeByDifferences(std::int32_t layer, Cd z, double step) {
  const double qx = -(Potential(layer, z + step).real() - Potential(layer, z - step).real()) / (2.0 * step);
  const Cd dy(0.0, step);
  const double qy = -(Potential(layer, z + dy).real() - Potential(layer, z - dy).real()) / (2.0 * step);
  // The imaginary part is minus Qy, the same convention as Discharge, so the two can be compared
  // part by part.
  return Cd(qx, -qy);
}

// Raises the count first because pond slots are numbered from 1. It bypasses the menu and checks
// no limit, so callers must stay within kGvMaxPonds.
void AddPond(Cf centre, float radius, float rate) {
  GivenDataData& g = GivenData;
  const std::int32_t p = ++g.gvPondCount;
  g.gvPondCentre(p) = centre;
  g.gvPondRadius(p) = radius;
  g.gvPondRate(p) = rate;
}

// [SECTION] Uniform flow

struct UniformCase {
  const char* name;
  float q0;
  float degrees;
};

class UniformFlow : public testing::TestWithParam<UniformCase> {};

TEST_P(UniformFlow, PotentialIsMinusQ0ZTimesTheDirection) {
  const auto [name, q0, degrees] = GetParam();
  const double theta = degrees * kPi / 180.0;
  GivenData.gvUniformQ0(2) = q0;
  GivenData.gvUniformAngle(2) = degrees;
  // The slot holds e^(-i theta), not e^(i theta): 30 degrees gives about (0.866, -0.5). It is set
  // by hand along with the angle because nothing here goes through the menu.
  GivenData.gvUniformDirection(2) = Cf(static_cast<float>(std::cos(theta)), static_cast<float>(-std::sin(theta)));
  const Cd e = std::polar(1.0, -theta);
  for (const Cd z : {Cd(0.0, 0.0), Cd(130.0, -40.0), Cd(-7.5, 22.0)}) {
    // For East, with Q0 = 1 and z = 130 - 40i, this is -130 + 40i: the real potential falls in the
    // direction of flow.
    const Cd expected = -static_cast<double>(q0) * z * e;
    EXPECT_NEAR(Potential(2, z).real(), expected.real(), 1e-5 * (1.0 + std::abs(expected)));
    EXPECT_NEAR(Potential(2, z).imag(), expected.imag(), 1e-5 * (1.0 + std::abs(expected)));
    // W = Qx - iQy = Q0 e^(-i theta): the flow runs along theta.
    EXPECT_NEAR(Discharge(2, z).real(), q0 * std::cos(theta), 1e-6);
    EXPECT_NEAR(Discharge(2, z).imag(), -q0 * std::sin(theta), 1e-6);
    // Another layer's uniform flow does not act here.
    EXPECT_EQ(Potential(1, z), Cd(0.0, 0.0));
  }
}

// SouthWest makes both the cosine and the sine negative, so a sign lost in either component shows
// up.
INSTANTIATE_TEST_SUITE_P(Angles, UniformFlow,
                         testing::Values(UniformCase{"East", 1.0f, 0.0f}, UniformCase{"Thirty", 2.5f, 30.0f},
                                         UniformCase{"SouthWest", 0.5f, -135.0f}),
                         [](const testing::TestParamInfo<UniformCase>& i) { return std::string(i.param.name); });

// A solved model: uniform flow Q0 in +x in a confined layer (k H = 200) with the reference head 30 at
// the origin; the head falls linearly along the flow, h = 30 - Q0 x / (k H), and is level across it.
TEST(UniformFlowSolved, HeadIsLinearAlongTheFlowInAConfinedLayer) {
  const auto out = RunScript({"aquifer", "perm 10", "thick 20", "base 0", "retu", "refe", "0 0 30", "retu", "given",
                              "unif 2", "retu", "solv"});
  ASSERT_EQ(GivenData.gvUniformQ0(1), 2.0f);
  for (const double x : {-400.0, -50.0, 0.0, 250.0, 600.0}) {
    for (const double y : {0.0, 300.0}) {
      // At x = 250 the head is 30 - 500/200 = 27.5. Even at x = 600 it is 24, above the layer top
      // at 20, so the confined formula holds over the whole range.
      EXPECT_NEAR(HeadAtD(1, Cd(x, y)), 30.0 - 2.0 * x / 200.0, 2e-4) << x << " " << y;
    }
  }
}

// [SECTION] Rain

TEST(Rain, CircularRainIsTheParabolaAboutItsCentre) {
  GivenDataData& g = GivenData;
  const float n = 0.002f;
  g.gvRainN = n;
  g.gvRainCentre = Cf(100.0f, -50.0f);
  // The slots take squared semi-axes. With both equal the ellipse is a circle, and the angle set
  // next must have no effect on the result.
  g.gvRainA2 = g.gvRainB2 = 250.0f * 250.0f;
  g.gvRainAngle = 0.7f;
  for (const Cd d : {Cd(0.0, 0.0), Cd(30.0, 40.0), Cd(-120.0, 5.0), Cd(10.0, -200.0)}) {
    const Cd z = Cd(100.0, -50.0) + d;
    const double r2 = std::norm(d);
    // For the offset 30 + 40i, r2 is 2500 and the potential is -0.002 * 2500 / 4 = -1.25.
    EXPECT_NEAR(Potential(1, z).real(), -n * r2 / 4.0, 1e-5 * (1.0 + n * r2));
    // Radial discharge N r / 2 outward.
    EXPECT_NEAR(Discharge(1, z).real(), n * d.real() / 2.0, 1e-6);
    EXPECT_NEAR(Discharge(1, z).imag(), -n * d.imag() / 2.0, 1e-6);
  }
  // The point lies far beyond the 250 radius, yet the full rate is expected: the ellipse shapes
  // the potential but does not bound the rain. Water entering through the top counts as negative
  // leakage.
  EXPECT_FLOAT_EQ(GvLeakage(1, 1, Cf(1e4f, 1e4f), 0.0f), -n);
}

TEST(Rain, RotatedEllipseDischargeIsMinusTheGradientAndTheLaplacianIsMinusN) {
  GivenDataData& g = GivenData;
  g.gvRainN = 0.01f;
  g.gvRainCentre = Cf(5.0f, 7.0f);
  g.gvRainA2 = 100.0f * 100.0f;
  g.gvRainB2 = 50.0f * 50.0f;
  // The rain angle is stored scaled by kGvDegree, unlike the uniform flow's angle, which is stored
  // in degrees.
  g.gvRainAngle = 30.0f * kGvDegree;
  for (const Cd z : {Cd(40.0, -20.0), Cd(-60.0, 35.0)}) {
    const Cd w = Discharge(1, z);
    // The step of 0.5 makes the divisor 1, so rounding in the single-precision potentials is not
    // magnified; a tiny step could push it past the tolerance.
    const Cd fd = DischargeByDifferences(1, z, 0.5);
    EXPECT_NEAR(w.real(), fd.real(), 2e-4);
    EXPECT_NEAR(w.imag(), fd.imag(), 2e-4);
    // The divergence of the discharge is the recharge: dQx/dx + dQy/dy = N.
    const double s = 1.0;
    // The second difference is subtracted because the imaginary part of the discharge is -Qy.
    const double div = (Discharge(1, z + s).real() - Discharge(1, z - s).real()) / (2 * s) -
                       (Discharge(1, z + Cd(0, s)).imag() - Discharge(1, z - Cd(0, s)).imag()) / (2 * s);
    EXPECT_NEAR(div, 0.01, 1e-5);
  }
}

TEST(Rain, NothingWithoutRateAndNothingBelowLayerOne) {
  GivenDataData& g = GivenData;
  g.gvRainCentre = Cf(1.0f, 1.0f);
  g.gvRainA2 = 4.0f;
  g.gvRainB2 = 9.0f;
  EXPECT_EQ(Potential(1, Cd(3.0, 4.0)), Cd(0.0, 0.0));
  g.gvRainN = 1.0f;
  // Rain and a pond covering the test point are now both active, so the zeros below show that
  // layer 2 ignores them.
  AddPond(Cf(0.0f, 0.0f), 10.0f, 1.0f);
  EXPECT_EQ(Potential(2, Cd(3.0, 4.0)), Cd(0.0, 0.0));
  EXPECT_EQ(Discharge(2, Cd(3.0, 4.0)), Cd(0.0, 0.0));
  EXPECT_EQ(GvLeakage(2, 2, Cf(3.0f, 4.0f), 0.0f), 0.0f);
  EXPECT_EQ(GvLeakage(2, 1, Cf(3.0f, 4.0f), 0.0f), 0.0f);
}

// [SECTION] Ponds

struct PondCase {
  const char* name;
  Cd offset;  // from the centre; radius 20
};

class Pond : public testing::TestWithParam<PondCase> {
 protected:
  static constexpr double kR = 20.0;
  static constexpr double kQ = 0.003;
  void SetUp() override { AddPond(Cf(-30.0f, 12.0f), static_cast<float>(kR), static_cast<float>(kQ)); }
};

// Inside: q r^2/4 - q R^2/4; outside: q R^2/2 log(r/R), the well of discharge q pi R^2.
TEST_P(Pond, PotentialAndDischargeInsideAndOutsideTheRadius) {
  const Cd d = GetParam().offset;
  const Cd z = Cd(-30.0, 12.0) + d;
  const double r = std::abs(d);
  // Inside, with r = 10, this gives -0.003 * (400 - 100) / 4 = -0.225; outside, with r = 50, it
  // gives 0.6 * ln(2.5), about 0.55.
  const double expected = r < kR ? -kQ * (kR * kR - r * r) / 4.0 : kQ * kR * kR / 2.0 * std::log(r / kR);
  EXPECT_NEAR(Potential(1, z).real(), expected, 1e-6);
  // A stream function exists only where no water is taken from the layer, so the imaginary part is
  // compared only from the circle outward.
  if (r >= kR) {
    EXPECT_NEAR(Potential(1, z).imag(), kQ * kR * kR / 2.0 * std::arg(d), 1e-6);
  }
  const Cd w = Discharge(1, z);
  // Flow runs toward the centre. For the offset 6 - 8i the inside form gives -0.009 - 0.012i.
  const Cd expectedW = r < kR ? kQ * Cd(-d.real() / 2.0, d.imag() / 2.0) : -kQ * kR * kR / 2.0 / d;
  EXPECT_NEAR(w.real(), expectedW.real(), 1e-7);
  EXPECT_NEAR(w.imag(), expectedW.imag(), 1e-7);
  // Only strictly inside does the pond take water through the top of layer 1.
  const float leak = GvLeakage(1, 1, Cf(static_cast<float>(z.real()), static_cast<float>(z.imag())), 0.0f);
  EXPECT_FLOAT_EQ(leak, r < kR ? static_cast<float>(kQ) : 0.0f);
}

// OnTheCircle lies at distance exactly 20, and its coordinates -18 and 28 are exact in single
// precision, so rounding cannot move it inside the strict comparison.
INSTANTIATE_TEST_SUITE_P(Points, Pond,
                         testing::Values(PondCase{"Centre", Cd(0.0, 0.0)}, PondCase{"Inside", Cd(6.0, -8.0)},
                                         PondCase{"OnTheCircle", Cd(12.0, 16.0)}, PondCase{"Outside", Cd(-30.0, 40.0)},
                                         PondCase{"FarOutside", Cd(0.0, -900.0)}),
                         [](const testing::TestParamInfo<PondCase>& i) { return std::string(i.param.name); });

TEST(PondEdge, PotentialIsContinuousAcrossTheCircle) {
  AddPond(Cf(0.0f, 0.0f), 10.0f, 1.0f);
  // Value 0 and slope q R / 2 = 5 on both sides of r = R.
  EXPECT_NEAR(Potential(1, Cd(9.9999, 0.0)).real(), -5e-4, 2e-5);
  EXPECT_NEAR(Potential(1, Cd(10.0001, 0.0)).real(), 5e-4, 2e-5);
  EXPECT_NEAR(Potential(1, Cd(0.0, 10.0)).real(), 0.0, 1e-5);
}

// [SECTION] GIVEN menu and accessors

TEST(GivenMenu, EnteredValuesComeBackThroughTheAccessors) {
  // The layer command redirects the uniform flow that follows it, and leaving out the angle gives
  // 0. The second pond has its own values, including a negative rate, to show that each line fills
  // a separate slot.
  RunScript({"given", "unif 1.5 45", "laye 2", "unif 3", "rain 0.001 10 20 100 50 30", "pond", "1 2 3 0.5",
             "-4 5 6 -0.25", "retu"});
  double q0 = 0.0, angle = 0.0;
  GvGetUniflow(1, q0, angle);
  EXPECT_DOUBLE_EQ(q0, 1.5);
  EXPECT_DOUBLE_EQ(angle, 45.0);
  GvGetUniflow(2, q0, angle);
  EXPECT_DOUBLE_EQ(q0, 3.0);
  EXPECT_DOUBLE_EQ(angle, 0.0);
  double n = 0.0, a = 0.0, b = 0.0;
  Cd centre;
  GvGetRain(n, centre, a, b, angle);
  EXPECT_FLOAT_EQ(static_cast<float>(n), 0.001f);
  EXPECT_EQ(centre, Cd(10.0, 20.0));
  // The slots hold squares while the accessor returns lengths, hence a tolerance instead of
  // equality.
  EXPECT_NEAR(a, 100.0, 1e-5);
  EXPECT_NEAR(b, 50.0, 1e-5);
  EXPECT_NEAR(angle, 30.0, 1e-5);
  ASSERT_EQ(GvPondCount(), 2);
  double radius = 0.0, rate = 0.0;
  GvGetPond(2, centre, radius, rate);
  EXPECT_EQ(centre, Cd(-4.0, 5.0));
  EXPECT_DOUBLE_EQ(radius, 6.0);
  EXPECT_DOUBLE_EQ(rate, -0.25);
}

TEST(GivenMenu, ResetEmptiesEverySlotOfTheElements) {
  RunScript({"given", "unif 1.5 45", "rain 0.001 10 20 100 50 30", "pond", "1 2 3 0.5", "rese", "y", "retu"});
  // The outputs start at values other than the expected ones, so an accessor that failed to write
  // one would be caught.
  double n = 1.0, a = 0.0, b = 0.0, angle = 1.0;
  Cd centre(1.0, 1.0);
  GvGetRain(n, centre, a, b, angle);
  EXPECT_EQ(n, 0.0);
  EXPECT_EQ(centre, Cd(0.0, 0.0));
  // Empty semi-axes are 1, not 0.
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 1.0);
  EXPECT_EQ(angle, 0.0);
  EXPECT_EQ(GvPondCount(), 0);
  // A zero count alone would hide old values, so the slot used before the reset is inspected
  // directly.
  EXPECT_EQ(GivenData.gvPondRate(1), 0.0f);
  EXPECT_EQ(GivenData.gvPondRadius(1), 0.0f);
  EXPECT_EQ(GivenData.gvPondCentre(1), Cf(0.0f, 0.0f));
  EXPECT_EQ(Potential(1, Cd(50.0, 50.0)), Cd(0.0, 0.0));
}

TEST(GivenMenu, TheTwentyFirstPondIsRefused) {
  std::vector<std::string> lines = {"given", "pond"};
  // The loop enters one pond more than fits. Each rate equals its own number, so a rate of 20 in
  // the last slot proves that pond 21 did not overwrite it.
  for (int p = 1; p <= kGvMaxPonds + 1; ++p) lines.push_back(std::to_string(10 * p) + " 0 1 " + std::to_string(p));
  lines.push_back("retu");
  const auto out = RunScript(lines);
  EXPECT_EQ(GvPondCount(), kGvMaxPonds);
  EXPECT_EQ(GivenData.gvPondRate(kGvMaxPonds), static_cast<float>(kGvMaxPonds));
  EXPECT_EQ(CountLines(out, "+++MAX. NUMBER OF PONDS,   20 EXCEEDED+++"), 1);
}

}  // namespace given_test
}  // namespace engine
