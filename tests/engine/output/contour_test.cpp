// Contours: the default-step rule, the tracer against fields with known contours (a well's head,
// uniform flow, a single high node, a saddle) and the front end's plot dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/output/output.hpp"
#include "engine/shell/termio.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace contour_test {

using Line = std::vector<std::complex<double>>;

std::vector<float> Grid;

// A grid of nx by ny nodes from (x0, y0) with spacing h holding f(x, y); its window applied.
template <class F>
void SetGrid(std::int32_t nx, std::int32_t ny, float x0, float y0, float h, F f) {
  testing_support::OpenConsoleUnits();
  SetWindow(x0, y0, x0 + static_cast<float>(nx - 1) * h, y0 + static_cast<float>(ny - 1) * h);
  PlotWindow.NX = nx;
  PlotWindow.NY = ny;
  GridSpec.GridX1 = x0;
  GridSpec.GridY1 = y0;
  GridSpec.GridDX = h;
  GridSpec.GridDY = h;
  Grid.assign(static_cast<std::size_t>(nx) * ny, 0.0f);
  for (std::int32_t j = 1; j <= ny; ++j) {
    for (std::int32_t i = 1; i <= nx; ++i) {
      Grid[(i - 1) + static_cast<std::size_t>(j - 1) * nx] =
          f(x0 + static_cast<float>(i - 1) * h, y0 + static_cast<float>(j - 1) * h);
    }
  }
  GridValueRange(Grid.data(), nx);
  host::Host().calls.clear();
}

// The lines drawn since the calls were cleared: each EMOVETO begins one.
std::vector<Line> DrawnLines() {
  std::vector<Line> lines;
  for (const std::string& call : host::Host().calls) {
    double x = 0, y = 0;
    if (std::sscanf(call.c_str(), "EMOVETO %lf %lf", &x, &y) == 2) {
      lines.push_back({{x, y}});
    } else if (std::sscanf(call.c_str(), "EDRAWTO %lf %lf", &x, &y) == 2) {
      EXPECT_FALSE(lines.empty()) << "a draw before any move";
      if (!lines.empty()) lines.back().push_back({x, y});
    }
  }
  return lines;
}

void Trace(float level) {
  static std::vector<std::int32_t> marks;
  const PlotWindowData& w = PlotWindow;
  marks.assign(static_cast<std::size_t>((w.NX * w.NY - 1) / 31 + 1), -1);  // scratch: stale marks
  host::Host().calls.clear();
  TraceContour(Grid.data(), w.NX, w.NX, w.NY, GridSpec.GridX1, GridSpec.GridY1, GridSpec.GridDX, GridSpec.GridDY,
               level, marks.data());
}

TEST(DefaultLevelStepTest, CutsTheRawStepToTwoSignificantDigits) {
  struct Case {
    float d, gridMin, start, step;
  };
  const Case cases[] = {
      {10.0f, 0.0f, 5.0f, 10.0f},        // grid 0..100 in 10 levels
      {1.0f / 3.0f, 0.0f, 0.16f, 0.33f},  // grid 0..1 in 3 levels
      {374.0f, 0.0f, 180.0f, 370.0f},
      {0.0374f, 0.0f, 0.018f, 0.037f},
      {3.7f, 1.0f, 2.8f, 3.7f},
      {1.0f, 2.0f, 2.5f, 1.0f},
      {2.5f, -7.0f, -5.7f, 2.5f},  // the start is cut toward zero
  };
  for (const Case& c : cases) {
    float start = 0.0f, step = 0.0f;
    DefaultLevelStep(c.d, c.gridMin, start, step);
    EXPECT_FLOAT_EQ(step, c.step) << "d = " << c.d;
    EXPECT_FLOAT_EQ(start, c.start) << "d = " << c.d;
  }
}

// A spacing that is no positive finite number (an infinite or empty range) gives one level at the
// minimum instead of an integer overflow.
TEST(DefaultLevelStepTest, ASpacingThatIsNotAPositiveFiniteNumberGivesOneLevel) {
  for (float d : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 0.0f, -1.0f}) {
    float start = 1.0f, step = 1.0f;
    DefaultLevelStep(d, 2.0f, start, step);
    EXPECT_EQ(step, 0.0f) << "d = " << d;
    EXPECT_EQ(start, 2.0f) << "d = " << d;
  }
}

