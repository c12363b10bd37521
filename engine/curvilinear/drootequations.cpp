// Double-root elements: the family's share of the assembly pass (control points, known values,
// matrix coefficients, stored coefficients). The family has no accuracy check.
//
// Index:
//   [SECTION] Family order
//   [SECTION] Phase 1: control points
//   [SECTION] Phase 2: known values
//   [SECTION] Phase 3: matrix row
//   [SECTION] Phase 4: solution
//
// Every element has as many control points as degrees of freedom, and all of them form one exact
// block. Conditions at a control point z_c of an element from z_a to z_b, e = (z_b - z_a)/|z_b - z_a|,
// Q_s = Re(W e), Q_n = Im(W e) (towards the right side), k the conductivity at z_c:
//   crack (cpType 4):            Q_s + (k/T)(Psi_left - Psi_right) = 0
//   canal (1):                   Phi = Phi(canal head at the element's midpoint)
//   leaky wall (3):              Q_n - (Phi_left - Phi_right)/(c k) = 0
//   drain (-1):                  Phi(z_c) - Phi(z_a) = 0
//   impermeable wall (-2):       Psi(z_c) - Psi(z_a) = 0
// Influences are single precision and widened where they enter the pass arrays.
#include <cmath>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

const Cf kMinusI(0.0f, -1.0f);

// [SECTION] Family order
// fn(layer, n) for the elements of layers first..last: per layer kinds 1 to 5, each in table order.
template <class Fn>
void ForElements(std::int32_t first, std::int32_t last, Fn&& fn) {
  if (DrootData.count <= 0) return;
  for (std::int32_t l = first < 1 ? 1 : first; l <= last && l <= kMaxLayers; ++l) {
    for (std::int32_t kind = 1; kind <= kDrKinds; ++kind) {
      const std::int32_t start = DrGroupFirst(l, kind);
      for (std::int32_t n = start; n < start + DrGroupCount(l, kind) && n <= DrootData.count; ++n) fn(l, n);
    }
  }
}

bool IsWall(std::int32_t n) { return DrootData.kind(n) == kDrLeakyWall || DrootData.kind(n) == kDrImpermeable; }

// Control point j (1..c) of element n, single precision.
Cf ControlPoint(std::int32_t n, std::int32_t j) {
  const DrootDataData& d = DrootData;
  const Cf za = d.z1(n);
  const Cf dz = d.z2(n) - za;
  const std::int32_t c = d.controlPoints(n);
  const std::int32_t kind = d.kind(n);
  if (kind == kDrDrain || kind == kDrImpermeable) {
    return za + Cf(dz.real() * static_cast<float>(j), dz.imag() * static_cast<float>(j)) / static_cast<float>(c);
  }
  if (c == 1) return za + dz / 2.0f;
  const float eps = kind == kDrCanal ? 0.0f : d.tolerance;
  const Cf u(eps * dz.real(), eps * dz.imag());
  const Cf span = dz - 2.0f * u;
  const float f = static_cast<float>(j - 1);
  return za + u + Cf(span.real() * f, span.imag() * f) / static_cast<float>(c - 1);
}

// Unit direction of element n: d/|d|, the length in double.
Cf Direction(std::int32_t n) {
  const Cf dz = DrootData.z2(n) - DrootData.z1(n);
  return Narrow(Widen(dz) / AbsD(dz));
}

}  // namespace

