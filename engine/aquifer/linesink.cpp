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
#include "engine/model/records.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/model/state.hpp"
#include "engine/model/superblock.hpp"

namespace engine {

LinesinkArraysData LinesinkArrays;

// [SECTION] Helpers
namespace {

using Cf = std::complex<float>;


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

// [SECTION] Draw and records
namespace linesink_msg {
inline constexpr const char* kRecLs1 = "+++NUMBER OF LINE-SINKS READ FROM RESTART FILE IS ";
inline constexpr const char* kRecLs2 = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";
inline constexpr const char* kRecLs3 = "); I/O ABORTED+++";
}  // namespace linesink_msg

namespace {
// Per-line-sink box words that no routine of the line sinks uses; kept as read.
struct LsSpareData {
  Table1<std::int32_t, kLsMax> boxWord1{};
  Table1<std::int32_t, kLsMax> boxWord2{};
  Table1<std::int32_t, kLsMax> boxWord3{};
  LsSpareData() { boxWord2.fill(1); }
};
// Lives for the process; kept as the records last carried it.
LsSpareData LsSpare;

// Every index the record holds must address a row of the model read: kind lists and box lists
// name line sinks, and a box's entries per layer add up to its list at most.
bool LinesinkIndicesFit(std::int32_t nL, std::int32_t nB, std::int32_t& status) {
  const LinesinkArraysData& a = LinesinkArrays;
  const std::int32_t nS = a.lsCount;
  bool ok = true;
  auto fit = [&](std::int32_t v, std::int32_t lo, std::int32_t hi) { ok = ok && RecordIndexFits(v, lo, hi, status); };
  for (std::int32_t kind = 1; kind <= kLsKinds; ++kind)
    for (std::int32_t L = 1; L <= nL; ++L)
      for (std::int32_t k = 1; ok && k <= a.lsKindCount(kind, L); ++k) fit(a.lsKindList(kind, L)(k), 1, nS);
  return ok && BoxListsFit(
                  nL, nB, nS, [&](std::int32_t b) { return a.lsBoxTotal(b); },
                  [&](std::int32_t k, std::int32_t b) { return b == nB ? a.lsOuterList(k) : a.lsBoxList(k, b); },
                  [&](std::int32_t L, std::int32_t b) { return a.lsBoxEntries(L, b); }, status);
}
}  // namespace

void LsRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace linesink_msg;
  LinesinkArraysData& a = LinesinkArrays;
  std::int32_t count = a.lsCount;  // stored only once it fits
  RecMove1(count, unit, mode, status);
  if (!RecordCountFits(count, kLsMax, status, -2, std::string(kRecLs1) + FmtI(count, 5),
                       std::string(kRecLs2) + FmtI(kLsMax, 5) + kRecLs3))
    return;
  a.lsCount = count;
  const std::int32_t nS = a.lsCount, nL = LayerTable.layerCount, nB = SbBoxCount() + 1;
  for (std::int32_t kind = 1; kind <= kLsKinds; ++kind)
    for (std::int32_t L = 1; L <= nL; ++L) RecMove1(a.lsKindCount(kind, L), unit, mode, status);
  for (std::int32_t kind = 1; kind <= kLsKinds; ++kind)
    for (std::int32_t L = 1; L <= nL; ++L)
      if (!RecordRowFits(a.lsKindCount(kind, L), nS, status)) return;
  for (std::int32_t kind = 1; kind <= kLsKinds; ++kind)
    for (std::int32_t L = 1; L <= nL; ++L)
      RecMove(a.lsKindList(kind, L).begin(), a.lsKindCount(kind, L), unit, mode, status);
  RecMove(a.lsStart.begin(), nS, unit, mode, status);
  RecMove(a.lsEnd.begin(), nS, unit, mode, status);
  RecMove(a.lsControlPoint.begin(), nS, unit, mode, status);
  RecMove(a.lsStrength.begin(), nS, unit, mode, status);
  RecMove(LsSpare.boxWord1.begin(), nS, unit, mode, status);
  RecMove(a.lsResistance.begin(), nS, unit, mode, status);
  RecMove(a.lsResistance2.begin(), nS, unit, mode, status);
  RecMove(a.lsSeparationHead.begin(), nS, unit, mode, status);
  RecMove(a.lsHead.begin(), nS, unit, mode, status);
  RecMove(a.lsControlHead.begin(), nS, unit, mode, status);
  RecMove(a.lsWidth.begin(), nS, unit, mode, status);
  for (std::int32_t i = 1; i <= nS; ++i) RecLabel(a.lsLabel(i), unit, mode, status);
  RecMove1(a.lsBoxFactor, unit, mode, status);
  RecMove(LsSpare.boxWord2.begin(), nS, unit, mode, status);
  RecMove(a.lsBoxTotal.begin(), nB, unit, mode, status);
  for (std::int32_t b = 1; b <= nB; ++b) {
    const bool outer = b == nB;
    if (!RecordRowFits(a.lsBoxTotal(b), outer ? kLsMax : kLsBoxNear, status)) return;
    for (std::int32_t k = 1; k <= a.lsBoxTotal(b); ++k)
      RecMove1(outer ? a.lsOuterList(k) : a.lsBoxList(k, b), unit, mode, status);
  }
  RecMove(LsSpare.boxWord3.begin(), nS, unit, mode, status);
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t b = 1; b <= nB; ++b) RecMove1(a.lsBoxEntries(L, b), unit, mode, status);
  if (mode == 'I' && status == 0) {
    // The file carries the lists of the model's layers only: none is left for a layer beyond them.
    for (std::int32_t kind = 1; kind <= kLsKinds; ++kind)
      for (std::int32_t L = nL + 1; L <= kMaxLayers; ++L) a.lsKindCount(kind, L) = 0;
    for (std::int32_t L = nL + 1; L <= kMaxLayers; ++L)
      for (std::int32_t b = 1; b <= kLsMaxBoxes + 1; ++b) a.lsBoxEntries(L, b) = 0;
    if (!LinesinkIndicesFit(nL, nB, status)) return;
    // Layers and lengths follow from the kind lists and the end points.
    for (std::int32_t kind = 1; kind <= kLsKinds; ++kind)
      for (std::int32_t L = 1; L <= nL; ++L)
        for (std::int32_t k = 1; k <= a.lsKindCount(kind, L); ++k) {
          const std::int32_t i = a.lsKindList(kind, L)(k);
          if (i >= 1 && i <= nS) a.lsLayer(i) = L;
        }
    for (std::int32_t i = 1; i <= nS; ++i) a.lsLength(i) = static_cast<float>(AbsD(a.lsEnd(i) - a.lsStart(i)));
  }
}

void LsLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer) {
  const LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t kind = 1; kind <= kLsKinds; ++kind) {
    for (std::int32_t k = 1; k <= a.lsKindCount(kind, activeLayer); ++k) {
      const std::int32_t i = a.lsKindList(kind, activeLayer)(k);
      RecPenPoint(0, a.lsStart(i), unit, status);
      RecPenPoint(1, a.lsEnd(i), unit, status);
    }
  }
}

}  // namespace engine
