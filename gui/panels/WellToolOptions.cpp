// The "+WL" tool's options window "Select Well Type".
#include <imgui.h>

#include "gui/core/EngineRoutines.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/panels/ToolOptions.hpp"
#include "gui/tools/WellTools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

void DrawAddWellToolOptions(AddWellTool_c& tool) {
  // CenterNextWindow works on a local copy, and its value afterwards is stored back in the tool.
  bool recentre = tool.RecentreOptions();
  CenterNextWindow(recentre);
  tool.SetRecentreOptions(recentre);
  bool open = tool.OptionsOpen();
  if (ImGui::Begin("Select Well Type", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    CenteredHeadingNumber("Current Layer number is ", ENGactivelayer());
    ImGui::PushItemWidth(FieldWidth());
    FocusFirstInput();
    InputNumber("Default Radius", tool.Defaults().radius, "%.3f");
    ImGui::Separator();
    // Both the buttons and the default fields can change this copy: with type 0, editing "Default
    // Strength" makes it 1, which SetWellType then stores.
    std::int32_t type = tool.WellType();
    KindChoice("Head-Specified Wells", type, 0);
    KindDefault("Default Head", tool.Defaults().head, type, 0);
    ImGui::Separator();
    KindChoice("Given-Strength Wells", type, 1);
    KindDefault("Default Strength", tool.Defaults().strength, type, 1);
    // Reached only while the window's contents are drawn, so a collapsed window leaves the type
    // alone.
    tool.SetWellType(type);
    ImGui::PopItemWidth();
    OptionsCloseRow("Select Well Type", open);
  }
  // End is required whatever Begin returned, and the open flag is stored even for a collapsed
  // window.
  ImGui::End();
  tool.SetOptionsOpen(open);
}

}  // namespace

void ToolOptionPanels::ShowOptions(AddWellTool_c& tool) { DrawAddWellToolOptions(tool); }

}  // namespace aem
