// The file-unit layer: the engine's logical units (small positive integers) mapped to open files.
//
// A unit is opened on a file name with a status (OLD: must exist; NEW: must not exist; UNKNOWN:
// created when missing) and a form (formatted text records or unformatted binary records), and
// closed keeping or deleting the file. A file is attached to at most one unit at a time; the device
// names (IsDeviceName, devices.hpp: NUL, PRN, PR1, LPT1) are exempt and go to /dev/null. Any other
// name, AUX or COM1 included, is a file. Names are used as given (relative to the working
// directory), trailing blanks removed.
//
// Replacing (status REPLACE): the unit writes a staging file beside the file (beside the real file
// when the name is a symbolic link, which stays a link), and closing it with KEEP renames the staging
// file over the file only when every write, the flush and the close succeeded; otherwise the staging
// file is removed, the file stays as it was and the close returns the first error. Where the file
// system allows it the staging file has no name until that close (a name then, for the rename
// alone), so a process killed while writing leaves no staging file behind. The staging file's name is
// StagingName(file), or that name with a number after it (1 to 99) when something already stands
// there: the layer makes its staging file under a free name and never touches what it did not make;
// when all of them are taken the file is refused (kStagingNamesTaken) and stays as it was. A name
// that is neither a regular file nor missing (a device, a named pipe) is written in place and never
// removed; a named pipe without a reader is refused (ENXIO) rather than waited for. The new file
// keeps the mode (and, for root, the owner) of the file it replaces; a staging file still open at
// exit is removed.
//
// Starting afresh (status FRESH, for logs): as REPLACE, except that the new, empty file takes the
// name when the unit is opened and the unit then writes it directly, so that it can be read while it
// grows. A file that cannot be replaced (its directory may not be written) is refused and kept.
//
// Appending (status APPEND): as OLD, but the file must be writable (a file that may only be read is
// refused with the system's reason rather than opened for reading), and the unit starts after its
// last byte.
//
// Records: a formatted read takes one line, drops a trailing carriage return (CRLF files) and hands
// back its first characters blank-padded to the width asked for; a formatted write writes the text
// and a line end. An unformatted record is a 32-bit little-endian byte count, the bytes and the
// count again. As with sequential files in general, writing after an open, a rewind or a read
// truncates the file at the current position first.
//
// Results: 0 success, kEndOfFile at the end of the file on a read, otherwise a positive error
// number (the system's errno values, or one of the layer's own below).
//
// Index:
//   [SECTION] Codes and modes
//   [SECTION] Opening and closing
//   [SECTION] Inquiry
//   [SECTION] Records
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Codes and modes
inline constexpr int kEndOfFile = -1;
inline constexpr int kUnitNotOpen = EBADF;          // the unit is not open
inline constexpr int kBadUnit = EINVAL;             // unit number below 1, or an empty name
inline constexpr int kFileMissing = ENOENT;         // OLD and no such file
inline constexpr int kFileExists = EEXIST;          // NEW and the file exists
inline constexpr int kFileOnOtherUnit = EBUSY;      // the file is already open on another unit
inline constexpr int kWrongForm = EPROTO;           // a formatted operation on an unformatted unit or the reverse
inline constexpr int kBadRecord = EILSEQ;           // an unformatted record whose markers disagree
inline constexpr int kStagingNamesTaken = EADDRINUSE;  // something stands at every staging name of the file

enum class FileStatus { kOld, kNew, kUnknown, kReplace, kFresh, kAppend };
enum class FileForm { kFormatted, kUnformatted };
enum class CloseMode { kKeep, kDelete };

// [SECTION] Opening and closing
// Opens unit on name. A unit already open on the same file stays as it is (0), except with FRESH,
// which starts the file again; a unit open on another file is closed (kept) first. Errors leave the
// unit closed.
int OpenUnit(std::int32_t unit, std::string_view name, FileStatus status,
             FileForm form = FileForm::kFormatted);
