// Contour plots of the current grid: the level settings and their dialogue (PLOT), the drawing of
// all levels, the front end's plot dialog, and the tracer that follows the lines of one level.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Level settings
//   [SECTION] Level dialogue
//   [SECTION] Drawing the levels
//   [SECTION] Contour tracer
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/output/output.hpp"
#include "engine/shell/callbacks.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

// [SECTION] Tables
ContourSettingsData ContourSettings;

namespace {

// Marks of the tracer, one bit per grid node (31 to a word), sized to the largest grid contoured so
// far. The callers' solver workspace holds marks for 1,085,186 nodes only, fewer than a grid has.
std::vector<std::int32_t> ContourMarks;

// Levels above which the dialogue asks before drawing.
inline constexpr std::int64_t kLevelsWithoutAsking = 100;
// Grid quantity code of the stream function, drawn with pen 2 (every other quantity with pen 3).
inline constexpr std::int32_t kStreamFunction = 3;

std::string E146(float v) { return FmtE(v, 14, 6, 1); }

bool GridMissing() { return PlotWindow.NX < 1 || PlotWindow.NY < 1; }

// The grid's range and its extent are finite numbers (default levels can be laid out over it).
bool RangeIsFinite() {
  const PlotWindowData& w = PlotWindow;
  return std::isfinite(w.GridMin) && std::isfinite(w.GridMax) && std::isfinite(w.GridMax - w.GridMin);
}

std::int32_t* MarksFor(std::int32_t nx, std::int32_t ny) {
  const std::int64_t nodes = static_cast<std::int64_t>(nx) * ny;
  const auto words = static_cast<std::size_t>((nodes - 1) / 31 + 1);
  if (ContourMarks.size() < words) ContourMarks.resize(words);
  return ContourMarks.data();
}

// [SECTION] Level settings
// 10^n in single precision.
float PowerOfTen(std::int32_t n) {
  float r = 1.0f;
  for (std::int32_t k = 0; k < std::abs(n); ++k) r *= 10.0f;
  return n < 0 ? 1.0f / r : r;
}

// Moves the start by whole steps into the grid's range (a positive step up to GridMin, a negative
// one down to GridMax); true when it moved. A step too small to change the start ends the moving.
bool BringStartIntoRange(float& start, float step) {
  const PlotWindowData& w = PlotWindow;
  bool moved = false;
  while ((step > 0.0f && start < w.GridMin) || (step < 0.0f && start > w.GridMax)) {
    const float next = start + step;
    if (next == start) break;
    start = next;
    moved = true;
  }
  return moved;
}

// truncate((e - start) / step) + 1 with e the end held to [GridMin, GridMax]; step not 0.
std::int64_t LevelCount(float start, float step, float end) {
  const PlotWindowData& w = PlotWindow;
  const float e = std::max(w.GridMin, std::min(end, w.GridMax));
  const float q = std::trunc((e - start) / step);
  if (!(std::fabs(q) < 1.0e9f)) return q < 0.0f ? -1000000000 : 1000000000;
  return static_cast<std::int64_t>(q) + 1;
}

// The last level a loop may draw: the smaller of GridMax and the end for a rising step, the larger
// of GridMin and the end for a falling one.
float LevelLimit(const ContourSettingsData& c) {
  const PlotWindowData& w = PlotWindow;
  return c.ContourStep >= 0.0f ? std::min(w.GridMax, c.ContourEnd) : std::max(w.GridMin, c.ContourEnd);
}

// [SECTION] Level dialogue
void ShowRange() {
  const PlotWindowData& w = PlotWindow;
  Say(2, std::string(plot_msg::kMinLevel) + E146(w.GridMin) + plot_msg::kMaxLevel + E146(w.GridMax));
}

void ShowPrompts() {
  MessageLines(1).set(plot_msg::kPrompt1);
  MessageLines(2).set(plot_msg::kPrompt2);
  MessageLines(3).set(plot_msg::kPrompt3);
  TermIo(2, 3);
  ShowRange();
}

enum class Reply { kLevels, kAbort, kPrompt, kError };

// One answer line of the dialogue; kLevels when the settings were set from it (useDefault and n
// tell whether and with which count the default rule gave them).
Reply ReadReply(bool& useDefault, std::int32_t& n) {
  ContourSettingsData& c = ContourSettings;
  const PlotWindowData& w = PlotWindow;
  TermIo(1, 1);
  ParseLine();
  if (IsTrue(ParserState.empty) || WordCount() == 0) {
    ClearFlags(FlagReset::kWithEmpty);
    return IsTrue(ExitRequested()) ? Reply::kAbort : Reply::kPrompt;
  }
  ClearFlags();
  char first = ' ';
  FirstChar(first, 1);
  switch (first) {
    case 'L': case 'l': case 'R': case 'r':
      Say(3, plot_msg::kAborted);
      return Reply::kAbort;
    case 'C': case 'c':
      BeginPlot();
      return Reply::kAbort;
    default: break;
  }
  c.DefaultLevels = kFalse;
  if (first == 'D' || first == 'd') {
    useDefault = true;
    if (!RangeIsFinite()) {
      Say(3, plot_msg::kRangeNotFinite);
      return Reply::kAbort;
    }
    if (w.GridMax == w.GridMin) {
      if (IsTrue(AutoClearPlot())) BeginPlot();
      return Reply::kAbort;
    }
    n = 10;
    if (WordCount() >= 2) {
      n = GetInt(2);
      if (Failed() || n < 1) return Reply::kError;
    }
    DefaultLevelStep((w.GridMax - w.GridMin) / static_cast<float>(n), w.GridMin, c.ContourStart, c.ContourStep);
    c.ContourEnd = w.GridMax;
    if (n == 1) {
      Say(2, plot_msg::kSingleLevelAt + E146(c.ContourStart));
    } else {
      Say(2, plot_msg::kStartLevel + E146(c.ContourStart) + plot_msg::kWithIncrement + E146(c.ContourStep));
    }
    c.DefaultLevels = kTrue;
    c.DefaultLevelCount = n;
    return Reply::kLevels;
  }
  const std::int32_t given = std::min(WordCount(), 3);
  float v[3] = {0.0f, 0.0f, 0.0f};
  for (std::int32_t k = 0; k < given; ++k) v[k] = GetReal(k + 1);
  if (Failed()) return Reply::kError;
  c.ContourStart = v[0];
  if (given == 1) {
    c.ContourStep = 0.0f;
    c.ContourEnd = v[0];
  } else {
    c.ContourStep = v[1];
    if (given == 3) {
      c.ContourEnd = c.ContourStep == 0.0f ? 0.0f : v[2];
    } else {
      c.ContourEnd = c.ContourStep >= 0.0f ? w.GridMax : w.GridMin;
    }
  }
  return Reply::kLevels;
}

// After the settings were set: the start brought into range and the count reported; false when
// more than 100 levels were not confirmed.
bool AcceptLevels(bool useDefault, std::int32_t n) {
  ContourSettingsData& c = ContourSettings;
  if (BringStartIntoRange(c.ContourStart, c.ContourStep)) {
    Say(2, (c.ContourStep > 0.0f ? plot_msg::kRaised : plot_msg::kLowered) + E146(c.ContourStart));
  }
  if (c.ContourStep == 0.0f) {
    Say(2, plot_msg::kSingleLevel);
    return true;
  }
  const std::int64_t levels = LevelCount(c.ContourStart, c.ContourStep, c.ContourEnd);
  if (!(useDefault && levels == n)) {
    if (levels == 1) {
      Say(2, plot_msg::kSingleLevel);
      return true;
    }
    if (levels < 0) return true;
    Say(2, plot_msg::kPlotted + FmtI(levels, 6) + plot_msg::kLevels);
  }
  if (levels > kLevelsWithoutAsking) {
    MessageLines(1).set(plot_msg::kConfirm);
    return AskYesNo(1, EmptyAnswer::kNo);
  }
  return true;
}

// The dialogue of PLOT: ContourAborted is left clear when levels were set to be drawn.
void LevelDialogue() {
  ContourSettingsData& c = ContourSettings;
  c.ContourAborted = kTrue;
  if (GridMissing()) {
    Say(3, plot_msg::kMissingGrid);
    return;
  }
  if (!(PlotWindow.Scale > 0.0f)) {
    Say(3, plot_msg::kMissingWindow);
    return;
  }
  for (;;) {
    ShowPrompts();
    bool useDefault = false;
    std::int32_t n = 10;
    Reply reply = ReadReply(useDefault, n);
    while (reply == Reply::kError) {
      Say(3, plot_msg::kIllegalParameters);
      ShowRange();
      useDefault = false;
      n = 10;
      reply = ReadReply(useDefault, n);
    }
    if (reply == Reply::kAbort) return;
    if (reply == Reply::kPrompt || !AcceptLevels(useDefault, n)) continue;
    GuiPlotOverlay(kTrue);
    c.ContourAborted = kFalse;
    return;
  }
}

// [SECTION] Drawing the levels
// Pen 2 for the stream function, 3 otherwise; the contour set cleared when auto-clear is on; the
// lines routed to contour set 1.
void BeginContours() {
  const std::int32_t pen = IsTrue(GridSpec.quantity(kStreamFunction)) ? 2 : 3;
  SetColor(pen);
  SetLineType(pen);
  if (IsTrue(AutoClearPlot())) BeginPlot();
  SetContourColor(1);
}

// Traces the levels start, start + step, ... while within lim (one level for a step of 0, or when
// the step no longer changes the level); the level after the loop. traced: the levels traced.
float DrawLevels(const float* grid, float start, float step, float lim, std::int32_t& traced) {
  const PlotWindowData& w = PlotWindow;
  const GridSpecData& g = GridSpec;
  std::int32_t* marks = MarksFor(w.NX, w.NY);
  float level = start;
  traced = 0;
  for (;;) {
    TraceContour(grid, w.NX, w.NX, w.NY, g.GridX1, g.GridY1, g.GridDX, g.GridDY, level, marks);
    if (traced < std::numeric_limits<std::int32_t>::max()) ++traced;
    const float next = level + step;
    const bool stalled = next == level;
    level = next;
    if (stalled || !((step > 0.0f && level <= lim) || (step < 0.0f && level >= lim))) return level;
  }
}

}  // namespace

