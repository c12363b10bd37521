// A scripted run of the view (hidden window, frames without sleeping): steps, one a frame, fed from
// the frame update so that they go on inside the console's nested loop too; SDL events at window
// pixels; captures checked once the view has ended.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <complex>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/core/External.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Settings.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace gui_test {

// A window pixel.
struct Px {
  int x, y;
};

// n x n head wells: a solve of n * n + 1 rows (the engine yields after
// each), the window 2000 units wide.
inline std::string HeadWells(int n) {
  std::string s = "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nREFE\n-5000 0 40\nRETU\nWELL\nHEAD\n";
  const int step = 600 / (n - 1);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) s += std::to_string(-300 + step * i) + " " + std::to_string(-300 + step * j) + " 30 0.3\n";
  }
  return s + "RETU\nWIND -1000 -1000 1000 1000\n";
}

class ViewScript : public testing::Test {
 protected:
  using Frames = std::vector<std::function<void()>>;
  static constexpr int kWidth = 480, kHeight = 360;
  static constexpr Rgba kInputBackground{150, 150, 150, 255};
  // One layer, the window 2000 units wide. The start-up command file begins in the SWITCH menu.
  static constexpr const char* kOneLayer = "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nWIND -1000 -1000 1000 1000\n";

  // The start-up command file.
  virtual std::string Startup() const { return kOneLayer; }
  // The text of "settings.json" (the script then sets the window's size, "hidden" and "testing").
  virtual std::string SettingsJson() const { return "{}"; }

  void SetUp() override {
    RequireDisplay();
    if (IsSkipped() || HasFailure()) return;
    dir = std::make_unique<WorkDir>(SettingsJson(), Startup());
    dir->enter();
    std::ostringstream out, err;
    aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    settings.hidden = true;
    settings.testing = true;  // no multisampling: pixels as drawn
    settings.size = {kWidth, kHeight};
    view = std::make_unique<aem::NurvaView>();
    aem::view = view.get();
    ASSERT_TRUE(SetUpView(*view, settings));
    view->Renderer().SetMinimalRendering(false);
    // The frames that the engine's work draws depend on the work alone, not on the machine.
    Drive(view).WorkClock([clock = workClock] { return clock->now += clock->perReading; });
    // One step of the script a frame, also in the frames of the console's nested loop.
    view->Renderer().frameUpdate = [this](float dt) {
      workClock->now += workClock->perFrame;
      // Nothing is typed while the engine calculates.
      if (!steps.empty() && !Drive(view).ProcessDialogShown()) {
        auto step = std::move(steps.front());
        steps.pop_front();
        if (step) step();
      }
      view->FrameUpdate(dt);
    };
  }
  void TearDown() override {
    view.reset();
    if (dir) dir->leave();
  }

  // The clock that paces the frames drawn while the engine works: each reading moves it on by
  // `perReading` seconds (the engine's work between two readings), each frame drawn by `perFrame`
  // more. By default every yield of the engine is a frame: a row, a frame, as many as the work has.
  struct WorkClock {
    double now = 0.0;
    double perReading = 1.0;
    double perFrame = 0.0;
  };
  std::shared_ptr<WorkClock> workClock = std::make_shared<WorkClock>();

  // [SECTION] The script
  void Do(std::function<void()> step) { steps.push_back(std::move(step)); }
  void Wait(int frames) { steps.insert(steps.end(), frames, nullptr); }
  // Steps made when this step runs go first (their points depend on the view at that time).
  void DoNow(const Frames& now) { steps.insert(steps.begin(), now.begin(), now.end()); }
  // Steps wait, a frame at a time, until the condition holds (at most `frames` of them).
  void WaitUntil(std::function<bool()> condition, int frames) {
    Do([this, condition, frames] { WaitUntilNow(condition, frames); });
  }
  void WaitUntilNow(const std::function<bool()>& condition, int frames) {
    if (frames > 0 && !condition()) DoNow({[this, condition, frames] { WaitUntilNow(condition, frames - 1); }});
  }
  // Runs the script, then ends the view as its close box would.
  void RunScript() {
    Do([this] {
      Drive(view).ConfirmExit(false);
      view->RequestExit();
    });
    for (int i = 0; i < 40000 && !steps.empty(); ++i) view->Renderer().runEventLoopPasses(1);
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps left";
    view->Renderer().runEventLoopPasses(5);
  }

