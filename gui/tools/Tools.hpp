// Mouse tools and toolkits. A tool receives the canvas's mouse events in world coordinates while
// it is the current tool of its toolkit; the toolkit shows its tools as a toolbar of toggle
// buttons (ToolbarWindow.cpp), keeps the current tool, shows its options and answers the engine's
// requests for a coordinate. The view owns the tools; a toolkit only points at them.
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/core/UserMessages.hpp"

namespace aem {

class Toolkit_c;
class AddATTool_c;
class AddCUTool_c;
class AddMLTool_c;
class AddWellTool_c;
class MoveCurviTool_c;
class NewCurviTool_c;
class TraceTool_c;
class ZoomTool;

// What the tools and their windows need of the view. The view sets itself into its toolkits for
// their life (Toolkit_c::SetViewHost); tests set fakes. Defaults do nothing.
class ToolViewHost {
 public:
  virtual ~ToolViewHost() = default;
  // The camera moves by the difference between the view's stored mouse position and the point.
  virtual void PanCamera(double /*x*/, double /*y*/) {}
  // Zooms the camera by the step count (positive: out).
  virtual void ZoomCameraSteps(std::int32_t /*steps*/) {}
  // The mouse cursor of the kind (3: move) until the matching end.
  virtual void BeginToolCursor(int /*kind*/) {}
  virtual void EndToolCursor(int /*kind*/) {}
  // The view's pending Escape request, which a focused tool window consumes (null: none).
  virtual bool* PendingEscape() { return nullptr; }
};

// The tools' options windows as a tool's ShowOptions reaches them: the window's panels implement
// it (gui/panels) and the view passes it to the current tool. Defaults show nothing.
class ToolOptionWindows {
 public:
  virtual ~ToolOptionWindows() = default;
  virtual void ShowOptions(AddWellTool_c& /*tool*/) {}
  virtual void ShowOptions(AddMLTool_c& /*tool*/) {}
  virtual void ShowOptions(AddATTool_c& /*tool*/) {}
  virtual void ShowOptions(NewCurviTool_c& /*tool*/) {}
  virtual void ShowOptions(MoveCurviTool_c& /*tool*/) {}
  virtual void ShowOptions(AddCUTool_c& /*tool*/) {}
  virtual void ShowOptions(TraceTool_c& /*tool*/) {}
  virtual void ShowOptions(ZoomTool& /*tool*/) {}
};

namespace tool_msg {
inline constexpr const char* kNoTool =
    "This command requires a coordinate. Please select a tool, for example the 'CR' (Cross) tool, and use it to "
    "select a point.";
inline constexpr const char* kNoCoordinate =
    "NURVA requested a coordinate but current tool does not provide coordinates -- please select, for example, the "
    "'CR' (Cross) tool.";
inline constexpr const char* kMissingTooltip = "MISSING TOOLTIP";
inline constexpr const char* kPlaceholderTooltip = "Placeholder Tool (under construction)";
}  // namespace tool_msg

inline constexpr std::size_t kToolLabelLength = 64;

class Tool_c {
 public:
  // Appends the tool to the toolkit's tools. The icon name is not kept.
  Tool_c(const char* label, const char* icon, Toolkit_c* toolkit);
  virtual ~Tool_c() = default;
  Tool_c(const Tool_c&) = delete;
  Tool_c& operator=(const Tool_c&) = delete;

  // Whether the tool accepts becoming (or stops being) the current tool.
  virtual bool GainCurToolFocus() { return true; }
  virtual bool LoseCurToolFocus() { return true; }
  virtual bool MouseDown(double x, double y) = 0;
  virtual bool MouseMoved(double x, double y, bool leftHeld) = 0;
  virtual bool MouseUp(double x, double y) = 0;
  virtual bool RightMouseDown(double /*x*/, double /*y*/) { return true; }
  virtual bool RightMouseUp(double /*x*/, double /*y*/) { return true; }
  virtual void DrawOverlay() {}
  // The tool's options window, shown by the windows given; the base shows none.
  virtual void ShowOptions(ToolOptionWindows& /*windows*/) {}
  // Tools that give no coordinate: an "Error" popup, then (0, 0).
  virtual std::complex<double> GetCoordinate();
  virtual bool HasCursor() { return false; }
  virtual void SetCursor(bool /*on*/) {}

