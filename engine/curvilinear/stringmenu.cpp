// The STRING menu: input of geometry strings (straight, curved and tip segments), the straight
// tolerance, open and closed strings, drawing and reset.
//
// Index:
//   [SECTION] String input
//   [SECTION] StringMenu
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <utility>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/state.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr std::int32_t kKeyLength = 32;

enum Keyword : std::int32_t { kInpu = 1, kStol, kComm, kOpen, kClos, kDraw, kRese, kHelp, kRetu };
enum Segment : std::int32_t { kNoSegment, kTip, kCu, kReturn };

// Menu state: a command of the menu read where a string's position was due ended the string; the
// menu matches that line next. Set by ReadPosition, taken by the INPU action.
bool commandWaiting = false;

// A curvilinear string built on a geometry string of the store (the same key) keeps the store from
// RESE: said naming both, true. Curvilinear strings whose key no string holds do not.
bool StringCarriesCurel() {
  for (std::int32_t c = 1; c <= CuGetNumStrings(); ++c) {
    Text<32> key;
    CuGetKey(c, key);
    std::int32_t s = 0;
    if (!IsTrue(StrFindKey(key, s))) continue;
    SayWrapped(3, string_msg::kInUse1 + key.trimmed() + string_msg::kInUse2 + std::to_string(c) + string_msg::kInUse3);
    return true;
  }
  return false;
}

// [SECTION] String input
// The segment word of the line read: TIP, CU or RETURN, matched in that order; kNoSegment for any
// other line, a blank or comment line included.
Segment SegmentOfLine() {
  Segment found = kNoSegment;
  if (!IsTrue(ParserState.empty) && WordCount() > 0) {
    const std::pair<const char*, Segment> tables[] = {{"TIP $", kTip}, {"CU $", kCu}, {"RETURN $", kReturn}};
    for (const auto& [table, segment] : tables) {
      std::int32_t index = 0;
      ClearFlags(FlagReset::kWithEmpty);
      MatchKeyword(table, 1, index);
      if (!IsTrue(ParserState.illegal) && !IsTrue(ParserState.empty)) {
        found = segment;
        break;
      }
    }
  }
  ClearFlags(FlagReset::kWithEmpty);
  return found;
}

// The segment words and the menu's commands, as rows among a string's lines meet them.
constexpr std::string_view kRowTables[] = {"TIP CU RETURN $", string_msg::kKeywords};
constexpr std::string_view kRowNames[] = {string_msg::kSegmentPrompt, string_msg::kBanner2};
const MenuWords kRowWords{kRowTables, kRowNames};

// A segment word alone on its line (CU, CURVE, RETURN): the segment words take no words.
bool LoneSegmentWord() {
  return WordCount() == 1 && ParserState.emptyField == 0 && IsLetter(FirstCharOfWord1()) &&
         SegmentOfLine() != kNoSegment;
}

