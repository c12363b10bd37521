// Mouse input sent to a window through the X server on a connection of its own, each event carrying
// the server time it is given, as the window system dates what the user did.
#pragma once

#include <SDL.h>

#include <string>

class XInput {
 public:
  // Connects to the window's display; on failure problem() says why.
  explicit XInput(SDL_Window* window);
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  const std::string& problem() const { return m_problem; }
  // The server's time now (milliseconds, a 32-bit count).
  Uint32 serverTime();
  // The pointer to the window point (x, y), and the left button pressed or released there, at the
  // given server time; sent at once.
  void move(int x, int y, Uint32 time);
  void button(bool press, int x, int y, Uint32 time);

 private:
  struct Connection;
  Connection* m_x = nullptr;
  std::string m_problem;
};
