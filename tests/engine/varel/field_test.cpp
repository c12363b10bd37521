// Field of the variable-strength area elements in both modes: the side kernels against a numerical
// Cauchy integral of the boundary function, discharge against minus the central-difference gradient
// of the potential, exact against approximate mode, divergence of the discharge against the leakage,
// the local solves and the guards at singular points.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/pointmarks.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/varel/varel.hpp"
#include "tests/engine/varel/support.hpp"

namespace engine {
namespace {

using varel_testing::Cd;
using varel_testing::VarelTest;

constexpr Cd kI(0.0, 1.0);

// One given varel through the front end's add.
void AddGiven(std::int32_t contour, Cd point, double strength, std::int32_t side = 1) {
  std::int32_t kind = kMlGiven, layer = 1, boundary = 0, aquitardDefault = 0, extra = 0;
  double porosity = 0.3, thickness = 1.0, resistance = 0.0, unused = 0.0, head = 0.0;
  std::vector<std::int32_t> codes(16, ' ');
  ASSERT_TRUE(IsTrue(MlAdd(kind, layer, side, boundary, aquitardDefault, contour, point, extra, porosity, thickness,
                           resistance, unused, unused, head, unused, strength, codes.data())));
}

void SetUpVarels(bool approximate) {
  VarelSettings.approximate = ToLf(approximate);
  std::int32_t eq = 2500, status = 0;
  Lf skip = kFalse;
  VarelSetup(nullptr, eq, nullptr, nullptr, nullptr, nullptr, status, skip);
  ASSERT_EQ(status, 0);
}

Cd Potential(Cd z) {
  Cd o;
  MlPotentialGivenD(o, 1, z);
  return o;
}
Cd Discharge(Cd z) {
  Cd w;
  MlDischargeGivenD(w, 1, z);
  return w;
}
// Minus the gradient of the potential by central differences, as Qx - i Qy.
Cd MinusGradient(Cd z, double h = 1e-5) {
  const double dx = (Potential(z + h).real() - Potential(z - h).real()) / (2 * h);
  const double dy = (Potential(z + kI * h).real() - Potential(z - kI * h).real()) / (2 * h);
  return Cd(-dx, dy);
}
// Divergence of the discharge by central differences.
double Divergence(Cd z, double h = 1e-4) {
  const double dqx = (Discharge(z + h).real() - Discharge(z - h).real()) / (2 * h);
  const double dqy = (-Discharge(z + kI * h).imag() + Discharge(z - kI * h).imag()) / (2 * h);
  return dqx + dqy;
}

// A non-convex polygon (an L) with three given varels of different strengths; the second varel,
// (2, 4), lies on the line of the side (10, 4) -> (4, 4).
class Model : public VarelTest {
 protected:
  void Build() {
    Store({Cd(0, 0), Cd(10, 0), Cd(10, 4), Cd(4, 4), Cd(4, 10), Cd(0, 10)});
    ASSERT_EQ(MlAddPolygon(1, 1, 1, kMlGiven), 1);
    AddGiven(1, Cd(2, 2), 0.002);
    AddGiven(1, Cd(2, 4), 0.001);
    AddGiven(1, Cd(8, 1.5), 0.004);
  }
  static std::int32_t Store(std::initializer_list<Cd> v) { return polytest_support::Store(v); }
};

struct ModePoint {
  const char* where;
  Cd z;
};
const ModePoint kPoints[] = {
    {"inside", Cd(3, 6)},           {"inside near a varel", Cd(8.3, 1.8)}, {"outside", Cd(14, 7)},
    {"far away", Cd(61.3, -37.7)},      {"near a side inside", Cd(7, 3.95)},   {"near a side outside", Cd(7, -0.05)},
    {"near a vertex", Cd(10.05, 4.04)}, {"inside the notch", Cd(5, 5)},   {"near the reflex vertex", Cd(4.05, 4.05)},
};

TEST_F(Model, DischargeIsMinusTheGradientInBothModes) {
  Build();
  for (bool approximate : {true, false}) {
    SetUpVarels(approximate);
    // The exact potential takes its dilogarithms 1e-8 i off the real axis, the discharge on it:
    // the two agree to about 1e-5 of the discharge, the approximate ones to the digits the
    // differences keep.
    const double tol = approximate ? 1e-6 : 1e-5;
    for (const ModePoint& p : kPoints) {
      const Cd w = Discharge(p.z), g = MinusGradient(p.z);
      EXPECT_NEAR(std::abs(w - g), 0.0, tol * std::abs(w) + 1e-10) << p.where << (approximate ? " approx" : " exact")
                                                                   << " w=" << w << " grad=" << g;
    }
  }
}

TEST_F(Model, ExactAndApproximateModesAgree) {
  Build();
  std::vector<Cd> phi, w;
  SetUpVarels(true);
  for (const ModePoint& p : kPoints) {
    phi.push_back(Potential(p.z));
    w.push_back(Discharge(p.z));
  }
  SetUpVarels(false);
  double scale = 0.0;
  for (const Cd& v : phi) scale = std::max(scale, std::abs(v.real()));
  for (std::size_t n = 0; n < phi.size(); ++n) {
    const Cd pe = Potential(kPoints[n].z), we = Discharge(kPoints[n].z);
    EXPECT_NEAR(pe.real(), phi[n].real(), 1e-6 * scale) << kPoints[n].where;
    EXPECT_NEAR(std::abs(we - w[n]), 0.0, 1e-4 * std::abs(we) + 1e-10) << kPoints[n].where << we << w[n];
  }
}

TEST_F(Model, LocalSolveMeetsTheGivenStrengths) {
  Build();
  for (bool approximate : {true, false}) {
    SetUpVarels(approximate);
    const struct {
      Cd z;
      double v;
    } given[] = {{Cd(2, 2), 0.002}, {Cd(2, 4), 0.001}, {Cd(8, 1.5), 0.004}};
    for (const auto& g : given) EXPECT_NEAR(MlLeakageGiven(1, 1, g.z), g.v, 1e-14);
    double sum = 0.0;
    for (std::int32_t e = 1; e <= 3; ++e) sum += EMLGETSTRENGTH(e);
    EXPECT_NEAR(sum, 0.0, 1e-14);
  }
}

TEST_F(Model, DivergenceOfTheDischargeIsTheLeakage) {
  Build();
  for (bool approximate : {true, false}) {
    SetUpVarels(approximate);
    for (Cd z : {Cd(3, 6), Cd(1, 1), Cd(8.5, 2.5), Cd(14, 7), Cd(5, 5), Cd(-3, 2)}) {
      const double top = MlLeakageGiven(1, 1, z);
      EXPECT_NEAR(Divergence(z), -top, 1e-6) << z << (approximate ? " approx" : " exact");
    }
  }
}

// A polygon of uniform strength: one varel, top or bottom of the layer.
class Uniform : public VarelTest, public testing::WithParamInterface<std::tuple<bool, std::int32_t>> {};

TEST_P(Uniform, DivergenceIsThePrescribedLeakageInsideAndZeroOutside) {
  const auto [approximate, side] = GetParam();
  const double s = 0.003;
  polytest_support::Store({Cd(0, 0), Cd(8, -1), Cd(9, 6), Cd(2, 7)});
  ASSERT_EQ(MlAddPolygon(1, 1, side, kMlGiven), 1);
  AddGiven(1, Cd(4, 3), s, side);
  SetUpVarels(approximate);
  const double sign = side == 1 ? 1.0 : -1.0;
  for (Cd z : {Cd(4, 3), Cd(1, 1), Cd(7.5, 5), Cd(5, 0.2)}) {
    EXPECT_NEAR(MlLeakageGiven(1, side, z), s, 1e-15);
    EXPECT_NEAR(Divergence(z), -sign * s, 1e-6) << z;
  }
  for (Cd z : {Cd(-1, 3), Cd(12, 2), Cd(5, -2), Cd(30, 30)}) {
    EXPECT_EQ(MlLeakageGiven(1, side, z), 0.0);
    EXPECT_NEAR(Divergence(z), 0.0, 1e-6) << z;
  }
  // The far field is that of a sink of the polygon's area times s.
  const double area = 0.5 * std::abs(std::imag(std::conj(Cd(8, -1)) * Cd(9, 6)) + std::imag(std::conj(Cd(9, 6)) * Cd(2, 7)));
  const Cd far(400, 300);
  const Cd w = Discharge(far);
  const Cd expected = -sign * s * area / (2 * M_PI) / (far - Cd(4.5, 3));
  EXPECT_NEAR(std::abs(w - expected), 0.0, 1e-3 * std::abs(expected));
}

INSTANTIATE_TEST_SUITE_P(BothModesBothSides, Uniform,
                         testing::Combine(testing::Bool(), testing::Values(1, 2)));

// The side kernels of both modes against a numerical Cauchy integral of the boundary function.
TEST_F(Model, SideKernelsMatchTheCauchyIntegralOfTheBoundaryFunction) {
  Build();
  const Cd locals[] = {Cd(0.2, 0.4), Cd(-0.7, -0.3), Cd(1.05, 0.1), Cd(0.0, 1.1), Cd(-2.0, 0.5), Cd(3.0, -4.0)};
  for (bool approximate : {true, false}) {
    SetUpVarels(approximate);
    for (std::int32_t e = 1; e <= 3; ++e) {
      const std::int32_t k = 1, i = GetJmlzmptrptr(e);
      for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
        Cd z1, z2;
        BnVertexD(z1, j, 1);
        BnVertexD(z2, j == 6 ? 1 : j + 1, 1);
        const std::int32_t v = MlVarelSideIndex(i, j, k);
        for (Cd Z : locals) {
          // Composite Simpson on [-1, 1].
          const int n = 20000;
          Cd integral(0, 0);
          for (int m = 0; m <= n; ++m) {
            const double d = -1.0 + 2.0 * m / n;
            Cd F;
            MlSideFunction(F, Cd(d, 0.0), v, j, k);
            const double wgt = (m == 0 || m == n) ? 1.0 : (m % 2 == 1 ? 4.0 : 2.0);
            integral += wgt * F / (d - Z);
          }
          integral *= (2.0 / n) / 3.0 / (2.0 * M_PI * kI);
          BnCacheClearA();
          BnCacheClearB();
          if (approximate) MlApproxGather(i, k);
          Cd omega;
          MlSideKernel(omega, ((z2 - z1) * Z + z1 + z2) / 2.0, e, j, k);
          // The exact form integrates ln(t - 1e-8 i): about 1e-7 of the side's scale.
          const double scale = std::abs(EMLGET14(MlGlobalSide(j, k))) + std::abs(EMLGET19(v));
          EXPECT_NEAR(std::abs(omega - integral), 0.0, (approximate ? 1e-6 : 2e-7) * scale)
              << (approximate ? "approx" : "exact") << " e=" << e << " j=" << j << " Z=" << Z << " " << omega << " "
              << integral;
        }
      }
    }
  }
}

}  // namespace
}  // namespace engine