// A piece word with the piece's first point on its line ("CU 0 20", "T 0,20,"; a header typed as
// the word is written, "CU X Y", too, whose row is then refused as the header row it is on the next
// line): the piece's command, its row held for the position's reader.
Segment SegmentRowLine() {
  // (The match runs what a line of the front end's words asks: such a line is none.)
  if (WordCount() < 2 || !IsLetter(FirstCharOfWord1()) || LineActionOf(CommandLine.line) != LineAction::kNone)
    return kNoSegment;
  const std::string_view word = CommandLine.line.sub(ParserState.wordStart(1), ParserState.wordStart(2) - 1);
  const Segment segment = SegmentOfLine();
  if (segment != kCu && segment != kTip) return kNoSegment;
  if (IsLetter(FirstCharOfWord(2))) {
    // Words after it: the command only as its keyword is written, not "Curve x y" nor "CU,X,Y".
    const std::size_t keyLength = segment == kCu ? 2 : 3;
    const bool capitals = std::none_of(word.begin(), word.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
    if (!capitals || word.size() > keyLength || ParserState.commas > 0) return kNoSegment;
  }
  return segment;
}

// The segment word of the next line (see SegmentOfLine), blank and comment lines (COMM too) passed
// over, and a
// refused row (said: a header row, a number where the word is due) as well. kNoSegment for a
// command of the menu, which waits to be matched.
Segment ReadSegmentWord() {
  for (;;) {
    Say(2, string_msg::kSegmentPrompt);
    TermIo(1, 1);
    ParseLine();
    if (IsTrue(ParserState.empty) || WordCount() == 0 || CommentCommand(kRowWords)) continue;
    if (LoneSegmentWord()) return SegmentOfLine();
    if (const Segment piece = SegmentRowLine(); piece != kNoSegment) {
      HoldCommandRow(1);
      return piece;
    }
    if (DataLineRefused(kRowWords)) continue;
    if (!IsLetter(FirstCharOfWord1())) {
      // No number is taken here.
      if (DataLineSlips(0)) {
        ClearFlags();
        continue;
      }
      return kNoSegment;
    }
    const Segment segment = SegmentOfLine();
    if (segment == kNoSegment) commandWaiting = true;
    // CU x y, TIP x y: the piece's first point on its line.
    if (segment == kCu || segment == kTip) HoldCommandRow(1);
    return segment;
  }
}

// One position from its own line after the "(X,Y)" prompt, blank and comment lines (COMM too)
// passed over, and a refused row (said) passed over as well. False for a segment word or a command of the menu
// where the position is due, and for a row short of a coordinate.
bool ReadPosition(Cd& z) {
  for (;;) {
    Say(2, string_msg::kPointPrompt);
    ReadRowLine();
    if (IsTrue(ParserState.empty) || WordCount() == 0 || CommentCommand(kRowWords)) continue;
    if (LoneSegmentWord() || SegmentRowLine() != kNoSegment) return false;
    if (DataLineRefused(kRowWords)) continue;
    if (IsLetter(FirstCharOfWord1())) {
      commandWaiting = true;
      return false;
    }
    ClearFlags();
    GetPositionRealD(z, 1);
    const bool slips = DataLineSlips(2);
    const bool ok = !slips && !Failed();
    ClearFlags();
    if (ok) return true;
    if (!slips || SegmentOfLine() != kNoSegment) return false;
  }
}

// Drops the string being entered.
void DropString() { StrPutNumStrings(std::max(StrGetNumStrings() - 1, 0)); }

// Drops the string being entered whose input failed on the line read last, and passes over its
// further lines up to its RETURN, each said: its rows and segment words would otherwise run as
// commands of the menu (R as RESE). A command of the menu ends them and waits to be matched.
void PassOverStringRows();
void DropStringAndItsRows() {
  DropString();
  PassOverStringRows();
}

// The further lines of a string not entered, up to its RETURN, each said (see DropStringAndItsRows).
void PassOverStringRows() {
  if (commandWaiting || (LoneSegmentWord() && SegmentOfLine() == kReturn)) return;
  for (;;) {
    Say(2, string_msg::kSegmentPrompt);
    TermIo(1, 1);
    ParseLine();
    if (IsTrue(ParserState.empty) || WordCount() == 0 || CommentCommand(kRowWords)) continue;
    if (LoneSegmentWord() && SegmentOfLine() == kReturn) return;
    if (IsLetter(FirstCharOfWord1()) && SegmentOfLine() == kNoSegment) {
      commandWaiting = true;
      return;
    }
    ClearFlags();
    SayLineRefusal(string_msg::kDroppedRow);
  }
}

// The segments of string s up to RETURN; a string left without a node, or one whose input failed,
// is dropped.
void ReadSegments(std::int32_t s) {
  for (;;) {
    const Segment segment = ReadSegmentWord();
    if (segment == kReturn) {
      if (StrGetNumEndNodes(s) == 0) DropString();
      return;
    }
    bool ok = segment != kNoSegment;
    const bool first = StrGetNumEndNodes(s) == 0;
    Cd start = 0.0, anchor = 0.0, end = 0.0;
    if (ok && first) ok = ReadPosition(start);
    if (ok && segment == kCu) ok = ReadPosition(anchor);
    if (ok) ok = ReadPosition(end);
    if (!ok) {
      Say(3, string_msg::kBadInput);
      DropStringAndItsRows();
      return;
    }
    // A refused segment has written its message (a full node table, or a curve that cannot be).
    if (!IsTrue(StringRead(ToLf(segment == kTip), start, end, anchor))) {
      DropStringAndItsRows();
      return;
    }
  }
}

// INPU KEY: a new string and its segments.
void InputString() {
  SyncStrings();
  StrSetChanged(kTrue);
  GetStr(2);
  if (IsTrue(ParserState.missing)) return;
  const Text<256>& text = CommandLine.stringParameter;
  std::int32_t length = LastNonBlank(256, text.view());
  if (length > kKeyLength) {
    Say(3, string_msg::kKeyTooLong1 + FmtI(kKeyLength, 5) + string_msg::kKeyTooLong2);
    length = kKeyLength;
  }
  if (IsNumChar(text(1))) {
    Say(3, string_msg::kKeyNumber);
    return;
  }
  const Text<kKeyLength> key(text.sub(1, static_cast<std::size_t>(length)));
  std::int32_t match = 0;
  if (IsTrue(StrFindKey(key, match))) {
    std::string line = string_msg::kDuplicate1;
    line.append(key.view()).append(string_msg::kDuplicate2);
    MessageLines(1).set(line);
    MessageLines(2).set(string_msg::kDuplicate3 + FmtI(match, 8) + "+++");
    TermIo(3, 2);
    return;
  }
  std::int32_t codes[kKeyLength];
  for (std::int32_t i = 1; i <= kKeyLength; ++i) codes[i - 1] = static_cast<unsigned char>(key(i));
  if (!IsTrue(StrAddString(codes, kKeyLength, StringTable.openSetting))) return;

  ReadSegments(StrGetNumStrings());
  // Again once the segments are in: the front end may have read the strings while the input above
  // waited for its lines.
  StrSetChanged(kTrue);
}

}  // namespace

