// Runs a program as a child process with a time limit, as a user would start it: in a given working
// directory, standard input from /dev/null, standard output and error captured.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace gui_test {

struct ChildOptions {
  // Program and arguments; the program is looked up on PATH when it has no slash.
  std::vector<std::string> argv;
  // Empty: the caller's working directory.
  std::filesystem::path workDir;
  // Wall-clock limit: a backstop for a program that hangs without working; generous, since a
  // loaded machine stretches every run.
  std::chrono::milliseconds timeLimit{600000};
  // Set in the child's environment on top of the caller's.
  std::vector<std::pair<std::string, std::string>> env;
  // Processor time the program may use (all its threads, as the kernel counts them); zero: no such
  // limit. It does not grow with the machine's load, so it can be tight.
  std::chrono::milliseconds cpuLimit{0};
};

struct ChildResult {
  bool started = false;    // the program was executed
  std::string startError;  // why not, when it was not
  int exitCode = -1;       // when it exited normally
  int signal = 0;          // the signal that ended it, when one did
  bool timedOut = false;   // a time limit passed and the child was killed
  bool overCpuLimit = false;  // that limit was the processor time's
  std::string out;         // standard output
  std::string err;         // standard error
  std::chrono::milliseconds elapsed{0};
  std::chrono::milliseconds cpuTime{0};  // the program's processor time, last seen while it ran

  bool exitedWith(int code) const { return started && !timedOut && signal == 0 && exitCode == code; }
  // One paragraph for a failing test's message: how it ended and the end of its error output.
  std::string describe() const;
};

// Starts the program in its own process group and collects its output until it ends. At either
// time limit the whole group is killed (SIGKILL) and timedOut is set. Descendants that outlive the
// program and hold its output open are killed shortly after it ends, so the call always returns.
ChildResult RunChild(const ChildOptions& options);

}  // namespace gui_test
