// Widget-library platform layer fed only from SDL events (never from polled device state), so that
// replayed events reach the widgets exactly as recorded, also in a hidden window. The OpenGL side is
// the widget library's own OpenGL 3 back-end.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

namespace sre::detail {

void imguiPlatformInit(SDL_Window* window);
void imguiPlatformShutdown();
// Takes one (already point-to-pixel transformed) event into the widget library's input state;
// delivered: the application has it already (it came back from imguiPlatformTakeBack).
void imguiPlatformProcessEvent(const SDL_Event& event, bool delivered = false);
void imguiPlatformNewFrame();
// Key or text events wait for a later widget frame (they came too fast to share one).
bool imguiPlatformInputWaiting();
// Keys and mouse events reach the application through the widgets' queue, in the order they came:
// as they join a widget frame, or, when they waited for one, after the next frame update (which acts
// on what the widgets took in the frame before, a console line entered say).
bool imguiPlatformOrdersEvent(const SDL_Event& event);
// The next of them for the application, once the frame update ran or not; false when there is none.
bool imguiPlatformNextJoinedEvent(SDL_Event& event, bool frameUpdated);
// Presses and typed characters not yet taken by the application are dropped, but those that keep
// says it takes; releases still come.
void imguiPlatformDropPendingPresses(const std::function<bool(const SDL_Event&)>& keep);
// Keys and characters not yet shown to the widgets that `takes` picks (and the release of a key
// whose press it picked) are taken out, in order, and given back; everything else stays as it was
// and still comes in order. delivered: the application has the event already.
struct TakenBackEvent {
  SDL_Event event;
  bool delivered = false;
};
std::vector<TakenBackEvent> imguiPlatformTakeBack(const std::function<bool(const SDL_Event&)>& takes);
// The widgets take a mouse press at the window pixel: a popup is open, or a window of the widgets
// (as drawn in the last frame) lies under it, as the widgets will find it in their next frame.
bool imguiWidgetsTakePoint(float x, float y);
bool imguiPopupOpen();
// The widget clock's step per frame: a fixed step (seconds) while recorded events play, so that
// hover delays come out as recorded under any load; 0 for real time. Double clicks go by the
// events' own times at any step.
void imguiPlatformSetFixedDeltaTime(float seconds);

// Opens the widget frame (both back-ends, then ImGui::NewFrame) and draws it.
void imguiBeginFrame();
void imguiEndFrame();
// A widget frame is open (between imguiBeginFrame and imguiEndFrame).
bool imguiFrameOpen();

}  // namespace sre::detail
