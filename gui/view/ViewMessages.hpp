// The view's messages and questions: the popups queued and drawn one at a time by the frame
// render, the answers to the questions, and the "Please Wait" dialog's state. What it needs of the
// rest of the view (frames, the nested loop, the exit) comes through MessagesHost.
#pragma once

#include <complex>
#include <string>

#include "gui/core/MessageQueue.hpp"

namespace aem {

class MessagesHost {
 public:
  virtual ~MessagesHost() = default;
  virtual void RequestFrame() = 0;
  // The program ends once idle, or a hidden playback ended unfinished: nothing more is shown.
  virtual bool Closing() const = 0;
  virtual bool PlaybackUnfinished() const = 0;
  // The view's nested loop, for a caller that waits for an answer.
  virtual void StartSubLoop() = 0;
  virtual bool SubLoopRunning() const = 0;
  virtual void StopSubLoop() = 0;
  // A popup closed: the keys go back to the console when it is shown.
  virtual void GiveKeysToConsole() = 0;
  // A popup's place button: the view centred on the place (map coordinates).
  virtual void CentreOn(std::complex<double> /*place*/) {}
};

class ViewMessages {
 public:
  // The host outlives the messages.
  explicit ViewMessages(MessagesHost& host) : m_host(host) {}

  // Every message the user sees: front puts it before those queued; waitForUser returns only once
  // both queues are empty (the host's nested loop); a popup without OK closes when *closeFlag
  // turns false.
  void ShowUserMessage(const std::string& text, const std::string& title, bool front, bool waitForUser, bool showOk,
                       bool* closeFlag);
  // A yes/no question before those queued: kAnswerYes, kAnswerNo, or kAnswerNone when it could not
  // wait; the answer then comes once through TakeAnswer(name).
  int QueueQuestion(const std::string& text, const std::string& name);
  // A question whose answer a later frame takes; returns its unique name.
  std::string AddQuestionForLater(const std::string& text, const std::string& title) {
    return m_queue.AddQuestion(text, title);
  }
  int TakeAnswer(const std::string& name) { return m_queue.TakeAnswer(name); }
  bool HasQuestion(const std::string& name) const { return m_queue.HasQuestion(name); }
  // The answer of the last blocking question: 0 yes, 1 no, 2 none.
  int LastAnswer() const { return m_lastAnswer; }
  void SetLastAnswer(int answer) { m_lastAnswer = answer; }
  // The frame render's part: the first message or question.
  void ShowMessages();
  // Drops everything queued, unanswered.
  void Clear() { m_queue.Clear(); }
  bool Empty() const { return m_queue.Empty(); }
  bool MessagesPending() const { return m_queue.MessagesPending(); }
  bool QuestionsPending() const { return m_queue.QuestionsPending(); }
  const MessageQueue& Queue() const { return m_queue; }
  // The queue as a test fills and empties it.
  MessageQueue& QueueForTests() { return m_queue; }

  // "Please Wait": a modal popup at the head of the queue, closed by its flag. Open returns false
  // when it was open already; Close when it was not (or a calculation holds it). The dialog is
  // open from Open to Close; its popup is queued by Open when atOnce, else by ShowProcessPopup
  // (false when it is queued already or the dialog is not open).
  bool OpenProcessDialog(const std::string& text, bool atOnce);
  bool ShowProcessPopup();
  bool CloseProcessDialog();
  bool ProcessDialogShown() const { return m_processDialogShown; }
  bool ProcessPopupShown() const { return m_processDialogShown && m_processPopupQueued; }
  // A calculation holds the dialog until it ends.
  bool CalculatingShown() const { return m_calculatingShown; }
  void SetCalculatingShown(bool on) { m_calculatingShown = on; }

 private:
  MessagesHost& m_host;
  MessageQueue m_queue;
  int m_lastAnswer = kAnswerNone;
  bool m_processDialogShown = false;
  std::string m_processDialogText;
  bool m_processPopupQueued = false;
  bool m_calculatingShown = false;
};

}  // namespace aem
