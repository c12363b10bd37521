// The polygon tools: "+P" builds a polygon click by click, "P" drags its nodes and sides.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "gui/model/Polygons.hpp"
#include "gui/tools/Tools.hpp"

namespace aem {

// [SECTION] Polygon tools
// "+P": builds a new polygon in the slot past the list, click by click, each click snapped onto
// nearby geometry; the closed polygon joins the list under a new key.
class NewPolygonTool_c : public Tool_c {
 public:
  explicit NewPolygonTool_c(Toolkit_c* toolkit);
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double, double) override { return true; }
  bool RightMouseDown(double x, double y) override;
  // The rubber band from the last accepted point to the pointer.
  void DrawOverlay() override;
  bool Drawing() const { return m_drawing; }
  std::complex<double> LastPoint() const { return m_lastPoint; }

 private:
  Polygon_c* m_newPolygon = nullptr;
  bool m_drawing = false;
  std::complex<double> m_mousePoint{0.0, 0.0};
  std::complex<double> m_lastPoint{0.0, 0.0};
};

// "P": drags nodes (of every polygon that shares the grabbed place), turns a dragged side into a
// new node, removes a node dropped onto its neighbour; a click selects.
class PolygonJointTool_c : public Tool_c {
 public:
  // A grabbed node or side: the polygon's index (the list's count for the polygon under
  // construction) and the node (for a side, the node it starts at).
  struct Grab {
    std::int32_t polygon;
    std::int32_t index;
  };
  explicit PolygonJointTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double x, double y) override;
  bool RightMouseDown(double x, double y) override;
  const std::vector<Grab>& GrabbedNodes() const { return m_nodes; }
  const std::vector<Grab>& GrabbedSides() const { return m_sides; }
  bool Dragging() const { return m_dragging != 0; }

 private:
  // Grabs of the nodes (or sides) within the pick distance, of selected polygons only or of all.
  void GrabNodes(ArrayContainer_c& lists, std::complex<double> point, bool selectedOnly);
  bool GrabSides(ArrayContainer_c& lists, std::complex<double> point, bool selectedOnly);
  // Node k of the grabs moved to the point: false when its polygon would be refused.
  bool MoveGrabbedNode(ArrayContainer_c& lists, std::size_t k, std::complex<double> point);
  // The grabs up to k back at the last accepted point; the drag ends.
  void AbandonDrag(ArrayContainer_c& lists, std::size_t k);
  // The release point snapped by stages; the grabs not joined into a neighbour follow it.
  void SnapDrop(ArrayContainer_c& lists, std::complex<double> point, const std::vector<bool>& joined);
  std::vector<Polygon_c*> GrabbedPolygons(ArrayContainer_c& lists) const;
  void Reset();

  std::vector<Grab> m_nodes;  // grows as needed
  std::vector<Grab> m_sides;
  std::int32_t m_dragging = 0;
  std::complex<double> m_lastPoint{0.0, 0.0};
  double m_pickDistance = 0.0;
};

}  // namespace aem
