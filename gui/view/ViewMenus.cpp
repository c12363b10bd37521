// The main menu bar (Project, Edit, View, Settings, Utilities, Help and, with "testing", Testing),
// the right-click "View context menu" over the canvas and the "Shortcuts" window.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <string>

#include "gui/core/External.hpp"
#include "gui/view/ViewMenus.hpp"
#include "gui/view/ViewTexts.hpp"
#include "gui/view/FilesAndBasemap.hpp"
#include "gui/view/ModesAndTools.hpp"
#include "gui/view/ViewDialogs.hpp"
#include "gui/panels/NurvaConsoleWindow.hpp"
#include "gui/core/Assert.hpp"
#include "gui/core/Canvas.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/FileChecks.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// SetShowToolTips hands one of these two delays to SetHoverDelayNormal. Tool tips are switched off
// by a wait too long to sit out, not by a flag that every tool tip would have to test.
constexpr float kToolTipDelay = 0.3f;
constexpr float kNoToolTipDelay = 1000.0f;

// [SECTION] Items that note where they are
bool Menu(const char* label, bool enabled = true) {
  // An open menu's window is the last item after BeginMenu: the label's place is taken before.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const ImVec2 size = ImGui::CalcTextSize(label);
  const bool open = ImGui::BeginMenu(label, enabled);
  // The place is noted whether or not the menu is open, so a closed menu's label has one too.
  NoteItemPart(label, at, ImVec2(at.x + size.x, at.y + size.y));
  return open;
}
bool Command(const char* label, bool enabled = true) {
  // Unlike an open menu, a menu item is still the last item after its call, so NoteItem can follow
  // it directly.
  const bool clicked = ImGui::MenuItem(label, nullptr, false, enabled);
  NoteItem(label);
  return clicked;
}
// A check item bound to a flag: a click flips it.
bool Check(const char* label, bool* flag, bool enabled = true) {
  // This overload takes the flag's address: ImGui draws the check mark from it and flips it on a
  // click, so the result is only news for the caller.
  const bool clicked = ImGui::MenuItem(label, nullptr, flag, enabled);
  NoteItem(label);
  return clicked;
}
// A check item that shows a state; the caller acts on the click.
bool CheckShown(const char* label, bool shown, bool enabled = true) {
  // Here the state goes in by value and ImGui only draws it. A caller that ignores the result
  // leaves the setting as it was.
  const bool clicked = ImGui::MenuItem(label, nullptr, shown, enabled);
  NoteItem(label);
  return clicked;
}

// The items of a group that does not close its menu when clicked.
struct StaysOpen {
  // The push and the pop have to happen inside the same ImGui window, so a guard made within a
  // menu must be destroyed before that menu's EndMenu.
  StaysOpen() { ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true); }
  ~StaysOpen() { ImGui::PopItemFlag(); }
  // A copy would pop the flag a second time for a single push.
  StaysOpen(const StaysOpen&) = delete;
  StaysOpen& operator=(const StaysOpen&) = delete;
};

// A whole-number field in percent or layers: true when the user changed it.
bool NumberField(const char* label, int& value, float widthChars) {
  // The width holds for the next item only, so it is set directly before the field. The callers
  // pass a local copy as value, and a setting changes only when they act on a true result.
  ImGui::SetNextItemWidth(CharWidth(widthChars));
  const bool changed = InputNumber(label, value, 1, 100);
  NoteItem(label);
  return changed;
}

// A check item for whether a tool shows its window.
void ToolDialogItem(const char* label, ModesAndTools& modes, ToolDialog d) {
  // The state lives in ModesAndTools, not here. A click writes the opposite of what the check mark
  // has just shown.
  if (CheckShown(label, modes.ToolDialogShown(d))) modes.SetToolDialogShown(d, !modes.ToolDialogShown(d));
}

}  // namespace

