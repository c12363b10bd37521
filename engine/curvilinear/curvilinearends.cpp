// Curved tips and double tips: the kinds of tip, the series of their unit functions (built once
// when their order is set up), their potential and discharge, their strength functions and their
// solved totals. The forms are described in curvilinearends.hpp.
//
// Index:
//   [SECTION] Kinds
//   [SECTION] Quadrature
//   [SECTION] Building the series
//   [SECTION] Loading the series
//   [SECTION] Forms
//   [SECTION] Unit functions
//   [SECTION] Order tables and node series
//   [SECTION] Totals
//   [SECTION] Strength functions
#include "engine/curvilinear/curvilinearends.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "engine/curvilinear/curvilineartiptables.hpp"
#include "engine/numerics/chebyshev.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/modelstate.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr Cd kTwoPiI(0.0, 2.0 * std::numbers::pi);
constexpr std::int32_t kMaxMultiplier = kCuMaxOrder + 4;           // real strength terms
constexpr std::int32_t kMaxComposed = 2 * (kCuMaxOrder + 3) + 1;     // a curved tip's M(xi(Zt)) terms
constexpr std::int32_t kMaxRoot = kCuSeriesCapacity - 2 * kMaxComposed;  // highest power of its root series
constexpr std::int32_t kMaxRegular = kMaxComposed + kMaxRoot;        // its regular part's terms
constexpr std::int32_t kMaxDouble = kCuMaxOrder + 2 + kCuDoubleTipFit;  // U terms
constexpr int kGaussHalf = 72;  // positive nodes of the 144-point Gauss-Legendre rule
static_assert(4 * kGaussHalf - 1 >= 2 * kMaxRegular + 2 * kCuEndFarTerms,
              "the Gauss rule integrates the far series and the regular part exactly");



bool StartTip(std::int32_t e) { return CuGetEltPrev(e) == 0; }
// +1 for a tip at the string's start (free end at node e), -1 at its end (free end at node e + 1).
double Sigma(std::int32_t e) { return StartTip(e) ? 1.0 : -1.0; }

// A real value with +0 imaginary part: taken from above the cuts of the root and the logarithm.
Cd PlusZero(const Cd& z) { return z.imag() == 0.0 ? Cd(z.real(), 0.0) : z; }

bool Doublet(std::int32_t e) { return IsTrue(CuGetStrengthType(CuGetEltString(e), 1)); }

Cd PotentialFactor(std::int32_t e, const Cd& v) {
  const Cd w = v / (2.0 * kPi);
  return Doublet(e) ? Cd(w.imag(), -w.real()) : w;
}

// W from dv/dZ: Omega = v/(2 pi) (times -i for the doublet kind), dZ/dz = 2 e^(-i theta)/L.
Cd DischargeFactor(std::int32_t e, const Cd& dv) {
  const double theta = CuGetSlope(e);
  const Cd q = Cd(std::cos(theta), -std::sin(theta)) / (kPi * CuGetStraightLength(e));
  return Doublet(e) ? CMul(dv, Cd(0.0, 1.0) * q) : -CMul(dv, q);
}

// Singular part of the logarithm at the joined node, left out there: ln(4 L) + i theta.
Cd TipNodeLog(std::int32_t e) { return {std::log(4.0 * CuGetStraightLength(e)), CuGetSlope(e)}; }

// Between the chord and the curve the potential is the chord form continued across the chord: +1
// for a point of that lens above the chord (in the orientation sigma), -1 below it, 0 elsewhere.
int LensSide(std::int32_t e, const Cd& Z, double sigma) {
  if (!(std::abs(Z.real()) < 1.0)) return 0;
  Cd lambda;
  CuLambda(lambda, Z, e);
  const double lt = sigma * lambda.imag(), zt = sigma * Z.imag(), dy = sigma * CuGetDymima(e);
  if (lt < 0.0 && zt >= 0.0 && zt <= dy + kCuNodeTolerance) return 1;
  if (lt >= 0.0 && zt < 0.0 && zt >= dy - kCuNodeTolerance) return -1;
  return 0;
}

// Terms of a curved tip's composed multiplier M(xi(Zt)) for its order.
std::int32_t ComposedTerms(std::int32_t order) { return 2 * (std::max(order, 0) + 3) + 1; }
// A curved tip's root sqrt(1 + Gt (Zt - 1)) = sqrt(1 - Gt) sum binom(1/2, n) a^n Zt^n, a = Gt/(1 - Gt):
// the highest power D for which (1.1 |a|)^D <= 1e-10 (on the curve |Zt| <= 1.1), or -1 when the
// series would need more than kMaxRoot powers.
std::int32_t RootDegree(const Cd& Gt) {
  const double r = 1.1 * std::abs(Gt / (1.0 - Gt));
  if (r == 0.0) return 0;
  if (!(r < 1.0)) return -1;
  const double d = std::ceil(std::log(1e-10) / std::log(r));
  return d > kMaxRoot ? -1 : static_cast<std::int32_t>(d);
}
// U terms beyond a curved double tip's polynomial for BIG G: the factor
// sqrt((1 + G (Z - 1)) (1 + G (Z + 1))) has its branch points at Z = +-1 - 1/G, so its U
// coefficients fall as rho^-n, rho the larger root's modulus of Z + sqrt(Z^2 - 1) there: as many as
// bring them to 1e-12, at most kCuDoubleTipFit.
std::int32_t DoubleFit(const Cd& G) {
  if (G == 0.0) return 0;
  double rho = std::numeric_limits<double>::max();
  for (const double end : {1.0, -1.0}) {
    const Cd t = end - 1.0 / G, r = std::sqrt(t * t - 1.0);
    rho = std::min(rho, std::max(std::abs(t + r), std::abs(t - r)));
  }
  if (!(rho > 1.0)) return kCuDoubleTipFit;
  return std::min<std::int32_t>(kCuDoubleTipFit, static_cast<std::int32_t>(std::ceil(std::log(1e12) / std::log(rho))));
}
std::int32_t DoubleTerms(std::int32_t e, std::int32_t order) { return std::max(order, 0) + 2 + DoubleFit(BigG(e)); }

}  // namespace

