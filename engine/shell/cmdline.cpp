// The tokenizer and the keyword matcher of the command language.
//
// Index:
//   [SECTION] Module data
//   [SECTION] ParseLine
//   [SECTION] Front-end words (STOP, F1..F12)
//   [SECTION] MatchKeyword / MatchKeywordExact
#include "engine/shell/cmdline.hpp"

#include "engine/shell/frontend.hpp"
#include "engine/shell/lostoutput.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

#include <string>

namespace engine {

// [SECTION] Module data
CommandLineData CommandLine;
ParserStateData ParserState;

namespace {

constexpr std::int32_t kLineLength = static_cast<std::int32_t>(decltype(CommandLineData::line)::size());

// Word n exists when the slot after its start holds a position.
bool WordExists(std::int32_t n) {
  return n >= 1 && n <= kMaxWords && ParserState.wordStart(n + 1) != 0;
}

// Step 2 of both matchers: an absent word.
void AbsentWord(std::int32_t& index) {
  index = 1;
  if (!WordExists(1)) {
    ParserState.empty = kTrue;
    ParserState.missing = kFalse;
    ParserState.illegal = kFalse;
  } else {
    ParserState.missing = kTrue;
    ParserState.illegal = kTrue;
    ParserState.empty = kFalse;
  }
}

// True when the first min(word, key) characters agree; the word's character counts as typed or
// in upper case. Both lengths are at least 1.
bool Abbreviates(std::string_view word, std::string_view key) {
  const std::size_t m = std::min(word.size(), key.size());
  for (std::size_t j = 0; j < m; ++j) {
    char up;
    ToUpperChar(up, word[j]);
    if (word[j] != key[j] && up != key[j]) return false;
  }
  return true;
}

bool IsStopWord(const Text<80>& line) {
  for (std::size_t j = 1; j <= 4; ++j) {
    char up;
    ToUpperChar(up, line(j));
    if (up != "STOP"[j - 1]) return false;
  }
  return true;
}

bool PlusS(const Text<80>& line, std::size_t pos) {
  return line(pos) == '+' && (line(pos + 1) == 'S' || line(pos + 1) == 's');
}

}  // namespace

bool IsSeparator(char ch) {
  if (ch == ' ' || ch == '\t' || ch == '=' || ch == ')' || ch == '(') return true;
  return ch == ',' && IsTrue(LfUsa());
}

bool ReachesComment(const Text<80>& line) {
  bool inWord = false;
  bool quoted = false;
  for (std::int32_t k = 1; k <= kLineLength; ++k) {
    const char ch = line(k);
    if (inWord && quoted) {
      if (ch == ']') quoted = false;
    } else if (IsSeparator(ch)) {
      inWord = false;
    } else if (!inWord && (ch == '*' || ch == ';')) {
      return true;
    } else {
      inWord = true;
      if (ch == '[') quoted = true;
    }
  }
  return false;
}

// [SECTION] ParseLine
void ParseLine() {
  ParserStateData& ps = ParserState;
  Text<80>& line = CommandLine.line;
  ps.illegal = kFalse;
  ps.empty = kFalse;
  ps.stringLength = 0;
  ps.emptyField = 0;
  ps.wordStart.fill(0);

  std::int32_t w = 1;  // write position
  std::int32_t i = 0;  // words found
  std::int32_t k = 1;  // read position
  std::int32_t textEnd = kLineLength;  // an unclosed bracket quotes up to the line's last text
  while (textEnd > 0 && line(textEnd) == ' ') --textEnd;
  bool afterComma = false;  // only blanks and tabs since a separating comma
  while (k <= kLineLength) {
    const char ch = line(k);
    if (IsSeparator(ch)) {
      if (ch == ',') {
        if (afterComma && ps.emptyField == 0) ps.emptyField = k;
        afterComma = true;
      } else if (ch != ' ' && ch != '\t') {
        afterComma = false;
      }
      ++k;
      continue;
    }
    afterComma = false;
    if (ch == '*' || ch == ';') {
      if (i == 0) ps.empty = kTrue;
      ps.wordStart(i + 1) = w;
      return;
    }
    ++i;
    ps.wordStart(i) = w;
    bool quoted = false;
    while (k <= kLineLength && ((quoted && k <= textEnd) || !IsSeparator(line(k)))) {
      if (line(k) == '[') quoted = true;
      if (line(k) == ']') quoted = false;
      line(w) = line(k);
      ++w;
      ++k;
    }
  }
  ps.wordStart(i + 1) = w;
  if (i == 0 && CommandLine.refused) ps.empty = kTrue;
}

// [SECTION] Data-line slips
bool DataLineSlips(std::int32_t taken) {
  ParserStateData& ps = ParserState;
  const std::string line = CommandLine.number > 0 ? cmdline_msg::kSlipLine + std::to_string(CommandLine.number)
                                                  : std::string(cmdline_msg::kSlipThisLine);
  if (ps.emptyField > 0) {
    Say(3, line + cmdline_msg::kEmptyField1 + std::to_string(ps.emptyField) + cmdline_msg::kSlipEnd);
    return true;
  }
  const Lf missing = ps.missing, illegal = ps.illegal;
  std::int32_t surplus = 0;
  for (std::int32_t k = std::max(taken, 0) + 1; surplus == 0 && WordExists(k); ++k) {
    ps.illegal = kFalse;
    ps.missing = kFalse;
    GetDble(k);
    if (!IsTrue(ps.illegal)) surplus = k;
  }
  ps.missing = missing;
  ps.illegal = illegal;
  if (surplus == 0) return false;
  Say(3, line + cmdline_msg::kSurplus1 + std::to_string(surplus) + cmdline_msg::kSlipEnd);
  return true;
}

bool DataLineEmptyField() { return DataLineSlips(kMaxWords); }

// [SECTION] Front-end words (STOP, F1..F12)
LineAction LineActionOf(const Text<80>& line) {
  if (IsStopWord(line)) return LineAction::kStop;
  if (line(1) != 'F' && line(1) != 'f') return LineAction::kNone;
  switch (line(2)) {
    case '1':
      switch (line(3)) {
        case '0':
        case '1':
          return LineAction::kLeave;
        case '2':
          return PlusS(line, 4) ? LineAction::kHideAll : LineAction::kHideDialogs;
        default:
          return LineAction::kInputMode;
      }
    case '2': return LineAction::kResultsMode;
    case '3': return LineAction::kLayerDialog;
    case '5': return LineAction::kConsole;
    case '6': return PlusS(line, 3) ? LineAction::kSTools : LineAction::kShortcuts;
    case '7': return PlusS(line, 3) ? LineAction::kSdTools : LineAction::kBasemap;
    case '8': return LineAction::kRedraw;
    default: return LineAction::kNone;  // F0, F4, F9 and F followed by a non-digit
  }
}

// [SECTION] MatchKeyword / MatchKeywordExact
void MatchKeyword(std::string_view table, std::int32_t n, std::int32_t& index) {
  ParserStateData& ps = ParserState;
  ps.currentWord = n - 1;
  if (!WordExists(n)) {
    AbsentWord(index);
    return;
  }

  const LineAction action = LineActionOf(CommandLine.line);
  if (action == LineAction::kLeave) return;
  ps.empty = kFalse;
  if (action != LineAction::kNone) {
    switch (action) {
      case LineAction::kStop:
        ReportIncompleteFiles();
        StopRequest();
        break;
      case LineAction::kInputMode: KeyInputMode(); break;
      case LineAction::kResultsMode: KeyResultsMode(); break;
      case LineAction::kLayerDialog: KeyLayerDialog(); break;
      case LineAction::kConsole: KeyConsole(); break;
      case LineAction::kShortcuts: KeyShortcuts(); break;
      case LineAction::kSTools: KeySTools(); break;
      case LineAction::kBasemap: KeyBasemap(); break;
      case LineAction::kSdTools: KeySdTools(); break;
      case LineAction::kRedraw: KeyRedraw(); break;
      case LineAction::kHideDialogs: KeyHideDialogs(); break;
      case LineAction::kHideAll: KeyHideAll(); break;
      default: break;
    }
    index = 1;
    ps.empty = kTrue;
    return;
  }

  const std::int32_t a = ps.wordStart(n);
  const std::string_view word = CommandLine.line.sub(a, ps.wordStart(n + 1) - 1);
  std::size_t p = 0;
  std::int32_t number = 0;
  while (true) {
    while (p < table.size() && table[p] == ' ') ++p;
    if (p >= table.size() || table[p] == '$') break;
    std::size_t e = p;
    while (e < table.size() && table[e] != ' ' && table[e] != '$') ++e;
    const std::string_view key = table.substr(p, e - p);
    ++number;
    p = e;
    if (key.size() == 1 && word.size() > 1) continue;
    if (Abbreviates(word, key)) {
      index = number;
      ps.missing = kFalse;
      ps.illegal = kFalse;
      return;
    }
  }
  index = 2;
  ps.illegal = kTrue;
  ps.missing = kFalse;
}

void MatchKeywordExact(std::int32_t keyLimit, std::int32_t tableLength, std::string_view table,
                       std::int32_t n, std::int32_t& index) {
  ParserStateData& ps = ParserState;
  ps.currentWord = n - 1;
  if (!WordExists(n)) {
    AbsentWord(index);
    return;
  }
  ps.empty = kFalse;

  const std::string_view word =
      CommandLine.line.sub(ps.wordStart(n), ps.wordStart(n + 1) - 1);
  if (tableLength < 0) tableLength = 0;
  if (static_cast<std::size_t>(tableLength) < table.size()) table = table.substr(0, tableLength);
  const std::size_t limit = keyLimit > 0 ? static_cast<std::size_t>(keyLimit) : 0;
  std::size_t p = 0;
  std::int32_t number = 0;
  while (true) {
    while (p < table.size() && table[p] == ' ') ++p;
    if (p >= table.size() || table[p] == '$') break;
    std::size_t e = p;
    while (e < table.size() && table[e] != ' ') ++e;
    // A key is looked for within keyLimit characters.
    const std::string_view key = table.substr(p, std::min(e - p, limit));
    ++number;
    p = e;
    if (key.size() != word.size()) continue;
    if (Abbreviates(word, key)) {
      index = number;
      ps.missing = kFalse;
      ps.illegal = kFalse;
      return;
    }
  }
  index = 2;
  ps.illegal = kTrue;
  ps.missing = kFalse;
}

}  // namespace engine
