// Sessions for tests of what stands on a command's own line: run typed or from a CALLed file, their
// lines less the echo and banners, and the refusals of the error channel apart.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/main/mainmenu.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/solver/solver.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace testing_support {

struct Said {
  std::vector<std::string> out;       // the session's lines less the lines it was given and its refusals
  std::vector<std::string> refusals;  // the error channel's refusals
};

// What a CALLed file's end says, whatever the file holds.
inline bool CallFileEnd(const std::string& l) {
  return l.find("END OF FILE ENCOUNTERED") != std::string::npos ||
         l.find("INPUT DATA HAVE BEEN READ INCOMPLETELY") != std::string::npos;
}

// What the solve and CHEC say of the model as it stands (aquitard data no element reads, a model not
// solved since it was typed), whatever lines were refused.
inline bool ModelNotice(const std::string& l) {
  return l.rfind(engine::solver_msg::kUnread1, 0) == 0 || l.rfind(std::string(engine::main_msg::kNotSolved).substr(0, 40), 0) == 0;
}

// A session from the engine's reset, typed or from a CALLed file (rows.cmd), ended by STOP.
inline Said OwnLineSession(const std::vector<std::string>& lines, bool called) {
  engine::CloseConsoleUnits();
  ResetEngine();
  std::vector<std::string> script = lines;
  if (called) {
    std::string file;
    for (const std::string& l : lines) file += l + "\n";
    WriteFile("rows.cmd", file);
    script = {"SWIT", "CALL rows.cmd"};
  }
  script.push_back("STOP");
  Said s;
  s.out = RunScript(script);
  bool notice = false;
  for (const std::string& e : host::Host().errorLines) {
    // A long message goes on in the lines after it, indented.
    const bool more = e.rfind("    ", 0) == 0;
    notice = ModelNotice(e) || (notice && more);
    if (notice) continue;
    if (more && !s.refusals.empty()) {
      s.refusals.back() += e.substr(3);
    } else if (e.find("+++") != std::string::npos && !CallFileEnd(e)) {
      s.refusals.push_back(e);
    }
  }
  // Less the banners, which the two-line form shows once more before its row.
  std::erase_if(s.out, [&lines](const std::string& l) {
    return l.empty() || l[0] == '\\' || l[0] == '<' || l[0] == '(' || l.find("+++") != std::string::npos ||
           l.find("CALL rows.cmd") != std::string::npos || std::find(lines.begin(), lines.end(), l) != lines.end();
  });
  return s;
}

// How a refusal names its line: the line's number (and file) in a CALLed file, else "THIS LINE".
inline std::string NamedLine(bool called, int line) {
  return called ? engine::cmdline_msg::kSlipLine + std::to_string(line) + engine::cmdline_msg::kSlipOf + "rows.cmd"
                : std::string(engine::cmdline_msg::kSlipThisLine);
}

}  // namespace testing_support
