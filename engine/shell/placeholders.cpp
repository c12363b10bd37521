// Interim bodies of shell operations whose real versions come with later parts of the shell.
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/units.hpp"

namespace engine {

// Until command files and their nesting exist: the input goes back to the console.
void SwitchToKeyboard() {
  IoChannelsData& io = IoChannels;
  const std::int32_t in = io.channelUnit(1);
  if (!IsConsoleUnit(in)) CloseUnit(in, CloseMode::kKeep);
  io.level = 1;
  io.channelUnit(1) = io.consoleInUnit;
  std::int32_t status = 0;
  OpenConsoleUnit(io.consoleInUnit, status);
  io.channelOn(2) = kTrue;
}

}  // namespace engine

// Interim directory prefixes and temporary units, until the SWITCH menu and the file layer exist.
#include "engine/shell/fileunits.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/switchmenu.hpp"

namespace engine {

void AddPrefix(std::int32_t) {}

std::int32_t GetTempUnit(std::int32_t, std::int32_t& status) {
  status = 0;
  return 21;
}

void FreeTempUnit(std::int32_t unit, std::int32_t mode, std::int32_t& status) {
  status = 0;
  if (unit != 21 || !UnitIsOpen(unit)) return;
  if (mode == 1 || mode == 2) status = CloseUnit(unit, mode == 1 ? CloseMode::kKeep : CloseMode::kDelete);
}

}  // namespace engine

// Interim SWITCH entries of the main menu, until the SWITCH menu and command files exist.
#include "engine/shell/mainmenu.hpp"
#include "engine/shell/readers.hpp"

namespace engine {

void SWITCH() {
  if (WordCount() >= 2) return;
  InterimModuleMenu();
}

void SwitchFile(std::string_view) {}

}  // namespace engine
