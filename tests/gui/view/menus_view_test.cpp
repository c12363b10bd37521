// The menus, keys, mouse and modes of the running view (hidden window, frames without sleeping):
// input events go through SDL's queue and the render engine's loop as a user's would; a recorded
// tour of the menus replays with its titles, settings, canvas windows and captures.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "gui/view/CameraNavigation.hpp"
#include "gui/core/External.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/FileBrowser.hpp"
#include "gui/core/Settings.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/tools/Tools.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/view/played_session.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

namespace fs = std::filesystem;

const fs::path kRecordings = NURVA_GUI_RECORDINGS_DIR;
const fs::path kReferences = NURVA_GUI_REFERENCE_DIR;

constexpr gui_test::Rgba kInputBackground{150, 150, 150, 255};
constexpr gui_test::Rgba kResultsBackground{0, 0, 0, 255};
constexpr gui_test::Rgba kContourColour{0, 130, 130, 255};

// [SECTION] A view with a hidden window
class MenusView : public testing::Test {
 protected:
  void Start(const std::string& initaem = "RETU\n", bool testing = true, const std::string& settingsJson = "{}") {
    gui_test::RequireDisplay();
    if (IsSkipped() || HasFailure()) return;
    dir = std::make_unique<gui_test::WorkDir>(settingsJson, initaem);
    dir->enter();
    // A map of 30 by 30 pixels of 100 units, red above blue, centred on the origin.
    for (const char* name : {"map.png", "map.pgw"}) {
      fs::copy_file(kRecordings / "browser-basemap.files" / name, dir->file(name));
    }
    std::ostringstream out, err;
    aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    settings.hidden = true;
    settings.testing = testing;
    settings.autoToggleResults = false;
    settings.size = {640, 480};
    view = std::make_unique<aem::NurvaView>();
    aem::view = view.get();
    ASSERT_TRUE(gui_test::SetUpView(*view, settings));
    Drive(view).ConfirmExit(false);
    // With the console focused the engine would wait there for TRACE's commands after F2; a
    // hidden console hands it none.
    Drive(view).ShowConsole(false);
    Passes(20);
    ASSERT_TRUE(Drive(view).EngineInitialised());
  }
  void TearDown() override {
    view.reset();
    if (dir) dir->leave();
  }

  void Passes(int n) { view->Renderer().runEventLoopPasses(n); }
  Uint32 Window() { return SDL_GetWindowID(view->Renderer().getSDLWindow()); }
  void Push(SDL_Event e) {
    e.common.timestamp = 0;
    SDL_PushEvent(&e);
    Passes(2);
  }
  static SDL_Event Blank(Uint32 type) {
    SDL_Event e;
    SDL_memset(&e, 0, sizeof e);
    e.type = type;
    return e;
  }
  void KeyEvent(SDL_Keycode sym, bool down) {
    SDL_Event e = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
    e.key.windowID = Window();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    Push(e);
  }
  // A key pressed and released, with a modifier held around it (SDLK_UNKNOWN for none).
  void Key(SDL_Keycode sym, SDL_Keycode modifier = SDLK_UNKNOWN) {
    if (modifier != SDLK_UNKNOWN) KeyEvent(modifier, true);
    KeyEvent(sym, true);
    KeyEvent(sym, false);
    if (modifier != SDLK_UNKNOWN) KeyEvent(modifier, false);
    Passes(1);
  }
  void Motion(int x, int y, Uint32 state) {
    SDL_Event e = Blank(SDL_MOUSEMOTION);
    e.motion.windowID = Window();
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    Push(e);
  }
  void ButtonEvent(int x, int y, Uint8 button, bool down) {
    SDL_Event e = Blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    e.button.windowID = Window();
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // A left click at a window point (moved there first).
  void Click(int x, int y) {
    Motion(x, y, 0);
    ButtonEvent(x, y, SDL_BUTTON_LEFT, true);
    ButtonEvent(x, y, SDL_BUTTON_LEFT, false);
    Passes(3);
  }
  // The console shown and given the keys by a click into its input line.
  void FocusTheConsole() {
    Drive(view).ShowConsole(true);
    view->Renderer().SetAppUpdated(true);
    Passes(5);
    const ImGuiWindow* console = ImGui::FindWindowByName(aem::kConsoleTitle);
    ASSERT_NE(console, nullptr);
    Click(static_cast<int>(console->Pos.x + console->Size.x / 2),
          static_cast<int>(console->Pos.y + console->Size.y - 12));
    ASSERT_TRUE(view->Console().WindowFocused());
  }
  // One click at the item of that label drawn in the last frame.
  void ClickItem(const char* label) {
    aem::SetItemLocator(true);
    view->Renderer().SetAppUpdated(true);
    Passes(2);
    ImVec2 at;
    const bool found = aem::FindItem(label, at);
    aem::SetItemLocator(false);
    ASSERT_TRUE(found) << label;
    Click(static_cast<int>(at.x), static_cast<int>(at.y));
  }
  void Wheel(int amount) {
    SDL_Event e = Blank(SDL_MOUSEWHEEL);
    e.wheel.windowID = Window();
    e.wheel.y = amount;
    Push(e);
  }
  aem::WorldWindow CanvasWindow() {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view->Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
    return aem::WorldWindow{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                            static_cast<float>(y2)};
  }
  std::vector<std::string> QueuedMessages() { return view->Messages().MessageTexts(); }
  // Drops the queued messages before any was drawn.
  void ClearMessages() {
    Drive(view).ClearMessages();
  }

  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<aem::NurvaView> view;
};

// [SECTION] Keys
TEST_F(MenusView, FunctionKeysSwitchModesAndWindows) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  // F2: results mode, its tool window instead of the input one, a black canvas, TRACE entered.
  Key(SDLK_F2);
  EXPECT_TRUE(view->IsResultsMode());
  EXPECT_TRUE(Drive(view).ResultsToolsShown());
  EXPECT_FALSE(Drive(view).InputToolsShown());
  EXPECT_EQ(view->Canvas().GetBackgroundColorCode(), 0);
  EXPECT_EQ(view->WindowTitle(), "NURVA (Results Mode) -- New File");
  EXPECT_TRUE(view->Console().InTrace());
  // F1 back: grey, the input title, TRACE left, the overlays off.
  Key(SDLK_F1);
  EXPECT_TRUE(view->IsInputMode());
  EXPECT_TRUE(Drive(view).InputToolsShown());
  EXPECT_FALSE(Drive(view).ResultsToolsShown());
  EXPECT_EQ(view->Canvas().GetBackgroundColorCode(), 3);
  EXPECT_EQ(view->WindowTitle(), "NURVA (Input Mode) -- New File");
  EXPECT_FALSE(view->Console().InTrace());
  EXPECT_FALSE(view->Canvas().GetPlotOverlay());
  // F1 in input mode with its window shown only hides the window.
  Key(SDLK_F1);
  EXPECT_TRUE(view->IsInputMode());
  EXPECT_FALSE(Drive(view).InputToolsShown());

