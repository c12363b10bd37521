// Modified Bessel functions against power series summed in long double, the taper rule against
// its defining conditions, and the polynomial continuation beyond the published ranges.
#include "engine/numerics/bessel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace bessel_test {

using engine::BESSI0;
using engine::BESSI1;
using engine::BESSK0;
using engine::BESSK1;

struct Reference {
  long double i0, i1, k0, k1;
};

// Ascending series (A&S 9.6.10, 9.6.13, 9.6.11 with n = 1), summed until the terms vanish.
Reference Series(long double x) {
  const long double gamma = 0.5772156649015328606065120900824024L;
  const long double y = x * x / 4.0L;
  long double term0 = 1.0L;  // y^k / (k!)^2
  long double term1 = 1.0L;  // y^k / (k! (k+1)!)
  long double h = 0.0L;      // harmonic number H_k
  long double i0 = 0, s1 = 0, k0sum = 0, k1sum = 0;
  for (int k = 0; k < 400; ++k) {
    if (k > 0) {
      term0 *= y / (static_cast<long double>(k) * k);
      term1 *= y / (static_cast<long double>(k) * (k + 1));
      h += 1.0L / k;
    }
    i0 += term0;
    s1 += term1;
    k0sum += h * term0;
    // psi(k+1) + psi(k+2) = 2 H_k + 1/(k+1) - 2 gamma
    k1sum += (2.0L * h + 1.0L / (k + 1) - 2.0L * gamma) * term1;
    if (term0 < 1e-40L * i0 && k > 5) break;
  }
  const long double i1 = x / 2.0L * s1;
  const long double lh = std::log(x / 2.0L);
  return {i0, i1, -(lh + gamma) * i0 + k0sum, 1.0L / x + lh * i1 - x / 4.0L * k1sum};
}

// Arguments from 1e-8 to the ends of the published ranges.
const std::vector<double> kSmall = {1e-8, 1e-6, 1e-4, 1e-3, 0.01, 0.05, 0.1, 0.25, 0.5, 0.75,
                                    1.0,  1.25, 1.5,  1.75, 2.0};
const std::vector<double> kModerate = {2.25, 2.5, 2.75, 3.0, 3.25, 3.5, 3.75};

TEST(BesselTest, WithinThePublishedErrorBoundsOverTheirRanges) {
  std::vector<double> iArgs = kSmall;
  iArgs.insert(iArgs.end(), kModerate.begin(), kModerate.end());
  for (double x : iArgs) {
    const Reference r = Series(x);
    SCOPED_TRACE(x);
    // |eps| < 1.6e-7 for I0; |eps| < 8e-9 for I1(x)/x.
    EXPECT_NEAR(BESSI0(x), static_cast<double>(r.i0), 1.6e-7);
    EXPECT_NEAR(BESSI1(x) / x, static_cast<double>(r.i1 / x), 8e-9);
    EXPECT_NEAR(BESSI0(-x), BESSI0(x), 0.0);
    EXPECT_NEAR(BESSI1(-x), -BESSI1(x), 0.0);
  }
  for (double x : kSmall) {
    const Reference r = Series(x);
    SCOPED_TRACE(x);
    // |eps| < 1e-8 for the K0 polynomial and 8e-9 for that of x K1(x), plus the error of the I0
    // or I1 they multiply by ln(x/2).
    const double lh = std::fabs(std::log(x / 2.0));
    EXPECT_NEAR(BESSK0(x), static_cast<double>(r.k0), 1e-8 + lh * 1.6e-7);
    EXPECT_NEAR(x * BESSK1(x), static_cast<double>(x * r.k1), 8e-9 + lh * 8e-9 * x * x);
    // Relative accuracy where K grows without bound.
    if (x <= 0.01) {
      EXPECT_NEAR(BESSK0(x) / static_cast<double>(r.k0), 1.0, 3e-9);
      EXPECT_NEAR(BESSK1(x) / static_cast<double>(r.k1), 1.0, 1e-9);
    }
  }
}

TEST(BesselTest, TabulatedValues) {
  // A&S tables 9.8 and 9.8 (K): values to the digits printed there.
  struct Row {
    double x, i0, i1, k0, k1;
  };
  const Row rows[] = {
      {0.5, 1.0634834, 0.2578943, 0.9244191, 1.6564411},
      {1.0, 1.2660659, 0.5651591, 0.4210244, 0.6019072},
      {2.0, 2.2795853, 1.5906369, 0.1138939, 0.1398659},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x);
    EXPECT_NEAR(BESSI0(r.x), r.i0, 2e-7);
    EXPECT_NEAR(BESSI1(r.x), r.i1, 2e-7);
    EXPECT_NEAR(BESSK0(r.x), r.k0, 2e-7);
    EXPECT_NEAR(BESSK1(r.x), r.k1, 2e-7);
  }
}

TEST(BesselTest, TinyArgumentsBoundTheLogarithmOnly) {
  // Below 2e-50 the logarithm is taken of 1e-50; the polynomial still takes (x/2)^2.
  const double lnTiny = std::log(1e-50);
  EXPECT_DOUBLE_EQ(BESSK0(1e-60), -0.57721566 - lnTiny * 1.0);
  EXPECT_DOUBLE_EQ(BESSK0(0.0), -0.57721566 - lnTiny);
  EXPECT_DOUBLE_EQ(BESSK1(1e-60), lnTiny * BESSI1(1e-60) + 1.0 / 1e-60);
  EXPECT_TRUE(std::isinf(BESSK1(0.0)));
}

