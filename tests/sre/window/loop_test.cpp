// The application loop: passes, frame pacing arguments, minimal rendering, minimised windows,
// nested loops, event delivery past the widget library, cursors and render statistics.
#include <GL/glew.h>

#include <functional>
#include <string>
#include <vector>

#include "ImGuiPlatform.hpp"
#include "sre/LineContainer.hpp"
#include "sre/RenderPass.hpp"
#include "sre/Renderer.hpp"
#include "window_test.hpp"

namespace {

class Loop : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!r) return;
    r->frameUpdate = [this](float dt) { dts.push_back(dt); };
    r->frameRender = [this] {
      ++renders;
      sre::detail::imguiBeginFrame();
      if (openModal) ImGui::OpenPopup("modal");
      if (ImGui::BeginPopupModal("modal")) ImGui::EndPopup();
      if (textField) {
        ImGui::Begin("text");
        if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##t", buffer, sizeof buffer);
        if (okButton) {
          if (ImGui::Button("OK")) clicked.emplace_back(buffer);
          const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
          okCentre = ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        }
        ImGui::End();
      }
      sre::detail::imguiEndFrame();
    };
    r->keyEvent = [this](SDL_Event& e) { keys.push_back(e.key.keysym.sym); };
    // Let the window's own start-up events pass.
    r->runEventLoopPasses(3);
    dts.clear();
    renders = 0;
  }

  std::vector<float> dts;
  int renders = 0;
  bool openModal = false;
  bool textField = false;
  char buffer[64] = {};
  std::vector<SDL_Keycode> keys;
  bool okButton = false;  // an "OK" button below the text field
  ImVec2 okCentre;
  std::vector<std::string> clicked;  // the field's text at each click of "OK"
};

TEST_F(Loop, PassesRunTheCallbacksWithoutSleeping) {
  const int before = r->getFrameNumber();
  r->runEventLoopPasses(120);
  ASSERT_EQ(dts.size(), 120u);
  EXPECT_EQ(dts[0], 0.0f);
  // Unpaced passes hand on the nominal period instead of measuring a sleep.
  for (size_t i = 1; i < dts.size(); ++i) EXPECT_EQ(dts[i], 1.0f / 60.0f);
  EXPECT_EQ(renders, 120);
  EXPECT_EQ(r->getFrameNumber(), before + 120);
  EXPECT_FALSE(r->isRunning());
}

TEST_F(Loop, PacedLoopGivesEachPassTheFullPeriod) {
  int passes = 0;
  r->frameUpdate = [&](float dt) {
    dts.push_back(dt);
    if (++passes == 4) r->stopEventLoop();
  };
  r->startEventLoop();
  ASSERT_EQ(dts.size(), 4u);
  EXPECT_EQ(dts[0], 0.0f);
  for (size_t i = 1; i < dts.size(); ++i) EXPECT_GE(dts[i], r->timePerFrame);
}

TEST_F(Loop, MinimalRenderingDrawsABurstAfterActivity) {
  r->SetMinimalRendering(true);
  r->runEventLoopPasses(20);  // the start-up burst ends
  renders = 0;
  r->runEventLoopPasses(20);  // idle: nothing drawn
  EXPECT_EQ(renders, 0);
  const int frame = r->getFrameNumber();

  push(blank(SDL_USEREVENT));
  r->runEventLoopPasses(30);
  EXPECT_EQ(renders, 7);
  EXPECT_EQ(r->getFrameNumber(), frame + 7);

  renders = 0;
  r->SetAppUpdated(true);
  r->runEventLoopPasses(30);
  EXPECT_EQ(renders, 7);

  renders = 0;
  push(key(SDL_KEYDOWN, 'a'));  // a held key keeps every pass drawing
  r->runEventLoopPasses(25);
  EXPECT_EQ(renders, 25);
  push(key(SDL_KEYUP, 'a'));
  renders = 0;
  r->runEventLoopPasses(30);
  EXPECT_EQ(renders, 7);

  renders = 0;
  openModal = true;  // a modal popup widens the burst to 11 frames
  push(blank(SDL_USEREVENT));
  r->runEventLoopPasses(40);
  EXPECT_EQ(renders, 11);
}

