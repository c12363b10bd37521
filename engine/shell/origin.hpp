// The model origin: every plan position the engine stores is held relative to one origin kept in
// double, and has the origin added back, in double, wherever it leaves the engine (listings, files,
// the front end's doors). Stored positions stay single precision, but relative to the origin they
// keep centimetres at map coordinates.
//
// Rule: the first absolute position of an element that enters the model after a clear (an element,
// an aquifer polygon or point, ...) fixes the origin for the time being: the nearest whole kilometre (in x and in y)
// when the position lies more than 2 km from (0, 0), otherwise (0, 0), so a model near (0, 0) is
// held exactly as it is given. Positions that add nothing to the model (windows, query points,
// trace, section and map settings: taken inside a ViewPositions scope) never fix it; while it is
// free the first of them places it by the same rule, and the fix later re-expresses what they left
// held (ReexpressViews). A reference point (taken inside a FreeModelPositions scope) does not fix it
// either: it places a free origin as a view does, and its family keeps the position as typed, to
// hold it again from the origin the elements fix (ReexpressModelPositions). A line that fixes or
// places the origin from a model position and stores none (a refused data line) leaves the origin
// as it found it; the far-position warning of a line is said once the line was taken.
// The model's first use (a solve, an evaluation, a save: SettleModelOrigin) settles it where the
// model's elements lie: the rule's origin for the median of their positions (x and y apart), so a
// lone far element typed first does not decide where the rest is held. Every family then holds its
// positions again from the settled origin, those held in single from the exact place they were
// typed at (kept with the slot that holds them: KeepTypedPlace), and builds its derived geometry
// again. Nothing moves a settled origin; a
// model position it cannot hold to about a centimetre (kOriginHoldLimit) is taken with one warning,
// when the origin settles or when the line that typed it ends, that names the accuracy left.
// ClearModel (RESE, READ) clears it; a file that carries a model or an origin settles it.
// Values that are not plan positions (radii, widths, lengths, window sizes, spacings, elevations,
// heads) are never shifted.
#pragma once

#include <complex>
#include <cstdint>

namespace engine {

inline constexpr double kOriginFreeRadius = 2000.0;  // within it the origin stays (0, 0)
inline constexpr double kOriginUnit = 1000.0;        // the origin is a whole number of these
// Within it of the origin (in x and in y) a single holds a position to 1/128 m.
inline constexpr double kOriginHoldLimit = 131072.0;
inline constexpr const char* kFarFromOrigin1 = "+++POSITIONS FAR FROM THE MODEL ORIGIN X,Y:";
inline constexpr const char* kFarFromOrigin2 = "+++ARE HELD TO ABOUT";
inline constexpr const char* kFarFromOrigin3 = " M ONLY (SINGLE PRECISION)+++";

struct ModelOriginData {
  double x = 0.0;
  double y = 0.0;
  bool fixed = false;   // set by the first model position taken or by SetModelOrigin
  bool placed = false;  // free, placed by a view position: held views are relative to it
  bool warned = false;  // the far-position warning was given for this model
  bool settled = false;  // moves no more: settled at the model's first use, or set
};
// Tables and settings of shell/origin.cpp; ClearModel clears it (ResetModelOrigin).
extern ModelOriginData ModelOrigin;

void ResetModelOrigin();
// Fixes the origin at (x, y) as given (a file's origin, a test's set-up).
void SetModelOrigin(double x, double y);
// Fixes the origin from an absolute position by the rule above; nothing when it is fixed.
void FixModelOrigin(std::complex<double> absolute);
// A free origin, placed at (x, y) for the views a file holds relative to it.
void PlaceModelOrigin(double x, double y);
// Settles a fixed origin at the model's first use (see the rule above); nothing when it is settled
// or no element holds a position. Runs between commands, never while the field is evaluated.
void SettleModelOrigin();
// Moves an origin that is not settled to `to`, every position the model and its views hold held
// again from it (the settle's move; tests call it directly).
void MoveModelOrigin(std::complex<double> to);

// One move of the origin, from `from` to `to`, as the families see it: each holds its positions
// again through it and builds what it derives from them again.
class OriginMove {
 public:
  OriginMove(std::complex<double> from, std::complex<double> to);
  std::complex<double> from() const { return from_; }
  std::complex<double> to() const { return to_; }
  // A position held in single relative to `from`, held again relative to `to`: from the place its
  // slot was typed at (KeepTypedPlace), when it was since the model was cleared; otherwise from its
  // single. The slot is the family's table entry itself, never a copy.
  std::complex<float> Single(const std::complex<float>& held) const;
  // The absolute place of a position held in single (as typed, when it was).
  std::complex<double> Exact(const std::complex<float>& held) const;
  // A widened single held in double: held again as Single holds a single when its slot was typed;
  // otherwise moved in double.
  std::complex<double> WidenedSingle(const std::complex<double>& held) const;
  // A position held in double.
  std::complex<double> Double(std::complex<double> held) const { return held + (from_ - to_); }
  void Double(double& x, double& y) const;

