// Variable density: the density table, the density function, the resets and the front-end
// accessors.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input
//   [SECTION] Density function
//   [SECTION] Front-end accessors
#include "engine/shell/origin.hpp"
#include "engine/vardens/vardens.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

// [SECTION] Tables
DensityDataData DensityData;
VdMenuStateData VdMenuState;

namespace {

bool ValidLayer(std::int32_t layer) { return layer >= 1 && layer <= kVdLayers; }

// The settings both resets restore: no points, default scales and deltas, reference densities 1000,
// no refit marks.
void ResetPointsAndSettings() {
  DensityDataData& d = DensityData;
  d.n = 0;
  d.suspended.fill(kFalse);
  d.count.fill(0);
  d.refDensity.fill(1000.0);
  d.hscale.fill(-1.0);
  d.scale.fill(1.0);
  d.deltaEntered.fill(-1.0);
  d.delta.fill(1.0);
  VdMenuState.refit.fill(kFalse);
}

}  // namespace

// [SECTION] Reset
void VdClear() {
  // The table as at load, so that no slot a density record writes keeps a value of the cleared
  // points (a layer's list beyond its count included), nor their fit: constants, coefficients and
  // active flags go, so that a model loaded next converts without variable density. The LINEAR and
  // far-correction switches are settings and stay.
  using T = DensityDataData;
  ResetToLoadedKeeping(DensityData, &T::linear, &T::farCorrection, &T::changedCount);
  ResetPointsAndSettings();
  VdMenuState.suspend = kFalse;
  VdMenuState.convectionPlot = kFalse;
  VdSetChanged(kTrue);
}

// The fit depends on the distances between the points only: it stays.
void VdMoveOrigin(const OriginMove& move) {
  DensityDataData& d = DensityData;
  for (std::int32_t p = 1; p <= d.n; ++p) move.Double(d.x(p), d.y(p));
}

// [SECTION] Input
bool VdAppendPoint(std::int32_t layer, double x, double y, double z, double density, Lf suspended) {
  DensityDataData& d = DensityData;
  if (!ValidLayer(layer)) return false;
  if (d.n >= kVdMaxPoints) {
    Say(3, std::string(vardens_msg::kMaxPoints1) + FmtI(kVdMaxPoints, 4) + vardens_msg::kMaxPoints2);
    return false;
  }
  const std::int32_t p = ++d.n;
  d.x(p) = x;
  d.y(p) = y;
  d.z(p) = z;
  d.measured(p) = density;
  d.relative(p) = (density - d.refDensity(layer)) / d.refDensity(layer);
  d.suspended(p) = suspended;
  d.list(++d.count(layer), layer) = p;
  d.active(layer) = kTrue;
  VdMenuState.refit(layer) = kTrue;
  return true;
}

Lf VdDuplicate(std::int32_t layer, double x, double y, double z) {
  DensityDataData& d = DensityData;
  if (d.duplicateTolerance < 0.0) {
    d.duplicateTolerance = WindowTolerance(static_cast<float>(std::fabs(d.duplicateTolerance)));
  }
  if (!ValidLayer(layer)) return kFalse;
  for (std::int32_t s = 1; s <= d.count(layer); ++s) {
    const std::int32_t p = d.list(s, layer);
    if (IsTrue(d.suspended(p))) continue;
    const double dx = x - d.x(p), dy = y - d.y(p), dz = z - d.z(p);
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < d.duplicateTolerance) return kTrue;
  }
  return kFalse;
}

// [SECTION] Density function
double VdHorizTerm(std::int32_t layer, double x, double y, double xj, double yj) {
  const DensityDataData& d = DensityData;
  const double dx = x - xj, dy = y - yj;
  double m = d.scale(layer) * (dx * dx + dy * dy);
  if (IsTrue(d.linear)) m += d.delta(layer);
  return std::max(m, kVdHorizontalFloor);
}

double VdHorizRoot(std::int32_t layer, double x, double y, double xj, double yj) {
  return std::sqrt(VdHorizTerm(layer, x, y, xj, yj));
}

double VdBasis(std::int32_t layer, double x, double y, double z, double xj, double yj, double zj) {
  const DensityDataData& d = DensityData;
  const double dz = z - zj;
  const double s = VdHorizTerm(layer, x, y, xj, yj) + dz * dz;
  if (IsTrue(d.linear)) return std::sqrt(s);
  const double delta = d.delta(layer);
  if (s > delta) return std::sqrt(s);
  const double w = d.deltaEntered(layer);
  return s / w - s * std::sqrt(s) / (3.0 * delta) + w / 3.0;
}

