// Character classes, packed characters, blank-padded text, IString conversion, collected texts
// and the listing of a text file on the message channel.
//
// Positions are 1-based; a text passed with a length n reads as blank beyond its own end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Characters
bool IsLetter(char ch);    // A-Z, a-z
bool IsNumChar(char ch);   // one of "-+.0123456789"
void ToUpperChar(char& out, char ch);
void ToLowerChar(char& out, char ch);

// [SECTION] Packed characters: character k (1..4) in byte k from the least significant.
std::int32_t PackChars(std::string_view text4);  // a shorter text is padded with blanks
void UnpackChars(char* out4, std::int32_t value);

// [SECTION] Blank-padded text
// Position (1..n) of the last non-blank among the first n characters; 0 for blank text.
std::int32_t TrimLength(std::int32_t n, std::string_view text);
std::int32_t LastNonBlank(std::int32_t n, std::string_view text);
// Characters before the first blank within the first n; n when there is none.
std::int32_t WordLength(std::string_view text, std::int32_t n);
// The k-th blank-separated word of the first n characters, copied blank-padded into
// word[0..wordSize-1]; len its length and found true. Fewer than k words: len 0, found false,
// word untouched.
void NthWord(std::int32_t n, std::string_view text, std::int32_t& len, char* word, std::size_t wordSize,
             std::int32_t k, bool& found);
template <std::size_t N>
void NthWord(std::int32_t n, std::string_view text, std::int32_t& len, Text<N>& word, std::int32_t k,
             bool& found) {
  NthWord(n, text, len, word.c, N, k, found);
}
void BlankFill(std::int32_t n, char* text);

// A held label ("[Brunnen Sued]" and its padding) as listings and save lines write it: the blanks
// between its brackets as "_", which the label reader takes back as blanks, so that the label is
// one word for every reader that splits at blanks. A text without brackets is returned as it is.
std::string LabelWord(std::string_view held);

// The parts one after another in one string, its room taken once. Messages are joined with it
// rather than by a chain of + on a temporary string, which g++ 12 at -O2 reports as a write out of
// bounds of the temporary (-Warray-bounds) where there is none.
std::string Joined(std::initializer_list<std::string_view> parts);

// [SECTION] IString (one character code per 32-bit integer, zero-extended)
void IStringToText(const std::int32_t* codes, char* text, std::int32_t n);
void TextToIString(std::string_view text, std::int32_t* codes, std::int32_t n);

// [SECTION] Collected texts
// Position of the blank that ends a collected text of the given capacity: the first blank followed
// by 10 more blanks or by blanks only up to the capacity; 0 when the text has no such blank.
std::int32_t CollectedTextEnd(std::string_view text, std::int32_t capacity);
// Appends lineLength characters of line one position after the text's end (an empty text gets
// the line from position 2). False, and nothing written, when it does not fit the capacity.
bool AppendText(char* text, std::string_view line, std::int32_t capacity, std::int32_t lineLength);

// [SECTION] File listing
// Lists the file named in CommandLine.stringParameter on channel 2, one record of 80 characters per
// line; kind 1 puts the help prefix before the name first and, when no file of that name exists,
// takes the file of the bare name beside the running program (where the help files are installed);
// kind 0 uses the name as it is. A file not there or not opened is refused naming it
// (SayFileRefused, on the error channel).
void ShowFile(std::int32_t kind);

}  // namespace engine
