/*
 * Resets the headless host as ResetCallbacks; a program links this definition or the window's, not
 * both.
 */
#include "host/host.hpp"
#include "tests/support/guireset.hpp"

namespace testing_support {

void ResetCallbacks() { host::ResetHost(); }

}  // namespace testing_support
