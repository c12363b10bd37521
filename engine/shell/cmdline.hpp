// The command line and the parser state shared by every engine menu; the tokenizer and keyword
// matcher that split a line into words and match a word against a menu's keyword table.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

// Words on one command line at most (an 80-character line packs at most 40 words).
inline constexpr int kMaxWords = 40;

struct CommandLineData {
  Text<80> line;              // the command line; ParseLine packs its words to the front
  Text<256> stringParameter;  // file names, titles
};
// Tables and settings of shell/cmdline.cpp; lives for the process; every reader and menu works on it.
extern CommandLineData CommandLine;

struct ParserStateData {
  Table1<std::int32_t, kMaxWords + 1> wordStart;  // start of word n; end marker after the last word
  Lf missing = kFalse;   // a word that was asked for is absent
  Lf illegal = kFalse;   // no keyword matched, or a parameter is unreadable
  Lf empty = kFalse;     // the line holds no word or was consumed by a front-end action
  std::int32_t currentWord = 0;   // number of the word last matched, minus 1
  std::int32_t stringLength = 0;  // length of the last string parameter
};
// Tables and settings of shell/cmdline.cpp; lives for the process; set by ParseLine, MatchKeyword and
// the readers.
extern ParserStateData ParserState;

// Splits CommandLine.line into words packed to its front (the rest of the line keeps its old
// characters); fills wordStart, clears illegal and stringLength, sets empty for a comment line.
// Separators: blank = ( ) and, while the comma switch is on, ",". A "*" or ";" where a word would
// begin ends the line.
void ParseLine();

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
// True when the (unparsed) line reaches a comment, read as ParseLine reads it: a "*" or ";" where a
// word would begin. Nothing after it is ever read.
bool ReachesComment(const Text<80>& line);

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

}  // namespace engine
