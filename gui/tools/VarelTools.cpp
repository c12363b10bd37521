// The tools "+VA" (add a varel of the chosen kind to the polygon under the cursor) and "VA" (drag a
// varel's control point inside its polygon). Both select varels with the right button.
#include "gui/tools/VarelTools.hpp"

#include "gui/core/NurvaValues.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/tools/ToolHelpers.hpp"

namespace aem {

namespace {

using tool_helpers::Cd;

// Without a values object the lists count as being on layer 1.
std::int32_t ActiveLayerOf(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  return values != nullptr ? values->Layer() : 1;
}

// The top boundary counts as active when there are no values. Together with the layer fallback
// this gives layer 1, top.
bool ActiveTopOf(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  return values == nullptr || values->IsBoundaryTop();
}

// Without values a temporary Values_c supplies its own default for the same index, so a new varel
// gets a number either way.
double Default(ArrayContainer_c& lists, int i) {
  const Values_c* values = lists.Services().values;
  return values != nullptr ? values->ElementDefault(i) : Values_c().ElementDefault(i);
}

// The right button: a varel of the kinds in order, else a polygon.
void SelectAt(ArrayContainer_c& lists, Cd p, bool withPhreatic) {
  // Ten pixels turned into world units, so the reach of a click looks the same on screen at each
  // zoom.
  const double distance = ScaledSize(10);
  // The order decides between overlapping varels: where a resistance and a given varel are both in
  // reach, the resistance varel is selected.
  for (FixedKind kind : {FixedKind::kResistanceVarels, FixedKind::kLeakyVarels, FixedKind::kGivenVarels,
                         FixedKind::kMResistanceVarels, FixedKind::kPhreaticVarels}) {
    if (kind == FixedKind::kPhreaticVarels && !withPhreatic) continue;
    if (SelectVarelAt(lists, kind, p, distance)) return;
  }
  // Reached only when no varel was hit, because a varel lies inside a polygon and would otherwise
  // be hidden by it.
  SelectPolygonAt(lists, p);
}

// A new varel of the kind at the end of its kind list (null when the lists refuse it).
template <class V>
V* NewVarel(ArrayContainer_c& lists, FixedKind kind) {
  // The count before the call is the index of the new varel: with 4 in the list, it is all[4] once
  // the count is 5. The growth is tested as well as the result, so that index is never read past
  // the end. The cast is unchecked, so V must be the class that the kind's list holds.
  FixedList& all = lists.Fixed(kind).all;
  const std::int32_t count = all.Count();
  if (!NewVarels(lists, kind, count, count) || all.Count() <= count) return nullptr;
  return static_cast<V*>(all[count]);
}

// Shared by the three kinds. It runs only once the varel exists, so a refused press uses up no
// label number.
void Place(ArrayContainer_c& lists, ML_c& varel, Polygon_c* polygon, std::int32_t layer, Cd p) {
  // Counted up before the label is set: a counter at 7 goes to 8 and the varel is labelled 8.
  ++VarelLabelCounter(lists);
  varel.PutPolygon(polygon);
  varel.SetLayer(layer);
  // Stores 1 for top and 0 for bottom; the leaky kind replaces this with its bed number
  // afterwards.
  varel.SetBoundary(ActiveTopOf(lists) ? 1 : 0);
  varel.Move(p);
  varel.SetLabelNumber(VarelLabelCounter(lists));
}

// The layer list is the one MoveMLTool_c searches, so the varel can be dragged once it is appended
// here. Call this last, so that the property dialog opens on a varel with its values set.
void Open(ArrayContainer_c& lists, FixedKind kind, ML_c& varel) {
  lists.Fixed(kind).layer.Append(&varel);
  OpenPropertyDialog(&varel);
}

// Either hook may be unset; the action runs regardless.
void ViewUpdate(ArrayContainer_c& lists, const std::function<void()>& action) {
  if (lists.Services().beginViewUpdate) lists.Services().beginViewUpdate();
  action();
  if (lists.Services().endViewUpdate) lists.Services().endViewUpdate();
}

}  // namespace

// [SECTION] AddMLTool_c
AddMLTool_c::AddMLTool_c(Toolkit_c* toolkit) : Tool_c("+VA", "addml", toolkit) {
  m_tooltip = "Add an variable strength area element (VAREL)\nto a polygon\n - Right-click when active for dialog";
}

// Opens the options at each selection of the tool, whatever their state was before.
bool AddMLTool_c::GainCurToolFocus() {
  m_optionsOpen = 1;
  return true;
}

// The static type of *this picks the overload for this tool, which the base class could not do.
void AddMLTool_c::ShowOptions(ToolOptionWindows& windows) {
  windows.ShowOptions(*this);
}

bool AddMLTool_c::RightMouseDown(double x, double y) {
  if (arrays != nullptr) SelectAt(*arrays, MousePoint(x, y), false);
  return true;
}

bool AddMLTool_c::MouseDown(double x, double y) {
  // Cleared before any early return, so Added() cannot report the varel of an earlier press.
  m_added = nullptr;
  if (arrays == nullptr) return true;
  ArrayContainer_c& lists = *arrays;
  Cd p = MousePoint(x, y);
  Polygon_c* polygon = nullptr;
  // A press outside the polygons is no error: nothing is added and the result is still true.
  if (FindPolygonAt(lists, polygon, p, 1, 1) == 0 || polygon == nullptr) return true;
  const bool arel = IsArelPolygon(polygon);
  if (arel) {
    // On an arel the control point goes to the centre of the polygon, wherever in it the user
    // clicked.
    Cd centre{};
    if (!polygon->GetArelCentre(centre, 1)) return false;  // too concave: its popup is shown
    p = centre;
  }
  const std::int32_t layer = ActiveLayerOf(lists);
  const bool top = ActiveTopOf(lists);
  // Each kind checks its limits before it creates anything, so a refused press leaves the lists as
  // they were.
  switch (m_type) {
    case 13: {
      if (CheckVarelLimits(lists, type_name::kResistanceVA, polygon, 1) == 0) return false;
      auto* varel = NewVarel<MLRes_c>(lists, FixedKind::kResistanceVarels);
      if (varel == nullptr) return false;
      Place(lists, *varel, polygon, layer, p);
      varel->SetThickness(Default(lists, 2));
      varel->SetResistance(Default(lists, 3));
      varel->SetHead(Default(lists, 4));
      varel->Highlight();
      varel->SetExtra(false);
      // Stays 0 when the setting is off or the polygon is an arel. Otherwise the check at the
      // control point decides, for the active layer and boundary.
      std::int32_t use = 0;
      const bool useData = VarelToolSettingsOf().useSurfaceLeakageAquitardData;
      if (useData && !arel) use = CheckResistanceAquitardData(p, layer, top ? 1 : 0, 1);
      varel->SetUseAquitardData(use);
      if (useData && arel) ShowMessagePopup(varel_msg::kInformationTitle, varel_msg::kArelNoAquitard);
      Open(lists, FixedKind::kResistanceVarels, *varel);
      m_added = varel;
      return true;
    }
    case 14: {
      const Values_c* values = lists.Services().values;
      // The fallback derives the bed from the layer: the top of layer 3 is bed 2, its bottom is
      // bed 3. SBed() is not const, hence the cast.
      const std::int32_t bed = values != nullptr ? const_cast<Values_c*>(values)->SBed() : (top ? layer - 1 : layer);
      const std::int32_t maxLayers = values != nullptr ? values->IMaxNumOfLayers() : 6;
      // Only beds between two layers pass. With 6 layers these are 1 to 5; the top of layer 1 (bed
      // 0) and the bottom of layer 6 (bed 6) are refused.
      if (bed < 1 || bed >= maxLayers) {
        ShowErrorMessage(varel_msg::kLeakyBoundary);
        return false;
      }
      if (CheckVarelLimits(lists, type_name::kLeakyVA, polygon, 1) == 0) return false;
      auto* varel = NewVarel<MLLeaky_c>(lists, FixedKind::kLeakyVarels);
      if (varel == nullptr) return false;
      Place(lists, *varel, polygon, layer, p);
      // Must follow Place, which has stored the 0 or 1 of the active boundary in the same field.
      varel->SetBoundary(bed);
      varel->SetPorosity(Default(lists, 6));
      varel->SetResistance(Default(lists, 5));
      varel->Highlight();
      varel->SetExtra(false);
      std::int32_t use = 0;
      const bool useData = VarelToolSettingsOf().useLayerLeakageAquitardData;
      // Looks up by bed number, where the resistance kind passes layer and boundary.
      if (useData && !arel) use = CheckLeakyAquitardData(p, bed, 1);
      varel->SetUseAquitardData(use);
      if (useData && arel) ShowMessagePopup(varel_msg::kInformationTitle, varel_msg::kArelNoAquitard);
      Open(lists, FixedKind::kLeakyVarels, *varel);
      m_added = varel;
      return true;
    }
    // Takes a strength only, so neither the aquitard settings nor an arel polygon matter beyond
    // the placing.
    case 15: {
      if (CheckVarelLimits(lists, type_name::kGivenVA, polygon, 1) == 0) return false;
      auto* varel = NewVarel<MLGiven_c>(lists, FixedKind::kGivenVarels);
      if (varel == nullptr) return false;
      Place(lists, *varel, polygon, layer, p);
      varel->SetStrength(Default(lists, 1));
      varel->SetExtra(false);
      Open(lists, FixedKind::kGivenVarels, *varel);
      m_added = varel;
      return true;
    }
    // SetKind accepts any number; one without a case adds nothing.
    default: return false;
  }
}

// [SECTION] MoveMLTool_c
MoveMLTool_c::MoveMLTool_c(Toolkit_c* toolkit) : Tool_c("VA", "circle", toolkit) {
  m_tooltip = "Move a variable strength area element (VAREL)\nor select/highlight (right click)";
}

// Drops a drag whose release never reached the tool. The old element pointer may remain, but it is
// not used while m_picked is 0.
bool MoveMLTool_c::GainCurToolFocus() {
  m_buttonDown = 0;
  m_picked = 0;
  return true;
}

bool MoveMLTool_c::RightMouseDown(double x, double y) {
  if (arrays != nullptr) SelectAt(*arrays, MousePoint(x, y), true);
  return true;
}

bool MoveMLTool_c::MouseDown(double x, double y) {
  m_picked = 0;
  m_pickedElement = nullptr;
  // Set even when nothing is hit, so that moves during an empty drag return true and moves without
  // a press return false.
  m_buttonDown = 1;
  if (arrays == nullptr) return true;
  const Cd p = MousePoint(x, y);
  const double distance = ScaledSize(10);
  for (FixedKind kind : {FixedKind::kResistanceVarels, FixedKind::kLeakyVarels, FixedKind::kGivenVarels,
                         FixedKind::kMResistanceVarels, FixedKind::kPhreaticVarels}) {
    // Searches the layer lists only, and the first varel in reach ends both loops.
    for (AEMObject_c* o : arrays->Fixed(kind).layer) {
      auto* varel = static_cast<ML_c*>(o);
      if (!varel->IsNear(p, distance)) continue;
      m_pickedElement = varel;
      m_picked = 1;
      varel->Highlight();
      return true;
    }
  }
  return true;
}

bool MoveMLTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  if (m_buttonDown == 0) return false;
  if (m_picked == 0 || m_pickedElement == nullptr) return true;
  // A varel on an arel keeps its place at the centre. Clearing both flags ends the drag, so the
  // message comes once per press and the release does not move the varel.
  if (m_pickedElement->IsOnArel()) {
    ShowErrorMessage(varel_msg::kArelNoMove);
    m_pickedElement->Unhighlight();
    m_buttonDown = 0;
    m_picked = 0;
    return false;
  }
  const Cd p = MousePoint(x, y);
  const PolygonBase_c* polygon = m_pickedElement->GetPolygon();
  // Outside the polygon the varel waits at its last valid point and follows again when the pointer
  // returns.
  if (polygon != nullptr && polygon->IsPointInside(p)) m_pickedElement->Move(p);
  return true;
}

