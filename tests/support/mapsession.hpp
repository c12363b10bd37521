// Whole sessions through the main menu for engine tests, typed at map coordinates: the lines end
// with STOP, the model stays for the next session; a place is written as "x y" about a map origin.
#pragma once

#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/script.hpp"

namespace testing_support {

// Runs the lines and STOP as one session; the console lines it printed.
inline std::vector<std::string> StopSession(std::vector<std::string> lines) {
  lines.push_back("STOP");
  return RunScript(lines);
}

// "x y" of the point (x, y) about the origin o, to the millimetre.
inline std::string MapPlace(std::complex<double> o, double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f %.3f", o.real() + x, o.imag() + y);
  return text;
}

}  // namespace testing_support
