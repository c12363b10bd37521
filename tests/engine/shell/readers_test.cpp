#include "engine/shell/readers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/numberwords.hpp"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

void Line(std::string_view text, bool comma = true) {
  ModelSwitches.commaSwitch = ToLf(comma);
  CommandLine.line.set(text);
  ParseLine();
  ParserState.missing = kFalse;
  ParserState.illegal = kFalse;
}

bool Missing() { return IsTrue(ParserState.missing); }
bool Illegal() { return IsTrue(ParserState.illegal); }

// [SECTION] Numbers
struct NumberCase {
  const char* word;
  bool intOk;
  std::int32_t intValue;
  bool dbleOk;
  double dbleValue;
};

class NumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, ReadsOnlyAWholeNumber) {
  const NumberCase& c = GetParam();
  Line(std::string("CMD ") + c.word);
  EXPECT_EQ(GetInt(2), c.intOk ? c.intValue : 0) << c.word;
  EXPECT_EQ(Illegal(), !c.intOk) << c.word;
  EXPECT_FALSE(Missing());

  Line(std::string("CMD ") + c.word);
  EXPECT_EQ(GetDble(2), c.dbleOk ? c.dbleValue : 0.0) << c.word;
  EXPECT_EQ(Illegal(), !c.dbleOk) << c.word;

  Line(std::string("CMD ") + c.word);
  EXPECT_EQ(GetReal(2), c.dbleOk ? static_cast<float>(c.dbleValue) : 0.0f) << c.word;
  EXPECT_EQ(Illegal(), !c.dbleOk) << c.word;
}

INSTANTIATE_TEST_SUITE_P(
    Words, NumberTest,
    testing::Values(NumberCase{"12", true, 12, true, 12.0}, NumberCase{"-7", true, -7, true, -7.0},
                    NumberCase{"+3", true, 3, true, 3.0}, NumberCase{"0.1", false, 0, true, 0.1},
                    NumberCase{".5", false, 0, true, 0.5}, NumberCase{"1.5D3", false, 0, true, 1500.0},
                    NumberCase{"1.5d-3", false, 0, true, 1.5e-3}, NumberCase{"1e2", false, 0, true, 100.0},
                    NumberCase{"2147483647", true, 2147483647, true, 2147483647.0},
                    NumberCase{"-2147483648", true, -2147483647 - 1, true, -2147483648.0},
                    NumberCase{"2147483648", false, 0, true, 2147483648.0},
                    // A longer word is read whole.
                    NumberCase{"123456789012345678901234567890", false, 0, true, 1.2345678901234568e29},
                    NumberCase{"1.0000000000000000000000009", false, 0, true, 1.0},
                    NumberCase{"10abc", false, 0, false, 0.0}, NumberCase{"abc", false, 0, false, 0.0},
                    NumberCase{"inf", false, 0, false, 0.0}, NumberCase{"nan", false, 0, false, 0.0},
                    NumberCase{"-", false, 0, false, 0.0}, NumberCase{"1.5.2", false, 0, false, 0.0}));

// Every reader takes the whole word, whatever its length: the number it is under the reader's rule,
// or refused; never a value from a part of the word, and the next word stays its own.
class WholeWordTest : public testing::TestWithParam<testing_support::NumberWordCase> {};

TEST_P(WholeWordTest, EveryReaderReadsTheWholeWord) {
  const testing_support::NumberWordCase& c = GetParam();
  const std::string line = std::string("N ") + c.word + " 7";
  ASSERT_LE(line.size(), 80u);
  const bool single = c.isNumber && c.fitsSingle;
  Line(line);
  EXPECT_EQ(GetInt(2), c.isInt ? c.intValue : 0);
  EXPECT_EQ(Illegal(), !c.isInt);
  Line(line);
  EXPECT_EQ(GetDble(2), c.isNumber ? c.value : 0.0);
  EXPECT_EQ(Illegal(), !c.isNumber);
  Line(line);
  EXPECT_EQ(GetRealD(2), single ? c.value : 0.0);
  EXPECT_EQ(Illegal(), !single);
  Line(line);
  EXPECT_EQ(GetReal(2), single ? static_cast<float>(c.value) : 0.0f);
  EXPECT_EQ(Illegal(), !single);
  EXPECT_FALSE(Missing());
  Line(line);
  EXPECT_EQ(GetInt(3), 7);
  EXPECT_EQ(GetDble(3), 7.0);
  EXPECT_FALSE(Illegal());
}

