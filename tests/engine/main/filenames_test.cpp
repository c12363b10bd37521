// File names in scripts: a file named that cannot be read is refused naming it, a name that reads as
// a question's answer word (R, YES, NO) is a name, and no question takes the script's next line.
// The table of commands is generated from the menus' own setups (the commands whose line may hold a
// file name, MenuOwnLineCommandsSeen with a name word), visited through the paths below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/main/mainmenu.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/menuframe.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"
#include "tests/support/scriptfile.hpp"

namespace engine {
namespace filenames_test {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testing_support::JoinLines;

Lines RunAsScript(const Lines& lines) { return testing_support::RunScriptFile(lines); }

bool Has(const Lines& out, const std::string& part) { return testing_support::AnyLineHas(out, part); }

// The lines after the echo of `echo` (its first) up to the echo of `next` after it.
Lines LinesAfter(const Lines& out, const std::string& echo, const std::string& next) {
  const auto from = std::find(out.begin(), out.end(), echo);
  if (from == out.end()) return {};
  return Lines(from + 1, std::find(from + 1, out.end(), next));
}

// A solved model in uniform flow with a well, its grid window and a grid computed.
const Lines kSolved = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE", "UNIF 1 0", "RETU",
                       "WELL", "GIVE", "0 0 200 0.5", "RETU", "REFE", "0 1500 30", "RETU", "SOLV",
                       "WIND -500 -500 500 500", "GRID 10"};
// Two head wells at one place: the solve fails.
const Lines kFailed = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "HEAD", "0 0 40 0.5",
                       "0 0 45 0.5", "RETU", "REFE", "0 150 50", "RETU", "SOLV"};

void WriteForeignFile() { testing_support::WriteFile("notes.txt", "my own notes, not a model\n"); }

