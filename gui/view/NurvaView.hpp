// The application view: the one object of the program. It embeds the render engine's loop, owns
// the console, the layer value cache and the model lists, and binds its handlers to the loop. It
// composes components with state of their own: the files and the basemap
// (gui/view/FilesAndBasemap), the camera (gui/view/ViewCamera), the messages and questions
// (gui/view/ViewMessages), the modes and tools (gui/view/ModesAndTools), the dialogs
// (gui/view/ViewDialogs) and the menus and windows (gui/view/ViewMenus); each reaches the view
// through a small host interface. Setup (NurvaSetup.cpp) turns a constructed view into a running
// one; the frame handlers are in NurvaFrame.cpp.
//
// Index:
//   [SECTION] NurvaView
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "gui/widgets/NurvaPopups.hpp"
#include "gui/core/BasemapGeometry.hpp"
#include "gui/core/Canvas.hpp"
#include "gui/core/MessageQueue.hpp"
#include "gui/core/ModelLists.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/UiSink.hpp"
#include "gui/core/UserMessages.hpp"
#include "gui/dialogs/DialogHost.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/tools/Tools.hpp"
#include "gui/view/FilesAndBasemap.hpp"
#include "gui/view/FrameCycle.hpp"
#include "gui/view/ModesAndTools.hpp"
#include "gui/view/ViewDialogs.hpp"
#include "gui/view/ViewMenus.hpp"
#include "gui/view/ViewCamera.hpp"
#include "gui/view/ViewTexts.hpp"
#include "gui/view/ViewMessages.hpp"
#include "sre/CachedImage.hpp"
#include "sre/Camera.hpp"
#include "sre/Color.hpp"
#include "sre/SDLRenderer.hpp"

namespace sre {
class Framebuffer;
class Material;
class Mesh;
class RenderPass;
class Texture;
}

namespace aem {

class NurvaConsoleWindow;
class Values_c;
class PlotDialog;
class GridDialog;
class SolveDialog;
class LayerWindow;
class FileBrowser;
struct Settings;

// What the mouse handler hands the current tool.
enum class ToolMouse { kLeftDown, kRightDown, kLeftUp, kRightUp, kMoved };

// [SECTION] NurvaView
class NurvaView : public UiSink, public MessageSink, public CanvasHost, public PanelHost, public ToolViewHost {
 public:
  NurvaView();
  virtual ~NurvaView();
  NurvaView(const NurvaView&) = delete;
  NurvaView& operator=(const NurvaView&) = delete;

  // Program entry's steps.
  void StartEventLoop() { m_renderer.startEventLoop(); }
  // The window, the engine's set-up and the tools from the settings; false, with the reason
  // written, when no window with OpenGL 3.3 could be made (the program then ends with code 1).
  bool Setup(const Settings& settings);
  // Why the last Setup made no window, as it was written (empty when the window was made).
  const sre::SDLRenderer::InitError& SetupError() const { return m_setupError; }

  // Frame cycle.
  void FrameUpdate(float deltaTimeSec);
  void FrameRender();
  void InitializeNURVA();
  void StoreNURVACommand(const std::string& command);
  void RunStoredNURVACommand();

  // Nested loop and exit.
  // The view's own nested loop (a question waits for its answer); one level, never while the
  // frame render is drawing or the console runs the nested loop.
  void StartSubLoop();
  void StopSubLoop();
  // A question can wait for its answer here: StartSubLoop would run.
  bool CanWaitForAnswer() const;
  void RequestExit() override;
  void ConfirmExit();
  // A hidden playback that ended with the program still running: exit code 1, nothing waits.
  void StopUnfinishedPlayback();
  void OnAssertion() override;

