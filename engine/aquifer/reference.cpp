// Reference points: the table, its accessors and the reset.
//
// Index:
//   [SECTION] Table and accessors
#include "engine/aquifer/reference.hpp"

#include <algorithm>
#include <cmath>

#include "engine/aquifer/layers.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/model/state.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

// Keeps the per-layer reference table and converts its positions between map coordinates and the
// model's own. A stored point is held twice: as single-precision model coordinates that the
// equations read, and as the double-precision map position from which the first can be rebuilt
// when the origin moves. Storing a point zeroes its layer constant, which stays 0 until the solve
// writes a new one. Slots are numbered from 1.
RefPointsData RefPoints;

// [SECTION] Table and accessors
namespace {
bool InTable(std::int32_t layer) { return layer >= 1 && layer <= nRfMxL; }
}  // namespace

void RfPutPoint(std::int32_t layer, double head, std::complex<double> position, Lf set) {
  if (!InTable(layer)) return;
  RefPoints.head(layer) = static_cast<float>(head);
  // A reference point does not fix the model origin, nor does an unset slot's position.
  std::complex<double> held(ToModelX(position.real()), ToModelY(position.imag()));
  if (IsTrue(set)) {
    const FreeModelPositions free;
    held = ToModel(position);
  }
  RefPoints.position(layer) = {static_cast<float>(held.real()), static_cast<float>(held.imag())};
  RefPoints.typed(layer) = position;
  RefPoints.typedKept(layer) = set;
  RefPoints.constant(layer) = 0.0f;
  RefPoints.set(layer) = set;
  CpCheckReset();
}

// Starts from the double-precision typed position each time, so repeated origin changes do not
// accumulate rounding. Returns 0 when no slot qualifies.
double RfReexpress() {
  double reach = 0.0;
  for (std::int32_t k = 1; k <= nRfMxL; ++k) {
    if (!IsTrue(RefPoints.set(k)) || !IsTrue(RefPoints.typedKept(k))) continue;
    const std::complex<double> held(ToModelX(RefPoints.typed(k).real()), ToModelY(RefPoints.typed(k).imag()));
    RefPoints.position(k) = {static_cast<float>(held.real()), static_cast<float>(held.imag())};
    reach = std::max({reach, std::fabs(held.real()), std::fabs(held.imag())});
  }
  return reach;
}

// Must run while the origin still matches the held positions, because FromModel applies the
// present one; slots already kept as typed are skipped.
void RfKeepHeldPlaces() {
  for (std::int32_t k = 1; k <= nRfMxL; ++k) {
    if (!IsTrue(RefPoints.set(k)) || IsTrue(RefPoints.typedKept(k))) continue;
    RefPoints.typed(k) = FromModel(RefPoints.position(k));
    RefPoints.typedKept(k) = kTrue;
  }
}

void RfGetPoint(std::int32_t layer, double& head, std::complex<double>& position, Lf& set) {
  if (!InTable(layer)) return;
  head = RefPoints.head(layer);
  position = Widen(RefPoints.position(layer));
  set = RefPoints.set(layer);
}

void RfGetMapPoint(std::int32_t layer, double& head, std::complex<double>& position, Lf& set) {
  // Without this guard a layer outside 1 to 6 would leave the caller's position unread yet still
  // convert it.
  if (!InTable(layer)) return;
  RfGetPoint(layer, head, position, set);
  position = FromModel(position);
}

Lf RfChanged() { return RefPoints.changed; }
void RfSetChanged(Lf changed) { RefPoints.changed = changed; }

void RfConstant(std::complex<float>& omega, std::int32_t layer) {
  omega = InTable(layer) ? std::complex<float>(RefPoints.constant(layer), 0.0f) : std::complex<float>(0.0f, 0.0f);
}

std::int32_t RfNumEquations() { return LayerCount(); }
float RfHead(std::int32_t layer) { return InTable(layer) ? RefPoints.head(layer) : 0.0f; }
double RfHeadD(std::int32_t layer) { return RfHead(layer); }

Lf LfRfSet(std::int32_t layer) {
  if (layer > nRfMxL) FatalStop(reference_msg::kLayerTooLargeGet);
  return layer >= 1 ? RefPoints.set(layer) : kFalse;
}

// Changes the flag alone: head, position and constant stay as they were, and the changed flag is
// not raised. Layer 0 or below is ignored, while 7 stops.
void PutRfSet(std::int32_t layer, Lf flag) {
  if (layer > nRfMxL) FatalStop(reference_msg::kLayerTooLargePut);
  if (layer >= 1) RefPoints.set(layer) = flag;
}

void RfReset() {
  ResetToLoaded(RefPoints);
  // Set after the reset, which covers the whole structure including this flag.
  RefPoints.changed = kTrue;
}

}  // namespace engine
