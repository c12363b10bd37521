// The window of the solve dialog.
#include <imgui.h>

#include <cfloat>

#include "gui/dialogs/SolveDialog.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

void SolveDialog::Show(bool& open, bool& escapePressed, float top) {
  PlaceNextWindow(ImVec2(CharWidth(12.0f), top), m_recentre, ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(CharWidth(42.4f), FLT_MAX));
  // ImGui wants End after every Begin, also when Begin returns false for a collapsed window.
  if (!ImGui::Begin("Solve Equations", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    return;
  }
  const ImGuiStyle& style = ImGui::GetStyle();
  const float inner = ImGui::GetWindowWidth() - 2.0f * style.WindowPadding.x;
  ImGui::PushItemWidth(0.27f * inner);
  InputNumber("Solution Accuracy", m_accuracy, "%9.3le");
  // An entry of 0 becomes 1 here; Solve still tests the number, because SetMaxIterations stores
  // what it is given.
  if (InputNumber("Maximum Number of Iterations", m_maxIterations, 1, 100) && m_maxIterations < 1) {
    m_maxIterations = 1;
  }
  ImGui::PopItemWidth();
  ImGui::Separator();
  ImGui::Checkbox("Reset Matrix Before Solving", &m_resetMatrix);
  ImGui::Separator();
  const ImVec2 button = ImGuiButtonSize(3);
  if (ImGui::Button("Apply", button)) Solve();
  ImGui::SameLine();
  // Solve runs on the click, and a refusal keeps the window open so the input can be corrected.
  // Apply leaves it open either way.
  if (ImGui::Button("OK", button) && Solve()) open = false;
  ImGui::SameLine();
  if (ImGui::Button("Close", button)) open = false;
  CloseOnEscape(open, escapePressed);
  ImGui::End();
}

}  // namespace aem