  // Modes, titles and files.
  bool IsInputMode() const override { return m_modes.IsInputMode(); }
  bool IsResultsMode() const override { return m_modes.IsResultsMode(); }
  void UpdateWindowTitle(const std::filesystem::path& path);
  // Feeds a model file to the engine; a file that is not a readable regular file is refused with
  // the reason. A file read with errors still names the model, but Save asks before replacing it.
  void OpenModelFile(const std::filesystem::path& path);
  // Asks "Overwrite File?" when something has the name (looked at, never opened), then writes.
  void SaveWithOverwriteCheck(const std::filesystem::path& path, bool selectionOnly);
  // Brackets around the model lists' pushes from the engine's callbacks.
  void BeginViewUpdate() { ++m_viewUpdateDepth; }
  void EndViewUpdate() {
    if (m_viewUpdateDepth > 0) --m_viewUpdateDepth;
  }
  void RequestCapture() {
    m_frame.RequestCapture();
    m_renderer.SetAppUpdated(true);
  }
  void UpdateDisplayScale(float scale);
  // Every window that places itself on its first draw (console, Shortcuts, Transform Basemap,
  // layer, solve, grid and plot windows, the toolbars with their tools' options and the property
  // panels) does so again on its next draw.
  void PlaceWindowsAgain();

  // Keyboard and mouse (ViewInput.cpp). Key events reach the view when the widgets do not want the
  // keyboard or the key is a hot key; mouse events when the widgets do not want the mouse.
  void OnKey(const SDL_Event& e);
  // The key that acts under a modal popup ("Please Wait" too): F8, the capture.
  static bool ActsUnderPopup(SDL_Keycode key);
  // A key or character that types or ends a line (no shortcut): under "Please Wait" it waits for
  // the work to end and then goes where the keys go, as typed.
  bool TypesLine(const SDL_Event& e) const;
  void OnMouse(const SDL_Event& e);
  // The window's close request: refused with a beep while a modal popup is open.
  void OnQuit();
  void OnWindowChanged();
  // F12: every tool and dialog window is hidden (not the Transform Basemap window); Shift+F12 also
  // the menu bar.
  void HideDialogs() override;
  void HideAllDialogs() override;
  // The world point under a window pixel (origin at the top left).
  // The point under a window pixel, in map coordinates.
  glm::dvec2 WorldPoint(const glm::vec2& pixel);
  // Mouse events for the current tool: nothing takes them until the tools exist.
  void ForwardMouseToTool(ToolMouse kind, const glm::dvec2& world, bool leftHeld);

  // Menus and the windows shown (gui/view/ViewMenus.hpp).
  ViewMenus& Menus() { return m_menus; }
  // The "Save" item: a model without a file name goes to the browser; a name the model was neither
  // read from nor saved to whole is saved as by Save As, with the question even when files are
  // overwritten without asking; otherwise the file is replaced, or "Could not overwrite '%s'." with
  // the reason when a directory has its name.
  void SaveModel();
  // "Number of Layers to Show": clamped to 1 .. the engine's maximum and to at least the model's
  // layers, with the messages; handed to the layer window. Returns the value taken.
  std::int32_t SetNumLayersToShow(std::int32_t n) { return m_menus.SetNumLayersToShow(n); }
  // A brightness field's value (clamped to 0..150 percent) becomes its mode's basemap colour.
  int SetBasemapBrightness(bool resultsMode, int percent) {
    return m_files->SetBasemapBrightness(resultsMode, percent);
  }
  // The line-width choice (0 Thin, 1 Medium, 2 Thick) to the canvas pen (modifier 2, 3, 4).
  void ApplyLineWidth() { m_menus.ApplyLineWidth(); }
  void SetSmoothLines(bool on);
  void SetAutoPlotAfterGrid(bool on) { m_menus.SetAutoPlotAfterGrid(on); }
  void SetShowToolTips(bool on) { m_menus.SetShowToolTips(on); }
  void SetTransformBasemapShown(bool on) { m_menus.SetTransformBasemapShown(on); }

