// Variable-strength area elements.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

void VarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
void VarelSetupRun(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
// The varel part of the solution file in both directions ('I' read, ')' write).
void VarelRestartIo(char& mode, std::int32_t& unit, std::int32_t& status, double* matrix,
                    std::int32_t& maxEquations, double* work1, double* work2, double* work3, double* work4);
void MlZeroStrengths();
void MlReset();
void MlDraw(std::int32_t layer);
void MlSetChanged(Lf changed);

// Added for the superposition: field and leakage terms of the variable-strength area elements
// with known (Given) and solved strengths, in double (D) and single precision.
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

// Added for the solver: varel unknowns over all layers and sides, and the solve of the storage
// varels of a layer (layer, equation limit, system matrix, row buffer, work2, work1, pivots, status).
std::int32_t MlTotalEquations();
void MlSolveStorage(std::int32_t layer, std::int32_t maxEquations, double* matrix, double* rowBuffer, double* work2,
                    double* work1, std::int32_t* pivotIndex, std::int32_t& status);

// Added for the porosity of separating layers: the value the variable-strength area elements on
// boundary -m (m <= 0) give at z; 0 when none.
float MlSepPorosity(std::int32_t m, std::complex<float> z);

// Added for the CHECK menu: the control report of the variable-strength area elements (mode 0
// every element, 2 the check's selection, other values the last choice); n and r are not used.
void MlControlReport(std::int32_t mode, std::int32_t n, float r);

}  // namespace engine
