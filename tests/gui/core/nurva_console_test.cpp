// The engine console's protocol against the real engine, with a scripted event pump: lines typed
// one at a time give the console lines that the headless program prints for the same lines; the
// module path is replayed after the nested loop ended without a line; TRACE is entered and left;
// stored commands and command files run to their end.
#include "gui/core/NurvaConsole.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <tuple>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <string>
#include <vector>

#include "gui/core/External.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/ModelLists.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/gui/support/console_fakes.hpp"
#include "tests/support/fixtures.hpp"

namespace {

using testing_support::TrimRight;
using testing_support::ReadLines;

using console_testing::FakeView;
using console_testing::kLoseFocus;
using console_testing::ScriptedPump;

// What the headless program prints for the lines (in this test's working directory).
std::vector<std::string> HeadlessTranscript(const std::vector<std::string>& lines) {
  {
    std::ofstream script("typed.cmd");
    for (const auto& l : lines) script << l << '\n';
  }
  const std::string command = "'" NURVA_HEADLESS_PATH "' typed.cmd > typed.out 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadLines("typed.out");
}

class Console : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bridge_testing::CreateStorages());
    pump.console = &console;
    aem::SetExternalTargets({&console, &view, nullptr, &model, nullptr});
    console.SetUpEngine();
    view.setupDone = true;
    if (!startupFile.empty()) {
      std::ofstream("Initaem.dat") << startupFile;
      pump.script.assign(startupAnswers.begin(), startupAnswers.end());
    }
    console.InitializeEngine();
  }

  // Types the lines as a user would: a line while the engine is idle runs on the next update, the
  // lines after it are handed over from the nested loop.
  void Type(const std::vector<std::string>& lines) {
    pump.script.assign(lines.begin(), lines.end());
    while (!pump.script.empty() && !view.exitRequested) {
      std::string line = pump.script.front();
      pump.script.pop_front();
      if (line == kLoseFocus) continue;
      console.InputLine() = line;
      console.SubmitInput();
      console.Update();
      ASSERT_FALSE(console.InsideEngine());
    }
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> lines;
    for (const auto& l : console.Lines()) lines.push_back(TrimRight(l));
    return lines;
  }

  // A start-up command file and the lines typed while the engine reads it (none by default).
  std::string startupFile;
  std::vector<std::string> startupAnswers;
  FakeView view;
  ScriptedPump pump;
  aem::ModelLists model;
  aem::NurvaConsole console{pump, view};
};

// [SECTION] Scenario scripts as typed lines
class ConsoleScenario : public Console, public testing::WithParamInterface<const char*> {};

TEST_P(ConsoleScenario, ShowsTheHeadlessTranscript) {
  const std::string base = std::string(NURVA_SCENARIO_DIR) + "/" + GetParam();
  // The menus' help files, where HELP looks for them first.
  for (const auto& entry : std::filesystem::directory_iterator(NURVA_HELP_DIR)) {
    std::filesystem::copy_file(entry.path(), entry.path().filename(),
                                std::filesystem::copy_options::overwrite_existing);
  }
  std::vector<std::string> lines = ReadLines(base + ".cmd");
  // At the end of its input the headless program answers "stop", and shows it.
  lines.push_back("stop");
  Type(lines);
  // A script's refused line is named by its number; typed, it is "THIS LINE".
  std::vector<std::string> expected = ReadLines(base + ".out");
  for (auto& line : expected) {
    if (line.rfind("+++LINE ", 0) != 0) continue;
    const std::size_t end = line.find_first_not_of("0123456789", 8);
    if (end > 8 && end != std::string::npos && line[end] == ' ') line.replace(0, end, "+++THIS LINE");
  }
  EXPECT_EQ(Shown(), expected);
  EXPECT_FALSE(pump.nestedTwice);
  EXPECT_TRUE(view.exitRequested);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ConsoleScenario, testing::Values("aquifer_errors", "trace_menu", "switch_errors"));

