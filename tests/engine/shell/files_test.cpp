/*
 * Scripts console answers into host::Host().queued, runs the file dialogues on real files in the
 * working directory, and compares the status, the unit and the console transcript with what is
 * expected. CRFILE and OPFILU take names from that queue, so it must be filled before the call,
 * while CrFileQuiet takes its name from CommandLine. The transcript holds the prompts, the echoed
 * answers and the messages in order, so a question too many or too few fails a test. The later
 * tests go on to deleting files and to the temporary units tracked in IoChannels.
 */
#include "engine/shell/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ConsoleTexts;
using testing_support::OpenConsoleUnits;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The console as after set-up; answers are queued console lines.
class FileDialogueTest : public testing::Test {
 protected:
  void SetUp() override { OpenConsoleUnits(); }
};

class AbortWordTest : public FileDialogueTest, public testing::WithParamInterface<const char*> {};

TEST_P(AbortWordTest, AbortsWithoutCreatingAnything) {
  host::Host().queued = {GetParam()};
  std::int32_t status = 0;
  CRFILE(20, 2, status, 2);
  EXPECT_EQ(status, kFileAborted);
  EXPECT_FALSE(UnitIsOpen(20));
  // An abort is a valid answer, so it must not leave the parser's missing or illegal flag set.
  EXPECT_FALSE(IsTrue(ParserState.missing) || IsTrue(ParserState.illegal));
  const std::vector<std::string> expected = {files_msg::kCrfilePrompt, GetParam()};
  EXPECT_EQ(ConsoleTexts(), expected);
}

// Case does not matter, but the whole word does: "ret" aborts, while the longer "RETURN" in the
// next test names a file.
INSTANTIATE_TEST_SUITE_P(Words, AbortWordTest, testing::Values("r", "R", "ret", "RET"));

