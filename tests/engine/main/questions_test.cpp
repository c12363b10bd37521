// The YES/NO questions of whole sessions: whether an existing file may be replaced (the solution
// file, a grid export, a pathline file, the log, an output echo), whether many contour levels are
// to be drawn, and the reset's "ARE YOU SURE?" beside them. Each is answered in every way: yes, no,
// an empty line, a line that is no answer (typed, and from a command file, where it gives the
// question up and runs as a command), a command file that ends inside the question, and the end of
// all input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/aquifer/well.hpp"
#include "engine/main/mainmenu.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace questions_test {

using testing_support::ReadFile;
using testing_support::TrimRight;
using testing_support::WriteFile;
using Lines = std::vector<std::string>;

const Lines kSolvedModel = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "0 1000 50", "RETU",
                            "GIVE", "UNIF 1 0", "RETU", "SOLV"};
constexpr const char* kUsersFile = "user's file\n";
constexpr const char* kReplaceFile = "ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO";
constexpr const char* kPlotAborted = "+++ PLOT LEVELS NOT SPECIFIED: ABORTED +++";

struct Question {
  const char* name;
  Lines ask;        // from the main menu to the line that asks
  Lines afterNo;    // what a refusal leads to before `back` (a new file name is given up)
  Lines back;       // back to the main menu
  const char* asked;  // the question's last line
  const char* file;   // the existing file it is about ("" for none)
  bool emptyIsNo;     // the question says to press ENTER for no
  const char* refusalSaid;  // the line that says what a refusal left undone
};

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const Question kQuestions[] = {
    {"solution", Join({kSolvedModel, {"SAVE", "S", "old.sol"}}), {"R"}, {}, kReplaceFile, "old.sol", true,
     files_msg::kKept},
    {"grid", Join({kSolvedModel, {"WIND 0 0 2 1", "GRID", "POTE", "GRID 2", "GRID", "WRIT", "old.xyz"}}), {"R"},
     {"RETU"}, kReplaceFile, "old.xyz", true, files_msg::kKept},
    {"pathlines", Join({kSolvedModel, {"WIND -100 -100 100 100", "TRAC", "CURS OFF", "SAVE", "old.pth"}}), {"R"},
     {"RETU"}, kReplaceFile, "old.pth", true, files_msg::kKept},
    {"log", {"SWIT", "LOG ON old.log"}, {}, {"RETU"}, switch_msg::kReplace, "old.log", false, switch_msg::kNotOpened},
    {"echo", {"SWIT", "OUTPUT ECHO ON old.txt"}, {}, {"RETU"}, switch_msg::kReplace, "old.txt", false,
     switch_msg::kNotOpened},
    {"levels", Join({kSolvedModel, {"WIND -100 -100 100 100", "GRID 10", "PLOT", "5 0.001"}}), {"R"}, {},
     "IF YOU WANT THESE PLOTTED, ENTER YES; OTHERWISE PRESS ENTER", "", true, kPlotAborted},
    {"reset", {"WELL", "GIVE", "0 0 100 0.2", "RETU", "RESE"}, {}, {}, readers_msg::kAreYouSure, "", false,
     readers_msg::kNoActionTaken},
};

enum class Answer { kYes, kNo, kEmpty, kOtherThenYes, kOtherFromFileThenYes, kFileEndsThenYes };
const char* const kAnswers[] = {"yes", "no", "empty", "other_then_yes", "other_from_file_then_yes",
                                "file_ends_then_yes"};

struct Outcome {
  Lines console;  // trimmed
  Lines errors;
};

// The line after the answer, run once the question is done: it proves the session went on.
const Lines kTail = {"TIME 13", "STOP"};
constexpr const char* kTailRun = "CURRENT TIME IS   0.13000E+02  UNITS";
// A line that is no answer; it must not be run.
constexpr const char* kOther = "TIME 12";
constexpr const char* kOtherRun = "CURRENT TIME IS   0.12000E+02  UNITS";

