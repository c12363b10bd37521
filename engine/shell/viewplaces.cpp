#include "engine/shell/viewplaces.hpp"

#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "engine/shell/origin.hpp"

namespace engine {

namespace {

struct ViewPlace {
  ViewAxis axis;
  double origin;
  float held;
  double absolute;
};
// Module data: the places kept by value, the newest last.
std::deque<ViewPlace> ViewPlaces;
// Module data: the places kept with their slots, by the slot's address.
std::unordered_map<const float*, ViewPlace> SlotPlaces;

bool SameSingle(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

double ModelOriginOn(ViewAxis axis) { return axis == ViewAxis::kX ? ModelOrigin.x : ModelOrigin.y; }

// The place kept for the single v held from origin; none when nothing is kept for it.
const ViewPlace* KeptByValue(ViewAxis axis, float v, double origin) {
  for (auto it = ViewPlaces.rbegin(); it != ViewPlaces.rend(); ++it) {
    if (it->axis == axis && it->origin == origin && SameSingle(it->held, v)) return &*it;
  }
  return nullptr;
}

// The place of the slot on axis held from origin: its own while it holds what it was stored as,
// else one kept by value for its single.
const ViewPlace* Kept(const float& slot, ViewAxis axis, double origin) {
  const auto it = SlotPlaces.find(&slot);
  if (it != SlotPlaces.end()) {
    const ViewPlace& p = it->second;
    if (p.axis == axis && p.origin == origin && SameSingle(p.held, slot)) return &p;
  }
  return KeptByValue(axis, slot, origin);
}

bool Loses(double relative, float held) {
  return std::isfinite(relative) && std::fabs(held - relative) > kViewKeepError;
}

// The slot holding absolute from origin keeps it (or drops what it kept when its single loses
// nothing worth keeping).
void KeepWithSlot(const float& slot, ViewAxis axis, double absolute, double origin) {
  if (!Loses(absolute - origin, slot)) {
    SlotPlaces.erase(&slot);
    return;
  }
  SlotPlaces[&slot] = ViewPlace{axis, origin, slot, absolute};
}

}  // namespace

void KeepViewPlace(ViewAxis axis, double absolute, double origin) {
  const double relative = absolute - origin;
  const float held = static_cast<float>(relative);
  if (!Loses(relative, held)) return;
  std::erase_if(ViewPlaces, [&](const ViewPlace& p) {
    return p.axis == axis && p.origin == origin && SameSingle(p.held, held);
  });
  if (static_cast<int>(ViewPlaces.size()) >= kViewPlaces) ViewPlaces.pop_front();
  ViewPlaces.push_back({axis, origin, held, absolute});
}

void KeepViewPlace(const float& slot, ViewAxis axis, double relative) {
  const double origin = ModelOriginOn(axis);
  KeepWithSlot(slot, axis, relative + origin, origin);
}

void CopyViewPlace(const float& to, const float& from) {
  const auto it = SlotPlaces.find(&from);
  if (it == SlotPlaces.end() || !SameSingle(it->second.held, from) || !SameSingle(to, from)) {
    SlotPlaces.erase(&to);
    return;
  }
  const ViewPlace p = it->second;
  SlotPlaces[&to] = p;
}

double ViewX(const float& slot) {
  const ViewPlace* p = Kept(slot, ViewAxis::kX, ModelOrigin.x);
  return p != nullptr ? p->absolute - ModelOrigin.x : slot;
}

double ViewY(const float& slot) {
  const ViewPlace* p = Kept(slot, ViewAxis::kY, ModelOrigin.y);
  return p != nullptr ? p->absolute - ModelOrigin.y : slot;
}

void MoveView(float& v, ViewAxis axis, double from) {
  const ViewPlace* p = Kept(v, axis, from);
  const double absolute = p != nullptr ? p->absolute : from + v;
  const double origin = ModelOriginOn(axis);
  v = static_cast<float>(absolute - origin);
  KeepViewPlace(axis, absolute, origin);
  KeepWithSlot(v, axis, absolute, origin);
}

void KeepViewPlacesFrom(double x, double y) {
  const auto other = [x, y](const ViewPlace& p) { return p.origin != (p.axis == ViewAxis::kX ? x : y); };
  std::erase_if(ViewPlaces, other);
  std::erase_if(SlotPlaces, [&other](const auto& entry) { return other(entry.second); });
}

void ForgetViewPlaces() {
  ViewPlaces.clear();
  SlotPlaces.clear();
}

}  // namespace engine
