#include "engine/shell/fileunits.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/shell/devices.hpp"
#include "tests/support/filelimit.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/ordinaryuser.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

struct OpenCase {
  FileStatus status;
  bool existsBefore;
  int expected;
  bool existsAfter;
};

class OpenStatusTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenStatusTest, FollowsTheStatusRule) {
  const OpenCase& c = GetParam();
  if (c.existsBefore) WriteFile("f.txt", "line\n");
  EXPECT_EQ(OpenUnit(20, "f.txt", c.status), c.expected);
  EXPECT_EQ(UnitIsOpen(20), c.expected == 0);
  EXPECT_EQ(fs::exists("f.txt"), c.existsAfter);
  if (c.existsBefore && c.expected == 0) {
    Text<80> rec;
    ASSERT_EQ(ReadUnitRecord(20, rec), 0);  // an existing file is not emptied by opening it
    EXPECT_EQ(rec.trimmed(), "line");
  }
}

INSTANTIATE_TEST_SUITE_P(Statuses, OpenStatusTest,
                         testing::Values(OpenCase{FileStatus::kOld, false, kFileMissing, false},
                                         OpenCase{FileStatus::kOld, true, 0, true},
                                         OpenCase{FileStatus::kNew, true, kFileExists, true},
                                         OpenCase{FileStatus::kNew, false, 0, true},
                                         OpenCase{FileStatus::kUnknown, false, 0, true},
                                         OpenCase{FileStatus::kUnknown, true, 0, true}));

TEST(FileUnits, CloseKeepsOrDeletes) {
  ASSERT_EQ(OpenUnit(3, "keep.txt", FileStatus::kNew), 0);
  ASSERT_EQ(OpenUnit(4, "gone.txt", FileStatus::kNew), 0);
  EXPECT_EQ(CloseUnit(3, CloseMode::kKeep), 0);
  EXPECT_EQ(CloseUnit(4, CloseMode::kDelete), 0);
  EXPECT_TRUE(fs::exists("keep.txt"));
  EXPECT_FALSE(fs::exists("gone.txt"));
  EXPECT_FALSE(UnitIsOpen(3));
  EXPECT_EQ(CloseUnit(3), 0);  // closing a closed unit is no error
}

TEST(FileUnits, AFileIsOnOneUnitOnlyButDevicesAreShared) {
  ASSERT_EQ(OpenUnit(5, "a.txt", FileStatus::kUnknown), 0);
  EXPECT_EQ(OpenUnit(6, "a.txt", FileStatus::kUnknown), kFileOnOtherUnit);
  EXPECT_EQ(OpenUnit(6, "./sub/../a.txt", FileStatus::kOld), kFileOnOtherUnit);
  EXPECT_FALSE(UnitIsOpen(6));
  EXPECT_EQ(OpenUnit(5, "a.txt", FileStatus::kOld), 0);  // the same file again on its own unit

  const FileInquiry q = InquireFile("a.txt");
  EXPECT_TRUE(q.exists);
  EXPECT_TRUE(q.opened);
  EXPECT_EQ(q.unit, 5);
  EXPECT_EQ(UnitFileName(5), "a.txt");

  // A unit opened on another file lets go of the first.
  ASSERT_EQ(OpenUnit(5, "b.txt", FileStatus::kUnknown), 0);
  EXPECT_FALSE(InquireFile("a.txt").opened);
  EXPECT_EQ(OpenUnit(6, "a.txt", FileStatus::kOld), 0);

  for (const char* dev : {"NUL", "PRN", "nul", "LPT1  "}) {
    EXPECT_TRUE(IsDeviceName(dev)) << dev;
    EXPECT_EQ(OpenUnit(7, dev, FileStatus::kNew), 0) << dev;
    EXPECT_EQ(OpenUnit(8, dev, FileStatus::kOld), 0) << dev;
    EXPECT_EQ(WriteUnitRecord(8, "dropped"), 0);
    Text<80> rec;
    EXPECT_EQ(ReadUnitRecord(7, rec), kEndOfFile);
    EXPECT_EQ(CloseUnit(7, CloseMode::kDelete), 0);
    EXPECT_EQ(CloseUnit(8, CloseMode::kDelete), 0);
  }
  EXPECT_TRUE(fs::exists("/dev/null"));
  EXPECT_FALSE(fs::exists("NUL"));
  EXPECT_FALSE(IsDeviceName("NULL"));
  EXPECT_FALSE(InquireFile("missing.txt").exists);
}

