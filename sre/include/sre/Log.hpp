// Process-wide log of the render engine and the front end, and the assertion check that ends in it.
#pragma once

#include <functional>
#include <string>

namespace sre {

enum class LogType { Verbose = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4, Assert = 5 };

// Handler: (function, file, line, level, message). Holds defaultLogHandler for the whole run.
using LogHandler = std::function<void(const char*, const char*, int, LogType, std::string)>;
extern LogHandler logHandler;

// Verbose/Info/Warning print and return; Error prints its header on stderr and its message on stdout;
// Fatal and Assert stop event recording (the events file is written) and throw std::runtime_error.
void defaultLogHandler(const char* function, const char* file, int line, LogType type, std::string msg);

// printf-style; the formatted message is cut to 1023 characters.
void logInfo(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void logWarning(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void logError(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
[[noreturn]] void logFatal(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
[[noreturn]] void logAssert(const char* function, const char* file, int line);

// Length of the shared message buffer (the message keeps one byte less).
inline constexpr int kLogBufferSize = 1024;

}  // namespace sre

#define LOG_INFO(...) ::sre::logInfo(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define LOG_WARNING(...) ::sre::logWarning(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define LOG_ERROR(...) ::sre::logError(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define LOG_FATAL(...) ::sre::logFatal(__func__, __FILE__, __LINE__, __VA_ARGS__)

// Writes "assertion `COND' failed" to stderr (no line break), then logAssert.
#define SRE_ASSERT(cond)                                                   \
  do {                                                                     \
    if (!(cond)) {                                                         \
      std::fputs("assertion `" #cond "' failed", stderr);                  \
      ::sre::logAssert(__func__, __FILE__, __LINE__);                      \
    }                                                                      \
  } while (0)
