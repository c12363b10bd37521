// Double-root elements: the map of an element onto the circle |zeta| = R, the element function in
// its two modes, the layer sums, the unit influences of the degrees of freedom, the map back to the
// plane, the drawing and the layout records.
//
// Index:
//   [SECTION] Single-precision helpers
//   [SECTION] Map and poles
//   [SECTION] Element function and layer sums
//   [SECTION] Unit influences
//   [SECTION] Map back, drawing and layout
//
// Element n from z1 to z2, R the current radius, rho its pole radius:
//   Z = (2z - z1 - z2)/(z2 - z1), chi = Z + sqrt(Z - 1) sqrt(Z + 1), zeta = R chi, w = 1/zeta;
//   poles J_j = rho exp(i (j - 1) pi/(P - 1)), j = 1..P, with images conj(J_j);
//   F(zeta) = [canal] (a_N/2 pi) ln zeta + sum_{k=1}^{N'} a_k w^k
//           + sum_j ( J_j sum_m c_jm u_j^m + conj(J_j) sum_m conj(c_jm) ubar_j^m ),
//   u_j = 1/(zeta - J_j), ubar_j = 1/(zeta - conj(J_j)), N' = N - 1 for a canal, else N.
//   Omega = F for cracks, canals and drains; Omega = -i F for leaky and impermeable walls;
//   W = -dOmega/dzeta dzeta/dz.
// Degrees of freedom k = 1..N + 2 M (P - 1): a_1..a_N; Re c_11..Re c_1M (pole 1, on the real axis);
// per middle pole j = 2..P-1: Re c_j1, Im c_j1, ..., Re c_jM, Im c_jM; Re c_P1..Re c_PM (pole P).
// Everything single precision; every complex quotient is formed in double and rounded.
#include <cmath>
#include <string>

#include "engine/curvilinear/droot.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;

constexpr float kPi = 3.1415927f;
constexpr float kInvTwoPi = 0.15915494f;
const Cf kI(0.0f, 1.0f);

// [SECTION] Single-precision helpers
// a / b in double from single operands, rounded.
Cf DivF(Cf a, Cf b) { return Narrow(CDivConj(Widen(a), Widen(b))); }
// A negative-zero imaginary part taken as +0, so that a value on a cut is the one from above.
Cf UpperZero(Cf z) { return z.imag() == 0.0f ? Cf(z.real(), 0.0f) : z; }
Cf Scale(Cf z, float s) { return Cf(z.real() * s, z.imag() * s); }
Cf PowF(Cf z, std::int32_t m) {
  Cf p = z;
  for (std::int32_t k = 2; k <= m; ++k) p = MulF(p, z);
  return p;
}

// Pole j of element n (no checks).
Cf PolePosition(std::int32_t n, std::int32_t j) {
  const DrootDataData& d = DrootData;
  const float theta = static_cast<float>(j - 1) * kPi / static_cast<float>(d.poles(n) - 1);
  return Cf(d.poleRadius(n) * std::cos(theta), d.poleRadius(n) * std::sin(theta));
}

void CheckPoles(std::int32_t n, std::int32_t j) {
  using namespace droot_msg;
  const std::int32_t p = DrootData.poles(n);
  if (p == 1) FatalStop(kIllegalCall);
  if (j > p || p < 1) FatalStop(kIllegalPoleNumber);
}

}  // namespace

// [SECTION] Map and poles
void DrZeta(Cf& zeta, Cf z, Cf z1, Cf z2) {
  const Cf num(2.0f * z.real() - z1.real() - z2.real(), 2.0f * z.imag() - z1.imag() - z2.imag());
  const Cf Z = DivF(num, z2 - z1);
  const Cf root = MulF(std::sqrt(UpperZero(Z - 1.0f)), std::sqrt(UpperZero(Z + 1.0f)));
  zeta = Scale(Z + root, DrootData.radius);
}

void DrDzetaDz(Cf& result, Cf z, Cf z1, Cf z2, Cf& zeta, Lf zetaGiven) {
  if (!IsTrue(zetaGiven)) DrZeta(zeta, z, z1, z2);
  const float r = DrootData.radius;
  const Cf zeta2 = MulF(zeta, zeta);
  const Cf num = Scale(zeta2, 4.0f * r);
  const Cf den = MulF(zeta2 - Cf(r * r, 0.0f), z2 - z1);
  result = DivF(num, den);
}

