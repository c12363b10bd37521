// Replacing a file without losing it: the new contents go to a temporary file in the same
// directory, which is flushed to the disk and renamed over the target only when it was written
// completely. The new file keeps the permissions of the one it replaces. No display is needed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace aem {

// Where a replacement failed: the temporary file could not be made, or not written and renamed.
enum class ReplaceFailure { kNone, kOpen, kWrite };

// Writes the file at path through write (which returns false when it could not write everything).
// On success the file at path holds exactly what write wrote; on failure an existing file at path
// is left as it was, no temporary file is left behind, and error says why.
bool ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write,
                 std::string* error = nullptr, ReplaceFailure* failure = nullptr);
bool ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& write,
                 std::string* error = nullptr);

}  // namespace aem
