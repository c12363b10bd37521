// DBCHECK: the doublets' summary, property and node listings, control report and the TEST of a
// strength coefficient. Doublets are addressed by their ordinal among the doublets of the current
// layer, in table order.
//
// Index:
//   [SECTION] State
//   [SECTION] Summary
//   [SECTION] Control report
//   [SECTION] Listings
//   [SECTION] Sub-menu
#include <complex>
#include <string>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

// [SECTION] State

using namespace doubletcheck_msg;

// The sub-menu's state, kept for the process (the current layer is set at every entry).
struct DoubletCheckStateData {
  Lf rangeSet = kFalse;
  std::int32_t first = 0, last = 0;
  std::int32_t testIndex = 0;
  double testValue = 0.0;
  // Control selection shared with DoubletControl.
  Lf restricted = kFalse;
  std::int32_t selLayer = 1, selFirst = 0, selLast = 0;
};
// Menu state; lives for the process; the model reset forgets the range.
DoubletCheckStateData DoubletCheckState;


std::int32_t CountInLayer(std::int32_t layer) {
  std::int32_t c = 0;
  for (std::int32_t n = 1; n <= DoubletData.dbCount; ++n) c += DoubletData.dbLayer(n) == layer ? 1 : 0;
  return c;
}

// fn(n) for the doublets of the layer whose ordinal lies in first..last.
template <class Fn>
void ForOrdinals(std::int32_t layer, std::int32_t first, std::int32_t last, Fn&& fn) {
  std::int32_t ordinal = 0;
  for (std::int32_t n = 1; n <= DoubletData.dbCount; ++n) {
    if (DoubletData.dbLayer(n) != layer) continue;
    ++ordinal;
    if (first <= ordinal && ordinal <= last) fn(n);
  }
}

}  // namespace

// [SECTION] Summary
void DoubletSummary() {
  DbCountPerLayer();
  PutLine(1, kSummary1);
  PutLine(2, std::string(kSummary2) + FmtI(DoubletData.dbCount, 6));
  TermIo(4, 2);
  for (std::int32_t l = 1; l <= LayerCount() && l <= kMaxLayers; ++l)
    Say(4, std::string(kSummaryLayer1) + FmtI(l, 4) + kSummaryLayer2 + FmtI(DoubletData.dbLayerCount(l), 6));
}

// [SECTION] Control report
namespace {

// Heads on both sides at the control points of doublet n. A dry side is reported with its
// potential; no head conversion is tried on a side without conductivity or thickness.
void ControlPoints(std::int32_t n) {
  const DoubletDataData& d = DoubletData;
  const std::int32_t L = d.dbLayer(n);
  const double kp = d.dbKLeft(n), hp = d.dbHLeft(n), bp = d.dbBLeft(n);
  const double km = d.dbKRight(n), hm = d.dbHRight(n), bm = d.dbBRight(n);
  for (std::int32_t m = 1; m <= d.dbControlCount(n) && m <= kDbMaxControlPoints; ++m) {
    const Cd z = d.dbControlPoint(n)(m);
    const double x = z.real(), y = z.imag();
    const double phim = DbSidePotential(L, n, z);
    const double J = DbJump(n, z);
    const double phiPlus = phim + (J + d.dbConstJump(n)) / 2.0;
    const double phiMinus = phim - (J + d.dbConstJump(n)) / 2.0;
    const double headPlus = DbSideHead(L, z, phiPlus, kp, hp, bp);
    const double headMinus = DbSideHead(L, z, phiMinus, km, hm, bm);
    const double lo = (bp > bm ? bp : bm) + 0.01;
    if (headPlus > lo && headMinus > lo) {
      Say(4, std::string(kHeads) + PositionX(x) + PositionY(y) + FmtE13(headPlus) +
                 FmtE13(headMinus));
    } else if (phiPlus < 0.0001) {
      PutLine(1, std::string(kDryPlus1) + PositionX(x) + PositionY(y) + FmtE13(headPlus) +
                     FmtE13(bp));
      PutLine(2, std::string(kDryPlus2) + FmtE13(phiPlus) + FmtE13(headMinus));
      TermIo(4, 2);
    } else if (phiMinus < 0.0001) {
      PutLine(1, std::string(kDryMinus1) + PositionX(x) + PositionY(y) +
                     FmtE13(headMinus) + FmtE13(bm));
      PutLine(2, std::string(kDryMinus2) + FmtE13(phiMinus) + FmtE13(headPlus));
      TermIo(4, 2);
    }
  }
}

}  // namespace

