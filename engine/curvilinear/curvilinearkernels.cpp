// Curvilinear element kernels: the tangent, the straightening map of a curved element, the tip
// coordinate with its square root, the logarithmic terms of straight, curved and tip elements and
// their derivatives, with their one-entry memos. Complex double precision throughout.
//
// Index:
//   [SECTION] Memos
//   [SECTION] Straight and curved elements
//   [SECTION] Tip elements
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/curvilinearends.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/modelstate.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr Cd kTwoPiI(0.0, 2.0 * std::numbers::pi);

// [SECTION] Memos
// The last argument, element, value and two flags of one routine, and the model generation it was
// filled in. A hit needs the same generation and element and a bit-for-bit equal argument; an empty
// memo never hits.
struct Memo {
  std::uint64_t generation = 0;  // 0: empty
  Cd argument;
  std::int32_t element = 0;
  Cd value;
  Lf flagA = kFalse, flagB = kFalse;

  bool Hit(const Cd& a, std::int32_t e, Cd& v, Lf& fa, Lf& fb) const {
    if (generation != ModelGeneration() || e != element || a.real() != argument.real() ||
        a.imag() != argument.imag())
      return false;
    v = value;
    fa = flagA;
    fb = flagB;
    return true;
  }
  void Store(const Cd& a, std::int32_t e, const Cd& v, Lf fa, Lf fb) {
    generation = ModelGeneration();
    argument = a;
    element = e;
    value = v;
    flagA = fa;
    flagB = fb;
  }
};

struct KernelMemosData {
  Memo lnTerm, dLn, lnChi, dLnChi;
};
// Evaluation caches, thread_local: each thread evaluating the field keeps its own. Emptied on this
// thread by CuClearCaches (reset, element geometry and order set-up) and by any change of the model.
thread_local KernelMemosData KernelMemos;



// A real value with +0 imaginary part, so that the principal root and logarithm take it from above
// their cut whatever the sign of its zero.
Cd PlusZero(const Cd& z) { return z.imag() == 0.0 ? Cd(z.real(), 0.0) : z; }

// Singular part of a tip's logarithm at its joined node, left out there: ln(4 L) + i theta.
Cd TipNodeLog(std::int32_t tip) {
  return {std::log(4.0 * CuGetStraightLength(tip)), CuGetSlope(tip)};
}

}  // namespace

void CuClearCaches() {
  KernelMemos = KernelMemosData{};
  CuClearEndCaches();
}

// [SECTION] Straight and curved elements
void CuTangent(Cd& t, const Cd& z, std::int32_t e) {
  double a = CuGetSlope(e);
  if (!IsTrue(CuGetStraight(e))) {
    Cd Z = ZLocalD(z, Node(e), Node(e + 1));
    if (std::abs(Z) - kCuNodeTolerance > 1.0) Z = Cd(std::clamp(Z.real(), -1.0, 1.0), 0.0);
    const Cd d = 1.0 + 2.0 * CMul(BigG(e), Z);
    a += std::atan2(-d.imag(), d.real());
  }
  t = Cd(std::cos(a), std::sin(a));
}

void CuLambda(Cd& lambda, const Cd& Z, std::int32_t e) {
  const Cd G = BigG(e);
  const double x = Z.real(), y = Z.imag();
  lambda = Z + CMul(G, Cd(x * x - y * y - 1.0, 2.0 * x * y));
}

void CuDLn(Cd& value, std::int32_t e, const Cd& Z, Lf& atStart, Lf& atEnd) {
  if (KernelMemos.dLn.Hit(Z, e, value, atStart, atEnd)) return;
  atStart = kFalse;
  atEnd = kFalse;
  if (std::abs(Z + 1.0) <= kCuNodeTolerance) {
    atStart = kTrue;
    value = -0.5;
    const std::int32_t prev = CuGetEltPrev(e);
    if (prev != 0 && IsTrue(CuGetTip(prev))) value = -0.5 - 0.25 / CuGetStraightLength(prev);
  } else if (std::abs(Z - 1.0) <= kCuNodeTolerance) {
    atEnd = kTrue;
    value = -0.5;
    const std::int32_t next = CuGetEltNext(e + 1);
    if (next != 0 && IsTrue(CuGetTip(next))) value = -0.5 - 0.25 / CuGetStraightLength(next);
  } else {
    value = 2.0 / CMul(Z + 1.0, Z - 1.0);
  }
  KernelMemos.dLn.Store(Z, e, value, atStart, atEnd);
}

