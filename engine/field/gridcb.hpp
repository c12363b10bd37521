// Grid callbacks: one quantity of the active layer at one grid point (single precision in and out),
// for the GRID, SECTION and TRACE modules. Leakage is taken through LeakageBoundary() at time 0.
// The variable-density quantities are evaluated at the grid elevation: the top of the aquifer at the
// point, or the fixed elevation (moved to the top or base of the aquifer where it lies outside; the
// head-at-elevation and density grids record such moves in GridSpec).
#pragma once

#include <complex>

namespace engine {

using GridCallback = float (*)(std::complex<float> z);

float GridPotential(std::complex<float> z);
float GridStreamFunction(std::complex<float> z);
float GridHead(std::complex<float> z);
float GridSurface(std::complex<float> z);
float GridBase(std::complex<float> z);
float GridLeakage(std::complex<float> z);
float GridBoundaryLeakage(std::complex<float> z);
float GridAtResistance(std::complex<float> z);
float GridAtLeakage(std::complex<float> z);
float GridAtHead(std::complex<float> z);
float GridAtMResistance(std::complex<float> z);
float GridAtMHead(std::complex<float> z);
float GridMhead(std::complex<float> z);
float GridHeadError(std::complex<float> z);
float GridHeadAtElevation(std::complex<float> z);
float GridSpecDisX(std::complex<float> z);
float GridSpecDisY(std::complex<float> z);
float GridSpecDisZ(std::complex<float> z);
float GridDensity(std::complex<float> z);

}  // namespace engine
