// Area elements: the unit-strength potential and discharge kernels, the group sums of the direct
// branch of the superposition, containment, leakage and the porosity under leaky elements.
//
// Index:
//   [SECTION] Single-precision helpers
//   [SECTION] Potential kernel
//   [SECTION] Discharge kernel
//   [SECTION] Group sums
//   [SECTION] Containment and leakage
//
// Kernels work in the local coordinate Z = (z - c1)/(c2 - c1), which maps the corners to 0, 1, a, b.
// All arithmetic is single precision; every complex quotient is formed in double from single
// operands and rounded; logarithms are principal (imaginary part in (-pi, pi]).
// Per unit strength, Re Omega = (1/2 pi) integral of log|z - zeta| dA over the element plus a
// constant; W = -dPhi/dx + i dPhi/dy = -(1/2 pi) integral of dA/(z - zeta).
#include <cmath>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/arel/arel.hpp"
#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;

// [SECTION] Single-precision helpers
// -i u and i u.
Cf MinusI(Cf u) { return Cf(u.imag(), -u.real()); }
Cf PlusI(Cf u) { return Cf(-u.imag(), u.real()); }

constexpr Cf kTwoPiI(0.0f, kArTwoPi);
constexpr Cf kPiI(0.0f, kArPi);

}  // namespace

// [SECTION] Potential kernel
void ArElementPotential(Cf& omega, Cf z, std::int32_t n) {
  const ArelDataData& a = ArelData;
  const Cf c1 = a.arcorner(1, n);
  const Cf Z = DivQ(z - c1, a.arcorner(2, n) - c1);
  const float s = a.arscale(n);
  const float p1 = a.arpart1(n), p2 = a.arpart2(n);
  const float p12 = p1 + p2;
  const Cf dz = Z - a.arzcloc(n);
  if (AbsD(dz) >= static_cast<double>(a.arfarfac)) {
    const Cf t = DivQ(Cf(1.0f, 0.0f), dz);
    Cf H;
    HornerC(H, kArFarTerms, &a.arfar(1, n), t);
    omega = s * (MulF(t, H) + p12 * LogF(dz));
    return;
  }
  std::int32_t corner = 0;
  for (std::int32_t k = 1; k <= 4 && corner == 0; ++k) {
    if (AbsD(z - a.arcorner(k, n)) <= static_cast<double>(a.artol)) corner = k;
  }
  const Cf C = a.ara(n), D = a.arb(n);
  const float x = Z.real(), y = Z.imag(), cx = C.real(), cy = C.imag();
  const Cf one(1.0f, 0.0f);
  const Cf M(2.0f * cx * x - x * x - cx * cx, 2.0f * cx * y);
  const Cf ZZ = MulF(Z, Z);
  const Cf ZC = Z - C;
  const Cf ZC2 = MulF(ZC, ZC);
  const Cf P1 = MinusI(ZZ - x * x) - p1;
  const Cf P2 = MinusI(MulF(a.are2(n), ZC2) + M);
  const Cf P3 = MinusI(MulF(a.are3(n), ZC2) + M);
  const Cf P4 = PlusI(MulF(a.are4(n), ZZ) - x * x) - p2;
  const Cf ZD = Z - D;
  const Cf Z1 = Z - one;
  auto L1 = [&] { return LogF(DivQ(Z, Z1)); };
  auto L2 = [&] { return LogF(DivQ(Z1, ZC)); };
  auto L3 = [&] { return LogF(DivQ(ZC, ZD)); };
  auto L4 = [&] { return LogF(DivQ(Z, ZD)); };
  Cf sum;
  switch (corner) {
    case 1:
      sum = MulF(P2, L2()) + MulF(P3, L3()) + p12 * (kPiI - 1.5f) + p2 * (kTwoPiI + LogF(DivQ(ZD, Z1)));
      break;
    case 2: sum = MulF(P3, L3()) + MulF(P4, L4()) + p1 * (kTwoPiI + LogF(DivQ(ZC, Z))) - 1.5f * p12; break;
    case 3:
      sum = MulF(P1, L1()) + MulF(P4, L4()) + (2.0f * cx * cy) * (kTwoPiI + LogF(DivQ(Z1, ZD))) +
            p12 * (LogF(C) - 1.5f);
      break;
    case 4:
      sum = MulF(P1, L1()) + MulF(P2, L2()) - (p2 + D.real() * D.imag()) * (kTwoPiI + LogF(DivQ(Z, ZC))) +
            p12 * (LogF(D) - 1.5f);
      break;
    default:
      sum = p12 * (LogF(Z) - 1.5f) + MulF(P1, L1()) + MulF(P2, L2()) + MulF(P3, L3()) + MulF(P4, L4());
      break;
  }
  omega = s * sum;
}

