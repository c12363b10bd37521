// The front end's assertion path: the program's hook first (the view stops event recording and
// shows any pending error), then "assertion `COND' failed" on the error stream, then the failure
// handler, which does not return. The program installs the render engine's assertion log as the
// handler; the default one, used by tests, writes the location and throws std::runtime_error.
#pragma once

#include <functional>

namespace aem {

// Called before an assertion is reported; none by default.
void SetAssertionHook(std::function<void()> hook);
// (function, file, line); must not return (throw or end the process).
using AssertionHandler = std::function<void(const char*, const char*, int)>;
// An empty handler restores the default.
void SetAssertionHandler(AssertionHandler handler);

[[noreturn]] void AssertionFailed(const char* condition, const char* function, const char* file, int line);

}  // namespace aem

#define AEM_ASSERT(cond)                                                      \
  do {                                                                        \
    if (!(cond)) ::aem::AssertionFailed(#cond, __func__, __FILE__, __LINE__); \
  } while (0)
