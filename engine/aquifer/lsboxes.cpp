// Line-sink box lists and far-field series.
#include "engine/aquifer/lsboxes.hpp"

#include <cmath>
#include <string>

#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/solver/solver.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// The conjugate of a over its squared modulus: 3 + 4i gives q = 25 and 0.12 - 0.16i. a must not be
// zero, or both parts become 0/0, so a line sink needs two distinct end points.
inline Cd Recip(Cd a) {
  const double q = a.real() * a.real() + a.imag() * a.imag();
  return Cd(a.real() / q, -a.imag() / q);
}

}  // namespace

void LsSeriesCoefficients(Cf z1, Cf z2, Cf zc, float rb, float ro, bool outer, std::int32_t n, Cd* w) {
  if (n < 1) return;
  const Cd d = Widen(z2) - Widen(z1);
  const Cf ds = z2 - z1;
  const double len = std::sqrt(static_cast<double>(ds.real()) * ds.real() + static_cast<double>(ds.imag()) * ds.imag());
  const double invTwoPi = kLsInvTwoPi;
  const Cd A = (len * invTwoPi) * Recip(d);  // L / (2 pi d)
  if (outer) {
    const double Ro = ro;
    const Cd a1 = (Widen(z1) - Widen(zc)) / Ro;
    const Cd a2 = (Widen(z2) - Widen(zc)) / Ro;
    w[0] = d * A;
    if (n < 2) return;
    // d * A equals len / (2 pi), so this constant term cancels to zero apart from rounding.
    w[1] = d * A - len * invTwoPi;
    Cd p1 = a1;
    Cd p2 = a2;
    // p1 and p2 hold power k + 1 of the scaled end points: for k = 1 the squares, whose difference
    // 1/1 - 1/2 halves into w[2].
    for (std::int32_t k = 1; k + 1 < n; ++k) {
      p1 *= a1;
      p2 *= a2;
      const Cd diff = p1 - p2;
      w[k + 1] = (diff / static_cast<double>(k) - diff / static_cast<double>(k + 1)) * (Ro * A);
    }
    return;
  }
  Cf w0;
  LsInfluence(w0, zc, z1, z2);
  w[0] = Widen(w0);
  if (n < 2) return;
  const double Rb = rb;
  const Cd e1 = Widen(z1) - Widen(zc);
  const Cd e2 = Widen(z2) - Widen(zc);
  // One logarithm of the quotient keeps the imaginary part within -pi..pi; a difference of two
  // logarithms could be off by 2 pi.
  w[1] = -Rb * A * std::log(e2 / e1);
  Cd q1(1.0, 0.0);  // p1^(k-1), built by repeated division
  Cd q2(1.0, 0.0);
  double rbk = Rb;  // Rb^k
  for (std::int32_t k = 2; k < n; ++k) {
    q1 /= e1;
    q2 /= e2;
    rbk *= Rb;
    w[k] = -rbk * A * (q1 - q2) / static_cast<double>((k - 1) * k);
  }
}

void LsBoxes(std::int32_t layer, std::int32_t box, Cf zc, float rb, float ro, std::int32_t n, Cd* work, Cd* series,
             Lf& failed) {
  LinesinkArraysData& a = LinesinkArrays;
  if (layer < 1 || layer > kMaxLayers || box < 1 || box > kLsMaxBoxes + 1) return;
  // The total runs on over the layers, so a sweep must start at layer 1 and take the layers in
  // ascending order. With 3 near line sinks in layer 1 and 2 in layer 2 the total is 5, and layer
  // 2 owns entries 4..5.
  if (layer == 1) a.lsBoxTotal(box) = 0;
  a.lsBoxEntries(layer, box) = 0;
  if (a.lsCount <= 0) return;
  const std::int32_t nb = SbBoxCount();
  const bool outerList = box == nb + 1;  // near line sinks go to the outer list
  const bool laurent = box > nb;          // far line sinks enter the outer expansion
  for (std::int32_t i = 1; i <= a.lsCount; ++i) {
    if (a.lsLayer(i) != layer) continue;
    const bool far = IsTrue(LfSbFarLine(box, a.lsStart(i), a.lsEnd(i), a.lsBoxFactor, a.lsLength(i)));
    if (!far) {
      const std::int32_t total = a.lsBoxTotal(box) + 1;
      if (outerList) {
        a.lsOuterList(total) = i;
      } else if (total > kLsBoxNear || box > kLsMaxBoxes) {
        // The counts stay at the entries actually listed, so that no box sum reads past the list.
        MessageLines(1).set(std::string(linesink_msg::kBoxFull1) + FmtI(box, 4) + linesink_msg::kBoxFull2 +
                            linesink_msg::kBoxFull3 + FmtI(kLsBoxNear, 4) + linesink_msg::kBoxFull4);
        TermIo(3, 1);
        failed = kTrue;
        return;
      } else {
        a.lsBoxList(total, box) = i;
      }
      a.lsBoxTotal(box) = total;
      a.lsBoxEntries(layer, box) += 1;
      continue;
    }
    // With n = 0 the call builds the lists only. The coefficients are for unit strength and are
    // scaled here, so a changed strength makes the series stale but not the lists.
    if (n > 0) {
      LsSeriesCoefficients(a.lsStart(i), a.lsEnd(i), zc, rb, ro, laurent, n, work);
      const double s = a.lsStrength(i);
      for (std::int32_t k = 0; k < n; ++k) series[k] += s * work[k];
    }
  }
}

}  // namespace engine
