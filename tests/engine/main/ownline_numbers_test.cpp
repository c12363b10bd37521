// The number table: every command that takes numbers on its own line and no word past them, as the
// menus' own setups give them (MenuOwnLineCommandsSeen with no answer word and no row), with its last
// number written with a decimal comma among blanks and among tabs, and with a number too many: each
// refused naming its line and word, the session otherwise as without the line; with an empty last
// cell: the session of the line without it. One session of each menu holds all its commands' forms,
// typed and in a CALLed file. What the table leaves out, and why, it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/menuframe.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/ownlinesession.hpp"
#include "tests/support/script.hpp"
#include "tests/support/scriptfile.hpp"

namespace engine {
namespace ownline_numbers_test {

using Lines = std::vector<std::string>;
using testing_support::JoinLines;
using testing_support::Said;

// Two layers, a uniform flow, the reference heads and a polygon.
const Lines kModel = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "LAYE 2", "PERM 5", "THIC 10", "BASE 0", "LAYE 1",
                      "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "LAYE 2", "1000 0 48", "LAYE 1", "1000 0 50",
                      "RETU", "POLY", "INPUT FIELD", "-800 -800", "800 -800", "800 800", "-800 800", "RETU"};

// The menus visited along these lines (each left with RETU); the commands come from their setups.
const Lines kVisits[] = {{"WELL"}, {"LINE"}, {"DROO"}, {"DOUB"}, {"VARE"}, {"WARE"}, {"VDEN"},
                         {"SUPE"}, {"CURE"}, {"STRI"}, {"GRID"}};

// Printed as left out, with the reason.
const char* const kLeftOut[] = {
    "TRACE SET TERM: the numbers its line takes follow its choice (none after OFF, two after LOOP, one "
    "after the others), so that no one count stands for it; its line refuses a word past them as the "
    "others do",
    "WARE's boundary level (BOUN n, RESI c): no menu of the frame; refused alike by its own reader",
    "ITER's answer line: read by the solve, not a menu's command; see the questions tests",
    "STRI INPU: takes its key, no number (the string's lines follow)"};
// Commands of the table whose words are no numbers (by path and keyword).
const std::set<std::string> kNoNumbers = {"STRI INPU"};

std::string Joined(const Lines& words, const std::string& between) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : between) + w;
  return out;
}

struct Case {
  std::string line;     // as written
  std::string refusal;  // what names it after its line's name; empty: taken
  std::string taken;    // for a taken form: the line it is taken as
};

// The forms of a command whose line takes words up to `last` (the keyword word 1).
// The refused forms come first: a taken one may leave the menu (GRID n) or ask a question.
std::vector<Case> Forms(const std::string& key, int last) {
  Lines numbers;
  for (int k = 1; k < last; ++k) numbers.push_back(std::to_string(k));
  // A command that takes no number: a number too many only.
  if (numbers.empty())
    return {{key + " 7", std::string(cmdline_msg::kSurplusWord) + "2" + cmdline_msg::kSlipEnd, ""}};
  const std::string plain = key + " " + Joined(numbers, " ");
  const std::string word = std::to_string(last);
  const std::string comma = std::string(cmdline_msg::kDecimalComma1) + word + cmdline_msg::kDecimalComma2 +
                            numbers.back() + ",5" + cmdline_msg::kSlipEnd;
  return {
      {plain + ",5", comma, ""},
      {key + "\t" + Joined(numbers, "\t") + ",5", comma, ""},
      {plain + " 7", std::string(cmdline_msg::kSurplusWord) + std::to_string(last + 1) + cmdline_msg::kSlipEnd, ""},
      {key + " " + Joined(numbers, ",") + ",", "", plain},
  };
}

// Menus visited only to print the commands their banners list with a number that the table lacks.
const Lines kOtherMenus[] = {{"AQUI"}, {"GIVE"}, {"AREL"}, {"ATAR"}, {"MAP"}, {"POLY"}, {"REFE"}, {"CHEC"}};

// The names a menu's banner lines list with a parameter in round brackets that offers no choice of
// words ("<GRID>(NX)", "<POWERHALF>(M,N)"; not "(<ON>/<OFF>)" nor "(/KEY)").
std::set<std::string> NumberNames(const Lines& out) {
  std::set<std::string> names;
  for (const std::string& l : out) {
    for (std::size_t open = l.find('<'); open != std::string::npos; open = l.find('<', open + 1)) {
      const std::size_t close = l.find('>', open);
      if (close == std::string::npos || close + 1 >= l.size() || l[close + 1] != '(') continue;
      const std::size_t end = l.find(')', close);
      const std::string group = l.substr(close + 2, end == std::string::npos ? std::string::npos : end - close - 2);
      if (group.find_first_of("</") != std::string::npos || group.find("KEY") != std::string::npos ||
          group.find("FN") != std::string::npos || group.find("FILE") != std::string::npos)
        continue;
      names.insert(l.substr(open + 1, close - open - 1));
    }
  }
  return names;
}

