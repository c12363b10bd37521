// Frames drawn while the engine draws (a hidden window draws one at every yield of a solve or a
// grid): what the canvas shows is what the model holds, and the engine's lines keep their colour.
// A polygon deleted and the model solved and gridded again leaves no outline; pathlines are drawn
// in one colour before and after the project is saved and opened again.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/model/draw.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/view/view_script.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

using gui_test::Image;
using gui_test::Px;
using gui_test::Rgba;

// One layer in uniform flow along x, its reference point upstream, and a square polygon with an
// inhomogeneity (conductivity 50 inside) from -300 to 300; the window 2000 units high.
constexpr const char* kPolygonModel =
    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nGIVE\nUNIF 0.5 0\nRETU\nREFE\n-2000 0 36\nRETU\n"
    "POLY\nINPUT SQ\n-300 -300\n300 -300\n300 300\n-300 300\nRETU\nWIND -1000 -1000 1000 1000\n";

constexpr Rgba kResultsBackground{0, 0, 0, 255};
constexpr Rgba kContourColour{0, 130, 130, 255};  // engine colour 3
constexpr Rgba kPathlineColour{255, 0, 255, 255};  // engine colour 5

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class EngineDrawing : public gui_test::ViewScript {
 protected:
  std::string Startup() const override { return kPolygonModel; }
  void SetUp() override {
    ViewScript::SetUp();
    if (IsSkipped() || HasFailure()) return;
    Wait(20);
    Do([this] {
      ASSERT_TRUE(Drive(view).EngineInitialised());
      aem::ExternalSettingsOf().showLayerDialog = false;
      Drive(view).ShowShortcuts(true);
      aem::SetItemLocator(true);
    });
    Wait(3);
  }
  void TearDown() override {
    aem::SetItemLocator(false);
    ViewScript::TearDown();
  }

  // Solved, gridded and contoured at the console, in input mode (the console's lines go to the
  // main menu); the solve turns to results mode.
  void SolveAndGrid() {
    Do([this] {
      if (view->IsResultsMode()) view->ToggleInputMode();
    });
    Wait(3);
    Type({"SOLV", "GRID", "GRID 20", "PLOT", "D 6", "RETU"}, true);
    Wait(5);
  }
  // The share of the pixels of the column x, rows y1..y2, that are neither the results background
  // nor a contour: an outline drawn along the column shows in most of them.
  static double OutlineShare(const Image& image, int x, int y1, int y2, Rgba background) {
    int drawn = 0;
    for (int y = y1; y <= y2; ++y) {
      const Rgba p = image.at(x, y);
      if (!Near(p, background, 10) && !Near(p, kContourColour, 40)) ++drawn;
    }
    return static_cast<double>(drawn) / (y2 - y1 + 1);
  }
  // The pixels along the row from x1 to x2 (within two rows) of the pathline's colour.
  static int PathlinePixels(const Image& image, int y, int x1, int x2) {
    int n = 0;
    for (int x = x1; x <= x2; ++x) {
      bool hit = false;
      for (int dy = -2; dy <= 2 && !hit; ++dy) hit = image.contains(x, y + dy) && Near(image.at(x, y + dy), kPathlineColour, 40);
      n += hit ? 1 : 0;
    }
    return n;
  }
  // The pixels along the row (the pathline's) that are drawn in another colour than the
  // pathline's or a contour's.
  static int OtherPixels(const Image& image, int y, int x1, int x2) {
    int n = 0;
    for (int x = x1; x <= x2; ++x) {
      const Rgba p = image.at(x, y);
      if (!Near(p, kResultsBackground, 10) && !Near(p, kContourColour, 40) && !Near(p, kPathlineColour, 40)) ++n;
    }
    return n;
  }
  // A "TR" click at the world point: a pathline from there.
  void Trace(std::complex<double> at) {
    Do([this, at] {
      ASSERT_TRUE(view->IsResultsMode());
      ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("TR"));
      aem::Tool_c* t = view->CurrentToolkit()->CurrentTool();
      t->SetOptionsOpen(false);
      view->ToolMouseDown(at.real(), at.imag(), 1);
      view->ToolMouseUp(at.real(), at.imag(), 1);
    });
    Wait(10);
  }
};

TEST_F(EngineDrawing, ADeletedPolygonLeavesNoOutlineThroughASolveThatGridsAndPlots) {
  Do([this] { ASSERT_EQ(Drive(view).Lists().Polygons().Count(), 1) << testing::PrintToString(view->Console().Lines()); });
  CanvasOnly();
  Capture([this](const Image& image) {
    const auto [x, y1] = Pixel({-300.0, 250.0});
    const int y2 = Pixel({-300.0, -250.0}).second;
    EXPECT_GT(OutlineShare(image, x, y1, y2, kInputBackground), 0.8) << "the polygon's left side at column " << x;
  });
  SolveAndGrid();
  Do([this] { ASSERT_TRUE(view->IsResultsMode()) << testing::PrintToString(view->Console().Lines()); });
  Do([this] {
    aem::ArrayContainer_c& lists = Drive(view).Lists();
    aem::SelectPolygonAt(lists, {0.0, 0.0});
    ASSERT_EQ(lists.SelectedPolygons().Count(), 1);
    lists.DeleteSelected();
    EXPECT_EQ(lists.Polygons().Count(), 0);
  });
  Wait(3);
  Do([this] { Drive(view).ShowShortcuts(true); });
  Wait(3);
  SolveAndGrid();
  Do([this] { EXPECT_TRUE(Drive(view).Lists().WriteModelFile("after.dat")); });
  CanvasOnly();
  Capture([this](const Image& image) {
    for (double x : {-300.0, 300.0}) {
      const auto [px, y1] = Pixel({x, 250.0});
      const int y2 = Pixel({x, -250.0}).second;
      EXPECT_LT(OutlineShare(image, px, y1, y2, kResultsBackground), 0.1) << "an outline left at column " << px;
    }
  });
  RunScript();
  CheckCaptures();
  const std::string saved = dir->read("after.dat");
  EXPECT_EQ(saved.find("SQ"), std::string::npos) << saved;
}

