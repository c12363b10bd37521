// The project title: the 16 characters that the TITLE command sets and shows and the CHECK menu
// shows, packed four to a word into the plot window record (first character in the lowest byte).
#include <string_view>

#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace title_msg {
inline constexpr const char* kPrompt1 = "ENTER TITLE OF LESS THAN 17 CHARACTERS, INCLUDING BLANKS";
inline constexpr const char* kPrompt2 = "PRESS ENTER FOR DISPLAY OF CURRENT TITLE";
inline constexpr const char* kTruncated = "++++TITLE MUST BE LESS THAN 17 CHARACTERS; HAS BEEN TRUNCATED+++";
}  // namespace title_msg

void AskProjectTitle(std::int32_t promptChannel, std::int32_t cutChannel) {
  MessageLines(1).set(title_msg::kPrompt1);
  MessageLines(2).set(title_msg::kPrompt2);
  TermIo(promptChannel, 2);
  TermIo(1, 1);
  CommandLine.stringParameter.blank();
  std::size_t n = CommandLine.line.length();
  if (n == 0) {
    // An empty answer only shows the title; it keeps it.
    ShowProjectTitle(1);
    return;
  }
  if (n > 16) {
    Say(cutChannel, title_msg::kTruncated);
    n = 16;
    // The 16 places are bytes; the cut never splits the bytes of one UTF-8 character.
    while (n > 0 && (static_cast<unsigned char>(CommandLine.line(n + 1)) & 0xC0) == 0x80) --n;
  }
  CommandLine.stringParameter.set(CommandLine.line.sub(1, n));
  SetProjectTitle(CommandLine.stringParameter.sub(1, 16));
}

void ShowProjectTitle(std::int32_t) {
  MessageLines(1).set(draw_msg::kProject);
  MessageLines(1).put(11, ProjectTitle().view());
  TermIo(2, 1);
}

void SetProjectTitle(std::string_view text) {
  const Text<16> title(text.substr(0, 16));
  for (std::int32_t w = 1; w <= 4; ++w) {
    std::uint32_t word = 0;
    for (std::int32_t k = 4; k >= 1; --k) {
      word = (word << 8) | static_cast<unsigned char>(title(static_cast<std::size_t>(4 * (w - 1) + k)));
    }
    PlotWindow.ProjectTitle(w) = static_cast<std::int32_t>(word);
  }
}

void GetProjectTitle(Text<16>& text) {
  text.blank();
  for (std::int32_t w = 1; w <= 4; ++w) {
    const auto word = static_cast<std::uint32_t>(PlotWindow.ProjectTitle(w));
    for (std::int32_t k = 1; k <= 4; ++k) {
      text(static_cast<std::size_t>(4 * (w - 1) + k)) = static_cast<char>((word >> (8 * (k - 1))) & 0xFF);
    }
  }
}

Text<16> ProjectTitle() {
  Text<16> text;
  GetProjectTitle(text);
  return text;
}

}  // namespace engine
