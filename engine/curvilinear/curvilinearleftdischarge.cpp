// Left-side normal discharge of curvilinear elements: at a control point on a string, the limit
// from the string's left side of Im(t W), the discharge towards the right normal, for a unit node
// parameter, a unit total discharge and a unit Chebyshev coefficient. On its own element a sink
// distribution's normal discharge jumps and its logarithm is ambiguous, so there the logarithm is
// taken on the left-side branch; elsewhere the ordinary influence function holds.
//
// Index:
//   [SECTION] Element and tip evaluation
//   [SECTION] Columns
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/curvilineartiptables.hpp"
#include "engine/numerics/polynomial.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::int32_t kCap = kCuSeriesCapacity;
constexpr std::int32_t kShapeTerms = 4;
constexpr std::int32_t kCorrTerms = 6;

struct RealSeries {
  std::int32_t n = 0;
  double a[kCap];
};
struct ComplexSeries {
  std::int32_t n = 0;
  Cd a[kCap];
};


double Poly(const RealSeries& p, double x) { return Horner(p.n, p.a, x); }
double PolyDeriv(const RealSeries& p, double x) {
  double b = 0.0;
  for (std::int32_t k = p.n; k >= 2; --k) b = b * x + (k - 1) * p.a[k - 1];
  return b;
}
void CopyTable(RealSeries& s, const double* a) {
  for (std::int32_t i = 0; i < kShapeTerms; ++i) s.a[i] = a[i];
  s.n = kShapeTerms;
}

// The left-side branch of an element logarithm: imaginary part brought into [0, 2 pi].
void LeftBranch(Cd& ln) {
  double im = ln.imag();
  if (im < 0.0) im += kTwoPi;
  if (im > kTwoPi) im -= kTwoPi;
  if (im < -kTwoPi) im += kTwoPi;
  ln = Cd(ln.real(), im);
}
// The last two shifts of that rule only.
void LastShifts(Cd& ln) {
  double im = ln.imag();
  if (im > kTwoPi) im -= kTwoPi;
  if (im < -kTwoPi) im += kTwoPi;
  ln = Cd(ln.real(), im);
}

// An end tip's logarithm on its element: the root of the other sign (Re negated, Im moved by 2 pi
// towards 0), or Im brought above 0.
void EndTipLog(Cd& ln) {
  double im = ln.imag();
  if (ln.real() < 0.0) {
    ln = Cd(-ln.real(), im >= 0.0 ? im - kTwoPi : im + kTwoPi);
  } else if (im < 0.0) {
    ln = Cd(ln.real(), im + kTwoPi);
  }
}

// Interior angle at node j between the chord from the start of the element ending there to the
// end of the element starting there: pi - atan(y/(x + 1)) - atan(-y/(x - 1)), x + iy node j local.
double CornerAngle(std::int32_t j) {
  const Cd Z = ZLocalD(Node(j), Node(CuGetEltPrev(j)), Node(CuGetEltNext(j) + 1));
  return kPi - std::atan(Z.imag() / (Z.real() + 1.0)) - std::atan(-Z.imag() / (Z.real() - 1.0));
}

// [SECTION] Element and tip evaluation
// How the logarithm of a straight or curved element is treated.
enum class LogRule {
  kNode,         // node function: corner rule at node j, left branch elsewhere
  kQ,            // total discharge: 0 at either node, left branch elsewhere
  kCoefficient,  // left branch whatever the flags
};

