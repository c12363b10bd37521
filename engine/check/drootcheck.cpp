// DRCHECK: the double-root elements' summary, listings of a range of elements of one kind (ends,
// boundary values, coefficients, poles), control report and drawing. The range holds element
// numbers; the listings walk only the elements of the range's kind in the current layer.
//
// Index:
//   [SECTION] State
//   [SECTION] Summary
//   [SECTION] Control report
//   [SECTION] Listings
//   [SECTION] Sub-menu
#include <algorithm>
#include <complex>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/superposition.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;

// [SECTION] State

using namespace drootcheck_msg;

// The sub-menu's range, kept for the process: element numbers of one kind.
struct DrootCheckStateData {
  // ENDS, POLE, 0VAR, PVAR, BVAL and CONT do no work until RANG has set this flag. LAYE clears it
  // when the layer really changes, because first and last are element numbers that mean something
  // only in the layer they were set in.
  Lf rangeSet = kFalse;
  std::int32_t kind = 1;
  // Model-wide element numbers, not positions within the kind. Range converts what the user types
  // into them and may leave them outside the kind's group, so readers must clip them as ForRange
  // does.
  std::int32_t first = 1;
  std::int32_t last = 1;
};
// Menu state; lives for the process; the model reset forgets the range.
DrootCheckStateData DrootCheckState;

std::string LabelOf(std::int32_t e) { return LabelWord(DrootData.label(e).view()); }

}  // namespace

// [SECTION] Summary
void DrootSummary() {
  const DrootDataData& d = DrootData;
  // Written before the test for an empty model, so the maximum appears even when there are no
  // elements.
  Say(4, std::string(kMaximum) + FmtI(kDrMax, 3));
  if (d.count <= 0) return;
  PutLine(1, kSummaryTitle);
  PutLine(2, std::string(kSummaryTotal) + FmtI(d.count, 3));
  TermIo(4, 2);
  // The second bound keeps l within kMaxLayers even if LayerCount() is larger; DRCNTRL limits its
  // layer loop in the same way.
  for (std::int32_t l = 1; l <= LayerCount() && l <= kMaxLayers; ++l) {
    Say(4, std::string(kLayerNumber) + FmtI(l, 4));
    PutLine(1, kNumberOf);
    for (std::int32_t k = 1; k <= kDrKinds; ++k) PutLine(k + 1, std::string(kCounts[k - 1]) + FmtI(DrGroupCount(l, k), 3));
    TermIo(4, 6);
    PutLine(1, kAddressesFor);
    for (std::int32_t k = 1; k <= kDrKinds; ++k)
      PutLine(k + 1, std::string(kAddresses[k - 1]) + FmtI(DrGroupFirst(l, k), 3));
    TermIo(4, 6);
  }
  PutLine(1, kDof1);
  PutLine(2, kDof2);
  // The polynomial total here and the pole total below are each set against the same limit,
  // kDrStoreSize.
  PutLine(3, std::string(kCurrent) + FmtI(d.polyTotal, 3));
  PutLine(4, std::string(kMaxValue) + FmtI(kDrStoreSize, 3));
  TermIo(4, 4);
  PutLine(1, kPoleSum);
  PutLine(2, std::string(kCurrent) + FmtI(d.poleTotal, 3));
  PutLine(3, std::string(kMaxValue) + FmtI(kDrStoreSize, 3));
  TermIo(4, 3);
}

