// Interim bodies of the area-element and aquitard routines until they are built.
#include <complex>
#include "engine/arel/arel.hpp"
#include "engine/shell/menuframe.hpp"

namespace engine {

void ArelMenu() { InterimModuleMenu(); }
void ArReset() {}
void ArDraw(std::int32_t) {}

void ArPotentialGiven(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void ArPotential(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void ArPotentialBox(std::complex<float>& omega, std::int32_t, std::int32_t, std::complex<float>) { omega = 0.0f; }
void ArDischargeGiven(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
void ArDischarge(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
void ArDischargeBox(std::complex<float>& w, std::int32_t, std::int32_t, std::complex<float>) { w = 0.0f; }
float ArLeakageGiven(std::int32_t, std::int32_t, std::complex<float>) { return 0.0f; }
float ArLeakage(std::int32_t, std::int32_t, std::complex<float>) { return 0.0f; }

// Equations while the family is not built: no unknowns, no control points, no columns; the accuracy
// check is met.
void ArSetupEquations(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, std::int32_t&) {}
void ArKnownVector(std::int32_t, Ref1<double>, std::int32_t&, const ControlPointArrays&) {}
void ArMatrixRow(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, RowArrays&) {}
void ArStoreSolution(std::int32_t, Ref1<double>, std::int32_t&) {}
void ArCheckAccuracy(Lf& converged, double) { converged = kTrue; }

std::int32_t ArNumEquations() { return 0; }

float ArLeakyLeakage(std::int32_t, std::complex<double>) { return 0.0f; }

}  // namespace engine
