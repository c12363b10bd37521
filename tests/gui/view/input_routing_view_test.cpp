// Where mouse and keys go in the running view (hidden window, events through SDL's queue): a press
// that the windows take never reaches the canvas tool, on press or release, however quickly it
// comes; and while the engine works under "Please Wait" nothing but the popup takes input: what is
// typed waits for the work to end and then reaches the console, the rest still pending is dropped.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "gui/dialogs/SolveDialog.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/tools/Tools.hpp"
#include "gui/view/ViewTexts.hpp"
#include "tests/gui/view/view_script.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

using gui_test::Px;
using gui_test::HeadWells;

// A window pixel that no window of the widgets covers (as drawn in the last frame), searched from
// the lower right, where the canvas is free of the tool windows.
bool FreeCanvasPoint(Px& at) {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  for (int y = static_cast<int>(size.y) - 30; y > 40; y -= 10) {
    for (int x = static_cast<int>(size.x) - 30; x > 20; x -= 10) {
      bool covered = false;
      for (const ImGuiWindow* w : g.Windows) {
        ImRect r = w->OuterRectClipped;
        r.Expand(8.0f);
        covered = covered || (w->Active && r.Contains(ImVec2(static_cast<float>(x), static_cast<float>(y))));
      }
      if (!covered) {
        at = {x, y};
        return true;
      }
    }
  }
  return false;
}

Px ItemPoint(const std::string& label) {
  ImVec2 c;
  EXPECT_TRUE(aem::FindItem(label, c)) << "no item " << label << " on screen";
  return {static_cast<int>(c.x), static_cast<int>(c.y)};
}

// [SECTION] A click the windows take never reaches the tool
constexpr const char* kStringDialog = "Select Curvilinear String Type";

// How the press and the release come: all in the events of one frame (a quick click, a tap), or
// each in a frame of its own; released where pressed or dragged out over the canvas.
struct PressCase {
  const char* name;
  bool oneFrame;
  bool releaseOverCanvas;
};

class WidgetPresses : public gui_test::ViewScript, public testing::WithParamInterface<PressCase> {};

// "+S" is the current tool with its dialog over the canvas; the press goes to the dialog's Close.
// Released on Close, the dialog closes; dragged out over the canvas, it stays. Either way the string
// tool has begun no element. A click on the free canvas afterwards does begin one: the tool was live.
TEST_P(WidgetPresses, NeverReachTheCanvasTool) {
  const PressCase c = GetParam();
  Do([this] {
    aem::SetItemLocator(true);
    Drive(view).ShowConsole(false);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+S"));
  });
  Wait(5);
  Do([this, c] {
    ASSERT_TRUE(WindowOpen(kStringDialog));
    const Px close = ItemPoint(std::string(kStringDialog) + " Close");
    Px free{0, 0};
    ASSERT_TRUE(FreeCanvasPoint(free));
    const Px release = c.releaseOverCanvas ? free : close;
    std::vector<SDL_Event> events = {MouseEvent(SDL_MOUSEMOTION, close.x, close.y),
                                     MouseEvent(SDL_MOUSEBUTTONDOWN, close.x, close.y)};
    if (c.releaseOverCanvas) events.push_back(MouseEvent(SDL_MOUSEMOTION, release.x, release.y, true));
    events.push_back(MouseEvent(SDL_MOUSEBUTTONUP, release.x, release.y));
    Frames frames;
    if (c.oneFrame) {
      frames.push_back([events] {
        for (const SDL_Event& e : events) PushNow(e);
      });
    } else {
      for (const SDL_Event& e : events) {
        frames.push_back([e] { PushNow(e); });
        frames.push_back(nullptr);
      }
    }
    frames.insert(frames.end(), 4, nullptr);
    DoNow(frames);
  });
  Wait(2);
  Do([this, c] {
    EXPECT_EQ(WindowOpen(kStringDialog), c.releaseOverCanvas) << "Close acts on a release over it only";
    EXPECT_EQ(Drive(view).Lists().EditedCurviElement(), nullptr) << "a string vertex was added";
    EXPECT_TRUE(Drive(view).Lists().CurviStrings().empty());
  });
  Do([this] {
    Px free{0, 0};
    ASSERT_TRUE(FreeCanvasPoint(free));
    DoNow(Dragging(free, free, 0));
  });
  Wait(2);
  Do([this] { EXPECT_NE(Drive(view).Lists().EditedCurviElement(), nullptr) << "the tool took no canvas click"; });
  Do([] { aem::SetItemLocator(false); });
  RunScript();
}

INSTANTIATE_TEST_SUITE_P(Cases, WidgetPresses,
                         testing::Values(PressCase{"ClickInOneFrame", true, false},
                                         PressCase{"ClickFrameByFrame", false, false},
                                         PressCase{"DraggedOutInOneFrame", true, true},
                                         PressCase{"DraggedOutFrameByFrame", false, true}),
                         [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

// [SECTION] Input while the engine works
// 144 head-specified wells on a grid: a solve of 144 rows, a yield after each.
std::string WellGrid() {
  std::string s = "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nREFE\n-5000 0 40\nRETU\nWELL\nHEAD\n";
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      s += std::to_string(-550 + 100 * i) + " " + std::to_string(-550 + 100 * j) + " " +
           std::to_string(30 + (i + j) % 5) + " 0.3\n";
    }
  }
  return s + "RETU\nWIND -1000 -1000 1000 1000\n";
}

class WaitDialog : public gui_test::ViewScript {
 protected:
  std::string Startup() const override { return WellGrid(); }

