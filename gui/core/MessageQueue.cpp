/*
 * Holds messages and yes/no questions in two sets of parallel vectors, where one index means the
 * same popup throughout a set, and shows them through a PopupDrawer. Show opens the front entry,
 * draws it, and removes it once closed or answered. m_messageShown and m_questionShown keep the
 * two kinds apart: the kind whose flag is up holds the other back until its popup goes. An answer
 * outlives its question in m_lastAnswer until TakeAnswer collects it or another question replaces
 * it. The free functions join engine lines into messages and find written positions in them.
 */
#include "gui/core/MessageQueue.hpp"

#include <algorithm>
#include <cstdio>
#include <charconv>
#include <string_view>

#include "gui/core/Assert.hpp"

namespace aem {

std::string MessageQueue::GetUniqueMessageName(const std::string& title) const {
  std::string name = title;
  // With "Error" taken, the next names are "Error #2" and "Error #3". Only waiting messages count,
  // so a name is free again once its message is gone.
  for (int i = 2; std::find(m_messageName.begin(), m_messageName.end(), name) != m_messageName.end(); ++i) {
    name = title + " #" + std::to_string(i);
  }
  return name;
}

std::string MessageQueue::AddMessage(const std::string& text, const std::string& title, bool front, bool showOk,
                                     bool* closeFlag) {
  // Without OK only the close flag takes a popup down; lacking one, or being an error, it waits for OK.
  if (closeFlag == nullptr || title == popup_msg::kErrorTitle) showOk = true;
  std::string name = GetUniqueMessageName(title);
  if (front) {
    m_message.insert(m_message.begin(), text);
    m_messageName.insert(m_messageName.begin(), name);
    m_messageShowOk.insert(m_messageShowOk.begin(), showOk);
    m_messageShowPtr.insert(m_messageShowPtr.begin(), closeFlag);
    m_messageOpenPopup.insert(m_messageOpenPopup.begin(), true);
  } else {
    m_message.push_back(text);
    m_messageName.push_back(name);
    m_messageShowOk.push_back(showOk);
    m_messageShowPtr.push_back(closeFlag);
    m_messageOpenPopup.push_back(true);
  }
  if (!m_questionShown) m_messageShown = true;
  return name;
}

std::string MessageQueue::AddQuestion(const std::string& text, const std::string& name) {
  std::string unique = GetUniqueMessageName(name);
  m_question.insert(m_question.begin(), text);
  m_questionName.insert(m_questionName.begin(), unique);
  m_questionAnswer.insert(m_questionAnswer.begin(), kAnswerNone);
  m_questionOpenPopup.insert(m_questionOpenPopup.begin(), true);
  if (!m_messageShown) m_questionShown = true;
  // Drops an answer not yet taken, so that it is not read as the reply to the new question, even
  // under the same name.
  m_lastAnswer = kAnswerNone;
  m_lastQuestionTitle = unique;
  return unique;
}

bool MessageQueue::HasQuestion(const std::string& name) const {
  return std::find(m_questionName.begin(), m_questionName.end(), name) != m_questionName.end();
}

// Hands an answer out once. It must be fetched before Show draws another question, which
// overwrites both fields.
int MessageQueue::TakeAnswer(const std::string& name) {
  if (name != m_lastQuestionTitle) return kAnswerNone;
  const int answer = m_lastAnswer;
  m_lastAnswer = kAnswerNone;
  m_lastQuestionTitle.clear();
  return answer;
}

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> EngineMessageParagraphs(const std::vector<std::string>& texts) {
  std::vector<std::string> messages;
  bool open = false;  // the last message began with "+++" and has not ended yet
  for (const std::string& text : texts) {
    const std::string_view line = Trimmed(text);
    const bool starts = line.substr(0, 3) == "+++";
    if (open && !starts) {
      std::string& message = messages.back();
      if (line.empty()) {
        if (message.size() < 2 || message.compare(message.size() - 2, 2, "\n\n") != 0) message += "\n\n";
      } else {
        if (message.size() < 2 || message.compare(message.size() - 2, 2, "\n\n") != 0) message += ' ';
        message += line;
      }
    } else {
      messages.emplace_back(starts ? std::string(line) : text);
      open = starts;
    }
    // The closing "+++" (a line that begins a message closes it only after its opening one).
    if (line.size() >= (starts ? 6u : 3u) && line.substr(line.size() - 3) == "+++") open = false;
  }
  return messages;
}

namespace {

// A number of a written position at `from`: sign, digits with one decimal point, an exponent
// (E or D); its end, or npos when there is none.
std::size_t PositionNumberEnd(std::string_view t, std::size_t from) {
  std::size_t i = from;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      ++digits;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A decimal point is required, so "3,4" is no position, while "5." and ".5" pass as numbers.
  if (digits == 0 || !point) return std::string_view::npos;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
    const std::size_t start = j;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
    // An exponent letter without digits is left outside: "1.5E+" ends after "1.5".
    if (j > start) i = j;
  }
  return i;
}

bool WordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_';
}

