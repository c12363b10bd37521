// Conversions between potential and head, transmissivity, top, saturated thickness and top.
//
// Index:
//   [SECTION] Head to potential
//   [SECTION] Potential to head
//   [SECTION] Transmissivity and top
//   [SECTION] Saturated thickness and top
#include "engine/aquifer/conversions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/aquifer/zones.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/termio.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {
using Cd = std::complex<double>;
}  // namespace

// [SECTION] Head to potential
double HeadToPotentialF(double head, double k, double H, double b) {
  const double h = head - b;
  if (h <= 0.0) return 0.0;
  if (h <= H) return 0.5 * k * h * h;
  return k * H * (h - 0.5 * H);
}

double HeadToPotentialD(std::int32_t layer, double head, Cd z) {
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  if (IsTrue(LfVdLayer(layer))) return VdHeadToPotential(layer, z.real(), z.imag(), b + H, head, k, H, b);
  return HeadToPotentialF(head, k, H, b);
}

float HeadToPotential(std::int32_t layer, float head, std::complex<float> z) {
  return static_cast<float>(HeadToPotentialD(layer, head, Widen(z)));
}

// [SECTION] Potential to head
double PotentialToHeadF(double phi, double k, double H, double b) {
  if (phi <= 0.0) return b;
  const double phic = 0.5 * k * H * H;
  if (phic == 0.0) return std::numeric_limits<double>::quiet_NaN();  // no head
  if (phi <= phic) return b + std::sqrt(2.0 * phi / k);
  return b + (phi + phic) / (k * H);
}

double PotentialToHeadD(std::int32_t layer, double phi, Cd z) {
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  if (IsTrue(LfVdLayer(layer))) return VdPotentialToHead(layer, z.real(), z.imag(), b + H, phi, k, H, b);
  return PotentialToHeadF(phi, k, H, b);
}

float PotentialToHead(std::int32_t layer, float phi, std::complex<float> z) {
  return static_cast<float>(PotentialToHeadD(layer, phi, Widen(z)));
}

// [SECTION] Transmissivity and top
double TransmissivityF(double head, double k, double H, double b) {
  const double h = head - b;
  if (h > H) return k * H;
  if (h >= 0.0) return k * h;
  return 0.0;
}

double TransmissivityAtD(std::int32_t layer, double head, Cd z) {
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  return TransmissivityF(head, k, H, b);
}

// Single precision throughout: k, H and b are rounded first.
float TransmissivityAt(std::int32_t layer, float head, std::complex<float> z) {
  double kd, Hd, bd, nd;
  ZonePropsAt(layer, Widen(z), kd, Hd, bd, nd);
  const float k = static_cast<float>(kd), H = static_cast<float>(Hd), b = static_cast<float>(bd);
  const float h = head - b;
  if (h > H) return k * H;
  if (h >= 0.0f) return k * h;
  return 0.0f;
}

double TopAtD(std::int32_t layer, Cd z) {
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  return b + H;
}

float TopAt(std::int32_t layer, std::complex<float> z) { return static_cast<float>(TopAtD(layer, Widen(z))); }

double BaseOffsetD() { return 0.0; }
float BaseOffset() { return 0.0f; }

namespace {

// Whether a property set (k, H, b, rounded to single as the model keeps them) has no heads; kind:
// 0 conductivity, 1 thickness, 2 transmissivity, 3 base; range: out of range rather than 0.
bool WithoutHeads(double kd, double Hd, double bd, int& kind, bool& range) {
  const float k = static_cast<float>(kd), H = static_cast<float>(Hd), b = static_cast<float>(bd);
  const float T = k * H;
  range = true;
  if (!std::isfinite(T)) {
    kind = 2;
    return true;
  }
  if (!std::isfinite(b)) {
    kind = 3;
    return true;
  }
  range = false;
  kind = !(k > 0.0f) ? 0 : !(H > 0.0f) ? 1 : 2;
  // A transmissivity that single precision holds only as a subnormal is as good as zero.
  return !(T >= std::numeric_limits<float>::min());
}

}  // namespace

std::int32_t ReportLayerWithoutHeads(std::int32_t lastLayer) {
  using namespace conversion_msg;
  const std::int32_t last = std::min(lastLayer, kMaxLayers);
  int kind = 0;
  bool range = false;
  for (std::int32_t layer = 1; layer <= last; ++layer) {
    if (IsTrue(LfVdLayer(layer))) continue;
    if (WithoutHeads(AquiferZones.k(layer), AquiferZones.H(layer), AquiferZones.b(layer), kind, range)) {
      static constexpr const char* kText[] = {kLayerCondZero, kLayerThicknessZero, kLayerTransmissivity, kLayerBase};
      Say(3, std::string(kText[kind]) + FmtI(layer, 3) + (range ? kOutOfRange : kNoHeads));
      return layer;
    }
    const PropertyZonesData& pz = PropertyZones;
    for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
      if (pz.aqZoneLayer(zone) != layer || !WithoutHeads(pz.zoneK(zone), pz.zoneH(zone), pz.zoneB(zone), kind, range))
        continue;
      static constexpr const char* kText[] = {kZoneCond, kZoneThickness, kZoneTransmissivity, kZoneBase};
      Say(3, std::string(kText[kind]) + FmtI(zone, 4) + kOfLayer + FmtI(layer, 3) + (range ? kOutOfRange : kNoHeads));
      return layer;
    }
  }
  return 0;
}

// [SECTION] Saturated thickness and top
float detail::SatThicknessOf(float phi, float k, float H, float b) {
  // Without a positive conductivity no head follows from the potential: the point counts as dry.
  if (!(k > 0.0f)) return kDryThickness;
  const float phic = 0.5f * k * H * H;
  float head;
  if (phi <= 0.0f) head = b;
  else if (phi <= phic) head = b + std::sqrt(2.0f * phi / k);
  else head = b + (phi + phic) / (k * H);
  float t = std::min(head - b, H);
  if (t < 1e-10f) t = kDryThickness;
  return t;
}

}  // namespace engine