 private:
  std::complex<double> from_, to_;
};

// Typed places. A family that stores a typed position in single (or a widened single in double)
// keeps, with the slot of its table that holds it, the position as read (relative, double): a move
// of the origin before the settle holds that slot again from there, so positions closer than a
// single's spacing stay apart. A place counts while its slot holds what it was stored as, from the
// same origin; whatever is written to the slot afterwards is taken as its value. Nothing is kept
// once the origin is settled.
void KeepTypedPlace(const std::complex<float>& slot, std::complex<double> relative);
void KeepTypedPlace(const std::complex<double>& slot, std::complex<double> relative);
// The slot `to` (already written with the value of `from`) takes the typed place of `from`.
void CopyTypedPlace(const std::complex<float>& to, const std::complex<float>& from);
void CopyTypedPlace(const std::complex<double>& to, const std::complex<float>& from);
// Two slots whose values were swapped swap their typed places.
void SwapTypedPlaces(const void* a, const void* b);
// Slot k of n takes the typed place of slot order[k] (0-based: the slots' values were so reordered).
void ReorderTypedPlaces(const void* const* slots, const int* order, int n);
// A slot's position relative to the present origin: as typed, when kept; otherwise its value.
std::complex<double> HeldExactly(const std::complex<float>& slot);
std::complex<double> HeldExactly(const std::complex<double>& slot);
// A slot's map position as the front end takes it: where it was typed, when kept (so that what a
// file or the front end gave comes back as given, whatever origin holds it for the time being);
// otherwise its single from the present origin. Typed: whether the typed place was kept.
std::complex<double> MapPlaceOf(const std::complex<float>& slot, bool* typed = nullptr);

// The origin once fixed; before, the one the rule would fix from this position (nothing is fixed).
std::complex<double> OriginFor(std::complex<double> absolute);
// The origin the rule gives for this position, whatever the model holds.
std::complex<double> RuleOrigin(std::complex<double> absolute);
bool ModelOriginIsZero();

// A model position held relative to the origin farther than kOriginHoldLimit: the warning, once for
// the model.
void WarnIfFarFromOrigin(std::complex<double> relative);
// Absolute to relative, in double. A model position (outside a ViewPositions scope) fixes the
// origin first when it is not fixed; a view position places a free origin that is not placed.
std::complex<double> ToModel(std::complex<double> absolute);
// Absolute to relative for a position that adds nothing to the model, whatever the scope.
std::complex<double> ToView(std::complex<double> absolute);
// While one lives, the positions read (ToModel, the readers' GetPosition family) are views.
class ViewPositions {
 public:
  ViewPositions();
  ~ViewPositions();
  ViewPositions(const ViewPositions&) = delete;
  ViewPositions& operator=(const ViewPositions&) = delete;
};
// While one lives, the model positions read (ToModel) do not fix the origin: a free one is placed
// by them. The last position taken in it is kept as typed (absolute, double).
class FreeModelPositions {
 public:
  FreeModelPositions();
  ~FreeModelPositions();
  FreeModelPositions(const FreeModelPositions&) = delete;
  FreeModelPositions& operator=(const FreeModelPositions&) = delete;
  std::complex<double> last() const { return last_; }

 private:
  friend std::complex<double> ToModel(std::complex<double> absolute);
  FreeModelPositions* outer_;
  std::complex<double> last_{};
};
// The lines of the command reader: ParseLine begins one, the menu frame ends it once the line was
// done (the next ParseLine ends it too). A line is refused when a refusal of it is said
// (RefuseModelLine: a slip, its menu's report of its flags) or its menu's flags are left set at its
// end. Ending a refused line that fixed or placed the origin from a model position and stored none
// puts the origin back as the line found it; the far-position warning of a line is said when it
// ends, unless it was refused.
void BeginModelLine();
void RefuseModelLine();
void EndModelLine();
// Defined by the model-wide dispatch: the number of model positions the model holds.
std::int32_t ModelPositionCount();
// Defined by the model-wide dispatch: the largest |x| or |y| of them, relative (0 for none).
double ModelPositionsReach();
// Defined by the model-wide dispatch: calls f for every plan position of an element the model holds
// (reference points aside), relative to the origin (as typed, where kept: HeldExactly), with
// whether it is held in single.
void ForEachElementPosition(void (*f)(std::complex<double> held, bool single, void* data), void* data);
// Defined by the model-wide dispatch: every family holds its positions again through the move and
// builds its derived geometry again (MoveModelOrigin, which has already moved the origin).
void MoveModelPositions(const OriginMove& move);
// Defined by the model-wide dispatch: holds the positions kept as typed (the reference points)
// again from the present origin; returns the largest of them, relative, in x or y (0 for none).
double ReexpressModelPositions();
// Defined by the model-wide dispatch: the model positions held while the origin is free (the
// reference points of a file read with a free origin) are kept at their places on the map, as the
// origin now holds them, to be held again from there as typed ones are.
void KeepFreeModelPositions();
// Defined by the model-wide dispatch: adds (dx, dy) to every view position held (the plot, grid
// and superblock windows, the section line, the map) when a placed origin moves by -(dx, dy).
void ReexpressViews(double dx, double dy);
// The same for one coordinate (the origin is not fixed by these).
double ToModelX(double x);
double ToModelY(double y);
// Relative to absolute, in double.
std::complex<double> FromModel(std::complex<double> relative);
inline std::complex<double> FromModel(std::complex<float> relative) {
  return FromModel(std::complex<double>(relative.real(), relative.imag()));
}
double FromModelX(double x);
double FromModelY(double y);

}  // namespace engine