// [SECTION] Control report
namespace {

// The lines of element e of layer L: its heading and, at each control point, the two quantities its
// condition makes equal (for an impermeable wall the one it makes zero). An element without control
// points gets its heading only.
void ControlElement(std::int32_t L, std::int32_t e) {
  const DrootDataData& d = DrootData;
  const std::int32_t kind = d.kind(e);
  const Cf z1 = d.z1(e), z2 = d.z2(e);
  const Cf delta = z2 - z1;
  const float length = AbsF(delta);
  const Cf u = delta / length;
  // A fraction of the element's length by which the control points stay clear of both ends. Canals
  // and drains use the full length.
  const float eps = (kind == kDrCanal || kind == kDrDrain) ? 0.0f : d.tolerance;
  const std::int32_t n = d.controlPoints(e);
  // Number of intervals between control points. With n = 3 a drain divides by 3 and takes t = 1,
  // 2, 3, so it skips the start and reaches the end. The other kinds divide by 2 and take t = 0,
  // 1, 2, so both inset ends are included.
  std::int32_t divisor = kind == kDrDrain ? n : n - 1;
  // A single control point on an element other than a drain gives n - 1 = 0. Dividing by 2 with t
  // = 1 puts that point at the midpoint and avoids the division by zero.
  if (divisor == 0) divisor = 2;
  const Cf zs = z1 + eps * delta;
  const Cf step = ((z2 - eps * delta) - zs) / static_cast<float>(divisor);
  Say(4, kControlHeading[kind - 1]);
  const std::string label = LabelOf(e);
  const float offset = 0.00001f * length;
  for (std::int32_t k = 1; k <= n; ++k) {
    // Must match the choice of divisor above: the single point needs t = 1 to land on the
    // midpoint, while t = 0 would put it at the start.
    const std::int32_t t = (kind == kDrDrain || n == 1) ? k : k - 1;
    const Cf zc = zs + static_cast<float>(t) * step;
    // Multiplying the unit direction by an imaginary number turns it a quarter turn to the left.
    // For an element along x (u = 1) the plus side is therefore above it and the minus side below,
    // each 0.00001 of the length away.
    const Cf normal = MulF(Cf(0.0f, offset), u);
    Cf plus, minus;
    PotentialAt(plus, L, zc + normal);
    PotentialAt(minus, L, zc - normal);
    const Cf jump = plus - minus;
    Cf w(0.0f, 0.0f);
    // Only these three kinds use the discharge in their values; for canals and drains w stays zero
    // and is not printed.
    if (kind == kDrCrack || kind == kDrLeakyWall || kind == kDrImpermeable) DischargeAt(w, L, zc);
    // Turns w into the element's own directions. With w taken as Qx - iQy, an element along x (u =
    // 1) gives qs = Qx along the element and qn = Qy across it, positive towards the plus side.
    const Cf wu = MulF(w, u);
    const float qs = wu.real();
    const float qn = -wu.imag();
    std::string values = kControlValues[kind - 1];
    switch (kind) {
      case kDrCrack: {
        const float k0 = CondAt(L, zc);
        // A crack compares the jump of the imaginary part across it with the flow along it, scaled
        // by the ratio of its transmissivity to the conductivity at the control point.
        values += EScaled(jump.imag(), 14, 6) + EScaled(-(d.transmissivity(e) / k0) * qs, 14, 6);
        break;
      }
      case kDrCanal: {
        float h = 0.0f;
        // The continue applies to the loop over control points, not to the switch: a point where
        // no head can be given writes neither of its two lines, and the report goes on with the
        // next one.
        if (!CheckHeadAt(L, zc, h)) continue;
        values += FmtE13(d.head(e)) + FmtE13(h);
        break;
      }
      // A leaky wall compares the jump of the real part with the normal flow times resistance and
      // conductivity.
      case kDrLeakyWall: values += FmtE13(jump.real()) + FmtE13(-d.resistance(e) * CondAt(L, zc) * qn); break;
      case kDrDrain: {
        float hs = 0.0f, h = 0.0f;
        // A drain should have one head along its whole length, so the head at the start z1 is set
        // against the head at each control point. Both must be available or the point is skipped.
        if (!CheckHeadAt(L, z1, hs) || !CheckHeadAt(L, zc, h)) continue;
        values += FmtE13(hs) + FmtE13(h);
        break;
      }
      default: values += FmtE13(qn); break;
    }
    PutLine(1, std::string(kControlPoint) + PositionXY(zc) + Blanks(2) + label);
    PutLine(2, values);
    TermIo(4, 2);
  }
}

}  // namespace

