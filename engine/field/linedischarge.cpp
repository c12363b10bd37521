// Discharge across a line segment by the trapezoid rule with interval halving.
#include "engine/field/linedischarge.hpp"

#include <algorithm>
#include <cmath>

#include "engine/field/superposition.hpp"
#include "engine/numerics/precision.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// The discharge at a point, rounded to single precision, and the integrand -Im(W d) in double.
double Integrand(std::int32_t layer, Cf point, Cd d) {
  Cd w;
  DischargeAtD(w, layer, Widen(point));
  const Cd ws = Widen(Narrow(w));
  return -(ws * d).imag();
}

}  // namespace

float DischargeAcrossLine(std::int32_t layer, Cf z1, Cf z2, float offset, float tol, float& error,
                          std::int32_t maxHalvings) {
  const Cd a = Widen(z1);
  const Cd d = Widen(z2) - a;
  const Cd start = a + static_cast<double>(offset) * Cd(0.0, 1.0) * d;
  const std::int32_t limit = std::min(maxHalvings, kMaxLineHalvings);
  const double tolerance = tol;

  double s = (Integrand(layer, z1, d) + Integrand(layer, z2, d)) / 2.0;
  double estimate = s;
  double err = 0.0;
  std::int64_t n = 2;
  for (std::int32_t k = 1;; ++k) {
    for (std::int64_t j = 1; j <= n / 2; ++j) {
      const Cd p = start + (static_cast<double>(2 * j - 1) / static_cast<double>(n)) * d;
      const Cf point = Narrow(p);
      s += Integrand(layer, point, d);
    }
    const double next = s / static_cast<double>(n);
    err = std::abs(next - estimate);
    estimate = next;
    if (std::abs(estimate) <= TinyDble()) break;
    if (std::abs(estimate) > tolerance) err /= std::abs(estimate);
    if (err < tolerance && k >= 2) break;
    if (k >= limit) break;
    n *= 2;
  }
  error = static_cast<float>(err);
  return static_cast<float>(estimate);
}

}  // namespace engine
