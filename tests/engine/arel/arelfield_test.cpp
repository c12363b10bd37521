// Area elements: the geometry set-up against the unit square's closed values, and the potential and
// discharge kernels against the properties of a uniform areal sink (divergence, total outflow,
// discharge = minus the gradient, continuity, the corner), for a convex and a non-convex element.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "engine/arel/arel.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace arelfield_test {

using Cf = std::complex<float>;
constexpr double kPi = std::numbers::pi;

// A given element on the top of layer 1 with corners as typed and strength sigma; set up.
std::int32_t GivenElement(std::vector<Cf> c, float sigma) {
  ArOrderCorners(c[0], c[1], c[2], c[3]);
  ArValues v;
  v.sigma = sigma;
  v.thick = 1.0f;
  const std::int32_t n = ArAppend(kArGiven, 1, 1, ArIsConvex(c[0], c[1], c[2], c[3]), c.data(), v, Label());
  ArSetup(n);
  return n;
}

// Qx + iQy of the given elements of layer 1.
std::complex<double> Q(double x, double y) {
  Cf w;
  ArDischargeGiven(w, 1, Cf(static_cast<float>(x), static_cast<float>(y)));
  return {w.real(), -w.imag()};
}
double Phi(double x, double y) {
  Cf o;
  ArPotentialGiven(o, 1, Cf(static_cast<float>(x), static_cast<float>(y)));
  return o.real();
}
// Central-difference divergence of the discharge.
double Divergence(double x, double y, double h) {
  return (Q(x + h, y).real() - Q(x - h, y).real()) / (2 * h) + (Q(x, y + h).imag() - Q(x, y - h).imag()) / (2 * h);
}

// [SECTION] Geometry set-up

