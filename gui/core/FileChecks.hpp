// Looking at files by name without opening them (opening a named pipe for reading waits for a
// writer, and the window with it), and the system's reasons for a failed file action in the words a
// message shows. No display is needed.
#pragma once

#include <filesystem>
#include <string>

namespace aem {

inline constexpr const char* kNotRegularFile = "Not a regular file";

// True when anything (a file, a symbolic link, a pipe, a device, a directory) has the name.
bool NameExists(const std::filesystem::path& path);
// Why the file cannot be read: empty for a regular file (links followed) that may be read;
// otherwise the system's reason, or kNotRegularFile.
std::string ReadProblem(const std::filesystem::path& path);
// Why a directory stands where a file should be replaced: the system's reason, or empty.
std::string ReplaceProblem(const std::filesystem::path& path);
// The system's reason for an error number; a named pipe that no program reads and a file the
// engine holds open in words of their own.
std::string SystemReason(int code);
// The message text with the reason on a line of its own (nothing added for an empty reason).
std::string WithReason(const std::string& text, const std::string& reason);

}  // namespace aem
