// Area elements in superblock boxes: the term decomposition of an element, the series of its far
// terms about a box, the box entries of its near terms, and the potential and discharge of those
// entries at a point of a box.
//
// Index:
//   [SECTION] Single-precision helpers
//   [SECTION] Term set-up
//   [SECTION] Term potential
//   [SECTION] Term discharge
//   [SECTION] Series and box entries
//   [SECTION] Box sums
//
// Per unit strength an element is T1 + T2 + T3 + T4 + T5 (+ I inside it):
//   edge k:  T_k = [P_k(Z) Log((Z - 1)/(Z + 1)) + 2 C_k + 2 B_k Z]/(2 pi i), P_k = D_k + C_k Z + B_k Z^2,
//            Z = (2z - c_k - c_k+1)/(c_k+1 - c_k);
//   point:   T5 = q Log((z - c1)/(c2 - c1)), q = area/(2 pi);
//   inside:  I = x'^2/2, x' = Re((z - zc) u), u = conj(c2 - c1)/|c2 - c1|.
// Outside the element the sum is the kernel of ArElementPotential (real and imaginary part);
// inside it, its real part. Kernels are single precision with quotients formed in double; series in
// double.
#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/arel/arelinternal.hpp"
#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/superblock.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// [SECTION] Single-precision helpers
constexpr Cf kInvTwoPiI(0.0f, -kArInvTwoPi);  // 1/(2 pi i)
constexpr Cf kTwoPiI(0.0f, kArTwoPi);
constexpr float kArInvPi = 0.31830987f;

// Corner k of element n, k = 1..6 (corners 5 and 6 are corners 1 and 2).
Cf Corner(std::int32_t k, std::int32_t n) { return ArelData.arcorner((k - 1) % 4 + 1, n); }

// q = s (p1 + p2), the area over 2 pi.
float AreaOverTwoPi(std::int32_t n) {
  const ArelDataData& a = ArelData;
  return a.arscale(n) * (a.arpart1(n) + a.arpart2(n));
}

// u = |d|/d = conj(d)/|d|, d = c2 - c1; |d| rounded to single first.
Cf UnitFactor(std::int32_t n) {
  const Cf d = ArelData.arcorner(2, n) - ArelData.arcorner(1, n);
  const float len = Narrow(AbsD(d));
  return DivQ(Cf(len, 0.0f), d);
}

}  // namespace

// [SECTION] Term set-up
void ArTermSetup() {
  ArelDataData& a = ArelData;
  const std::int32_t nf = a.naredgefar;
  for (std::int32_t n = 1; n <= a.narel; ++n) {
    const Cf u = UnitFactor(n);
    const Cf zc = a.arzcp(n);
    Cf p[5];
    for (std::int32_t k = 1; k <= 4; ++k) p[k - 1] = MulF(a.arcorner(k, n) - zc, u);
    p[4] = p[0];
    float g = 0.0f;
    for (std::int32_t k = 1; k <= 4; ++k) {
      const float x0 = p[k - 1].real(), x1 = p[k].real();
      const Cf delta = p[k] - p[k - 1];
      const Cf B = (-(x1 - x0) / 8.0f) * delta;
      const Cf C = (-(x0 + x1) / 4.0f) * delta;
      const Cf D = Cf(-x0 * x0 / 2.0f, g) - ((3.0f * x0 + x1) / 8.0f) * delta;
      g -= (p[k].imag() - p[k - 1].imag()) * (x0 + x1) / 2.0f;
      Table1<Cf, 5>& e = a.aredgecoef(k, n);
      e(1) = D;
      e(2) = C;
      e(3) = B;
      e(4) = 2.0f * B;
      e(5) = 2.0f * C;
      // Far series in t = 1/Z: b_1 = 0, b_(m+1) = -2 (D/m + B/(m + 2)) for odd m, -2 C/(m + 1) for even m.
      Table1<Cf, kArEdgeFarMax>& f = a.aredgefar(k, n);
      f.fill(Cf(0.0f, 0.0f));
      for (std::int32_t m = 1; m <= nf - 1 && m + 1 <= kArEdgeFarMax; ++m) {
        const float fm = static_cast<float>(m);
        f(m + 1) = (m % 2 == 1) ? -2.0f * (D / fm + B / (fm + 2.0f)) : (-2.0f / (fm + 1.0f)) * C;
      }
    }
    const Cf c[4] = {a.arcorner(1, n), a.arcorner(2, n), a.arcorner(3, n), a.arcorner(4, n)};
    Cf centre;
    PolygonCentreRadii(centre, a.arradin(n), a.arradout(n), 4, c);
  }
}

