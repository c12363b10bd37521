// AQUITARD-CHECK: the summary of the aquitard data, the control report of given against fitted
// values, and the sub-menu with its range, point and polygon listings.
//
// Index:
//   [SECTION] Summary texts
//   [SECTION] Summary
//   [SECTION] Control report
//   [SECTION] Sub-menu
#include <algorithm>
#include <complex>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/field/headleak.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

// Prints the aquitard data points and how closely the fitted values meet the given ones, as a
// summary, a control report and a sub-menu. The sub-menu keeps its side and range in AtCheckMenu;
// CONT copies them into AquitardCheckState and calls AquitardControl, which picks the point lists
// and hands them to ReportGroup. A point is reached in two steps: AtListIndex gives a list, and
// the list gives point numbers. Leakage lists are keyed by layer 0 and the separating layer, whose
// number then travels in the side field. CONT, STRE and POLY list points once a range is set.
AquitardCheckStateData AquitardCheckState;

// [SECTION] Summary texts
namespace {

using Cd = std::complex<double>;

// Summary texts of kinds 1, 3, 4, 5 for side 1 and 2.
const char* SummaryText(std::int32_t kind, std::int32_t side) {
  switch (kind) {
    case kAtResistance:
      return side == 1 ? " WITH RESISTIVITY FOR RES.ELEMENTS" " AT TOP     :" : " WITH RESISTIVITY FOR RES.ELEMENTS" " AT BOTTOM  :";
    case kAtMultiResistance:
      return side == 1 ? " WITH RESISTIVITIES FOR MR ELEMENT" "S TOP       :" : " WITH RESISTIVITIES FOR MR ELEMENT" "S BOTTOM    :";
    case kAtHead:
      return side == 1 ? " WITH FIXED HEADS FOR HEAD ELEMENT" "S TOP       :" : " WITH FIXED HEADS FOR HEAD ELEMENT" "S BOTTOM    :";
    // The default stands for kAtMultiHead, the remaining kind that AquitardSummary passes in.
    default:
      return side == 1 ? " WITH FIXED HEADS FOR MULTI-HEAD " "ELEMENT TOP: " : " WITH FIXED HEADS FOR MULTI-HEAD " "ELEMENT BOTTOM: ";
  }
}

}  // namespace

// [SECTION] Summary
void AquitardSummary() {
  using namespace aquitardcheck_msg;
  const AquitardPointsData& a = AquitardPoints;
  PutLine(1, std::string(kCapPoints) + FmtI(kAtMaxPoints, 8));
  PutLine(2, std::string(kCapPolygons) + FmtI(kAtMaxPolygons, 8));
  PutLine(3, std::string(kCapSides) + FmtI(kAtMaxPolygonNodes, 8));
  PutLine(4, std::string(kCapRows) + FmtI(kAtMaxRows, 8));
  TermIo(4, 4);
  PutLine(1, kSummaryTitle);
  PutLine(2, std::string(kTotalPoints) + FmtI(a.pointCount, 4));
  TermIo(4, 2);
  PutLine(1, std::string(kTotalPolygons) + FmtI(a.polygonCount, 4));
  TermIo(4, 1);
  const std::int32_t layers = LayerCount();
  for (std::int32_t l = 1; l <= layers; ++l) {
    for (std::int32_t k = 1; k <= 2; ++k) {
      for (const std::int32_t kind : {kAtResistance, kAtMultiResistance, kAtHead, kAtMultiHead}) {
        // A list is addressed by kind, layer and side together, so one layer can give up to eight
        // lines here, four kinds on two sides. Empty lists print nothing.
        const std::int32_t n = a.listLength(AtListIndex(kind, l, k));
        if (n < 1) continue;
        PutLine(1, std::string(kInLayer) + FmtI(l, 4) + SummaryText(kind, k) + FmtI(n, 4));
        TermIo(4, 1);
      }
    }
  }
  // Separating layers lie between layers, so there is one fewer of them than of layers: 4 layers
  // give 3. With a single layer the count is held at 1, and list 1 is still looked at.
  const std::int32_t beds = layers > 1 ? layers - 1 : 1;
  for (std::int32_t f = 1; f <= beds && f <= kAtBeds; ++f) {
    const std::int32_t n = a.listLength(AtListIndex(kAtLeakage, 0, f));
    if (n < 1) continue;
    PutLine(1, std::string(kInLayer) + FmtI(f, 4) + kLeakyBed + FmtI(n, 4));
    TermIo(4, 1);
  }
}

