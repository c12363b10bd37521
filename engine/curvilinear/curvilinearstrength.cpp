// Curvilinear strength functions and leakage: the strength J (jump of the potential for strings of
// the doublet kind, of the stream function otherwise) and its rate dJ/ds along the string that one
// unit unknown spreads at a point on an element; the leakage of resistance strings through their
// strip.
//
// Index:
//   [SECTION] Local coordinates
//   [SECTION] Node and coefficient strengths
//   [SECTION] Leakage
#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/curvilinearends.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/frontend.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr std::int32_t kCap = kCuSeriesCapacity;
constexpr std::int32_t kShapeTerms = 4;

// Tip strength multipliers (lowest power first): free end (1 - S)^3; joined node, value and slope.
constexpr double kFreeEnd[kShapeTerms] = {1.0, -3.0, 3.0, -1.0};
constexpr double kJoined1[kShapeTerms] = {0.0, 4.375, -5.25, 1.875};
constexpr double kJoined2[kShapeTerms] = {0.0, -2.5, 4.0, -1.5};

// [SECTION] Local coordinates

// Straight or curved element e: Z, and T = Re lambda clamped to [-1, 1].
struct ElementPoint {
  Cd Z, G;
  double T;
};
ElementPoint OnElement(const Cd& z, std::int32_t e) {
  ElementPoint p;
  p.Z = ZLocalD(z, Node(e), Node(e + 1));
  CuGetBigG(p.G, e);
  p.T = std::clamp((p.Z + p.G * (p.Z * p.Z - 1.0)).real(), -1.0, 1.0);
  return p;
}

bool StartTip(std::int32_t e) { return CuGetEltPrev(e) == 0; }
bool EndKind(std::int32_t e) {
  const CuTipKind kind = CuGetTipKind(e);
  return kind == CuTipKind::kCurved || kind == CuTipKind::kDouble;
}
std::int32_t FreeEnd(std::int32_t e) { return StartTip(e) ? e : e + 1; }

// Tip e: the projection of z on the chord from the free end, clamped to [low, 1].
double TipS(const Cd& z, std::int32_t e, double low) {
  const Cd z0 = Node(FreeEnd(e)), z1 = Node(StartTip(e) ? e + 1 : e);
  const Cd d = z1 - z0;
  const double s = ((z - z0) * std::conj(d)).real() / std::norm(d);
  return std::clamp(s, low, 1.0);
}

double Poly(const double* a, std::int32_t n, double x) { return Horner(n, a, x); }
double PolyDeriv(const double* a, std::int32_t n, double x) {
  double b = 0.0;
  for (std::int32_t k = n; k >= 2; --k) b = b * x + (k - 1) * a[k - 1];
  return b;
}

// 0 off element e; 1 when node j ends e, 2 when it starts e.
int NodeSide(std::int32_t e, std::int32_t j) {
  if (CuGetEltPrev(j) == e) return 1;
  if (CuGetEltNext(j) == e) return 2;
  return 0;
}

// The shape polynomial of node j on straight or curved element e (set 1 value, 2 slope).
void ShapeOf(std::int32_t e, int side, std::int32_t set, double (&a)[kShapeTerms]) {
  const Ref1<double> dst{a, kShapeTerms};
  if (side == 1) {
    CuGetGeomReal2Series(kShapeTerms, set, e, dst, kShapeTerms);
  } else {
    CuGetGeomReal1Series(kShapeTerms, set, e, dst, kShapeTerms);
  }
}

const double* TipMultiplier(std::int32_t e, std::int32_t j, std::int32_t set) {
  if (j == FreeEnd(e)) return kFreeEnd;
  return set == 1 ? kJoined1 : kJoined2;
}

struct Series {
  std::int32_t n = 0;
  double a[kCap];
};
void CoefSeries(std::int32_t ec, std::int32_t k, Series& s) {
  s.n = CuGetNearCount(k, ec);
  CuGetRealTableSeries(s.n, CuGetNearPtr(k, ec), Ref1<double>{s.a, kCap}, kCap);
}

}  // namespace

// [SECTION] Node and coefficient strengths
double CuNodeShape(const Cd& z, std::int32_t e, std::int32_t j, std::int32_t set) {
  const int side = NodeSide(e, j);
  if (side == 0) return 0.0;
  if (!IsTrue(CuGetTip(e))) {
    double a[kShapeTerms];
    ShapeOf(e, side, set, a);
    return Poly(a, kShapeTerms, OnElement(z, e).T);
  }
  if (EndKind(e)) return CuEndNodeShape(z, e, j, set);
  const double S = TipS(z, e, 0.0), R = std::sqrt(S);
  const double J = R * Poly(TipMultiplier(e, j, set), kShapeTerms, S);
  const double sign = StartTip(e) ? 1.0 : -1.0;
  if (j == FreeEnd(e)) return sign * J;
  if (set == 1) return J;
  return sign * CuGetStraightLength(e) * J;
}