// The published polynomials evaluated in long double from coefficients typed here.
long double PolyK0(long double x) {
  const long double c[] = {-0.57721566L, 0.42278420L, 0.23069756L, 0.03488590L,
                           0.00262698L,  0.00010750L, 0.00000740L};
  const long double a[] = {1.0L, 3.5156229L, 3.0899424L, 1.2067492L, 0.2659732L, 0.0360768L, 0.0045813L};
  const long double u = x * x / 4.0L, t2 = (x / 3.75L) * (x / 3.75L);
  long double p = 0, q = 0;
  for (int k = 6; k >= 0; --k) {
    p = p * u + c[k];
    q = q * t2 + a[k];
  }
  return p - std::log(x / 2.0L) * q;
}

TEST(BesselTest, BeyondThePublishedRangesThePolynomialsContinue) {
  // No large-argument form: up to 700 the values are the published polynomials' continuation,
  // finite, and the K0 form departs from K0 itself (K0(4) = 0.0111596).
  for (double x : {2.5, 4.0, 10.0, 50.0, 100.0, 350.0, 700.0}) {
    SCOPED_TRACE(x);
    const long double ref = PolyK0(x);
    EXPECT_NEAR(BESSK0(x), static_cast<double>(ref), 1e-13 * std::fabs(static_cast<double>(ref)) + 1e-15);
    EXPECT_TRUE(std::isfinite(BESSI0(x)) && std::isfinite(BESSI1(x)) && std::isfinite(BESSK1(x)));
  }
  EXPECT_GT(std::fabs(BESSK0(4.0) - 0.0111596), 1e-3);
}

// [SECTION] Taper rule

struct TaperCase {
  double r0;
  int m, n;
};

TEST(BesselTest, TaperedFunctionSlopeAndLaplacianVanishAtTheCutOff) {
  for (const TaperCase& tc : {TaperCase{4.0, 6, 5}, TaperCase{2.5, 3, 2}, TaperCase{3.0, 1, 6}, TaperCase{1.0, 4, 6}}) {
    SCOPED_TRACE(tc.r0);
    engine::BesselTableSet set;
    set.r0 = tc.r0;
    set.m = tc.m;
    set.n = tc.n;
    engine::TaperBesselSet(set);
    const double scale = std::fabs(BESSK0(tc.r0)) + std::fabs(BESSK1(tc.r0));
    EXPECT_NEAR(engine::TaperedK0Of(set, tc.r0), 0.0, 1e-13 * scale);
    EXPECT_NEAR(engine::TaperedK1Of(set, tc.r0), 0.0, 1e-13 * scale);
    EXPECT_NEAR(engine::TaperedLaplacianOf(set, tc.r0), 0.0, 1e-12 * scale);
    // G = -F' and the Laplacian shape F'' + F'/x by central differences of F (inside the K0 range,
    // where the polynomial K0 meets the Bessel equation to the published accuracy).
    for (double x : {0.3, 0.9, 1.6}) {
      const double d = 1e-4;
      const double fm = engine::TaperedK0Of(set, x - d), f0 = engine::TaperedK0Of(set, x),
                   fp = engine::TaperedK0Of(set, x + d);
      const double slope = (fp - fm) / (2 * d);
      EXPECT_NEAR(engine::TaperedK1Of(set, x), -slope, 1e-6 * (1 + std::fabs(slope)));
      const double lap = (fp - 2 * f0 + fm) / (d * d) + slope / x;
      EXPECT_NEAR(engine::TaperedLaplacianOf(set, x), lap, 2e-5 * (1 + std::fabs(lap)));
    }
  }
}

TEST(BesselTest, UntaperedSetsEqualTheBaseFunctionsAndTaperingStartsAfresh) {
  engine::BesselTableSet set;
  for (double x : {1e-3, 0.7, 2.0, 3.9}) {
    EXPECT_EQ(engine::TaperedK0Of(set, x), BESSK0(x));
    EXPECT_EQ(engine::TaperedK1Of(set, x), BESSK1(x));
  }
  set.m = 2;
  set.n = 3;
  engine::TaperBesselSet(set);
  set.m = 6;
  set.n = 5;
  engine::TaperBesselSet(set);
  engine::BesselTableSet fresh;
  engine::TaperBesselSet(fresh);
  for (int k = 1; k <= engine::kBesselTerms; ++k) {
    EXPECT_EQ(set.k0Tapered(k), fresh.k0Tapered(k));
    EXPECT_EQ(set.k1Tapered(k), fresh.k1Tapered(k));
  }
  // Only the powers 0, m and n of K0 and m, n of K1 change.
  for (int k : {2, 3, 4, 5}) {
    EXPECT_EQ(fresh.k0Tapered(k), fresh.k0(k));
    EXPECT_EQ(fresh.k1Tapered(k), fresh.k1(k));
  }
  EXPECT_EQ(fresh.k1Tapered(1), fresh.k1(1));
}

}  // namespace bessel_test
