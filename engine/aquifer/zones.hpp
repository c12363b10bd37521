// Aquifer property zones and the property lookup at a point of a layer.
#pragma once

#include <complex>
#include <cstdint>

namespace engine {

// Per-kind lookups for layer L at z (double precision).
double CondAtD(std::int32_t layer, std::complex<double> z);
double BaseAtD(std::int32_t layer, std::complex<double> z);
// Thickness of layer m >= 1, or of the separating layer -j under layer j - 1 for m = -j.
double ThicknessAnyAtD(std::int32_t m, std::complex<double> z);

}  // namespace engine
