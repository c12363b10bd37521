// Double-root elements: the one face of the double-root module, everything other code may call.
// Their bodies live beside the curvilinear strings' in this directory.
//
// Index:
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Draw and records
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"
#include "engine/solver/protocol.hpp"

namespace engine {

// [SECTION] Reset
void DrReset();

// [SECTION] Input and menu
void DrootMenu();

// [SECTION] Field
// Field terms of the double-root elements (single precision).
void DrPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void DrDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);

// [SECTION] Equations
// The double-root elements' share of the solver protocol (engine/solver/protocol.hpp); phase 1 is
// DRPZC, and the family has no accuracy check. DrNumEquations: their unknowns over all layers.
void DRPZC(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
           std::int32_t& blockTop);
void DrKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void DrMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void DrStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
std::int32_t DrNumEquations();

// [SECTION] Draw and records
void DrDraw(std::int32_t layer);

}  // namespace engine