// [SECTION] A model typed, solved and queried
const std::vector<std::string> kModel = {
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE", "0 0 200 0.5", "RETU", "REFE", "0 150 30", "RETU",
    "SOLV", "CHEC", "HEAD 50 50", "FOO", "RETU", "TRAC", "STAR", "HEAD 20 20", "RETU", "RETU",
};

TEST_F(Console, TypedModelMatchesTheHeadlessProgram) {
  std::vector<std::string> lines = kModel;
  lines.push_back("STOP");
  const std::vector<std::string> expected = HeadlessTranscript(lines);
  Type(lines);
  EXPECT_EQ(Shown(), expected);
  EXPECT_GT(console.ErrorCount(), 0);  // FOO in CHECK
}

TEST_F(Console, FocusLostClimbsOutAndTheModulePathIsReplayed) {
  // The nested loop ends without a line in AQUIFER and in WELL: the engine takes an empty line and
  // climbs out; the next typed line is handed over after the module path was replayed, and the
  // console shows what the headless program prints for the lines alone.
  Type({"AQUI", "PERM 10", kLoseFocus});
  EXPECT_EQ(console.Entry(), aem::NurvaEntry::User);
  EXPECT_FALSE(console.InsideEngine());
  EXPECT_EQ(pump.subLoops, 2);
  EXPECT_EQ(console.ModulePath(), "aqui#");
  Type({"THIC 20", "BASE 0", "RETU", "WELL", kLoseFocus});
  EXPECT_EQ(console.ModulePath(), "well#");
  Type({"GIVE", "0 0 200 0.5", "RETU", "REFE", "0 150 30", "RETU", "SOLV", "CHEC", "HEAD 50 50", "WELL",
        kLoseFocus});
  EXPECT_EQ(console.ModulePath(), "check#well#");
  Type({"RANG GIVE 1", "RETU", "RETU", "STOP"});
  EXPECT_FALSE(pump.nestedTwice);

  const std::vector<std::string> expected = HeadlessTranscript(
      {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE", "0 0 200 0.5", "RETU", "REFE", "0 150 30",
       "RETU", "SOLV", "CHEC", "HEAD 50 50", "WELL", "RANG GIVE 1", "RETU", "RETU", "STOP"});
  EXPECT_EQ(Shown(), expected);
}

// [SECTION] TRACE through its own entries
TEST_F(Console, EnterAndLeaveTrace) {
  std::vector<std::string> lines = kModel;
  lines.resize(13);  // up to SOLV
  Type(lines);
  ASSERT_FALSE(console.InTrace());
  console.EnterTrace();
  EXPECT_TRUE(console.InTrace());
  EXPECT_NE(std::find(console.Lines().begin(), console.Lines().end(), "trace"), console.Lines().end());
  const std::size_t before = console.Lines().size();
  Type({"HEAD 20 20", kLoseFocus});
  EXPECT_TRUE(console.InTrace());
  EXPECT_GT(console.Lines().size(), before);
  EXPECT_EQ(console.RepeatableTraceCommand(), "HEAD 20 20");
  const std::size_t afterHead = console.Lines().size();
  console.RepeatTraceCommand();
  EXPECT_GT(console.Lines().size(), afterHead);
  EXPECT_TRUE(console.ExitTrace());
  EXPECT_FALSE(console.InTrace());
  // The prompt run after leaving shows the main menu's prompt.
  EXPECT_EQ(console.Lines().back().rfind("\\\\\\ Main Menu;", 0), 0u) << console.Lines().back();
  EXPECT_EQ(console.ModulePath(), "");
  EXPECT_FALSE(console.ExitTrace());
  EXPECT_TRUE(view.popups.empty());
}

TEST_F(Console, RepeatWithoutTraceCommandShowsTheError) {
  console.RepeatTraceCommand();
  ASSERT_EQ(view.popups.size(), 1u);
  EXPECT_EQ(view.popups[0].title, "Error");
  EXPECT_EQ(view.popups[0].text, aem::console_msg::kNoRepeatableTraceCommand);
}

