// The GRID menu: the quantity selection, the node layout over the window within the node budget,
// the grid pass and the three text exports (x-y-value list, Surfer ASCII grid, ASCII raster).
//
// Index:
//   [SECTION] Grid quantities
//   [SECTION] Layout
//   [SECTION] Grid pass
//   [SECTION] Text exports
//   [SECTION] Menu commands
//   [SECTION] GRID menu
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zonedraw.hpp"
#include "engine/arel/arel.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/gridcb.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/headpoints.hpp"
#include "engine/field/settings.hpp"
#include "engine/numerics/progress.hpp"
#include "engine/output/gridkinds.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/callbacks.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/viewplaces.hpp"
#include "engine/shell/termio.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

GridLinesData GridLines;

namespace {

enum Keyword {
  kTitl = 1, kHead, kPote, kPsi, kSurf, kBott, kWind, kGrid, kHelp, kWrit,
  kSwri, kLeak, kRres, kLres, kFhea, kDens, kFwhe, kElev, kErle, kMhea,
  kErhe, kSxdi, kSydi, kSzdi, kMres, kMfhe, kAwri, kRetu
};
// Keywords of the first table; the second table's indices follow them.
inline constexpr std::int32_t kFirstTableCount = 19;
constexpr std::string_view kGridLaterKeywords[] = {grid_msg::kKeywords2};
// Dots of the progress display on a console line.
inline constexpr int kProgressDots = 10;
inline constexpr std::int32_t kSaveCategory = 4;
inline constexpr std::int32_t kOutputCategory = 2;
inline constexpr std::int32_t kFormattedFile = 2;

// [SECTION] Grid quantities
// The quantity code of a keyword; 0 for the other commands.
std::int32_t QuantityOf(std::int32_t keyword) {
  switch (keyword) {
    case kHead: return 1;
    case kPote: return 2;
    case kPsi: return 3;
    case kSurf: return 4;
    case kBott: return 5;
    case kLeak: return 6;
    case kRres: return 7;
    case kLres: return 8;
    case kFhea: return 9;
    case kErle: return 10;
    case kMhea: return 11;
    case kErhe: return 12;
    case kDens: return 13;
    case kFwhe: return 14;
    case kSxdi: return 15;
    case kSydi: return 16;
    case kSzdi: return 17;
    case kMres: return 18;
    case kMfhe: return 19;
    default: return 0;
  }
}

// The point function of each quantity code (index code - 1).
constexpr GridCallback kPointFunctions[kGridQuantities] = {
    GridHead, GridPotential, GridStreamFunction, GridSurface, GridBase, GridLeakage, GridAtResistance,
    GridAtLeakage, GridAtHead, GridBoundaryLeakage, GridMhead, GridHeadError, GridDensity, GridHeadAtElevation,
    GridSpecDisX, GridSpecDisY, GridSpecDisZ, GridAtMResistance, GridAtMHead};

std::size_t At(std::int32_t i, std::int32_t j, std::int32_t nx) {
  return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx);
}

std::size_t NodeCount() {
  return static_cast<std::size_t>(std::max(PlotWindow.NX, 0)) * static_cast<std::size_t>(std::max(PlotWindow.NY, 0));
}

// [SECTION] Layout
// Node count ratios are held within +-2^40 (an infinite or undefined one counts as large).
bool BeyondCounts(float v) { return !(std::fabs(v) < 1.0e12f); }
std::int64_t HeldCount(float v) { return v < 0.0f ? -(std::int64_t{1} << 40) : (std::int64_t{1} << 40); }

// Nearest integer of v, halves away from zero, held.
std::int64_t Nearest(float v) {
  if (BeyondCounts(v)) return HeldCount(v);
  return static_cast<std::int64_t>(std::llround(static_cast<double>(v)));
}

// Integer part of v, held.
std::int64_t Truncated(float v) { return BeyondCounts(v) ? HeldCount(v) : static_cast<std::int64_t>(v); }