void DefaultLevelStep(float d, float gridMin, float& start, float& step) {
  // No step can be made from a spacing that is not a positive finite number: one level at the minimum.
  if (!(d > 0.0f && std::isfinite(d))) {
    start = gridMin;
    step = 0.0f;
    return;
  }
  float f = 10.0f;
  if (d != 1.0f) {
    const auto k = static_cast<std::int32_t>(std::trunc(std::log10(d)));
    f = d > 1.0f ? PowerOfTen(1 - k) : PowerOfTen(2 - k);
  }
  step = std::trunc(d * f) / f;
  start = std::trunc((gridMin + d / 2.0f) * f) / f;
}

void PlotMenu(float*, double*) { LevelDialogue(); }

void TracePlotMenu(Lf& aborted) {
  LevelDialogue();
  aborted = ContourSettings.ContourAborted;
}

void DrawContours(float* grid, double*) {
  ContourSettingsData& c = ContourSettings;
  if (IsTrue(c.ContourAborted) || GridMissing()) return;
  const float lim = LevelLimit(c);
  BeginContours();
  const float first = c.ContourStart;
  std::int32_t traced = 0;
  DrawLevels(grid, first, c.ContourStep, lim, traced);
  ClearContourColor();
  ECONTOURSPLOTTED(ToFrontEnd(c.DefaultLevels), c.DefaultLevelCount, first, c.ContourStep, lim);
  c.ContourStart = first;
  SetPen(12);
}

