// Straight walls, cracks and resistance strings in uniform flow, each entered as a curvilinear
// string with and without tip segments: the control report's two columns agree within 1 % of the
// largest value at every control point, the ends included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinear.hpp"
#include "engine/field/headleak.hpp"
#include "engine/solver/state.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

// k = 10, H = 10; uniform flow Q0 = 1 along x; reference head 100 far upstream.
const Lines kField = {"aqui", "perm 10", "thic 10", "base 0", "retu", "give", "unif 1 0",
                      "retu", "refe", "-200 30 100", "retu"};

std::string Pair(Cd z) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10f %.10f", z.real(), z.imag());
  return buf;
}

// STRING lines of an open straight string LINE from a to b in n segments, the end ones tips or not.
Lines Straight(Cd a, Cd b, int n, bool tips) {
  Lines out = {"string", "open", "inpu LINE"};
  for (int k = 0; k < n; ++k) {
    const Cd z1 = a + (b - a) * (double(k) / n), z2 = a + (b - a) * (double(k + 1) / n);
    const bool tip = tips && (k == 0 || k + 1 == n);
    out.push_back(tip ? "t" : "cu");
    if (k == 0) out.push_back(Pair(z1));
    if (!tip) out.push_back(Pair(0.5 * (z1 + z2)));
    out.push_back(Pair(z2));
  }
  out.insert(out.end(), {"r", "retu"});
  return out;
}

// The last control report's rows: the two columns that the condition sets equal.
std::vector<std::pair<double, double>> ControlColumns(const std::vector<std::string>& out, bool resistance) {
  std::vector<std::pair<double, double>> rows;
  bool inReport = false;
  for (const std::string& line : out) {
    if (line.rfind("CONTROL: CURVILINEAR", 0) == 0) {  // the last report of the session's lines
      inReport = true;
      rows.clear();
    }
    if (!inReport || line.empty() || line[0] != ' ') continue;
    std::istringstream in(line);
    std::vector<double> v;
    std::string word;
    while (in >> word) {
      try {
        v.push_back(std::stod(word));
      } catch (...) {
        v.clear();
        break;
      }
    }
    if (v.size() == 5) rows.emplace_back(v[3], v[4]);
    if (resistance && v.size() == 6) rows.emplace_back(v[4], v[5]);
  }
  return rows;
}

struct Case {
  const char* name;
  Cd a, b;           // the string's ends
  const char* type;  // CUREL type word
  const char* data;  // its data after the position, at both ends
};

const Case kCases[] = {
    {"leaky wall across the flow", Cd(0, -10), Cd(0, 10), "leak", "5 1 0.2"},
    {"crack along the flow", Cd(-10, 0), Cd(10, 0), "crac", "50 1 0.3"},
    {"resistance string across the flow", Cd(0, -10), Cd(0, 10), "resi", "5 97 2"},
};

TEST(SlitReference, CurvilinearStringsMeetTheirConditionsAtEveryControlPoint) {
  for (const Case& c : kCases) {
    for (const bool tips : {false, true}) {
      const std::string at = std::string(c.name) + (tips ? ", tips" : ", no tips");
      CuReset();
      StringReset();
      const bool resistance = std::string(c.type) == "resi";
      Lines lines = kField;
      const Lines geometry = Straight(c.a, c.b, 4, tips);
      lines.insert(lines.end(), geometry.begin(), geometry.end());
      lines.insert(lines.end(), {"cure", "dof 12", "stri LINE", c.type, "boun", Pair(c.a) + " " + c.data,
                                 Pair(c.b) + " " + c.data, "ret", "retu", "solv", "check", "cure",
                                 std::string("rang ") + c.type + " 1", "cont", "retu", "retu", "stop"});
      const auto out = testing_support::RunScript(lines);
      ASSERT_GT(SolPassCount(), 0) << at;
      const auto rows = ControlColumns(out, resistance);
      ASSERT_EQ(static_cast<std::int32_t>(rows.size()), CuGetNumCp(1)) << at;
      double largest = 0.0;
      for (const auto& r : rows) largest = std::max({largest, std::abs(r.first), std::abs(r.second)});
      ASSERT_GT(largest, 0.0) << at;
      for (const auto& r : rows) EXPECT_NEAR(r.first, r.second, 0.01 * largest) << at;
    }
  }
}

}  // namespace
}  // namespace engine
