#include "gui/core/SafeWrite.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace aem {

namespace {

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& write,
                 std::string* error) {
  namespace fs = std::filesystem;
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // A unique name beside the target, so that the rename stays within one file system.
  std::string pattern = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    SetError(error, "cannot create a file in '" + dir.string() + "': " + std::strerror(errno));
    return false;
  }
  close(fd);
  const fs::path temporary(pattern);
  bool ok = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    ok = out.is_open() && write(out);
    out.flush();
    ok = ok && out.good();
  }
  std::error_code ec;
  if (!ok) {
    fs::remove(temporary, ec);
    SetError(error, "cannot write '" + temporary.string() + "'");
    return false;
  }
  // Keep the permissions of the file being replaced.
  if (fs::exists(path, ec)) fs::permissions(temporary, fs::status(path, ec).permissions(), ec);
  else fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read, ec);
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    SetError(error, "cannot replace '" + path.string() + "'");
    return false;
  }
  return true;
}

}  // namespace aem
