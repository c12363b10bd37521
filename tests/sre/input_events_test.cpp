// Hot-key combinations, held-key bookkeeping and the point-to-pixel transform.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sre/InputEvents.hpp"

namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  return e;
}

TEST(InputEvents, HotKeyNames) {
  // A name comes with a leading space and brackets, ready to be appended to a label. Keys without
  // a name, such as letters and F13, give an empty string, so appending stays harmless.
  const struct {
    SDL_Keycode key;
    const char* name;
  } cases[] = {{SDLK_F1, " (F1)"},         {SDLK_F10, " (F10)"},   {SDLK_F12, " (F12)"},
               {SDLK_ESCAPE, " (ESCAPE)"}, {SDLK_BACKSPACE, " (BACKSPACE)"},
               {SDLK_LEFT, " (LEFT)"},     {SDLK_DOWN, " (DOWN)"}, {SDLK_RCTRL, " (RCTRL)"},
               {SDLK_LSHIFT, " (LSHIFT)"}, {'a', ""},              {SDLK_F13, ""}};
  for (const auto& c : cases) EXPECT_EQ(sre::HotKeyName(c.key), c.name) << c.key;
}

TEST(InputEvents, HeldKeysKeepPressOrderWithoutDuplicates) {
  std::vector<SDL_Keycode> held;
  sre::addKeyPressed(held, 'a');
  sre::addKeyPressed(held, SDLK_LCTRL);
  // SDL repeats key-down events while a key is held. The second 'a' must neither add an entry nor
  // move the first one, or a single removal would leave the key held.
  sre::addKeyPressed(held, 'a');
  EXPECT_EQ(held, (std::vector<SDL_Keycode>{'a', SDLK_LCTRL}));
  sre::removeKeyPressed(held, 'a');
  EXPECT_EQ(held, (std::vector<SDL_Keycode>{SDLK_LCTRL}));
  // Removing a key that is not in the list changes nothing, as can happen when its press was never
  // noted.
  sre::removeKeyPressed(held, 'z');
  EXPECT_EQ(held.size(), 1u);
}

TEST(InputEvents, HotKeyCombinations) {
  using K = std::vector<SDL_Keycode>;
  // The held list is the state after the event: a pressed key is already in it, a released one is
  // gone. Hence Escape's key-up is hot with nothing held, while the key-up of "-" is not, although
  // Ctrl is still down. Backspace needs Shift and "=" or "-" needs Ctrl. Panning looks at the held
  // keys alone, so Ctrl pressed after an arrow key counts like the arrow pressed after Ctrl.
  const struct {
    K held;
    SDL_Event event;
    bool hot;
    bool panning;
  } cases[] = {
      {{SDLK_F5}, keyEvent(SDL_KEYDOWN, SDLK_F5), true, false},
      {{}, keyEvent(SDL_KEYUP, SDLK_ESCAPE), true, false},
      {{'a'}, keyEvent(SDL_KEYDOWN, 'a'), false, false},
      {{SDLK_LSHIFT, SDLK_BACKSPACE}, keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), true, false},
      {{SDLK_BACKSPACE}, keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), false, false},
      {{SDLK_RCTRL, SDLK_EQUALS}, keyEvent(SDL_KEYDOWN, SDLK_EQUALS), true, false},
      {{SDLK_LCTRL, SDLK_MINUS}, keyEvent(SDL_KEYDOWN, SDLK_MINUS), true, false},
      {{SDLK_LCTRL}, keyEvent(SDL_KEYUP, SDLK_MINUS), false, false},  // the key-up of "-"
      {{SDLK_MINUS}, keyEvent(SDL_KEYDOWN, SDLK_MINUS), false, false},
      {{SDLK_LCTRL, SDLK_LEFT}, keyEvent(SDL_KEYDOWN, SDLK_LEFT), true, true},
      {{SDLK_UP, SDLK_RCTRL}, keyEvent(SDL_KEYDOWN, SDLK_RCTRL), true, true},
      {{SDLK_LEFT}, keyEvent(SDL_KEYDOWN, SDLK_LEFT), false, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sre::isHotKeyCombo(cases[i].event, cases[i].held), cases[i].hot) << i;
    EXPECT_EQ(sre::isHotKeyComboPanning(cases[i].held), cases[i].panning) << i;
  }
}

TEST(InputEvents, PointsToPixelsAtScaleTwo) {
  SDL_Event m;
  std::memset(&m, 0, sizeof m);
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 10;
  m.motion.y = 20;
  m.motion.xrel = -3;
  m.motion.yrel = 1;
  EXPECT_TRUE(sre::transformEventCoordinatesFromPointsToPixels(m, 2.0f));
  EXPECT_EQ(m.motion.x, 20);
  EXPECT_EQ(m.motion.y, 40);
  // Relative moves scale along with the position, otherwise drags would cover half the distance at
  // scale 2.
  EXPECT_EQ(m.motion.xrel, -6);

  SDL_Event w;
  std::memset(&w, 0, sizeof w);
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = 1;
  EXPECT_TRUE(sre::transformEventCoordinatesFromPointsToPixels(w, 2.0f));
  EXPECT_EQ(w.wheel.y, 2);

  // Truncation toward zero at a fractional scale.
  SDL_Event b;
  std::memset(&b, 0, sizeof b);
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.x = 3;
  b.button.y = -3;
  EXPECT_TRUE(sre::transformEventCoordinatesFromPointsToPixels(b, 1.5f));
  // 3 * 1.5 = 4.5 becomes 4 and -3 * 1.5 = -4.5 becomes -4; rounding down would give -5 for the
  // second.
  EXPECT_EQ(b.button.x, 4);
  EXPECT_EQ(b.button.y, -4);

  SDL_Event j;
  std::memset(&j, 0, sizeof j);
  j.type = SDL_JOYAXISMOTION;
  j.jaxis.value = 100;
  // The result tells whether the event type has coordinates to convert; for a joystick axis it is
  // false and the value stays 100.
  EXPECT_FALSE(sre::transformEventCoordinatesFromPointsToPixels(j, 2.0f));
  EXPECT_EQ(j.jaxis.value, 100);
  j.type = SDL_CONTROLLERAXISMOTION;
  EXPECT_FALSE(sre::transformEventCoordinatesFromPointsToPixels(j, 2.0f));
}

}  // namespace
