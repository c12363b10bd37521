// The tools "+AT" (add an aquitard data point to the polygon under the cursor) and "AT" (drag a
// point). Both select aquitard points, or else a polygon, with the right button.
#include "gui/tools/AquitardTools.hpp"

#include <string>

#include "gui/core/Assert.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/model/Warels.hpp"
#include "gui/tools/ToolHelpers.hpp"

namespace aem {

namespace {

using tool_helpers::Cd;

// The separating bed of the active layer and boundary (0: the top of layer 1).
std::int32_t ActiveBed(ArrayContainer_c& lists) {
  // Without values the bed is derived from the layer, as the bed on top of it: layer 1 gives 0 and
  // layer 3 gives 2.
  if (Values_c* values = lists.Services().values) return values->SBed();
  const std::int32_t layer = ENGactivelayer();
  return layer - 1;
}

// The right button: an aquitard point of the kinds in order, else a polygon.
bool SelectAquitardOrPolygon(double x, double y) {
  if (arrays == nullptr) return true;
  const Cd p = MousePoint(x, y);
  const double distance = ScaledSize(10);
  // The order decides which point wins when several kinds lie within reach, and the first
  // selection ends the search. The drag tool tries head points before leaky ones, so the two
  // buttons can pick different points at the same spot.
  for (FixedKind kind : {FixedKind::kResistanceAquitards, FixedKind::kLeakyAquitards, FixedKind::kHeadAquitards,
                         FixedKind::kMResistanceAquitards, FixedKind::kMHeadAquitards}) {
    if (SelectAquitardAt(*arrays, kind, p, distance)) return true;
  }
  SelectPolygonAt(*arrays, p);
  return true;
}

// After a press of "+AT": varels and well area elements that depend on aquitard data.
void CheckDependents(ArrayContainer_c& lists) {
  ListServices& services = lists.Services();
  // The two view hooks are optional and bracket both checks. A new check belongs between them.
  if (services.beginViewUpdate) services.beginViewUpdate();
  CheckVarelDefaults(lists, 0);
  CheckWellWarels(lists, 0);
  if (services.endViewUpdate) services.endViewUpdate();
}

}  // namespace

// [SECTION] AddATTool_c
AddATTool_c::AddATTool_c(Toolkit_c* toolkit) : Tool_c("+AT", "addat", toolkit) {
  m_tooltip =
      "Add an aquitard (ATARD/AT) data point to a polygon\n - The data point may be outside the polygon\n"
      " - Right-click when active for dialog";
}

bool AddATTool_c::GainCurToolFocus() {
  // Choosing the tool opens its options window at once, without a right-click.
  m_optionsOpen = 1;
  return true;
}

void AddATTool_c::ShowOptions(ToolOptionWindows& windows) {
  // Here *this has the concrete tool type, which selects the matching ShowOptions overload; a
  // caller holding only a Tool_c could not make that choice.
  windows.ShowOptions(*this);
}

bool AddATTool_c::RightMouseDown(double x, double y) { return SelectAquitardOrPolygon(x, y); }

// Adds a point to the polygon under the cursor, in the order: refuse, create, count, place, label,
// list, open the dialog. m_added is cleared first, so after a press that adds nothing it is null.
bool AddATTool_c::MouseDown(double x, double y) {
  m_added = nullptr;
  m_pickDistance = ScaledSize(10);
  if (arrays == nullptr) return true;
  ArrayContainer_c& lists = *arrays;
  const Cd p = MousePoint(x, y);
  Polygon_c* polygon = nullptr;
  if (FindPolygonAt(lists, polygon, p, 0, 1) != 0 && polygon != nullptr) {
    if (IsArelPolygon(polygon)) {
      ShowErrorMessage(aquitard_msg::kArelRefused);
      return false;
    }
    // Head is the kind for a type other than 19 (resistance) or 20 (leaky). The kind and type name
    // must change together, since one picks the list and the other is used for the limit check.
    FixedKind kind = FixedKind::kHeadAquitards;
    const char* typeName = type_name::kHeadAT;
    if (m_atType == 19) {
      kind = FixedKind::kResistanceAquitards;
      typeName = type_name::kResistanceAT;
    } else if (m_atType == 20) {
      kind = FixedKind::kLeakyAquitards;
      typeName = type_name::kLeakyAT;
    }
    const std::int32_t bed = ActiveBed(lists);
    // Bed 0 is the top of layer 1, where a leaky point is refused. Unlike the other refusals, this
    // one goes on to the dependents check and returns true.
    if (kind == FixedKind::kLeakyAquitards && bed == 0) {
      ShowErrorMessage(aquitard_msg::kLeakyOnTop);
    } else {
      // Asked before NewAquitard, so a refusal creates no object and leaves the total unchanged.
      if (!CanAddAquitard(lists, typeName, polygon, true)) return false;
      AT_c* point = NewAquitard(lists, kind);
      if (point == nullptr) return false;
      // Raised in place, and only once the point exists, so the label takes the new total: with 4
      // counted before, the point is labelled 5.
      const std::int32_t total = ++AquitardTotal(lists);
      point->PutPolygon(polygon);
      point->Move(p);
      point->SetLabelNumber(total);
      if (kind == FixedKind::kLeakyAquitards) point->SetLayer(bed);
      // The point joins its kind's list after its polygon, position and label are set.
      // MoveATTool_c searches these same lists, so a point must be here to be draggable.
      lists.Fixed(kind).layer.Append(point);
      m_added = point;
      OpenPropertyDialog(point);
    }
  }
  // Also runs when no polygon was hit; only the early returns above skip it.
  CheckDependents(lists);
  return true;
}

// [SECTION] MoveATTool_c
MoveATTool_c::MoveATTool_c(Toolkit_c* toolkit) : Tool_c("AT", "circle", toolkit) {
  m_tooltip = "Move an aquitard (ATARD/AT) data point\nor select/highlight (right click)";
}

bool MoveATTool_c::GainCurToolFocus() {
  // Drops a drag left unfinished when the tool was last in use, so a move without a new press has
  // no effect.
  m_buttonDown = 0;
  m_grabbed = 0;
  aquitard = nullptr;
  return true;
}

bool MoveATTool_c::RightMouseDown(double x, double y) { return SelectAquitardOrPolygon(x, y); }

bool MoveATTool_c::MouseDown(double x, double y) {
  m_pickDistance = ScaledSize(10);
  m_grabbed = 0;
  aquitard = nullptr;
  if (arrays != nullptr) {
    const Cd p = MousePoint(x, y);
    // The first point within reach wins, by kind and then by list order, even if a later one is
    // closer.
    for (FixedKind kind : {FixedKind::kResistanceAquitards, FixedKind::kHeadAquitards, FixedKind::kLeakyAquitards,
                           FixedKind::kMResistanceAquitards, FixedKind::kMHeadAquitards}) {
      for (AEMObject_c* o : arrays->Fixed(kind).layer) {
        // The cast is unchecked and relies on these five lists holding nothing but AT_c objects.
        auto* point = static_cast<AT_c*>(o);
        if (!point->IsNear(p, m_pickDistance)) continue;
        aquitard = point;
        m_grabbed = 1;
        point->Highlight();
        break;
      }
      // The inner break leaves only the list loop; this one stops the later kinds from replacing
      // the grabbed point.
      if (m_grabbed != 0) break;
    }
  }
  // Set even when nothing was grabbed, which is why MouseMoved tests both flags.
  m_buttonDown = 1;
  return true;
}

bool MoveATTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  if (m_buttonDown != 0 && m_grabbed != 0) {
    AEM_ASSERT(aquitard != nullptr);
    aquitard->Move(MousePoint(x, y));
  }
  return true;
}

bool MoveATTool_c::MouseUp(double x, double y) {
  if (m_grabbed != 0) {
    AEM_ASSERT(aquitard != nullptr);
    // There is no polygon test, as a data point may lie outside its polygon. The final move comes
    // before PropagateObjectChange so that the released position is the one passed on, once per
    // drag.
    aquitard->Move(MousePoint(x, y));
    aquitard->Unhighlight();
    PropagateObjectChange(aquitard);
  }
  aquitard = nullptr;
  m_buttonDown = 0;
  m_grabbed = 0;
  return true;
}

}  // namespace aem
