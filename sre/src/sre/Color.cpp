/*
 * Converts colours between sRGB encoding and linear light, channel by channel, leaving alpha as it
 * is.
 */
#include "sre/Color.hpp"

#include <algorithm>
#include <cmath>

namespace sre {

namespace {

float channelToLinear(float c) {
  if (c <= 0.04045f) return c * 0.07739938f;
  return std::pow((c + 0.055f) * 0.9478673f, 2.4f);
}

float channelFromLinear(float c) {
  // Clamped before encoding, so 1.5 is encoded like 1 and a negative channel like 0.
  c = std::clamp(c, 0.0f, 1.0f);
  if (c < 0.0031308f) return c * 12.92f;
  return std::pow(c, 0.41666f) * 1.055f - 0.055f;
}

}  // namespace

Color Color::toLinear() const {
  return Color(channelToLinear(r), channelToLinear(g), channelToLinear(b), a);
}

Color Color::fromLinear() const {
  return Color(channelFromLinear(r), channelFromLinear(g), channelFromLinear(b), a);
}

}  // namespace sre
