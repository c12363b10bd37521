// LINESINK-CHECK: the line sinks' summary, control report and listings.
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

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/check/checkstate.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

// [SECTION] Module data and lists
namespace {
// Menu state of the line-sink check: its range, the selection its CONTROL stores and the control
// report's choice between everything and the selection. Lives for the process; the model reset forgets it.
struct LinesinkCheckStateData {
  CheckRange range{};
  // A copy made by CONT, apart from the range, so a later RANG or LAYE does not change what the
  // control report covers until CONT is given again.
  ControlSelection selection{};
  Lf restricted = kFalse;  // the control report covers the selection only
};
// Menu state; lives for the process; the model reset forgets the range.
LinesinkCheckStateData LinesinkCheckState;
}  // namespace

namespace {

using namespace linesinkcheck_msg;
using Cf = std::complex<float>;

// A kind or layer outside the tables counts as an empty list. Loops that run to LayerCount() or
// use the stored kind can therefore rely on the count and never index beyond the tables.
std::int32_t KindCount(std::int32_t kind, std::int32_t layer) {
  if (kind < 1 || kind > kLsKinds || layer < 1 || layer > kMaxLayers) return 0;
  return LinesinkArrays.lsKindCount(kind, layer);
}

// Turns a position in the kind's list into the element number that the other arrays use. Nothing
// is checked here: i must lie between 1 and KindCount(kind, layer).
std::int32_t KindElement(std::int32_t kind, std::int32_t layer, std::int32_t i) {
  return LinesinkArrays.lsKindList(kind, layer)(i);
}

std::string LabelOf(std::int32_t e) { return LabelWord(LinesinkArrays.lsLabel(e).view()); }
std::string E12(double v) { return EScaled(v, 12, 4); }
std::string E14(double v) { return EScaled(v, 14, 6); }

}  // namespace

// [SECTION] Summary
void LinesinkSummary() {
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    std::int32_t total = 0;
    for (std::int32_t k = 1; k <= kLsKinds; ++k) total += KindCount(k, L);
    // Layers without line sinks are left out of the summary altogether; the maximum at the end is
    // written in any case.
    if (total <= 0) continue;
    Say(4, std::string(kSummary[0]) + FmtI(L, 4));
    // Entry 0 of kSummary is the layer heading, so the text for kind k sits at index k.
    for (std::int32_t k = 1; k <= kLsKinds; ++k) Say(4, std::string(kSummary[k]) + FmtI(KindCount(k, L), 5));
  }
  Say(4, std::string(kMaxLinesinks) + FmtI(kLsMax, 5));
}

// [SECTION] Control report
namespace {

// One row: element number, control point, three values, label.
void ControlRow(std::int32_t e, Cf zc, float v1, float v2, float v3) {
  const std::string xy = PositionXY(zc, 12, 4);
  SayPositionLine(4, FmtI(e, 3) + xy + E12(v1) + E12(v2) + E12(v3) + Blanks(1) + LabelOf(e), WidenedBy(xy, 12, 2));
}

// Shows the computed head, the specified head and their absolute difference, which is near zero
// when the condition is met. A control point where no head can be given writes no row.
void HeadRow(std::int32_t L, std::int32_t e) {
  const Cf zc = LinesinkArrays.lsControlPoint(e);
  float h = 0.0f;
  if (!CheckHeadAt(L, zc, h)) return;
  const float h0 = LinesinkArrays.lsHead(e);
  ControlRow(e, zc, h, h0, std::fabs(h - h0));
}

// Resistance and multi-resistance rows; all arithmetic in single precision.
void ResistanceRow(std::int32_t L, std::int32_t e, std::int32_t kind) {
  LinesinkArraysData& a = LinesinkArrays;
  const Cf zc = a.lsControlPoint(e);
  const float phi = CfPotential(L, zc).real();
  // The head is derived from the potential only after this test; a point that fails it writes no
  // row.
  if (!HeadDefinedFor(L, Widen(zc), phi)) return;
  const float h = PotentialToHead(L, phi, zc);
  // Taken before the condition factor, which may renew the reference head.
  const float href = a.lsControlHead(e);
  const float phiref = HeadToPotential(L, href, zc);
  const float rho = LsCpCondition(L, e, kind, 1);
  const float h0 = a.lsHead(e);
  float c = a.lsResistance(e);
  // The second resistance applies once the head is above the separation head. With a separation
  // head of 10, h = 12 takes lsResistance2 and h = 10 keeps lsResistance. Because the test is
  // negated, a separation head that is not a number also selects the second.
  if (kind == kLsMultiResistance && !(a.lsSeparationHead(e) >= h)) c = a.lsResistance2(e);
  // Three routes to the same leakage, to be compared in the row. The first is the condition
  // linearised about the reference head: at h = href the potential term vanishes and (href - h0) /
  // c remains, the same as the second value.
  const float v1 = (phi - phiref) / rho + (href - h0) / c;
  // The leakage straight from the heads: h = 12, h0 = 10 and c = 4 give 0.5.
  const float v2 = (h - h0) / c;
  // The leakage the model actually applies: the given leakage at the point plus the strength
  // spread over the width. Strength 2 over width 4 without given leakage is 0.5, which agrees with
  // the example above.
  const float v3 = GivenLeakageAt(L, L, zc, 0.0f) + a.lsStrength(e) / a.lsWidth(e);
  ControlRow(e, zc, v1, v2, v3);
}

}  // namespace