// True when a window has been given and has a positive width and height, both finite normal singles.
bool WindowGiven() {
  const PlotWindowData& w = PlotWindow;
  constexpr float kNormal = std::numeric_limits<float>::min();
  return w.Scale > 0.0f && w.X2 - w.X1 >= kNormal && w.Y2 - w.Y1 >= kNormal &&
         WindowSpansFinite(w.X1, w.Y1, w.X2, w.Y2);
}

// Lays nx0 columns (held to 2..10000) and as many rows as keep the spacing equal over the window,
// within the node budget gridSide^2; zeroes the values and sets the grid lines and GridSpec's grid
// window. The two-line message when the counts were adjusted.
void Layout(std::int64_t nx0, float* grid, std::int32_t& leading, std::int32_t gridSide) {
  PlotWindowData& w = PlotWindow;
  GridSpecData& g = GridSpec;
  bool adjusted = false;
  std::int64_t nx = nx0;
  if (nx > kMaxGridLines || nx < 2) {
    nx = std::clamp<std::int64_t>(nx, 2, kMaxGridLines);
    adjusted = true;
  }
  const float W = w.X2 - w.X1, H = w.Y2 - w.Y1;
  float dx = W / static_cast<float>(nx - 1);
  const std::int64_t K = static_cast<std::int64_t>(gridSide) * gridSide;
  const std::int64_t limit = K / nx;
  std::int64_t ny = Nearest(H / dx) + 1;
  enum class Step { kDone, kAspect, kTall } step = Step::kDone;
  std::int64_t L = 0;
  if (ny > kMaxGridLines) {
    L = limit;
    step = Step::kTall;
  } else if (ny <= limit) {
    ny = std::max<std::int64_t>(ny, 2);
  } else {
    step = Step::kAspect;
  }
  while (step != Step::kDone) {
    adjusted = true;
    if (step == Step::kAspect) {
      // NX * NY = K with equal spacing: the positive root of NY^2 - m NY - K r = 0.
      const float r = H / W, m = 1.0f - r;
      ny = Truncated((m + std::sqrt(m * m + 4.0f * static_cast<float>(K) * r)) / 2.0f);
      if (ny < 2) {
        nx = K / 2;
        ny = 2;
        step = Step::kDone;
      } else {
        nx = K / ny;
        if (ny <= kMaxGridLines) {
          step = Step::kDone;
        } else {
          L = ny;
          step = Step::kTall;
        }
      }
    } else {
      nx = std::clamp<std::int64_t>(Nearest(1.0f + W * 9999.0f / H), 2, kMaxGridLines);
      if (L > 9999) {
        ny = kMaxGridLines;
        step = Step::kDone;
      } else {
        step = Step::kAspect;
      }
    }
  }
  nx = std::min<std::int64_t>(nx, kMaxGridLines);
  ny = std::min<std::int64_t>(ny, kMaxGridLines);
  // The steps above keep NX * NY within GridNodeBound. A spacing that under- or overflows the single
  // range (a window of subnormal width) escapes them: its rows are cut to that bound before any node
  // is written.
  const std::int64_t nodeBound = GridNodeBound(gridSide);
  if (nx * ny > nodeBound) {
    ny = std::max<std::int64_t>(nodeBound / nx, 2);
    nx = std::min(nx, nodeBound / ny);
    adjusted = true;
  }
  w.NX = static_cast<std::int32_t>(nx);
  w.NY = static_cast<std::int32_t>(ny);
  if (adjusted) {
    dx = W / static_cast<float>(w.NX - 1);
    MessageLines(1).set(std::string(grid_msg::kIncrements1) + FmtI(w.NX, 6) + grid_msg::kIncrements2);
    MessageLines(2).set(std::string(31, ' ') + FmtI(w.NY, 6) + grid_msg::kIncrements3);
    TermIo(2, 2);
  }
  const float dy = H / static_cast<float>(w.NY - 1);
  std::fill(grid, grid + NodeCount(), 0.0f);
  for (std::int32_t i = 1; i <= w.NX; ++i) GridLines.GridLineX(i) = w.X1 + static_cast<float>(i - 1) * dx;
  for (std::int32_t j = 1; j <= w.NY; ++j) GridLines.GridLineY(j) = w.Y1 + static_cast<float>(j - 1) * dy;
  g.GridX1 = w.X1;
  g.GridY1 = w.Y1;
  g.GridX2 = w.X2;
  g.GridY2 = w.Y2;
  CopyViewPlace(g.GridX1, w.X1);
  CopyViewPlace(g.GridY1, w.Y1);
  CopyViewPlace(g.GridX2, w.X2);
  CopyViewPlace(g.GridY2, w.Y2);
  g.GridDX = dx;
  g.GridDY = dy;
  leading = w.NX;
}

