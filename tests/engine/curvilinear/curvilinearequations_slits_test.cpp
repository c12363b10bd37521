// Straight walls, cracks and resistance strings in uniform flow, each entered as a curvilinear
// string with and without tip segments: the control report's two columns agree within 1 % of the
// largest value at every control point, the ends included, and a wall or a crack gives the heads
// of the double-root element of the same kind and resistance (whose solution the closed-form slit
// cases pin) within 1 % of the head jump across it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/headleak.hpp"
#include "engine/model/state.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace curvilinearequations_slits_test {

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
  const char* droot; // DROOT data line of the element of the same kind and resistance, or none
};

const Case kCases[] = {
    {"leaky wall across the flow", Cd(0, -10), Cd(0, 10), "leak", "5 1 0.2", "0 -10 0 10 5 1 0.2"},
    {"crack along the flow", Cd(-10, 0), Cd(10, 0), "crac", "50 1 0.3", "-10 0 10 0 50 1 0.3"},
    {"resistance string across the flow", Cd(0, -10), Cd(0, 10), "resi", "5 97 2", nullptr},
};

// Twenty points half a metre off the element, ten on each side.
std::vector<Cd> HeadPoints(const Case& c) {
  std::vector<Cd> points;
  const Cd n = Cd(0, 1) * (c.b - c.a) / std::abs(c.b - c.a);
  for (int k = 0; k < 10; ++k) {
    const Cd along = c.a + (c.b - c.a) * ((k + 0.5) / 10.0);
    points.push_back(along + 0.5 * n);
    points.push_back(along - 0.5 * n);
  }
  return points;
}

TEST(SlitReference, CurvilinearStringsMeetTheirConditionsAtEveryControlPoint) {
  for (const Case& c : kCases) {
    std::vector<double> reference;  // the double-root element's heads
    if (c.droot != nullptr) {
      CuReset();
      StringReset();
      DrReset();
      Lines lines = kField;
      lines.insert(lines.end(), {"droo", "cont 9", c.type, c.droot, "retu", "solv", "stop"});
      testing_support::RunScript(lines);
      ASSERT_EQ(DrootData.count, 1) << c.name;
      ASSERT_GT(SolPassCount(), 0) << c.name;
      for (const Cd z : HeadPoints(c)) reference.push_back(HeadAtD(1, z));
      DrReset();
    }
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
      if (resistance) {  // the iteration's accuracy value: the largest relative leakage mismatch
        std::string check;
        for (const auto& l : out) {
          if (l.rfind("CU REQUIRED ACCURACY", 0) == 0) check = l;
        }
        ASSERT_FALSE(check.empty()) << at;
        EXPECT_LE(std::stod(check.substr(check.size() - 13)), 0.01) << check;
      }
      if (reference.empty()) continue;
      // Heads on both sides within 1 % of what the element changes: the largest head jump across
      // a wall; for a crack, across which the head is continuous, the largest departure from the
      // undisturbed flow's head 100 - 0.01 (x + 200).
      const std::vector<Cd> points = HeadPoints(c);
      double scale = 0.0;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const double undisturbed = 100.0 - 0.01 * (points[i].real() + 200.0);
        if (i % 2 == 0) scale = std::max(scale, std::abs(reference[i] - reference[i + 1]));
        if (std::string(c.type) == "crac") scale = std::max(scale, std::abs(reference[i] - undisturbed));
      }
      ASSERT_GT(scale, 1e-3) << at;
      for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(HeadAtD(1, points[i]), reference[i], 0.01 * scale) << at << " at " << points[i];
      }
    }
  }
}

}  // namespace curvilinearequations_slits_test
}  // namespace engine
