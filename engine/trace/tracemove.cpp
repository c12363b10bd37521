// The segment move: every trial segment of a pathline passes here. It keeps the particle in the
// saturated aquifer stack, moves it across layer boundaries and separating layers, clips it at
// wells, hands line and curvilinear crossings on, keeps the section limits and applies the
// termination criteria. End codes: kTrFree ... kTrMinHead (engine/model/tracestep.hpp).
//
// Index:
//   [SECTION] Wells
//   [SECTION] TrMoveSegment
#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/field/headleak.hpp"
#include "engine/model/draw.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

namespace {
using Cf = std::complex<float>;

struct WellMemoryData {
  float x = 1e25f, y = 1e25f, z = 1e25f;
  std::int32_t count = -10, generation = -1;
  bool found = false;
  std::int32_t index = 0;
};
// Evaluation cache, thread_local: the last well search on this thread.
thread_local WellMemoryData WellMemory;

}  // namespace

// [SECTION] Wells
bool TrNearWell(float x, float y, float z, std::int32_t& index) {
  const TracePointTable& p = TraceElementTables.points;
  WellMemoryData& m = WellMemory;
  if (m.x == x && m.y == y && m.z == z && m.count == p.count && m.generation == TraceElementTables.generation) {
    index = m.index;
    return m.found;
  }
  const std::int32_t layer = LayerAtElevation(x, y, z);
  index = 0;
  float best = 0.0f;
  for (std::int32_t i = 1; i <= p.count; ++i) {
    if (p.layer(i) != layer || p.quiet(i)) continue;
    const float r = std::hypot(x - p.x(i), y - p.y(i));
    if (r > p.radius(i)) continue;
    if (index == 0 || r < best) {
      index = i;
      best = r;
    }
  }
  m = {x, y, z, p.count, TraceElementTables.generation, index != 0, index};
  return index != 0;
}