TEST_F(Loop, MinimisedWindowRunsNoFrames) {
  int restored = 0;
  r->windowRestored = [&] { ++restored; };
  push(window(SDL_WINDOWEVENT_MINIMIZED));
  const int frame = r->getFrameNumber();
  r->runEventLoopPasses(10);
  EXPECT_TRUE(r->isMinimized());
  EXPECT_EQ(renders, 0);
  EXPECT_TRUE(dts.empty());
  EXPECT_EQ(r->getFrameNumber(), frame);
  push(window(SDL_WINDOWEVENT_RESTORED));
  r->runEventLoopPasses(2);
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(renders, 2);
  // A focus change reaches no callback.
  int other = 0;
  r->otherEvent = [&](SDL_Event&) { ++other; };
  push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  r->runEventLoopPasses(1);
  EXPECT_EQ(other, 0);
}

TEST_F(Loop, OneNestedLoopAtATime) {
  captureLog();
  r->startEventSubLoop();  // no main loop: returns at once
  int outer = 0, inner = 0;
  bool nested = false;
  r->frameUpdate = [&](float) {
    if (nested) {
      ++inner;
      if (inner == 2) r->startEventSubLoop();  // second level: refused
      if (inner == 3) r->stopEventSubLoop();
      return;
    }
    if (++outer == 2) {
      nested = true;
      r->startEventSubLoop();
      nested = false;
    }
  };
  r->runEventLoopPasses(5);
  EXPECT_EQ(outer, 5);
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(log, std::vector<std::string>{"Multiple simultaneous render sub-loops attempted"});

  // stopEventLoop inside the nested loop ends both.
  outer = inner = 0;
  r->frameUpdate = [&](float) {
    if (nested) {
      if (++inner == 2) r->stopEventLoop();
      return;
    }
    ++outer;
    nested = true;
    r->startEventSubLoop();
    nested = false;
  };
  r->runEventLoopPasses(50);
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 2);
}

TEST_F(Loop, HeldKeysAndHotKeysPastATextField) {
  textField = true;
  r->runEventLoopPasses(3);
  ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
  keys.clear();
  push(key(SDL_KEYDOWN, 'a'));
  push(key(SDL_KEYDOWN, 'a'));  // pressed twice: held once
  push(key(SDL_KEYDOWN, SDLK_F5));
  push(key(SDL_KEYDOWN, SDLK_ESCAPE));
  r->runEventLoopPasses(1);
  EXPECT_TRUE(r->isKeyPressed('a'));
  push(key(SDL_KEYUP, 'a'));
  push(key(SDL_KEYDOWN, SDLK_LCTRL));
  push(key(SDL_KEYDOWN, SDLK_EQUALS));  // Ctrl+"=" reaches the application
  push(key(SDL_KEYUP, SDLK_EQUALS));    // its key-up does not
  push(key(SDL_KEYDOWN, SDLK_LEFT));    // Ctrl+arrow: panning, navigation off
  r->runEventLoopPasses(1);
  EXPECT_FALSE(r->isKeyPressed('a'));
  EXPECT_EQ(keys, (std::vector<SDL_Keycode>{SDLK_F5, SDLK_ESCAPE, SDLK_EQUALS, SDLK_LEFT}));
  EXPECT_EQ(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard, 0);
  push(key(SDL_KEYUP, SDLK_LEFT));
  r->runEventLoopPasses(1);
  EXPECT_NE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard, 0);
  push(key(SDL_KEYUP, SDLK_LCTRL));
  push(key(SDL_KEYUP, SDLK_F5));
  push(key(SDL_KEYUP, SDLK_ESCAPE));
  r->runEventLoopPasses(1);
  EXPECT_FALSE(r->isAnyKeyPressed());
  std::string message;
  EXPECT_TRUE(r->processKeyPressedAndMouseDownEvents(&message));
}

