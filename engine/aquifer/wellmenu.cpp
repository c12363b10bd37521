// Wells: the WELL menu and the store of one well line.
//
// Index:
//   [SECTION] Menu state
//   [SECTION] Helpers
//   [SECTION] WellStore
//   [SECTION] Keyword actions
//   [SECTION] WellMenu
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/well.hpp"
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

// [SECTION] Menu state
WellMenuStateData WellMenuState;

namespace {

// [SECTION] Helpers
using Cf = std::complex<float>;

void SetBothFlags() {
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
}

std::string LayerBanner(const char* tail) {
  return std::string(wells_msg::kBanner1) + FmtI(WellMenuState.layer, 4) + tail;
}

// Appends entry w to the layer's list.
void Append(WlLayerLists& list, Table1<std::int32_t, kMaxLayers>& count, std::int32_t layer, std::int32_t w) {
  list(layer)(++count(layer)) = w;
}

}  // namespace

// [SECTION] WellStore
bool WellStore(std::int32_t layer, std::int32_t n, std::int32_t kind, std::int32_t w) {
  WellArraysData& a = WellArrays;
  if (IsTrue(ParserState.empty)) return false;

  // Position.
  Cf z = WellMenuState.lastPosition;
  if (kind != kWlTransientAgain) {
    std::complex<double> typed;
    GetPositionRealD(typed, w);
    z = IsTrue(ParserState.missing) ? Cf(0.0f) : Cf(static_cast<float>(typed.real()), static_cast<float>(typed.imag()));
    WellMenuState.lastPosition = z;
    if (!Failed()) KeepTypedPlace(WellMenuState.lastPosition, typed);
    w += 2;
  }

  // Value, radius and label.
  bool found = false;
  Label label;
  std::int32_t packed[4] = {kWlBlankLabelWord, kWlBlankLabelWord, kWlBlankLabelWord, kWlBlankLabelWord};
  float q = 0.0f, radius = 0.0f, value = 0.0f;
  double specificYield = a.wlDefaultSpecificYield;
  bool slips = false;  // a line said to hold an empty field or a number too many
  if (kind == kWlTransient || kind == kWlTransientAgain) {
    // A first line refused by name is passed over as if it were not there; the next is a first line.
    if (DataLineSlips(w - 1)) {
      ClearFlags();
      return false;
    }
    ReadLabel(found, label, packed);
    MessageLines(1).set(wells_msg::kTransientAsk);
    TermIo(2, 1);
    // The discharge line belongs to the well even when the well line was bad; the flags of both
    // lines count.
    const bool bad = Failed();
    // A command there ends the well; a refused line is passed over.
    ClearFlags();
    if (ReadFurtherLine(wells_msg::kKeywords, {wells_msg::kBanner2, wells_msg::kBanner3}, wells_msg::kUnfinished,
                        wells_msg::kUnfinishedTyped, 4, {}, 3) == FurtherLine::kCommand)
      return true;
    if (bad) SetBothFlags();
    q = GetReal(1);
    radius = GetReal(2);
    value = GetReal(3);
    if (WordCount() >= 4) specificYield = GetRealD(4);
    slips = DataLineSlips(4) || slips;
  } else {
    q = GetReal(w++);  // discharge, or the head of a head-specified well
    if (kind == kWlGiven) {
      radius = a.wlDefaultRadius;
      if (WordCount() >= w && !Failed()) {
        const float r = GetReal(w);
        if (IsTrue(ParserState.illegal)) {
          // Not a number: the word is the label.
          ParserState.illegal = kFalse;
          ReadLabel(found, label, packed);
          if (!found) SetBothFlags();
          w = WordCount() + 1;
        } else {
          radius = r;
          ++w;
        }
      }
    } else {
      radius = GetReal(w++);
    }
    // A further word: the label, when the line has one (a word without "[" is passed over; a
    // further number is a slip).
    slips = DataLineSlips(w - 1);
    if (WordCount() >= w && !Failed() && !slips) ReadLabel(found, label, packed);
  }
  if (slips) {
    ClearFlags();
    return false;
  }
  if (Failed()) {
    Say(3, wells_msg::kIllegalParameters);
    ClearFlags();
    return false;
  }

  // A well of radius 0 has an infinite potential everywhere (log of (z - zw)/rw).
  if (!SinglePositive(radius)) {
    Say(3, wells_msg::kRadiusNotPositive);
    return false;
  }

  // Room for the entries (against the room left, so that no count can wrap).
  if (n > kWlMax - a.wlCount) {
    Say(3, std::string(wells_msg::kTooMany1) + std::to_string(kWlMax) + wells_msg::kTooMany2);
    return false;
  }
  const std::int32_t k1 = a.wlCount + 1;
  a.wlCount += n;
  a.wlLayer(k1) = layer;
  a.wlPosition(k1) = z;
  CopyTypedPlace(a.wlPosition(k1), WellMenuState.lastPosition);
  a.wlRadius(k1) = radius;
  switch (kind) {
    case kWlGiven:
      Append(a.wlGivenList, a.wlGivenCount, layer, k1);
      a.wlDischarge(k1) = a.wlFactor * q;
      break;
    case kWlHead:
      Append(a.wlHeadList, a.wlHeadCount, layer, k1);
      a.wlValue(k1) = q;
      CpCheckReset();
      break;
    case kWlTransient:
    case kWlTransientAgain:
      Append(a.wlTransientList, a.wlTransientCount, layer, k1);
      a.wlDischarge(k1) = a.wlFactor * q;
      a.wlValue(k1) = value;
      a.wlSpecificYield(k1) = specificYield;
      a.wlTheisCoef(k1) = WlTheisCoefficient(layer, z, specificYield, value);
      break;
    default:  // multi-aquifer
      Append(a.wlMultiList, a.wlMultiCount, layer, k1);
      for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t e = k1 + i;
        Append(a.wlMultiEntryList, a.wlMultiEntryCount, layer + i, e);
        a.wlPosition(e) = z;
        CopyTypedPlace(a.wlPosition(e), WellMenuState.lastPosition);
        a.wlRadius(e) = radius;
        a.wlLayer(e) = layer + i;
        a.wlFirstEntry(e) = k1;
        a.wlLayers(e) = n;
        a.wlTotalDischarge(e) = a.wlFactor * q;
      }
      a.wlMultiEntryTotal += n;
      CpCheckReset();
      break;
  }
  if (found) {
    for (int k = 0; k < 4; ++k) a.wlLabel(k + 1, k1) = packed[k];
  }
  WlSetChanged(kTrue);
  return false;
}

