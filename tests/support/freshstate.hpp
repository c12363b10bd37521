// The state each test of a program starts from, so that a program passes run whole as well as one
// test per process: an empty working folder (the process's own) and what the program's reset gives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

namespace testing_support {

class FreshStateForEachTest : public testing::EmptyTestEventListener {
 public:
  explicit FreshStateForEachTest(std::function<void()> reset) : reset_(std::move(reset)) {}
  void OnTestStart(const testing::TestInfo&) override {
    EmptyWorkingFolder();
    if (reset_) reset_();
  }
  void OnTestEnd(const testing::TestInfo&) override { EmptyWorkingFolder(); }

 private:
  // Back in the process's working folder, without what the test left in it.
  void EmptyWorkingFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (folder_.empty()) folder_ = fs::current_path(ec);
    fs::current_path(folder_, ec);
    for (const auto& entry : fs::directory_iterator(folder_, ec)) fs::remove_all(entry.path(), ec);
  }
  std::function<void()> reset_;
  std::filesystem::path folder_;
};

}  // namespace testing_support
