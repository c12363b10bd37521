// The SWITCH menu: channels, echo files, the log, the unit listing and the directory prefixes.
//
// Index:
//   [SECTION] Keyword tables
//   [SECTION] Shared helpers
//   [SECTION] Channels and echo
//   [SECTION] Log
//   [SECTION] LU listing
//   [SECTION] Prefixes
//   [SECTION] The menu
#include "engine/shell/switchmenu.hpp"

#include <string>

#include "engine/shell/cmdfiles.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/devices.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/logfiles.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/units.hpp"

namespace engine {

SwitchStateData SwitchState;
IoPrefixesData IoPrefixes;

// [SECTION] Keyword tables
namespace {

using switch_msg::kCommands;
enum Command : std::int32_t { kInpu = 1, kMess, kErro, kOutp, kHelp, kLu, kLog, kEnd, kPref, kY, kCall, kBack,
                              kOver, kRetu,
                              kHandedBack };  // no command of the menu: a line its caller takes
// Word 2: the echo marker, or a PREFIX category (index - 1).
constexpr const char* kQualifiers = "ECHO INPU OUTP READ SAVE HELP $";
constexpr const char* kSwitches = "ON OFF APP $";
enum OnOff : std::int32_t { kOn = 1, kOff, kApp };

// Home slot of the log in IoChannels.homeUnit.
constexpr long kLogSlot = 9;

bool Missing() { return IsTrue(ParserState.missing); }
bool Illegal() { return IsTrue(ParserState.illegal); }
// Closes unit keeping its file; a failure writes the closing message. True when it is closed.
bool CloseKeep(std::int32_t unit) {
  const Text<kNameLength> name(UnitFileName(unit));
  const int rc = CloseUnit(unit, CloseMode::kKeep);
  if (rc == 0) return true;
  ClosingMessage(name.view(), rc);
  return false;
}

// The unit word n: refused for the reserved and the temporary units. Sets unitGiven and newUnit.
// False when the command must end (a reserved unit, or an unreadable number).
bool ReadUnitWord(std::int32_t n) {
  SwitchStateData& s = SwitchState;
  IoChannelsData& io = IoChannels;
  s.unitGiven = kFalse;
  if (WordCount() < n) return true;
  const std::int32_t unit = GetInt(n);
  if (Failed()) return false;
  bool reserved = false;
  for (long i = 1; i <= kReservedUnits; ++i) reserved = reserved || unit == io.reservedUnit(i);
  for (long i = 1; i <= kTempUnits; ++i) reserved = reserved || unit == io.tempUnit(i);
  if (reserved) {
    std::string list = switch_msg::kReserved1;
    for (long i = 1; i <= kReservedUnits + kTempUnits; ++i) {
      const std::int32_t u = i <= kReservedUnits ? io.reservedUnit(i) : io.tempUnit(i - kReservedUnits);
      list += FmtI(u, 3);
      if (i < kReservedUnits + kTempUnits) list += ",";
    }
    MessageLines(1).set(list);
    MessageLines(2).set(switch_msg::kReserved2);
    TermIo(3, 2);
    return false;
  }
  s.unitGiven = kTrue;
  s.newUnit = unit;
  return true;
}

}  // namespace

// [SECTION] Shared helpers
void NameMessage(std::string_view head, const Text<kNameLength>& name, std::int32_t field, std::string_view tail,
                 std::string_view longTail, std::string_view after) {
  TermIo(3, NameLines(head, name, field, tail, longTail, after));
}

std::int32_t NameLines(std::string_view head, const Text<kNameLength>& name, std::int32_t field,
                       std::string_view tail, std::string_view longTail, std::string_view after) {
  std::int32_t n = 0;
  if (static_cast<std::int32_t>(name.length()) <= field) {
    MessageLines(++n).set(std::string(head) + std::string(name.sub(1, static_cast<std::size_t>(field))) +
                          std::string(tail));
  } else {
    MessageLines(++n).set(head);
    MessageLines(++n).set(name.sub(1, 70));
    MessageLines(++n).set(name.sub(71, 150));
    MessageLines(++n).set(name.sub(151, 230));
    MessageLines(++n).set(std::string(name.sub(231, 256)) + std::string(longTail));
  }
  if (!after.empty()) MessageLines(++n).set(after);
  return n;
}

void ClosingMessage(std::string_view name, int error) {
  const std::string reason =
      error != 0 ? std::string(switch_msg::kReason) + FileErrorText(error) + switch_msg::kFrame : std::string();
  NameMessage(switch_msg::kClosing, Text<kNameLength>(name), kOpenCloseNameField, switch_msg::kFrame,
              switch_msg::kFrame, reason);
}

bool IsNulName(const Text<kNameLength>& name) { return NamedDevice(name.view()) == kNulDevice; }

Lf OverwriteFiles() { return SwitchState.overwriteFiles; }
void SetOverwriteFiles(Lf flag) { SwitchState.overwriteFiles = ToLf(flag != 0); }

// [SECTION] Channels and echo
namespace {

// MESSAGES, ERROR, OUTPUT (FN) [LU]: channel 2, 3 or 4 writes to the named file.
void RedirectChannel(std::int32_t channel) {
  SwitchStateData& s = SwitchState;
  IoChannelsData& io = IoChannels;
  GetStr(s.nameWord - 1);
  if (Missing()) return;
  if (IsNulName(CommandLine.stringParameter)) {
    // The channel is silenced; its file stays open.
    io.channelOn(channel) = kFalse;
    return;
  }
  io.channelOn(channel) = kTrue;
  s.savedUnit = io.channelUnit(channel);
  s.slotHome = io.homeUnit(channel);
  UseConsoleUnit(CommandLine.stringParameter.view());
  AssignChannelUnit(s.unitGiven, s.slotHome, s.oldUnit, s.newUnit, io.channelUnit(channel));
  if (!OpenChannelFile(kFalse, s.nameWord, s.slotHome, s.oldUnit, s.newUnit, 2)) io.channelUnit(channel) = s.savedUnit;
}

// <channel> ECHO ON/OFF/APP (FN) [LU] for echo slot k (1 INPUT, 2 MESSAGES, 3 ERROR, 4 OUTPUT).
void Echo(std::int32_t k, std::int32_t onOff) {
  SwitchStateData& s = SwitchState;
  IoChannelsData& io = IoChannels;
  const std::int32_t home = io.homeUnit(kChannelCount + k);
  if (onOff == kOff) {
    io.echoOn(k) = kFalse;
    const std::int32_t unit = io.echoUnit(k);
    if (UnitIsOpen(unit) && !IsConsoleUnit(unit) && !UnitInUse(home, unit)) CloseKeep(unit);
    return;
  }
  GetStr(s.nameWord - 1);
  if (Missing()) return;
  if (k > 1) {
    if (IsNulName(CommandLine.stringParameter)) {
      io.channelOn(k) = kFalse;
      return;
    }
    io.channelOn(k) = kTrue;
  }
  io.echoOn(k) = kFalse;
  s.savedUnit = io.echoUnit(k);
  s.slotHome = home;
  UseConsoleUnit(CommandLine.stringParameter.view());
  AssignChannelUnit(s.unitGiven, s.slotHome, s.oldUnit, s.newUnit, io.echoUnit(k));
  if (OpenChannelFile(s.appendMode, s.nameWord, s.slotHome, s.oldUnit, s.newUnit, k == 1 ? 1 : 2)) {
    io.echoOn(k) = kTrue;
  } else {
    io.echoUnit(k) = s.savedUnit;
  }
}

// [SECTION] Log
// LOG ON/OFF/APP [FN] [LU]. LOG ON without a name starts "log.txt" afresh; LOG APP leaves an open
// log as it is (it never deletes the log) and, while the log is off, opens nothing and says so.
void Log() {
  SwitchStateData& s = SwitchState;
  IoChannelsData& io = IoChannels;
  s.nameWord = 4;
  std::int32_t onOff = 0;
  MatchKeyword(kSwitches, 2, onOff);
  if (Failed() || IsTrue(ParserState.empty)) return;
  const bool named = WordCount() >= 3;
  // The unit word is checked before anything changes.
  if (!ReadUnitWord(s.nameWord)) return;
  if (onOff == kApp && IsTrue(io.logOn)) return;
  if (onOff == kOn) io.logOn = kTrue;
  if (onOff == kOff) io.logOn = kFalse;
  if (!named) s.defaultLogName.set(switch_msg::kDefaultLog);

  if (!IsTrue(io.logOn)) {
    const std::int32_t unit = io.logUnit();
    if (UnitIsOpen(unit) && !IsConsoleUnit(unit) && !UnitInUse(io.homeUnit(kLogSlot), unit)) CloseKeep(unit);
    // LOG APP keeps an open log going; it starts none.
    if (onOff == kApp) Say(3, switch_msg::kLogAppOff);
    return;
  }

  s.savedUnit = io.logUnit();
  io.logOn = kFalse;
  AssignUnit(s.unitGiven, s.oldUnit, s.newUnit, io.logUnit());
  if (!named) {
    // The default log starts afresh without a question, also when it is open on the log's unit.
    const std::string name = s.defaultLogName.trimmed();
    if (OpenSlotFile(s.newUnit, s.defaultLogName, name, FileStatus::kFresh, FileExists(name))) {
      io.logOn = kTrue;
      return;
    }
    io.logUnit() = s.savedUnit;
    return;
  }
  s.slotHome = io.homeUnit(kLogSlot);
  if (OpenChannelFile(kFalse, s.nameWord, s.slotHome, s.oldUnit, s.newUnit, 2)) {
    io.logOn = kTrue;
  } else {
    io.logUnit() = s.savedUnit;
  }
}

// [SECTION] LU listing
void UnitLine(std::string_view label, std::int32_t unit, bool withName) {
  std::string line = std::string(label) + FmtI(unit, 4);
  if (!withName) {
    Say(2, line);
    return;
  }
  const Text<kNameLength> name(UnitFileName(unit));
  if (static_cast<std::int32_t>(name.length()) <= kLuNameField) {
    Say(2, line + switch_msg::kFileField + std::string(name.sub(1, kLuNameField)));
    return;
  }
  MessageLines(1).set(line);
  MessageLines(2).set(std::string(switch_msg::kFileField) + std::string(name.sub(1, 70)));
  MessageLines(3).set(name.sub(71, 150));
  MessageLines(4).set(name.sub(151, 230));
  MessageLines(5).set(name.sub(231, 256));
  TermIo(2, 5);
}

void ListUnits() {
  IoChannelsData& io = IoChannels;
  for (long c = 1; c <= kChannelCount; ++c) UnitLine(switch_msg::kChannelLabels[c - 1], io.channelUnit(c), true);
  for (long k = 1; k <= kChannelCount + 1; ++k) {
    const bool on = k <= kChannelCount ? IsTrue(io.echoOn(k)) : IsTrue(io.logOn);
    const std::int32_t unit = k <= kChannelCount ? io.echoUnit(k) : io.logUnit();
    UnitLine(on ? switch_msg::kEchoOnLabels[k - 1] : switch_msg::kEchoOffLabels[k - 1], unit, on);
  }
  for (long i = 1; i <= kTempUnits; ++i)
    if (IsTrue(io.tempInUse(i))) UnitLine(switch_msg::kTempLabel, io.tempUnit(i), false);
}

// [SECTION] Prefixes
void ShowPrefixes() {
  const IoPrefixesData& p = IoPrefixes;
  bool wide = false;
  for (long c = 1; c <= kPrefixCategories; ++c) wide = wide || p.length(c) > kPrefixField;
  if (!wide) {
    for (long c = 1; c <= kPrefixCategories; ++c)
      MessageLines(c).set(std::string(switch_msg::kPrefixLabels[c - 1]) + std::string(p.prefix(c).sub(1, kPrefixField)));
    TermIo(2, kPrefixCategories);
    return;
  }
  for (long c = 1; c <= kPrefixCategories; ++c) {
    MessageLines(1).set(switch_msg::kPrefixLabels[c - 1]);
    MessageLines(2).set(p.prefix(c).sub(1, 70));
    MessageLines(3).set(p.prefix(c).sub(71, 150));
    MessageLines(4).set(p.prefix(c).sub(151, 230));
    MessageLines(5).set(p.prefix(c).sub(231, 256));
    TermIo(2, 5);
  }
}

// PREFIX [category] [prefix]
void Prefix() {
  std::int32_t index = 0;
  MatchKeyword(kQualifiers, 2, index);
  if (IsTrue(ParserState.empty)) return;
  if (Missing()) {
    // No category: show the prefixes.
    ClearFlags();
    ShowPrefixes();
    return;
  }
  if (Illegal()) return;
  if (index == 1) {
    ParserState.missing = kTrue;  // ECHO is no category
    return;
  }
  const std::int32_t category = index - 1;
  IoPrefixesData& p = IoPrefixes;
  if (WordCount() < 3) {
    p.prefix(category).blank();
    p.length(category) = 0;
    return;
  }
  GetStr(3);
  if (Missing()) return;
  p.prefix(category) = CommandLine.stringParameter;
  p.length(category) = ParserState.stringLength;
}

}  // namespace

void AddPrefix(std::int32_t category) {
  if (category < 1 || category > kPrefixCategories) return;
  const IoPrefixesData& p = IoPrefixes;
  const std::int32_t length = p.length(category);
  Text<kNameLength>& name = CommandLine.stringParameter;
  if (length <= 0 || name(2) == ':') return;
  const char separator = UseBackslash() == 1 ? '\\' : '/';
  std::string joined(p.prefix(category).sub(1, static_cast<std::size_t>(length)));
  const char last = joined.back();
  if (last != separator && last != ':') joined.push_back(separator);
  joined += std::string(name.view());
  name.set(joined);
}

void FilePrefix(std::int32_t* codes, std::int32_t category, std::int32_t& length) {
  length = 0;
  if (category < 1 || category > kPrefixCategories) return;
  const IoPrefixesData& p = IoPrefixes;
  const std::int32_t n = p.length(category);
  if (n <= 0) return;
  const char separator = UseBackslash() == 1 ? '\\' : '/';
  std::string text(p.prefix(category).sub(1, static_cast<std::size_t>(n)));
  if (text == "..") {
    text.push_back(separator);
  } else if (text.back() != separator && text.back() != ':') {
    text.push_back(separator);
  }
  length = static_cast<std::int32_t>(text.size());
  TextToIString(text, codes, length);
}

// [SECTION] The menu
namespace {

void Banner() {
  Text<kMessageLineWidth> first(switch_msg::kBanner1);
  first.put(63, switch_msg::kBanner1End);
  MessageLines(1) = first;
  MessageLines(2).set(switch_msg::kBanner2);
  MessageLines(3).set(switch_msg::kBanner3);
  MessageLines(4).set(switch_msg::kBanner4);
  MessageLines(5).set(switch_msg::kBanner5);
  MessageLines(6).set(switch_msg::kBanner6);
  TermIo(2, 6);
}

void Overwrite() {
  std::int32_t onOff = 0;
  MatchKeyword(kSwitches, 2, onOff);
  if (Failed() || IsTrue(ParserState.empty)) return;
  if (onOff == kApp) {
    ParserState.illegal = kTrue;
    return;
  }
  SwitchState.overwriteFiles = ToLf(onOff == kOn);
}

// Runs one matched command; true when the module is to return.
bool RunCommand(std::int32_t command) {
  SwitchStateData& s = SwitchState;
  switch (command) {
    case kPref: Prefix(); return false;
    case kLu: ListUnits(); return false;
    case kLog: Log(); return false;
    default: break;
  }

  std::int32_t qualifier = 0;
  std::int32_t onOff = 0;
  MatchKeyword(kQualifiers, 2, qualifier);
  // CALL's word 2 is its file's name, whatever it abbreviates ("CALL R", "CALL inputs.cmd").
  const bool echo = command != kCall && !Failed() && !IsTrue(ParserState.empty);
  if (echo) {
    MatchKeyword(kSwitches, 3, onOff);
    if (Failed()) return false;
    if (onOff == kApp) s.appendMode = kTrue;
    s.nameWord = 5;
  } else {
    ClearFlags(FlagReset::kWithEmpty);
  }
  if (!ReadUnitWord(s.nameWord)) return false;

  switch (command) {
    case kInpu:
      if (echo) {
        Echo(1, onOff);
        return false;
      }
      GetStr(2);
      if (Missing()) return false;
      return SwitchInput(false);
    case kMess: case kErro: case kOutp: {
      const std::int32_t channel = command == kMess ? 2 : command == kErro ? 3 : 4;
      if (echo) {
        Echo(channel, onOff);
      } else {
        RedirectChannel(channel);
      }
      return false;
    }
    case kHelp:
      ShowHelpFile(switch_msg::kHelpFile);
      return false;
    case kEnd: return EndCommand();
    case kCall: return CallCommand();
    case kBack: BackCommand(); return false;
    case kOver: Overwrite(); return false;
    case kRetu: return true;
    default: return false;  // Y
  }
}

}  // namespace

bool RunSwitchMenu(const std::function<bool()>& handBack) {
  // Each line starts from the commands' defaults; they are set before the line is read, since the
  // read may switch the input (and set them) at the end of a command file.
  bool handedBack = false;
  MenuSetup setup{.prompt = switch_msg::kPrompt,
                        .illegalParameters = switch_msg::kIllegalOrMissing,
                        .illegalCommand = switch_msg::kIllegalCommand,
                        .keywords = kCommands,
                        .emptyLine = EmptyLine::kNextPass,
                        .keepEntryFlags = true,
                        .banner = [] {
                          SwitchStateData& s = SwitchState;
                          s.nameWord = 3;
                          s.appendMode = kFalse;
                          s.callFile = kFalse;
                          s.returnAfter = kFalse;
                          Banner();
                        },
                        // CALL takes its file's name and nothing after it; taken or refused,
                        // the menu returns.
                        .lineAnswers = [](std::int32_t index) {
                          return index == kCall ? LineAnswerWords{2, 1, true} : LineAnswerWords{};
                        }};
  if (handBack) {
    // A line that is no command of the menu goes to the caller when it takes it; otherwise it is
    // refused here, with its flags as the match left them.
    setup.match = [&handBack] {
      const std::int32_t command = MatchMenuKeyword(kCommands);
      ParserStateData& ps = ParserState;
      if (!IsTrue(ps.illegal) || IsTrue(ps.missing) || IsTrue(ps.empty)) return command;
      const ParserStateData before = ps;
      if (!handBack()) {
        ps = before;
        return command;
      }
      ClearFlags(FlagReset::kWithEmpty);
      return static_cast<std::int32_t>(kHandedBack);
    };
  }
  RunMenuFrame(setup, [&handedBack](std::int32_t command) {
    if (command == kHandedBack) {
      handedBack = true;
      return MenuNext::kLeave;
    }
    return RunCommand(command) ? MenuNext::kLeave : MenuNext::kPass;
  });
  return handedBack;
}

void SWITCH() {
  SwitchStateData& s = SwitchState;
  if (WordCount() >= 2) {
    s.unitGiven = kFalse;
    s.callFile = kFalse;
    s.returnAfter = kTrue;
    const bool fromFrontEnd = IsTrue(FileFromFrontEnd());
    if (fromFrontEnd) {
      SendFilePath();
    } else {
      GetStr(2);
    }
    if (SwitchInput(fromFrontEnd)) return;
  }
  RunSwitchMenu();
}

}  // namespace engine
