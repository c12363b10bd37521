// Convection of the density points of a layer: each unsuspended point is carried along its
// pathline from t0 to tEnd, and the layer is marked for refitting at the new positions.
#include <cmath>
#include <string>
#include <vector>

#include "engine/model/tracestep.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

namespace vardens_msg {
inline constexpr const char* kConvectHeader = "      TIME          X            Y            Z           DENS";
}

namespace {

// The tracer's four termination criteria, kept aside during a convection.
struct SavedCriteria {
  Lf stopVelocity, stopDistance, stopTime, stopHead;
  float minVelocity, maxDistance, maxTime, minHead;
  Lf forward;
};

SavedCriteria SaveCriteria() {
  const TraceFactorsData& f = TraceFactors;
  return {f.stopVelocity, f.stopDistance, f.stopTime, f.stopHead, f.minVelocity, f.maxDistance, f.maxTime,
          f.minHead, f.forward};
}

void RestoreCriteria(const SavedCriteria& s) {
  TraceFactorsData& f = TraceFactors;
  f.stopVelocity = s.stopVelocity;
  f.stopDistance = s.stopDistance;
  f.stopTime = s.stopTime;
  f.stopHead = s.stopHead;
  f.minVelocity = s.minVelocity;
  f.maxDistance = s.maxDistance;
  f.maxTime = s.maxTime;
  f.minHead = s.minHead;
  f.forward = s.forward;
}

bool Suspends(std::int32_t code) {
  return code == kTrOutsideAquifer || code == kTrLayerChange || code == kTrAtWell || code == kTrAtCurve;
}


}  // namespace

void VardensTrace(std::int32_t layer, float t0, float tEnd, std::int32_t unit) {
  DensityDataData& dd = DensityData;
  if (layer < 1 || layer > kVdLayers) return;
  const SavedCriteria saved = SaveCriteria();
  TraceFactorsData& f = TraceFactors;
  f.stopVelocity = f.stopDistance = f.stopHead = kFalse;
  f.minVelocity = f.maxDistance = f.minHead = 0.0f;
  // The span to tEnd is the one stop of every point; its sign gives the direction.
  f.stopTime = kTrue;
  f.maxTime = std::fabs(tEnd - t0);
  f.forward = ToLf(tEnd >= t0);
  TrScaleSteps();

  double reached = t0;
  const std::int32_t n = dd.count(layer);
  // End positions, copied into the table only after every point was traced: the velocity of a
  // variable-density layer depends on where the points are.
  struct EndPosition {
    std::int32_t point;
    double x, y, z;
  };
  std::vector<EndPosition> ends;
  ends.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (std::int32_t slot = 1; slot <= n; ++slot) {
    const std::int32_t i = dd.list(slot, layer);
    if (i < 1 || i > kVdMaxPoints || IsTrue(dd.suspended(i))) continue;
    float x = static_cast<float>(dd.x(i)), y = static_cast<float>(dd.y(i)), z = static_cast<float>(dd.z(i));
    float s = 0.0f, d = 0.0f, t = t0, c = f.initialConcentration;
    SetTimeReal(t0);
    float vx = 0, vy = 0, vz = 0;
    TrVelocity(x, y, z, vx, vy, vz);
    const float speed = std::sqrt(vx * vx + vy * vy + vz * vz);
    float x1 = x, y1 = y, z1 = z;
    Lf jumped = kFalse, stop = kFalse;
    std::int32_t code = 0;
    TrMoveSegment(kTrue, x, y, z, x1, y1, z1, s, d, d, t, t, speed, jumped, stop, code);
    if (IsTrue(stop) && Suspends(code)) {
      dd.suspended(i) = kTrue;
      continue;
    }
    if (IsTrue(stop) && code == kTrTooSlow) {
      reached = tEnd;
      continue;
    }
    // Any other stop at the start (outside the window, at a line that ends pathlines) would only
    // end every later step again: the point stays where it is.
    if (IsTrue(stop)) continue;
    // Every other end of the trace keeps the point where the tracer left it; a time stop (203) is
    // the normal one. The step limit holds a point that creeps on for ever.
    bool suspended = false;
    for (std::int32_t step = 0; step <= kTrStepLimit; ++step) {
      TrStep(ToLf(step == 0), x, y, z, s, d, t, c, stop, code);
      if (!IsTrue(stop)) continue;
      suspended = Suspends(code);
      break;
    }
    if (suspended) {
      dd.suspended(i) = kTrue;
      continue;
    }
    reached = t;
    ends.push_back({i, x, y, z});
  }
  for (const EndPosition& e : ends) {
    if (IsTrue(DensityData.suspended(e.point))) continue;
    dd.x(e.point) = e.x;
    dd.y(e.point) = e.y;
    dd.z(e.point) = e.z;
  }

  if (unit != 0) {
    WriteUnitRecord(unit, vardens_msg::kConvectHeader);
    for (std::int32_t slot = 1; slot <= n; ++slot) {
      const std::int32_t i = dd.list(slot, layer);
      if (i < 1 || i > kVdMaxPoints || IsTrue(dd.suspended(i))) continue;
      WriteUnitRecord(
          unit, FmtE13(reached) + PositionX(dd.x(i)) + PositionY(dd.y(i)) + FmtE13(dd.z(i)) + FmtE13(dd.measured(i)));
    }
    WriteUnitRecord(unit, " ");
  }
  RestoreCriteria(saved);
  SwapTimeReal(tEnd);
  VdMenuState.refit(layer) = kTrue;
}

}  // namespace engine
