#include "engine/shell/viewplaces.hpp"

#include <cmath>
#include <cstring>
#include <deque>

#include "engine/shell/origin.hpp"

namespace engine {

namespace {

struct ViewPlace {
  ViewAxis axis;
  double origin;
  float held;
  double absolute;
};
// Module data: the kept places, the newest last.
std::deque<ViewPlace> ViewPlaces;

bool SameSingle(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The place kept for the single v held from origin; none when nothing is kept for it.
const ViewPlace* Kept(ViewAxis axis, float v, double origin) {
  for (auto it = ViewPlaces.rbegin(); it != ViewPlaces.rend(); ++it) {
    if (it->axis == axis && it->origin == origin && SameSingle(it->held, v)) return &*it;
  }
  return nullptr;
}

double ModelOriginOn(ViewAxis axis) { return axis == ViewAxis::kX ? ModelOrigin.x : ModelOrigin.y; }

}  // namespace

void KeepViewPlace(ViewAxis axis, double absolute, double origin) {
  const double relative = absolute - origin;
  const float held = static_cast<float>(relative);
  if (!std::isfinite(relative) || std::fabs(held - relative) <= kViewKeepError) return;
  std::erase_if(ViewPlaces, [&](const ViewPlace& p) {
    return p.axis == axis && p.origin == origin && SameSingle(p.held, held);
  });
  if (static_cast<int>(ViewPlaces.size()) >= kViewPlaces) ViewPlaces.pop_front();
  ViewPlaces.push_back({axis, origin, held, absolute});
}

float HoldViewAt(ViewAxis axis, double absolute, double origin) {
  KeepViewPlace(axis, absolute, origin);
  return static_cast<float>(absolute - origin);
}

double ViewAbsoluteAt(ViewAxis axis, float v, double origin) {
  const ViewPlace* p = Kept(axis, v, origin);
  return p != nullptr ? p->absolute : origin + v;
}

double ViewX(float v) {
  const ViewPlace* p = Kept(ViewAxis::kX, v, ModelOrigin.x);
  return p != nullptr ? p->absolute - ModelOrigin.x : v;
}

double ViewY(float v) {
  const ViewPlace* p = Kept(ViewAxis::kY, v, ModelOrigin.y);
  return p != nullptr ? p->absolute - ModelOrigin.y : v;
}

void MoveView(float& v, ViewAxis axis, double from) {
  v = HoldViewAt(axis, ViewAbsoluteAt(axis, v, from), ModelOriginOn(axis));
}

void KeepViewPlacesFrom(double x, double y) {
  std::erase_if(ViewPlaces, [x, y](const ViewPlace& p) { return p.origin != (p.axis == ViewAxis::kX ? x : y); });
}

void ForgetViewPlaces() { ViewPlaces.clear(); }

}  // namespace engine
