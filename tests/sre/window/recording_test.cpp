// Event recording and playback: a recorded session replays the same events in the same frames
// (widgets included), refusals, the file left by a fatal error, the abort rule; frame capture.
#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <imgui_internal.h>
#include <stb_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ImGuiPlatform.hpp"
#include "sre/EventsFile.hpp"
#include "tests/support/xvfb.hpp"
#include "window_test.hpp"
#include "x_input.hpp"
// Last: the X11 headers define names that the render engine's headers use.
#include <SDL_syswm.h>

namespace {

std::string readAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ImVec2 itemCentre() {
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  return ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

class Recording : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!r) return;
    auto note = [this](SDL_Event& e) {
      if (e.type == 0) return;  // playback's frame markers ("#no event" lines)
      std::string line = sre::formatEventLine(0, e);
      pending.push_back(line.substr(2));
    };
    r->keyEvent = note;
    r->mouseEvent = note;
    r->otherEvent = note;
    r->frameRender = [this] {
      frames.push_back(pending);
      pending.clear();
      sre::detail::imguiBeginFrame();
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
      if (ImGui::Button("Click", ImVec2(80, 40))) ++clicks;
      ImGui::End();
      sre::detail::imguiEndFrame();
    };
  }

  bool record(const std::string& file) {
    bool rec = true, play = false;
    std::string error;
    if (!r->setupEventRecorder(rec, play, file, error)) return false;
    r->startRecordingEvents();
    return true;
  }

  bool startPlayback(const std::string& file, std::string& error) {
    bool rec = false, playing = true;
    const bool ok = r->setupEventRecorder(rec, playing, file, error);
    EXPECT_EQ(playing, ok);
    if (ok) r->startPlayingEvents();
    return ok;
  }

  // Plays the groups of events as a recording, each group in its own frame, after frames without
  // input that put the widget clock past any earlier click, and lets the window settle. The events
  // of a frame carry its time, msPerFrame after the one before, a second after any earlier event.
  void playFrames(const std::vector<std::vector<SDL_Event>>& groups, Uint32 msPerFrame = 17) {
    std::string lines;
    int frame = 0;
    for (; frame < 30; ++frame) lines += sre::formatEmptyFrameLine(frame, false);
    eventTime = std::max(eventTime, SDL_GetTicks()) + 1000;
    for (const auto& group : groups) {
      if (group.empty()) lines += sre::formatEmptyFrameLine(frame, false);
      for (SDL_Event e : group) {
        e.common.timestamp = eventTime;
        lines += sre::formatEventLine(frame, e);
      }
      ++frame;
      eventTime += msPerFrame;
    }
    lines += sre::formatEmptyFrameLine(frame, false);
    {
      std::ofstream out("frames.events", std::ios::binary);
      sre::writeEventsFile(out, nullptr, lines);
    }
    std::string error;
    ASSERT_TRUE(startPlayback("frames.events", error)) << error;
    for (int passes = 0; r->playingEvents() && passes < 500; ++passes) r->runEventLoopPasses(1);
    EXPECT_FALSE(r->playingEvents());
    r->runEventLoopPasses(5);
  }

  // Draws one entry that takes double clicks, counting its clicks and double clicks.
  void drawEntry() {
    r->frameRender = [this] {
      sre::detail::imguiBeginFrame();
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
      ImGui::Selectable("entry", false, ImGuiSelectableFlags_AllowDoubleClick, ImVec2(120, 30));
      if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) {
        ++doubleClicks;
      } else if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(0)) {
        ++singleClicks;
      }
      entry = itemCentre();
      ImGui::End();
      sre::detail::imguiEndFrame();
    };
  }

  std::vector<std::string> pending;
  std::vector<std::vector<std::string>> frames;
  int clicks = 0;
  int doubleClicks = 0, singleClicks = 0;
  ImVec2 entry;          // the centre of drawEntry's entry
  Uint32 eventTime = 0;  // of the last frame played
};

TEST_F(Recording, ReplayGivesTheSameEventsInTheSameFrames) {
  r->SetMinimalRendering(true);
  r->SetAppUpdated(true);
  r->runEventLoopPasses(12);
  ASSERT_TRUE(record("session.events"));
  frames.clear();
  pending.clear();

  const std::vector<std::vector<SDL_Event>> script = {
      {motion(30, 30)},
      {button(SDL_MOUSEBUTTONDOWN, 30, 30)},
      {button(SDL_MOUSEBUTTONUP, 30, 30)},
      {},
      {motion(300, 200), key(SDL_KEYDOWN, 'x'), text("x\"y")},
      {key(SDL_KEYUP, 'x')},
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
      {blank(SDL_MOUSEWHEEL)},
  };
  for (const auto& pass : script) {
    for (const SDL_Event& e : pass) push(e);
    r->runEventLoopPasses(1);
  }
  r->runEventLoopPasses(10);
  ASSERT_TRUE(r->stopRecordingEvents(nullptr));
  EXPECT_EQ(clicks, 1);
  const auto recordedFrames = frames;
  ASSERT_GE(recordedFrames.size(), 14u);

  const std::string file = readAll("session.events");
  EXPECT_EQ(file.rfind("# File containing imgui.ini file and recorded SDL events for playback\n#\n"
                       "# No imgui.ini file loaded, using default window placement -- imgui.ini size:\n0\n#\n",
                       0),
            0u);
  EXPECT_NE(file.find("#text x\"y\n"), std::string::npos);

  frames.clear();
  pending.clear();
  clicks = 0;
  std::string error;
  ASSERT_TRUE(startPlayback("session.events", error)) << error;
  std::vector<std::vector<std::string>> playedFrames;
  int passes = 0;
  r->frameUpdate = [&](float) {};
  while (r->playingEvents() && passes < 200) {
    const size_t before = frames.size();
    const bool playingBefore = r->playingEvents();
    r->runEventLoopPasses(1);
    ++passes;
    if (playingBefore && r->playingEvents() && frames.size() > before) playedFrames.push_back(frames.back());
  }
  EXPECT_FALSE(r->playingEvents());
  EXPECT_FALSE(r->playingEventsAborted());
  EXPECT_EQ(clicks, 1);
  ASSERT_FALSE(playedFrames.empty());
  // The first replayed frame is the file's fixed first motion.
  EXPECT_EQ(playedFrames.front(), std::vector<std::string>{"1024 0 2 0 0 100 100 0 0 #motion (released)\n"});
  playedFrames.erase(playedFrames.begin());
  EXPECT_EQ(playedFrames, recordedFrames);
}