// [SECTION] TrMoveSegment
namespace {

// The well of P1's layer whose circle the segment P0-P1 enters first from outside, both ends lying
// outside every circle: a step longer than a well's diameter can pass across it. The distance
// along the segment to the entry point in entry.
bool WellAcrossSegment(float x0, float y0, float x1, float y1, float z1, std::int32_t& index, float& entry) {
  const TracePointTable& p = TraceElementTables.points;
  const Cf p0(x0, y0), p1(x1, y1);
  const float P = std::abs(p1 - p0);
  index = 0;
  if (!(P > 0.0f)) return false;
  const Cf ahead = (p1 - p0) / P;
  const std::int32_t layer = LayerAtElevation(x1, y1, z1);
  for (std::int32_t i = 1; i <= p.count; ++i) {
    if (p.layer(i) != layer || p.quiet(i)) continue;
    const Cf c(p.x(i), p.y(i));
    const float R = p.radius(i);
    const float N = std::abs(c - p0);
    if (N <= R) continue;
    const float a = (c - p0).real() * ahead.real() + (c - p0).imag() * ahead.imag();
    const float across = R * R - (N * N - a * a);
    if (a <= 0.0f || across <= 0.0f) continue;
    const float in = a - std::sqrt(across);
    if (in > P || (index != 0 && in >= entry)) continue;
    index = i;
    entry = in;
  }
  return index != 0;
}

bool Outflow(float leakage) { return IsTrue(TrMode()) ? leakage > 0.0f : leakage < 0.0f; }
bool OutflowDown(float leakage) { return IsTrue(TrMode()) ? leakage < 0.0f : leakage > 0.0f; }
float Nudge(std::int32_t layer, Cf p) { return 1e-5f * ThicknessAt(layer, p); }

// A point leaving the separating layer under layer k enters layer k (up) or k + 1 (down).
void LeaveSeparatingLayer(std::int32_t k, Cf p, float z0, float& z1) {
  if (z1 > z0) {
    z1 = BaseAt(k, p) + Nudge(k, p);
  } else {
    z1 = TopAt(k + 1, p) - Nudge(k + 1, p);
  }
}

bool InPlotWindow(float x, float y, float s, float z) {
  const TraceSectionViewData& v = TraceSectionView;
  return IsTrue(InWindow(IsTrue(v.active) ? Cf(s, v.verticalScale * z) : Cf(x, y)));
}

// The head where the particle is: of its layer, or in the separating layer under layer k the
// linear interpolation between the head of k at the separating layer's top and that of k + 1 at its
// bottom. False outside every layer.
bool HeadHere(float x, float y, float z, float& head) {
  const std::int32_t L = LayerAtElevation(x, y, z);
  const Cf p(x, y);
  if (L == 0) return false;
  if (L > 0) {
    head = HeadAt(L, p);
    return true;
  }
  const std::int32_t k = -L;
  const float top = BaseAt(k, p), bottom = TopAt(k + 1, p);
  const float hTop = HeadAt(k, p), hBottom = HeadAt(k + 1, p);
  head = top == bottom ? hTop : hBottom + (hTop - hBottom) * (z - bottom) / (top - bottom);
  return true;
}

// The element crossings: line rows (lines TRUE) or curve rows. True when the call ends here.
bool CrossElements(bool lines, float x0, float y0, float z0, float& x1, float& y1, float& z1, Lf& jumped, Lf& stop,
                   std::int32_t& code, float& rise) {
  const auto near = lines ? TrNearLine : TrNearCurve;
  const auto transfer = lines ? TrLineTransfer : TrCurveTransfer;
  const auto clip = lines ? TRLINEMOVE : TRCUMOVE;
  const std::int32_t found = lines ? kTrAtLine : kTrAtCurve;
  auto met = [lines](std::int32_t row) { (lines ? TraceStepState.metLine : TraceStepState.metCurve) = row; };
  const std::int32_t L0 = LayerAtElevation(x0, y0, z0);
  const std::int32_t L1 = LayerAtElevation(x1, y1, z1);
  std::int32_t i = 0;
  Lf elementStop = kFalse;
  if (L1 != L0) {
    if (L0 < 1) {
      if (near(kTrue, x1, y1, z1, x1, y1, z1, i, elementStop)) {
        met(i);
        code = found;
        stop = elementStop;
        return IsTrue(stop);
      }
      return false;
    }
    const Cf p1(x1, y1);
    const float zc = std::clamp(z1, BaseAt(L0, p1), std::max(BaseAt(L0, p1), TopAt(L0, p1)));
    if (!near(kFalse, x0, y0, z0, x1, y1, zc, i, elementStop)) return false;
    z1 = zc;
  } else if (!near(kFalse, x0, y0, z0, x1, y1, z1, i, elementStop)) {
    return false;
  }
  met(i);
  const float before = z1;
  const float ex = x1, ey = y1;
  jumped = transfer(i, x0, y0, z0, x1, y1, z1);
  if (IsTrue(jumped)) rise = z1 - before;
  std::int32_t again = 0;
  elementStop = kFalse;
  near(kFalse, x0, y0, z0, x1, y1, z1, again, elementStop);
  if (!IsTrue(jumped)) clip(i, x0, y0, z0, x1, y1, z1);
  code = found;
  stop = elementStop;
  // A sink that takes the path in ends it on its line, where the segment crosses it: not where the
  // segment would have landed beyond it.
  const std::int32_t kind = lines ? TraceElementTables.lines.kind(i) : TraceElementTables.curves.kind(i);
  float f = 0.0f;
  if (IsTrue(stop) && kind == kTrSink && TrSinkCrossing(lines, i, x0, y0, ex, ey, f)) {
    x1 = x0 + f * (ex - x0);
    y1 = y0 + f * (ey - y0);
    z1 = z0 + f * (before - z0);
    jumped = kFalse;
    rise = 0.0f;
    TraceStepState.sinkEnd = true;
  }
  return IsTrue(stop) || IsTrue(jumped);
}

}  // namespace