// Mode 0 lifts the restriction to the selection and mode 2 imposes it. Any other mode keeps the
// choice made last, since the flag is stored in DrControlSelection together with the layer, kind
// and element numbers that CONT fills in.
void DRCNTRL(std::int32_t mode) {
  const DrootDataData& d = DrootData;
  DrControlSelectionData& sel = DrControlSelection;
  if (d.count <= 0) return;
  if (mode == 0) sel.restricted = kFalse;
  if (mode == 2) sel.restricted = kTrue;
  const bool restricted = IsTrue(sel.restricted);
  for (std::int32_t L = 1; L <= LayerCount() && L <= kMaxLayers; ++L) {
    if (restricted && L != sel.layer) continue;
    Say(4, std::string(kControlLayer) + FmtI(L, 4));
    for (std::int32_t kind = 1; kind <= kDrKinds; ++kind) {
      if (restricted && kind != sel.kind) continue;
      const std::int32_t first = DrGroupFirst(L, kind);
      // The elements of one kind in a layer have consecutive numbers starting at DrGroupFirst, so
      // the group is walked by number and an empty group runs no pass.
      for (std::int32_t e = first; e < first + DrGroupCount(L, kind); ++e) {
        if (restricted && (e < sel.first || e > sel.last)) continue;
        ControlElement(L, e);
      }
    }
  }
}

