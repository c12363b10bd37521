// The parts the tools' "Select ... Type" options windows share (Dear ImGui, inside the window).
#pragma once

#include <cstdint>

#include "gui/tools/Tools.hpp"

namespace aem {

// Each tool's options window is defined in the file of its window state.
class ToolOptionPanels final : public ToolOptionWindows {
 public:
  void ShowOptions(AddWellTool_c& tool) override;    // WellToolOptions.cpp
  void ShowOptions(AddMLTool_c& tool) override;      // VarelPanel.cpp
  void ShowOptions(AddATTool_c& tool) override;      // AquitardPanel.cpp
  void ShowOptions(NewCurviTool_c& tool) override;   // CurvilinearPanel.cpp
  void ShowOptions(MoveCurviTool_c& tool) override;  // CurvilinearPanel.cpp
  void ShowOptions(AddCUTool_c& tool) override;      // CurvilinearPanel.cpp
  void ShowOptions(TraceTool_c& tool) override;      // GeneralToolWindows.cpp
  void ShowOptions(ZoomTool& tool) override;         // GeneralToolWindows.cpp
};
// The options windows; they hold no state of their own (one for the process).
ToolOptionWindows& ToolOptions();

// "Current boundary is on Top|Bottom of Layer N", centred: the boundary the values hold.
void CurrentBoundaryHeading();
// A radio button that chooses the kind; noted under its label.
void KindChoice(const char* label, std::int32_t& kind, std::int32_t value);
// The kind's default value, indented under its button: an edit chooses the kind. The field's frame
// is noted under the label.
void KindDefault(const char* label, float& field, std::int32_t& kind, std::int32_t value);
// The separator and the "Close" button (noted as "<title> Close"); Escape in the window closes it too.
void OptionsCloseRow(const char* title, bool& open);

}  // namespace aem
