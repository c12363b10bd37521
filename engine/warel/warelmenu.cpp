// The WAREL menu ("WELL-AREL"): settings, the bounding polygon, and wells entered with the
// boundaries of their systems (level 2), turned into warels when a well is completed.
//
// Index:
//   [SECTION] Menu state
//   [SECTION] Polygons
//   [SECTION] Settings
//   [SECTION] Completing a well
//   [SECTION] Well input
//   [SECTION] WarelMenu
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polygonmenu.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warelinternal.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

// [SECTION] Menu state
// Kept from one visit to the next for the process: the bounding polygon and the level-2 values.
// The layer and the build mark start afresh at every visit.
struct MenuStateData {
  std::int32_t boundingPolygon = 0;
  Lf polygonSet = kFalse;
  double currentResistance = 0.0;  // RESI c
  std::int32_t lastBoundary = 1;   // the last BOUN
  std::int32_t layer = 1;
  bool buildMark = false;
};
// Menu state; lives for the process; the model reset forgets the bounding polygon.
MenuStateData MenuState;

enum Keyword {
  kWell = 1, kR0, kPowe, kPoly, kTerm, kFar, kFter, kLaye, kComm, kDraw, kRetu, kRese, kAppr, kExac, kManu,
  kHelp, kCirc, kOver
};
enum Level2 { kBoun = 1, kPoly2, kResi, kHelp2, kRetu2 };
enum DrawWord { kTop = 1, kBott, kOn, kOff };

// A refused value: the menu's parameter message at the next prompt, the old value kept.
void Refuse() { ParserState.missing = kTrue; }

void NextLine() {
  TermIo(1, 1);
  ParseLine();
}

// [SECTION] Polygons
// Polygon of the key in word 2: the polygon, or 0 with the not-found message (and illegal set).
std::int32_t PolygonOfKey() {
  using namespace warel_msg;
  std::int32_t n = -1;
  BnFindKey(2, n);
  if (n >= 1) {
    ClearFlags();
    return n;
  }
  // The infinite aquifer bounds nothing: taken as not found.
  GetStr(2);
  Say(3, std::string(kKeyNotFound1) + FmtA(CommandLine.stringParameter.sub(1, 32), 32) + kKeyNotFound2);
  ParserState.illegal = kTrue;
  return 0;
}

bool TooManySides(std::int32_t n) {
  using namespace warel_msg;
  if (BnVertexCount(n) <= kWaMaxPolygonSides) return false;
  Say(3, std::string(kTooManySides1) + FmtI(kWaMaxPolygonSides, 4) + kTooManySides2);
  return true;
}

void Poly() {
  MenuStateData& s = MenuState;
  std::int32_t n = 0;
  if (WordCount() >= 2) {
    n = PolygonOfKey();
  } else {
    std::int32_t cancelled = kTrue;
    PolygonMenu(2, kTrue, cancelled, n, kWaMaxPolygonSides);
    if (IsTrue(cancelled)) n = 0;
  }
  if (n < 1 || TooManySides(n)) return;
  s.boundingPolygon = n;
  s.polygonSet = kTrue;
}

// [SECTION] Settings
// Word 2 as an integer (false, nothing changed, when absent or unreadable).
bool IntWord(std::int32_t& out) {
  std::int32_t v = out;
  OptInt(v, 2);
  if (Failed()) return false;
  out = v;
  return true;
}

bool RealWord(double& out) {
  double v = out;
  OptRealD(v, 2);
  if (Failed()) return false;
  out = v;
  return true;
}

void SetR0() {
  double r = WarelData.bessel.r0;
  if (!RealWord(r)) return;
  if (!SinglePositive(r)) return Refuse();
  WarelData.bessel.r0 = r;
}

