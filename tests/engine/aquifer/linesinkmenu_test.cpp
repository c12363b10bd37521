// LINESINK menu: what the input forms store, what is refused, FCHA, and the script text that writes
// the line sinks back as command input.
#include <gtest/gtest.h>

#include <complex>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/shell/origin.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace linesinkmenu_test {
using testing_support::RunScript;
using testing_support::CountLines;

using Cf = std::complex<float>;

// Labels are held as 16 characters padded with blanks, so expected strings have to carry the
// padding: "[b]" compares equal only when 13 blanks follow it.
std::string LabelOf(std::int32_t n) { return std::string(LinesinkArrays.lsLabel(n).view()); }

// [SECTION] Input forms

TEST(LinesinkInput, OneLineAndLineByLineFormsWithAndWithoutLabels) {
  // The script mixes both forms: the first line sink comes on one line, the second as start, end
  // and value on three lines. A new keyword such as resi switches the kind without a retu between.
  // The count of 6 is four given, one resistance and one multi-resistance; the comment line adds
  // nothing, and the word nolabel, having no brackets, leaves label 4 blank.
  RunScript({"line", "give", "0 0 10 0 0.5 [river_a]", "1 2", "3 4", "-0.25 [b]", "5 5 6 6 1", "7 7 8 8 2 nolabel",
             "* a comment line", "resi", "0 10", "20 10", "3 12", "4 [bed]", "mres", "0 20 20 20 1 2 11 12 5", "retu"});
  const LinesinkArraysData& a = LinesinkArrays;
  ASSERT_EQ(a.lsCount, 6);
  ASSERT_EQ(a.lsKindCount(kLsGiven, 1), 4);
  EXPECT_EQ(a.lsStart(1), Cf(0.0f, 0.0f));
  EXPECT_EQ(a.lsEnd(1), Cf(10.0f, 0.0f));
  // The control point is the midpoint of the ends, here ((0 + 10)/2, 0).
  EXPECT_EQ(a.lsControlPoint(1), Cf(5.0f, 0.0f));
  EXPECT_EQ(a.lsLength(1), 10.0f);
  EXPECT_EQ(a.lsStrength(1), 0.5f);
  // An underscore typed in a label is stored as a blank; the script writer turns it back, so that
  // a label stays one word in the command text.
  EXPECT_EQ(LabelOf(1), "[river a]       ");
  EXPECT_EQ(a.lsEnd(2), Cf(3.0f, 4.0f));
  EXPECT_EQ(a.lsStrength(2), -0.25f);
  EXPECT_EQ(LabelOf(2), "[b]             ");
  EXPECT_EQ(LabelOf(3), std::string(16, ' '));
  EXPECT_EQ(LabelOf(4), std::string(16, ' '));
  // lsKindList takes a kind and a layer and gives the line sink's number in the common arrays,
  // counting from 1. The property arrays are indexed by that number, not by the position within
  // the kind.
  const std::int32_t r = a.lsKindList(kLsResistance, 1)(1);
  EXPECT_EQ(a.lsResistance(r), 3.0f);
  EXPECT_EQ(a.lsHead(r), 12.0f);
  EXPECT_EQ(a.lsWidth(r), 4.0f);
  // The script has no solv, so the strength of a line sink that is to be solved for is still 0.
  EXPECT_EQ(a.lsStrength(r), 0.0f);
  EXPECT_EQ(LabelOf(r), "[bed]           ");
  // The five values after the end points are read in the order first resistance, second
  // resistance, separation head, head, width: 1 2 11 12 5.
  const std::int32_t m = a.lsKindList(kLsMultiResistance, 1)(1);
  EXPECT_EQ(a.lsResistance(m), 1.0f);
  EXPECT_EQ(a.lsResistance2(m), 2.0f);
  EXPECT_EQ(a.lsSeparationHead(m), 11.0f);
  EXPECT_EQ(a.lsHead(m), 12.0f);
  EXPECT_EQ(a.lsWidth(m), 5.0f);
}

// Values the solve would divide by, a line of no length, missing and unreadable values: refused with
// a message, nothing stored, and the element loop goes on.
struct RefusedCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters and
  // digits.
  const char* name;
  const char* keyword;
  const char* line;
  const char* message;
};