  using Window = gui_test::ViewDriver::Window;
  // The window a key shows and hides; none for the layer window, whose flag is the layer dialog's.
  struct Toggle {
    SDL_Keycode key;
    SDL_Keycode modifier;
    std::optional<Window> window;
  } toggles[] = {{SDLK_F3, SDLK_UNKNOWN, std::nullopt},
                 {SDLK_F5, SDLK_UNKNOWN, Window::kConsole},
                 {SDLK_F6, SDLK_UNKNOWN, Window::kShortcuts},
                 {SDLK_F6, SDLK_LSHIFT, Window::kDemo},
                 {SDLK_F7, SDLK_RSHIFT, Window::kMainMenuBar},
                 {SDLK_F6, SDLK_LCTRL, Window::kShortcuts}};  // Ctrl does not change a function key
  for (const Toggle& t : toggles) {
    const auto shown = [&] {
      return t.window ? Drive(view).Shown(*t.window) : aem::ExternalSettingsOf().showLayerDialog;
    };
    const bool before = shown();
    Key(t.key, t.modifier);
    EXPECT_EQ(shown(), !before) << SDL_GetKeyName(t.key) << " with " << SDL_GetKeyName(t.modifier);
    Key(t.key, t.modifier);
    EXPECT_EQ(shown(), before) << SDL_GetKeyName(t.key) << " with " << SDL_GetKeyName(t.modifier);
  }
}

TEST_F(MenusView, F12HidesTheWindowsButTheTransformBasemapOneAndShiftF12TheMenuBarToo) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  aem::ExternalSettingsOf().showLayerDialog = true;
  Drive(view).ShowSolveGridPlot(true);
  Drive(view).ShowTransformBasemap(true);
  Drive(view).ShowDemo(true);
  Key(SDLK_F12);
  for (bool shown : {Drive(view).InputToolsShown(), Drive(view).ResultsToolsShown(), Drive(view).ConsoleShown(), Drive(view).DemoShown(),
                     Drive(view).ShortcutsShown(), aem::ExternalSettingsOf().showLayerDialog,
                     Drive(view).DialogShown(aem::DialogWindow::kSolve), Drive(view).DialogShown(aem::DialogWindow::kGrid),
                     Drive(view).DialogShown(aem::DialogWindow::kPlot)}) {
    EXPECT_FALSE(shown);
  }
  EXPECT_TRUE(Drive(view).MainMenuBarShown());
  EXPECT_TRUE(Drive(view).TransformBasemapShown());
  Key(SDLK_F12, SDLK_LSHIFT);
  EXPECT_FALSE(Drive(view).MainMenuBarShown());
  // Shift+F7 brings the menu bar back.
  Key(SDLK_F7, SDLK_LSHIFT);
  EXPECT_TRUE(Drive(view).MainMenuBarShown());
  Drive(view).ShowTransformBasemap(false);
}

