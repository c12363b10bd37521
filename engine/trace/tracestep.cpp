// The pathline step: step-length control, a two-stage predictor with an averaged corrector, the
// segment test of every trial, the reversal probe and the update of distance, time and
// concentration.
//
// Index:
//   [SECTION] Decay
//   [SECTION] Reversal probe
//   [SECTION] Time of a move across porosity sides
//   [SECTION] TrStep
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/aquifer/zones.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

TraceStepStateData TraceStepState;

namespace {
// Reductions of one trial's length before it goes to the minimum step: the loop of trials always
// ends, whatever the decrease factor.
constexpr int kTrMaxReductions = 50;
// Spacings of single-precision coordinates (about FLT_EPSILON x the largest coordinate) that a step
// must span at least to move the particle on; and below which the rounded length of a free move is
// too coarse to grow the next step from.
constexpr float kTrMovableSpacings = 4.0f;
constexpr float kTrCoarseSpacings = 64.0f;

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator*(float k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
float Norm(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
float Horizontal(Vec3 a) { return std::hypot(a.x, a.y); }
// The spacing of single-precision coordinates about p (within a factor of two).
float Spacing(Vec3 p) { return FLT_EPSILON * std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }
// value + add, summed in sum: in double, so that many short steps keep the value's digits. A value
// that is not the sum's (the caller set it) starts the sum afresh.
void Accumulate(float& value, double& sum, float add) {
  if (static_cast<float>(sum) != value) sum = value;
  sum += add;
  value = static_cast<float>(sum);
}
// The velocity at p and the divisor (porosity times retardation) it was divided by.
Vec3 Velocity(Vec3 p, float& divisor) {
  Vec3 v;
  TrVelocity(p.x, p.y, p.z, v.x, v.y, v.z, divisor);
  return v;
}
// The unit direction of v (zero for a zero vector).
Vec3 Direction(Vec3 v) {
  const float n = Norm(v);
  return n > 0.0f ? (1.0f / n) * v : Vec3{};
}
// A segment that starts at time t and distance d and runs at speed, from velocities u0 and u1 with
// their divisors m0 and m1.
TrSegmentStart SegmentStart(float t, float d, float speed, Vec3 u0, float m0, Vec3 u1, float m1) {
  return {t, d, speed, u0.x, u0.y, u0.z, m0, u1.x, u1.y, u1.z, m1};
}
// The trial length after a trial of length e met something at start: the minimum step, but where
// the trial crossed a line or curvilinear element (not a zone side) from within its band, half the
// way to the element (at most half the trial), so that a path closes in on an element in a few
// steps whatever the minimum step.
float RetryLength(std::int32_t code, Vec3 start, float e, float minStep) {
  const TraceStepStateData& st = TraceStepState;
  const bool line = code == kTrAtLine && st.metLine != 0 && !TraceElementTables.ZoneSide(st.metLine);
  const bool curve = code == kTrAtCurve && st.metCurve != 0;
  float distance = 0.0f;
  if (!(line || curve) || !TrWithinBand(line, line ? st.metLine : st.metCurve, start.x, start.y, start.z, distance)) {
    return minStep;
  }
  return std::max(minStep, 0.5f * std::min(e, distance));
}
// The gap between p and the circle of the nearest well of its layer that a path can meet; a very
// large value when there is none.
float GapToWell(Vec3 p) {
  const TracePointTable& w = TraceElementTables.points;
  const std::int32_t layer = LayerAtElevation(p.x, p.y, p.z);
  float gap = FLT_MAX;
  for (std::int32_t i = 1; i <= w.count; ++i) {
    if (w.layer(i) != layer || w.quiet(i)) continue;
    gap = std::min(gap, std::hypot(p.x - w.x(i), p.y - w.y(i)) - w.radius(i));
  }
  return gap;
}
// The end code of a path at a point where the velocity is not finite: the element it lies at.
std::int32_t SingularPointCode(Vec3 p) {
  std::int32_t i = 0;
  Lf stop = kFalse;
  if (TrNearLine(kTrue, p.x, p.y, p.z, p.x, p.y, p.z, i, stop)) return kTrAtLine;
  if (TrNearCurve(kTrue, p.x, p.y, p.z, p.x, p.y, p.z, i, stop)) return kTrAtCurve;
  if (TrNearWell(p.x, p.y, p.z, i)) return kTrAtWell;
  return kTrTooSlow;
}
}  // namespace

// [SECTION] Decay
float TrDecay(float c0, float t, float t0) {
  float exponent = (t0 - t) * TraceFactors.decayCoefficient;
  if (exponent > 40.0f) {
    MessageLines(1).set(std::string(trace_msg::kDecay1) + FmtE13(TraceFactors.decayCoefficient));
    MessageLines(2).set(std::string(trace_msg::kDecay2) + FmtE13(40.0));
    TermIo(3, 2);
    exponent = 40.0f;
  }
  return c0 * std::exp(exponent);
}

// [SECTION] Reversal probe
namespace {

// Probes on either side of the trial segment start-P1: true when the horizontal flow turns
// within it; otherwise u1 becomes the faster of the two probe velocities, m1 its divisor.
bool TrReversalProbe(Vec3 start, Vec3 p1, Vec3 u0, Vec3& u1, float& m1) {
  const float h0 = Horizontal(u0);
  const float w = h0 / (h0 + Horizontal(u1));
  const float theta = std::atan2(p1.y - start.y, p1.x - start.x);
  const float half = std::hypot(p1.x - start.x, p1.y - start.y) / 2.0f;
  const float bx = start.x + w * (p1.x - start.x), by = start.y + w * (p1.y - start.y);
  const float z = (start.z + p1.z) / 2.0f;
  constexpr float kHalfPi = 1.5707964f;
  const Vec3 a{bx + half * std::cos(theta + kHalfPi), by + half * std::sin(theta + kHalfPi), z};
  const Vec3 c{bx + half * std::cos(theta - kHalfPi), by + half * std::sin(theta - kHalfPi), z};
  float mA = 0.0f, mC = 0.0f;
  const Vec3 uA = Velocity(a, mA), uC = Velocity(c, mC);
  const float g = (c.x - a.x) * uA.x + (c.y - a.y) * uA.y;
  if (IsTrue(TrMode()) ? g > 0.0f : g < 0.0f) return true;
  const bool first = Norm(uA) > Norm(uC);
  u1 = first ? uA : uC;
  m1 = first ? mA : mC;
  return false;
}

}  // namespace

// [SECTION] Time of a move across porosity sides
namespace {

// Sides of porosity zones that one move may cross and split at; further crossings are not cut.
constexpr int kTrMaxMoveCuts = 32;
// A side through an end of the move, within rounding of it: the move is timed by its parts' own
// divisors, not by the divisor at that end, which may be the one behind the side.
constexpr double kTrSideAtEnd = 1e-6;

// A move is timed as its length over the mean of the speeds at its two points, U0 and U1. Where the
// speed changes much along it, that is off: for a speed changing linearly, by the share
// (U1 - U0)^2 / (4 U0 U1) of the time (it is right to second order in the change). Past
// kTrSlownessShare (a speed ratio of about 1.33) a move that runs straight, the velocities at both
// points along it in plan within kTrStraight (cosine), is timed by the integral of the slowness 1/|v|
// along it instead: Simpson's rule on 1, 2, 4, ... equal panels (the start's speed known, each
// doubling adding the new midpoints) until the finer of two is within kTrSlownessAgreement by their
// difference, at most kTrSlownessPanelsMax panels. A move that turns keeps the mean speed: its chord
// is not the path, and near a well or a stagnation point the slowness along the chord is not the
// path's. Such moves are few (a long step straight toward a well or a sink), and take a few
// evaluations more.
constexpr double kTrSlownessShare = 0.02;
constexpr double kTrStraight = 0.999;
constexpr int kTrSlownessPanelsMax = 16;
constexpr double kTrSlownessAgreement = 1e-4;

// The slowness at the point a + f (b - a); 0 where the velocity there is not finite or zero.
double Slowness(const Vec3& a, const Vec3& b, double f) {
  float m = 0.0f;
  const Vec3 p{static_cast<float>(a.x + f * (b.x - a.x)), static_cast<float>(a.y + f * (b.y - a.y)),
               static_cast<float>(a.z + f * (b.z - a.z))};
  const double speed = Norm(Velocity(p, m));
  return std::isfinite(speed) && speed > 0.0 ? 1.0 / speed : 0.0;
}

// The move a-b timed by the slowness integral where its end speeds differ enough and it runs
// straight (see above); r is left as it is otherwise, or where a slowness along the move is not
// finite or zero. A move cut at a sink's line takes the speed just before the line (U1) as its end's.
void SlownessTime(const TrSegmentStart& k, const Vec3& a, const Vec3& b, float travelled, float within,
                  TrMoveTiming& r) {
  const double U0 = Norm(Vec3{k.u0x, k.u0y, k.u0z}), U1 = Norm(Vec3{k.u1x, k.u1y, k.u1z});
  if (!((U1 - U0) * (U1 - U0) > 4.0 * kTrSlownessShare * U0 * U1)) return;
  if (!(U0 > 0.0 && U1 > 0.0 && std::isfinite(U0 * U1) && travelled > 0.0f)) return;
  // In plan: a transfer across an element may lift or lower the end.
  const double cx = static_cast<double>(b.x) - a.x, cy = static_cast<double>(b.y) - a.y;
  const double chord = std::hypot(cx, cy);
  const double along0 = (cx * k.u0x + cy * k.u0y) / (chord * std::hypot(k.u0x, k.u0y));
  const double along1 = (cx * k.u1x + cy * k.u1y) / (chord * std::hypot(k.u1x, k.u1y));
  if (!(chord > 0.0) || !(std::fabs(along0) >= kTrStraight && std::fabs(along1) >= kTrStraight) ||
      !(along0 * along1 > 0.0)) {
    return;
  }
  // w[i]: the slowness at the fraction i / (2 panels) of the move.
  double w[2 * kTrSlownessPanelsMax + 1];
  w[0] = 1.0 / U0;
  double end = TraceStepState.sinkEnd ? 0.0 : Slowness(a, b, 1.0);
  if (!(end > 0.0)) end = 1.0 / U1;
  int panels = 1;
  w[2] = end;
  w[1] = Slowness(a, b, 0.5);
  if (!(w[1] > 0.0)) return;
  // The time along panel j of n, and along all n.
  auto panelTime = [&](int j, int n) {
    return (w[2 * j] + 4.0 * w[2 * j + 1] + w[2 * j + 2]) * travelled / (6.0 * n);
  };
  auto simpson = [&](int n) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += panelTime(j, n);
    return sum;
  };
  double total = simpson(1);
  while (2 * panels <= kTrSlownessPanelsMax) {
    // Spread the nodes of `panels` panels over twice as many and take the new midpoints.
    for (int i = 2 * panels; i >= 0; --i) w[2 * i] = w[i];
    for (int i = 1; i < 4 * panels; i += 2) {
      w[i] = Slowness(a, b, static_cast<double>(i) / (4 * panels));
      if (!(w[i] > 0.0)) return;
    }
    panels *= 2;
    const double previous = total;
    total = simpson(panels);
    // The error of the finer rule is about a fifteenth of the change.
    if (std::fabs(total - previous) <= 15.0 * kTrSlownessAgreement * total) break;
  }
  r.time = static_cast<float>(total);
  r.fraction = 1.0f;
  if (!(within >= 0.0f) || !(r.time > within)) return;
  double taken = 0.0;
  for (int j = 0; j < panels; ++j) {
    const double part = panelTime(j, panels);
    if (taken + part >= within) {
      r.fraction = static_cast<float>((j + (within - taken) / part) / panels);
      return;
    }
    taken += part;
  }
}

}  // namespace

// Where the move crosses sides of zones that carry a porosity, each part between the crossings is
// timed at its own divisor m (porosity times retardation, at the part's midpoint): the velocity the
// step used is the specific discharge q over the divisors m0 and m1 of the points it was taken at,
// so the part of length l takes l m / q. A move that meets no such side, or whose parts and points
// all have one divisor, takes travelled / speed. A side through an end of the move makes it timed
// by its parts too: the divisor at that end may be the one of the zone behind it.
TrMoveTiming TrTimeMove(const TrSegmentStart& k, float ax, float ay, float az, float bx, float by, float bz,
                        float travelled, float within) {
  TrMoveTiming r;
  r.time = travelled / k.speed;
  if (within >= 0.0f && r.time > within) r.fraction = r.time > 0.0f ? within / r.time : 0.0f;
  const TraceElementTablesData& tables = TraceElementTables;
  // One divisor along the move: timed by its speeds alone.
  const auto bySpeed = [&]() {
    SlownessTime(k, Vec3{ax, ay, az}, Vec3{bx, by, bz}, travelled, within, r);
    return r;
  };
  if (tables.porositySideCount == 0) return bySpeed();
  const Vec3 q0 = k.m0 * Vec3{k.u0x, k.u0y, k.u0z}, q1 = k.m1 * Vec3{k.u1x, k.u1y, k.u1z};
  const float discharge = 0.5f * Norm(q0 + q1);
  if (!(discharge > 0.0f)) return r;
  const TraceLineTable& rows = tables.lines;
  const double dx = static_cast<double>(bx) - ax, dy = static_cast<double>(by) - ay;
  double cut[kTrMaxMoveCuts + 2];
  int n = 0;
  cut[n++] = 0.0;
  bool meets = false;
  const float left = std::min(ax, bx), right = std::max(ax, bx);
  const float low = std::min(ay, by), high = std::max(ay, by);
  for (std::int32_t j = 1; j <= tables.porositySideCount && n <= kTrMaxMoveCuts; ++j) {
    const std::int32_t i = tables.porositySide(j);
    // Sides wholly beside the move's box are passed over at once.
    if (std::max(rows.x1(i), rows.x2(i)) < left || std::min(rows.x1(i), rows.x2(i)) > right ||
        std::max(rows.y1(i), rows.y2(i)) < low || std::min(rows.y1(i), rows.y2(i)) > high) {
      continue;
    }
    const double rx = static_cast<double>(rows.x2(i)) - rows.x1(i), ry = static_cast<double>(rows.y2(i)) - rows.y1(i);
    const double across = dx * ry - dy * rx;
    if (across == 0.0) continue;  // parallel: no single crossing
    const double wx = static_cast<double>(rows.x1(i)) - ax, wy = static_cast<double>(rows.y1(i)) - ay;
    const double along = (wx * ry - wy * rx) / across;  // fraction of the move
    const double on = (wx * dy - wy * dx) / across;     // fraction of the side
    if (on < 0.0 || on > 1.0 || along < -kTrSideAtEnd || along > 1.0 + kTrSideAtEnd) continue;
    meets = true;
    if (along > 0.0 && along < 1.0) cut[n++] = along;
  }
  if (!meets) return bySpeed();
  cut[n++] = 1.0;
  std::sort(cut + 1, cut + n - 1);
  double weight[kTrMaxMoveCuts + 2];  // divisor of the part that ends at cut[j]
  double weighted = 0.0;              // sum of part fraction x divisor
  bool one = k.m0 == k.m1;
  for (int j = 1; j < n; ++j) {
    weight[j] = 0.0;
    const double part = cut[j] - cut[j - 1];
    if (!(part > 0.0)) continue;
    const float mid = static_cast<float>((cut[j] + cut[j - 1]) / 2.0);
    const float m = TrVelocityDivisor(ax + mid * (bx - ax), ay + mid * (by - ay), az + mid * (bz - az));
    if (!(m > 0.0f)) return r;  // a part outside every layer: nothing to weigh it by
    one = one && m == k.m0;
    weight[j] = m;
    weighted += part * m;
  }
  if (one) return bySpeed();
  const double scale = static_cast<double>(travelled) / discharge;  // time per unit of fraction x divisor
  r.uniform = false;
  r.time = static_cast<float>(scale * weighted);
  r.fraction = 1.0f;
  if (!(within >= 0.0f) || !(r.time > within)) return r;
  // The part in which the move has taken `within`, and the point inside it.
  double taken = 0.0;
  for (int j = 1; j < n; ++j) {
    const double part = (cut[j] - cut[j - 1]) * weight[j] * scale;
    if (part > 0.0 && taken + part >= within) {
      r.fraction = static_cast<float>(cut[j - 1] + (cut[j] - cut[j - 1]) * (within - taken) / part);
      return r;
    }
    taken += part;
  }
  return r;
}

// [SECTION] TrStep
void TrStep(Lf first, float& x, float& y, float& z, float& s, float& d, float& t, float& c, Lf& stop,
            std::int32_t& code) {
  TraceStepStateData& st = TraceStepState;
  const TraceFactorsData& f = TraceFactors;
  const float sign = IsTrue(TrMode()) ? 1.0f : -1.0f;
  const Vec3 start{x, y, z};
  // A minimum step below the coordinates' spacing would leave the particle where it is.
  const float spacing = Spacing(start);
  float minStep = std::max(f.minStep, kTrMovableSpacings * spacing);
  // The velocity at the start, which every trial of the step leaves along.
  float m0 = 0.0f, m1 = 0.0f;
  const Vec3 u0 = Velocity(start, m0);
  const float U0 = Norm(u0), h0 = Horizontal(u0);
  // No step is longer than half the gap to a well's circle: the flow turns round a well within a
  // few gaps of it, and a longer step runs past the well (or ends beside it, going back). Nor
  // longer than the line and curvilinear sinks allow in the direction the path leaves in.
  float reach = 0.5f * GapToWell(start);
  bool held = reach > kTrMovableSpacings * spacing;
  if ((TraceElementTables.lines.count > 0 || TraceElementTables.curves.count > 0) && h0 > 0.0f && std::isfinite(h0)) {
    const float sinks =
        TrSinkStepLimit(x, y, z, sign * u0.x / h0, sign * u0.y / h0, std::max(f.maxStep, minStep));
    if (sinks > kTrMovableSpacings * spacing && (!held || sinks < reach)) {
      reach = sinks;
      held = true;
    }
  }
  if (held && reach < minStep) minStep = reach;
  float e = minStep;
  bool fromMinimum = false;
  if (IsTrue(first)) {
    st.d0 = d;
    st.t0 = t;
    st.c0 = c;
    st.lastCode = 0;
    st.jumped = kFalse;
    st.step = minStep;
    st.sSum = s;
    st.dSum = d;
    st.tSum = t;
    st.elapsed = 0.0;
  } else {
    st.jumped = kFalse;
    fromMinimum = st.lastCode != 0;
  }
  // The limits and the decay take the path's own time, apart from the start time t carries: a
  // single of t keeps none of a short path's digits at a large start time.
  const float own = static_cast<float>(st.elapsed);
  if (!fromMinimum) e = std::max(std::min(f.increaseFactor * st.step, f.maxStep), minStep);
  if (held && reach < e) e = std::max(minStep, reach);
  st.startX = x;
  st.startY = y;
  st.startZ = z;
  stop = kFalse;
  code = 0;
  Lf jumped = kFalse;
  float rise = 0.0f;  // the change of the end's elevation made by a transfer across an element
  Vec3 endPoint = start;
  float speed = 0.0f;
  // The velocities the speed came from and their divisors.
  Vec3 ub0, ub1;
  int reductions = 0;
  // A path on a sink that takes it in ends there: a step would only graze the sink's line.
  const bool taken = TrOnTakingSink(start.x, start.y, start.z);
  if (taken) {
    code = kTrAtLine;
    stop = kTrue;
  }

  while (!taken) {
    // a, b: predictor.
    if (!std::isfinite(U0)) {
      // At an element's singular point (the end of a line sink taking water) the path ends.
      code = SingularPointCode(start);
      stop = kTrue;
      break;
    }
    // At a stagnation point the trial stays put and the segment test ends the path (speed 0).
    const Vec3 dir0 = Direction(u0);
    Vec3 p1 = start + (sign * e) * dir0;
    const float dt1 = U0 > 0.0f ? sign * e / U0 : 0.0f;
    const float hs0 = U0 > 0.0f ? e * h0 / U0 : 0.0f;
    const TrSegmentStart predictor = SegmentStart(own, d, U0, u0, m0, u0, m0);
    TrMoveSegment(kFalse, start.x, start.y, start.z, p1.x, p1.y, p1.z, s + hs0, d + e, st.d0, own + dt1, 0.0f, U0,
                  jumped, stop, code, &rise, &predictor);
    if (code != 0) {
      if (e == minStep) {
        endPoint = p1;
        speed = U0;
        ub0 = ub1 = u0;
        m1 = m0;
        // A move held at a line's band, on which the path goes on, or cut at the distance limit is
        // timed by the velocities at both of its ends, as a free move is: the speed at its start
        // alone is off by half the change along it.
        if ((code == kTrAtLine && !IsTrue(stop) && !st.sinkEnd) || code == kTrMaxDistance) {
          float me = 0.0f;
          const Vec3 ue = Velocity(endPoint, me);
          const Vec3 mean = 0.5f * (u0 + ue);
          if (std::isfinite(Norm(ue)) && Norm(mean) > 0.0f && ue.x * u0.x + ue.y * u0.y > 0.0f) {
            speed = Norm(mean);
            ub1 = ue;
            m1 = me;
          }
        }
        break;
      }
      e = RetryLength(code, start, e, minStep);
      continue;
    }
    // c, d: velocity at the predicted point and the reversal check.
    SetTimeReal(t + dt1);
    Vec3 u1 = Velocity(p1, m1);
    if (!std::isfinite(Norm(u1))) {
      // The trial reached an element's singular point: the path ends there.
      SetTimeReal(t);
      endPoint = p1;
      speed = U0;
      ub0 = ub1 = u0;
      m1 = m0;
      code = SingularPointCode(p1);
      stop = kTrue;
      break;
    }
    if (u0.x * u1.x + u0.y * u1.y < 0.0f) {
      const bool reversed = TrReversalProbe(start, p1, u0, u1, m1);
      SetTimeReal(t);
      if (e != minStep) {
        e = minStep;
        continue;
      }
      if (reversed) {
        MessageLines(1).set(std::string(trace_msg::kReversal1) + PositionX(start.x) + PositionY(start.y) +
                            FmtE13(start.z));
        MessageLines(2).set(trace_msg::kReversal2);
        TermIo(4, 2);
        endPoint = start;
        speed = U0;
        rise = 0.0f;
        stop = kTrue;
        break;
      }
    } else {
      stop = kFalse;
      SetTimeReal(t);
    }
    // e: second stage.
    const float U1 = Norm(u1), h1 = Horizontal(u1);
    Vec3 p2 = p1 + (sign * e) * Direction(u1);
    const float hs1 = U1 > 0.0f ? e * h1 / U1 : 0.0f;
    const float dt2 = U1 > 0.0f ? sign * e / U1 : 0.0f;
    TrMoveSegment(kFalse, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, s + hs0 + hs1, d + 2.0f * e, st.d0, own + dt1 + dt2,
                  0.0f, U1, jumped, stop, code, &rise);
    if (code != 0 && e != minStep) {
      const float shorter = f.decreaseFactor * e;
      ++reductions;
      e = shorter > 0.0f && shorter < e && reductions < kTrMaxReductions ? std::max(minStep, shorter) : minStep;
      continue;
    }
    // f: corrector with the mean velocity.
    const Vec3 ua = 0.5f * (u0 + u1);
    const float Ua = Norm(ua), ha = Horizontal(ua);
    Vec3 p = start + (sign * e) * Direction(ua);
    const TrSegmentStart corrector = SegmentStart(own, d, Ua, u0, m0, u1, m1);
    TrMoveSegment(kFalse, start.x, start.y, start.z, p.x, p.y, p.z, s + (Ua > 0.0f ? e * ha / Ua : 0.0f), d + e,
                  st.d0, own + (Ua > 0.0f ? sign * e / Ua : 0.0f), 0.0f, Ua, jumped, stop, code, &rise, &corrector);
    if (code == 0 || e == minStep) {
      endPoint = p;
      speed = Ua;
      ub0 = u0;
      ub1 = u1;
      break;
    }
    e = RetryLength(code, start, e, minStep);
  }

  // A move cut where it crosses a sink that takes the path in: the velocity beyond the sink (which
  // runs back into it) has no part in it. Its time is the trapezoidal rule on the slowness 1/|u|
  // between the start and just before the sink line.
  if (st.sinkEnd) {
    const Vec3 along{endPoint.x - start.x, endPoint.y - start.y, endPoint.z - start.z};
    const float n = Norm(along);
    const float back = std::max(1e-3f * n, kTrMovableSpacings * Spacing(endPoint));
    float mc = 0.0f;
    const Vec3 uc = n > back ? Velocity(endPoint + (-back / n) * along, mc) : ub0;
    const float U0 = Norm(ub0), Uc = Norm(uc);
    if (n > back && std::isfinite(Uc) && Uc > 0.0f && U0 > 0.0f) {
      speed = 2.0f * U0 * Uc / (U0 + Uc);
      ub1 = uc;
      m1 = mc;
    } else {
      speed = U0;
      ub1 = ub0;
      m1 = m0;
    }
  }
  // The move takes its time at the speed of the segment, the horizontal part included when the end
  // was carried across an element; only the rise or fall that the transfer itself made takes none.
  // Parts on either side of a porosity zone's side take the time of their own porosity.
  Vec3 moved{endPoint.x - start.x, endPoint.y - start.y, endPoint.z - start.z};
  float length = Norm(moved);
  float travelled = Norm(Vec3{moved.x, moved.y, moved.z - rise});
  const bool timed = length > 0.0f && travelled > 0.0f && speed > 0.0f;
  const TrSegmentStart from = SegmentStart(t, d, speed, ub0, m0, ub1, m1);
  const float within = IsTrue(f.stopTime) ? std::max(0.0f, f.maxTime - std::fabs(own)) : -1.0f;
  TrMoveTiming timing;
  if (timed) {
    timing = TrTimeMove(from, start.x, start.y, start.z, endPoint.x, endPoint.y, endPoint.z, travelled, within);
  }

  // The distance and time limits hold whatever ended the move: an element, a well or the window
  // end the segment test before it measures the limits, so a move past either is cut back here to
  // where the path reaches it. Within rounding the move is left as it is.
  float keep = 1.0f;
  std::int32_t limit = 0;
  if (IsTrue(f.stopDistance) && length > 0.0f) {
    const float left = f.maxDistance - (d - st.d0);
    if (length - left > 1e-5f * f.maxDistance) {
      keep = std::max(0.0f, left) / length;
      limit = kTrMaxDistance;
    }
  }
  if (IsTrue(f.stopTime) && timed && timing.time - within > 1e-5f * f.maxTime && timing.fraction < keep) {
    keep = timing.fraction;
    limit = kTrMaxTime;
  }
  if (limit != 0) {
    endPoint = start + keep * moved;
    rise *= keep;
    moved = Vec3{endPoint.x - start.x, endPoint.y - start.y, endPoint.z - start.z};
    length = Norm(moved);
    travelled = Norm(Vec3{moved.x, moved.y, moved.z - rise});
    if (limit == kTrMaxTime) {
      timing.time = within;
    } else if (timed && travelled > 0.0f) {
      timing = TrTimeMove(from, start.x, start.y, start.z, endPoint.x, endPoint.y, endPoint.z, travelled, -1.0f);
    } else {
      timing.time = 0.0f;
    }
    code = limit;
    stop = kTrue;
  }

  // Update of the particle.
  x = endPoint.x;
  y = endPoint.y;
  z = endPoint.z;
  Accumulate(s, st.sSum, Horizontal(moved));
  Accumulate(d, st.dSum, length);
  // The next step grows from the length moved; a free move of a few coordinate spacings is rounded
  // by as much as the growth, so it grows from the length it was given.
  st.step = code == 0 && e < kTrCoarseSpacings * spacing ? std::max(length, e) : length;
  st.speed = speed;
  st.jumped = jumped;
  if (timed && length > 0.0f) {
    Accumulate(t, st.tSum, sign * timing.time);
    st.elapsed += sign * timing.time;
  }
  SetTimeReal(t);
  c = TrDecay(st.c0, static_cast<float>(st.elapsed), 0.0f);
  st.lastCode = code;
}

}  // namespace engine
