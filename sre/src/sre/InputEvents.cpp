/*
 * Keeps a list of held keys, decides from it and the current event whether a hotkey is in play,
 * names hotkeys as text, and scales event positions from points to pixels. The caller owns the key
 * list and must record presses and releases in it, since the combo tests look there for modifiers
 * and the keys held with them.
 */
#include "sre/InputEvents.hpp"

#include <algorithm>

namespace sre {

std::string HotKeyName(SDL_Keycode key) {
  // The subtraction relies on SDL numbering F1 to F12 without gaps: F3 gives 2 + 1, so " (F3)".
  if (key >= SDLK_F1 && key <= SDLK_F12) return " (F" + std::to_string(key - SDLK_F1 + 1) + ")";
  switch (key) {
    case SDLK_ESCAPE: return " (ESCAPE)";
    case SDLK_BACKSPACE: return " (BACKSPACE)";
    case SDLK_LEFT: return " (LEFT)";
    case SDLK_RIGHT: return " (RIGHT)";
    case SDLK_UP: return " (UP)";
    case SDLK_DOWN: return " (DOWN)";
    case SDLK_LCTRL: return " (LCTRL)";
    case SDLK_RCTRL: return " (RCTRL)";
    case SDLK_LSHIFT: return " (LSHIFT)";
    case SDLK_RSHIFT: return " (RSHIFT)";
    default: return "";
  }
}

void addKeyPressed(std::vector<SDL_Keycode>& keysPressed, SDL_Keycode key) {
  // Key repeat sends further presses of a key already held; the test keeps such a key in the list
  // once.
  if (!isKeyHeld(keysPressed, key)) keysPressed.push_back(key);
}

void removeKeyPressed(std::vector<SDL_Keycode>& keysPressed, SDL_Keycode key) {
  keysPressed.erase(std::remove(keysPressed.begin(), keysPressed.end(), key), keysPressed.end());
}

bool isKeyHeld(const std::vector<SDL_Keycode>& keysPressed, SDL_Keycode key) {
  return std::find(keysPressed.begin(), keysPressed.end(), key) != keysPressed.end();
}

namespace {

bool ctrlHeld(const std::vector<SDL_Keycode>& k) { return isKeyHeld(k, SDLK_LCTRL) || isKeyHeld(k, SDLK_RCTRL); }
bool shiftHeld(const std::vector<SDL_Keycode>& k) { return isKeyHeld(k, SDLK_LSHIFT) || isKeyHeld(k, SDLK_RSHIFT); }

// The cast cuts toward zero: 5 at scale 1.5 is 7.5 and becomes 7, and -5 becomes -7.
int scaled(int v, float s) { return static_cast<int>(static_cast<float>(v) * s); }

}  // namespace

bool isHotKeyComboPanning(const std::vector<SDL_Keycode>& k) {
  return ctrlHeld(k) && (isKeyHeld(k, SDLK_LEFT) || isKeyHeld(k, SDLK_RIGHT) || isKeyHeld(k, SDLK_UP) ||
                         isKeyHeld(k, SDLK_DOWN));
}

bool isHotKeyCombo(const SDL_Event& event, const std::vector<SDL_Keycode>& k) {
  const bool keyEvent = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
  const SDL_Keycode key = keyEvent ? event.key.keysym.sym : 0;
  if (keyEvent && ((key >= SDLK_F1 && key <= SDLK_F12) || key == SDLK_ESCAPE)) return true;
  if (keyEvent && key == SDLK_BACKSPACE && shiftHeld(k)) return true;
  // This test and the panning one read only the list, so even a mouse motion counts while the keys
  // are held. A new press must be in the list before this is asked.
  if (ctrlHeld(k) && (isKeyHeld(k, SDLK_MINUS) || isKeyHeld(k, SDLK_EQUALS))) return true;
  return isHotKeyComboPanning(k);
}

bool transformEventCoordinatesFromPointsToPixels(SDL_Event& e, float s) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      e.motion.x = scaled(e.motion.x, s);
      e.motion.y = scaled(e.motion.y, s);
      e.motion.xrel = scaled(e.motion.xrel, s);
      e.motion.yrel = scaled(e.motion.yrel, s);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      e.button.x = scaled(e.button.x, s);
      e.button.y = scaled(e.button.y, s);
      return true;
    case SDL_MOUSEWHEEL:
      e.wheel.x = scaled(e.wheel.x, s);
      e.wheel.y = scaled(e.wheel.y, s);
      return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      e.tfinger.x *= s;
      e.tfinger.y *= s;
      e.tfinger.dx *= s;
      e.tfinger.dy *= s;
      return true;
    default:
      // Only these two ranges give false; other events without a position stay unchanged and give
      // true.
      if (e.type >= 1536 && e.type <= 1542) return false;  // joystick
      if (e.type >= 1616 && e.type <= 1621) return false;  // game controller
      return true;
  }
}

}  // namespace sre