// [SECTION] Term potential
void ArTermPotential(Cf& omega, std::int32_t code, Cf z, std::int32_t n, Lf& corner) {
  const ArelDataData& a = ArelData;
  const double tol = a.artol;
  if (code == 5) {
    const Cf c1 = a.arcorner(1, n), c2 = a.arcorner(2, n);
    const float q = AreaOverTwoPi(n);
    if (AbsD(z - c1) >= tol) {
      omega = q * LogF(DivQ(z - c1, c2 - c1));
    } else {
      corner = kTrue;
      omega = q * (LogF(DivQ(c1 - a.arcorner(4, n), c2 - c1)) - 2.0f);
    }
    return;
  }
  const std::int32_t k = code;
  const Cf za = Corner(k, n), zb = Corner(k + 1, n), zn = Corner(k + 2, n);
  const Table1<Cf, 5>& e = a.aredgecoef(k, n);
  Cf Z;
  ZLocal(Z, z, za, zb);
  if (AbsD(Z) > 2.0 * a.arsbfar) {
    const Cf t = DivQ(Cf(1.0f, 0.0f), Z);
    Cf H;
    HornerC(H, a.naredgefar, &a.aredgefar(k, n)(1), t);
    omega = MulF(H, kInvTwoPiI);
  } else if (AbsD(z - zb) < tol) {
    // The end corner: this value stands for edges k and k + 1 together.
    corner = kTrue;
    Cf Zp;
    ZLocal(Zp, zb, za, zn);
    Cf l = LogF(DivQ(z - zn, z - za));
    if (Zp.imag() < 0.0f) l += kTwoPiI;
    const Cf Dnext = a.aredgecoef(k % 4 + 1, n)(1);
    omega = MulF(2.0f * (Dnext - e(1)) + MulF(l, e(3) + e(2) + e(1)), kInvTwoPiI);
  } else if (AbsD(z - za) >= tol) {
    const Cf one(1.0f, 0.0f);
    const Cf P = e(1) + MulF(Z, e(2) + MulF(e(3), Z));
    const Cf l = LogF(DivQ(Z - one, Z + one));
    omega = MulF(MulF(P, l) + e(5) + MulF(e(4), Z), kInvTwoPiI);
  } else {
    // The start corner: the preceding edge's end-corner value covers this edge.
    corner = kTrue;
    omega = Cf(0.0f, 0.0f);
  }
}

Cf ArRotatedPoint(Cf z, std::int32_t n) { return MulF(z - ArelData.arzcp(n), UnitFactor(n)); }

float ArInteriorPotential(Cf z, std::int32_t n) {
  const float x = ArRotatedPoint(z, n).real();
  return 0.5f * x * x;
}

// [SECTION] Term discharge
void ArRotationFactor(Cf& u, std::int32_t n) { u = UnitFactor(n); }

void ArInteriorDischarge(Cf& w, Cf z, std::int32_t n) {
  Cf u;
  ArRotationFactor(u, n);
  const float x = MulF(u, z - ArelData.arzcp(n)).real();
  w = -x * u;
}