// [SECTION] Stored commands
TEST_F(Console, StoredCommandRunsToItsEndWithoutWaiting) {
  console.RunCommand("AQUI");
  EXPECT_EQ(pump.subLoops, 0);
  EXPECT_FALSE(console.InsideEngine());
  EXPECT_EQ(console.Entry(), aem::NurvaEntry::User);
  console.RunCommand("PERM 10");
  EXPECT_EQ(pump.subLoops, 0);
}

TEST_F(Console, StoredCommandRefusedInSectionMode) {
  console.SetSectionMode(true);
  const std::size_t lines = console.Lines().size();
  console.RunCommand("solve");
  ASSERT_EQ(view.popups.size(), 1u);
  EXPECT_EQ(view.popups[0].text, "Cannot run command 'solve' while in section mode.");
  EXPECT_EQ(console.Lines().size(), lines);
}

// [SECTION] Command files
TEST_F(Console, CommandFileWithTwoBadLines) {
  {
    std::ofstream f("bad.cmd");
    f << "AQUI\nPERM 10\nFOO\nBAR 1\nRETU\n";
  }
  console.LoadFileIntoNURVA(std::filesystem::current_path() / "bad.cmd");
  EXPECT_EQ(console.ErrorCount(), 2);
  ASSERT_EQ(view.popups.size(), 1u);
  EXPECT_EQ(view.popups[0].title, "Error");
  EXPECT_EQ(view.popups[0].text,
            "2 error(s) occured while opening file:\n\nbad.cmd\n\nSee Command Console for details.");
  EXPECT_EQ(view.calculatingShown, 1);
  EXPECT_EQ(view.fileLoadsEnded, 1);
  EXPECT_FALSE(console.LoadingFile());
  EXPECT_EQ(console.ErrorLines().size(), 2u);
  for (const auto& e : console.ErrorLines()) {
    EXPECT_NE(std::find(console.Lines().begin(), console.Lines().end(), e), console.Lines().end()) << e;
  }
  EXPECT_EQ(pump.subLoops, 0);
}

// A file that ends inside a YES/NO question (the reset's "ARE YOU SURE?", a new layer) leaves the
// question to the user: it is shown in the console, the load waits for the typed answer (a wrong one
// asks again) and then climbs out.
TEST_F(Console, CommandFileEndingInAQuestionLeavesItToTheUser) {
  const std::string wellModel = "  return\nAQUI\nPERM 10\nRETU\nWELL\nGIVE\n0 0 100 0.3\nRETU\n";
  struct Case {
    const char* what;
    std::string lastLine;
    std::vector<std::string> answers;
    int wells, layers;
    const char* outcome;
  };
  const Case cases[] = {
      {"reset answered yes", "RESE", {"y"}, 0, 1, "ACTION TAKEN"},
      {"reset answered no", "RESE", {"NO"}, 1, 1, "NO ACTION TAKEN"},
      {"reset answered wrongly, then yes", "RESE", {"x", "Y"}, 0, 1, "ACTION TAKEN"},
      // Last: the layer stays.
      {"new layer answered yes", "LAYE 2", {"y"}, 1, 2, "ACTION TAKEN"},
  };
  const std::string asked = "ARE YOU SURE? PLEASE ANSWER YES OR NO";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream("start.cmd") << "  return\nRESE\nY\n";
    console.LoadFileIntoNURVA(std::filesystem::current_path() / "start.cmd");
    ASSERT_EQ(aem::ENGwlcountgiven(), 0);
    std::ofstream("question.cmd") << wellModel << c.lastLine << "\n";
    pump.subLoops = 0;
    view.fileLoadsEnded = 0;
    const std::size_t before = console.Lines().size();
    pump.script.assign(c.answers.begin(), c.answers.end());

    console.LoadFileIntoNURVA(std::filesystem::current_path() / "question.cmd");

    EXPECT_TRUE(pump.script.empty()) << "every answer was taken";
    EXPECT_EQ(pump.subLoops, static_cast<int>(c.answers.size()));
    EXPECT_EQ(aem::ENGwlcountgiven(), c.wells);
    EXPECT_EQ(aem::ENGlayercount(), c.layers);
    const std::vector<std::string> shown(console.Lines().begin() + static_cast<std::ptrdiff_t>(before),
                                         console.Lines().end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), asked), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), c.outcome), shown.end());
    EXPECT_FALSE(console.InsideEngine() || console.LoadingFile() || console.AwaitingAnswer());
    EXPECT_EQ(console.Entry(), aem::NurvaEntry::User);
    EXPECT_EQ(view.fileLoadsEnded, 1);
  }
}

