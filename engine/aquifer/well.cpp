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
#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/shell/posform.hpp"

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
  const std::complex<double> typed = ToModel({x, y});
  const Cf z = Narrow(typed);
  const float v = static_cast<float>(value);
  a.wlLayer(w) = L;
  a.wlPosition(w) = z;
  KeepTypedPlace(a.wlPosition(w), typed);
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
        CopyTypedPlace(a.wlPosition(e), a.wlPosition(w));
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
  const std::complex<double> typed = ToModel({x, y});
  const Cf z = Narrow(typed);
  a.wlLayer(w) = L;
  a.wlPosition(w) = z;
  KeepTypedPlace(a.wlPosition(w), typed);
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
  const std::complex<double> at = MapPlaceOf(a.wlPosition(w));
  x = at.real();
  y = at.imag();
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
  const std::complex<double> at = MapPlaceOf(a.wlPosition(w));
  x = at.real();
  y = at.imag();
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
  const std::complex<double> at = MapPlaceOf(a.wlPosition(w));
  x = at.real();
  y = at.imag();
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
  const std::complex<double> at = MapPlaceOf(a.wlPosition(w));
  x = at.real();
  y = at.imag();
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
      WriteUnitRecord(unit, PositionXY(z));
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
  // No box lists are left over: a save of the emptied model names no well of the old one.
  a.wlBoxTotal.fill(0);
  a.wlBoxEntries.fill(0);
}

}  // namespace

void WlReset() {
  // Settings that the reset keeps; every other slot (wells, lists, box tables, factor 1, box
  // factors 400) goes back to its start, so a save of the next model carries nothing of this one.
  using T = WellArraysData;
  ResetToLoadedKeeping(WellArrays, &T::wlDefaultRadius, &T::wlDefaultSpecificYield, &T::wlDraw);
  WlResetRecordWords();
  WlSetChanged(kTrue);
  SolInvalidate();
}

void WlMoveOrigin(const OriginMove& move) {
  WellArraysData& a = WellArrays;
  for (std::int32_t w = 1; w <= a.wlCount; ++w) a.wlPosition(w) = move.Single(a.wlPosition(w));
  // A transient line without a position takes the last one typed.
  WellMenuState.lastPosition = move.Single(WellMenuState.lastPosition);
  CpCheckReset();
  AdvanceModelGeneration();
}

void WlClear() {
  EmptyWells();
  SolInvalidate();
}

std::int32_t WlMaxWells() { return kWlMax; }

}  // namespace engine
