// Plan positions as they leave the engine in text: listings for the user and the save lines read
// back as commands. A position leaves absolute (the model origin added back, in double).
//
// Listings: a position keeps its listing's Ew.d field (1P or plain) while that form
// shows it within kPositionPrintTolerance (round values, and most positions under 1e3 m in 1PE13.5).
// Otherwise it is written in fixed point in the same width, with three decimals, or two where three
// do not fit after one blank; a field too narrow for two decimals (12 wide at x <= -1e7, 13 wide
// beyond 1e8) becomes one blank and the F.2 text, wider than the field, and a line that then passes
// the written width wraps (SayPositionLine); every other line keeps its width.
//
// Save lines: a value in 1PE13.5 where that reads back as the value held, otherwise one blank and
// the fewest digits of the 1P E form that do: 9 significant digits at most for a single, 17 for a
// double. A position reads back, less the origin and rounded to single, as the position held
// (exactly from 2 cm off the origin on; closer, within 1e-9 m: the double of the absolute position
// cannot carry every bit of so small a single).
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A printed position lies within this of the position it shows: it gives it to the millimetre, as
// typed (the model holds a position to well under a millimetre).
inline constexpr double kPositionPrintTolerance = 0.0005;

// [SECTION] Listings
// An absolute position in the listing field Ew.d (scale 1: 1PEw.d).
std::string PositionField(double absolute, int w, int d, int scale = 1);
// A stored (relative) x or y, the origin added back, in the field Ew.d.
std::string PositionX(double relative, int w = 13, int d = 5, int scale = 1);
std::string PositionY(double relative, int w = 13, int d = 5, int scale = 1);
// A stored (relative) point as x and y fields.
std::string PositionXY(std::complex<double> relative, int w = 13, int d = 5, int scale = 1);
// A stored (relative) position as "x,y" in a message: each in 1PE13.5, leading blanks dropped.
std::string PositionInText(std::complex<double> relative);
// A figure in a message: v with `digits` significant digits (the %G form).
std::string FigureText(double v, int digits);
inline std::string PositionXY(std::complex<float> relative, int w = 13, int d = 5, int scale = 1) {
  return PositionXY(std::complex<double>(relative.real(), relative.imag()), w, d, scale);
}
// A text split at blanks into lines of the written width at most, each line after the first
// indented by four blanks; a word longer than a line is cut at the width.
std::vector<std::string> WrappedLines(std::string_view text);
// Writes text on a channel as Say does, in the lines WrappedLines makes of it.
void SayWrapped(std::int32_t channel, std::string_view text);
// How many characters the position fields (count fields of width w) take beyond their width.
std::size_t WidenedBy(const std::string& fields, int w, int count);
// A listing line with position fields: as Say writes it, unless a field was widened (widened > 0),
// then as SayWrapped writes it.
void SayPositionLine(std::int32_t channel, std::string_view text, std::size_t widened);
// Says on the message channel that a data point typed at z (stored, relative) replaces the one of
// its set typed at that place before: "THE POINT AT x y REPLACES THE ONE TYPED THERE BEFORE".
void SayPointReplaced(std::complex<double> relative);

// [SECTION] Save lines
std::string SaveSingle(float v);
std::string SaveDouble(double v);
// A stored (relative) x or y, written absolute.
std::string SavePositionX(float relative);
std::string SavePositionY(float relative);

// [SECTION] Layout exports
// A stored (relative) point, absolute, as the layout export's pair of 1PD23.15 fields (17 digits:
// every double reads back).
std::string LayoutPositionXY(std::complex<double> relative);

}  // namespace engine
