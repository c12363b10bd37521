// Parameter readers over the words of the parsed command line, the question routines that read an
// answer line, and the element-label conversions.
//
// Flag discipline: an absent word sets missing and illegal, an unreadable one illegal; the numeric
// readers return 0 at once while illegal is set, so a menu reads all of a line's parameters and
// tests the flags once. The readers never print; the question routines print their own prompts
// and complaints and repeat until they get a usable answer.
//
// Index:
//   [SECTION] Messages
//   [SECTION] Values kept in single precision
//   [SECTION] Basic readers
//   [SECTION] Wrappers
//   [SECTION] Plan positions
//   [SECTION] Questions and answers
//   [SECTION] Labels
//   [SECTION] Text from and to the front end
#pragma once

#include <complex>
#include <cstdint>
#include <string_view>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Messages
namespace readers_msg {
inline constexpr const char* kIllegalOrMissingReenter = "+++ILLEGAL OR MISSING PARAMETERS; PLEASE RE-ENTER+++";
inline constexpr const char* kIllegalCommandReenter = "+++ILLEGAL COMMAND; PLEASE RE-ENTER+++";
inline constexpr const char* kIllegalOrMissing = "+++ILLEGAL OR MISSING PARAMETERS+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND+++";
inline constexpr const char* kAreYouSure = "ARE YOU SURE? PLEASE ANSWER YES OR NO";
// A script's line that answers no YES/NO question: cmdline_msg::kSlipLine + its number (+ kSlipOf +
// its file) + kNoAnswer; the question is answered no and the line runs as a command.
inline constexpr const char* kNoAnswer = " IS NO ANSWER; QUESTION GIVEN UP, LINE RUN AS A COMMAND+++";
inline constexpr const char* kActionTaken = "ACTION TAKEN";
inline constexpr const char* kNoActionTaken = "NO ACTION TAKEN";
inline constexpr const char* kIStringTooSmall = "+++ ISTRING < ASTRING IN CONVERTASTRINGTOISTRING +++";
// A label longer than its 14 places: kLabelCut1 + the label as written + kLabelCut2 + the label
// held + kLabelCut3 (two lines when one cannot hold it).
inline constexpr const char* kLabelCut1 = "+++LABEL ";
inline constexpr const char* kLabelCut2 = " CUT TO ";
inline constexpr const char* kLabelCut3 = "+++";
}  // namespace readers_msg

// Characters of an element label, brackets included, and at most between them.
inline constexpr std::int32_t kLabelLength = 16;
inline constexpr std::int32_t kLabelInner = 14;
using Label = Text<kLabelLength>;

using KeptTripleData = Table1<float, 3>;
// Last triple kept by GetTripleKeep. Lives for the process; nothing resets it.
// Tables and settings of shell/readers.cpp.
extern KeptTripleData KeptTriple;

// [SECTION] Values kept in single precision
// One input rule for every number the model keeps, or computes with, in single precision, whether a
// menu reads it with GetReal or in double with GetRealD:
//  - a value beyond the single range (it would round to infinity) is unreadable, as 1e400 is: the
//    readers set illegal;
//  - a quantity that must be above 0 must be a normal single: a nonzero value that single precision
//    turns into 0 or a subnormal is refused where 0 is, the menu tests it with SinglePositive.
// True when v rounds to a finite single.
bool SingleFits(double v);
// True when v rounds to a normal single above 0 (at least FLT_MIN).
bool SinglePositive(double v);
// True for 0 and for a value SinglePositive takes (a quantity that is 0 or above it: a nonzero value
// single precision cannot hold as a normal number is refused).
bool SingleZeroOrPositive(double v);

// [SECTION] Basic readers (n: word number)
// Each reads the whole word n, whatever its length, never a part of it: a word that is not a
// number, or that the reader's rule refuses, sets illegal.
std::int32_t GetInt(std::int32_t n);  // sign and digits only
float GetReal(std::int32_t n);        // a value beyond single precision is unreadable
double GetDble(std::int32_t n);
// A value kept in single precision, read with its double digits: unreadable as for GetReal.
double GetRealD(std::int32_t n);
// Word n into CommandLine.stringParameter (blanked first), its length into stringLength. An absent
// word sets missing only.
void GetStr(std::int32_t n);

