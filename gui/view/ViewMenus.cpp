// The main menu bar (Project, Edit, View, Settings, Utilities, Help and, with "testing", Testing),
// the right-click "View context menu" over the canvas and the "Shortcuts" window.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <string>

#include "gui/core/External.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/Assert.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/FileChecks.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

int g_inputBasemapBrightness = 80;
int g_resultsBasemapBrightness = 40;
bool g_showAddWellToolDialog = true;
bool g_showNewCurviToolDialog = true;
bool g_showMoveCurviToolDialog = true;
bool g_showAddCUToolDialog = true;

namespace {

constexpr int kMaxBrightness = 150;
constexpr float kToolTipDelay = 0.3f;
constexpr float kNoToolTipDelay = 1000.0f;

// [SECTION] Items that note where they are
bool Menu(const char* label, bool enabled = true) {
  // An open menu's window is the last item after BeginMenu: the label's place is taken before.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const ImVec2 size = ImGui::CalcTextSize(label);
  const bool open = ImGui::BeginMenu(label, enabled);
  NoteItemPart(label, at, ImVec2(at.x + size.x, at.y + size.y));
  return open;
}
bool Command(const char* label, bool enabled = true) {
  const bool clicked = ImGui::MenuItem(label, nullptr, false, enabled);
  NoteItem(label);
  return clicked;
}
// A check item bound to a flag: a click flips it.
bool Check(const char* label, bool* flag, bool enabled = true) {
  const bool clicked = ImGui::MenuItem(label, nullptr, flag, enabled);
  NoteItem(label);
  return clicked;
}
// A check item that shows a state; the caller acts on the click.
bool CheckShown(const char* label, bool shown, bool enabled = true) {
  const bool clicked = ImGui::MenuItem(label, nullptr, shown, enabled);
  NoteItem(label);
  return clicked;
}

// The items of a group that does not close its menu when clicked.
struct StaysOpen {
  StaysOpen() { ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true); }
  ~StaysOpen() { ImGui::PopItemFlag(); }
  StaysOpen(const StaysOpen&) = delete;
  StaysOpen& operator=(const StaysOpen&) = delete;
};

// A whole-number field in percent or layers: true when the user changed it.
bool NumberField(const char* label, int& value, float widthChars) {
  ImGui::SetNextItemWidth(CharWidth(widthChars));
  const bool changed = ImGui::InputInt(label, &value, 1, 100);
  NoteItem(label);
  return changed;
}

std::string Formatted(const char* format, const std::string& text) {
  const int n = std::snprintf(nullptr, 0, format, text.c_str());
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, format, text.c_str());
  return out;
}

}  // namespace

// [SECTION] The menus
void NurvaView::ShowProjectMenu() {
  if (!Menu("Project")) return;
  if (Command("Open")) OpenModelWithBrowser();
  if (Command("Save")) SaveModel();
  if (Command("Save As")) SaveModelWithBrowser("Save As", false);
  if (Command("Save As (Selected)")) SaveModelWithBrowser("Save As (Selected)", true);
  if (Command("Load Basemap")) LoadBasemapWithBrowser();  // refused in section mode
  if ((m_recordEvents || m_playEvents) && Command("Stop Recording Events")) OnAssertion();
  ImGui::Separator();
  if (Command("Exit")) {
    m_exitRequested = true;
    Renderer().SetAppUpdated(true);
  }
  ImGui::EndMenu();
}

void NurvaView::ShowEditMenu() {
  if (!Menu("Edit")) return;
  if (Command("Delete Selected Objects")) {
    m_arrays->ExtendSelection();
    QueueQuestion(view_msg::kDeleteQuestion, view_msg::kDeleteTitle);
  }
  if (Command("Un-Select All Objects")) m_arrays->ClearSelection();
  ImGui::EndMenu();
}

// The View menu's items; also the right-click menu over the canvas.
void NurvaView::ShowViewItems() {
  if (CheckShown("Input Tools (F1)", m_showInputToolkit)) ToggleInputMode();
  if (CheckShown("Results Tools (F2)", m_showResultsToolkit)) ToggleResultsMode();
  Check("Layer Dialog (F3)", &g_showLayerDialog);
  Check("NURVA Console (F5)", &m_showConsole);
  Check("Shortcuts (F6)", &m_showShortcuts);
  ImGui::Separator();
  if (CheckShown("Show Basemap (F7)", m_files->BasemapShown(), m_files->BasemapLoaded())) ToggleBasemap();
  if (Command("Clear Contour Plot")) Canvas().ClearContours(false);
  if (Command("Clear Results Activity")) Canvas().ClearMarks();
}

