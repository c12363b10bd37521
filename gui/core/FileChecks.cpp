/*
 * Answers questions about a path from its metadata alone, through stat, lstat and access, and
 * words error numbers for messages; an empty string stands for no problem, and WithReason then
 * leaves the text as it is.
 */
#include "gui/core/FileChecks.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace aem {

bool NameExists(const std::filesystem::path& path) {
  struct stat st {};
  // lstat looks at a link itself, so a dangling link still takes up its name.
  return ::lstat(path.c_str(), &st) == 0;
}

std::string ReadProblem(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return SystemReason(errno);
  // stat succeeds on a directory, so the error number is supplied here.
  if (S_ISDIR(st.st_mode)) return SystemReason(EISDIR);
  if (!S_ISREG(st.st_mode)) return kNotRegularFile;
  if (::access(path.c_str(), R_OK) != 0) return SystemReason(errno);
  return {};
}

std::string ReplaceProblem(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return SystemReason(EISDIR);
  return {};
}

std::string SystemReason(int code) {
  switch (code) {
    case 0: return {};
    case ENXIO: return "No program reads from the named pipe, or no such device";
    case EBUSY: return "The file is in use by the engine";
    default: return std::strerror(code);
  }
}

std::string WithReason(const std::string& text, const std::string& reason) {
  if (reason.empty()) return text;
  const bool lineEnded = !text.empty() && text.back() == '\n';
  return text + (lineEnded ? "" : "\n") + reason + ".";
}

}  // namespace aem