// A grid whose range is not finite (a node at -infinity) has no default levels: PLOT says so and
// draws nothing; levels given by the user are still drawn.
TEST(ContourPlotTest, NoDefaultLevelsOverARangeThatIsNotFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  SetGrid(5, 5, 0.0f, 0.0f, 1.0f, [inf](float x, float y) { return x == 2.0f && y == 2.0f ? -inf : x; });
  ASSERT_FALSE(std::isfinite(PlotWindow.GridMin));
  testing_support::RunMenu({"D"}, [] { PlotMenu(Grid.data(), nullptr); });
  // The range line shows -Infinity: the notice follows it, before the answer is read.
  EXPECT_EQ(host::Host().errorLines,
            (std::vector<std::string>{termio_msg::kValueNotFinite, plot_msg::kRangeNotFinite}));
  EXPECT_TRUE(IsTrue(ContourSettings.ContourAborted));

  Lf useDefault = kTrue, failed = kFalse;
  std::int32_t levels = 10, given = 0;
  float start = 1, step = 1, end = 1;
  ContourPlot(Grid.data(), nullptr, useDefault, levels, start, step, end, failed, given);
  EXPECT_TRUE(IsTrue(failed));
  EXPECT_EQ(levels, 0);
  EXPECT_TRUE(DrawnLines().empty());

  testing_support::RunMenu({"0.5 1 3.5"}, [] { PlotMenu(Grid.data(), nullptr); });
  EXPECT_FALSE(IsTrue(ContourSettings.ContourAborted));
  DrawContours(Grid.data(), nullptr);
  EXPECT_FALSE(DrawnLines().empty());
}

// A well of discharge Q in an aquifer of transmissivity T: h = h0 + Q / (2 pi T) ln(r / R). Each
// level is one closed line at the radius the level gives.
TEST(TraceContourTest, WellHeadGivesClosedCirclesOfTheLevelsRadius) {
  const double Q = 100.0, T = 10.0, h0 = 20.0, R = 100.0;
  const std::complex<double> well(0.3, 0.2);
  auto head = [&](double r) { return h0 + Q / (2.0 * std::numbers::pi * T) * std::log(r / R); };
  SetGrid(201, 201, -100.0f, -100.0f, 1.0f,
          [&](float x, float y) { return static_cast<float>(head(std::abs(std::complex<double>(x, y) - well))); });
  for (const double radius : {10.0, 25.0, 50.0, 80.0}) {
    Trace(static_cast<float>(head(radius)));
    const std::vector<Line> lines = DrawnLines();
    ASSERT_EQ(lines.size(), 1u) << "radius " << radius;
    const Line& line = lines[0];
    EXPECT_GT(line.size(), 40u);
    EXPECT_EQ(line.front(), line.back()) << "a closed line ends on its first point";
    for (const auto& p : line) EXPECT_NEAR(std::abs(p - well), radius, 0.01 * radius);
  }
}

// Uniform flow: h = 5 - 0.01 x. The lines are straight, evenly spaced, and end on the grid's edge.
TEST(TraceContourTest, UniformFlowGivesStraightEvenlySpacedLinesEndingOnTheEdge) {
  SetGrid(11, 6, 0.0f, 0.0f, 10.0f, [](float x, float) { return 5.0f - 0.01f * x; });
  ContourSettings = ContourSettingsData{};
  ContourSettings.ContourAborted = kFalse;
  ContourSettings.ContourStart = 4.15f;
  ContourSettings.ContourStep = 0.2f;
  ContourSettings.ContourEnd = 5.0f;
  DrawContours(Grid.data(), nullptr);
  const std::vector<Line> lines = DrawnLines();
  ASSERT_EQ(lines.size(), 5u);  // 4.15, 4.35, 4.55, 4.75, 4.95
  std::vector<double> xs;
  for (const Line& line : lines) {
    ASSERT_GE(line.size(), 2u);
    for (const auto& p : line) EXPECT_NEAR(p.real(), line.front().real(), 1e-3);
    const double ends[2] = {line.front().imag(), line.back().imag()};
    EXPECT_NEAR(std::min(ends[0], ends[1]), 0.0, 1e-6);
    EXPECT_NEAR(std::max(ends[0], ends[1]), 50.0, 1e-6);
    xs.push_back(line.front().real());
  }
  std::sort(xs.begin(), xs.end());
  for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], 5.0 + 20.0 * static_cast<double>(k), 2e-3);
  // The start is kept for the next redraw.
  EXPECT_FLOAT_EQ(ContourSettings.ContourStart, 4.15f);
}

