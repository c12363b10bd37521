// Test entry: runs the tests of this process in a fresh temporary working directory, because the
// engine writes its side files (log.txt, SLTEMP.DAT, console pseudo-files) into the working directory.
#include <gtest/gtest.h>

#include "tests/support/tablepages.hpp"
#include "tests/support/tempdir.hpp"

int main(int argc, char** argv) {
  testing_support::UseHugePagesForStaticTables();
  testing::InitGoogleTest(&argc, argv);
  return testing_support::RunAllTestsInTemporaryDirectory("nurva-test");
}
