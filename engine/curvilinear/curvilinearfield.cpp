// Curvilinear strings: points along an element, and the family's (empty) share of the superblock
// set-up.
#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/curvilinear/curvilinear.hpp"
#include "engine/numerics/polynomial.hpp"

namespace engine {

void CuPointAt(std::complex<double>& point, std::complex<double>& t, std::int32_t e) {
  if (std::abs(t.real()) > 1.0 + kCuNodeTolerance || std::abs(t.imag()) > kCuNodeTolerance) {
    t = std::complex<double>(std::clamp(t.real(), -1.0, 1.0), 0.0);
  }
  std::complex<double> Z = t;
  std::complex<double> G;
  CuGetBigG(G, e);
  // A curved element without a shape coefficient lies on its chord.
  if (!IsTrue(CuGetStraight(e)) && G != 0.0) {
    // Z from t = Z + G (Z^2 - 1): Z = -1/(2G) +- (1/2) sqrt(4 + 4t/G + 1/G^2), the root on the curve.
    const std::complex<double> o = 1.0 / G;
    const std::complex<double> w = 0.5 * std::sqrt(4.0 + 4.0 * t * o + o * o);
    Z = -0.5 * o + w;
    const double dymima = CuGetDymima(e);
    if ((dymima > 0.0 && Z.imag() > dymima + kCuNodeTolerance) ||
        (dymima < 0.0 && Z.imag() < dymima - kCuNodeTolerance)) {
      Z = -0.5 * o - w;
    }
  }
  std::complex<double> z1, z2;
  CuGetNode(z1, e);
  CuGetNode(z2, e + 1);
  ZGlobal(point, Z, z1, z2);
}

void CuBoxInit(std::int32_t, std::int32_t, std::complex<float>, float, float, std::int32_t, std::complex<double>*,
               std::complex<double>*, Lf&) {}

}  // namespace engine