  const char* Label() const { return m_label; }
  // The view host of the tool's toolkit (null: none).
  ToolViewHost* ViewHost() const;
  // A label beginning with "##" shows no text.
  bool ShowsLabel() const { return !(m_label[0] == '#' && m_label[1] == '#'); }
  const std::string& Tooltip() const { return m_tooltip; }
  // The tool's options window is open; its close box and the toolbar's right click change it.
  bool OptionsOpen() const { return m_optionsOpen != 0; }
  void SetOptionsOpen(bool open) { m_optionsOpen = open ? 1 : 0; }
  // The options window places itself again on its next draw.
  bool RecentreOptions() const { return m_recentreOptions != 0; }
  void SetRecentreOptions(bool on) { m_recentreOptions = on ? 1 : 0; }

 protected:
  char m_label[kToolLabelLength + 1] = {};
  Toolkit_c* m_toolkit = nullptr;
  std::uint8_t m_optionsOpen = 0;
  std::string m_tooltip = tool_msg::kMissingTooltip;
  std::uint8_t m_recentreOptions = 0;
};

// A placeholder whose mouse events do nothing.
class BlankTool_c : public Tool_c {
 public:
  BlankTool_c(const char* label, const char* icon, Toolkit_c* toolkit);
  bool MouseDown(double, double) override { return true; }
  bool MouseMoved(double, double, bool) override { return true; }
  bool MouseUp(double, double) override { return true; }
};

class Toolkit_c {
 public:
  explicit Toolkit_c(const char* name);
  virtual ~Toolkit_c() = default;
  Toolkit_c(const Toolkit_c&) = delete;
  Toolkit_c& operator=(const Toolkit_c&) = delete;

  const char* Name() const { return m_name; }
  Tool_c* CurrentTool() const { return m_curTool; }
  const std::vector<Tool_c*>& Tools() const { return m_tools; }
  // Set by the view that owns the toolkit, for the toolkit's life.
  void SetViewHost(ToolViewHost* host) { m_viewHost = host; }
  ToolViewHost* ViewHost() const { return m_viewHost; }
  // A tool's constructor appends the tool.
  void AddTool(Tool_c* tool) { m_tools.push_back(tool); }

  // The current tool loses focus; no tool is current.
  void ClearCurTool();
  // The last tool with that label becomes current when it accepts; false when none has it.
  bool SelectToolByLabel(const std::string& label);
  // A click on the button of tool i (toolbar): selects it, or deselects it when it is current.
  void ToolButtonClicked(std::size_t i);
  // The right mouse button over the toolbar while a tool is current: its options open.
  void OpenCurToolOptions();
  // The view's Escape request reaches the toolbar: true when it deselected the current tool.
  bool EscapeCurTool();
  // The toolbar window (Dear ImGui, ToolbarWindow.cpp); its close box clears open. An Escape
  // request is consumed by a current tool, or closes the window.
  void ShowToolbar(bool& open, bool& escapePressed, bool consoleFocused, float menuBarHeight);
  void ShowCurToolOptions(ToolOptionWindows& windows);
  std::complex<double> GetCoordinate();

  bool MouseDown(double x, double y);
  bool MouseMoved(double x, double y, bool leftHeld);
  bool MouseUp(double x, double y);
  bool RightMouseDown(double x, double y);
  bool RightMouseUp(double x, double y);
  void DrawOverlay();

  void RequestRecentre();
  // The toolbar places itself again on its next draw.
  bool RecentreRequested() const { return m_recentre != 0; }
  // The toolbar got the focus on its last draw without a click into it.
  bool FocusArrivedUnasked() const { return m_focusArrivedUnasked; }

 private:
  void MakeCurrent(Tool_c* tool);

  Tool_c* m_curTool = nullptr;
  std::vector<Tool_c*> m_tools;
  char m_name[kToolLabelLength + 1] = {};
  std::uint8_t m_recentre = 0;
  bool m_placed = false;  // the toolbar window was placed once
  bool m_focused = false;  // the toolbar window had the focus on its last draw
  // The toolbar got the focus on its last draw without a click into it.
  bool m_focusArrivedUnasked = false;
  bool m_clickedLastFrame = false;  // a click into the toolbar on its last draw
  ToolViewHost* m_viewHost = nullptr;
};

// A mouse position as the tools take it: in map coordinates, as the view gives it (its view origin
// plus a single-precision offset, so a single's step near the origin and not at 5.7e6).
std::complex<double> MousePoint(double x, double y);

// n pixels in world units of the canvas (n when no canvas is known).
double ScaledSize(double n);

// Re-centre flags of the property panels: each panel registers its flag once; RecentreAllPanels
// sets them all so that each panel places itself again when it is next shown.
void RegisterPanelRecentreFlag(bool* flag);
void RecentreAllPanels();

}  // namespace aem