// [SECTION] Control report
namespace {

// The surface of the point's own polygon at its position, summed in single precision.
double OwnSurface(std::int32_t list, std::int32_t u) {
  const AquitardPointsData& a = AquitardPoints;
  const AtPoint& pu = a.points(u);
  const std::int32_t m = pu.polygon;
  // The sum starts from the constant of this polygon in this list, so a polygon whose points have
  // zero strength still gives its constant surface.
  float sum = static_cast<float>(a.listConstant(list, m) * AtUnitBasis());
  for (std::int32_t k = 1; k <= a.listLength(list); ++k) {
    const std::int32_t v = a.lists(list)(k);
    // Points of other polygons in the same list are left out. This is what sets the result apart
    // from the layer-wide values that ReportGroup computes otherwise.
    if (a.points(v).polygon != m) continue;
    // Each product is formed in double and the running sum is rounded to float after every term,
    // so the last digits depend on the order of the points in the list. Gathering the sum in
    // double would change the printed values slightly.
    sum = static_cast<float>(static_cast<double>(sum) + a.points(v).strength * AtBasis(pu.z, v));
  }
  return sum;
}

struct Pass {
  std::int32_t kind;
  const char* title;
  const char* columns;
};

// Prints one list as rows of position, given value, computed value and label. headerLayer and
// boundary serve the heading alone; layer and b are what the field routines are evaluated with. An
// empty list returns before the heading.
void ReportGroup(const Pass& pass, std::int32_t list, std::int32_t headerLayer, const char* boundary,
                 std::int32_t layer, std::int32_t b, bool range) {
  using namespace aquitardcheck_msg;
  const AquitardPointsData& a = AquitardPoints;
  const AquitardCheckStateData& st = AquitardCheckState;
  const std::int32_t n = a.listLength(list);
  if (n < 1) return;
  PutLine(1, std::string(pass.title) + kLayerField + FmtI(headerLayer, 4) + kBoundaryField + FmtA(boundary, 6));
  PutLine(2, pass.columns);
  TermIo(4, 2);
  // The stored range is cut to the list: with 8 points and a range of 3 to 20, rows 3 to 8 are
  // printed. If the range starts beyond the list, first exceeds last and the heading stands
  // without rows.
  const std::int32_t first = range ? std::max(st.first, 1) : 1;
  const std::int32_t last = range ? std::min(st.last, n) : n;
  for (std::int32_t i = first; i <= last; ++i) {
    const std::int32_t u = a.lists(list)(i);
    const AtPoint& p = a.points(u);
    const Cd z = p.z;
    double given = 0.0, computed = 0.0;
    switch (pass.kind) {
      case kAtResistance:
        given = p.value;
        computed = AtResistanceD(layer, b, z);
        break;
      case kAtMultiResistance:
        // For the two multi kinds the given value is no constant: it is looked up in the point's
        // table at the head now computed at the point. The column therefore changes with the
        // solution, unlike p.value and p.head.
        given = AtTableValue(u, HeadAtD(layer, z));
        computed = AtMResistance(layer, b, z);
        break;
      case kAtMultiHead:
        given = AtMHeadTableValue(u, HeadAtD(layer, z));
        computed = AtMHead(layer, b, z);
        break;
      case kAtHead:
        given = p.head;
        computed = AtHeadD(layer, b, z);
        break;
      default:
        given = p.value;
        computed = AtLeakageD(layer, b, z);
        break;
    }
    // With OUTS on, the value from the switch is replaced by the surface of the point's own
    // polygon. The given column stays as it was.
    if (IsTrue(st.outside)) computed = OwnSurface(list, u);
    PutLine(1, PositionX(static_cast<float>(z.real())) + PositionY(static_cast<float>(z.imag())) +
                   EScaled(static_cast<float>(given), 13, 5) + EScaled(static_cast<float>(computed), 13, 5) +
                   Blanks(1) + LabelWord(p.label.view()));
    TermIo(4, 1);
  }
}

}  // namespace