void NurvaView::ShowViewMenu() {
  if (!Menu("View")) return;
  ShowViewItems();
  ImGui::EndMenu();
}

void NurvaView::ShowSettingsMenu() {
  if (!Menu("Settings")) return;
  static const char* const kWidths[] = {"Thin", "Medium", "Thick"};
  ImGui::SetNextItemWidth(CharWidth(10.4f));
  const int shown = m_lineWidthIndex >= 0 && m_lineWidthIndex <= 2 ? m_lineWidthIndex : 0;
  const ImVec2 comboAt = ImGui::GetCursorScreenPos();
  const bool choosing = ImGui::BeginCombo("Line Width", kWidths[shown]);
  NoteItemPart("Line Width", comboAt, ImVec2(comboAt.x + CharWidth(10.4f), ImGui::GetItemRectMax().y));
  if (choosing) {
    for (int i = 0; i < 3; ++i) {
      if (ImGui::Selectable(kWidths[i], i == m_lineWidthIndex)) m_lineWidthIndex = i;
      NoteItem(kWidths[i]);
    }
    ImGui::EndCombo();
  }
  const bool validChoice = m_lineWidthIndex >= 0 && m_lineWidthIndex <= 2;
  AEM_ASSERT(validChoice && "Invalid value of penWidthModifier");
  ApplyLineWidth();
  {
    StaysOpen group;
    Check("Auto-Toggle Results Mode", &m_solveDialog->m_autoToggleResults);
    Check("Auto-Toggle Results Activity", &m_autoToggleResultsActivity);
    if (CheckShown("Show Tool Tips", m_showToolTips)) SetShowToolTips(!m_showToolTips);
  }
  ImGui::Separator();
  if (Menu("Wells")) {
    {
      StaysOpen group;
      Check("Show '+WL' Tool Dialog", &g_showAddWellToolDialog);
    }
    ImGui::EndMenu();
  }
  if (Command("Aquifer Inhomogeneity")) g_showInhomogeneityDialog = true;
  if (Menu("Curvilinear Strings")) {
    {
      StaysOpen group;
      Check("Show '+S' Tool Dialog", &g_showNewCurviToolDialog);
      Check("Show 'S' Tool Dialog", &g_showMoveCurviToolDialog);
      Check("Show '+SD' Tool Dialog", &g_showAddCUToolDialog);
    }
    ImGui::EndMenu();
  }
  if (Menu("Layers")) {
    int n = m_layerWindow->m_numLayersToShow;
    if (NumberField("Number of Layers to Show", n, 8.8f)) SetNumLayersToShow(n);
    {
      StaysOpen group;
      if (Check("Show Bottom Boundary", &m_layerWindow->m_showBottomBoundary)) {
        m_layerWindow->SetShowBottomBoundary(m_layerWindow->m_showBottomBoundary);
      }
    }
    ImGui::EndMenu();
  }
  ImGui::Separator();
  if (Menu("Advanced")) {
    {
      StaysOpen group;
      int input = g_inputBasemapBrightness;
      if (NumberField("Input Mode Basemap Brigthness", input, 11.1f)) SetBasemapBrightness(false, input);
      int results = g_resultsBasemapBrightness;
      if (NumberField("Results Mode Basemap Brigthness", results, 11.1f)) SetBasemapBrightness(true, results);
      if (CheckShown("Auto-Hide Basemap for Results Mode", m_files->AutoHideInResults())) {
        m_files->SetAutoHideInResults(!m_files->AutoHideInResults());
      }
      ImGui::Separator();
      if (CheckShown("Smooth Lines", m_smoothLines)) SetSmoothLines(!m_smoothLines);
      const bool overwrite = ENGoverwritefiles() != 0;
      if (CheckShown("Overwrite Files without Asking", overwrite)) ENGsetoverwritefiles(!overwrite);
      ImGui::Separator();
      Check("Automatically Grid After Solve", &m_solveDialog->m_autoGridAfterSolve);
      if (CheckShown("Automatically Plot After Grid", m_solveDialog->m_autoPlotAfterGrid)) {
        SetAutoPlotAfterGrid(!m_solveDialog->m_autoPlotAfterGrid);
      }
    }
    ImGui::EndMenu();
  }
  ImGui::EndMenu();
}

