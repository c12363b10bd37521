// The view's file actions in the running program (hidden window, frames without sleeping): a
// basemap named by the settings lies under a contoured model, is tinted by mode and hidden by its
// toggle; refused basemaps and transforms leave the map as it was, named pipes refused without
// waiting; every refusal of the file actions stays on screen until its OK is clicked; and a
// recording opens a model through the file browser, its double clicks taken by their events' times
// in quick and slow frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/model/modelwide.hpp"
#include "gui/core/External.hpp"
#include "gui/widgets/NurvaPopups.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/BasemapGeometry.hpp"
#include "gui/core/FileBrowser.hpp"
#include "gui/core/FileChecks.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Settings.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/widgets/Widgets.hpp"
#include "sre/Mesh.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/pipe_watch.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/support/view_driver.hpp"
#include "tests/gui/view/played_session.hpp"

namespace {

using gui_test::Drive;

namespace fs = std::filesystem;
namespace msg = aem::basemap_msg;

// A well in uniform flow and a line sink, solved, gridded and contoured in -1000..1000.
constexpr const char* kContouredModel =
    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nGIVE\nUNIF 0.5 0\nRETU\nWELL\nGIVE\n0 0 500 0.3\nRETU\n"
    "LINE\nHEAD\n600 -400 600 400 30\nRETU\nREFE\n-2000 0 36\nRETU\nSOLV\nWIND -1000 -1000 1000 1000\nGRID\n"
    "GRID 20\nPLOT\nD 6\n";

// The map: 30 x 30 pixels of 100 x 100, from (-1500, -1500) to (1500, 1500); red above y = 0,
// blue below.
constexpr const char* kWorldFile = "100\n0\n0\n-100\n-1450\n1450\n";
constexpr gui_test::Rgba kRed{220, 20, 20, 255};
constexpr gui_test::Rgba kBlue{20, 20, 220, 255};
constexpr gui_test::Rgba kContourColour{0, 130, 130, 255};
constexpr gui_test::Rgba kBackground{150, 150, 150, 255};

void WriteMap(const gui_test::WorkDir& dir, const std::string& name) {
  gui_test::Image map(30, 30, kBlue);
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 30; ++x) map.set(x, y, kRed);
  }
  ASSERT_TRUE(gui_test::WritePng(dir.file(name + ".png"), map));
  dir.write(name + ".pgw", kWorldFile);
}

