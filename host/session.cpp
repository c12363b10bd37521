// The headless host's runs of the engine: set-up, initialise, then the input as typed lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/curvilinear/curvilinearstorage.hpp"
#include "engine/main/entry.hpp"
#include "engine/shell/lostoutput.hpp"
#include "engine/shell/units.hpp"
#include "engine/varel/mlstorage.hpp"
#include "host/host.hpp"

namespace host {

namespace {

// One run call of the engine in the given entry mode.
void RunEngine(std::int32_t mode, Entry entry) {
  HostState& h = Host();
  h.entry = entry;
  h.returnWords = 0;
  engine::guisetup(mode);
  EndCharLine();
}

// The engine's console is two pseudo-files in the working folder: without them it can neither be
// given a line nor show one, so the session ends here, saying where and why.
void RequireConsoleFiles() {
  const engine::IoChannelsData& io = engine::IoChannels;
  if (engine::IsConsoleUnit(io.consoleInUnit) && engine::IsConsoleUnit(io.consoleOutUnit)) return;
  std::error_code ec;
  const std::string folder = std::filesystem::current_path(ec).string();
  const std::string reason = io.consoleError > 0 ? std::strerror(io.consoleError) : "unknown error";
  HostFailure("cannot make the console files " + std::string(engine::units_msg::kConsoleNames[0]) + " to " +
              engine::units_msg::kConsoleNames[8] + " in the working folder " + (ec ? std::string(".") : folder) +
              ": " + reason);
}

void SetUpAndInitialise() {
  HostState& h = Host();
  // The front end owns the storage objects of the curvilinear elements and of the varels; they
  // exist before the engine's set-up run.
  if (!aem::CreateCuStorage()) {
    std::fprintf(stderr, "%s\n", aem::custorage_msg::kNoStorage);
    std::exit(1);
  }
  if (!aem::CreateMlStorage()) {
    std::fprintf(stderr, "%s\n", aem::mlstorage_msg::kNoStorage);
    std::exit(1);
  }
  RunEngine(engine::kModeSetup, Entry::kUser);
  RequireConsoleFiles();
  // As the window does: the initialise run starts in User mode, so that the start-up command file's
  // run is shown, but never waits for typed lines: its first read climbs out.
  h.initialising = true;
  RunEngine(engine::kModeInitialise, Entry::kUser);
  h.initialising = false;
  h.engineInitialised = true;
}

// A session that lost lines of its log, echo or channel files or of its transcript did not run
// cleanly.
int SessionStatus() {
  if (Host().printToStdout) {
    std::fflush(stdout);
    CheckTranscript();
  }
  return engine::OutputLost() || Host().transcriptError != 0 ? kLostOutputStatus : 0;
}

}  // namespace

bool ReadScriptLine(std::FILE* in, std::string& line, aem::ScriptLineEnds& ends) {
  bool failed = false;
  const bool read = aem::ReadScriptLine(in, line, ends, &failed);
  if (failed) HostFailure("cannot read the script");
  return read;
}

int RunSession() {
  HostState& h = Host();
  SetUpAndInitialise();
  while (!h.exitRequested) {
    const long before = h.linesHandedOut;
    RunEngine(engine::kModeRun, Entry::kUser);
    if (!h.exitRequested && h.linesHandedOut == before) HostFailure("the engine returned without reading a line");
  }
  return SessionStatus();
}

void RunStoredCommand(std::string_view line) {
  HostState& h = Host();
  h.queued.clear();
  h.queued.emplace_back(line);
  h.runningStoredCommand = true;
  RunEngine(engine::kModeRun, Entry::kUser);
  h.runningStoredCommand = false;
  h.queued.clear();
}

int RunStoredSession() {
  HostState& h = Host();
  SetUpAndInitialise();
  std::FILE* in = h.input;
  h.input = nullptr;  // the stored commands are the only lines handed out
  std::string line;
  aem::ScriptLineEnds ends;
  while (!h.exitRequested) {
    if (in == nullptr || !host::ReadScriptLine(in, line, ends)) break;
    RunStoredCommand(line);
  }
  if (!h.exitRequested) RunStoredCommand("stop");
  return SessionStatus();
}

}  // namespace host