TEST(ArelSetup, UnitSquareHasItsClosedLocalValues) {
  for (const float size : {1.0f, 10.0f}) {
    ArClear();
    const std::int32_t n = GivenElement({{0, 0}, {size, 0}, {size, size}, {0, size}}, 1.0f);
    const ArelDataData& a = ArelData;
    EXPECT_NEAR(a.ara(n).real(), 1.0f, 1e-6f);
    EXPECT_NEAR(a.ara(n).imag(), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(a.arb(n) - Cf(0, 1)), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(a.arzcloc(n) - Cf(0.5f, 0.5f)), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(a.are2(n)), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(a.are3(n) - Cf(1, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(a.are4(n)), 0.0f, 1e-6f);
    EXPECT_NEAR(a.arpart1(n), 0.0f, 1e-6f);
    EXPECT_NEAR(a.arpart2(n), 2.0f, 1e-6f);
    EXPECT_NEAR(a.arscale(n), size * size / (4 * kPi), 1e-6 * size * size);
    for (std::int32_t m = 1; m <= kArFarTerms; ++m) {
      const double expected = m == 4 ? 1.0 / 120.0 : m == 8 ? -1.0 / 2880.0 : 0.0;
      EXPECT_NEAR(a.arfar(m, n).real(), expected, 1e-7) << m;
      EXPECT_NEAR(a.arfar(m, n).imag(), 0.0, 1e-7) << m;
    }
    EXPECT_NEAR(std::abs(a.arzcp(n) - Cf(size / 2, size / 2)), 0.0f, 1e-6f * size);
  }
}

TEST(ArelSetup, CornersAreStoredCounterClockwiseWithTheLongestSideFirst) {
  struct Case {
    std::vector<Cf> typed, stored;
  };
  const Case cases[] = {
      // A clockwise square: reversed from its second corner.
      {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
      // Counter-clockwise, longest side the third: begins at the third corner.
      {{{0, 0}, {4, 0}, {4, 2}, {-3, 3}}, {{4, 2}, {-3, 3}, {0, 0}, {4, 0}}},
      // A counter-clockwise chevron whose corner mean lies outside keeps its orientation.
      {{{0, 0}, {10, 5}, {0, 10}, {8, 5}}, {{0, 0}, {10, 5}, {0, 10}, {8, 5}}},
  };
  for (const Case& c : cases) {
    std::vector<Cf> z = c.typed;
    ArOrderCorners(z[0], z[1], z[2], z[3]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(z[k], c.stored[k]) << k;
  }
}

// [SECTION] Kernels
// Infiltration N over a 10 x 10 square (strength -N on the top of the layer), and over a chevron.
struct ElementCase {
  const char* name;
  std::vector<Cf> corners;
  double area;
  std::vector<std::complex<double>> inside, outside;
};

const std::vector<ElementCase>& Elements() {
  static const std::vector<ElementCase> cases = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100.0, {{5, 5}, {2, 8}, {9, 1}}, {{12, 5}, {-3, -3}, {5, 11.5}}},
      {"chevron", {{0, 0}, {10, 5}, {0, 10}, {8, 5}}, 10.0, {{9, 5}, {4, 2.25}, {4, 7.75}}, {{5, 5}, {11, 5}, {2, 5}}},
  };
  return cases;
}

TEST(ArelKernels, DivergenceIsTheInfiltrationInsideAndZeroOutside) {
  constexpr float kN = 0.25f;
  for (const ElementCase& e : Elements()) {
    ArClear();
    GivenElement(e.corners, -kN);
    for (const auto& p : e.inside) EXPECT_NEAR(Divergence(p.real(), p.imag(), 0.05), kN, 0.02 * kN) << e.name << p;
    for (const auto& p : e.outside) EXPECT_NEAR(Divergence(p.real(), p.imag(), 0.05), 0.0, 0.02 * kN) << e.name << p;
  }
}

TEST(ArelKernels, OutflowThroughALargeCircleIsTheInfiltrationTimesTheArea) {
  constexpr float kN = 0.25f;
  for (const ElementCase& e : Elements()) {
    ArClear();
    GivenElement(e.corners, -kN);
    for (const double r : {30.0, 200.0}) {
      constexpr int kSteps = 720;
      double outflow = 0.0;
      for (int k = 0; k < kSteps; ++k) {
        const double t = 2 * kPi * (k + 0.5) / kSteps;
        const std::complex<double> q = Q(5 + r * std::cos(t), 5 + r * std::sin(t));
        outflow += (q.real() * std::cos(t) + q.imag() * std::sin(t)) * r * 2 * kPi / kSteps;
      }
      EXPECT_NEAR(outflow, kN * e.area, 1e-3 * kN * e.area) << e.name << " r=" << r;
    }
  }
}

TEST(ArelKernels, DischargeIsMinusTheGradientOfThePotential) {
  for (const ElementCase& e : Elements()) {
    ArClear();
    GivenElement(e.corners, 1.0f);
    std::vector<std::complex<double>> points = e.inside;
    points.insert(points.end(), e.outside.begin(), e.outside.end());
    points.push_back({40, -25});  // beyond the far-field radius
    points.push_back({5, -0.5});  // just outside the first side
    for (const auto& p : points) {
      const double h = 0.01;
      const double gx = (Phi(p.real() + h, p.imag()) - Phi(p.real() - h, p.imag())) / (2 * h);
      const double gy = (Phi(p.real(), p.imag() + h) - Phi(p.real(), p.imag() - h)) / (2 * h);
      const std::complex<double> q = Q(p.real(), p.imag());
      const double scale = std::abs(q) + 0.05;
      EXPECT_NEAR(q.real(), -gx, 5e-3 * scale) << e.name << p;
      EXPECT_NEAR(q.imag(), -gy, 5e-3 * scale) << e.name << p;
    }
  }
}

// Change of Phi from p - d u to p + d u beyond what the discharge predicts (u a unit direction):
// zero up to O(d^2) where Phi is continuous.
double Jump(std::complex<double> p, std::complex<double> u, double d) {
  const std::complex<double> a = p - d * u, b = p + d * u;
  const std::complex<double> q = Q(p.real(), p.imag());
  return Phi(b.real(), b.imag()) - Phi(a.real(), a.imag()) + 2 * d * (q.real() * u.real() + q.imag() * u.imag());
}

// Phi is continuous across the far-field radius, across an edge and into the corner circles; the
// discharge at a corner is finite and close to its neighbourhood.
TEST(ArelKernels, PotentialIsContinuousAndDischargeIsFiniteAtCorners) {
  ArClear();
  const std::int32_t n = GivenElement({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0f);
  const double r = ArelData.arfarfac * 10.0;  // the switch radius in model units, about the centre
  EXPECT_NEAR(Jump({5 + r, 5}, {1, 0}, 1e-3), 0.0, 1e-4);
  EXPECT_NEAR(Jump({5, 0}, {0, 1}, 1e-3), 0.0, 1e-4);
  const double tol = ArelData.artol;
  for (int k = 1; k <= 4; ++k) {
    const Cf c = ArelData.arcorner(k, n);
    const std::complex<double> corner(c.real(), c.imag());
    const std::complex<double> u = (std::complex<double>(5, 5) - corner) / std::abs(std::complex<double>(5, 5) - corner);
    // The corner formulas drop terms of the order of the tolerance: the jump shrinks with it.
    const double jump = Jump(corner + tol * u, u, 0.1 * tol);
    EXPECT_NEAR(jump, 0.0, 2e-3) << k;
    ArelData.artol = static_cast<float>(0.1 * tol);
    EXPECT_LT(std::abs(Jump(corner + 0.1 * tol * u, u, 0.01 * tol)), 0.2 * std::abs(jump)) << k;
    ArelData.artol = static_cast<float>(tol);
    const std::complex<double> q = Q(c.real(), c.imag());
    EXPECT_TRUE(std::isfinite(q.real()) && std::isfinite(q.imag())) << k;
    const std::complex<double> near = Q(c.real() + 0.01, c.imag() + 0.01);
    EXPECT_NEAR(std::abs(q - near), 0.0, 0.05) << k;
  }
}

TEST(ArelKernels, TopAndBottomCancelAndLeakyElementsActOnBothLayers) {
  ArClear();
  testing_support::SetLayer(1, 10.0, 10.0, 20.0);
  testing_support::SetLayer(2, 10.0, 10.0, 0.0);
  std::vector<Cf> c = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  ArValues v;
  v.sigma = 0.5f;
  ArAppend(kArResistance, 1, 1, kTrue, c.data(), v, Label());
  ArAppend(kArResistance, 1, 2, kTrue, c.data(), v, Label());
  ArAppend(kArLeaky, 1, 1, kTrue, c.data(), v, Label());
  ArSetup(1);
  Cf o1, o2, unit, w1, w2, wunit;
  const Cf z(3.0f, 4.0f);
  ArPotential(o1, 1, z);
  ArPotential(o2, 2, z);
  ArElementPotential(unit, z, 3);
  ArDischarge(w1, 1, z);
  ArDischarge(w2, 2, z);
  ArElementDischarge(wunit, z, 3);
  // Layer 1: top and bottom cancel, the leaky element below subtracts; layer 2: it adds.
  EXPECT_NEAR(std::abs(o1 + 0.5f * unit), 0.0f, 1e-4f);
  EXPECT_NEAR(std::abs(o2 - 0.5f * unit), 0.0f, 1e-4f);
  EXPECT_NEAR(std::abs(w1 + 0.5f * wunit), 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(w2 - 0.5f * wunit), 0.0f, 1e-5f);
  // Leakage: the leaky element counts on the bottom of layer 1 and the top of layer 2.
  EXPECT_FLOAT_EQ(ArLeakage(1, 2, z), 1.0f);
  EXPECT_FLOAT_EQ(ArLeakage(2, 2, z), 0.5f);
  EXPECT_FLOAT_EQ(ArLeakage(1, 1, Cf(10.0f, 5.0f)), 0.5f);  // on a side counts
  EXPECT_FLOAT_EQ(ArLeakage(1, 1, Cf(10.5f, 5.0f)), 0.0f);
}

}  // namespace arelfield_test
}  // namespace engine