// A click that has the application read a file in the next pass, whose update draws frames of its
// own with the recording and the playback paused (as the program does while the engine works), and
// a key in the pass after the read: the replay brings the key after the read, as it came.
TEST_F(Recording, AKeyAfterFramesDrawnInAnUpdateReplaysAfterThem) {
  r->SetMinimalRendering(false);
  std::vector<std::string> log;
  int readIn = 0;
  bool reading = false;
  r->frameUpdate = [&](float) {
    if (reading || readIn == 0 || --readIn > 0) return;
    log.push_back("read");
    reading = true;
    r->setPauseRecordingEvents(true);
    r->setPausePlayingEvents(true);
    for (int i = 0; i < 20; ++i) {
      r->getAndProcessEvents();
      r->drawFrame();
    }
    r->setPauseRecordingEvents(false);
    r->setPausePlayingEvents(false);
    reading = false;
  };
  r->mouseEvent = [&](SDL_Event& e) {
    if (e.type != SDL_MOUSEBUTTONDOWN) return;
    log.push_back("click");
    readIn = 2;
  };
  r->keyEvent = [&](SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) log.push_back("key");
  };
  r->runEventLoopPasses(3);
  ASSERT_TRUE(record("read.events"));
  for (const SDL_Event& e : {motion(400, 300), button(SDL_MOUSEBUTTONDOWN, 400, 300),
                             button(SDL_MOUSEBUTTONUP, 400, 300)}) {
    push(e);
  }
  r->runEventLoopPasses(2);
  push(key(SDL_KEYDOWN, SDLK_F8));
  push(key(SDL_KEYUP, SDLK_F8));
  r->runEventLoopPasses(10);
  ASSERT_TRUE(r->stopRecordingEvents(nullptr));
  const std::vector<std::string> recorded = log;
  ASSERT_EQ(recorded, (std::vector<std::string>{"click", "read", "key"}));

  log.clear();
  std::string error;
  ASSERT_TRUE(startPlayback("read.events", error)) << error;
  for (int passes = 0; r->playingEvents() && passes < 200; ++passes) r->runEventLoopPasses(1);
  r->runEventLoopPasses(5);
  EXPECT_FALSE(r->playingEventsAborted());
  EXPECT_EQ(log, recorded);
}

// A name typed faster than the frames and "OK" clicked in the same frame or the next: the
// recording and its replay both act on the whole name, repeated letters included.
TEST_F(Recording, ATypedNameAndAClickReplayInTheirOrder) {
  char name[128] = {};
  ImVec2 ok;
  std::vector<std::string> confirmed;
  r->frameRender = [&] {
    sre::detail::imguiBeginFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
    if (!ImGui::IsAnyItemActive() && name[0] == '\0') ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##name", name, sizeof name);
    if (ImGui::Button(" OK ")) {
      confirmed.emplace_back(name);
      name[0] = '\0';
    }
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ok = ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    ImGui::End();
    sre::detail::imguiEndFrame();
  };
  r->runEventLoopPasses(3);
  ASSERT_TRUE(record("typed.events"));
  const std::vector<std::string> names = {"the aquifer of the valley, well field", "aabbcc dd  eeffgg"};
  for (std::size_t n = 0; n < names.size(); ++n) {
    for (const char c : names[n]) {
      push(key(SDL_KEYDOWN, static_cast<SDL_Keycode>(c)));
      push(text(std::string(1, c).c_str()));
      push(key(SDL_KEYUP, static_cast<SDL_Keycode>(c)));
    }
    if (n == 1) r->runEventLoopPasses(1);  // the click in the next frame
    const int x = static_cast<int>(ok.x), y = static_cast<int>(ok.y);
    push(motion(x, y));
    push(button(SDL_MOUSEBUTTONDOWN, x, y));
    push(button(SDL_MOUSEBUTTONUP, x, y));
    r->runEventLoopPasses(30);
  }
  ASSERT_TRUE(r->stopRecordingEvents(nullptr));
  EXPECT_EQ(confirmed, names);

  confirmed.clear();
  name[0] = '\0';
  r->runEventLoopPasses(3);
  std::string error;
  ASSERT_TRUE(startPlayback("typed.events", error)) << error;
  for (int passes = 0; r->playingEvents() && passes < 500; ++passes) r->runEventLoopPasses(1);
  EXPECT_FALSE(r->playingEvents());
  EXPECT_EQ(confirmed, names);
}

