#include "gui/core/SafeWrite.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace aem {

namespace {

bool Fail(std::string* error, ReplaceFailure* failure, ReplaceFailure kind, const std::string& text) {
  if (error != nullptr) *error = text;
  if (failure != nullptr) *failure = kind;
  return false;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write,
                 std::string* error, ReplaceFailure* failure) {
  if (failure != nullptr) *failure = ReplaceFailure::kNone;
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // A unique name beside the target, so that the rename stays within one file system.
  std::string temporary = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (file == nullptr) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
    }
    return Fail(error, failure, ReplaceFailure::kOpen, "cannot create a file in '" + dir.string() + "': " + reason);
  }
  // The permissions of the file being replaced, or those of a new file.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  bool ok = write(file);
  ok = std::ferror(file) == 0 && ok;
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(fd) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    ::unlink(temporary.c_str());
    return Fail(error, failure, ReplaceFailure::kWrite, "cannot write '" + temporary + "'");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return Fail(error, failure, ReplaceFailure::kWrite, "cannot replace '" + path.string() + "'");
  }
  return true;
}

bool ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& write,
                 std::string* error) {
  std::ostringstream text;
  if (!write(text)) {
    if (error != nullptr) *error = "cannot write '" + path.string() + "'";
    return false;
  }
  const std::string contents = text.str();
  return ReplaceFile(
      path, [&contents](std::FILE* file) { return std::fwrite(contents.data(), 1, contents.size(), file) == contents.size(); },
      error);
}

}  // namespace aem