// [SECTION] Wrappers
// Store the value of word n only when it was read: an absent word sets missing and illegal, an
// unreadable word illegal, and out keeps its value in both cases.
void OptInt(std::int32_t& out, std::int32_t n);
void OptReal(float& out, std::int32_t n);
void OptDble(double& out, std::int32_t n);
void OptRealD(double& out, std::int32_t n);
// x, y from words n, n+1 into out2[0], out2[1]; stored only when both were read.
void GetPair(float* out2, std::int32_t n);
void GetPairD(double* out2, std::int32_t n);
// out = 0, then x + iy when neither word is missing.
void GetPoint(std::complex<float>& out, std::int32_t n);
void GetPointD(std::complex<double>& out, std::int32_t n);
void GetPointRealD(std::complex<double>& out, std::int32_t n);  // each part read as GetRealD
// x, y, z from words n..n+2 into out3[0..2]; stored only when all three were read.
void GetTriple(float* out3, std::int32_t n);
void GetTripleKeep(float* out3, std::int32_t n);  // also into KeptTriple
// x, y, z in double precision; each stored when it was read.
void GetTripleD(double* out3, std::int32_t n);
// When word n exists: read it as OptInt / OptReal. True when word n exists.
bool OptIntPresent(std::int32_t& out, std::int32_t n);
bool OptRealPresent(float& out, std::int32_t n);
// When word n+1 exists: read x, y as GetPair. True when word n+1 exists.
bool OptPairPresent(float* out2, std::int32_t n);
// Read word n, then n += 1.
std::int32_t NextInt(std::int32_t& n);
float NextReal(std::int32_t& n);
double NextDble(std::int32_t& n);
double NextRealD(std::int32_t& n);
// out = x + iy from words n, n+1 (0 when missing), then n += 2.
void NextPoint(std::complex<float>& out, std::int32_t& n);
void NextPointD(std::complex<double>& out, std::int32_t& n);
void NextPointRealD(std::complex<double>& out, std::int32_t& n);  // each part read as GetRealD
// "*" for an empty line; else the first character of word n (missing cleared), or a blank with
// missing set when the word is absent.
void FirstChar(char& out, std::int32_t n);
std::int32_t WordCount();
// found: the first word k that the table accepts with none of the flags set, index its keyword;
// 0 when none. count: the number of words.
void FindKeywordWord(std::string_view table, std::int32_t& found, std::int32_t& index, std::int32_t& count);
// The first of words 2..40 that the table accepts; 0 when a word is missing before one is.
void FindKeywordFrom2(std::string_view table, std::int32_t& found);
// Word n against "ON OFF $": true for ON. Absent word: missing and illegal, false.
bool GetOnOff(std::int32_t& index, std::int32_t n);
// Prints the re-enter message for missing or illegal on channel 3 and clears both flags.
void ReportFlags();

// [SECTION] Plan positions
// A word pair that is a plan position (an element's point, a window corner, a point to evaluate at)
// is read in double, each word under the single-precision input rule, taken from the map's frame to
// the model's with ToModel (the first position of a model fixes its origin) and only then narrowed
// where it is kept in single. A line that failed (missing or illegal) converts nothing and leaves
// the origin as it was; the flags and what is stored then are those of the generic reader of the
// same name (GetPoint, NextPoint, GetPair). The generic readers stay for pairs that are
// not plan positions (section coordinates, sizes, factors). Never shifted: radii, widths, lengths,
// window sizes, spacings, elevations, heads.
void GetPosition(std::complex<float>& out, std::int32_t n);
// GetPosition, and the position before it was narrowed (relative, double; 0 when missing), for the
// family to keep with the slot it stores it in (KeepTypedPlace).
void GetPosition(std::complex<float>& out, std::complex<double>& typed, std::int32_t n);
void GetPositionD(std::complex<double>& out, std::int32_t n);  // read in full double (GetDble)
void GetPositionRealD(std::complex<double>& out, std::int32_t n);
void NextPosition(std::complex<float>& out, std::int32_t& n);
void NextPosition(std::complex<float>& out, std::complex<double>& typed, std::int32_t& n);  // as GetPosition
void NextPositionRealD(std::complex<double>& out, std::int32_t& n);
// x, y into out2[0], out2[1]; stored only when both were read.
void GetPositionPair(float* out2, std::int32_t n);
void GetPositionPairD(double* out2, std::int32_t n);  // read in full double
// x, y, z in double: x and y a plan position, z as read (GetTripleD).
void GetPositionTripleD(double* out3, std::int32_t n);
// An absolute position read as two numbers (one coordinate at a time), in the model's frame.
std::complex<double> ModelPosition(double x, double y);

