// Double-root equations, solved through the normal solve: walls, cracks, drains and canals in
// uniform flow against the closed forms of flow past a slit of length 2a (Omega = -Q0 sqrt(z^2 + a^2)
// across the flow, -Q0 sqrt(z^2 - a^2) along it, the flow unchanged where the element is already a
// streamline or an equipotential), heads and discharges included; the control points of each kind.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/curvilinear/droot.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/state.hpp"
#include "tests/engine/solver/support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace drootequations_test {

using Cd = std::complex<double>;

// Confined layer: k = 10, H = 20, base 0, so Phi = 200 (h - 10); uniform flow Q0 = 1 along x
// (Omega = -z); reference head 30 at (200, 300); half-length a = 10.
constexpr double kQ0 = 1.0;
constexpr double kA = 10.0;
const Cd kRef(200.0, 300.0);
const std::vector<std::string> kModel = {"aquifer", "perm 10", "thick 20", "base 0", "retu", "give", "unif 1 0",
                                         "retu",    "refe",    "200 300 30", "retu"};

// The slit's effect: across (+1) the flow, along it (-1), or none (0): Omega = -Q0 z sqrt(1 + s a^2/z^2),
// the root principal (its cut is the slit).
Cd ExactOmega(int s, Cd z) { return -kQ0 * z * std::sqrt(1.0 + static_cast<double>(s) * kA * kA / (z * z)); }
Cd ExactW(int s, Cd z) { return kQ0 / std::sqrt(1.0 + static_cast<double>(s) * kA * kA / (z * z)); }
double ExactHead(int s, Cd z) {
  const double c = 200.0 * (30.0 - 10.0) - ExactOmega(s, kRef).real();
  return (ExactOmega(s, z).real() + c) / 200.0 + 10.0;
}

struct SlitCase {
  const char* name;
  std::vector<std::string> droot;  // DROOT lines before RETU
  int s;
  double tolerance;  // on heads; discharges take a tenth of it
};

const std::vector<Cd> kPoints = {Cd(0.3, 5.0), Cd(-0.3, 5.0), Cd(12.0, 0.0), Cd(0.0, 12.0), Cd(25.0, -7.0),
                                 Cd(-4.0, -11.0), Cd(5.0, 0.4), Cd(5.0, -0.4), Cd(-60.0, 40.0)};

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

TEST(DrootEquations, SlitsInUniformFlowSolveToTheClosedForms) {
  // Head on a slit along the flow, where the slit's Phi is 0.
  const std::string level = Fixed((200.0 * (30.0 - 10.0) - ExactOmega(-1, kRef).real()) / 200.0 + 10.0);
  const std::vector<SlitCase> cases = {
      {"wall across, one point", {"impe", "0 -10 0 10"}, 1, 1e-4},
      {"wall across, four points", {"cont 4", "impe", "0 -10 0 10"}, 1, 1e-4},
      {"wall across with two poles", {"cont 3", "pole 2 1", "impe", "0 -10 0 10"}, 1, 1e-4},
      {"leaky wall across, high resistance", {"cont 3", "leak", "0 -10 0 10 1e7 1 0.3"}, 1, 1e-3},
      {"crack along, high transmissivity", {"cont 3", "crac", "-10 0 10 0 1e7 1 0.3"}, -1, 1e-3},
      {"drain along", {"cont 3", "drai", "-10 0 10 0"}, -1, 1e-4},
      {"canal along at the drain's level", {"cont 3", "cana", "-10 0 10 0 " + level}, -1, 1e-4},
      {"crack across", {"crac", "0 -10 0 10 1e7 1 0.3"}, 0, 1e-4},
      {"wall along", {"cont 2", "impe", "-10 0 10 0"}, 0, 1e-4},
  };
  for (const SlitCase& c : cases) {
    DrReset();
    std::vector<std::string> lines = kModel;
    // The menu keeps its settings from session to session: every case starts from one point, no poles.
    lines.insert(lines.end(), {"droo", "cont 1", "pole 0 1"});
    lines.insert(lines.end(), c.droot.begin(), c.droot.end());
    lines.insert(lines.end(), {"retu", "solv", "stop"});
    testing_support::RunScript(lines);
    ASSERT_EQ(DrootData.count, 1) << c.name;
    ASSERT_GT(SolPassCount(), 0) << c.name;
    for (const Cd z : kPoints) {
      EXPECT_NEAR(HeadAtD(1, z), ExactHead(c.s, z), c.tolerance) << c.name << " at " << z;
      Cd w;
      DischargeAtD(w, 1, z);
      const Cd we = ExactW(c.s, z);
      EXPECT_NEAR(w.real(), we.real(), 0.1 * c.tolerance * 200.0) << c.name << " at " << z;
      EXPECT_NEAR(w.imag(), we.imag(), 0.1 * c.tolerance * 200.0) << c.name << " at " << z;
    }
  }
}

