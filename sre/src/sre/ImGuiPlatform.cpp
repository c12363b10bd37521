#include "ImGuiPlatform.hpp"

#include <algorithm>
#include <bitset>
#include <cfloat>
#include <deque>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>

namespace sre::detail {

namespace {

constexpr int kKeys = 512;  // the widget library's key array, indexed by scancode

// Keys, characters and the mouse as the widgets will see them in the next frame, taken from the
// events in the order they came. A latched key (one the widgets act on: editing keys, Escape, the
// shortcuts with Ctrl) that goes down and up within one frame shows down for that frame and up in
// the next, one pressed again while down shows up for a frame and down in the next, and a
// text-editing key and typed characters never share a frame in the wrong order.
// Other keys (letters, digits, Space, the modifiers) never hold anything up: one tapped within a
// frame shows down for that frame and is released in the next. A mouse button waits for the
// characters and editing keys of its frame to be through, and what comes after a button changed
// (a move, a character, an editing key) waits for the next frame, so that every key typed before
// a click acts before the click. A button's press waits for a frame that shows its last release
// (a double click stays two clicks at any frame rate), and its release after a move of the held
// button waits for a frame that shows it held at the end of the move (a drag keeps its last step).
// An event that cannot join the frame waits, and so does everything after it, in order. The keys
// and the mouse reach the application in the same order, as they join a frame. Whether a press
// makes a double click goes by the events' own times, not by the frames (see publishInput). The
// window losing the keyboard releases the keys down at that point of the stream, in its turn: keys
// typed before it still show, and those typed after it come as typed.
struct FrameInput {
  bool down[kKeys] = {};
  Uint16 mods = 0;
  std::string text;
  std::bitset<kKeys> changed;  // keys that went down or up in this frame
  std::bitset<kKeys> release;  // free keys tapped in this frame: released in the next
  bool editKeyPressed = false;
  bool typed = false;
  ImVec2 mousePos{-FLT_MAX, -FLT_MAX};
  bool buttonHeld[3] = {false, false, false};
  bool buttonPressed[3] = {false, false, false};  // went down in this frame: shows down for it
  bool buttonChanged = false;                      // a button went down or up in this frame
  bool shownDown[3] = {false, false, false};       // as the last frame showed the buttons
  Uint32 pressTime[3] = {0, 0, 0};                 // event time of the press in this frame
  Uint32 clickTime[3] = {0, 0, 0};                 // event time of the last press the widgets took
  bool clicked[3] = {false, false, false};         // clickTime holds one
  bool moved = false;                              // the pointer moved in this frame
  float wheel = 0.0f, wheelH = 0.0f;
  std::deque<SDL_Event> waiting;
  std::deque<SDL_Event> joined;  // keys and mouse that joined a frame, not yet taken by the application
  bool joinedAfterWaiting = false;  // some of them waited for a frame: all wait for the frame update
};

// An event that joined the frame being gathered; queued: it went into the application's queue.
struct GatheredEvent {
  SDL_Event event;
  bool queued = false;
};

// Platform state of the one window; lives from imguiPlatformInit to imguiPlatformShutdown.
struct PlatformState {
  SDL_Window* window = nullptr;
  Uint64 time = 0;
  FrameInput input;
  // The frame being gathered as it opened (queues aside), and the events that joined it since, so
  // that those not yet shown to the widgets can be given back (imguiPlatformTakeBack).
  FrameInput frameStart;
  std::vector<GatheredEvent> gathered;
  char* clipboard = nullptr;
  bool frameOpen = false;
};
PlatformState state;
float fixedDeltaTime = 0.0f;

const char* getClipboardText(void*) {
  if (state.clipboard != nullptr) SDL_free(state.clipboard);
  state.clipboard = SDL_GetClipboardText();
  return state.clipboard;
}

void setClipboardText(void*, const char* text) { SDL_SetClipboardText(text); }

int buttonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void updateModifiers(ImGuiIO& io, Uint16 mod) {
  io.KeyShift = (mod & KMOD_SHIFT) != 0;
  io.KeyCtrl = (mod & KMOD_CTRL) != 0;
  io.KeyAlt = (mod & KMOD_ALT) != 0;
  io.KeySuper = (mod & KMOD_GUI) != 0;
}

// A key that acts on a text field when pressed: the mapped keys, letters (the shortcuts) only with
// Ctrl or the system key, and not Space (it types a character).
bool editsText(const ImGuiIO& io, int scancode, Uint16 mod) {
  if (scancode == SDL_SCANCODE_SPACE) return false;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z && (mod & (KMOD_CTRL | KMOD_GUI)) == 0) return false;
  return std::find(std::begin(io.KeyMap), std::end(io.KeyMap), scancode) != std::end(io.KeyMap);
}

// A key whose every change the widgets must see in its own frame: a mapped key other than Space
// and the letters without Ctrl or the system key.
bool latched(const ImGuiIO& io, int scancode, Uint16 mod) { return editsText(io, scancode, mod); }

constexpr Uint16 kCharacterMods = KMOD_CTRL | KMOD_ALT | KMOD_GUI;  // the ones that stop characters

// False when the keyboard event must wait for a later frame.
bool joinKey(const ImGuiIO& io, FrameInput& f, const SDL_Event& event) {
  const Uint16 mods = event.key.keysym.mod;
  if (mods != f.mods) {
    const bool charactersChange = f.typed && ((mods ^ f.mods) & kCharacterMods) != 0;
    if (f.editKeyPressed || f.buttonChanged || charactersChange) return false;
  }
  const int key = event.key.keysym.scancode;
  const bool down = event.type == SDL_KEYDOWN;
  if (key >= 0 && key < kKeys) {
    if (latched(io, key, mods)) {
      if (f.release[key]) return false;  // released by a focus loss in this frame: up first
      if (f.down[key] != down) {
        const bool edits = down && editsText(io, key, mods);
        if (f.changed[key] || (edits && f.buttonChanged)) return false;
        f.down[key] = down;
        f.changed[key] = true;
        f.release[key] = false;
        if (edits) f.editKeyPressed = true;
      } else if (down) {
        // Pressed again while down (a key tapped twice within a millisecond or two comes as a
        // repeat, without the release between): up in this frame, down again in the next, so that
        // each press acts.
        if (!f.changed[key]) {
          f.down[key] = false;
          f.changed[key] = true;
        }
        return false;
      }
    } else if (down) {
      if (!f.down[key]) f.changed[key] = true;
      f.down[key] = true;
      f.release[key] = false;
    } else if (f.down[key]) {
      // Down since this frame: it shows down for the frame and goes up in the next.
      if (f.changed[key]) {
        f.release[key] = true;
      } else {
        f.down[key] = false;
        f.changed[key] = true;
      }
    }
  }
  f.mods = mods;
  return true;
}

// False when the mouse event must wait for a later frame.
bool joinMouse(FrameInput& f, const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (f.buttonChanged) return false;
      f.mousePos = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      f.moved = true;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (f.typed || f.editKeyPressed) return false;
      const int i = buttonIndex(event.button.button);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (i >= 0 && down) {
        // Pressed in this frame already, or released in it after the last frame showed it down.
        if (f.buttonPressed[i] || (f.shownDown[i] && !f.buttonHeld[i])) return false;
      }
      // Held since an earlier frame and moved in this one: the widgets see it held at the end point.
      if (i >= 0 && !down && f.moved && f.buttonHeld[i] && !f.buttonPressed[i]) return false;
      if (i < 0 && f.buttonChanged) return false;
      f.mousePos = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (i < 0) return true;
      f.buttonHeld[i] = down;
      if (down) {
        f.buttonPressed[i] = true;
        f.pressTime[i] = event.button.timestamp;
      }
      f.buttonChanged = true;
      return true;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.x > 0) f.wheelH += 1;
      if (event.wheel.x < 0) f.wheelH -= 1;
      if (event.wheel.y > 0) f.wheel += 1;
      if (event.wheel.y < 0) f.wheel -= 1;
      return true;
    default:  // the pointer left the window
      if (f.buttonChanged) return false;
      f.mousePos = ImVec2(-FLT_MAX, -FLT_MAX);
      return true;
  }
}

