// The window tests' one way into the view besides events: its set-up, what a component shows, and
// the few settings a test gives the view before its frames run. Nothing here writes the view's
// state directly; each call goes through the view's methods.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "gui/core/Settings.hpp"
#include "gui/view/NurvaView.hpp"

namespace gui_test {

// The view's Setup, as ASSERT_TRUE(SetUpView(*view, settings)). A window that cannot be made (a
// display that refuses the connection, as a server does while it resets) is a failure with the
// view's reason, "no window: ..."; the caller stops there and leaves the view to its destructor,
// as the widget library has no context then.
inline testing::AssertionResult SetUpView(aem::NurvaView& view, const aem::Settings& settings) {
  if (view.Setup(settings)) return testing::AssertionSuccess();
  const sre::SDLRenderer::InitError& error = view.SetupError();
  return testing::AssertionFailure() << "no window: " << error.message << (error.detail.empty() ? "" : "; ")
                                     << error.detail;
}

class ViewDriver {
 public:
  using Window = aem::NurvaView::Window;

  explicit ViewDriver(aem::NurvaView& view) : m_view(view) {}

  // [SECTION] Windows shown
  bool Shown(Window w) const { return m_view.Shown(w); }
  void Show(Window w, bool on) { m_view.SetShown(w, on); }
  bool ConsoleShown() const { return Shown(Window::kConsole); }
  void ShowConsole(bool on) { Show(Window::kConsole, on); }
  bool ShortcutsShown() const { return Shown(Window::kShortcuts); }
  void ShowShortcuts(bool on) { Show(Window::kShortcuts, on); }
  bool InputToolsShown() const { return Shown(Window::kInputTools); }
  void ShowInputTools(bool on) { Show(Window::kInputTools, on); }
  bool ResultsToolsShown() const { return Shown(Window::kResultsTools); }
  void ShowResultsTools(bool on) { Show(Window::kResultsTools, on); }
  bool DemoShown() const { return Shown(Window::kDemo); }
  void ShowDemo(bool on) { Show(Window::kDemo, on); }
  bool MainMenuBarShown() const { return Shown(Window::kMainMenuBar); }
  bool ContextMenuEnabled() const { return m_view.ContextMenuEnabled(); }
  // The solve, grid and plot windows.
  using Dialog = aem::DialogWindow;
  bool DialogShown(Dialog d) const { return m_view.Dialogs().Shown(d); }
  void ShowDialog(Dialog d, bool on) { m_view.Dialogs().SetShown(d, on); }
  bool SolveGridPlotShown() const {
    return DialogShown(Dialog::kSolve) && DialogShown(Dialog::kGrid) && DialogShown(Dialog::kPlot);
  }
  void ShowSolveGridPlot(bool on) {
    for (Dialog d : {Dialog::kSolve, Dialog::kGrid, Dialog::kPlot}) ShowDialog(d, on);
  }

  // [SECTION] Start-up, frames and exit
  bool SetupDone() const { return m_view.SetupDone(); }
  bool EngineInitialised() const { return m_view.EngineInitialised(); }
  bool ExitRequested() const { return m_view.ExitRequested(); }
  bool ExitWhenIdle() const { return m_view.ExitWhenIdle(); }
  void ConfirmExit(bool on) { m_view.SetConfirmExit(on); }
  void Hidden(bool on) { m_view.SetHidden(on); }
  void Testing(bool on) { m_view.SetTesting(on); }
  glm::ivec2 WindowSize() const { return m_view.WindowSize(); }
  // The clock that paces the frames drawn while the engine works (seconds; none: the steady clock).
  void WorkClock(std::function<double()> clock) { m_view.SetWorkClock(std::move(clock)); }
  const sre::FPS_Camera& Camera() { return m_view.Camera().Navigation(); }