double VdRelDensity(std::int32_t layer, double x, double y, double z) {
  const DensityDataData& d = DensityData;
  if (!ValidLayer(layer)) return 0.0;
  double nu = d.constant(layer);
  for (std::int32_t s = 1; s <= d.count(layer); ++s) {
    const std::int32_t p = d.list(s, layer);
    if (IsTrue(d.suspended(p))) continue;
    nu += d.coefficient(p) * VdBasis(layer, x, y, z, d.x(p), d.y(p), d.z(p));
  }
  return nu;
}

double VdDensity(std::int32_t layer, double x, double y, double z) {
  if (!ValidLayer(layer)) return 0.0;
  return (1.0 + VdRelDensity(layer, x, y, z)) * DensityData.refDensity(layer);
}

Lf LfVdLayer(std::int32_t layer) { return ValidLayer(layer) ? DensityData.active(layer) : kFalse; }

double VdRefDensity(std::int32_t layer) { return ValidLayer(layer) ? DensityData.refDensity(layer) : 0.0; }

std::int32_t VdActiveCount(std::int32_t layer) {
  const DensityDataData& d = DensityData;
  if (!ValidLayer(layer)) return 0;
  std::int32_t n = 0;
  for (std::int32_t s = 1; s <= d.count(layer); ++s) n += IsTrue(d.suspended(d.list(s, layer))) ? 0 : 1;
  return n;
}

std::int32_t VdActiveTotal() {
  std::int32_t n = 0;
  for (std::int32_t L = 1; L <= LayerCount(); ++L) n += VdActiveCount(L);
  return n;
}

std::int32_t VdMaxPoints() { return kVdMaxPoints; }

void Real4To8Xyz(double& x8, double& y8, double& z8, float x4, float y4, float z4) {
  x8 = x4;
  y8 = y4;
  z8 = z4;
}

void Real8To4Xyz(float& x4, float& y4, float& z4, double x8, double y8, double z8) {
  x4 = static_cast<float>(x8);
  y4 = static_cast<float>(y8);
  z4 = static_cast<float>(z8);
}

// [SECTION] Front-end accessors
void VdPut(std::int32_t layer, double x, double y, double density, double z, Lf suspended) {
  const std::complex<double> held = ToModel({x, y});
  VdAppendPoint(layer, held.real(), held.imag(), z, density, suspended);
}

void VdGet(std::int32_t& i, std::int32_t& layer, double& x, double& y, double& density, double& z, Lf& suspended) {
  const DensityDataData& d = DensityData;
  x = y = density = z = 0.0;
  suspended = kFalse;
  layer = 0;
  if (i < 1) return;
  std::int32_t L = 1;
  while (L <= kVdLayers && i > d.count(L)) {
    i -= d.count(L);
    ++L;
  }
  // Beyond the listed points (MANUAL can leave points that no list names): nothing to return.
  if (L > kVdLayers) return;
  layer = L;
  const std::int32_t p = d.list(i, L);
  x = FromModelX(d.x(p));
  y = FromModelY(d.y(p));
  density = d.measured(p);
  z = d.z(p);
  suspended = d.suspended(p);
}

std::int32_t VdCount() {
  std::int32_t n = 0;
  for (std::int32_t L = 1; L <= kVdLayers; ++L) n += DensityData.count(L);
  return n;
}

Lf VdChanged() { return DensityData.changed; }

void VdSetChanged(Lf changed) {
  DensityData.changed = changed;
  DensityData.changedCount = DensityData.n;
}

void VdReset() { ResetPointsAndSettings(); }

void VdResetPoints() {
  DensityDataData& d = DensityData;
  const auto refDensity = d.refDensity;
  const auto hscale = d.hscale;
  const auto scale = d.scale;
  const auto deltaEntered = d.deltaEntered;
  const auto delta = d.delta;
  VdReset();
  d.refDensity = refDensity;
  d.hscale = hscale;
  d.scale = scale;
  d.deltaEntered = deltaEntered;
  d.delta = delta;
}

void VdWriteModel() {
  const DensityDataData& d = DensityData;
  // The values with the digits that read back as held.
  auto e = [](double v) { return SaveDouble(v); };
  WriteSaveLine("vdens");
  WriteSaveLine("  dblepoint" + e(d.duplicateTolerance));
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    if (d.count(L) <= 0) continue;
    WriteSaveLine("  layer" + FmtI(L, 3));
    WriteSaveLine("  hscale" + e(d.hscale(L)));
    WriteSaveLine("  delta" + e(d.deltaEntered(L)));
  }
  WriteSaveLine("  return");
}

}  // namespace engine
