// Double-root element function: the map of a slit onto the circle, the element's potential on both
// sides, the discharge against minus the gradient of the potential for every kind with poles, the
// unit influences summed against the function, the pole positions, the map back and the layer sums.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "engine/curvilinear/droot.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace drootfield_test {

using Cf = std::complex<float>;

// Appends an element directly to the table (as the menu stores it), orders the table and gives the
// coefficients: a_1..a_N, then the pole coefficients c_jk pole after pole.
std::int32_t AddElement(std::int32_t kind, Cf z1, Cf z2, std::int32_t points, std::int32_t poles = 0,
                        std::int32_t order = 1, float delta = 0.5f, std::int32_t layer = 1) {
  DrootDataData& d = DrootData;
  const std::int32_t n = ++d.count;
  d.kind(n) = kind;
  d.layer(n) = layer;
  d.z1(n) = z1;
  d.z2(n) = z2;
  d.controlPoints(n) = points;
  d.poles(n) = poles;
  d.poleOrder(n) = order;
  d.polyTerms(n) = points - (poles > 0 ? 2 * order * (poles - 1) : 0);
  d.poleRadius(n) = (1.0f - delta) * d.radius;
  d.transmissivity(n) = kind == kDrCrack ? 100.0f : 0.0f;
  d.resistance(n) = kind == kDrLeakyWall ? 100.0f : 0.0f;
  d.polyTotal += d.polyTerms(n);
  d.poleTotal += poles * order;
  d.kindCount(kind, layer) += 1;
  DrootSort();
  return n;
}

void SetCoefficients(std::int32_t n, const std::vector<float>& a, const std::vector<Cf>& c = {}) {
  DrootDataData& d = DrootData;
  for (std::size_t k = 0; k < a.size(); ++k) d.polyStore(d.polyOffset(n) + static_cast<std::int32_t>(k)) = a[k];
  for (std::size_t k = 0; k < c.size(); ++k) d.poleStore(d.poleOffset(n) + static_cast<std::int32_t>(k)) = c[k];
}

TEST(DrootMap, SlitExampleOnBothSidesForCrackAndWall) {
  // Unit coefficient a_1 on the slit -1..1 with R = 2: zeta = 2 (0.5 + 0.8660254 i) on the left side.
  struct Case {
    std::int32_t kind;
    Cf left;
  };
  const Case cases[] = {{kDrCrack, Cf(0.25f, -0.4330127f)}, {kDrImpermeable, Cf(-0.4330127f, -0.25f)}};
  for (const Case& c : cases) {
    DrReset();
    const std::int32_t n = AddElement(c.kind, Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 1);
    SetCoefficients(n, {1.0f});
    Cf zeta;
    DrZeta(zeta, Cf(0.5f, 0.0f), Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f));
    EXPECT_NEAR(zeta.real(), 1.0f, 1e-6f);
    EXPECT_NEAR(zeta.imag(), 1.7320508f, 1e-6f);
    Cf omega;
    CFDRDL(omega, 0, n, Cf(0.5f, 0.0f));
    EXPECT_NEAR(omega.real(), c.left.real(), 1e-6f) << c.kind;
    EXPECT_NEAR(omega.imag(), c.left.imag(), 1e-6f) << c.kind;
    // Just right of the slit the function takes the conjugate value (before the wall factor).
    CFDRDL(omega, 0, n, Cf(0.5f, -1e-6f));
    const Cf f = c.kind == kDrCrack ? omega : omega * Cf(0.0f, 1.0f);
    const Cf fLeft = c.kind == kDrCrack ? c.left : c.left * Cf(0.0f, 1.0f);
    EXPECT_NEAR(f.real(), fLeft.real(), 1e-5f);
    EXPECT_NEAR(f.imag(), -fLeft.imag(), 1e-5f);
  }
}

