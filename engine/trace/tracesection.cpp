// The vertical section along a pathline: the section flow after SECT, the section input level, the
// profiles under the path and their drawing, the section streamline file (SSAV writes it, SREA
// reads it) and the section-point records inside it.
//
// A section file is, through the blocked record layer: first and last layer, n, per layer the n tops
// and n lower boundaries, the direction (-1 forward), the plan window (4 REAL), the points of the
// stored pathline (as in a pathline file), -100, the window and grid block, the section points,
// then every pathline traced while the section stays on, each ended by -100, and -1000.
//
// The section points go to the file as a section x (the length along the path), a section y (the
// base of the deepest layer of the profiles) and the length again; the plan points stay in memory,
// where computing the profiles anew needs them. A read takes the plan points from the file's
// first pathline, whose records hold them; a file that carries them in its first two tables
// (plan x, plan y, length, as files of earlier builds do) gives them there.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Section-point records
//   [SECTION] Profiles and drawing
//   [SECTION] Section input level
//   [SECTION] Section flow
//   [SECTION] Section files
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/field/headleak.hpp"
#include "engine/model/blocked.hpp"
#include "engine/model/draw.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

// [SECTION] Tables
SectionProfilesData SectionProfiles;

namespace {
using Cf = std::complex<float>;
constexpr float kHuge = 1e25f;

std::string PlainE14(double v) { return FmtE(v, 14, 6, 0); }

// Point k of the pathline store (8 words: code, x, y, length, z, time, concentration, layer).
struct StoredPoint {
  std::int32_t code;
  Cf z;
  float length, elevation, time, concentration;
  std::int32_t layer;
};
StoredPoint Stored(const float* store, std::int32_t k) {
  const float* w = store + static_cast<std::int64_t>(k - 1) * kPathStoreWords;
  return {static_cast<std::int32_t>(std::lround(w[0])), Cf(w[1], w[2]), w[3], w[4], w[5], w[6],
          static_cast<std::int32_t>(std::lround(w[7]))};
}

// Section x of a distance along the path.
float SectionX(float length, bool mirror) { return mirror ? PlotWindow.X2 - length : length; }
}  // namespace

