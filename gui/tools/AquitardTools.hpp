// The aquitard tools of the "Input" toolkit: "+AT" adds a data point of the chosen kind to the
// polygon under the cursor and opens its panel; "AT" drags a point of the active layer and
// boundary. Both select aquitard points (or, failing that, a polygon) with the right button.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/tools/Tools.hpp"

namespace aem {

class AT_c;

namespace aquitard_msg {
inline constexpr const char* kArelRefused = "AREL polygons may not contain aquitard (AT) points.";
inline constexpr const char* kLeakyOnTop =
    "Resistivity points for leaky elements cannot be added to the current aquifer boundary.";
inline constexpr const char* kOptionsTitle = "Select Aquitard Type";
}  // namespace aquitard_msg

class AddATTool_c : public Tool_c {
 public:
  explicit AddATTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double, double, bool) override { return true; }
  bool MouseUp(double, double) override { return true; }
  bool RightMouseDown(double x, double y) override;
  void ShowOptions(ToolOptionWindows& windows) override;
  // The point the last press added (null when none was).
  AT_c* Added() const { return m_added; }
  // The kind a click adds: 19 resistance, 20 leaky, 21 head.
  std::int32_t Kind() const { return m_atType; }
  void SetKind(std::int32_t kind) { m_atType = kind; }

 private:
  AT_c* m_added = nullptr;
  std::int32_t m_atType = 21;
  double m_pickDistance = 0.0;
};

class MoveATTool_c : public Tool_c {
 public:
  explicit MoveATTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double x, double y) override;
  bool RightMouseDown(double x, double y) override;

  // The left button is down over the canvas; a point is grabbed; the point held (null when none).
  bool ButtonDown() const { return m_buttonDown != 0; }
  bool Grabbed() const { return m_grabbed != 0; }
  AT_c* Held() const { return aquitard; }

 private:
  std::int32_t m_buttonDown = 0;
  std::int32_t m_grabbed = 0;
  AT_c* aquitard = nullptr;
  double m_pickDistance = 0.0;
};

}  // namespace aem
