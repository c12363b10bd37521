// The canvas's line stores in the window: each a render-engine line container that merges the
// segments of one colour and width into one mesh and draws them into the frame's pass.
#pragma once

#include <memory>

#include "gui/core/Canvas.hpp"
#include "sre/LineContainer.hpp"

namespace aem {

class LineContainerStore : public LineStore {
 public:
  void AddSegment(const CanvasPoint& a, const CanvasPoint& b, const LineColor& color, float width) override;
  void Clear() override { m_lines.clear(); }
  void Draw(sre::RenderPass& pass, float dx, float dy) override { m_lines.draw(pass, glm::vec3(dx, dy, 0.0f)); }

 private:
  sre::LineContainer m_lines;
  std::vector<glm::vec3> m_segment = std::vector<glm::vec3>(2);
};

// The factory of the window's canvas stores.
LineStoreFactory LineContainerStores();

}  // namespace aem
