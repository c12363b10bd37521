// Every command that writes a file replaces an existing file only with a whole new one: a write that
// fails (here: the process may not grow a file past 200 bytes, as on a full disk) is reported with
// the writer's message and leaves the old file as it was, without a staging file beside it.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/output/output.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/trace/traceinternal.hpp"
#include "engine/vardens/vardens.hpp"
#include "host/host.hpp"
#include "tests/support/filelimit.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

// The console lines of one session.
std::vector<std::string> Session(std::vector<std::string> lines) {
  host::Host().console.clear();
  lines.push_back("STOP");
  return RunScript(lines);
}
bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }

// A solved model with a well, a grid over it and a map curve.
void BuildModel() {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "WELL", "GIVE", "0 0 200 0.5",
           "RETU", "REFE", "0 150 30", "RETU", "SOLV", "MAP", "CURV", "0 0", "10 0", "10 10", "RETU"});
}

using testing_support::FileSizeLimit;

struct Writer {
  const char* name;
  std::vector<std::string> lines;  // writes the file "old.f" (which exists)
  std::string message;             // said when the write fails
};

std::string ClosingMessage() { return std::string(grid_msg::kErrorOpening1) + "   27" + grid_msg::kErrorClosing2 + "old.f"; }

const Writer kWriters[] = {
    {"IoSave", {"SAVE", "S", "old.f", "YES", "RETU"}, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"},
    {"MapSave", {"MAP", "SAVE", "old.f", "YES", "RETU"}, map_msg::kSaveError},
    {"DensitySave", {"VDEN", "SAVE", "old.f", "YES", "RETU"}, vardens_msg::kWriteError},
    {"TraceSave", {"TRAC", "CURS OFF", "SAVE", "old.f", "YES", "STAR", "-150 10 TRAC 15", "RETU", "RETU"},
     trace_msg::kWriteError},
    {"PlotRecording", {"FIPLOT", "RECO ON", "old.f", "YES", "RETU", "PAGE", "FIPLOT", "RECO OFF", "RETU"},
     fiplot_msg::kSaveError},
    {"GridXyz", {"WIND -100 -100 100 100", "GRID", "GRID 20", "GRID", "WRIT", "old.f", "YES", "RETU"},
     ClosingMessage()},
    {"GridSurfer", {"WIND -100 -100 100 100", "GRID", "GRID 20", "GRID", "SWRI", "GRID", "old.f", "YES", "RETU", "RETU"},
     ClosingMessage()},
    {"GridAscii", {"WIND -100 -100 100 100", "GRID", "GRID 20", "GRID", "AWRI", "GRID", "old.f", "YES", "RETU", "RETU"},
     ClosingMessage()},
};

class WriterTest : public testing::TestWithParam<Writer> {};

TEST_P(WriterTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  const Writer& w = GetParam();
  BuildModel();
  WriteFile("old.f", "old");
  std::vector<std::string> out;
  {
    const FileSizeLimit limit(200);
    out = Session(w.lines);
  }
  EXPECT_TRUE(Has(out, w.message)) << w.message;
  EXPECT_EQ(ReadFile("old.f"), "old");
  EXPECT_FALSE(fs::exists(StagingName("old.f")));

  // Where the file may grow, the same commands replace it without a word about it.
  out = Session(w.lines);
  EXPECT_FALSE(Has(out, w.message));
  EXPECT_GT(fs::file_size("old.f"), 200u);
  EXPECT_FALSE(fs::exists(StagingName("old.f")));
}

// A file that may be read but not replaced (as on a read-only disk; this one even for root) is
// refused when the new file cannot be made beside it, and says so.
TEST_P(WriterTest, AFileThatCannotBeReplacedIsReported) {
  const Writer& w = GetParam();
  const std::string target = "/proc/version";
  if (!fs::is_regular_file(target)) GTEST_SKIP() << "no " << target;
  const std::string before = ReadFile(target);
  BuildModel();
  std::vector<std::string> lines = w.lines;
  for (std::string& line : lines)
    if (line == "old.f") line = target;
  const std::vector<std::string> out = Session(lines);
  EXPECT_TRUE(Has(out, files_msg::kAllocating));
  EXPECT_EQ(ReadFile(target), before);
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterTest, testing::ValuesIn(kWriters),
                         [](const testing::TestParamInfo<Writer>& info) { return info.param.name; });

// A failed save says why, in the system's words, on the line below the writer's message: a folder
// standing at the name is refused when the file is made, a device on which every write fails
// (/dev/full) when the file is closed.
struct Target {
  const char* name;
  const char* path;
  std::string reason;
};
const Target kTargets[] = {{"Folder", "folder.f", "+++REASON: IS A DIRECTORY+++"},
                           {"FullDevice", "/dev/full", "+++REASON: NO SPACE LEFT ON DEVICE+++"}};

std::vector<Writer> WritersWithSection() {
  std::vector<Writer> all(std::begin(kWriters), std::end(kWriters));
  all.push_back({"SectionSave",
                 {"TRAC", "CURS OFF", "SSAV", "old.f", "YES", "STAR", "-150 10 TRAC 15", "-100 10 SECT", "PLOT",
                  "RETU", "RETU"},
                 trace_msg::kWriteError});
  return all;
}

class WriterReasonTest : public testing::TestWithParam<std::tuple<Writer, Target>> {};

TEST_P(WriterReasonTest, AFailedSaveSaysWhy) {
  const auto& [w, target] = GetParam();
  fs::create_directory("folder.f");
  BuildModel();
  std::vector<std::string> lines = w.lines;
  for (std::string& line : lines)
    if (line == "old.f") line = target.path;
  const std::vector<std::string> out = Session(lines);
  std::string message = w.message;
  if (target.path == std::string("folder.f")) {
    message = files_msg::kAllocating;
  } else if (w.message == ClosingMessage()) {
    message = std::string(grid_msg::kErrorOpening1) + "   28" + grid_msg::kErrorClosing2 + target.path;
  }
  const auto at = std::find(out.begin(), out.end(), message);
  ASSERT_NE(at, out.end()) << message;
  ASSERT_NE(at + 1, out.end());
  EXPECT_EQ(*(at + 1), target.reason);
  EXPECT_TRUE(fs::is_directory("folder.f"));
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterReasonTest,
                         testing::Combine(testing::ValuesIn(WritersWithSection()), testing::ValuesIn(kTargets)),
                         [](const testing::TestParamInfo<std::tuple<Writer, Target>>& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace engine
