// Variable-strength area elements: the one face of the varel module, everything other code may call.
//
// Index:
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Check report
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"
#include "engine/solver/protocol.hpp"

namespace engine {

// [SECTION] Reset
void MlReset();
void MlZeroStrengths();
void MlSetChanged(Lf changed);

// [SECTION] Input and menu
void VarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);

// [SECTION] Field
// Field and leakage terms of the variable-strength area elements with known (Given) and solved
// strengths, in double (D) and single precision.
void MlPotentialGivenD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void MlPotentialD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void MlPotentialGiven(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void MlPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void MlDischargeGivenD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void MlDischargeD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void MlDischargeGiven(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void MlDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
double MlLeakageGiven(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double MlLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
// The value the variable-strength area elements on boundary -m (m <= 0) give at z, which the
// porosity of separating layers reads; 0 when none.
float MlSepPorosity(std::int32_t m, std::complex<float> z);

// [SECTION] Equations
// The varels' share of the solver protocol (engine/solver/protocol.hpp).
void VaSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void VaKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void VaMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void VaStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
void VaCheckAccuracy(Lf& converged, double accuracy);
// Varel unknowns over all layers and sides, and the solve of the storage varels of a layer (layer,
// equation limit, system matrix, row buffer, work2, work1, pivots, status).
std::int32_t MlTotalEquations();
void MlSolveStorage(std::int32_t layer, std::int32_t maxEquations, double* matrix, double* rowBuffer, double* work2,
                    double* work1, std::int32_t* pivotIndex, std::int32_t& status);

// [SECTION] Check report
// The control report of the variable-strength area elements for the CHECK menu (mode 0 every
// element, 2 the check's selection, other values the last choice); n and r are not used.
void MlControlReport(std::int32_t mode, std::int32_t n, float r);

// [SECTION] Draw and records
void MlDraw(std::int32_t layer);
// The varel part of the solution file in both directions ('I' read, ')' write).
void VarelRestartIo(char& mode, std::int32_t& unit, std::int32_t& status, double* matrix,
                    std::int32_t& maxEquations, double* work1, double* work2, double* work3, double* work4);

// [SECTION] Front-end accessors
// The varel set-up that the front end's entry runs.
void VarelSetupRun(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);

}  // namespace engine
