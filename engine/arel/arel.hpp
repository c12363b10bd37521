// Area elements and aquitards.
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

void ArelMenu();
void AquitardMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
void AtSolveEntry(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength, Lf& flag);
void ArReset();
void ArDraw(std::int32_t layer);
void AtReset();
void AtDraw(std::int32_t layer);
void AtSetChanged(Lf changed);

}  // namespace engine
