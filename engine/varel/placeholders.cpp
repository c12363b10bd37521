// Interim bodies of the variable-strength area elements until they are built.
#include "engine/varel/varel.hpp"

namespace engine {

void VarelSetup(double*, std::int32_t&, double*, double*, double*, double*, std::int32_t& status, Lf&) { status = 0; }
void MlApproxBuildGiven(std::complex<double>*, std::complex<double>*, std::complex<double>*) {}
void MlApproxBuildSolved(std::complex<double>*, std::complex<double>*, std::complex<double>*) {}
void MlPutAquitardPoints() {}

void MlPotentialGivenD(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void MlPotentialD(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void MlPotentialGiven(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void MlPotential(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void MlDischargeGivenD(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }
void MlDischargeD(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }
void MlDischargeGiven(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
void MlDischarge(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
double MlLeakageGiven(std::int32_t, std::int32_t, std::complex<double>) { return 0.0; }
double MlLeakage(std::int32_t, std::int32_t, std::complex<double>, double) { return 0.0; }

// Equations while the family is not built: no unknowns, no control points, no columns; the accuracy
// check is met.
void VaSetupEquations(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, std::int32_t&) {}
void VaKnownVector(std::int32_t, Ref1<double>, std::int32_t&, const ControlPointArrays&) {}
void VaMatrixRow(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, RowArrays&) {}
void VaStoreSolution(std::int32_t, Ref1<double>, std::int32_t&) {}
void VaCheckAccuracy(Lf& converged, double) { converged = kTrue; }

std::int32_t MlTotalEquations() { return 0; }
void MlSolveStorage(std::int32_t, std::int32_t, double*, double*, double*, double*, std::int32_t*, std::int32_t& status) {
  status = 0;
}

float MlSepPorosity(std::int32_t, std::complex<float>) { return 0.0f; }
void MlSideKernel(std::complex<double>& omega, std::complex<double>, std::int32_t, std::int32_t, std::int32_t) {
  omega = 0.0;
}
void MlSideFunction(std::complex<double>& f, std::complex<double>, std::int32_t, std::int32_t, std::int32_t) { f = 0.0; }
void MlSideFunctionNoB(std::complex<double>& f, std::complex<double>, std::int32_t, std::int32_t, std::int32_t) {
  f = 0.0;
}
void MlSideRoot(std::complex<double>& t, std::complex<double>, std::int32_t, std::complex<double>& s) { t = s = 0.0; }
double MlPolygonFlux(std::int32_t) { return 0.0; }

}  // namespace engine
