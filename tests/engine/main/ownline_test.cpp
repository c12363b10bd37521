// What stands on a command's own line, among data rows and after commands: the command runs as it
// runs with its first row (or file name) on the next line, and that row is taken or refused by
// itself, naming its line, its file and its word; numbers past those a command takes are its row
// where it reads rows and are refused naming the word elsewhere, never dropped unsaid.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/readers.hpp"
#include "engine/warel/warel.hpp"
#include "tests/support/ownlinesession.hpp"

namespace engine {
namespace ownline_test {

using Lines = std::vector<std::string>;
using testing_support::JoinLines;

// Map coordinates: every position is written from this corner.
std::string X(int dx) { return std::to_string(450000 + dx); }
std::string Y(int dy) { return std::to_string(5700000 + dy); }
std::string At(int dx, int dy) { return X(dx) + " " + Y(dy); }
std::string AtC(int dx, int dy) { return X(dx) + "," + Y(dy); }

const Lines kAquifer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", At(-2000, 0) + " 32", "RETU"};
const Lines kHead = {"SOLV", "CHEC", "HEAD " + At(50, 50), "RETU"};

using testing_support::Said;

Said Session(const Lines& lines, bool called) { return testing_support::OwnLineSession(lines, called); }
std::string Named(bool called, int line) { return testing_support::NamedLine(called, line); }

// [1, 3] A command line among data rows, its row in a form a spreadsheet or a script writes, against
// the same command with that row on the next line: the command runs in both, the rows below are its
// rows, and the row is refused alone, naming its line.
struct OwnLineCase {
  const char* name;
  Lines before;     // the menu and the rows of the command before
  Lines oneLine;    // the command with its row (or name) on its line
  Lines twoLines;   // the command, then the row on the next line
  Lines after;      // the rows after, and what shows them taken
  int refusals;     // refusals of the row, in both forms
  const char* file = nullptr;  // a file the command writes
};

void PrintTo(const OwnLineCase& c, std::ostream* os) { *os << c.name; }

const Lines kHeadWells = {"WELL", "HEAD", At(300, 0) + " 30 0.3", At(-300, 0) + " 31 0.3"};
const Lines kGivenRows = {At(0, -200) + " 250 0.3", "RETU"};
const Lines kRiver = {"LINE", "HEAD", At(400, -500) + " " + At(400, 0) + " 29"};
const Lines kPolygon = {"POLY", "INPUT AREA", At(-900, -900), At(-100, -900), At(-100, -100), At(-900, -100)};
const Lines kPolygonCheck = {"RETU", "CHEC", "POLY", "SUMM", "RETU", "RETU"};
const Lines kMap = {"MAP", "POIN", At(0, 0), At(10, 10)};
const Lines kDensity = {"VDEN", "DENS 1000", "INPU", At(0, 0) + " -10 1000", At(0, 0) + " -15 1025"};
const Lines kDensityCheck = {At(100, 0) + " -15 1025", "RETU", "CHEC", "VDEN", "SUMM", "RETU", "RETU"};
const Lines kDensitySaved = {"RETU", "CHEC", "VDEN", "SUMM", "RETU", "RETU"};
const Lines kTrace = {"GIVE", "UNIF 1 0", "RETU", "SOLV", "TRAC", "CURS OFF", "STAR", At(-300, 100) + " TRAC"};

const OwnLineCase kOwnLineCases[] = {
    {"given_well_empty_last_cell", kHeadWells, {"GIVE " + AtC(60, -30) + ",80,0.25,"},
     {"GIVE", AtC(60, -30) + ",80,0.25,"}, JoinLines({kGivenRows, kHead}), 1},
    {"given_well_empty_cell", kHeadWells, {"GIVE " + X(60) + ",," + Y(-30) + ",80,0.25"},
     {"GIVE", X(60) + ",," + Y(-30) + ",80,0.25"}, JoinLines({kGivenRows, kHead}), 1},
    {"given_well_leading_comma", kHeadWells, {"GIVE,," + AtC(60, -30) + ",80,0.25"},
     {"GIVE", ",," + AtC(60, -30) + ",80,0.25"}, JoinLines({kGivenRows, kHead}), 1},
    {"given_well_header", kHeadWells, {"GIVE x y Q r"}, {"GIVE", "x y Q r"}, JoinLines({kGivenRows, kHead}), 1},
    {"given_well_short_with_label", kHeadWells, {"GIVE " + X(60) + " [given]"}, {"GIVE", X(60) + " [given]"},
     JoinLines({kGivenRows, kHead}), 1},
    {"given_line_sink_empty_last_cell", kRiver, {"GIVE " + AtC(300, -100) + "," + AtC(300, 100) + ",0.5,"},
     {"GIVE", AtC(300, -100) + "," + AtC(300, 100) + ",0.5,"},
     JoinLines({{At(-300, -100) + " " + At(-300, 100) + " 0.8", "RETU"}, kHead}), 1},
    {"polygon_empty_last_cell", kPolygon, {"INPUT EAST " + AtC(200, -100) + ","}, {"INPUT EAST", AtC(200, -100) + ","},
     JoinLines({{At(900, -100), At(900, 900), At(200, 900)}, kPolygonCheck}), 1},
    {"map_save", kMap, {"SAVE site.map"}, {"SAVE", "site.map"}, {"RETU"}, 0, "site.map"},
    {"density_save", kDensity, {"SAVE dens.vd"}, {"SAVE", "dens.vd"}, kDensitySaved, 0, "dens.vd"},
    // At the cursor level a command of the input level leaves for the input level to run it.
    {"pathlines_save", kTrace, {"SAVE p2.pth"}, {"SAVE", "p2.pth"}, {"STAR", At(-300, 50) + " TRAC", "RETU", "RETU"},
     0, "p2.pth"},
};

class OwnLine : public testing::TestWithParam<OwnLineCase> {};

TEST_P(OwnLine, AmongRowsRunsTheCommandAsItsTwoLineFormDoes) {
  const OwnLineCase& c = GetParam();
  for (const bool called : {false, true}) {
    SCOPED_TRACE(called ? "in a CALLed file" : "typed");
    if (c.file != nullptr) std::filesystem::remove(c.file);
    const Said two = Session(JoinLines({kAquifer, c.before, c.twoLines, c.after}), called);
    if (c.file != nullptr) {
      EXPECT_TRUE(std::filesystem::exists(c.file));
      std::filesystem::remove(c.file);
    }
    const Said one = Session(JoinLines({kAquifer, c.before, c.oneLine, c.after}), called);
    if (c.file != nullptr) {
      EXPECT_TRUE(std::filesystem::exists(c.file));
    }
    EXPECT_EQ(one.out, two.out);
    EXPECT_EQ(two.refusals.size(), static_cast<std::size_t>(c.refusals)) << testing::PrintToString(two.refusals);
    ASSERT_EQ(one.refusals.size(), static_cast<std::size_t>(c.refusals)) << testing::PrintToString(one.refusals);
    // The row refused names the command's line.
    const int line = static_cast<int>(kAquifer.size() + c.before.size()) + 1;
    for (const std::string& r : one.refusals) EXPECT_EQ(r.rfind(Named(called, line), 0), 0u) << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, OwnLine, testing::ValuesIn(kOwnLineCases),
                         [](const testing::TestParamInfo<OwnLineCase>& i) { return std::string(i.param.name); });

// [3] A header row over the density points whose first word is a command taking a file name is a
// header row: the points after it are taken.
TEST(OwnLineHeader, AHeaderRowOverDensityPointsIsRefusedAndThePointsAfterItTaken) {
  for (const char* header : {"Write x y z density", "Save x y z density", "x y z density"}) {
    SCOPED_TRACE(header);
    const Said with = Session(JoinLines({kAquifer, kDensity, {header}, kDensityCheck}), true);
    const Said without = Session(JoinLines({kAquifer, kDensity, {"COMM"}, kDensityCheck}), true);
    EXPECT_EQ(with.out, without.out);
    ASSERT_EQ(with.refusals.size(), 1u) << testing::PrintToString(with.refusals);
    EXPECT_EQ(with.refusals[0], Named(true, static_cast<int>(kAquifer.size() + kDensity.size()) + 1) +
                                    cmdline_msg::kHeaderRow);
  }
}

// [2] Numbers past a command's own: the row the user put there where the menu reads rows.
struct SurplusRowCase {
  const char* name;
  Lines oneLine;
  Lines twoLines;
};

void PrintTo(const SurplusRowCase& c, std::ostream* os) { *os << c.name; }

const Lines kTwoLayers = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "LAYE 2", "PERM 5", "THIC 10", "BASE -30",
                          "LAYE 1", "RETU", "ATAR", "BOTT", "POLY", "INPUT ALL", At(-5000, -5000), At(5000, -5000),
                          At(5000, 5000), At(-5000, 5000), "RETU", "RRES", At(0, 0) + " 500", "RETU"};
const Lines kWellAndHeads = {"WELL", "GIVE " + At(0, 0) + " 200 0.3", "RETU", "SOLV", "CHEC", "HEAD " + At(50, 50),
                             "RETU"};
const Lines kMheadModel = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "POLY", "INPUT BIG", At(-50, -50),
                           At(50, -50), At(50, 50), At(-50, 50), "RETU", "AQUI", "POLY BIG", "PERM " + At(0, 0) + " 20",
                           "MHEA", At(10, 10) + " 30.5 [MH1]", At(20, 20) + " 30.4"};
const Lines kMheadCheck = {"RETU", "REFE " + At(0, 500) + " 30", "RETU", "SOLV", "CHEC", "AQUI", "SUMM", "RETU", "RETU"};

const Lines kVarelField = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE " + At(-2000, 0) + " 32", "RETU",
                           "POLY", "INPU /FIELD", At(-100, -100), At(200, -100), At(200, 200), At(-100, 200), "RETU",
                           "VARE", "TOP"};
