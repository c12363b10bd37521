// Series recursions, binomial rows and the line-element expansions against closed forms.
#include "engine/numerics/complexseries.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace complexseries_test {

TEST(SeriesRecursions, PowerOfASeries) {
  struct Case {
    double beta;
    std::vector<double> a;  // a(0) is not read
    std::vector<double> expected;
  };
  const Case cases[] = {
      {0.5, {1, 1}, {1, 0.5, -0.125, 0.0625, -0.0390625}},
      {-1.0, {1, -1}, {1, 1, 1, 1, 1, 1}},
      {2.0, {1, 3, 1}, {1, 6, 11, 6, 1, 0, 0}},  // (1 + 3x + x^2)^2
      {1.0, {1, 0.5}, {1, 0.5}},
  };
  for (const Case& c : cases) {
    std::vector<double> out(c.expected.size(), -99.0);
    SeriesPower(c.beta, static_cast<int>(out.size()), static_cast<int>(c.a.size()), c.a.data(), out.data());
    for (std::size_t k = 0; k < out.size(); ++k) EXPECT_NEAR(out[k], c.expected[k], 1e-15) << "beta " << c.beta << " k " << k;
  }
  // (1 + t)^beta against the binomial series.
  std::vector<double> a = {1, 1}, c(12), b(12);
  SeriesPower(-2.5, 12, 2, a.data(), c.data());
  BinomialSeries(-2.5, 1, 11, b.data());
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(c[k], b[k], 1e-12 * std::abs(b[k]));
}

TEST(SeriesRecursions, LogarithmOfASeries) {
  // log(1 + x) = x - x^2/2 + x^3/3 - ...
  std::vector<double> a = {0, 1, 0, 0, 0, 0}, c(6, -99.0);
  SeriesLog(6, a.data(), c.data());
  const double expected[] = {0, 1, -0.5, 1.0 / 3, -0.25, 0.2};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(c[k], expected[k], 1e-16);
  // log((1 + x)^2) = 2 log(1 + x).
  std::vector<double> sq = {0, 2, 1, 0, 0, 0}, d(6);
  SeriesLog(6, sq.data(), d.data());
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(d[k], 2 * expected[k], 1e-15);
  // Short rows: c(0) and c(1) only.
  double e[2] = {-9, -9};
  SeriesLog(1, a.data(), e);
  EXPECT_EQ(e[0], 0.0);
  EXPECT_EQ(e[1], 1.0);
}

TEST(SeriesRecursions, BinomialRows) {
  double c[4];
  BinomialPowers(3, 1, c, 2.0);
  EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{1, 6, 12, 8}));
  BinomialPowers(3, -1, c, 2.0);
  EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{1, -6, 12, -8}));
  BinomialSeries(0.5, -1, 3, c);  // (1 - t)^(1/2)
  EXPECT_NEAR(c[1], -0.5, 1e-16);
  EXPECT_NEAR(c[2], -0.125, 1e-16);
  EXPECT_NEAR(c[3], -0.0625, 1e-16);
}

// A line element z1..z2 with unit strength: the near-field series about zc sums to
// log((z - z2)/(z - z1)); the far-field series to -log((z - z1)/(z - z2)).
TEST(LineExpansions, NearFieldSumsToTheLogarithm) {
  const Complex z1(-1.0, 0.5), z2(2.0, -0.5), zc(0.5, 3.0);
  const double R = 1.5;
  const int N = 40;
  const Complex s[] = {Complex(1, 0)}, b[] = {Complex(0, 0)};
  std::vector<Complex> out(N), work(N);
  LineLocalCoefs(N, 1, s, b, Complex(1, 0), zc, z1, z2, out.data(), R, work.data());
  for (const Complex z : {zc, zc + Complex(0.3, -0.2), zc + Complex(-0.5, 0.4)}) {
    Complex sum;
    HornerCD(sum, N, out.data(), (z - zc) / R);
    EXPECT_LT(std::abs(sum - std::log((z - z2) / (z - z1))), 1e-6) << z;  // L is single precision
  }
}