bool Near(const gui_test::Rgba& a, const gui_test::Rgba& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class BasemapView : public testing::Test {
 protected:
  void Start(const std::string& settingsJson, const char* initaem) {
    gui_test::RequireDisplay();
    if (IsSkipped() || HasFailure()) return;
    dir = std::make_unique<gui_test::WorkDir>(settingsJson, initaem);
    dir->enter();
    WriteMap(*dir, "map");
    std::ostringstream out, err;
    aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    settings.hidden = true;
    settings.testing = true;  // no multisampling: pixels as drawn
    settings.size = {480, 360};
    view = std::make_unique<aem::NurvaView>();
    aem::view = view.get();
    ASSERT_TRUE(gui_test::SetUpView(*view, settings));
    Drive(view).ShowConsole(false);
    aem::ExternalSettingsOf().showLayerDialog = false;  // it would cover the probes in the lower left
  }
  void TearDown() override {
    view.reset();
    if (dir) dir->leave();
  }
  // Where a world point lies in a captured image of the canvas window.
  std::pair<int, int> Pixel(const gui_test::Image& image, float x, float y) const {
    return {static_cast<int>((x - window[0]) / (window[2] - window[0]) * static_cast<float>(image.width)),
            static_cast<int>((window[3] - y) / (window[3] - window[1]) * static_cast<float>(image.height))};
  }
  gui_test::Rgba At(const gui_test::Image& image, float x, float y) const {
    const auto [px, py] = Pixel(image, x, y);
    return image.at(px, py);
  }

  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<aem::NurvaView> view;
  double window[4] = {0, 0, 1, 1};
};

TEST_F(BasemapView, LiesUnderTheModelIsTintedByModeAndHiddenByItsToggle) {
  Start(R"({"basemap file": "map.png"})", kContouredModel);
  if (IsSkipped() || HasFailure()) return;
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(30);
  ASSERT_TRUE(Drive(view).EngineInitialised());
  ASSERT_TRUE(Drive(view).BasemapLoaded()) << "the setting's basemap loads on the first frames";
  EXPECT_FALSE(view->MessagesPending());
  EXPECT_EQ(Drive(view).BasemapQuad()->getLocation(), glm::vec3(0.0f, 0.0f, -0.3f));
  EXPECT_EQ(Drive(view).BasemapQuad()->getScaling(), glm::vec3(1500.0f, 1500.0f, 1.0f));
  // The canvas window shows the map (widened to the window's aspect).
  view->Canvas().Coordinates().GetStoredWindow(window[0], window[1], window[2], window[3]);
  EXPECT_NEAR(window[1], -1500.0f, 1.0f);
  EXPECT_NEAR(window[3], 1500.0f, 1.0f);
  EXPECT_NEAR(window[2] - window[0], 3000.0f * 480.0f / 360.0f, 2.0f);

  // The start-up file solved the model: results mode. The tint follows the mode of each frame.
  EXPECT_TRUE(view->IsResultsMode());
  // Input mode keeps drawing the contours (they are drawn over the map) without the automatic
  // switch of the results activity.
  Drive(view).AutoToggleResultsActivity(false);
  view->SetInputMode();
  r.runEventLoopPasses(2);
  view->RequestCapture();  // input mode
  r.runEventLoopPasses(2);
  view->SwitchToResultsMode();
  r.runEventLoopPasses(2);
  view->RequestCapture();  // results mode
  r.runEventLoopPasses(2);
  view->ToggleBasemap();
  EXPECT_FALSE(Drive(view).BasemapShown());
  r.runEventLoopPasses(2);
  view->RequestCapture();  // hidden
  r.runEventLoopPasses(2);
  view->RequestExit();
  r.runEventLoopPasses(5);

  std::string error;
  const auto input = gui_test::LoadPng(dir->file("capture1.png"), &error);
  const auto results = gui_test::LoadPng(dir->file("capture2.png"), &error);
  const auto hidden = gui_test::LoadPng(dir->file("capture3.png"), &error);
  ASSERT_TRUE(input && results && hidden) << error;

  // Away from the model: the map's colours, the right way up; beside the map the background.
  const gui_test::Rgba top = At(*input, -1300.0f, 1300.0f), bottom = At(*input, -1300.0f, -1300.0f);
  EXPECT_TRUE(top.r > 100 && top.g < 40 && top.b < 40) << int(top.r) << "," << int(top.g) << "," << int(top.b);
  EXPECT_TRUE(bottom.b > 100 && bottom.r < 40 && bottom.g < 40)
      << int(bottom.r) << "," << int(bottom.g) << "," << int(bottom.b);
  EXPECT_TRUE(Near(At(*input, -1800.0f, 0.0f), kBackground, 2));
  // The contour lines are drawn over the map: along y = 500 between x = -900 and the well.
  int contour = 0;
  const auto [from, row] = Pixel(*input, -900.0f, 500.0f);
  for (int x = from; x <= Pixel(*input, 0.0f, 500.0f).first; ++x) contour += Near(input->at(x, row), kContourColour, 40);
  EXPECT_GE(contour, 1) << "no contour line over the map at row " << row;

  // Results mode: the darker tint; hidden: the results background (black) where the map was.
  const gui_test::Rgba darker = At(*results, -1300.0f, 1300.0f);
  EXPECT_LT(darker.r + 30, top.r) << int(darker.r) << " vs " << int(top.r);
  EXPECT_TRUE(darker.r > darker.g + 20);
  const gui_test::Rgba black{0, 0, 0, 255};
  EXPECT_TRUE(Near(At(*hidden, -1300.0f, 1300.0f), black, 2));
  EXPECT_TRUE(Near(At(*hidden, -1300.0f, -1300.0f), black, 2));

  EXPECT_TRUE(gui_test::MatchesNamedReference(dir->file("capture1.png"), "basemap-under-model.png"));
}

TEST_F(BasemapView, RefusedBasemapsLeaveTheLoadedOneAndTheWindow) {
  Start(R"({"basemap file": "map.png"})", "RETU\n");
  if (IsSkipped() || HasFailure()) return;
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(10);
  ASSERT_TRUE(Drive(view).BasemapLoaded());
  const std::shared_ptr<sre::Mesh> quad = Drive(view).BasemapQuad();
  double before[4];
  view->Canvas().Coordinates().GetStoredWindow(before[0], before[1], before[2], before[3]);

  dir->write("nopgw.png", dir->read("map.png"));
  dir->write("zero.png", dir->read("map.png"));
  dir->write("zero.pgw", "0\n0\n0\n-100\n0\n0\n");
  dir->write("flat.png", dir->read("map.png"));
  dir->write("flat.pgw", "100\n0\n0\n0\n0\n0\n");
  dir->write("rotated.png", dir->read("map.png"));
  dir->write("rotated.pgw", "100\n0\n0.5\n-100\n0\n0\n");
  dir->write("words.png", dir->read("map.png"));
  dir->write("words.pgw", "100\n0\n0\n-100\neast\n0\n");
  dir->write("text.png", "not an image\n");
  dir->write("text.pgw", kWorldFile);
  dir->write("huge.png", dir->read("map.png"));
  dir->write("huge.pgw", "1e38\n0\n0\n-1e38\n0\n0\n");
  const std::string cwd = fs::current_path().string();
  const std::pair<const char*, std::string> cases[] = {
      {"missing.png", "The file 'missing.png' could not be opened from\n\n" + cwd + "\nNo such file or directory."},
      {"nopgw.png", "The file 'nopgw.pgw' could not be opened from\n\n" + cwd + "\n\n" + msg::kWorldFileRequired +
                        "\nNo such file or directory."},
      {"zero.png", msg::kBadPixelSize},
      {"flat.png", msg::kBadPixelSize},
      {"rotated.png", msg::kNonZeroRotation},
      {"words.png", msg::kXCoordinate},
      {"text.png", std::string(msg::kUnreadableImage1) + "text.png" + msg::kUnreadableImage2},
      {"huge.png", msg::kBadExtent},
  };
  for (const auto& [name, text] : cases) {
    std::string error;
    EXPECT_FALSE(Drive(view).Files().LoadBasemap(name, error)) << name;
    EXPECT_EQ(error, text) << name;
    EXPECT_EQ(Drive(view).BasemapQuad(), quad) << name;
    EXPECT_FALSE(view->IsProcessDialogShown()) << name;
    double after[4];
    view->Canvas().Coordinates().GetStoredWindow(after[0], after[1], after[2], after[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << name << " " << i;
  }
  r.runEventLoopPasses(2);
  EXPECT_TRUE(Drive(view).BasemapLoaded());
  EXPECT_FALSE(Drive(view).ExitRequested()) << "no fatal stop";

  // A transform: scale 2 and (10, 0) from the quad as loaded; an undefined scale changes nothing.
  Drive(view).BasemapTransform().scale = 2.0f;
  Drive(view).BasemapTransform().translation[0] = 10.0f;
  EXPECT_TRUE(Drive(view).Files().TransformBaseMapApply());
  EXPECT_EQ(quad->getLocation(), glm::vec3(10.0f, 0.0f, -0.3f));
  EXPECT_EQ(quad->getScaling(), glm::vec3(3000.0f, 3000.0f, 1.0f));
  Drive(view).BasemapTransform().scale = std::nanf("");
  EXPECT_FALSE(Drive(view).Files().TransformBaseMapApply());
  EXPECT_EQ(quad->getScaling(), glm::vec3(3000.0f, 3000.0f, 1.0f));
  EXPECT_EQ(view->Messages().MessageTexts().back(), msg::kUndefinedScale);
}

// A basemap (as the settings or the browser name it) that is a named pipe, and a map whose world
// file is one, are refused with the reason without the window waiting for the pipe's other end.
TEST_F(BasemapView, NamedPipesAreRefusedWithoutWaiting) {
  Start("{}", "RETU\n");
  if (IsSkipped() || HasFailure()) return;
  view->Renderer().runEventLoopPasses(2);
  fs::remove("map.pgw");
  const std::string cwd = fs::current_path().string();
  const std::string notOpened = " could not be opened from\n\n" + cwd + "\n";
  const std::string reason = std::string(aem::kNotRegularFile) + ".";
  const std::pair<const char*, std::string> cases[] = {
      {"pipe.png", "The file 'pipe.png'" + notOpened + reason},
      {"map.pgw", "The file 'map.pgw'" + notOpened + "\n" + msg::kWorldFileRequired + "\n" + reason},
  };
  for (const auto& [pipe, text] : cases) {
    SCOPED_TRACE(pipe);
    gui_test::PipeWatch watch(dir->file(pipe));
    ASSERT_TRUE(watch.ok());
    std::string error;
    EXPECT_FALSE(Drive(view).Files().LoadBasemap(fs::path(pipe).extension() == ".png" ? pipe : "map.png", error));
    EXPECT_FALSE(watch.Stop()) << "the window waited for the pipe";
    EXPECT_EQ(error, text);
    EXPECT_FALSE(Drive(view).BasemapLoaded());
    EXPECT_FALSE(view->IsProcessDialogShown());
  }
}

TEST_F(BasemapView, WithoutABasemapTogglingDoesNothingAndApplyingSaysSo) {
  Start("{}", "RETU\n");
  if (IsSkipped() || HasFailure()) return;
  view->Renderer().runEventLoopPasses(5);
  view->ToggleBasemap();
  EXPECT_TRUE(Drive(view).BasemapShown());
  EXPECT_FALSE(view->MessagesPending());
  EXPECT_FALSE(Drive(view).Files().TransformBaseMapApply());
  EXPECT_EQ(view->Messages().MessageTexts().back(), msg::kNoBasemap);

  // A chosen path beyond the limit is refused with its message; no action follows.
  const fs::path longPath = fs::current_path() / std::string(260, 'm');
  EXPECT_TRUE(Drive(view).Files().CheckPathLength(longPath).empty());
  EXPECT_EQ(view->Messages().MessageTexts().back(), aem::PathTooLongText());
  view->OpenModelWithBrowser();
  Drive(view).Browser()->EditName(std::string(260, 'm'));
  ASSERT_TRUE(Drive(view).Browser()->ConfirmOk());
  Drive(view).Files().TakeFileDialogChoice();
  EXPECT_EQ(Drive(view).PendingFileAction(), 4);
  EXPECT_EQ(Drive(view).FileBrowserAction(), 4);
  EXPECT_FALSE(Drive(view).Browser()->Confirmed());

  // The three browsers: filters, the name field only for saving.
  view->OpenModelWithBrowser();
  EXPECT_EQ(Drive(view).Browser(), Drive(view).OpenBrowser());
  EXPECT_EQ(Drive(view).Browser()->Filters(), (std::vector<std::string>{".dat", ".*"}));
  EXPECT_EQ(Drive(view).FileBrowserAction(), 0);
  view->SaveModelWithBrowser("Save As (Selected)", true);
  EXPECT_EQ(Drive(view).Browser(), Drive(view).SaveBrowser());
  EXPECT_TRUE(Drive(view).Browser()->HasNameField());
  EXPECT_EQ(Drive(view).Browser()->Title(), "Save As (Selected)");
  EXPECT_EQ(Drive(view).FileBrowserAction(), 2);
  view->LoadBasemapWithBrowser();
  EXPECT_EQ(Drive(view).Browser()->Filters(), (std::vector<std::string>{".png"}));
  EXPECT_EQ(Drive(view).Browser()->Title(), "Load Basemap (.png file)");
  EXPECT_EQ(Drive(view).FileBrowserAction(), 3);
  EXPECT_EQ(Drive(view).Browser()->Directory(), fs::current_path());

  // Choosing the map loads it on the next frame.
  Drive(view).Browser()->ClickEntry(std::find_if(Drive(view).Browser()->Entries().begin(),
                                               Drive(view).Browser()->Entries().end(),
                                               [](const aem::ListingEntry& e) { return e.label == "[F] map.png"; }) -
                                  Drive(view).Browser()->Entries().begin());
  ASSERT_TRUE(Drive(view).Browser()->ConfirmOk());
  view->Renderer().runEventLoopPasses(3);
  EXPECT_TRUE(Drive(view).BasemapLoaded());
  EXPECT_EQ(Drive(view).PendingFileAction(), 4);
  EXPECT_TRUE(Drive(view).Browser()->Selection().empty());
}

// Each refusal of the file actions, raised as the menus raise it, is still drawn as an "Error"
// popup some frames later, and goes only with a click on its OK; nothing else changed.
TEST_F(BasemapView, RefusalsStayOnScreenUntilTheirOkIsClicked) {
  Start(R"({"basemap file": "map.png"})", "RETU\n");
  if (IsSkipped() || HasFailure()) return;
  sre::SDLRenderer& r = view->Renderer();
  r.SetMinimalRendering(false);
  r.runEventLoopPasses(10);
  ASSERT_TRUE(Drive(view).BasemapLoaded());
  const Uint32 window = SDL_GetWindowID(r.getSDLWindow());
  const auto push = [window](Uint32 type, int x, int y) {
    SDL_Event e;
    SDL_memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = window;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  struct Case {
    const char* what;
    std::string text;
    std::function<void()> raise;
  };
  const Case cases[] = {
      {"load in section mode", msg::kLoadInSection,
       [this] {
         view->Console().SetSectionMode(true);
         view->LoadBasemapWithBrowser();
         view->Console().SetSectionMode(false);
       }},
      {"toggle in section mode", msg::kToggleInSection,
       [this] {
         view->Console().SetSectionMode(true);
         view->ToggleBasemap();
         view->Console().SetSectionMode(false);
       }},
      {"path too long", aem::PathTooLongText(),
       [this] { EXPECT_TRUE(Drive(view).Files().CheckPathLength(fs::current_path() / std::string(260, 'm')).empty()); }},
      {"transform with scale 0", msg::kUndefinedScale,
       [this] {
         Drive(view).BasemapTransform().scale = 0.0f;
         EXPECT_FALSE(Drive(view).Files().TransformBaseMapApply());
         Drive(view).BasemapTransform().scale = 1.0f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.raise();
    ASSERT_EQ(view->Messages().MessageTexts(), std::vector<std::string>{c.text});
    r.runEventLoopPasses(8);
    const ImGuiWindow* popup = ImGui::FindWindowByName(aem::popup_msg::kErrorTitle);
    ASSERT_TRUE(popup != nullptr && popup->Active) << "the popup is drawn";
    EXPECT_TRUE(aem::IsModalPopupOpen());
    EXPECT_TRUE(view->MessagesPending());
    // Its OK begins the popup's last line.
    const ImGuiStyle& style = ImGui::GetStyle();
    const int x = static_cast<int>(popup->Pos.x + style.WindowPadding.x + 10.0f);
    const int y = static_cast<int>(popup->Pos.y + popup->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() * 0.5f);
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      push(type, x, y);
      r.runEventLoopPasses(2);
    }
    r.runEventLoopPasses(3);
    EXPECT_FALSE(view->MessagesPending()) << "the OK closed it";
    EXPECT_FALSE(aem::IsModalPopupOpen());
    EXPECT_TRUE(Drive(view).BasemapLoaded());
    EXPECT_TRUE(Drive(view).BasemapShown());
  }
  EXPECT_EQ(Drive(view).PendingFileAction(), 4) << "no file action followed";
}

TEST_F(BasemapView, TransformWindowTakesTheCalculatedValuesInTheFrameAndAutoHideFollowsTheMode) {
  Start(R"({"basemap file": "map.png"})", "RETU\n");
  if (IsSkipped() || HasFailure()) return;
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(5);
  ASSERT_TRUE(Drive(view).BasemapLoaded());
  aem::BasemapTransform& t = Drive(view).BasemapTransform();
  t.fromPoints = true;
  t.copyCalculated = true;
  t.x2 = 10.0f;
  t.y2 = 10.0f;
  t.x1p = 10.0f;
  t.y1p = 20.0f;
  t.x2p = 40.0f;
  t.y2p = 50.0f;
  Drive(view).ShowTransformBasemap(true);
  r.runEventLoopPasses(1);
  EXPECT_EQ(t.scale, 3.0f) << "copied in the frame the points were drawn";
  EXPECT_EQ(t.translation[0], 10.0f);
  EXPECT_EQ(t.translation[1], 20.0f);
  const ImGuiWindow* w = ImGui::FindWindowByName("Transform Basemap");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Active);
  EXPECT_EQ(Drive(view).BasemapQuad()->getScaling(), glm::vec3(1500.0f, 1500.0f, 1.0f)) << "nothing applied yet";
  EXPECT_TRUE(Drive(view).Files().TransformBaseMapApply());
  EXPECT_EQ(Drive(view).BasemapQuad()->getScaling(), glm::vec3(4500.0f, 4500.0f, 1.0f));
  EXPECT_EQ(Drive(view).BasemapQuad()->getLocation(), glm::vec3(10.0f, 20.0f, -0.3f));
  // Points that give no scale leave the transform as it was.
  t.x2 = 0.0f;
  r.runEventLoopPasses(1);
  EXPECT_EQ(t.scale, 3.0f);

  // Auto-hide: hidden on the way to results mode, shown again on the way back.
  Drive(view).AutoHideBasemapInResults(true);
  ASSERT_TRUE(view->IsInputMode());
  view->SwitchToResultsMode();
  r.runEventLoopPasses(1);
  EXPECT_FALSE(Drive(view).BasemapShown());
  view->SetInputMode();
  r.runEventLoopPasses(1);
  EXPECT_TRUE(Drive(view).BasemapShown());
  Drive(view).ShowTransformBasemap(false);
}

// [SECTION] Recordings through the browsers
// Plays tests/gui/recordings/NAME.events with a hidden window in a fresh directory holding
// NAME.initaem as Initaem.dat and the files of NAME.files/; the browser is opened once the engine
// has started, as the recorder's action opened it. The view runs until the playback's close request;
// eachPass, when given, looks at the window after every pass.
class BrowserRecording : public testing::Test {
 protected:
  void Play(const std::string& name, const std::function<void(aem::NurvaView&)>& open,
            const std::function<void(const gui_test::WorkDir&)>& prepare = {},
            const std::function<void(aem::NurvaView&)>& eachPass = {}) {
    gui_test::RequireDisplay();
    if (IsSkipped() || HasFailure()) return;
    const fs::path recordings(NURVA_GUI_RECORDINGS_DIR);
    std::optional<std::string> initaem;
    if (fs::exists(recordings / (name + ".initaem"))) {
      std::ifstream in(recordings / (name + ".initaem"));
      initaem = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string events = (recordings / (name + ".events")).string();
    dir = std::make_unique<gui_test::WorkDir>("{\"play events file\": \"" + events + "\", \"hidden\": true}", initaem);
    if (fs::is_directory(recordings / (name + ".files"))) {
      fs::copy(recordings / (name + ".files"), dir->path(), fs::copy_options::recursive);
    }
    dir->enter();
    if (prepare) prepare(*dir);
    std::ostringstream out, err;
    const aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    ASSERT_TRUE(settings.playEvents) << err.str();
    view = std::make_unique<aem::NurvaView>();
    aem::view = view.get();
    ASSERT_TRUE(gui_test::SetUpView(*view, settings));
    // A frame drawn on every pass, as the recorder draws them; the browser opens after the
    // engine's start-up run (the first pass), as the recorder did.
    sre::SDLRenderer& r = view->Renderer();
    r.SetMinimalRendering(false);
    r.runEventLoopPasses(1);
    open(*view);
    for (int pass = 0; pass < 5000 && !Drive(view).ExitWhenIdle(); ++pass) {
      r.runEventLoopPasses(1);
      if (eachPass) eachPass(*view);
    }
    EXPECT_FALSE(r.playingEventsAborted());
    EXPECT_TRUE(Drive(view).ExitWhenIdle()) << "the recording ends with the close request";
  }
  void TearDown() override {
    view.reset();
    if (dir) dir->leave();
  }

  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<aem::NurvaView> view;
};

// The model browser went into "models" and read its "well.dat": the popup closed, the model file
// ran and its window is shown.
void ExpectWellDatRead(aem::NurvaView& view) {
  EXPECT_EQ(Drive(view).Browser()->Directory(), fs::current_path() / "models");
  EXPECT_FALSE(Drive(view).Browser()->Shown()) << "the popup closed";
  EXPECT_EQ(Drive(view).PendingFileAction(), 4);
  EXPECT_EQ(Drive(view).ModelFileName(), (fs::current_path() / "models" / "well.dat").string());
  double x1, y1, x2, y2;
  view.Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
  EXPECT_NEAR(y1, 200.0f, 0.5f) << "the model's window";
  EXPECT_NEAR(y2, 400.0f, 0.5f);
  EXPECT_EQ(view.Console().ErrorCount(), 0);
}

// A double click on the directory "models", a click on "well.dat" and " OK " in the model
// browser: the model file runs and its window is shown.
TEST_F(BrowserRecording, OpensAModelThroughTheBrowser) {
  Play("browser-open", [](aem::NurvaView& v) { v.OpenModelWithBrowser(); },
       [](const gui_test::WorkDir& d) {
         fs::create_directories("models");
         d.write("models/well.dat", "  return\nwindow 100 200 300 400\nswitch\n  end\n");
         d.write("models/other.txt", "not listed under .dat\n");
       });
  if (IsSkipped() || HasFailure()) return;
  ExpectWellDatRead(*view);
}

// The directory "models" and the file "well.dat" double-clicked in the model browser, each with
// both clicks within one frame (a slow machine): the directory opens and the file is read.
TEST_F(BrowserRecording, OpensAModelByDoubleClicksWithinOneFrame) {
  Play("browser-open-fast-double", [](aem::NurvaView& v) { v.OpenModelWithBrowser(); },
       [](const gui_test::WorkDir& d) {
         fs::create_directories("models");
         d.write("models/well.dat", "  return\nwindow 100 200 300 400\nswitch\n  end\n");
       });
  if (IsSkipped() || HasFailure()) return;
  ExpectWellDatRead(*view);
}

// The replay's frame time (the widget clock's step) set to 0.4 s, as frames come on a loaded
// machine: a double click whose presses and releases were polled in one frame shows its second
// press two frames (0.8 s) after the first. Double clicks go by the events' own times all the same.
void SlowFrames(aem::NurvaView& v) { v.Renderer().timePerFrame = 0.4f; }

// A double click on "beta" in the save browser's name field, in slow frames, selects the word, so
// that "Z" typed next replaces it.
TEST_F(BrowserRecording, ADoubleClickInSlowFramesSelectsAWordOfTheName) {
  Play("browser-save-double-click", [](aem::NurvaView& v) {
    SlowFrames(v);
    v.SaveModelWithBrowser("Save As", false);
  });
  if (IsSkipped() || HasFailure()) return;
  EXPECT_FALSE(dir->exists("alpha beZta gamma.dat")) << "the double click was taken as a click";
  EXPECT_TRUE(dir->exists("alpha Z gamma.dat"));
  EXPECT_EQ(Drive(view).ModelFileName(), (fs::current_path() / "alpha Z gamma.dat").string());
}

// In the model browser, two clicks on a.dat 0.4 s apart by their times stay two clicks, and a
// double click on b.dat reads it, in quick frames and in slow ones.
TEST_F(BrowserRecording, TwoClicksAndADoubleClickGoByTheirTimesAtAnyFrameTime) {
  for (const bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "frames of 0.4 s" : "frames of a 60th of a second");
    Play("browser-open-click-times",
         [slow](aem::NurvaView& v) {
           if (slow) SlowFrames(v);
           v.OpenModelWithBrowser();
         },
         [](const gui_test::WorkDir& d) {
           d.write("a.dat", "  return\nwindow 100 200 300 400\nswitch\n  end\n");
           d.write("b.dat", "  return\nwindow 500 600 700 800\nswitch\n  end\n");
         });
    if (IsSkipped() || HasFailure()) return;
    EXPECT_FALSE(Drive(view).Browser()->Shown());
    EXPECT_EQ(Drive(view).ModelFileName(), (fs::current_path() / "b.dat").string());
    double x1, y1, x2, y2;
    view->Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
    EXPECT_NEAR(y2, 800.0f, 0.5f) << "b.dat's window";
    EXPECT_EQ(view->Console().ErrorCount(), 0);
    TearDown();
  }
}

// A click on "map.png" and " OK " in the basemap browser, then F8: the map under the contoured
// model, as in the reference image.
TEST_F(BrowserRecording, LoadsABasemapThroughTheBrowser) {
  Play("browser-basemap", [](aem::NurvaView& v) { v.LoadBasemapWithBrowser(); });
  if (IsSkipped() || HasFailure()) return;
  EXPECT_TRUE(Drive(view).BasemapLoaded());
  EXPECT_TRUE(Drive(view).BasemapShown());
  EXPECT_FALSE(view->MessagesPending());
  ASSERT_TRUE(dir->exists("capture1.png"));
  EXPECT_FALSE(dir->exists("capture2.png"));
  EXPECT_TRUE(gui_test::MatchesNamedReference(dir->file("capture1.png"), "browser-basemap.png"));
}

// A click into the name field, "saved.dat" typed and " OK " in the save browser: the model file.
TEST_F(BrowserRecording, SavesTheModelUnderATypedName) {
  Play("browser-save", [](aem::NurvaView& v) { v.SaveModelWithBrowser("Save As", false); });
  if (IsSkipped() || HasFailure()) return;
  ASSERT_TRUE(dir->exists("saved.dat"));
  const std::string saved = dir->read("saved.dat");
  EXPECT_EQ(saved.rfind("  return\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("aquifer"), std::string::npos) << saved;
  EXPECT_EQ(Drive(view).ModelFileName(), (fs::current_path() / "saved.dat").string());
  EXPECT_FALSE(view->MessagesPending());
}

// The save browser in a folder holding a symbolic-link loop beside mine.dat
// (browser-link-loop.actions): the folder is listed with mine.dat, the loop is named under the
// buttons in a note that lies whole inside the popup, and the name typed next is written in that
// folder, not in another one.
TEST_F(BrowserRecording, ListsAFolderHoldingALinkLoopAndSavesTheTypedNameThere) {
  const std::string typed = "loop-folder-model.dat";
  const bool rootHadIt = fs::exists(fs::path("/") / typed);
  const std::string note = "Not listed: loop1.dat, loop2.dat (" + std::string(std::strerror(ELOOP)) + ").";
  aem::SetItemLocator(true);
  int framesWithTheNote = 0;
  std::vector<std::string> listed;
  Play(
      "browser-link-loop", [](aem::NurvaView& v) { v.SaveModelWithBrowser("Save As", false); },
      [](const gui_test::WorkDir& d) {
        fs::create_symlink("loop2.dat", "loop1.dat");
        fs::create_symlink("loop1.dat", "loop2.dat");
        d.write("mine.dat", "keep\n");
      },
      [&](aem::NurvaView& v) {
        const std::shared_ptr<aem::FileBrowser>& b = Drive(v).Browser();
        ImVec2 min, max;
        if (!b || !b->Shown() || !aem::FindItemRect(aem::kFileBrowserNoteItem, min, max)) return;
        ++framesWithTheNote;
        EXPECT_EQ(b->Directory(), fs::current_path());
        EXPECT_EQ(b->NoteText(), note);
        listed.clear();
        for (std::size_t i : b->ListedEntries()) listed.push_back(b->Entries()[i].label);
        // The note's wrapped lines lie inside the popup's visible area, below the buttons.
        const ImGuiWindow* popup = ImGui::FindWindowByName(b->PopupLabel().c_str());
        ASSERT_NE(popup, nullptr);
        const ImRect inside = popup->InnerClipRect;
        EXPECT_GE(min.x, inside.Min.x);
        EXPECT_LE(max.x, inside.Max.x) << "the note runs past the popup's right edge";
        EXPECT_LE(max.y, inside.Max.y) << "the note runs past the popup's bottom";
        const float wrap = inside.Max.x - min.x;
        EXPECT_EQ(max.y - min.y, ImGui::CalcTextSize(note.c_str(), nullptr, false, wrap).y) << "every line shown";
        EXPECT_EQ(popup->ScrollMax.x, 0.0f);
        EXPECT_EQ(popup->ScrollMax.y, 0.0f);
      });
  aem::SetItemLocator(false);
  if (!rootHadIt && fs::exists(fs::path("/") / typed)) {
    fs::remove(fs::path("/") / typed);
    ADD_FAILURE() << "the typed name was saved in /";
  }
  if (IsSkipped() || HasFailure()) return;
  EXPECT_GT(framesWithTheNote, 10);
  EXPECT_EQ(listed, (std::vector<std::string>{"[D] ..", "[F] Initaem.dat", "[F] mine.dat"}));
  ASSERT_TRUE(dir->exists(typed));
  EXPECT_NE(dir->read(typed).find("aquifer"), std::string::npos);
  EXPECT_EQ(Drive(view).ModelFileName(), (fs::current_path() / typed).string());
  EXPECT_EQ(dir->read("mine.dat"), "keep\n");
  EXPECT_TRUE(fs::is_symlink(dir->file("loop1.dat")));
  EXPECT_FALSE(view->MessagesPending());
}

// A name of 104 characters typed within one frame (repeated letters among them) and " OK " clicked
// at once: the model file is written under the whole name.
TEST_F(BrowserRecording, SavesUnderTheWholeNameTypedFasterThanTheFrames) {
  Play("browser-save-fast", [](aem::NurvaView& v) { v.SaveModelWithBrowser("Save As", false); });
  if (IsSkipped() || HasFailure()) return;
  const std::string name = "aquifer-model-of-the-valley-with-three-wells-and-a-river-aabbccddeeff-0011223344-ssttuuvvwwxxyyzz-ab.dat";
  ASSERT_TRUE(dir->exists(name));
  EXPECT_NE(dir->read(name).find("aquifer"), std::string::npos);
  EXPECT_EQ(Drive(view).ModelFileName(), (fs::current_path() / name).string());
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir->path())) files += entry.path().extension() == ".dat" ? 1 : 0;
  EXPECT_EQ(files, 2u) << "Initaem.dat and the model: nothing under a part of the name";
}

// "abcdefghij" typed in the save browser's name field, selected by a quick drag whose move and
// release come in one frame, and "X.dat" typed over it: the model is written as X.dat.
TEST_F(BrowserRecording, SavesUnderANameTypedOverADragSelection) {
  Play("browser-save-drag", [](aem::NurvaView& v) { v.SaveModelWithBrowser("Save As", false); });
  if (IsSkipped() || HasFailure()) return;
  EXPECT_TRUE(dir->exists("X.dat"));
  EXPECT_FALSE(dir->exists("abcdefghijX.dat")) << "the drag selected nothing";
  EXPECT_EQ(Drive(view).ModelFileName(), (fs::current_path() / "X.dat").string());
}

// Through the Project menu (project-files.actions): Load Basemap picks map.png in the browser, F7
// hides the map, Save As writes the model under a typed name and Open reads it again: asked first,
// since the window holds the model, it starts afresh (No, then Yes).
TEST_F(BrowserRecording, LoadsTogglesSavesAndOpensThroughTheProjectMenu) {
  Play("project-files", [](aem::NurvaView&) {});
  if (IsSkipped() || HasFailure()) return;
  EXPECT_TRUE(Drive(view).BasemapLoaded());
  EXPECT_FALSE(Drive(view).BasemapShown()) << "F7 hid it";
  ASSERT_TRUE(dir->exists("saved.dat"));
  const std::string saved = dir->read("saved.dat");
  EXPECT_NE(saved.find("linesink"), std::string::npos) << saved;
  EXPECT_NE(saved.find("well"), std::string::npos) << saved;
  EXPECT_EQ(Drive(view).ModelFileName(), (fs::current_path() / "saved.dat").string()) << "opened again";
  EXPECT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).all.Count(), 1) << "started afresh: the well once";
  EXPECT_EQ(aem::ENGwlcountgiven(), 1);
  EXPECT_FALSE(view->MessagesAndQuestions().QuestionsPending());
  EXPECT_FALSE(view->MessagesPending());
  EXPECT_EQ(view->Console().ErrorCount(), 0);

  std::string error;
  const auto shown = gui_test::LoadPng(dir->file("capture1.png"), &error);
  const auto hidden = gui_test::LoadPng(dir->file("capture2.png"), &error);
  ASSERT_TRUE(shown && hidden) << error;
  EXPECT_FALSE(dir->exists("capture3.png"));
  // Above the model, between the menu bar and the contours: the map's red, then no map.
  const gui_test::Rgba map = shown->at(330, 60), none = hidden->at(330, 60);
  EXPECT_GT(map.r, map.g + 40) << int(map.r) << "," << int(map.g) << "," << int(map.b);
  EXPECT_LT(std::abs(none.r - none.g) + std::abs(none.g - none.b), 6) << "a grey or black background";
  EXPECT_TRUE(gui_test::MatchesNamedReference(dir->file("capture1.png"), "project-files.png"));
}

// A basemap of 3 m whose world file puts its red middle square 0.13 m east and 0.13 m north of a
// well, near (0, 0) and shifted to map coordinates (where singles are 0.03 m and 0.5 m apart): the
// map fits the view to itself, and the recording (tests/gui/recordings/capture-and-close.actions)
// captures it. Each place shows the map and the well at the same pixels.
TEST(BasemapAtMapCoordinates, LiesWhereItsWorldFileSaysAgainstTheModel) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  struct Place {
    const char* name;
    double x, y;
  };
  const Place places[] = {{"origin", 0.0, 0.0}, {"UTM", 450000.0, 5700000.0}, {"national grid", 4500000.0, 5700000.0}};
  auto word = [](double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
  };
  // 60 x 60 pixels of 0.05 m, grey with a red square of 10 x 10 pixels in the middle.
  constexpr gui_test::Rgba kGrey{200, 200, 200, 255};
  gui_test::Image map(60, 60, kGrey);
  for (int y = 25; y < 35; ++y) {
    for (int x = 25; x < 35; ++x) map.set(x, y, kRed);
  }
  std::vector<gui_test::Image> captures;
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    engine::ClearModel(true);
    const std::string x = word(p.x), y = word(p.y);
    gui_test::PlayedSession session("capture-and-close", R"("testing": true, "basemap file": "map.png")",
                                    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nWELL\nGIVE\n" + x + " " + y +
                                        " 100 0.3\nRETU\nREFE\n" + word(p.x - 2000.0) + " " + y + " 36\nRETU\n");
    ASSERT_TRUE(session.view);
    // Nothing over the map: the console (which shows the start-up lines) and the layer window hidden.
    Drive(session.view).ShowConsole(false);
    aem::ExternalSettingsOf().showLayerDialog = false;
    ASSERT_TRUE(gui_test::WritePng(session.dir->file("map.png"), map));
    // The upper-left pixel's centre: the map's middle 0.13 m east and north of the well.
    session.dir->write("map.pgw", "0.05\n0\n0\n-0.05\n" + word(p.x - 1.345) + "\n" + word(p.y + 1.605) + "\n");
    ASSERT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";
    EXPECT_TRUE(Drive(session.view).BasemapLoaded());
    double window[4];
    session.view->Canvas().Coordinates().GetStoredWindow(window[0], window[1], window[2], window[3]);
    EXPECT_NEAR(window[3] - window[1], 3.0, 0.01) << "the view fitted to the map";
    EXPECT_NEAR(0.5 * (window[1] + window[3]) - p.y, 0.13, 1e-6) << "the map's middle, in double";
    session.view.reset();
    const auto image = gui_test::LoadPng(session.dir->file("capture1.png"));
    ASSERT_TRUE(image);
    captures.push_back(*image);
  }
  // Near (0, 0): the view is centred on the map's red square (tinted for input mode), and the
  // well's marker lies 0.13 m (some 27 pixels) south-west of it.
  const gui_test::Image& near = captures[0];
  const auto centre = [&near](auto wanted) {
    long n = 0;
    double sumX = 0.0, sumY = 0.0;
    for (int y = 0; y < near.height; ++y) {
      for (int x = 0; x < near.width; ++x) {
        if (!wanted(near.at(x, y))) continue;
        ++n;
        sumX += x;
        sumY += y;
      }
    }
    return std::tuple<long, double, double>{n, n > 0 ? sumX / n : 0.0, n > 0 ? sumY / n : 0.0};
  };
  const double middleX = 0.5 * near.width, middleY = 0.5 * near.height, pixelsPerMetre = near.height / 3.0;
  const auto [red, redX, redY] = centre([](gui_test::Rgba c) { return c.r > 120 && c.g < 60 && c.b < 60; });
  ASSERT_GT(red, 5000) << "the map's red square in the capture";
  EXPECT_NEAR(redX, middleX, 3.0);
  EXPECT_NEAR(redY, middleY, 3.0);
  const auto [green, greenX, greenY] = centre([](gui_test::Rgba c) { return c.g > c.r + 40 && c.g > c.b + 40; });
  ASSERT_GT(green, 4) << "the well's marker";
  EXPECT_NEAR(middleX - greenX, 0.13 * pixelsPerMetre, 3.0);
  EXPECT_NEAR(greenY - middleY, 0.13 * pixelsPerMetre, 3.0);
  for (std::size_t i = 1; i < captures.size(); ++i) {
    SCOPED_TRACE(places[i].name);
    const gui_test::ImageComparison alike = gui_test::CompareImages(captures[i], captures[0], {8, 1e-5});
    EXPECT_TRUE(alike.matches) << alike.differing << " of " << alike.total << " pixels differ, the first at "
                               << alike.firstX << "," << alike.firstY;
  }
}