  void SetUp() override {
    gui_test::ViewScript::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Drive(view).SolveDialog()->SetAutoToggleResults(false);
    // The frames drawn while the engine works under "Please Wait" (once the start-up file has run,
    // unless the test watches its work), counted, and the times its popup showed; events pushed in
    // one are taken at the engine's next yield (or are still pending when the work ends).
    auto inner = view->Renderer().frameUpdate;
    view->Renderer().frameUpdate = [this, inner](float dt) {
      const bool held = Drive(view).ProcessDialogShown() && (watchStartUp || Drive(view).EngineInitialised());
      const bool shown = held && Drive(view).ProcessPopupShown();
      if (shown && !wasShown) {
        ++shows;
        if (onShow) onShow();
      }
      wasShown = shown;
      if (held) {
        ++workFrames;
        if (const auto it = duringWork.find(workFrames); it != duringWork.end()) it->second();
        if (workFrames >= kPendingFrom) pendingEachFrame();
      }
      inner(dt);
    };
  }

  static SDL_Event KeyEvent(SDL_Keycode sym, bool down) {
    SDL_Event e = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
  }
  // A click at the item, a frame for each of the move, the press and the release, from frame n.
  void ClickDuringWork(int n, const std::string& item) {
    duringWork[n] = [this, n, item] {
      at = item.empty() ? canvasPoint : ItemPoint(item);
      PushNow(MouseEvent(SDL_MOUSEMOTION, at.x, at.y));
    };
    duringWork[n + 1] = [this] { PushNow(MouseEvent(SDL_MOUSEBUTTONDOWN, at.x, at.y)); };
    duringWork[n + 2] = [this] { PushNow(MouseEvent(SDL_MOUSEBUTTONUP, at.x, at.y)); };
  }
  void KeyDuringWork(int n, SDL_Keycode sym, bool down) {
    duringWork[n] = [sym, down] { PushNow(KeyEvent(sym, down)); };
  }

  static constexpr int kPendingFrom = 40;
  bool watchStartUp = false;
  bool wasShown = false;
  int shows = 0;
  int workFrames = 0;
  std::map<int, std::function<void()>> duringWork;
  std::function<void()> pendingEachFrame = [] {};
  std::function<void()> onShow;
  Px at{0, 0}, canvasPoint{0, 0};
};

