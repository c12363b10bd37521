// Line sinks: data, reset, field functions, resistance condition, drawing and layout records.
//
// Index:
//   [SECTION] Single-precision complex steps
//   [SECTION] Reset, append and equation count
//   [SECTION] Field functions
//   [SECTION] Resistance condition
//   [SECTION] Drawing and layout records
#include "engine/aquifer/linesink.hpp"

#include <cmath>
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/field/superposition.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/solver/solver.hpp"

namespace engine {

LinesinkArraysData LinesinkArrays;

// [SECTION] Single-precision complex steps
namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

inline Cf ScaleF(float s, Cf a) { return Cf(s * a.real(), s * a.imag()); }
// Quotient of two single complexes in double (conjugate product over the squared modulus), rounded.
inline Cf DivD(Cf num, Cf den) {
  const double dx = den.real();
  const double dy = den.imag();
  const double q = dx * dx + dy * dy;
  const double nx = num.real();
  const double ny = num.imag();
  return Cf(static_cast<float>((nx * dx + ny * dy) / q), static_cast<float>((ny * dx - nx * dy) / q));
}
// Numerator 2z - z1 - z2 of the local coordinate, single.
inline Cf LocalNumerator(Cf z, Cf z1, Cf z2) {
  return Cf(2.0f * z.real() - z1.real() - z2.real(), 2.0f * z.imag() - z1.imag() - z2.imag());
}

constexpr float kEndLimit = 1e-4f;    // |Z +- 1| at or below: the end product is dropped
constexpr float kShiftLimit = 1e-5f;  // distance to the start point below which z is moved
constexpr float kShift = 1e-5f;

// (f) [(Z+1)log(Z+1) - 2 + 2 log((z2-z1)/2) - (Z-1)log(Z-1)] for a factor f already formed.
Cf PotentialTerm(float f, Cf z, Cf z1, Cf z2) {
  Cf Z;
  ZLocal(Z, z, z1, z2);
  const Cf zp(Z.real() + 1.0f, Z.imag());
  const Cf zm(Z.real() - 1.0f, Z.imag());
  const Cf P = AbsD(zp) > static_cast<double>(kEndLimit) ? MulF(zp, std::log(zp)) : Cf(0.0f, 0.0f);
  const Cf M = AbsD(zm) > static_cast<double>(kEndLimit) ? MulF(zm, std::log(zm)) : Cf(0.0f, 0.0f);
  const Cf half = z2 - z1;
  const Cf G = std::log(Cf(half.real() * 0.5f, half.imag() * 0.5f));
  Cf t(P.real() - 2.0f, P.imag());
  t = Cf(t.real() + 2.0f * G.real(), t.imag() + 2.0f * G.imag());
  t = Cf(t.real() - M.real(), t.imag() - M.imag());
  return ScaleF(f, t);
}

// Moves z by 1e-5 in x while it lies closer than 1e-5 to z1, at most twice.
inline void ShiftOffStart(Cf& z, Cf z1) {
  for (int k = 0; k < 2; ++k) {
    const float dist = static_cast<float>(AbsD(z - z1));
    if (!(dist < kShiftLimit)) return;
    z = Cf(z.real() + kShift, z.imag());
  }
}

// Discharge of line sink z1..z2 with strength s at z (z moved off the start point first).
Cf DischargeTerm(float s, Cf& z, Cf z1, Cf z2) {
  ShiftOffStart(z, z1);
  const Cf d = z2 - z1;
  const Cf r = DivD(Cf(1.0f, 0.0f), d);
  const Cf Z = MulF(LocalNumerator(z, z1, z2), r);
  const float f = static_cast<float>(static_cast<double>(kLsInvTwoPi) * AbsD(d));
  const Cf scale = ScaleF(s * f, r);
  const Cf lm = std::log(Cf(Z.real() - 1.0f, Z.imag()));
  const Cf lp = std::log(Cf(Z.real() + 1.0f, Z.imag()));
  return MulF(scale, lm - lp);
}

// Potential of line sink i with its strength.
inline Cf PotentialOf(std::int32_t i, Cf z) {
  const LinesinkArraysData& a = LinesinkArrays;
  const Cf z1 = a.lsStart(i);
  const Cf z2 = a.lsEnd(i);
  const double len = AbsD(z2 - z1);
  const float f = static_cast<float>(static_cast<double>(a.lsStrength(i)) *
                                     (static_cast<double>(kLsInvTwoPi) * 0.5 * len));
  return PotentialTerm(f, z, z1, z2);
}

inline bool LayerInRange(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }

}  // namespace

// [SECTION] Reset, append and equation count
void LsReset() {
  LinesinkArraysData& a = LinesinkArrays;
  a.lsCount = 0;
  a.lsStrength.fill(0.0f);
  a.lsKindCount.fill(0);
  for (auto& l : a.lsLabel) l.blank();
  a.lsBoxFactor = 1.5f;
  a.lsLayer.fill(1);
  // A new model starts with the line sinks' own heads in the resistance conditions.
  a.lsComputedHeadMode = kFalse;
  SolInvalidate();
}

