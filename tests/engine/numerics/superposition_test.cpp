#include "engine/numerics/superposition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"

namespace engine {
namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

constexpr double kPi = std::numbers::pi;

Cd Widen(Cf v) { return Cd(v.real(), v.imag()); }
Cf Round(Cd v) { return Cf(static_cast<float>(v.real()), static_cast<float>(v.imag())); }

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

struct Sink {
  Cf z1, z2;
  float sigma;
  std::int32_t kind;
  std::int32_t layer;
};

// Two given line sinks and one head line sink (solved strength) in layer 1, pointing in +x at y <= 0,
// and a given line sink in layer 2 that layer 1 must not see.
const std::vector<Sink>& Model() {
  static const std::vector<Sink> sinks = {
      {Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 2.0f, kLsGiven, 1},
      {Cf(3.0f, -2.0f), Cf(6.0f, -2.0f), -0.75f, kLsGiven, 1},
      {Cf(-5.0f, -1.0f), Cf(-2.5f, -1.0f), 1.25f, kLsHead, 1},
      {Cf(0.0f, 2.0f), Cf(2.0f, 3.0f), 9.0f, kLsGiven, 2},
  };
  return sinks;
}

void BuildModel() {
  for (const Sink& s : Model()) {
    const float values[5] = {s.sigma, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::int32_t i = LsAppend(s.layer, s.kind, s.z1, s.z2, values, Text<16>());
    ASSERT_GT(i, 0);
    LinesinkArrays.lsStrength(i) = s.sigma;  // head line sinks: the solved strength
  }
}

Cd ExactOmega(Cd z) {
  Cd sum(0.0, 0.0);
  for (const Sink& s : Model())
    if (s.layer == 1) sum += LineSinkOmega(z, Widen(s.z1), Widen(s.z2), s.sigma);
  return sum;
}

Cd ExactW(Cd z) {
  Cd sum(0.0, 0.0);
  for (const Sink& s : Model())
    if (s.layer == 1) sum += LineSinkW(z, Widen(s.z1), Widen(s.z2), s.sigma);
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
  if (zs.imag() > 0.0f) {  // above every line sink of layer 1: one branch for the stream function
    EXPECT_NEAR(omega.imag(), exactOmega.imag(), tolOmega) << zs;
    EXPECT_NEAR(StreamFunctionAt(1, zs), exactOmega.imag(), tolOmega) << zs;
  }
}

// Above, beside and below the line sinks, near an end, and far away.
INSTANTIATE_TEST_SUITE_P(Points, SuperpositionClosedForm,
                         testing::Values(Cf(0.0f, 0.5f), Cf(4.5f, 0.1f), Cf(-3.7f, 2.0f), Cf(1.02f, 0.01f),
                                         Cf(30.0f, 40.0f), Cf(0.3f, -0.4f), Cf(4.0f, -3.0f), Cf(-8.0f, -6.0f)));

TEST(Superposition, EmptyModelGivesZero) {
  for (const Cd z : {Cd(0.0, 0.0), Cd(3.0, -4.0), Cd(1e4, 2e4)}) {
    Cd omega(1.0, 1.0), w(1.0, 1.0), given(1.0, 1.0);
    PotentialAtD(omega, 1, z);
    DischargeAtD(w, 1, z);
    GivenPotentialAtD(given, 1, z);
    EXPECT_EQ(omega, Cd(0.0, 0.0));
    EXPECT_EQ(w, Cd(0.0, 0.0));
    EXPECT_EQ(given, Cd(0.0, 0.0));
  }
}

// [SECTION] Groups, precision and order

class SuperpositionPrecision : public testing::TestWithParam<Cf> {
 protected:
  void SetUp() override { BuildModel(); }
};

// Single-precision terms at the rounded point are widened one by one and summed in double, the
// solved group first; the point moved off a line sink's start point serves the rest of the sum.
TEST_P(SuperpositionPrecision, GroupsAreWidenedAndSummedInDouble) {
  const Cf zs = GetParam();
  const Cd z = Widen(zs);
  Cf given, solved;
  LsPotentialGiven(given, 1, zs);
  LsPotential(solved, 1, zs);
  Cd omega, knownOmega;
  PotentialAtD(omega, 1, z);
  GivenPotentialAtD(knownOmega, 1, z);
  EXPECT_EQ(knownOmega, Widen(given));
  EXPECT_EQ(omega, Widen(solved) + Widen(given));

  Cf moved = zs, wGiven, wSolved;
  LsDischargeGiven(wGiven, 1, moved);
  LsDischarge(wSolved, 1, moved);
  Cd w, knownW;
  DischargeAtD(w, 1, z);
  GivenDischargeAtD(knownW, 1, z);
  EXPECT_EQ(knownW, Widen(wGiven));
  EXPECT_EQ(w, Widen(wSolved) + Widen(wGiven));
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
  EXPECT_EQ(omegaS, Round(omega));
  EXPECT_EQ(CfPotential(1, zs), Round(omega));
  EXPECT_EQ(CfPotentialD(1, z), omega);
  EXPECT_EQ(StreamFunctionAt(1, zs), Round(omega).imag());
  EXPECT_EQ(wS, Round(w));
  EXPECT_EQ(givenS, Round(given));
}

// Ordinary points, and the start points of a given and of a head line sink (moved by 1e-5).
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
    const std::int64_t before = EvaluationCounter;
    c.call();
    c.call();
    EXPECT_EQ(EvaluationCounter - before, 2 * c.increment) << c.name;
  }
}

}  // namespace
}  // namespace engine
