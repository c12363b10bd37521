// The terminal switchboard: the eight-line message buffer and TermIo's four channels.
//
// A routine writes up to eight lines into MessageLines, then calls TermIo with the channel and the
// number of lines. After every TermIo call all eight lines are blank again.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

// Lines in the message buffer, and characters in each.
inline constexpr int kMessageLineCount = 8;
inline constexpr int kMessageLineWidth = 80;
using MessageLine = Text<kMessageLineWidth>;

using MessageLinesData = Table1<MessageLine, kMessageLineCount>;
// Filled by a routine before it calls TermIo; blank again after every TermIo call. Lives for the process.
// Tables and settings of shell/termio.cpp.
extern MessageLinesData MessageLines;

// Characters written of a message line (trailing blanks never are).
inline constexpr int kWrittenWidth = 78;
// Length of a command line from the front end.
inline constexpr int kCommandLineLength = 80;
// Capacity of the error text gathered for the front end's popup.
inline constexpr int kErrorTextLength = 1000;

struct SwitchboardData {
  Text<kErrorTextLength> errorText;  // error lines of the current error call, for the popup
};
// Tables and settings of shell/termio.cpp; lives for the process; the error text lasts from the start
// of one error call to the next.
extern SwitchboardData Switchboard;

// Stored report lines of the CHECK module, read by ShowStoredLine.
inline constexpr int kStoredLineCount = 100;

struct StoredLinesData {
  Table1<Text<80>, kStoredLineCount> line;
  std::int32_t current = 0;  // number of the current line; 0 when there is none
};
// Lives for the process; kept by the CHECK module. No CHECK command stores a line, so it stays
// empty (current 0) unless a caller fills it.
// Tables and settings of shell/termio.cpp.
extern StoredLinesData StoredLines;

// Channel 1 (and any channel other than 2, 3, 4) reads the next command line into
// CommandLine.line; 2 messages, 3 errors, 4 output write MessageLines(1..nlines). Message or
// output lines that show a value that is not finite (NaN or an infinity, from the edit forms) are
// followed by termio_msg::kValueNotFinite on the error channel.
void TermIo(std::int32_t channel, std::int32_t nlines);
// Reads one command line as TermIo channel 1 does.
void GetCommand();
// The line read last (as read, before its words were packed) is the next line TermIo channel 1
// reads, once, without its echo: a script's line that a question gave up on runs as a command.
void ReadLineAgain();
struct LineReadData {
  Text<80> line;
  std::int64_t number = 0;
  Text<256> file;
  bool again = false;  // ReadLineAgain asked for it
};
// Menu state of shell/termio.cpp: the line read last, as read; lives for the process.
extern LineReadData LineRead;
// Reads the answer to the question just written on channel 2 (its last lines) as TermIo channel 1
// does; when the command file ends before the answer, the question is written again and the answer
// read from the input that follows (the next line of the calling file, or the keyboard), not taken
// from the end-of-file line.
void ReadAnswer();
// kTrue while ReadAnswer waits for its line: the front end hands the question to the user.
Lf AnswerAwaited();
// The OUTPUT path of TermIo; channel is only passed on to the writer.
void PutOutput(std::int32_t channel, std::int32_t nlines);
// No page pause is made in this program.
void PausePage();
// The CHECK module's current stored report line, framed by two blank lines above and below, on
// channel 4 (nothing when there is none).
void ShowStoredLine();

namespace termio_msg {
inline constexpr const char* kEndOfFile = " +++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++";
inline constexpr const char* kReadIncompletely = "  +++INPUT DATA HAVE BEEN READ INCOMPLETELY AND/OR SKIPPED.+++";
inline constexpr const char* kReturnLine = "RET";
// A line whose text goes on past column 80 is not run, said as the line's other refusals are
// (SayLineRefusal): kLineTooLongAt + its number (+ kLineTooLongOf + the file's name of a CALL or INPU
// file) or, typed at the console, kLineTooLongHere; then kLineTooLong1 +
// the last column of its text + kLineTooLong2.
inline constexpr const char* kLineTooLongAt = "+++LINE ";
inline constexpr const char* kLineTooLongOf = " OF ";
inline constexpr const char* kLineTooLongHere = "+++THIS LINE";
inline constexpr const char* kLineTooLong1 = " GOES ON TO COLUMN ";
inline constexpr const char* kLineTooLong2 = ", PAST COLUMN 80; NOT RUN+++";
// After message or output lines that show a value that is not finite (error channel).
inline constexpr const char* kValueNotFinite = "+++A VALUE ABOVE IS NOT FINITE: UNDEFINED THERE OR BEYOND SINGLE PRECISION+++";
// The fatal stop's text when the keyboard cannot be opened (no line can ever be read): + the
// reason + "+++".
inline constexpr const char* kNoKeyboard = "+++CONSOLE FILES CANNOT BE MADE IN THIS FOLDER: ";
}  // namespace termio_msg

// Writes text as message line 1 on a channel.
void Say(std::int32_t channel, std::string_view text);

}  // namespace engine
