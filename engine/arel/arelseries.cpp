// Series of a logarithm c0 + q log(z - s) about a centre r: the Taylor series for s outside the
// circle of radius R and the Laurent series for s inside it. The wells build their superblock
// series from these.
#include <complex>
#include <cstdint>

#include "engine/arel/arel.hpp"

namespace engine {

void LogNearCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                 std::complex<double> s, std::complex<double>* out, double R) {
  if (n < 1) return;
  out[0] = c0 + q * std::log(r - s);
  const std::complex<double> rho = R / (s - r);
  std::complex<double> p(1.0, 0.0);
  for (std::int32_t i = 1; i < n; ++i) {
    p *= rho;
    out[i] = -q * p / static_cast<double>(i);
  }
}
void LogFarCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                std::complex<double> s, std::complex<double>* out, double R) {
  if (n < 1) return;
  out[0] = q;
  out[1] = c0;
  std::complex<double> p(1.0, 0.0);
  for (std::int32_t i = 1; i < n; ++i) {
    p = p * (s - r) / R;
    out[i + 1] = -q * p / static_cast<double>(i);
  }
}

}  // namespace engine
