/*
 * Checks how a command line is cut into words and how those words are then looked up, mostly from
 * tables of inputs and expected results. A test puts its text into the shared CommandLine.line,
 * and ParseLine packs the words together in that same buffer and leaves their start columns and
 * flags in ParserState. MatchKeyword, MatchKeywordExact and DataLineSlips work from that state,
 * while LineActionOf is handed the packed line itself, so a line has to be parsed before it is
 * looked up. The state is shared by the tests, which is why many of them first set the flags they
 * look at to a known or deliberately wrong value.
 */
#include "engine/shell/cmdline.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shell/modelstate.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace {

// The comma switch is set before ParseLine runs because it decides whether a comma ends a word.
// Setting it on each call also keeps a value left by another test, such as the kFalse at the end
// of IsSeparatorTest, from changing the result.
void Parse(std::string_view text, bool comma = true) {
  ModelSwitches.commaSwitch = ToLf(comma);
  CommandLine.line.set(text);
  ParseLine();
}

// Collects the start columns up to the first 0. The last entry is no word but the column after the
// last one, so word i fills the columns from start i up to start i+1 less one. "WELL  10, 20"
// gives 1, 5, 7, 9: three words, the third in columns 7 and 8. The loop goes to kMaxWords + 1 to
// take in this end mark when the line is full.
std::vector<std::int32_t> Starts() {
  std::vector<std::int32_t> v;
  for (long i = 1; i <= kMaxWords + 1 && ParserState.wordStart(i) != 0; ++i) v.push_back(ParserState.wordStart(i));
  return v;
}

// [SECTION] ParseLine
struct ParseCase {
  const char* text;
  bool comma;
  const char* packed;  // the first characters of the line afterwards, tail included
  // Start columns in the packed line, counted from 1, with the end mark last; a line without words
  // has just {1}.
  std::vector<std::int32_t> starts;
  bool empty;
};

class ParseLineTest : public testing::TestWithParam<ParseCase> {};

// The illegal flag and the string length get stale values first, so the last two checks show that
// ParseLine itself clears them, also on blank and comment lines.
TEST_P(ParseLineTest, PacksWordsInPlace) {
  const ParseCase& c = GetParam();
  ParserState.illegal = kTrue;
  ParserState.stringLength = 12;
  Parse(c.text, c.comma);
  const std::string packed = c.packed;
  // Only as many characters as the case gives are compared. They may reach past the end mark:
  // "A=B(C)D" packs to ABCD in columns 1 to 4, and columns 5 to 7 still hold the old "C)D".
  EXPECT_EQ(CommandLine.line.sub(1, packed.size()), packed);
  EXPECT_EQ(Starts(), c.starts);
  EXPECT_EQ(IsTrue(ParserState.empty), c.empty);
  EXPECT_FALSE(IsTrue(ParserState.illegal));
  EXPECT_EQ(ParserState.stringLength, 0);
}

// Columns count bytes, not letters: the bracketed label with the two-byte UTF-8 letter is 14 bytes
// long, so it fills columns 6 to 19 and the next word starts at 20. Its literal is split before
// the "d" because a hex escape would otherwise take that letter as a further digit. A bracket that
// is not closed quotes to the end of the text, less the trailing blanks: in the last case word 2
// fills columns 2 to 10.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLineTest,
    testing::Values(
        // The rest of the line keeps its old characters.
        ParseCase{"WELL  10, 20", true, "WELL1020, 20", {1, 5, 7, 9}, false},
        ParseCase{"WELL  10, 20", false, "WELL10,20 20", {1, 5, 8, 10}, false},
        ParseCase{"A=B(C)D", true, "ABCDC)D", {1, 2, 3, 4, 5}, false},
        ParseCase{"  lead", true, "leadad", {1, 5}, false},
        // A blank line has no words and is not flagged here.
        ParseCase{"", true, "", {1}, false},
        // "*" or ";" where a word would begin ends the line; inside a word it is part of it.
        ParseCase{"* comment", true, "* comment", {1}, true},
        ParseCase{"  ;x", true, "  ;x", {1}, true},
        ParseCase{"WELL 1 * note", true, "WELL1", {1, 5, 6}, false},
        ParseCase{"x*y;z w", true, "x*y;zw", {1, 6, 7}, false},
        // A tab separates words as a blank does.
        ParseCase{"TIME\t4", true, "TIME4", {1, 5, 6}, false},
        ParseCase{"\t100\t200 \t400\t0.3\t", true, "1002004000.3", {1, 4, 7, 10, 13}, false},
        ParseCase{"\t* tabbed comment", true, "\t* tabbed", {1}, true},
        // Brackets quote: a label keeps its blanks, tabs, commas and parentheses.
        ParseCase{"0 -400 [Brunnen S\xC3\xBC" "d] 5", true, "0-400[Brunnen S\xC3\xBC" "d]5", {1, 2, 6, 20, 21}, false},
        ParseCase{"1 [a b]c d", true, "1[a b]cd", {1, 2, 8, 9}, false},
        ParseCase{"1 [a,(b)\t=c  ", true, "1[a,(b)\t=c", {1, 2, 11}, false}));

