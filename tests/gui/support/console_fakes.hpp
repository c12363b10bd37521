// Scripted stand-ins for the view and the event pump of the engine console: the pump's nested loop
// "types" the next scripted line, or ends without one (the window lost focus); the view records
// popups and the process dialog.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/core/NurvaConsole.hpp"
#include "gui/core/UiSink.hpp"

namespace console_testing {

// A script entry that ends the nested loop without a line.
inline const std::string kLoseFocus = "\x01lose focus";

class ScriptedPump : public aem::EventPump {
 public:
  std::deque<std::string> script;
  aem::NurvaConsole* console = nullptr;
  int subLoops = 0;
  bool running = false;
  bool nestedTwice = false;
  std::function<void()> frame;  // the rest of a window frame, after the console's update

  void StartSubLoop() override {
    if (running) nestedTwice = true;
    running = true;
    stopRequested_ = false;
    ++subLoops;
    while (!stopRequested_) {
      console->Update();  // a frame: does nothing while the engine runs
      if (frame) frame();
      if (script.empty()) {
        console->EndNestedLoop();
        continue;
      }
      std::string line = std::move(script.front());
      script.pop_front();
      if (line == kLoseFocus) {
        console->EndNestedLoop();
        continue;
      }
      console->InputLine() = std::move(line);
      console->SubmitInput();
    }
    running = false;
  }
  void StopSubLoop() override { stopRequested_ = true; }
  bool MayNest() const override { return true; }

 private:
  bool stopRequested_ = false;
};

struct Popup {
  std::string text, title;
};

class FakeView : public aem::UiSink {
 public:
  bool setupDone = false;
  bool initialised = true;
  bool exitRequested = false;
  bool hidden = false;
  int exitCode = 0;
  std::vector<Popup> popups;
  std::vector<Popup> questions;  // asked, in order
  bool answerYes = false;        // the answer to every question
  int processShown = 0, processHidden = 0, pumps = 0, calculatingShown = 0, fileLoadsEnded = 0;

  void ShowMessage(const std::string& text, const std::string& title, bool, bool) override {
    popups.push_back({text, title});
  }
  bool AskQuestion(const std::string& title, const std::string& text) override {
    questions.push_back({text, title});
    return answerYes;
  }
  bool SetupDone() const override { return setupDone; }
  bool EngineInitialised() const override { return initialised; }
  bool ExitRequested() const override { return exitRequested; }
  bool Hidden() const override { return hidden; }
  void RequestExit() override { exitRequested = true; }
  void SetExitCode(int code) override { exitCode = code; }
  void ShowProcessDialog(const std::string&) override { ++processShown; }
  void HideProcessDialog() override { ++processHidden; }
  void ShowCalculatingDialog() override { ++calculatingShown; }
  void EndFileLoad() override { ++fileLoadsEnded; }
  void PumpEventsAndDraw() override { ++pumps; }
};

}  // namespace console_testing