const Lines kVarelCheck = {"RETU", "SOLV", "CHEC", "HEAD " + At(50, 50), "RETU"};

const SurplusRowCase kSurplusRowCases[] = {
    {"reference_layer",
     JoinLines({kTwoLayers, {"REFE", "LAYE 1 " + At(1000, 0) + " 30", "LAYE 2 " + At(1000, 0) + " 29", "RETU"}, kWellAndHeads}),
     JoinLines({kTwoLayers, {"REFE", "LAYE 1", At(1000, 0) + " 30", "LAYE 2", At(1000, 0) + " 29", "RETU"}, kWellAndHeads})},
    // Keyed varel rows ("KEY x y v", a key such as /FIELD that begins with no letter) after GIVE POLY.
    {"varel_keyed_row", JoinLines({kVarelField, {"GIVE POLY /FIELD " + At(0, 0) + " -0.001", "/FIELD " + At(100, 100) + " -0.002"}, kVarelCheck}),
     JoinLines({kVarelField, {"GIVE POLY", "/FIELD " + At(0, 0) + " -0.001", "/FIELD " + At(100, 100) + " -0.002"}, kVarelCheck})},
    {"measured_head_delta", JoinLines({kMheadModel, {"DELT 0.1 " + At(30, 30) + " 30.3"}, kMheadCheck}),
     JoinLines({kMheadModel, {"DELT 0.1", At(30, 30) + " 30.3"}, kMheadCheck})},
};

