/*
 * Turns each canvas line into a two-point line mesh for the render engine. Every call of the
 * factory makes a new, empty store under shared ownership.
 */
#include "gui/view/NurvaCanvas.hpp"

#include "sre/Color.hpp"
#include "sre/Mesh.hpp"

namespace aem {

// The two-element buffer is overwritten on each call, so adding a segment builds no new point
// vector here.
void LineContainerStore::AddSegment(const CanvasPoint& a, const CanvasPoint& b, const LineColor& color, float width) {
  m_segment[0] = glm::vec3(a.x, a.y, a.z);
  m_segment[1] = glm::vec3(b.x, b.y, b.z);
  m_lines.add(m_segment, sre::Color(color.r, color.g, color.b, color.a), width, sre::MeshTopology::Lines);
}

LineStoreFactory LineContainerStores() {
  return [] { return std::make_shared<LineContainerStore>(); };
}

}  // namespace aem