void ArTermDischarge(Cf& w, std::int32_t code, Cf z, std::int32_t n) {
  const ArelDataData& a = ArelData;
  const double tol = a.artol;
  if (code == 5) {
    const Cf c1 = a.arcorner(1, n);
    if (AbsD(z - c1) < tol) z = c1 + a.artol;
    w = Narrow(-Widen(AreaOverTwoPi(n)) / Widen(z - c1));
    return;
  }
  const std::int32_t k = code;
  const Cf za = Corner(k, n), ze = Corner(k + 1, n);
  const Table1<Cf, 5>& e = a.aredgecoef(k, n);
  const Cf factor = DivQ(Cf(0.0f, kArInvPi), ze - za);  // (i/pi)/(e - a)
  Cf Z;
  ZLocal(Z, z, za, ze);
  if (AbsD(Z) > 2.0 * a.arsbfar) {
    const Cf t = DivQ(Cf(1.0f, 0.0f), Z);
    Cf G;
    LaurentCDerivW(G, a.naredgefar, &a.aredgefar(k, n)(2), t);
    w = MulF(factor, G);
    return;
  }
  if (AbsD(z - za) < tol) {
    ZLocal(Z, za + a.artol, za, ze);
  } else if (AbsD(z - ze) < tol) {
    ZLocal(Z, ze + a.artol, za, ze);
  }
  const Cf one(1.0f, 0.0f);
  const Cf ZZ = MulF(Z, Z);
  const Cf num = 2.0f * (e(1) - e(3)) + MulF(e(5), Z) + MulF(2.0f * e(4), ZZ);
  const Cf l = LogF(DivQ(Z - one, Z + one));
  w = MulF(factor, DivQ(num, ZZ - one) + MulF(e(2) + MulF(e(4), Z), l));
}

// [SECTION] Series and box entries
void ArTermSeries(std::int32_t n, std::int32_t code, std::int32_t box, Cd z0, double rb, double ro, Cd* out,
                  std::int32_t terms) {
  const ArelDataData& a = ArelData;
  if (terms < 1) return;
  const bool outer = box > SbBoxCount();
  const Cd c1 = Widen(a.arcorner(1, n)), c2 = Widen(a.arcorner(2, n));
  if (code == 5) {
    const Cd q(Widen(a.arscale(n)) * (Widen(a.arpart1(n)) + Widen(a.arpart2(n))), 0.0);
    const Cd c0 = -q * std::log(c2 - c1);
    if (outer) {
      LogFarCoef(terms, q, c0, z0, c1, out, ro);
    } else {
      LogNearCoef(terms, q, c0, z0, c1, out, rb);
    }
    return;
  }
  const std::int32_t k = code;
  const Cd za = Widen(Corner(k, n)), zb = Widen(Corner(k + 1, n));
  const Table1<Cf, 5>& e = a.aredgecoef(k, n);
  const Cd D = Widen(e(1)), C = Widen(e(2)), B = Widen(e(3));
  // The edge term's polynomials in w = z - z0.
  const Cd alpha = 2.0 / (zb - za);
  const Cd beta = (2.0 * z0 - za - zb) / (zb - za);
  const Cd P[3] = {D + C * beta + B * beta * beta, (C + 2.0 * B * beta) * alpha, B * alpha * alpha};
  const Cd factor(0.0, -0.5 / 3.14159265358979323846);  // 1/(2 pi i)
  if (!outer) {
    const Cd Q[3] = {2.0 * C + 2.0 * B * beta, 2.0 * B * alpha, Cd(0.0, 0.0)};
    Cd work[kSbMaxTerms];
    LineTaylorCoef(terms < kSbMaxTerms ? terms : kSbMaxTerms, 3, P, Q, factor, z0, za, zb, out, rb, work);
    return;
  }
  // Outer: no logarithm and no constant; l_m = ro^-m (P0 L_m + P1 L_m+1 + P2 L_m+2)/(2 pi i) with
  // L_j = (a'^j - b'^j)/j the coefficients of Log((z - b)/(z - a)) in 1/(z - z0). Only the values
  // that enter the series are formed.
  out[0] = Cd(0.0, 0.0);
  if (terms < 2) return;
  out[1] = Cd(0.0, 0.0);
  const Cd ap = za - z0, bp = zb - z0;
  Cd apow = ap, bpow = bp;  // a'^j, b'^j
  Cd L[kSbMaxTerms + 3];
  for (std::int32_t j = 1; j <= terms + 2 && j < kSbMaxTerms + 3; ++j) {
    L[j] = (apow - bpow) / static_cast<double>(j);
    apow *= ap;
    bpow *= bp;
  }
  double rpow = 1.0;
  for (std::int32_t m = 1; m + 2 <= terms; ++m) {
    rpow /= ro;
    out[m + 1] = rpow * (P[0] * L[m] + P[1] * L[m + 1] + P[2] * L[m + 2]) * factor;
  }
}