TEST(DrootMap, PolesMapBackAndEndPoints) {
  DrReset();
  const Cf z1(0.0f, 0.0f), z2(10.0f, 4.0f);
  const std::int32_t n = AddElement(kDrDrain, z1, z2, 9, 3, 1);
  // DELTA 0.5 and R 2: the poles lie on the unit circle at 1, i and -1.
  const Cf expected[] = {Cf(1.0f, 0.0f), Cf(0.0f, 1.0f), Cf(-1.0f, 0.0f)};
  for (std::int32_t j = 1; j <= 3; ++j) {
    Cf pole;
    DrPoleAt(pole, n, j);
    EXPECT_NEAR(pole.real(), expected[j - 1].real(), 1e-6f);
    EXPECT_NEAR(pole.imag(), expected[j - 1].imag(), 1e-6f);
  }
  struct Back {
    Cf zeta, z;
  };
  const Back backs[] = {{Cf(2.0f, 0.0f), z2}, {Cf(-2.0f, 0.0f), z1}, {Cf(0.0f, 2.0f), (z1 + z2) / 2.0f}};
  for (const Back& b : backs) {
    Cf z;
    DrPointAt(z, n, b.zeta);
    EXPECT_NEAR(z.real(), b.z.real(), 1e-5f);
    EXPECT_NEAR(z.imag(), b.z.imag(), 1e-5f);
    // And the map sends the point back onto the circle.
    Cf zeta;
    DrZeta(zeta, z, z1, z2);
    EXPECT_NEAR(std::abs(zeta), 2.0f, 1e-4f);
  }
}

// An element of every kind with three poles of order two (13 degrees of freedom, N = 5) and
// arbitrary coefficients.
std::int32_t PoleElement(std::int32_t kind) {
  DrReset();
  const std::int32_t n = AddElement(kind, Cf(-3.0f, 1.0f), Cf(5.0f, 2.0f), 13, 3, 2);
  EXPECT_EQ(DrootData.polyTerms(n), 5);
  SetCoefficients(n, {0.7f, -0.3f, 0.2f, 0.05f, -0.1f},
                  {Cf(0.4f, 0.0f), Cf(-0.2f, 0.0f), Cf(0.3f, -0.25f), Cf(0.1f, 0.15f), Cf(-0.35f, 0.0f), Cf(0.2f, 0.0f)});
  return n;
}

const std::vector<Cf> kPoints = {Cf(0.0f, 3.0f), Cf(1.0f, 0.5f), Cf(-5.0f, -1.0f), Cf(8.0f, 6.0f), Cf(2.0f, 1.2f),
                                 Cf(-3.5f, 1.0f), Cf(20.0f, -15.0f)};

TEST(DrootFunction, DischargeIsMinusTheGradientOfThePotential) {
  for (std::int32_t kind = 1; kind <= kDrKinds; ++kind) {
    const std::int32_t n = PoleElement(kind);
    for (const Cf z : kPoints) {
      const float h = 1e-3f;
      Cf ox1, ox2, oy1, oy2, w;
      CFDRDL(ox1, 0, n, z + Cf(h, 0.0f));
      CFDRDL(ox2, 0, n, z - Cf(h, 0.0f));
      CFDRDL(oy1, 0, n, z + Cf(0.0f, h));
      CFDRDL(oy2, 0, n, z - Cf(0.0f, h));
      CFDRDL(w, 1, n, z);
      // Qx = -dPhi/dx, Qy = -dPhi/dy; W = Qx - i Qy.
      const float qx = -(ox1.real() - ox2.real()) / (2.0f * h);
      const float qy = -(oy1.real() - oy2.real()) / (2.0f * h);
      const float tol = 2e-3f * (1.0f + std::abs(w));
      EXPECT_NEAR(w.real(), qx, tol) << "kind " << kind << " z " << z;
      EXPECT_NEAR(-w.imag(), qy, tol) << "kind " << kind << " z " << z;
      // Cauchy-Riemann: Qx = -dPsi/dy as well.
      EXPECT_NEAR(w.real(), -(oy1.imag() - oy2.imag()) / (2.0f * h), tol) << "kind " << kind;
    }
  }
}

