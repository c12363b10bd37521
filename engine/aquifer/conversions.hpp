// Conversions between discharge potential and head at a point of a layer, the transmissivity for a
// head, the top of the aquifer, and the saturated thickness and top for the current solution.
//
// With h' = head - b and the critical potential Phic = k H^2 / 2 (head at the top b + H):
//   potential      h' <= 0: 0          0 < h' <= H: k h'^2 / 2       h' > H: k H (h' - H/2)
//   head           Phi <= 0: b         0 < Phi <= Phic: b + sqrt(2 Phi / k)
//                                      Phi > Phic: b + (Phi + Phic) / (k H)
//   transmissivity h' < 0: 0           0 <= h' <= H: k h'            h' > H: k H
// A positive potential with Phic = 0 has no head: NaN (the passes that need heads refuse such a
// layer or zone beforehand, with its message). Double precision throughout; the
// single-precision twins widen, compute in double and round, except TransmissivityAt (single). A layer with variable density converts through its own routines.
#pragma once

#include <complex>
#include <cstdint>

namespace engine {

namespace conversion_msg {
// A layer without heads, refused before a solve, grid or pathline: text + I3 (layer) + kNoHeads.
inline constexpr const char* kLayerCondZero = "+++HYDRAULIC CONDUCTIVITY OF LAYER";
inline constexpr const char* kLayerThicknessZero = "+++THICKNESS OF LAYER";
inline constexpr const char* kNoHeads = " IS ZERO: NO HEADS+++";
// The same for a transmissivity that is zero, or a transmissivity or base out of the range of
// single precision: text + I3 (layer) + kNoHeads or kOutOfRange.
inline constexpr const char* kLayerTransmissivity = "+++TRANSMISSIVITY OF LAYER";
inline constexpr const char* kLayerBase = "+++BASE ELEVATION OF LAYER";
inline constexpr const char* kOutOfRange = " IS OUT OF RANGE: NO HEADS+++";
// A zone without heads: kind + I4 (zone, as CHECK AQUIFER numbers it) + kOfLayer + I3 (layer) +
// kNoHeads or kOutOfRange.
inline constexpr const char* kZoneCond = "+++HYDRAULIC CONDUCTIVITY IN ZONE";
inline constexpr const char* kZoneThickness = "+++THICKNESS IN ZONE";
inline constexpr const char* kZoneTransmissivity = "+++TRANSMISSIVITY IN ZONE";
inline constexpr const char* kZoneBase = "+++BASE ELEVATION IN ZONE";
inline constexpr const char* kOfLayer = " OF LAYER";
}  // namespace conversion_msg

// Saturated thickness returned for a dry point.
inline constexpr float kDryThickness = 0.01f;

double HeadToPotentialD(std::int32_t layer, double head, std::complex<double> z);
float HeadToPotential(std::int32_t layer, float head, std::complex<float> z);
double HeadToPotentialF(double head, double k, double H, double b);
double PotentialToHeadD(std::int32_t layer, double phi, std::complex<double> z);
float PotentialToHead(std::int32_t layer, float phi, std::complex<float> z);
double PotentialToHeadF(double phi, double k, double H, double b);
double TransmissivityAtD(std::int32_t layer, double head, std::complex<double> z);
float TransmissivityAt(std::int32_t layer, float head, std::complex<float> z);
double TransmissivityF(double head, double k, double H, double b);
double TopAtD(std::int32_t layer, std::complex<double> z);
float TopAt(std::int32_t layer, std::complex<float> z);
double BaseOffsetD();
float BaseOffset();
// The first of layers 1..lastLayer (variable density aside) without heads, with its message on the
// error channel: its layer-wide values or the full set of one of its zones, rounded to single
// precision as the model keeps them, have a conductivity, thickness or transmissivity k H that is
// not above 0, a transmissivity below the normal singles (reported as zero), a transmissivity that
// is not finite, or a base that is not finite. Where k H is 0 no head follows from a positive
// potential; where it or the base is out of range every head is. 0, and nothing written, when every
// layer has heads.
std::int32_t ReportLayerWithoutHeads(std::int32_t lastLayer);

namespace detail {
// The saturated thickness for potential phi with k, H, b (single precision, as SatThicknessAt).
float SatThicknessOf(float phi, float k, float H, float b);
}  // namespace detail

}  // namespace engine