// Forty letters with a blank after each take up all 80 columns. The 41 entries are the forty words
// plus the end mark, so the table of starts needs one place more than there are words.
TEST(ParseLineTest, FortyWordsFillTheLine) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "a ";
  Parse(text);
  const auto s = Starts();
  ASSERT_EQ(s.size(), 41u);
  EXPECT_EQ(s.front(), 1);
  EXPECT_EQ(s.back(), 41);
}

// [SECTION] MatchKeyword
struct MatchCase {
  const char* text;
  const char* table;
  // The number of the word to look up, counted from 1.
  std::int32_t n;
  // Position of the keyword in the table, counted from 1. A word that matches nothing gives 2
  // whatever the table's size, as "F9" against the single keyword FONT shows, and an absent word
  // or an empty line gives 1. Both are also positions of real matches, so the index means
  // something only together with the flags.
  std::int32_t index;
  bool missing, illegal, empty;
};

class MatchKeywordTest : public testing::TestWithParam<MatchCase> {};

// Missing and illegal are cleared after the parse, so what is found there comes from the lookup.
// The start value -99 is no possible position and shows that the index is written in each of these
// cases. The lookup also leaves currentWord at the word before the one asked for.
TEST_P(MatchKeywordTest, FindsFirstKeywordInTableOrder) {
  const MatchCase& c = GetParam();
  Parse(c.text);
  ParserState.missing = kFalse;
  ParserState.illegal = kFalse;
  std::int32_t index = -99;
  MatchKeyword(c.table, c.n, index);
  EXPECT_EQ(index, c.index);
  EXPECT_EQ(IsTrue(ParserState.missing), c.missing);
  EXPECT_EQ(IsTrue(ParserState.illegal), c.illegal);
  EXPECT_EQ(IsTrue(ParserState.empty), c.empty);
  EXPECT_EQ(ParserState.currentWord, c.n - 1);
}

// A word matches when it begins the keyword or the keyword begins it, and the table is walked from
// the left: "MA" stops at MAP, while "MATRIX" fails there on its third letter and goes on to MATR.
// The one-character rule is what lets "YES" get past Y to the second entry. STOP and the function
// keys come before the lookup: "F2 WELL" asked for word 2 gives 1 and the empty flag, although
// WELL stands second in the table.
INSTANTIATE_TEST_SUITE_P(
    Words, MatchKeywordTest,
    testing::Values(
        // Abbreviation, either case; first match in table order wins.
        MatchCase{"RE", "READ REPL $", 1, 1, false, false, false},
        MatchCase{"re", "READ REPL $", 1, 1, false, false, false},
        MatchCase{"REP", "READ REPL $", 1, 2, false, false, false},
        MatchCase{"S", "SAVE SOLV $", 1, 1, false, false, false},
        MatchCase{"MA", "MAP MATR $", 1, 1, false, false, false},
        // Keyword prefix of a longer word.
        MatchCase{"MATRIX", "MAP MATR $", 1, 2, false, false, false},
        MatchCase{"MAPS", "MAP MATR $", 1, 1, false, false, false},
        MatchCase{"switch", "SWIT $", 1, 1, false, false, false},
        // A one-character keyword only takes a one-character word.
        MatchCase{"y", "Y YES $", 1, 1, false, false, false},
        MatchCase{"YES", "Y YES $", 1, 2, false, false, false},
        MatchCase{"YE", "Y N $", 1, 2, false, true, false},
        // Words further on the line.
        MatchCase{"SET OFF", "ON OFF $", 2, 2, false, false, false},
        MatchCase{"WELL F2", "F2 $", 2, 1, false, false, false},
        // No match, absent word, empty and comment lines.
        MatchCase{"X", "ON OFF $", 1, 2, false, true, false},
        MatchCase{"WELL", "ON OFF $", 2, 1, true, true, false},
        MatchCase{"WELL 1 * note", "ON OFF $", 3, 1, true, true, false},
        MatchCase{"", "ON OFF $", 1, 1, false, false, true},
        MatchCase{"* note", "ON OFF $", 1, 1, false, false, true},
        // STOP and the function keys act on the packed line, whatever word is matched.
        MatchCase{"stop", "SAVE $", 1, 1, false, false, true},
        MatchCase{"S TOP", "SAVE $", 1, 1, false, false, true},
        MatchCase{"F2 WELL", "F2 WELL $", 2, 1, false, false, true},
        MatchCase{"F2X", "SAVE $", 1, 1, false, false, true},
        MatchCase{"STO", "SAVE STOR $", 1, 2, false, false, false},
        MatchCase{"FILE", "FONT FILE $", 1, 2, false, false, false},
        MatchCase{"F4", "XX F4 $", 1, 2, false, false, false},
        MatchCase{"F9", "FONT $", 1, 2, false, true, false}));

