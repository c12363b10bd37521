// Interim bodies of shell operations whose real versions come with the front-end layer.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/shell/frontend.hpp"
#include "engine/shell/numtext.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

Table1<MessageLine, kMessageLineCount> MessageLines;

void TermIo(std::int32_t, std::int32_t) {
  for (auto& l : MessageLines) l.blank();
}

void FatalStop(std::string_view text) {
  std::printf("%.*s\nStopping program.\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
  std::exit(1);
}

Lf ReadNumber(std::string_view text, double& value) {
  if (text.size() > 80) text = text.substr(0, 80);
  if (ParseNumber(text, value)) return kTrue;
  value = 0.0;
  return kFalse;
}

void StopRequest() {}
void KeyRedraw() {}
void KeyInputMode() {}
void KeyResultsMode() {}
void KeyLayerDialog() {}
void KeyConsole() {}
void KeyShortcuts() {}
void KeySTools() {}
void KeySdTools() {}
void KeyBasemap() {}
void KeyHideDialogs() {}
void KeyHideAll() {}
void ShowErrorText(std::string_view) {}

}  // namespace engine
