// The frame cycle: the frame update keeps the window and the engine in step, the frame render draws
// one pass named "Frame"; engine initialisation and the stored-command queue.
#include <GL/glew.h>
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/panels/NurvaConsoleWindow.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/Assert.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/widgets/Widgets.hpp"
#include "sre/Framebuffer.hpp"
#include "sre/RenderPass.hpp"
#include "sre/Renderer.hpp"

namespace aem {

void NurvaView::FrameUpdate(float /*deltaTimeSec*/) {
  if (!initializedNurva && !initializingNurva) InitializeNURVA();

  // Events start once the engine is initialised, or when its start-up file left a question to the user.
  if ((m_recordEvents || m_playEvents) && !m_eventsStarted && (initializedNurva || m_console->AwaitingAnswer())) {
    if (m_recordEvents) {
      m_renderer.startRecordingEvents();
    } else {
      m_renderer.startPlayingEvents();
    }
    m_eventsStarted = true;
  }

  if (m_exitRequested) ConfirmExit();
  if (m_exitWhenIdle && m_messages.Empty()) {
    m_renderer.stopEventLoop();
    return;
  }

  // File actions and stored commands wait while the engine runs (this may be a nested frame).
  // Nor in the frames that the view draws itself around a calculation.
  const bool engineIdle = !m_console->InsideEngine() && m_ownFrames == 0;

  // Nobody can answer a hidden window: a playback whose last events left the program running (its
  // close refused under a popup, say) stops, failed, instead of running unseen for ever.
  if (m_hidden && m_eventsStarted && !m_playEvents && (engineIdle || m_console->AwaitingAnswer()) &&
      !PlaybackUnfinished()) {
    m_renderer.SetAppUpdated(true);  // the frames go on without input
    if (++m_framesAfterPlayback == kFramesAfterPlayback) StopUnfinishedPlayback();
  }
  if (engineIdle) m_files->RunPendingFileAction();

  // New fonts: every window that places itself does so again, now and once more on the next frame,
  // when the windows sized by their contents have measured them in the new fonts.
  if (m_fontsChanged) {
    PlaceWindowsAgain();
    m_fontsChanged = false;
    m_placeWindowsOnceMore = true;
  } else if (m_placeWindowsOnceMore) {
    PlaceWindowsAgain();
    m_placeWindowsOnceMore = false;
  }

  if (m_ownFrames == 0) m_console->Update();

  KeepModelInStep();

  if (m_frame.CommandDue() && engineIdle && !m_console->InsideEngine()) RunStoredNURVACommand();

  const bool windowSizeChanged = m_frame.SetWindowSize(m_renderer.getWindowSizeInPixels());
  if (m_automaticDisplayScale && windowSizeChanged) {
    const float s = m_renderer.getDisplayScale();
    const float current = m_canvas->GetDisplayScale();
    if (s < current - 0.1f || s > current + 0.1f) UpdateDisplayScale(s);
  }
  // Camera and canvas window: after a fit request, an engine window or a new window size the
  // camera follows the canvas and the canvas the camera; after a pan or zoom only the canvas.
  m_camera->Follow(windowSizeChanged);
  m_canvas->SetBackgroundChanged(false);

  if (m_menus.TakeYesNoOutside()) {
    AskQuestion(view_msg::kTestOutsideTitle, view_msg::kTestQuestion);
    const int answer = m_messages.LastAnswer();
    const char* text = answer == kAnswerYes  ? "The 'Yes' button was pressed (outside render loop)."
                       : answer == kAnswerNo ? "The 'No' button was pressed (outside render loop)."
                                             : "Question not answered -- this should not happen!";
    ShowMessage(text, view_msg::kInformationTitle, false, true);
  }
}

// The window's values to the engine and the engine's changes to the window, each once.
void NurvaView::KeepModelInStep() {
  if (m_values->AnyChanged()) {
    m_arrays->ToNURVA();
    ResetPlots();
  }
  if (m_arrays->AnyEngineChanged() != 0) {
    m_arrays->FromNURVA();
    ResetPlots();
  }
}

void NurvaView::FrameRender() {
  // Smooth lines: the canvas (basemap, contours, marks, traces, model lines) is drawn into its kept
  // multisampled image only when what it shows changed, and resolved then; every frame copies that
  // image and draws the tool overlay and the windows over it.
  const LineColor bg = m_canvas->GetBackgroundColor();
  const sre::Color background(bg.r, bg.g, bg.b, bg.a);
  auto builder = sre::RenderPass::create()
                     .withCamera(m_camera->RenderCamera())
                     .withClearColor(true, background)
                     .withGUI(true)
                     .withBackdrop([this] {
                       if (m_frame.SmoothLines()) m_frame.CanvasImage().CopyToWindow();
                     })
                     .withName("Frame");
  sre::RenderPass pass = builder.build();
  std::optional<sre::RenderPass> imagePass;
  const glm::ivec2 drawable = m_renderer.getDrawableSize();  // the window's framebuffer, now
  m_canvasInFrame = true;
  m_canvas->SetInFrame(true);
  m_canvas->BeginRender(pass, [&]() -> sre::RenderPass* {
    // Without smooth lines the canvas draws straight into the window, every frame: the window's
    // framebuffer rasterises lines into other pixels than a framebuffer object would.
    if (!m_frame.SmoothLines()) {
      m_files->DrawBasemap(pass);  // behind the canvas's lines
      return &pass;
    }
    std::vector<double> key;
    m_canvas->AppendImageKey(key);
    const sre::Camera& camera = m_camera->RenderCamera();
    const glm::mat4 view = camera.getViewTransform();
    const glm::mat4 projection = camera.getProjectionTransform(glm::uvec2(drawable));
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) key.insert(key.end(), {view[c][r], projection[c][r]});
    }
    const sre::Color inputTint = m_files->BasemapColor(false), resultsTint = m_files->BasemapColor(true);
    key.insert(key.end(), {m_files->BasemapLoaded() ? 1.0 : 0.0, m_files->BasemapShown() ? 1.0 : 0.0,
                           static_cast<double>(reinterpret_cast<std::uintptr_t>(m_files->BasemapQuad().get())),
                           inputTint.r, inputTint.g, inputTint.b, inputTint.a, resultsTint.r, resultsTint.g,
                           resultsTint.b, resultsTint.a});
    if (const auto& quad = m_files->BasemapQuad()) {
      const double* place = m_files->BasemapPlace();
      const glm::vec3 scaling = quad->getScaling();
      key.insert(key.end(), {place[0], place[1], place[2], scaling.x, scaling.y, scaling.z});
    }
    if (!m_frame.CanvasImage().NeedsDrawing(key, drawable, m_frame.Samples())) return nullptr;
    imagePass.emplace(sre::RenderPass::create()
                          .withCamera(camera)
                          .withClearColor(true, background)
                          .withGUI(false)
                          .withFramebuffer(m_frame.CanvasImage().Target())
                          .withName("Canvas")
                          .build());
    m_files->DrawBasemap(*imagePass);  // behind the canvas's lines
    return &*imagePass;
  });
  if (imagePass) {
    imagePass->finish();
    m_frame.CanvasImage().Finished();
  }

  // A right or middle click on the canvas takes the keyboard from the windows.
  const ImGuiIO& io = ImGui::GetIO();
  if (!io.WantCaptureMouse && (ImGui::IsMouseClicked(ImGuiMouseButton_Right) ||
                               ImGui::IsMouseClicked(ImGuiMouseButton_Middle))) {
    ImGui::SetWindowFocus(nullptr);
  }
  m_menus.ShowMainMenuBar(m_testing);
  m_menus.TakeMenuAnswers();
  m_menus.ShowViewContextMenu();

  // The places the engine's error lines in the console named, marked once it waits for a line or
  // is done (not in the middle of its work).
  if (m_console && (!m_console->InsideEngine() || m_console->InNestedLoop()) && m_console->TakeNamedPlaces()) {
    MarkNamedPlaces(m_console->NamedPlacesText());
  }
  m_menus.DrawConsole(m_consoleWindow.get(), m_escapePressed, initializingNurva);
  m_menus.ShowShortcuts(m_escapePressed);
  DrawDialogs();
  DrawToolbars();
  ShowAquiferInhomogeneitySettings();
  // The file browser after the windows: a window that first appears after an open modal browser
  // in the same frame trips the widget library.
  m_files->DrawFileWindows(m_escapePressed);
  if (m_messages.Empty()) DrawModalDialogs();
  ShowMessages();
  m_menus.ShowDemo(m_testing);

  if (m_playEvents && m_eventsStarted && !m_renderer.playingEvents()) {
    m_playEvents = false;
    m_renderer.SetAppUpdated(true);
    SetTitle(view_msg::kTitle);
    if (!m_exiting && !m_exitRequested && !m_exitWhenIdle && !m_hidden) {
      ShowMessage(m_renderer.playingEventsAborted() ? view_msg::kPlaybackAborted : view_msg::kPlaybackComplete,
                  view_msg::kInformationTitle, false, true);
    }
  }
  if (m_showEventRecorderError) {
    ShowMessage(m_eventRecorderMessage, console_msg::kErrorTitle, false, true);
    m_showEventRecorderError = false;
  }
  // No window leaves the application window; a window moved back shows on the next frame.
  if (KeepWindowsInsideDisplay()) m_renderer.SetAppUpdated(true);

  pass.finish();
  m_canvas->SetRenderPass(nullptr);
  m_canvas->SetInFrame(false);
  m_canvasInFrame = false;

  m_frame.FinishFrame();

  if (m_frame.TakeCapture()) {
    m_renderer.captureFrame(&pass, true);
    m_console->AddLine(view_msg::kCapturedImage + std::to_string(m_renderer.numCapturedImages()));
  }
  m_escapePressed = false;
}