// [SECTION] Phase 1: control points
void DRPZC(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
           std::int32_t& blockTop) {
  const DrootDataData& d = DrootData;
  if (d.count <= 0) return;
  bool stopped = false;
  ForElements(firstLayer, lastLayer, [&](std::int32_t l, std::int32_t n) {
    if (stopped) return;
    const std::int32_t c = d.controlPoints(n);
    if (c <= 0) {
      Say(3, droot_msg::kNoControlPoints);
      stopped = true;
      return;
    }
    const std::int32_t kind = d.kind(n);
    for (std::int32_t j = 1; j <= c; ++j) {
      ++count;
      if (count > cp.cpPosition.n) continue;  // beyond the arrays: only counted (the solver reports)
      cp.cpPosition(count) = Widen(ControlPoint(n, j));
      cp.cpLayer(count) = l;
      cp.cpSecondLayer(count) = l;
      cp.cpFactor(count) = 1.0;
      cp.cpSecondFactor(count) = 0.0;
      if (cp.cpVarelFactor.p != nullptr) cp.cpVarelFactor(count) = 1.0;
      if (cp.cpVarelFactor2.p != nullptr) cp.cpVarelFactor2(count) = 1.0;
      if (cp.cpElement.p != nullptr) cp.cpElement(count) = 0;
      cp.cpSecondPoint(count) = Cd(0.0, 0.0);
      switch (kind) {
        case kDrCrack:
          cp.cpType(count) = 4;
          cp.cpSecondPoint(count) = Widen(Direction(n));
          break;
        case kDrCanal: cp.cpType(count) = 1; break;
        case kDrLeakyWall:
          cp.cpType(count) = 3;
          cp.cpSecondPoint(count) = Widen(Direction(n));
          break;
        case kDrDrain:
          cp.cpType(count) = -1;
          cp.cpSecondPoint(count) = Widen(d.z1(n));
          cp.cpSecondFactor(count) = 1.0;
          break;
        default:
          cp.cpType(count) = -2;
          cp.cpSecondPoint(count) = Widen(d.z1(n));
          cp.cpSecondFactor(count) = 1.0;
          break;
      }
    }
  });
  if (stopped) return;
  if (count < cp.blockFirstCp(blockTop)) return;
  ++blockTop;
  cp.blockFirstCp(blockTop) = count + 1;
  cp.blockFirstEq(blockTop) = cp.blockFirstEq(blockTop - 1) + (count + 1 - cp.blockFirstCp(blockTop - 1));
}

// [SECTION] Phase 2: known values
void DrKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp) {
  const DrootDataData& d = DrootData;
  ForElements(1, layers, [&](std::int32_t l, std::int32_t n) {
    const std::int32_t kind = d.kind(n);
    for (std::int32_t j = 1; j <= d.controlPoints(n); ++j) {
      ++counter;
      const Cd z = cp.cpPosition(counter);
      const Cd s = cp.cpSecondPoint(counter);
      Cd omega, omegaS, w;
      double value = 0.0;
      switch (kind) {
        case kDrCrack:
          GivenDischargeAtD(w, l, z);
          value = -(s * w).real();
          break;
        case kDrCanal: {
          const Cf zm = (d.z1(n) + d.z2(n)) / 2.0f;
          GivenPotentialAtD(omega, l, z);
          value = Widen(HeadToPotential(l, d.head(n), zm)) - omega.real();
          break;
        }
        case kDrLeakyWall:
          GivenDischargeAtD(w, l, z);
          value = -(s * w).imag();
          break;
        case kDrDrain:
          GivenPotentialAtD(omegaS, l, s);
          GivenPotentialAtD(omega, l, z);
          value = omegaS.real() - omega.real();
          break;
        default:
          GivenPotentialAtD(omegaS, l, s);
          GivenPotentialAtD(omega, l, z);
          value = omegaS.imag() - omega.imag();
          break;
      }
      knownValues(counter) = value;
    }
  });
}

