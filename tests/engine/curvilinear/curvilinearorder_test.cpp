// Element order tables: the degree blocks of straight, curved and tip elements for orders 0 to 12
// against the strength functions and the integrals their series expand (the function composed with
// the element's parameter by direct evaluation, the integrals by quadrature); block layout,
// clamping and a full table.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "host/host.hpp"
#include "tests/engine/curvilinear/quadrature.hpp"
#include "tests/engine/curvilinear/support.hpp"

namespace curvilinearorder_test {

using namespace engine;
using Cd = std::complex<double>;

class CuOrder : public cu_testing::CurvilinearTest {};

// T(k-1)(x) by its recurrence.
Cd Chebyshev(std::int32_t k, Cd x) {
  Cd t0 = 1.0, t1 = x;
  if (k == 1) return t0;
  for (std::int32_t j = 3; j <= k; ++j) {
    const Cd t2 = 2.0 * x * t1 - t0;
    t0 = t1;
    t1 = t2;
  }
  return t1;
}

// Strength function of degree k: (1 - t^2)^2 T(k-1)(t), or x^2 (1 - x)^2 T(k-1)(2x - 1) on a tip (the
// Chebyshev polynomial on the tip's own interval 0..1).
Cd Strength(std::int32_t k, Cd x, bool tip) {
  return tip ? x * x * (1.0 - x) * (1.0 - x) * Chebyshev(k, 2.0 * x - 1.0) : (1.0 - x * x) * (1.0 - x * x) * Chebyshev(k, x);
}

double RealEntry(std::int32_t p) { return CuGetRealTable(p); }
Cd ComplexEntry(std::int32_t p) {
  Cd z;
  CuGetComplexTable(z, p);
  return z;
}

// Polynomial sum c_m Z^m and expansion sum f_n Z^-n of a block.
template <class Entry>
Cd Polynomial(Entry entry, std::int32_t p, std::int32_t count, Cd Z) {
  Cd sum = 0.0;
  for (std::int32_t m = count - 1; m >= 0; --m) sum = sum * Z + Cd(entry(p + m));
  return sum;
}
// The rounding scale of those sums: sum of |c_m| |Z|^m (or |f_n| |Z|^-n).
template <class Entry>
double Magnitude(Entry entry, std::int32_t p, std::int32_t count, Cd Z, int sign) {
  double sum = 0.0;
  for (std::int32_t m = 0; m < count; ++m) sum += std::abs(Cd(entry(p + m))) * std::pow(std::abs(Z), sign * (m + (sign < 0)));
  return sum;
}
template <class Entry>
Cd Expansion(Entry entry, std::int32_t p, std::int32_t count, Cd Z) {
  Cd sum = 0.0;
  for (std::int32_t n = count; n >= 1; --n) sum = (sum + Cd(entry(p + n - 1))) / Z;
  return sum;
}

void Element(std::int32_t n, Cd G, bool straight) {
  CuPutBigG(n, G);
  CuPutStraight(n, ToLf(straight));
}

TEST_F(CuOrder, StraightAndCurvedBlocksForOrders0To12) {
  struct Shape {
    Cd G;
    bool straight;
  };
  for (const Shape& shape : {Shape{0.0, true}, Shape{{0.0, 0.15}, false}, Shape{{-0.2, 0.25}, false},
                             Shape{{0.1, -0.45}, false}}) {
    CuReset();
    for (std::int32_t order = 0; order <= 12; ++order) {
      const std::int32_t n = order + 1;
      Element(n, shape.G, shape.straight);
      std::int32_t o = order;
      ASSERT_TRUE(IsTrue(CuSetOrder(n, o)));
      EXPECT_EQ(CuGetOrder(n), order);
      for (std::int32_t k = 1; k <= order; ++k) {
        SCOPED_TRACE("G " + std::to_string(shape.G.real()) + "," + std::to_string(shape.G.imag()) + " order " +
                     std::to_string(order) + " degree " + std::to_string(k));
        ASSERT_EQ(CuGetNearCount(k, n), k + 4);
        ASSERT_EQ(CuGetFarCorrCount(k, n), 2 * k + 6);
        ASSERT_EQ(CuGetFarExpCount(k, n), 30);
        const std::int32_t near = CuGetNearPtr(k, n), corr = CuGetFarCorrPtr(k, n), exp = CuGetFarExpPtr(k, n);
        // The near block is the strength function in the element parameter.
        for (double t : {-1.0, -0.7, 0.0, 0.35, 0.9, 1.0}) {
          EXPECT_NEAR(Polynomial(RealEntry, near, k + 4, t).real(), Strength(k, t, false).real(), 1e-12) << t;
        }
        // Q(Z) = N(Z + G (Z^2 - 1)), evaluated directly.
        const auto Q = [&](Cd Z) { return Strength(k, Z + shape.G * (Z * Z - 1.0), false); };
        for (const Cd Z : {Cd(0.2, 0.3), Cd(-0.9, -0.4), Cd(1.2, 0.5)}) {
          const Cd integral = cu_testing::GaussLegendre([&](double t) { return (Q(t) - Q(Z)) / (t - Z); });
          const Cd series = Polynomial(ComplexEntry, corr, 2 * k + 6, Z);
          // Rounding scale: the terms of the sum and Q(Z) in the integrand.
          const double scale =
              1.0 + std::abs(integral) + std::abs(Q(Z)) + Magnitude(ComplexEntry, corr, 2 * k + 6, Z, 1);
          EXPECT_NEAR(std::abs(series - integral), 0.0, 1e-13 * scale) << Z;
        }
        for (const Cd Z : {Cd(5.0, 0.5), Cd(-3.0, -4.0)}) {
          const Cd integral = cu_testing::GaussLegendre([&](double t) { return Q(t) / (t - Z); });
          const Cd series = Expansion(ComplexEntry, exp, 30, Z);
          // Each coefficient sums large alternating terms of Q's power series: a looser bound.
          const double scale = 1.0 + std::abs(integral) + Magnitude(ComplexEntry, exp, 30, Z, -1);
          EXPECT_NEAR(std::abs(series - integral), 0.0, 1e-10 * scale) << Z;
        }
        // On a straight element the correction stops at degree k + 2.
        if (shape.straight) {
          for (std::int32_t m = k + 3; m < 2 * k + 6; ++m) EXPECT_EQ(ComplexEntry(corr + m), Cd(0.0)) << m;
        }
      }
    }
  }
}

TEST_F(CuOrder, TipBlocksForOrders0To12) {
  for (std::int32_t order = 0; order <= 12; ++order) {
    const std::int32_t n = order + 1;
    std::int32_t o = order;
    ASSERT_TRUE(IsTrue(CuSetOrderTip(n, o)));
    for (std::int32_t k = 1; k <= order; ++k) {
      SCOPED_TRACE("order " + std::to_string(order) + " degree " + std::to_string(k));
      ASSERT_EQ(CuGetNearCount(k, n), k + 4);
      ASSERT_EQ(CuGetFarCorrCount(k, n), k + 4);
      ASSERT_EQ(CuGetFarExpCount(k, n), 30);
      const std::int32_t near = CuGetNearPtr(k, n), corr = CuGetFarCorrPtr(k, n), exp = CuGetFarExpPtr(k, n);
      for (double x : {-1.0, 0.0, 0.25, 0.5, 1.0}) {
        EXPECT_NEAR(Polynomial(RealEntry, near, k + 4, x).real(), Strength(k, x, true).real(), 1e-12) << x;
      }
      // R(x) = x N(x); the series in W of the integrals over s of R(s^2), to rounding relative to
      // the size of the power coefficients.
      const auto R = [&](Cd x) { return x * Strength(k, x, true); };
      double size = 0.0;
      for (std::int32_t j = 0; j < k + 4; ++j) size += std::abs(RealEntry(near + j));
      for (const Cd W : {Cd(0.3, 0.2), Cd(-0.6, 0.0), Cd(1.1, -0.4)}) {
        const Cd integral = cu_testing::GaussLegendre([&](double s) { return (R(s * s) - R(W)) / (s * s - W); });
        EXPECT_NEAR(std::abs(Polynomial(RealEntry, corr, k + 4, W) - integral), 0.0, 1e-13 * size) << W;
      }
      for (const Cd W : {Cd(3.0, 0.0), Cd(-1.5, 2.5)}) {
        const Cd integral = cu_testing::GaussLegendre([&](double s) { return R(s * s) / (s * s - W); });
        EXPECT_NEAR(std::abs(Expansion(RealEntry, exp, 30, W) - integral), 0.0, 1e-13 * size) << W;
      }
    }
  }
}

TEST_F(CuOrder, FirstBlocksOfLowOrders) {
  Element(1, {0.0, 0.2}, false);
  std::int32_t o = 1;
  ASSERT_TRUE(IsTrue(CuSetOrder(1, o)));
  const double near1[] = {1, 0, -2, 0, 1};
  for (std::int32_t j = 0; j < 5; ++j) EXPECT_EQ(RealEntry(CuGetNearPtr(1, 1) + j), near1[j]);
  o = 2;
  ASSERT_TRUE(IsTrue(CuSetOrder(2, o)));
  const double near2[] = {0, 1, 0, -2, 0, 1};
  for (std::int32_t j = 0; j < 6; ++j) EXPECT_EQ(RealEntry(CuGetNearPtr(2, 2) + j), near2[j]);
  o = 2;
  ASSERT_TRUE(IsTrue(CuSetOrderTip(3, o)));
  const double tip1[] = {0, 0, 1, -2, 1};
  const double tip2[] = {0, 0, -1, 4, -5, 2};  // x^2 (1 - x)^2 (2x - 1)
  for (std::int32_t j = 0; j < 5; ++j) EXPECT_EQ(RealEntry(CuGetNearPtr(1, 3) + j), tip1[j]);
  for (std::int32_t j = 0; j < 6; ++j) EXPECT_EQ(RealEntry(CuGetNearPtr(2, 3) + j), tip2[j]);
}

TEST_F(CuOrder, BlockLayoutAndClamping) {
  // Order 0: totals only.
  Element(1, 0.0, true);
  std::int32_t o = 0;
  ASSERT_TRUE(IsTrue(CuSetOrder(1, o)));
  EXPECT_EQ(CuGetNumReal(), 4);
  EXPECT_EQ(CuGetNumComplex(), 36);
  EXPECT_EQ(CuGetNearTotalPtr(1), 1);
  EXPECT_EQ(CuGetFarCorrTotalPtr(1), 1);
  EXPECT_EQ(CuGetFarCorrTotalCount(1), 6);
  EXPECT_EQ(CuGetFarExpTotalPtr(1), 7);
  o = 0;
  ASSERT_TRUE(IsTrue(CuSetOrderTip(2, o)));
  EXPECT_EQ(CuGetNumReal(), 4 + 4 + 4 + 12);
  EXPECT_EQ(CuGetFarExpTotalCount(2), 12);

  // Order 2 after them: near(1), near(2), near total in the real table; correction(1),
  // expansion(1), correction(2), expansion(2), the two totals in the complex table.
  Element(3, {0.0, 0.1}, false);
  o = 2;
  ASSERT_TRUE(IsTrue(CuSetOrder(3, o)));
  EXPECT_EQ(CuGetNearPtr(1, 3), 25);
  EXPECT_EQ(CuGetNearPtr(2, 3), 30);
  EXPECT_EQ(CuGetNearTotalPtr(3), 36);
  EXPECT_EQ(CuGetNearTotalCount(3), 6);
  EXPECT_EQ(CuGetNumReal(), 41);
  EXPECT_EQ(CuGetFarCorrPtr(1, 3), 37);
  EXPECT_EQ(CuGetFarExpPtr(1, 3), 45);
  EXPECT_EQ(CuGetFarCorrPtr(2, 3), 75);
  EXPECT_EQ(CuGetFarExpPtr(2, 3), 85);
  EXPECT_EQ(CuGetFarCorrTotalPtr(3), 115);
  EXPECT_EQ(CuGetFarCorrTotalCount(3), 10);
  EXPECT_EQ(CuGetFarExpTotalPtr(3), 125);
  EXPECT_EQ(CuGetNumComplex(), 154);
  // The next element's blocks follow at once.
  Element(4, 0.0, true);
  o = 1;
  ASSERT_TRUE(IsTrue(CuSetOrder(4, o)));
  EXPECT_EQ(CuGetNearPtr(1, 4), CuGetNearTotalPtr(3) + CuGetNearTotalCount(3));
  // A tip: near(1), correction(1), expansion(1) and its totals, all real.
  o = 1;
  ASSERT_TRUE(IsTrue(CuSetOrderTip(5, o)));
  const std::int32_t base = CuGetNearTotalPtr(4) + CuGetNearTotalCount(4);
  EXPECT_EQ(CuGetNearPtr(1, 5), base);
  EXPECT_EQ(CuGetFarCorrPtr(1, 5), base + 5);
  EXPECT_EQ(CuGetFarExpPtr(1, 5), base + 10);
  EXPECT_EQ(CuGetNumReal(), base + 5 + 5 + 30 + 5 + 5 + 30 - 1);

  // Order 13 becomes 12 with the message, in the caller's variable; -1 becomes 0 silently.
  host::Host().errorLines.clear();
  o = 13;
  ASSERT_TRUE(IsTrue(CuSetOrder(6, o)));
  EXPECT_EQ(o, 12);
  EXPECT_EQ(CuGetOrder(6), 12);
  EXPECT_EQ(host::Host().errorLines,
            std::vector<std::string>{std::string(curvilinear_msg::kOrderMaximum) + "  12"});
  o = -1;
  ASSERT_TRUE(IsTrue(CuSetOrderTip(7, o)));
  EXPECT_EQ(o, 0);
  EXPECT_EQ(host::Host().errorLines.size(), 1u);
}

TEST_F(CuOrder, AFullTableRefusesTheOrderAndAppendsNothing) {
  CuPutNumReal(kCuMaxReal - 50);
  CuPutNumComplex(100);
  Element(1, 0.0, true);
  std::int32_t o = 12;
  EXPECT_FALSE(IsTrue(CuSetOrder(1, o)));
  EXPECT_EQ(CuGetNumReal(), kCuMaxReal - 50);
  EXPECT_EQ(CuGetNumComplex(), 100);
  EXPECT_EQ(host::Host().errorLines.size(), 2u);
  EXPECT_EQ(host::Host().errorLines.back(), curvilinear_msg::kCuAborted);
  o = 12;
  EXPECT_FALSE(IsTrue(CuSetOrderTip(1, o)));
  EXPECT_EQ(CuGetNumReal(), kCuMaxReal - 50);
  // Room for a smaller order.
  o = 3;
  EXPECT_TRUE(IsTrue(CuSetOrder(1, o)));
  CuPutNumComplex(kCuMaxComplex - 10);
  o = 0;
  EXPECT_FALSE(IsTrue(CuSetOrder(2, o)));
  EXPECT_EQ(CuGetNumComplex(), kCuMaxComplex - 10);
}

}  // namespace curvilinearorder_test
