// Bessel-well build: every coefficient of the Bessel wells in closed form from the input and the
// settings (no system of equations).
//
// A Bessel well's potential is s [ln(omega (z - zw)) + f(omega r)] inside its boundary, f the
// tapered K0 cut at omega r = R0, plus a line doublet on the part of each boundary side inside the
// R0 circle (its active piece) whose density mu, in the piece's local coordinate Z, is minus the
// complex potential of f on the side:
//   mu(Z) = (G - delta) ln(Z - p) + (G + delta) ln(Z - conj p) + H,
// so that the doublets cancel the jump that cutting f to the boundary leaves.
//
// Index:
//   [SECTION] Constants, closing corners and active pieces
//   [SECTION] Density series
//   [SECTION] Stream jumps, side expansions and strengths
#include <algorithm>
#include <cmath>

#include "engine/numerics/dilog.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/numerics/sidekernels.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInsideSum = 6.282185307179586;

// Winding test of the well point over the full boundary (a corner counts as inside).
bool WellInside(std::int32_t i) {
  const BesselWellDataData& d = BesselWellData;
  const Cd z = d.position(i);
  double sum = 0.0;
  for (std::int32_t k = 1; k <= d.cornerCount(i); ++k) {
    const Cd Z = ZLocalD(z, d.corners(k, i), d.corners(k + 1, i));
    if (std::abs(Z - 1.0) <= TinyDble() || std::abs(Z + 1.0) <= TinyDble()) return true;
    sum += std::arg((Z - 1.0) / (Z + 1.0));
  }
  return sum >= kInsideSum;
}

// [SECTION] Constants, closing corners and active pieces
// The active piece of every side of well i inside the R0 circle, its pole and the pole's
// logarithms (also called BwPieceSetup).
void ActivePieces(std::int32_t i) {
  BesselWellDataData& d = BesselWellData;
  const Cd zw = d.position(i);
  const double omega = d.omega(i);
  const std::int32_t n = d.cornerCount(i);
  d.corners(n + 1, i) = d.corners(1, i);
  d.wellInside(i) = ToLf(WellInside(i));
  for (std::int32_t j = 1; j <= n; ++j) {
    BwSideData& s = d.sides(j, i);
    const Cd ca = d.corners(j, i), cb = d.corners(j + 1, i);
    const Cd p = ZLocalD(zw, ca, cb);
    const double L = std::abs(cb - ca);
    s.active = kFalse;
    // The R0 circle in the side's local unit (half the side).
    const double rho = 2.0 * BwTableSet.r0 / (omega * L);
    if (!(std::fabs(p.imag()) < rho)) continue;
    const double e = std::sqrt(rho * rho - p.imag() * p.imag());
    const double X1 = p.real() - e, X2 = p.real() + e;
    if (X1 >= 1.0 || X2 <= -1.0) continue;
    s.active = kTrue;
    if (X1 <= -1.0) {
      s.startParameter = -1.0;
      s.startPoint = ca;
    } else {
      s.startParameter = X1;
      ZGlobal(s.startPoint, Cd(X1, 0.0), ca, cb);
    }
    if (X2 >= 1.0) {
      s.endParameter = 1.0;
      s.endPoint = cb;
    } else {
      s.endParameter = X2;
      ZGlobal(s.endPoint, Cd(X2, 0.0), ca, cb);
    }
    // The pole and its logarithms relative to the active piece.
    s.pole = ZLocalD(zw, s.startPoint, s.endPoint);
    s.length = std::abs(s.endPoint - s.startPoint);
    const Cd q = s.pole, qc = std::conj(s.pole);
    s.P1 = PLog(-1.0 - q);
    s.Q1 = PLog(1.0 - q);
    s.R1 = PLog(1.0 + q);
    s.S1 = PLog(q - 1.0);
    s.P2 = PLog(-1.0 - qc);
    s.Q2 = PLog(1.0 - qc);
    s.R2 = PLog(1.0 + qc);
    s.S2 = PLog(qc - 1.0);
  }
}

