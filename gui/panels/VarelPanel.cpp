// The panels "Given-Strength VAREL/AREL", "Resistance VAREL/AREL" and "Leakage VAREL/AREL", and the
// options window "Select VAREL Type" of the "+VA" tool.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/Varels.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/panels/ToolOptions.hpp"
#include "gui/tools/VarelTools.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// One modal panel is open at a time: its edit copies.
struct VarelPanelState {
  VarelPanelFields fields;
  // The position when the panel opened, handed to ApplyVarelPanel along with the edited one.
  std::complex<double> positionBefore;
  bool arel = false;
  // Also the popup's ImGui identity, so it is fixed when the panel opens: OpenPopup and
  // BeginPopupModal must be given the same string.
  std::string title;
  std::string error;  // why OK was refused
  bool recentre = false;
};
// The open panel's state and the "+VA" options window's placing: owned by this file, live for
// the process.
VarelPanelState g_varelPanel;
// Set by the tool's own request or through the pointer registered in InstallVarelPanels.
bool g_recentreOptions = false;

void NumberField(const char* label, float& value) { InputNumber(label, value, "%.3f"); }

// A value from the aquitard interpolation at the varel's point, read-only.
void AquitardRow(const char* label, double value) { ImGui::LabelText(label, "%f", value); }

// The check box "Use Aquitard Data": enabled while the data are complete or the box is ticked.
void AquitardCheckBox(bool& ticked, bool complete, const char* enable, const char* incomplete) {
  // A ticked box stays usable with incomplete data so that it can be unticked. Once unticked it is
  // disabled until the data are complete.
  const bool enabled = complete || ticked;
  if (!enabled) ImGui::BeginDisabled();
  ImGui::Checkbox("Use Aquitard Data", &ticked);
  if (!enabled) ImGui::EndDisabled();
  // ImGui reports no hover on a disabled item without this flag, and the disabled box is the one
  // that needs its tooltip.
  if (!complete && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
    ShowGreyTooltip(ticked ? incomplete : enable);
  }
}