// [SECTION] Grid pass
// Points of one block of columns handed to HeadAtPoints.
inline constexpr std::size_t kBlockPoints = 1 << 16;
// Work arrays of the grid pass, on the engine's thread only; live for the process.
std::complex<double> BlockPoints[kBlockPoints];
double BlockHeads[kBlockPoints];

// The head grid: the double-precision head of the active layer at every node, rounded to single,
// evaluated a block of columns at a time on the field threads; one progress step per column, on
// this thread.
void HeadPass(float* grid, std::int32_t layer) {
  const std::int32_t nx = PlotWindow.NX, ny = PlotWindow.NY;
  const auto columnsPerBlock = static_cast<std::int32_t>(std::max<std::size_t>(1, kBlockPoints / ny));
  for (std::int32_t first = 1; first <= nx; first += columnsPerBlock) {
    const std::int32_t last = std::min(nx, first + columnsPerBlock - 1);
    std::size_t n = 0;
    for (std::int32_t i = first; i <= last; ++i) {
      for (std::int32_t j = 1; j <= ny; ++j) {
        BlockPoints[n++] = std::complex<double>(GridLines.GridLineX(i), GridLines.GridLineY(j));
      }
    }
    std::int32_t reported = 0;
    const std::int32_t columns = last - first + 1;
    auto progress = [&](std::size_t done) {
      const auto finished = static_cast<std::int32_t>(done / static_cast<std::size_t>(ny));
      for (; reported < std::min(finished, columns); ++reported) ProgressStep(kProgressDots);
    };
    HeadAtPoints(layer, std::span<const std::complex<double>>(BlockPoints, n), std::span<double>(BlockHeads, n), 0,
                 progress);
    std::size_t k = 0;
    for (std::int32_t i = first; i <= last; ++i) {
      for (std::int32_t j = 1; j <= ny; ++j) grid[At(i, j, nx)] += static_cast<float>(BlockHeads[k++]);
    }
  }
}

// Any other quantity: its point function at every node, columns west to east, rows south to north.
void PointPass(float* grid, GridCallback f) {
  const std::int32_t nx = PlotWindow.NX, ny = PlotWindow.NY;
  for (std::int32_t i = 1; i <= nx; ++i) {
    const float x = GridLines.GridLineX(i);
    for (std::int32_t j = 1; j <= ny; ++j) grid[At(i, j, nx)] += f(std::complex<float>(x, GridLines.GridLineY(j)));
    ProgressStep(kProgressDots);
  }
}

void GridPass(float* grid) {
  for (std::int32_t code = 1; code <= kGridQuantities; ++code) {
    if (!IsTrue(GridSpec.quantity(code))) continue;
    const std::int32_t layer = ActiveLayer();
    if (code == 1 && !IsTrue(LfVdLayer(layer))) {
      HeadPass(grid, layer);
    } else {
      PointPass(grid, kPointFunctions[code - 1]);
    }
  }
  Lf stop = kFalse;
  ProgressStart(stop);
}

// The kept copy of the grid values (in memory), written or read back through the grid array.
void RasterIo(float* grid, std::int32_t& gridSide, char mode) {
  if (mode == kReadMode) {
    RestoreGridValues(grid, gridSide);
  } else {
    KeepGridValues(grid, gridSide);
  }
}

// The front end pushes its pending edits and the grid values come back from the raster copy.
void SyncGridFromGui(float* grid, std::int32_t& gridSide) {
  GuiSyncBefore();
  PushModel();
  RasterIo(grid, gridSide, kReadMode);
  GuiSyncAfter();
}

