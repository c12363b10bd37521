/*
 * Sends each message to the one installed sink, or to the error stream when there is none; the two
 * popup helpers only fix the wait and button flags.
 */
#include "gui/core/UserMessages.hpp"

#include <cstdio>

#include "gui/core/MessageQueue.hpp"

namespace aem {

namespace {
// Set by the program (or a test) for as long as the sink lives.
MessageSink* g_messageSink = nullptr;
}  // namespace

void SetMessageSink(MessageSink* sink) { g_messageSink = sink; }

void ShowUserMessage(const std::string& text, const std::string& title, bool wait, bool okButton) {
  if (g_messageSink != nullptr) {
    g_messageSink->ShowUserMessage(text, title, wait, okButton);
    return;
  }
  // Without a sink, wait and okButton have no effect.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}

void ShowMessagePopup(const std::string& title, const std::string& text) { ShowUserMessage(text, title, false, true); }
void ShowErrorMessage(const std::string& text) { ShowUserMessage(text, popup_msg::kErrorTitle, false, true); }

std::string FormatCount(const char* format, std::int32_t n) {
  // snprintf cuts a longer text to fit; format must consume exactly one int.
  char text[200];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

}  // namespace aem
