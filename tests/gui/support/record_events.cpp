// Makes an events file for the window tests with the program's own recorder: the view starts with
// "record events file" set to the output, the actions of a script become input events in SDL's
// queue, and the recording is written when the window's close request ends the program.
//
//   nurva-record-events ACTIONS OUTPUT      (in a working directory with the start-up files)
//
// Actions, one a line ('#' starts a comment): "text WORDS" types the words (a character a frame),
// "fast-text WORDS" types them within one frame (each key's press, character and release), "key NAME" presses and
// releases a key (SDL key names: Return, F8, ...), "passes N" runs N frames, "close" asks the window
// to close (the last action; a program still running some frames later, its close refused under a
// popup, fails the recording), "quit" asks the same where the program may refuse it. "message
// TITLE|TEXT" and "question NAME|TEXT" queue a popup as the program would; "click POPUP NAME BUTTON" moves the mouse onto the button (OK, Yes or No) of the popup
// on screen and clicks it. "item LABEL" moves the mouse onto the menu item, field or button of that
// label drawn in the last frame and clicks it; "hover LABEL" only moves onto it (a submenu opens).
// "key" takes modifiers: "key ctrl+Left", "key shift+F12". "move X Y", "lclick X Y", "rclick X Y",
// "wheel X Y N" (N steps, negative towards the user) and "drag ctrl X1 Y1 X2 Y2" (a left-button
// drag in eight steps with the modifier held; "none" holds no key) use window coordinates; so do
// "fast-drag X1 Y1 X2 Y2" (a left-button drag whose one move and release come in one frame) and
// "key-click KEY X Y" (the key tapped and a left click at the point, all in one frame) and
// "fast-double X Y" (a left double click whose two presses and releases come in one frame).
// "pause MS" holds the recording MS milliseconds in one frame, so that the events after it come that
// much later by their own times.
// "write NAME|TEXT" writes a file into the working directory before the program starts (\n in TEXT
// ends a line); "link NAME|TARGET" makes NAME a symbolic link to TARGET there. "browse open",
// "browse save" and "browse basemap" open the view's file browser as
// its menu items would; "browse-click LABEL" and "browse-double LABEL" click or double-click the
// listing's entry of that label ("browse-double-fast LABEL": both clicks within one frame),
// "browse-button LABEL" clicks " OK ", "Cancel" or the name field
// ("Name"). "panel well N" opens the property panel of the N-th given well, as the edit tool would.
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <vector>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "gui/view/NurvaView.hpp"
#include "gui/core/FileBrowser.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/widgets/Widgets.hpp"
#include "gui/core/Settings.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

void Push(SDL_Event e) {
  e.common.timestamp = 0;
  SDL_PushEvent(&e);
}