// [SECTION] Windows shown
bool ViewMenus::*ViewMenus::ShownFlag(MenuWindow w) {
  // A pointer to member lets Shown read a const object and SetShown write through this one
  // mapping. A new window needs its enumerator, its flag and a case here.
  switch (w) {
    case MenuWindow::kConsole: return &ViewMenus::m_showConsole;
    case MenuWindow::kShortcuts: return &ViewMenus::m_showShortcuts;
    case MenuWindow::kDemo: return &ViewMenus::m_showImGuiDemo;
    case MenuWindow::kMainMenuBar: return &ViewMenus::m_showMainMenuBar;
  }
  // Reached only by a value outside the enumerators. It still yields a real member, so the callers
  // can apply the result without a test.
  return &ViewMenus::m_showConsole;
}

// Only the flags change here. The drawing methods look at them when they next run, so nothing is
// closed in the middle of a frame.
void ViewMenus::HideWindows(bool menuBar) {
  m_showConsole = false;
  m_showImGuiDemo = false;
  m_showShortcuts = false;
  if (menuBar) m_showMainMenuBar = false;
}

float ViewMenus::Top() const { return MenuBarHeight(m_showMainMenuBar); }

// [SECTION] The menus
void ViewMenus::ShowProjectMenu() {
  // ImGui wants EndMenu only after a BeginMenu that returned true, so a closed menu leaves at
  // once. The other menus follow the same pattern.
  if (!Menu("Project")) return;
  if (Command("Open")) m_host.Files().OpenModelWithBrowser();
  if (Command("Save")) m_host.SaveModel();
  if (Command("Save As")) m_host.Files().SaveModelWithBrowser("Save As", false);
  // The last argument is what tells the two items apart: true for the selected objects, false for
  // "Save As".
  if (Command("Save As (Selected)")) m_host.Files().SaveModelWithBrowser("Save As (Selected)", true);
  if (Command("Load Basemap")) m_host.Files().LoadBasemapWithBrowser();  // refused in section mode
  // The test comes first in the condition, so the item is not even laid out unless events are
  // running.
  if (m_host.EventsRunning() && Command("Stop Recording Events")) m_host.StopRecordingEvents();
  ImGui::Separator();
  if (Command("Exit")) m_host.ExitFromMenu();
  ImGui::EndMenu();
}

void ViewMenus::ShowEditMenu() {
  if (!Menu("Edit")) return;
  if (Command("Delete Selected Objects")) {
    // The selection is extended before the question is queued. Nothing is deleted here:
    // TakeMenuAnswers looks for the answer under the same title, which therefore serves as the key
    // between the two methods.
    m_host.Lists().ExtendSelection();
    m_host.QueueQuestion(view_msg::kDeleteQuestion, view_msg::kDeleteTitle);
  }
  if (Command("Un-Select All Objects")) m_host.Lists().ClearSelection();
  ImGui::EndMenu();
}

// The View menu's items; also the right-click menu over the canvas.
void ViewMenus::ShowViewItems() {
  // The click goes through ModesAndTools because the toolbar and the mode change together there;
  // flipping a flag would move only the toolbar.
  if (CheckShown("Input Tools (F1)", m_modes.ToolbarShown(false))) m_modes.ToggleInputMode();
  if (CheckShown("Results Tools (F2)", m_modes.ToolbarShown(true))) m_modes.ToggleResultsMode();
  Check("Layer Dialog (F3)", &ExternalSettingsOf().showLayerDialog);
  Check("NURVA Console (F5)", &m_showConsole);
  Check("Shortcuts (F6)", &m_showShortcuts);
  ImGui::Separator();
  FilesAndBasemap& files = m_host.Files();
  // The third argument greys the item out while no basemap is loaded, and a disabled item reports
  // no click, so ToggleBasemap is called from here only with a basemap.
  if (CheckShown("Show Basemap (F7)", files.BasemapShown(), files.BasemapLoaded())) files.ToggleBasemap();
  if (Command("Clear Contour Plot")) m_host.Canvas().ClearContours(false);
  if (Command("Clear Results Activity")) m_host.Canvas().ClearMarks();
}