// These two keys make MatchKeyword return without touching its result. The table holds both names,
// so an ordinary lookup would overwrite the 7. The flags are raised after Parse, which would
// otherwise clear illegal again.
TEST(MatchKeywordTest, F10AndF11LeaveIndexAndFlags) {
  for (const char* text : {"F10", "f11 X", "F1 0", "F1 1"}) {
    Parse(text);
    ParserState.missing = kTrue;
    ParserState.illegal = kTrue;
    ParserState.empty = kTrue;
    std::int32_t index = 7;
    MatchKeyword("F10 F11 $", 1, index);
    EXPECT_EQ(index, 7) << text;
    EXPECT_TRUE(IsTrue(ParserState.missing) && IsTrue(ParserState.illegal) && IsTrue(ParserState.empty)) << text;
  }
}

// [SECTION] Front-end words
struct ActionCase {
  const char* text;  // parsed first, so "F1 2" is seen as F12
  LineAction action;
};

class LineActionTest : public testing::TestWithParam<ActionCase> {};

// The action is read from the start of the packed text, not from word 1, so blanks inside a name
// do not matter. "F 5" becomes "F55", the last 5 being an old character, and still counts as F5;
// this works because text after a name is allowed. F10, F11 and F12 must be told apart from F1,
// which also accepts a tail, as in "F1X".
TEST_P(LineActionTest, ReadsThePackedLine) {
  Parse(GetParam().text);
  EXPECT_EQ(LineActionOf(CommandLine.line), GetParam().action) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Words, LineActionTest,
    testing::Values(ActionCase{"StOp", LineAction::kStop}, ActionCase{"STOPPED", LineAction::kStop},
                    ActionCase{"STO", LineAction::kNone}, ActionCase{"F1", LineAction::kInputMode},
                    ActionCase{"F1X", LineAction::kInputMode}, ActionCase{"F 5", LineAction::kConsole},
                    ActionCase{"F2", LineAction::kResultsMode}, ActionCase{"F3", LineAction::kLayerDialog},
                    ActionCase{"F5", LineAction::kConsole}, ActionCase{"F6", LineAction::kShortcuts},
                    ActionCase{"F6 +s", LineAction::kSTools}, ActionCase{"F7", LineAction::kBasemap},
                    ActionCase{"f7+S", LineAction::kSdTools}, ActionCase{"F8", LineAction::kRedraw},
                    ActionCase{"F12", LineAction::kHideDialogs}, ActionCase{"F1 2", LineAction::kHideDialogs},
                    ActionCase{"F12+s", LineAction::kHideAll}, ActionCase{"F12 +S", LineAction::kHideAll},
                    ActionCase{"F10", LineAction::kLeave}, ActionCase{"F11", LineAction::kLeave},
                    ActionCase{"F4", LineAction::kNone}, ActionCase{"F9", LineAction::kNone},
                    ActionCase{"F0", LineAction::kNone}, ActionCase{"FILE", LineAction::kNone},
                    ActionCase{"WELL F2", LineAction::kNone}));

