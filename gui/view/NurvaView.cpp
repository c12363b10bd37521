// The application view: construction and destruction, the nested loop, the exit path, the popups
// and the file actions.
//
// Index:
//   [SECTION] Process-wide objects
//   [SECTION] Construction and destruction
//   [SECTION] Nested loop and exit
//   [SECTION] Popups and the process dialog
//   [SECTION] Modes, titles and files
#include "gui/view/NurvaView.hpp"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <utility>

#include "engine/curvilinear/curvilinearstorage.hpp"
#include "engine/varel/mlstorage.hpp"
#include "gui/view/CameraNavigation.hpp"
#include "gui/core/External.hpp"
#include "gui/view/NurvaCanvas.hpp"
#include "gui/panels/NurvaConsoleWindow.hpp"
#include "gui/core/Assert.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/FileChecks.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "gui/model/ElementPlaces.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/widgets/Widgets.hpp"
#include "sre/Framebuffer.hpp"

namespace aem {

// [SECTION] Process-wide objects
// Set by the program's entry for the life of the view; cleared by its destructor.
NurvaView* view = nullptr;


std::string ModeWindowTitle(const char* mode, const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  const std::string name = path.empty() ? "New File" : cut == std::string::npos ? path : path.substr(cut + 1);
  return std::string(mode) + " -- " + name;
}

// [SECTION] Construction and destruction
NurvaView::NurvaView() = default;

NurvaView::~NurvaView() {
  SetExternalTargets({});
  SetMessageSink(nullptr);
  SetAssertionHook(nullptr);
  m_dialogs.DestroyEngineDialogs();
  m_consoleWindow.reset();
  if (m_arrays) m_arrays->Services().panels = nullptr;
  m_dialogs.ClearPropertyDialogs();
  m_modes.Clear();
  m_console.reset();
  m_values.reset();
  m_arrays.reset();
  m_files.reset();
  m_camera.reset();
  m_canvas.reset();
  DeleteMlStorage();
  DeleteCuStorage();
  m_frame.ReleaseImage();
  if (view == this) view = nullptr;
}

bool NurvaView::Shown(Window w) const {
  switch (w) {
    case Window::kConsole: return m_menus.Shown(MenuWindow::kConsole);
    case Window::kShortcuts: return m_menus.Shown(MenuWindow::kShortcuts);
    case Window::kInputTools: return m_modes.ToolbarShown(false);
    case Window::kResultsTools: return m_modes.ToolbarShown(true);
    case Window::kDemo: return m_menus.Shown(MenuWindow::kDemo);
    case Window::kMainMenuBar: return m_menus.Shown(MenuWindow::kMainMenuBar);
  }
  return false;
}

void NurvaView::SetShown(Window w, bool on) {
  switch (w) {
    case Window::kConsole: m_menus.SetShown(MenuWindow::kConsole, on); break;
    case Window::kShortcuts: m_menus.SetShown(MenuWindow::kShortcuts, on); break;
    case Window::kInputTools: m_modes.ShowToolbar(false, on); break;
    case Window::kResultsTools: m_modes.ShowToolbar(true, on); break;
    case Window::kDemo: m_menus.SetShown(MenuWindow::kDemo, on); break;
    case Window::kMainMenuBar: m_menus.SetShown(MenuWindow::kMainMenuBar, on); break;
  }
}

// [SECTION] Nested loop and exit
// Never behind "Please Wait": its popup stays in front until the work ends.
bool NurvaView::CanWaitForAnswer() const {
  return !m_messages.ProcessDialogShown() && !m_canvasInFrame && !(m_canvas && m_canvas->IsInFrame()) && !m_subLoopRunning &&
         !(m_console && m_console->InNestedLoop()) && m_renderer.isRunning();
}

void NurvaView::StartSubLoop() {
  if (!CanWaitForAnswer()) return;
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
  m_confirmExit = false;
  m_exitRequested = true;
}

// Only "Yes" ends the program. Where the question cannot wait (the console's loop runs), it is
// queued and the close waits for its answer on the frames that follow.
void NurvaView::ConfirmExit() {
  if (m_exiting) return;
  if (!m_exitQuestion.empty()) {
    if (m_confirmExit) {
      const int answer = GetQuestionAnswer(m_exitQuestion);
      if (answer == kAnswerNone && m_messages.HasQuestion(m_exitQuestion)) return;
      if (answer != kAnswerYes) {
        m_exitQuestion.clear();
        m_exitRequested = false;
        return;
      }
    }
    m_exitQuestion.clear();
  } else {
    m_exiting = true;
    if (QuestionsPending()) StartSubLoop();
    if (m_confirmExit && !CanWaitForAnswer()) {
      m_exitQuestion = m_messages.AddQuestionForLater(view_msg::kExitQuestion, view_msg::kExitTitle);
      m_renderer.SetAppUpdated(true);
      m_exiting = false;
      return;
    }
    // A stop that switched the confirmation off while the question waited goes on.
    if (m_confirmExit && !AskQuestion(view_msg::kExitTitle, view_msg::kExitQuestion) && m_confirmExit) {
      m_exitRequested = false;
      m_exiting = false;
      return;
    }
  }
  m_exiting = true;
  OnAssertion();
  const int captured = m_renderer.numCapturedImages();
  if (captured > 0) {
    OpenProcessDialog("Saving " + std::to_string(captured) + " captured images", true);
    m_renderer.writeCapturedImages("capture");
    HideProcessDialog();
  }
  m_exitWhenIdle = true;
}

void NurvaView::StopUnfinishedPlayback() {
  std::printf("%s%s; stopping program.\n", view_msg::kPlaybackUnfinished, OpenPopupNote().c_str());
  std::fflush(stdout);
  m_exitCode = 1;
  m_framesAfterPlayback = kFramesAfterPlayback;  // from now on nothing is queued
  m_messages.Clear();
  m_confirmExit = false;
  m_exitRequested = true;
  // A question waiting in the nested loop goes on unanswered.
  StopSubLoop();
}

void NurvaView::OnAssertion() {
  if (!m_recordEvents) return;
  std::string message;
  if (!m_renderer.stopRecordingEvents(&message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    m_eventRecorderMessage = message;
    ShowMessage(message, console_msg::kErrorTitle, false, true);
  }
  m_recordEvents = false;
  SetTitle(view_msg::kTitle);
}

// [SECTION] Popups and the process dialog
bool NurvaView::AskQuestion(const std::string& title, const std::string& text) {
  m_messages.SetLastAnswer(QueueQuestion(text, title));
  return m_messages.LastAnswer() == kAnswerYes;
}

void NurvaView::MessagesBridge::GiveKeysToConsole() {
  if (m_view.m_menus.Shown(MenuWindow::kConsole)) ImGui::SetWindowFocus(kConsoleTitle);
}

// The question is the user's to answer in the console: "Please Wait" goes, whoever showed it.
void NurvaView::WaitForAnswer() {
  m_messages.SetCalculatingShown(false);
  HideProcessDialog();
  m_menus.SetShown(MenuWindow::kConsole, true);
  // Under a popup the keys come back to the console when it closes.
  if (!IsModalPopupOpen()) ImGui::SetWindowFocus(kConsoleTitle);
  m_renderer.SetAppUpdated(true);
}

// "Please Wait" is a modal popup at the head of the message queue, closed by its flag: while the
// engine works, the menus, windows and canvas tools take nothing, and keys only beep; but what is
// typed waits and comes when the work ends, so that a line typed ahead reaches the console; every
// key typed after it (F8 aside) waits with it and acts after it as it would in an idle window (an
// Escape closes the console once the lines before it ran). Held keys and buttons are released
// first, so that none stays down across the work. The start-up file's work is engine work like
// any other. Input is held from the start; the popup shows only
// once the work has lasted the frame cycle's delay (PumpEventsAndDraw), so that short work costs
// no frame.
void NurvaView::ShowProcessDialog(const std::string& text) { OpenProcessDialog(text, false); }

void NurvaView::OpenProcessDialog(const std::string& text, bool atOnce) {
  if (!m_messages.OpenProcessDialog(text, false)) return;
  m_renderer.holdInput([this](const SDL_Event& e) { return TypesLine(e); },
                       [](const SDL_Event& e) {
                         return e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING ||
                                (e.type == SDL_KEYDOWN && !ActsUnderPopup(e.key.keysym.sym));
                       });
  if (!m_canvasInFrame) {
    std::string message;
    if (!m_renderer.processKeyPressedAndMouseDownEvents(&message)) {
      std::fprintf(stderr, "%s\n", message.c_str());
      std::fflush(stderr);
    }
  }
  m_renderer.setPausePlayingEvents(true);
  m_renderer.setPauseRecordingEvents(true);
  m_renderer.SetAppUpdated(true);
  m_renderer.takeWindowChange();  // what came before the work is drawn by the frames after it
  m_frame.BeginWork(m_frame.Now());
  if (atOnce) ShowProcessPopup();
}

// Frames until the popup is on screen (two, as a rule; at most ten); the work's own frames keep it
// there.
void NurvaView::ShowProcessPopup() {
  if (!m_messages.ShowProcessPopup() || m_canvasInFrame) return;
  ++m_ownFrames;
  for (int i = 0; i < 10 && (i < 2 || !ModalPopupOnScreen()); ++i) DrawTimedFrame();
  --m_ownFrames;
}

// The dialog of a batch of stored commands or of a file load stays up through the engine's own
// calculation brackets; its owner hides it. Presses made during the work and not yet taken are
// dropped: they were meant for a window that did not take them. A key that acts under the popup
// is kept and acts after it, and so is what was typed (it comes after what the work held back).
// Frames take the popup away when it showed; without them the window takes in what the work
// changed at once, as their updates would, before the engine goes on.
void NurvaView::HideProcessDialog() {
  const bool popupShown = m_messages.ProcessPopupShown();
  if (!m_messages.CloseProcessDialog()) return;
  m_renderer.dropPendingPresses([this](const SDL_Event& e) {
    return (e.type == SDL_KEYDOWN && ActsUnderPopup(e.key.keysym.sym)) || TypesLine(e);
  });
  m_renderer.endHoldInput();
  m_renderer.setPausePlayingEvents(false);
  m_renderer.setPauseRecordingEvents(false);
  m_renderer.SetAppUpdated(true);
  if (popupShown) {
    DrawFrames(2);
  } else if (initializedNurva || initializingNurva) {
    KeepModelInStep();
  }
}

void NurvaView::ShowCalculatingDialog() {
  ShowProcessDialog(popup_msg::kCalculating);
  m_messages.SetCalculatingShown(true);
}

void NurvaView::EndFileLoad() {
  if (m_messages.CalculatingShown()) {
    m_messages.SetCalculatingShown(false);
    HideProcessDialog();
  }
  ENGbeep();
}

// Events every time; a frame only when one is due (FrameCycle): the engine yields after every row
// of a solve or a grid, and its work between frames is bounded by time, not by rows.
// Before "Please Wait" shows, no frame: the work's start shows it once due.
// A resize, an expose or a move is drawn at the next yield, whatever the pace: the window shows
// its new size (and the popup its new place) within a frame, and the cost of that frame, which
// makes the canvas image anew, does not set the pace of the frames after it. Not while events are
// recorded or played: the frames of a session must come alike when it is played again, whenever
// the window system's answer to a replayed resize comes.
void NurvaView::PumpEventsAndDraw() {
  m_renderer.getAndProcessEvents();
  if (m_canvasInFrame) return;
  const bool windowChanged = m_renderer.takeWindowChange() && !m_recordEvents && !m_playEvents;
  const double now = m_frame.Now();
  if (m_messages.ProcessDialogShown() && !m_messages.ProcessPopupShown()) {
    if (m_frame.PleaseWaitDue(now)) {
      ShowProcessPopup();
    } else if (windowChanged) {
      DrawTimedFrame(true);
    }
    return;
  }
  if (windowChanged) {
    DrawTimedFrame(true);
    return;
  }
  if (!m_frame.WorkFrameDue(now, m_renderer.timePerFrame)) return;
  DrawTimedFrame();
}

void NurvaView::DrawFrames(int count) {
  if (m_canvasInFrame) return;
  ++m_ownFrames;
  for (int i = 0; i < count; ++i) DrawTimedFrame();
  --m_ownFrames;
}

void NurvaView::DrawTimedFrame(bool windowChange) {
  const double start = m_frame.Now();
  m_renderer.drawFrame();
  m_frame.FrameDrawn(start, m_frame.Now(), windowChange);
}

void NurvaView::SetWorkClock(std::function<double()> clock) { m_frame.SetWorkClock(std::move(clock)); }

// [SECTION] Canvas and camera
bool NurvaView::SectionMode() const { return m_console && m_console->SectionMode(); }

void NurvaView::DrawModelLists() {
  if (m_arrays) m_arrays->Draw();
  // The places the last error message named: a magenta circle with a cross, over the model.
  constexpr std::int32_t kPlaceColor = 5, kPlaceMarkSize = 18;
  for (const std::complex<double>& place : m_namedPlaces) {
    m_canvas->SetPenColor(kPlaceColor);
    DrawCircleMarker(*m_canvas, place, kPlaceMarkSize);
    DrawCrossMarker(*m_canvas, place, kPlaceMarkSize);
  }
}

void NurvaView::MarkNamedPlaces(const std::string& text) {
  std::vector<std::complex<double>> places = PlacesInText(text);
  if (places.empty()) return;
  m_namedPlaces = std::move(places);
  m_namedPlacesStateTaken = false;
  ++m_namedPlacesCount;
  m_renderer.SetAppUpdated(true);
}

void NurvaView::CentreOnPlace(std::complex<double> place) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  m_canvas->Coordinates().GetStoredWindow(x1, y1, x2, y2);
  const double halfWidth = (x2 - x1) / 2, halfHeight = (y2 - y1) / 2;
  m_camera->ZoomToCanvasWindow(place.real() - halfWidth, place.imag() - halfHeight, place.real() + halfWidth,
                               place.imag() + halfHeight);
}

// What the model lists draw changes only with input (tools, panels, menus, keys), with an engine
// run, or with the lists' and values' own changes and the layer shown. While any of these is less
// than a few frames old (a typed command changes the lists in a later frame) the generation moves
// on every frame, and the canvas has the lists draw again; it keeps its meshes when the lines come
// out the same.
std::uint64_t NurvaView::ModelLinesGeneration() {
  constexpr int kSettleFrames = 10;
  const int frame = m_renderer.getFrameNumber();
  // The marks of named places go once the model changes after they were first drawn.
  const std::uint64_t model[2] = {m_values ? m_values->MarkCount() : 0,
                                  m_arrays ? std::uint64_t{m_arrays->PushCount()} + m_arrays->RebuildCount() : 0};
  if (!m_namedPlaces.empty()) {
    if (!m_namedPlacesStateTaken) {
      std::copy(std::begin(model), std::end(model), std::begin(m_namedPlacesModelState));
      m_namedPlacesStateTaken = true;
    } else if (!std::equal(std::begin(model), std::end(model), std::begin(m_namedPlacesModelState))) {
      m_namedPlaces.clear();
      ++m_namedPlacesCount;
      if (m_console) m_console->ClearNamedPlaces();
    }
  }
  const std::uint64_t state[5] = {
      m_console ? m_console->EngineRuns() : 0, model[0], model[1],
      initializedNurva && m_values ? static_cast<std::uint64_t>(m_values->Layer()) : 0, m_namedPlacesCount};
  const bool engineRunning = m_console && m_console->InsideEngine();
  if (engineRunning || !std::equal(std::begin(state), std::end(state), std::begin(m_seenModelState))) {
    m_lastModelActivityFrame = frame;
    std::copy(std::begin(state), std::end(state), std::begin(m_seenModelState));
  }
  const int lastActivity = std::max(m_lastModelActivityFrame, m_renderer.getLastEventFrameNumber());
  if (frame <= lastActivity + kSettleFrames || !initializedNurva) ++m_modelLinesGeneration;
  return m_modelLinesGeneration;
}

// Before the engine's initialisation the next frame update fits the camera (the window is marked
// as the engine's).
void NurvaView::OnCanvasWindowSet() {
  if (!initializedNurva || !m_camera) return;
  SyncCameraToCanvas();
  SyncCanvasToCamera();
}

void NurvaView::FatalStop(const std::string& message) { DumpModelAndStop(message); }

// [SECTION] Dialogs
void NurvaView::DrawDialogs() {
  // Below the menu bar, at the top without it.
  m_dialogs.DrawDialogs(m_escapePressed, m_menus.Top(), m_console->WindowFocused());
}

void NurvaView::OnLayerChanged() {
  if (m_arrays) m_arrays->Redraw();
  m_dialogs.LayerChanged();
}

// The one path of the dialogs' popups.
void NurvaView::DialogsBridge::ShowDialogMessage(const std::string& text, const std::string& title) {
  m_view.ShowMessage(text, title, false, true);
}

int NurvaView::DialogsBridge::AskQuestion(const std::string& title, const std::string& text) {
  m_view.AskQuestion(title, text);
  return m_view.m_messages.LastAnswer();
}

bool NurvaView::DialogsBridge::SectionMode() const { return m_view.m_console->SectionMode(); }
bool NurvaView::DialogsBridge::ExitTrace() { return m_view.m_console->ExitTrace(); }
void NurvaView::DialogsBridge::EnterTrace() { m_view.m_console->EnterTrace(); }
bool NurvaView::DialogsBridge::InsideEngine() const { return m_view.m_console->InsideEngine(); }
void NurvaView::DialogsBridge::AddConsoleLine(const std::string& text) { m_view.m_console->AddLine(text); }
void NurvaView::DialogsBridge::ScrollConsoleToEnd() { m_view.m_console->ScrollToBottom(); }

// [SECTION] Modes, titles and files
void NurvaView::FilesBridge::ShowFileError(const std::string& text, bool wait) {
  m_view.ShowUserMessage(text, popup_msg::kErrorTitle, false, wait, wait, nullptr);
}

bool NurvaView::FilesBridge::SectionBusy() const {
  return m_view.SectionMode() || (m_view.m_console && m_view.m_console->SectionInput());
}

bool NurvaView::ModesBridge::SectionBusy() const {
  return m_view.m_console->SectionMode() || m_view.m_console->SectionInput();
}

void NurvaView::ModesBridge::ShowModeError(const std::string& text) {
  m_view.ShowMessage(text, console_msg::kErrorTitle, false, true);
}

void NurvaView::ModesBridge::ModeChanged(bool resultsMode, bool activity) {
  m_view.m_canvas->SetBackgroundColor(resultsMode ? 0 : 3);
  m_view.UpdateWindowTitle(m_view.m_modelFileName);
  m_view.m_files->OnModeChanged(resultsMode);
  if (!activity) return;
  m_view.m_canvas->SetPlotOverlay(resultsMode);
  m_view.m_canvas->SetTraceOverlay(resultsMode);
  if (m_view.m_console->InsideEngine()) return;
  if (resultsMode) {
    m_view.m_console->EnterTrace();
  } else {
    m_view.m_console->ExitTrace();
  }
}

void NurvaView::SetTitle(const std::string& title) {
  m_windowTitle = title;
  m_renderer.setWindowTitle(title);
}

void NurvaView::UpdateWindowTitle(const std::filesystem::path& path) {
  m_modelFileName = path.string().substr(0, kModelPathLimit);
  SetTitle(ModeWindowTitle(IsResultsMode() ? view_msg::kResultsModeTitle : view_msg::kInputModeTitle,
                           m_modelFileName));
}

namespace {

std::string Formatted(const char* format, const std::string& path) {
  const int n = std::snprintf(nullptr, 0, format, path.c_str());
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, path.c_str());
  return text;
}

}  // namespace

