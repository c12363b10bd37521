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

// Added for the field evaluation: k, H, b and porosity of layer L at z.
void ZonePropsAt(std::int32_t layer, std::complex<double> z, double& k, double& H, double& b, double& n);
float BaseAt(std::int32_t layer, std::complex<float> z);
float BaseAt2(std::int32_t layer, std::complex<float> z);
// The zone term of the complex potential: (sum of the constants of the zones holding z, 0).
void ZonePotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
// The measured-head surface of layer L at z.
double MheadSurfaceAt(std::int32_t layer, std::complex<double> z);

}  // namespace engine