TEST_F(MenusView, UnderAModalPopupKeysAndTheCloseRequestOnlyBeepButF8Captures) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  view->ShowUserMessage("A message.", "Information", false, true);
  Passes(3);
  ASSERT_TRUE(aem::IsModalPopupOpen());
  Key(SDLK_F12);
  Key(SDLK_F2);
  EXPECT_TRUE(Drive(view).ShortcutsShown());
  EXPECT_TRUE(Drive(view).MainMenuBarShown());
  EXPECT_TRUE(view->IsInputMode());
  SDL_Event quit = Blank(SDL_QUIT);
  Push(quit);
  EXPECT_FALSE(Drive(view).ExitRequested());
  Key(SDLK_F8);
  Passes(2);
  EXPECT_EQ(view->Renderer().numCapturedImages(), 1);
}

// In ordinary use the key says what it is for and how to exit; the README's keys name it.
TEST_F(MenusView, ShiftBackspaceOnlyLogsInOrdinaryUseAndStopsAHiddenProgram) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  Drive(view).Hidden(false);
  testing::internal::CaptureStdout();
  Key(SDLK_BACKSPACE, SDLK_LSHIFT);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(aem::view_msg::kStopBlocked), std::string::npos) << out;
  const std::string said = view->Console().Lines().back();
  EXPECT_EQ(said, aem::view_msg::kStopBlocked);
  EXPECT_EQ(said.find("debugging"), std::string::npos) << said;
  EXPECT_NE(said.find("Project > Exit"), std::string::npos) << said;
  std::ifstream readme(fs::path(NURVA_GUI_REFERENCE_DIR) / ".." / ".." / ".." / "README.md");
  const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  const std::size_t keys = text.find("**Keys.**");
  ASSERT_NE(keys, std::string::npos);
  EXPECT_NE(text.substr(keys, text.find("\n\n", keys) - keys).find("Shift+Backspace"), std::string::npos)
      << "README's Keys";
  EXPECT_FALSE(Drive(view).ExitRequested());
  // Backspace alone does nothing.
  Key(SDLK_BACKSPACE);
  EXPECT_FALSE(Drive(view).ExitRequested());

  Drive(view).Hidden(true);
  Drive(view).ConfirmExit(true);
  testing::internal::CaptureStdout();
  Key(SDLK_BACKSPACE, SDLK_RSHIFT);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(aem::view_msg::kStopWithShift), std::string::npos) << out;
  Passes(5);
  EXPECT_TRUE(Drive(view).ExitWhenIdle()) << "stopped without the exit question";
  EXPECT_EQ(view->ExitCode(), 0);
}

