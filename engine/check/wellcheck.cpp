// WELL-CHECK: the wells' summary, control report, discharge and input listings.
//
// Index:
//   [SECTION] Module data and lists
//   [SECTION] Summary
//   [SECTION] Control report
//   [SECTION] Listings
//   [SECTION] Sub-menu
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/check/checkstate.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

// [SECTION] Module data and lists
namespace {
// Menu state of the well check: its range, the selection its CONTROL stores and the control
// report's choice between everything and the selection. Lives for the process; the model reset forgets it.
struct WellCheckStateData {
  // Set by RANG and refitted by LAYER; the discharge, input and control commands all read it, so a
  // change of kind affects all three.
  CheckRange range{};
  // A copy of the range together with its layer, taken when CONTROL runs. A later RANG or LAYER
  // therefore does not alter what a restricted report covers.
  ControlSelection selection{};
  Lf restricted = kFalse;  // the control report covers the selection only
};
// Menu state; lives for the process; the model reset forgets the range.
WellCheckStateData WellCheckState;
}  // namespace

// Gives the length of one kind's list in a layer. A layer outside 1 to kMaxLayers or an unknown
// kind yields 0, so callers that loop up to the count simply do nothing.
std::int32_t WcKindCount(std::int32_t kind, std::int32_t layer) {
  const WellArraysData& a = WellArrays;
  if (layer < 1 || layer > kMaxLayers) return 0;
  switch (kind) {
    case kWcGiven: return a.wlGivenCount(layer);
    case kWcHead: return a.wlHeadCount(layer);
    case kWcTime: return a.wlTransientCount(layer);
    case kWcMulti: return a.wlMultiCount(layer);
    default: return 0;
  }
}

// Turns a position in a kind's list into the index of the well arrays. Nothing is checked here:
// the layer must be valid and i must lie in 1 to WcKindCount. Every kind other than the first
// three reads the multi-layer list.
std::int32_t WcKindWell(std::int32_t kind, std::int32_t layer, std::int32_t i) {
  const WellArraysData& a = WellArrays;
  switch (kind) {
    case kWcGiven: return a.wlGivenList(layer)(i);
    case kWcHead: return a.wlHeadList(layer)(i);
    case kWcTime: return a.wlTransientList(layer)(i);
    default: return a.wlMultiList(layer)(i);
  }
}

namespace {

using namespace wellcheck_msg;
using Cf = std::complex<float>;

std::string LabelOf(std::int32_t w) {
  Label label;
  UnpackLabelAt(w, label, WellArrays.wlLabel.data);
  return LabelWord(label.view());
}

// The control point of a well: its centre moved east by its radius.
Cf ControlPoint(std::int32_t w) {
  // A well centred at (100, 50) with radius 0.3 is checked at (100.3, 50), on its circle and not
  // at its centre.
  const WellArraysData& a = WellArrays;
  return Cf(a.wlPosition(w).real() + a.wlRadius(w), a.wlPosition(w).imag());
}


}  // namespace

// [SECTION] Summary
void WellSummary() {
  const WellArraysData& a = WellArrays;
  PutLine(1, std::string(kMaxWells) + FmtI(kWlMax, 5));
  PutLine(2, std::string(kFactor) + EPlain(a.wlFactor, 14, 6));
  TermIo(4, 2);
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    std::int32_t counts[4];
    std::int32_t total = 0;
    // Stores each count and adds it to the total in one step. Kinds are passed as the numbers 1 to
    // 4, so the labels kSummary[2] to kSummary[5] must stand in that order.
    for (std::int32_t k = 1; k <= 4; ++k) total += counts[k - 1] = WcKindCount(k, L);
    // A layer without wells prints no block at all.
    if (total <= 0) continue;
    PutLine(1, std::string(kSummary[0]) + FmtI(L, 4));
    PutLine(2, std::string(kSummary[1]) + FmtI(total, 5));
    for (std::int32_t k = 1; k <= 4; ++k) PutLine(k + 2, std::string(kSummary[k + 1]) + FmtI(counts[k - 1], 5));
    TermIo(4, 6);
  }
}

