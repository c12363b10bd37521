// Doublet field against independent numbers: the Cauchy integral of the jump by quadrature,
// discharge as minus the gradient of the potential, near and far forms where they meet, the jump
// across the line, the unit influences, the far-field term cap and the table's limits at entry.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "engine/aquifer/doublet.hpp"
#include "engine/shell/fileunits.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace doubletfield_test {

using Cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// A doublet from z1 to z2 of order 4 with strengths s (layer 1).
const Cd kZ1(2.0, 1.0), kZ2(8.0, 5.0);
const double kS[4] = {1.5, -0.7, 0.4, 0.25};

void MakeDoublet() {
  DbReset();
  DbAddSide(kZ1, kZ2, 1, 4, 2, 8);
  for (int h = 1; h <= 4; ++h) DoubletData.dbStrength(1)(h) = kS[h - 1];
  DbSeries();
}

double Mu(double X) {
  double t0 = 1.0, t1 = X, mu = kS[0] * t0 + kS[1] * t1;
  for (int h = 3; h <= 4; ++h) {
    const double t2 = 2.0 * X * t1 - t0;
    mu += kS[h - 1] * t2;
    t0 = t1;
    t1 = t2;
  }
  return mu;
}

// Omega(z) = 1/(2 pi i) integral_-1^1 mu(x)/(x - Z) dx by Gauss-Legendre on 400 panels.
Cd CauchyOmega(Cd z) {
  const Cd Z = (2.0 * z - kZ1 - kZ2) / (kZ2 - kZ1);
  const double g = 1.0 / std::sqrt(3.0);
  const int panels = 400;
  Cd sum(0.0, 0.0);
  for (int p = 0; p < panels; ++p) {
    const double a = -1.0 + 2.0 * p / panels, b = a + 2.0 / panels;
    const double c = 0.5 * (a + b), r = 0.5 * (b - a);
    for (const double t : {-g, g}) {
      const double x = c + r * t;
      sum += r * Mu(x) / (x - Z);
    }
  }
  return sum / Cd(0.0, 2.0 * kPi);
}

TEST(DoubletField, PotentialIsTheCauchyIntegralOfTheJumpNearAndFar) {
  MakeDoublet();
  for (const Cd z : {Cd(5.0, 6.0), Cd(0.0, 0.0), Cd(6.0, 2.0), Cd(30.0, -20.0), Cd(9.0, 5.5)}) {
    const Cd expected = CauchyOmega(z);
    const Cd got = DbOmegaOne(1, z);
    EXPECT_NEAR(got.real(), expected.real(), 1e-8) << z;
    EXPECT_NEAR(got.imag(), expected.imag(), 1e-8) << z;
    Cd layer;
    DbPotential(layer, 1, z);
    EXPECT_EQ(layer, got);
    DbPotential(layer, 2, z);
    EXPECT_EQ(layer, Cd(0.0, 0.0));
    // The box branch evaluates the doublets directly.
    std::complex<float> box;
    DbPotentialBox(box, 1, 1, std::complex<float>(static_cast<float>(z.real()), static_cast<float>(z.imag())));
    EXPECT_NEAR(std::abs(Cd(box.real(), box.imag()) - got), 0.0, 1e-5 * (1.0 + std::abs(got)));
  }
}

TEST(DoubletField, DischargeIsMinusTheGradientOfThePotential) {
  MakeDoublet();
  const double h = 1e-5;
  // Near field, far field and close to an end point.
  for (const Cd z : {Cd(5.0, 4.0), Cd(4.0, 2.5), Cd(25.0, 9.0), Cd(2.3, 0.9)}) {
    const double qx = -(DbOmegaOne(1, z + h).real() - DbOmegaOne(1, z - h).real()) / (2 * h);
    const double qy = -(DbOmegaOne(1, z + Cd(0, h)).real() - DbOmegaOne(1, z - Cd(0, h)).real()) / (2 * h);
    const Cd w = DbDischargeOne(1, z);
    const double scale = std::abs(w) + 1e-3;
    EXPECT_NEAR(w.real(), qx, 1e-6 * scale + 1e-8) << z;
    EXPECT_NEAR(-w.imag(), qy, 1e-6 * scale + 1e-8) << z;
  }
}

