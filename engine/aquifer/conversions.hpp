// Conversions between potential and head at a point of a layer, and the transmissivity for a head.
#pragma once

#include <complex>
#include <cstdint>

namespace engine {

float HeadToPotential(std::int32_t layer, float head, std::complex<float> z);
float PotentialToHead(std::int32_t layer, float phi, std::complex<float> z);
float TransmissivityAt(std::int32_t layer, float head, std::complex<float> z);

// Added for the field evaluation.
double PotentialToHeadD(std::int32_t layer, double phi, std::complex<double> z);
double PotentialToHeadF(double phi, double k, double H, double b);
double TopAtD(std::int32_t layer, std::complex<double> z);
float TopAt(std::int32_t layer, std::complex<float> z);

}  // namespace engine
