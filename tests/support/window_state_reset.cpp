/*
 * Sets the GUI core's assertion hook, assertion handler and message sink to null, dropping what an
 * earlier test installed.
 */
#include "gui/core/Assert.hpp"
#include "gui/core/UserMessages.hpp"
#include "tests/support/guireset.hpp"

namespace testing_support {

void ResetWindowState() {
  aem::SetAssertionHook(nullptr);
  aem::SetAssertionHandler(nullptr);
  aem::SetMessageSink(nullptr);
}

}  // namespace testing_support