std::int32_t LsAppend(std::int32_t layer, std::int32_t kind, Cf z1, Cf z2, const float* values,
                      const Text<16>& label) {
  LinesinkArraysData& a = LinesinkArrays;
  if (a.lsCount >= kLsMax || kind < 1 || kind > kLsKinds || !LayerInRange(layer)) return 0;
  const std::int32_t n = ++a.lsCount;
  a.lsStart(n) = z1;
  a.lsEnd(n) = z2;
  a.lsLayer(n) = layer;
  a.lsLength(n) = static_cast<float>(AbsD(z2 - z1));
  a.lsControlPoint(n) = Cf((z1.real() + z2.real()) * 0.5f, (z1.imag() + z2.imag()) * 0.5f);
  CpCheckReset();
  a.lsKindList(kind, layer)(++a.lsKindCount(kind, layer)) = n;
  a.lsStrength(n) = 0.0f;
  a.lsResistance(n) = 0.0f;
  a.lsResistance2(n) = 0.0f;
  a.lsSeparationHead(n) = 0.0f;
  a.lsHead(n) = 0.0f;
  a.lsWidth(n) = 0.0f;
  switch (kind) {
    case kLsGiven:
      a.lsStrength(n) = values[0];
      break;
    case kLsHead:
      a.lsHead(n) = values[0];
      break;
    case kLsResistance:
      a.lsResistance(n) = values[0];
      a.lsHead(n) = values[1];
      a.lsWidth(n) = values[2];
      break;
    default:
      a.lsResistance(n) = values[0];
      a.lsResistance2(n) = values[1];
      a.lsSeparationHead(n) = values[2];
      a.lsHead(n) = values[3];
      a.lsWidth(n) = values[4];
      break;
  }
  // The secant of the resistance condition starts from the line sink's own head, not from
  // whatever an earlier line sink left in the slot.
  a.lsControlHead(n) = a.lsHead(n);
  a.lsLabel(n) = label;
  return n;
}

std::int32_t LsCount() { return LinesinkArrays.lsCount; }

std::int32_t LsNumEquations() {
  const LinesinkArraysData& a = LinesinkArrays;
  std::int32_t n = 0;
  const std::int32_t layers = LayerCount();
  for (std::int32_t l = 1; l <= layers; ++l) {
    n += a.lsKindCount(kLsHead, l) + a.lsKindCount(kLsResistance, l) + a.lsKindCount(kLsMultiResistance, l);
  }
  return n;
}

// [SECTION] Field functions
void LsInfluence(Cf& omega, Cf z, Cf z1, Cf z2) {
  const float f = static_cast<float>(static_cast<double>(kLsInvTwoPi) * 0.5 * AbsD(z2 - z1));
  omega = PotentialTerm(f, z, z1, z2);
}

void LsInfluenceDis(Cf& w, Cf& z, Cf z1, Cf z2) { w = DischargeTerm(1.0f, z, z1, z2); }

namespace {

Cf PotentialOfKind(std::int32_t kind, std::int32_t layer, Cf z) {
  const LinesinkArraysData& a = LinesinkArrays;
  Cf sum(0.0f, 0.0f);
  const std::int32_t n = a.lsKindCount(kind, layer);
  const auto& list = a.lsKindList(kind, layer);
  for (std::int32_t j = 1; j <= n; ++j) sum += PotentialOf(list(j), z);
  return sum;
}

Cf DischargeOfKind(std::int32_t kind, std::int32_t layer, Cf& z) {
  const LinesinkArraysData& a = LinesinkArrays;
  Cf sum(0.0f, 0.0f);
  const std::int32_t n = a.lsKindCount(kind, layer);
  const auto& list = a.lsKindList(kind, layer);
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t i = list(j);
    sum += DischargeTerm(a.lsStrength(i), z, a.lsStart(i), a.lsEnd(i));
  }
  return sum;
}

// The line sinks of a layer listed for a box: entries first..last of the box's (or the outer) list.
struct BoxRange {
  const std::int32_t* list = nullptr;  // 1-based view: list[k] for k = first..last
  std::int32_t first = 1;
  std::int32_t last = 0;
};

BoxRange BoxEntries(std::int32_t box, std::int32_t layer) {
  LinesinkArraysData& a = LinesinkArrays;
  BoxRange r;
  if (box < 1 || box > kLsMaxBoxes + 1 || !LayerInRange(layer)) return r;
  const std::int32_t n = a.lsBoxEntries(layer, box);
  if (n < 1) return r;
  std::int32_t offset = 0;
  for (std::int32_t l = 1; l < layer; ++l) offset += a.lsBoxEntries(l, box);
  if (box == SbBoxCount() + 1) {
    r.list = a.lsOuterList.at(1) - 1;
  } else {
    if (box > kLsMaxBoxes) return r;
    r.list = a.lsBoxList.data + (box - 1) * kLsBoxNear - 1;
    if (offset + n > kLsBoxNear) return BoxRange{};
  }
  r.first = offset + 1;
  r.last = offset + n;
  return r;
}

}  // namespace

