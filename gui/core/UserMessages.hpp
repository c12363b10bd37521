// Where the bridge's messages to the user go. The program sets a sink that queues them as popups;
// tests set a recording one. Without a sink a message is written to the error stream, so that
// none is lost.
#pragma once

#include <cstdint>
#include <string>

namespace aem {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // wait: the caller's frame waits until the popup is closed; okButton: the popup has an OK button.
  virtual void ShowUserMessage(const std::string& text, const std::string& title, bool wait, bool okButton) = 0;
};

// The sink is not owned; nullptr removes it.
void SetMessageSink(MessageSink* sink);
void ShowUserMessage(const std::string& text, const std::string& title, bool wait, bool okButton);
// A popup with an OK button that the caller does not wait for (an "Error" popup, say).
void ShowMessagePopup(const std::string& title, const std::string& text);
// The window's one error helper: an "Error" popup with an OK button (the caller goes on; the popup
// stays until acknowledged).
void ShowErrorMessage(const std::string& text);
// A message format holding one integer (a limit or a count), as printf writes it (199 characters
// at most).
std::string FormatCount(const char* format, std::int32_t n);

}  // namespace aem
