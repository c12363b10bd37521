// The view's modes and tools: the "Input" and "Result" toolkits with their tools, the current
// toolkit (the mode), the toolbars shown, and the mouse events handed to the current tool. What it
// needs of the rest of the view comes through ModesHost. Implemented in ViewModes.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/tools/Tools.hpp"

namespace aem {

class ModesHost {
 public:
  virtual ~ModesHost() = default;
  virtual void RequestFrame() = 0;
  // Section mode, or the console takes a section's input: no switch to input mode.
  virtual bool SectionBusy() const = 0;
  virtual void ShowModeError(const std::string& text) = 0;
  // The current toolkit changed: the canvas, the title and the basemap follow the mode; with
  // activity also the canvas overlays and the engine's TRACE menu.
  virtual void ModeChanged(bool resultsMode, bool activity) = 0;
};

// The tools' windows that the Settings menu shows or hides.
enum class ToolDialog { kAddWell, kNewCurvi, kMoveCurvi, kAddCU };

class ModesAndTools {
 public:
  // The host outlives the modes.
  explicit ModesAndTools(ModesHost& host) : m_host(host) {}
  ~ModesAndTools();
  ModesAndTools(const ModesAndTools&) = delete;
  ModesAndTools& operator=(const ModesAndTools&) = delete;

  // [SECTION] Toolkits
  // Both toolkits and their tools, the aquifer tools behind "P" in the old configuration. Input
  // mode.
  void CreateTools(bool oldConfiguration, ToolViewHost* host);
  // The toolkits and tools go.
  void Clear();
  Toolkit_c* CurrentToolkit() const { return m_currentToolkit; }
  Toolkit_c* InputToolkit() const { return m_inputToolkit.get(); }
  // Whether a tool shows its window.
  bool ToolDialogShown(ToolDialog d) const { return this->*ToolDialogFlag(d); }
  void SetToolDialogShown(ToolDialog d, bool on) { this->*ToolDialogFlag(d) = on; }
  // The string tools read their windows' flags from here, until Clear.
  void UseToolDialogFlags();
  // The toolbars place themselves again on their next draw.
  void RequestRecentre();

  // [SECTION] Modes
  bool IsInputMode() const;
  bool IsResultsMode() const;
  void SetInputMode();
  void SetResultsMode();
  // F1 and F2: the toolbar flips, and the mode follows when it differs.
  void ToggleInputMode();
  void ToggleResultsMode();
  // Results mode with its toolbar (after a solve); nothing in results mode.
  void SwitchToResultsMode();
  bool ToolbarShown(bool results) const { return results ? m_showResultsToolkit : m_showInputToolkit; }
  void ShowToolbar(bool results, bool on) { (results ? m_showResultsToolkit : m_showInputToolkit) = on; }
  // "Auto-Toggle Results Activity": input mode also leaves the overlays and TRACE.
  bool AutoToggleResultsActivity() const { return m_autoToggleResultsActivity; }
  void SetAutoToggleResultsActivity(bool on) { m_autoToggleResultsActivity = on; }

  // [SECTION] Current tool
  bool HasCurrentTool() const { return m_currentToolkit != nullptr && m_currentToolkit->CurrentTool() != nullptr; }
  bool HasCursorTool() const;
  // The engine switched its TRACE cursor off: the current tool's mark goes.
  void CursorOff();
  // The "+S" tool is current.
  bool DrawingCurviElement() const;
  // The tool with the label becomes current in the current toolkit (Testing menu).
  void SelectTool(const char* label);
  // Mouse events in world coordinates: button 1 left, 3 right; true when a tool took the event.
  bool ToolMouseDown(double x, double y, int button);
  bool ToolMouseMove(double x, double y, bool leftHeld);
  bool ToolMouseUp(double x, double y, int button);
  // The current tool's point for the engine; without a toolkit an "Error" popup and (0, 0).
  void GetCoordinate(double& x, double& y);

  // [SECTION] Frame
  // The shown toolbars below top and the current tool's options; consoleKeeps: the console has
  // (or is to get) the keys, and consoleShown takes them back from a toolbar that took them.
  void DrawToolbars(bool& escapePressed, bool consoleKeeps, bool consoleShown, float top);
  void DrawToolOverlay();

 private:
  // The member that holds the window flag of d.
  static bool ModesAndTools::*ToolDialogFlag(ToolDialog d);

  ModesHost& m_host;
  std::unique_ptr<Toolkit_c> m_inputToolkit;
  std::unique_ptr<Toolkit_c> m_resultsToolkit;
  Toolkit_c* m_currentToolkit = nullptr;
  std::vector<std::unique_ptr<Tool_c>> m_tools;  // both toolkits' tools, owned here
  bool m_showInputToolkit = false;
  bool m_showResultsToolkit = false;
  bool m_autoToggleResultsActivity = true;
  bool m_showAddWellToolDialog = true;
  bool m_showNewCurviToolDialog = true;
  bool m_showMoveCurviToolDialog = true;
  bool m_showAddCUToolDialog = true;
};

}  // namespace aem