SDL_Event Blank(Uint32 type) {
  SDL_Event e;
  SDL_memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

SDL_Event Key(Uint32 window, SDL_Keycode sym, bool down) {
  SDL_Event e = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
  e.key.windowID = window;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  return e;
}

SDL_Event Motion(Uint32 window, int x, int y, Uint32 state) {
  SDL_Event e = Blank(SDL_MOUSEMOTION);
  e.motion.windowID = window;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

SDL_Event Button(Uint32 window, int x, int y, Uint8 button, bool down) {
  SDL_Event e = Blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
  e.button.windowID = window;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Keycode Modifier(const std::string& name) {
  if (name == "ctrl") return SDLK_LCTRL;
  if (name == "shift") return SDLK_LSHIFT;
  return SDLK_UNKNOWN;
}

// A frame's events, or an action that runs when the frame comes (and may push events itself).
struct Frame {
  std::vector<SDL_Event> events;
  std::function<void()> action;
};

// A left click at a window point as a user gives it: the move, a frame, the press, a frame, the
// release, a frame; a double click repeats press and release with a click count of 2.
std::vector<Frame> ClickFrames(Uint32 window, float fx, float fy, bool twice) {
  const int x = static_cast<int>(fx), y = static_cast<int>(fy);
  std::vector<Frame> click{Frame{{Motion(window, x, y, 0)}, {}}, Frame{},
                           Frame{{Button(window, x, y, SDL_BUTTON_LEFT, true)}, {}}, Frame{},
                           Frame{{Button(window, x, y, SDL_BUTTON_LEFT, false)}, {}}, Frame{}};
  if (twice) {
    SDL_Event down = Button(window, x, y, SDL_BUTTON_LEFT, true), up = Button(window, x, y, SDL_BUTTON_LEFT, false);
    down.button.clicks = 2;
    up.button.clicks = 2;
    click.insert(click.end(), {Frame{{down}, {}}, Frame{}, Frame{{up}, {}}, Frame{}});
  }
  return click;
}

// A left double click at a window point whose two presses and releases come in one frame.
Frame FastDoubleClick(Uint32 window, int x, int y) {
  Frame both;
  for (Uint8 count : {1, 2}) {
    for (bool down : {true, false}) {
      SDL_Event e = Button(window, x, y, SDL_BUTTON_LEFT, down);
      e.button.clicks = count;
      both.events.push_back(e);
    }
  }
  return both;
}

// The centre of a button of a popup, in window coordinates: popups lay out their text, then the
// buttons on the last line (OK 17 characters wide; Yes 8.58 and No 8.56 side by side).
bool ButtonCentre(const std::string& popup, const std::string& button, float& x, float& y) {
  const ImGuiWindow* w = ImGui::FindWindowByName(popup.c_str());
  if (w == nullptr || !w->Active) return false;
  const ImGuiStyle& style = ImGui::GetStyle();
  const float left = w->Pos.x + style.WindowPadding.x;
  y = w->Pos.y + w->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f;
  if (button == "OK") {
    x = left + aem::CharWidth(17.0f) * 0.5f;
  } else if (button == "Yes") {
    x = left + aem::CharWidth(8.58f) * 0.5f;
  } else if (button == "No") {
    x = left + aem::CharWidth(8.58f) + style.ItemSpacing.x + aem::CharWidth(8.56f) * 0.5f;
  } else {
    return false;
  }
  return true;
}

// The centre of an entry of the file browser's listing, of its " OK " or "Cancel" button or a point
// of its name field, in
// window coordinates: the listing is a child window of the popup with one line per listed entry;
// the buttons follow it (after the name field when there is one).
bool BrowserPoint(const aem::FileBrowser& b, const std::string& verb, const std::string& label, float& x, float& y) {
  const ImGuiWindow* popup = ImGui::FindWindowByName(b.PopupLabel().c_str());
  if (popup == nullptr || !popup->Active) return false;
  const ImGuiWindow* list = nullptr;
  for (ImGuiWindow* w : GImGui->Windows) {
    if (w->ParentWindow == popup && (w->Flags & ImGuiWindowFlags_ChildWindow) != 0 && w->Active) list = w;
  }
  if (list == nullptr) return false;
  const ImGuiStyle& style = ImGui::GetStyle();
  if (verb == "browse-button") {
    y = list->Pos.y + list->Size.y + style.ItemSpacing.y + ImGui::GetFrameHeight() * 0.5f;
    if (label == "Name" && b.HasNameField()) {
      x = popup->DC.CursorStartPos.x + ImGui::GetFontSize() * 2.0f;
      return true;
    }
    if (b.HasNameField()) y += ImGui::GetFrameHeightWithSpacing();
    const float ok = ImGui::CalcTextSize(" OK ").x + 2.0f * style.FramePadding.x;
    const float cancel = ImGui::CalcTextSize("Cancel").x + 2.0f * style.FramePadding.x;
    x = popup->DC.CursorStartPos.x;
    if (label == "OK") {
      x += ok * 0.5f;
    } else if (label == "Cancel") {
      x += ok + style.ItemSpacing.x + cancel * 0.5f;
    } else {
      return false;
    }
    return true;
  }
  int row = 0;
  for (std::size_t i : b.ListedEntries()) {
    if (b.Entries()[i].label == label) {
      x = list->DC.CursorStartPos.x + ImGui::CalcTextSize(label.c_str()).x * 0.5f;
      y = list->DC.CursorStartPos.y + static_cast<float>(row) * (ImGui::GetFontSize() + style.ItemSpacing.y) +
          ImGui::GetFontSize() * 0.5f;
      return true;
    }
    ++row;
  }
  return false;
}

// The text of a "write" action: "\n" ends a line.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ACTIONS OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream actions(argv[1]);
  if (!actions) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  // The working directory's settings.json, when there is one, with the recording set here.
  aem::Settings settings;
  if (std::ifstream("settings.json").is_open()) {
    std::ostringstream out, err;
    settings = aem::ReadSettings("settings.json", out, err).settings;
  }
  settings.playEvents = false;
  settings.hidden = false;
  settings.eventsFile = argv[2];
  settings.recordEvents = true;
  auto* v = new aem::NurvaView();
  aem::view = v;
  if (!v->Setup(settings)) return 1;
  Drive(v).ConfirmExit(false);
  aem::SetItemLocator(true);
  sre::SDLRenderer& r = v->Renderer();
  const Uint32 window = SDL_GetWindowID(r.getSDLWindow());

  // The actions as frames: each frame puts its events into SDL's queue (an empty one just passes).
  // The frames are fed from the frame update, so that they keep coming while the console runs the
  // nested loop.
  std::deque<Frame> frames(10);
  for (std::string line; std::getline(actions, line);) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb.empty() || verb[0] == '#') continue;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb == "text") {
      for (char c : rest) {
        SDL_Event e = Blank(SDL_TEXTINPUT);
        e.text.windowID = window;
        e.text.text[0] = c;
        frames.push_back({{e}, {}});
      }
    } else if (verb == "fast-text") {
      // Typed faster than the frames come: every key's press, character and release in one frame.
      Frame frame;
      for (char c : rest) {
        const SDL_Keycode sym = static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c)));
        frame.events.push_back(Key(window, sym, true));
        SDL_Event e = Blank(SDL_TEXTINPUT);
        e.text.windowID = window;
        e.text.text[0] = c;
        frame.events.push_back(e);
        frame.events.push_back(Key(window, sym, false));
      }
      frames.push_back(frame);
    } else if (verb == "key") {
      const std::size_t plus = rest.size() > 1 ? rest.find('+', 1) : std::string::npos;
      const SDL_Keycode modifier = plus == std::string::npos ? SDLK_UNKNOWN : Modifier(rest.substr(0, plus));
      const std::string name = modifier == SDLK_UNKNOWN ? rest : rest.substr(plus + 1);
      const SDL_Keycode sym = SDL_GetKeyFromName(name.c_str());
      if (sym == SDLK_UNKNOWN) {
        std::fprintf(stderr, "unknown key %s\n", rest.c_str());
        return 2;
      }
      if (modifier != SDLK_UNKNOWN) {
        frames.push_back({{Key(window, modifier, true)}, {}});
        frames.emplace_back();
      }
      for (bool down : {true, false}) {
        frames.push_back({{Key(window, sym, down)}, {}});
        frames.emplace_back();
      }
      if (modifier != SDLK_UNKNOWN) {
        frames.push_back({{Key(window, modifier, false)}, {}});
        frames.emplace_back();
      }
      // A user's next key comes a few frames later (the input line takes the focus back after
      // Return).
      for (int i = 0; i < 3; ++i) frames.emplace_back();
    } else if (verb == "item" || verb == "hover") {
      const bool click = verb == "item";
      frames.push_back({{}, [&frames, window, rest, click] {
                          ImVec2 c;
                          if (!aem::FindItem(rest, c)) {
                            std::fprintf(stderr, "no item %s on screen\n", rest.c_str());
                            std::exit(2);
                          }
                          const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
                          std::vector<Frame> steps{Frame{{Motion(window, x, y, 0)}, {}}, Frame{}};
                          if (click) {
                            steps.insert(steps.end(), {Frame{{Button(window, x, y, SDL_BUTTON_LEFT, true)}, {}}, Frame{},
                                                       Frame{{Button(window, x, y, SDL_BUTTON_LEFT, false)}, {}}});
                          }
                          steps.insert(steps.end(), {Frame{}, Frame{}, Frame{}});
                          frames.insert(frames.begin(), steps.begin(), steps.end());
                        }});
    } else if (verb == "move" || verb == "lclick" || verb == "rclick" || verb == "wheel") {
      std::istringstream args(rest);
      int x = 0, y = 0, n = 0;
      args >> x >> y >> n;
      frames.push_back({{Motion(window, x, y, 0)}, {}});
      frames.emplace_back();
      if (verb == "lclick" || verb == "rclick") {
        const Uint8 button = verb == "lclick" ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
        frames.push_back({{Button(window, x, y, button, true)}, {}});
        frames.emplace_back();
        frames.push_back({{Button(window, x, y, button, false)}, {}});
      } else if (verb == "wheel") {
        SDL_Event e = Blank(SDL_MOUSEWHEEL);
        e.wheel.windowID = window;
        e.wheel.y = n;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        frames.push_back({{e}, {}});
      }
      for (int i = 0; i < 3; ++i) frames.emplace_back();
    } else if (verb == "drag") {
      std::istringstream args(rest);
      std::string mod;
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      args >> mod >> x1 >> y1 >> x2 >> y2;
      // "none": a plain drag.
      const SDL_Keycode modifier = Modifier(mod);
      if (modifier == SDLK_UNKNOWN && mod != "none") {
        std::fprintf(stderr, "unknown modifier %s\n", mod.c_str());
        return 2;
      }
      if (modifier != SDLK_UNKNOWN) frames.push_back({{Key(window, modifier, true)}, {}});
      frames.push_back({{Motion(window, x1, y1, 0)}, {}});
      frames.push_back({{Button(window, x1, y1, SDL_BUTTON_LEFT, true)}, {}});
      constexpr int kSteps = 8;
      for (int i = 1; i <= kSteps; ++i) {
        frames.push_back({{Motion(window, x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps, SDL_BUTTON_LMASK)}, {}});
      }
      frames.push_back({{Button(window, x2, y2, SDL_BUTTON_LEFT, false)}, {}});
      if (modifier != SDLK_UNKNOWN) frames.push_back({{Key(window, modifier, false)}, {}});
      for (int i = 0; i < 3; ++i) frames.emplace_back();
    } else if (verb == "fast-double") {
      std::istringstream args(rest);
      int x = 0, y = 0;
      args >> x >> y;
      frames.push_back({{Motion(window, x, y, 0)}, {}});
      frames.emplace_back();
      frames.push_back(FastDoubleClick(window, x, y));
      for (int i = 0; i < 3; ++i) frames.emplace_back();
    } else if (verb == "pause") {
      const Uint32 ms = static_cast<Uint32>(std::stoul(rest));
      frames.push_back({{}, [ms] { SDL_Delay(ms); }});
    } else if (verb == "fast-drag" || verb == "key-click") {
      std::istringstream args(rest);
      std::string name;
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (verb == "key-click") args >> name;
      args >> x1 >> y1 >> x2 >> y2;
      if (verb == "fast-drag") {
        frames.push_back({{Motion(window, x1, y1, 0)}, {}});
        frames.emplace_back();
        frames.push_back({{Button(window, x1, y1, SDL_BUTTON_LEFT, true)}, {}});
        frames.emplace_back();
        frames.push_back({{Motion(window, x2, y2, SDL_BUTTON_LMASK), Button(window, x2, y2, SDL_BUTTON_LEFT, false)}, {}});
      } else {
        const SDL_Keycode sym = SDL_GetKeyFromName(name.c_str());
        if (sym == SDLK_UNKNOWN) {
          std::fprintf(stderr, "unknown key %s\n", name.c_str());
          return 2;
        }
        frames.push_back({{Key(window, sym, true), Key(window, sym, false), Motion(window, x1, y1, 0),
                           Button(window, x1, y1, SDL_BUTTON_LEFT, true), Button(window, x1, y1, SDL_BUTTON_LEFT, false)},
                          {}});
      }
      for (int i = 0; i < 3; ++i) frames.emplace_back();
    } else if (verb == "passes") {
      for (int i = std::stoi(rest); i > 0; --i) frames.emplace_back();
    } else if (verb == "close" || verb == "quit") {
      frames.push_back({{Blank(SDL_QUIT)}, {}});
    } else if (verb == "message" || verb == "question") {
      const std::size_t bar = rest.find('|');
      const std::string title = rest.substr(0, bar);
      const std::string text = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
      const bool question = verb == "question";
      frames.push_back({{}, [v, title, text, question] {
                          if (question) {
                            Drive(v).QueueQuestion(text, title);
                          } else {
                            Drive(v).QueueMessage(text, title);
                          }
                        }});
    } else if (verb == "click") {
      const std::size_t cut = rest.rfind(' ');
      const std::string popup = rest.substr(0, cut);
      const std::string button = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
      frames.push_back({{}, [&frames, window, popup, button] {
                          float x = 0.0f, y = 0.0f;
                          if (!ButtonCentre(popup, button, x, y)) {
                            std::fprintf(stderr, "no button %s in popup %s\n", button.c_str(), popup.c_str());
                            std::exit(2);
                          }
                          // After this frame: the click and one more frame.
                          std::vector<Frame> click = ClickFrames(window, x, y, false);
                          click.push_back(Frame{});
                          frames.insert(frames.begin(), click.begin(), click.end());
                        }});
    } else if (verb == "write") {
      const std::size_t bar = rest.find('|');
      const std::filesystem::path name = rest.substr(0, bar);
      if (name.has_parent_path()) std::filesystem::create_directories(name.parent_path());
      std::ofstream(name, std::ios::binary) << Unescaped(bar == std::string::npos ? "" : rest.substr(bar + 1));
    } else if (verb == "link") {
      const std::size_t bar = rest.find('|');
      std::error_code ec;
      std::filesystem::create_symlink(bar == std::string::npos ? "" : rest.substr(bar + 1), rest.substr(0, bar), ec);
      if (ec) {
        std::fprintf(stderr, "cannot make the link %s: %s\n", rest.c_str(), ec.message().c_str());
        return 2;
      }
    } else if (verb == "panel") {
      std::istringstream args(rest);
      std::string kind;
      int n = 0;
      args >> kind >> n;
      frames.push_back({{}, [v, kind, n] {
                          aem::FixedKindLists& given = Drive(v).Lists().Fixed(aem::FixedKind::kGivenWells);
                          if (kind != "well" || n < 1 || n > given.all.Count()) {
                            std::fprintf(stderr, "no %s %d to open\n", kind.c_str(), n);
                            std::exit(2);
                          }
                          v->OpenPropertyDialog(given.all[n - 1]);
                        }});
    } else if (verb == "browse") {
      frames.push_back({{}, [v, rest] {
                          if (rest == "open") {
                            v->OpenModelWithBrowser();
                          } else if (rest == "save") {
                            v->SaveModelWithBrowser("Save As", false);
                          } else if (rest == "basemap") {
                            v->LoadBasemapWithBrowser();
                          } else {
                            std::fprintf(stderr, "unknown browser %s\n", rest.c_str());
                            std::exit(2);
                          }
                        }});
    } else if (verb == "browse-double-fast") {
      frames.push_back({{}, [&frames, v, window, rest] {
                          float x = 0.0f, y = 0.0f;
                          if (!Drive(v).Browser() || !BrowserPoint(*Drive(v).Browser(), "browse-double", rest, x, y)) {
                            std::fprintf(stderr, "no %s in the file browser\n", rest.c_str());
                            std::exit(2);
                          }
                          const int ix = static_cast<int>(x), iy = static_cast<int>(y);
                          const std::vector<Frame> click{Frame{{Motion(window, ix, iy, 0)}, {}}, Frame{},
                                                         FastDoubleClick(window, ix, iy), Frame{}};
                          frames.insert(frames.begin(), click.begin(), click.end());
                        }});
    } else if (verb == "browse-click" || verb == "browse-double" || verb == "browse-button") {
      frames.push_back({{}, [&frames, v, window, verb, rest] {
                          float x = 0.0f, y = 0.0f;
                          if (!Drive(v).Browser() || !BrowserPoint(*Drive(v).Browser(), verb, rest, x, y)) {
                            std::fprintf(stderr, "no %s in the file browser\n", rest.c_str());
                            std::exit(2);
                          }
                          std::vector<Frame> click = ClickFrames(window, x, y, verb == "browse-double");
                          click.push_back(Frame{});
                          frames.insert(frames.begin(), click.begin(), click.end());
                        }});
    } else {
      std::fprintf(stderr, "unknown action: %s\n", line.c_str());
      return 2;
    }
  }
  r.SetMinimalRendering(false);
  int passesAfterActions = 0;
  r.frameUpdate = [&](float dt) {
    // Nothing is typed while the engine calculates (recording is paused then).
    if (!frames.empty() && !Drive(v).ProcessDialogShown()) {
      Frame frame = std::move(frames.front());
      frames.pop_front();
      for (SDL_Event e : frame.events) Push(e);
      if (frame.action) frame.action();
    } else if (frames.empty() && !Drive(v).ExitWhenIdle() && ++passesAfterActions > 120) {
      // The close was refused (a popup is open, perhaps waiting in a nested loop): nobody will answer.
      std::fprintf(stderr, "the program did not close after the last action%s\n", aem::OpenPopupNote().c_str());
      std::exit(2);
    }
    v->FrameUpdate(dt);
  };
  for (int pass = 0; pass < 100000 && !Drive(v).ExitWhenIdle(); pass += 100) r.runEventLoopPasses(100);
  const int code = v->ExitCode();
  const bool stopped = Drive(v).ExitWhenIdle();
  delete v;
  if (!stopped) {
    std::fprintf(stderr, "the actions did not end with \"close\"\n");
    return 2;
  }
  return code;
}
