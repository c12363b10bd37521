// Given elements: field functions, reset, drawing, accessors and the GIVEN menu.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Field functions
//   [SECTION] Reset and drawing
//   [SECTION] Accessors
//   [SECTION] Input
//   [SECTION] GivenMenu
#include "engine/aquifer/given.hpp"

#include <cmath>
#include <string>

#include "engine/aquifer/aquifer.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

GivenDataData GivenData;

// [SECTION] Helpers
namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// Modulus of a single complex, formed in double and rounded.
inline float AbsF(Cf a) {
  const double x = a.real();
  const double y = a.imag();
  return static_cast<float>(std::sqrt(x * x + y * y));
}
inline Cf MulF(Cf a, Cf b) {
  return Cf(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}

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

// [SECTION] Reset and drawing
void GvReset() {
  GivenDataData& g = GivenData;
  g.gvRainN = 0.0f;
  g.gvRainCentre = Cf(0.0f, 0.0f);
  g.gvRainA2 = 1.0f;
  g.gvRainB2 = 1.0f;
  g.gvRainAngle = 0.0f;
  g.gvUniformQ0.fill(0.0f);
  g.gvUniformAngle.fill(0.0f);
  g.gvUniformDirection.fill(Cf(1.0f, 0.0f));
  g.gvPondCount = 0;
  g.gvPondRate.fill(0.0f);
}

void DrawPonds(std::int32_t layer) {
  if (layer > 1) return;
  const GivenDataData& g = GivenData;
  for (std::int32_t p = 1; p <= g.gvPondCount; ++p) DrawCircleAt(g.gvPondCentre(p), g.gvPondRadius(p));
}

// [SECTION] Accessors
std::int32_t GvPondCount() { return GivenData.gvPondCount; }

void GvGetPond(std::int32_t i, Cd& centre, double& radius, double& rate) {
  const GivenDataData& g = GivenData;
  if (i < 1 || i > g.gvPondCount) return;
  centre = Cd(g.gvPondCentre(i).real(), g.gvPondCentre(i).imag());
  radius = g.gvPondRadius(i);
  rate = g.gvPondRate(i);
}

void GvGetUniflow(std::int32_t layer, double& q0, double& angle) {
  if (!LayerInRange(layer)) return;
  q0 = GivenData.gvUniformQ0(layer);
  angle = GivenData.gvUniformAngle(layer);
}

void GvGetRain(double& n, Cd& centre, double& a, double& b, double& angle) {
  const GivenDataData& g = GivenData;
  n = g.gvRainN;
  centre = Cd(g.gvRainCentre.real(), g.gvRainCentre.imag());
  a = std::sqrt(static_cast<double>(g.gvRainA2));
  b = std::sqrt(static_cast<double>(g.gvRainB2));
  angle = g.gvRainAngle / kGvDegree;
}

// [SECTION] Input
void PondStore() {
  GivenDataData& g = GivenData;
  Cf centre;
  GetPoint(centre, 1);
  const float radius = GetReal(3);
  const float rate = GetReal(4);
  if (Failed()) {
    Say(3, given_msg::kIllegalPond);
    return;
  }
  if (g.gvPondCount >= kGvMaxPonds) {
    Say(3, std::string(given_msg::kTooManyPonds1) + FmtI(kGvMaxPonds, 4) + given_msg::kTooManyPonds2);
    return;
  }
  const std::int32_t p = ++g.gvPondCount;
  g.gvPondCentre(p) = centre;
  g.gvPondRadius(p) = radius;
  g.gvPondRate(p) = rate;
}

namespace {

enum Keyword { kPond = 1, kUnif, kRain, kHelp, kLaye, kRetu, kRese };

// The menu's layer: the active layer at entry, changed by LAYE.
std::int32_t MenuLayer = 1;

// UNIF Q0 [ANG].
void Uniflow() {
  GivenDataData& g = GivenData;
  const float q0 = GetReal(2);
  const float theta = WordCount() >= 3 ? GetReal(3) : 0.0f;
  if (Failed()) return;
  const float a = theta * kGvDegree;
  g.gvUniformQ0(MenuLayer) = q0;
  g.gvUniformAngle(MenuLayer) = theta;
  g.gvUniformDirection(MenuLayer) = Cf(std::cos(a), -std::sin(a));
}

// RAIN N XC YC A B [ANG].
void Rain() {
  GivenDataData& g = GivenData;
  const float n = GetReal(2);
  Cf centre;
  GetPoint(centre, 3);
  const float a = GetReal(5);
  const float b = GetReal(6);
  const float angle = WordCount() >= 7 ? GetReal(7) : 0.0f;
  if (Failed()) return;
  g.gvRainN = n;
  g.gvRainCentre = centre;
  g.gvRainA2 = a * a;
  g.gvRainB2 = b * b;
  g.gvRainAngle = angle * kGvDegree;
}

void Layer() {
  const std::int32_t n = GetInt(2);
  if (Failed()) return;
  MenuLayer = CheckLayerNumber(n);
  ChangeLayer(MenuLayer);
}

// Pond lines until a line whose first word begins with a letter (left for the menu to match; true)
// or a bad pond line (false: the menu reports the flags).
bool PondLoop() {
  for (;;) {
    MessageLines(1).set(given_msg::kPondBanner1);
    MessageLines(2).set(given_msg::kPondBanner2);
    TermIo(2, 2);
    TermIo(1, 1);
    ParseLine();
    if (IsTrue(ParserState.illegal)) return false;
    if (IsLetter(FirstCharOfWord1())) return true;
    PondStore();
    if (Failed()) return false;
  }
}

}  // namespace

// [SECTION] GivenMenu
void GivenMenu() {
  using namespace given_msg;
  MenuLayer = ModelSwitches.activeLayer;
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [] { ShowMenuBanner(kBanner1, MenuLayer, kBanner1Tail, {kBanner2, kBanner3}); }};
  RunMenuFrame(setup, [](std::int32_t index) {
    switch (index) {
      case kPond: return PondLoop() ? MenuNext::kMatchLine : MenuNext::kPass;
      case kUnif: Uniflow(); break;
      case kRain: Rain(); break;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kLaye: Layer(); break;
      case kRetu: return MenuNext::kLeave;
      case kRese:
        if (Confirm()) GvReset();
        break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
