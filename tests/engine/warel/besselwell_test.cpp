// Bessel wells: a well under a resistance layer in the Bessel-well mode against its closed form, the
// leakage against the well's discharge, continuity of the potential across a cut boundary, discharge
// = minus the gradient, the segment integral against quadrature, the mode and jump functions, the
// store and the manual menu.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "host/host.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/support/script.hpp"
#include "tests/engine/warel/bessel_support.hpp"

namespace engine {
namespace besselwell_test {

using Cd = std::complex<double>;
using polytest_support::Store;
using testing_support::RunMenu;
using testing_support::RunScript;

constexpr double kPi = 3.14159265358979323846;
// The lower aquifer, T2 = k2 H2 = 200, under a resistance layer c = 1000 to a fixed head; the well
// (Q = 1000, radius 0.3) in it. The upper aquifer, T1 = 80, takes no part.
constexpr double kT1 = 80.0, kT2 = 200.0, kC = 1000.0, kQ = 1000.0, kRw = 0.3;
const double kLambda = std::sqrt(kC * kT2);

double TrueK0(double x) {
  const int n = 40000;
  const double top = 14.0;
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += std::exp(-x * std::cosh((i + 0.5) * top / n));
  return s * top / n;
}

// The well under the resistance layer as a Bessel well: the one mode of the leaky top of layer 2
// (bounded by `poly`) becomes one Bessel well on the top of layer 2. The resistance layer is the
// model's own (an aquitard's RRES on the top of layer 2, head 100 above it), so that the exact form
// takes a typed resistance there between the two layers.
void PushBesselWell(std::int32_t poly, Cd z = Cd(0.0, 0.0)) {
  bessel_support::ResistanceLayerOnTopOf(2, kC, 100.0);
  WarelData.exact = kTrue;
  WaPut(kTrue, 2, poly, kC);
  Lf confined = kFalse;
  const std::vector<std::int32_t> label(16, ' ');
  WaSetupWell(2, 2, confined, z, kQ, kRw, label.data());
}

void TwoAquifers() {
  // The elements set up below are placed in the model's frame: the origin stays at (0, 0), though
  // the reference point lies 20 km away.
  SetModelOrigin(0.0, 0.0);
  RunScript({"aquifer", "perm 8", "thick 10", "base 0", "laye 2", "perm 20", "thick 10", "base -20", "retu",
             "refe", "laye 1", "20000 0 100", "laye 2", "20000 0 100", "retu", "well", "laye 2", "give",
             "0 0 1000 0.3", "retu"});
}

// h2 of the closed form: h0 - Q/(2 pi T2) f(r/lambda): the well's logarithm and that of the leakage
// it draws through the top cancel.
double ClosedHead2(double h0, double f) { return h0 - kQ / (2.0 * kPi * kT2) * f; }

// [SECTION] The well under a resistance layer
TEST(BesselWellLeakyTopTest, LowerAquiferFollowsTheClosedForm) {
  TwoAquifers();
  ASSERT_EQ(LayerCount(), 2);
  const std::int32_t poly = Store({Cd(-5e4, -5e4), Cd(5e4, -5e4), Cd(5e4, 5e4), Cd(-5e4, 5e4)}, "big");
  host::Host().errorLines.clear();
  PushBesselWell(poly);
  const BesselWellDataData& d = BesselWellData;
  ASSERT_EQ(d.count, 1);
  EXPECT_TRUE(host::Host().errorLines.empty());
  EXPECT_EQ(d.side(2, 1), 1);
  EXPECT_TRUE(IsTrue(d.onLayer(2, 1)));
  EXPECT_FALSE(IsTrue(d.onLayer(1, 1)));
  EXPECT_EQ(d.perLayerSide(2, 1), 1);
  EXPECT_NEAR(d.omega(1), 1.0 / kLambda, 1e-9 / kLambda);
  // The leakage through the top carries the whole discharge.
  EXPECT_NEAR(std::fabs(d.Q(1)), kQ, 1e-2);
  RunScript({"solv"});
  const double h0 = 100.0;
  double worstTapered = 0.0, worstK0 = 0.0;
  for (double r : {1.0, 10.0, 100.0, 500.0, 1000.0}) {
    for (double angle : {0.3, 2.0, -2.5}) {
      SCOPED_TRACE(r);
      const Cd z = std::polar(r, angle);
      const double x = r / kLambda;
      const double h = HeadAtD(2, z);
      const double tapered = ClosedHead2(h0, x < BwTableSet.r0 ? BwBessK0(x) : 0.0);
      EXPECT_NEAR(h, tapered, 1e-4);
      worstTapered = std::max(worstTapered, std::fabs(h - tapered));
      worstK0 = std::max(worstK0, std::fabs(h - ClosedHead2(h0, TrueK0(x))));
    }
  }
  std::cout << "Bessel well under a resistance layer: largest head difference " << worstTapered
            << " from the tapered form, " << worstK0 << " from the K0 form\n";

  // The leakage through the top of layer 2 integrated over the R0 circle: the well's discharge (the
  // Laplacian uses the untapered K0 polynomial: within 2%).
  const double cut = BwTableSet.r0 * kLambda;
  const int n = 4000;
  double total = 0.0;
  for (int k = 0; k < n; ++k) {
    const double r = kRw + (cut - kRw) * (k + 0.5) / n;
    total += 2.0 * kPi * r * BwLeakage(2, 2, Cd(r, 0.0), 0.0) * (cut - kRw) / n;
  }
  EXPECT_NEAR(std::fabs(total), kQ, 0.02 * kQ);
  std::cout << "leakage through the top of layer 2 over the R0 circle " << total << ", Q " << kQ << "\n";
  EXPECT_EQ(BwLeakage(2, 3, Cd(10.0, 0.0), 0.0), 0.0);  // the bottom of layer 2 carries nothing
  EXPECT_EQ(BwLeakage(1, 2, Cd(10.0, 0.0), 0.0), 0.0);  // nor the layer above
  // The upper aquifer keeps its reference head: the well takes no part in it.
  EXPECT_NEAR(HeadAtD(1, Cd(10.0, 0.0)), h0, 1e-9);
}

// [SECTION] A boundary cut by the R0 circle
class BesselWellSidesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenConsoleUnits();
    testing_support::SetLayer(1, 8.0, 10.0, 0.0);
    testing_support::SetLayer(2, 20.0, 10.0, -20.0);
    poly_ = Store({Cd(-300, -200), Cd(400, -250), Cd(350, 300), Cd(-250, 350)});
    PushBesselWell(poly_, Cd(20.0, 10.0));
    ASSERT_EQ(BesselWellData.count, 1);
  }
  static double Phi(Cd z) {
    Cd omega;
    BwPotentialD(omega, 2, z);
    return omega.real();
  }
  std::int32_t poly_ = 0;
};