// The question of a typed RESE whose wait ended without a line (the window lost focus) is not
// climbed out of: it goes back to the user, whose answer is taken.
TEST_F(Console, ATypedQuestionLeftWithoutAnAnswerGoesBackToTheUser) {
  Type({"WELL", "GIVE", "0 0 100 0.3", "RETU", "RESE", kLoseFocus, "Y"});
  EXPECT_EQ(aem::ENGwlcountgiven(), 0);
  EXPECT_NE(std::find(console.Lines().begin(), console.Lines().end(), "ACTION TAKEN"), console.Lines().end());
  EXPECT_FALSE(pump.nestedTwice);
  EXPECT_FALSE(console.InsideEngine() || console.AwaitingAnswer());
}

class StartupQuestion : public Console {
 protected:
  StartupQuestion() {
    startupFile = "RETU\nWELL\nGIVE\n0 0 100 0.3\nRETU\nRESE\n";
    startupAnswers = {"n"};
  }
};

// The start-up file's question waits for the user as well; the initialisation then ends.
TEST_F(StartupQuestion, IsLeftToTheUser) {
  EXPECT_TRUE(pump.script.empty());
  EXPECT_EQ(pump.subLoops, 1);
  EXPECT_EQ(aem::ENGwlcountgiven(), 1);
  EXPECT_NE(std::find(console.Lines().begin(), console.Lines().end(), "NO ACTION TAKEN"), console.Lines().end());
  EXPECT_FALSE(console.InsideEngine() || console.Initializing() || console.AwaitingAnswer());
}

// Every YES/NO question of the engine, left open at the end of a start-up file or of a file
// opened from the Project menu, is shown in the console and waits for the typed answer, which
// decides: the end of the file answers nothing.
struct OpenQuestion {
  const char* what;
  const char* lines;   // the file's last lines, after a model with one well
  const char* asked;   // the question's line in the console
  // What "yes" does and "no" does not, seen in the files or the engine, or in the console's lines.
  std::function<bool(const std::vector<std::string>&)> taken;
};

