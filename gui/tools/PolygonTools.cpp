/*
 * Builds polygons click by click and edits them by dragging, working on the polygon slots of the
 * current lists. Slot n, one past a list of n polygons, holds the polygon under construction, so
 * both tools allocate it before use and the editing loops run to n inclusive. An edit starts with
 * a press that records grabs, goes on with moves that apply and check them, and ends with a
 * release that joins, snaps and passes the change on. The polygons themselves are changed while
 * the drag runs, so a refused step has to be undone on them, back to the last accepted point.
 */
#include "gui/tools/PolygonTools.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Storages.hpp"
#include "gui/tools/ToolHelpers.hpp"
#include "gui/tools/Tools.hpp"

namespace aem {

// [SECTION] Polygon tools
namespace {

using namespace tool_helpers;  // Cd, the active layer, the lists' canvas

// The snapping stages run over the doublets: the nearer segment end of each doublet on the active
// layer (selected ones only, or all).
bool SnapToDoubletEnds(ArrayContainer_c& lists, Cd& point, double distance, bool selectedOnly) {
  // Without a handler the stage reports no move, the same as when nothing is near.
  const auto& snap = lists.Handlers(ModelKind::kDoublets).snapToNode;
  if (!snap) return false;
  const std::int32_t layer = ActiveLayerOf(lists);
  bool moved = false;
  for (AEMObject_c* o : lists.Doublets()) {
    const auto* e = dynamic_cast<const Element_c*>(o);
    if (e == nullptr || e->GetLayer() != layer || (selectedOnly && !o->IsSelected())) continue;
    // The point is handed from doublet to doublet, so a later one is tested against where an
    // earlier one left it.
    if (snap(o, point, distance)) moved = true;
  }
  return moved;
}

}  // namespace

NewPolygonTool_c::NewPolygonTool_c(Toolkit_c* toolkit) : Tool_c("+P", "addpl", toolkit) {
  m_tooltip = "Create a new polygon";
}

// Each click adds one corner. The polygon stays in its slot from click to click and joins the list
// only when it closes; that click also gives it a key and reports the change.
bool NewPolygonTool_c::MouseDown(double x, double y) {
  if (arrays == nullptr) return false;
  ArrayContainer_c& lists = *arrays;
  const double pick = ScaledSize(10);
  if (!CanAddPolygon(lists, true)) return false;
  // With 4 polygons in slots 0 to 3, the new one grows in slot 4, which must be allocated before
  // its pointer is used below.
  const std::int32_t n = lists.Polygons().Count();
  if (!AllocatePolygons(lists, n, n)) return false;
  m_newPolygon = PolygonSlot(lists, n);
  m_newPolygon->Highlight();

  // Stages: the first that moves the point ends the snapping.
  Cd point = MousePoint(x, y);
  auto stage = [&](const FixedList& list, bool nodes) {
    bool moved = false;
    for (AEMObject_c* o : list) {
      const auto* q = static_cast<const Polygon_c*>(o);
      if (nodes ? q->SnapToNode(point, pick, -1) : q->SnapToSide(point, pick)) moved = true;
    }
    return moved;
  };
  // The || stops at the first stage that moves the point, so nodes win over sides, selected
  // polygons over the rest, and doublets come last. Inside a stage the whole list is still run,
  // each polygon working on the point the previous one left.
  const bool snapped = stage(lists.SelectedPolygons(), true) || stage(lists.SelectedPolygons(), false) ||
                       stage(lists.Polygons(), true) || stage(lists.Polygons(), false) ||
                       SnapToDoubletEnds(lists, point, pick, true);
  if (!snapped) SnapToDoubletEnds(lists, point, pick, false);

  // A refused point also ends the rubber band, which is drawn only while m_drawing is set;
  // m_lastPoint keeps its old value.
  if (!m_newPolygon->AddPoint(point, pick)) {
    m_drawing = false;
    return false;
  }
  m_lastPoint = point;
  m_drawing = true;
  if (m_newPolygon->IsClosed()) {
    Polygon_c* polygon = AppendPolygonSlot(lists);
    // Dropped before the result is checked, so the tool keeps no pointer to the finished polygon
    // even when the append fails.
    m_newPolygon = nullptr;
    m_drawing = false;
    if (polygon == nullptr) return false;
    polygon->SetKey(NewPolygonKey(lists));
    polygon->Unhighlight();
    polygon->SetChanged(true);
    PropagateObjectChange(polygon);
  }
  return true;
}

bool NewPolygonTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  // Stored unsnapped: the band follows the bare pointer, while the click itself may land on nearby
  // geometry.
  m_mousePoint = MousePoint(x, y);
  return true;
}

bool NewPolygonTool_c::RightMouseDown(double x, double y) {
  if (arrays != nullptr) SelectPolygonAt(*arrays, MousePoint(x, y));
  return true;
}

