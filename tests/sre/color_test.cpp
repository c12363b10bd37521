/*
 * Checks the sRGB conversions and the equality of sre::Color against known values. A table pairs
 * colours with their linear counterparts, a loop goes to linear and back in steps of 0.001, and
 * the last case settles how equality treats alpha and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sre/Color.hpp"

namespace {

TEST(ColorTest, ConversionsFollowTheSrgbCurves) {
  struct Case {
    sre::Color in, linear;
  };
  const Case cases[] = {
      {sre::Color(0, 0.5f, 1, 0.25f), sre::Color(0, 0.21404f, 1, 0.25f)},
      {sre::Color(0.04045f, 0.2f, 0.8f, 1), sre::Color(0.0031308f, 0.0331048f, 0.6038273f, 1)},
  };
  for (const Case& c : cases) {
    sre::Color l = c.in.toLinear();
    EXPECT_NEAR(l.r, c.linear.r, 1e-5f);
    EXPECT_NEAR(l.g, c.linear.g, 1e-5f);
    EXPECT_NEAR(l.b, c.linear.b, 1e-5f);
    EXPECT_EQ(l.a, c.linear.a);
  }
  // The sRGB curve changes here from its straight part to its power part: 0.04045 / 12.92 =
  // 0.0031308. The second table row tests the same joint in the other direction.
  EXPECT_NEAR(sre::Color(0.0031308f, 0, 0, 1).fromLinear().r, 0.04045f, 1e-5f);
  // Colour channels are clamped before conversion, alpha is neither clamped nor converted.
  sre::Color s = sre::Color(1.5f, -0.2f, 0.5f, 2).fromLinear();
  EXPECT_NEAR(s.r, 1.0f, 1e-6f);
  EXPECT_EQ(s.g, 0.0f);
  EXPECT_NEAR(s.b, 0.73536f, 1e-4f);
  EXPECT_EQ(s.a, 2.0f);
  // toLinear does not clamp.
  EXPECT_GT(sre::Color(1.2f, 0, 0, 1).toLinear().r, 1.0f);
}

TEST(ColorTest, RoundTripReturnsTheColour) {
  for (int i = 0; i <= 1000; ++i) {
    float c = i / 1000.0f;
    EXPECT_NEAR(sre::Color(c, c, c, c).toLinear().fromLinear().r, c, 2e-4f) << c;
  }
}

TEST(ColorTest, EqualityComparesAllFourFloats) {
  EXPECT_EQ(sre::Color(), sre::Color(0, 0, 0, 1));
  EXPECT_FALSE(sre::Color(1, 0, 0, 1) == sre::Color(1, 0, 0, 0.5f));
  // NaN is unequal to itself, so the comparison must be one of floats; comparing bytes would call
  // n equal to n.
  float nan = std::numeric_limits<float>::quiet_NaN();
  sre::Color n(nan, 0, 0, 1);
  EXPECT_FALSE(n == n);
}

}  // namespace