// The device names are NUL and the printer PRN, also named PR1 and LPT1 (one rule, NamedDevice, for
// every layer); the other names of the file layer's origins are files here, made and kept as any
// other.
TEST(FileUnits, OnlyNulPrnPr1AndLpt1AreDevices) {
  struct Case {
    const char* name;
    const char* device;  // what it stands for; "" for a file
  };
  const Case cases[] = {{"NUL", "NUL"}, {"nul", "NUL"},   {"PRN", "PRN"},   {"Prn ", "PRN"},  {"PR1", "PRN"},
                        {"pr1", "PRN"}, {"LPT1", "LPT1"}, {"lpt1", "LPT1"}, {"aux", ""},      {"AUX", ""},
                        {"com1", ""},   {"COM2", ""},     {"lpt2", ""},     {"LPT3", ""},     {"NULL", ""},
                        {"nul.txt", ""}, {"PR2", ""},     {"pr1.sol", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool device = *c.device != '\0';
    EXPECT_EQ(NamedDevice(c.name), c.device);
    EXPECT_EQ(IsDeviceName(c.name), device);
    EXPECT_EQ(FileExists(c.name), device);  // a device always "exists"; these files do not yet
    ASSERT_EQ(OpenUnit(20, c.name, FileStatus::kUnknown), 0);
    ASSERT_EQ(WriteUnitRecord(20, "kept"), 0);
    ASSERT_EQ(CloseUnit(20), 0);
    const std::string file = std::string(c.name).substr(0, std::string(c.name).find(' '));
    EXPECT_EQ(fs::exists(file), !device);
    if (!device) {
      EXPECT_EQ(ReadFile(file), "kept\n");
      fs::remove(file);
    }
  }
}

TEST(FileUnits, ReadsRecordsOfEightyCharactersDroppingCarriageReturns) {
  const std::string longLine(90, 'x');
  WriteFile("cmd.txt", "WELL 1 2\r\nSOLVE\n\r\n\n" + longLine + "\r\nlast");
  ASSERT_EQ(OpenUnit(31, "cmd.txt", FileStatus::kOld), 0);
  Text<80> rec;
  const char* expected[] = {"WELL 1 2", "SOLVE", "", ""};
  for (const char* e : expected) {
    ASSERT_EQ(ReadUnitRecord(31, rec), 0);
    EXPECT_EQ(rec.view(), Text<80>(e).view());  // blank-padded, no carriage return
  }
  ASSERT_EQ(ReadUnitRecord(31, rec), 0);
  EXPECT_EQ(rec.view(), std::string(80, 'x'));
  ASSERT_EQ(ReadUnitRecord(31, rec), 0);
  EXPECT_EQ(rec.trimmed(), "last");  // a last record without a line end counts
  EXPECT_EQ(ReadUnitRecord(31, rec), kEndOfFile);
  EXPECT_EQ(rec.trimmed(), "");
  EXPECT_EQ(ReadUnitRecord(99, rec), kUnitNotOpen);
}

// A record tells whether what it could not hold was more than blanks and the line's carriage return.
TEST(FileUnits, ARecordTellsWhetherItsCutDroppedMoreThanBlanks) {
  const std::string full(80, 'x');
  WriteFile("cut.txt", full + "\r\n" + full + "    \r\n" + full + "  -0.01\n" + "short\n");
  ASSERT_EQ(OpenUnit(33, "cut.txt", FileStatus::kOld), 0);
  Text<80> rec;
  const bool expected[] = {false, false, true, false};
  for (const bool e : expected) {
    bool lost = !e;
    ASSERT_EQ(ReadUnitRecord(33, rec, &lost), 0);
    EXPECT_EQ(lost, e) << rec.view();
  }
  bool lost = true;
  EXPECT_EQ(ReadUnitRecord(33, rec, &lost), kEndOfFile);
  EXPECT_FALSE(lost);
}

// A record tells the last column of its text (blanks, tabs and carriage returns after it are none)
// and its number in the file; a UTF-8 byte order mark that begins the file is no part of its first
// record (nor counted as columns), and only there.
struct RecordCase {
  const char* name;
  std::string file;
  std::vector<std::string> records;  // as read, trailing blanks dropped
  std::vector<std::size_t> textEnds;
};

class RecordTextTest : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordTextTest, GivesTheTextEndAndTheRecordNumber) {
  const RecordCase& c = GetParam();
  WriteFile("rec.txt", c.file);
  ASSERT_EQ(OpenUnit(34, "rec.txt", FileStatus::kOld), 0);
  Text<80> rec;
  for (std::size_t i = 0; i < c.records.size(); ++i) {
    std::size_t end = 12345;
    ASSERT_EQ(ReadUnitRecord(34, rec, nullptr, &end), 0) << i;
    EXPECT_EQ(rec.trimmed(), c.records[i]) << i;
    EXPECT_EQ(end, c.textEnds[i]) << i;
    EXPECT_EQ(UnitRecordsRead(34), static_cast<std::int64_t>(i + 1));
  }
  EXPECT_EQ(ReadUnitRecord(34, rec), kEndOfFile);
  ASSERT_EQ(RewindUnit(34), 0);  // read again from the start: the mark is skipped again
  EXPECT_EQ(UnitRecordsRead(34), 0);
  ASSERT_EQ(ReadUnitRecord(34, rec), 0);
  EXPECT_EQ(rec.trimmed(), c.records[0]);
  CloseUnit(34);
}