TEST_F(BesselWellSidesTest, PotentialIsContinuousAcrossTheBoundary) {
  const BesselWellDataData& d = BesselWellData;
  for (std::int32_t j = 1; j <= 4; ++j) EXPECT_TRUE(IsTrue(d.sides(j, 1).active)) << j;
  const std::vector<Cd> v = polytest_support::Vertices(poly_);
  const double s = d.strength(1);
  for (std::size_t k = 0; k < v.size(); ++k) {
    const Cd za = v[k], zb = v[(k + 1) % v.size()];
    const Cd n = Cd(0.0, -1.0) * (zb - za) / std::abs(zb - za);
    for (double t : {0.02, 0.25, 0.6, 0.97}) {
      SCOPED_TRACE(t);
      const Cd z = za + t * (zb - za);
      const double jump = s * BwBessK0(d.omega(1) * std::abs(z - d.position(1)));
      EXPECT_GT(std::fabs(jump), 1.0);
      EXPECT_NEAR(Phi(z - 1e-3 * n), Phi(z + 1e-3 * n), 2e-3 * std::fabs(jump));
    }
  }
}

TEST_F(BesselWellSidesTest, DischargeIsMinusTheGradient) {
  // The dilogarithms of the potential are truncated series, whose derivatives are not the derivative
  // of the closed form: with long series (TERMS 9990) the two agree closely away from the ends of the
  // sides; within the end expansions (a corner's singularity radius) the segment integrals keep their
  // 300-term table and the gradient follows to a few per cent.
  BesselWellData.termFactor = 9990;
  struct Case {
    Cd z;
    double tolerance;  // relative to |W|
  };
  for (const Case& c : {Case{Cd(100, 50), 1e-4}, Case{Cd(-200, 300), 1e-4}, Case{Cd(500, 10), 1e-4},
                        Case{Cd(2000, -900), 1e-4}, Case{Cd(30, 10.5), 1e-4}, Case{Cd(395, 0), 1e-4},
                        Case{Cd(-290, -195), 2e-3}, Case{Cd(405, -255), 0.06}}) {
    SCOPED_TRACE(c.z.real());
    const Cd z = c.z;
    const double h = 1e-4;
    const double dx = (Phi(z + h) - Phi(z - h)) / (2.0 * h);
    const double dy = (Phi(z + Cd(0.0, h)) - Phi(z - Cd(0.0, h))) / (2.0 * h);
    Cd omega;
    BwPotentialD(omega, 2, z);
    Cd w;
    BwDischargeD(w, 2, z);
    EXPECT_LT(std::abs(w - Cd(-dx, dy)), c.tolerance * std::abs(w));
  }
  // The end expansions against the dilogarithm form they replace near the corners.
  for (Cd z : {Cd(405, -255), Cd(395, -245), Cd(-290, -195), Cd(-305, -205)}) {
    for (std::int32_t j = 1; j <= 4; ++j) {
      Cd expansion, general;
      BesselWellData.singularityRadius = 0.1;
      BwSidePotential(expansion, z, j, 1);
      BesselWellData.singularityRadius = 1e-9;
      BwSidePotential(general, z, j, 1);
      EXPECT_LT(std::abs(expansion - general), 1e-4) << z << " side " << j;
    }
  }
}

