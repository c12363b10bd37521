// The "+WL" tool's options window "Select Well Type".
#include <imgui.h>

#include "gui/core/EngineRoutines.hpp"
#include "gui/objects/ObjectPanels.hpp"
#include "gui/objects/WellTools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// Draws the window that picks the kind of well the tool adds and edits the default radius, head
// and strength. The choice and the open state live in the tool, the defaults in globals, and edits
// take effect at once, with no OK step. The window is installed as the tool's options hook.
void DrawAddWellToolOptions(AddWellTool_c& tool) {
  bool recentre = tool.m_recentreOptions != 0;
  CenterNextWindow(recentre);
  // The tool keeps an int, so the flag passes through a local bool and is written back after the
  // call.
  tool.m_recentreOptions = recentre ? 1 : 0;
  bool open = tool.m_optionsOpen != 0;
  if (ImGui::Begin("Select Well Type", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    CenteredHeadingNumber("Current Layer number is ", ENGactivelayer());
    ImGui::PushItemWidth(FieldWidth());
    FocusFirstInput();
    ImGui::InputFloat("Default Radius", &g_defaultWellRadius, 0.0f, 0.0f, "%.3f");
    ImGui::Separator();
    if (ImGui::RadioButton("Head-Specified Wells", tool.m_wellType == 0)) tool.m_wellType = 0;
    NoteItem("Head-Specified Wells");
    ImGui::Indent();
    // Typing a default head also selects head-specified wells; the strength field does likewise
    // for its kind.
    if (ImGui::InputFloat("Default Head", &g_defaultWellHead, 0.0f, 0.0f, "%.3f")) tool.m_wellType = 0;
    ImGui::Unindent();
    ImGui::Separator();
    if (ImGui::RadioButton("Given-Strength Wells", tool.m_wellType == 1)) tool.m_wellType = 1;
    NoteItem("Given-Strength Wells");
    ImGui::Indent();
    if (ImGui::InputFloat("Default Strength", &g_defaultWellStrength, 0.0f, 0.0f, "%.3f")) tool.m_wellType = 1;
    ImGui::Unindent();
    ImGui::PopItemWidth();
    ImGui::Separator();
    if (ImGui::Button("Close", ImGuiButtonSize(3))) open = false;
    NoteItem("Select Well Type Close");
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
      open = false;
    }
  }
  // Required even when Begin returned false.
  ImGui::End();
  tool.m_optionsOpen = open ? 1 : 0;
}

}  // namespace

void InstallWellToolOptions() { AddWellToolOptionsHook() = DrawAddWellToolOptions; }

}  // namespace aem
