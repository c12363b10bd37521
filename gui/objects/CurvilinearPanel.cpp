// The panels of the curvilinear objects: the ten string data point panels and the string key
// panel "String Key" with its refusal popup "String Error".
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "gui/NurvaPopups.hpp"
#include "gui/objects/Curvilinear.hpp"
#include "gui/objects/ObjectPanels.hpp"
#include "gui/objects/Tools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// Draws the modal panels for string data points and for a string's key, and hands both to the
// curvilinear objects as hooks. Each draw function runs every frame: an open request on the object
// loads the shared panel state and opens the popup, later frames edit that state, and OK passes it
// to the apply function. The data point panel edits the point's position in place and keeps the
// old one beside it, while the key panel works on a copy and reports a refused key in a nested
// popup.
struct DataPointPanelState {
  CUEdits edits;
  // The position at opening. The coordinate fields write straight into the point, so this is the
  // only record of where it was.
  std::complex<double> kept;
  // One flag per panel, indexed by type id minus 1, so type ids must lie in 1 to 10.
  bool recentre[10] = {};
};
DataPointPanelState g_dataPointPanel;

struct StringPanelState {
  std::string key;
  std::string reason;
  bool recentre = false;
  bool refocus = false;
};
StringPanelState g_stringPanel;

// Gives OK the width of the panel's widest row, which depends on the type: the title, a long field
// label with its field, or the coordinates row.
float OkWidth(const CU_c& point, float coordinatesWidth) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float halfPadding = 0.5f * style.WindowPadding.x;
  switch (point.GetTypeId()) {
    case 2:
    case 5: return ImGui::CalcTextSize(point.Kind().panelTitle).x - halfPadding;
    case 3: return ImGui::CalcTextSize("Transmissivity").x + FieldWidth() + style.ItemSpacing.x - halfPadding;
    case 10: return ImGui::CalcTextSize("Separating Head").x + FieldWidth() + style.ItemSpacing.x - halfPadding;
    default: return coordinatesWidth;
  }
}

void DrawDataPointPanel(CU_c& point) {
  DataPointPanelState& s = g_dataPointPanel;
  const char* title = point.Kind().panelTitle;
  if (point.m_openDialog) {
    point.m_openDialog = false;
    point.Highlight();
    s.kept = point.m_position;
    s.edits = EditsOf(point);
    ImGui::OpenPopup(title);
  }
  CenterNextWindow(s.recentre[point.GetTypeId() - 1]);
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  CenteredHeadingNumber("Layer ", point.GetLayer());
  InputCoordinates(point.m_position, "");
  // Reads the rectangle of the last item, so it must stay directly behind InputCoordinates. A
  // right edge at 300, a window at 100 and padding 8 give 192.
  const float coordinatesWidth = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x - ImGui::GetStyle().WindowPadding.x;
  ImGui::Separator();
  ImGui::PushItemWidth(FieldWidth());
  FocusFirstInput();
  ImGui::InputText("Label", &s.edits.label);
  for (const CUField& field : point.Kind().fields) {
    // A null label ends the field list of kinds that use fewer entries than the array holds.
    if (field.label == nullptr) break;
    // A negative slot stands for the total discharge, which is kept outside the values array.
    float* value = field.slot < 0 ? &s.edits.totalDischarge : &s.edits.values[static_cast<std::size_t>(field.slot)];
    ImGui::InputFloat(field.label, value, 0.0f, 0.0f, "%.3f");
  }
  ImGui::PopItemWidth();
  ImGui::Separator();
  // The lower bound of 1 keeps the width positive, whatever the text measures and padding give.
  if (ImGui::Button("OK", ImGuiButtonSize(1, std::max(OkWidth(point, coordinatesWidth), 1.0f)))) {
    s.edits.position = point.m_position;
    ApplyDataPointEdits(point, s.edits, s.kept);
    point.m_dialogOpen = false;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

void DrawStringKeyPanel(CurviString_c& string) {
  StringPanelState& s = g_stringPanel;
  if (string.m_openDialog) {
    string.m_openDialog = false;
    string.Highlight();
    s.key = string.Key();
    s.reason.clear();
    ImGui::OpenPopup(curvi_msg::kKeyTitle);
  }
  CenterNextWindow(s.recentre);
  if (!ImGui::BeginPopupModal(curvi_msg::kKeyTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const ImGuiStyle& style = ImGui::GetStyle();
  // Grows with the key, but never falls below the width of the sample text, so an empty key still
  // gets a usable field.
  const float width = std::max(ImGui::CalcTextSize("Number of Sides: n").x,
                               ImGui::CalcTextSize(s.key.c_str()).x + 2.0f * style.ItemInnerSpacing.x);
  FocusFirstInput();
  if (s.refocus) {
    // Gives the focus to the next widget, so it has to come before the key field.
    ImGui::SetKeyboardFocusHere();
    s.refocus = false;
  }
  ImGui::PushItemWidth(width);
  ImGui::InputTextWithHint("##", "key", &s.key);
  ImGui::PopItemWidth();
  ImGui::Separator();
  if (ImGui::Button("OK", ImGuiButtonSize(1, width))) {
    if (arrays != nullptr && ApplyStringKey(*arrays, string, s.key, s.reason)) {
      ImGui::CloseCurrentPopup();
    } else {
      ImGui::OpenPopup(curvi_msg::kKeyErrorTitle);
    }
  }
  // Drawn inside the key panel's popup, where OpenPopup was called, because ImGui ties popup ids
  // to the enclosing window. Closing it returns the keyboard to the key field on the next frame.
  if (ShowOkPopup(curvi_msg::kKeyErrorTitle, s.reason, true, nullptr)) s.refocus = true;
  ImGui::EndPopup();
}

}  // namespace

void InstallCurvilinearPanels() {
  CurviPanelHooksOf().drawDataPointPanel = DrawDataPointPanel;
  CurviPanelHooksOf().drawStringPanel = DrawStringKeyPanel;
  // The loop variable must be a reference: a copy would register the address of a temporary bool.
  for (bool& flag : g_dataPointPanel.recentre) RegisterPanelRecentreFlag(&flag);
  RegisterPanelRecentreFlag(&g_stringPanel.recentre);
}

}  // namespace aem