// [SECTION] Keyword actions
namespace {

enum Keyword { kGive = 1, kHead, kHelp, kFact, kLaye, kComm, kRetu, kSbfa, kRese, kMult, kDraw, kTwel, kSyie };

// LAYE [I]: the menu's layer, clamped and made active. A present word that is not a number keeps
// the layer (the command message follows).
void MenuLayer() {
  std::int32_t layer = WellMenuState.layer;
  if (WordCount() >= 2) {
    OptInt(layer, 2);
    if (IsTrue(ParserState.illegal)) return;
  }
  WellMenuState.layer = CheckLayerNumber(layer);
  ChangeLayer(WellMenuState.layer);
}

// Input mode of a kind: well lines until a line whose first word begins with a letter, which is
// left in CommandLine for the menu to match.
void InputMode(std::int32_t kind) {
  using namespace wells_msg;
  const char* tail = kGivenTail;
  const char* second = kGivenLine;
  if (kind == kWlHead) {
    tail = kHeadTail;
    second = kHeadLine;
  } else if (kind == kWlMulti) {
    tail = kMultiTail;
    second = kMultiLine;
  } else if (kind == kWlTransient) {
    tail = kTransientTail;
    second = kTransientLine;
  }
  for (;;) {
    MessageLines(1).set(LayerBanner(tail));
    MessageLines(2).set(second);
    TermIo(2, 2);
    ReadRowLine();
    // A blank line too: a transient well's first line would take the line after it as its second.
    if (IsTrue(ParserState.empty) || WordCount() == 0) continue;
    const char first = FirstCharOfWord1();
    if (CommentCommand(kKeywords, {kBanner2, kBanner3}) || DataLineRefused(kKeywords, {kBanner2, kBanner3})) continue;
    if (IsLetter(first)) return;
    const std::int32_t n = kind == kWlMulti ? WellMenuState.multiLayers : 1;
    const bool command = kind == kWlTransient && first == '/' ? WellStore(WellMenuState.layer, 1, kWlTransientAgain, 2)
                                                              : WellStore(WellMenuState.layer, n, kind, 1);
    if (command) return;
  }
}

// FACT, SBFA, SYIE: a present word that is not a number keeps the previous value.
void Factor() {
  if (WordCount() < 2) return;
  OptReal(WellArrays.wlFactor, 2);
}

void Sbfa() {
  WellArraysData& a = WellArrays;
  if (WordCount() >= 2) {
    OptReal(WellMenuState.lastSbfa, 2);
    if (IsTrue(ParserState.illegal)) return;
  }
  a.wlBoxFactor = WellMenuState.lastSbfa * 0.5f * a.wlBoxFactorBase;
}

void SpecificYield() {
  if (WordCount() < 2) return;
  OptRealD(WellArrays.wlDefaultSpecificYield, 2);
}

// MULT [n]: false when the well cannot be entered (message pending or written).
bool Multi() {
  std::int32_t n = WellMenuState.multiLayers;
  if (WordCount() >= 2) {
    OptInt(n, 2);
    if (IsTrue(ParserState.illegal)) return false;
  }
  if (n < 1) {
    SetBothFlags();
    return false;
  }
  WellMenuState.multiLayers = n;
  const std::int64_t last = std::int64_t{WellMenuState.layer} + n - 1;  // wide: n may be any int32
  if (last > LayerCount()) {
    Say(3, std::string(wells_msg::kLayerBeyond1) + FmtI(last, 4) + wells_msg::kLayerBeyond2 +
               FmtI(LayerCount(), 4) + wells_msg::kLayerBeyond3);
    return false;
  }
  return true;
}

void Draw() {
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 2);
  if (Failed()) return;
  WellArrays.wlDraw = ToLf(on);
}

}  // namespace

