#include "engine/shell/switchmenu.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/logfiles.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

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
      {"NUL", "NUL.txt", false},        {"new.txt", "./new.txt", true},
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
