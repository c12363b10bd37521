#include "gui/widgets/NurvaPopups.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <complex>
#include <vector>

#include "gui/core/Assert.hpp"
#include "gui/widgets/Widgets.hpp"

namespace aem {

namespace {

// Each time it opens, the next popup is centred on the display; after a change of the display's
// size the popup shown is centred again ("Please Wait" during the work too).
void CentreNextPopup() {
  const ImGuiIO& io = ImGui::GetIO();
  static ImVec2 centredFor(0.0f, 0.0f);  // the display size popups were last centred for (the process's)
  const bool resized = io.DisplaySize.x != centredFor.x || io.DisplaySize.y != centredFor.y;
  centredFor = io.DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                          resized ? ImGuiCond_Always : ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
}

bool BeginModal(const std::string& name) {
  CentreNextPopup();
  return ImGui::BeginPopupModal(name.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

void WrappedText(const std::string& text, float characters) {
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + CharWidth(characters));
  ImGui::TextUnformatted(text.c_str());
  ImGui::PopTextWrapPos();
}

// A square space of the frame height.
void SquareSpace() {
  const float h = ImGui::GetFrameHeight();
  ImGui::Dummy(ImVec2(h, h));
}

bool TextPopup(const std::string& name, const std::string& text, bool showOk, bool* closeFlag, float wrap,
               const PlaceAction& centreOn = nullptr) {
  // A popup closed by its flag counts as closed once the flag is down, even when the widgets
  // never showed it (another popup opened over it at the same level).
  if (!BeginModal(name)) return !showOk && closeFlag != nullptr && !*closeFlag;
  if (!showOk) SquareSpace();
  WrappedText(text, wrap);
  bool closed = false;
  if (showOk) {
    if (ImGui::Button("OK", ImVec2(CharWidth(17.0f), 0.0f))) closed = true;
    // A place the message names: a button centres the view on it (the popup stays).
    if (centreOn) {
      const std::vector<std::complex<double>> places = PlacesInText(text);
      const std::vector<std::string> texts = PlaceTextsInText(text);
      for (std::size_t i = 0; i < places.size() && i < texts.size(); ++i) {
        ImGui::SameLine();
        const std::string label = std::string(kCentreOnPlace) + texts[i];
        if (ImGui::Button(label.c_str())) centreOn(places[i]);
        NoteItem(label.c_str());
      }
    }
  } else {
    SquareSpace();
    if (closeFlag == nullptr || !*closeFlag) closed = true;
  }
  if (closed) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
  return closed;
}

}  // namespace

// [SECTION] Popup widgets
bool IsModalPopupOpen() {
  ImGuiContext* g = ImGui::GetCurrentContext();
  if (g == nullptr) return false;
  for (const ImGuiPopupData& popup : g->OpenPopupStack) {
    if (popup.Window != nullptr && (popup.Window->Flags & ImGuiWindowFlags_Modal) != 0) return true;
  }
  return false;
}

bool ModalPopupOnScreen() {
  if (ImGui::GetCurrentContext() == nullptr) return false;
  const ImGuiWindow* top = ImGui::GetTopMostPopupModal();
  return top != nullptr && top->Active && !top->Hidden;
}

std::string OpenPopupNote() {
  if (ImGui::GetCurrentContext() == nullptr) return {};
  const ImGuiWindow* top = ImGui::GetTopMostPopupModal();
  return top != nullptr ? " (the popup \"" + std::string(top->Name) + "\" is open)" : std::string();
}

void OpenNamedPopup(const std::string& name) { ImGui::OpenPopup(name.c_str()); }

bool IsNamedPopupOpen(const std::string& name) { return ImGui::IsPopupOpen(name.c_str()); }

bool ShowOkPopup(const std::string& name, const std::string& text, bool showOk, bool* closeFlag,
                 const PlaceAction& centreOn) {
  return TextPopup(name, text, showOk, closeFlag, 54.0f, centreOn);
}

bool ShowHelpPopup(const std::string& name, const std::string& text) {
  return TextPopup(name, text, true, nullptr, 80.0f);
}

int AskYesNo(const std::string& name, const std::string& text) {
  if (!BeginModal(name)) return kAnswerNone;
  WrappedText(text, 54.0f);
  int answer = kAnswerNone;
  if (ImGui::Button("Yes", ImVec2(CharWidth(8.58f), 0.0f))) answer = kAnswerYes;
  ImGui::SameLine();
  if (ImGui::Button("No", ImVec2(CharWidth(8.56f), 0.0f))) answer = kAnswerNo;
  if (answer != kAnswerNone) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
  return answer;
}

// [SECTION] Modal dialog stack
void DialogManager::SetupStandardModalDialog(ModalDialog* object) {
  AEM_ASSERT(object != nullptr);
  object->OpenDialog();
  m_dialogs.push_back(object);
}

void DialogManager::DrawModalDialogs() {
  if (m_dialogs.empty()) return;
  ModalDialog* newest = m_dialogs.back();
  newest->PopupModal();
  if (!newest->DialogOpen()) m_dialogs.pop_back();
}

void DialogManager::Remove(const ModalDialog* object) {
  m_dialogs.erase(std::remove(m_dialogs.begin(), m_dialogs.end(), object), m_dialogs.end());
}

}  // namespace aem
