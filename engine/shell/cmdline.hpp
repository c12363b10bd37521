// The command line and the parser state shared by every engine menu; the tokenizer and keyword
// matcher that split a line into words and match a word against a menu's keyword table.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

namespace cmdline_msg {
// A data line's slips: kSlipLine + its number in its file (+ kSlipOf + the file's name, for a line of
// a CALL or INPU file), or kSlipThisLine for a typed line; then what is wrong and where, then
// kSlipEnd (a message past the written width goes on in further lines: SayLineRefusal):
//  - kEmptyField1 (between two commas), kEmptyFirst (before the first comma) or kEmptyLast (after
//    the last comma) + the column of that comma;
//  - kLabelBrackets + the word whose brackets are not a pair "[...]", or kSecondLabel + the second
//    label word;
//  - kNoNumber1 + the word that stands where a number may and is none it takes + kNoNumber2 + the
//    word as written (cut to the room of a line of its own);
//  - kSurplus1 + the number of the first word too many.
inline constexpr const char* kSlipLine = "+++LINE ";
inline constexpr const char* kSlipOf = " OF ";
inline constexpr const char* kSlipThisLine = "+++THIS LINE";
inline constexpr const char* kEmptyField1 = " HAS AN EMPTY FIELD BETWEEN COMMAS (COLUMN ";
inline constexpr const char* kEmptyFirst = " HAS AN EMPTY FIRST FIELD (COLUMN ";
inline constexpr const char* kEmptyLast = " HAS AN EMPTY LAST FIELD (COLUMN ";
inline constexpr const char* kLabelBrackets = " HAS A LABEL WITHOUT ITS PAIR OF BRACKETS (WORD ";
inline constexpr const char* kSecondLabel = " HOLDS A SECOND LABEL (WORD ";
inline constexpr const char* kNoNumber1 = " CANNOT TAKE WORD ";
inline constexpr const char* kNoNumber2 = " AS A NUMBER (";
inline constexpr const char* kSurplus1 = " HOLDS MORE NUMBERS THAN IT TAKES (WORD ";
// A row whose numbers are separated by blanks or tabs holding a comma between two digits ("80,5",
// as a decimal-comma locale writes a number): kDecimalComma1 + the number of the word + kDecimalComma2
// + the word as written + kSlipEnd; the row is not taken.
inline constexpr const char* kDecimalComma1 = " HOLDS A DECIMAL COMMA (WORD ";
inline constexpr const char* kDecimalComma2 = ": ";
// A comma alone between two digits on a command's own line that reads two ways: as a decimal comma
// the line still holds every number its command needs, and as a separator no number too many
// ("UNIF 0,5": 0.5, or 0 and 5): kDecimalComma1's place taken by kTwoWays1, then the number of the
// word + kDecimalComma2 + the word as written + kTwoWays2 + it with a decimal point + kTwoWays3 + the
// words before and after the comma apart + kSlipEnd; the line is not taken.
inline constexpr const char* kTwoWays1 = " HOLDS A COMMA THAT READS TWO WAYS (WORD ";
inline constexpr const char* kTwoWays2 = " IS ";
inline constexpr const char* kTwoWays3 = ", OR ";
inline constexpr const char* kTwoWays4 = " AND ";
// A setting no value of 0 or below can mean (a tolerance): kSlipLine + its number (or kSlipThisLine) +
// kAboveZero + the number of the word + kDecimalComma2 + the word as written + kSlipEnd.
inline constexpr const char* kAboveZero = " TAKES A VALUE ABOVE 0 (WORD ";
// A row short of the numbers it must hold: kSlipLine + its number (or kSlipThisLine) + kShort1 + the
// numbers it holds + kShort2 + those due + kShort3.
inline constexpr const char* kShort1 = " HOLDS ";
inline constexpr const char* kShort2 = " NUMBER(S) WHERE ";
inline constexpr const char* kShort3 = " ARE DUE; NOT TAKEN+++";
// A word on a command's line past what it takes (its choice and file name): kSlipLine + its number
// (or kSlipThisLine) + kSurplusWord + the number of the word + kSlipEnd; the command does not run.
inline constexpr const char* kSurplusWord = " HOLDS A WORD ITS COMMAND DOES NOT TAKE (WORD ";
inline constexpr const char* kSlipEnd = "); NOT TAKEN+++";
// A header row in data lines (a line of two or more words, none of them a number, the first
// beginning with a letter; separated by commas, or by blanks or tabs when word 1 is no command of
// the menu that takes words; or a row of words with an empty field, "Given,,,"): kSlipLine + its
// number (or kSlipThisLine) + kHeaderRow.
inline constexpr const char* kHeaderRow = " IS A HEADER ROW, NO DATA; NOT TAKEN+++";
// A command at a further line of an element of several lines ends the element, which is not taken:
// kSlipLine + its number (or kSlipThisLine) + kUnfinished1 + the element + kUnfinished2 + what of it
// was typed + kUnfinished3; the command then runs.
inline constexpr const char* kUnfinished1 = " ENDS AN UNFINISHED ";
inline constexpr const char* kUnfinished2 = ": ";
inline constexpr const char* kUnfinished3 = " DROPPED+++";
// A comment line whose text after its ";" reads as a row of numbers separated by semicolons (a
// semicolon row whose first cell is empty): kSlipLine + its number (or kSlipThisLine) +
// kNumberComment; it stays a comment.
inline constexpr const char* kNumberComment = " IS A COMMENT (;) THAT READS AS A ROW OF NUMBERS; NOT TAKEN+++";
}  // namespace cmdline_msg

