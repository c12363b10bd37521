// Wells: module data, the front end's accessors, drawing, layout records and the resets.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Add
//   [SECTION] Fetch and count
//   [SECTION] Draw and layout records
//   [SECTION] Reset
#include "engine/aquifer/well.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/draw.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/model/superblock.hpp"

namespace engine {

WellArraysData WellArrays;

// [SECTION] Helpers
namespace {

using Cf = std::complex<float>;

void SayError(const std::string& line) {
  MessageLines(1).set(line);
  TermIo(3, 1);
}

// 16 codes (low byte of each) to the packed label form; no codes or no bracketed name: blank.
void PackCodes(const std::int32_t* codes, std::int32_t* packed4) {
  for (int k = 0; k < 4; ++k) packed4[k] = kWlBlankLabelWord;
  if (codes == nullptr) return;
  char text[kWlLabelCodes];
  for (int k = 0; k < kWlLabelCodes; ++k) text[k] = static_cast<char>(codes[k] & 0xFF);
  bool found = false;
  Label label;
  std::int32_t packed[4];
  PackLabel(std::string_view(text, kWlLabelCodes), found, label, packed);
  if (!found) return;
  for (int k = 0; k < 4; ++k) packed4[k] = packed[k];
}

void StoreLabel(std::int32_t w, const std::int32_t* packed4) {
  for (int k = 0; k < 4; ++k) WellArrays.wlLabel(k + 1, w) = packed4[k];
}

// Label of entry w as 16 codes.
void LabelCodes(std::int32_t w, std::int32_t* codes, std::int32_t& count) {
  Label label;
  UnpackLabelAt(w, label, WellArrays.wlLabel.data);
  if (codes != nullptr) {
    for (int k = 0; k < kWlLabelCodes; ++k) codes[k] = static_cast<unsigned char>(label.c[k]);
  }
  count = kWlLabelCodes;
}

// Reserves n entries: the first new entry, or 0 with the limit message when they do not fit.
std::int32_t Reserve(std::int32_t n) {
  WellArraysData& a = WellArrays;
  if (n > kWlMax - a.wlCount) {
    SayError(std::string(wells_msg::kTooMany1) + std::to_string(kWlMax) + wells_msg::kTooMany2);
    return 0;
  }
  const std::int32_t w = a.wlCount + 1;
  a.wlCount += n;
  return w;
}

void Append(WlLayerLists& list, Table1<std::int32_t, kMaxLayers>& count, std::int32_t layer, std::int32_t w) {
  list(layer)(++count(layer)) = w;
}

// The entry of the index-th well of a list kind over all layers; layer and index become the layer
// and the index within it. 0 when the index lies outside 1..total.
std::int32_t Locate(const WlLayerLists& list, const Table1<std::int32_t, kMaxLayers>& count, std::int32_t& layer,
                    std::int32_t& index) {
  std::int32_t total = 0;
  for (std::int32_t l = 1; l <= kMaxLayers; ++l) total += count(l);
  if (index < 1 || index > total) return 0;
  std::int32_t l = 1;
  while (index > count(l)) {
    index -= count(l);
    ++l;
  }
  layer = l;
  return list(l)(index);
}

void Nothing(std::int32_t& layer, double& x, double& y, double& radius, std::int32_t* label, std::int32_t& count) {
  layer = 0;
  x = y = radius = 0.0;
  if (label != nullptr) {
    for (int k = 0; k < kWlLabelCodes; ++k) label[k] = ' ';
  }
  count = 0;
}

std::int32_t Sum(const Table1<std::int32_t, kMaxLayers>& count) {
  std::int32_t n = 0;
  for (std::int32_t l = 1; l <= kMaxLayers; ++l) n += count(l);
  return n;
}

bool LayerInRange(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }

}  // namespace

// [SECTION] Add
void WlAdd(std::int32_t layer, std::int32_t n, std::int32_t kind, double x, double y, double radius, double value,
           const std::int32_t* label) {
  WellArraysData& a = WellArrays;
  std::int32_t packed[4];
  PackCodes(label, packed);
  const std::int32_t L = CheckLayerNumber(layer);
  if (kind != kWlGiven && kind != kWlHead && kind != kWlMulti) {
    SayError(wells_msg::kIllegalParameters);
    return;
  }
  if (kind != kWlMulti) n = 1;
  if (n < 1) {
    SayError(wells_msg::kIllegalParameters);
    return;
  }
  // A multi-aquifer well reaching past the last possible layer would index outside the per-layer lists.
  const std::int64_t last = std::int64_t{L} + n - 1;  // wide: n may be any int32
  if (last > kMaxLayers) {
    SayError(std::string(wells_msg::kLayerBeyond1) + FmtI(last, 4) + wells_msg::kLayerBeyond2 +
             FmtI(kMaxLayers, 4) + wells_msg::kLayerBeyond3);
    return;
  }
  // A steady well of radius 0 has an infinite potential everywhere (log of (z - zw)/rw).
  const float rw = static_cast<float>(radius);
  if (!(rw > 0.0f)) {
    SayError(wells_msg::kRadiusNotPositive);
    return;
  }
  const std::int32_t w = Reserve(n);
  if (w == 0) return;
  const Cf z(static_cast<float>(x), static_cast<float>(y));
  const float v = static_cast<float>(value);
  a.wlLayer(w) = L;
  a.wlPosition(w) = z;
  a.wlRadius(w) = rw;
  switch (kind) {
    case kWlGiven:
      Append(a.wlGivenList, a.wlGivenCount, L, w);
      a.wlDischarge(w) = v * a.wlFactor;
      break;
    case kWlHead:
      Append(a.wlHeadList, a.wlHeadCount, L, w);
      a.wlValue(w) = v;
      CpCheckReset();
      break;
    default: {
      Append(a.wlMultiList, a.wlMultiCount, L, w);
      Append(a.wlMultiEntryList, a.wlMultiEntryCount, L, w);
      const float q = v * a.wlFactor;
      a.wlFirstEntry(w) = w;
      a.wlTotalDischarge(w) = q;
      a.wlLayers(w) = n;
      for (std::int32_t j = 1; j < n; ++j) {
        const std::int32_t e = w + j;
        Append(a.wlMultiEntryList, a.wlMultiEntryCount, L + j, e);
        // Each entry lies in its own layer, as the WELL menu stores it.
        a.wlLayer(e) = L + j;
        a.wlLayers(e) = n;
        a.wlFirstEntry(e) = w;
        a.wlRadius(e) = rw;
        a.wlTotalDischarge(e) = q;
        a.wlPosition(e) = z;
      }
      a.wlMultiEntryTotal += n;
      CpCheckReset();
      break;
    }
  }
  StoreLabel(w, packed);
}

void WlAddTransient(std::int32_t layer, double x, double y, double radius, double discharge, double startTime,
                    double specificYield, const std::int32_t* label) {
  WellArraysData& a = WellArrays;
  std::int32_t packed[4];
  PackCodes(label, packed);
  const std::int32_t L = CheckLayerNumber(layer);
  const std::int32_t w = Reserve(1);
  if (w == 0) return;
  const Cf z(static_cast<float>(x), static_cast<float>(y));
  a.wlLayer(w) = L;
  a.wlPosition(w) = z;
  a.wlRadius(w) = static_cast<float>(radius);
  Append(a.wlTransientList, a.wlTransientCount, L, w);
  a.wlDischarge(w) = static_cast<float>(discharge) * a.wlFactor;
  a.wlValue(w) = static_cast<float>(startTime);
  a.wlSpecificYield(w) = specificYield;
  // Theis coefficient with the properties at the stored position and the start time.
  a.wlTheisCoef(w) = WlTheisCoefficient(L, z, specificYield, startTime);
  StoreLabel(w, packed);
}

// [SECTION] Fetch and count
void WlGetGiven(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius, double& discharge,
                std::int32_t* label, std::int32_t& count) {
  const WellArraysData& a = WellArrays;
  const std::int32_t w = Locate(a.wlGivenList, a.wlGivenCount, layer, index);
  if (w == 0) {
    Nothing(layer, x, y, radius, label, count);
    discharge = 0.0;
    return;
  }
  x = a.wlPosition(w).real();
  y = a.wlPosition(w).imag();
  radius = a.wlRadius(w);
  discharge = a.wlDischarge(w) / a.wlFactor;
  LabelCodes(w, label, count);
}

void WlGetHead(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius, double& head,
               std::int32_t* label, std::int32_t& count) {
  const WellArraysData& a = WellArrays;
  const std::int32_t w = Locate(a.wlHeadList, a.wlHeadCount, layer, index);
  if (w == 0) {
    Nothing(layer, x, y, radius, label, count);
    head = 0.0;
    return;
  }
  x = a.wlPosition(w).real();
  y = a.wlPosition(w).imag();
  radius = a.wlRadius(w);
  head = a.wlValue(w);
  LabelCodes(w, label, count);
}

void WlGetTransient(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius,
                    double& discharge, double& startTime, double& specificYield, std::int32_t* label,
                    std::int32_t& count) {
  const WellArraysData& a = WellArrays;
  const std::int32_t w = Locate(a.wlTransientList, a.wlTransientCount, layer, index);
  if (w == 0) {
    Nothing(layer, x, y, radius, label, count);
    discharge = startTime = specificYield = 0.0;
    return;
  }
  x = a.wlPosition(w).real();
  y = a.wlPosition(w).imag();
  radius = a.wlRadius(w);
  discharge = a.wlDischarge(w) / a.wlFactor;
  startTime = a.wlValue(w);
  specificYield = a.wlSpecificYield(w);
  LabelCodes(w, label, count);
}

void WlGetMulti(std::int32_t& layer, std::int32_t& nLayers, std::int32_t& index, double& x, double& y,
                double& radius, double& discharge, std::int32_t* label, std::int32_t& count) {
  const WellArraysData& a = WellArrays;
  const std::int32_t w = Locate(a.wlMultiList, a.wlMultiCount, layer, index);
  if (w == 0) {
    Nothing(layer, x, y, radius, label, count);
    nLayers = 0;
    discharge = 0.0;
    return;
  }
  nLayers = a.wlLayers(w);
  x = a.wlPosition(w).real();
  y = a.wlPosition(w).imag();
  radius = a.wlRadius(w);
  discharge = a.wlTotalDischarge(w) / a.wlFactor;
  LabelCodes(w, label, count);
}

std::int32_t WlCountGiven() { return Sum(WellArrays.wlGivenCount); }
std::int32_t WlCountHead() { return Sum(WellArrays.wlHeadCount); }
std::int32_t WlCountTransient() { return Sum(WellArrays.wlTransientCount); }
std::int32_t WlCountMulti() { return Sum(WellArrays.wlMultiCount); }

Lf WlChanged() { return WellArrays.wlChanged; }

void WlSetChanged(Lf changed) {
  WellArrays.wlChanged = changed;
  WellArrays.wlChangedCount = WellArrays.wlCount;
}

// [SECTION] Draw and layout records
void DrawWells(std::int32_t layer) {
  const WellArraysData& a = WellArrays;
  if (!IsTrue(a.wlDraw) || !LayerInRange(layer)) return;
  auto mark = [&](const WlLayerLists& list, const Table1<std::int32_t, kMaxLayers>& count) {
    for (std::int32_t j = 1; j <= count(layer); ++j) PlotPen(a.wlPosition(list(layer)(j)), -1);
  };
  mark(a.wlGivenList, a.wlGivenCount);
  mark(a.wlHeadList, a.wlHeadCount);
  mark(a.wlMultiEntryList, a.wlMultiEntryCount);
  mark(a.wlTransientList, a.wlTransientCount);
}

void WriteWellLayout(std::int32_t layer, std::int32_t unit) {
  const WellArraysData& a = WellArrays;
  if (!IsTrue(a.wlDraw) || !LayerInRange(layer)) return;
  auto write = [&](const char* header, const WlLayerLists& list, const Table1<std::int32_t, kMaxLayers>& count) {
    for (std::int32_t j = 1; j <= count(layer); ++j) {
      const Cf z = a.wlPosition(list(layer)(j));
      WriteUnitRecord(unit, header);
      WriteUnitRecord(unit, FmtE(z.real(), 13, 5, 1) + FmtE(z.imag(), 13, 5, 1));
    }
  };
  write(wells_msg::kLayoutGiven, a.wlGivenList, a.wlGivenCount);
  write(wells_msg::kLayoutHead, a.wlHeadList, a.wlHeadCount);
  write(wells_msg::kLayoutMulti, a.wlMultiEntryList, a.wlMultiEntryCount);
  write(wells_msg::kLayoutTransient, a.wlTransientList, a.wlTransientCount);
}

// [SECTION] Reset
namespace {

// What WlReset and WlClear both empty.
void EmptyWells() {
  WellArraysData& a = WellArrays;
  a.wlCount = 0;
  a.wlDischarge.fill(0.0f);
  a.wlTotalDischarge.fill(0.0f);
  a.wlGivenCount.fill(0);
  a.wlHeadCount.fill(0);
  a.wlMultiCount.fill(0);
  a.wlMultiEntryCount.fill(0);
  a.wlTransientCount.fill(0);
  a.wlMultiEntryTotal = 0;
  a.wlLayer.fill(1);
  a.wlLabel.fill(kWlBlankLabelWord);
}

}  // namespace

void WlReset() {
  WellArraysData& a = WellArrays;
  EmptyWells();
  a.wlFactor = 1.0f;
  a.wlBoxFactor = kWlDefaultBoxFactor;
  a.wlBoxFactorBase = kWlDefaultBoxFactor;
  a.wlHeadsComputed = kFalse;
  WlSetChanged(kTrue);
  SolInvalidate();
}

void WlClear() {
  EmptyWells();
  SolInvalidate();
}

std::int32_t WlMaxWells() { return kWlMax; }

// [SECTION] Draw and records
namespace well_msg {
inline constexpr const char* kRecWells1 = "+++NUMBER OF WELLS READ FROM RESTART FILE IS ";
inline constexpr const char* kRecWells2 = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";
inline constexpr const char* kRecWells3 = "); I/O ABORTED+++";
}  // namespace well_msg

namespace {
// Words of the record that no routine of the wells uses; kept as read.
struct WellSpareData {
  float checkTolerance = 0.05f;
  std::int32_t equationWords[3] = {0, 0, 0};
  Table1<std::int32_t, kWlMax> boxOfWell{};
};
// Lives for the process; kept as the records last carried it.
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
    WellIndicesFit(nL, nB, status);
  }
}

void WellLayout(std::int32_t unit, std::int32_t& status, std::int32_t) {
  const WellArraysData& w = WellArrays;
  for (std::int32_t i = 1; i <= w.wlCount; ++i) RecPenPoint(-1, w.wlPosition(i), unit, status);
}

}  // namespace engine
