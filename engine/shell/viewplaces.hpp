// Exact places of views. A view position (a window corner, the section line, ...) is stored as a
// single relative to the model origin; where that single loses more than kViewKeepError of the
// position, the absolute position is kept here in double beside it, so that a move of the origin
// re-expresses the view from where it was given and listings and files show it as given. An entry
// is found by its axis, the origin it was held from and the single it gave: a slot written since
// with another value finds none and is taken as the single it holds.
#pragma once

namespace engine {

// Below it a single's loss is not kept.
inline constexpr double kViewKeepError = 1.0e-3;
// Entries kept; the oldest goes first.
inline constexpr int kViewPlaces = 4096;

enum class ViewAxis { kX, kY };

// The single of a view at absolute on axis held from origin; the position is kept when the single
// loses more than kViewKeepError of it.
float HoldViewAt(ViewAxis axis, double absolute, double origin);
// The absolute position of the view single v held from origin: as kept, else origin + v.
double ViewAbsoluteAt(ViewAxis axis, float v, double origin);
// Keeps absolute for the single of absolute - origin, when that single loses more than
// kViewKeepError of it.
void KeepViewPlace(ViewAxis axis, double absolute, double origin);
// A view single held from the model origin as the relative position it stands for: as kept, else
// the single.
double ViewX(float v);
double ViewY(float v);
// Moves a view single on axis held from origin from to the model origin, from its kept place.
void MoveView(float& v, ViewAxis axis, double from);
// Drops the entries held from origins other than (x, y): the views were moved from them.
void KeepViewPlacesFrom(double x, double y);
// Drops everything kept (a model reset).
void ForgetViewPlaces();

}  // namespace engine