const std::string kMark = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    Files, RecordTextTest,
    testing::Values(
        RecordCase{"Plain", "TITL\r\n" + std::string(80, 'x') + " \t\r\n", {"TITL", std::string(80, 'x')}, {4, 80}},
        RecordCase{"PastColumnEighty", std::string(80, 'x') + "  7\t\n", {std::string(80, 'x')}, {83}},
        RecordCase{"MarkFirst", kMark + "TITL\r\n" + kMark + "x\r\n", {"TITL", kMark + "x"}, {4, 4}},
        RecordCase{"MarkAlone", kMark + "\nAQUI\n", {"", "AQUI"}, {0, 4}},
        RecordCase{"MarkBegunOnly", "\xEF\xBB" + std::string("x\n"), {"\xEF\xBBx"}, {3}},
        RecordCase{"MarkCutByTheLineEnd", "\xEF\xBB\nTIME\n", {"\xEF\xBB", "TIME"}, {2, 4}},
        // A run of carriage returns ends as many lines, unless a line feed follows it.
        RecordCase{"CarriageReturnRuns", "a\r\rb\r\r\nc\r\r\r\nd\r\r", {"a", "", "b", "c", "d", ""}, {1, 0, 1, 1, 1, 0}},
        RecordCase{"EmptyLinesOfOldMacText", "\r\rTIME 5\r", {"", "", "TIME 5"}, {0, 0, 6}}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// A line without an end (a device such as /dev/zero, here a large file) keeps only what is used:
// the record's width, or kLineKept characters of a whole line; the rest is skipped, never held.
TEST(FileUnits, ALongLineKeepsOnlyWhatIsUsedAndSkipsTheRest) {
  const std::string huge(8 << 20, 'x');
  WriteFile("huge.txt", huge + "\r\nnext\n" + huge + "\r\n" + huge);
  ASSERT_EQ(OpenUnit(32, "huge.txt", FileStatus::kOld), 0);
  Text<80> rec;
  ASSERT_EQ(ReadUnitRecord(32, rec), 0);
  EXPECT_EQ(rec.view(), std::string(80, 'x'));
  ASSERT_EQ(ReadUnitRecord(32, rec), 0);
  EXPECT_EQ(rec.trimmed(), "next");
  std::string line;
  ASSERT_EQ(ReadUnitLine(32, line), 0);
  EXPECT_EQ(line, huge.substr(0, kLineKept));
  EXPECT_LT(line.capacity(), 4 * kLineKept);
  ASSERT_EQ(ReadUnitLine(32, line), 0);  // the last line, without an end
  EXPECT_EQ(line.size(), kLineKept);
  EXPECT_LT(line.capacity(), 4 * kLineKept);
  EXPECT_EQ(ReadUnitLine(32, line), kEndOfFile);
}

TEST(FileUnits, WritingAfterOpenOrReadCutsTheFileThere) {
  WriteFile("log.txt", "old 1\nold 2\nold 3\n");
  ASSERT_EQ(OpenUnit(17, "log.txt", FileStatus::kUnknown), 0);
  ASSERT_EQ(WriteUnitRecord(17, "new"), 0);
  ASSERT_EQ(WriteUnitRecord(17, ""), 0);
  ASSERT_EQ(CloseUnit(17), 0);
  EXPECT_EQ(ReadFile("log.txt"), "new\n\n");

  WriteFile("mid.txt", "one\ntwo\nthree\n");
  ASSERT_EQ(OpenUnit(18, "mid.txt", FileStatus::kOld), 0);
  Text<80> rec;
  ASSERT_EQ(ReadUnitRecord(18, rec), 0);
  ASSERT_EQ(WriteUnitRecord(18, "TWO"), 0);
  ASSERT_EQ(RewindUnit(18), 0);
  std::string line;
  ASSERT_EQ(ReadUnitLine(18, line), 0);
  EXPECT_EQ(line, "one");
  ASSERT_EQ(ReadUnitLine(18, line), 0);
  EXPECT_EQ(line, "TWO");
  EXPECT_EQ(ReadUnitLine(18, line), kEndOfFile);
}

TEST(FileUnits, UnformattedRecordsCarryTheirLengthBeforeAndAfter) {
  ASSERT_EQ(OpenUnit(21, "data.bin", FileStatus::kNew, FileForm::kUnformatted), 0);
  const std::int32_t a[3] = {1, -2, 70000};
  const double d = 2.5;
  ASSERT_EQ(WriteUnformattedRecord(21, a, sizeof a), 0);
  ASSERT_EQ(WriteUnformattedRecord(21, &d, sizeof d), 0);
  EXPECT_EQ(WriteUnitRecord(21, "text"), kWrongForm);
  ASSERT_EQ(CloseUnit(21), 0);

  const std::string bytes = ReadFile("data.bin");
  ASSERT_EQ(bytes.size(), 4u + 12u + 4u + 4u + 8u + 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x0c\0\0\0", 4));
  EXPECT_EQ(bytes.substr(16, 4), std::string("\x0c\0\0\0", 4));

  ASSERT_EQ(OpenUnit(21, "data.bin", FileStatus::kOld, FileForm::kUnformatted), 0);
  std::int32_t first = 0;
  std::size_t got = 0;
  EXPECT_EQ(ReadUnformattedRecord(21, &first, sizeof first, got), 0);  // the rest is skipped
  EXPECT_EQ(first, 1);
  EXPECT_EQ(got, 12u);
  double both[2] = {0.0, 0.0};
  EXPECT_EQ(ReadUnformattedRecord(21, both, sizeof both, got), EIO);  // record shorter than asked
  EXPECT_EQ(both[0], 2.5);
  EXPECT_EQ(ReadUnformattedRecord(21, both, sizeof both, got), kEndOfFile);
  ASSERT_EQ(RewindUnit(21), 0);
  std::int32_t back[3] = {};
  EXPECT_EQ(ReadUnformattedRecord(21, back, sizeof back, got), 0);
  EXPECT_EQ(back[2], 70000);
}

// APPEND: the unit starts after the last byte and writes there; a file that may only be read is
// refused with the reason (OLD still opens it for reading).
TEST(FileUnits, AppendingStartsAfterTheLastByteAndNeedsAWritableFile) {
  WriteFile("a.txt", "old\n");
  ASSERT_EQ(OpenUnit(20, "a.txt", FileStatus::kAppend), 0);
  ASSERT_EQ(WriteUnitRecord(20, "new"), 0);
  ASSERT_EQ(CloseUnit(20), 0);
  EXPECT_EQ(ReadFile("a.txt"), "old\nnew\n");
  EXPECT_EQ(OpenUnit(20, "missing.txt", FileStatus::kAppend), kFileMissing);
  EXPECT_FALSE(fs::exists("missing.txt"));

  WriteFile("ro.txt", "old\n");
  ASSERT_EQ(chmod("ro.txt", 0444), 0);
  const testing_support::AsOrdinaryUser user;
  ASSERT_TRUE(user.Ordinary());
  EXPECT_EQ(OpenUnit(20, "ro.txt", FileStatus::kAppend), EACCES);
  EXPECT_FALSE(UnitIsOpen(20));
  ASSERT_EQ(OpenUnit(20, "ro.txt", FileStatus::kOld), 0);
  std::string line;
  EXPECT_EQ(ReadUnitLine(20, line), 0);
  EXPECT_EQ(line, "old");
  CloseUnit(20);
}

// [SECTION] Replacing a file
using testing_support::FileSizeLimit;

// Opens unit 40 to replace name, writes text as one record and closes it keeping the file.
int ReplaceWith(const std::string& name, const std::string& text) {
  if (const int rc = OpenUnit(40, name, FileStatus::kReplace); rc != 0) return rc;
  const int written = WriteUnitRecord(40, text);
  const int closed = CloseUnit(40, CloseMode::kKeep);
  return written != 0 ? written : closed;
}

TEST(ReplacingUnit, TheFileChangesOnlyAtTheCloseAndKeepsItsPermissions) {
  WriteFile("m.txt", "old\n");
  ASSERT_EQ(chmod("m.txt", 0640), 0);
  ASSERT_EQ(OpenUnit(40, "m.txt", FileStatus::kReplace), 0);
  EXPECT_EQ(UnitFileName(40), "m.txt");
  ASSERT_EQ(WriteUnitRecord(40, "new"), 0);
  EXPECT_EQ(ReadFile("m.txt"), "old\n");
  ASSERT_EQ(CloseUnit(40, CloseMode::kKeep), 0);
  EXPECT_EQ(ReadFile("m.txt"), "new\n");
  EXPECT_EQ(fs::status("m.txt").permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_FALSE(fs::exists(StagingName("m.txt")));

  // Root keeps the owner of the file replaced.
  if (geteuid() == 0) {
    ASSERT_EQ(chown("m.txt", 65534, 65534), 0);
    ASSERT_EQ(ReplaceWith("m.txt", "owned"), 0);
    struct stat st {};
    ASSERT_EQ(stat("m.txt", &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }

  // Closed deleting: the new body is dropped, the old file stays.
  ASSERT_EQ(OpenUnit(40, "m.txt", FileStatus::kReplace), 0);
  ASSERT_EQ(WriteUnitRecord(40, "dropped"), 0);
  ASSERT_EQ(CloseUnit(40, CloseMode::kDelete), 0);
  EXPECT_EQ(ReadFile("m.txt"), geteuid() == 0 ? "owned\n" : "new\n");
  EXPECT_FALSE(fs::exists(StagingName("m.txt")));
}

// A write that fails (the file may not grow past 100 bytes) leaves the old file whole; the close
// reports the failure even when the write's own result was not looked at.
TEST(ReplacingUnit, AFailedWriteKeepsTheOldFileAndIsReportedAtTheClose) {
  const std::string old(150, 'o');
  WriteFile("m.txt", old);
  {
    const FileSizeLimit limit(100);
    ASSERT_EQ(OpenUnit(40, "m.txt", FileStatus::kReplace), 0);
    for (int i = 0; i < 100; ++i) WriteUnitRecord(40, std::string(70, 'n'));
    EXPECT_EQ(CloseUnit(40, CloseMode::kKeep), EFBIG);
  }
  EXPECT_EQ(ReadFile("m.txt"), old);
  EXPECT_FALSE(fs::exists(StagingName("m.txt")));
}

// A symbolic link stays a link: the file behind it is replaced, its staging file made beside it.
TEST(ReplacingUnit, ALinkStaysALinkAndTheFileBehindItIsReplaced) {
  fs::create_directories("data/deep");
  WriteFile("data/real.txt", "old\n");
  fs::create_symlink("data/real.txt", "link.txt");
  fs::create_symlink("../real.txt", "data/deep/rel.txt");  // relative to the link's own directory
  fs::create_symlink("deep/rel.txt", "data/chain.txt");
  fs::create_symlink("data/missing.txt", "dangling.txt");

  ASSERT_EQ(ReplaceWith("link.txt", "via link"), 0);
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(ReadFile("data/real.txt"), "via link\n");
  ASSERT_EQ(ReplaceWith("data/chain.txt", "via chain"), 0);
  EXPECT_TRUE(fs::is_symlink("data/chain.txt"));
  EXPECT_TRUE(fs::is_symlink("data/deep/rel.txt"));
  EXPECT_EQ(ReadFile("data/real.txt"), "via chain\n");
  ASSERT_EQ(ReplaceWith("dangling.txt", "made"), 0);
  EXPECT_TRUE(fs::is_symlink("dangling.txt"));
  EXPECT_EQ(ReadFile("data/missing.txt"), "made\n");
  for (const char* staging : {"link.txt.~sv", "data/real.txt.~sv", "data/missing.txt.~sv"})
    EXPECT_FALSE(fs::exists(staging)) << staging;
}

// A named pipe is written in place and stays a pipe; without a reader it is refused at once
// (waiting for one would hang the session).
TEST(ReplacingUnit, ANamedPipeIsWrittenInPlaceAndNeverWaitedFor) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_EQ(OpenUnit(40, "pipe", FileStatus::kReplace), ENXIO);
  EXPECT_FALSE(UnitIsOpen(40));

  std::string received;
  std::thread reader([&received] {
    const int fd = ::open("pipe", O_RDONLY);
    char buf[256];
    for (ssize_t n = 0; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;) received.append(buf, static_cast<size_t>(n));
    if (fd >= 0) ::close(fd);
  });
  int rc = ENXIO;
  // The reader comes within a few tries; a loaded machine may take far longer to start it.
  for (int tries = 0; tries < 120000 && rc == ENXIO; ++tries) {
    rc = OpenUnit(40, "pipe", FileStatus::kReplace);
    if (rc == ENXIO) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(WriteUnitRecord(40, "through the pipe"), 0);
  EXPECT_EQ(CloseUnit(40, CloseMode::kDelete), 0);  // a pipe is never removed
  reader.join();
  EXPECT_EQ(received, "through the pipe\n");
  EXPECT_TRUE(fs::is_fifo("pipe"));
  EXPECT_FALSE(fs::exists(StagingName("pipe")));
}

// What is neither a regular file nor missing is never renamed over: a device is written in place
// (/dev/full reports the full disk at the close and stays a device), a directory is refused.
TEST(ReplacingUnit, DevicesAreWrittenInPlaceAndDirectoriesRefused) {
  if (fs::is_character_file("/dev/full")) {
    ASSERT_EQ(OpenUnit(40, "/dev/full", FileStatus::kReplace), 0);
    WriteUnitRecord(40, "lost");
    EXPECT_EQ(CloseUnit(40, CloseMode::kKeep), ENOSPC);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
  fs::create_directory("dir.txt");
  EXPECT_EQ(OpenUnit(40, "dir.txt", FileStatus::kReplace), EISDIR);
  EXPECT_TRUE(fs::is_directory("dir.txt"));
  EXPECT_FALSE(fs::exists(StagingName("dir.txt")));
  // A parent that is no directory, a missing directory.
  WriteFile("plain", "x");
  EXPECT_EQ(OpenUnit(40, "plain/m.txt", FileStatus::kReplace), ENOTDIR);
  EXPECT_EQ(OpenUnit(40, "nodir/m.txt", FileStatus::kReplace), ENOENT);
  EXPECT_EQ(ReadFile("plain"), "x");
}

// [SECTION] Starting afresh
// What stands at the name decides what FRESH does, as for REPLACE, but the new file is in place and
// readable as soon as the unit is open.
struct FreshCase {
  const char* name;
  std::function<void()> setUp;  // makes "f" (and what it leads to)
  int expected;                 // OpenUnit's result
  std::function<void()> check;  // after a record "new" was written (when the open succeeded)
};

void PrintTo(const FreshCase& c, std::ostream* os) { *os << c.name; }

class FreshUnitTest : public testing::TestWithParam<FreshCase> {};

TEST_P(FreshUnitTest, StartsTheFileAtOnceThroughLinksAndInPlace) {
  const FreshCase& c = GetParam();
  c.setUp();
  ASSERT_EQ(OpenUnit(40, "f", FileStatus::kFresh), c.expected);
  if (c.expected == 0) {
    ASSERT_EQ(WriteUnitRecord(40, "new"), 0);
    FlushEveryRecord(40);  // from here on, each record is on the file when the write returns
    ASSERT_EQ(WriteUnitRecord(40, "seen"), 0);
  }
  c.check();
  EXPECT_EQ(CloseUnit(40, CloseMode::kKeep), 0);
  c.check();
  for (const char* staging : {"f.~sv", "real.~sv"}) EXPECT_FALSE(fs::exists(staging)) << staging;
}

const FreshCase kFreshCases[] = {
    {"missingFile", [] {}, 0, [] { EXPECT_EQ(ReadFile("f"), "new\nseen\n"); }},
    {"regularFileKeepsItsMode",
     [] {
       WriteFile("f", "old old old\n");
       ASSERT_EQ(chmod("f", 0640), 0);
     },
     0,
     [] {
       EXPECT_EQ(ReadFile("f"), "new\nseen\n");
       EXPECT_EQ(fs::status("f").permissions() & fs::perms::all, fs::perms(0640));
     }},
    {"linkStaysALink",
     [] {
       WriteFile("real", "old\n");
       fs::create_symlink("real", "f");
     },
     0,
     [] {
       EXPECT_TRUE(fs::is_symlink("f"));
       EXPECT_EQ(ReadFile("real"), "new\nseen\n");
     }},
    {"danglingLinkMakesItsFile", [] { fs::create_symlink("real", "f"); }, 0,
     [] {
       EXPECT_TRUE(fs::is_symlink("f"));
       EXPECT_EQ(ReadFile("real"), "new\nseen\n");
     }},
    {"pipeWithoutReaderRefused", [] { ASSERT_EQ(mkfifo("f", 0600), 0); }, ENXIO,
     [] { EXPECT_TRUE(fs::is_fifo("f")); }},
    {"directoryRefused", [] { fs::create_directory("f"); }, EISDIR, [] { EXPECT_TRUE(fs::is_directory("f")); }},
    {"deviceWrittenInPlace", [] { fs::create_symlink("/dev/null", "f"); }, 0,
     [] {
       EXPECT_TRUE(fs::is_symlink("f"));
       EXPECT_TRUE(fs::is_character_file("/dev/null"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Targets, FreshUnitTest, testing::ValuesIn(kFreshCases),
                         [](const testing::TestParamInfo<FreshCase>& info) { return std::string(info.param.name); });

TEST(FreshUnit, AFileThatCannotBeReplacedIsKept) {
  // A file that may be read but not replaced (this one even for root).
  const std::string target = "/proc/version";
  if (!fs::is_regular_file(target)) GTEST_SKIP() << "no " << target;
  const std::string before = ReadFile(target);
  EXPECT_NE(OpenUnit(40, target, FileStatus::kFresh), 0);
  EXPECT_FALSE(UnitIsOpen(40));
  EXPECT_EQ(ReadFile(target), before);
}

TEST(FreshUnit, AUnitOpenOnTheFileStartsItAgain) {
  ASSERT_EQ(OpenUnit(40, "f", FileStatus::kFresh), 0);
  ASSERT_EQ(WriteUnitRecord(40, "first"), 0);
  ASSERT_EQ(OpenUnit(40, "f", FileStatus::kFresh), 0);
  ASSERT_EQ(WriteUnitRecord(40, "second"), 0);
  ASSERT_EQ(CloseUnit(40), 0);
  EXPECT_EQ(ReadFile("f"), "second\n");
  // The file is on its unit under its own name, for the questions by name.
  ASSERT_EQ(OpenUnit(40, "f", FileStatus::kFresh), 0);
  EXPECT_EQ(InquireFile("./f").unit, 40);
  EXPECT_EQ(OpenUnit(41, "f", FileStatus::kFresh), kFileOnOtherUnit);
}

// [SECTION] Inquiry
TEST(FileUnits, InquiryTellsSpecialFilesFromRegularOnes) {
  WriteFile("plain", "x");
  fs::create_symlink("plain", "link");
  fs::create_symlink("nothing", "dangling");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  fs::create_directory("dir");
  fs::create_symlink("pipe", "pipelink");
  struct Case {
    const char* name;
    bool exists;
    bool special;
  };
  const Case cases[] = {{"plain", true, false}, {"link", true, false},    {"dangling", false, false},
                        {"missing", false, false}, {"pipe", true, true},  {"pipelink", true, true},
                        {"dir", true, true},       {"/dev/null", true, true}, {"nul", true, false}};
  for (const Case& c : cases) {
    const FileInquiry r = InquireFile(c.name);
    EXPECT_EQ(r.exists, c.exists) << c.name;
    EXPECT_EQ(r.special, c.special) << c.name;
  }
}

TEST(FileUnits, ErrorTextsGiveTheReason) {
  const std::pair<int, std::string> cases[] = {{0, ""},
                                               {EACCES, "PERMISSION DENIED"},
                                               {ENOSPC, "NO SPACE LEFT ON DEVICE"},
                                               {kFileOnOtherUnit, "THE FILE IS OPEN ON ANOTHER UNIT"},
                                               {ENXIO, "NO PROGRAM READS FROM THE NAMED PIPE"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(FileErrorText(code), text) << code;
}

// A process killed while it writes leaves no staging file; a file at the staging name (left by a
// kill between naming and renaming, or anyone's) stays as it is, and the next save goes by it.
TEST(ReplacingUnit, AProcessKilledWhileWritingLeavesNoStagingFile) {
  WriteFile("m.txt", "old unit\n");
  WriteFile("w.txt", "old whole\n");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (OpenUnit(40, "m.txt", FileStatus::kReplace) != 0 || WriteUnitRecord(40, "half") != 0) _exit(2);
    ReplaceFileContents("w.txt", [](std::FILE* fp) {
      std::fputs("half", fp);
      std::fflush(fp);
      ::kill(::getpid(), SIGKILL);
      return true;
    });
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(ReadFile("m.txt"), "old unit\n");
  EXPECT_EQ(ReadFile("w.txt"), "old whole\n");
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_NE(entry.path().extension(), ".~sv") << entry.path();

  WriteFile(StagingName("w.txt"), "stale");
  EXPECT_EQ(ReplaceFileContents("w.txt", [](std::FILE* fp) { return std::fputs("new\n", fp) >= 0; }), 0);
  EXPECT_EQ(ReadFile("w.txt"), "new\n");
  EXPECT_EQ(ReadFile(StagingName("w.txt")), "stale");
}

// The staging name is the layer's own business: whatever stands there (a folder, a link, a file of
// the user's, the next names taken too) neither blocks a replacing write of the file nor is touched
// by it, and nothing else is left beside the file. For the three replacing writers.
TEST(ReplacingUnit, WhateverStandsAtTheStagingNameIsLeftAlone) {
  using Entries = std::set<std::string>;
  struct Case {
    const char* name;
    std::function<void()> setUp;  // in the case's folder, beside the file "m.txt" ("old")
    Entries left;                 // the folder's entries afterwards, besides m.txt
    std::function<void()> check;  // what stands there is as it was
  };
  const Case cases[] = {
      {"folder", [] { fs::create_directory("m.txt.~sv"); }, {"m.txt.~sv"},
       [] { EXPECT_TRUE(fs::is_empty("m.txt.~sv")); }},
      {"linkToAFile",
       [] {
         WriteFile("victim", "untouched");
         fs::create_symlink("victim", "m.txt.~sv");
       },
       {"m.txt.~sv", "victim"},
       [] {
         EXPECT_EQ(fs::read_symlink("m.txt.~sv"), "victim");
         EXPECT_EQ(ReadFile("victim"), "untouched");
       }},
      {"danglingLink", [] { fs::create_symlink("nowhere", "m.txt.~sv"); }, {"m.txt.~sv"},
       [] { EXPECT_FALSE(fs::exists("nowhere")); }},
      {"usersFile", [] { WriteFile("m.txt.~sv", "a file of the user's"); }, {"m.txt.~sv"},
       [] { EXPECT_EQ(ReadFile("m.txt.~sv"), "a file of the user's"); }},
      {"nextNamesTaken",
       [] {
         WriteFile("m.txt.~sv", "mine");
         fs::create_directory("m.txt.~sv1");
         fs::create_symlink("m.txt", "m.txt.~sv2");
       },
       {"m.txt.~sv", "m.txt.~sv1", "m.txt.~sv2"},
       [] {
         EXPECT_EQ(ReadFile("m.txt.~sv"), "mine");
         EXPECT_TRUE(fs::is_directory("m.txt.~sv1"));
         EXPECT_EQ(fs::read_symlink("m.txt.~sv2"), "m.txt");
       }},
  };
  const std::pair<const char*, std::function<int()>> writers[] = {
      {"replacingUnit", [] { return ReplaceWith("m.txt", "new"); }},
      {"freshUnit",
       [] {
         if (const int rc = OpenUnit(40, "m.txt", FileStatus::kFresh); rc != 0) return rc;
         const int written = WriteUnitRecord(40, "new");
         const int closed = CloseUnit(40, CloseMode::kKeep);
         return written != 0 ? written : closed;
       }},
      {"wholeFile", [] { return ReplaceFileContents("m.txt", [](std::FILE* fp) { return std::fputs("new\n", fp) >= 0; }); }},
  };
  const fs::path home = fs::current_path();
  int n = 0;
  for (const Case& c : cases) {
    for (const auto& [writer, write] : writers) {
      SCOPED_TRACE(std::string(c.name) + " " + writer);
      const fs::path dir = home / ("case" + std::to_string(++n));
      fs::create_directory(dir);
      fs::current_path(dir);
      WriteFile("m.txt", "old\n");
      c.setUp();
      EXPECT_EQ(write(), 0);
      EXPECT_EQ(ReadFile("m.txt"), "new\n");
      c.check();
      Entries entries;
      for (const auto& entry : fs::directory_iterator(".")) entries.insert(entry.path().filename().string());
      Entries expected = c.left;
      expected.insert("m.txt");
      EXPECT_EQ(entries, expected);
      fs::current_path(home);
    }
  }
}

// When something stands at every staging name of the file (NAME.~sv, NAME.~sv1 .. NAME.~sv99), each
// replacing writer refuses, saying so (not that the file exists, which the user may just have agreed
// to replace), and the file and every entry beside it stay as they were.
TEST(ReplacingUnit, EveryStagingNameTakenIsRefusedWithThatReason) {
  const std::pair<const char*, std::function<int()>> writers[] = {
      {"replacingUnit", [] { return ReplaceWith("m.txt", "new"); }},
      {"freshUnit", [] { return OpenUnit(40, "m.txt", FileStatus::kFresh); }},
      {"wholeFile", [] { return ReplaceFileContents("m.txt", [](std::FILE* fp) { return std::fputs("new\n", fp) >= 0; }); }},
  };
  fs::create_directory("taken");
  fs::current_path("taken");
  WriteFile("m.txt", "old\n");
  WriteFile(StagingName("m.txt"), "a file of the user's");
  for (int i = 1; i <= 99; ++i) fs::create_directory(StagingName("m.txt") + std::to_string(i));
  const auto count = [] { return std::distance(fs::directory_iterator("."), fs::directory_iterator()); };
  for (const auto& [writer, write] : writers) {
    SCOPED_TRACE(writer);
    EXPECT_EQ(write(), kStagingNamesTaken);
    EXPECT_FALSE(UnitIsOpen(40));
    EXPECT_EQ(ReadFile("m.txt"), "old\n");
    EXPECT_EQ(ReadFile(StagingName("m.txt")), "a file of the user's");
    EXPECT_EQ(count(), 101);
  }
  EXPECT_EQ(FileErrorText(kStagingNamesTaken), "THE STAGING NAMES NAME.~sv TO NAME.~sv99 ARE IN USE");
  fs::current_path("..");
  fs::remove_all("taken");
}

// [SECTION] Replacing a whole file
// The whole-file writer takes the replacing unit's rule: links followed, pipes and devices written in
// place, a failure keeps the old file and leaves nothing behind.
TEST(ReplacingWholeFile, TakesTheRuleOfAReplacingUnit) {
  fs::create_directories("data");
  WriteFile("old.txt", "old\n");
  ASSERT_EQ(chmod("old.txt", 0640), 0);
  WriteFile("data/real.txt", "old\n");
  fs::create_symlink("data/real.txt", "link.txt");
  WriteFile("kept.txt", "old\n");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  WriteFile("held.txt", "old\n");
  ASSERT_EQ(OpenUnit(41, "held.txt", FileStatus::kOld), 0);
  struct Case {
    const char* name;
    bool writerSucceeds;
    int rc;
    bool opened;
    const char* readBack;  // the file that holds the result
    const char* contents;
  };
  const Case cases[] = {
      {"new.txt", true, 0, true, "new.txt", "body\n"},
      {"old.txt", true, 0, true, "old.txt", "body\n"},
      {"link.txt", true, 0, true, "data/real.txt", "body\n"},
      {"kept.txt", false, EIO, true, "kept.txt", "old\n"},
      {"pipe", true, ENXIO, false, nullptr, nullptr},
      {"held.txt", true, kFileOnOtherUnit, false, "held.txt", "old\n"},
      {"nodir/new.txt", true, ENOENT, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool opened = !c.opened;
    const int rc = ReplaceFileContents(
        c.name, [&c](std::FILE* fp) { return std::fputs("body\n", fp) >= 0 && c.writerSucceeds; }, &opened);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(opened, c.opened);
    if (c.readBack != nullptr) {
      EXPECT_EQ(ReadFile(c.readBack), c.contents);
    }
  }
  CloseUnit(41);
  EXPECT_EQ(fs::status("old.txt").permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_TRUE(fs::is_fifo("pipe"));
  for (const auto& entry : fs::recursive_directory_iterator("."))
    EXPECT_NE(entry.path().extension(), ".~sv") << entry.path();
}

}  // namespace
}  // namespace engine
