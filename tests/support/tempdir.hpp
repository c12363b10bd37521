// Runs the tests of this process in a fresh temporary working directory (removed afterwards): the
// engine and the render engine write side files (log.txt, console pseudo-files, captures) into the
// working directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// RUN_ALL_TESTS in a new directory under the system's temporary folder named prefix-XXXXXX; 2 when
// no directory could be made.
inline int RunAllTestsInTemporaryDirectory(const char* prefix) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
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

}  // namespace testing_support
