// The panels "Surface Resistance Aquitard", "Surface Head Aquitard" and "Layer Leakage Aquitard", and
// the "+AT" tool's options window "Select Aquitard Type".
#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "gui/core/NurvaValues.hpp"
#include "gui/objects/AquitardTools.hpp"
#include "gui/objects/Aquitards.hpp"
#include "gui/objects/ObjectPanels.hpp"
#include "gui/objects/Tools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// One modal panel is open at a time: its edit copies.
struct AquitardPanelState {
  // What the user has typed, held between frames because ImGui redraws the whole panel each frame.
  // It reaches the point only through OK.
  AquitardPanelFields fields;
  std::string error;
  bool recentre = false;
};
// Shared by the panels of all aquitard points, so the values of the last one stay here until the
// next opening overwrites them.
AquitardPanelState g_aquitardPanel;

// Runs once per frame for a point. The frame that finds m_openDialog set loads the fields and
// opens the popup; later frames only draw and edit the copies until OK is accepted.
void DrawAquitardPanel(ATSingle_c& point) {
  const char* title = AquitardPanelTitle(point);
  AquitardPanelState& s = g_aquitardPanel;
  if (point.m_openDialog) {
    // Cleared at once, since a request still standing on the next frame would reload the fields
    // over what is being typed.
    point.m_openDialog = false;
    point.Highlight();
    s.fields = AquitardPanelFieldsOf(point);
    s.error.clear();
    ImGui::OpenPopup(title);
  }
  CenterNextWindow(s.recentre);
  // EndPopup may only be called when this returns true, hence the plain return.
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const char* side = point.IsTop() != 0 ? "Top" : "Bottom";
  // The string_view compares the characters; comparing the two const char pointers would only
  // compare addresses.
  if (std::string_view(point.GetTypeName()) == type_name::kLeakyAT) {
    // For a leaky point on the top of layer 2 this gives "Layer 2, Top Boundary", with the
    // separating bed on a line of its own.
    const std::string heading = "Layer " + std::to_string(point.GetLayer()) + ", " + side + " Boundary";
    CenteredHeadingText(heading.c_str());
    const std::string bed = "(Separating Bed " + std::to_string(point.m_boundary) + ")";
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
  ImGui::InputText("Delta", &s.fields.delta);
  ImGui::InputText(AquitardValueName(point), &s.fields.value);
  ImGui::PopItemWidth();
  ImGui::Separator();
  if (!s.error.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.35f, 1.0f));
    ImGui::TextUnformatted(s.error.c_str());
    ImGui::PopStyleColor();
  }
  const bool ok = ImGui::Button("OK", ImGuiButtonSize(1));
  NoteItem((std::string(title) + " OK").c_str());
  // A refusal leaves the popup open with the typed text intact. The reason is drawn above the
  // button, so it shows from the next frame on.
  if (ok && ApplyAquitardPanel(point, s.fields, s.error)) {
    point.m_dialogOpen = false;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

bool g_recentreAquitardOptions = false;

// The last number field's frame, without its label.
void NoteField(const char* label) {
  // ImGui's item rectangle of a labelled input includes the label, so the right edge comes from
  // the item width instead: left edge 100 and width 80 give 180. Call it directly after the field
  // and before PopItemWidth.
  const ImVec2 min = ImGui::GetItemRectMin();
  NoteItemPart(label, min, ImVec2(min.x + ImGui::CalcItemWidth(), ImGui::GetItemRectMax().y));
}

void DrawAddATToolOptions(AddATTool_c& tool) {
  // Moves the tool's one-time request into the flag that CenterNextWindow works on, then clears it
  // so that it counts once.
  if (tool.m_recentreOptions != 0) {
    g_recentreAquitardOptions = true;
    tool.m_recentreOptions = 0;
  }
  CenterNextWindow(g_recentreAquitardOptions);
  bool open = tool.m_optionsOpen != 0;
  if (ImGui::Begin(aquitard_msg::kOptionsTitle, &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    // Without lists or values the heading falls back to the top of layer 1.
    const Values_c* values = arrays != nullptr ? arrays->Services().values : nullptr;
    const bool top = values == nullptr || values->IsBoundaryTop();
    const std::int32_t layer = values != nullptr ? values->Layer() : 1;
    const std::string boundary =
        std::string("Current boundary is on ") + (top ? "Top" : "Bottom") + " of Layer " + std::to_string(layer);
    TextCentered(boundary.c_str());
    ImGui::PushItemWidth(FieldWidth());
    FocusFirstInput();
    ImGui::InputFloat("Default Delta", &g_defaultAquitardDelta, 0.0f, 0.0f, "%.3f");
    ImGui::Separator();
    if (ImGui::RadioButton("Head Data Points for Surface Leakage", tool.m_atType == 21)) tool.m_atType = 21;
    NoteItem("Head Data Points for Surface Leakage");
    ImGui::Indent();
    // Editing a default also selects its type: with 19 selected, typing a head switches the tool
    // to 21. The two resistance fields below do the same.
    if (ImGui::InputFloat("Default Head", &g_defaultAquitardHead, 0.0f, 0.0f, "%.3f")) tool.m_atType = 21;
    NoteField("Default Head");
    ImGui::Unindent();
    if (ImGui::RadioButton("Resistance Data Points for Surface Leakage", tool.m_atType == 19)) tool.m_atType = 19;
    NoteItem("Resistance Data Points for Surface Leakage");
    ImGui::Indent();
    if (ImGui::InputFloat("Default R-Resistance", &g_defaultRResistance, 0.0f, 0.0f, "%.3f")) tool.m_atType = 19;
    NoteField("Default R-Resistance");
    ImGui::Unindent();
    if (ImGui::RadioButton("Resistance Data Points for Layer Leakage", tool.m_atType == 20)) tool.m_atType = 20;
    NoteItem("Resistance Data Points for Layer Leakage");
    ImGui::Indent();
    if (ImGui::InputFloat("Default L-Resistance", &g_defaultLResistance, 0.0f, 0.0f, "%.3f")) tool.m_atType = 20;
    NoteField("Default L-Resistance");
    ImGui::Unindent();
    ImGui::PopItemWidth();
    ImGui::Separator();
    if (ImGui::Button("Close", ImGuiButtonSize(3))) open = false;
    NoteItem("Select Aquitard Type Close");
    // Escape counts only while this window or a child of it has the focus, so a press meant for
    // another window does not close it.
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
      open = false;
    }
  }
  // Unlike EndPopup, End must follow Begin even when Begin returned false.
  ImGui::End();
  // Collects all three ways to close: the title bar's cross, the Close button and Escape.
  tool.m_optionsOpen = open ? 1 : 0;
}

}  // namespace

void InstallAquitardPanels() {
  AquitardPanelHooks().draw = DrawAquitardPanel;
  // The registry keeps a pointer, so the flag has to be an object that lives as long as the
  // process, as this global does.
  RegisterPanelRecentreFlag(&g_aquitardPanel.recentre);
  AddATToolOptionsHook() = DrawAddATToolOptions;
  RegisterPanelRecentreFlag(&g_recentreAquitardOptions);
}

}  // namespace aem
