// Double-root elements: the DROOT menu and the store of one element.
//
// Index:
//   [SECTION] Menu settings
//   [SECTION] DrootStore
//   [SECTION] Keyword actions
//   [SECTION] DrootMenu
#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/state.hpp"

namespace engine {

DrootMenuStateData DrootMenuState;

namespace {

using Cf = std::complex<float>;

void TwoLines(std::int32_t channel, const std::string& a, const std::string& b) {
  MessageLines(1).set(a);
  MessageLines(2).set(b);
  TermIo(channel, 2);
}

// Marks the line's parameters as unusable; the menu reports it at its next pass.
void RefuseParameters() {
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
}

}  // namespace

void DrResetMenuSettings() { DrootMenuState = DrootMenuStateData{}; }

// [SECTION] DrootStore
bool DrootStore(std::int32_t layer, std::int32_t kind, std::int32_t controlPoints, std::int32_t& poles,
                std::int32_t poleOrder, float delta) {
  using namespace droot_msg;
  DrootDataData& d = DrootData;
  // 1. An empty line stores nothing.
  if (IsTrue(ParserState.empty)) {
    CpCheckReset();
    return false;
  }
  // 2. End points and the kind's values.
  std::int32_t word = 1;
  Cf z1, z2;
  std::complex<double> typed1, typed2;  // the ends as read, kept with the slots they are stored in
  NextPosition(z1, typed1, word);
  NextPosition(z2, typed2, word);
  float v[3] = {0.0f, 0.0f, 0.0f};
  if (kind <= kDrLeakyWall) v[0] = NextReal(word);
  if (kind == kDrCrack || kind == kDrLeakyWall) {
    v[1] = NextReal(word);
    v[2] = NextReal(word);
  }
  // The map needs a line of some length, and the conditions divide by the transmissivity of a crack
  // and the resistance of a leaky wall.
  // Ends of no length: the same place typed, or, once the origin is settled, the same single (until
  // then the settle holds them again from where they were typed).
  const bool sameEnds = typed1 == typed2 || (ModelOrigin.settled && z1 == z2);
  const bool impossible = sameEnds || ((kind == kDrCrack || kind == kDrLeakyWall) && !SinglePositive(v[0]));
  if (IsTrue(ParserState.illegal) || impossible) {
    if (!DataLineEmptyField() && !DataLineShort(word - 1)) Say(3, kIllegalElement);
    ClearFlags();
    return false;
  }
  // 3. Optional number of control points for this element, optional label.
  std::int32_t points = controlPoints;
  bool notNumeric = false;
  if (WordCount() >= word) {
    const std::int32_t value = GetInt(word);
    if (Failed()) {
      ClearFlags();
      notNumeric = true;
    } else {
      points = value;
      ++word;
    }
  }
  Label label;
  bool found = false;
  if (WordCount() >= word) {
    std::int32_t packed[4];
    ReadLabel(found, label, packed);
    if (!found) label.blank();
  }
  // A word in the count's place that is no label is named, as a label's fault is.
  if (DataLineSlips(word - 1)) {
    ClearFlags();
    return false;
  }
  if (notNumeric && !found) {
    Say(3, kIllegalElement);
    ClearFlags();
    return false;
  }
  // 4. Poles: P = 1 counts as 2; the polynomial takes what the poles leave.
  // Sizes in 64 bits: a pole count or order of any size meets its store limit, never an overflow.
  if (poles == 1) poles = 2;
  const std::int64_t poleDof = poles > 0 ? std::int64_t{2} * poleOrder * (poles - 1) : 0;
  const std::int64_t termsWide = std::int64_t{points} - poleDof;
  const std::int64_t poleSlots = std::int64_t{poles} * poleOrder;
  // 5. Checks.
  if (termsWide <= 0) {
    TwoLines(3, kPolesTooHigh, kNotStored);
    return false;
  }
  if (termsWide >= kDrMaxPolynomial + 1) {
    Say(3, kPolynomialOrder);
    return false;
  }
  if (d.count >= kDrMax) {
    TwoLines(3, std::string(kTooMany1) + FmtI(kDrMax, 4) + kTooMany2, kNotStored);
    return false;
  }
  const std::int32_t terms = static_cast<std::int32_t>(termsWide);
  if (d.polyTotal + terms > kDrStoreUsable) {
    TwoLines(3, kPolynomialStore, kNotStored);
    return false;
  }
  if (d.poleTotal + poleSlots > kDrStoreUsable) {
    TwoLines(3, kPoleStore, kNotStored);
    return false;
  }
  // 6. Append.
  const std::int32_t n = ++d.count;
  d.kind(n) = kind;
  d.layer(n) = layer;
  d.z1(n) = z1;
  d.z2(n) = z2;
  KeepTypedPlace(d.z1(n), typed1);
  KeepTypedPlace(d.z2(n), typed2);
  d.controlPoints(n) = points;
  d.polyTerms(n) = terms;
  d.poles(n) = poles;
  d.poleOrder(n) = poleOrder;
  d.poleRadius(n) = (1.0f - delta) * d.radius;
  d.transmissivity(n) = 0.0f;
  d.head(n) = 0.0f;
  d.resistance(n) = 0.0f;
  switch (kind) {
    case kDrCrack:
      d.transmissivity(n) = v[0];
      d.width(n) = v[1];
      d.porosity(n) = v[2];
      break;
    case kDrCanal: d.head(n) = v[0]; break;
    case kDrLeakyWall:
      d.resistance(n) = v[0];
      d.width(n) = v[1];
      d.porosity(n) = v[2];
      break;
    default: break;
  }
  if (found) d.label(n) = label;
  d.polyOffset(n) = d.polyTotal + 1;
  d.poleOffset(n) = d.poleTotal + 1;
  d.kindCount(kind, layer) += 1;
  d.polyTotal += terms;
  d.poleTotal += poles * poleOrder;
  CpCheckReset();
  return true;
}

// [SECTION] Keyword actions
namespace {

enum Keyword {
  kCrac = 1, kCana, kLeak, kDrai, kImpe, kHelp, kRad, kTol, kPole, kCont, kDelt, kPdraw, kRetu, kRese, kComm, kLaye
};

void KindBanner(std::int32_t kind) {
  using namespace droot_msg;
  TwoLines(2, std::string(kKindHead[kind - 1]) + FmtI(DrootMenuState.layer, 4) + kKindTail[kind - 1],
           kKindLine[kind - 1]);
}

// Element lines of a kind until a line whose first word begins with a letter (left for the menu to
// match). True when such a line waits.
bool ElementLoop(std::int32_t kind) {
  DrootMenuStateData& s = DrootMenuState;
  for (;;) {
    KindBanner(kind);
    ReadRowLine();
    if (IsTrue(ParserState.empty) && IsTrue(ExitRequested())) return true;
    char first = ' ';
    FirstChar(first, 1);
    if (IsLetter(first) && DataLineRefused(droot_msg::kKeywords, {droot_msg::kBanner2, droot_msg::kBanner3, droot_msg::kBanner4})) continue;
    if (IsLetter(first)) return true;
    if (DrootStore(s.layer, kind, s.controlPoints, s.poles, s.poleOrder, s.delta)) s.changed = true;
  }
}

// POLE P M. Unreadable values, a negative number of poles and an order below 1 change nothing; an
// order above 10 keeps the previous order.
void Pole() {
  using namespace droot_msg;
  DrootMenuStateData& s = DrootMenuState;
  std::int32_t p = s.poles, m = s.poleOrder;
  OptInt(p, 2);
  OptInt(m, 3);
  if (Failed()) return;
  if (p < 0 || m < 1) {
    RefuseParameters();
    return;
  }
  s.poles = p;
  if (m <= kDrMaxPoleOrder) s.poleOrder = m;
  if (p < 2) {
    Say(3, kTooFewPoles);
    return;
  }
  if (m > kDrMaxPoleOrder) {
    Say(3, kPoleOrder);
    return;
  }
  const std::int64_t needed = (std::int64_t{2} * p - 2) * m + 1;
  if (needed > s.controlPoints) {
    Say(2, std::string(kControlPoints1) + FmtI(needed, 6) + "  " + kControlPoints2 + FmtI(s.controlPoints, 6) +
               kControlPoints3);
  }
}

// RAD R: a radius that is not positive, or that would put the poles of a stored element outside
// the circle (into the flow domain), is refused. A new radius changes the meaning of the
// coefficients.
void Radius() {
  DrootMenuStateData& s = DrootMenuState;
  DrootDataData& d = DrootData;
  float r = d.radius;
  OptReal(r, 2);
  if (Failed()) return;
  bool fits = SinglePositive(r);
  for (std::int32_t n = 1; n <= d.count && fits; ++n) fits = d.poles(n) <= 0 || d.poleRadius(n) <= r;
  if (!fits) {
    RefuseParameters();
    return;
  }
  if (r != d.radius) s.changed = true;
  d.radius = r;
}

// TOL t, 0 <= t < 0.5: the inset keeps the control points on the element and in order.
void Tolerance() {
  float t = DrootData.tolerance;
  OptReal(t, 2);
  if (Failed()) return;
  if (!(t >= 0.0f && t < 0.5f)) {
    RefuseParameters();
    return;
  }
  DrootData.tolerance = t;
}

// CONT n, n >= 1.
void ControlPoints() {
  std::int32_t n = DrootMenuState.controlPoints;
  OptInt(n, 2);
  if (Failed()) return;
  if (n < 1) {
    RefuseParameters();
    return;
  }
  DrootMenuState.controlPoints = n;
}

// CONT, POLE and DELT are each element's own, taken when it is typed: said where elements are stored.
void SayTakenByElementsTypedNext() {
  if (Failed() || DrootData.count < 1) return;
  Say(2, std::string(droot_msg::kTypedNext1) + FmtI(DrootData.count, 5) + droot_msg::kTypedNext2);
}

// DELT d, 0 <= d < 1: the poles stay inside the circle and off its centre.
void Delta() {
  float v = DrootMenuState.delta;
  OptReal(v, 2);
  if (Failed()) return;
  if (!(v >= 0.0f && v < 1.0f)) {
    RefuseParameters();
    return;
  }
  DrootMenuState.delta = v;
}

// LAYE n: clamped, made active and the menu's layer; nothing when n cannot be read.
void Layer() {
  std::int32_t n = DrootMenuState.layer;
  OptInt(n, 2);
  if (Failed()) return;
  DrootMenuState.layer = CheckLayerNumber(n);
  ChangeLayer(DrootMenuState.layer);
}

}  // namespace

// [SECTION] DrootMenu
void DrootMenu() {
  using namespace droot_msg;
  DrootMenuStateData& s = DrootMenuState;
  s.layer = ModelSwitches.activeLayer;
  s.changed = false;
  DrootData.drawPoles = kFalse;
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [] {
                          ShowMenuBanner(kBanner1, DrootMenuState.layer, kBanner1Tail, {kBanner2, kBanner3, kBanner4});
                        },
                        .rowWords = [](std::int32_t index) { return index >= kCrac && index <= kImpe ? 1 : 0; },
                        .lineAnswers = [](std::int32_t index) {
                          switch (index) {
                            case kRad: case kTol: case kCont: case kDelt: case kLaye: return NumbersUpTo(2);
                            case kPole: return NumbersUpTo(3);
                            default: return LineAnswerWords{};
                          }
                        }};
  RunMenuFrame(setup, [&s](std::int32_t index) {
    switch (index) {
      case kCrac:
      case kCana:
      case kLeak:
      case kDrai:
      case kImpe: return ElementLoop(index) ? MenuNext::kMatchLine : MenuNext::kPass;  // keywords in kind order
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kRad: Radius(); break;
      case kTol: Tolerance(); break;
      case kPole:
        Pole();
        SayTakenByElementsTypedNext();
        break;
      case kCont:
        ControlPoints();
        SayTakenByElementsTypedNext();
        break;
      case kDelt:
        Delta();
        SayTakenByElementsTypedNext();
        break;
      case kPdraw: DrootData.drawPoles = kTrue; break;
      case kRetu: return MenuNext::kLeave;
      case kRese:
        if (Confirm()) {
          DrReset();
          s.changed = true;
        }
        break;
      case kComm: break;
      case kLaye: Layer(); break;
      default: break;
    }
    return MenuNext::kPass;
  });
  // Leaving: a visit that changed the table (or the radius) orders it afresh and discards the
  // family's coefficients, so the solution is out of date; a visit that changed nothing keeps both.
  if (s.changed) {
    DrootSort();
    SolInvalidate();
  }
  CpCheckReset();
}

}  // namespace engine