// [SECTION] Kinds
CuTipKind CuGetTipKind(std::int32_t e) {
  if (!IsTrue(CuGetTip(e))) return CuTipKind::kNone;
  if (CuGetEltPrev(e) == 0 && CuGetEltNext(e + 1) == 0) {
    const std::int32_t s = CuGetEltString(e);
    const std::int32_t type = s >= 1 && s <= kCuMaxStrings ? CuGetType(s) : 0;
    if (type == kCuLeaky || type == kCuImpermeable || type == kCuCrack) return CuTipKind::kDouble;
  }
  return IsTrue(CuGetStraight(e)) || BigG(e) == 0.0 ? CuTipKind::kStraight : CuTipKind::kCurved;
}

double CuTipJoinedLength(std::int32_t e) {
  const double L = CuGetStraightLength(e);
  if (CuGetTipKind(e) != CuTipKind::kCurved) return L;
  return L / std::abs(1.0 + 2.0 * Sigma(e) * BigG(e));
}

bool CuCurvedTipFits(const Cd& G, bool startTip) { return RootDegree((startTip ? 1.0 : -1.0) * G) >= 0; }

namespace {

// [SECTION] Quadrature
// The positive half of the 144-point Gauss-Legendre rule on -1..1 (exact for degree 287).
struct HalfGauss {
  double u[kGaussHalf], w[kGaussHalf];
};
const HalfGauss& Gauss() {
  static const HalfGauss rule = [] {
    HalfGauss r{};
    constexpr int n = 2 * kGaussHalf;
    for (int i = 1; i <= kGaussHalf; ++i) {
      double t = std::cos(kPi * (i - 0.25) / (n + 0.5)), dp = 1.0;
      for (int it = 0; it < 100; ++it) {
        double p0 = 1.0, p1 = t;
        for (int k = 2; k <= n; ++k) {
          const double p2 = ((2.0 * k - 1.0) * t * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (t * p1 - p0) / (t * t - 1.0);
        const double step = p1 / dp;
        t -= step;
        if (std::abs(step) < 1e-16) break;
      }
      r.u[i - 1] = t;
      r.w[i - 1] = 2.0 / ((1.0 - t * t) * dp * dp);
    }
    return r;
  }();
  return rule;
}

// [SECTION] Building the series
// The root series S(0..D) of a curved tip with the tip-turned BIG G Gt.
void RootSeries(const Cd& Gt, std::int32_t D, Cd* S) {
  const Cd a = Gt / (1.0 - Gt);
  Cd term = std::sqrt(1.0 - Gt);
  double binomial = 1.0;
  for (std::int32_t n = 0; n <= D; ++n) {
    S[n] = binomial * term;
    binomial *= (0.5 - n) / (n + 1);
    term *= a;
  }
}

// mu_i = integral over u in -1..1 of (2u^2 - 1)^i, i = 0..n-1.
void Moments(int n, double* mu) {
  const HalfGauss& q = Gauss();
  for (int i = 0; i < n; ++i) mu[i] = 0.0;
  for (int k = 0; k < kGaussHalf; ++k) {
    const double t = 2.0 * q.u[k] * q.u[k] - 1.0;
    double p = 2.0 * q.w[k];
    for (int i = 0; i < n; ++i) {
      mu[i] += p;
      p *= t;
    }
  }
}

// A curved tip's function with the real strength multiplier m(0..count-1) (powers of xi), in the
// tip's coordinate Zt (powers, lowest first): the composed multiplier Mc = M(xi(Zt)) (nM terms) and
// the regular part C (nM + D terms) in the pack, the far series X(1..30) in Z. With the root series
// S (D + 1 terms), the near function is N = S Mc and, with P(Zt) = (1 + Zt)/2 N(Zt),
// C(Zt) = 2 sum over j of p_j sum over i < j of mu_i Zt^(j-1-i).
void BuildCurved(const double* m, int count, const Cd& Gt, double sigma, int nM, int D, const Cd* S, Cd* pack,
                 Cd* far) {
  // M in powers of lambda_t = 2 xi - 1.
  double r[kMaxMultiplier] = {};
  for (int j = 0; j < count; ++j) {
    double binomial = 1.0;
    for (int i = 0; i <= j; ++i) {
      r[i] += m[j] * std::ldexp(binomial, -j);
      binomial = binomial * (j - i) / (i + 1);
    }
  }
  // Composed with lambda_t = -Gt + Zt + Gt Zt^2 (powers by repeated multiplication).
  Cd* Mc = pack;
  for (int i = 0; i < nM; ++i) Mc[i] = 0.0;
  Cd power[kMaxComposed];
  for (int i = 0; i < kMaxComposed; ++i) power[i] = 0.0;
  power[0] = 1.0;
  Mc[0] = r[0];
  for (int N = 1; N < count; ++N) {
    for (int k = 2 * N; k >= 0; --k) {
      Cd next = -Gt * power[k];
      if (k >= 1) next += power[k - 1];
      if (k >= 2) next += Gt * power[k - 2];
      power[k] = next;
    }
    for (int k = 0; k <= 2 * N && k < nM; ++k) Mc[k] += r[N] * power[k];
  }
  // N = S Mc and P = (1 + Zt)/2 N.
  const int nC = nM + D;
  Cd Nz[kMaxRegular], P[kMaxRegular + 1];
  for (int i = 0; i < nC; ++i) Nz[i] = 0.0;
  for (int i = 0; i < nM; ++i) {
    for (int j = 0; j <= D; ++j) Nz[i + j] += Mc[i] * S[j];
  }
  for (int j = 0; j <= nC; ++j) P[j] = 0.5 * ((j < nC ? Nz[j] : Cd(0.0)) + (j > 0 ? Nz[j - 1] : Cd(0.0)));
  double mu[kMaxRegular + 1];
  Moments(nC + 1, mu);
  Cd* C = pack + nM;
  for (int k = 0; k < nC; ++k) {
    Cd sum = 0.0;
    for (int j = k + 1; j <= nC; ++j) sum += P[j] * mu[j - 1 - k];
    C[k] = 2.0 * sum;
  }
  // X_j = -2 sigma^j (integral over u in -1..1 of u^2 N(2u^2 - 1) (2u^2 - 1)^(j-1)).
  const HalfGauss& q = Gauss();
  Cd moment[kGaussHalf];
  for (int k = 0; k < kGaussHalf; ++k) {
    Cd nv;
    HornerCD(nv, nC, Nz, 2.0 * q.u[k] * q.u[k] - 1.0);
    moment[k] = 2.0 * q.w[k] * q.u[k] * q.u[k] * nv;
  }
  double sign = 1.0;
  for (int j = 1; j <= kCuEndFarTerms; ++j) {
    sign *= sigma;
    Cd sum = 0.0;
    for (int k = 0; k < kGaussHalf; ++k) {
      sum += moment[k];
      moment[k] *= 2.0 * q.u[k] * q.u[k] - 1.0;
    }
    far[j - 1] = -2.0 * sign * sum;
  }
}

// A double tip's function with the real strength polynomial p(0..count-1) (powers of lambda), the
// root sqrt(1 - lambda^2) times it: the U coefficients b(0..nB-1) of the strength over
// sqrt(1 - Z^2) on the chord (Gauss-Chebyshev of the second kind, exact for a straight element).
void BuildDouble(const double* p, int count, const Cd& G, int nB, Cd* b) {
  const int M = nB + 16;
  for (int n = 0; n < nB; ++n) b[n] = 0.0;
  for (int i = 1; i <= M; ++i) {
    const double phi = kPi * i / (M + 1), tau = std::cos(phi), s = std::sin(phi);
    const Cd lambda = tau + G * (tau * tau - 1.0);
    Cd pv;
    HornerZD(pv, count, p, lambda);
    const Cd B = std::sqrt(1.0 + G * (tau - 1.0)) * std::sqrt(1.0 + G * (tau + 1.0)) * pv;
    for (int n = 0; n < nB; ++n) b[n] += B * (s * std::sin((n + 1) * phi));
  }
  for (int n = 0; n < nB; ++n) b[n] *= 2.0 / (M + 1);
}

// Strength multipliers: the straight tip's free node and joined node (value, slope); a double
// tip's start and end node (lowest power first).
constexpr double kStartRoot[2] = {0.5, -0.5};
constexpr double kEndRoot[2] = {-0.5, -0.5};

// Where a node function's series live in the geometry series: pair 1 (complex series 1 and 2) or
// 3 (3 and 4), and the set.
struct Slot {
  int pair, set;
};
Slot SlotOf(CuEndFunction f) {
  switch (f) {
    case CuEndFunction::kJoined1: return {1, 1};
    case CuEndFunction::kJoined2:
    case CuEndFunction::kStart: return {1, 2};
    default: return {3, 2};  // kFree, kEnd
  }
}

void PutNodeSeries(std::int32_t e, CuEndFunction f, const Cd* pack, std::int32_t n, const Cd* far, std::int32_t nf) {
  const Slot s = SlotOf(f);
  const Ref1<const Cd> p{pack, n}, x{far, nf == 0 ? 1 : nf};
  if (s.pair == 1) {
    CuPutGeomComplex1Series(n, s.set, e, p);
    if (nf > 0) CuPutGeomComplex2Series(nf, s.set, e, x);
  } else {
    CuPutGeomComplex3Series(n, s.set, e, p);
    if (nf > 0) CuPutGeomComplex4Series(nf, s.set, e, x);
  }
}

// [SECTION] Loading the series
struct CurvedForm {
  std::int32_t nM = 0, nC = 0, nS = 0, nx = 0;  // composed multiplier, regular part, root, far
  Cd Mc[kMaxComposed], C[kMaxRegular], S[kMaxRoot + 1], X[kCuEndFarTerms];
};
struct DoubleForm {
  std::int32_t n = 0;
  Cd b[kMaxDouble];
};

// Scratch copies of the series being evaluated, thread_local so that no evaluation clears them first
// (each evaluation fills what it reads).
thread_local CurvedForm CurvedScratch;
thread_local DoubleForm DoubleScratch;
thread_local Cd PackScratch[kCuSeriesCapacity];

// The root's degree of curved tip e, remembered for the last element asked about on this thread
// (evaluation caches, thread_local; a change of the model or CuClearCaches empties them).
struct RootMemoData {
  std::uint64_t generation = 0;  // 0: empty
  std::int32_t e = 0, degree = 0;
};
thread_local RootMemoData RootMemo, DoubleMemo;

std::int32_t RootDegreeOf(std::int32_t e) {
  if (RootMemo.generation != ModelGeneration() || RootMemo.e != e) {
    RootMemo = {ModelGeneration(), e, std::max<std::int32_t>(RootDegree(Sigma(e) * BigG(e)), 0)};
  }
  return RootMemo.degree;
}
// The same for the U terms beyond a double tip's polynomial.
std::int32_t DoubleFitOf(std::int32_t e) {
  if (DoubleMemo.generation != ModelGeneration() || DoubleMemo.e != e) {
    DoubleMemo = {ModelGeneration(), e, DoubleFit(BigG(e))};
  }
  return DoubleMemo.degree;
}

}  // namespace

void CuClearEndCaches() {
  RootMemo = RootMemoData{};
  DoubleMemo = RootMemoData{};
}

namespace {

// The pack of a curved tip's function has 2 nM + D terms (nM from the order, D the root's degree).
std::int32_t CurvedPack(std::int32_t e) { return 2 * ComposedTerms(CuGetOrder(e)) + RootDegreeOf(e); }

// Loads the far series of a curved tip's function and, with near, its pack and root series.
void LoadCurved(std::int32_t e, CuEndFunction f, std::int32_t k, CurvedForm& form, bool near) {
  Cd* const pack = PackScratch;
  const Ref1<Cd> dst{pack, kCuSeriesCapacity}, far{form.X, kCuEndFarTerms};
  std::int32_t count = 0;
  if (f == CuEndFunction::kTotals || f == CuEndFunction::kOrder) {
    const bool totals = f == CuEndFunction::kTotals;
    form.nx = std::min(totals ? CuGetFarExpTotalCount(e) : CuGetFarExpCount(k, e), kCuEndFarTerms);
    CuGetComplexTableSeries(form.nx, totals ? CuGetFarExpTotalPtr(e) : CuGetFarExpPtr(k, e), far, kCuEndFarTerms);
    if (!near) return;
    count = std::min(totals ? CuGetFarCorrTotalCount(e) : CuGetFarCorrCount(k, e), kCuSeriesCapacity);
    CuGetComplexTableSeries(count, totals ? CuGetFarCorrTotalPtr(e) : CuGetFarCorrPtr(k, e), dst, kCuSeriesCapacity);
  } else {
    form.nx = kCuEndFarTerms;
    const Slot s = SlotOf(f);
    if (s.pair == 1) {
      CuGetGeomComplex2Series(form.nx, s.set, e, far, kCuEndFarTerms);
    } else {
      CuGetGeomComplex4Series(form.nx, s.set, e, far, kCuEndFarTerms);
    }
    if (!near) return;
    count = CurvedPack(e);
    if (s.pair == 1) {
      CuGetGeomComplex1Series(count, s.set, e, dst, kCuSeriesCapacity);
    } else {
      CuGetGeomComplex3Series(count, s.set, e, dst, kCuSeriesCapacity);
    }
  }
  form.nM = std::min(ComposedTerms(CuGetOrder(e)), count / 2);
  form.nC = std::min(count - form.nM, kMaxRegular);
  form.nS = std::clamp(form.nC - form.nM + 1, 1, kMaxRoot + 1);
  for (std::int32_t i = 0; i < form.nM; ++i) form.Mc[i] = pack[i];
  for (std::int32_t i = 0; i < form.nC; ++i) form.C[i] = pack[form.nM + i];
  CuGetGeomComplex3Series(form.nS, 1, e, Ref1<Cd>{form.S, kMaxRoot + 1}, kMaxRoot + 1);
}

void LoadDouble(std::int32_t e, CuEndFunction f, std::int32_t k, DoubleForm& form) {
  const Ref1<Cd> dst{form.b, kMaxDouble};
  if (f == CuEndFunction::kTotals || f == CuEndFunction::kOrder) {
    const bool totals = f == CuEndFunction::kTotals;
    form.n = std::min(totals ? CuGetFarCorrTotalCount(e) : CuGetFarCorrCount(k, e), kMaxDouble);
    CuGetComplexTableSeries(form.n, totals ? CuGetFarCorrTotalPtr(e) : CuGetFarCorrPtr(k, e), dst, kMaxDouble);
    return;
  }
  form.n = CuGetOrder(e) + 2 + DoubleFitOf(e);
  if (SlotOf(f).pair == 1) {
    CuGetGeomComplex1Series(form.n, 2, e, dst, kMaxDouble);
  } else {
    CuGetGeomComplex3Series(form.n, 2, e, dst, kMaxDouble);
  }
}

// [SECTION] Forms
// N = S Mc and C at Zt.
void CurvedValues(const CurvedForm& f, const Cd& Zt, Cd& n, Cd& c) {
  Cd mc, sv;
  HornerCD(mc, f.nM, f.Mc, Zt);
  HornerCD(sv, f.nS, f.S, Zt);
  HornerCD(c, f.nC, f.C, Zt);
  n = CMul(sv, mc);
}

// N = S Mc, its derivative per unit Zt, and C and its derivative per unit Zt, at Zt.
void CurvedParts(const CurvedForm& f, const Cd& Zt, Cd& n, Cd& dn, Cd& c, Cd& dc) {
  Cd mc, dmc, sv, dsv;
  HornerCD(mc, f.nM, f.Mc, Zt);
  HornerCDeriv(dmc, f.nM, f.Mc, Zt);
  HornerCD(sv, f.nS, f.S, Zt);
  HornerCDeriv(dsv, f.nS, f.S, Zt);
  HornerCD(c, f.nC, f.C, Zt);
  HornerCDeriv(dc, f.nC, f.C, Zt);
  n = CMul(sv, mc);
  dn = CMul(dsv, mc) + CMul(sv, dmc);
}

// v of a curved tip.
Cd CurvedV(const Cd& z, std::int32_t e, const CurvedForm& f) {
  const Cd Z = ZLocalD(z, Node(e), Node(e + 1));
  if (!(std::abs(Z) <= kCuFarRadius)) {
    const Cd w = CDivConj(1.0, Z);
    Cd v;
    HornerCD(v, f.nx, f.X, w);
    return CMul(v, w);
  }
  const double sigma = Sigma(e);
  const Cd Zt = sigma * Z, x = PlusZero(0.5 * (1.0 + Zt));
  Cd n, c;
  CurvedValues(f, Zt, n, c);
  if (std::abs(x - 1.0) <= kCuTipTolerance) return c - 0.5 * CMul(TipNodeLog(e), n);
  const Cd s = std::sqrt(x);
  const Cd lg = PLog(PlusZero(CDivConj(s - 1.0, s + 1.0))) - static_cast<double>(LensSide(e, Z, sigma)) * kTwoPiI;
  return c + CMul(s, CMul(n, lg));
}

// dv/dZ of a curved tip; a point within the tip tolerance of the free end is moved to x = 1e-4.
Cd CurvedDv(const Cd& z, std::int32_t e, const CurvedForm& f) {
  Cd Z = ZLocalD(z, Node(e), Node(e + 1));
  if (!(std::abs(Z) <= kCuFarRadius)) {
    Cd dv;
    LaurentCDeriv(dv, f.nx, f.X, Z);
    return dv;
  }
  const double sigma = Sigma(e);
  Cd Zt = sigma * Z, x = PlusZero(0.5 * (1.0 + Zt));
  if (std::abs(x) <= kCuTipTolerance) {
    x = kCuTipTolerance;
    Zt = 2.0 * x - 1.0;
    Z = sigma * Zt;
  }
  Cd n, dn, c, dc;
  CurvedParts(f, Zt, n, dn, c, dc);
  dn *= 2.0;  // per unit x
  dc *= 2.0;
  Cd s = 1.0, lg, dlg;
  if (std::abs(x - 1.0) <= kCuTipTolerance) {
    lg = -0.5 * TipNodeLog(e);
    dlg = -0.25;
  } else {
    s = std::sqrt(x);
    lg = PLog(PlusZero(CDivConj(s - 1.0, s + 1.0))) - static_cast<double>(LensSide(e, Z, sigma)) * kTwoPiI;
    dlg = CDivConj(1.0, CMul(s, x - 1.0));
  }
  const Cd dv = dc + CMul(CDivConj(n, 2.0 * s) + CMul(s, dn), lg) + CMul(CMul(s, n), dlg);
  return 0.5 * sigma * dv;
}

// The branch of a double tip: w = Z - sqrt(Z^2 - 1) with |w| <= 1 and the root R, or 1/w and -R
// between the chord and the curve.
void DoubleBranch(const Cd& Z, std::int32_t e, Cd& w, Cd& R) {
  R = CMul(std::sqrt(PlusZero(Z - 1.0)), std::sqrt(PlusZero(Z + 1.0)));
  w = CDivConj(1.0, Z + R);
  if (LensSide(e, Z, 1.0) != 0) {
    w = Z + R;
    R = -R;
  }
}

Cd DoubleV(const Cd& z, std::int32_t e, const DoubleForm& f) {
  const Cd Z = ZLocalD(z, Node(e), Node(e + 1));
  Cd w, R, sum;
  DoubleBranch(Z, e, w, R);
  HornerCD(sum, f.n, f.b, w);
  return -kPi * CMul(w, sum);
}

// dv/dZ = pi sum (n + 1) b_n w^(n+1) / R; a point within the tip tolerance (in x) of an end is moved
// to that distance.
Cd DoubleDv(const Cd& z, std::int32_t e, const DoubleForm& f) {
  Cd Z = ZLocalD(z, Node(e), Node(e + 1));
  constexpr double kEnd = 2.0 * kCuTipTolerance;
  if (std::abs(Z + 1.0) <= kEnd) Z = -1.0 + kEnd;
  if (std::abs(Z - 1.0) <= kEnd) Z = 1.0 - kEnd;
  Cd w, R;
  DoubleBranch(Z, e, w, R);
  Cd sum = 0.0;
  for (std::int32_t n = f.n - 1; n >= 0; --n) sum = CMul(sum, w) + static_cast<double>(n + 1) * f.b[n];
  return kPi * CDivConj(CMul(w, sum), R);
}

// Whether z lies in a curved tip's near field (|Z| <= 1.3).
bool NearCurved(const Cd& z, std::int32_t e) { return std::abs(ZLocalD(z, Node(e), Node(e + 1))) <= kCuFarRadius; }

}  // namespace

// [SECTION] Unit functions
Cd CuEndPotential(const Cd& z, std::int32_t e, CuEndFunction f, std::int32_t k) {
  if (CuGetTipKind(e) == CuTipKind::kDouble) {
    DoubleForm& form = DoubleScratch;
    LoadDouble(e, f, k, form);
    return PotentialFactor(e, DoubleV(z, e, form));
  }
  CurvedForm& form = CurvedScratch;
  LoadCurved(e, f, k, form, NearCurved(z, e));
  return PotentialFactor(e, CurvedV(z, e, form));
}

Cd CuEndDischarge(const Cd& z, std::int32_t e, CuEndFunction f, std::int32_t k) {
  if (CuGetTipKind(e) == CuTipKind::kDouble) {
    DoubleForm& form = DoubleScratch;
    LoadDouble(e, f, k, form);
    return DischargeFactor(e, DoubleDv(z, e, form));
  }
  CurvedForm& form = CurvedScratch;
  LoadCurved(e, f, k, form, NearCurved(z, e));
  return DischargeFactor(e, CurvedDv(z, e, form));
}

// [SECTION] Order tables and node series
namespace {

// Appends a block of count entries to a table whose running total is total: its pointer.
std::int32_t Append(std::int32_t& total, std::int32_t count) {
  const std::int32_t pointer = total + 1;
  total += count;
  return pointer;
}

// Strength multiplier of degree k: a curved tip's x^2 (1 - x)^2 T(k-1)(2x - 1) in xi (k + 4 terms),
// a double tip's (1 - lambda^2) T(k-1)(lambda) (k + 2 terms).
std::int32_t DegreeMultiplier(bool curved, std::int32_t k, double* e) {
  double t[kCuMaxOrder + 1] = {};
  tpolycoef(t, k);
  std::fill(e, e + kMaxMultiplier, 0.0);
  if (!curved) {
    for (std::int32_t i = 0; i < k; ++i) {
      e[i] += t[i];
      e[i + 2] -= t[i];
    }
    return k + 2;
  }
  double a[kCuMaxOrder + 1] = {};  // T(k-1)(2x - 1) by powers of x
  for (std::int32_t i = 0; i < k; ++i) {
    double binomial = 1.0;
    for (std::int32_t j = 0; j <= i; ++j) {
      const double sign = ((i - j) % 2 == 0) ? 1.0 : -1.0;
      a[j] += t[i] * binomial * std::ldexp(1.0, j) * sign;
      binomial = binomial * static_cast<double>(i - j) / static_cast<double>(j + 1);
    }
  }
  for (std::int32_t i = 0; i < k; ++i) {
    e[i + 2] += a[i];
    e[i + 3] -= 2.0 * a[i];
    e[i + 4] += a[i];
  }
  return k + 4;
}

}  // namespace

void CuEndNodeSeries(std::int32_t e) {
  const std::int32_t order = CuGetOrder(e);
  if (CuGetTipKind(e) == CuTipKind::kDouble) {
    const std::int32_t nB = DoubleTerms(e, order);
    Cd b[kMaxDouble];
    BuildDouble(kStartRoot, 2, BigG(e), nB, b);
    PutNodeSeries(e, CuEndFunction::kStart, b, nB, nullptr, 0);
    BuildDouble(kEndRoot, 2, BigG(e), nB, b);
    PutNodeSeries(e, CuEndFunction::kEnd, b, nB, nullptr, 0);
    return;
  }
  const double sigma = Sigma(e);
  const Cd Gt = sigma * BigG(e);
  const std::int32_t nM = ComposedTerms(order), D = std::max<std::int32_t>(RootDegree(Gt), 0);
  Cd S[kMaxRoot + 1], pack[kCuSeriesCapacity], far[kCuEndFarTerms];
  RootSeries(Gt, D, S);
  CuPutGeomComplex3Series(D + 1, 1, e, Ref1<const Cd>{S, D + 1});
  const struct {
    CuEndFunction f;
    const CuTipTable& table;
  } functions[3] = {{CuEndFunction::kFree, kCuTipF},
                    {CuEndFunction::kJoined1, kCuTipG1},
                    {CuEndFunction::kJoined2, kCuTipG2}};
  for (const auto& fn : functions) {
    BuildCurved(fn.table.m, kCuTipTerms, Gt, sigma, nM, D, S, pack, far);
    PutNodeSeries(e, fn.f, pack, 2 * nM + D, far, kCuEndFarTerms);
  }
}

Lf CuSetOrderEnd(std::int32_t n, std::int32_t& order) {
  const bool curved = CuGetTipKind(n) == CuTipKind::kCurved;
  const std::int32_t root = std::max<std::int32_t>(RootDegree(Sigma(n) * BigG(n)), 0);
  const std::int32_t terms = curved ? 2 * ComposedTerms(order) + root : DoubleTerms(n, order);
  const std::int32_t far = curved ? kCuEndFarTerms : 0;
  std::int64_t needReal = order + 4, needComplex = terms + far;
  for (std::int32_t k = 1; k <= order; ++k) needReal += curved ? k + 4 : k + 2, needComplex += terms + far;
  if (!IsTrue(CuHasRoom(CuLimit::kReal, CuGetNumReal() + needReal))) return kFalse;
  if (!IsTrue(CuHasRoom(CuLimit::kComplex, CuGetNumComplex() + needComplex))) return kFalse;
  CuPutOrder(n, order);

  std::int32_t real = CuGetNumReal(), complex = CuGetNumComplex();
  for (std::int32_t k = 1; k <= order; ++k) {
    const std::int32_t count = curved ? k + 4 : k + 2;
    CuPutNearPtr(k, n, Append(real, count));
    CuPutNearCount(k, n, count);
    CuPutFarCorrPtr(k, n, Append(complex, terms));
    CuPutFarCorrCount(k, n, terms);
    CuPutFarExpPtr(k, n, Append(complex, far));
    CuPutFarExpCount(k, n, far);
  }
  CuPutNearTotalPtr(n, Append(real, order + 4));
  CuPutNearTotalCount(n, order + 4);
  CuPutFarCorrTotalPtr(n, Append(complex, terms));
  CuPutFarCorrTotalCount(n, terms);
  CuPutFarExpTotalPtr(n, Append(complex, far));
  CuPutFarExpTotalCount(n, far);
  CuPutNumReal(real);
  CuPutNumComplex(complex);

  const double sigma = Sigma(n);
  const Cd G = BigG(n);
  for (std::int32_t k = 1; k <= order; ++k) {
    double m[kMaxMultiplier];
    const std::int32_t count = DegreeMultiplier(curved, k, m);
    CuPutRealTableSeries(count, CuGetNearPtr(k, n), Ref1<const double>{m, count});
    Cd pack[kCuSeriesCapacity], x[kCuEndFarTerms];
    if (curved) {
      const std::int32_t nM = ComposedTerms(order), D = terms - 2 * nM;
      Cd S[kMaxRoot + 1];
      RootSeries(sigma * G, D, S);
      BuildCurved(m, count, sigma * G, sigma, nM, D, S, pack, x);
      CuPutComplexTableSeries(far, CuGetFarExpPtr(k, n), Ref1<const Cd>{x, far});
    } else {
      BuildDouble(m, count, G, terms, pack);
    }
    CuPutComplexTableSeries(terms, CuGetFarCorrPtr(k, n), Ref1<const Cd>{pack, terms});
  }
  CuEndNodeSeries(n);
  return kTrue;
}

// [SECTION] Totals
namespace {

void AddReal(std::int32_t p, double value) { CuPutRealTable(p, CuGetRealTable(p) + value); }
void AddComplex(std::int32_t p, const Cd& value) {
  Cd old;
  CuGetComplexTable(old, p);
  CuPutComplexTable(p, old + value);
}

// Adds c times a node function's series to the totals of e (curved: pack and far series).
void AddNodeFunction(std::int32_t e, CuEndFunction f, double c, bool curved) {
  const std::int32_t corr = CuGetFarCorrTotalPtr(e), far = CuGetFarExpTotalPtr(e);
  if (curved) {
    CurvedForm& form = CurvedScratch;
    LoadCurved(e, f, 1, form, true);
    for (std::int32_t p = 0; p < form.nM && form.nM + form.nC <= CuGetFarCorrTotalCount(e); ++p) {
      AddComplex(corr + p, c * form.Mc[p]);
    }
    for (std::int32_t p = 0; p < form.nC && form.nM + form.nC <= CuGetFarCorrTotalCount(e); ++p) {
      AddComplex(corr + form.nM + p, c * form.C[p]);
    }
    for (std::int32_t p = 0; p < std::min(form.nx, CuGetFarExpTotalCount(e)); ++p) AddComplex(far + p, c * form.X[p]);
  } else {
    DoubleForm& form = DoubleScratch;
    LoadDouble(e, f, 1, form);
    for (std::int32_t p = 0; p < std::min(form.n, CuGetFarCorrTotalCount(e)); ++p) AddComplex(corr + p, c * form.b[p]);
  }
}

}  // namespace

void CuEndTotals(std::int32_t a) {
  const bool curved = CuGetTipKind(a) == CuTipKind::kCurved;
  for (std::int32_t p = 0; p < CuGetNearTotalCount(a); ++p) CuPutRealTable(CuGetNearTotalPtr(a) + p, 0.0);
  for (std::int32_t p = 0; p < CuGetFarCorrTotalCount(a); ++p) CuPutComplexTable(CuGetFarCorrTotalPtr(a) + p, 0.0);
  for (std::int32_t p = 0; p < CuGetFarExpTotalCount(a); ++p) CuPutComplexTable(CuGetFarExpTotalPtr(a) + p, 0.0);
  const std::int32_t b = a + 1, near = CuGetNearTotalPtr(a);
  const std::int32_t nearCount = std::min<std::int32_t>(CuGetNearTotalCount(a), kCuTipTerms);
  if (curved) {
    // The straight tip's weights, the joined node's slope per unit arc length.
    const bool start = StartTip(a);
    const double Lj = CuTipJoinedLength(a);
    const double cF = CuGetStrength(2, start ? a : b);
    const double cG1 = start ? CuGetStrength(1, b) : -CuGetStrength(1, a);
    const double cG2 = Lj * CuGetStrength(2, start ? b : a);
    for (std::int32_t p = 0; p < nearCount; ++p) {
      AddReal(near + p, cF * kCuTipF.m[p] + cG1 * kCuTipG1.m[p] + cG2 * kCuTipG2.m[p]);
    }
    AddNodeFunction(a, CuEndFunction::kFree, cF, true);
    AddNodeFunction(a, CuEndFunction::kJoined1, cG1, true);
    AddNodeFunction(a, CuEndFunction::kJoined2, cG2, true);
  } else {
    const double cA = CuGetStrength(2, a), cB = CuGetStrength(2, b);
    for (std::int32_t p = 0; p < std::min<std::int32_t>(nearCount, 2); ++p) {
      AddReal(near + p, cA * kStartRoot[p] + cB * kEndRoot[p]);
    }
    AddNodeFunction(a, CuEndFunction::kStart, cA, false);
    AddNodeFunction(a, CuEndFunction::kEnd, cB, false);
  }
  for (std::int32_t o = 1; o <= CuGetOrder(a); ++o) {
    const double c = CuGetCoef(o, a);
    for (std::int32_t p = 0; p < std::min(CuGetNearCount(o, a), CuGetNearTotalCount(a)); ++p) {
      AddReal(near + p, c * CuGetRealTable(CuGetNearPtr(o, a) + p));
    }
    Cd v;
    for (std::int32_t p = 0; p < std::min(CuGetFarCorrCount(o, a), CuGetFarCorrTotalCount(a)); ++p) {
      CuGetComplexTable(v, CuGetFarCorrPtr(o, a) + p);
      AddComplex(CuGetFarCorrTotalPtr(a) + p, c * v);
    }
    for (std::int32_t p = 0; p < std::min(CuGetFarExpCount(o, a), CuGetFarExpTotalCount(a)); ++p) {
      CuGetComplexTable(v, CuGetFarExpPtr(o, a) + p);
      AddComplex(CuGetFarExpTotalPtr(a) + p, c * v);
    }
  }
}

// [SECTION] Strength functions
namespace {

struct EndPoint {
  double T;     // the curve parameter lambda clamped to [-1, 1]
  double rate;  // d lambda / ds along the string, 2 |1 + 2 G Z| / L
};
EndPoint OnEnd(const Cd& z, std::int32_t e) {
  const Cd Z = ZLocalD(z, Node(e), Node(e + 1)), G = BigG(e);
  return {std::clamp((Z + G * (Z * Z - 1.0)).real(), -1.0, 1.0),
          2.0 * std::abs(1.0 + 2.0 * G * Z) / CuGetStraightLength(e)};
}

double PolyDeriv(const double* a, std::int32_t n, double x) {
  double b = 0.0;
  for (std::int32_t k = n; k >= 2; --k) b = b * x + (k - 1) * a[k - 1];
  return b;
}

// A curved tip: J = sqrt(xi) M(xi) and dJ/dxi at xi clamped to [low, 1]; the rate d xi/ds.
struct TipValue {
  double J, D, rate;
};
TipValue CurvedValue(const Cd& z, std::int32_t e, const double* m, std::int32_t count, double low) {
  const EndPoint p = OnEnd(z, e);
  const double xi = std::clamp(0.5 * (1.0 + Sigma(e) * p.T), low, 1.0), r = std::sqrt(xi);
  const double M = Horner(count, m, xi);
  return {r * M, r * PolyDeriv(m, count, xi) + r * M / (2.0 * xi), 0.5 * p.rate};
}

// A double tip: J = sqrt(1 - T^2) P(T), and its rate along the string (T kept the tip tolerance
// inside the ends).
double DoubleShape(const Cd& z, std::int32_t e, const double* p, std::int32_t count) {
  const double T = OnEnd(z, e).T;
  return std::sqrt(1.0 - T * T) * Horner(count, p, T);
}
double DoubleRate(const Cd& z, std::int32_t e, const double* p, std::int32_t count) {
  const EndPoint q = OnEnd(z, e);
  const double T = std::clamp(q.T, -1.0 + 2.0 * kCuTipTolerance, 1.0 - 2.0 * kCuTipTolerance);
  const double root = std::sqrt(1.0 - T * T);
  return (-T / root * Horner(count, p, T) + root * PolyDeriv(p, count, T)) * q.rate;
}

const double* CurvedMultiplier(std::int32_t e, std::int32_t j, std::int32_t set) {
  const std::int32_t free = StartTip(e) ? e : e + 1;
  if (j == free) return kCuTipF.m;
  return set == 1 ? kCuTipG1.m : kCuTipG2.m;
}

struct Degree {
  std::int32_t n = 0;
  double a[kMaxMultiplier];
};
void DegreeOf(std::int32_t e, std::int32_t k, Degree& d) {
  d.n = std::min(CuGetNearCount(k, e), kMaxMultiplier);
  CuGetRealTableSeries(d.n, CuGetNearPtr(k, e), Ref1<double>{d.a, kMaxMultiplier}, kMaxMultiplier);
}

}  // namespace

double CuEndNodeShape(const Cd& z, std::int32_t e, std::int32_t j, std::int32_t set) {
  if (CuGetTipKind(e) == CuTipKind::kDouble) {
    if (set == 1) return 0.0;
    return DoubleShape(z, e, j == e ? kStartRoot : kEndRoot, 2);
  }
  const TipValue v = CurvedValue(z, e, CurvedMultiplier(e, j, set), kCuTipTerms, 0.0);
  const double sigma = Sigma(e);
  if (j == (StartTip(e) ? e : e + 1)) return sigma * v.J;
  if (set == 1) return v.J;
  return sigma * CuTipJoinedLength(e) * v.J;
}

double CuEndInfluence(const Cd& z, std::int32_t e, std::int32_t j, std::int32_t set) {
  if (CuGetTipKind(e) == CuTipKind::kDouble) {
    if (set == 1) return 0.0;
    return DoubleRate(z, e, j == e ? kStartRoot : kEndRoot, 2);
  }
  const TipValue v = CurvedValue(z, e, CurvedMultiplier(e, j, set), kCuTipTerms, kCuTipTolerance);
  if (j == (StartTip(e) ? e : e + 1)) return v.D * v.rate;
  if (set == 1) return Sigma(e) * v.D * v.rate;
  return CuTipJoinedLength(e) * v.D * v.rate;
}

double CuEndCoefShape(const Cd& z, std::int32_t e, std::int32_t k) {
  Degree d;
  DegreeOf(e, k, d);
  if (CuGetTipKind(e) == CuTipKind::kDouble) return DoubleShape(z, e, d.a, d.n);
  return Sigma(e) * CurvedValue(z, e, d.a, d.n, 0.0).J;
}

double CuEndCoefDensity(const Cd& z, std::int32_t e, std::int32_t k) {
  Degree d;
  DegreeOf(e, k, d);
  if (CuGetTipKind(e) == CuTipKind::kDouble) return DoubleRate(z, e, d.a, d.n);
  const TipValue v = CurvedValue(z, e, d.a, d.n, kCuTipTolerance);
  return v.D * v.rate;
}

}  // namespace engine