// [SECTION] MatchKeywordExact
struct ExactCase {
  const char* word;
  const char* keys;
  // How many characters of keys belong to the table. With 3, "A B C" ends after B, so C is not
  // found.
  std::int32_t tableLength;
  std::int32_t index;
  bool illegal;
};

class MatchKeywordExactTest : public testing::TestWithParam<ExactCase> {};

// The word looked up is the second on the line, after POLY. Unlike MatchKeyword it has to have the
// key's full length, so LAKE passes over RIVERS and does not stop at LAKES.
TEST_P(MatchKeywordExactTest, MatchesKeysOfTheWordsLength) {
  const ExactCase& c = GetParam();
  Parse(std::string("POLY ") + c.word);
  std::int32_t index = -99;
  MatchKeywordExact(32, c.tableLength, c.keys, 2, index);
  EXPECT_EQ(index, c.index) << c.word;
  EXPECT_EQ(IsTrue(ParserState.illegal), c.illegal) << c.word;
  EXPECT_FALSE(IsTrue(ParserState.missing));
  EXPECT_FALSE(IsTrue(ParserState.empty));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MatchKeywordExactTest,
    testing::Values(ExactCase{"LAKE", "RIVERS LAKE LAKES", 17, 2, false},
                    ExactCase{"LAKES", "RIVERS LAKE LAKES", 17, 3, false},
                    ExactCase{"lake", "RIVERS LAKE LAKES", 17, 2, false},  // the word also counts upper-cased
                    ExactCase{"LAKE", "RIVERS lake", 11, 2, true},        // but the key as stored
                    ExactCase{"RIVER", "RIVERS LAKE", 11, 2, true},       // no abbreviation
                    ExactCase{"C", "A B C", 3, 2, true},                  // beyond the table's length
                    ExactCase{"B", "A $ B", 5, 2, true},                  // "$" ends the walk
                    ExactCase{"B", "A  B", 4, 2, false},                  // an empty key is no word
                    ExactCase{"STOP", "F12 STOP", 8, 2, false},           // no front-end words here
                    ExactCase{"F12", "F12 STOP", 8, 1, false}));

// An absent word raises missing and illegal together, while an empty line raises only the empty
// flag of the two checked. The second half runs with missing still set from the first, so it also
// shows that the flag is cleared on the way.
TEST(MatchKeywordExactTest, AbsentWordAsMatchKeyword) {
  Parse("POLY");
  std::int32_t index = -99;
  MatchKeywordExact(32, 3, "ABC", 2, index);
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(IsTrue(ParserState.missing));
  EXPECT_TRUE(IsTrue(ParserState.illegal));
  Parse("");
  MatchKeywordExact(32, 3, "ABC", 1, index);
  EXPECT_TRUE(IsTrue(ParserState.empty));
  EXPECT_FALSE(IsTrue(ParserState.missing));
}

// The switch is read at each call, so a change takes effect at once. The comment signs and the
// opening bracket are no separators; ParseLine gives them their meaning by where they stand.
TEST(IsSeparatorTest, CommaFollowsTheSwitch) {
  for (char ch : {' ', '\t', '=', '(', ')'}) EXPECT_TRUE(IsSeparator(ch)) << ch;
  ModelSwitches.commaSwitch = kTrue;
  EXPECT_TRUE(IsSeparator(','));
  ModelSwitches.commaSwitch = kFalse;
  EXPECT_FALSE(IsSeparator(','));
  for (char ch : {'*', ';', '.', '['}) EXPECT_FALSE(IsSeparator(ch)) << ch;
}

// [SECTION] Data-line slips
// An empty field between two commas (a blank cell of a CSV row) and a number after the words a
// routine takes (a surplus column, such as a table's index) are slips: said naming the line and
// the place; a further word that is no number is passed over as before.
struct SlipCase {
  const char* name;
  const char* text;
  bool comma;
  std::int64_t number;  // the line's number in its file; 0 at the console
  // How many words the reading routine uses; only words after these are searched for a surplus
  // number.
  std::int32_t taken;
  // Column in the line as typed, before packing, or 0 for none. It is the comma that closes an
  // empty first or middle field, and the comma before an empty last one: "100,,400,0.3" gives 5,
  // "100,200, \t" gives 8.
  std::int32_t emptyField;
  const char* said;  // "" for no slip
};