// The window lost the keyboard: every key down goes up, one that went down in this frame in the
// next (it shows down for this one), and the modifiers with them. False when it must wait.
bool joinFocusLoss(FrameInput& f) {
  const bool charactersChange = f.typed && (f.mods & kCharacterMods) != 0;
  if (f.mods != 0 && (f.editKeyPressed || f.buttonChanged || charactersChange)) return false;
  for (int key = 0; key < kKeys; ++key) {
    if (!f.down[key]) continue;
    if (f.changed[key]) {
      f.release[key] = true;
    } else {
      f.down[key] = false;
      f.changed[key] = true;
    }
  }
  f.mods = 0;
  return true;
}

bool focusLoss(const SDL_Event& event) {
  return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
}

// False when the event must wait for a later frame.
bool joinFrame(const ImGuiIO& io, FrameInput& f, const SDL_Event& event) {
  if (focusLoss(event)) return joinFocusLoss(f);
  switch (event.type) {
    case SDL_TEXTINPUT:
      if (f.editKeyPressed || f.buttonChanged) return false;
      f.text += event.text.text;
      f.typed = true;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return joinKey(io, f, event);
    default: return joinMouse(f, event);
  }
}

bool ordered(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP: return true;
    default: return false;
  }
}

// queue: an ordered event that joins goes to the application (not one it had already).
void takeEvent(const ImGuiIO& io, FrameInput& f, const SDL_Event& event, bool queue = true) {
  if (!f.waiting.empty() || !joinFrame(io, f, event)) {
    f.waiting.push_back(event);
    return;
  }
  queue = queue && ordered(event);
  if (queue) f.joined.push_back(event);
  state.gathered.push_back({event, queue});
}

