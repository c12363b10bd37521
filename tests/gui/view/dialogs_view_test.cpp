// The solve, grid and plot dialogs and the layer window in the application view, in this process
// with a hidden window: a well in uniform flow is solved from the solve dialog, the grid follows
// and is written to its file, the contours are plotted and reported, and the layer window adds a
// layer after its question and moves the boundary. A start-up file that contours in TRACE and leaves
// it shows no popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "gui/core/External.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Settings.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/view/played_session.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

// The start-up command file begins in the SWITCH menu.
constexpr const char* kWellInUniformFlow =
    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nGIVE\nUNIF 1 0\nRETU\nWELL\nGIVE\n0 0 100 0.5 [well]\nRETU\n"
    "REFE\n500 0 30\nRETU\nGRID\nWIND -200 -200 200 200\nRETU\n";

// Questions answered "yes" at once, as the view keeps the answer.
class AnsweringView : public aem::NurvaView {
 public:
  bool AskQuestion(const std::string& title, const std::string& text) override {
    questions.push_back(title + ": " + text);
    SetLastAnswer(0);
    Renderer().SetAppUpdated(true);
    return true;
  }
  std::vector<std::string> questions;
};

class DialogsInView : public testing::Test {
 protected:
  void SetUp() override {
    gui_test::RequireDisplay();
    if (IsSkipped() || HasFailure()) return;
    dir = std::make_unique<gui_test::WorkDir>("{}", kWellInUniformFlow);
    dir->enter();
    std::ostringstream out, err;
    aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    settings.hidden = true;
    view = std::make_unique<AnsweringView>();
    aem::view = view.get();
    ASSERT_TRUE(gui_test::SetUpView(*view, settings));
  }
  void TearDown() override {
    view.reset();
    if (dir) dir->leave();
  }
  bool ConsoleHas(const std::string& text) const {
    const auto& lines = view->Console().Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  bool PopupHas(const std::string& title) const {
    const auto& names = view->Messages().MessageNames();
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(title, 0) == 0; });
  }

  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<AnsweringView> view;
};

TEST_F(DialogsInView, SolveGridPlotAndAddALayer) {
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(20);
  ASSERT_TRUE(Drive(view).EngineInitialised());
  ASSERT_TRUE(Drive(view).SolveDialog() && Drive(view).GridDialog() && Drive(view).PlotDialog() && Drive(view).LayerWindow());
  view->OpenSolveDialog();
  view->OpenGridDialog();
  view->OpenPlotDialog();
  aem::ExternalSettingsOf().showLayerDialog = true;
  r.runEventLoopPasses(5);
  EXPECT_TRUE(Drive(view).SolveGridPlotShown());

  // Solve: the solve and the grid are queued and run on a later frame; the grid is written and
  // stored, the view goes to results mode and plots the new grid by itself. Results mode enters
  // TRACE, where the engine would wait for the commands typed into a focused console: the console
  // is hidden, as this test types none.
  Drive(view).ShowConsole(false);
  Drive(view).GridDialog()->EditData().m_size = 30;
  ASSERT_TRUE(Drive(view).SolveDialog()->Solve());
  EXPECT_EQ(Drive(view).StoredCommands(), (std::deque<std::string>{"iterate 0.05 3", "grid 30"}));
  r.runEventLoopPasses(20);
  EXPECT_TRUE(Drive(view).StoredCommands().empty());
  EXPECT_TRUE(view->IsResultsMode());
  EXPECT_TRUE(dir->exists("C1L1B1.grd"));
  ASSERT_FALSE(aem::ENGgridundefined());
  ASSERT_EQ(Drive(view).GridDialog()->Store().size(), 1u);
  EXPECT_FALSE(Drive(view).GridChanged()) << "the new grid was plotted";
  EXPECT_EQ(Drive(view).PlotDialog()->Store().size(), 1u);
  EXPECT_LT(Drive(view).PlotDialog()->GridMin(), Drive(view).PlotDialog()->GridMax());

  // The plot dialog's plot reports its levels in the console.
  Drive(view).PlotDialog()->EditPlot().m_numContours = 20;
  ASSERT_TRUE(Drive(view).PlotDialog()->Plot());
  EXPECT_TRUE(ConsoleHas("Lowest level plotted was "));
  EXPECT_TRUE(ConsoleHas("Highest level plotted was "));
  EXPECT_TRUE(ConsoleHas("Number of contours plotted was "));
  // The plot's contours are the canvas's newest set, and stay with the stored plot.
  const aem::ContourSetRef plotted = Drive(view).PlotDialog()->CurrentPlot().m_contours;
  ASSERT_NE(plotted, nullptr);
  EXPECT_EQ(plotted.get(), view->Canvas().ContourSets().back().get());

  // The layer window: layer 2 after the question, then the boundary below it.
  aem::LayerWindow& layers = *Drive(view).LayerWindow();
  layers.BeginFrame();
  layers.ClickLayer(2, true);
  ASSERT_EQ(view->questions.size(), 1u);
  EXPECT_EQ(view->questions[0], "Add New Layer?: This will add Layer 2 to the model.\n\nAre you sure?");
  r.runEventLoopPasses(3);
  EXPECT_EQ(aem::ENGactivelayer(), 2);
  EXPECT_EQ(aem::ENGlayercount(), 2);
  EXPECT_TRUE(PopupHas("Layer Information"));
  EXPECT_EQ(Drive(view).GridDialog()->Data().m_layer, 2);
  EXPECT_TRUE(aem::ENGgridundefined()) << "layer 2 has no head grid";
  for (const auto& set : view->Canvas().ContourSets()) {
    EXPECT_NE(set.get(), plotted.get()) << "layer 1's contours left the canvas";
  }

  layers.BeginFrame();
  layers.ClickBoundary(3, true);
  EXPECT_EQ(aem::ENGleakageboundary(), 3);
  EXPECT_EQ(Drive(view).GridDialog()->Data().m_boundary, 3);
  r.runEventLoopPasses(3);
}

