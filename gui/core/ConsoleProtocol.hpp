// The console protocol that both front ends speak with the engine (the window's console and the
// headless host): console lines as the engine reads and writes them, the answers of the callbacks
// that both give alike (numbers read, values compared as printed, draw levels), the "ret" words
// that lead the engine out of its menus, script lines and the "stop" answers after their end, the
// console transcript, the call log and the standard descriptors at start. Needs no display and no engine routine.
//
// Index:
//   [SECTION] Lines handed to the engine
//   [SECTION] Numbers
//   [SECTION] Comparing values as printed
//   [SECTION] Draw levels
//   [SECTION] Return words
//   [SECTION] Script input
//   [SECTION] Transcript
//   [SECTION] Call log
//   [SECTION] Standard descriptors
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace aem {

// [SECTION] Lines handed to the engine
// Characters of a console line that the engine keeps; it refuses a line whose text goes on past
// them. Up to kEngineLineHanded characters go over, less the blanks, tabs and carriage returns
// after column kEngineLineLength; text further on shows in the last character handed.
inline constexpr std::size_t kEngineLineLength = 80;
inline constexpr std::size_t kEngineLineHanded = 1024;
// A line as the engine is handed it: cut as above.
std::string CutEngineLine(std::string_view line);
// Text from an I-string (one character code per word, low byte).
std::string ConsoleText(const std::int32_t* codes, std::int32_t count);
// The line cut as above into at most count codes (zero-extended); count receives the length.
void HandLineToEngine(std::string_view line, std::int32_t* codes, std::int32_t& count);
// One line of the model file being written: count is clipped to 256 and cut at a zero code.
std::string SaveLineText(const std::int32_t* codes, std::int32_t& count);

// [SECTION] Numbers
// True when text, less leading and trailing blanks and tabs (and trailing zero codes), is exactly one
// finite decimal number ("12", "-1.5", ".5", "1.5E3", "1.5D3", "1.5d-3"), read independently of
// the process locale; value then holds it. Otherwise false and 0.0 (EREADNUMBER).
bool ReadNumberText(std::string_view text, double& value);

// [SECTION] Comparing values as printed
// Equal when printed with digits + 1 significant digits. The callbacks compare singles with 6
// (ESAMEREAL) and doubles with 16 (ESAMEDOUBLE, ESAMECOMPLEX part by part).
bool SamePrinted(double a, double b, int digits);
inline bool SameRealPrinted(float a, float b) { return SamePrinted(a, b, 5); }
inline bool SameDoublePrinted(double a, double b) { return SamePrinted(a, b, 15); }
inline bool SameComplexPrinted(const std::complex<double>& a, const std::complex<double>& b) {
  return SameDoublePrinted(a.real(), b.real()) && SameDoublePrinted(a.imag(), b.imag());
}

// [SECTION] Draw levels
// Draw level of an engine colour code (the depth order of the lines drawn next): 1..7 give 3..9,
// -2 gives 0, -1 gives 1, every other code 2.
constexpr std::int32_t CanvasColorIndex(std::int32_t code) {
  if (code >= 1 && code <= 7) return code + 2;
  if (code == -2) return 0;
  if (code == -1) return 1;
  return 2;
}

// [SECTION] Return words
// The return path: five "ret" words lead the engine out of its menus. A menu deeper than that is
// answered "ret" further (the window warns once); an engine that still reads after kMaxReturnWords
// in one run asks a question that no "ret" answers.
inline constexpr std::string_view kReturnPath = "ret#ret#ret#ret#ret#";
inline constexpr std::string_view kReturnWord = "ret";
inline constexpr int kMaxReturnWords = 200;

// [SECTION] Script input
// "stop" answers after the end of a script, before the engine is taken to keep reading for ever.
inline constexpr int kMaxStopAnswers = 10;

// The empty lines that a run of carriage returns read has ended, given by the next reads of the
// same stream.
struct ScriptLineEnds {
  std::int64_t emptyLinesDue = 0;
};
// The next line of a script without its line end, cut as above (the rest of a longer line is
// skipped unread, so that a line without end cannot grow without bound). A line ends at a line
// feed, a carriage return and line feed, or a carriage return alone: a run of carriage returns ends
// as many lines, unless a line feed follows it (CR CR LF, a file converted twice, ends one). ends:
// the stream's, kept from read to read. False at the end of the input; a read error sets *failed
// when given, else ends like the end. textEnd, when given, receives the last column of the whole
// line that holds anything but blanks and tabs (0 for a blank line).
bool ReadScriptLine(std::FILE* in, std::string& line, ScriptLineEnds& ends, bool* failed = nullptr,
                    std::int64_t* textEnd = nullptr);
// The last column of a line that holds anything but blanks, tabs and carriage returns.
std::int64_t LineTextEnd(std::string_view line);

// Where a line handed to the engine stands (ECOMMANDPLACE): its number in the script it was read
// from (0 for a line typed or queued) and the last column of its text in the whole line, also past
// the characters handed.
struct LinePlace {
  std::int64_t number = 0;
  std::int64_t textEnd = 0;
};

// Typed lines: first those queued, then the lines of a stream, then "stop" answers.
struct ScriptInput {
  enum class Next { kLine, kStop, kTooManyStops, kReadError };
  std::deque<std::string> queued;  // lines handed over first
  std::FILE* input = nullptr;      // then the lines of this stream (not owned)
  bool started = false;            // a line of the stream was read (its byte order mark skipped)
  bool inputExhausted = false;     // the input ran out; the engine is answered "stop"
  int stopAnswers = 0;
  std::int64_t linesRead = 0;      // lines of the stream read so far
  ScriptLineEnds lineEnds;         // the stream's
  LinePlace place;                 // where the line taken last stands ("stop": none)
  // The next line (cut as above), or "stop" once the input ran out; kTooManyStops once the "stop"
  // answers are used up, kReadError when the stream cannot be read.
  Next TakeLine(std::string& line);
};

// [SECTION] Transcript
// The console lines as the user sees them, one text line each (trailing blanks dropped); a line
// built by characters is written as they come. Writes nothing without a file.
class ConsoleTranscript {
 public:
  void SetFile(std::FILE* file) { m_file = file; }
  std::FILE* File() const { return m_file; }
  void Line(std::string_view text);
  void Char(char ch);
  void EndCharLine();

 private:
  std::FILE* m_file = nullptr;  // not owned
  bool m_charLineOpen = false;
};

// A text the engine prints (EPRINTTEXT) and the fatal stop's message: to standard output, after
// the transcript's open character line was ended.
void PrintToStdout(ConsoleTranscript& transcript, std::string_view text);
void PrintFatalMessage(ConsoleTranscript& transcript, std::string_view text);

// [SECTION] Call log
// The calls other than console text, one line each: the callback's name and its arguments
// ("EMOVETO 1 2"). Integers in decimal, reals with 17 significant digits, a character as itself.
namespace call_log {
inline void Append(std::string& s, std::int32_t v) { s += ' ' + std::to_string(v); }
void Append(std::string& s, double v);
inline void Append(std::string& s, float v) { Append(s, static_cast<double>(v)); }
inline void Append(std::string& s, char v) {
  s += ' ';
  s += v;
}
template <typename T>
void Append(std::string& s, const std::complex<T>& p) {
  Append(s, p.real());
  Append(s, p.imag());
}
}  // namespace call_log

template <typename... Args>
std::string CallLine(std::string_view name, const Args&... args) {
  std::string s(name);
  (call_log::Append(s, args), ...);
  return s;
}

// The process's call log file (none: nothing is written). Not owned.
void SetCallLogFile(std::FILE* file);
std::FILE* CallLogFile();
// One line to the call log file, flushed.
void WriteCallLine(std::string_view line);

// One call to the call log file.
template <typename... Args>
void LogCall(std::string_view name, const Args&... args) {
  if (CallLogFile() != nullptr) WriteCallLine(CallLine(name, args...));
}

// [SECTION] Standard descriptors
// Called first thing in main, before any file is opened: a closed descriptor 0, 1 or 2 is held by
// /dev/null, so that no file the program opens takes its number (a closed standard output would
// take the transcript into the first file opened). /dev/null is opened against the descriptor's
// use, so that using it still fails as on the closed one ("Bad file descriptor"): for writing only
// as standard input, for reading only as standard output and error. False when /dev/null cannot be
// opened.
bool HoldStandardDescriptors();

}  // namespace aem
