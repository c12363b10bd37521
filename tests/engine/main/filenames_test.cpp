// File names in scripts: a file named that cannot be read is refused naming it, a name that reads as
// a question's answer word (R, YES, NO) is a name, and no question takes the script's next line.
// The table of commands is generated from the menus' own setups (the commands whose line may hold a
// file name, MenuFileCommandsSeen), visited through the paths below.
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
    EXPECT_TRUE(fs::exists("out.sol")) << "the lines after the refusal did not run";
    EXPECT_TRUE(Has(out, "HEAD 0 0"));
  }
}

// Typed in the window's console (lines without a number), a name answered to the question is asked
// again; a name on the command's line is refused as in a script.
TEST(NamedFile, TypedAnswerIsAskedAgainButANameOnTheLineIsNot) {
  testing_support::ResetEngine();
  Lines out = testing_support::RunScript({"READ", "S", "missing.sol", "R", "R", "STOP"});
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

// A read refused brings the model back as it was: one whose last solve failed stays so.
TEST(RefusedRead, KeepsTheWordThatTheLastSolveFailed) {
  WriteForeignFile();
  const Lines out = RunAsScript(JoinLines({kFailed, {"READ S notes.txt", "CHEC", "HEAD 0 0", "RETU", "STOP"}}));
  ASSERT_TRUE(Has(out, "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED"));
  const auto restored = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.find("RESTORED") != std::string::npos; });
  EXPECT_TRUE(std::find(restored, out.end(), main_msg::kNoSolution) != out.end());
}

// [SECTION] The instrument: every file command of the menus
// Where each menu that holds file commands is reached from the main menu, and how it is left.
struct MenuPath {
  const char* name;
  Lines enter;
  Lines leave;
};
const MenuPath kPaths[] = {
    {"MAIN", {}, {}},
    {"GRID", {"GRID"}, {"RETU"}},
    {"GRID SWRI", {"GRID", "SWRI"}, {"RETU", "RETU"}},
    {"TRAC", {"TRAC"}, {"RETU"}},
    {"MAP", {"MAP"}, {"RETU"}},
    {"FIPL", {"FIPL"}, {"RETU"}},
    {"VDEN", {"VDEN"}, {"RETU"}},
};
// Left out, with the reason:
//  - GRID AWRI: the same export menu as SWRI (one setup; its LAYO writes nothing for this kind).
//  - a writer's name of an existing file: that asks the replace question, answered on the next line
//    as the README documents (YES/NO), no refusal.
//  - a foreign file for TRAC READ/SREA: those commands open the file only; its content is read by
//    START and the section view.
//  - the IO menu's choices other than S (G, B, D, L, P) take the same file dialogue; READ G and a
//    foreign file are in NamedFile above.
//  - the STRING and CURE menus' INPU/condition words: their line holds words but no file name.
// The word 2 of a command whose name is word 3 (a choice or a setting before the name).
const std::map<std::string, std::string> kWordBeforeName = {{"SAVE", "S"}, {"READ", "S"}, {"WRIT", "ON"},
                                                           {"RECO", "ON"}, {"SREA", "1"}};
const std::set<std::string> kNoForeignRead = {"TRAC READ", "TRAC SREA"};

struct FileCase {
  std::string menu;  // path name
  MenuFileCommand command;
};

std::vector<FileCase> FileCommands() {
  std::vector<FileCase> out;
  for (const MenuPath& p : kPaths) {
    const std::size_t before = MenuFileCommandsSeen().size();
    RunAsScript(JoinLines({kSolved, p.enter, p.leave, {"STOP"}}));
    const auto& seen = MenuFileCommandsSeen();
    for (std::size_t i = before; i < seen.size(); ++i) out.push_back({p.name, seen[i]});
  }
  return out;
}

TEST(FileCommand, EachNameMissingForeignOrAnAnswerWordIsRefusedNamingItOrTakenAsTheName) {
  const std::vector<FileCase> commands = FileCommands();
  std::set<std::string> menusFound;
  for (const FileCase& f : commands) menusFound.insert(f.menu);
  for (const MenuPath& p : kPaths) EXPECT_TRUE(menusFound.count(p.name) > 0) << p.name << " showed no file command";
  const std::string probe = "QQQQ";
  for (const FileCase& f : commands) {
    const std::string id = f.menu + " " + f.command.keyword;
    std::printf("file command %s (%s), name word %d\n", id.c_str(), f.command.menu.c_str(), f.command.words.first + f.command.words.most - 1);
    ASSERT_FALSE(f.command.keyword.empty()) << f.menu << ": a file command past the menu's first table, index " << f.command.index;
    std::string head = f.command.keyword;
    if (f.command.words.first + f.command.words.most - 1 > 2 || f.command.words.first == 3) {
      const auto word = kWordBeforeName.find(f.command.keyword);
      ASSERT_NE(word, kWordBeforeName.end()) << id << ": say what its word 2 is";
      head += " " + word->second;
    }
    const MenuPath* path = nullptr;
    for (const MenuPath& p : kPaths)
      if (f.menu == p.name) path = &p;
    // Is it a reader? A name that does not exist is refused (nothing made), a writer makes it.
    const Lines names = {"nf_missing.dat", "R", "YES", "NO", "notes.txt"};
    bool reader = false;
    for (const std::string& name : names) {
      SCOPED_TRACE(id + " " + name);
      for (const std::string& n : names) fs::remove(n);
      const bool foreign = name == "notes.txt";
      if (foreign) WriteForeignFile();
      if (foreign && (!reader || kNoForeignRead.count(id) > 0)) continue;
      const Lines out = RunAsScript(JoinLines({kSolved, path->enter, {head + " " + name, probe}, path->leave, {"STOP"}}));
      if (name == "nf_missing.dat") reader = !fs::exists(name);
      const std::string next = path->leave.empty() ? "STOP" : path->leave.front();
      const Lines after = LinesAfter(out, probe, next);
      EXPECT_TRUE(std::find(after.begin(), after.end(), f.command.menu) != after.end())
          << "the line after it was not read as a line of its menu: " << testing::PrintToString(after);
      EXPECT_FALSE(Has(out, files_msg::kNotExist));
      EXPECT_FALSE(Has(out, "FILE " + probe));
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

}  // namespace filenames_test
}  // namespace engine