// [SECTION] Section-point records
namespace {
// The section-point records moved into or out of the given tables.
struct SectionPointsBlock {
  std::int32_t counts[3] = {};
  float view[8] = {};
  float spare = 0.0f;
  std::vector<float> x, y, length;
};

// Section x, section y and length of every section point: the lengths, the base of the deepest
// layer of the profiles (0 beyond the points they hold) and the lengths.
void PackSectionPoints(SectionPointsBlock& b) {
  const GridSpecData& g = GridSpec;
  const PathlineStoreData& st = PathlineStore;
  const SectionProfilesData& p = SectionProfiles;
  const std::int32_t n = std::clamp(st.sectionCount, 0, kTrSectionPoints);
  b.counts[0] = b.counts[1] = b.counts[2] = n;
  const float view[8] = {g.VFAC, g.RX1S, g.RY1S, g.RX2S, g.RY2S, g.SectionLength, g.SectionDirX, g.SectionDirY};
  std::copy(view, view + 8, b.view);
  b.spare = g.SectionSpareWord;
  b.x.assign(&st.sectionLength(1), &st.sectionLength(1) + n);
  const std::int32_t deepest = std::clamp(p.last, 1, kTrLayers);
  b.y.assign(n, 0.0f);
  for (std::int32_t j = 1; j <= std::min(n, p.count); ++j) b.y[j - 1] = p.lower(j, deepest);
  b.length = b.x;
}

// The first table repeats the lengths (bit for bit) when the file gives section x and y; otherwise
// its first two tables are the plan points.
bool CarriesPlanPoints(const SectionPointsBlock& b) {
  return b.x.size() != b.length.size() ||
         (!b.x.empty() && std::memcmp(b.x.data(), b.length.data(), b.x.size() * sizeof(float)) != 0);
}

// Into the tables; the plan points only when the block carries them (true then).
bool UnpackSectionPoints(const SectionPointsBlock& b) {
  GridSpecData& g = GridSpec;
  PathlineStoreData& st = PathlineStore;
  st.sectionCount = b.counts[0];
  g.SectionPointCount = b.counts[0];
  g.SectionValueCount = b.counts[1];
  g.SectionIntegerCount = b.counts[2];
  g.VFAC = b.view[0];
  g.RX1S = b.view[1], g.RY1S = b.view[2], g.RX2S = b.view[3], g.RY2S = b.view[4];
  ViewsGiven.sectionLine = true;
  g.SectionLength = b.view[5], g.SectionDirX = b.view[6], g.SectionDirY = b.view[7];
  g.SectionSpareWord = b.spare;
  std::copy(b.length.begin(), b.length.end(), &st.sectionLength(1));
  if (!CarriesPlanPoints(b)) return false;
  std::copy(b.x.begin(), b.x.end(), &st.sectionX(1));
  std::copy(b.y.begin(), b.y.end(), &st.sectionY(1));
  return true;
}

// Moves the block; on reading every count is checked before its table is read.
void MoveSectionPoints(SectionPointsBlock& b, char mode, std::int32_t unit, std::int32_t& status) {
  if (status != 0) return;
  BlkIoInt(b.counts, 3, unit, mode, status);
  if (status != 0) return;
  for (std::int32_t i = 0; i < 3; ++i) {
    const std::int32_t n = b.counts[i];
    if (n >= 0 && n <= kTrSectionPoints) continue;
    MessageLines(1).set(std::string(trace_msg::kPointsRead1) + FmtI(n, 6));
    MessageLines(2).set(std::string(trace_msg::kPointsRead2) + FmtI(kTrSectionPoints, 6) + "+++");
    TermIo(3, 2);
    status = -1;
    return;
  }
  BlkIo4a(b.view, 8, unit, mode, status);
  BlkIo4a(&b.spare, 1, unit, mode, status);
  b.x.resize(b.counts[0]);
  b.y.resize(b.counts[1]);
  b.length.resize(b.counts[2]);
  if (b.counts[0] > 0) BlkIo4a(b.x.data(), b.counts[0], unit, mode, status);
  if (b.counts[1] > 0) BlkIo4a(b.y.data(), b.counts[1], unit, mode, status);
  if (b.counts[2] > 0) BlkIo4a(b.length.data(), b.counts[2], unit, mode, status);
}
}  // namespace

void SectionPoints(char& mode, std::int32_t& unit, std::int32_t& status) {
  if (status != 0) return;
  SectionPointsBlock b;
  if (mode != kReadMode) PackSectionPoints(b);
  MoveSectionPoints(b, mode, unit, status);
  if (mode == kReadMode && status == 0) UnpackSectionPoints(b);
}

// [SECTION] Profiles and drawing
void StoredLayerRange(const float* store, std::int32_t count, std::int32_t& first, std::int32_t& last) {
  if (count < 1) return;
  first = last = Stored(store, 1).layer;
  for (std::int32_t k = 1; k <= count; ++k) {
    const std::int32_t layer = Stored(store, k).layer;
    if (layer <= 0) continue;
    first = std::min(first, layer);
    last = std::max(last, layer);
  }
}

void DrawSectionProfiles(std::int32_t first, std::int32_t last, Lf mirror, Lf drawLower, Lf drawTops) {
  const SectionProfilesData& p = SectionProfiles;
  const PathlineStoreData& st = PathlineStore;
  const std::int32_t n = std::min({p.count, st.sectionCount, kTrSectionPoints});
  const std::int32_t lo = std::max(first, 1), hi = std::min(last, kTrLayers);
  if (n < 1 || lo > hi) return;
  const bool m = IsTrue(mirror);
  const float vfac = GridSpec.VFAC;
  auto polyline = [&](const Table2<float, kTrSectionPoints, kTrLayers>& row, std::int32_t layer) {
    for (std::int32_t j = 1; j <= n; ++j) {
      PlotPen(Cf(SectionX(st.sectionLength(j), m), vfac * row(j, layer)), j == 1 ? 0 : 1);
    }
  };
  polyline(p.lower, hi);  // the base of the deepest layer
  for (std::int32_t layer = hi; layer >= lo; --layer) {
    if (IsTrue(drawTops)) polyline(p.top, layer);
    if (IsTrue(drawLower)) polyline(p.lower, layer);
  }
}

