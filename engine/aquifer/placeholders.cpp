// Interim bodies of aquifer-model routines whose modules are not built yet.
#include <complex>

#include "engine/aquifer/aquifer.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/shell/menuframe.hpp"

namespace engine {

void DoubletMenu() { InterimModuleMenu(); }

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
void DbPotential(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void DbDischarge(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }

}  // namespace engine