// "solv" typed in the console with "+WL" (a canvas click adds a well) as the current tool. While it
// solves: a click on the "+P" tool button, on the Project menu and on the canvas; F2 (results mode),
// F5 (console), F12 (all windows), Shift+Backspace (stop, in a hidden window), Ctrl+"=" (zoom) and
// typed characters with Return; and from frame 40 on, in every frame, a quick click on "+P" and a
// typed "x", so that the last of them are still pending when the work ends. Nothing changes but
// what was typed: the objects, the tool and mode, the windows, the canvas window; the console has
// the keys again, the line typed runs after the solve and the x's wait in the input line; the heads
// at the wells are those given.
TEST_F(WaitDialog, TakesNoInputButItsOwnWhileTheEngineSolves) {
  // The console in the lower right corner, clear of the toolbar and the menu bar; no Shortcuts or
  // layer window.
  Wait(5);
  Do([this] {
    aem::SetItemLocator(true);
    Drive(view).ShowShortcuts(false);
    aem::ExternalSettingsOf().showLayerDialog = false;
    ImGui::SetWindowSize(aem::kConsoleTitle, ImVec2(300.0f, 120.0f));
    ImGui::SetWindowPos(aem::kConsoleTitle, ImVec2(170.0f, 230.0f));
  });
  Wait(3);
  double before[4] = {};
  Do([this, &before] {
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+WL"));
    view->Canvas().Coordinates().GetStoredWindow(before[0], before[1], before[2], before[3]);
  });
  Wait(3);
  Do([this] { ASSERT_TRUE(FreeCanvasPoint(canvasPoint)); });
  ClickDuringWork(10, "+P");
  ClickDuringWork(13, "Project");
  ClickDuringWork(16, "");
  int n = 19;
  for (SDL_Keycode key : {SDLK_F2, SDLK_F5, SDLK_F12}) {
    KeyDuringWork(n++, key, true);
    KeyDuringWork(n++, key, false);
  }
  for (auto [key, down] : std::vector<std::pair<SDL_Keycode, bool>>{{SDLK_LSHIFT, true},
                                                                    {SDLK_BACKSPACE, true},
                                                                    {SDLK_BACKSPACE, false},
                                                                    {SDLK_LSHIFT, false},
                                                                    {SDLK_LCTRL, true},
                                                                    {SDLK_EQUALS, true},
                                                                    {SDLK_EQUALS, false},
                                                                    {SDLK_LCTRL, false}}) {
    KeyDuringWork(n++, key, down);
  }
  duringWork[n++] = [] { TapNow("abc"); };
  KeyDuringWork(n++, SDLK_RETURN, true);
  KeyDuringWork(n++, SDLK_RETURN, false);
  ASSERT_LT(n, kPendingFrom);
  int xTyped = 0;
  pendingEachFrame = [&xTyped] {
    ++xTyped;
    const Px p = ItemPoint("+P");
    for (Uint32 type : {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
      PushNow(MouseEvent(type, p.x, p.y));
    }
    TapNow("x");
  };

  std::size_t linesBefore = 0;
  Do([this, &linesBefore] { linesBefore = view->Console().Lines().size(); });
  Type({"solv"}, true);
  Do([this] {
    EXPECT_GT(workFrames, kPendingFrom) << "the solve was over before the input came";
    EXPECT_FALSE(Drive(view).ProcessDialogShown());
    EXPECT_TRUE(view->Console().InNestedLoop()) << "the console waits for the next line";
    EXPECT_TRUE(view->Console().WindowFocused()) << "the console has the keys";
    // The model, the tool, the mode and the windows as they were.
    EXPECT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kHeadWells).all.Count(), 144);
    EXPECT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).all.Count(), 0);
    EXPECT_TRUE(Drive(view).Lists().AquiferPolygons().empty());
    EXPECT_EQ(Drive(view).Lists().ReferencePoints().size(), 1u);
    ASSERT_NE(view->CurrentToolkit()->CurrentTool(), nullptr);
    EXPECT_STREQ(view->CurrentToolkit()->CurrentTool()->Label(), "+WL");
    EXPECT_TRUE(view->IsInputMode());
    EXPECT_TRUE(Drive(view).ConsoleShown());
    EXPECT_TRUE(Drive(view).InputToolsShown());
    EXPECT_FALSE(Drive(view).ExitRequested());
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 0) << "a menu or popup is open";
  });
  Do([this, &before] {
    double after[4] = {};
    view->Canvas().Coordinates().GetStoredWindow(after[0], after[1], after[2], after[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << "the canvas window moved";
  });
  // The console's lines since "solv": the engine's own, then the line typed during the solve, run
  // in the main menu; every x typed waits in the input line.
  WaitUntil([this, &xTyped] { return view->Console().InputLine().size() >= static_cast<std::size_t>(xTyped); }, 400);
  Do([this, &linesBefore, &xTyped] {
    const auto& lines = view->Console().Lines();
    std::size_t solved = 0, typed = 0;
    for (std::size_t i = linesBefore; i < lines.size(); ++i) {
      if (lines[i].find("SOLVING   145 EQUATIONS") != std::string::npos) solved = i;
      if (lines[i] == "abc") typed = i;
      EXPECT_EQ(lines[i].find("Stopping program"), std::string::npos) << lines[i];
    }
    EXPECT_GT(solved, 0u);
    EXPECT_GT(typed, solved) << "the line typed during the solve did not run after it";
    EXPECT_TRUE(ConsoleHas("+++ILLEGAL COMMAND IN MAIN+++"));
    EXPECT_EQ(view->Console().InputLine(), std::string(static_cast<std::size_t>(xTyped), 'x'));
  });
  // The x's go as a line of their own.
  Key(SDLK_RETURN);
  Wait(3);
  // The heads at the edges of two wells (given 30 and 34).
  std::size_t checkFrom = 0;
  Do([this, &checkFrom] { checkFrom = view->Console().Lines().size(); });
  Type({"chec", "head -549.7 -550", "head -149.7 -550", "retu"});
  Do([this, &checkFrom] {
    const auto& lines = view->Console().Lines();
    std::vector<double> heads;
    for (std::size_t i = checkFrom; i < lines.size(); ++i) {
      double layer = 0, x = 0, y = 0, h = 0;
      if (std::sscanf(lines[i].c_str(), "%lf %lf %lf %lf", &layer, &x, &y, &h) == 4) heads.push_back(h);
    }
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_NEAR(heads[0], 30.0, 1e-3);
    EXPECT_NEAR(heads[1], 34.0, 1e-3);
  });
  Do([] { aem::SetItemLocator(false); });
  RunScript();
}

// F8 (capture) is the one key that acts under "Please Wait". While "solv" runs with "+WL" as the
// current tool: a click on the canvas with the pointer moved on after it, then F8, which captures
// during the work; F2 and F5, which do nothing, and typed characters, which wait for the console.
// At frame 40 such a click, a burst of arrow key taps that the frames left cannot take in, then F8
// and a typed "x": still waiting when the work ends, the F8 is kept and captures after it, the
// click is dropped, and the keys of the line come to the console after the characters before them.
TEST_F(WaitDialog, CapturesOnF8AfterAClickOnTheCanvas) {
  Wait(5);
  Do([this] {
    Drive(view).ShowShortcuts(false);
    aem::ExternalSettingsOf().showLayerDialog = false;
    ImGui::SetWindowSize(aem::kConsoleTitle, ImVec2(300.0f, 120.0f));
    ImGui::SetWindowPos(aem::kConsoleTitle, ImVec2(170.0f, 230.0f));
  });
  Wait(3);
  Do([this] { ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+WL")); });
  Wait(3);
  Do([this] { ASSERT_TRUE(FreeCanvasPoint(canvasPoint)); });
  // Pressed and released within a frame, then moved 20 pixels: the move waits for the next frame.
  const auto impatientClick = [this] {
    for (Uint32 type : {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
      PushNow(MouseEvent(type, canvasPoint.x, canvasPoint.y));
    }
    PushNow(MouseEvent(SDL_MOUSEMOTION, canvasPoint.x - 20, canvasPoint.y));
  };
  duringWork[10] = impatientClick;
  KeyDuringWork(11, SDLK_F8, true);
  KeyDuringWork(12, SDLK_F8, false);
  int n = 13;
  for (SDL_Keycode key : {SDLK_F2, SDLK_F5}) {
    KeyDuringWork(n++, key, true);
    KeyDuringWork(n++, key, false);
  }
  duringWork[n++] = [] { TapNow("abc"); };
  int capturedInWork = -1;
  duringWork[kPendingFrom - 1] = [this, &capturedInWork] { capturedInWork = view->Renderer().numCapturedImages(); };
  // Each tap of an editing key takes two frames to join; the solve has fewer than 300 left.
  duringWork[kPendingFrom] = [impatientClick] {
    impatientClick();
    for (int i = 0; i < 150; ++i) {
      PushNow(KeyEvent(SDLK_LEFT, true));
      PushNow(KeyEvent(SDLK_LEFT, false));
    }
    PushNow(KeyEvent(SDLK_F8, true));
    PushNow(KeyEvent(SDLK_F8, false));
    TapNow("x");
  };

  std::size_t linesBefore = 0;
  Do([this, &linesBefore] { linesBefore = view->Console().Lines().size(); });
  Type({"solv"}, true);
  Wait(3);
  Do([this, &capturedInWork] {
    EXPECT_GT(workFrames, kPendingFrom) << "the solve was over before the input came";
    EXPECT_LT(workFrames, kPendingFrom + 300);
    EXPECT_FALSE(Drive(view).ProcessDialogShown());
    EXPECT_EQ(capturedInWork, 1) << "F8 after the click took no capture during the work";
    EXPECT_EQ(view->Renderer().numCapturedImages(), 2) << "F8 pending at the end took no capture";
    EXPECT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kHeadWells).all.Count(), 144);
    EXPECT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).all.Count(), 0) << "a click added a well";
    EXPECT_TRUE(view->IsInputMode()) << "F2 acted";
    EXPECT_TRUE(Drive(view).ConsoleShown()) << "F5 acted";
    EXPECT_TRUE(view->Console().InNestedLoop()) << "the console waits for the next line";
  });
  // The arrows take the caret to the start of "abc", where the x goes.
  WaitUntil([this] { return view->Console().InputLine().size() >= 4; }, 400);
  Do([this] { EXPECT_EQ(view->Console().InputLine(), "xabc"); });
  Do([this, &linesBefore] {
    const auto& lines = view->Console().Lines();
    for (std::size_t i = linesBefore; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].find("abc"), std::string::npos) << lines[i];
    }
  });
  RunScript();
}

