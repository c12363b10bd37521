#include "engine/shell/origin.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/viewplaces.hpp"

namespace engine {

ModelOriginData ModelOrigin;

namespace {

int ViewDepth = 0;                       // menu state: live ViewPositions scopes
FreeModelPositions* FreeScope = nullptr;  // menu state: the innermost live FreeModelPositions

// The line being read (BeginModelLine to EndModelLine).
struct ModelLine {
  bool open = false;
  bool refused = false;        // a slip of the line was said
  bool moved = false;          // a model position of the line fixed or placed the origin
  ModelOriginData before{};    // the origin as the line found it
  std::int32_t heldBefore = 0;  // model positions held then
  bool warn = false;           // a far-position warning waits for the line to be taken
  std::complex<double> far{};
};
ModelLine Line;

// A position typed while the origin is not settled, kept with the slot of the family's table that
// holds it: where it was typed (absolute), what the slot held then (widened) and the origin that
// was held from. It counts while the slot still holds that value from that origin.
struct TypedPlace {
  std::complex<double> absolute;
  std::complex<double> held;
  std::complex<double> origin;
};
// Module data: the typed places by the address of their slot; cleared when the origin settles or
// is set, and by ResetModelOrigin.
std::unordered_map<const void*, TypedPlace> TypedPlaces;

bool SameBits(std::complex<double> a, std::complex<double> b) {
  return std::bit_cast<std::uint64_t>(a.real()) == std::bit_cast<std::uint64_t>(b.real()) &&
         std::bit_cast<std::uint64_t>(a.imag()) == std::bit_cast<std::uint64_t>(b.imag());
}

std::complex<double> Widen(std::complex<float> z) { return {z.real(), z.imag()}; }

// The typed place of the slot holding `held` from `origin`; none when nothing typed is kept for it.
TypedPlace* TypedPlaceOf(const void* slot, std::complex<double> held, std::complex<double> origin) {
  const auto it = TypedPlaces.find(slot);
  if (it == TypedPlaces.end() || !SameBits(it->second.held, held) || it->second.origin != origin) return nullptr;
  return &it->second;
}

// The last model positions ToModel took, as given and as held relative: a typed place keeps the
// position as given, which the relative one plus the origin may miss by a last digit.
struct Taken {
  std::complex<double> absolute, relative, origin;
};
std::array<Taken, 8> LastTaken{};  // menu state: a ring, written by ToModel
std::size_t NextTaken = 0;

void KeepPlace(const void* slot, std::complex<double> held, std::complex<double> relative) {
  if (ModelOrigin.settled) return;
  const std::complex<double> origin(ModelOrigin.x, ModelOrigin.y);
  std::complex<double> absolute = relative + origin;
  for (const Taken& t : LastTaken) {
    if (SameBits(t.relative, relative) && t.origin == origin) absolute = t.absolute;
  }
  TypedPlaces[slot] = TypedPlace{absolute, held, origin};
}

std::complex<float> Narrow(std::complex<double> z) {
  return {static_cast<float>(z.real()), static_cast<float>(z.imag())};
}

// The single nearest z, widened. Each part passes through a volatile float: GCC 12 at -O2 folds a
// vectorised double-to-float-to-double pair away.
std::complex<double> RoundedToSingle(std::complex<double> z) {
  const volatile float x = static_cast<float>(z.real());
  const volatile float y = static_cast<float>(z.imag());
  return {x, y};
}

bool FarFromOrigin(std::complex<double> relative) {
  const double x = relative.real(), y = relative.imag();
  return std::isfinite(x) && std::isfinite(y) && std::max(std::fabs(x), std::fabs(y)) > kOriginHoldLimit;
}

// The far-position warning of a model position: on a line, once the line stored a position.
void WarnOnLine(std::complex<double> relative) {
  if (!Line.open) {
    WarnIfFarFromOrigin(relative);
    return;
  }
  if (Line.warn || ModelOrigin.warned || !FarFromOrigin(relative)) return;
  Line.warn = true;
  Line.far = relative;
}

// A model position of the line is about to move the origin: what the line found is kept.
void NoteLineMove() {
  if (!Line.open || Line.moved) return;
  Line.moved = true;
  Line.before = ModelOrigin;
  Line.heldBefore = ModelPositionCount();
}

// Moves the origin to o (fixed or placed), re-expressing the views held relative to a placed one
// and the positions kept as typed.
void MoveOrigin(std::complex<double> o, bool fixed) {
  const double dx = ModelOrigin.x - o.real(), dy = ModelOrigin.y - o.imag();
  const bool views = ModelOrigin.placed;
  ModelOrigin.x = o.real();
  ModelOrigin.y = o.imag();
  ModelOrigin.fixed = fixed;
  ModelOrigin.placed = !fixed;
  if (dx == 0.0 && dy == 0.0) return;
  if (views) ReexpressViews(dx, dy);
  const double reach = ReexpressModelPositions();
  if (fixed && ModelOrigin.settled) WarnOnLine({reach, 0.0});
}

// Half the spacing of singles at the larger of |x| and |y|: what a single holds of the position.
double SingleAccuracy(double x, double y) {
  const double m = std::max(std::fabs(x), std::fabs(y));
  int e = 0;
  std::frexp(m, &e);
  return std::ldexp(1.0, e - 25);
}

}  // namespace

void WarnIfFarFromOrigin(std::complex<double> relative) {
  const double x = relative.real(), y = relative.imag();
  if (ModelOrigin.warned || !FarFromOrigin(relative)) return;
  ModelOrigin.warned = true;
  Say(3, std::string(kFarFromOrigin1) + PositionField(ModelOrigin.x, 13, 5) + PositionField(ModelOrigin.y, 13, 5));
  Say(3, std::string(kFarFromOrigin2) + FmtE(SingleAccuracy(x, y), 10, 2, 1) + kFarFromOrigin3);
}

ViewPositions::ViewPositions() { ++ViewDepth; }
ViewPositions::~ViewPositions() { --ViewDepth; }

FreeModelPositions::FreeModelPositions() : outer_(FreeScope) { FreeScope = this; }
FreeModelPositions::~FreeModelPositions() { FreeScope = outer_; }

void BeginModelLine() {
  EndModelLine();
  Line.open = true;
}

void RefuseModelLine() { Line.refused = Line.refused || Line.open; }

void EndModelLine() {
  if (!Line.open) return;
  const ModelLine line = Line;
  Line = ModelLine{};
  // A line refused says so: a slip, or the flags its menu reports.
  const bool refused = line.refused || IsTrue(ParserState.illegal) || IsTrue(ParserState.missing);
  if (!refused) {
    if (line.warn) WarnIfFarFromOrigin(line.far);
    return;
  }
  if (line.moved && ModelPositionCount() == line.heldBefore) {
    // Nothing of the line was stored: the origin as it found it.
    const ModelOriginData& b = line.before;
    const double dx = ModelOrigin.x - b.x, dy = ModelOrigin.y - b.y;
    ModelOrigin = b;
    if (dx != 0.0 || dy != 0.0) {
      if (b.placed) ReexpressViews(dx, dy);
      ReexpressModelPositions();
    }
  }
}

void ResetModelOrigin() {
  ModelOrigin = ModelOriginData{};
  Line = ModelLine{};
  TypedPlaces.clear();
}

void SetModelOrigin(double x, double y) {
  ModelOrigin.x = x;
  ModelOrigin.y = y;
  ModelOrigin.fixed = true;
  ModelOrigin.placed = false;
  ModelOrigin.settled = true;
  TypedPlaces.clear();
}

OriginMove::OriginMove(std::complex<double> from, std::complex<double> to) : from_(from), to_(to) {}

std::complex<double> OriginMove::Exact(const std::complex<float>& held) const {
  const TypedPlace* typed = TypedPlaceOf(&held, Widen(held), from_);
  return typed != nullptr ? typed->absolute : Widen(held) + from_;
}

std::complex<float> OriginMove::Single(const std::complex<float>& held) const {
  TypedPlace* typed = TypedPlaceOf(&held, Widen(held), from_);
  if (typed == nullptr) return Narrow(Widen(held) + from_ - to_);
  typed->held = RoundedToSingle(typed->absolute - to_);
  typed->origin = to_;
  return Narrow(typed->held);
}

std::complex<double> OriginMove::WidenedSingle(const std::complex<double>& held) const {
  TypedPlace* typed = TypedPlaceOf(&held, held, from_);
  if (typed == nullptr) return Double(held);
  typed->held = RoundedToSingle(typed->absolute - to_);
  typed->origin = to_;
  return typed->held;
}

void OriginMove::Double(double& x, double& y) const {
  x += from_.real() - to_.real();
  y += from_.imag() - to_.imag();
}

namespace {
// The move from the present origin to `to`.
void MoveFromHere(std::complex<double> to) {
  const std::complex<double> from(ModelOrigin.x, ModelOrigin.y);
  const bool views = ModelOrigin.fixed || ModelOrigin.placed;
  ModelOrigin.x = to.real();
  ModelOrigin.y = to.imag();
  MoveModelPositions(OriginMove(from, to));
  if (views) ReexpressViews(from.real() - to.real(), from.imag() - to.imag());
  ReexpressModelPositions();
}
}  // namespace

void MoveModelOrigin(std::complex<double> to) {
  if (ModelOrigin.settled || to == std::complex<double>(ModelOrigin.x, ModelOrigin.y)) return;
  MoveFromHere(to);
}

void KeepTypedPlace(const std::complex<float>& slot, std::complex<double> relative) {
  KeepPlace(&slot, Widen(slot), relative);
}

void KeepTypedPlace(const std::complex<double>& slot, std::complex<double> relative) {
  KeepPlace(&slot, slot, relative);
}

void CopyTypedPlace(const std::complex<float>& to, const std::complex<float>& from) {
  const std::complex<double> origin(ModelOrigin.x, ModelOrigin.y);
  const TypedPlace* typed = TypedPlaceOf(&from, Widen(from), origin);
  if (typed != nullptr) KeepPlace(&to, Widen(to), typed->absolute - origin);
}

void CopyTypedPlace(const std::complex<double>& to, const std::complex<float>& from) {
  const std::complex<double> origin(ModelOrigin.x, ModelOrigin.y);
  const TypedPlace* typed = TypedPlaceOf(&from, Widen(from), origin);
  if (typed != nullptr) KeepPlace(&to, to, typed->absolute - origin);
}

void SwapTypedPlaces(const void* a, const void* b) {
  const void* slots[2] = {a, b};
  const int order[2] = {1, 0};
  ReorderTypedPlaces(slots, order, 2);
}

void ReorderTypedPlaces(const void* const* slots, const int* order, int n) {
  std::vector<std::pair<bool, TypedPlace>> kept(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const auto it = TypedPlaces.find(slots[k]);
    if (it == TypedPlaces.end()) continue;
    kept[static_cast<std::size_t>(k)] = {true, it->second};
    TypedPlaces.erase(it);
  }
  for (int k = 0; k < n; ++k) {
    const auto& from = kept[static_cast<std::size_t>(order[k])];
    if (from.first) TypedPlaces[slots[k]] = from.second;
  }
}

std::complex<double> HeldExactly(const std::complex<float>& slot) {
  const std::complex<double> origin(ModelOrigin.x, ModelOrigin.y);
  const TypedPlace* typed = TypedPlaceOf(&slot, Widen(slot), origin);
  return typed != nullptr ? typed->absolute - origin : Widen(slot);
}

std::complex<double> MapPlaceOf(const std::complex<float>& slot, bool* typed) {
  const std::complex<double> origin(ModelOrigin.x, ModelOrigin.y);
  const TypedPlace* place = TypedPlaceOf(&slot, Widen(slot), origin);
  if (typed != nullptr) *typed = place != nullptr;
  return place != nullptr ? place->absolute : Widen(slot) + origin;
}

std::complex<double> HeldExactly(const std::complex<double>& slot) {
  const std::complex<double> origin(ModelOrigin.x, ModelOrigin.y);
  const TypedPlace* typed = TypedPlaceOf(&slot, slot, origin);
  return typed != nullptr ? typed->absolute - origin : slot;
}

namespace {
// The lower middle of the values (not empty).
double Median(std::vector<double>& v) {
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>((v.size() - 1) / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}
}  // namespace

void SettleModelOrigin() {
  if (ModelOrigin.settled || !ModelOrigin.fixed) return;
  const std::complex<double> from(ModelOrigin.x, ModelOrigin.y);
  struct Places {
    std::complex<double> from;
    std::vector<double> x, y;
  } places{from, {}, {}};
  ForEachElementPosition(
      [](std::complex<double> held, bool, void* data) {
        Places& p = *static_cast<Places*>(data);
        const std::complex<double> z = held + p.from;
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return;
        p.x.push_back(z.real());
        p.y.push_back(z.imag());
      },
      &places);
  if (places.x.empty()) return;
  const std::complex<double> to = RuleOrigin({Median(places.x), Median(places.y)});
  if (to != from) MoveFromHere(to);
  ModelOrigin.settled = true;
  TypedPlaces.clear();
  WarnIfFarFromOrigin({ModelPositionsReach(), 0.0});
}

void PlaceModelOrigin(double x, double y) {
  ModelOrigin.x = x;
  ModelOrigin.y = y;
  ModelOrigin.fixed = false;
  ModelOrigin.placed = true;
}

std::complex<double> OriginFor(std::complex<double> absolute) {
  if (ModelOrigin.fixed) return {ModelOrigin.x, ModelOrigin.y};
  return RuleOrigin(absolute);
}

std::complex<double> RuleOrigin(std::complex<double> absolute) {
  const double x = absolute.real();
  const double y = absolute.imag();
  if (std::isfinite(x) && std::isfinite(y) && std::hypot(x, y) > kOriginFreeRadius) {
    return {std::round(x / kOriginUnit) * kOriginUnit, std::round(y / kOriginUnit) * kOriginUnit};
  }
  return {0.0, 0.0};
}

void FixModelOrigin(std::complex<double> absolute) {
  if (ModelOrigin.fixed) return;
  NoteLineMove();
  MoveOrigin(OriginFor(absolute), true);
}

bool ModelOriginIsZero() { return ModelOrigin.x == 0.0 && ModelOrigin.y == 0.0; }

std::complex<double> ToModel(std::complex<double> absolute) {
  if (ViewDepth > 0) return ToView(absolute);
  const bool wasFixed = ModelOrigin.fixed;
  if (FreeScope != nullptr) {
    FreeScope->last_ = absolute;
    const std::complex<double> o = RuleOrigin(absolute);
    if (!wasFixed && (o.real() != ModelOrigin.x || o.imag() != ModelOrigin.y || !ModelOrigin.placed)) {
      NoteLineMove();
      MoveOrigin(o, false);
    }
  } else {
    FixModelOrigin(absolute);
  }
  const std::complex<double> relative(absolute.real() - ModelOrigin.x, absolute.imag() - ModelOrigin.y);
  if (wasFixed && ModelOrigin.settled) WarnOnLine(relative);
  LastTaken[NextTaken++ % LastTaken.size()] = {absolute, relative, {ModelOrigin.x, ModelOrigin.y}};
  return relative;
}

std::complex<double> ToView(std::complex<double> absolute) {
  if (!ModelOrigin.fixed && !ModelOrigin.placed) MoveOrigin(OriginFor(absolute), false);
  KeepViewPlace(ViewAxis::kX, absolute.real(), ModelOrigin.x);
  KeepViewPlace(ViewAxis::kY, absolute.imag(), ModelOrigin.y);
  return {absolute.real() - ModelOrigin.x, absolute.imag() - ModelOrigin.y};
}

double ToModelX(double x) { return x - ModelOrigin.x; }
double ToModelY(double y) { return y - ModelOrigin.y; }

std::complex<double> FromModel(std::complex<double> relative) {
  return {relative.real() + ModelOrigin.x, relative.imag() + ModelOrigin.y};
}

double FromModelX(double x) { return x + ModelOrigin.x; }
double FromModelY(double y) { return y + ModelOrigin.y; }

}  // namespace engine
