// Runs command lines through the engine as console input, for tests: a whole session through the
// main menu, or one menu routine; and the console lines they printed.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace testing_support {

// The texts of the console lines recorded so far, as they stand.
inline std::vector<std::string> ConsoleTexts() {
  std::vector<std::string> out;
  for (const auto& l : host::Host().console) out.push_back(l.text);
  return out;
}

// Runs the lines as one session and returns the console lines it printed.
inline std::vector<std::string> RunScript(const std::vector<std::string>& lines) {
  host::HostState& h = host::Host();
  h.queued.assign(lines.begin(), lines.end());
  h.input = nullptr;
  h.printToStdout = false;
  // A session ends with the engine's stop; a later one starts afresh.
  h.exitRequested = false;
  h.inputExhausted = false;
  h.stopAnswers = 0;
  host::RunSession();
  return ConsoleTexts();
}

// Runs menu() on the lines from the console units as after set-up (a line that returns must be among
// them); gives the console lines it wrote, error lines among them. The error lines are also left in
// host::Host().errorLines.
inline const std::vector<host::ConsoleLine>& RunMenu(const std::vector<std::string>& lines,
                                                     const std::function<void()>& menu) {
  OpenConsoleUnits();
  host::HostState& h = host::Host();
  h.queued.assign(lines.begin(), lines.end());
  h.console.clear();
  h.errorLines.clear();
  menu();
  return h.console;
}

// How many of the lines equal text.
inline int CountLines(const std::vector<std::string>& out, const std::string& text) {
  int n = 0;
  for (const auto& l : out) n += l == text ? 1 : 0;
  return n;
}

// The lines with each message's wrapped lines (indented by four blanks) joined to the line they go
// on, a blank between.
inline std::vector<std::string> JoinWrapped(const std::vector<std::string>& out) {
  std::vector<std::string> all;
  for (const auto& l : out) {
    if (l.rfind("    ", 0) == 0 && !all.empty()) {
      all.back() += " " + l.substr(4);
    } else {
      all.push_back(l);
    }
  }
  return all;
}

// The lines of the parts, one after another.
inline std::vector<std::string> JoinLines(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace testing_support
