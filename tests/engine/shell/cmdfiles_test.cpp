#include "engine/shell/cmdfiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/aquifer/well.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/files.hpp"
#include "engine/main/mainmenu.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

using testing_support::OpenConsoleUnits;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Console units as after set-up.
class CommandFileTest : public testing::Test {
 protected:
  void SetUp() override { OpenConsoleUnits(); }
  // INPUT name [unit] as the SWITCH menu runs it.
  bool Input(const std::string& name, std::int32_t unit = 0) {
    SwitchState.unitGiven = ToLf(unit != 0);
    SwitchState.newUnit = unit;
    CommandLine.stringParameter.set(name);
    return SwitchInput(false);
  }
  std::string ReadLine() {
    TermIo(1, 1);
    return CommandLine.line.trimmed();
  }
};

class LineEndTest : public CommandFileTest, public testing::WithParamInterface<const char*> {};

// Unix, Windows and old Mac command files read alike; at the end the console is the input again.
TEST_P(LineEndTest, CommandFileIsReadLineByLineThenTheConsole) {
  const std::string eol = GetParam();
  WriteFile("cmds.txt", "time 4" + eol + "  tste 2" + eol + std::string(90, 'x') + eol);
  SwitchState.returnAfter = kTrue;
  ASSERT_TRUE(Input("cmds.txt"));
  EXPECT_EQ(IoChannels.channelUnit(1), 1);
  EXPECT_TRUE(IsTrue(IoChannels.echoOn(1)));  // lines read are shown on the console
  EXPECT_FALSE(IsTrue(IoChannels.channelOn(2)));
  EXPECT_EQ(ReadLine(), "time 4");
  EXPECT_EQ(ReadLine(), "  tste 2");
  EXPECT_EQ(CommandLine.line.view(), Text<80>("  tste 2").view());
  EXPECT_EQ(ReadLine(), "");  // text past column 80: not run, it stands as an empty line
  testing::internal::CaptureStdout();
  const std::string last = ReadLine();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(last, "RET");
  EXPECT_EQ(IoChannels.channelUnit(1), IoChannels.consoleInUnit);
  EXPECT_FALSE(UnitIsOpen(1));
  EXPECT_FALSE(IsTrue(IoChannels.echoOn(1)));
  EXPECT_EQ(IoChannels.echoUnit(1), 11);
  EXPECT_TRUE(IsTrue(IoChannels.channelOn(2)));
  host::Host().queued = {"typed"};
  EXPECT_EQ(ReadLine(), "typed");
}

INSTANTIATE_TEST_SUITE_P(Ends, LineEndTest, testing::Values("\n", "\r\n", "\r"));

TEST_F(CommandFileTest, InputTakesTheHomeUnitOrTheNamedOne) {
  WriteFile("a.txt", "first\n");
  ASSERT_FALSE(Input("a.txt", 20));
  EXPECT_EQ(IoChannels.channelUnit(1), 20);
  EXPECT_EQ(UnitFileName(20), "a.txt");
  WriteFile("b.txt", "second\n");
  ASSERT_FALSE(Input("b.txt"));  // read from a.txt: same unit, a.txt closed
  EXPECT_EQ(IoChannels.channelUnit(1), 20);
  EXPECT_EQ(UnitFileName(20), "b.txt");
  EXPECT_EQ(ReadLine(), "second");
}

TEST_F(CommandFileTest, InputOfAMissingFileKeepsThePreviousInput) {
  for (std::int32_t unit : {0, 20}) {
    host::Host().errorLines.clear();
    EXPECT_FALSE(Input("missing.txt", unit));
    EXPECT_EQ(IoChannels.channelUnit(1), IoChannels.consoleInUnit) << "unit " << unit;
    const std::vector<std::string> expected = {"FILE missing.txt", switch_msg::kInputMissing};
    EXPECT_EQ(host::Host().errorLines, expected);
    host::Host().queued = {"still the console"};
    EXPECT_EQ(ReadLine(), "still the console");
  }
}

TEST_F(CommandFileTest, InputOfAFileThatCannotBeOpenedKeepsThePreviousInput) {
  WriteFile("busy.txt", "x\n");
  ASSERT_EQ(OpenUnit(17, "busy.txt", FileStatus::kOld), 0);  // attached to another unit
  EXPECT_FALSE(Input("busy.txt"));
  EXPECT_EQ(IoChannels.channelUnit(1), IoChannels.consoleInUnit);
  ASSERT_FALSE(host::Host().errorLines.empty());
  EXPECT_EQ(host::Host().errorLines.back().substr(0, 34), "+++ERROR IN OPENING FILE:busy.txt ");
}

