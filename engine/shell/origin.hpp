// The model origin: every plan position the engine stores is held relative to one origin kept in
// double, and has the origin added back, in double, wherever it leaves the engine (listings, files,
// the front end's doors). Stored positions stay single precision, but relative to the origin they
// keep centimetres at map coordinates.
//
// Rule: the first absolute position taken into a model after a clear fixes the origin: the nearest
// whole kilometre (in x and in y) when the position lies more than 2 km from (0, 0), otherwise
// (0, 0), so a model near (0, 0) is held exactly as it is given. Nothing moves it while the model
// holds positions; ClearModel (RESE, READ) clears it; a file that carries an origin sets it.
// Values that are not plan positions (radii, widths, lengths, window sizes, spacings, elevations,
// heads) are never shifted.
#pragma once

#include <complex>

namespace engine {

inline constexpr double kOriginFreeRadius = 2000.0;  // within it the origin stays (0, 0)
inline constexpr double kOriginUnit = 1000.0;        // the origin is a whole number of these

struct ModelOriginData {
  double x = 0.0;
  double y = 0.0;
  bool fixed = false;  // set by the first position taken or by SetModelOrigin
};
// Tables and settings of shell/origin.cpp; ClearModel clears it (ResetModelOrigin).
extern ModelOriginData ModelOrigin;

void ResetModelOrigin();
// Fixes the origin at (x, y) as given (a file's origin, a test's set-up).
void SetModelOrigin(double x, double y);
// Fixes the origin from an absolute position by the rule above; nothing when it is fixed.
void FixModelOrigin(std::complex<double> absolute);
// The origin once fixed; before, the one the rule would fix from this position (nothing is fixed).
std::complex<double> OriginFor(std::complex<double> absolute);
bool ModelOriginIsZero();

// Absolute to relative, in double; ToModel fixes the origin first when it is not fixed.
std::complex<double> ToModel(std::complex<double> absolute);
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
