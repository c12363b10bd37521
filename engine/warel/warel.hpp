// Well area elements and Bessel wells.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

void WarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
void WaBuildEntry(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
void WaReset();
void WaDraw(std::int32_t layer);
void WaSetChanged(Lf changed);
void BwReset();
void BwDraw(std::int32_t layer);

// Added for the superposition: field and leakage terms of the Bessel wells and well area elements.
void BwPotentialD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void BwPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void BwDischargeD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void BwDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
double BwLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
void WaPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void WaDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
double WaLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);

// Added for the porosity of separating layers: always 0.
float WaSepPorosity();

}  // namespace engine