void ContourPlot(float* grid, double*, Lf& useDefault, std::int32_t& levels, float& start, float& step,
                 float& end, Lf& failed, std::int32_t& valuesGiven) {
  ContourSettingsData& c = ContourSettings;
  const PlotWindowData& w = PlotWindow;
  auto nothing = [&] {
    levels = 0;
    start = step = end = 0.0f;
    c.ContourAborted = kTrue;
  };
  const std::int32_t n = levels;
  // The front end refuses counts below 1; one that comes anyway fails like a missing grid.
  if (GridMissing() || (IsTrue(useDefault) && n < 1)) {
    nothing();
    failed = kTrue;
    return;
  }
  failed = kFalse;
  c.ContourAborted = kFalse;
  if (IsTrue(useDefault) && !RangeIsFinite()) {
    nothing();
    failed = kTrue;
    return;
  }
  if (IsTrue(useDefault)) {
    if (w.GridMax == w.GridMin) {
      nothing();
      if (IsTrue(AutoClearPlot())) BeginPlot();
      return;
    }
    DefaultLevelStep((w.GridMax - w.GridMin) / static_cast<float>(n), w.GridMin, c.ContourStart, c.ContourStep);
    c.ContourEnd = w.GridMax;
    step = n == 1 ? 0.0f : c.ContourStep;
  } else {
    c.ContourStart = start;
    if (valuesGiven >= 2) {
      c.ContourStep = step;
      if (valuesGiven >= 3) {
        c.ContourEnd = step == 0.0f ? 0.0f : end;
      } else {
        c.ContourEnd = step >= 0.0f ? w.GridMax : w.GridMin;
      }
    } else {
      c.ContourStep = 0.0f;
      c.ContourEnd = start;
    }
    step = c.ContourStep;
    end = c.ContourEnd;
  }
  BringStartIntoRange(c.ContourStart, c.ContourStep);
  const float lim = LevelLimit(c);
  GuiPlotOverlay(kTrue);
  BeginContours();
  const float first = c.ContourStart;
  // The count of the levels traced: a step that no longer changes the level (a default step below
  // the single spacing at the grid's values) ends the drawing early.
  const float after = DrawLevels(grid, first, c.ContourStep, lim, levels);
  start = first;
  ClearContourColor();
  ECONTOURSPLOTTED(ToFrontEnd(useDefault), n, first, c.ContourStep, lim);
  SetPen(12);
  end = after - c.ContourStep;
  c.ContourStart = after;
}