// [SECTION] The missing or foreign file named on its line, and the answer word R as a name
TEST(NamedFile, MissingOrForeignIsRefusedNamingItAndTheScriptGoesOn) {
  struct Case {
    const char* name;
    Lines command;
    const char* said;  // a line naming the file
  };
  const Case cases[] = {
      {"read missing on its line", {"READ S missing.sol"}, "+++FILE missing.sol"},
      {"read missing asked", {"READ", "S", "missing.sol"}, "+++FILE missing.sol"},
      {"read foreign", {"READ S notes.txt"}, "+++NOTHING TAKEN FROM FILE notes.txt+++"},
      {"read grid foreign", {"READ G notes.txt"}, "+++NOTHING TAKEN FROM FILE notes.txt+++"},
      {"trace read missing", {"TRAC", "READ missing.pth", "RETU"}, "+++FILE missing.pth"},
      {"map read missing", {"MAP", "READ missing.map", "RETU"}, "+++FILE missing.map"},
      {"map read foreign", {"MAP", "READ notes.txt", "RETU"}, "+++NOTHING TAKEN FROM FILE notes.txt+++"},
      {"read named R", {"READ S R"}, "+++FILE R"},
      {"read foreign asked", {"READ", "S", "notes.txt"}, "+++I/O ERROR OCCURRED: NOTHING READ; THE NEXT LINE RUNS AS A COMMAND+++"},
      {"trace read foreign", {"TRAC", "READ notes.txt", "RETU"}, "+++NOTHING TAKEN FROM FILE notes.txt+++"},
      {"trace read grid", {"SAVE G tg.grd", "TRAC", "READ tg.grd", "RETU"}, "+++NOTHING TAKEN FROM FILE tg.grd+++"},
      {"density read missing", {"VDEN", "READ missing.den"}, "+++FILE missing.den"},
      {"density read foreign asked", {"VDEN", "READ", "notes.txt"}, "+++NOTHING TAKEN FROM FILE notes.txt+++"},
      {"density read word past its name", {"VDEN", "READ notes.txt extra"}, "DOES NOT TAKE (WORD 3)"},
      {"file missing", {"FILE missing.txt"}, "+++FILE missing.txt"},
      {"file word past its name", {"FILE notes.txt extra"}, "DOES NOT TAKE (WORD 3)"},
      {"call missing", {"SWIT", "CALL missing.cmd"}, "+++FILE missing.cmd"},
      {"call word past its name", {"SWIT", "CALL notes.txt extra"}, "DOES NOT TAKE (WORD 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteForeignFile();
    fs::remove("out.sol");
    const Lines out = RunAsScript(JoinLines({kSolved, c.command, {"CHEC", "HEAD 0 0", "RETU", "SAVE S out.sol", "STOP"}}));
    EXPECT_TRUE(Has(out, c.said));
    EXPECT_FALSE(Has(out, files_msg::kNotExist)) << "the name was asked again";
    EXPECT_FALSE(Has(out, "FILE CHEC")) << "a line taken as a file name";
    EXPECT_FALSE(Has(out, "ILLEGAL COMMAND IN IO"));
    EXPECT_FALSE(Has(out, "TRY AGAIN")) << "a question promised that is not asked";
    EXPECT_FALSE(Has(out, "ILLEGAL COMMAND")) << "a line after the refusal read by another menu";
    EXPECT_TRUE(fs::exists("out.sol")) << "the lines after the refusal did not run";
    EXPECT_TRUE(Has(out, "HEAD 0 0"));
  }
}

// Typed in the window's console (lines without a number), a name answered to the question is asked
// again; a name on the command's line is refused as in a script.
TEST(NamedFile, TypedAnswerIsAskedAgainButANameOnTheLineIsNot) {
  testing_support::ResetEngine();
  Lines out = testing_support::RunScript({"READ", "S", "missing.sol", "R", "STOP"});
  EXPECT_TRUE(Has(out, files_msg::kNotExist));
  testing_support::ResetEngine();
  out = testing_support::RunScript({"READ S missing.sol", "STOP"});
  EXPECT_TRUE(Has(out, files_msg::kNotExistRefused));
  EXPECT_FALSE(Has(out, files_msg::kNotExist));
}

TEST(NamedFile, TheGiveUpWordOnTheCommandsLineIsAName) {
  for (const char* name : {"R", "r", "RET"}) {
    SCOPED_TRACE(name);
    fs::remove(name);
    RunAsScript(JoinLines({kSolved, {std::string("SAVE S ") + name, "STOP"}}));
    EXPECT_TRUE(fs::exists(name));
    const Lines out = RunAsScript({std::string("READ S ") + name, "CHEC", "HEAD 0 0", "RETU", "STOP"});
    EXPECT_TRUE(Has(out, "HEAD 0 0"));
    EXPECT_FALSE(Has(out, "+++FILE "));
    fs::remove(name);
  }
}

// Among reference rows, a main command's name over a table ("FILE X Y H") is a header row, as a row
// of words longer than what its command takes: the reference row after it is the menu's.
TEST(NamedFile, AMainCommandOverReferenceRowsIsAHeaderRow) {
  for (const char* header : {"FILE X Y H", "SAVE X Y H", "READ X Y H"}) {
    SCOPED_TRACE(header);
    fs::remove("out.sol");
    const Lines out = RunAsScript({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE",
                                   header, "1000 0 50", "RETU", "SOLV", "SAVE S out.sol", "STOP"});
    EXPECT_TRUE(Has(out, "LINE 10 IS A HEADER ROW, NO DATA; NOT TAKEN+++"));
    EXPECT_FALSE(Has(out, "ILLEGAL COMMAND"));
    EXPECT_TRUE(fs::exists("out.sol")) << "not solved";
  }
}

// A read refused brings the model back as it was: one whose last solve failed stays so.
TEST(RefusedRead, KeepsTheWordThatTheLastSolveFailed) {
  WriteForeignFile();
  const Lines out = RunAsScript(JoinLines({kFailed, {"READ S notes.txt", "CHEC", "HEAD 0 0", "RETU", "STOP"}}));
  ASSERT_TRUE(Has(out, "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED"));
  const auto restored = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.find("RESTORED") != std::string::npos; });
  EXPECT_TRUE(std::find(restored, out.end(), main_msg::kNoSolution) != out.end());
}