// [SECTION] Mouse and keyboard panning and zooming
TEST_F(MenusView, CtrlDragPansWithoutTheToolAndTheWheelAndKeysZoom) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  Drive(view).ShowConsole(false);
  Drive(view).ShowShortcuts(false);
  aem::ExternalSettingsOf().showLayerDialog = false;
  Passes(2);
  const aem::WorldWindow w0 = CanvasWindow();
  const float upp = (w0.y2 - w0.y1) / 480.0f;
  // A current tool takes plain mouse events (the context menu stays closed) ...
  Drive(view).CurrentToolkit()->ToolButtonClicked(0);
  Motion(300, 300, 0);
  EXPECT_FALSE(Drive(view).ContextMenuEnabled());
  Drive(view).CurrentToolkit()->ClearCurTool();
  Motion(310, 300, 0);
  EXPECT_TRUE(Drive(view).ContextMenuEnabled()) << "no tool: the right click may open the View context menu";

  // ... but not a Ctrl drag: 100 pixels right and 40 up move the window left and down.
  KeyEvent(SDLK_LCTRL, true);
  Motion(200, 300, 0);
  ButtonEvent(200, 300, SDL_BUTTON_LEFT, true);
  for (int i = 1; i <= 4; ++i) Motion(200 + 25 * i, 300 - 10 * i, SDL_BUTTON_LMASK);
  // A wheel event during the drag does not move its anchor.
  Wheel(0);
  Motion(300, 260, SDL_BUTTON_LMASK);
  ButtonEvent(300, 260, SDL_BUTTON_LEFT, false);
  KeyEvent(SDLK_LCTRL, false);
  EXPECT_FALSE(Drive(view).ContextMenuEnabled());
  Passes(2);
  const aem::WorldWindow w1 = CanvasWindow();
  EXPECT_NEAR(w1.x1, w0.x1 - 100.0f * upp, 1e-3f * (w0.x2 - w0.x1));
  EXPECT_NEAR(w1.y1, w0.y1 - 40.0f * upp, 1e-3f * (w0.x2 - w0.x1));
  EXPECT_NEAR(w1.x2 - w1.x1, w0.x2 - w0.x1, 1e-3f * (w0.x2 - w0.x1));

  // Two wheel steps towards the user: one zoom by 12 % about the centre.
  Motion(100, 100, 0);
  Wheel(-2);
  Passes(2);
  const aem::WorldWindow w2 = CanvasWindow();
  EXPECT_NEAR(w2.y2 - w2.y1, 0.88f * (w1.y2 - w1.y1), 1e-3f * (w1.y2 - w1.y1));
  EXPECT_NEAR(w2.x1 + w2.x2, w1.x1 + w1.x2, 1e-3f * (w1.x2 - w1.x1));
  // Ctrl+Left moves by a fifth of the speed (a fortieth of the width); Ctrl+"-" widens by 6 %.
  Key(SDLK_LEFT, SDLK_RCTRL);
  Passes(1);
  const aem::WorldWindow w3 = CanvasWindow();
  EXPECT_NEAR(w3.x1, w2.x1 - (w2.x2 - w2.x1) / 200.0f, 1e-3f * (w2.x2 - w2.x1));
  Key(SDLK_MINUS, SDLK_LCTRL);
  Passes(1);
  const aem::WorldWindow w4 = CanvasWindow();
  EXPECT_NEAR(w4.y2 - w4.y1, 1.06f * (w3.y2 - w3.y1), 1e-3f * (w3.y2 - w3.y1));
  // The engine follows the canvas window.
  double e[4];
  aem::ENGgetwindow(e[0], e[1], e[2], e[3]);
  EXPECT_EQ(e[0], w4.x1);
  EXPECT_EQ(e[3], w4.y2);
}

TEST_F(MenusView, ARightClickOnTheCanvasOpensTheViewContextMenuUnlessCtrlIsHeld) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  Drive(view).ShowShortcuts(false);
  aem::ExternalSettingsOf().showLayerDialog = false;
  Passes(2);
  const auto popupsOpen = [] { return ImGui::GetCurrentContext()->OpenPopupStack.Size; };
  // With Ctrl held the click is a pan's: the menu stays closed.
  KeyEvent(SDLK_LCTRL, true);
  Motion(320, 240, 0);
  ButtonEvent(320, 240, SDL_BUTTON_RIGHT, true);
  ButtonEvent(320, 240, SDL_BUTTON_RIGHT, false);
  KeyEvent(SDLK_LCTRL, false);
  Passes(2);
  EXPECT_EQ(popupsOpen(), 0);
  Motion(330, 240, 0);
  ButtonEvent(330, 240, SDL_BUTTON_RIGHT, true);
  ButtonEvent(330, 240, SDL_BUTTON_RIGHT, false);
  Passes(2);
  ASSERT_EQ(popupsOpen(), 1);
  aem::SetItemLocator(true);
  Passes(1);
  ImVec2 at;
  EXPECT_TRUE(aem::FindItem("Results Tools (F2)", at)) << "the View menu's items";
  aem::SetItemLocator(false);
}

TEST_F(MenusView, TheViewMenusModeItemsSwitchLikeTheirKeys) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  aem::SetItemLocator(true);
  view->Renderer().SetAppUpdated(true);
  Passes(2);
  const auto click = [&](const char* label) {
    ImVec2 at;
    ASSERT_TRUE(aem::FindItem(label, at)) << label;
    Motion(static_cast<int>(at.x), static_cast<int>(at.y), 0);
    ButtonEvent(static_cast<int>(at.x), static_cast<int>(at.y), SDL_BUTTON_LEFT, true);
    ButtonEvent(static_cast<int>(at.x), static_cast<int>(at.y), SDL_BUTTON_LEFT, false);
    Passes(2);
  };
  // Clicked inside the frame: TRACE is entered without waiting for a command.
  click("View");
  click("Results Tools (F2)");
  EXPECT_TRUE(view->IsResultsMode());
  EXPECT_TRUE(Drive(view).ResultsToolsShown());
  EXPECT_TRUE(view->Console().InTrace());
  EXPECT_FALSE(view->Console().InsideEngine());
  click("View");
  click("Input Tools (F1)");
  EXPECT_TRUE(view->IsInputMode());
  EXPECT_TRUE(Drive(view).InputToolsShown());
  EXPECT_FALSE(view->Console().InTrace());
  aem::SetItemLocator(false);
}