// [SECTION] WellMenu
void WellMenu() {
  using namespace wells_msg;
  WellMenuState.layer = ModelSwitches.activeLayer;
  const MenuSetup setup{
      .prompt = kPrompt,
      .illegalParameters = kIllegalParameters,
      .illegalCommand = kIllegalCommand,
      .keywords = kKeywords,
      .emptyLine = EmptyLine::kSkipComment,
      .banner = [] { ShowMenuBanner(kBanner1, WellMenuState.layer, kBanner1Tail, {kBanner2, kBanner3}); },
      .rowWords = [](std::int32_t index) {
        return index == kGive || index == kHead || index == kTwel ? 1 : index == kMult ? 2 : 0;
      },
      // FACT f, LAYE n, SBFA r, SYIE s and DRAW ON take no word past their number (or choice).
      .lineAnswers = [](std::int32_t index) {
        return index == kFact || index == kLaye || index == kSbfa || index == kSyie || index == kDraw ? NumbersUpTo(2)
                                                                                                      : LineAnswerWords{};
      }};
  RunMenuFrame(setup, [](std::int32_t index) {
    std::int32_t kind = 0;
    switch (index) {
      case kGive: kind = kWlGiven; break;
      case kHead: kind = kWlHead; break;
      case kTwel: kind = kWlTransient; break;
      case kMult:
        if (Multi()) kind = kWlMulti;
        break;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kFact: Factor(); break;
      case kLaye: MenuLayer(); break;
      case kComm: break;
      case kRetu:
        CpCheckReset();
        return MenuNext::kLeave;
      case kSbfa: Sbfa(); break;
      case kRese:
        if (Confirm()) WlReset();
        break;
      case kDraw: Draw(); break;
      case kSyie: SpecificYield(); break;
      default: break;
    }
    if (kind == 0) return MenuNext::kPass;
    if (kind != kWlMulti) WellMenuState.multiLayers = 1;
    InputMode(kind);
    return MenuNext::kMatchLine;
  });
}

}  // namespace engine