// [SECTION] Frames while the engine works
// The progress dots the console shows from line `from` on: one for each row of a solve, each a
// yield of the engine to the window.
int ProgressDots(const std::vector<std::string>& lines, std::size_t from) {
  int dots = 0;
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t number = line.find_first_not_of(' ');
    if (number == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[number]))) continue;
    const std::size_t blank = line.find(' ', number);
    if (blank == std::string::npos || line.find_first_not_of("0123456789", number) != blank) continue;
    const std::string rest = line.substr(blank + 1);
    if (!rest.empty() && rest.find_first_not_of('.') == std::string::npos) dots += static_cast<int>(rest.size());
  }
  return dots;
}

// How long a frame takes to draw on the simulated clock (slower than the frame time, as a software
// renderer under load, or quicker) and how long a row of the solve works: 145 rows in less than the
// delay of "Please Wait", or in several times that.
struct PaceCase {
  const char* name;
  double frameSeconds;
  double rowSeconds;
};

class WorkFrames : public WaitDialog, public testing::WithParamInterface<PaceCase> {};

// "solv" typed with each row taking its time on the simulated clock. Work shorter than the delay
// draws no frame and shows no popup. Longer work shows "Please Wait" once, not before the rows of
// the delay are done; the frames drawn are those that show it (ten at most) and one for each
// stretch of work after it as long as the frame time, or as long as a frame takes to draw where
// that is longer: a few, not one a row.
TEST_P(WorkFrames, AreBoundedByTheWorkNotByItsRows) {
  const PaceCase c = GetParam();
  Wait(5);
  std::size_t linesBefore = 0;
  int rowsAtShow = -1;
  Do([this, &linesBefore, &rowsAtShow, c] {
    linesBefore = view->Console().Lines().size();
    workClock->perReading = c.rowSeconds;
    workClock->perFrame = c.frameSeconds;
    onShow = [this, &linesBefore, &rowsAtShow] { rowsAtShow = ProgressDots(view->Console().Lines(), linesBefore); };
  });
  Type({"solv"}, true);
  Do([this, &linesBefore, &rowsAtShow, c] {
    EXPECT_TRUE(ConsoleHas("SOLVING   145 EQUATIONS"));
    const int rows = ProgressDots(view->Console().Lines(), linesBefore);
    EXPECT_GE(rows, 145);
    const double delay = aem::FrameCycle::kPleaseWaitDelay;
    if (rows * c.rowSeconds < delay) {
      EXPECT_EQ(shows, 0) << "\"Please Wait\" showed over " << rows * c.rowSeconds << " s of work";
      EXPECT_EQ(workFrames, 0) << "frames drawn over " << rows * c.rowSeconds << " s of work";
      return;
    }
    EXPECT_EQ(shows, 1);
    EXPECT_GE(rowsAtShow, static_cast<int>(delay / c.rowSeconds) - 1) << "\"Please Wait\" showed before the delay";
    // Ten frames show the popup; then a frame for each stretch of work begun.
    const double stretch = std::max(static_cast<double>(view->Renderer().timePerFrame), c.frameSeconds);
    EXPECT_LE(workFrames, 11 + static_cast<int>((rows * c.rowSeconds - delay) / stretch))
        << rows << " rows drew " << workFrames << " frames";
  });
  RunScript();
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkFrames,
                         testing::Values(PaceCase{"ShortWorkFrameSlowerThanTheFrameTime", 0.05, 0.001},
                                         PaceCase{"ShortWorkFrameQuickerThanTheFrameTime", 0.002, 0.001},
                                         PaceCase{"LongWorkFrameSlowerThanTheFrameTime", 0.05, 0.01},
                                         PaceCase{"LongWorkFrameQuickerThanTheFrameTime", 0.002, 0.01}),
                         [](const testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

// [SECTION] The start-up file's work
// The start-up file solves the 144 wells itself.
class StartUpWork : public WaitDialog {
 protected:
  StartUpWork() { watchStartUp = true; }
  std::string Startup() const override { return WellGrid() + "SOLV\n"; }
};

// The start-up file's solve is engine work like a typed one: "Please Wait" shows while it runs,
// Escape and a click on the Project menu under it do nothing, and lines typed meanwhile reach the
// console after it, in order. Afterwards the console is there and the menus answer.
TEST_F(StartUpWork, ShowsPleaseWaitAndHoldsInputAsTypedWorkDoes) {
  bool initialisedInWork = true;
  Do([] { aem::SetItemLocator(true); });
  duringWork[2] = [this, &initialisedInWork] { initialisedInWork = Drive(view).EngineInitialised(); };
  ClickDuringWork(12, "Project");
  KeyDuringWork(16, SDLK_ESCAPE, true);
  KeyDuringWork(17, SDLK_ESCAPE, false);
  duringWork[20] = [] { TapNow("TITL\nEARLY\n"); };
  WaitUntil([this] { return Drive(view).EngineInitialised() && !view->Console().InsideEngine(); }, 1000);
  Wait(5);
  Do([this, &initialisedInWork] {
    EXPECT_GT(workFrames, 20) << "no \"Please Wait\" while the start-up file solved";
    EXPECT_FALSE(initialisedInWork);
    EXPECT_FALSE(Drive(view).ProcessDialogShown());
    EXPECT_TRUE(Drive(view).ConsoleShown()) << "Escape acted under \"Please Wait\"";
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 0) << "a menu or popup is open";
    const auto& lines = view->Console().Lines();
    std::size_t solved = 0, title = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find("SOLVING   145 EQUATIONS") != std::string::npos) solved = i;
      if (lines[i] == "EARLY") title = i;
    }
    EXPECT_GT(solved, 0u);
    EXPECT_GT(title, solved) << "the lines typed during the start-up solve did not run after it";
  });
  Do([this] { at = ItemPoint("Project"); });
  Do([this] { PushNow(MouseEvent(SDL_MOUSEMOTION, at.x, at.y)); });
  Do([this] { PushNow(MouseEvent(SDL_MOUSEBUTTONDOWN, at.x, at.y)); });
  Do([this] { PushNow(MouseEvent(SDL_MOUSEBUTTONUP, at.x, at.y)); });
  Wait(3);
  Do([] { EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 1) << "the Project menu did not open"; });
  Key(SDLK_ESCAPE);
  Do([] { aem::SetItemLocator(false); });
  RunScript();
}