// A double click recorded in quick frames is a double click in a replay whose frames take longer
// than the double-click time.
TEST_F(Recording, ADoubleClickStaysOneUnderASlowReplay) {
  int doubleClicks = 0;
  const auto render = r->frameRender;
  r->frameRender = [&] {
    render();
    if (ImGui::IsMouseDoubleClicked(0)) ++doubleClicks;
  };
  ASSERT_TRUE(record("double.events"));
  // The events carry the times of quick frames (SDL_PushEvent would give them the time they are
  // pushed, as late as a loaded machine runs the passes).
  const std::vector<std::vector<SDL_Event>> script = {
      {motion(30, 30)}, {button(SDL_MOUSEBUTTONDOWN, 30, 30)}, {button(SDL_MOUSEBUTTONUP, 30, 30)},
      {button(SDL_MOUSEBUTTONDOWN, 30, 30)}, {button(SDL_MOUSEBUTTONUP, 30, 30)}, {}, {}};
  Uint32 time = SDL_GetTicks();
  for (const auto& pass : script) {
    time += 17;
    for (SDL_Event e : pass) {
      e.common.timestamp = time;
      SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);
    }
    r->runEventLoopPasses(1);
  }
  ASSERT_TRUE(r->stopRecordingEvents(nullptr));
  ASSERT_EQ(doubleClicks, 1);
  // The widget clock moves past the recorded double click before the replay starts.
  SDL_Delay(static_cast<Uint32>(ImGui::GetIO().MouseDoubleClickTime * 1000.0f) + 50);
  r->runEventLoopPasses(1);

  doubleClicks = 0;
  std::string error;
  ASSERT_TRUE(startPlayback("double.events", error)) << error;
  const float doubleClickTime = ImGui::GetIO().MouseDoubleClickTime;
  r->frameUpdate = [&](float) { SDL_Delay(static_cast<Uint32>(doubleClickTime * 1000.0f) + 50); };
  for (int passes = 0; r->playingEvents() && passes < 50; ++passes) r->runEventLoopPasses(1);
  EXPECT_FALSE(r->playingEvents());
  EXPECT_EQ(doubleClicks, 1);
}