// [SECTION] Listings
namespace {

// The range's elements that are elements of its kind in the layer.
template <class Fn>
void ForRange(std::int32_t layer, Fn&& fn) {
  const DrootCheckStateData& st = DrootCheckState;
  const std::int32_t a = DrGroupFirst(layer, st.kind);
  // An empty group gives end = a - 1, so nothing is visited. With a group of 11 to 15 and a stored
  // range of 9 to 13, the loop visits 11, 12 and 13.
  const std::int32_t end = a + DrGroupCount(layer, st.kind) - 1;
  for (std::int32_t e = st.first < a ? a : st.first; e <= st.last && e <= end; ++e) {
    // A callback returning false ends the whole walk, not just the present element; PVAR and POLE
    // use this at an element without poles.
    if (!fn(e)) return;
  }
}

void LayerLine(std::int32_t layer) { Say(4, std::string(kLayerNumber) + FmtI(layer, 4)); }

std::string PoleHead(std::int32_t e) {
  const DrootDataData& d = DrootData;
  return LabelOf(e) + kElementNumber + FmtI(e, 4) + kPoles + FmtI(d.poles(e), 4) + kOrder + FmtI(d.poleOrder(e), 4);
}

void Ends(std::int32_t layer) {
  LayerLine(layer);
  ForRange(layer, [](std::int32_t e) {
    const Cf z1 = DrootData.z1(e), z2 = DrootData.z2(e);
    PutLine(1, LabelOf(e) + kElementNumber + FmtI(e, 4) + ":");
    PutLine(2, std::string(kStart[0]) + PositionX(z1.real()) + Blanks(2) + kStart[1] + PositionY(z1.imag()));
    PutLine(3, std::string(kEnd[0]) + PositionX(z2.real()) + Blanks(2) + kEnd[1] + PositionY(z2.imag()));
    TermIo(4, 3);
    return true;
  });
}

void BoundaryValues(std::int32_t layer) {
  const std::int32_t kind = DrootCheckState.kind;
  LayerLine(layer);
  // Drains and impermeable walls have no boundary values to list, so they get the layer line only.
  // Leaving here also keeps them away from the branches below, which tell apart just canals,
  // cracks and leaky walls.
  if (kind == kDrDrain || kind == kDrImpermeable) return;
  Say(4, kBvalHeading[kind - 1]);
  ForRange(layer, [kind](std::int32_t e) {
    const DrootDataData& d = DrootData;
    std::string line = LabelOf(e) + FmtI(e, 6) + Blanks(4);
    if (kind == kDrCanal) {
      line += FmtE13(d.head(e));
    } else {
      const float value = kind == kDrCrack ? d.transmissivity(e) : d.resistance(e);
      line += FmtE13(value) + FmtE13(d.width(e)) + FmtE13(d.porosity(e));
    }
    Say(4, line);
    return true;
  });
}

void Central(std::int32_t layer) {
  LayerLine(layer);
  ForRange(layer, [](std::int32_t e) {
    const DrootDataData& d = DrootData;
    Say(4, std::string(kCentral) + FmtI(e, 4) + Blanks(2) + LabelOf(e));
    const std::int32_t nc = d.polyTerms(e);
    std::int32_t lines = 0;
    // Four coefficients to a line: 10 coefficients fill lines of 4, 4 and 2. An element without
    // any gets its heading only, because lines stays 0.
    for (std::int32_t k = 0; k < nc; k += 4) {
      std::string line;
      for (std::int32_t i = k; i < k + 4 && i < nc; ++i) line += FmtE13(d.polyStore(d.polyOffset(e) + i));
      PutLine(++lines, line);
    }
    if (lines > 0) TermIo(4, lines);
    return true;
  });
}

// PVAR: ends at the first element without poles.
void PoleCoefficients(std::int32_t layer) {
  LayerLine(layer);
  ForRange(layer, [](std::int32_t e) {
    const DrootDataData& d = DrootData;
    const std::int32_t np = d.poles(e), order = d.poleOrder(e);
    if (np <= 0) return false;
    Say(4, PoleHead(e));
    for (std::int32_t p = 1; p <= np; ++p) {
      Say(4, std::string(kPoleNumber) + FmtI(p, 4));
      // The coefficients lie pole after pole, order of them for each. With an offset of 40 and
      // order 6, pole 3 starts at 40 + 2 * 6 = 52.
      const std::int32_t base = d.poleOffset(e) + (p - 1) * order;
      std::int32_t lines = 0;
      // Each coefficient is complex and prints as two numbers, so two of them make a line of four
      // numbers.
      for (std::int32_t k = 0; k < order; k += 2) {
        std::string line;
        for (std::int32_t i = k; i < k + 2 && i < order; ++i) {
          const Cf c = d.poleStore(base + i);
          line += EPlain(c.real(), 14, 6) + EPlain(c.imag(), 14, 6);
        }
        PutLine(++lines, line);
        // Lines go out in blocks of eight and the numbering restarts. Order 20 needs ten lines,
        // written as eight here and the remaining two after the loop.
        if (lines == 8) {
          TermIo(4, lines);
          lines = 0;
        }
      }
      if (lines > 0) TermIo(4, lines);
    }
    return true;
  });
}

// POLE: ends at the first element without poles; an element with a single pole (which consistent
// tables never hold) gets its heading only.
void PolePositions(std::int32_t layer) {
  LayerLine(layer);
  ForRange(layer, [](std::int32_t e) {
    const DrootDataData& d = DrootData;
    const std::int32_t np = d.poles(e);
    if (np <= 0) return false;
    PutLine(1, PoleHead(e));
    // The pole radius as a relative distance from the common radius: 0.9 against 1.0 prints 0.1.
    PutLine(2, std::string(kDistance) + FmtE13(1.0f - d.poleRadius(e) / d.radius));
    TermIo(4, 2);
    if (np == 1) return true;
    for (std::int32_t p = 1; p <= np; ++p) {
      Cf pole, at;
      // The order matters: DrPointAt takes the position that DrPolePosition has just filled in.
      // The first line shows the resulting point, the second the pole's own position.
      DrPolePosition(pole, e, p);
      DrPointAt(at, e, pole);
      PutLine(1, Joined({kPoleNumber, FmtI(p, 4), kCzPole, PositionXY(at)}));
      PutLine(2, Joined({Blanks(14), kCDelta, FmtE13(pole.real()), FmtE13(pole.imag())}));
      TermIo(4, 2);
    }
    return true;
  });
}

// RANG KIND EL1 [EL2]: element numbers EL1..EL2 of the kind in the current layer (EL1 below 1
// counts as 1).
void Range(const CheckFrame& f) {
  DrootCheckStateData& st = DrootCheckState;
  std::int32_t kind = 0;
  MatchKeyword(kKinds, 2, kind);
  if (Failed()) return;
  st.kind = kind;
  st.rangeSet = kTrue;
  std::int32_t el1 = GetInt(3);
  // Without EL2 the range is the single element EL1.
  const std::int32_t el2 = WordCount() >= 4 ? GetInt(4) : el1;
  if (Failed()) return;
  if (el1 < 1) el1 = 1;
  const std::int32_t a = DrGroupFirst(f.layer, kind);
  const std::int32_t c = DrGroupCount(f.layer, kind);
  // In 64 bits: element numbers of any size land outside the group, never in an overflow.
  const std::int64_t first = std::int64_t{a} + el1 - 1;
  // Equals a + EL2 - 1. With the group starting at 11, EL1 = 2 and EL2 = 4 give elements 12 to 14.
  const std::int64_t last = first + (std::int64_t{el2} - el1);
  auto narrow = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
  };
  st.first = narrow(first);
  st.last = narrow(last);
  // The checks only choose the message; the range is already stored and ForRange clips it later.
  // For a group of 11 to 15, EL1 = 6 gives 16 and is reported as a start outside.
  if (first > a + c - 1) {
    Say(3, kStartOut);
  } else if (last > a + c - 1) {
    Say(3, kEndOut);
  } else {
    Say(4, std::string(kRangeLine[0]) + FmtI(f.layer, 4) + kRangeLine[1] + kKindNames[kind - 1] + kRangeLine[2] +
               FmtI(st.first, 4) + kRangeLine[3] + FmtI(st.last, 4));
  }
}