// [SECTION] The recorded session
// tests/gui/recordings/dialogs-session.actions: the Shortcuts window's Solve button solves, grids
// and contours a well in uniform flow (captured), the layer window adds layer 2 after its question
// and moves the leakage boundary below it.
// Head along y = 0 of the recorded model, confined everywhere: k 10, H 20, uniform flow 1 along x,
// a well of 100 at the origin, head 30 at (500, 0).
double HeadOnTheAxis(double x) {
  const double kH = 10.0 * 20.0;
  const auto potential = [](double at) { return -at + 100.0 / (2.0 * std::numbers::pi) * std::log(std::abs(at)); };
  return 30.0 + (potential(x) - potential(500.0)) / kH;
}

TEST(DialogsSession, SolvesFromTheShortcutsContoursAndAddsALayer) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  namespace fs = std::filesystem;
  gui_test::PlayedSession session("dialogs-session", "\"testing\": true");
  ASSERT_TRUE(session.view);
  gui_test::WorkDir& dir = *session.dir;
  std::unique_ptr<aem::NurvaView>& view = session.view;
  sre::SDLRenderer& r = view->Renderer();
  // The levels of the first plot (a later change of layer resets the plot dialog).
  aem::PlotData plot;
  const auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    update(dt);
    if (plot.m_increment == 0.0f && Drive(view).PlotDialog()) plot = Drive(view).PlotDialog()->CurrentPlot();
  };
  ASSERT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";

  // The solve and the grid ran in the console; the grid file and its stored grid; the plot's levels.
  const auto& lines = view->Console().Lines();
  const auto has = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("SOLVING"));
  EXPECT_TRUE(has("grid "));
  EXPECT_TRUE(dir.exists("C1L1B1.grd"));
  ASSERT_GT(plot.m_increment, 0.0f) << "a plot of layer 1 with its levels";
  // Layer 2 added and active, the boundary below it.
  EXPECT_EQ(aem::ENGlayercount(), 2);
  EXPECT_EQ(aem::ENGactivelayer(), 2);
  EXPECT_EQ(aem::ENGleakageboundary(), 3);
  EXPECT_EQ(Drive(view).LayerWindow()->ShownLayer(), 2);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  view->Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
  view.reset();

  // The capture after the solve: on the row through the well, left of it (right of it lies the
  // console), each contour crosses where the closed form puts its level.
  std::string error;
  const auto image = gui_test::LoadPng(dir.file("capture1.png"), &error);
  ASSERT_TRUE(image) << error;
  EXPECT_FALSE(dir.exists("capture2.png"));
  EXPECT_TRUE(gui_test::MatchesNamedReference(dir.file("capture1.png"), "dialogs-session.png"));

  const auto column = [&](double x) { return static_cast<int>((x - x1) / (x2 - x1) * image->width); };
  const int row = static_cast<int>((y2 - 0.0) / (y2 - y1) * image->height);
  const int from = column(-190.0), to = column(-30.0);
  std::vector<int> expected;
  for (float level = plot.m_start; level <= plot.m_end + 0.5f * plot.m_increment; level += plot.m_increment) {
    for (double x = -190.0; x < -30.0; x += 0.25) {
      if ((HeadOnTheAxis(x) - level) * (HeadOnTheAxis(x + 0.25) - level) <= 0.0) expected.push_back(column(x + 0.125));
    }
  }
  std::vector<int> found;
  int runStart = -1;
  for (int x = from; x <= to + 1; ++x) {
    const gui_test::Rgba p = image->at(x, row);
    const bool contour = x <= to && std::abs(p.r - 0) <= 40 && std::abs(p.g - 130) <= 40 && std::abs(p.b - 130) <= 40;
    if (contour && runStart < 0) runStart = x;
    if (!contour && runStart >= 0) {
      found.push_back((runStart + x - 1) / 2);
      runStart = -1;
    }
  }
  // Crossings within a few pixels of the ends may fall either side.
  const auto inside = [&](int x) { return x > from + 3 && x < to - 3; };
  std::erase_if(expected, [&](int x) { return !inside(x); });
  std::erase_if(found, [&](int x) { return !inside(x); });
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(found.size(), expected.size()) << "contour crossings on row " << row;
  ASSERT_GE(found.size(), 2u);
  for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], 3) << "crossing " << i;

  dir.leave();
}

