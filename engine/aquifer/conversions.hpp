// Conversions between potential and head at a point of a layer, and the transmissivity for a head.
#pragma once

#include <complex>
#include <cstdint>

namespace engine {

float HeadToPotential(std::int32_t layer, float head, std::complex<float> z);
float PotentialToHead(std::int32_t layer, float phi, std::complex<float> z);
float TransmissivityAt(std::int32_t layer, float head, std::complex<float> z);

}  // namespace engine