class DataLineSlipsTest : public testing::TestWithParam<SlipCase> {};

TEST_P(DataLineSlipsTest, SaysTheSlipNamingTheLine) {
  const SlipCase& c = GetParam();
  testing_support::OpenConsoleUnits();
  CommandLine.number = c.number;
  Parse(c.text, c.comma);
  EXPECT_EQ(ParserState.emptyField, c.emptyField);
  // The two flags get opposite values, so a call that set or cleared both would be noticed.
  ParserState.missing = kTrue;  // the reader's flags are left as they were
  ParserState.illegal = kFalse;
  const std::string said = c.said;
  EXPECT_EQ(DataLineSlips(c.taken), !said.empty());
  EXPECT_TRUE(IsTrue(ParserState.missing));
  EXPECT_FALSE(IsTrue(ParserState.illegal));
  if (said.empty()) {
    EXPECT_TRUE(host::Host().console.empty());
  } else {
    // One message at most is given for a line: ",100,200," is empty at both ends, but only the
    // first field is named. The size is asserted because the next lines index the first entry.
    ASSERT_EQ(host::Host().console.size(), 1u);
    EXPECT_EQ(host::Host().console[0].text, said);
    EXPECT_EQ(host::Host().console[0].kind, host::LineKind::kError);
  }
}

// A word that is no number does not end the search for surplus ones: in "1 2 3 note 4" with three
// taken, word 4 is passed over and word 5 is reported. The names given to the cases must be unique
// and made of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Lines, DataLineSlipsTest,
    testing::Values(
        SlipCase{"AsTaken", "100,200,400,0.3", true, 0, 4, 0, ""},
        SlipCase{"FewerWords", "100 200 400", true, 0, 4, 0, ""},
        SlipCase{"WordThatIsNoNumber", "100 200 400 0.3 well", true, 0, 4, 0, ""},
        SlipCase{"LabelWithANumberInside", "100 200 400 0.3 [well 7]", true, 0, 4, 0, ""},
        SlipCase{"IndexColumn", "0,100.0,200.0,400.0,0.3", true, 0, 4, 0,
                 "+++THIS LINE HOLDS MORE NUMBERS THAN IT TAKES (WORD 5); NOT TAKEN+++"},
        SlipCase{"NumberAfterALabelWord", "1 2 3 note 4", true, 7, 3, 0,
                 "+++LINE 7 HOLDS MORE NUMBERS THAN IT TAKES (WORD 5); NOT TAKEN+++"},
        SlipCase{"EmptyCell", "100,,400,0.3", true, 12, 4, 5,
                 "+++LINE 12 HAS AN EMPTY FIELD BETWEEN COMMAS (COLUMN 5); NOT TAKEN+++"},
        SlipCase{"BlankCell", "100, \t ,400", true, 0, 4, 8,
                 "+++THIS LINE HAS AN EMPTY FIELD BETWEEN COMMAS (COLUMN 8); NOT TAKEN+++"},
        SlipCase{"LeadingComma", ",100,200,", true, 0, 4, 1,
                 "+++THIS LINE HAS AN EMPTY FIRST FIELD (COLUMN 1); NOT TAKEN+++"},
        SlipCase{"TrailingComma", "100,200, \t", true, 3, 4, 8,
                 "+++LINE 3 HAS AN EMPTY LAST FIELD (COLUMN 8); NOT TAKEN+++"},
        SlipCase{"TrailingCommaBeforeAComment", "100,200, ; note", true, 3, 4, 8,
                 "+++LINE 3 HAS AN EMPTY LAST FIELD (COLUMN 8); NOT TAKEN+++"},
        SlipCase{"CommasInALabel", "1 2 [a,,b]", true, 0, 2, 0, ""},
        SlipCase{"CommasInAComment", "1 2 * a,,b", true, 0, 2, 0, ""},
        SlipCase{"CommasNoSeparators", "1,,2", false, 0, 1, 0, ""}),
    [](const testing::TestParamInfo<SlipCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