// A double click counts whatever frames its presses and releases reach, and whatever is typed
// between them: the widgets see the button up between the two presses.
TEST_F(Recording, ADoubleClickCountsInWhateverFramesItComes) {
  drawEntry();
  r->runEventLoopPasses(3);
  const int x = static_cast<int>(entry.x), y = static_cast<int>(entry.y);
  const SDL_Event down = button(SDL_MOUSEBUTTONDOWN, x, y), up = button(SDL_MOUSEBUTTONUP, x, y);
  const SDL_Event typed = text("q");
  struct Case {
    const char* what;
    std::vector<std::vector<SDL_Event>> frames;
  };
  const Case cases[] = {
      {"each event in a frame", {{down}, {up}, {down}, {up}}},
      {"a character typed after the first press", {{down, typed}, {up}, {down}, {up}}},
      {"a press and its release in a frame, the second pair in the next", {{down, up}, {down, up}}},
      {"the pairs a frame apart", {{down, up}, {}, {down, up}}},
      {"all in one frame", {{down, up, down, up}}},
      {"all in one frame after a character", {{typed, down, up, down, up}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doubleClicks = 0;
    std::vector<std::vector<SDL_Event>> frames{{motion(x, y)}, {}};
    frames.insert(frames.end(), c.frames.begin(), c.frames.end());
    playFrames(frames);
    EXPECT_EQ(doubleClicks, 1);
  }
}

// Whether two presses make a double click goes by their events' times against the double-click
// time (0.30 s), whatever time the frames take: presses 80 ms apart in frames of 0.4 s are a double
// click, presses 400 ms apart in frames of a 60th of a second are two clicks.
TEST_F(Recording, ADoubleClickGoesByTheEventTimesAtAnyFrameRate) {
  drawEntry();
  r->runEventLoopPasses(3);
  const int x = static_cast<int>(entry.x), y = static_cast<int>(entry.y);
  const SDL_Event down = button(SDL_MOUSEBUTTONDOWN, x, y), up = button(SDL_MOUSEBUTTONUP, x, y);
  const float usualFrameTime = r->timePerFrame;
  struct Case {
    float frameSeconds;  // the replay's frame time: the widget clock's step
    Uint32 msPerFrame;   // the events' time from one frame to the next
    std::vector<std::vector<SDL_Event>> frames;
    bool doubleClick;
  };
  const Case cases[] = {
      // Both clicks polled in one slow frame (the second press waits for the next but one).
      {0.4f, 80, {{down, up, down, up}}, true},
      {0.4f, 80, {{down, up}, {down, up}}, true},
      {0.4f, 80, {{down}, {up}, {down}, {up}}, true},
      {0.4f, 160, {{down}, {up}, {down}, {up}}, false},
      {1.0f / 60.0f, 400, {{down, up}, {down, up}}, false},
      {1.0f / 60.0f, 140, {{down}, {up}, {down}, {up}}, true},
      {1.0f / 60.0f, 160, {{down}, {up}, {down}, {up}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frames of " << static_cast<int>(c.frameSeconds * 1000.0f + 0.5f)
                                    << " ms, events " << c.msPerFrame << " ms a frame apart, in " << c.frames.size()
                                    << " frames");
    doubleClicks = singleClicks = 0;
    r->timePerFrame = c.frameSeconds;
    std::vector<std::vector<SDL_Event>> frames{{motion(x, y)}, {}};
    frames.insert(frames.end(), c.frames.begin(), c.frames.end());
    playFrames(frames, c.msPerFrame);
    EXPECT_EQ(doubleClicks, c.doubleClick ? 1 : 0);
    EXPECT_EQ(singleClicks, c.doubleClick ? 1 : 2);
  }
  r->timePerFrame = usualFrameTime;
}

// The recording fixture on a display of its own (an own Xvfb), its window shown: input made by the
// X server itself (XTEST) goes to the window under the pointer, and no other program's window or
// pointer may come between.
class LiveRecording : public Recording {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr) sharedDisplay = display;
    std::string problem;
    xvfb = testing_support::StartXvfb(problem);
    if (xvfb < 0) {
      if (std::getenv("CI") != nullptr) FAIL() << "no display of the test's own: " << problem;
      GTEST_SKIP() << "no display of the test's own: " << problem;
    }
    Recording::SetUp();
    if (!r) return;
    SDL_ShowWindow(r->getSDLWindow());
    // The raw window-system events: when the server took each press.
    SDL_AddEventWatch(NoteServerTime, this);
  }
  void TearDown() override {
    SDL_DelEventWatch(NoteServerTime, this);
    Recording::TearDown();
    testing_support::StopXvfb(xvfb);
    if (sharedDisplay.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", sharedDisplay.c_str(), 1);
    }
  }

  static int NoteServerTime(void* self, SDL_Event* e) {
    if (e->type == SDL_SYSWMEVENT && e->syswm.msg != nullptr && e->syswm.msg->subsystem == SDL_SYSWM_X11) {
      const XEvent& x = e->syswm.msg->msg.x11.event;
      if (x.type == ButtonPress && !x.xbutton.send_event) {
        static_cast<LiveRecording*>(self)->pressTimes.push_back(static_cast<Uint32>(x.xbutton.time));
      }
    }
    return 1;
  }

  std::string sharedDisplay;
  pid_t xvfb = -1;
  std::vector<Uint32> pressTimes;  // the server's times of the window's presses, in order
};

// Presses as the user makes them (the X server's own input, dated by the server when it takes it),
// each taken by the poll of the frame it falls in, in frames of 10 to 600 ms, just after a poll and
// just before one. Presses about 80 ms apart are a double click and presses about 500 ms apart two
// clicks, wherever the polls fall between them (in slow frames one poll may take both, or a poll may
// fall between a double click's presses), live and in the replay of the recorded session. What
// counts is the time between the presses as the server dated them: a loaded machine may stretch the
// waits, so each pair is judged by its own dates, and a pair that lands near the double-click time
// (0.30 s) or outside the gap it stands for is made again.
TEST_F(LiveRecording, LivePressesGoByTheUsersTimesAtAnyFrameTime) {
  XInput x(r->getSDLWindow());
  ASSERT_TRUE(x.problem().empty()) << x.problem();
  drawEntry();
  r->runEventLoopPasses(3);
  // Pairs alternate between two points of the entry, further apart than a double click may move,
  // so that no pair makes a double click with the one before.
  const int py = static_cast<int>(entry.y), xs[] = {static_cast<int>(entry.x) - 30, static_cast<int>(entry.x) + 30};
  ASSERT_TRUE(record("live.events"));
  int liveDoubles = 0, liveSingles = 0, pairs = 0;
  const auto waitUntil = [](Uint32 when) {
    const Sint32 left = static_cast<Sint32>(when - SDL_GetTicks());
    if (left > 0) SDL_Delay(static_cast<Uint32>(left));
  };
  for (const Uint32 frame : {10u, 200u, 400u, 600u}) {
    for (const Uint32 gap : {80u, 500u}) {
      for (const Uint32 firstPoll : {1u, frame - 1}) {  // after the first press
        SCOPED_TRACE(testing::Message() << "frames of " << frame << " ms, presses " << gap << " ms apart, a poll "
                                        << firstPoll << " ms after the first");
        struct Step {
          Uint32 at;  // from the first press
          bool press;
        };
        const Step steps[] = {{0, true}, {50, false}, {gap, true}, {gap + 50, false}};
        Sint64 judged = -1;  // the pair's gap as the server dated it
        for (int attempt = 0; attempt < 20 && judged < 0; ++attempt) {
          doubleClicks = singleClicks = 0;
          const int px = xs[pairs % 2];
          ASSERT_TRUE(x.userMove(px, py)) << x.problem();
          r->runEventLoopPasses(3);
          pressTimes.clear();
          // The steps at their times and the polls every frame from firstPoll on, in time order;
          // between polls the input waits in the window system's queue.
          const Uint32 t0 = SDL_GetTicks() + 5;
          std::size_t next = 0;
          for (Uint32 poll = firstPoll; next < std::size(steps); poll += frame) {
            for (; next < std::size(steps) && steps[next].at < poll; ++next) {
              waitUntil(t0 + steps[next].at);
              ASSERT_TRUE(x.userButton(steps[next].press)) << x.problem();
            }
            waitUntil(t0 + poll);
            r->runEventLoopPasses(1);
          }
          r->runEventLoopPasses(4);
          ++pairs;
          ASSERT_EQ(pressTimes.size(), 2u);
          const Sint64 dated = static_cast<Uint32>(pressTimes[1] - pressTimes[0]);
          const bool nearTheLimit = dated > 270 && dated < 330;
          const bool standsForTheGap = gap == 80 ? dated < 270 : dated > 330;
          const bool last = attempt == 19;
          if (!nearTheLimit && (standsForTheGap || last)) judged = dated;
          if (!nearTheLimit) {
            const bool doubleClick = dated < 300;  // within the double-click time of 0.30 s
            EXPECT_EQ(doubleClicks, doubleClick ? 1 : 0) << "presses dated " << dated << " ms apart";
            EXPECT_EQ(singleClicks, doubleClick ? 1 : 2) << "presses dated " << dated << " ms apart";
          }
          liveDoubles += doubleClicks;
          liveSingles += singleClicks;
        }
      }
    }
  }
  ASSERT_TRUE(r->stopRecordingEvents(nullptr));

  doubleClicks = singleClicks = 0;
  std::string error;
  ASSERT_TRUE(startPlayback("live.events", error)) << error;
  for (int passes = 0; r->playingEvents() && passes < 4000; ++passes) r->runEventLoopPasses(1);
  EXPECT_FALSE(r->playingEvents());
  EXPECT_EQ(doubleClicks, liveDoubles);
  EXPECT_EQ(singleClicks, liveSingles);
}

// Presses another program sends with time 0 (XSendEvent with CurrentTime, as test and automation
// tools send them): that time says nothing of when they were made, so two clicks a second apart
// stay two clicks, live and in the replay of the recorded session.
TEST_F(Recording, SentPressesOfTime0GoByWhenTheyCame) {
  XInput x(r->getSDLWindow());
  ASSERT_TRUE(x.problem().empty()) << x.problem();
  drawEntry();
  r->runEventLoopPasses(3);
  const int px = static_cast<int>(entry.x), py = static_cast<int>(entry.y);
  ASSERT_TRUE(record("sent.events"));
  x.move(px, py, 0);
  for (int click = 0; click < 2; ++click) {
    if (click == 1) SDL_Delay(1000);
    x.button(true, px, py, 0);
    x.button(false, px, py, 0);
    for (int pass = 0; pass < 4; ++pass) r->runEventLoopPasses(1);
  }
  r->runEventLoopPasses(4);
  EXPECT_EQ(doubleClicks, 0);
  EXPECT_EQ(singleClicks, 2);
  ASSERT_TRUE(r->stopRecordingEvents(nullptr));

  doubleClicks = singleClicks = 0;
  std::string error;
  ASSERT_TRUE(startPlayback("sent.events", error)) << error;
  for (int passes = 0; r->playingEvents() && passes < 2000; ++passes) r->runEventLoopPasses(1);
  EXPECT_FALSE(r->playingEvents());
  EXPECT_EQ(doubleClicks, 0);
  EXPECT_EQ(singleClicks, 2);
}

// Presses another program sends with times of its choosing (XSendEvent): the sender wrote those
// times, the user did not make them, so they go by when they came. Two clicks sent in one frame with
// times a second apart are a double click; two clicks sent a second apart with times 80 ms apart are
// two clicks.
TEST_F(Recording, SentPressesGoByWhenTheyCameWhateverTimesTheyCarry) {
  XInput x(r->getSDLWindow());
  ASSERT_TRUE(x.problem().empty()) << x.problem();
  drawEntry();
  r->runEventLoopPasses(3);
  const int px = static_cast<int>(entry.x), py = static_cast<int>(entry.y);
  const struct Case {
    const char* what;
    Uint32 timesApart;  // between the two presses' written times
    Uint32 sentApart;   // between their sending
    bool doubleClick;
  } cases[] = {
      {"written a second apart, sent together", 1000, 0, true},
      {"written 80 ms apart, sent a second apart", 80, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r->runEventLoopPasses(4);
    SDL_Delay(1000);  // after any earlier click
    doubleClicks = singleClicks = 0;
    const Uint32 written = x.serverTime();
    x.move(px, py, written - 100);
    r->runEventLoopPasses(2);
    for (int click = 0; click < 2; ++click) {
      if (click == 1 && c.sentApart > 0) {
        r->runEventLoopPasses(4);
        SDL_Delay(c.sentApart);
      }
      const Uint32 at = written + (click == 1 ? c.timesApart : 0);
      x.button(true, px, py, at);
      x.button(false, px, py, at + 40);
    }
    r->runEventLoopPasses(6);
    EXPECT_EQ(doubleClicks, c.doubleClick ? 1 : 0);
    EXPECT_EQ(singleClicks, c.doubleClick ? 1 : 2);
  }
}

// A quick drag does what the hand did: the release that reaches the frame of the drag's last move
// (or the drag's press and move too) comes a frame later, and the widgets see the button held at
// the end point. A text selected by a drag is replaced by what is typed next; a window dragged by
// its title bar lands where it was let go.
TEST_F(Recording, AQuickDragKeepsItsLastMove) {
  char name[32] = {};
  ImVec2 fieldMin, fieldMax, titleStart, moved;
  r->frameRender = [&] {
    sre::detail::imguiBeginFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::SetNextItemWidth(240);
    ImGui::InputText("##name", name, sizeof name);
    fieldMin = ImGui::GetItemRectMin();
    fieldMax = ImGui::GetItemRectMax();
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(300, 200), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(200, 100), ImGuiCond_Once);
    ImGui::Begin("moved");
    moved = ImGui::GetWindowPos();
    titleStart = ImVec2(moved.x + 60, moved.y + ImGui::GetFrameHeight() * 0.5f);
    ImGui::End();
    sre::detail::imguiEndFrame();
  };
  r->runEventLoopPasses(3);
  const int y = static_cast<int>((fieldMin.y + fieldMax.y) * 0.5f);
  const int pastEnd = static_cast<int>(fieldMax.x) - 10, start = static_cast<int>(fieldMin.x) + 1;
  const SDL_Event type[] = {key(SDL_KEYDOWN, 'x'), text("X"), key(SDL_KEYUP, 'x')};
  auto held = [this](int x, int yy) {
    SDL_Event e = motion(x, yy);
    e.motion.state = SDL_BUTTON_LMASK;
    return e;
  };
  struct Case {
    const char* what;
    bool together;  // the press and the move in the frame of the release
  };
  for (const Case& c : {Case{"the release in the frame of the last move", false},
                        Case{"press, move and release in one frame", true}}) {
    SCOPED_TRACE(c.what);
    std::snprintf(name, sizeof name, "abcdefghij");
    const SDL_Event press = button(SDL_MOUSEBUTTONDOWN, pastEnd, y);
    const SDL_Event move = held(start, y), release = button(SDL_MOUSEBUTTONUP, start, y);
    std::vector<std::vector<SDL_Event>> frames{{motion(pastEnd, y)}, {}};
    if (c.together) {
      frames.push_back({press, move, release});
    } else {
      frames.insert(frames.end(), {{press}, {}, {move, release}});
    }
    frames.insert(frames.end(), {{}, {}, {type[0], type[1], type[2]}, {}});
    playFrames(frames);
    EXPECT_STREQ(name, "X");

    const ImVec2 before = moved;
    const int tx = static_cast<int>(titleStart.x), ty = static_cast<int>(titleStart.y);
    const SDL_Event grab = button(SDL_MOUSEBUTTONDOWN, tx, ty);
    const SDL_Event drag = held(tx + 50, ty + 40), drop = button(SDL_MOUSEBUTTONUP, tx + 50, ty + 40);
    frames = {{motion(tx, ty)}, {}};
    if (c.together) {
      frames.push_back({grab, drag, drop});
    } else {
      frames.insert(frames.end(), {{grab}, {}, {drag, drop}});
    }
    playFrames(frames);
    EXPECT_EQ(moved.x, before.x + 50);
    EXPECT_EQ(moved.y, before.y + 40);
  }
}

// A click for the application (off the widgets) acts after a line entered before it: the frame
// update that runs the line comes first, when the click reaches the frame of Return or the next.
// A click with nothing before it reaches the application in the pass it came in.
TEST_F(Recording, AClickOffTheWidgetsActsAfterTheLineEnteredBeforeIt) {
  char line[32] = {};
  std::string entered, run;
  std::vector<std::string> runAtClick;
  std::vector<int> clickPasses;
  int passes = 0;
  r->frameUpdate = [&](float) {
    ++passes;
    run = entered;  // the line entered in the last frame runs
  };
  r->frameRender = [&] {
    sre::detail::imguiBeginFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
    if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
    if (ImGui::InputText("##line", line, sizeof line, ImGuiInputTextFlags_EnterReturnsTrue)) {
      entered = line;
      line[0] = '\0';
    }
    ImGui::End();
    sre::detail::imguiEndFrame();
  };
  r->mouseEvent = [&](SDL_Event& e) {
    if (e.type != SDL_MOUSEBUTTONDOWN) return;
    runAtClick.push_back(run);
    clickPasses.push_back(passes);
  };
  r->runEventLoopPasses(3);
  const SDL_Event click[] = {motion(400, 300), button(SDL_MOUSEBUTTONDOWN, 400, 300),
                             button(SDL_MOUSEBUTTONUP, 400, 300)};
  const SDL_Event enter[] = {key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN)};
  for (int later : {0, 1, 5}) {
    SCOPED_TRACE(later);
    const std::string typed = "WIND " + std::to_string(later);
    std::vector<std::vector<SDL_Event>> frames;
    for (const char c : typed) frames.push_back({text(std::string(1, c).c_str())});
    frames.push_back({enter[0], enter[1]});
    for (int i = 1; i < later; ++i) frames.emplace_back();
    if (later == 0) frames.back().insert(frames.back().end(), std::begin(click), std::end(click));
    if (later > 0) frames.push_back({click[0], click[1], click[2]});
    runAtClick.clear();
    playFrames(frames);
    EXPECT_EQ(runAtClick, std::vector<std::string>{typed});
  }

  // Nothing before it: the click reaches the application before the frame update of its pass.
  clickPasses.clear();
  for (const SDL_Event& e : click) push(e);
  const int before = passes;
  r->runEventLoopPasses(1);
  EXPECT_EQ(clickPasses, std::vector<int>{before});
}