void CuLnTerm(Cd& value, std::int32_t e, const Cd& lambda, const Cd& Z, Lf& atStart, Lf& atEnd) {
  if (KernelMemos.lnTerm.Hit(Z, e, value, atStart, atEnd)) return;
  atStart = kFalse;
  atEnd = kFalse;
  if (std::abs(Z + 1.0) <= kCuNodeTolerance) {
    atStart = kTrue;
    const double L = CuGetStraightLength(e), theta = CuGetSlope(e);
    value = Cd(std::log(L), theta <= 0.0 ? theta + kPi : theta - kPi);
    const std::int32_t prev = CuGetEltPrev(e);
    if (prev != 0 && IsTrue(CuGetTip(prev))) value -= 0.5 * TipNodeLog(prev);
  } else if (std::abs(Z - 1.0) <= kCuNodeTolerance) {
    atEnd = kTrue;
    const double L = CuGetStraightLength(e), theta = CuGetSlope(e);
    value = -Cd(std::log(L), theta);
    const std::int32_t next = CuGetEltNext(e + 1);
    if (next != 0 && IsTrue(CuGetTip(next))) {
      value += theta <= 0.0 ? Cd(0.0, kPi) : Cd(0.0, -kPi);
      value += 0.5 * TipNodeLog(next);
    }
  } else {
    value = PLog(PlusZero((Z - 1.0) / (Z + 1.0)));
    // The cut of the principal value lies on the chord; move it onto the curved element.
    if (std::abs(Z.real()) <= 1.0 && Z.real() > -1.0 && Z.real() < 1.0) {
      const double dy = CuGetDymima(e);
      if (lambda.imag() < 0.0 && value.imag() >= 0.0 && Z.imag() <= dy + kCuNodeTolerance) {
        value -= kTwoPiI;
      } else if (lambda.imag() >= 0.0 && value.imag() < 0.0 && Z.imag() >= dy - kCuNodeTolerance) {
        value += kTwoPiI;
      }
    }
  }
  KernelMemos.lnTerm.Store(Z, e, value, atStart, atEnd);
}

// [SECTION] Tip elements
void CuChi(Cd& chi, const Cd& z, std::int32_t e) {
  Cd zt = Node(e), zj = Node(e + 1);
  if (CuGetEltPrev(e) != 0) std::swap(zt, zj);
  const Cd d = zj - zt;
  chi = CMul(z - zt, std::conj(d)) / std::norm(d);
}

void CuChiRoot(Cd& root, const Cd& chi, std::int32_t /*e*/) {
  const Cd s = std::sqrt(PlusZero(chi));
  if (std::abs(chi.imag()) <= kCuTipTolerance && chi.real() > -kCuTipTolerance) {
    root = s;
  } else {
    root = s.imag() > 0.0 ? s : -s;
  }
}

void CuLnChi(Cd& value, const Cd& chi, std::int32_t e, Lf& flagA, Lf& flagB) {
  if (KernelMemos.lnChi.Hit(chi, e, value, flagA, flagB)) return;
  flagA = kFalse;
  flagB = kFalse;
  if (std::abs(chi - 1.0) <= kCuTipTolerance) {
    flagB = kTrue;
    value = -0.5 * TipNodeLog(e);
  } else {
    Cd r;
    CuChiRoot(r, chi, e);
    value = PLog(PlusZero((r - 1.0) / (r + 1.0)));
  }
  KernelMemos.lnChi.Store(chi, e, value, flagA, flagB);
}

void CuDLnChi(Cd& value, const Cd& chi, std::int32_t e, Lf& flagA, Lf& flagB) {
  if (KernelMemos.dLnChi.Hit(chi, e, value, flagA, flagB)) return;
  flagA = kFalse;
  flagB = kFalse;
  if (std::abs(chi - 1.0) <= kCuTipTolerance) {
    flagB = kTrue;
    value = -0.25;
  } else if (std::abs(chi) <= kCuTipTolerance) {
    const double r = std::sqrt(kCuTipTolerance);
    value = -1.0 / (r * (kCuTipTolerance - 1.0));
  } else {
    Cd r;
    CuChiRoot(r, chi, e);
    value = (1.0 / r) * (1.0 / CMul(1.0 + r, r - 1.0));
  }
  KernelMemos.dLnChi.Store(chi, e, value, flagA, flagB);
}

}  // namespace engine