// [SECTION] Settings
TEST_F(MenusView, LayersToShowAreClampedWithTheirMessages) {
  Start("RETU\nAQUI\nLAYE 3\nPERM 10\nTHIC 10\nRETU\n");
  if (IsSkipped() || HasFailure()) return;
  ASSERT_EQ(aem::ENGlayercount(), 3);
  const std::int32_t most = aem::ENGmaxlayers();
  const struct {
    std::int32_t typed;
    std::int32_t taken;
    const char* message;  // nullptr: none
  } cases[] = {
      {0, 3, "The Layer tool cannot be set to display fewer layers than contained in the model, which is 3.\n\n"
             "The layer tool has been set to show 3 layers."},
      {2, 3, "The Layer tool cannot be set to display fewer layers than contained in the model, which is 3.\n\n"
             "The layer tool has been set to show 3 layers."},
      {4, 4, nullptr},
      {9, 6, "The maximum number of layers in this version of NURVA is 6.\n\n"
             "The layer tool has been set to show 6 layers."},
  };
  ASSERT_EQ(most, 6);
  for (const auto& c : cases) {
    ClearMessages();
    EXPECT_EQ(view->SetNumLayersToShow(c.typed), c.taken) << c.typed;
    EXPECT_EQ(Drive(view).LayerWindow()->NumLayersToShow(), c.taken) << c.typed;
    const std::vector<std::string> queued = QueuedMessages();
    if (c.message == nullptr) {
      EXPECT_TRUE(queued.empty()) << c.typed;
    } else {
      ASSERT_EQ(queued.size(), 1u) << c.typed;
      EXPECT_EQ(queued[0], c.message);
      EXPECT_EQ(view->Messages().MessageNames()[0], "Error");
    }
  }
}

TEST_F(MenusView, BrightnessIsClampedAndBecomesTheModesBasemapGrey) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  const struct {
    bool results;
    int typed;
    int taken;
  } cases[] = {{false, 200, 150}, {false, -5, 0}, {true, 55, 55}, {true, 151, 150}};
  for (const auto& c : cases) {
    EXPECT_EQ(view->SetBasemapBrightness(c.results, c.typed), c.taken);
    const sre::Color colour = Drive(view).BasemapColor(c.results);
    EXPECT_FLOAT_EQ(colour.r, static_cast<float>(c.taken) / 100.0f);
    EXPECT_FLOAT_EQ(colour.b, colour.r);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
    EXPECT_EQ(Drive(view).BasemapBrightness(c.results), c.taken);
  }
  // Without a basemap the Transform Basemap window refuses to open.
  view->SetTransformBasemapShown(true);
  EXPECT_FALSE(Drive(view).TransformBasemapShown());
  EXPECT_EQ(QueuedMessages(), std::vector<std::string>{aem::basemap_msg::kNoBasemap});
}

TEST_F(MenusView, TheBrightnessOfTheCurrentModeTintsTheLoadedBasemapAtOnce) {
  Start("RETU\n", true, R"({"basemap file": "map.png"})");
  if (IsSkipped() || HasFailure()) return;
  ASSERT_TRUE(Drive(view).BasemapLoaded());
  Drive(view).ShowShortcuts(false);
  aem::ExternalSettingsOf().showLayerDialog = false;
  const aem::WorldWindow w = CanvasWindow();
  // A point of the map's red upper half, below the menu bar.
  const int x = static_cast<int>((-1300.0f - w.x1) / (w.x2 - w.x1) * 640.0f);
  const int y = static_cast<int>((w.y2 - 1300.0f) / (w.y2 - w.y1) * 480.0f);
  for (int percent : {80, 40, 150}) {
    view->SetBasemapBrightness(false, percent);
    view->SetBasemapBrightness(true, 100);  // not the current mode's: no effect
    view->RequestCapture();
    Passes(2);
  }
  view->RequestExit();
  Passes(5);
  std::vector<int> red;
  for (int i = 1; i <= 3; ++i) {
    std::string error;
    const auto image = gui_test::LoadPng(dir->file("capture" + std::to_string(i) + ".png"), &error);
    ASSERT_TRUE(image) << error;
    const gui_test::Rgba p = image->at(x, y);
    EXPECT_GT(p.r, p.g + 20) << "the map's red at " << x << "," << y;
    red.push_back(p.r);
  }
  EXPECT_LT(red[1] + 30, red[0]) << "40 % is darker than 80 %";
  EXPECT_GT(red[2], red[0] + 10) << "150 % is brighter than 80 %";
}