TEST_F(BesselWellSidesTest, SegmentIntegralMatchesQuadrature) {
  const BwSideData& s = BesselWellData.sides(1, 1);
  for (Cd Z : {Cd(0.3, 0.8), Cd(-0.5, -1.2), Cd(1.5, 0.4), Cd(0.1, 3.0)}) {
    for (std::int32_t kind : {1, 2}) {
      const Cd q = kind == 1 ? s.pole : std::conj(s.pole);
      const int n = 200000;
      Cd sum(0.0, 0.0);
      for (int k = 0; k < n; ++k) {
        const double zeta = -1.0 + 2.0 * (k + 0.5) / n;
        sum += std::log(Cd(zeta, 0.0) - q) / (Z - zeta) * (2.0 / n);
      }
      Cd out;
      BwLogSegment(out, kind, Z, 1, 1);
      // The dilogarithms are truncated series (at most 100 terms by default).
      EXPECT_NEAR(out.real(), sum.real(), 2e-2) << Z << " kind " << kind;
      EXPECT_NEAR(out.imag(), sum.imag(), 2e-2) << Z << " kind " << kind;
      Cd deriv, up, down;
      BwDilogSideDeriv(deriv, kind, Z, 1, 1);
      BwLogSegment(up, kind, Z + 1e-5, 1, 1);
      BwLogSegment(down, kind, Z - 1e-5, 1, 1);
      EXPECT_NEAR(std::abs(deriv - (up - down) / 2e-5), 0.0, 1e-3 * (1.0 + std::abs(deriv)));
    }
  }
  Cd li2;
  BwDilog(li2, Cd(1.0, 0.0));
  EXPECT_NEAR(li2.real(), kPi * kPi / 6.0, 1e-12);
  BwDilog(li2, Cd(0.0, 0.0));
  EXPECT_EQ(li2, Cd(0.0, 0.0));
}