// [SECTION] Contour tracer
namespace {

struct Node {
  std::int32_t i, j;
};

// One level over one grid: the walk along its lines.
class LevelTracer {
 public:
  LevelTracer(const float* grid, std::int32_t leading, std::int32_t nx, std::int32_t ny, float x0, float y0,
              float dx, float dy, float level, std::int32_t* marks)
      : grid_(grid), leading_(leading), nx_(nx), ny_(ny), x0_(x0), y0_(y0), dx_(dx), dy_(dy), level_(level),
        marks_(marks) {}

  void Run() {
    const std::int64_t words = (static_cast<std::int64_t>(nx_) * ny_ - 1) / 31 + 1;
    std::fill(marks_, marks_ + words, 0);
    // Boundary starts, counter-clockwise: every step from a low to a high node.
    for (std::int32_t j = ny_ - 1; j >= 1; --j) StartIf({1, j}, {1, j + 1});
    for (std::int32_t i = 2; i <= nx_; ++i) StartIf({i, 1}, {i - 1, 1});
    for (std::int32_t j = 2; j <= ny_; ++j) StartIf({nx_, j}, {nx_, j - 1});
    for (std::int32_t i = nx_ - 1; i >= 1; --i) StartIf({i, ny_}, {i + 1, ny_});
    // Interior starts on the unmarked edges with the high node east of the low one; the scan of a
    // row runs to column NX so that a line around low nodes of column NX - 1 is found as well.
    for (std::int32_t j = 2; j <= ny_ - 1; ++j) {
      for (std::int32_t i = 2; i <= nx_; ++i) {
        const Node a{i, j}, b{i - 1, j};
        if (High(a) && !High(b) && !Marked(a)) Follow(a, b);
      }
    }
  }

