// The generated row table: every command whose own line may hold its first row, as the menus' own
// setups give them (MenuOwnLineCommandsSeen with rowWords > 0), with that row in each form a
// spreadsheet or a script writes, against the same row on the next line: the same session (its
// lines, its refusals naming their line and file, the solution file SAVE writes), typed and in a
// CALLed file, after a command and after data rows of another row command of its menu. Each short
// row is refused naming its line and the numbers due. What the table leaves out, and why, it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/menuframe.hpp"
#include "tests/support/ownlinesession.hpp"
#include "tests/support/scriptfile.hpp"

namespace engine {
namespace ownline_table_test {

using Lines = std::vector<std::string>;
using testing_support::JoinLines;
using testing_support::Said;

// Two layers, a uniform flow, the reference heads and two polygons: FIELD, over which the area
// elements are entered, and WA, the well area element's.
const Lines kModel = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
                      "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 2", "1000 0 48", "LAYE 1", "1000 0 50",
                      "RETU", "POLY", "INPUT WA", "170 180", "240 175", "235 230", "175 235", "INPUT FIELD",
                      "-800 -800", "800 -800", "800 800", "-800 800", "RETU"};

// The menus are visited along these lines (each left with RETU); the row commands, their menus and
// the lines that reach them come from the menus' own setups.
const Lines kVisits[] = {{"AQUI"}, {"POLY"}, {"WELL"}, {"LINE"}, {"GIVE"}, {"AREL"}, {"DROO"}, {"DOUB"},
                         {"VARE"}, {"WARE"}, {"WARE", "MANU"}, {"ATAR"}, {"VDEN"}, {"MAP"}, {"REFE"}};
// A string's pieces take their first point on their line (CU x y, T x y) at the string's level,
// which runs no menu of its own: named here.
MenuOwnLineCommand Piece(const char* keyword) { return {"STRING PIECE", keyword, {"STRI"}, 0, {}, 1}; }
// The lines before a piece among data rows: a whole piece (the string's first, a tip).
const Lines kPieceBefore = {"T", "1 2", "3 4"};
// Lines that show what the menu's commands made, where the solution file holds none of it.
const std::map<std::string, Lines> kShown = {{"STRI", {"CHEC", "STRI", "SUMM", "RANG 1", "NODE", "RETU", "RETU"}}};
// Lines that make a menu ready for its rows, after the lines that reach it.
const std::map<std::string, Lines> kMenuReady = {{"AREL", {"TOP"}},         {"VARE", {"POLY FIELD", "TOP"}},
                                                 {"WARE", {"LAYE 2", "POLY WA"}},
                                                 {"WARE MANU", {"LAMB 100", "BOUN 100 100", "300 300", "TOP"}},          {"ATAR", {"POLY FIELD", "BOTT"}},
                                                 {"VDEN", {"DENS 1000"}},   {"AQUI", {"POLY FIELD"}},
                                                 {"STRI", {"INPU S1"}}};
// The words between a command's keyword and its row, for a command with rowWords > 1.
const std::map<std::string, std::string> kWordsBeforeRow = {{"POLY INPU", "EAST"}, {"WELL MULT", "2"},
                                                            {"LINE FCHA", "1"}, {"REFE LAYE", "2"}};
// Commands whose row opens lines of a further level (a resistance table, a well's boundary lines),
// left with one more RETU. Left out after data rows: their data rows are the further level's, which
// runs no command but RETURN, so that the command's line there is refused whole, and on two lines
// each line refused, the row then taken as the level's.
const std::set<std::string> kRowOpensLevel = {"ATAR MRES", "ATAR MFHE", "WARE WELL"};
// Commands whose rows are left with one more RETU (RETURN ends a string), after data rows too.
const std::set<std::string> kRowsEndedByReturn = {"STRI CU", "STRI T"};

// Left out, with the reason (by the path and keyword):
const std::map<std::string, std::string> kLeftOut = {
    {"LINE FCHA", "changes head line sink n of those the menu holds; its row is refused alike on either line when "
                  "there is none, and its number n is not a row"},
};
// Printed as left out: commands that take words on their line that are no row.
const char* const kNoRowCommands[] = {
    "STRI INPU: takes its key on its line, no row, and without it asks for none, so that it has no two-line "
    "form; its capitals header over a string's lines (INPUT X Y) is compared with the header X Y in "
    "PieceLine.RunsAsItsTwoLineForm"};

// A form of the first row, from its numbers.
struct Form {
  const char* name;
  std::string (*row)(const Lines& numbers);
};

std::string Joined(const Lines& words, const std::string& between) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : between) + w;
  return out;
}

