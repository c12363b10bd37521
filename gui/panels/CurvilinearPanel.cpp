// The panels of the curvilinear objects: the ten string data point panels and the string key
// panel "String Key" with its refusal popup "String Error".
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gui/core/NurvaValues.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/panels/ToolOptions.hpp"
#include "gui/tools/CurviTools.hpp"
#include "gui/tools/Tools.hpp"
#include "gui/widgets/NurvaPopups.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// One set of edits serves all ten point types, as only one of these modal panels is open at a
// time.
struct DataPointPanelState {
  CUEdits edits;
  // The position the point had when the panel opened. The point moves while the panel is open, so
  // this is the only record here of where it started.
  std::complex<double> kept;
  // One flag per point type, indexed by type id minus 1, so ids must lie in 1 to 10.
  bool recentre[10] = {};
};
// The open panel's state: owned by this file, lives for the process.
DataPointPanelState g_dataPointPanel;

struct StringPanelState {
  std::string key;
  std::string reason;
  bool recentre = false;
  // Set when the refusal popup is dismissed and used up by the next draw of the key panel, which
  // puts the keyboard back in the key field.
  bool refocus = false;
};
// The open panel's state: owned by this file, lives for the process.
StringPanelState g_stringPanel;

// Gives the OK button a width that suits the widest row of the panel: the title for types 2 and 5,
// a long field label plus its input for 3 and 10, and the coordinates row for the others. With a
// 100 pixel label, a 120 pixel field, spacing 8 and window padding 8, the result is 100 + 120 + 8
// - 4 = 224.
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

