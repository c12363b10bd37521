// The tools that belong to no kind: "E" opens the panels of the objects under the pointer, "CR"
// and "TR" hand a clicked point to the engine's TRACE module, "Z" pans and zooms. Their windows
// ("Trace Elevation", "Zoom") are drawn in GeneralToolWindows.cpp.
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/model/ArrayContainer.hpp"
#include "gui/tools/Tools.hpp"

namespace aem {

namespace general_tool_msg {
inline constexpr const char* kSectionInputCross =
    "Please complete SECTION INPUT in the Command Console before using the Cross Tool.";
inline constexpr const char* kSectionInputTrace =
    "Please complete SECTION INPUT in the Command Console before using the Trace Tool.";
inline constexpr const char* kCursorOff =
    "The cursor has been turned off in the TRACE module. Please turn it back on before using this tool.";
}  // namespace general_tool_msg


class EditTool_c : public Tool_c {
 public:
  explicit EditTool_c(Toolkit_c* toolkit);
  // Opens the panels of the objects within 8 pixels, by phases; the global aquifer of the active
  // layer when nothing is hit.
  bool MouseDown(double x, double y) override;
  // The highlights of the press go.
  bool MouseUp(double x, double y) override;
  bool MouseMoved(double, double, bool) override { return true; }
  const std::vector<AEMObject_c*>& PressHighlights() const { return m_pressHighlights; }
  double PickDistance() const { return m_pickDistance; }

 private:
  double m_pickDistance = 0.0;
  std::vector<AEMObject_c*> m_pressHighlights;
};

// "CR": the clicked point for the engine's requests, shown as a mark.
class CrossTool_c : public Tool_c {
 public:
  explicit CrossTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool LoseCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double, double, bool) override { return true; }
  bool MouseUp(double, double) override { return true; }
  // The point is taken, then the last repeatable TRACE command runs again.
  bool RightMouseDown(double x, double y) override;
  void DrawOverlay() override;
  std::complex<double> GetCoordinate() override { return m_point; }
  bool HasCursor() override { return m_cursorOn; }
  void SetCursor(bool on) override;

 protected:
  CrossTool_c(const char* label, const char* tooltip, const char* sectionInputText, Toolkit_c* toolkit);
  // The refusals of section input in progress and of the TRACE cursor switched off (the latter
  // also leaves the toolkit without a current tool); true when the tool may go on.
  bool MayUse();
  bool TakePoint(double x, double y);

  std::complex<double> m_point{0.0, 0.0};
  bool m_cursorOn = false;

 private:
  const char* m_sectionInputText;
};

// "TR": as "CR", and each click starts a pathline at the elevation of its options window.
class TraceTool_c : public CrossTool_c {
 public:
  explicit TraceTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool RightMouseDown(double x, double y) override { return MouseDown(x, y); }
  // "Trace Elevation" (GeneralToolWindows.cpp).
  void ShowOptions(ToolOptionWindows& windows) override;
  // "trace", and the elevation unless the console is in section mode.
  std::string CommandText() const;
  // The elevation of the options window.
  float Elevation() const { return m_elevation; }
  void SetElevation(float elevation) { m_elevation = elevation; }

 private:
  float m_elevation = 0.0f;
};

// "Z": drags pan the view; the "Zoom" window's buttons zoom it.
class ZoomTool : public Tool_c {
 public:
  explicit ZoomTool(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double x, double y) override;
  // "Zoom" (GeneralToolWindows.cpp).
  void ShowOptions(ToolOptionWindows& windows) override;
  // One frame of the "Zoom" window: "-" held adds 0.3334, "+" held takes it away; once the sum
  // exceeds 1 in size, its whole part is returned (to zoom by) and the sum starts again at 0.
  std::int32_t AdvanceZoomSteps(bool minusHeld, bool plusHeld);
  // Accumulated steps of the "Zoom" window's buttons; cleared when the tool becomes current.
  float ZoomSteps() const { return m_zoomSteps; }

 private:
  float m_zoomSteps = 0.0f;
};

}  // namespace aem