TEST(NumberTable, EachCommandsNumbersWithADecimalCommaOrOneTooManyAreRefusedNamingTheLine) {
  const auto start = std::chrono::steady_clock::now();
  for (const Lines& visit : kVisits)
    testing_support::RunScriptFile(JoinLines({kModel, visit, Lines(visit.size(), "RETU"), {"STOP"}}));
  // The banners each menu shows, entered from a fresh engine (the model's menus show theirs too).
  std::map<Lines, std::set<std::string>> bannerNames;
  for (const auto& visits : {std::span<const Lines>(kVisits), std::span<const Lines>(kOtherMenus)})
    for (const Lines& visit : visits)
      bannerNames[visit] = NumberNames(testing_support::RunScriptFile(JoinLines({visit, Lines(visit.size(), "RETU"), {"STOP"}})));
  std::vector<MenuOwnLineCommand> commands = MenuOwnLineCommandsSeen();
  std::erase_if(commands, [](const MenuOwnLineCommand& c) { return c.words.first < 2 || c.words.most != 0 || c.rowWords > 0; });
  Lines notHeld;
  for (const auto& [visit, names] : bannerNames) {
    for (const std::string& name : names) {
      // Held by the table, or a command whose numbers are a row (the row table's).
      const std::vector<MenuOwnLineCommand>& seen = MenuOwnLineCommandsSeen();
      const bool held = std::any_of(seen.begin(), seen.end(), [&](const MenuOwnLineCommand& c) {
        return c.path == visit && name.rfind(c.keyword, 0) == 0 && (c.rowWords > 0 || c.words.most == 0);
      });
      if (!held) notHeld.push_back(Joined(visit, " ") + " " + name);
    }
  }
  // By menu, in the order first seen.
  std::vector<Lines> paths;
  for (const MenuOwnLineCommand& c : commands)
    if (std::find(paths.begin(), paths.end(), c.path) == paths.end()) paths.push_back(c.path);
  for (const Lines& visit : kVisits)
    EXPECT_TRUE(std::find(paths.begin(), paths.end(), visit) != paths.end()) << Joined(visit, " ") << " showed no number command";
  int cases = 0;
  int sessions = 0;
  for (const Lines& path : paths) {
    const std::string where = path.empty() ? std::string("MAIN") : Joined(path, " ");
    for (const bool called : {false, true}) {
      SCOPED_TRACE(where + (called ? ", in a CALLed file" : ", typed"));
      // Each command's forms after the lines that reach its menu, left with RETU.
      const Lines leave(path.size(), "RETU");
      Lines all = kModel;
      Lines plain = all;
      std::vector<std::pair<int, std::string>> expected;  // line number in the file, refusal
      for (const MenuOwnLineCommand& c : commands) {
        if (c.path != path || kNoNumbers.count(where + " " + c.keyword) > 0) continue;
        all = JoinLines({all, path});
        plain = JoinLines({plain, path});
        ASSERT_FALSE(c.keyword.empty()) << where << ": index " << c.index;
        const int last = c.words.first - 1;
        std::printf("number command %s %s (%s): words up to %d\n", where.c_str(), c.keyword.c_str(), c.menu.c_str(), last);
        for (const Case& k : Forms(c.keyword, last)) {
          ++cases;
          all.push_back(k.line);
          if (k.refusal.empty()) {
            plain.push_back(k.taken);
          } else {
            expected.emplace_back(static_cast<int>(all.size()), k.refusal);
          }
        }
        all = JoinLines({all, leave});
        plain = JoinLines({plain, leave});
      }
      // Both sessions from the menus' settings of a new process (the DOUB menu's order and points,
      // DROO's settings: kept by the model reset, and set by both sessions).
      auto menusAsStarted = [] {
        testing_support::AsLoaded(engine::DbMenu);
        testing_support::AsLoaded(engine::DrootMenuState);
        engine::DrResetMenuSettings();
      };
      menusAsStarted();
      const Said one = testing_support::OwnLineSession(all, called);
      menusAsStarted();
      const Said two = testing_support::OwnLineSession(plain, called);
      sessions += 2;
      // Less the banner lines a typed line refused shows once more.
      auto shown = [](Lines out) {
        std::erase_if(out, [](const std::string& l) { return l.find('<') != std::string::npos; });
        return out;
      };
      EXPECT_EQ(shown(one.out), shown(two.out));
      Lines rest = one.refusals;
      for (const auto& [line, text] : expected) {
        const std::string named = testing_support::NamedLine(called, line) + text;
        const auto at = std::find(rest.begin(), rest.end(), named);
        EXPECT_NE(at, rest.end()) << "not said: " << named;
        if (at != rest.end()) rest.erase(at);
      }
      EXPECT_EQ(rest, two.refusals);
    }
  }
  std::printf("number table: %zu commands in %zu menus, %d cases, %d sessions\n", commands.size(), paths.size(), cases,
              sessions);
  for (const char* l : kLeftOut) std::printf("left out: %s\n", l);
  std::printf("left out: commands whose banner lists a number and whose menu says no count of the words its "
              "line takes (their numbers are refused with a decimal comma among blanks, not past their own): %s\n",
              Joined(notHeld, ", ").c_str());
  std::printf("number table: %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// Lines of numbers the menus' frame does not read: CHECK's sub-menus, AQUI's layer value, a well
// area element's boundary level, ITER's answer. Each refused naming its line and word, and nothing
// of it taken: the session is that of the model without the line.
TEST(NumberTable, NumbersReadOutsideTheMenuFrameAreRefusedAlike) {
  const Lines solved = {"WELL", "GIVE 0 0 100 0.3", "RETU", "SOLV"};
  const std::string comma1 = cmdline_msg::kDecimalComma1;
  const std::string end = cmdline_msg::kSlipEnd;
  struct Row {
    Lines before, line, after;
    std::string refusal;  // after the line's name
  };
  const Row rows[] = {
      {JoinLines({solved, {"CHEC"}}), {"HEAD 200,5 -100"}, {"HEAD 0 0", "RETU"}, comma1 + "2: 200,5" + end},
      {JoinLines({solved, {"CHEC"}}), {"HEAD 0 100,5"}, {"HEAD 0 0", "RETU"}, comma1 + "3: 100,5" + end},
      {{"AQUI"}, {"PERM 10,5"}, {"PERM 10", "RETU"}, comma1 + "2: 10,5" + end},
      {{"AQUI"}, {"THIC\t20,5"}, {"THIC 20", "RETU"}, comma1 + "2: 20,5" + end},
      // The accuracy asked for, answered with a decimal comma, a number too many, an empty last cell.
      {solved, {"ITER", "0,001 5"}, {"HEAD 0 0"}, comma1 + "1: 0,001" + end},
      {solved, {"ITER", "0.001 5 7"}, {"HEAD 0 0"}, std::string(cmdline_msg::kSurplus1) + "3" + end},
      {solved, {"ITER", "0.001,5,"}, {"HEAD 0 0"}, std::string(cmdline_msg::kEmptyLast) + "8" + end},
      {solved, {"ITER 0,001 5"}, {"HEAD 0 0"}, comma1 + "2: 0,001" + end},
      {solved, {"ITER 0.001 5 7"}, {"HEAD 0 0"}, std::string(cmdline_msg::kSurplusWord) + "4" + end},
      // A well's boundary level.
      {{"WARE", "POLY FIELD", "WELL", "0 0 100 0.3"}, {"RESI 1000,5"}, {"BOUN 1", "RETU", "RETU"}, comma1 + "2: 1000,5" + end},
      {{"WARE", "POLY FIELD", "WELL", "0 0 100 0.3"}, {"RESI 1000 5"}, {"BOUN 1", "RETU", "RETU"},
       std::string(cmdline_msg::kSurplusWord) + "3" + end},
      {{"WARE", "POLY FIELD", "WELL", "0 0 100 0.3"}, {"BOUN 1 2"}, {"RETU", "RETU"},
       std::string(cmdline_msg::kSurplusWord) + "3" + end},
  };
  for (const Row& r : rows) {
    for (const bool called : {false, true}) {
      SCOPED_TRACE(Joined(r.line, " / ") + (called ? ", in a CALLed file" : ", typed"));
      const Lines before = JoinLines({kModel, r.before});
      const Said one = testing_support::OwnLineSession(JoinLines({before, r.line, r.after}), called);
      // Without the line (and the command whose question it answers, which does not run).
      const Said two = testing_support::OwnLineSession(JoinLines({before, r.after}), called);
      const int at = static_cast<int>(before.size() + r.line.size());
      const std::string named = testing_support::NamedLine(called, at) + r.refusal;
      EXPECT_NE(std::find(one.refusals.begin(), one.refusals.end(), named), one.refusals.end())
          << "not said: " << named;
      Lines rest = one.refusals;
      std::erase(rest, named);
      EXPECT_EQ(rest, two.refusals);
    }
  }
}

}  // namespace ownline_numbers_test
}  // namespace engine