// [SECTION] Lines typed ahead among window events
// What the window system sends when the window changes.
enum class WindowChange { kResize, kExpose, kFocusOut, kFocusIn, kFocusOutAndIn, kMove };

struct ChangeCase {
  const char* name;
  WindowChange change;
};


// Nine head wells: a solve of ten rows, a few frames of "Please Wait".
class TypedAhead : public WaitDialog, public testing::WithParamInterface<ChangeCase> {
 protected:
  std::string Startup() const override { return HeadWells(3); }

  // The change's events, pushed now, after the window itself changed (a resize grows and shrinks
  // it by turns).
  void PushChange() {
    SDL_Window* window = view->Renderer().getSDLWindow();
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    std::vector<Uint8> kinds;
    switch (GetParam().change) {
      case WindowChange::kResize: {
        const int grow = turn % 2 == 0 ? 16 : -16;
        SDL_SetWindowSize(window, width + grow, height + grow / 2);
        SDL_GetWindowSize(window, &width, &height);
        kinds = {SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED};
        break;
      }
      case WindowChange::kExpose: kinds = {SDL_WINDOWEVENT_EXPOSED}; break;
      case WindowChange::kFocusOut: kinds = {SDL_WINDOWEVENT_FOCUS_LOST}; break;
      case WindowChange::kFocusIn: kinds = {SDL_WINDOWEVENT_FOCUS_GAINED}; break;
      case WindowChange::kFocusOutAndIn: kinds = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}; break;
      case WindowChange::kMove: kinds = {SDL_WINDOWEVENT_MOVED}; break;
    }
    for (const Uint8 kind : kinds) {
      SDL_Event e = Blank(SDL_WINDOWEVENT);
      e.window.windowID = SDL_GetWindowID(window);
      e.window.event = kind;
      e.window.data1 = kind == SDL_WINDOWEVENT_MOVED ? 10 + turn % 7 : width;
      e.window.data2 = kind == SDL_WINDOWEVENT_MOVED ? 10 + turn % 5 : height;
      SDL_PushEvent(&e);
    }
    ++turn;
  }

  // The keys of the lines as typed: each character down, its text and up; Return down and up.
  static std::vector<SDL_Event> Keys(const std::vector<std::string>& lines) {
    std::vector<SDL_Event> events;
    for (const std::string& line : lines) {
      for (const char c : line + '\n') {
        const SDL_Keycode sym =
            c == '\n' ? SDLK_RETURN : static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c)));
        events.push_back(KeyEvent(sym, true));
        if (c != '\n') {
          SDL_Event t = Blank(SDL_TEXTINPUT);
          t.text.text[0] = c;
          events.push_back(t);
        }
        events.push_back(KeyEvent(sym, false));
      }
    }
    return events;
  }

  // A run: "solv" typed; in the first frame of its work "TITL" and the title typed ahead, the change
  // before held event `held`, and in frame `after` after the work (-1: none).
  struct Run {
    int held = -1, after = -1;
    std::string title;
    bool withCommand = false;  // typed in the events of "solv", before its work begins
    bool working = false, ended = false;
    int framesAfter = 0;
    std::size_t linesBefore = 0;
  };

  // "TITL" and the run's title typed, the change before held event `held`.
  void PushTyped() {
    const std::vector<SDL_Event> events = Keys({"TITL", run.title});
    for (std::size_t k = 0; k <= events.size(); ++k) {
      if (static_cast<int>(k) == run.held) PushChange();
      if (k < events.size()) PushNow(events[k]);
    }
  }

  void WatchRuns() {
    auto inner = view->Renderer().frameUpdate;
    view->Renderer().frameUpdate = [this, inner](float dt) {
      if (Drive(view).ProcessDialogShown()) {
        if (!run.working && !run.ended) {
          run.working = true;
          if (!run.withCommand) PushTyped();
        }
      } else if (run.working) {
        run.working = false;
        run.ended = true;
      } else if (run.ended) {
        if (run.framesAfter == run.after) PushChange();
        ++run.framesAfter;
      }
      inner(dt);
    };
  }

  bool Arrived() const {
    const auto& lines = view->Console().Lines();
    return run.ended && view->Console().InputLine().empty() &&
           std::find(lines.begin() + static_cast<std::ptrdiff_t>(run.linesBefore), lines.end(), run.title) !=
               lines.end();
  }

  // The run's frames: up to 200 until the title arrives, then the check.
  Frames Solving(int held, int after, const std::string& title, bool withCommand = false) {
    return {[this, held, after, title, withCommand] {
              run = Run{held, after, title, withCommand};
              run.linesBefore = view->Console().Lines().size();
              TapNow("solv\n");
              if (withCommand) PushTyped();
            },
            [this] { WaitUntilNow([this] { return Arrived(); }, 200); }, nullptr, [this] { CheckRun(); }};
  }

  void CheckRun() {
    const auto& lines = view->Console().Lines();
    const auto begin = lines.begin() + static_cast<std::ptrdiff_t>(run.linesBefore);
    const std::string where =
        "the change before held event " + std::to_string(run.held) + ", in frame " + std::to_string(run.after) +
        " after the work";
    EXPECT_EQ(std::count(begin, lines.end(), "TITL"), 1) << where;
    EXPECT_EQ(std::count(begin, lines.end(), run.title), 1) << where;
    EXPECT_LT(std::find(begin, lines.end(), "TITL"), std::find(begin, lines.end(), run.title)) << where;
    EXPECT_EQ(view->Console().InputLine(), "") << where;
    view->Console().InputLine().clear();
  }

  Run run;
  int turn = 0;
};

