// Doublets: line elements along polygon sides that carry a jump in potential (the generated zone
// boundaries). The family is not built yet: its routines have interim bodies (no element, zero
// terms, no unknowns) in engine/aquifer/placeholders.cpp, its solve phases in
// engine/solver/placeholders.cpp and its check report in engine/check/placeholders.cpp.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Check report
//   [SECTION] Draw and records
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"
#include "engine/solver/protocol.hpp"

namespace engine {

// [SECTION] Tables
// Recounts the doublets of each layer.
void DbCountPerLayer();
void DbSetChanged(Lf changed);

// [SECTION] Reset
void DbReset();
void DbZeroAll();

// [SECTION] Input and menu
// The DOUBLET module; returns at RETU.
void DoubletMenu();
// One doublet element from z1 to z2 with the settings a (layer), b (order), c (overspecification)
// and d (b x c); the polygon store adds one along each zone side.
void DbAddElement(std::complex<double> z1, std::complex<double> z2, std::int32_t a, std::int32_t b,
                  std::int32_t c, std::int32_t d);

// [SECTION] Field
// The layer's term of the superposition (out term, layer, point); zero where the layer has none.
void DbPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void DbDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);

// [SECTION] Equations
// Doublet unknowns over all layers.
std::int32_t DbNumEquations();
// Side properties, Chebyshev tables and control points of every doublet, before the solve.
void DbPrepare();
// The phases follow engine/solver/protocol.hpp; phase 3 reads cpSecondFactor.
void DbSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void DbKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void DbMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void DbStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
void DbCheckAccuracy(Lf& converged, double accuracy);

// [SECTION] Check report
// The CHECK DOUBLET sub-menu, the summary and the control report (interim: the frame with the
// sub-menu's name, answering as for a family without elements).
void DBCHECK();
void DoubletSummary();
void DoubletControl(std::int32_t mode);

// [SECTION] Draw and records
void DrawDoublets(std::int32_t layer);

}  // namespace engine