// The frame being gathered opens here: what joins it from now on can still be given back.
void openGathering(const FrameInput& f) {
  state.frameStart = f;
  state.frameStart.waiting.clear();
  state.frameStart.joined.clear();
  state.gathered.clear();
}

// Hands the frame's keys, characters and mouse to the widgets and opens the next frame with the
// releases of the keys tapped in this one and the events that waited.
void publishInput(ImGuiIO& io, FrameInput& f) {
  std::copy(std::begin(f.down), std::end(f.down), io.KeysDown);
  updateModifiers(io, f.mods);
  if (!f.text.empty()) io.AddInputCharactersUTF8(f.text.c_str());
  io.MousePos = f.mousePos;
  for (int i = 0; i < 3; ++i) {
    io.MouseDown[i] = f.shownDown[i] = f.buttonHeld[i] || f.buttonPressed[i];
    // A press after a frame showing the button up is a click to the widgets, and a double click when
    // it comes within the double-click time of their last click on their clock. The frames are no
    // measure of that (a press waits for a frame that shows the release before it, and frames may be
    // slow): the last click is dated back from the frame about to open by the events' time between
    // the two presses (the window system's time of each press where it gives one, EventTimes.hpp;
    // SDL's stamp, as fine as the polls, elsewhere).
    if (!f.buttonPressed[i] || io.MouseDownDuration[i] >= 0.0f) continue;
    const double frameTime = GImGui->Time + io.DeltaTime;
    if (f.clicked[i]) io.MouseClickedTime[i] = frameTime - static_cast<Uint32>(f.pressTime[i] - f.clickTime[i]) / 1000.0;
    f.clickTime[i] = f.pressTime[i];
    f.clicked[i] = true;
  }
  io.MouseWheel += f.wheel;
  io.MouseWheelH += f.wheelH;

  f.text.clear();
  f.changed.reset();
  for (int key = 0; key < kKeys; ++key) {
    if (!f.release[key]) continue;
    f.down[key] = false;
    f.changed[key] = true;
  }
  f.release.reset();
  f.editKeyPressed = false;
  f.typed = false;
  std::fill(std::begin(f.buttonPressed), std::end(f.buttonPressed), false);
  f.buttonChanged = false;
  f.moved = false;
  f.wheel = f.wheelH = 0.0f;
  openGathering(f);
  std::deque<SDL_Event> waiting;
  waiting.swap(f.waiting);
  const std::size_t joined = f.joined.size();
  for (const SDL_Event& event : waiting) takeEvent(io, f, event);
  if (f.joined.size() > joined) f.joinedAfterWaiting = true;
}

}  // namespace