void ViewMenus::ShowViewMenu() {
  if (!Menu("View")) return;
  ShowViewItems();
  ImGui::EndMenu();
}

void ViewMenus::ShowSettingsMenu() {
  if (!Menu("Settings")) return;
  static const char* const kWidths[] = {"Thin", "Medium", "Thick"};
  ImGui::SetNextItemWidth(CharWidth(10.4f));
  // SetLineWidthIndex stores its argument unchecked, so the index is limited before it picks a
  // name. An index of 7, for example, shows "Thin" instead of reading past the end of kWidths.
  const int shown = m_lineWidthIndex >= 0 && m_lineWidthIndex <= 2 ? m_lineWidthIndex : 0;
  // The left edge is taken before the combo is laid out, for the same reason as in Menu. The right
  // edge comes from the field's set width, which leaves the label out of the noted rectangle.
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
  // This tests the stored index, not the limited one used for display, so an index out of range
  // set elsewhere shows up here.
  const bool validChoice = m_lineWidthIndex >= 0 && m_lineWidthIndex <= 2;
  AEM_ASSERT(validChoice && "Invalid value of penWidthModifier");
  // Runs on every frame in which the Settings menu is open, not only after a choice, so a new
  // choice reaches the pen in the same frame.
  ApplyLineWidth();
  {
    StaysOpen group;
    if (CheckShown("Auto-Toggle Results Mode", m_dialogs.Solve()->AutoToggleResults())) {
      m_dialogs.Solve()->SetAutoToggleResults(!m_dialogs.Solve()->AutoToggleResults());
    }
    if (CheckShown("Auto-Toggle Results Activity", m_modes.AutoToggleResultsActivity())) {
      m_modes.SetAutoToggleResultsActivity(!m_modes.AutoToggleResultsActivity());
    }
    // The setter is used because the hover delay has to change along with the flag.
    if (CheckShown("Show Tool Tips", m_showToolTips)) SetShowToolTips(!m_showToolTips);
  }
  ImGui::Separator();
  if (Menu("Wells")) {
    {
      // The inner block ends the guard's life before EndMenu, so the flag is popped in the submenu
      // that pushed it. The other submenus do the same.
      StaysOpen group;
      ToolDialogItem("Show '+WL' Tool Dialog", m_modes, ToolDialog::kAddWell);
    }
    ImGui::EndMenu();
  }
  if (Command("Aquifer Inhomogeneity")) OpenAquiferInhomogeneitySettings();
  if (Menu("Curvilinear Strings")) {
    {
      StaysOpen group;
      ToolDialogItem("Show '+S' Tool Dialog", m_modes, ToolDialog::kNewCurvi);
      ToolDialogItem("Show 'S' Tool Dialog", m_modes, ToolDialog::kMoveCurvi);
      ToolDialogItem("Show '+SD' Tool Dialog", m_modes, ToolDialog::kAddCU);
    }
    ImGui::EndMenu();
  }
  if (Menu("Layers")) {
    // n is a copy fetched anew each frame. SetNumLayersToShow may take a different number from the
    // one typed, and the layer window holds the number that counts.
    int n = m_dialogs.Layers()->NumLayersToShow();
    if (NumberField("Number of Layers to Show", n, 8.8f)) SetNumLayersToShow(n);
    {
      StaysOpen group;
      if (CheckShown("Show Bottom Boundary", m_dialogs.Layers()->ShowBottomBoundary())) {
        m_dialogs.Layers()->SetShowBottomBoundary(!m_dialogs.Layers()->ShowBottomBoundary());
      }
    }
    ImGui::EndMenu();
  }
  ImGui::Separator();
  if (Menu("Advanced")) {
    {
      StaysOpen group;
      FilesAndBasemap& files = m_host.Files();
      // In these calls false stands for the input mode's brightness and true for the results
      // mode's; each has its own value.
      int input = files.BasemapBrightness(false);
      if (NumberField("Input Mode Basemap Brigthness", input, 11.1f)) files.SetBasemapBrightness(false, input);
      int results = files.BasemapBrightness(true);
      if (NumberField("Results Mode Basemap Brigthness", results, 11.1f)) files.SetBasemapBrightness(true, results);
      if (CheckShown("Auto-Hide Basemap for Results Mode", files.AutoHideInResults())) {
        files.SetAutoHideInResults(!files.AutoHideInResults());
      }
      ImGui::Separator();
      if (CheckShown("Smooth Lines", m_host.SmoothLines())) m_host.SetSmoothLines(!m_host.SmoothLines());
      // The engine keeps this setting, so it is asked on every frame and no copy is held here that
      // could fall out of step.
      const bool overwrite = ENGoverwritefiles() != 0;
      if (CheckShown("Overwrite Files without Asking", overwrite)) ENGsetoverwritefiles(!overwrite);
      ImGui::Separator();
      if (CheckShown("Automatically Grid After Solve", m_dialogs.Solve()->AutoGridAfterSolve())) {
        m_dialogs.Solve()->SetAutoGridAfterSolve(!m_dialogs.Solve()->AutoGridAfterSolve());
      }
      if (CheckShown("Automatically Plot After Grid", m_dialogs.Solve()->AutoPlotAfterGrid())) {
        // Not set on the Solve dialog directly, because the Shortcuts window gains or loses its
        // Plot button with this setting and has to be placed again.
        SetAutoPlotAfterGrid(!m_dialogs.Solve()->AutoPlotAfterGrid());
      }
    }
    ImGui::EndMenu();
  }
  ImGui::EndMenu();
}