// Draws one modal for the three kinds of varel. Edits stay in g_varelPanel between calls and reach
// the varel only through ApplyVarelPanel, so a half-typed value changes nothing in the model.
void DrawVarelPanel(ML_c& varel) {
  VarelPanelState& s = g_varelPanel;
  // The two casts choose the rows: a resistance varel, a leaky one, or, when both are null, one
  // with a given strength.
  auto* res = dynamic_cast<MLRes_c*>(&varel);
  auto* leaky = dynamic_cast<MLLeaky_c*>(&varel);
  if (varel.TakePanelRequest()) {
    varel.Highlight();
    s.positionBefore = varel.GetPosition();
    s.fields = VarelPanelFieldsOf(varel);
    s.arel = varel.IsOnArel();
    s.title = VarelPanelTitle(varel);
    s.error.clear();
    ImGui::OpenPopup(s.title.c_str());
  }
  CenterNextWindow(s.recentre);
  if (!ImGui::BeginPopupModal(s.title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const char* side = varel.IsTop() ? "Top" : "Bottom";
  float width = 0.0f;
  if (leaky != nullptr) {
    const std::string first = "Layer " + std::to_string(varel.GetLayer()) + ", " + side + " Boundary";
    const std::string second = "(Separating Bed " + std::to_string(leaky->GetBoundaryValue()) + ")";
    width = std::max(CenteredHeadingText(first.c_str()), CenteredHeadingText(second.c_str()));
  } else {
    CenteredHeadingNumber("Layer ", varel.GetLayer());
    CenteredHeading(side, " Boundary");
  }
  // The widest measured row sets the width passed for the OK button. Only the leaky headings
  // contribute to it; the other kinds start from 0 and take the width of the coordinates.
  width = std::max(width, InputCoordinates(s.fields.position, "Coordinates:"));
  ImGui::Separator();
  ImGui::PushItemWidth(FieldWidth());
  FocusFirstInput();
  ImGui::InputText("Label", &s.fields.label);
  NoteItem((s.title + " Label").c_str());
  std::int32_t layer = varel.OwnLayer();
  std::int32_t boundary = varel.GetBoundary();
  // The varel's own position, not the edited copy, so newly typed coordinates do not alter the
  // aquitard rows before OK applies them.
  const std::complex<double> point = varel.GetPosition();
  const bool complete = VarelAquitardDataComplete(varel);
  if (res != nullptr) {
    NumberField("Thickness", s.fields.thickness);
    // Area elements never take aquitard data: the box is not shown for them.
    if (!s.arel) {
      ImGui::Separator();
      AquitardCheckBox(s.fields.useAquitardData, complete, varel_msg::kResistanceEnable,
                       varel_msg::kResistanceIncomplete);
    }
    // s.arel is tested again because hiding the box does not clear the field: an area element with
    // useAquitardData set must still get editable values.
    if (s.fields.useAquitardData && !s.arel) {
      AquitardRow("Head", ENGathead(layer, boundary, point, 0.0));
      AquitardRow("Resistance", ENGatresistance(layer, boundary, point, 0.0));
    } else {
      NumberField("Head", s.fields.head);
      NumberField("Resistance", s.fields.resistance);
    }
  } else if (leaky != nullptr) {
    NumberField("Porosity", s.fields.porosity);
    if (!s.arel) {
      ImGui::Separator();
      AquitardCheckBox(s.fields.useAquitardData, complete, varel_msg::kLeakyEnable, varel_msg::kLeakyIncomplete);
    }
    // Only the resistance comes from the aquitard here; the porosity above stays editable in
    // either case.
    if (s.fields.useAquitardData && !s.arel) {
      AquitardRow("Resistance", ENGatleakage(layer, boundary, point, 0.0));
    } else {
      NumberField("Resistance", s.fields.resistance);
    }
  } else {
    NumberField("Strength", s.fields.strength);
  }
  ImGui::PopItemWidth();
  ImGui::Separator();
  // Drawn before OK is handled, so the reason for a refusal appears on the next call.
  ErrorText(s.error);
  const bool ok = ImGui::Button("OK", ImGuiButtonSize(1, width));
  NoteItem((s.title + " OK").c_str());
  // The fields are applied only on a click, and a refusal leaves the popup open with the edits
  // intact.
  if (ok && ApplyVarelPanel(varel, s.fields, s.positionBefore, s.error)) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

// Draws the options window from copies of the tool's kind and open flag and writes them back,
// while the two aquitard boxes edit the shared tool settings directly.
void DrawVarelToolOptions(AddMLTool_c& tool) {
  if (tool.RecentreOptions()) {
    g_recentreOptions = true;
    tool.SetRecentreOptions(false);
  }
  CenterNextWindow(g_recentreOptions);
  bool open = tool.OptionsOpen();
  if (ImGui::Begin(varel_msg::kOptionsTitle, &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    CurrentBoundaryHeading();
    ImGui::Separator();
    FocusFirstInput();
    // The buttons work on this copy. With kind 13, a click on "Given-Strength VARELs" makes it 15,
    // the leaky button then compares 15 with 14 and stays off, and SetKind stores 15.
    std::int32_t kind = tool.Kind();
    KindChoice("Surface-Leakage (Resistance) VARELs", kind, 13);
    ImGui::Indent();
    ImGui::Checkbox("Use Surface-Leakage Aquitard Data", &VarelToolSettingsOf().useSurfaceLeakageAquitardData);
    NoteItem("Use Surface-Leakage Aquitard Data");
    ImGui::Unindent();
    KindChoice("Given-Strength VARELs", kind, 15);
    // Not drawn with KindChoice, which would note the label exactly as given: this one ends in a
    // space, and the note below leaves it out.
    if (ImGui::RadioButton("Layer-Leakage (Leaky) VARELs ", kind == 14)) kind = 14;
    tool.SetKind(kind);
    NoteItem("Layer-Leakage (Leaky) VARELs");
    ImGui::Indent();
    ImGui::Checkbox("Use Layer-Leakage Aquitard Data", &VarelToolSettingsOf().useLayerLeakageAquitardData);
    NoteItem("Use Layer-Leakage Aquitard Data");
    ImGui::Unindent();
    OptionsCloseRow(varel_msg::kOptionsTitle, open);
  }
  // Unlike EndPopup, End must be called even when Begin returned false, as it does for a collapsed
  // window.
  ImGui::End();
  // Carries back a close from the title bar as well as one from the closing row.
  tool.SetOptionsOpen(open);
}

}  // namespace

void ObjectPanelDrawer::DrawPanel(ML_c& varel) { DrawVarelPanel(varel); }
void ToolOptionPanels::ShowOptions(AddMLTool_c& tool) { DrawVarelToolOptions(tool); }

// Registers addresses of file-level variables, which stay valid for the life of the process.
void InstallVarelPanels() {
  RegisterPanelRecentreFlag(&g_varelPanel.recentre);
  RegisterPanelRecentreFlag(&g_recentreOptions);
}

}  // namespace aem
