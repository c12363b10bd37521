// The aquifer tools: "+AQ" sets the global aquifer or adds an inhomogeneity, "AQ" moves one.
#pragma once

#include <cstdint>

#include "gui/model/Aquifers.hpp"
#include "gui/tools/Tools.hpp"

namespace aem {

// [SECTION] Tools
// "+AQ": outside every polygon the active layer's global panel; inside one a new inhomogeneity.
class AddPolyAQTool_c : public Tool_c {
 public:
  explicit AddPolyAQTool_c(Toolkit_c* toolkit);
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double, double, bool) override { return true; }
  bool MouseUp(double, double) override { return true; }
  bool RightMouseDown(double x, double y) override;
};

// "AQ": drags an inhomogeneity within its polygon.
class MovePolyAQTool_c : public Tool_c {
 public:
  explicit MovePolyAQTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double x, double y) override;
  bool RightMouseDown(double x, double y) override;

  // The inhomogeneity the press picked (null when none), and whether it is being dragged.
  PolyAquifer_c* Picked() const { return m_polyAquifer; }
  bool Dragging() const { return m_dragging != 0; }

 private:
  std::int32_t m_dragging = 0;
  PolyAquifer_c* m_polyAquifer = nullptr;
};

}  // namespace aem