// tests/gui/recordings/open-into-model.actions: a project opened into a fresh window asks nothing;
// opened again into the window that holds it, the question says that its elements are added
// (Yes), and the popup after the load counts the refused string and names the well, the second
// curvilinear string on the string (not its data points) and the line sink added at their places again. The Shortcuts window's Solve then fails on the coinciding
// data points and its one popup says why. Opened a third time, the question answered No and the
// one about starting afresh Yes, the window holds the project alone.
TEST(OpenIntoModel, SaysWhatTheFileAddsAndWhyTheSolveFails) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("open-into-model", "\"testing\": true");
  ASSERT_TRUE(session.view);
  fs::copy(fs::path(NURVA_GUI_RECORDINGS_DIR) / "open-into-model.files", session.dir->path(),
           fs::copy_options::recursive);
  aem::NurvaView& view = *session.view;
  sre::SDLRenderer& r = view.Renderer();
  // Every error popup and question as it comes on screen.
  std::vector<std::string> errors, questions;
  std::string asked;  // the question on screen in the last frame
  const auto render = r.frameRender;
  r.frameRender = [&] {
    render();
    const aem::MessageQueue& q = view.MessagesAndQuestions().Queue();
    if (!q.MessageTexts().empty() && q.MessageNames().front().rfind("Error", 0) == 0 &&
        (errors.empty() || errors.back() != q.MessageTexts().front())) {
      errors.push_back(q.MessageTexts().front());
    }
    std::string now;
    for (const char* name : {aem::view_msg::kOpenIntoTitle, aem::view_msg::kStartAfreshTitle}) {
      if (q.HasQuestion(name)) now = name;
    }
    if (!now.empty() && now != asked) questions.push_back(now);
    asked = now;
  };
  ASSERT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";
  r.frameRender = render;

  EXPECT_EQ(questions, (std::vector<std::string>{aem::view_msg::kOpenIntoTitle, aem::view_msg::kOpenIntoTitle,
                                                 aem::view_msg::kStartAfreshTitle}));
  ASSERT_EQ(errors.size(), 2u) << (errors.empty() ? "" : errors[0]);
  EXPECT_NE(errors[0].find(" error(s) occured while opening file:\n\nmodel.dat\n\nSee Command Console for details.\n\n"
                           "3 element(s) added at the place of one already in the model:\n"
                           "Given Well [A] at (452130.55, 5712480.72), layer 1\n"
                           "Head-Specified String of STRING_#1 with 3 nodes from (451845.60, 5712704.00), layer 1\n"
                           "Given Line Sink [drain] from (452300.50, 5712300.25) to (452350.50, 5712700.75), layer 1"),
            std::string::npos)
      << errors[0];
  const std::vector<std::string>& lines = view.Console().Lines();
  for (const char* line : {"  Given Well [A] at (452130.55, 5712480.72), layer 1",
                           "  Given Line Sink [drain] from (452300.50, 5712300.25) to (452350.50, 5712700.75), layer 1"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << ": each one listed in the console too";
  }
  EXPECT_EQ(errors[1].find("LAYER   1"), errors[1].find_first_not_of(' ')) << errors[1];
  EXPECT_NE(errors[1].find("CONFLICTING BOUNDARY CONDITIONS AT COINCIDING CONTROL POINTS; SOLUTION INVALID"),
            std::string::npos)
      << errors[1];
  EXPECT_NE(errors[1].find("PROCESS ABORTED.+++"), std::string::npos) << errors[1];

  // Started afresh: the project alone, read without an error.
  aem::ArrayContainer_c& lists = Drive(view).Lists();
  EXPECT_EQ(lists.Fixed(aem::FixedKind::kGivenWells).all.Count(), 1);
  EXPECT_EQ(aem::ENGwlcountgiven(), 1);
  EXPECT_EQ(aem::ENGlscount(), 1);
  ASSERT_EQ(lists.CurviStrings().size(), 1u);
  EXPECT_EQ(static_cast<const aem::CurviString_c*>(lists.CurviStrings()[0])->CountAllDataPoints(), 2);
  EXPECT_EQ(view.Console().ErrorCount(), 0);
  EXPECT_FALSE(view.MessagesPending());
}