// [SECTION] Discharge kernel
namespace {

// B = -2i sum lambda_k l_k and 1/d of element n at z; z is moved by artol in x when it lies within
// artol of a corner, where the closed form holds 0 log 0.
void DischargeParts(Cf& B, Cf& rd, Cf z, std::int32_t n) {
  const ArelDataData& a = ArelData;
  for (std::int32_t k = 1; k <= 4; ++k) {
    if (AbsD(z - a.arcorner(k, n)) < static_cast<double>(a.artol)) {
      z += a.artol;
      break;
    }
  }
  const Cf c1 = a.arcorner(1, n);
  const Cf one(1.0f, 0.0f);
  rd = DivQ(one, a.arcorner(2, n) - c1);
  const Cf Z = MulF(z - c1, rd);
  const Cf C = a.ara(n), D = a.arb(n);
  const Cf Z1 = Z - one, ZC = Z - C, ZD = Z - D;
  const Cf l1 = LogF(MulF(Z1, DivQ(one, Z)));
  const Cf l2 = LogF(MulF(ZC, DivQ(one, Z1)));
  const Cf l3 = LogF(MulF(ZD, DivQ(one, ZC)));
  const Cf l4 = -LogF(MulF(ZD, DivQ(one, Z)));
  const Cf lam1 = Z - Z.real();
  const Cf lam2 = MulF(a.are2(n), ZC) - ZC.real();
  const Cf lam3 = MulF(a.are3(n), ZC) - ZC.real();
  const Cf lam4 = MulF(a.are4(n), Z) - Z.real();
  const Cf sum = MulF(lam1, l1) + MulF(lam2, l2) + MulF(lam3, l3) + MulF(lam4, l4);
  B = Cf(2.0f * sum.imag(), -2.0f * sum.real());  // -2i sum
}

// sigma K_n(z), formed as ((s sigma) (1/d)) B.
Cf StrengthDischarge(Cf z, std::int32_t n, float sigma) {
  Cf B, rd;
  DischargeParts(B, rd, z, n);
  return MulF((ArelData.arscale(n) * sigma) * rd, B);
}

}  // namespace

void ArElementDischarge(Cf& w, Cf z, std::int32_t n) {
  Cf B, rd;
  DischargeParts(B, rd, z, n);
  w = MulF(rd, ArelData.arscale(n) * B);
}

// [SECTION] Group sums
namespace {

// fn(element, sign) over the layer's solved groups: resistance lists (top +, bottom -), then the
// multi-resistance lists, then the leaky elements of the separating layer above (+) and below (-).
template <class Fn>
void ForSolved(std::int32_t layer, Fn&& fn) {
  const ArelDataData& a = ArelData;
  if (layer < 1 || layer > kMaxLayers) return;
  for (std::int32_t s = 1; s <= 2; ++s)
    for (std::int32_t j = 1; j <= a.narr(layer, s); ++j) fn(a.jarptrr(layer, s)(j), s == 1 ? 1.0f : -1.0f);
  for (std::int32_t s = 1; s <= 2; ++s)
    for (std::int32_t j = 1; j <= a.narmr(layer, s); ++j) fn(a.jarptrmr(layer, s)(j), s == 1 ? 1.0f : -1.0f);
  if (layer >= 2)
    for (std::int32_t j = 1; j <= a.narl(layer - 1); ++j) fn(a.jarptrl(layer - 1)(j), 1.0f);
  if (layer <= AquitardCount() && layer <= kArBoundaries)
    for (std::int32_t j = 1; j <= a.narl(layer); ++j) fn(a.jarptrl(layer)(j), -1.0f);
}

template <class Fn>
void ForGiven(std::int32_t layer, Fn&& fn) {
  const ArelDataData& a = ArelData;
  if (layer < 1 || layer > kMaxLayers) return;
  for (std::int32_t s = 1; s <= 2; ++s)
    for (std::int32_t j = 1; j <= a.narg(layer, s); ++j) fn(a.jarptrg(layer, s)(j), s == 1 ? 1.0f : -1.0f);
}

}  // namespace