// A command file on the console's unit or on a unit that a channel or the log writes to would be
// overwritten by the next line written there: such a unit is refused and the input stays.
TEST_F(CommandFileTest, InputRefusesAUnitThatIsWrittenTo) {
  WriteFile("cmds.txt", "time 2\n");
  ASSERT_EQ(OpenUnit(4, "res.txt", FileStatus::kUnknown), 0);
  IoChannels.channelUnit(4) = 4;
  ASSERT_EQ(OpenUnit(30, "mylog.txt", FileStatus::kUnknown), 0);
  IoChannels.logUnit() = 30;
  IoChannels.logOn = kTrue;
  for (std::int32_t unit : {46, 4, 30}) {
    host::Host().errorLines.clear();
    EXPECT_FALSE(Input("cmds.txt", unit));
    EXPECT_EQ(IoChannels.channelUnit(1), IoChannels.consoleInUnit) << "unit " << unit;
    const std::vector<std::string> expected = {"+++CANNOT CLOSE UNIT " + FmtI(unit, 3) +
                                               " WHICH IS IN USE. PLEASE SPECIFY ALTERNATIVE+++"};
    EXPECT_EQ(host::Host().errorLines, expected);
  }
  EXPECT_TRUE(IsConsoleUnit(46));
  EXPECT_EQ(UnitFileName(4), "res.txt");
  EXPECT_EQ(UnitFileName(30), "mylog.txt");
  EXPECT_EQ(ReadFile("cmds.txt"), "time 2\n");
  SwitchState.returnAfter = kTrue;
  EXPECT_TRUE(Input("cmds.txt", 20));  // a free unit is taken
  EXPECT_EQ(ReadLine(), "time 2");
}

// CALL onto a level unit that the output was moved to: the called file is left alone, and the
// failed CALL abandons the command files as a failed open does.
TEST_F(CommandFileTest, CallRefusesALevelUnitThatIsWrittenTo) {
  WriteFile("outer.txt", "call inner.txt\n");
  WriteFile("inner.txt", "time 2\ntime 5\n");
  ASSERT_EQ(OpenUnit(32, "res.txt", FileStatus::kUnknown), 0);
  IoChannels.channelUnit(4) = 32;
  SwitchState.returnAfter = kTrue;
  ASSERT_TRUE(Input("outer.txt"));
  EXPECT_EQ(ReadLine(), "call inner.txt");
  ParseLine();
  host::Host().errorLines.clear();
  EXPECT_TRUE(CallCommand());
  EXPECT_EQ(host::Host().errorLines,
            std::vector<std::string>{"+++CANNOT CLOSE UNIT  32 WHICH IS IN USE. PLEASE SPECIFY ALTERNATIVE+++"});
  EXPECT_EQ(IoChannels.level, 1);
  EXPECT_TRUE(IsConsoleUnit(IoChannels.channelUnit(1)));  // outer.txt abandoned
  EXPECT_EQ(UnitFileName(32), "res.txt");
  EXPECT_EQ(ReadFile("inner.txt"), "time 2\ntime 5\n");
}

TEST_F(CommandFileTest, AFileLoadedByTheFrontEndTakesItsPathWithoutPrefix) {
  std::filesystem::create_directory("models");
  WriteFile("models/m.txt", "  return\n");
  IoPrefixes.prefix(1).set("elsewhere");
  IoPrefixes.length(1) = 9;
  host::Host().loadingFile = true;
  host::Host().loadFilePath = "models/m.txt";
  CommandLine.line.set("switch [long path placeholder] m.txt");
  ParseLine();
  SWITCH();
  EXPECT_EQ(UnitFileName(IoChannels.channelUnit(1)), "models/m.txt");
  EXPECT_EQ(ReadLine(), "  return");
}

TEST_F(CommandFileTest, AMissingStartUpFileChangesNothing) {
  SwitchFile(main_msg::kStartupFile);
  EXPECT_TRUE(host::Host().console.empty());
  EXPECT_EQ(IoChannels.channelUnit(1), IoChannels.consoleInUnit);
  EXPECT_EQ(IoChannels.level, 1);
}

TEST_F(CommandFileTest, CallNestsAndTheEndOfFileGoesBackOneLevel) {
  WriteFile("outer.txt", "call inner.txt\nreturn\nafter\n");
  WriteFile("inner.txt", "inside\n");
  SwitchState.returnAfter = kTrue;
  ASSERT_TRUE(Input("outer.txt"));
  EXPECT_EQ(ReadLine(), "call inner.txt");
  ParseLine();
  ASSERT_TRUE(CallCommand());
  EXPECT_EQ(IoChannels.level, 2);
  EXPECT_EQ(IoChannels.levelUnit(1), 1);
  EXPECT_EQ(IoChannels.channelUnit(1), 32);
  EXPECT_EQ(ReadLine(), "inside");
  // The end of inner.txt: outer.txt's next lines are SWITCH commands until RETURN.
  testing::internal::CaptureStdout();
  const std::string line = ReadLine();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(line, "RET");
  EXPECT_EQ(IoChannels.level, 1);
  EXPECT_FALSE(UnitIsOpen(32));
  EXPECT_EQ(ReadLine(), "after");
}

