// The engine's precision rule, and the helpers that carry it across the single/double border.
//
// Single precision (float, std::complex<float>): the stored model (element positions, strengths,
// aquifer and zone properties), the single-precision twins (PotentialAt, HeadAt ...) and the kernels
// of the given elements, wells, line sinks and area elements, which take their point rounded to
// single and compute every step in single unless a step says "double".
// Double precision: the control-point and row arrays, the system matrix, the double-precision twins
// (PotentialAtD ...), and every sum over element families, formed in the order the routine writes it.
//
// Widening (single to double) is exact. Narrowing (double to single) rounds each part to the nearest
// single (ties to even; nothing in the engine changes the rounding mode). A single-precision step
// rounds after every operation; the build's -ffp-contract=off keeps a product and a sum from fusing,
// so these helpers give the same bits on every machine.
// What input may enter a quantity kept in single precision is one rule of the readers
// (engine/shell/readers.hpp, "Values kept in single precision").
#pragma once

#include <cmath>
#include <complex>

namespace engine {

// [SECTION] Widening and narrowing

inline double Widen(float x) { return x; }
inline std::complex<double> Widen(std::complex<float> z) { return std::complex<double>(z.real(), z.imag()); }

inline float Narrow(double x) { return static_cast<float>(x); }
inline std::complex<float> Narrow(std::complex<double> z) {
  return std::complex<float>(static_cast<float>(z.real()), static_cast<float>(z.imag()));
}

// [SECTION] Single-precision steps

// Product of two single complexes, every step single (no inf/NaN recovery of the library product).
inline std::complex<float> MulF(std::complex<float> a, std::complex<float> b) {
  return std::complex<float>(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}

// Modulus of a single complex, formed in double from the widened parts.
inline double AbsD(std::complex<float> a) {
  const double x = a.real();
  const double y = a.imag();
  return std::sqrt(x * x + y * y);
}
// The same, narrowed to single.
inline float AbsF(std::complex<float> a) { return Narrow(AbsD(a)); }

// Quotient of two single complexes formed in double from the widened parts and rounded.
inline std::complex<float> DivQ(std::complex<float> a, std::complex<float> b) {
  const double br = b.real(), bi = b.imag();
  const double m = br * br + bi * bi;
  const double ar = a.real(), ai = a.imag();
  return std::complex<float>(Narrow((ar * br + ai * bi) / m), Narrow((ai * br - ar * bi) / m));
}

// Principal logarithm of a single complex; a negative real argument gives +i pi whatever the sign of
// its zero imaginary part.
inline std::complex<float> LogF(std::complex<float> z) {
  if (z.imag() == 0.0f) z = std::complex<float>(z.real(), 0.0f);
  return std::log(z);
}

// [SECTION] Thresholds
// 1e-50: magnitudes at or below it count as zero.
inline double TinyDble() { return 1e-50; }

}  // namespace engine
