/*
 * Runs an application's window: it sets up SDL and the renderer, turns live or recorded input into
 * callbacks, draws frames, and can record input and save pictures. A loop calls frame() once a
 * pass, which takes events, runs frameUpdate, hands over the input that waited for it, runs
 * frameRender and swaps. Live and recorded events both go through processEvents, which may hold
 * them, and reach the application through deliverEvent. frameNumber ties the parts together: it
 * dates the recorded lines, groups them again on playback, and tells minimal rendering how long
 * ago the last input came. InitBuilder::build must succeed before the loops do anything.
 */
#include "sre/SDLRenderer.hpp"

#include "sre/RenderPass.hpp"
#include "sre/Texture.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image_write.h>

#include "EventTimes.hpp"
#include "ImGuiPlatform.hpp"
#include "sre/EventsFile.hpp"
#include "sre/InputEvents.hpp"
#include "sre/Log.hpp"
#include "sre/Renderer.hpp"

// The returned PNG is a heap block that the caller has to release with free, as
// writeCapturedImages does.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride_bytes, int x, int y,
                                                int n, int* out_len);

namespace sre {

// Set by the constructor and cleared by the destructor, so with two objects it points to the one
// constructed last.
SDLRenderer* SDLRenderer::instance = nullptr;

namespace {

using Clock = std::chrono::steady_clock;

// Taken from a steady clock, so a change of the system time can't make a frame statistic negative.
float millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<float, std::milli>(Clock::now() - start).count();
}

// The last pass gives up before it waits, so at most 30 waits of kReleaseDelayMs happen: about 3
// seconds for a key that stays down.
constexpr int kReleasePasses = 31;
constexpr Uint32 kReleaseDelayMs = 100;
// Within a release pass the queue is looked at this often for a key or button let go.
constexpr Uint32 kReleasePollMs = 2;
// In window points along either axis, between two live pointer motions during playback. Exactly 10
// is still small.
constexpr int kLargeMotionPoints = 10;
// Large motions are forgotten once more than this many frames have gone by since the last one.
constexpr int kLargeMotionFrames = 10;
// A window with nothing to draw waits this long at most for the next event.
constexpr int kIdleWaitMs = 250;

const char* const kStillPressed =
    "Events are still in 'pressed' or 'down' state. This can cause severe issues in ImGui.";

// The line shown when SDL reaches no display: the display asked for (DISPLAY) and SDL's reason.
std::string noDisplayMessage(const char* display, const std::string& reason) {
  // An empty DISPLAY counts as unset, so the message doesn't end in a blank name.
  std::string text = display != nullptr && *display != '\0' ? std::string("Cannot open the display ") + display
                                                            : std::string("Cannot open a display (DISPLAY is not set)");
  return text + ": " + (reason.empty() ? std::string("no reason given") : reason);
}

}  // namespace

// Each callback gets a default that does nothing, or for quitEvent stops the loop, so the code
// below calls them without testing for an empty function. An application that assigns an empty one
// takes that guarantee away.
SDLRenderer::SDLRenderer() {
  instance = this;
  windowTitle = std::string("sre ") + std::to_string(Renderer::sre_version_major) + "." +
                std::to_string(Renderer::sre_version_minor) + "." + std::to_string(Renderer::sre_version_point);
  frameUpdate = [](float) {};
  frameRender = [] {};
  windowMaximized = [] {};
  windowRestored = [] {};
  windowSizeChanged = [] {};
  // Going through stopEventLoop, a closed window also finishes a running recording.
  quitEvent = [this] { stopEventLoop(); };
  keyEvent = [](SDL_Event&) {};
  mouseEvent = [](SDL_Event&) {};
  controllerEvent = [](SDL_Event&) {};
  joystickEvent = [](SDL_Event&) {};
  touchEvent = [](SDL_Event&) {};
  otherEvent = [](SDL_Event&) {};
}

SDLRenderer::~SDLRenderer() {
  // The renderer was built on the window, so it goes first. instance still points here while it is
  // deleted, and SDL_Quit comes last because the cursor and the window need SDL to be freed.
  delete renderer;
  renderer = nullptr;
  instance = nullptr;
  if (cursor != nullptr) SDL_FreeCursor(cursor);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
}

// [SECTION] Builder

SDLRenderer::InitBuilder SDLRenderer::init() { return InitBuilder(this); }

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withSdlWindowFlags(uint32_t flags) {
  sdlWindowFlags = flags;
  return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withWindowsDpiScaling(bool enabled) {
  windowsDpiScaling = enabled;
  return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withMinimalRendering(bool enabled) {
  minimalRendering = enabled;
  return *this;
}

// Brings up SDL, the window and the renderer in that order. On failure it returns false and fills
// error if one was passed. The window and renderer pointers are null again then, so build can be
// tried once more.
bool SDLRenderer::InitBuilder::build(InitError* error) {
  SDLRenderer& r = *sdlRenderer;
  // A second build reports success and leaves the existing window alone; the settings of the new
  // builder have no effect.
  if (r.running || r.window != nullptr) return true;
  const auto fail = [error](std::string message, std::string detail) {
    if (error != nullptr) *error = {std::move(message), std::move(detail)};
    return false;
  };
  // The hint has to be in place before the video system starts, which reads it then.
  if (windowsDpiScaling) SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "1");
  // Without sound or game devices (a display server without audio) the window still comes up.
  std::string initError;
  // The smaller set of subsystems is tried after the full one fails, and an error is kept just
  // when both fail.
  if (SDL_Init(sdlInitFlags) != 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    initError = SDL_GetError();
  }
  // Without a reachable display SDL falls back to a window nobody can see (the offscreen or dummy
  // driver), and the program would wait there for ever: that is no display, unless asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisibleDriver =
      driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  // Setting SDL_VIDEODRIVER counts as asking for an invisible driver, which lets tests run without
  // a display.
  if (invisibleDriver && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    // SDL's reason for the display's own driver, which the fallback hides.
    SDL_VideoQuit();
    // Starting the x11 driver by name makes SDL report why it fails. If it does start, the display
    // was not the trouble, and the message names the driver that SDL had picked instead.
    if (SDL_VideoInit("x11") != 0) {
      initError = SDL_GetError();
    } else {
      SDL_VideoQuit();
      if (driver != nullptr) initError = std::string("only the video driver ") + driver + " came up";
    }
    return fail(noDisplayMessage(SDL_getenv("DISPLAY"), initError), "");
  }
  // SDL reads these attributes when it creates the window and its context, so they must be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, glMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  r.window = SDL_CreateWindow(r.windowTitle.c_str(), r.windowPosition.x, r.windowPosition.y, r.windowSize.x,
                              r.windowSize.y, sdlWindowFlags);
  if (r.window == nullptr) return fail(kNoOpenGl, SDL_GetError());
  r.renderer = new Renderer(r.window, vsync, maxSceneLights);
  // The renderer object exists even when it got no context, so the message is copied out before it
  // is deleted, and the window goes after it.
  if (!r.renderer->hasContext()) {
    std::string message = r.renderer->contextError();
    delete r.renderer;
    r.renderer = nullptr;
    SDL_DestroyWindow(r.window);
    r.window = nullptr;
    return fail(std::move(message), "");
  }
  r.minimalRendering = minimalRendering;
  detail::eventTimesStart();
  // Read once here. The loops go by this value, not by the window's present state.
  r.hiddenWindow = (SDL_GetWindowFlags(r.window) & SDL_WINDOW_HIDDEN) != 0;
  return true;
}