TEST(DoubletField, NearAndFarFormsAgreeWhereTheyMeet) {
  MakeDoublet();
  // On a circle just outside R = 2 (far), compared with the near form (R moved beyond the point).
  for (int k = 0; k < 8; ++k) {
    const Cd Z = 2.0001 * std::polar(1.0, 0.3 + k * kPi / 4);
    const Cd z = 0.5 * ((kZ2 - kZ1) * Z + kZ1 + kZ2);
    DoubletData.dbFarRadius = 2.0;
    const Cd far = DbOmegaOne(1, z), wfar = DbDischargeOne(1, z);
    DoubletData.dbFarRadius = 3.0;
    const Cd near = DbOmegaOne(1, z), wnear = DbDischargeOne(1, z);
    EXPECT_NEAR(std::abs(far - near), 0.0, 1e-12) << Z;
    EXPECT_NEAR(std::abs(wfar - wnear), 0.0, 1e-12) << Z;
  }
}

TEST(DoubletField, PotentialJumpsByMuAcrossTheLine) {
  MakeDoublet();
  const Cd normal = Cd(0.0, 1.0) * (kZ2 - kZ1) / std::abs(kZ2 - kZ1);  // towards the left side
  for (const double X : {-0.9, -0.3, 0.0, 0.45, 0.97}) {
    const Cd z = 0.5 * ((kZ2 - kZ1) * X + kZ1 + kZ2);
    const double left = DbOmegaOne(1, z + 1e-9 * normal).real();
    const double right = DbOmegaOne(1, z - 1e-9 * normal).real();
    EXPECT_NEAR(left - right, Mu(X), 1e-7) << X;
    EXPECT_NEAR(left, Mu(X) / 2.0, 1e-7) << X;
    EXPECT_NEAR(DbJump(1, z), Mu(X), 1e-12) << X;
  }
  // Within the tolerance of an end point the potential stays finite.
  EXPECT_TRUE(std::isfinite(DbOmegaOne(1, kZ1).real()));
  EXPECT_TRUE(std::isfinite(std::abs(DbDischargeOne(1, kZ2))));
}

TEST(DoubletField, UnitInfluencesSumToTheDoublet) {
  MakeDoublet();
  for (const Cd z : {Cd(5.0, 6.0), Cd(40.0, 1.0), Cd(3.0, 1.2)}) {
    Cd omega(0.0, 0.0), w(0.0, 0.0);
    double jump = 0.0;
    for (int h = 1; h <= 4; ++h) {
      Cd o, d;
      DbUnitPotential(o, 1, h, z);
      DbUnitDischarge(d, 1, h, z);
      omega += kS[h - 1] * o;
      w += kS[h - 1] * d;
      jump += kS[h - 1] * DbUnitJump(1, h, z);
    }
    EXPECT_NEAR(std::abs(omega - DbOmegaOne(1, z)), 0.0, 1e-10) << z;
    EXPECT_NEAR(std::abs(w - DbDischargeOne(1, z)), 0.0, 1e-10) << z;
    EXPECT_NEAR(jump, DbJump(1, z), 1e-12) << z;
  }
}

TEST(DoubletField, FarFieldTermsAreCappedAtTheStoredCoefficients) {
  DbReset();                                                  // R 2, T 200, Tmin 5
  EXPECT_EQ(DbFarTermCount(4.0 + 1e-9), kDbFarCoefficients);  // the formula gives 204 here
  EXPECT_EQ(DbFarTermCount(1e12), 5);
  EXPECT_EQ(DbFarTermCount(16.0), 5 + static_cast<int>(200.0 * 3.0 / 15.0));
}

