// Polynomial and coordinate kernels: Horner evaluation of real- and complex-coefficient polynomials,
// their derivatives, derivatives of series in inverse powers, an integer power and the map between
// the plane and the local coordinate of a segment; plus the complex helpers the numerics share.
//
// Coefficient arrays are passed as a pointer to their first entry and read 1-based: a(1) is the
// constant term, a(k) the coefficient of the power k - 1 (of z^-k for the series in inverse powers);
// n counts the coefficients. A complex result goes to the first argument, a real one is returned.
// The kernels keep no state, allocate nothing and sit in the innermost loops of the engine.
//
// Index:
//   [SECTION] Complex types and helpers (product, conjugate quotient, principal logarithm)
//   [SECTION] Double-precision polynomials and series
//   [SECTION] Single-precision twins
//   [SECTION] Integer power, modulus, local and global coordinates
#pragma once

#include <cmath>
#include <complex>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Complex types and helpers
using Complex = std::complex<double>;
using ComplexS = std::complex<float>;

// Product without the library's inf/NaN recovery (same value for finite operands).
inline Complex CMul(const Complex& a, const Complex& b) {
  return Complex(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}
// a / b by multiplication with the conjugate of b and division by |b|^2.
inline Complex CDivConj(const Complex& a, const Complex& b) {
  const double t = b.real() * b.real() + b.imag() * b.imag();
  return Complex((a.real() * b.real() + a.imag() * b.imag()) / t,
                 (a.imag() * b.real() - a.real() * b.imag()) / t);
}
// Principal logarithm with its imaginary part in (-pi, pi]: a negative real argument with a
// negative-zero imaginary part is taken from above the cut, like one with +0.
inline Complex PLog(const Complex& z) {
  if (z.imag() == 0.0) return std::log(Complex(z.real(), 0.0));
  return std::log(z);
}

// [SECTION] Double-precision polynomials and series

// p(x) = sum a(k) x^(k-1), real x. n >= 1.
inline double Horner(int n, const double* aFirst, double x) {
  if (n < 1) return 0.0;
  const Ref1<const double> a{aFirst, n};
  double b = a(n);
  for (int k = n - 1; k >= 1; --k) b = b * x + a(k);
  return b;
}

// p(z) for real coefficients at complex z, by the real second-order recurrence
// (s = 2 Re z, t = |z|^2): c := a(n), r := a(n-1); (c, r) := (s c + r, a(k) - t c) for
// k = n-2..1; p(z) = c z + r. n < 1 gives 0.
inline void HornerZD(Complex& out, int n, const double* aFirst, const Complex& z) {
  if (n < 1) {
    out = Complex(0.0, 0.0);
    return;
  }
  const Ref1<const double> a{aFirst, n};
  if (n == 1) {
    out = Complex(a(1), 0.0);
    return;
  }
  const double s = 2.0 * z.real();
  const double t = z.real() * z.real() + z.imag() * z.imag();
  double c = a(n);
  double r = a(n - 1);
  for (int k = n - 2; k >= 1; --k) {
    const double cNew = s * c + r;
    r = a(k) - t * c;
    c = cNew;
  }
  out = Complex(c * z.real() + r, c * z.imag());
}

// p'(z) = sum (k-1) a(k) z^(k-2) for real coefficients. n = 1 (or less) gives 0.
inline void HornerZDeriv(Complex& out, int n, const double* aFirst, const Complex& z) {
  if (n < 2) {
    out = Complex(0.0, 0.0);
    return;
  }
  const Ref1<const double> a{aFirst, n};
  Complex b(static_cast<double>(n - 1) * a(n), 0.0);
  for (int k = n - 1; k >= 2; --k) b = CMul(b, z) + static_cast<double>(k - 1) * a(k);
  out = b;
}

// p(z) for complex coefficients. n < 1 gives 0.
inline void HornerCD(Complex& out, int n, const Complex* aFirst, const Complex& z) {
  if (n < 1) {
    out = Complex(0.0, 0.0);
    return;
  }
  const Ref1<const Complex> a{aFirst, n};
  Complex b = a(n);
  for (int k = n - 1; k >= 1; --k) b = CMul(b, z) + a(k);
  out = b;
}

// p'(z) for complex coefficients. n = 1 (or less) gives 0.
inline void HornerCDeriv(Complex& out, int n, const Complex* aFirst, const Complex& z) {
  if (n < 2) {
    out = Complex(0.0, 0.0);
    return;
  }
  const Ref1<const Complex> a{aFirst, n};
  Complex b = static_cast<double>(n - 1) * a(n);
  for (int k = n - 1; k >= 2; --k) b = CMul(b, z) + static_cast<double>(k - 1) * a(k);
  out = b;
}

// d/dz of sum a(k) z^-k (real coefficients): w = 1/z, g := n a(n); g := g w + k a(k),
// k = n-1..1; result -w^2 g.
void LaurentZDeriv(Complex& out, int n, const double* a, const Complex& z);
// The same for complex coefficients.
void LaurentCDeriv(Complex& out, int n, const Complex* a, const Complex& z);

// [SECTION] Single-precision twins
// Each widens its arguments, runs the double-precision computation and rounds the result.

// p(z), real single coefficients at a single-precision z (the recurrence of HornerZD).
void HornerZ(ComplexS& out, int n, const float* a, const ComplexS& z);
// p(z), complex single coefficients.
void HornerC(ComplexS& out, int n, const ComplexS* a, const ComplexS& z);
// d/dz of sum a(k) w^k with w = 1/z given: -w^2 g, g the Horner sum of k a(k) in w.
void LaurentZDerivW(ComplexS& out, int n, const float* a, const ComplexS& w);
void LaurentCDerivW(ComplexS& out, int n, const ComplexS* a, const ComplexS& w);

// [SECTION] Integer power, modulus, local and global coordinates

// x^n for n >= 0 by repeated squaring of x^2 (IPower(x, 0) = 1, also for x = 0).
// A negative n gives 1 / x^|n|.
inline double IPower(double x, int n) {
  if (n < 0) return 1.0 / IPower(x, -n);
  if (n == 0) return 1.0;
  if (n == 1) return x;
  const double c = x * x;
  double b = (n % 2 == 1) ? x * c : c;
  for (int k = 1; k <= n / 2 - 1; ++k) b = b * c;
  return b;
}

// x^2 + y^2 in single precision.
inline float AbsSquare(const ComplexS& z) { return z.real() * z.real() + z.imag() * z.imag(); }

// Local coordinate Z = (2z - z1 - z2)/(z2 - z1): z1 -> -1, z2 -> +1, the left side up.
void ZLocalD(Complex& out, const Complex& z, const Complex& z1, const Complex& z2);
inline Complex ZLocalD(const Complex& z, const Complex& z1, const Complex& z2) {
  Complex out;
  ZLocalD(out, z, z1, z2);
  return out;
}
// dZ/dz = 2/(z2 - z1) (z is not read).
void ZLocalScale(Complex& out, const Complex& z, const Complex& z1, const Complex& z2);
// Inverse of ZLocalD: z = ((z2 - z1) Z + z1 + z2)/2.
void ZGlobal(Complex& out, const Complex& Z, const Complex& z1, const Complex& z2);

}  // namespace engine
