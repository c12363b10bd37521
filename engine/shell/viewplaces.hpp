// Exact places of views. A view position (a window corner, the section line, ...) is stored as a
// single relative to the model origin; where that single loses more than kViewKeepError of the
// position, the absolute position is kept here in double beside it, so that a move of the origin
// re-expresses the view from where it was given and listings and files show it as given. A place
// typed into a slot is kept with the slot (the float that holds it): it counts while the slot still
// holds the single it was stored as, from the same origin, so two slots whose singles coincide keep
// their own places. A slot with no place of its own is found by its axis, the origin it was held
// from and its single, among the places kept by ToView; a slot written since with another value
// finds none and is taken as the single it holds.
#pragma once

namespace engine {

// Below it a single's loss is not kept.
inline constexpr double kViewKeepError = 1.0e-3;
// Entries kept by value; the oldest goes first.
inline constexpr int kViewPlaces = 4096;

enum class ViewAxis { kX, kY };

// Keeps absolute for the single of absolute - origin, when that single loses more than
// kViewKeepError of it (a view position read before its slot is known).
void KeepViewPlace(ViewAxis axis, double absolute, double origin);
// The slot, already written with the single of relative (relative to the model origin), keeps
// relative's place when the single loses more than kViewKeepError of it; otherwise it keeps none.
void KeepViewPlace(const float& slot, ViewAxis axis, double relative);
// The slot `to` (already written with the value of `from`) takes the place of `from`.
void CopyViewPlace(const float& to, const float& from);
// A view slot held from the model origin as the relative position it stands for: as kept, else
// the single.
double ViewX(const float& slot);
double ViewY(const float& slot);
// Moves a view slot on axis held from origin from to the model origin, from its kept place.
void MoveView(float& v, ViewAxis axis, double from);
// Drops the entries held from origins other than (x, y): the views were moved from them.
void KeepViewPlacesFrom(double x, double y);
// Drops everything kept (a model reset).
void ForgetViewPlaces();

}  // namespace engine