// [SECTION] Loop

void SDLRenderer::startEventLoop() {
  if (window == nullptr) {
    LOG_INFO("SDLRenderer::init() not called");
    return;
  }
  // loopBody gets running by reference, so stopEventLoop, called from a callback, ends the loop
  // after the pass in progress. The -1 means no limit on passes.
  running = true;
  m_pacedLoop = true;
  loopBody(running, -1, true);
}

// Runs a counted number of passes without waiting between them, each told that timePerFrame has
// gone by, except the first, which gets 0. A negative count goes on until something stops the
// loop.
void SDLRenderer::runEventLoopPasses(int passes) {
  if (window == nullptr) {
    LOG_INFO("SDLRenderer::init() not called");
    return;
  }
  running = true;
  // A sub-loop started from a callback takes its pacing from this flag, so it runs unpaced as
  // well.
  m_pacedLoop = false;
  loopBody(running, passes, false);
  running = false;
  m_pacedLoop = true;
}

// Shared by the main loop and the sub-loop. flag is the running flag of the one or the other and
// is tested before each pass, so a pass under way is finished. The dt measured after one pass is
// handed to the next.
void SDLRenderer::loopBody(bool& flag, int maxPasses, bool paced) {
  Clock::time_point last = Clock::now();
  float dt = 0.0f;
  for (int pass = 0; flag && (maxPasses < 0 || pass < maxPasses); ++pass) {
    frame(dt);
    // A hidden window has nobody watching: its frames are counted, not timed, so a replay runs as
    // fast as the machine allows and gives the same frames on a slow one.
    if (!paced || hiddenWindow) {
      dt = timePerFrame;
      continue;
    }
    // Nothing drawn and no input: wait for the next event instead of polling every frame time. A
    // playback feeds its events from the file and goes on.
    if (m_idlePass && !m_playingBackEvents) {
      // With a null event SDL leaves what arrives in the queue, so the next pass still polls it.
      // last is set anew afterwards, or the wait would count as frame time and the application
      // would see a jump of up to a quarter of a second.
      SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
      last = Clock::now();
      dt = timePerFrame;
      continue;
    }
    Clock::time_point t = Clock::now();
    dt = std::chrono::duration<float>(t - last).count();
    // The delay is cut to whole milliseconds, so it may take several turns. With timePerFrame
    // 0.016667 and dt 0.004 there are 12.667 ms left and it sleeps 12; the rest then gives
    // SDL_Delay(0), which repeats until the time is up. Minimal rendering adds 1 ms, sleeping
    // slightly too long instead of spinning.
    while (timePerFrame > dt) {
      SDL_Delay(static_cast<Uint32>((timePerFrame - dt) * 1000.0f) + (minimalRendering ? 1 : 0));
      t = Clock::now();
      dt = std::chrono::duration<float>(t - last).count();
    }
    last = t;
  }
}

bool SDLRenderer::modalPopupOpen() const {
  // The context is tested first because ImGui looks up the popup in the current context.
  return ImGui::GetCurrentContext() != nullptr && ImGui::GetTopMostPopupModal() != nullptr;
}

// How many frames are still drawn after the last one that had input. With input at frame 100 and
// no modal popup, frames 101 to 106 are drawn and the pass that would be 107 is idle.
int SDLRenderer::minimumFramesNeededForImGuiDraw() const { return modalPopupOpen() ? 10 : 6; }

// One pass of a loop. frameNumber goes up at the end and stays as it is when the pass returns
// early, so idle and minimized passes take no number.
void SDLRenderer::frame(float deltaTimeSec) {
  const Clock::time_point start = Clock::now();
  m_idlePass = false;
  recordPassLine();  // a pass inside another's update comes after that one
  getAndProcessEvents();
  // Events were taken before this test, so the event that restores the window gets through.
  if (minimized) {
    m_idlePass = true;
    return;
  }
  const int w = minimumFramesNeededForImGuiDraw();
  const bool recording = m_recordingEvents && !m_pauseRecordingEvents;
  if (minimalRendering) {
    // Key events that wait for a later widget frame count as held input.
    if (appUpdated || !m_keysPressed.empty() || m_mouseButtonDown || detail::imguiPlatformInputWaiting()) {
      // When an event was processed in this pass, lastEventFrameNumber already equals frameNumber
      // and the event's own line stands for the frame. An empty line is needed when something
      // else, such as appUpdated or a held key, caused it.
      if (recording && frameNumber != lastEventFrameNumber) recordFrame();
      lastEventFrameNumber = frameNumber;
      appUpdated = false;
    }
    // The early return skips frameUpdate too, not just the drawing. An application that changes
    // without input has to set appUpdated to be drawn.
    if (frameNumber > lastEventFrameNumber + w) {
      lastFrameStats = {millisecondsSince(start), 0.0f, 0.0f};
      m_idlePass = true;
      return;
    }
  }
  const float eventMs = millisecondsSince(start);
  // Playback gives the widgets the same time step each frame, so that their timing doesn't depend
  // on the speed of the machine.
  detail::imguiPlatformSetFixedDeltaTime(m_playingBackEvents ? timePerFrame : 0.0f);
  // A pass without events of its own, shortly after the last one, is recorded as an empty frame,
  // before the frames, passes and events that its update makes itself (reading a file, say): the
  // replay takes one recorded frame each pass.
  if (recording && lastEventFrameNumber < frameNumber && frameNumber <= lastEventFrameNumber + w) {
    m_passLineFrame = frameNumber;
  }
  frameUpdate(deltaTimeSec);
  deliverOrderedInput(true);
  const float updateMs = millisecondsSince(start) - eventMs;
  frameRender();
  const float renderMs = millisecondsSince(start) - eventMs - updateMs;
  lastFrameStats = {eventMs, updateMs, renderMs};
  // An event processed during the update has a line with this frame number or a later one, so no
  // empty line is added then. If the update already had the line written, m_passLineFrame is -1
  // and recordPassLine writes nothing.
  if (lastEventFrameNumber < m_passLineFrame) recordPassLine();
  m_passLineFrame = -1;
  renderer->swapWindow();
  ++frameNumber;
  m_windowChanged = false;
}