const Form kForms[] = {
    {"empty last cell", [](const Lines& n) { return Joined(n, ",") + ","; }},
    {"empty cell", [](const Lines& n) { return n[0] + ",," + Joined(Lines(n.begin() + 1, n.end()), ","); }},
    {"leading comma", [](const Lines& n) { return ",," + Joined(n, ","); }},
    {"header of words",
     [](const Lines& n) {
       Lines words;
       for (std::size_t i = 0; i < n.size(); ++i) words.push_back(std::string(1, static_cast<char>('a' + i)) + "col");
       return Joined(words, " ");
     }},
    {"more numbers than due", [](const Lines& n) { return Joined(n, " ") + " 7 8 9"; }},
    {"word before", [](const Lines& n) { return "abc " + Joined(n, " "); }},
    {"word after", [](const Lines& n) { return Joined(n, " ") + " abc"; }},
    {"label", [](const Lines& n) { return Joined(n, " ") + " [lab]"; }},
    // As a decimal-comma locale writes each number (these and the forms after them: see kFirstOfOneWay).
    {"decimal comma among blanks", [](const Lines& n) { return Joined(n, ",5 ") + ",5"; }},
    {"decimal comma among tabs", [](const Lines& n) { return Joined(n, ",5\t") + ",5"; }},
    // Capital letters that menus take as words (R, T, H, S, D...).
    {"capitals header",
     [](const Lines& n) {
       Lines words;
       for (std::size_t i = 0; i < n.size(); ++i) words.push_back(std::string(1, "XYQRHTSDKMNPWZBCFGJL"[i % 20]));
       return Joined(words, " ");
     }},
};

// The forms from this one on are compared one of the four ways (typed or CALLed, after a command or
// after data rows) for each command, by turns, where those before are compared two of them.
constexpr std::size_t kFirstOfOneWay = 8;

// Row k of a command due `due` numbers: numbers no two alike.
Lines Row(int due, int k) {
  Lines n;
  for (int i = 0; i < due; ++i) n.push_back(std::to_string(10 + 37 * i + 13 * k + 11 * (i * i % 7)));
  return n;
}

// The numbers a command's row is due, as its short-row refusals say them: a row of the numbers the
// last one said due, until none says more (0: none said).
int DueNumbers(const Lines& reach, const std::string& head) {
  int due = 0;
  for (int held = 1; held <= 20;) {
    const Said s = testing_support::OwnLineSession(JoinLines({kModel, reach, {head, Joined(Row(held, 0), " ")}}), false);
    int said = 0;
    for (const std::string& r : s.refusals) {
      const auto at = r.find(cmdline_msg::kShort2);
      if (at != std::string::npos) said = std::stoi(r.substr(at + std::string(cmdline_msg::kShort2).size()));
    }
    if (said <= held) return due;
    due = held = said;
  }
  return due;
}

// A refusal as it compares between the two forms: a line number past the command's counted as in the
// one-line form, the word numbers of the command's own line past its own words counted from its row, columns not
// compared, and a row's empty first field, which on the command's line stands between commas, said
// as that.
std::string Normal(const std::string& refusal, bool called, int commandLine, bool oneLine, int rowWords) {
  std::string r = refusal;
  bool ofCommand = !called;
  if (called && r.rfind(cmdline_msg::kSlipLine, 0) == 0) {
    const std::size_t from = std::string(cmdline_msg::kSlipLine).size();
    std::size_t end = from;
    int line = std::stoi(r.substr(from), &end);
    if (!oneLine && line > commandLine) --line;
    ofCommand = line == commandLine;
    r = r.substr(0, from) + std::to_string(line) + r.substr(from + end);
  }
  if (const auto at = r.find(cmdline_msg::kEmptyFirst); at != std::string::npos)
    r.replace(at, std::string(cmdline_msg::kEmptyFirst).size(), cmdline_msg::kEmptyField1);
  if (const auto at = r.find("(COLUMN "); at != std::string::npos) r.erase(at + 8, r.find(')', at) - at - 8);
  if (oneLine && ofCommand) {
    for (const char* before : {cmdline_msg::kNoNumber1, "(WORD "}) {
      const auto at = r.find(before);
      if (at == std::string::npos) continue;
      const std::size_t from = at + std::string(before).size();
      std::size_t end = 0;
      const int word = std::stoi(r.substr(from), &end);
      if (word > rowWords) r = r.substr(0, from) + std::to_string(word - rowWords) + r.substr(from + end);
    }
  }
  return r;
}