INSTANTIATE_TEST_SUITE_P(Words, WholeWordTest, testing::ValuesIn(testing_support::kNumberWords));

// With the comma switch off a comma joins the words, and one comma in a number is its decimal point
// (a number with a point besides, or two commas, is none); an integer takes none.
TEST(NumberTest, CommaSwitchOffJoinsTheWordsAndACommaInANumberIsItsPoint) {
  Line("CMD 1,5", false);
  EXPECT_EQ(GetDble(2), 1.5);
  EXPECT_FALSE(Illegal());
  for (const char* line : {"CMD 1,5,3", "CMD 1.000,5"}) {
    Line(line, false);
    EXPECT_EQ(GetDble(2), 0.0) << line;
    EXPECT_TRUE(Illegal()) << line;
  }
  Line("CMD 2,5", false);
  EXPECT_EQ(GetInt(2), 0);
  EXPECT_TRUE(Illegal());
  Line("CMD 1,5", true);
  EXPECT_EQ(GetDble(2), 1.0);
  EXPECT_EQ(GetDble(3), 5.0);
  EXPECT_FALSE(Illegal());
}

TEST(NumberTest, SinglePrecisionOverflowIsUnreadable) {
  Line("CMD 1e39");
  EXPECT_EQ(GetReal(2), 0.0f);
  EXPECT_TRUE(Illegal());
  Line("CMD 1e39");
  EXPECT_EQ(GetDble(2), 1e39);
  EXPECT_FALSE(Illegal());
}

// One rule for a value kept in single precision, read with GetReal or with GetRealD: unreadable
// beyond the single range, as 1e400 is; above 0 only as a normal single, so that a tiny value that
// single precision turns into 0 or a subnormal fails where 0 fails; 0 itself or a normal single
// where a quantity may be 0.
struct SingleCase {
  const char* word;
  bool readable;
  bool positive;
  bool zeroOrPositive;
};

void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.word; }

class SingleRuleTest : public testing::TestWithParam<SingleCase> {};

TEST_P(SingleRuleTest, TheReadersAndTheSignTestsAgree) {
  const SingleCase& c = GetParam();
  Line(std::string("CMD ") + c.word);
  const double d = GetRealD(2);
  EXPECT_EQ(Illegal(), !c.readable);
  EXPECT_FALSE(Missing());
  Line(std::string("CMD ") + c.word);
  const float f = GetReal(2);
  EXPECT_EQ(Illegal(), !c.readable);
  if (!c.readable) {
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(f, 0.0f);
    // Read in double the value stands; the rule is the single readers' and the menus'.
    Line(std::string("CMD ") + c.word);
    const double wide = GetDble(2);
    if (!Illegal()) {
      EXPECT_FALSE(SingleFits(wide));
    }
    return;
  }
  EXPECT_EQ(f, static_cast<float>(d));
  EXPECT_TRUE(SingleFits(d));
  EXPECT_EQ(SinglePositive(d), c.positive);
  EXPECT_EQ(SingleZeroOrPositive(d), c.zeroOrPositive);
}

INSTANTIATE_TEST_SUITE_P(
    Words, SingleRuleTest,
    testing::Values(SingleCase{"1e400", false, false, false}, SingleCase{"3.5e38", false, false, false},
                    SingleCase{"-3.5e38", false, false, false}, SingleCase{"1e300", false, false, false},
                    SingleCase{"1D39", false, false, false}, SingleCase{"3.4e38", true, true, true},
                    SingleCase{"-3.4e38", true, false, false}, SingleCase{"1e-320", true, false, false},
                    SingleCase{"4.9e-324", true, false, false}, SingleCase{"1e-46", true, false, false},
                    SingleCase{"1e-40", true, false, false}, SingleCase{"1.1e-38", true, false, false},
                    SingleCase{"1.2e-38", true, true, true}, SingleCase{"0", true, false, true},
                    SingleCase{"-0.0", true, false, true}, SingleCase{"-1e-320", true, false, false},
                    SingleCase{"-5", true, false, false}, SingleCase{"0.3", true, true, true},
                    SingleCase{"1e30", true, true, true}));