std::string FileText(const std::string& name) {
  std::ifstream in(name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const OpenQuestion kOpenQuestions[] = {
    {"reset", "RESE\n", "ARE YOU SURE? PLEASE ANSWER YES OR NO", [](const auto&) { return aem::ENGwlcountgiven() == 0; }},
    {"new layer", "LAYE 2\n", "ARE YOU SURE? PLEASE ANSWER YES OR NO", [](const auto&) { return aem::ENGlayercount() == 2; }},
    {"log over an existing file", "SWIT\nLOG ON old.log\n", "FILE ALREADY EXISTS; DELETE ? PLEASE ANSWER YES OR NO",
     [](const auto&) { return FileText("old.log") != "old\n"; }},
    {"solution file over an existing file", "SAVE\nS\nmodel.sol\n",
     "ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO", [](const auto&) { return FileText("model.sol") != "old\n"; }},
    {"more than a hundred contour levels", "SOLV\nWIND -100 -100 100 100\nGRID 10\nPLOT\n5 0.001\n",
     "IF YOU WANT THESE PLOTTED, ENTER YES; OTHERWISE PRESS ENTER",
     [](const std::vector<std::string>& shown) {
       return std::count(shown.begin(), shown.end(), "+++ PLOT LEVELS NOT SPECIFIED: ABORTED +++") == 0;
     }},
};

// (question, left open by the start-up file rather than by Project > Open, answered yes)
using OpenQuestionCase = std::tuple<std::size_t, bool, bool>;

class QuestionLeftOpen : public Console, public testing::WithParamInterface<OpenQuestionCase> {
 protected:
  static constexpr const char* kModel = "RETU\nAQUI\nPERM 10\nTHIC 10\nBASE 0\nRETU\nREFE\n0 0 10\nRETU\n"
                                        "WELL\nGIVE\n20 10 100 0.5\nRETU\n";
  const OpenQuestion& question() const { return kOpenQuestions[std::get<0>(GetParam())]; }
  bool atStartup() const { return std::get<1>(GetParam()); }
  std::string answer() const { return std::get<2>(GetParam()) ? "yes" : "no"; }
  void SetUp() override {
    std::ofstream("old.log") << "old\n";
    std::ofstream("model.sol") << "old\n";
    if (atStartup()) {
      startupFile = std::string(kModel) + question().lines;
      startupAnswers = {answer()};
    }
    Console::SetUp();
  }
};

TEST_P(QuestionLeftOpen, IsAskedInTheConsoleAndTheTypedAnswerTaken) {
  const OpenQuestion& q = question();
  std::size_t before = 0;
  if (!atStartup()) {
    std::ofstream("question.dat") << kModel << q.lines;
    pump.script = {answer()};
    pump.subLoops = 0;
    before = console.Lines().size();
    console.LoadFileIntoNURVA(std::filesystem::current_path() / "question.dat");
    EXPECT_EQ(view.fileLoadsEnded, 1);
  }
  EXPECT_TRUE(pump.script.empty()) << "the answer was typed";
  EXPECT_EQ(pump.subLoops, 1);
  const std::vector<std::string> shown(console.Lines().begin() + static_cast<std::ptrdiff_t>(before),
                                       console.Lines().end());
  EXPECT_EQ(std::count(shown.begin(), shown.end(), q.asked), 1) << "the question is shown once";
  EXPECT_EQ(q.taken(shown), std::get<2>(GetParam()));
  EXPECT_FALSE(console.InsideEngine() || console.LoadingFile() || console.Initializing() || console.AwaitingAnswer());
  EXPECT_EQ(console.Entry(), aem::NurvaEntry::User);
}

INSTANTIATE_TEST_SUITE_P(EveryYesNoQuestion, QuestionLeftOpen,
                         testing::Combine(testing::Range<std::size_t>(0, std::size(kOpenQuestions)), testing::Bool(),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<OpenQuestionCase>& info) {
                           std::string name = kOpenQuestions[std::get<0>(info.param)].what;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name + (std::get<1>(info.param) ? "_startup" : "_opened") +
                                  (std::get<2>(info.param) ? "_yes" : "_no");
                         });

// A file that the opened file CALLs and that ends inside a question: the opened file's next line
// answers it and the load runs on; the console asks nothing.
TEST_F(Console, AQuestionLeftByACalledFileIsAnsweredByTheCallersNextLine) {
  std::ofstream("asks.cmd") << "WELL\nGIVE\n20 10 100 0.5\nRETU\nRESE\n";
  std::ofstream("caller.dat") << "SWIT\nCALL asks.cmd\nyes\nRETU\nTIME 7\n";
  // Typed only if the console asked.
  pump.script = {"no"};
  pump.subLoops = 0;
  console.LoadFileIntoNURVA(std::filesystem::current_path() / "caller.dat");
  EXPECT_EQ(view.fileLoadsEnded, 1);
  EXPECT_EQ(pump.subLoops, 0) << "no typed answer was waited for";
  EXPECT_EQ(pump.script.size(), 1u);
  EXPECT_EQ(aem::ENGwlcountgiven(), 0) << "yes was taken";
  const std::vector<std::string> shown = Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "CURRENT TIME IS   0.70000E+01  UNITS"), 1);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "+++ILLEGAL COMMAND IN SWITCH+++"), 0);
  EXPECT_FALSE(console.InsideEngine() || console.LoadingFile() || console.AwaitingAnswer());
}

