// Opening channel, echo and log files; appending after a file's old lines.
//
// Index:
//   [SECTION] Units of the slots
//   [SECTION] Names
//   [SECTION] Appending
//   [SECTION] OpenChannelFile
#include "engine/shell/logfiles.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/devices.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/lostoutput.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/units.hpp"

namespace engine {

namespace {
// Names longer than these are written in the long form.
constexpr std::int32_t kAppendNameField = 40;
constexpr std::int32_t kAttachNameField = 65;
// Home slot of the log in IoChannels.homeUnit.
constexpr long kLogSlot = 9;
}  // namespace

// [SECTION] Units of the slots
bool UnitInUse(std::int32_t slotHome, std::int32_t unit) {
  IoChannelsData& io = IoChannels;
  if (IsConsoleUnit(unit)) return false;
  if (unit == io.channelUnit(1)) return true;
  for (long c = 2; c <= kChannelCount; ++c)
    if (unit == io.channelUnit(c) && slotHome != io.homeUnit(c)) return true;
  for (long k = 1; k <= kChannelCount; ++k)
    if (unit == io.echoUnit(k) && IsTrue(io.echoOn(k)) && slotHome != io.homeUnit(kChannelCount + k)) return true;
  if (unit == io.logUnit() && IsTrue(io.logOn) && slotHome != io.homeUnit(kLogSlot)) return true;
  for (long i = 1; i <= kTempUnits; ++i)
    if (unit == io.tempUnit(i) && IsTrue(io.tempInUse(i))) return true;
  return false;
}

void AssignUnit(Lf unitGiven, std::int32_t& oldUnit, std::int32_t& newUnit, std::int32_t& slotUnit) {
  oldUnit = slotUnit;
  if (IsTrue(unitGiven)) {
    slotUnit = newUnit;
  } else {
    newUnit = slotUnit;
  }
}

void AssignChannelUnit(Lf& unitGiven, std::int32_t slotHome, std::int32_t& oldUnit, std::int32_t& newUnit,
                       std::int32_t& slotUnit) {
  AssignUnit(unitGiven, oldUnit, newUnit, slotUnit);
  if (!IsTrue(unitGiven) && IsConsoleUnit(oldUnit)) {
    unitGiven = kTrue;
    slotUnit = slotHome;
    newUnit = slotHome;
  }
}

void UseConsoleUnit(std::string_view name) {
  if (!IsConsoleFile(name, static_cast<std::int32_t>(name.size()))) return;
  SwitchState.unitGiven = kTrue;
  SwitchState.newUnit = IoChannels.consoleOutUnit;
}

// [SECTION] Names
bool SameFile(std::string_view a, std::string_view b) {
  const std::string x = Text<kNameLength>(a).trimmed();
  const std::string y = Text<kNameLength>(b).trimmed();
  if (x.empty() || y.empty()) return false;
  if (IsDeviceName(x) || IsDeviceName(y)) return NamedDevice(x) == NamedDevice(y);
  namespace fs = std::filesystem;
  std::error_code ec1, ec2;
  const fs::path px = fs::weakly_canonical(fs::absolute(x, ec1), ec1);
  const fs::path py = fs::weakly_canonical(fs::absolute(y, ec2), ec2);
  if (ec1 || ec2) return fs::absolute(x).lexically_normal() == fs::absolute(y).lexically_normal();
  return px == py;
}

bool OpenSlotFile(std::int32_t unit, const Text<kNameLength>& name, std::string_view path, FileStatus status,
                  bool replacing) {
  const int rc = OpenUnit(unit, path, status);
  if (rc == 0) {
    FlushEveryRecord(unit);
    // A file started afresh is whole again.
    if (status == FileStatus::kFresh) ForgetLostFile(path);
    return true;
  }
  const std::string reason = std::string(replacing ? switch_msg::kNotReplaced : switch_msg::kReason) +
                             FileErrorText(rc) + switch_msg::kFrame;
  NameMessage(switch_msg::kOpening, name, kOpenCloseNameField, switch_msg::kFrame, switch_msg::kFrame, reason);
  return false;
}

namespace {

void InUseMessage(std::int32_t unit) {
  Say(3, std::string(switch_msg::kInUse1) + FmtI(unit, 3) + switch_msg::kInUse2);
}

// Releases the slot's previous unit before newUnit is opened. A unit that is not open, a console
// unit and a unit that another slot still uses stay as they are; any other is closed keeping its
// file. False, after the closing message, when that close fails.
bool ReleaseUnit(std::int32_t slotHome, std::int32_t oldUnit, std::int32_t newUnit) {
  if (!UnitIsOpen(oldUnit) || IsConsoleUnit(oldUnit)) return true;
  if (oldUnit != newUnit && UnitInUse(slotHome, oldUnit)) return true;
  const std::string name = UnitFileName(oldUnit);
  if (CloseUnit(oldUnit, CloseMode::kKeep) == 0) return true;
  ClosingMessage(name);
  return false;
}

// [SECTION] Appending
// True when the file is empty or its last byte ends a line.
bool EndsWithLineEnd(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return true;
  const std::streamoff size = in.tellg();
  if (size <= 0) return true;
  in.seekg(size - 1);
  char last = '\n';
  in.get(last);
  return last == '\n';
}

// A failed append: the slot goes on with its lines discarded on the NUL device.
bool AppendFailed(std::int32_t unit, const Text<kNameLength>& name) {
  NameMessage(switch_msg::kAppending, name, kAppendNameField, switch_msg::kFrame, switch_msg::kFrame,
              switch_msg::kToNul);
  if (UnitIsOpen(unit) && !IsConsoleUnit(unit)) {
    const std::string open = UnitFileName(unit);
    if (CloseUnit(unit, CloseMode::kKeep) != 0) {
      ClosingMessage(open);
      return false;
    }
  }
  OpenUnit(unit, kNulDevice, FileStatus::kOld);
  return true;
}

// The file is open on unit after its last byte (status APPEND), so that later records follow the
// old ones. Every old byte stays as it is; a last line without a line end gets one, so that the
// first new record is a line of its own. Nothing is copied or deleted.
bool PositionForAppend(std::int32_t unit, const Text<kNameLength>& name) {
  const std::string path = name.trimmed();
  if (!EndsWithLineEnd(path) && WriteUnitRecord(unit, "") != 0) return AppendFailed(unit, name);
  return true;
}

}  // namespace

// [SECTION] OpenChannelFile
bool OpenChannelFile(Lf appendMode, std::int32_t nameWord, std::int32_t slotHome, std::int32_t oldUnit,
                     std::int32_t newUnit, std::int32_t category) {
  GetStr(nameWord - 1);
  if (IsTrue(ParserState.missing)) return false;
  Text<kNameLength> name = CommandLine.stringParameter;

  // Only a name that is a device name as a whole is a device ("nulls.txt" is a file).
  const std::string deviceWord(NamedDevice(name.view()));
  if (!deviceWord.empty()) name.set(deviceWord);
  const bool console = IsConsoleFile(name.view(), kNameLength);
  const bool device = console || !deviceWord.empty();
  if (!device) {
    CommandLine.stringParameter = name;
    AddPrefix(category);
    name = CommandLine.stringParameter;
  }
  if (console) return true;
  const std::string path = device ? deviceWord : name.trimmed();

  // The slot already writes to this very file: nothing changes.
  if (oldUnit == newUnit && UnitIsOpen(newUnit) && SameFile(UnitFileName(newUnit), path)) return true;

  const FileInquiry file = InquireFile(path);
  if (file.opened && file.unit == newUnit) return ReleaseUnit(slotHome, oldUnit, newUnit);
  // A console unit is the console's own; no file is opened on it.
  if (IsConsoleUnit(newUnit)) {
    InUseMessage(newUnit);
    return false;
  }
  if (file.opened) {
    if (!device) {
      NameMessage(switch_msg::kAttached1, name, kAttachNameField, "", switch_msg::kFrame,
                  std::string(switch_msg::kAttached2) + FmtI(file.unit, 3) + switch_msg::kFrame);
      return false;
    }
    if (UnitInUse(slotHome, newUnit)) {
      InUseMessage(newUnit);
      return false;
    }
    if (!ReleaseUnit(slotHome, oldUnit, newUnit)) return false;
    return OpenSlotFile(newUnit, name, path, FileStatus::kOld, false);
  }

  if (UnitInUse(slotHome, newUnit)) {
    InUseMessage(newUnit);
    return false;
  }
  // A new file, or an existing one started afresh (through a link, in place for a pipe or a device,
  // nothing removed); with APP a regular file is kept and written after its end (refused when it
  // may not be written).
  FileStatus status = FileStatus::kFresh;
  bool append = false;
  bool replacing = false;
  if (device) {
    status = FileStatus::kOld;
  } else if (file.exists) {
    if (IsTrue(appendMode)) {
      append = !file.special;
      if (append) status = FileStatus::kAppend;
    } else {
      if (!IsTrue(SwitchState.overwriteFiles)) {
        MessageLines(1).set(switch_msg::kReplace);
        if (!AskYesNo(1, EmptyAnswer::kAskAgain)) {
          Say(3, switch_msg::kNotOpened);
          return false;
        }
      }
      replacing = true;
    }
  }

  if (!ReleaseUnit(slotHome, oldUnit, newUnit)) return false;
  if (!OpenSlotFile(newUnit, name, path, status, replacing)) return false;
  if (append) return PositionForAppend(newUnit, name);
  return true;
}

}  // namespace engine
