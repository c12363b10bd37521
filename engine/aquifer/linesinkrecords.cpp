// The line sinks as solution-file records, with their box tables, and as layout-file strokes.
#include <cstdint>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/model/records.hpp"
#include "engine/model/superblock.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"

namespace engine {

namespace linesink_msg {
inline constexpr const char* kRecLs1 = "+++NUMBER OF LINE-SINKS READ FROM RESTART FILE IS ";
inline constexpr const char* kRecLs2 = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";
inline constexpr const char* kRecLs3 = "); I/O ABORTED+++";
// Values that the LINESINK menu takes only above 0, by kind (record_msg frames them).
struct PositiveField {
  std::int32_t kind;
  Table1<float, kLsMax> LinesinkArraysData::*field;
  const char* name;
};
inline constexpr PositiveField kRecPositiveFields[] = {
    {kLsResistance, &LinesinkArraysData::lsResistance, "RESISTANCE OF LINE SINK "},
    {kLsResistance, &LinesinkArraysData::lsWidth, "WIDTH OF LINE SINK "},
    {kLsMultiResistance, &LinesinkArraysData::lsResistance, "FIRST RESISTANCE OF LINE SINK "},
    {kLsMultiResistance, &LinesinkArraysData::lsResistance2, "SECOND RESISTANCE OF LINE SINK "},
    {kLsMultiResistance, &LinesinkArraysData::lsWidth, "WIDTH OF LINE SINK "},
};
}  // namespace linesink_msg

namespace {
// Per-line-sink box words that no routine of the line sinks uses; kept as read.
struct LsSpareData {
  Table1<std::int32_t, kLsMax> boxWord1{};
  Table1<std::int32_t, kLsMax> boxWord2{};
  Table1<std::int32_t, kLsMax> boxWord3{};
  LsSpareData() { boxWord2.fill(1); }
};
// Tables; lives for the process; kept as the records last carried it until the line sinks' reset.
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

void LsResetRecordWords() { ResetToLoaded(LsSpare); }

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
    // As typed: the resistances and the width of a resistance line sink are normal singles above 0.
    for (const PositiveField& f : kRecPositiveFields)
      for (std::int32_t L = 1; L <= nL; ++L)
        for (std::int32_t k = 1; k <= a.lsKindCount(f.kind, L); ++k) {
          const std::int32_t i = a.lsKindList(f.kind, L)(k);
          if (!RecordSingleFits((a.*f.field)(i), true, f.name, i, status)) return;
        }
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