void NurvaView::OpenModelFile(const std::filesystem::path& path) {
  // Looked at first: the engine would wait for ever on a named pipe.
  if (const std::string problem = ReadProblem(path); !problem.empty()) {
    ShowMessage(WithReason(Formatted(view_msg::kCouldNotOpenModel, path.string()), problem), console_msg::kErrorTitle,
                false, true);
    return;
  }
  // The lists as the engine holds the model, so that what the file adds shows against them.
  const auto sync = [this] {
    if (m_values->AnyChanged()) m_arrays->ToNURVA();
    if (m_arrays->AnyEngineChanged() != 0) m_arrays->FromNURVA();
  };
  sync();
  // The file runs into the model in the window: said first, with the choice to start afresh
  // (after the question about the work not saved) or to leave it.
  const std::string fileName = path.filename().string();
  if (HoldsElements(*m_arrays)) {
    if (!AskQuestion(view_msg::kOpenIntoTitle, Formatted(view_msg::kOpenIntoQuestion, fileName))) {
      if (m_messages.LastAnswer() != kAnswerNo ||
          !AskQuestion(view_msg::kStartAfreshTitle, Formatted(view_msg::kStartAfreshQuestion, fileName))) {
        return;
      }
      ENGresetmodel();
    }
    sync();
  }
  const std::vector<ElementPlace> before = ElementPlacesOf(*m_arrays);
  m_console->LoadFileIntoNURVA(path, [this, &before] {
    if (before.empty()) return std::string();
    if (m_arrays->AnyEngineChanged() != 0) m_arrays->FromNURVA();
    const std::vector<ElementPlace> added = AddedAtTakenPlaces(before, ElementPlacesOf(*m_arrays));
    const std::string text = AddedAtTakenPlacesText(added);
    // Every one in the console too (the popup names the first few).
    if (!added.empty()) m_console->AddLine(text.substr(0, text.find('\n')));
    for (const std::string& line : AddedAtTakenPlacesLines(added)) m_console->AddLine("  " + line);
    return text;
  });
  UpdateWindowTitle(path);
  m_modelFileUnconfirmed = m_console->ErrorCount() > 0;
}

