// Bessel-well field: potential, discharge and leakage of the Bessel wells of a layer, the side
// kernels (far series, end expansions near the ends of an active piece, dilogarithms elsewhere) and
// the dilogarithm routines on the wells' own 1/k^2 table.
//
// Symbols: Z the local coordinate of the point for the active piece (zs -> -1, ze -> +1), p the
// well's pole there, C = 1/(2 pi i). The side term is
//   C [int mu(zeta)/(zeta - Z) dzeta + mu(-1) ln(z - zs) - mu(+1) ln(z - ze)],
// the element's term s [sum of the side terms + ln(omega (z - zw)) (well inside) + f(omega r) (point
// inside, omega r < R0)].
//
// Index:
//   [SECTION] Dilogarithms
//   [SECTION] Segment integral
//   [SECTION] Side kernels
//   [SECTION] Element sums
#include <algorithm>
#include <cmath>

#include "engine/numerics/dilog.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPiSquared = 9.869604401089358;
// Below this distance from 0, 1 or a piece's end, a product of a vanishing factor and a logarithm
// is replaced by its limit, zero.
constexpr double kTinyR = 1e-25;
const Cd kC(0.0, -1.0 / kTwoPi);

// Terms of the dilogarithm series at |w| = r: max(3, int(N r^3)), at most the table's 300.
int SeriesTerms(double r) {
  // With N = 100, r = 0.5 gives int(12.5) = 12 terms and r = 0.1 gives the minimum of 3. The
  // negated test on the next line also sends a NaN to 3, and the cap is applied before the cast to
  // int.
  const double n = std::floor(static_cast<double>(BesselWellData.termFactor) * r * r * r);
  if (!(n >= 3.0)) return 3;
  return n > kBwDilogTerms ? kBwDilogTerms : static_cast<int>(n);
}

// sum_{k=1..n} w^k/k^2.
Cd Series(const Cd& w) {
  Cd h;
  // Horner sums w^(k-1)/k^2, so one more factor w completes the series. The coefficients are the
  // table BwBuild fills, which must have run first.
  HornerZD(h, SeriesTerms(std::abs(w)), BesselWellData.invSquares.begin(), w);
  return CMul(w, h);
}

// Chooses the form by where t lies: the plain series in the unit disc, the reflection t -> 1 - t
// near 1, and the inversion t -> 1/t outside the disc. At t = 0.9 and N = 100 the plain series
// would take 72 terms, while the reflected one at 0.1 takes 3.
Cd Li2(const Cd& t) {
  const double r = std::abs(t);
  const double r1 = std::abs(1.0 - t);
  if (r <= 1.0) {
    if (r1 >= BesselWellData.reflectionDistance) return Series(t);
    // At t = 0 or t = 1 one logarithm is infinite, but ln(t) ln(1 - t) tends to zero there, so the
    // product is left out.
    if (r < kTinyR || r1 < kTinyR) return kPiSquared / 6.0 - Series(1.0 - t);
    return kPiSquared / 6.0 - PLog(t) * PLog(1.0 - t) - Series(1.0 - t);
  }
  const Cd L = PLog(t);
  // The inversion needs ln(-t), which is L - i pi sigma; squaring it gives the pi^2/3 and the last
  // term. A real t > 1 lies on the cut and takes sigma = +1, the value from above.
  const double sigma = t.imag() >= 0.0 ? 1.0 : -1.0;
  return kPiSquared / 3.0 - Series(1.0 / t) - 0.5 * L * L + Cd(0.0, kPi * sigma) * L;
}

// Li2((Z - q)/(X - q)) with the branch correction of the segment integral.
Cd Li2Ratio(const Cd& Z, double X, const Cd& q) {
  const Cd t = (Z - q) / (X - q);
  Cd D = Li2(t);
  // Li2 jumps by 2 pi i ln(t) across its cut, and these two cases put the jump back. They exclude
  // each other by the sign of q.imag(); a real q or a real Z counts as the upper side, so changing
  // >= to > would move points on the side's line to the other branch.
  if (q.imag() >= 0.0 && Z.imag() < 0.0 && t.imag() < 0.0) D += Cd(0.0, kTwoPi) * PLog(t);
  if (q.imag() < 0.0 && Z.imag() >= 0.0 && t.imag() >= 0.0) D -= Cd(0.0, kTwoPi) * PLog(t);
  return D;
}