// Words on one command line at most (an 80-character line packs at most 40 words).
inline constexpr int kMaxWords = 40;

struct CommandLineData {
  Text<80> line;              // the command line; ParseLine packs its words to the front
  Text<256> stringParameter;  // file names, titles
  std::int64_t number = 0;    // the line's number in its command file; 0 for a console line
  Text<256> file;             // the CALL or INPU file the line was read from; blank for a line of
                              // the console or of the file or input the front end reads
  bool refused = false;       // the line read last was refused and stands blank: parsed, it is an
                              // empty line as a comment line is
};
// Tables and settings of shell/cmdline.cpp; lives for the process; every reader and menu works on it.
extern CommandLineData CommandLine;

// Where a data line's empty field stands.
enum class EmptyFieldPlace { kBetween, kFirst, kLast };
// What separates a word from the one before it.
enum class WordJoin : std::uint8_t { kNone, kBlanks, kComma, kOther };  // blanks/tabs only; one comma alone

struct ParserStateData {
  Table1<std::int32_t, kMaxWords + 1> wordStart;  // start of word n; end marker after the last word
  Table1<WordJoin, kMaxWords + 1> joinBefore;     // what separates word n from word n - 1
  Lf missing = kFalse;   // a word that was asked for is absent
  Lf illegal = kFalse;   // no keyword matched, or a parameter is unreadable
  Lf empty = kFalse;     // the line holds no word or was consumed by a front-end action
  std::int32_t currentWord = 0;   // number of the word last matched, minus 1
  std::int32_t stringLength = 0;  // length of the last string parameter
  std::int32_t emptyField = 0;    // column of the comma next to the line's first empty field
                                  // (only blanks or tabs between two commas, before the first
                                  // comma or after the last); 0 when none
  EmptyFieldPlace emptyFieldPlace = EmptyFieldPlace::kBetween;
  std::int32_t badWord = 0;  // the first word a number reader refused that is no number (nor a
                             // label); 0 when none
  std::int32_t refusedNumber = 0;  // the first number a reader refused under its rule (1e39 for a
                                   // single value, 2.5 for an integer); 0 when none
  std::int32_t commas = 0;   // separating commas on the line
  std::int32_t wordShift = 0;  // words of a command line before its row (CommandRow); messages
                               // name a word by its place on the line as typed
};
// Tables and settings of shell/cmdline.cpp; lives for the process; set by ParseLine, MatchKeyword and
// the readers.
extern ParserStateData ParserState;

// Splits CommandLine.line into words packed to its front (the rest of the line keeps its old
// characters); fills wordStart, clears illegal, badWord and stringLength, sets empty for a comment
// line and emptyField for an empty field beside a comma. Separators: blank, tab, = ( ) and, while the comma
// switch is on, ",". Brackets quote: from a "[" to the next "]" (or the line's end) separators
// belong to the word, so that a label keeps its blanks. A "*" or ";" where a word would begin ends
// the line.
void ParseLine();

