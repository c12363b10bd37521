// Replacing a file through a temporary file beside it: the old file survives every failure and no
// temporary file is left behind.
#include "gui/core/SafeWrite.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/gui/support/file_permissions.hpp"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, which differs from each text expected below.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts each entry of the directory, so a temporary file left beside the target would make it 2.
long FilesIn(const fs::path& dir) { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }

TEST(ReplaceFile, WritesANewFileAndReplacesAnOldOneWhole) {
  fs::create_directories("out");
  const fs::path target = fs::path("out") / "model.dat";
  EXPECT_TRUE(aem::ReplaceFile(target, [](std::ostream& o) { return static_cast<bool>(o << "first\n"); }));
  EXPECT_EQ(Read(target), "first\n");
  // Shorter than the first text on purpose: a tail of the old content left in the file would show
  // up in the comparison.
  EXPECT_TRUE(aem::ReplaceFile(target, [](std::ostream& o) { return static_cast<bool>(o << "2\n"); }));
  EXPECT_EQ(Read(target), "2\n");
  EXPECT_EQ(FilesIn("out"), 1);
}

TEST(ReplaceFile, KeepsTheOldFileWhenTheNewOneCannotBeMade) {
  struct Case {
    const char* what;
    bool writerFails;
    bool readOnlyDirectory;
  };
  const Case cases[] = {{"the writer fails half-way", true, false}, {"the directory cannot be written", false, true}};
  // The superuser too works by the permission bits here.
  gui_test::OwnerPermissionsOnly owner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = c.readOnlyDirectory ? "readonly" : "plain";
    fs::create_directories(dir);
    const fs::path target = dir / "model.dat";
    // The unnamed stream closes at the end of the statement, so the old text is on disk before the
    // permissions change and the replacement starts.
    std::ofstream(target) << "old\n";
    // Without the write bit no new entry can be made in the directory. Read and execute stay, so
    // its files can still be reached.
    if (c.readOnlyDirectory) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    // In the read-only case the writer itself would succeed, so the failure can come only from the
    // directory.
    EXPECT_FALSE(aem::ReplaceFile(
        target, [&](std::ostream& o) { return static_cast<bool>(o << "half") && !c.writerFails; }, &error));
    EXPECT_FALSE(error.empty());
    if (c.readOnlyDirectory) {
      EXPECT_EQ(error, "cannot create '" + target.string() + "': " + std::strerror(EACCES));
    }
    // Write permission comes back before the checks, so the directory can be written or removed
    // afterwards.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(Read(target), "old\n");
    EXPECT_EQ(FilesIn(dir), 1);
  }
}

TEST(ReplaceFile, FailsWhereThereIsNoDirectory) {
  std::string error;
  EXPECT_FALSE(aem::ReplaceFile("no/such/dir/model.dat", [](std::ostream&) { return true; }, &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
