/*
 * Builds the rows that the tools' options windows have in common: the boundary heading, kind
 * buttons, indented default values and the closing row. Choices travel back through the caller's
 * references, so a window copies the tool's kind and open flag into locals, passes them down and
 * stores them in the tool afterwards. The drawing helpers must run between the window's Begin and
 * End.
 */
#include "gui/panels/ToolOptions.hpp"

#include <imgui.h>

#include <string>

#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

ToolOptionWindows& ToolOptions() {
  static ToolOptionPanels windows;
  return windows;
}

void CurrentBoundaryHeading() {
  // Without arrays or values the heading falls back to "Top of Layer 1".
  const Values_c* values = arrays != nullptr ? arrays->Services().values : nullptr;
  const bool top = values == nullptr || values->IsBoundaryTop();
  const std::int32_t layer = values != nullptr ? values->Layer() : 1;
  const std::string boundary =
      std::string("Current boundary is on ") + (top ? "Top" : "Bottom") + " of Layer " + std::to_string(layer);
  TextCentered(boundary.c_str());
}

void KindChoice(const char* label, std::int32_t& kind, std::int32_t value) {
  if (ImGui::RadioButton(label, kind == value)) kind = value;
  NoteItem(label);
}

void KindDefault(const char* label, float& field, std::int32_t& kind, std::int32_t value) {
  ImGui::Indent();
  if (InputNumber(label, field, "%.3f")) kind = value;
  const ImVec2 min = ImGui::GetItemRectMin();
  // The item's rectangle also covers the label on the right, so the right edge is computed from
  // the field width: min.x 20 and width 100 give 120.
  NoteItemPart(label, min, ImVec2(min.x + ImGui::CalcItemWidth(), ImGui::GetItemRectMax().y));
  ImGui::Unindent();
}

void OptionsCloseRow(const char* title, bool& open) {
  ImGui::Separator();
  if (ImGui::Button("Close", ImGuiButtonSize(3))) open = false;
  NoteItem((std::string(title) + " Close").c_str());
  if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
    open = false;
  }
}

}  // namespace aem