// "solv" typed, then, while it solves, "TITL" Return and a title Return typed ahead (held until the
// work ends). Each run puts the window change at one place: among the held keys (before the
// stream's k-th event, every k), and in the k-th frame after the work ended, while the held keys
// reach the console (every k up to the frames the lines take without a change). Each time both
// lines reach the console once, whole and in order, and the input line is left empty.
TEST_P(TypedAhead, ReachOnceWholeAndInOrderAmongWindowChanges) {
  WatchRuns();
  Wait(5);
  Do([] { ImGui::SetWindowFocus(aem::kConsoleTitle); });
  Wait(3);
  Do([this] { DoNow(Solving(-1, -1, "plain")); });
  Do([this] {
    ASSERT_TRUE(Arrived()) << "the lines typed ahead did not arrive without a window change";
    const int frames = run.framesAfter;
    const int events = static_cast<int>(Keys({"TITL", "mark0"}).size());
    const int runs = std::max(events, frames) + 1;
    std::printf("%s: %d runs: the change before each of the %d held events and in each of the %d frames after "
                "the work\n",
                GetParam().name, runs, events, frames);
    Frames all;
    for (int k = 0; k < runs; ++k) {
      const Frames one = Solving(k <= events ? k : -1, k <= frames ? k : -1, "mark" + std::to_string(k));
      all.insert(all.end(), one.begin(), one.end());
    }
    DoNow(all);
  });
  RunScript();
}

