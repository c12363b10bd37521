// Test entry of the window's test programs without a display that run the engine. Each test starts
// in an empty working folder from the engine's reset (its session and model, as engine_test_main
// gives them), with the callbacks' side (the headless host's or the window's, whichever the program
// links) and the window's process-wide state as at the start of the process; so a program passes
// run whole as well as one test per process.
#include <gtest/gtest.h>

#include "tests/support/enginereset.hpp"
#include "tests/support/freshstate.hpp"
#include "tests/support/guireset.hpp"
#include "tests/support/tablepages.hpp"
#include "tests/support/tempdir.hpp"

int main(int argc, char** argv) {
  testing_support::UseHugePagesForStaticTables();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new testing_support::FreshStateForEachTest([] {
    testing_support::ResetCallbacks();
    testing_support::ResetEngineAsStarted();
    testing_support::ResetWindowState();
  }));
  return testing_support::RunAllTestsInTemporaryDirectory("nurva-test");
}
