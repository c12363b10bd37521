// What the engine console and the engine's callbacks need of the application view: popups and
// questions, the toolsets and tools, the process dialog, the dialogs that follow the engine's grids
// and plots, and the view's flags. The program's view implements it; tests implement it with
// fakes. Every operation has a default that does nothing (and answers false or 0), so that a
// fake overrides only what it watches.
#pragma once

#include <cstdint>
#include <string>

namespace aem {

class UiSink {
 public:
  virtual ~UiSink() = default;

  // [SECTION] Popups and questions
  // Queues a popup; wait: the caller's frame waits for it to close; okButton: it has an OK button.
  virtual void ShowMessage(const std::string& text, const std::string& title, bool wait, bool okButton);
  // True when the user answers yes.
  virtual bool AskQuestion(const std::string& title, const std::string& text);

  // [SECTION] The view's state
  virtual bool SetupDone() const { return true; }           // the view's set-up has finished
  virtual bool EngineInitialised() const { return true; }   // the engine's initialise run is over
  virtual bool IsInputMode() const { return false; }        // the Input toolset is current
  virtual bool IsResultsMode() const { return false; }      // the Results toolset is current
  virtual bool CalculatingShown() const { return false; }   // a batch or a file load runs under the dialog
  virtual bool RunningStoredCommand() const { return false; }
  virtual bool ExitRequested() const { return false; }
  virtual bool Hidden() const { return false; }              // the "hidden" setting
  virtual bool TestDumpModel() const { return false; }       // the Testing menu's dump is running
  // The exit is requested (the console has already gone to entry mode Return).
  virtual void RequestExit() {}
  virtual void SetExitCode(int /*code*/) {}
  // Stops event recording so that the events file is written; before every failed assertion.
  virtual void OnAssertion() {}
  // A state the model lists cannot go on from: the view ends the process (the model dumped); the
  // base shows the message in the "Error" popup and returns.
  virtual void FatalStop(const std::string& message);

  // [SECTION] Process dialog and frames
  virtual void ShowProcessDialog(const std::string& /*text*/) {}
  virtual void HideProcessDialog() {}
  // The dialog of a file load or a batch of stored commands (sets the view's "calculating shown").
  virtual void ShowCalculatingDialog() {}
  virtual void EndFileLoad() {}
  // The engine waits for the user's answer to a question (a file ended inside it): the console is
  // shown with the keys, and the dialog of a file load or a batch goes so that it can be typed.
  virtual void WaitForAnswer() {}
  // Processes pending events once and draws one frame (the engine yields during long work).
  virtual void PumpEventsAndDraw() {}
  virtual void DrawFrames(int /*count*/) {}
  virtual void MarkViewUpdating() {}

  // [SECTION] Before and after console commands
  // In input mode, before a typed command: pending polygon edits to the engine, then the model
  // checks without reports.
  virtual void CheckModelBeforeCommand() {}
  // The plot dialog re-reads the engine's grid.
  virtual void RefreshGridInfo() {}

  // [SECTION] Tools
  virtual bool HasCursor() const { return false; }
  virtual void CursorOff() {}
  // The current toolkit's coordinate for the engine (map coordinates).
  virtual void GetCoordinate(double& x, double& y) {
    x = 0.0;
    y = 0.0;
  }

  // [SECTION] Plots and grids that follow the engine
  virtual void ResetPlots() {}
  virtual void OnLayerChanged() {}
  virtual void MainMenuEntered() {}
  virtual void SetGridChanged() {}
  virtual void ContoursPlotted(bool /*useDefault*/, std::int32_t /*count*/, float /*first*/, float /*step*/,
                               float /*last*/) {}
  virtual void StoreGrid(std::int32_t /*increments*/) {}
  virtual void SetGridType(std::int32_t /*kind*/) {}

  // [SECTION] Key words (the view's function keys)
  virtual void ToggleInputMode() {}
  virtual void ToggleResultsMode() {}
  virtual void ToggleConsole() {}
  virtual void ToggleShortcuts() {}
  virtual void ToggleDemoWindow() {}
  virtual void ToggleBasemap() {}
  virtual void ToggleMainMenuBar() {}
  virtual void HideDialogs() {}
  virtual void HideAllDialogs() {}
};

}  // namespace aem