// The pole and its logarithms of one kind.
struct PoleLogs {
  Cd q, P, Q, R, S;
};
PoleLogs Pole(const BwSideData& s, std::int32_t kind) {
  // Kind 1 is the pole itself; any other value selects its conjugate. The logarithms are those
  // ActivePieces stored for the active piece.
  if (kind == 1) return {s.pole, s.P1, s.Q1, s.R1, s.S1};
  return {std::conj(s.pole), s.P2, s.Q2, s.R2, s.S2};
}

// -log(1 - t)/t by its first five terms, over (X - q); t = (Z - q)/(X - q).
Cd LogRatio5(const Cd& Z, double X, const Cd& q) {
  static const double c[5] = {1.0, 0.5, 1.0 / 3.0, 0.25, 0.2};
  // Dividing by X - q makes this the Z-derivative of Li2(t), usable only for small t, that is for
  // Z close to q.
  const Cd t = (Z - q) / (X - q);
  Cd h;
  HornerZD(h, 5, c, t);
  return h / (X - q);
}

// d/dZ of the segment integral of one kind.
Cd SegmentDeriv(const PoleLogs& k, const Cd& Z) {
  // Singular at Z = -1 and Z = +1, so BwSideDischarge moves such points off the ends before it
  // calls this.
  const Cd ends = k.P / (Z + 1.0) - k.Q / (Z - 1.0);
  // At the pole the bracket and Z - q both vanish, so within 0.01 of it the quotient would lose
  // its digits. The difference of the two five-term series replaces it; with |X - q| = 1 the first
  // dropped term is at most 0.01^5/6, about 2e-11.
  if (std::abs(Z - k.q) >= 0.01) return ends + (PLog((Z + 1.0) / (Z - 1.0)) - k.P + k.Q) / (Z - k.q);
  return ends - LogRatio5(Z, -1.0, k.q) + LogRatio5(Z, 1.0, k.q);
}

bool ValidSide(std::int32_t j, std::int32_t i) {
  const BesselWellDataData& d = BesselWellData;
  return i >= 1 && i <= d.count && j >= 1 && j <= d.cornerCount(i) && j <= kBwMaxCorners;
}

}  // namespace

// [SECTION] Dilogarithms
void BwDilogSeries(Cd& out, Cd z) {
  const double n = std::floor(static_cast<double>(BesselWellData.termFactor) * std::pow(std::abs(z), 3));
  // A count of 3 comes out as 3 on either branch, so this follows the same rule as SeriesTerms.
  const int terms = n >= 4.0 ? static_cast<int>(std::min<double>(n, kBwDilogTerms)) : 3;
  Cd h;
  HornerZD(h, terms, BesselWellData.invSquares.begin(), z);
  out = CMul(z, h);
}
void BwDilog(Cd& out, Cd z) { out = Li2(z); }
void BwDilogRatio(Cd& out, Cd z, double X, Cd zeta) { out = Li2Ratio(z, X, zeta); }
void BwLogRatioSeries(Cd& out, Cd z, double X, Cd zeta) { out = LogRatio5(z, X, zeta); }

// [SECTION] Segment integral
void BwLogSegment(Cd& out, std::int32_t kind, Cd Z, std::int32_t j, std::int32_t i, bool startFlag, bool endFlag) {
  out = Cd(0.0, 0.0);
  if (!ValidSide(j, i)) return;
  const PoleLogs k = Pole(BesselWellData.sides(j, i), kind);
  const Cd Da = Li2Ratio(Z, -1.0, k.q);
  const Cd Db = Li2Ratio(Z, 1.0, k.q);
  // R and S are constants of the piece; the terms P ln(Z + 1) and Q ln(Z - 1) are infinite at the
  // ends. A flag drops the one at its end because BwSidePotential has already merged it into the
  // end expansion; adding it here as well would count it twice.
  Cd T1 = -0.5 * k.R * k.R;
  Cd T2 = -0.5 * k.S * k.S;
  if (!startFlag) T1 += k.P * PLog(Z + 1.0);
  if (!endFlag) T2 += k.Q * PLog(Z - 1.0);
  out = T1 - Da + Db - T2;
}

void BwDilogSide(Cd& out, std::int32_t kind, Cd Z, std::int32_t j, std::int32_t i) { BwLogSegment(out, kind, Z, j, i); }

void BwDilogSideDeriv(Cd& out, std::int32_t kind, Cd Z, std::int32_t j, std::int32_t i) {
  out = Cd(0.0, 0.0);
  if (!ValidSide(j, i)) return;
  out = SegmentDeriv(Pole(BesselWellData.sides(j, i), kind), Z);
}

