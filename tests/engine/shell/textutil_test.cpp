#include "engine/shell/textutil.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/units.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

TEST(CharTest, Classes) {
  for (char ch : std::string("-+.0123456789")) EXPECT_TRUE(IsNumChar(ch)) << ch;
  for (char ch : std::string("eEdD, /")) EXPECT_FALSE(IsNumChar(ch)) << ch;
  for (char ch : std::string("AZaz")) EXPECT_TRUE(IsLetter(ch)) << ch;
  for (char ch : std::string("@[`{0_ ")) EXPECT_FALSE(IsLetter(ch)) << ch;
}

TEST(CharTest, CaseConversionTouchesLettersOnly) {
  const std::string lower = "az!{`@[0";
  const std::string upper = "AZ!{`@[0";
  for (std::size_t i = 0; i < lower.size(); ++i) {
    char out = '?';
    ToUpperChar(out, lower[i]);
    EXPECT_EQ(out, upper[i]);
    ToLowerChar(out, upper[i]);
    EXPECT_EQ(out, lower[i]);
  }
}

TEST(PackTest, FirstCharacterInTheLowestByte) {
  EXPECT_EQ(PackChars("UNNA"), 85 | (78 << 8) | (78 << 16) | (65 << 24));
  EXPECT_EQ(PackChars("AB"), PackChars("AB  "));
  for (const char* text : {"UNNA", "[my ", "\xff\x80 z", "    "}) {
    char out[4];
    UnpackChars(out, PackChars(text));
    EXPECT_EQ(std::string(out, 4), std::string(text, 4));
  }
}

TEST(BlankTextTest, LengthsAndWords) {
  const std::string blank(80, ' ');
  EXPECT_EQ(TrimLength(80, blank), 0);
  std::string line(80, ' ');
  line[4] = 'x';
  line[78] = 'y';
  line[79] = 'z';
  EXPECT_EQ(TrimLength(80, line), 80);
  EXPECT_EQ(TrimLength(78, line), 5);
  EXPECT_EQ(LastNonBlank(78, line), 5);
  EXPECT_EQ(TrimLength(10, "ab"), 2);

  EXPECT_EQ(WordLength("ABC DEF", 7), 3);
  EXPECT_EQ(WordLength("ABCDEF", 4), 4);
  EXPECT_EQ(WordLength(" A", 2), 0);
}

