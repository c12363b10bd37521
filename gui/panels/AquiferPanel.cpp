// The panels "Global Aquifer Properties" (with its popup "Global Aquifer Error"), "Aquifer
// Inhomogeneity" (with "Aquifer Inhomogeneity Error") and "Aquifer Inhomogeneity Settings".
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "gui/core/External.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/tools/Tools.hpp"
#include "gui/widgets/NurvaPopups.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// Draws the modal panels for a layer's global aquifer, for an inhomogeneity and for the doublet
// settings. Each loads a file-level state object when it is asked to open, edits that copy frame
// by frame, and gives it to an apply function on OK. For the two aquifer panels the outcome
// decides whether the panel closes, stays open with a message, or opens a nested error popup. The
// object panels are reached through ObjectPanelDrawer, while the settings panel is asked for by a
// flag and must be drawn every frame to notice it.
struct GlobalPanelState {
  GlobalAquiferFields fields;
  std::string error;           // a refused field, shown in the panel
  std::string engineError;     // the engine's lines, shown in "Global Aquifer Error"
  bool recentre = false;
};
// The open panel's state: owned by this file, lives for the process.
GlobalPanelState g_globalPanel;

void DrawGlobalAquiferPanel(InfAquifer_c& aquifer) {
  GlobalPanelState& s = g_globalPanel;
  // Taking the request is meant to happen once per opening; the fields are then loaded before the
  // popup draws them.
  if (aquifer.TakePanelRequest()) {
    s.fields = GlobalAquiferFieldsOf(aquifer);
    s.error.clear();
    ImGui::OpenPopup(aquifer_msg::kGlobalTitle);
  }
  CenterNextWindow(s.recentre);
  if (!ImGui::BeginPopupModal(aquifer_msg::kGlobalTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  // The width of the widest row, label included, so that the two buttons together can span it.
  const float width = ImGui::CalcTextSize("Hydraulic Cond.").x + ImGui::GetStyle().ItemInnerSpacing.x + FieldWidth();
  CenteredHeadingNumber("Layer ", aquifer.GetLayer());
  ImGui::Separator();
  FocusFirstInput();
  ImGui::PushItemWidth(FieldWidth());
  const std::string title = aquifer_msg::kGlobalTitle;
  ImGui::InputText("Base", &s.fields.base);
  NoteItem((title + " Base").c_str());
  ImGui::InputText("Porosity", &s.fields.porosity);
  NoteItem((title + " Porosity").c_str());
  ImGui::InputText("Thickness", &s.fields.thickness);
  NoteItem((title + " Thickness").c_str());
  ImGui::InputText("Hydraulic Cond.", &s.fields.conductivity);
  NoteItem((title + " Hydraulic Cond.").c_str());
  if (ImGui::IsItemHovered()) ShowGreyTooltip("Hydraulic Conductivity");
  ImGui::PopItemWidth();
  ImGui::Separator();
  ErrorText(s.error);
  const bool ok = ImGui::Button("OK", ImGuiButtonSize(2, width));
  NoteItem((title + " OK").c_str());
  ImGui::SameLine();
  const bool cancel = ImGui::Button("Cancel", ImGuiButtonSize(2, width));
  NoteItem((title + " Cancel").c_str());
  // Applying needs the lists, so without them OK does nothing and the panel stays open. Cancel
  // drops the edits, which have not touched the aquifer.
  if (ok && arrays != nullptr) {
    switch (ApplyGlobalAquiferPanel(*arrays, aquifer, s.fields, s.error)) {
      case PanelOutcome::kDone:
        aquifer.ClosePanel();
        ImGui::CloseCurrentPopup();
        break;
      case PanelOutcome::kLayersRejected:
        // Moved out of error, which would otherwise also be drawn inside the panel as a refused
        // field.
        s.engineError = s.error;
        s.error.clear();
        ImGui::OpenPopup(aquifer_msg::kGlobalErrorTitle);
        break;
      // Any other outcome keeps the panel open, and the text in error shows from the next frame
      // on.
      default: break;
    }
  } else if (cancel) {
    aquifer.ClosePanel();
    ImGui::CloseCurrentPopup();
  }
  // Called every frame inside the open panel, since the popup was opened under this window's id
  // and is found only there.
  ShowHelpPopup(aquifer_msg::kGlobalErrorTitle, s.engineError);
  ImGui::EndPopup();
}

struct InhomogeneityPanelState {
  InhomogeneityFields fields;
  std::string error;
  // Set when a row is unticked and used at the start of the next frame, to highlight the aquifer
  // again.
  bool rehighlight = false;
  bool recentre = false;
  int focusRow = -1;  // a row just ticked takes the keyboard
};
// The open panel's state: owned by this file, lives for the process.
InhomogeneityPanelState g_inhomogeneityPanel;

// Each of the four rows shows an input while ticked and plain text while not. Unticking acts on
// the aquifer at once, through UntickInhomogeneityRow, whereas typed values wait for OK.
void DrawInhomogeneityPanel(PolyAquifer_c& aquifer) {
  InhomogeneityPanelState& s = g_inhomogeneityPanel;
  if (aquifer.TakePanelRequest()) {
    ImGui::OpenPopup(aquifer_msg::kInhomogeneityTitle);
    aquifer.Highlight();
    s.fields = InhomogeneityFieldsOf(aquifer);
    s.error.clear();
    s.focusRow = -1;
  }
  const float width = CharWidth(32.6f);
  // Equal minimum and maximum fix the width, while the height still follows the content.
  ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, 1e6f));
  CenterNextWindow(s.recentre);
  if (!ImGui::BeginPopupModal(aquifer_msg::kInhomogeneityTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  if (s.rehighlight) {
    aquifer.Highlight();
    s.rehighlight = false;
  }
  const Values_c* values = arrays != nullptr ? arrays->Services().values : nullptr;
  CenteredHeadingNumber("Layer ", values != nullptr ? values->Layer() : aquifer.GetLayer());
  InputCoordinates(s.fields.position, "Coordinates:");
  ImGui::Separator();
  FocusFirstInput();
  // The "##" hides the label but still gives each input its own id, which ImGui needs to tell the
  // four apart.
  static constexpr const char* kHidden[4] = {"##Perm", "##Base", "##Thick", "##Por"};
  for (int row = 0; row < 4; ++row) {
    bool ticked = s.fields.set[row];
    if (ImGui::Checkbox(kAquiferRowNames[row], &ticked)) {
      if (ticked) {
        s.fields.set[row] = true;
        // Ticking row 2 sets this to 2, and the same pass then draws that row's input and gives it
        // the keyboard.
        s.focusRow = row;
      } else {
        UntickInhomogeneityRow(aquifer, s.fields, row);
        s.rehighlight = true;
      }
    }
    NoteItem((std::string(aquifer_msg::kInhomogeneityTitle) + " " + kAquiferRowNames[row]).c_str());
    ImGui::SameLine(CharWidth(18.0f));
    if (s.fields.set[row]) {
      if (s.focusRow == row) {
        ImGui::SetKeyboardFocusHere();
        // Reset at once; otherwise the row would seize the keyboard on every frame.
        s.focusRow = -1;
      }
      ImGui::PushItemWidth(CharWidth(13.2f));
      ImGui::InputText(kHidden[row], &s.fields.value[row]);
      ImGui::PopItemWidth();
    } else {
      ImGui::Text("%f", s.fields.applied[row]);
    }
  }
  ImGui::Separator();
  ErrorText(s.error);
  const bool ok = ImGui::Button("OK", ImGuiButtonSize(1));
  NoteItem((std::string(aquifer_msg::kInhomogeneityTitle) + " OK").c_str());
  if (ok) {
    switch (ApplyInhomogeneityPanel(aquifer, s.fields, s.error)) {
      case PanelOutcome::kDone:
        aquifer.ClosePanel();
        ImGui::CloseCurrentPopup();
        break;
      case PanelOutcome::kNoProperty:
        // The nested popup carries this message, so the panel's own error line is left empty.
        s.error.clear();
        ImGui::OpenPopup(aquifer_msg::kInhomogeneityErrorTitle);
        break;
      default: break;
    }
  } else {
    // Skipped on a frame where OK was pressed, so that the outcome of applying is not followed by
    // a refresh in the same frame.
    RefreshUntickedRows(aquifer, s.fields);
  }
  ShowOkPopup(aquifer_msg::kInhomogeneityErrorTitle, aquifer_msg::kNoPropertySelected, true, nullptr);
  ImGui::EndPopup();
}

struct SettingsPanelState {
  InhomogeneitySettings edit;
  bool recentre = false;
  bool open = false;  // asked by the menus; opens the panel on its next frame
};
// The settings panel's state: owned by this file, lives for the process.
SettingsPanelState g_settingsPanel;

}  // namespace

// Only leaves a request. ImGui derives a popup's id from the window that calls OpenPopup, so
// opening it from within a menu would not match the BeginPopupModal below.
void OpenAquiferInhomogeneitySettings() { g_settingsPanel.open = true; }

void ShowAquiferInhomogeneitySettings() {
  SettingsPanelState& s = g_settingsPanel;
  if (s.open) {
    // Every opening starts from the settings in force, which discards edits left over from before.
    s.edit = CurrentInhomogeneitySettings();
    s.open = false;
    ImGui::OpenPopup(aquifer_msg::kSettingsTitle);
  }
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(CharWidth(33.2f), 1e6f));
  CenterNextWindow(s.recentre);
  if (!ImGui::BeginPopupModal(aquifer_msg::kSettingsTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const std::string title = aquifer_msg::kSettingsTitle;
  if (ImGui::RadioButton("Auto-Generate Doublets", s.edit.autoDoublets)) s.edit.autoDoublets = true;
  NoteItem((title + " Auto-Generate Doublets").c_str());
  ImGui::Indent();
  ImGui::PushItemWidth(CharWidth(10.1f));
  // The noted part of a number field is its text, not its step buttons.
  auto numberField = [&title, &s](const char* label, std::int32_t& value) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Changing a number also selects automatic doublets, the option the numbers belong to.
    if (InputNumber(label, value, 1, 100)) s.edit.autoDoublets = true;
    NoteItemPart((title + " " + label).c_str(), at, ImVec2(at.x + CharWidth(3.0f), at.y + ImGui::GetFrameHeight()));
  };
  numberField("Polynomial Order", s.edit.order);
  numberField("Overspecification", s.edit.overspec);
  // A typed 0 or negative number becomes 1 in the same frame, so OK cannot pass on less than 1.
  s.edit.order = std::max(s.edit.order, 1);
  s.edit.overspec = std::max(s.edit.overspec, 1);
  ImGui::PopItemWidth();
  ImGui::Unindent();
  if (ImGui::RadioButton("Manually Enter Doublets", !s.edit.autoDoublets)) s.edit.autoDoublets = false;
  NoteItem((title + " Manually Enter Doublets").c_str());
  ImGui::Separator();
  const bool ok = ImGui::Button("OK", ImGuiButtonSize(1));
  NoteItem((title + " OK").c_str());
  if (ok) {
    // The values may be null here, when there are no lists.
    ApplyInhomogeneitySettings(s.edit, arrays != nullptr ? arrays->Services().values : nullptr);
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// These overloads choose the panel by the aquifer's type.
void ObjectPanelDrawer::DrawPanel(InfAquifer_c& aquifer) { DrawGlobalAquiferPanel(aquifer); }
void ObjectPanelDrawer::DrawPanel(PolyAquifer_c& aquifer) { DrawInhomogeneityPanel(aquifer); }

// The registered pointers refer to file-level objects, so they stay valid for the whole run.
void InstallAquiferPanels() {
  RegisterPanelRecentreFlag(&g_globalPanel.recentre);
  RegisterPanelRecentreFlag(&g_inhomogeneityPanel.recentre);
  RegisterPanelRecentreFlag(&g_settingsPanel.recentre);
}

}  // namespace aem