// [SECTION] Side kernels
void BwSidePotential(Cd& out, Cd z, std::int32_t j, std::int32_t i) {
  out = Cd(0.0, 0.0);
  if (!ValidSide(j, i)) return;
  const BesselWellDataData& d = BesselWellData;
  const BwSideData& s = d.sides(j, i);
  if (!IsTrue(s.active)) return;
  const Cd zs = s.startPoint, ze = s.endPoint;
  const Cd Z = ZLocalD(z, zs, ze);
  const Cd A0 = s.A(1), B0 = s.B(1);
  // Far from the piece the integral is a series in 1/Z, while the two end logarithms stay exact
  // and in global coordinates. At a far radius of 3 with 13 terms the last power kept is below
  // 3^-13, about 6e-7. The clamp keeps the count within the coefficients of F.
  if (std::abs(Z) > d.farRadius) {
    const Cd w = 1.0 / Z;
    Cd f;
    HornerCD(f, std::clamp(d.farTerms, 1, kBwMaxFarTerms), s.F.begin(), w);
    out = CMul(w, f) - kC * (A0 * PLog(z - zs) + B0 * PLog(z - ze));
    return;
  }
  const Cd Lp = PLog(Z + 1.0), Lm = PLog(Z - 1.0);
  // U holds what remains of the integral once the density polynomials are replaced by their values
  // at Z. Those values, G and H, then multiply the logarithms and segment integrals below.
  Cd U, G, H;
  HornerCD(U, kBwRegularTerms, s.U.begin(), Z);
  HornerCD(G, kBwSeriesTerms, s.G.begin(), Z);
  HornerCD(H, kBwSeriesTerms, s.H.begin(), Z);
  const Cd Gm = G - s.delta, Gp = G + s.delta;
  // ln(z - z_end) = E + ln(Z -+ 1) + 2 pi i m, m bringing the sum back to the principal branch.
  auto endForm = [&](const Cd& shift, const Cd& L, const Table1<Cd, kBwSeriesTerms>& a) {
    // At the end itself L is infinite but L times shift tends to zero, so only the constant part
    // survives.
    if (std::abs(shift) <= kTinyR) return Cd(-s.halfChordLog * a(1));
    double m = 0.0;
    // Both imaginary parts are principal, so one turn is enough. For example 2.0 + 2.0 = 4.0
    // exceeds pi, m = -1, and the angle becomes 4.0 - 6.283 = -2.283, as PLog of z minus the end
    // would give.
    if (s.halfChordLog.imag() + L.imag() > kPi) m = -1.0;
    if (s.halfChordLog.imag() + L.imag() <= -kPi) m = 1.0;
    Cd series;
    // The series starts at the second coefficient: a(1) times L cancels against the same logarithm
    // in the end term, which removes the singularity.
    HornerCD(series, kBwSeriesTerms - 1, a.begin() + 1, shift);
    return L * shift * series - (s.halfChordLog + Cd(0.0, kTwoPi * m)) * a(1);
  };
  Cd inner;
  // Near the start, the terms in ln(Z + 1) from H, from both segment integrals and from the end
  // term are gathered in endForm with A. What is left is regular here. The next branch mirrors
  // this at +1 with B, hence its opposite signs.
  if (std::abs(Z + 1.0) < d.singularityRadius) {
    Cd S1, S2;
    BwLogSegment(S1, 1, Z, j, i, true, false);
    BwLogSegment(S2, 2, Z, j, i, true, false);
    inner = endForm(Z + 1.0, Lp, s.A) + H * Lm - B0 * PLog(z - ze) - Gm * S1 - Gp * S2;
  } else if (std::abs(Z - 1.0) < d.singularityRadius) {
    Cd S1, S2;
    BwLogSegment(S1, 1, Z, j, i, false, true);
    BwLogSegment(S2, 2, Z, j, i, false, true);
    inner = endForm(Z - 1.0, Lm, s.B) - H * Lp - A0 * PLog(z - zs) - Gm * S1 - Gp * S2;
  } else {
    const double tol = BwTolerance() / s.length;
    const int f = std::clamp(d.termFactor, 1, kBwMaxTermFactor);
    Lf flag = kFalse;
    Cd D1, D2;
    DilogSegment(D1, Z, s.pole, -1.0, 1.0, s.P1, s.Q1, s.R1, s.S1, d.singularityRadius, f, flag, tol);
    const bool first = IsTrue(flag);
    DilogSegment(D2, Z, std::conj(s.pole), -1.0, 1.0, s.P2, s.Q2, s.R2, s.S2, d.singularityRadius, f, flag, tol);
    // The flag is passed on from one call to the next. If only the second call raised it, D1 was
    // found without it and is computed again, so that both integrals treat the point alike.
    if (IsTrue(flag) && !first)
      DilogSegment(D1, Z, s.pole, -1.0, 1.0, s.P1, s.Q1, s.R1, s.S1, d.singularityRadius, f, flag, tol);
    // Recorded for BwInside, which BwPotentialD asks after its loop over the sides.
    BwMarkInside(IsTrue(flag), i, z);
    // D1 and D2 are added where the end branches subtract S1 and S2, because BwLogSegment
    // integrates over Z - zeta and this term over zeta - Z.
    inner = H * (Lm - Lp) - A0 * PLog(z - zs) - B0 * PLog(z - ze) + Gm * D1 + Gp * D2;
  }
  out = U + kC * inner;
}

