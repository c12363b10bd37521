// The solve, grid and plot dialogs and the layer window in the application view, in this process
// with a hidden window: a well in uniform flow is solved from the solve dialog, the grid follows
// and is written to its file, the contours are plotted and reported, and the layer window adds a
// layer after its question and moves the boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "gui/External.hpp"
#include "gui/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Settings.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/workdir.hpp"

namespace {

// The start-up command file begins in the SWITCH menu.
constexpr const char* kWellInUniformFlow =
    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nGIVE\nUNIF 1 0\nRETU\nWELL\nGIVE\n0 0 100 0.5 [well]\nRETU\n"
    "REFE\n500 0 30\nRETU\nGRID\nWIND -200 -200 200 200\nRETU\n";

// Questions answered "yes" at once, as the view keeps the answer.
class AnsweringView : public aem::NurvaView {
 public:
  bool AskQuestion(const std::string& title, const std::string& text) override {
    questions.push_back(title + ": " + text);
    m_lastAnswer = 0;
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
    view->Setup(settings);
  }
  void TearDown() override {
    view.reset();
    if (dir) dir->leave();
  }
  bool ConsoleHas(const std::string& text) const {
    const auto& lines = view->Console().m_lines;
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  bool PopupHas(const std::string& title) const {
    const auto& names = view->Messages().m_messageName;
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(title, 0) == 0; });
  }

  std::unique_ptr<gui_test::WorkDir> dir;
  std::unique_ptr<AnsweringView> view;
};

TEST_F(DialogsInView, SolveGridPlotAndAddALayer) {
  sre::SDLRenderer& r = view->Renderer();
  r.runEventLoopPasses(20);
  ASSERT_TRUE(view->initializedNurva);
  ASSERT_TRUE(view->m_solveDialog && view->m_gridDialog && view->m_plotDialog && view->m_layerWindow);
  view->OpenSolveDialog();
  view->OpenGridDialog();
  view->OpenPlotDialog();
  aem::g_showLayerDialog = true;
  r.runEventLoopPasses(5);
  EXPECT_TRUE(aem::g_showSolveDialog && aem::g_showGridDialog && aem::g_showPlotDialog);

  // Solve: the solve and the grid are queued and run on a later frame; the grid is written and
  // stored, the view goes to results mode and plots the new grid by itself. Results mode enters
  // TRACE, where the engine would wait for the commands typed into a focused console: the console
  // is hidden, as this test types none.
  view->m_showConsole = false;
  view->m_gridDialog->m_data.m_size = 30;
  ASSERT_TRUE(view->m_solveDialog->Solve());
  EXPECT_EQ(view->m_storedCommands, (std::deque<std::string>{"iterate 0.05 3", "grid 30"}));
  r.runEventLoopPasses(20);
  EXPECT_TRUE(view->m_storedCommands.empty());
  EXPECT_TRUE(view->IsResultsMode());
  EXPECT_TRUE(dir->exists("C1L1B1.grd"));
  ASSERT_FALSE(aem::ENGgridundefined());
  ASSERT_EQ(view->m_gridDialog->m_store.size(), 1u);
  EXPECT_FALSE(view->m_gridChanged) << "the new grid was plotted";
  EXPECT_EQ(view->m_plotDialog->m_store.size(), 1u);
  EXPECT_LT(view->m_plotDialog->m_gridMin, view->m_plotDialog->m_gridMax);

  // The plot dialog's plot reports its levels in the console.
  view->m_plotDialog->m_plot.m_numContours = 20;
  ASSERT_TRUE(view->m_plotDialog->Plot());
  EXPECT_TRUE(ConsoleHas("Lowest level plotted was "));
  EXPECT_TRUE(ConsoleHas("Highest level plotted was "));
  EXPECT_TRUE(ConsoleHas("Number of contours plotted was "));
  // The plot's contours are the canvas's newest set, and stay with the stored plot.
  const aem::ContourSetRef plotted = view->m_plotDialog->m_plot.m_contours;
  ASSERT_NE(plotted, nullptr);
  EXPECT_EQ(plotted.get(), view->Canvas().ContourSets().back().get());

  // The layer window: layer 2 after the question, then the boundary below it.
  aem::LayerWindow& layers = *view->m_layerWindow;
  layers.BeginFrame();
  layers.ClickLayer(2, true);
  ASSERT_EQ(view->questions.size(), 1u);
  EXPECT_EQ(view->questions[0], "Add New Layer?: This will add Layer 2 to the model.\n\nAre you sure?");
  r.runEventLoopPasses(3);
  EXPECT_EQ(aem::ENGactivelayer(), 2);
  EXPECT_EQ(aem::ENGlayercount(), 2);
  EXPECT_TRUE(PopupHas("Layer Information"));
  EXPECT_EQ(view->m_gridDialog->m_data.m_layer, 2);
  EXPECT_TRUE(aem::ENGgridundefined()) << "layer 2 has no head grid";
  for (const auto& set : view->Canvas().ContourSets()) {
    EXPECT_NE(set.get(), plotted.get()) << "layer 1's contours left the canvas";
  }

  layers.BeginFrame();
  layers.ClickBoundary(3, true);
  EXPECT_EQ(aem::ENGleakageboundary(), 3);
  EXPECT_EQ(view->m_gridDialog->m_data.m_boundary, 3);
  r.runEventLoopPasses(3);
}

}  // namespace
