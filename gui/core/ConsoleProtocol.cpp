#include "gui/core/ConsoleProtocol.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>

namespace aem {

namespace {

bool BlankPastLine(char ch) { return ch == ' ' || ch == '\r' || ch == '\t'; }

// Appends one character of a line to its kept part (kEngineLineHanded characters; text further on
// shows in the last of them, so that a line with text past them is still seen to have it).
void KeepCharacter(std::string& line, char ch) {
  if (line.size() < kEngineLineHanded) {
    line.push_back(ch);
  } else if (!BlankPastLine(ch)) {
    line.back() = ch;
  }
}

// Blanks, tabs and carriage returns past column kEngineLineLength are not handed over.
void DropBlankTail(std::string& line) {
  while (line.size() > kEngineLineLength && BlankPastLine(line.back())) line.pop_back();
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void WriteLine(std::FILE* file, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
}

// The process's call log; lives for the process.
std::FILE*& CallLog() {
  static std::FILE* file = nullptr;
  return file;
}

}  // namespace

// [SECTION] Lines handed to the engine
std::string CutEngineLine(std::string_view line) {
  std::string kept;
  for (const char ch : line) KeepCharacter(kept, ch);
  DropBlankTail(kept);
  return kept;
}

std::string ConsoleText(const std::int32_t* codes, std::int32_t count) {
  std::string s;
  for (std::int32_t i = 0; i < count; ++i) s.push_back(static_cast<char>(codes[i] & 0xFF));
  return s;
}

void HandLineToEngine(std::string_view line, std::int32_t* codes, std::int32_t& count) {
  const std::string kept = CutEngineLine(line);
  const std::int32_t n = std::min<std::int32_t>(std::max(count, 0), static_cast<std::int32_t>(kept.size()));
  for (std::int32_t i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(kept[static_cast<std::size_t>(i)]);
  count = n;
}

std::string SaveLineText(const std::int32_t* codes, std::int32_t& count) {
  count = std::clamp<std::int32_t>(count, 0, 256);
  std::int32_t n = 0;
  while (n < count && (codes[n] & 0xFF) != 0) ++n;
  count = n;
  return ConsoleText(codes, n);
}

// [SECTION] Numbers
bool ReadNumberText(std::string_view text, double& value) {
  value = 0.0;
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\0')) --e;
  if (b == e) return false;
  // Accept only: [sign] digits [. digits] [(E|D) [sign] digits], with at least one mantissa digit.
  std::string s;
  s.reserve(e - b);
  std::size_t i = b;
  if (text[i] == '+' || text[i] == '-') s.push_back(text[i++]);
  if (!s.empty() && s[0] == '+') s.clear();
  int mant = 0;
  while (i < e && text[i] >= '0' && text[i] <= '9') { s.push_back(text[i++]); ++mant; }
  if (i < e && text[i] == '.') {
    s.push_back(text[i++]);
    while (i < e && text[i] >= '0' && text[i] <= '9') { s.push_back(text[i++]); ++mant; }
  }
  if (mant == 0) return false;
  if (i < e && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    s.push_back('e');
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) s.push_back(text[i++]);
    int ed = 0;
    while (i < e && text[i] >= '0' && text[i] <= '9') { s.push_back(text[i++]); ++ed; }
    if (ed == 0) return false;
  }
  if (i != e) return false;
  double v = 0.0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// [SECTION] Comparing values as printed
bool SamePrinted(double a, double b, int digits) {
  char sa[64], sb[64];
  std::snprintf(sa, sizeof sa, "%.*e", digits, a);
  std::snprintf(sb, sizeof sb, "%.*e", digits, b);
  return std::string_view(sa) == std::string_view(sb);
}

// [SECTION] Script input
bool ReadScriptLine(std::FILE* in, std::string& line, ScriptLineEnds& ends, bool* failed, std::int64_t* textEnd) {
  line.clear();
  if (textEnd != nullptr) *textEnd = 0;
  if (ends.emptyLinesDue > 0) {
    --ends.emptyLinesDue;
    return true;
  }
  int ch = 0;
  bool any = false;
  std::int64_t column = 0;
  while ((ch = std::fgetc(in)) != EOF) {
    any = true;
    if (ch == '\n') break;
    if (ch == '\r') {
      // The run of carriage returns this one begins, and the line feed that may end it.
      int next = 0;
      while ((next = std::fgetc(in)) == '\r') ++ends.emptyLinesDue;
      if (next == '\n') {
        ends.emptyLinesDue = 0;
      } else if (next != EOF) {
        std::ungetc(next, in);
      }
      break;
    }
    ++column;
    if (textEnd != nullptr && !BlankPastLine(static_cast<char>(ch))) *textEnd = column;
    KeepCharacter(line, static_cast<char>(ch));
  }
  if (std::ferror(in) && failed != nullptr) *failed = true;
  if (!any) return false;
  DropBlankTail(line);
  return true;
}

std::int64_t LineTextEnd(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && BlankPastLine(line[end - 1])) --end;
  return static_cast<std::int64_t>(end);
}

ScriptInput::Next ScriptInput::TakeLine(std::string& line) {
  place = {};
  if (!queued.empty()) {
    place.textEnd = LineTextEnd(queued.front());
    line = CutEngineLine(queued.front());
    queued.pop_front();
    return Next::kLine;
  }
  if (input != nullptr && !inputExhausted) {
    bool failed = false;
    std::int64_t end = 0;
    const bool read = ReadScriptLine(input, line, lineEnds, &failed, &end);
    if (failed) return Next::kReadError;
    // A UTF-8 byte order mark before the script's first line is no part of it.
    if (read && !started && line.rfind("\xEF\xBB\xBF", 0) == 0) {
      line.erase(0, 3);
      end = std::max<std::int64_t>(end - 3, 0);
    }
    started = started || read;
    if (read) {
      place = {++linesRead, end};
      return Next::kLine;
    }
  }
  inputExhausted = true;
  line = "stop";
  return ++stopAnswers > kMaxStopAnswers ? Next::kTooManyStops : Next::kStop;
}

// [SECTION] Transcript
void ConsoleTranscript::Line(std::string_view text) {
  EndCharLine();
  if (m_file != nullptr) WriteLine(m_file, TrimRight(text));
}

void ConsoleTranscript::Char(char ch) {
  m_charLineOpen = true;
  if (m_file == nullptr) return;
  std::fputc(ch, m_file);
  std::fflush(m_file);
}

void ConsoleTranscript::EndCharLine() {
  if (!m_charLineOpen) return;
  m_charLineOpen = false;
  if (m_file == nullptr) return;
  std::fputc('\n', m_file);
  std::fflush(m_file);
}

void PrintToStdout(ConsoleTranscript& transcript, std::string_view text) {
  transcript.EndCharLine();
  WriteLine(stdout, text);
}

void PrintFatalMessage(ConsoleTranscript& transcript, std::string_view text) {
  transcript.EndCharLine();
  WriteLine(stdout, TrimRight(text));
}

// [SECTION] Call log
void call_log::Append(std::string& s, double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, " %.17g", v);
  s += buf;
}

void SetCallLogFile(std::FILE* file) { CallLog() = file; }
std::FILE* CallLogFile() { return CallLog(); }

void WriteCallLine(std::string_view line) {
  if (std::FILE* file = CallLog()) WriteLine(file, line);
}

// [SECTION] Standard descriptors
bool HoldStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower ones are open: the lowest free number is this one.
    const int held = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    if (held == -1) return false;
    if (held != fd) {
      const bool moved = ::dup2(held, fd) == fd;
      ::close(held);
      if (!moved) return false;
    }
  }
  return true;
}

}  // namespace aem