Lines Script(const Question& q, Answer a) {
  switch (a) {
    case Answer::kYes: return Join({q.ask, {"YES"}, q.back, kTail});
    case Answer::kNo: return Join({q.ask, {"NO"}, q.afterNo, q.back, kTail});
    case Answer::kEmpty: return Join({q.ask, {""}, q.emptyIsNo ? Lines{} : Lines{"NO"}, q.afterNo, q.back, kTail});
    case Answer::kOtherThenYes: return Join({q.ask, {kOther, "YES"}, q.back, kTail});
    case Answer::kOtherFromFileThenYes: {
      std::string file;
      for (const std::string& l : Join({q.ask, {kOther, "YES"}, q.back})) file += l + "\n";
      WriteFile("q.cmd", file);
      return Join({{"SWIT", "CALL q.cmd"}, kTail});
    }
    case Answer::kFileEndsThenYes: {
      std::string file;
      for (const std::string& l : q.ask) file += l + "\n";
      WriteFile("q.cmd", file);
      return Join({{"SWIT", "CALL q.cmd", "YES"}, q.back, kTail});
    }
  }
  return {};
}

// The users's files the questions are about, and nothing else the sessions should touch.
void WriteUsersFiles() {
  for (const Question& q : kQuestions)
    if (*q.file != '\0') WriteFile(q.file, kUsersFile);
}

Outcome RunSession(const Lines& lines) {
  host::Host().console.clear();
  host::Host().errorLines.clear();
  Outcome o;
  for (const std::string& l : testing_support::RunScript(lines)) o.console.push_back(TrimRight(l));
  o.errors = host::Host().errorLines;
  for (std::string& e : o.errors) e = TrimRight(e);
  return o;
}

long Count(const Lines& lines, const std::string& text) { return std::count(lines.begin(), lines.end(), text); }

// Whether the question's yes was acted on: the file replaced, the levels drawn, the well gone.
bool Taken(const Question& q, const Outcome& o) {
  if (*q.file != '\0') return ReadFile(q.file) != kUsersFile;
  if (std::string(q.name) == "levels") return Count(o.errors, kPlotAborted) == 0;
  return WlCountGiven() == 0;
}

using Case = std::tuple<std::size_t, Answer>;

class YesNoQuestion : public testing::TestWithParam<Case> {
 protected:
  const Question& question() const { return kQuestions[std::get<0>(GetParam())]; }
  Answer answer() const { return std::get<1>(GetParam()); }
};

