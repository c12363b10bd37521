// Interim bodies of the doublets (engine/aquifer/doublet.hpp), whose family is not built yet: no
// element, no unknowns, zero field terms.
#include <complex>

#include "engine/aquifer/doublet.hpp"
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

void DbAddElement(std::complex<double>, std::complex<double>, std::int32_t, std::int32_t, std::int32_t,
                  std::int32_t) {}

void DbPotential(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void DbDischarge(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }

}  // namespace engine
