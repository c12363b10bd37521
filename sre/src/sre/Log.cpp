/*
 * Formats log messages and passes them to a replaceable handler, by default one that prints to the
 * console. The printf-style functions share one path: the text goes into a fixed buffer, then to
 * logHandler as a string. Fatal and assert calls do not return to their caller: the default
 * handler throws, and the log functions throw themselves if another handler returns.
 */
#include "sre/Log.hpp"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "sre/SDLRenderer.hpp"

namespace sre {

// All log functions call through this variable, so setting it redirects every message; it must
// hold something callable.
LogHandler logHandler = defaultLogHandler;

namespace {

// Shared message buffer; main thread only.
char logBuffer[kLogBufferSize];

void printLocation(std::FILE* to, const char* function, const char* file, int line) {
  std::fprintf(to, "%s:%d in %s()\n", file, line, function);
}

// Runs before the throw, while the renderer still exists to end its event recording. Logging also
// works with no renderer, hence the null test.
void stopRecordingForFailure() {
  if (SDLRenderer::instance != nullptr) SDLRenderer::instance->stopRecordingEvents(nullptr);
}

void dispatch(const char* function, const char* file, int line, LogType type, const char* format,
              va_list args) {
  // Longer text is cut to kLogBufferSize - 1 characters plus the closing zero. The result stays in
  // the buffer after the handler returns, and logFatal uses it for its exception.
  std::vsnprintf(logBuffer, sizeof logBuffer, format, args);
  logHandler(function, file, line, type, std::string(logBuffer));
}

}  // namespace

void defaultLogHandler(const char* function, const char* file, int line, LogType type, std::string msg) {
  switch (type) {
    case LogType::Verbose:
      std::fputs("SRE Verbose: ", stdout);
      printLocation(stdout, function, file, line);
      std::printf("%s\n", msg.c_str());
      break;
    case LogType::Warning:
      std::fputs("SRE Warning: ", stdout);
      printLocation(stdout, function, file, line);
      std::printf("%s\n", msg.c_str());
      break;
    case LogType::Error:
      std::fputs("SRE Error: ", stderr);
      printLocation(stderr, function, file, line);
      std::printf("%s\n", msg.c_str());
      break;
    case LogType::Fatal:
      stopRecordingForFailure();
      std::fputs("SRE Error: ", stderr);
      printLocation(stderr, function, file, line);
      // The exception may end the program if nobody catches it, so buffered output is written out
      // first.
      std::fflush(stdout);
      std::fflush(stderr);
      // The message itself is not printed here; it travels in the exception, for whoever catches
      // it to show.
      throw std::runtime_error(msg);
    case LogType::Assert:
      stopRecordingForFailure();
      std::fputs(" in: ", stderr);
      printLocation(stderr, function, file, line);
      std::fflush(stdout);
      std::fflush(stderr);
      throw std::runtime_error("assertion failed");
    case LogType::Info:
    default:
      std::printf("%s\n", msg.c_str());
      break;
  }
}

void logInfo(const char* function, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  dispatch(function, file, line, LogType::Info, format, args);
  va_end(args);
}

void logWarning(const char* function, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  dispatch(function, file, line, LogType::Warning, format, args);
  va_end(args);
}

void logError(const char* function, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  dispatch(function, file, line, LogType::Error, format, args);
  va_end(args);
}

void logFatal(const char* function, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  dispatch(function, file, line, LogType::Fatal, format, args);
  va_end(args);
  // A handler other than the default may return: Fatal never does.
  throw std::runtime_error(logBuffer);
}

void logAssert(const char* function, const char* file, int line) {
  // No message is formatted, so the handler gets an empty string and leaves logBuffer untouched.
  logHandler(function, file, line, LogType::Assert, std::string());
  throw std::runtime_error("assertion failed");
}

}  // namespace sre