namespace {

// TRUE unless the circle about arzcp through the farthest corner lies clear of the expansion's
// region: outside the box's circle, or (outer expansion) inside the box window.
bool MayHoldPoints(std::int32_t box, bool outer, std::int32_t n) {
  const SuperblockDataData& s = SuperblockData;
  const ArelDataData& a = ArelData;
  const Cf zc = a.arzcp(n);
  const float r = a.arradout(n);
  if (outer) return !(s.x1 + r < zc.real() && zc.real() < s.x2 - r && s.y1 + r < zc.imag() && zc.imag() < s.y2 - r);
  return AbsD(zc - s.centre(box)) < static_cast<double>(r) + s.scale;
}

}  // namespace

void ArBoxes(std::int32_t layer, std::int32_t box, Cf z0, float rb, float ro, std::int32_t terms, Cd* scratch,
             Cd* series, Lf& failed) {
  ArelDataData& a = ArelData;
  if (layer < 1 || layer > kMaxLayers || box < 1 || box > kArExpansions) return;
  // A box's lists are rebuilt from layer 1 on: no layer keeps entries of an earlier forming.
  if (layer == 1)
    for (std::int32_t l = 0; l <= kMaxLayers; ++l) a.narbox(l + 1, box) = 0;
  a.narbox(layer + 1, box) = 0;
  if (a.narel <= 0) return;
  const bool outer = box == SbExpansionCount();
  const Cd zc = Widen(z0);
  for (std::int32_t n = 1; n <= a.narel; ++n) {
    // The sign of the element in this layer: a leaky element adds in the layer below its separating
    // layer and subtracts in the one above (as the direct sums, only while both layers exist).
    std::int32_t sign = 0;
    if (a.jarkind(n) == kArLeaky) {
      const std::int32_t m = a.jarside(n);
      if (m < 1 || m > AquitardCount()) continue;
      if (layer == m + 1) sign = 1;
      else if (layer == m) sign = -1;
    } else if (a.jarlayer(n) == layer) {
      sign = a.jarside(n) == 1 ? 1 : -1;
    }
    if (sign == 0) continue;
    a.jarsign(n) = sign;
    const double weight = sign * Widen(a.arsigma(n));
    std::int32_t nearTerms[kArTerms];
    std::int32_t count = 0;
    for (std::int32_t code = 1; code <= kArTerms; ++code) {
      const Lf far = code == 5 ? LfSbFarPoint(box, a.arcorner(1, n), a.arsbfar, a.arsidelen(1, n))
                               : LfSbFarLine(box, Corner(code, n), Corner(code + 1, n), a.arsbfar,
                                             a.arsidelen(code, n));
      if (!IsTrue(far)) {
        nearTerms[count++] = code;
        continue;
      }
      if (terms < 1) continue;
      ArTermSeries(n, code, box, zc, rb, ro, scratch, terms);
      if (outer) {
        SbOuterSource(layer, Corner(code == 5 ? 1 : code, n));
        if (code != 5) SbOuterSource(layer, Corner(code + 1, n));
      }
      for (std::int32_t i = 0; i < terms; ++i) series[i] += weight * scratch[i];
    }
    // Whether points of the expansion may lie inside the element (test flag) or the box lies within
    // it (inside flag). The box relation's crossing test is a quick one, so the point test is also
    // asked for whenever the element's circle reaches the box; for the outer expansion, whenever
    // the element crosses the box window, lies beside it or encloses it.
    bool test = MayHoldPoints(box, outer, n);
    bool within = false;
    if (test) {
      const Cf c[4] = {a.arcorner(1, n), a.arcorner(2, n), a.arcorner(3, n), a.arcorner(4, n)};
      Lf inside = kFalse, encloses = kFalse;
      const Lf crossing = SbPolygonClass(box, 4, c, a.arzcp(n), a.arradin(n), a.arradout(n), inside, encloses);
      if (outer) {
        test = IsTrue(crossing) || IsTrue(inside);
      } else {
        within = IsTrue(encloses);
        test = !within;
      }
    }
    // All terms far: the element still needs an entry (without terms) when it may hold points of
    // the expansion, or its interior term would be missing there.
    if (count == 0 && !test && !within) continue;
    const std::int32_t j = a.narbox(1, box) + 1;
    const std::int32_t limit = outer ? kArOuterEntries : kArBoxEntries;
    if (j > limit) {
      // The counts stay at the entries actually stored.
      MessageLines(1).set(std::string(arel_msg::kBoxFull1) + FmtI(box, 4) + arel_msg::kBoxFull2 + FmtI(limit, 4) +
                          arel_msg::kBoxFull3);
      TermIo(3, 1);
      failed = kTrue;
      return;
    }
    if (outer) {
      a.jarout(j) = sign * n;
      a.naroutterm(j) = count;
      for (std::int32_t t = 1; t <= count; ++t) a.jaroutterm(j)(t) = nearTerms[t - 1];
      a.larouttest(j) = ToLf(test);
    } else {
      a.jarbox(j, box) = sign * n;
      a.narboxterm(j, box) = count;
      for (std::int32_t t = 1; t <= count; ++t) a.jarboxterm(j, box)(t) = nearTerms[t - 1];
      a.larboxtest(j, box) = ToLf(test);
      a.larboxin(j, box) = ToLf(within);
    }
    a.narbox(1, box) = j;
    a.narbox(layer + 1, box) += 1;
  }
}

