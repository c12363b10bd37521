#include "engine/shell/switchmenu.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/logfiles.hpp"
#include "engine/shell/lostoutput.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/filelimit.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/ordinaryuser.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

using testing_support::OpenConsoleUnits;
using testing_support::ReadFile;
using testing_support::WriteFile;

void SetPrefix(std::int32_t category, const std::string& prefix) {
  IoPrefixes.prefix(category).set(prefix);
  IoPrefixes.length(category) = static_cast<std::int32_t>(prefix.size());
}

// [SECTION] Prefixes
struct PrefixCase {
  const char* name;
  std::int32_t category;
  std::string prefix;
  std::string file;
  std::string expected;
};

class AddPrefixTest : public testing::TestWithParam<PrefixCase> {};

TEST_P(AddPrefixTest, JoinsPrefixAndName) {
  const PrefixCase& c = GetParam();
  SetPrefix(1, c.prefix);
  CommandLine.stringParameter.set(c.file);
  AddPrefix(c.category);
  EXPECT_EQ(CommandLine.stringParameter.trimmed(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddPrefixTest,
    testing::Values(PrefixCase{"noCategory", 0, "data", "model.dat", "model.dat"},
                    PrefixCase{"emptyPrefix", 1, "", "model.dat", "model.dat"},
                    PrefixCase{"separatorAdded", 1, "data", "model.dat", "data/model.dat"},
                    PrefixCase{"separatorKept", 1, "data/", "model.dat", "data/model.dat"},
                    PrefixCase{"driveEnd", 1, "c:", "model.dat", "c:model.dat"},
                    PrefixCase{"nameWithDrive", 1, "data", "d:model.dat", "d:model.dat"},
                    PrefixCase{"rootedNameStillPrefixed", 1, "data", "/abs.dat", "data//abs.dat"},
                    PrefixCase{"cutTo256", 1, std::string(250, 'p'), "model.dat",
                               std::string(250, 'p') + "/model"}),
    [](const testing::TestParamInfo<PrefixCase>& info) { return std::string(info.param.name); });

TEST(FilePrefix, AppendsTheSeparatorForTheFrontEnd) {
  struct Case {
    std::string prefix;
    std::string expected;
  };
  const std::vector<Case> cases = {{"", ""}, {"..", "../"}, {"dir", "dir/"}, {"dir/", "dir/"}, {"c:", "c:"}};
  for (const Case& c : cases) {
    SetPrefix(4, c.prefix);
    std::int32_t codes[kNameLength + 1] = {};
    std::int32_t length = -1;
    FilePrefix(codes, 4, length);
    std::string text;
    for (std::int32_t i = 0; i < length; ++i) text.push_back(static_cast<char>(codes[i]));
    EXPECT_EQ(text, c.expected) << "prefix '" << c.prefix << "'";
  }
}

// [SECTION] The same file
TEST(SameFile, ComparesCanonicalPathsNotNameEnds) {
  namespace fs = std::filesystem;
  fs::create_directory("sub");
  WriteFile("out.txt", "x");
  fs::create_symlink("out.txt", "link.txt");
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"out.txt", "./out.txt", true},   {"out.txt", "sub/../out.txt", true}, {"link.txt", "out.txt", true},
      {"out.txt", "about.txt", false},  {"out.txt", "sub/out.txt", false},   {"NUL", "nul", true},
      {"NUL", "NUL.txt", false},        {"new.txt", "./new.txt", true},      {"PR1", "prn", true},
      {"PR1", "LPT1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

// [SECTION] Appending
class AppendTest : public testing::TestWithParam<std::pair<std::string, std::string>> {};

// OUTPUT ECHO APP on an existing file: the old bytes stay exactly as they were.
TEST_P(AppendTest, KeepsEveryOldByte) {
  const auto& [old, expected] = GetParam();
  WriteFile("old.txt", old);
  CommandLine.line.set("OUTPUT ECHO APP old.txt");
  ParseLine();
  const std::int32_t unit = IoChannels.echoUnit(4);
  ASSERT_TRUE(OpenChannelFile(kTrue, 5, IoChannels.homeUnit(8), unit, unit, 2));
  ASSERT_EQ(WriteUnitRecord(unit, "NEW"), 0);
  CloseUnit(unit);
  EXPECT_EQ(ReadFile("old.txt"), expected);
  EXPECT_FALSE(std::filesystem::exists("SLTEMP.DAT"));
}

const std::string kLong(120, 'L');
INSTANTIATE_TEST_SUITE_P(Contents, AppendTest,
                         testing::Values(std::make_pair(std::string(), std::string("NEW\n")),
                                         std::make_pair(std::string("a\n"), std::string("a\nNEW\n")),
                                         std::make_pair(std::string("a"), std::string("a\nNEW\n")),
                                         std::make_pair("short\n" + kLong + "\r\nblanks   \n",
                                                        "short\n" + kLong + "\r\nblanks   \nNEW\n")));

// [SECTION] Log
class SwitchMenuTest : public testing::Test {
 protected:
  void SetUp() override { OpenConsoleUnits(); }
};

TEST_F(SwitchMenuTest, LogOnStartsAfreshAndLogAppKeepsTheOpenLog) {
  host::Host().queued = {"log on", "lu", "log on", "y", "log app", "y", "log off", "return"};
  RunSwitchMenu();
  const std::string log = ReadFile("log.txt");
  EXPECT_EQ(log.find("LOGGING"), std::string::npos);  // the LU listing went with the first log
  EXPECT_NE(log.find("\ny\n"), std::string::npos);
  EXPECT_NE(log.find("\nlog app\n"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 8), "log off\n");
  EXPECT_FALSE(IsTrue(IoChannels.logOn));
}

// A line that is no SWITCH command goes back to the caller that takes it, parsed; one it does not
// take is refused as before, and a SWITCH command still runs.
struct HandBackCase {
  const char* name;
  std::vector<std::string> lines;
  bool handedBack;
  std::string waiting;                 // word 1 of the line left for the caller
  std::vector<std::string> refusals;  // the menu's error lines
};

class SwitchHandBackTest : public testing::TestWithParam<HandBackCase> {
 protected:
  void SetUp() override { OpenConsoleUnits(); }
};

TEST_P(SwitchHandBackTest, LeavesTheLineForTheCallerThatTakesIt) {
  const HandBackCase& c = GetParam();
  host::Host().queued.assign(c.lines.begin(), c.lines.end());
  const bool handed = RunSwitchMenu([] { return CommandLine.line.view().substr(0, 4) == "AQUI"; });
  EXPECT_EQ(handed, c.handedBack);
  if (c.handedBack) {
    EXPECT_EQ(std::string(CommandLine.line.view().substr(0, 4)), c.waiting);
    EXPECT_FALSE(IsTrue(ParserState.illegal));
    EXPECT_FALSE(IsTrue(ParserState.missing));
  }
  EXPECT_EQ(host::Host().errorLines, c.refusals);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchHandBackTest,
    testing::Values(HandBackCase{"taken", {"AQUI", "return"}, true, "AQUI", {}},
                    HandBackCase{"refusedThenTaken", {"NOSUCH", "AQUI"}, true, "AQUI",
                                 {"+++ILLEGAL COMMAND IN SWITCH+++"}},
                    HandBackCase{"switchCommandsRun", {"over on", "return"}, false, "", {}},
                    HandBackCase{"commentPassedOver", {"* note", "AQUI"}, true, "AQUI", {}}),
    [](const testing::TestParamInfo<HandBackCase>& info) { return std::string(info.param.name); });

// LOG APP keeps an open log going; with the log off it starts none, and says so.
TEST_F(SwitchMenuTest, LogAppWhileTheLogIsOffSaysItStartsNone) {
  WriteFile("old.log", "old line\n");
  host::Host().queued = {"log app fresh.log", "log app old.log", "log app", "return"};
  RunSwitchMenu();
  EXPECT_FALSE(IsTrue(IoChannels.logOn));
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>(3, switch_msg::kLogAppOff));
  EXPECT_FALSE(std::filesystem::exists("fresh.log"));
  EXPECT_FALSE(std::filesystem::exists("log.txt"));
  EXPECT_EQ(ReadFile("old.log"), "old line\n");
}

// ECHO ... APP onto a file that may not be written is refused with the reason, as LOG ON is, and
// leaves the echo off; the file keeps its lines. (As root, the files are opened as an ordinary user.)
TEST_F(SwitchMenuTest, AnEchoAppendedToAFileThatMayNotBeWrittenIsRefused) {
  WriteFile("ro.log", "old line\n");
  ASSERT_EQ(chmod("ro.log", 0444), 0);
  const std::pair<const char*, long> commands[] = {
      {"input echo app ro.log", 1}, {"messages echo app ro.log", 2}, {"error echo app ro.log", 3},
      {"output echo app ro.log", 4}};
  for (const auto& [command, slot] : commands) {
    SCOPED_TRACE(command);
    host::Host().errorLines.clear();
    host::Host().queued = {command, "lu", "return"};
    {
      const testing_support::AsOrdinaryUser user;
      ASSERT_TRUE(user.Ordinary());
      RunSwitchMenu();
    }
    EXPECT_FALSE(IsTrue(IoChannels.echoOn(slot)));
    EXPECT_FALSE(UnitIsOpen(IoChannels.echoUnit(slot)));
    const std::vector<std::string> expected = {
        std::string(switch_msg::kOpening) + "ro.log" + std::string(39, ' ') + "+++",
        "+++REASON: PERMISSION DENIED+++"};
    EXPECT_EQ(host::Host().errorLines, expected);
    EXPECT_EQ(ReadFile("ro.log"), "old line\n");
  }
}

TEST_F(SwitchMenuTest, AnEchoFileThatCannotBeOpenedLeavesTheEchoOff) {
  host::Host().queued = {"output echo on nodir/x.txt", "return"};
  RunSwitchMenu();
  EXPECT_FALSE(IsTrue(IoChannels.echoOn(4)));
  EXPECT_EQ(IoChannels.echoUnit(4), 14);
  const std::vector<std::string>& errors = host::Host().errorLines;
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors[errors.size() - 2],
            std::string(switch_msg::kOpening) + "nodir/x.txt" + std::string(34, ' ') + "+++");
  EXPECT_EQ(errors.back(), "+++REASON: NO SUCH FILE OR DIRECTORY+++");
}

// [SECTION] What stands at the name
// LOG ON and the echo files, answered YES over an existing name, follow the rule of every other
// writer: a link leads to the file started afresh, a pipe or a device is written in place and never
// removed, a file that cannot be replaced stays and is reported. The checks run while the file is
// still open, so they also see that every line is on the file as soon as it is written.
struct SlotCase {
  const char* name;
  std::function<bool()> setUp;  // false: the case cannot be set up here
  std::vector<std::string> lines;
  std::function<void()> check;
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class SlotFileTest : public SwitchMenuTest, public testing::WithParamInterface<SlotCase> {};

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST_P(SlotFileTest, ReplacesAsEveryWriterDoes) {
  const SlotCase& c = GetParam();
  if (!c.setUp()) GTEST_SKIP() << "cannot be set up here";
  host::Host().queued.assign(c.lines.begin(), c.lines.end());
  host::Host().queued.push_back("return");
  RunSwitchMenu();
  c.check();
}

const SlotCase kSlotCases[] = {
    {"logOnAPipe", [] { return mkfifo("pipe", 0600) == 0; }, {"log on pipe", "yes"},
     [] {
       EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
       EXPECT_FALSE(IsTrue(IoChannels.logOn));
       EXPECT_TRUE(HasLine(host::Host().errorLines, "+++FILE NOT REPLACED: NO PROGRAM READS FROM THE NAMED PIPE+++"));
     }},
    // Appending to a pipe writes to it and never reads it (a read would wait for ever).
    {"echoAppendToAPipe", [] { return mkfifo("pipe", 0600) == 0; }, {"output echo app pipe"},
     [] {
       EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
       EXPECT_FALSE(IsTrue(IoChannels.echoOn(4)));
       EXPECT_TRUE(HasLine(host::Host().errorLines, "+++REASON: NO PROGRAM READS FROM THE NAMED PIPE+++"));
     }},
    {"messageEchoOnALink",
     [] {
       WriteFile("real", "kept file\n");
       std::filesystem::create_symlink("real", "link");
       return true;
     },
     {"messages echo on link", "yes", "lu"},
     [] {
       EXPECT_TRUE(std::filesystem::is_symlink("link"));
       EXPECT_TRUE(IsTrue(IoChannels.echoOn(2)));
       const std::string echo = ReadFile("real");
       EXPECT_EQ(echo.find("kept file"), std::string::npos);
       EXPECT_NE(echo.find("MESSAGE ECHO      ON LU   12 FILE= link"), std::string::npos);
     }},
    {"logOnADeviceNode", [] { return mknod("devnode", S_IFCHR | 0666, makedev(1, 3)) == 0; },
     {"log on devnode", "yes", "lu"},
     [] {
       EXPECT_TRUE(std::filesystem::is_character_file("devnode"));
       EXPECT_TRUE(IsTrue(IoChannels.logOn));
     }},
    {"logOnAFileThatCannotBeReplaced", [] { return std::filesystem::is_regular_file("/proc/version"); },
     {"log on /proc/version", "yes"},
     [] {
       EXPECT_FALSE(IsTrue(IoChannels.logOn));
       const std::vector<std::string>& errors = host::Host().errorLines;
       ASSERT_GE(errors.size(), 2u);
       EXPECT_EQ(errors[errors.size() - 2].rfind(switch_msg::kOpening, 0), 0u);
       EXPECT_EQ(errors.back().rfind(switch_msg::kNotReplaced, 0), 0u) << errors.back();
     }},
    // Only the name NUL itself is the null device.
    {"nulPrefixedNamesAreFiles", [] { return true; },
     {"log on nullmodel.log", "output echo on nulls.txt", "messages nul.msg", "lu"},
     [] {
       EXPECT_TRUE(IsTrue(IoChannels.logOn));
       EXPECT_TRUE(IsTrue(IoChannels.echoOn(4)));
       EXPECT_TRUE(IsTrue(IoChannels.channelOn(4)));
       EXPECT_TRUE(IsTrue(IoChannels.channelOn(2)));
       EXPECT_NE(ReadFile("nullmodel.log").find("\noutput echo on nulls.txt\n"), std::string::npos);
       EXPECT_NE(ReadFile("nul.msg").find("OUTPUT ECHO       ON LU   14 FILE= nulls.txt"), std::string::npos);
     }},
    // The other device names of the file layer's origins are files here, made without a question.
    {"auxComAndLptNamesAreFiles", [] { return true; },
     {"log on aux", "output echo on com2", "input echo on Lpt2", "lu"},
     [] {
       EXPECT_TRUE(IsTrue(IoChannels.logOn));
       EXPECT_TRUE(IsTrue(IoChannels.echoOn(4)));
       EXPECT_TRUE(IsTrue(IoChannels.echoOn(1)));
       const std::string log = ReadFile("aux");
       for (const char* line : {"\noutput echo on com2\n", "\ninput echo on Lpt2\n", "\nLOGGING           ON LU   17 FILE= aux\n"})
         EXPECT_NE(log.find(line), std::string::npos) << line;
       EXPECT_TRUE(std::filesystem::is_regular_file("com2"));
       EXPECT_EQ(ReadFile("Lpt2").rfind("lu\n", 0), 0u);
     }},
    // A file of the user's that carries the staging suffix is no business of the log's.
    {"logOnBesideAUsersFileAtTheStagingName",
     [] {
       WriteFile("old.txt", "old lines\n");
       WriteFile("old.txt.~sv", "a file of the user's");
       std::filesystem::create_directory("dir.txt.~sv");
       WriteFile("dir.txt", "old lines\n");
       return true;
     },
     {"log on old.txt", "yes", "output echo on dir.txt", "yes", "lu"},
     [] {
       EXPECT_TRUE(IsTrue(IoChannels.logOn));
       EXPECT_TRUE(IsTrue(IoChannels.echoOn(4)));
       EXPECT_EQ(ReadFile("old.txt.~sv"), "a file of the user's");
       EXPECT_TRUE(std::filesystem::is_directory("dir.txt.~sv"));
       EXPECT_NE(ReadFile("old.txt").find("\nlu\n"), std::string::npos);
       EXPECT_EQ(ReadFile("dir.txt"), "");  // started afresh; nothing on the output channel yet
       EXPECT_TRUE(host::Host().errorLines.empty());
     }},
    // The log is refused for the reason that holds, not because the file (just agreed to) exists.
    {"logOnWhenEveryStagingNameIsTaken",
     [] {
       WriteFile("full.txt", "old\n");
       std::filesystem::create_directory("full.txt.~sv");
       for (int i = 1; i <= 99; ++i) std::filesystem::create_directory("full.txt.~sv" + std::to_string(i));
       return true;
     },
     {"log on full.txt", "yes"},
     [] {
       EXPECT_FALSE(IsTrue(IoChannels.logOn));
       EXPECT_EQ(host::Host().errorLines.back(), "+++FILE NOT REPLACED: THE STAGING NAMES NAME.~sv TO NAME.~sv99 ARE IN USE+++");
       EXPECT_EQ(ReadFile("full.txt"), "old\n");
       std::filesystem::remove("full.txt.~sv");
       for (int i = 1; i <= 99; ++i) std::filesystem::remove("full.txt.~sv" + std::to_string(i));
     }},
    {"nulInAnyCaseIsTheNullDevice", [] { return true; }, {"output echo on Nul", "messages nUL", "log on nul"},
     [] {
       EXPECT_FALSE(IsTrue(IoChannels.channelOn(4)));
       EXPECT_FALSE(IsTrue(IoChannels.channelOn(2)));
       EXPECT_TRUE(IsTrue(IoChannels.logOn));
       EXPECT_EQ(UnitFileName(IoChannels.logUnit()), "NUL");
       for (const char* name : {"Nul", "nUL", "nul"}) EXPECT_FALSE(std::filesystem::exists(name)) << name;
     }},
};

INSTANTIATE_TEST_SUITE_P(Targets, SlotFileTest, testing::ValuesIn(kSlotCases),
                         [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

// [SECTION] Lines lost
// A log, echo or channel file that cannot take a line (a full disk: /dev/full; a file past the size
// this process may write) says so at the first line lost, once, with the reason, where the user
// reads it (the console, also when the error channel itself goes to the failing file); the end of
// the session says it again, once.
struct LostCase {
  const char* name;
  std::vector<std::string> lines;
  const char* file;
  const char* reason;
  rlim_t sizeLimit;  // 0: none
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }

class LostLinesTest : public SwitchMenuTest, public testing::WithParamInterface<LostCase> {};

TEST_P(LostLinesTest, AreSaidAtTheFirstAndAgainAtTheEnd) {
  const LostCase& c = GetParam();
  if (c.sizeLimit == 0 && !std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  host::Host().queued.assign(c.lines.begin(), c.lines.end());
  host::Host().queued.push_back("return");
  {
    std::optional<testing_support::FileSizeLimit> limit;
    if (c.sizeLimit > 0) limit.emplace(c.sizeLimit);
    RunSwitchMenu();
  }
  const std::string name(c.file);
  const std::string writing = std::string(switch_msg::kWriting) + name + std::string(45 - name.size(), ' ') + "+++";
  const std::string reason = std::string(switch_msg::kReason) + c.reason + "+++";
  std::vector<std::string> console = testing_support::ConsoleTexts();
  ASSERT_EQ(std::count(console.begin(), console.end(), writing), 1);
  const auto at = std::find(console.begin(), console.end(), writing);
  ASSERT_NE(at + 1, console.end());
  EXPECT_EQ(*(at + 1), reason);
  EXPECT_TRUE(OutputLost());

  host::Host().console.clear();
  ReportIncompleteFiles();
  ReportIncompleteFiles();
  const std::string incomplete =
      std::string(switch_msg::kIncomplete) + name + std::string(45 - name.size(), ' ') + "+++";
  console = testing_support::ConsoleTexts();
  EXPECT_EQ(std::count(console.begin(), console.end(), incomplete), 1);
  EXPECT_EQ(std::count(console.begin(), console.end(), reason), 1);
}

const LostCase kLostCases[] = {
    {"log", {"log on /dev/full", "yes", "lu", "lu"}, "/dev/full", "NO SPACE LEFT ON DEVICE", 0},
    {"messageEcho", {"messages echo on /dev/full", "yes", "lu", "lu"}, "/dev/full", "NO SPACE LEFT ON DEVICE", 0},
    {"inputEcho", {"input echo on /dev/full", "yes", "lu", "lu"}, "/dev/full", "NO SPACE LEFT ON DEVICE", 0},
    {"messageChannel", {"messages /dev/full", "yes", "lu", "lu"}, "/dev/full", "NO SPACE LEFT ON DEVICE", 0},
    // The report cannot go by the error channel alone: it goes to the failing file.
    {"errorChannel", {"error /dev/full", "yes", "bogus", "bogus"}, "/dev/full", "NO SPACE LEFT ON DEVICE", 0},
    {"logPastTheSizeLimit", {"log on big.log", "lu", "lu", "lu"}, "big.log", "FILE TOO LARGE", 300},
};

INSTANTIATE_TEST_SUITE_P(Files, LostLinesTest, testing::ValuesIn(kLostCases),
                         [](const testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

// Closing a file that lost lines gives the reason too; a log started afresh is whole again.
TEST_F(SwitchMenuTest, ALogThatLostLinesIsClosedWithTheReasonAndWholeWhenStartedAgain) {
  {
    const testing_support::FileSizeLimit limit(300);
    host::Host().queued = {"log on big.log", "lu", "lu", "lu", "log off", "return"};
    RunSwitchMenu();
  }
  const std::vector<std::string>& errors = host::Host().errorLines;
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors[errors.size() - 2], std::string(switch_msg::kClosing) + "big.log" + std::string(38, ' ') + "+++");
  EXPECT_EQ(errors.back(), "+++REASON: FILE TOO LARGE+++");

  host::Host().queued = {"log on big.log", "yes", "log off", "return"};
  RunSwitchMenu();
  host::Host().console.clear();
  ReportIncompleteFiles();
  EXPECT_TRUE(host::Host().console.empty());
  EXPECT_TRUE(OutputLost());  // the session still lost lines
}

// The default log starts afresh without a question, through a link as any other log.
TEST_F(SwitchMenuTest, TheDefaultLogStartsAfreshThroughALink) {
  WriteFile("kept.txt", "old lines\n");
  std::filesystem::create_symlink("kept.txt", "log.txt");
  host::Host().queued = {"log on", "lu", "return"};
  RunSwitchMenu();
  EXPECT_TRUE(std::filesystem::is_symlink("log.txt"));
  const std::string log = ReadFile("kept.txt");
  EXPECT_EQ(log.find("old lines"), std::string::npos);
  EXPECT_NE(log.find("LOGGING           ON LU   17 FILE= log.txt"), std::string::npos);
}

}  // namespace
}  // namespace engine
