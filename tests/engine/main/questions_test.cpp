// The YES/NO questions of whole sessions: whether an existing file may be replaced (the solution
// file, a grid export, a pathline file, the log, an output echo), whether many contour levels are
// to be drawn, and the reset's "ARE YOU SURE?" beside them. Each is answered in every way: yes, no,
// an empty line, a line that is no answer (typed, and from a command file, where it gives the
// question up and runs as a command), a command file that ends inside the question, and the end of
// all input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/aquifer/well.hpp"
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
    if (*other.file != '\0' && other.file != q.file) EXPECT_EQ(ReadFile(other.file), kUsersFile) << other.file;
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
    if (*any.file != '\0') EXPECT_EQ(ReadFile(any.file), kUsersFile) << any.file;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryQuestion, YesNoQuestionAtTheEnd, testing::Range<std::size_t>(0, std::size(kQuestions)),
                         [](const testing::TestParamInfo<std::size_t>& info) { return kQuestions[info.param].name; });

}  // namespace questions_test
}  // namespace engine
