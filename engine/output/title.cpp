// The project title: the 16 characters that the TITLE command sets and shows and the CHECK menu
// shows, packed four to a word into the plot window record (first character in the lowest byte).
#include <string_view>

#include "engine/output/output.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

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