// True when a quantity chosen for the grid converts potentials to heads somewhere (all but the
// potential, the stream function, the base and the measured-head surface).
bool GridNeedsHeads() {
  for (std::int32_t code = 1; code <= kGridQuantities; ++code) {
    if (!IsTrue(GridSpec.quantity(code))) continue;
    if (code != 2 && code != 3 && code != 5 && code != 11) return true;
  }
  return false;
}

// A grid from word 2 (the increments). False when it was not computed: no window or a layer
// without heads (its message), or a missing or unreadable count (the parser's flags for the menu to
// report). A refused grid leaves the grid store as it was.
bool ComputeGrid(float* grid, std::int32_t& leading, std::int32_t& gridSide) {
  if (!WindowGiven()) {
    Say(3, grid_msg::kMissingWindow);
    return false;
  }
  const std::int32_t n = GetInt(2);
  if (Failed()) {
    ParserState.missing = kTrue;  // an unreadable count is a parameter error
    return false;
  }
  if (GridNeedsHeads() && (ReportLayerWithoutHeads(LayerCount()) != 0 || ReportSolutionNotFinite())) return false;
  ShowCalculating();
  Layout(static_cast<std::int64_t>(n) + 1, grid, leading, gridSide);
  GridPass(grid);
  GridValueRange(grid, PlotWindow.NX);
  if (const std::size_t bad = NonFiniteGridNodes(grid); bad > 0)
    Say(3, grid_msg::kValuesNotFinite1 + FmtI(static_cast<long long>(bad), 8) + grid_msg::kValuesNotFinite2);
  DRAWIN();
  EndPage();
  RasterIo(grid, gridSide, kWriteMode);
  GridDialogSetup(n);
  if (IsTrue(AutoClearPlot())) BeginPlot();
  EGRIDCHANGED();
  Beep();
  EndCalculating();
  return true;
}

// [SECTION] Text exports
std::string E135(float v) { return FmtE(v, 13, 5, 1); }

// Node positions of the text exports: the model origin plus the grid line, in double, in 1PE13.5
// where that holds them and in their shortest exact form where it does not (map coordinates).
double NodeXAbsolute(std::int32_t i) { return AbsolutePosition(ModelOrigin.x, GridLines.GridLineX(i)); }
double NodeYAbsolute(std::int32_t j) { return AbsolutePosition(ModelOrigin.y, GridLines.GridLineY(j)); }
std::string NodeX(std::int32_t i) { return ExactField(NodeXAbsolute(i), 13); }
std::string NodeY(std::int32_t j) { return ExactField(NodeYAbsolute(j), 13); }

// A count in at least `width` columns, all its digits when longer.
std::string Count(std::int64_t v, int width) {
  const std::string digits = std::to_string(v);
  return digits.size() >= static_cast<std::size_t>(width) ? digits : FmtI(v, width);
}

// Values (1, j) .. (NX, j) of one row, five to a line.
void WriteRow(std::int32_t unit, const float* grid, std::int32_t j) {
  const std::int32_t nx = PlotWindow.NX;
  std::string line;
  for (std::int32_t i = 1; i <= nx; ++i) {
    line += E135(grid[At(i, j, nx)]);
    if (line.size() == 65 || i == nx) {
      WriteUnitRecord(unit, line);
      line.clear();
    }
  }
}

// Creates a text file in the OUTPUT category on a temporary unit (the name asked for); the unit, or
// 0 when none is free (noUnit true) or no file was made.
std::int32_t CreateExport(bool& noUnit) {
  std::int32_t status = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  noUnit = unit == 0;
  if (noUnit) return 0;
  CRFILE(unit, kFormattedFile, status, kOutputCategory);
  if (status != 0) {
    std::int32_t ignored = 0;
    FreeTempUnit(unit, 1, ignored);
    return 0;
  }
  return unit;
}

// Closing puts the whole export in place of the file asked for; a failed write or close leaves that
// file as it was and is reported with its error number.
void CloseExport(std::int32_t unit) {
  const std::string name = UnitFileName(unit);
  std::int32_t closed = 0;
  FreeTempUnit(unit, 1, closed);
  if (closed > 0) FileMessage(closed, grid_msg::kErrorClosing2, name, true);
}

