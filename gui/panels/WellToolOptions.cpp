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
  bool recentre = tool.m_recentreOptions != 0;
  CenterNextWindow(recentre);
  tool.m_recentreOptions = recentre ? 1 : 0;
  bool open = tool.m_optionsOpen != 0;
  if (ImGui::Begin("Select Well Type", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    CenteredHeadingNumber("Current Layer number is ", ENGactivelayer());
    ImGui::PushItemWidth(FieldWidth());
    FocusFirstInput();
    ImGui::InputFloat("Default Radius", &tool.m_defaults.radius, 0.0f, 0.0f, "%.3f");
    ImGui::Separator();
    KindChoice("Head-Specified Wells", tool.m_wellType, 0);
    KindDefault("Default Head", tool.m_defaults.head, tool.m_wellType, 0);
    ImGui::Separator();
    KindChoice("Given-Strength Wells", tool.m_wellType, 1);
    KindDefault("Default Strength", tool.m_defaults.strength, tool.m_wellType, 1);
    ImGui::PopItemWidth();
    OptionsCloseRow("Select Well Type", open);
  }
  ImGui::End();
  tool.m_optionsOpen = open ? 1 : 0;
}

}  // namespace

void ToolOptionPanels::ShowOptions(AddWellTool_c& tool) { DrawAddWellToolOptions(tool); }

}  // namespace aem
