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
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/units.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

// [SECTION] Module data
CommandLineData CommandLine;
ParserStateData ParserState;
OwnLineWords (*RunningMenuOwnLine)() = nullptr;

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

bool CommentReadsAsRow(const Text<80>& line) {
  const std::string_view text = line.view();
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos || text[first] != ';') return false;
  std::int32_t numbers = 0;
  for (std::size_t from = first + 1; from <= text.size();) {
    std::size_t to = text.find(';', from);
    if (to == std::string_view::npos) to = text.size();
    std::string_view cell = text.substr(from, to - from);
    from = to + 1;
    const std::size_t b = cell.find_first_not_of(" \t");
    if (b == std::string_view::npos) continue;
    cell = cell.substr(b, cell.find_last_not_of(" \t") - b + 1);
    if (cell.size() >= 2 && cell.front() == '[' && cell.back() == ']') continue;
    if (cell.find_first_not_of("0123456789+-.,eE") != std::string_view::npos ||
        cell.find_first_of("0123456789") == std::string_view::npos) {
      // A word after two or more numbers, in the last cell (a command after a start row's point).
      const bool last = from > text.size() || text.substr(from).find_first_not_of(" \t;") == std::string_view::npos;
      return last && numbers >= 2 && IsLetter(cell[0]);
    }
    std::string number(cell);
    std::replace(number.begin(), number.end(), ',', '.');
    char* end = nullptr;
    std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size()) return false;
    ++numbers;
  }
  return numbers >= 2;
}