void DrawStoredPathlineSection(const float* store, std::int32_t count, Lf mirror) {
  TraceSectionViewData& v = TraceSectionView;
  for (std::int32_t L = 1; L <= kTrLayers; ++L) {
    v.lower(L) = 0.0f;
    v.upper(L) = kHuge;
  }
  v.verticalScale = GridSpec.VFAC;
  v.active = PathlineFiles.sectionPath;
  if (count < 1) return;
  const bool m = IsTrue(mirror);
  std::int32_t current = Stored(store, 1).layer;
  SetColor(2);
  SetLineType(2);
  Cf previous{};
  for (std::int32_t k = 1; k <= count; ++k) {
    const StoredPoint p = Stored(store, k);
    const Cf at(SectionX(p.length, m), v.verticalScale * p.elevation);
    TrPen(p.layer);
    if (p.code < 2) {
      PlotPen(at, p.code);
    } else {
      DrawPathTick(k == 1 ? at : previous, at);
    }
    previous = at;
    // The crossings are distances along the path, as the tracer compares them with its s.
    if (p.layer != current && p.layer > 0) {
      if (current >= 1 && current <= kTrLayers) v.upper(current) = p.length;
      if (p.layer <= kTrLayers) v.lower(p.layer) = p.length;
      current = p.layer;
    }
  }
}

void SectionStartPoint(std::complex<float>& point, const float* xs, const float* ys, std::int32_t capacity, float d,
                       float& length, Lf& error) {
  const PathlineStoreData& st = PathlineStore;
  const std::int32_t held = capacity / 2;
  for (std::int32_t j = 1; j <= st.sectionCount; ++j) {
    if (j > held) {
      Say(3, trace_msg::kStartOutOfRange);
      error = kTrue;
      return;
    }
    const float sj = st.sectionLength(j);
    if (sj < d) continue;
    if (j == 1) {
      length = sj;
      continue;
    }
    const float s0 = st.sectionLength(j - 1);
    const Cf p0(xs[j - 2], ys[j - 2]), p1(xs[j - 1], ys[j - 1]);
    // Two points at one distance: the later one.
    const float t = sj > s0 ? (d - s0) / (sj - s0) : 1.0f;
    point = p0 + t * (p1 - p0);
    length = d;
    error = kFalse;
    return;
  }
  Say(3, trace_msg::kStartNotFound);
  error = kTrue;
}