// tests/gui/recordings/plot-count-refused.actions: over a model contoured at map coordinates, the
// plot dialog's count field takes 2147483647 and Apply is refused with its "Error" popup (the
// contours kept, captured); then 12 levels are applied and the console's report counts the levels
// drawn.
TEST(PlotCountSession, ACountBeyondTheMostIsRefusedAndTheReportCountsTheLevelsDrawn) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("plot-count-refused", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  std::unique_ptr<aem::NurvaView>& view = session.view;
  sre::SDLRenderer& r = view->Renderer();
  std::vector<std::string> messages;
  const auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    update(dt);
    for (const std::string& text : view->Messages().MessageTexts()) {
      if (std::find(messages.begin(), messages.end(), text) == messages.end()) messages.push_back(text);
    }
  };
  ASSERT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";
  EXPECT_EQ(std::count(messages.begin(), messages.end(), aem::dialog_msg::kContoursAboveMax), 1)
      << testing::PrintToString(messages);
  const aem::PlotDialog* plot = Drive(view).PlotDialog();
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->CurrentPlot().m_numContours, 12);
  const aem::PlotResult& result = plot->Result();
  EXPECT_GE(result.count, 2);
  EXPECT_LE(result.count, 15);
  EXPECT_LT(result.lowest, result.highest);
  const auto& lines = view->Console().Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), aem::PlotReportLines(result));
  for (const std::string& line : lines) EXPECT_EQ(line.find("1000000000"), std::string::npos) << line;
  view.reset();

  // The refused Apply left the contours drawn: their colour in the capture.
  const auto image = gui_test::LoadPng(session.dir->file("capture1.png"));
  ASSERT_TRUE(image);
  const long teal =
      gui_test::CountPixels(*image, [](gui_test::Rgba p) { return p.g > p.r + 40 && std::abs(p.g - p.b) <= 10; });
  EXPECT_GT(teal, 500) << "contour pixels after the refused Apply";
}


// tests/gui/recordings/startup-trace-plot.actions: a start-up file that solves, grids TRACE's window,
// contours three levels there and leaves TRACE (which puts back the grid kept at its entry: none),
// as the headless program runs it without a word. The automatic plot after the grid finds no grid
// when the work is done: no popup comes, and the capture shows the three levels TRACE drew.
TEST(StartUpTracePlot, LeavesTheContoursOfTraceWithoutAPopup) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("startup-trace-plot", "\"testing\": true");
  ASSERT_TRUE(session.view);
  std::unique_ptr<aem::NurvaView>& view = session.view;
  sre::SDLRenderer& r = view->Renderer();
  std::vector<std::string> errors;  // the texts of the "Error" popups queued, each once
  const auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    update(dt);
    const aem::MessageQueue& queue = view->Messages();
    for (std::size_t i = 0; i < queue.MessageTexts().size(); ++i) {
      const std::string& text = queue.MessageTexts()[i];
      if (queue.MessageNames()[i].rfind(aem::popup_msg::kErrorTitle, 0) == 0 &&
          std::find(errors.begin(), errors.end(), text) == errors.end()) {
        errors.push_back(text);
      }
    }
  };
  ASSERT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
  // The whole file ran: TRACE was left for the main menu.
  const auto& lines = view->Console().Lines();
  const auto left = std::find(lines.begin(), lines.end(), "d 3");
  ASSERT_GE(std::distance(left, lines.end()), 3) << testing::PrintToString(lines);
  EXPECT_EQ(left[1], "RETU");
  EXPECT_NE(left[2].find("Main Menu"), std::string::npos) << left[2];
  // The plot the window holds is TRACE's: from 29.32 by 0.46 (as the headless program reports it).
  const aem::PlotDialog* plot = Drive(view).PlotDialog();
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->CurrentPlot().m_levelMode, 0);
  EXPECT_EQ(plot->CurrentPlot().m_numContours, 3);
  EXPECT_NEAR(plot->CurrentPlot().m_start, 29.32f, 1e-4f);
  EXPECT_NEAR(plot->CurrentPlot().m_increment, 0.46f, 1e-4f);
  view.reset();

  const auto image = gui_test::LoadPng(session.dir->file("capture1.png"));
  ASSERT_TRUE(image) << "F8 wrote no capture";
  EXPECT_FALSE(session.dir->exists("capture2.png"));
  const long teal =
      gui_test::CountPixels(*image, [](gui_test::Rgba p) { return p.g > p.r + 40 && std::abs(p.g - p.b) <= 10; });
  EXPECT_GT(teal, 500) << "contour pixels after the start-up file";
}

}  // namespace
