// Words on a command's own line: numbers after a command that opens rows are its first row ("GIVE x y
// Q r"), a file name after a command that asks one is taken without the question ("WRIT heads.xyz");
// a word that cannot be either is refused naming it, and the next line is never taken in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/shell/cmdline.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace commandwords_test {

using Lines = std::vector<std::string>;
using testing_support::JoinLines;
using testing_support::RunScript;

// Map coordinates: every position is written from this corner.
std::string At(int dx, int dy) { return std::to_string(450000 + dx) + " " + std::to_string(5700000 + dy); }

const Lines kAquifer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"};
const Lines kReference = {"REFE", At(-2000, 0) + " 32", "RETU"};

bool Refusal(const std::string& line) { return line.find("+++") != std::string::npos; }

// The head CHECK gives at the point, after a solve, in a session from the engine's reset.
std::string HeadAfter(const Lines& model, Lines* out = nullptr) {
  testing_support::ResetEngine();
  const Lines run = RunScript(JoinLines({model, {"SOLV", "CHEC", "HEAD " + At(50, 50), "RETU", "STOP"}}));
  if (out != nullptr) *out = run;
  const auto header = std::find_if(run.begin(), run.end(), [](const std::string& l) { return l.rfind("LAYER      X", 0) == 0; });
  return header == run.end() || header + 1 == run.end() ? std::string("no head") : *(header + 1);
}