TEST(DrootFunction, UnitInfluencesSumToTheFunction) {
  for (std::int32_t kind = 1; kind <= kDrKinds; ++kind) {
    const std::int32_t n = PoleElement(kind);
    const DrootDataData& d = DrootData;
    // Degrees of freedom in their order: a_1..a_5, Re c_11, Re c_12, Re c_21, Im c_21, Re c_22,
    // Im c_22, Re c_31, Re c_32.
    std::vector<float> dof;
    for (std::int32_t k = 0; k < 5; ++k) dof.push_back(d.polyStore(d.polyOffset(n) + k));
    const std::int32_t p = d.poleOffset(n);
    dof.insert(dof.end(), {d.poleStore(p).real(), d.poleStore(p + 1).real(), d.poleStore(p + 2).real(),
                           d.poleStore(p + 2).imag(), d.poleStore(p + 3).real(), d.poleStore(p + 3).imag(),
                           d.poleStore(p + 4).real(), d.poleStore(p + 5).real()});
    ASSERT_EQ(dof.size(), 13u);
    const bool wall = kind == kDrLeakyWall || kind == kDrImpermeable;
    for (const Cf z : kPoints) {
      for (std::int32_t mode : {0, 1}) {
        Cf sum(0.0f, 0.0f);
        for (std::int32_t k = 1; k <= 13; ++k) {
          Cf v, zeta;
          DrCoef(v, mode, n, k, z, d.z1(n), d.z2(n), zeta, kFalse);
          sum += dof[static_cast<std::size_t>(k - 1)] * v;
        }
        if (wall) sum *= Cf(0.0f, -1.0f);
        Cf f;
        CFDRDL(f, mode, n, z);
        EXPECT_NEAR(sum.real(), f.real(), 1e-5f * (1.0f + std::abs(f))) << kind << " mode " << mode;
        EXPECT_NEAR(sum.imag(), f.imag(), 1e-5f * (1.0f + std::abs(f))) << kind << " mode " << mode;
      }
    }
  }
}

TEST(DrootFunction, CanalLogarithmAndFarField) {
  // A canal with N = 2: a_1 / zeta + (a_2 / 2 pi) ln zeta; far away zeta ~ 4 R (z - zm)/(z2 - z1).
  DrReset();
  const std::int32_t n = AddElement(kDrCanal, Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 2);
  SetCoefficients(n, {0.0f, 2.0f});
  Cf omega;
  const Cf z(300.0f, 400.0f);
  CFDRDL(omega, 0, n, z);
  const double expected = 2.0 / (2.0 * M_PI) * std::log(4.0 * 2.0 * 500.0 / 2.0);
  EXPECT_NEAR(omega.real(), expected, 1e-5);
  // The discharge of a canal far away is that of a well of discharge a_N.
  Cf w;
  CFDRDL(w, 1, n, z);
  const std::complex<double> well = 2.0 / (2.0 * M_PI) / std::complex<double>(300.0, 400.0);
  EXPECT_NEAR(w.real(), -well.real(), 1e-6);
  EXPECT_NEAR(w.imag(), -well.imag(), 1e-6);
}

TEST(DrootFunction, LayerSumsTakeOnlyTheLayersElements) {
  DrReset();
  AddElement(kDrCrack, Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 1, 0, 1, 0.5f, 2);
  AddElement(kDrDrain, Cf(3.0f, 0.0f), Cf(4.0f, 1.0f), 1, 0, 1, 0.5f, 1);
  // The table is ordered by layer: the drain comes first.
  EXPECT_EQ(DrootData.kind(1), kDrDrain);
  EXPECT_EQ(DrootData.layer(2), 2);
  SetCoefficients(1, {1.0f});
  SetCoefficients(2, {5.0f});
  const Cf z(2.0f, 2.0f);
  Cf sum1, sum2, e1, e2;
  DrPotential(sum1, 1, z);
  DrPotential(sum2, 2, z);
  CFDRDL(e1, 0, 1, z);
  CFDRDL(e2, 0, 2, z);
  EXPECT_EQ(sum1, e1);
  EXPECT_EQ(sum2, e2);
  DrDischarge(sum1, 3, z);
  EXPECT_EQ(sum1, Cf(0.0f, 0.0f));
}

TEST(DrootFunctionDeathTest, SinglePoleEndsInTheFatalStop) {
  DrReset();
  const std::int32_t n = AddElement(kDrCrack, Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), 5, 2, 1);
  DrootData.poles(n) = 1;
  testing_support::OpenConsoleUnits();
  EXPECT_EXIT(
      {
        dup2(2, 1);
        Cf omega;
        CFDRDL(omega, 0, n, Cf(0.0f, 3.0f));
      },
      testing::ExitedWithCode(1), "ILLEGAL CALL IN CFDRDL");
}

}  // namespace drootfield_test
}  // namespace engine