// Keys that go down and up within one frame (fast typing, a slow frame) still act, in the order
// they were typed among the characters; what waits for later frames keeps the frames coming.
TEST_F(Loop, KeyTapsWithinOneFrameReachTheTextFieldInOrder) {
  textField = true;
  r->runEventLoopPasses(3);
  ASSERT_TRUE(ImGui::GetIO().WantTextInput);
  auto tap = [this](SDL_Keycode sym, int times = 1) {
    for (int i = 0; i < times; ++i) {
      push(key(SDL_KEYDOWN, sym));
      push(key(SDL_KEYUP, sym));
    }
  };
  struct Case {
    const char* what;
    std::function<void()> typed;  // all within one pass
    const char* field;
  };
  const Case cases[] = {
      {"backspace between characters",
       [&] {
         push(text("ab"));
         tap(SDLK_BACKSPACE);
         push(text("c"));
       },
       "ac"},
      {"arrows between characters",
       [&] {
         push(text("abc"));
         tap(SDLK_LEFT, 2);
         push(text("x"));
         tap(SDLK_END);
         push(text("y"));
       },
       "axbcy"},
      {"the same key twice",
       [&] {
         push(text("abc"));
         tap(SDLK_BACKSPACE, 2);
       },
       "a"},
      {"typed keys with their characters",
       [&] {
         for (const char* c : {"n", "o"}) {
           push(key(SDL_KEYDOWN, c[0]));
           push(text(c));
           push(key(SDL_KEYUP, c[0]));
         }
         tap(SDLK_BACKSPACE);
       },
       "n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    textField = false;  // the field lets go of its text
    r->runEventLoopPasses(3);
    buffer[0] = '\0';
    textField = true;
    r->runEventLoopPasses(3);
    c.typed();
    r->runEventLoopPasses(12);
    EXPECT_STREQ(buffer, c.field);
  }

  // Minimal rendering: twenty-two taps in one pass take forty-four frames, and get them.
  textField = false;
  r->runEventLoopPasses(3);
  buffer[0] = '\0';
  textField = true;
  r->runEventLoopPasses(3);
  r->SetMinimalRendering(true);
  push(text("abcdefghijklmnopqrstuvwxyz"));
  r->runEventLoopPasses(10);
  ASSERT_STREQ(buffer, "abcdefghijklmnopqrstuvwxyz");
  renders = 0;
  tap(SDLK_BACKSPACE, 22);
  r->runEventLoopPasses(100);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_GE(renders, 44);
  EXPECT_LT(renders, 100) << "drawing stops once the taps are through";
}

// Typing faster than the frames: a name typed within one frame (letters, repeated letters, Space)
// reaches the field in that frame, and a click that follows acts on the whole name, whether it comes
// in the same frame or the next; editing keys among the characters keep their order.
TEST_F(Loop, KeysTypedBeforeAClickActBeforeIt) {
  textField = true;
  okButton = true;
  r->runEventLoopPasses(3);
  ASSERT_TRUE(ImGui::GetIO().WantTextInput);
  auto type = [this](const std::string& typed) {
    for (const char c : typed) {
      const SDL_Keycode sym = c == '<' ? SDLK_BACKSPACE : static_cast<SDL_Keycode>(c);
      push(key(SDL_KEYDOWN, sym));
      if (c != '<') push(text(std::string(1, c).c_str()));
      push(key(SDL_KEYUP, sym));
    }
  };
  auto click = [this] {
    const int x = static_cast<int>(okCentre.x), y = static_cast<int>(okCentre.y);
    push(motion(x, y));
    push(button(SDL_MOUSEBUTTONDOWN, x, y));
    push(button(SDL_MOUSEBUTTONUP, x, y));
  };
  struct Case {
    const char* what;
    const char* typed;
    int passesBeforeClick;  // after the typing, before the click's events come
    const char* name;
  };
  const Case cases[] = {
      {"letters, the click in the same frame", "wells and a river", 0, "wells and a river"},
      {"repeated letters, the click in the same frame", "aaa bbbb ooo lll", 0, "aaa bbbb ooo lll"},
      {"repeated letters, the click in the next frame", "ssssttt  zzz", 1, "ssssttt  zzz"},
      {"backspaces among the characters", "abcc<<xyy<z", 0, "abxyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    textField = false;  // the field lets go of its text
    r->runEventLoopPasses(3);
    buffer[0] = '\0';
    clicked.clear();
    textField = true;
    r->runEventLoopPasses(3);
    type(c.typed);
    r->runEventLoopPasses(c.passesBeforeClick);
    click();
    r->runEventLoopPasses(40);
    EXPECT_EQ(clicked, std::vector<std::string>{c.name});
  }

  // Characters and their keys cost no frame of their own, repeated or not: each name is in the
  // field after the one frame it was typed in.
  for (const char* typed : {"abcdefghij", "aaaaaaaaaa", "a a a a a "}) {
    SCOPED_TRACE(typed);
    textField = false;
    r->runEventLoopPasses(3);
    buffer[0] = '\0';
    textField = true;
    r->runEventLoopPasses(3);
    type(typed);
    r->runEventLoopPasses(1);
    EXPECT_STREQ(buffer, typed);
  }
}

// A tap shorter than a frame shows the key down for one frame, then up.
TEST_F(Loop, AKeyTapShowsDownForOneFrame) {
  std::vector<bool> escape;
  r->frameRender = [&] {
    sre::detail::imguiBeginFrame();
    escape.push_back(ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)));
    sre::detail::imguiEndFrame();
  };
  push(key(SDL_KEYDOWN, SDLK_ESCAPE));
  push(key(SDL_KEYUP, SDLK_ESCAPE));
  push(key(SDL_KEYDOWN, SDLK_ESCAPE));
  push(key(SDL_KEYUP, SDLK_ESCAPE));
  r->runEventLoopPasses(6);
  EXPECT_EQ(escape, (std::vector<bool>{true, false, true, false, false, false}));
  EXPECT_FALSE(sre::detail::imguiPlatformInputWaiting());
}

