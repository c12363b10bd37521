#include "engine/shell/units.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/shell/devices.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/lostoutput.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

IoChannelsData IoChannels;

namespace {

std::string_view Head(std::string_view text, std::int32_t length) {
  if (length < 0) length = 0;
  if (static_cast<std::size_t>(length) < text.size()) text = text.substr(0, static_cast<std::size_t>(length));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Writes one record; the first that fails on the open unit is noted as lost output.
void PutRecord(std::int32_t unit, std::string_view record) {
  const bool whole = UnitIsOpen(unit) && UnitWriteError(unit) == 0;
  const int rc = WriteUnitRecord(unit, record);
  if (rc != 0 && whole) NoteLostOutput(unit, rc);
}

}  // namespace

void SETLU(std::span<const std::int32_t> units) {
  for (std::size_t i = 0; i < units.size() && i < static_cast<std::size_t>(kUnitArrayLength); ++i) {
    if (units[i] < 0) break;
    IoChannels.units(static_cast<long>(i) + 1) = units[i];
  }
  for (long channel = 1; channel <= kChannelCount; ++channel) {
    std::int32_t status = 0;
    OpenConsoleUnit(IoChannels.channelUnit(channel), status);
    if (status != 0) {
      MessageLines(1).set(std::string(units_msg::kSetluError) + FmtI(status, 6));
      TermIo(3, 1);
      return;
    }
  }
}

// [SECTION] Console pseudo-units
namespace {

// A console pseudo-file that this run made: the unit opened on it and its name.
struct MadeConsoleFile {
  std::int32_t unit = 0;
  std::string name;
};
// Filled by OpenConsoleUnit, emptied by CloseConsoleUnits. Lives for the process and is never
// destroyed, so that the handlers that run at exit can still remove the files.
std::vector<MadeConsoleFile>& MadeConsoleFiles() {
  static auto* made = new std::vector<MadeConsoleFile>;
  return *made;
}

}  // namespace

void OpenConsoleUnit(std::int32_t unit, std::int32_t& status) {
  if (UnitIsOpen(unit)) return;
  for (const char* name : units_msg::kConsoleNames) {
    status = 0;
    // Made afresh, never taken over: whatever stands at a name (a file of the user's, the console of
    // another run in this folder, a pipe, a link, a folder) is passed by and left alone.
    status = OpenUnit(unit, name, FileStatus::kNew, FileForm::kFormatted);
    if (status == 0) {
      MadeConsoleFiles().push_back({unit, name});
      return;
    }
  }
  IoChannels.consoleError = status;
}

bool IsConsoleFile(std::string_view name, std::int32_t length) {
  const std::string_view s = Head(name, length);
  const std::size_t n = s.size();
  if (n < 3) return false;
  static constexpr std::string_view kUpper = "CONtmpX";
  static constexpr std::string_view kLower = "contmpx";
  if (n <= 6) return s == kUpper.substr(0, n) || s == kLower.substr(0, n);
  const std::string_view six = s.substr(n - 7, 6);
  return six == kUpper.substr(0, 6) || six == kLower.substr(0, 6);
}

bool IsConsoleUnit(std::int32_t unit) {
  if (!UnitIsOpen(unit)) return false;
  const std::string name = UnitFileName(unit);
  return IsConsoleFile(name, static_cast<std::int32_t>(name.size()));
}

bool OutputIsConsole() { return IsConsoleUnit(IoChannels.channelUnit(4)); }

bool IsDeviceUnit(std::int32_t unit) { return UnitIsOpen(unit) && IsPrinterName(UnitFileName(unit)); }

void ConsoleName(char* name, std::int32_t length) {
  for (std::int32_t i = 0; i < length; ++i) name[i] = ' ';
  if (length > 6) {
    const std::string_view generic = units_msg::kGenericConsoleName;
    for (std::size_t i = 0; i < generic.size() && i < static_cast<std::size_t>(length); ++i) name[i] = generic[i];
  } else {
    std::printf("%s\n", units_msg::kConsoleNameTooSmall);
    std::fflush(stdout);
  }
}

void CloseConsoleUnits() {
  for (const MadeConsoleFile& f : MadeConsoleFiles())
    if (UnitIsOpen(f.unit) && UnitFileName(f.unit) == f.name) CloseUnit(f.unit, CloseMode::kDelete);
  MadeConsoleFiles().clear();
}

// [SECTION] Line writers
void WriteLine(std::int32_t channel, std::int32_t unit, std::string_view line, std::int32_t width) {
  const std::string_view text = Head(line, width);
  const bool console = IsConsoleUnit(unit);
  if (text.empty()) {
    if (console) {
      const std::int32_t blank = ' ';
      WriteConsoleLine(&blank, 1);
    } else {
      PutRecord(unit, "");
    }
    return;
  }
  if (console) {
    std::vector<std::int32_t> codes(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) codes[i] = static_cast<unsigned char>(text[i]);
    const auto count = static_cast<std::int32_t>(codes.size());
    if (channel == 3) {
      WriteConsoleError(codes.data(), count);
    } else {
      WriteConsoleLine(codes.data(), count);
    }
    return;
  }
  if (IsDeviceUnit(unit)) {
    PutRecord(unit, " " + std::string(text));
  } else {
    PutRecord(unit, text);
  }
}

void WriteChars(std::int32_t unit, std::string_view text, std::int32_t first, std::int32_t count) {
  std::string record = IsDeviceUnit(unit) ? " " : "";
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t p = static_cast<std::size_t>(first - 1 + i);
    record.push_back(p < text.size() ? text[p] : ' ');
  }
  PutRecord(unit, record);
}

void WriteChar(std::string_view text) {
  const std::int32_t code = text.empty() ? ' ' : static_cast<unsigned char>(text[0]);
  WriteConsoleChar(code);
}

void EndConsoleLine() { WriteConsoleChar(13); }

}  // namespace engine
