/*
 * Turns canvas mouse events into changes to the aquifers of the active layer. A press of the
 * adding tool looks for a polygon under the cursor: without one it opens the layer's global
 * aquifer, otherwise it checks the limits and creates an inhomogeneity there. The moving tool
 * picks an element on press, moves it only within its polygon and propagates the change on
 * release, so its press, move and release depend on the drag state they share. Both tools select
 * with the right button in the same way.
 */
#include "gui/tools/AquiferTools.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gui/core/Assert.hpp"
#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/model/Doublets.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/tools/ToolHelpers.hpp"
#include "gui/tools/Tools.hpp"

namespace aem {

// [SECTION] Tools
namespace {

using namespace tool_helpers;  // the active layer of the lists

bool SelectInhomogeneityOrPolygon(double x, double y) {
  if (arrays == nullptr) return true;
  const std::complex<double> at = MousePoint(x, y);
  // An aquifer element within reach of the cursor takes precedence; the polygon is tried only when
  // none was selected.
  if (!SelectAquiferAt(*arrays, at, ScaledSize(10))) SelectPolygonAt(*arrays, at);
  return true;
}
}  // namespace

AddPolyAQTool_c::AddPolyAQTool_c(Toolkit_c* toolkit) : Tool_c("+AQ", "addaq", toolkit) {
  m_tooltip = "Set Global Aquifer Properties (required) or\nAdd Polygon-Aquifer (Inhomogeneity) element";
}

bool AddPolyAQTool_c::MouseDown(double x, double y) {
  if (arrays == nullptr) return true;
  ArrayContainer_c& lists = *arrays;
  const std::complex<double> at = MousePoint(x, y);
  const std::int32_t layer = ActiveLayerOf(lists);
  Polygon_c* polygon = nullptr;
  FindPolygonAt(lists, polygon, at, 1, 0);
  if (polygon == nullptr) {
    InfAquifer_c* global = FindInfAquifer(lists, layer);
    // The first press outside the polygons creates the layer's global aquifer, and later presses
    // reopen the same one.
    if (global == nullptr) {
      global = NewInfAquifer(lists);
      global->SetLayer(layer);
    }
    OpenPropertyDialog(global);
    return true;
  }
  // Both limits are asked, each with its message.
  const bool propertiesFull = AquiferPropertiesFull(lists, 1);
  const bool polygonsFull = AquiferPolygonsFull(lists, 1);
  // The refusals from here on return before NewPolyAquifer, so a refused press adds nothing to the
  // lists.
  if (propertiesFull || polygonsFull) return false;
  if (IsArelPolygon(polygon)) {
    ShowMessagePopup("Information", aquifer_msg::kArelPolygon);
    return false;
  }
  if (polygon->CountElements(type_name::kAquiferInhomogeneity, layer, 0) > 0) {
    ShowMessagePopup("Information", aquifer_msg::kOnlyOnePerPolygon);
    return false;
  }
  PolyAquifer_c* aquifer = NewPolyAquifer(lists);
  aquifer->SetLayer(layer);
  double k = 0.0, thickness = 0.0, base = 0.0, porosity = 0.0;
  // Starts the new element from the properties the engine reports at the pressed point, so the
  // dialog opens with those values instead of zeros.
  ENGzonepropsat(layer, at, k, thickness, base, porosity);
  aquifer->SetConductivitySet(0);
  aquifer->SetThicknessSet(0);
  aquifer->SetBaseSet(0);
  aquifer->SetPorositySet(0);
  aquifer->SetConductivity(k);
  aquifer->SetThickness(thickness);
  aquifer->SetBase(base);
  aquifer->SetPorosity(porosity);
  aquifer->PutPolygon(polygon);
  aquifer->Move(at);
  OpenPropertyDialog(aquifer);
  CheckDoubletOrphans(lists, 0);
  return true;
}

bool AddPolyAQTool_c::RightMouseDown(double x, double y) { return SelectInhomogeneityOrPolygon(x, y); }

MovePolyAQTool_c::MovePolyAQTool_c(Toolkit_c* toolkit) : Tool_c("AQ", "circle", toolkit) {
  m_tooltip = "Move a Polygon-Aquifer (Inhomogeneity) element\nor select/highlight (right click)";
}

bool MovePolyAQTool_c::GainCurToolFocus() {
  // The picked pointer need not be cleared here: moves and releases test m_dragging first, and a
  // press resets the pointer before searching.
  m_dragging = 0;
  return true;
}

bool MovePolyAQTool_c::MouseDown(double x, double y) {
  m_polyAquifer = nullptr;
  if (arrays == nullptr) return true;
  FindAquiferNear(*arrays, m_polyAquifer, MousePoint(x, y), ScaledSize(10), ActiveLayerOf(*arrays));
  if (m_polyAquifer != nullptr) {
    m_dragging = 1;
    m_polyAquifer->Highlight();
  }
  return true;
}

bool MovePolyAQTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  if (m_dragging == 0 || m_polyAquifer == nullptr) return true;
  const std::complex<double> at = MousePoint(x, y);
  const PolygonBase_c* polygon = m_polyAquifer->GetPolygon();
  // Positions outside the polygon are skipped, so the element waits at its last inside point: in a
  // polygon spanning x 0 to 10, a drag from 8 to 12 leaves it at 8.
  if (polygon != nullptr && polygon->IsPointInside(at)) m_polyAquifer->Move(at);
  return true;
}

bool MovePolyAQTool_c::MouseUp(double x, double y) {
  if (m_dragging != 0 && m_polyAquifer != nullptr) {
    const std::complex<double> at = MousePoint(x, y);
    const PolygonBase_c* polygon = m_polyAquifer->GetPolygon();
    // The release may come at a point no move event reported, so the position is tested and
    // applied once more before the change is propagated.
    if (polygon != nullptr && polygon->IsPointInside(at)) m_polyAquifer->Move(at);
    // Released outside, the element stays where the drag left it inside: that move is pushed too.
    PropagateObjectChange(m_polyAquifer);
    m_polyAquifer->Unhighlight();
    m_polyAquifer = nullptr;
  }
  m_dragging = 0;
  return true;
}

bool MovePolyAQTool_c::RightMouseDown(double x, double y) { return SelectInhomogeneityOrPolygon(x, y); }

}  // namespace aem
