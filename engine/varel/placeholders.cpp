// Interim bodies of the variable-strength area elements until they are built.
#include "engine/varel/varel.hpp"

namespace engine {

void MlPutAquitardPoints() {}

// Equations while the family is not built: no unknowns, no control points, no columns; the accuracy
// check is met.
void VaSetupEquations(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, std::int32_t&) {}
void VaKnownVector(std::int32_t, Ref1<double>, std::int32_t&, const ControlPointArrays&) {}
void VaMatrixRow(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, RowArrays&) {}
void VaStoreSolution(std::int32_t, Ref1<double>, std::int32_t&) {}
void VaCheckAccuracy(Lf& converged, double) { converged = kTrue; }

std::int32_t MlTotalEquations() { return 0; }

double MlPolygonFlux(std::int32_t) { return 0.0; }

}  // namespace engine
