// AREL-CHECK: the area elements' summary, control report, listings and box count.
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
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arelinternal.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/field/headleak.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/superblock.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

// [SECTION] Module data and lists
namespace {

using namespace arelcheck_msg;
using Cf = std::complex<float>;
using Cd = std::complex<double>;

// What the sub-menu keeps from call to call: the range and the box number.
struct ArelCheckStateData {
  // Positions within the list of one kind, not element numbers; KindElement turns them into
  // elements.
  CheckRange range{};
  // The last number accepted by BOX, used again when the command comes without one.
  std::int32_t box = 1;
};
// Menu state; lives for the process; the model reset forgets the range.
ArelCheckStateData ArelCheckState;

// Side 1 is the top and 2 the bottom of the layer. The flag is in ArelData and not in the menu
// state, so TOP and BOTT change shared data.
std::int32_t SideOf() { return IsTrue(ArelData.lartop) ? 1 : 2; }
// Separating layer of the leaky lists at a layer.
std::int32_t LeakyBoundary(std::int32_t layer) {
  // Looking up, layer 3 uses separating layer 2; layer 1 has none above it and stays at 1.
  if (IsTrue(ArelData.larlkup)) return layer == 1 ? 1 : layer - 1;
  // Looking down, the number is the layer's own, except for the last possible layer, which has no
  // separating layer below it and takes the one above.
  return layer == kMaxLayers ? kMaxLayers - 1 : layer;
}

// Count and element of list position i of a kind at the layer (side s; separating layer b for LEAK).
std::int32_t KindCount(std::int32_t kind, std::int32_t layer, std::int32_t s, std::int32_t b) {
  const ArelDataData& a = ArelData;
  // A layer outside the tables counts as empty, so a loop up to the count never reaches
  // KindElement with it.
  if (layer < 1 || layer > kMaxLayers) return 0;
  switch (kind) {
    case kArGiven: return a.narg(layer, s);
    case kArResistance: return a.narr(layer, s);
    case kArMultiResistance: return a.narmr(layer, s);
    // The separating layer is checked for this kind alone. Callers asking for the other kinds may
    // pass 0 for b, as ArelControl does.
    case kArLeaky: return b >= 1 && b <= kArBoundaries ? a.narl(b) : 0;
    default: return 0;
  }
}
// Has no checks of its own: i must lie in 1 to KindCount for the same arguments. Kinds other than
// the first three are read from the leaky list.
std::int32_t KindElement(std::int32_t kind, std::int32_t layer, std::int32_t s, std::int32_t b, std::int32_t i) {
  const ArelDataData& a = ArelData;
  switch (kind) {
    case kArGiven: return a.jarptrg(layer, s)(i);
    case kArResistance: return a.jarptrr(layer, s)(i);
    case kArMultiResistance: return a.jarptrmr(layer, s)(i);
    default: return a.jarptrl(b)(i);
  }
}
// The count under the present side and LKUP setting, which is what the range commands need to fit
// a range to the list.
std::int32_t CountAt(std::int32_t kind, std::int32_t layer) {
  return KindCount(kind, layer, SideOf(), LeakyBoundary(layer));
}

std::string LabelOf(std::int32_t e) { return LabelWord(ArelData.arlabel(e).view()); }

}  // namespace

// [SECTION] Summary
void ArelSummary() {
  const ArelDataData& a = ArelData;
  Say(4, kSummaryTitle);
  Say(4, std::string(kSummaryTotal) + FmtI(a.narel, 4));
  for (std::int32_t L = 1; L <= LayerCount() && L <= kMaxLayers; ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      const std::int32_t counts[3] = {a.narg(L, s), a.narr(L, s), a.narmr(L, s)};
      for (int k = 0; k < 3; ++k) {
        if (counts[k] > 0) Say(4, std::string(kSummaryLayer) + FmtI(L, 4) + kSummaryKind[k][s - 1] + FmtI(counts[k], 4));
      }
    }
  }
  // There is one separating layer fewer than layers, but at least list 1 is looked at, also in a
  // model of one layer.
  const std::int32_t lastBoundary = LayerCount() > 1 ? LayerCount() - 1 : 1;
  for (std::int32_t b = 1; b <= lastBoundary && b <= kArBoundaries; ++b) {
    // List b lies between layers b and b + 1 and is shown under the lower one: list 1 appears with
    // number 2.
    if (a.narl(b) > 0) Say(4, std::string(kSummaryBoundary) + FmtI(b + 1, 4) + kSummaryLeaky + FmtI(a.narl(b), 4));
  }
  Say(4, std::string(kSummaryMax) + FmtI(kArMax, 4));
}