// Mode 0 reports everything and mode 2 only the stored selection; any other mode keeps the choice
// made last. CONT must have stored its selection before it calls with mode 2.
void LinesinkControl(std::int32_t mode) {
  LinesinkCheckStateData& st = LinesinkCheckState;
  if (mode == 0) st.restricted = kFalse;
  if (mode == 2) st.restricted = kTrue;
  const bool restricted = IsTrue(st.restricted);
  // Line sinks of given strength are absent because they have no condition to compare; the blocks
  // appear in this order within each layer.
  static constexpr std::int32_t kBlocks[3] = {kLsHead, kLsResistance, kLsMultiResistance};
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    if (restricted && L != st.selection.layer) continue;
    for (const std::int32_t kind : kBlocks) {
      const std::int32_t n = KindCount(kind, L);
      if (n <= 0 || (restricted && kind != st.selection.kind)) continue;
      const char* title = kind == kLsHead ? kControlHead : kind == kLsResistance ? kControlResistance : kControlMulti;
      PutLine(1, std::string(title) + FmtI(L, 3));
      PutLine(2, kind == kLsHead ? kControlHeadColumns : kControlResistanceColumns);
      TermIo(4, 2);
      // The selection holds positions in the kind's list, not element numbers, and is clipped to
      // the present count. With n = 8 a selection of 3 to 20 reports positions 3 to 8.
      const std::int32_t first = restricted && st.selection.first > 1 ? st.selection.first : 1;
      const std::int32_t last = restricted && st.selection.last < n ? st.selection.last : n;
      for (std::int32_t i = first; i <= last; ++i) {
        const std::int32_t e = KindElement(kind, L, i);
        if (kind == kLsHead) HeadRow(L, e);
        else ResistanceRow(L, e, kind);
      }
    }
  }
}