// [SECTION] Flag discipline
TEST(FlagTest, IllegalShortCircuitsTheNumericReaders) {
  Line("WELL 10 abc 20");
  EXPECT_EQ(GetReal(2), 10.0f);
  EXPECT_EQ(ParserState.currentWord, 1);
  EXPECT_EQ(GetReal(3), 0.0f);
  EXPECT_TRUE(Illegal());
  EXPECT_FALSE(Missing());
  // Word 4 is readable and word 5 is absent: neither is looked at while illegal is set.
  EXPECT_EQ(GetReal(4), 0.0f);
  EXPECT_EQ(GetInt(5), 0);
  EXPECT_EQ(GetDble(5), 0.0);
  EXPECT_FALSE(Missing());
  EXPECT_EQ(ParserState.currentWord, 2);
}

TEST(FlagTest, AbsentWordSetsMissingAndIllegal) {
  Line("WELL 10");
  EXPECT_EQ(GetInt(3), 0);
  EXPECT_TRUE(Missing());
  EXPECT_TRUE(Illegal());
}

TEST(FlagTest, PresentWordClearsMissing) {
  Line("WELL 10");
  ParserState.missing = kTrue;
  EXPECT_EQ(GetInt(2), 10);
  EXPECT_FALSE(Missing());
}

TEST(FlagTest, GetStrSetsOnlyMissing) {
  Line("OPEN my.file");
  GetStr(2);
  EXPECT_EQ(CommandLine.stringParameter.trimmed(), "my.file");
  EXPECT_EQ(ParserState.stringLength, 7);
  GetStr(3);
  EXPECT_TRUE(Missing());
  EXPECT_FALSE(Illegal());
  EXPECT_EQ(ParserState.stringLength, 0);
  EXPECT_TRUE(CommandLine.stringParameter.isBlank());
  // A word number below 1 only resets the length.
  CommandLine.stringParameter.set("kept");
  ParserState.stringLength = 4;
  GetStr(0);
  EXPECT_EQ(ParserState.stringLength, 0);
  EXPECT_EQ(CommandLine.stringParameter.trimmed(), "kept");
}

// [SECTION] Optional readers keep the caller's value unless the word was read.
struct OptCase {
  const char* text;
  bool preIllegal;
  double expected;
  bool missing, illegal;
};

class OptTest : public testing::TestWithParam<OptCase> {};

TEST_P(OptTest, StoresOnlyARead) {
  const OptCase& c = GetParam();
  Line(c.text);
  ParserState.illegal = ToLf(c.preIllegal);
  std::int32_t i = 5;
  OptInt(i, 2);
  EXPECT_EQ(i, static_cast<std::int32_t>(c.expected)) << c.text;
  EXPECT_EQ(Missing(), c.missing);
  EXPECT_EQ(Illegal(), c.illegal);

  Line(c.text);
  ParserState.illegal = ToLf(c.preIllegal);
  float r = 5.0f;
  OptReal(r, 2);
  EXPECT_EQ(r, static_cast<float>(c.expected)) << c.text;
  EXPECT_EQ(Missing(), c.missing);
  EXPECT_EQ(Illegal(), c.illegal);

  Line(c.text);
  ParserState.illegal = ToLf(c.preIllegal);
  double d = 5.0;
  OptDble(d, 2);
  EXPECT_EQ(d, c.expected) << c.text;
  EXPECT_EQ(Missing(), c.missing);
  EXPECT_EQ(Illegal(), c.illegal);
}

INSTANTIATE_TEST_SUITE_P(Words, OptTest,
                         testing::Values(OptCase{"TIME 7", false, 7.0, false, false},
                                         OptCase{"TIME", false, 5.0, true, true},
                                         OptCase{"TIME abc", false, 5.0, false, true},
                                         OptCase{"TIME 7", true, 5.0, false, true}));

