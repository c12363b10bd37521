/*
 * Default bodies that pass popups on to the shared user-message functions and answer no to each
 * question without asking.
 */
#include "gui/core/UiSink.hpp"

#include "gui/core/UserMessages.hpp"

namespace aem {

void UiSink::ShowMessage(const std::string& text, const std::string& title, bool wait, bool okButton) {
  ShowUserMessage(text, title, wait, okButton);
}

bool UiSink::AskQuestion(const std::string&, const std::string&) { return false; }

void UiSink::FatalStop(const std::string& message) { ShowErrorMessage(message); }

}  // namespace aem