// The same lines typed in the same events as "solv" (faster than the frames come), so that some
// join the widgets' next frame before the work holds the keys: each time both lines reach the
// console once, whole and in order, the change before each of the events or none.
TEST_P(TypedAhead, TypedWithTheCommandReachOnceWholeAndInOrder) {
  WatchRuns();
  Wait(5);
  Do([] { ImGui::SetWindowFocus(aem::kConsoleTitle); });
  Wait(3);
  Do([this] {
    const int events = static_cast<int>(Keys({"TITL", "mark0"}).size());
    Frames all;
    for (int k = -1; k <= events; ++k) {
      const Frames one = Solving(k, -1, "mark" + std::to_string(k + 1), true);
      all.insert(all.end(), one.begin(), one.end());
    }
    DoNow(all);
  });
  RunScript();
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedAhead,
                         testing::Values(ChangeCase{"Resize", WindowChange::kResize},
                                         ChangeCase{"Expose", WindowChange::kExpose},
                                         ChangeCase{"FocusOut", WindowChange::kFocusOut},
                                         ChangeCase{"FocusIn", WindowChange::kFocusIn},
                                         ChangeCase{"FocusOutAndIn", WindowChange::kFocusOutAndIn},
                                         ChangeCase{"Move", WindowChange::kMove}),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// [SECTION] Every key of the console typed with and during the work, against an idle window
// A key the console handles, tapped; sym 0 is a click on the console's lines.
struct ConsoleKey {
  const char* name;
  SDL_Keycode sym;
  bool shift;
};
constexpr ConsoleKey kConsoleKeys[] = {
    {"BackSpace", SDLK_BACKSPACE, false}, {"Delete", SDLK_DELETE, false},
    {"Left", SDLK_LEFT, false},           {"Right", SDLK_RIGHT, false},
    {"Home", SDLK_HOME, false},           {"End", SDLK_END, false},
    {"Shift+BackSpace", SDLK_BACKSPACE, true}, {"Escape", SDLK_ESCAPE, false},
    {"F5", SDLK_F5, false},               {"F6", SDLK_F6, false},
    {"F12", SDLK_F12, false},             {"click", 0, false}};
enum Place { kBefore, kWithin, kAfter };
constexpr const char* kPlaceNames[] = {"before", "within", "after"};
enum Typing { kIdle, kWithTheCommand, kDuringTheWork };
constexpr const char* kTypingNames[] = {"into an idle window", "with the command", "during the work"};
constexpr int kSpeedsMs[] = {1, 5, 20};

// 36 head wells: a solve of 37 rows, a frame each, longer than the slowest burst.
class KeysAhead : public WaitDialog {
 protected:
  std::string Startup() const override { return HeadWells(6); }

  struct Case {
    int key, place, typing, speed, number;
    bool beeps = false;  // the key beeps under "Please Wait": the idle window is typed the rest
    std::string Name() const {
      return std::string(kConsoleKeys[key].name) + " " + kPlaceNames[place] + " the lines typed " + kTypingNames[typing] +
             ", " + std::to_string(kSpeedsMs[speed]) + " ms";
    }
  };

  static std::vector<SDL_Event> TapEvents(SDL_Keycode sym, char text, Uint16 mod = KMOD_NONE) {
    SDL_Event down = KeyEvent(sym, true), up = KeyEvent(sym, false);
    down.key.keysym.mod = up.key.keysym.mod = mod;
    std::vector<SDL_Event> events{down};
    if (text != 0) {
      SDL_Event t = Blank(SDL_TEXTINPUT);
      t.text.text[0] = text;
      events.push_back(t);
    }
    events.push_back(up);
    return events;
  }
  static void AddText(std::vector<std::vector<SDL_Event>>& taps, const std::string& text) {
    for (const char c : text) {
      taps.push_back(c == '\n' ? TapEvents(SDLK_RETURN, 0)
                               : TapEvents(static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c))), c));
    }
  }
  void AddKey(std::vector<std::vector<SDL_Event>>& taps, const ConsoleKey& k) const {
    if (k.sym == 0) {
      taps.push_back({MouseEvent(SDL_MOUSEMOTION, inConsole.x, inConsole.y),
                      MouseEvent(SDL_MOUSEBUTTONDOWN, inConsole.x, inConsole.y),
                      MouseEvent(SDL_MOUSEBUTTONUP, inConsole.x, inConsole.y)});
    } else if (k.shift) {
      std::vector<SDL_Event> tap{KeyEvent(SDLK_LSHIFT, true)};
      tap.front().key.keysym.mod = KMOD_LSHIFT;
      for (const SDL_Event& e : TapEvents(k.sym, 0, KMOD_LSHIFT)) tap.push_back(e);
      tap.push_back(KeyEvent(SDLK_LSHIFT, false));
      taps.push_back(tap);
    } else {
      taps.push_back(TapEvents(k.sym, 0));
    }
  }

  // The case's keys, a group of events a frame: "TITL" and a title; the key before them, twice in
  // the title after the caret went three to the left (once where a second would undo the first or
  // click twice), or after them with one more such pair of lines. 1 ms apart, a key tapped twice comes as a press, a repeat and one
  // release (the window system takes a press within 2 ms of the last release for a repeat) and all
  // come at once; 5 ms apart three taps a frame, 20 ms apart one.
  std::deque<std::vector<SDL_Event>> Burst(const Case& c) const {
    const ConsoleKey& k = kConsoleKeys[c.key];
    const std::string n = std::to_string(c.number);
    std::vector<std::vector<SDL_Event>> taps;
    if (c.place == kBefore && !(c.beeps && c.typing == kIdle)) AddKey(taps, k);
    AddText(taps, "TITL\n" + n + "abxyz");
    if (c.place == kWithin) {
      for (int i = 0; i < 3; ++i) taps.push_back(TapEvents(SDLK_LEFT, 0));
      AddKey(taps, k);
      if (k.sym != 0 && !k.shift && k.sym != SDLK_ESCAPE && (k.sym < SDLK_F1 || k.sym > SDLK_F12)) AddKey(taps, k);
    }
    AddText(taps, "cd\n");
    if (c.place == kAfter) {
      AddKey(taps, k);
      AddText(taps, "TITL\n" + n + "ef\n");
    }
    const int ms = kSpeedsMs[c.speed];
    if (ms == 1) {
      for (std::size_t i = 1; i < taps.size(); ++i) {
        std::vector<SDL_Event>& last = taps[i - 1];
        SDL_Event& press = taps[i].front();
        if (press.type == SDL_KEYDOWN && last.size() == 2 && last.front().type == SDL_KEYDOWN &&
            last.front().key.keysym.sym == press.key.keysym.sym) {
          last.pop_back();
          press.key.repeat = 1;
        }
      }
    }
    const std::size_t perFrame = ms == 1 ? taps.size() : ms == 5 ? 3 : 1;
    std::deque<std::vector<SDL_Event>> groups;
    for (std::size_t i = 0; i < taps.size(); ++i) {
      if (i % perFrame == 0) groups.emplace_back();
      groups.back().insert(groups.back().end(), taps[i].begin(), taps[i].end());
    }
    return groups;
  }

  // Fed from the frame update, also in the frames of the work: a group of events a frame, from the
  // frame the run arms it (with "solv"), or from the work's first frame on.
  void WatchFeeding() {
    auto inner = view->Renderer().frameUpdate;
    view->Renderer().frameUpdate = [this, inner](float dt) {
      const bool working = Drive(view).ProcessDialogShown();
      if (working && !inWork) {
        inWork = true;
        feeding = true;
      } else if (!working && inWork) {
        inWork = false;
        from = view->Console().Lines().size();
      }
      if (feeding && !groups.empty()) {
        for (const SDL_Event& e : groups.front()) PushNow(e);
        groups.pop_front();
      }
      // Settled: nothing left to type or pending, and the console the same for some frames.
      const auto& lines = view->Console().Lines();
      const std::string state = std::to_string(lines.size()) + "|" + view->Console().InputLine() + "|" +
                                (Drive(view).ConsoleShown() ? "shown" : "hidden");
      const bool pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
      settled = state == lastState && groups.empty() && !pending && !working ? settled + 1 : 0;
      lastState = state;
      inner(dt);
    };
  }

  // The lines the engine read and wrote since the run began (after the work's own), the menus'
  // prompts aside (a run after the work sees the one the work's end prints), and without the
  // window's note on Shift+Backspace (a key before the lines typed with the command may note it
  // before the work).
  std::vector<std::string> RunLines() const {
    std::vector<std::string> out;
    const auto& lines = view->Console().Lines();
    for (std::size_t i = from; i < lines.size(); ++i) {
      if (lines[i].rfind("\\\\\\", 0) != 0 && lines[i] != aem::view_msg::kStopBlocked) out.push_back(lines[i]);
    }
    return out;
  }

  // The frames of a run: the console shown with the keys and an empty line, the Shortcuts window
  // away, the engine in its main menu (an empty line ends a title left asked); then the keys, alone
  // or after "solv", and the frames until everything settled.
  Frames Running(const Case& c, std::vector<std::string>& result) {
    Frames frames{[this] {
                    Drive(view).ShowConsole(true);
                    Drive(view).ShowShortcuts(false);
                    ImGui::SetWindowFocus(aem::kConsoleTitle);
                    view->Console().InputLine().clear();
                  },
                  nullptr, nullptr, [] { TapNow("\n"); }, nullptr, nullptr, nullptr,
                  [this, c] {
                    const ImGuiWindow* w = ImGui::FindWindowByName(aem::kConsoleTitle);
                    ASSERT_NE(w, nullptr);
                    inConsole = {static_cast<int>(w->Pos.x) + 60, static_cast<int>(w->Pos.y) + 40};
                    groups = Burst(c);
                    from = view->Console().Lines().size();
                    settled = 0;
                    feeding = c.typing != kDuringTheWork;
                    if (c.typing != kIdle) TapNow("solv\n");
                    if (c.typing == kWithTheCommand) {
                      for (const SDL_Event& e : groups.front()) PushNow(e);
                      groups.pop_front();
                    }
                  },
                  nullptr};
    frames.push_back([this] { WaitUntilNow([this] { return settled >= 12; }, 600); });
    frames.push_back([this, &result] {
      EXPECT_GE(settled, 12) << "the run did not settle";
      feeding = false;
      groups.clear();
      result = RunLines();
    });
    return frames;
  }

  Px inConsole{0, 0};
  std::deque<std::vector<SDL_Event>> groups;
  bool feeding = false, inWork = false;
  std::size_t from = 0;
  int settled = 0;
  std::string lastState;
};

