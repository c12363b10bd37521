// The SD/CUREL menu: a geometry string selected by its key, one string entered per type command
// (element lines, then data points), and the module's settings.
//
// Index:
//   [SECTION] String input
//   [SECTION] Keyword actions
//   [SECTION] CurelMenu
#include <algorithm>
#include <complex>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/state.hpp"

namespace engine {

CurelSettingsData CurelSettings;

namespace {

using Cd = std::complex<double>;
constexpr std::int32_t kKeyLength = 32;

void NextLine() {
  TermIo(1, 1);
  ParseLine();
}

// Word 1 against a one-keyword table: true when it matches.
bool WordIs(const char* table) {
  std::int32_t index = 0;
  ClearFlags(FlagReset::kWithEmpty);
  MatchKeyword(table, 1, index);
  const bool match = !IsTrue(ParserState.illegal) && !IsTrue(ParserState.empty);
  ClearFlags(FlagReset::kWithEmpty);
  return match;
}

// Menu state: a command of the menu read where a data point was due ended the string; the menu
// matches that line next. Set by DataPointPhase, taken by the type commands.
bool commandWaiting = false;

// [SECTION] String input
// The element lines up to BOUNDARY. False when the string is to be abandoned (message written).
bool ElementPhase() {
  namespace msg = curel_msg;
  for (;;) {
    Say(2, msg::kElementPrompt);
    NextLine();
    if (IsTrue(ParserState.empty) || WordCount() == 0) continue;
    if (WordIs("BOUN $")) {
      // BOUN x y ...: the first data point on its line ("BOUNDARY CONDITION", as model files write
      // it, holds none); a row led by a word ("BOUN c1 5 300.5 49 1") is refused naming it.
      for (std::int32_t k = 2; k <= WordCount(); ++k) {
        if (IsLetter(FirstCharOfWord(k))) continue;
        HoldCommandRow(1);
        break;
      }
      return true;
    }
    if (!WordIs("ELEM $") && !WordIs("RETU $")) {
      Say(3, msg::kBadInput);
      return false;
    }
    const std::int32_t n = GetInt(2);
    std::int32_t order = GetInt(3);
    double overspec = GetDble(4);
    if (DataLineSlips(4)) {
      ClearFlags();
      Say(3, msg::kBadInput);
      return false;
    }
    if (Failed()) {
      ClearFlags();
      Say(3, msg::kBadInput);
      return false;
    }
    order = std::max(order, 0);
    overspec = std::max(overspec, 1.0);
    if (!IsTrue(LFCUSETELEMENT(n, order, overspec))) return false;
  }
}

// The type's values of a data-point line (words 3, 4, ...) into the eight values in LfCuSetBc's
// order: resistance 1, resistance 2, width, porosity, transmissivity, discharge, head, separating head.
// Gives the number of words the line takes: the position and the type's values.
std::int32_t ReadBcValues(std::int32_t type, double (&v)[8]) {
  enum { kR1, kR2, kWidth, kPorosity, kTrans, kDischarge, kHead, kSepHead };
  static constexpr int kWords[kCuTypes][5] = {
      {kR1, kWidth, kPorosity, -1, -1},       {kWidth, -1, -1, -1, -1},
      {kTrans, kWidth, kPorosity, -1, -1},    {kWidth, -1, -1, -1, -1},
      {kWidth, -1, -1, -1, -1},               {kHead, kWidth, -1, -1, -1},
      {kDischarge, kWidth, -1, -1, -1},       {kDischarge, kWidth, -1, -1, -1},
      {kR1, kHead, kWidth, -1, -1},           {kR1, kR2, kSepHead, kHead, kWidth}};
  std::fill(std::begin(v), std::end(v), 0.0);
  std::int32_t k = 0;
  for (; k < 5 && kWords[type - 1][k] >= 0; ++k) v[kWords[type - 1][k]] = GetRealD(3 + k);
  return 2 + k;
}

// The menu's commands as its data points meet them.
constexpr std::string_view kTables[] = {curel_msg::kKeywords};
constexpr std::string_view kNames[] = {curel_msg::kBanner2, curel_msg::kBanner3, curel_msg::kBanner4};

// The data points up to RETURN, then the control points. False when the string is to be abandoned
// (message written).
bool DataPointPhase(std::int32_t type) {
  namespace msg = curel_msg;
  const std::int32_t s = CuGetNumStrings();
  for (;;) {
    MessageLines(1).set(msg::kBcPrompt1 + FmtI(CuGetNumBc(s) + 1, 3) + msg::kBcPrompt2 + msg::kTypeName[type - 1] +
                        msg::kBcPrompt3);
    MessageLines(2).set(msg::kTypeSyntax[type - 1]);
    TermIo(2, 2);
    ReadRowLine();
    // A blank or comment line, and COMM, are passed over.
    if (IsTrue(ParserState.empty) || WordCount() == 0 ||
        CommentCommand(MenuWords{kTables, kNames}))
      continue;
    if (DataLineRefused(MenuWords{kTables, kNames})) continue;
    if (IsLetter(FirstCharOfWord1())) {
      // A data line ("nan -10 1", a header row, "Return,x,y") is refused by its line and passed
      // over; a command of the menu abandons the string.
      if (!WordIs("RETU $")) {
        Say(3, msg::kBadInput);
        commandWaiting = true;
        return false;
      }
      if (CuGetNumBc(s) < 1) {
        Say(3, msg::kAtLeastOne);
        Say(3, msg::kBadInput);
        return false;
      }
      if (type == kCuGiven) {
        LfCuGenerateGiven();
        return true;
      }
      return IsTrue(LFCUGENERATECON());
    }
    Cd z;
    double v[8];
    GetPositionRealD(z, 1);
    const std::int32_t taken = ReadBcValues(type, v);
    // A row refused (said) is passed over; the string goes on.
    if (DataLineSlips(taken)) {
      ClearFlags();
      continue;
    }
    if (WordCount() == 0 || Failed()) {
      ClearFlags();
      Say(3, msg::kBadCondition);
      return false;
    }
    // A refused point (a width <= 0 on a resistance string, a full table) has written its message.
    if (!IsTrue(LfCuSetBc(z, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]))) return false;
  }
}

}  // namespace