class SurplusRow : public testing::TestWithParam<SurplusRowCase> {};

TEST_P(SurplusRow, IsTheRowOfTheMenu) {
  const SurplusRowCase& c = GetParam();
  const Said two = Session(c.twoLines, false);
  const Said one = Session(c.oneLine, false);
  EXPECT_EQ(one.out, two.out);
  EXPECT_EQ(one.refusals, Lines{});
  EXPECT_EQ(two.refusals, Lines{});
  if (std::string(c.name) == "measured_head_delta") {
    EXPECT_EQ(MheadData.mhCount, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SurplusRow, testing::ValuesIn(kSurplusRowCases),
                         [](const testing::TestParamInfo<SurplusRowCase>& i) { return std::string(i.param.name); });

// [2] Numbers past those of a command that reads no rows refuse its line naming the first of them;
// the command does not run.
TEST(SurplusWord, IsRefusedNamingItAndTheCommandDoesNotRun) {
  struct Case {
    Lines lines;
    int word;
  };
  const Case cases[] = {{{"WELL", "FACT 2 60 -30", "RETU"}, 3},
                        {{"WELL", "LAYE 1 5", "RETU"}, 3},
                        {{"LAYE 1 5 5"}, 3},
                        {{"WIND " + At(-100, -100) + " " + At(100, 100) + " 5"}, 6}};
  for (const bool called : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.lines[c.lines.size() > 1 ? 1 : 0]);
      const Said s = Session(JoinLines({kAquifer, c.lines}), called);
      const int line = static_cast<int>(kAquifer.size()) + (c.lines.size() > 1 ? 2 : 1);
      EXPECT_EQ(s.refusals, Lines{Named(called, line) + cmdline_msg::kSurplusWord + std::to_string(c.word) +
                                  cmdline_msg::kSlipEnd});
      EXPECT_EQ(WellArrays.wlFactor, 1.0f);
    }
  }
}

