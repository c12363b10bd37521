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
  if (!IsTrue(CuGetStraight(e))) {
    std::complex<double> G;
    CuGetBigG(G, e);
    Z = CuCurveLocal(t.real(), G, CuGetDymima(e));
  }
  std::complex<double> z1, z2;
  CuGetNode(z1, e);
  CuGetNode(z2, e + 1);
  ZGlobal(point, Z, z1, z2);
}

void CuBoxInit(std::int32_t, std::int32_t, std::complex<float>, float, float, std::int32_t, std::complex<double>*,
               std::complex<double>*, Lf&) {}

}  // namespace engine
