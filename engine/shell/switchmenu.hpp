// The SWITCH module: where each terminal channel reads or writes, the echo files and the log, the
// directory prefixes of the file categories and which command file feeds the input.
//
// The module's three entries (SWITCH, SwitchFile, SwitchToKeyboard) share SwitchState; the input
// half (INPUT, CALL, BACK, END, the way back to the console) is in cmdfiles.hpp, the opening of
// channel, echo and log files in logfiles.hpp.
//
// Index:
//   [SECTION] Messages
//   [SECTION] Module state and prefixes
//   [SECTION] Entries
//   [SECTION] Prefixes
//   [SECTION] Shared helpers
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/shell/cmdfiles.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Messages
namespace switch_msg {
inline constexpr const char* kPrompt = "switch#";
inline constexpr const char* kIllegalOrMissing = "+++ILLEGAL OR MISSING PARAMETERS IN SWITCH+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN SWITCH+++";
inline constexpr const char* kBanner1 = "\\\\\\  ROUTINE SWITCH";  // padded to 62, then kBanner1End
inline constexpr const char* kBanner1End = "       ///";
inline constexpr const char* kBanner2 = "<INPUT/OUTPUT/MESSAGES/ERROR>(FN)[LU]";
inline constexpr const char* kBanner3 = "<INPUT/OUTPUT/MESSAGES/ERROR ECHO ON/OFF/APPEND>(FN)[LU]";
inline constexpr const char* kBanner4 = "<LOG>(<ON>/<OFF>,FN)[LU]<LU><HELP><RETURN><END>";
inline constexpr const char* kBanner5 = "<OVERWRITEFILES>(<ON>/<OFF>)<CALL>(FILENAME)<BACK>";
inline constexpr const char* kBanner6 = "<PREFIX>[<INPUT>/<OUTPUT>/<READ>/<SAVE>/<HELP>][PREFIX]";
inline constexpr const char* kReserved1 = "+++LOGICAL UNITS ";  // + eight units as I3 with commas
inline constexpr const char* kReserved2 = "ARE RESERVED, PLEASE ENTER ALTERNATIVE+++";
inline constexpr const char* kClosing = "+++ERROR IN CLOSING FILE: ";  // + A45 + "+++"
inline constexpr const char* kCommands = "INPU MESS ERRO OUTP HELP LU LOG END PREF Y CALL BACK OVER RETU $";
inline constexpr const char* kHelpFile = "Switch.hlp";
inline constexpr const char* kDefaultLog = "log.txt";
inline constexpr const char* kConsole = "CONtmpX";
// LU listing
inline constexpr const char* kChannelLabels[] = {"INPUT             ON LU ", "MESSAGES          ON LU ",
                                                 "ERROR MESS.       ON LU ", "OUTPUT            ON LU "};
inline constexpr const char* kEchoOnLabels[] = {"INPUT ECHO        ON LU ", "MESSAGE ECHO      ON LU ",
                                                "ERROR ECHO        ON LU ", "OUTPUT ECHO       ON LU ",
                                                "LOGGING           ON LU "};
inline constexpr const char* kEchoOffLabels[] = {"INPUT ECHO DEFAULT   LU ", "MESSAGE ECHO DEFAULT LU ",
                                                 "ERROR ECHO DEFAULT   LU ", "OUTPUT ECHO DEFAULT  LU ",
                                                 "LOGGING DEFAULT      LU "};
inline constexpr const char* kTempLabel = "LU FOR TEMPORARY USE   ";
inline constexpr const char* kFileField = " FILE= ";
// PREFIX listing
inline constexpr const char* kPrefixLabels[] = {"INPUT  PREFIX: ", "OUTPUT PREFIX: ", "READ   PREFIX: ",
                                                "SAVE   PREFIX: ", "HELP   PREFIX: "};
// Command files
inline constexpr const char* kFile = "FILE ";
inline constexpr const char* kInputMissing = "DOES NOT EXIST; PLEASE ISSUE INPUT COMMAND WITH NEW FILENAME";
inline constexpr const char* kInputOpening = "+++ERROR IN OPENING FILE:";  // + A45 + "+++"
inline constexpr const char* kMaxLevel = "+++YOU HAVE REACHED THE MAX.LEVEL OF NESTING; NO FURTHER FILES READ+++";
inline constexpr const char* kLowestLevel = "+++YOU ARE DOWN TO THE LOWEST LEVEL OF NESTING; NO ACTION TAKEN+++";
// Channel, echo and log files
inline constexpr const char* kOpening = "+++ERROR IN OPENING FILE ";  // + A45 + "+++"
inline constexpr const char* kReason = "+++REASON: ";                 // + the reason + "+++"
inline constexpr const char* kNotReplaced = "+++FILE NOT REPLACED: ";  // + the reason + "+++"
inline constexpr const char* kAttached1 = "+++FILE ";
inline constexpr const char* kAttached2 = "CANNOT BE ATTACHED TO MORE THAN ONE UNIT PLEASE ENTER UNIT AS ";  // + I3 + "+++"
inline constexpr const char* kInUse1 = "+++CANNOT CLOSE UNIT ";  // + I3
inline constexpr const char* kInUse2 = " WHICH IS IN USE. PLEASE SPECIFY ALTERNATIVE+++";
inline constexpr const char* kReplace = "FILE ALREADY EXISTS; DELETE ? PLEASE ANSWER YES OR NO";
inline constexpr const char* kNotOpened = "+++EXISTING FILE KEPT; NOT OPENED+++";  // the answer was no
inline constexpr const char* kAppending = "+++ERROR IN APPENDING TO FILE: ";  // + A40 + "+++"
inline constexpr const char* kToNul = "+++ECHO IS BEING SENT TO THE NUL DEVICE+++";
inline constexpr const char* kWriting = "+++ERROR IN WRITING FILE: ";      // + A45 + "+++"
inline constexpr const char* kIncomplete = "+++FILE NOT WRITTEN WHOLE: ";  // + A45 + "+++"
inline constexpr const char* kLogAppOff = "+++THE LOG IS OFF; LOG APP ONLY KEEPS AN OPEN LOG; LOG ON STARTS ONE+++";
inline constexpr const char* kFrame = "+++";
}  // namespace switch_msg

