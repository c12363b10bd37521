// Test entry of the engine's test programs. Each test starts in an empty working folder, from the
// state that the engine's own reset gives (the model reset, as RESE gives it to a user), with the
// headless host as at the start of the process; so a program passes run whole as well as one test
// per process.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/tablepages.hpp"
#include "tests/support/tempdir.hpp"

namespace {

class FreshStateForEachTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    EmptyWorkingFolder();
    testing_support::ResetEngine();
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
  std::filesystem::path folder_;
};

}  // namespace

int main(int argc, char** argv) {
  testing_support::UseHugePagesForStaticTables();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStateForEachTest);
  return testing_support::RunAllTestsInTemporaryDirectory("nurva-test");
}