// [SECTION] Section input level
namespace {

void ComputeProfiles(std::int32_t first, std::int32_t last) {
  SectionProfilesData& p = SectionProfiles;
  const PathlineStoreData& st = PathlineStore;
  const std::int32_t n = std::min(st.sectionCount, kTrSectionPoints);
  const std::int32_t lo = std::max(first, 1), hi = std::min(last, kTrLayers);
  float max = -kHuge, min = kHuge;
  // The plan points stay as they are: a later computation samples the same path.
  for (std::int32_t j = 1; j <= n; ++j) {
    const Cf P(st.sectionX(j), st.sectionY(j));
    const float base = BaseAt(hi, P);
    max = std::max(max, base);
    min = std::min(min, base);
    for (std::int32_t L = lo; L <= hi; ++L) {
      p.top(j, L) = HeadTopLimited(L, P);
      p.lower(j, L) = BaseAt(L, P);
      max = std::max(max, p.top(j, L));
      min = std::min(min, p.lower(j, L));
    }
  }
  p.count = n;
  if (n >= 1) {
    const float vfac = GridSpec.VFAC;
    const float margin = 0.01f * (max - min);
    PlotWindow.X1 = st.sectionLength(1);
    PlotWindow.X2 = st.sectionLength(n);
    PlotWindow.Y1 = (min - margin) * vfac;
    PlotWindow.Y2 = (max + margin) * vfac;
  }
  p.vfacKept.count = 0;
  Say(2, std::string(trace_msg::kMinMax) + PlainE14(min) + PlainE14(max));
}

void SectionInputBanner() {
  using namespace trace_msg;
  MessageLines(1).set(Joined({kSectionInBanner1a, kSectionInBanner1b}));
  MessageLines(2).set(Joined({kSectionInBanner2a, kSectionInBanner2b}));
  MessageLines(3).set(kSectionInBanner3);
  TermIo(2, 3);
}

// The PLOT and RETU steps that put the canvas into the section view.
void EnterSectionMode() {
  GuiPlotOverlay(kFalse);
  GuiTraceOverlay(kFalse);
  CursorOff();
  GuiClearTraceLines();
  SetSectionMode(kTrue);
  GuiSaveWindow();
}

void SetSectionCounts(std::int32_t n) {
  GridSpec.SectionPointCount = GridSpec.SectionValueCount = GridSpec.SectionIntegerCount = n;
}

void RefuseParameters() {
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
}

}  // namespace

void SectionVfacCommand(bool sectionModule, SectionVfacMemory& kept) {
  if (WordCount() < 2) {
    Say(2, std::string(trace_msg::kVfacIs) + FmtE(GridSpec.VFAC, 13, 5, 1));
    return;
  }
  float f = GridSpec.VFAC;
  OptReal(f, 2);
  if (Failed()) return;
  if (!(f > 0.0f)) {
    RefuseParameters();
    return;
  }
  char w = ' ';
  if (WordCount() >= 3) FirstChar(w, 3);
  const bool scale = (w == 'W' || w == 'w') || (!sectionModule && WordCount() < 3);
  if (scale) {
    if (kept.count == 0) {
      // Unscaled, so that the window follows the factor whatever it was before.
      const float old = GridSpec.VFAC != 0.0f ? GridSpec.VFAC : 1.0f;
      kept.x1 = PlotWindow.X1;
      kept.x2 = PlotWindow.X2;
      kept.y1 = PlotWindow.Y1 / old;
      kept.y2 = PlotWindow.Y2 / old;
    }
    if (sectionModule) {
      PlotWindow.X1 = kept.x1;
      PlotWindow.X2 = kept.x2;
    }
    PlotWindow.Y1 = kept.y1 * f;
    PlotWindow.Y2 = kept.y2 * f;
    ++kept.count;
  }
  GridSpec.VFAC = f;
  TraceSectionView.verticalScale = f;
}