// Drawn in the canvas's overlay (above the model's lines).
void NewPolygonTool_c::DrawOverlay() {
  if (!m_drawing) return;
  CanvasSink* c = ListCanvas();
  if (c == nullptr) return;
  c->SetPenColor(kHighlightedPen);
  DrawLine(*c, m_lastPoint, m_mousePoint);
}

PolygonJointTool_c::PolygonJointTool_c(Toolkit_c* toolkit) : Tool_c("P", "circle", toolkit) {
  m_tooltip = "Edit a polygon\n - Drag side to add node\n - Join nodes to delete\nor select/highlight (right click)";
}

// m_lastPoint and m_pickDistance are left alone, as they are read only during a drag and a press
// sets both before one starts.
void PolygonJointTool_c::Reset() {
  m_dragging = 0;
  m_nodes.clear();
  m_sides.clear();
}

bool PolygonJointTool_c::GainCurToolFocus() {
  Reset();
  return true;
}

bool PolygonJointTool_c::RightMouseDown(double x, double y) {
  if (arrays != nullptr) SelectPolygonAt(*arrays, MousePoint(x, y));
  return true;
}

// Takes at most one node per polygon. Polygons that share the place each add their own grab, which
// is what keeps them together during the drag.
void PolygonJointTool_c::GrabNodes(ArrayContainer_c& lists, Cd point, bool selectedOnly) {
  const std::int32_t n = lists.Polygons().Count();
  for (std::int32_t i = 0; i <= n; ++i) {
    Polygon_c* q = PolygonSlot(lists, i);
    if (q == nullptr || (selectedOnly && !q->IsSelected())) continue;
    Cd position{};
    std::int32_t index = -1;
    if (!q->FindNodeNear(point, position, index, m_pickDistance)) continue;
    // The node is tried at the pointer itself, so an accepted grab moves it at once: a node at
    // (100, 100) pressed at (103, 104) jumps there if the pick distance is 10. A refused one goes
    // back to its old position and is simply not grabbed.
    q->SetNode(index, point);
    if (!q->IsSelfIntersecting() && q->ElementsStayInside(0) != 0) {
      m_nodes.push_back({i, index});
    } else {
      q->SetNode(index, position);
    }
  }
}

bool PolygonJointTool_c::GrabSides(ArrayContainer_c& lists, Cd point, bool selectedOnly) {
  const std::int32_t n = lists.Polygons().Count();
  for (std::int32_t i = 0; i <= n; ++i) {
    Polygon_c* q = PolygonSlot(lists, i);
    if (q == nullptr || (selectedOnly && !q->IsSelected())) continue;
    Cd nearest{};
    std::int32_t side = 0;
    if (!q->FindSideNear(point, nearest, m_pickDistance, side)) continue;
    // Unlike a refused node, one refused side fails the whole press; the caller's Reset then drops
    // the sides already recorded.
    if (!q->CanInsertNode(point, side)) return false;
    m_sides.push_back({i, side});
  }
  return true;
}

bool PolygonJointTool_c::MouseDown(double x, double y) {
  Reset();
  if (arrays == nullptr) return false;
  ArrayContainer_c& lists = *arrays;
  m_pickDistance = ScaledSize(10);
  const std::int32_t n = lists.Polygons().Count();
  if (!AllocatePolygons(lists, n, n)) return false;
  const Cd point = MousePoint(x, y);

  // Which polygons have a node or a side near, and whether a selected one does.
  bool nodeHit = false, sideHit = false, selectedNode = false, selectedSide = false;
  // This pass only collects the four flags; at and k are scratch values. The grabbing has to wait
  // until all polygons are seen, because a selected one further on takes precedence.
  for (std::int32_t i = 0; i <= n; ++i) {
    const Polygon_c* q = PolygonSlot(lists, i);
    if (q == nullptr) continue;
    Cd at{};
    std::int32_t k = -1;
    const bool node = q->FindNodeNear(point, at, k, m_pickDistance);
    const bool side = q->FindSideNear(point, at, m_pickDistance, k);
    nodeHit = nodeHit || node;
    sideHit = sideHit || side;
    if (q->IsSelected()) {
      selectedNode = selectedNode || node;
      selectedSide = selectedSide || side;
    }
  }
  // Preference: nodes of selected polygons, their sides, nodes of any polygon, sides of any.
  bool ok = true;
  if (selectedNode) {
    GrabNodes(lists, point, true);
  } else if (selectedSide) {
    ok = GrabSides(lists, point, true);
  } else if (nodeHit) {
    GrabNodes(lists, point, false);
  } else if (sideHit) {
    ok = GrabSides(lists, point, false);
  }
  if (!ok) {
    Reset();
    return false;
  }
  m_lastPoint = point;
  // Set even when nothing was hit, so that MouseUp gets past its check and treats the press as a
  // selecting click.
  m_dragging = 1;
  return true;
}

