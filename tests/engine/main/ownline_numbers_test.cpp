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
#include <utility>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/check/checkmenu.hpp"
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
                         {"SUPE"}, {"CURE"}, {"STRI"}, {"GRID"}, {"AQUI"}, {"GIVE"}, {"AREL"},
                         {"ATAR"}, {"MAP"}, {"POLY"}, {"CHEC"}, {"CHEC", "WELL"}, {"CHEC", "LINE"}};

// Printed as left out, with the reason.
const char* const kLeftOut[] = {
    "TRACE SET TERM: the numbers its line takes follow its choice (none after OFF, two after LOOP, one "
    "after the others), so that no one count stands for it; its line refuses a word past them as the "
    "others do",
    "WARE's boundary level (BOUN n, RESI c): no menu of the frame; refused alike by its own reader",
    "AQUI PERM, THIC, BASE, PORO: one number, or after POLY a zone's x y and value, so that no one count "
    "stands for them; their own reader refuses a number past them naming the line (TAKES ONE NUMBER: NO "
    "POLYGON CURRENT, HOLDS MORE NUMBERS THAN IT TAKES)",
    "the check sub-menus other than WELL and LINE: their RANG and LAYE lines are not counted yet",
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

// The forms of a command whose line takes words up to `last` (the keyword word 1) and needs those
// up to `due`, with the comma switch on or off: each number written with a decimal point, with a
// decimal comma among blanks or tabs, with commas alone, past its own and in a thousands form.
// The refused forms come first: a taken one may leave the menu (GRID n) or ask a question.
std::vector<Case> Forms(const std::string& key, int last, int due, bool usa) {
  Lines numbers;
  for (int k = 1; k < last; ++k) numbers.push_back(std::to_string(k));
  const std::string past = std::string(cmdline_msg::kSurplusWord) + std::to_string(last + 1) + cmdline_msg::kSlipEnd;
  // A command that takes no number: a number too many only.
  if (numbers.empty()) return {{key + " 7", std::string(cmdline_msg::kSurplusWord) + "2" + cmdline_msg::kSlipEnd, ""}};
  const std::string plain = key + " " + Joined(numbers, " ");
  Lines rest(numbers.begin() + 1, numbers.end());
  const std::string after = rest.empty() ? "" : " " + Joined(rest, " ");
  const std::string pointed = plain + ".5";
  if (!usa) {
    // The comma is the decimal point: each form is its point form.
    return {
        {plain + " 7", past, ""},
        {plain + ",5", "", pointed},
        {key + "\t" + Joined(numbers, "\t") + ",5", "", pointed},
        {key + " 1,5" + after, "", key + " 1.5" + after},
        {key + " 1,000" + after, "", key + " 1.000" + after},
        {pointed, "", pointed},
    };
  }
  const std::string word = std::to_string(last);
  const std::string comma = std::string(cmdline_msg::kDecimalComma1) + word + cmdline_msg::kDecimalComma2 +
                            numbers.back() + ",5" + cmdline_msg::kSlipEnd;
  const std::string thousands =
      std::string(cmdline_msg::kDecimalComma1) + "2" + cmdline_msg::kDecimalComma2 + "1,000" + cmdline_msg::kSlipEnd;
  std::vector<Case> forms = {
      {plain + ",5", comma, ""},
      {key + "\t" + Joined(numbers, "\t") + ",5", comma, ""},
      {key + " " + Joined(numbers, ",") + ",5", comma, ""},
      {plain + " 7", past, ""},
      {key + " 1,000" + after, thousands, ""},
  };
  // Its first number alone, written with a comma alone: a number past its own where it takes one;
  // where it takes more, two ways of reading where it needs no more than one, else its first two.
  const std::string twoWays = std::string(cmdline_msg::kTwoWays1) + "2" + cmdline_msg::kDecimalComma2 + "1,5" +
                              cmdline_msg::kTwoWays2 + "1.5" + cmdline_msg::kTwoWays3 + "1" + cmdline_msg::kTwoWays4 +
                              "5" + cmdline_msg::kSlipEnd;
  if (numbers.size() == 1) {
    forms.push_back({key + " 1,5", comma.substr(0, comma.find(':')) + ": 1,5" + cmdline_msg::kSlipEnd, ""});
  } else if (due <= 2) {
    forms.push_back({key + " 1,5", twoWays, ""});
  }
  // Its numbers joined by commas with an empty last cell: as the numbers, where no comma reads two
  // ways.
  const std::string joined = key + " " + Joined(numbers, ",") + ",";
  if (numbers.size() >= 2 && last - 1 >= due) {
    forms.push_back({joined, std::string(cmdline_msg::kTwoWays1) + "2" + cmdline_msg::kDecimalComma2 + "1,2" +
                                 cmdline_msg::kTwoWays2 + "1.2" + cmdline_msg::kTwoWays3 + "1" + cmdline_msg::kTwoWays4 +
                                 "2" + cmdline_msg::kSlipEnd,
                     ""});
  } else {
    forms.push_back({joined, "", plain});
  }
  if (numbers.size() >= 2 && due > 2) forms.push_back({key + " 1,5", "", key + " 1 5"});
  forms.push_back({pointed, "", pointed});
  return forms;
}

// Menus visited only to print the commands their banners list with a number that the table lacks.
const Lines kOtherMenus[] = {{"REFE"}};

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

TEST(NumberTable, EachCommandsNumbersInEveryFormAreTakenAsMeantOrRefusedNamingTheLine) {
  const auto start = std::chrono::steady_clock::now();
  for (const Lines& visit : kVisits)
    testing_support::RunScriptFile(JoinLines({kModel, visit, Lines(visit.size(), "RETU"), {"STOP"}}));
  // The banners each menu shows, entered from a fresh engine (the model's menus show theirs too).
  std::map<Lines, std::set<std::string>> bannerNames;
  auto namesOf = [](const Lines& visit) {
    return NumberNames(testing_support::RunScriptFile(JoinLines({visit, Lines(visit.size(), "RETU"), {"STOP"}})));
  };
  for (const auto& visits : {std::span<const Lines>(kVisits), std::span<const Lines>(kOtherMenus)})
    for (const Lines& visit : visits) {
      bannerNames[visit] = namesOf(visit);
      // Less those of the menus on the way to it.
      if (visit.size() > 1)
        for (const std::string& name : namesOf(Lines(visit.begin(), visit.end() - 1))) bannerNames[visit].erase(name);
    }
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
  Lines pairs;  // commands whose first two numbers a comma alone joins
  for (const Lines& path : paths) {
    const std::string where = path.empty() ? std::string("MAIN") : Joined(path, " ");
    for (const auto& [called, usa] : {std::pair{false, true}, std::pair{true, true}, std::pair{false, false}, std::pair{true, false}}) {
      SCOPED_TRACE(where + (called ? ", in a CALLed file" : ", typed") + (usa ? "" : ", USA OFF"));
      // Each command's forms after the lines that reach its menu, left with RETU.
      const Lines leave(path.size(), "RETU");
      Lines all = usa ? kModel : JoinLines({{"USA OFF"}, kModel});
      Lines plain = all;
      std::vector<std::pair<int, std::string>> expected;  // line number in the file, refusal
      // Every command's refused forms first, then the forms taken: one may leave the menu (GRID n).
      for (const bool takenForms : {false, true}) {
        for (const MenuOwnLineCommand& c : commands) {
          if (c.path != path || kNoNumbers.count(where + " " + c.keyword) > 0) continue;
          all = JoinLines({all, path});
          plain = JoinLines({plain, path});
          ASSERT_FALSE(c.keyword.empty()) << where << ": index " << c.index;
          const int last = c.words.first - 1;
          const int due = std::min(c.words.due, last);
          if (called && usa && !takenForms) {
            std::printf("number command %s %s (%s): words up to %d, due %d\n", where.c_str(), c.keyword.c_str(),
                        c.menu.c_str(), last, due);
            if (last >= 3 && due > 2) pairs.push_back(where + " " + c.keyword);
          }
          for (const Case& k : Forms(c.keyword, last, due, usa)) {
            if (k.refusal.empty() != takenForms) continue;
            ++cases;
            all.push_back(k.line);
            if (k.refusal.empty()) {
              plain.push_back(k.taken);
            } else {
              expected.emplace_back(static_cast<int>(all.size()), k.refusal);
              // A comment in its place: the lines after it keep their numbers.
              plain.push_back("* " + k.line);
            }
          }
          all = JoinLines({all, leave});
          plain = JoinLines({plain, leave});
        }
      }
      // Both sessions from the menus' settings of a new process (the DOUB menu's order and points,
      // DROO's settings: kept by the model reset, and set by both sessions).
      auto menusAsStarted = [] {
        testing_support::AsLoaded(engine::DbMenu);
        testing_support::AsLoaded(engine::DrootMenuState);
        testing_support::AsLoaded(engine::CheckMenuState);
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
      // With the switch off a refusal names the word as written, its comma where the other has a point.
      Lines others = two.refusals;
      if (!usa)
        for (Lines* said : {&rest, &others})
          for (std::string& l : *said) std::replace(l.begin(), l.end(), ',', '.');
      EXPECT_EQ(rest, others);
    }
  }
  std::printf("number table: %zu commands in %zu menus, %d cases, %d sessions\n", commands.size(), paths.size(), cases,
              sessions);
  std::printf("commands whose first two numbers a comma alone joins (\"1,5\" is 1 and 5: they need both): %s\n",
              Joined(pairs, ", ").c_str());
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
      {solved, {"ITER", "0,001"}, {"HEAD 0 0"},
       std::string(cmdline_msg::kTwoWays1) + "1: 0,001" + cmdline_msg::kTwoWays2 + "0.001" + cmdline_msg::kTwoWays3 +
           "0" + cmdline_msg::kTwoWays4 + "001" + end},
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


// A setting written as a decimal-comma user writes it, or with a number past its own, in the menus
// that count their commands' words: refused naming its line and word, the session otherwise as
// without it; a tolerance no value of 0 or below can mean is refused alike.
TEST(NumberTable, ACommaAloneOrANumberPastItsOwnInAnyMenuIsRefusedNamingTheWord) {
  const Lines solved = {"WELL", "GIVE 0 0 100 0.3", "RETU", "SOLV"};
  const std::string end = cmdline_msg::kSlipEnd;
  auto comma = [&end](const std::string& word) { return std::string(cmdline_msg::kDecimalComma1) + word + end; };
  auto twoWays = [&end](const std::string& a, const std::string& b) {
    return std::string(cmdline_msg::kTwoWays1) + "2: " + a + "," + b + cmdline_msg::kTwoWays2 + a + "." + b +
           cmdline_msg::kTwoWays3 + a + cmdline_msg::kTwoWays4 + b + end;
  };
  auto past = [&end](int word) { return std::string(cmdline_msg::kSurplusWord) + std::to_string(word) + end; };
  const std::string aboveZero = std::string(cmdline_msg::kAboveZero) + "2: ";
  struct Row {
    Lines before, line, after;
    std::string refusal;  // after the line's name
  };
  const Lines check = {"HEAD 0 100", "RETU"};
  const Row rows[] = {
      // One value with a comma alone: two numbers where the command takes a second one.
      {{"GIVE"}, {"UNIF 0,5"}, {"RETU", "SOLV", "CHEC", "HEAD 0 100", "RETU"}, twoWays("0", "5")},
      {solved, {"ITER 0,001"}, {"CHEC", "HEAD 0 100", "RETU"}, twoWays("0", "001")},
      {solved, {"REIT 0,5"}, {"CHEC", "HEAD 0 100", "RETU"}, twoWays("0", "5")},
      {{"AQUI"}, {"SYSB -10,5"}, {"RETU"}, comma("2: -10,5")},
      {{"AQUI"}, {"DELT 0,5"}, {"RETU"}, comma("2: 0,5")},
      {{"POLY"}, {"TOL 0,001"}, {"TOL", "RETU"}, comma("2: 0,001")},
      {{"POLY"}, {"TNOD 0,001"}, {"TNOD", "RETU"}, comma("2: 0,001")},
      {{"POLY"}, {"TOL 0"}, {"TOL", "RETU"}, aboveZero + "0" + end},
      {{"POLY"}, {"TSID -1E-3"}, {"TSID", "RETU"}, aboveZero + "-1E-3" + end},
      {{"AREL"}, {"PORO 0,35"}, {"RETU"}, comma("2: 0,35")},
      {{"AREL"}, {"RART 0,001"}, {"RETU"}, comma("2: 0,001")},
      {{"AQUI"}, {"LAYE 2,5"}, {"RETU"}, comma("2: 2,5")},
      // A number past the command's own.
      {{"AQUI"}, {"LAYE 2 5"}, {"RETU"}, past(3)},
      {{"AQUI"}, {"ORDE 6 5"}, {"RETU"}, past(3)},
      {{"AREL"}, {"THIC 2 5"}, {"RETU"}, past(3)},
      {{"AREL"}, {"LAYE 1 5"}, {"RETU"}, past(3)},
      {{"ATAR"}, {"DELT 10 5"}, {"RETU"}, past(3)},
      {{"GIVE"}, {"LAYE 1 5"}, {"RETU"}, past(3)},
      {{"MAP"}, {"WIND -500 -500 500 500 5"}, {"RETU"}, past(6)},
      {{"POLY"}, {"TNOD 0.001 5"}, {"TNOD", "RETU"}, past(3)},
      {JoinLines({solved, {"CHEC"}}), {"HEAD 0 100 30 5"}, check, past(5)},
      {JoinLines({solved, {"CHEC"}}), {"NDIS 390 -600 390 600 0.001 8 5"}, check, past(8)},
      {JoinLines({solved, {"CHEC"}}), {"HEAD 200,5,30"}, check, twoWays("200", "5")},
      {JoinLines({solved, {"CHEC", "WELL"}}), {"RANG GIVE 1 1 5"}, {"RETU", "RETU"}, past(5)},
      {JoinLines({solved, {"CHEC", "LINE"}}), {"LAYE 1 5"}, {"RETU", "RETU"}, past(3)},
  };
  for (const Row& r : rows) {
    for (const bool called : {false, true}) {
      SCOPED_TRACE(Joined(r.line, " / ") + (called ? ", in a CALLed file" : ", typed"));
      const Lines before = JoinLines({kModel, r.before});
      const Said one = testing_support::OwnLineSession(JoinLines({before, r.line, r.after}), called);
      // Without the line: a comment in its place.
      const Said two = testing_support::OwnLineSession(JoinLines({before, {"* -"}, r.after}), called);
      const int at = static_cast<int>(before.size() + r.line.size());
      const std::string named = testing_support::NamedLine(called, at) + r.refusal;
      EXPECT_NE(std::find(one.refusals.begin(), one.refusals.end(), named), one.refusals.end())
          << "not said: " << named << "\n" << testing::PrintToString(one.refusals);
      Lines rest = one.refusals;
      std::erase(rest, named);
      EXPECT_EQ(rest, two.refusals);
      EXPECT_EQ(one.out, two.out);
    }
  }
}

// The forms a line takes as written: a pair the banners write (X,Y) joined by a comma alone where the
// command needs both, a number with a point joined to the next by a comma, and with the comma switch
// off (USA OFF) a comma in a number as its decimal point, on a command's line and in a row.
TEST(NumberTable, APairJoinedByACommaAndACommaInANumberWithUsaOffAreTakenAsMeant) {
  const Lines solved = {"WELL", "GIVE 0 0 100 0.3", "RETU", "SOLV"};
  const Lines off = {"USA OFF"};
  struct Row {
    Lines before;
    std::string line, as;  // the line as written, and as it is taken
    Lines after;
  };
  const Lines head = {"CHEC", "HEAD 0 100", "RETU"};
  const Row rows[] = {
      {JoinLines({solved, {"CHEC"}}), "HEAD 200,5", "HEAD 200 5", {"RETU"}},
      {JoinLines({solved, {"CHEC"}}), "NDIS 0,-600,0,600", "NDIS 0 -600 0 600", {"RETU"}},
      {solved, "ITER 0.001,5", "ITER 0.001 5", head},
      {JoinLines({off, {"GIVE"}}), "UNIF 0,5", "UNIF 0.5", {"RETU", "SOLV", "CHEC", "HEAD 0 100", "RETU"}},
      {JoinLines({off, {"AQUI"}}), "SYSB -10,5", "SYSB -10.5", {"RETU", "SOLV", "CHEC", "HEAD 0 100", "RETU"}},
      {JoinLines({off, solved}), "ITER 0,001", "ITER 0.001", head},
      {JoinLines({off, solved, {"CHEC"}}), "HEAD 200,5 -100", "HEAD 200.5 -100", {"RETU"}},
      {JoinLines({off, {"POLY"}}), "TOL 0,001", "TOL 0.001", {"TOL", "RETU"}},
      {JoinLines({off, {"AREL"}}), "PORO 0,35", "PORO 0.35", {"RETU"}},
      {JoinLines({off, {"WELL", "GIVE"}}), "0 0 100 0,3", "0 0 100 0.3", {"RETU", "SOLV", "CHEC", "HEAD 0 100", "RETU"}},
      {off, "TIME 1,5", "TIME 1.5", {"TIME"}},
  };
  for (const Row& r : rows) {
    for (const bool called : {false, true}) {
      SCOPED_TRACE(r.line + (called ? ", in a CALLed file" : ", typed"));
      const Lines before = JoinLines({kModel, r.before});
      const Said one = testing_support::OwnLineSession(JoinLines({before, {r.line}, r.after}), called);
      const Said two = testing_support::OwnLineSession(JoinLines({before, {r.as}, r.after}), called);
      EXPECT_EQ(one.refusals, two.refusals);
      EXPECT_EQ(one.out, two.out);
      EXPECT_TRUE(one.refusals.empty()) << testing::PrintToString(one.refusals);
    }
  }
}

}  // namespace ownline_numbers_test
}  // namespace engine
