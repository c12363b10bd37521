// Variable density.
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

void VardensMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength,
                 std::int32_t* equations);
// Sets up the variable-density data (fromFrontEnd FALSE from the front end's entry).
void VdFitLayers(Lf& flag, double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength,
                 std::int32_t* equations);
void VdClear();
void VdSetChanged(Lf changed);

// Added for the head and grid evaluation: variable density of a layer at (x, y, elevation).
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

}  // namespace engine