// [2] A well area element's well line with a word after its numbers that is no label voids the well
// as before, now said naming the word (its boundary lines store nothing); after a label the word is
// passed over.
TEST(WellAreaElementLine, AWordAfterItsNumbersIsNamed) {
  const Lines model = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
                       "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 2", At(1000, 0) + " 48", "LAYE 1",
                       At(1000, 0) + " 50", "RETU", "POLY", "INPUT WA", At(170, 180), At(240, 175), At(235, 230),
                       At(175, 235), "INPUT AREA", At(-800, -800), At(800, -800), At(800, 800), At(-800, 800), "RETU",
                       "ATAR", "POLY AREA", "BOTT", "LRES", At(200, 201) + " 800", At(150, 150) + " 600",
                       At(-300, -200) + " 500", "RETU", "WARE", "LAYE 2", "POLY WA"};
  const Lines tail = {"RESI AUTO", "BOUN 2", "RETU", "RETU", "LAYE 1", "SOLV", "CHEC", "LAYE 2", "HEAD " + At(205, 200), "RETU"};
  const std::string well = At(202, 201) + " 1000 0.3";
  const Said plain = Session(JoinLines({model, {"WELL " + well + " [w1]"}, tail}), false);
  ASSERT_EQ(WaCount(), 1);
  const Said none = Session(JoinLines({model, tail}), false);
  ASSERT_EQ(WaCount(), 0);
  for (const bool called : {false, true}) {
    for (const bool oneLine : {true, false}) {
      SCOPED_TRACE(std::string(oneLine ? "on WELL's line" : "on the next line") + (called ? ", CALLed" : ""));
      const Lines labelled = oneLine ? Lines{"WELL " + well + " [w1] note"} : Lines{"WELL", well + " [w1] note"};
      const Said taken = Session(JoinLines({model, labelled, tail}), called);
      EXPECT_EQ(WaCount(), 1);
      EXPECT_EQ(taken.refusals, plain.refusals);  // the small polygon's cut-off circle said alike
      EXPECT_EQ(taken.out.back(), plain.out.back());
      const Lines worded = oneLine ? Lines{"WELL " + well + " note"} : Lines{"WELL", well + " note"};
      const Said refused = Session(JoinLines({model, worded, tail}), called);
      EXPECT_EQ(WaCount(), 0);
      const int line = static_cast<int>(model.size() + worded.size());
      EXPECT_EQ(refused.refusals, Lines{Named(called, line) + cmdline_msg::kNoNumber1 + (oneLine ? "6" : "5") +
                                        cmdline_msg::kNoNumber2 + "note" + cmdline_msg::kSlipEnd});
      EXPECT_EQ(refused.out.back(), none.out.back());
    }
  }
}

// [2, 6] A first row that is refused by itself names its line, file and word (or its count), where
// it stands on its command's line and on the next line alike; its command still runs.
struct FirstRowCase {
  const char* name;
  Lines before;
  std::string command;  // the command, and the row after a blank
  std::string row;
  std::string said;     // after the line's name; WORD %d counted on the row as it stands alone
  int rowWord = 0;      // the word named, on the row alone (0: the message names none)
  Lines next = {};      // rows after it
};

void PrintTo(const FirstRowCase& c, std::ostream* os) { *os << c.name; }

std::string Short(int held, int due) {
  return std::string(cmdline_msg::kShort1) + std::to_string(held) + cmdline_msg::kShort2 + std::to_string(due) +
         cmdline_msg::kShort3;
}

const Lines kDrain = {"STRI", "INPU CREEK", "CU", At(0, -300), At(150, -150), At(150, 0), "TIP", At(300, 0),
                      "RETURN", "RETU", "CURE", "STRI CREEK", "HEAD"};

