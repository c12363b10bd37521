// Interim bodies of aquifer-model routines whose modules are not built yet.
#include <cmath>
#include <complex>

#include "engine/aquifer/aquifer.hpp"
#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/shell/mainmenu.hpp"

namespace engine {

void GivenMenu() { InterimModuleMenu(); }
void WellMenu() { InterimModuleMenu(); }
void LinesinkMenu() { InterimModuleMenu(); }
void DoubletMenu() { InterimModuleMenu(); }
void PolygonMenu(std::int32_t, std::int32_t, std::int32_t&, std::int32_t&, std::int32_t) { InterimModuleMenu(); }
void ReferenceMenu(Lf& handBack) {
  handBack = kFalse;
  InterimModuleMenu();
}
void AquiferMenu(double*, std::int32_t&, double*, std::int32_t&) { InterimModuleMenu(); }

Lf LayerBaseCheck(Lf, Lf) { return kTrue; }
void AqSetChanged(Lf) {}
void DrawAquiferPoints(std::int32_t) {}
void DrawLayerSection(std::int32_t, std::int32_t, float, float, float, float, Lf, Lf, Lf, Lf, Lf) {}

Lf LfRfSet(std::int32_t) { return kFalse; }
void RfReset() {}
void RfSetChanged(Lf) {}
float RfHead(std::int32_t) { return 0.0f; }

void GvReset() {}
void DrawPonds(std::int32_t) {}

void WlReset() {}
void DrawWells(std::int32_t) {}

void DbZeroAll() {}
void DbReset() {}
void DbSetChanged(Lf) {}
void DrawDoublets(std::int32_t) {}


// Property lookup and conversions with the layer-wide values (no zones, no variable density).
namespace {
bool InterimLayer(std::int32_t l) { return l >= 1 && l <= kMaxLayers; }
}  // namespace
double CondAtD(std::int32_t layer, std::complex<double>) { return InterimLayer(layer) ? AquiferZones.k(layer) : 0.0; }
double BaseAtD(std::int32_t layer, std::complex<double>) { return InterimLayer(layer) ? AquiferZones.b(layer) : 0.0; }
double ThicknessAnyAtD(std::int32_t m, std::complex<double>) { return InterimLayer(m) ? AquiferZones.H(m) : 1.0; }
float HeadToPotential(std::int32_t layer, float head, std::complex<float>) {
  if (!InterimLayer(layer)) return 0.0f;
  const double k = AquiferZones.k(layer), H = AquiferZones.H(layer), hp = head - AquiferZones.b(layer);
  if (hp <= 0.0) return 0.0f;
  return static_cast<float>(hp <= H ? 0.5 * k * hp * hp : k * H * (hp - 0.5 * H));
}
float PotentialToHead(std::int32_t layer, float phi, std::complex<float>) {
  if (!InterimLayer(layer)) return 0.0f;
  const double k = AquiferZones.k(layer), H = AquiferZones.H(layer), b = AquiferZones.b(layer);
  const double phic = 0.5 * k * H * H;
  if (phi <= 0.0f || phic <= 0.0) return static_cast<float>(b);
  return static_cast<float>(phi <= phic ? b + std::sqrt(2.0 * phi / k) : b + (phi + phic) / (k * H));
}
float TransmissivityAt(std::int32_t layer, float head, std::complex<float>) {
  if (!InterimLayer(layer)) return 0.0f;
  const float k = static_cast<float>(AquiferZones.k(layer)), H = static_cast<float>(AquiferZones.H(layer));
  const float hp = head - static_cast<float>(AquiferZones.b(layer));
  if (hp > H) return k * H;
  return hp >= 0.0f ? k * hp : 0.0f;
}

void DbAddElement(std::complex<double>, std::complex<double>, std::int32_t, std::int32_t, std::int32_t,
                  std::int32_t) {}

// Field terms of families not built yet: no element, zero term.
void GvPotential(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void GvDischarge(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
float GvLeakage(std::int32_t, std::int32_t, std::complex<float>, float) { return 0.0f; }
void WlPotentialGiven(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void WlPotential(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void WlPotentialBox(std::complex<float>& omega, std::int32_t, std::int32_t, std::complex<float>) { omega = 0.0f; }
void WlDischargeGiven(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
void WlDischarge(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
void WlDischargeBox(std::complex<float>& w, std::int32_t, std::int32_t, std::complex<float>) { w = 0.0f; }
void DbPotential(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void DbDischarge(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }
void RfConstant(std::complex<float>& omega, std::int32_t) { omega = 0.0f; }

// Interim lookups with the layer-wide values: no zones, no zone constants, no measured heads.
void ZonePropsAt(std::int32_t layer, std::complex<double>, double& k, double& H, double& b, double& n) {
  const bool ok = InterimLayer(layer);
  k = ok ? AquiferZones.k(layer) : 0.0;
  H = ok ? AquiferZones.H(layer) : 0.0;
  b = ok ? AquiferZones.b(layer) : 0.0;
  n = ok ? AquiferZones.n(layer) : 0.0;
}
float BaseAt(std::int32_t layer, std::complex<float> z) {
  return static_cast<float>(BaseAtD(layer, std::complex<double>(z.real(), z.imag())));
}
float BaseAt2(std::int32_t layer, std::complex<float> z) { return BaseAt(layer, z); }
void ZonePotential(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
double MheadSurfaceAt(std::int32_t, std::complex<double>) { return 0.0; }
double PotentialToHeadF(double phi, double k, double H, double b) {
  const double phic = 0.5 * k * H * H;
  if (phi <= 0.0 || phic <= 0.0) return b;
  return phi <= phic ? b + std::sqrt(2.0 * phi / k) : b + (phi + phic) / (k * H);
}
double PotentialToHeadD(std::int32_t layer, double phi, std::complex<double> z) {
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  return PotentialToHeadF(phi, k, H, b);
}
double TopAtD(std::int32_t layer, std::complex<double> z) {
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  return b + H;
}
float TopAt(std::int32_t layer, std::complex<float> z) {
  return static_cast<float>(TopAtD(layer, std::complex<double>(z.real(), z.imag())));
}

}  // namespace engine
