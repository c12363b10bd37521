// Test entry of the engine's test programs. Each test starts in an empty working folder, from the
// state that the engine's own reset gives (the model reset, as RESE gives it to a user), with the
// headless host as at the start of the process; so a program passes run whole as well as one test
// per process.
#include <gtest/gtest.h>

#include "tests/support/enginereset.hpp"
#include "tests/support/freshstate.hpp"
#include "tests/support/tablepages.hpp"
#include "tests/support/tempdir.hpp"

int main(int argc, char** argv) {
  testing_support::UseHugePagesForStaticTables();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(
      new testing_support::FreshStateForEachTest(testing_support::ResetEngine));
  return testing_support::RunAllTestsInTemporaryDirectory("nurva-test");
}
