// Side-integral kernels and log moments: the defining integrals by Gauss-Legendre quadrature in
// long double, the polynomial identities they stand for, and the rounded constants.
#include "engine/numerics/sidekernels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace sidekernels_test {

using C = std::complex<double>;
using CL = std::complex<long double>;

// integral from c to w of t^n log(t - Z) dt: composite 10-point Gauss-Legendre, long double.
CL Quadrature(int n, C Z, double c, double w, int panels = 4000) {
  static const long double x[5] = {0.1488743389816312108848260L, 0.4333953941292471907992659L,
                                   0.6794095682990244062343274L, 0.8650633666889845107320967L,
                                   0.9739065285171717200779640L};
  static const long double wt[5] = {0.2955242247147528701738930L, 0.2692667193099963550912269L,
                                    0.2190863625159820439955349L, 0.1494513491505805931457763L,
                                    0.0666713443086881375935688L};
  const long double h = (static_cast<long double>(w) - c) / panels;
  CL sum = 0;
  for (int p = 0; p < panels; ++p) {
    const long double mid = c + (p + 0.5L) * h;
    for (int k = 0; k < 5; ++k)
      for (long double sgn : {-1.0L, 1.0L}) {
        const long double t = mid + sgn * x[k] * h / 2;
        const CL arg(t - static_cast<long double>(Z.real()), 0.0L - static_cast<long double>(Z.imag()));
        sum += wt[k] * h / 2 * std::pow(t, static_cast<long double>(n)) * std::log(arg);
      }
  }
  return sum;
}

TEST(SideKernelsTest, LogMomentsAgreeWithQuadrature) {
  for (C Z : {C(0.3, 0.8), C(-0.5, 0.2), C(0.1, -0.4), C(0.9, 0.05), C(0.0, 1.0)}) {
    C out[27];
    engine::LogMoments(out, Z, -1.0, 1.0);
    for (int n = 0; n < 27; ++n) {
      SCOPED_TRACE(testing::Message() << Z << " n=" << n);
      const CL ref = Quadrature(n, Z, -1.0, 1.0);
      // Seven-digit coefficients: about 1e-7 of the terms, which are at most of order 1 here.
      EXPECT_LT(std::abs(C(static_cast<double>(ref.real()), static_cast<double>(ref.imag())) - out[n]),
                2e-6 * (1.0 + std::abs(out[n])));
    }
  }
}

TEST(SideKernelsTest, LogMomentsPinnedValuesAndBranch) {
  C out[27];
  engine::LogMoments(out, C(0.3, 0.8), -1.0, 1.0);
  EXPECT_NEAR(out[0].real(), -0.017032379510687, 1e-13);
  EXPECT_NEAR(out[0].imag(), -3.6738351474596, 1e-12);
  EXPECT_NEAR(out[1].real(), -0.16330149847256, 1e-13);
  EXPECT_NEAR(out[1].imag(), 0.63376586769558, 1e-13);
  // The rounded 1/3, 1/6, 1/9 show in the seventh digit.
  EXPECT_NEAR(out[2].real(), 0.068098215332, 1e-12);
  EXPECT_NEAR(out[2].imag(), -1.184952556304, 1e-12);
  // Exchanging the limits negates every moment.
  C back[27];
  engine::LogMoments(back, C(0.3, 0.8), 1.0, -1.0);
  for (int n = 0; n < 27; ++n) EXPECT_EQ(back[n], -out[n]);
  // A real point inside the segment: +pi to its left, whatever the sign of its zero imaginary part.
  for (double zeroIm : {0.0, -0.0}) {
    engine::LogMoments(out, C(0.25, zeroIm), -1.0, 1.0);
    EXPECT_NEAR(out[0].imag(), 1.25 * M_PI, 1e-14);
  }
  // On an end point the closed form is not a number.
  engine::LogMoments(out, C(1.0, 0.0), -1.0, 1.0);
  EXPECT_TRUE(std::isnan(out[0].real()));
}

