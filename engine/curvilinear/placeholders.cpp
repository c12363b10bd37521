// Interim bodies of the curvilinear strings, geometry strings and double-root elements until they
// are built.
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/shell/menuframe.hpp"

namespace engine {

void DrootMenu() { InterimModuleMenu(); }
void DrReset() {}
void DrDraw(std::int32_t) {}

void CuPotentialGiven(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void CuPotential(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void CuPotentialBox(std::complex<double>& omega, std::int32_t, std::int32_t, std::complex<double>) { omega = 0.0; }
void CuDischargeGiven(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }
void CuDischarge(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }
void CuDischargeBox(std::complex<double>& w, std::int32_t, std::int32_t, std::complex<double>) { w = 0.0; }
void DrPotential(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void DrDischarge(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }

// Equations while the family is not built: no unknowns, no control points, no columns; the accuracy
// check is met.
void CuSetupEquations(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, std::int32_t&) {}
void CuKnownVector(std::int32_t, Ref1<double>, std::int32_t&, const ControlPointArrays&) {}
void CuMatrixRow(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, RowArrays&) {}
void CuStoreSolution(std::int32_t, Ref1<double>, std::int32_t&) {}
void CuCheckAccuracy(Lf& converged, double) { converged = kTrue; }

// Element kernels while they are not built: the parameter map by its formula, no strength density
// and no series.
void CuLambda(std::complex<double>& lambda, const std::complex<double>& Z, std::int32_t e) {
  std::complex<double> G;
  CuGetBigG(G, e);
  lambda = Z + G * (Z * Z - 1.0);
}
double CuInfluence(const std::complex<double>&, std::int32_t, std::int32_t, std::int32_t) { return 0.0; }
void CuFarField(std::int32_t) {}

std::int32_t DrNumEquations() { return 0; }
// No double-root elements yet: no control points and no columns (the family has no accuracy check).
void DRPZC(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, std::int32_t&) {}
void DrKnownVector(std::int32_t, Ref1<double>, std::int32_t&, const ControlPointArrays&) {}
void DrMatrixRow(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, RowArrays&) {}
void DrStoreSolution(std::int32_t, Ref1<double>, std::int32_t&) {}

}  // namespace engine
