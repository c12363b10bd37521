// Total discharge across a straight segment of one layer.
#pragma once

#include <complex>
#include <cstdint>
#include <string>

namespace engine {

// Most halvings DischargeAcrossLine makes, whatever limit it is given (2^20 + 1 evaluations):
// beyond it the single-precision sample points no longer differ on a segment of ordinary size.
inline constexpr std::int32_t kMaxLineHalvings = 20;

namespace linedischarge_msg {
// Passes that end with the error above the tolerance asked (error channel, wrapped): kShort1 + passes
// + kShort2 + error (1PE9.2) + kShort3 + tolerance (1PE9.2) + kShort4 + how to ask for more + kShort5
// + kMaxLineHalvings + kShort6.
inline constexpr const char* kShort1 = "+++THE ";
inline constexpr const char* kShort2 = " PASSES ENDED WITH THE ERROR AT ";
inline constexpr const char* kShort3 = ", ABOVE THE TOLERANCE ";
inline constexpr const char* kShort4 = ": THE DISCHARGE IS NOT WITHIN IT; ASK FOR MORE PASSES (";
inline constexpr const char* kShort5 = ", UP TO ";
inline constexpr const char* kShort6 = ") OR A LARGER TOLERANCE+++";
}  // namespace linedischarge_msg

struct LineDischargeResult {
  float q = 0.0f;           // the discharge
  float error = 0.0f;       // the larger of the last two differences of passes, relative when `relative`
  bool relative = false;    // the estimate exceeded the tolerance, so the error is relative to it
  bool met = false;         // the error fell below the tolerance
  std::int32_t passes = 0;  // halvings made
};

// Discharge across z1..z2 in the layer, from its right to its left looking from z1 to z2 (a flow to
// the left is positive): the trapezoid rule on -Im(W d), d = z2 - z1, halving the intervals until the
// last two differences of the estimates lie within tol (relative once the estimate exceeds tol), after
// at least two halvings and at most min(maxHalvings, kMaxLineHalvings). Interior samples lie on the
// segment shifted by offset * i * d; the two short caps that join them to z1 and z2 are counted at
// those ends, and the water the strip between segment and path gains (recharge, leakage) is taken off. A
// well nearer the segment than its length, nearer its line than a quarter of its length and farther
// from the path than its radius, whose flow across it peaks within the well's distance h of its
// foot, cuts the segment at the foot; each piece is sampled evenly in u, with s = foot + h sinh u
// along the line, in which that well's flow is smooth.
LineDischargeResult DischargeAcrossLine(std::int32_t layer, std::complex<float> z1, std::complex<float> z2,
                                        float offset, float tol, std::int32_t maxHalvings);
// The same, the error alone returned beside the discharge.
float DischargeAcrossLine(std::int32_t layer, std::complex<float> z1, std::complex<float> z2, float offset,
                          float tol, float& error, std::int32_t maxHalvings);
// The error-channel line for a result whose passes ended above tol, or "" when it met tol; howMore
// names the command's words for more passes.
std::string LineDischargeShortfall(const LineDischargeResult& r, float tol, const std::string& howMore);

}  // namespace engine
