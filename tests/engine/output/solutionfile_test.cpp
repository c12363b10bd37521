// The solution file through the IO menu: round trips of a model with every basic family, failed
// reads (cut files, counts beyond their tables) that put the user's model back, and failed saves
// that leave the model and an existing file alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/field/headleak.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/modelstate.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

using testing_support::CountLines;
using testing_support::ReadFile;
using testing_support::RunScript;
using testing_support::WriteFile;

// Two layers; a square zone with its doublets, measured heads; head, given, transient and
// multi-aquifer wells; line sinks of the four kinds; rain, uniform flow, a pond; reference points.
std::vector<std::string> ModelLines() {
  std::vector<std::string> lines = {
    "AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
    "POLY", "INPUT SQ"};
  // A 40-sided zone: its doublets' far-field tables take the file past one record.
  for (int k = 0; k < 40; ++k) {
    const double a = 2.0 * 3.14159265358979 * k / 40.0;
    lines.push_back(std::to_string(60.0 * std::cos(a)) + " " + std::to_string(60.0 * std::sin(a)));
  }
  const std::vector<std::string> rest = {"RETU", "PERM 0 0 30",
    "MHEA", "10 10 29 [MH1]", "-20 5 28", "RETU", "RETU",
    "WELL", "HEAD", "200 200 45 0.5 [pump]", "GIVE", "300 0 50 0.2 [east]", "TWEL", "-300 -300 [theis]",
    "100 0.3 0 0.2", "MULT 2", "0 300 400 0.3 [m]", "RETU",
    "LINE", "HEAD", "500 -100 500 100 48 [river]", "GIVE", "-500 -100 -500 100 0.5", "RESI",
    "-600 -100 -600 100 50 2 3", "MRES", "600 -100 600 100 50 2 3 1 47", "RETU",
    "GIVE", "RAIN 0.001 10 20 100 50 30", "UNIF 1 30", "POND", "150 150 10 0.01", "RETU",
    "REFE", "LAYE 1", "1000 0 50", "LAYE 2", "1000 0 50", "RETU",
    "TIME 2", "SOLV"};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

const std::complex<double> kPoints[] = {{0, 0}, {20, -30}, {100, 100}, {-250, -280}, {550, 0}, {-700, 400}};

std::vector<double> Heads() {
  std::vector<double> h;
  for (std::int32_t layer = 1; layer <= 2; ++layer)
    for (auto z : kPoints) h.push_back(HeadAtD(layer, z));
  return h;
}

std::vector<std::string> Session(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return RunScript(lines);
}

// The CHECK summaries of the wells, line sinks and doublets.
std::vector<std::string> CheckListing() {
  host::Host().console.clear();
  return Session({"CHEC", "WELL", "SUMM", "RETU", "LINE", "SUMM", "RETU", "DOUB", "SUMM", "RETU", "RETU"});
}

std::vector<std::string> Save(const std::string& name) { return Session({"SAVE", "S", name}); }
std::vector<std::string> Read(const std::string& name) { return Session({"READ", "S", name}); }
// A failed transfer prompts again: R leaves the menu.
std::vector<std::string> ReadFailing(const std::string& name) { return Session({"READ", "S", name, "R"}); }

bool Has(const std::vector<std::string>& out, const std::string& line) { return CountLines(out, line) > 0; }

void BuildModel() {
  Session(ModelLines());
  ASSERT_GT(WellArrays.wlCount, 3);
  ASSERT_EQ(LinesinkArrays.lsCount, 4);
  ASSERT_EQ(GivenData.gvPondCount, 1);
  ASSERT_GT(DoubletData.dbCount, 0);
}

TEST(SolutionFile, RoundTripGivesTheSameModel) {
  BuildModel();
  const std::vector<double> heads = Heads();
  const std::vector<std::string> check = CheckListing();
  ASSERT_GT(check.size(), 30u);
  ASSERT_TRUE(Has(Save("a.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));

  ClearModel();
  EXPECT_EQ(DoubletData.dbCount, 0);
  ASSERT_TRUE(Has(Read("a.sol"), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(Heads(), heads);  // bit for bit
  EXPECT_EQ(CheckListing(), check);
  ASSERT_TRUE(Has(Save("b.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string a = ReadFile("a.sol"), b = ReadFile("b.sol");
  EXPECT_GT(a.size(), 25608u);  // the doublets' far-field tables take more than one record
  EXPECT_EQ(a.size() % 25608, 0u);
  EXPECT_TRUE(a == b);
}

TEST(SolutionFile, EmptyModelAndBothFileRoundTrip) {
  ASSERT_TRUE(Has(Save("empty.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_EQ(ReadFile("empty.sol").size(), 25608u);
  BuildModel();
  const std::vector<double> heads = Heads();
  ASSERT_TRUE(Has(Session({"SAVE", "B", "both.sol"}), "BOTH SOLUTION AND GRID HAVE BEEN WRITTEN TO FILE"));
  ASSERT_TRUE(Has(Read("empty.sol"), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(WellArrays.wlCount, 0);
  ASSERT_TRUE(Has(Session({"READ", "B", "both.sol"}), "BOTH SOLUTION AND GRID HAVE BEEN READ FROM FILE"));
  EXPECT_EQ(Heads(), heads);
}

// A read that fails leaves the model the user had, whatever made it fail.
struct BadFile {
  const char* name;
  long cutAt;        // keep this many bytes; -1 keeps all
  long patchAt;      // byte offset of a 32-bit count to overwrite; -1 for none
  std::int32_t patchValue;
  const char* errorLine;  // the count's message, or nullptr
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class FailedRead : public testing::TestWithParam<BadFile> {};

TEST_P(FailedRead, PutsTheModelBack) {
  const BadFile& c = GetParam();
  BuildModel();
  ASSERT_TRUE(Has(Save("good.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  std::string bytes = ReadFile("good.sol");
  // Then a different model is in memory when the bad file is read, with a geometry string, whose
  // family the solution file does not carry yet.
  Session({"WELL", "GIVE", "0 -200 80 0.2 [late]", "RETU", "SOLV", "STRING", "INPU WALL", "CU", "0 0", "5 1.5",
           "10 0", "RETURN", "RETU"});
  ASSERT_EQ(StringTable.numStrings, 1);
  const std::vector<double> heads = Heads();
  const std::int32_t wells = WellArrays.wlCount;
  if (c.cutAt >= 0) bytes.resize(static_cast<std::size_t>(c.cutAt));
  if (c.patchAt >= 0) std::memcpy(&bytes[static_cast<std::size_t>(c.patchAt)], &c.patchValue, 4);
  WriteFile("bad.sol", bytes);
  host::Host().errorLines.clear();
  const std::vector<std::string> out = ReadFailing("bad.sol");
  EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
  EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN READ"));
  if (c.errorLine != nullptr) {
    EXPECT_TRUE(Has(out, c.errorLine)) << c.name;
  }
  EXPECT_EQ(WellArrays.wlCount, wells);
  EXPECT_EQ(Heads(), heads);
  EXPECT_EQ(StringTable.numStrings, 1);
}

// Byte 4 begins the data (after the record marker); the 32-byte time header comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRead,
    testing::Values(BadFile{"Empty", 0, -1, 0, nullptr}, BadFile{"InFirstRecord", 1000, -1, 0, nullptr},
                    BadFile{"FirstRecordOnly", 25608, -1, 0, nullptr},
                    BadFile{"InSecondRecord", 30000, -1, 0, nullptr},
                    BadFile{"SevenLayers", -1, 36, 7, "+++the number of layers read equals    7 which is more than the maximum."},
                    BadFile{"TooManyZones", -1, 40, 301, "+++THE NUMBER OF CONTOURS READ INTO THE AQUIFER MODULE"},
                    BadFile{"NegativePoints", -1, 44, -5, "+++THE NUMBER OF DATA POINTS READ INTO THE AQUIFER MODULE"},
                    BadFile{"NegativeLayers", -1, 36, -3, nullptr}),
    [](const testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST(SolutionFile, FailedSaveKeepsModelAndExistingFile) {
  BuildModel();
  const std::vector<double> heads = Heads();
  // A directory where the file should go: the body is written beside it, the rename fails.
  ASSERT_EQ(mkdir("dir.sol", 0755), 0);
  std::vector<std::string> out = Session({"SAVE", "S", "dir.sol", "YES", "R"});
  EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
  struct stat st {};
  ASSERT_EQ(stat("dir.sol", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_NE(access("dir.sol.~sv", F_OK), 0);  // no staging file left behind
  EXPECT_EQ(Heads(), heads);

  // A name whose parent is a regular file cannot be made at all.
  WriteFile("plain", "x");
  out = Session({"SAVE", "S", "plain/x.sol"});
  EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_EQ(Heads(), heads);

  // A directory without write permission (only meaningful when not running as root).
  if (geteuid() != 0) {
    ASSERT_EQ(mkdir("ro", 0755), 0);
    WriteFile("ro/old.sol", "old contents");
    ASSERT_EQ(chmod("ro", 0555), 0);
    out = Session({"SAVE", "S", "ro/old.sol", "YES"});
    chmod("ro", 0755);
    EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN WRITTEN"));
    EXPECT_EQ(ReadFile("ro/old.sol"), "old contents");
    EXPECT_EQ(Heads(), heads);
  }
}

TEST(SolutionFile, SaveReplacesAnExistingFileOnlyWhenDone) {
  BuildModel();
  WriteFile("old.sol", "old contents");
  const std::vector<std::string> out = Session({"SAVE", "S", "old.sol", "YES"});
  ASSERT_TRUE(Has(out, "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_EQ(ReadFile("old.sol").size() % 25608, 0u);
  EXPECT_NE(access("old.sol.~sv", F_OK), 0);
}

TEST(SolutionFile, TransientStepFilesHoldTheirSteps) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "10000 0 50", "RETU", "WELL", "TWEL",
           "0 0 [theis]", "100 0.3 0 0.2", "RETU", "TSTE 1", "NSTE 2", "TSOL 0.05 3", "TSOL 0.05 3"});
  const double h2 = HeadAtD(1, {10, 0});
  ASSERT_EQ(ReadFile("dflttmfn.__1").size(), 25608u);
  ASSERT_EQ(ReadFile("dflttmfn.__2").size(), 25608u);
  ClearModel();
  ASSERT_TRUE(Has(Read("dflttmfn.__2"), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(TimeControl.currentStep, 2);
  EXPECT_EQ(WellArrays.wlCount, 1);
  EXPECT_EQ(HeadAtD(1, {10, 0}), h2);
  ASSERT_TRUE(Has(Read("dflttmfn.__1"), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(TimeControl.currentStep, 1);
}

// Counts of later families beyond their tables, in a one-layer model with one pond and one well
// (the pond count follows the record marker and the 296 bytes of the header, aquifer, polygon and
// reference records).
TEST(SolutionFile, LaterCountsBeyondTheirTablesStopTheRead) {
  struct Patch {
    long offset;
    std::int32_t original, value;
    const char* line1;
  };
  const Patch patches[] = {
      {300, 1, 21, "+++NUMBER OF PONDS READ FROM RESTART FILE IS    21"},
      {372, 1, 1501, "+++NUMBER OF WELLS READ FROM RESTART FILE IS  1501"},
  };
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "0 0 30", "RETU", "GIVE", "POND", "10 10 5 0.01",
           "RETU", "WELL", "GIVE", "50 50 10 0.2", "RETU", "SOLV"});
  const std::vector<double> heads = Heads();
  ASSERT_TRUE(Has(Save("one.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("one.sol");
  for (const Patch& p : patches) {
    std::string bytes = good;
    std::int32_t was = 0;
    std::memcpy(&was, &bytes[static_cast<std::size_t>(p.offset)], 4);
    ASSERT_EQ(was, p.original) << p.line1;
    std::memcpy(&bytes[static_cast<std::size_t>(p.offset)], &p.value, 4);
    WriteFile("bad.sol", bytes);
    const std::vector<std::string> out = ReadFailing("bad.sol");
    EXPECT_TRUE(Has(out, p.line1));
    EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
    EXPECT_EQ(Heads(), heads);
  }
}

}  // namespace
}  // namespace engine
