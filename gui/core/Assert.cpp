/*
 * Reports a failed assertion in a fixed order: hook, condition text, then handler. Without a
 * handler it writes the location and throws.
 */
#include "gui/core/Assert.hpp"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace aem {

namespace {

// Set by the program at start-up; live for the process.
std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}
AssertionHandler& Handler() {
  static AssertionHandler handler;
  return handler;
}

}  // namespace

void SetAssertionHook(std::function<void()> hook) { Hook() = std::move(hook); }
void SetAssertionHandler(AssertionHandler handler) { Handler() = std::move(handler); }

void AssertionFailed(const char* condition, const char* function, const char* file, int line) {
  if (Hook()) Hook()();
  std::fprintf(stderr, "assertion `%s' failed", condition);
  // If the handler returns, control falls through to the throw below, so the [[noreturn]] promise
  // still holds.
  if (Handler()) Handler()(function, file, line);
  std::fprintf(stderr, " in: %s:%d in %s()\n", file, line, function);
  std::fflush(stderr);
  throw std::runtime_error("assertion failed");
}

}  // namespace aem