TEST_F(Console, MissingCommandFileGivesTheEngineErrorsAndTheCount) {
  console.LoadFileIntoNURVA(std::filesystem::current_path() / "nothere.cmd");
  EXPECT_GT(console.ErrorCount(), 0);
  ASSERT_EQ(view.popups.size(), 1u);
  EXPECT_EQ(view.popups[0].text.rfind(std::to_string(console.ErrorCount()) + " error(s) occured", 0), 0u)
      << view.popups[0].text;
}

TEST_F(Console, PathsUpTo72CharactersGoWholeLongerOnesByName) {
  // SWITCH gets the whole path up to 72 characters; a longer one by its file name, and the engine
  // then takes the whole path from the front end. Both files are read.
  const std::string cwd = std::filesystem::current_path().string();
  ASSERT_LT(cwd.size() + 12, 72u) << cwd;
  for (const std::size_t length : {std::size_t{72}, std::size_t{73}}) {
    const std::string dirName(length - cwd.size() - 10, length == 72 ? 'a' : 'b');  // "/" + dir + "/long.cmd"
    const std::filesystem::path dir = std::filesystem::path(cwd) / dirName;
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "long.cmd";
    ASSERT_EQ(file.string().size(), length);
    {
      std::ofstream f(file);
      f << "AQUI\nFOO\nRETU\n";
    }
    console.LoadFileIntoNURVA(file);
    EXPECT_EQ(console.ErrorCount(), 1) << length;
    // The command as the engine echoes it (every one of the 80 columns read).
    const std::string command =
        (length == 72 ? "switch " + file.string() : "switch [long path placeholder] long.cmd").substr(0, 80);
    EXPECT_NE(std::find(console.Lines().begin(), console.Lines().end(), command), console.Lines().end()) << command;
  }
}

// [SECTION] The protocol's own rules (the engine is not run)
class Protocol : public testing::Test {
 protected:
  FakeView view;
  ScriptedPump pump;
  aem::NurvaConsole console{pump, view};
};

TEST_F(Protocol, ModulePathOfTwoKeywordsIsReplayedThenTheLine) {
  pump.console = &console;
  console.SetInsideEngine(true);
  console.SetPrompt("chec#well#");
  console.SetEntry(aem::NurvaEntry::Path);
  console.InputLine() = "INPU";
  console.SubmitInput();
  EXPECT_EQ(console.PullAndPrepareCommand(), "chec");
  EXPECT_EQ(console.PullAndPrepareCommand(), "well");
  EXPECT_EQ(console.Entry(), aem::NurvaEntry::Path);
  EXPECT_EQ(console.PullAndPrepareCommand(), "INPU");
  EXPECT_EQ(console.Entry(), aem::NurvaEntry::User);
  EXPECT_EQ(pump.subLoops, 0);
}

// Past the five words of the return path (a deeper menu) "ret" goes on up to a bound; an engine that
// reads on after that is not answered "ret" again.
TEST_F(Protocol, ReturnWordsGoOnPastFiveUpToABound) {
  console.SetInsideEngine(true);
  console.SetEntry(aem::NurvaEntry::Return);
  for (int i = 0; i < aem::kMaxReturnWords; ++i) ASSERT_EQ(console.PullAndPrepareCommand(), "ret") << i;
  EXPECT_THROW(console.PullAndPrepareCommand(), std::runtime_error);
  // Once the engine has returned, the console is back in User mode.
  console.SetInsideEngine(false);
  console.PromptIfDue();
  EXPECT_EQ(console.Entry(), aem::NurvaEntry::User);
}

