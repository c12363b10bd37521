#include "gui/panels/NurvaConsoleWindow.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <complex>
#include <string>
#include <vector>

#include "gui/core/MessageQueue.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/widgets/NurvaPopups.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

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
    if (c.InsideEngine()) {
      c.EndNestedLoop();
    } else {
      c.SetWindowFocused(false);
      SetKeyboardNavigation(true);
    }
    return;
  }

  // Bottom-right corner at the application window's bottom-right corner.
  PlaceNextWindowSized(ImGui::GetIO().DisplaySize, CharSize(83.1f, 25.32f), m_placeAgain, ImVec2(1.0f, 1.0f));
  ImGui::Begin(title, &visible);

  float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
  const std::string& placesText = c.NamedPlacesText();
  const bool placeRow = m_centreOn && !placesText.empty();
  if (placeRow) footer += ImGui::GetFrameHeightWithSpacing();
  ImGui::BeginChild("ScrollingRegion", ImVec2(0.0f, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(CharWidth(0.6f), LineHeight(0.08f)));
  const float spacer = LineHeight(0.08f);
  ImGuiListClipper clipper;
  const std::vector<std::string>& lines = c.Lines();
  clipper.Begin(static_cast<int>(lines.size()));
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      ImGui::TextUnformatted(lines[static_cast<std::size_t>(i)].c_str());
      ImGui::Dummy(ImVec2(0.0f, spacer));
    }
  }
  clipper.End();
  ImGui::PopStyleVar();
  if (c.TakeScrollRequest() || (c.AutoScroll() && ImGui::GetScrollY() >= ImGui::GetScrollMaxY())) {
    ImGui::SetScrollHereY(1.0f);
  }
  const bool regionFocused = ImGui::IsWindowFocused();
  ImGui::EndChild();

  bool rowHovered = false, rowClicked = false;
  if (placeRow) {
    const std::vector<std::complex<double>> places = PlacesInText(placesText);
    const std::vector<std::string> texts = PlaceTextsInText(placesText);
    for (std::size_t i = 0; i < places.size() && i < texts.size(); ++i) {
      if (i > 0) ImGui::SameLine();
      const std::string label = std::string(kCentreOnPlace) + texts[i];
      if (ImGui::Button(label.c_str())) {
        m_centreOn(places[i]);
        rowClicked = true;
      }
      rowHovered = rowHovered || ImGui::IsItemHovered();
      NoteItem(label.c_str());
    }
  }

  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
  ImGui::SetNextItemWidth(AvailableWidth());
  const bool entered = ImGui::InputText("##", &c.InputLine(), ImGuiInputTextFlags_EnterReturnsTrue);
  bool inputActive = ImGui::IsItemActive();
  const ImGuiID inputId = ImGui::GetItemID();
  ImGui::PopStyleVar();
  // Submitted before the focus below is asked for, so the line takes the keyboard again in the
  // next frame and keys typed right after Return are not lost.
  if (entered) {
    c.SubmitInput();
    // Return deactivates the line; it is made active again at once, emptied, so that keys of the
    // next frame land in it (a line activated by a focus request drops that frame's characters).
    ImGui::SetActiveID(inputId, ImGui::GetCurrentWindow());
    if (ImGuiInputTextState* state = ImGui::GetInputTextState(inputId)) state->ClearText();
    inputActive = true;
  }

  // Focus: a click into the focused window or focus just arriving sends the keys to the input
  // line; keyboard navigation is off while the window has focus. A click elsewhere (a button of
  // another window) is left to that window.
  const bool focused = regionFocused || ImGui::IsWindowFocused();
  const bool mouseDown = ImGui::IsMouseDown(ImGuiMouseButton_Left);
  const bool pressedHere = mouseDown && !m_mouseWasDown && ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  bool focusInput = c.TakeFocusRequest();
  // A press on a place button is left to it; the keys come back to the line once it was clicked.
  if (focused && pressedHere && !rowHovered) focusInput = true;
  if (rowClicked) focusInput = true;
  if (focused && !c.WindowFocused()) {
    focusInput = true;
    SetKeyboardNavigation(false);
  } else if (!focused && c.WindowFocused()) {
    SetKeyboardNavigation(true);
  }
  c.SetWindowFocused(focused);
  m_mouseWasDown = mouseDown;
  // Focus given to a line already taking keys would select what was typed so far, and the next
  // key would replace it. A line that still has its edit state (no other field took the keys
  // since) takes them again at once, so that the characters of the next frame (typed while a popup
  // was up) land in it; a focus request would activate it a frame later and drop that frame's.
  if (focusInput && focused && !inputActive) {
    if (ImGui::GetInputTextState(inputId) != nullptr) {
      ImGui::SetActiveID(inputId, ImGui::GetCurrentWindow());
    } else {
      ImGui::SetKeyboardFocusHere(-1);
    }
  }
  // The start-up file's lines land in the input line; not under "Please Wait", whose modal popup a
  // window taking the focus would close.
  if (initializing && !IsModalPopupOpen()) ImGui::SetKeyboardFocusHere(-1);

  if (!focused && c.InsideEngine()) c.EndNestedLoop();

  CloseOnEscape(visible, escapePressed);
  ImGui::End();
}

}  // namespace aem