// [SECTION] Control report
namespace {

// Here i is the position in the kind's list, not a well index. With a stored range of 2 to 4, the
// second, third and fourth wells of that kind pass. The layer is not tested here; WellControl does
// that.
bool Selected(std::int32_t kind, std::int32_t i) {
  const WellCheckStateData& st = WellCheckState;
  if (!IsTrue(st.restricted)) return true;
  return st.selection.kind == kind && i >= st.selection.first && i <= st.selection.last;
}

// Compares the head computed at the control point with the value stored for the well and prints
// both with their absolute difference. When CheckHeadAt returns false, the well is left out of the
// report.
void ControlHeadWell(std::int32_t L, std::int32_t w) {
  const Cf cp = ControlPoint(w);
  float h = 0.0f;
  if (!CheckHeadAt(L, cp, h)) return;
  const float hs = WellArrays.wlValue(w);
  PutLine(1, std::string(kControlHead1) + FmtI(w, 3) + PositionXY(cp) + Blanks(2) + LabelOf(w));
  PutLine(2, std::string(kControlHead2) + FmtE13(h) + FmtE13(hs) + FmtE13(std::fabs(h - hs)));
  TermIo(4, 2);
}

// A multi-layer well takes n consecutive layers from L and n consecutive array entries from w.
// With L = 2 and n = 3 it covers layers 2, 3 and 4 with entries w to w + 2, and each layer's head
// is compared with the head in layer 4.
void ControlMultiWell(std::int32_t L, std::int32_t w) {
  const std::int32_t n = WellArrays.wlLayers(w);
  const Cf cp = ControlPoint(w);
  float hb = 0.0f;
  // Without the head in the last layer there is nothing to compare with, so the whole well is
  // skipped. A failure in another layer skips just that layer.
  if (!CheckHeadAt(L + n - 1, cp, hb)) return;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t Lj = L + j - 1;
    float hj = 0.0f;
    if (!CheckHeadAt(Lj, cp, hj)) continue;
    PutLine(1, std::string(kControlMulti1) + FmtI(Lj, 3) + FmtI(w + j - 1, 5) + PositionXY(cp));
    PutLine(2, std::string(kControlMulti2) + LabelOf(w));
    TermIo(4, 2);
    const float bj = BaseAt(Lj, cp);
    // When the head stands less than the tolerance above the layer's base, or below it, the layer
    // is reported as dry with head and base, and no difference is printed.
    if (hj - bj < kWcDryTolerance) {
      Say(4, std::string(kControlDry) + FmtE13(hj) + FmtE13(bj));
    } else {
      Say(4, std::string(kControlCompare) + FmtE13(hj) + FmtE13(hb) + FmtE13(std::fabs(hb - hj)));
    }
  }
}

}  // namespace

// Mode 0 turns the restriction off, modes 2 and 4 turn it on, and any other mode keeps what the
// previous call left. Set the selection before calling with 2 or 4, because the loops below read
// it.
void WellControl(std::int32_t mode) {
  WellCheckStateData& st = WellCheckState;
  if (mode == 0) st.restricted = kFalse;
  if (mode == 2 || mode == 4) st.restricted = kTrue;
  const WellArraysData& a = WellArrays;
  if (a.wlCount <= 0) return;
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    // A restricted report prints neither heading nor wells for the other layers.
    if (IsTrue(st.restricted) && L != st.selection.layer) continue;
    Say(4, std::string(kControlLayer) + FmtI(L, 4));
    for (std::int32_t i = 1; i <= a.wlHeadCount(L); ++i) {
      if (Selected(kWcHead, i)) ControlHeadWell(L, a.wlHeadList(L)(i));
    }
    for (std::int32_t k = 1; k <= a.wlMultiCount(L); ++k) {
      if (Selected(kWcMulti, k)) ControlMultiWell(L, a.wlMultiList(L)(k));
    }
  }
}

