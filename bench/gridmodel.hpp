// The grid benchmark's model as console lines: one layer, 200 wells at seeded random places in a
// 10 km square, two rows of 50 head-specified line sinks, solved, and the plot window around it.
#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace bench_support {

inline std::vector<std::string> GridModelScript() {
  std::vector<std::string> s = {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "-5000 5000 11", "retu",
                                "well", "give"};
  std::mt19937 random(20240611u);
  auto coordinate = [&] { return 10000.0 * static_cast<double>(random()) / 4294967296.0; };
  char line[128];
  for (int i = 0; i < 200; ++i) {
    const double x = coordinate(), y = coordinate();
    std::snprintf(line, sizeof line, "%.3f %.3f 10 0.3", x, y);
    s.push_back(line);
  }
  s.insert(s.end(), {"retu", "retu", "line", "head"});
  for (int i = 0; i < 100; ++i) {
    const int row = i / 50, k = i % 50;
    std::snprintf(line, sizeof line, "%d %d %d %d %d", 200 * k, row == 0 ? -1000 : 11000, 200 * (k + 1),
                  row == 0 ? -1000 : 11000, row == 0 ? 10 : 12);
    s.push_back(line);
  }
  s.insert(s.end(), {"retu", "retu", "solv", "wind -500 -500 10500 10500", "stop"});
  return s;
}

}  // namespace bench_support
