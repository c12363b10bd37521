#include "gui/view/ViewMessages.hpp"

#include <cstdio>

#include "gui/widgets/NurvaPopups.hpp"

namespace aem {

void ViewMessages::ShowUserMessage(const std::string& text, const std::string& title, bool front, bool waitForUser,
                                   bool showOk, bool* closeFlag) {
  if (m_host.Closing()) return;
  if (m_processDialogShown && waitForUser) {
    std::printf("%s\n", popup_msg::kDeveloperAttention);
    std::fflush(stdout);
    waitForUser = false;
  }
  m_queue.AddMessage(text, title, front, showOk, closeFlag);
  m_host.RequestFrame();
  if (waitForUser) m_host.StartSubLoop();
}

int ViewMessages::QueueQuestion(const std::string& text, const std::string& name) {
  if (m_host.PlaybackUnfinished()) return kAnswerNone;
  const std::string unique = m_queue.AddQuestion(text, name);
  m_host.RequestFrame();
  m_host.StartSubLoop();
  return m_queue.TakeAnswer(unique);
}

// The first message, or with none the first question; once both queues are empty after a close,
// a caller waiting in the nested loop goes on.
void ViewMessages::ShowMessages() {
  WidgetPopupDrawer drawer([this](std::complex<double> place) { m_host.CentreOn(place); });
  if (!m_queue.Show(drawer)) return;
  m_host.RequestFrame();
  if (m_host.SubLoopRunning()) m_host.StopSubLoop();
  // The keys go back to the console (a closed popup hands the focus to no window).
  m_host.GiveKeysToConsole();
}

bool ViewMessages::OpenProcessDialog(const std::string& text, bool atOnce) {
  if (m_processDialogShown || m_calculatingShown) return false;
  m_processDialogShown = true;
  m_processDialogText = text;
  m_processPopupQueued = false;
  if (atOnce) ShowProcessPopup();
  return true;
}

bool ViewMessages::ShowProcessPopup() {
  if (!m_processDialogShown || m_processPopupQueued) return false;
  m_processPopupQueued = true;
  ShowUserMessage(m_processDialogText, popup_msg::kPleaseWait, true, false, false, &m_processDialogShown);
  return true;
}

bool ViewMessages::CloseProcessDialog() {
  if (!m_processDialogShown || m_calculatingShown) return false;
  m_processDialogShown = false;
  m_processPopupQueued = false;
  return true;
}

}  // namespace aem
