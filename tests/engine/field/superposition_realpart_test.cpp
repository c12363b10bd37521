// The real-part path of the potential (head, leakage) against the complex path it replaces for
// them: family by family and summed, on random points around every kind of element; the per-element
// caches after changes of the model and of the solved strengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/modelstate.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace superposition_realpart_test {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// [SECTION] Model
// Layer 1 (k 10, H 20, base 0): uniform flow, two given wells, a head well, a transient well, one
// line sink of each kind, the reference constant. Strengths of the solved kinds are set directly.
struct Element {
  Cf z1, z2;     // a well: z1 = z2 = centre
  float radius;  // wells
};

std::vector<Element> BuildModel() {
  testing_support::SetLayer(1, 10.0, 20.0, 0.0);
  GivenData.gvUniformQ0(1) = 0.5f;
  GivenData.gvUniformDirection(1) = Cf(0.8660254f, -0.5f);
  RefPoints.constant(1) = 4000.0f;
  std::vector<Element> elements;
  std::int32_t label[kWlLabelCodes];
  for (std::int32_t& c : label) c = ' ';
  struct W {
    std::int32_t kind;
    float x, y, rw, q;
  };
  for (const W& w : {W{kWlGiven, 2.0f, -3.0f, 0.3f, 15.0f}, W{kWlGiven, -7.0f, -4.0f, 0.2f, -4.0f},
                     W{kWlHead, 9.0f, -3.5f, 0.25f, 6.5f}}) {
    WlAdd(1, 1, w.kind, w.x, w.y, w.rw, w.q, label);
    WellArrays.wlDischarge(WellArrays.wlCount) = w.q;
    elements.push_back({Cf(w.x, w.y), Cf(w.x, w.y), w.rw});
  }
  SetCurrentTime(5.0);
  WlAddTransient(1, -2.0, 6.0, 0.3, 20.0, 1.0, 0.2, label);
  elements.push_back({Cf(-2.0f, 6.0f), Cf(-2.0f, 6.0f), 0.3f});
  struct S {
    std::int32_t kind;
    Cf z1, z2;
    float sigma;
  };
  for (const S& s : {S{kLsGiven, Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 2.0f},
                     S{kLsHead, Cf(-5.0f, -1.0f), Cf(-2.5f, -1.5f), 1.25f},
                     S{kLsResistance, Cf(4.0f, 3.0f), Cf(4.0f, 8.0f), -0.6f},
                     S{kLsMultiResistance, Cf(-9.0f, 2.0f), Cf(-6.0f, 7.0f), 0.9f}}) {
    const float values[5] = {s.sigma, 1.0f, 1.0f, 1.0f, 1.0f};
    const std::int32_t i = LsAppend(1, s.kind, s.z1, s.z2, values, Text<16>());
    EXPECT_GT(i, 0);
    LinesinkArrays.lsStrength(i) = s.sigma;
    elements.push_back({s.z1, s.z2, 0.0f});
  }
  AdvanceModelGeneration();
  return elements;
}