std::int32_t TraceSectionInput(std::int32_t first, std::int32_t last, Lf mirror, Lf& plotted, Lf& returned) {
  SectionProfilesData& p = SectionProfiles;
  p.first = first;
  p.last = last;
  p.mirror = mirror;
  plotted = returned = kFalse;
  const std::int32_t n = std::min(PathlineStore.sectionCount, kTrSectionPoints);
  const bool console = IsTrue(ConsoleMode());
  if (IsTrue(p.compute)) {
    ComputeProfiles(first, last);
    if (!console) SectionInputBanner();
    p.compute = kFalse;
  }
  enum Keyword : std::int32_t { kWind = 1, kVfac, kPlot, kHelp, kView, kLowb, kRetu };
  bool firstRead = true;
  const MenuSetup frame{.prompt = "",
                        .illegalParameters = trace_msg::kSectionMissing,
                        .illegalCommand = trace_msg::kSectionIllegal,
                        .keywords = trace_msg::kSectionInKeywords,
                        .emptyLine = EmptyLine::kLeaveOnExit,
                        .banner = [&firstRead, console] {
                          if (!firstRead && !console) SectionInputBanner();
                          firstRead = false;
                        }};
  RunMenuFrame(frame, [&](std::int32_t index) {
    switch (index) {
      case kWind: ReadWindow(WindowFrame::kSection); break;
      case kVfac: SectionVfacCommand(false, p.vfacKept); break;
      case kPlot:
        EnterSectionMode();
        ApplyWindow();
        DRAWIN();
        SetColor(1);
        SetLineType(1);
        SetMarker(1);
        SetTextSize(1);
        SetTraceColor(0);
        DrawSectionProfiles(p.first, p.last, p.mirror, p.lowerBoundary, kTrue);
        ClearTraceColor();
        SetPen(12);
        SetSectionCounts(n);
        p.compute = kTrue;
        plotted = kTrue;
        return MenuNext::kLeave;
      case kHelp: ShowHelpFile(trace_msg::kSectionInHelp); break;
      case kView: ReadView(); break;
      case kLowb: {
        std::int32_t on = 0;
        const bool upper = GetOnOff(on, 2);
        if (Failed()) break;
        p.lowerBoundary = ToLf(upper);
        break;
      }
      case kRetu:
        if (IsTrue(ConsoleMode())) return MenuNext::kLeave;
        EnterSectionMode();
        SetSectionCounts(n);
        plotted = returned = kTrue;
        p.compute = kTrue;
        return MenuNext::kLeave;
      default: break;
    }
    return MenuNext::kPass;
  });
  return n;
}

// [SECTION] Section flow
namespace {

// Steps 2 to 6 of the flow with the kept layer range and mirror flag.
std::int32_t SectionFlow(float* store) {
  SectionProfilesData& p = SectionProfiles;
  TraceSessionData& ts = TraceSession;
  PathlineFilesData& pf = PathlineFiles;
  GuiSectionInput(kTrue);
  Lf plotted = kFalse, returned = kFalse;
  TraceSectionInput(p.first, p.last, p.mirror, plotted, returned);
  const bool console = IsTrue(ConsoleMode());
  if (console && !IsTrue(plotted)) {
    p.reentry = kTrue;
    return kSectionReturn;
  }
  GuiSectionInput(kFalse);
  p.reentry = kTrue;
  const std::int32_t count = PathlineStore.count;
  if (!IsTrue(returned)) {
    ts.showMenu = kTrue;  // the cursor level shows its section banner
    ts.markPen = 2;
    SetTraceColor(ts.markPen);
    DrawStoredPathlineSection(store, count, p.mirror);
    ClearTraceColor();
  }
  SaveSectionWindow();
  if (IsTrue(ts.sectionFile) && !IsTrue(returned) && ts.sectionUnit != 0) {
    std::int32_t error = 0;
    WriteSectionFile(store, count, ts.sectionUnit, kWriteMode, error);
    if (error == 0) {
      // The section file takes the place of the recording file (ended by then) and receives the
      // pathlines traced in the section; its unit is released with the recording unit.
      if (pf.recordUnit != 0 && pf.recordUnit != ts.sectionUnit) {
        // The ended recording takes its file's name now (dropped when its writing failed).
        std::int32_t closed = 0;
        FreeTempUnit(pf.recordUnit, pf.error != 0 ? 2 : 1, closed);
        if (pf.error == 0 && closed > 0) SayFileError(trace_msg::kWriteError, closed);
      }
      pf.recordUnit = ts.sectionUnit;
      pf.recording = kTrue;
      pf.headerWritten = kTrue;
      pf.error = 0;
      ts.sectionUnit = 0;
    } else {
      SayFileError(trace_msg::kSectionSaveError, error);
      pf.recording = kFalse;
      ts.sectionFile = kFalse;
      std::int32_t ignored = 0;
      FreeTempUnit(ts.sectionUnit, 2, ignored);
      ts.sectionUnit = 0;
    }
  }
  SolveHook();
  if (IsTrue(returned)) return kSectionLeave;
  return console ? kSectionReturn : kSectionCursor;
}

}  // namespace

