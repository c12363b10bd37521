// The canvas and the popups in the running view (hidden window, frames without sleeping): a model
// contoured by the start-up command file appears on the canvas where the canvas window puts it,
// with its line sink drawn by the model lists,
// and a burst of error messages leaves five popups and one "Multiple errors occured." popup.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Settings.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

namespace fs = std::filesystem;

// The start-up command file begins in the SWITCH menu: a well in uniform flow and a line sink,
// solved, gridded and contoured (six levels).
constexpr const char* kContouredModel =
    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nGIVE\nUNIF 0.5 0\nRETU\nWELL\nGIVE\n0 0 500 0.3\nRETU\n"
    "LINE\nHEAD\n600 -400 600 400 30\nRETU\nREFE\n-2000 0 36\nRETU\nSOLV\nWIND -1000 -1000 1000 1000\nGRID\n"
    "GRID 20\nPLOT\nD 6\n";

// The contour pen: engine colour 3, palette (0, 130, 130).
constexpr gui_test::Rgba kContourColour{0, 130, 130, 255};
// The solve of the start-up file switches to results mode: a black canvas.
constexpr gui_test::Rgba kResultsBackground{0, 0, 0, 255};

class CanvasView : public testing::Test {
 protected:
  void SetUp() override {
    gui_test::RequireDisplay();
    if (IsSkipped() || HasFailure()) return;
    dir = std::make_unique<gui_test::WorkDir>("{}", kContouredModel);
    dir->enter();
    std::ostringstream out, err;
    aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    settings.hidden = true;
    settings.testing = true;  // no multisampling: pixels as drawn
    settings.size = {480, 360};
    view = std::make_unique<aem::NurvaView>();
    aem::view = view.get();
    ASSERT_TRUE(gui_test::SetUpView(*view, settings));
  }
  void TearDown() override {
    view.reset();
    if (dir) dir->leave();
  }

  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<aem::NurvaView> view;
};

