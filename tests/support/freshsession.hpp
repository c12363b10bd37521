// A headless session from the engine's reset, and what the zone and line-sink tests read of it.
#pragma once

#include <string>
#include <vector>

#include "engine/shell/units.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace testing_support {

// Runs the lines, then STOP, in a fresh engine; the console files of the session before go first (the
// engine's reset keeps files, and a folder has nine console names).
inline std::vector<std::string> FreshSession(std::vector<std::string> lines) {
  engine::CloseConsoleUnits();
  ResetEngine();
  lines.push_back("STOP");
  return RunScript(lines);
}

// How many of the lines begin with prefix.
inline int CountPrefix(const std::vector<std::string>& out, const std::string& prefix) {
  int n = 0;
  for (const auto& l : out) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// The lines with each message's wrapped lines joined (JoinWrapped), as one text.
inline std::string JoinedText(const std::vector<std::string>& out) {
  std::string all;
  for (const auto& l : JoinWrapped(out)) all += l + "\n";
  return all;
}

}  // namespace testing_support