  // Modes (gui/view/ModesAndTools.hpp).
  ModesAndTools& Modes() { return m_modes; }
  void SetInputMode() { m_modes.SetInputMode(); }
  void SetResultsMode() { m_modes.SetResultsMode(); }
  void ToggleInputMode() override { m_modes.ToggleInputMode(); }
  void ToggleResultsMode() override { m_modes.ToggleResultsMode(); }
  bool HasCursorTool() const { return m_modes.HasCursorTool(); }
  bool HasCursor() const override { return HasCursorTool(); }
  // The engine switched its TRACE cursor off: the current tool's mark goes.
  void CursorOff() override { m_modes.CursorOff(); }

  // Messages and questions: queued, drawn one at a time by the frame render (ShowMessages). Every
  // message the user sees goes through ShowUserMessage: front puts it before those queued;
  // waitForUser returns only once both queues are empty (never inside the frame render, a nested
  // loop or the console's loop); a popup without OK closes when *closeFlag turns false.
  void ShowUserMessage(const std::string& text, const std::string& title, bool front, bool waitForUser, bool showOk,
                       bool* closeFlag) {
    if (title == console_msg::kErrorTitle) MarkNamedPlaces(text);
    m_messages.ShowUserMessage(text, title, front, waitForUser, showOk, closeFlag);
  }
  // The places an error message names (PlacesInText) are marked on the canvas until the model
  // changes; a message naming none leaves the marks of the last one.
  void MarkNamedPlaces(const std::string& text);
  const std::vector<std::complex<double>>& NamedPlaces() const { return m_namedPlaces; }
  // The view centred on the place (map coordinates), its extent kept.
  void CentreOnPlace(std::complex<double> place);
  void ShowUserMessage(const std::string& text, const std::string& title, bool wait, bool okButton) override {
    ShowUserMessage(text, title, false, wait, okButton, nullptr);
  }
  // An "Error" message of a run of stored commands that does not wait is kept for the run's one
  // popup (RunStoredNURVACommand).
  void ShowMessage(const std::string& text, const std::string& title, bool wait, bool okButton) override {
    if (m_gatheringErrors && !wait && title == console_msg::kErrorTitle) {
      m_gatheredErrors.push_back(text);
      return;
    }
    ShowUserMessage(text, title, false, wait, okButton, nullptr);
  }
  // A yes/no question before those queued: kAnswerYes, kAnswerNo, or kAnswerNone when it could not
  // wait (inside the frame render); the answer then comes once through GetQuestionAnswer(name).
  int QueueQuestion(const std::string& text, const std::string& name) { return m_messages.QueueQuestion(text, name); }
  int GetQuestionAnswer(const std::string& name) { return m_messages.TakeAnswer(name); }
  // Blocking form: true for yes (the messages keep the answer).
  bool AskQuestion(const std::string& title, const std::string& text) override;
  void ShowMessages() { m_messages.ShowMessages(); }
  bool MessagesPending() const { return m_messages.MessagesPending(); }
  bool QuestionsPending() const { return m_messages.QuestionsPending(); }
  const MessageQueue& Messages() const { return m_messages.Queue(); }
  // The messages and questions (gui/view/ViewMessages.hpp).
  ViewMessages& MessagesAndQuestions() { return m_messages; }
  bool IsProcessDialogShown() const { return m_messages.ProcessDialogShown(); }
  bool IsProcessPopupShown() const { return m_messages.ProcessPopupShown(); }
  // Property dialogs of model objects: pushed, and drawn newest only while no popup is queued.
  void SetupStandardModalDialog(ModalDialog* object) { m_dialogs.SetupStandardModalDialog(object); }
  void DrawModalDialogs() { m_dialogs.DrawModalDialogs(); }