// Mode 0 reports all lists and mode 2 just the range held in AquitardCheckState. Another mode
// leaves the stored one in force, so after a CONT such a call repeats the restricted report until
// a call with 0 lifts it.
void AquitardControl(std::int32_t mode) {
  using namespace aquitardcheck_msg;
  AquitardCheckStateData& st = AquitardCheckState;
  if (mode == 0 || mode == 2) st.mode = mode;
  const bool range = st.mode == 2;
  if (AquitardPoints.pointCount == 0) return;
  Say(4, kControlTitle);
  static constexpr Pass kPasses[4] = {
      {kAtResistance, "RESISTIVITY FOR RESISTANCE ELEMENTS ", kColumnsRes},
      {kAtMultiResistance, "RESISTANCE FOR MULTI-RESISTANCE ELEMENTS ", kColumnsRes},
      {kAtMultiHead, "HEAD FOR MULTI-RESISTANCE ELEMENTS ", kColumnsHead},
      {kAtHead, "HEAD FOR FIXED HEAD ELEMENTS ", kColumnsHead}};
  const std::int32_t layers = LayerCount();
  for (const Pass& pass : kPasses) {
    for (std::int32_t l = 1; l <= layers; ++l) {
      for (std::int32_t k = 1; k <= 2; ++k) {
        // Under a range, layer, side and kind must all match, which leaves at most one list of the
        // four passes. When the kind is leakage no pass matches and the loop below does the work.
        if (range && (l != st.layer || k != st.side || pass.kind != st.kind)) continue;
        // Boundaries are numbered from the top down, so layer l has boundary l above and l + 1
        // below. For layer 2, side 1 gives 2 + 1 - 1 = 2 and side 2 gives 3.
        ReportGroup(pass, AtListIndex(pass.kind, l, k), l, k == 1 ? "TOP   " : "BOTTOM", l, l + k - 1, range);
      }
    }
  }
  const Pass leak{kAtLeakage, "RESISTIVITY FOR LEAKY ELEMENTS ", kColumnsRes};
  // Boundary b lies between layers b - 1 and b, so the loop starts at 2 and a model of one layer
  // has no leaky report. Boundary 3, for example, belongs to separating layer 2.
  for (std::int32_t b = 2; b <= layers; ++b) {
    const std::int32_t f = b - 1;
    // For leakage st.side holds the number of the separating layer, not 1 or 2, and st.layer is
    // not compared. Command fills it in this way.
    if (range && (st.kind != kAtLeakage || f != st.side)) continue;
    ReportGroup(leak, AtListIndex(kAtLeakage, 0, f), f, "BOTTOM", f, b, range);
  }
}