void DrPoleAt(Cf& result, std::int32_t n, std::int32_t j) {
  CheckPoles(n, j);
  result = PolePosition(n, j);
}

// [SECTION] Element function and layer sums
void CFDRDL(Cf& result, std::int32_t mode, std::int32_t n, Cf z) {
  const DrootDataData& d = DrootData;
  const Cf z1 = d.z1(n), z2 = d.z2(n);
  const std::int32_t kind = d.kind(n);
  const std::int32_t nTerms = d.polyTerms(n);
  const std::int32_t nPoly = kind == kDrCanal ? nTerms - 1 : nTerms;
  const std::int32_t p = d.poles(n), m = d.poleOrder(n);
  const float* a = &d.polyStore(d.polyOffset(n));
  Cf zeta;
  DrZeta(zeta, z, z1, z2);
  const Cf w = DivF(Cf(1.0f, 0.0f), zeta);
  Cf conjCoef[kDrMaxPoleOrder];
  Cf f(0.0f, 0.0f);
  Cf t;
  if (mode == 1) {
    if (kind == kDrCanal) f += MulF(Cf(a[nTerms - 1] * kInvTwoPi, 0.0f), w);
    if (nPoly >= 1) {
      LaurentZDerivW(t, nPoly, a, w);
      f += t;
    }
  } else {
    if (kind == kDrCanal) f += MulF(Cf(a[nTerms - 1] * kInvTwoPi, 0.0f), std::log(UpperZero(zeta)));
    if (nPoly >= 1) {
      HornerZ(t, nPoly, a, w);
      f += MulF(w, t);
    }
  }
  for (std::int32_t j = 1; j <= p; ++j) {
    CheckPoles(n, j);
    const Cf* c = &d.poleStore(d.poleOffset(n) + (j - 1) * m);
    for (std::int32_t k = 0; k < m && k < kDrMaxPoleOrder; ++k) conjCoef[k] = std::conj(c[k]);
    const Cf pole = PolePosition(n, j);
    const Cf image = std::conj(pole);
    const Cf u = DivF(Cf(1.0f, 0.0f), zeta - pole);
    const Cf ub = DivF(Cf(1.0f, 0.0f), zeta - image);
    if (mode == 1) {
      LaurentCDerivW(t, m, c, u);
      f += MulF(pole, t);
      LaurentCDerivW(t, m, conjCoef, ub);
      f += MulF(image, t);
    } else {
      HornerC(t, m, c, u);
      f += MulF(pole, MulF(u, t));
      HornerC(t, m, conjCoef, ub);
      f += MulF(image, MulF(ub, t));
    }
  }
  if (kind == kDrLeakyWall || kind == kDrImpermeable) f = MulF(-kI, f);
  if (mode != 1) {
    result = f;
    return;
  }
  Cf dzdz;
  DrDzetaDz(dzdz, z, z1, z2, zeta, kTrue);
  result = -MulF(f, dzdz);
}

namespace {

void LayerSum(Cf& result, std::int32_t mode, std::int32_t layer, Cf z) {
  result = Cf(0.0f, 0.0f);
  if (DrootData.count <= 0 || layer < 1 || layer > kMaxLayers) return;
  for (std::int32_t kind = 1; kind <= kDrKinds; ++kind) {
    const std::int32_t first = DrGroupFirst(layer, kind);
    const std::int32_t last = first + DrGroupCount(layer, kind) - 1;
    for (std::int32_t n = first; n <= last && n <= DrootData.count; ++n) {
      Cf v;
      CFDRDL(v, mode, n, z);
      result += v;
    }
  }
}

}  // namespace

void DrPotential(Cf& omega, std::int32_t layer, Cf z) { LayerSum(omega, 0, layer, z); }
void DrDischarge(Cf& w, std::int32_t layer, Cf z) { LayerSum(w, 1, layer, z); }