TEST(DoubletTable, AddingChecksTheLimitsAndDuplicates) {
  testing_support::OpenConsoleUnits();
  DbReset();
  DbAddSide(Cd(0, 0), Cd(1, 0), 1, 6, 4, 24);
  DbAddSide(Cd(1, 0), Cd(0, 0), 1, 6, 4, 24);  // the same end points reversed: dropped
  DbAddSide(Cd(1, 0), Cd(0, 0), 2, 6, 4, 24);  // the same end points in another layer: a doublet of its own
  EXPECT_EQ(DbCount(), 2);
  EXPECT_EQ(DoubletData.dbLayer(2), 2);
  host::Host().errorLines.clear();
  DbAddSide(Cd(2, 0), Cd(3, 0), 1, 9, 5, 45);  // order and points beyond the tables
  EXPECT_EQ(DoubletData.dbOrder(3), 6);
  EXPECT_EQ(DoubletData.dbControlCount(3), 24);
  EXPECT_EQ(DoubletData.dbOverspec(3), 4);
  DbAddSide(Cd(3, 0), Cd(4, 0), 1, 9, 5, 45);  // the same clamp is reported once
  ASSERT_EQ(host::Host().errorLines.size(), 1u);
  EXPECT_EQ(host::Host().errorLines[0],
            "+++DOUBLET ORDER 6, OVERSPEC  4, CONTROLPOINTS 24 (ORDER 1-6, <= 24 POINTS)+++");
  DbAdd(1, Cd(5, 0), Cd(6, 0), 2, 50);  // the front end's push: 100 points asked for
  EXPECT_EQ(DoubletData.dbControlCount(5), 24);
  EXPECT_EQ(DoubletData.dbOverspec(5), 12);
  DbAdd(1, Cd(6, 0), Cd(7, 0), 0, 0);
  EXPECT_EQ(DoubletData.dbOrder(6), 1);
  EXPECT_EQ(DoubletData.dbControlCount(6), 1);
  std::int32_t layer = 0, order = 0, over = 0;
  Cd a, b;
  DbGet(5, layer, a, b, order, over);
  EXPECT_EQ(order, 2);
  EXPECT_EQ(over, 12);

  // The table holds 3000; the next is refused with the table's message and nothing is stored.
  DbClear();
  for (int i = 0; i < kDbMax; ++i) DbAdd(1, Cd(i, 0), Cd(i, 1), 1, 1);
  host::Host().errorLines.clear();
  DbAddSide(Cd(-5, 0), Cd(-5, 1), 1, 1, 1, 1);
  DbAdd(1, Cd(-6, 0), Cd(-6, 1), 1, 1);
  EXPECT_EQ(DbCount(), kDbMax);
  ASSERT_EQ(host::Host().errorLines.size(), 2u);
  EXPECT_EQ(host::Host().errorLines[0], "+++max.number of elements,   3000 exceeded+++");
}

TEST(DoubletTable, ResetClearAndLayoutRecords) {
  DbReset();
  const std::int32_t minFarTerms = DoubletData.dbMinFarTerms;  // the user's: the model reset keeps it
  DoubletData.dbMinFarTerms = 7;
  DoubletData.dbTolerance = 0.5;
  DbAddSide(Cd(0, 0), Cd(10, 0), 1, 2, 2, 4);
  DbAddSide(Cd(0, 5), Cd(10, 5), 2, 2, 2, 4);
  DoubletData.dbStrength(1)(1) = 3.0;
  DbClear();
  EXPECT_EQ(DbCount(), 0);
  EXPECT_EQ(DoubletData.dbControlCount(1), 2);
  EXPECT_EQ(DoubletData.dbStrength(1)(1), 0.0);
  EXPECT_EQ(DoubletData.dbTolerance, 0.5);
  DbReset();
  EXPECT_EQ(DoubletData.dbTolerance, 1e-8);
  EXPECT_EQ(DoubletData.dbFarRadius, 2.0);
  EXPECT_EQ(DoubletData.dbMinFarTerms, 7);
  DoubletData.dbMinFarTerms = minFarTerms;
  EXPECT_TRUE(IsTrue(DbChanged()));

  DbAddSide(Cd(1.5, -2), Cd(3, 4), 1, 2, 2, 4);
  ASSERT_EQ(OpenUnit(31, "layout.txt", FileStatus::kUnknown), 0);
  WriteDoubletLayout(1, 31);
  WriteDoubletLayout(2, 31);
  CloseUnit(31);
  EXPECT_EQ(testing_support::ReadFile("layout.txt"),
            "\"doublet\" \"\"       -2\n"
            "  1.500000000000000D+00 -2.000000000000000D+00\n"
            "  3.000000000000000D+00  4.000000000000000D+00\n");
}

}  // namespace doubletfield_test
}  // namespace engine
