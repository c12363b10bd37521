// The window's side of the state a test starts from (see gui_test_main.cpp).
#pragma once

namespace testing_support {

// The engine's callbacks as at the start of the process: the headless host's
// (callbacks_reset_host.cpp) or the window's (callbacks_reset_window.cpp), whichever the program links.
void ResetCallbacks();

// The window's process-wide state below the display as at the start of the process: the assertion
// path and the message sink.
void ResetWindowState();

}  // namespace testing_support
