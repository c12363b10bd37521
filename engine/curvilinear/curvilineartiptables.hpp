// Fixed tables of the tip functions of curvilinear strings: each is a multiplier M(xi) of the
// strength sqrt(xi) M(xi), with its regular polynomial q_p = 2 sum over j >= p of m_j/(2 (j - p) + 1)
// and its far coefficients f_n = -2 sum over j of m_j/(2 (j + n) + 1), n = 1..12 (powers of xi
// from 0, of 1/xi from 1).
#pragma once

#include "engine/curvilinear/curvilinearinternal.hpp"

namespace engine {

inline constexpr int kCuTipTerms = 4;  // multiplier and regular polynomial

struct CuTipTable {
  double m[kCuTipTerms], q[kCuTipTerms], f[kCuTipFarTerms];
  constexpr CuTipTable(double m0, double m1, double m2, double m3) : m{m0, m1, m2, m3}, q{}, f{} {
    for (int p = 0; p < kCuTipTerms; ++p) {
      double sum = 0.0;
      for (int j = p; j < kCuTipTerms; ++j) sum += m[j] / (2.0 * (j - p) + 1.0);
      q[p] = 2.0 * sum;
    }
    for (int n = 1; n <= kCuTipFarTerms; ++n) {
      double sum = 0.0;
      for (int j = 0; j < kCuTipTerms; ++j) sum += m[j] / (2.0 * (j + n) + 1.0);
      f[n - 1] = -2.0 * sum;
    }
  }
};
// F: the tip node's slope strength, sqrt(xi) (1 - xi)^3.
inline constexpr CuTipTable kCuTipF(1.0, -3.0, 3.0, -1.0);
// G, component 1: value 1 and slope 0 at the joined node.
inline constexpr CuTipTable kCuTipG1(0.0, 35.0 / 8.0, -21.0 / 4.0, 15.0 / 8.0);
// G, component 2: value 0 and slope 1 (per unit xi) at the joined node.
inline constexpr CuTipTable kCuTipG2(0.0, -5.0 / 2.0, 4.0, -3.0 / 2.0);

}  // namespace engine
