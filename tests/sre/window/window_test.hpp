// Shared fixture of the window tests: one hidden window with the renderer per test.
#pragma once

#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "sre/Log.hpp"
#include "sre/SDLRenderer.hpp"

// Fails under CI, skips elsewhere, when no display is available.
void requireDisplay();

class WindowTest : public testing::Test {
 protected:
  // A window that cannot be made (a display that refuses the connection) fails the test with the
  // builder's reason; the test body, which needs the window, is not run.
  void SetUp() override {
    requireDisplay();
    if (IsSkipped() || HasFailure()) return;
    r = std::make_unique<sre::SDLRenderer>();
    sre::SDLRenderer::InitError error;
    ASSERT_TRUE(r->init().withSdlWindowFlags(0x200A).build(&error))
        << "no window: " << error.message << (error.detail.empty() ? "" : "; ") << error.detail;
    ImGui::GetIO().IniFilename = nullptr;
  }
  void TearDown() override {
    sre::logHandler = sre::defaultLogHandler;
    r.reset();
  }

  // Puts an event into SDL's queue; the next pass collects it.
  void push(SDL_Event e) {
    e.common.timestamp = 0;
    SDL_PushEvent(&e);
  }

  SDL_Event blank(Uint32 type) {
    SDL_Event e;
    SDL_memset(&e, 0, sizeof e);
    e.type = type;
    return e;
  }
  Uint32 windowId() { return SDL_GetWindowID(r->getSDLWindow()); }
  SDL_Event motion(int x, int y) {
    SDL_Event e = blank(SDL_MOUSEMOTION);
    e.motion.windowID = windowId();
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  SDL_Event button(Uint32 type, int x, int y) {
    SDL_Event e = blank(type);
    e.button.windowID = windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e = blank(type);
    e.key.windowID = windowId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
  }
  SDL_Event text(const char* t) {
    SDL_Event e = blank(SDL_TEXTINPUT);
    e.text.windowID = windowId();
    SDL_strlcpy(e.text.text, t, sizeof e.text.text);
    return e;
  }
  SDL_Event window(Uint8 event, int d1 = 0, int d2 = 0) {
    SDL_Event e = blank(SDL_WINDOWEVENT);
    e.window.windowID = windowId();
    e.window.event = event;
    e.window.data1 = d1;
    e.window.data2 = d2;
    return e;
  }

  void captureLog() {
    sre::logHandler = [this](const char*, const char*, int, sre::LogType t, std::string m) {
      if (t != sre::LogType::Info || m.rfind("Multiple", 0) == 0) log.push_back(m);
    };
  }

  std::unique_ptr<sre::SDLRenderer> r;
  std::vector<std::string> log;
};