// Left-side parts of straight or curved element e for the strength polynomial P and correction C:
// adds the logarithm's part to qLn and the rest of W to wRest. For node functions, node j and
// whether it ends e.
void OnElement(const Cd& z, std::int32_t e, const Cd& t, const RealSeries& P, const ComplexSeries& C, LogRule rule,
               std::int32_t j, bool endsAtJ, double& qLn, Cd& wRest) {
  const Cd z1 = Node(e), z2 = Node(e + 1);
  const Cd Z = ZLocalD(z, z1, z2);
  Cd G;
  CuGetBigG(G, e);
  const Cd lambda = Z + G * (Z * Z - 1.0);
  const double T = std::clamp(lambda.real(), -1.0, 1.0);
  const double p = Poly(P, T);
  const Cd d1 = (1.0 + 2.0 * G * Z) * PolyDeriv(P, T);
  Cd ln;
  Lf atStart, atEnd;
  CuLnTerm(ln, e, Cd(T, 0.0), Z, atStart, atEnd);
  const bool flagJ = rule == LogRule::kNode && (endsAtJ ? IsTrue(atEnd) : IsTrue(atStart));
  if (rule == LogRule::kQ && (IsTrue(atStart) || IsTrue(atEnd))) {
    ln = 0.0;
  } else if (rule == LogRule::kNode && (IsTrue(atStart) || IsTrue(atEnd))) {
    if (flagJ) {
      const std::int32_t other = endsAtJ ? CuGetEltNext(j) : CuGetEltPrev(j);
      if (other != 0) {
        if (!endsAtJ || IsTrue(CuGetTip(other))) {
          ln = Cd(ln.real(), CornerAngle(j));
        } else {
          ln = Cd(ln.real(), 0.0);
        }
      }
    }
  } else {
    LeftBranch(ln);
  }
  Cd dl;
  CuDLn(dl, e, Z, atStart, atEnd);
  if (flagJ) {
    const std::int32_t other = endsAtJ ? CuGetEltNext(j) : CuGetEltPrev(j);
    if (other != 0 && IsTrue(CuGetTip(other))) dl = -0.5;
  }
  Cd cc;
  HornerCDeriv(cc, C.n, C.a, Z);
  const double L = CuGetStraightLength(e), theta = CuGetSlope(e);
  const Cd rot(std::cos(theta), -std::sin(theta));
  qLn += -(rot * ln * d1 * t).imag() / (kPi * L);
  wRest += -rot * (dl * p + cc) / (kPi * L);
}

// The four cases of a tip's node functions (element ending or starting at node j, start or end tip)
// and the coefficients.
enum class TipCase { kEndsStartTip, kEndsEndTip, kStartsStartTip, kStartsEndTip, kCoefficient };

// Left-side parts of tip e for the multiplier Q and the regular series Cr (whose derivative is CT).
// factor multiplies both parts (the joined node's slope: L or -L).
void OnTip(const Cd& z, std::int32_t e, const Cd& t, const RealSeries& Q, const RealSeries& Cr, TipCase tc,
           bool joined, double factor, double& qLn, Cd& wRest) {
  const bool startTip = CuGetEltPrev(e) == 0;
  Cd chi;
  CuChi(chi, z, e);
  const double S = std::clamp(chi.real(), kCuTipTolerance, 1.0);
  Cd root;
  CuChiRoot(root, Cd(S, 0.0), e);
  const double r = startTip ? std::abs(root.real()) : -std::abs(root.real());
  const double v = r * Poly(Q, S);
  const double dv = r * PolyDeriv(Q, S) + v / (2.0 * S);
  Cd lnc;
  Lf flagA, flagB;
  CuLnChi(lnc, Cd(S, 0.0), e, flagA, flagB);
  const bool atNode = IsTrue(flagB);
  double sL = -1.0, sW = -1.0;
  switch (tc) {
    case TipCase::kEndsStartTip:
      if (atNode) {
        lnc = Cd(std::abs(lnc.real()), 0.0);
      } else {
        lnc = Cd(std::abs(lnc.real()), lnc.imag());
        LeftBranch(lnc);
      }
      break;
    case TipCase::kEndsEndTip:
      // The logarithm is normalised as for a coefficient of an end tip, so its part takes the
      // coefficient's sign too: this gives the limit from the left.
      sW = 1.0;
      if (!atNode) EndTipLog(lnc);
      LastShifts(lnc);
      break;
    case TipCase::kStartsStartTip:
      if (atNode) {
        LastShifts(lnc);
      } else {
        lnc = Cd(std::abs(lnc.real()), lnc.imag());
        LeftBranch(lnc);
      }
      break;
    case TipCase::kStartsEndTip:
      sL = 1.0;
      if (atNode) {
        lnc = Cd(-std::abs(lnc.real()), 0.0);
      } else {
        lnc = Cd(-std::abs(lnc.real()), lnc.imag() > 0.0 ? lnc.imag() - kTwoPi : lnc.imag());
        LastShifts(lnc);
      }
      break;
    case TipCase::kCoefficient:
      if (startTip) {
        lnc = Cd(std::abs(lnc.real()), lnc.imag());
        LeftBranch(lnc);
      } else {
        EndTipLog(lnc);
        LastShifts(lnc);
      }
      break;
  }
  Cd dlcNode;
  CuDLnChi(dlcNode, Cd(S, 0.0), e, flagA, flagB);
  Cd dlc;
  if (!IsTrue(flagB)) {
    dlc = 1.0 / (r * (r * r - 1.0));
  } else {
    dlc = (tc == TipCase::kCoefficient || !joined) ? dlcNode : Cd(0.0);
  }
  const double ct = PolyDeriv(Cr, S);
  const double L = CuGetStraightLength(e), theta = CuGetSlope(e);
  const Cd rot(std::cos(theta), -std::sin(theta));
  qLn += factor * sL * (rot * lnc * dv * t).imag() / (kTwoPi * L);
  wRest += factor * sW * rot * (dlc * v + ct) / (kTwoPi * L);
}

