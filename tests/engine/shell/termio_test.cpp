/*
 * Drives the engine's line input and output through TermIo and compares what reaches the host
 * console record, the log file and the echo files. For output, a test fills MessageLines and
 * passes a channel and a line count; for input, it queues text on the host or points channel 1 at
 * an open file, calls TermIo(1, 1) and looks at CommandLine.line. Units, switches, message lines
 * and the host record are shared global state, so each fixture test starts from SetUp. Log and
 * echo units are closed before their files are read, which puts those checks at the end of a test.
 */
#include "engine/shell/termio.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace {

using host::ConsoleLine;
using host::LineKind;
using testing_support::OpenConsoleUnits;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Looks at the whole message buffer, so a line left behind beyond the count given to TermIo is
// found too.
bool AllMessageLinesBlank() {
  for (const auto& line : MessageLines)
    if (!line.isBlank()) return false;
  return true;
}

// Console units as after set-up, and a log file on the log unit.
class SwitchboardTest : public testing::Test {
 protected:
  void SetUp() override {
    OpenConsoleUnits();
    ASSERT_EQ(OpenUnit(IoChannels.logUnit(), "log.txt", FileStatus::kUnknown), 0);
    IoChannels.logOn = kTrue;
  }
  // Closes the unit first so that the file is complete when it is read. Call it after the last
  // TermIo whose lines should be in the log.
  std::string Log() {
    CloseUnit(IoChannels.logUnit());
    return ReadFile("log.txt");
  }
  // Hands out the host's live record, not a copy: lines shown after the call appear in it as well.
  std::vector<ConsoleLine>& Console() { return host::Host().console; }
};

// One row of the routing table. The last three fields are expectations: the console lines, whether
// the two sent lines are in the log, and the host's error count after one call.
struct RouteCase {
  const char* name;
  std::int32_t channel;
  bool driven;        // console mode 1: the front end drives the engine
  bool channelOn;
  std::vector<ConsoleLine> console;
  bool logged;
  int errorsCounted;
};

class ChannelRoutingTest : public SwitchboardTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(ChannelRoutingTest, WritesWhereTheChannelGoes) {
  const RouteCase& c = GetParam();
  host::Host().consoleModeOverride = c.driven ? 1 : 0;
  if (c.channel > 1) IoChannels.channelOn(c.channel) = ToLf(c.channelOn);
  MessageLines(1).set("FIRST LINE");
  MessageLines(2).set("second   ");
  // The count passed below is 2, so this third line must appear nowhere, yet it must be blanked
  // with the others.
  MessageLines(3).set("not sent");
  TermIo(c.channel, 2);
  EXPECT_TRUE(AllMessageLinesBlank());
  EXPECT_EQ(Console(), c.console);
  EXPECT_EQ(Log(), c.logged ? "FIRST LINE\nsecond\n" : "");
  EXPECT_EQ(host::Host().errorCount, c.errorsCounted);
}

const std::vector<ConsoleLine> kOutput = {{LineKind::kOutput, "FIRST LINE", true}, {LineKind::kOutput, "second", true}};
const std::vector<ConsoleLine> kErrors = {{LineKind::kError, "FIRST LINE", true}, {LineKind::kError, "second", true}};

