// Held-key bookkeeping, hot-key combinations and the point-to-pixel transform of input events.
// Pure functions over SDL event structures: they need no window.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

namespace sre {

// " (F1)" ... " (F12)", " (ESCAPE)", " (BACKSPACE)", " (LEFT)", ..., " (RSHIFT)"; other keys "".
std::string HotKeyName(SDL_Keycode key);

// Held keys in press order, without duplicates.
void addKeyPressed(std::vector<SDL_Keycode>& keysPressed, SDL_Keycode key);
void removeKeyPressed(std::vector<SDL_Keycode>& keysPressed, SDL_Keycode key);
bool isKeyHeld(const std::vector<SDL_Keycode>& keysPressed, SDL_Keycode key);

// Either Ctrl and any arrow key are held.
bool isHotKeyComboPanning(const std::vector<SDL_Keycode>& keysPressed);
// A key event that reaches the application even while a text field has the keyboard: F1-F12,
// Escape, Shift+Backspace, Ctrl with "-" or "=" held, Ctrl with an arrow held. keysPressed already
// holds the event's own key on a key down.
bool isHotKeyCombo(const SDL_Event& event, const std::vector<SDL_Keycode>& keysPressed);

// Multiplies pointer coordinates by the display scale (integers truncated toward zero). Returns
// false for joystick and controller events, which are left unchanged.
bool transformEventCoordinatesFromPointsToPixels(SDL_Event& event, float scale);

}  // namespace sre
