// Interim bodies of the solver's routines until the solver is built.
#include "engine/shell/mainmenu.hpp"
#include "engine/solver/solver.hpp"

namespace engine {

SolverStateData SolverState;

void RunSolut(double*, std::int32_t&, std::int32_t&, double*, std::int32_t&, std::int32_t*, std::complex<double>*,
              std::int32_t*, double*, double*, double*, std::int32_t*, std::complex<double>*, std::int32_t*, double*,
              double*, double*, std::int32_t*, Lf&, std::int32_t*, std::int32_t*, double*, std::int32_t&,
              std::int32_t*, std::int32_t*) {}
void ITERATE(double*, std::int32_t&, std::int32_t&, double*, std::int32_t&, std::int32_t*, std::complex<double>*,
             std::int32_t*, double*, double*, double*, std::int32_t*, std::complex<double>*, std::int32_t*, double*,
             double*, double*, std::int32_t*, Lf&, std::int32_t*, std::int32_t*, double*, std::int32_t&,
             std::int32_t*, std::int32_t*) {}

Lf CoinCheckOn() { return SolverState.coinCheckOn; }
void CoinOn() { SolverState.coinCheckOn = kTrue; }
void CoinOff() { SolverState.coinCheckOn = kFalse; }
void CpCheckReset() { SolverState.checkDue = kTrue; }
Lf CheckCoincidentCp(std::complex<double>*, std::int32_t*, double*, double*, std::complex<double>*, std::int32_t*,
                     double*, double*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) {
  SolverState.checkDue = kFalse;
  return kFalse;
}
void DrawCoincidentCp(std::int32_t) {}

void SolInit() {
  SolverState.coinDistance = -1.0;
  SolverState.coinFactor = 1e-8;
  SolverState.conflictFound = kFalse;
  SolverState.checkDue = kTrue;
  SolverState.passCount = 0;
  SolverState.solutPending = kTrue;
}
void SolInvalidate() {
  SolverState.coinFactor = 1e-8;
  SolverState.conflictFound = kFalse;
  SolverState.checkDue = kTrue;
  SolverState.passCount = 0;
}
std::int32_t SolPassCount() { return SolverState.passCount; }

void SbInit() {}
void SbOff() {}
void SbSet(Lf) {}
Lf LfSbOn() { return kFalse; }
void SbReset() {}
void DrawBoxes() {}
void SuperblockMenu() { InterimModuleMenu(); }
// No boxes: every element is near and summed directly.
std::int32_t SbBoxCount() { return 0; }
Lf LfSbFarLine(std::int32_t, std::complex<float>, std::complex<float>, float, float) { return kFalse; }

std::int32_t SbBoxOfPoint(std::complex<float>) { return SbBoxCount() + 1; }
void SbPotential(std::complex<float>& omega, std::int32_t, std::int32_t, std::complex<float>) { omega = 0.0f; }
void SbDischarge(std::complex<float>& w, std::int32_t, std::int32_t, std::complex<float>) { w = 0.0f; }

}  // namespace engine