void ArPotentialGiven(Cf& omega, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  if (ArelData.narel <= 0) return;
  ForGiven(layer, [&](std::int32_t n, float sign) {
    Cf o;
    ArElementPotential(o, z, n);
    omega += (sign * ArelData.arsigma(n)) * o;
  });
}

void ArPotential(Cf& omega, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  if (ArelData.narel <= 0) return;
  ForSolved(layer, [&](std::int32_t n, float sign) {
    Cf o;
    ArElementPotential(o, z, n);
    omega += (sign * ArelData.arsigma(n)) * o;
  });
}

void ArDischargeGiven(Cf& w, std::int32_t layer, Cf z) {
  w = Cf(0.0f, 0.0f);
  ForGiven(layer, [&](std::int32_t n, float sign) { w += StrengthDischarge(z, n, sign * ArelData.arsigma(n)); });
}

void ArDischarge(Cf& w, std::int32_t layer, Cf z) {
  w = Cf(0.0f, 0.0f);
  ForSolved(layer, [&](std::int32_t n, float sign) { w += StrengthDischarge(z, n, sign * ArelData.arsigma(n)); });
}

// [SECTION] Containment and leakage
bool ArPointInElement(Cf z, std::int32_t n) {
  const ArelDataData& a = ArelData;
  const Cf c[4] = {a.arcorner(1, n), a.arcorner(2, n), a.arcorner(3, n), a.arcorner(4, n)};
  if (IsTrue(a.larconvex(n))) {
    for (int k = 0; k < 4; ++k) {
      Cf Z;
      ZLocal(Z, z, c[k], c[(k + 1) % 4]);
      if (!(Z.imag() >= 0.0f)) return false;
    }
    return true;
  }
  return IsTrue(PointInVertexList(z, 4, c));
}

namespace {

float ContainingSum(const Table1<std::int32_t, kArMax>& list, std::int32_t count, Cf z) {
  float sum = 0.0f;
  for (std::int32_t j = 1; j <= count; ++j) {
    const std::int32_t n = list(j);
    if (ArPointInElement(z, n)) sum += ArelData.arsigma(n);
  }
  return sum;
}

}  // namespace

float ArLeakageGiven(std::int32_t layer, std::int32_t boundary, Cf z) {
  const ArelDataData& a = ArelData;
  if (a.narel <= 0 || layer < 1 || layer > kMaxLayers) return 0.0f;
  const std::int32_t side = boundary == layer ? 1 : 2;
  return ContainingSum(a.jarptrg(layer, side), a.narg(layer, side), z);
}

float ArLeakage(std::int32_t layer, std::int32_t boundary, Cf z) {
  const ArelDataData& a = ArelData;
  if (a.narel <= 0 || layer < 1 || layer > kMaxLayers) return 0.0f;
  const std::int32_t side = boundary == layer ? 1 : 2;
  float sum = ContainingSum(a.jarptrr(layer, side), a.narr(layer, side), z);
  sum += ContainingSum(a.jarptrmr(layer, side), a.narmr(layer, side), z);
  const std::int32_t b = boundary - 1;
  if (b >= 1 && b <= LayerCount() - 1 && b <= kArBoundaries) sum += ContainingSum(a.jarptrl(b), a.narl(b), z);
  return sum;
}

float ArLeakyPorosity(std::int32_t m, Cf z) {
  const ArelDataData& a = ArelData;
  const std::int32_t b = -m;
  if (b < 1 || b > kArBoundaries) return 0.0f;
  float porosity = 0.0f;
  for (std::int32_t j = 1; j <= a.narl(b); ++j) {
    const std::int32_t n = a.jarptrl(b)(j);
    if (ArPointInElement(z, n)) porosity = a.arporo(n);
  }
  return porosity;
}

}  // namespace engine