void ViewMenus::ShowUtilitiesMenu() {
  if (!Menu("Utilities")) return;
  for (auto [label, window] : {std::pair{"Solve Dialog", DialogWindow::kSolve},
                                std::pair{"Grid Dialog", DialogWindow::kGrid},
                                std::pair{"Plot Dialog", DialogWindow::kPlot}}) {
    // An item that was not clicked is drawn and passed over; the lines below run only for the
    // clicked one.
    if (!CheckShown(label, m_dialogs.Shown(window))) continue;
    m_dialogs.SetShown(window, !m_dialogs.Shown(window));
    m_host.RequestFrame();
  }
  if (CheckShown("Transform Basemap", m_host.Files().TransformBasemapShown())) {
    // Goes through the method below, which refuses to open the window while no basemap is loaded.
    SetTransformBasemapShown(!m_host.Files().TransformBasemapShown());
  }
  ImGui::EndMenu();
}

void ViewMenus::ShowHelpMenu() {
  if (!Menu("Help")) return;
  // The item is disabled and cannot be clicked, so its result is dropped.
  Command("Help menu is under construction", false);
  ImGui::EndMenu();
}

void ViewMenus::ShowTestingMenu() {
  if (!Menu("Testing")) return;
  if (Command("Test Yes/No Question inside render loop")) {
    m_host.QueueQuestion(view_msg::kTestQuestion, view_msg::kTestInsideTitle);
  }
  // Only a flag is set, because this question is to be asked after the frame is done.
  // TakeYesNoOutside hands the request on.
  if (Command("Test Yes/No Question outside render loop")) m_testYesNoOutside = true;
  if (Command("Test Edit Tool")) m_modes.SelectTool("E");
  if (Command("Test Aquifer Settings")) OpenAquiferInhomogeneitySettings();
  Check("Test ImGui Demo", &m_showImGuiDemo);
  if (Command("Test NURVA Assert")) {
    // The condition is false on every click, so the assertion fails each time. The string literal
    // beside it counts as true and only adds its text to the expression.
    const bool testingAssert = false;
    AEM_ASSERT(testingAssert && "Testing NURVA_ASSERT");
  }
  if (Command("Test Dump Model")) m_host.TestDumpModel();
  ImGui::EndMenu();
}