struct RowCase {
  const char* name;
  Lines oneLine;   // the command with its row on its line, as the README writes it
  Lines twoLines;  // the command, and its row on the next line, as the help writes it
  Lines check;     // what shows the rows taken, after a solve
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

const Lines kHead = {"CHEC", "HEAD " + At(50, 50), "RETU"};
const Lines kNodes = {At(1000, -1000), At(1000, 1000), At(-1000, 1000)};
// A polygon about the check point for the variable area elements, and the menu entered over it.
const Lines kField = {"POLY", "INPU FIELD", At(-100, -100), At(200, -100), At(200, 200), At(-100, 200), "RETU",
                      "VARE", "POLY FIELD", "TOP"};
// A string of a curved and a straight piece, and a curvilinear element of given head on it.
Lines CreekString(const Lines& pieces) {
  return JoinLines({{"STRI", "INPU CREEK"}, pieces, {"RETURN", "RETU", "CURE", "STRI CREEK"}});
}
Lines Creek(const Lines& pieces, const Lines& bounds) {
  return JoinLines({CreekString(pieces), {"HEAD"}, bounds, {At(300, 0) + " 24 1", "RETURN", "RETU"}});
}
const Lines kPieces = {"CU", At(0, -300), At(150, -150), At(150, 0), "TIP", At(300, 0)};
const Lines kBounds = {"BOUN", At(0, -300) + " 25 1"};

// One case per menu whose commands open rows of numbers, for each way the command's words come before
// its row. Left out: the other row commands of a menu with a case here (AREL RESI and LEAK, DROO
// CRAC to IMPE, the bessel wells' GIVE and BOUN, WARE WELL, MAP CURV and POIN,
// AQUI MHEA), whose rows go through the same reader as the case of their menu; VARE MRES, LEAK and
// STOR (MRES's values follow the point in a table, LEAK needs a leaky boundary, STOR its time-step
// lines); VARE's POLY forms, whose row begins with the polygon's key and is refused as no number on
// the command's line as on the next one; the cursor level of TRAC, whose lines are its rows; ATAR's
// commands, whose second session in one process does not say what the first says (state the engine's
// reset leaves), so two sessions cannot be compared here.
const RowCase kRowCases[] = {
    {"well_given", {"WELL", "GIVE " + At(0, 0) + " 300 0.3", "RETU"}, {"WELL", "GIVE", At(0, 0) + " 300 0.3", "RETU"}, kHead},
    {"well_head", {"WELL", "HEAD " + At(100, 0) + " 25 0.3", "RETU"}, {"WELL", "HEAD", At(100, 0) + " 25 0.3", "RETU"}, kHead},
    {"well_multi", {"WELL", "MULT 1 " + At(0, 0) + " 300 0.3", "RETU"}, {"WELL", "MULT 1", At(0, 0) + " 300 0.3", "RETU"}, kHead},
    {"well_two_rows", {"WELL", "GIVE " + At(0, 0) + " 300 0.3 [w1]", At(0, -200) + " 250", "RETU"},
     {"WELL", "GIVE", At(0, 0) + " 300 0.3 [w1]", At(0, -200) + " 250", "RETU"}, kHead},
    {"line_head", {"LINE", "HEAD " + At(400, -500) + " " + At(400, 500) + " 29", "RETU"},
     {"LINE", "HEAD", At(400, -500) + " " + At(400, 500) + " 29", "RETU"}, kHead},
    {"line_given", {"LINE", "GIVE " + At(400, -500) + " " + At(400, 500) + " 0.5", "RETU"},
     {"LINE", "GIVE", At(400, -500) + " " + At(400, 500) + " 0.5", "RETU"}, kHead},
    {"line_resistance", {"LINE", "RESI " + At(400, -500) + " " + At(400, 500) + " 10 29 2", "RETU"},
     {"LINE", "RESI", At(400, -500) + " " + At(400, 500) + " 10 29 2", "RETU"}, kHead},
    {"pond", {"GIVE", "POND " + At(0, 0) + " 100 0.001", "RETU"}, {"GIVE", "POND", At(0, 0) + " 100 0.001", "RETU"}, kHead},
    {"area_element", {"AREL", "TOP", "GIVE " + At(0, 0) + " " + At(100, 0) + " " + At(100, 100) + " " + At(0, 100) + " -0.001", "RETU"},
     {"AREL", "TOP", "GIVE", At(0, 0) + " " + At(100, 0) + " " + At(100, 100) + " " + At(0, 100) + " -0.001", "RETU"}, kHead},
    {"canal", {"DROO", "CANA " + At(100, -200) + " " + At(100, 200) + " 31", "RETU"},
     {"DROO", "CANA", At(100, -200) + " " + At(100, 200) + " 31", "RETU"}, kHead},
    {"varel_given", JoinLines({kField, {"GIVE " + At(0, 0) + " -0.001", At(100, 100) + " -0.002", "RETU"}}),
     JoinLines({kField, {"GIVE", At(0, 0) + " -0.001", At(100, 100) + " -0.002", "RETU"}}), kHead},
    {"varel_resistance", JoinLines({kField, {"RESI " + At(0, 0) + " 100 31", At(100, 100) + " 100 31", "RETU"}}),
     JoinLines({kField, {"RESI", At(0, 0) + " 100 31", At(100, 100) + " 100 31", "RETU"}}), kHead},
    {"string_curved_piece", Creek({"CU " + At(0, -300), At(150, -150), At(150, 0), "TIP", At(300, 0)}, kBounds),
     Creek(kPieces, kBounds), kHead},
    {"string_straight_piece", Creek({"CU", At(0, -300), At(150, -150), At(150, 0), "TIP " + At(300, 0)}, kBounds),
     Creek(kPieces, kBounds), kHead},
    {"curel_boundary", Creek(kPieces, {"BOUN " + At(0, -300) + " 25 1"}), Creek(kPieces, kBounds), kHead},
    {"doublet", {"DOUB", "ELEM " + At(0, -200), At(0, 200), "RETU"}, {"DOUB", "ELEM", At(0, -200), At(0, 200), "RETU"}, kHead},
    {"density", {"VDEN", "DENS 1000", "INPU " + At(0, 0) + " -10", At(0, 0) + " -15 1025", "RETU"},
     {"VDEN", "DENS 1000", "INPU", At(0, 0) + " -10", At(0, 0) + " -15 1025", "RETU"}, {"CHEC", "VDEN", "SUMM", "RETU", "RETU"}},
    {"polygon", JoinLines({{"POLY", "INPU BIG " + At(-1000, -1000)}, kNodes, {"RETU"}}),
     JoinLines({{"POLY", "INPU BIG", At(-1000, -1000)}, kNodes, {"RETU"}}), {"CHEC", "POLY", "SUMM", "RETU", "RETU"}},
};

// The transcript of a session from the engine's reset, less the lines it was given (their echo).
Lines Said(const Lines& script) {
  testing_support::ResetEngine();
  Lines out = RunScript(script);
  std::erase_if(out, [&script](const std::string& l) { return std::find(script.begin(), script.end(), l) != script.end(); });
  return out;
}

class CommandRow : public testing::TestWithParam<RowCase> {};

// The row on the command's line enters what the same row on the next line enters: the session says
// the same (less the lines typed), the check included; and that is not what it says without them.
TEST_P(CommandRow, EntersWhatTheRowOnTheNextLineEnters) {
  const RowCase& c = GetParam();
  auto session = [&c](const Lines& rows) { return JoinLines({kAquifer, kReference, rows, {"SOLV"}, c.check, {"STOP"}}); };
  const Lines twoLines = Said(session(c.twoLines));
  const Lines oneLine = Said(session(c.oneLine));
  EXPECT_NE(twoLines, Said(session({})));
  EXPECT_EQ(oneLine, twoLines);
  EXPECT_EQ(std::count_if(oneLine.begin(), oneLine.end(), Refusal), 0) << testing::PrintToString(oneLine);
}

INSTANTIATE_TEST_SUITE_P(Forms, CommandRow, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

// REFE x y h: the reference point on the command's line.
TEST(CommandRowOfTheMainMenu, ReferencePointOnTheLineIsTaken) {
  const Lines well = {"WELL", "GIVE", At(0, 0) + " 300 0.3", "RETU"};
  Lines out;
  const std::string oneLine = HeadAfter(JoinLines({kAquifer, {"REFE " + At(-2000, 0) + " 32", "RETU"}, well}), &out);
  EXPECT_EQ(oneLine, HeadAfter(JoinLines({kAquifer, kReference, well})));
  EXPECT_EQ(std::count_if(out.begin(), out.end(), Refusal), 0) << testing::PrintToString(out);
}

struct RefusedCase {
  const char* name;
  std::string command;
  std::string said;  // the refusal, after "+++LINE n"
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase kRefusedCases[] = {
    {"word", "GIVE abc", std::string(cmdline_msg::kNoNumber1) + "2 AS A NUMBER (abc); NOT TAKEN+++"},
    {"label_first", "GIVE [w1]", std::string(cmdline_msg::kNoNumber1) + "2 AS A NUMBER ([w1]); NOT TAKEN+++"},
    {"nan", "GIVE " + At(0, 0) + " nan 0.3", std::string(cmdline_msg::kNoNumber1) + "4 AS A NUMBER (nan); NOT TAKEN+++"},
    {"surplus", "GIVE " + At(0, 0) + " 300 0.3 7", std::string(cmdline_msg::kSurplus1) + "6); NOT TAKEN+++"},
    {"multi_surplus", "MULT 1 " + At(0, 0) + " 300 0.3 7", std::string(cmdline_msg::kSurplus1) + "7); NOT TAKEN+++"},
};

class CommandRowRefused : public testing::TestWithParam<RefusedCase> {};

// A row on the command's line that is no row is refused naming the word as typed on the line; the
// command's rows go on, so the row on the next line is the one well.
TEST_P(CommandRowRefused, NamesTheWordAndTakesTheNextRow) {
  const RefusedCase& c = GetParam();
  const Lines script = JoinLines({kAquifer, {"WELL", c.command, At(0, -200) + " 250 0.3", "RETU", "STOP"}});
  const Lines out = RunScript(script);
  const std::string said = cmdline_msg::kSlipThisLine + c.said;
  EXPECT_EQ(std::count(out.begin(), out.end(), said), 1) << testing::PrintToString(out);
  EXPECT_EQ(std::count_if(out.begin(), out.end(), Refusal), 1) << testing::PrintToString(out);
  EXPECT_EQ(WellArrays.wlCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandRowRefused, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

// Commands whose rows are lines of words (a string's pieces, a curvilinear element's ELEM and BOUN
// lines, the cursor level's starts) take no row on their own line: a word there is refused naming it,
// the command does not run, and the next line is matched as a command.
struct LineRefusedCase {
  const char* name;
  Lines before;      // the menu entered
  std::string line;  // the command with words it does not take
  int word;          // the word named
};

void PrintTo(const LineRefusedCase& c, std::ostream* os) { *os << c.name; }

const LineRefusedCase kLineRefusedCases[] = {
    {"string_input", {"STRI"}, "INPU CREEK " + At(0, 0), 3},
    {"curel_type", CreekString(kPieces), "HEAD " + At(0, -300) + " 25 1", 2},
    {"curel_qdrain", CreekString(kPieces), "QDRA 0.5 " + At(0, -300), 3},
    {"trace_start", {"GIVE", "UNIF 1 0", "RETU", "SOLV", "WIND " + At(-500, -500) + " " + At(500, 500), "TRAC", "CURS OFF"},
     "STAR " + At(0, 0) + " TRAC", 2},
};

class CommandLineRefused : public testing::TestWithParam<LineRefusedCase> {};

TEST_P(CommandLineRefused, NamesTheWordAndRunsNothing) {
  const LineRefusedCase& c = GetParam();
  // Were the command run, RETU would be taken among its lines rather than leave the menu.
  const Lines out = Said(JoinLines({kAquifer, kReference, c.before, {c.line, "RETU", "STOP"}}));
  const std::string said = cmdline_msg::kSlipThisLine + std::string(cmdline_msg::kSurplusWord) +
                           std::to_string(c.word) + "); NOT TAKEN+++";
  EXPECT_EQ(std::count(out.begin(), out.end(), said), 1) << testing::PrintToString(out);
  EXPECT_EQ(std::count_if(out.begin(), out.end(), Refusal), 1) << testing::PrintToString(out);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineRefused, testing::ValuesIn(kLineRefusedCases),
                         [](const testing::TestParamInfo<LineRefusedCase>& i) { return std::string(i.param.name); });

// A solved model with a grid window, for the writers.
const Lines kSolved = JoinLines({{"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 0.5 0", "RETU", "WELL", "GIVE",
                                            At(0, 0) + " 300 0.3", "RETU"},
                                 kReference, {"SOLV", "WIND " + At(-500, -500) + " " + At(500, 500)}});
const Lines kGrid = {"GRID", "GRID 10"};

struct NameCase {
  const char* name;
  Lines lines;            // after the solved model
  const char* made;       // the file the name on the line names
  Lines notMade;          // files named after the lines that follow
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase kNameCases[] = {
    {"grid_text", JoinLines({kGrid, {"GRID", "WRIT heads.xyz", "AWRI", "GRID heads.asc", "RETU", "RETU"}}),
     "heads.xyz", {"AWRI", "GRID"}},
    {"grid_raster", JoinLines({kGrid, {"GRID", "AWRI", "GRID heads.asc", "RETU", "RETU"}}), "heads.asc", {"RETU"}},
    {"surfer_grid", JoinLines({kGrid, {"GRID", "SWRI", "GRID heads.grd", "RETU", "RETU"}}), "heads.grd", {"RETU"}},
    {"pathlines", {"TRAC", "CURS OFF", "SAVE paths.pth", "STAR", At(-300, 100) + " TRAC", "RETU", "RETU"},
     "paths.pth", {"STAR"}},
    {"solution", {"SAVE SOLU model.sol", "STOP"}, "model.sol", {"stop", "STOP"}},
    {"solution_then_read", {"SAVE SOLU model.sol", "READ SOLU model.sol", "STOP"}, "model.sol", {"READ", "stop"}},
    {"grid_file", JoinLines({kGrid, {"SAVE GRID heads.grd", "STOP"}}), "heads.grd", {"stop"}},
    {"map", {"MAP", "SAVE site.map", "RETU"}, "site.map", {"RETU"}},
};

class NameOnTheLine : public testing::TestWithParam<NameCase> {};

// The name on the command's line names the file; the question is not asked, and the next line runs.
TEST_P(NameOnTheLine, IsTheFileAndTheNextLineRuns) {
  const NameCase& c = GetParam();
  const Lines out = RunScript(JoinLines({kSolved, c.lines}));
  EXPECT_TRUE(std::filesystem::exists(c.made)) << testing::PrintToString(out);
  for (const std::string& name : c.notMade) EXPECT_FALSE(std::filesystem::exists(name)) << name;
  EXPECT_EQ(std::count(out.begin(), out.end(), "<FILENAME><R>{to abort}"), 0) << testing::PrintToString(out);
  EXPECT_EQ(std::count_if(out.begin(), out.end(), Refusal), 0) << testing::PrintToString(out);
}

INSTANTIATE_TEST_SUITE_P(Writers, NameOnTheLine, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

// A word past the name is refused naming it: nothing is written, and the next line is a command.
TEST(NameOnTheLine, AWordPastTheNameRefusesTheLine) {
  const Lines out = RunScript(JoinLines({kSolved, kGrid, {"GRID", "WRIT heads.xyz more", "RETU", "SAVE SOLU model.sol x", "STOP"}}));
  const std::string said = std::string(cmdline_msg::kSurplusWord);
  EXPECT_EQ(std::count(out.begin(), out.end(), cmdline_msg::kSlipThisLine + said + "3); NOT TAKEN+++"), 1) << testing::PrintToString(out);
  EXPECT_EQ(std::count(out.begin(), out.end(), cmdline_msg::kSlipThisLine + said + "4); NOT TAKEN+++"), 1) << testing::PrintToString(out);
  for (const char* name : {"heads.xyz", "model.sol", "RETU", "STOP", "stop"}) EXPECT_FALSE(std::filesystem::exists(name)) << name;
}

}  // namespace commandwords_test
}  // namespace engine
