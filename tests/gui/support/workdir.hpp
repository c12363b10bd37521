// A fresh working directory for one GUI test: the program reads settings.json and Initaem.dat from
// its working directory and writes its side files there (imgui.ini, capture*.png, log.txt, grids).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gui_test {

class WorkDir {
 public:
  // A new empty directory under the system's temporary folder, named prefix-XXXXXX, holding
  // settings.json and Initaem.dat with the texts given (a file is not written for nullopt).
  // Throws std::runtime_error when the directory or a file cannot be made.
  explicit WorkDir(std::optional<std::string_view> settingsJson = "{}",
                   std::optional<std::string_view> initaem = std::nullopt, std::string_view prefix = "nurva-gui");
  // Leaves the directory first if entered, then removes it and everything in it, unless the
  // environment variable NURVA_KEEP_TEST_DIRS is set (for looking at what a test left).
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path file(std::string_view name) const { return m_path / name; }
  bool exists(std::string_view name) const;
  // Writes a file (binary, replacing one of that name); throws std::runtime_error on failure.
  void write(std::string_view name, std::string_view text) const;
  // The whole file; throws std::runtime_error when it cannot be read.
  std::string read(std::string_view name) const;

  // Makes the directory the process's working directory (in-process tests); the previous one is
  // restored by leave() or the destructor.
  void enter();
  void leave();

 private:
  std::filesystem::path m_path;
  std::optional<std::filesystem::path> m_previous;
};

}  // namespace gui_test
