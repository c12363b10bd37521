// Parameter readers, question routines and label conversions.
//
// Index:
//   [SECTION] Word access
//   [SECTION] Basic readers
//   [SECTION] Wrappers
//   [SECTION] Plan positions
//   [SECTION] Questions and answers
//   [SECTION] Labels
//   [SECTION] Text from and to the front end
#include "engine/shell/readers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/units.hpp"

namespace engine {

KeptTripleData KeptTriple;

// [SECTION] Flags and words shared by the menus
bool Failed() { return IsTrue(ParserState.missing) || IsTrue(ParserState.illegal); }

void ClearFlags(FlagReset reset) {
  ParserState.missing = kFalse;
  ParserState.illegal = kFalse;
  if (reset == FlagReset::kWithEmpty) ParserState.empty = kFalse;
}

void ReportMenuFlags(std::string_view illegalOrMissing, std::string_view illegalCommand) {
  if (IsTrue(ParserState.missing) || IsTrue(ParserState.illegal)) RefuseModelLine();
  if (IsTrue(ParserState.missing)) {
    Say(3, illegalOrMissing);
  } else if (IsTrue(ParserState.illegal)) {
    Say(3, illegalCommand);
  }
  ClearFlags();
}

char FirstCharOfWord(std::int32_t n) {
  if (n < 1 || n > kMaxWords || ParserState.wordStart(n + 1) == 0) return ' ';
  return CommandLine.line(static_cast<std::size_t>(ParserState.wordStart(n)));
}

char FirstCharOfWord1() { return FirstCharOfWord(1); }

// [SECTION] Word access
namespace {

bool WordExists(std::int32_t n) {
  return n >= 1 && n <= kMaxWords && ParserState.wordStart(n + 1) != 0;
}

std::string_view Word(std::int32_t n) {
  return CommandLine.line.sub(ParserState.wordStart(n), ParserState.wordStart(n + 1) - 1);
}

// An integer field: optional sign and digits, blanks around; the value must fit 32 bits.
bool ParseIntField(std::string_view s, std::int32_t& value) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  bool negative = false;
  if (b < e && (s[b] == '+' || s[b] == '-')) negative = s[b++] == '-';
  if (b == e) return false;
  std::int64_t v = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return false;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

void ReadAnswerLine() {
  TermIo(1, 1);
  ParseLine();
}

// The answer to a YES/NO question: never the line that a command file's end leaves.
void ReadYesNoAnswer() {
  ReadAnswer();
  ParseLine();
}

char Upper(char ch) {
  char up;
  ToUpperChar(up, ch);
  return up;
}

// The label rule over a text of length n: the last "[" and up to 14 following characters before
// "]", "_" and a tab read as a blank, closed by "]". A cut never splits the bytes of one UTF-8 character.
// typed, when given, receives the label as written ("[" to "]") when it was cut, else stays empty.
void LabelFrom(std::string_view text, bool& found, Label& label, std::int32_t* packed4, std::string* typed = nullptr) {
  found = false;
  label.blank();
  std::size_t open = text.rfind('[');
  if (open != std::string_view::npos) {
    found = true;
    std::size_t close = text.find(']', open + 1);
    const bool closed = close != std::string_view::npos;
    const std::string_view inner = text.substr(open + 1, closed ? close - open - 1 : std::string_view::npos);
    std::string_view written = inner;  // less the blanks after an unclosed label
    while (!closed && !written.empty() && written.back() == ' ') written.remove_suffix(1);
    std::size_t kept = std::min<std::size_t>(inner.size(), kLabelInner);
    if (written.size() > kLabelInner) {
      // Back to the start of a character whose bytes the cut would split.
      while (kept > 0 && (static_cast<unsigned char>(inner[kept]) & 0xC0) == 0x80) --kept;
      if (typed != nullptr) *typed = "[" + std::string(written) + (closed ? "]" : "");
    }
    std::size_t p = 1;
    label(p++) = '[';
    for (std::size_t j = 0; j < kept; ++j) label(p++) = inner[j] == '_' || inner[j] == '\t' ? ' ' : inner[j];
    label(p) = ']';
  }
  for (int k = 0; k < 4; ++k) packed4[k] = PackChars(label.sub(4 * k + 1, 4 * k + 4));
}

}  // namespace

// [SECTION] Values kept in single precision
static_assert(std::numeric_limits<float>::is_iec559, "rounding to float must be IEEE");

bool SingleFits(double v) { return std::isfinite(static_cast<float>(v)); }

bool SinglePositive(double v) {
  return SingleFits(v) && static_cast<float>(v) >= std::numeric_limits<float>::min();
}

bool SingleZeroOrPositive(double v) { return v == 0.0 || SinglePositive(v); }

// [SECTION] Basic readers
namespace {

enum class NumberRule { kInteger, kDouble, kSingle };

// The one way the readers take a number from a word: the whole word under the reader's rule. False
// when the reader answers 0 (illegal set on entry, the word absent, or the word refused).
bool NumberWord(std::int32_t n, NumberRule rule, double& value) {
  ParserStateData& ps = ParserState;
  value = 0.0;
  if (IsTrue(ps.illegal)) return false;
  if (!WordExists(n)) {
    ps.missing = kTrue;
    ps.illegal = kTrue;
    return false;
  }
  ps.currentWord = n - 1;
  ps.missing = kFalse;
  const std::string_view w = Word(n);
  bool read = false;
  // While a comma separates no words (USA OFF) a comma in a number is its decimal point ("0,5").
  std::string pointed;
  if (!IsTrue(LfUsa()) && std::count(w.begin(), w.end(), ',') == 1 && w.find('.') == std::string_view::npos) {
    pointed = std::string(w);
    std::replace(pointed.begin(), pointed.end(), ',', '.');
  }
  const std::string_view number = pointed.empty() ? w : std::string_view(pointed);
  if (rule == NumberRule::kInteger) {
    std::int32_t i = 0;
    read = ParseIntField(w, i);
    if (read) value = i;
  } else {
    // A finite double beyond single precision would round to infinity: unreadable as well.
    read = IsTrue(ReadNumber(number, value)) && (rule == NumberRule::kDouble || SingleFits(value));
  }
  if (!read) {
    ps.illegal = kTrue;
    value = 0.0;
    // A label stands where an optional number may: it is no bad number.
    if (!w.empty() && w[0] != '[') {
      double any = 0.0;
      std::int32_t& first = IsTrue(ReadNumber(number, any)) ? ps.refusedNumber : ps.badWord;
      if (first == 0) first = n;
    }
  }
  return read;
}

}  // namespace

std::int32_t GetInt(std::int32_t n) {
  double v = 0.0;
  NumberWord(n, NumberRule::kInteger, v);
  return static_cast<std::int32_t>(v);
}

float GetReal(std::int32_t n) { return static_cast<float>(GetRealD(n)); }

double GetRealD(std::int32_t n) {
  double v = 0.0;
  NumberWord(n, NumberRule::kSingle, v);
  return v;
}

double GetDble(std::int32_t n) {
  double v = 0.0;
  NumberWord(n, NumberRule::kDouble, v);
  return v;
}

void GetStr(std::int32_t n) {
  if (n < 1) {
    ParserState.stringLength = 0;
    return;
  }
  CommandLine.stringParameter.blank();
  if (!WordExists(n)) {
    ParserState.missing = kTrue;
    ParserState.stringLength = 0;
    return;
  }
  const std::string_view w = Word(n);
  CommandLine.stringParameter.set(w);
  ParserState.stringLength = static_cast<std::int32_t>(std::min<std::size_t>(w.size(), 256));
}

// [SECTION] Wrappers
void OptInt(std::int32_t& out, std::int32_t n) {
  const std::int32_t v = GetInt(n);
  if (!Failed()) out = v;
}

void OptReal(float& out, std::int32_t n) {
  const float v = GetReal(n);
  if (!Failed()) out = v;
}

void OptDble(double& out, std::int32_t n) {
  const double v = GetDble(n);
  if (!Failed()) out = v;
}

void OptRealD(double& out, std::int32_t n) {
  const double v = GetRealD(n);
  if (!Failed()) out = v;
}

void GetPair(float* out2, std::int32_t n) {
  const float x = GetReal(n);
  const float y = GetReal(n + 1);
  if (Failed()) return;
  out2[0] = x;
  out2[1] = y;
}

void GetPairD(double* out2, std::int32_t n) {
  const double x = GetDble(n);
  const double y = GetDble(n + 1);
  if (Failed()) return;
  out2[0] = x;
  out2[1] = y;
}

void GetPoint(std::complex<float>& out, std::int32_t n) {
  out = 0.0f;
  const float x = GetReal(n);
  const float y = GetReal(n + 1);
  if (!IsTrue(ParserState.missing)) out = std::complex<float>(x, y);
}

void GetPointD(std::complex<double>& out, std::int32_t n) {
  out = 0.0;
  const double x = GetDble(n);
  const double y = GetDble(n + 1);
  if (!IsTrue(ParserState.missing)) out = std::complex<double>(x, y);
}

void GetPointRealD(std::complex<double>& out, std::int32_t n) {
  out = 0.0;
  const double x = GetRealD(n);
  const double y = GetRealD(n + 1);
  if (!IsTrue(ParserState.missing)) out = std::complex<double>(x, y);
}

void GetTriple(float* out3, std::int32_t n) {
  const float x = GetReal(n);
  const float y = GetReal(n + 1);
  const float z = GetReal(n + 2);
  if (Failed()) return;
  out3[0] = x;
  out3[1] = y;
  out3[2] = z;
}

void GetTripleKeep(float* out3, std::int32_t n) {
  GetTriple(out3, n);
  if (Failed()) return;
  for (long i = 1; i <= 3; ++i) KeptTriple(i) = out3[i - 1];
}

void GetTripleD(double* out3, std::int32_t n) {
  for (std::int32_t i = 0; i < 3; ++i) {
    const double v = GetDble(n + i);
    if (!Failed()) out3[i] = v;
  }
}

bool OptIntPresent(std::int32_t& out, std::int32_t n) {
  if (!WordExists(n)) return false;
  OptInt(out, n);
  return true;
}

bool OptRealPresent(float& out, std::int32_t n) {
  if (!WordExists(n)) return false;
  OptReal(out, n);
  return true;
}

bool OptPairPresent(float* out2, std::int32_t n) {
  if (!WordExists(n + 1)) return false;
  GetPair(out2, n);
  return true;
}

std::int32_t NextInt(std::int32_t& n) { return GetInt(n++); }
float NextReal(std::int32_t& n) { return GetReal(n++); }
double NextDble(std::int32_t& n) { return GetDble(n++); }
double NextRealD(std::int32_t& n) { return GetRealD(n++); }

void NextPoint(std::complex<float>& out, std::int32_t& n) {
  const float x = GetReal(n);
  const float y = GetReal(n + 1);
  out = IsTrue(ParserState.missing) ? std::complex<float>(0.0f) : std::complex<float>(x, y);
  n += 2;
}

void NextPointD(std::complex<double>& out, std::int32_t& n) {
  const double x = GetDble(n);
  const double y = GetDble(n + 1);
  out = IsTrue(ParserState.missing) ? std::complex<double>(0.0) : std::complex<double>(x, y);
  n += 2;
}

void NextPointRealD(std::complex<double>& out, std::int32_t& n) {
  const double x = GetRealD(n);
  const double y = GetRealD(n + 1);
  out = IsTrue(ParserState.missing) ? std::complex<double>(0.0) : std::complex<double>(x, y);
  n += 2;
}

void FirstChar(char& out, std::int32_t n) {
  if (IsTrue(ParserState.empty)) {
    out = '*';
  } else if (WordExists(n)) {
    out = Word(n)[0];
    ParserState.missing = kFalse;
  } else {
    out = ' ';
    ParserState.missing = kTrue;
  }
}

std::int32_t WordCount() {
  std::int32_t n = 0;
  while (WordExists(n + 1)) ++n;
  return n;
}

void FindKeywordWord(std::string_view table, std::int32_t& found, std::int32_t& index, std::int32_t& count) {
  found = 0;
  count = WordCount();
  for (std::int32_t k = 1; k <= count; ++k) {
    MatchKeyword(table, k, index);
    const ParserStateData& ps = ParserState;
    if (!IsTrue(ps.missing) && !IsTrue(ps.illegal) && !IsTrue(ps.empty)) {
      found = k;
      return;
    }
  }
}

void FindKeywordFrom2(std::string_view table, std::int32_t& found) {
  found = 0;
  for (std::int32_t k = 2; k <= kMaxWords; ++k) {
    std::int32_t index = 0;
    MatchKeyword(table, k, index);
    const ParserStateData& ps = ParserState;
    if (IsTrue(ps.missing)) return;
    if (!IsTrue(ps.illegal) && !IsTrue(ps.empty)) {
      found = k;
      return;
    }
  }
}

bool GetOnOff(std::int32_t& index, std::int32_t n) {
  if (!WordExists(n)) {
    ParserState.missing = kTrue;
    ParserState.illegal = kTrue;
    return false;
  }
  MatchKeyword("ON OFF $", n, index);
  return index == 1 && !IsTrue(ParserState.illegal);
}

void ReportFlags() { ReportMenuFlags(readers_msg::kIllegalOrMissingReenter, readers_msg::kIllegalCommandReenter); }

// [SECTION] Plan positions
std::complex<double> ModelPosition(double x, double y) { return ToModel({x, y}); }

namespace {

// Words n, n+1 as a position under the reader's rule; in the model's frame when both were read.
bool PositionWords(std::int32_t n, bool fullDouble, std::complex<double>& out) {
  const double x = fullDouble ? GetDble(n) : GetRealD(n);
  const double y = fullDouble ? GetDble(n + 1) : GetRealD(n + 1);
  out = {x, y};
  if (Failed()) return false;
  out = ModelPosition(x, y);
  return true;
}

std::complex<float> Narrow(std::complex<double> z) {
  return {static_cast<float>(z.real()), static_cast<float>(z.imag())};
}

}  // namespace

void GetPosition(std::complex<float>& out, std::int32_t n) {
  std::complex<double> typed;
  GetPosition(out, typed, n);
}

void GetPosition(std::complex<float>& out, std::complex<double>& typed, std::int32_t n) {
  PositionWords(n, false, typed);
  if (IsTrue(ParserState.missing)) typed = 0.0;
  out = Narrow(typed);
}

void GetPositionD(std::complex<double>& out, std::int32_t n) {
  std::complex<double> z;
  PositionWords(n, true, z);
  out = IsTrue(ParserState.missing) ? std::complex<double>(0.0) : z;
}

void GetPositionRealD(std::complex<double>& out, std::int32_t n) {
  std::complex<double> z;
  PositionWords(n, false, z);
  out = IsTrue(ParserState.missing) ? std::complex<double>(0.0) : z;
}

void NextPosition(std::complex<float>& out, std::int32_t& n) {
  GetPosition(out, n);
  n += 2;
}

void NextPosition(std::complex<float>& out, std::complex<double>& typed, std::int32_t& n) {
  GetPosition(out, typed, n);
  n += 2;
}

void NextPositionRealD(std::complex<double>& out, std::int32_t& n) {
  GetPositionRealD(out, n);
  n += 2;
}

void GetPositionPair(float* out2, std::int32_t n) {
  std::complex<double> z;
  if (!PositionWords(n, false, z)) return;
  out2[0] = static_cast<float>(z.real());
  out2[1] = static_cast<float>(z.imag());
}

void GetPositionPairD(double* out2, std::int32_t n) {
  std::complex<double> z;
  if (!PositionWords(n, true, z)) return;
  out2[0] = z.real();
  out2[1] = z.imag();
}

void GetPositionTripleD(double* out3, std::int32_t n) {
  double xy[2] = {out3[0], out3[1]};
  GetPositionPairD(xy, n);
  if (Failed()) return;
  out3[0] = xy[0];
  out3[1] = xy[1];
  const double z = GetDble(n + 2);
  if (!Failed()) out3[2] = z;
}

// [SECTION] Questions and answers
namespace {
// Menu state: the answers the command line holds (TakeLineAnswers); lives for the process, dropped
// when taken, when the command is done and when the next command sets them.
std::vector<std::string> LineAnswers;
}  // namespace

bool TakeLineAnswers(std::int32_t first, std::int32_t most, std::int32_t due) {
  LineAnswers.clear();
  const std::int32_t words = WordCount();
  if (OwnLineDecimalComma(first + most - 1, due)) return false;
  if (words >= first + most) {
    SayLineRefusal(cmdline_msg::kSurplusWord + std::to_string(first + most + ParserState.wordShift) +
                   cmdline_msg::kSlipEnd);
    return false;
  }
  for (std::int32_t n = first; n <= words; ++n) LineAnswers.emplace_back(Word(n));
  return true;
}

bool LineAnswerWaits() { return !LineAnswers.empty(); }

bool NextLineAnswer() {
  if (LineAnswers.empty()) return false;
  CommandLine.line.blank();
  CommandLine.line.set(LineAnswers.front());
  LineAnswers.erase(LineAnswers.begin());
  ParseLine();
  return true;
}

void DropLineAnswers() { LineAnswers.clear(); }

bool LineFromScript() { return CommandLine.number > 0; }

void AskInt(std::int32_t& out) {
  while (true) {
    ParserState.missing = kFalse;
    ReadAnswerLine();
    const std::int32_t v = GetInt(1);
    if (!IsTrue(ParserState.illegal)) {
      out = v;
      return;
    }
    Say(3, readers_msg::kIllegalOrMissing);
  }
}

void AskReal(float& out) {
  while (true) {
    ParserState.missing = kFalse;
    ReadAnswerLine();
    const float v = GetReal(1);
    if (!IsTrue(ParserState.illegal)) {
      out = v;
      return;
    }
    Say(3, readers_msg::kIllegalOrMissing);
  }
}

void AskReals(float* values, std::int32_t k) {
  while (true) {
    ParserState.missing = kFalse;
    ReadAnswerLine();
    for (std::int32_t i = 1; i <= k; ++i) values[i - 1] = GetReal(i);
    if (!IsTrue(ParserState.illegal)) return;
    Say(3, readers_msg::kIllegalOrMissing);
  }
}

void AskPoint(std::complex<float>& out, std::int32_t& counter) {
  ReadAnswerLine();
  const float x = GetReal(1);
  const float y = GetReal(2);
  out = IsTrue(ParserState.missing) ? std::complex<float>(0.0f) : std::complex<float>(x, y);
  counter += 2;
}

float AskNextReal(std::int32_t& counter) {
  ReadAnswerLine();
  ++counter;
  return GetReal(1);
}

std::int32_t AskNextInt(std::int32_t& counter) {
  ReadAnswerLine();
  ++counter;
  return GetInt(1);
}

char AnswerChar() {
  while (true) {
    if (!NextLineAnswer()) ReadAnswerLine();
    if (WordExists(1)) return Word(1)[0];
    Say(3, readers_msg::kIllegalOrMissing);
  }
}

bool Word1Begins(std::string_view full) {
  if (!WordExists(1)) return false;
  std::string_view word = Word(1);
  while (!word.empty() && (IsSeparator(word.back()) || word.back() == ',')) word.remove_suffix(1);
  if (word.empty() || word.size() > full.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (Upper(word[i]) != Upper(full[i])) return false;
  return true;
}

bool AnswerIs(char ch, bool& blank) {
  blank = false;
  ReadYesNoAnswer();
  char first = '*';
  if (!IsTrue(ParserState.empty)) {
    if (!WordExists(1)) {
      blank = true;
      return false;
    }
    first = Word(1)[0];
  }
  return Upper(first) == Upper(ch);
}

bool AnswerR(bool& blank) {
  const bool r = AnswerIs('R', blank);
  if (!blank && !r) Say(3, readers_msg::kIllegalCommand);
  return r;
}

bool AskYesNo(std::int32_t nlines, EmptyAnswer empty) {
  const std::int32_t n = std::clamp<std::int32_t>(nlines, 1, kMessageLineCount);
  MessageLinesData question;
  for (std::int32_t i = 1; i <= n; ++i) question(i) = MessageLines(i);
  while (true) {
    ClearFlags(FlagReset::kWithEmpty);
    for (std::int32_t i = 1; i <= n; ++i) MessageLines(i) = question(i);
    TermIo(2, n);
    ReadYesNoAnswer();
    if (!WordExists(1)) {
      // A comment line has no word either, and is no answer.
      if (empty == EmptyAnswer::kNo && !IsTrue(ParserState.empty)) return false;
      continue;
    }
    const char first = Upper(Word(1)[0]);
    if (first == 'Y' || first == 'N') return first == 'Y';
    // A script's line that is no answer is none of the question's: it gives the question up and
    // runs as the command it is.
    if (LineFromScript()) {
      SayAboutLine(readers_msg::kNoAnswer);
      ReadLineAgain();
      return false;
    }
    // A command file's line that is no answer is not run either: said, since the question read
    // from a file is not (at the console the question asked again says it).
    if (!IsConsoleUnit(IoChannels.channelUnit(1))) Say(3, readers_msg::kIllegalCommand);
  }
}

bool Confirm() {
  MessageLines(1).set(readers_msg::kAreYouSure);
  const bool answer = AskYesNo(1, EmptyAnswer::kAskAgain);
  Say(2, answer ? readers_msg::kActionTaken : readers_msg::kNoActionTaken);
  return answer;
}

// [SECTION] Labels
void ReadLabel(bool& found, Label& label, std::int32_t* packed4) {
  std::string typed;
  // The label is its word, "[" to "]"; a line without one (or whose brackets are no pair, which
  // DataLineSlips refuses) has none.
  const std::int32_t k = LabelWord();
  LabelFrom(k > 0 ? Word(k) : std::string_view(), found, label, packed4, &typed);
  if (typed.empty()) return;
  // The element is taken under the label cut to its places.
  const std::string cutTo = std::string(readers_msg::kLabelCut2) + label.trimmed() + readers_msg::kLabelCut3;
  const std::string said = readers_msg::kLabelCut1 + typed + cutTo;
  if (said.size() <= static_cast<std::size_t>(kWrittenWidth)) {
    Say(3, said);
  } else {
    MessageLines(1).set(readers_msg::kLabelCut1 + typed);
    MessageLines(2).set(cutTo);
    TermIo(3, 2);
  }
}

void PackLabel(std::string_view text16, bool& found, Label& label, std::int32_t* packed4) {
  LabelFrom(text16.substr(0, kLabelLength), found, label, packed4);
}

void UnpackLabel(Label& label, const std::int32_t* packed4) {
  for (int k = 0; k < 4; ++k) UnpackChars(label.c + 4 * k, packed4[k]);
}

void UnpackLabelAt(std::int32_t k, Label& label, const std::int32_t* table) {
  UnpackLabel(label, table + 4 * static_cast<std::ptrdiff_t>(k - 1));
}

bool HasLabelWord(std::int32_t count) {
  for (std::int32_t k = 1; k <= count && WordExists(k); ++k)
    if (Word(k)[0] == '[') return true;
  return false;
}

// [SECTION] Text from and to the front end
void PutStringParameter(const std::int32_t* codes, std::int32_t length) {
  Text<256>& s = CommandLine.stringParameter;
  s.blank();
  const std::int32_t n = std::max(0, std::min<std::int32_t>(length, 256));
  ParserState.stringLength = n;
  if (n > 0) IStringToText(codes, s.c, n);
}

void CONVERTASTRINGTOISTRING(std::string_view text, std::int32_t* codes, std::int32_t& capacity,
                             std::int32_t count) {
  if (capacity < count) {
    ShowErrorText(Text<200>(readers_msg::kIStringTooSmall).view());
    count = capacity;
  }
  if (count < 0) count = 0;
  const std::int32_t end = CollectedTextEnd(text, count);
  const std::int32_t kept = end > 0 ? end : count;
  TextToIString(text, codes, kept);
  capacity = kept;
}

}  // namespace engine