// [SECTION] Density series
// G, H and delta of an active side, the real part of mu on the side being -f(omega r) and its
// imaginary part 0 at the piece's start (also called BwPieceSeries).
void DensitySeries(BwSideData& s, double omega) {
  const BesselTableSet& t = BwTableSet;
  const Cd p = s.pole;
  const double Lw = s.length * omega;
  const double tt = (Lw * 0.13333333333333333) * (Lw * 0.13333333333333333);
  const double ell = Lw / 4.0;
  const double u = ell * ell;
  const double lam = std::log(ell);
  s.distance = p.imag() * 0.5 * s.length;
  const double etaw = s.distance * omega;
  double a1[7], a2[7], a3[7], a4[7];
  for (int k = 0; k <= 6; ++k) {
    const double tk = IPower(tt, k), uk = IPower(u, k);
    a1[k] = 0.5 * tk * t.i0(k + 1);
    a2[k] = t.k0Tapered(k + 1) * uk - lam * tk * t.i0(k + 1);
    a3[k] = ell * tk * t.i1(k + 1);
    a4[k] = (k <= 5) ? 0.5 * (t.k1Tapered(k + 2) * ell * uk + tk * Lw * lam * t.i1(k + 1)) : 0.0;
  }
  double e1[14], e2[14], e3[13], e4[13], g7[13];
  DistSeriesPoly(p, a1, e1);
  e1[13] = 0.0;
  DistSeriesPoly(p, a2, e2);
  e2[13] = 0.0;
  DistSeriesPoly(p, a3, e3);
  DistSeriesPoly(p, a4, e4);
  Cd w1;
  PolyIntegralZ(p, e3, w1);
  PolyQuotientSum(p, e3, g7);
  double x[14], y[14];
  x[0] = -etaw * w1.real();
  y[0] = 0.0;
  for (int k = 1; k <= 13; ++k) {
    x[k] = etaw * e3[k - 1] / k;
    y[k] = etaw * (e4[k - 1] - g7[k - 1]) / k;
  }
  s.delta = -0.5 - etaw * w1.imag();
  y[0] = s.delta * (s.P1 - s.P2).imag() - std::log(std::norm(1.0 + p)) * Horner(14, x, -1.0) - Horner(14, y, -1.0);
  for (int k = 0; k < kBwSeriesTerms; ++k) {
    s.G(k + 1) = Cd(e1[k], x[k]);
    s.H(k + 1) = Cd(-e2[k], y[k]);
  }
}

// mu of side s at the local coordinate Z: H + G log(u v) - delta (log u - log v), u = Z - p,
// v = Z - conj p, each taken as 1e-10 within 1e-25 of its pole.
Cd PieceJump(const BwSideData& s, Cd Z) {
  Cd u = Z - s.pole, v = Z - std::conj(s.pole);
  if (std::abs(u) < 1e-25) u = Cd(1e-10, 0.0);
  if (std::abs(v) < 1e-25) v = Cd(1e-10, 0.0);
  Cd H, G;
  HornerCD(H, kBwSeriesTerms, s.H.begin(), Z);
  HornerCD(G, kBwSeriesTerms, s.G.begin(), Z);
  return H + G * std::log(u * v) - s.delta * (std::log(u) - std::log(v));
}

// The imaginary part of mu at the end of side s (the stream function carried to the next side).
double StreamAtEnd(const BwSideData& s) { return PieceJump(s, Cd(1.0, 0.0)).imag(); }