void imguiPlatformInit(SDL_Window* window) {
  ImGuiIO& io = ImGui::GetIO();
  io.BackendPlatformName = "sre_sdl_events";
  state = PlatformState{};
  state.window = window;

  io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
  io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
  io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
  io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
  io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
  io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
  io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
  io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
  io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
  io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
  io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
  io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
  io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
  io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
  io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
  io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
  io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
  io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;

  io.SetClipboardTextFn = setClipboardText;
  io.GetClipboardTextFn = getClipboardText;
  io.ClipboardUserData = nullptr;
}

void imguiPlatformShutdown() {
  if (state.clipboard != nullptr) SDL_free(state.clipboard);
  state = PlatformState{};
}

void imguiPlatformProcessEvent(const SDL_Event& event, bool delivered) {
  ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_TEXTINPUT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      takeEvent(io, state.input, event, !delivered);
      break;
    case SDL_WINDOWEVENT:
      // A focus loss releases the keys in its turn among them (joinFocusLoss); the widgets' own
      // release, which clears the keys the next frame shows, would drop a key typed before it.
      if (focusLoss(event) || event.window.event == SDL_WINDOWEVENT_LEAVE) takeEvent(io, state.input, event);
      break;
    default:
      break;
  }
}

void imguiPlatformNewFrame() {
  ImGuiIO& io = ImGui::GetIO();
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(state.window, &w, &h);
  if ((SDL_GetWindowFlags(state.window) & SDL_WINDOW_MINIMIZED) != 0) w = h = 0;
  SDL_GL_GetDrawableSize(state.window, &dw, &dh);
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  if (w > 0 && h > 0) {
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(dw) / w, static_cast<float>(dh) / h);
  }
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 now = SDL_GetPerformanceCounter();
  io.DeltaTime = state.time > 0 ? static_cast<float>(static_cast<double>(now - state.time) / frequency)
                                : 1.0f / 60.0f;
  if (io.DeltaTime <= 0.0f) io.DeltaTime = 1.0f / 1000.0f;
  if (fixedDeltaTime > 0.0f) io.DeltaTime = fixedDeltaTime;
  state.time = now;

  publishInput(io, state.input);
}

bool imguiPlatformOrdersEvent(const SDL_Event& event) { return ordered(event); }

bool imguiPlatformNextJoinedEvent(SDL_Event& event, bool frameUpdated) {
  FrameInput& f = state.input;
  if (f.joined.empty() || (f.joinedAfterWaiting && !frameUpdated)) return false;
  event = f.joined.front();
  f.joined.pop_front();
  if (f.joined.empty()) f.joinedAfterWaiting = false;
  return true;
}

bool imguiPlatformInputWaiting() {
  return !state.input.waiting.empty() || !state.input.joined.empty() || state.input.release.any();
}

void imguiPlatformDropPendingPresses(const std::function<bool(const SDL_Event&)>& keep) {
  FrameInput& f = state.input;
  f.text.clear();
  f.typed = false;
  const auto press = [&keep](const SDL_Event& event) {
    return (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT || event.type == SDL_MOUSEBUTTONDOWN ||
            event.type == SDL_MOUSEWHEEL) &&
           !(keep && keep(event));
  };
  for (std::deque<SDL_Event>* queue : {&f.waiting, &f.joined}) {
    queue->erase(std::remove_if(queue->begin(), queue->end(), press), queue->end());
  }
  // A key dropped after it joined the frame does not show down in it either (a later press of it
  // waits for the next frame).
  for (const GatheredEvent& g : state.gathered) {
    if (g.event.type != SDL_KEYDOWN || !press(g.event)) continue;
    const int key = g.event.key.keysym.scancode;
    if (key < 0 || key >= kKeys || !f.changed[key]) continue;
    f.down[key] = false;
    f.release[key] = false;
  }
  if (f.joined.empty()) f.joinedAfterWaiting = false;
  std::fill(std::begin(f.buttonPressed), std::end(f.buttonPressed), false);
  f.wheel = f.wheelH = 0.0f;
  // What stays in the frame is the frame's now: nothing dropped comes back.
  openGathering(f);
}