TEST(OptTest, PresentVariantsAnswerWhetherTheWordExists) {
  Line("CMD 3 4");
  std::int32_t i = 0;
  EXPECT_TRUE(OptIntPresent(i, 2));
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(OptIntPresent(i, 4));
  EXPECT_FALSE(Missing());
  float pair[2] = {9.0f, 9.0f};
  EXPECT_FALSE(OptPairPresent(pair, 3));
  EXPECT_EQ(pair[0], 9.0f);
  EXPECT_TRUE(OptPairPresent(pair, 2));
  EXPECT_EQ(pair[0], 3.0f);
  EXPECT_EQ(pair[1], 4.0f);
}

// [SECTION] Pairs, points and triples
TEST(GroupTest, PairsAndTriplesStoreOnlyWhenAllWereRead) {
  float pair[2] = {9.0f, 9.0f};
  Line("P 1");
  GetPair(pair, 2);
  EXPECT_TRUE(Missing());
  EXPECT_EQ(pair[0], 9.0f);
  Line("P 1 x");
  GetPair(pair, 2);
  EXPECT_TRUE(Illegal());
  EXPECT_EQ(pair[0], 9.0f);
  Line("P 1 2");
  GetPair(pair, 2);
  EXPECT_EQ(pair[0], 1.0f);
  EXPECT_EQ(pair[1], 2.0f);

  double pd[2] = {9.0, 9.0};
  Line("P 0.5D1 -2");
  GetPairD(pd, 2);
  EXPECT_EQ(pd[0], 5.0);
  EXPECT_EQ(pd[1], -2.0);

  float t[3] = {9.0f, 9.0f, 9.0f};
  Line("T 1 2");
  GetTripleKeep(t, 2);
  EXPECT_EQ(t[2], 9.0f);
  Line("T 1 2 3");
  GetTripleKeep(t, 2);
  EXPECT_EQ(t[2], 3.0f);
  EXPECT_EQ(KeptTriple(1), 1.0f);
  EXPECT_EQ(KeptTriple(3), 3.0f);

  // The double triple stores each value that was read.
  double td[3] = {9.0, 9.0, 9.0};
  Line("T 1 x 3");
  GetTripleD(td, 2);
  EXPECT_EQ(td[0], 1.0);
  EXPECT_EQ(td[1], 9.0);
  EXPECT_EQ(td[2], 9.0);
}

TEST(GroupTest, PointsAndNextReaders) {
  std::complex<float> z(9.0f, 9.0f);
  Line("P 1 2");
  GetPoint(z, 2);
  EXPECT_EQ(z, std::complex<float>(1.0f, 2.0f));
  Line("P 1");
  GetPoint(z, 2);
  EXPECT_EQ(z, std::complex<float>(0.0f, 0.0f));

  Line("P 1 2 3 4.5");
  std::int32_t n = 2;
  std::complex<double> zd;
  NextPointD(zd, n);
  EXPECT_EQ(zd, std::complex<double>(1.0, 2.0));
  EXPECT_EQ(n, 4);
  EXPECT_EQ(NextInt(n), 3);
  EXPECT_EQ(NextDble(n), 4.5);
  EXPECT_EQ(n, 6);
  std::complex<float> zf(9.0f, 9.0f);
  NextPoint(zf, n);
  EXPECT_EQ(zf, std::complex<float>(0.0f, 0.0f));
  EXPECT_EQ(n, 8);
  EXPECT_TRUE(Missing());
}