class LinesinkRefused : public testing::TestWithParam<RefusedCase> {};

// A good line of the kind: its end points and values, no more.
std::string GoodLine(const std::string& keyword) {
  // Four coordinates plus the values of the kind: 3 for resi (7 numbers), 5 for mres (9), 1 for
  // the others (5). The ones keep resistance and width positive, and the ends (0,0) and (1,1)
  // differ, so no refusal applies.
  if (keyword == "resi") return "0 0 1 1 1 1 1";
  if (keyword == "mres") return "0 0 1 1 1 1 1 1 1";
  return "0 0 1 1 1";
}

// The good line is sent under the same keyword without giving it again. A count of 0 would mean
// the refusal had left the input loop, a count of 2 that the bad line had been stored.
TEST_P(LinesinkRefused, NothingIsStoredAndTheLoopGoesOn) {
  const auto& p = GetParam();
  const auto out = RunScript({"line", p.keyword, p.line, GoodLine(p.keyword), "retu"});
  EXPECT_EQ(CountLines(out, p.message), 1);
  EXPECT_EQ(LinesinkArrays.lsCount, 1);  // only the good line after it
}

const char* const kParams = "+++ILLEGAL OR MISSING PARAMETERS IN LINESINK+++";
const char* const kPositive = "+++LINE-SINK RESISTANCE AND WIDTH MUST BE POSITIVE; ENTRY VOID+++";
const char* const kLength = "+++LINE-SINK OF ZERO LENGTH; ENTRY VOID+++";

