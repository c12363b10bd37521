// Curvilinear strings, geometry strings and double-root elements.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

void CurelMenu();
void StringMenu();
void DrootMenu();
void CuZeroStrengths();
void CuMakeFactorPositive();
// The point of a curvilinear arc at parameter t (arc from z1 to z2 with the given bulge).
void CuArcPoint(std::complex<double>& point, const std::complex<double>& z1, const std::complex<double>& z2,
                double& bulge, double& t);
void DrReset();
void DrDraw(std::int32_t layer);
void CuReset();
void CuDraw(std::int32_t layer);
void CuSetChanged(Lf changed);
void StringReset();
void StrDrawAll();
void StrSetChanged(Lf changed);

}  // namespace engine