// [SECTION] Control report
namespace {

void ControlRow(Cf zc, float fidif, float leakResis, float leak, std::int32_t e) {
  const std::string xy = PositionXY(zc, 12, 4);
  SayPositionLine(
      4, xy + EScaled(fidif, 13, 5) + EScaled(leakResis, 13, 5) + EScaled(leak, 13, 5) + Blanks(1) + LabelOf(e),
      WidenedBy(xy, 12, 2));
}

// Both control rows have the same fields; density selects other column titles, because the
// difference then includes a density correction.
void Heading(const std::string& line1, bool density) {
  PutLine(1, line1);
  PutLine(2, density ? kControlColumnsDensity : kControlColumns);
  TermIo(4, 2);
}

// One resistance or multi-resistance row of side s in layer L.
void ResistanceRow(std::int32_t L, std::int32_t s, std::int32_t kind, std::int32_t e) {
  const ArelDataData& a = ArelData;
  const Cf zc = a.arzcp(e);
  const Cd z = Widen(zc);
  // Layer L has boundary L at its top and L + 1 at its bottom, so side 2 of layer 2 takes the
  // leakage at boundary 3.
  const float leak = LeakageAt(L, L + s - 1, zc, 0.0f);
  float hc;
  double correction = 0.0;
  if (IsTrue(LfVdLayer(L))) {
    double k, H, base, n;
    ZonePropsAt(L, z, k, H, base, n);
    // With variable density the head depends on the elevation, so it is taken where the element
    // lies: at base + H for the top of the layer, at the base for the bottom.
    const double elevation = s == 1 ? base + H : base;
    hc = Narrow(HeadAtDens(L, z, elevation));
    // Half the thickness times the relative density at the boundary. It stays 0 without variable
    // density, so one formula for fidif serves both cases.
    correction = 0.5 * a.arthick(e) * VdRelDensity(L, z.real(), z.imag(), elevation);
  } else {
    hc = Narrow(HeadAtD(L, z));
  }
  float c = a.arres(e), head = a.arhead(e);
  // The second resistance and head apply once the computed head is above the switch head. With a
  // switch head of 10, a head of 10 keeps the first pair and 10.5 takes the second. The negated
  // test also sends a head that is not a number to the second pair.
  if (kind == kArMultiResistance && !(a.arswhead(e) >= hc)) {
    c = a.arres2(e);
    head = a.arhead2(e);
  }
  // The head below minus the head above, so upward flow is positive on both sides. A computed head
  // of 12 against a given 10 yields 2 at the top and -2 at the bottom.
  const float d = s == 1 ? hc - head : head - hc;
  const float fidif = Narrow(static_cast<double>(d) - correction);
  // The condition is met when the two columns agree, head difference and resistance times leakage:
  // a resistance of 100 and a leakage of 0.02 should stand beside a difference of 2.
  ControlRow(zc, fidif, c * leak, leak, e);
}

void LeakyRow(std::int32_t b, std::int32_t e) {
  const ArelDataData& a = ArelData;
  const Cf zc = a.arzcp(e);
  const Cd z = Widen(zc);
  // Adds the leakage of the upper and the lower layer at their common boundary b + 1, then takes
  // off the element's own strength once.
  const float leak = LeakageAt(b, b + 1, zc, 0.0f) + LeakageAt(b + 1, b + 1, zc, 0.0f) - a.arsigma(e);
  const bool vdUpper = IsTrue(LfVdLayer(b)), vdLower = IsTrue(LfVdLayer(b + 1));
  float hu, hl;
  double correction = 0.0;
  // One layer with variable density is enough for the corrected form. Each head is still computed
  // by its own layer's flag, so a mixed pair uses HeadAtDens on one side and HeadAtD on the other.
  if (vdUpper || vdLower) {
    const double baseUpper = BaseAtD(b, z);
    double k, H, base, n;
    ZonePropsAt(b + 1, z, k, H, base, n);
    const double topLower = base + H;
    hu = Narrow(vdUpper ? HeadAtDens(b, z, baseUpper) : HeadAtD(b, z));
    hl = Narrow(vdLower ? HeadAtDens(b + 1, z, topLower) : HeadAtD(b + 1, z));
    // The thickness of the separating layer times the mean of the relative densities at its two
    // faces. Faces at 10 and 6 with densities 0.01 and 0.03 give 0.5 * 4 * 0.04 = 0.08.
    correction = 0.5 * (baseUpper - topLower) *
                 (VdRelDensity(b, z.real(), z.imag(), baseUpper) + VdRelDensity(b + 1, z.real(), z.imag(), topLower));
  } else {
    hu = Narrow(HeadAtD(b, z));
    hl = Narrow(HeadAtD(b + 1, z));
  }
  // Lower head minus upper head, so upward flow is positive as in ResistanceRow.
  const float fidif = Narrow(static_cast<double>(hl - hu) - correction);
  ControlRow(zc, fidif, a.arres(e) * leak, leak, e);
}

}  // namespace