// [SECTION] Box sums
namespace {

// fn(element n, sign, term count, term codes, test flag, inside flag) over the entries of the layer
// in expansion `box`, which follow those of the layers above.
template <class Fn>
void ForBoxEntries(std::int32_t box, std::int32_t layer, Fn&& fn) {
  const ArelDataData& a = ArelData;
  if (layer < 1 || layer > kMaxLayers || box < 1 || box > SbExpansionCount() || box > kArExpansions) return;
  const std::int32_t count = a.narbox(layer + 1, box);
  if (count < 1) return;
  std::int32_t first = 1;
  for (std::int32_t l = 1; l < layer; ++l) first += a.narbox(l + 1, box);
  if (first + count - 1 > a.narbox(1, box)) return;
  const bool outer = box == SbExpansionCount();
  for (std::int32_t j = first; j < first + count; ++j) {
    if (outer) {
      const std::int32_t e = a.jarout(j);
      fn(e < 0 ? -e : e, e >= 1 ? 1.0f : -1.0f, a.naroutterm(j), a.jaroutterm(j), IsTrue(a.larouttest(j)), false);
    } else {
      const std::int32_t e = a.jarbox(j, box);
      fn(e < 0 ? -e : e, e >= 1 ? 1.0f : -1.0f, a.narboxterm(j, box), a.jarboxterm(j, box),
         IsTrue(a.larboxtest(j, box)), IsTrue(a.larboxin(j, box)));
    }
  }
}

}  // namespace

void ArPotentialBox(Cf& omega, std::int32_t box, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  ForBoxEntries(box, layer,
                [&](std::int32_t n, float sign, std::int32_t terms, const Table1<std::int32_t, kArTerms>& codes,
                    bool test, bool inside) {
                  const float s = sign * ArelData.arsigma(n);
                  Lf corner = kFalse;
                  for (std::int32_t t = 1; t <= terms; ++t) {
                    Cf o;
                    ArTermPotential(o, codes(t), z, n, corner);
                    omega += s * o;
                  }
                  if (IsTrue(corner) || inside || (test && ArPointInElement(z, n)))
                    omega += Cf(s * ArInteriorPotential(z, n), 0.0f);
                });
}

void ArDischargeBox(Cf& w, std::int32_t box, std::int32_t layer, Cf z) {
  w = Cf(0.0f, 0.0f);
  ForBoxEntries(box, layer,
                [&](std::int32_t n, float sign, std::int32_t terms, const Table1<std::int32_t, kArTerms>& codes,
                    bool test, bool inside) {
                  const float s = sign * ArelData.arsigma(n);
                  for (std::int32_t t = 1; t <= terms; ++t) {
                    Cf d;
                    ArTermDischarge(d, codes(t), z, n);
                    w += s * d;
                  }
                  if (inside || (test && ArPointInElement(z, n))) {
                    Cf d;
                    ArInteriorDischarge(d, z, n);
                    w += s * d;
                  }
                });
}

}  // namespace engine
