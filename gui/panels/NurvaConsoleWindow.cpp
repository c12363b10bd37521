#include "gui/panels/NurvaConsoleWindow.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "gui/core/NurvaConsole.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

// Clear at start; set by the view after the fonts were rebuilt. Lives for the process.
bool g_replaceConsole = false;

namespace {

void SetKeyboardNavigation(bool on) {
  ImGuiIO& io = ImGui::GetIO();
  if (on) {
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  } else {
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
  }
}

}  // namespace

void NurvaConsoleWindow::Draw(const char* title, bool& visible, bool& escapePressed, bool initializing) {
  NurvaConsole& c = m_console;
  if (!visible) {
    if (c.m_insideEngine) {
      c.EndNestedLoop();
    } else {
      c.m_windowFocused = false;
      SetKeyboardNavigation(true);
    }
    return;
  }

  // Bottom-right corner at the application window's bottom-right corner.
  PlaceNextWindowSized(ImGui::GetIO().DisplaySize, CharSize(83.1f, 25.32f), g_replaceConsole, ImVec2(1.0f, 1.0f));
  ImGui::Begin(title, &visible);

  const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
  ImGui::BeginChild("ScrollingRegion", ImVec2(0.0f, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(CharWidth(0.6f), LineHeight(0.08f)));
  const float spacer = LineHeight(0.08f);
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(c.m_lines.size()));
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      ImGui::TextUnformatted(c.m_lines[static_cast<std::size_t>(i)].c_str());
      ImGui::Dummy(ImVec2(0.0f, spacer));
    }
  }
  clipper.End();
  ImGui::PopStyleVar();
  if (c.m_scrollToBottom || (c.m_autoScroll && ImGui::GetScrollY() >= ImGui::GetScrollMaxY())) {
    ImGui::SetScrollHereY(1.0f);
  }
  c.m_scrollToBottom = false;
  const bool regionFocused = ImGui::IsWindowFocused();
  ImGui::EndChild();

  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
  ImGui::SetNextItemWidth(AvailableWidth());
  const bool entered = ImGui::InputText("##", &c.m_input, ImGuiInputTextFlags_EnterReturnsTrue);
  bool inputActive = ImGui::IsItemActive();
  ImGui::PopStyleVar();
  // Submitted before the focus below is asked for, so the line takes the keyboard again in the
  // next frame and keys typed right after Return are not lost.
  if (entered) {
    c.SubmitInput();
    // Return deactivates the line; it is made active again at once, emptied, so that keys of the
    // next frame land in it (a line activated by a focus request drops that frame's characters).
    const ImGuiID id = ImGui::GetItemID();
    ImGui::SetActiveID(id, ImGui::GetCurrentWindow());
    if (ImGuiInputTextState* state = ImGui::GetInputTextState(id)) state->ClearText();
    inputActive = true;
  }

  // Focus: a click into the focused window or focus just arriving sends the keys to the input
  // line; keyboard navigation is off while the window has focus. A click elsewhere (a button of
  // another window) is left to that window.
  const bool focused = regionFocused || ImGui::IsWindowFocused();
  const bool mouseDown = ImGui::IsMouseDown(ImGuiMouseButton_Left);
  const bool pressedHere = mouseDown && !c.m_mouseWasDown && ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  if (focused && pressedHere) c.m_focusInput = true;
  if (focused && !c.m_windowFocused) {
    c.m_focusInput = true;
    SetKeyboardNavigation(false);
  } else if (!focused && c.m_windowFocused) {
    SetKeyboardNavigation(true);
  }
  c.m_windowFocused = focused;
  c.m_mouseWasDown = mouseDown;
  // Focus given to a line already taking keys would select what was typed so far, and the next
  // key would replace it.
  if (c.m_focusInput) {
    if (focused && !inputActive) ImGui::SetKeyboardFocusHere(-1);
    c.m_focusInput = false;
  }
  if (initializing) ImGui::SetKeyboardFocusHere(-1);

  if (!focused && c.m_insideEngine) c.EndNestedLoop();

  CloseOnEscape(visible, escapePressed);
  ImGui::End();
}

}  // namespace aem
