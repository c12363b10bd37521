// Well area elements and Bessel wells: the one face of the warel module, everything other code may
// call.
//
// Index:
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Reset
void WaReset();
void WaSetChanged(Lf changed);
void BwReset();

// [SECTION] Input and menu
void WarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);

// [SECTION] Field
// Field and leakage terms of the Bessel wells (double D and single precision) and the well area
// elements (double).
void BwPotentialD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void BwPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void BwDischargeD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void BwDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
double BwLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
void WaPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void WaDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
double WaLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
// The well area elements' share of the porosity of separating layers: always 0.
float WaSepPorosity();

// [SECTION] Draw and records
void WaDraw(std::int32_t layer);
void BwDraw(std::int32_t layer);

// [SECTION] Front-end accessors
// The well-area-element build that the front end's entry runs.
void WaBuildEntry(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);

}  // namespace engine
