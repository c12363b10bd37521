// Curvilinear strings, geometry strings and double-root elements.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

void CurelMenu();
void StringMenu();
void DrootMenu();
void CuZeroStrengths();
void CuMakeFactorPositive();
// The point of a curvilinear arc at parameter t (arc from z1 to z2 with the given bulge).
void CuArcPoint(std::complex<double>& point, const std::complex<double>& z1, const std::complex<double>& z2,
                double& bulge, double& t);
void DrReset();
void DrDraw(std::int32_t layer);
void CuReset();
void CuDraw(std::int32_t layer);
void CuSetChanged(Lf changed);
void StringReset();
void StrDrawAll();
void StrSetChanged(Lf changed);

// Added for the superposition: field terms of the curvilinear strings (double) and the double-root
// elements (single).
void CuPotentialGiven(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void CuPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void CuPotentialBox(std::complex<double>& omega, std::int32_t box, std::int32_t layer, std::complex<double> z);
void CuDischargeGiven(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void CuDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void CuDischargeBox(std::complex<double>& w, std::int32_t box, std::int32_t layer, std::complex<double> z);
void DrPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void DrDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);

// Added for the solver: curvilinear and double-root unknowns over all layers.
std::int32_t CuNumEquations();
std::int32_t DrNumEquations();

}  // namespace engine