// A key tapped twice within a millisecond or two comes as a press, a repeat and one release (the
// window system takes the second press for a repeat of the first): each press acts, as two taps
// do, and what is typed after them comes after both.
TEST_F(Loop, AKeyPressedAgainBeforeItsReleaseActsAgain) {
  const auto pressTwice = [this](SDL_Keycode sym) {
    SDL_Event again = key(SDL_KEYDOWN, sym);
    again.key.repeat = 1;
    push(key(SDL_KEYDOWN, sym));
    push(again);
    push(key(SDL_KEYUP, sym));
  };
  const auto widgets = r->frameRender;
  std::vector<bool> escape;
  r->frameRender = [&] {
    sre::detail::imguiBeginFrame();
    escape.push_back(ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)));
    sre::detail::imguiEndFrame();
  };
  pressTwice(SDLK_ESCAPE);
  r->runEventLoopPasses(6);
  EXPECT_EQ(escape, (std::vector<bool>{true, false, true, false, false, false}));

  r->frameRender = widgets;
  textField = true;
  r->runEventLoopPasses(3);
  struct Case {
    SDL_Keycode sym;
    const char* typed;  // after "abcd" and the key pressed twice
    const char* line;
  };
  for (const Case& c : {Case{SDLK_LEFT, "x", "abxcd"}, Case{SDLK_BACKSPACE, "y", "aby"}}) {
    SCOPED_TRACE(c.line);
    textField = false;
    r->runEventLoopPasses(3);
    buffer[0] = '\0';
    textField = true;
    r->runEventLoopPasses(3);
    push(text("abcd"));
    pressTwice(c.sym);
    push(text(c.typed));
    r->runEventLoopPasses(8);
    EXPECT_STREQ(buffer, c.line);
  }
}

TEST_F(Loop, MouseButtonFlagAndDelivery) {
  std::vector<Uint32> mouse;
  r->mouseEvent = [&](SDL_Event& e) { mouse.push_back(e.type); };
  push(motion(400, 300));
  push(button(SDL_MOUSEBUTTONDOWN, 400, 300));
  SDL_Event right = button(SDL_MOUSEBUTTONDOWN, 400, 300);
  right.button.button = SDL_BUTTON_RIGHT;
  push(right);
  r->runEventLoopPasses(1);
  push(button(SDL_MOUSEBUTTONUP, 400, 300));  // one flag for all buttons
  r->runEventLoopPasses(1);
  std::string message;
  EXPECT_TRUE(r->processKeyPressedAndMouseDownEvents(&message));
  EXPECT_EQ(mouse, (std::vector<Uint32>{SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN,
                                        SDL_MOUSEBUTTONUP}));
  int quits = 0;
  r->quitEvent = [&] { ++quits; };
  push(blank(SDL_QUIT));
  r->runEventLoopPasses(1);
  EXPECT_EQ(quits, 1);
}

