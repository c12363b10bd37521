// File creation and opening with the user's dialogue, file deletion and the temporary units.
//
// The file name is CommandLine.stringParameter. Kinds: 1 unformatted (binary records), 2 formatted
// (text). Categories: 0 none, 1 INPUT, 2 OUTPUT, 3 READ, 4 SAVE, 5 HELP (the directory prefix put
// before the name). Status: 0 success; -10 the user aborted (R or RET); 1 the file cannot be
// created; 2 an existing file cannot be deleted; 3 a kind other than 1 or 2; other values are the
// file layer's error numbers.
//
// Usual sequence: GetTempUnit, CRFILE or OPFILU on that unit, the transfer, FreeTempUnit (also
// when the open failed or was aborted).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

namespace files_msg {
inline constexpr const char* kCrfileIllegal = "+++ ILLEGAL OR MISSING PARAMETERS IN CRFILE +++";
inline constexpr const char* kOpfiluIllegal = "+++ ILLEGAL OR MISSING PARAMETERS IN OPFILU +++";
inline constexpr const char* kCrfilePrompt = "<FILENAME><R>{to abort}";
inline constexpr const char* kOpfiluPrompt = "PLEASE ENTER FILENAME; <R> TO ABORT";
// A typed answer that is a command word of the menu or a number, said after the line's name
// (cmdline_msg::kSlipThisLine); the name is asked again.
inline constexpr const char* kNoName = " IS A COMMAND OR A NUMBER, NO FILE NAME; ENTER A NAME OR R+++";
inline constexpr const char* kCreateType = "+++ TYPE NOT SUPPORTED FOR CREATING A FILE +++";
inline constexpr const char* kAllocating = "+++ ERROR DETECTED WHILE ALLOCATING FILE. PLEASE REMEDY +++";
inline constexpr const char* kDeleting = "+++ERROR OCCURRED IN DELETING FILE; POSSIBLE ERROR IN PATH+++";
inline constexpr const char* kFile = "FILE ";
inline constexpr const char* kExists = "ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR";
inline constexpr const char* kExistsNo = " NO";
inline constexpr const char* kExistsShort = "ALREADY EXISTS;";
inline constexpr const char* kExistsDelete = "DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR";
// The user kept the existing file: the name is asked again.
inline constexpr const char* kKept = "+++EXISTING FILE KEPT; NOTHING WRITTEN TO IT+++";
inline constexpr const char* kOpenType = "+++ FILE TYPE NOT SUPPORTED FOR OPENING FILE +++";
inline constexpr const char* kNotExist = "DOES NOT EXIST; PLEASE ENTER NEW NAME";
// A name that is not asked again (see OPFILU): kFile + the name, then kNotExistRefused, or
// kCannotOpenRefused and the reason.
inline constexpr const char* kNotExistRefused = "DOES NOT EXIST; NOTHING READ+++";
inline constexpr const char* kCannotOpenRefused = "CANNOT BE OPENED; NOTHING READ+++";
inline constexpr const char* kFileRefused = "+++FILE ";
// A file opened whose content was refused: kNothingTaken1 + its name + kNothingTaken2.
inline constexpr const char* kNothingTaken1 = "+++NOTHING TAKEN FROM FILE ";
inline constexpr const char* kNothingTaken2 = "+++";
inline constexpr const char* kTooManyTemp = "+++TOO MANY TEMPORARY LOGICAL UNITS OPENED+++";
inline constexpr const char* kTempTable = "+++ERROR IN CREATING TEMPORARY UNIT+++";
inline constexpr const char* kDevice = " STANDS FOR A DEVICE; NOTHING WRITTEN TO IT IS KEPT+++";  // "+++" + name +
}  // namespace files_msg

// The reason of a failed file operation, as a line of its own: "+++REASON: " + the system's words
// for code (FileErrorText) + "+++"; empty when code is not an error number of the file layer (0,
// or a caller's negative status).
std::string FileReasonLine(std::int32_t code);
// message on the error channel, and below it, in the same error call, the reason of code when it has one.
void SayFileError(std::string_view message, std::int32_t code);

// Status of an abort and of an unsupported kind.
inline constexpr std::int32_t kFileAborted = -10;
inline constexpr std::int32_t kFileCannotCreate = 1;
inline constexpr std::int32_t kFileCannotDelete = 2;
inline constexpr std::int32_t kFileBadKind = 3;
// The file named cannot be opened and its name is not asked again (said naming it).
inline constexpr std::int32_t kFileRefused = 4;
// Names up to this length are written on the line of the replace question and the not-found message.
inline constexpr std::int32_t kDialogNameField = 70;

// Asks for a name ("<FILENAME><R>{to abort}") and creates the file on unit; an existing file is
// replaced after the user agrees (or without asking while OverwriteFiles is on), otherwise that is
// said (kKept) and the name asked again (a name not asked again, see OPFILU: status kFileRefused). A device name (IsDeviceName) is said to keep nothing and opened without a question. The unit writes a staging file (see FileStatus::kReplace): closing it keeping the
// file puts it in place when whole and returns the first failed write, flush or close; closing it
// deleting the file leaves the old file as it was.
void CRFILE(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category = 0);
// Creates the file named in the string parameter without asking, replacing an existing one as CRFILE does.
void CrFileQuiet(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category = 0);
// CRFILE with the name already in the string parameter (no prefix).
void CrFileNamed(std::int32_t unit, std::int32_t kind, std::int32_t& status);
// Asks for a name ("PLEASE ENTER FILENAME; <R> TO ABORT") and opens the existing file on unit;
// a missing file is reported and the name asked again. A name on the command's own line, or one
// answered by a line of a script (LineFromScript), is not asked again: the file that cannot be
// opened is refused naming it (status kFileRefused), and the script's next line stays a command.
// A name on the command's own line is a name even when it reads as the give-up word R.
void OPFILU(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category = 0);
// OPFILU with the name already in the string parameter; the name is asked only after a failure.
void OpFileNamed(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category = 0);
// The file named cannot be opened and is not asked again: kFileRefused + name (wrapped when long),
// then kNotExistRefused, or, when it is there, kCannotOpenRefused and the reason of rc.
void SayFileRefused(std::string_view name, int rc);
// A file opened whose content is refused (of another kind, or unreadable): kNothingTaken1 + name +
// kNothingTaken2 on the error channel, wrapped when long.
void SayNothingTaken(std::string_view name);
// Removes the named file through unit (kinds 1 and 2); status 0, 2 when it cannot be opened, 3 for
// another kind, or the close's error.
void DeleteFile(std::int32_t kind, std::int32_t unit, std::string_view name, std::int32_t& status);

// One of the temporary units 21..25 (the first argument is not read); 0 and status -10 when five
// are in use.
std::int32_t GetTempUnit(std::int32_t ignored, std::int32_t& status);
// Gives a temporary unit back; mode 1 closes it keeping the file, 2 deletes the file, another mode
// leaves it open. Status -1 for a unit that is not temporary, -2 when it was not open.
void FreeTempUnit(std::int32_t unit, std::int32_t mode, std::int32_t& status);

}  // namespace engine