// Runs a second loop inside a callback of the first and returns when stopEventSubLoop or
// stopEventLoop clears its flag. It does nothing outside a running main loop, and one sub-loop
// can't start another.
void SDLRenderer::startEventSubLoop() {
  if (!running) return;
  if (subLoopRunning) {
    LOG_INFO("Multiple simultaneous render sub-loops attempted");
    return;
  }
  subLoopRunning = true;
  loopBody(subLoopRunning, -1, m_pacedLoop);
}

void SDLRenderer::stopEventSubLoop() { subLoopRunning = false; }

// Both flags are cleared, so a sub-loop inside the main loop unwinds as well. Finishing the
// recording can process more events, one of which may call this again; stopRecordingEvents returns
// at once in that case.
void SDLRenderer::stopEventLoop() {
  running = false;
  subLoopRunning = false;
  if (m_recordingEvents) {
    std::string message;
    if (!stopRecordingEvents(&message)) LOG_ERROR("%s", message.c_str());
  }
}

// Draws a frame from inside other work without taking events, so a long handler can show progress.
// The application sees a time step of 0.
void SDLRenderer::drawFrame() {
  if (minimized || renderer == nullptr) return;
  // The pass around this one may still owe its empty line, which has to stand in the file before
  // anything this frame records.
  recordPassLine();
  frameUpdate(0.0f);
  deliverOrderedInput(true);
  frameRender();
  ++frameNumber;
  renderer->swapWindow();
  m_windowChanged = false;
}

// [SECTION] Window

void SDLRenderer::setWindowTitle(std::string title) {
  windowTitle = std::move(title);
  if (window != nullptr) SDL_SetWindowTitle(window, windowTitle.c_str());
}

void SDLRenderer::setWindowSize(glm::ivec2 size) {
  // Kept even without a window, since build creates the window from these values.
  windowSize = size;
  if (window != nullptr) SDL_SetWindowSize(window, size.x, size.y);
}

void SDLRenderer::setWindowPosition(glm::ivec2 position) {
  windowPosition = position;
  if (window != nullptr) SDL_SetWindowPosition(window, position.x, position.y);
}

glm::ivec2 SDLRenderer::getWindowSize() { return renderer != nullptr ? renderer->getWindowSize() : windowSize; }

glm::ivec2 SDLRenderer::getWindowSizeInPixels() {
  return renderer != nullptr ? renderer->getWindowSizeInPixels() : windowSize;
}

glm::ivec2 SDLRenderer::getDrawableSize() { return renderer != nullptr ? renderer->getDrawableSize() : windowSize; }

// Pixels per point, taken from the height: 1600 pixels over 800 points give 2. A window without
// height gives 1, which avoids the division by zero.
float SDLRenderer::getDisplayScale() {
  const glm::ivec2 points = getWindowSize();
  if (points.y <= 0) return 1.0f;
  return static_cast<float>(getWindowSizeInPixels().y) / static_cast<float>(points.y);
}

bool SDLRenderer::isFullscreen() {
  return window != nullptr && (SDL_GetWindowFlags(window) & 0x1001) != 0;
}

void SDLRenderer::setFullscreen(bool enabled) {
  if (window == nullptr || isFullscreen() == enabled) return;
  // The XOR turns the two bits over: 0 becomes 0x1001 to enter fullscreen, and 0x1001 becomes 0 to
  // leave it.
  const Uint32 flags = (SDL_GetWindowFlags(window) ^ 0x1001) & 0x1001;
  if (SDL_SetWindowFullscreen(window, flags) != 0) {
    std::fprintf(stderr, "Toggling fullscreen mode failed: %s\n", SDL_GetError());
  }
}

void SDLRenderer::setMouseCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool SDLRenderer::isMouseCursorVisible() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

// Locking also hides the cursor. Unlocking leaves its visibility setting alone, so a caller that
// wants it back calls setMouseCursorVisible.
bool SDLRenderer::setMouseCursorLocked(bool locked) {
  if (locked) setMouseCursorVisible(false);
  return SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) == 0;
}

