// Well area elements and Bessel wells.
#pragma once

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

}  // namespace engine