TEST_F(MenusView, ThePlotButtonComesWithAutomaticPlottingOffAndTheShortcutsGoBackToTheirCorner) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  aem::SetItemLocator(true);
  Passes(2);
  ImVec2 at;
  EXPECT_FALSE(aem::FindItem("Plot", at));
  ImGuiWindow* w = ImGui::FindWindowByName("Shortcuts");
  ASSERT_NE(w, nullptr);
  const float right = w->Pos.x + w->Size.x;
  EXPECT_NEAR(right, 640.0f, 1.0f);
  ImGui::SetWindowPos("Shortcuts", ImVec2(100.0f, 200.0f));
  view->SetAutoPlotAfterGrid(false);
  Passes(4);
  EXPECT_TRUE(aem::FindItem("Plot", at));
  EXPECT_NEAR(w->Pos.x + w->Size.x, 640.0f, 1.0f) << "back in the corner, with its new width";
  EXPECT_GT(w->Size.x, right - 540.0f);
  EXPECT_NEAR(w->Pos.y, aem::MenuBarHeight(true), 1.0f);
  aem::SetItemLocator(false);
}

TEST_F(MenusView, ToolTipsWaitForTheHoverDelay) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  EXPECT_FLOAT_EQ(aem::HoverDelayNormal(), 0.3f);
  view->SetShowToolTips(false);
  EXPECT_FLOAT_EQ(aem::HoverDelayNormal(), 1000.0f);
  view->SetShowToolTips(true);
  EXPECT_FLOAT_EQ(aem::HoverDelayNormal(), 0.3f);
}

// [SECTION] Modes
TEST_F(MenusView, InSectionModeInputModeIsRefusedAndNothingChanges) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  view->SwitchToResultsMode();
  const std::string title = view->WindowTitle();
  view->Console().SetSectionMode(true);
  Key(SDLK_F1);
  EXPECT_TRUE(view->IsResultsMode());
  EXPECT_EQ(view->WindowTitle(), title);
  EXPECT_TRUE(Drive(view).ResultsToolsShown());
  EXPECT_EQ(QueuedMessages(), std::vector<std::string>{aem::view_msg::kNoInputInSection});
  view->Console().SetSectionMode(false);
}

TEST_F(MenusView, WithoutAutoToggleActivityInputModeKeepsTheOverlaysAndTrace) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  Drive(view).AutoToggleResultsActivity(false);
  view->SetResultsMode();
  const std::string results = view->WindowTitle();
  view->SetResultsMode();  // a second switch changes nothing
  EXPECT_EQ(view->WindowTitle(), results);
  view->SetInputMode();
  EXPECT_TRUE(view->Canvas().GetPlotOverlay());
  EXPECT_TRUE(view->Console().InTrace());
  EXPECT_EQ(view->Canvas().GetBackgroundColorCode(), 3);
}

TEST_F(MenusView, WithAutoHideTheBasemapLeavesResultsModeAndComesBackInInputMode) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  Drive(view).MarkBasemapLoaded(true);  // as a loaded basemap leaves it
  Drive(view).AutoHideBasemapInResults(true);
  // Hidden by F7 before results mode, it comes back all the same.
  Key(SDLK_F7);
  EXPECT_FALSE(Drive(view).BasemapShown());
  Key(SDLK_F2);
  EXPECT_FALSE(Drive(view).BasemapShown());
  Key(SDLK_F1);
  EXPECT_TRUE(Drive(view).BasemapShown());
  Key(SDLK_F2);
  EXPECT_FALSE(Drive(view).BasemapShown());
  Drive(view).MarkBasemapLoaded(false);
}

TEST_F(MenusView, TheTitleShowsOnlyTheModelFilesName) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  Drive(view).ModelFileName("models/area/wells.dat");
  view->SetResultsMode();
  EXPECT_EQ(view->WindowTitle(), "NURVA (Results Mode) -- wells.dat");
}

TEST_F(MenusView, TypingF2AtTheConsoleSwitchesLikeTheKey) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  // As the console window submits a line typed into it (the typing marks the frames due).
  view->Console().InputLine() = "F2";
  view->Console().SubmitInput();
  view->Renderer().SetAppUpdated(true);
  Passes(5);
  EXPECT_TRUE(view->IsResultsMode());
  EXPECT_EQ(view->WindowTitle(), "NURVA (Results Mode) -- New File");
  EXPECT_EQ(view->Canvas().GetBackgroundColorCode(), 0);
  view->Console().InputLine() = "f1";
  view->Console().SubmitInput();
  view->Renderer().SetAppUpdated(true);
  Passes(5);
  EXPECT_TRUE(view->IsInputMode());
  EXPECT_EQ(view->Canvas().GetBackgroundColorCode(), 3);
}