// [SECTION] ParseLine
void ParseLine() {
  BeginModelLine();
  ParserStateData& ps = ParserState;
  Text<80>& line = CommandLine.line;
  ps.illegal = kFalse;
  ps.empty = kFalse;
  ps.stringLength = 0;
  ps.emptyField = 0;
  ps.emptyFieldPlace = EmptyFieldPlace::kBetween;
  ps.badWord = 0;
  ps.refusedNumber = 0;
  ps.commas = 0;
  ps.wordShift = 0;
  ps.wordStart.fill(0);
  ps.joinBefore.fill(WordJoin::kNone);

  std::int32_t w = 1;  // write position
  std::int32_t i = 0;  // words found
  std::int32_t k = 1;  // read position
  std::int32_t textEnd = kLineLength;  // an unclosed bracket quotes up to the line's last text
  while (textEnd > 0 && line(textEnd) == ' ') --textEnd;
  bool afterComma = false;  // only blanks and tabs since a separating comma
  std::int32_t lastComma = 0;
  // The separators since the last word: blanks or tabs, commas, others.
  bool blanks = false;
  std::int32_t commas = 0;
  bool others = false;
  const auto emptyAt = [&ps](std::int32_t column, EmptyFieldPlace place) {
    if (ps.emptyField != 0) return;
    ps.emptyField = column;
    ps.emptyFieldPlace = place;
  };
  while (k <= kLineLength) {
    const char ch = line(k);
    if (IsSeparator(ch)) {
      if (ch == ',') {
        if (afterComma) {
          emptyAt(k, EmptyFieldPlace::kBetween);
        } else if (i == 0) {
          emptyAt(k, EmptyFieldPlace::kFirst);
        }
        afterComma = true;
        lastComma = k;
        ++ps.commas;
        ++commas;
      } else if (ch != ' ' && ch != '\t') {
        afterComma = false;
        others = true;
      } else {
        blanks = true;
      }
      ++k;
      continue;
    }
    if (ch == '*' || ch == ';') {
      if (afterComma && i > 0) emptyAt(lastComma, EmptyFieldPlace::kLast);
      if (i == 0) ps.empty = kTrue;
      ps.wordStart(i + 1) = w;
      return;
    }
    afterComma = false;
    ++i;
    ps.wordStart(i) = w;
    if (i > 1)
      ps.joinBefore(i) = others || commas > 1 ? WordJoin::kOther
                         : commas == 1        ? (blanks ? WordJoin::kOther : WordJoin::kComma)
                         : blanks             ? WordJoin::kBlanks
                                              : WordJoin::kOther;
    blanks = others = false;
    commas = 0;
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
  if (afterComma && i > 0) emptyAt(lastComma, EmptyFieldPlace::kLast);
  if (i == 0 && CommandLine.refused) ps.empty = kTrue;
}

// [SECTION] Data-line slips
namespace {

std::string_view WordText(std::int32_t n) {
  return CommandLine.line.sub(ParserState.wordStart(n), ParserState.wordStart(n + 1) - 1);
}

// text after the line's name, the line refused or not (see SayLineRefusal).
void SayNamedLine(std::string_view text, bool refuse);

void SaySlip(const std::string& what) { SayLineRefusal(what + cmdline_msg::kSlipEnd); }

// A word that begins as a number does, or reads "nan" or "inf": a value a tool wrote.
bool LooksNumeric(std::string_view w) {
  if (!w.empty() && (w[0] == '+' || w[0] == '-')) {
    w.remove_prefix(1);
  } else if (w.substr(0, 3) == "\xE2\x88\x92") {  // the Unicode minus
    w.remove_prefix(3);
  }
  if (w.empty()) return false;
  if (w[0] >= '0' && w[0] <= '9') return true;
  if (w[0] == '.' && w.size() > 1 && w[1] >= '0' && w[1] <= '9') return true;
  std::string lower;
  for (const char ch : w) lower.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
  return lower == "nan" || lower == "inf" || lower == "infinity";
}

bool IsLabelText(std::string_view w) {
  return w.size() >= 2 && w.front() == '[' && w.back() == ']' &&
         w.find_first_of("[]", 1) == w.size() - 1;
}

bool HasBracket(std::string_view w) { return w.find_first_of("[]") != std::string_view::npos; }

// Word n as a number under the double reader, without touching the line's flags or bad word.
bool ReadsAsNumber(std::int32_t n) {
  ParserStateData& ps = ParserState;
  const ParserStateData kept = ps;
  ps.illegal = kFalse;
  ps.missing = kFalse;
  GetDble(n);
  const bool read = !IsTrue(ps.illegal);
  ps = kept;
  return read;
}

// The refusal of word n as no number it takes: the word whole where the message keeps to one line
// or the word to a line of its own, else cut to that line's room.
void SayNoNumber(std::int32_t n) {
  const std::string what =
      Joined({cmdline_msg::kNoNumber1, std::to_string(n + ParserState.wordShift), cmdline_msg::kNoNumber2});
  const std::string_view end = cmdline_msg::kSlipEnd;
  std::string word(WordText(n));
  const std::size_t room = static_cast<std::size_t>(kWrittenWidth) - 4 - 1 - end.size();
  if (word.size() > room) word = Joined({std::string_view(word).substr(0, room - 2), ".."});
  SayLineRefusal(Joined({what, word, end}));
}

// A word that begins with a letter, in quotes or not ("x", as tools quote a header's cells).
bool BeginsAsWord(std::string_view w) {
  if (!w.empty() && (w[0] == '"' || w[0] == '\'')) w.remove_prefix(1);
  return !w.empty() && IsLetter(w[0]);
}

// At least least words, none a number nor like one nor with a bracket, the first beginning with a
// letter (in quotes or not): a row of words only.
bool IsWordRow(std::int32_t least) {
  std::int32_t words = 0;
  while (WordExists(words + 1)) ++words;
  if (words < least || !BeginsAsWord(WordText(1))) return false;
  for (std::int32_t k = 1; k <= words; ++k)
    if (HasBracket(WordText(k)) || ReadsAsNumber(k) || LooksNumeric(WordText(k))) return false;
  return true;
}

// A row of two or more words only; commas: separated by commas.
bool IsHeaderRow(bool commas) {
  std::int32_t words = 0;
  while (WordExists(words + 1)) ++words;
  if (commas && ParserState.commas < words - 1) return false;
  return IsWordRow(2);
}

char UpperOf(char ch) {
  char up;
  ToUpperChar(up, ch);
  return up;
}

// The comment command: its words are its text.
constexpr std::string_view kCommentKey = "COMM";

// Each full name the banner lists in angle brackets ("<GIVEN>"; "<ON/OFF>" lists two), upper case,
// with what follows its closing bracket and the banner line after it (empty after the last).
template <typename Visit>
void ForEachBannerName(std::span<const std::string_view> banner, Visit visit) {
  for (std::size_t l = 0; l < banner.size(); ++l) {
    const std::string_view line = banner[l];
    const std::string_view next = l + 1 < banner.size() ? banner[l + 1] : std::string_view{};
    for (std::size_t open = line.find('<'); open != std::string_view::npos; open = line.find('<', open + 1)) {
      const std::size_t close = line.find('>', open + 1);
      if (close == std::string_view::npos) break;
      const std::string_view inside = line.substr(open + 1, close - open - 1);
      const std::string_view after = line.substr(close + 1);
      std::size_t b = 0;
      while (b <= inside.size()) {
        std::size_t e = inside.find_first_of("/ ", b);
        if (e == std::string_view::npos) e = inside.size();
        std::string name;
        for (const char ch : inside.substr(b, e - b)) name.push_back(UpperOf(ch));
        if (!name.empty()) visit(name, after, next);
        b = e + 1;
      }
    }
  }
}

// The word against one full name: within it, or, where the name ends in "." (cut short), beginning
// with it.
bool WithinName(std::string_view word, std::string_view name) {
  if (!name.empty() && name.back() == '.') {
    name.remove_suffix(1);
    return !name.empty() && Abbreviates(word, name);
  }
  return word.size() <= name.size() && Abbreviates(word, name);
}

// The full names of key the banner lists (those that begin with it).
bool BeginsWith(std::string_view name, std::string_view key) {
  return name.size() >= key.size() && name.substr(0, key.size()) == key;
}

// Word against key among data lines (see MenuWords).
bool DataKeyMatches(std::string_view word, std::string_view key, std::span<const std::string_view> banner) {
  if (key.size() == 1 && word.size() > 1) return false;
  if (!Abbreviates(word, key)) return false;
  if (word.size() <= key.size()) return true;
  bool listed = false;
  bool within = false;
  ForEachBannerName(banner, [&](const std::string& name, std::string_view, std::string_view) {
    if (!BeginsWith(name, key)) return;
    listed = true;
    within = within || WithinName(word, name);
  });
  return !listed || within;
}

// The run of bracket groups at the start of text ("[<POLY>/<CONSTANT>[<POLY>]]<LEAK>..." gives
// "[<POLY>/<CONSTANT>[<POLY>]]"), and whether it reaches the end of text.
std::string_view LeadingGroups(std::string_view text, bool& toEnd) {
  std::size_t p = 0;
  std::int32_t depth = 0;
  while (p < text.size()) {
    const char ch = text[p];
    if (depth == 0 && ch != '(' && ch != '[') break;
    if (ch == '(' || ch == '[') ++depth;
    if (ch == ')' || ch == ']') --depth;
    ++p;
  }
  toEnd = p == text.size();
  return text.substr(0, p);
}

// Word 2 of the line among the choices of the groups after a name: within a name in angle brackets
// there, or in the groups that open the banner line after it where the groups reach the line's end
// ("<DRAW>[<GIVEN>/...]" and "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]" below it).
bool SecondWordIsAChoice(std::string_view after, std::string_view next) {
  std::string second;
  for (const char ch : WordText(2)) second.push_back(UpperOf(ch));
  bool toEnd = false;
  std::string choices(LeadingGroups(after, toEnd));
  if (toEnd) choices += LeadingGroups(next, toEnd);
  // Each name the groups list, in angle brackets or not ("[<POLY>/<CONSTANT>]", "[POLY]", "[<POLY]").
  for (std::size_t b = 0; b < choices.size();) {
    if (!IsLetter(choices[b])) {
      ++b;
      continue;
    }
    std::size_t e = b;
    while (e < choices.size() && std::isalnum(static_cast<unsigned char>(choices[e]))) ++e;
    if (WithinName(second, std::string_view(choices).substr(b, e - b))) return true;
    b = e;
  }
  return false;
}

// A group of one word in square brackets, no choice in angle brackets ("[POLY]"): a word the
// command may take.
bool IsBareChoice(std::string_view group) {
  if (group.size() < 2 || group[0] != '[') return false;
  return std::all_of(group.begin() + 1, group.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

// True when the banner shows the keyword's command taking the line's words after it: a full name
// of it that the word is within, followed by a group that offers words: any word ("(KEY)",
// "(/KEY)", "(ON/OFF)"), or one of the choices it lists ("(<ON>/<OFF>)", "[<TOP>/<BOT>]"), which
// word 2 must be. A keyword the banner does not list takes none, but COMM (a comment, whose words
// are its text); one of a menu without a banner takes what it took.
bool TakesWords(std::string_view word, std::string_view key, std::span<const std::string_view> banner) {
  bool listed = false;
  bool words = false;
  ForEachBannerName(banner, [&](const std::string& name, std::string_view after, std::string_view next) {
    if (!BeginsWith(name, key)) return;
    listed = true;
    if (word.size() > key.size() && !WithinName(word, name)) return;
    if (!after.empty() && after[0] == '\'') after.remove_prefix(1);
    if (after.empty() || (after[0] != '(' && after[0] != '[')) return;
    const std::size_t close = after.find(after[0] == '(' ? ')' : ']');
    const std::string_view group = after.substr(0, close);
    // A name there followed by its own parameters is a command of its own ("<RETURN>[<RARFAR>(R)]").
    if (group.find(">(") != std::string_view::npos) return;
    if (group.find("KEY") != std::string_view::npos || group.find("ON/OFF") != std::string_view::npos)
      words = true;
    else if (group.find('<') != std::string_view::npos || IsBareChoice(group))
      words = words || SecondWordIsAChoice(after, next);
  });
  if (!listed) return banner.empty() || key == kCommentKey;
  return words;
}

// The key of a keyword table (blank-separated, ended by '$' or its end) that starts at or after p,
// p moved past it; empty when the table has no more.
std::string_view NextTableKey(std::string_view table, std::size_t& p) {
  while (p < table.size() && table[p] == ' ') ++p;
  if (p >= table.size() || table[p] == '$') return {};
  const std::size_t start = p;
  while (p < table.size() && table[p] != ' ' && table[p] != '$') ++p;
  return table.substr(start, p - start);
}

// The length of the word a front-end action is typed as: STOP, F1, F10, F6+S, F12+S.
std::size_t ActionWordLength(LineAction action) {
  switch (action) {
    case LineAction::kStop:
    case LineAction::kSTools:
    case LineAction::kSdTools: return 4;
    case LineAction::kLeave:
    case LineAction::kHideDialogs: return 3;
    case LineAction::kHideAll: return 5;
    default: return 2;
  }
}

// Word 1 as a keyword of the menu among data lines, or a front-end word typed whole.
bool IsMenuWord(const MenuWords& menu) {
  const std::string_view word = WordText(1);
  if (const LineAction action = LineActionOf(CommandLine.line); action != LineAction::kNone)
    return word.size() == ActionWordLength(action);
  for (const std::string_view table : menu.tables) {
    std::size_t p = 0;
    for (std::string_view key = NextTableKey(table, p); !key.empty(); key = NextTableKey(table, p))
      if (DataKeyMatches(word, key, menu.banner)) return true;
  }
  return false;
}

// Word 1 as a command among data lines (see MenuWords). The front end's words take none after them.
bool IsCommandLine(const MenuWords& menu) {
  const std::string_view word = WordText(1);
  if (const LineAction action = LineActionOf(CommandLine.line); action != LineAction::kNone)
    return word.size() == ActionWordLength(action) && !IsHeaderRow(false);
  for (const std::string_view table : menu.tables) {
    std::size_t p = 0;
    for (std::string_view key = NextTableKey(table, p); !key.empty(); key = NextTableKey(table, p)) {
      if (!DataKeyMatches(word, key, menu.banner)) continue;
      // A row of words only: the command takes words, or it is a header row.
      return !IsHeaderRow(false) || TakesWords(word, key, menu.banner);
    }
  }
  return false;
}

// Among data lines, word 1 as a command of the running menu that takes words on its own line: a
// command whose first row follows its words, numbers or not (a header typed as the keyword is
// written, "GIVE x y Q r", too: its row is then refused by itself), or whose answers reach no further
// than the line;
// a row of words past what its line takes is a header row ("Save x y z density", "INPUT X Y").
enum class OwnLine { kNone, kCommand, kHeader };
OwnLine OwnLineOf(const MenuWords& menu) {
  if (RunningMenuOwnLine == nullptr || LineActionOf(CommandLine.line) != LineAction::kNone) return OwnLine::kNone;
  const std::string_view word = WordText(1);
  std::string_view matched;
  for (const std::string_view table : menu.tables) {
    std::size_t p = 0;
    for (std::string_view key = NextTableKey(table, p); !key.empty() && matched.empty(); key = NextTableKey(table, p))
      if (DataKeyMatches(word, key, menu.banner)) matched = key;
  }
  if (matched.empty()) return OwnLine::kNone;
  const OwnLineWords own = RunningMenuOwnLine();
  std::int32_t words = 0;
  while (WordExists(words + 1)) ++words;
  const bool wordRow = IsWordRow(2);
  // A row of words is the command only typed as the keyword is written ("GIVE", not "Head" or "Given").
  const bool keyword = word.size() <= matched.size() &&
                       std::none_of(word.begin(), word.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
  if (own.rowWords > 0 && words > own.rowWords && (!wordRow || keyword)) return OwnLine::kCommand;
  if (own.lastAnswer > 0 && words >= 2 && words <= own.lastAnswer) return OwnLine::kCommand;
  if (own.lastWord > 0 && words >= 2 && words > own.lastWord && wordRow) return OwnLine::kHeader;
  return OwnLine::kNone;
}

// The empty-field slip of the parsed line (see DataLineSlips).
bool EmptyFieldSlip() {
  const ParserStateData& ps = ParserState;
  if (ps.emptyField == 0) return false;
  const char* what = ps.emptyFieldPlace == EmptyFieldPlace::kFirst  ? cmdline_msg::kEmptyFirst
                     : ps.emptyFieldPlace == EmptyFieldPlace::kLast ? cmdline_msg::kEmptyLast
                                                                    : cmdline_msg::kEmptyField1;
  SaySlip(what + std::to_string(ps.emptyField));
  return true;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A decimal comma in a row whose numbers are separated by blanks or tabs (two numbers with only
// blanks or tabs between them), or that joins a word past the first `taken` to the one before it:
// a word ending in a digit joined by one comma alone to a word beginning with one, said naming the
// word as written.
// Where the line holds no more than `taken` words and reaches word `due` with one word fewer, a
// comma alone between two digits whose words read as one number joined by a decimal point reads two
// ways ("UNIF 0,5"), said naming the word.
bool DecimalCommaSlip(std::int32_t taken = kMaxWords, std::int32_t due = kMaxWords) {
  const ParserStateData& ps = ParserState;
  bool blankRow = false;
  std::int32_t words = 0;
  for (std::int32_t k = 2; WordExists(k); ++k)
    blankRow = blankRow || (ps.joinBefore(k) == WordJoin::kBlanks && LooksNumeric(WordText(k)) && LooksNumeric(WordText(k - 1)));
  while (WordExists(words + 1)) ++words;
  const bool twoWaysLine = due < kMaxWords && words <= taken && words - 1 >= due;
  if (!blankRow && taken >= kMaxWords) return false;
  for (std::int32_t k = 1; WordExists(k + 1); ++k) {
    if (ps.joinBefore(k + 1) != WordJoin::kComma || !IsDigit(WordText(k).back()) || !IsDigit(WordText(k + 1)[0]))
      continue;
    const std::string point = Joined({WordText(k), ".", WordText(k + 1)});
    double value = 0.0;
    const bool twoWays = !blankRow && k + 1 <= taken && twoWaysLine && IsTrue(ReadNumber(point, value));
    if (!blankRow && k + 1 <= taken && !twoWays) continue;
    if (twoWays) {
      SaySlip(Joined({cmdline_msg::kTwoWays1, std::to_string(k + ps.wordShift), cmdline_msg::kDecimalComma2,
                      WordText(k), ",", WordText(k + 1), cmdline_msg::kTwoWays2, point, cmdline_msg::kTwoWays3,
                      WordText(k), cmdline_msg::kTwoWays4, WordText(k + 1)}));
      return true;
    }
    std::string written(WordText(k));
    for (std::int32_t j = k + 1; WordExists(j) && ps.joinBefore(j) == WordJoin::kComma; ++j)
      written += Joined({",", WordText(j)});
    const std::string what = Joined({cmdline_msg::kDecimalComma1, std::to_string(k + ps.wordShift), cmdline_msg::kDecimalComma2});
    const std::size_t room = static_cast<std::size_t>(kWrittenWidth) - 4 - 1 - std::string_view(cmdline_msg::kSlipEnd).size();
    if (written.size() > room) written = Joined({std::string_view(written).substr(0, room - 2), ".."});
    SaySlip(what + written);
    return true;
  }
  return false;
}

// The label slips of the parsed line (a word with a bracket that is no label, a second label); else
// false, label set to the label's word (0 for none).
bool LabelSlip(std::int32_t& label) {
  label = 0;
  for (std::int32_t k = 1; WordExists(k); ++k) {
    const std::string_view w = WordText(k);
    if (!HasBracket(w)) continue;
    if (!IsLabelText(w)) {
      SaySlip(cmdline_msg::kLabelBrackets + std::to_string(k + ParserState.wordShift));
      return true;
    }
    if (label != 0) {
      SaySlip(cmdline_msg::kSecondLabel + std::to_string(k + ParserState.wordShift));
      return true;
    }
    label = k;
  }
  return false;
}

// A word after the first taken words that reads as a number, or that looks like one and is none.
bool SurplusSlip(std::int32_t taken, std::int32_t label) {
  for (std::int32_t k = std::max(taken, 0) + 1; WordExists(k); ++k) {
    if (ReadsAsNumber(k)) {
      SaySlip(cmdline_msg::kSurplus1 + std::to_string(k + ParserState.wordShift));
      return true;
    }
    if (k != label && LooksNumeric(WordText(k))) {
      SayNoNumber(k);
      return true;
    }
  }
  return false;
}

// A row of numbers (besides its label) holding fewer than the due ones, said; else false.
bool ShortSlip(std::int32_t due, std::int32_t label) {
  std::int32_t held = 0;
  for (std::int32_t k = 1; WordExists(k); ++k) {
    if (k == label) continue;
    if (!ReadsAsNumber(k)) return false;
    ++held;
  }
  if (held == 0 || held >= due) return false;
  SayLineRefusal(Joined({cmdline_msg::kShort1, std::to_string(held), cmdline_msg::kShort2, std::to_string(due),
                         cmdline_msg::kShort3}));
  return true;
}

// A data line whose word 1 begins with a letter: false for a command of the menu; else the line is
// refused and said: a header row (a row of words separated by commas, or by blanks where word 1 is
// no command taking words; one with an empty field, a spreadsheet row with blank cells, though
// word 1 is a command), a line with an empty field, or its word 1, which is no number.
bool RefusedAsNoCommand(const MenuWords& menu) {
  if (IsHeaderRow(true) || (ParserState.emptyField > 0 && IsWordRow(1))) {
    SayLineRefusal(cmdline_msg::kHeaderRow);
    return true;
  }
  switch (OwnLineOf(menu)) {
    case OwnLine::kCommand: return false;
    case OwnLine::kHeader: SayLineRefusal(cmdline_msg::kHeaderRow); return true;
    case OwnLine::kNone: break;
  }
  if (EmptyFieldSlip()) return true;
  if (IsCommandLine(menu)) return false;
  if (IsHeaderRow(false))
    SayLineRefusal(cmdline_msg::kHeaderRow);
  else
    SayNoNumber(1);
  return true;
}

void SayNamedLine(std::string_view text, bool refuse) {
  if (refuse) RefuseModelLine();
  std::string named = CommandLine.number > 0 ? cmdline_msg::kSlipLine + std::to_string(CommandLine.number)
                                             : std::string(cmdline_msg::kSlipThisLine);
  if (CommandLine.number > 0 && CommandLine.file.length() > 0)
    named += cmdline_msg::kSlipOf + CommandLine.file.trimmed();
  named += text;
  // One message: a text past the written width goes on in the lines after it.
  const std::vector<std::string> lines = WrappedLines(named);
  const std::int32_t n = static_cast<std::int32_t>(std::min<std::size_t>(lines.size(), kMessageLineCount));
  for (std::int32_t i = 1; i <= n; ++i) MessageLines(i).set(lines[static_cast<std::size_t>(i - 1)]);
  TermIo(3, n);
}

}  // namespace

bool IsRowOfWords() { return IsWordRow(2); }

std::int32_t LabelWord() {
  std::int32_t found = 0;
  for (std::int32_t k = 1; WordExists(k); ++k) {
    const std::string_view w = WordText(k);
    if (!HasBracket(w)) continue;
    if (!IsLabelText(w) || found != 0) return 0;
    found = k;
  }
  return found;
}

bool DataLineSlips(std::int32_t taken) {
  ParserStateData& ps = ParserState;
  std::int32_t label = 0;
  if (DecimalCommaSlip() || EmptyFieldSlip() || LabelSlip(label)) return true;
  for (const std::int32_t k : {ps.badWord, ps.refusedNumber}) {
    if (k > 0 && WordExists(k)) {
      SayNoNumber(k);
      return true;
    }
  }
  // A row of numbers whose reading ran out of words: short of the numbers due.
  if (taken < kMaxWords && DataLineShort(taken)) return true;
  // The numbers taken are not known past a word the readers could not take: the menu refuses it.
  if (IsTrue(ps.illegal)) return false;
  return SurplusSlip(taken, label);
}

bool DataLineEmptyField() { return DataLineSlips(kMaxWords); }

bool OwnLineDecimalComma(std::int32_t taken, std::int32_t due) { return DecimalCommaSlip(taken, due); }

bool DataLineShort(std::int32_t due) {
  // Missing, or a label where a number was due.
  if (!IsTrue(ParserState.illegal)) return false;
  return RowShortOf(due);
}

bool RowShortOf(std::int32_t due) { return ShortSlip(due, LabelWord()); }

void SayLineRefusal(std::string_view text) { SayNamedLine(text, true); }

void SayAboutLine(std::string_view text) { SayNamedLine(text, false); }

void SayAboveZero(std::int32_t n) {
  SaySlip(Joined({cmdline_msg::kAboveZero, std::to_string(n + ParserState.wordShift), cmdline_msg::kDecimalComma2,
                  WordExists(n) ? WordText(n) : std::string_view()}));
}

bool DataLineRefused(const MenuWords& menu) {
  if (!WordExists(1) || !BeginsAsWord(WordText(1))) return false;
  return RefusedAsNoCommand(menu);
}

bool CommentCommand(const MenuWords& menu) {
  if (!WordExists(1) || !IsLetter(WordText(1)[0]) || IsHeaderRow(true) || ParserState.emptyField > 0) return false;
  const std::string_view word = WordText(1);
  for (const std::string_view table : menu.tables) {
    std::size_t p = 0;
    for (std::string_view key = NextTableKey(table, p); !key.empty(); key = NextTableKey(table, p))
      if (DataKeyMatches(word, key, menu.banner)) return key == kCommentKey;
  }
  return false;
}

bool CommentCommand(std::string_view table, std::initializer_list<std::string_view> banner) {
  return CommentCommand(MenuWords{std::span<const std::string_view>(&table, 1),
                                  std::span<const std::string_view>(banner.begin(), banner.size())});
}

bool DataLineRefused(std::span<const std::string_view> tables) { return DataLineRefused(MenuWords{tables}); }

bool CommandRow(std::int32_t keep) {
  ParserStateData& ps = ParserState;
  if (keep < 1 || !WordExists(keep + 1)) return false;
  for (std::int32_t n = 1; n <= kMaxWords + 1; ++n) {
    ps.wordStart(n) = n + keep <= kMaxWords + 1 ? ps.wordStart(n + keep) : 0;
    ps.joinBefore(n) = n > 1 && n + keep <= kMaxWords + 1 ? ps.joinBefore(n + keep) : WordJoin::kNone;
  }
  ps.wordShift += keep;
  const std::string_view first = WordText(1);
  // A keyed row begins with its polygon's key ("/TRI x y v").
  const bool key = first.size() > 1 && first[0] == '/' && IsLetter(first[1]);
  if (IsLetter(first[0]) || (!LooksNumeric(first) && !ReadsAsNumber(1) && !key)) {
    // A header typed on the command's line ("GIVE x y Q r") is the header row it is on the next.
    if (IsWordRow(2))
      SayLineRefusal(cmdline_msg::kHeaderRow);
    else
      SayNoNumber(1);
    return false;
  }
  return true;
}

bool CommandRowRefused(const MenuWords& menu) {
  if (!WordExists(1) || !IsLetter(WordText(1)[0]) || !IsMenuWord(menu)) return false;
  return RefusedAsNoCommand(menu);
}

FurtherLine FurtherLineOf(const MenuWords& menu, std::string_view element, std::string_view typed,
                          std::int32_t taken, std::int32_t due) {
  if (!WordExists(1)) return FurtherLine::kData;
  if (BeginsAsWord(WordText(1))) {
    if (RefusedAsNoCommand(menu)) return FurtherLine::kRefused;
    SayNamedLine(std::string(cmdline_msg::kUnfinished1) + std::string(element) + cmdline_msg::kUnfinished2 +
                     std::string(typed) + cmdline_msg::kUnfinished3,
                 false);
    return FurtherLine::kCommand;
  }
  // Slips that refuse the line whatever reads it: its numbers are read for taken words.
  std::int32_t label = 0;
  if (DecimalCommaSlip() || EmptyFieldSlip() || LabelSlip(label)) return FurtherLine::kRefused;
  for (std::int32_t k = 1; k <= taken && WordExists(k); ++k) {
    if (k != label && !ReadsAsNumber(k)) {
      SayNoNumber(k);
      return FurtherLine::kRefused;
    }
  }
  if (SurplusSlip(taken, label) || ShortSlip(due > 0 ? due : taken, label)) return FurtherLine::kRefused;
  return FurtherLine::kData;
}

bool DataLineRefused(std::string_view table, std::initializer_list<std::string_view> banner) {
  return DataLineRefused(MenuWords{std::span<const std::string_view>(&table, 1),
                                   std::span<const std::string_view>(banner.begin(), banner.size())});
}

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
        CloseRecording();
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
  for (std::string_view key = NextTableKey(table, p); !key.empty(); key = NextTableKey(table, p)) {
    ++number;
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

bool IsCommandWord(std::span<const std::string> keywords) {
  if (!WordExists(1)) return false;
  std::string_view word = WordText(1);
  while (!word.empty() && (IsSeparator(word.back()) || word.back() == ',')) word.remove_suffix(1);
  if (word.empty()) return false;
  if (const LineAction action = LineActionOf(CommandLine.line); action != LineAction::kNone)
    return word.size() == ActionWordLength(action);
  if (!std::all_of(word.begin(), word.end(), [](char ch) { return IsLetter(ch); })) return false;
  for (const std::string& key : keywords) {
    if (key.empty() || (key.size() == 1 && word.size() > 1)) continue;
    if (Abbreviates(word, key)) return true;
  }
  return false;
}

}  // namespace engine