// Whether there is a grid to write and every value of it is finite; when not, the message. Asked
// once the name is read, so that a command file's name line is never taken for a command; the
// export is then dropped and a file of the name keeps its bytes.
bool GridWritable(const float* grid) {
  if (IsTrue(GridUndefined()) || GridValuesMissing()) {
    Say(3, grid_msg::kNoGridToWrite);
    return false;
  }
  if (NonFiniteGridNodes(grid) > 0) {
    Say(3, grid_msg::kNotFiniteNotWritten);
    return false;
  }
  return true;
}

// An export not to be written: its unit is freed and what it held deleted.
void DropExport(std::int32_t unit) {
  std::int32_t ignored = 0;
  FreeTempUnit(unit, 2, ignored);
}

// WRIT: x, y and value of every node, y fastest. False when no temporary unit was free.
bool WriteXyz(const float* grid) {
  bool noUnit = false;
  const std::int32_t unit = CreateExport(noUnit);
  if (unit == 0) return !noUnit;
  if (!GridWritable(grid)) {
    DropExport(unit);
    return true;
  }
  const std::int32_t nx = PlotWindow.NX, ny = PlotWindow.NY;
  for (std::int32_t i = 1; i <= nx; ++i) {
    const std::string x = NodeX(i);
    for (std::int32_t j = 1; j <= ny; ++j) {
      WriteUnitRecord(unit, x + NodeY(j) + E135(grid[At(i, j, nx)]));
    }
  }
  CloseExport(unit);
  return true;
}

// The Surfer ASCII grid: rows south to north; its range also becomes GridMin and GridMax.
void WriteSurferGrid(std::int32_t unit, const float* grid) {
  PlotWindowData& w = PlotWindow;
  float zmin = 1e20f, zmax = -1e20f;
  for (std::size_t k = 0; k < NodeCount(); ++k) {
    zmin = std::min(zmin, grid[k]);
    zmax = std::max(zmax, grid[k]);
  }
  w.GridMin = zmin;
  w.GridMax = zmax;
  WriteUnitRecord(unit, "DSAA");
  WriteUnitRecord(unit, Count(w.NX, 3) + " " + Count(w.NY, 3));
  WriteUnitRecord(unit, NodeX(1) + NodeX(w.NX));
  WriteUnitRecord(unit, NodeY(1) + NodeY(w.NY));
  WriteUnitRecord(unit, E135(zmin) + E135(zmax));
  for (std::int32_t j = 1; j <= w.NY; ++j) WriteRow(unit, grid, j);
}

// The ASCII raster: cells centred on the nodes, rows north to south. One cellsize where the rows
// are spaced as the columns (the last row within a thousandth of a cell of where that spacing puts
// it); otherwise dx and dy, which GDAL reads (and some programs refuse), so that every row lies at
// its nodes. Spacings and corners from the grid lines, in double.
void WriteAsciiRaster(std::int32_t unit, const float* grid) {
  const PlotWindowData& w = PlotWindow;
  if (w.NX == 1) Say(3, grid_msg::kOneColumn);
  const double x1 = NodeXAbsolute(1), y1 = NodeYAbsolute(1);
  double dx = w.NX > 1 ? std::fabs(NodeXAbsolute(w.NX) - x1) / (w.NX - 1) : 0.0;
  double dy = w.NY > 1 ? std::fabs(NodeYAbsolute(w.NY) - y1) / (w.NY - 1) : 0.0;
  // A one-column grid takes the row spacing, a one-row grid the column spacing.
  if (w.NX <= 1) dx = dy;
  if (w.NY <= 1) dy = dx;
  const bool square = std::fabs(dy - dx) * std::max(w.NY - 1, 1) <= 1e-3 * dx;
  if (square) dy = dx;
  WriteUnitRecord(unit, "ncols " + Count(w.NX, 6));
  WriteUnitRecord(unit, "nrows " + Count(w.NY, 6));
  WriteUnitRecord(unit, "xllcorner " + ExactField(x1 - dx / 2.0, 13));
  WriteUnitRecord(unit, "yllcorner " + ExactField(y1 - dy / 2.0, 13));
  if (square) {
    WriteUnitRecord(unit, "cellsize " + ExactField(dx, 13));
  } else {
    WriteUnitRecord(unit, "dx " + ExactField(dx, 13));
    WriteUnitRecord(unit, "dy " + ExactField(dy, 13));
  }
  WriteUnitRecord(unit, "nodata_value " + FmtI(-9999, 6));
  for (std::int32_t j = w.NY; j >= 1; --j) WriteRow(unit, grid, j);
}

