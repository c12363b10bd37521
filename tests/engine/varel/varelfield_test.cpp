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
#include "engine/shell/modelstate.hpp"
#include "engine/varel/varelinternal.hpp"
#include "tests/engine/varel/support.hpp"

namespace engine {
namespace varelfield_test {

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

// (1 / (2 pi i)) times the integral over side j of F(delta) / (delta - Z), composite Simpson.
Cd CauchyIntegral(std::int32_t v, std::int32_t j, std::int32_t k, Cd Z) {
  const int n = 20000;
  Cd integral(0, 0);
  for (int m = 0; m <= n; ++m) {
    const double d = -1.0 + 2.0 * m / n;
    Cd F;
    MlSideFunction(F, Cd(d, 0.0), v, j, k);
    const double wgt = (m == 0 || m == n) ? 1.0 : (m % 2 == 1 ? 4.0 : 2.0);
    integral += wgt * F / (d - Z);
  }
  return integral * ((2.0 / n) / 3.0 / (2.0 * M_PI * kI));
}

// The side kernel of varel e on side j of contour 1 at the local coordinate Z, with no cache hits.
Cd Kernel(std::int32_t e, std::int32_t j, Cd Z) {
  Cd z1, z2;
  BnVertexD(z1, j, 1);
  BnVertexD(z2, j == BnVertexCount(1) ? 1 : j + 1, 1);
  BnCacheClearA();
  BnCacheClearB();
  if (IsTrue(VarelSettings.approximate)) MlApproxGather(GetJmlzmptrptr(e), 1);
  Cd omega;
  MlSideKernel(omega, ((z2 - z1) * Z + z1 + z2) / 2.0, e, j, 1);
  return omega;
}

double SideScale(std::int32_t v, std::int32_t j) {
  return std::abs(EMLGET14(MlGlobalSide(j, 1))) + std::abs(EMLGET19(v));
}

// The side kernels of both modes against a numerical Cauchy integral of the boundary function.
TEST_F(Model, SideKernelsMatchTheCauchyIntegralOfTheBoundaryFunction) {
  Build();
  const Cd locals[] = {Cd(0.2, 0.4), Cd(-0.7, -0.3), Cd(1.05, 0.1), Cd(0.0, 1.1), Cd(-2.0, 0.5), Cd(3.0, -4.0)};
  for (bool approximate : {true, false}) {
    SetUpVarels(approximate);
    for (std::int32_t e = 1; e <= 3; ++e) {
      for (std::int32_t j = 1; j <= MlContourSideCount(1); ++j) {
        const std::int32_t v = MlVarelSideIndex(GetJmlzmptrptr(e), j, 1);
        for (Cd Z : locals) {
          const Cd omega = Kernel(e, j, Z), integral = CauchyIntegral(v, j, 1, Z);
          // The exact form integrates ln(t - 1e-8 i): about 1e-7 of the side's scale.
          EXPECT_NEAR(std::abs(omega - integral), 0.0, (approximate ? 1e-6 : 2e-7) * SideScale(v, j))
              << (approximate ? "approx" : "exact") << " e=" << e << " j=" << j << " Z=" << Z << " " << omega << " "
              << integral;
        }
      }
    }
  }
}

// The exact far field reads up to FTER terms of row 30, also when FZMT (the length of the near
// series) is smaller.
TEST_F(Model, ExactSeriesHoldEveryTermTheyAreReadTo) {
  Build();
  const struct {
    std::int32_t fter, fzmt;
  } cases[] = {{50, 20}, {50, 50}};
  for (const auto& c : cases) {
    VarelSettings.fter = c.fter;
    VarelSettings.fzmt = c.fzmt;
    SetUpVarels(false);
    for (std::int32_t e = 1; e <= 3; ++e) {
      for (std::int32_t j = 1; j <= MlContourSideCount(1); ++j) {
        const std::int32_t v = MlVarelSideIndex(GetJmlzmptrptr(e), j, 1);
        Cd zc;
        EMLGET17(zc, v);
        if (std::abs(zc) < VarelSettings.zmfa) continue;  // the series branch only
        for (Cd Z : {Cd(1.5, 0.0) * std::polar(1.0, 0.7), Cd(0.3, 0.5)}) {
          const Cd omega = Kernel(e, j, Z), integral = CauchyIntegral(v, j, 1, Z);
          EXPECT_NEAR(std::abs(omega - integral), 0.0, 1e-6 * SideScale(v, j))
              << "FTER " << c.fter << " FZMT " << c.fzmt << " e=" << e << " j=" << j << " Z=" << Z;
        }
      }
    }
  }
}

// A varel on the line of a side (g = 0) and the exact discharge at the varel's own point and at the
// foot of its point on a side: finite values, equal to the limits around them.
TEST_F(Model, SingularPointsGiveTheirLimits) {
  Build();
  for (bool approximate : {true, false}) {
    SetUpVarels(approximate);
    for (std::int32_t v = 1; v <= MlSumOfVarelSides(1); ++v) ASSERT_TRUE(std::isfinite(EMLGET19(v))) << v;
    for (std::int32_t n = 1; n <= 3; ++n) ASSERT_TRUE(std::isfinite(EMLGET23(n))) << n;
    for (std::int32_t e = 1; e <= 3; ++e) ASSERT_TRUE(std::isfinite(EMLGETSTRENGTH(e))) << e;
  }
  const struct {
    const char* what;
    Cd z, beside;
  } cases[] = {
      {"own point of the first varel", Cd(2, 2), Cd(2, 2.001)},
      {"own point of the varel on a side's line", Cd(2, 4), Cd(2.001, 4)},
      {"foot of (2, 2) on the bottom side", Cd(2, 0), Cd(2, 0.001)},
      {"foot of (8, 1.5) on the right side", Cd(10, 1.5), Cd(9.999, 1.5)},
  };
  std::vector<Cd> exact;
  for (const auto& c : cases) {
    const Cd w = Discharge(c.z), near = Discharge(c.beside);
    ASSERT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag())) << c.what;
    EXPECT_NEAR(std::abs(w - near), 0.0, 1e-2 * std::abs(near)) << c.what << " " << w << " " << near;
    exact.push_back(w);
  }
  // The approximate mode, regular at these points, gives the same values (to the accuracy of the
  // far series of both modes: (2, 4) lies at the far radius of the side (4, 4) -> (4, 10)).
  SetUpVarels(true);
  for (std::size_t n = 0; n < exact.size(); ++n)
    EXPECT_NEAR(std::abs(exact[n] - Discharge(cases[n].z)), 0.0, 1e-3 * std::abs(exact[n])) << cases[n].what;
}