bool Near(const gui_test::Rgba& a, const gui_test::Rgba& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(CanvasView, ContoursAppearWhereTheCanvasWindowPutsThem) {
  sre::SDLRenderer& r = view->Renderer();
  Drive(view).ShowConsole(false);
  r.runEventLoopPasses(30);
  ASSERT_TRUE(Drive(view).EngineInitialised());
  Drive(view).ShowConsole(false);
  Drive(view).ShowInputTools(false);  // the probes and the reference see the canvas alone
  Drive(view).ShowResultsTools(false);
  r.runEventLoopPasses(3);
  ASSERT_GT(view->Canvas().ContourSets().size(), 0u);

  // The canvas window shows the engine's window, widened to the window's aspect.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  view->Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
  EXPECT_NEAR(y1, -1000.0f, 1.0f);
  EXPECT_NEAR(y2, 1000.0f, 1.0f);
  EXPECT_NEAR(x2 - x1, 2000.0f * 480.0f / 360.0f, 2.0f);
  EXPECT_NEAR(view->Canvas().GetUnitsPerPixel(), 2000.0 / 360.0, 0.01);

  view->RequestCapture();
  r.runEventLoopPasses(2);
  view->RequestExit();
  r.runEventLoopPasses(5);
  ASSERT_TRUE(dir->exists("capture1.png"));
  std::string error;
  const auto image = gui_test::LoadPng(dir->file("capture1.png"), &error);
  ASSERT_TRUE(image) << error;
  const auto toPixel = [&](float x, float y) {
    return std::pair<int, int>{static_cast<int>((x - x1) / (x2 - x1) * static_cast<float>(image->width)),
                               static_cast<int>((y2 - y) / (y2 - y1) * static_cast<float>(image->height))};
  };

  // Along y = 500 from x = -900 to the well's meridian the head falls through contour levels.
  int crossings = 0;
  bool onLine = false;
  const auto [from, row] = toPixel(-900.0f, 500.0f);
  const int to = toPixel(0.0f, 500.0f).first;
  for (int x = from; x <= to; ++x) {
    const bool contour = Near(image->at(x, row), kContourColour, 40);
    if (contour && !onLine) ++crossings;
    onLine = contour;
  }
  EXPECT_GE(crossings, 1) << "no contour crosses the probe line at row " << row;
  // The model lists draw the line sink (no contour runs there).
  const auto [lx, ly] = toPixel(600.0f, 0.0f);
  bool lineSink = false;
  for (int x = lx - 2; x <= lx + 2; ++x) {
    lineSink = lineSink || (!Near(image->at(x, ly), kResultsBackground, 10) && !Near(image->at(x, ly), kContourColour, 40));
  }
  EXPECT_TRUE(lineSink) << "no line sink near column " << lx;
  // In results mode the engine draws every element: the well's marker at its centre, inside the
  // innermost contour.
  const auto [wx, wy] = toPixel(0.0f, 0.0f);
  int wellPixels = 0;
  for (int y = wy - 3; y <= wy + 3; ++y) {
    for (int x = wx - 3; x <= wx + 3; ++x) {
      const gui_test::Rgba p = image->at(x, y);
      wellPixels += !Near(p, kResultsBackground, 10) && !Near(p, kContourColour, 40) ? 1 : 0;
    }
  }
  EXPECT_GE(wellPixels, 2) << "no well marker at (" << wx << ", " << wy << ")";
  // Far from the well, upstream (below the menu bar, above the layer window), the results background.
  EXPECT_TRUE(view->IsResultsMode());
  const auto [bx, by] = toPixel(-1300.0f, 400.0f);
  EXPECT_TRUE(gui_test::ProbePixels(*image, {{bx, by, kResultsBackground, 2, "results background"}}));

  EXPECT_TRUE(gui_test::MatchesNamedReference(dir->file("capture1.png"), "contoured-model.png"));
}

TEST_F(CanvasView, AZoomOfTheCameraIsHandedToTheEngine) {
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(30);
  ASSERT_TRUE(Drive(view).EngineInitialised());
  aem::CanvasCoordinates& c = view->Canvas().Coordinates();
  double before[4], after[4], engine[4];
  c.GetStoredWindow(before[0], before[1], before[2], before[3]);
  view->ZoomCamera(-5.0f);  // in by 30%
  view->DragCamera({100.0, 0.0}, {0.0, 50.0});
  r.runEventLoopPasses(2);
  c.GetStoredWindow(after[0], after[1], after[2], after[3]);
  aem::ENGgetwindow(engine[0], engine[1], engine[2], engine[3]);
  EXPECT_NEAR(after[3] - after[1], 0.7f * (before[3] - before[1]), 1.0f);
  EXPECT_NEAR((after[0] + after[2]) / 2.0f, (before[0] + before[2]) / 2.0f + 100.0f, 1.0f);
  EXPECT_NEAR((after[1] + after[3]) / 2.0f, (before[1] + before[3]) / 2.0f - 50.0f, 1.0f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(engine[i], after[i]) << i;
  EXPECT_FALSE(c.IsSetByEngine());
  EXPECT_NEAR(c.HalfDiagonal(), 0.5 * std::hypot(after[2] - after[0], after[3] - after[1]), 1e-3);

  // A zoom with no extent left in single precision keeps the window.
  view->ZoomCamera(-1000.0f);
  r.runEventLoopPasses(2);
  double last[4];
  c.GetStoredWindow(last[0], last[1], last[2], last[3]);
  EXPECT_TRUE(aem::IsGoodCanvasWindow(last[0], last[1], last[2], last[3]));
}

TEST_F(CanvasView, SevenErrorsInOneFrameLeaveFiveAndTheMultipleErrorsPopup) {
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(30);
  ASSERT_TRUE(Drive(view).EngineInitialised());
  for (int i = 1; i <= 7; ++i) view->ShowUserMessage("error " + std::to_string(i), "Error", false, true);
  r.runEventLoopPasses(3);
  EXPECT_FALSE(Drive(view).ExitRequested()) << "no fatal stop";
  const aem::MessageQueue& q = view->Messages();
  EXPECT_EQ(q.MessageTexts(), (std::vector<std::string>{"error 1", "error 2", "error 3", "error 4", "error 5",
                                                   aem::popup_msg::kMultipleErrors}));
  EXPECT_EQ(q.MessageNames().front(), "Error");
  EXPECT_TRUE(aem::IsModalPopupOpen());
}

TEST_F(CanvasView, AQuestionFromTheFrameIsAnsweredInALaterFrame) {
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(30);
  ASSERT_TRUE(Drive(view).EngineInitialised());
  // Inside the frame render a question cannot wait: it returns at once without an answer.
  int asked = -1;
  view->Canvas().SetInFrame(true);
  asked = view->QueueQuestion("Delete the selected elements?", "Delete Selected");
  view->Canvas().SetInFrame(false);
  EXPECT_EQ(asked, aem::kAnswerNone);
  r.runEventLoopPasses(3);
  EXPECT_TRUE(view->QuestionsPending());
  EXPECT_EQ(view->GetQuestionAnswer("Delete Selected"), aem::kAnswerNone);
}

// A recording that clicks the OK of a message and then the Yes of a question, both queued before
// the first frame (tests/gui/recordings/popup-answers.actions), replayed with a hidden window.
TEST(PopupRecording, ClicksAnswerAMessageAndAQuestion) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  const std::string events = (fs::path(NURVA_GUI_RECORDINGS_DIR) / "popup-answers.events").string();
  gui_test::WorkDir dir("{\"play events file\": \"" + events + "\", \"hidden\": true}", "RETU\n");
  dir.enter();
  std::ostringstream out, err;
  const aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
  ASSERT_TRUE(settings.playEvents) << err.str();
  auto view = std::make_unique<aem::NurvaView>();
  aem::view = view.get();
  ASSERT_TRUE(gui_test::SetUpView(*view, settings));
  view->ShowUserMessage("The model was checked.", "Information", false, false, true, nullptr);
  // Not "Delete Selected": the view takes that answer itself (the Edit menu's question).
  EXPECT_EQ(view->QueueQuestion("Delete the selected elements?", "Remove Selected"), aem::kAnswerNone)
      << "no nested loop before the program runs: the answer comes later";
  sre::SDLRenderer& r = view->Renderer();
  for (int pass = 0; pass < 400 && (pass < 5 || r.playingEvents()); ++pass) r.runEventLoopPasses(1);
  EXPECT_FALSE(r.playingEvents());
  EXPECT_FALSE(r.playingEventsAborted());
  EXPECT_FALSE(view->MessagesPending()) << "the OK click closed the message";
  EXPECT_FALSE(view->QuestionsPending()) << "the Yes click answered the question";
  EXPECT_EQ(view->GetQuestionAnswer("Remove Selected"), aem::kAnswerYes);
  EXPECT_EQ(view->GetQuestionAnswer("Remove Selected"), aem::kAnswerNone) << "an answer is taken once";
  view.reset();
  dir.leave();
}

}  // namespace