TEST(TraceContourTest, SingleHighNodeGivesAClosedPolygonOfEightPoints) {
  SetGrid(3, 3, 0.0f, 0.0f, 1.0f, [](float x, float y) { return x == 1.0f && y == 1.0f ? 1.0f : 0.0f; });
  Trace(0.5f);
  const std::vector<Line> lines = DrawnLines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 9u);
  EXPECT_EQ(lines[0].front(), lines[0].back());
  for (const auto& p : lines[0]) EXPECT_LT(std::abs(p - std::complex<double>(1, 1)), 0.51);
}

// A low node in column NX - 1 among high ones: its closed line crosses the row only between columns
// NX - 1 and NX with the high node east, so the interior scan has to reach column NX.
TEST(TraceContourTest, ClosedLineAroundALowNodeBesideTheEastColumnIsDrawn) {
  SetGrid(4, 3, 0.0f, 0.0f, 1.0f, [](float x, float y) { return x == 2.0f && y == 1.0f ? 0.0f : 1.0f; });
  Trace(0.5f);
  const std::vector<Line> lines = DrawnLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].front(), lines[0].back());
  for (const auto& p : lines[0]) EXPECT_LT(std::abs(p - std::complex<double>(2, 1)), 0.51);
}

// A saddle cell: the centre value decides whether the two high corners are joined.
TEST(TraceContourTest, SaddleCentreDecidesWhichCornersAreJoined) {
  struct Case {
    float level;
    bool highsJoined;
  };
  for (const Case& c : {Case{0.55f, false}, Case{0.45f, true}}) {
    // Highs (1) at (0, 0) and (1, 1), lows (0) at (1, 0) and (0, 1); centre value 0.5.
    SetGrid(2, 2, 0.0f, 0.0f, 1.0f, [](float x, float y) { return x == y ? 1.0f : 0.0f; });
    Trace(c.level);
    const std::vector<Line> lines = DrawnLines();
    ASSERT_EQ(lines.size(), 2u) << "level " << c.level;
    for (const Line& line : lines) {
      // Joined highs: each line cuts off a low corner, staying on one side of the diagonal y = x;
      // separated highs: each line cuts off a high corner, on one side of x + y = 1.
      const auto side = [&](const std::complex<double>& p) {
        return c.highsJoined ? p.imag() - p.real() : p.real() + p.imag() - 1.0;
      };
      const double s = side(line.front());
      EXPECT_NE(s, 0.0);
      for (const auto& p : line) EXPECT_GT(side(p) * s, 0.0) << "level " << c.level;
    }
  }
}

TEST(TraceContourTest, ALevelOutsideTheRangeDrawsNothingAndANodeAtTheLevelIsLow) {
  SetGrid(4, 4, 0.0f, 0.0f, 1.0f, [](float x, float) { return x; });
  Trace(10.0f);
  EXPECT_TRUE(DrawnLines().empty());
  Trace(3.0f);  // the east column equals the level: low, so no node is high
  EXPECT_TRUE(DrawnLines().empty());
  Trace(0.0f);  // the west column is low, every other node high: one line at x = 0
  const std::vector<Line> lines = DrawnLines();
  ASSERT_EQ(lines.size(), 1u);
  for (const auto& p : lines[0]) EXPECT_DOUBLE_EQ(p.real(), 0.0);
}