std::string Listing(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "\n  [" + l + "]";
  return s;
}

// Every key the console handles, tapped before, within or after "TITL" and a title typed with
// "solv" or during its work, at 1, 5 or 20 ms between keys: the console's lines after the work are
// those that the same keys typed into an idle window 20 ms apart leave (an idle window takes keys
// 1 ms apart as it takes them 20 ms apart). A design in place of the whole product:
// each key in each place with each way of typing, the speed turning with them, so that every key,
// place and way of typing meets every speed (what it leaves out is printed). A key that acts on the
// console (Escape, F5, F12) typed during the work before anything is held beeps under
// "Please Wait", as the popup's keys do: the lines after it are those of an idle window without it.
TEST_F(KeysAhead, ActAfterTheWorkAsInAnIdleWindow) {
  Drive(view).Hidden(false);  // Shift+Backspace notes, and stops nothing
  WatchFeeding();
  std::vector<Case> cases;
  int number = 10;
  for (int key = 0; key < static_cast<int>(std::size(kConsoleKeys)); ++key) {
    for (int place = kBefore; place <= kAfter; ++place, ++number) {
      for (int typing = kWithTheCommand; typing <= kDuringTheWork; ++typing) {
        const ConsoleKey& k = kConsoleKeys[key];
        const bool beeps =
            place == kBefore && typing == kDuringTheWork && (k.sym == SDLK_ESCAPE || k.sym == SDLK_F5 || k.sym == SDLK_F12);
        if (beeps) {
          std::printf("%s before the lines typed during the work: against the lines alone in an idle window (it beeps "
                      "under \"Please Wait\", where an idle window takes the console away)\n",
                      k.name);
        }
        cases.push_back({key, place, typing, (key + place + typing) % 3, number, beeps});
      }
    }
  }
  std::printf("%zu cases of %zu: left out, each key, place and way of typing at the two other speeds\n", cases.size(),
              std::size(kConsoleKeys) * 3 * 2 * std::size(kSpeedsMs));
  auto idle = std::make_shared<std::vector<std::string>>();
  auto work = std::make_shared<std::vector<std::string>>();
  Wait(5);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The idle window's lines for a key and place (the same keys and title for both ways of typing)
    // are typed once.
    const Case* last = i > 0 ? &cases[i - 1] : nullptr;
    if (last == nullptr || last->key != c.key || last->place != c.place || last->beeps != c.beeps) {
      Do([this, c, idle] {
        Case alone = c;
        alone.typing = kIdle;
        alone.speed = 2;
        DoNow(Running(alone, *idle));
      });
    }
    Do([this, c, work] { DoNow(Running(c, *work)); });
    Do([c, idle, work] {
      EXPECT_EQ(*work, *idle) << c.Name() << ": after the work" << Listing(*work) << "\nidle" << Listing(*idle);
    });
  }
  RunScript();
}

}  // namespace
