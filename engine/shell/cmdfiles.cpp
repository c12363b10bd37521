// Command files and their nesting: the input half of the SWITCH module.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Switching the input
//   [SECTION] CALL and unwinding
//   [SECTION] BACK and END
//   [SECTION] End of a command file and the start-up file
#include "engine/shell/cmdfiles.hpp"

#include <string>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/logfiles.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/units.hpp"

namespace engine {

// [SECTION] Helpers
namespace {

bool IsConsoleName(const Text<kNameLength>& name) { return IsConsoleFile(name.view(), kNameLength); }

// Closes the current input file keeping it (never a console unit). False, after the closing
// message, when the close fails.
bool CloseInputFile() {
  const std::int32_t unit = IoChannels.channelUnit(1);
  if (!UnitIsOpen(unit) || IsConsoleUnit(unit)) return true;
  const std::string name = UnitFileName(unit);
  if (CloseUnit(unit, CloseMode::kKeep) == 0) return true;
  ClosingMessage(name);
  return false;
}

// The way back to the console is complete: the automatic input echo is undone and messages are
// shown again.
void CompleteWayBack() {
  IoChannelsData& io = IoChannels;
  SwitchStateData& s = SwitchState;
  if (IsTrue(s.autoEcho)) {
    if (!IsConsoleUnit(io.echoUnit(1))) CloseUnit(io.echoUnit(1), CloseMode::kKeep);
    io.echoOn(1) = kFalse;
    io.echoUnit(1) = s.echoUnitBefore;
    s.autoEcho = kFalse;
  }
  io.channelOn(2) = kTrue;
}

// A command file has become the input: its lines are echoed to the console unless an input echo
// file is open, and the message channel is off while it goes to the console.
void StartFileInput() {
  IoChannelsData& io = IoChannels;
  SwitchStateData& s = SwitchState;
  if (!UnitIsOpen(io.echoUnit(1))) {
    s.echoUnitBefore = io.echoUnit(1);
    io.echoUnit(1) = io.consoleOutUnit;
    std::int32_t status = 0;
    OpenConsoleUnit(io.consoleOutUnit, status);
    if (status == 0) io.echoOn(1) = kTrue;
    s.autoEcho = kTrue;
  }
  if (IsConsoleUnit(io.channelUnit(2))) io.channelOn(2) = kFalse;
}

// "+++CANNOT CLOSE UNIT nnn WHICH IS IN USE. PLEASE SPECIFY ALTERNATIVE+++"
void InUseMessage(std::int32_t unit) {
  Say(3, std::string(switch_msg::kInUse1) + FmtI(unit, 3) + switch_msg::kInUse2);
}

void OpeningMessage(const Text<kNameLength>& name) {
  NameMessage(switch_msg::kInputOpening, name, kOpenCloseNameField, switch_msg::kFrame, switch_msg::kFrame);
}

bool SwitchSteps(bool fromFrontEnd, bool call);

// The input goes back to the console (the name "CONtmpX", no unit given).
bool BackToConsole() {
  CommandLine.stringParameter.set(switch_msg::kConsole);
  SwitchState.unitGiven = kFalse;
  return SwitchSteps(false, false);
}

}  // namespace

// [SECTION] CALL and unwinding
namespace {

// After a failed CALL: every file from level top down to level 1 is closed and the input that was
// in force before the first CALL (the console) is the input again at level 1.
void Unwind(std::int32_t top) {
  IoChannelsData& io = IoChannels;
  for (std::int32_t level = top; level >= 1; --level) {
    const std::int32_t unit = io.levelUnit(level);
    if (UnitIsOpen(unit) && !IsConsoleUnit(unit)) CloseUnit(unit, CloseMode::kKeep);
  }
  io.level = 1;
  io.channelUnit(1) = io.levelUnit(1);
  if (!UnitIsOpen(io.levelUnit(1))) {
    std::int32_t status = 0;
    OpenConsoleUnit(io.levelUnit(1), status);
  }
  SwitchState.returnAfter = kTrue;
  CompleteWayBack();
}

// The file in the string parameter (which exists) becomes the input one level up.
bool CallFile() {
  IoChannelsData& io = IoChannels;
  if (io.level == 1) io.levelUnit(1) = io.channelUnit(1);
  if (io.level >= kInputLevels) {
    Say(3, switch_msg::kMaxLevel);
    Unwind(io.level);
    return true;
  }
  ++io.level;
  const std::int32_t unit = io.levelUnit(io.level);
  // The level's unit is written to by another slot: opening the file there would overwrite it.
  if (IsConsoleUnit(unit) || UnitInUse(io.homeUnit(1), unit)) {
    InUseMessage(unit);
    Unwind(io.level - 1);
    return true;
  }
  io.channelUnit(1) = unit;
  if (OpenUnit(io.channelUnit(1), CommandLine.stringParameter.trimmed(), FileStatus::kOld) != 0) {
    OpeningMessage(CommandLine.stringParameter);
    Unwind(io.level - 1);
    return true;
  }
  StartFileInput();
  return true;
}

}  // namespace

// [SECTION] Switching the input
namespace {

// The steps of switching the input to the name in the string parameter; for CALL the input unit is
// changed only by CallFile. True when the module is to return.
bool SwitchSteps(bool fromFrontEnd, bool call) {
  IoChannelsData& io = IoChannels;
  SwitchStateData& s = SwitchState;
  Text<kNameLength>& name = CommandLine.stringParameter;
  s.workName = name;
  bool chosen = IsTrue(s.unitGiven);
  const bool console = IsConsoleName(name);
  bool exists = true;
  if (console) {
    if (!chosen) {
      s.newUnit = io.consoleInUnit;
      chosen = true;
    }
  } else {
    if (!fromFrontEnd) AddPrefix(1);
    s.workName = name;
    exists = FileExists(name.trimmed());
    if (!chosen && exists && io.channelUnit(1) == io.consoleInUnit) {
      s.newUnit = io.homeUnit(1);
      chosen = true;
    }
  }

  s.oldUnit = io.channelUnit(1);
  if (!call || console) {
    if (chosen) {
      io.channelUnit(1) = s.newUnit;
    } else {
      s.newUnit = io.channelUnit(1);
    }
  }

  if (!exists) {
    // The previous input stays in force; a CALL refused returns as one taken does.
    io.channelUnit(1) = s.oldUnit;
    if (call) {
      SayFileRefused(name.trimmed(), 0);
      return true;
    }
    NameMessage(switch_msg::kFile, name, kInputNameField, "", "", switch_msg::kInputMissing);
    return false;
  }
  if (call && !console) return CallFile();

  // A command file never takes a console unit or a unit another slot writes to: lines written
  // there would overwrite the file being read.
  if (!console && s.newUnit != s.oldUnit) {
    io.channelUnit(1) = s.oldUnit;
    if (IsConsoleUnit(s.newUnit) || UnitInUse(io.homeUnit(1), s.newUnit)) {
      InUseMessage(s.newUnit);
      return false;
    }
    io.channelUnit(1) = s.newUnit;
  }

  if (UnitIsOpen(s.oldUnit) && !IsConsoleUnit(s.oldUnit)) {
    const std::string oldName = UnitFileName(s.oldUnit);
    if (CloseUnit(s.oldUnit, CloseMode::kKeep) != 0) {
      ClosingMessage(oldName);
      io.channelUnit(1) = s.oldUnit;
      return false;
    }
  }

  if (console) {
    std::int32_t status = 0;
    OpenConsoleUnit(s.newUnit, status);
    CompleteWayBack();
  } else {
    if (OpenUnit(s.newUnit, name.trimmed(), FileStatus::kOld) != 0) {
      OpeningMessage(name);
      // Back on the previous unit: a file closed above ends at once and its level unwinds.
      io.channelUnit(1) = s.oldUnit;
      return false;
    }
    StartFileInput();
  }
  return IsTrue(s.returnAfter);
}

}  // namespace

bool SwitchInput(bool fromFrontEnd) { return SwitchSteps(fromFrontEnd, false); }

bool CallCommand() {
  SwitchStateData& s = SwitchState;
  GetStr(2);
  // CALL without its file's name is refused and leaves the menu, as a CALL of a file not there
  // does: the lines after it are read by the menu that opened SWITCH.
  if (IsTrue(ParserState.missing)) {
    ClearFlags();
    Say(3, switch_msg::kIllegalOrMissing);
    return true;
  }
  s.returnAfter = kTrue;
  s.callFile = kTrue;
  return SwitchSteps(false, true);
}

// [SECTION] BACK and END
namespace {

// BACK above level 1: the current file is closed and the level below is the input again. False
// when the file could not be closed.
bool BackOneLevel() {
  IoChannelsData& io = IoChannels;
  if (!CloseInputFile()) return false;
  --io.level;
  io.channelUnit(1) = io.levelUnit(io.level);
  if (io.level == 1 && IsConsoleUnit(io.channelUnit(1))) BackToConsole();
  return true;
}

}  // namespace

void BackCommand() {
  if (IoChannels.level > 1) {
    BackOneLevel();
    return;
  }
  if (!CloseInputFile()) return;
  Say(3, switch_msg::kLowestLevel);
  BackToConsole();
}

bool EndCommand() {
  IoChannelsData& io = IoChannels;
  CommandLine.stringParameter.set(switch_msg::kConsole);
  SwitchState.returnAfter = kTrue;
  if (io.level > 1) {
    if (!BackOneLevel()) return false;
    return io.level == 1 && IsConsoleUnit(io.channelUnit(1));
  }
  // A level-1 file that cannot be closed keeps the menu prompting.
  return BackToConsole();
}

// [SECTION] End of a command file and the start-up file
void SwitchToKeyboard() {
  IoChannelsData& io = IoChannels;
  SwitchStateData& s = SwitchState;
  // The reading menu's line ("RET") and flags are its own; the SWITCH menu run here starts clean.
  const Text<kCommandLineLength> line = CommandLine.line;
  const Lf missing = ParserState.missing, illegal = ParserState.illegal, empty = ParserState.empty;
  ClearFlags();
  CommandLine.stringParameter.set(switch_msg::kConsole);
  s.returnAfter = kTrue;
  s.unitGiven = kFalse;
  if (io.level == 1) {
    BackToConsole();
  } else if (!CloseInputFile()) {
    RunSwitchMenu();
  } else {
    --io.level;
    io.channelUnit(1) = io.levelUnit(io.level);
    if (io.level == 1 && IsConsoleUnit(io.channelUnit(1))) {
      BackToConsole();
    } else if (!IsTrue(AnswerAwaited())) {
      RunSwitchMenu();
    }
    // While a question awaits its answer the calling file's next line is that answer, as the
    // console's is at the lowest level; the lines after it go to the menu that asked.
  }
  CommandLine.line = line;
  ParserState.missing = missing;
  ParserState.illegal = illegal;
  ParserState.empty = empty;
}

bool SwitchFile(std::string_view name, const std::function<bool()>& handBack) {
  if (!FileExists(Text<kNameLength>(name).trimmed())) return false;
  SwitchStateData& s = SwitchState;
  CommandLine.stringParameter.set(name);
  s.unitGiven = kFalse;
  s.returnAfter = kFalse;
  s.callFile = kFalse;
  if (SwitchInput(false)) return false;
  return RunSwitchMenu(handBack);
}

}  // namespace engine
