// The view's mouse tools: the two toolkits and their tools, the forwarding of the canvas's mouse
// events to the current tool, the toolbars, the engine's coordinate requests, and the property
// panels of the model objects on the dialog stack.
#include <imgui.h>

#include "gui/model/Aquifers.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/DensityPoints.hpp"
#include "gui/model/Doublets.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/model/Warels.hpp"
#include "gui/model/Wells.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/tools/AquiferTools.hpp"
#include "gui/tools/AquitardTools.hpp"
#include "gui/tools/CurviTools.hpp"
#include "gui/tools/GeneralTools.hpp"
#include "gui/tools/PolygonTools.hpp"
#include "gui/tools/ReferenceTools.hpp"
#include "gui/tools/VarelTools.hpp"
#include "gui/tools/WellTools.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// A model object's panel on the view's dialog stack.
class ObjectDialog : public ModalDialog {
 public:
  explicit ObjectDialog(AEMObject_c* object) : m_object(object) {}
  void PopupModal() override {
    m_object->PopupModal();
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

// Tool labels of the "Input" toolkit in button order; the aquifer tools move behind "P" in the
// old tool configuration.
constexpr const char* kAquiferTools[] = {"+AQ", "AQ"};
constexpr const char* kInputTools[] = {"+RF", "RF", "+WL", "WL", "+P", "P"};
constexpr const char* kInputToolsAfterAquifer[] = {"+AT", "AT", "+VA", "VA", "+S", "S", "+SD", "SD", "Z", "E"};
constexpr const char* kResultTools[] = {"CR", "##8", "TR", "##9", "Z", "##10"};

}  // namespace

void NurvaView::UseObjectKinds() {
  UseWells(*m_arrays);
  UseReferencePoints(*m_arrays);
  UsePolygons(*m_arrays);
  UseAquifers(*m_arrays);
  UseDoublets(*m_arrays);
  UseDensityPoints(*m_arrays);
  UseCurviStrings(*m_arrays);
  m_arrays->Services().drawingCurviElement = [this] {
    const Tool_c* tool = m_currentToolkit != nullptr ? m_currentToolkit->CurrentTool() : nullptr;
    return tool != nullptr && std::string_view(tool->Label()) == "+S";
  };
  g_curviTools.showNewDialog = &g_showNewCurviToolDialog;
  g_curviTools.showMoveDialog = &g_showMoveCurviToolDialog;
  g_curviTools.showAddCUDialog = &g_showAddCUToolDialog;
  UseVarels(*m_arrays);
  VarelFatalStop() = [this](const std::string& message) { FatalStop(message); };
  InstallVarelPanels();
  UseAquitards(*m_arrays);
  UseWarels(*m_arrays);  // after the wells: their sequences draw with them
  PolygonHooksOf().halfDiagonal = [this] { return m_canvas ? m_canvas->Coordinates().HalfDiagonal() : 1.0; };
  InstallObjectPanels();
  PropertyDialogOpener() = [this](AEMObject_c* object) { OpenPropertyDialog(object); };
  PropertyDialogCloser() = [this](AEMObject_c* object) {
    for (auto& dialog : m_objectDialogs) {
      if (static_cast<ObjectDialog*>(dialog.get())->Object() != object) continue;
      m_dialogManager.Remove(dialog.get());
      dialog->CloseDialog();
    }
  };
}

void NurvaView::CheckModelBeforeCommand() {
  if (m_arrays == nullptr) return;
  // Pending polygon edits first (nothing when none are), then the checks without popups: offending
  // objects are highlighted and so stay out of the pushes.
  m_arrays->PushKind(ModelKind::kPolygons);
  for (ModelKind kind : {ModelKind::kVarels, ModelKind::kDoublets, ModelKind::kWarels, ModelKind::kCurviStrings}) {
    m_arrays->CheckKind(kind, 0);
  }
}

void NurvaView::CreateTools() {
  m_inputToolkit = std::make_unique<Toolkit_c>("Input");
  m_resultsToolkit = std::make_unique<Toolkit_c>("Result");
  Toolkit_c* input = m_inputToolkit.get();
  auto add = [&](const char* label, Toolkit_c* toolkit) {
    if (std::string_view(label) == "+RF") {
      m_tools.push_back(std::make_unique<AddRFTool_c>(toolkit));
    } else if (std::string_view(label) == "RF") {
      m_tools.push_back(std::make_unique<MoveRFTool_c>(toolkit));
    } else if (std::string_view(label) == "+S") {
      m_tools.push_back(std::make_unique<NewCurviTool_c>(toolkit));
    } else if (std::string_view(label) == "S") {
      m_tools.push_back(std::make_unique<MoveCurviTool_c>(toolkit));
    } else if (std::string_view(label) == "+SD") {
      m_tools.push_back(std::make_unique<AddCUTool_c>(toolkit));
    } else if (std::string_view(label) == "SD") {
      m_tools.push_back(std::make_unique<MoveCUTool_c>(toolkit));
    } else if (std::string_view(label) == "+P") {
      m_tools.push_back(std::make_unique<NewPolygonTool_c>(toolkit));
    } else if (std::string_view(label) == "P") {
      m_tools.push_back(std::make_unique<PolygonJointTool_c>(toolkit));
    } else if (std::string_view(label) == "E") {
      m_tools.push_back(std::make_unique<EditTool_c>(toolkit));
    } else if (std::string_view(label) == "CR") {
      m_tools.push_back(std::make_unique<CrossTool_c>(toolkit));
    } else if (std::string_view(label) == "TR") {
      m_tools.push_back(std::make_unique<TraceTool_c>(toolkit));
    } else if (std::string_view(label) == "Z") {
      m_tools.push_back(std::make_unique<ZoomTool>(toolkit));
    } else if (std::string_view(label) == "+VA") {
      m_tools.push_back(std::make_unique<AddMLTool_c>(toolkit));
    } else if (std::string_view(label) == "VA") {
      m_tools.push_back(std::make_unique<MoveMLTool_c>(toolkit));
    } else if (std::string_view(label) == "+AT") {
      m_tools.push_back(std::make_unique<AddATTool_c>(toolkit));
    } else if (std::string_view(label) == "AT") {
      m_tools.push_back(std::make_unique<MoveATTool_c>(toolkit));
    } else if (std::string_view(label) == "+WL") {
      m_tools.push_back(std::make_unique<AddWellTool_c>(toolkit, &g_showAddWellToolDialog));
    } else if (std::string_view(label) == "WL") {
      m_tools.push_back(std::make_unique<MoveWellTool_c>(toolkit));
    } else if (std::string_view(label) == "+AQ") {
      m_tools.push_back(std::make_unique<AddPolyAQTool_c>(toolkit));
    } else if (std::string_view(label) == "AQ") {
      m_tools.push_back(std::make_unique<MovePolyAQTool_c>(toolkit));
    } else {
      // Tools still to come keep their place and label.
      m_tools.push_back(std::make_unique<BlankTool_c>(label, "", toolkit));
    }
  };
  if (!m_useOldToolConfiguration) {
    for (const char* label : kAquiferTools) add(label, input);
  }
  for (const char* label : kInputTools) add(label, input);
  if (m_useOldToolConfiguration) {
    for (const char* label : kAquiferTools) add(label, input);
  }
  for (const char* label : kInputToolsAfterAquifer) add(label, input);
  for (const char* label : kResultTools) add(label, m_resultsToolkit.get());
  ViewToolHooks& hooks = ViewToolHooksOf();
  hooks.pan = [this](float x, float y) { m_camera->DragFromLastPoint(glm::vec2(x, y)); };
  hooks.zoomSteps = [this](std::int32_t steps) { ZoomCamera(static_cast<float>(steps)); };
  hooks.beginCursor = [this](int kind) { m_renderer.Begin(static_cast<sre::Cursor>(kind)); };
  hooks.endCursor = [this](int kind) { m_renderer.End(static_cast<sre::Cursor>(kind)); };
  hooks.escapePressed = &m_escapePressed;
  InstallGeneralToolWindows();
  m_currentToolkit = input;
  UpdateWindowTitle(m_modelFileName);
}

void NurvaView::CursorOff() {
  if (m_currentToolkit != nullptr && m_currentToolkit->CurrentTool() != nullptr) {
    m_currentToolkit->CurrentTool()->SetCursor(false);
  }
}

bool NurvaView::ToolMouseDown(double x, double y, int button) {
  if (m_currentToolkit == nullptr) return false;
  const bool taken = button == 3 ? m_currentToolkit->RightMouseDown(x, y) : m_currentToolkit->MouseDown(x, y);
  if (taken) m_renderer.SetAppUpdated(true);
  return taken;
}

bool NurvaView::ToolMouseMove(double x, double y, bool leftHeld) {
  if (m_currentToolkit == nullptr) return false;
  const bool taken = m_currentToolkit->MouseMoved(x, y, leftHeld);
  if (taken) m_renderer.SetAppUpdated(true);
  return taken;
}

bool NurvaView::ToolMouseUp(double x, double y, int button) {
  if (m_currentToolkit == nullptr) return false;
  const bool taken = button == 3 ? m_currentToolkit->RightMouseUp(x, y) : m_currentToolkit->MouseUp(x, y);
  if (taken) m_renderer.SetAppUpdated(true);
  return taken;
}

void NurvaView::OpenPropertyDialog(AEMObject_c* object) {
  if (object == nullptr) return;
  // Panels that have closed are off the stack: their adapters go.
  std::erase_if(m_objectDialogs, [](const std::unique_ptr<ModalDialog>& d) { return !d->DialogOpen(); });
  object->OpenPanel();
  m_objectDialogs.push_back(std::make_unique<ObjectDialog>(object));
  SetupStandardModalDialog(m_objectDialogs.back().get());
  m_renderer.SetAppUpdated(true);
}

void NurvaView::DrawToolbars() {
  // A toolbar never takes the keys from the console: not when it appears, and not when a window
  // above it (the process dialog of a solve that switched the toolbars) closes.
  const bool consoleFocused = m_console != nullptr && (m_console->WindowFocused() || m_showConsole);
  for (auto [toolkit, shown] : {std::pair{m_inputToolkit.get(), &m_showInputToolkit},
                                std::pair{m_resultsToolkit.get(), &m_showResultsToolkit}}) {
    if (toolkit == nullptr || !*shown) continue;
    toolkit->ShowToolbar(*shown, m_escapePressed, consoleFocused, MenuBarHeight(m_showMainMenuBar));
    if (toolkit->FocusArrivedUnasked() && m_showConsole) ImGui::SetWindowFocus(kConsoleTitle);
  }
  if (m_currentToolkit != nullptr) m_currentToolkit->ShowCurToolOptions();
}

void NurvaView::DrawToolOverlay() {
  if (m_currentToolkit != nullptr) m_currentToolkit->DrawOverlay();
}

void NurvaView::GetCoordinate(float& x, float& y) {
  std::complex<double> p(0.0, 0.0);
  if (m_currentToolkit != nullptr) {
    p = m_currentToolkit->GetCoordinate();
  } else {
    ShowErrorMessage(tool_msg::kNoTool);
  }
  x = static_cast<float>(p.real());
  y = static_cast<float>(p.imag());
}

}  // namespace aem
