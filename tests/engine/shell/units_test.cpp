/*
 * Checks how unit numbers are tied to console pseudo-files, printer devices and ordinary files,
 * and what text then reaches the console record or the disk. Console units 45 and 46 take names
 * from the CONtmp1, CONtmp2 series in the current folder, so the outcome depends on which names
 * are already occupied there. Unit tables, IoChannels and the host's console record are shared by
 * the whole process, and the tests expect to begin with the units they open closed. The flow is
 * open, write, close, then read the file or compare the recorded console lines.
 */
#include "engine/shell/units.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/shell/termio.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using host::ConsoleLine;
using host::LineKind;
using testing_support::OpenConsoleUnits;
using testing_support::ReadFile;
using testing_support::WriteFile;

struct NameCase {
  const char* name;
  int length;  // -1: the whole name
  bool console;
};

class ConsoleNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ConsoleNameTest, RecognisesTheTwoSpellings) {
  const NameCase& c = GetParam();
  const std::string_view name(c.name);
  const auto length = c.length < 0 ? static_cast<std::int32_t>(name.size()) : c.length;
  EXPECT_EQ(IsConsoleFile(name, length), c.console) << '"' << c.name << "\" length " << length;
}

// The length decides how much of the text counts: "CONtmp1trailing" with 7 is seen as CONtmp1 and
// accepted, while "CONtmp1" with 2 is only CO and refused. Letter case is not simply ignored,
// since "contmpx" passes but "Contmpx" and "conTMP" do not. One digit may follow CONtmp, so
// "CONtmp12" fails, yet trailing blanks are harmless.
INSTANTIATE_TEST_SUITE_P(
    Names, ConsoleNameTest,
    testing::Values(NameCase{"CON", -1, true}, NameCase{"CONt", -1, true}, NameCase{"CONtm", -1, true},
                    NameCase{"CONtmp", -1, true}, NameCase{"CONtmpX", -1, true}, NameCase{"contmpx", -1, true},
                    NameCase{"CONtmp1", -1, true}, NameCase{"CONtmp2      ", -1, true},
                    NameCase{"/work/dir/CONtmp7", -1, true}, NameCase{"CONtmp1trailing", 7, true},
                    NameCase{"Contmpx", -1, false}, NameCase{"CO", -1, false}, NameCase{"CONtmp12", -1, false},
                    NameCase{"conTMP", -1, false}, NameCase{"CONX", -1, false}, NameCase{"", -1, false},
                    NameCase{"CONtmp1", 2, false}, NameCase{"log.txt", -1, false}));

