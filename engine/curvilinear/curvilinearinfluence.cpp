// Curvilinear influence functions: the complex potential and discharge of one element's series at
// a point, for unit node strengths, unit Chebyshev coefficients, the unit total discharge of a
// string and the element's solved totals. Complex double precision.
//
// A straight or curved element's potential, before the string's factor, is
//   v(Z) = C(Z) + ln((Z - 1)/(Z + 1)) R(lambda)      (|Z| <= 1.3, lambda = Z + G (Z^2 - 1))
//   v(Z) = sum X_j Z^-j                              (|Z| > 1.3)
// with R real (in lambda), C and X complex; a tip's, in xi = (z - tip)/(joined - tip), is
//   v(xi) = C(xi) + ln((s - 1)/(s + 1)) s R(xi)     (|2 xi - 1| <= 3.5, s the root of xi)
//   v(xi) = sum X_j xi^-j                            (otherwise)
// with all series real (a straight tip; the curved and double tips have forms of their own,
// engine/curvilinear/curvilinearends.hpp). The string's factor makes Omega = v/(2 pi), or -i v/(2 pi)
// for a string of the doublet kind; W = -dOmega/dz.
//
// Index:
//   [SECTION] Series sources
//   [SECTION] Element forms
//   [SECTION] Node and coefficient functions
//   [SECTION] Summed series
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/curvilinearends.hpp"
#include "engine/curvilinear/curvilineartiptables.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/frontend.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::int32_t kCap = kCuSeriesCapacity;
constexpr std::int32_t kShapeTerms = 4;   // real shape series of a node
constexpr std::int32_t kCorrTerms = 6;    // complex correction series of a node
constexpr std::int32_t kFarTerms = 30;    // complex expansion series of a node

// [SECTION] Series sources
// Scratch copies of one series (terms 1..n).
struct RealSeries {
  std::int32_t n = 0;
  double a[kCap];
};
struct ComplexSeries {
  std::int32_t n = 0;
  Cd a[kCap];
};

// Where an element form takes its three series from.
enum class Source {
  kTotals,  // the element's solved totals
  kOrder,   // unit Chebyshev coefficient k
  kNodeF,   // unit strength component k at the start node (non-tip)
  kNodeG,   // unit strength component k at the end node (non-tip)
  kTipF,    // tip table F (tip node, component 2)
  kTipG1,   // tip table G, component 1 (joined node)
  kTipG2,   // tip table G, component 2 (joined node)
};
struct SeriesRef {
  Source source;
  std::int32_t e;
  std::int32_t k = 1;
};

void ReadRealTable(RealSeries& s, std::int32_t count, std::int32_t pointer) {
  CuGetRealTableSeries(count, pointer, Ref1<double>{s.a, kCap}, kCap);
  s.n = count;
}
void ReadComplexTable(ComplexSeries& s, std::int32_t count, std::int32_t pointer) {
  CuGetComplexTableSeries(count, pointer, Ref1<Cd>{s.a, kCap}, kCap);
  s.n = count;
}

const CuTipTable& Table(Source source) {
  return source == Source::kTipF ? kCuTipF : source == Source::kTipG1 ? kCuTipG1 : kCuTipG2;
}

void CopyTable(RealSeries& s, const double* a, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) s.a[i] = a[i];
  s.n = n;
}

