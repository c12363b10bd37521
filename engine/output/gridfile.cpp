// Grid files, the grid raster file, the window records and the grid subtraction (DIFGRID).
//
// A grid file is 13 window words, NX grid-line x positions, NY y positions, 65 GridSpec words and
// the NX * NY values, all 4-byte items, through the blocked record layer. Reads go into a staged
// copy first: the live tables change only when the whole grid was read, and counts are checked
// against their tables before anything is indexed with them.
//
// Index:
//   [SECTION] GridSpec words
//   [SECTION] Window words
//   [SECTION] Grid records
//   [SECTION] Origin record
//   [SECTION] Kept grids
//   [SECTION] Grid files
//   [SECTION] Positions in text
//   [SECTION] DIFGRID
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/model/modelwide.hpp"
#include "engine/model/workspace.hpp"
#include "engine/output/gridkinds.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/viewplaces.hpp"

namespace engine {

namespace gridkinds {

namespace {

// [SECTION] GridSpec words
// The address of GridSpec word k (1..65); a reserved word lives in reservedWords.
void* WordAddress(GridSpecData& g, std::int32_t k) {
  switch (k) {
    case 1: return &g.DeviceOffsetX;
    case 2: return &g.DeviceOffsetY;
    case 3: return &g.DeviceMaxX;
    case 4: return &g.DeviceMaxY;
    case 5: return &g.FigureSize;
    case 9: return &g.DeviceWidth;
    case 10: return &g.DeviceHeight;
    case 25: return &g.GridX1;
    case 26: return &g.GridY1;
    case 27: return &g.GridX2;
    case 28: return &g.GridY2;
    case 29: return &g.GridDX;
    case 30: return &g.GridDY;
    case 37: return &g.densityElevation;
    case 38: return &g.topLimit;
    case 39: return &g.baseLimit;
    default: break;
  }
  for (std::int32_t code = 1; code <= kGridQuantities; ++code) {
    if (kKinds[code - 1].flagWord == k) return &g.quantity(code);
  }
  return &g.reservedWords(k);
}

}  // namespace

GridSpecWordsData PackGridSpec(const GridSpecData& g) {
  GridSpecWordsData w{};
  auto& src = const_cast<GridSpecData&>(g);
  for (std::int32_t k = 1; k <= kGridSpecWords; ++k) std::memcpy(&w.word[k - 1], WordAddress(src, k), 4);
  return w;
}

void UnpackGridSpec(const GridSpecWordsData& w, GridSpecData& g) {
  for (std::int32_t k = 1; k <= kGridSpecWords; ++k) std::memcpy(WordAddress(g, k), &w.word[k - 1], 4);
}

std::int32_t FirstFileKind(const GridSpecWordsData& w) {
  for (std::int32_t code = 1; code <= kFileKinds; ++code) {
    if (w.Flag(code)) return code;
  }
  return 0;
}

void ShowGridKindLine(const GridSpecWordsData& w, std::int32_t nx) {
  const std::int32_t code = FirstFileKind(w);
  if (code == 0) return;
  Say(2, std::string(kKinds[code - 1].fileLine) + FmtI(nx - 1, 3));
}

}  // namespace gridkinds

namespace {

using gridkinds::GridSpecWordsData;

// [SECTION] Window words
inline constexpr std::int32_t kWindowWords = 13;

struct WindowWordsData {
  std::int32_t word[kWindowWords];
  std::int32_t nx() const { return word[10]; }
  std::int32_t ny() const { return word[11]; }
};

void* WindowWordAddress(PlotWindowData& w, std::int32_t k) {
  switch (k) {
    case 1: case 2: case 3: case 4: return &w.ProjectTitle(k);
    case 5: return &w.X1;
    case 6: return &w.Y1;
    case 7: return &w.X2;
    case 8: return &w.Y2;
    case 9: return &w.GridMax;
    case 10: return &w.GridMin;
    case 11: return &w.NX;
    case 12: return &w.NY;
    default: return &w.Scale;
  }
}

WindowWordsData PackWindow() {
  WindowWordsData w{};
  for (std::int32_t k = 1; k <= kWindowWords; ++k) std::memcpy(&w.word[k - 1], WindowWordAddress(PlotWindow, k), 4);
  return w;
}

void UnpackWindow(const WindowWordsData& w) {
  for (std::int32_t k = 1; k <= kWindowWords; ++k) std::memcpy(WindowWordAddress(PlotWindow, k), &w.word[k - 1], 4);
}

// [SECTION] Grid records
// Staged grid lines of a read.
GridLinesData StagedLines;

std::int64_t GridCapacity(std::int32_t gridSide) {
  return static_cast<std::int64_t>(gridSide) * static_cast<std::int64_t>(gridSide);
}

// The too-large report (error channel) and status -2.
void TooLarge(const char* first, std::int64_t size, std::int32_t gridSide, std::int32_t& status) {
  MessageLines(1).set(first);
  MessageLines(2).set(std::string(grid_msg::kSizeRead) + FmtI(size, 5) + grid_msg::kMaximumSize +
                      FmtI(GridCapacity(gridSide), 5));
  TermIo(3, 2);
  status = kGridTooLargeStatus;
}

// The refusal of a file of another kind: status -3.
void NotAGrid(std::int32_t& status) {
  Say(3, grid_msg::kNotAGrid);
  status = kNotAGridStatus;
}

// A file whose first record is not one of the blocked layer's (a text grid: an ESRI or Surfer
// export, a file of another program) is named so: status -3. Other failures keep their status.
void FirstRecordRead(std::int32_t& status) {
  if (status == kBadRecord || status == kEndOfFile) NotAGrid(status);
}

// Counts of a grid read from a file: not negative (else the file is of another kind), each within
// its table, the node count within the store.
bool CountsFit(std::int32_t nx, std::int32_t ny, std::int32_t gridSide, const char* first, std::int32_t& status) {
  if (nx < 0 || ny < 0) {
    NotAGrid(status);
    return false;
  }
  const std::int64_t size = static_cast<std::int64_t>(nx) * ny;
  if (nx > kMaxGridLines || ny > kMaxGridLines || size > GridCapacity(gridSide)) {
    TooLarge(first, size, gridSide, status);
    return false;
  }
  return true;
}

// A grid file's window as this program writes one: finite corners, nonzero and finite width and height. Checked
// first, so that a file of another kind is named so before its words are taken as counts.
bool WindowFits(const WindowWordsData& window) {
  float corners[4];
  std::memcpy(corners, &window.word[4], sizeof corners);
  for (float v : corners)
    if (!std::isfinite(v)) return false;
  return corners[2] != corners[0] && corners[3] != corners[1] &&
         WindowSpansFinite(corners[0], corners[1], corners[2], corners[3]);
}

// The rest of a grid as this program writes one: finite grid lines (staged) and every kind flag a
// truth value.
bool LinesAndFlagsFit(std::int32_t nx, std::int32_t ny, const GridSpecWordsData& spec) {
  for (std::int32_t i = 0; i < nx; ++i)
    if (!std::isfinite(StagedLines.GridLineX.data[i])) return false;
  for (std::int32_t j = 0; j < ny; ++j)
    if (!std::isfinite(StagedLines.GridLineY.data[j])) return false;
  for (const gridkinds::GridKind& kind : gridkinds::kKinds) {
    const std::int32_t flag = spec.word[kind.flagWord - 1];
    if (flag != 0 && flag != 1 && flag != -1) return false;
  }
  return true;
}

void WriteGridRecords(float* grid, std::int32_t gridSide, std::int32_t unit, std::int32_t& status,
                      const char* tooLarge, bool withOrigin) {
  WindowWordsData window = PackWindow();
  BlkIo4a(window.word, kWindowWords, unit, kWriteMode, status);
  const std::int32_t nx = std::min(std::max(PlotWindow.NX, 0), kMaxGridLines);
  const std::int32_t ny = std::min(std::max(PlotWindow.NY, 0), kMaxGridLines);
  BlkIo4a(GridLines.GridLineX.data, nx, unit, kWriteMode, status);
  BlkIo4a(GridLines.GridLineY.data, ny, unit, kWriteMode, status);
  GridSpecWordsData spec = gridkinds::PackGridSpec(GridSpec);
  BlkIo4a(spec.word, kGridSpecWords, unit, kWriteMode, status);
  const std::int64_t size = static_cast<std::int64_t>(nx) * ny;
  if (size > GridCapacity(gridSide)) {
    TooLarge(tooLarge, size, gridSide, status);
    return;
  }
  BlkIo4a(grid, static_cast<std::int32_t>(size), unit, kWriteMode, status);
  if (withOrigin) WriteOriginRecord(unit, status, OriginRecord::kWhenMoved);
}

// Reads a grid into staged copies and commits it when every item was read. True when committed.
// withOrigin: the file's origin record follows the values; the grid read is moved to the model's
// origin.
bool ReadGridRecords(float* grid, std::int32_t gridSide, std::int32_t unit, std::int32_t& status,
                     const char* tooLarge, bool withOrigin) {
  WindowWordsData window{};
  BlkIo4a(window.word, kWindowWords, unit, kReadMode, status);
  if (status != 0) return false;
  if (!WindowFits(window)) {
    NotAGrid(status);
    return false;
  }
  const std::int32_t nx = window.nx(), ny = window.ny();
  if (!CountsFit(nx, ny, gridSide, tooLarge, status)) return false;
  BlkIo4a(StagedLines.GridLineX.data, nx, unit, kReadMode, status);
  BlkIo4a(StagedLines.GridLineY.data, ny, unit, kReadMode, status);
  GridSpecWordsData spec{};
  BlkIo4a(spec.word, kGridSpecWords, unit, kReadMode, status);
  if (status != 0) return false;
  if (!LinesAndFlagsFit(nx, ny, spec)) {
    NotAGrid(status);
    return false;
  }
  gridkinds::ShowGridKindLine(spec, nx);
  std::vector<float> values(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  BlkIo4a(values.data(), static_cast<std::int32_t>(values.size()), unit, kReadMode, status);
  if (status != 0) return false;
  FileOriginData origin;
  if (withOrigin) {
    origin = ReadOriginRecord(unit, status);
    if (status != 0) return false;
  }
  UnpackWindow(window);
  ViewsGiven.window = true;  // the file's window
  std::copy(StagedLines.GridLineX.data, StagedLines.GridLineX.data + nx, GridLines.GridLineX.data);
  std::copy(StagedLines.GridLineY.data, StagedLines.GridLineY.data + ny, GridLines.GridLineY.data);
  gridkinds::UnpackGridSpec(spec, GridSpec);
  std::copy(values.begin(), values.end(), grid);
  if (withOrigin) AdoptFileOrigin(origin, nx, ny);
  return true;
}

struct KeptGridData {
  bool valuesMissing = false;  // the grid store holds no values of the model's grid
  bool valuesHeld = false;
  std::int32_t nx = 0, ny = 0;
  std::vector<float> values;
  bool wholeHeld = false;
  WindowWordsData window{};
  GridSpecWordsData spec{};
  std::vector<float> linesX, linesY, wholeValues;
};
// Tables of this file; lives for the process; the grid raster and TRACE fill it, the model's clear
// and a read without a grid drop the values.
KeptGridData KeptGrid;

std::int64_t HeldNodes(std::int32_t gridSide) {
  const std::int64_t nodes =
      static_cast<std::int64_t>(std::max(PlotWindow.NX, 0)) * static_cast<std::int64_t>(std::max(PlotWindow.NY, 0));
  return std::min(nodes, GridCapacity(gridSide));
}

}  // namespace

void FileMessage(std::int32_t number, const char* what, std::string_view name, bool reason) {
  const std::string head = std::string(grid_msg::kErrorOpening1) + FmtI(number, 5) + what;
  std::int32_t lines = 1;
  if (name.size() <= 32) {
    MessageLines(1).set(head + std::string(name));
  } else {
    MessageLines(1).set(head);
    const std::size_t pieces[4] = {70, 80, 80, 26};
    std::size_t from = 0;
    for (std::int32_t k = 0; k < 4; ++k) {
      MessageLines(k + 2).set(name.substr(std::min(from, name.size()), pieces[k]));
      from += pieces[k];
    }
    lines = 5;
  }
  const std::string why = reason ? FileReasonLine(number) : std::string();
  if (!why.empty()) MessageLines(++lines).set(why);
  TermIo(3, lines);
}

void GridRecords(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status) {
  if (status != 0) return;
  if (mode == kReadMode) {
    ReadGridRecords(grid, gridSide, unit, status, grid_msg::kTooLargeProgram, false);
  } else {
    WriteGridRecords(grid, gridSide, unit, status, grid_msg::kTooLargeProgram, false);
  }
}

void GridRecordsWithOrigin(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status) {
  if (status != 0) return;
  if (mode == kReadMode) {
    ReadGridRecords(grid, gridSide, unit, status, grid_msg::kTooLargeProgram, true);
  } else {
    WriteGridRecords(grid, gridSide, unit, status, grid_msg::kTooLargeProgram, true);
  }
}

// [SECTION] Origin record
namespace {

void WriteRecord(std::int32_t unit, std::int32_t& status, std::int32_t flags, double x, double y) {
  std::int32_t head[2] = {kOriginTag, flags};
  double xy[2] = {x, y};
  BlkIoInt(head, 2, unit, kWriteMode, status);
  BlkIo8a(xy, 2, unit, kWriteMode, status);
}

}  // namespace

void WriteOriginRecord(std::int32_t unit, std::int32_t& status, OriginRecord when) {
  if (status != 0) return;
  const ModelOriginData& o = ModelOrigin;
  const bool atZero = o.x == 0.0 && o.y == 0.0;
  if (when == OriginRecord::kWhenMoved && atZero) return;
  if (when == OriginRecord::kWithModel && atZero && o.fixed) return;
  WriteRecord(unit, status, (o.fixed ? 1 : 0) | (o.placed ? 2 : 0), o.x, o.y);
}

void WriteOriginRecordAt(std::int32_t unit, std::int32_t& status, double x, double y) {
  if (status != 0 || (x == 0.0 && y == 0.0)) return;
  WriteRecord(unit, status, 1, x, y);
}

FileOriginData ReadOriginRecord(std::int32_t unit, std::int32_t& status) {
  FileOriginData o;
  if (status != 0) return o;
  std::int32_t tag = 0;
  BlkIoInt(&tag, 1, unit, kReadMode, status);
  if (status == kEndOfFile || (status == 0 && tag == 0)) {
    status = 0;
    return o;
  }
  if (status != 0) return o;
  if (tag != kOriginTag) {
    status = kBadRecord;
    return o;
  }
  std::int32_t flags = 0;
  double xy[2] = {0.0, 0.0};
  BlkIoInt(&flags, 1, unit, kReadMode, status);
  BlkIo8a(xy, 2, unit, kReadMode, status);
  if (status == kEndOfFile) status = kBadRecord;  // a record cut short
  if (status != 0) return o;
  if (!OriginOnAMap(xy[0], xy[1]) || flags < 0 || flags > 3) {
    status = kBadRecord;
    return o;
  }
  o.present = true;
  o.fixed = (flags & 1) != 0;
  o.placed = !o.fixed && (flags & 2) != 0;
  o.x = xy[0];
  o.y = xy[1];
  return o;
}

namespace {
bool HoldsElementPositions() {
  bool any = false;
  ForEachElementPosition([](std::complex<double>, bool, void* data) { *static_cast<bool*>(data) = true; }, &any);
  return any;
}
}  // namespace

void TakeModelFileOrigin(const FileOriginData& file) {
  if (!file.present && ModelPositionsHeld().count == 0) {
    // Written before the record: its window is held from (0, 0), and no position fixes anything.
    PlaceModelOrigin(0.0, 0.0);
  } else if (file.fixed || HoldsElementPositions()) {
    // Elements read are held from the file's origin: it is theirs (a free record cannot hold any).
    SetModelOrigin(file.x, file.y);
  } else if (file.placed || file.x != 0.0 || file.y != 0.0) {
    PlaceModelOrigin(file.x, file.y);
  } else {
    ResetModelOrigin();
  }
  // Free: what the file holds is held again from its place on the map when the elements fix it.
  if (!ModelOrigin.fixed) KeepFreeModelPositions();
}

std::complex<double> FileOriginShift(const FileOriginData& file) {
  const ModelOriginData& o = ModelOrigin;
  if (!o.fixed && !o.placed) {
    PlaceModelOrigin(file.x, file.y);
    return {0.0, 0.0};
  }
  return {file.x - o.x, file.y - o.y};
}

std::complex<double> AdoptFileOrigin(const FileOriginData& file, std::int32_t nx, std::int32_t ny) {
  if (!ModelOrigin.fixed && !ModelOrigin.placed) {
    PlaceModelOrigin(file.x, file.y);
    return {0.0, 0.0};
  }
  const double dx = file.x - ModelOrigin.x, dy = file.y - ModelOrigin.y;
  if (dx == 0.0 && dy == 0.0) return {0.0, 0.0};
  ShiftWindows(dx, dy, nx, ny);
  return {dx, dy};
}

void ShiftWindows(double dx, double dy, std::int32_t nx, std::int32_t ny) {
  // Held from the origin (x, y) + (dx, dy) before: each moved from its place as given.
  const double fromX = ModelOrigin.x + dx, fromY = ModelOrigin.y + dy;
  const auto move = [fromX, fromY](float& x1, float& y1, float& x2, float& y2) {
    MoveView(x1, ViewAxis::kX, fromX);
    MoveView(y1, ViewAxis::kY, fromY);
    MoveView(x2, ViewAxis::kX, fromX);
    MoveView(y2, ViewAxis::kY, fromY);
  };
  PlotWindowData& w = PlotWindow;
  // A window nobody gave stays about the origin.
  if (ViewsGiven.window) move(w.X1, w.Y1, w.X2, w.Y2);
  GridSpecData& g = GridSpec;
  // The window of a grid laid out or read (NY > 0); none is held before.
  if (ny > 0) move(g.GridX1, g.GridY1, g.GridX2, g.GridY2);
  for (std::int32_t i = 1; i <= std::min(nx, kMaxGridLines); ++i) MoveView(GridLines.GridLineX(i), ViewAxis::kX, fromX);
  for (std::int32_t j = 1; j <= std::min(ny, kMaxGridLines); ++j) MoveView(GridLines.GridLineY(j), ViewAxis::kY, fromY);
}

// [SECTION] Kept grids
void KeepGridValues(const float* grid, std::int32_t gridSide) {
  KeptGridData& k = KeptGrid;
  const std::int64_t n = HeldNodes(gridSide);
  k.values.assign(grid, grid + n);
  k.nx = PlotWindow.NX;
  k.ny = PlotWindow.NY;
  k.valuesHeld = true;
  k.valuesMissing = false;
}

void MarkGridValuesMissing() {
  DropGridValues();
  KeptGrid.valuesMissing = true;
}

bool GridValuesMissing() { return KeptGrid.valuesMissing && !IsTrue(GridUndefined()); }

void RestoreGridValues(float* grid, std::int32_t gridSide) {
  const KeptGridData& k = KeptGrid;
  if (!k.valuesHeld || k.nx != PlotWindow.NX || k.ny != PlotWindow.NY) return;
  const std::int64_t n = std::min<std::int64_t>(HeldNodes(gridSide), static_cast<std::int64_t>(k.values.size()));
  std::copy(k.values.begin(), k.values.begin() + n, grid);
}

void DropGridValues() {
  KeptGridData& k = KeptGrid;
  k.valuesMissing = false;
  k.valuesHeld = false;
  k.values.clear();
  k.values.shrink_to_fit();
}

void KeepWholeGrid(const float* grid, std::int32_t gridSide) {
  KeptGridData& k = KeptGrid;
  k.window = PackWindow();
  k.spec = gridkinds::PackGridSpec(GridSpec);
  const std::int32_t nx = std::clamp(PlotWindow.NX, 0, kMaxGridLines);
  const std::int32_t ny = std::clamp(PlotWindow.NY, 0, kMaxGridLines);
  k.linesX.assign(GridLines.GridLineX.data, GridLines.GridLineX.data + nx);
  k.linesY.assign(GridLines.GridLineY.data, GridLines.GridLineY.data + ny);
  k.wholeValues.assign(grid, grid + HeldNodes(gridSide));
  k.wholeHeld = true;
}

bool RestoreWholeGrid(float* grid, std::int32_t gridSide) {
  KeptGridData& k = KeptGrid;
  if (!k.wholeHeld) return false;
  // The kind line, as a read of the grid says it.
  gridkinds::ShowGridKindLine(k.spec, k.window.nx());
  UnpackWindow(k.window);
  gridkinds::UnpackGridSpec(k.spec, GridSpec);
  std::copy(k.linesX.begin(), k.linesX.end(), GridLines.GridLineX.data);
  std::copy(k.linesY.begin(), k.linesY.end(), GridLines.GridLineY.data);
  const std::int64_t n = std::min<std::int64_t>(GridCapacity(gridSide), static_cast<std::int64_t>(k.wholeValues.size()));
  std::copy(k.wholeValues.begin(), k.wholeValues.begin() + n, grid);
  return true;
}

void GridFileRecords(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status) {
  char m = mode;
  BlkFill(m, unit, status);
  if (m == kReadMode) FirstRecordRead(status);
  if (status != 0) return;
  bool committed = false;
  if (m == kReadMode) {
    committed = ReadGridRecords(grid, gridSide, unit, status, grid_msg::kTooLargeVersion, true);
    if (status == kGridTooLargeStatus || status == kNotAGridStatus) return;
    if (IsTrue(AutoClearPlot())) BeginPlot();
  } else {
    WriteGridRecords(grid, gridSide, unit, status, grid_msg::kTooLargeVersion, true);
    if (status == kGridTooLargeStatus) return;
  }
  BlkFlush(m, unit, status);
  if (committed) ApplyWindow();
}

void GridValues(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status) {
  status = 0;
  const std::int64_t nodes = static_cast<std::int64_t>(std::max(PlotWindow.NX, 0)) * std::max(PlotWindow.NY, 0);
  const auto n = static_cast<std::int32_t>(std::min(GridCapacity(gridSide), nodes));
  if (mode != kReadMode) {
    BlkIo4a(grid, n, unit, kWriteMode, status);
    return;
  }
  std::vector<float> values(static_cast<std::size_t>(std::max(n, 0)));
  BlkIo4a(values.data(), n, unit, kReadMode, status);
  if (status == 0) std::copy(values.begin(), values.end(), grid);
}

bool WindowCountsFit(std::int32_t nx, std::int32_t ny) {
  return nx >= 0 && nx <= kMaxGridLines && ny >= 0 && ny <= kMaxGridLines &&
         static_cast<std::int64_t>(nx) * ny <= GridNodeBound(kGridSide);
}

void WindowRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  if (status != 0) return;
  WindowWordsData window = PackWindow();
  GridSpecWordsData spec = gridkinds::PackGridSpec(GridSpec);
  BlkIo4a(window.word, kWindowWords, unit, mode, status);
  BlkIo4a(spec.word, kGridSpecWords, unit, mode, status);
  if (mode != kReadMode || status != 0) return;
  if (!WindowCountsFit(window.nx(), window.ny())) {
    status = -2;  // not window records: the tables are left as they were
    return;
  }
  UnpackWindow(window);
  ViewsGiven.window = true;  // the file's window
  gridkinds::UnpackGridSpec(spec, GridSpec);
}

// [SECTION] Grid files
void GridFileIo(GridTransfer transfer, float* grid, std::int32_t& gridSide, char mode, std::int32_t& status,
                std::int32_t category) {
  AddPrefix(category);
  const std::string name(CommandLine.stringParameter.trimmed());
  // No raster copy yet: no grid has been computed or read, so there is nothing to reload.
  if (mode == kReadMode && transfer == GridValues && !FileExists(name)) {
    status = 0;
    return;
  }
  std::int32_t unitStatus = 0;
  std::int32_t unit = GetTempUnit(0, unitStatus);
  if (unit == 0) {
    status = unitStatus;
    return;
  }
  status = 0;
  const int opened =
      OpenUnit(unit, name, mode == kReadMode ? FileStatus::kOld : FileStatus::kUnknown, FileForm::kUnformatted);
  if (opened != 0) {
    FileMessage(opened, grid_msg::kErrorOpening2, name, mode != kReadMode);
    status = opened;
  } else {
    char m = mode;
    BlkFill(m, unit, status);
    if (mode == kReadMode && transfer == GridRecordsWithOrigin) FirstRecordRead(status);
    if (status == 0) transfer(grid, gridSide, mode, unit, status);
    BlkFlush(m, unit, status);
    if (status != 0) SayFileError(grid_msg::kSavingAborted, mode == kReadMode ? 0 : status);
  }
  std::int32_t released = 0;
  FreeTempUnit(unit, 1, released);
  if (released != 0) FileMessage(released, grid_msg::kErrorClosing2, name, mode != kReadMode);
  if (status == 0) status = released;
}

// [SECTION] Positions in text
double AbsolutePosition(double origin, float relative) {
  char buf[40];
  const auto end = std::to_chars(buf, buf + sizeof buf, relative).ptr;
  double shortest = relative;
  std::from_chars(buf, end, shortest);
  return origin + shortest;
}

std::string ExactField(double v, int width) {
  const std::string e = FmtE(v, width, 5, 1);
  double back = 0.0;
  std::string_view t = e;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (std::from_chars(t.data(), t.data() + t.size(), back).ec == std::errc() && back == v) return e;
  char buf[40];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  const std::string shortest(buf, end);
  if (static_cast<int>(shortest.size()) < width) return std::string(width - shortest.size(), ' ') + shortest;
  return " " + shortest;
}

// [SECTION] DIFGRID
namespace {
// A window edge as an absolute position: the field of the window lines, in 1PE13.5 when that form
// reads back as the value, else the shortest form that does.
std::string AbsoluteField(double v) { return ExactField(v, 13); }

// Whether two grids lie on the same nodes: the absolute grid windows agree within a thousandth of
// the smaller grid spacing (and within what single precision holds of the relative positions).
bool SameGridWindow(const double* current, const double* file, std::int32_t nx, std::int32_t ny) {
  const double sx = nx > 1 ? std::fabs(current[2] - current[0]) / (nx - 1) : 0.0;
  const double sy = ny > 1 ? std::fabs(current[3] - current[1]) / (ny - 1) : 0.0;
  double spacing = std::max(sx, sy);
  if (sx > 0.0) spacing = std::min(spacing, sx);
  if (sy > 0.0) spacing = std::min(spacing, sy);
  double span = 0.0;
  for (int k = 0; k < 4; ++k) span = std::max({span, std::fabs(current[k] - (k % 2 == 0 ? ModelOrigin.x : ModelOrigin.y))});
  const double tolerance = std::max(1e-3 * spacing, 8.0 * std::numeric_limits<float>::epsilon() * span);
  for (int k = 0; k < 4; ++k)
    if (!(std::fabs(current[k] - file[k]) <= tolerance)) return false;
  return true;
}
}  // namespace

void SubtractGrid(float* grid, std::int32_t& gridSide, std::int32_t& unit, std::int32_t& status) {
  char mode = kReadMode;
  status = 0;
  BlkFill(mode, unit, status);
  FirstRecordRead(status);
  WindowWordsData window{};
  BlkIo4a(window.word, kWindowWords, unit, kReadMode, status);
  const std::int32_t nx = window.nx(), ny = window.ny();
  if (status == 0 && (!WindowFits(window) || nx < 0 || ny < 0)) NotAGrid(status);
  if (status == 0 && (nx > kMaxGridLines || ny > kMaxGridLines)) {
    TooLarge(grid_msg::kTooLargeProgram, static_cast<std::int64_t>(nx) * ny, gridSide, status);
  }
  if (status == 0) {
    BlkIo4a(StagedLines.GridLineX.data, nx, unit, kReadMode, status);
    BlkIo4a(StagedLines.GridLineY.data, ny, unit, kReadMode, status);
  }
  GridSpecWordsData spec{};
  BlkIo4a(spec.word, kGridSpecWords, unit, kReadMode, status);
  if (status == 0 && !LinesAndFlagsFit(nx, ny, spec)) NotAGrid(status);
  if (status != 0) {
    BlkFlush(mode, unit, status);
    return;
  }
  const std::int64_t size = static_cast<std::int64_t>(nx) * ny;
  const bool fits = size <= GridCapacity(gridSide);
  // The values and the origin record after them, when the file's grid can be held at all.
  std::vector<float> values;
  FileOriginData origin;
  if (fits) {
    values.resize(static_cast<std::size_t>(size));
    BlkIo4a(values.data(), static_cast<std::int32_t>(size), unit, kReadMode, status);
    origin = ReadOriginRecord(unit, status);
    if (status == kBadRecord) Say(3, grid_msg::kOriginDamaged);
    if (status != 0) {
      std::int32_t ignored = status;
      BlkFlush(mode, unit, ignored);
      return;
    }
  }
  // Correspondence: the absolute grid windows and the node counts.
  const GridSpecData& g = GridSpec;
  float fileWindow[4];
  std::memcpy(fileWindow, &spec.word[24], sizeof fileWindow);
  const double current[4] = {AbsolutePosition(ModelOrigin.x, g.GridX1), AbsolutePosition(ModelOrigin.y, g.GridY1),
                             AbsolutePosition(ModelOrigin.x, g.GridX2), AbsolutePosition(ModelOrigin.y, g.GridY2)};
  const double fileAbsolute[4] = {AbsolutePosition(origin.x, fileWindow[0]), AbsolutePosition(origin.y, fileWindow[1]),
                                  AbsolutePosition(origin.x, fileWindow[2]), AbsolutePosition(origin.y, fileWindow[3])};
  const bool same = nx == PlotWindow.NX && ny == PlotWindow.NY && SameGridWindow(current, fileAbsolute, nx, ny);
  if (!same) {
    auto four = [](const double* v) {
      std::string s;
      for (int k = 0; k < 4; ++k) s += AbsoluteField(v[k]);
      return s;
    };
    MessageLines(1).set(grid_msg::kNotCorresponding);
    MessageLines(2).set(grid_msg::kWindowCurrent + four(current));
    MessageLines(3).set(grid_msg::kWindowRead + four(fileAbsolute));
    MessageLines(4).set(grid_msg::kNodesCurrent + FmtI(PlotWindow.NX, 6) + FmtI(PlotWindow.NY, 6));
    MessageLines(5).set(grid_msg::kNodesRead + FmtI(nx, 6) + FmtI(ny, 6));
    TermIo(3, 5);
    BlkFlush(mode, unit, status);
    status = -1;
    return;
  }
  // A file of another quantity is subtracted too, after a warning.
  const std::int32_t fileKind = gridkinds::FirstFileKind(spec);
  if (fileKind != 0 && !IsTrue(g.quantity(fileKind))) {
    const gridkinds::GridKind& k = gridkinds::kKinds[fileKind - 1];
    Say(2, k.warning1);
    if (k.warning2 != nullptr) Say(2, k.warning2);
    gridkinds::ShowGridKindLine(gridkinds::PackGridSpec(g), PlotWindow.NX);
  }
  if (!fits) {
    TooLarge(grid_msg::kTooLargeProgram, size, gridSide, status);
    std::int32_t ignored = 0;
    BlkFlush(mode, unit, ignored);
    return;
  }
  for (std::size_t k = 0; k < values.size(); ++k) grid[k] = grid[k] - values[k];
  std::int32_t flushed = status;
  BlkFlush(mode, unit, flushed);
  GridValueRange(grid, PlotWindow.NX);
}

}  // namespace engine