// [SECTION] Saving
TEST_F(MenusView, SaveWritesTheModelFileOrReportsOneThatCannotBeOverwritten) {
  Start();
  if (IsSkipped() || HasFailure()) return;
  // Never saved: the browser opens for "Save" (a whole model); nothing written.
  view->SaveModel();
  EXPECT_TRUE(QueuedMessages().empty());
  ASSERT_TRUE(Drive(view).Browser());
  EXPECT_EQ(Drive(view).Browser()->Title(), "Save");
  EXPECT_TRUE(Drive(view).Browser()->OpenRequested());
  EXPECT_EQ(Drive(view).FileBrowserAction(), 1);
  Drive(view).Browser()->CancelOpenRequest();

  Drive(view).ModelFileName(dir->file("model.dat").string());
  view->SaveModel();
  EXPECT_TRUE(QueuedMessages().empty());
  ASSERT_TRUE(dir->exists("model.dat"));
  EXPECT_NE(dir->read("model.dat").find("switch"), std::string::npos);

  // A directory in the file's place can be neither deleted nor written: the message, nothing else.
  fs::create_directory(dir->file("folder.dat"));
  Drive(view).ModelFileName(dir->file("folder.dat").string());
  view->SaveModel();
  EXPECT_EQ(QueuedMessages(),
            std::vector<std::string>{"Could not overwrite '" + dir->file("folder.dat").string() + "'.\nIs a directory."});
  EXPECT_TRUE(fs::is_directory(dir->file("folder.dat")));
}

// [SECTION] The recorded tour
// Every menu visited, the Settings menu captured open, the line width made thick and the contours
// plotted again, Smooth Lines and the overwrite setting toggled, F2 and F1 (each captured), then a
// Ctrl drag, the wheel, Ctrl+Left and Ctrl+"=" (captured): tests/gui/recordings/menus-tour.actions.
TEST(MenusTour, ReplaysWithItsTitlesSettingsWindowsAndCaptures) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("menus-tour", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  gui_test::WorkDir& dir = *session.dir;
  std::unique_ptr<aem::NurvaView>& view = session.view;
  sre::SDLRenderer& r = view->Renderer();
  ASSERT_FALSE(Drive(view).SmoothLines()) << "off with \"testing\"";

  // The titles and canvas windows as they change, frame by frame.
  std::vector<std::string> titles;
  std::vector<aem::WorldWindow> windows;
  const auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    update(dt);
    if (titles.empty() || titles.back() != view->WindowTitle()) titles.push_back(view->WindowTitle());
    double d[4];
    view->Canvas().Coordinates().GetStoredWindow(d[0], d[1], d[2], d[3]);
    const aem::WorldWindow w{static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]),
                             static_cast<float>(d[3])};
    if (windows.empty() || std::memcmp(&windows.back(), &w, sizeof w) != 0) windows.push_back(w);
  };
  ASSERT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";

  // Titles: results mode, input mode again, results mode for the pan and zooms.
  ASSERT_GE(titles.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(titles.end() - 4, titles.end()),
            (std::vector<std::string>{"NURVA (Input Mode) -- New File", "NURVA (Results Mode) -- New File",
                                      "NURVA (Input Mode) -- New File", "NURVA (Results Mode) -- New File"}));
  // Settings.
  EXPECT_TRUE(Drive(view).SmoothLines());
  EXPECT_NE(aem::ENGoverwritefiles(), 0);
  EXPECT_EQ(Drive(view).LineWidthIndex(), 2);
  EXPECT_EQ(view->Canvas().GetPenWidthModifier(), 4);
  // Canvas windows: the drag of 100 pixels right and 50 up, a zoom by 12 % narrower, a pan left
  // by a two-hundredth of the width, a zoom by 6 % narrower.
    const aem::WorldWindow& e = windows[windows.size() - 1];
  const aem::WorldWindow& l = windows[windows.size() - 2];
  const aem::WorldWindow& z = windows[windows.size() - 3];
  const aem::WorldWindow& d = windows[windows.size() - 4];
  const auto width = [](const aem::WorldWindow& w) { return w.x2 - w.x1; };
  const auto height = [](const aem::WorldWindow& w) { return w.y2 - w.y1; };
  const float tol = 1e-4f * width(d);
  EXPECT_NEAR(height(e), 0.94f * height(l), tol);
  EXPECT_NEAR(e.x1 + e.x2, l.x1 + l.x2, tol);
  EXPECT_NEAR(l.x1, z.x1 - width(z) / 200.0f, tol);
  EXPECT_NEAR(height(l), height(z), tol);
  EXPECT_NEAR(height(z), 0.88f * height(d), tol);
  EXPECT_NEAR(z.y1 + z.y2, d.y1 + d.y2, tol);
  // The drag: eight steps, and the window before them.
  ASSERT_GE(windows.size(), 12u);
  const aem::WorldWindow& b = windows[windows.size() - 12];
  const float upp = height(b) / 625.0f;
  EXPECT_NEAR(d.x1, b.x1 - 100.0f * upp, 1e-3f * width(b));
  EXPECT_NEAR(d.y1, b.y1 - 50.0f * upp, 1e-3f * width(b));
  EXPECT_NEAR(height(d), height(b), tol);

  // The last F2 shows the results toolbar, although the engine waited in TRACE for the console
  // while the keys went on.
  EXPECT_TRUE(Drive(view).ResultsToolsShown());
  EXPECT_FALSE(Drive(view).InputToolsShown());
  view.reset();
  // Captures: the Settings menu open, results mode, input mode, after the pan and zooms (results).
  std::vector<gui_test::Image> images;
  for (int i = 1; i <= 4; ++i) {
    std::string error;
    const auto image = gui_test::LoadPng(dir.file("capture" + std::to_string(i) + ".png"), &error);
    ASSERT_TRUE(image) << error;
    images.push_back(*image);
  }
  EXPECT_FALSE(dir.exists("capture5.png"));
  // The backgrounds of the modes, below the Settings menu's place, above the layer window.
  EXPECT_TRUE(gui_test::ProbePixels(images[1], {{120, 300, kResultsBackground, 2, "results background"}}));
  EXPECT_TRUE(gui_test::ProbePixels(images[2], {{120, 300, kInputBackground, 2, "input background"}}));
  EXPECT_TRUE(gui_test::ProbePixels(images[3], {{120, 300, kResultsBackground, 2, "results background"}}));
  // Thick contours after the new plot: wider crossings of a row than with the medium width.
  const auto meanCrossing = [](const gui_test::Image& image, int row) {
    int pixels = 0, crossings = 0;
    bool on = false;
    for (int x = 0; x < 560; ++x) {
      const gui_test::Rgba p = image.at(x, row);
      const bool contour = std::abs(p.r - kContourColour.r) <= 40 && std::abs(p.g - kContourColour.g) <= 40 &&
                           std::abs(p.b - kContourColour.b) <= 40;
      pixels += contour ? 1 : 0;
      if (contour && !on) ++crossings;
      on = contour;
    }
    return crossings > 0 ? static_cast<double>(pixels) / crossings : 0.0;
  };
  const double medium = meanCrossing(images[0], 500), thick = meanCrossing(images[3], 500);
  EXPECT_GT(medium, 0.0);
  EXPECT_GT(thick, medium);
  for (const auto& [index, name] : {std::pair{0, "settings-menu.png"}, std::pair{3, "panned-and-zoomed.png"}}) {
    const fs::path capture = dir.file("capture" + std::to_string(index + 1) + ".png");
    const fs::path reference = kReferences / name;
    if (std::getenv("NURVA_UPDATE_REFERENCE") != nullptr) {
      fs::copy_file(capture, reference, fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(gui_test::MatchesReference(capture, reference, {8, 0.002})) << name;
  }
  dir.leave();
}

}  // namespace