// The first name tried for the staging file of a replacing unit whose file is target.
std::string StagingName(std::string_view target);
// Opens unit on a private file of its own: a temporary file without a name, which no other program
// and no file name can reach and which vanishes when the unit is closed (or the program ends). For
// what the program keeps for itself (a model during a read). 0, or the error number (the temporary
// folder full or not writable).
int OpenPrivateUnit(std::int32_t unit, FileForm form = FileForm::kUnformatted);
// Closes unit; kDelete removes the file (never a device or another special file; for a replacing
// unit only its staging file). Closing a unit that is not open is 0.
int CloseUnit(std::int32_t unit, CloseMode mode = CloseMode::kKeep);
// Closes every open unit, keeping the files.
void CloseAllUnits();
// Every record written on the open unit from now on is handed to the system at once (logs and echo
// files, which a crash or a kill must not take with them). Lasts until the unit is closed.
void FlushEveryRecord(std::int32_t unit);
// The reason for a result of this layer, as a short upper-case text (the system's words for its
// error numbers); empty for 0.
std::string FileErrorText(int code);
// Writes the whole file name through write, by the rule of a replacing unit opened, written and
// closed keeping the file (the name as given, no device names): a staging file beside the file
// (behind any symbolic links) takes its name only when write returned true and every write, the
// flush and the close succeeded; a device or named pipe is written in place, a pipe without a
// reader refused. write gets a stream open for writing only. 0, or the error number (a file open on
// a unit is kFileOnOtherUnit). opened, when given, receives whether the file (or its staging file)
// could be opened, so that a failure came while writing.
int ReplaceFileContents(std::string_view name, const std::function<bool(std::FILE*)>& write, bool* opened = nullptr);

// [SECTION] Inquiry
bool UnitIsOpen(std::int32_t unit);
// The name the unit was opened on (for a replacing unit the file it replaces, not its staging file);
// empty when it is not open.
std::string UnitFileName(std::int32_t unit);
bool UnitIsFormatted(std::int32_t unit);
// Whether the open unit is a regular file (or a private unit): one that can be read again from its
// start. False for a named pipe, a device or a unit that is not open.
bool UnitIsRegularFile(std::int32_t unit);
// The first failed write on the open unit (its error number); 0 when none failed or it is not open.
int UnitWriteError(std::int32_t unit);
// Formatted records read from the open unit since it was opened or rewound (the number of the
// record read last); 0 when it is not open.
std::int64_t UnitRecordsRead(std::int32_t unit);

struct FileInquiry {
  bool exists = false;     // a file (or device) of that name exists
  bool special = false;    // it exists and, behind any links, is not a regular file (a directory,
                           // a named pipe, a device node; not the device names)
  bool opened = false;     // it is open on a unit
  std::int32_t unit = 0;   // that unit (the lowest one for a device), 0 when not open
};
FileInquiry InquireFile(std::string_view name);
bool FileExists(std::string_view name);

// [SECTION] Records
// Reads the next formatted record into buf[0..width-1], blank-padded; characters beyond width are
// skipped without being kept (a line may never end). lost, when given, receives whether the skipped
// characters held anything but blanks, tabs and carriage returns; textEnd, when given, the last
// column of the whole record that holds anything else. A UTF-8 byte order mark that begins the
// file's first record is skipped.
int ReadUnitRecord(std::int32_t unit, char* buf, std::size_t width, bool* lost = nullptr, std::size_t* textEnd = nullptr);
template <std::size_t N>
int ReadUnitRecord(std::int32_t unit, Text<N>& record, bool* lost = nullptr, std::size_t* textEnd = nullptr) {
  return ReadUnitRecord(unit, record.c, N, lost, textEnd);
}
// Reads the next formatted record (without its line end and trailing carriage return): its first
// kLineKept characters, the rest of a longer line skipped.
inline constexpr std::size_t kLineKept = 1024;
int ReadUnitLine(std::int32_t unit, std::string& line);
// Writes text as one formatted record.
int WriteUnitRecord(std::int32_t unit, std::string_view text);
// Back to the start of the file.
int RewindUnit(std::int32_t unit);

// Writes bytes as one unformatted record.
int WriteUnformattedRecord(std::int32_t unit, const void* data, std::size_t bytes);
// Reads the next unformatted record into data: the first min(bytes, record length) bytes; the rest
// of a longer record is skipped. got receives the record's length. A record shorter than bytes is
// an error (EIO) after its bytes were copied.
int ReadUnformattedRecord(std::int32_t unit, void* data, std::size_t bytes, std::size_t& got);

}  // namespace engine
