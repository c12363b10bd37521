/*
 * Drives the shell's calls to the host and reads back what crossed over: popups, prompts, recorded
 * call names, save lines and queued or streamed input. Input goes the other way, from the host's
 * queue or an open script file through READGUIALINE into an 80-column text. The command line's
 * string parameter and the host state are shared between calls, so a test sets them up before it
 * calls the engine. Several tests compare a whole recorded list without clearing it, and therefore
 * need a host state whose lists start out empty.
 */
#include "engine/shell/frontend.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/shell/callbacks.hpp"
#include "engine/shell/cmdline.hpp"
#include "host/host.hpp"

namespace engine {
namespace {

// Widens the characters to the integer codes SetaFileInMatchCmn takes. The cast through unsigned
// char keeps a byte above 127 positive where char is signed.
std::vector<std::int32_t> Codes(std::string_view s) {
  std::vector<std::int32_t> codes;
  for (char ch : s) codes.push_back(static_cast<unsigned char>(ch));
  return codes;
}

// An error text and the popups it must raise, in order; the whole list is compared, so an extra
// popup fails the case too.
struct CutCase {
  std::string text;
  std::vector<std::string> popups;
};

class IStringCutTest : public testing::TestWithParam<CutCase> {};

TEST_P(IStringCutTest, TextIsCutAfterTheBlankThatStartsTenMore) {
  ShowErrorText(GetParam().text);
  EXPECT_EQ(host::Host().popups, GetParam().popups);
}

// The bound lies between ten and eleven blanks: "A", ten blanks and "B" pass whole, while with
// eleven blanks the text ends after the first blank and "B" is lost. A single trailing blank, as
// in "END ", stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, IStringCutTest,
    testing::Values(CutCase{"UNNAMED" + std::string(73, ' '), {"UNNAMED "}},
                    CutCase{"A" + std::string(10, ' ') + "B", {"A" + std::string(10, ' ') + "B"}},
                    CutCase{"A" + std::string(11, ' ') + "B", {"A "}}, CutCase{"END ", {"END "}},
                    CutCase{"NO BLANK AT END", {"NO BLANK AT END"}},
                    // More than the buffer holds: a popup says so, then the first 1000 characters.
                    CutCase{std::string(1200, 'x'),
                            {"+++ ISTRING < ASTRING IN CONVERTASTRINGTOISTRING +++ ", std::string(1000, 'x')}}));

// The twelve blanks inside would end an error text after the first of them; a prompt keeps them,
// and its two trailing blanks as well.
TEST(Prompt, IsSentWholeWithoutCutting) {
  const std::string text = "switch#" + std::string(12, ' ') + "x  ";
  ShowPrompt(text);
  EXPECT_EQ(host::Host().prompt, text);
}

// A truth value going in is judged by bit 0 alone: -3 ends in binary 01 and is sent as 1, 2 ends
// in 10 and is sent as 0. Reading the modes back gives kTrue and kFalse, whereas ConsoleMode hands
// over the plain 1.
TEST(TruthValues, GoAsOneOrZeroAndComeBackAsMinusOneOrZero) {
  host::HostState& h = host::Host();
  GuiPlotOverlay(kTrue);
  GuiTraceOverlay(kFalse);
  SetTraceMode(-3);  // bit 0 set: true
  SetSectionMode(2);  // bit 0 clear: false
  EXPECT_EQ(h.calls, (std::vector<std::string>{"ESETPLOTOVERLAY 1", "ESETTRACEOVERLAY 0", "ESETTRACEMODE 1",
                                               "ESETSECTIONMODE 0"}));
  EXPECT_EQ(InTraceMode(), kTrue);
  EXPECT_EQ(InSectionMode(), kFalse);
  EXPECT_EQ(AutoDoublets(), kTrue);  // default on
  SetAutoDoublets(kFalse);
  EXPECT_EQ(AutoDoublets(), kFalse);
  EXPECT_EQ(ExitRequested(), kFalse);
  StopRequest();
  EXPECT_EQ(ExitRequested(), kTrue);
  EXPECT_EQ(ConsoleMode(), 1);  // unchanged: the callback's 1 after the stop
  EXPECT_EQ(GuiBuild(), kTrue);
  EXPECT_EQ(ProgressQuery(), kFalse);
  EXPECT_EQ(DoubletOrder(), 6);
  EXPECT_EQ(DoubletOverspec(), 4);
}

// A refused text sets the value to 0 and does not leave the old one; v is put back to -1 before a
// call so that this zero can be told from an untouched variable.
TEST(Numbers, ReadNumberParsesTheWholeText) {
  double v = -1.0;
  EXPECT_EQ(ReadNumber("1.5e3", v), kTrue);
  EXPECT_EQ(v, 1500.0);
  EXPECT_EQ(ReadNumber("abc", v), kFalse);
  EXPECT_EQ(v, 0.0);
  v = -1.0;
  // "2.5" and 77 blanks fill exactly 80 characters, so "junk" starts at column 81 and must still
  // cause the refusal.
  EXPECT_EQ(ReadNumber("2.5" + std::string(77, ' ') + "junk", v), kFalse);
  EXPECT_EQ(v, 0.0);
  // Thousands of characters: read as the number they are, or refused.
  struct Case {
    std::string text;
    Lf read;
    double value;
  };
  // Long digits and a large exponent may cancel: 3000 zeros after the point make 15e-3002, and
  // e3001 brings that to 1.5. Leading zeros in a number or its exponent carry no weight, and D
  // serves as an exponent letter. The 5000 ones and the exponent of 5000 nines are beyond a
  // double's range and are refused.
  const Case cases[] = {
      {"1" + std::string(4000, '0') + "e-4000", kTrue, 1.0},
      {"0." + std::string(3000, '0') + "15e3001", kTrue, 1.5},
      {"-" + std::string(3000, '0') + "2.5D+" + std::string(3000, '0') + "2", kTrue, -250.0},
      {"1e+" + std::string(5000, '0') + "1", kTrue, 10.0},
      {std::string(90, ' ') + "7" + std::string(90, ' '), kTrue, 7.0},
      {std::string(5000, '1'), kFalse, 0.0},
      {"1" + std::string(5000, '0') + "x", kFalse, 0.0},
      {"1e+" + std::string(5000, '9'), kFalse, 0.0},
  };
  for (const Case& c : cases) {
    v = -1.0;
    EXPECT_EQ(ReadNumber(c.text, v), c.read) << c.text.substr(0, 20) << "... (" << c.text.size() << ")";
    EXPECT_EQ(v, c.value) << c.text.substr(0, 20);
  }
}

// Equality allows for rounding, more loosely in single precision than in double: a difference of
// about 1e-7 passes SameReal but not SameDble, while 0.1 + 0.2 and 0.3, which differ in the last
// bits, count as the same.
TEST(Numbers, SameValuesAsPrinted) {
  EXPECT_TRUE(IsTrue(SameReal(1.0000001f, 1.0f)));
  EXPECT_FALSE(IsTrue(SameDble(1.0000001, 1.0)));
  EXPECT_TRUE(IsTrue(SameDble(0.1 + 0.2, 0.3)));
  EXPECT_TRUE(IsTrue(SameComplex({1.0, 2.0}, {1.0, 2.0})));
  EXPECT_FALSE(IsTrue(SameComplex({1.0, 2.0}, {1.0, 2.001})));
}

// The call overwrites length with the columns used, 5 for "short", so it is set to 80 again before
// the next read. Blanks replace what the previous line left in the text, and of 85 characters the
// first 80 arrive.
TEST(CommandInput, ALineArrivesBlankPaddedToEighty) {
  host::Host().queued = {std::string(80, 'z'), "short", std::string(85, 'q')};
  Text<80> line("old content");
  std::int32_t length = 80;
  READGUIALINE(line, length);
  EXPECT_EQ(line.view(), std::string(80, 'z'));
  EXPECT_EQ(length, 80);
  length = 80;
  READGUIALINE(line, length);
  EXPECT_EQ(line.view(), Text<80>("short").view());
  EXPECT_EQ(length, 5);
  length = 80;
  READGUIALINE(line, length);
  EXPECT_EQ(line.view(), std::string(80, 'q'));
  EXPECT_EQ(length, 80);
}

// The reader tells when the line's text went on past column 80, and the last column of its text.
TEST(CommandInput, TextPastColumnEightyIsToldToTheReader) {
  // Blanks, tabs and a carriage return past column 80 are not text: 80 z and six blanks end at 80,
  // uncut. With "   -0.01" the text ends at 80 + 3 + 5 = 88, and with " \t7\t\r" at the 7 in
  // column 83. A blank in column 80 itself still counts, so the fourth line ends at 80.
  host::Host().queued = {std::string(80, 'z') + "1", std::string(80, 'z') + "      ", std::string(80, 'z') + "   -0.01",
                         std::string(79, 'z') + " \r", "short", std::string(80, 'z') + " \t7\t\r"};
  const bool expected[] = {true, false, true, false, false, true};
  const std::int32_t ends[] = {81, 80, 88, 80, 5, 83};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    Text<80> line;
    std::int32_t length = 80;
    // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails.
    bool cut = !expected[i];
    std::int32_t textEnd = -1;
    std::int64_t number = -1;
    READGUIALINE(line, length, cut, textEnd, number);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(cut, expected[i]) << line.view();
    EXPECT_EQ(textEnd, ends[i]) << line.view();
    EXPECT_LE(length, 80);
  }
}