bool SDLRenderer::isMouseCursorLocked() { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

// [SECTION] Cursor

namespace {

SDL_SystemCursor systemCursor(Cursor c) {
  switch (c) {
    case Cursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case Cursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case Cursor::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case Cursor::Arrow:
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

}  // namespace

// Begin and End come in pairs and do not nest: one cursor is held at a time, and a second Begin
// logs an error and replaces it.
void SDLRenderer::Begin(Cursor c) {
  const int kind = static_cast<int>(c);
  if (kind < 0 || kind > 3) {
    LOG_ERROR("Invalid mouse cursor passed to SDLRenderer::Begin");
    return;
  }
  // The message follows what was asked for, not whether SDL could make the last cursor.
  if (cursorType != Cursor::Arrow) LOG_ERROR("Last mouse cursor not freed in SDLRenderer::Begin");
  if (cursor != nullptr) SDL_FreeCursor(cursor);
  cursor = SDL_CreateSystemCursor(systemCursor(c));
  // Set even if SDL made no cursor, so that the matching End finds the kind it expects.
  cursorType = c;
  if (cursor != nullptr) SDL_SetCursor(cursor);
}

// A mismatch is logged, but the arrow comes back either way, so a wrong pair can't leave a wait
// cursor behind.
void SDLRenderer::End(Cursor c) {
  if (c != cursorType && cursorType != Cursor::Arrow) {
    LOG_ERROR("Ending cursor not same as starting cursor in SDLRenderer");
  }
  SetArrowCursor();
}

void SDLRenderer::setWindowIcon(std::shared_ptr<Texture> texture) {
  if (!texture || window == nullptr) return;
  // The surface made below points into this vector instead of copying it, so the vector has to
  // outlive the surface.
  std::vector<char> pixels = texture->getRawImage();
  // The bytes are R, G, B, A in memory, whatever the machine's word order.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), texture->getWidth(), texture->getHeight(),
                                                            32, texture->getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

void SDLRenderer::SetArrowCursor() {
  if (cursor != nullptr) SDL_FreeCursor(cursor);
  cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  cursorType = Cursor::Arrow;
  if (cursor != nullptr) SDL_SetCursor(cursor);
}

// [SECTION] Input

// Presses, releases and keys come dated when the user made them, where the window system says so
// (EventTimes.hpp); its own events stay here.
std::vector<SDL_Event> SDLRenderer::pollLiveEvents() {
  std::vector<SDL_Event> events;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (detail::eventTimesTake(e)) events.push_back(e);
  }
  return events;
}

// Live events are processed when nothing is playing. A paused playback reads and drops them, and a
// running one uses them just to see whether the user takes over, then processes one recorded
// frame.
void SDLRenderer::getAndProcessEvents() {
  if (!m_playingBackEvents) {
    std::vector<SDL_Event> events = pollLiveEvents();
    processEvents(events);
    return;
  }
  if (m_pausePlayingEvents) {
    pollLiveEvents();
    return;
  }
  applyAbortRule(pollLiveEvents());
  std::vector<SDL_Event> group = getRecordedEventsForNextFrame();
  processEvents(group);
  ManageMouseMotionLoggingForPlayback();
  // Drops events that the replay itself set off, such as the motion from SDL_WarpMouseInWindow,
  // before the next pass can take them for the user's.
  pollLiveEvents();
}

// Processes events without drawing until no key or mouse button is down. It returns false, with a
// message if one is wanted, when something is still down after kReleasePasses passes.
bool SDLRenderer::processKeyPressedAndMouseDownEvents(std::string* message) {
  for (int pass = 1;; ++pass) {
    if (m_keysPressed.empty() && !m_mouseButtonDown) return true;
    std::vector<SDL_Event> events;
    if (m_playingBackEvents) {
      // A paused playback supplies nothing, so the passes run out quickly and the result is false
      // if anything is down.
      if (!m_pausePlayingEvents) events = getRecordedEventsForNextFrame();
    } else {
      events = pollLiveEvents();
    }
    recordPassLine();
    // Each pass takes its own frame number before its events are recorded, so playback, which
    // groups lines by that number, replays the releases in separate passes too.
    ++frameNumber;
    processEvents(events);
    if (pass == kReleasePasses) {
      if (message != nullptr) *message = kStillPressed;
      return false;
    }
    // A hidden window has nobody to let go of a key: its passes are counted, not timed.
    if (!m_playingBackEvents && !hiddenWindow && (!m_keysPressed.empty() || m_mouseButtonDown)) {
      awaitRelease(kReleaseDelayMs);
    }
  }
}

// A key or button let go ends the wait: the work that waits for it starts then, not at the end of
// the pass (a hand holds a key for tens of milliseconds).
void SDLRenderer::awaitRelease(Uint32 ms) {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    // SDL_PeepEvents looks at the queue as it stands, so new events have to be pumped in first.
    // The peeks leave the release where it is for the next poll to take.
    SDL_PumpEvents();
    SDL_Event e;
    if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_KEYUP, SDL_KEYUP) > 0 ||
        SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP) > 0) {
      return;
    }
    // Unsigned subtraction stays right when the tick counter wraps round to 0.
    const Uint32 waited = SDL_GetTicks() - start;
    if (waited >= ms) return;
    // The last sleep is cut to fit: after 99 of 100 ms it sleeps 1 ms, not 2.
    SDL_Delay(std::min(kReleasePollMs, ms - waited));
  }
}

// Answers from the keys the application has been given. m_keysPressed, which isKeyDownNow uses, is
// updated earlier, when an event is registered. The two differ while a key waits for a widget
// frame or is held, and a handler that asks here sees the keys as they were at its own event.
bool SDLRenderer::isKeyPressed(SDL_Keycode key) const { return isKeyHeld(m_keysDelivered, key); }

void SDLRenderer::addKeyPressed(SDL_Keycode key) { sre::addKeyPressed(m_keysPressed, key); }

void SDLRenderer::removeKeyPressed(SDL_Keycode key) { sre::removeKeyPressed(m_keysPressed, key); }

bool SDLRenderer::isHotKeyComboPanning() const { return sre::isHotKeyComboPanning(m_keysPressed); }

bool SDLRenderer::isHotKeyCombo(const SDL_Event& e) const { return sre::isHotKeyCombo(e, m_keysDelivered); }

// Keeps m_keysPressed and m_mouseButtonDown, which minimal rendering and the wait for releases go
// by. One flag covers all the mouse buttons and follows the latest press or release.
void SDLRenderer::registerEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    if (e.key.state == SDL_PRESSED) {
      addKeyPressed(e.key.keysym.sym);
    } else {
      removeKeyPressed(e.key.keysym.sym);
    }
  }
  if (e.type == SDL_MOUSEBUTTONDOWN) m_mouseButtonDown = true;
  if (e.type == SDL_MOUSEBUTTONUP) m_mouseButtonDown = false;
}

void SDLRenderer::transformEventCoordinatesFromPointsToPixels(SDL_Event& e) {
  if (!sre::transformEventCoordinatesFromPointsToPixels(e, getDisplayScale())) {
    if (e.type >= 1536 && e.type <= 1542) {
      LOG_ERROR("Joystick coordinates not scaled to content scale as requested.");
    } else {
      LOG_ERROR("Controller coordinates not scaled to content scale as requested.");
    }
  }
}

// Keys and characters the widgets have not shown yet (typed with the line that starts the work,
// say) are held with what comes later, before it: taken as they came, they would be lost on the
// widgets' frames drawn during the work.
void SDLRenderer::holdInput(std::function<bool(const SDL_Event&)> takes, std::function<bool(const SDL_Event&)> follows) {
  // takes picks the events to hold, and follows picks those to hold as well once one is held. They
  // stay in place after this call, and processEvent asks them about each later event.
  m_holdInput = std::move(takes);
  m_holdFollowing = std::move(follows);
  if (ImGui::GetCurrentContext() == nullptr) return;
  // Taken back in the order they came: what follows a taken event is taken with it.
  bool anyTaken = false;
  const auto picks = [this, &anyTaken](const SDL_Event& e) {
    // An event that merely follows is picked after a taken one, not before: if follows accepts X
    // and takes accepts K, the order X K X gives up K and the second X.
    const bool pick = m_holdInput(e) || (anyTaken && m_holdFollowing && m_holdFollowing(e));
    anyTaken = anyTaken || pick;
    return pick;
  };
  std::vector<HeldEvent> back;
  for (const detail::TakenBackEvent& t : detail::imguiPlatformTakeBack(picks)) {
    // These went through processEvent before, so they are marked as seen and registered. Otherwise
    // they would be recorded and scaled a second time when they are let go.
    back.push_back({t.event, true, true, t.delivered});
  }
  // Put at the front because they came before whatever is held already.
  m_heldInput.insert(m_heldInput.begin(), back.begin(), back.end());
}

