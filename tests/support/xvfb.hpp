// A display for the window tests: an own Xvfb when DISPLAY is not set, and the check that SDL reaches
// a display server (not its offscreen or dummy driver, which would open windows nobody draws).
#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace testing_support {

// Starts Xvfb on a free display number and sets DISPLAY; its process id, or -1 with the reason in
// problem.
inline pid_t StartXvfb(std::string& problem) {
  int fds[2];
  if (pipe(fds) != 0) {
    problem = "Xvfb could not be started";
    return -1;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    // -noreset: a server that resets when its last client leaves refuses connections meanwhile.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    problem = "Xvfb could not be started";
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
    problem = "Xvfb did not start";
    return -1;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return pid;
}

// Empty when SDL's video starts on a display server; otherwise why not.
inline std::string DisplayProblem() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return SDL_GetError();
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string problem;
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    problem = std::string("no display server reached (video driver ") + (driver ? driver : "none") + ")";
  }
  SDL_Quit();
  return problem;
}

// Ends an Xvfb that StartXvfb started.
inline void StopXvfb(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace testing_support
