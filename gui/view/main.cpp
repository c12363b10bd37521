// The program nurva: the application view, its start-up from settings.json and the event loop.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "gui/view/NurvaView.hpp"
#include "gui/core/ConsoleProtocol.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/Settings.hpp"

namespace {

// An abort (an uncaught exception included) ends the process with exit code 1 and no dialog.
const bool kAbortHandlerInstalled = [] {
  std::signal(SIGABRT, aem::AbortSignalHandler);
  return true;
}();

// The console pseudo-files that the engine's set-up creates go with the process when it exits.
void RemoveConsoleFiles() { aem::ENGcloseconsoleunits(); }

}  // namespace

int main(int, char**) {
  (void)kAbortHandlerInstalled;
  if (!aem::HoldStandardDescriptors()) {
    std::fprintf(stderr, "Cannot open /dev/null for a closed standard descriptor: %s\n", std::strerror(errno));
    return 1;
  }
  std::atexit(RemoveConsoleFiles);
  auto* v = new aem::NurvaView();
  aem::view = v;
  const aem::SettingsResult settings = aem::ReadSettings(std::string(aem::kSettingsFileName), std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  if (settings.fatal()) return 1;
  if (!v->Setup(settings.settings)) return 1;  // no window: the reason is written
  v->StartEventLoop();
  const int exitCode = v->ExitCode();
  delete v;
  return exitCode != 0 ? 1 : 0;
}