bool SDLRenderer::isKeyDownNow(SDL_Keycode key) const { return isKeyHeld(m_keysPressed, key); }

// A release waits with its press, and only then; pressRegistered: that press was registered when it
// came (it was taken back from the widgets).
bool SDLRenderer::holdsEvent(const SDL_Event& e, bool* pressRegistered) {
  if (!m_holdInput) return false;
  if (e.type == SDL_KEYUP) {
    // Searched from the newest back. If the latest held event of this key is a press, the release
    // belongs to it and waits too. If it is a release, that press already has its partner. With no
    // match the press has gone through, and its release must follow or the key would seem stuck.
    for (auto it = m_heldInput.rbegin(); it != m_heldInput.rend(); ++it) {
      const SDL_Event& held = it->event;
      if ((held.type == SDL_KEYDOWN || held.type == SDL_KEYUP) && held.key.keysym.sym == e.key.keysym.sym) {
        if (pressRegistered != nullptr) *pressRegistered = held.type == SDL_KEYDOWN && it->registered;
        return held.type == SDL_KEYDOWN;
      }
    }
    return false;
  }
  return m_holdInput(e) || (!m_heldInput.empty() && m_holdFollowing && m_holdFollowing(e));
}

void SDLRenderer::processEvents(std::vector<SDL_Event>& events) {
  // Input held until now comes first.
  if (!m_holdInput && !m_heldInput.empty()) {
    // Moved to a local list first: processEvent can append to m_heldInput, and so can a handler
    // that starts a new hold, which would upset a loop over the member itself.
    std::vector<HeldEvent> held;
    held.swap(m_heldInput);
    for (HeldEvent& h : held) processEvent(h);
  }
  for (SDL_Event& e : events) {
    HeldEvent h{e, false, false, false};
    processEvent(h);
    // The event is written back because processing may have scaled its coordinates.
    e = h.event;
  }
  deliverOrderedInput(false);
}

// seen: the event was processed before it was held (taken back from the widgets): it is recorded,
// registered and transformed already, and the application has it where delivered says so.
void SDLRenderer::processEvent(HeldEvent& h) {
  SDL_Event& e = h.event;
  bool pressRegistered = false;
  if (holdsEvent(e, &pressRegistered)) {
    // The release of a key taken back is registered as it comes: the keys down stay as the window
    // system has them (the work's wait for released keys ends with it).
    if (pressRegistered && !h.registered) {
      registerEvent(e);
      h.registered = true;
    }
    m_heldInput.push_back(h);
    return;
  }
  const bool widgets = ImGui::GetCurrentContext() != nullptr;
  // Keeps minimal rendering drawing for the next few frames.
  lastEventFrameNumber = frameNumber;
  // Recorded before the coordinates are scaled, because a replayed event comes through here again
  // and is scaled then. In the other order it would be scaled twice.
  if (!h.seen && m_recordingEvents && !m_pauseRecordingEvents) recordEvent(e);
  if (!h.registered) registerEvent(e);
  if (widgets) {
    ImGuiIO& io = ImGui::GetIO();
    const bool navOn = (io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) != 0;
    if (isHotKeyComboPanning()) {
      if (navOn) {
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
        // Remembers that navigation was switched off here, so that the end of panning doesn't
        // switch it on for an application that had it off.
        navSuspendedForPanning = true;
      }
    } else if (navSuspendedForPanning) {
      io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
      navSuspendedForPanning = false;
    }
  }
  if (!h.seen) transformEventCoordinatesFromPointsToPixels(e);
  if (widgets) detail::imguiPlatformProcessEvent(e, h.seen && h.delivered);
  // Events that the widgets put in order reach the application later, through deliverOrderedInput.
  // The others, and all of them when there is no ImGui context, are delivered at once unless they
  // were seen before.
  const bool orderedByWidgets = widgets && detail::imguiPlatformOrdersEvent(e);
  if (!orderedByWidgets && !h.seen) deliverEvent(e);
}

// Keys and the mouse reach the application as they join a widget frame, and those that waited for
// one after the frame update that acts on the input before them: a click on the canvas acts after a
// console line entered before it. Taken one at a time, so that frames drawn by a handler keep the
// order.
void SDLRenderer::deliverOrderedInput(bool frameUpdated) {
  if (ImGui::GetCurrentContext() == nullptr) return;
  SDL_Event e;
  while (detail::imguiPlatformNextJoinedEvent(e, frameUpdated)) deliverEvent(e);
}

// The widgets' claim on the mouse, decided for each event where it happens: the widgets' own
// capture flag dates from their last frame and misses a pointer that moved and pressed since (a
// quick click, a recorded one), and a release that comes after the widget closed.
bool SDLRenderer::mouseEventForApplication(const SDL_Event& e) {
  // m_pressOwner notes for each button who got its press, and that owner keeps the drag and the
  // release wherever the pointer goes. A drag begun on the canvas can thus cross a widget without
  // being cut off.
  const auto held = [this](PressOwner owner) {
    return std::find(std::begin(m_pressOwner), std::end(m_pressOwner), owner) != std::end(m_pressOwner);
  };
  const bool popupOpen = detail::imguiPopupOpen();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      // A press of a button still marked (its release was lost) starts afresh.
      if (e.button.button < std::size(m_pressOwner)) m_pressOwner[e.button.button] = PressOwner::None;
      // While the widgets hold one button, a press of another goes to them as well, even outside
      // their area.
      const bool widgets = held(PressOwner::Widgets) ||
                           detail::imguiWidgetsTakePoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button < std::size(m_pressOwner)) {
        m_pressOwner[e.button.button] = widgets ? PressOwner::Widgets : PressOwner::Application;
      }
      return !widgets;
    }
    case SDL_MOUSEBUTTONUP: {
      // A button number beyond the table has no owner on record, so its release goes by the popups
      // and the other buttons.
      if (e.button.button >= std::size(m_pressOwner)) return !popupOpen && !held(PressOwner::Widgets);
      const PressOwner owner = m_pressOwner[e.button.button];
      m_pressOwner[e.button.button] = PressOwner::None;
      // A release whose press the application didn't get is kept from it, so it never sees a
      // release out of nowhere from a button in the table.
      return owner == PressOwner::Application && !popupOpen;
    }
    case SDL_MOUSEMOTION:
      if (held(PressOwner::Widgets) || popupOpen) return false;
      return held(PressOwner::Application) ||
             !detail::imguiWidgetsTakePoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    default: {
      // Among the events deliverEvent sends here, this is the wheel. It is judged by the widgets'
      // pointer position rather than by a position of its own.
      if (held(PressOwner::Widgets)) return false;
      const ImVec2 p = ImGui::GetIO().MousePos;
      return !detail::imguiWidgetsTakePoint(p.x, p.y);
    }
  }
}

