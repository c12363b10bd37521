// The console protocol that both front ends share: lines handed to the engine, script input with its
// "stop" answers, the transcript, the call log's line format and the standard descriptors held at
// the start.
#include "gui/core/ConsoleProtocol.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// What was written to a temporary file.
std::string Written(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file)) text.push_back(static_cast<char>(ch));
  return text;
}

TEST(ConsoleProtocol, LineHandedToTheEngineIsCutAndZeroExtended) {
  std::vector<std::int32_t> codes(aem::kEngineLineHanded);
  std::int32_t count = aem::kEngineLineHanded;
  aem::HandLineToEngine(std::string(80, 'a') + "   \r x \t\r", codes.data(), count);
  EXPECT_EQ(count, 86);  // the text past column 80, less the blanks after it
  EXPECT_EQ(codes[85], 'x');
  count = 81;
  aem::HandLineToEngine("\xE9", codes.data(), count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(codes[0], 0xE9);
  count = 2;  // the capacity
  aem::HandLineToEngine("abc", codes.data(), count);
  EXPECT_EQ(count, 2);
}

// A UTF-8 byte order mark before a script's first line (as editors on other systems write it) is
// no part of the line; anywhere else it is left as it is.
TEST(ConsoleProtocol, AScriptsByteOrderMarkIsSkippedBeforeItsFirstLineOnly) {
  std::FILE* in = std::tmpfile();
  ASSERT_NE(in, nullptr);
  std::fputs("\xEF\xBB\xBFTITL\r\n\xEF\xBB\xBFnext\r\n", in);
  std::rewind(in);
  aem::ScriptInput input;
  input.queued = {"\xEF\xBB\xBFqueued"};
  input.input = in;
  std::string line;
  ASSERT_EQ(input.TakeLine(line), aem::ScriptInput::Next::kLine);
  EXPECT_EQ(line, "\xEF\xBB\xBFqueued");
  ASSERT_EQ(input.TakeLine(line), aem::ScriptInput::Next::kLine);
  EXPECT_EQ(line, "TITL");
  ASSERT_EQ(input.TakeLine(line), aem::ScriptInput::Next::kLine);
  EXPECT_EQ(line, "\xEF\xBB\xBFnext");
  std::fclose(in);
}

TEST(ConsoleProtocol, ScriptLinesThenStopAnswersUpToTheirLimit) {
  std::FILE* in = std::tmpfile();
  ASSERT_NE(in, nullptr);
  std::fputs("first\r\nsecond", in);
  std::rewind(in);
  aem::ScriptInput input;
  input.queued = {"queued"};
  input.input = in;
  using Next = aem::ScriptInput::Next;
  std::string line;
  ASSERT_EQ(input.TakeLine(line), Next::kLine);
  EXPECT_EQ(line, "queued");
  ASSERT_EQ(input.TakeLine(line), Next::kLine);
  EXPECT_EQ(line, "first");
  ASSERT_EQ(input.TakeLine(line), Next::kLine);
  EXPECT_EQ(line, "second");
  for (int i = 0; i < aem::kMaxStopAnswers; ++i) {
    ASSERT_EQ(input.TakeLine(line), Next::kStop) << i;
    EXPECT_EQ(line, "stop");
  }
  EXPECT_TRUE(input.inputExhausted);
  EXPECT_EQ(input.TakeLine(line), Next::kTooManyStops);
  std::fclose(in);
}

TEST(ConsoleProtocol, TranscriptTrimsLinesAndEndsCharacterLines) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  aem::ConsoleTranscript transcript;
  transcript.Char('x');  // no file: nothing written, but the line is open
  transcript.SetFile(out);
  transcript.Line("shown   ");
  for (const char ch : std::string(" 0 ..")) transcript.Char(ch);
  transcript.Line("next");
  transcript.Char('y');
  transcript.EndCharLine();
  transcript.EndCharLine();
  EXPECT_EQ(Written(out), "\nshown\n 0 ..\nnext\ny\n");
  std::fclose(out);
}

// The call log's lines, as the scenarios' comparison files hold them.
TEST(ConsoleProtocol, CallLines) {
  EXPECT_EQ(aem::CallLine("ESTOP"), "ESTOP");
  EXPECT_EQ(aem::CallLine("ESETPENCOLOR", std::int32_t{-2}), "ESETPENCOLOR -2");
  EXPECT_EQ(aem::CallLine("EMOVETO", std::complex<double>(1.0, -2.5)), "EMOVETO 1 -2.5");
  EXPECT_EQ(aem::CallLine("EDRAWCIRCLE", std::complex<float>(0.1f, 3.0f), 0.5f),
            "EDRAWCIRCLE 0.10000000149011612 3 0.5");
  EXPECT_EQ(aem::CallLine("EDRAWSYMBOL", std::complex<double>(0.0, 1e-7), std::int32_t{7}, '+'),
            "EDRAWSYMBOL 0 9.9999999999999995e-08 7 +");
}

// A program started with standard descriptors closed: each is held before a file is opened, so the
// next file opened gets a number above 2, and using the held one fails as on a closed descriptor.
// Run in a child process, which reports the first check that failed as its exit status.
int HeldDescriptorsChild(const std::vector<int>& closed) {
  for (int fd : closed) ::close(fd);
  if (!aem::HoldStandardDescriptors()) return 10;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1) return 11;
  }
  const int file = ::open("held.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (file < 3) return 12;
  ::close(file);
  char ch = 'x';
  for (int fd : closed) {
    errno = 0;
    const ssize_t n = fd == 0 ? ::read(fd, &ch, 1) : ::write(fd, &ch, 1);
    if (n != -1 || errno != EBADF) return 20 + fd;
  }
  return 0;
}

TEST(ConsoleProtocol, ClosedStandardDescriptorsAreHeldBeforeAnyFileIsOpened) {
  const std::vector<std::vector<int>> rows = {{1}, {0}, {2}, {1, 2}, {0, 1, 2}, {}};
  for (const std::vector<int>& closed : rows) {
    std::string name;
    for (int fd : closed) name += std::to_string(fd) + " ";
    SCOPED_TRACE("closed: " + name);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) ::_exit(HeldDescriptorsChild(closed));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
