// Line-sink box lists and far-field series of the superblocks: per layer and box, the line sinks
// too close to the box are listed (box sums of linesink.hpp), the others enter the box's series.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/aquifer/linesink.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// Layer L, box b (1..SbBoxCount() + 1, the last the outer region), centre zc, Taylor scale rb,
// Laurent scale ro, n coefficients. work holds n scratch coefficients; series(1..n) (lowest
// power first; series[k] is coefficient k) is added to. failed becomes TRUE when box b's list
// would exceed kLsBoxNear entries; the counts then describe the entries actually listed.
// Box b <= SbBoxCount():  Omega = sum_k a_k ((z - zc)/rb)^k
// outer region:           Omega = a_0 log(z - zc) + sum_{k>=1} a_k (ro/(z - zc))^(k-1)
void LsBoxes(std::int32_t layer, std::int32_t box, std::complex<float> zc, float rb, float ro, std::int32_t n,
             std::complex<double>* work, std::complex<double>* series, Lf& failed);

// Unit-strength series coefficients w_0..w_(n-1) of a line sink z1..z2 about zc, in double precision;
// outer selects the Laurent form with scale ro, otherwise the Taylor form with scale rb.
void LsSeriesCoefficients(std::complex<float> z1, std::complex<float> z2, std::complex<float> zc, float rb,
                          float ro, bool outer, std::int32_t n, std::complex<double>* w);

}  // namespace engine