TEST(SideKernelsTest, DistanceSeriesBecomesThePolynomialAlongTheSide) {
  double a[7] = {1, 0, 0, 0, 0, 0, 0};
  double p[14];
  p[13] = 99.0;
  engine::DistSeriesPoly(C(0.3, -0.7), a, p);
  EXPECT_EQ(p[0], 1.0);
  for (int k = 1; k < 13; ++k) EXPECT_EQ(p[k], 0.0);
  EXPECT_EQ(p[13], 99.0);  // a 14th slot keeps its content
  double a1[7] = {0, 1, 0, 0, 0, 0, 0};
  engine::DistSeriesPoly(C(0.3, -0.7), a1, p);
  EXPECT_NEAR(p[0], 0.58, 1e-15);
  EXPECT_NEAR(p[1], -0.6, 1e-15);
  EXPECT_EQ(p[2], 1.0);
  // A full series: the polynomial at t equals the series at |t - Z|^2.
  const double full[7] = {0.7, -1.3, 0.45, 0.2, -0.05, 0.011, 0.003};
  const C Z(-0.4, 0.6);
  engine::DistSeriesPoly(Z, full, p);
  for (double t : {-1.0, -0.3, 0.5, 1.0}) {
    const double rho2 = std::norm(t - Z);
    double series = 0, poly = 0;
    for (int n = 6; n >= 0; --n) series = series * rho2 + full[n];
    for (int k = 12; k >= 0; --k) poly = poly * t + p[k];
    EXPECT_NEAR(poly, series, 1e-13);
  }
}

TEST(SideKernelsTest, AntiderivativesAndTheirRoundedFactors) {
  double p[13] = {};
  C F, G;
  p[0] = 1.0;
  engine::PolyIntegralZ(C(0, 0), p, F);
  engine::PolyIntegralConj(C(0, 0), p, G);
  EXPECT_EQ(F, C(0, 0));
  EXPECT_EQ(G, C(0, 0));
  const C Z(0.4, 0.3);
  engine::PolyIntegralZ(Z, p, F);
  engine::PolyIntegralConj(Z, p, G);
  EXPECT_EQ(F, Z);
  EXPECT_NEAR(G.real(), 1.0000000596 * Z.real(), 1e-10);
  EXPECT_NEAR(G.imag(), -1.0000000596 * Z.imag(), 1e-10);
  p[0] = 0.0;
  p[2] = 1.0;
  engine::PolyIntegralZ(C(1, 0), p, F);
  engine::PolyIntegralConj(C(1, 0), p, G);
  EXPECT_EQ(F.real(), 0.3333333134651184);
  EXPECT_NEAR(G.real(), 0.333333353191847, 1e-15);
  // A general polynomial: both against the exact antiderivative to the factors' rounding.
  const double q[13] = {0.3, -1.1, 0.7, 0.25, -0.4, 0.05, 0.9, -0.2, 0.1, 0.03, -0.07, 0.02, 0.01};
  engine::PolyIntegralZ(Z, q, F);
  engine::PolyIntegralConj(Z, q, G);
  C exact(0, 0);
  for (int k = 0; k < 13; ++k) exact += q[k] / (k + 1.0) * std::pow(Z, k + 1);
  EXPECT_LT(std::abs(F - exact), 1e-7);
  EXPECT_LT(std::abs(G - std::conj(exact)), 1e-7);
  EXPECT_NE(G, std::conj(F));  // computed on its own, with its own rounding
}

TEST(SideKernelsTest, QuotientSumIsTheDividedDifferenceOfTheAntiderivative) {
  const double p[13] = {0.3, -1.1, 0.7, 0.25, -0.4, 0.05, 0.9, -0.2, 0.1, 0.03, -0.07, 0.02, 0.01};
  double q[14];
  q[13] = 7.0;
  engine::PolyQuotientSum(C(0, 0), p, q);
  EXPECT_EQ(q[0], 2.0 * p[0]);
  EXPECT_EQ(q[1], p[1]);
  EXPECT_EQ(q[2], static_cast<double>(0.6666667f) * p[2]);
  EXPECT_EQ(q[13], 7.0);
  const C Z(0.2, -0.5);
  engine::PolyQuotientSum(Z, p, q);
  auto Fx = [&](C x) {
    C s(0, 0);
    for (int k = 0; k < 13; ++k) s += p[k] / (k + 1.0) * std::pow(x, k + 1);
    return s;
  };
  for (double t : {-0.9, 0.1, 0.7}) {
    const C d = (Fx(Z) - Fx(t)) / (Z - t) + (Fx(std::conj(Z)) - Fx(t)) / (std::conj(Z) - t);
    double poly = 0;
    for (int k = 12; k >= 0; --k) poly = poly * t + q[k];
    EXPECT_NEAR(d.imag(), 0.0, 1e-12);
    EXPECT_NEAR(poly, d.real(), 1e-6);
  }
}