// The parsed command line as its first row: the words after its first `keep` stand as words 1, 2...
// (wordShift keep, so that a refusal names the word as typed). False when no word follows them, or
// when the first of them is no number nor a polygon's key ("/KEY"), which is said naming it and the
// row not taken.
bool CommandRow(std::int32_t keep);

// Index of the first keyword of table ("KEY1 KEY2 ... $") that word n abbreviates or begins with,
// counted from 1. A one-character keyword matches only a one-character word. No match: index 2
// and illegal. Absent word: index 1, and empty (no word on the line) or missing + illegal.
// A packed line beginning with STOP or a function-key word is handed to the front end instead
// (index 1, empty); F10 and F11 return without touching index or flags.
void MatchKeyword(std::string_view table, std::int32_t n, std::int32_t& index);

// Like MatchKeyword over the first tableLength characters of a blank-separated key text whose
// keys have up to keyLimit characters; a key matches only a word of its own length, and the
// words are not checked for STOP or function keys.
void MatchKeywordExact(std::int32_t keyLimit, std::int32_t tableLength, std::string_view table,
                       std::int32_t n, std::int32_t& index);

// True when ch separates words under the current comma switch.
bool IsSeparator(char ch);
// A data line's slips, said on the error channel naming the line (its number in its command file),
// after which the line is not to be taken: true when the parsed line has an empty field beside a
// comma; a word with a bracket that is not one label "[...]", or a second label; a word a number
// reader refused (other than a label: "nan", "abc", 1e39 for a single value), whether the menu
// refuses the line or took something else in its place. A line whose flags are set otherwise is
// left to its menu to refuse; else: a word after the first `taken` words that looks like a number
// and is none ("nan", "1e400"), or that reads as a number. A further word that neither is nor looks
// like a number is passed over, as before.
bool DataLineSlips(std::int32_t taken);
// The numbers of a command's own line read as a row's: a decimal comma among numbers separated by
// blanks or tabs, or one that joins a word past the first `taken` words the line takes (kMaxWords:
// not said) to the word before it ("RESI 1000,5"), said naming the word (kDecimalComma1); true, the
// line refused. Words joined by commas alone within those taken are separate numbers ("POWE 2,3",
// "HEAD 200,5"), but where the line, read with that comma as a decimal point, still reaches word
// `due` (the last its command needs; kMaxWords: every word it takes) and the two words joined read
// as one number ("UNIF 0,5", "ITER 0,001"): then the line reads two ways and is refused, said
// naming the word (kTwoWays1).
bool OwnLineDecimalComma(std::int32_t taken, std::int32_t due = kMaxWords);
// The short-row half of DataLineSlips, for a line whose readers failed: a row of numbers (and its
// label) that ran out of words before due of them, said (kShort1..3) and true.
bool DataLineShort(std::int32_t due);
// The same whatever the readers did: a row of one or more numbers (and its label), fewer than due.
bool RowShortOf(std::int32_t due);
// The empty-field half of DataLineSlips: for a line refused on other grounds, whose values an empty
// field may have shifted.
bool DataLineEmptyField();
// What the running menu's command of word 1 takes on its own line: its first row after rowWords
// words (0: it opens no rows), or answers up to word lastAnswer (0: none). The menu frame sets the
// hook while a menu runs; among data lines such a line is that command (see DataLineRefused).
struct OwnLineWords {
  std::int32_t rowWords = 0;
  std::int32_t lastAnswer = 0;
  std::int32_t lastWord = 0;  // the last word its line takes (lastAnswer, or the words before its
                              // answers where it takes none); 0: not said
};
extern OwnLineWords (*RunningMenuOwnLine)();
// A menu's commands as its data lines meet them: its keyword tables, and its banner lines, which
// list a keyword's full name in angle brackets and what the command takes after it ("<GIVEN>",
// "<DRAW>(<ON>/<OFF>)", "<INPUT>(KEY)", "<LAYER>(NR)"). Among data lines word 1 is a command when
// it abbreviates a keyword, or, longer than the keyword, begins a full name the banner lists for it
// (HEADER is not HEAD, GIVEN is GIVE); a keyword whose full name the banner does not list is
// matched by its start as the menu matches it. A line of two or more words none of which is a number
// is a command only when that keyword takes words after it (a choice in angle brackets or a KEY,
// not a name followed by its own parameters: "<RETURN>[<RARFAR>(R)]" lists RARFAR); else it is a
// header row. A keyword the banner does not list takes no words, but COMM (a comment); every
// keyword of a menu without a banner takes what it took. STOP and the front end's words, typed
// whole, are commands; they take no words. A line with an empty field beside a comma is no command.
struct MenuWords {
  std::span<const std::string_view> tables;
  std::span<const std::string_view> banner{};
};
// In data lines, for a parsed line whose first word begins with a letter (in quotes or not, as
// tools quote a header's cells; a quoted word is no command): true when the line is
// no command of the menu (see MenuWords) and so is refused, said on the error channel naming the
// line: a header row (see kHeaderRow; one separated by commas, or with an empty field, even when
// word 1 is a keyword), else its empty field, else its first word, which is no number. The caller
// reads the next line in its place.
bool DataLineRefused(const MenuWords& menu);
bool DataLineRefused(std::span<const std::string_view> tables);
bool DataLineRefused(std::string_view table, std::initializer_list<std::string_view> banner = {});
// True when the parsed line is the menu's comment command (COMM and its words; one separated by
// commas or with an empty field is a header row), which its element's lines pass over.
bool CommentCommand(const MenuWords& menu);
bool CommentCommand(std::string_view table, std::initializer_list<std::string_view> banner = {});
// What a further line of an element of several lines is (a doublet's second point, an area
// element's corners and values): a command of the menu (as DataLineRefused tells one), which ends
// the element; a line refused whatever reads it, said naming it, which the caller passes over as
// if it were not there; or data for the element's readers (an empty line included).
enum class FurtherLine { kData, kRefused, kCommand };
// Classifies the parsed line; a command is said ending the element (kUnfinished1..3: element is
// what is entered, typed what of it is dropped) and not refused: the menu matches it next. Refused:
// what DataLineRefused refuses; an empty field; a label's slip; a word among the first taken (the
// numbers the line takes at most) that is no number, and a word after them that reads as a number
// or looks like one (as DataLineSlips); a row of fewer numbers than due (0: taken), said naming
// what it holds and what is due.
FurtherLine FurtherLineOf(const MenuWords& menu, std::string_view element, std::string_view typed,
                          std::int32_t taken, std::int32_t due = 0);
