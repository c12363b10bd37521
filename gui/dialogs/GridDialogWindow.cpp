// The window of the grid dialog.
#include <imgui.h>

#include <cfloat>

#include "gui/dialogs/GridDialog.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

void GridDialog::Show(bool& open, bool& escapePressed, float top) {
  PlaceNextWindow(ImVec2(CharWidth(53.5f), top), m_recentre, ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(CharWidth(60.0f), FLT_MAX));
  // ImGui needs an End for every Begin, also when Begin returns false for a collapsed window.
  if (!ImGui::Begin("Grid Size and Type", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    return;
  }
  ImGui::SetNextItemWidth(CharWidth(11.1f));
  FocusFirstInput();
  // A typed 0 or -5 becomes 1 at once, so the field does not keep a size that CreateGrid would
  // refuse.
  if (InputNumber("Grid Size", m_data.m_size, 1, 100) && m_data.m_size < 1) m_data.m_size = 1;
  ImGui::SameLine();
  ImGui::TextUnformatted(TypeInformation(m_data).c_str());
  ImGui::Separator();

  const GridType before = m_data.m_type;
  int current = static_cast<int>(m_data.m_type);
  if (ImGui::BeginTabBar("Grid Types")) {
    for (const GridTab& tab : kGridTabs) {
      ImGuiTabItemFlags flags = 0;
      // A tab covers a run of enumeration values, so a request for any type from first to last
      // opens it. The request is cleared as soon as it is used; otherwise it would force the same
      // tab on every frame and the user could not leave it.
      if (m_tabRequest != GridType::None && m_tabRequest >= tab.first && m_tabRequest <= tab.last) {
        flags = ImGuiTabItemFlags_SetSelected;
        m_tabRequest = GridType::None;
      }
      if (!ImGui::BeginTabItem(tab.name, nullptr, flags)) continue;
      for (int b = 0; b < tab.buttonCount; ++b) {
        const GridType t = tab.buttons[b];
        ImGui::RadioButton(GridTypeData(t).label, &current, static_cast<int>(t));
      }
      const bool general = tab.first == GridType::Head;
      const bool vd = tab.first == GridType::DischargeX;
      if (general) {
        const ImVec2 end = ImGui::GetCursorPos();
        m_generalTabEnd[0] = end.x;
        m_generalTabEnd[1] = end.y;
      } else if (!vd && ImGui::GetCursorPosY() < m_generalTabEnd[1]) {
        // The window keeps the height of the "General" tab.
        ImGui::SetCursorPos(ImVec2(m_generalTabEnd[0], m_generalTabEnd[1]));
        // The cursor move alone is no item; the empty item placed there makes the height count in
        // the automatic window size.
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
      }
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  m_data.m_type = static_cast<GridType>(current);
  // The type is assigned first because LoadDataFromStore searches by it. Comparing once after all
  // tabs gives a single load per change.
  if (m_data.m_type != before) LoadDataFromStore("");
  ImGui::Separator();

  const ImVec2 button = ImGuiButtonSize(3);
  if (ImGui::Button("Apply", button)) CreateGrid();
  NoteItem("Grid Size and Type Apply");
  ImGui::SameLine();
  // OK closes the window only if CreateGrid accepted the input; after a refusal it stays open for
  // a correction.
  if (ImGui::Button("OK", button) && CreateGrid()) open = false;
  NoteItem("Grid Size and Type OK");
  ImGui::SameLine();
  if (ImGui::Button("Close", button)) open = false;
  NoteItem("Grid Size and Type Close");
  CloseOnEscape(open, escapePressed);
  ImGui::End();
}

}  // namespace aem