bool MoveMLTool_c::MouseUp(double x, double y) {
  if (m_picked != 0 && m_pickedElement != nullptr && arrays != nullptr) {
    ML_c* varel = m_pickedElement;
    const Cd p = MousePoint(x, y);
    if (varel->GetPolygon() != nullptr && varel->GetPolygon()->IsPointInside(p)) varel->Move(p);
    // Follows the last move, so that the change passed on is the final position.
    PropagateObjectChange(varel);
    varel->Unhighlight();
    // GetPolygon() gives the base type; node storages are updated only where it is a Polygon_c.
    if (auto* polygon = dynamic_cast<Polygon_c*>(varel->GetPolygon())) {
      ViewUpdate(*arrays, [polygon] { polygon->UpdateNodeStorages(); });
    }
  }
  m_buttonDown = 0;
  m_picked = 0;
  m_pickedElement = nullptr;
  // Runs after each release, also when no varel was held.
  if (arrays != nullptr) ViewUpdate(*arrays, [] { CheckVarelDefaults(1); });
  return true;
}

// [SECTION] Tool settings
VarelToolSettings& VarelToolSettingsOf() {
  // Created at the first call. Callers share this one object, so a change through the reference
  // applies from the next press.
  static VarelToolSettings settings;
  return settings;
}

}  // namespace aem
