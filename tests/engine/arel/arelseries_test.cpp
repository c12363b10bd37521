#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <vector>

#include "engine/arel/arel.hpp"

namespace engine {
namespace arelseries_test {

using C = std::complex<double>;

struct SeriesCase {
  C q, c0, centre, source, z;
  double radius;
};

// Source outside the circle: the Taylor series in (z - r)/R sums to c0 + q log(z - s).
TEST(LogSeries, NearSeriesSumsToTheLogarithm) {
  const SeriesCase cases[] = {
      {C(1.0, 0.0), C(0.0, 0.0), C(0.0, 0.0), C(-10.0, 0.0), C(0.3, 0.2), 1.0},
      {C(-2.5, 0.0), C(4.0, -1.0), C(3.0, 2.0), C(3.0, 12.0), C(3.5, 1.5), 2.0},
      {C(0.7, 0.3), C(-1.0, 0.5), C(-5.0, 1.0), C(1.0, -4.0), C(-4.6, 1.4), 0.5},
  };
  constexpr std::int32_t n = 40;
  for (const SeriesCase& c : cases) {
    std::vector<C> a(n);
    LogNearCoef(n, c.q, c.c0, c.centre, c.source, a.data(), c.radius);
    const C t = (c.z - c.centre) / c.radius;
    C sum = 0.0, p = 1.0;
    for (std::int32_t k = 0; k < n; ++k, p *= t) sum += a[k] * p;
    const C exact = c.c0 + c.q * std::log(c.z - c.source);
    EXPECT_NEAR(sum.real(), exact.real(), 1e-12) << c.z;
    EXPECT_NEAR(sum.imag(), exact.imag(), 1e-12) << c.z;
  }
}

// Source inside the circle: q log(z - r) + c0 + the Laurent series in R/(z - r) sums to
// c0 + q log(z - s) outside the circle.
TEST(LogSeries, FarSeriesSumsToTheLogarithm) {
  const SeriesCase cases[] = {
      {C(1.0, 0.0), C(0.0, 0.0), C(0.0, 0.0), C(0.2, 0.1), C(5.0, 3.0), 1.0},
      {C(-2.5, 0.0), C(4.0, -1.0), C(3.0, 2.0), C(2.0, 1.5), C(12.0, -4.0), 2.0},
      {C(0.7, 0.3), C(-1.0, 0.5), C(-5.0, 1.0), C(-5.1, 0.8), C(-1.0, 6.0), 0.5},
  };
  constexpr std::int32_t n = 40;
  for (const SeriesCase& c : cases) {
    std::vector<C> a(n + 1);
    LogFarCoef(n, c.q, c.c0, c.centre, c.source, a.data(), c.radius);
    EXPECT_EQ(a[0], c.q);
    EXPECT_EQ(a[1], c.c0);
    const C t = c.radius / (c.z - c.centre);
    C sum = a[0] * std::log(c.z - c.centre) + a[1], p = t;
    for (std::int32_t k = 1; k < n; ++k, p *= t) sum += a[k + 1] * p;
    const C exact = c.c0 + c.q * std::log(c.z - c.source);
    EXPECT_NEAR(sum.real(), exact.real(), 1e-12) << c.z;
    EXPECT_NEAR(sum.imag(), exact.imag(), 1e-12) << c.z;
  }
}

// No terms asked: the output is left as it was.
TEST(LogSeries, NoTermsWritesNothing) {
  C near[2] = {C(7.0, 7.0), C(7.0, 7.0)};
  C far[2] = {C(7.0, 7.0), C(7.0, 7.0)};
  LogNearCoef(0, C(1.0, 0.0), C(0.0, 0.0), C(0.0, 0.0), C(5.0, 0.0), near, 1.0);
  LogFarCoef(0, C(1.0, 0.0), C(0.0, 0.0), C(0.0, 0.0), C(0.1, 0.0), far, 1.0);
  for (const C& v : near) EXPECT_EQ(v, C(7.0, 7.0));
  for (const C& v : far) EXPECT_EQ(v, C(7.0, 7.0));
}

}  // namespace arelseries_test
}  // namespace engine
