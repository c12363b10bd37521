// A dialog host that records what the dialogs ask of the view.
#pragma once

#include <string>
#include <vector>

#include "gui/dialogs/DialogHost.hpp"

namespace dialog_testing {

// Holds the view's side of the dialogs in plain vectors and flags. A test sets the flags and the
// answer directly and reads the vectors afterwards. No vector is cleared here, so a test clears
// one itself before it checks the next step.
class RecordingHost : public aem::DialogHost {
 public:
  void QueueCommand(const std::string& command) override { queued.push_back(command); }
  void ShowDialogMessage(const std::string& text, const std::string& title) override {
    messages.push_back(title + ": " + text);
  }
  void AskQuestion(const std::string& title, const std::string& text) override {
    questions.push_back(title + ": " + text);
    lastTitle = title;
  }
  int TakeAnswer(const std::string& title) override {
    // An answer is given out once, and to no title but the one asked last. With none waiting, or
    // another title, the caller gets kAnswerNone and the stored answer stays.
    if (title != lastTitle || answer == aem::kAnswerNone) return aem::kAnswerNone;
    const int a = answer;
    answer = aem::kAnswerNone;
    return a;
  }
  bool SectionMode() const override { return sectionMode; }
  bool ExitTrace() override {
    calls.push_back("ExitTrace");
    // The state before the call is returned, so a caller can tell whether to enter trace again.
    const bool was = inTrace;
    inTrace = false;
    return was;
  }
  void EnterTrace() override {
    calls.push_back("EnterTrace");
    inTrace = true;
  }
  void SwitchToResultsMode() override { calls.push_back("SwitchToResultsMode"); }
  void AddConsoleLine(const std::string& text) override { console.push_back(text); }
  void OnLayerChanged() override { calls.push_back("OnLayerChanged"); }

  std::vector<std::string> queued, messages, questions, console, calls;
  std::string lastTitle;
  int answer = aem::kAnswerNone;
  bool sectionMode = false;
  bool inTrace = false;
};

}  // namespace dialog_testing