std::int32_t TraceSectionStart(float* store, std::int32_t, float*, float*, std::int32_t) {
  SectionProfilesData& p = SectionProfiles;
  EndPage();
  std::int32_t first = 1, last = 1;
  StoredLayerRange(store, PathlineStore.count, first, last);
  p.first = first;
  p.last = last;
  p.mirror = ToLf(!IsTrue(TrMode()));
  p.compute = kTrue;
  return SectionFlow(store);
}

std::int32_t TraceSectionResume(float* store, std::int32_t, float*, float*, std::int32_t) {
  return SectionFlow(store);
}

// [SECTION] Section files
void WriteSectionFile(const float* store, std::int32_t count, std::int32_t unit, char mode, std::int32_t& error) {
  SectionProfilesData& p = SectionProfiles;
  std::int32_t u = unit;
  char m = mode;
  error = 0;
  BlkFill(m, u, error);
  if (error != 0) return;
  std::int32_t range[2] = {p.first, p.last};
  std::int32_t n = p.count;
  BlkIoInt(range, 2, u, m, error);
  BlkIoInt(&n, 1, u, m, error);
  for (std::int32_t L = std::max(p.first, 1); L <= std::min(p.last, kTrLayers) && n > 0; ++L) {
    BlkIo4a(&p.top(1, L), n, u, m, error);
    BlkIo4a(&p.lower(1, L), n, u, m, error);
  }
  std::int32_t direction = TrMode();
  BlkIoInt(&direction, 1, u, m, error);
  SaveSectionWindow();
  RestorePlanWindow();
  float window[4] = {PlotWindow.X1, PlotWindow.Y1, PlotWindow.X2, PlotWindow.Y2};
  RestoreSectionWindow();
  BlkIo4a(window, 4, u, m, error);
  for (std::int32_t k = 1; k <= count && error == 0; ++k) {
    const StoredPoint s = Stored(store, k);
    std::int32_t code = s.code, layer = s.layer;
    Cf z = s.z;
    float values[4] = {s.elevation, s.length, s.time, s.concentration};
    BlkIoInt(&code, 1, u, m, error);
    BlkIo8a(&z, 1, u, m, error);
    BlkIo4a(values, 4, u, m, error);
    BlkIoInt(&layer, 1, u, m, error);
  }
  std::int32_t end = kPathlineEnd;
  BlkIoInt(&end, 1, u, m, error);
  WindowRecords(m, u, error);
  SectionPoints(m, u, error);
}