// POWERHALF m n: powers of the seven-entry tables, distinct (the taper divides by n - m).
void SetPowers() {
  const std::int32_t m = GetInt(2);
  const std::int32_t n = GetInt(3);
  if (Failed()) return;
  if (m < 1 || m > 6 || n < 1 || n > 6 || m == n) return Refuse();
  WarelData.bessel.m = m;
  WarelData.bessel.n = n;
}

// TERMS n: order p = n - 1 (1 for n = 1), at most 25 so that a saved solution reads back.
void SetTerms() {
  std::int32_t n = 0;
  if (!IntWord(n)) return;
  if (n < 1 || n > kWaMaxOrder + 1) return Refuse();
  WarelData.order = n == 1 ? 1 : n - 1;
}

void SetFarTerms() {
  using namespace warel_msg;
  std::int32_t n = 0;
  if (!IntWord(n)) return;
  if (n < 1) return Refuse();
  if (n > kWaMaxFarTerms) {
    MessageLines(1).set(std::string(kFarTerms1) + FmtI(n, 4));
    MessageLines(2).set(std::string(kFarTerms2) + FmtI(kWaMaxFarTerms, 4) + kFarTerms3);
    MessageLines(3).set(std::string(kFarTerms4) + FmtI(kWaMaxFarTerms, 4) + kFarTerms5);
    TermIo(3, 3);
    n = kWaMaxFarTerms;
  }
  WarelData.farTerms = n;
}

// FAR r: the far-field series converge only outside the side's unit circle.
void SetFar() {
  double r = 0.0;
  if (!RealWord(r)) return;
  if (!(r > 1.0)) return Refuse();
  WarelData.farRadius = r;
}

// OVER f: at least as many collocation points as terms.
void SetOverspecification() {
  double f = 0.0;
  if (!RealWord(f)) return;
  if (!(f >= 1.0)) return Refuse();
  WarelData.overspecification = f;
}

void OnOff(Lf& flag) {
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 3);
  if (Failed()) return;
  flag = ToLf(on);
}

void Draw() {
  using namespace warel_msg;
  WarelDataData& d = WarelData;
  if (WordCount() >= 2) {
    std::int32_t index = 0;
    MatchKeyword(kDrawKeywords, 2, index);
    if (Failed()) return;
    switch (index) {
      case kTop: OnOff(d.drawTop); break;
      case kBott: OnOff(d.drawBottom); break;
      case kOn: d.drawTop = d.drawBottom = kTrue; break;
      case kOff: d.drawTop = d.drawBottom = kFalse; break;
      default: break;
    }
  }
  d.drawingOn = kFalse;
  if (IsTrue(d.drawTop)) {
    Say(2, kDrawTop);
    d.drawingOn = kTrue;
  }
  if (IsTrue(d.drawBottom)) {
    Say(2, kDrawBottom);
    d.drawingOn = kTrue;
  }
  if (!IsTrue(d.drawingOn)) Say(2, kDrawOff);
}

// [SECTION] Completing a well
struct WellLine {
  Cd z;
  double Q = 0.0;
  double radius = 0.3;
  std::int32_t label[4] = {0x20202020, 0x20202020, 0x20202020, 0x20202020};
  bool valid = false;  // x, y and Q were read
};

