// The pathline step: step-length control, a two-stage predictor with an averaged corrector, the
// segment test of every trial, the reversal probe and the update of distance, time and
// concentration.
//
// Index:
//   [SECTION] Decay
//   [SECTION] Reversal probe
//   [SECTION] TrStep
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/shell/editform.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/termio.hpp"
#include "engine/trace/trace.hpp"

namespace engine {

TraceStepStateData TraceStepState;

namespace {
// Reductions of one trial's length before it goes to the minimum step: the loop of trials always
// ends, whatever the decrease factor.
constexpr int kTrMaxReductions = 50;

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator*(float k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
float Norm(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
float Horizontal(Vec3 a) { return std::hypot(a.x, a.y); }
Vec3 Velocity(Vec3 p) {
  Vec3 v;
  TrVelocity(p.x, p.y, p.z, v.x, v.y, v.z);
  return v;
}
// The unit direction of v (zero for a zero vector).
Vec3 Direction(Vec3 v) {
  const float n = Norm(v);
  return n > 0.0f ? (1.0f / n) * v : Vec3{};
}
std::string E13(double v) { return FmtE(v, 13, 5, 1); }
}  // namespace

// [SECTION] Decay
float TrDecay(float c0, float t, float t0) {
  float exponent = (t0 - t) * TraceFactors.decayCoefficient;
  if (exponent > 40.0f) {
    MessageLines(1).set(std::string(trace_msg::kDecay1) + E13(TraceFactors.decayCoefficient));
    MessageLines(2).set(std::string(trace_msg::kDecay2) + E13(40.0));
    TermIo(3, 2);
    exponent = 40.0f;
  }
  return c0 * std::exp(exponent);
}

// [SECTION] Reversal probe
namespace {

// Probes on either side of the trial segment start-P1: true when the horizontal flow turns
// within it; otherwise u1 becomes the faster of the two probe velocities.
bool TrReversalProbe(Vec3 start, Vec3 p1, Vec3 u0, Vec3& u1) {
  const float h0 = Horizontal(u0);
  const float w = h0 / (h0 + Horizontal(u1));
  const float theta = std::atan2(p1.y - start.y, p1.x - start.x);
  const float half = std::hypot(p1.x - start.x, p1.y - start.y) / 2.0f;
  const float bx = start.x + w * (p1.x - start.x), by = start.y + w * (p1.y - start.y);
  const float z = (start.z + p1.z) / 2.0f;
  constexpr float kHalfPi = 1.5707964f;
  const Vec3 a{bx + half * std::cos(theta + kHalfPi), by + half * std::sin(theta + kHalfPi), z};
  const Vec3 c{bx + half * std::cos(theta - kHalfPi), by + half * std::sin(theta - kHalfPi), z};
  const Vec3 uA = Velocity(a), uC = Velocity(c);
  const float g = (c.x - a.x) * uA.x + (c.y - a.y) * uA.y;
  if (IsTrue(TrMode()) ? g > 0.0f : g < 0.0f) return true;
  u1 = Norm(uA) > Norm(uC) ? uA : uC;
  return false;
}

}  // namespace

// [SECTION] TrStep
void TrStep(Lf first, float& x, float& y, float& z, float& s, float& d, float& t, float& c, Lf& stop,
            std::int32_t& code) {
  TraceStepStateData& st = TraceStepState;
  const TraceFactorsData& f = TraceFactors;
  const float sign = IsTrue(TrMode()) ? 1.0f : -1.0f;
  const float minStep = f.minStep;
  float e = minStep;
  bool fromMinimum = false;
  if (IsTrue(first)) {
    st.d0 = d;
    st.t0 = t;
    st.c0 = c;
    st.lastCode = 0;
    st.jumped = kFalse;
    st.step = minStep;
  } else {
    st.jumped = kFalse;
    fromMinimum = st.lastCode != 0;
  }
  if (!fromMinimum) e = std::max(std::min(f.increaseFactor * st.step, f.maxStep), minStep);
  const Vec3 start{x, y, z};
  st.startX = x;
  st.startY = y;
  st.startZ = z;
  stop = kFalse;
  code = 0;
  Lf jumped = kFalse;
  float rise = 0.0f;  // the change of the end's elevation made by a transfer across an element
  Vec3 endPoint = start;
  float speed = 0.0f;
  int reductions = 0;

  for (;;) {
    // a, b: predictor.
    const Vec3 u0 = Velocity(start);
    const float U0 = Norm(u0), h0 = Horizontal(u0);
    // At a stagnation point the trial stays put and the segment test ends the path (speed 0).
    const Vec3 dir0 = Direction(u0);
    Vec3 p1 = start + (sign * e) * dir0;
    const float dt1 = U0 > 0.0f ? sign * e / U0 : 0.0f;
    const float hs0 = U0 > 0.0f ? e * h0 / U0 : 0.0f;
    TrMoveSegment(kFalse, start.x, start.y, start.z, p1.x, p1.y, p1.z, s + hs0, d + e, st.d0, t + dt1, st.t0, U0,
                  jumped, stop, code, &rise);
    if (code != 0) {
      if (e == minStep) {
        endPoint = p1;
        speed = U0;
        break;
      }
      e = minStep;
      continue;
    }
    // c, d: velocity at the predicted point and the reversal check.
    SetTimeReal(t + dt1);
    Vec3 u1 = Velocity(p1);
    if (u0.x * u1.x + u0.y * u1.y < 0.0f) {
      const bool reversed = TrReversalProbe(start, p1, u0, u1);
      SetTimeReal(t);
      if (e != minStep) {
        e = minStep;
        continue;
      }
      if (reversed) {
        MessageLines(1).set(std::string(trace_msg::kReversal1) + E13(start.x) + E13(start.y) + E13(start.z));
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
    TrMoveSegment(kFalse, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, s + hs0 + hs1, d + 2.0f * e, st.d0, t + dt1 + dt2,
                  st.t0, U1, jumped, stop, code, &rise);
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
    TrMoveSegment(kFalse, start.x, start.y, start.z, p.x, p.y, p.z, s + (Ua > 0.0f ? e * ha / Ua : 0.0f), d + e,
                  st.d0, t + (Ua > 0.0f ? sign * e / Ua : 0.0f), st.t0, Ua, jumped, stop, code, &rise);
    if (code == 0 || e == minStep) {
      endPoint = p;
      speed = Ua;
      break;
    }
    e = minStep;
  }

  // Update of the particle.
  const Vec3 moved{endPoint.x - start.x, endPoint.y - start.y, endPoint.z - start.z};
  const float length = Norm(moved);
  x = endPoint.x;
  y = endPoint.y;
  z = endPoint.z;
  s += Horizontal(moved);
  d += length;
  st.step = length;
  st.speed = speed;
  st.jumped = jumped;
  // The move takes its time at the speed of the segment, the horizontal part included when the end
  // was carried across an element; only the rise or fall that the transfer itself made takes none.
  const float travelled = Norm(Vec3{moved.x, moved.y, moved.z - rise});
  if (length > 0.0f && travelled > 0.0f && speed > 0.0f) t += sign * travelled / speed;
  SetTimeReal(t);
  c = TrDecay(st.c0, t, st.t0);
  st.lastCode = code;
}

}  // namespace engine