TEST(CommandInput, TheHostHandsOverTheTextPastColumnEighty) {
  EXPECT_EQ(host::CutScriptLine("short"), "short");
  EXPECT_EQ(host::CutScriptLine(std::string(80, 'a') + "   \r \t"), std::string(80, 'a'));
  EXPECT_EQ(host::CutScriptLine(std::string(80, 'a') + "   -0.01"), std::string(80, 'a') + "   -0.01");
  EXPECT_EQ(host::CutScriptLine(std::string(80, 'a') + "b"), std::string(80, 'a') + "b");
  // At most the handed columns; text further on shows in the last of them.
  EXPECT_EQ(host::CutScriptLine(std::string(2000, 'a')), std::string(host::kScriptLineKept, 'a'));
  // The x stands at column 3081, past the handed columns. Moving it into the last of them lets a
  // reader of the shortened line still see that text followed column 80.
  const std::string far = host::CutScriptLine(std::string(80, 'a') + std::string(3000, ' ') + "x  ");
  EXPECT_EQ(far.size(), host::kScriptLineKept);
  EXPECT_EQ(far.back(), 'x');
  // Cutting again changes nothing.
  const std::string once = host::CutScriptLine(std::string(80, 'a') + "   -0.01  ");
  // A line may pass through the cut more than once, so its result has to be a fixed point.
  EXPECT_EQ(host::CutScriptLine(once), once);
}

