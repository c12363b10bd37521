// The blocked record layer, grid files, the grid subtraction, the grid layout and the grid pass
// against closed forms.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/field/headleak.hpp"
#include "engine/main/entry.hpp"
#include "engine/model/workspace.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace grid_test {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Two units, so that one transfer can stay open while another file is written or read.
constexpr std::int32_t kUnitA = 30, kUnitB = 31;

// [SECTION] Blocked record layer
void OpenForWrite(std::int32_t unit, const char* name) {
  // A fatal assertion leaves this helper alone; the calling test runs on.
  ASSERT_EQ(OpenUnit(unit, name, FileStatus::kUnknown, FileForm::kUnformatted), 0);
}
// Status kOld asks for a file that exists, so a misspelt name fails here and not later as an empty
// read.
void OpenForRead(std::int32_t unit, const char* name) {
  ASSERT_EQ(OpenUnit(unit, name, FileStatus::kOld, FileForm::kUnformatted), 0);
}

// Writes `words` counting 16-bit words 1, 2, 3 ... as one transfer.
void WriteWords(const char* name, std::int32_t words, std::int32_t onUnit = kUnitA) {
  // The order matters: BlkFill begins the transfer, the words follow, and BlkFlush writes the
  // last, partly filled record before the unit is closed.
  OpenForWrite(onUnit, name);
  char mode = kWriteMode;
  std::int32_t unit = onUnit, status = 0;
  BlkFill(mode, unit, status);
  for (std::int32_t k = 1; k <= words; ++k) {
    // The largest count used is 20000, below the 16-bit limit of 32767, so the words neither wrap
    // nor become zero.
    auto w = static_cast<std::int16_t>(k);
    BlkIoWord(w, unit, mode, status);
  }
  BlkFlush(mode, unit, status);
  EXPECT_EQ(status, 0);
  CloseUnit(onUnit);
}

// A record is 25600 data bytes between two 4-byte length marks, 25608 in the file. One word fills
// 2 bytes and leaves 25598 of padding; 12801 words need a second record with the same padding; no
// words give an empty file.
struct RecordCase {
  const char* name;
  std::int32_t words;
  std::size_t fileBytes;
  std::size_t zeroBytesAtEnd;  // padding of the last record
};

class RecordCountTest : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordCountTest, FramesFixedRecordsAndPadsOnlyTheLast) {
  const RecordCase& c = GetParam();
  WriteWords("words.bin", c.words);
  const std::string bytes = ReadFile("words.bin");
  ASSERT_EQ(bytes.size(), c.fileBytes);
  // An empty file has no marks to look at, and the substr at 25604 would throw on it.
  if (bytes.empty()) return;
  // The length 4 is given because the text starts with a zero byte, which would otherwise end it
  // at once.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x64\x00\x00", 4));  // 25600, little-endian
  // The closing mark of the first record stands after the opening mark and the data: 4 + 25600 =
  // 25604.
  EXPECT_EQ(bytes.substr(25604, 4), std::string("\x00\x64\x00\x00", 4));
  // Steps back over the closing mark of the last record, then over the padding expected before it.
  const std::string tail = bytes.substr(bytes.size() - 4 - c.zeroBytesAtEnd, c.zeroBytesAtEnd);
  EXPECT_EQ(tail, std::string(c.zeroBytesAtEnd, '\0'));
  if (c.zeroBytesAtEnd == 0) {
    // With a full record the last data byte belongs to word 12800, which is 0x3200. Its high byte
    // 0x32 comes last and is not zero, so a zero here would mean a lost word.
    EXPECT_NE(bytes[bytes.size() - 5], '\0');
  }
}