void NurvaView::PlaceWindowsAgain() {
  if (m_consoleWindow) m_consoleWindow->PlaceAgain();
  m_menus.PlaceAgain();
  if (m_files) m_files->PlaceAgain();
  m_dialogs.PlaceAgain();
  RecentreAllPanels();
  m_modes.RequestRecentre();
  m_renderer.SetAppUpdated(true);
}

void NurvaView::InitializeNURVA() {
  AEM_ASSERT(!initializedNurva && !initializingNurva);
  initializingNurva = true;
  m_console->InitializeEngine();
  initializedNurva = true;
  initializingNurva = false;
  const int modifier = m_canvas->GetPenWidthModifier();
  AEM_ASSERT(modifier >= 2 && modifier <= 4 && "Invalid value of penWidthModifier");
  m_menus.SetLineWidthIndex(modifier - 2);
}

void NurvaView::StoreNURVACommand(const std::string& command) {
  m_frame.Store(command);
}

void NurvaView::RunStoredNURVACommand() {
  AEM_ASSERT(m_frame.CommandDue());
  m_frame.BeginRun();
  m_console->ResetErrorCount();
  if (m_frame.Commands().size() >= 2) ShowCalculatingDialog();
  // The run's error messages make one popup, so that what says why it failed (the last of them)
  // is not cut from a long list.
  m_gatheredErrors.clear();
  m_gatheringErrors = true;
  std::string command;
  while (m_frame.TakeCommand(command)) {
    m_console->RunCommand(command);
    if (m_console->ErrorCount() > 0) m_frame.ClearCommands();
  }
  m_gatheringErrors = false;
  if (m_messages.CalculatingShown()) {
    m_messages.SetCalculatingShown(false);
    if (initializedNurva) HideProcessDialog();
    ENGbeep();
  }
  m_frame.EndRun();
  if (!m_gatheredErrors.empty()) {
    ShowUserMessage(GatheredErrorsText(m_gatheredErrors), console_msg::kErrorTitle, false, false, true, nullptr);
    m_gatheredErrors.clear();
  }
}

}  // namespace aem