// [SECTION] The view's part
void ViewMenus::ShowMainMenuBar(bool testing) {
  // With the flag off, BeginMainMenuBar is not called at all. EndMainMenuBar is due only when it
  // was called and returned true.
  if (!m_showMainMenuBar || !ImGui::BeginMainMenuBar()) return;
  ShowProjectMenu();
  ShowEditMenu();
  ShowViewMenu();
  ShowSettingsMenu();
  ShowUtilitiesMenu();
  ShowHelpMenu();
  if (testing) ShowTestingMenu();
  ImGui::EndMainMenuBar();
}

void ViewMenus::ShowViewContextMenu() {
  // BeginPopupContextVoid both watches for the right click outside any window and opens the popup,
  // so leaving before it is what keeps the menu from opening.
  if (!m_contextMenuEnabled) return;
  if (!ImGui::BeginPopupContextVoid("View context menu")) return;
  ShowViewItems();
  ImGui::EndPopup();
}

void ViewMenus::TakeMenuAnswers() {
  // The question was queued on an earlier frame, so this must run every frame until an answer
  // appears. What gets deleted is the selection at the time of the answer, not at the time of the
  // click.
  if (m_host.TakeAnswer(view_msg::kDeleteTitle) == kAnswerYes) m_host.Lists().DeleteSelected();
  // Taken once into a local, because both branches below need the same answer.
  const int answer = m_host.TakeAnswer(view_msg::kTestInsideTitle);
  if (answer == kAnswerYes) {
    m_host.ShowMessage("The 'Yes' button was pressed (inside render loop).", view_msg::kInformationTitle, false);
  } else if (answer == kAnswerNo) {
    m_host.ShowMessage("The 'No' button was pressed (inside render loop).", view_msg::kInformationTitle, false);
  }
}

void ViewMenus::ShowDemo(bool testing) {
  // The demo window gets the flag's address so that its own close button can clear it.
  if (testing && m_showImGuiDemo) ImGui::ShowDemoWindow(&m_showImGuiDemo);
}

bool ViewMenus::TakeYesNoOutside() {
  // Reading also resets the request, so one click gives exactly one true result however often the
  // caller asks.
  const bool chosen = m_testYesNoOutside;
  m_testYesNoOutside = false;
  return chosen;
}

void ViewMenus::DrawConsole(NurvaConsoleWindow* window, bool& escapePressed, bool initializing) {
  if (m_showConsole || window) window->Draw(kConsoleTitle, m_showConsole, escapePressed, initializing);
}