INSTANTIATE_TEST_SUITE_P(Blocked, RecordCountTest,
                         testing::Values(RecordCase{"Nothing", 0, 0, 0}, RecordCase{"OneWord", 1, 25608, 25598},
                                         RecordCase{"ExactlyOneRecord", 12800, 25608, 0},
                                         RecordCase{"OneWordMore", 12801, 2 * 25608, 25598}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream of every item width whose 8- and 16-byte items straddle record boundaries.
struct Stream {
  // The vectors' sizes set how many items Move transfers, so a stream to be read into must already
  // have the sizes of the one written.
  std::vector<std::complex<double>> c16;
  std::vector<double> r8;
  std::vector<float> r4;
  std::vector<std::int16_t> w2;
  // Writing and reading both go through this one sequence, so the order of items cannot differ
  // between them. The file holds no item types, and another order would read the wrong bytes. The
  // status is handed from call to call and needs checking once, at the end.
  void Move(std::int32_t unit, char mode, std::int32_t& status) {
    BlkIo2a(w2.data(), static_cast<std::int32_t>(w2.size()), unit, mode, status);
    BlkIo8a(r8.data(), static_cast<std::int32_t>(r8.size()), unit, mode, status);
    BlkIo16a(c16.data(), static_cast<std::int32_t>(c16.size()), unit, mode, status);
    BlkIo4a(r4.data(), static_cast<std::int32_t>(r4.size()), unit, mode, status);
  }
};

Stream MakeStream() {
  Stream s;
  // These 12797 words take 25594 bytes and leave 6 in the first record, too few for the 8-byte
  // item that follows. The products grow past the 16-bit range and wrap, which does no harm: the
  // test needs equal words, not particular ones.
  for (int k = 0; k < 12797; ++k) s.w2.push_back(static_cast<std::int16_t>(k * 7 - 3000));
  // Values near 1e-300 are far below the single range, so a path through single precision would
  // turn them into zero.
  for (int k = 0; k < 3; ++k) s.r8.push_back(std::numbers::pi * (k + 1) * 1e-300);  // the first one straddles
  // The three doubles end 18 bytes into the second record. From there 16-byte items cannot end on
  // the next boundary, since 25582 is not a multiple of 16, so one of them is split there too.
  for (int k = 0; k < 3201; ++k) s.c16.emplace_back(std::sqrt(k + 0.5), -std::exp(-k * 0.01));
  // Each value is one step above a whole number, so the loss of its last bit shows.
  for (int k = 0; k < 7; ++k) s.r4.push_back(std::nextafter(static_cast<float>(k), 100.0f));
  return s;
}

TEST(BlockedTest, ReadsBackEveryItemBitForBit) {
  Stream out = MakeStream();
  OpenForWrite(kUnitA, "stream.bin");
  char mode = kWriteMode;
  std::int32_t unit = kUnitA, status = 0;
  BlkFill(mode, unit, status);
  out.Move(unit, mode, status);
  BlkFlush(mode, unit, status);
  ASSERT_EQ(status, 0);
  CloseUnit(kUnitA);
  const std::size_t bytes = 2 * out.w2.size() + 8 * out.r8.size() + 16 * out.c16.size() + 4 * out.r4.size();
  // Rounds up to whole records. The stream has 25594 + 24 + 51216 + 28 = 76862 bytes, a little
  // over three records, so four are written.
  const std::size_t records = (bytes + 25599) / 25600;
  EXPECT_EQ(ReadFile("stream.bin").size(), records * 25608);

  // Built like the written stream to get the same sizes, then zeroed, so that a read that moves
  // nothing cannot pass.
  Stream in = MakeStream();
  std::memset(in.w2.data(), 0, 2 * in.w2.size());
  std::memset(in.r8.data(), 0, 8 * in.r8.size());
  // The cast to void* tells the compiler that clearing a class type by bytes is intended.
  std::memset(static_cast<void*>(in.c16.data()), 0, 16 * in.c16.size());
  std::memset(in.r4.data(), 0, 4 * in.r4.size());
  OpenForRead(kUnitA, "stream.bin");
  mode = kReadMode;
  BlkFill(mode, unit, status);
  in.Move(unit, mode, status);
  BlkFlush(mode, unit, status);
  ASSERT_EQ(status, 0);
  // Bytes are compared, not values, since == would take 0.0 and -0.0 as equal.
  EXPECT_EQ(std::memcmp(in.w2.data(), out.w2.data(), 2 * in.w2.size()), 0);
  EXPECT_EQ(std::memcmp(in.r8.data(), out.r8.data(), 8 * in.r8.size()), 0);
  EXPECT_EQ(std::memcmp(in.c16.data(), out.c16.data(), 16 * in.c16.size()), 0);
  EXPECT_EQ(std::memcmp(in.r4.data(), out.r4.data(), 4 * in.r4.size()), 0);
}

TEST(BlockedTest, StatusIsStickyAndEndOfFileIsMinusOne) {
  WriteWords("one.bin", 3);
  OpenForRead(kUnitA, "one.bin");
  char mode = kReadMode;
  std::int32_t unit = kUnitA, status = 0;
  BlkFill(mode, unit, status);
  // The 12800 items need 51200 bytes, but the three words were padded to one record of 25600, so
  // the data ends halfway through the transfer.
  std::vector<std::int32_t> more(12800, 7);  // two records' worth from a one-record file
  BlkIo4a(more.data(), 12800, unit, mode, status);
  EXPECT_EQ(status, -1);
  // With a status other than 0 the next call must move nothing: the 42 stays and so does the -1.
  std::int32_t untouched = 42;
  BlkIo4a(&untouched, 1, unit, mode, status);
  EXPECT_EQ(untouched, 42);
  EXPECT_EQ(status, -1);
  BlkFlush(mode, unit, status);
  CloseUnit(kUnitA);
  // An empty file has no first record.
  WriteWords("empty.bin", 0);
  OpenForRead(kUnitA, "empty.bin");
  BlkFill(mode, unit, status);
  EXPECT_EQ(status, -1);
}

TEST(BlockedTest, AFileOfOtherRecordsIsRefused) {
  WriteFile("text.bin", "DSAA\n  3   2\nnot a record file at all\n");
  OpenForRead(kUnitA, "text.bin");
  char mode = kReadMode;
  std::int32_t unit = kUnitA, status = 0;
  BlkFill(mode, unit, status);
  // The file begins with letters where the length mark belongs. The status must be positive, which
  // keeps this failure apart from -1, the end of a file.
  EXPECT_GT(status, 0);
}

// A transfer left open on one unit (a pathline recording) survives whole transfers on another.
TEST(BlockedTest, TransfersOnTwoUnitsDoNotDisturbEachOther) {
  OpenForWrite(kUnitA, "a.bin");
  char mode = kWriteMode;
  std::int32_t a = kUnitA, status = 0;
  BlkFill(mode, a, status);
  std::vector<std::int32_t> first(10000), second(10000);
  // The two halves differ in sign, apart from their shared 0, so mixed or swapped halves show in
  // the comparison.
  for (int k = 0; k < 10000; ++k) first[k] = k, second[k] = -k;
  // These 40000 bytes fill one record and leave 14400 bytes waiting for the next call on this
  // unit.
  BlkIo4a(first.data(), 10000, a, mode, status);
  // A whole transfer on the other unit, while unit A still has its 14400 bytes pending. If the
  // units shared one buffer, this would overwrite them.
  WriteWords("b.bin", 20000, kUnitB);
  BlkIo4a(second.data(), 10000, a, mode, status);
  BlkFlush(mode, a, status);
  ASSERT_EQ(status, 0);
  CloseUnit(kUnitA);
  OpenForRead(kUnitA, "a.bin");
  mode = kReadMode;
  BlkFill(mode, a, status);
  std::vector<std::int32_t> back(20000);
  BlkIo4a(back.data(), 20000, a, mode, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(std::vector<std::int32_t>(back.begin(), back.begin() + 10000), first);
  EXPECT_EQ(std::vector<std::int32_t>(back.begin() + 10000, back.end()), second);
}

// [SECTION] Grid files
float* Store() { return EngineWorkspace.systemMatrix.f; }

// A grid of nx x ny distinct values over the window, heads selected, laid out by the layout.
void MakeGrid(std::int32_t nx, std::int32_t ny) {
  // The window is nx-1 by ny-1, so the spacing is 1 and the layout has to find ny rows by itself:
  // 4 columns over a width of 3 and a height of 2 give 3 rows.
  testing_support::OpenConsoleUnits();
  SetWindow(0.0f, 0.0f, static_cast<float>(nx - 1), static_cast<float>(ny - 1));
  SetGridKind(1);
  // NX goes in before the layout, which takes it as the number of columns asked for and works out
  // NY from the window's shape.
  PlotWindow.NX = nx;
  std::int32_t leading = 0, side = kGridSide;
  ComputeGridIncrements(Store(), leading, side);
  ASSERT_EQ(PlotWindow.NY, ny);
  // Rows lie one after another without gaps, nx values each, so a single index runs over the grid.
  for (std::int32_t k = 0; k < nx * ny; ++k) Store()[k] = 0.1f * static_cast<float>(k) - 3.0f;
  // The smallest and largest value are taken from the store, so this has to follow the loop that
  // fills it.
  GridValueRange(Store(), nx);
  SetProjectTitle("GRID TEST");
  // A mark in a reserved word of GridSpec, to show that a grid file carries this part of the block
  // too.
  GridSpec.reservedWords(50) = 12345;
  // Messages from the set-up are dropped, so a test sees those of its own steps.
  host::Host().errorLines.clear();
}

// GridFileIo has no argument for a file name; the name reaches it through the command line's
// string parameter. By default the full grid records are moved, and GridValues moves the node
// values alone.
std::int32_t GridFile(const char* name, char mode, GridTransfer transfer = GridRecords) {
  CommandLine.stringParameter.blank();
  CommandLine.stringParameter.set(name);
  std::int32_t status = 0, side = kGridSide;
  GridFileIo(transfer, Store(), side, mode, status, 0);
  return status;
}

// Everything a grid file carries, as bytes.
std::string GridState() {
  // PlotWindow is taken whole, including the range of the values, while the line tables and the
  // store are taken up to NX and NY. Two grids of different size therefore differ in length as
  // well.
  std::string s(reinterpret_cast<const char*>(&PlotWindow), sizeof PlotWindow);
  s.append(reinterpret_cast<const char*>(GridLines.GridLineX.data), 4 * PlotWindow.NX);
  s.append(reinterpret_cast<const char*>(GridLines.GridLineY.data), 4 * PlotWindow.NY);
  s.append(reinterpret_cast<const char*>(&GridSpec), sizeof GridSpec);
  s.append(reinterpret_cast<const char*>(Store()), 4 * PlotWindow.NX * PlotWindow.NY);
  return s;
}

TEST(GridFileTest, RoundTripsBitForBit) {
  MakeGrid(4, 3);
  const std::string before = GridState();
  ASSERT_EQ(GridFile("heads.grd", kWriteMode), 0);
  EXPECT_EQ(ReadFile("heads.grd").size(), 25608u);  // 13 + 4 + 3 + 65 + 12 items: one record
  // A grid of another size and kind replaces the first, so whatever the read fails to bring back
  // shows in the comparison.
  MakeGrid(5, 2);
  SetGridKind(2);
  ASSERT_EQ(GridFile("heads.grd", kReadMode), 0);
  EXPECT_EQ(GridState(), before);
  // The size printed is one less than the number of columns: 4 columns give 3.
  EXPECT_EQ(host::Host().console.back().text, "GRID OF HEADS; SIZE   3");
  // The raster copy: the values alone.
  ASSERT_EQ(GridFile("mldflt.ra", kWriteMode, GridValues), 0);
  // Clears the 4 x 3 values and nothing else, because this kind of file does not bring back the
  // window or the lines.
  std::fill(Store(), Store() + 12, 0.0f);
  ASSERT_EQ(GridFile("mldflt.ra", kReadMode, GridValues), 0);
  EXPECT_EQ(GridState(), before);
}

// The bytes field is either a key word ("truncate", "columns", "patch", "missing") or, failing
// that, the text of the file itself.
struct BadFileCase {
  const char* name;
  std::string bytes;  // written over a good grid file's bytes
  // A 0 here does not mean success: it accepts any status other than 0, for cases whose exact code
  // is left open.
  std::int32_t status;
  const char* message;
  std::size_t at = 0;  // with bytes "patch": the 4-byte word at this offset of the good file ...
  std::int32_t word = 0;  // ... set to this
};

// A patch is stored as an integer word, so a float goes in by its bit pattern. A plain conversion
// would change the value and could not carry infinity or NaN.
std::int32_t FloatBits(float v) {
  std::int32_t w = 0;
  std::memcpy(&w, &v, 4);
  return w;
}

class BadGridFileTest : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadGridFileTest, IsRefusedAndTheGridStaysAsItWas) {
  const BadFileCase& c = GetParam();
  // A valid 4x3 file comes first and is then damaged, so a patched case differs from a good file
  // in one word.
  MakeGrid(4, 3);
  ASSERT_EQ(GridFile("good.grd", kWriteMode), 0);
  std::string bytes = ReadFile("good.grd");
  // The 300 bytes kept by "truncate" are less than one record, so its closing mark is gone. For
  // "patch" the key word itself lands here and is replaced further down.
  bytes = c.bytes == "truncate" ? bytes.substr(0, 300) : c.bytes == "columns" ? bytes : c.bytes;
  if (std::string(c.name) == "TooManyColumns") {
    const std::int32_t nx = 10001;
    // NX is the eleventh word of the data: 4 bytes of length mark and ten words of 4 bytes come
    // before it.
    std::memcpy(&bytes[4 + 40], &nx, 4);
  }
  if (c.bytes == "patch") {
    bytes = ReadFile("good.grd");
    // Offsets count from the start of the file, length mark included. GridSpec follows 13 + 4 + 3
    // words, at 4 + 80 = 84, so its word 8 is at 84 + 28 = 112.
    std::memcpy(&bytes[c.at], &c.word, 4);
  }
  // The missing case writes nothing, so it needs a working directory without a bad.grd.
  if (c.bytes != "missing") WriteFile("bad.grd", bytes);
  // The grid in memory differs in size from the one in the file, so even a partly stored read
  // would show.
  MakeGrid(5, 2);
  const std::string before = GridState();
  const std::int32_t status = GridFile("bad.grd", kReadMode);
  if (c.status != 0) {
    EXPECT_EQ(status, c.status);
  }
  EXPECT_NE(status, 0);
  EXPECT_EQ(GridState(), before);
  const auto& errors = host::Host().errorLines;
  ASSERT_FALSE(errors.empty());
  // The first message is the one compared; others may follow it.
  EXPECT_EQ(errors.front(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    GridFiles, BadGridFileTest,
    testing::Values(
        BadFileCase{"Truncated", "truncate", 0, "+++ERROR IN SAVING, PROCESS ABORTED+++"},
        BadFileCase{"NotAGridFile", "ncols 3\nnrows 2\n", 0, "+++ERROR IN SAVING, PROCESS ABORTED+++"},
        BadFileCase{"TooManyColumns", "columns", -2, "+++GRID TOO LARGE TO BE READ BY THIS PROGRAM"},
        BadFileCase{"Missing", "missing", 0, "+++ERROR     2 IN OPENING FILE bad.grd"},
        // Words of a file of another kind: the 4x3 grid's window X1 Y1 X2 Y2 at bytes 20..35, NX
        // and NY at 44 and 48, the grid lines from 56, the heads flag (GridSpec word 8) at 112.
        BadFileCase{"NegativeRowCount", "patch", -3, grid_msg::kNotAGrid, 48, -1},
        BadFileCase{"ZeroWidthWindow", "patch", -3, grid_msg::kNotAGrid, 28, FloatBits(0.0f)},
        BadFileCase{"InfiniteCorner", "patch", -3, grid_msg::kNotAGrid, 32,
                    FloatBits(std::numeric_limits<float>::infinity())},
        BadFileCase{"GridLineNotANumber", "patch", -3, grid_msg::kNotAGrid, 60,
                    FloatBits(std::numeric_limits<float>::quiet_NaN())},
        BadFileCase{"FlagNotATruthValue", "patch", -3, grid_msg::kNotAGrid, 112, 12345}),
    [](const auto& info) { return std::string(info.param.name); });

// Window records (solution and pathline files) whose NX and NY each fit the grid lines but together
// not the store are refused: a later contour or range would read past it.
TEST(WindowRecordsTest, ANodeCountBeyondTheStoreIsRefused) {
  MakeGrid(4, 3);
  // Each count is at its own limit, so a check of NX and NY one at a time would let this window
  // through. The product is what goes too far.
  PlotWindow.NX = PlotWindow.NY = kMaxGridLines;
  OpenForWrite(kUnitA, "window.bin");
  char mode = kWriteMode;
  std::int32_t unit = kUnitA, status = 0;
  BlkFill(mode, unit, status);
  // Writing does not object to the counts, as the status stays 0; it is the read below that
  // refuses them.
  WindowRecords(mode, unit, status);
  BlkFlush(mode, unit, status);
  ASSERT_EQ(status, 0);
  CloseUnit(kUnitA);
  // Puts a good grid back before the state is noted, since the oversized counts are still in
  // PlotWindow.
  MakeGrid(4, 3);
  const std::string before = GridState();
  OpenForRead(kUnitA, "window.bin");
  mode = kReadMode;
  BlkFill(mode, unit, status);
  WindowRecords(mode, unit, status);
  CloseUnit(kUnitA);
  // The same status as for a grid file with too many columns.
  EXPECT_EQ(status, -2);
  EXPECT_EQ(GridState(), before);
}

TEST(GridFileTest, MissingFileIsNotCreated) {
  MakeGrid(3, 2);
  GridFile("none.grd", kReadMode);
  // An open that may create its file, as OpenForWrite uses, would leave an empty none.grd behind.
  EXPECT_FALSE(FileExists("none.grd"));
}

// [SECTION] DIFGRID
std::int32_t Subtract(const char* name) {
  // Both lists are emptied first, so a test sees what the subtraction printed and nothing from its
  // set-up.
  host::Host().errorLines.clear();
  host::Host().console.clear();
  std::int32_t unit = kUnitB, status = 0, side = kGridSide;
  // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
  EXPECT_EQ(OpenUnit(unit, name, FileStatus::kOld, FileForm::kUnformatted), 0);
  SubtractGrid(Store(), side, unit, status);
  CloseUnit(unit);
  return status;
}

TEST(DifgridTest, AGridMinusItselfIsZero) {
  MakeGrid(4, 3);
  ASSERT_EQ(GridFile("self.grd", kWriteMode), 0);
  ASSERT_EQ(Subtract("self.grd"), 0);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(Store()[k], 0.0f);
  // The range belongs to the difference, not to the grid before it, so the subtraction has to work
  // it out anew.
  EXPECT_EQ(PlotWindow.GridMin, 0.0f);
  EXPECT_EQ(PlotWindow.GridMax, 0.0f);
  // Both grids hold heads, so the warning about another quantity stays away.
  EXPECT_TRUE(host::Host().console.empty());
}

TEST(DifgridTest, AnotherLayoutIsRefusedAndTheGridIsUnchanged) {
  // The saved grid has the same 3 rows but 5 columns, so one differing count is enough for a
  // refusal.
  MakeGrid(5, 3);
  ASSERT_EQ(GridFile("five.grd", kWriteMode), 0);
  MakeGrid(4, 3);
  const std::string before = GridState();
  EXPECT_EQ(Subtract("five.grd"), -1);
  EXPECT_EQ(GridState(), before);
  const auto& e = host::Host().errorLines;
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0], "GRIDS TO BE SUBTRACTED DO NOT CORRESPOND:");
  EXPECT_EQ(e[3], "NR OF GRIDPOINTS NX,NY CURRENT GRID   :      4     3");
  EXPECT_EQ(e[4], "NR OF GRIDPOINTS NX,NY GRID TO BE READ:      5     3");
}

TEST(DifgridTest, AnotherQuantityIsSubtractedAfterAWarning) {
  MakeGrid(4, 3);
  ASSERT_EQ(GridFile("heads.grd", kWriteMode), 0);
  // Changing the kind after saving makes the grid in memory one of potentials, while the file
  // still says heads.
  SetGridKind(2);
  for (int k = 0; k < 12; ++k) Store()[k] = 10.0f;
  ASSERT_EQ(Subtract("heads.grd"), 0);
  EXPECT_EQ(testing_support::ConsoleTexts(),
            (std::vector<std::string>{"WARNING:  GRID TO BE SUBTRACTED CONTAINS HEADS; CURRENT GRID IS:",
                                      "GRID OF POTENTIALS; SIZE   3"}));
  // The file is taken from the current grid, not the other way round: node 0 becomes 10 - (-3) =
  // 13. The comparison allows for single-precision rounding.
  for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(Store()[k], 10.0f - (0.1f * static_cast<float>(k) - 3.0f));
}

TEST(DifgridTest, ATruncatedFileChangesNothing) {
  MakeGrid(4, 3);
  ASSERT_EQ(GridFile("cut.grd", kWriteMode), 0);
  // Of the file's 25608 bytes 200 are left, so the read fails within the first record. Nothing may
  // have been subtracted by then.
  WriteFile("cut.grd", ReadFile("cut.grd").substr(0, 200));
  const std::string before = GridState();
  EXPECT_NE(Subtract("cut.grd"), 0);
  EXPECT_EQ(GridState(), before);
}

// [SECTION] Layout
struct LayoutCase {
  // In TwiceAsHigh, 51 columns over 100 give a spacing of 2, so a height of 200 needs 101 rows. In
  // OverBudget, 2001 x 2001 is over 3130000 nodes, and 1769 is the largest square that fits. In
  // TooTall, 51 columns would need 50001 rows, so the grid is cut to 11 by 10000. A single column
  // has no spacing and becomes 2.
  const char* name;
  float width, height;
  std::int32_t nx;             // NX asked for
  std::int32_t wantNx, wantNy;
};

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, KeepsTheSpacingWithinTheBudget) {
  const LayoutCase& c = GetParam();
  testing_support::OpenConsoleUnits();
  SetWindow(0.0f, 0.0f, c.width, c.height);
  PlotWindow.NX = c.nx;
  std::int32_t leading = 0, side = kGridSide;
  ComputeGridIncrements(Store(), leading, side);
  EXPECT_EQ(PlotWindow.NX, c.wantNx);
  EXPECT_EQ(PlotWindow.NY, c.wantNy);
  // The leading dimension equals the number of columns, which is why rows follow each other
  // without gaps in the store.
  EXPECT_EQ(leading, c.wantNx);
  // The product is formed in 64 bits, so that counts gone wrong cannot overflow and slip under the
  // limit.
  EXPECT_LE(static_cast<std::int64_t>(PlotWindow.NX) * PlotWindow.NY, 3130000);
  // Exact equality is meant. The window starts at 0, so the last line is the spacing times NX-1; a
  // running sum of spacings could miss it by rounding.
  EXPECT_EQ(GridLines.GridLineX(PlotWindow.NX), GridSpec.GridDX * static_cast<float>(PlotWindow.NX - 1));
}

INSTANTIATE_TEST_SUITE_P(Grids, LayoutTest,
                         testing::Values(LayoutCase{"Square", 100, 100, 51, 51, 51},
                                         LayoutCase{"TwiceAsHigh", 100, 200, 51, 51, 101},
                                         LayoutCase{"OverBudget", 100, 100, 2001, 1769, 1769},
                                         LayoutCase{"TooTall", 2, 2000, 51, 11, 10000},
                                         LayoutCase{"OneColumn", 100, 100, 1, 2, 2},
                                         // The aspect root overflows: the tallest grid.
                                         LayoutCase{"TallestFiniteWindow", 2, 3.4e38f, 10000, 2, 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window whose width and height are below the smallest normal single is refused as a zero one
// is: no grid is laid out over it (its spacing would underflow to zero).
TEST(LayoutTest, SubnormalWindowLaysOutNoGrid) {
  testing_support::OpenConsoleUnits();
  // Zeroed by hand, so that a layout that did run would show as a row count other than 0.
  PlotWindow.NY = 0;
  host::Host().errorLines.clear();
  // As a single, 1e-45 becomes the smallest subnormal number. It is not zero, so a plain test
  // against 0 would accept it.
  SetWindow(0.0f, 0.0f, 1e-45f, 1e-45f);
  EXPECT_EQ(host::Host().errorLines, (std::vector<std::string>{draw_msg::kZeroBase, draw_msg::kZeroHeight}));
  PlotWindow.NX = 3;
  std::int32_t leading = 0, side = kGridSide;
  ComputeGridIncrements(Store(), leading, side);
  EXPECT_EQ(PlotWindow.NY, 0);
  EXPECT_EQ(leading, 0);
}

TEST(GridMenuTest, WithoutAWindowNothingIsComputed) {
  testing_support::OpenConsoleUnits();
  // A scale of 0 and no rows put the session in the state where no window has been given.
  PlotWindow.Scale = 0.0f;
  PlotWindow.NY = 0;
  // RunMenu takes a function without arguments, so the store and its dimensions are supplied by a
  // lambda.
  const auto& out = testing_support::RunMenu({"grid 10", "retu"}, [] {
    std::int32_t leading = 0, side = kGridSide;
    GridMenu(Store(), leading, side);
  });
  EXPECT_TRUE(IsTrue(GridUndefined()));
  EXPECT_EQ(testing_support::CountLines(testing_support::ConsoleTexts(), grid_msg::kMissingWindow), 1);
  (void)out;
}

TEST(GridMenuTest, QuantityLabels) {
  std::int32_t text[64], length = 0;
  PlotWindow.NX = 0;
  getgridstring(text, length);
  // Without columns there is still a label, of 7 characters, so a caller gets a length above 0
  // even when no grid exists.
  EXPECT_EQ(length, 7);
  PlotWindow.NX = PlotWindow.NY = 3;
  for (auto [code, label] : {std::pair{17, "qz"}, std::pair{0, "Hydraulic Head"}, std::pair{20, "Hydraulic Head"},
                             std::pair{9, "Surface Head (fistar)"}}) {
    SetGridKind(code);
    getgridstring(text, length);
    // The label comes as one character code per integer, with its length beside it. The range
    // constructor turns each integer back into a character.
    EXPECT_EQ(std::string(text, text + length), label) << code;
  }
}

// [SECTION] Extreme values
// Windows, grid counts, contour level counts and section points at the ends of what can be typed,
// through the menus: each ends with the session going on (TIME answers), the window one the grid
// tables can lay out and the grid within its store.
struct ExtremeCase {
  // A case adds its own lines to a solved model with one well. A case whose window is refused
  // keeps the default right edge of 200.
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> messages;  // each printed once
  float x2 = 200.0f;                  // the window's right edge afterwards
};

class ExtremeValuesTest : public testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeValuesTest, AreRefusedOrBoundedAndTheSessionGoesOn) {
  const ExtremeCase& c = GetParam();
  std::vector<std::string> script = {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "0 0 10", "retu",
                                     "well", "give", "20 10 100 0.5", "retu", "retu", "solv"};
  script.insert(script.end(), c.lines.begin(), c.lines.end());
  // The time command comes after the extreme input. Its answer can appear in the output only if
  // the session survived that input.
  script.insert(script.end(), {"time 77", "stop"});
  const std::vector<std::string> out = testing_support::RunScript(script);
  EXPECT_EQ(testing_support::CountLines(out, "CURRENT TIME IS   0.77000E+02  UNITS"), 1);
  // Counting one print also catches a message that is repeated.
  for (const std::string& m : c.messages) EXPECT_EQ(testing_support::CountLines(out, m), 1) << m;
  EXPECT_EQ(PlotWindow.X2, c.x2);
  // The differences are tested, not the corners: -2e38 and 2e38 are both finite singles, but their
  // distance of 4e38 is beyond the largest single, about 3.4e38.
  EXPECT_TRUE(std::isfinite(PlotWindow.X2 - PlotWindow.X1) && std::isfinite(PlotWindow.Y2 - PlotWindow.Y1));
  EXPECT_LE(static_cast<std::int64_t>(PlotWindow.NX) * PlotWindow.NY, GridNodeBound(kGridSide));
}

// The tallest grid: 2 columns of 10000 rows.
const std::string kTallestRows = std::string(32, ' ') + "10000" + grid_msg::kIncrements3;
// The count is printed six characters wide, hence the five blanks before the 2.
const std::string kTallestColumns = std::string(grid_msg::kIncrements1) + "     2" + grid_msg::kIncrements2;

// POLY with a polygon of n vertices on a circle of radius 50 around (100, 100).
std::vector<std::string> CirclePolygon(int n) {
  // With n = 250 the polygon has more corners than the 100 sides allowed. The points are spread
  // evenly round the circle, so no two of them coincide.
  std::vector<std::string> lines = {"poly", "input /big"};
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * std::numbers::pi * k / n;
    lines.push_back(std::to_string(100.0 + 50.0 * std::cos(a)) + " " + std::to_string(100.0 + 50.0 * std::sin(a)));
  }
  lines.push_back("retu");
  return lines;
}

// Widths on both sides of the single limit appear here. From -1.7e38 to 1.7e38 is 3.4e38, which
// still fits and is accepted; from -2e38 to 2e38 is refused. Each message listed must appear
// exactly once, so a new case has to name a line its script prints once.
INSTANTIATE_TEST_SUITE_P(
    Menus, ExtremeValuesTest,
    testing::Values(
        ExtremeCase{"WindowWiderAndTallerThanSingle",
                    {"wind -2e38 -2e38 2e38 2e38", "grid", "grid 2", "retu"},
                    {draw_msg::kBaseTooLarge, draw_msg::kHeightTooLarge}},
        ExtremeCase{"WindowWiderThanSingle", {"wind -3.4e38 0 3.4e38 1", "grid 2"}, {draw_msg::kBaseTooLarge}},
        ExtremeCase{"WindowTallerThanSingleInTheGridMenu",
                    {"grid", "wind 0 -3e38 1 3e38", "grid 5"},
                    {draw_msg::kHeightTooLarge}},
        ExtremeCase{"ReversedInfiniteWidth", {"wind 3e38 0 -3e38 1"}, {draw_msg::kNegativeBase}},
        // A width or height below the smallest normal single is asked again, as a zero one is.
        ExtremeCase{"SubnormalWindow",
                    {"wind 0 0 1e-45 1e-45", "wind 0 0 10 10", "grid 2"},
                    {draw_msg::kZeroBase, draw_msg::kZeroHeight},
                    10.0f},
        ExtremeCase{"SubnormalWidth", {"wind 0 0 1e-45 1", "wind 0 0 10 10", "grid 2147483647"}, {draw_msg::kZeroBase},
                    10.0f},
        ExtremeCase{"ZeroWidthAskedAgain", {"wind 0 0 0 5", "wind 0 0 10 10", "grid 2"}, {draw_msg::kZeroBase},
                    10.0f},
        ExtremeCase{"LargestGridCount", {"wind 0 0 10 10", "grid 2147483647"}, {}, 10.0f},
        ExtremeCase{"SmallestGridCount", {"wind 0 0 10 10", "grid -2147483648"}, {}, 10.0f},
        ExtremeCase{"WidestFiniteWindowLargestCount",
                    {"wind -1.7e38 -1.7e38 1.7e38 1.7e38", "grid 2147483647"},
                    {},
                    1.7e38f},
        ExtremeCase{"TallestFiniteWindowLargestCount",
                    {"wind -1 -1.7e38 1 1.7e38", "grid 2147483647"},
                    {kTallestColumns, kTallestRows},
                    1.0f},
        ExtremeCase{"LargestContourLevelCount",
                    {"wind -100 -100 100 100", "grid 10", "plot", "d 2147483647", "", "r"},
                    {"+++ PLOT LEVELS NOT SPECIFIED: ABORTED +++"},
                    100.0f},
        ExtremeCase{"LargestSectionPointCount",
                    {"sec", "sect -100 0 100 0", "comp 2147483647", "comp -2147483648", "retu"},
                    {"+++MAX NR. OF POINTS EXCEEDED; IT IS SET TO5000"}},
        ExtremeCase{"PolygonOfMoreVerticesThanItsTable",
                    CirclePolygon(250),
                    {"+++THE NUMBER OF SIDES SPECIFIED EXCEEDS THE MAXIMUM OF  100"}},
        ExtremeCase{"CurvilinearOrderAndOverspecificationAtTheirEnds",
                    {"string", "open", "inpu line", "cu", "-10 0", "0 0", "10 0", "r", "retu", "sd",
                     "dof 2147483647", "over 1e300", "stri line", "head", "boun", "-10 0 99 1", "retu", "retu",
                     "solv"},
                    {"DEGREE OF FREEDOM FOR THIS ELEMENT IS SET TO THE MAXIMUM,  12"}},
        ExtremeCase{"SectionLineLongerThanSingle",
                    {"sec", "sect -2e38 0 2e38 0", "comp", "retu"},
                    {"+++SECTION LINE TOO LONG; THE LINE IS NOT CHANGED+++"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The front end's window accessor: a width or height beyond the single range is not stored.
TEST(ExtremeValuesTest, AnInfiniteWidthFromTheFrontEndIsNotStored) {
  testing_support::OpenConsoleUnits();
  SetWindow(-10.0f, -10.0f, 10.0f, 10.0f);
  host::Host().errorLines.clear();
  // The width of 6e38 is too large while the height of 1 is fine. The window is refused as a
  // whole, so the old Y values stay as well.
  SetWindow(-3e38f, 0.0f, 3e38f, 1.0f);
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetWindow(x1, y1, x2, y2);
  EXPECT_EQ(std::vector<float>({x1, y1, x2, y2}), std::vector<float>({-10.0f, -10.0f, 10.0f, 10.0f}));
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{draw_msg::kBaseTooLarge});
}

// [SECTION] Grid pass
// Runs the script (a model and a grid command) and checks every node against f(x, y).
template <class F>
void ExpectGrid(const std::vector<std::string>& script, F f, double tolerance) {
  // The script must leave its grid in the store and end with "stop". The coordinates are read back
  // from the line tables, so f is evaluated where the engine put its nodes.
  testing_support::RunScript(script);
  ASSERT_GT(PlotWindow.NX, 1);
  ASSERT_GT(PlotWindow.NY, 1);
  const std::int32_t nx = PlotWindow.NX;
  for (std::int32_t j = 1; j <= PlotWindow.NY; ++j) {
    for (std::int32_t i = 1; i <= nx; ++i) {
      const double x = GridLines.GridLineX(i), y = GridLines.GridLineY(j);
      // The line tables count from 1 and the store from 0, hence the -1 on both indices.
      EXPECT_NEAR(Store()[(i - 1) + (j - 1) * nx], f(x, y), tolerance) << x << " " << y;
    }
  }
}

TEST(GridPassTest, HeadsOfOneWellMatchTheClosedFormAtEveryNode) {
  // k = 10, H = 10: phi = 100 h - 500 while confined; the reference head 20 at (0, 100).
  const double Q = 100.0;
  // The window from -45 to 55 with 10 steps puts the lines at -45, -35, ..., -5, 5, so no node
  // falls on the well at (0, 0), where the logarithm has no value.
  ExpectGrid({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "0 100 20", "retu", "well", "give",
              "0 0 100 0.5", "retu", "retu", "solv", "wind -45 -45 55 55", "grid 10", "stop"},
             [&](double x, double y) {
               // At the reference point the distance is 100 and the logarithm 0, which leaves 1500
               // = 100 * 20 - 500. The nearest nodes, about 7.07 from the well, have a head near
               // 19.58, still above the aquifer top at 10, so the confined formula holds over the
               // grid.
               const double phi = 1500.0 + Q / (2 * std::numbers::pi) * std::log(std::hypot(x, y) / 100.0);
               return (phi + 500.0) / 100.0;
             },
             2e-5);
  EXPECT_EQ(PlotWindow.NX, 11);
  EXPECT_EQ(PlotWindow.NY, 11);
}

TEST(GridPassTest, PotentialOfUniformFlowIsLinear) {
  const double a = 30.0 * std::numbers::pi / 180.0;
  // The reference head 10 at the origin gives 100 * 10 - 500 = 500, the constant below. From there
  // the potential falls by 2 per unit of length along the flow direction of 30 degrees.
  ExpectGrid({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "0 0 10", "retu", "give", "unif 2 30",
              "retu", "solv", "wind -100 -50 300 150", "grid", "pote", "grid 16", "stop"},
             [&](double x, double y) { return 500.0 - 2.0 * (x * std::cos(a) + y * std::sin(a)); }, 2e-3);
  // Sixteen steps over a width of 400 give a spacing of 25, and a height of 200 then takes 8
  // steps, or 9 rows.
  EXPECT_EQ(PlotWindow.NY, 9);
}

// Head grids of models whose evaluation fills caches (a curvilinear string, given and solved varels),
// computed on as many threads as the process may use: every node is the point query's head.
struct ThreadedGridCase {
  const char* name;
  std::vector<std::string> model;  // up to and including SOLV
};

class HeadGridTest : public testing::TestWithParam<ThreadedGridCase> {};

TEST_P(HeadGridTest, EveryNodeIsThePointQuery) {
  std::vector<std::string> script = GetParam().model;
  // These lines are the same for each model: a window, heads as the quantity, and 200 steps, which
  // make 201 columns.
  for (const char* line : {"wind -20 -20 40 20", "grid", "head", "grid 200", "retu", "stop"}) script.push_back(line);
  testing_support::RunScript(script);
  ASSERT_EQ(PlotWindow.NX, 201);
  const std::int32_t nx = PlotWindow.NX;
  std::int32_t differing = 0;
  for (std::int32_t j = 1; j <= PlotWindow.NY; ++j) {
    for (std::int32_t i = 1; i <= nx; ++i) {
      const std::complex<double> z(GridLines.GridLineX(i), GridLines.GridLineY(j));
      // The point query gives a double and the grid holds singles, so the head is rounded the same
      // way before the two are compared.
      const float head = static_cast<float>(HeadAtD(1, z));
      // Bit patterns are compared, so the smallest difference counts. Adding them up gives one
      // failure with a count, not a message for each of several thousand nodes.
      differing += std::bit_cast<std::uint32_t>(Store()[(i - 1) + (j - 1) * nx]) != std::bit_cast<std::uint32_t>(head);
    }
  }
  EXPECT_EQ(differing, 0);
}

// Each model has to end with "solv", because the lines added by the test go straight on to the
// window and the grid.
INSTANTIATE_TEST_SUITE_P(
    Threads, HeadGridTest,
    testing::Values(
        ThreadedGridCase{"CurvilinearString",
                         {"aqui", "perm 10", "thic 10", "base 0", "retu", "give", "unif 1 0.5", "retu", "refe",
                          "0 300 100", "retu", "string", "open", "inpu line", "cu", "-10 0", "0 0", "10 0", "r",
                          "retu", "sd", "dof 4", "stri line", "head", "boun", "-10 0 99 1", "retu", "retu", "solv"}},
        ThreadedGridCase{"Varels",
                         {"aqui", "perm 10", "thic 10", "base 0", "retu", "give", "unif 1 0", "retu", "refe",
                          "100 100 20", "retu", "poly", "input /sq", "0 0", "10 0", "10 10", "0 10", "input /tri",
                          "20 0", "30 0", "25 10", "retu", "vare", "give poly", "/sq 2 2 0.001", "/sq 3 3 0.001",
                          "/tri 25 3 0.002", "/tri 26 3 0.002", "/sq 4 4 0.001", "/sq 5 5 0.001", "give cons poly",
                          "/tri 25 2 0.005", "resi poly", "/tri 24 2 100 12", "bott", "mres poly", "/sq 6 6 2",
                          "retu", "solv"}}),
    [](const testing::TestParamInfo<ThreadedGridCase>& info) { return std::string(info.param.name); });

}  // namespace grid_test
}  // namespace engine
