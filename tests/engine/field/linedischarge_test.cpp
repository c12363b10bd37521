#include "engine/field/linedischarge.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/field/superposition.hpp"

namespace engine {
namespace linedischarge_test {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

constexpr double kPi = std::numbers::pi;
constexpr float kOffset = 1e-5f;

// Line sink of strength sigma from -1 to 1: its stream function in the upper half plane
// (sigma L / 4 pi) Im[(Z+1) log(Z+1) - (Z-1) log(Z-1)], L = 2.
constexpr float kSigma = 3.0f;

double ExactPsi(Cf zs) {
  const Cd Z(zs.real(), zs.imag());
  return (kSigma * 2.0 / (4.0 * kPi) * ((Z + 1.0) * std::log(Z + 1.0) - (Z - 1.0) * std::log(Z - 1.0))).imag();
}

void AddLineSink() {
  const float rate[1] = {kSigma};
  ASSERT_GT(LsAppend(1, kLsGiven, Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), rate, Text<16>()), 0);
}

// -Im(W d) at a point, W rounded to single precision.
double Integrand(Cf z, Cd d) {
  Cd w;
  DischargeAtD(w, 1, Cd(z.real(), z.imag()));
  return -(Cd(static_cast<float>(w.real()), static_cast<float>(w.imag())) * d).imag();
}

TEST(DischargeAcrossLine, EmptyModelStopsAtOnceWithZero) {
  float error = -1.0f;
  EXPECT_EQ(DischargeAcrossLine(1, Cf(0.0f, 0.0f), Cf(10.0f, 5.0f), kOffset, 0.01f, error, 40), 0.0f);
  EXPECT_EQ(error, 0.0f);
}

// Uniform flow of 2 in +x: exact on every halving, accepted after the second with error 0.
TEST(DischargeAcrossLine, UniformFlowIsExact) {
  GivenData.gvUniformQ0(1) = 2.0f;
  GivenData.gvUniformDirection(1) = Cf(1.0f, 0.0f);
  float error = -1.0f;
  // Flow to +x crosses an upward segment from its left to its right: negative.
  EXPECT_EQ(DischargeAcrossLine(1, Cf(0.0f, 0.0f), Cf(0.0f, 5.0f), kOffset, 0.01f, error, 40), -10.0f);
  EXPECT_EQ(error, 0.0f);
  EXPECT_EQ(DischargeAcrossLine(1, Cf(1.0f, 1.0f), Cf(4.0f, 5.0f), kOffset, 0.01f, error, 40), -8.0f);
  EXPECT_EQ(error, 0.0f);
}

// A well of discharge Q: the flow through a segment is Q times the angle the segment subtends,
// over 2 pi, positive when the well lies on the segment's left.
struct WellSegmentCase {
  Cf z1, z2;
};

class WellSegments : public testing::TestWithParam<WellSegmentCase> {};

TEST_P(WellSegments, FlowIsQTimesTheSubtendedAngle) {
  constexpr double kQ = 250.0;
  const Cf zw(1.0f, 2.0f);
  std::int32_t label[kWlLabelCodes];
  for (std::int32_t& c : label) c = ' ';
  WlAdd(1, 1, kWlGiven, zw.real(), zw.imag(), 0.3, kQ, label);
  const auto [z1, z2] = GetParam();
  const Cd a(z1.real() - zw.real(), z1.imag() - zw.imag()), b(z2.real() - zw.real(), z2.imag() - zw.imag());
  const double exact = kQ * std::arg(b / a) / (2.0 * kPi);
  float error = -1.0f;
  const float q = DischargeAcrossLine(1, z1, z2, kOffset, 1e-5f, error, 40);
  EXPECT_NEAR(q, exact, 1e-4 * std::abs(exact)) << z1 << z2;
  EXPECT_LT(error, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Segments, WellSegments,
                         testing::Values(WellSegmentCase{Cf(2.0f, 1.0f), Cf(2.0f, 3.0f)},      // quarter turn
                                         WellSegmentCase{Cf(2.0f, 3.0f), Cf(2.0f, 1.0f)},      // the other way
                                         WellSegmentCase{Cf(-9.0f, 2.5f), Cf(11.0f, 2.5f)},    // almost half
                                         WellSegmentCase{Cf(30.0f, -40.0f), Cf(35.0f, 50.0f)}  // far away
                                         ));

// The flow between two points above the line sink is the difference of the stream function; a
// segment pointing the other way carries the opposite flow.
struct SegmentCase {
  Cf z1, z2;
};

class LineSinkSegments : public testing::TestWithParam<SegmentCase> {
 protected:
  void SetUp() override { AddLineSink(); }
};

TEST_P(LineSinkSegments, FlowIsTheStreamFunctionDifference) {
  const auto [z1, z2] = GetParam();
  const double exact = ExactPsi(z2) - ExactPsi(z1);
  float error = -1.0f;
  const float q = DischargeAcrossLine(1, z1, z2, kOffset, 1e-5f, error, 40);
  EXPECT_GE(error, 0.0f);
  EXPECT_LT(error, 1e-5f);
  EXPECT_NEAR(q, exact, 1e-4 * (1.0 + std::abs(exact))) << z1 << z2;
  const float back = DischargeAcrossLine(1, z2, z1, kOffset, 1e-5f, error, 40);
  EXPECT_NEAR(back, -exact, 1e-4 * (1.0 + std::abs(exact)));
}

INSTANTIATE_TEST_SUITE_P(Segments, LineSinkSegments,
                         testing::Values(SegmentCase{Cf(-3.0f, 0.5f), Cf(3.0f, 0.5f)},
                                         SegmentCase{Cf(0.0f, 0.2f), Cf(0.0f, 4.0f)},
                                         SegmentCase{Cf(-10.0f, 1.0f), Cf(2.0f, 7.0f)},
                                         SegmentCase{Cf(5.0f, 0.1f), Cf(-5.0f, 0.1f)}));

// A counter-clockwise square around the line sink: everything it extracts enters through the sides.
TEST(DischargeAcrossLine, SquareAroundTheLineSinkCarriesItsExtraction) {
  AddLineSink();
  const Cf corners[5] = {Cf(-2.0f, -2.0f), Cf(2.0f, -2.0f), Cf(2.0f, 2.0f), Cf(-2.0f, 2.0f), Cf(-2.0f, -2.0f)};
  double total = 0.0;
  for (int i = 0; i < 4; ++i) {
    float error;
    total += DischargeAcrossLine(1, corners[i], corners[i + 1], kOffset, 1e-6f, error, 40);
  }
  EXPECT_NEAR(total, kSigma * 2.0, 1e-4);
}

// With a limit of one halving the result is the trapezoid rule on two intervals, whatever the error,
// and the two caps that join the shifted path to the segment's ends (a line far from the line sink's
// ends, which would cut it).
TEST(DischargeAcrossLine, OneHalvingLimitGivesTheTwoIntervalRule) {
  AddLineSink();
  const Cf z1(-3.0f, 3.0f), z2(4.0f, 5.0f);
  const Cd d = Cd(z2.real(), z2.imag()) - Cd(z1.real(), z1.imag());
  const Cd mid = Cd(z1.real(), z1.imag()) + static_cast<double>(kOffset) * Cd(0.0, 1.0) * d + 0.5 * d;
  const Cf midS(static_cast<float>(mid.real()), static_cast<float>(mid.imag()));
  // -Im(W i offset d) at z1, the opposite at z2.
  const Cd across = static_cast<double>(kOffset) * Cd(0.0, 1.0) * d;
  const double caps = Integrand(z1, across) - Integrand(z2, across);
  const double ends = (Integrand(z1, d) + Integrand(z2, d)) / 2.0;
  const double one = caps + ends;
  const double two = caps + (ends + Integrand(midS, d)) / 2.0;
  for (std::int32_t limit : {1, 0, -5}) {
    float error = -1.0f;
    const float q = DischargeAcrossLine(1, z1, z2, kOffset, 1e-12f, error, limit);
    EXPECT_EQ(q, static_cast<float>(two)) << limit;
    EXPECT_EQ(error, static_cast<float>(std::abs(two - one) / std::abs(two))) << limit;
  }
}

// A tolerance that is never met (zero) with a huge limit ends after kMaxLineHalvings halvings
// instead of running for hours, with an estimate that is as good as the samples allow.
TEST(DischargeAcrossLine, HalvingsAreBounded) {
  AddLineSink();
  const Cf z1(-3.0f, 0.5f), z2(3.0f, 0.5f);
  float error = -1.0f;
  const float q = DischargeAcrossLine(1, z1, z2, kOffset, 0.0f, error, 1000000);
  EXPECT_NEAR(q, ExactPsi(z2) - ExactPsi(z1), 1e-4);
  EXPECT_GE(error, 0.0f);
  EXPECT_LT(error, 1e-4f);
}

}  // namespace linedischarge_test
}  // namespace engine