// [SECTION] Module state and prefixes
// File categories with a directory prefix: 1 INPUT, 2 OUTPUT, 3 READ, 4 SAVE, 5 HELP.
inline constexpr int kPrefixCategories = 5;
// Characters of a file name and of a prefix.
inline constexpr int kNameLength = 256;
// Names up to this length are shown on the unit's own line of the LU listing.
inline constexpr int kLuNameField = 32;
// Prefixes up to this length are listed one per line by PREFIX.
inline constexpr int kPrefixField = 55;
// Names longer than this are written in the long form in the opening and closing messages.
inline constexpr int kOpenCloseNameField = 45;
// Names longer than this are written in the long form when an INPUT file is missing.
inline constexpr int kInputNameField = 70;

struct SwitchStateData {
  Text<kNameLength> workName;   // file name of the command in progress
  Lf unitGiven = kFalse;        // the command named a unit
  std::int32_t oldUnit = 0;     // the slot's unit before the command
  std::int32_t newUnit = 0;     // the unit the command asks for
  std::int32_t savedUnit = 0;   // the slot's unit, restored after a failed open
  Lf returnAfter = kFalse;      // leave the module once the input has been switched
  Lf callFile = kFalse;         // the file is pushed as a new nesting level (CALL)
  Lf appendMode = kFalse;       // APP was given for an echo command
  std::int32_t slotHome = 0;    // home code of the slot being changed
  std::int32_t nameWord = 3;    // number of the word after the file name
  Text<kNameLength> defaultLogName{switch_msg::kDefaultLog};  // the log's name when LOG names none
  Lf overwriteFiles = kFalse;   // replace existing files without asking
  Lf autoEcho = kFalse;         // the input echo was pointed at the console by a switch to a file
  std::int32_t echoUnitBefore = 0;  // the input echo unit before autoEcho was set
};
// Lives for the process; shared by SWITCH, SwitchFile and SwitchToKeyboard (each menu pass
// re-initialises what it needs).
// Tables and settings of shell/switchmenu.cpp.
extern SwitchStateData SwitchState;

struct IoPrefixesData {
  Table1<Text<kNameLength>, kPrefixCategories> prefix;          // blank when unset
  Table1<std::int32_t, kPrefixCategories> length{{0, 0, 0, 0, 0}};
};
// Tables and settings of shell/switchmenu.cpp; lives for the process; changed only by the PREFIX
// command.
extern IoPrefixesData IoPrefixes;

// [SECTION] Entries
// The SWITCH menu. Entered with a file name as word 2 (or while the front end loads a file) it
// switches the input to that file and returns; otherwise it runs its menu until RETURN, END or CALL.
void SWITCH();
// The menu loop itself (also run on an outer command file by SwitchToKeyboard). handBack, when
// given, is asked about a line that is no SWITCH command: when it takes the line, the menu returns
// with the line left in CommandLine, parsed, for its caller to match (the result is then true).
bool RunSwitchMenu(const std::function<bool()>& handBack = {});
// Overwrite existing files without asking (OVERWRITEFILES; also set by the front end).
Lf OverwriteFiles();
void SetOverwriteFiles(Lf flag);

// [SECTION] Prefixes
// Puts the directory prefix of category (1..5) in front of the file name in
// CommandLine.stringParameter; nothing for category 0, an empty prefix or a name with a drive.
void AddPrefix(std::int32_t category);
// The prefix of a category for the front end as an IString (codes needs room for 257 entries),
// with the directory separator appended; length 0 for an empty prefix.
void FilePrefix(std::int32_t* codes, std::int32_t category, std::int32_t& length);

// [SECTION] Shared helpers
// One message on channel 3 about a file: head + the name in a field of `field` characters + tail on
// one line; a longer name in the long form (head alone, the name in pieces of 70, 80, 80 and 26
// characters, longTail after the last piece). Then `after` on a line of its own when not empty.
void NameMessage(std::string_view head, const Text<kNameLength>& name, std::int32_t field, std::string_view tail,
                 std::string_view longTail, std::string_view after = {});
// The lines of NameMessage put into MessageLines without writing them; their number.
std::int32_t NameLines(std::string_view head, const Text<kNameLength>& name, std::int32_t field,
                       std::string_view tail, std::string_view longTail, std::string_view after = {});
// "+++ERROR IN CLOSING FILE: " with the name of the file that could not be closed; with an error
// number, "+++REASON: " and the system's words for it on the next line.
void ClosingMessage(std::string_view name, int error = 0);
// True when the name is NUL (any case, blanks after it ignored): the null device.
bool IsNulName(const Text<kNameLength>& name);

}  // namespace engine
