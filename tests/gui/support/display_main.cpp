// Entry of the window tests: a display (an own Xvfb when DISPLAY is not set, ended at exit) and a
// fresh temporary working directory. Each test starts in it emptied, from the engine's reset, with
// the window's callbacks and process-wide state as at the start of the process; so a program passes
// run whole as well as one test per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/gui/support/display.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/freshstate.hpp"
#include "tests/support/guireset.hpp"
#include "tests/support/tablepages.hpp"
#include "tests/support/tempdir.hpp"
#include "tests/support/xvfb.hpp"

namespace {

std::string displayProblem;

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
  testing_support::UseHugePagesForStaticTables();
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  testing::UnitTest::GetInstance()->listeners().Append(new testing_support::FreshStateForEachTest([] {
    testing_support::ResetCallbacks();
    testing_support::ResetEngineAsStarted();
    testing_support::ResetWindowState();
  }));
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  pid_t xvfb = -1;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') xvfb = testing_support::StartXvfb(displayProblem);
  if (displayProblem.empty()) displayProblem = testing_support::DisplayProblem();

  const int rc = testing_support::RunAllTestsInTemporaryDirectory("nurva-gui");
  testing_support::StopXvfb(xvfb);
  return rc;
}
