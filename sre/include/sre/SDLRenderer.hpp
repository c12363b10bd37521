// The application shell: SDL, the one window, the event loop with its frame pacing and callbacks,
// input events, event recording and playback, frame capture and the mouse cursor.
//
// Index: [SECTION] Callbacks, Builder, Loop, Window, Cursor, Input, Recording and playback, Capture
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sre {

class Renderer;
class RenderPass;
class Texture;
class VR;

enum class Cursor { Arrow = 0, Wait = 1, Hand = 2, SizeAll = 3 };

class SDLRenderer {
 public:
  SDLRenderer();
  virtual ~SDLRenderer();
  SDLRenderer(const SDLRenderer&) = delete;
  SDLRenderer& operator=(const SDLRenderer&) = delete;

  // The one instance; set by the constructor, cleared by the destructor.
  static SDLRenderer* instance;

  // [SECTION] Callbacks
  std::function<void(float deltaTimeSec)> frameUpdate;
  std::function<void()> frameRender;
  std::function<void()> windowMaximized;
  std::function<void()> windowRestored;
  std::function<void()> windowSizeChanged;
  std::function<void()> quitEvent;  // default: stopEventLoop
  std::function<void(SDL_Event&)> keyEvent;
  std::function<void(SDL_Event&)> mouseEvent;
  std::function<void(SDL_Event&)> controllerEvent;
  std::function<void(SDL_Event&)> joystickEvent;
  std::function<void(SDL_Event&)> touchEvent;
  std::function<void(SDL_Event&)> otherEvent;

  // [SECTION] Builder
  // Why build() made no window: the line the program shows (standard output) and the detail
  // behind it (standard error; empty when there is none).
  struct InitError {
    std::string message;
    std::string detail;
  };
  class InitBuilder {
   public:
    InitBuilder& withSdlWindowFlags(uint32_t flags);
    InitBuilder& withWindowsDpiScaling(bool enabled);
    InitBuilder& withMinimalRendering(bool enabled);
    // Makes the window, its OpenGL context and the Renderer; nothing when a window exists (true).
    // False, with why in *error and nothing left behind, when there is no visible display (the
    // display named, with SDL's reason), no window or no OpenGL 3.3 context; the caller reports it
    // and ends.
    bool build(InitError* error = nullptr);

   private:
    explicit InitBuilder(SDLRenderer* r) : sdlRenderer(r) {}
    SDLRenderer* sdlRenderer;
    uint32_t sdlInitFlags = 0xF231;
    uint32_t sdlWindowFlags = 0x2022;
    bool windowsDpiScaling = false;
    bool vsync = true;
    int glMajor = 3;
    int glMinor = 3;
    int maxSceneLights = 4;
    bool minimalRendering = false;
    friend class SDLRenderer;
  };
  InitBuilder init();

  // [SECTION] Loop
  void startEventLoop();
  // Runs up to `passes` passes of the main loop without sleeping (each update receives
  // timePerFrame, the first 0); returns early when the loop is stopped.
  void runEventLoopPasses(int passes);
  void startEventSubLoop();
  void stopEventSubLoop();
  void stopEventLoop();
  // A frame drawn outside the loop (while the engine works, say): its update hands the application
  // its share of the input as a pass of the loop does.
  void drawFrame();
  // The window was resized, exposed, moved, shown or restored since the last frame drawn: whoever
  // draws frames outside the loop draws the next one at once (true once, then false).
  bool takeWindowChange() {
    const bool changed = m_windowChanged;
    m_windowChanged = false;
    return changed;
  }
  void SetAppUpdated(bool updated) { appUpdated = updated; }
  void SetMinimalRendering(bool enabled) { minimalRendering = enabled; }
  bool isRunning() const { return running; }

  // [SECTION] Window
  void setWindowTitle(std::string title);
  void setWindowSize(glm::ivec2 size);
  void setWindowPosition(glm::ivec2 position);
  glm::ivec2 getWindowSize();
  glm::ivec2 getWindowSizeInPixels();
  glm::ivec2 getDrawableSize();
  float getDisplayScale();  // window height in pixels / in points
  SDL_Window* getSDLWindow() { return window; }
  int getFrameNumber() const { return frameNumber; }
  // The frame number at the last event processed (or application update reported).
  int getLastEventFrameNumber() const { return lastEventFrameNumber; }
  glm::vec3 getLastFrameStats() const { return lastFrameStats; }
  void setFullscreen(bool enabled);
  bool isFullscreen();
  void setMouseCursorVisible(bool visible);
  bool isMouseCursorVisible();
  bool setMouseCursorLocked(bool locked);
  bool isMouseCursorLocked();
  bool isMinimized() const { return minimized; }
  bool isHiddenWindow() const { return hiddenWindow; }
  Renderer* getRenderer() { return renderer; }
  // The texture's pixels become the window icon.
  void setWindowIcon(std::shared_ptr<Texture> texture);

  // [SECTION] Cursor
  void Begin(Cursor cursor);
  void End(Cursor cursor);
  void SetArrowCursor();

  // [SECTION] Input
  void getAndProcessEvents();
  // Event-only passes (100 ms apart with live input) until no key or button is held; false with
  // the message after 31 passes.
  bool processKeyPressedAndMouseDownEvents(std::string* message);
  // The keys held as the application has been given them (see keyEvent).
  bool isKeyPressed(SDL_Keycode key) const;
  bool isAnyKeyPressed() const { return !m_keysPressed.empty(); }
  // Key and button presses and typed characters not yet processed (in the window system's queue)
  // or not yet shown to the widgets are dropped, but those that keep says the application takes;
  // releases and moves still come.
  void dropPendingPresses(const std::function<bool(const SDL_Event&)>& keep = {});
  // While held, the events that `takes` picks (and the release of a key whose press it picked) are
  // kept aside in order instead of processed, beginning with those the widgets have not shown yet;
  // once the hold ends they come, still in order, before any later event, each once. Once an event
  // is kept aside, those that `follows` picks are kept too, so that they keep their place after it.
  void holdInput(std::function<bool(const SDL_Event&)> takes, std::function<bool(const SDL_Event&)> follows = {});
  void endHoldInput() {
    m_holdInput = nullptr;
    m_holdFollowing = nullptr;
  }
  // The key is down as the events came from the window system (isKeyPressed: as delivered).
  bool isKeyDownNow(SDL_Keycode key) const;

  // [SECTION] Recording and playback
  bool setupEventRecorder(bool& recordingEvents, bool& playingEvents, const std::string& fileName,
                          std::string& errorMessage);
  bool startEventRecorder(bool& recordingEvents, bool& playingEvents, const std::string& fileName,
                          std::string& errorMessage);
  void startRecordingEvents();
  void startPlayingEvents();
  bool stopRecordingEvents(std::string* errorMessage);
  void setPausePlayingEvents(bool pause) { m_pausePlayingEvents = pause; }
  void setPauseRecordingEvents(bool pause) { m_pauseRecordingEvents = pause; }
  bool recordingEvents() const { return m_recordingEvents; }
  bool playingEvents() const { return m_playingBackEvents; }
  bool playingEventsAborted() const { return m_playingEventsAborted; }

  // [SECTION] Capture
  // Appends one RGBA picture, bottom row first. Reads the window's framebuffer at its drawable size
  // when the pass is null or readFromWindow is set.
  void captureFrame(RenderPass* pass, bool readFromWindow);
  int numCapturedImages() const { return static_cast<int>(m_image.size()); }
  // Writes prefix + 1.. + ".png", upright; files that cannot be made are skipped.
  void writeCapturedImages(const std::string& prefix);

  float timePerFrame = 1.0f / 60.0f;

 private:
  void frame(float deltaTimeSec);
  void loopBody(bool& flag, int maxPasses, bool paced);
  int minimumFramesNeededForImGuiDraw() const;
  bool modalPopupOpen() const;
  void processEvents(std::vector<SDL_Event>& events);
  void deliverOrderedInput(bool frameUpdated);
  void deliverEvent(SDL_Event& e);
  void transformEventCoordinatesFromPointsToPixels(SDL_Event& e);
  bool isHotKeyCombo(const SDL_Event& e) const;
  bool isHotKeyComboPanning() const;
  void addKeyPressed(SDL_Keycode key);
  void removeKeyPressed(SDL_Keycode key);
  void registerEvent(const SDL_Event& e);
  bool mouseEventForApplication(const SDL_Event& e);
  std::vector<SDL_Event> pollLiveEvents();
  // Sleeps up to `ms`, less when a key or a button is let go meanwhile.
  void awaitRelease(Uint32 ms);

  bool readRecordedEvents(const std::string& fileName, std::string& errorMessage);
  void recordEvent(const SDL_Event& e);
  void recordFrame();
  void recordPassLine();  // the empty frame that the current pass still owes the recording, if any
  SDL_Event getNextRecordedEvent(bool& endOfStream);
  std::vector<SDL_Event> getRecordedEventsForNextFrame();
  int nextRecordedFramePeek();
  void applyAbortRule(const std::vector<SDL_Event>& liveEvents);
  void ManageMouseMotionLoggingForPlayback();
  void ResetMouseMotionLoggingForPlayback();
  void replayWindowChange(const SDL_Event& e);

  Renderer* renderer = nullptr;
  bool navSuspendedForPanning = false;
  std::string windowTitle;
  bool running = false;
  bool subLoopRunning = false;
  glm::ivec2 windowPosition{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
  glm::ivec2 windowSize{800, 600};
  bool minimized = false;
  SDL_Window* window = nullptr;
  glm::vec3 lastFrameStats{0, 0, 0};
  int frameNumber = 0;
  int lastEventFrameNumber = -99;
  bool appUpdated = false;
  bool minimalRendering = false;
  SDL_Cursor* cursor = nullptr;
  Cursor cursorType = Cursor::Arrow;
  bool hiddenWindow = false;

  bool m_recordingEvents = false;
  bool m_playingBackEvents = false;
  bool m_playingEventsAborted = false;
  std::string m_recordingFileName;
  std::stringstream m_recordingStream;
  std::stringstream m_playbackStream;
  bool m_hasIni = false;
  size_t m_iniSize = 0;
  std::string m_iniText;
  int m_currentPlaybackFrame = -99;
  bool m_pausePlayingEvents = false;
  bool m_pauseRecordingEvents = false;
  int m_passLineFrame = -1;  // the frame of the pass whose empty-frame line is not yet recorded

  bool m_writingImages = false;
  std::vector<std::vector<uint8_t>> m_image;
  std::vector<glm::ivec2> m_imageDimensions;

  bool m_mouseButtonDown = false;
  // Who took each mouse button's press (index: SDL button number): a release and the moves while
  // it is held go where the press went, also when the widget that took it has gone meanwhile.
  enum class PressOwner : uint8_t { None, Widgets, Application };
  PressOwner m_pressOwner[8] = {};
  std::vector<SDL_Keycode> m_keysPressed;  // as the events came from the window system
  std::vector<SDL_Keycode> m_keysDelivered;  // as the application has been given them
  std::function<bool(const SDL_Event&)> m_holdInput;  // set while input is held (holdInput)
  std::function<bool(const SDL_Event&)> m_holdFollowing;  // held too once something is held
  struct HeldEvent {
    SDL_Event event;
    bool seen = false;        // processed before it was held
    bool registered = false;  // in the keys down (seen, or a release of a key seen)
    bool delivered = false;   // the application has it
  };
  std::vector<HeldEvent> m_heldInput;  // held, in the order they came
  bool holdsEvent(const SDL_Event& e, bool* pressRegistered = nullptr);
  void processEvent(HeldEvent& h);
  bool m_mouseMotionLogged = false;
  int m_largeMotionCount = 0;
  int m_lastLargeMotionFrame = 0;
  glm::ivec2 m_lastMotionPosition{0, 0};

  bool m_pacedLoop = true;            // false while runEventLoopPasses runs
  bool m_windowChanged = false;      // a window change not drawn yet (takeWindowChange)
  bool m_idlePass = false;            // the last pass drew no frame (minimised, or nothing changed)
  bool m_stoppingRecording = false;   // guards stopRecordingEvents against re-entry from the log
  glm::ivec2 m_lastWarpPosition{-1, -1};  // pointer position set by playback, not the user's
};

}  // namespace sre
