// Entry of the window tests: a display (an own Xvfb when DISPLAY is not set, ended at exit) and a
// fresh temporary working directory.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/gui/support/display.hpp"
#include "tests/support/tempdir.hpp"

namespace {

std::string displayProblem;

pid_t StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    displayProblem = "Xvfb could not be started";
    return -1;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    displayProblem = "Xvfb did not start";
    return -1;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return pid;
}

}  // namespace

namespace gui_test {

void RequireDisplay() {
  if (displayProblem.empty()) return;
  if (std::getenv("CI") != nullptr) {
    FAIL() << "no display for the window tests: " << displayProblem;
  } else {
    GTEST_SKIP() << "no display: " << displayProblem;
  }
}

std::string DisplayName() {
  const char* d = std::getenv("DISPLAY");
  return d != nullptr ? d : "";
}

}  // namespace gui_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  pid_t xvfb = -1;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') xvfb = StartXvfb();
  if (displayProblem.empty()) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      displayProblem = SDL_GetError();
    } else {
      SDL_Quit();
    }
  }

  const int rc = testing_support::RunAllTestsInTemporaryDirectory("nurva-gui");
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  return rc;
}
