// Line sinks: the table, reset, append and counts, drawing and layout records.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Reset, append and equation count
//   [SECTION] Drawing and layout records
#include "engine/aquifer/linesink.hpp"

#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/model/state.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

LinesinkArraysData LinesinkArrays;

// [SECTION] Helpers
namespace {

using Cf = std::complex<float>;


inline bool LayerInRange(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }

// End points of line sink n and what follows from them: its length and control point.
void SetEnds(std::int32_t n, Cf z1, Cf z2) {
  LinesinkArraysData& a = LinesinkArrays;
  a.lsStart(n) = z1;
  a.lsEnd(n) = z2;
  a.lsLength(n) = static_cast<float>(AbsD(z2 - z1));
  a.lsControlPoint(n) = Cf((z1.real() + z2.real()) * 0.5f, (z1.imag() + z2.imag()) * 0.5f);
}

}  // namespace


// [SECTION] Reset, append and equation count
void LsReset() {
  LinesinkArraysData& a = LinesinkArrays;
  // Every slot back to its start (no line sinks, layers 1, blank labels, the line sinks' own heads
  // in the resistance conditions, no box lists), so that a save of the next model carries nothing
  // of this one; the box factor takes its reset value.
  ResetToLoaded(a);
  a.lsBoxFactor = 1.5f;
  LsResetRecordWords();
  SolRestartReference();
}

std::int32_t LsAppend(std::int32_t layer, std::int32_t kind, Cf z1, Cf z2, const float* values,
                      const Text<16>& label) {
  LinesinkArraysData& a = LinesinkArrays;
  if (a.lsCount >= kLsMax || kind < 1 || kind > kLsKinds || !LayerInRange(layer)) return 0;
  const std::int32_t n = ++a.lsCount;
  SetEnds(n, z1, z2);
  a.lsLayer(n) = layer;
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

void LsRemove(std::int32_t n) {
  LinesinkArraysData& a = LinesinkArrays;
  if (n < 1 || n > a.lsCount) return;
  const std::int32_t kind = LsKindOf(n), layer = a.lsLayer(n);
  // Out of its list; the numbers above it one lower in every list.
  Table1<std::int32_t, kLsMax>& list = a.lsKindList(kind, layer);
  std::int32_t& length = a.lsKindCount(kind, layer);
  std::int32_t at = 1;
  while (at <= length && list(at) != n) ++at;
  for (std::int32_t j = at; j < length; ++j) list(j) = list(j + 1);
  --length;
  for (std::int32_t k = 1; k <= kLsKinds; ++k)
    for (std::int32_t l = 1; l <= kMaxLayers; ++l)
      for (std::int32_t j = 1; j <= a.lsKindCount(k, l); ++j)
        if (a.lsKindList(k, l)(j) > n) --a.lsKindList(k, l)(j);
  // The slots above it one down, with the places their ends were typed at.
  for (std::int32_t k = n; k < a.lsCount; ++k) {
    a.lsStart(k) = a.lsStart(k + 1);
    a.lsEnd(k) = a.lsEnd(k + 1);
    CopyTypedPlace(a.lsStart(k), a.lsStart(k + 1));
    CopyTypedPlace(a.lsEnd(k), a.lsEnd(k + 1));
    a.lsControlPoint(k) = a.lsControlPoint(k + 1);
    a.lsStrength(k) = a.lsStrength(k + 1);
    a.lsResistance(k) = a.lsResistance(k + 1);
    a.lsResistance2(k) = a.lsResistance2(k + 1);
    a.lsSeparationHead(k) = a.lsSeparationHead(k + 1);
    a.lsHead(k) = a.lsHead(k + 1);
    a.lsControlHead(k) = a.lsControlHead(k + 1);
    a.lsWidth(k) = a.lsWidth(k + 1);
    a.lsLabel(k) = a.lsLabel(k + 1);
    a.lsLayer(k) = a.lsLayer(k + 1);
    a.lsLength(k) = a.lsLength(k + 1);
  }
  a.lsLayer(a.lsCount) = 1;
  a.lsLabel(a.lsCount).blank();
  --a.lsCount;
  CpCheckReset();
  AdvanceModelGeneration();
  // An unknown strength went: the last solution's constant may not hold for the rest.
  SolRestartReference();
}

std::int32_t LsKindOf(std::int32_t n) {
  const LinesinkArraysData& a = LinesinkArrays;
  if (n < 1 || n > a.lsCount) return 0;
  const std::int32_t layer = a.lsLayer(n);
  for (std::int32_t k = 1; k <= kLsKinds; ++k)
    for (std::int32_t j = 1; j <= a.lsKindCount(k, layer); ++j)
      if (a.lsKindList(k, layer)(j) == n) return k;
  return 0;
}

void LsMoveEnd(std::int32_t n, bool start, std::complex<double> relative) {
  LinesinkArraysData& a = LinesinkArrays;
  if (n < 1 || n > a.lsCount) return;
  const Cf held(static_cast<float>(relative.real()), static_cast<float>(relative.imag()));
  const std::complex<double> other = HeldExactly(start ? a.lsEnd(n) : a.lsStart(n));
  if (start) SetEnds(n, held, a.lsEnd(n));
  else SetEnds(n, a.lsStart(n), held);
  KeepTypedPlace(start ? a.lsStart(n) : a.lsEnd(n), relative);
  KeepTypedPlace(start ? a.lsEnd(n) : a.lsStart(n), other);
  CpCheckReset();
  AdvanceModelGeneration();
}

void LsMoveOrigin(const OriginMove& move) {
  LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t n = 1; n <= a.lsCount; ++n) SetEnds(n, move.Single(a.lsStart(n)), move.Single(a.lsEnd(n)));
  for (std::int32_t j = 1; j <= kLsJoints; ++j) {
    a.lsJoints(j).from = move.Double(a.lsJoints(j).from);
    a.lsJoints(j).to = move.Double(a.lsJoints(j).to);
  }
  CpCheckReset();
  AdvanceModelGeneration();
}

std::int32_t LsReportUntakable() {
  const LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t n = 1; n <= a.lsCount; ++n) {
    const Cf z1 = a.lsStart(n), z2 = a.lsEnd(n);
    const bool finite = std::isfinite(z1.real()) && std::isfinite(z1.imag()) && std::isfinite(z2.real()) &&
                        std::isfinite(z2.imag());
    if (finite && z1 != z2) continue;
    using namespace lsmenu_msg;
    SayWrapped(3, kUntakable1 + std::to_string(n) + kUntakable2 + std::to_string(a.lsLayer(n)) + kUntakable3 +
                      PositionInText(HeldExactly(a.lsStart(n))) + kUntakable4);
    return n;
  }
  return 0;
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
  auto pointLine = [](Cf z) { return PositionXY(z); };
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