// The node stays at the new point even when the answer is false. The caller must then call
// AbandonDrag with the same k to put it back.
bool PolygonJointTool_c::MoveGrabbedNode(ArrayContainer_c& lists, std::size_t k, Cd point) {
  Polygon_c* q = PolygonSlot(lists, m_nodes[k].polygon);
  if (q == nullptr) return false;
  q->SetNode(m_nodes[k].index, point);
  return !q->IsSelfIntersecting() && q->ElementsStayInside(1) != 0 &&
         q->CanJoinNode(m_pickDistance, m_nodes[k].index, point);
}

// Lists each polygon once and skips empty slots. Side grabs are not looked at, so a press that
// never became a node drag yields an empty list.
std::vector<Polygon_c*> PolygonJointTool_c::GrabbedPolygons(ArrayContainer_c& lists) const {
  std::vector<Polygon_c*> polygons;
  for (const Grab& g : m_nodes) {
    Polygon_c* q = PolygonSlot(lists, g.polygon);
    if (q != nullptr && std::find(polygons.begin(), polygons.end(), q) == polygons.end()) polygons.push_back(q);
  }
  return polygons;
}

// All grabs share m_lastPoint, since an accepted move puts every one of them on the same point.
// Those after k have not been moved yet and need no undoing. Reset must come after the loops
// because it clears the grabs they read.
void PolygonJointTool_c::AbandonDrag(ArrayContainer_c& lists, std::size_t k) {
  for (std::size_t j = 0; j <= k && j < m_nodes.size(); ++j) {
    if (Polygon_c* q = PolygonSlot(lists, m_nodes[j].polygon)) q->SetNode(m_nodes[j].index, m_lastPoint);
  }
  // The nodes stay where the last accepted move left them: an AREL control point goes back to
  // their centre, and the engine gets the polygons as shown.
  for (Polygon_c* q : GrabbedPolygons(lists)) {
    q->ElementsStayInside(0);
    q->UpdateNodeStorages();
    PropagateObjectChange(q);
  }
  Reset();
  if (lists.Services().beginViewUpdate) lists.Services().beginViewUpdate();
  RunPolygonChecks();
  if (lists.Services().endViewUpdate) lists.Services().endViewUpdate();
}

bool PolygonJointTool_c::MouseMoved(double x, double y, bool /*leftHeld*/) {
  if (m_dragging == 0 || arrays == nullptr) return true;
  ArrayContainer_c& lists = *arrays;
  const Cd point = MousePoint(x, y);
  // Either all nodes follow the pointer or the drag ends for all; after that m_dragging is 0 and
  // further moves and the release do nothing.
  for (std::size_t k = 0; k < m_nodes.size(); ++k) {
    if (!MoveGrabbedNode(lists, k, point)) {
      AbandonDrag(lists, k);
      return true;
    }
  }
  // A side becomes a node once the pointer has left it by more than the pick distance.
  if (!m_sides.empty()) {
    // One polygon with no side near the pointer is enough for left, but insertable needs every
    // grabbed side to accept the node. Otherwise polygons sharing the side would no longer match.
    bool left = false, insertable = true;
    for (const Grab& g : m_sides) {
      Polygon_c* q = PolygonSlot(lists, g.polygon);
      if (q == nullptr) {
        insertable = false;
        continue;
      }
      Cd nearest{};
      std::int32_t side = 0;
      if (!q->FindSideNear(point, nearest, m_pickDistance, side)) left = true;
      if (!q->CanInsertNode(point, g.index)) insertable = false;
    }
    if (left && insertable) {
      for (const Grab& g : m_sides) {
        // The new node follows the side's start node: a side starting at node 2 gives node 3.
        // Slots need no null check here, since an empty one has already cleared insertable. From
        // the next move on the grab is dragged as a node.
        if (PolygonSlot(lists, g.polygon)->InsertNode(point, g.index)) m_nodes.push_back({g.polygon, g.index + 1});
      }
      m_sides.clear();
    }
  }
  m_lastPoint = point;
  return true;
}