void DoubletControl(std::int32_t mode) {
  DoubletCheckStateData& st = DoubletCheckState;
  if (DoubletData.dbCount <= 0) return;
  if (mode == 0) st.restricted = kFalse;
  if (mode == 2) st.restricted = kTrue;
  if (IsTrue(st.restricted)) {
    ForOrdinals(st.selLayer, st.selFirst, st.selLast, ControlPoints);
    return;
  }
  for (std::int32_t n = 1; n <= DoubletData.dbCount; ++n) ControlPoints(n);
}

// [SECTION] Listings
namespace {

void Properties(std::int32_t n) {
  const DoubletDataData& d = DoubletData;
  Say(4, std::string(kPropPlus) + FmtE13(d.dbKLeft(n)) + FmtE13(d.dbHLeft(n)) + FmtE13(d.dbBLeft(n)));
  Say(4, std::string(kPropMinus) + FmtE13(d.dbKRight(n)) + FmtE13(d.dbHRight(n)) + FmtE13(d.dbBRight(n)));
  Say(4, std::string(kPropJump) + FmtE13(d.dbConstJump(n)));
}

void Nodes(std::int32_t n) {
  const DoubletDataData& d = DoubletData;
  const Cd a = d.dbStart(n), b = d.dbEnd(n);
  Say(4, std::string(kNodeStart) + PositionXY(a) + kNodeEnd + PositionXY(b));
}

// RANG NR1 [NR2]: stored as given; at most one message about the layer's count.
void Range(const CheckFrame& f) {
  DoubletCheckStateData& st = DoubletCheckState;
  st.rangeSet = kTrue;
  const std::int32_t nr1 = GetInt(2);
  const std::int32_t nr2 = WordCount() >= 3 ? GetInt(3) : nr1;
  if (Failed()) return;
  st.first = nr1;
  st.last = nr2;
  const std::int32_t c = CountInLayer(f.layer);
  if (nr1 > c)
    Say(3, std::string(kStartRange) + FmtI(c, 6) + kRangeTail);
  else if (nr2 > c)
    Say(3, std::string(kEndRange) + FmtI(c, 6) + kRangeTail);
}

// TEST I VALUE: strength coefficient I (6 per doublet, through all doublets) becomes VALUE, and
// the series follow, so that the field uses it. An index naming no coefficient changes nothing.
void Test() {
  DoubletCheckStateData& st = DoubletCheckState;
  OptInt(st.testIndex, 2);
  OptDble(st.testValue, 3);
  const std::int32_t i = st.testIndex;
  if (i < 1 || i > kDbMaxOrder * DoubletData.dbCount) {
    ParserState.missing = kTrue;
    return;
  }
  DoubletData.dbStrength((i - 1) / kDbMaxOrder + 1)((i - 1) % kDbMaxOrder + 1) = st.testValue;
  DbSeries();
}

// [SECTION] Sub-menu
enum Keyword : std::int32_t { kSumm = 1, kRang, kLaye, kHelp, kProp, kNode, kCont, kTest, kRetu };

bool Command(CheckFrame& f) {
  DoubletCheckStateData& st = DoubletCheckState;
  switch (f.index) {
    case kSumm: DoubletSummary(); break;
    case kRang: Range(f); break;
    case kLaye: CheckLayerCommand(f); break;
    case kHelp: ShowHelpFile(kHelpFile); break;
    case kProp:
    case kNode:
      if (!IsTrue(st.rangeSet)) {
        f.rangeNeeded = true;
        break;
      }
      ForOrdinals(f.layer, st.first, st.last, f.index == kProp ? Properties : Nodes);
      break;
    case kCont:
      if (!IsTrue(st.rangeSet)) {
        Say(3, kIllegalParameters);
        break;
      }
      st.selLayer = f.layer;
      st.selFirst = st.first;
      st.selLast = st.last;
      DoubletControl(2);
      break;
    case kTest: Test(); break;
    case kRetu: return true;
    default: break;
  }
  return false;
}

}  // namespace

void DBCHECK() {
  CheckFrame frame;
  frame.layer = LayerCount();
  RunCheckFrame(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords), frame,
      [](const CheckFrame& f) {
        return MenuBannerLines(kBanner1, f.layer, kBanner1Tail, {kBanner2, kBanner3});
      },
      Command);
}

void DoubletCheckForgetRange() {
  DoubletCheckStateData& s = DoubletCheckState;
  s.rangeSet = kFalse;
  s.first = s.last = 0;
  s.restricted = kFalse;
  s.selLayer = 1;
  s.selFirst = s.selLast = 0;
}

}  // namespace engine
