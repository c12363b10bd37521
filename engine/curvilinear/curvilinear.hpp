// Curvilinear strings and geometry strings: the one face of the curvilinear module, everything
// other code may call. The double-root elements, whose bodies live in this directory too, have
// their own header (engine/curvilinear/droot.hpp).
//
// Index:
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"
#include "engine/solver/protocol.hpp"

namespace engine {

// [SECTION] Reset
void CuReset();
void CuZeroStrengths();
// Run once at the engine's set-up.
void CuMakeFactorPositive();
void CuSetChanged(Lf changed);
void StringReset();
void StrSetChanged(Lf changed);

// [SECTION] Input and menu
void CurelMenu();
void StringMenu();

// [SECTION] Field
// Field terms of the curvilinear strings with known (Given) and solved strengths, and of their
// superblock series (Box); double precision.
void CuPotentialGiven(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void CuPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void CuPotentialBox(std::complex<double>& omega, std::int32_t box, std::int32_t layer, std::complex<double> z);
void CuDischargeGiven(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void CuDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void CuDischargeBox(std::complex<double>& w, std::int32_t box, std::int32_t layer, std::complex<double> z);

// [SECTION] Equations
// The curvilinear strings' share of the solver protocol (engine/solver/protocol.hpp) and their
// unknowns over all layers.
void CuSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void CuKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void CuMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void CuStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
void CuCheckAccuracy(Lf& converged, double accuracy);
std::int32_t CuNumEquations();

// [SECTION] Draw and records
void CuDraw(std::int32_t layer);
void StrDrawAll();

// [SECTION] Front-end accessors
// The point of a curvilinear arc at parameter t (arc from z1 to z2 with the given bulge).
void CuArcPoint(std::complex<double>& point, const std::complex<double>& z1, const std::complex<double>& z2,
                double& bulge, double& t);

}  // namespace engine