// The front end's plot dialog on a grid from 0 to 100.
TEST(ContourPlotTest, DefaultAndGivenLevels) {
  SetGrid(11, 11, 0.0f, 0.0f, 10.0f, [](float x, float) { return x; });
  Lf useDefault = kTrue, failed = kFalse;
  std::int32_t levels = 10, given = 0;
  float start = 0, step = 0, end = 0;
  ContourPlot(Grid.data(), nullptr, useDefault, levels, start, step, end, failed, given);
  EXPECT_FALSE(IsTrue(failed));
  EXPECT_EQ(levels, 10);
  EXPECT_FLOAT_EQ(start, 5.0f);
  EXPECT_FLOAT_EQ(step, 10.0f);
  EXPECT_FLOAT_EQ(end, 95.0f);  // the last level drawn
  EXPECT_EQ(DrawnLines().size(), 10u);
  EXPECT_FLOAT_EQ(ContourSettings.ContourStart, 105.0f);  // left one step past the last level
  bool reported = false;
  for (const auto& call : host::Host().calls) reported |= call == "ECONTOURSPLOTTED 1 10 5 10 100";
  EXPECT_TRUE(reported);

  host::Host().calls.clear();
  useDefault = kFalse;
  levels = 0;
  given = 3;
  start = -40.0f;  // raised by whole steps into the range: 20
  step = 30.0f;
  end = 90.0f;
  ContourPlot(Grid.data(), nullptr, useDefault, levels, start, step, end, failed, given);
  EXPECT_EQ(levels, 3);  // 20, 50, 80
  EXPECT_FLOAT_EQ(start, 20.0f);
  EXPECT_FLOAT_EQ(end, 80.0f);
  EXPECT_EQ(DrawnLines().size(), 3u);
}

TEST(ContourPlotTest, NoGridFailsAndAConstantGridDrawsNothing) {
  SetGrid(3, 3, 0.0f, 0.0f, 1.0f, [](float, float) { return 7.0f; });
  Lf useDefault = kTrue, failed = kFalse;
  std::int32_t levels = 10, given = 0;
  float start = 1, step = 1, end = 1;
  ContourPlot(Grid.data(), nullptr, useDefault, levels, start, step, end, failed, given);
  EXPECT_FALSE(IsTrue(failed));
  EXPECT_EQ(levels, 0);
  EXPECT_TRUE(DrawnLines().empty());

  PlotWindow.NY = 0;
  levels = 10;
  ContourPlot(Grid.data(), nullptr, useDefault, levels, start, step, end, failed, given);
  EXPECT_TRUE(IsTrue(failed));
  EXPECT_TRUE(IsTrue(ContourSettings.ContourAborted));
  EXPECT_TRUE(DrawnLines().empty());
}

// A step too small to change the level draws the level once instead of looping for ever, and the
// count that comes back is the one level drawn: a given step, and the default step of the largest
// count over heads near 4.5 (below the single spacing there).
TEST(ContourPlotTest, AStepBelowTheLevelsPrecisionEndsAndCountsTheLevelDrawn) {
  struct Case {
    float base;
    Lf useDefault;
    std::int32_t levels, given;
    float start, step;
  };
  const Case cases[] = {
      {1.0e7f, kFalse, 0, 2, 1.0e7f + 0.5f, 1.0e-3f},
      {4.5f, kTrue, std::numeric_limits<std::int32_t>::max(), 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    SetGrid(3, 3, 0.0f, 0.0f, 1.0f, [&c](float x, float) { return c.base + x; });
    Lf useDefault = c.useDefault, failed = kFalse;
    std::int32_t levels = c.levels, given = c.given;
    float start = c.start, step = c.step, end = 0;
    ContourPlot(Grid.data(), nullptr, useDefault, levels, start, step, end, failed, given);
    EXPECT_FALSE(IsTrue(failed));
    EXPECT_EQ(DrawnLines().size(), 1u);
    EXPECT_EQ(levels, 1) << "the levels drawn";
    EXPECT_EQ(start, end) << "the one level is the lowest and the highest";
  }
}

}  // namespace contour_test
}  // namespace engine
