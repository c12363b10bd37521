// Text exchange with the engine, comparisons of numbers by their printed form and small text
// utilities. No display is needed.
//
// I-string: one character per 32-bit integer, the character's code sign-extended from its signed
// byte; the engine reads the low byte of each integer, so both sides agree on every byte value.
#pragma once

#include <complex>
#include <cstdio>
#include <initializer_list>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace aem {

// [SECTION] Text exchange
// count holds the capacity of codes on entry. As many characters as both the text and the
// capacity allow are copied; count becomes the text's length when it fits. A longer text is cut to
// the capacity (count stays at the capacity) and reported in an "Error" message.
void ToIString(std::string_view text, std::int32_t* codes, std::int32_t& count);
// The low bytes of the first count integers; empty for a count of 0 or less.
std::string FromIString(const std::int32_t* codes, std::int32_t count);
// A new copy with its terminating zero, owned by the caller (delete[]); nullptr for nullptr.
char* DuplicateString(const char* text);

// [SECTION] Comparisons by printed form
// Alike when both print the same with "%.5le" (six significant digits).
bool IsSameFloat(float a, float b);
bool IsSameValue(double a, double b);
// Alike when both print the same with "%.15le" (sixteen significant digits).
bool IsSameValuePrecise(double a, double b);
// Both coordinates (or both parts) alike as above.
bool IsSamePoint(const std::complex<double>& p, const std::complex<double>& q);
bool IsSamePointPrecise(const std::complex<double>& p, const std::complex<double>& q);

// [SECTION] Numbers the engine keeps in single precision
// The engine's input rule for them, which the panels apply before the engine: a value beyond the
// single range is no number (as 1e400 is none), and a value that must be above 0 must be a normal
// single (one that single precision turns into 0 or a subnormal is refused as 0 is).
bool FitsSingle(double v);
bool PositiveSingle(double v);
// A number field's word: true when it is one number read whole (ReadNumberText: D exponents too)
// that single precision holds; value then holds it, else value is left as it was.
bool ReadFieldNumber(std::string_view word, double& value);
// The words with which a field refuses a word: "NAME: 'WORD' is not a number." ("'WORD' is not a
// number." for a field without a name).
std::string NumberRefusal(std::string_view name, std::string_view word);
// A whole-number field's word: true when ReadFieldNumber reads it (so "1.5D3" is 1500) and the
// number is whole and within the 32-bit range; value then holds it, else value is left as it was.
bool ReadFieldWholeNumber(std::string_view word, std::int32_t& value);
// The words with which a whole-number field refuses a word that is a number but not a whole one
// within the range: "NAME: 'WORD' is not a whole number."; a word that is no number is refused with
// NumberRefusal.
std::string WholeNumberRefusal(std::string_view name, std::string_view word);

// [SECTION] Words of the model file
// Each reads back as the value held, in the fewest characters: a value the engine keeps in single
// precision as the shortest word of that single (9 significant digits at most), a position (kept in
// double, relative to the model's origin) as the shortest word of the double (17 at most).
std::string SingleWord(double v);
std::string DoubleWord(double v);
// A value of either kind: a double that is a single's value exactly as that single's word, any
// other as the double's (a single's word read into a double gives back its word).
std::string ValueWord(double v);
// A label as it reads back as held: blanks after the last word within the brackets left out, the
// others written "_" (which the engine reads as a blank); empty for an empty label.
std::string LabelWord(std::string_view label);

// A label holds at most this many places (bytes: a UTF-8 letter past ASCII takes two or more)
// between its brackets.
inline constexpr std::size_t kLabelCharacters = 14;
// The words with which a panel refuses a label that the model file cannot carry as typed: the file
// ends a label at "]" and begins it after the last "[", the engine reads "_" as a blank, a control
// character (a tab among them) is no character of a line, and a longer label would be cut.
namespace label_msg {
inline constexpr const char* kTooLong = "Label: a label holds at most 14 places (a letter past ASCII takes two or more).";
inline constexpr const char* kBracket = "Label: a label cannot hold '[' or ']'.";
inline constexpr const char* kUnderscore = "Label: a label cannot hold '_' (it reads back as a blank); type a blank.";
inline constexpr const char* kControl = "Label: a label cannot hold a tab or another control character.";
}  // namespace label_msg
// A label typed in a panel in place of the label held: empty when it is taken (it is the label
// held, or the file carries it as typed), else the words that refuse it.
std::string LabelRefusal(std::string_view typed, std::string_view held);
// The words joined by one blank after the indent (empty words left out), with the line's end.
std::string ModelLine(std::string_view indent, std::initializer_list<std::string_view> words);
// The same line written to file.
void PutModelLine(std::FILE* file, std::string_view indent, std::initializer_list<std::string_view> words);

// [SECTION] Text utilities
// Upper case in place, character by character, through the C library's mapping.
void ToUpperString(std::string& text);
void ToUpperChars(char* text);
void ToggleFlag(bool& flag);
// A file dialog's kind 0..5 as the engine's file category 1..6 (ENGfileprefix); 0 for others.
std::int32_t FileCategoryCode(std::int32_t kind);
// A 1-based number as a 0-based index.
constexpr std::int32_t ToIndex(std::int32_t number) { return number - 1; }

// [SECTION] Abort signal
// Ends the process with exit code 1 and no further output (safe inside a signal handler).
[[noreturn]] void AbortSignalHandler(int signal);

}  // namespace aem
