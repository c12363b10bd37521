// Interim bodies of aquifer-model routines whose modules are not built yet.
#include <complex>

#include "engine/aquifer/aquifer.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/shell/mainmenu.hpp"

namespace engine {

void GivenMenu() { InterimModuleMenu(); }
void WellMenu() { InterimModuleMenu(); }
void LinesinkMenu() { InterimModuleMenu(); }
void DoubletMenu() { InterimModuleMenu(); }
void PolygonMenu(std::int32_t, std::int32_t, std::int32_t&, std::int32_t&, std::int32_t) { InterimModuleMenu(); }
// Interim AQUIFER menu: its lines are skipped up to RETU, which closes with the layer check as the
// real RETU does, so the layers are marked set (with the layer-wide defaults).
void AquiferMenu(double*, std::int32_t&, double*, std::int32_t&) {
  InterimModuleMenu();
  LayerBaseCheck(kTrue, kFalse);
}

Lf LayerBaseCheck(Lf markAllSet, Lf) {
  if (IsTrue(markAllSet)) {
    for (long layer = 1; layer <= LayerCount(); ++layer) LayerTable.setFlag(layer) = kTrue;
  }
  return kTrue;
}
void AqSetChanged(Lf) {}

void GvReset() {}
void DrawPonds(std::int32_t) {}

void WlReset() {}
void DrawWells(std::int32_t) {}

void DbZeroAll() {}
std::int32_t DbNumEquations() { return 0; }
void DbPrepare() {}
void DbReset() {}
void DbCountPerLayer() {}
void DbSetChanged(Lf) {}
void DrawDoublets(std::int32_t) {}

// Property lookup and conversions with the layer-wide values (no zones, no variable density).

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

}  // namespace engine