void CurelBcInput(std::int32_t geomString, std::int32_t type, std::int32_t layer, double totalDischarge,
                  std::int32_t defaultOrder, double defaultOverspec) {
  ClearFlags();
  if (!IsTrue(LFCUSETSTR(geomString, type, layer, totalDischarge))) return;
  const bool complete = IsTrue(LfCuGenerateElements(defaultOrder, defaultOverspec)) && ElementPhase() &&
                        IsTrue(LFCUSETSTRENGTHFLAGS()) && DataPointPhase(type);
  if (!complete) CuRemoveLastString();
  ClearFlags();
}

// [SECTION] Keyword actions
namespace {

enum Keyword : std::int32_t {
  kLaye = 1, kDraw, kHelp, kComm, kRetu, kStri, kDof, kOver, kRese, kSbfa, kSbtr,
  kLeak, kImpe, kCrac, kDrai, kQdra, kHead, kGive, kLdis, kResi, kMres
};

struct MenuStateData {
  std::int32_t layer = 1;     // the menu's layer
  std::int32_t selected = 0;  // the selected geometry string; 0 for none
};
// Menu state, used while the menu runs; lives for the process.
MenuStateData MenuState;

// LAYE n: the menu's layer, clamped and made active; nothing when n is missing or not a number.
void Layer() {
  std::int32_t n = MenuState.layer;
  OptInt(n, 2);
  if (Failed()) return;
  MenuState.layer = CheckLayerNumber(n);
  ChangeLayer(MenuState.layer);
}

// STRI KEY: the geometry string of that key (up to 32 characters) becomes the selected one.
void SelectString() {
  namespace msg = curel_msg;
  GetStr(2);
  if (IsTrue(ParserState.missing)) return;
  const Text<256>& text = CommandLine.stringParameter;
  std::int32_t length = LastNonBlank(256, text.view());
  if (length > kKeyLength) {
    Say(3, msg::kKeyTooLong1 + FmtI(kKeyLength, 5) + msg::kKeyTooLong2);
    length = kKeyLength;
  }
  const Text<kKeyLength> key(text.sub(1, static_cast<std::size_t>(length)));
  std::int32_t s = 0;
  if (IsTrue(StrFindKey(key, s))) {
    MenuState.selected = s;
    return;
  }
  MenuState.selected = 0;
  std::string line = msg::kKeyNotFound1;
  line.append(key.view()).append(msg::kKeyNotFound2);
  Say(3, line);
}

// A type command: one string of that type on the selected geometry string.
void TypeCommand(std::int32_t index) {
  namespace msg = curel_msg;
  SyncStrings();
  CuSetChanged(kTrue);
  if (MenuState.selected == 0) {
    Say(3, msg::kNoString);
    return;
  }
  const std::int32_t type = index - kLeak + 1;  // the type commands stand in type order
  double total = 0.0;
  if (type == kCuDischargeDrain) {
    OptRealD(total, 2);
    if (Failed()) {
      ClearFlags();
      Say(3, msg::kQdrainDischarge);
      return;
    }
  }
  if (type == kCuLeftDischarge && !IsTrue(StrGetOpen(MenuState.selected))) {
    Say(3, msg::kClosedLeft);
    return;
  }
  CurelBcInput(MenuState.selected, type, MenuState.layer, total, CurelSettings.defaultOrder,
               CurelSettings.defaultOverspec);
  // Again once the data points are in: the front end may have read the strings while the input
  // above waited for its lines.
  CuSetChanged(kTrue);
}

}  // namespace

