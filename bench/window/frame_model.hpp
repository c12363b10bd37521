// The frame bench's model as a start-up command file (it begins in the SWITCH menu): one layer in
// a 10 km square with `elements` elements of several kinds: 40% head line sinks in rows, 15%
// polygon sides (hexagons, each an inhomogeneity with its own permeability zone), the 50 curved
// segments of one open geometry string (the window takes no longer string), and given wells at
// seeded random places for the rest.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace bench_support {

inline std::string FrameModelStartup(int elements) {
  std::string s = "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\n";
  char line[160];
  const int lineSinks = 2 * elements / 5;
  const int polygons = (3 * elements / 20) / 6;
  const int stringSegments = std::min(50, elements - lineSinks - 6 * polygons);
  const int wells = elements - lineSinks - 6 * polygons - stringSegments;

  // Hexagons on a grid in the square's middle band, a zone each.
  const int columns = 25;
  for (int p = 0; p < polygons; ++p) {
    const double cx = 400.0 + 380.0 * (p % columns), cy = 3000.0 + 380.0 * (p / columns);
    std::snprintf(line, sizeof line, "POLY\nINPUT P%d\n", p + 1);
    s += line;
    for (int k = 0; k < 6; ++k) {
      const double a = k * 3.14159265358979 / 3.0;
      std::snprintf(line, sizeof line, "%.3f %.3f\n", cx + 150.0 * std::cos(a), cy + 150.0 * std::sin(a));
      s += line;
    }
    s += "RETU\n";
    std::snprintf(line, sizeof line, "PERM %.3f %.3f %d\n", cx, cy, 5 + p % 20);
    s += line;
  }
  s += "RETU\n";

  s += "WELL\nGIVE\n";
  std::mt19937 random(20261213u);
  auto coordinate = [&] { return 10000.0 * static_cast<double>(random()) / 4294967296.0; };
  for (int i = 0; i < wells; ++i) {
    const double x = coordinate(), y = coordinate();
    std::snprintf(line, sizeof line, "%.3f %.3f 10 0.3\n", x, y);
    s += line;
  }
  s += "RETU\nRETU\n";

  s += "LINE\nHEAD\n";
  for (int i = 0; i < lineSinks; ++i) {
    const int row = i / 100, k = i % 100;
    const double y = -200.0 - 60.0 * row;
    std::snprintf(line, sizeof line, "%d %.1f %d %.1f %d\n", 100 * k, y, 100 * (k + 1), y, 10 + row % 3);
    s += line;
  }
  s += "RETU\nRETU\n";

  if (stringSegments > 0) {
    // Curved segments: the first its start, each its middle and end point.
    s += "STRING\nOPEN\nINPU S1\n";
    auto point = [&](double t) {
      std::snprintf(line, sizeof line, "%.3f %.3f\n", 500.0 + 9000.0 * t, 9000.0 + 300.0 * std::sin(12.0 * t));
      s += line;
    };
    for (int i = 0; i < stringSegments; ++i) {
      s += "CU\n";
      if (i == 0) point(0.0);
      point((i + 0.5) / stringSegments);
      point(static_cast<double>(i + 1) / stringSegments);
    }
    s += "RETURN\nRETU\n";
  }
  s += "WIND -500 -2500 10500 10500\n";
  return s;
}

}  // namespace bench_support