// Near-field series R (real): in lambda for a non-tip element, in xi for a tip.
void LoadNear(const SeriesRef& r, RealSeries& s) {
  const Ref1<double> dst{s.a, kCap};
  switch (r.source) {
    case Source::kTotals: ReadRealTable(s, CuGetNearTotalCount(r.e), CuGetNearTotalPtr(r.e)); return;
    case Source::kOrder: ReadRealTable(s, CuGetNearCount(r.k, r.e), CuGetNearPtr(r.k, r.e)); return;
    case Source::kNodeF: CuGetGeomReal1Series(kShapeTerms, r.k, r.e, dst, kCap); s.n = kShapeTerms; return;
    case Source::kNodeG: CuGetGeomReal2Series(kShapeTerms, r.k, r.e, dst, kCap); s.n = kShapeTerms; return;
    default: CopyTable(s, Table(r.source).m, kShapeTerms); return;
  }
}
// Correction series C of a non-tip element (complex, in Z).
void LoadCorrection(const SeriesRef& r, ComplexSeries& s) {
  const Ref1<Cd> dst{s.a, kCap};
  switch (r.source) {
    case Source::kTotals: ReadComplexTable(s, CuGetFarCorrTotalCount(r.e), CuGetFarCorrTotalPtr(r.e)); return;
    case Source::kOrder: ReadComplexTable(s, CuGetFarCorrCount(r.k, r.e), CuGetFarCorrPtr(r.k, r.e)); return;
    case Source::kNodeF: CuGetGeomComplex1Series(kCorrTerms, r.k, r.e, dst, kCap); s.n = kCorrTerms; return;
    default: CuGetGeomComplex3Series(kCorrTerms, r.k, r.e, dst, kCap); s.n = kCorrTerms; return;
  }
}
// Expansion series X of a non-tip element (complex, in 1/Z).
void LoadExpansion(const SeriesRef& r, ComplexSeries& s) {
  const Ref1<Cd> dst{s.a, kCap};
  switch (r.source) {
    case Source::kTotals: ReadComplexTable(s, CuGetFarExpTotalCount(r.e), CuGetFarExpTotalPtr(r.e)); return;
    case Source::kOrder: ReadComplexTable(s, CuGetFarExpCount(r.k, r.e), CuGetFarExpPtr(r.k, r.e)); return;
    case Source::kNodeF: CuGetGeomComplex2Series(kFarTerms, r.k, r.e, dst, kCap); s.n = kFarTerms; return;
    default: CuGetGeomComplex4Series(kFarTerms, r.k, r.e, dst, kCap); s.n = kFarTerms; return;
  }
}
// Regular and far series of a tip (real).
void LoadTipCorrection(const SeriesRef& r, RealSeries& s) {
  switch (r.source) {
    case Source::kTotals: ReadRealTable(s, CuGetFarCorrTotalCount(r.e), CuGetFarCorrTotalPtr(r.e)); return;
    case Source::kOrder: ReadRealTable(s, CuGetFarCorrCount(r.k, r.e), CuGetFarCorrPtr(r.k, r.e)); return;
    default: CopyTable(s, Table(r.source).q, kShapeTerms); return;
  }
}
void LoadTipExpansion(const SeriesRef& r, RealSeries& s) {
  switch (r.source) {
    case Source::kTotals: ReadRealTable(s, CuGetFarExpTotalCount(r.e), CuGetFarExpTotalPtr(r.e)); return;
    case Source::kOrder: ReadRealTable(s, CuGetFarExpCount(r.k, r.e), CuGetFarExpPtr(r.k, r.e)); return;
    default: CopyTable(s, Table(r.source).f, kCuTipFarTerms); return;
  }
}


bool Doublet(std::int32_t e) { return IsTrue(CuGetStrengthType(CuGetEltString(e), 1)); }

// Omega from v: v/(2 pi), or -i v/(2 pi) for the doublet kind.
Cd PotentialFactor(std::int32_t e, const Cd& v) {
  const Cd w = v / kTwoPi;
  return Doublet(e) ? Cd(w.imag(), -w.real()) : w;
}