// SWRI and AWRI: the second-level menu of one export. LAYO writes the layout export (Surfer only).
void ExportMenu(const float* grid, bool surfer) {
  const std::int32_t layer = ActiveLayer();
  enum { kLayo = 1, kExportGrid, kExportRetu };
  auto banner = [surfer] {
    MessageLines(1).set(surfer ? grid_msg::kSurferBanner : grid_msg::kArcBanner);
    MessageLines(2).set(surfer ? grid_msg::kSurferOptions : grid_msg::kArcOptions);
    TermIo(2, 2);
  };
  const MenuSetup setup{.prompt = grid_msg::kPrompt,
                        .illegalParameters = grid_msg::kIllegalParameters,
                        .illegalCommand = grid_msg::kIllegalCommand,
                        .keywords = grid_msg::kExportKeywords,
                        .banner = banner,
                        // GRID heads.asc: the file name on the line.
                        .lineAnswers = [](std::int32_t index) {
                          return index == kLayo || index == kExportGrid ? LineAnswerWords{2, 1} : LineAnswerWords{};
                        }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    if (index == kExportRetu) return MenuNext::kLeave;
    if (index == kLayo && !surfer) return MenuNext::kPass;
    bool noUnit = false;
    const std::int32_t unit = CreateExport(noUnit);
    if (noUnit) return MenuNext::kLeave;
    if (unit == 0) return MenuNext::kPass;
    if (index == kExportGrid && !GridWritable(grid)) {
      DropExport(unit);
      return MenuNext::kPass;
    }
    if (index == kLayo) {
      // The layout exports of the element families, in their fixed order.
      WriteWellLayout(layer, unit);
      WriteLinesinkLayout(layer, unit);
      ArWriteLayout(layer, unit);
      WriteAquiferLayout(layer, unit);
      DrWriteLayout(layer, unit);
      CuWriteLayout(layer, unit);
      AtWriteLayout(layer, unit);
      MlWriteLayout(layer, unit);
      WaWriteLayout(layer, unit);
    } else if (surfer) {
      WriteSurferGrid(unit, grid);
    } else {
      WriteAsciiRaster(unit, grid);
    }
    CloseExport(unit);
    return MenuNext::kPass;
  });
}

// [SECTION] Menu commands
// TITL: the next line, as typed, is the title (16 characters at most).
void Title() { AskProjectTitle(3, 2); }

// ELEV [z | TOP | BASE]: shows or fixes the elevation of the variable-density grids. TOP and BASE
// take the top or the base of the aquifer at each node.
void Elevation() {
  if (WordCount() < 2) {
    float e = 0.0f;
    Lf top = kFalse, base = kFalse;
    if (!IsTrue(GridElevation(e, top, base))) {
      Say(4, grid_msg::kElevationNotSet);
    } else if (IsTrue(top)) {
      Say(4, grid_msg::kElevationTop);
    } else if (IsTrue(base)) {
      Say(4, grid_msg::kElevationBase);
    } else {
      Say(4, std::string(grid_msg::kElevationSet) + E135(e));
    }
    return;
  }
  char first = ' ';
  FirstChar(first, 2);
  if (Failed()) return;
  if (first == 'T' || first == 't' || first == 'B' || first == 'b') {
    std::int32_t index = 0;
    MatchKeyword(grid_msg::kElevationKeywords, 2, index);
    if (Failed()) return;
    SetGridElevation(0.0f, ToLf(index == 1), ToLf(index == 2));
    Say(4, index == 1 ? grid_msg::kElevationTop : grid_msg::kElevationBase);
    return;
  }
  const float e = GetReal(2);
  if (Failed()) return;
  SetGridElevation(e);
}

