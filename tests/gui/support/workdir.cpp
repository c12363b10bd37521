/*
 * Gives a test its own new directory under the system's temporary path, optionally seeded with
 * settings and start-up files. File names are resolved against that directory, while enter and
 * leave switch the process's current directory, which all threads share.
 */
#include "tests/gui/support/workdir.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace gui_test {

namespace fs = std::filesystem;

WorkDir::WorkDir(std::optional<std::string_view> settingsJson, std::optional<std::string_view> initaem,
                 std::string_view prefix) {
  // mkdtemp overwrites the X's in place, so the string must be writable and afterwards holds the
  // real path.
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a directory from " + pattern);
  m_path = pattern;
  if (settingsJson) write("settings.json", *settingsJson);
  if (initaem) write("Initaem.dat", *initaem);
}

WorkDir::~WorkDir() {
  // Steps out first, so the process is not left in a removed directory.
  leave();
  if (std::getenv("NURVA_KEEP_TEST_DIRS") != nullptr) return;
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

bool WorkDir::exists(std::string_view name) const {
  std::error_code ec;
  return fs::exists(file(name), ec);
}

void WorkDir::write(std::string_view name, std::string_view text) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so the check below also catches late write errors.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file(name).string());
}

std::string WorkDir::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file(name).string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WorkDir::enter() {
  // A repeated enter keeps the first saved directory, not this one.
  if (!m_previous) m_previous = fs::current_path();
  fs::current_path(m_path);
}

void WorkDir::leave() {
  if (!m_previous) return;
  std::error_code ec;
  fs::current_path(*m_previous, ec);
  m_previous.reset();
}

}  // namespace gui_test
