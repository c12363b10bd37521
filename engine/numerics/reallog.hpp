// ln|a| for a single complex a = x + iy, with the bits of std::log(a).real() but without the arc
// tangent of the imaginary part: the real parts of head, leakage and the rows of head conditions
// need only this.
//
// The C library's complex logarithm forms its real part by one of five routes, chosen by the larger
// (ax) and smaller (ay) of |x| and |y|; this routine takes the same routes with the same
// single-precision functions, so the two agree bit for bit where the library is the one the engine
// links (the field tests compare them on random points around every kind of element). Outside the
// normal range (zero, subnormal, above half the largest single, inf, NaN) it calls the library.
// The modulus is formed as the library forms it: the single-rounded root of the double sum of
// squares.
#pragma once

#include <cfloat>
#include <cmath>
#include <complex>

namespace engine {

// |x + iy| rounded to single: sqrt(x^2 + y^2) in double, rounded once (the C library's hypotf for
// finite arguments).
inline float HypotF(float x, float y) {
  const double dx = x;
  const double dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

inline float LogAbsF(float x, float y) {
  float ax = std::fabs(x);
  float ay = std::fabs(y);
  if (ax < ay) {
    const float t = ax;
    ax = ay;
    ay = t;
  }
  if (!(ax >= FLT_MIN && ax <= FLT_MAX / 2.0f)) return std::log(std::complex<float>(x, y)).real();
  if (ax == 1.0f) return std::log1p(ay * ay) / 2.0f;
  if (ax > 1.0f && ax < 2.0f && ay < 1.0f) {
    float d2m1 = (ax - 1.0f) * (ax + 1.0f);
    if (ay >= FLT_EPSILON) d2m1 += ay * ay;
    return std::log1p(d2m1) / 2.0f;
  }
  if (ax < 1.0f && ax >= 0.5f) {
    if (ay < FLT_EPSILON / 2.0f) return std::log1p((ax - 1.0f) * (ax + 1.0f)) / 2.0f;
    if (ax * ax + ay * ay >= 0.5f) {
      const double dx = ax;
      const double dy = ay;
      return std::log1p(static_cast<float>((dx - 1.0) * (dx + 1.0) + dy * dy)) / 2.0f;
    }
  }
  return std::log(HypotF(ax, ay));
}

}  // namespace engine
