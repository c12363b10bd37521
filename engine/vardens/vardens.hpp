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

}  // namespace engine