// [SECTION] Element forms
Cd NonTipPotential(const Cd& z, const SeriesRef& r) {
  const std::int32_t e = r.e;
  const Cd Z = ZLocalD(z, Node(e), Node(e + 1));
  Cd v;
  if (!(std::abs(Z) <= kCuFarRadius)) {
    ComplexSeries X;
    LoadExpansion(r, X);
    const Cd w = 1.0 / Z;
    HornerCD(v, X.n, X.a, w);
    v = CMul(v, w);
  } else {
    Cd lambda, ln, c, p;
    CuLambda(lambda, Z, e);
    Lf atStart, atEnd;
    CuLnTerm(ln, e, lambda, Z, atStart, atEnd);
    RealSeries R;
    ComplexSeries C;
    LoadNear(r, R);
    LoadCorrection(r, C);
    HornerCD(c, C.n, C.a, Z);
    HornerZD(p, R.n, R.a, lambda);
    v = c + CMul(ln, p);
  }
  return PotentialFactor(e, v);
}

Cd NonTipDischarge(const Cd& z, const SeriesRef& r) {
  const std::int32_t e = r.e;
  const Cd Z = ZLocalD(z, Node(e), Node(e + 1));
  Cd dv;
  if (!(std::abs(Z) <= kCuFarRadius)) {
    ComplexSeries X;
    LoadExpansion(r, X);
    LaurentCDeriv(dv, X.n, X.a, Z);
  } else {
    Cd lambda, ln, dln, dc, p, dp;
    CuLambda(lambda, Z, e);
    Lf atStart, atEnd;
    CuLnTerm(ln, e, lambda, Z, atStart, atEnd);
    CuDLn(dln, e, Z, atStart, atEnd);
    RealSeries R;
    ComplexSeries C;
    LoadNear(r, R);
    LoadCorrection(r, C);
    Cd G;
    CuGetBigG(G, e);
    HornerCDeriv(dc, C.n, C.a, Z);
    HornerZD(p, R.n, R.a, lambda);
    HornerZDeriv(dp, R.n, R.a, lambda);
    dv = dc + CMul(CMul(ln, dp), 1.0 + 2.0 * CMul(G, Z)) + CMul(dln, p);
  }
  const double theta = CuGetSlope(e);
  const Cd q = Cd(std::cos(theta), -std::sin(theta)) / (kPi * CuGetStraightLength(e));
  return Doublet(e) ? CMul(dv, Cd(0.0, 1.0) * q) : -CMul(dv, q);
}

Cd TipPotential(const Cd& z, const SeriesRef& r) {
  const std::int32_t e = r.e;
  Cd xi, v;
  CuChi(xi, z, e);
  if (!(std::abs(2.0 * xi - 1.0) <= kCuTipFarRadius)) {
    RealSeries X;
    LoadTipExpansion(r, X);
    const Cd w = 1.0 / xi;
    HornerZD(v, X.n, X.a, w);
    v = CMul(v, w);
  } else {
    Cd s, ln, c, p;
    CuChiRoot(s, xi, e);
    Lf flagA, flagB;
    CuLnChi(ln, xi, e, flagA, flagB);
    RealSeries R, C;
    LoadNear(r, R);
    LoadTipCorrection(r, C);
    HornerZD(c, C.n, C.a, xi);
    HornerZD(p, R.n, R.a, xi);
    v = c + CMul(CMul(ln, s), p);
  }
  return PotentialFactor(e, v);
}

