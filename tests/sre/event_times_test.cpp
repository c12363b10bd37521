// Event times: presses and keys made from the window system's own events carry its times on SDL's
// clock; events of time 0 and events another program sent keep SDL's stamps.
#include <gtest/gtest.h>

#include <SDL_syswm.h>

#include <cstring>
#include <vector>

#include "EventTimes.hpp"

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// One press or release as SDL passes it on: the raw X event, then the SDL event made of it.
struct Press {
  bool down;
  Uint32 sdlStamp;   // SDL's own stamp (its poll time)
  Time xTime;        // the raw event's time
  bool sent;         // send_event set (XSendEvent)
};

// The stamp each event has once taken.
std::vector<Uint32> stampsTaken(const std::vector<Press>& presses) {
  sre::detail::eventTimesStart();
  std::vector<Uint32> stamps;
  for (const Press& p : presses) {
    SDL_SysWMmsg message;
    std::memset(&message, 0, sizeof message);
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    XEvent& x = message.msg.x11.event;
    x.xbutton.type = p.down ? ButtonPress : ButtonRelease;
    x.xbutton.send_event = p.sent ? True : False;
    x.xbutton.time = p.xTime;
    x.xbutton.button = Button1;
    SDL_Event raw;
    std::memset(&raw, 0, sizeof raw);
    raw.type = SDL_SYSWMEVENT;
    raw.syswm.msg = &message;
    EXPECT_FALSE(sre::detail::eventTimesTake(raw));
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = p.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.common.timestamp = p.sdlStamp;
    e.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(sre::detail::eventTimesTake(e));
    stamps.push_back(e.common.timestamp);
  }
  return stamps;
}

TEST(EventTimes, OnlyTheWindowSystemsOwnTimesDateEvents) {
  const struct Case {
    const char* name;
    std::vector<Press> presses;
    std::vector<Uint32> stamps;
  } cases[] = {
      // Two clicks polled together: the server's times 80 ms apart, on SDL's clock.
      {"the user's presses", {{true, 5000, 900000, false}, {false, 5000, 900050, false}, {true, 5000, 900080, false}},
       {5000, 5050, 5080}},
      {"across the 32-bit wrap", {{true, 7000, 4294967246u, false}, {true, 7000, 34, false}}, {7000, 7084}},
      // Sent by a program with time 0 (CurrentTime) a second apart: SDL's stamps, not one stamp.
      {"sent, time 0", {{true, 5000, 0, true}, {false, 5040, 0, true}, {true, 6000, 0, true}}, {5000, 5040, 6000}},
      {"time 0, not sent", {{true, 5000, 0, false}, {true, 6000, 0, false}}, {5000, 6000}},
      // Sent by a program with times of its choosing (a second apart, polled together, and 80 ms apart,
      // polled a second apart): SDL's stamps, whatever the sender wrote.
      {"sent, times given", {{true, 5000, 900000, true}, {true, 5000, 901000, true}}, {5000, 5000}},
      {"sent, times given close", {{true, 5000, 900000, true}, {true, 6000, 900080, true}}, {5000, 6000}},
      // The user's presses after sent ones go by their own times.
      {"sent with times, then the user's",
       {{true, 1000, 500000, true}, {true, 2000, 900000, false}, {true, 2600, 900080, false}},
       {1000, 2000, 2080}},
      // A sent press first takes no offset: the user's presses after it go by their own times.
      {"sent, then the user's",
       {{true, 1000, 0, true}, {true, 2000, 900000, false}, {true, 2600, 900080, false}},
       {1000, 2000, 2080}},
  };
  for (const Case& c : cases) EXPECT_EQ(stampsTaken(c.presses), c.stamps) << c.name;
}

}  // namespace

#endif
