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

// Keys and characters as the widgets will see them in the next frame. A key that goes down and up
// within one frame shows down for that frame and up in the next; a text-editing key (Return,
// Backspace, arrows, ...) and typed characters never share a frame in the wrong order. An event
// that cannot join the frame waits, and so does everything after it, in order.
struct KeyboardState {
  bool down[kKeys] = {};
  Uint16 mods = 0;
  std::string text;
  std::bitset<kKeys> changed;  // keys that went down or up in this frame
  bool editKeyPressed = false;
  bool typed = false;
  std::deque<SDL_Event> waiting;
};

// Platform state of the one window; lives from imguiPlatformInit to imguiPlatformShutdown.
struct PlatformState {
  SDL_Window* window = nullptr;
  Uint64 time = 0;
  bool buttonHeld[3] = {false, false, false};
  bool buttonPressedThisFrame[3] = {false, false, false};
  KeyboardState keyboard;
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

// False when the event must wait for a later frame.
bool joinFrame(const ImGuiIO& io, KeyboardState& k, const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) {
    if (k.editKeyPressed) return false;
    k.text += event.text.text;
    k.typed = true;
    return true;
  }
  const int key = event.key.keysym.scancode;
  const bool down = event.type == SDL_KEYDOWN;
  if (key >= 0 && key < kKeys && k.down[key] != down) {
    const bool edits = down && editsText(io, key, event.key.keysym.mod);
    if (k.changed[key] || (edits && k.typed)) return false;
    k.down[key] = down;
    k.changed[key] = true;
    if (edits) k.editKeyPressed = true;
  }
  k.mods = event.key.keysym.mod;
  return true;
}

void takeKeyboardEvent(const ImGuiIO& io, KeyboardState& k, const SDL_Event& event) {
  if (!k.waiting.empty() || !joinFrame(io, k, event)) k.waiting.push_back(event);
}

// Hands the frame's keys and characters to the widgets and opens the next frame with the events
// that waited.
void publishKeyboard(ImGuiIO& io, KeyboardState& k) {
  std::copy(std::begin(k.down), std::end(k.down), io.KeysDown);
  updateModifiers(io, k.mods);
  if (!k.text.empty()) io.AddInputCharactersUTF8(k.text.c_str());
  k.text.clear();
  k.changed.reset();
  k.editKeyPressed = false;
  k.typed = false;
  std::deque<SDL_Event> waiting;
  waiting.swap(k.waiting);
  for (const SDL_Event& event : waiting) takeKeyboardEvent(io, k, event);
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

void imguiPlatformProcessEvent(const SDL_Event& event) {
  ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      io.MousePos = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      io.MousePos = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      const int i = buttonIndex(event.button.button);
      if (i < 0) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      state.buttonHeld[i] = down;
      // A click whose down and up arrive in one frame still shows as down for that frame.
      if (down) state.buttonPressedThisFrame[i] = true;
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.x > 0) io.MouseWheelH += 1;
      if (event.wheel.x < 0) io.MouseWheelH -= 1;
      if (event.wheel.y > 0) io.MouseWheel += 1;
      if (event.wheel.y < 0) io.MouseWheel -= 1;
      break;
    case SDL_TEXTINPUT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      takeKeyboardEvent(io, state.keyboard, event);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) io.AddFocusEvent(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The widgets release every key; so does the next frame.
        io.AddFocusEvent(false);
        std::fill(std::begin(state.keyboard.down), std::end(state.keyboard.down), false);
        state.keyboard.mods = 0;
      }
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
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

  for (int i = 0; i < 3; ++i) {
    io.MouseDown[i] = state.buttonHeld[i] || state.buttonPressedThisFrame[i];
    state.buttonPressedThisFrame[i] = false;
  }
  publishKeyboard(io, state.keyboard);
}

bool imguiPlatformInputWaiting() { return !state.keyboard.waiting.empty(); }

void imguiPlatformDropPendingPresses() {
  KeyboardState& k = state.keyboard;
  k.text.clear();
  k.typed = false;
  std::deque<SDL_Event> kept;
  for (const SDL_Event& event : k.waiting) {
    if (event.type == SDL_KEYUP) kept.push_back(event);
  }
  k.waiting.swap(kept);
  std::fill(std::begin(state.buttonPressedThisFrame), std::end(state.buttonPressedThisFrame), false);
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