// Says text after the name of the line read last, on the error channel, and the line is refused:
// kSlipLine + its number (+ kSlipOf + its file) or kSlipThisLine; e.g. SayLineRefusal(kHeaderRow).
// A message past the written width goes on in the lines after it, split at blanks, indented by four.
void SayLineRefusal(std::string_view text);
// Word n of the parsed line refused as a value that must be above 0 (kAboveZero).
void SayAboveZero(std::int32_t n);
// The same for a line that is not refused (it runs after what is said of it).
void SayAboutLine(std::string_view text);
// True when the parsed line is a row of two or more words, none a number nor like one (a header row
// as kHeaderRow names it).
bool IsRowOfWords();
// The word of the line's label ("[" to "]"), 0 when it has none or its brackets are not a pair.
std::int32_t LabelWord();
// True when the (unparsed) line reaches a comment, read as ParseLine reads it: a "*" or ";" where a
// word would begin. Nothing after it is ever read.
bool ReachesComment(const Text<80>& line);
// True when the (unparsed) line is a comment beginning with ";" whose text after it reads as a row
// of two or more numbers separated by semicolons (empty cells, a decimal comma, a label and a last
// word after them allowed).
bool CommentReadsAsRow(const Text<80>& line);

// What the first characters of a packed line ask of the front end before any keyword is matched.
enum class LineAction {
  kNone,         // an ordinary word
  kStop,         // STOP in any case
  kLeave,        // F10, F11: nothing is done and nothing changes
  kInputMode,    // F1
  kResultsMode,  // F2
  kLayerDialog,  // F3
  kConsole,      // F5
  kShortcuts,    // F6
  kSTools,       // F6+S
  kBasemap,      // F7
  kSdTools,      // F7+S
  kRedraw,       // F8
  kHideDialogs,  // F12
  kHideAll,      // F12+S
};
LineAction LineActionOf(const Text<80>& line);
// True when word 1 of the parsed line is a command word that a menu of these keywords would run:
// written in letters only, it abbreviates a keyword or begins with one, as the menus match; or a
// front-end word written whole (STOP, F1..F12). A word with a digit, a dot or a slash never is one.
bool IsCommandWord(std::span<const std::string> keywords);

}  // namespace engine
