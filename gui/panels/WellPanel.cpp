// The panels "Given-Strength Well" (given and multi-aquifer wells) and "Head-Specified Well".
#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Wells.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/tools/Tools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// One modal panel is open at a time: its edit copies.
struct WellPanelState {
  // The edited text. ApplyWellPanel takes it on OK, and until then the well keeps its own values.
  WellPanelFields fields;
  std::string error;
  // The two titles are separate ImGui windows with their own positions, so each has its own flag.
  bool recentreGiven = false;
  bool recentreHead = false;
};
// The open panel's state: owned by this file, lives for the process.
WellPanelState g_wellPanel;

// One function serves both titles. The runtime type picks the title, the recentring flag and
// whether the last field is called "Head" or "Strength"; the edit copies are shared.
void DrawWellPanel(Well_c& well) {
  const bool head = dynamic_cast<HeadWell_c*>(&well) != nullptr;
  const char* title = head ? well_msg::kHeadTitle : well_msg::kGivenTitle;
  WellPanelState& s = g_wellPanel;
  // The copies are loaded only when a request is taken. Loading them on each call would overwrite
  // what the user is typing.
  if (well.TakePanelRequest()) {
    well.Highlight();
    s.fields = WellPanelFieldsOf(well);
    s.error.clear();
    ImGui::OpenPopup(title);
  }
  CenterNextWindow(head ? s.recentreHead : s.recentreGiven);
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  CenteredHeadingNumber("Layer ", well.GetLayer());
  InputCoordinates(s.fields.position, "Coordinates:");
  ImGui::Separator();
  ImGui::PushItemWidth(FieldWidth());
  FocusFirstInput();
  ImGui::InputText("Label", &s.fields.label);
  NoteItem((std::string(title) + " Label").c_str());
  ImGui::InputText("Radius", &s.fields.radius);
  ImGui::InputText(head ? "Head" : "Strength", &s.fields.value);
  ImGui::PopItemWidth();
  ImGui::Separator();
  // Shows the refusal of an earlier click, since OK is handled further down.
  ErrorText(s.error);
  const bool ok = ImGui::Button("OK", ImGuiButtonSize(1));
  NoteItem((std::string(title) + " OK").c_str());
  if (ok) {
    // Success closes two things: the well's own panel state and the ImGui popup. On refusal both
    // stay open and the typed text remains.
    if (ApplyWellPanel(well, s.fields, s.error)) {
      well.ClosePanel();
      ImGui::CloseCurrentPopup();
    }
  }
  ImGui::EndPopup();
}

struct ReferencePanelState {
  ReferencePanelFields fields;
  std::string error;
  bool recentre = false;
};
// The open panel's state: owned by this file, lives for the process.
ReferencePanelState g_referencePanel;

// Follows the same course as the well panel: copy on request, edit the copies, apply on OK, and
// close only if ApplyReferencePanel accepts.
void DrawReferencePanel(ReferencePoint& point) {
  ReferencePanelState& s = g_referencePanel;
  if (point.TakePanelRequest()) {
    point.Highlight();
    s.fields = ReferencePanelFieldsOf(point);
    s.error.clear();
    ImGui::OpenPopup(reference_msg::kTitle);
  }
  CenterNextWindow(s.recentre);
  if (!ImGui::BeginPopupModal(reference_msg::kTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  CenteredHeadingNumber("Layer ", point.GetLayer());
  InputCoordinates(s.fields.position, "Coordinates:");
  ImGui::Separator();
  FocusFirstInput();
  ImGui::PushItemWidth(FieldWidth());
  ImGui::InputText("Reference Head", &s.fields.head);
  // The head field with its label (not the separator below, which spans the whole window).
  const float width = ImGui::GetItemRectSize().x;
  ImGui::PopItemWidth();
  ImGui::Separator();
  ErrorText(s.error);
  ImVec2 size = ImGuiButtonSize(1);
  // OK is never narrower than the head row: a button of 60 beside a row of 180 becomes 180, while
  // a wider button keeps its size.
  if (size.x < width) size.x = width;
  const bool ok = ImGui::Button("OK", size);
  NoteItem((std::string(reference_msg::kTitle) + " OK").c_str());
  if (ok) {
    if (ApplyReferencePanel(point, s.fields, s.error)) {
      point.ClosePanel();
      ImGui::CloseCurrentPopup();
    }
  }
  ImGui::EndPopup();
}

}  // namespace

// Built on the first call and kept for the process, so callers may hold the reference.
PanelDrawer& ObjectPanels() {
  static ObjectPanelDrawer panels;
  return panels;
}

void ObjectPanelDrawer::DrawPanel(Well_c& well) { DrawWellPanel(well); }
void ObjectPanelDrawer::DrawPanel(ReferencePoint& point) { DrawReferencePanel(point); }

// Registers the three flags of this file, then has the polygon, curvilinear, aquitard and aquifer
// panels do their own setup. The registered pointers refer to file-level state and so do not
// dangle.
void InstallObjectPanels() {
  RegisterPanelRecentreFlag(&g_wellPanel.recentreGiven);
  RegisterPanelRecentreFlag(&g_wellPanel.recentreHead);
  RegisterPanelRecentreFlag(&g_referencePanel.recentre);
  InstallPolygonPanel();
  InstallCurvilinearPanels();
  InstallAquitardPanels();
  InstallAquiferPanels();
}

}  // namespace aem