TEST_F(Loop, RendererStatisticsAndInformation) {
  const sre::GraphicsInfo& info = sre::Renderer::graphicsInfo();
  EXPECT_GE(info.glVersionMajor * 10 + info.glVersionMinor, 33);
  EXPECT_TRUE(info.framebufferSrgb);
  EXPECT_FALSE(info.glVersionText.empty());
  sre::Renderer* renderer = r->getRenderer();
  ASSERT_EQ(renderer, sre::Renderer::instance);
  EXPECT_EQ(renderer->getMaxSceneLights(), 4);
  EXPECT_EQ(renderer->globalUniformBufferSize, 304);
  EXPECT_NE(renderer->globalUniformBuffer, 0u);

  sre::LineContainer lines;
  const float width = 1;
  const sre::MeshTopology topology = sre::MeshTopology::Lines;
  lines.add({{-1, -1, 0}, {1, 1, 0}}, sre::Color(1, 1, 1, 1), width, topology);
  lines.add({{-1, 1, 0}, {1, -1, 0}}, sre::Color(1, 0, 0, 1), width, topology);
  r->frameRender = [&] {
    sre::RenderPass pass = sre::RenderPass::create().withName("Frame").build();
    lines.draw(pass);
    pass.finish();
  };
  const int frame = renderer->getRenderStats().frame;
  r->runEventLoopPasses(1);
  EXPECT_EQ(renderer->getRenderStats().drawCalls, 2);
  EXPECT_EQ(renderer->getRenderStats().frame, frame + 1);
  EXPECT_EQ(renderer->renderStats.drawCalls, 0);
  EXPECT_EQ(renderer->renderStats.frame, frame + 2);
  testing::internal::CaptureStderr();
  sre::Renderer::checkGLError("nothing pending");
  glBindTexture(GL_TEXTURE_2D, 0xFFFFFF);  // not a texture name
  sre::Renderer::checkGLError(nullptr);
  glEnable(0xFFFF);  // not a capability
  sre::Renderer::checkGLError("label");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "GL_INVALID_OPERATION\nlabel\nGL_INVALID_ENUM\n");
}

TEST_F(Loop, CursorBeginAndEnd) {
  // Only the cursor messages count: a loaded machine may add warnings of its own to the log.
  const auto cursorMessages = [this] {
    std::vector<std::string> out;
    for (const std::string& m : log) {
      if (m.find("cursor") != std::string::npos) out.push_back(m);
    }
    return out;
  };
  captureLog();
  r->Begin(sre::Cursor::SizeAll);
  r->End(sre::Cursor::SizeAll);
  EXPECT_TRUE(cursorMessages().empty());
  r->Begin(sre::Cursor::SizeAll);
  r->End(sre::Cursor::Hand);
  r->Begin(sre::Cursor::Wait);
  r->Begin(sre::Cursor::Hand);
  r->Begin(static_cast<sre::Cursor>(7));
  r->SetArrowCursor();
  EXPECT_EQ(cursorMessages(), (std::vector<std::string>{"Ending cursor not same as starting cursor in SDLRenderer",
                                                        "Last mouse cursor not freed in SDLRenderer::Begin",
                                                        "Invalid mouse cursor passed to SDLRenderer::Begin"}));
}

TEST_F(Loop, BuildTwiceChangesNothing) {
  SDL_Window* w = r->getSDLWindow();
  sre::Renderer* renderer = r->getRenderer();
  r->init().withSdlWindowFlags(0x2022).build();
  EXPECT_EQ(r->getSDLWindow(), w);
  EXPECT_EQ(r->getRenderer(), renderer);
  EXPECT_TRUE(r->isHiddenWindow());
  EXPECT_FLOAT_EQ(r->getDisplayScale(), 1.0f);
}

}  // namespace