// [SECTION] Questions and answers (each reads its answer line with TermIo(1, 1))
// Answers on the command's own line ("WRIT heads.xyz", "SAVE SOLU model.sol"): its words from word
// `first` on answer, in order, the choice and the file name its command asks next, each in place of
// the line the question reads (and the question is not shown); at most `most` of them. A word past
// them refuses the line, said naming it: false, nothing waits and the command is not to run; so does
// a decimal comma among the line's numbers (OwnLineDecimalComma), one that joins a word past them too.
// With most 0 it is the rule of a command that takes numbers up to word first - 1 and no word after;
// due, the last word it needs, tells a comma that reads two ways (OwnLineDecimalComma).
bool TakeLineAnswers(std::int32_t first, std::int32_t most, std::int32_t due = kMaxWords);
// True when an answer of the command line waits.
bool LineAnswerWaits();
// The answer that waits, as a line of its own in CommandLine, parsed: true; false when none waits.
bool NextLineAnswer();
// True when the line read last came from a script or a command file (it has a number there): a
// question it answered is not asked again after a failure, since the script's next line is no answer.
bool LineFromScript();
// Drops the answers that wait (the command is done, or refused one).
void DropLineAnswers();
void AskInt(std::int32_t& out);
void AskReal(float& out);
void AskReals(float* values, std::int32_t k);
void AskPoint(std::complex<float>& out, std::int32_t& counter);
float AskNextReal(std::int32_t& counter);
std::int32_t AskNextInt(std::int32_t& counter);
char AnswerChar();
// True when word 1 of the line parsed last is a beginning of full, in either case ("SOL" and "s"
// begin SOLUTION; "SOLV" and "Save" do not).
bool Word1Begins(std::string_view full);
// One answer line, taken whatever it is (no question): blank: the line was blank (answer false).
// Else true when word 1 (or "*" for a comment line) begins with ch in either case.
bool AnswerIs(char ch, bool& blank);
bool AnswerR(bool& blank);
// What a YES/NO question makes of an empty line: no, where its text says to press ENTER for no;
// otherwise the question is asked again.
enum class EmptyAnswer { kAskAgain, kNo };
// Every YES/NO question is asked here. Writes message lines 1..nlines on the message channel and
// reads the answer (ReadAnswer): true for a line whose first word begins with Y, false for N (either
// case), and false for an empty line under EmptyAnswer::kNo. Otherwise the question is written and
// read again: a line without a word (a comment, an empty line under kAskAgain) only asks again; any
// other line of a script (a line with its number in its file: the host's script, a CALLed file)
// gives the question up, said (kNoAnswer), false, and runs as a command (ReadLineAgain); a line
// typed at the console is not run, and the question is asked again.
bool AskYesNo(std::int32_t nlines, EmptyAnswer empty);
// "ARE YOU SURE?" (AskYesNo, an empty line asks again), then "ACTION TAKEN" or "NO ACTION TAKEN".
bool Confirm();

// [SECTION] Labels (packed: four integers of four characters)
// The label word of the parsed line ("[" to "]", LabelWord) and up to 14 characters between its
// brackets, "_" and a tab read as a blank; none when the line has no such word.
// The places are bytes: a character past ASCII written in UTF-8 takes two to four of them, and a
// cut never splits one. A label cut to its places is said on the error channel, as written and as
// held; the element is taken.
void ReadLabel(bool& found, Label& label, std::int32_t* packed4);
void PackLabel(std::string_view text16, bool& found, Label& label, std::int32_t* packed4);
void UnpackLabel(Label& label, const std::int32_t* packed4);
// Entry k of a table of packed labels, four integers per entry from entry 1.
void UnpackLabelAt(std::int32_t k, Label& label, const std::int32_t* table);
bool HasLabelWord(std::int32_t count);

// [SECTION] Text from and to the front end
void PutStringParameter(const std::int32_t* codes, std::int32_t length);
// count characters of text as codes; capacity in: room in codes, out: codes written. The text is
// cut at the end of a collected text (its first blank followed by 10 more or by blanks only).
void CONVERTASTRINGTOISTRING(std::string_view text, std::int32_t* codes, std::int32_t& capacity,
                             std::int32_t count);

// Shared by the menus: `missing` or `illegal` set; the flag reset; the first character of word 1
// (a blank when the line has no word).
bool Failed();
// Which flags ClearFlags clears: `missing` and `illegal`, or `empty` as well (before a keyword
// match that must not see the previous line's `empty`).
enum class FlagReset { kErrors, kWithEmpty };
void ClearFlags(FlagReset reset = FlagReset::kErrors);
// A menu's report of the previous pass: illegalOrMissing when `missing` is set, else illegalCommand
// when `illegal` is set, on channel 3; then both flags cleared.
void ReportMenuFlags(std::string_view illegalOrMissing, std::string_view illegalCommand);
char FirstCharOfWord1();
// The first character of word n (a blank when the line has no word n).
char FirstCharOfWord(std::int32_t n);

}  // namespace engine
