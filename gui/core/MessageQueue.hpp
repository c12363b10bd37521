// The queues of message popups and yes/no questions, without the window: unique popup names, the
// order of showing (one popup at a time, a message never together with a question), and the
// answers. The view draws the first entry through a PopupDrawer (gui/NurvaPopups); tests answer
// through a scripted one.
#pragma once

#include <complex>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace aem {

namespace popup_msg {
inline constexpr const char* kMultipleErrors = "Multiple errors occured.";
inline constexpr const char* kErrorTitle = "Error";
inline constexpr const char* kPleaseWait = "Please Wait";
inline constexpr const char* kCalculating = "        Calculating...        ";
inline constexpr const char* kDeveloperAttention =
    "+++ DEVELOPER ATTENTION: Show UserMessage without waiting  for user (waitForUser set to false)";
inline constexpr const char* kMoreErrors = "... %d more error message(s): see the Command Console ...";
}  // namespace popup_msg

// Error messages of one run of stored commands named at most in its one popup: the first and the
// last ones (the last say why the run failed).
inline constexpr std::size_t kGatheredFirst = 3;
inline constexpr std::size_t kGatheredLast = 4;
// The engine's error texts of one run as its messages: a message runs from a line that begins
// with "+++" to the line that ends with "+++", and the lines between continue its sentences (they
// join with a blank, their indent and padding dropped; a blank line stays a paragraph break).
// Other texts stay as they are, one message each.
std::vector<std::string> EngineMessageParagraphs(const std::vector<std::string>& texts);
// The places a message names: every position written as the engine writes one in a message,
// "x,y" (two numbers, each with a decimal point and maybe an exponent, a comma between and no
// blank), in order, each once; in map coordinates as written.
std::vector<std::complex<double>> PlacesInText(std::string_view text);
// The text of a place as the message wrote it, for the button that centres the view on it.
std::vector<std::string> PlaceTextsInText(std::string_view text);

// The one popup text of the error messages of one run (EngineMessageParagraphs), in order, a blank
// line between two; past kGatheredFirst + kGatheredLast the middle ones are counted in one line instead.
std::string GatheredErrorsText(const std::vector<std::string>& texts);

// Messages kept at once; more are replaced by one "Multiple errors occured." message.
inline constexpr std::size_t kMessagesShownAtOnce = 5;

// Answers of a question.
inline constexpr int kAnswerYes = 0;
inline constexpr int kAnswerNo = 1;
inline constexpr int kAnswerNone = 2;

// What draws the first popup of a queue (modal, by name). ShowOk returns true once the popup
// closed; AskYesNo gives kAnswerYes, kAnswerNo or kAnswerNone.
class PopupDrawer {
 public:
  virtual ~PopupDrawer() = default;
  virtual void Open(const std::string& name) = 0;
  virtual bool ShowOk(const std::string& name, const std::string& text, bool showOk, bool* closeFlag) = 0;
  virtual int AskYesNo(const std::string& name, const std::string& text) = 0;
  // Whether the popup opened under the name is open where it is drawn (opened while another popup
  // was being drawn, it is open at that popup's level, where it is never drawn).
  virtual bool IsOpen(const std::string& /*name*/) { return true; }
};

class MessageQueue {
 public:
  // A name that no queued message has: the title, then "title #2", "title #3", ...
  std::string GetUniqueMessageName(const std::string& title) const;
  // Queues a message (at the head with front); returns its name. A message without a close flag,
  // and every "Error" message, gets an OK button whatever showOk says: it stays until acknowledged.
  std::string AddMessage(const std::string& text, const std::string& title, bool front, bool showOk, bool* closeFlag);
  // Queues a question at the head; the last answer is reset. Returns its unique name.
  std::string AddQuestion(const std::string& text, const std::string& name);
  // The answer to the question named so, once: then the last answer and name are reset.
  int TakeAnswer(const std::string& name);

  // One frame of the queues: more than five messages are cut to the first five and one
  // "Multiple errors occured." message; then the first message (or, with none, the first
  // question) is drawn. True when something closed and both queues are now empty.
  bool Show(PopupDrawer& drawer);

  bool Empty() const { return m_message.empty() && m_question.empty(); }
  // Drops every queued message and question, unanswered.
  void Clear();
  // Drops the queued messages, shown or not; the questions stay.
  void ClearMessages();
  bool MessagesPending() const { return !m_message.empty(); }
  bool QuestionsPending() const { return !m_question.empty(); }
  bool HasQuestion(const std::string& name) const;

  // The queued messages, oldest first: texts, names (unique titles), and which show an OK button.
  const std::vector<std::string>& MessageTexts() const { return m_message; }
  const std::vector<std::string>& MessageNames() const { return m_messageName; }
  const std::vector<bool>& MessagesShowOk() const { return m_messageShowOk; }
  // A message (a question) was drawn on the last Show.
  bool MessageShown() const { return m_messageShown; }
  bool QuestionShown() const { return m_questionShown; }

 private:
  void LimitMessages();
  void RemoveFirstMessage();
  void RemoveFirstQuestion();

  // Message queue: five sequences of equal length.
  std::vector<std::string> m_message;
  std::vector<std::string> m_messageName;
  std::vector<bool> m_messageShowOk;
  std::vector<bool*> m_messageShowPtr;
  std::vector<bool> m_messageOpenPopup;
  // Question queue: four sequences of equal length.
  std::vector<std::string> m_question;
  std::vector<std::string> m_questionName;
  std::vector<int> m_questionAnswer;
  std::vector<bool> m_questionOpenPopup;

  bool m_messageShown = false;
  bool m_questionShown = false;
  int m_lastAnswer = kAnswerNone;
  std::string m_lastQuestionTitle;
};

}  // namespace aem