// The mode functions of the well against differences of its mode value: inside the boundary and
// the R0 circle, inside the well radius, beyond the cut-off and outside the boundary.
TEST_F(BesselWellSidesTest, ModeFunctionsFollowDifferencesOfTheValue) {
  const BesselWellDataData& d = BesselWellData;
  const Cd zc = d.position(1);
  const double rw = d.radius(1), om = d.omega(1);
  auto V = [](Cd p) { return BwModeValue(p, 1); };
  for (Cd z : {Cd(100, 50), Cd(-150, 200), Cd(300, -100), Cd(22, 9)}) {
    SCOPED_TRACE(z);
    ASSERT_NE(V(z), 0.0);
    const double h = 1e-3;
    const double dx = (V(z + h) - V(z - h)) / (2.0 * h);
    const double dy = (V(z + Cd(0.0, h)) - V(z - Cd(0.0, h))) / (2.0 * h);
    Cd w;
    BwModeGradient(w, z, 1);
    const double scale = std::abs(Cd(dx, dy));
    EXPECT_NEAR(w.real(), dx, 1e-6 * scale);
    EXPECT_NEAR(w.imag(), -dy, 1e-6 * scale);
    const Cd u = (z - zc) / std::abs(z - zc);
    EXPECT_NEAR(BwModeSlope(z, 1), dx * u.real() + dy * u.imag(), 1e-6 * scale);
    // A short step: the difference's own error on the logarithm near the well grows as (k/r)^2.
    const double k = 3e-4 * std::abs(z - zc);
    const double lap = (V(z + k) + V(z - k) + V(z + Cd(0.0, k)) + V(z - Cd(0.0, k)) - 4.0 * V(z)) / (k * k);
    EXPECT_NEAR(BwModeLaplacian(z, 1), lap, 1e-3 * std::fabs(lap));
    // The leakage through the element's side, the top of layer 2, is the strength times it (a
    // bottom side's has the other sign).
    EXPECT_DOUBLE_EQ(BwLeakage(2, 2, z, 0.0), d.strength(1) * BwModeLaplacian(z, 1));
  }
  // Inside the well radius: the value and the Laplacian at the radius, no slope or gradient.
  const Cd in = zc + Cd(0.1, -0.05), atRadius = zc + Cd(rw, 0.0);
  EXPECT_EQ(V(in), BwBessK0(om * rw));
  EXPECT_EQ(BwModeSlope(in, 1), 0.0);
  Cd w;
  BwModeGradient(w, in, 1);
  EXPECT_EQ(w, Cd(0.0, 0.0));
  EXPECT_NE(BwModeLaplacian(in, 1), 0.0);
  EXPECT_EQ(BwModeLaplacian(in, 1), BwModeLaplacian(atRadius, 1));
  // Outside the boundary: nothing.
  for (Cd z : {Cd(-350, 0), Cd(500, 500)}) {
    SCOPED_TRACE(z);
    BwModeGradient(w, z, 1);
    EXPECT_EQ(V(z), 0.0);
    EXPECT_EQ(BwModeSlope(z, 1), 0.0);
    EXPECT_EQ(w, Cd(0.0, 0.0));
    EXPECT_EQ(BwModeLaplacian(z, 1), 0.0);
  }
  // Beyond the cut-off inside the boundary: nothing either.
  BesselWellData.omega(1) = BwTableSet.r0 / 100.0;  // the cut-off at r = 100
  const Cd beyond = zc + Cd(0.0, 100.5);
  BwModeGradient(w, beyond, 1);
  EXPECT_EQ(V(beyond), 0.0);
  EXPECT_EQ(w, Cd(0.0, 0.0));
  EXPECT_EQ(BwModeLaplacian(beyond, 1), 0.0);
  EXPECT_NE(V(zc + Cd(0.0, 99.0)), 0.0);
}

// The jump function of each side's active piece: its real part on the piece is minus the mode
// value, and its imaginary part, the stream function of the cut, runs on from side to side.
TEST_F(BesselWellSidesTest, JumpFunctionCarriesTheCutAlongEachPiece) {
  const BesselWellDataData& d = BesselWellData;
  const double om = d.omega(1);
  double carried = 0.0;
  for (std::int32_t j = 1; j <= 4; ++j) {
    SCOPED_TRACE(j);
    const BwSideData& s = d.sides(j, 1);
    ASSERT_TRUE(IsTrue(s.active));
    for (double t : {0.0, 0.1, 0.5, 0.93, 1.0}) {
      const Cd z = s.startPoint + t * (s.endPoint - s.startPoint);
      Cd J;
      BwPieceJumpAt(J, z, j, 1);
      const double f = BwBessK0(om * std::abs(z - d.position(1)));
      EXPECT_NEAR(J.real(), -f, 1e-9 * std::fabs(f)) << t;
      if (t == 0.0) {
        EXPECT_NEAR(J.imag(), carried, 1e-9) << "start";
      }
      if (t == 1.0) carried = J.imag();
    }
  }
  EXPECT_NEAR(carried, d.totalJump(1), 1e-9);
  // At the well itself (the pole of every piece) the logarithms stay finite.
  for (std::int32_t j = 1; j <= 4; ++j) {
    Cd J;
    BwPieceJumpAt(J, d.position(1), j, 1);
    EXPECT_TRUE(std::isfinite(J.real()) && std::isfinite(J.imag())) << j;
  }
  Cd J(1.0, 1.0);
  BwPieceJumpAt(J, Cd(0.0, 0.0), 5, 1);  // no such side
  EXPECT_EQ(J, Cd(0.0, 0.0));
}