// Mode 0 lifts the restriction and mode 2 sets it; another mode keeps what the last call left in
// ArelData. The ctl fields must be filled before a restricted report, as Command does. Given
// strengths are not reported, having no condition to meet.
void ArelControl(std::int32_t mode) {
  ArelDataData& a = ArelData;
  if (mode == 0) a.ctlRestricted = kFalse;
  if (mode == 2) a.ctlRestricted = kTrue;
  if (a.narel <= 0) return;
  const bool restricted = IsTrue(a.ctlRestricted);
  Say(4, kControlTitle);
  // Cuts the range to a list of n: 3 to 15 in a list of 10 becomes 3 to 10. A range starting
  // beyond the list gives first > last, and the caller's loop prints no rows.
  auto positions = [&](std::int32_t n, std::int32_t& first, std::int32_t& last) {
    first = restricted && a.ctlFirst > 1 ? a.ctlFirst : 1;
    last = restricted && a.ctlLast < n ? a.ctlLast : n;
  };
  // Counts from one kind to the next, which relies on the two constants being neighbours in this
  // order.
  for (std::int32_t kind = kArResistance; kind <= kArMultiResistance; ++kind) {
    if (restricted && a.ctlKind != kind) continue;
    for (std::int32_t L = 1; L <= LayerCount() && L <= kMaxLayers; ++L) {
      if (restricted && L != a.ctlLayer) continue;
      for (std::int32_t s = 1; s <= 2; ++s) {
        if (restricted && s != a.ctlSide) continue;
        const std::int32_t n = KindCount(kind, L, s, 0);
        if (n <= 0) continue;
        Heading(std::string(kind == kArResistance ? kControlResistance : kControlMulti) + kControlLayer + FmtI(L, 4) +
                    kControlBoundary + (s == 1 ? "TOP   " : "BOTTOM"),
                IsTrue(LfVdLayer(L)));
        std::int32_t first, last;
        positions(n, first, last);
        for (std::int32_t i = first; i <= last; ++i) ResistanceRow(L, s, kind, KindElement(kind, L, s, 0, i));
      }
    }
  }
  // A restricted report of another kind is finished here; the leaky part has its own loop because
  // its lists go by separating layer and not by layer and side.
  if (restricted && a.ctlKind != kArLeaky) return;
  for (std::int32_t b = 1; b <= LayerCount() - 1 && b <= kArBoundaries; ++b) {
    // For leaky elements ctlSide holds the separating layer, and ctlLayer is not looked at.
    if (restricted && b != a.ctlSide) continue;
    const std::int32_t n = a.narl(b);
    if (n <= 0) continue;
    Heading(std::string(kControlLeaky) + FmtI(b, 4) + kControlBoundary + "BOTTOM",
            IsTrue(LfVdLayer(b)) || IsTrue(LfVdLayer(b + 1)));
    std::int32_t first, last;
    positions(n, first, last);
    for (std::int32_t i = first; i <= last; ++i) LeakyRow(b, a.jarptrl(b)(i));
  }
}

