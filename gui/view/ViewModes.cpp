// Input and results mode: the current toolkit with the canvas background, the window title, the
// canvas overlays, the engine's TRACE menu and the basemap's tint that go with it.
#include "gui/view/NurvaView.hpp"
#include "gui/core/NurvaConsole.hpp"

namespace aem {

void NurvaView::SetInputMode() {
  if (!m_inputToolkit || !IsResultsMode()) return;
  m_currentToolkit->ClearCurTool();
  m_currentToolkit = m_inputToolkit.get();
  m_canvas->SetBackgroundColor(3);
  UpdateWindowTitle(m_modelFileName);
  m_files->OnModeChanged(false);
  if (m_autoToggleResultsActivity) {
    m_canvas->SetPlotOverlay(false);
    m_canvas->SetTraceOverlay(false);
    if (!m_console->InsideEngine()) m_console->ExitTrace();
  }
  m_renderer.SetAppUpdated(true);
}

void NurvaView::SetResultsMode() {
  if (!m_resultsToolkit || !IsInputMode()) return;
  m_currentToolkit->ClearCurTool();
  m_currentToolkit = m_resultsToolkit.get();
  m_canvas->SetBackgroundColor(0);
  UpdateWindowTitle(m_modelFileName);
  m_files->OnModeChanged(true);
  m_canvas->SetPlotOverlay(true);
  m_canvas->SetTraceOverlay(true);
  if (!m_console->InsideEngine()) m_console->EnterTrace();
  m_renderer.SetAppUpdated(true);
}

void NurvaView::ToggleInputMode() {
  if (m_console->SectionMode() || m_console->SectionInput()) {
    ShowMessage(view_msg::kNoInputInSection, console_msg::kErrorTitle, false, true);
    return;
  }
  // The toolbars first: a mode switch can run the engine, whose wait for the console runs further
  // frames, and keys, before it returns.
  m_showResultsToolkit = false;
  m_showInputToolkit = !m_showInputToolkit;
  m_renderer.SetAppUpdated(true);
  if (IsResultsMode()) SetInputMode();
}

void NurvaView::ToggleResultsMode() {
  m_showInputToolkit = false;
  m_showResultsToolkit = !m_showResultsToolkit;
  m_renderer.SetAppUpdated(true);
  if (IsInputMode()) SetResultsMode();
}

void NurvaView::SwitchToResultsMode() {
  if (!IsInputMode()) return;
  m_showInputToolkit = false;
  m_showResultsToolkit = true;
  SetResultsMode();
}

bool NurvaView::HasCursorTool() const {
  return m_currentToolkit != nullptr && m_currentToolkit->CurrentTool() != nullptr &&
         m_currentToolkit->CurrentTool()->HasCursor();
}

}  // namespace aem