// With a strength polynomial S and a polynomial part P in d = z - zc (M = 3 coefficients each):
// the series sums to F (S(d) log((z - z2)/(z - z1)) + P(d)).
TEST(LineExpansions, NearFieldWithPolynomialStrength) {
  const Complex z1(-1.0, 0.5), z2(2.0, -0.5), zc(0.5, 3.0), F(0.5, -1.5);
  const double R = 1.5;
  const int N = 40;
  const Complex s[] = {Complex(1, 0.5), Complex(-0.3, 0.2), Complex(0.25, -0.1)};
  const Complex b[] = {Complex(2, -1), Complex(0.7, 0.4), Complex(-0.6, 0.3)};
  std::vector<Complex> out(N), work(N);
  LineLocalCoefs(N, 3, s, b, F, zc, z1, z2, out.data(), R, work.data());
  for (const Complex z : {zc, zc + Complex(0.3, -0.2), zc + Complex(-0.5, 0.4)}) {
    const Complex d = z - zc;
    const Complex S = s[0] + d * (s[1] + d * s[2]);
    const Complex P = b[0] + d * (b[1] + d * b[2]);
    Complex sum;
    HornerCD(sum, N, out.data(), d / R);
    EXPECT_LT(std::abs(sum - F * (S * std::log((z - z2) / (z - z1)) + P)), 1e-5) << z;
  }
}

TEST(LineExpansions, FarFieldSumsToTheLogarithm) {
  const Complex z1(-1.0, 0.5), z2(2.0, -0.5), zc(0.5, 0.0);
  const double R = 2.0;
  const int N = 60;
  const Complex s[] = {Complex(1, 0)};
  std::vector<Complex> out(N), work(N);
  LineFarFieldCoefs(N, 1, s, Complex(0, 0), Complex(1, 0), zc, z1, z2, out.data(), R, work.data());
  EXPECT_EQ(out[0], Complex(0, 0));
  EXPECT_EQ(out[1], Complex(0, 0));
  for (const Complex z : {Complex(8.0, 3.0), Complex(-5.0, -6.0)}) {
    const Complex rho = R / (z - zc);
    Complex sum(0, 0), rk(1, 0);
    for (int k = 3; k <= N; ++k) {
      rk *= rho;
      sum += out[k - 1] * rk;
    }
    EXPECT_LT(std::abs(sum + std::log((z - z1) / (z - z2))), 1e-13) << z;
  }
}

// With M strength coefficients the top coefficients use M - 3 further powers; they are formed
// without writing past the N work entries.
TEST(LineExpansions, FarFieldTopCoefficientsUseFurtherPowers) {
  const Complex z1(-1.0, 0.25), z2(1.5, -0.5), zc(0.1, 0.1);
  const double R = 1.7;
  const int N = 8, M = 7;
  const Complex F(0.5, -2.0);
  std::vector<Complex> s(M);
  for (int i = 0; i < M; ++i) s[i] = Complex(1.0 / (i + 1), 0.1 * i);
  std::vector<Complex> out(N), work(N + 4, Complex(777, 777));
  LineFarFieldCoefs(N, M, s.data(), Complex(0, 0), F, zc, z1, z2, out.data(), R, work.data());
  for (int k = N; k < N + 4; ++k) EXPECT_EQ(work[k], Complex(777, 777));
  const Complex w1 = (z1 - zc) / R, w2 = (z2 - zc) / R;
  auto c = [&](int j) { return (std::pow(w1, j) - std::pow(w2, j)) / static_cast<double>(j); };
  for (int k = 3; k <= N; ++k) {
    Complex expected(0, 0);
    for (int i = 1; i <= M; ++i) expected += s[i - 1] * c(k + i - 3);
    expected *= F;
    EXPECT_LT(std::abs(out[k - 1] - expected), 1e-13) << "k " << k;
  }
}

}  // namespace complexseries_test
}  // namespace engine
