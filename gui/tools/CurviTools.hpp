// The curvilinear tools: "+S" draws elements into strings, "S" reshapes them, "+SD" and "SD" add
// and move string data points.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "gui/model/Curvilinear.hpp"
#include "gui/tools/Tools.hpp"

namespace aem {

// [SECTION] Curvilinear tools
// The curvilinear tools' settings. Owned by those tools (CurviTools.cpp); one for the process,
// never reset.
struct CurviToolSettings {
  // 0 continuous strings, 1 discontinuous strings, 2 a new string per element.
  std::int32_t newOption = 0;
  // 0 keep strings continuous (merge), 1 allow discontinuities (merge), 2 allow them (no merge).
  std::int32_t moveOption = 0;
  // The view's settings "Show '+S' Tool Dialog", "Show 'S' Tool Dialog", "Show '+SD' Tool
  // Dialog"; none set: the options open.
  const bool* showNewDialog = nullptr;
  const bool* showMoveDialog = nullptr;
  const bool* showAddCUDialog = nullptr;
};
CurviToolSettings& CurviToolSettingsOf();

namespace curvi_tool_msg {
inline constexpr const char* kNewTooltip =
    "Create a String of curvilinear elements\n - Right-click when active for dialog";
inline constexpr const char* kMoveTooltip =
    "Edit a String of curvilinear elements\n - Right-click when active for dialog\nor select/highlight an element "
    "(right click)";
inline constexpr const char* kAddCUTooltip = "Add a curvilinear String Data (SD) point\n - Right-click when active for dialog";
inline constexpr const char* kMoveCUTooltip = "Move a curvilinear String Data (SD) point\nor select/highlight (right click)";
inline constexpr const char* kNewOptionsTitle = "Select Curvilinear String Type";
inline constexpr const char* kMoveOptionsTitle = "Adjust Curvilinear String Options";
inline constexpr const char* kAddCUOptionsTitle = "Select String Data Point (SD) Type";
}  // namespace curvi_tool_msg

// The curvilinear tools: while one has the focus the values show the strings' details, and the
// right button selects what the tool works on (elements or data points), or else the polygon under
// the point.
class CurviTool_c : public Tool_c {
 public:
  enum class Picks { kElements, kDataPoints };
  CurviTool_c(const char* label, const char* icon, Toolkit_c* toolkit, Picks picks);
  bool GainCurToolFocus() override;
  bool LoseCurToolFocus() override;
  bool RightMouseDown(double x, double y) override;

 private:
  Picks m_picks;
};

class NewCurviTool_c : public CurviTool_c {
 public:
  explicit NewCurviTool_c(Toolkit_c* toolkit);
  ~NewCurviTool_c() override;
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double, double) override { return true; }
  void ShowOptions(ToolOptionWindows& windows) override;

  // The element being drawn (null between elements) and the click it waits for (0 its start).
  CurviElement_c* NewElement() const { return m_newElement; }
  std::int32_t ClickStage() const { return m_clickStage; }

 private:
  void Finish(CurviElement_c* element, std::complex<double> p);

  CurviElement_c* m_newElement = nullptr;
  std::complex<double> m_neighbourAnchor{0.0, 0.0};
  std::int32_t m_continuing = 0;
  std::int32_t m_clickStage = 0;
  double m_tol = 10.0;
};

class MoveCurviTool_c : public CurviTool_c {
 public:
  explicit MoveCurviTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double x, double y) override;
  void ShowOptions(ToolOptionWindows& windows) override;

 private:
  void DragMid(std::complex<double> p);
  void MoveNode(std::complex<double> p);
  std::vector<CurviElement_c*> Grabbed() const;

  CurviElement_c* m_prevElement = nullptr;
  CurviElement_c* m_midElement = nullptr;
  CurviElement_c* m_nextElement = nullptr;
  std::complex<double> m_lastPoint{0.0, 0.0};
  std::int32_t m_dragStarted = 0;
  std::int32_t m_detach = 0;
  double m_tol = 10.0;
};

class AddCUTool_c : public CurviTool_c {
 public:
  explicit AddCUTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double, double, bool) override { return true; }
  bool MouseUp(double, double) override { return true; }
  void ShowOptions(ToolOptionWindows& windows) override;

  // The kind of data point a click adds (the options window's choice).
  std::int32_t DataPointType() const { return m_dataPointType; }
  void SetDataPointType(std::int32_t type) { m_dataPointType = type; }
  // The data point the last press added.
  CU_c* NewDataPoint() const { return m_newDataPoint; }

 private:
  std::int32_t m_dataPointType = 6;
  CU_c* m_newDataPoint = nullptr;
};

class MoveCUTool_c : public CurviTool_c {
 public:
  explicit MoveCUTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double x, double y) override;

 private:
  CU_c* m_dataPoint = nullptr;
};

}  // namespace aem
