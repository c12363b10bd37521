// Input dated when the user acted. SDL stamps an event when it takes it from the window system, once
// a frame: in slow frames two presses 0.5 s apart may share a stamp, and a double click's presses lie
// a frame apart. Where the back end passes on the window system's own event (X11: the raw event
// comes just before the events made from it, with the server's time of the press), presses,
// releases and keys carry that time instead, on SDL's clock by an offset taken at the first of them
// (only the gaps between presses count). Elsewhere they keep SDL's stamp, and so do the events whose
// time says nothing of when the user acted: time 0 (CurrentTime, as programs sending events mostly
// give them), and every event another program sent (send_event set: its time is what the sender
// wrote).
#pragma once

#include <SDL.h>

namespace sre::detail {

// Asks SDL for the window system's events; the clock's offset is taken afresh.
void eventTimesStart();
// Takes a polled event before the next poll (SDL keeps a window-system event's message only till
// then). A window-system event is noted and is not for the application (false); a press, release or
// key made from the one noted just before it gets its time.
bool eventTimesTake(SDL_Event& event);

}  // namespace sre::detail
