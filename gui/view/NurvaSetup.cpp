// Start-up: from the settings to a running view (window, handlers, camera, widget style, event
// recorder, console and value cache, storage objects, the engine's set-up run, toolkits, fonts).
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/curvilinear/curvilinearstorage.hpp"
#include "engine/varel/mlstorage.hpp"
#include "gui/core/External.hpp"
#include "gui/view/NurvaCanvas.hpp"
#include "gui/panels/NurvaConsoleWindow.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/Assert.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/Settings.hpp"
#include "gui/fonts/EmbeddedFont.hpp"
#include "gui/model/Aquifers.hpp"
#include "sre/Log.hpp"

namespace aem {

namespace {

// Window flags: OpenGL, hidden and high-DPI; OpenGL, resizable and high-DPI.
constexpr std::uint32_t kHiddenWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
constexpr std::uint32_t kWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

}  // namespace

// Returns false only when the window or its OpenGL context cannot be made; a hidden run without
// its event recorder and missing engine storage end the process with code 1 instead. The order
// matters: later steps use the context, the canvas, the console and the lists made by earlier
// ones.
bool NurvaView::Setup(const Settings& s) {
  m_testing = s.testing;
  m_eventsFile = s.eventsFile;
  m_playEvents = s.playEvents;
  m_recordEvents = s.recordEvents;
  m_initializeDialogsFromFile = s.initializeDialogsFromFile;
  m_hidden = s.hidden;
  m_proggyCleanFont = s.proggyCleanFont;
  m_useOldToolConfiguration = s.useOldToolConfiguration;
  m_automaticDisplayScale = s.automaticDisplayScale();

  // Window and OpenGL context; without them (no display, no OpenGL 3.3) the program cannot go on.
  if (s.positionGiven()) m_renderer.setWindowPosition({s.position.first, s.position.second});
  m_renderer.setWindowSize({s.size.first, s.size.second});
  m_setupError = {};
  if (!m_renderer.init()
           .withMinimalRendering(true)
           .withSdlWindowFlags(m_hidden ? kHiddenWindowFlags : kWindowFlags)
           .withWindowsDpiScaling(m_automaticDisplayScale)
           .build(&m_setupError)) {
    // The message goes to standard output and the optional detail to standard error; both are
    // flushed so that the text is out before the caller ends the program.
    std::printf("%s\n", m_setupError.message.c_str());
    if (!m_setupError.detail.empty()) std::fprintf(stderr, "%s\n", m_setupError.detail.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    return false;
  }

  // Testing draws the canvas straight into the window on every frame, without the kept
  // multisampled image.
  if (m_testing) m_frame.SetSmoothLines(false);
  // Nobody can answer a question in a hidden window; under testing the setting stays as it was.
  if (m_hidden && !m_testing) m_confirmExit = false;

  // The handlers capture this view and use the console, canvas and camera created further down, so
  // no frame may run before those exist.
  m_renderer.frameUpdate = [this](float dt) { FrameUpdate(dt); };
  m_renderer.frameRender = [this] { FrameRender(); };
  m_renderer.windowMaximized = [this] { OnWindowChanged(); };
  m_renderer.windowRestored = [this] { OnWindowChanged(); };
  m_renderer.windowSizeChanged = [this] { OnWindowChanged(); };
  m_renderer.quitEvent = [this] { OnQuit(); };
  m_renderer.keyEvent = [this](SDL_Event& e) { OnKey(e); };
  m_renderer.mouseEvent = [this](SDL_Event& e) { OnMouse(e); };

  // Widget library.
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigInputTextCursorBlink = false;
  io.ConfigWindowsMoveFromTitleBarOnly = true;
  if (!m_initializeDialogsFromFile) {
    // A null name stops the widget library from loading or saving its settings file, so window
    // places do not carry over between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
  }
  SetShowToolTips(m_menus.ShowToolTips());
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  // Base sizes: UpdateDisplayScale multiplies them at the end of the set-up, so they have to be
  // set before it.
  style.FrameRounding = 3.0f;
  style.ItemSpacing = ImVec2(11.0f, 7.0f);
  style.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0.8f, 0.8f, 0.8f, 25.0f / 255.0f);

  // Event recorder.
  if (m_renderer.setupEventRecorder(m_recordEvents, m_playEvents, m_eventsFile, m_eventRecorderMessage)) {
    SetTitle(m_playEvents ? view_msg::kTitlePlaying : m_recordEvents ? view_msg::kTitleRecording : view_msg::kTitle);
  } else if (m_hidden) {
    // A popup would go unseen here, so the reason is logged and the run fails at once.
    sre::logError("Setup", __FILE__, __LINE__, "%s", m_eventRecorderMessage.c_str());
    std::fflush(stdout);
    std::exit(1);
  } else {
    // No frame exists yet to show a popup; FrameRender shows the stored message and clears this
    // flag.
    m_showEventRecorderError = true;
    SetTitle(view_msg::kTitle);
  }
  // A recorded session's work shows "Please Wait" at its first yield, when recorded and when
  // played, on any machine.
  if (m_recordEvents || m_playEvents) m_frame.SetWorkClock(FrameCycle::CountingClock(FrameCycle::kPleaseWaitDelay));

  // The camera and the file actions below take a reference to the canvas, so it comes first.
  m_canvas = std::make_unique<GraphicsWindow>(*this, LineContainerStores());
  m_camera = std::make_unique<ViewCamera>(*m_canvas, m_renderer);
  m_canvas->SetBackgroundColor(3);

  CreateDialogs();
  m_files = std::make_unique<FilesAndBasemap>(m_filesBridge, *m_canvas);
  m_files->Setup(s);

  // Model lists and the storage objects the engine's set-up needs.
  ListServices lists;
  // The lists get plain pointers while this view keeps ownership. CreateDialogs must have run by
  // now, or the console and values would be null.
  lists.view = this;
  lists.console = m_console.get();
  lists.values = m_values.get();
  lists.beginViewUpdate = [this] { BeginViewUpdate(); };
  lists.endViewUpdate = [this] { EndViewUpdate(); };
  lists.canvas = m_canvas.get();
  lists.panels = this;
  // Selected and highlighted objects are drawn again above their first drawing.
  lists.setDrawColorIndex = [this](std::int32_t index) { m_canvas->SetDrawLevel(index); };
  lists.foregroundPen = [this] { return m_canvas->GetForegroundColorIndex(); };
  // The canvas writes its line to a C++ stream but the caller holds a C file, hence the string in
  // between.
  lists.writeWindowLine = [this](std::FILE* file) {
    std::ostringstream line;
    m_canvas->Coordinates().WriteWindowLine(line);
    std::fputs(line.str().c_str(), file);
  };
  m_arrays = std::make_unique<ArrayContainer_c>(std::move(lists));
  // A second pointer to the same container, without ownership; it is set before the storage and
  // the engine set-up that follow.
  arrays = m_arrays.get();
  UseObjectKinds();
  if (!CreateMlStorage() || !CreateCuStorage()) {
    std::fprintf(stderr, "%s\n", view_msg::kNoStorage);
    std::fflush(stderr);
    std::exit(1);
  }
  // Targets, message sink and assertion handlers are in place before SetUpEngine runs, so that
  // what it reports through them has a receiver.
  SetExternalTargets({m_console.get(), this, m_canvas.get(), m_arrays.get(), m_values.get()});
  SetMessageSink(this);
  SetAssertionHook([this] { OnAssertion(); });
  SetAssertionHandler([](const char* function, const char* file, int line) { sre::logAssert(function, file, line); });

  m_menus.SetShown(MenuWindow::kConsole, true);
  m_console->SetUpEngine();
  // The first global aquifer; the rebuilds keep one per layer after that.
  NewInfAquifer(*m_arrays)->ReadLayer(1);
  m_dialogs.CreateEngineDialogs(s, *m_values);
  m_canvas->InitCanvasWindow();

  CreateTools();
  // The first argument picks the toolbar: false is input, true is results. The view starts with
  // the input toolbar alone.
  m_modes.ShowToolbar(false, true);
  m_modes.ShowToolbar(true, false);

  // Runs before m_setupDone is set, so this first scaling does not ask for the windows to be
  // placed again; later ones do.
  UpdateDisplayScale(s.scale());
  m_setupDone = true;
  return true;
}

void NurvaView::CreateDialogs() {
  // The console comes first because the values and the console window are both built from it.
  m_console = std::make_unique<NurvaConsole>(m_pump, *this);
  m_values = std::make_unique<Values_c>(m_console.get(), m_console.get());
  m_consoleWindow = std::make_unique<NurvaConsoleWindow>(*m_console);
  m_consoleWindow->SetCentreOn([this](std::complex<double> place) { CentreOnPlace(place); });
}

// Rebuilds the font for the new scale, then resizes the widget style by the ratio of new to old
// scale, since its sizes already hold the old one. Going from 1.5 to 3.0 gives a factor of 2, not
// 3.
void NurvaView::UpdateDisplayScale(float scale) {
  if (!m_proggyCleanFont) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig config;
    // The font bytes are part of the program, so the atlas must not free them when it is cleared.
    config.FontDataOwnedByAtlas = false;
    io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(kMonoFontTtf), static_cast<int>(kMonoFontTtfSize),
                                   static_cast<float>(MonoFontPixels(scale)), &config);
    // The texture on the graphics card still holds the old glyphs; it is remade after the new font
    // is added.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  // The canvas keeps the scale: its line widths and units per pixel follow it.
  ImGui::GetStyle().ScaleAllSizes(scale / m_canvas->GetDisplayScale());
  // Stored only after the ratio above has used the old scale; the other way round the factor would
  // be 1.
  m_canvas->SetDisplayScale(scale);
  if (m_setupDone) m_fontsChanged = true;
}

}  // namespace aem
