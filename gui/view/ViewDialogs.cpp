// The view's dialogs: making them after the engine's set-up, drawing them each frame, the
// automatic plot after a grid, passing the engine's grid, plot and layer reports on to them, and
// the property panels of the model objects on the dialog stack.
#include "gui/view/ViewDialogs.hpp"

#include <algorithm>

#include "gui/core/Canvas.hpp"
#include "gui/core/External.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/Settings.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "gui/model/ModelObjects.hpp"
#include "gui/panels/ObjectPanels.hpp"

namespace aem {

namespace {

// A model object's panel on the view's dialog stack.
class ObjectDialog : public ModalDialog {
 public:
  explicit ObjectDialog(AEMObject_c* object) : m_object(object) {}
  void PopupModal() override {
    m_object->PopupModal(ObjectPanels());
    if (m_object->TakePanelRequest()) {
      // The object has no panel (or none is installed): it leaves the stack at once.
      m_object->ClosePanel();
    }
    m_dialogOpen = m_object->IsPanelOpen();
  }
  AEMObject_c* Object() const { return m_object; }

 private:
  AEMObject_c* m_object;
};

}  // namespace

// [SECTION] Making and ending
ViewDialogs::ViewDialogs(DialogsHost& host) : m_host(host), m_bridge(host) {}

ViewDialogs::~ViewDialogs() {
  DestroyEngineDialogs();
  m_objectDialogs.clear();
}

void ViewDialogs::CreateEngineDialogs(const Settings& settings, Values_c& values) {
  m_values = &values;
  m_plotDialog = std::make_unique<PlotDialog>(m_bridge);
  m_gridDialog = std::make_unique<GridDialog>(m_bridge, *m_plotDialog, values.Layer(), values.Boundary());
  m_solveDialog = std::make_unique<SolveDialog>(m_bridge, *m_gridDialog);
  m_solveDialog->SetAutoGridAfterSolve(settings.autoGridAfterSolve);
  m_solveDialog->SetAutoToggleResults(settings.autoToggleResults);
  m_solveDialog->SetAutoPlotAfterGrid(settings.autoPlotAfterGrid);
  m_layerWindow = std::make_unique<LayerWindow>(m_bridge, values);
  m_layerWindow->SetNumLayersToShow(settings.layersToShow);
  m_layerWindow->SetShowBottomBoundary(settings.showBottomBoundary);
}

void ViewDialogs::DestroyEngineDialogs() {
  m_layerWindow.reset();
  m_solveDialog.reset();
  m_gridDialog.reset();
  m_plotDialog.reset();
}

// [SECTION] Windows
bool ViewDialogs::*ViewDialogs::ShownFlag(DialogWindow w) {
  switch (w) {
    case DialogWindow::kSolve: return &ViewDialogs::m_showSolveDialog;
    case DialogWindow::kGrid: return &ViewDialogs::m_showGridDialog;
    case DialogWindow::kPlot: return &ViewDialogs::m_showPlotDialog;
  }
  return &ViewDialogs::m_showSolveDialog;
}

void ViewDialogs::Open(DialogWindow w) {
  SetShown(w, true);
  m_host.RequestFrame();
}

void ViewDialogs::HideWindows() {
  m_showSolveDialog = false;
  m_showGridDialog = false;
  m_showPlotDialog = false;
}

void ViewDialogs::PlaceAgain() {
  if (m_layerWindow) m_layerWindow->Recentre();
  if (m_solveDialog) m_solveDialog->Recentre();
  if (m_gridDialog) m_gridDialog->Recentre();
  if (m_plotDialog) m_plotDialog->Recentre();
}

void ViewDialogs::DrawDialogs(bool& escapePressed, float top, bool consoleFocused) {
  if (!m_plotDialog) return;
  // Never while the engine runs: a frame drawn while it yields must not enter it again. By then the
  // grid may be gone (leaving TRACE in a command file puts back the grid kept at its entry, none
  // when there was none): with no grid there is nothing to plot, and nothing is cleared.
  if (m_solveDialog->AutoPlotAfterGrid() && m_gridChanged && !m_host.InsideEngine()) {
    m_gridChanged = false;
    if (!ENGgridundefined()) {
      if (ENGautoclearplot() != 0) m_bridge.ClearContours(true);
      m_plotDialog->PlotContours();
    }
  }
  // The windows' engine calls are settings, queries and the contour plot; commands are queued.
  bool& showLayerDialog = ExternalSettingsOf().showLayerDialog;
  if (showLayerDialog) m_layerWindow->Show(showLayerDialog, escapePressed, consoleFocused);
  if (m_showSolveDialog) m_solveDialog->Show(m_showSolveDialog, escapePressed, top);
  if (m_showGridDialog) m_gridDialog->Show(m_showGridDialog, escapePressed, top);
  if (m_showPlotDialog) m_plotDialog->Show(m_showPlotDialog, escapePressed, top);
}

// [SECTION] Reports of the engine
void ViewDialogs::ResetPlots() {
  if (m_plotDialog) m_plotDialog->Reset();
  if (m_gridDialog) m_gridDialog->Reset();
  if (ENGautoclearplot() != 0) m_bridge.ClearContours(false);
  if (GraphicsWindow* canvas = m_host.Canvas()) canvas->ClearMarks();
}

void ViewDialogs::LayerChanged() {
  if (!m_gridDialog) return;
  const std::int32_t layer = m_values->Layer();
  const std::int32_t boundary = m_values->Boundary();
  if (!m_gridDialog->Data().Matches(layer, boundary)) {
    if (ENGautoclearplot() != 0) m_bridge.ClearContours(false);
    if (GraphicsWindow* canvas = m_host.Canvas()) canvas->ClearMarks();
  }
  const bool leftTrace = m_host.ExitTrace();
  m_gridDialog->SetLayerAndBoundary(layer, boundary);
  if (leftTrace) m_host.EnterTrace();
  m_host.RequestFrame();
}

void ViewDialogs::MainMenuEntered(bool inputMode) {
  ResetPlots();
  if (m_solveDialog && m_solveDialog->AutoToggleResults() && inputMode) m_host.SwitchToResultsMode();
}

void ViewDialogs::ContoursPlotted(bool useDefault, std::int32_t count, float first, float step, float last) {
  if (m_plotDialog) m_plotDialog->SetContourResult(useDefault, count, first, step, last);
}

void ViewDialogs::StoreGrid(std::int32_t increments) {
  if (m_gridDialog) m_gridDialog->StoreGrid(increments);
}

void ViewDialogs::SetGridType(std::int32_t kind) {
  if (m_gridDialog) m_gridDialog->SetGridType(kind);
}

void ViewDialogs::RefreshGridInfo() {
  if (m_plotDialog) m_plotDialog->RefreshGridInfo();
}

// [SECTION] Property panels
void ViewDialogs::OpenPropertyDialog(AEMObject_c* object) {
  if (object == nullptr) return;
  // Panels that have closed are off the stack: their adapters go.
  std::erase_if(m_objectDialogs, [](const std::unique_ptr<ModalDialog>& d) { return !d->DialogOpen(); });
  object->OpenPanel();
  m_objectDialogs.push_back(std::make_unique<ObjectDialog>(object));
  SetupStandardModalDialog(m_objectDialogs.back().get());
  m_host.RequestFrame();
}

void ViewDialogs::ClosePropertyDialogs(AEMObject_c* object) {
  for (auto& dialog : m_objectDialogs) {
    if (static_cast<ObjectDialog*>(dialog.get())->Object() != object) continue;
    m_dialogManager.Remove(dialog.get());
    dialog->CloseDialog();
  }
}

// [SECTION] What the dialogs ask of the view
// An answer given at once is kept; asked inside the frame render, it comes from the queue later.
void ViewDialogs::Bridge::AskQuestion(const std::string& title, const std::string& text) {
  m_answered = m_host.AskQuestion(title, text);
  m_answeredTitle = title;
}

int ViewDialogs::Bridge::TakeAnswer(const std::string& title) {
  if (m_answered != kAnswerNone && title == m_answeredTitle) {
    const int answer = m_answered;
    m_answered = kAnswerNone;
    return answer;
  }
  return m_host.TakeAnswer(title);
}

ContourSetRef ViewDialogs::Bridge::NewestContourSet() {
  GraphicsWindow* canvas = m_host.Canvas();
  if (!canvas) return nullptr;
  return canvas->ContourSets().back();
}

void ViewDialogs::Bridge::AddContourSet(const ContourSetRef& set) {
  if (GraphicsWindow* canvas = m_host.Canvas()) canvas->AddContourSet(std::static_pointer_cast<LineStore>(set));
}

void ViewDialogs::Bridge::ClearContours(bool force) {
  if (GraphicsWindow* canvas = m_host.Canvas()) canvas->ClearContours(force);
}

}  // namespace aem