// Solved varels (resistance): the tables rebuilt from their strengths after a pass against the exact
// sums, and the leakage against the divergence of their discharge.
TEST_F(VarelTest, SolvedContoursFromTheirTablesMatchTheExactSums) {
  polytest_support::Store({Cd(0, 0), Cd(12, 0), Cd(12, 9), Cd(0, 9)});
  ASSERT_EQ(MlAddPolygon(1, 1, 1, kMlResistance), 1);
  const struct {
    Cd z;
    double s;
  } varels[] = {{Cd(3, 3), 0.002}, {Cd(9, 2), -0.003}, {Cd(6, 7), 0.001}};
  for (const auto& v : varels) {
    std::int32_t kind = kMlResistance, layer = 1, side = 1, boundary = 0, aq = 0, contour = 1, extra = 0;
    double porosity = 0.3, thickness = 1.0, resistance = 100.0, unused = 0.0, head = 5.0, strength = 0.0;
    Cd point = v.z;
    std::vector<std::int32_t> codes(16, ' ');
    ASSERT_TRUE(IsTrue(MlAdd(kind, layer, side, boundary, aq, contour, point, extra, porosity, thickness, resistance,
                             unused, unused, head, unused, strength, codes.data())));
  }
  auto strengths = [&] {
    for (std::int32_t e = 1; e <= 3; ++e) EMLPUTSTRENGTH(e, varels[e - 1].s);
    EMLPUTCONTOURSTRENGTH(1, 0.004);
  };
  auto phi = [](Cd z) {
    Cd o;
    MlPotentialD(o, 1, z);
    return o.real();
  };
  auto w = [](Cd z) {
    Cd o;
    MlDischargeD(o, 1, z);
    return o;
  };
  const Cd points[] = {Cd(4, 4), Cd(11, 8), Cd(20, -3), Cd(6, 9.05), Cd(-40, 25)};
  SetUpVarels(true);
  strengths();
  MlApproxBuildEntry();
  std::vector<double> approxPhi;
  std::vector<Cd> approxW;
  for (Cd z : points) {
    approxPhi.push_back(phi(z));
    approxW.push_back(w(z));
    const double h = 1e-5;
    const Cd g(-(phi(z + h) - phi(z - h)) / (2 * h), (phi(z + kI * h) - phi(z - kI * h)) / (2 * h));
    EXPECT_NEAR(std::abs(w(z) - g), 0.0, 1e-6 * std::abs(g)) << z;
  }
  SetUpVarels(false);
  for (std::size_t n = 0; n < std::size(points); ++n) {
    EXPECT_NEAR(phi(points[n]), approxPhi[n], 1e-6 * std::abs(approxPhi[n])) << points[n];
    EXPECT_NEAR(std::abs(w(points[n]) - approxW[n]), 0.0, 1e-4 * std::abs(approxW[n])) << points[n];
  }
  for (Cd z : {Cd(4, 4), Cd(11, 8), Cd(20, -3)}) {
    double expected = 0.0;
    if (z.real() < 12 && z.imag() < 9) {
      expected = 0.004;
      for (const auto& v : varels) expected += v.s * std::abs(z - v.z) / 42.0;
    }
    EXPECT_NEAR(MlLeakage(1, 1, z, 0.0), expected, 1e-15) << z;
    EXPECT_EQ(MlLeakage(1, 2, z, 0.0), 0.0);  // the bottom reads the side-2 lists
    const double h = 1e-4;
    const double div = (w(z + h).real() - w(z - h).real() - w(z + kI * h).imag() + w(z - kI * h).imag()) / (2 * h);
    EXPECT_NEAR(div, -expected, 1e-6) << z;
  }
}