// 100,000 points around the elements: around a well at 0.1 to 10^4 radii, around a line sink along
// and across it, and near its ends at 10^-6 to 10 lengths.
std::vector<Cd> RandomPoints(const std::vector<Element>& elements) {
  std::mt19937_64 gen(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<Cd> points;
  for (int k = 0; k < 100000; ++k) {
    const Element& e = elements[static_cast<std::size_t>(k) % elements.size()];
    const Cd a = Widen(e.z1), b = Widen(e.z2);
    const Cd dir = std::polar(1.0, 6.283185307179586 * unit(gen));
    if (e.radius > 0.0f) {
      points.push_back(a + dir * (static_cast<double>(e.radius) * std::pow(10.0, -1.0 + 5.0 * unit(gen))));
    } else if (k % 3 == 0) {
      const Cd Z(-3.0 + 6.0 * unit(gen), -2.0 + 4.0 * unit(gen));
      points.push_back(0.5 * ((b - a) * Z + a + b));
    } else {
      points.push_back((k % 2 == 0 ? a : b) + dir * (std::abs(b - a) * std::pow(10.0, -6.0 + 7.0 * unit(gen))));
    }
  }
  return points;
}

// Distance in units in the last place between two singles of the same sign (large otherwise).
std::int64_t Ulps(float a, float b) {
  if (a == b) return 0;
  if (std::signbit(a) != std::signbit(b)) return 1 << 30;
  return std::abs(static_cast<std::int64_t>(std::bit_cast<std::int32_t>(a)) - std::bit_cast<std::int32_t>(b));
}

// [SECTION] Real part against the complex path

TEST(RealPartPath, EqualsTheComplexPathAroundEveryKindOfElement) {
  const std::vector<Cd> points = RandomPoints(BuildModel());
  struct Family {
    const char* name;
    std::function<float(Cf)> real;
    std::function<float(Cf)> complex;
    std::int64_t ulps = 0;
    double absolute = 0.0;
  };
  std::vector<Family> families = {
      {"given and transient wells", [](Cf z) { return WlPotentialGivenReal(1, z); },
       [](Cf z) { Cf o; WlPotentialGiven(o, 1, z); return o.real(); }},
      {"head wells", [](Cf z) { return WlPotentialReal(1, z); },
       [](Cf z) { Cf o; WlPotential(o, 1, z); return o.real(); }},
      {"given line sinks", [](Cf z) { return LsPotentialGivenReal(1, z); },
       [](Cf z) { Cf o; LsPotentialGiven(o, 1, z); return o.real(); }},
      {"head, resistance, multi-resistance line sinks", [](Cf z) { return LsPotentialReal(1, z); },
       [](Cf z) { Cf o; LsPotential(o, 1, z); return o.real(); }},
  };
  double potential = 0.0, head = 0.0;
  std::int64_t unequal = 0;
  for (const Cd& z : points) {
    const Cf zs = Narrow(z);
    for (Family& f : families) {
      const float r = f.real(zs), c = f.complex(zs);
      f.ulps = std::max(f.ulps, Ulps(r, c));
      f.absolute = std::max(f.absolute, static_cast<double>(std::abs(r - c)));
    }
    const double phiComplex = CfPotentialD(1, z).real();
    const double phiReal = PotentialRealAtD(1, z);
    const double h = HeadAtD(1, z);
    const double hComplex = PotentialToHeadD(1, phiComplex, z);
    potential = std::max(potential, std::abs(phiReal - phiComplex));
    head = std::max(head, std::abs(h - hComplex));
    unequal += (std::bit_cast<std::uint64_t>(phiReal) != std::bit_cast<std::uint64_t>(phiComplex)) +
               (std::bit_cast<std::uint64_t>(h) != std::bit_cast<std::uint64_t>(hComplex));
  }
  for (const Family& f : families) {
    std::printf("largest real-vs-complex difference, %s: %lld ulp (%.3g)\n", f.name,
                static_cast<long long>(f.ulps), f.absolute);
    EXPECT_LE(f.ulps, 1) << f.name;
  }
  std::printf("largest difference of the layer potential %.3g, of the head %.3g, on %zu points\n", potential,
              head, points.size());
  // Where every family agrees bit for bit, so do the sums.
  if (std::all_of(families.begin(), families.end(), [](const Family& f) { return f.ulps == 0; })) {
    EXPECT_EQ(unequal, 0);
  }
}

// The unit kernels of the head rows of the solve, bit for bit, at the random points and at the
// edge cases: the well's centre, its screen, an end point and the midpoint of a line sink.
TEST(RealPartPath, UnitKernelsOfTheRowsEqualTheComplexKernels) {
  const std::vector<Element> elements = BuildModel();
  std::vector<Cd> points = RandomPoints(elements);
  for (const Element& e : elements) {
    points.push_back(Widen(e.z1));
    points.push_back(Widen(e.z2));
    points.push_back(0.5 * (Widen(e.z1) + Widen(e.z2)));
    points.push_back(Widen(e.z1) + Cd(e.radius, 0.0));
    points.push_back(Widen(e.z1) + Cd(0.0, -e.radius));
  }
  std::int64_t unequal = 0, zeros = 0, compared = 0;
  auto compare = [&](float real, Cf complex) {
    ++compared;
    zeros += real == 0.0f;
    unequal += std::bit_cast<std::uint32_t>(real) != std::bit_cast<std::uint32_t>(complex.real());
  };
  for (std::int32_t i = 1; i <= WellArrays.wlCount; ++i) {
    const WlUnitTerms t = WlUnitTermsOf(i);
    for (const Cd& z : points) {
      Cf o;
      WlInfluence(o, Narrow(z), i);
      compare(WlInfluenceReal(t, Narrow(z)), o);
    }
  }
  for (std::int32_t i = 1; i <= LinesinkArrays.lsCount; ++i) {
    const Cf z1 = LinesinkArrays.lsStart(i), z2 = LinesinkArrays.lsEnd(i);
    const LsUnitTerms t = LsUnitTermsOf(z1, z2);
    for (const Cd& z : points) {
      Cf o;
      LsInfluence(o, Narrow(z), z1, z2);
      compare(LsInfluenceReal(t, Narrow(z)), o);
    }
  }
  EXPECT_EQ(compared, 8 * static_cast<std::int64_t>(points.size()));
  EXPECT_GT(zeros, 0);  // points inside a well's screen were met
  EXPECT_EQ(unequal, 0);
}

TEST(RealPartPath, CountsOneEvaluationLikeTheComplexPath) {
  BuildModel();
  const std::int64_t before = FieldCounts.evaluations;
  PotentialRealAtD(1, Cd(1.0, 2.0));
  PotentialRealAt(1, Cf(1.0f, 2.0f));
  HeadAtD(1, Cd(3.0, 4.0));
  EXPECT_EQ(FieldCounts.evaluations - before, 3);
}

// [SECTION] Caches of element constants

// Changes after an evaluation reach the next one: an added element, a changed strength, a new solve.
TEST(RealPartPath, FollowsChangesOfElementsAndStrengths) {
  BuildModel();
  const Cd z(3.0, 2.0);
  auto same = [&] { return HeadAtD(1, z) == PotentialToHeadD(1, CfPotentialD(1, z).real(), z); };
  const double h0 = HeadAtD(1, z);
  std::int32_t label[kWlLabelCodes];
  for (std::int32_t& c : label) c = ' ';
  WlAdd(1, 1, kWlGiven, 5.0, 5.0, 0.3, 40.0, label);
  const double h1 = HeadAtD(1, z);
  EXPECT_NE(h1, h0);
  EXPECT_TRUE(same());
  const float values[5] = {3.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  LsAppend(1, kLsGiven, Cf(0.0f, 4.0f), Cf(1.0f, 6.0f), values, Text<16>());
  const double h2 = HeadAtD(1, z);
  EXPECT_NE(h2, h1);
  EXPECT_TRUE(same());
  // A strength written in place counts once the model generation moves on, as after a solve.
  LinesinkArrays.lsStrength(LinesinkArrays.lsCount) = 7.0f;
  WellArrays.wlDischarge(1) = 25.0f;
  AdvanceModelGeneration();
  EXPECT_NE(HeadAtD(1, z), h2);
  EXPECT_TRUE(same());
}

TEST(RealPartPath, ReadsTheStrengthsOfEachSolve) {
  const std::vector<std::string> model = {"aquifer", "perm 10", "thick 20", "base 0", "retu", "refe", "0 0 30",
                                          "retu",    "line",    "head",     "-10 100 10 100 25 [creek]", "retu",
                                          "well",    "give",    "20 40 300", "retu", "solv"};
  const Cd z(5.0, 50.0);
  std::vector<std::string> first = model;
  first.insert(first.end(), {"stop"});
  testing_support::RunScript(first);
  const float sigma = LinesinkArrays.lsStrength(1);
  const double h1 = HeadAtD(1, z);
  EXPECT_EQ(h1, PotentialToHeadD(1, CfPotentialD(1, z).real(), z));
  // The same model with a larger well: a new solve, new strengths, a lower head.
  std::vector<std::string> second = {"well", "rese", "y", "give", "20 40 900", "retu", "solv", "stop"};
  testing_support::RunScript(second);
  ASSERT_NE(LinesinkArrays.lsStrength(1), sigma);
  const double h2 = HeadAtD(1, z);
  EXPECT_LT(h2, h1);
  EXPECT_EQ(h2, PotentialToHeadD(1, CfPotentialD(1, z).real(), z));
}

}  // namespace superposition_realpart_test
}  // namespace engine