// Switching a channel off keeps its lines from the console but not from the log. Being driven
// silences channel 2 in both places and leaves channels 3 and 4 as they were. An error is counted
// when it is shown: "errorsOff" expects 0 although its lines are logged.
INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelRoutingTest,
    testing::Values(RouteCase{"messages", 2, false, true, kOutput, true, 0},
                    RouteCase{"messagesDriven", 2, true, true, {}, false, 0},
                    RouteCase{"messagesOff", 2, false, false, {}, true, 0},
                    RouteCase{"errors", 3, false, true, kErrors, true, 1},
                    RouteCase{"errorsDriven", 3, true, true, kErrors, true, 1},
                    RouteCase{"errorsOff", 3, false, false, {}, true, 0},
                    RouteCase{"output", 4, false, true, kOutput, true, 0},
                    RouteCase{"outputDriven", 4, true, true, kOutput, true, 0},
                    RouteCase{"outputOff", 4, false, false, {}, true, 0}),
    [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST_F(SwitchboardTest, EchoFilesGetTheirChannelsLines) {
  for (std::int32_t ch = 2; ch <= 4; ++ch) {
    ASSERT_EQ(OpenUnit(IoChannels.echoUnit(ch), "echo" + std::to_string(ch) + ".txt", FileStatus::kUnknown), 0);
    IoChannels.echoOn(ch) = kTrue;
  }
  // A separate loop, so that the three echo files are open before the first line is sent; a line
  // echoed to the wrong channel's file would then show up there.
  for (std::int32_t ch = 2; ch <= 4; ++ch) {
    // The digit names the channel: channel 2 sends a row of '2', channel 3 a row of '3', and so
    // on.
    MessageLines(1).set(std::string(80, static_cast<char>('0' + ch)));  // 80 characters: 78 are written
    TermIo(ch, 1);
  }
  for (std::int32_t ch = 2; ch <= 4; ++ch) {
    CloseUnit(IoChannels.echoUnit(ch));
    EXPECT_EQ(ReadFile("echo" + std::to_string(ch) + ".txt"), std::string(78, static_cast<char>('0' + ch)) + "\n");
  }
  EXPECT_EQ(Log(), std::string(78, '2') + "\n" + std::string(78, '3') + "\n" + std::string(78, '4') + "\n");
  // Stops the test here if lines are missing, since the next check indexes the vector.
  ASSERT_EQ(Console().size(), 3u);
  EXPECT_EQ(Console()[1].text, std::string(78, '3'));
}

TEST_F(SwitchboardTest, ATypedLineIsReadPaddedAndShownAsTyped) {
  host::Host().queued = {"well 10, 20", std::string(80, 'w') + "    "};
  TermIo(1, 1);
  // The untrimmed view is compared with a padded Text<80>, so leftovers of an earlier line behind
  // the text would fail the test.
  EXPECT_EQ(CommandLine.line.view(), Text<80>("well 10, 20").view());
  // Takes the second queued line, 80 characters and 4 blanks, by way of GetCommand instead of a
  // direct TermIo call.
  GetCommand();
  EXPECT_EQ(CommandLine.line.view(), std::string(80, 'w'));
  EXPECT_TRUE(AllMessageLinesBlank());
  // Blanks after column 80 are no text: nothing is said; the echo and the log show all 80 columns.
  const std::vector<ConsoleLine> expected = {{LineKind::kOutput, "well 10, 20", true},
                                             {LineKind::kOutput, std::string(80, 'w'), true}};
  EXPECT_EQ(Console(), expected);
  EXPECT_EQ(Log(), "well 10, 20\n" + std::string(80, 'w') + "\n");
  EXPECT_EQ(host::Host().errorCount, 0);
}

// A line whose text goes on past column 80 is not run: it is echoed with its 80 columns, refused
// with the last column of its text (and, from a command file, its number there), and stands as an
// empty line. Blanks, tabs and a carriage return after column 80 are no text; a comment that
// begins within the 80 columns may run on.
struct LongLineCase {
  const char* name;
  std::string line;
  bool refused;
  // Counted from 1, with a tab as one column. It is 0 in the rows that are not refused, where it
  // is not looked at.
  std::int32_t textEnd;  // the column the refusal names
};

class LongLineTest : public SwitchboardTest, public testing::WithParamInterface<LongLineCase> {};

// The last value stands in columns 77 to 81. Cut at column 80 it would read -0.0 instead of -0.01,
// still a valid number, so the loss would go unnoticed without the refusal.
const std::string kArel = "-50 -50       50 -50       50 50       -50 50                               -0.01";
// Four numbers of 24 characters and three blanks make 99 columns. The fourth number starts in
// column 76, so 80 columns would keep "3.000" and lose its exponent, turning 0.3 into 3.
const std::string kWell99 =
    "1.000000000000000000e+02 2.000000000000000000e+02 4.000000000000000000e+02 3.000000000000000000e-01";

TEST_P(LongLineTest, AtTheConsole) {
  const LongLineCase& c = GetParam();
  host::Host().queued = {c.line};
  TermIo(1, 1);
  const std::string echo = Text<80>(std::string_view(c.line).substr(0, 80)).trimmed();
  // The echo comes before the refusal, so the user sees the line that the message is about.
  std::vector<ConsoleLine> expected = {{LineKind::kOutput, echo, true}};
  if (c.refused) {
    const std::string said = std::string(termio_msg::kLineTooLongHere) + termio_msg::kLineTooLong1 +
                             std::to_string(c.textEnd) + termio_msg::kLineTooLong2;
    expected.push_back({LineKind::kError, said, true});
    EXPECT_TRUE(CommandLine.line.isBlank());
    ParseLine();
    EXPECT_TRUE(IsTrue(ParserState.empty));  // read on as an empty line
  } else {
    EXPECT_EQ(CommandLine.line.view(), Text<80>(std::string_view(c.line).substr(0, 80)).view());
  }
  EXPECT_EQ(Console(), expected);
  EXPECT_EQ(host::Host().errorCount, c.refused ? 1 : 0);
}

TEST_P(LongLineTest, InACommandFile) {
  const LongLineCase& c = GetParam();
  // The tested line is the second of three: the refusal must give 2 as its number, and the line
  // after it shows that reading goes on. The carriage returns check that a line end of this form
  // does not count as text past column 80.
  WriteFile("cmds.txt", "time 2\r\n" + c.line + "\r\ntime 3\r\n");
  ASSERT_EQ(OpenUnit(1, "cmds.txt", FileStatus::kOld), 0);
  // Channel 1 now reads from unit 1 instead of the console.
  IoChannels.channelUnit(1) = 1;
  ASSERT_EQ(OpenUnit(IoChannels.echoUnit(1), "echo1.txt", FileStatus::kUnknown), 0);
  IoChannels.echoOn(1) = kTrue;
  TermIo(1, 1);
  TermIo(1, 1);
  const std::string echo = Text<80>(std::string_view(c.line).substr(0, 80)).trimmed();
  // Starts empty, unlike at the console: a line from a file is not shown there, so a refusal is
  // the one thing expected.
  std::vector<ConsoleLine> expected;
  if (c.refused) {
    const std::string said = std::string(termio_msg::kLineTooLongAt) + "2" + termio_msg::kLineTooLongOf + "cmds.txt" +
                             termio_msg::kLineTooLong1 + std::to_string(c.textEnd) + termio_msg::kLineTooLong2;
    expected.push_back({LineKind::kError, said, true});
    EXPECT_TRUE(CommandLine.line.isBlank());
  } else {
    EXPECT_EQ(CommandLine.line.view(), Text<80>(std::string_view(c.line).substr(0, 80)).view());
  }
  EXPECT_EQ(Console(), expected);
  TermIo(1, 1);
  EXPECT_EQ(CommandLine.line.trimmed(), "time 3");
  CloseUnit(IoChannels.echoUnit(1));
  // The refused line is echoed to the file with its 80 columns although the command line was
  // blanked.
  EXPECT_EQ(ReadFile("echo1.txt"), "time 2\n" + echo + "\ntime 3\n");
}

// The named columns follow from the lengths: 80 letters, then two blanks, a tab and two blanks put
// the 7 in column 86; "time 3 2*" is 9 characters, and 100 more end in column 109. A star that
// opens the line starts a comment, one inside a word does not.
INSTANTIATE_TEST_SUITE_P(
    Lines, LongLineTest,
    testing::Values(LongLineCase{"Eighty", std::string(79, 'w') + "9", false, 0},
                    LongLineCase{"BlanksTabsAndReturnAfter", std::string(80, 'w') + "  \t \r", false, 0},
                    LongLineCase{"NumberCutInItsWord", kWell99, true, 99},
                    LongLineCase{"ValueEndingInColumn81", kArel, true, 81},
                    LongLineCase{"TextAfterBlanksAndTabs", std::string(80, 'w') + "  \t  7 \t", true, 86},
                    LongLineCase{"CommentLine", "* " + std::string(100, 'c'), false, 0},
                    LongLineCase{"CommentBeganWithin", "time 3 ; " + std::string(100, 'c'), false, 0},
                    LongLineCase{"StarInsideAWordIsNoComment", "time 3 2*" + std::string(100, 'c'), true, 109}),
    [](const testing::TestParamInfo<LongLineCase>& info) { return std::string(info.param.name); });

// A line longer than the columns handed over is still refused, and a long file name is named whole,
// the refusal going on in the lines after it, split at blanks.
TEST_F(SwitchboardTest, TextFarPastColumnEightyIsRefused) {
  // The x stands in column 5081, behind 5000 blanks, so a check that stopped looking soon after
  // column 80 would take the line as good.
  host::Host().queued = {std::string(80, 'w') + std::string(5000, ' ') + "x"};
  TermIo(1, 1);
  EXPECT_TRUE(CommandLine.line.isBlank());
  EXPECT_EQ(host::Host().errorCount, 1);
  const std::string name = std::string(70, 'n') + ".cmd";
  WriteFile(name, std::string(81, 'v') + "\n");
  ASSERT_EQ(OpenUnit(1, name, FileStatus::kOld), 0);
  IoChannels.channelUnit(1) = 1;
  TermIo(1, 1);
  ASSERT_GE(Console().size(), 3u);
  // Counted from the end, because the console already holds the echo and the refusal of the typed
  // line above.
  const auto said = Console().end() - 3;
  EXPECT_EQ(said[0].text, std::string(termio_msg::kLineTooLongAt) + "1 OF");
  // Four blanks and the 74 characters of the name make 78, just what a written line can hold, so
  // the name stays in one piece.
  EXPECT_EQ(said[1].text, "    " + name);
  EXPECT_EQ(said[2].text, "   " + std::string(termio_msg::kLineTooLong1) + "81" + termio_msg::kLineTooLong2);
}

TEST_F(SwitchboardTest, WhileDrivenATypedLineIsNeitherShownNorLogged) {
  host::Host().consoleModeOverride = 1;
  host::Host().queued = {"TIME 3"};
  TermIo(1, 1);
  // The line is still read and handed over; being driven changes what is shown and logged, not the
  // input.
  EXPECT_EQ(CommandLine.line.trimmed(), "TIME 3");
  EXPECT_TRUE(Console().empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(SwitchboardTest, ACommandFileIsReadToItsEndThenTheConsoleAgain) {
  WriteFile("cmds.txt", "WELL 1\r\nSOLVE\r\n");
  ASSERT_EQ(OpenUnit(1, "cmds.txt", FileStatus::kOld), 0);
  IoChannels.channelUnit(1) = 1;
  ASSERT_EQ(OpenUnit(IoChannels.echoUnit(1), "echo1.txt", FileStatus::kUnknown), 0);
  IoChannels.echoOn(1) = kTrue;

  TermIo(1, 1);
  EXPECT_EQ(CommandLine.line.view(), Text<80>("WELL 1").view());
  TermIo(1, 1);
  EXPECT_EQ(CommandLine.line.trimmed(), "SOLVE");
  // The end-of-file notices go to standard output, not to the host console record, so they have to
  // be captured here.
  testing::internal::CaptureStdout();
  MessageLines(4).set("left over");
  // The third read meets the end of the file. It yields the command RET, closes the unit and sets
  // channel 1 back to the console; RET itself goes neither to the echo file nor to the log.
  TermIo(1, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            std::string(termio_msg::kEndOfFile) + "\n\n" + termio_msg::kReadIncompletely + "\n\n");
  EXPECT_EQ(CommandLine.line.view(), Text<80>("RET").view());
  EXPECT_TRUE(AllMessageLinesBlank());
  EXPECT_EQ(IoChannels.channelUnit(1), IoChannels.consoleInUnit);
  EXPECT_FALSE(UnitIsOpen(1));
  EXPECT_TRUE(Console().empty());  // lines from a file are not shown as typed

  CloseUnit(IoChannels.echoUnit(1));
  EXPECT_EQ(ReadFile("echo1.txt"), "WELL 1\nSOLVE\n");
  EXPECT_EQ(Log(), "WELL 1\nSOLVE\n");
}

TEST_F(SwitchboardTest, NoEndOfFileNoticesOnceExitIsRequested) {
  WriteFile("empty.txt", "");
  ASSERT_EQ(OpenUnit(1, "empty.txt", FileStatus::kOld), 0);
  IoChannels.channelUnit(1) = 1;
  // Comes before the read, since the empty file ends at once. The notices are dropped, but RET is
  // still supplied as the command.
  StopRequest();
  testing::internal::CaptureStdout();
  TermIo(1, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(CommandLine.line.trimmed(), "RET");
}

TEST_F(SwitchboardTest, ErrorLinesOfOneCallAreGatheredForThePopup) {
  host::Host().runningStoredCommand = true;  // the view runs a stored command
  MessageLines(1).set("+++FIRST ERROR+++");
  MessageLines(2).set("second line");
  TermIo(3, 2);
  MessageLines(1).set("+++ANOTHER+++");
  TermIo(3, 1);
  // One popup per call, not per line: the two lines of the first call are joined, each led by a
  // blank, with one blank closing the text.
  const std::vector<std::string> popups = {" +++FIRST ERROR+++ second line ", " +++ANOTHER+++ "};
  EXPECT_EQ(host::Host().popups, popups);
  // The second call started its text afresh instead of adding to the first. Trimming leaves the
  // leading blank in place.
  EXPECT_EQ(Switchboard.errorText.trimmed(), " +++ANOTHER+++");
  // Three lines were sent but two errors counted, as the count goes up once per call.
  EXPECT_EQ(host::Host().errorCount, 2);
}

TEST_F(SwitchboardTest, NoPopupOutsideAStoredCommand) {
  MessageLines(1).set("+++ERROR+++");
  TermIo(3, 1);
  EXPECT_TRUE(host::Host().popups.empty());
  EXPECT_TRUE(Switchboard.errorText.isBlank());
}

TEST_F(SwitchboardTest, StoredReportLineIsFramedByBlankLines) {
  ShowStoredLine();  // no current line: nothing
  EXPECT_TRUE(Console().empty());
  StoredLines.line(2).set("REPORT LINE");
  StoredLines.current = 2;
  ShowStoredLine();
  // A blank line reaches the console as a single blank but the log as an empty line, which is why
  // the two expectations differ.
  const std::vector<ConsoleLine> expected = {{LineKind::kOutput, " ", true},
                                             {LineKind::kOutput, " ", true},
                                             {LineKind::kOutput, "REPORT LINE", true},
                                             {LineKind::kOutput, " ", true},
                                             {LineKind::kOutput, " ", true}};
  EXPECT_EQ(Console(), expected);
  EXPECT_EQ(Log(), "\n\nREPORT LINE\n\n\n");
}

// The exit is checked in a child process, and EXPECT_EXIT matches its pattern against standard
// error, hence the redirection. The length of 79 disagrees with the 80 columns of the line, and
// the message must quote it.
TEST(ReadGuiLine, AFieldOfOtherThanEightyIsAFatalStop) {
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the fatal message goes to standard output
        Text<80> line;
        std::int32_t length = 79;
        READGUIALINE(line, length);
      },
      testing::ExitedWithCode(1),
      "ALINE length not consistent with ILINE in READGUIALINE: ILINE length =  79 and ALINE length =\n");
}

}  // namespace
}  // namespace engine
