/*
 * Runs a program as a child process, collects its standard output and error through pipes, and
 * reports how it ended. A third pipe carries the text of a failure between fork and exec, so a
 * program that never started is told apart from one that ran and failed. After that, one loop
 * reaps the child, checks the time limits and empties both pipes in turn, so that a full pipe
 * can't stall the child. The result can then be turned into a readable message.
 */
#include "tests/gui/support/child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace gui_test {

namespace {

using Clock = std::chrono::steady_clock;

// How long the output pipes are drained after the program ended before its group is killed.
constexpr std::chrono::milliseconds kDrainAfterExit{500};

// Reads what is there; false at end of file or error.
bool Drain(int fd, std::string& into) {
  char buffer[65536];
  // On a non-blocking descriptor this stops with true once the pipe is empty for now; on a
  // blocking one it waits until end of file.
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
}

// The processor time a running process has used, its threads included; zero when unknown.
std::chrono::milliseconds CpuTimeOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name in parentheses may itself hold spaces or parentheses, so fields are counted from the
  // last ')'.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::chrono::milliseconds(0);
  // After the name: state (field 3) ... utime (14) and stime (15), in clock ticks.
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  if (ticks <= 0) return std::chrono::milliseconds(0);
  // With 100 ticks per second, utime 150 and stime 50 give 200 * 1000 / 100 = 2000 ms.
  return std::chrono::milliseconds((utime + stime) * 1000ULL / static_cast<unsigned long long>(ticks));
}

void ReportAndExit(int fd, const char* what) {
  // Saved first, since building the text may change errno.
  const int code = errno;
  std::string text = std::string(what) + ": " + std::strerror(code);
  [[maybe_unused]] const ssize_t n = write(fd, text.data(), text.size());
  // _exit skips the exit handlers and stdio buffers copied from the parent, which would otherwise
  // run or be flushed twice.
  _exit(127);
}

}  // namespace

std::string ChildResult::describe() const {
  std::string text;
  if (!started) {
    text = "not started: " + startError;
  } else if (timedOut && overCpuLimit) {
    text = "killed at the processor time limit after " + std::to_string(cpuTime.count()) + " ms of processor time";
  } else if (timedOut) {
    text = "killed at the time limit after " + std::to_string(elapsed.count()) + " ms";
  } else if (signal != 0) {
    text = "ended by signal " + std::to_string(signal);
  } else {
    text = "exit code " + std::to_string(exitCode);
  }
  constexpr std::size_t kTail = 2000;
  // Keeps the last 2000 bytes: 2500 bytes of errors are shown from offset 500.
  if (!err.empty()) text += "\n--- standard error (end) ---\n" + err.substr(err.size() > kTail ? err.size() - kTail : 0);
  return text;
}

ChildResult RunChild(const ChildOptions& options) {
  ChildResult result;
  if (options.argv.empty()) {
    result.startError = "no program given";
    return result;
  }
  int outPipe[2], errPipe[2], execPipe[2];
  // Close-on-exec shuts the original descriptors in the new program; the copies dup2 makes lose
  // the flag and stay open as its standard streams.
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    result.startError = std::strerror(errno);
    return result;
  }
  if (pipe2(errPipe, O_CLOEXEC) != 0 || pipe2(execPipe, O_CLOEXEC) != 0) {
    result.startError = std::strerror(errno);
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  std::vector<char*> argv;
  for (const std::string& a : options.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The child: its own process group, so that the time limit can end everything it started.
    setpgid(0, 0);
    close(outPipe[0]);
    close(errPipe[0]);
    close(execPipe[0]);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull < 0 || dup2(devnull, STDIN_FILENO) < 0 || dup2(outPipe[1], STDOUT_FILENO) < 0 ||
        dup2(errPipe[1], STDERR_FILENO) < 0) {
      ReportAndExit(execPipe[1], "redirection");
    }
    if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0) ReportAndExit(execPipe[1], "chdir");
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    execvp(argv[0], argv.data());
    ReportAndExit(execPipe[1], "exec");
  }
  // The parent must drop its write ends, or its reads would never reach end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  close(execPipe[1]);
  if (pid < 0) {
    result.startError = std::string("fork: ") + std::strerror(errno);
    close(outPipe[0]);
    close(errPipe[0]);
    close(execPipe[0]);
    return result;
  }
  setpgid(pid, pid);  // also here, so that the group exists before the parent may kill it

  // The exec pipe closes without data when exec succeeded.
  std::string execError;
  // This pipe still blocks, so the call waits until exec succeeds or the child exits.
  while (Drain(execPipe[0], execError)) {
  }
  close(execPipe[0]);
  result.started = execError.empty();
  result.startError = execError;

  // Without this, Drain would block on a quiet child and the limits below would go unchecked.
  fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
  fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
  bool outOpen = true, errOpen = true, exited = false, killed = false;
  int status = 0;
  Clock::time_point exitTime{};
  const Clock::time_point deadline = start + options.timeLimit;
  while (outOpen || errOpen || !exited) {
    if (!exited) {
      const pid_t w = waitpid(pid, &status, WNOHANG);
      if (w == pid) {
        exited = true;
        exitTime = Clock::now();
      }
    }
    const Clock::time_point now = Clock::now();
    if (!exited && !killed && options.cpuLimit.count() > 0) {
      // An unreadable time counts as zero, so the maximum keeps the last good reading.
      result.cpuTime = std::max(result.cpuTime, CpuTimeOf(pid));
      result.overCpuLimit = result.cpuTime >= options.cpuLimit;
    }
    if (!exited && !killed && (now >= deadline || result.overCpuLimit)) {
      result.timedOut = true;
      killed = true;
      // The negative number addresses the whole group. The loop then goes on, to reap the child
      // and collect its remaining output.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
    }
    if (exited && (outOpen || errOpen) && now - exitTime >= kDrainAfterExit) {
      // Something the program started still holds its output.
      kill(-pid, SIGKILL);
      break;
    }
    pollfd fds[2];
    nfds_t n = 0;
    if (outOpen) fds[n++] = pollfd{outPipe[0], POLLIN, 0};
    if (errOpen) fds[n++] = pollfd{errPipe[0], POLLIN, 0};
    if (n > 0) {
      // Waits at most 20 ms, so exit and limits are checked even when no output comes.
      poll(fds, n, 20);
    } else {
      // Both streams are closed but the child still runs; the pause avoids a busy loop.
      usleep(5000);
    }
    if (outOpen) outOpen = Drain(outPipe[0], result.out);
    if (errOpen) errOpen = Drain(errPipe[0], result.err);
  }
  close(outPipe[0]);
  close(errPipe[0]);
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  // Replaces the 127 of ReportAndExit, which a started program could also return.
  if (!result.started) result.exitCode = -1;
  return result;
}

}  // namespace gui_test