// Discards keys, text, clicks and wheel turns that are still waiting, except those keep accepts;
// an empty keep discards them all. Releases stay, so that a key or button pressed earlier doesn't
// remain down.
void SDLRenderer::dropPendingPresses(const std::function<bool(const SDL_Event&)>& keep) {
  SDL_PumpEvents();
  const auto stays = [](void* keep, SDL_Event* e) -> int {
    const bool press = e->type == SDL_KEYDOWN || e->type == SDL_TEXTEDITING || e->type == SDL_TEXTINPUT ||
                       e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEWHEEL;
    const auto& kept = *static_cast<const std::function<bool(const SDL_Event&)>*>(keep);
    return !press || (kept && kept(*e)) ? 1 : 0;
  };
  // SDL calls the filter before this returns, so the pointer to keep stays valid. The const_cast
  // is there for SDL's void* parameter, and the filter reads it as const again. A result of 1
  // leaves the event in the queue.
  SDL_FilterEvents(stays, const_cast<std::function<bool(const SDL_Event&)>*>(&keep));
  if (ImGui::GetCurrentContext() != nullptr) detail::imguiPlatformDropPendingPresses(keep);
}

// Hands one event to the application, unless the widgets claim it, and updates the state that goes
// with it. An event that no case or range matches goes to otherEvent.
void SDLRenderer::deliverEvent(SDL_Event& e) {
  const bool imguiContext = ImGui::GetCurrentContext() != nullptr;
  switch (e.type) {
    case SDL_QUIT:
      quitEvent();
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SHOWN:
          // Tells the application that the window needs attention. It is cleared once a frame has
          // been drawn.
          m_windowChanged = true;
          break;
        default:
          break;
      }
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          m_windowChanged = true;
          // The window takes its recorded size before the callback runs, so the callback finds it
          // as it was when recorded.
          if (m_playingBackEvents) replayWindowChange(e);
          windowSizeChanged();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (m_playingBackEvents) replayWindowChange(e);
          minimized = true;
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
          m_windowChanged = true;
          if (m_playingBackEvents) replayWindowChange(e);
          windowMaximized();
          break;
        case SDL_WINDOWEVENT_RESTORED:
          m_windowChanged = true;
          if (m_playingBackEvents) replayWindowChange(e);
          minimized = false;
          windowRestored();
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.state == SDL_PRESSED) {
        // Updated before the widgets' claim is tested, so the keys stay right even when the
        // application doesn't get this event, and isHotKeyCombo below counts this key. A hot key
        // gets through although the widgets want the keyboard.
        sre::addKeyPressed(m_keysDelivered, e.key.keysym.sym);
      } else {
        sre::removeKeyPressed(m_keysDelivered, e.key.keysym.sym);
      }
      if (imguiContext && ImGui::GetIO().WantCaptureKeyboard && !isHotKeyCombo(e)) return;
      keyEvent(e);
      return;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      if (m_playingBackEvents && !hiddenWindow && e.type != SDL_MOUSEWHEEL) {
        // The event is in pixels by now and SDL moves the pointer in points: at scale 2, pixel
        // (300, 200) becomes point (150, 100). The point is remembered so that applyAbortRule can
        // tell this motion from the user's.
        const float s = getDisplayScale();
        const int x = static_cast<int>((e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x) / s);
        const int y = static_cast<int>((e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y) / s);
        m_lastWarpPosition = {x, y};
        SDL_WarpMouseInWindow(window, x, y);
      }
      if (imguiContext && !mouseEventForApplication(e)) return;
      mouseEvent(e);
      return;
    default:
      break;
  }
  if (e.type >= 1536 && e.type <= 1542) {
    joystickEvent(e);
  } else if (e.type >= 1616 && e.type <= 1621) {
    controllerEvent(e);
  } else if (e.type >= SDL_FINGERDOWN && e.type <= SDL_FINGERMOTION) {
    touchEvent(e);
  } else {
    otherEvent(e);
  }
}

// [SECTION] Recording and playback

bool SDLRenderer::setupEventRecorder(bool& record, bool& play, const std::string& fileName,
                                     std::string& errorMessage) {
  if (record && play) {
    std::fputs("assertion `!(recordingEvents && playingEvents)' failed", stderr);
    logAssert(__func__, __FILE__, __LINE__);
  }
  if (m_recordingEvents && m_playingBackEvents) {
    std::fputs("assertion `!(m_recordingEvents && m_playingBackEvents)' failed", stderr);
    logAssert(__func__, __FILE__, __LINE__);
  }
  if (play && !m_playingBackEvents) {
    if (m_recordingEvents) {
      errorMessage = "Attempted to play events while recording";
      play = false;
      return false;
    }
    if (!readRecordedEvents(fileName, errorMessage)) {
      play = false;
      return false;
    }
    return true;
  }
  if (record && !m_recordingEvents) {
    if (m_playingBackEvents) {
      errorMessage = "Attempted to record events while playing";
      record = false;
      return false;
    }
    m_recordingFileName = fileName;
    // An existing file is refused, so a recording can't overwrite an earlier one.
    if (std::ifstream(fileName).good()) {
      errorMessage = "Specified recording file '" + fileName + "' exists. Please move or delete the file.\n";
      record = false;
      return false;
    }
    // Creates the file now, so a path that can't be written is reported before the user starts and
    // not after the events have been collected.
    if (!std::ofstream(fileName).good()) {
      errorMessage = "Specified recording file '" + fileName + "' could not be opened for writing.\n";
      record = false;
      return false;
    }
    // str("") empties the text and clear() resets the error and end flags; one does not do the
    // other's part.
    m_recordingStream.str("");
    m_recordingStream.clear();
    return true;
  }
  return true;
}

