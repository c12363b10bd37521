// Runs command lines as the headless host runs a script file (`nurva-headless FILE`): each line
// numbered in its file, unlike the typed lines of script.hpp; for tests of what a script meets.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/fixtures.hpp"

namespace testing_support {

// From the engine's reset: the lines written to script.cmd and run; the console lines, less their
// trailing blanks.
inline std::vector<std::string> RunScriptFile(const std::vector<std::string>& lines) {
  ResetEngine();
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  WriteFile("script.cmd", text);
  host::HostState& h = host::Host();
  h.printToStdout = false;
  h.console.clear();
  h.errorLines.clear();
  std::FILE* in = std::fopen("script.cmd", "rb");
  h.input = in;
  h.exitRequested = false;
  h.inputExhausted = false;
  h.stopAnswers = 0;
  host::RunSession();
  // As the host's end of a run: the console files go, so that many sessions run in one test.
  engine::CloseRunFiles();
  h.input = nullptr;
  if (in != nullptr) std::fclose(in);
  std::vector<std::string> out;
  for (const auto& l : h.console) out.push_back(TrimRight(l.text));
  return out;
}

// True when a line holds part.
inline bool AnyLineHas(const std::vector<std::string>& out, const std::string& part) {
  return std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace testing_support
