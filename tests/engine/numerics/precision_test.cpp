// The precision rule: narrowing rounds to nearest (ties to even), widening loses nothing, a
// single-precision step rounds after every operation, a modulus is formed in double.
#include "engine/numerics/precision.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace engine {
namespace precision_test {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

struct NarrowCase {
  double in;
  float out;
};

TEST(Precision, NarrowRoundsToNearestTiesToEven) {
  const double u = std::ldexp(1.0, -24);  // half the spacing of singles just above 1
  const NarrowCase cases[] = {
      {1.0 + u + u / 64, 1.0f + 2 * static_cast<float>(u)},  // above the midpoint: up, not truncated
      {1.0 + u - u / 64, 1.0f},                              // below it: down
      {1.0 + u, 1.0f},                                       // tie: to the even neighbour below
      {1.0 + 3 * u, 1.0f + 4 * static_cast<float>(u)},      // tie: to the even neighbour above
      {-(1.0 + u + u / 64), -(1.0f + 2 * static_cast<float>(u))},
      {0.1, 0.1f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(c.in), c.out) << c.in;
    EXPECT_EQ(Narrow(Cd(c.in, -c.in)), Cf(c.out, -c.out)) << c.in;  // each part on its own
  }
}

TEST(Precision, WidenIsExact) {
  const float values[] = {0.1f, -3.4028235e38f, std::numeric_limits<float>::denorm_min(), 1.0f + 1.0f / 8388608};
  for (float v : values) {
    EXPECT_EQ(Narrow(Widen(v)), v);
    EXPECT_EQ(Narrow(Widen(Cf(v, -v))), Cf(v, -v));
  }
}

TEST(Precision, SingleStepsRoundEachOperationAndModulusIsFormedInDouble) {
  // (1 + 2^-20)^2 - 1: the single product drops the 2^-40 term before the cancellation.
  const float x = 1.0f + std::ldexp(1.0f, -20);
  const Cf p = MulF(Cf(x, 1.0f), Cf(x, 1.0f));
  EXPECT_EQ(p.real(), std::ldexp(1.0f, -19));
  EXPECT_NE(p.real(), Narrow(Widen(Cf(x, 1.0f)) * Widen(Cf(x, 1.0f))).real());
  EXPECT_EQ(p.imag(), 2 * x);

  // Squares beyond the single range: finite because they are formed in double.
  const Cf big(std::ldexp(3.0f, 70), std::ldexp(4.0f, 70));
  EXPECT_EQ(AbsD(big), std::ldexp(5.0, 70));
  EXPECT_EQ(AbsF(big), std::ldexp(5.0f, 70));
  EXPECT_EQ(AbsF(Cf(3.0f, 4.0f)), 5.0f);
}

}  // namespace precision_test
}  // namespace engine