bool SDLRenderer::startEventRecorder(bool& record, bool& play, const std::string& fileName,
                                     std::string& errorMessage) {
  if (!setupEventRecorder(record, play, fileName, errorMessage)) return false;
  if (record) startRecordingEvents();
  if (play) startPlayingEvents();
  return true;
}

void SDLRenderer::startRecordingEvents() {
  m_recordingEvents = true;
  m_hasIni = false;
  m_iniText.clear();
  m_iniSize = 0;
  if (ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().IniFilename != nullptr) {
    // Reading the layout from disk first makes the running widgets match what is recorded, so a
    // replay starts from the same layout. The text belongs to ImGui and is copied.
    ImGui::LoadIniSettingsFromDisk(ImGui::GetIO().IniFilename);
    size_t size = 0;
    const char* text = ImGui::SaveIniSettingsToMemory(&size);
    m_iniText.assign(text, size);
    m_iniSize = size;
    m_hasIni = true;
  }
}

// Needs the stream that readRecordedEvents filled.
void SDLRenderer::startPlayingEvents() {
  m_playingBackEvents = true;
  m_playingEventsAborted = false;
  ResetMouseMotionLoggingForPlayback();
}

// Waits for keys and buttons to be let go, then writes the layout and the collected lines to the
// file. If something stays down the file is still written and the result is false.
bool SDLRenderer::stopRecordingEvents(std::string* errorMessage) {
  if (!m_recordingEvents || m_stoppingRecording) return true;
  m_stoppingRecording = true;
  bool ok = true;
  std::string first;
  std::string releaseMessage;
  // m_recordingEvents is still true here, so the releases go into the recording and a replay
  // doesn't end with a key down. m_stoppingRecording stops a second call made by a handler in the
  // meantime.
  if (!processKeyPressedAndMouseDownEvents(&releaseMessage)) {
    ok = false;
    first = "While recording events to a file: " + releaseMessage;
    if (errorMessage != nullptr) *errorMessage = first;
  }
  std::ofstream out(m_recordingFileName, std::ios::binary | std::ios::trunc);
  if (!out) {
    const std::string text =
        "File '" + m_recordingFileName + "' could not be opened to writing events to playback file.\n";
    if (errorMessage != nullptr) {
      *errorMessage = ok ? text : "1st error message: " + first + "\n 2nd error message: " + text;
    }
    ok = false;
  } else {
    // A null layout means there was none to save, as opposed to one that is empty.
    writeEventsFile(out, m_hasIni ? &m_iniText : nullptr, m_recordingStream.str());
    out.close();
    m_recordingStream.str("");
    m_recordingStream.clear();
  }
  m_recordingEvents = false;
  m_stoppingRecording = false;
  return ok;
}

bool SDLRenderer::readRecordedEvents(const std::string& fileName, std::string& errorMessage) {
  if (m_recordingEvents) {
    errorMessage = "Cannot read a recording while recording events";
    return false;
  }
  std::string layout;
  std::string eventPart;
  if (!readEventsFile(fileName, layout, eventPart, errorMessage)) return false;
  if (!layout.empty() && ImGui::GetCurrentContext() != nullptr) {
    ImGui::LoadIniSettingsFromMemory(layout.data(), layout.size());
  }
  m_playbackStream.str(eventPart);
  m_playbackStream.clear();
  m_currentPlaybackFrame = -99;
  return true;
}

void SDLRenderer::recordEvent(const SDL_Event& e) {
  if (e.type >= 1536 && e.type <= 1542) LOG_ERROR("Joystick 'record event' called but not processed");
  if (e.type >= 1616 && e.type <= 1621) LOG_ERROR("Controller 'record event' called but not processed");
  m_recordingStream << formatEventLine(frameNumber, e);
}

void SDLRenderer::recordFrame() { m_recordingStream << formatEmptyFrameLine(frameNumber, modalPopupOpen()); }

// Writes the empty line a pass still owes, once. m_passLineFrame holds that pass's frame number,
// or -1 when nothing is owed.
void SDLRenderer::recordPassLine() {
  if (m_passLineFrame >= 0 && m_recordingEvents) {
    m_recordingStream << formatEmptyFrameLine(m_passLineFrame, modalPopupOpen());
  }
  m_passLineFrame = -1;
}

SDL_Event SDLRenderer::getNextRecordedEvent(bool& endOfStream) {
  SDL_Event e;
  // At the end of the stream the caller gets this zeroed event, whose type matches no input event.
  std::memset(&e, 0, sizeof e);
  endOfStream = false;
  std::string line;
  for (;;) {
    if (!std::getline(m_playbackStream, line)) {
      if (!m_playbackStream.eof()) LOG_ERROR("Error getting line from m_playbackStream");
      endOfStream = true;
      return e;
    }
    // Files with Windows line ends leave a carriage return, which would otherwise make a blank
    // line look filled.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') break;
  }
  int frame = 0;
  switch (parseEventLine(line, frame, e)) {
    case EventLineStatus::BadFrameNumber:
      LOG_ERROR("Error getting frame number from m_playbackStream");
      // Clears whatever the parser may have set before it gave up. Nothing is thrown here: a bad
      // line is logged and playback goes on with the next.
      std::memset(&e, 0, sizeof e);
      break;
    case EventLineStatus::Short:
      LOG_ERROR("Error reading event from m_playbackStream");
      break;
    case EventLineStatus::TextTooLong:
      LOG_ERROR("Text from playback stream too long for SDL");
      break;
    case EventLineStatus::Joystick:
      LOG_ERROR("Joystick event in m_playbackStream not processed");
      break;
    case EventLineStatus::Controller:
      LOG_ERROR("Controller event in m_playbackStream not processed");
      break;
    case EventLineStatus::Unknown:
      LOG_ERROR("Encountered unknown event in m_playbackStream");
      break;
    default:
      break;
  }
  return e;
}

int SDLRenderer::nextRecordedFramePeek() { return peekFrameNumber(m_playbackStream); }