  // Canvas and camera.
  GraphicsWindow& Canvas() { return *m_canvas; }
  // The camera (gui/view/ViewCamera.hpp).
  ViewCamera& Camera() { return *m_camera; }
  void SyncCameraToCanvas() { m_camera->SyncCameraToCanvas(); }
  void SyncCanvasToCamera() { m_camera->SyncCanvasToCamera(); }
  // Shows the world rectangle (a zoom box, a basemap's extent): false, and nothing changes, for
  // a degenerate one.
  bool ZoomToCanvasWindow(double x1, double y1, double x2, double y2) {
    return m_camera->ZoomToCanvasWindow(x1, y1, x2, y2);
  }
  void DragCamera(const glm::dvec2& anchor, const glm::dvec2& world) { m_camera->Drag(anchor, world); }
  void ZoomCamera(float steps) { m_camera->Zoom(steps); }
  glm::vec2 GetWindowSize() { return m_camera->WindowSize(); }
  // CanvasHost
  bool SectionMode() const override;
  bool ResultsMode() const override { return IsResultsMode(); }
  // The model lists draw into the canvas's model lines, when their generation changed.
  void DrawModelLists() override;
  std::uint64_t ModelLinesGeneration() override;
  void OnCanvasWindowSet() override;
  [[noreturn]] void FatalStop(const std::string& message) override;

  // Mouse tools (ViewTools.cpp). The canvas's mouse events in world coordinates go to the current
  // toolkit's current tool: button 1 left, 3 right; each answers whether a tool took the event.
  bool ToolMouseDown(double x, double y, int button) { return m_modes.ToolMouseDown(x, y, button); }
  bool ToolMouseMove(double x, double y, bool leftHeld) { return m_modes.ToolMouseMove(x, y, leftHeld); }
  bool ToolMouseUp(double x, double y, int button) { return m_modes.ToolMouseUp(x, y, button); }
  // The object's property panel, drawn from the next frame on while it is the newest modal dialog.
  void OpenPropertyDialog(AEMObject_c* object) { m_dialogs.OpenPropertyDialog(object); }
  // The panel host of the view's model lists.
  void OpenPanel(AEMObject_c* object) override { OpenPropertyDialog(object); }
  void ClosePanel(AEMObject_c* object) override { m_dialogs.ClosePropertyDialogs(object); }
  // The view host of its toolkits (ViewTools.cpp).
  void PanCamera(double x, double y) override;
  void ZoomCameraSteps(std::int32_t steps) override { ZoomCamera(static_cast<float>(steps)); }
  void BeginToolCursor(int kind) override;
  void EndToolCursor(int kind) override;
  bool* PendingEscape() override { return &m_escapePressed; }
  // The frame render's part for the tools: the shown toolbars and the current tool's options.
  void DrawToolbars();
  void DrawToolOverlay() override { m_modes.DrawToolOverlay(); }
  void GetCoordinate(double& x, double& y) override { m_modes.GetCoordinate(x, y); }
  Toolkit_c* CurrentToolkit() const { return m_modes.CurrentToolkit(); }

  // The solve, grid and plot dialogs and the layer window (gui/view/ViewDialogs.hpp).
  void OpenSolveDialog() { m_dialogs.Open(DialogWindow::kSolve); }
  void OpenGridDialog() { m_dialogs.Open(DialogWindow::kGrid); }
  void OpenPlotDialog() { m_dialogs.Open(DialogWindow::kPlot); }
  ViewDialogs& Dialogs() { return m_dialogs; }
  // The frame render's part for them: the automatic plot after a grid, then each shown window.
  void DrawDialogs();
  void ResetPlots() override { m_dialogs.ResetPlots(); }
  void OnLayerChanged() override;
  void MainMenuEntered() override { m_dialogs.MainMenuEntered(IsInputMode()); }
  void SetGridChanged() override { m_dialogs.SetGridChanged(true); }
  // Also called SetContourResult: the plot's result goes to the plot dialog unchanged.
  void ContoursPlotted(bool useDefault, std::int32_t count, float first, float step, float last) override {
    m_dialogs.ContoursPlotted(useDefault, count, first, step, last);
  }
  void StoreGrid(std::int32_t increments) override { m_dialogs.StoreGrid(increments); }
  void SetGridType(std::int32_t kind) override { m_dialogs.SetGridType(kind); }
  void RefreshGridInfo() override { m_dialogs.RefreshGridInfo(); }

