// The menus' help files: every menu's HELP (and the main menu's COMM) lists its file when the program
// runs in a directory without help files (they are found beside the program), each file names every
// keyword of its menu's keyword tables, and every line fits the console.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polygonmenu.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arelinternal.hpp"
#include "engine/check/check.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/main/mainmenu.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/model/superblock.hpp"
#include "engine/trace/traceinternal.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varelinternal.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warelinternal.hpp"

namespace engine {
namespace mainmenu_helpfiles_test {

namespace fs = std::filesystem;

// A model that every menu accepts: one aquifer in uniform flow with a reference point, solved.
const std::vector<std::string> kModel = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE",
                                         "UNIF 1 0", "RETU", "REFE", "0 150 30", "RETU", "SOLV"};
// Two aquifers, one above the other, and a large polygon BIG around the origin.
const std::vector<std::string> kTwoLayers = {"AQUI",      "PERM 8",  "THIC 10",      "BASE 0",
                                             "LAYE 2",    "PERM 20", "THIC 10",      "BASE -20",
                                             "RETU",      "POLY",    "INPUT BIG",    "-50000 -50000",
                                             "50000 -50000", "50000 50000", "-50000 50000", "RETU"};

struct HelpCase {
  const char* name;
  std::vector<std::string> lines;  // from the main menu up to and including the HELP (or COMM)
  const char* file;
  std::vector<const char*> tables;  // the menu's keyword tables
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> Join(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

const std::vector<HelpCase>& Cases() {
  static const std::vector<HelpCase> cases = {
      // The main menu's help introduces the menu; its command summary (COMM) lists every keyword.
      {"main", {"HELP"}, "MlMnIn.hlp", {}},
      {"commands", {"COMM"}, "MlCmd.hlp",
       {main_msg::kTable1, main_msg::kTable2, main_msg::kTable3, main_msg::kTable4}},
      {"switch", {"SWIT", "HELP"}, "Switch.hlp", {switch_msg::kCommands}},
      {"aquifer", {"AQUI", "HELP"}, "MlAqIn.hlp", {aquifer_msg::kKeywords}},
      {"polygon", {"POLY", "HELP"}, "MlBnIn.hlp", {polygonmenu_msg::kKeywords}},
      {"given", {"GIVE", "HELP"}, "MlGvIn.hlp", {given_msg::kKeywords}},
      {"well", {"WELL", "HELP"}, "MlWlIn.hlp", {wells_msg::kKeywords}},
      {"linesink", {"LINE", "HELP"}, "MlLsIn.hlp", {lsmenu_msg::kKeywords}},
      {"doublet", {"DOUB", "HELP"}, "MlDbIn.hlp", {doublet_msg::kKeywords}},
      {"superblock", {"SUPE", "HELP"}, "MlSbIn.hlp", {superblock_msg::kKeywords}},
      {"string", {"STRI", "HELP"}, "MlStIn.hlp", {string_msg::kKeywords}},
      {"curel", {"CURE", "HELP"}, "MlCuIn.hlp", {curel_msg::kKeywords}},
      {"droot", {"DROO", "HELP"}, "MlDrIn.hlp", {droot_msg::kKeywords}},
      {"arel", {"AREL", "HELP"}, "MlArIn.hlp", {arel_msg::kKeywords}},
      {"aquitard", {"ATAR", "HELP"}, "MlAtIn.hlp", {aquitard_msg::kKeywords}},
      {"varel", {"VARE", "HELP"}, "MlVaIn.hlp", {varel_msg::kKeywords1, varel_msg::kKeywords2}},
      {"vardens", {"VDEN", "HELP"}, "MlVqIn.hlp", {vardens_msg::kKeywords1, vardens_msg::kKeywords2}},
      {"warel", {"WARE", "HELP"}, "MlWaIn.hlp", {warel_msg::kKeywords}},
      {"warel_boundaries", Join(kTwoLayers, {"WARE", "POLY BIG", "WELL", "0 0 1000", "HELP"}), "MlWaInBn.hlp",
       {warel_msg::kLevel2Keywords}},
      {"besselwell", {"WARE", "MANU", "HELP"}, "MlWlArIn.hlp", {bw_msg::kKeywords}},
      {"grid", {"GRID", "HELP"}, "GridCn.hlp", {grid_msg::kKeywords1, grid_msg::kKeywords2}},
      {"map", {"MAP", "HELP"}, "Map.hlp", {map_msg::kKeywords}},
      {"fiplot", {"FIPL", "HELP"}, "FiPlot.hlp", {fiplot_msg::kKeywords}},
      {"drawset", {"PSET", "HELP"}, "DrawIBM.hlp", {drawset_msg::kKeywords1, drawset_msg::kKeywords2}},
      {"section", Join(kModel, {"SEC", "HELP"}), "SecIn.hlp", {section_msg::kKeywords}},
      {"trace", Join(kModel, {"TRAC", "HELP"}), "MlTrIn.hlp",
       {trace_msg::kInputKeywords, trace_msg::kInputKeywords2, trace_msg::kCursorKeywords,
        trace_msg::kCursorKeywords2}},
      {"trace_cursor", Join(kModel, {"TRAC", "CURS OFF", "STAR", "HELP"}), "MlTrIn.hlp", {}},
      {"trace_settings", Join(kModel, {"TRAC", "SET", "HELP"}), "MlTrSet.hlp", {trace_msg::kSetKeywords}},
      {"trace_transport", Join(kModel, {"TRAC", "TRAN", "HELP"}), "MlTrInTr.hlp", {trace_msg::kTranKeywords}},
      {"trace_section", Join(kModel, {"TRAC", "CURS OFF", "STAR", "-150 10 TRAC 15", "-100 10 SECT", "HELP"}),
       "SecTr.hlp", {trace_msg::kSectionInKeywords}},
      {"check", {"CHEC", "HELP"}, "MlMnChck.hlp",
       {checkmenu_msg::kTable1, checkmenu_msg::kTable2, checkmenu_msg::kTable3}},
      {"check_well", {"CHEC", "WELL", "HELP"}, "MlWlChck.hlp", {wellcheck_msg::kKeywords}},
      {"check_linesink", {"CHEC", "LINE", "HELP"}, "MlLsChck.hlp", {linesinkcheck_msg::kKeywords}},
      {"check_polygon", {"CHEC", "POLY", "HELP"}, "MlBnChck.hlp", {polygoncheck_msg::kKeywords}},
      {"check_string", {"CHEC", "STRI", "HELP"}, "MlStChck.hlp", {stringcheck_msg::kKeywords}},
      {"check_curel", {"CHEC", "CURE", "HELP"}, "MlCuChck.hlp", {curvilinearcheck_msg::kKeywords}},
      {"check_droot", {"CHEC", "DROO", "HELP"}, "MlDrChck.hlp", {drootcheck_msg::kKeywords}},
      {"check_doublet", {"CHEC", "DOUB", "HELP"}, "MlDbChck.hlp", {doubletcheck_msg::kKeywords}},
      {"check_arel", {"CHEC", "AREL", "HELP"}, "MlArChck.hlp", {arelcheck_msg::kKeywords}},
      {"check_aquitard", {"CHEC", "ATAR", "HELP"}, "MlAtChck.hlp", {aquitardcheck_msg::kKeywords}},
      {"check_varel", {"CHEC", "VARE", "HELP"}, "MlVaChck.hlp", {varelcheck_msg::kKeywords}},
      {"check_vardens", {"CHEC", "VDEN", "HELP"}, "MlVqChck.hlp", {vardenscheck_msg::kKeywords}},
      {"check_warel", {"CHEC", "WARE", "HELP"}, "MlWaChck.hlp", {warelcheck_msg::kKeywords}},
      {"check_besselwell", {"CHEC", "WARE", "EXAC", "HELP"}, "MlWlArChck.hlp", {besselwellcheck_msg::kKeywords}},
  };
  return cases;
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The words of a keyword table, without its "$" end mark.
std::vector<std::string> Keywords(const char* table) {
  std::istringstream in(table);
  std::vector<std::string> words;
  for (std::string w; in >> w && w != "$";) words.push_back(w);
  return words;
}

// Runs the lines through nurva-headless in a new directory below the working directory, which holds
// no help file, and gives its standard output.
std::string RunHeadless(const std::string& name, const std::vector<std::string>& lines) {
  const fs::path dir = fs::current_path() / ("run_" + name);
  fs::create_directories(dir);
  {
    std::ofstream script(dir / "session.cmd");
    for (const std::string& line : lines) script << line << '\n';
  }
  const std::string command = "cd '" + dir.string() + "' && '" NURVA_HEADLESS_PATH "' session.cmd > out.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(dir / "out.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HelpMenus : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpMenus, ListsItsFileFromAnyDirectory) {
  const HelpCase& c = GetParam();
  const std::vector<std::string> help = ReadLines(fs::path(NURVA_HELP_DIR) / c.file);
  ASSERT_FALSE(help.empty()) << c.file;
  std::string out = RunHeadless(c.name, c.lines);
  // The whole file, line by line, in one block of the transcript.
  std::string block;
  for (const std::string& line : help) block += Trimmed(line) + "\n";
  const std::size_t at = out.find(block);
  ASSERT_NE(at, std::string::npos) << c.file << " not listed in:\n" << out;
  // No file was missing on the way (the help text itself may quote the message).
  out.erase(at, block.size());
  EXPECT_EQ(out.find("NOT ON LINE"), std::string::npos) << out;
}

TEST_P(HelpMenus, NamesEveryKeywordOnALineOfItsOwn) {
  const HelpCase& c = GetParam();
  std::set<std::string> described;  // first word of each line
  for (const std::string& line : ReadLines(fs::path(NURVA_HELP_DIR) / c.file)) {
    std::istringstream words(line);
    std::string first;
    if (words >> first) described.insert(first);
  }
  for (const char* table : c.tables)
    for (const std::string& keyword : Keywords(table))
      EXPECT_TRUE(described.count(keyword)) << c.file << " does not describe " << keyword;
}

INSTANTIATE_TEST_SUITE_P(AllMenus, HelpMenus, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

// Every help file belongs to a menu, and its lines are plain text that the console prints uncut.
TEST(HelpFiles, EachBelongsToAMenuAndFitsTheConsole) {
  std::set<std::string> named;
  for (const HelpCase& c : Cases()) named.insert(c.file);
  std::set<std::string> present;
  for (const auto& entry : fs::directory_iterator(NURVA_HELP_DIR)) {
    const std::string name = entry.path().filename().string();
    present.insert(name);
    EXPECT_TRUE(named.count(name)) << name << " is listed by no menu";
    std::size_t number = 0;
    for (const std::string& line : ReadLines(entry.path())) {
      ++number;
      EXPECT_LE(line.size(), 78u) << name << ":" << number;
      for (const char ch : line)
        EXPECT_TRUE(ch >= ' ' && ch <= '~') << name << ":" << number << " holds a character the console may not show";
    }
  }
  for (const std::string& name : named) EXPECT_TRUE(present.count(name)) << name << " is missing from help/";
}

// The STRING help says what the second point of a curved piece is: the piece's end tangents meet
// there and the piece does not pass through it (strings_test pins the geometry).
TEST(HelpFiles, TheStringHelpSaysWhereACurvedPiecesSecondPointLies) {
  std::string words;  // the CU entry's words, one blank apart
  bool inEntry = false;
  for (const std::string& line : ReadLines(fs::path(NURVA_HELP_DIR) / "MlStIn.hlp")) {
    std::istringstream in(line);
    std::string word;
    if (in >> word) {
      if (word == "CU") inEntry = true;
      if (word == "TIP") break;
    }
    if (!inEntry) continue;
    std::istringstream again(line);
    while (again >> word) words += word + " ";
  }
  EXPECT_NE(words.find("the point where the tangents at its two ends meet"), std::string::npos) << words;
  EXPECT_NE(words.find("does not pass through it"), std::string::npos) << words;
  EXPECT_EQ(words.find("middle"), std::string::npos) << words;
}

}  // namespace mainmenu_helpfiles_test
}  // namespace engine