namespace {

// A point of the file's first pathline that is a section point: its length and plan point.
struct PathPoint {
  float length;
  Cf z;
};

// The plan points of the section points from the first pathline, when its points other than
// markers are the section points (the same lengths, in order; true then); otherwise they stay as
// they are.
bool TakePlanPoints(const std::vector<PathPoint>& path) {
  PathlineStoreData& st = PathlineStore;
  const std::int32_t n = std::clamp(st.sectionCount, 0, kTrSectionPoints);
  if (path.size() < static_cast<std::size_t>(n)) return false;
  for (std::int32_t j = 1; j <= n; ++j)
    if (std::memcmp(&path[j - 1].length, &st.sectionLength(j), sizeof(float)) != 0) return false;
  for (std::int32_t j = 1; j <= n; ++j) {
    st.sectionX(j) = path[j - 1].z.real();
    st.sectionY(j) = path[j - 1].z.imag();
  }
  return true;
}

float Shifted(float v, double by) { return by == 0.0 ? v : static_cast<float>(v + by); }

// The plan positions a section file brought into the tables, moved by shift: the section line's
// ends, the grid window and, when the file gave them, the section's plan points.
void ShiftSectionPlan(std::complex<double> shift, bool planPoints) {
  const double dx = shift.real(), dy = shift.imag();
  if (dx == 0.0 && dy == 0.0) return;
  GridSpecData& g = GridSpec;
  g.RX1S = Shifted(g.RX1S, dx), g.RY1S = Shifted(g.RY1S, dy);
  g.RX2S = Shifted(g.RX2S, dx), g.RY2S = Shifted(g.RY2S, dy);
  g.GridX1 = Shifted(g.GridX1, dx), g.GridY1 = Shifted(g.GridY1, dy);
  g.GridX2 = Shifted(g.GridX2, dx), g.GridY2 = Shifted(g.GridY2, dy);
  if (!planPoints) return;
  PathlineStoreData& st = PathlineStore;
  for (std::int32_t j = 1; j <= std::clamp(st.sectionCount, 0, kTrSectionPoints); ++j) {
    st.sectionX(j) = Shifted(st.sectionX(j), dx);
    st.sectionY(j) = Shifted(st.sectionY(j), dy);
  }
}

// One pass over a section file from its start. check: everything is read into scratch and
// nothing changes, and origin receives the file's origin record (after its end marker); otherwise
// the file is read into the tables, its plan positions moved from that origin to the model's, and
// drawn.
bool SectionFilePass(bool check, float* store, std::int32_t dim, std::int32_t unit, float vfac, std::int32_t& error,
                     FileOriginData& origin) {
  using namespace trace_msg;
  SectionProfilesData& p = SectionProfiles;
  std::int32_t u = unit;
  char m = kReadMode;
  std::int32_t status = 0;
  auto fail = [&](std::int32_t code, bool pointMessage) {
    if (pointMessage) Say(3, kPointError);
    std::int32_t ignored = 0;
    BlkFlush(m, u, ignored);
    error = code;
    return false;
  };
  BlkFill(m, u, status);
  if (status != 0) return fail(status, true);
  std::int32_t range[2] = {0, 0}, n = -1;
  BlkIoInt(range, 2, u, m, status);
  BlkIoInt(&n, 1, u, m, status);
  if (status != 0 || range[0] < 1 || range[0] > range[1] || range[1] > kTrLayers || n < 0 ||
      n > kTrSectionPoints) {
    return fail(status != 0 ? status : -2, true);
  }
  static Table2<float, kTrSectionPoints, kTrLayers> top, lower;
  for (std::int32_t L = range[0]; L <= range[1] && n > 0; ++L) {
    BlkIo4a(&top(1, L), n, u, m, status);
    BlkIo4a(&lower(1, L), n, u, m, status);
  }
  std::int32_t direction = 0;
  float window[4] = {};
  BlkIoInt(&direction, 1, u, m, status);
  BlkIo4a(window, 4, u, m, status);
  if (status != 0) return fail(status, true);
  const bool mirror = !IsTrue(direction);
  const std::complex<double> shift = check ? std::complex<double>() : FileOriginShift(origin);
  if (!check) {
    p.first = range[0];
    p.last = range[1];
    p.count = n;
    p.mirror = ToLf(mirror);
    for (std::int32_t L = range[0]; L <= range[1]; ++L) {
      for (std::int32_t j = 1; j <= n; ++j) {
        p.top(j, L) = top(j, L);
        p.lower(j, L) = lower(j, L);
      }
    }
    SavePlanWindow();
    PlotWindow.X1 = Shifted(window[0], shift.real()), PlotWindow.Y1 = Shifted(window[1], shift.imag());
    PlotWindow.X2 = Shifted(window[2], shift.real()), PlotWindow.Y2 = Shifted(window[3], shift.imag());
    ApplyWindow();
  }
  const std::int64_t words = static_cast<std::int64_t>(dim) * dim;
  std::int64_t held = 0;  // triples (code, length, z) of pathline 1 in the store
  std::vector<PathPoint> path;  // its points other than markers: the section points
  std::int32_t pathline = 1;
  Cf previous{};
  bool havePrevious = false;
  // The section window and everything drawn in it are section coordinates, not plan positions.
  std::optional<SectionFrameScope> sectionFrame;
  for (;;) {
    std::int32_t code = 0;
    BlkIoInt(&code, 1, u, m, status);
    if (status != 0) return fail(status, true);
    if (code == kPathlineStreamEnd) {
      if (check) {
        origin = ReadOriginRecord(u, status);
        if (status != 0) return fail(status, true);
      }
      break;
    }
    if (code == kPathlineEnd) {
      havePrevious = false;
      if (pathline++ != 1) continue;
      if (check) {
        // The window words as WindowRecords will take them: NX and NY (words 11, 12).
        std::int32_t header[78];
        BlkIo4a(header, 78, u, m, status);
        if (status == 0 && !WindowCountsFit(header[10], header[11])) {
          return fail(-2, true);
        }
        SectionPointsBlock b;
        MoveSectionPoints(b, m, u, status);
        if (status == -1) return fail(-1, false);
        if (status != 0) return fail(status, true);
        continue;
      }
      WindowRecords(m, u, status);
      sectionFrame.emplace();
      SectionPointsBlock b;
      MoveSectionPoints(b, m, u, status);
      if (status != 0) return fail(status, true);
      const bool planPoints = UnpackSectionPoints(b) || TakePlanPoints(path);
      ShiftSectionPlan(shift, planPoints);
      if (vfac > 0.0f) {
        const float old = GridSpec.VFAC;
        if (old != 0.0f) {
          PlotWindow.Y1 *= vfac / old;
          PlotWindow.Y2 *= vfac / old;
        }
        GridSpec.VFAC = vfac;
      }
      ApplyWindow();
      SetColor(1);
      SetLineType(1);
      DrawSectionProfiles(p.first, p.last, p.mirror, kTrue, kTrue);
      SetColor(2);
      SetLineType(2);
      Cf last{};
      for (std::int64_t k = 0; k < held; ++k) {
        const float* w = store + 3 * k;
        const Cf at(SectionX(w[1], mirror), GridSpec.VFAC * w[2]);
        const std::int32_t c = static_cast<std::int32_t>(std::lround(w[0]));
        if (c < 2) {
          PlotPen(at, c);
        } else {
          DrawPathTick(k == 0 ? at : last, at);
        }
        last = at;
      }
      continue;
    }
    Cf z{};
    float values[4] = {};
    std::int32_t layer = 0;
    BlkIo8a(&z, 1, u, m, status);
    BlkIo4a(values, 4, u, m, status);
    BlkIoInt(&layer, 1, u, m, status);
    if (status != 0 || !(code == kPathFirst || code == kPathNext || code == kPathMarker)) {
      return fail(status != 0 ? status : -2, true);
    }
    if (pathline == 1) {
      if (3 * (held + 1) > words) {
        MessageLines(1).set(kFileTooLarge1);
        MessageLines(2).set(kFileTooLarge2);
        TermIo(3, 2);
        return fail(-10, false);
      }
      if (!check) {
        float* w = store + 3 * held;
        w[0] = static_cast<float>(code);
        w[1] = values[1];
        w[2] = values[0];
        if (code < 2 && path.size() < static_cast<std::size_t>(kTrSectionPoints)) path.push_back({values[1], z});
      }
      ++held;
      continue;
    }
    if (check) continue;
    const Cf at(SectionX(values[1], mirror), GridSpec.VFAC * values[0]);
    TrPen(layer);
    if (code < 2) {
      PlotPen(at, code);
    } else {
      DrawPathTick(havePrevious ? previous : at, at);
    }
    previous = at;
    havePrevious = true;
  }
  std::int32_t ignored = 0;
  BlkFlush(m, u, ignored);
  sectionFrame.reset();
  if (!check) {
    RestorePlanWindow();
    ApplyWindow();
    SetPen(12);
  }
  error = 0;
  return true;
}

}  // namespace

void ReadSectionFile(float* store, std::int32_t dim, std::int32_t unit, std::int32_t& error, float vfac) {
  error = 0;
  FileOriginData origin;
  if (!SectionFilePass(true, store, dim, unit, vfac, error, origin)) return;
  RewindUnit(unit);
  SectionFilePass(false, store, dim, unit, vfac, error, origin);
}

}  // namespace engine
