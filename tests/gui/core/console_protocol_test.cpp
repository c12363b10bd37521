// The console protocol that both front ends share: lines handed to the engine, script input with its
// "stop" answers, the transcript and the call log's line format.
#include "gui/core/ConsoleProtocol.hpp"

#include <gtest/gtest.h>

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
  std::vector<std::int32_t> codes(81);
  std::int32_t count = 81;
  aem::HandLineToEngine(std::string(80, 'a') + "   \r x", codes.data(), count);
  EXPECT_EQ(count, 81);
  EXPECT_EQ(codes[80], 'x');
  count = 81;
  aem::HandLineToEngine("\xE9", codes.data(), count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(codes[0], 0xE9);
  count = 2;  // the capacity
  aem::HandLineToEngine("abc", codes.data(), count);
  EXPECT_EQ(count, 2);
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

}  // namespace