TEST(ConsoleUnits, DefaultUnitsTakeTheFirstFreePseudoFiles) {
  // A start value other than 0 proves that a successful open writes the status itself.
  std::int32_t status = 99;
  OpenConsoleUnit(45, status);
  EXPECT_EQ(status, 0);
  OpenConsoleUnit(46, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(UnitFileName(45), "CONtmp1");
  EXPECT_EQ(UnitFileName(46), "CONtmp2");
  EXPECT_TRUE(fs::exists("CONtmp1"));
  EXPECT_TRUE(IsConsoleUnit(46));

  status = 7;
  OpenConsoleUnit(46, status);  // already open: nothing happens, status untouched
  EXPECT_EQ(status, 7);

  CloseConsoleUnits();
  EXPECT_FALSE(UnitIsOpen(45));
  EXPECT_FALSE(fs::exists("CONtmp1"));
  EXPECT_FALSE(fs::exists("CONtmp2"));
}

TEST(ConsoleUnits, APseudoFileThatCannotBeOpenedIsPassedOver) {
  // A folder cannot be opened as a file, so the search moves on and both units shift by one name.
  fs::create_directory("CONtmp1");
  std::int32_t status = 0;
  OpenConsoleUnit(45, status);
  OpenConsoleUnit(46, status);
  EXPECT_EQ(UnitFileName(45), "CONtmp2");
  EXPECT_EQ(UnitFileName(46), "CONtmp3");
}

TEST(ConsoleUnits, AllNineRefusedGivesTheLastStatus) {
  for (const char* name : units_msg::kConsoleNames) fs::create_directory(name);
  // Starting from 0 means the nonzero value checked below must come from the failed open; a unit
  // 45 left open earlier would leave it at 0 and fail the test.
  std::int32_t status = 0;
  OpenConsoleUnit(45, status);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(UnitIsOpen(45));
}

// The console pseudo-files are made afresh: whatever stands at a name (a file of the user's, the
// console files of another run in the same folder, a named pipe, a link, a folder) is passed by and
// left as it was, and only the files this run made are removed at the end.
TEST(ConsoleUnits, OnlyFilesMadeAfreshAreTakenAndRemoved) {
  using Entries = std::set<std::string>;
  struct Case {
    const char* name;
    std::function<void()> setUp;  // in the case's folder
    const char* in;               // the names the two console units take
    const char* out;
    std::function<void()> check;  // what stood there is as it was
  };
  // Each row expects the first two free names. With a dangling link at CONtmp2, unit 45 still gets
  // CONtmp1 and unit 46 skips to CONtmp3; opening through the link would have created "nowhere",
  // which the check rules out. An ASSERT inside a lambda leaves only that lambda, not the test.
  const Case cases[] = {
      {"usersFile", [] { WriteFile("CONtmp1", "a user's notes"); }, "CONtmp2", "CONtmp3",
       [] { EXPECT_EQ(ReadFile("CONtmp1"), "a user's notes"); }},
      {"anotherRunsConsole",
       [] {
         WriteFile("CONtmp1", "");
         WriteFile("CONtmp2", "");
       },
       "CONtmp3", "CONtmp4", [] { EXPECT_TRUE(fs::is_regular_file("CONtmp1") && fs::is_regular_file("CONtmp2")); }},
      {"namedPipe", [] { ASSERT_EQ(mkfifo("CONtmp1", 0600), 0); }, "CONtmp2", "CONtmp3",
       [] { EXPECT_TRUE(fs::is_fifo("CONtmp1")); }},
      {"linkToAFile",
       [] {
         WriteFile("data.txt", "a user's data");
         fs::create_symlink("data.txt", "CONtmp1");
       },
       "CONtmp2", "CONtmp3",
       [] {
         EXPECT_EQ(fs::read_symlink("CONtmp1"), "data.txt");
         EXPECT_EQ(ReadFile("data.txt"), "a user's data");
       }},
      {"danglingLink", [] { fs::create_symlink("nowhere", "CONtmp2"); }, "CONtmp1", "CONtmp3",
       [] { EXPECT_FALSE(fs::exists("nowhere")); }},
      {"folder", [] { fs::create_directory("CONtmp1"); }, "CONtmp2", "CONtmp3",
       [] { EXPECT_TRUE(fs::is_empty("CONtmp1")); }},
  };
  // No unit open, as at start-up.
  CloseConsoleUnits();
  // A unit 45 still open would make OpenConsoleUnit do nothing, leaving status at -1 and the old
  // file name in place.
  CloseAllUnits();
  // The starting folder is kept as an absolute path because each case changes the folder of the
  // whole process.
  const fs::path home = fs::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = home / (std::string("console_") + c.name);
    fs::create_directory(dir);
    fs::current_path(dir);
    c.setUp();
    // Names are collected after setUp and before the opens, so the later comparison shows both
    // files left behind and files wrongly removed. A set is used because directory iteration has
    // no fixed order.
    Entries before;
    for (const auto& entry : fs::directory_iterator(".")) before.insert(entry.path().filename().string());
    std::int32_t status = -1;
    OpenConsoleUnit(45, status);
    EXPECT_EQ(status, 0);
    OpenConsoleUnit(46, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(UnitFileName(45), c.in);
    EXPECT_EQ(UnitFileName(46), c.out);
    CloseConsoleUnits();
    EXPECT_FALSE(UnitIsOpen(45) || UnitIsOpen(46));
    c.check();
    Entries after;
    for (const auto& entry : fs::directory_iterator(".")) after.insert(entry.path().filename().string());
    EXPECT_EQ(after, before);
    // The checks above use relative names, so the return home has to come after them and before
    // the folder is deleted.
    fs::current_path(home);
    fs::remove_all(dir);
  }
}

TEST(Setlu, CopiesUnitsUpToANegativeEntryAndOpensTheChannels) {
  // The four entries before -1 go to channels 1 to 4, and 99 is never used. The repeated 51 is
  // already open the second time and takes no new name, so 52 gets CONtmp3 rather than CONtmp4.
  const std::int32_t units[] = {50, 51, 51, 52, -1, 99};
  SETLU(units);
  EXPECT_EQ(IoChannels.channelUnit(1), 50);
  EXPECT_EQ(IoChannels.channelUnit(4), 52);
  EXPECT_EQ(IoChannels.reservedUnit(1), 8);  // the negative entry stopped the copy
  EXPECT_EQ(UnitFileName(50), "CONtmp1");
  EXPECT_EQ(UnitFileName(51), "CONtmp2");
  EXPECT_EQ(UnitFileName(52), "CONtmp3");

  // A negative first entry copies nothing, so channel 1 keeps the 50 from the call above.
  const std::int32_t none[] = {-1, 1, 2, 3};
  SETLU(none);
  EXPECT_EQ(IoChannels.channelUnit(1), 50);
}

TEST(Setlu, DefaultsAreConsoleChannelsThenFixedReservedEchoLogAndTempUnits) {
  // A fresh object is used because SETLU changes the shared IoChannels. Its accessors count from
  // 1.
  IoChannelsData io;
  EXPECT_EQ(io.channelUnit(1), 45);
  EXPECT_EQ(io.channelUnit(2), 46);
  EXPECT_EQ(io.reservedUnit(3), 10);
  EXPECT_EQ(io.echoUnit(1), 11);
  EXPECT_EQ(io.echoUnit(4), 14);
  EXPECT_EQ(io.logUnit(), 17);
  EXPECT_EQ(io.tempUnit(1), 21);
  EXPECT_EQ(io.tempUnit(5), 25);
  EXPECT_TRUE(IsTrue(io.channelOn(2)) && IsTrue(io.channelOn(4)));
}

TEST(Setlu, AFailedOpenIsReportedWithItsStatus) {
  for (const char* name : units_msg::kConsoleNames) fs::create_directory(name);
  // With every console name blocked by a folder, the log on unit 17 is where the report can be
  // read back.
  ASSERT_EQ(OpenUnit(17, "log.txt", FileStatus::kUnknown), 0);
  IoChannels.logOn = kTrue;
  const std::int32_t units[] = {45, 46, 46, 46, -1};
  SETLU(units);
  // The log is closed first so that its record is complete on disk when it is read.
  CloseUnit(17);
  const std::string log = ReadFile("log.txt");
  // Finding the text at position 0 means the log begins with it. The exact size below then allows
  // just one report, although neither 45 nor 46 can be opened.
  EXPECT_EQ(log.rfind(units_msg::kSetluError, 0), 0u) << log;
  EXPECT_EQ(log.size(), std::string(units_msg::kSetluError).size() + 6 + 1);  // I6 and the line end
}

class WriteLineTest : public testing::Test {
 protected:
  void SetUp() override { OpenConsoleUnits(); }
  // Returns the host's live record, not a copy. Tests compare it whole, so it must be empty when a
  // test starts.
  const std::vector<ConsoleLine>& Console() { return host::Host().console; }
};

TEST_F(WriteLineTest, ConsoleGetsAtMostWidthCharactersWithoutTrailingBlanks) {
  const std::string full(80, 'A');
  WriteLine(2, 46, full, 78);
  WriteLine(4, 46, "RESULT   ", 78);
  WriteLine(3, 46, "+++ERROR+++", 78);
  // A wholly blank line is trimmed to one blank, not to an empty line.
  WriteLine(2, 46, std::string(80, ' '), 78);
  WriteLine(2, 46, "ABC", 2);
  const std::vector<ConsoleLine> expected = {{LineKind::kOutput, std::string(78, 'A'), true},
                                             {LineKind::kOutput, "RESULT", true},
                                             {LineKind::kError, "+++ERROR+++", true},
                                             {LineKind::kOutput, " ", true},
                                             {LineKind::kOutput, "AB", true}};
  EXPECT_EQ(Console(), expected);
  EXPECT_EQ(fs::file_size("CONtmp2"), 0u);  // the pseudo-file itself stays empty
}

TEST_F(WriteLineTest, FileGetsOneRecordPerLineWithoutTrailingBlanks) {
  ASSERT_EQ(OpenUnit(14, "out.txt", FileStatus::kUnknown), 0);
  // The text has 80 characters and the cut falls after 78, so the last B and the C are both lost.
  WriteLine(4, 14, std::string(79, 'B') + "C", 78);
  WriteLine(3, 14, "  indented   ", 78);
  WriteLine(4, 14, "", 78);
  // The numbers are a start position counted from 1 and a character count: 2 and 3 pick "bcd".
  // Unlike WriteLine, WriteChars keeps trailing blanks, as the "xy  " record shows.
  WriteChars(14, "abcdef", 2, 3);
  WriteChars(14, "xy  ", 1, 4);
  CloseUnit(14);
  EXPECT_EQ(ReadFile("out.txt"), std::string(78, 'B') + "\n  indented\n\nbcd\nxy  \n");
  EXPECT_TRUE(Console().empty());
}

// The printer devices (PRN, PR1, LPT1) are device units; aux, com1 and names that merely begin with
// a device name are files, whose lines are written as given.
TEST_F(WriteLineTest, DeviceUnitsAreThePrinterDevices) {
  ASSERT_EQ(OpenUnit(20, "LPT1", FileStatus::kUnknown), 0);
  ASSERT_EQ(OpenUnit(21, "prn", FileStatus::kUnknown), 0);
  // NUL opens successfully but does not count as a device unit, and neither does unit 23, which is
  // never opened here.
  ASSERT_EQ(OpenUnit(22, "NUL", FileStatus::kUnknown), 0);
  ASSERT_EQ(OpenUnit(25, "Pr1", FileStatus::kUnknown), 0);
  EXPECT_TRUE(IsDeviceUnit(20));
  EXPECT_TRUE(IsDeviceUnit(21));
  EXPECT_FALSE(IsDeviceUnit(22));
  EXPECT_FALSE(IsDeviceUnit(23));
  EXPECT_TRUE(IsDeviceUnit(25));
  EXPECT_FALSE(fs::exists("Pr1"));
  EXPECT_TRUE(OutputIsConsole());
  // Unit 24 is reused for each name, so it is closed before the next open and before its file is
  // read.
  for (const char* name : {"aux", "COM1", "PRNotes.txt", "LPT2", "PR2"}) {
    ASSERT_EQ(OpenUnit(24, name, FileStatus::kUnknown), 0) << name;
    EXPECT_FALSE(IsDeviceUnit(24)) << name;
    WriteLine(4, 24, "line", 78);
    WriteChars(24, "chars", 1, 5);
    CloseUnit(24);
    EXPECT_EQ(ReadFile(name), "line\nchars\n") << name;
  }
}

TEST_F(WriteLineTest, CharactersBuildOneConsoleLineUntilCode13) {
  EndConsoleLine();  // nothing open: no line
  // Each call adds one character, so this five-character text gives a single blank and the four
  // calls together build "  ..".
  WriteChar("   0 ");
  WriteChar(" ");
  WriteChar(".");
  WriteChar(".");
  EndConsoleLine();
  WriteChar("x");
  WriteLine(2, 46, "next", 78);  // a new line ends the open one
  const std::vector<ConsoleLine> expected = {{LineKind::kOutput, "  ..", true},
                                             {LineKind::kOutput, "x", true},
                                             {LineKind::kOutput, "next", true}};
  EXPECT_EQ(Console(), expected);
}

TEST(GenericConsoleName, FillsTheGenericNameOrComplains) {
  // Left unset so the comparison shows that all ten places are filled: seven characters of CONtmpX
  // and three blanks, with no terminating null.
  char name[10];
  ConsoleName(name, 10);
  EXPECT_EQ(std::string(name, 10), "CONtmpX   ");
  // Six places cannot hold the seven-character name. The letters make it visible that the buffer
  // is blanked even when the call complains.
  char small[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  testing::internal::CaptureStdout();
  ConsoleName(small, 6);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(units_msg::kConsoleNameTooSmall) + "\n");
  EXPECT_EQ(std::string(small, 6), "      ");
}

}  // namespace
}  // namespace engine