// Word and column numbers count from 1. In "7 0 0 1 1 1" a given line sink takes five numbers, so
// word 6 is the first too many; in "0,0,,1,1,10" the second of the adjoining commas is character
// 5.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinesinkRefused,
    testing::Values(RefusedCase{"ZeroWidth", "resi", "0 0 1 1 2 10 0", kPositive},
                    RefusedCase{"ZeroResistance", "resi", "0 0 1 1 0 10 3", kPositive},
                    RefusedCase{"NegativeWidth", "mres", "0 0 1 1 2 3 10 10 -1", kPositive},
                    RefusedCase{"ZeroSecondResistance", "mres", "0 0 1 1 2 0 10 10 1", kPositive},
                    RefusedCase{"ZeroLength", "head", "4 4 4 4 10", kLength},
                    RefusedCase{"BlankLine", "give", "", kParams},
                    RefusedCase{"MissingValue", "resi", "0 0 1 1 2 10",
                                "+++THIS LINE HOLDS 6 NUMBER(S) WHERE 7 ARE DUE; NOT TAKEN+++"},
                    RefusedCase{"NotANumber", "head", "0 0 1 1 1x",
                                "+++THIS LINE CANNOT TAKE WORD 5 AS A NUMBER (1x); NOT TAKEN+++"},
                    // A table's index column, a value too many, a blank cell: slips, said by line.
                    RefusedCase{"IndexColumn", "give", "7 0 0 1 1 1",
                                "+++THIS LINE HOLDS MORE NUMBERS THAN IT TAKES (WORD 6); NOT TAKEN+++"},
                    RefusedCase{"ValueTooMany", "resi", "0 0 1 1 2 10 3 4 [a]",
                                "+++THIS LINE HOLDS MORE NUMBERS THAN IT TAKES (WORD 8); NOT TAKEN+++"},
                    RefusedCase{"EmptyCell", "head", "0,0,,1,1,10",
                                "+++THIS LINE HAS AN EMPTY FIELD BETWEEN COMMAS (COLUMN 5); NOT TAKEN+++"}),
    [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

TEST(LinesinkInput, TheLastLinesinkFitsAndOneMoreIsRefused) {
  const float v[1] = {1.0f};
  // Stops at kLsMax - 1 stored, leaving one free place. RunScript keeps what is already in the
  // arrays, so the first script line takes number kLsMax and the second finds the table full.
  for (int n = 1; n < kLsMax; ++n) LsAppend(1, kLsGiven, Cf(0.0f, 0.0f), Cf(1.0f, 0.0f), v, Text<16>());
  const auto out = RunScript({"line", "give", "0 0 2 2 1", "0 0 3 3 1", "retu"});
  EXPECT_EQ(LinesinkArrays.lsCount, kLsMax);
  EXPECT_EQ(LinesinkArrays.lsEnd(kLsMax), Cf(2.0f, 2.0f));
  EXPECT_EQ(CountLines(out, "+++MAXIMUM NUMBER OF LINE-SINKS, 1500 EXCEEDED+++"), 1);
}

TEST(LinesinkInput, FchaChangesGeometryAndHeadAndKeepsTheLabel) {
  // The number after fcha counts head line sinks, of which there are two. So 0 and 3 are both out
  // of range and give the two messages, while fcha 2 takes its new ends and head from the next
  // line.
  const auto out = RunScript({"line", "head", "0 0 10 0 5 [h1]", "0 5 10 5 6", "fcha 2", "1 1 3 3 7.5", "fcha 0",
                              "fcha 3", "sbfa 4", "retu"});
  const LinesinkArraysData& a = LinesinkArrays;
  EXPECT_EQ(a.lsStart(2), Cf(1.0f, 1.0f));
  EXPECT_EQ(a.lsEnd(2), Cf(3.0f, 3.0f));
  EXPECT_EQ(a.lsControlPoint(2), Cf(2.0f, 2.0f));
  EXPECT_EQ(a.lsHead(2), 7.5f);
  EXPECT_EQ(LabelOf(1), "[h1]            ");
  // The kind list still points at number 2: the change is made in place, not by adding a line
  // sink.
  EXPECT_EQ(a.lsKindList(kLsHead, 1)(2), 2);
  EXPECT_EQ(CountLines(out, "+++HEAD SPECIFIED LINE-SINK NUMBER OUT OF RANGE+++"), 2);
  EXPECT_EQ(a.lsBoxFactor, 2.0f);
}

// [SECTION] Script text

TEST(LinesinkScript, ResistanceLinesinkInLayerTwoWritesItsLinesAndReadsBack) {
  // All these numbers are exact in binary and fit the six digits written, so the values read back
  // can be compared with EXPECT_EQ.
  RunScript({"laye 2", "y", "line", "resi", "100.5 -20 300 40.25 0.5 12.125 3 [bed_2]", "retu"});
  ASSERT_EQ(LinesinkArrays.lsKindCount(kLsResistance, 2), 1);
  // Saved lines accumulate in the host; clearing them first leaves only what the writer adds.
  host::Host().saveLines.clear();
  WriteLinesinkScript();
  const std::vector<std::string> expected = {
      "linesink",
      "  layer  2",
      "  resistance",
      "   1.00500E+02 -2.00000E+01",
      "   3.00000E+02  4.02500E+01",
      "   5.00000E-01  1.21250E+01",
      "   3.00000E+00 [bed_2] ",  // the save line keeps the blank that ends its text
      "  return",
  };
  EXPECT_EQ(host::Host().saveLines, expected);

  // Read back after a reset: the same line sink in the same layer with its label.
  std::vector<std::string> lines = {"line", "rese", "y", "retu"};
  // The written text opens with the linesink command itself, so the retu before it must first
  // leave the menu in which the reset was given.
  lines.insert(lines.end(), expected.begin(), expected.end());
  RunScript(lines);
  const LinesinkArraysData& a = LinesinkArrays;
  ASSERT_EQ(a.lsCount, 1);
  ASSERT_EQ(a.lsKindCount(kLsResistance, 2), 1);
  EXPECT_EQ(a.lsLayer(1), 2);
  EXPECT_EQ(a.lsStart(1), Cf(100.5f, -20.0f));
  EXPECT_EQ(a.lsEnd(1), Cf(300.0f, 40.25f));
  EXPECT_EQ(a.lsResistance(1), 0.5f);
  EXPECT_EQ(a.lsHead(1), 12.125f);
  EXPECT_EQ(a.lsWidth(1), 3.0f);
  EXPECT_EQ(LabelOf(1), "[bed 2]         ");
}

TEST(LinesinkScript, EveryKindRoundTripsGroupedByKind) {
  RunScript({"line", "mres", "0 0 1 0 1 2 3 4 5", "give", "0 1 1 1 -0.5 [g]", "head", "0 2 1 2 9", "retu"});
  host::Host().saveLines.clear();
  WriteLinesinkScript();
  const std::vector<std::string> first = host::Host().saveLines;
  std::vector<std::string> lines = {"line", "rese", "y", "retu"};
  lines.insert(lines.end(), first.begin(), first.end());
  RunScript(lines);
  ASSERT_EQ(LinesinkArrays.lsCount, 3);
  // It was typed second, after the multi-resistance one, but the writer puts given line sinks
  // first. A second write must then reproduce the first text exactly.
  EXPECT_EQ(LinesinkArrays.lsKindList(kLsGiven, 1)(1), 1);  // renumbered by kind
  host::Host().saveLines.clear();
  WriteLinesinkScript();
  EXPECT_EQ(host::Host().saveLines, first);
}

// At map coordinates the ends are written absolute and every field reads back, less the origin and
// rounded to single, as the value held; each line within 80 columns.
TEST(LinesinkScript, AtMapCoordinatesEveryFieldReadsBackAsHeld) {
  // Near 5.7e6 neighbouring single-precision numbers lie 0.5 apart, and near 9.9e6 a whole unit,
  // so absolute coordinates survive only if written from double sums.
  const std::complex<double> origins[] = {{4.5e5, 5.7e6}, {4.5e6, 5.7e6}, {5e5, 9.9e6}};
  for (const auto& o : origins) {
    // Each origin starts from an empty table, so the line sink is number 1 again and the writer
    // gives one entry.
    LsReset();
    SetModelOrigin(o.real(), o.imag());
    const Cf z1(1234.567f, -2345.678f), z2(-31234.56f, 45678.9f);
    // Values such as 0.1 and 1/3 have no exact binary form; six digits would not bring back the
    // same float for 1/3, so these show whether enough digits are written.
    const float values[5] = {0.1f, 1.0f / 3.0f, 12.345678f, 7.0e-4f, 2.5f};
    ASSERT_GT(LsAppend(1, kLsMultiResistance, z1, z2, values, Text<16>("[m]")), 0);
    host::Host().saveLines.clear();
    WriteLinesinkScript();
    const std::vector<std::string>& lines = host::Host().saveLines;
    // Menu command, layer, kind, start, end, the two resistances, the two heads, width with label,
    // return.
    ASSERT_EQ(lines.size(), 9u) << testing::PrintToString(lines);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    // Keeps only words that strtod consumes to the last character, so the label [m] is dropped and
    // the values remain.
    auto numbers = [](const std::string& line) {
      std::istringstream in(line);
      std::vector<double> v;
      std::string w;
      while (in >> w) {
        char* end = nullptr;
        const double d = std::strtod(w.c_str(), &end);
        if (end == w.c_str() + w.size()) v.push_back(d);
      }
      return v;
    };
    const auto start = numbers(lines[3]), end = numbers(lines[4]);
    ASSERT_EQ(start.size(), 2u);
    ASSERT_EQ(end.size(), 2u);
    // The origin is subtracted in double and the difference rounded afterwards. Rounding
    // 451234.567 to single first would put it on a grid of 1/32 and lose the digits of 1234.567.
    EXPECT_EQ(Cf(static_cast<float>(start[0] - o.real()), static_cast<float>(start[1] - o.imag())), z1) << lines[3];
    EXPECT_EQ(Cf(static_cast<float>(end[0] - o.real()), static_cast<float>(end[1] - o.imag())), z2) << lines[4];
    EXPECT_NEAR(start[0], o.real() + z1.real(), 0.01);
    const LinesinkArraysData& a = LinesinkArrays;
    const auto r = numbers(lines[5]), h = numbers(lines[6]), w = numbers(lines[7]);
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(h.size(), 2u);
    ASSERT_GE(w.size(), 1u);
    EXPECT_EQ(static_cast<float>(r[0]), a.lsResistance(1)) << lines[5];
    EXPECT_EQ(static_cast<float>(r[1]), a.lsResistance2(1)) << lines[5];
    EXPECT_EQ(static_cast<float>(h[0]), a.lsSeparationHead(1)) << lines[6];
    EXPECT_EQ(static_cast<float>(h[1]), a.lsHead(1)) << lines[6];
    EXPECT_EQ(static_cast<float>(w[0]), a.lsWidth(1)) << lines[7];
  }
}

}  // namespace linesinkmenu_test
}  // namespace engine
