// Mouse input to a window through the X server on a connection of its own: sent to the window
// (XSendEvent: send_event set) with the server time it is given, or made by the server itself as a
// user's input is (the XTEST extension: send_event clear, dated by the server when it takes it).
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

  // The server's own input, as the user's hand makes it: the pointer to the window point (x, y) and
  // the left button pressed or released where the pointer is, dated by the server when it takes the
  // request (at once). The window must be shown, and the topmost at the point. False (with
  // problem() saying why) when the server has no XTEST extension.
  bool userMove(int x, int y);
  bool userButton(bool press);

 private:
  struct Connection;
  bool fakeInput(int type, int detail, int rootX, int rootY);
  Connection* m_x = nullptr;
  std::string m_problem;
};