// [SECTION] Phase 3: matrix row
// The jump across an element enters a crack row only from a crack and a leaky-wall row only from a
// leaky wall on whose line the point lies: only they carry the transmissivity or resistance of the
// condition.
void DrMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row) {
  const DrootDataData& d = DrootData;
  cp.cpOwnScaling(i) = kFalse;
  const Cf zc = Narrow(cp.cpPosition(i));
  const Cf second = Narrow(cp.cpSecondPoint(i));
  const std::int32_t layer1 = cp.cpLayer(i);
  const std::int32_t layer2 = cp.cpSecondLayer(i);
  const std::int32_t type = cp.cpType(i);
  const std::int32_t t = type < 0 ? -type : type;
  ForElements(1, layers, [&](std::int32_t l, std::int32_t n) {
    const Cf z1 = d.z1(n), z2 = d.z2(n);
    const bool wall = IsWall(n);
    for (std::int32_t j = 1; j <= d.controlPoints(n); ++j) {
      const std::int32_t c = ++rowLength;
      row.rowCoef(c) = 0.0;
      row.rowCoef2(c) = 0.0;
      row.colPrescaled(c) = kFalse;
      if ((layer1 != l && layer2 != l) || t < 1 || t > 5 || t == 5) continue;
      Cf zeta;
      if (t == 1 || t == 2) {
        auto part = [&](Cf z) {
          Cf omega;
          DrCoef(omega, 0, n, j, z, z1, z2, zeta, kFalse);
          if (wall) omega = MulF(kMinusI, omega);
          return Widen(t == 1 ? omega.real() : omega.imag());
        };
        if (type < 0 && layer2 == l) row.rowCoef2(c) = part(second);
        if (layer1 == l) row.rowCoef(c) = part(zc);
        continue;
      }
      if (layer1 != l) continue;
      Cf w;
      DrCoef(w, 1, n, j, zc, z1, z2, zeta, kFalse);
      if (wall) w = MulF(kMinusI, w);
      const Cf v = MulF(second, w);
      double coef = t == 3 ? v.imag() : v.real();
      const float r = d.radius;
      const bool onLine = std::fabs(AbsF(zeta) - r) <= 1e-5f * r;
      const bool carries = (t == 4 && d.kind(n) == kDrCrack) || (t == 3 && d.kind(n) == kDrLeakyWall);
      if (onLine && carries) {
        Cf left = zeta.imag() >= 0.0f ? zeta : std::conj(zeta);
        Cf right = std::conj(left);
        Cf fl, fr;
        DrCoef(fl, 0, n, j, zc, z1, z2, left, kTrue);
        DrCoef(fr, 0, n, j, zc, z1, z2, right, kTrue);
        const float jump = fl.imag() - fr.imag();
        const float k = CondAt(l, zc);
        if (t == 3) {
          coef -= Widen(jump / (d.resistance(n) * k));
        } else {
          coef -= Widen(jump / (-d.transmissivity(n) / k));
        }
      }
      row.rowCoef(c) = coef;
    }
  });
}

// [SECTION] Phase 4: solution
void DrZeroStrengths() {
  DrootDataData& d = DrootData;
  for (std::int32_t k = 1; k <= d.polyTotal && k <= kDrStoreSize; ++k) d.polyStore(k) = 0.0f;
  for (std::int32_t k = 1; k <= d.poleTotal && k <= kDrStoreSize; ++k) d.poleStore(k) = std::complex<float>(0.0f, 0.0f);
}

void DrStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter) {
  DrootDataData& d = DrootData;
  ForElements(1, layers, [&](std::int32_t, std::int32_t n) {
    const std::int32_t poly = d.polyOffset(n);
    for (std::int32_t k = 0; k < d.polyTerms(n); ++k) d.polyStore(poly + k) = static_cast<float>(solution(++counter));
    const std::int32_t p = d.poles(n), m = d.poleOrder(n);
    if (p < 2) return;
    const std::int32_t pole = d.poleOffset(n);
    for (std::int32_t j = 1; j <= p; ++j) {
      for (std::int32_t k = 0; k < m; ++k) {
        const float re = static_cast<float>(solution(++counter));
        const float im = (j == 1 || j == p) ? 0.0f : static_cast<float>(solution(++counter));
        d.poleStore(pole + (j - 1) * m + k) = Cf(re, im);
      }
    }
  });
}

}  // namespace engine
