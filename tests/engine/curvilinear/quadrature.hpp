// Gauss-Legendre quadrature over -1..1 for the curvilinear tests: exact for polynomials of degree
// below 2 * kGaussPoints, and converging fast for functions analytic near the interval.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace cu_testing {

inline constexpr int kGaussPoints = 48;

struct GaussRule {
  std::vector<double> x, w;
  GaussRule() {
    const int n = kGaussPoints;
    for (int i = 1; i <= n; ++i) {
      // Newton on P_n from the Chebyshev guess.
      double t = std::cos(std::numbers::pi * (i - 0.25) / (n + 0.5)), dp = 0.0;
      for (int it = 0; it < 100; ++it) {
        double p0 = 1.0, p1 = t;
        for (int k = 2; k <= n; ++k) {
          const double p2 = ((2.0 * k - 1.0) * t * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (t * p1 - p0) / (t * t - 1.0);
        const double step = p1 / dp;
        t -= step;
        if (std::abs(step) < 1e-16) break;
      }
      x.push_back(t);
      w.push_back(2.0 / ((1.0 - t * t) * dp * dp));
    }
  }
};

// The integral over -1..1 of f (real argument, complex value).
template <class F>
std::complex<double> GaussLegendre(F f) {
  static const GaussRule rule;
  std::complex<double> sum = 0.0;
  for (std::size_t i = 0; i < rule.x.size(); ++i) sum += rule.w[i] * std::complex<double>(f(rule.x[i]));
  return sum;
}

}  // namespace cu_testing
