// The pathline driver: one pathline from a point (TrPath), a fan backward from a ring about a well
// (TrPaths), drawing with one line type per layer, markers, the listing and the end report.
//
// Index:
//   [SECTION] Pens and reports
//   [SECTION] Listing
//   [SECTION] TrPath
//   [SECTION] TrPaths
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/zones.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

namespace {
using Cf = std::complex<float>;

struct PathData {
  std::int32_t lastEnd = 0;
  std::int32_t lastSteps = 0;
  double lastElapsed = 0.0;  // time of the last path, summed step by step apart from its start time
  float nextListing = 0.0f;  // distance of the next listed point
};
// Trace state of the current path; lives for the process, each path's start resets it.
PathData Path;


// The plotted point of a state: plan (x, y); in the section view (s, VFAC z), mirrored at X2 when
// tracing backward.
Cf Plotted(float x, float y, float z, float s) {
  if (!IsTrue(PathlineFiles.sectionView)) return {x, y};
  const float v = TraceSectionView.verticalScale * z;
  return IsTrue(TrMode()) ? Cf(s, v) : Cf(PlotWindow.X2 - s, v);
}
}  // namespace

// [SECTION] Pens and reports
void TrPen(std::int32_t layer) {
  std::int32_t type = 1;
  switch (layer) {
    case 1: type = 4; break;
    case 2: type = 5; break;
    case 3: type = 6; break;
    case 4: type = 2; break;
    default: break;
  }
  SetLineType(type);
}

void TrReportEnd(std::int32_t code) {
  using namespace trace_msg;
  const char* text = nullptr;
  switch (code) {
    case kTrOutsideAquifer: text = kEnd1; break;
    case kTrTooSlow: text = kEnd201; break;
    case kTrMaxDistance: text = kEnd202; break;
    case kTrMaxTime: text = kEnd203; break;
    case kTrMinHead: text = kEnd204; break;
    case kTrLooping: text = kEnd205; break;
    case kTrMaxSteps: text = kEnd206; break;
    case kTrNotFinite: Say(3, kEnd207); return;
    default: break;
  }
  if (text != nullptr) Say(4, text);
}

Lf TrCheckStart(float x, float y, float z, float s, float d, float t, std::int32_t& code) {
  float vx = 0, vy = 0, vz = 0;
  TrVelocity(x, y, z, vx, vy, vz);
  const float speed = std::sqrt(vx * vx + vy * vy + vz * vz);
  float x1 = x, y1 = y, z1 = z;
  Lf jumped = kFalse, stop = kFalse;
  TrMoveSegment(kTrue, x, y, z, x1, y1, z1, s, d, d, t, t, speed, jumped, stop, code);
  if (!IsTrue(stop)) return kFalse;
  MessageLines(1).set(Joined({trace_msg::kNotCreated1, trace_msg::kNotCreated2}));
  MessageLines(2).set(std::string(trace_msg::kCodeIs) + FmtI(code, 6));
  TermIo(4, 2);
  return kTrue;
}

std::int32_t TrLastEndCode() { return Path.lastEnd; }
std::int32_t TrLastStepCount() { return Path.lastSteps; }
double TrLastElapsedTime() { return Path.lastElapsed; }

// [SECTION] Listing
void TrListPoint(Lf header, std::int32_t layer, float x, float y, float z, float s, float d, float t, float c) {
  const TraceFactorsData& f = TraceFactors;
  if (!IsTrue(f.writeOn)) return;
  if (IsTrue(header)) {
    Path.nextListing = d;
    std::string line(80, ' ');
    auto put = [&line](std::size_t column, std::string_view text) { line.replace(column - 1, text.size(), text); };
    const bool back = !IsTrue(TrMode());
    put(1, "LAYER  ");
    put(14, "X");
    put(28, "Y");
    put(42, "Z");
    if (IsTrue(f.decayOn)) {
      put(44, "CONCENTRATION");
      if (back) put(60, "TIME [BACK]"); else put(67, "TIME");
    } else {
      put(56, "S");
      if (back) put(63, "T [BACK]"); else put(70, "T");
    }
    line.erase(line.find_last_not_of(' ') + 1);
    Say(4, line);
  }
  if (d < Path.nextListing) return;
  Say(4,
      FmtI(layer, 3) + "  " + PositionX(x) + PositionY(y) + FmtE13(z) + FmtE13(IsTrue(f.decayOn) ? c : s) + FmtE13(t));
  // At least once; a zero interval cannot hold the loop.
  const float interval = f.writeInterval > 0.0f ? f.writeInterval : 0.0f;
  Path.nextListing += interval;
  if (interval <= 0.0f) return;
  while (Path.nextListing < d) Path.nextListing += interval;
}

