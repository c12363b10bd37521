// Logical units of the terminal channels, echo, log, temporary and command files; the console
// pseudo-units ("CONtmp1".."CONtmp9"), whose text goes to the front end's console; the line writers.
//
// Index:
//   [SECTION] IoChannels
//   [SECTION] Console pseudo-units
//   [SECTION] Line writers
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/shell/core.hpp"
#include "engine/shell/fileunits.hpp"

namespace engine {

// [SECTION] IoChannels
// Units in the contiguous unit array that SETLU fills by position: channelUnit 1..4,
// reservedUnit 1..3, echoUnit 1..4, logUnit, tempUnit 1..5.
inline constexpr int kUnitArrayLength = 17;
inline constexpr int kChannelCount = 4;     // 1 INPUT, 2 MESSAGES, 3 ERRORS, 4 OUTPUT
inline constexpr int kReservedUnits = 3;    // units no command may take
inline constexpr int kTempUnits = 5;        // temporary units handed out by GetTempUnit
inline constexpr int kInputLevels = 5;      // level 1 (the user's) and four nested command files
inline constexpr int kHomeSlots = 9;        // INPUT, MESSAGES, ERRORS, OUTPUT, four echo slots, log

struct IoChannelsData {
  std::int32_t tempCount = 0;  // temporary units in use
  Table1<std::int32_t, kUnitArrayLength> units{{45, 46, 46, 46, 8, 9, 10, 11, 12, 13, 14, 17, 21, 22, 23, 24, 25}};
  Table1<Lf, kChannelCount> echoOn{{kFalse, kFalse, kFalse, kFalse}};  // echo of channel 1..4 is written
  Lf logOn = kFalse;                                                    // the log is written
  Table1<Lf, kTempUnits> tempInUse{{kFalse, kFalse, kFalse, kFalse, kFalse}};
  std::int32_t level = 1;  // command-input level: 1 the user's, 2..5 nested command files
  Table1<std::int32_t, kInputLevels> levelUnit{{31, 32, 33, 34, 35}};
  // Channels 2 MESSAGES, 3 ERRORS, 4 OUTPUT are written at all (indexed by channel number).
  Table1<Lf, 3, 2> channelOn{{kTrue, kTrue, kTrue}};
  // Identity code of each slot and the unit it takes when it leaves a console unit for a file.
  Table1<std::int32_t, kHomeSlots> homeUnit{{1, 2, 3, 4, 11, 12, 13, 14, 17}};
  std::int32_t consoleInUnit = 45;
  std::int32_t consoleOutUnit = 46;
  // The error of the last console unit that could not be opened on any of the nine names (0 while
  // none failed): why a host or the reader of the keyboard has no console.
  std::int32_t consoleError = 0;

  std::int32_t& channelUnit(long channel) { return units(channel); }
  std::int32_t& reservedUnit(long i) { return units(kChannelCount + i); }
  std::int32_t& echoUnit(long channel) { return units(kChannelCount + kReservedUnits + channel); }
  std::int32_t& logUnit() { return units(kChannelCount + kReservedUnits + kChannelCount + 1); }
  std::int32_t& tempUnit(long i) { return units(kChannelCount + kReservedUnits + kChannelCount + 1 + i); }
};
// Tables and settings of shell/units.cpp; lives for the process; changed only by SETLU, SWITCH,
// command files and the temporary units.
extern IoChannelsData IoChannels;

// Copies units into the unit array by position, stopping at the first negative entry, after 17
// entries or at the end of the span; then opens the four channel units as console units, stopping
// at the first failure (reported on channel 3).
void SETLU(std::span<const std::int32_t> units);

// [SECTION] Console pseudo-units
// Opens unit on the first of "CONtmp1".."CONtmp9" that it can make: each is created afresh (status
// NEW, no link followed), so that a name where anything stands (a file, a named pipe, a link, a
// folder; the console of another run in the same folder) is passed by and left alone. status 0 on
// success, else the last failure (kept in IoChannels.consoleError; kFileExists when every name is
// taken). A unit that is already open is left alone and status untouched.
void OpenConsoleUnit(std::int32_t unit, std::int32_t& status);
// True for a console name among the first length characters of name (trailing blanks ignored):
// 3 to 6 characters equal to the start of "CONtmpX" or "contmpx", or 7 and more whose six
// characters before the last are "CONtmp" or "contmp".
bool IsConsoleFile(std::string_view name, std::int32_t length);
bool IsConsoleUnit(std::int32_t unit);
bool OutputIsConsole();
// True when the unit is open on the printer (IsPrinterName: PRN, PR1, LPT1); its records start with
// a blank. AUX, COM1 and the like are files here, written as given.
bool IsDeviceUnit(std::int32_t unit);
// Blanks name[0..length-1] and puts "CONtmpX" there when length > 6.
void ConsoleName(char* name, std::int32_t length);
// Closes the console units deleting their pseudo-files: only files that OpenConsoleUnit made in this
// run, on units still open on them.
void CloseConsoleUnits();
// Closes what a run leaves open at its end, however it ends (STOP in any menu or at a question, the
// end of the input, a fatal stop): a plot recording that is on is ended and kept, then the console
// units are closed (CloseConsoleUnits). Defined with the main menu, which owns the recording's layer.
void CloseRunFiles();
// Ends a plot recording that is on, keeping its file: at STOP, wherever it is typed. Defined with the
// plot output.
void CloseRecording();

// [SECTION] Line writers
// Writes the first width characters of line to unit without trailing blanks: on a console unit to
// the front end's console (channel 3 as an error line; an empty line as " "), on a file as one
// record (starting with a blank on a device).
// The first record that fails on an open unit is noted (NoteLostOutput, lostoutput.hpp).
void WriteLine(std::int32_t channel, std::int32_t unit, std::string_view line, std::int32_t width);
// Writes count characters of text from position first (1-based) to unit as one record.
void WriteChars(std::int32_t unit, std::string_view text, std::int32_t first, std::int32_t count);
// The first character of text to the console, without ending the line.
void WriteChar(std::string_view text);
// Ends the console's current line.
void EndConsoleLine();

namespace units_msg {
inline constexpr const char* kSetluError = "ERROR IN OPENING FILE IN SETLU; ERROR NR= ";  // + I6
inline constexpr const char* kConsoleNameTooSmall = "getconsolename failed -- passed string too small";
inline constexpr const char* kConsoleNames[] = {"CONtmp1", "CONtmp2", "CONtmp3", "CONtmp4", "CONtmp5",
                                                "CONtmp6", "CONtmp7", "CONtmp8", "CONtmp9"};
inline constexpr const char* kGenericConsoleName = "CONtmpX";
}  // namespace units_msg

}  // namespace engine