void Banner() {
  MessageLines(1).set(grid_msg::kBanner1);
  MessageLines(2).set(grid_msg::kBanner2);
  MessageLines(3).set(grid_msg::kBanner3);
  MessageLines(4).set(grid_msg::kBanner4);
  MessageLines(5).set(grid_msg::kBanner5);
  TermIo(2, 5);
}

std::int32_t GridKeyword() {
  const std::int32_t index = MatchMenuKeyword(grid_msg::kKeywords1);
  if (!IsTrue(ParserState.illegal)) return index;
  return MatchMenuKeyword(grid_msg::kKeywords2) + kFirstTableCount;
}

}  // namespace

// [SECTION] GRID menu
void getgridstring(std::int32_t* text, std::int32_t& length, std::int32_t capacity) {
  auto put = [&](std::string_view s) {
    length = static_cast<std::int32_t>(std::min<std::size_t>(s.size(), static_cast<std::size_t>(capacity)));
    for (std::int32_t k = 0; k < length; ++k) text[k] = static_cast<unsigned char>(s[static_cast<std::size_t>(k)]);
  };
  if (IsTrue(GridUndefined())) {
    put(grid_msg::kNoGrid);
    return;
  }
  for (std::int32_t code = 1; code <= kGridQuantities; ++code) {
    if (IsTrue(GridSpec.quantity(code))) {
      put(gridkinds::kKinds[code - 1].label);
      return;
    }
  }
}

std::size_t NonFiniteGridNodes(const float* grid) {
  return static_cast<std::size_t>(std::count_if(grid, grid + NodeCount(), [](float v) { return !std::isfinite(v); }));
}

void GridValueRange(const float* grid, std::int32_t) {
  float lo = 1e20f, hi = -1e20f;
  for (std::size_t k = 0; k < NodeCount(); ++k) {
    lo = std::min(lo, grid[k]);
    hi = std::max(hi, grid[k]);
  }
  PlotWindow.GridMin = lo;
  PlotWindow.GridMax = hi;
}

void ComputeGridIncrements(float* grid, std::int32_t& leadingDimension, std::int32_t& gridSide) {
  if (!WindowGiven()) return;
  Layout(PlotWindow.NX, grid, leadingDimension, gridSide);
}

void GridMenu(float* grid, std::int32_t& leadingDimension, std::int32_t& gridSide) {
  leadingDimension = PlotWindow.NX;
  // GRID n of the calling menu computes at once; a refused count goes on in the menu.
  if (WordCount() >= 2 && ComputeGrid(grid, leadingDimension, gridSide)) return;
  const MenuSetup setup{.prompt = grid_msg::kPrompt,
                        .illegalParameters = grid_msg::kIllegalParameters,
                        .illegalCommand = grid_msg::kIllegalCommand,
                        .keywords = grid_msg::kKeywords1,
                        .laterKeywords = kGridLaterKeywords,
                        .keepEntryFlags = true,
                        .banner = Banner,
                        .match = GridKeyword,
                        // WRIT heads.xyz: the file name on the line.
                        .lineAnswers = [](std::int32_t index) {
                          if (index == kGrid || index == kElev) return NumbersUpTo(2);
                          if (index == kWind) return NumbersUpTo(5);
                          return index == kWrit ? LineAnswerWords{2, 1} : LineAnswerWords{};
                        }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    if (const std::int32_t code = QuantityOf(index); code != 0) {
      SetGridKind(code);
      return MenuNext::kPass;
    }
    switch (index) {
      case kTitl: Title(); break;
      case kWind: ReadWindow(); break;
      case kGrid:
        if (ComputeGrid(grid, leadingDimension, gridSide)) return MenuNext::kLeave;
        break;
      case kHelp: ShowHelpFile(grid_msg::kHelpFile); break;
      case kWrit:
        SyncGridFromGui(grid, gridSide);
        if (!WriteXyz(grid)) return MenuNext::kLeave;
        break;
      case kSwri:
        SyncGridFromGui(grid, gridSide);
        ExportMenu(grid, true);
        break;
      case kAwri:
        SyncGridFromGui(grid, gridSide);
        ExportMenu(grid, false);
        break;
      case kElev: Elevation(); break;
      case kRetu: return MenuNext::kLeave;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
