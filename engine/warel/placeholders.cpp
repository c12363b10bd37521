// Interim bodies of the well area elements and Bessel wells until they are built.
#include "engine/shell/menuframe.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

void WarelMenu(double*, std::int32_t&, double*, std::int32_t&) { InterimModuleMenu(); }
void WaBuildEntry(double*, std::int32_t&, double*, std::int32_t&) {}
void WaReset() {}
void WaDraw(std::int32_t) {}
void WaSetChanged(Lf) {}
void BwReset() {}
void BwDraw(std::int32_t) {}

void BwPotentialD(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void BwPotential(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void BwDischargeD(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }
void BwDischarge(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
double BwLeakage(std::int32_t, std::int32_t, std::complex<double>, double) { return 0.0; }
void WaPotential(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void WaDischarge(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }
double WaLeakage(std::int32_t, std::int32_t, std::complex<double>, double) { return 0.0; }

float WaSepPorosity() { return 0.0f; }

// No piece is active until the jump functions of the pieces are built.
void WaPieceJumpScaled(std::complex<double>& out, const std::complex<double>&) { out = 0.0; }

}  // namespace engine