void BwSideDischarge(Cd& out, Cd z, std::int32_t j, std::int32_t i) {
  out = Cd(0.0, 0.0);
  if (!ValidSide(j, i)) return;
  const BesselWellDataData& d = BesselWellData;
  const BwSideData& s = d.sides(j, i);
  if (!IsTrue(s.active)) return;
  const Cd zs = s.startPoint, ze = s.endPoint;
  Cd Z = ZLocalD(z, zs, ze);
  // Z runs over 2 while z runs over ze - zs, so local derivatives take this factor. The end terms
  // are already derivatives in z and must not take it.
  const Cd dZ = 2.0 / (ze - zs);
  const Cd A0 = s.A(1), B0 = s.B(1);
  if (std::abs(Z) > d.farRadius) {
    Cd f;
    LaurentCDeriv(f, std::clamp(d.farTerms, 1, kBwMaxFarTerms), s.F.begin(), Z);
    out = dZ * f - kC * (A0 / (z - zs) + B0 / (z - ze));
    return;
  }
  // Points at an end of the piece are moved just beyond it.
  if (std::abs(Z + 1.0) < 1e-4) {
    // Z and z move together so that the singular parts in 1/(Z + 1) and 1/(z - zs) still cancel.
    // The shift is 0.0001 of the piece's length beyond the end; z is a copy, so the caller's point
    // stays.
    Z = Cd(-1.0002, 0.0);
    ZGlobal(z, Z, zs, ze);
  } else if (std::abs(Z - 1.0) < 1e-4) {
    Z = Cd(1.0002, 0.0);
    ZGlobal(z, Z, zs, ze);
  }
  const Cd Lp = PLog(Z + 1.0), Lm = PLog(Z - 1.0);
  Cd U1, G, G1, H, H1;
  HornerCDeriv(U1, kBwRegularTerms, s.U.begin(), Z);
  HornerCD(G, kBwSeriesTerms, s.G.begin(), Z);
  HornerCDeriv(G1, kBwSeriesTerms, s.G.begin(), Z);
  HornerCD(H, kBwSeriesTerms, s.H.begin(), Z);
  HornerCDeriv(H1, kBwSeriesTerms, s.H.begin(), Z);
  Cd F1, F2;
  BwLogSegment(F1, 1, Z, j, i);
  BwLogSegment(F2, 2, Z, j, i);
  const Cd F1d = SegmentDeriv(Pole(s, 1), Z), F2d = SegmentDeriv(Pole(s, 2), Z);
  // Product rule on the general form of BwSidePotential. Since delta is constant, G - delta and G
  // + delta share the derivative G1, which therefore multiplies F1 + F2.
  const Cd inner = H1 * (Lm - Lp) + H * (1.0 / (Z - 1.0) - 1.0 / (Z + 1.0)) - G1 * (F1 + F2) -
                   (G - s.delta) * F1d - (G + s.delta) * F2d;
  out = dZ * (U1 + kC * inner) - kC * (A0 / (z - zs) + B0 / (z - ze));
}

