// Runs command lines through the engine's main menu as console input, for tests.
#pragma once

#include <string>
#include <vector>

#include "host/host.hpp"

namespace testing_support {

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
  std::vector<std::string> out;
  for (const auto& l : h.console) out.push_back(l.text);
  return out;
}

// How many of the lines equal text.
inline int CountLines(const std::vector<std::string>& out, const std::string& text) {
  int n = 0;
  for (const auto& l : out) n += l == text ? 1 : 0;
  return n;
}

}  // namespace testing_support