// The slit coefficient itself: F = a_1 / zeta with a_1 = Q0 a R along the flow (crack, drain) and
// -Q0 a R across it (wall, whose Omega is -i F).
TEST(DrootEquations, SlitCoefficientIsTheClosedForm) {
  struct Case {
    std::vector<std::string> droot;
    double a1;
  };
  const std::vector<Case> cases = {{{"drai", "-10 0 10 0"}, kQ0 * kA * 2.0},
                                   {{"impe", "0 -10 0 10"}, -kQ0 * kA * 2.0},
                                   {{"rad 3", "impe", "0 -10 0 10"}, -kQ0 * kA * 3.0}};
  for (const Case& c : cases) {
    DrReset();
    std::vector<std::string> lines = kModel;
    lines.push_back("droo");
    lines.insert(lines.end(), c.droot.begin(), c.droot.end());
    lines.insert(lines.end(), {"retu", "solv", "stop"});
    testing_support::RunScript(lines);
    EXPECT_NEAR(DrootData.polyStore(1), c.a1, 1e-4 * std::abs(c.a1)) << c.droot.back();
  }
}

TEST(DrootEquations, ControlPointsOfEachKind) {
  // Three control points on (0, 0)..(10, 0) with the tolerance 0.001: inset for cracks and leaky
  // walls, end to end for canals, at the ends of three sections for drains and impermeable walls.
  struct Case {
    const char* kind;
    std::vector<double> x;
    std::int32_t type;
  };
  const std::vector<Case> cases = {{"crac 0 0 10 0 100 1 0.3", {0.01, 5.0, 9.99}, 4},
                                   {"cana 0 0 10 0 20", {0.0, 5.0, 10.0}, 1},
                                   {"leak 0 0 10 0 100 1 0.3", {0.01, 5.0, 9.99}, 3},
                                   {"drai 0 0 10 0", {10.0 / 3.0, 20.0 / 3.0, 10.0}, -1},
                                   {"impe 0 0 10 0", {10.0 / 3.0, 20.0 / 3.0, 10.0}, -2}};
  for (const Case& c : cases) {
    DrReset();
    const std::string word = std::string(c.kind).substr(0, 4);
    const std::string values = std::string(c.kind).substr(5);
    testing_support::RunScript({"droo", "cont 3", word, values, "retu", "stop"});
    SolverWork w = testing_solver::FirstBlockWork();
    std::int32_t count = 0, blockTop = 1;
    DRPZC(1, 1, count, w.cp, blockTop);
    ASSERT_EQ(count, 3) << c.kind;
    EXPECT_EQ(blockTop, 2);
    EXPECT_EQ(w.cp.blockFirstEq(2), 4);
    for (std::int32_t j = 1; j <= 3; ++j) {
      EXPECT_NEAR(w.cp.cpPosition(j).real(), c.x[static_cast<std::size_t>(j - 1)], 1e-5) << c.kind;
      EXPECT_EQ(w.cp.cpType(j), c.type) << c.kind;
    }
  }
}

}  // namespace drootequations_test
}  // namespace engine
