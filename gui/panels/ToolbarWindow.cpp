// The toolbar of a toolkit: two columns of toggle buttons, a tooltip after the hover delay, the
// right mouse button opening the current tool's options.
#include <imgui.h>

#include "gui/tools/Tools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

constexpr float kTooltipDelaySeconds = 0.40f;

// The button hovered and since when: owned by this file, one for the process, as only one
// toolbar button is under the mouse.
struct HoverTimer {
  const void* item = nullptr;
  double since = 0.0;
};
HoverTimer g_hover;

bool HoveredLongEnough(const void* item, bool hovered) {
  if (!hovered) {
    if (g_hover.item == item) g_hover.item = nullptr;
    return false;
  }
  if (g_hover.item != item) {
    g_hover.item = item;
    g_hover.since = ImGui::GetTime();
  }
  return ImGui::GetTime() - g_hover.since >= kTooltipDelaySeconds;
}

}  // namespace

void Toolkit_c::ShowToolbar(bool& open, bool& escapePressed, bool consoleFocused, float menuBarHeight) {
  bool recentre = m_recentre != 0 || !m_placed;
  m_recentre = 0;
  m_placed = true;
  PlaceNextWindow(ImVec2(0.0f, menuBarHeight), recentre, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, CharSize(0.6f, 0.3f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, CharSize(0.7f, 0.3f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize;
  if (consoleFocused) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
  const bool shown = ImGui::Begin(m_name, &open, flags);
  // Focus that arrives without a click (a window above closed) was not asked for. A click gives
  // the focus at the end of its frame, so the focus of the frame after a click was asked for.
  const bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
  const bool clicked = ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows) &&
                       (ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right));
  m_focusArrivedUnasked = focused && !m_focused && !clicked && !m_clickedLastFrame;
  m_focused = focused;
  m_clickedLastFrame = clicked;
  if (shown) {
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
      Tool_c* tool = m_tools[i];
      bool selected = tool == m_curTool;
      ImGui::PushID(static_cast<int>(i));
      if (ToggleButton(tool->Label(), selected, CharSize(4.44f, 1.54f))) ToolButtonClicked(i);
      NoteItem(tool->Label());
      ImGui::PopID();
      const bool hovered = ImGui::IsWindowHovered() && ImGui::IsMouseHoveringRect(ImGui::GetItemRectMin(),
                                                                                  ImGui::GetItemRectMax());
      if (HoveredLongEnough(tool, hovered)) ShowGreyTooltip(tool->Tooltip().c_str());
      if (i % 2 == 0 && i + 1 < m_tools.size()) ImGui::SameLine();
    }
    if (m_curTool != nullptr && ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
      OpenCurToolOptions();
    }
    if (escapePressed) {
      if (EscapeCurTool()) {
        escapePressed = false;
      } else {
        CloseOnEscape(open, escapePressed);
      }
    }
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

}  // namespace aem