void NurvaView::ShowUtilitiesMenu() {
  if (!Menu("Utilities")) return;
  if (Check("Solve Dialog", &g_showSolveDialog)) Renderer().SetAppUpdated(true);
  if (Check("Grid Dialog", &g_showGridDialog)) Renderer().SetAppUpdated(true);
  if (Check("Plot Dialog", &g_showPlotDialog)) Renderer().SetAppUpdated(true);
  if (CheckShown("Transform Basemap", g_showTransformBasemapDialog)) {
    SetTransformBasemapShown(!g_showTransformBasemapDialog);
  }
  ImGui::EndMenu();
}

void NurvaView::ShowHelpMenu() {
  if (!Menu("Help")) return;
  Command("Help menu is under construction", false);
  ImGui::EndMenu();
}

void NurvaView::ShowTestingMenu() {
  if (!Menu("Testing")) return;
  if (Command("Test Yes/No Question inside render loop")) {
    QueueQuestion(view_msg::kTestQuestion, view_msg::kTestInsideTitle);
  }
  if (Command("Test Yes/No Question outside render loop")) m_testYesNoOutside = true;
  if (Command("Test Edit Tool") && m_currentToolkit != nullptr) {
    m_currentToolkit->ClearCurTool();
    m_currentToolkit->SelectToolByLabel("E");
  }
  if (Command("Test Aquifer Settings")) g_showInhomogeneityDialog = true;
  Check("Test ImGui Demo", &m_showImGuiDemo);
  if (Command("Test NURVA Assert")) {
    const bool testingAssert = false;
    AEM_ASSERT(testingAssert && "Testing NURVA_ASSERT");
  }
  if (Command("Test Dump Model")) {
    m_testDumpModel = true;
    DumpModelAndStop(view_msg::kTestDumpModel);
  }
  ImGui::EndMenu();
}

// [SECTION] The view's part
void NurvaView::ShowMainMenuBar() {
  if (!m_showMainMenuBar || !ImGui::BeginMainMenuBar()) return;
  ShowProjectMenu();
  ShowEditMenu();
  ShowViewMenu();
  ShowSettingsMenu();
  ShowUtilitiesMenu();
  ShowHelpMenu();
  if (m_testing) ShowTestingMenu();
  ImGui::EndMainMenuBar();
}

void NurvaView::ShowViewContextMenu() {
  if (!m_contextMenuEnabled) return;
  if (!ImGui::BeginPopupContextVoid("View context menu")) return;
  ShowViewItems();
  ImGui::EndPopup();
}

void NurvaView::TakeMenuAnswers() {
  if (GetQuestionAnswer(view_msg::kDeleteTitle) == kAnswerYes) m_arrays->DeleteSelected();
  const int answer = GetQuestionAnswer(view_msg::kTestInsideTitle);
  if (answer == kAnswerYes) {
    ShowMessage("The 'Yes' button was pressed (inside render loop).", view_msg::kInformationTitle, false, true);
  } else if (answer == kAnswerNo) {
    ShowMessage("The 'No' button was pressed (inside render loop).", view_msg::kInformationTitle, false, true);
  }
}

