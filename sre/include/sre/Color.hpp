// Colour value of the render engine: four floats, sRGB-encoded as the application gives them.
#pragma once

namespace sre {

class Color {
 public:
  explicit Color(float r = 0, float g = 0, float b = 0, float a = 1) : r(r), g(g), b(b), a(a) {}

  // All four components equal as floats (a NaN equals nothing).
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }

  // sRGB to linear on r, g, b (alpha kept); no clamping.
  Color toLinear() const;
  // Linear to sRGB on r, g, b after clamping them to [0, 1]; alpha kept.
  Color fromLinear() const;

  float r, g, b, a;
};

static_assert(sizeof(Color) == 16, "Color is handed to the GL as a vec4");

}  // namespace sre