// Lines typed in the events of the line that starts some work (so that the widgets gathered some
// of their keys for the next frame before the work held the keys): held with the work, they reach
// the field once the work ends (and the field takes keys again), whole and in order; the recording
// has each key once and replays the same lines. The work's frames show a modal popup, on which
// keys the widgets saw would be lost.
TEST_F(Recording, KeysTypedWithTheLineThatStartsWorkComeOnceAfterIt) {
  char line[32] = {};
  std::vector<std::string> entered;
  int workPasses = 0;
  bool holding = false;
  r->frameUpdate = [&](float) {
    if (workPasses > 0) --workPasses;
  };
  r->frameRender = [&] {
    sre::detail::imguiBeginFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
    if (!ImGui::IsAnyItemActive() && workPasses == 0) ImGui::SetKeyboardFocusHere();
    bool start = false;
    if (ImGui::InputText("##line", line, sizeof line, ImGuiInputTextFlags_EnterReturnsTrue)) {
      entered.emplace_back(line);
      line[0] = '\0';
      start = entered.back() == "work";
      // Return lets go of the field; it takes the next frame's keys at once, as a console does.
      ImGui::SetActiveID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
      if (ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetItemID())) state->ClearText();
    }
    if (holding && workPasses == 0 && ImGui::IsItemActive()) {
      r->endHoldInput();
      holding = false;
    }
    ImGui::End();
    if (workPasses > 0) ImGui::OpenPopup("busy");
    if (ImGui::BeginPopupModal("busy", nullptr, ImGuiWindowFlags_NoTitleBar)) {
      ImGui::TextUnformatted("busy");
      if (workPasses == 0) ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
    sre::detail::imguiEndFrame();
    if (start) {
      workPasses = 8;
      holding = true;
      r->holdInput([](const SDL_Event& e) {
        return e.type == SDL_TEXTINPUT || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
      });
    }
  };
  r->runEventLoopPasses(3);
  const std::vector<std::string> lines{"work", "TITL", "mark", "next"};
  std::size_t presses = 0;
  ASSERT_TRUE(record("work.events"));
  for (const std::string& l : lines) {
    for (const char c : l + '\n') {
      const SDL_Keycode sym = c == '\n' ? SDLK_RETURN : std::tolower(static_cast<unsigned char>(c));
      push(key(SDL_KEYDOWN, sym));
      if (c != '\n') push(text(std::string(1, c).c_str()));
      push(key(SDL_KEYUP, sym));
      ++presses;
    }
  }
  for (int pass = 0; pass < 100 && entered.size() < lines.size(); ++pass) r->runEventLoopPasses(1);
  r->runEventLoopPasses(3);
  ASSERT_TRUE(r->stopRecordingEvents(nullptr));
  EXPECT_EQ(entered, lines);
  const std::string file = readAll("work.events");
  std::size_t recorded = 0;
  for (std::size_t at = file.find("#key pressed"); at != std::string::npos; at = file.find("#key pressed", at + 1)) {
    ++recorded;
  }
  EXPECT_EQ(recorded, presses) << file;

  entered.clear();
  std::string error;
  ASSERT_TRUE(startPlayback("work.events", error)) << error;
  for (int passes = 0; r->playingEvents() && passes < 500; ++passes) r->runEventLoopPasses(1);
  r->runEventLoopPasses(5);
  EXPECT_EQ(entered, lines);
}

