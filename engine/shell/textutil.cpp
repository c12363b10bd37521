// Character and text utilities of the command shell.
//
// Index:
//   [SECTION] Characters
//   [SECTION] Packed characters
//   [SECTION] Blank-padded text
//   [SECTION] IString
//   [SECTION] Collected texts
//   [SECTION] File listing
#include "engine/shell/textutil.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {
// Character i (1-based) of text, blank beyond its end.
char At(std::string_view text, std::int32_t i) {
  return (i >= 1 && static_cast<std::size_t>(i) <= text.size()) ? text[i - 1] : ' ';
}
}  // namespace

// [SECTION] Characters
bool IsLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

bool IsNumChar(char ch) {
  return (ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == '.';
}

void ToUpperChar(char& out, char ch) { out = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

void ToLowerChar(char& out, char ch) { out = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

// [SECTION] Packed characters
std::int32_t PackChars(std::string_view text4) {
  std::uint32_t v = 0;
  for (int k = 4; k >= 1; --k) v = (v << 8) | static_cast<unsigned char>(At(text4, k));
  return static_cast<std::int32_t>(v);
}

void UnpackChars(char* out4, std::int32_t value) {
  std::uint32_t v = static_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) {
    out4[k] = static_cast<char>(v & 0xFFu);
    v >>= 8;
  }
}

// [SECTION] Blank-padded text
std::int32_t TrimLength(std::int32_t n, std::string_view text) {
  std::int32_t i = std::min<std::int32_t>(n, static_cast<std::int32_t>(text.size()));
  while (i > 0 && text[i - 1] == ' ') --i;
  return i < 0 ? 0 : i;
}

std::int32_t LastNonBlank(std::int32_t n, std::string_view text) { return TrimLength(n, text); }

std::int32_t WordLength(std::string_view text, std::int32_t n) {
  for (std::int32_t i = 1; i <= n; ++i)
    if (At(text, i) == ' ') return i - 1;
  return n;
}

void NthWord(std::int32_t n, std::string_view text, std::int32_t& len, char* word, std::size_t wordSize,
             std::int32_t k, bool& found) {
  len = 0;
  found = false;
  std::int32_t count = 0;
  std::int32_t i = 1;
  while (i <= n) {
    while (i <= n && At(text, i) == ' ') ++i;
    if (i > n) break;
    const std::int32_t a = i;
    while (i <= n && At(text, i) != ' ') ++i;
    if (++count == k) {
      len = i - a;
      found = true;
      for (std::size_t j = 0; j < wordSize; ++j)
        word[j] = j < static_cast<std::size_t>(len) ? text[a - 1 + j] : ' ';
      return;
    }
  }
}

void BlankFill(std::int32_t n, char* text) {
  for (std::int32_t i = 0; i < n; ++i) text[i] = ' ';
}

std::string LabelWord(std::string_view held) {
  std::string word(held);
  const std::size_t open = word.find('[');
  if (open == std::string::npos) return word;
  const std::size_t close = word.find(']', open + 1);
  // Unclosed: up to the last non-blank (the padding stays blank).
  const std::size_t end = close != std::string::npos ? close : word.find_last_not_of(' ') + 1;
  for (std::size_t k = open + 1; k < end; ++k) {
    if (word[k] == ' ') word[k] = '_';
  }
  return word;
}

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view p : parts) size += p.size();
  std::string out;
  out.reserve(size);
  for (const std::string_view p : parts) out.append(p);
  return out;
}

// [SECTION] IString
void IStringToText(const std::int32_t* codes, char* text, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) text[i] = static_cast<char>(codes[i] & 0xFF);
}

void TextToIString(std::string_view text, std::int32_t* codes, std::int32_t n) {
  for (std::int32_t i = 1; i <= n; ++i) codes[i - 1] = static_cast<unsigned char>(At(text, i));
}

// [SECTION] Collected texts
std::int32_t CollectedTextEnd(std::string_view text, std::int32_t capacity) {
  for (std::int32_t p = 1; p <= capacity; ++p) {
    if (At(text, p) != ' ') continue;
    const std::int32_t last = std::min(p + 10, capacity);
    std::int32_t q = p + 1;
    while (q <= last && At(text, q) == ' ') ++q;
    if (q > last) return p;
  }
  return 0;
}

bool AppendText(char* text, std::string_view line, std::int32_t capacity, std::int32_t lineLength) {
  const std::int32_t end = CollectedTextEnd(std::string_view(text, capacity > 0 ? capacity : 0), capacity);
  if (end == 0 || lineLength < 0 || end + lineLength > capacity) return false;
  for (std::int32_t i = 1; i <= lineLength; ++i) text[end + i - 1] = At(line, i);
  return true;
}

// [SECTION] File listing
namespace {
// The file of this name in the directory of the running program; empty when that directory is
// unknown or no such file exists there.
std::string BesideProgram(const std::string& fileName) {
  if (fileName.empty()) return {};
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return {};
  const std::string candidate = (program.parent_path() / fileName).string();
  return FileExists(candidate) ? candidate : std::string();
}
}  // namespace

void ShowFile(std::int32_t kind) {
  // A help file is looked for under the HELP prefix (the working directory when there is none),
  // then beside the program, where the build and the installation put the help files.
  std::string bareName;
  if (kind == 1) {
    bareName = std::string(CommandLine.stringParameter.view().substr(
        0, LastNonBlank(256, CommandLine.stringParameter.view())));
    AddPrefix(5);
  }
  const Text<256>& name = CommandLine.stringParameter;
  const std::int32_t length = LastNonBlank(256, name.view());
  std::string path(name.view().substr(0, length));
  if (kind == 1 && (length == 0 || !FileExists(path))) {
    if (std::string beside = BesideProgram(bareName); !beside.empty()) path = std::move(beside);
  }

  // A file that is not there or cannot be opened is refused naming it, as every reader refuses one.
  if (path.empty() || !FileExists(path)) {
    SayFileRefused(std::string(name.view().substr(0, length)), 0);
    return;
  }

  std::int32_t status = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  if (unit == 0) return;
  if (const int rc = OpenUnit(unit, path, FileStatus::kOld); rc != 0) {
    SayFileRefused(path, rc);
    FreeTempUnit(unit, 1, status);
    return;
  }
  while (ReadUnitRecord(unit, MessageLines(1)) == 0) TermIo(2, 1);
  MessageLines(1).blank();
  FreeTempUnit(unit, 1, status);
}

}  // namespace engine