// Forms found to differ from their two-line form: "path keyword|form" and the reason.
const std::map<std::string, std::string> kKnownFaults = {};

TEST(RowTable, EachFirstRowFormOnTheCommandsLineIsItsTwoLineForm) {
  const auto start = std::chrono::steady_clock::now();
  for (const Lines& visit : kVisits) testing_support::RunScriptFile(JoinLines({kModel, visit, Lines(visit.size(), "RETU"), {"STOP"}}));
  std::vector<MenuOwnLineCommand> commands = MenuOwnLineCommandsSeen();
  std::erase_if(commands, [](const MenuOwnLineCommand& c) { return c.rowWords <= 0; });
  for (const char* piece : {"CU", "T"}) commands.push_back(Piece(piece));
  std::set<std::string> paths;
  for (const MenuOwnLineCommand& c : commands) paths.insert(Joined(c.path, " "));
  for (const Lines& visit : kVisits) EXPECT_TRUE(paths.count(Joined(visit, " ")) > 0) << "'" << Joined(visit, " ") << "' showed no row command";
  int forms = 0;
  int compared = 0;
  std::vector<std::string> leftOut;
  // Each command's words before its row and the numbers its row is due (0: left out).
  struct Due {
    std::string head;
    int numbers = 0;
  };
  std::map<std::string, Due> dues;
  for (const MenuOwnLineCommand& c : commands) {
    const std::string path = Joined(c.path, " ");
    const std::string id = path + " " + c.keyword;
    ASSERT_FALSE(c.keyword.empty()) << path << ": a row command without a keyword, index " << c.index;
    if (kLeftOut.count(path) > 0 || kLeftOut.count(id) > 0) {
      leftOut.push_back(id + ": " + (kLeftOut.count(id) > 0 ? kLeftOut.at(id) : kLeftOut.at(path)));
      continue;
    }
    std::string head = c.keyword;
    if (c.rowWords > 1) {
      const auto words = kWordsBeforeRow.find(id);
      ASSERT_NE(words, kWordsBeforeRow.end()) << id << ": say the words before its row";
      head += " " + words->second;
    }
    const Lines ready = kMenuReady.count(path) > 0 ? kMenuReady.at(path) : Lines{};
    dues[id] = {head, DueNumbers(JoinLines({c.path, ready}), head)};
    EXPECT_GT(dues[id].numbers, 0) << id << ": its short row is not refused naming its line and the numbers due";
  }
  for (const MenuOwnLineCommand& c : commands) {
    const std::string path = Joined(c.path, " ");
    const std::string id = path + " " + c.keyword;
    if (dues.count(id) == 0 || dues[id].numbers == 0) continue;
    const std::string head = dues[id].head;
    const int due = dues[id].numbers;
    const Lines ready = kMenuReady.count(path) > 0 ? kMenuReady.at(path) : Lines{};
    const Lines reach = JoinLines({c.path, ready});
    // The data rows before it: those of another row command of its menu (the first), whose rows a
    // command line refused whole would take; the command's own where it is its menu's only one.
    std::string other = id;
    for (const MenuOwnLineCommand& o : commands) {
      const std::string oid = Joined(o.path, " ") + " " + o.keyword;
      if (other == id && o.path == c.path && oid != id && dues.count(oid) > 0 && dues[oid].numbers > 0 &&
          kRowOpensLevel.count(oid) == 0)
        other = oid;
    }
    const Lines rowsBefore = kRowsEndedByReturn.count(id) > 0 ? kPieceBefore
                                                              : Lines{dues[other].head + " " + Joined(Row(dues[other].numbers, 0), " ")};
    std::printf("row command %s (%s), %d words before its row, %d numbers due\n", id.c_str(), c.menu.c_str(),
                c.rowWords, due);
    if (kRowOpensLevel.count(id) > 0) leftOut.push_back(id + " after data rows: its data rows are of a further level, which runs no command");
    const Lines leave =
        JoinLines({Lines(c.path.size() + kRowOpensLevel.count(id) + kRowsEndedByReturn.count(id), "RETU"),
                   kShown.count(path) > 0 ? kShown.at(path) : Lines{}, {"SAVE S ol.sol"}});
    ++compared;
    for (std::size_t f = 0; f < std::size(kForms); ++f) {
      const Form& form = kForms[f];
      const std::string row = form.row(Row(due, 1));
      const std::string oneLine = head + (row[0] == ',' ? "" : " ") + row;
      for (const bool afterRows : {false, true}) {
        if (afterRows && kRowOpensLevel.count(id) > 0) continue;
        const Lines before = afterRows ? rowsBefore : Lines{};
        const Lines after = {Joined(Row(due, 2), " "), Joined(Row(due, 3), " ")};
        for (const bool called : {false, true}) {
          // Each form typed and CALLed, after a command and after data rows; the four pairs by turns.
          if (called == (afterRows == (f % 2 == 0)) && kRowOpensLevel.count(id) == 0) continue;
          // The forms from kFirstOfOneWay on, one of the four ways a command, by turns.
          const std::size_t way = (f + static_cast<std::size_t>(compared)) % 4;
          if (f >= kFirstOfOneWay && (kRowOpensLevel.count(id) > 0 ? (way % 2 == 1) != called
                                                                  : way != (afterRows ? 2u : 0u) + (called ? 1u : 0u)))
            continue;
          const std::string where = std::string(form.name) + (afterRows ? ", after data rows" : ", after a command") +
                                    (called ? ", in a CALLed file" : ", typed");
          SCOPED_TRACE(id + ": " + where);
          ++forms;
          std::filesystem::remove("ol.sol");
          const Said two = testing_support::OwnLineSession(JoinLines({kModel, reach, before, {head, row}, after, leave}), called);
          const std::string twoSaved = testing_support::ReadFile("ol.sol");
          std::filesystem::remove("ol.sol");
          const Said one = testing_support::OwnLineSession(JoinLines({kModel, reach, before, {oneLine}, after, leave}), called);
          const std::string oneSaved = testing_support::ReadFile("ol.sol");
          const int line = static_cast<int>(kModel.size() + reach.size() + before.size()) + 1;
          Lines oneRefusals, twoRefusals;
          for (const std::string& r : one.refusals) oneRefusals.push_back(Normal(r, called, line, true, c.rowWords));
          for (const std::string& r : two.refusals) twoRefusals.push_back(Normal(r, called, line, false, c.rowWords));
          const bool same = one.out == two.out && oneRefusals == twoRefusals && oneSaved == twoSaved;
          const auto known = kKnownFaults.find(id + "|" + form.name);
          if (known != kKnownFaults.end()) {
            EXPECT_FALSE(same) << "a known fault no longer shows: " << known->second;
            continue;
          }
          EXPECT_FALSE(twoSaved.empty()) << "the lines after it did not run to the SAVE";
          EXPECT_EQ(one.out, two.out);
          EXPECT_EQ(oneRefusals, twoRefusals);
          EXPECT_TRUE(oneSaved == twoSaved) << "the solution files differ";
          // In a CALLed file, the row refused names the command's line, where the two-line form names
          // the row's (and both name the command's line where they refuse the command).
          auto naming = [](const Lines& refusals, int at) {
            return std::count_if(refusals.begin(), refusals.end(), [&](const std::string& r) {
              return r.rfind(testing_support::NamedLine(true, at), 0) == 0;
            });
          };
          if (called) {
            EXPECT_EQ(naming(one.refusals, line), naming(two.refusals, line) + naming(two.refusals, line + 1));
          }
          // A decimal comma among two or more numbers is refused naming it, on either line.
          if (std::string(form.name).rfind("decimal comma", 0) == 0 && due >= 2) {
            const auto saysComma = [](const std::string& r) { return r.find(cmdline_msg::kDecimalComma1) != std::string::npos; };
            EXPECT_EQ(std::count_if(one.refusals.begin(), one.refusals.end(), saysComma), 1);
            EXPECT_EQ(std::count_if(two.refusals.begin(), two.refusals.end(), saysComma), 1);
          }
        }
      }
    }
  }
  std::printf("row table: %d row commands, %d forms compared\n", compared, forms);
  for (const std::string& l : leftOut) std::printf("left out: %s\n", l.c_str());
  for (const char* l : kNoRowCommands) std::printf("left out: %s\n", l);
  for (const auto& [form, reason] : kKnownFaults) std::printf("known fault: %s: %s\n", form.c_str(), reason.c_str());
  std::printf("row table: %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace ownline_table_test
}  // namespace engine
