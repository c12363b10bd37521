// Entry of the window tests: a fresh temporary working directory, and a display. Without DISPLAY an
// own Xvfb is started (and ended at exit). Tests call requireDisplay(), which fails under CI and
// skips elsewhere when no display came up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/tempdir.hpp"
#include "tests/support/xvfb.hpp"
#include "window_test.hpp"

namespace {

std::string displayProblem;

}  // namespace

void requireDisplay() {
  if (displayProblem.empty()) return;
  if (std::getenv("CI") != nullptr) {
    FAIL() << "no display for the window tests: " << displayProblem;
  } else {
    GTEST_SKIP() << "no display: " << displayProblem;
  }
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  pid_t xvfb = -1;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') xvfb = testing_support::StartXvfb(displayProblem);
  if (displayProblem.empty()) displayProblem = testing_support::DisplayProblem();

  const int rc = testing_support::RunAllTestsInTemporaryDirectory("nurva-sre");
  testing_support::StopXvfb(xvfb);
  return rc;
}