void LsPotentialGiven(Cf& omega, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  omega = PotentialOfKind(kLsGiven, layer, z);
}

void LsPotential(Cf& omega, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  omega += PotentialOfKind(kLsHead, layer, z);
  omega += PotentialOfKind(kLsResistance, layer, z);
  omega += PotentialOfKind(kLsMultiResistance, layer, z);
}

void LsPotentialBox(Cf& omega, std::int32_t box, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  const BoxRange r = BoxEntries(box, layer);
  for (std::int32_t k = r.first; k <= r.last; ++k) omega += PotentialOf(r.list[k], z);
}

void LsDischargeGiven(Cf& w, std::int32_t layer, Cf& z) {
  w = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  w = DischargeOfKind(kLsGiven, layer, z);
}

void LsDischarge(Cf& w, std::int32_t layer, Cf& z) {
  w = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  w += DischargeOfKind(kLsHead, layer, z);
  w += DischargeOfKind(kLsResistance, layer, z);
  w += DischargeOfKind(kLsMultiResistance, layer, z);
}

void LsDischargeBox(Cf& w, std::int32_t box, std::int32_t layer, Cf& z) {
  w = Cf(0.0f, 0.0f);
  const BoxRange r = BoxEntries(box, layer);
  const LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t k = r.first; k <= r.last; ++k) {
    const std::int32_t i = r.list[k];
    w += DischargeTerm(a.lsStrength(i), z, a.lsStart(i), a.lsEnd(i));
  }
}

// [SECTION] Resistance condition
float LsCpCondition(std::int32_t layer, std::int32_t i, std::int32_t kind, std::int32_t mode) {
  LinesinkArraysData& a = LinesinkArrays;
  if (SolPassCount() == -1) a.lsComputedHeadMode = kTrue;
  const float hStar = a.lsHead(i);
  const Cf cp = a.lsControlPoint(i);
  const float phi = CfPotential(layer, cp).real();
  const bool iterative = IsTrue(a.lsComputedHeadMode);
  float h = 0.0f;
  if (iterative) h = PotentialToHead(layer, phi, cp);
  // Resistance 1 applies while the head compared is at or below the separating head.
  auto resistanceFor = [&](float head) -> float {
    if (kind == kLsResistance) return a.lsResistance(i);
    if (kind == kLsMultiResistance) {
      return a.lsSeparationHead(i) >= head ? a.lsResistance(i) : a.lsResistance2(i);
    }
    return 0.0f;
  };
  if (iterative && phi > 0.0f) {
    const float c = resistanceFor(h);
    const float hPrev = a.lsControlHead(i);
    float result;
    if (std::fabs(h - hPrev) > 1e-20f) {
      result = c * (phi - HeadToPotential(layer, hPrev, cp)) / (h - hPrev);
    } else {
      result = c * TransmissivityAt(layer, h, cp);
    }
    if (mode == 2) a.lsControlHead(i) = h;
    return result;
  }
  const float c = resistanceFor(hStar);
  const float result = TransmissivityAt(layer, hStar, cp) * c;
  a.lsControlHead(i) = hStar;
  return result;
}

// [SECTION] Drawing and layout records
void DrawLinesinks(std::int32_t layer) {
  if (!LayerInRange(layer)) return;
  const LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t kind = 1; kind <= kLsKinds; ++kind) {
    const std::int32_t n = a.lsKindCount(kind, layer);
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t i = a.lsKindList(kind, layer)(j);
      PlotPen(a.lsStart(i), 0);
      PlotPen(a.lsEnd(i), 1);
    }
  }
}

void WriteLinesinkLayout(std::int32_t layer, std::int32_t unit) {
  if (!LayerInRange(layer)) return;
  const LinesinkArraysData& a = LinesinkArrays;
  auto pointLine = [](Cf z) { return FmtE(z.real(), 13, 5, 1) + FmtE(z.imag(), 13, 5, 1); };
  for (std::int32_t kind = 1; kind <= kLsKinds; ++kind) {
    const std::int32_t n = a.lsKindCount(kind, layer);
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t i = a.lsKindList(kind, layer)(j);
      WriteUnitRecord(unit, linesink_msg::kLayoutHeader[kind - 1]);
      WriteUnitRecord(unit, pointLine(a.lsStart(i)));
      WriteUnitRecord(unit, pointLine(a.lsEnd(i)));
    }
  }
}

}  // namespace engine
