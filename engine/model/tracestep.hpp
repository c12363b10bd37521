// The pathline step as the variable-density convection drives it: the tracer's settings (step
// lengths and stop criteria), the end codes of a segment and of a pathline, and the step routines.
// Declared here so that a family may carry points along pathlines; defined by the tracer
// (engine/trace), whose face engine/trace/trace.hpp includes this header.
//
// Index:
//   [SECTION] Limits and end codes
//   [SECTION] Settings
//   [SECTION] Steps
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits and end codes
inline constexpr std::int32_t kTrLayers = 6;        // layers with a retardation factor
inline constexpr std::int32_t kTrBoundaries = 5;    // separating boundaries with a retardation factor

// End codes of a trial segment (TrMoveSegment) and of a pathline.
inline constexpr std::int32_t kTrFree = 0;
inline constexpr std::int32_t kTrOutsideAquifer = 1;
inline constexpr std::int32_t kTrOutsideWindow = 2;
inline constexpr std::int32_t kTrOutsideSection = 3;
inline constexpr std::int32_t kTrLayerChange = 101;
inline constexpr std::int32_t kTrAtWell = 102;
inline constexpr std::int32_t kTrAtLine = 103;
inline constexpr std::int32_t kTrAtCurve = 104;
inline constexpr std::int32_t kTrTooSlow = 201;
inline constexpr std::int32_t kTrMaxDistance = 202;
inline constexpr std::int32_t kTrMaxTime = 203;
inline constexpr std::int32_t kTrMinHead = 204;
inline constexpr std::int32_t kTrLooping = 205;
inline constexpr std::int32_t kTrMaxSteps = 206;
inline constexpr std::int32_t kTrNotFinite = 207;  // the next point or its values not finite

// Steps of one pathline: the step loop calls TrStep until it has counted more than kTrStepLimit
// steps (a step held at the minimum step counts as minStep / maxStep of one), and at most
// kTrStepCeiling + 1 times.
inline constexpr std::int32_t kTrStepLimit = 10000;
inline constexpr std::int32_t kTrStepCeiling = 1000 * kTrStepLimit;

// [SECTION] Settings
// Every setting of pathline tracing, as loaded; TrResetFactors restores them but for the lengths
// and cursorOn.
struct TraceFactorsData {
  float maxStep = 0.0f, minStep = 0.0f, neighbourhood = 0.0f;  // lengths (TrScaleSteps)
  float maxStepFactor = 0.008f, minStepFactor = 0.0015f, neighbourhoodFactor = 0.005f;  // of the diagonal
  float increaseFactor = 1.2f, decreaseFactor = 0.8f;
  Lf forward = kTrue;  // TRUE forward in time
  Lf maxStepGiven = kFalse, minStepGiven = kFalse, neighbourhoodGiven = kFalse;
  Lf stopVelocity = kFalse, stopDistance = kFalse, stopTime = kFalse, stopHead = kFalse;
  float minVelocity = 0.0f, maxDistance = 0.0f, maxTime = 0.0f, minHead = 0.0f;
  std::int32_t loopSteps = 20;
  float loopDistance = 0.0f, loopFactor = 0.0045f;
  Lf loopGiven = kFalse;
  Lf timeMarkers = kFalse, concMarkers = kFalse;
  float markerInterval = 0.1f, markerSizeFactor = 0.03f;
  Lf writeOn = kFalse;
  float writeInterval = 1.0f;
  Lf retardationOn = kFalse;
  Table1<float, kTrLayers> layerRetardation{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  Table1<float, kTrBoundaries> boundaryRetardation{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  float initialConcentration = 1.0f;
  Lf decayOn = kFalse;
  float decayCoefficient = 0.0f;
  Lf cursorOn = kTrue;  // TRACE cursor flag
};
// Tables and settings of trace/tracesettings.cpp; lives for the process; RESE and clearing the model
// run TrResetFactors.
extern TraceFactorsData TraceFactors;

// [SECTION] Steps
// The four lengths from their factors (window diagonal), each unless given as a length.
void TrScaleSteps();
void TrVelocity(float x, float y, float z, float& vx, float& vy, float& vz);
struct TrSegmentStart;
// Judges a trial segment (check FALSE, may move P1) or a starting point (check TRUE). When the
// segment is carried across an element (jumped TRUE), transferRise, when given, receives the change
// of z1 that the transfer made; it is 0 otherwise. The step gives where its segment starts: the
// distance and time limits then measure the segment as it stands after any clipping, part by part
// across porosity sides, as the step counts it (else they go by the trial d and t).
void TrMoveSegment(Lf check, float x0, float y0, float z0, float& x1, float& y1, float& z1, float s, float d,
                   float d0, float t, float t0, float speed, Lf& jumped, Lf& stop, std::int32_t& code,
                   float* transferRise = nullptr, const TrSegmentStart* from = nullptr);
// One step of a pathline: the state x..c moves on; stop and the end code of the last segment test.
void TrStep(Lf first, float& x, float& y, float& z, float& s, float& d, float& t, float& c, Lf& stop,
            std::int32_t& code);

}  // namespace engine