// A key typed with the line that starts some work and let go during it: held with its character, it
// is up as soon as its release comes, so that the work's wait for released keys ends at once.
TEST_F(Recording, AKeyTakenBackIsUpWhenItsReleaseComesDuringTheWork) {
  char line[32] = {};
  bool holding = false;
  r->frameRender = [&] {
    sre::detail::imguiBeginFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
    if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
    const bool entered = ImGui::InputText("##line", line, sizeof line, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::End();
    sre::detail::imguiEndFrame();
    if (entered && !holding) {
      holding = true;
      r->holdInput([](const SDL_Event& e) {
        return e.type == SDL_TEXTINPUT || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
      });
    }
  };
  r->runEventLoopPasses(3);
  for (const char* c : {"w", "o"}) {
    push(key(SDL_KEYDOWN, c[0]));
    push(text(c));
    push(key(SDL_KEYUP, c[0]));
  }
  push(key(SDL_KEYDOWN, SDLK_RETURN));
  push(key(SDL_KEYUP, SDLK_RETURN));
  push(key(SDL_KEYDOWN, 't'));
  push(text("t"));
  for (int pass = 0; pass < 10 && !holding; ++pass) r->runEventLoopPasses(1);
  ASSERT_TRUE(holding);
  EXPECT_TRUE(r->isKeyDownNow('t'));
  push(key(SDL_KEYUP, 't'));
  r->getAndProcessEvents();
  EXPECT_FALSE(r->isKeyDownNow('t'));
  std::string message;
  EXPECT_TRUE(r->processKeyPressedAndMouseDownEvents(&message)) << message;
  r->endHoldInput();
  r->runEventLoopPasses(5);
  EXPECT_FALSE(r->isKeyDownNow('t'));
}

TEST_F(Recording, RefusalsLeaveFilesAndModesAlone) {
  std::ofstream("exists.events") << "keep me";
  bool rec = true, play = false;
  std::string error;
  EXPECT_FALSE(r->setupEventRecorder(rec, play, "exists.events", error));
  EXPECT_FALSE(rec);
  EXPECT_EQ(error, "Specified recording file 'exists.events' exists. Please move or delete the file.\n");
  EXPECT_EQ(readAll("exists.events"), "keep me");

  rec = true;
  EXPECT_FALSE(r->setupEventRecorder(rec, play, "no/such/dir/x.events", error));
  EXPECT_EQ(error, "Specified recording file 'no/such/dir/x.events' could not be opened for writing.\n");

  // A truncated file and a foreign file are refused; playback stays off.
  std::ostringstream whole;
  sre::writeEventsFile(whole, nullptr, "5 1024 0 2 0 0 140 150 0 0 #motion (released)\n6 #no event\n");
  const std::string content = whole.str();
  std::ofstream("cut.events") << content.substr(0, content.size() - 36);
  EXPECT_FALSE(startPlayback("cut.events", error));
  EXPECT_EQ(error, "Events playback file 'cut.events' is damaged: line 9 is not a complete recorded event.\n");
  EXPECT_FALSE(r->playingEvents());
  std::ofstream("picture.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0", 10);
  EXPECT_FALSE(startPlayback("picture.png", error));
  EXPECT_EQ(error, sre::events_msg::kIniSize);

  // Recording refuses playback and playback refuses recording.
  ASSERT_TRUE(record("rec.events"));
  EXPECT_FALSE(startPlayback("exists.events", error));
  EXPECT_EQ(error, "Attempted to play events while recording");
  EXPECT_TRUE(r->stopRecordingEvents(nullptr));
  std::ofstream("ok.events") << content;
  ASSERT_TRUE(startPlayback("ok.events", error));
  rec = true;
  EXPECT_FALSE(r->setupEventRecorder(rec, play, "other.events", error));
  EXPECT_EQ(error, "Attempted to record events while playing");
  rec = true;
  play = true;
  testing::internal::CaptureStderr();
  EXPECT_THROW(r->setupEventRecorder(rec, play, "x", error), std::runtime_error);
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("assertion `!(recordingEvents && playingEvents)' failed", 0), 0u);
}

