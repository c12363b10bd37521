/*
 * Feeds pointer input to an SDL window through a second X connection of its own. The constructor
 * either fills the connection or leaves it null with a reason in m_problem, and the methods then
 * return 0, false or nothing. Input takes two routes: events built by hand and sent straight to
 * the window with a caller-chosen time, or XTEST requests that the server treats like device
 * input. Both end in XSync, so the server has processed the input when the call returns.
 */
#include "x_input.hpp"

#include <SDL_syswm.h>
// The XTEST request written as its library writes it (its headers are not among the build's).
#include <X11/Xlibint.h>
#include <X11/extensions/xtestproto.h>

#include <cstring>

struct XInput::Connection {
  Display* display = nullptr;
  // Owned by SDL, so the destructor leaves it alone and destroys only the clock window.
  Window target = 0;
  Window clock = 0;  // an unmapped window of this connection whose property changes tell the time
  Atom stamp = 0;
  int xtest = -1;  // the XTEST extension's major opcode; -1 when the server has none
};

XInput::XInput(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version before filling the struct, so it must be set first.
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
  // Without this mask no PropertyNotify would arrive and serverTime() would block.
  XSelectInput(display, m_x->clock, PropertyChangeMask);
  m_x->stamp = XInternAtom(display, "XINPUT_TEST_STAMP", False);
  int opcode = 0, firstEvent = 0, firstError = 0;
  if (XQueryExtension(display, "XTEST", &opcode, &firstEvent, &firstError)) m_x->xtest = opcode;
}

XInput::~XInput() {
  if (m_x == nullptr) return;
  XDestroyWindow(m_x->display, m_x->clock);
  XCloseDisplay(m_x->display);
  delete m_x;
}

// Appending zero bytes leaves the property's content as it is but still raises a PropertyNotify,
// which carries the server's clock. XWindowEvent flushes the request and waits for that event.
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
  // Root coordinates repeat the window ones untranslated.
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
  // X reports the buttons held just before the event: none at the press, button 1 at its release.
  b.state = press ? 0 : Button1Mask;
  b.button = Button1;
  send(m_x->display, m_x->target, press ? ButtonPressMask : ButtonReleaseMask, e);
}

// One XTEST FakeInput request (no delay), taken by the server before this returns.
bool XInput::fakeInput(int type, int detail, int rootX, int rootY) {
  if (m_x == nullptr) return false;
  if (m_x->xtest < 0) {
    m_problem = "the X server has no XTEST extension";
    return false;
  }
  Display* dpy = m_x->display;  // the name Xlib's request macros use
  LockDisplay(dpy);
  xXTestFakeInputReq* req;
  GetReq(XTestFakeInput, req);
  // GetReq has already set the length, which the memset would wipe, so it is saved and put back.
  const CARD16 length = req->length;
  std::memset(req, 0, sizeof *req);
  req->reqType = static_cast<CARD8>(m_x->xtest);
  req->xtReqType = X_XTestFakeInput;
  req->length = length;
  req->type = static_cast<BYTE>(type);
  req->detail = static_cast<BYTE>(detail);
  req->root = type == MotionNotify ? DefaultRootWindow(dpy) : None;
  req->rootX = static_cast<INT16>(rootX);
  req->rootY = static_cast<INT16>(rootY);
  UnlockDisplay(dpy);
  SyncHandle();
  // XSync takes the display lock itself, hence after UnlockDisplay.
  XSync(dpy, False);
  return true;
}

// XTEST wants root coordinates: with the window at (100, 50), a move to (10, 20) is requested as
// (110, 70). False as detail makes the position absolute.
bool XInput::userMove(int x, int y) {
  if (m_x == nullptr) return false;
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(m_x->display, m_x->target, DefaultRootWindow(m_x->display), x, y, &rootX, &rootY, &child);
  return fakeInput(MotionNotify, False, rootX, rootY);
}

// Acts wherever the pointer is, so userMove() goes first; the zeros are no position.
bool XInput::userButton(bool press) { return fakeInput(press ? ButtonPress : ButtonRelease, Button1, 0, 0); }