// A model holding a double-root element and a measured head, saved over the old s.dat
// (save-refused-named.actions): the refusal's "Error" popup names each of them (label, polygon,
// place, layer) and the way out, the old file stays, and the way out typed at the console writes
// the solution file.
TEST_F(BrowserRecording, ARefusedSaveNamesEachDoubleRootAndMeasuredHead) {
  std::vector<std::string> errors;  // the texts of the "Error" popups queued, each once
  Play(
      "save-refused-named", [](aem::NurvaView& v) { v.SaveModelWithBrowser("Save As", false); }, {},
      [&](aem::NurvaView& v) {
        const aem::MessageQueue& queue = v.Messages();
        for (std::size_t i = 0; i < queue.MessageTexts().size(); ++i) {
          const std::string& text = queue.MessageTexts()[i];
          if (queue.MessageNames()[i].rfind(aem::popup_msg::kErrorTitle, 0) == 0 &&
              std::find(errors.begin(), errors.end(), text) == errors.end()) {
            errors.push_back(text);
          }
        }
      });
  if (IsSkipped() || HasFailure()) return;
  const std::string target = (fs::current_path() / "s.dat").string();
  EXPECT_EQ(errors, std::vector<std::string>{
                        "The model holds double-root elements, measured heads that cannot be written to a model "
                        "file yet. The file " + target + " was not written.\n\n"
                        "Double-Root Impermeable Wall [wall] from (0.00, -10.00) to (0.00, 10.00), layer 1\n"
                        "Measured Head [MH1] on polygon BIG at (10.00, 10.00), layer 1\n\n" +
                        aem::lists_msg::kKeepInSolutionFile});
  EXPECT_EQ(dir->read("s.dat"), "OLD FILE KEPT\n");
  ASSERT_TRUE(dir->exists("k.sol")) << "the way out: SAVE, S, k.sol at the console";
  EXPECT_GT(fs::file_size(dir->file("k.sol")), 0u);
  EXPECT_EQ(view->Console().ErrorCount(), 0);
  EXPECT_FALSE(view->MessagesPending());
}

}  // namespace