namespace {
// [SECTION] One click while the console has the keys
// The Shortcuts window's Solve button solves, and a toolbar button selects its tool, at the first
// click: the click is not spent on taking the keys from the console.
TEST_F(MenusView, OneClickOnSolveWhileTheConsoleHasTheKeys) {
  Start("RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nREFE\n0 0 30\nRETU\nGIVE\nUNIF 1 0\nRETU\n");
  if (IsSkipped() || HasFailure()) return;
  FocusTheConsole();
  if (HasFailure()) return;
  ClickItem("Solve");
  Passes(20);
  const auto& lines = view->Console().Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("SOLVING") != std::string::npos; }));
}

TEST_F(MenusView, OneClickOnAToolButtonWhileTheConsoleHasTheKeys) {
  Start("RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nWIND -1000 -1000 1000 1000\n");
  if (IsSkipped() || HasFailure()) return;
  FocusTheConsole();
  if (HasFailure()) return;
  ClickItem("+RF");
  ASSERT_NE(view->CurrentToolkit()->CurrentTool(), nullptr);
  EXPECT_STREQ(view->CurrentToolkit()->CurrentTool()->Label(), "+RF");
  // The tool takes the next click on the canvas (above the console): the reference point and its
  // panel.
  const ImGuiWindow* console = ImGui::FindWindowByName(aem::kConsoleTitle);
  ASSERT_NE(console, nullptr);
  Click(static_cast<int>(console->Pos.x + 50), static_cast<int>(console->Pos.y - 20));
  Passes(3);
  const ImGuiWindow* panel = ImGui::FindWindowByName("Reference Point");
  EXPECT_TRUE(panel != nullptr && panel->Active);
  EXPECT_EQ(Drive(view).Lists().ReferencePoints().size(), 1u);
}
}  // namespace
