/*
 * Converts text and numbers to the forms the engine and the model file take, and checks typed
 * words and labels beforehand. The number readers build on one another: the whole-number reader
 * calls the field reader, which calls ReadNumberText and then the single-precision check, and the
 * caller's value is written only once all of them pass. LabelWord leaves no blank inside a label,
 * so it stays one word in a line that ModelLine joins with blanks. No state is kept between calls.
 */
#include "gui/core/Misc.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "gui/core/ConsoleProtocol.hpp"
#include "gui/core/UserMessages.hpp"

namespace aem {

// [SECTION] Text exchange
void ToIString(std::string_view text, std::int32_t* codes, std::int32_t& count) {
  // A negative count means no room; unclamped, the cast to size_t below would turn it into a huge
  // limit.
  const std::int32_t capacity = std::max<std::int32_t>(count, 0);
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity));
  // The cast fixes the sign even where plain char is unsigned: byte 0xE9 is stored as -23.
  for (std::size_t i = 0; i < n; ++i) codes[i] = static_cast<signed char>(text[i]);
  if (text.size() <= static_cast<std::size_t>(capacity)) {
    count = static_cast<std::int32_t>(text.size());
    return;
  }
  count = capacity;
  std::string message = "The incoming integer string is limited to " + std::to_string(capacity) +
                        " characters. The incoming string had " + std::to_string(text.size()) + " characters:";
  message += "\n\n";
  message += text;
  message += "\n\nand was truncated to:\n";
  // Read back from codes, so the message shows exactly what was stored.
  message += FromIString(codes, capacity);
  ShowErrorMessage(message);
}

std::string FromIString(const std::int32_t* codes, std::int32_t count) {
  std::string text;
  if (count <= 0) return text;
  text.reserve(static_cast<std::size_t>(count));
  // The mask undoes the sign extension: -23 gives 0xE9 again.
  for (std::int32_t i = 0; i < count; ++i) text.push_back(static_cast<char>(codes[i] & 0xFF));
  return text;
}

char* DuplicateString(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

// [SECTION] Comparisons by printed form (as the engine's callbacks compare)
bool IsSameFloat(float a, float b) { return SamePrinted(a, b, 5); }
// Not a tolerance: 1.000006 and 1.000014 both print 1.00001e+00 and are alike, while the closer
// 1.000004 and 1.000006 print differently and are not.
bool IsSameValue(double a, double b) { return SamePrinted(a, b, 5); }
bool IsSameValuePrecise(double a, double b) { return SamePrinted(a, b, 15); }

bool FitsSingle(double v) { return std::isfinite(static_cast<float>(v)); }
// min() is the smallest normal single, about 1.18e-38, so 1e-40 is refused along with 0 and
// negative values.
bool PositiveSingle(double v) { return FitsSingle(v) && static_cast<float>(v) >= std::numeric_limits<float>::min(); }

bool ReadFieldNumber(std::string_view word, double& value) {
  double v = 0.0;
  if (!ReadNumberText(word, v) || !FitsSingle(v)) return false;
  // The double is handed on unrounded; single precision only decides whether it is accepted.
  value = v;
  return true;
}

bool ReadFieldWholeNumber(std::string_view word, std::int32_t& value) {
  double v = 0.0;
  if (!ReadFieldNumber(word, v) || std::trunc(v) != v) return false;
  // Must come before the cast, which is undefined for a double outside the 32-bit range.
  if (v < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      v > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return false;
  }
  value = static_cast<std::int32_t>(v);
  return true;
}

std::string WholeNumberRefusal(std::string_view name, std::string_view word) {
  std::string text;
  if (!name.empty()) text.append(name).append(": ");
  return text.append("'").append(word).append("' is not a whole number.");
}

std::string NumberRefusal(std::string_view name, std::string_view word) {
  std::string text;
  if (!name.empty()) text.append(name).append(": ");
  return text.append("'").append(word).append("' is not a number.");
}
bool IsSamePoint(const std::complex<double>& p, const std::complex<double>& q) {
  return IsSameValue(p.real(), q.real()) && IsSameValue(p.imag(), q.imag());
}
bool IsSamePointPrecise(const std::complex<double>& p, const std::complex<double>& q) {
  return IsSameValuePrecise(p.real(), q.real()) && IsSameValuePrecise(p.imag(), q.imag());
}

// [SECTION] Words of the model file
namespace {
// The type of v decides the digits: 0.1f gives "0.1", but the same value held as a double gives
// "0.10000000149011612".
template <typename T>
std::string ShortestWord(T v) {
  // Ample for the shortest form of a float or double, so r.ec is not consulted.
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}
}  // namespace

std::string SingleWord(double v) { return ShortestWord(static_cast<float>(v)); }
std::string DoubleWord(double v) { return ShortestWord(v); }
std::string ValueWord(double v) {
  return static_cast<double>(static_cast<float>(v)) == v ? SingleWord(v) : DoubleWord(v);
}

std::string LabelWord(std::string_view label) {
  std::string word(label);
  const std::size_t close = word.rfind(']');
  if (close != std::string::npos) {
    // Drops the padding before the last bracket: "[ab cd  ]" becomes "[ab cd]".
    std::size_t end = close;
    while (end > 0 && word[end - 1] == ' ') --end;
    word.erase(end, close - end);
  }
  while (!word.empty() && word.back() == ' ') word.pop_back();
  while (!word.empty() && word.front() == ' ') word.erase(0, 1);
  // Comes after the trimming, or padding would turn into underscores too; the example ends as
  // "[ab_cd]".
  for (char& c : word) {
    if (c == ' ') c = '_';
  }
  return word;
}

std::string LabelRefusal(std::string_view typed, std::string_view held) {
  // Comes first, so an unchanged label passes even if it breaks a rule below.
  if (typed == held) return {};
  if (typed.size() > kLabelCharacters) return label_msg::kTooLong;
  for (const char c : typed) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative and be refused as a control
    // character.
    const auto code = static_cast<unsigned char>(c);
    if (c == '[' || c == ']') return label_msg::kBracket;
    if (c == '_') return label_msg::kUnderscore;
    if (code < 0x20 || code == 0x7F) return label_msg::kControl;
  }
  return {};
}

std::string ModelLine(std::string_view indent, std::initializer_list<std::string_view> words) {
  std::string line(indent);
  bool first = true;
  for (std::string_view w : words) {
    if (w.empty()) continue;
    if (!first) line.push_back(' ');
    line.append(w);
    // Cleared only by a word that was written, so leading empty words add no blank after the
    // indent.
    first = false;
  }
  line.push_back('\n');
  return line;
}

void PutModelLine(std::FILE* file, std::string_view indent, std::initializer_list<std::string_view> words) {
  const std::string line = ModelLine(indent, words);
  std::fwrite(line.data(), 1, line.size(), file);
}

// [SECTION] Text utilities
void ToUpperString(std::string& text) {
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
void ToUpperChars(char* text) {
  if (text == nullptr) return;
  for (; *text != '\0'; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}
void ToggleFlag(bool& flag) { flag = !flag; }
std::int32_t FileCategoryCode(std::int32_t kind) { return kind >= 0 && kind <= 5 ? kind + 1 : 0; }

// [SECTION] Abort signal
void AbortSignalHandler(int) { std::_Exit(1); }

}  // namespace aem
