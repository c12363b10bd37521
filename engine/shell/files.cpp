// File creation and opening with the user's dialogue, file deletion and the temporary units.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Reasons
//   [SECTION] Name prompt
//   [SECTION] Creating
//   [SECTION] Opening
//   [SECTION] Deleting
//   [SECTION] Temporary units
#include "engine/shell/files.hpp"

#include <initializer_list>
#include <string>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/devices.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/units.hpp"

namespace engine {

// [SECTION] Helpers
namespace {

// Message line i made of the parts one after another.
void SetLine(long i, std::initializer_list<std::string_view> parts) {
  MessageLine& line = MessageLines(i);
  line.blank();
  std::size_t pos = 1;
  for (std::string_view part : parts) {
    line.put(pos, part);
    pos += part.size();
  }
}

bool KindSupported(std::int32_t kind) { return kind == 1 || kind == 2; }

FileForm FormOf(std::int32_t kind) { return kind == 1 ? FileForm::kUnformatted : FileForm::kFormatted; }

std::string NameText() { return CommandLine.stringParameter.trimmed(); }

std::int32_t NameLength() { return LastNonBlank(kNameLength, CommandLine.stringParameter.view()); }

}  // namespace

// [SECTION] Reasons
std::string FileReasonLine(std::int32_t code) {
  if (code <= 0) return {};
  return std::string(switch_msg::kReason) + FileErrorText(code) + switch_msg::kFrame;
}

void SayFileError(std::string_view message, std::int32_t code) {
  const std::string reason = FileReasonLine(code);
  MessageLines(1).set(message);
  if (reason.empty()) {
    TermIo(3, 1);
    return;
  }
  MessageLines(2).set(reason);
  TermIo(3, 2);
}

namespace {

// [SECTION] Name prompt
enum class Dialogue { kCreate, kOpen };

// True when the line read as an answer can be a file name: it holds a word, and word 1 is neither a
// number nor a command word of a menu running (a line the script meant as a command, or a row).
bool CanBeName() {
  if (IsTrue(ParserState.empty) || WordCount() == 0) return false;
  if (RunningMenusCommandWord()) return false;
  const ParserStateData kept = ParserState;
  ClearFlags();
  (void)GetDble(1);
  const bool number = !Failed();
  ParserState = kept;
  return !number;
}

// Asks for a file name until one is given; false (status -10) when the user answers R or RET, or
// when a script's line is no name (CanBeName): the question is given up, said naming the line, and
// the line runs as a command. A typed line that is no name is said and the name asked again.
// final: the name is not to be asked again (it stood on the command's line, or a script answered).
bool AskName(Dialogue dialogue, std::int32_t& status, bool& final) {
  ClearFlags();
  status = 0;
  bool said = false;  // the previous answer's refusal is said
  for (;;) {
    if (Failed() && !said) Say(3, dialogue == Dialogue::kCreate ? files_msg::kCrfileIllegal : files_msg::kOpfiluIllegal);
    said = false;
    ClearFlags();
    // A name on the command's own line is taken without the question, R as any other name.
    const bool onLine = NextLineAnswer();
    if (!onLine) {
      Say(2, dialogue == Dialogue::kCreate ? files_msg::kCrfilePrompt : files_msg::kOpfiluPrompt);
      TermIo(1, 1);
      ParseLine();
    }
    final = onLine || LineFromScript();
    GetStr(1);
    const std::int32_t n = ParserState.stringLength;
    const std::string word = NameText();
    if (!onLine && !IsTrue(ParserState.missing) && (n == 1 || n == 3)) {
      std::string upper = word;
      for (char& ch : upper) ToUpperChar(ch, ch);
      if (upper == "R" || upper == "RET") {
        ClearFlags();
        status = kFileAborted;
        return false;
      }
    }
    if (!onLine && !CanBeName()) {
      if (LineFromScript()) {
        SayAboutLine(readers_msg::kNoAnswer);
        ReadLineAgain();
        ClearFlags();
        status = kFileAborted;
        return false;
      }
      // Typed: an empty line keeps its message; a command word or a number is said as no name.
      if (WordCount() > 0 && !IsTrue(ParserState.empty)) {
        SayAboutLine(files_msg::kNoName);
        said = true;
      }
      ParserState.missing = kTrue;
      continue;
    }
    if (dialogue == Dialogue::kCreate && WordCount() >= 2) {
      std::int32_t ignored = 0;
      OptInt(ignored, 2);
    }
    if (!Failed()) return true;
    ParserState.missing = kTrue;
  }
}

// The existing file may be replaced: true when the user agrees (asked on the message channel; an
// empty line is no).
bool AgreeToReplace() {
  const Text<kNameLength>& name = CommandLine.stringParameter;
  std::int32_t lines = 2;
  if (NameLength() <= kDialogNameField) {
    SetLine(1, {files_msg::kFile, name.sub(1, kDialogNameField)});
    SetLine(2, {files_msg::kExists, files_msg::kExistsNo});
  } else {
    SetLine(1, {files_msg::kFile, name.sub(1, 70)});
    SetLine(2, {name.sub(71, 150)});
    SetLine(3, {name.sub(151, 230)});
    SetLine(4, {name.sub(231, 256), files_msg::kExistsShort});
    SetLine(5, {files_msg::kExistsDelete, files_msg::kExistsNo});
    lines = 5;
  }
  return AskYesNo(lines, EmptyAnswer::kNo);
}

// [SECTION] Creating
// Creates the file named in the string parameter, which already carries its prefix, or replaces the
// one there: the unit writes a staging file that takes the name only when closed whole.
void Replace(std::int32_t unit, std::int32_t kind, std::int32_t& status, bool existing = true) {
  status = 0;
  if (existing && kind == 2 && IsConsoleFile(CommandLine.stringParameter.view(), kNameLength)) {
    OpenConsoleUnit(unit, status);
    if (status == 0) return;
    SayFileError(files_msg::kAllocating, status);
    status = kFileCannotCreate;
    return;
  }
  if (!KindSupported(kind)) {
    Say(3, files_msg::kCreateType);
    status = kFileBadKind;
    return;
  }
  if (const int rc = OpenUnit(unit, NameText(), FileStatus::kReplace, FormOf(kind)); rc != 0) {
    SayFileError(files_msg::kAllocating, rc);
    status = kFileCannotCreate;
  }
}

// CRFILE from step 2: the name is in the string parameter (without its prefix).
void CreateNamed(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category, bool ask) {
  bool final = false;
  for (;;) {
    if (ask && !AskName(Dialogue::kCreate, status, final)) return;
    ask = true;
    AddPrefix(category);
    // A device takes what is written and keeps nothing: said before anything is asked.
    if (IsDeviceName(NameText())) {
      Say(3, "+++" + NameText() + files_msg::kDevice);
      Replace(unit, kind, status, false);
      return;
    }
    // A console name is taken as the console only when it names an existing file.
    const bool existing = FileExists(NameText());
    if (!existing || IsTrue(OverwriteFiles()) || AgreeToReplace()) {
      Replace(unit, kind, status, existing);
      return;
    }
    Say(3, files_msg::kKept);
    // A name that is not asked again: the save is given up, the script's next line stays a command.
    if (final) {
      status = kFileRefused;
      return;
    }
  }
}

// [SECTION] Opening
void OpenNamed(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category, bool ask) {
  bool final = false;
  for (;;) {
    if (ask && !AskName(Dialogue::kOpen, status, final)) return;
    ask = true;
    status = 0;
    if (!KindSupported(kind)) {
      MessageLines(1).set(files_msg::kOpenType);
      TermIo(3, 2);
      status = kFileBadKind;
      return;
    }
    if (kind == 1 && IsConsoleFile(CommandLine.stringParameter.view(), kNameLength)) {
      std::int32_t console = 0;
      OpenConsoleUnit(unit, console);
      if (console == 0) return;
    } else {
      AddPrefix(category);
      const int rc = OpenUnit(unit, NameText(), FileStatus::kOld, FormOf(kind));
      if (rc == 0) return;
      if (final) {
        SayFileRefused(NameText(), rc);
        status = kFileRefused;
        return;
      }
    }
    const Text<kNameLength>& name = CommandLine.stringParameter;
    if (NameLength() <= kDialogNameField) {
      SetLine(1, {files_msg::kFile, name.sub(1, kDialogNameField)});
      SetLine(2, {files_msg::kNotExist});
      TermIo(3, 2);
    } else {
      SetLine(1, {files_msg::kFile, name.sub(1, 70)});
      SetLine(2, {name.sub(71, 150)});
      SetLine(3, {name.sub(151, 230)});
      SetLine(4, {name.sub(231, 256), files_msg::kNotExist});
      TermIo(2, 4);
    }
  }
}

}  // namespace

void CRFILE(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category) {
  CreateNamed(unit, kind, status, category, true);
}

void CrFileNamed(std::int32_t unit, std::int32_t kind, std::int32_t& status) {
  status = 0;
  CreateNamed(unit, kind, status, 0, false);
}

void CrFileQuiet(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category) {
  AddPrefix(category);
  Replace(unit, kind, status);
}

void OPFILU(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category) {
  OpenNamed(unit, kind, status, category, true);
}

void OpFileNamed(std::int32_t unit, std::int32_t kind, std::int32_t& status, std::int32_t category) {
  OpenNamed(unit, kind, status, category, false);
}

void SayFileRefused(std::string_view name, int rc) {
  const bool there = FileExists(std::string(name));
  const std::string said = std::string(files_msg::kFileRefused) + std::string(name);
  std::int32_t lines = 0;
  for (std::size_t at = 0; at < said.size(); at += kWrittenWidth) MessageLines(++lines).set(said.substr(at, kWrittenWidth));
  MessageLines(++lines).set(there ? files_msg::kCannotOpenRefused : files_msg::kNotExistRefused);
  if (there && !FileReasonLine(rc).empty()) MessageLines(++lines).set(FileReasonLine(rc));
  TermIo(3, lines);
}

void SayNothingTaken(std::string_view name) {
  SayWrapped(3, std::string(files_msg::kNothingTaken1) + std::string(name) + files_msg::kNothingTaken2);
}

// [SECTION] Deleting
void DeleteFile(std::int32_t kind, std::int32_t unit, std::string_view name, std::int32_t& status) {
  if (!KindSupported(kind)) {
    status = kFileBadKind;
    return;
  }
  if (OpenUnit(unit, Text<kNameLength>(name).trimmed(), FileStatus::kUnknown, FormOf(kind)) != 0) {
    Say(3, files_msg::kDeleting);
    status = kFileCannotDelete;
    return;
  }
  status = CloseUnit(unit, CloseMode::kDelete);
}

// [SECTION] Temporary units
std::int32_t GetTempUnit(std::int32_t, std::int32_t& status) {
  IoChannelsData& io = IoChannels;
  status = 0;
  if (io.tempCount >= kTempUnits) {
    Say(3, files_msg::kTooManyTemp);
    status = kFileAborted;
    return 0;
  }
  ++io.tempCount;
  for (long i = 1; i <= io.tempCount; ++i) {
    if (!IsTrue(io.tempInUse(i))) {
      io.tempInUse(i) = kTrue;
      return io.tempUnit(i);
    }
  }
  Say(3, files_msg::kTempTable);
  FatalStop(files_msg::kTempTable);
}

void FreeTempUnit(std::int32_t unit, std::int32_t mode, std::int32_t& status) {
  IoChannelsData& io = IoChannels;
  long slot = 0;
  for (long i = 1; i <= kTempUnits && slot == 0; ++i)
    if (io.tempUnit(i) == unit) slot = i;
  if (slot == 0) {
    status = -1;
    return;
  }
  // A unit given back twice is counted once.
  if (IsTrue(io.tempInUse(slot))) --io.tempCount;
  io.tempInUse(slot) = kFalse;
  status = 0;
  if (!UnitIsOpen(unit)) {
    status = -2;
    return;
  }
  if (mode == 1) status = CloseUnit(unit, CloseMode::kKeep);
  if (mode == 2) status = CloseUnit(unit, CloseMode::kDelete);
}

}  // namespace engine
