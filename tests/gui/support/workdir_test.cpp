/*
 * Exercises the temporary working directory on the real file system: the tests build directories
 * with and without start-up files, read them back, and use inner scopes so that the destructor's
 * effects can be checked afterwards.
 */
#include "tests/gui/support/workdir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(WorkDir, HoldsTheStartUpFilesGivenAndIsRemovedAfterwards) {
  fs::path where;
  {
    gui_test::WorkDir dir(R"({"testing": true})", "aqui\n");
    where = dir.path();
    EXPECT_TRUE(fs::is_directory(where));
    EXPECT_EQ(dir.read("settings.json"), R"({"testing": true})");
    EXPECT_EQ(dir.read("Initaem.dat"), "aqui\n");
    dir.write("model.dat", "well\n");
    EXPECT_TRUE(dir.exists("model.dat"));
  }
  // This holds only while NURVA_KEEP_TEST_DIRS is unset, because the destructor keeps the
  // directory otherwise.
  EXPECT_FALSE(fs::exists(where));
}

TEST(WorkDir, FilesNotGivenAreNotWrittenAndEachDirectoryIsNew) {
  gui_test::WorkDir a(std::nullopt, std::nullopt);
  gui_test::WorkDir b;
  EXPECT_NE(a.path(), b.path());
  EXPECT_TRUE(fs::is_empty(a.path()));
  EXPECT_TRUE(b.exists("settings.json"));
  EXPECT_FALSE(b.exists("Initaem.dat"));
  EXPECT_THROW(a.read("settings.json"), std::runtime_error);
}

TEST(WorkDir, EnteringChangesTheWorkingDirectoryUntilLeftOrDestroyed) {
  const fs::path before = fs::current_path();
  {
    gui_test::WorkDir dir;
    dir.enter();
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.path()));
    dir.leave();
    EXPECT_EQ(fs::current_path(), before);
    // Entered again without a leave, so the destructor has to restore the path.
    dir.enter();
  }
  EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
