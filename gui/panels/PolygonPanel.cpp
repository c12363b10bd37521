// The polygon key panel "Polygon Key" and its refusal popup "Polygon Error".
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "gui/widgets/NurvaPopups.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/tools/Tools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

struct PolygonPanelState {
  std::string key;
  std::string reason;
  bool recentre = false;
  bool refocus = false;  // the key field takes the keyboard again after a refusal
};
// The open panel's state: owned by this file, lives for the process.
PolygonPanelState g_polygonPanel;

// Edits go to s.key, a copy taken when a request is pending, so the polygon itself is changed only
// through ApplyPolygonKey on OK.
void DrawPolygonKeyPanel(Polygon_c& polygon) {
  PolygonPanelState& s = g_polygonPanel;
  if (polygon.TakePanelRequest()) {
    polygon.Highlight();
    s.key = polygon.Key();
    s.reason.clear();
    ImGui::OpenPopup(polygon_msg::kKeyTitle);
  }
  CenterNextWindow(s.recentre);
  // A false return means no popup was begun, so leaving here without EndPopup is what ImGui
  // requires.
  if (!ImGui::BeginPopupModal(polygon_msg::kKeyTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const float heading = CenteredHeadingNumber("Number of Sides: ", polygon.GetNodeCount());
  const ImGuiStyle& style = ImGui::GetStyle();
  // Recomputed on each call, so the field grows with the typed key: a heading of 150 and key text
  // of 200 with a spacing of 4 give max(150, 208) = 208.
  const float width = std::max(heading, ImGui::CalcTextSize(s.key.c_str()).x + 2.0f * style.ItemInnerSpacing.x);
  FocusFirstInput();
  if (s.refocus) {
    ImGui::SetKeyboardFocusHere();
    s.refocus = false;
  }
  ImGui::PushItemWidth(width);
  ImGui::InputText("##key", &s.key);
  ImGui::PopItemWidth();
  if (ImGui::Button("OK", ImGuiButtonSize(1, width))) {
    // Without arrays, or when the key is refused, the panel stays open with the typed key and the
    // error popup opens over it.
    if (arrays != nullptr && ApplyPolygonKey(*arrays, polygon, s.key, s.reason)) {
      polygon.ClosePanel();
      ImGui::CloseCurrentPopup();
    } else {
      ImGui::OpenPopup(polygon_msg::kKeyErrorTitle);
    }
  }
  // This runs inside the modal, at the same ID level as the OpenPopup above, so both resolve to
  // the same popup. The key field is already submitted by now, so refocus takes effect on the next
  // call.
  if (ShowOkPopup(polygon_msg::kKeyErrorTitle, s.reason, true, nullptr)) s.refocus = true;
  ImGui::EndPopup();
}

}  // namespace

const std::string& PolygonPanelReason() { return g_polygonPanel.reason; }

void ObjectPanelDrawer::DrawPanel(Polygon_c& polygon) { DrawPolygonKeyPanel(polygon); }

void InstallPolygonPanel() {
  RegisterPanelRecentreFlag(&g_polygonPanel.recentre);
}

}  // namespace aem
