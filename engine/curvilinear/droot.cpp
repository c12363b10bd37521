// Double-root elements: the module's tables, the reset, the ordering step that runs when the DROOT
// menu is left, and the family's count of equations.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Ordering
//   [SECTION] Count of equations
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "engine/curvilinear/droot.hpp"
#include "engine/model/state.hpp"

namespace engine {

// [SECTION] Tables
DrootDataData DrootData;
DrControlSelectionData DrControlSelection;

// [SECTION] Reset
void DrReset() {
  // The whole table as at load: the elements, their coefficient stores and the settings R, TOL and
  // PDRAW; the menu's own settings live elsewhere and stay.
  ResetToLoaded(DrootData);
  SolInvalidate();
}

void DrMoveOrigin(const OriginMove& move) {
  // The poles and coefficients live in the element's own mapped plane: only the ends move.
  DrootDataData& d = DrootData;
  for (std::int32_t n = 1; n <= d.count; ++n) {
    d.z1(n) = move.Single(d.z1(n));
    d.z2(n) = move.Single(d.z2(n));
  }
  CpCheckReset();
}

// [SECTION] Ordering
namespace {

// Every field of element slot `from` of a copy into slot `to` of the table (offsets excepted).
void CopyElement(DrootDataData& d, const DrootDataData& s, std::int32_t to, std::int32_t from) {
  d.kind(to) = s.kind(from);
  d.layer(to) = s.layer(from);
  d.z1(to) = s.z1(from);
  d.z2(to) = s.z2(from);
  d.controlPoints(to) = s.controlPoints(from);
  d.polyTerms(to) = s.polyTerms(from);
  d.poles(to) = s.poles(from);
  d.poleOrder(to) = s.poleOrder(from);
  d.poleRadius(to) = s.poleRadius(from);
  d.transmissivity(to) = s.transmissivity(from);
  d.head(to) = s.head(from);
  d.resistance(to) = s.resistance(from);
  d.width(to) = s.width(from);
  d.porosity(to) = s.porosity(from);
  d.label(to) = s.label(from);
}

}  // namespace

void DrootSort() {
  DrootDataData& d = DrootData;
  const std::int32_t n = d.count;
  if (n <= 0) return;
  // 1. Stable order by layer, then kind.
  std::array<std::int32_t, kDrMax> order{};
  std::iota(order.begin(), order.begin() + n, 1);
  std::stable_sort(order.begin(), order.begin() + n, [&d](std::int32_t a, std::int32_t b) {
    if (d.layer(a) != d.layer(b)) return d.layer(a) < d.layer(b);
    return d.kind(a) < d.kind(b);
  });
  const DrootDataData copy = d;
  for (std::int32_t k = 1; k <= n; ++k) CopyElement(d, copy, k, order[static_cast<std::size_t>(k - 1)]);
  // The ends' typed places go with them.
  std::vector<const void*> endSlots;
  std::vector<int> endOrder;
  for (std::int32_t k = 1; k <= n; ++k) {
    const int from = 2 * (order[static_cast<std::size_t>(k - 1)] - 1);
    endSlots.push_back(&d.z1(k));
    endSlots.push_back(&d.z2(k));
    endOrder.push_back(from);
    endOrder.push_back(from + 1);
  }
  ReorderTypedPlaces(endSlots.data(), endOrder.data(), static_cast<int>(endSlots.size()));
  // 2. Counts and group starts over all layers.
  d.kindCount.fill(0);
  for (std::int32_t k = 1; k <= n; ++k) d.kindCount(d.kind(k), d.layer(k)) += 1;
  d.groupStart(0) = 1;
  for (std::int32_t layer = 1; layer <= kMaxLayers; ++layer) {
    for (std::int32_t kind = 1; kind <= kDrKinds; ++kind) {
      const std::int32_t m = kDrKinds * (layer - 1) + kind;
      d.groupStart(m) = d.groupStart(m - 1) + d.kindCount(kind, layer);
    }
  }
  // 3. Offsets and totals.
  d.polyOffset(1) = 1;
  d.poleOffset(1) = 1;
  for (std::int32_t k = 1; k < n; ++k) {
    d.polyOffset(k + 1) = d.polyOffset(k) + d.polyTerms(k);
    d.poleOffset(k + 1) = d.poleOffset(k) + d.poles(k) * d.poleOrder(k);
  }
  d.polyTotal = d.polyOffset(n) + d.polyTerms(n) - 1;
  d.poleTotal = d.poleOffset(n) + d.poles(n) * d.poleOrder(n) - 1;
  // 4. Any previous solution of the family is discarded.
  for (std::int32_t k = 1; k <= d.polyTotal; ++k) d.polyStore(k) = 0.0f;
  for (std::int32_t k = 1; k <= d.poleTotal; ++k) d.poleStore(k) = std::complex<float>(0.0f, 0.0f);
}

// [SECTION] Count of equations
std::int32_t DrNumEquations() {
  std::int32_t total = 0;
  const std::int32_t layers = LayerCount();
  for (std::int32_t n = 1; n <= DrootData.count; ++n) {
    if (DrootData.layer(n) >= 1 && DrootData.layer(n) <= layers) total += DrootData.controlPoints(n);
  }
  return total;
}

// [SECTION] Front-end accessors
std::int32_t DrCount() { return DrootData.count; }

bool DrGetElement(std::int32_t i, std::int32_t& kind, std::int32_t& layer, std::complex<double>& z1,
                  std::complex<double>& z2, std::int32_t* label, std::int32_t& length) {
  const DrootDataData& d = DrootData;
  if (i < 1 || i > std::min(d.count, kDrMax)) return false;
  kind = d.kind(i);
  layer = d.layer(i);
  z1 = FromModel(d.z1(i));
  z2 = FromModel(d.z2(i));
  for (std::size_t j = 0; j < Label::size(); ++j) label[j] = static_cast<unsigned char>(d.label(i).c[j]);
  length = static_cast<std::int32_t>(Label::size());
  return true;
}

}  // namespace engine
