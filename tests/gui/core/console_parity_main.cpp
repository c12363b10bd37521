// console-parity [--stored] [--calls FILE] FILE: runs a script through the window's console protocol
// (the engine console with the window's callbacks, a scripted event pump and view, no display), as
// nurva-headless runs it: each line typed while the engine waits for one, "stop" answers after the
// end of the script; with --stored each line a stored command, then "stop". The shown console lines
// and what the engine prints go to standard output, the call log to FILE. Exit status 0 after a
// stop, 1 after the fatal stop, 2 when the script cannot be read or the engine does not stop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "gui/core/External.hpp"
#include "gui/core/ConsoleProtocol.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/ModelLists.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/gui/support/console_fakes.hpp"

namespace {

[[noreturn]] void Fail(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "console-parity: %s\n", text.c_str());
  std::exit(2);
}

// The view of a stored command as the window's view runs one.
class DriverView : public console_testing::FakeView {
 public:
  bool runningStoredCommand = false;
  bool RunningStoredCommand() const override { return runningStoredCommand; }
};

// The nested loop types the script's next line, or "stop" after its end.
class ScriptPump : public aem::EventPump {
 public:
  aem::ScriptInput input;
  aem::NurvaConsole* console = nullptr;

  // The next typed line; the driver fails where the headless host would.
  std::string Next() {
    std::string line;
    switch (input.TakeLine(line)) {
      case aem::ScriptInput::Next::kReadError: Fail("cannot read the script");
      case aem::ScriptInput::Next::kTooManyStops: Fail("the engine keeps reading after the end of the input");
      default: return line;
    }
  }
  void StartSubLoop() override {
    m_stop = false;
    while (!m_stop) {
      console->Update();
      console->InputLine() = Next();
      console->SubmitInput(input.place);
    }
  }
  void StopSubLoop() override { m_stop = true; }
  bool MayNest() const override { return true; }

 private:
  bool m_stop = false;
};

void Usage() {
  std::fprintf(stderr, "usage: console-parity [--stored] [--calls FILE] FILE\n");
  std::exit(2);
}

int Run(int argc, char** argv) {
  bool stored = false;
  const char* script = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stored") == 0) {
      stored = true;
    } else if (std::strcmp(argv[i], "--calls") == 0) {
      if (++i >= argc) Usage();
      std::FILE* calls = std::fopen(argv[i], "w");
      if (calls == nullptr) Fail(std::string("cannot write ") + argv[i]);
      aem::SetCallLogFile(calls);
    } else if (script == nullptr) {
      script = argv[i];
    } else {
      Usage();
    }
  }
  if (script == nullptr) Usage();
  std::FILE* in = std::fopen(script, "rb");
  if (in == nullptr) Fail(std::string("cannot read ") + script);
  if (!bridge_testing::CreateStorages()) Fail("no storage objects");

  DriverView view;
  view.hidden = true;
  ScriptPump pump;
  aem::ModelLists model;
  aem::NurvaConsole console{pump, view};
  console.Transcript().SetFile(stdout);
  pump.console = &console;
  aem::SetExternalTargets({&console, &view, nullptr, &model, nullptr});
  console.SetUpEngine();
  view.setupDone = true;
  console.InitializeEngine();

  if (stored) {
    std::string line;
    bool failed = false;
    aem::ScriptLineEnds ends;
    while (!view.exitRequested && aem::ReadScriptLine(in, line, ends, &failed)) {
      view.runningStoredCommand = true;
      console.RunCommand(line);
      view.runningStoredCommand = false;
    }
    if (failed) Fail("cannot read the script");
    if (!view.exitRequested) console.RunCommand("stop");
  } else {
    pump.input.input = in;
    while (!view.exitRequested) {
      console.InputLine() = pump.Next();
      console.SubmitInput(pump.input.place);
      console.Update();
    }
  }
  aem::ENGcloseconsoleunits();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}