  // What the console and the callbacks ask of the view.
  bool SetupDone() const override { return m_setupDone; }
  bool EngineInitialised() const override { return initializedNurva; }
  bool CalculatingShown() const override { return m_messages.CalculatingShown(); }  // UiSink and CanvasHost
  // The model checks that highlight what must stay out of the engine, silently (ViewTools.cpp).
  void CheckModelBeforeCommand() override;
  bool RunningStoredCommand() const override { return m_frame.Running(); }
  bool ExitRequested() const override { return m_exitRequested; }
  bool Hidden() const override { return m_hidden; }
  bool TestDumpModel() const override { return m_testDumpModel; }
  void SetExitCode(int code) override { m_exitCode = code; }
  void ShowProcessDialog(const std::string& text) override;
  void HideProcessDialog() override;
  void ShowCalculatingDialog() override;
  void EndFileLoad() override;
  void WaitForAnswer() override;
  void PumpEventsAndDraw() override;
  void DrawFrames(int count) override;
  // The clock that paces the frames drawn while the engine works and times "Please Wait" (seconds;
  // none: the steady clock, or while events are recorded or played a clock that counts readings).
  void SetWorkClock(std::function<double()> clock);
  void MarkViewUpdating() override { m_viewUpdating = 1; }
  // Results mode with its tool window (after a solve); nothing in results mode.
  void SwitchToResultsMode() { m_modes.SwitchToResultsMode(); }
  void ToggleConsole() override { m_menus.Toggle(MenuWindow::kConsole); }
  void ToggleShortcuts() override { m_menus.Toggle(MenuWindow::kShortcuts); }
  void ToggleDemoWindow() override { m_menus.Toggle(MenuWindow::kDemo); }
  void ToggleMainMenuBar() override { m_menus.Toggle(MenuWindow::kMainMenuBar); }

  sre::SDLRenderer& Renderer() { return m_renderer; }
  NurvaConsole& Console() { return *m_console; }
  int ExitCode() const { return m_exitCode; }
  const std::string& WindowTitle() const { return m_windowTitle; }

  // [Files] The files and the basemap (gui/view/FilesAndBasemap.hpp).
  FilesAndBasemap& Files() { return *m_files; }
  void OpenModelWithBrowser() { m_files->OpenModelWithBrowser(); }
  void SaveModelWithBrowser(const std::string& title, bool selectionOnly) {
    m_files->SaveModelWithBrowser(title, selectionOnly);
  }
  // Refused in section mode (and while the console takes a section's input).
  void LoadBasemapWithBrowser() { m_files->LoadBasemapWithBrowser(); }
  // Nothing without a basemap; refused in section mode.
  void ToggleBasemap() override { m_files->ToggleBasemap(); }

  // What a window test drives and reads besides the methods above (ViewDriver in the tests).
  enum class Window { kConsole, kShortcuts, kInputTools, kResultsTools, kDemo, kMainMenuBar };
  bool Shown(Window w) const;
  void SetShown(Window w, bool on);
  // The program ends once the message queues are empty.
  bool ExitWhenIdle() const { return m_exitWhenIdle; }
  void SetConfirmExit(bool on) { m_confirmExit = on; }
  void SetHidden(bool on) { m_hidden = on; }
  void SetTesting(bool on) { m_testing = on; }
  bool ContextMenuEnabled() const { return m_menus.ContextMenuEnabled(); }
  ArrayContainer_c& Lists() { return *m_arrays; }
  void ReplaceLists(std::unique_ptr<ArrayContainer_c> lists) { m_arrays = std::move(lists); }
  SolveDialog* GetSolveDialog() { return m_dialogs.Solve(); }
  GridDialog* GetGridDialog() { return m_dialogs.Grid(); }
  PlotDialog* GetPlotDialog() { return m_dialogs.Plot(); }
  LayerWindow* GetLayerWindow() { return m_dialogs.Layers(); }
  Toolkit_c* InputToolkit() const { return m_modes.InputToolkit(); }
  glm::ivec2 WindowSize() const { return m_frame.WindowSize(); }
  bool SmoothLines() const { return m_frame.SmoothLines(); }
  // The canvas image kept between frames (made on first use).
  sre::CachedImage& CanvasImage() { return m_frame.CanvasImage(); }
  int LineWidthIndex() const { return m_menus.LineWidthIndex(); }
  void SetAutoToggleResultsActivity(bool on) { m_modes.SetAutoToggleResultsActivity(on); }
  const std::deque<std::string>& StoredCommands() const { return m_frame.Commands(); }
  bool GridChanged() const { return m_dialogs.GridChanged(); }
  const std::string& ModelFileName() const { return m_modelFileName; }
  void SetModelFileName(const std::string& path) { m_modelFileName = path; }

