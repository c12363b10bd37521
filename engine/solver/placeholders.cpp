// Interim bodies of the solver's routines until the solver is built.
#include "engine/shell/menuframe.hpp"
#include "engine/solver/solver.hpp"
#include "engine/solver/superblock.hpp"

namespace engine {

void SbInit() {}
void SbOff() {}
void SbSet(Lf) {}
Lf LfSbOn() { return kFalse; }
void SbReset() {}
void DrawBoxes() {}
void SuperblockMenu() { InterimModuleMenu(); }
// No boxes: every element is near and summed directly.
std::int32_t SbBoxCount() { return 0; }
Lf LfSbFarLine(std::int32_t, std::complex<float>, std::complex<float>, float, float) { return kFalse; }

std::int32_t SbBoxOfPoint(std::complex<float>) { return SbBoxCount() + 1; }
void SbPotential(std::complex<float>& omega, std::int32_t, std::int32_t, std::complex<float>) { omega = 0.0f; }
void SbDischarge(std::complex<float>& w, std::int32_t, std::int32_t, std::complex<float>) { w = 0.0f; }

// No boxes: every point element is near.
Lf LfSbFarPoint(std::int32_t, std::complex<float>, float, float) { return kFalse; }

}  // namespace engine
