// Variable-strength area elements.
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

void VarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
void VarelSetupRun(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
// The varel part of the solution file in both directions ('I' read, ')' write).
void VarelRestartIo(char& mode, std::int32_t& unit, std::int32_t& status, double* matrix,
                    std::int32_t& maxEquations, double* work1, double* work2, double* work3, double* work4);
void MlZeroStrengths();
void MlReset();
void MlDraw(std::int32_t layer);
void MlSetChanged(Lf changed);

}  // namespace engine