double PositionNumber(std::string_view t) {
  std::string s(t);
  for (char& c : s) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  // from_chars takes neither a leading plus nor D for the exponent: "+1.5D2" is read as "1.5E2",
  // which is 150.
  const std::size_t b = !s.empty() && s[0] == '+' ? 1 : 0;
  double v = 0.0;
  std::from_chars(s.data() + b, s.data() + s.size(), v);  // the C locale's form, whatever the process's
  return v;
}

// The places of the text: each its text and its value.
void FindPlaces(std::string_view t, std::vector<std::string>* texts, std::vector<std::complex<double>>* places) {
  std::vector<std::complex<double>> found;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) continue;
    // A number must not begin inside a longer word or list. In "1.0,2.0,3.0" the first pair is
    // refused for the comma after it and the later numbers for the comma before them, so the text
    // yields no place.
    if (i > 0 && (WordChar(t[i - 1]) || t[i - 1] == '-' || t[i - 1] == '+' || t[i - 1] == ',')) continue;
    const std::size_t xEnd = PositionNumberEnd(t, i);
    if (xEnd == std::string_view::npos || xEnd >= t.size() || t[xEnd] != ',') continue;
    const std::size_t yEnd = PositionNumberEnd(t, xEnd + 1);
    if (yEnd == std::string_view::npos || (yEnd < t.size() && (WordChar(t[yEnd]) || t[yEnd] == ','))) continue;
    const std::complex<double> place(PositionNumber(t.substr(i, xEnd - i)),
                                     PositionNumber(t.substr(xEnd + 1, yEnd - xEnd - 1)));
    // Compared by value: "1.00,2.0" after "1.0,2.0" is dropped from both lists, so texts and
    // places keep the same order and index.
    if (std::find(found.begin(), found.end(), place) == found.end()) {
      found.push_back(place);
      if (texts != nullptr) texts->emplace_back(t.substr(i, yEnd - i));
    }
    // The loop's increment also passes the character at yEnd. No place is lost, since one starting
    // there would follow a digit or point and be refused.
    i = yEnd;
  }
  if (places != nullptr) *places = std::move(found);
}

}  // namespace

std::vector<std::complex<double>> PlacesInText(std::string_view text) {
  std::vector<std::complex<double>> places;
  FindPlaces(text, nullptr, &places);
  return places;
}

std::vector<std::string> PlaceTextsInText(std::string_view text) {
  std::vector<std::string> texts;
  FindPlaces(text, &texts, nullptr);
  return texts;
}

// The first five stay; whatever came after them becomes one message at the end.
std::string GatheredErrorsText(const std::vector<std::string>& lines) {
  const std::vector<std::string> texts = EngineMessageParagraphs(lines);
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "\n\n") + part; };
  const std::size_t n = texts.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Were the constants 3 and 2, ten texts would give texts 0 to 2, a line counting 5, then i =
    // 7, which the increment moves to 8, the first of the last two.
    if (n > kGatheredFirst + kGatheredLast && i == kGatheredFirst) {
      char line[120];
      std::snprintf(line, sizeof line, popup_msg::kMoreErrors, static_cast<int>(n - kGatheredFirst - kGatheredLast));
      add(line);
      i = n - kGatheredLast - 1;
      continue;
    }
    add(texts[i]);
  }
  return text;
}

void MessageQueue::LimitMessages() {
  if (m_message.size() <= kMessagesShownAtOnce) return;
  const std::size_t last = m_message.size() - 1;
  // Already cut, with the notice last: Show comes here on each turn of the messages, and cutting
  // again would replace the notice and mark it to be opened anew.
  if (m_message.size() == kMessagesShownAtOnce + 1 && m_message[last] == popup_msg::kMultipleErrors &&
      m_messageShowOk[last]) {
    return;
  }
  m_message.resize(kMessagesShownAtOnce);
  m_messageName.resize(kMessagesShownAtOnce);
  m_messageShowOk.resize(kMessagesShownAtOnce);
  m_messageShowPtr.resize(kMessagesShownAtOnce);
  m_messageOpenPopup.resize(kMessagesShownAtOnce);
  AddMessage(popup_msg::kMultipleErrors, popup_msg::kErrorTitle, false, true, nullptr);
}