void ViewMenus::ShowShortcuts(bool& escapePressed) {
  if (!m_showShortcuts) return;
  bool moveBack = false;
  // The counter is the number of draws until the move. PlaceAgain sets 1, which moves the window
  // on this draw. SetAutoPlotAfterGrid sets 2: the first draw takes it to 1 and lets the window
  // resize, the second takes it to 0 and moves it. A hidden window returns above, so its count
  // waits until it is shown again.
  if (m_shortcutsMoveBack > 0 && --m_shortcutsMoveBack == 0) moveBack = true;
  const ImVec2 corner(ImGui::GetIO().DisplaySize.x, MenuBarHeight(m_showMainMenuBar));
  // The pivot (1, 0) puts the window's top right corner on the given point, so it sits at the
  // right edge below the menu bar whatever its width.
  PlaceNextWindow(corner, moveBack, ImVec2(1.0f, 0.0f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse;
  // A window that appears normally takes the focus, which would pull the keys away from someone
  // typing in the console.
  if (m_host.ConsoleFocused()) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("Shortcuts", &m_showShortcuts, flags)) {
    if (ImGui::Button("Solve")) m_dialogs.Solve()->Solve();
    NoteItem("Solve");
    if (IsItemHoveredDelayed()) ShowGreyTooltip("Solve the system of equations\n(equivalent to Solve Dialog Apply)");
    ImGui::SameLine();
    if (ImGui::Button("Grid")) m_dialogs.Grid()->CreateGrid();
    NoteItem("Grid");
    if (IsItemHoveredDelayed()) ShowGreyTooltip("Create a grid (equivalent\nto Grid Dialog Apply)");
    // When a grid is plotted automatically the button has no work left, so it is left out and the
    // window becomes narrower.
    if (!m_dialogs.Solve()->AutoPlotAfterGrid()) {
      ImGui::SameLine();
      if (ImGui::Button("Plot")) m_dialogs.Plot()->Plot();
      NoteItem("Plot");
      if (IsItemHoveredDelayed()) ShowGreyTooltip("Plot contours (equivalent\nto Plot Dialog Apply)");
    }
    CloseOnEscape(m_showShortcuts, escapePressed);
  }
  // Unlike EndMenu and EndPopup, End is due whatever Begin returned, so it stands outside the
  // condition.
  ImGui::End();
}

// [SECTION] Settings
void ViewMenus::ApplyLineWidth() {
  // The pen counts from 2: index 0 gives 2 and index 2 gives 4. An index out of range leaves the
  // pen as it was.
  if (m_lineWidthIndex >= 0 && m_lineWidthIndex <= 2) m_host.Canvas().SetPenWidthModifier(m_lineWidthIndex + 2);
}

void ViewMenus::SetAutoPlotAfterGrid(bool on) {
  m_dialogs.Solve()->SetAutoPlotAfterGrid(on);
  m_shortcutsMoveBack = 2;  // applied on the next frame, when the window has its new width
  m_host.RequestFrame();
}

void ViewMenus::SetShowToolTips(bool on) {
  // Flag and delay must change together; the flag alone would alter the check mark but not how
  // tool tips behave.
  m_showToolTips = on;
  SetHoverDelayNormal(on ? kToolTipDelay : kNoToolTipDelay);
}

void ViewMenus::SetTransformBasemapShown(bool on) {
  if (on && !m_host.Files().BasemapLoaded()) {
    m_host.ShowMessage(basemap_msg::kNoBasemap, console_msg::kErrorTitle, false);
    // A refused request goes on as a request to hide, so the window's state is still written
    // below.
    on = false;
  }
  m_host.Files().ShowTransformBasemap(on);
}

std::int32_t ViewMenus::SetNumLayersToShow(std::int32_t n) {
  // A number below 1 is raised without a message, then the other limits are tested. With a maximum
  // of 10 and 3 layers in the model, 0 becomes 1 and then 3 with the second message, 12 becomes 10
  // with the first, and 5 passes unchanged.
  if (n < 1) n = 1;
  const std::int32_t most = ENGmaxlayers();
  const std::int32_t inModel = ENGlayercount();
  if (n > most) {
    n = most;
    const std::string m = std::to_string(most);
    m_host.ShowMessage("The maximum number of layers in this version of NURVA is " + m +
                           ".\n\nThe layer tool has been set to show " + m + " layers.",
                       console_msg::kErrorTitle, true);
  } else if (n < inModel) {
    n = inModel;
    const std::string m = std::to_string(inModel);
    m_host.ShowMessage("The Layer tool cannot be set to display fewer layers than contained in the model, which is " +
                           m + ".\n\nThe layer tool has been set to show " + m + " layers.",
                       console_msg::kErrorTitle, true);
  }
  // Both messages wait for their acknowledgement, so after a correction the layer window gets the
  // number only once the user has pressed OK.
  m_dialogs.Layers()->SetNumLayersToShow(n);
  return n;
}

}  // namespace aem