// [SECTION] Element sums
void BwPotentialD(Cd& omega, std::int32_t layer, Cd z) {
  omega = Cd(0.0, 0.0);
  const BesselWellDataData& d = BesselWellData;
  if (layer < 1 || layer > 6) return;
  for (std::int32_t i = 1; i <= d.count; ++i) {
    if (!IsTrue(d.onLayer(layer, i))) continue;
    // Must come before the sides, whose evaluation may mark this point, and BwInside must come
    // after them.
    BwResetInside(i, z);
    Cd sum(0.0, 0.0);
    for (std::int32_t j = 1; j <= std::min(d.cornerCount(i), kBwMaxCorners); ++j) {
      Cd side;
      BwSidePotential(side, z, j, i);
      sum += side;
    }
    const Cd dz = z - d.position(i);
    const double r = std::abs(dz);
    const double rw = d.radius(i);
    const double w = d.omega(i);
    // Inside the radius the logarithm is held at its real value on the radius, so r = 0 is never
    // passed to PLog. With omega = 0.01 and rw = 0.3 it is ln(0.003) = -5.81.
    if (IsTrue(d.wellInside(i))) sum += r >= rw ? PLog(w * dz) : Cd(std::log(w * rw), 0.0);
    if (!IsTrue(d.jump)) {
      if (r < rw) {
        // The K0 part is held at the radius in the same way, here without an inside test. Outside
        // the radius the cheap R0 comparison comes first and spares the inside test for distant
        // points.
        sum += TaperedK0Of(BwTableSet, w * rw);
      } else if (w * r < BwTableSet.r0 && BwInside(z, i)) {
        sum += TaperedK0Of(BwTableSet, w * r);
      }
    }
    omega += d.strength(i) * sum;
  }
}

void BwPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z) {
  Cd o;
  BwPotentialD(o, layer, Widen(z));
  omega = Narrow(o);
}

void BwDischargeD(Cd& w, std::int32_t layer, Cd z) {
  w = Cd(0.0, 0.0);
  const BesselWellDataData& d = BesselWellData;
  if (layer < 1 || layer > 6) return;
  Cd total(0.0, 0.0);
  for (std::int32_t i = 1; i <= d.count; ++i) {
    if (!IsTrue(d.onLayer(layer, i))) continue;
    Cd sum(0.0, 0.0);
    for (std::int32_t j = 1; j <= std::min(d.cornerCount(i), kBwMaxCorners); ++j) {
      Cd side;
      BwSideDischarge(side, z, j, i);
      sum += side;
    }
    const Cd dz = z - d.position(i);
    const double r = std::abs(dz);
    const double rw = d.radius(i);
    const double om = d.omega(i);
    // Within the radius the potential's logarithm and K0 parts are constant, so they add nothing
    // and only the sides contribute.
    if (r >= rw) {
      if (IsTrue(d.wellInside(i))) sum += 1.0 / dz;
      const double x = om * r;
      // The derivative of f(omega r) is -omega K1, and conj(dz)/r turns this radial slope into
      // d/dx - i d/dy.
      if (x < BwTableSet.r0 && BwInside(z, i)) sum += -om * TaperedK1Of(BwTableSet, x) * std::conj(dz) / r;
    }
    total += d.strength(i) * sum;
  }
  // The sum is dOmega/dz; the discharge is its negative.
  w = -total;
}

void BwDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z) {
  Cd o;
  BwDischargeD(o, layer, Widen(z));
  w = Narrow(o);
}

double BwLeakage(std::int32_t layer, std::int32_t boundary, Cd z, double) {
  const BesselWellDataData& d = BesselWellData;
  double sum = 0.0;
  if (layer < 1 || layer > 6) return sum;
  // For layer 3, boundary 3 gives 1 (top) and boundary 4 gives 2 (bottom); other boundaries do not
  // touch the layer and return 0.
  const std::int32_t code = boundary - layer + 1;
  if (code != 1 && code != 2) return sum;
  for (std::int32_t i = 1; i <= d.count; ++i) {
    if (!IsTrue(d.onLayer(layer, i)) || d.side(layer, i) != code) continue;
    const double om = d.omega(i);
    // Taking at least the radius keeps the leakage constant across the well and the argument away
    // from zero.
    const double x = om * std::max(std::abs(z - d.position(i)), static_cast<double>(d.radius(i)));
    if (!(x <= BwTableSet.r0) || !BwInside(z, i)) continue;
    const double v = d.strength(i) * om * om * TaperedLaplacianOf(BwTableSet, x);
    // The factor omega^2 comes from differentiating twice in x = omega r. The sign depends on the
    // side, so a well on both layers 2 and 3 gives boundary 3 opposite values from the two.
    sum += code == 1 ? v : -v;
  }
  return sum;
}

}  // namespace engine