TEST_F(Recording, FatalErrorWritesTheFileWithHeldKeysReleased) {
  ASSERT_TRUE(record("fatal.events"));
  push(key(SDL_KEYDOWN, 'q'));
  r->runEventLoopPasses(1);
  ASSERT_TRUE(r->isKeyPressed('q'));
  push(key(SDL_KEYUP, 'q'));
  testing::internal::CaptureStderr();
  EXPECT_THROW(LOG_FATAL("cannot go on"), std::runtime_error);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(r->recordingEvents());
  const std::string file = readAll("fatal.events");
  EXPECT_NE(file.find(" 768 "), std::string::npos);
  EXPECT_NE(file.find(" 769 "), std::string::npos);  // the release, recorded before writing
  EXPECT_NE(file.find("#key released 'q'\n"), std::string::npos);
  std::string layout, events, error;
  EXPECT_TRUE(sre::readEventsFile("fatal.events", layout, events, error)) << error;
}

TEST_F(Recording, LayoutTravelsWithTheRecording) {
  ImGui::GetIO().IniFilename = "imgui.ini";
  r->runEventLoopPasses(2);  // window "w" now has settings
  ASSERT_TRUE(record("layout.events"));
  push(motion(300, 300));
  r->runEventLoopPasses(2);
  ASSERT_TRUE(r->stopRecordingEvents(nullptr));
  const std::string file = readAll("layout.events");
  const std::string head = "# File containing imgui.ini file and recorded SDL events for playback\n#\n# imgui.ini size:\n";
  ASSERT_EQ(file.rfind(head, 0), 0u) << file;
  const size_t size = std::stoul(file.substr(head.size()));
  const size_t layoutStart = file.find("# imgui.ini file:\n") + 18;
  EXPECT_NE(file.substr(layoutStart, size).find("[Window][w]\n"), std::string::npos);
  EXPECT_EQ(file.substr(layoutStart + size, 23), "# Recorded SDL events:\n");
  std::string error;
  ASSERT_TRUE(startPlayback("layout.events", error)) << error;
  while (r->playingEvents()) r->runEventLoopPasses(1);
}

