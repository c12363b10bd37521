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
// Lives for the process; every reader and menu works on it.
extern CommandLineData CommandLine;

struct ParserStateData {
  Table1<std::int32_t, kMaxWords + 1> wordStart;  // start of word n; end marker after the last word
  Lf missing = kFalse;   // a word that was asked for is absent
  Lf illegal = kFalse;   // no keyword matched, or a parameter is unreadable
  Lf empty = kFalse;     // the line holds no word or was consumed by a front-end action
  std::int32_t currentWord = 0;   // number of the word last matched, minus 1
  std::int32_t stringLength = 0;  // length of the last string parameter
};
// Lives for the process; set by ParseLine, MatchKeyword and the readers.
extern ParserStateData ParserState;

void ParseLine();
void MatchKeyword(std::string_view table, std::int32_t n, std::int32_t& index);
void MatchKeywordExact(std::int32_t keyLimit, std::int32_t tableLength, std::string_view table,
                       std::int32_t n, std::int32_t& index);
bool IsSeparator(char ch);

}  // namespace engine