// A script line without an end (a device such as /dev/zero, here a large file) keeps the columns
// handed to the engine and skips the rest, so memory stays bounded.
TEST(CommandInput, AScriptKeepsTheHandedColumnsOfALineAndSkipsTheRest) {
  // 8 MiB in one line, far more than the handed columns; the capacity checks below show that the
  // string never grew along with it.
  const std::string huge(8 << 20, 'a');
  {
    std::FILE* f = std::fopen("script.cmd", "wb");
    ASSERT_NE(f, nullptr);
    const std::string text = huge + "\r\nnext\r\n" + std::string(79, 'b') + "\r\n" + std::string(80, 'c') +
                             "    \r\n" + std::string(80, 'd') + "  x \r\n" + huge;
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);
  }
  std::FILE* in = std::fopen("script.cmd", "rb");
  ASSERT_NE(in, nullptr);
  std::string line;
  aem::ScriptLineEnds ends;
  ASSERT_TRUE(host::ReadScriptLine(in, line, ends));
  EXPECT_EQ(line, std::string(host::kScriptLineKept, 'a'));
  EXPECT_LT(line.capacity(), 4 * host::kScriptLineKept);
  ASSERT_TRUE(host::ReadScriptLine(in, line, ends));
  EXPECT_EQ(line, "next");
  ASSERT_TRUE(host::ReadScriptLine(in, line, ends));
  EXPECT_EQ(line, std::string(79, 'b'));  // the carriage return of a short line goes
  ASSERT_TRUE(host::ReadScriptLine(in, line, ends));
  EXPECT_EQ(line, std::string(80, 'c'));  // blanks after column 80 are not handed over
  ASSERT_TRUE(host::ReadScriptLine(in, line, ends));
  EXPECT_EQ(line, std::string(80, 'd') + "  x");
  ASSERT_TRUE(host::ReadScriptLine(in, line, ends));  // the last line, without an end
  EXPECT_EQ(line, std::string(host::kScriptLineKept, 'a'));
  EXPECT_LT(line.capacity(), 4 * host::kScriptLineKept);
  EXPECT_FALSE(host::ReadScriptLine(in, line, ends));
  // The first pass read to the end of the file; the second has to start again from its first line.
  std::rewind(in);

  // The same lines reach the engine's console reader.
  host::Host().input = in;
  Text<80> command;
  // Here the text holds 80 columns, so the long lines arrive as 80 characters and the "  x" after
  // the d's is gone. After the last line the reader answers "stop".
  const std::string expected[] = {std::string(80, 'a'), "next", std::string(79, 'b'), std::string(80, 'c'),
                                  std::string(80, 'd'), std::string(80, 'a'), "stop"};
  for (const std::string& e : expected) {
    std::int32_t length = 80;
    READGUIALINE(command, length);
    EXPECT_EQ(command.trimmed(), e);
  }
  // The host lets go of the stream before it is closed, so that no later read can reach a closed
  // file.
  host::Host().input = nullptr;
  std::fclose(in);
}

