// The solution file through the IO menu: round trips of a model with every basic family, failed
// reads (cut files, counts beyond their tables) that put the user's model back, and failed saves
// that leave the model and an existing file alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/headleak.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/output/output.hpp"
#include "engine/model/state.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/model/superblock.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "host/host.hpp"
#include "tests/support/everyfamily.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace solutionfile_test {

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

std::vector<double> EveryFamilyHeads() {
  std::vector<double> h;
  for (std::int32_t layer = 1; layer <= 2; ++layer)
    for (auto z : testing_support::EveryFamilyPlaces()) h.push_back(HeadAtD(layer, z));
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
  // Then a different model is in memory when the bad file is read, with a geometry string.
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
  // A directory where the file should go: it is no file to replace, and cannot be written.
  ASSERT_EQ(mkdir("dir.sol", 0755), 0);
  std::vector<std::string> out = Session({"SAVE", "S", "dir.sol", "YES"});
  EXPECT_TRUE(Has(out, "+++ ERROR DETECTED WHILE ALLOCATING FILE. PLEASE REMEDY +++"));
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

// A save to a device keeps nothing: said before anything is asked, and never reported as written.
// aux and com1 are file names here: the model is saved there and read back.
TEST(SolutionFile, ASaveToADeviceIsNeverReportedAsWritten) {
  BuildModel();
  const std::vector<double> heads = Heads();
  for (const char* device : {"NUL", "prn"}) {
    const std::vector<std::string> out = Session({"SAVE", "S", device});
    EXPECT_TRUE(Has(out, "+++" + std::string(device) + " STANDS FOR A DEVICE; NOTHING WRITTEN TO IT IS KEPT+++"))
        << device;
    EXPECT_EQ(CountLines(out, std::string("FILE ") + device), 0) << device;
    EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN WRITTEN")) << device;
    EXPECT_NE(access(device, F_OK), 0) << device;
  }
  for (const char* file : {"aux", "com1"}) {
    const std::vector<std::string> out = Session({"SAVE", "S", file, "READ", "S", file});
    EXPECT_TRUE(Has(out, "SOLUTION FILE HAS BEEN WRITTEN")) << file;
    EXPECT_TRUE(Has(out, "SOLUTION FILE HAS BEEN READ")) << file;
    EXPECT_EQ(ReadFile(file).size() % 25608, 0u) << file;
    EXPECT_EQ(Heads(), heads) << file;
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

// A solution that is not finite (a strength infinite or not a number, as a failed solve leaves it,
// or the layer constant overflowed in single precision) has no heads: SAVE refuses it and leaves an
// existing file as it was; READ of a file that holds one refuses it and puts the model back.
TEST(SolutionFile, ASolutionThatIsNotFiniteIsNeitherSavedNorTaken) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "1000 0 30", "RETU", "WELL", "HEAD",
           "0 0 25 0.3", "RETU", "LINE", "HEAD", "200 -100 200 100 28", "RETU", "SOLV"});
  ASSERT_GT(SolPassCount(), 0);
  auto heads = [] {
    std::vector<double> h;
    for (auto z : kPoints) h.push_back(HeadAtD(1, z));
    return h;
  };
  const std::vector<double> solved = heads();
  ASSERT_TRUE(std::all_of(solved.begin(), solved.end(), [](double h) { return std::isfinite(h); }));
  ASSERT_TRUE(Has(Save("good.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("good.sol");
  struct Spoiled {
    const char* name;
    float* entry;
    float value;
  };
  const Spoiled cases[] = {
      {"layer constant infinite", &RefPoints.constant(1), INFINITY},
      {"well discharge not a number", &WellArrays.wlDischarge(1), std::nanf("")},
      {"line-sink strength minus infinity", &LinesinkArrays.lsStrength(1), -INFINITY},
  };
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(c.name);
    const float kept = *c.entry;
    ASSERT_NE(kept, 0.0f);
    // The save.
    *c.entry = c.value;
    AdvanceModelGeneration();
    host::Host().console.clear();
    std::vector<std::string> out = Session({"SAVE", "S", "good.sol", "YES"});
    EXPECT_TRUE(Has(out, "+++THE SOLUTION IS NOT FINITE: SOLUTION FILE NOT WRITTEN+++"));
    EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN WRITTEN"));
    EXPECT_EQ(ReadFile("good.sol"), good);
    EXPECT_NE(access("good.sol.~sv", F_OK), 0);
    *c.entry = kept;
    AdvanceModelGeneration();
    // The read of a file that holds the value (as an earlier version saved it).
    std::string bytes = good;
    const std::string was(reinterpret_cast<const char*>(&kept), 4);
    const std::size_t at = bytes.find(was);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(was, at + 1), std::string::npos);
    std::memcpy(&bytes[at], &c.value, 4);
    WriteFile("spoiled.sol", bytes);
    host::Host().console.clear();
    out = ReadFailing("spoiled.sol");
    const auto line = std::find(out.begin(), out.end(), "+++THE SOLUTION IN THE FILE IS NOT FINITE; I/O ABORTED+++");
    ASSERT_NE(line, out.end());
    ASSERT_LT(line + 3, out.end());
    EXPECT_EQ(*(line + 1), "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++");
    EXPECT_EQ(*(line + 2), "+++NOTHING TAKEN FROM FILE spoiled.sol+++");
    EXPECT_EQ(*(line + 3), "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED");
    EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN READ"));
    EXPECT_EQ(*c.entry, kept);
    EXPECT_EQ(heads(), solved);
  }
  // The model in memory is saved and read back as before.
  host::Host().console.clear();
  EXPECT_TRUE(Has(Session({"SAVE", "S", "again.sol", "READ", "S", "again.sol"}), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(ReadFile("again.sol"), good);
  EXPECT_EQ(heads(), solved);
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

// Bytes of the aquitard and superblock records of a one-layer model without points or boxes.
constexpr long kAtardSbBytes = 140 + 388;

// A one-layer model with one pond and one well, solved. In its solution file the pond count follows
// the record marker and the 296 bytes of the header, aquifer, polygon and reference records, and
// the aquitard and superblock records; the well count follows the pond record.
std::vector<std::string> PondWellModel() {
  return {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "0 0 30", "RETU", "GIVE", "POND", "10 10 5 0.01",
          "RETU", "WELL", "GIVE", "50 50 10 0.2", "RETU", "SOLV"};
}
constexpr long kPondCountAt = 300 + kAtardSbBytes;
constexpr long kWellCountAt = 372 + kAtardSbBytes;

std::int32_t WordAt(const std::string& bytes, long offset) {
  std::int32_t word = 0;
  std::memcpy(&word, &bytes[static_cast<std::size_t>(offset)], 4);
  return word;
}

// Counts of later families beyond their tables, in the pond and well model.
TEST(SolutionFile, LaterCountsBeyondTheirTablesStopTheRead) {
  struct Patch {
    long offset;
    std::int32_t original, value;
    const char* line1;
  };
  const Patch patches[] = {
      {kPondCountAt, 1, 21, "+++NUMBER OF PONDS READ FROM RESTART FILE IS    21"},
      {kWellCountAt, 1, 1501, "+++NUMBER OF WELLS READ FROM RESTART FILE IS  1501"},
  };
  Session(PondWellModel());
  const std::vector<double> heads = Heads();
  ASSERT_TRUE(Has(Save("one.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("one.sol");
  for (const Patch& p : patches) {
    std::string bytes = good;
    ASSERT_EQ(WordAt(bytes, p.offset), p.original) << p.line1;
    std::memcpy(&bytes[static_cast<std::size_t>(p.offset)], &p.value, 4);
    WriteFile("bad.sol", bytes);
    const std::vector<std::string> out = ReadFailing("bad.sol");
    EXPECT_TRUE(Has(out, p.line1));
    EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
    EXPECT_EQ(Heads(), heads);
  }
}

// Aquitard data points of every kind and a superblock layout with its series.
std::vector<std::string> AquitardBoxModel() {
  return {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
          "RETU", "ATAR", "POLY", "INPUT AREA", "-100 -100", "100 -100", "100 100", "-100 100", "RETU",
          "RRES", "0 0 100 [mid]", "50 0 300", "FHEA", "0 0 5", "MRES", "20 20", "4000 10", "1000 30", "RETU",
          "BOTT", "RRES", "10 10 200", "LRES", "-30 40 500", "MFHE", "-20 -20", "30 10", "RETU", "RETU",
          "WELL", "GIVE", "12 13 100 0.1", "47 52 -50 0.1", "RETU", "LINE", "GIVE", "20 80 30 85 0.5", "RETU",
          "REFE", "LAYE 1", "1000 0 30", "LAYE 2", "1000 0 30", "RETU", "SUPE", "BWIN 0 0 100 100", "XBOX 5",
          "RETU", "SOLV"};
}

TEST(SolutionFile, AquitardsAndSuperblocksRoundTrip) {
  Session(AquitardBoxModel());
  ASSERT_GE(AquitardPoints.pointCount, 6);
  ASSERT_EQ(SuperblockData.boxes, 25);
  ASSERT_TRUE(SbInUse());
  const std::vector<double> heads = Heads();
  const AquitardPointsData points = AquitardPoints;
  const SuperblockDataData boxes = SuperblockData;
  host::Host().console.clear();
  const std::vector<std::string> summary = Session({"CHEC", "ATAR", "SUMM", "RETU", "SUPE", "SUMM", "RETU", "RETU"});
  ASSERT_TRUE(Has(Save("a.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));

  ClearModel();
  EXPECT_EQ(AquitardPoints.pointCount, 0);
  EXPECT_EQ(SuperblockData.boxes, 0);
  ASSERT_TRUE(Has(Read("a.sol"), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_TRUE(SbInUse());
  EXPECT_EQ(Heads(), heads);  // bit for bit, with the boxes in use
  ASSERT_EQ(AquitardPoints.pointCount, points.pointCount);
  for (std::int32_t i = 1; i <= points.pointCount; ++i) {
    const AtPoint &p = points.points(i), &q = AquitardPoints.points(i);
    EXPECT_EQ(std::tie(p.kind, p.layer, p.side, p.polygon, p.z, p.value, p.head, p.strength, p.firstRow, p.rowCount),
              std::tie(q.kind, q.layer, q.side, q.polygon, q.z, q.value, q.head, q.strength, q.firstRow, q.rowCount))
        << "point " << i;
    EXPECT_EQ(std::string(p.label.c, 16), std::string(q.label.c, 16));
  }
  EXPECT_EQ(std::memcmp(&AquitardPoints.listLength, &points.listLength, sizeof points.listLength), 0);
  // Each list's constant in each polygon, as fitted (multi lists are fitted again by the solve).
  for (std::int32_t l = 1; l <= kAtLists; ++l) {
    if (points.listLength(l) == 0) continue;
    const std::int32_t kind = points.points(points.lists(l)(1)).kind;
    if (kind == kAtMultiResistance || kind == kAtMultiHead) continue;
    for (std::int32_t g = 1; g <= points.polygonCount; ++g)
      EXPECT_NEAR(AquitardPoints.listConstant(l, g), points.listConstant(l, g), 1e-9 * (1 + std::abs(points.listConstant(l, g))))
          << "list " << l;
  }
  EXPECT_EQ(std::memcmp(SuperblockData.coef, boxes.coef, sizeof boxes.coef), 0);
  host::Host().console.clear();
  EXPECT_EQ(Session({"CHEC", "ATAR", "SUMM", "RETU", "SUPE", "SUMM", "RETU", "RETU"}), summary);
  ASSERT_TRUE(Has(Save("b.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  EXPECT_TRUE(ReadFile("a.sol") == ReadFile("b.sol"));
}

// Counts of the aquitard and superblock records beyond their tables; byte offsets in a one-layer
// model (the aquitard record follows the record marker, the 32-byte time header and the 192 bytes
// of the aquifer record).
// After the model reset a save holds the new model only: nothing of the model before (its side
// table, the box lists of its wells and line sinks) shifts the records or names elements gone.
TEST(SolutionFile, ASaveAfterTheResetHoldsOnlyTheNewModel) {
  const std::vector<std::string> before[] = {
      testing_support::EveryFamilyModel(), AquitardBoxModel(),
      {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "1000 0 30", "RETU", "LINE", "GIVE", "5 5 15 10 0.5",
       "RETU", "SUPE", "BWIN 0 0 100 100", "XBOX 5", "RETU", "SOLV"}};
  for (std::size_t m = 0; m < std::size(before); ++m) {
    const std::string first = "before" + std::to_string(m) + ".sol", second = "after" + std::to_string(m) + ".sol";
    ClearModel();
    Session(before[m]);
    // Read back, the model forms the boxes' lists and series again.
    ASSERT_TRUE(Has(Save(first), "SOLUTION FILE HAS BEEN WRITTEN")) << m;
    ASSERT_TRUE(Has(Read(first), "SOLUTION FILE HAS BEEN READ")) << m;
    ClearModel();
    // One pond, not solved: no list of the boxes is formed again.
    Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "0 0 30", "RETU", "GIVE", "POND", "10 10 5 0.01",
             "RETU"});
    ASSERT_TRUE(Has(Save(second), "SOLUTION FILE HAS BEEN WRITTEN")) << m;
    EXPECT_EQ(WordAt(ReadFile(second), kPondCountAt), 1) << m;
    ClearModel();
    ASSERT_TRUE(Has(Read(second), "SOLUTION FILE HAS BEEN READ")) << m;
    EXPECT_EQ(WellArrays.wlCount, 0) << m;
    EXPECT_EQ(LsCount(), 0) << m;
  }
}

TEST(SolutionFile, AquitardAndBoxCountsBeyondTheirTables) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "0 0 30", "RETU", "SUPE", "BWIN 0 0 100 100",
           "XBOX 2", "RETU", "WELL", "GIVE", "50 50 10 0.2", "RETU", "SOLV"});
  const std::vector<double> heads = Heads();
  ASSERT_TRUE(Has(Save("one.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("one.sol");
  // The first 32-bit word equal to the value after `from` marks the count to patch.
  auto find = [&](std::size_t from, std::int32_t value) {
    for (std::size_t at = from; at + 4 <= good.size(); at += 2) {
      std::int32_t v = 0;
      std::memcpy(&v, &good[at], 4);
      if (v == value) return at;
    }
    return std::string::npos;
  };
  struct Patch {
    std::size_t offset;
    std::int32_t value;
    const char* line;
  };
  const std::size_t atard = 4 + 32 + 192;  // nP of the aquitard record
  std::int32_t nP = -1;
  double tolerance = 0.0;
  std::memcpy(&nP, &good[atard], 4);
  std::memcpy(&tolerance, &good[atard + 28], 8);
  ASSERT_EQ(nP, 0);
  ASSERT_EQ(tolerance, 1e-5);
  const std::size_t boxes = find(atard + 8, 4);  // 2 x 2 boxes, then nx = 2, ny = 2, 20 terms
  ASSERT_NE(boxes, std::string::npos);
  const Patch patches[] = {
      {atard, 1001, "+++NUMBER OF AQUITARD DATA POINTS READ FROM RESTART FILE IS  1001"},
      {atard + 4, 301, "+++NUMBER OF AQUITARD-POLYGONS READ FROM RESTART FILE IS   301"},
      {boxes, 101, "+++NUMBER OF BOXES,    101 ON FILE IS GREATER THAN MAX OF    100 +++"},
      {boxes + 4, 101, "+++NUMBER OF X-BOXES,    101 ON FILE IS GREATER THAN MAX OF    100 +++"},
      {boxes + 12, 51, "+++MAX NUMBER OF TERMS IN TAYLOR SERIES FOR EACH BOX,     51"},
  };
  for (const Patch& p : patches) {
    std::string bytes = good;
    std::memcpy(&bytes[p.offset], &p.value, 4);
    WriteFile("bad.sol", bytes);
    const std::vector<std::string> out = ReadFailing("bad.sol");
    EXPECT_TRUE(Has(out, p.line)) << p.line;
    EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
    EXPECT_EQ(Heads(), heads);
    EXPECT_EQ(SuperblockData.boxes, 4);
  }
}

// The layout file's pen-code stream, read back from the first record's body.
struct PenEntry {
  std::int32_t pen;
  float x, y;
  bool operator==(const PenEntry&) const = default;
};

std::vector<PenEntry> LayoutEntries(const std::string& bytes, std::size_t entries) {
  std::vector<PenEntry> out;
  std::size_t at = 4;
  auto take = [&](auto& v) {
    std::memcpy(&v, &bytes[at], sizeof v);
    at += sizeof v;
  };
  for (std::size_t k = 0; k < entries; ++k) {
    PenEntry e{};
    take(e.pen);
    take(e.x);
    take(e.y);
    if (e.pen == -2) {
      float radius = 0.0f;
      take(radius);
    }
    out.push_back(e);
  }
  return out;
}

TEST(LayoutFile, ElementsOfTheActiveLayerAsPenCodes) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
           "RETU", "GIVE", "POND", "150 150 10 0.01", "RETU", "WELL", "GIVE", "1 2 100 0.1", "LAYE 2", "GIVE",
           "3 4 50 0.1", "RETU", "LINE", "LAYE 1", "HEAD", "10 0 10 20 30", "GIVE", "5 5 6 6 0.5", "LAYE 2", "GIVE",
           "7 7 8 8 0.5", "RETU"});
  ASSERT_TRUE(Has(Session({"SAVE", "L", "one.lay"}), "LAYOUT HAS BEEN WRITTEN TO FILE"));
  // Given line sinks come before head-specified ones.
  const std::vector<PenEntry> one = {{-2, 150, 150}, {-1, 1, 2}, {-1, 3, 4}, {0, 5, 5},
                                     {1, 6, 6},      {0, 10, 0}, {1, 10, 20}};
  const std::string bytes = ReadFile("one.lay");
  EXPECT_EQ(LayoutEntries(bytes, one.size()), one);
  EXPECT_EQ(bytes.size(), 25608u);

  ASSERT_TRUE(Has(Session({"LAYE 2", "SAVE", "P", "two.lay"}), "LAYOUT AND GRID HAVE BEEN WRITTEN TO FILE"));
  const std::vector<PenEntry> two = {{-1, 1, 2}, {-1, 3, 4}, {0, 7, 7}, {1, 8, 8}};
  EXPECT_EQ(LayoutEntries(ReadFile("two.lay"), two.size()), two);

  // Nothing reads a layout back, and the model is as it was.
  const std::vector<std::string> out = Session({"READ", "L", "one.lay", "R"});
  EXPECT_TRUE(Has(out, "+++LAYOUT CANNOT BE READ; READ SOLUTION INSTEAD+++"));
  EXPECT_EQ(WellArrays.wlCount, 2);
}

TEST(SolutionFile, GeometryStringsRoundTripAndBadCountsStopTheRead) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "0 0 30", "RETU", "STRING", "INPU WALL", "CU",
           "0 0", "5 1.5", "10 0", "TIP", "20 0", "CU", "25 -2", "30 0", "RETURN", "CLOS", "INPU RING", "CU", "0 10",
           "5 11", "10 10", "CU", "5 9", "0 10", "RETURN", "STOL 0.001", "DRAW ON", "RETU"});
  ASSERT_EQ(StringTable.numStrings, 2);
  const StringTableData strings = StringTable;
  ASSERT_TRUE(Has(Save("s.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  ClearModel();
  ASSERT_EQ(StringTable.numStrings, 0);
  ASSERT_TRUE(Has(Read("s.sol"), "SOLUTION FILE HAS BEEN READ"));
  ASSERT_EQ(StringTable.numStrings, 2);
  for (std::int32_t s = 1; s <= 2; ++s) {
    EXPECT_EQ(std::tie(StringTable.firstElement(s), StringTable.numEndNodes(s), StringTable.numElements(s),
                       StringTable.open(s)),
              std::tie(strings.firstElement(s), strings.numEndNodes(s), strings.numElements(s), strings.open(s)));
    EXPECT_EQ(std::string(StringTable.key(s).c, 32), std::string(strings.key(s).c, 32));
  }
  for (std::int32_t n = 1; n <= strings.firstElement(2) + strings.numEndNodes(2) - 1; ++n) {
    EXPECT_EQ(std::tie(StringTable.node(n), StringTable.anchor(n), StringTable.tip(n), StringTable.straight(n),
                       StringTable.dymima(n), StringTable.bigG(n)),
              std::tie(strings.node(n), strings.anchor(n), strings.tip(n), strings.straight(n), strings.dymima(n),
                       strings.bigG(n)))
        << "node " << n;
  }
  EXPECT_EQ(StringTable.tolerance, strings.tolerance);
  EXPECT_EQ(StringTable.draw, strings.draw);
  ASSERT_TRUE(Has(Save("t.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("s.sol");
  EXPECT_TRUE(good == ReadFile("t.sol"));

  // The count of strings precedes the first element, node and segment counts and the open flags.
  const std::size_t key = good.find("WALL");
  ASSERT_NE(key, std::string::npos);
  const std::size_t count = key - 9 * 4;
  std::int32_t was = 0;
  std::memcpy(&was, &good[count], 4);
  ASSERT_EQ(was, 2);
  const std::pair<std::size_t, std::int32_t> patches[] = {{count, 251}, {count, -1}, {count + 12, 3000}};
  for (const auto& [at, value] : patches) {
    std::string bytes = good;
    std::memcpy(&bytes[at], &value, 4);
    WriteFile("bad.sol", bytes);
    const std::vector<std::string> out = ReadFailing("bad.sol");
    EXPECT_TRUE(Has(out, "I/O OF STRINGS IS ABORTED")) << value;
    EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
    EXPECT_EQ(StringTable.numStrings, 2);
    EXPECT_EQ(StringTable.node(2), strings.node(2));
  }
}

// Counts and indices of a file that lie outside their tables: the read is refused with a message, the
// model in memory stays as it was, and the next solve runs on it. Indices are written into a file by
// saving with one table entry changed (and then put back); counts the writer refuses are patched in.
TEST(SolutionFile, CountsAndIndicesOutsideTheirTablesAreRefused) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "POLY", "INPUT ZONE", "-50 -50", "50 -50", "50 50", "-50 50",
           "RETU", "PERM 0 0 5", "RETU", "REFE", "1000 0 30", "RETU", "WELL", "GIVE", "10 10 20 0.2", "HEAD",
           "-20 5 28 0.2", "RETU", "LINE", "GIVE", "30 -30 40 -30 0.5", "RETU", "SUPE", "BWIN -100 -100 100 100",
           "XBOX 2", "RETU", "SOLV"});
  ASSERT_EQ(LayerTable.zoneCount, 1);
  ASSERT_EQ(LinesinkArrays.lsCount, 1);
  ASSERT_GE(DoubletData.dbCount, 1);
  ASSERT_EQ(LayerTable.pointCount, 1);
  ASSERT_EQ(WellArrays.wlCount, 2);
  const std::vector<double> heads = Heads();
  ASSERT_TRUE(Has(Save("good.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  const std::string good = ReadFile("good.sol");
  constexpr std::int32_t kHuge = 2147483647;
  const std::string index = "+++AN INDEX READ FROM THE SOLUTION FILE IS  2147483647";

  // The polygon record begins with the polygon count, the zone's vertex count, the pool count and
  // the pool numbers of its vertices.
  const std::int32_t polygonHead[] = {1, 4, 4, 1, 2, 3, 4};
  const std::size_t polygons =
      good.find(std::string(reinterpret_cast<const char*>(polygonHead), sizeof polygonHead));
  ASSERT_NE(polygons, std::string::npos);

  struct Bad {
    const char* name;
    std::int32_t* entry;  // a table entry saved with the value, or nullptr
    std::size_t patchAt;  // else the byte offset patched with it
    std::int32_t value;
    std::string line;
  };
  PropertyZonesData& pz = PropertyZones;
  WellArraysData& w = WellArrays;
  std::int32_t lineBox = 1;  // the box that lists the line sink
  while (lineBox < SbBoxCount() && LinesinkArrays.lsBoxTotal(lineBox) == 0) ++lineBox;
  ASSERT_EQ(LinesinkArrays.lsBoxTotal(lineBox), 1);
  const Bad cases[] = {
      {"polygon count", nullptr, polygons, kHuge, "+++NUMBER OF POLYGONS READ FROM RESTART FILE IS *****"},
      {"vertex pool count", nullptr, polygons + 8, kHuge,
       "+++TOTAL NUMBER OF NODES IN MODULE POLYGON READ FROM RESTART FILE IS ******"},
      {"vertex pool number", nullptr, polygons + 12, 5, "+++A COUNT READ FROM THE SOLUTION FILE IS      5"},
      {"greatest zone depth", &pz.greatestDepth, 0, kHuge, index},
      {"zone depth", &pz.zoneDepth(1), 0, kHuge, index},
      {"zone parent", &pz.zoneParent(1), 0, 2, "+++AN INDEX READ FROM THE SOLUTION FILE IS           2"},
      {"zone layer", &pz.aqZoneLayer(1), 0, 0, "+++AN INDEX READ FROM THE SOLUTION FILE IS           0"},
      {"property point of a kind", &pz.aqKindList(1, 1)(1), 0, kHuge, index},
      {"property point of a zone", &pz.zonePointList(1), 0, -1,
       "+++AN INDEX READ FROM THE SOLUTION FILE IS          -1"},
      {"given well", &w.wlGivenList(1)(1), 0, kHuge, index},
      {"head well", &w.wlHeadList(1)(1), 0, 0, "+++AN INDEX READ FROM THE SOLUTION FILE IS           0"},
      {"layer of a well", &w.wlLayer(2), 0, 7, "+++AN INDEX READ FROM THE SOLUTION FILE IS           7"},
      {"well of the outer box", &w.wlOuterList(1), 0, 0, "+++AN INDEX READ FROM THE SOLUTION FILE IS           0"},
      {"given line sink", &LinesinkArrays.lsKindList(kLsGiven, 1)(1), 0, kHuge, index},
      {"line sink of a box", &LinesinkArrays.lsBoxList(1, lineBox), 0, -1,
       "+++AN INDEX READ FROM THE SOLUTION FILE IS          -1"},
      {"layer of a doublet", &DoubletData.dbLayer(1), 0, 0, "+++AN INDEX READ FROM THE SOLUTION FILE IS           0"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.entry != nullptr) {
      const std::int32_t kept = *c.entry;
      *c.entry = c.value;
      std::remove("bad.sol");
      ASSERT_TRUE(Has(Save("bad.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
      *c.entry = kept;
      ASSERT_NE(ReadFile("bad.sol"), good);
    } else {
      std::string bytes = good;
      std::memcpy(&bytes[c.patchAt], &c.value, 4);
      WriteFile("bad.sol", bytes);
    }
    const std::vector<std::string> out = ReadFailing("bad.sol");
    EXPECT_TRUE(Has(out, c.line));
    ASSERT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
    ASSERT_TRUE(Has(out, "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED"));
    EXPECT_EQ(Heads(), heads);
    EXPECT_EQ(WellArrays.wlCount, 2);
    Session({"SOLV"});
    EXPECT_EQ(Heads(), heads);
  }
}

// A layer-wide value or a property point's value that the AQUIFER menu refuses (a conductivity or
// thickness below 0, or 0 at a point; a porosity not above 0 or above 1; a value that is not finite)
// is named and the read fails: the model in memory stays as it was. So is a value above 0 that
// single precision holds only as a subnormal. A layer-wide 0 is read.
TEST(SolutionFile, AquiferValuesOutOfTheirRangesAreRefusedByName) {
  Session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "LAYE 2", "PERM 5", "THIC 10", "BASE -30", "LAYE 1",
           "POLY", "INPUT ZONE", "-50 -50", "50 -50", "50 50", "-50 50", "RETU", "PERM 0 0 5", "PORO 0 0 0.2", "RETU",
           "REFE", "LAYE 1", "1000 0 30", "LAYE 2", "1000 0 25", "RETU", "WELL", "GIVE", "10 10 20 0.2", "RETU", "SOLV"});
  ASSERT_EQ(LayerTable.pointCount, 2);
  ASSERT_GT(SolPassCount(), 0);
  ASSERT_EQ(LayerCount(), 2);
  const std::vector<double> heads = Heads();
  ASSERT_FALSE(heads.empty());
  AquiferZonesData& az = AquiferZones;
  double& pointK = PropertyZones.aqPointValue(1);
  double& pointN = PropertyZones.aqPointValue(2);
  const std::string notBelow0 = "IN THE SOLUTION FILE AND MUST NOT BE BELOW 0; I/O ABORTED+++";
  const std::string above0 = "IN THE SOLUTION FILE AND MUST BE ABOVE 0; I/O ABORTED+++";
  const std::string fraction = "IN THE SOLUTION FILE AND MUST LIE ABOVE 0 AND NOT ABOVE 1; I/O ABORTED+++";
  const std::string tooSmall = "IN THE SOLUTION FILE AND IS TOO SMALL FOR SINGLE PRECISION; I/O ABORTED+++";
  const std::string beyond = "IN THE SOLUTION FILE AND IS BEYOND SINGLE PRECISION; I/O ABORTED+++";
  struct Bad {
    double* entry;
    double value;
    std::string line1, line2;
  };
  const Bad cases[] = {
      {&az.k(1), -10.0, "+++HYDRAULIC CONDUCTIVITY OF LAYER  1 IS -1.00000E+01", notBelow0},
      {&az.H(2), -0.5, "+++THICKNESS OF LAYER  2 IS -5.00000E-01", notBelow0},
      {&az.n(1), 0.0, "+++POROSITY OF LAYER  1 IS  0.00000E+00", fraction},
      {&az.n(2), 1.5, "+++POROSITY OF LAYER  2 IS  1.50000E+00", fraction},
      {&az.k(2), std::nan(""), "+++HYDRAULIC CONDUCTIVITY OF LAYER  2 IS", notBelow0},
      {&az.b(1), INFINITY, "+++BASE ELEVATION OF LAYER  1 IS",
       "IN THE SOLUTION FILE AND MUST BE A FINITE NUMBER; I/O ABORTED+++"},
      {&pointK, 0.0, "+++HYDRAULIC CONDUCTIVITY OF PROPERTY POINT    1 IS  0.00000E+00", above0},
      {&pointN, -0.2, "+++POROSITY OF PROPERTY POINT    2 IS -2.00000E-01", fraction},
      // Above 0, but single precision keeps them only as subnormals (typed, they are refused).
      {&az.k(1), 1e-45, "+++HYDRAULIC CONDUCTIVITY OF LAYER  1 IS  1.00000E-45", tooSmall},
      {&az.H(2), 1e-40, "+++THICKNESS OF LAYER  2 IS  1.00000E-40", tooSmall},
      {&az.n(1), 1e-39, "+++POROSITY OF LAYER  1 IS  1.00000E-39", tooSmall},
      {&pointK, 1e-42, "+++HYDRAULIC CONDUCTIVITY OF PROPERTY POINT    1 IS  1.00000E-42", tooSmall},
      // Each a finite single, their product (layer 1: 2e38 x 20; the point's 1e38 x 20) is not.
      {&az.k(1), 2e38, "+++TRANSMISSIVITY OF LAYER  1 IS  4.00000E+39", beyond},
      {&pointK, 1e38, "+++TRANSMISSIVITY OF LAYER  1 IS  2.00000E+39", beyond},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.line1);
    const double kept = *c.entry;
    *c.entry = c.value;
    std::remove("bad.sol");
    ASSERT_TRUE(Has(Save("bad.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
    *c.entry = kept;
    const std::vector<std::string> out = ReadFailing("bad.sol");
    const auto at = std::find_if(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(c.line1, 0) == 0; });
    ASSERT_NE(at, out.end());
    ASSERT_NE(at + 1, out.end());
    EXPECT_EQ(*(at + 1), c.line2);
    EXPECT_TRUE(Has(out, "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"));
    EXPECT_TRUE(Has(out, "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED"));
    EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN READ"));
    EXPECT_EQ(*c.entry, kept);
    EXPECT_EQ(Heads(), heads);
  }
  // A layer without conductivity is read (the solve reports it), as the menu takes it.
  az.k(2) = 0.0;
  std::remove("zero.sol");
  ASSERT_TRUE(Has(Save("zero.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
  az.k(2) = 5.0;
  EXPECT_TRUE(Has(Read("zero.sol"), "SOLUTION FILE HAS BEEN READ"));
  EXPECT_EQ(az.k(2), 0.0);
}

// A value that its menu takes typed only as a normal single above 0 (a well's radius, a resistance
// line sink's resistances and width, an area element's resistances, the Bessel wells' radii and
// cut-off) is named when the file carries it otherwise (0, below 0, a subnormal, not finite, beyond
// single precision), and the read fails: the model in memory stays as it was. The value is put into
// the saved file's bytes in place of a marker the model carried when it was saved.
TEST(SolutionFile, ValuesTheMenusTakeOnlyAboveZeroAreRefusedByName) {
  const std::vector<std::string> bessel = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "POLY", "INPUT SQ",
                                           "-300 -200", "400 -250", "350 300", "-250 350", "RETU", "REFE",
                                           "1000 0 50", "RETU", "WARE", "EXAC", "POLY SQ", "WELL",
                                           "20 10 100 0.3 [B1]", "RESI 1000", "BOUN 1", "RETU", "RETU", "SOLV"};
  auto element = [](std::int32_t kind) {
    for (std::int32_t n = 1; n <= ArelData.narel; ++n)
      if (ArelData.jarkind(n) == kind) return n;
    return 0;
  };
  auto droot = [](std::int32_t kind) {
    for (std::int32_t n = 1; n <= DrootData.count; ++n)
      if (DrootData.kind(n) == kind) return n;
    return 0;
  };
  auto ls = [](std::int32_t kind) { return LinesinkArrays.lsKindList(kind, 1)(1); };
  auto named = [](const char* name, std::int32_t index) {
    char n[16];
    std::snprintf(n, sizeof n, "%5d", static_cast<int>(index));
    return std::string("+++") + name + (index > 0 ? n : "") + " IS";
  };
  const std::string above0 = "IN THE SOLUTION FILE AND MUST BE ABOVE 0; I/O ABORTED+++";
  const std::string tooSmall = "IN THE SOLUTION FILE AND IS TOO SMALL FOR SINGLE PRECISION; I/O ABORTED+++";
  const std::string finite = "IN THE SOLUTION FILE AND MUST BE A FINITE NUMBER; I/O ABORTED+++";
  const std::string beyond = "IN THE SOLUTION FILE AND IS BEYOND SINGLE PRECISION; I/O ABORTED+++";
  struct Bad {
    bool besselModel;
    std::function<float*()> single;   // the entry, when it is kept in single precision
    std::function<double*()> wide;    // otherwise
    double value;
    std::function<std::string()> line1;
    std::string line2;
  };
  const std::function<double*()> none;
  const std::function<float*()> noSingle;
  const Bad cases[] = {
      {false, [] { return &WellArrays.wlRadius(1); }, none, 0.0, [&] { return named("RADIUS OF WELL ", 1); }, above0},
      {false, [] { return &WellArrays.wlRadius(3); }, none, 1e-40, [&] { return named("RADIUS OF WELL ", 3); }, tooSmall},
      {false, [] { return &WellArrays.wlRadius(2); }, none, INFINITY, [&] { return named("RADIUS OF WELL ", 2); }, finite},
      {false, [&] { return &LinesinkArrays.lsResistance(ls(kLsResistance)); }, none, -2.0,
       [&] { return named("RESISTANCE OF LINE SINK ", ls(kLsResistance)); }, above0},
      {false, [&] { return &LinesinkArrays.lsWidth(ls(kLsResistance)); }, none, 1e-45,
       [&] { return named("WIDTH OF LINE SINK ", ls(kLsResistance)); }, tooSmall},
      {false, [&] { return &ArelData.arres(element(kArResistance)); }, none, 0.0,
       [&] { return named("RESISTANCE OF AREA ELEMENT ", element(kArResistance)); }, above0},
      {false, [&] { return &ArelData.arres2(element(kArMultiResistance)); }, none, std::nan(""),
       [&] { return named("SECOND RESISTANCE OF AREA ELEMENT ", element(kArMultiResistance)); }, finite},
      {false, [&] { return &ArelData.arres(element(kArLeaky)); }, none, 1e-39,
       [&] { return named("RESISTANCE OF AREA ELEMENT ", element(kArLeaky)); }, tooSmall},
      {false, [&] { return &DrootData.transmissivity(droot(kDrCrack)); }, none, 0.0,
       [&] { return named("TRANSMISSIVITY OF DOUBLE-ROOT ELEMENT ", droot(kDrCrack)); }, above0},
      {false, [&] { return &DrootData.resistance(droot(kDrLeakyWall)); }, none, -INFINITY,
       [&] { return named("RESISTANCE OF DOUBLE-ROOT ELEMENT ", droot(kDrLeakyWall)); }, finite},
      {false, noSingle, [] { return &WarelData.radius(1); }, 1e-41,
       [&] { return named("WELL RADIUS OF WELL AREA ELEMENT ", 1); }, tooSmall},
      {false, noSingle, [] { return &WarelData.bessel.r0; }, -4.0,
       [&] { return named("CUT-OFF R0 OF THE WELL AREA ELEMENTS", 0); }, above0},
      {true, [] { return &BesselWellData.radius(1); }, none, 0.0, [&] { return named("RADIUS OF BESSEL WELL ", 1); },
       above0},
      {true, noSingle, [] { return &BwTableSet.r0; }, 1e39, [&] { return named("CUT-OFF R0 OF THE BESSEL WELLS", 0); },
       beyond},
  };
  for (const Bad& c : cases) {
    ClearModel();
    Session(c.besselModel ? bessel : testing_support::EveryFamilyModel());
    ASSERT_GT(SolPassCount(), 0);
    const std::string line1 = c.line1();
    SCOPED_TRACE(line1);
    const std::vector<double> heads = EveryFamilyHeads();
    // The marker: a value of the entry's width that the file holds nowhere else.
    std::string marker, bad;
    double kept = 0.0;
    auto put = [&](double v) {
      if (c.single) {
        *c.single() = static_cast<float>(v);
      } else {
        *c.wide() = v;
      }
    };
    if (c.single) {
      kept = *c.single();
      const float m = 0.318309886f, b = static_cast<float>(c.value);
      marker.assign(reinterpret_cast<const char*>(&m), 4);
      bad.assign(reinterpret_cast<const char*>(&b), 4);
    } else {
      kept = *c.wide();
      const double m = 3.18309886183790671, b = c.value;
      marker.assign(reinterpret_cast<const char*>(&m), 8);
      bad.assign(reinterpret_cast<const char*>(&b), 8);
    }
    put(c.single ? 0.318309886f : 3.18309886183790671);
    std::remove("bad.sol");
    ASSERT_TRUE(Has(Save("bad.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
    put(kept);
    std::string bytes = ReadFile("bad.sol");
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(marker, at + 1), std::string::npos);
    bytes.replace(at, bad.size(), bad);
    WriteFile("bad.sol", bytes);
    const std::vector<std::string> out = ReadFailing("bad.sol");
    const auto line = std::find_if(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(line1, 0) == 0; });
    EXPECT_TRUE(line != out.end() && line + 1 != out.end() && *(line + 1) == c.line2);
    EXPECT_TRUE(Has(out, "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED"));
    EXPECT_FALSE(Has(out, "SOLUTION FILE HAS BEEN READ"));
    EXPECT_EQ(c.single ? static_cast<double>(*c.single()) : *c.wide(), kept);
    EXPECT_EQ(EveryFamilyHeads(), heads);
  }
}

// The side numbers of the well area elements' side table and the series of the curvilinear elements
// (their lengths, and their places in the real and complex tables read with them) are checked: a
// file with one out of its table is refused, and the model in memory stays as it was.
TEST(SolutionFile, SideNumbersAndCurvilinearSeriesOutsideTheirTablesAreRefused) {
  Session(testing_support::EveryFamilyModel());
  ASSERT_GE(BnSideTotal(), 1);
  std::int32_t element = 0;  // an element with a near series of its strengths
  for (std::int32_t e = 1; e <= CuGetNumNodes(1) && element == 0; ++e)
    if (CuGetNearTotalCount(e) > 0) element = e;
  ASSERT_GT(element, 0);
  std::vector<double> heads = EveryFamilyHeads();
  const std::int32_t sides = BnSideTotal(), reals = CuGetNumReal();
  struct Bad {
    const char* name;
    std::function<std::int32_t()> get;
    std::function<void(std::int32_t)> set;
    std::int32_t value;
    const char* line;
  };
  const Bad cases[] = {
      {"side number", [] { return BnSideTable.sideNumber(1, 1); },
       [](std::int32_t v) { BnSideTable.sideNumber(1, 1) = v; }, sides + 1,
       "+++AN INDEX READ FROM THE SOLUTION FILE IS"},
      {"series length", [&] { return CuGetNearTotalCount(element); },
       [&](std::int32_t v) { CuPutNearTotalCount(element, v); }, 65536, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},
      {"series past the real table", [&] { return CuGetNearTotalPtr(element); },
       [&](std::int32_t v) { CuPutNearTotalPtr(element, v); }, reals, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},
      {"series before the table", [&] { return CuGetNearTotalPtr(element); },
       [&](std::int32_t v) { CuPutNearTotalPtr(element, v); }, -5, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t kept = c.get();
    c.set(c.value);
    std::remove("bad.sol");
    ASSERT_TRUE(Has(Save("bad.sol"), "SOLUTION FILE HAS BEEN WRITTEN"));
    c.set(kept);
    const std::vector<std::string> out = ReadFailing("bad.sol");
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.find(c.line) == 0; }));
    ASSERT_TRUE(Has(out, "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED"));
    EXPECT_EQ(EveryFamilyHeads(), heads);
    // The model solves on (its iteration goes on from where it was, so the heads move).
    const std::vector<std::string> solve = Session({"SOLV"});
    EXPECT_TRUE(std::any_of(solve.begin(), solve.end(), [](const std::string& l) { return l.find("SOLVING") == 0; }));
    heads = EveryFamilyHeads();
  }
}

}  // namespace solutionfile_test
}  // namespace engine