// The free end itself is never evaluated: a point within the tip tolerance of it is moved to
// xi = 1e-4.
Cd TipDischarge(const Cd& z, const SeriesRef& r) {
  const std::int32_t e = r.e;
  Cd xi, dv;
  CuChi(xi, z, e);
  if (!(std::abs(2.0 * xi - 1.0) <= kCuTipFarRadius)) {
    RealSeries X;
    LoadTipExpansion(r, X);
    LaurentZDeriv(dv, X.n, X.a, xi);
  } else {
    if (std::abs(xi) <= kCuTipTolerance) xi = Cd(kCuTipTolerance, 0.0);
    Cd s, ln, dln, dc, p, dp;
    CuChiRoot(s, xi, e);
    Lf flagA, flagB;
    CuLnChi(ln, xi, e, flagA, flagB);
    CuDLnChi(dln, xi, e, flagA, flagB);
    RealSeries R, C;
    LoadNear(r, R);
    LoadTipCorrection(r, C);
    HornerZDeriv(dc, C.n, C.a, xi);
    HornerZD(p, R.n, R.a, xi);
    HornerZDeriv(dp, R.n, R.a, xi);
    const Cd n = CMul(p, s);
    const Cd a = CMul(dp, s) + 0.5 * n / xi;
    dv = dc + CMul(ln, a) + CMul(dln, n);
  }
  const double theta = CuGetSlope(e);
  Cd c = Cd(std::cos(theta), -std::sin(theta)) / (kTwoPi * CuGetStraightLength(e));
  if (CuGetEltPrev(e) == 0) c = -c;
  return Doublet(e) ? CMul(dv, Cd(0.0, -1.0) * c) : CMul(dv, c);
}

// Sign and factor of a tip's joined-node functions: component 1 negated when the tip ends the
// string, component 2 times the arc length per unit xi at the joined node (the chord length on a
// straight tip).
double JoinedFactor(std::int32_t e, std::int32_t k) {
  if (k == 1) return CuGetEltPrev(e) == 0 ? 1.0 : -1.0;
  return CuTipJoinedLength(e);
}

bool EndKind(std::int32_t e) {
  const CuTipKind kind = CuGetTipKind(e);
  return kind == CuTipKind::kCurved || kind == CuTipKind::kDouble;
}

// A double tip's component k of its start or end node: the root's amplitude (component 2); it has
// no value component.
Cd DoubleNodePotential(const Cd& z, std::int32_t e, bool start, std::int32_t k) {
  if (k != 2) return 0.0;
  return CuEndPotential(z, e, start ? CuEndFunction::kStart : CuEndFunction::kEnd, k);
}
Cd DoubleNodeDischarge(const Cd& z, std::int32_t e, bool start, std::int32_t k) {
  if (k != 2) return 0.0;
  return CuEndDischarge(z, e, start ? CuEndFunction::kStart : CuEndFunction::kEnd, k);
}

void RefuseTipNodeValue(const char* routine) {
  FatalStop(std::string(routine) + curvilinear_msg::kTipNodeValue);
}

// Unit total discharge of a string at its discharge element e0: the point sink at the start node
// z0 (its cut laid back along the string) plus the element's start-node value function. Within
// rho = 1e-4 (L(e0) + L(e1)) of z0 (e1 the element ending there; 1e-4 L(e0) without one) the
// sink is left out and the element function is taken at z0 + rho.
double SinkRadius(std::int32_t e0, std::int32_t e1) {
  return kCuNodeTolerance * (CuGetStraightLength(e0) + (e1 != 0 ? CuGetStraightLength(e1) : 0.0));
}

}  // namespace