TEST_P(YesNoQuestion, TakesOnlyAnAnswerAndSaysWhatANoLeftUndone) {
  const Question& q = question();
  const Answer a = answer();
  WriteUsersFiles();
  const Outcome o = RunSession(Script(q, a));
  // A script's line that is no answer gives the question up (no) and runs as a command of the menu
  // in force: the YES after it is no answer any more.
  const bool givenUp = a == Answer::kOtherFromFileThenYes;
  const bool yes = a != Answer::kNo && a != Answer::kEmpty && !givenUp;
  EXPECT_EQ(Taken(q, o), yes);
  EXPECT_EQ(Count(o.console, kTailRun), 1) << "the session goes on after the question";
  if (!givenUp) {
    EXPECT_EQ(Count(o.console, kOtherRun), 0) << "a typed line that is no answer is not run";
  }
  const long givenUpSaid = std::count_if(o.errors.begin(), o.errors.end(), [](const std::string& e) {
    return e.rfind("+++LINE ", 0) == 0 && e.find(" OF q.cmd IS NO ANSWER; QUESTION GIVEN UP") != std::string::npos;
  });
  EXPECT_EQ(givenUpSaid, givenUp ? 1 : 0);
  EXPECT_FALSE(std::filesystem::exists("TIME")) << "nor taken as a file name";
  // Every other file the sessions could touch is kept.
  for (const Question& other : kQuestions) {
    if (*other.file != '\0' && other.file != q.file) {
      EXPECT_EQ(ReadFile(other.file), kUsersFile) << other.file;
    }
  }
  const Lines& said = std::string(q.refusalSaid) == readers_msg::kNoActionTaken ? o.console : o.errors;
  // (The messages of a command file are not shown.)
  if (!givenUp || &said != &o.console) {
    EXPECT_EQ(Count(said, q.refusalSaid), yes ? 0 : 1);
  }
  // Typed, the question is asked again for a line that is no answer (and for an empty line where
  // that is no answer either); from a command file such a line is refused in words.
  long asked = 1;
  if (a == Answer::kOtherThenYes || (a == Answer::kEmpty && !q.emptyIsNo)) asked = 2;
  if (a == Answer::kOtherFromFileThenYes) asked = 0;  // the messages of a command file are not shown
  EXPECT_EQ(Count(o.console, q.asked), asked);
  if (!givenUp) {
    EXPECT_EQ(Count(o.errors, readers_msg::kIllegalCommand), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryQuestion, YesNoQuestion,
    testing::Combine(testing::Range<std::size_t>(0, std::size(kQuestions)),
                     testing::Values(Answer::kYes, Answer::kNo, Answer::kEmpty, Answer::kOtherThenYes,
                                     Answer::kOtherFromFileThenYes, Answer::kFileEndsThenYes)),
    [](const testing::TestParamInfo<Case>& info) {
      return std::string(kQuestions[std::get<0>(info.param)].name) + "_" +
             kAnswers[static_cast<int>(std::get<1>(info.param))];
    });

// A script's line at a question that it does not answer runs as the command it is: the reset's
// question given up leaves the well, and the GIVE after it takes the next well; the same at the
// string menu's reset, whose RETU then leaves it for the well menu, and at READ's choice of file.
TEST(ScriptLineAtAQuestion, GivesTheQuestionUpAndRunsAsACommand) {
  const std::string kWell1 = "0 0 100 0.2";
  const std::string kWell2 = "50 50 80 0.2";
  struct Case {
    Lines lines;
    int givenUp;  // the line that gives the question up
    int wells;
  };
  const Case cases[] = {{{"WELL", "GIVE", kWell1, "RESE", "GIVE", kWell2, "RETU"}, 5, 2},
                        {{"WELL", "GIVE", kWell1, "RETU", "STRI", "RESE", "RETU", "WELL", "GIVE", kWell2, "RETU"}, 7, 2},
                        {{"READ", "WELL", "GIVE", kWell1, "RETU"}, 2, 1}};
  for (const auto& [lines, givenUp, wells] : cases) {
    std::string file;
    for (const std::string& l : lines) file += l + "\n";
    WriteFile("q.cmd", file);
    testing_support::ResetEngine();
    const Outcome o = RunSession({"SWIT", "CALL q.cmd", "STOP"});
    EXPECT_EQ(WlCountGiven(), wells) << file;
    const Lines said = {"+++LINE " + std::to_string(givenUp) + " OF q.cmd" + readers_msg::kNoAnswer};
    Lines named;
    for (const std::string& e : o.errors)
      if (e.find(" IS NO ANSWER") != std::string::npos) named.push_back(e);
    EXPECT_EQ(named, said) << testing::PrintToString(o.errors);
  }
}

// The input ends inside the question: the question is asked again until the host gives up, as for
// the reset's question; the file is left as it was.
class YesNoQuestionAtTheEnd : public testing::TestWithParam<std::size_t> {};

TEST_P(YesNoQuestionAtTheEnd, AnswersNothing) {
  const Question& q = kQuestions[GetParam()];
  WriteUsersFiles();
  EXPECT_EXIT(RunSession(q.ask), testing::ExitedWithCode(2), "keeps reading after the end of the input");
  for (const Question& any : kQuestions) {
    if (*any.file != '\0') {
      EXPECT_EQ(ReadFile(any.file), kUsersFile) << any.file;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryQuestion, YesNoQuestionAtTheEnd, testing::Range<std::size_t>(0, std::size(kQuestions)),
                         [](const testing::TestParamInfo<std::size_t>& info) { return kQuestions[info.param].name; });


// [SECTION] Every question of the main menu, given every kind of line
// Each question that reads a line (the reset's YES/NO, the IO choice of SAVE and READ, ITER's
// accuracy, SWIT's CALL with its name on the next line) is given every command word of the main
// menu, an empty line, a number and a file name, typed and from a command file, and held to what
// the README says of it: a line that answers is taken; one that does not is asked again when typed
// and, from a script, gives the question up, said, and runs as a command (ITER's accuracy: a word
// is a command typed too, "NO ACCURACY GIVEN"; CALL without its name is refused and leaves SWITCH).
namespace every_line {

enum class Kind { kAnswer, kNoAnswer, kEmpty };

struct Prompt {
  const char* name;
  Lines reach;             // from the main menu to the line that asks
  Kind (*kind)(const std::string&);
  Lines afterAnswer;       // what follows an answer before the tail (a file name given up)
  const char* again;       // typed: the line that ends the question after one that is no answer
  const char* noAnswerSaid;  // on the error channel for a line that is no answer, from a script
};

bool Begins(const std::string& line, std::string_view full) {
  const std::string word = line.substr(0, line.find(' '));
  if (word.empty() || word.size() > full.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != full[i]) return false;
  return true;
}

Kind YesNo(const std::string& l) {
  if (l.empty()) return Kind::kEmpty;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
  return c == 'Y' || c == 'N' ? Kind::kAnswer : Kind::kNoAnswer;
}

Kind Choice(const std::string& l, bool reading) {
  if (l.empty()) return Kind::kEmpty;
  for (std::string_view c : {"SOLUTION", "GRID", "BOTH", "LAYOUT", "RETURN", "P"})
    if (Begins(l, c)) return Kind::kAnswer;
  return reading && Begins(l, "DIFGRID") ? Kind::kAnswer : Kind::kNoAnswer;
}
Kind SaveChoice(const std::string& l) { return Choice(l, false); }
Kind ReadChoice(const std::string& l) { return Choice(l, true); }

Kind Accuracy(const std::string& l) {
  if (l.empty()) return Kind::kEmpty;
  return std::isdigit(static_cast<unsigned char>(l[0])) || l[0] == '.' ? Kind::kAnswer : Kind::kNoAnswer;
}

// CALL's line holds its name or none: no next line answers it.
Kind CallName(const std::string&) { return Kind::kNoAnswer; }

const Lines kWellModel = {"WELL", "GIVE", "0 0 100 0.2", "RETU"};

const Prompt kPrompts[] = {
    {"reset", Join({kWellModel, {"RESE"}}), YesNo, {}, "NO", readers_msg::kNoAnswer},
    {"save_choice", Join({kSolvedModel, {"SAVE"}}), SaveChoice, {"R"}, "R", readers_msg::kNoAnswer},
    {"read_choice", Join({kSolvedModel, {"READ"}}), ReadChoice, {"R"}, "R", readers_msg::kNoAnswer},
    {"iter_accuracy", Join({kSolvedModel, {"ITER"}}), Accuracy, {}, "0", "NO ACCURACY GIVEN"},
    {"call_name", {"SWIT", "CALL"}, CallName, {}, nullptr, "+++ILLEGAL OR MISSING PARAMETERS IN SWITCH+++"},
};

Lines Inputs() {
  Lines words;
  for (const char* table : {main_msg::kTable1, main_msg::kTable2, main_msg::kTable3, main_msg::kTable4}) {
    std::istringstream in(table);
    for (std::string w; in >> w && w != "$";)
      if (w != "DUMP" && w != "CURS" && w != "TRAC") words.push_back(w);  // see the left-out line
  }
  words.insert(words.end(), {"", "5", "model.sol"});
  return words;
}

long Said(const Lines& errors, const std::string& text) {
  return std::count_if(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

// Many sessions in one process: each from the reset, the console files of the last removed (a
// session that ends inside a command file leaves those its return to the console made).
void FreshSession() {
  testing_support::ResetEngine();
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().filename().string().rfind("CONtmp", 0) == 0) std::filesystem::remove(e.path());
}

}  // namespace every_line

TEST(EveryQuestionOfTheMainMenu, TakesOnlyItsAnswersTypedOrRead) {
  using namespace every_line;
  const Lines inputs = Inputs();
  // The tail proves the session is back in the main menu and going on.
  const Lines tail = {"RETU", "TIME 13"};
  const Lines end = {"STOP", "STOP"};
  Lines faults;
  int cases = 0;
  for (const Prompt& p : kPrompts) {
    for (const std::string& in : inputs) {
      const Kind kind = p.kind(in);
      // STOP and a file's end end the session, and an answer opens the file name's question:
      // after them the tail proves nothing (left out of the tail check).
      const bool ends = Begins(in, "STOP");
      for (const bool typed : {true, false}) {
        ++cases;
        FreshSession();
        if (std::filesystem::exists(in.empty() ? "-" : in)) std::filesystem::remove(in);
        Lines asked = Join({{in}});
        if (kind != Kind::kAnswer && (typed || kind == Kind::kEmpty) && p.again != nullptr) asked.push_back(p.again);
        if (kind == Kind::kAnswer) asked.insert(asked.end(), p.afterAnswer.begin(), p.afterAnswer.end());
        // A script's line that answers no question gives it up, said; a typed one is asked again
        // (the accuracy: a word is a command typed too; CALL: refused, typed or read).
        const bool accuracy = std::string(p.name) == "iter_accuracy";
        const bool call = std::string(p.name) == "call_name";
        const bool givesUp = kind == Kind::kNoAnswer && (!typed || accuracy || call);
        // A line run as a command may ask a question of its own: these lines answer the reset's,
        // the IO menu's and the accuracy's, and are refused in the main menu.
        const Lines settle = givesUp ? Lines{"NO", "R", "NO", "0", "NO", "R", "NO"} : Lines{};
        Outcome o;
        if (typed) {
          o = RunSession(Join({p.reach, asked, settle, tail, end}));
        } else {
          std::string file;
          for (const std::string& l : Join({p.reach, asked})) file += l + "\n";
          WriteFile("q.cmd", file);
          o = RunSession(Join({{"SWIT", "CALL q.cmd"}, settle, tail, {"RETU", "RETU"}, end}));
        }
        const std::string where = std::string(p.name) + (typed ? " typed " : " read ") + "'" + in + "': ";
        const long said = Said(o.errors, p.noAnswerSaid) + (accuracy ? Said(o.console, p.noAnswerSaid) : 0);
        // Unseen: the accuracy's word is a message, and a command file's messages are not shown;
        // DELE clears the console, the line that said it with it.
        const bool unseen = (accuracy && !typed) || in == "DELE";
        if (givesUp && said == 0 && !unseen) faults.push_back(where + "no answer, not said");
        if (!givesUp && said != 0) faults.push_back(where + "said as no answer");
        if (!in.empty() && std::filesystem::exists(in.substr(0, in.find(' '))))
          faults.push_back(where + "taken as a file name");
        if (!ends && !givesUp && Count(o.console, kTailRun) != 1)
          faults.push_back(where + "the session did not go on in the main menu");
        // CALL refused leaves SWITCH: the line after it is read by the main menu (SWIT opens it again).
        if (call && in != "SWIT" && Said(o.errors, switch_msg::kIllegalCommand) != 0)
          faults.push_back(where + "read by SWITCH");
        if (typed && kind == Kind::kNoAnswer && !accuracy && !call && Said(o.errors, "IS NO ANSWER") != 0)
          faults.push_back(where + "a typed line gave the question up");
      }
    }
  }
  std::printf("[ questions ] %d cases over %zu questions; left out: the file name (the file-name table below "
              "holds it) and TITL's title (any line is one), DUMP (the fatal stop's test ends the process), CURS and TRAC (they open TRACE, whose "
              "cursor level the lines after them do not leave in the test host), the tail after STOP (it ends "
              "the session) and after a line run as a command (it may open a menu), whether a script's word at "
              "the accuracy is said (a command file's messages are not shown) and whether DELE's is (it clears "
              "the console)\n",
              cases, std::size(kPrompts));
  std::string listed;
  for (const std::string& f : faults) listed += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << listed;
}

// [SECTION] Every file-name question, given every kind of line
// Each question for a file name (SAVE and READ after the IO choice, the GRID menu's WRIT and its
// AWRI and SWRI exports, TRACE's SAVE and READ, VDEN's SAVE and READ) is given a command word of the
// menu in force, a command word of the main menu, an empty line, a number and a real name, typed
// and from a command file. A name is taken; from a script any other line gives the question up,
// said naming the line, and runs as a command; typed, it is said and the name asked again.
namespace file_names {

struct NameQuestion {
  const char* name;
  Lines reach;        // from the main menu to the line that asks
  Lines back;         // back to the main menu once the question is done
  bool reading;
  const char* command;  // a command of the menu in force
};

const Lines kGridModel = Join({kSolvedModel, {"WIND 0 0 2 1", "GRID", "POTE", "GRID 2"}});

const NameQuestion kNameQuestions[] = {
    {"save_solution", Join({kSolvedModel, {"SAVE", "S"}}), {}, false, "TIME 12"},
    {"save_grid", Join({kGridModel, {"SAVE", "G"}}), {}, false, "TIME 12"},
    {"read_solution", Join({kSolvedModel, {"READ", "S"}}), {}, true, "TIME 12"},
    {"read_grid", Join({kGridModel, {"READ", "G"}}), {}, true, "TIME 12"},
    {"grid_writ", Join({kGridModel, {"GRID", "WRIT"}}), {"RETU"}, false, "HEAD"},
    {"grid_awri", Join({kGridModel, {"GRID", "AWRI", "GRID"}}), {"RETU", "RETU"}, false, "RETU"},
    {"grid_swri", Join({kGridModel, {"GRID", "SWRI", "GRID"}}), {"RETU", "RETU"}, false, "RETU"},
    {"trace_save", Join({kSolvedModel, {"WIND -100 -100 100 100", "TRAC", "CURS OFF", "SAVE"}}), {"RETU"}, false,
     "TOL 7"},
    {"trace_read", Join({kSolvedModel, {"WIND -100 -100 100 100", "TRAC", "CURS OFF", "READ"}}), {"RETU"}, true,
     "TOL 7"},
    {"vden_save", {"VDEN", "SAVE"}, {"RETU"}, false, "LAYE 1"},
    {"vden_read", {"VDEN", "READ"}, {"RETU"}, true, "LAYE 1"},
};

enum class Given { kMenuCommand, kMainCommand, kEmpty, kNumber, kName };
const char* const kGivenNames[] = {"menu_command", "main_command", "empty", "number", "name"};
constexpr const char* kName = "q_name.dat";

}  // namespace file_names

TEST(EveryFileNameQuestion, TakesOnlyANameTypedOrFromAScript) {
  using namespace file_names;
  const Lines tail = {"TIME 13"};
  const Lines end = {"STOP", "STOP"};
  Lines faults;
  int cases = 0;
  for (const NameQuestion& q : kNameQuestions) {
    for (const Given g : {Given::kMenuCommand, Given::kMainCommand, Given::kEmpty, Given::kNumber, Given::kName}) {
      const std::string answer = g == Given::kMenuCommand ? q.command
                                 : g == Given::kMainCommand ? "SOLV"
                                 : g == Given::kEmpty      ? ""
                                 : g == Given::kNumber     ? "5"
                                                           : kName;
      const bool name = g == Given::kName;
      const std::string word = answer.substr(0, answer.find(' '));
      for (const bool typed : {true, false}) {
        ++cases;
        every_line::FreshSession();
        for (const std::string f : {word, std::string(kName)})
          if (!f.empty() && std::filesystem::exists(f)) std::filesystem::remove(f);
        Outcome o;
        if (typed) {
          // A typed line that is no name is asked again, and so is a name not there to read: R gives up.
          const Lines giveUp = !name || q.reading ? Lines{"R"} : Lines{};
          o = RunSession(Join({q.reach, {answer}, giveUp, q.back, tail, end}));
        } else {
          std::string file;
          for (const std::string& l : Join({q.reach, {answer}, q.back})) file += l + "\n";
          WriteFile("q.cmd", file);
          o = RunSession(Join({{"SWIT", "CALL q.cmd"}, tail, {"RETU", "RETU"}, end}));
        }
        const std::string where = std::string(q.name) + (typed ? " typed " : " read ") + kGivenNames[static_cast<int>(g)] + " '" + answer + "': ";
        const long givenUp = every_line::Said(o.errors, "IS NO ANSWER; QUESTION GIVEN UP");
        const std::string namedLine = "+++LINE " + std::to_string(q.reach.size() + 1) + " OF q.cmd" + readers_msg::kNoAnswer;
        const bool taken = q.reading ? every_line::Said(o.errors, std::string("FILE ") + kName) > 0
                                     : std::filesystem::exists(kName);
        if (name && !taken) faults.push_back(where + "the name is not taken");
        if (!name && !word.empty() && std::filesystem::exists(word)) faults.push_back(where + "taken as a file name");
        if (!name && !typed && Count(o.errors, namedLine) != 1) faults.push_back(where + "not given up naming its line");
        if ((name || typed) && givenUp != 0) faults.push_back(where + "given up");
        if (typed && !name) {
          const long said = g == Given::kEmpty
                                ? every_line::Said(o.errors, q.reading ? files_msg::kOpfiluIllegal : files_msg::kCrfileIllegal)
                                : every_line::Said(o.errors, files_msg::kNoName);
          if (said != 1) faults.push_back(where + "not said");
        }
        if (typed) {
          const long asked = Count(o.console, q.reading ? files_msg::kOpfiluPrompt : files_msg::kCrfilePrompt);
          if (asked != (name && !q.reading ? 1 : 2)) faults.push_back(where + "asked " + std::to_string(asked) + " times");
        }
        if (Count(o.console, kTailRun) != 1) faults.push_back(where + "the session did not go on in the main menu");
      }
    }
  }
  std::printf("[ file names ] %d cases over %zu questions; left out: the MAP menu's SAVE and READ and FIPL's file "
              "(they need a map or a plot file the test host has none of), VDEN's WRIT ON (its name on its line), "
              "CALL and INPU names (their own rules: a name on the line or none), whether a script's line "
              "given up runs (a command file's messages are not shown; the session goes on)\n",
              cases, std::size(kNameQuestions));
  std::string listed;
  for (const std::string& f : faults) listed += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << listed;
}

}  // namespace questions_test
}  // namespace engine