void NurvaView::SaveModel() {
  if (m_modelFileName.empty()) {
    SaveModelWithBrowser("Save", false);
    return;
  }
  // A file the model was not read from whole (a data file opened by mistake) is never replaced
  // without the question.
  if (m_modelFileUnconfirmed) {
    SaveAfterQuestion(m_modelFileName, false, true);
    return;
  }
  // The writer replaces the file only once the new text is complete and reports its own failures;
  // the name is looked at, never opened (a named pipe would wait for a reader).
  const std::string path = m_modelFileName;
  if (const std::string problem = ReplaceProblem(path); !problem.empty()) {
    ShowMessage(WithReason(Formatted(view_msg::kCouldNotOverwrite, path), problem), console_msg::kErrorTitle, false,
                true);
    return;
  }
  m_arrays->WriteModelFile(path);
}

void NurvaView::SetSmoothLines(bool on) {
  m_frame.SetSmoothLines(on);
  m_renderer.SetAppUpdated(true);
}

bool NurvaView::MenusBridge::ConsoleFocused() const { return m_view.m_console->WindowFocused(); }

void NurvaView::MenusBridge::ExitFromMenu() {
  m_view.m_exitRequested = true;
  m_view.m_renderer.SetAppUpdated(true);
}

void NurvaView::MenusBridge::TestDumpModel() {
  m_view.m_testDumpModel = true;
  DumpModelAndStop(view_msg::kTestDumpModel);
}

void NurvaView::SaveWithOverwriteCheck(const std::filesystem::path& path, bool selectionOnly) {
  SaveAfterQuestion(path, selectionOnly, ENGoverwritefiles() == 0);
}

void NurvaView::SaveAfterQuestion(const std::filesystem::path& path, bool selectionOnly, bool ask) {
  const std::string name = path.string();
  // Looked at, not opened: opening a named pipe waits for a writer.
  if (ask && NameExists(path)) {
    const std::string question = m_testing ? std::string(view_msg::kOverwriteQuestionTesting)
                                           : Formatted(view_msg::kOverwriteQuestion, name);
    if (!AskQuestion(view_msg::kOverwriteTitle, question)) return;
  }
  // The writer reports a failure in its own popup and leaves the old file as it was.
  const bool written = selectionOnly ? m_arrays->WriteSelectedModelFile(name) : m_arrays->WriteModelFile(name);
  if (!written) return;
  UpdateWindowTitle(path);
  m_modelFileUnconfirmed = selectionOnly;
}

}  // namespace aem
