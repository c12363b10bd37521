// Interim bodies of the curvilinear strings and geometry strings until they are built.
#include "engine/curvilinear/curvilinear.hpp"

namespace engine {

// Equations while the family is not built: no unknowns, no control points, no columns; the accuracy
// check is met.
void CuSetupEquations(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, std::int32_t&) {}
void CuKnownVector(std::int32_t, Ref1<double>, std::int32_t&, const ControlPointArrays&) {}
void CuMatrixRow(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, RowArrays&) {}
void CuStoreSolution(std::int32_t, Ref1<double>, std::int32_t&) {}
void CuCheckAccuracy(Lf& converged, double) { converged = kTrue; }

}  // namespace engine
