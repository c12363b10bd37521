// Total discharge across a straight segment of one layer.
#pragma once

#include <complex>
#include <cstdint>

namespace engine {

// Most halvings DischargeAcrossLine makes, whatever limit it is given (2^20 + 1 evaluations):
// beyond it the single-precision sample points no longer differ on a segment of ordinary size.
inline constexpr std::int32_t kMaxLineHalvings = 20;

// Discharge across z1..z2 in the layer, from its right to its left looking from z1 to z2 (a flow to
// the left is positive): the trapezoid rule on -Im(W d), d = z2 - z1, halving the interval until two
// estimates agree within tol (relative once the estimate exceeds tol), after at least two halvings
// and at most min(maxHalvings, kMaxLineHalvings). Interior samples lie on the segment shifted by
// offset * i * d. error receives the last difference reached.
float DischargeAcrossLine(std::int32_t layer, std::complex<float> z1, std::complex<float> z2, float offset,
                          float tol, float& error, std::int32_t maxHalvings);

}  // namespace engine