 private:
  float Z(Node n) const {
    return grid_[static_cast<std::size_t>(n.i - 1) + static_cast<std::size_t>(n.j - 1) * static_cast<std::size_t>(leading_)];
  }
  bool High(Node n) const { return Z(n) > level_; }
  std::complex<float> P(Node n) const {
    return {x0_ + static_cast<float>(n.i - 1) * dx_, y0_ + static_cast<float>(n.j - 1) * dy_};
  }
  bool Inside(Node n) const { return n.i >= 1 && n.i <= nx_ && n.j >= 1 && n.j <= ny_; }

  std::int64_t Bit(Node n) const { return static_cast<std::int64_t>(n.i - 1) + static_cast<std::int64_t>(n.j - 1) * nx_; }
  bool Marked(Node n) const {
    const std::int64_t k = Bit(n);
    return (marks_[k / 31] >> (k % 31) & 1) != 0;
  }
  void Mark(Node n) {
    const std::int64_t k = Bit(n);
    marks_[k / 31] |= std::int32_t{1} << (k % 31);
  }

  // The point where the level lies between a high end and a low end.
  std::complex<float> Crossing(std::complex<float> ph, float zh, std::complex<float> pl, float zl) const {
    float diff = zh - zl;
    if (diff == 0.0f) diff = 1e-37f;
    const float t = (zh - level_) / diff;
    return ph - t * (ph - pl);
  }

  void Put(std::complex<float> p) {
    PlotPen(p, first_ ? 0 : 1);
    first_ = false;
  }

  void StartIf(Node a, Node b) {
    if (High(a) && !High(b)) Follow(a, b);
  }

  // Follows the line that crosses the edge of the high node a and the low node b, keeping the high
  // side on its right, until it leaves the grid or comes back to a marked crossing.
  void Follow(Node a, Node b) {
    first_ = true;
    // Each edge of the grid is crossed at most once per line.
    const std::int64_t maxCrossings = 2 * static_cast<std::int64_t>(nx_) * ny_ + 4;
    for (std::int64_t step = 0; step <= maxCrossings; ++step) {
      Put(Crossing(P(a), Z(a), P(b), Z(b)));
      // C: the neighbour of b a quarter turn counter-clockwise from the step b -> a; D: the fourth
      // corner of the cell.
      const Node c{b.i - (a.j - b.j), b.j + (a.i - b.i)};
      if (!Inside(c)) return;
      const Node d{a.i + (c.i - b.i), a.j + (c.j - b.j)};
      if (a.j == b.j && a.i == b.i + 1) {
        if (Marked(a)) return;
        Mark(a);
      }
      const float za = Z(a), zb = Z(b), zC = Z(c), zD = Z(d);
      const float zc = (za + zb + zC + zD) / 4.0f;
      const std::complex<float> pc = (P(a) + P(c)) / 2.0f;
      if (zc > level_) {
        Put(Crossing(pc, zc, P(b), zb));
        if (zC > level_) {
          a = c;  // leaves through CB
        } else {
          Put(Crossing(pc, zc, P(c), zC));
          if (zD > level_) {
            a = d;  // leaves through DC
            b = c;
          } else {
            Put(Crossing(pc, zc, P(d), zD));
            b = d;  // leaves through AD
          }
        }
      } else {
        Put(Crossing(P(a), za, pc, zc));
        if (!(zD > level_)) {
          b = d;  // leaves through AD
        } else {
          Put(Crossing(P(d), zD, pc, zc));
          if (!(zC > level_)) {
            a = d;  // leaves through DC
            b = c;
          } else {
            Put(Crossing(P(c), zC, pc, zc));
            a = c;  // leaves through CB
          }
        }
      }
    }
  }

  const float* grid_;
  std::int32_t leading_, nx_, ny_;
  float x0_, y0_, dx_, dy_, level_;
  std::int32_t* marks_;
  bool first_ = true;
};

}  // namespace

void TraceContour(const float* grid, std::int32_t leading, std::int32_t nx, std::int32_t ny, float x0, float y0,
                  float dx, float dy, float level, std::int32_t* marks) {
  if (nx < 1 || ny < 1) return;
  LevelTracer(grid, leading, nx, ny, x0, y0, dx, dy, level, marks).Run();
}

}  // namespace engine