// With nothing queued and no input stream the reader makes up a "stop" line, which ends a session
// that has run out of commands, and the host notes that the input is exhausted.
TEST(CommandInput, TheEndOfTheInputAnswersStop) {
  Text<80> line;
  std::int32_t length = 80;
  READGUIALINE(line, length);
  EXPECT_EQ(line.trimmed(), "stop");
  EXPECT_TRUE(host::Host().inputExhausted);
}

// The parameter holds 256 characters. A name of 300 returns false, raises one popup and leaves the
// previous name in place.
TEST(FileNames, ALongNameFailsTheOperationWithoutStopping) {
  CommandLine.stringParameter.set("previous.dat");
  const std::string tooLong(300, 'p');
  EXPECT_FALSE(SetaFileInMatchCmn(Codes(tooLong).data(), 300));
  EXPECT_EQ(CommandLine.stringParameter.trimmed(), "previous.dat");
  ASSERT_EQ(host::Host().popups.size(), 1u);
  EXPECT_EQ(host::Host().popups[0],
            "AFILE length is less than IFILE length in SetaFileInMatchCmn: AFILE length = 300, and IFILE length = ");

  // 4 + 252 = 256 characters, the longest name that fits.
  const std::string longest = "dir/" + std::string(252, 'n');
  EXPECT_TRUE(SetaFileInMatchCmn(Codes(longest).data(), 256));
  EXPECT_EQ(CommandLine.stringParameter.view(), longest);
  EXPECT_TRUE(SetaFileInMatchCmn(Codes("a.txt").data(), 5));
  // Compared with its padding, which shows that nothing of the 256-character name remains behind
  // the short one.
  EXPECT_EQ(CommandLine.stringParameter.view(), Text<256>("a.txt").view());
}