// Frames drawn while the engine routes its lines into a contour set with its pen set (as at a
// yield in the middle of its drawing): the frames' own drawing (the polygon's outline) stays out
// of the set, and the engine's line goes on from its point in its colour and level, its device
// pen as it set it.
TEST_F(EngineDrawing, FramesInTheMiddleOfEngineDrawingLeaveItsListAndPensAlone) {
  // In input mode the frames draw the polygon through the canvas; in results mode every element
  // through the engine's pens.
  struct Case {
    bool results;
    std::shared_ptr<aem::RecordedLines> set = std::make_shared<aem::RecordedLines>();
    std::int32_t lineColour = 0;
  };
  std::vector<Case> cases = {{false}, {true}};
  for (Case& c : cases) {
    Do([this, &c] {
      if (view->IsResultsMode() != c.results) view->ToggleResultsMode();
    });
    Wait(3);
    Do([this, &c] {
      aem::GraphicsWindow& canvas = view->Canvas();
      canvas.AddContourSet(c.set);
      engine::SetColor(2);
      c.lineColour = engine::DevicePenState.lineColour;
      canvas.Route(aem::CanvasRoute::kContours, aem::CanvasColorIndex(2));
      canvas.SetPenColor(c.lineColour);
      canvas.MoveTo({-900.0, -900.0});
    });
    Wait(3);
    Do([this, &c] {
      aem::GraphicsWindow& canvas = view->Canvas();
      EXPECT_EQ(view->IsResultsMode(), c.results);
      EXPECT_EQ(engine::DevicePenState.lineColour, c.lineColour) << c.results;
      canvas.DrawTo({900.0, -900.0});
      canvas.StopRouting(aem::CanvasRoute::kContours);
      EXPECT_EQ(canvas.ContourSets().back(), c.set);
    });
  }
  RunScript();
  const float depth = aem::DrawLevelDepth(aem::CanvasColorIndex(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.results ? "results mode" : "input mode");
    ASSERT_EQ(c.lineColour, 5);
    ASSERT_EQ(c.set->segments.size(), 1u) << "the frames' lines in the engine's contour set";
    const aem::RecordedLines::Segment& line = c.set->segments[0];
    EXPECT_EQ(line.a, (aem::CanvasPoint{-900.0f, -900.0f, depth}));
    EXPECT_EQ(line.b, (aem::CanvasPoint{900.0f, -900.0f, depth}));
    EXPECT_EQ(line.color, (aem::LineColor{1.0f, 0.0f, 1.0f, 1.0f}));
  }
}

// The same flow without the polygon.
class PathlineColour : public EngineDrawing {
 protected:
  std::string Startup() const override {
    return "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nGIVE\nUNIF 0.5 0\nRETU\nREFE\n-2000 0 36\nRETU\n"
           "WIND -1000 -1000 1000 1000\n";
  }
};

TEST_F(PathlineColour, PathlinesKeepTheirColourAfterTheProjectIsSavedAndOpened) {
  SolveAndGrid();
  CanvasOnly();
  Trace({-900.0, 500.0});
  Capture([this](const Image& image) {
    const auto [x1, y] = Pixel({-850.0, 500.0});
    const int x2 = Pixel({-400.0, 500.0}).first;
    EXPECT_GT(PathlinePixels(image, y, x1, x2), (x2 - x1) * 8 / 10) << "the first pathline, row " << y;
    EXPECT_LT(OtherPixels(image, y, x1, x2), (x2 - x1) / 10) << "the first pathline, row " << y;
  });
  Do([this] {
    view->SaveWithOverwriteCheck(dir->file("project.dat"), false);
    view->ToggleInputMode();
  });
  Wait(3);
  Do([this] { view->OpenModelFile(dir->file("project.dat")); });
  Wait(30);
  Do([this] {
    ASSERT_TRUE(view->Messages().MessageTexts().empty()) << testing::PrintToString(view->Console().Lines());
  });
  SolveAndGrid();
  CanvasOnly();
  Trace({-900.0, -500.0});
  Capture([this](const Image& image) {
    const auto [x1, y] = Pixel({-850.0, -500.0});
    const int x2 = Pixel({-400.0, -500.0}).first;
    EXPECT_GT(PathlinePixels(image, y, x1, x2), (x2 - x1) * 8 / 10) << "the pathline after opening, row " << y;
    EXPECT_LT(OtherPixels(image, y, x1, x2), (x2 - x1) / 10) << "the pathline after opening, row " << y;
  });
  RunScript();
  CheckCaptures();
}

}  // namespace