// The resistances of boundaries b1..b2 from the rows (given or from the aquitard data), then the
// well through WaCompleteWell.
void CompleteWell(const WellLine& w, std::int32_t b1, std::int32_t b2) {
  using namespace warel_msg;
  WarelDataData& d = WarelData;
  if (b2 < b1) {
    Say(3, kNoBoundary);
    return;
  }
  const std::int32_t nb = b2 - b1 + 1;
  if (nb > kWaMaxPerSystem) {
    Say(3, std::string(kMaxBoundaries1) + FmtI(kWaMaxPerSystem, 6) + kMaxTail);
    return;
  }
  const double c = IsTrue(d.rowAuto(b1)) ? WaAquitardResistance(true, b1, w.z) : d.rowGivenResistance(b1);
  const bool leakyTop = c > 0.0;
  std::int32_t first = b1;
  if (leakyTop) {
    d.rowResistance(b1) = c;
    first = b1 + 1;
  } else if (nb > kWaMaxConfined) {
    Say(3, std::string(kMaxLeaky1) + FmtI(kWaMaxConfined, 6) + kMaxTail);
    return;
  }
  for (std::int32_t i = first; i <= b2; ++i) {
    const double value = IsTrue(d.rowAuto(i)) ? WaAquitardResistance(false, i, w.z) : d.rowGivenResistance(i);
    // A separating boundary without a positive resistance couples nothing.
    if (!SinglePositive(value) && i < 2) {
      Say(3, kNoLayerAbove);
      return;
    }
    if (!SinglePositive(value)) {
      const std::string b = std::to_string(i), above = std::to_string(i - 1);
      std::string text = "+++" + WaWellName(w.label, w.z) + kNoResistance1 + b + kNoResistance2 + above +
                         kNoResistance3 + b;
      text += IsTrue(d.rowAuto(i)) ? kNoLres + above + kNoLresEnd : kNoTyped + b + kNoTypedEnd;
      text += IsTrue(d.exact) ? kNoResistanceExact : kNoResistanceEnd;
      SayWrapped(3, text);
      return;
    }
    d.rowResistance(i) = value;
  }
  std::int32_t status = 0;
  WaCompleteWell(ToLf(!leakyTop), MenuState.layer, w.z, b1, nb, w.Q, w.radius, w.label, status);
}

// [SECTION] Well input
// Level 2 for one well: its boundaries with their polygons and resistances, until RETU. lineWaiting:
// the line in CommandLine, parsed, is the level's first.
MenuNext BoundaryInput(const WellLine& w, bool lineWaiting = false) {
  using namespace warel_msg;
  MenuStateData& s = MenuState;
  WarelDataData& d = WarelData;
  std::int32_t lowest = 1000, highest = 0, previous = 0;
  std::int32_t polygon = s.boundingPolygon;
  for (;;) {
    if (!lineWaiting) {
      ReportMenuFlags(kIllegalParameters, kIllegalCommand);
      ShowMenuBanner(kBannerHead, s.layer, kBannerLevel2, {kLevel2Banner2});
      NextLine();
    }
    lineWaiting = false;
    if (IsTrue(ExitRequested())) return MenuNext::kLeave;
    if (IsTrue(ParserState.empty) || WordCount() == 0) {
      ClearFlags(FlagReset::kWithEmpty);
      continue;
    }
    // A row of words that is no command of this level (a mistyped or "nan" row) is refused by its
    // line and passed over; the well goes on.
    if (DataLineRefused(kLevel2Keywords, {kLevel2Banner2})) continue;
    // No line of numbers is taken here.
    if (!IsLetter(FirstCharOfWord1()) && DataLineSlips(0)) {
      ClearFlags();
      continue;
    }
    std::int32_t index = MatchMenuKeyword(kLevel2Keywords);
    if (IsTrue(ParserState.illegal)) index = kPoly2;
    switch (index) {
      case kBoun: {
        std::int32_t n = 0;
        if (!TakeLineAnswers(3, 0) || !IntWord(n)) break;
        if (n < 1 || n > kWaBoundaryRows) {
          Say(3, kBoundaryRange);
          break;
        }
        if (previous != 0 && n != previous + 1) {
          MessageLines(1).set(kAscending1);
          MessageLines(2).set(kAscending2);
          TermIo(3, 2);
          break;
        }
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
        previous = n;
        s.lastBoundary = n;
        d.rowPolygon(n) = polygon;
        d.rowAuto(n) = d.currentAuto;
        if (!IsTrue(d.currentAuto)) d.rowGivenResistance(n) = s.currentResistance;
        break;
      }
      case kPoly2: {
        const bool unmatched = IsTrue(ParserState.illegal);
        if (unmatched) ClearFlags();
        const std::int32_t n = PolygonOfKey();
        if (n < 1) {
          if (unmatched && WordCount() < 2) ParserState.missing = kTrue;
          break;
        }
        if (TooManySides(n)) return MenuNext::kPass;
        polygon = n;
        break;
      }
      case kResi: {
        if (!TakeLineAnswers(3, 0)) break;
        char first = ' ';
        FirstChar(first, 2);
        if (IsLetter(first)) {
          std::int32_t k = 0;
          MatchKeyword(kAutoKeyword, 2, k);
          if (!Failed()) d.currentAuto = kTrue;
          break;
        }
        if (RealWord(s.currentResistance)) d.currentAuto = kFalse;
        break;
      }
      case kHelp2: ShowHelpFile(kLevel2HelpFile); break;
      case kRetu2:
        // A well line that could not be read stores nothing.
        if (w.valid) CompleteWell(w, lowest, highest);
        return MenuNext::kPass;
      default: break;
    }
  }
}

