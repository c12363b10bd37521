// Interim bodies of the curvilinear strings, geometry strings and double-root elements until they
// are built.
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/shell/menuframe.hpp"

namespace engine {

void CurelMenu() { InterimModuleMenu(); }
void DrootMenu() { InterimModuleMenu(); }
void DrReset() {}
void DrDraw(std::int32_t) {}

void DrPotential(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void DrDischarge(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }

// Equations while the family is not built: no unknowns, no control points, no columns; the accuracy
// check is met.
void CuSetupEquations(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, std::int32_t&) {}
void CuKnownVector(std::int32_t, Ref1<double>, std::int32_t&, const ControlPointArrays&) {}
void CuMatrixRow(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, RowArrays&) {}
void CuStoreSolution(std::int32_t, Ref1<double>, std::int32_t&) {}
void CuCheckAccuracy(Lf& converged, double) { converged = kTrue; }

std::int32_t DrNumEquations() { return 0; }
// No double-root elements yet: no control points and no columns (the family has no accuracy check).
void DRPZC(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, std::int32_t&) {}
void DrKnownVector(std::int32_t, Ref1<double>, std::int32_t&, const ControlPointArrays&) {}
void DrMatrixRow(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, RowArrays&) {}
void DrStoreSolution(std::int32_t, Ref1<double>, std::int32_t&) {}

}  // namespace engine