// Snaps all remaining grabs to one common target or none of them. The point is a local copy, so
// the caller's drop point is unchanged.
void PolygonJointTool_c::SnapDrop(ArrayContainer_c& lists, Cd point, const std::vector<bool>& joined) {
  const std::int32_t n = lists.Polygons().Count();
  const std::vector<Polygon_c*> grabbed = GrabbedPolygons(lists);
  // A grab joined into its neighbour now holds that neighbour, which stays where it is (and may be
  // the target of the others).
  auto isGrabbed = [&](std::int32_t polygon, std::int32_t node) {
    for (std::size_t k = 0; k < m_nodes.size(); ++k) {
      if (!joined[k] && m_nodes[k].polygon == polygon && m_nodes[k].index == node) return true;
    }
    return false;
  };
  const Polygon_c* targetPolygon = nullptr;
  auto nodeStage = [&](bool selectedOnly) {
    bool moved = false;
    for (std::int32_t i = 0; i <= n; ++i) {
      const Polygon_c* q = PolygonSlot(lists, i);
      if (q == nullptr || (selectedOnly && !q->IsSelected())) continue;
      for (std::int32_t k = 0; k < q->GetNodeCount(); ++k) {
        // Grabbed nodes already lie on the drop point and would otherwise match themselves at
        // distance 0. The first other node in range is taken, not the nearest, and later polygons
        // are tested from there.
        if (isGrabbed(i, k) || !IsWithinDistance(point, q->GetNode(k), m_pickDistance)) continue;
        point = q->GetNode(k);
        targetPolygon = q;
        moved = true;
        break;
      }
    }
    return moved;
  };
  auto sideStage = [&](bool selectedOnly) {
    bool moved = false;
    for (std::int32_t i = 0; i <= n; ++i) {
      const Polygon_c* q = PolygonSlot(lists, i);
      if (q == nullptr || (selectedOnly && !q->IsSelected())) continue;
      // The sides meeting at a dropped node touch the drop point, so a grabbed polygon would
      // always snap to itself.
      if (std::find(grabbed.begin(), grabbed.end(), q) != grabbed.end()) continue;
      if (q->SnapToSide(point, m_pickDistance)) moved = true;
    }
    return moved;
  };
  const bool snapped = nodeStage(true) || nodeStage(false) || sideStage(true) || sideStage(false) ||
                       SnapToDoubletEnds(lists, point, m_pickDistance, true) ||
                       SnapToDoubletEnds(lists, point, m_pickDistance, false);
  if (!snapped) return;
  // Dropping onto another node of a grabbed polygon may make it touch itself: accepted.
  const bool ownNode = targetPolygon != nullptr &&
                       std::find(grabbed.begin(), grabbed.end(), targetPolygon) != grabbed.end();
  // Joined grabs are saved too, to keep the indices in step with m_nodes.
  std::vector<Cd> before;
  for (const Grab& g : m_nodes) before.push_back(PolygonSlot(lists, g.polygon)->GetNode(g.index));
  for (std::size_t k = 0; k < m_nodes.size(); ++k) {
    if (joined[k]) continue;
    Polygon_c* q = PolygonSlot(lists, m_nodes[k].polygon);
    q->SetNode(m_nodes[k].index, point);
    // The self-intersection test is waived only for an own-node target; the ElementsStayInside
    // test holds in both cases.
    if ((ownNode || !q->IsSelfIntersecting()) && q->ElementsStayInside(0) != 0) continue;
    // Refused: the snap is undone, each node back where the drop left it.
    for (std::size_t j = 0; j <= k; ++j) {
      if (!joined[j]) PolygonSlot(lists, m_nodes[j].polygon)->SetNode(m_nodes[j].index, before[j]);
    }
    return;
  }
}

bool PolygonJointTool_c::MouseUp(double x, double y) {
  if (arrays == nullptr) return true;
  ArrayContainer_c& lists = *arrays;
  const Cd point = MousePoint(x, y);
  // Zero here means that the press was refused or the drag was abandoned, so the release must not
  // select anything.
  if (m_dragging == 0) return true;
  if (!m_nodes.empty()) {
    for (std::size_t k = 0; k < m_nodes.size(); ++k) {
      if (!MoveGrabbedNode(lists, k, point)) {
        AbandonDrag(lists, k);
        return true;
      }
    }
    // A node dropped onto its neighbour goes; the grab then holds the preceding node.
    std::vector<bool> joined(m_nodes.size(), false);
    for (std::size_t k = 0; k < m_nodes.size(); ++k) {
      Polygon_c* q = PolygonSlot(lists, m_nodes[k].polygon);
      // A falling node count is the sign of a join, for example from 5 to 4. The copy in at keeps
      // JoinNode away from the drop point that SnapDrop needs.
      const std::int32_t count = q->GetNodeCount();
      Cd at = point;
      q->JoinNode(m_pickDistance, m_nodes[k].index, at);
      joined[k] = q->GetNodeCount() < count;
    }
    SnapDrop(lists, point, joined);
  } else {
    // Reached by a click on nothing and by a side that was never pulled far enough to become a
    // node.
    SelectPolygonAt(lists, point);
  }
  for (Polygon_c* q : GrabbedPolygons(lists)) {
    q->ElementsStayInside(0);  // a join or snap undone: the AREL control point follows the nodes back
    PropagateObjectChange(q);
    q->UpdateNodeStorages();
  }
  Reset();
  RunPolygonChecks();
  return true;
}

}  // namespace aem