// A line that only a well's boundary level takes (BOUN, RESI, and POLY, which names a boundary's
// polygon there): the boundary lines of a well whose own line was refused.
bool BoundaryLevelLine() {
  if (!IsLetter(FirstCharOfWord1()) || LineActionOf(CommandLine.line) != LineAction::kNone) return false;
  const std::int32_t index = MatchMenuKeyword(warel_msg::kLevel2Keywords);
  const bool boundary = !Failed() && (index == kBoun || index == kPoly2 || index == kResi);
  ClearFlags(FlagReset::kWithEmpty);
  return boundary;
}

// The well path of WELL: well lines, each followed by its level 2, until a line that begins with a
// letter, which is handed back to the level-1 match. A well line refused (said) or short of a value
// stands alone: its boundary level opens, storing nothing, only where the next line is a boundary
// line; else that line is read as the well level's next.
MenuNext WellInput() {
  using namespace warel_msg;
  MenuStateData& s = MenuState;
  WarelDataData& d = WarelData;
  bool lineWaiting = false;
  for (;;) {
    const bool polygonSet = IsTrue(s.polygonSet);
    if (!lineWaiting) {
      ShowMenuBanner(kBannerHead, s.layer, kBannerWell, {kWellBanner2});
      ReadRowLine();
    }
    lineWaiting = false;
    SyncWarels();
    WaSetChanged(kTrue);
    if (IsTrue(ExitRequested())) return MenuNext::kLeave;
    {
      constexpr std::string_view kTables[] = {kKeywords};
      constexpr std::string_view kNames[] = {kBanner2, kBanner3, kBanner4};
      if (CommentCommand(MenuWords{kTables, kNames}) || DataLineRefused(MenuWords{kTables, kNames})) continue;
    }
    if (IsLetter(FirstCharOfWord1())) return MenuNext::kMatchLine;
    if (!polygonSet) {
      Say(3, kNoPolygon);
      return MenuNext::kPass;
    }
    s.buildMark = true;
    if (IsTrue(ParserState.empty) || WordCount() == 0) {
      ClearFlags(FlagReset::kWithEmpty);
      continue;
    }
    for (std::int32_t r = 1; r <= kWaBoundaryRows; ++r) d.rowAuto(r) = kFalse;
    WellLine w;
    std::int32_t n = 1;
    NextPositionRealD(w.z, n);
    w.Q = NextRealD(n);
    w.valid = !Failed();
    // A slip voids the well as a bad line does: its boundary lines are read and store nothing.
    if (!w.valid && (DataLineEmptyField() || DataLineShort(3))) ClearFlags();
    if (w.valid) {
      bool labelled = false;
      Label label;
      const bool more = WordCount() >= n;
      if (more) {
        const double r = GetRealD(n);
        if (Failed()) {
          ClearFlags();
        } else {
          w.radius = r;
          ++n;
        }
      }
      // A word in the radius's place that is neither a radius nor a label voids the line alone.
      const bool badRadius = more && (ParserState.badWord == n || ParserState.refusedNumber == n);
      if (DataLineSlips(n - 1)) {
        ClearFlags();
        if (badRadius) continue;
        w.valid = false;
      } else if (more) {
        if (WordCount() >= n) ReadLabel(labelled, label, w.label);
        // A present word that is neither a radius nor a label, said naming it, or a radius that is
        // not positive, makes the well void.
        if (WordCount() >= n && !labelled) {
          SayLineRefusal(Joined({cmdline_msg::kNoNumber1, std::to_string(n + ParserState.wordShift),
                                 cmdline_msg::kNoNumber2,
                                 CommandLine.line.sub(ParserState.wordStart(n), ParserState.wordStart(n + 1) - 1),
                                 cmdline_msg::kSlipEnd}));
          ClearFlags();
          w.valid = false;
        } else if (!SinglePositive(w.radius)) {
          ParserState.illegal = kTrue;
          ParserState.missing = kTrue;
          continue;
        }
      }
    }
    if (!w.valid) {
      // A line short of a value is said before the next is read.
      ReportMenuFlags(kIllegalParameters, kIllegalCommand);
      NextLine();
      if (!BoundaryLevelLine()) {
        lineWaiting = true;
        continue;
      }
    }
    const MenuNext next = BoundaryInput(w, !w.valid);
    if (next == MenuNext::kLeave) return next;
  }
}

}  // namespace

