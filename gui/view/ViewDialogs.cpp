// The view's part in the solve, grid and plot dialogs and the layer window: making them after the
// engine's set-up, drawing them each frame, the automatic plot after a grid, and passing the
// engine's grid, plot and layer reports on to them.
#include "gui/core/External.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/Settings.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

bool g_showSolveDialog = false;
bool g_showGridDialog = false;
bool g_showPlotDialog = false;

// [SECTION] Making and ending
void NurvaView::CreateEngineDialogs(const Settings& settings) {
  m_plotDialog = std::make_unique<PlotDialog>(m_dialogBridge);
  m_gridDialog = std::make_unique<GridDialog>(m_dialogBridge, *m_plotDialog, m_values->Layer(), m_values->Boundary());
  m_solveDialog = std::make_unique<SolveDialog>(m_dialogBridge, *m_gridDialog);
  m_solveDialog->SetAutoGridAfterSolve(settings.autoGridAfterSolve);
  m_solveDialog->SetAutoToggleResults(settings.autoToggleResults);
  m_solveDialog->SetAutoPlotAfterGrid(settings.autoPlotAfterGrid);
  m_layerWindow = std::make_unique<LayerWindow>(m_dialogBridge, *m_values);
  m_layerWindow->SetNumLayersToShow(settings.layersToShow);
  m_layerWindow->SetShowBottomBoundary(settings.showBottomBoundary);
}

void NurvaView::DestroyEngineDialogs() {
  m_layerWindow.reset();
  m_solveDialog.reset();
  m_gridDialog.reset();
  m_plotDialog.reset();
}

void NurvaView::OpenSolveDialog() {
  g_showSolveDialog = true;
  m_renderer.SetAppUpdated(true);
}
void NurvaView::OpenGridDialog() {
  g_showGridDialog = true;
  m_renderer.SetAppUpdated(true);
}
void NurvaView::OpenPlotDialog() {
  g_showPlotDialog = true;
  m_renderer.SetAppUpdated(true);
}

// [SECTION] Frame
void NurvaView::DrawDialogs() {
  if (!m_plotDialog) return;
  // Never while the engine runs: a frame drawn while it yields must not enter it again.
  if (m_solveDialog->AutoPlotAfterGrid() && m_gridChanged && !m_console->InsideEngine()) {
    if (ENGautoclearplot() != 0) m_dialogBridge.ClearContours(true);
    m_plotDialog->PlotContours();
    m_gridChanged = false;
  }
  // The windows' engine calls are settings, queries and the contour plot; commands are queued.
  const float top = MenuBarHeight(m_showMainMenuBar);  // below the menu bar, at the top without it
  if (g_showLayerDialog) m_layerWindow->Show(g_showLayerDialog, m_escapePressed, m_console->WindowFocused());
  if (g_showSolveDialog) m_solveDialog->Show(g_showSolveDialog, m_escapePressed, top);
  if (g_showGridDialog) m_gridDialog->Show(g_showGridDialog, m_escapePressed, top);
  if (g_showPlotDialog) m_plotDialog->Show(g_showPlotDialog, m_escapePressed, top);
}

// [SECTION] Reports of the engine
void NurvaView::ResetPlots() {
  if (m_plotDialog) m_plotDialog->Reset();
  if (m_gridDialog) m_gridDialog->Reset();
  if (ENGautoclearplot() != 0) m_dialogBridge.ClearContours(false);
  if (m_canvas) m_canvas->ClearMarks();
}

void NurvaView::OnLayerChanged() {
  if (m_arrays) m_arrays->Redraw();
  if (!m_gridDialog) return;
  const std::int32_t layer = m_values->Layer();
  const std::int32_t boundary = m_values->Boundary();
  if (!m_gridDialog->Data().Matches(layer, boundary)) {
    if (ENGautoclearplot() != 0) m_dialogBridge.ClearContours(false);
    if (m_canvas) m_canvas->ClearMarks();
  }
  const bool leftTrace = m_console->ExitTrace();
  m_gridDialog->SetLayerAndBoundary(layer, boundary);
  if (leftTrace) m_console->EnterTrace();
  m_renderer.SetAppUpdated(true);
}

void NurvaView::MainMenuEntered() {
  ResetPlots();
  if (m_solveDialog && m_solveDialog->AutoToggleResults() && IsInputMode()) SwitchToResultsMode();
}

void NurvaView::ContoursPlotted(bool useDefault, std::int32_t count, float first, float step, float last) {
  if (m_plotDialog) m_plotDialog->SetContourResult(useDefault, count, first, step, last);
}

void NurvaView::StoreGrid(std::int32_t increments) {
  if (m_gridDialog) m_gridDialog->StoreGrid(increments);
}

void NurvaView::SetGridType(std::int32_t kind) {
  if (m_gridDialog) m_gridDialog->SetGridType(kind);
}

void NurvaView::RefreshGridInfo() {
  if (m_plotDialog) m_plotDialog->RefreshGridInfo();
}

// [SECTION] What the dialogs ask of the view
void NurvaView::DialogBridge::QueueCommand(const std::string& command) { m_view.StoreNURVACommand(command); }

// The one path of the dialogs' popups.
void NurvaView::DialogBridge::ShowDialogMessage(const std::string& text, const std::string& title) {
  m_view.ShowMessage(text, title, false, true);
}

// An answer given at once is kept; asked inside the frame render, it comes from the queue later.
void NurvaView::DialogBridge::AskQuestion(const std::string& title, const std::string& text) {
  m_view.AskQuestion(title, text);
  m_answered = m_view.m_messages.LastAnswer();
  m_answeredTitle = title;
}

int NurvaView::DialogBridge::TakeAnswer(const std::string& title) {
  if (m_answered != kAnswerNone && title == m_answeredTitle) {
    const int answer = m_answered;
    m_answered = kAnswerNone;
    return answer;
  }
  return m_view.GetQuestionAnswer(title);
}

bool NurvaView::DialogBridge::SectionMode() const { return m_view.m_console->SectionMode(); }
bool NurvaView::DialogBridge::ExitTrace() { return m_view.m_console->ExitTrace(); }
void NurvaView::DialogBridge::EnterTrace() { m_view.m_console->EnterTrace(); }
bool NurvaView::DialogBridge::EngineInitialised() const { return m_view.initializedNurva; }
void NurvaView::DialogBridge::SwitchToResultsMode() { m_view.SwitchToResultsMode(); }
void NurvaView::DialogBridge::AddConsoleLine(const std::string& text) { m_view.m_console->AddLine(text); }
void NurvaView::DialogBridge::ScrollConsoleToEnd() { m_view.m_console->ScrollToBottom(); }
void NurvaView::DialogBridge::OnLayerChanged() { m_view.OnLayerChanged(); }

ContourSetRef NurvaView::DialogBridge::NewestContourSet() {
  if (!m_view.m_canvas) return nullptr;
  return m_view.m_canvas->ContourSets().back();
}

void NurvaView::DialogBridge::AddContourSet(const ContourSetRef& set) {
  if (m_view.m_canvas) m_view.m_canvas->AddContourSet(std::static_pointer_cast<LineStore>(set));
}

void NurvaView::DialogBridge::ClearContours(bool force) {
  if (m_view.m_canvas) m_view.m_canvas->ClearContours(force);
}

}  // namespace aem
