#include "x_input.hpp"

#include <SDL_syswm.h>

struct XInput::Connection {
  Display* display = nullptr;
  Window target = 0;
  Window clock = 0;  // an unmapped window of this connection whose property changes tell the time
  Atom stamp = 0;
};

XInput::XInput(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    m_problem = "the window is not an X11 window";
    return;
  }
  Display* display = XOpenDisplay(DisplayString(info.info.x11.display));
  if (display == nullptr) {
    m_problem = "cannot open the display";
    return;
  }
  m_x = new Connection;
  m_x->display = display;
  m_x->target = info.info.x11.window;
  m_x->clock = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, m_x->clock, PropertyChangeMask);
  m_x->stamp = XInternAtom(display, "XINPUT_TEST_STAMP", False);
}

XInput::~XInput() {
  if (m_x == nullptr) return;
  XDestroyWindow(m_x->display, m_x->clock);
  XCloseDisplay(m_x->display);
  delete m_x;
}

Uint32 XInput::serverTime() {
  if (m_x == nullptr) return 0;
  unsigned char nothing = 0;
  XChangeProperty(m_x->display, m_x->clock, m_x->stamp, XA_STRING, 8, PropModeAppend, &nothing, 0);
  XEvent e;
  XWindowEvent(m_x->display, m_x->clock, PropertyChangeMask, &e);
  return static_cast<Uint32>(e.xproperty.time);
}

namespace {

// The fields that motion and button events share: where and when, on the target window.
template <typename PointerEvent>
void place(PointerEvent& e, Display* display, Window target, int x, int y, Uint32 time) {
  e.display = display;
  e.window = target;
  e.root = DefaultRootWindow(display);
  e.time = time;
  e.x = e.x_root = x;
  e.y = e.y_root = y;
  e.same_screen = True;
}

void send(Display* display, Window target, long mask, XEvent& e) {
  XSendEvent(display, target, False, mask, &e);
  XSync(display, False);
}

}  // namespace

void XInput::move(int x, int y, Uint32 time) {
  if (m_x == nullptr) return;
  XEvent e{};
  e.xmotion.type = MotionNotify;
  place(e.xmotion, m_x->display, m_x->target, x, y, time);
  send(m_x->display, m_x->target, PointerMotionMask, e);
}

void XInput::button(bool press, int x, int y, Uint32 time) {
  if (m_x == nullptr) return;
  XEvent e{};
  XButtonEvent& b = e.xbutton;
  b.type = press ? ButtonPress : ButtonRelease;
  place(b, m_x->display, m_x->target, x, y, time);
  b.state = press ? 0 : Button1Mask;
  b.button = Button1;
  send(m_x->display, m_x->target, press ? ButtonPressMask : ButtonReleaseMask, e);
}
