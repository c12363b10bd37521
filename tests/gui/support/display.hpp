// The display of the window tests (label gui). The shared test main (display_main.cpp) starts its
// own Xvfb when DISPLAY is not set and runs the tests in a fresh temporary working directory.
#pragma once

#include <string>

namespace gui_test {

// Fails the current test under CI (the environment variable CI is set), skips it elsewhere, when no
// display came up.
void RequireDisplay();

// The environment a child program needs for the same display (DISPLAY and a silent audio driver).
std::string DisplayName();

}  // namespace gui_test
