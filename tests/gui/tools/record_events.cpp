// Makes an events file for the window tests with the program's own recorder: the view starts with
// "record events file" set to the output, the actions of a script become input events in SDL's
// queue, and the recording is written when the window's close request ends the program.
//
//   nurva-record-events ACTIONS OUTPUT      (in a working directory with the start-up files)
//
// Actions, one a line ('#' starts a comment): "text WORDS" types the words, "key NAME" presses and
// releases a key (SDL key names: Return, F8, ...), "passes N" runs N frames, "close" asks the window
// to close (the last action). "message TITLE|TEXT" and "question NAME|TEXT" queue a popup as the
// program would; "click POPUP NAME BUTTON" moves the mouse onto the button (OK, Yes or No) of the popup
// on screen and clicks it.
// "write NAME|TEXT" writes a file into the working directory before the program starts (\n in TEXT
// ends a line). "browse open", "browse save" and "browse basemap" open the view's file browser as
// its menu items would; "browse-click LABEL" and "browse-double LABEL" click or double-click the
// listing's entry of that label, "browse-button LABEL" clicks " OK ", "Cancel" or the name field
// ("Name").
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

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

#include "gui/NurvaView.hpp"
#include "gui/core/FileBrowser.hpp"
#include "gui/widgets/Widgets.hpp"
#include "gui/core/Settings.hpp"

namespace {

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

// A frame's events, or an action that runs when the frame comes (and may push events itself).
struct Frame {
  std::vector<SDL_Event> events;
  std::function<void()> action;
};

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
  const ImGuiWindow* popup = ImGui::FindWindowByName(b.m_popupLabel.c_str());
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
    if (b.m_entries[i].label == label) {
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
  aem::Settings settings;
  settings.eventsFile = argv[2];
  settings.recordEvents = true;
  auto* v = new aem::NurvaView();
  aem::view = v;
  v->Setup(settings);
  v->m_confirmExit = false;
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
    } else if (verb == "key") {
      const SDL_Keycode sym = SDL_GetKeyFromName(rest.c_str());
      if (sym == SDLK_UNKNOWN) {
        std::fprintf(stderr, "unknown key %s\n", rest.c_str());
        return 2;
      }
      for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e = Blank(type);
        e.key.windowID = window;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        frames.push_back({{e}, {}});
        frames.emplace_back();
      }
      // A user's next key comes a few frames later (the input line takes the focus back after
      // Return).
      for (int i = 0; i < 3; ++i) frames.emplace_back();
    } else if (verb == "passes") {
      for (int i = std::stoi(rest); i > 0; --i) frames.emplace_back();
    } else if (verb == "close") {
      frames.push_back({{Blank(SDL_QUIT)}, {}});
    } else if (verb == "message" || verb == "question") {
      const std::size_t bar = rest.find('|');
      const std::string title = rest.substr(0, bar);
      const std::string text = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
      const bool question = verb == "question";
      frames.push_back({{}, [v, title, text, question] {
                          if (question) {
                            v->m_messages.AddQuestion(text, title);
                          } else {
                            v->m_messages.AddMessage(text, title, false, true, nullptr);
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
                          SDL_Event move = Blank(SDL_MOUSEMOTION);
                          move.motion.windowID = window;
                          move.motion.x = static_cast<Sint32>(x);
                          move.motion.y = static_cast<Sint32>(y);
                          SDL_Event down = Blank(SDL_MOUSEBUTTONDOWN);
                          down.button.windowID = window;
                          down.button.button = SDL_BUTTON_LEFT;
                          down.button.state = SDL_PRESSED;
                          down.button.clicks = 1;
                          down.button.x = move.motion.x;
                          down.button.y = move.motion.y;
                          SDL_Event up = down;
                          up.type = SDL_MOUSEBUTTONUP;
                          up.button.state = SDL_RELEASED;
                          // After this frame: the move, a frame, the press, a frame, the release.
                          frames.insert(frames.begin(), {Frame{{move}, {}}, Frame{}, Frame{{down}, {}}, Frame{},
                                                         Frame{{up}, {}}, Frame{}, Frame{}});
                        }});
    } else if (verb == "write") {
      const std::size_t bar = rest.find('|');
      const std::filesystem::path name = rest.substr(0, bar);
      if (name.has_parent_path()) std::filesystem::create_directories(name.parent_path());
      std::ofstream(name, std::ios::binary) << Unescaped(bar == std::string::npos ? "" : rest.substr(bar + 1));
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
    } else if (verb == "browse-click" || verb == "browse-double" || verb == "browse-button") {
      frames.push_back({{}, [&frames, v, window, verb, rest] {
                          float x = 0.0f, y = 0.0f;
                          if (!v->m_fileBrowser || !BrowserPoint(*v->m_fileBrowser, verb, rest, x, y)) {
                            std::fprintf(stderr, "no %s in the file browser\n", rest.c_str());
                            std::exit(2);
                          }
                          SDL_Event move = Blank(SDL_MOUSEMOTION);
                          move.motion.windowID = window;
                          move.motion.x = static_cast<Sint32>(x);
                          move.motion.y = static_cast<Sint32>(y);
                          SDL_Event down = Blank(SDL_MOUSEBUTTONDOWN);
                          down.button.windowID = window;
                          down.button.button = SDL_BUTTON_LEFT;
                          down.button.state = SDL_PRESSED;
                          down.button.clicks = 1;
                          down.button.x = move.motion.x;
                          down.button.y = move.motion.y;
                          SDL_Event up = down;
                          up.type = SDL_MOUSEBUTTONUP;
                          up.button.state = SDL_RELEASED;
                          std::vector<Frame> click{Frame{{move}, {}}, Frame{}, Frame{{down}, {}}, Frame{}, Frame{{up}, {}},
                                                   Frame{}};
                          if (verb == "browse-double") {
                            down.button.clicks = 2;
                            up.button.clicks = 2;
                            click.insert(click.end(), {Frame{{down}, {}}, Frame{}, Frame{{up}, {}}, Frame{}});
                          }
                          click.push_back(Frame{});
                          frames.insert(frames.begin(), click.begin(), click.end());
                        }});
    } else {
      std::fprintf(stderr, "unknown action: %s\n", line.c_str());
      return 2;
    }
  }
  r.SetMinimalRendering(false);
  r.frameUpdate = [&](float dt) {
    // Nothing is typed while the engine calculates (recording is paused then).
    if (!frames.empty() && !v->m_processDialogShown) {
      Frame frame = std::move(frames.front());
      frames.pop_front();
      for (SDL_Event e : frame.events) Push(e);
      if (frame.action) frame.action();
    }
    v->FrameUpdate(dt);
  };
  for (int pass = 0; pass < 100000 && !v->m_exitWhenIdle; pass += 100) r.runEventLoopPasses(100);
  const int code = v->ExitCode();
  const bool stopped = v->m_exitWhenIdle;
  delete v;
  if (!stopped) {
    std::fprintf(stderr, "the actions did not end with \"close\"\n");
    return 2;
  }
  return code;
}