// [SECTION] Sub-menu
enum Keyword : std::int32_t {
  // The values are the keywords' positions in kKeywords, counted from 1, so both lists must keep
  // the same order.
  kSumm = 1, kRang, kEnds, kCont, kPole, k0var, kPvar, kHelp, kBval, kLayo, kPage, kLaye, kRetu
};

// Returns true only for RETU, which ends the sub-menu.
bool Command(CheckFrame& f) {
  DrootCheckStateData& st = DrootCheckState;
  switch (f.index) {
    case kSumm: DrootSummary(); break;
    case kRang: Range(f); break;
    case kEnds:
    case kPole:
    case k0var:
    case kPvar:
    case kBval:
      if (!IsTrue(st.rangeSet)) {
        // The listings leave the message to the check frame through this flag, whereas CONT writes
        // its own.
        f.rangeNeeded = true;
        break;
      }
      if (f.index == kEnds) Ends(f.layer);
      if (f.index == kPole) PolePositions(f.layer);
      if (f.index == k0var) Central(f.layer);
      if (f.index == kPvar) PoleCoefficients(f.layer);
      if (f.index == kBval) BoundaryValues(f.layer);
      break;
    case kCont:
      if (!IsTrue(st.rangeSet)) {
        Say(3, check_msg::kRangeFirstForCommand);
        break;
      }
      // DRCNTRL reads its limits from DrControlSelection and not from the menu state, so they must
      // be copied before the call. Mode 2 leaves the restriction on afterwards, until a call with
      // mode 0.
      DrControlSelection.layer = f.layer;
      DrControlSelection.kind = st.kind;
      DrControlSelection.first = st.first;
      DrControlSelection.last = st.last;
      DRCNTRL(2);
      break;
    case kHelp: ShowHelpFile(kHelpFile); break;
    case kLayo: CheckLayout(DrootData.count > 0, [&f] { DrDraw(f.layer); }); break;
    case kPage: CheckPage(); break;
    case kLaye: {
      // The range's element numbers belong to the layer they were set in.
      const std::int32_t before = f.layer;
      if (CheckLayerCommand(f) && f.layer != before) st.rangeSet = kFalse;
      break;
    }
    case kRetu: return true;
    default: break;
  }
  return false;
}

}  // namespace

void DRCHECK() {
  RunCheckSubMenu(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords),
      [](const CheckFrame& f) { return MenuBannerLines(kBanner1, f.layer, kBanner1Tail, {kBanner2, kBanner3}); },
      Command);
}

// Restores the defaults, so RANG is needed again. The selection in DrControlSelection is not
// touched.
void DrootCheckForgetRange() {
  DrootCheckState = DrootCheckStateData{};
}

}  // namespace engine