TEST(SideKernelsTest, MomentProductsAndShift) {
  C A[14], b27[27], r[14];
  for (int i = 0; i < 14; ++i) A[i] = C(0.1 * (i + 1), -0.05 * i);
  for (int j = 0; j < 27; ++j) b27[j] = C(0, 0);
  b27[0] = C(1, 0);
  engine::MomentProduct(r, A, b27);
  EXPECT_EQ(r[0], A[0]);
  for (int k = 1; k < 14; ++k) EXPECT_EQ(r[k], C(0, 0));
  // Moments of the weight 1 on [-1, 1]: r_k = integral of A(t) t^k, and the regular part of the
  // Cauchy integral of A: integral of (A(s) - A(t))/(s - t) dt at s = 0.37.
  for (int j = 0; j < 27; ++j) b27[j] = C((j % 2 == 0) ? 2.0 / (j + 1) : 0.0, 0.0);
  engine::MomentProduct(r, A, b27);
  C r13[13];
  C b13[13];
  for (int j = 0; j < 13; ++j) b13[j] = b27[j];
  A[0] = C(1e6, 1e6);  // not read by the quotient
  engine::MomentQuotient(r13, A, b13);
  A[0] = C(0.1, 0.0);
  auto Av = [&](long double t) {
    CL s = 0;
    for (int i = 13; i >= 0; --i) s = s * t + CL(A[i].real(), A[i].imag());
    return s;
  };
  const long double s0 = 0.37L;
  for (int k = 0; k < 3; ++k) {
    CL ref = 0;
    const int N = 20000;
    for (int i = 0; i < N; ++i) {
      const long double t = -1.0L + (i + 0.5L) * 2.0L / N;
      ref += Av(t) * std::pow(t, static_cast<long double>(k)) * (2.0L / N);
    }
    EXPECT_NEAR(r[k].real(), static_cast<double>(ref.real()), 1e-7);
    EXPECT_NEAR(r[k].imag(), static_cast<double>(ref.imag()), 1e-7);
  }
  C cauchy(0, 0);
  for (int k = 12; k >= 0; --k) cauchy = cauchy * static_cast<double>(s0) + r13[k];
  CL ref = 0;
  const int N = 20001;
  for (int i = 0; i < N; ++i) {
    const long double t = -1.0L + (i + 0.5L) * 2.0L / N;
    ref += (Av(s0) - Av(t)) / (s0 - t) * (2.0L / N);
  }
  EXPECT_NEAR(cauchy.real(), static_cast<double>(ref.real()), 1e-7);
  EXPECT_NEAR(cauchy.imag(), static_cast<double>(ref.imag()), 1e-7);

  // Shift: s = 0 leaves c; c13 = 1 alone with s = 1 gives C(13, k); and Q(W) = P(W + s).
  C c[14] = {}, d[14];
  c[13] = C(1, 0);
  engine::PolyShift(d, 1.0, c);
  const double binom13[14] = {1, 13, 78, 286, 715, 1287, 1716, 1716, 1287, 715, 286, 78, 13, 1};
  for (int k = 0; k < 14; ++k) EXPECT_EQ(d[k], C(binom13[k], 0));
  engine::PolyShift(d, 0.0, A);
  for (int k = 0; k < 14; ++k) EXPECT_EQ(d[k], A[k]);
  engine::PolyShift(d, -1.0, A);
  for (double W : {0.3, -0.6}) {
    C q(0, 0), pv(0, 0);
    for (int k = 13; k >= 0; --k) {
      q = q * W + d[k];
      pv = pv * (W - 1.0) + A[k];
    }
    EXPECT_LT(std::abs(q - pv), 1e-12);
  }
}

}  // namespace sidekernels_test