// Element el (ending at node j when endsAtJ) evaluated for node j's parameter of the set.
void NodeOnElement(const Cd& z, std::int32_t el, std::int32_t j, std::int32_t set, bool endsAtJ, const Cd& t,
                   double& qLn, Cd& wRest) {
  if (!IsTrue(CuGetTip(el))) {
    RealSeries P;
    ComplexSeries C;
    const Ref1<double> p{P.a, kCap};
    const Ref1<Cd> c{C.a, kCap};
    if (endsAtJ) {
      CuGetGeomReal2Series(kShapeTerms, set, el, p, kCap);
      CuGetGeomComplex3Series(kCorrTerms, set, el, c, kCap);
    } else {
      CuGetGeomReal1Series(kShapeTerms, set, el, p, kCap);
      CuGetGeomComplex1Series(kCorrTerms, set, el, c, kCap);
    }
    P.n = kShapeTerms;
    C.n = kCorrTerms;
    OnElement(z, el, t, P, C, LogRule::kNode, j, endsAtJ, qLn, wRest);
    return;
  }
  const bool startTip = CuGetEltPrev(el) == 0;
  const bool joined = endsAtJ == startTip;
  const CuTipTable& table = !joined ? kCuTipF : set == 1 ? kCuTipG1 : kCuTipG2;
  RealSeries Q, Cr;
  CopyTable(Q, table.m);
  CopyTable(Cr, table.q);
  const TipCase tc = endsAtJ ? (startTip ? TipCase::kEndsStartTip : TipCase::kEndsEndTip)
                             : (startTip ? TipCase::kStartsStartTip : TipCase::kStartsEndTip);
  const double L = CuGetStraightLength(el);
  const double factor = joined && set == 2 ? (startTip ? L : -L) : 1.0;
  OnTip(z, el, t, Q, Cr, tc, joined, factor, qLn, wRest);
}

}  // namespace

