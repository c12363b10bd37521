// The wells as solution-file records, with their box tables, and as layout-file point markers.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/model/records.hpp"
#include "engine/model/superblock.hpp"
#include "engine/shell/editform.hpp"

namespace engine {

namespace well_msg {
inline constexpr const char* kRecWells1 = "+++NUMBER OF WELLS READ FROM RESTART FILE IS ";
inline constexpr const char* kRecWells2 = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";
inline constexpr const char* kRecWells3 = "); I/O ABORTED+++";
// A radius that the WELL menu refuses typed (record_msg frames it).
inline constexpr const char* kRecRadius = "RADIUS OF WELL ";
}  // namespace well_msg

namespace {
// Words of the record that no routine of the wells uses; kept as read.
struct WellSpareData {
  float checkTolerance = 0.05f;
  std::int32_t equationWords[3] = {0, 0, 0};
  Table1<std::int32_t, kWlMax> boxOfWell{};
};
// Tables; lives for the process; kept as the records last carried it until the wells' reset.
WellSpareData WellSpare;

// Every index the record holds must address a row of the model read: list entries and box lists name
// wells, a well names its layer, a multi-aquifer well its entries and the layers below it.
bool WellIndicesFit(std::int32_t nL, std::int32_t nB, std::int32_t& status) {
  const WellArraysData& w = WellArrays;
  const std::int32_t nW = w.wlCount;
  bool ok = true;
  auto fit = [&](std::int32_t v, std::int32_t lo, std::int32_t hi) { ok = ok && RecordIndexFits(v, lo, hi, status); };
  for (std::int32_t i = 1; i <= nW; ++i) fit(w.wlLayer(i), 1, kMaxLayers);
  const WlLayerLists* lists[] = {&w.wlGivenList, &w.wlHeadList, &w.wlTransientList, &w.wlMultiList,
                                 &w.wlMultiEntryList};
  const Table1<std::int32_t, kMaxLayers>* counts[] = {&w.wlGivenCount, &w.wlHeadCount, &w.wlTransientCount,
                                                      &w.wlMultiCount, &w.wlMultiEntryCount};
  for (std::int32_t kind = 0; kind < 5; ++kind)
    for (std::int32_t L = 1; L <= nL; ++L)
      for (std::int32_t j = 1; ok && j <= (*counts[kind])(L); ++j) fit((*lists[kind])(L)(j), 1, nW);
  for (std::int32_t L = 1; ok && L <= nL; ++L) {
    for (std::int32_t j = 1; ok && j <= w.wlMultiCount(L); ++j) {
      const std::int32_t k1 = w.wlMultiList(L)(j);
      fit(w.wlLayers(k1), 1, std::min(kMaxLayers - L + 1, nW - k1 + 1));
    }
    for (std::int32_t j = 1; ok && j <= w.wlMultiEntryCount(L); ++j) {
      const std::int32_t e = w.wlMultiEntryList(L)(j);
      fit(w.wlFirstEntry(e), 1, nW);
      fit(w.wlLayers(e), 1, kMaxLayers);
    }
  }
  return ok && BoxListsFit(
                  nL, nB, nW, [&](std::int32_t b) { return w.wlBoxTotal(b); },
                  [&](std::int32_t k, std::int32_t b) { return b == nB ? w.wlOuterList(k) : w.wlBoxList(k, b); },
                  [&](std::int32_t L, std::int32_t b) { return w.wlBoxEntries(L, b); }, status);
}
}  // namespace

void WlResetRecordWords() { ResetToLoaded(WellSpare); }

void WellRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace well_msg;
  WellArraysData& w = WellArrays;
  std::int32_t count = w.wlCount;  // stored only once it fits
  RecMove1(count, unit, mode, status);
  if (!RecordCountFits(count, kWlMax, status, -2, std::string(kRecWells1) + FmtI(count, 5),
                       std::string(kRecWells2) + FmtI(kWlMax, 5) + kRecWells3))
    return;
  w.wlCount = count;
  const std::int32_t nW = w.wlCount, nL = LayerTable.layerCount, nB = SbBoxCount() + 1;
  for (std::int32_t i = 1; i <= nW; ++i)
    for (std::int32_t k = 1; k <= 4; ++k) RecMove1(w.wlLabel(k, i), unit, mode, status);
  RecMove1(w.wlMultiEntryTotal, unit, mode, status);
  RecMove1(WellSpare.checkTolerance, unit, mode, status);
  RecMove(WellSpare.equationWords, 3, unit, mode, status);
  Table1<std::int32_t, kMaxLayers>* counts[5] = {&w.wlGivenCount, &w.wlHeadCount, &w.wlTransientCount,
                                                 &w.wlMultiCount, &w.wlMultiEntryCount};
  WlLayerLists* lists[5] = {&w.wlGivenList, &w.wlHeadList, &w.wlTransientList, &w.wlMultiList,
                            &w.wlMultiEntryList};
  for (auto* c : counts) RecMove(c->begin(), kMaxLayers, unit, mode, status);
  for (auto* c : counts)
    for (std::int32_t L = 1; L <= kMaxLayers; ++L)
      if (!RecordRowFits((*c)(L), nW, status)) return;
  RecMove(w.wlPosition.begin(), nW, unit, mode, status);
  RecMove(w.wlDischarge.begin(), nW, unit, mode, status);
  RecMove(w.wlTotalDischarge.begin(), nW, unit, mode, status);
  RecMove(w.wlLayers.begin(), nW, unit, mode, status);
  RecMove(w.wlWellHead.begin(), nW, unit, mode, status);
  RecMove(w.wlTransmissivity.begin(), nW, unit, mode, status);
  RecMove(w.wlFirstEntry.begin(), nW, unit, mode, status);
  RecMove(w.wlRadius.begin(), nW, unit, mode, status);
  RecMove(w.wlValue.begin(), nW, unit, mode, status);
  float yield = static_cast<float>(w.wlDefaultSpecificYield);
  RecMove1(yield, unit, mode, status);
  RecMove1(w.wlBoxFactor, unit, mode, status);
  RecMove1(w.wlBoxFactorBase, unit, mode, status);
  RecMove(w.wlLayer.begin(), nW, unit, mode, status);
  RecMove(w.wlTheisCoef.begin(), nW, unit, mode, status);
  RecMove(w.wlSpecificYield.begin(), nW, unit, mode, status);
  RecMove(w.wlBoxTotal.begin(), nB, unit, mode, status);
  for (std::int32_t b = 1; b <= nB; ++b) {
    const bool outer = b == nB;
    if (!RecordRowFits(w.wlBoxTotal(b), outer ? kWlMax : kWlBoxNear, status)) return;
    for (std::int32_t k = 1; k <= w.wlBoxTotal(b); ++k)
      RecMove1(outer ? w.wlOuterList(k) : w.wlBoxList(k, b), unit, mode, status);
  }
  RecMove(WellSpare.boxOfWell.begin(), nW, unit, mode, status);
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t b = 1; b <= nB; ++b) RecMove1(w.wlBoxEntries(L, b), unit, mode, status);
  for (std::int32_t kind = 0; kind < 5; ++kind)
    for (std::int32_t L = 1; L <= nL; ++L) RecMove((*lists[kind])(L).begin(), (*counts[kind])(L), unit, mode, status);
  RecMove1(w.wlFactor, unit, mode, status);
  double radius = w.wlDefaultRadius;
  RecMove1(radius, unit, mode, status);
  if (mode == 'I' && status == 0) {
    w.wlDefaultSpecificYield = yield;
    w.wlDefaultRadius = static_cast<float>(radius);
    // The file carries the lists of the model's layers only: none is left for a layer beyond them.
    for (auto* c : counts)
      for (std::int32_t L = nL + 1; L <= kMaxLayers; ++L) (*c)(L) = 0;
    for (std::int32_t L = nL + 1; L <= kMaxLayers; ++L)
      for (std::int32_t b = 1; b <= kWlMaxBoxes + 1; ++b) w.wlBoxEntries(L, b) = 0;
    if (!WellIndicesFit(nL, nB, status)) return;
    // As typed: the radius of every well (each entry of a multi-aquifer well carries it) is a normal
    // single above 0.
    for (std::int32_t i = 1; i <= nW; ++i)
      if (!RecordSingleFits(w.wlRadius(i), true, kRecRadius, i, status)) return;
  }
}

void WellLayout(std::int32_t unit, std::int32_t& status, std::int32_t) {
  const WellArraysData& w = WellArrays;
  for (std::int32_t i = 1; i <= w.wlCount; ++i) RecPenPoint(-1, w.wlPosition(i), unit, status);
}

}  // namespace engine