// The path travels from the host's loadFilePath to the command line's parameter, and the blank
// inside it does not end it.
TEST(FileNames, TheFrontEndsPathGoesIntoTheStringParameter) {
  host::Host().loadFilePath = "/models/area one/model.dat";
  host::Host().loadingFile = true;
  EXPECT_EQ(FileFromFrontEnd(), kTrue);
  SendFilePath();
  EXPECT_EQ(CommandLine.stringParameter.trimmed(), "/models/area one/model.dat");
}

// Two limits apply: 300 characters are cut to 256, and a run of 20 blanks is cut after its first,
// as in error texts.
TEST(SaveLines, AtMost256CharactersReachTheFile) {
  WriteSaveLine(std::string(300, 's'));
  WriteSaveLine("WELL 1 2" + std::string(20, ' '));
  EXPECT_EQ(host::Host().saveLines, (std::vector<std::string>{std::string(256, 's'), "WELL 1 2 "}));
}

TEST(Canvas, DrawingCallsReachTheHostInOrder) {
  SetPenColor(3);
  GuiMoveTo({1.0, 2.0});
  GuiDrawTo({3.5, -4.0});
  DrawSymbol({0.5, 0.25}, 7, '+');
  DrawCircle({1.0f, 1.0f}, 2.0f);
  // This call and the next must leave no entry in the recorded list, which is compared whole
  // below.
  DrawGroupHook(4);  // no effect
  GuiRetiredDraw();  // no effect
  std::int32_t a = 0, b = 0;
  GetTextCaps(a, b);
  EXPECT_EQ(a + b, 2);
  EXPECT_EQ(MarkerSize(), 7.0f);
  EXPECT_EQ(FixedMarkerSize(), 0.0f);
  EXPECT_EQ(host::Host().calls,
            (std::vector<std::string>{"ESETPENCOLOR 3", "EMOVETO 1 2", "EDRAWTO 3.5 -4", "EDRAWSYMBOL 0.5 0.25 7 +",
                                      "EDRAWCIRCLE 1 1 2"}));
}

// Codes from -2 to 7 in these cases give the code plus 2, so 7 gives 9 and -2 gives 0. Code 8
// gives 2, the level of code 0. The contour, trace and mark calls must agree.
TEST(Canvas, ColourCodesMapToDrawLevels) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 3}, {7, 9}, {-2, 0}, {-1, 1}, {8, 2}, {0, 2}};
  for (const auto& [code, level] : cases) {
    EXPECT_EQ(ESETCONTOURCOLOR(code), level) << code;
    EXPECT_EQ(ESETTRACECOLOR(code), level) << code;
    EXPECT_EQ(ESETMARKCOLOR(code), level) << code;
  }
}

// A death test matches its pattern against standard error, so the child first points standard
// output there. The anchored pattern admits the message and one newline alone, so the 171 padding
// blanks must be gone.
TEST(FatalStop, ShowsTheMessageOnStandardOutputAndExitsWithOne) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        FatalStop("SINGULAR SYSTEM OF EQUATIONS!" + std::string(171, ' '));
      },
      testing::ExitedWithCode(1), "^SINGULAR SYSTEM OF EQUATIONS!\n$");
}

// Yielding is allowed between ShowCalculating and EndCalculating, where the host counts it. After
// the end, the same call stops the process with code 2, so it runs in a death test's child.
TEST(Progress, YieldingOutsideCalculatingIsAHostFault) {
  host::Host().engineInitialised = true;
  ShowCalculating();
  YieldToGui();
  EndCalculating();
  EXPECT_EQ(host::Host().yields, 1);
  EXPECT_EXIT(YieldToGui(), testing::ExitedWithCode(2), "EYIELDTONOTIFIER outside ECALCULATING");
}

}  // namespace
}  // namespace engine