// [SECTION] Columns
double CuNodeLeftDischarge(const Cd& z, std::int32_t e, std::int32_t j, std::int32_t set, Lf& applied) {
  applied = kFalse;
  Cd t;
  CuTangent(t, z, e);
  double qLn = 0.0;
  Cd wRest = 0.0;
  const std::int32_t sides[2] = {CuGetEltPrev(j), CuGetEltNext(j)};
  for (int i = 0; i < 2; ++i) {
    const std::int32_t el = sides[i];
    if (el == 0) continue;
    const bool endsAtJ = i == 0;
    const bool tip = IsTrue(CuGetTip(el));
    const bool freeEnd = tip && (endsAtJ != (CuGetEltPrev(el) == 0));
    const bool nearNode = std::abs(z - Node(j)) <= kCuNodeTolerance * CuGetStraightLength(el);
    if (el == e || (!freeEnd && nearNode)) {
      applied = kTrue;
      NodeOnElement(z, el, j, set, endsAtJ, t, qLn, wRest);
      continue;
    }
    Cd w;
    if (!tip) {
      endsAtJ ? PWCUBG(w, z, el, set) : PWCUBF(w, z, el, set);
    } else {
      freeEnd ? PWTPBF(w, z, el, set) : PWTPBG(w, z, el, set);
    }
    wRest += w;
  }
  return qLn + (t * wRest).imag();
}

double CuQLeftDischarge(const Cd& z, std::int32_t e, std::int32_t iq, std::int32_t set, Lf& applied) {
  applied = kFalse;
  Cd t;
  CuTangent(t, z, e);
  if (iq != e) {
    const Cd Z = ZLocalD(z, Node(iq), Node(iq + 1));
    Cd G;
    CuGetBigG(G, iq);
    const Cd lambda = Z + G * (Z * Z - 1.0);
    if (!(std::abs(lambda.real()) < 1.0 + kCuNodeTolerance && std::abs(lambda.imag()) < kCuNodeTolerance)) return 0.0;
  }
  applied = kTrue;
  RealSeries P;
  ComplexSeries C;
  CuGetGeomReal1Series(kShapeTerms, set, iq, Ref1<double>{P.a, kCap}, kCap);
  CuGetGeomComplex1Series(kCorrTerms, set, iq, Ref1<Cd>{C.a, kCap}, kCap);
  P.n = kShapeTerms;
  C.n = kCorrTerms;
  double qLn = 0.0;
  Cd wRest = 0.0;
  OnElement(z, iq, t, P, C, LogRule::kQ, 0, false, qLn, wRest);
  const std::int32_t prev = CuGetEltPrev(iq);
  const double rho =
      kCuNodeTolerance * (CuGetStraightLength(iq) + (prev != 0 ? CuGetStraightLength(prev) : 0.0));
  const Cd z0 = Node(iq);
  if (std::abs(z - z0) > rho) wRest += -1.0 / (kTwoPi * (z - z0));
  return qLn + (t * wRest).imag();
}

double CuCoefLeftDischarge(const Cd& z, std::int32_t e, std::int32_t ec, std::int32_t k, Lf& applied) {
  applied = kFalse;
  if (ec != e) return 0.0;
  applied = kTrue;
  Cd t;
  CuTangent(t, z, e);
  RealSeries P;
  P.n = CuGetNearCount(k, ec);
  CuGetRealTableSeries(P.n, CuGetNearPtr(k, ec), Ref1<double>{P.a, kCap}, kCap);
  double qLn = 0.0;
  Cd wRest = 0.0;
  if (!IsTrue(CuGetTip(ec))) {
    ComplexSeries C;
    C.n = CuGetFarCorrCount(k, ec);
    CuGetComplexTableSeries(C.n, CuGetFarCorrPtr(k, ec), Ref1<Cd>{C.a, kCap}, kCap);
    OnElement(z, ec, t, P, C, LogRule::kCoefficient, 0, false, qLn, wRest);
  } else {
    RealSeries Cr;
    Cr.n = CuGetFarCorrCount(k, ec);
    CuGetRealTableSeries(Cr.n, CuGetFarCorrPtr(k, ec), Ref1<double>{Cr.a, kCap}, kCap);
    OnTip(z, ec, t, P, Cr, TipCase::kCoefficient, false, 1.0, qLn, wRest);
  }
  return qLn + (t * wRest).imag();
}

}  // namespace engine