// Storage varels: the local solve meets the extraction rates of the current step at the points, and
// the storage flux stays 0 at step 0 until a later step has been evaluated.
TEST_F(VarelTest, StorageSolveMeetsTheRatesOfTheStep) {
  // The flux latch lives for the process (no reset sets it again): as at program start.
  VarelFieldState.fluxLatch = true;
  varel_testing::Square(0, 0, 10, "/sq");
  SetStepCount(1);
  varel_testing::Varel({"poly /sq", "stor", "3 3", "0.1 0.002", "0.1 0.005", "7 6", "0.1 0.004", "0.1 0.001"});
  ASSERT_EQ(MlStorageCount(1), 2);
  SetUpVarels(true);
  std::int32_t status = 0;
  MlSolveStorage(1, 2500, nullptr, nullptr, nullptr, nullptr, nullptr, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(MlLeakageGiven(1, 1, Cd(3, 3)), 0.002, 1e-15);
  EXPECT_NEAR(MlLeakageGiven(1, 1, Cd(7, 6)), 0.004, 1e-15);
  EXPECT_EQ(MlLeakageGiven(1, 2, Cd(3, 3)), 0.0);  // storage acts on the top only
  EXPECT_EQ(MlLeakageGiven(1, 1, Cd(13, 3)), 0.0);
  // Too few equations allowed: the message and err 1.
  MlSolveStorage(1, 2, nullptr, nullptr, nullptr, nullptr, nullptr, status);
  EXPECT_EQ(status, 1);
  EMLPUTCONTOURSTRENGTH(1, 0.01);
  EXPECT_EQ(MlStorageFluxAt(1, Cd(5, 5)), 0.0);
}

TEST_F(Model, InsideCacheAnswersForTheCurrentPolygonsOnly) {
  Build();
  SetUpVarels(true);
  ASSERT_TRUE(IsTrue(LfMlInsideContour(Cd(5, 2), 1)));
  // The front end's push: the family cleared, the polygons replaced, the contour made again.
  MlClear();
  BnReset();
  polytest_support::Store({Cd(100, 100), Cd(110, 100), Cd(110, 110), Cd(100, 110)});
  ASSERT_EQ(MlAddPolygon(1, 1, 1, kMlGiven), 1);
  EXPECT_FALSE(IsTrue(LfMlInsideContour(Cd(5, 2), 1)));
  EXPECT_TRUE(IsTrue(LfMlInsideContour(Cd(105, 102), 1)));
}

TEST_F(VarelTest, PorosityOfSeparatingBoundariesNeverReadsBoundaryZero) {
  polytest_support::Store({Cd(0, 0), Cd(10, 0), Cd(10, 10), Cd(0, 10)});
  testing_support::SetLayer(1, 10.0, 10.0, 0.0);
  testing_support::SetLayer(2, 10.0, 10.0, -20.0);
  ASSERT_EQ(MlAddPolygon(1, 1, 2, kMlLeaky), 1);  // the bottom of layer 1: boundary 1
  std::int32_t kind = kMlLeaky, layer = 1, side = 2, boundary = 1, aq = 0, contour = 1, extra = 0;
  double porosity = 0.25, thickness = 1.0, resistance = 10.0, unused = 0.0, head = 0.0, strength = 0.0;
  Cd point(5, 5);
  std::vector<std::int32_t> codes(16, ' ');
  ASSERT_TRUE(IsTrue(MlAdd(kind, layer, side, boundary, aq, contour, point, extra, porosity, thickness, resistance,
                           unused, unused, head, unused, strength, codes.data())));
  const struct {
    std::int32_t p;
    Cd z;
    double expected;
  } cases[] = {{-1, Cd(5, 2), 0.25}, {-1, Cd(15, 2), 0.0}, {0, Cd(5, 2), 0.0}, {-2, Cd(5, 2), 0.0}, {1, Cd(5, 2), 0.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(MlPorosityAt(c.p, c.z), c.expected) << c.p;
    EXPECT_EQ(MlSepPorosity(c.p, std::complex<float>(c.z)), static_cast<float>(c.expected)) << c.p;
  }
}

}  // namespace varelfield_test
}  // namespace engine