// [SECTION] Plan positions
// A position is taken in double to the model's frame before it is narrowed: the first one read fixes
// the origin (the nearest whole km beyond 2 km of (0, 0)); a failed line fixes nothing; a later
// position does not move it; a third word (an elevation) is never shifted.
struct PositionCase {
  const char* name;
  std::vector<const char*> lines;  // each read with GetPosition from word 2, the last one kept
  bool fails;                      // the last line sets missing or illegal
  double originX, originY;
  bool fixed;
  std::complex<float> last;        // what the last line gave, when it did not fail
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class PositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionTest, TakesTheMapPositionToTheModelsFrame) {
  const PositionCase& c = GetParam();
  ResetModelOrigin();
  std::complex<float> z;
  for (const char* line : c.lines) {
    Line(line);
    GetPosition(z, 2);
  }
  EXPECT_EQ(Missing() || Illegal(), c.fails);
  EXPECT_EQ(ModelOrigin.fixed, c.fixed);
  EXPECT_EQ(ModelOrigin.x, c.originX);
  EXPECT_EQ(ModelOrigin.y, c.originY);
  if (!c.fails) {
    EXPECT_EQ(z, c.last);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PositionTest,
    testing::ValuesIn(std::vector<PositionCase>{
        {"utm", {"P 450123.4 5700456.7"}, false, 450000, 5700000, true,
         {static_cast<float>(450123.4 - 450000), static_cast<float>(5700456.7 - 5700000)}},
        {"national", {"P 4499876.3 9900499.9"}, false, 4500000, 9900000, true,
         {static_cast<float>(4499876.3 - 4500000), static_cast<float>(9900499.9 - 9900000)}},
        {"near_zero", {"P 1500 -1300.25"}, false, 0, 0, true, {1500.0f, -1300.25f}},
        {"past_2_km", {"P 2600 -1000.25"}, false, 3000, -1000, true, {-400.0f, -0.25f}},
        {"kept", {"P 450123.4 5700456.7", "P 451000.3 5699000.1"}, false, 450000, 5700000, true,
         {static_cast<float>(451000.3 - 450000), static_cast<float>(5699000.1 - 5700000)}},
        {"missing", {"P 450123.4"}, true, 0, 0, false, {}},
        {"illegal", {"P 450123.4 x"}, true, 0, 0, false, {}},
        {"refused_then_read", {"P 450123.4 x", "P 4500000.5 5700000.25"}, false, 4500000, 5700000, true,
         {0.5f, 0.25f}},
    }),
    [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

TEST(PositionTest, OnlyThePlanPositionOfATripleIsShifted) {
  ResetModelOrigin();
  double p[3] = {9.0, 9.0, 9.0};
  Line("T 4500123.25 5700456.5 -12.75");
  GetPositionTripleD(p, 2);
  EXPECT_EQ(p[0], 123.25);
  EXPECT_EQ(p[1], 456.5);
  EXPECT_EQ(p[2], -12.75);
  // A pair that is not a position (GetPair) is read as it stands.
  float pair[2] = {0.0f, 0.0f};
  Line("P 4500123.25 20");
  GetPair(pair, 2);
  EXPECT_EQ(pair[0], 4500123.25f);
}

// [SECTION] Words and keywords
TEST(WordTest, FirstCharAndWordCount) {
  char c = '?';
  Line("* note");
  FirstChar(c, 1);
  EXPECT_EQ(c, '*');
  EXPECT_EQ(WordCount(), 0);
  Line("abc def");
  ParserState.missing = kTrue;
  FirstChar(c, 2);
  EXPECT_EQ(c, 'd');
  EXPECT_FALSE(Missing());
  FirstChar(c, 3);
  EXPECT_EQ(c, ' ');
  EXPECT_TRUE(Missing());
  EXPECT_FALSE(Illegal());
  EXPECT_EQ(WordCount(), 2);
}

TEST(WordTest, FindKeywordWord) {
  std::int32_t found = -1, index = -1, count = -1;
  Line("1 2 SOLV");
  FindKeywordWord("SAVE SOLV $", found, index, count);
  EXPECT_EQ(found, 3);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(count, 3);
  Line("1 2");
  FindKeywordWord("SAVE SOLV $", found, index, count);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(count, 2);
  Line("");
  FindKeywordWord("SAVE SOLV $", found, index, count);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(count, 0);
}

TEST(WordTest, FindKeywordFrom2) {
  std::int32_t found = -1;
  Line("X 1 SOLV");
  FindKeywordFrom2("SAVE SOLV $", found);
  EXPECT_EQ(found, 3);
  Line("SOLV 1");  // word 1 does not count
  FindKeywordFrom2("SAVE SOLV $", found);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(Missing());
}

struct OnOffCase {
  const char* text;
  bool on;
  std::int32_t index;
  bool missing, illegal;
};

class OnOffTest : public testing::TestWithParam<OnOffCase> {};

TEST_P(OnOffTest, MatchesOnOrOff) {
  const OnOffCase& c = GetParam();
  Line(c.text);
  std::int32_t index = -1;
  EXPECT_EQ(GetOnOff(index, 2), c.on) << c.text;
  if (c.index > 0) {
    EXPECT_EQ(index, c.index) << c.text;
  }
  EXPECT_EQ(Missing(), c.missing);
  EXPECT_EQ(Illegal(), c.illegal);
}

INSTANTIATE_TEST_SUITE_P(Words, OnOffTest,
                         testing::Values(OnOffCase{"USA ON", true, 1, false, false},
                                         OnOffCase{"USA of", false, 2, false, false},
                                         OnOffCase{"USA o", true, 1, false, false},
                                         OnOffCase{"USA maybe", false, 2, false, true},
                                         OnOffCase{"USA", false, -1, true, true}));

// [SECTION] Labels
// A label longer than its 14 places is cut to them (never inside the bytes of one UTF-8 character)
// and said, as written and as held; the element is taken.
struct LabelCase {
  std::string line;
  bool found;
  const char* label;  // 16 characters
  std::vector<std::string> said;  // the error lines
};

class LabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelTest, ReadsWhatStandsBetweenItsBrackets) {
  const LabelCase& c = GetParam();
  testing_support::OpenConsoleUnits();
  Line(c.line);
  bool found = !c.found;
  Label label("garbage");
  std::int32_t packed[4] = {};
  ReadLabel(found, label, packed);
  EXPECT_EQ(found, c.found);
  EXPECT_EQ(std::string(label.view()), c.label);
  Label back;
  UnpackLabel(back, packed);
  EXPECT_EQ(back, label);
  std::vector<std::string> said;
  for (const auto& line : host::Host().console) said.push_back(line.text);
  EXPECT_EQ(said, c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LabelTest,
    testing::Values(
        LabelCase{"WELL 1 2 [my_well]", true, "[my well]       ", {}},
        LabelCase{"WELL [abcdefghijklmnopq] 3", true, "[abcdefghijklmn]",
                  {"+++LABEL [abcdefghijklmnopq] CUT TO [abcdefghijklmn]+++"}},
        // A second label, or brackets that are no pair, give none (the data line is refused).
        LabelCase{"WELL [one] [two]", false, "                ", {}},
        LabelCase{"1 2 [north well", false, "                ", {}},
        LabelCase{"1 2 ]ab[", false, "                ", {}},
        LabelCase{"1 2 [a\tb]", true, "[a b]           ", {}},
        LabelCase{"WELL [] 1", true, "[]              ", {}},
        LabelCase{"WELL 1 2", false, "                ", {}},
        LabelCase{"100 200 400 0.3 [production_well_10]", true, "[production wel]",
                  {"+++LABEL [production_well_10] CUT TO [production wel]+++"}},
        // Brackets quote: blanks inside are kept, so "_" and a blank read back alike.
        LabelCase{"0 -400 100 0.2 [Brunnen S\xC3\xBC" "d]", true, "[Brunnen S\xC3\xBC" "d]  ", {}},
        LabelCase{"1 2 [production wel]", true, "[production wel]", {}},
        LabelCase{"1 2 [abcdefghijklm\xC3\xBC]", true, "[abcdefghijklm] ",
                  {"+++LABEL [abcdefghijklm\xC3\xBC] CUT TO [abcdefghijklm]+++"}},
        LabelCase{"1 2 [" + std::string(50, 'w') + "]", true, "[wwwwwwwwwwwwww]",
                  {"+++LABEL [" + std::string(50, 'w') + "]", " CUT TO [wwwwwwwwwwwwww]+++"}}));

TEST(LabelTest, PackAndUnpack) {
  bool found = false;
  Label label;
  std::int32_t packed[8] = {};
  PackLabel("x [a_b] y", found, label, packed + 4);
  EXPECT_TRUE(found);
  EXPECT_EQ(label.trimmed(), "[a b]");
  EXPECT_EQ(packed[4], PackChars("[a b"));
  EXPECT_EQ(packed[5], PackChars("]   "));
  PackLabel("[first]", found, label, packed);
  Label out;
  UnpackLabelAt(2, out, packed);
  EXPECT_EQ(out.trimmed(), "[a b]");
  UnpackLabelAt(1, out, packed);
  EXPECT_EQ(out.trimmed(), "[first]");
}

TEST(LabelTest, HasLabelWord) {
  Line("WELL 1 [a] 2");
  EXPECT_TRUE(HasLabelWord(3));
  EXPECT_FALSE(HasLabelWord(2));
  Line("* [a]");
  EXPECT_FALSE(HasLabelWord(3));
}

// [SECTION] Text from and to the front end
TEST(IStringTest, PutStringParameter) {
  const std::int32_t codes[] = {'a', 'b', 'c'};
  CommandLine.stringParameter.set("old text");
  PutStringParameter(codes, 3);
  EXPECT_EQ(CommandLine.stringParameter.trimmed(), "abc");
  EXPECT_EQ(ParserState.stringLength, 3);
  std::vector<std::int32_t> many(300, 'z');
  PutStringParameter(many.data(), 300);
  EXPECT_EQ(ParserState.stringLength, 256);
  EXPECT_EQ(CommandLine.stringParameter.length(), 256u);
}

struct ConvertCase {
  std::string text;
  std::int32_t capacity, count;
  std::string kept;
};

class ConvertTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertTest, CutsAtTheEndOfTheText) {
  const ConvertCase& c = GetParam();
  std::vector<std::int32_t> codes(1000, -1);
  std::int32_t capacity = c.capacity;
  CONVERTASTRINGTOISTRING(c.text, codes.data(), capacity, c.count);
  ASSERT_EQ(capacity, static_cast<std::int32_t>(c.kept.size())) << c.text;
  for (std::size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(codes[i], static_cast<unsigned char>(c.kept[i]));
  EXPECT_EQ(codes[c.kept.size()], -1);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertTest,
    testing::Values(ConvertCase{"UNNAMED" + std::string(73, ' '), 80, 80, "UNNAMED "},
                    ConvertCase{"A B" + std::string(17, ' '), 1000, 20, "A B "},
                    ConvertCase{"A" + std::string(11, ' ') + "B", 1000, 13, "A "},
                    ConvertCase{"A" + std::string(10, ' ') + "B", 1000, 12, "A" + std::string(10, ' ') + "B"},
                    ConvertCase{"A" + std::string(9, ' ') + "B  ", 1000, 13, "A" + std::string(9, ' ') + "B "},
                    ConvertCase{"ABCDE", 1000, 5, "ABCDE"},
                    ConvertCase{std::string(20, ' '), 1000, 20, " "},
                    // A receiver too small cuts the text to its size.
                    ConvertCase{"ABCDEFGHIJ", 3, 10, "ABC"}));


// [SECTION] Questions: answers come from a command file on the INPUT unit, messages and errors go
// to a file.
class QuestionTest : public testing::Test {
 protected:
  static constexpr std::int32_t kInUnit = 31;
  static constexpr std::int32_t kOutUnit = 60;

  void Answers(const std::string& lines) {
    WriteFile("answers.txt", lines);
    ASSERT_EQ(OpenUnit(kInUnit, "answers.txt", FileStatus::kOld), 0);
    ASSERT_EQ(OpenUnit(kOutUnit, "out.txt", FileStatus::kUnknown), 0);
    IoChannels.channelUnit(1) = kInUnit;
    IoChannels.channelUnit(2) = kOutUnit;
    IoChannels.channelUnit(3) = kOutUnit;
  }
  std::string Output() {
    CloseUnit(kOutUnit);
    return ReadFile("out.txt");
  }
};

// A blank line only asks again; a command file's line that is no answer gives the question up, said
// naming it, and is the next line read, as the command it is.
TEST_F(QuestionTest, ConfirmAsksUntilYesOrNo) {
  Answers("\nmaybe later\nno thanks\n");
  EXPECT_FALSE(Confirm());
  const std::string ask = std::string(readers_msg::kAreYouSure) + "\n";
  GetCommand();
  ParseLine();
  EXPECT_EQ(WordCount(), 2);
  EXPECT_EQ(CommandLine.number, 2);
  EXPECT_EQ(Output(), ask + ask + "+++LINE 2 OF answers.txt IS NO ANSWER; QUESTION GIVEN UP, LINE RUN AS A\n    COMMAND+++\n" +
                          readers_msg::kNoActionTaken + "\n");
}

// A question of several lines is written whole each time it is asked; an empty line is no only
// where the question says so, and a comment line is never an answer.
TEST_F(QuestionTest, AskYesNoAsksTheWholeQuestionAgain) {
  struct Case {
    EmptyAnswer empty;
    bool answer;
    int asked;
  };
  for (const Case c : {Case{EmptyAnswer::kNo, false, 2}, Case{EmptyAnswer::kAskAgain, true, 3}}) {
    Answers("* note\n\nyes\n");
    MessageLines(1).set("FILE a.txt");
    MessageLines(2).set("REPLACE?");
    EXPECT_EQ(AskYesNo(2, c.empty), c.answer);
    std::string expected;
    for (int i = 1; i <= c.asked; ++i) expected += "FILE a.txt\nREPLACE?\n";
    EXPECT_EQ(Output(), expected);
    CloseUnit(kInUnit);
  }
}

TEST_F(QuestionTest, ConfirmYes) {
  Answers("Yes\n");
  EXPECT_TRUE(Confirm());
  EXPECT_EQ(Output(), std::string(readers_msg::kAreYouSure) + "\n" + readers_msg::kActionTaken + "\n");
}

TEST_F(QuestionTest, AskIntRepeatsUntilReadable) {
  Answers("abc\n\n42 x\n");
  std::int32_t v = 0;
  AskInt(v);
  EXPECT_EQ(v, 42);
  const std::string err = std::string(readers_msg::kIllegalOrMissing) + "\n";
  EXPECT_EQ(Output(), err + err);
}

TEST_F(QuestionTest, AskRealsReadsOneLine) {
  Answers("1 2\n1 2.5D1 -3\n");
  float v[3] = {};
  AskReals(v, 3);
  EXPECT_EQ(v[1], 25.0f);
  EXPECT_EQ(v[2], -3.0f);
  EXPECT_EQ(Output(), std::string(readers_msg::kIllegalOrMissing) + "\n");
}

TEST_F(QuestionTest, AskPointAndNext) {
  Answers("3 4\n5\n7\n");
  std::int32_t counter = 0;
  std::complex<float> z;
  AskPoint(z, counter);
  EXPECT_EQ(z, std::complex<float>(3.0f, 4.0f));
  EXPECT_EQ(AskNextReal(counter), 5.0f);
  EXPECT_EQ(AskNextInt(counter), 7);
  EXPECT_EQ(counter, 4);
}

TEST_F(QuestionTest, AnswerCharSkipsLinesWithoutWords) {
  Answers("\n* note\nSolve it\n");
  EXPECT_EQ(AnswerChar(), 'S');
  const std::string err = std::string(readers_msg::kIllegalOrMissing) + "\n";
  EXPECT_EQ(Output(), err + err);
}

TEST_F(QuestionTest, AnswerIsAndItsVariants) {
  Answers("\n* x\nyes\nNo\nr\nx\n\n");
  bool blank = false;
  EXPECT_FALSE(AnswerIs('Y', blank));
  EXPECT_TRUE(blank);
  EXPECT_TRUE(AnswerIs('*', blank));  // a comment line answers "*"
  EXPECT_FALSE(blank);
  EXPECT_TRUE(AnswerIs('Y', blank));
  EXPECT_TRUE(AnswerIs('N', blank));
  EXPECT_TRUE(AnswerR(blank));
  EXPECT_FALSE(AnswerR(blank));
  EXPECT_FALSE(blank);
  EXPECT_FALSE(AnswerR(blank));
  EXPECT_TRUE(blank);
  // Only the answer that is neither R nor blank is refused.
  EXPECT_EQ(Output(), std::string(readers_msg::kIllegalCommand) + "\n");
}

TEST_F(QuestionTest, ReportFlags) {
  Answers("");
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
  ReportFlags();
  EXPECT_FALSE(Missing() || Illegal());
  ParserState.illegal = kTrue;
  ReportFlags();
  ReportFlags();
  EXPECT_EQ(Output(), std::string(readers_msg::kIllegalOrMissingReenter) + "\n" +
                          readers_msg::kIllegalCommandReenter + "\n");
}

}  // namespace
}  // namespace engine
