// Chebyshev fit: polynomials recovered exactly, end constraints, layout, limits and the cache.
#include "engine/numerics/chebfit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace chebfit_test {

void Square(Complex& v, const Complex& z) { v = Complex(z.real() * z.real(), 0.0); }
void LineAndCube(Complex& v, const Complex& z) { v = Complex(z.real(), z.real() * z.real() * z.real()); }
void Exponential(Complex& v, const Complex& z) { v = Complex(std::exp(z.real()), 0.0); }

// Starting ok at -7, a value no test expects, shows that ChebFit itself set the flag. The fields
// from n on are passed to ChebFit, so a lowered degree comes back in n.
struct Fit {
  std::vector<double> work;
  int n = 0, ok = -7, i1 = 0, c1 = 0, i2 = 0, c2 = 0, i3 = 0;
};

// The workspace holds p * p values, all preset to -123 so that a test can tell which entries were
// left alone.
Fit RunFit(ChebFitFunction fn, int n, double factor, int nfar, int mode = 1, int p = 40) {
  Fit f;
  f.work.assign(static_cast<std::size_t>(p) * p, -123.0);
  f.n = n;
  ChebFit(f.work.data(), p, f.n, nfar, factor, f.ok, mode, f.i1, f.c1, f.i2, f.c2, f.i3, fn);
  return f;
}

TEST(ChebFit, RecoversASquareWithItsKernelBlocks) {
  const Fit f = RunFit(Square, 2, 3.0, 3);
  ASSERT_EQ(f.ok, 1);
  EXPECT_EQ(f.n, 2);
  EXPECT_EQ(f.i1, 1);
  EXPECT_EQ(f.c1, 3);
  EXPECT_EQ(f.i2, 4);
  EXPECT_EQ(f.c2, 2);
  EXPECT_EQ(f.i3, 6);
  // The three blocks lie end to end, and i1, i2 and i3 are their 1-based starts: 3 + 2 values put
  // F at 6, which is work[5]. For x^2, F(k) = -integral x^(k+2), so F(0) = -2/3 and F(2) = -2/5.
  const double expected[] = {0, 0, 1,             // a(0..2)
                             0, 2,                // q(0..1)
                             -2.0 / 3, 0, -0.4};  // F(0..2)
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(f.work[k], expected[k], 1e-14) << "work(" << k + 1 << ")";
}

TEST(ChebFit, FitsTheImaginaryPartInOtherModes) {
  // Mode 2 has to pick up the cube; fitting the real part would give 0, 1, 0, 0 instead.
  const Fit f = RunFit(LineAndCube, 3, 3.0, 0, 2);
  ASSERT_EQ(f.ok, 1);
  const double expected[] = {0, 0, 0, 1};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(f.work[k], expected[k], 1e-14);
}

TEST(ChebFit, ReproducesTheFunctionAtBothEnds) {
  const Fit f = RunFit(Exponential, 6, 2.0, 0);
  ASSERT_EQ(f.ok, 1);
  double right = 0, left = 0, mid = 0;
  // The coefficients are in powers of x, so their plain sum is the fit at 1 and their alternating
  // sum the fit at -1.
  for (int k = 0; k <= 6; ++k) {
    right += f.work[k];
    left += (k % 2 == 0 ? 1 : -1) * f.work[k];
  }
  for (int k = 6; k >= 0; --k) mid = mid * 0.3 + f.work[k];
  EXPECT_NEAR(right, std::exp(1.0), 1e-14);
  EXPECT_NEAR(left, std::exp(-1.0), 1e-14);
  EXPECT_NEAR(mid, std::exp(0.3), 1e-5);  // least squares elsewhere
}

TEST(ChebFit, DegreeAboveFortyIsLowered) {
  testing::internal::CaptureStdout();
  const Fit f = RunFit(Square, 45, 2.0, 4, 1, 40);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Order was set to"), std::string::npos);
  EXPECT_NE(out.find("40"), std::string::npos);
  ASSERT_EQ(f.ok, 1);
  EXPECT_EQ(f.n, 40);
  EXPECT_EQ(f.c1, 41);
  EXPECT_EQ(f.i2, 42);
  EXPECT_EQ(f.c2, 40);
  EXPECT_EQ(f.i3, 82);
  EXPECT_NEAR(f.work[2], 1.0, 1e-9);
  EXPECT_NEAR(f.work[81], -2.0 / 3, 1e-9);  // F(0) = -integral x^2
}

TEST(ChebFit, RefusesTooFewNodesOrTooSmallAWorkspace) {
  struct Case {
    int n, p;
    double factor;
  };
  // The last case is refused although its 36 values exceed the 21 that a(0..10) and q(0..9) would
  // fill.
  for (const Case c : {Case{10, 40, 0.9}, Case{0, 40, 3.0}, Case{10, 6, 3.0}}) {
    const Fit f = RunFit(Square, c.n, c.factor, 0, 1, c.p);
    EXPECT_EQ(f.ok, 0) << "n " << c.n << " p " << c.p;
    for (double v : f.work) ASSERT_EQ(v, -123.0);  // nothing written
  }
}

TEST(ChebFit, ReusedFactorisationReportsSuccess) {
  // The same degree and factor must come first; the second call changes the function, and the sum
  // e at x = 1 shows that its own values were fitted.
  RunFit(Square, 4, 2.5, 0);
  std::vector<double> work(1600, 0.0);
  int n = 4, ok = 0, i1, c1, i2, c2, i3;
  ChebFit(work.data(), 40, n, 0, 2.5, ok, 1, i1, c1, i2, c2, i3, Exponential);
  EXPECT_EQ(ok, 1);
  EXPECT_NEAR(work[0] + work[1] + work[2] + work[3] + work[4], std::exp(1.0), 1e-14);
}

TEST(ChebFit, FarFieldBlockStopsAtTheWorkspaceEnd) {
  // The blocks a and q take 3 + 2 values, so F(k) sits at work[5 + k] and F(19) is the last that
  // fits.
  const Fit f = RunFit(Square, 2, 3.0, 100, 1, 5);  // 25 values: 5 + 20 far-field entries
  ASSERT_EQ(f.ok, 1);
  EXPECT_EQ(f.work.size(), 25u);
  EXPECT_NEAR(f.work[23], -2.0 / 21, 1e-14);  // F(18) = -integral x^18 x^2
  EXPECT_NEAR(f.work[24], 0.0, 1e-14);        // F(19)
}

TEST(ChebFitInvert, InvertsAndRefusesSingularMatrices) {
  constexpr int ld = kChebFitMaxSystem;
  std::vector<double> A(ld * ld, 0.0), inv(ld * ld, 0.0);
  const double m[3][3] = {{4, 1, 2}, {0, 3, -1}, {1, 0, 5}};
  // Storage is by columns with stride ld, even for a 3 by 3 system.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) A[i + j * ld] = m[i][j];
  int ok = -1;
  ChebFitInvert(A.data(), inv.data(), 3, ok);
  ASSERT_EQ(ok, 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      // The product uses m rather than A, so the check holds even if the inversion overwrites its
      // input.
      for (int k = 0; k < 3; ++k) s += m[i][k] * inv[k + j * ld];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
    }
  for (int i = 0; i < 3; ++i) A[i + 2 * ld] = 0.0;  // a zero column
  ChebFitInvert(A.data(), inv.data(), 3, ok);
  EXPECT_EQ(ok, 0);
}

}  // namespace chebfit_test
}  // namespace engine