TEST_F(FileDialogueTest, ReturnIsAFileNameAndAnEmptyAnswerIsAskedAgain) {
  host::Host().queued = {"", "RETURN"};
  // Starts at -1 so that the 0 expected below can only have been set by the call.
  std::int32_t status = -1;
  CRFILE(20, 2, status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(UnitFileName(20), "RETURN");
  EXPECT_EQ(CloseUnit(20), 0);
  EXPECT_TRUE(fs::exists("RETURN"));
  // The empty answer is echoed as one blank, then refused and followed by a second prompt.
  const std::vector<std::string> expected = {files_msg::kCrfilePrompt, " ", files_msg::kCrfileIllegal,
                                             files_msg::kCrfilePrompt, "RETURN"};
  EXPECT_EQ(ConsoleTexts(), expected);
}

TEST_F(FileDialogueTest, ASecondWordMustBeAnInteger) {
  // The first line is refused as a whole because "x" is no integer, so the name has to be given
  // again with it.
  host::Host().queued = {"a.txt x", "a.txt 3"};
  std::int32_t status = -1;
  CRFILE(20, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{files_msg::kCrfileIllegal});
}

TEST_F(FileDialogueTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  WriteFile("a.txt", "old\n");
  // Two rounds of name and answer: "no" leads back to the name prompt instead of ending the
  // dialogue, and "yes" lets the same name through.
  host::Host().queued = {"a.txt", "no", "a.txt", "yes"};
  std::int32_t status = -1;
  CRFILE(20, 2, status, 0);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(WriteUnitRecord(20, "new"), 0);
  CloseUnit(20);
  EXPECT_EQ(ReadFile("a.txt"), "new\n");
  // The question takes two console texts, the file's name and then the wording with its default
  // joined on, and appears in both rounds.
  const std::vector<std::string> question = {"FILE a.txt", std::string(files_msg::kExists) + files_msg::kExistsNo};
  const std::vector<std::string> expected = {files_msg::kCrfilePrompt, "a.txt", question[0], question[1], "no",
                                             files_msg::kKept, files_msg::kCrfilePrompt, "a.txt", question[0],
                                             question[1], "yes"};
  EXPECT_EQ(ConsoleTexts(), expected);
}

TEST_F(FileDialogueTest, OverwriteFilesReplacesWithoutAQuestion) {
  WriteFile("a.txt", "old\n");
  SetOverwriteFiles(kTrue);
  host::Host().queued = {"a.txt"};
  std::int32_t status = -1;
  CRFILE(20, 1, status, 0);
  EXPECT_EQ(status, 0);
  CloseUnit(20);
  // No record was written, so an empty file shows that the old text went with the replacement
  // itself.
  EXPECT_EQ(ReadFile("a.txt"), "");
  EXPECT_EQ(ConsoleTexts(), (std::vector<std::string>{files_msg::kCrfilePrompt, "a.txt"}));
}

// A device keeps nothing: that is said before anything is asked, and no question about deleting a
// file follows (none exists). The names that are files here are made as files without a question.
TEST_F(FileDialogueTest, ADeviceIsSaidToKeepNothingAndNoDeletionIsAsked) {
  struct Case {
    const char* name;
    bool device;
  };
  for (const Case& c : {Case{"NUL", true}, Case{"prn", true}, Case{"PR1", true}, Case{"pr1", true},
                        Case{"LPT1", true}, Case{"aux", false}, Case{"com1", false}, Case{"lpt3", false},
                        Case{"pr2", false}}) {
    SCOPED_TRACE(c.name);
    // The transcript grows across the loop, so each name needs an empty one for the exact
    // comparison.
    host::Host().console.clear();
    // YES is bait: a question about deletion would take it from the queue and leave 0 entries
    // instead of 1.
    host::Host().queued = {c.name, "YES"};
    std::int32_t status = -1;
    CRFILE(20, 2, status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WriteUnitRecord(20, "x"), 0);
    EXPECT_EQ(CloseUnit(20), 0);
    std::vector<std::string> expected = {files_msg::kCrfilePrompt, c.name};
    // The message repeats the name as typed: "pr1" gives "+++pr1" before the device text, not PRN
    // or capitals.
    if (c.device) expected.push_back("+++" + std::string(c.name) + files_msg::kDevice);
    EXPECT_EQ(ConsoleTexts(), expected);
    EXPECT_EQ(host::Host().queued.size(), 1u);  // the YES was never read as an answer
    EXPECT_EQ(fs::exists(c.name), !c.device);
  }
}

TEST_F(FileDialogueTest, QuietCreationReplacesWithoutAsking) {
  WriteFile("a.bin", "old");
  // The name comes from the command line's parameter; no answer is queued, and the console must
  // stay empty to the end.
  CommandLine.stringParameter.set("a.bin");
  std::int32_t status = -1;
  CrFileQuiet(20, 1, status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(UnitIsOpen(20));
  EXPECT_EQ(ReadFile("a.bin"), "old");  // replaced only when the new file is closed whole
  EXPECT_EQ(CloseUnit(20), 0);
  EXPECT_EQ(fs::file_size("a.bin"), 0u);
  EXPECT_TRUE(host::Host().console.empty());
}

TEST_F(FileDialogueTest, CreationTakesTheCategorysPrefix) {
  fs::create_directory("out");
  IoPrefixes.prefix(2).set("out");
  // The length is kept apart from the text and must match it: 3 for "out". The slash in
  // "out/grid.dat" is added when the name is joined.
  IoPrefixes.length(2) = 3;
  host::Host().queued = {"grid.dat"};
  std::int32_t status = -1;
  CRFILE(20, 2, status, 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(UnitFileName(20), "out/grid.dat");
}

TEST_F(FileDialogueTest, AnUnsupportedKindIsAFailure) {
  host::Host().queued = {"a.txt", "b.txt"};
  std::int32_t status = 0;
  CRFILE(20, 3, status);
  EXPECT_EQ(status, kFileBadKind);
  OPFILU(20, 3, status);
  EXPECT_EQ(status, kFileBadKind);
  EXPECT_FALSE(UnitIsOpen(20));
  // Each dialogue reports a bad kind with its own text, in the order of the two calls.
  const std::vector<std::string> errors = {files_msg::kCreateType, files_msg::kOpenType};
  EXPECT_EQ(host::Host().errorLines, errors);
}

TEST_F(FileDialogueTest, AMissingFileIsReportedAndTheNameAskedAgain) {
  // With 76 characters the name does not fit on one message line: the first 70 follow "FILE ", the
  // other 6 stand on the next line, and the not-found text comes after a blank line, indented by
  // 26. The 11 characters of "missing.txt" need no split.
  const std::string longName(76, 'n');
  // The closing "r" is what ends the dialogue, since each missing file leads to another prompt.
  host::Host().queued = {"missing.txt", longName, "r"};
  std::int32_t status = 0;
  OPFILU(20, 2, status);
  EXPECT_EQ(status, kFileAborted);
  const std::vector<std::string> expected = {
      files_msg::kOpfiluPrompt, "missing.txt", "FILE missing.txt", files_msg::kNotExist,
      files_msg::kOpfiluPrompt, longName,      "FILE " + longName.substr(0, 70), longName.substr(70),
      " ",                      std::string(26, ' ') + files_msg::kNotExist, files_msg::kOpfiluPrompt, "r"};
  EXPECT_EQ(ConsoleTexts(), expected);
}

TEST_F(FileDialogueTest, OpenedFileIsReadable) {
  WriteFile("in.txt", "data\n");
  host::Host().queued = {"in.txt"};
  std::int32_t status = -1;
  OPFILU(20, 2, status);
  EXPECT_EQ(status, 0);
  Text<80> record;
  ASSERT_EQ(ReadUnitRecord(20, record), 0);
  EXPECT_EQ(record.trimmed(), "data");
}

TEST(DeleteFile, RemovesTheFileOrRefusesTheKind) {
  WriteFile("gone.txt", "x");
  std::int32_t status = -1;
  DeleteFile(2, 20, "gone.txt", status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists("gone.txt"));
  // The file is already gone here, yet the bad kind is what gets reported.
  DeleteFile(3, 20, "gone.txt", status);
  EXPECT_EQ(status, kFileBadKind);
}

// [SECTION] Temporary units
TEST_F(FileDialogueTest, FiveTemporaryUnitsAreHandedOutThenTheSixthIsRefused) {
  std::int32_t status = -1;
  std::vector<std::int32_t> units;
  for (int i = 0; i < 5; ++i) units.push_back(GetTempUnit(0, status));
  EXPECT_EQ(units, (std::vector<std::int32_t>{21, 22, 23, 24, 25}));
  // A refusal returns 0 in place of a unit number and leaves the count at 5.
  EXPECT_EQ(GetTempUnit(0, status), 0);
  EXPECT_EQ(status, kFileAborted);
  EXPECT_EQ(IoChannels.tempCount, 5);
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{files_msg::kTooManyTemp});

  // GetTempUnit only reserves the number; the unit has to be opened for the release to have a file
  // to delete.
  ASSERT_EQ(OpenUnit(23, "t.txt", FileStatus::kUnknown), 0);
  FreeTempUnit(23, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists("t.txt"));
  // Unit 23 is the only one free among 21 to 25, so getting it again shows that its slot was
  // released.
  EXPECT_EQ(GetTempUnit(0, status), 23);
}

TEST(TempUnits, GivingBackReportsUnitsThatAreNotTemporaryOrNotOpen) {
  std::int32_t status = 0;
  FreeTempUnit(30, 1, status);
  EXPECT_EQ(status, -1);
  const std::int32_t unit = GetTempUnit(0, status);
  FreeTempUnit(unit, 1, status);
  // The unit was handed out but never opened, which is told apart from the -1 for a number that is
  // not a temporary unit.
  EXPECT_EQ(status, -2);
  FreeTempUnit(unit, 1, status);  // a second time: counted once
  // Despite the -2 the unit counts as given back; counting the second call too would bring this to
  // -1.
  EXPECT_EQ(IoChannels.tempCount, 0);
}

TEST(TempUnitsDeathTest, AnInconsistentTableStopsTheProgram) {
  // Marks every slot as taken, counting from 1, without touching tempCount, so the table and the
  // count contradict each other.
  for (long i = 1; i <= kTempUnits; ++i) IoChannels.tempInUse(i) = kTrue;
  std::int32_t status = 0;
  // The call runs in a child process, so its exit with code 1 does not end the test run.
  EXPECT_EXIT(GetTempUnit(0, status), testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace engine