TEST_F(Recording, HeldInputThatNeverComesUpGivesUpAfter31Passes) {
  std::ostringstream whole;
  sre::writeEventsFile(whole, nullptr, "3 768 0 1 1 0 0 0 4 97 0 #key pressed 'a'\n4 #no event\n5 #no event\n");
  std::ofstream("held.events") << whole.str();
  std::string error;
  ASSERT_TRUE(startPlayback("held.events", error)) << error;
  r->runEventLoopPasses(2);
  ASSERT_TRUE(r->isKeyPressed('a'));
  r->setPausePlayingEvents(true);  // no groups and no sleeping: the passes run at once
  const int frame = r->getFrameNumber();
  std::string message;
  EXPECT_FALSE(r->processKeyPressedAndMouseDownEvents(&message));
  EXPECT_EQ(message, "Events are still in 'pressed' or 'down' state. This can cause severe issues in ImGui.");
  EXPECT_EQ(r->getFrameNumber(), frame + 31);
  r->setPausePlayingEvents(false);
}

TEST_F(Recording, ThreeLargeUserMovesAbortPlayback) {
  std::string lines;
  for (int f = 1; f <= 60; ++f) lines += std::to_string(f) + " #no event\n";
  std::ostringstream whole;
  sre::writeEventsFile(whole, nullptr, lines);
  std::ofstream("long.events") << whole.str();
  std::string error;

  // Two large moves, then quiet: no abort, and the count starts again.
  ASSERT_TRUE(startPlayback("long.events", error)) << error;
  for (int x : {0, 50, 100}) {
    push(motion(x, 0));
    r->runEventLoopPasses(1);
  }
  r->runEventLoopPasses(12);
  for (int x : {150, 200, 250}) {
    push(motion(x, 0));
    r->runEventLoopPasses(1);
  }
  EXPECT_FALSE(r->playingEventsAborted());
  EXPECT_TRUE(r->playingEvents());
  // A third within ten frames aborts; the next pass ends playback.
  push(motion(300, 0));
  r->runEventLoopPasses(1);
  EXPECT_TRUE(r->playingEventsAborted());
  r->runEventLoopPasses(1);
  EXPECT_FALSE(r->playingEvents());
}

TEST_F(Recording, CapturedFramesBecomeUprightNumberedPngs) {
  r->writeCapturedImages("none");  // nothing held: no output, no file
  EXPECT_FALSE(std::ifstream("none1.png").good());
  std::vector<glm::ivec2> sizes;
  r->frameRender = [&] {
    const glm::ivec2 size = r->getDrawableSize();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 0, 1);  // top half red
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, size.x, size.y / 2);  // bottom half green
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    r->captureFrame(nullptr, true);
    sizes.push_back(size);
  };
  r->runEventLoopPasses(2);
  r->setWindowSize({320, 200});
  SDL_Delay(50);
  r->runEventLoopPasses(2);
  ASSERT_EQ(r->numCapturedImages(), 4);
  // The frames drawn while writing capture too; only the four held before are written.
  testing::internal::CaptureStdout();
  r->writeCapturedImages("capture");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Writing images to filesystem...\n");
  for (int i = 0; i < 4; ++i) {
    const std::string name = "capture" + std::to_string(i + 1) + ".png";
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(name.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << name;
    EXPECT_EQ(w, sizes[static_cast<size_t>(i)].x) << name;
    EXPECT_EQ(h, sizes[static_cast<size_t>(i)].y) << name;
    const unsigned char* top = pixels;
    const unsigned char* bottom = pixels + static_cast<size_t>(h - 1) * static_cast<size_t>(w) * 4;
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[1], 255);
    stbi_image_free(pixels);
  }
  EXPECT_NE(sizes.front(), sizes.back());
  EXPECT_EQ(r->numCapturedImages(), 8);
  EXPECT_FALSE(std::ifstream("capture5.png").good());
}

}  // namespace
