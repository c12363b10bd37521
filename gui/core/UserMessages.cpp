#include "gui/core/UserMessages.hpp"

#include <cstdio>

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
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}

void ShowMessagePopup(const std::string& title, const std::string& text) { ShowUserMessage(text, title, false, true); }

}  // namespace aem