// [SECTION] The instrument: every file command of the menus
// The menus are visited along these lines (each left with RETU); the commands, their menus and the
// lines that reach them come from what the menus' own setups say (MenuOwnLineCommandsSeen, those with a name word).
const Lines kVisits[] = {{}, {"GRID"}, {"GRID", "SWRI"}, {"TRAC"}, {"MAP"}, {"FIPL"}, {"VDEN"}, {"SWIT"}};
// Left out, with the reason:
//  - GRID AWRI: the same export menu as SWRI (one setup, whose commands are recorded once).
//  - a writer's name of an existing file: that asks the replace question, answered on the next line
//    as the README documents (YES/NO); no refusal.
//  - a foreign file for TRAC SREA: it opens the file only; its content is read by the section view
//    at START. FILE and SWIT CALL: any text is a file they take (a listing, a command file).
//  - the IO menu's choices other than S (G, B, D, L, P) go through the same file dialogue; READ G
//    of a foreign file is in NamedFile above.
//  - menus whose line holds words but no file name (STRING INPU, the CURE conditions): no name.
// Word 2 of a command whose file name is word 3 (a choice or a setting before the name).
const std::map<std::string, std::string> kWordBeforeName = {{"SAVE", "S"}, {"READ", "S"}, {"WRIT", "ON"},
                                                           {"RECO", "ON"}, {"SREA", "1"}};
const std::set<std::string> kNoForeignRead = {"TRAC SREA", "FILE", "SWIT CALL"};
// Commands that leave their menu for the main menu, taken or refused.
const std::set<std::string> kLeavesItsMenu = {"VDEN READ", "SWIT CALL"};
// The line after which a writer's file is in place, where that is not the end of the run: VDEN's
// output is put in place when its writing ends.
const std::map<std::string, std::string> kWritingEnds = {{"VDEN WRIT", "WRIT OFF"}};