 protected:
  // The answer a replaced AskQuestion gives (0 yes, 1 no, 2 none), as the dialogs read it.
  void SetLastAnswer(int answer) { m_messages.SetLastAnswer(answer); }

 private:
  bool PlaybackUnfinished() const { return m_framesAfterPlayback >= kFramesAfterPlayback; }
  // Writes the model (or the selection) to path, after "Overwrite File?" when ask and something
  // has the name; a whole model saved makes path the model's confirmed file.
  void SaveAfterQuestion(const std::filesystem::path& path, bool selectionOnly, bool ask);

  // What the dialogs ask of the view.
  class DialogsBridge : public DialogsHost {
   public:
    explicit DialogsBridge(NurvaView& v) : m_view(v) {}
    void RequestFrame() override { m_view.m_renderer.SetAppUpdated(true); }
    void QueueCommand(const std::string& command) override { m_view.StoreNURVACommand(command); }
    void ShowDialogMessage(const std::string& text, const std::string& title) override;
    int AskQuestion(const std::string& title, const std::string& text) override;
    int TakeAnswer(const std::string& title) override { return m_view.GetQuestionAnswer(title); }
    bool SectionMode() const override;
    bool ExitTrace() override;
    void EnterTrace() override;
    bool EngineInitialised() const override { return m_view.initializedNurva; }
    bool InsideEngine() const override;
    void SwitchToResultsMode() override { m_view.SwitchToResultsMode(); }
    void AddConsoleLine(const std::string& text) override;
    void ScrollConsoleToEnd() override;
    void OnLayerChanged() override { m_view.OnLayerChanged(); }
    GraphicsWindow* Canvas() override { return m_view.m_canvas.get(); }

   private:
    NurvaView& m_view;
  };

  // The console's nested loop: the render engine's one nested loop, refused while the frame render
  // draws or the view runs a nested loop of its own.
  class ConsolePump : public EventPump {
   public:
    explicit ConsolePump(NurvaView& v) : m_view(v) {}
    // A frame is due at once: the console shows that it waits, and a hidden or unfocused console
    // ends the wait in its draw.
    void StartSubLoop() override {
      m_view.m_renderer.SetAppUpdated(true);
      m_view.m_renderer.startEventSubLoop();
    }
    void StopSubLoop() override { m_view.m_renderer.stopEventSubLoop(); }
    bool MayNest() const override {
      return !m_view.m_canvasInFrame && !m_view.m_subLoopRunning && m_view.m_renderer.isRunning();
    }

   private:
    NurvaView& m_view;
  };

  // What the files and the basemap ask of the view.
  class FilesBridge : public FilesHost {
   public:
    explicit FilesBridge(NurvaView& v) : m_view(v) {}
    void RequestFrame() override { m_view.m_renderer.SetAppUpdated(true); }
    void ShowFileError(const std::string& text, bool wait) override;
    void ShowProcessDialog(const std::string& text) override { m_view.OpenProcessDialog(text, true); }
    void HideProcessDialog() override { m_view.HideProcessDialog(); }
    bool SectionBusy() const override;
    bool SectionMode() const override { return m_view.SectionMode(); }
    bool IsInputMode() const override { return m_view.IsInputMode(); }
    bool IsResultsMode() const override { return m_view.IsResultsMode(); }
    void OpenModelFile(const std::filesystem::path& path) override { m_view.OpenModelFile(path); }
    void SaveWithOverwriteCheck(const std::filesystem::path& path, bool selectionOnly) override {
      m_view.SaveWithOverwriteCheck(path, selectionOnly);
    }
    void FitCameraToCanvas() override { m_view.m_camera->RequestFit(); }