std::vector<TakenBackEvent> imguiPlatformTakeBack(const std::function<bool(const SDL_Event&)>& takes) {
  FrameInput& f = state.input;
  // The events not yet shown, in order: those that joined the frame being gathered, then those
  // waiting, each with whether the application has it (characters and window events reach it as
  // they come; of the keys and the mouse that went to its queue, the first ones may have).
  std::size_t queued = 0;
  for (const GatheredEvent& g : state.gathered) queued += g.queued ? 1 : 0;
  const std::size_t stillQueued = std::min(queued, f.joined.size());
  std::size_t reachedCount = queued - stillQueued;
  std::vector<TakenBackEvent> pending;
  for (const GatheredEvent& g : state.gathered) {
    bool reached = true;
    if (g.queued) {
      reached = reachedCount > 0;
      if (reached) --reachedCount;
    }
    pending.push_back({g.event, reached});
  }
  for (const SDL_Event& event : f.waiting) pending.push_back({event, !ordered(event)});

  // Picked: what `takes` picks, and a key's release when its press was picked.
  std::vector<bool> picked(pending.size(), false);
  bool any = false;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const SDL_Event& e = pending[i].event;
    if (e.type == SDL_KEYUP) {
      for (std::size_t j = i; j-- > 0;) {
        const SDL_Event& before = pending[j].event;
        if ((before.type == SDL_KEYDOWN || before.type == SDL_KEYUP) && before.key.keysym.sym == e.key.keysym.sym) {
          picked[i] = before.type == SDL_KEYDOWN && picked[j];
          break;
        }
      }
    } else {
      picked[i] = takes(e);
    }
    any = any || picked[i];
  }
  if (!any) return {};

  // The frame opens again as it was, and the events not picked join it again in order; those that
  // had waited for a frame wait for the frame update, as before.
  std::deque<SDL_Event> joined = std::move(f.joined);
  joined.resize(joined.size() - stillQueued);
  const bool joinedAfterWaiting = f.joinedAfterWaiting;
  const std::size_t gathered = state.gathered.size();
  f = state.frameStart;
  f.joined = std::move(joined);
  f.joinedAfterWaiting = joinedAfterWaiting;
  state.gathered.clear();
  const ImGuiIO& io = ImGui::GetIO();
  std::vector<TakenBackEvent> taken;
  std::size_t queuedBefore = 0;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (i == gathered) queuedBefore = f.joined.size();
    if (picked[i]) {
      taken.push_back(pending[i]);
    } else {
      takeEvent(io, f, pending[i].event, !pending[i].delivered);
    }
  }
  if (pending.size() > gathered && f.joined.size() > queuedBefore) f.joinedAfterWaiting = true;
  if (f.joined.empty()) f.joinedAfterWaiting = false;
  return taken;
}

bool imguiPopupOpen() {
  const ImGuiContext* g = ImGui::GetCurrentContext();
  return g != nullptr && g->OpenPopupStack.Size > 0;
}

// The widgets' own hover test: a window shown in the last frame whose rectangle, with the margin
// of its resize edges, holds the point.
bool imguiWidgetsTakePoint(float x, float y) {
  const ImGuiContext* g = ImGui::GetCurrentContext();
  if (g == nullptr) return false;
  if (g->OpenPopupStack.Size > 0) return true;
  const ImVec2 p(x, y);
  const ImVec2 regular = g->Style.TouchExtraPadding;
  const ImVec2 resize = g->IO.ConfigWindowsResizeFromEdges ? g->WindowsHoverPadding : regular;
  for (int i = g->Windows.Size - 1; i >= 0; --i) {
    const ImGuiWindow* w = g->Windows[i];
    if (!w->Active || w->Hidden || (w->Flags & ImGuiWindowFlags_NoMouseInputs) != 0) continue;
    ImRect bb = w->OuterRectClipped;
    const bool fixed =
        (w->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize)) != 0;
    bb.Expand(fixed ? regular : resize);
    if (bb.Contains(p)) return true;
  }
  return false;
}

void imguiPlatformSetFixedDeltaTime(float seconds) { fixedDeltaTime = seconds > 0.0f ? seconds : 0.0f; }

void imguiBeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  imguiPlatformNewFrame();
  ImGui::NewFrame();
  state.frameOpen = true;
}

void imguiEndFrame() {
  if (!state.frameOpen) return;
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  state.frameOpen = false;
}

bool imguiFrameOpen() { return state.frameOpen; }

}  // namespace sre::detail