// [SECTION] Stream jumps, side expansions and strengths
void SideExpansions(BwSideData& s) {
  const Cd C(0.0, -1.0 / kTwoPi);
  Cd M[27], Mc[27], m[27];
  LogMoments(M, s.pole, -1.0, 1.0);
  LogMoments(Mc, std::conj(s.pole), -1.0, 1.0);
  for (int k = 0; k <= 26; ++k) m[k] = Cd(((k % 2 == 0 ? -1.0 : 1.0) - 1.0) / (k + 1), 0.0);
  Cd Gm[14], Gp[14], H[14];
  for (int k = 0; k < 14; ++k) {
    Gm[k] = s.G(k + 1);
    Gp[k] = s.G(k + 1);
    H[k] = s.H(k + 1);
  }
  Gm[0] -= s.delta;
  Gp[0] += s.delta;
  Cd r1[13], r2[13], r3[13];
  MomentQuotient(r1, Gm, M);
  MomentQuotient(r2, Gp, Mc);
  MomentQuotient(r3, H, m);
  for (int k = 0; k < kBwRegularTerms; ++k) s.U(k + 1) = C * (r1[k] + r2[k] - r3[k]);
  Cd y1[14], y2[14], y3[14];
  MomentProduct(y1, Gm, M);
  MomentProduct(y2, Gp, Mc);
  MomentProduct(y3, H, m);
  for (int k = 0; k <= kBwMaxFarTerms; ++k) s.F(k + 1) = -C * (y1[k] + y2[k] - y3[k]);
  s.halfChordLog = PLog(0.5 * (s.endPoint - s.startPoint));
  Cd aStart[14], aEnd[14];
  for (int k = 0; k < 14; ++k) {
    aStart[k] = -(s.G(k + 1) * (s.P1 + s.P2) + s.H(k + 1));
    aEnd[k] = s.G(k + 1) * (s.Q1 + s.Q2) + s.H(k + 1);
  }
  aStart[0] -= -s.delta * s.P1 + s.delta * s.P2;
  aEnd[0] += -s.delta * s.Q1 + s.delta * s.Q2;
  Cd A[14], B[14];
  PolyShift(A, -1.0, aStart);
  PolyShift(B, 1.0, aEnd);
  for (int k = 0; k < 14; ++k) {
    s.A(k + 1) = A[k];
    s.B(k + 1) = B[k];
  }
}

}  // namespace

void BwPieceJumpAt(Cd& out, const Cd& z, std::int32_t j, std::int32_t i) {
  out = Cd(0.0, 0.0);
  if (i < 1 || i > BesselWellData.count || j < 1 || j > std::min(BesselWellData.cornerCount(i), kBwMaxCorners))
    return;
  const BwSideData& s = BesselWellData.sides(j, i);
  if (!IsTrue(s.active)) return;
  out = PieceJump(s, ZLocalD(z, s.startPoint, s.endPoint));
}

void BwBuild() {
  BesselWellDataData& d = BesselWellData;
  DilogInit();
  for (std::int32_t k = 1; k <= kBwDilogTerms; ++k) d.invSquares(k) = 1.0 / (static_cast<double>(k) * k);
  TaperBesselSet(BwTableSet);
  for (std::int32_t i = 1; i <= d.count; ++i) {
    const std::int32_t n = d.cornerCount(i);
    if (n < 1 || n > kBwMaxCorners) continue;
    ActivePieces(i);
    for (std::int32_t j = 1; j <= n; ++j)
      if (IsTrue(d.sides(j, i).active)) DensitySeries(d.sides(j, i), d.omega(i));
    // Stream jumps: each active side continues from the end of the previous active one.
    std::int32_t previous = 0;
    d.totalJump(i) = 0.0;
    for (std::int32_t j = 1; j <= n; ++j) {
      BwSideData& s = d.sides(j, i);
      s.streamJump = 0.0;
      if (!IsTrue(s.active)) continue;
      if (previous > 0) s.streamJump = StreamAtEnd(d.sides(previous, i));
      s.H(1) += Cd(0.0, s.streamJump);
      previous = j;
    }
    if (previous > 0) d.totalJump(i) = StreamAtEnd(d.sides(previous, i));
    for (std::int32_t j = 1; j <= n; ++j)
      if (IsTrue(d.sides(j, i).active)) SideExpansions(d.sides(j, i));
    const double xw = static_cast<double>(d.radius(i)) * d.omega(i);
    d.strength(i) = -static_cast<double>(d.Q(i)) / (kTwoPi * xw * TaperedK1Of(BwTableSet, xw));
  }
}

}  // namespace engine
