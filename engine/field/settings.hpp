// The elevation of the grid evaluations, read by the grid callbacks and the front end (the active
// layer and the leakage boundary are in engine/shell/modelstate.hpp).
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// How a fixed grid elevation is taken at a grid point (besides ModelSwitches' fixed flag and value).
struct GridElevationChoiceData {
  Lf atTop = kFalse;   // GRID ELEVATION TOP: the top of the aquifer at each grid point
  Lf atBase = kFalse;  // GRID ELEVATION BASE: the base of the aquifer at each grid point
};
// Tables and settings of field/settings.cpp; lives for the process; written only by SetGridElevation.
extern GridElevationChoiceData GridElevationChoice;

// TRUE once an elevation is fixed. Fixed: the elevation set and the top/base choice. Not fixed: the
// layer-wide top of the active layer, with top TRUE and base FALSE.
Lf GridElevation(float& elevation, Lf& top, Lf& base);
// Fixes the grid elevation; top (or base) TRUE takes the top (or base) of the aquifer at each point.
void SetGridElevation(float elevation, Lf top = kFalse, Lf base = kFalse);

}  // namespace engine