void TrMoveSegment(Lf check, float x0, float y0, float z0, float& x1, float& y1, float& z1, float s, float d,
                   float d0, float t, float t0, float speed, Lf& jumped, Lf& stop, std::int32_t& code,
                   float* transferRise, const TrSegmentStart* from) {
  stop = kFalse;
  code = kTrFree;
  jumped = kFalse;
  float rise = 0.0f;
  if (transferRise != nullptr) *transferRise = 0.0f;
  const TraceFactorsData& f = TraceFactors;
  const TraceSectionViewData& section = TraceSectionView;
  const Cf p0(x0, y0);
  const std::int32_t L0 = LayerAtElevation(x0, y0, z0);
  auto end = [&](std::int32_t c) {
    code = c;
    stop = kTrue;
  };
  // A segment carried across an element and then cut keeps the same share of the transfer's rise.
  auto shortenRise = [&](float keep) {
    rise *= keep;
    if (transferRise != nullptr) *transferRise = rise;
  };

  if (IsTrue(check)) {
    if (L0 == 0) return end(kTrOutsideAquifer);
    if (L0 < 0) {
      const std::int32_t k = -L0;
      if ((LeakageAt(k, k + 1, p0, z0) + LeakageAt(k + 1, k + 1, p0, z0)) / 2.0f == 0.0f) {
        return end(kTrOutsideAquifer);
      }
    } else if (HeadAt(L0, p0) < z0) {
      return end(kTrOutsideAquifer);
    }
    if (!InPlotWindow(x0, y0, s, z0)) return end(kTrOutsideWindow);
    std::int32_t i = 0;
    if (TrNearWell(x0, y0, z0, i)) {
      code = kTrAtWell;
      if (TraceElementTables.points.kind(i) != 1) return end(kTrAtWell);
    }
    Lf elementStop = kFalse;
    if (TrNearLine(kTrue, x0, y0, z0, x0, y0, z0, i, elementStop)) {
      code = kTrAtLine;
      if (IsTrue(elementStop)) return end(kTrAtLine);
    }
    if (TrNearCurve(kTrue, x0, y0, z0, x0, y0, z0, i, elementStop)) {
      code = kTrAtCurve;
      if (IsTrue(elementStop)) return end(kTrAtCurve);
    }
    if (IsTrue(section.active)) {
      if (L0 < 1) return end(kTrOutsideSection);
      if (s < section.lower(L0) || s > section.upper(L0)) return end(kTrOutsideSection);
    }
  } else {
    TraceStepState.metLine = TraceStepState.metCurve = 0;
    TraceStepState.sinkEnd = false;
    const Cf p1(x1, y1);
    std::int32_t L1 = LayerAtElevation(x1, y1, z1);
    if (L1 == L0) {
      if (L1 >= 1) {
        const float head = HeadAt(L1, p1);
        if (head < z1) {
          z1 = std::max(head, BaseAt(L1, p1));
          if (Outflow(LeakageAt(L1, L1, p1, z1))) return end(kTrOutsideAquifer);
        }
      }
    } else if (L0 < 0) {
      LeaveSeparatingLayer(-L0, p0, z0, z1);
    } else if (L0 >= 1) {
      const float satTop = SatTopAt(L0, p1);
      const float base = BaseAt(L0, p1);
      if (z1 > satTop) {
        if (Outflow(LeakageAt(L0, L0, p1, z1))) {
          if (L0 == 1) {
            z1 = SatTopAt(1, p1);
            return end(kTrOutsideAquifer);
          }
          z1 = TopAt(L0, p1) + Nudge(L0, p1);
        } else {
          z1 = satTop;
        }
      } else if (z1 < base) {
        if (OutflowDown(LeakageAt(L0, L0 + 1, p1, z1))) {
          if (L0 == LayerCount()) {
            z1 = base + Nudge(L0, p1);
            return end(kTrOutsideAquifer);
          }
          z1 = base - Nudge(L0, p1);
        } else {
          z1 = base + Nudge(L0, p1);
        }
      }
    }
    if (!InPlotWindow(x1, y1, s, z1)) return end(kTrOutsideWindow);
    L1 = LayerAtElevation(x1, y1, z1);
    if (L1 != L0) {
      if (L0 < 0) {
        LeaveSeparatingLayer(-L0, p1, z0, z1);
      } else if (L0 >= 1) {
        if (BaseAt(L0, p0) < z0 && BaseAt(L0, p1) > z1) {
          z1 = BaseAt(L0, p1) - Nudge(L0, p1);
        } else if (TopAt(L0, p0) > z0 && TopAt(L0, p1) < z1) {
          z1 = TopAt(L0, p1) + Nudge(L0, p1);
        }
      }
      code = kTrLayerChange;
    }
    // Wells: the segment ends a margin f R inside the circle it enters, also when it passes across
    // a circle with both ends outside.
    std::int32_t i = 0;
    float entry = 0.0f;
    const bool wellAtEnd = TrNearWell(x1, y1, z1, i);
    if (!wellAtEnd && WellAcrossSegment(x0, y0, x1, y1, z1, i, entry)) {
      const TracePointTable& w = TraceElementTables.points;
      if (LayerAtElevation(x0, y0, z0) == w.layer(i)) {
        const float P = std::hypot(x1 - x0, y1 - y0);
        const float m = entry + TrStepFraction() * w.radius(i);
        x1 = x0 + (x1 - x0) * m / P;
        y1 = y0 + (y1 - y0) * m / P;
        z1 = z0 + (z1 - z0) * m / P;
        code = kTrAtWell;
        if (w.kind(i) != 1) return end(kTrAtWell);
      }
    } else if (wellAtEnd) {
      const TracePointTable& w = TraceElementTables.points;
      const Cf c(w.x(i), w.y(i));
      if (LayerAtElevation(x0, y0, z0) == w.layer(i) && LayerAtElevation(x1, y1, z1) == w.layer(i)) {
        const Cf q1(x1, y1);
        const float N = std::abs(p0 - c), o = std::abs(q1 - c), R = w.radius(i);
        const float P = std::abs(q1 - p0);
        const float fr = TrStepFraction();
        if ((N <= R) != (o <= R) && P > 0.0f) {
          float m = 0.0f;
          if (N == 0.0f) {
            m = (1.0f + fr) * R;
          } else if (N <= R) {
            const Cf back = (p0 - q1) / P;
            const float a = (c - q1).real() * back.real() + (c - q1).imag() * back.imag();
            m = fr * R + P + std::sqrt(std::max(0.0f, a * a - o * o + R * R)) - a;
          } else {
            const Cf ahead = (q1 - p0) / P;
            const float a = (c - p0).real() * ahead.real() + (c - p0).imag() * ahead.imag();
            m = fr * R - std::sqrt(std::max(0.0f, a * a - N * N + R * R)) + a;
          }
          x1 = x0 + (x1 - x0) * m / P;
          y1 = y0 + (y1 - y0) * m / P;
          z1 = z0 + (z1 - z0) * m / P;
        }
        code = kTrAtWell;
        if (w.kind(i) != 1) return end(kTrAtWell);
      }
    }
    const bool ended = CrossElements(true, x0, y0, z0, x1, y1, z1, jumped, stop, code, rise) ||
                       CrossElements(false, x0, y0, z0, x1, y1, z1, jumped, stop, code, rise);
    if (transferRise != nullptr) *transferRise = rise;
    // A segment carried across an element ends its element tests there; the section and the
    // termination limits still hold for it.
    if (ended && IsTrue(stop)) return;
    if (IsTrue(section.active)) {
      if (L0 < 1) {
        x1 = x0;
        y1 = y0;
        z1 = z0;
        return end(kTrOutsideSection);
      }
      const float limit = s < section.lower(L0) ? section.lower(L0) : s > section.upper(L0) ? section.upper(L0) : s;
      if (limit != s) {
        const float h = std::hypot(x1 - x0, y1 - y0);
        const float frac = h > 0.0f ? (s - limit) / h : 0.0f;
        x1 -= (x1 - x0) * frac;
        y1 -= (y1 - y0) * frac;
        z1 -= (z1 - z0) * frac;
        shortenRise(1.0f - frac);
        return end(kTrOutsideSection);
      }
    }
  }

  // Termination tests, in order: velocity, distance, time, head. Given where the step's segment
  // starts, the distance and time limits measure the segment as it now stands (clipped at a band, a
  // well or a layer; part by part across porosity sides) and cut it where the path reaches them;
  // else they go by the trial distance and time.
  const bool moving = !IsTrue(check);
  const bool measured = moving && from != nullptr;
  auto cutTo = [&](float keep) {
    x1 = x0 + (x1 - x0) * keep;
    y1 = y0 + (y1 - y0) * keep;
    z1 = z0 + (z1 - z0) * keep;
    shortenRise(keep);
  };
  if (IsTrue(f.stopVelocity) ? speed < f.minVelocity : speed <= 0.0f) return end(kTrTooSlow);
  const float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
  if (IsTrue(f.stopDistance)) {
    if (measured) {
      const float left = f.maxDistance - (from->d - d0);
      if (length > left) {
        cutTo(left > 0.0f ? left / length : 0.0f);
        return end(kTrMaxDistance);
      }
    } else if (d - d0 > f.maxDistance) {
      if (moving && length > 0.0f) {
        const float frac = std::min(1.0f, (d - d0 - f.maxDistance) / length);
        x1 -= (x1 - x0) * frac;
        y1 -= (y1 - y0) * frac;
        z1 -= (z1 - z0) * frac;
        shortenRise(1.0f - frac);
      }
      return end(kTrMaxDistance);
    }
  }
  if (IsTrue(f.stopTime)) {
    if (measured) {
      const float left = f.maxTime - std::fabs(from->t - t0);
      // The transfer's own rise or fall takes no time.
      const float dz = z1 - z0 - rise;
      const float travelled = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + dz * dz);
      TrMoveTiming timing;
      if (travelled > 0.0f && from->speed > 0.0f) {
        timing = TrTimeMove(*from, x0, y0, z0, x1, y1, z1, travelled, std::max(0.0f, left));
      }
      if (timing.time > left) {
        cutTo(left > 0.0f ? timing.fraction : 0.0f);
        return end(kTrMaxTime);
      }
    } else if (std::fabs(t - t0) > f.maxTime) {
      if (moving && length > 0.0f && speed > 0.0f) {
        const float frac = std::min(1.0f, (std::fabs(t - t0) - f.maxTime) / (length / speed));
        x1 -= (x1 - x0) * frac;
        y1 -= (y1 - y0) * frac;
        z1 -= (z1 - z0) * frac;
        shortenRise(1.0f - frac);
      }
      return end(kTrMaxTime);
    }
  }
  if (IsTrue(f.stopHead)) {
    float head = 0.0f;
    const bool known = moving ? HeadHere(x1, y1, z1, head) : HeadHere(x0, y0, z0, head);
    if (known && head < f.minHead) return end(kTrMinHead);
  }
}

}  // namespace engine
