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

void LsMoveOrigin(const OriginMove& move) {
  LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t n = 1; n <= a.lsCount; ++n) SetEnds(n, move.Single(a.lsStart(n)), move.Single(a.lsEnd(n)));
  CpCheckReset();
  AdvanceModelGeneration();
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
