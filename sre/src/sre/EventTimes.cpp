#include "EventTimes.hpp"

#include <SDL_syswm.h>

namespace sre::detail {

namespace {

// The last window-system event noted: the SDL event type made from it (0: none that is dated) and
// its time in the window system's milliseconds (a 32-bit count that wraps).
struct RawEvent {
  Uint32 type = 0;
  Uint32 time = 0;
};

struct EventClock {
  RawEvent last;
  bool offsetTaken = false;
  Uint32 offset = 0;  // SDL's ticks minus the window system's time, modulo 2^32
};
EventClock clock;

#if defined(SDL_VIDEO_DRIVER_X11)
// An event another program sent (send_event set: its time is whatever the sender wrote) and time 0
// (CurrentTime, what such programs mostly give) say nothing of when the user acted: such an event
// keeps SDL's stamp.
RawEvent dated(Uint32 type, const XEvent& x, Time time) {
  if (x.xany.send_event || time == CurrentTime) return {};
  return {type, static_cast<Uint32>(time)};
}
#endif

RawEvent rawEvent(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (message.subsystem == SDL_SYSWM_X11) {
    const XEvent& x = message.msg.x11.event;
    switch (x.type) {
      case ButtonPress: return dated(SDL_MOUSEBUTTONDOWN, x, x.xbutton.time);
      case ButtonRelease: return dated(SDL_MOUSEBUTTONUP, x, x.xbutton.time);
      case KeyPress: return dated(SDL_KEYDOWN, x, x.xkey.time);
      case KeyRelease: return dated(SDL_KEYUP, x, x.xkey.time);
      default: break;
    }
  }
#else
  (void)message;
#endif
  return {};
}

}  // namespace

void eventTimesStart() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  clock = EventClock{};
}

bool eventTimesTake(SDL_Event& event) {
  if (event.type == SDL_SYSWMEVENT) {
    clock.last = event.syswm.msg != nullptr ? rawEvent(*event.syswm.msg) : RawEvent{};
    return false;
  }
  // A window event (the pointer entering, say) may come between a press and the event made of it.
  if (event.type == SDL_WINDOWEVENT) return true;
  const RawEvent raw = clock.last;
  clock.last = RawEvent{};
  if (raw.type == 0 || raw.type != event.type) return true;
  if (!clock.offsetTaken) {
    clock.offset = event.common.timestamp - raw.time;
    clock.offsetTaken = true;
  }
  event.common.timestamp = raw.time + clock.offset;
  return true;
}

}  // namespace sre::detail
