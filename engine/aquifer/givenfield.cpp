// Given elements: potential, discharge and leakage of the uniform flow, the rain and the ponds.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Field functions
#include "engine/aquifer/given.hpp"
#include "engine/numerics/precision.hpp"

#include <cmath>

namespace engine {

// [SECTION] Helpers
namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

bool HasRain(std::int32_t layer) { return GivenData.gvRainN != 0.0f && layer == 1; }
bool HasPonds(std::int32_t layer) { return GivenData.gvPondCount > 0 && layer == 1; }
bool LayerInRange(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }

// Rain coordinates of z: along the first axis (t) and across it (u).
void RainFrame(Cf z, float& t, float& u) {
  const GivenDataData& g = GivenData;
  const float dx = z.real() - g.gvRainCentre.real();
  const float dy = z.imag() - g.gvRainCentre.imag();
  const float c = std::cos(g.gvRainAngle);
  const float s = std::sin(g.gvRainAngle);
  t = dx * c + dy * s;
  u = dy * c - dx * s;
}

}  // namespace

// [SECTION] Field functions
// Pond of radius R and rate q (per unit area) at zp, r = |z - zp|:
//   r >= R: Omega = q (R^2/2) log((z - zp)/R)        W = -q (R^2/2) / (z - zp)
//   r <  R: Omega = -q (R^2 - r^2)/4 (real)           W = q (-dx/2 + i dy/2)
// Uniform flow Q0 at angle theta: Omega = -Q0 z e^(-i theta), W = Q0 e^(-i theta).
// Rain N over the ellipse with half axes A, B (t, u along and across the first axis):
//   Phi = -(N/2)(t^2 B^2 + u^2 A^2)/(A^2 + B^2).
void GvPotential(Cf& omega, std::int32_t layer, Cf z) {
  const GivenDataData& g = GivenData;
  omega = Cf(0.0f, 0.0f);
  if (HasPonds(layer)) {
    for (std::int32_t p = 1; p <= g.gvPondCount; ++p) {
      const Cf d = z - g.gvPondCentre(p);
      const float R = g.gvPondRadius(p);
      const float r = AbsF(d);
      Cf w;
      if (r >= R) {
        const Cf l = std::log(Cf(d.real() / R, d.imag() / R));
        const float half = R * R / 2.0f;
        w = Cf(half * l.real(), half * l.imag());
      } else {
        w = Cf(-(R * R - r * r) / 4.0f, 0.0f);
      }
      const float q = g.gvPondRate(p);
      omega += Cf(q * w.real(), q * w.imag());
    }
  }
  if (LayerInRange(layer)) {
    const float q0 = g.gvUniformQ0(layer);
    const Cf f = MulF(z, g.gvUniformDirection(layer));
    omega -= Cf(q0 * f.real(), q0 * f.imag());
  }
  if (HasRain(layer)) {
    float t, u;
    RainFrame(z, t, u);
    const float a2 = g.gvRainA2;
    const float b2 = g.gvRainB2;
    omega += Cf(-(g.gvRainN / 2.0f) * (t * t * b2 + u * u * a2) / (a2 + b2), 0.0f);
  }
}

void GvDischarge(Cf& w, std::int32_t layer, Cf z) {
  const GivenDataData& g = GivenData;
  w = Cf(0.0f, 0.0f);
  if (HasPonds(layer)) {
    for (std::int32_t p = 1; p <= g.gvPondCount; ++p) {
      const Cf d = z - g.gvPondCentre(p);
      const float R = g.gvPondRadius(p);
      const float r = AbsF(d);
      Cf wp;
      if (r >= R) {
        // -(R^2/2) / d, the quotient formed as conj(d)/|d|^2.
        const float half = R * R / 2.0f;
        const float m2 = d.real() * d.real() + d.imag() * d.imag();
        wp = Cf(-half * d.real() / m2, half * d.imag() / m2);
      } else {
        wp = Cf(-d.real() / 2.0f, d.imag() / 2.0f);
      }
      const float q = g.gvPondRate(p);
      w += Cf(q * wp.real(), q * wp.imag());
    }
  }
  if (LayerInRange(layer)) {
    const float q0 = g.gvUniformQ0(layer);
    const Cf e = g.gvUniformDirection(layer);
    w += Cf(q0 * e.real(), q0 * e.imag());
  }
  if (HasRain(layer)) {
    float t, u;
    RainFrame(z, t, u);
    const float a2 = g.gvRainA2;
    const float b2 = g.gvRainB2;
    const float qt = g.gvRainN * t * b2 / (a2 + b2);
    const float qu = g.gvRainN * u * a2 / (a2 + b2);
    const float c = std::cos(g.gvRainAngle);
    const float s = std::sin(g.gvRainAngle);
    const float qx = qt * c - qu * s;
    const float qy = qt * s + qu * c;
    w += Cf(qx, -qy);
  }
}

float GvLeakage(std::int32_t boundary, std::int32_t layer, Cf z, float) {
  const GivenDataData& g = GivenData;
  if (boundary != 1 || layer != 1) return 0.0f;
  float leak = -g.gvRainN;
  for (std::int32_t p = 1; p <= g.gvPondCount; ++p) {
    if (AbsF(z - g.gvPondCentre(p)) < g.gvPondRadius(p)) leak += g.gvPondRate(p);
  }
  return leak;
}

}  // namespace engine