// [SECTION] CurelMenu
void CurelMenu() {
  namespace msg = curel_msg;
  MenuState.layer = ModelSwitches.activeLayer;
  MenuState.selected = 0;
  const MenuSetup setup{
      .prompt = msg::kPrompt,
      .illegalParameters = msg::kIllegalParameters,
      .illegalCommand = msg::kIllegalCommand,
      .keywords = msg::kKeywords,
      .banner = [] {
        ShowMenuBanner(msg::kBanner1, MenuState.layer, msg::kBanner1Tail,
                       {msg::kBanner2, msg::kBanner3, msg::kBanner4});
      },
      // A type command's rows are its element lines and BOUN: no word past the command (QDRA's Q).
      .lineAnswers = [](std::int32_t index) {
        switch (index) {
          case kLaye: case kDraw: case kDof: case kOver: case kSbfa: case kSbtr: return NumbersUpTo(2);
          default: break;
        }
        if (index < kLeak || index > kMres) return LineAnswerWords{};
        return LineAnswerWords{index == kQdra ? 3 : 2, 0};
      }};
  RunMenuFrame(setup, [](std::int32_t index) {
    CurelSettingsData& set = CurelSettings;
    switch (index) {
      case kLaye: Layer(); break;
      case kDraw:
        if (WordCount() >= 2) {
          std::int32_t word = 0;
          const bool on = GetOnOff(word, 2);
          if (!Failed()) CurelStrings.CuDrawNodes = ToLf(on);
        }
        if (!Failed()) Say(2, IsTrue(CurelStrings.CuDrawNodes) ? msg::kDrawOn : msg::kDrawOff);
        break;
      case kHelp: ShowHelpFile(msg::kHelpFile); break;
      case kComm: break;
      case kRetu: CpCheckReset(); return MenuNext::kLeave;
      case kStri: SelectString(); break;
      case kDof:
        if (WordCount() >= 2) OptInt(set.defaultOrder, 2);
        if (!Failed()) Say(2, msg::kDefaultOrder + FmtI(set.defaultOrder, 5));
        break;
      case kOver:
        if (WordCount() >= 2) {
          double f = set.defaultOverspec;
          OptDble(f, 2);
          if (!Failed()) set.defaultOverspec = std::max(f, 1.0);
        }
        if (!Failed()) Say(2, msg::kDefaultOverspec + FmtE(set.defaultOverspec, 13, 5, 1));
        break;
      case kRese:
        if (Confirm()) CuReset();
        break;
      case kSbfa: {
        float r = 0.0f;
        OptReal(r, 2);
        if (!Failed()) set.sbFar = r * 0.5f;
        break;
      }
      case kSbtr:
        if (WordCount() >= 2) OptReal(set.sbTr, 2);
        break;
      case kLeak: case kImpe: case kCrac: case kDrai: case kQdra:
      case kHead: case kGive: case kLdis: case kResi: case kMres:
        commandWaiting = false;
        TypeCommand(index);
        if (commandWaiting) {
          commandWaiting = false;
          return MenuNext::kMatchLine;
        }
        break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
