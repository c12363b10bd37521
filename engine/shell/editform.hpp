// Fixed-width numeric edit forms of the engine's text output.
//
// Forms: Ew.d   mantissa 0.ddd, exponent letter E      (E13.5 of 123.45 -> "  0.12345E+03")
//        1PEw.d one non-zero digit before the point    (1PE13.5 of 123.45 -> "  1.23450E+02")
//        Dw.d, 1PDw.d   the same with the letter D: only in the text records of files whose readers
//               take that letter (the layout export); Python, numpy and pandas refuse it, so every
//               line printed for the user, listings and echo files included, uses the E forms
//        Fw.d   fixed point; Iw integer; Aw text
// A field too narrow for the value is w stars. A three-digit exponent drops its letter
// ("0.12345+100"). Zero and minus zero print without a sign. Numbers are always written
// with the C locale's decimal point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Ew.d; scale 1 gives the 1P form.
std::string FmtE(double v, int w, int d, int scale = 0);
// Dw.d; scale 1 gives the 1P form. For file records only (see above).
std::string FmtD(double v, int w, int d, int scale = 0);
// Fw.d
std::string FmtF(double v, int w, int d);
// Iw
std::string FmtI(long long v, int w);
// Aw: a longer text keeps its first w characters, a shorter one is right-aligned.
std::string FmtA(std::string_view s, int w);
// 1PE13.5, the commonest real field of the menus and check reports.
inline std::string FmtE13(double v) { return FmtE(v, 13, 5, 1); }

// How many values that are not finite (NaN, infinities) the forms have written on this thread,
// ever: the terminal tells a line that shows one by it.
std::uint64_t NonFiniteFieldCount();

// A real in a form given as text: "E14.6", "1PE13.5", "D13.5", "1PD23.15", "F10.3".
// An unknown form is a programming error and aborts.
std::string EditReal(std::string_view form, double v);

}  // namespace engine