// [SECTION] Listings
namespace {

// Lists the wells of the chosen range in the menu's layer. The range must have been set; Command
// checks this before calling. The last position is worked out from the current count of the kind
// in this layer.
void Discharge(const CheckFrame& f) {
  const WellArraysData& a = WellArrays;
  const CheckRange& r = WellCheckState.range;
  const float fac = a.wlFactor;
  Say(4, std::string(kDischargeLayer) + FmtI(f.layer, 4));
  const std::int32_t last = ListLast(r, WcKindCount(r.kind, f.layer));
  for (std::int32_t i = ListFirst(r); i <= last; ++i) {
    const std::int32_t w = WcKindWell(r.kind, f.layer, i);
    if (r.kind != kWcMulti) {
      Say(4, std::string(kDischarge) + FmtI(i, 4) + EPlain(a.wlDischarge(w) / fac, 14, 6) + Blanks(1) +
                     LabelOf(w));
      continue;
    }
    const std::int32_t n = a.wlLayers(w);
    Say(4, std::string(kDischargeMulti) + FmtI(i, 4) + Blanks(1) + FmtI(n, 3) + FmtE13(a.wlTotalDischarge(w)) +
                   Blanks(2) + LabelOf(w));
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t Lj = f.layer + j - 1;
      const std::int32_t e = w + j - 1;
      float h = 0.0f;
      // The head is taken at the well's own position here, unlike the control report. If it cannot
      // be had, the line for this layer is dropped, its discharge included.
      if (!CheckHeadAt(Lj, a.wlPosition(e), h)) continue;
      Say(4, std::string(kDischargeMultiLayer) + FmtI(Lj, 4) + FmtE13(a.wlDischarge(e) / fac) + FmtE13(h));
    }
  }
}

// Walks the same range as Discharge but prints what was entered: one table row for each
// single-layer well, a block of three lines for each multi-layer well.
void Input(const CheckFrame& f) {
  const WellArraysData& a = WellArrays;
  const CheckRange& r = WellCheckState.range;
  // Discharges are divided by the well factor for display: with a factor of 2, a stored 100 prints
  // as 50.
  const float fac = a.wlFactor;
  const std::int32_t last = ListLast(r, WcKindCount(r.kind, f.layer));
  for (std::int32_t i = ListFirst(r); i <= last; ++i) {
    const std::int32_t w = WcKindWell(r.kind, f.layer, i);
    const float x = a.wlPosition(w).real(), y = a.wlPosition(w).imag();
    // The column heading goes out with the first row, so an empty range prints no heading.
    // Multi-layer wells carry their own labels and need none.
    if (i == ListFirst(r) && r.kind != kWcMulti) {
      const char* columns = r.kind == kWcGiven ? kInputGiven : r.kind == kWcHead ? kInputHead : kInputTime;
      PutLine(1, std::string(kInputLayer) + FmtI(f.layer, 4));
      PutLine(2, columns);
      TermIo(4, 2);
    }
    switch (r.kind) {
      case kWcGiven:
        Say(4, FmtI(i, 4) + PositionX(x) + PositionY(y) + FmtE13(a.wlDischarge(w) / fac) + FmtE13(a.wlRadius(w)) +
                   Blanks(1) + LabelOf(w));
        break;
      case kWcHead:
        Say(4, FmtI(i, 4) + PositionX(x) + PositionY(y) + FmtE13(a.wlValue(w)) + FmtE13(a.wlRadius(w)) + Blanks(1) +
                   LabelOf(w));
        break;
      case kWcTime: {
        const std::string xy = PositionX(x, 12, 4) + PositionY(y, 12, 4);
        SayPositionLine(4,
                        FmtI(i, 4) + xy + EScaled(a.wlDischarge(w) / fac, 12, 4) +
                            EScaled(a.wlValue(w) / HeaderTime(), 11, 4) + EScaled(a.wlRadius(w), 11, 4) + Blanks(1) +
                            LabelOf(w),
                        WidenedBy(xy, 12, 2));
        break;
      }
      default: {
        // The block names the first and last layer: from layer 2 with 3 layers it shows 2 and 4.
        const std::int32_t n = a.wlLayers(w);
        PutLine(1, std::string(kInputMulti1) + FmtI(f.layer, 4) + kInputMulti2 + FmtI(f.layer + n - 1, 4));
        PutLine(2, std::string(kInputMulti3) + PositionX(x) + PositionY(y) + kInputMulti4 + FmtE13(a.wlRadius(w)));
        PutLine(3, std::string(kInputMulti5) + FmtA(LabelOf(w), 30));
        TermIo(4, 3);
        break;
      }
    }
  }
}

