// Makes an events file for the window tests with the program's own recorder: the view starts with
// "record events file" set to the output, the actions of a script become input events in SDL's
// queue, and the recording is written when the window's close request ends the program.
//
//   nurva-record-events ACTIONS OUTPUT      (in a working directory with the start-up files)
//
// Actions, one a line ('#' starts a comment): "text WORDS" types the words, "key NAME" presses and
// releases a key (SDL key names: Return, F8, ...), "passes N" runs N frames, "close" asks the window
// to close (the last action).
#include <SDL.h>

#include <cstdio>
#include <deque>
#include <vector>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "gui/NurvaView.hpp"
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
  std::deque<std::vector<SDL_Event>> frames(10);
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
        frames.push_back({e});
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
        frames.push_back({e});
        frames.emplace_back();
      }
      // A user's next key comes a few frames later (the input line takes the focus back after
      // Return).
      for (int i = 0; i < 3; ++i) frames.emplace_back();
    } else if (verb == "passes") {
      for (int i = std::stoi(rest); i > 0; --i) frames.emplace_back();
    } else if (verb == "close") {
      frames.push_back({Blank(SDL_QUIT)});
    } else {
      std::fprintf(stderr, "unknown action: %s\n", line.c_str());
      return 2;
    }
  }
  r.SetMinimalRendering(false);
  r.frameUpdate = [&](float dt) {
    // Nothing is typed while the engine calculates (recording is paused then).
    if (!frames.empty() && !v->m_processDialogShown) {
      for (SDL_Event e : frames.front()) Push(e);
      frames.pop_front();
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