TEST(BlankTextTest, NthWord) {
  Text<8> word("junk");
  std::int32_t len = -1;
  bool found = false;
  NthWord(16, " one  two three ", len, word, 2, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(std::string(word.view()), "two     ");
  NthWord(8, " one  two three ", len, word, 2, found);  // only the first n characters count
  EXPECT_EQ(std::string(word.view()), "tw      ");
  NthWord(16, " one  two three ", len, word, 4, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(std::string(word.view()), "tw      ");
}

TEST(IStringTest, CodesAreZeroExtended) {
  const std::string text = "a\xe9Z";
  std::int32_t codes[3];
  TextToIString(text, codes, 3);
  EXPECT_EQ(codes[1], 0xe9);
  char back[3];
  IStringToText(codes, back, 3);
  EXPECT_EQ(std::string(back, 3), text);
}

// A collected text is read up to the first blank followed by ten more.
TEST(AppendTextTest, LinesFollowOneBlankApart) {
  std::vector<char> text(1000, ' ');
  const std::string first(80, 'a');
  ASSERT_TRUE(AppendText(text.data(), first, 1000, 80));
  EXPECT_EQ(std::string(text.data() + 1, 80), first);  // positions 2..81
  EXPECT_EQ(text[0], ' ');
  ASSERT_TRUE(AppendText(text.data(), "ERROR X", 1000, 80));
  EXPECT_EQ(std::string(text.data() + 82, 7), "ERROR X");  // from position 83
  ASSERT_TRUE(AppendText(text.data(), "NEXT", 1000, 4));
  EXPECT_EQ(std::string(text.data() + 89, 5), " NEXT");  // one blank after "ERROR X"
}

TEST(AppendTextTest, ALineThatDoesNotFitIsLeftOut) {
  std::vector<char> text(100, ' ');
  const std::string line(80, 'b');
  ASSERT_TRUE(AppendText(text.data(), line, 81, 80));  // exactly fills positions 2..81
  const std::vector<char> before = text;
  EXPECT_FALSE(AppendText(text.data(), line, 100, 80));
  EXPECT_EQ(text, before);
  std::vector<char> full(20, 'c');
  EXPECT_FALSE(AppendText(full.data(), "d", 20, 1));
}

TEST(AppendTextTest, EndRule) {
  EXPECT_EQ(CollectedTextEnd("", 1000), 1);
  EXPECT_EQ(CollectedTextEnd("ABC", 1000), 4);
  EXPECT_EQ(CollectedTextEnd("AB" + std::string(9, ' ') + "C", 1000), 13);
  EXPECT_EQ(CollectedTextEnd("AB  ", 4), 3);  // blanks only up to the capacity
  EXPECT_EQ(CollectedTextEnd("ABCD", 4), 0);
}


// [SECTION] ShowFile: the message channel goes to a file.
class ShowFileTest : public testing::Test {
 protected:
  static constexpr std::int32_t kOutUnit = 60;
  void SetUp() override {
    ASSERT_EQ(OpenUnit(kOutUnit, "out.txt", FileStatus::kUnknown), 0);
    IoChannels.channelUnit(2) = kOutUnit;
    IoChannels.channelUnit(3) = kOutUnit;
  }
  std::string Output() {
    CloseUnit(kOutUnit);
    return ReadFile("out.txt");
  }
};

TEST_F(ShowFileTest, ListsRecordsOf80Characters) {
  const std::string longLine(90, 'x');
  WriteFile("help.hlp", "first line\r\n\n" + longLine + "\r\nlast");
  CommandLine.stringParameter.set("help.hlp");
  ShowFile(1);
  // Lines are written with at most 78 characters.
  EXPECT_EQ(Output(), "first line\n\n" + std::string(78, 'x') + "\nlast\n");
  EXPECT_EQ(CommandLine.stringParameter.trimmed(), "help.hlp");
}

// A file not there or not opened is refused naming it on the error channel, as the readers refuse
// one, so that a search for +++ finds it.
TEST_F(ShowFileTest, MissingOrUnopenedFileIsRefusedNamingIt) {
  ASSERT_TRUE(std::filesystem::create_directory("dir.hlp"));
  const std::string longName = std::string(90, 'n') + "z";
  struct Case {
    std::string name;
    std::string said;
  };
  const Case cases[] = {
      {"nofile.hlp", "+++FILE nofile.hlp\nDOES NOT EXIST; NOTHING READ+++\n"},
      {longName, "+++FILE " + longName.substr(0, 70) + "\n" + longName.substr(70) + "\nDOES NOT EXIST; NOTHING READ+++\n"},
      {"dir.hlp", "+++FILE dir.hlp\nCANNOT BE OPENED; NOTHING READ+++\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OpenUnit(kOutUnit, "out.txt", FileStatus::kUnknown), 0);
    CommandLine.stringParameter.blank();
    CommandLine.stringParameter.set(c.name);
    ShowFile(0);
    const std::string out = Output();
    EXPECT_EQ(out.substr(0, c.said.size()), c.said) << c.name;
  }
}

// A help file (kind 1) is taken from the working directory when it is there, otherwise from the
// directory of the running program; a file named by the user (kind 0) only from where it is named.
TEST_F(ShowFileTest, HelpFileFromWorkingDirectoryThenBesideTheProgram) {
  const std::filesystem::path programDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string name = "beside-" + std::to_string(::getpid()) + ".hlp";
  WriteFile((programDir / name).string(), "installed text\n");
  struct Case {
    const char* local;  // text of a file of that name in the working directory, or none
    std::int32_t kind;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {nullptr, 1, "installed text\n"},
      {"local text\n", 1, "local text\n"},
      {nullptr, 0, "+++FILE " + name + "\nDOES NOT EXIST; NOTHING READ+++\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(name);
    if (c.local != nullptr) WriteFile(name, c.local);
    ASSERT_EQ(OpenUnit(kOutUnit, "out.txt", FileStatus::kUnknown), 0);
    CommandLine.stringParameter.blank();
    CommandLine.stringParameter.set(name);
    ShowFile(c.kind);
    EXPECT_EQ(Output(), c.expected) << "kind " << c.kind << (c.local ? " with a local file" : "");
  }
  std::filesystem::remove(programDir / name);
}

}  // namespace
}  // namespace engine