// Where nobody can type (before the window is set up) a question that no "ret" ends stops the
// program; once the program is ending it is answered "n" once, so that the engine can return.
TEST_F(Protocol, AQuestionNoRetEndsIsAnsweredNoOnlyWhenTheProgramEnds) {
  console.SetInsideEngine(true);
  view.exitRequested = true;
  console.SetEntry(aem::NurvaEntry::Return);
  for (int i = 0; i < aem::kMaxReturnWords; ++i) ASSERT_EQ(console.PullAndPrepareCommand(), "ret") << i;
  EXPECT_EQ(console.PullAndPrepareCommand(), "n");
  for (int i = 0; i < aem::kMaxReturnWords; ++i) ASSERT_EQ(console.PullAndPrepareCommand(), "ret") << i;
  EXPECT_THROW(console.PullAndPrepareCommand(), std::runtime_error);
  EXPECT_EQ(pump.subLoops, 0);
}

// Lines typed while the engine works without reading wait in order, each handed at a read; one the
// run leaves is run after it, with no prompt run taking its place.
TEST_F(Protocol, LinesTypedWhileTheEngineWorksWaitInOrder) {
  console.SetInsideEngine(true);
  for (const char* line : {"TITL", "A TITLE", "WELL"}) {
    console.InputLine() = line;
    console.SubmitInput();
  }
  EXPECT_EQ(console.PullAndPrepareCommand(), "TITL");
  EXPECT_EQ(console.PullAndPrepareCommand(), "A TITLE");
  EXPECT_EQ(console.PendingLine(), "WELL");
  console.SetInsideEngine(false);
  console.DisplayCommandPrompt();
  EXPECT_EQ(console.PendingLine(), "WELL");
  EXPECT_TRUE(console.SubmittedLineWaits());
  EXPECT_EQ(pump.subLoops, 0);
}

TEST_F(Protocol, TraceIsNotLeftFromInsideAnEngineRun) {
  console.SetTraceMode(true);
  console.SetInsideEngine(true);
  EXPECT_FALSE(console.ExitTrace());
  EXPECT_TRUE(console.InTrace());
  EXPECT_EQ(console.PendingLine(), std::nullopt);
}

TEST_F(Protocol, TraceCommandWhileTheEngineRunsIsQueued) {
  console.SetInsideEngine(true);
  console.RunTraceCommand("0 0 TRAC");
  EXPECT_EQ(console.QueuedTraceCommand(), "0 0 TRAC");
  console.Update();  // still running: nothing
  EXPECT_EQ(console.QueuedTraceCommand(), "0 0 TRAC");
}

TEST_F(Protocol, LinesTypedInTraceAreRepeatableUntilSectionInput) {
  console.SetTraceMode(true);
  console.InputLine() = "  HEAD 1 2   ";
  console.SubmitInput();
  EXPECT_EQ(console.PendingLine(), "  HEAD 1 2");
  EXPECT_TRUE(console.SubmittedLineWaits());
  EXPECT_EQ(console.RepeatableTraceCommand(), "  HEAD 1 2");
  console.SetSectionInput(true);
  EXPECT_EQ(console.RepeatableTraceCommand(), std::nullopt);
  console.SetTraceMode(false);
  console.InputLine() = "AQUI";
  console.SubmitInput();
  EXPECT_EQ(console.RepeatableTraceCommand(), std::nullopt);
}

// [SECTION] Typed lines
TEST_F(Console, LongTypedLineIsCutAndEmptyLineHandedOver) {
  const std::string longLine = "-50 -50       50 -50       50 50       -50 50" + std::string(35, ' ') + "-0.01";
  const std::vector<std::string> lines = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "AREL", "GIVE", longLine,
                                          "", "RETU", "STOP"};
  std::vector<std::string> expected = HeadlessTranscript(lines);
  // The script's line 8 is refused by its number there; typed, it is "THIS LINE".
  for (std::string& line : expected)
    if (line.rfind("+++LINE 8 GOES", 0) == 0) line.replace(0, 9, "+++THIS LINE");
  Type(lines);
  EXPECT_EQ(Shown(), expected);
}

}  // namespace