const FirstRowCase kFirstRowCases[] = {
    {"well_short_label", {"WELL"}, "GIVE", X(60) + " [given]", Short(1, 3)},
    {"line_sink_short_label", {"LINE"}, "HEAD", X(-10) + " [creek]", Short(1, 2)},
    {"area_element_short_label", {"AREL"}, "GIVE", X(-50) + " [r]", Short(1, 2)},
    {"double_root_short", {"DROO"}, "IMPE", At(-200, -310) + " " + X(-200), Short(3, 4)},
    {"double_root_short_label", {"DROO"}, "IMPE", X(-200) + " [wall]", Short(1, 4)},
    {"curel_condition_name_first", kDrain, "BOUN", "c1 " + At(0, -300) + " 25 1",
     std::string(cmdline_msg::kNoNumber1) + "%d" + cmdline_msg::kNoNumber2 + "c1" + cmdline_msg::kSlipEnd, 1,
     {At(300, 0) + " 24 1", "RETURN"}},
};

class FirstRow : public testing::TestWithParam<FirstRowCase> {};

TEST_P(FirstRow, IsRefusedNamingItsLineAndFile) {
  const FirstRowCase& c = GetParam();
  for (const bool oneLine : {true, false}) {
    for (const bool called : {false, true}) {
      SCOPED_TRACE(std::string(oneLine ? "on the command's line" : "on the next line") + (called ? ", CALLed" : ""));
      const Lines rows = oneLine ? Lines{c.command + " " + c.row} : Lines{c.command, c.row};
      const Said s = Session(JoinLines({kAquifer, c.before, rows, c.next, {"RETU", "RETU", "RETU"}}), called);
      std::string said = c.said;
      if (const auto p = said.find("%d"); p != std::string::npos)
        said.replace(p, 2, std::to_string(c.rowWord + (oneLine ? 1 : 0)));
      const int line = static_cast<int>(kAquifer.size() + c.before.size() + rows.size());
      ASSERT_EQ(s.refusals.size(), 1u) << testing::PrintToString(s.refusals);
      EXPECT_EQ(s.refusals[0], Named(called, line) + said);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, FirstRow, testing::ValuesIn(kFirstRowCases),
                         [](const testing::TestParamInfo<FirstRowCase>& i) { return std::string(i.param.name); });

// [6] Lines refused where their neighbours name their line and file, and now do too.
TEST(NamedRefusal, NamesTheLineAndFile) {
  struct Case {
    Lines before;
    std::string line;
    std::string said;
  };
  const Case cases[] = {
      {{"POLY"}, "INPUT 2024 " + At(200, -100), " CANNOT TAKE WORD 2 AS A KEY (2024): ITS FIRST CHARACTER IS A NUMBER; NOT TAKEN+++"},
      {{"GIVE", "UNIF 1 0", "RETU", "SOLV", "TRAC", "CURS OFF", "STAR"}, X(-300) + " abc TRAC",
       std::string(cmdline_msg::kNoNumber1) + "2" + cmdline_msg::kNoNumber2 + "abc" + cmdline_msg::kSlipEnd},
  };
  for (const bool called : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      const Said s = Session(JoinLines({kAquifer, c.before, {c.line, "RETU", "RETU"}}), called);
      EXPECT_EQ(s.refusals, Lines{Named(called, static_cast<int>(kAquifer.size() + c.before.size()) + 1) + c.said});
    }
  }
}

// [2] REFE's LAYE n and a string's pieces (CU, TIP) with their first row on their line, against the
// row on the next line: the same session (the refusals alike but for the lines they name), the
// layer's wells, the string's nodes. A capitals header typed as the piece word is written ("CU X
// Y") runs the piece, its row refused as a header row; one of STRING's INPU ("INPUT X Y") over a
// string's positions is a header row there, as "X Y" is: the string goes on.
struct PieceLineCase {
  const char* name;
  Lines before;
  Lines oneLine;
  Lines twoLines;
  Lines after;
};

void PrintTo(const PieceLineCase& c, std::ostream* os) { *os << c.name; }

// A refusal less the line it names and the column it counts.
std::string Unnamed(std::string r) {
  for (const char* start : {cmdline_msg::kSlipLine}) {
    if (r.rfind(start, 0) != 0) continue;
    const std::size_t from = std::string(start).size();
    std::size_t end = from;
    while (end < r.size() && r[end] >= '0' && r[end] <= '9') ++end;
    r = r.substr(0, from) + "#" + r.substr(end);
  }
  if (const auto at = r.find("(COLUMN "); at != std::string::npos) r.erase(at + 8, r.find(')', at) - at - 8);
  return r;
}

const Lines kSecondLayer = {"AQUI", "LAYE 2", "PERM 5", "THIC 10", "BASE -30", "LAYE 1", "RETU", "REFE"};
const Lines kLayerShown = {At(2000, 0) + " 28", "RETU", "WELL", "GIVE", At(0, 0) + " 300 0.3", "RETU", "SOLV",
                           "CHEC", "HEAD " + At(50, 50), "RETU"};
const Lines kWallStart = {"STRI", "INPU WALL", "T", At(-10, 20), At(-5, 20)};
const Lines kWallShown = {"RETU", "CHEC", "STRI", "SUMM", "RANG 1", "NODE", "RETU", "RETU"};

const PieceLineCase kPieceLineCases[] = {
    {"reference_layer_empty_last_cell", kSecondLayer, {"LAYE 2 " + AtC(2000, 0) + ",28,"},
     {"LAYE 2", AtC(2000, 0) + ",28,"}, kLayerShown},
    {"reference_layer_capitals_header", kSecondLayer, {"LAYE 2 X Y H"}, {"LAYE 2", "X Y H"}, kLayerShown},
    {"string_curve_empty_last_cell", kWallStart, {"CU " + AtC(0, 20) + ","}, {"CU", AtC(0, 20) + ","},
     JoinLines({{At(5, 21), "T", At(10, 20), "R"}, kWallShown})},
    {"string_curve_point", kWallStart, {"CU " + At(0, 21)}, {"CU", At(0, 21)},
     JoinLines({{At(5, 21), "T", At(10, 20), "R"}, kWallShown})},
    {"string_curve_capitals_header", kWallStart, {"CU X Y"}, {"CU", "X Y"},
     JoinLines({{At(0, 21), At(5, 21), "T", At(10, 20), "R"}, kWallShown})},
    {"string_tip_capitals_header", kWallStart, {"T X Y"}, {"T", "X Y"},
     JoinLines({{At(5, 21), "TIP", At(10, 20), "R"}, kWallShown})},
    {"string_first_tip_empty_last_cell", {"STRI", "INPU WALL"}, {"TIP " + AtC(-10, 20) + ","},
     {"TIP", AtC(-10, 20) + ","}, JoinLines({{At(-10, 20), At(-5, 20), "T", At(10, 20), "R"}, kWallShown})},
    {"string_pieces_under_input_header", kWallStart, {"INPUT X Y"}, {"X Y"},
     JoinLines({{"CU", At(0, 21), At(5, 21), "T", At(10, 20), "R"}, kWallShown})},
    {"string_positions_under_input_header", {"STRI", "INPU WALL", "T", At(-10, 20)}, {"INPUT X Y"}, {"X Y"},
     JoinLines({{At(-5, 20), "CU", At(0, 21), At(5, 21), "T", At(10, 20), "R"}, kWallShown})},
};

class PieceLine : public testing::TestWithParam<PieceLineCase> {};

TEST_P(PieceLine, RunsAsItsTwoLineForm) {
  const PieceLineCase& c = GetParam();
  for (const bool called : {false, true}) {
    SCOPED_TRACE(called ? "in a CALLed file" : "typed");
    const Said two = Session(JoinLines({kAquifer, c.before, c.twoLines, c.after}), called);
    const Said one = Session(JoinLines({kAquifer, c.before, c.oneLine, c.after}), called);
    EXPECT_EQ(one.out, two.out);
    Lines oneRefusals, twoRefusals;
    for (const std::string& r : one.refusals) oneRefusals.push_back(Unnamed(r));
    for (const std::string& r : two.refusals) twoRefusals.push_back(Unnamed(r));
    EXPECT_EQ(oneRefusals, twoRefusals);
    // No question was asked of the lines.
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), readers_msg::kAreYouSure), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, PieceLine, testing::ValuesIn(kPieceLineCases),
                         [](const testing::TestParamInfo<PieceLineCase>& i) { return std::string(i.param.name); });

}  // namespace ownline_test
}  // namespace engine
