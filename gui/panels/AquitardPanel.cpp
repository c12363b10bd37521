// The panels "Surface Resistance Aquitard", "Surface Head Aquitard" and "Layer Leakage Aquitard", and
// the "+AT" tool's options window "Select Aquitard Type".
#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "gui/core/NurvaValues.hpp"
#include "gui/tools/AquitardTools.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/panels/ToolOptions.hpp"
#include "gui/tools/Tools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// One modal panel is open at a time: its edit copies.
struct AquitardPanelState {
  AquitardPanelFields fields;
  std::string error;
  bool recentre = false;
};
// The open panel's state: owned by this file, lives for the process.
AquitardPanelState g_aquitardPanel;

// Runs each time the point's panel is drawn. Typed text stays in the copies held by
// g_aquitardPanel, and the point receives it through ApplyAquitardPanel once OK is pressed.
void DrawAquitardPanel(ATSingle_c& point) {
  const char* title = AquitardPanelTitle(point);
  AquitardPanelState& s = g_aquitardPanel;
  // The copies are loaded on a request and not on every frame, since a reload per frame would wipe
  // out what is being typed. The error is cleared here because the state is shared by all aquitard
  // points and may still hold another point's refusal.
  if (point.TakePanelRequest()) {
    point.Highlight();
    s.fields = AquitardPanelFieldsOf(point);
    s.error.clear();
    ImGui::OpenPopup(title);
  }
  CenterNextWindow(s.recentre);
  // False means the popup is not showing. EndPopup may be called only after a true result, hence
  // the plain return.
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const char* side = point.IsTop() ? "Top" : "Bottom";
  // The string_view compares the characters of the type name; comparing the bare pointers would
  // not. A leaky point on the top of layer 2 reads "Layer 2, Top Boundary" with its separating bed
  // below.
  if (std::string_view(point.GetTypeName()) == type_name::kLeakyAT) {
    const std::string heading = "Layer " + std::to_string(point.GetLayer()) + ", " + side + " Boundary";
    CenteredHeadingText(heading.c_str());
    const std::string bed = "(Separating Bed " + std::to_string(point.GetBoundaryValue()) + ")";
    CenteredHeadingText(bed.c_str());
  } else {
    CenteredHeadingNumber("Layer ", point.GetLayer());
    CenteredHeading(side, " Boundary");
  }
  InputCoordinates(s.fields.position, "Coordinates:");
  ImGui::Separator();
  ImGui::PushItemWidth(FieldWidth());
  FocusFirstInput();
  ImGui::InputText("Label", &s.fields.label);
  NoteItem((std::string(title) + " Label").c_str());
  // Delta and the value are edited as text, so a half-typed number stays as it is until OK.
  ImGui::InputText("Delta", &s.fields.delta);
  ImGui::InputText(AquitardValueName(point), &s.fields.value);
  NoteItem((std::string(title) + " " + AquitardValueName(point)).c_str());
  ImGui::PopItemWidth();
  ImGui::Separator();
  // The message is drawn before the OK button is handled, so a refusal appears from the next frame
  // on.
  if (!s.error.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.35f, 1.0f));
    ImGui::TextUnformatted(s.error.c_str());
    ImGui::PopStyleColor();
  }
  const bool ok = ImGui::Button("OK", ImGuiButtonSize(1));
  NoteItem((std::string(title) + " OK").c_str());
  // If the fields are refused, the popup stays open with the typed text intact. On success both
  // the point and ImGui are told, and CloseCurrentPopup has to come before EndPopup.
  if (ok && ApplyAquitardPanel(point, s.fields, s.error)) {
    point.ClosePanel();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// The "+AT" options window is placed again: owned by this file, lives for the process.
bool g_recentreAquitardOptions = false;

void DrawAddATToolOptions(AddATTool_c& tool) {
  // The tool's one-time request moves into the file's flag, which is also registered for
  // re-centring, so both sources end in the same CenterNextWindow call.
  if (tool.RecentreOptions()) {
    g_recentreAquitardOptions = true;
    tool.SetRecentreOptions(false);
  }
  CenterNextWindow(g_recentreAquitardOptions);
  bool open = tool.OptionsOpen();
  if (ImGui::Begin(aquitard_msg::kOptionsTitle, &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    CurrentBoundaryHeading();
    ImGui::PushItemWidth(FieldWidth());
    FocusFirstInput();
    InputNumber("Default Delta", AquitardDefaultsOf().delta, "%.3f");
    ImGui::Separator();
    // The choices and defaults below share this copy, and the tool gets the outcome once, after
    // the last of them.
    std::int32_t kind = tool.Kind();
    KindChoice("Head Data Points for Surface Leakage", kind, 21);
    KindDefault("Default Head", AquitardDefaultsOf().head, kind, 21);
    KindChoice("Resistance Data Points for Surface Leakage", kind, 19);
    KindDefault("Default R-Resistance", AquitardDefaultsOf().rResistance, kind, 19);
    KindChoice("Resistance Data Points for Layer Leakage", kind, 20);
    KindDefault("Default L-Resistance", AquitardDefaultsOf().lResistance, kind, 20);
    tool.SetKind(kind);
    ImGui::PopItemWidth();
    OptionsCloseRow(aquitard_msg::kOptionsTitle, open);
  }
  // Unlike EndPopup, End must be called even when Begin returned false. The open flag is handed
  // back after it, so a click on the close box counts for a collapsed window too.
  ImGui::End();
  tool.SetOptionsOpen(open);
}

}  // namespace

void ObjectPanelDrawer::DrawPanel(ATSingle_c& point) { DrawAquitardPanel(point); }
void ToolOptionPanels::ShowOptions(AddATTool_c& tool) { DrawAddATToolOptions(tool); }

void InstallAquitardPanels() {
  // The addresses stay valid because both flags are namespace-scope variables.
  RegisterPanelRecentreFlag(&g_aquitardPanel.recentre);
  RegisterPanelRecentreFlag(&g_recentreAquitardOptions);
}

}  // namespace aem
