// Chebyshev tables against the recurrence and closed forms; line-doublet kernels against the Cauchy
// integral, their far/near branches and their derivative.
#include "engine/numerics/chebyshev.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace engine {
namespace chebyshev_test {

constexpr double kPi = 3.141592653589793;

Complex L(const Complex& Y) { return std::log((Y - 1.0) / (Y + 1.0)); }

// integral_-1^1 g(x) dx by composite Simpson (smooth integrands only).
template <class G>
Complex Simpson(G g, int intervals) {
  const double h = 2.0 / intervals;
  Complex s = g(-1.0) + g(1.0);
  for (int k = 1; k < intervals; ++k) s += (k % 2 == 1 ? 4.0 : 2.0) * g(-1.0 + k * h);
  return s * (h / 3.0);
}

void FillAll(int upTo, int nfar = 200) {
  for (int n = 1; n <= upTo; ++n) ChebTables(n, nfar);
}

TEST(ChebyshevTables, PowerCoefficientsFollowTheRecurrence) {
  double c[100];
  tpolycoef(c, 3);
  EXPECT_EQ(std::vector<double>(c, c + 3), (std::vector<double>{-1, 0, 2}));
  tpolycoef(c, 5);
  EXPECT_EQ(std::vector<double>(c, c + 5), (std::vector<double>{1, 0, -8, 0, 8}));
  FillAll(40);
  for (int n = 1; n <= 40; ++n) {
    tpolycoef(c, n);
    for (int k = 1; k <= n; ++k) {
      double v;
      ChebCoef(n, k, v);
      EXPECT_EQ(v, c[k - 1]) << "term " << n << " power " << k - 1;
    }
    // The power basis loses accuracy with the degree: values checked up to degree 15.
    for (const double x : {-0.9, -0.3, 0.2, 0.77}) {
      if (n > 16) break;
      const Complex t = ChebEval(n, Complex(x, 0.0));
      EXPECT_NEAR(t.real(), std::cos((n - 1) * std::acos(x)), 1e-9) << "term " << n;
    }
  }
}

TEST(ChebyshevTables, RowsOfTheFirstTerms) {
  FillAll(3);
  double v;
  ChebCoef2(1, 1, v);
  EXPECT_EQ(v, 0.0);
  for (int c = 0; c < 8; ++c) {
    ChebFarCoef(1, c + 1, v);
    EXPECT_DOUBLE_EQ(v, c % 2 == 0 ? -2.0 / (c + 1) : 0.0);
  }
  ChebCoef2(3, 1, v);
  EXPECT_EQ(v, 0.0);
  ChebCoef2(3, 2, v);
  EXPECT_EQ(v, 4.0);
  ChebFarCoef(3, 1, v);
  EXPECT_NEAR(v, 2.0 / 3.0, 2e-16);
  Complex m[3];
  const Complex one[] = {Complex(1, 0)};
  PolyMoments(1, 3, one, m);
  EXPECT_EQ(m[0], Complex(-2, 0));
  EXPECT_EQ(m[1], Complex(0, 0));
  EXPECT_NEAR(m[2].real(), -2.0 / 3.0, 1e-16);
}

TEST(ChebyshevTables, AccessorBoundsAndLimits) {
  int nfar = 200;
  ChebTables(100, nfar);
  double v;
  ChebCoef(100, 100, v);
  EXPECT_EQ(v, std::ldexp(1.0, 98));  // leading coefficient of T(99)
  ChebCoef2(100, 2, v);
  EXPECT_EQ(v, 0.0);
  ChebCoef(101, 1, v);
  EXPECT_EQ(v, 0.0);
  ChebFarCoef(1, 1051, v);
  EXPECT_EQ(v, 0.0);

  struct Case {
    int in, out;
  };
  for (const Case c : {Case{1049, 1049}, Case{1050, 1050}, Case{5000, 1050}}) {
    int nf = c.in;
    ChebTables(2, nf);
    EXPECT_EQ(nf, c.out);
  }
  // Term 101 is taken as term 100; the caller's n is untouched.
  int n = 101;
  nfar = 10;
  ChebTables(n, nfar);
  EXPECT_EQ(n, 101);
  EXPECT_TRUE(IsTrue(ChebyshevTables.filled(100)));
}

TEST(ChebyshevTablesDeathTest, TpolycoefAboveOneHundredStops) {
  double c[101];
  EXPECT_EXIT(
      {
        dup2(fileno(stderr), fileno(stdout));
        tpolycoef(c, 101);
      },
      testing::ExitedWithCode(1), "tschebyshev polynomial order is too large in tpolycoef");
}

// The near-field form is the Cauchy integral of T(n-1) over the element.
TEST(DoubletKernels, NearFieldIsTheCauchyIntegral) {
  FillAll(12);
  for (int n : {1, 2, 5, 12}) {
    for (const Complex Z : {Complex(0.3, 0.5), Complex(-0.8, -0.4), Complex(1.2, 0.3)}) {
      const Complex expected =
          Simpson([&](double x) { return Complex(std::cos((n - 1) * std::acos(x)), 0.0) / (x - Z); }, 20000);
      Complex F;
      DbChebKernel(F, n, Z, 1e-6, 1.5, 200);
      EXPECT_LT(std::abs(F - expected), 1e-9) << "term " << n << " Z " << Z;
    }
  }
}

TEST(DoubletKernels, FarAndNearBranchesAgree) {
  FillAll(20);
  // T = 1 at Z = 3: log(2/4) from the series and from the closed form.
  Complex far, near;
  DbChebKernel(far, 1, Complex(3, 0), 1e-6, 1.5, 200);
  DbChebKernel(near, 1, Complex(3, 0), 1e-6, 4.0, 200);
  EXPECT_NEAR(far.real(), -std::log(2.0), 1e-14);
  EXPECT_NEAR(near.real(), -std::log(2.0), 1e-15);
  for (int n : {1, 4, 9, 20}) {
    for (double angle : {0.3, 1.7, 2.9, -2.2}) {
      const Complex Z = std::polar(1.5 + 1e-9, angle);
      Complex Ff, Fn, Wf, Wn;
      DbChebKernel(Ff, n, Z, 1e-6, 1.5, 200);
      DbChebKernel(Fn, n, Z, 1e-6, 2.0, 200);
      DbChebKernelDis(Wf, n, Z, 1e-6, 1.5, 200);
      DbChebKernelDis(Wn, n, Z, 1e-6, 2.0, 200);
      // The near field sums the power basis, whose terms grow like 2.7^n at |Z| = 1.5.
      EXPECT_LT(std::abs(Ff - Fn), 1e-14 * std::pow(2.7, n)) << "term " << n;
      EXPECT_LT(std::abs(Wf - Wn), 1e-13 * std::pow(2.7, n)) << "term " << n;
    }
  }
}

TEST(DoubletKernels, EndPointRule) {
  FillAll(1);
  const double tol = 1e-6;
  Complex F;
  DbChebKernel(F, 1, Complex(1, 0), tol, 1.5, 200);
  EXPECT_EQ(F, L(Complex(1, 4 * tol)));
  DbChebKernel(F, 1, Complex(-1 + 1e-7, -1e-8), tol, 1.5, 200);
  EXPECT_EQ(F, L(Complex(-1 + 1e-7, -1e-8 + 4 * tol)));
  // On the element away from its ends the logarithm is not shifted.
  const Complex onLine(0.5, 1e-9);
  DbChebKernel(F, 1, onLine, tol, 1.5, 200);
  EXPECT_EQ(F, L(onLine));
  // A point on the element with a zero imaginary part is taken from above: log(-1/3) = ln(1/3) + i pi.
  DbChebKernel(F, 1, Complex(0.5, -0.0), tol, 1.5, 200);
  EXPECT_NEAR(F.imag(), kPi, 1e-15);
}

TEST(DoubletKernels, DerivativeMatchesCentralDifferences) {
  FillAll(7);
  const double tol = 1e-6;
  struct Case {
    Complex Z;
    double h, relTol;
  };
  // On the element, off it, and at an end point (where F and W both take the logarithm at the
  // shifted point; the step stays inside that case).
  const Case cases[] = {{Complex(0.4, 0.0), 1e-5, 1e-6}, {Complex(-0.2, 0.6), 1e-5, 1e-6},
                        {Complex(0.9, -0.3), 1e-5, 1e-6}, {Complex(1.0, 0.0), 1e-8, 1e-4},
                        {Complex(-1.0, 2e-7), 1e-8, 1e-4}};
  for (int n : {1, 3, 7}) {
    for (const Case& c : cases) {
      Complex Fp, Fm, W;
      DbChebKernel(Fp, n, c.Z + c.h, tol, 1.5, 200);
      DbChebKernel(Fm, n, c.Z - c.h, tol, 1.5, 200);
      DbChebKernelDis(W, n, c.Z, tol, 1.5, 200);
      const Complex diff = (Fp - Fm) / (2 * c.h);
      EXPECT_LT(std::abs(diff - W), c.relTol * (1 + std::abs(W))) << "term " << n << " Z " << c.Z;
    }
  }
}

}  // namespace chebyshev_test
}  // namespace engine