// Returns the run of lines that share a frame number. With lines for frames 5, 5 and 8, one call
// gives two events and the next gives one: gaps between numbers take no passes. The call that
// meets the end adds a zeroed event and turns playback off.
std::vector<SDL_Event> SDLRenderer::getRecordedEventsForNextFrame() {
  std::vector<SDL_Event> group;
  m_currentPlaybackFrame = nextRecordedFramePeek();
  bool end = false;
  for (;;) {
    group.push_back(getNextRecordedEvent(end));
    const int next = nextRecordedFramePeek();
    if (next != m_currentPlaybackFrame) {
      if (end) break;
      m_currentPlaybackFrame = next;
      return group;
    }
    if (end) break;
  }
  m_playingBackEvents = false;
  return group;
}

// Lets the user stop a playback by moving the mouse: the third large motion ends it. A live motion
// from (100, 100) to (112, 103) counts, because 12 is more than kLargeMotionPoints.
void SDLRenderer::applyAbortRule(const std::vector<SDL_Event>& liveEvents) {
  for (const SDL_Event& e : liveEvents) {
    if (e.type != SDL_MOUSEMOTION) continue;
    const glm::ivec2 p{e.motion.x, e.motion.y};
    // The pointer moved by playback itself is not the user taking over.
    if (p == m_lastWarpPosition) continue;
    // The first motion after a reset has nothing to be compared with and just sets the starting
    // point.
    if (m_mouseMotionLogged) {
      const glm::ivec2 d = glm::abs(p - m_lastMotionPosition);
      if (std::max(d.x, d.y) > kLargeMotionPoints) {
        ++m_largeMotionCount;
        m_lastLargeMotionFrame = frameNumber;
      }
    }
    m_lastMotionPosition = p;
    m_mouseMotionLogged = true;
  }
  if (liveEvents.empty() || m_playingEventsAborted || m_largeMotionCount <= 2) return;
  m_playingEventsAborted = true;
  bool end = false;
  // Before the rest of the recording is dropped, it is searched for the releases of what is down
  // now. Those are processed and everything between them is skipped, so no key stays pressed after
  // the abort.
  while ((!m_keysPressed.empty() || m_mouseButtonDown) && !end) {
    SDL_Event r = getNextRecordedEvent(end);
    const bool keyRelease = r.type == SDL_KEYUP && isKeyHeld(m_keysPressed, r.key.keysym.sym);
    const bool buttonRelease = r.type == SDL_MOUSEBUTTONUP && m_mouseButtonDown;
    if (keyRelease || buttonRelease) {
      std::vector<SDL_Event> one{r};
      processEvents(one);
    }
  }
  // With the stream empty, getRecordedEventsForNextFrame meets the end at once and switches
  // playback off itself.
  m_playbackStream.str("");
  m_playbackStream.clear();
}

void SDLRenderer::ManageMouseMotionLoggingForPlayback() {
  // A large motion at frame 200 still counts at frame 210 and is forgotten at 211, so a few bumps
  // of the mouse spread over a long playback don't add up to an abort.
  if (m_largeMotionCount > 0 && frameNumber - m_lastLargeMotionFrame > kLargeMotionFrames) {
    m_mouseMotionLogged = false;
    m_largeMotionCount = 0;
  }
}

void SDLRenderer::ResetMouseMotionLoggingForPlayback() {
  m_mouseMotionLogged = false;
  m_largeMotionCount = 0;
}

void SDLRenderer::replayWindowChange(const SDL_Event& e) {
  if (window != nullptr) {
    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
      SDL_MinimizeWindow(window);
    } else if (e.window.data1 > 0 && e.window.data2 > 0) {
      // Maximise and restore events of some window systems carry no size: the window keeps its own.
      windowSize = {e.window.data1, e.window.data2};
      SDL_SetWindowSize(window, e.window.data1, e.window.data2);
    }
  }
  // A window that moves or changes size can shift the pointer's position in it, which should not
  // count towards the abort.
  ResetMouseMotionLoggingForPlayback();
}

// [SECTION] Capture

void SDLRenderer::captureFrame(RenderPass* pass, bool readFromWindow) {
  // Adds a picture to m_image and its size to m_imageDimensions. The two lists must stay the same
  // length, as writeCapturedImages pairs them by index.
  if (renderer == nullptr) return;
  if (pass != nullptr) {
    const glm::ivec2 size = glm::ivec2(pass->frameSize());
    std::vector<glm::u8vec4> raw = pass->readRawPixels(0, 0, static_cast<unsigned>(size.x),
                                                       static_cast<unsigned>(size.y), readFromWindow);
    std::vector<uint8_t> pixels(raw.size() * 4);
    if (!raw.empty()) std::memcpy(pixels.data(), raw.data(), pixels.size());
    m_imageDimensions.push_back(size);
    m_image.push_back(std::move(pixels));
    return;
  }
  // Without a pass: the window's framebuffer at its drawable size.
  const glm::ivec2 size = getDrawableSize();
  // Four bytes for each pixel: 640 by 480 takes 1228800 bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows follow each other without padding, as the size of the buffer assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  m_imageDimensions.push_back(size);
  m_image.push_back(std::move(pixels));
}

// Writes the captured pictures as prefix1.png, prefix2.png and so on. The lists are not emptied,
// so a later call starts at 1 again with the same pictures.
void SDLRenderer::writeCapturedImages(const std::string& prefix) {
  // The frames drawn below run the application's callbacks, which might call this again.
  if (m_writingImages) return;
  m_writingImages = true;
  // OpenGL gives the bottom row first and PNG stores the top row first. The setting is global to
  // stb_image_write and stays on afterwards.
  stbi_flip_vertically_on_write(1);
  if (m_image.size() != m_imageDimensions.size()) {
    m_writingImages = false;
    std::fputs("assertion `m_image.size() == m_imageDimensions.size()' failed", stderr);
    logAssert(__func__, __FILE__, __LINE__);
  }
  if (!m_image.empty()) {
    std::printf("Writing images to filesystem...\n");
    std::fflush(stdout);
  }
  // Frames drawn below may capture again: only the pictures held now are written.
  const size_t count = m_image.size();
  for (size_t i = 0; i < count; ++i) {
    // Keeps the window drawing while many pictures are written. A capture in this frame can move
    // the lists' storage, so the entries are looked up by index after it, not held by reference
    // across it.
    if (!minimized && renderer != nullptr) drawFrame();
    const std::string fileName = prefix + std::to_string(i + 1) + ".png";
    const glm::ivec2 d = m_imageDimensions[i];
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(m_image[i].data(), 4 * d.x, d.x, d.y, 4, &length);
    // A picture that can't be encoded is skipped, and the numbers of the others don't change.
    if (png == nullptr) continue;
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(png), length);
    std::free(png);
  }
  m_writingImages = false;
}

}  // namespace sre
