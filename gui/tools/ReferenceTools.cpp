/*
 * Places the reference point of the active layer and drags existing ones. Adding reuses a point
 * that is not yet initialized and refuses when an initialized one exists, so repeated clicks do
 * not pile up points on a layer. Moving holds one point from press to release and reports the
 * change only at the end.
 */
#include "gui/tools/ReferenceTools.hpp"

#include <algorithm>
#include <cstdio>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Wells.hpp"
#include "gui/tools/ToolHelpers.hpp"

namespace aem {

namespace {

using namespace tool_helpers;  // the active layer of the lists

std::vector<AEMObject_c*>& Points(ArrayContainer_c& lists) { return lists.ReferencePoints(); }

}  // namespace

// [SECTION] Tools
AddRFTool_c::AddRFTool_c(Toolkit_c* toolkit) : Tool_c("+RF", "addrf", toolkit) {
  m_tooltip = "Add reference point (required)";
}

bool AddRFTool_c::MouseDown(double x, double y) {
  if (arrays == nullptr) return true;
  const std::complex<double> at = MousePoint(x, y);
  const std::int32_t layer = ActiveLayerOf(*arrays);
  ReferencePoint* point = FindReferencePoint(*arrays, layer);
  if (point != nullptr && IsReferencePointInitialized(*point)) {
    ShowErrorMessage(reference_msg::kOnlyOne);
    return true;
  }
  // A new point needs its layer set, while a found one was looked up by that layer and only moves.
  if (point == nullptr) {
    point = CreateReferencePoint(*arrays);
    point->Move(at);
    point->SetLayer(layer);
  } else {
    point->Move(at);
  }
  OpenPropertyDialog(point);
  return true;
}

MoveRFTool_c::MoveRFTool_c(Toolkit_c* toolkit) : Tool_c("RF", "circle", toolkit) {
  m_tooltip = "Move reference point\nor select/highlight (right click)";
}

bool MoveRFTool_c::MouseDown(double x, double y) {
  // Forgets a point held from an earlier press, so a press that misses leaves the moves and the
  // release without effect.
  m_held = nullptr;
  if (arrays == nullptr) return true;
  const std::complex<double> at = MousePoint(x, y);
  const double tolerance = ScaledSize(10);
  const std::int32_t layer = ActiveLayerOf(*arrays);
  for (AEMObject_c* o : Points(*arrays)) {
    // The cast is unchecked and relies on this list holding nothing but reference points. The
    // first match in list order wins, even if a later one is closer.
    auto* point = static_cast<ReferencePoint*>(o);
    if (point->GetLayer() == layer && point->IsNear(at, tolerance)) {
      m_held = point;
      point->Highlight();
      break;
    }
  }
  return true;
}

bool MoveRFTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  if (m_held != nullptr) m_held->Move(MousePoint(x, y));
  return true;
}

bool MoveRFTool_c::MouseUp(double x, double y) {
  if (m_held == nullptr) return true;
  m_held->Move(MousePoint(x, y));
  // Reported once per drag, after the final position is set; the moves before it change only the
  // point.
  PropagateObjectChange(m_held);
  m_held->Unhighlight();
  m_held = nullptr;
  return true;
}

}  // namespace aem
