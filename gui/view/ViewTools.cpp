// The view's part in the mouse tools: the kinds' handler tables of the model lists, the tools'
// hooks into the camera and the cursor, the toolbars' place in the frame, the engine's coordinate
// requests, and the property panels of the model objects on the dialog stack.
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
#include "gui/panels/ToolOptions.hpp"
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

void NurvaView::UseObjectKinds() {
  UseWells(*m_arrays);
  UseReferencePoints(*m_arrays);
  UsePolygons(*m_arrays);
  UseAquifers(*m_arrays);
  UseDoublets(*m_arrays);
  UseDensityPoints(*m_arrays);
  UseCurviStrings(*m_arrays);
  m_arrays->Services().drawingCurviElement = [this] { return m_modes.DrawingCurviElement(); };
  m_modes.UseToolDialogFlags();
  UseVarels(*m_arrays);
  InstallVarelPanels();
  UseAquitards(*m_arrays);
  UseWarels(*m_arrays);  // after the wells: their sequences draw with them
  InstallObjectPanels();
}

void NurvaView::PanCamera(double x, double y) { m_camera->DragFromLastPoint(glm::dvec2(x, y)); }
void NurvaView::BeginToolCursor(int kind) { m_renderer.Begin(static_cast<sre::Cursor>(kind)); }
void NurvaView::EndToolCursor(int kind) { m_renderer.End(static_cast<sre::Cursor>(kind)); }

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
  m_modes.CreateTools(m_useOldToolConfiguration, this);
  UpdateWindowTitle(m_modelFileName);
}

void NurvaView::DrawToolbars() {
  // A toolbar never takes the keys from the console: not when it appears, and not when a window
  // above it (the process dialog of a solve that switched the toolbars) closes.
  const bool consoleShown = m_menus.Shown(MenuWindow::kConsole);
  const bool consoleFocused = m_console != nullptr && (m_console->WindowFocused() || consoleShown);
  m_modes.DrawToolbars(m_escapePressed, consoleFocused, consoleShown, m_menus.Top());
}

}  // namespace aem
