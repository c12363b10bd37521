// Mode functions of a warel's well: the cut to the radius, the cut-off and the polygon, and slope,
// gradient and Laplacian against differences of the value.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/warel/warel.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"

namespace warelfield_test {

using C = std::complex<double>;

TEST(WarelModeFunctionsTest, CutsAndDerivatives) {
  polytest_support::OpenConsole();
  const std::int32_t poly = polytest_support::Store({C(-50, -50), C(50, -50), C(50, 50), C(-50, 50)});
  engine::TaperBesselSet(engine::WarelData.bessel);
  const C zc(1, 2);
  const double rw = 0.3, lambda = 0.1;  // cut-off at r = R0/lambda = 40
  // Inside the radius: the value at the radius, no slope, gradient or Laplacian.
  EXPECT_EQ(engine::WaModeValue(zc + C(0.1, 0), zc, rw, lambda, poly), engine::WaBessK0(lambda * rw));
  EXPECT_EQ(engine::WaModeSlope(zc + C(0.1, 0), zc, rw, lambda, poly), 0.0);
  EXPECT_EQ(engine::WaModeLaplacian(zc, zc, rw, lambda, poly), 0.0);
  // At and beyond the cut-off, and outside the polygon: nothing.
  EXPECT_NEAR(engine::WaBessK0(4.0), 0.0, 1e-14);
  EXPECT_EQ(engine::WaModeValue(zc + C(40.5, 0), zc, rw, lambda, poly), 0.0);
  EXPECT_EQ(engine::WaModeValue(C(49, 60), C(49, 45), rw, lambda, poly), 0.0);
  // Between: slope, gradient and Laplacian agree with differences of the value.
  for (C z : {C(6, 3), C(-10, 12), C(20, -5)}) {
    SCOPED_TRACE(z);
    const double d = 1e-4;
    auto V = [&](C p) { return engine::WaModeValue(p, zc, rw, lambda, poly); };
    const double dx = (V(z + C(d, 0)) - V(z - C(d, 0))) / (2 * d);
    const double dy = (V(z + C(0, d)) - V(z - C(0, d))) / (2 * d);
    C w;
    engine::WaModeGradient(w, z, zc, rw, lambda, poly);
    EXPECT_NEAR(w.real(), dx, 1e-7);
    EXPECT_NEAR(w.imag(), -dy, 1e-7);
    const C u = (z - zc) / std::abs(z - zc);
    EXPECT_NEAR(engine::WaModeSlope(z, zc, rw, lambda, poly), dx * u.real() + dy * u.imag(), 1e-7);
    const double h = 1e-2;
    const double lap = (V(z + C(h, 0)) + V(z - C(h, 0)) + V(z + C(0, h)) + V(z - C(0, h)) - 4 * V(z)) / (h * h);
    EXPECT_NEAR(engine::WaModeLaplacian(z, zc, rw, lambda, poly), lap, 2e-4 * lambda * lambda + 1e-7);
  }
}

}  // namespace warelfield_test