// [SECTION] Node and coefficient functions
void PFCUBF(Cd& omega, const Cd& z, std::int32_t e, std::int32_t k) {
  omega = NonTipPotential(z, {Source::kNodeF, e, k});
}
void PFCUBG(Cd& omega, const Cd& z, std::int32_t e, std::int32_t k) {
  omega = NonTipPotential(z, {Source::kNodeG, e, k});
}
void PFTPBF(Cd& omega, const Cd& z, std::int32_t e, std::int32_t k) {
  if (k == 1) RefuseTipNodeValue("PFTPBF");
  const CuTipKind kind = CuGetTipKind(e);
  if (kind == CuTipKind::kDouble) {
    omega = DoubleNodePotential(z, e, true, k);
  } else if (kind == CuTipKind::kCurved) {
    omega = CuEndPotential(z, e, CuEndFunction::kFree, k);
  } else {
    omega = TipPotential(z, {Source::kTipF, e, k});
  }
}
void PFTPBG(Cd& omega, const Cd& z, std::int32_t e, std::int32_t k) {
  const CuTipKind kind = CuGetTipKind(e);
  if (kind == CuTipKind::kDouble) {
    omega = DoubleNodePotential(z, e, false, k);
  } else if (kind == CuTipKind::kCurved) {
    omega = JoinedFactor(e, k) * CuEndPotential(z, e, k == 1 ? CuEndFunction::kJoined1 : CuEndFunction::kJoined2, k);
  } else {
    omega = JoinedFactor(e, k) * TipPotential(z, {k == 1 ? Source::kTipG1 : Source::kTipG2, e, k});
  }
}
void PWCUBF(Cd& w, const Cd& z, std::int32_t e, std::int32_t k) { w = NonTipDischarge(z, {Source::kNodeF, e, k}); }
void PWCUBG(Cd& w, const Cd& z, std::int32_t e, std::int32_t k) { w = NonTipDischarge(z, {Source::kNodeG, e, k}); }
void PWTPBF(Cd& w, const Cd& z, std::int32_t e, std::int32_t k) {
  if (k == 1) RefuseTipNodeValue("PWTPBF");
  const CuTipKind kind = CuGetTipKind(e);
  if (kind == CuTipKind::kDouble) {
    w = DoubleNodeDischarge(z, e, true, k);
  } else if (kind == CuTipKind::kCurved) {
    w = CuEndDischarge(z, e, CuEndFunction::kFree, k);
  } else {
    w = TipDischarge(z, {Source::kTipF, e, k});
  }
}
void PWTPBG(Cd& w, const Cd& z, std::int32_t e, std::int32_t k) {
  const CuTipKind kind = CuGetTipKind(e);
  if (kind == CuTipKind::kDouble) {
    w = DoubleNodeDischarge(z, e, false, k);
  } else if (kind == CuTipKind::kCurved) {
    w = JoinedFactor(e, k) * CuEndDischarge(z, e, k == 1 ? CuEndFunction::kJoined1 : CuEndFunction::kJoined2, k);
  } else {
    w = JoinedFactor(e, k) * TipDischarge(z, {k == 1 ? Source::kTipG1 : Source::kTipG2, e, k});
  }
}

void CuNodePotential(Cd& omega, const Cd& z, std::int32_t p, std::int32_t k, Lf totalFlag) {
  if (IsTrue(totalFlag)) {
    const std::int32_t e0 = p, e1 = CuGetEltPrev(e0);
    const double rho = SinkRadius(e0, e1);
    const Cd z0 = Node(e0);
    if (!(std::abs(z - z0) <= rho)) {
      Cd t = PLog((z - z0) / rho);
      if (IsTrue(CuGetOpen(CuGetEltString(e0))) && e1 != 0) {
        const double thetap = CuGetSlope(e1), phi = t.imag();
        if (thetap > phi + kPi) {
          t += Cd(0.0, kTwoPi);
        } else if (thetap < phi - kPi) {
          t -= Cd(0.0, kTwoPi);
        }
      }
      omega = t / kTwoPi + NonTipPotential(z, {Source::kNodeF, e0, k});
    } else {
      omega = NonTipPotential(z0 + rho, {Source::kNodeF, e0, k});
    }
    return;
  }
  omega = 0.0;
  const std::int32_t e1 = CuGetEltPrev(p), e2 = CuGetEltNext(p);
  Cd part;
  if (e1 != 0) {
    if (!IsTrue(CuGetTip(e1))) {
      PFCUBG(part, z, e1, k);
    } else if (CuGetTipKind(e1) == CuTipKind::kDouble) {
      part = DoubleNodePotential(z, e1, false, k);
    } else if (e2 != 0) {
      PFTPBG(part, z, e1, k);
    } else {
      PFTPBF(part, z, e1, k);
    }
    omega += part;
  }
  if (e2 != 0) {
    if (!IsTrue(CuGetTip(e2))) {
      PFCUBF(part, z, e2, k);
    } else if (CuGetTipKind(e2) == CuTipKind::kDouble) {
      part = DoubleNodePotential(z, e2, true, k);
    } else if (e1 != 0) {
      PFTPBG(part, z, e2, k);
    } else {
      PFTPBF(part, z, e2, k);
    }
    omega += part;
  }
}

