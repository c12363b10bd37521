// The dialogs against the real engine, run as the window runs it: queued commands as stored
// commands, the engine's grid reports handed to the grid dialog. A well in uniform flow is solved,
// gridded and contoured; its head grid goes to its file and comes back; refusals queue nothing;
// the layer window adds a layer and moves the boundary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/dialogs/GridDialog.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/dialogs/PlotDialog.hpp"
#include "gui/dialogs/SolveDialog.hpp"
#include "host/host.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/gui/dialogs/dialog_fakes.hpp"

namespace {

using dialog_testing::RecordingHost;

// A well of discharge 100 in uniform flow 1 along x; reference head 30 far downstream.
const std::vector<std::string> kWellInUniformFlow = {
    "aquifer", "perm 10", "thick 20", "base 0", "retu", "given", "unif 1 0", "retu",
    "well",    "give",    "0 0 100 0.5", "retu", "refe", "500 0 30", "retu", "wind -200 -200 200 200",
};
const std::vector<std::string> kAquiferOnly = {"aquifer", "perm 10", "thick 20", "base 0", "retu",
                                               "refe",    "500 0 30", "retu"};

class DialogsWithEngine : public testing::Test {
 protected:
  void SetUp() override {
    host::HostState& h = host::Host();
    h.printToStdout = false;
    ASSERT_TRUE(bridge_testing::CreateStorages());
    h.entry = host::Entry::kUser;
    aem::ENGguisetup(true, false);
    h.entry = host::Entry::kReturn;
    aem::ENGguisetup(false, true);
    h.engineInitialised = true;
  }

  // The lines as one stored command would run them, then the engine's grid reports to the grid
  // dialog as the window's callbacks hand them on.
  void Run(const std::vector<std::string>& lines) {
    host::HostState& h = host::Host();
    h.calls.clear();
    h.queued.assign(lines.begin(), lines.end());
    h.runningStoredCommand = true;
    h.entry = host::Entry::kUser;
    aem::ENGguisetup(false, false);
    h.runningStoredCommand = false;
    for (const std::string& call : h.calls) {
      if (call.rfind("ESETGRIDTYPE ", 0) == 0) grid.SetGridType(std::stoi(call.substr(13)));
      if (call.rfind("ESTOREGRID ", 0) == 0) grid.StoreGrid(std::stoi(call.substr(11)));
    }
  }
  // Runs and empties the queue of the dialogs.
  void RunQueue() {
    const std::vector<std::string> commands = ui.queued;
    ui.queued.clear();
    for (const std::string& c : commands) Run({c});
  }

  RecordingHost ui;
  aem::PlotDialog plot{ui};
  aem::GridDialog grid{ui, plot, 1, 1};
  aem::SolveDialog solve{ui, grid};
};

TEST_F(DialogsWithEngine, SolveRefusesAnUnsetLayerThenQueuesSolveAndGrid) {
  EXPECT_FALSE(solve.Solve());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0],
            "Error: Global Aquifer properties and/or reference point for layer 1 are not set.\n\n"
            "Use the +AQ and/or +RF and/or Layer tools to set before solving.");
  EXPECT_TRUE(ui.queued.empty());
  EXPECT_TRUE(ui.calls.empty()) << "no grid and no switch to results mode";

  Run(kAquiferOnly);
  ui.messages.clear();
  EXPECT_TRUE(solve.Solve());
  EXPECT_EQ(ui.queued, (std::vector<std::string>{"iterate 0.05 3", "grid 100"}));
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"ExitTrace", "SwitchToResultsMode"}));

  // Reset matrix, no automatic grid or results mode; in TRACE the grid leaves and re-enters it.
  ui.queued.clear();
  ui.calls.clear();
  solve.SetResetMatrix(true);
  solve.SetAccuracy(0.00001f);
  solve.SetAutoGridAfterSolve(false);
  solve.SetAutoToggleResults(false);
  EXPECT_TRUE(solve.Solve());
  EXPECT_EQ(ui.queued, (std::vector<std::string>{"zsolve 1e-05 3"}));
  ui.inTrace = true;
  grid.EditData().m_size = 40;
  EXPECT_TRUE(grid.CreateGrid());
  EXPECT_EQ(ui.queued.back(), "grid 40");
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"ExitTrace", "EnterTrace"}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DialogsWithEngine, InSectionModeOnlyTheSolveIsQueuedAndTheGridIsRefused) {
  Run(kAquiferOnly);
  ui.sectionMode = true;
  EXPECT_TRUE(solve.Solve());
  EXPECT_EQ(ui.queued, (std::vector<std::string>{"iterate 0.05 3"}));
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Error: Cannot create a grid while in section mode."}));
}

