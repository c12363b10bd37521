#include "engine/field/superposition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/numerics/precision.hpp"

namespace engine {
namespace superposition_test {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

constexpr double kPi = std::numbers::pi;


// Uniform line sink of strength sigma (extraction per unit length) from z1 to z2:
// Omega = sigma L/(4 pi) [(Z+1) log(Z+1) - (Z-1) log(Z-1) + 2 log(d/2) - 2], Z = (2z - z1 - z2)/d,
// W = -dOmega/dz = -sigma L/(2 pi d) [log(Z+1) - log(Z-1)]. The stream function agrees with the
// line-sink module's branch in the upper half plane of Z.
Cd LineSinkOmega(Cd z, Cd z1, Cd z2, double sigma) {
  const Cd d = z2 - z1;
  const Cd Z = (2.0 * z - z1 - z2) / d;
  return sigma * std::abs(d) / (4.0 * kPi) *
         ((Z + 1.0) * std::log(Z + 1.0) - (Z - 1.0) * std::log(Z - 1.0) + 2.0 * std::log(d / 2.0) - 2.0);
}

Cd LineSinkW(Cd z, Cd z1, Cd z2, double sigma) {
  const Cd d = z2 - z1;
  const Cd Z = (2.0 * z - z1 - z2) / d;
  return -sigma * std::abs(d) / (2.0 * kPi * d) * (std::log(Z + 1.0) - std::log(Z - 1.0));
}

// Well of discharge Q (extraction) and radius rw at zw: Omega = Q/(2 pi) log((z - zw)/rw),
// W = -Q/(2 pi (z - zw)); its stream-function cut runs left of zw.
Cd WellOmega(Cd z, Cd zw, double rw, double q) { return q / (2.0 * kPi) * std::log((z - zw) / rw); }
Cd WellW(Cd z, Cd zw, double q) { return -q / (2.0 * kPi * (z - zw)); }

// Uniform flow Q0 at angle theta: Omega = -Q0 z e^(-i theta), W = Q0 e^(-i theta).
constexpr double kQ0 = 0.5, kTheta = kPi / 6.0;
const Cd kUniformDirection = std::polar(1.0, -kTheta);

struct Sink {
  Cf z1, z2;
  float sigma;
  std::int32_t kind;
  std::int32_t layer;
};

struct Well {
  Cf zw;
  float rw, q;
  std::int32_t kind;
  std::int32_t layer;
};

// Two given line sinks and one head line sink (solved strength) in layer 1, pointing in +x at y <= 0,
// and a given line sink in layer 2 that layer 1 must not see.
const std::vector<Sink>& Sinks() {
  static const std::vector<Sink> sinks = {
      {Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 2.0f, kLsGiven, 1},
      {Cf(3.0f, -2.0f), Cf(6.0f, -2.0f), -0.75f, kLsGiven, 1},
      {Cf(-5.0f, -1.0f), Cf(-2.5f, -1.0f), 1.25f, kLsHead, 1},
      {Cf(0.0f, 2.0f), Cf(2.0f, 3.0f), 9.0f, kLsGiven, 2},
  };
  return sinks;
}

// Two given wells and one head well (solved discharge) in layer 1 at y <= -3, one given well in layer 2.
const std::vector<Well>& Wells() {
  static const std::vector<Well> wells = {
      {Cf(2.0f, -3.0f), 0.3f, 15.0f, kWlGiven, 1},
      {Cf(-7.0f, -4.0f), 0.2f, -4.0f, kWlGiven, 1},
      {Cf(9.0f, -3.5f), 0.25f, 6.5f, kWlHead, 1},
      {Cf(1.0f, 1.0f), 0.3f, 100.0f, kWlGiven, 2},
  };
  return wells;
}

void BuildModel() {
  GivenData.gvUniformQ0(1) = static_cast<float>(kQ0);
  GivenData.gvUniformDirection(1) = Narrow(kUniformDirection);
  for (const Sink& s : Sinks()) {
    const float values[5] = {s.sigma, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::int32_t i = LsAppend(s.layer, s.kind, s.z1, s.z2, values, Text<16>());
    ASSERT_GT(i, 0);
    LinesinkArrays.lsStrength(i) = s.sigma;  // head line sinks: the solved strength
  }
  std::int32_t label[kWlLabelCodes];
  for (std::int32_t& c : label) c = ' ';
  for (const Well& w : Wells()) {
    WlAdd(w.layer, 1, w.kind, w.zw.real(), w.zw.imag(), w.rw, w.q, label);
    ASSERT_GT(WellArrays.wlCount, 0);
    WellArrays.wlDischarge(WellArrays.wlCount) = w.q;  // head wells: the solved discharge
  }
}

Cd ExactOmega(Cd z) {
  Cd sum = -kQ0 * z * Widen(Narrow(kUniformDirection));
  for (const Sink& s : Sinks())
    if (s.layer == 1) sum += LineSinkOmega(z, Widen(s.z1), Widen(s.z2), s.sigma);
  for (const Well& w : Wells())
    if (w.layer == 1) sum += WellOmega(z, Widen(w.zw), w.rw, w.q);
  return sum;
}

Cd ExactW(Cd z) {
  Cd sum = kQ0 * Widen(Narrow(kUniformDirection));
  for (const Sink& s : Sinks())
    if (s.layer == 1) sum += LineSinkW(z, Widen(s.z1), Widen(s.z2), s.sigma);
  for (const Well& w : Wells())
    if (w.layer == 1) sum += WellW(z, Widen(w.zw), w.q);
  return sum;
}

// [SECTION] Closed forms

class SuperpositionClosedForm : public testing::TestWithParam<Cf> {
 protected:
  void SetUp() override { BuildModel(); }
};

TEST_P(SuperpositionClosedForm, PotentialDischargeAndStreamFunction) {
  const Cf zs = GetParam();
  const Cd z = Widen(zs);
  Cd omega, w;
  PotentialAtD(omega, 1, z);
  DischargeAtD(w, 1, z);
  const Cd exactOmega = ExactOmega(z), exactW = ExactW(z);
  const double tolOmega = 2e-6 * (10.0 + std::abs(exactOmega));
  EXPECT_NEAR(omega.real(), exactOmega.real(), tolOmega) << zs;
  EXPECT_NEAR(w.real(), exactW.real(), 2e-6 * (1.0 + std::abs(exactW))) << zs;
  EXPECT_NEAR(w.imag(), exactW.imag(), 2e-6 * (1.0 + std::abs(exactW))) << zs;
  if (zs.imag() > 0.0f) {  // above every element of layer 1: one branch for the stream function
    EXPECT_NEAR(omega.imag(), exactOmega.imag(), tolOmega) << zs;
    EXPECT_NEAR(StreamFunctionAt(1, zs), exactOmega.imag(), tolOmega) << zs;
  }
}

// Above, beside and below the line sinks, near an end, and far away.
INSTANTIATE_TEST_SUITE_P(Points, SuperpositionClosedForm,
                         testing::Values(Cf(0.0f, 0.5f), Cf(4.5f, 0.1f), Cf(-3.7f, 2.0f), Cf(1.02f, 0.01f),
                                         Cf(30.0f, 40.0f), Cf(0.3f, -0.4f), Cf(4.0f, -3.0f), Cf(-8.0f, -6.0f)));

// Without elements only the reference constant remains (solved group); the discharge is zero.
TEST(Superposition, EmptyModelGivesTheReferenceConstantOnly) {
  RefPoints.constant(1) = 123.5f;
  for (const Cd z : {Cd(0.0, 0.0), Cd(3.0, -4.0), Cd(1e4, 2e4)}) {
    Cd omega, w(1.0, 1.0), given(1.0, 1.0);
    PotentialAtD(omega, 1, z);
    DischargeAtD(w, 1, z);
    GivenPotentialAtD(given, 1, z);
    EXPECT_EQ(omega, Cd(123.5, 0.0));
    EXPECT_EQ(w, Cd(0.0, 0.0));
    EXPECT_EQ(given, Cd(0.0, 0.0));
    PotentialAtD(omega, 2, z);
    EXPECT_EQ(omega, Cd(0.0, 0.0));
  }
}

// [SECTION] Groups, precision and order

class SuperpositionPrecision : public testing::TestWithParam<Cf> {
 protected:
  void SetUp() override { BuildModel(); }
};

// Single-precision terms at the rounded point are widened and summed in double (the known discharge
// terms in single precision first); the point moved off a line sink's start point serves the rest.
TEST_P(SuperpositionPrecision, GroupsAreWidenedAndSummedInDouble) {
  const Cf zs = GetParam();
  const Cd z = Widen(zs);
  Cf gv, wlGiven, lsGiven, wlSolved, lsSolved;
  GvPotential(gv, 1, zs);
  WlPotentialGiven(wlGiven, 1, zs);
  LsPotentialGiven(lsGiven, 1, zs);
  WlPotential(wlSolved, 1, zs);
  LsPotential(lsSolved, 1, zs);
  const Cd known = (Widen(gv) + Widen(wlGiven)) + Widen(lsGiven);
  Cd omega, knownOmega;
  PotentialAtD(omega, 1, z);
  GivenPotentialAtD(knownOmega, 1, z);
  EXPECT_EQ(knownOmega, known);
  EXPECT_EQ(omega, (Widen(wlSolved) + Widen(lsSolved)) + known);

  // Discharge: the known single-precision terms are summed in single precision before widening.
  Cf moved = zs, wGv, wWlGiven, wLsGiven, wWlSolved, wLsSolved;
  GvDischarge(wGv, 1, moved);
  WlDischargeGiven(wWlGiven, 1, moved);
  LsDischargeGiven(wLsGiven, 1, moved);
  WlDischarge(wWlSolved, 1, moved);
  LsDischarge(wLsSolved, 1, moved);
  const Cd knownW = Widen((wGv + wWlGiven) + wLsGiven);
  Cd w, givenW;
  DischargeAtD(w, 1, z);
  GivenDischargeAtD(givenW, 1, z);
  EXPECT_EQ(givenW, knownW);
  EXPECT_EQ(w, (Widen(wWlSolved) + Widen(wLsSolved)) + knownW);
  EXPECT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag()));
}

// The single-precision twins are the double computation at the widened point, rounded.
TEST_P(SuperpositionPrecision, SingleTwinsRoundTheDoubleResult) {
  const Cf zs = GetParam();
  const Cd z = Widen(zs);
  Cd omega, w, given;
  PotentialAtD(omega, 1, z);
  DischargeAtD(w, 1, z);
  GivenPotentialAtD(given, 1, z);
  Cf omegaS, wS, givenS;
  PotentialAt(omegaS, 1, zs);
  DischargeAt(wS, 1, zs);
  GivenPotentialAt(givenS, 1, zs);
  EXPECT_EQ(omegaS, Narrow(omega));
  EXPECT_EQ(CfPotential(1, zs), Narrow(omega));
  EXPECT_EQ(CfPotentialD(1, z), omega);
  EXPECT_EQ(StreamFunctionAt(1, zs), Narrow(omega).imag());
  EXPECT_EQ(wS, Narrow(w));
  EXPECT_EQ(givenS, Narrow(given));
}

// Ordinary points, and the start points of a given and of a head line sink (moved by 1e-5 in x).
INSTANTIATE_TEST_SUITE_P(Points, SuperpositionPrecision,
                         testing::Values(Cf(0.7f, 1.3f), Cf(-4.1f, -0.2f), Cf(12.0f, -7.0f), Cf(-1.0f, 0.0f),
                                         Cf(-5.0f, -1.0f)));

// [SECTION] Evaluation counter

struct CounterCase {
  const char* name;
  std::function<void()> call;
  std::int64_t increment;
};

TEST(Superposition, CounterCountsPotentialEvaluationsOnly) {
  BuildModel();
  const Cd z(0.5, 0.5);
  const Cf zs(0.5f, 0.5f);
  Cd d;
  Cf s;
  const std::vector<CounterCase> cases = {
      {"PotentialAtD", [&] { PotentialAtD(d, 1, z); }, 1},
      {"PotentialAt", [&] { PotentialAt(s, 1, zs); }, 1},
      {"CfPotentialD", [&] { (void)CfPotentialD(1, z); }, 1},
      {"CfPotential", [&] { (void)CfPotential(1, zs); }, 1},
      {"StreamFunctionAt", [&] { (void)StreamFunctionAt(1, zs); }, 1},
      {"GivenPotentialAtD", [&] { GivenPotentialAtD(d, 1, z); }, 0},
      {"GivenPotentialAt", [&] { GivenPotentialAt(s, 1, zs); }, 0},
      {"DischargeAtD", [&] { DischargeAtD(d, 1, z); }, 0},
      {"DischargeAt", [&] { DischargeAt(s, 1, zs); }, 0},
      {"GivenDischargeAtD", [&] { GivenDischargeAtD(d, 1, z); }, 0},
  };
  for (const CounterCase& c : cases) {
    const std::int64_t before = FieldCounts.evaluations;
    c.call();
    c.call();
    EXPECT_EQ(FieldCounts.evaluations - before, 2 * c.increment) << c.name;
  }
}

}  // namespace superposition_test
}  // namespace engine
