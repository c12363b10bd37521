// The canvas's model lines and its kept image in the running view (hidden window): kept between
// frames while nothing changes, and never behind the model. The canvas's check has the lists draw
// on every frame that keeps the lines and counts the frames that would have shown something else;
// the image's check draws the image on every frame and counts the frames whose kept image differs
// from the new drawing; every script below runs with both on and ends with none. Captures show the
// new state in the frames right after each change made with the tools, the menus and the console.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <complex>
#include <cstdint>
#include <string>

#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/tools/WellTools.hpp"
#include "tests/gui/support/view_driver.hpp"
#include "gui/model/Wells.hpp"
#include "gui/widgets/Widgets.hpp"
#include "sre/CachedImage.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/view/view_script.hpp"

namespace {

using gui_test::Drive;
using gui_test::Image;
using gui_test::Px;

class ModelLinesInView : public gui_test::ViewScript {
 protected:
  void SetUp() override {
    ViewScript::SetUp();
    if (IsSkipped() || HasFailure()) return;
    aem::SetItemLocator(true);
    view->Canvas().SetCheckModelLines(true);
    view->CanvasImage().SetCheck(true);
    view->SetSmoothLines(true);  // the kept image is the smooth lines' target
  }
  void TearDown() override {
    aem::SetItemLocator(false);
    ViewScript::TearDown();
  }
  void Click(Px at) {
    MouseDrag(at, at, 2);
    Wait(1);
  }
  // The capture of the very next frame, the windows as they are (the console hidden before).
  void CaptureNextFrame(std::function<void(const Image&)> check) {
    Do([this] { view->RequestCapture(); });
    Wait(2);
    imageChecks.push_back(std::move(check));
  }
  aem::FixedList& GivenWells() { return gui_test::Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).all; }
  void ExpectNoStaleFrame() {
    Do([this] {
      EXPECT_EQ(view->Canvas().StaleModelLineFrames(), 0u);
      EXPECT_EQ(view->CanvasImage().StaleFrames(), 0u) << "a kept image that a new drawing would change";
    });
  }
  void WheelAt(Px at, int amount) {
    MouseDrag(at, at, 0);
    Do([this, amount] {
      SDL_Event e = Blank(SDL_MOUSEWHEEL);
      e.wheel.windowID = SDL_GetWindowID(view->Renderer().getSDLWindow());
      e.wheel.y = amount;
      PushNow(e);
    });
    Wait(3);
  }
};

// A well placed, dragged, selected and deleted with the tools and the menu, and one typed at the
// console: each capture, taken in the frame after the change, shows the model as it now is.
TEST_F(ModelLinesInView, EveryChangeShowsInTheNextFrame) {
  static constexpr int sx = 330, sy = 250, tx = 150, ty = 120;
  Wait(20);
  Do([this] {
    ASSERT_TRUE(gui_test::Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
    Drive(view).ShowToolDialog(aem::ToolDialog::kAddWell, true);
    gui_test::Drive(view).ShowConsole(false);
    gui_test::Drive(view).ShowShortcuts(false);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+WL"));
  });
  Wait(5);
  ClickItem("Given-Strength Wells");
  ClickItem("Select Well Type Close");
  Click({sx, sy});
  Wait(5);
  ClickItem(std::string(aem::well_msg::kGivenTitle) + " OK");
  Do([this] { ASSERT_EQ(GivenWells().Count(), 1); });
  CaptureNextFrame([](const Image& image) { EXPECT_TRUE(Drawn(image, sx, sy, 1)) << "the new well"; });

  Do([this] { ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("WL")); });
  Wait(3);
  MouseDrag({sx, sy}, {tx, ty}, 2);
  CaptureNextFrame([](const Image& image) {
    EXPECT_TRUE(Drawn(image, tx, ty, 1)) << "the well at the drop point";
    EXPECT_FALSE(Drawn(image, sx, sy, 3)) << "the well left its old place";
  });

  // Selected by a right click with "+WL", then Edit > Delete Selected Objects, "Yes".
  Do([this] {
    Drive(view).ShowToolDialog(aem::ToolDialog::kAddWell, false);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+WL"));
  });
  Wait(3);
  Do([this] { ASSERT_FALSE(WindowOpen("Select Well Type")); });
  RightClick({tx, ty});
  Wait(3);
  Do([this] { ASSERT_EQ(gui_test::Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).selected.Count(), 1); });
  ClickItem("Edit");
  Wait(2);
  ClickItem("Delete Selected Objects");
  Wait(3);
  ClickOk([] { return std::string(aem::view_msg::kDeleteTitle); });  // "Yes", the first button
  Do([this] { EXPECT_EQ(GivenWells().Count(), 0); });
  CaptureNextFrame([](const Image& image) { EXPECT_FALSE(Drawn(image, tx, ty, 3)) << "the deleted well"; });

  // Typed at the console: the engine's well comes back into the lists and onto the canvas.
  TypeWhenRun([this] {
    const std::complex<double> p = World(sx, sy);
    return std::vector<std::string>{"well", "give", std::to_string(p.real()) + " " + std::to_string(p.imag()) + " 1 0.3",
                                    "retu", "retu"};
  });
  Do([this] {
    EXPECT_EQ(GivenWells().Count(), 1);
    gui_test::Drive(view).ShowConsole(false);
  });
  CaptureNextFrame([](const Image& image) { EXPECT_TRUE(Drawn(image, sx, sy, 1)) << "the well typed in"; });
  ExpectNoStaleFrame();
  RunScript();
  CheckCaptures();
}

