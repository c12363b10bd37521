// The application view: construction and destruction, the nested loop, the exit path, the popups
// and the file actions.
//
// Index:
//   [SECTION] Process-wide objects
//   [SECTION] Construction and destruction
//   [SECTION] Nested loop and exit
//   [SECTION] Popups and the process dialog
//   [SECTION] Modes, titles and files
#include "gui/NurvaView.hpp"

#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "engine/curvilinear/curvilinearstorage.hpp"
#include "engine/varel/mlstorage.hpp"
#include "gui/External.hpp"
#include "gui/NurvaConsoleWindow.hpp"
#include "gui/core/Assert.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "sre/Framebuffer.hpp"

namespace aem {

// [SECTION] Process-wide objects
// Set by the program's entry for the life of the view; cleared by its destructor.
NurvaView* view = nullptr;


// Keeps what follows the last slash or backslash, so "Input" with "/models/a.dat" gives "Input --
// a.dat". A path without a separator is used whole, and an empty one becomes "New File".
std::string ModeWindowTitle(const char* mode, const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  const std::string name = path.empty() ? "New File" : cut == std::string::npos ? path : path.substr(cut + 1);
  return std::string(mode) + " -- " + name;
}

// [SECTION] Construction and destruction
NurvaView::NurvaView() = default;

NurvaView::~NurvaView() {
  // The process-wide targets, sink and hook are detached before the objects below are destroyed,
  // so that nothing global is left set for a view that is going away.
  SetExternalTargets({});
  SetMessageSink(nullptr);
  SetAssertionHook(nullptr);
  DestroyEngineDialogs();
  m_consoleWindow.reset();
  m_inputToolkit.reset();
  m_resultsToolkit.reset();
  // A raw pointer to one of the two toolkits just released, cleared so that the mode tests cannot
  // read a destroyed object.
  m_currentToolkit = nullptr;
  m_console.reset();
  m_values.reset();
  m_arrays.reset();
  DeleteMlStorage();
  DeleteCuStorage();
  m_multisampleFramebuffer.reset();
  if (view == this) view = nullptr;
}

// [SECTION] Nested loop and exit
void NurvaView::StartSubLoop() {
  // Returns at once inside a canvas frame, inside another nested loop or before the renderer runs.
  // Callers must therefore cope with a wait that did not happen: the popup is still queued and no
  // answer has been given.
  if (m_canvasInFrame || m_subLoopRunning || (m_console && m_console->InNestedLoop())) return;
  if (!m_renderer.isRunning()) return;
  // Set before entering, because popups drawn inside the loop rely on it: StopSubLoop acts only
  // while it is true, and a second StartSubLoop is refused.
  m_subLoopRunning = true;
  m_renderer.startEventSubLoop();
  m_subLoopRunning = false;
}

void NurvaView::StopSubLoop() {
  if (!m_subLoopRunning) return;
  m_renderer.stopEventSubLoop();
  m_subLoopRunning = false;
}

void NurvaView::RequestExit() {
  if (m_console) m_console->SetEntry(NurvaEntry::Return);
  // An exit requested here skips the question in ConfirmExit, which asks only while this flag is
  // set.
  m_confirmExit = false;
  m_exitRequested = true;
}

void NurvaView::ConfirmExit() {
  if (m_exiting) return;
  m_exiting = true;
  if (QuestionsPending()) StartSubLoop();
  // AskQuestion must run first because it sets m_lastAnswer. Only an explicit No (1) cancels the
  // exit; Yes (0) passes, and so does 2, which remains when the nested loop could not start.
  if (m_confirmExit && !AskQuestion(view_msg::kExitTitle, view_msg::kExitQuestion) && m_lastAnswer == 1) {
    m_exitRequested = false;
    m_exiting = false;
    return;
  }
  OnAssertion();
  const int captured = m_renderer.numCapturedImages();
  if (captured > 0) {
    ShowProcessDialog("Saving " + std::to_string(captured) + " captured images");
    m_renderer.writeCapturedImages("capture");
    HideProcessDialog();
  }
  // m_exiting stays true on this path, so further calls return at the top; only the No branch
  // resets it.
  m_exitWhenIdle = true;
}

// Ends an event recording at most once: the flag is cleared on success and on failure alike, so a
// later call, such as the one on the exit path, does nothing.
void NurvaView::OnAssertion() {
  if (!m_recordEvents) return;
  std::string message;
  if (!m_renderer.stopRecordingEvents(&message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    m_eventRecorderMessage = message;
    // Queued without waiting, so no nested loop is entered from here.
    ShowMessage(message, console_msg::kErrorTitle, false, true);
  }
  m_recordEvents = false;
  SetTitle(view_msg::kTitle);
}

// [SECTION] Popups and the process dialog
void NurvaView::ShowMessage(const std::string& text, const std::string& title, bool wait, bool okButton) {
  PendingPopup p;
  p.serial = ++m_popupSerial;
  p.title = title;
  p.text = text;
  p.okButton = okButton;
  m_popups.push_back(p);
  m_renderer.SetAppUpdated(true);
  // Waiting needs the OK button, since a button press is what ends the loop in ShowPopups.
  if (wait && okButton) {
    m_waitedPopup = p.serial;
    StartSubLoop();
    m_waitedPopup = -1;
  }
}

bool NurvaView::AskQuestion(const std::string& title, const std::string& text) {
  PendingPopup p;
  p.serial = ++m_popupSerial;
  p.title = title;
  p.text = text;
  p.question = true;
  p.okButton = false;
  m_popups.push_back(p);
  m_renderer.SetAppUpdated(true);
  // 2 stands for unanswered. It is set before the loop so that an earlier answer cannot be taken
  // for this one; anything but Yes (0) makes the function return false.
  m_lastAnswer = 2;
  m_lastQuestionTitle = title;
  m_waitedPopup = p.serial;
  StartSubLoop();
  m_waitedPopup = -1;
  return m_lastAnswer == 0;
}

bool NurvaView::MessagesPending() const {
  for (const PendingPopup& p : m_popups) {
    if (!p.question) return true;
  }
  return false;
}

bool NurvaView::QuestionsPending() const {
  for (const PendingPopup& p : m_popups) {
    if (p.question) return true;
  }
  return false;
}

// The first queued popup, modal; its text is never a format.
void NurvaView::ShowPopups() {
  if (m_popups.empty()) return;
  PendingPopup& p = m_popups.front();
  // ImGui hides what follows "##" but uses it in the identifier, so two queued popups with the
  // same title remain distinct.
  const std::string id = p.title + "##popup" + std::to_string(p.serial);
  // OpenPopup is called once per entry, not on every frame; BeginPopupModal then keeps showing it
  // until it is closed.
  if (!p.opened) {
    ImGui::OpenPopup(id.c_str());
    p.opened = true;
  }
  ImGui::SetNextWindowPos(ImVec2(ImGui::GetIO().DisplaySize.x * 0.5f, ImGui::GetIO().DisplaySize.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(id.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::TextUnformatted(p.text.c_str());
  int answer = -1;
  if (p.question) {
    if (ImGui::Button("Yes")) answer = 0;
    ImGui::SameLine();
    if (ImGui::Button("No")) answer = 1;
  } else if (p.okButton) {
    if (ImGui::Button(" OK ")) answer = 0;
  }
  if (answer >= 0) {
    ImGui::CloseCurrentPopup();
    // Copied because p refers to the front entry and must not be used after the erase below.
    const int serial = p.serial;
    // An OK press also yields 0, which would read as Yes if a plain message were allowed to store
    // it.
    if (p.question) m_lastAnswer = answer;
    m_popups.erase(m_popups.begin());
    // Only the awaited popup ends the loop. With message 4 queued ahead of question 5, OK on 4
    // leaves the loop running until 5 is answered.
    if (serial == m_waitedPopup) StopSubLoop();
    m_renderer.SetAppUpdated(true);
  }
  ImGui::EndPopup();
}

void NurvaView::ShowProcessDialog(const std::string& text) {
  m_processDialogText = text;
  m_processDialogShown = true;
  m_renderer.setPausePlayingEvents(true);
  m_renderer.setPauseRecordingEvents(true);
  m_renderer.SetAppUpdated(true);
}

// The dialog of a batch of stored commands or of a file load stays up through the engine's own
// calculation brackets; its owner hides it.
void NurvaView::HideProcessDialog() {
  // While the calculating flag is set the dialog stays, and event playing and recording stay
  // paused with it.
  if (!m_processDialogShown || m_calculatingShown) return;
  m_processDialogShown = false;
  m_renderer.setPausePlayingEvents(false);
  m_renderer.setPauseRecordingEvents(false);
  m_renderer.SetAppUpdated(true);
}

void NurvaView::ShowCalculatingDialog() {
  m_calculatingShown = true;
  ShowProcessDialog(console_msg::kCalculating);
}

void NurvaView::EndFileLoad() {
  if (m_calculatingShown) {
    // Must be cleared before the call below, which otherwise returns without hiding anything.
    m_calculatingShown = false;
    HideProcessDialog();
  }
  ENGbeep();
}

void NurvaView::ShowProcessDialogWindow() {
  if (!m_processDialogShown) return;
  ImGui::SetNextWindowPos(ImVec2(ImGui::GetIO().DisplaySize.x * 0.5f, ImGui::GetIO().DisplaySize.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::Begin("Please Wait", nullptr,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings);
  ImGui::TextUnformatted(m_processDialogText.c_str());
  // ImGui requires End after every Begin, whatever Begin returned, unlike the modal popup above.
  ImGui::End();
}

// Events every time; a frame at most once per frame time, since the engine yields after every row
// of a solve.
void NurvaView::PumpEventsAndDraw() {
  m_renderer.getAndProcessEvents();
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // Times are in seconds on a steady clock. With a frame time of 0.02 and the last draw at 10.00,
  // a call at 10.01 only handles events and one at 10.03 draws. Nothing is drawn while a canvas
  // frame is open, as frames must not nest.
  if (now - m_lastYieldDraw < m_renderer.timePerFrame || m_canvasInFrame) return;
  m_lastYieldDraw = now;
  m_renderer.drawFrame();
}

void NurvaView::DrawFrames(int count) {
  if (m_canvasInFrame) return;
  for (int i = 0; i < count; ++i) m_renderer.drawFrame();
}

void NurvaView::OnKey(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F8) RequestCapture();
}

// [SECTION] Modes, titles and files
bool NurvaView::IsInputMode() const { return m_currentToolkit != nullptr && m_currentToolkit->Name() == "Input"; }
bool NurvaView::IsResultsMode() const {
  return m_currentToolkit != nullptr && m_currentToolkit->Name() == "Result";
}

void NurvaView::SwitchToInputMode() {
  if (!m_inputToolkit || IsInputMode()) return;
  // Set before the title update, which picks its mode text from the current toolkit.
  m_currentToolkit = m_inputToolkit.get();
  m_showInputToolkit = true;
  m_showResultsToolkit = false;
  UpdateWindowTitle(m_modelFileName);
}

void NurvaView::SwitchToResultsMode() {
  if (!m_resultsToolkit || IsResultsMode()) return;
  m_currentToolkit = m_resultsToolkit.get();
  m_showInputToolkit = false;
  m_showResultsToolkit = true;
  UpdateWindowTitle(m_modelFileName);
}

void NurvaView::SetTitle(const std::string& title) {
  m_windowTitle = title;
  m_renderer.setWindowTitle(title);
}

void NurvaView::UpdateWindowTitle(const std::filesystem::path& path) {
  // Longer paths lose their end, so the title may show a shortened name; loading and saving use
  // the full path. With no toolkit current, the input title is used.
  m_modelFileName = path.string().substr(0, kModelPathLimit);
  SetTitle(ModeWindowTitle(IsResultsMode() ? view_msg::kResultsModeTitle : view_msg::kInputModeTitle,
                           m_modelFileName));
}

void NurvaView::OpenModelFile(const std::filesystem::path& path) {
  m_console->LoadFileIntoNURVA(path);
  UpdateWindowTitle(path);
}

namespace {

std::string Formatted(const char* format, const std::string& path) {
  // The first call only measures. The second writes n characters plus a terminator, which lands on
  // the string's own closing null; a failed measurement gives an empty text. The format must take
  // exactly one string.
  const int n = std::snprintf(nullptr, 0, format, path.c_str());
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, path.c_str());
  return text;
}

}  // namespace

void NurvaView::SaveWithOverwriteCheck(const std::filesystem::path& path, bool selectionOnly) {
  const std::string name = path.string();
  // Being able to open the file for reading serves as the test that it exists. A nonzero
  // ENGoverwritefiles skips the question.
  if (std::ifstream(path).is_open() && ENGoverwritefiles() == 0) {
    const std::string question = m_testing ? std::string(view_msg::kOverwriteQuestionTesting)
                                           : Formatted(view_msg::kOverwriteQuestion, name);
    // No and an unanswered question both leave the file unwritten and the title unchanged.
    if (!AskQuestion(view_msg::kOverwriteTitle, question)) return;
  }
  // The writer reports a failure in its own popup and leaves the old file as it was.
  const bool written = selectionOnly ? m_arrays->WriteSelectedModelFile(name) : m_arrays->WriteModelFile(name);
  if (written) UpdateWindowTitle(path);
}

}  // namespace aem