// [SECTION] StringMenu
void StringMenu() {
  using namespace string_msg;
  StrTolAbs();
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [] {
                          MessageLines(1).set(kBanner1);
                          MessageLines(2).set(kBanner2);
                          TermIo(2, 2);
                        },
                        // INPU KEY: the pieces follow on lines of their own.
                        .lineAnswers =
                            [](std::int32_t index) {
                              if (index == kStol || index == kDraw) return NumbersUpTo(2);
                              return index == kInpu ? LineAnswerWords{3, 0} : LineAnswerWords{};
                            },
                        // A refused INPU's string lines are passed over, each said.
                        .answersRefused =
                            [](std::int32_t index) {
                              if (index != kInpu) return MenuNext::kPass;
                              commandWaiting = false;
                              PassOverStringRows();
                              return std::exchange(commandWaiting, false) ? MenuNext::kMatchLine : MenuNext::kPass;
                            }};
  RunMenuFrame(setup, [](std::int32_t index) {
    switch (index) {
      case kInpu:
        commandWaiting = false;
        InputString();
        if (commandWaiting) {
          commandWaiting = false;
          return MenuNext::kMatchLine;
        }
        break;
      case kStol:
        if (WordCount() >= 2) OptDble(StringTable.tolerance, 2);
        StringTable.tolerance = std::abs(StringTable.tolerance);
        if (!Failed()) Say(2, kTolerance + FmtE(StringTable.tolerance, 13, 5, 1));
        break;
      case kComm: break;
      case kOpen: StringTable.openSetting = kTrue; break;
      case kClos: StringTable.openSetting = kFalse; break;
      case kDraw:
        if (WordCount() >= 2) {
          std::int32_t word = 0;
          const bool on = GetOnOff(word, 2);
          if (!Failed()) StringTable.draw = ToLf(on);
        }
        if (!Failed()) Say(2, IsTrue(StringTable.draw) ? kDrawOn : kDrawOff);
        break;
      case kRese:
        if (StringCarriesCurel()) break;
        if (Confirm()) {
          StringReset();
          CuReset();
          StrTolAbs();
        }
        break;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kRetu: CpCheckReset(); return MenuNext::kLeave;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