  // [SECTION] Events
  static SDL_Event Blank(Uint32 type) {
    SDL_Event e;
    SDL_memset(&e, 0, sizeof e);
    e.type = type;
    return e;
  }
  // Pushed now, to the view's window.
  static void PushNow(SDL_Event e) {
    const Uint32 window = SDL_GetWindowID(aem::view->Renderer().getSDLWindow());
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: e.key.windowID = window; break;
      case SDL_TEXTINPUT: e.text.windowID = window; break;
      case SDL_MOUSEMOTION: e.motion.windowID = window; break;
      default: e.button.windowID = window; break;
    }
    SDL_PushEvent(&e);
  }
  // The event in a frame of its own.
  void Push(const SDL_Event& e) {
    Do([e] { PushNow(e); });
    Wait(1);
  }
  void Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
      SDL_Event e = Blank(type);
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = sym;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
      e.key.keysym.mod = mod;
      Push(e);
    }
  }
  // The characters, one a frame.
  void Text(const std::string& text) {
    for (char c : text) {
      SDL_Event e = Blank(SDL_TEXTINPUT);
      e.text.text[0] = c;
      Push(e);
    }
  }
  // Typed into the console window as a user does: for each line the characters, Return and a few
  // frames. The console has the keyboard from the start; after other windows had it, the console
  // takes the focus first.
  void Type(const std::vector<std::string>& lines, bool focusFirst = false) {
    if (focusFirst) Do([] { ImGui::SetWindowFocus(aem::kConsoleTitle); });
    Wait(3);
    for (const std::string& line : lines) {
      Text(line);
      Key(SDLK_RETURN);
      Wait(3);
    }
    Wait(5);
  }
  // The frames that type the lines into the console window, shown and focused first: for each
  // line its characters in one frame, Return and a few frames.
  static Frames Typing(const std::vector<std::string>& lines) {
    Frames frames;
    frames.push_back([] {
      Drive(aem::view).ShowConsole(true);
      ImGui::SetWindowFocus(aem::kConsoleTitle);
    });
    frames.insert(frames.end(), 3, nullptr);
    for (const std::string& line : lines) {
      frames.push_back([line] { TextNow(line); });
      frames.push_back(nullptr);
      for (bool down : {true, false}) {
        frames.push_back([down] { PushNow(ReturnKey(down)); });
        frames.push_back(nullptr);
      }
      frames.push_back(nullptr);
    }
    frames.insert(frames.end(), 5, nullptr);
    return frames;
  }
  // The characters, all in the events of one frame.
  static void TextNow(const std::string& text) {
    for (char c : text) {
      SDL_Event e = Blank(SDL_TEXTINPUT);
      e.text.text[0] = c;
      PushNow(e);
    }
  }
  static SDL_Event ReturnKey(bool down) {
    SDL_Event e = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    return e;
  }
  // Keys tapped faster than the frames come: each goes down and up (with its character) in the
  // events of one frame. '\b' taps Backspace, '\n' Return.
  static void TapNow(const std::string& keys) {
    for (char c : keys) {
      const SDL_Keycode sym = c == '\b'   ? SDLK_BACKSPACE
                              : c == '\n' ? SDLK_RETURN
                                          : static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c)));
      SDL_Event e = Blank(SDL_KEYDOWN);
      e.key.state = SDL_PRESSED;
      e.key.keysym.sym = sym;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
      PushNow(e);
      if (c != '\b' && c != '\n') {
        SDL_Event t = Blank(SDL_TEXTINPUT);
        t.text.text[0] = c;
        PushNow(t);
      }
      e.type = SDL_KEYUP;
      e.key.state = SDL_RELEASED;
      PushNow(e);
    }
  }

  // Lines made when the step runs (coordinates of window pixels as the view then maps them),
  // typed a line a frame.
  void TypeWhenRun(std::function<std::vector<std::string>()> lines) {
    Do([this, lines] { DoNow(Typing(lines())); });
  }

  // The mouse at a window pixel: a click, or a press, moves with the left button held, and the
  // release (each event a frame of its own).
  static SDL_Event MouseEvent(Uint32 type, int x, int y, bool held = false) {
    SDL_Event e = Blank(type);
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static Frames Dragging(Px from, Px to, int moves) {
    std::vector<SDL_Event> events = {MouseEvent(SDL_MOUSEMOTION, from.x, from.y),
                                     MouseEvent(SDL_MOUSEBUTTONDOWN, from.x, from.y)};
    for (int i = 1; i <= moves; ++i) {
      events.push_back(MouseEvent(SDL_MOUSEMOTION, from.x + (to.x - from.x) * i / moves,
                                  from.y + (to.y - from.y) * i / moves, true));
    }
    events.push_back(MouseEvent(SDL_MOUSEBUTTONUP, to.x, to.y));
    Frames frames;
    for (const SDL_Event& e : events) {
      frames.push_back([e] { PushNow(e); });
      frames.push_back(nullptr);
    }
    frames.insert(frames.end(), 2, nullptr);
    return frames;
  }
  void MouseDrag(Px from, Px to, int moves) {
    const Frames frames = Dragging(from, to, moves);
    steps.insert(steps.end(), frames.begin(), frames.end());
  }
  void MouseClick(Px at) { MouseDrag(at, at, 0); }
  static Frames RightClicking(Px at) {
    SDL_Event down = MouseEvent(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    down.button.button = SDL_BUTTON_RIGHT;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    Frames frames;
    for (const SDL_Event& e : {MouseEvent(SDL_MOUSEMOTION, at.x, at.y), down, up}) {
      frames.push_back([e] { PushNow(e); });
      frames.push_back(nullptr);
    }
    frames.insert(frames.end(), 2, nullptr);
    return frames;
  }
  void RightClick(Px at) { Do([this, at] { DoNow(RightClicking(at)); }); }
  // A click at a window point found when the step runs (the click's frames come next).
  void ClickAt(std::function<bool(float&, float&)> where, std::string what) {
    Do([this, where, what] {
      float x = 0, y = 0;
      if (!where(x, y)) {
        ADD_FAILURE() << "nothing to click: " << what;
        return;
      }
      const Px at{static_cast<int>(x), static_cast<int>(y)};
      DoNow(Dragging(at, at, 0));
    });
    Wait(2);
  }
  // A click on an item the widgets noted (the item locator on).
  void ClickItem(const std::string& label) {
    ClickAt(
        [label](float& x, float& y) {
          ImVec2 c;
          if (!aem::FindItem(label, c)) return false;
          x = c.x;
          y = c.y;
          return true;
        },
        label);
  }
  // A click on the OK of the window, its name found when the step runs.
  void ClickOk(std::function<std::string()> window) {
    Do([this, window] {
      float x = 0, y = 0;
      const std::string name = window();
      if (!ButtonAt(name, x, y)) {
        ADD_FAILURE() << "no OK to click in \"" << name << "\"";
        return;
      }
      const Px at{static_cast<int>(x), static_cast<int>(y)};
      DoNow(Dragging(at, at, 0));
    });
    Wait(3);
  }
  // Only the canvas under the pointer: no console, toolbar, layer window or Shortcuts window.
  void CanvasOnly() {
    Do([this] {
      aem::ExternalSettingsOf().showLayerDialog = false;
      Drive(view).ShowShortcuts(false);
      Drive(view).ShowInputTools(false);
      Drive(view).ShowConsole(false);
    });
    Wait(2);
  }

  // [SECTION] Windows and points
  // A point on the button that begins a panel's or popup's last line (their "OK").
  static bool ButtonAt(const std::string& window, float& x, float& y) {
    const ImGuiWindow* w = ImGui::FindWindowByName(window.c_str());
    if (w == nullptr || !w->Active) return false;
    const ImGuiStyle& style = ImGui::GetStyle();
    x = w->Pos.x + style.WindowPadding.x + 10.0f;
    y = w->Pos.y + w->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f;
    return true;
  }
  static bool WindowOpen(const std::string& name) {
    const ImGuiWindow* w = ImGui::FindWindowByName(name.c_str());
    return w != nullptr && w->Active;
  }
  bool ConsoleHas(const std::string& text) const {
    const auto& lines = view->Console().Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // The world point the view gives a window pixel, as a tool takes it.
  std::complex<double> ToolPoint(Px p) const {
    const glm::dvec2 w = view->WorldPoint(glm::vec2(static_cast<float>(p.x), static_cast<float>(p.y)));
    return aem::MousePoint(w.x, w.y);
  }
  // The world point at the centre of a window pixel, through the canvas window.
  std::complex<double> World(int px, int py) const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view->Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
    return {x1 + (px + 0.5) / kWidth * (x2 - x1), y2 - (py + 0.5) / kHeight * (y2 - y1)};
  }
  std::pair<int, int> Pixel(std::complex<double> p) const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view->Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
    return {static_cast<int>((p.real() - x1) / (x2 - x1) * kWidth),
            static_cast<int>((y2 - p.imag()) / (y2 - y1) * kHeight)};
  }

  // [SECTION] Captures
  // A capture of the next frame without the console (it covers most of the canvas), checked once
  // the images are written (when the view ends).
  void Capture(std::function<void(const Image&)> check) {
    Do([this] { Drive(view).ShowConsole(false); });
    Wait(2);
    Do([this] { view->RequestCapture(); });
    Wait(3);
    Do([this] { Drive(view).ShowConsole(true); });
    Wait(3);
    imageChecks.push_back(std::move(check));
  }
  // A capture of the windows as they are.
  void CaptureAsShown(std::function<void(const Image&)> check) {
    Wait(2);
    Do([this] { view->RequestCapture(); });
    Wait(3);
    imageChecks.push_back(std::move(check));
  }
  void CheckCaptures() {
    for (std::size_t i = 0; i < imageChecks.size(); ++i) {
      SCOPED_TRACE("capture " + std::to_string(i + 1));
      std::string error;
      const auto image = LoadPng(dir->file("capture" + std::to_string(i + 1) + ".png"), &error);
      ASSERT_TRUE(image) << error;
      imageChecks[i](*image);
    }
  }
  // Some pixel within the radius of (x, y) is not the background.
  static bool Drawn(const Image& image, int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        if (!image.contains(x + dx, y + dy)) continue;
        const Rgba c = image.at(x + dx, y + dy);
        if (std::abs(c.r - kInputBackground.r) + std::abs(c.g - kInputBackground.g) +
                std::abs(c.b - kInputBackground.b) > 30) {
          return true;
        }
      }
    }
    return false;
  }

  std::unique_ptr<WorkDir> dir;
  std::unique_ptr<aem::NurvaView> view;
  std::deque<std::function<void()>> steps;
  std::vector<std::function<void(const Image&)>> imageChecks;
};

}  // namespace gui_test