// [SECTION] WarelMenu
std::int32_t WaCommandIndex() { return MatchMenuKeyword(warel_msg::kKeywords); }

void WarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength) {
  using namespace warel_msg;
  MenuStateData& s = MenuState;
  WarelDataData& d = WarelData;
  s.layer = ActiveLayer();
  s.buildMark = false;
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [] {
                          ShowMenuBanner(kBannerHead, MenuState.layer, kBannerInput, {kBanner2, kBanner3, kBanner4});
                        },
                        .rowWords = [](std::int32_t index) { return index == kWell ? 1 : 0; },
                        .lineAnswers = [](std::int32_t index) {
                          switch (index) {
                            case kR0: case kTerm: case kFar: case kFter: case kLaye: case kCirc: case kOver:
                              return NumbersUpTo(2);
                            case kPowe: case kDraw: return NumbersUpTo(3);
                            default: return LineAnswerWords{};
                          }
                        }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    switch (index) {
      case kWell: return WellInput();
      case kR0:
        SetR0();
        s.buildMark = true;
        break;
      case kPowe:
        SetPowers();
        s.buildMark = true;
        break;
      case kPoly: Poly(); break;
      case kTerm:
        SetTerms();
        s.buildMark = true;
        break;
      case kFar: SetFar(); break;
      case kFter:
        SetFarTerms();
        s.buildMark = true;
        break;
      case kLaye: {
        std::int32_t n = s.layer;
        if (!IntWord(n)) break;
        s.layer = CheckLayerNumber(n);
        ChangeLayer(s.layer);
        break;
      }
      case kComm: break;
      case kDraw: Draw(); break;
      case kRetu:
        if (s.buildMark) WaBuildEntry(matrix, maxEquations, work, workLength);
        return MenuNext::kLeave;
      case kRese:
        if (Confirm()) {
          // All well area elements: the warels and the Bessel wells, typed exact or by hand.
          WaReset();
          BwReset();
          s.buildMark = false;
        }
        break;
      case kAppr: d.exact = kFalse; break;
      case kExac: d.exact = kTrue; break;
      case kManu: BesselWellMenu(matrix, maxEquations, work, workLength); break;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kCirc: {
        std::int32_t k = 0;
        const bool on = GetOnOff(k, 2);
        if (!Failed()) d.circles = ToLf(on);
        break;
      }
      case kOver:
        SetOverspecification();
        s.buildMark = true;
        break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

void WaMenuForgetPolygon() {
  MenuState.boundingPolygon = 0;
  MenuState.polygonSet = kFalse;
}

}  // namespace engine