// [SECTION] Store, reset and the menu
TEST(BesselWellStoreTest, PolygonAtTheVertexLimitIsStoredWhole) {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 8.0, 10.0, 0.0);
  testing_support::SetLayer(2, 20.0, 10.0, -20.0);
  std::vector<Cd> v;
  for (int k = 0; k < kMaxPolygonVertices; ++k) v.push_back(std::polar(500.0, 2.0 * kPi * k / kMaxPolygonVertices));
  BnStorePolygon(v.data(), static_cast<std::int32_t>(v.size()), nullptr, 0);
  const std::int32_t poly = BnPolygonCount();
  ASSERT_EQ(BnVertexCount(poly), kMaxPolygonVertices);
  PushBesselWell(poly);
  const BesselWellDataData& d = BesselWellData;
  ASSERT_EQ(d.count, 1);
  EXPECT_EQ(d.cornerCount(1), kMaxPolygonVertices);
  EXPECT_EQ(d.corners(kMaxPolygonVertices + 1, 1), d.corners(1, 1));
  EXPECT_TRUE(IsTrue(d.wellInside(1)));
  // The 500 m circle lies inside the R0 circle (956 m): every side is active.
  for (std::int32_t j = 1; j <= kMaxPolygonVertices; ++j) EXPECT_TRUE(IsTrue(d.sides(j, 1).active));
  BwReset();
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.farRadius, 3.0);
  EXPECT_EQ(d.perLayerSide(2, 1), 0);
  EXPECT_FALSE(IsTrue(d.onLayer(2, 1)));
  Cd omega;
  BwPotentialD(omega, 2, Cd(10.0, 0.0));
  EXPECT_EQ(omega, Cd(0.0, 0.0));
}

TEST(BesselWellMenuTest, LinesAreCheckedBeforeTheyStore) {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 8.0, 10.0, 0.0);
  std::vector<double> matrix(16, 0.0), work(16, 0.0);
  std::int32_t n = 4, length = 16;
  const BesselWellDataData& d = BesselWellData;
  EXPECT_EQ(d.farRadius, 3.0);  // as the model reset leaves it
  RunMenu({"boun", "lamb 0", "lamb -5", "give", "1 1 1", "lamb 200", "boun", "0 0", "100 0", "50 50", "far 1.5 20",
           "give", "1 2 3 abc", "", "1 2 3 [W1]", "4 5 6", "retu"},
          [&] { BesselWellMenu(matrix.data(), n, work.data(), length); });
  const std::vector<std::string> errors = [] {
    std::vector<std::string> out;
    for (const auto& l : host::Host().errorLines) out.push_back(l);
    return out;
  }();
  const std::vector<std::string> expected = {
      "+++YOU MUST SET A VALUE FOR Lambda=1/omega FIRST+++",
      "++++ILLEGAL OR MISSING PARAMETERS++++",
      "++++ILLEGAL OR MISSING PARAMETERS++++",
      "+++YOU MUST SET THE BOUNDARY OF THE ELEMENT FIRST+++",
      "+++MAXIMUM NUMBER OF CORNERS    2 EXCEEDED+++",
      "+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO   20",
      "WHICH IS GREATER THAN THE MAXIMUM OF   13 THE NUMBER HAS BEEN SET TO",
      "THE MAXIMUM :   13 +++",
      "+++THIS LINE CANNOT TAKE WORD 4 AS A NUMBER (abc); NOT TAKEN+++",
      "+++ILLEGAL OR MISSING PARAMETERS IN BESSELWELL+++",
      "+++MAXIMUM NUMBER OF BESSEL WELLS,    1 EXCEEDED+++",
  };
  EXPECT_EQ(errors, expected);
  ASSERT_EQ(d.count, 1);
  EXPECT_EQ(d.position(1), Cd(1.0, 2.0));
  EXPECT_EQ(d.Q(1), 3.0f);
  EXPECT_EQ(d.cornerCount(1), 2);
  EXPECT_FLOAT_EQ(static_cast<float>(d.omega(1)), 1.0f / 200.0f);
  EXPECT_EQ(d.farTerms, 13);
  EXPECT_EQ(d.farRadius, 1.5);
  EXPECT_TRUE(IsTrue(d.ownBoundary(1)));
  // The two corners keep their order and get their closing copy.
  EXPECT_EQ(d.boundary(1), std::complex<float>(0.0f, 0.0f));
  EXPECT_EQ(d.boundary(2), std::complex<float>(100.0f, 0.0f));
  EXPECT_EQ(d.boundary(3), d.boundary(1));
  Label label;
  UnpackLabelAt(1, label, d.label.data);
  EXPECT_EQ(std::string(label.view()).substr(0, 4), "[W1]");
  // RETU built the new well: a 2-corner boundary holds no interior, so no Bessel term is left.
  EXPECT_NE(d.strength(1), 0.0);
  EXPECT_FALSE(IsTrue(d.wellInside(1)));
}

}  // namespace besselwell_test
}  // namespace engine
