// The canvas without a window: the palette and pen tables, the routing of drawn lines into the four
// stores, the background, the contour sets, and the canvas window both ways between the canvas and
// the engine's plot window (each test in its own process, against the real engine).
#include "gui/core/Canvas.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/main/entry.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/modelstate.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "host/host.hpp"
#include "tests/gui/core/engine_setup.hpp"

namespace {

using aem::CanvasPoint;
using aem::LineColor;
using aem::RecordedLines;

struct FatalStopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class FakeHost : public aem::CanvasHost {
 public:
  bool sectionMode = false, resultsMode = false, calculating = false;
  int windowSets = 0;
  bool SectionMode() const override { return sectionMode; }
  bool ResultsMode() const override { return resultsMode; }
  bool CalculatingShown() const override { return calculating; }
  void OnCanvasWindowSet() override { ++windowSets; }
  [[noreturn]] void FatalStop(const std::string& message) override { throw FatalStopped(message); }
};

void SetUpEngine() {
  ASSERT_TRUE(bridge_testing::CreateStorages());
  host::Host().printToStdout = false;
  engine::guisetup(engine::kModeSetup);
}

const RecordedLines& Lines(aem::LineStore& store) { return dynamic_cast<const RecordedLines&>(store); }

// [SECTION] Palette and pen
TEST(CanvasPalette, CodesAndEngineColourNumbers) {
  struct Case {
    int code, r, g, b, index;
  };
  const Case palette[] = {{0, 0, 0, 0, 0},        {1, 255, 255, 255, 6},  {2, 170, 170, 170, 8},
                          {3, 150, 150, 150, 17}, {4, 100, 100, 100, 9},  {5, 255, 0, 0, 12},
                          {6, 100, 20, 20, 21},   {7, 20, 100, 20, 10},   {8, 10, 50, 10, 19},
                          {9, 40, 40, 200, 1},    {10, 20, 20, 100, 18},  {11, 255, 0, 255, 5},
                          {12, 130, 0, 130, 22},  {13, 255, 255, 0, 7},   {14, 130, 130, 0, 23},
                          {15, 0, 130, 130, 3},   {16, 0, 65, 65, 20},    {17, 0, 0, 0, 0},
                          {-1, 0, 0, 0, 0}};
  for (const Case& c : palette) {
    aem::RGB_Color color;
    color.Set(c.code);
    EXPECT_EQ(color.m_code, c.code);
    EXPECT_EQ(color.m_r, c.r) << c.code;
    EXPECT_EQ(color.m_g, c.g) << c.code;
    EXPECT_EQ(color.m_b, c.b) << c.code;
    EXPECT_EQ(color.m_iColor, c.index) << c.code;
  }
  // Every palette entry's index leads back to it (where an engine number stands for it).
  for (int code = 1; code <= 16; ++code) {
    aem::RGB_Color color;
    color.Set(code);
    EXPECT_EQ(aem::PaletteCodeOfEngineColor(color.m_iColor), code) << code;
  }
  const int engineToPalette[][2] = {{1, 9},   {2, 9},   {3, 15}, {4, 14}, {23, 14}, {5, 11}, {13, 11},
                                    {6, 1},   {15, 1},  {7, 13}, {11, 13}, {14, 13}, {8, 2},  {9, 4},
                                    {10, 7},  {12, 5},  {17, 3}, {18, 10}, {19, 8},  {20, 16}, {21, 6},
                                    {22, 12}, {16, 0},  {0, 0},  {24, 0},  {-3, 0}};
  for (const auto& c : engineToPalette) EXPECT_EQ(aem::PaletteCodeOfEngineColor(c[0]), c[1]) << c[0];
}

TEST(CanvasPalette, EqualColoursMustAgreeInEveryComponent) {
  aem::RGB_Color a, b;
  a.Set(5);
  b.Set(5);
  EXPECT_TRUE(a == b);
  b.Set(6);
  EXPECT_FALSE(a == b);
  b = a;
  b.m_g = 1;  // same code, another colour
  EXPECT_THROW((void)(a == b), std::runtime_error);
}

TEST(CanvasPen, WidthsAndDepths) {
  struct Width {
    int code, modifier;
    float scale, pixels;
  };
  const Width widths[] = {{3, 3, 1.0f, 3.0f}, {2, 2, 1.0f, 1.0f}, {6, 6, 1.0f, 9.0f}, {4, 5, 2.0f, 12.0f},
                          {7, 3, 1.0f, 3.0f}, {0, 3, 1.0f, 3.0f}, {2, 9, 1.0f, 1.0f}, {5, 4, 1.5f, 9.0f}};
  for (const Width& w : widths) {
    EXPECT_FLOAT_EQ(aem::LineWidthInPixels(w.code, w.modifier, w.scale), w.pixels) << w.code << " " << w.modifier;
  }
  const float depths[] = {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  for (int level = 0; level <= 9; ++level) EXPECT_NEAR(aem::DrawLevelDepth(level), depths[level], 1e-6f) << level;
  EXPECT_EQ(aem::DrawLevelDepth(10), 0.0f);
  EXPECT_EQ(aem::DrawLevelDepth(-1), 0.0f);
}

// [SECTION] Routing of drawn lines
TEST(CanvasLines, WithoutPassOrRoutingNothingIsDrawnAndThePointStays) {
  FakeHost host;
  aem::GraphicsWindow canvas(host);
  canvas.MoveTo(1.0, 2.0);
  canvas.DrawTo(3.0, 4.0);
  EXPECT_EQ(canvas.CurrentPoint(), (CanvasPoint{0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Lines(canvas.ModelLines()).segments.empty());
  EXPECT_TRUE(Lines(*canvas.ContourSets().back()).segments.empty());
}

TEST(CanvasLines, RoutingPicksContoursThenMarksThenTraces) {
  FakeHost host;
  aem::GraphicsWindow canvas(host);
  canvas.SetPenColorNumber(12);  // red
  canvas.Route(aem::CanvasRoute::kTraces, aem::CanvasColorIndex(1));
  canvas.Route(aem::CanvasRoute::kMarks, aem::CanvasColorIndex(7));
  canvas.Route(aem::CanvasRoute::kContours, aem::CanvasColorIndex(0));
  canvas.MoveTo(0.0, 0.0);
  canvas.DrawTo(1.0, 0.0);
  canvas.StopRouting(aem::CanvasRoute::kContours);
  canvas.DrawTo(2.0, 0.0);
  canvas.StopRouting(aem::CanvasRoute::kMarks);
  canvas.DrawTo(3.0, 0.0);
  canvas.StopRouting(aem::CanvasRoute::kTraces);
  canvas.DrawTo(4.0, 0.0);  // dropped: no pass, no routing
  const LineColor red{1.0f, 0.0f, 0.0f, 1.0f};
  using S = RecordedLines::Segment;
  EXPECT_EQ(Lines(*canvas.ContourSets().back()).segments, (std::vector<S>{{{0, 0, 0}, {1, 0, 0}, red, 3.0f}}));
  EXPECT_EQ(Lines(canvas.MarkLines()).segments, (std::vector<S>{{{1, 0, 0}, {2, 0, 0}, red, 3.0f}}));
  EXPECT_EQ(Lines(canvas.TraceLines()).segments, (std::vector<S>{{{2, 0, 0}, {3, 0, 0}, red, 3.0f}}));
  EXPECT_TRUE(Lines(canvas.ModelLines()).segments.empty());
  EXPECT_EQ(canvas.CurrentPoint(), (CanvasPoint{3.0f, 0.0f, 0.0f}));
  // The level of the routing stays with the pen: level 9 lies in front, at 0.7.
  canvas.Route(aem::CanvasRoute::kMarks, aem::CanvasColorIndex(7));
  canvas.MoveTo(0.0, 0.0);
  canvas.DrawTo(0.0, 1.0);
  EXPECT_NEAR(Lines(canvas.MarkLines()).segments.back().b.z, 0.7f, 1e-6f);
}

TEST(CanvasLines, BackgroundCodesAndContrastPen) {
  FakeHost host;
  aem::GraphicsWindow canvas(host);
  canvas.SetBackgroundChanged(false);
  canvas.SetBackgroundColor(0);  // already black: nothing changes
  EXPECT_FALSE(canvas.IsBackgroundChanged());
  struct Case {
    int code, backgroundCode, backgroundIndex, foregroundIndex;
    LineColor background;
  };
  const Case cases[] = {{2, 3, 17, 0, {150.0f / 255, 150.0f / 255, 150.0f / 255, 1.0f}},
                        {1, 1, 6, 0, {1.0f, 1.0f, 1.0f, 1.0f}},
                        {0, 0, 0, 6, {0.0f, 0.0f, 0.0f, 1.0f}},
                        {9, 3, 17, 0, {150.0f / 255, 150.0f / 255, 150.0f / 255, 1.0f}}};
  canvas.SetPenWidth(5);
  canvas.SetDrawLevel(7);
  for (const Case& c : cases) {
    canvas.SetBackgroundChanged(false);
    canvas.SetBackgroundColor(c.code);
    EXPECT_TRUE(canvas.IsBackgroundChanged()) << c.code;
    EXPECT_EQ(canvas.GetBackgroundColorCode(), c.backgroundCode) << c.code;
    EXPECT_EQ(canvas.GetBackgroundColorIndex(), c.backgroundIndex) << c.code;
    EXPECT_EQ(canvas.GetForegroundColorIndex(), c.foregroundIndex) << c.code;
    EXPECT_EQ(canvas.GetBackgroundColor(), c.background) << c.code;
    EXPECT_EQ(canvas.GetPen().m_color.m_iColor, c.foregroundIndex) << c.code;
  }
  EXPECT_EQ(canvas.GetPen().m_width, 5);
  EXPECT_EQ(canvas.GetPen().m_level, 7);
}

TEST(CanvasLines, ContourSetsSurviveAnUnforcedClearWhileCalculating) {
  FakeHost host;
  aem::GraphicsWindow canvas(host);
  auto set = std::make_shared<RecordedLines>();
  aem::ENGsetautoclearplot(false);
  canvas.AddContourSet(set);
  canvas.AddContourSet(nullptr);
  EXPECT_EQ(canvas.ContourSets().size(), 3u);
  EXPECT_EQ(canvas.ContourSets()[1], set);
  host.calculating = true;
  canvas.ClearContours(false);
  EXPECT_EQ(canvas.ContourSets().size(), 3u);
  canvas.ClearContours(true);
  EXPECT_EQ(canvas.ContourSets().size(), 1u);
  EXPECT_NE(canvas.ContourSets()[0], set);
  aem::ENGsetautoclearplot(true);
  canvas.AddContourSet(nullptr);
  canvas.AddContourSet(set);
  EXPECT_EQ(canvas.ContourSets().size(), 1u);
  EXPECT_EQ(canvas.ContourSets()[0], set);
}

// [SECTION] Canvas window and engine window
class CanvasWindow : public testing::Test {
 protected:
  void SetUp() override { SetUpEngine(); }
  static std::array<double, 4> EngineWindow() {
    std::array<double, 4> w{};
    aem::ENGgetwindow(w[0], w[1], w[2], w[3]);
    return w;
  }
  static std::array<double, 4> Window(aem::CanvasCoordinates& c) {
    std::array<double, 4> w{};
    c.GetWindow(w[0], w[1], w[2], w[3]);
    return w;
  }
  FakeHost host;
  aem::GraphicsWindow canvas{host};
};

TEST_F(CanvasWindow, BothWaysBetweenCanvasAndEngine) {
  aem::CanvasCoordinates& c = canvas.Coordinates();
  using W = std::array<double, 4>;
  // Set up from the engine's window.
  canvas.InitCanvasWindow();
  EXPECT_EQ(Window(c), EngineWindow());
  EXPECT_TRUE(c.IsSetByEngine());
  EXPECT_EQ(host.windowSets, 1);

  // The front end's window is not pushed while the engine's is unseen by the camera...
  ASSERT_TRUE(c.Set(-10.0f, -20.0f, 30.0f, 40.0f));
  EXPECT_NE(EngineWindow(), (W{-10.0f, -20.0f, 30.0f, 40.0f}));
  // ...then it is, and the engine's echo of it does not come back as an engine window.
  c.MarkSetByEngine(false);
  ASSERT_TRUE(c.Set(-10.0f, -20.0f, 30.0f, 40.0f));
  EXPECT_EQ(EngineWindow(), (W{-10.0f, -20.0f, 30.0f, 40.0f}));
  EXPECT_FALSE(c.IsSetByEngine());

  // The engine sets a window: stored, marked, and the view told; the engine's own window is not
  // touched by the canvas.
  c.SetByNURVA(0.0f, 0.0f, 100.0f, 50.0f);
  EXPECT_EQ(Window(c), (W{0.0f, 0.0f, 100.0f, 50.0f}));
  EXPECT_TRUE(c.IsSetByEngine());
  EXPECT_EQ(host.windowSets, 2);
  EXPECT_DOUBLE_EQ(c.HalfDiagonal(), 0.5 * std::hypot(100.0, 50.0));

  // ApplyToEngine pushes unconditionally.
  c.ApplyToEngine();
  EXPECT_EQ(EngineWindow(), (W{0.0f, 0.0f, 100.0f, 50.0f}));

  // Save and restore slots: a restore without a save does nothing; a restore is an engine window.
  c.SavePlotWindow();
  c.SetByNURVA(5.0f, 5.0f, 6.0f, 6.0f);
  c.RestorePlotWindow();
  EXPECT_EQ(Window(c), (W{0.0f, 0.0f, 100.0f, 50.0f}));
  c.SetByNURVA(5.0f, 5.0f, 6.0f, 6.0f);
  c.RestorePlotWindow();
  EXPECT_EQ(Window(c), (W{5.0f, 5.0f, 6.0f, 6.0f}));
  c.SaveCanvasWindow();
  c.SetByNURVA(1.0f, 1.0f, 2.0f, 3.0f);
  c.RestoreCanvasWindow();
  EXPECT_EQ(Window(c), (W{5.0f, 5.0f, 6.0f, 6.0f}));
}

TEST_F(CanvasWindow, DegenerateWindows) {
  aem::CanvasCoordinates& c = canvas.Coordinates();
  c.MarkSetByEngine(false);
  ASSERT_TRUE(c.Set(0.0f, 0.0f, 10.0f, 10.0f));
  // From the front end (a zoom run to its end, a bad world file): the previous window stays.
  const float bad[][4] = {{5.0f, 0.0f, 5.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f}, {2.0f, 0.0f, 1.0f, 1.0f},
                          {0.0f, 0.0f, NAN, 1.0f},  {0.0f, -INFINITY, 1.0f, 1.0f}};
  for (const auto& w : bad) {
    EXPECT_FALSE(c.Set(w[0], w[1], w[2], w[3]));
    EXPECT_EQ(Window(c), (std::array<double, 4>{0.0f, 0.0f, 10.0f, 10.0f}));
  }
  // From the engine: the fatal stop.
  try {
    c.SetByNURVA(10.0f, 0.0f, 10.0f, 5.0f);
    FAIL() << "no fatal stop";
  } catch (const FatalStopped& e) {
    EXPECT_STREQ(e.what(), aem::canvas_msg::kBadCanvasCoordinates);
  }
}

TEST_F(CanvasWindow, SectionWideningOnceAndTheModelFileLines) {
  aem::CanvasCoordinates& c = canvas.Coordinates();
  c.SetByNURVA(0.0f, 0.0f, 100.0f, 50.0f);
  host.sectionMode = true;
  EXPECT_EQ(Window(c), (std::array<double, 4>{-5.0f, -5.0f, 105.0f, 55.0f}));
  EXPECT_EQ(Window(c), (std::array<double, 4>{0.0f, 0.0f, 100.0f, 50.0f}));
  host.sectionMode = false;
  EXPECT_EQ(Window(c), (std::array<double, 4>{0.0f, 0.0f, 100.0f, 50.0f}));
  host.sectionMode = true;
  std::ostringstream widened;
  c.WriteWindowLine(widened);
  EXPECT_EQ(widened.str(), "window -5.00000 -5.00000 105.00000 55.00000\nfitwindow\n");
  host.sectionMode = false;

  // The engine does not follow the canvas: Set stores only, and the file gets the engine's window.
  c.MarkSetByEngine(false);
  c.Set(1.0f, 2.0f, 3.0f, 4.0f);
  engine::ToggleFitWindow(engine::kFalse);
  c.Set(-1.25f, -2.5f, 7.125f, 8.0f);
  EXPECT_EQ(Window(c), (std::array<double, 4>{-1.25f, -2.5f, 7.125f, 8.0f}));
  std::ostringstream own;
  c.WriteWindowLine(own);
  EXPECT_EQ(own.str(), "window 1.00000 2.00000 3.00000 4.00000\n");
}

// The engine follows the canvas, but a window it was given (WIND) is its own until the canvas moves:
// the file keeps that window without "fitwindow", which would give the engine the canvas's again.
TEST_F(CanvasWindow, TheModelFileKeepsTheWindowTheEngineWasGiven) {
  aem::CanvasCoordinates& c = canvas.Coordinates();
  engine::ToggleFitWindow(engine::kTrue);
  const auto line = [&c] {
    std::ostringstream out;
    c.WriteWindowLine(out);
    return out.str();
  };
  c.MarkSetByEngine(false);
  ASSERT_TRUE(c.Set(0.0f, 0.0f, 100.0f, 50.0f));
  EXPECT_EQ(line(), "window 0.00000 0.00000 100.00000 50.00000\nfitwindow\n") << "the engine has the canvas's";
  aem::ENGsetwindow(10.0f, 20.0f, 30.0f, 40.0f);
  EXPECT_EQ(line(), "window 10.00000 20.00000 30.00000 40.00000\n");
  // A window the engine refused (and stored) is not written.
  aem::ENGsetwindow(30.0f, 20.0f, 10.0f, 40.0f);
  EXPECT_EQ(line(), "window 0.00000 0.00000 100.00000 50.00000\nfitwindow\n");
  // Moving the canvas gives the engine the canvas's window again.
  aem::ENGsetwindow(10.0f, 20.0f, 30.0f, 40.0f);
  ASSERT_TRUE(c.Set(-5.0f, 0.0f, 95.0f, 50.0f));
  EXPECT_EQ(line(), "window -5.00000 0.00000 95.00000 50.00000\nfitwindow\n");
}

}  // namespace