void CuNodeDischarge(Cd& w, const Cd& z, std::int32_t p, std::int32_t k, Lf totalFlag) {
  if (IsTrue(totalFlag)) {
    CuQDischarge(w, z, p, k);
    return;
  }
  w = 0.0;
  const std::int32_t e1 = CuGetEltPrev(p), e2 = CuGetEltNext(p);
  Cd part;
  if (e1 != 0) {
    if (!IsTrue(CuGetTip(e1))) {
      PWCUBG(part, z, e1, k);
    } else if (CuGetTipKind(e1) == CuTipKind::kDouble) {
      part = DoubleNodeDischarge(z, e1, false, k);
    } else if (e2 != 0) {
      PWTPBG(part, z, e1, k);
    } else {
      PWTPBF(part, z, e1, k);
    }
    w += part;
  }
  if (e2 != 0) {
    if (!IsTrue(CuGetTip(e2))) {
      PWCUBF(part, z, e2, k);
    } else if (CuGetTipKind(e2) == CuTipKind::kDouble) {
      part = DoubleNodeDischarge(z, e2, true, k);
    } else if (e1 != 0) {
      PWTPBG(part, z, e2, k);
    } else {
      PWTPBF(part, z, e2, k);
    }
    w += part;
  }
}

void CuQDischarge(Cd& w, const Cd& z, std::int32_t a, std::int32_t set) {
  const Cd z0 = Node(a);
  if (std::abs(z - z0) <= SinkRadius(a, CuGetEltPrev(a))) {
    w = 0.0;
    return;
  }
  w = -1.0 / (kTwoPi * (z - z0)) + NonTipDischarge(z, {Source::kNodeF, a, set});
}

void CuCoefPotential(Cd& omega, const Cd& z, std::int32_t e, std::int32_t k) {
  if (!IsTrue(CuGetTip(e))) {
    omega = NonTipPotential(z, {Source::kOrder, e, k});
  } else if (EndKind(e)) {
    omega = CuEndPotential(z, e, CuEndFunction::kOrder, k);
  } else {
    omega = TipPotential(z, {Source::kOrder, e, k});
  }
}

// The tip branch moves a point at the free end to xi = 1e-4 as the summed series do, so that a
// control point there gives a finite row.
void CuCoefDischarge(Cd& w, const Cd& z, std::int32_t e, std::int32_t k) {
  if (!IsTrue(CuGetTip(e))) {
    w = NonTipDischarge(z, {Source::kOrder, e, k});
  } else if (EndKind(e)) {
    w = CuEndDischarge(z, e, CuEndFunction::kOrder, k);
  } else {
    w = TipDischarge(z, {Source::kOrder, e, k});
  }
}

// [SECTION] Summed series
void CuElementPotential(Cd& omega, const Cd& z, std::int32_t e) { omega = NonTipPotential(z, {Source::kTotals, e}); }
void CuTipPotential(Cd& omega, const Cd& z, std::int32_t e) {
  omega = EndKind(e) ? CuEndPotential(z, e, CuEndFunction::kTotals, 1) : TipPotential(z, {Source::kTotals, e});
}
void CuElementDischarge(Cd& w, const Cd& z, std::int32_t e) { w = NonTipDischarge(z, {Source::kTotals, e}); }
void CuTipDischarge(Cd& w, const Cd& z, std::int32_t e) {
  w = EndKind(e) ? CuEndDischarge(z, e, CuEndFunction::kTotals, 1) : TipDischarge(z, {Source::kTotals, e});
}

}  // namespace engine