  // [SECTION] Messages, questions and the engine's work
  // The engine's work holds input ("Please Wait" open), and its popup is on its way to the screen.
  bool ProcessDialogShown() const { return m_view.IsProcessDialogShown(); }
  bool ProcessPopupShown() const { return m_view.IsProcessPopupShown(); }
  bool CalculatingShown() const { return m_view.CalculatingShown(); }
  bool RunningStoredCommand() const { return m_view.RunningStoredCommand(); }
  const std::deque<std::string>& StoredCommands() const { return m_view.StoredCommands(); }
  // Drops the queued messages before any was drawn.
  void ClearMessages() { m_view.MessagesAndQuestions().QueueForTests().ClearMessages(); }
  // Queued as a popup is, without a frame asked for and without waiting.
  void QueueMessage(const std::string& text, const std::string& title) {
    m_view.MessagesAndQuestions().QueueForTests().AddMessage(text, title, false, true, nullptr);
  }
  void QueueQuestion(const std::string& text, const std::string& title) {
    m_view.MessagesAndQuestions().QueueForTests().AddQuestion(text, title);
  }

  // [SECTION] Modes, tools, settings and dialogs
  aem::ArrayContainer_c& Lists() { return m_view.Lists(); }
  // The model lists replaced (a writer that fails, say); the caller points aem::arrays at them.
  void ReplaceLists(std::unique_ptr<aem::ArrayContainer_c> lists) { m_view.ReplaceLists(std::move(lists)); }
  aem::Toolkit_c* CurrentToolkit() const { return m_view.CurrentToolkit(); }
  aem::Toolkit_c* InputToolkit() const { return m_view.InputToolkit(); }
  // Whether a tool shows its window (Settings menu).
  void ShowToolDialog(aem::ToolDialog d, bool on) { m_view.Modes().SetToolDialogShown(d, on); }
  bool SmoothLines() const { return m_view.SmoothLines(); }
  int LineWidthIndex() const { return m_view.LineWidthIndex(); }
  void AutoToggleResultsActivity(bool on) { m_view.SetAutoToggleResultsActivity(on); }
  aem::SolveDialog* SolveDialog() { return m_view.GetSolveDialog(); }
  aem::GridDialog* GridDialog() { return m_view.GetGridDialog(); }
  aem::PlotDialog* PlotDialog() { return m_view.GetPlotDialog(); }
  aem::LayerWindow* LayerWindow() { return m_view.GetLayerWindow(); }
  bool GridChanged() const { return m_view.GridChanged(); }

  // [SECTION] Files and basemap
  const std::string& ModelFileName() const { return m_view.ModelFileName(); }
  void ModelFileName(const std::string& path) { m_view.SetModelFileName(path); }
  // A file action as the browser leaves it: 0 open, 1 save, 2 save selection, 3 load basemap.
  aem::FilesAndBasemap& Files() { return m_view.Files(); }
  void QueueFileAction(int action, const std::filesystem::path& path) { Files().QueueFileAction(action, path); }
  int PendingFileAction() { return Files().PendingFileAction(); }
  int FileBrowserAction() { return Files().BrowserAction(); }
  const std::shared_ptr<aem::FileBrowser>& Browser() { return Files().BrowserInUse(); }
  const std::shared_ptr<aem::FileBrowser>& OpenBrowser() { return Files().OpenBrowser(); }
  const std::shared_ptr<aem::FileBrowser>& SaveBrowser() { return Files().SaveBrowser(); }
  bool BasemapLoaded() { return Files().BasemapLoaded(); }
  void MarkBasemapLoaded(bool on) { Files().MarkBasemapLoaded(on); }
  bool BasemapShown() { return Files().BasemapShown(); }
  const std::shared_ptr<sre::Mesh>& BasemapQuad() { return Files().BasemapQuad(); }
  aem::BasemapTransform& BasemapTransform() { return Files().TransformFields(); }
  sre::Color BasemapColor(bool resultsMode) { return Files().BasemapColor(resultsMode); }
  void AutoHideBasemapInResults(bool on) { Files().SetAutoHideInResults(on); }
  int BasemapBrightness(bool resultsMode) { return Files().BasemapBrightness(resultsMode); }
  bool TransformBasemapShown() { return Files().TransformBasemapShown(); }
  void ShowTransformBasemap(bool on) { Files().ShowTransformBasemap(on); }

 private:
  aem::NurvaView& m_view;
};

inline ViewDriver Drive(aem::NurvaView& view) { return ViewDriver(view); }
inline ViewDriver Drive(aem::NurvaView* view) { return ViewDriver(*view); }
template <class V>
ViewDriver Drive(const std::unique_ptr<V>& view) {
  return ViewDriver(*view);
}

}  // namespace gui_test
