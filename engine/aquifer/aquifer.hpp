// Aquifer model and basic elements: the menus of the reference points, wells, line sinks, given
// elements, doublets, polygons and the AQUIFER module, and the module routines that the shell's
// whole-model sequences call (resets, drawing, changed flags, counts).
#pragma once

#include <complex>
#include <cstdint>

#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zonedraw.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// Menus; each returns at RETU.
void GivenMenu();
void WellMenu();
void LinesinkMenu();
void DoubletMenu();
// POLYGON as the main menu calls it: (1, 0, two work integers, 0).
void PolygonMenu(std::int32_t mode, std::int32_t flag, std::int32_t& work1, std::int32_t& work2, std::int32_t last);
// (system matrix, storage dimension, solve workspace, its length).
void AquiferMenu(double* matrix, std::int32_t& dimension, double* work, std::int32_t& workLength);

// AQUIFER module.
// Recomputes the separating thicknesses from the bases; FALSE at the first negative one.
Lf LayerBaseCheck(Lf markSet, Lf message);
void AqSetChanged(Lf changed);
// DrawAquiferPoints, WriteAquiferLayout, DrawLayerSection: engine/aquifer/zonedraw.hpp.

// Reference points: engine/aquifer/reference.hpp.

// Given elements.
void GvReset();
void DrawPonds(std::int32_t layer);

// Wells (the accessors, counts and changed flag: engine/aquifer/wells.hpp).
void WlReset();
void DrawWells(std::int32_t layer);


// Doublets.
// Doublet unknowns over all layers.
std::int32_t DbNumEquations();
// Side properties, Chebyshev tables and control points of every doublet, before the solve.
void DbPrepare();
void DbZeroAll();
void DbReset();
// Recounts the doublets of each layer.
void DbCountPerLayer();
void DbSetChanged(Lf changed);
void DrawDoublets(std::int32_t layer);

// Added for the polygon store (doublets along polygon sides): one doublet element from z1 to z2
// with the settings a (layer), b (order), c (overspecification) and d (b x c).
void DbAddElement(std::complex<double> z1, std::complex<double> z2, std::int32_t a, std::int32_t b,
                  std::int32_t c, std::int32_t d);

// Added for the superposition: the field terms of the given elements, wells, doublets and the
// reference constant (out term, layer, point); zero where the family has no element in the layer.
void GvPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void GvDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
// Leakage of the given elements through a boundary; the head argument is not used.
float GvLeakage(std::int32_t boundary, std::int32_t layer, std::complex<float> z, float head);
void WlPotentialGiven(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void WlPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void WlPotentialBox(std::complex<float>& omega, std::int32_t box, std::int32_t layer, std::complex<float> z);
void WlDischargeGiven(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void WlDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void WlDischargeBox(std::complex<float>& w, std::int32_t box, std::int32_t layer, std::complex<float> z);
void DbPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void DbDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);

}  // namespace engine