double CuInfluence(const Cd& z, std::int32_t e, std::int32_t j, std::int32_t set) {
  const int side = NodeSide(e, j);
  if (side == 0) return 0.0;
  const double L = CuGetStraightLength(e);
  if (!IsTrue(CuGetTip(e))) {
    double a[kShapeTerms];
    ShapeOf(e, side, set, a);
    const ElementPoint p = OnElement(z, e);
    return 2.0 / L * std::abs(1.0 + 2.0 * p.G * p.Z) * PolyDeriv(a, kShapeTerms, p.T);
  }
  if (EndKind(e)) return CuEndInfluence(z, e, j, set);
  const double S = TipS(z, e, kCuTipTolerance), R = std::sqrt(S);
  const double* m = TipMultiplier(e, j, set);
  const double D = R * PolyDeriv(m, kShapeTerms, S) + R * Poly(m, kShapeTerms, S) / (2.0 * S);
  if (j == FreeEnd(e)) return D / L;
  if (set == 1) return StartTip(e) ? D / L : -D / L;
  return D;
}

double CuCoefShape(const Cd& z, std::int32_t e, std::int32_t ec, std::int32_t k) {
  if (ec != e) return 0.0;
  if (IsTrue(CuGetTip(e)) && EndKind(e)) return CuEndCoefShape(z, e, k);
  Series c;
  CoefSeries(ec, k, c);
  if (!IsTrue(CuGetTip(e))) return Poly(c.a, c.n, OnElement(z, e).T);
  const double S = TipS(z, e, 0.0);
  const double J = std::sqrt(S) * Poly(c.a, c.n, S);
  return StartTip(e) ? J : -J;
}

double CuCoefDensity(const Cd& z, std::int32_t e, std::int32_t ec, std::int32_t k) {
  if (ec != e) return 0.0;
  if (IsTrue(CuGetTip(e)) && EndKind(e)) return CuEndCoefDensity(z, e, k);
  Series c;
  CoefSeries(ec, k, c);
  const double L = CuGetStraightLength(e);
  if (!IsTrue(CuGetTip(e))) {
    const ElementPoint p = OnElement(z, e);
    return 2.0 / L * ((1.0 + 2.0 * p.G * p.Z) * PolyDeriv(c.a, c.n, p.T)).real();
  }
  const double S = TipS(z, e, kCuTipTolerance), R = std::sqrt(S);
  // The rate of CuCoefShape's J along the string: dS/ds is 1/L on a start tip and -1/L on an end
  // tip, whose J carries the opposite sign, so both tips give the same rate.
  return (R * PolyDeriv(c.a, c.n, S) + R * Poly(c.a, c.n, S) / (2.0 * S)) / L;
}

// [SECTION] Leakage
namespace {

// The control point's strip width; a width of 0 or less cannot be divided by.
double Width(std::int32_t cp) {
  const double w = CuGetCpWidth(cp);
  if (!(w > 0.0)) FatalStop(curvilinear_msg::kWidth);
  return w;
}

}  // namespace

double CuLeakage(const Cd& z, std::int32_t e, std::int32_t layer, std::int32_t cp) {
  double sum = 0.0;
  const std::int32_t strings = CuGetNumStrings();
  for (std::int32_t s = 1; s <= strings; ++s) {
    const std::int32_t type = CuGetType(s);
    if (CuGetLayer(s) != layer || (type != kCuResistance && type != kCuMultiResistance)) continue;
    const std::int32_t first = CuGetFirstElement(s), elements = CuGetNumElements(s);
    const bool open = IsTrue(CuGetOpen(s));
    const std::int32_t n = open ? CuGetNumNodes(s) : elements;
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t j = first + i - 1;
      const bool freeEnd = (i == 1 && IsTrue(CuGetTip(j))) || (i == n && IsTrue(CuGetTip(first + elements - 1)));
      if (freeEnd) {
        sum += CuGetStrength(2, j) * (-CuInfluence(z, e, j, 1) / Width(cp));
      } else {
        sum += CuGetStrength(1, j) * (-CuInfluence(z, e, j, 1) / Width(cp)) +
               CuGetStrength(2, j) * (-CuInfluence(z, e, j, 2) / Width(cp));
      }
    }
    const std::int32_t iq = CuGetQElement(s);
    if (iq == e) sum += CuGetTotalDischarge(s) * (-CuInfluence(z, e, iq, 1) / Width(cp));
    for (std::int32_t e2 = first; e2 < first + elements; ++e2) {
      for (std::int32_t k = 1; k <= CuGetOrder(e2); ++k) {
        const double d = e2 == e ? CuCoefDensity(z, e, e2, k) : 0.0;
        sum += CuGetCoef(k, e2) * (-d / Width(cp));
      }
    }
  }
  return sum;
}

}  // namespace engine