// Each refusal: its message, nothing queued, no plot stored, the grid store unchanged.
TEST_F(DialogsWithEngine, BadInputIsRefusedWithItsMessageAndNothingIsQueued) {
  Run(kAquiferOnly);
  struct Case {
    const char* name;
    void (*prepare)(aem::SolveDialog&, aem::GridDialog&, aem::PlotDialog&, RecordingHost&);
    bool (*act)(aem::SolveDialog&, aem::GridDialog&, aem::PlotDialog&);
    const char* message;
  };
  const Case cases[] = {
      {"maximum of passes 0", [](auto& s, auto&, auto&, auto&) { s.SetMaxIterations(0); },
       [](auto& s, auto&, auto&) { return s.Solve(); }, "Error: The maximum number of iterations may not be less than 1."},
      {"maximum of passes -3", [](auto& s, auto&, auto&, auto&) { s.SetMaxIterations(-3); },
       [](auto& s, auto&, auto&) { return s.Solve(); }, "Error: The maximum number of iterations may not be less than 1."},
      {"grid size 0", [](auto&, auto& g, auto&, auto&) { g.EditData().m_size = 0; },
       [](auto&, auto& g, auto&) { return g.CreateGrid(); }, "Error: The grid size may not be less than 1."},
      {"grid in section mode", [](auto&, auto&, auto&, auto& h) { h.sectionMode = true; },
       [](auto&, auto& g, auto&) { return g.CreateGrid(); }, "Error: Cannot create a grid while in section mode."},
      {"plot in section mode", [](auto&, auto&, auto&, auto& h) { h.sectionMode = true; },
       [](auto&, auto&, auto& p) { return p.Plot(); },
       "Error: Contour plots cannot be generated while in section mode."},
      {"negative number of contours", [](auto&, auto&, auto& p, auto&) { p.EditPlot().m_numContours = -4; },
       [](auto&, auto&, auto& p) { return p.Plot(); }, "Error: The number of contours may not be less than 1."},
      {"no grid to plot", [](auto&, auto&, auto&, auto&) {}, [](auto&, auto&, auto& p) { return p.Plot(); },
       "Error: Missing grid parameters for attempted plot."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost h;
    aem::PlotDialog p(h);
    aem::GridDialog g(h, p, 1, 1);
    aem::SolveDialog s(h, g);
    c.prepare(s, g, p, h);
    EXPECT_FALSE(c.act(s, g, p));
    EXPECT_EQ(h.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(h.queued.empty());
    EXPECT_TRUE(h.console.empty());
    EXPECT_TRUE(p.Store().empty());
    EXPECT_TRUE(g.Store().empty());
  }
}

TEST_F(DialogsWithEngine, HeadGridGoesToItsFileAndComesBackWithTheSameRange) {
  Run(kWellInUniformFlow);
  grid.EditData().m_size = 25;
  solve.SetAutoGridAfterSolve(true);
  ASSERT_TRUE(solve.Solve());
  EXPECT_EQ(ui.queued, (std::vector<std::string>{"iterate 0.05 3", "grid 25"}));
  RunQueue();
  ASSERT_FALSE(aem::ENGgridundefined());
  double lo = 0, hi = 0;
  aem::ENGgridminmax(lo, hi);
  EXPECT_LT(lo, hi);
  ASSERT_TRUE(std::filesystem::exists("C1L1B1.grd"));
  ASSERT_EQ(grid.Store().size(), 1u);
  EXPECT_EQ(grid.Store()[0].m_fileIdentifier, "C1L1B1.grd");
  EXPECT_EQ(grid.Store()[0].m_size, 25);
  EXPECT_EQ(plot.GridMin(), static_cast<float>(lo));
  EXPECT_EQ(plot.GridMax(), static_cast<float>(hi));

  // Contours of the head grid: the report and a stored plot.
  ASSERT_TRUE(plot.Plot());
  ASSERT_EQ(ui.console.size(), 3u);
  EXPECT_EQ(ui.console[0].rfind("Lowest level plotted was ", 0), 0u);
  EXPECT_EQ(ui.console[2].rfind("Number of contours plotted was ", 0), 0u);
  EXPECT_GT(plot.Result().count, 1);
  EXPECT_EQ(plot.Store().size(), 1u);

  // Potential has no grid: the engine's grid is dropped and the size is the default.
  grid.EditData().m_type = aem::GridType::Potential;
  grid.LoadDataFromStore("");
  EXPECT_TRUE(aem::ENGgridundefined());
  EXPECT_EQ(grid.Data().m_size, aem::kDefaultGridSize);
  EXPECT_TRUE(grid.Data().m_fileIdentifier.empty());
  EXPECT_EQ(plot.CurrentPlot().m_levelMode, 0);
  EXPECT_EQ(plot.CurrentPlot().m_numContours, aem::kDefaultNumContours);

  // Back to head: read from its file, same range, same size, the stored plot's levels.
  grid.EditData().m_type = aem::GridType::Head;
  grid.LoadDataFromStore("");
  ASSERT_FALSE(aem::ENGgridundefined());
  double lo2 = 0, hi2 = 0;
  aem::ENGgridminmax(lo2, hi2);
  EXPECT_EQ(lo2, lo);
  EXPECT_EQ(hi2, hi);
  EXPECT_EQ(grid.Data().m_size, 25);
  EXPECT_EQ(plot.CurrentPlot().m_numContours, plot.Store()[0].m_numContours);
}

// A grid follows the layer or the boundary only as its quantity's identity says; a grid kind
// chosen in the engine selects the quantity and its tab.
TEST_F(DialogsWithEngine, GridsFollowTheirIdentityAndTheEnginesGridKind) {
  Run(kWellInUniformFlow);
  Run({"iterate 0.05 3"});
  grid.EditData().m_size = 12;
  ASSERT_TRUE(grid.CreateGrid());
  RunQueue();
  ASSERT_FALSE(aem::ENGgridundefined());

  // A head grid is identified by its layer: layer 2 has none, back on layer 1 it is read again.
  grid.SetLayerAndBoundary(2, 2);
  EXPECT_TRUE(aem::ENGgridundefined());
  EXPECT_EQ(grid.Data().m_size, aem::kDefaultGridSize);
  grid.SetLayerAndBoundary(1, 1);
  EXPECT_FALSE(aem::ENGgridundefined());
  EXPECT_EQ(grid.Data().m_size, 12);

  // A leakage grid stays when only the layer changes.
  grid.EditData().m_type = aem::GridType::Leakage;
  grid.EditData().m_boundary = 2;
  grid.EditData().m_fileIdentifier = "kept";
  grid.SetLayerAndBoundary(2, 2);
  EXPECT_EQ(grid.Data().m_fileIdentifier, "kept");
  EXPECT_EQ(grid.Data().m_layer, 2);

  // The engine's codes map back, the permuted ones included; an unknown code keeps the quantity.
  grid.SetGridType(13);
  EXPECT_EQ(grid.Data().m_type, aem::GridType::WaterDensity);
  EXPECT_EQ(grid.TabRequest(), aem::GridType::WaterDensity);
  grid.SetGridType(17);
  EXPECT_EQ(grid.Data().m_type, aem::GridType::DischargeZ);
  grid.ClearTabRequest();
  grid.SetGridType(42);
  EXPECT_EQ(grid.Data().m_type, aem::GridType::DischargeZ);
  EXPECT_EQ(grid.TabRequest(), aem::GridType::DischargeZ);

  // Reset: head, default size, empty store; files stay on disk.
  grid.Reset();
  EXPECT_EQ(grid.Data().m_type, aem::GridType::Head);
  EXPECT_TRUE(grid.Store().empty());
  EXPECT_TRUE(std::filesystem::exists("C1L1B1.grd"));
}

TEST_F(DialogsWithEngine, DischargeGridsAreWrittenAndStoredLikeAllOthers) {
  Run(kWellInUniformFlow);
  Run({"iterate 0.05 3"});
  grid.EditData().m_type = aem::GridType::DischargeX;
  grid.EditData().m_size = 10;
  ASSERT_TRUE(grid.CreateGrid());
  RunQueue();
  ASSERT_EQ(grid.Store().size(), 1u);
  EXPECT_EQ(grid.Store()[0].m_type, aem::GridType::DischargeX);
  EXPECT_TRUE(std::filesystem::exists("C15L1B1.grd"));
}

TEST_F(DialogsWithEngine, LayerWindowAddsALayerAndMovesTheBoundary) {
  aem::Values_c values;
  aem::LayerWindow layers(ui, values);
  const std::int32_t count = aem::ENGlayercount();
  ASSERT_GE(count, 1);
  layers.BeginFrame();
  const std::int32_t next = count + 1;

  // A layer two below the last: refused.
  layers.ClickLayer(next + 1, true);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Layer Error: Layer " + std::to_string(next) +
                                                  " must be added before adding Layer " + std::to_string(next + 1) +
                                                  "."});
  // The next layer: asked first; "no" changes nothing, "yes" adds and selects it.
  ui.messages.clear();
  layers.ClickLayer(next, true);
  ASSERT_EQ(ui.questions, std::vector<std::string>{"Add New Layer?: This will add Layer " + std::to_string(next) +
                                                   " to the model.\n\nAre you sure?"});
  ui.answer = aem::kAnswerNo;
  layers.TakeAddLayerAnswer();
  EXPECT_EQ(aem::ENGactivelayer(), 1);
  ui.answer = aem::kAnswerYes;
  layers.TakeAddLayerAnswer();
  EXPECT_EQ(aem::ENGactivelayer(), next);
  EXPECT_EQ(aem::ENGlayercount(), next);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Layer Information: Layer " + std::to_string(next) +
                                                  " has been added to the model.\n\nPlease set the aquifer "
                                                  "properties and reference point for Layer " +
                                                  std::to_string(next) + " with the +AQ and +RF tools."});
  EXPECT_EQ(ui.calls, std::vector<std::string>{"OnLayerChanged"});

  // The boundary below the active layer is taken; one not touching it is refused.
  ui.messages.clear();
  layers.BeginFrame();
  layers.ClickBoundary(next + 1, true);
  EXPECT_EQ(values.Boundary(), next + 1);
  layers.BeginFrame();
  layers.ClickBoundary(1, true);
  EXPECT_EQ(values.Boundary(), next + 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("Boundary Error: The selected aquifer boundary must be in contact with the "
                                 "current aquifer layer.\n\nPlease select the desired layer first, then select "
                                 "the boundary.",
                                 0),
            0u);
}

TEST_F(DialogsWithEngine, LayerWindowTooltips) {
  aem::Values_c values;
  aem::LayerWindow layers(ui, values);
  layers.SetShown(2, 2);
  struct Case {
    std::int32_t boundary;
    const char* expected;
  };
  const Case cases[] = {
      {2, "Current aquifer boundary is top of layer 2\n(separating bed 1)"},
      {3, "Set aquifer boundary to bottom of layer 2\n(separating bed 2)"},
      {1, "Set this boundary by switching to layer 1"},
      {4, "Set this boundary by switching to layer 3 or 4"},
      {5, "Set this boundary by switching to layer 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(layers.BoundaryTooltip(c.boundary, 4), c.expected) << c.boundary;
  layers.SetShown(2, 3);
  EXPECT_EQ(layers.BoundaryTooltip(2, 4), "Set aquifer boundary to top of layer 2\n(separating bed 1)");
  EXPECT_EQ(layers.BoundaryTooltip(3, 4), "Current aquifer boundary is bottom of layer 2\n(separating bed 2)");
  EXPECT_EQ(layers.LayerTooltip(2), "Current aquifer layer is 2");
  EXPECT_EQ(layers.LayerTooltip(3), "Set aquifer layer to 3");
}

}  // namespace