void MessageQueue::ClearMessages() {
  m_message.clear();
  m_messageName.clear();
  m_messageShowOk.clear();
  m_messageShowPtr.clear();
  m_messageOpenPopup.clear();
}

// An answer not yet taken is dropped as well, and the callers' close flags are left as they are.
void MessageQueue::Clear() {
  m_message.clear();
  m_messageName.clear();
  m_messageShowOk.clear();
  m_messageShowPtr.clear();
  m_messageOpenPopup.clear();
  m_question.clear();
  m_questionName.clear();
  m_questionAnswer.clear();
  m_questionOpenPopup.clear();
  m_messageShown = false;
  m_questionShown = false;
  m_lastAnswer = kAnswerNone;
  m_lastQuestionTitle.clear();
}

// The list must not be empty. Lowering m_messageShown lets a waiting question go before the next
// message.
void MessageQueue::RemoveFirstMessage() {
  m_message.erase(m_message.begin());
  m_messageName.erase(m_messageName.begin());
  m_messageShowOk.erase(m_messageShowOk.begin());
  m_messageShowPtr.erase(m_messageShowPtr.begin());
  m_messageOpenPopup.erase(m_messageOpenPopup.begin());
  m_messageShown = false;
  // The new front may have been opened before a message was put ahead of it; the mark makes Show
  // open it again.
  if (!m_message.empty()) m_messageOpenPopup.front() = true;
}

void MessageQueue::RemoveFirstQuestion() {
  m_question.erase(m_question.begin());
  m_questionName.erase(m_questionName.begin());
  m_questionAnswer.erase(m_questionAnswer.begin());
  m_questionOpenPopup.erase(m_questionOpenPopup.begin());
  m_questionShown = false;
  if (!m_question.empty()) m_questionOpenPopup.front() = true;
}

// Returns true only in a call that closes a popup and leaves nothing waiting, not while the queue
// is simply empty.
bool MessageQueue::Show(PopupDrawer& drawer) {
  AEM_ASSERT(m_message.size() == m_messageName.size() && m_message.size() == m_messageShowOk.size() &&
             m_message.size() == m_messageShowPtr.size() && m_message.size() == m_messageOpenPopup.size());
  AEM_ASSERT(m_question.size() == m_questionName.size() && m_question.size() == m_questionAnswer.size() &&
             m_question.size() == m_questionOpenPopup.size());
  bool closed = false;
  if (!m_questionShown && !m_message.empty()) {
    LimitMessages();
    // A popup with an OK button open elsewhere than where it is drawn is opened again: it would hold
    // every message behind it (one its flag closes goes when the flag is down, shown or not).
    if (m_messageOpenPopup.front() || (m_messageShowOk.front() && !drawer.IsOpen(m_messageName.front()))) {
      drawer.Open(m_messageName.front());
      m_messageOpenPopup.front() = false;
    }
    // Needed for a message added while a question was up, when AddMessage left the flag down.
    m_messageShown = true;
    if (drawer.ShowOk(m_messageName.front(), m_message.front(), m_messageShowOk.front(), m_messageShowPtr.front())) {
      RemoveFirstMessage();
      closed = true;
    }
  }
  // Tested afresh, not as an else: once a message closes above, a waiting question is drawn in the
  // same call and holds back the remaining messages until it is answered.
  if (!m_messageShown && !m_question.empty()) {
    if (m_questionOpenPopup.front() || !drawer.IsOpen(m_questionName.front())) {
      drawer.Open(m_questionName.front());
      m_questionOpenPopup.front() = false;
    }
    m_questionShown = true;
    m_lastAnswer = drawer.AskYesNo(m_questionName.front(), m_question.front());
    m_lastQuestionTitle = m_questionName.front();
    if (m_lastAnswer != kAnswerNone) {
      m_questionAnswer.front() = m_lastAnswer;
      RemoveFirstQuestion();
      closed = true;
    }
  }
  return closed && Empty();
}

}  // namespace aem