void NurvaView::ShowShortcuts() {
  if (!m_showShortcuts) return;
  bool moveBack = false;
  if (m_shortcutsMoveBack > 0 && --m_shortcutsMoveBack == 0) moveBack = true;
  const ImVec2 corner(ImGui::GetIO().DisplaySize.x, MenuBarHeight(m_showMainMenuBar));
  PlaceNextWindow(corner, moveBack, ImVec2(1.0f, 0.0f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse;
  if (m_console->WindowFocused()) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("Shortcuts", &m_showShortcuts, flags)) {
    if (ImGui::Button("Solve")) m_solveDialog->Solve();
    NoteItem("Solve");
    if (IsItemHoveredDelayed()) ShowGreyTooltip("Solve the system of equations\n(equivalent to Solve Dialog Apply)");
    ImGui::SameLine();
    if (ImGui::Button("Grid")) m_gridDialog->CreateGrid();
    NoteItem("Grid");
    if (IsItemHoveredDelayed()) ShowGreyTooltip("Create a grid (equivalent\nto Grid Dialog Apply)");
    if (!m_solveDialog->m_autoPlotAfterGrid) {
      ImGui::SameLine();
      if (ImGui::Button("Plot")) m_plotDialog->Plot();
      NoteItem("Plot");
      if (IsItemHoveredDelayed()) ShowGreyTooltip("Plot contours (equivalent\nto Plot Dialog Apply)");
    }
    CloseOnEscape(m_showShortcuts, m_escapePressed);
  }
  ImGui::End();
}

// [SECTION] Settings
void NurvaView::ApplyLineWidth() {
  if (m_lineWidthIndex >= 0 && m_lineWidthIndex <= 2) m_canvas->SetPenWidthModifier(m_lineWidthIndex + 2);
}

void NurvaView::SetSmoothLines(bool on) {
  m_smoothLines = on;
  m_renderer.SetAppUpdated(true);
}

void NurvaView::SetAutoPlotAfterGrid(bool on) {
  m_solveDialog->m_autoPlotAfterGrid = on;
  m_shortcutsMoveBack = 2;  // applied on the next frame, when the window has its new width
  m_renderer.SetAppUpdated(true);
}

void NurvaView::SetShowToolTips(bool on) {
  m_showToolTips = on;
  SetHoverDelayNormal(on ? kToolTipDelay : kNoToolTipDelay);
}

void NurvaView::SetTransformBasemapShown(bool on) {
  if (on && !m_files->BasemapLoaded()) {
    ShowMessage(basemap_msg::kNoBasemap, console_msg::kErrorTitle, false, true);
    on = false;
  }
  g_showTransformBasemapDialog = on;
}

std::int32_t NurvaView::SetNumLayersToShow(std::int32_t n) {
  if (n < 1) n = 1;
  const std::int32_t most = ENGmaxlayers();
  const std::int32_t inModel = ENGlayercount();
  if (n > most) {
    n = most;
    const std::string m = std::to_string(most);
    ShowUserMessage("The maximum number of layers in this version of NURVA is " + m +
                        ".\n\nThe layer tool has been set to show " + m + " layers.",
                    console_msg::kErrorTitle, false, true, true, nullptr);
  } else if (n < inModel) {
    n = inModel;
    const std::string m = std::to_string(inModel);
    ShowUserMessage("The Layer tool cannot be set to display fewer layers than contained in the model, which is " +
                        m + ".\n\nThe layer tool has been set to show " + m + " layers.",
                    console_msg::kErrorTitle, false, true, true, nullptr);
  }
  m_layerWindow->SetNumLayersToShow(n);
  return n;
}

int NurvaView::SetBasemapBrightness(bool resultsMode, int percent) {
  if (percent < 0) percent = 0;
  if (percent > kMaxBrightness) percent = kMaxBrightness;
  m_files->SetBasemapGrey(resultsMode, static_cast<float>(percent) / 100.0f);
  (resultsMode ? g_resultsBasemapBrightness : g_inputBasemapBrightness) = percent;
  m_renderer.SetAppUpdated(true);
  return percent;
}

// [SECTION] Saving
void NurvaView::SaveModel() {
  if (m_modelFileName.empty()) {
    SaveModelWithBrowser("Save", false);
    return;
  }
  // A file the model was not read from whole (a data file opened by mistake) is never replaced
  // without the question.
  if (m_modelFileUnconfirmed) {
    SaveAfterQuestion(m_modelFileName, false, true);
    return;
  }
  // The writer replaces the file only once the new text is complete and reports its own failures;
  // the name is looked at, never opened (a named pipe would wait for a reader).
  const std::string path = m_modelFileName;
  if (const std::string problem = ReplaceProblem(path); !problem.empty()) {
    ShowMessage(WithReason(Formatted(view_msg::kCouldNotOverwrite, path), problem), console_msg::kErrorTitle, false,
                true);
    return;
  }
  m_arrays->WriteModelFile(path);
}

}  // namespace aem