// The position and the values take different paths: the position is put on the point in every
// frame, while the values wait in the edit copies until OK.
void DrawDataPointPanel(CU_c& point) {
  DataPointPanelState& s = g_dataPointPanel;
  const char* title = point.Kind().panelTitle;
  if (point.TakePanelRequest()) {
    point.Highlight();
    // Must be read before the coordinates are drawn, because PlaceAt below changes the point's
    // position.
    s.kept = point.GetPosition();
    s.edits = EditsOf(point);
    ImGui::OpenPopup(title);
  }
  CenterNextWindow(s.recentre[point.GetTypeId() - 1]);
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  CenteredHeadingNumber("Layer ", point.GetLayer());
  std::complex<double> position = point.GetPosition();
  const float coordinatesWidth = InputCoordinates(position, "");
  point.PlaceAt(position);
  ImGui::Separator();
  ImGui::PushItemWidth(FieldWidth());
  FocusFirstInput();
  // The field table has a fixed size, and a null label marks its end for types with fewer fields.
  // A negative slot stands for the total discharge, which is kept apart from the values array; a
  // slot of 0 or more is an index into that array.
  for (const CUField& field : point.Kind().fields) {
    if (field.label == nullptr) break;
    float* value = field.slot < 0 ? &s.edits.totalDischarge : &s.edits.values[static_cast<std::size_t>(field.slot)];
    InputNumber(field.label, *value, "%.3f");
  }
  ImGui::PopItemWidth();
  ImGui::Separator();
  // The lower limit of 1 keeps the width positive, since ImGui reads a zero or negative item size
  // as an instruction and not as a length.
  const bool ok = ImGui::Button("OK", ImGuiButtonSize(1, std::max(OkWidth(point, coordinatesWidth), 1.0f)));
  NoteItem((std::string(title) + " OK").c_str());
  if (ok) {
    // The copy of the position dates from the opening of the panel, so it is refreshed from the
    // point before everything is applied together with the starting position.
    s.edits.position = point.GetPosition();
    ApplyDataPointEdits(point, s.edits, s.kept);
    point.ClosePanel();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// Edits a copy of the key. A refused key opens a second popup on top of this one, and the typed
// text stays for correction.
void DrawStringKeyPanel(CurviString_c& string) {
  StringPanelState& s = g_stringPanel;
  if (string.TakePanelRequest()) {
    string.Highlight();
    s.key = string.Key();
    s.reason.clear();
    ImGui::OpenPopup(curvi_msg::kKeyTitle);
  }
  CenterNextWindow(s.recentre);
  if (!ImGui::BeginPopupModal(curvi_msg::kKeyTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const ImGuiStyle& style = ImGui::GetStyle();
  // The field grows with the key: the text's width plus spacing on both sides, but never less than
  // the sample text needs.
  const float width = std::max(ImGui::CalcTextSize("Number of Sides: n").x,
                               ImGui::CalcTextSize(s.key.c_str()).x + 2.0f * style.ItemInnerSpacing.x);
  FocusFirstInput();
  // SetKeyboardFocusHere acts on the next item submitted, so it has to stand right before the key
  // input. Clearing the flag keeps it from grabbing the focus in every frame.
  if (s.refocus) {
    ImGui::SetKeyboardFocusHere();
    s.refocus = false;
  }
  ImGui::PushItemWidth(width);
  ImGui::InputTextWithHint("##", "key", &s.key);
  ImGui::PopItemWidth();
  ImGui::Separator();
  const bool ok = ImGui::Button("OK", ImGuiButtonSize(1, width));
  NoteItem((std::string(curvi_msg::kKeyTitle) + " OK").c_str());
  if (ok) {
    // Without the arrays no key can be applied, so that case takes the same branch as a refused
    // key.
    if (arrays != nullptr && ApplyStringKey(*arrays, string, s.key, s.reason)) {
      ImGui::CloseCurrentPopup();
    } else {
      ImGui::OpenPopup(curvi_msg::kKeyErrorTitle);
    }
  }
  // Drawn in every frame, and before EndPopup, so that the refusal stacks on the key panel instead
  // of replacing it.
  if (ShowOkPopup(curvi_msg::kKeyErrorTitle, s.reason, true, nullptr)) s.refocus = true;
  ImGui::EndPopup();
}

// Must be called between Begin and End of the options window, because the focus test for Escape
// concerns the window being drawn. It clears the tool's flag directly, which works because
// BeginOptions has already written its own copy back.
void CloseButton(const char* title, Tool_c& tool) {
  ImGui::Separator();
  const bool close = ImGui::Button("Close", ImGuiButtonSize(3));
  NoteItem((std::string(title) + " Close").c_str());
  if (close) tool.SetOptionsOpen(false);
  if (ImGui::IsWindowFocused() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) tool.SetOptionsOpen(false);
}

// Starts an options window from the tool's flags. The caller must call ImGui::End whatever this
// returns, and draws the contents only on true.
bool BeginOptions(const char* title, Tool_c& tool) {
  bool recentre = tool.RecentreOptions();
  CenterNextWindow(recentre);
  tool.SetRecentreOptions(recentre);
  bool open = tool.OptionsOpen();
  const bool shown = ImGui::Begin(title, &open, ImGuiWindowFlags_AlwaysAutoResize);
  // Written back at once and not after End; a later write of this copy would undo a close made by
  // CloseButton.
  tool.SetOptionsOpen(open);
  return shown;
}

// The option is the index of the chosen label, 0 to 2. A value outside that range shows no button
// as selected until one is clicked. The array reference makes the compiler insist on exactly three
// labels.
void RadioOptions(std::int32_t& option, const char* const (&labels)[3]) {
  for (int i = 0; i < 3; ++i) {
    if (ImGui::RadioButton(labels[i], option == i)) option = i;
  }
}

void NewCurviOptions(NewCurviTool_c& tool) {
  static constexpr const char* kLabels[3] = {"Create (or add to) continuous strings",
                                             "Create (or add to) discontinuous strings",
                                             "Create a new string for each element"};
  if (BeginOptions(curvi_tool_msg::kNewOptionsTitle, tool)) {
    // The setting is changed in place, so a choice counts at once and closing the window does not
    // take it back.
    RadioOptions(CurviToolSettingsOf().newOption, kLabels);
    CloseButton(curvi_tool_msg::kNewOptionsTitle, tool);
  }
  ImGui::End();
}

void MoveCurviOptions(MoveCurviTool_c& tool) {
  static constexpr const char* kLabels[3] = {"Make (and keep) strings continuous (merge if able)",
                                             "Allow discontinuities in strings (merge if able)",
                                             "Allow discontinuities in strings (do not merge)"};
  if (BeginOptions(curvi_tool_msg::kMoveOptionsTitle, tool)) {
    RadioOptions(CurviToolSettingsOf().moveOption, kLabels);
    CloseButton(curvi_tool_msg::kMoveOptionsTitle, tool);
  }
  ImGui::End();
}

// The value points to the default itself and is not owned, so an edit changes the default
// directly.
struct DefaultField {
  const char* label;
  float* value;
};
// One radio button with the defaults that belong to it. The type is the number given to the tool's
// SetDataPointType, and the field list may be empty.
struct TypeRow {
  const char* radio;
  std::int32_t type;
  std::vector<DefaultField> fields;
};

void AddCUOptions(AddCUTool_c& tool) {
  // Kept between frames: the window size last measured on the "General" tab, zero until that tab
  // has been drawn.
  static ImVec2 generalSize{0.0f, 0.0f};
  CUDefaults& d = CUDefaultsOf();
  if (BeginOptions(curvi_tool_msg::kAddCUOptionsTitle, tool)) {
    // Falls back to layer 1 while the arrays or their values service are absent.
    CenteredHeadingNumber("Current Layer number is ", arrays != nullptr && arrays->Services().values != nullptr
                                                          ? arrays->Services().values->Layer()
                                                          : 1);
    ImGui::PushItemWidth(FieldWidth());
    FocusFirstInput();
    InputNumber("Default Width", d.width, "%.3f");
    ImGui::Separator();
    // Built anew on each draw, and its rows point into the defaults. The tabs together offer each
    // type number from 1 to 10 once. "General" must stay first, because the size handling below
    // recognises it by index 0.
    const std::vector<std::pair<const char*, std::vector<TypeRow>>> tabs = {
        {"General",
         {{"Head-Specified SD Point", 6, {{"Default Head", &d.headHead}}},
          {"Given-Strength SD Point", 7, {{"Default Strength", &d.givenStrength}}},
          {"Left-Normal Discharge SD Point", 8, {{"Default Discharge", &d.ldisDischarge}}}}},
        {"Walls",
         {{"Leaky Wall SD Point", 1, {{"Default Resistance", &d.leakyResistance}, {"Default Porosity", &d.leakyPorosity}}},
          {"Impermeable Wall SD Point", 2, {}}}},
        {"Cracks & Drains",
         {{"Crack SD point", 3,
           {{"Default Transmissivity", &d.crackTransmissivity}, {"Default Porosity", &d.crackPorosity}}},
          {"Drain SD point", 4, {}},
          {"Total Discharge-Specified Drain SD point", 5, {{"Default Total Discharge", &d.qdrainDischarge}}}}},
        {"Leakage", {{"Resistance SD point", 9, {{"Default Head", &d.resHead}, {"Default Resistance", &d.resResistance}}}}},
        {"M-Res",
         {{"Multi-Resistance SD point", 10,
           {{"Default Head", &d.mresHead},
            {"Default Separating Head", &d.mresSeparatingHead},
            {"Default Resistance1", &d.mresResistance1},
            {"Default Resistance2", &d.mresResistance2}}}}},
    };
    if (ImGui::BeginTabBar("String Data Types")) {
      for (std::size_t t = 0; t < tabs.size(); ++t) {
        // True only for the selected tab. The tab is noted before the skip, so unselected tabs are
        // noted too, and EndTabItem is reached only after a true result.
        const bool shown = ImGui::BeginTabItem(tabs[t].first);
        NoteItem(tabs[t].first);
        if (!shown) continue;
        for (const TypeRow& row : tabs[t].second) {
          if (ImGui::RadioButton(row.radio, tool.DataPointType() == row.type)) tool.SetDataPointType(row.type);
          NoteItem(row.radio);
          ImGui::Indent();
          for (const DefaultField& f : row.fields) {
            // The type number keeps equal labels apart: "Default Head" occurs under types 6, 9 and
            // 10.
            ImGui::PushID(row.type);
            // Editing a default also selects its type, so changing the porosity of a crack
            // switches the tool to type 3.
            if (InputNumber(f.label, *f.value, "%.3f")) tool.SetDataPointType(row.type);
            ImGui::PopID();
          }
          ImGui::Unindent();
        }
        // The other tabs ask for the size measured on "General". The width test skips this while
        // nothing has been measured, as a zero size would not be a usable one.
        if (t == 0) {
          generalSize = ImGui::GetWindowSize();
        } else if (generalSize.x > 0.0f) {
          ImGui::SetWindowSize(generalSize);
        }
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
    ImGui::PopItemWidth();
    CloseButton(curvi_tool_msg::kAddCUOptionsTitle, tool);
  }
  ImGui::End();
}

}  // namespace

void ObjectPanelDrawer::DrawPanel(CU_c& point) { DrawDataPointPanel(point); }
void ObjectPanelDrawer::DrawPanel(CurviString_c& string) { DrawStringKeyPanel(string); }
void ToolOptionPanels::ShowOptions(NewCurviTool_c& tool) { NewCurviOptions(tool); }
void ToolOptionPanels::ShowOptions(MoveCurviTool_c& tool) { MoveCurviOptions(tool); }
void ToolOptionPanels::ShowOptions(AddCUTool_c& tool) { AddCUOptions(tool); }

void InstallCurvilinearPanels() {
  // Registers the address of each array element, so the loop variable must be a reference; a copy
  // would leave a dangling pointer.
  for (bool& flag : g_dataPointPanel.recentre) RegisterPanelRecentreFlag(&flag);
  RegisterPanelRecentreFlag(&g_stringPanel.recentre);
}

}  // namespace aem