   private:
    NurvaView& m_view;
  };

  // What the messages and questions ask of the view.
  class MessagesBridge : public MessagesHost {
   public:
    explicit MessagesBridge(NurvaView& v) : m_view(v) {}
    void RequestFrame() override { m_view.m_renderer.SetAppUpdated(true); }
    bool Closing() const override { return m_view.m_exitWhenIdle || m_view.PlaybackUnfinished(); }
    bool PlaybackUnfinished() const override { return m_view.PlaybackUnfinished(); }
    void StartSubLoop() override { m_view.StartSubLoop(); }
    bool SubLoopRunning() const override { return m_view.m_subLoopRunning; }
    void StopSubLoop() override { m_view.StopSubLoop(); }
    void GiveKeysToConsole() override;
    void CentreOn(std::complex<double> place) override { m_view.CentreOnPlace(place); }

   private:
    NurvaView& m_view;
  };

  // What the modes and tools ask of the view.
  class ModesBridge : public ModesHost {
   public:
    explicit ModesBridge(NurvaView& v) : m_view(v) {}
    void RequestFrame() override { m_view.m_renderer.SetAppUpdated(true); }
    bool SectionBusy() const override;
    void ShowModeError(const std::string& text) override;
    void ModeChanged(bool resultsMode, bool activity) override;

   private:
    NurvaView& m_view;
  };

  // What the menus ask of the view.
  class MenusBridge : public MenusHost {
   public:
    explicit MenusBridge(NurvaView& v) : m_view(v) {}
    void RequestFrame() override { m_view.m_renderer.SetAppUpdated(true); }
    void ShowMessage(const std::string& text, const std::string& title, bool wait) override {
      m_view.ShowUserMessage(text, title, false, wait, true, nullptr);
    }
    void QueueQuestion(const std::string& text, const std::string& title) override {
      m_view.QueueQuestion(text, title);
    }
    int TakeAnswer(const std::string& title) override { return m_view.GetQuestionAnswer(title); }
    FilesAndBasemap& Files() override { return *m_view.m_files; }
    GraphicsWindow& Canvas() override { return *m_view.m_canvas; }
    ArrayContainer_c& Lists() override { return *m_view.m_arrays; }
    bool ConsoleFocused() const override;
    void SaveModel() override { m_view.SaveModel(); }
    bool EventsRunning() const override { return m_view.m_recordEvents || m_view.m_playEvents; }
    void StopRecordingEvents() override { m_view.OnAssertion(); }
    void ExitFromMenu() override;
    void TestDumpModel() override;
    bool SmoothLines() const override { return m_view.m_frame.SmoothLines(); }
    void SetSmoothLines(bool on) override { m_view.SetSmoothLines(on); }

   private:
    NurvaView& m_view;
  };

  void CreateDialogs();
  void CreateTools();
  // The kinds' handler tables of the model lists and the objects' panels (ViewTools.cpp).
  void UseObjectKinds();
  void SetTitle(const std::string& title);
  // One frame drawn by the view itself, its end and cost told to the frame cycle's pace.
  // windowChange: drawn for a change of the window (FrameCycle::FrameDrawn).
  void DrawTimedFrame(bool windowChange = false);
  // "Please Wait" opened, input held; its popup at once (the view's own work, which draws no
  // frames meanwhile) or once the engine's work has lasted the delay.
  void OpenProcessDialog(const std::string& text, bool atOnce);
  void ShowProcessPopup();
  // The frame update's exchange of the model between the window and the engine.
  void KeepModelInStep();

