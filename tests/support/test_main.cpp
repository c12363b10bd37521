// Test entry: runs the tests of this process in a fresh temporary working directory, because the
// engine writes its side files (log.txt, SLTEMP.DAT, console pseudo-files) into the working directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "nurva-test-XXXXXX").string();
  char* dir = mkdtemp(tmpl.data());
  if (dir == nullptr) return 2;
  const fs::path work(dir);
  fs::current_path(work);
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(work, ec);
  return rc;
}
