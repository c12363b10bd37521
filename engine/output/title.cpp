// The project title store: the 16 characters that the TITLE command sets and shows and the CHECK
// menu shows.
#include <string_view>

#include "engine/output/output.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {
// Lives for the process; SetProjectTitle replaces it (the engine's set-up stores "UNNAMED").
Text<16> StoredTitle;
}  // namespace

void ShowProjectTitle(std::int32_t) {
  MessageLines(1).set("PROJECT:  ");
  MessageLines(1).put(11, StoredTitle.view());
  TermIo(2, 1);
}
void SetProjectTitle(std::string_view text) { StoredTitle.set(text.substr(0, 16)); }
Text<16> ProjectTitle() { return StoredTitle; }

}  // namespace engine
