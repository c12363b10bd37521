// Horner and Laurent kernels against direct sums, integer powers, local and global coordinates.
#include "engine/numerics/polynomial.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <vector>

#include "engine/numerics/complexseries.hpp"

namespace engine {
namespace polynomial_test {

using LComplex = std::complex<long double>;

// Direct sums in extended precision: p(z), p'(z) and d/dz of sum a(k) z^-k.
LComplex DirectPoly(const std::vector<Complex>& a, Complex z) {
  // The power zk is carried along rather than recomputed, so a[0] meets z^0 and no special case is
  // needed at z = 0. An empty array gives 0.
  LComplex s = 0, zk = 1;
  for (const auto& c : a) {
    s += LComplex(c.real(), c.imag()) * zk;
    zk *= LComplex(z.real(), z.imag());
  }
  return s;
}
LComplex DirectDeriv(const std::vector<Complex>& a, Complex z) {
  LComplex s = 0, zk = 1;
  // Starting at k = 1 while zk is still 1 pairs a[k] with z^(k-1). For coefficients {1, -3, 0.5}
  // the sum is -3 + 2 * 0.5 * z. Arrays of zero or one coefficient give 0.
  for (std::size_t k = 1; k < a.size(); ++k) {
    s += static_cast<long double>(k) * LComplex(a[k].real(), a[k].imag()) * zk;
    zk *= LComplex(z.real(), z.imag());
  }
  return s;
}
LComplex DirectLaurentDeriv(const std::vector<Complex>& a, Complex z) {
  const LComplex zl(z.real(), z.imag());
  LComplex s = 0;
  // Here a[k - 1] belongs to z^-k, so there is no constant term and even a single coefficient has
  // a nonzero derivative: a = {1} at z = 2 gives -1/4. The argument must not be 0.
  for (std::size_t k = 1; k <= a.size(); ++k)
    s += -static_cast<long double>(k) * LComplex(a[k - 1].real(), a[k - 1].imag()) /
         std::pow(zl, static_cast<int>(k + 1));
  return s;
}

// The difference is taken in long double, so the reference is not rounded to double before it is
// compared.
double Dist(Complex a, LComplex b) {
  return std::abs(LComplex(a.real(), a.imag()) - b);
}
// Multiplying a tolerance by 1 + |b| makes it absolute for results near zero and relative for
// large ones: with 1e-14, a reference of size 99 allows an error of 1e-12.
double Scale(LComplex b) { return 1.0 + static_cast<double>(std::abs(b)); }

// The test takes the term count from re and indexes im with it, so both lists must have the same
// length.
struct PolyCase {
  std::vector<double> re;  // real parts of the coefficients (lowest power first)
  std::vector<double> im;  // imaginary parts (same length)
  Complex z;
  friend void PrintTo(const PolyCase& c, std::ostream* os) { *os << c.re.size() << " terms at " << c.z; }
};

class PolynomialKernels : public testing::TestWithParam<PolyCase> {};

TEST_P(PolynomialKernels, MatchDirectSums) {
  const PolyCase& c = GetParam();
  const int n = static_cast<int>(c.re.size());
  // ar repeats the real parts with zero imaginary parts, so the same complex direct sums also
  // serve as reference for the kernels that take real coefficients.
  std::vector<Complex> ac(n), ar(n);
  for (int k = 0; k < n; ++k) {
    ac[k] = Complex(c.re[k], c.im[k]);
    ar[k] = Complex(c.re[k], 0.0);
  }
  const double tol = 1e-14;
  Complex v;
  HornerCD(v, n, ac.data(), c.z);
  EXPECT_LT(Dist(v, DirectPoly(ac, c.z)), tol * Scale(DirectPoly(ac, c.z)));
  HornerCDeriv(v, n, ac.data(), c.z);
  EXPECT_LT(Dist(v, DirectDeriv(ac, c.z)), tol * Scale(DirectDeriv(ac, c.z)));
  LaurentCDeriv(v, n, ac.data(), c.z);
  EXPECT_LT(Dist(v, DirectLaurentDeriv(ac, c.z)), tol * Scale(DirectLaurentDeriv(ac, c.z)));

  HornerZD(v, n, c.re.data(), c.z);
  EXPECT_LT(Dist(v, DirectPoly(ar, c.z)), tol * Scale(DirectPoly(ar, c.z)));
  HornerZDeriv(v, n, c.re.data(), c.z);
  EXPECT_LT(Dist(v, DirectDeriv(ar, c.z)), tol * Scale(DirectDeriv(ar, c.z)));
  LaurentZDeriv(v, n, c.re.data(), c.z);
  EXPECT_LT(Dist(v, DirectLaurentDeriv(ar, c.z)), tol * Scale(DirectLaurentDeriv(ar, c.z)));

  // The real recurrence agrees with the complex scheme, and with Horner at a real argument.
  Complex viaC;
  HornerCD(viaC, n, ar.data(), c.z);
  HornerZD(v, n, c.re.data(), c.z);
  EXPECT_LT(std::abs(v - viaC), tol * (1.0 + std::abs(viaC)));
  // With a real argument the imaginary part must be exactly zero, not merely small, hence the
  // equality check below.
  HornerZD(v, n, c.re.data(), Complex(c.z.real(), 0.0));
  EXPECT_NEAR(v.real(), Horner(n, c.re.data(), c.z.real()), tol * (1.0 + std::abs(v.real())));
  EXPECT_EQ(v.imag(), 0.0);

  // Single-precision twins: the double result rounded, within single-precision accuracy.
  std::vector<float> rf(n);
  std::vector<ComplexS> cf(n);
  for (int k = 0; k < n; ++k) {
    rf[k] = static_cast<float>(c.re[k]);
    cf[k] = ComplexS(static_cast<float>(c.re[k]), static_cast<float>(c.im[k]));
  }
  // The references keep the double argument and coefficients, so ftol has to cover the rounding of
  // the inputs to float as well as the float arithmetic.
  const ComplexS zf(static_cast<float>(c.z.real()), static_cast<float>(c.z.imag()));
  ComplexS s;
  const double ftol = 1e-5;
  HornerZ(s, n, rf.data(), zf);
  EXPECT_LT(Dist(Complex(s), DirectPoly(ar, c.z)), ftol * Scale(DirectPoly(ar, c.z)));
  HornerC(s, n, cf.data(), zf);
  EXPECT_LT(Dist(Complex(s), DirectPoly(ac, c.z)), ftol * Scale(DirectPoly(ac, c.z)));
  // The W kernels take the reciprocal 1/z instead of z, so z must be nonzero in every case listed
  // for this suite.
  const ComplexS wf = ComplexS(1.0f, 0.0f) / zf;
  LaurentZDerivW(s, n, rf.data(), wf);
  EXPECT_LT(Dist(Complex(s), DirectLaurentDeriv(ar, c.z)), ftol * Scale(DirectLaurentDeriv(ar, c.z)));
  LaurentCDerivW(s, n, cf.data(), wf);
  EXPECT_LT(Dist(Complex(s), DirectLaurentDeriv(ac, c.z)), ftol * Scale(DirectLaurentDeriv(ac, c.z)));
}

INSTANTIATE_TEST_SUITE_P(
    Polynomials, PolynomialKernels,
    testing::Values(PolyCase{{2.5}, {-1.0}, Complex(0.3, -0.7)},
                    PolyCase{{1.0, -2.0}, {0.5, 0.25}, Complex(-1.5, 2.0)},
                    PolyCase{{1.0, -3.0, 0.5}, {0.0, 1.0, -2.0}, Complex(0.75, 0.5)},
                    PolyCase{{0.1, 0.2, -0.3, 0.4, -0.5, 0.6, 1.7}, {1, -1, 1, -1, 1, -1, 1}, Complex(1.2, -0.9)},
                    PolyCase{{3, 0, 0, 0, 0, 0, 0, 0, 0, -1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, Complex(-0.4, 0.95)}));

TEST(PolynomialKernels, OneCoefficientAndEmptyArrays) {
  const double a[] = {4.5};
  const Complex ac[] = {Complex(4.5, -1.0)};
  const Complex z(3.0, 2.0);
  Complex v;
  HornerZD(v, 1, a, z);
  EXPECT_EQ(v, Complex(4.5, 0.0));
  HornerCD(v, 1, ac, z);
  EXPECT_EQ(v, ac[0]);
  HornerZDeriv(v, 1, a, z);
  EXPECT_EQ(v, Complex(0.0, 0.0));
  HornerCDeriv(v, 1, ac, z);
  EXPECT_EQ(v, Complex(0.0, 0.0));
  EXPECT_EQ(Horner(1, a, 7.0), 4.5);
  // A count of zero is valid input and yields the empty sum.
  HornerZD(v, 0, a, z);
  EXPECT_EQ(v, Complex(0.0, 0.0));
  // d/dz of 1/z is -1/z^2.
  const double one[] = {1.0};
  LaurentZDeriv(v, 1, one, z);
  EXPECT_LT(std::abs(v - (-1.0 / (z * z))), 1e-16);
}

TEST(PolynomialKernels, IntegerPower) {
  struct Case {
    double x;
    int n;
    double expected;
  };
  // Every expected value here is exactly representable in double, which permits exact comparison.
  // The exponents cover 0 (including 0^0 = 1) and both odd and even values.
  for (const Case& c : {Case{0.0, 0, 1.0}, Case{5.0, 0, 1.0}, Case{-2.5, 1, -2.5}, Case{3.0, 2, 9.0},
                        Case{-3.0, 3, -27.0}, Case{2.0, 10, 1024.0}, Case{2.0, 11, 2048.0},
                        Case{0.5, 7, 0.0078125}, Case{0.0, 5, 0.0}}) {
    EXPECT_EQ(IPower(c.x, c.n), c.expected) << c.x << "^" << c.n;
  }
  // 1.1 has no exact binary form, so this power is compared within a tolerance.
  EXPECT_NEAR(IPower(1.1, 13), std::pow(1.1, 13), 1e-14);
}

TEST(CoordinateKernels, LocalAndGlobalRoundTrip) {
  struct Seg {
    Complex z1, z2;
  };
  // The last segment is short, about 0.56 long, and lies over 2000 from the origin, so its local
  // coordinates come from differences of nearly equal numbers.
  const Seg segs[] = {{Complex(0, 0), Complex(2, 0)},
                      {Complex(-3, 1), Complex(4, -5)},
                      {Complex(1e3, 2e3), Complex(1e3 + 0.5, 2e3 + 0.25)}};
  for (const Seg& s : segs) {
    Complex Z;
    ZLocalD(Z, s.z1, s.z1, s.z2);
    EXPECT_LT(std::abs(Z - Complex(-1, 0)), 1e-12);
    ZLocalD(Z, s.z2, s.z1, s.z2);
    EXPECT_LT(std::abs(Z - Complex(1, 0)), 1e-12);
    ZLocalD(Z, 0.5 * (s.z1 + s.z2), s.z1, s.z2);
    EXPECT_LT(std::abs(Z), 1e-12);
    // Half a length to the left of the direction z1 -> z2 is +i.
    const Complex left = 0.5 * (s.z1 + s.z2) + Complex(0, 0.5) * (s.z2 - s.z1);
    // For the segment from 0 to 2 the midpoint is 1 and left is 1 + i, which maps to i. This fixes
    // the orientation: a mirrored mapping would give -i.
    ZLocalD(Z, left, s.z1, s.z2);
    EXPECT_LT(std::abs(Z - Complex(0, 1)), 1e-12);
    for (const Complex z : {Complex(0.3, -7.0), Complex(12.0, 5.5), s.z1 + Complex(1e-3, 2e-3)}) {
      Complex back;
      ZLocalD(Z, z, s.z1, s.z2);
      ZGlobal(back, Z, s.z1, s.z2);
      // The allowed error grows with |z| because the global coordinate can only be recovered to a
      // relative precision.
      EXPECT_LT(std::abs(back - z), 1e-12 * (1.0 + std::abs(z)));
      // The overload that returns its result must match the output-argument form exactly.
      EXPECT_EQ(ZLocalD(z, s.z1, s.z2), Z);
    }
    Complex scale;
    // The expected scale 2 / (z2 - z1) does not depend on the point passed in; it is the
    // derivative of the local coordinate with respect to z. For the last segment it is 3.2 - 1.6i.
    ZLocalScale(scale, Complex(9, 9), s.z1, s.z2);
    EXPECT_LT(std::abs(scale - 2.0 / (s.z2 - s.z1)), 1e-15);

    // The single-precision coordinate agrees to single precision.
    const ComplexS f1(static_cast<float>(s.z1.real()), static_cast<float>(s.z1.imag()));
    const ComplexS f2(static_cast<float>(s.z2.real()), static_cast<float>(s.z2.imag()));
    ComplexS Zs;
    ZLocal(Zs, f1, f1, f2);
    // The end points of these segments are exact in float, so the ends must map to exactly -1 and
    // +1.
    EXPECT_EQ(Zs, ComplexS(-1.0f, 0.0f));
    ZLocal(Zs, f2, f1, f2);
    EXPECT_EQ(Zs, ComplexS(1.0f, 0.0f));
    const ComplexS leftS(static_cast<float>(left.real()), static_cast<float>(left.imag()));
    ZLocal(Zs, leftS, f1, f2);
    // Near 2000 neighbouring floats are about 1.2e-4 apart; divided by the last segment's half
    // length of 0.28, one such step is already about 4.4e-4 in the local coordinate.
    EXPECT_LT(std::abs(Zs - ComplexS(0.0f, 1.0f)), 1e-3f);
  }
}

}  // namespace polynomial_test
}  // namespace engine
