/*
 * Both overloads end in the engine's replace routine; the stream one first gathers its text in
 * memory, then passes it to the FILE one as a single write.
 */
#include "gui/core/SafeWrite.hpp"

#include <sstream>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/FileChecks.hpp"

namespace aem {

bool ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write,
                 std::string* error, ReplaceFailure* failure, std::string* reason) {
  // Starts false, so a failure that leaves it unset is reported as kOpen, and one after opening as
  // kWrite.
  bool opened = false;
  const std::int32_t code = ENGreplacefilecontents(path.string(), write, opened);
  const ReplaceFailure kind = code == 0 ? ReplaceFailure::kNone : opened ? ReplaceFailure::kWrite : ReplaceFailure::kOpen;
  const std::string why = SystemReason(code);
  if (failure != nullptr) *failure = kind;
  if (reason != nullptr) *reason = why;
  if (error != nullptr && kind != ReplaceFailure::kNone)
    *error = (kind == ReplaceFailure::kOpen ? "cannot create '" : "cannot write '") + path.string() + "': " + why;
  return code == 0;
}

bool ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& write,
                 std::string* error) {
  std::ostringstream text;
  // A writer that fails here ends the call before the file at path is touched.
  if (!write(text)) {
    if (error != nullptr) *error = "cannot write '" + path.string() + "'";
    return false;
  }
  const std::string contents = text.str();
  // Empty contents count as success, since fwrite then returns 0, equal to the size.
  return ReplaceFile(
      path, [&contents](std::FILE* file) { return std::fwrite(contents.data(), 1, contents.size(), file) == contents.size(); },
      error);
}

}  // namespace aem