std::string Joined(const Lines& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

TEST(FileCommand, EachNameMissingForeignOrAnAnswerWordIsRefusedNamingItOrTakenAsTheName) {
  for (const Lines& visit : kVisits) RunAsScript(JoinLines({kSolved, visit, Lines(visit.size(), "RETU"), {"STOP"}}));
  std::vector<MenuOwnLineCommand> commands = MenuOwnLineCommandsSeen();
  std::erase_if(commands, [](const MenuOwnLineCommand& c) { return c.words.most < 1; });
  std::set<std::string> paths;
  for (const MenuOwnLineCommand& c : commands) paths.insert(Joined(c.path));
  for (const Lines& visit : kVisits) EXPECT_TRUE(paths.count(Joined(visit)) > 0) << "'" << Joined(visit) << "' showed no file command";
  const std::string probe = "QQQQ";
  for (const MenuOwnLineCommand& c : commands) {
    const std::string id = Joined(JoinLines({c.path, {c.keyword}}));
    const std::int32_t nameWord = c.words.first + c.words.most - 1;
    std::printf("file command %s (%s), its name word %d\n", id.c_str(), c.menu.c_str(), nameWord);
    ASSERT_FALSE(c.keyword.empty()) << Joined(c.path) << ": a file command without a keyword, index " << c.index;
    std::string head = c.keyword;
    if (nameWord == 3) {
      const auto word = kWordBeforeName.find(c.keyword);
      ASSERT_NE(word, kWordBeforeName.end()) << id << ": say what its word 2 is";
      head += " " + word->second;
    }
    const Lines leave(c.path.size(), "RETU");
    const std::string next = kWritingEnds.count(id) > 0 ? kWritingEnds.at(id) : leave.empty() ? "STOP" : "RETU";
    // Reader or writer: a writer makes the file of a name that does not exist, a reader refuses it.
    bool reader = false;
    for (const std::string name : {"nf_missing.dat", "R", "YES", "NO", "notes.txt"}) {
      SCOPED_TRACE(id + " " + name);
      for (const char* n : {"nf_missing.dat", "R", "YES", "NO", "notes.txt"}) fs::remove(n);
      const bool foreign = name == "notes.txt";
      if (foreign && (!reader || kNoForeignRead.count(id) > 0)) continue;
      if (foreign) WriteForeignFile();
      const auto ends = kWritingEnds.find(id);
      const Lines end = ends == kWritingEnds.end() ? Lines{} : Lines{ends->second};
      const Lines out = RunAsScript(JoinLines({kSolved, c.path, {head + " " + name, probe}, end, leave, {"STOP"}}));
      if (name == "nf_missing.dat") reader = !fs::exists(name);
      const Lines after = LinesAfter(out, probe, next);
      const std::string menu = kLeavesItsMenu.count(id) > 0 ? std::string(main_msg::kIllegalCommand) : c.menu;
      EXPECT_TRUE(std::find(after.begin(), after.end(), menu) != after.end())
          << "the line after it was not read as a line of its menu: " << testing::PrintToString(after);
      EXPECT_FALSE(Has(out, files_msg::kNotExist));
      if (foreign) {
        EXPECT_TRUE(Has(out, "notes.txt+++")) << "not refused naming the file";
      } else if (reader) {
        EXPECT_TRUE(Has(out, std::string(files_msg::kFileRefused) + name)) << "not refused naming the file";
        EXPECT_TRUE(Has(out, files_msg::kNotExistRefused));
      } else {
        EXPECT_TRUE(fs::exists(name)) << "the name was not taken as the file's";
      }
    }
  }
}

// [SECTION] The instrument: the menu in force after a file command, taken or refused
// Every file command of the menus (as above, SWIT's CALL and the main menu's FILE among them; the IO
// menu's choices each a command of its own) is run with its name on its line and on the line after
// it, taking a file and refusing one: a reader a file not there, one of another kind and a word past
// the name; a writer a name that cannot be made (in a folder not there) and a word past the name. The same lines follow
// each: a word no menu takes, whose refusal names the menu that read it. A refused command must
// leave in force the menu that the taken one leaves.
// The files the readers take, written from kSolved by the writers of their menus.
const Lines kGoodFiles = {"SAVE S good.sol", "SAVE G good.grd", "SAVE B good.both", "MAP", "SAVE good.map", "RETU",
                          "VDEN", "SAVE good.den", "RETU", "TRAC", "CURS OFF", "SET", "BACK ON", "RETU",
                          "SAVE good.pth", "STAR", "0 0 WGEN 2 10", "CONT", "RETU"};
const std::map<std::string, std::string> kTakes = {
    {"READ S", "good.sol"},   {"READ G", "good.grd"},   {"READ B", "good.both"},  {"READ D", "good.grd"},
    {"MAP READ", "good.map"}, {"VDEN READ", "good.den"}, {"TRAC READ", "good.pth"}, {"FILE", "notes.txt"},
    {"SWIT CALL", "good.cmd"}};
// Word 2 of the IO menu's SAVE and READ: the kind of file.
const std::map<std::string, Lines> kChoices = {{"SAVE", {"S", "G", "B", "L", "P"}}, {"READ", {"S", "G", "B", "D"}}};
// Commands that take their name only on their own line, and for which any text is a file they take.
const std::set<std::string> kNameOnItsLineOnly = {"FILE", "SWIT CALL"};
const std::set<std::string> kLeftOut = {"TRAC SREA"};
const char* const kLeftOutWhy[] = {
    "TRAC SREA: a section file is written by the section view at TRACE's cursor level, which no line here ends;"
    " its content is read at START",
    "READ L and READ P: a layout is never read (refused by its kind whatever the file holds)",
    "FILE and SWIT CALL: no name on the line after them (they ask none), and no file of another kind (any text is theirs)",
    "GRID AWRI: the same menu setup as SWRI",
    "SWIT INPU, OUTP, MESS, ERRO, LOG and the echoes: they move the session's channels (the switch tests)",
    "a writer's name of an existing file: the replace question takes the next line, as documented"};
constexpr const char* kProbe = "QQQQ";

// The refusal of the probe line: the menu that read it ("(none)" when nothing refused it).
std::string MenuAfterProbe(const Lines& out) {
  const auto probe = std::find(out.begin(), out.end(), kProbe);
  if (probe == out.end()) return "(probe not read)";
  const auto said = std::find_if(probe + 1, out.end(), [](const std::string& l) { return l.find("ILLEGAL COMMAND") != std::string::npos; });
  return said == out.end() ? "(none)" : *said;
}

// Whether a +++ line stands between the echo of the command's first line and the probe.
bool SaidBeforeProbe(const Lines& out, const std::string& first) {
  const auto from = std::find(out.begin(), out.end(), first);
  const auto probe = std::find(from, out.end(), kProbe);
  return std::any_of(from, probe, [](const std::string& l) { return l.find("+++") != std::string::npos; });
}

TEST(FileCommand, TakenOrRefusedLeavesTheSameMenuInForce) {
  for (const char* why : kLeftOutWhy) std::printf("left out: %s\n", why);
  for (const Lines& visit : kVisits) RunAsScript(JoinLines({kSolved, visit, Lines(visit.size(), "RETU"), {"STOP"}}));
  RunAsScript(JoinLines({kSolved, kGoodFiles, {"STOP"}}));
  testing_support::WriteFile("good.cmd", "* a command file of a comment\n");
  WriteForeignFile();
  for (const char* made : {"good.sol", "good.grd", "good.both", "good.map", "good.den", "good.pth"})
    ASSERT_TRUE(fs::exists(made)) << made << " was not written";
  std::vector<MenuOwnLineCommand> commands = MenuOwnLineCommandsSeen();
  std::erase_if(commands, [](const MenuOwnLineCommand& c) { return c.words.most < 1; });
  std::size_t compared = 0;
  for (const MenuOwnLineCommand& c : commands) {
    const std::string id = Joined(JoinLines({c.path, {c.keyword}}));
    if (kLeftOut.count(id) > 0) continue;
    const std::int32_t nameWord = c.words.first + c.words.most - 1;
    Lines heads = {c.keyword};
    if (nameWord == 3) {
      if (kChoices.count(c.keyword) > 0) {
        heads.clear();
        for (const std::string& choice : kChoices.at(c.keyword)) heads.push_back(c.keyword + " " + choice);
      } else {
        ASSERT_GT(kWordBeforeName.count(c.keyword), 0u) << id << ": say what its word 2 is";
        heads = {c.keyword + " " + kWordBeforeName.at(c.keyword)};
      }
    }
    const auto ends = kWritingEnds.find(id);
    const Lines end = ends == kWritingEnds.end() ? Lines{} : Lines{ends->second};
    const Lines leave(c.path.size(), "RETU");
    for (const std::string& head : heads) {
      const std::string cmd = Joined(JoinLines({c.path, {head}}));
      const auto takes = kTakes.find(cmd);
      const bool reader = takes != kTakes.end();
      struct Variant {
        std::string name;
        std::string extra;  // a word past the name
        bool taken;
      };
      std::vector<Variant> variants;
      if (reader) {
        variants = {{takes->second, "", true}, {"nf_missing.dat", "", false}, {takes->second, "extra", false}};
        if (kNameOnItsLineOnly.count(cmd) == 0) variants.push_back({"notes.txt", "", false});
      } else {
        variants = {{"nf_new.dat", "", true}, {"nf_no_folder/x.dat", "", false}, {"nf_new.dat", "extra", false}};
      }
      for (const bool onItsLine : {true, false}) {
        if (!onItsLine && kNameOnItsLineOnly.count(cmd) > 0) continue;
        std::string takenMenu;
        for (const Variant& v : variants) {
          if (!onItsLine && !v.extra.empty()) continue;
          const std::string form = onItsLine ? "on its line" : "on the next line";
          SCOPED_TRACE(cmd + " " + v.name + " " + v.extra + ", " + form);
          fs::remove("nf_new.dat");
          const std::string nameLine = v.extra.empty() ? v.name : v.name + " " + v.extra;
          const Lines command = onItsLine ? Lines{head + " " + nameLine} : Lines{head, nameLine};
          const Lines out = RunAsScript(JoinLines({kSolved, c.path, command, {kProbe}, end, leave, {"STOP"}}));
          const std::string menu = MenuAfterProbe(out);
          if (v.taken) {
            if (!reader) {
              ASSERT_TRUE(fs::exists(v.name)) << "a reader without a file it takes: give it one in kTakes";
            }
            takenMenu = menu;
            std::printf("%-16s %-15s taken: the next line read by %s\n", cmd.c_str(), form.c_str(), menu.c_str());
            continue;
          }
          EXPECT_TRUE(SaidBeforeProbe(out, command.front())) << "refused without a word";
          EXPECT_EQ(menu, takenMenu) << "a refusal left another menu in force than the command taken";
          ++compared;
        }
      }
    }
  }
  std::printf("%zu refusals compared with the command taken\n", compared);
}

}  // namespace filenames_test
}  // namespace engine
