/*
 * Resets the window's callbacks through aem::ResetExternal, under the same function name as the
 * host's variant.
 */
#include "gui/core/External.hpp"
#include "tests/support/guireset.hpp"

namespace testing_support {

void ResetCallbacks() { aem::ResetExternal(); }

}  // namespace testing_support