// [SECTION] Sub-menu
namespace {

// What AQUITARD-CHECK keeps between visits; lives for the process.
struct AtCheckMenuData {
  // Read through Side(). It has no effect on leakage points, which GroupList finds by separating
  // layer.
  Lf top = kTrue;  // side 1 when true, 2 otherwise
  CheckRange range{};
};
// Menu state; lives for the process; the model reset forgets the range. The check starts on the top
// boundary, as the aquitard input and the CHECK menu do.
AtCheckMenuData AtCheckMenu{.top = kTrue, .range = CheckRange{1, 1, 1, kFalse}};

// Command switches on these values as the index of the typed keyword, so their order has to stay
// in step with kKeywords.
enum Keyword { kSumm = 1, kCont, kRang, kHelp, kLayo, kPage, kTop, kBott, kLaye, kLkup, kStre, kPoly, kOuts, kRetu };

std::int32_t Side() { return IsTrue(AtCheckMenu.top) ? 1 : 2; }

// The separating layer whose leakage points belong to the layer.
std::int32_t Bed(std::int32_t layer) {
  // Looking up, layer 3 gives separating layer 2; layer 1 has none above it and falls back to 1.
  if (IsTrue(AquitardMenuState.leakUp)) return layer > 1 ? layer - 1 : 1;
  // Looking down, the separating layer has the layer's own number. The lowest possible layer is
  // held at MaxLayers() - 1; the bound is the capacity, not the number of layers in use.
  return layer < MaxLayers() ? layer : MaxLayers() - 1;
}

// The list the sub-menu currently means, from the kind, the layer and the TOP/BOTT or LKUP
// setting. Strengths, Polygons and GroupCount go through it, so listings and range limits refer to
// the same list.
std::int32_t GroupList(std::int32_t kind, std::int32_t layer) {
  return kind == kAtLeakage ? AtListIndex(kind, 0, Bed(layer)) : AtListIndex(kind, layer, Side());
}

std::int32_t GroupCount(std::int32_t kind, std::int32_t layer) {
  // A list index of 0 means there is no such list. It counts as empty and is not used to index
  // listLength.
  const std::int32_t list = GroupList(kind, layer);
  return list == 0 ? 0 : AquitardPoints.listLength(list);
}

const char* ListHeader(std::int32_t kind, std::int32_t side) {
  using namespace aquitardcheck_msg;
  switch (kind) {
    case kAtResistance:
      return side == 1 ? "R-RESISTIVITY DATA POINTS ON UPPER BOUNDARY OF LAYER "
                       : "RESISTIVITY DATA POINTS ON LOWER BOUNDARY OF LAYER ";
    case kAtMultiResistance:
      return side == 1 ? "MULTI-RESISTIVITY DATA POINTS ON UPPER BOUNDARY OF " "LAYER "
                       : "DUAL RESISTIVITY DATA POINTS ON LOWER BOUNDARY OF " "LAYER ";
    case kAtHead:
      return side == 1 ? "FIXED HEAD DATA POINTS ON UPPER BOUNDARY OF " "LAYER "
                       : "FIXED HEAD DATA POINTS ON LOWER BOUNDARY OF " "LAYER ";
    case kAtMultiHead:
      return side == 1 ? "MULTI-HEAD DATA POINTS ON UPPER BOUNDARY OF LAYER "
                       : "MULTI-HEAD DATA POINTS ON LOWER BOUNDARY OF " "LAYER ";
    default: return IsTrue(AquitardMenuState.leakUp) ? kLeakAbove : kLeakBelow;
  }
}

// STRE: the points of the range with their strengths.
void Strengths(const CheckFrame& f) {
  using namespace aquitardcheck_msg;
  const AquitardPointsData& a = AquitardPoints;
  const CheckRange& r = AtCheckMenu.range;
  PutLine(1, std::string(ListHeader(r.kind, Side())) + FmtI(f.layer, 4));
  PutLine(2, kListColumns);
  TermIo(4, 2);
  const std::int32_t list = GroupList(r.kind, f.layer);
  if (list == 0) return;
  // The printed i is the position in the list, the same number the range is given in, and not the
  // point's number in AquitardPoints.
  for (std::int32_t i = ListFirst(r); i <= ListLast(r, a.listLength(list)); ++i) {
    const AtPoint& p = a.points(a.lists(list)(i));
    PutLine(1, FmtI(i, 4) + PositionXY(p.zs) + EScaled(static_cast<float>(p.strength), 13, 5) +
                   EScaled(static_cast<float>(p.delta), 13, 5) + Blanks(1) + LabelWord(p.label.view()));
    TermIo(4, 1);
  }
}

// POLY: the polygons of the range's points, each run listed once.
void Polygons(const CheckFrame& f) {
  using namespace aquitardcheck_msg;
  const AquitardPointsData& a = AquitardPoints;
  const CheckRange& r = AtCheckMenu.range;
  const std::int32_t list = GroupList(r.kind, f.layer);
  if (list == 0) return;
  std::int32_t previous = -1;
  for (std::int32_t i = ListFirst(r); i <= ListLast(r, a.listLength(list)); ++i) {
    const std::int32_t m = a.points(a.lists(list)(i)).polygon;
    // The polygon number is checked before it indexes a.polygons. The first point without a valid
    // polygon ends the whole listing with a message; polygons printed before it remain on the
    // screen.
    if (m < 1 || m > a.polygonCount) {
      Say(3, kOnlyPolygons1 + FmtI(a.polygonCount, 4) + kOnlyPolygons2);
      return;
    }
    const std::int32_t p = a.polygons(m).storePolygon;
    // Just the preceding polygon is remembered. Points on polygons 4, 4, 7, 4 list 4, 7 and then 4
    // again.
    if (p == previous) continue;
    previous = p;
    const std::int32_t nv = BnVertexCount(p);
    PutLine(1, kPolygonLine1 + FmtI(m, 5) + kPolygonLine2 + FmtI(nv, 5) + kPolygonLine3 +
                   EScaled(static_cast<float>(a.polygons(m).constant), 13, 5));
    TermIo(4, 1);
    for (std::int32_t j = 1; j <= nv; ++j) {
      std::complex<float> z;
      BnVertex(z, j, p);
      Text<kVertexLabelLength> label;
      BnVertexLabel(label, j, p);
      PutLine(1, kNodeLine1 + FmtI(j, 5) + kNodeLine2 + PositionX(z.real()) + kNodeLine3 + PositionY(z.imag()) + "  " +
                     LabelWord(label.view()));
      TermIo(4, 1);
    }
  }
}

// With a word after the command the direction is set; without one it is just reported. The flag is
// in AquitardMenuState, so Bed and ListHeader follow it at once.
void Lkup() {
  if (WordCount() >= 2) {
    std::int32_t index = 0;
    AquitardMenuState.leakUp = ToLf(GetOnOff(index, 2));
  }
  Say(2, IsTrue(AquitardMenuState.leakUp) ? aquitardcheck_msg::kLkupUpper : aquitardcheck_msg::kLkupLower);
}

bool Command(CheckFrame& f) {
  using namespace aquitardcheck_msg;
  CheckRange& r = AtCheckMenu.range;
  AquitardCheckStateData& st = AquitardCheckState;
  switch (f.index) {
    case kSumm: AquitardSummary(); break;
    case kCont:
      if (!IsTrue(r.set)) {
        Say(3, check_msg::kRangeFirstForCommand);
        break;
      }
      // The range is copied because AquitardControl reads AquitardCheckState and knows nothing of
      // the menu's own data. All five fields are set before the call, since mode 2 uses each of
      // them.
      st.layer = f.layer;
      st.side = r.kind == kAtLeakage ? Bed(f.layer) : Side();
      st.kind = r.kind;
      st.first = r.first;
      st.last = r.last;
      AquitardControl(2);
      break;
    case kRang:
      // The callback gives the number of points of a kind in the current layer, side and
      // separating layer, so the limits of a range fit the list it will be used on.
      RangeCommand(r, RangeSetup{kKinds, RangeRule::kAdjusting, kRangeEnding, 6},
                   [&f](std::int32_t kind) { return GroupCount(kind, f.layer); });
      break;
    case kHelp: ShowHelpFile(kHelpFile); break;
    case kLayo:
      CheckLayout(AquitardPoints.pointCount > 0, [&f] { AtDraw(f.layer); });
      break;
    case kPage: CheckPage(); break;
    case kTop: AtCheckMenu.top = kTrue; break;
    case kBott: AtCheckMenu.top = kFalse; break;
    case kLaye:
      CheckLayerCommand(f);
      // The new layer has other lists, so the range is fitted again to the count of its kind
      // there.
      RefitRange(r, GroupCount(r.kind, f.layer));
      break;
    case kLkup: Lkup(); break;
    case kStre:
    case kPoly:
      if (!IsTrue(r.set)) {
        // Nothing is listed; the flag on the frame tells the menu loop that a range is needed
        // first.
        f.rangeNeeded = true;
        break;
      }
      if (f.index == kStre) Strengths(f);
      else Polygons(f);
      break;
    case kOuts: {
      std::int32_t index = 0;
      // The setting stays in AquitardCheckState and acts on later control reports through
      // ReportGroup.
      st.outside = ToLf(GetOnOff(index, 2));
      break;
    }
    case kRetu: return true;
    default: break;
  }
  return false;
}

}  // namespace

// Runs the sub-menu until Command returns true, which RETU does. The banner is built from the
// frame on request, so it shows the layer of that moment.
void AquitardCheck() {
  using namespace aquitardcheck_msg;
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
      [](const CheckFrame& f) { return MenuBannerLines(kBanner1, f.layer, kBanner1Tail, {kBanner2, kBanner3, kBanner4}); },
      Command);
}

// Clears the set flag, so that CONT, STRE and POLY ask for a range again instead of applying old
// positions to new lists. The TOP/BOTT choice is kept.
void AtCheckForgetRange() {
  AtCheckMenu.range = CheckRange{1, 1, 1, kFalse};
}

}  // namespace engine