// [SECTION] Unit influences
void DrCoef(Cf& result, std::int32_t mode, std::int32_t n, std::int32_t k, Cf z, Cf z1, Cf z2, Cf& zeta,
            Lf zetaGiven) {
  const DrootDataData& d = DrootData;
  if (!IsTrue(zetaGiven)) DrZeta(zeta, z, z1, z2);
  const std::int32_t nTerms = d.polyTerms(n);
  Cf dzdz(0.0f, 0.0f);
  if (mode == 1) DrDzetaDz(dzdz, z, z1, z2, zeta, kTrue);
  if (k <= nTerms) {
    const Cf w = DivF(Cf(1.0f, 0.0f), zeta);
    if (d.kind(n) == kDrCanal && k == nTerms) {
      result = mode == 1 ? Scale(MulF(dzdz, w), -kInvTwoPi) : Scale(std::log(UpperZero(zeta)), kInvTwoPi);
      return;
    }
    if (mode == 1) {
      result = Scale(MulF(PowF(w, k + 1), dzdz), static_cast<float>(k));
    } else {
      result = PowF(w, k);
    }
    return;
  }
  // Pole term: pole j, term m, real or imaginary part of c_jm.
  const std::int32_t p = d.poles(n), order = d.poleOrder(n);
  if (p < 1) FatalStop(droot_msg::kIllegalPoleNumber);
  const std::int32_t r = k - nTerms;
  std::int32_t j = 1, m = r;
  bool imaginary = false;
  if (r > order) {
    const std::int32_t middle = 2 * order * (p - 2);
    if (r > order + middle) {
      j = p;
      m = r - order - middle;
    } else {
      const std::int32_t q = r - order - 1;
      j = 2 + q / (2 * order);
      m = (q % (2 * order)) / 2 + 1;
      imaginary = q % 2 == 1;
    }
  }
  CheckPoles(n, j);
  const Cf pole = PolePosition(n, j);
  const Cf image = std::conj(pole);
  const Cf u = DivF(Cf(1.0f, 0.0f), zeta - pole);
  const Cf ub = DivF(Cf(1.0f, 0.0f), zeta - image);
  const std::int32_t power = mode == 1 ? m + 1 : m;
  const Cf a = MulF(pole, PowF(u, power));
  const Cf b = MulF(image, PowF(ub, power));
  Cf v = imaginary ? MulF(kI, a - b) : a + b;
  if (mode == 1) v = Scale(MulF(v, dzdz), static_cast<float>(m));
  result = v;
}

// [SECTION] Map back, drawing and layout
void DrPointAt(Cf& result, std::int32_t n, Cf zeta) {
  const DrootDataData& d = DrootData;
  const float r = d.radius;
  const Cf Z = Scale(Cf(zeta.real() / r, zeta.imag() / r) + DivF(Cf(r, 0.0f), zeta), 0.5f);
  const Cf z1 = d.z1(n), z2 = d.z2(n);
  result = Scale(z1 + z2 + MulF(Z, z2 - z1), 0.5f);
}

namespace {

// fn(point, kind) for each pole (kind 1) and image (kind 2) of element n, as physical points.
template <class Fn>
void ForPolePoints(std::int32_t n, Fn&& fn) {
  const std::int32_t p = DrootData.poles(n);
  if (!IsTrue(DrootData.drawPoles) || p <= 0) return;
  for (std::int32_t j = 1; j <= p; ++j) {
    Cf pole, at;
    DrPoleAt(pole, n, j);
    DrPointAt(at, n, pole);
    fn(at, 1);
    DrPointAt(at, n, std::conj(pole));
    fn(at, 2);
  }
}

}  // namespace

void DrDraw(std::int32_t layer) {
  const DrootDataData& d = DrootData;
  for (std::int32_t n = 1; n <= d.count; ++n) {
    if (d.layer(n) != layer) continue;
    PlotPen(d.z1(n), 0);
    PlotPen(d.z2(n), 1);
    ForPolePoints(n, [](Cf at, std::int32_t) { PlotPen(at, -1); });
  }
}

void DrWriteLayout(std::int32_t layer, std::int32_t unit) {
  using namespace droot_msg;
  const DrootDataData& d = DrootData;
  auto pointLine = [](Cf z) { return PositionXY(z); };
  for (std::int32_t n = 1; n <= d.count; ++n) {
    if (d.layer(n) != layer) continue;
    WriteUnitRecord(unit, kLayoutElement);
    WriteUnitRecord(unit, pointLine(d.z1(n)));
    WriteUnitRecord(unit, pointLine(d.z2(n)));
    ForPolePoints(n, [&](Cf at, std::int32_t which) {
      WriteUnitRecord(unit, which == 1 ? kLayoutPole : kLayoutImage);
      WriteUnitRecord(unit, pointLine(at));
    });
  }
}

}  // namespace engine
