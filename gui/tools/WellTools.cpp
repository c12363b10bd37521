/*
 * Creates wells by clicking and moves them by dragging. A press of the adding tool checks the
 * limit, creates the well, enters it in the layer list and fills it from the tool's defaults
 * before its dialog opens. The moving tool picks from those same layer lists, holds the well from
 * press to release and then has the well area elements checked. Both work on the global arrays and
 * do nothing to the model while it is null.
 */
#include "gui/tools/WellTools.hpp"

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Warels.hpp"
#include "gui/model/Wells.hpp"
#include "gui/tools/ToolHelpers.hpp"

namespace aem {

namespace {

using namespace tool_helpers;  // the active layer of the lists

// The polygon is tried only when no well lies within ten pixels, so a well inside a polygon stays
// selectable.
bool SelectWellOrPolygon(double x, double y) {
  if (arrays == nullptr) return true;
  const std::complex<double> at = MousePoint(x, y);
  if (!SelectWellAt(*arrays, at, ScaledSize(10))) SelectPolygonAt(*arrays, at);
  return true;
}

}  // namespace

// [SECTION] AddWellTool_c
AddWellTool_c::AddWellTool_c(Toolkit_c* toolkit, const bool* showOptions)
    : Tool_c("+WL", "addwl", toolkit), m_showOptions(showOptions) {
  m_tooltip = "Create a new well\n - Right-click when active for dialog";
}

bool AddWellTool_c::GainCurToolFocus() {
  // Read at each selection, so a changed setting counts from the next time. When it is off,
  // options left open are closed.
  m_optionsOpen = m_showOptions != nullptr && *m_showOptions ? 1 : 0;
  return true;
}

bool AddWellTool_c::MouseDown(double x, double y) {
  m_lastWell = nullptr;
  if (arrays == nullptr) return true;
  ArrayContainer_c& lists = *arrays;
  const bool given = m_wellType == 1;
  // Comes before AddWell, so a refused press changes neither the lists nor the well total.
  if (!CheckWellLimit(lists, given ? type_name::kGivenWell : type_name::kHeadWell)) return false;
  const FixedKind kind = given ? FixedKind::kGivenWells : FixedKind::kHeadWells;
  Well_c* well = AddWell(lists, kind);
  if (well == nullptr) return false;
  lists.Fixed(kind).layer.Append(well);
  // One counter serves both kinds: after 3 head wells and 1 given well, the next well of either
  // kind is labelled 5.
  const std::int32_t total = ++WellTotal(lists);
  if (given) {
    static_cast<GivenWell_c*>(well)->SetDischarge(m_defaults.strength);
  } else {
    static_cast<HeadWell_c*>(well)->SetHead(m_defaults.head);
  }
  well->Move(MousePoint(x, y));
  well->SetLayer(ActiveLayerOf(lists));
  well->SetLabelNumber(total);
  well->SetRadius(m_defaults.radius);
  m_lastWell = well;
  OpenPropertyDialog(well);
  return true;
}

bool AddWellTool_c::RightMouseDown(double x, double y) { return SelectWellOrPolygon(x, y); }

void AddWellTool_c::ShowOptions(ToolOptionWindows& windows) {
  windows.ShowOptions(*this);
}

// [SECTION] MoveWellTool_c
MoveWellTool_c::MoveWellTool_c(Toolkit_c* toolkit) : Tool_c("WL", "circle", toolkit) {
  m_tooltip = "Move a well\nor select/highlight (right click)";
}

bool MoveWellTool_c::GainCurToolFocus() {
  m_buttonDown = 0;
  m_holding = 0;
  return true;
}

bool MoveWellTool_c::MouseDown(double x, double y) {
  m_holding = 0;
  m_held = nullptr;
  if (arrays != nullptr) {
    const std::complex<double> at = MousePoint(x, y);
    const double tolerance = ScaledSize(10);
    // Given wells come first, so one of them wins over a head or Theis well at the same spot.
    for (FixedKind kind : {FixedKind::kGivenWells, FixedKind::kHeadWells, FixedKind::kTheisWells}) {
      for (AEMObject_c* o : arrays->Fixed(kind).layer) {
        auto* well = static_cast<Well_c*>(o);
        if (!well->IsNear(at, tolerance)) continue;
        m_held = well;
        m_holding = 1;
        well->Highlight();
        break;
      }
      // The break above leaves only the list; this one stops the search through the kinds.
      if (m_held != nullptr) break;
    }
  }
  m_buttonDown = 1;
  return true;
}

bool MoveWellTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  if (m_buttonDown != 0 && m_held != nullptr) m_held->Move(MousePoint(x, y));
  return true;
}

bool MoveWellTool_c::MouseUp(double x, double y) {
  if (m_held != nullptr) {
    m_held->Move(MousePoint(x, y));
    // Sent once at the release, not for each step of the drag.
    PropagateObjectChange(m_held);
    m_held->Unhighlight();
    m_held = nullptr;
  }
  m_buttonDown = 0;
  m_holding = 0;
  if (arrays != nullptr) {
    ListServices& services = arrays->Services();
    if (services.beginViewUpdate) services.beginViewUpdate();
    // Runs even if no well was held, between the two optional update hooks.
    CheckWellWarels(*arrays, 0);
    if (services.endViewUpdate) services.endViewUpdate();
  }
  return true;
}

bool MoveWellTool_c::RightMouseDown(double x, double y) { return SelectWellOrPolygon(x, y); }

}  // namespace aem
