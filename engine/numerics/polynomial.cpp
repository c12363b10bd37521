// Polynomial and coordinate kernels (the out-of-line part; see polynomial.hpp).
#include "engine/numerics/polynomial.hpp"

#include "engine/numerics/precision.hpp"

namespace engine {
namespace {

// The recurrence of HornerZD over coefficients of any real type, read as doubles.
template <class T>
Complex HornerRealAt(int n, const T* aFirst, const Complex& z) {
  if (n < 1) return Complex(0.0, 0.0);
  const Ref1<const T> a{aFirst, n};
  if (n == 1) return Complex(static_cast<double>(a(1)), 0.0);
  // The loop divides p by z^2 - s z + t, the real quadratic with roots z and conj(z). The
  // remainder c z + r equals p at z, so the loop needs no complex product. With a = (1, 2, 3) and
  // z = i, s = 0 and t = 1: (c, r) goes from (3, 2) to (2, -2), giving -2 + 2i.
  const double s = 2.0 * z.real();
  const double t = z.real() * z.real() + z.imag() * z.imag();
  double c = static_cast<double>(a(n));
  double r = static_cast<double>(a(n - 1));
  for (int k = n - 2; k >= 1; --k) {
    // Held aside because the next line still needs the old c.
    const double cNew = s * c + r;
    r = static_cast<double>(a(k)) - t * c;
    c = cNew;
  }
  return Complex(c * z.real() + r, c * z.imag());
}

// -w^2 g with g the Horner sum of k a(k) in w (real coefficients).
template <class T>
Complex LaurentRealDerivW(int n, const T* aFirst, const Complex& w) {
  if (n < 1) return Complex(0.0, 0.0);
  const Ref1<const T> a{aFirst, n};
  // The series has no constant term: a(1) belongs to w itself. With a = (1, 1) and w = 0.5, g
  // starts at 2, becomes 2 * 0.5 + 1 = 2, and the result is -0.25 * 2 = -0.5.
  Complex g(static_cast<double>(n) * static_cast<double>(a(n)), 0.0);
  for (int k = n - 1; k >= 1; --k) g = CMul(g, w) + static_cast<double>(k) * static_cast<double>(a(k));
  // The factor -w^2 is dw/dz for w = 1/z; it turns the derivative in w into one in z.
  return -CMul(CMul(w, w), g);
}

// The same for complex coefficients.
template <class C>
Complex LaurentComplexDerivW(int n, const C* aFirst, const Complex& w) {
  if (n < 1) return Complex(0.0, 0.0);
  const Ref1<const C> a{aFirst, n};
  Complex g = static_cast<double>(n) * Complex(a(n));
  for (int k = n - 1; k >= 1; --k) g = CMul(g, w) + static_cast<double>(k) * Complex(a(k));
  return -CMul(CMul(w, w), g);
}

}  // namespace

void LaurentZDeriv(Complex& out, int n, const double* a, const Complex& z) {
  // z must not be 0: w is formed by division even when n < 1.
  out = LaurentRealDerivW(n, a, Complex(1.0, 0.0) / z);
}

void LaurentCDeriv(Complex& out, int n, const Complex* a, const Complex& z) {
  out = LaurentComplexDerivW(n, a, Complex(1.0, 0.0) / z);
}

void HornerZ(ComplexS& out, int n, const float* a, const ComplexS& z) {
  out = Narrow(HornerRealAt(n, a, Widen(z)));
}

void HornerC(ComplexS& out, int n, const ComplexS* aFirst, const ComplexS& z) {
  if (n < 1) {
    out = ComplexS(0.0f, 0.0f);
    return;
  }
  const Ref1<const ComplexS> a{aFirst, n};
  const Complex zd = Widen(z);
  Complex b = Widen(a(n));
  for (int k = n - 1; k >= 1; --k) b = CMul(b, zd) + Widen(a(k));
  out = Narrow(b);
}

void LaurentZDerivW(ComplexS& out, int n, const float* a, const ComplexS& w) {
  out = Narrow(LaurentRealDerivW(n, a, Widen(w)));
}

void LaurentCDerivW(ComplexS& out, int n, const ComplexS* a, const ComplexS& w) {
  out = Narrow(LaurentComplexDerivW(n, a, Widen(w)));
}

void ZLocalD(Complex& out, const Complex& z, const Complex& z1, const Complex& z2) {
  // z1 and z2 must differ. For z1 = 0, z2 = 4, z = 3 this gives (6 - 0 - 4) / 4 = 0.5.
  out = (2.0 * z - z1 - z2) / (z2 - z1);
}

void ZLocalScale(Complex& out, const Complex& /*z*/, const Complex& z1, const Complex& z2) {
  // The map is linear, so one scale holds at every z and turns a derivative in Z into one in z.
  out = Complex(2.0, 0.0) / (z2 - z1);
}

void ZGlobal(Complex& out, const Complex& Z, const Complex& z1, const Complex& z2) {
  out = (CMul(z2 - z1, Z) + z1 + z2) / 2.0;
}

}  // namespace engine
