// Replacing a file without losing it, by the engine's one rule for replacing files: the new contents
// go to a staging file beside the file (beside the file a symbolic link points to; the link stays),
// which is flushed to the disk and renamed over it only when it was written completely. The new file
// keeps the permissions of the one it replaces. A device or a named pipe is written in place; a pipe
// that no program reads is refused rather than waited for.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace aem {

// Where a replacement failed: the file (or its staging file) could not be opened, or not written.
enum class ReplaceFailure { kNone, kOpen, kWrite };

// Writes the file at path through write (which returns false when it could not write everything).
// On success the file at path holds exactly what write wrote; on failure an existing file at path
// is left as it was, no staging file is left behind, error says what failed and reason the system's
// reason (SystemReason).
bool ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write,
                 std::string* error = nullptr, ReplaceFailure* failure = nullptr, std::string* reason = nullptr);
bool ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& write,
                 std::string* error = nullptr);

}  // namespace aem