// [SECTION] TrPath
void TrPath(float& x, float& y, float& z, float& s, float& d, float& t, float& c) {
  const TraceFactorsData& f = TraceFactors;
  const bool section = IsTrue(PathlineFiles.sectionView);
  if (section) RestoreSectionWindow();
  TrScaleSteps();
  const float startTime = t;
  SetTimeReal(t);
  Path.lastSteps = 0;
  Path.lastElapsed = 0.0;

  std::int32_t endCode = 0;
  if (IsTrue(TrCheckStart(x, y, z, s, d, t, endCode))) {
    TrReportEnd(endCode);
    Path.lastEnd = endCode;
    if (section) RestorePlanWindow();
    SetTimeReal(startTime);
    return;
  }
  endCode = 0;
  const bool forward = IsTrue(TrMode());
  std::int32_t layer = LayerAtElevation(x, y, z);
  TrListPoint(kTrue, layer, x, y, z, s, d, t, c);
  TrPen(layer);
  float nextTime = 0.0f, nextConc = 0.0f;
  if (IsTrue(f.timeMarkers)) nextTime = forward ? t + f.markerInterval : t - f.markerInterval;
  if (IsTrue(f.concMarkers)) nextConc = forward ? c - f.markerInterval : c + f.markerInterval;
  Cf plotted = Plotted(x, y, z, s);
  PlotPen(plotted, 0);
  WritePathlinePoint(kPathFirst, {x, y}, layer, z, s, t, c);

  float px = x, py = y, pz = z, ps = s, pd = d, pt = t, pc = c;
  std::int32_t previousLayer = layer;
  Cf normal(0.0f, 1.0f);
  std::int32_t loopLayer = layer;
  float loopX = x, loopY = y, loopZ = z;
  float loopTravel = 0.0f;  // distance travelled since the loop reference
  std::int32_t loopCount = 0;
  // What the steps since the loop reference met: a zone side, an element (a well, a line, a curve).
  bool loopZoneSide = false, loopElement = false;
  const float tick = 0.5f * WindowTolerance(f.markerSizeFactor);
  // The step limit: a step held at the minimum step because the one before met an element, a well
  // or a layer counts as MINS / MAXS of a step, so that a smaller MINS makes a path take more steps
  // but never ends it sooner. No path takes more than kTrStepCeiling steps.
  const double heldShare = f.maxStep > 0.0f ? std::min(1.0, static_cast<double>(f.minStep) / f.maxStep) : 1.0;
  double counted = 0.0;

  for (std::int32_t step = 0;; ++step) {
    if (counted > kTrStepLimit || step > kTrStepCeiling) {
      endCode = kTrMaxSteps;
      break;
    }
    const bool held = step > 0 && TraceStepState.lastCode != 0;
    Lf stop = kFalse;
    std::int32_t code = 0;
    TrStep(ToLf(step == 0), x, y, z, s, d, t, c, stop, code);
    counted += held ? heldShare : 1.0;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(s) || !std::isfinite(d) ||
        !std::isfinite(t) || !std::isfinite(c)) {
      // Nothing of it is listed, drawn or written: the path ends where the step began.
      x = px, y = py, z = pz, s = ps, d = pd, t = pt, c = pc;
      endCode = kTrNotFinite;
      break;
    }
    Path.lastSteps = step + 1;
    Path.lastElapsed = TraceStepState.elapsed;
    layer = LayerAtElevation(x, y, z);
    TrListPoint(kFalse, layer, x, y, z, s, d, t, c);
    const Cf current = Plotted(x, y, z, s);
    const Cf delta = current - plotted;
    if (std::abs(delta) > 0.0f) normal = Cf(-delta.imag(), delta.real()) / std::abs(delta);

    // Markers due within this step; the interval must move the marker on, or none is placed.
    while (f.markerInterval > 0.0f) {
      const bool timeDue = IsTrue(f.timeMarkers) && (forward ? t >= nextTime : t <= nextTime);
      const bool concDue = !timeDue && IsTrue(f.concMarkers) && (forward ? c <= nextConc : c >= nextConc);
      if (!timeDue && !concDue) break;
      float frac = 1.0f;
      if (timeDue && t != pt) frac = (nextTime - pt) / (t - pt);
      if (concDue && c != pc) frac = (nextConc - pc) / (c - pc);
      const float mx = px + frac * (x - px), my = py + frac * (y - py), mz = pz + frac * (z - pz);
      const float ms = ps + frac * (s - ps);
      float mt = nextTime, mc = nextConc;
      if (timeDue) {
        mc = pc + frac * (c - pc);
        nextTime += forward ? f.markerInterval : -f.markerInterval;
      } else {
        mt = pt + frac * (t - pt);
        nextConc += forward ? -f.markerInterval : f.markerInterval;
      }
      WritePathlinePoint(kPathMarker, {mx, my}, layer, mz, ms, mt, mc);
      const Cf m = Plotted(mx, my, mz, ms);
      PlotPen(m, 1);
      SetLineType(1);
      PlotPen(m - tick * normal, 0);
      PlotPen(m + tick * normal, 1);
      TrPen(layer);
      PlotPen(m, 0);
    }
    PlotPen(current, 1);
    WritePathlinePoint(kPathNext, {x, y}, layer, z, s, t, c);
    if (layer != previousLayer) {
      TrPen(layer);
      if (!section && layer != 0 && previousLayer != 0) DrawCircleAt(current, WindowTolerance(0.005f));
    }
    if (code == kTrAtLine && TraceElementTables.ZoneSide(TraceStepState.metLine)) {
      loopZoneSide = true;
    } else if (code == kTrAtWell || code == kTrAtLine || code == kTrAtCurve) {
      loopElement = true;
    }
    loopTravel += std::sqrt((x - px) * (x - px) + (y - py) * (y - py) + (z - pz) * (z - pz));
    px = x, py = y, pz = z, ps = s, pd = d, pt = t, pc = c;
    previousLayer = layer;
    plotted = current;
    if (IsTrue(stop)) {
      endCode = code;
      break;
    }
    // Looping: loopSteps steps in one layer that end within loopDistance of where they began and
    // travelled at least twice as far as they got: the path turned back, or stayed where it was.
    // Short steps that go straight on are no loop, however many of them stay within the distance.
    if (layer == loopLayer) {
      ++loopCount;
      if (loopCount < f.loopSteps) continue;
      const float dx = x - loopX, dy = y - loopY, dz = z - loopZ;
      const float apart = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (apart <= f.loopDistance && 2.0f * apart <= loopTravel) {
        endCode = kTrLooping;
        break;
      }
    }
    loopLayer = layer;
    loopX = x, loopY = y, loopZ = z;
    loopTravel = 0.0f;
    loopCount = 0;
    loopZoneSide = loopElement = false;
  }
  Path.lastEnd = endCode;
  // A loop that met zone sides and no element says so.
  if (endCode == kTrLooping && loopZoneSide && !loopElement) {
    Say(4, trace_msg::kEnd205ZoneSide);
  } else {
    TrReportEnd(endCode);
  }
  if (section) RestorePlanWindow();
  SetTimeReal(startTime);
}

// [SECTION] TrPaths
void TrPaths(float x, float y, float z, float t, float r, std::int32_t n) {
  if (n < 1) return;
  const Lf direction = TraceFactors.forward;
  TraceFactors.forward = kFalse;
  TrScaleSteps();
  const float radius = r + TraceFactors.maxStep;
  constexpr float kTwoPi = 6.2831855f;
  for (std::int32_t m = 1; m <= n; ++m) {
    const float angle = kTwoPi * static_cast<float>(m - 1) / static_cast<float>(n);
    float px = x + radius * std::cos(angle), py = y + radius * std::sin(angle), pz = z;
    float s = 0.0f, d = 0.0f, time = t, c = TraceFactors.initialConcentration;
    TrPath(px, py, pz, s, d, time, c);
    WritePathlineItem(kPathlineEnd);
  }
  TraceFactors.forward = direction;
}

}  // namespace engine