// [SECTION] Listings
namespace {

void BoundaryValues(const CheckFrame& f) {
  const LinesinkArraysData& a = LinesinkArrays;
  const CheckRange& r = LinesinkCheckState.range;
  const std::int32_t L = f.layer;
  // The last position is worked out from the present count of the kind in this layer; KindCount
  // gives 0 for a kind outside the tables.
  const std::int32_t last = ListLast(r, KindCount(r.kind, L));
  for (std::int32_t i = ListFirst(r); i <= last; ++i) {
    const std::int32_t e = KindElement(r.kind, L, i);
    // The second number is the position i that RANG takes, while the values below are read with
    // the element number e.
    const std::string head = FmtI(L, 3) + FmtI(i, 3);
    switch (r.kind) {
      case kLsGiven: Say(4, kBvalGiven + head + FmtE13(a.lsStrength(e)) + Blanks(1) + LabelOf(e)); break;
      case kLsHead: Say(4, kBvalHead + head + E14(a.lsHead(e)) + Blanks(1) + LabelOf(e)); break;
      case kLsResistance:
        PutLine(1, kBvalResistance + head + E14(a.lsResistance(e)) + E14(a.lsHead(e)) + Blanks(1) + LabelOf(e));
        PutLine(2, kBvalWidth + Blanks(6) + E14(a.lsWidth(e)));
        TermIo(4, 2);
        break;
      // Reached by the multi-resistance kind, whose five values need two lines: both resistances,
      // then separation head, head and width.
      default:
        PutLine(1, kBvalMulti + head + E14(a.lsResistance(e)) + E14(a.lsResistance2(e)) + Blanks(1) + LabelOf(e));
        PutLine(2, kBvalMulti2 + Blanks(6) + E14(a.lsSeparationHead(e)) + E14(a.lsHead(e)) + E14(a.lsWidth(e)));
        TermIo(4, 2);
        break;
    }
  }
}

void Ends(const CheckFrame& f) {
  const LinesinkArraysData& a = LinesinkArrays;
  const CheckRange& r = LinesinkCheckState.range;
  Say(4, kEndsHeader);
  const std::int32_t last = ListLast(r, KindCount(r.kind, f.layer));
  for (std::int32_t i = ListFirst(r); i <= last; ++i) {
    const std::int32_t e = KindElement(r.kind, f.layer, i);
    const Cf z1 = a.lsStart(e), z2 = a.lsEnd(e);
    // A blank before the label keeps it a field of its own.
    Say(4, Blanks(1) + FmtI(f.layer, 3) + Blanks(4) + FmtI(i, 3) + Blanks(1) + PositionXY(z1) + PositionXY(z2) +
               Blanks(1) + LabelOf(e));
  }
}

// Length from single-precision coordinate differences with the root in double precision.
float LengthOf(Cf z1, Cf z2) {
  const float dx = z2.real() - z1.real();
  const float dy = z2.imag() - z1.imag();
  return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

void Discharges(const CheckFrame& f) {
  const LinesinkArraysData& a = LinesinkArrays;
  const CheckRange& r = LinesinkCheckState.range;
  const std::int32_t last = ListLast(r, KindCount(r.kind, f.layer));
  for (std::int32_t i = ListFirst(r); i <= last; ++i) {
    const std::int32_t e = KindElement(r.kind, f.layer, i);
    const float len = LengthOf(a.lsStart(e), a.lsEnd(e));
    const float s = a.lsStrength(e);
    // The last value is the total discharge, strength per length times length: 0.5 over a length
    // of 200 gives 100. The number after the layer is the element number e, not the position i
    // that Ends and BoundaryValues print.
    Say(4, std::string(kDisc) + FmtI(f.layer, 3) + FmtI(e, 3) + FmtE13(len) + FmtE13(s) + FmtE13(s * len) + Blanks(1) +
                   LabelOf(e));
  }
}

// [SECTION] Sub-menu
enum Keyword : std::int32_t { kSumm = 1, kCont, kDisc, kEnds, kBval, kRang, kLayo, kPage, kHelp, kLaye, kRetu };

bool Command(CheckFrame& f) {
  LinesinkCheckStateData& st = LinesinkCheckState;
  switch (f.index) {
    case kSumm: LinesinkSummary(); break;
    case kCont:
      if (!IsTrue(st.range.set)) {
        Say(3, check_msg::kRangeFirstForCommand);
        break;
      }
      if (st.range.kind == kLsGiven) break;  // given strengths have no condition to check
      // Stored with the current layer, because the range itself carries none. The restriction set
      // by the call that follows stays in force for later calls whose mode is neither 0 nor 2.
      st.selection = ControlSelection{f.layer, st.range.kind, st.range.first, st.range.last};
      LinesinkControl(2);
      break;
    case kDisc:
    case kEnds:
    case kBval:
      if (!IsTrue(st.range.set)) {
        f.rangeNeeded = true;
        break;
      }
      if (f.index == kDisc) Discharges(f);
      else if (f.index == kEnds) Ends(f);
      else BoundaryValues(f);
      break;
    case kRang:
      // The callback counts the elements of the kind just typed in the layer current at that
      // moment, so the range is judged against the right list.
      RangeCommand(st.range, RangeSetup{kKinds, RangeRule::kKeeping, kRangeEnding},
                   [&f](std::int32_t kind) { return KindCount(kind, f.layer); });
      break;
    case kLayo:
      CheckLayout(LsCount() > 0, [&f] { DrawLinesinks(f.layer); });
      break;
    case kPage: CheckPage(); break;
    case kHelp: ShowHelpFile(kHelpFile); break;
    case kLaye:
      // The range survives a change of layer because it holds list positions, not element numbers.
      // It is refitted to the number of elements of its kind in the new layer, and only when the
      // layer command succeeded.
      if (CheckLayerCommand(f)) RefitRange(st.range, KindCount(st.range.kind, f.layer));
      break;
    case kRetu: return true;
    default: break;
  }
  return false;
}

}  // namespace

void LinesinkCheck() {
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords,
                   // RANG KIND FIRST [LAST], LAYE [N].
                   [](std::int32_t index) {
                     // The limits count the keyword itself: RANG KIND FIRST LAST is four words and
                     // LAYE N is two. Other commands get the default.
                     return index == kRang ? NumbersUpTo(4) : index == kLaye ? NumbersUpTo(2) : LineAnswerWords{};
                   }),
      [](const CheckFrame& f) { return MenuBannerLines(kBanner1, f.layer, kBanner1Tail, {kBanner2, kBanner3}); },
      Command);
}

// Clears the control report's selection and restriction along with the range, so the next report
// covers everything unless CONT restricts it again.
void LinesinkCheckForgetRange() {
  LinesinkCheckState = LinesinkCheckStateData{};
}

}  // namespace engine