// [SECTION] Listings
namespace {

void ListingHeading(const CheckFrame& f, std::int32_t kind) {
  // Which text applies depends on LKUP for leaky elements and on TOP or BOTT for the others. The
  // heading table starts at 0 while kinds start at 1, hence kind - 1.
  const bool upper = kind == kArLeaky ? IsTrue(ArelData.larlkup) : SideOf() == 1;
  Say(4, std::string(kHeading[kind - 1][upper ? 0 : 1]) + FmtI(f.layer, 4));
}

// fn(position, element) over the range in the current layer, side and leaky boundary.
template <class Fn>
void ForRange(const CheckFrame& f, Fn&& fn) {
  const CheckRange& r = ArelCheckState.range;
  const std::int32_t s = SideOf(), b = LeakyBoundary(f.layer);
  // The end is fitted to the count of the list as it is now, since TOP, BOTT or LKUP may have
  // selected a shorter list after the range was entered.
  const std::int32_t last = ListLast(r, KindCount(r.kind, f.layer, s, b));
  for (std::int32_t i = ListFirst(r); i <= last; ++i) fn(i, KindElement(r.kind, f.layer, s, b, i));
}

std::string E14(double v) { return EPlain(v, 14, 6); }

void Discharges(const CheckFrame& f) {
  const ArelDataData& a = ArelData;
  float qsum = 0.0f;
  ForRange(f, [&](std::int32_t i, std::int32_t e) {
    // Strength times 2 pi times the scale times the sum of the two stored parts of the element.
    const float q = a.arsigma(e) * kArTwoPi * a.arscale(e) * (a.arpart1(e) + a.arpart2(e));
    // The running total covers the listed range and starts from 0 at each command: discharges 2
    // and 3 show totals 2 and 5.
    qsum += q;
    Say(4, std::string(kDisc) + FmtI(i, 4) + Blanks(1) + E14(q) + E14(qsum) + Blanks(1) + LabelOf(e));
  });
}

void Corners(const CheckFrame& f) {
  const ArelDataData& a = ArelData;
  ForRange(f, [&](std::int32_t i, std::int32_t e) {
    // Corners are numbered from 1 to 4 and printed in two pairs.
    auto pair = [&](int k) { return PositionXY(a.arcorner(k, e), 14, 6, 0); };
    PutLine(1, std::string(kCornNr) + FmtI(i, 4) + Blanks(2) + LabelOf(e));
    PutLine(2, std::string(kCorn12) + pair(1) + Blanks(2) + pair(2));
    PutLine(3, std::string(kCorn34) + pair(3) + Blanks(2) + pair(4));
    TermIo(4, 3);
  });
}

void BoundaryValues(const CheckFrame& f) {
  const ArelDataData& a = ArelData;
  const std::int32_t kind = ArelCheckState.range.kind;
  ForRange(f, [&](std::int32_t i, std::int32_t e) {
    switch (kind) {
      case kArGiven:
        Say(4, std::string(kBvalGiven) + FmtI(i, 4) + FmtE13(a.arsigma(e)) + Blanks(1) + LabelOf(e));
        break;
      case kArResistance:
        PutLine(1, std::string(kBvalResistance) + FmtI(i, 4) + FmtE13(a.arres(e)) + FmtE13(a.arhead(e)) +
                       FmtE13(a.arthick(e)));
        PutLine(2, Blanks(21) + Blanks(4) + LabelOf(e));
        TermIo(4, 2);
        break;
      case kArMultiResistance:
        PutLine(1, std::string(kBvalMulti1) + FmtI(i, 4) + FmtE13(a.arres(e)) + FmtE13(a.arres2(e)) + Blanks(1) +
                       LabelOf(e));
        // The four blanks take the place of the position number in the line above, so the values
        // stand in the same columns.
        PutLine(2, std::string(kBvalMulti2) + Blanks(4) + FmtE13(a.arhead(e)) + FmtE13(a.arhead2(e)));
        PutLine(3, std::string(kBvalMulti3) + Blanks(4) + FmtE13(a.arswhead(e)) + FmtE13(a.arthick(e)));
        TermIo(4, 3);
        break;
      default:
        Say(4,
            std::string(kBvalLeaky) + FmtI(i, 4) + FmtE13(a.arres(e)) + FmtE13(a.arporo(e)) + Blanks(1) + LabelOf(e));
        break;
    }
  });
}

// Shows how many elements the given expansion has in the layer. The number typed is remembered for
// the next call.
void Box(const CheckFrame& f) {
  std::int32_t& box = ArelCheckState.box;
  // Starts from the remembered number, so a command without a number repeats the last one. Working
  // on a copy keeps an illegal word from changing the stored box.
  std::int32_t n = box;
  OptInt(n, 2);
  if (IsTrue(ParserState.illegal)) return;
  box = n;
  const std::int32_t expansions = SbExpansionCount();
  // This is a message and not an exit: a number above the expansions in use but within the table
  // still shows its count.
  if (box > expansions) Say(3, std::string(kBoxTooLarge1) + FmtI(expansions, 4) + kBoxTooLarge2);
  // The table holds expansions 1..kArExpansions; other numbers have no entry to show.
  if (box < 1 || box > kArExpansions) return;
  // The first index of narbox is one higher than the layer, so layer 1 is read at 2.
  Say(4, std::string(kBoxLayer) + FmtI(f.layer, 4) + kBoxBox + FmtI(box, 4) + kBoxCount +
             FmtI(ArelData.narbox(f.layer + 1, box), 5));
}

void Lkup() {
  if (WordCount() >= 2) {
    std::int32_t index = 0;
    const bool on = GetOnOff(index, 2);
    // An illegal word leaves the direction as it was; the line below then reports the unchanged
    // setting.
    if (!IsTrue(ParserState.illegal)) ArelData.larlkup = ToLf(on);
  }
  Say(2, IsTrue(ArelData.larlkup) ? kLkupUpper : kLkupLower);
}

// [SECTION] Sub-menu
enum Keyword : std::int32_t {
  // The values are compared with the index of the typed keyword, so the order has to stay in step
  // with kKeywords.
  kSumm = 1, kCont, kDisc, kCorn, kBval, kRang, kHelp, kLayo, kPage, kTop, kBott, kLaye, kLkup, kBox, kRetu
};

// Carries out one keyword and returns true to leave the sub-menu, which RETU alone does.
bool Command(CheckFrame& f) {
  ArelCheckStateData& st = ArelCheckState;
  ArelDataData& a = ArelData;
  switch (f.index) {
    case kSumm: ArelSummary(); break;
    case kCont:
      if (!IsTrue(st.range.set)) {
        Say(3, check_msg::kRangeFirstForCommand);
        break;
      }
      if (st.range.kind == kArGiven) break;  // given strengths have no condition to check
      a.ctlLayer = f.layer;
      a.ctlKind = st.range.kind;
      a.ctlFirst = st.range.first;
      a.ctlLast = st.range.last;
      // One field serves two meanings, separating layer for leaky elements and side for the rest;
      // ArelControl reads it by kind in the same way.
      a.ctlSide = st.range.kind == kArLeaky ? LeakyBoundary(f.layer) : SideOf();
      ArelControl(2);
      break;
    case kDisc:
    case kCorn:
    case kBval:
      if (!IsTrue(st.range.set)) {
        // The listing is skipped and the frame's flag tells the menu loop that a range is needed
        // first.
        f.rangeNeeded = true;
        break;
      }
      ListingHeading(f, st.range.kind);
      if (f.index == kDisc) Discharges(f);
      else if (f.index == kCorn) Corners(f);
      else BoundaryValues(f);
      break;
    case kRang:
      RangeCommand(st.range, RangeSetup{kKinds, RangeRule::kAdjusting, kRangeEnding},
                   [&f](std::int32_t kind) { return CountAt(kind, f.layer); });
      break;
    case kHelp: ShowHelpFile(kHelpFile); break;
    case kLayo:
      CheckLayout(a.narel > 0, [&f] { ArDraw(f.layer); });
      break;
    case kPage: CheckPage(); break;
    case kTop: a.lartop = kTrue; break;
    case kBott: a.lartop = kFalse; break;
    case kLaye:
      // The range is refitted just when the layer command reports success; otherwise the layer and
      // the range stay matched as they were.
      if (CheckLayerCommand(f)) RefitRange(st.range, CountAt(st.range.kind, f.layer));
      break;
    case kLkup: Lkup(); break;
    case kBox: Box(f); break;
    case kRetu: return true;
    default: break;
  }
  return false;
}

}  // namespace

void ArelCheck() {
  RunCheckSubMenu(SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
                  [](const CheckFrame& f) {
                    return MenuBannerLines(kBanner1, f.layer, kBanner1Tail, {kBanner2, kBanner3, kBanner4});
                  },
                  Command);
}

// Puts the range back to its default, since old positions mean nothing in new lists. The box
// number and the TOP, BOTT and LKUP settings are left alone.
void ArelCheckForgetRange() {
  ArelCheckState.range = CheckRange{};
}

}  // namespace engine