// [SECTION] Sub-menu
enum Keyword : std::int32_t { kSumm = 1, kCont, kDisc, kInpu, kRang, kLayo, kPage, kHelp, kLaye, kRetu };

// LAYER: the layer becomes the model's active layer too; the range is fitted to the new layer.
void Layer(CheckFrame& f) {
  std::int32_t n = f.layer;
  if (!CheckLayerWord(n, true)) return;
  ChangeLayer(n);
  f.layer = n;
  CheckRange& r = WellCheckState.range;
  RefitRange(r, WcKindCount(r.kind, f.layer));
}

// Runs one command of the sub-menu and returns true only for RETU. Commands that need a range
// refuse to run until one has been set.
bool Command(CheckFrame& f) {
  WellCheckStateData& st = WellCheckState;
  switch (f.index) {
    case kSumm: WellSummary(); break;
    case kCont:
      if (!IsTrue(st.range.set)) {
        Say(3, check_msg::kRangeFirstForCommand);
        break;
      }
      // WellControl reports only head-specified and multi-layer wells, so a range of the other two
      // kinds would give an empty report.
      if (st.range.kind == kWcGiven || st.range.kind == kWcTime) {
        Say(3, kNoControlPoints);
        break;
      }
      // Store the selection first: WellControl(2) switches to it at once. The restriction then
      // stays on until WellControl is called with mode 0 or the state is forgotten.
      st.selection = ControlSelection{f.layer, st.range.kind, st.range.first, st.range.last};
      WellControl(2);
      break;
    case kDisc:
    case kInpu:
      if (!IsTrue(st.range.set)) {
        // Only the flag is raised here; this function prints no message for it, unlike the CONTROL
        // branch.
        f.rangeNeeded = true;
        break;
      }
      if (f.index == kDisc) Discharge(f);
      else Input(f);
      break;
    case kRang:
      RangeCommand(st.range, RangeSetup{kKinds, RangeRule::kKeeping, kRangeEnding},
                   [&f](std::int32_t kind) { return WcKindCount(kind, f.layer); });
      break;
    case kLayo:
      CheckLayout(WellArrays.wlCount > 0, [&f] { DrawWells(f.layer); });
      break;
    case kPage: CheckPage(); break;
    case kHelp: ShowHelpFile(kHelpFile); break;
    case kLaye: Layer(f); break;
    case kRetu: return true;
    default: break;
  }
  return false;
}

}  // namespace

void WellCheck() {
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords,
                   // RANG KIND FIRST [LAST], LAYE [N].
                   [](std::int32_t index) {
                     return index == kRang ? NumbersUpTo(4) : index == kLaye ? NumbersUpTo(2) : LineAnswerWords{};
                   }),
      [](const CheckFrame& f) { return MenuBannerLines(kBanner1, f.layer, kBanner1Tail, {kBanner2, kBanner3}); },
      Command);
}

void WellCheckForgetRange() {
  // Replaces the whole state, so the stored selection and the restriction of the control report go
  // with the range.
  WellCheckState = WellCheckStateData{};
}

}  // namespace engine