  std::string m_windowTitle;
  bool m_canvasInFrame = false;  // the frame render's pass is open
  int m_ownFrames = 0;           // DrawFrames is drawing: no engine run starts in these frames
  // The model lines' generation and what it was last compared with (ModelLinesGeneration).
  std::uint64_t m_modelLinesGeneration = 0;
  std::uint64_t m_seenModelState[5] = {};
  // The places the last error message named, marked on the canvas, and the model's state when they
  // were first drawn (the marks go once it changes).
  std::vector<std::complex<double>> m_namedPlaces;
  std::uint64_t m_namedPlacesCount = 0;  // every change of the marks
  bool m_namedPlacesStateTaken = false;
  std::uint64_t m_namedPlacesModelState[2] = {};
  int m_lastModelActivityFrame = 0;

  // State, in the order of the view's description.
  bool m_setupDone = false;
  int m_viewUpdating = 0;
  int m_viewUpdateDepth = 0;
  std::string m_modelFileName;  // at most kModelPathLimit characters; empty for a new model
  // The model was not read whole from m_modelFileName (its open had errors) nor saved whole to it
  // (only the selection was): Save asks before replacing the file.
  bool m_modelFileUnconfirmed = false;
  // While a run of stored commands lasts: its "Error" messages, shown in one popup when it ends.
  bool m_gatheringErrors = false;
  std::vector<std::string> m_gatheredErrors;
  bool m_exitWhenIdle = false;
  bool m_subLoopRunning = false;
  bool m_useOldToolConfiguration = false;
  int m_exitCode = 0;
  bool m_automaticDisplayScale = true;
  bool initializedNurva = false;
  bool initializingNurva = false;
  bool m_hidden = false;
  std::string m_eventsFile;
  bool m_recordEvents = false;
  bool m_playEvents = false;
  std::string m_eventRecorderMessage;
  bool m_showEventRecorderError = false;
  bool m_eventsStarted = false;
  // Frames with the engine idle since a hidden playback ended; at the limit the program stops.
  static constexpr int kFramesAfterPlayback = 120;
  int m_framesAfterPlayback = 0;
  sre::SDLRenderer m_renderer;
  sre::SDLRenderer::InitError m_setupError;
  FrameCycle m_frame;  // the frame's target, window size, capture and stored commands
  bool m_confirmExit = true;
  bool m_exitRequested = false;
  bool m_exiting = false;
  // The name of the exit question queued where it could not wait; its answer is taken on a later
  // frame. Empty when none is open.
  std::string m_exitQuestion;
  bool m_initializeDialogsFromFile = false;
  bool m_proggyCleanFont = false;
  bool m_fontsChanged = false;
  bool m_placeWindowsOnceMore = false;  // the windows place themselves again on the next frame too
  bool m_escapePressed = false;
  bool m_testing = false;
  bool m_testDumpModel = false;
  std::unique_ptr<NurvaConsole> m_console;
  std::unique_ptr<Values_c> m_values;
  std::unique_ptr<NurvaConsoleWindow> m_consoleWindow;
  std::unique_ptr<ArrayContainer_c> m_arrays;
  std::unique_ptr<GraphicsWindow> m_canvas;
  std::unique_ptr<FilesAndBasemap> m_files;  // made by Setup with the canvas; ends before it
  std::unique_ptr<ViewCamera> m_camera;      // made by Setup with the canvas; ends before it
  ConsolePump m_pump{*this};
  FilesBridge m_filesBridge{*this};
  MessagesBridge m_messagesBridge{*this};
  ViewMessages m_messages{m_messagesBridge};
  ModesBridge m_modesBridge{*this};
  ModesAndTools m_modes{m_modesBridge};
  DialogsBridge m_dialogsBridge{*this};
  ViewDialogs m_dialogs{m_dialogsBridge};
  MenusBridge m_menusBridge{*this};
  ViewMenus m_menus{m_menusBridge, m_modes, m_dialogs};
};

// The one view, owned by the program's entry (main.cpp; in the window tests by the test) from its
// construction to its deletion; set by that owner, cleared by the view's destructor. The view's own
// code does not read it.
extern NurvaView* view;


// The window title for a mode and a model path: the path's last component (after the last slash or
// backslash), or "New File".
std::string ModeWindowTitle(const char* mode, const std::string& path);

}  // namespace aem
