// Variable density: the one face of the variable-density module, everything other code may call.
//
// Index:
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Front-end accessors
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Reset
void VdClear();
void VdSetChanged(Lf changed);

// [SECTION] Input and menu
void VardensMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength,
                 std::int32_t* equations);

// [SECTION] Field
// Variable density of a layer at (x, y, elevation), which the head and grid evaluations read.
Lf LfVdLayer(std::int32_t layer);
// Head of the discharge potential phi at (x, y, elevation); the ordinary conversion in a layer
// without variable density.
double VdPotentialToHead(std::int32_t layer, double x, double y, double elevation, double phi, double k, double H,
                         double base);
// Potential of the head at (x, y, elevation); the ordinary conversion in a layer without
// variable density.
double VdHeadToPotential(std::int32_t layer, double x, double y, double elevation, double head, double k, double H,
                         double base);
double VdDensity(std::int32_t layer, double x, double y, double elevation);
// Reference fluid density of the layer.
double VdRefDensity(std::int32_t layer);
void VdDischarge3D(std::int32_t layer, double x, double y, double elevation, double& qx, double& qy, double& qz);

// [SECTION] Front-end accessors
// Sets up the variable-density data (fromFrontEnd FALSE from the front end's entry).
void VdFitLayers(Lf& flag, double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength,
                 std::int32_t* equations);

}  // namespace engine