// Without input or change the lists do not draw; the canvas window moved by the engine (WIND)
// and by the wheel draws them again at once.
TEST_F(ModelLinesInView, QuietFramesKeepTheLinesAndAMovedWindowRedrawsThem) {
  static constexpr int cx = 240, cy = 180;
  Wait(20);
  Type({"well", "give", "0 0 1 0.3", "retu", "retu"});
  Do([this] {
    ASSERT_EQ(GivenWells().Count(), 1);
    gui_test::Drive(view).ShowConsole(false);
    gui_test::Drive(view).ShowShortcuts(false);
    aem::ExternalSettingsOf().showLayerDialog = false;
  });
  Wait(30);
  auto draws = std::make_shared<std::uint64_t>(0);
  Do([this, draws] { *draws = view->Canvas().ModelListDraws(); });
  Wait(30);
  // The check has the lists draw on quiet frames too: it is off for the count.
  Do([this, draws] {
    view->Canvas().SetCheckModelLines(false);
    *draws = view->Canvas().ModelListDraws();
  });
  Wait(30);
  auto images = std::make_shared<std::uint64_t>(0);
  Do([this, draws, images] {
    EXPECT_EQ(view->Canvas().ModelListDraws(), *draws) << "the lists drew in quiet frames";
    view->Canvas().SetCheckModelLines(true);
    view->CanvasImage().SetCheck(false);
    *images = view->CanvasImage().Drawings();
  });
  Wait(30);
  Do([this, images] {
    EXPECT_EQ(view->CanvasImage().Drawings(), *images) << "the canvas image drawn in quiet frames";
    view->CanvasImage().SetCheck(true);
  });
  CaptureNextFrame([](const Image& image) { EXPECT_TRUE(Drawn(image, cx, cy, 1)) << "the well in the middle"; });
  // The engine's window: the well at (0, 0) now lies in the window's lower left quarter.
  TypeWhenRun([] { return std::vector<std::string>{"wind -100 -100 300 300"}; });
  Do([this] { gui_test::Drive(view).ShowConsole(false); });
  CaptureNextFrame([this](const Image& image) {
    const auto [px, py] = Pixel({0.0, 0.0});
    EXPECT_TRUE(Drawn(image, px, py, 1)) << "the well at " << px << "," << py;
    EXPECT_FALSE(Drawn(image, cx, cy, 3)) << "nothing left in the middle";
  });
  ExpectNoStaleFrame();
  RunScript();
  CheckCaptures();
}

// What the image shows changes without a model edit: the wheel's zoom, a new window size, a
// basemap loaded, hidden and tinted from code (no input event). The image follows each at once.
TEST_F(ModelLinesInView, TheKeptImageFollowsZoomSizeAndBasemap) {
  static constexpr int cx = 240, cy = 180;
  Wait(20);
  Type({"well", "give", "0 0 1 0.3", "retu", "retu"});
  Do([this] {
    gui_test::Drive(view).ShowConsole(false);
    gui_test::Drive(view).ShowShortcuts(false);
    aem::ExternalSettingsOf().showLayerDialog = false;
    gui_test::Image map(30, 30, {20, 20, 220, 255});
    ASSERT_TRUE(gui_test::WritePng(dir->file("map.png"), map));
    dir->write("map.pgw", "20\n0\n0\n-20\n-290\n290\n");  // 600 units wide, centred on the well
  });
  Wait(20);
  WheelAt({cx + 60, cy + 40}, 2);
  Wait(20);
  Do([] { SDL_SetWindowSize(aem::view->Renderer().getSDLWindow(), kWidth + 40, kHeight + 20); });
  Wait(20);
  CaptureNextFrame([](const Image& image) { EXPECT_EQ(image.width, kWidth + 40) << "the new size"; });
  auto drawings = std::make_shared<std::uint64_t>(0);
  Do([this, drawings] {
    view->CanvasImage().SetCheck(false);
    *drawings = view->CanvasImage().Drawings();
    std::string error;
    ASSERT_TRUE(gui_test::Drive(view).Files().LoadBasemap("map.png", error)) << error;
  });
  Wait(3);
  Do([this, drawings] {
    EXPECT_GT(view->CanvasImage().Drawings(), *drawings) << "drawn with the basemap";
    view->CanvasImage().SetCheck(true);
  });
  Wait(10);
  Do([this] { view->ToggleBasemap(); });
  Wait(10);
  Do([this] { view->ToggleBasemap(); });
  Wait(10);
  Do([this] { gui_test::Drive(view).Files().SetBasemapGrey(false, 0.4f); });
  Wait(10);
  ExpectNoStaleFrame();
  RunScript();
  CheckCaptures();
}

}  // namespace
