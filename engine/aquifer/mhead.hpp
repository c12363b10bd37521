// Measured-head surface: measured heads entered as points grouped in measured-head zones (a
// polygon and a layer each); per zone a surface C + sum a(i) sqrt(|z - z_i|^2 + c) through its
// points, with sum a(i) = 0, fitted by the row-wise elimination.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] MheadData
//   [SECTION] Operations
#pragma once

#include <complex>
#include <cstdint>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kMaxMheadPoints = 4000;  // measured-head points over all layers
inline constexpr std::int32_t kMaxMheadZones = 100;    // measured-head zones over all layers

namespace mhead_msg {
inline constexpr const char* kTooManyEqs1 = "+++maximum number of measured-head eqs, ";  // + I6 (maximum)
inline constexpr const char* kTooManyEqs2 = " exceeded+++";
inline constexpr const char* kSolving1 = "solving for measured head data points; ";  // + I6 (n + 1)
inline constexpr const char* kSolving2 = " equations";
// After the elimination's own line, when a zone's surface could not be fitted.
inline constexpr const char* kFitFailed =
    "+++measured heads not fitted (points at one place?); previous surface kept+++";
}  // namespace mhead_msg

// [SECTION] MheadData
struct MheadDataData {
  // Static storage only: the tables start as zero bytes (see Table1).
  std::int32_t mhCount = 0;     // points N
  std::int32_t mhSetCount = 0;  // zones M
  // Per layer, its points in entry order: mhLayerList(layer)(1 .. mhLayerCount(layer)).
  Table1<std::int32_t, kMaxLayers> mhLayerCount;
  Table1<Table1<std::int32_t, kMaxMheadPoints>, kMaxLayers> mhLayerList;
  // Per point.
  Table1<std::int32_t, kMaxMheadPoints> mhSet;  // zone of the point, 0 for none
  union { Table1<std::complex<double>, kMaxMheadPoints> mhPosition; };
  Table1<double, kMaxMheadPoints> mhHead;
  Table1<double, kMaxMheadPoints> mhCoefficient;  // a(i), 0 until fitted
  // Kept for the AQUIFER module and the solution file.
  Table1<double, kMaxMheadPoints> mhDelta;
  Table1<Text<16>, kMaxMheadPoints> mhLabel;
  // Per zone.
  Table1<std::int32_t, kMaxMheadZones> mhSetPolygon;
  Table1<std::int32_t, kMaxMheadZones> mhSetLayer;
  Table1<double, kMaxMheadZones> mhSetConstant;  // C, 0 until fitted
  // Points of each zone in point order (rebuilt by MheadFit):
  // mhSetPointList(mhSetPointStart(l) + 1 .. + mhSetPointCount(l)).
  Table1<std::int32_t, kMaxMheadZones> mhSetPointStart;
  Table1<std::int32_t, kMaxMheadZones> mhSetPointCount;
  Table1<std::int32_t, kMaxMheadPoints> mhSetPointList;
  double basisParameter = 0.0;  // c of sqrt(r^2 + c); no command changes it

  MheadDataData() {}
};
// Tables and settings of aquifer/mhead.cpp; lives for the process; filled by the AQUIFER module,
// fitted by MheadFit, emptied by AqReset.
extern MheadDataData MheadData;

// [SECTION] Operations
// The sets on store polygons (all but those of the whole plane) go with their points; the sets
// left keep their fitted surfaces. The number of sets removed.
std::int32_t MheadDropPolygonSets();
// Holds every measured-head point again through a move of the origin (a fitted surface depends on
// their differences only and stays).
void MheadMoveOrigin(const OriginMove& move);
// The surface of layer L at z: the sum over the zones holding z of their fitted surfaces (each
// zone's constant once); 0 outside every zone and in a layer without measured heads.
double MheadSurfaceAt(std::int32_t layer, std::complex<double> z);
// Fits every zone with points, layer by layer. A: elimination store for maximum equations (at
// least GaussElimStoreSize(maximum) doubles); row, work: maximum + 1 doubles; order, position:
// maximum + 1 integers (GaussElim's arrays). A zone of more than maximum - 1 points is not fitted:
// the message on the error channel, error := 1 and the rest of that layer's zones skipped. A zone
// whose system is singular or ill-conditioned (two points at one place) is reported, keeps the
// surface it had and error := 2; the other zones are fitted. error := 0 otherwise.
void MheadFit(double* A, std::int32_t maximum, double* row, std::int32_t* order, double* work,
              std::int32_t* position, std::int32_t& error);

}  // namespace engine
