// Dilogarithm against known values and its integral; segment kernels against their composition
// and their derivative.
#include "engine/numerics/dilog.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace dilog_test {

constexpr double kPi = 3.141592653589793;
const double kLn2 = std::log(2.0);

class DilogTest : public testing::Test {
 protected:
  void SetUp() override { DilogInit(); }
};

// Li2(z) = -integral_0^1 log(1 - s z)/s ds by composite Simpson, for paths that avoid the cut.
Complex DilogIntegral(const Complex& z) {
  auto g = [&](double s) { return s == 0.0 ? z : -std::log(1.0 - s * z) / s; };
  const int m = 20000;
  const double h = 1.0 / m;
  Complex sum = g(0.0) + g(1.0);
  for (int k = 1; k < m; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * g(k * h);
  return sum * (h / 3.0);
}

TEST_F(DilogTest, TableAndTermCount) {
  EXPECT_EQ(SeriesScratch.dilog(0), 0.0);
  EXPECT_EQ(SeriesScratch.dilog(1), 1.0);
  EXPECT_EQ(SeriesScratch.dilog(3), (1.0 / 3) * (1.0 / 3));
  EXPECT_EQ(SeriesScratch.dilog(9999), (1.0 / 9999) * (1.0 / 9999));
  EXPECT_EQ(DilogTermCount(Complex(1, 0), 200), 210);
  EXPECT_EQ(DilogTermCount(Complex(0, -1), 200), 210);
  EXPECT_EQ(DilogTermCount(Complex(0.5, 0), 200), 10);
  EXPECT_EQ(DilogTermCount(Complex(1, 0), 9990), 10000);
  EXPECT_EQ(DilogTermCount(Complex(1, 0), 50000), 10000);  // the table's end
}

TEST_F(DilogTest, KnownValues) {
  struct Case {
    Complex z;
    int f;
    Complex expected;
    double tol;
  };
  const Case cases[] = {
      {Complex(1, 0), 200, Complex(kPi * kPi / 6, 0), 0.0},
      {Complex(-1, 0), 9990, Complex(-kPi * kPi / 12, 0), 1e-8},
      {Complex(0.5, 0), 9990, Complex(kPi * kPi / 12 - kLn2 * kLn2 / 2, 0), 1e-15},
      {Complex(2, 0), 9990, Complex(kPi * kPi / 4, kPi * kLn2), 1e-14},
      {Complex(-2, 0), 9990, Complex(-1.4367463668836809, 0), 1e-14},
      {Complex(0, 0), 200, Complex(0, 0), 0.0},
      {Complex(1e-30, -1e-30), 200, Complex(0, 0), 0.0},
  };
  for (const Case& c : cases) {
    Complex L;
    Dilog(L, c.z, c.f);
    EXPECT_LE(std::abs(L - c.expected), c.tol) << "Li2" << c.z << " = " << L;
  }
  // Below the cut only the sign of the imaginary part differs.
  Complex above, below;
  Dilog(above, Complex(2, 0), 9990);
  DilogBelow(below, Complex(2, 0), 9990);
  EXPECT_EQ(below.real(), above.real());
  EXPECT_NEAR(below.imag(), -kPi * kLn2, 1e-14);
  // Away from the cut z > 1 both give Li2 itself, also on the negative real axis (either zero).
  for (const Complex z : {Complex(-2, 0), Complex(-2, -0.0), Complex(-5, 0), Complex(0.5, 0),
                          Complex(1.5, -2.0), Complex(-3.0, 0.5)}) {
    Dilog(above, z, 9990);
    DilogBelow(below, z, 9990);
    EXPECT_EQ(below, above) << z;
  }
  DilogBelow(below, Complex(-2, 0), 9990);
  EXPECT_LE(std::abs(below - Complex(-1.4367463668836809, 0)), 1e-14);
}

// A point on the axis beyond the reflected end (zc = 0, x = -1, z = 3: t = -3) lies on no cut:
// its value is the limit from both sides.
TEST_F(DilogTest, EndPointValueIsContinuousWhereThereIsNoCut) {
  Complex above, on, below;
  Lf flag = kFalse;
  DilogEnd(above, Complex(3.0, 1e-9), -1.0, Complex(0, 0), 9990, flag, 1e-12);
  flag = kFalse;
  DilogEnd(on, Complex(3.0, 0.0), -1.0, Complex(0, 0), 9990, flag, 1e-12);
  flag = kFalse;
  DilogEnd(below, Complex(3.0, -1e-9), -1.0, Complex(0, 0), 9990, flag, 1e-12);
  EXPECT_LT(std::abs(on - above), 1e-8);
  EXPECT_LT(std::abs(on - below), 1e-8);
}

TEST_F(DilogTest, ComplexValuesMatchTheSeriesAndTheIntegral) {
  // Inside the unit circle: the series itself.
  const Complex z(0.3, 0.4);
  std::complex<long double> s = 0, zk = 1;
  for (int m = 1; m <= 200; ++m) {
    zk *= std::complex<long double>(z.real(), z.imag());
    s += zk / static_cast<long double>(m * m);
  }
  Complex L;
  Dilog(L, z, 9990);
  EXPECT_NEAR(L.real(), static_cast<double>(s.real()), 1e-15);
  EXPECT_NEAR(L.imag(), static_cast<double>(s.imag()), 1e-15);
  // Outside it (inversion branch) and on it, against the integral.
  for (const Complex w : {Complex(1.5, 2.0), Complex(-3.0, -0.5), Complex(0.6, -0.8), Complex(-0.2, 3.0)}) {
    Dilog(L, w, 9990);
    EXPECT_LT(std::abs(L - DilogIntegral(w)), 2e-7) << w;
  }
}

TEST_F(DilogTest, EndPointFlagAndBranchCorrection) {
  const Complex zc(0.0, 0.1);
  const double x = 2.0, tolI = 1e-6;
  const Complex z(0.5, 1e-9);
  const Complex t = (z - zc) / (x - zc);
  ASSERT_LT(t.imag(), 0.0);
  Complex plain;
  Dilog(plain, t, 200);

  Lf flag = kFalse;
  Complex L;
  DilogEnd(L, z, x, zc, 200, flag, tolI);
  EXPECT_FALSE(IsTrue(flag));
  EXPECT_LT(std::abs(L - plain), 1e-15);  // y > 0: no correction

  flag = kTrue;
  DilogEnd(L, z, x, zc, 200, flag, tolI);
  EXPECT_TRUE(IsTrue(flag));
  EXPECT_LT(std::abs(L - (plain + Complex(0, 2 * kPi) * std::log(t))), 1e-14);  // y taken as 0

  flag = kFalse;
  DilogEnd(L, Complex(0.5, 0.0), x, zc, 200, flag, tolI);
  EXPECT_TRUE(IsTrue(flag));  // a point on the axis sets the flag
}

TEST_F(DilogTest, SegmentKernelDropsOnlyOneEndLogarithm) {
  const Complex zc(0.2, 0.3), A(0.5, -0.1), B(-0.3, 0.7), C(1.0, 0.5), D(0.25, -2.0);
  const double x1 = -1.0, x2 = 1.0, tolR = 1e-3;
  auto ends = [&](const Complex& z, Complex& S1, Complex& S2) {
    Lf flag = kFalse;
    DilogEnd(S1, z, x1, zc, 200, flag, 1e-6);
    DilogEnd(S2, z, x2, zc, 200, flag, 1e-6);
  };
  struct Case {
    Complex z;
    bool drop1, drop2;
  };
  for (const Case& c : {Case{Complex(0.1, 0.4), false, false}, Case{Complex(-1.0 + 1e-4, 1e-4), true, false},
                        Case{Complex(1.0 - 2e-4, 1e-4), false, true}}) {
    Complex S1, S2, G;
    ends(c.z, S1, S2);
    const Complex l1 = (c.drop1 ? Complex(0, 0) : A * std::log(c.z - x1)) - C * C / 2.0;
    const Complex l2 = (c.drop2 ? Complex(0, 0) : B * std::log(c.z - x2)) - D * D / 2.0;
    Lf flag = kFalse;
    DilogSegment(G, c.z, zc, x1, x2, A, B, C, D, tolR, 200, flag, 1e-6);
    EXPECT_LT(std::abs(G - (S1 - S2 - l1 + l2)), 1e-13) << c.z;
  }
  // Within tolR of both ends (a segment shorter than tolR) only the first logarithm is dropped.
  const double y1 = 0.0, y2 = 5e-4;
  const Complex z(2.5e-4, 1e-5);
  Complex S1, S2, G;
  Lf f1 = kFalse;
  DilogEnd(S1, z, y1, zc, 200, f1, 1e-6);
  DilogEnd(S2, z, y2, zc, 200, f1, 1e-6);
  Lf flag = kFalse;
  DilogSegment(G, z, zc, y1, y2, A, B, C, D, tolR, 200, flag, 1e-6);
  EXPECT_LT(std::abs(G - (S1 - S2 + C * C / 2.0 + B * std::log(z - y2) - D * D / 2.0)), 1e-12);
}

TEST_F(DilogTest, OnAxisKernelsFixTheLogarithms) {
  const Complex zc(0.2, 0.3), A(0.5, -0.1), B(-0.3, 0.7), C(1.0, 0.5), D(0.25, -2.0);
  const double x1 = -1.0, x2 = 1.5, r = 0.01, phi = 2.0;
  const Complex z(-1.0, 0.0);
  Complex S1, S2, G;
  Lf f = kFalse;
  DilogEnd(S1, z, x1, zc, 200, f, 1e-6);
  DilogEnd(S2, z, x2, zc, 200, f, 1e-6);
  const double piS = static_cast<double>(static_cast<float>(kPi));
  Lf flag = kFalse;
  DilogSegmentOnAxis1(G, z, zc, x1, x2, A, B, C, D, 200, flag, 1e-6, r, phi);
  Complex l1 = A * Complex(std::log(r), phi / 2) - C * C / 2.0;
  Complex l2 = B * Complex(std::log(std::abs(z - x2)), piS) - D * D / 2.0;
  EXPECT_LT(std::abs(G - (S1 - S2 - l1 + l2)), 1e-13);
  const Complex zEnd(x2, 0.0);
  f = kFalse;
  DilogEnd(S1, zEnd, x1, zc, 200, f, 1e-6);
  DilogEnd(S2, zEnd, x2, zc, 200, f, 1e-6);
  flag = kFalse;
  DilogSegmentOnAxis2(G, zEnd, zc, x1, x2, A, B, C, D, 200, flag, 1e-6, r, phi);
  l1 = A * std::log(std::abs(zEnd - x1)) - C * C / 2.0;
  l2 = B * Complex(std::log(r), piS - phi / 2) - D * D / 2.0;
  EXPECT_LT(std::abs(G - (S1 - S2 - l1 + l2)), 1e-13);
}

TEST_F(DilogTest, SegmentDerivative) {
  const double x1 = -1.0, x2 = 1.0;
  const Complex zc(0.2, 0.3);
  const Complex A = std::log(x1 - zc), B = std::log(x2 - zc);
  // The closed form and the series agree on both sides of |z - zc| = 0.01.
  for (const double d : {0.0101, 0.0099, 0.005}) {
    const Complex z = zc + std::polar(d, 0.7);
    Complex W, G1, G2;
    DilogSegmentDis(W, z, zc, x1, x2, A, B);
    const Complex H = (std::log((z - x1) / (z - x2)) - A + B) / (z - zc);
    const Complex closed = -(A / (z - x1) - B / (z - x2) + H);
    EXPECT_LT(std::abs(W - closed), 1e-9) << d;
    LogRatioSeries(G1, z, x1, zc);
    LogRatioSeries(G2, z, x2, zc);
    EXPECT_LT(std::abs((-G1 + G2) - H), 1e-9) << d;
  }
  // The closed form holds from |z - zc| = 0.01 on, the series below it: with A and B other than
  // the end logarithms the two forms differ.
  const Complex A2(0.1, 0.2), B2(-0.4, 0.3), zc0(0.0, 0.0);
  for (const double d : {0.01, 0.0099999}) {
    const Complex z(0.0, d);
    ASSERT_EQ(std::abs(z - zc0) >= 0.01, d == 0.01);
    Complex W, G1, G2;
    DilogSegmentDis(W, z, zc0, x1, x2, A2, B2);
    LogRatioSeries(G1, z, x1, zc0);
    LogRatioSeries(G2, z, x2, zc0);
    const Complex H = d == 0.01 ? (std::log((z - x1) / (z - x2)) - A2 + B2) / (z - zc0) : -G1 + G2;
    EXPECT_LT(std::abs(W + (A2 / (z - x1) - B2 / (z - x2) + H)), 1e-12) << d;
  }
  // W is the derivative of the segment kernel with the same A and B (at points where the
  // deliberately truncated series are exact to rounding).
  const Complex C(0.3, 0.1), D(-0.4, 0.2);
  for (const Complex z : {zc + std::polar(0.1, 0.5), zc + std::polar(0.08, 2.5), zc + std::polar(0.1, -1.2),
                          Complex(2.0, 0.4)}) {
    const double h = 1e-6;
    Complex Gp, Gm, W;
    Lf flag = kFalse;
    DilogSegment(Gp, z + h, zc, x1, x2, A, B, C, D, 1e-8, 9990, flag, 1e-9);
    flag = kFalse;
    DilogSegment(Gm, z - h, zc, x1, x2, A, B, C, D, 1e-8, 9990, flag, 1e-9);
    DilogSegmentDis(W, z, zc, x1, x2, A, B);
    EXPECT_LT(std::abs((Gp - Gm) / (2 * h) - W), 1e-7) << z;
  }
}

}  // namespace dilog_test
}  // namespace engine
