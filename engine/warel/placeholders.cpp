// Interim bodies of the Bessel wells until they are built.
#include "engine/shell/menuframe.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

void BwReset() {}
void BwDraw(std::int32_t) {}

void BwPotentialD(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void BwPotential(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void BwDischargeD(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }
void BwDischarge(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
double BwLeakage(std::int32_t, std::int32_t, std::complex<double>, double) { return 0.0; }

// No Bessel well is stored until their tables exist.
void BesselWellStore(Lf, std::int32_t, std::complex<double>, std::int32_t, std::int32_t, const double*, const double*,
                     const double*, std::int32_t, const std::int32_t*, double) {}
void BesselWellMenu(double*, std::int32_t&, double*, std::int32_t&) { InterimModuleMenu(); }

}  // namespace engine