// [SECTION] A question left open by a called file
// A called file that ends inside a YES/NO question: the question is answered by the next line of
// the file that called it, at any depth, and the caller and the script run on after the answer.
struct LeftQuestion {
  const char* name;
  const char* lines;                 // the called file: its last command asks, then the file ends
  std::vector<std::string> yes, no;  // the caller's answer lines
  std::function<bool()> taken;       // what yes does and no does not
  const char* noSaid;                // the error line that says what no left undone ("" for none)
};

const LeftQuestion kLeftQuestions[] = {
    {"reset", "WELL\nGIVE\n0 0 100 0.2\nRETU\nRESE\n", {"YES"}, {"NO"}, [] { return WlCountGiven() == 0; }, ""},
    {"log", "SWIT\nLOG ON old.log\n", {"YES"}, {"NO"}, [] { return testing_support::ReadFile("old.log") != "old\n"; },
     switch_msg::kNotOpened},
    // No: the name is asked again, and r gives up.
    {"save", "SAVE\nS\nmodel.sol\n", {"YES"}, {"NO", "r"},
     [] { return testing_support::ReadFile("model.sol") != "old\n"; }, files_msg::kKept},
};

// Who calls the file that asks: the script itself (depth 1), a file the script entered by INPUT,
// or a chain of one or two more CALLed files.
enum class Caller { kScript, kInputFile, kDepth2, kDepth3 };
constexpr const char* kCallerNames[] = {"script", "input_file", "depth2", "depth3"};

// (question, caller, answered yes)
using LeftQuestionCase = std::tuple<std::size_t, Caller, bool>;

class QuestionLeftByACalledFile : public testing::TestWithParam<LeftQuestionCase> {};

TEST_P(QuestionLeftByACalledFile, IsAnsweredByTheCallersNextLine) {
  const auto [index, caller, yes] = GetParam();
  const LeftQuestion& q = kLeftQuestions[index];
  WriteFile("old.log", "old\n");
  WriteFile("model.sol", "old\n");
  WriteFile("asks.cmd", q.lines);
  // The caller answers and goes on: RETU leaves the menu that asked, TIME 7 is a main-menu command.
  std::vector<std::string> answered = {"SWIT", "CALL asks.cmd"};
  for (const auto& line : yes ? q.yes : q.no) answered.push_back(line);
  answered.insert(answered.end(), {"RETU", "TIME 7"});
  std::string file;
  for (const auto& line : answered) file += line + "\n";
  std::vector<std::string> script = {"SWIT"};
  switch (caller) {
    case Caller::kScript: script = answered; break;
    case Caller::kInputFile:
      // INPUT in the SWITCH menu: the file's first lines are SWITCH commands, up to its RETU.
      WriteFile("caller.cmd", "RETU\n" + file);
      script.push_back("INPUT caller.cmd");
      break;
    case Caller::kDepth2:
      WriteFile("caller.cmd", file);
      script.insert(script.end(), {"CALL caller.cmd", "RETU"});
      break;
    case Caller::kDepth3:
      WriteFile("caller.cmd", file);
      WriteFile("outer.cmd", "SWIT\nCALL caller.cmd\nRETU\n");
      script.insert(script.end(), {"CALL outer.cmd", "RETU"});
      break;
  }
  // The log that yes starts is closed before the next run.
  script.insert(script.end(), {"NSTE 3", "SWIT", "LOG OFF", "RETU", "STOP"});
  host::HostState& h = host::Host();
  h.console.clear();
  h.errorLines.clear();
  testing_support::RunScript(script);
  EXPECT_EQ(q.taken(), yes);
  EXPECT_EQ(CurrentTime(), 7.0) << "the caller runs on after the answer";
  EXPECT_EQ(StepCount(), 3) << "the script runs on after the caller";
  EXPECT_EQ(h.stopAnswers, 0) << "the script's own STOP ends the run";
  const std::vector<std::string> said = yes || *q.noSaid == '\0' ? std::vector<std::string>{}
                                                                   : std::vector<std::string>{q.noSaid};
  EXPECT_EQ(h.errorLines, said);
  EXPECT_EQ(IoChannels.level, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryQuestionAtEveryDepth, QuestionLeftByACalledFile,
    testing::Combine(testing::Range<std::size_t>(0, std::size(kLeftQuestions)),
                     testing::Values(Caller::kScript, Caller::kInputFile, Caller::kDepth2, Caller::kDepth3),
                     testing::Bool()),
    [](const testing::TestParamInfo<LeftQuestionCase>& info) {
      return std::string(kLeftQuestions[std::get<0>(info.param)].name) + "_" +
             kCallerNames[static_cast<int>(std::get<1>(info.param))] + (std::get<2>(info.param) ? "_yes" : "_no");
    });

}  // namespace
}  // namespace engine
