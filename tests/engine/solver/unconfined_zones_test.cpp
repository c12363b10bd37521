// Unconfined and dry aquifers with zones, at the origin and at map coordinates: a low-conductivity
// zone is solved within SOLV's passes (heads of a peer program, TimML 6.9.0, through the exact
// unconfined-to-confined mapping); an aquifer dry over most of the area is solved and said dry, with
// or without zones; zones over leaky area elements are not said ill-conditioned; and the solve's
// count lines count the doublets of the layers it solves.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/aquifer/well.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "engine/solver/solver.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace unconfined_zones_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

const Cd kOrigins[] = {{0.0, 0.0}, {4.5e5, 5.7e6}};

std::string At(Cd o, double x, double y) {
  return testing_support::MarkNumber(o.real() + x) + " " + testing_support::MarkNumber(o.imag() + y);
}

Lines Session(Lines lines) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  lines.push_back("STOP");
  return testing_support::RunScript(lines);
}

std::ptrdiff_t CountPrefix(const Lines& out, const std::string& prefix) {
  return std::count_if(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// k 10, H 20, base 0, uniform flow q along x, head `reference` at (-3000, 0), a head well [HW] of
// head 12 at (120, 60), and the zones (key, x0, y0, x1, y1, k).
struct Zone {
  const char* key;
  double x0, y0, x1, y1, k;
};

Lines Model(Cd o, const std::vector<Zone>& zones, double q, double reference) {
  Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25"};
  for (const Zone& z : zones) {
    s.insert(s.end(), {"POLY", std::string("INPUT ") + z.key, At(o, z.x0, z.y0), At(o, z.x1, z.y0), At(o, z.x1, z.y1),
                       At(o, z.x0, z.y1), "RETU",
                       "PERM " + At(o, z.x0 + 0.37 * (z.x1 - z.x0), z.y0 + 0.71 * (z.y1 - z.y0)) + " " +
                           testing_support::MarkNumber(z.k)});
  }
  s.insert(s.end(), {"RETU", "GIVE", "UNIF " + testing_support::MarkNumber(q) + " 0", "RETU", "REFE",
                     At(o, -3000, 0) + " " + testing_support::MarkNumber(reference), "RETU", "WELL", "HEAD",
                     At(o, 120, 60) + " 12 0.3 [HW]", "RETU"});
  return s;
}

struct Probe {
  double x, y, head;
};

// SOLV alone: one zone of k 0.5 (its first pass saw the zone dry and left heads 9.5 m off after
// three), and three zones of 20, 5 and 2, nested and side by side; references: TimML for the one
// zone (discharge 204.17), the converged solution (ITER to the doublets' floor) for the three.
TEST(UnconfinedLowConductivityZones, AreSolvedWithinSolvsPasses) {
  struct Case {
    const char* name;
    std::vector<Zone> zones;
    std::vector<Probe> probes;  // empty: the converged heads of the same model
    double discharge;           // of the head well; 0: the converged one
    double tolerance;
  };
  const Case cases[] = {
      {"one_zone_k_0.5",
       {{"ZD", 400, -400, 700, 400, 0.5}},
       {{7, 7, 13.67}, {307, 7, 13.44}, {395, 107, 13.43}, {405, 107, 13.42}, {550, 7, 12.94}, {695, 107, 12.39},
        {705, 107, 12.37}, {550, 395, 13.06}, {550, 405, 13.07}},
       204.17,
       0.012},
      {"three_zones_20_5_2",
       {{"ZA", -400, -400, 400, 400, 20}, {"ZB", -200, -200, 200, 200, 5}, {"ZD", 400, -400, 700, 400, 2}},
       {},
       0.0,
       0.01},
  };
  const std::vector<Cd> points = {{7, 7}, {195, 7}, {205, 7}, {395, 107}, {405, 107}, {550, 7}, {695, 107}, {705, 107}};
  for (const Cd o : kOrigins) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (o == kOrigins[0] ? " at the origin" : " at map coordinates"));
      std::vector<Probe> reference = c.probes;
      double discharge = c.discharge;
      if (reference.empty()) {
        Lines s = Model(o, c.zones, 0.2, 18);
        s.insert(s.end(), {"SOLV", "ITER 1E-6 0"});
        Session(s);
        for (const Cd p : points) reference.push_back({p.real(), p.imag(), HeadAtD(1, ToView(o + p))});
        discharge = WellArrays.wlDischarge(1);
      }
      Lines s = Model(o, c.zones, 0.2, 18);
      s.push_back("SOLV");
      const Lines out = Session(s);
      EXPECT_EQ(CountPrefix(out, "+++MAXIMUM ITERATIONS"), 0);
      EXPECT_EQ(CountPrefix(out, solver_msg::kDryLayer1), 0);
      for (const Probe& p : reference) {
        EXPECT_NEAR(HeadAtD(1, ToView(o + Cd(p.x, p.y))), p.head, c.tolerance) << p.x << " " << p.y;
      }
      EXPECT_NEAR(WellArrays.wlDischarge(1), discharge, 5e-4 * std::abs(discharge));
    }
  }
}

// Uniform flow 1 brings the head to the base at x = -1380 (TimML: h(-2000, 7) = 11.939, the head well
// injecting 1508.2): solved, and the solve says the layer is dry; with two zones in the dry part the
// solve goes through too (it was a singular system) and says so.
TEST(DryAquifer, IsSolvedAndSaidDryWithAndWithoutZones) {
  struct Case {
    const char* name;
    std::vector<Zone> zones;
  };
  const Case cases[] = {{"no_zones", {}},
                        {"two_zones", {{"ZA", -400, -400, 400, 400, 5}, {"ZD", 400, -400, 700, 400, 2}}}};
  for (const Cd o : kOrigins) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (o == kOrigins[0] ? " at the origin" : " at map coordinates"));
      Lines s = Model(o, c.zones, 1.0, 18);
      s.push_back("SOLV");
      const Lines out = Session(s);
      EXPECT_EQ(CountPrefix(out, "SINGULAR"), 0);
      EXPECT_EQ(CountPrefix(out, std::string(solver_msg::kDryLayer1) + "1" + solver_msg::kDryLayer2), 1);
      EXPECT_EQ(HeadAtD(1, ToView(o + Cd(550, 7))), 0.0);
      if (c.zones.empty()) {
        EXPECT_NEAR(HeadAtD(1, ToView(o + Cd(-2000, 7))), 11.939, 2e-3);
        EXPECT_NEAR(WellArrays.wlDischarge(1), -1508.2, 0.5);
      }
    }
  }
  // A wet model says nothing of it.
  Lines s = Model(kOrigins[1], {{"ZD", 400, -400, 700, 400, 0.5}}, 0.2, 18);
  s.push_back("SOLV");
  EXPECT_EQ(CountPrefix(Session(s), solver_msg::kDryLayer1), 0);
}

// Two aquifers joined by a window of 144 leaky area elements (c 500), nested zones of k 25 and 3 in
// layer 2 and wells of 400 and 300 there (heads within 0.025 m of TimML): no word of an
// ill-conditioned system (the unknowns' units differ, the conditions do not contradict).
TEST(ZonesOverLeakyAreaElements, AreNotSaidIllConditioned) {
  for (const Cd o : kOrigins) {
    SCOPED_TRACE(o == kOrigins[0] ? "at the origin" : "at map coordinates");
    Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 30", "LAYE 2", "PERM 10", "THIC 20", "BASE 0"};
    const std::pair<const char*, double> zones[] = {{"ZA", 400}, {"ZB", 200}};
    for (const auto& [key, a] : zones) {
      s.insert(s.end(), {"POLY", std::string("INPUT ") + key, At(o, -a, -a), At(o, a, -a), At(o, a, a), At(o, -a, a),
                         "RETU", "PERM " + At(o, 1, a - 30) + (a == 400 ? " 25" : " 3")});
    }
    s.insert(s.end(), {"LAYE 1", "RETU", "AREL", "LAYE 1", "BOTT", "LEAK"});
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) {
        const double x = -600 + 100 * i, y = -600 + 100 * j;
        s.push_back(At(o, x, y) + " " + At(o, x + 100, y) + " " + At(o, x + 100, y + 100) + " " + At(o, x, y + 100) +
                    " 500");
      }
    }
    s.insert(s.end(), {"RETU", "WELL", "LAYE 2", "GIVE", At(o, 120, 60) + " 400 0.3", At(o, 500, -100) + " 300 0.3",
                       "RETU", "REFE", "LAYE 1", At(o, -5000, 0) + " 100", "LAYE 2", At(o, -5000, 0) + " 100", "RETU",
                       "LAYE 1", "SOLV"});
    const Lines out = Session(s);
    EXPECT_EQ(CountPrefix(out, "E:" + std::string(solver_msg::kIllConditioned1)) +
                  CountPrefix(out, solver_msg::kIllConditioned1),
              0);
    EXPECT_LT(kSingleRoundoff * GaussElimState.conditionBound * GaussElimState.solutionGrowth, kUnreliableShare);
  }
}

// AQUI RESE to one layer: the layer-2 zone's own doublets go with the zone (the hand doublet is kept
// out), and the solve made then counts only the doublets and walls of the layer it solves.
TEST(AquiferResetToFewerLayers, CountsOnlyWhatIsKeptOutAndWhatIsSolved) {
  const Cd o = kOrigins[1];
  const Lines s = {"AQUI", "PERM 10", "THIC 10", "BASE 20", "LAYE 2", "PERM 20", "THIC 10", "BASE 0", "LAYE 1", "RETU",
                   "POLY", "INPUT SQ", At(o, -100, -100), At(o, 100, -100), At(o, 100, 100), At(o, -100, 100), "RETU",
                   "AQUI", "LAYE 2", "POLY SQ", "PERM " + At(o, 0, 0) + " 40", "LAYE 1", "RETU", "GIVE", "UNIF 0.5 0",
                   "RETU", "REFE", "LAYE 1", At(o, 1000, 0) + " 50", "LAYE 2", At(o, 1000, 0) + " 49", "LAYE 1", "RETU",
                   "LAYE 2", "DROO", "IMPE", At(o, -250, -100) + " " + At(o, -250, 100), "RETU", "DOUB", "ELEM",
                   At(o, 250, -60), At(o, 280, 40), "RETU", "LAYE 1", "AQUI", "RESE", "YES", "PERM 10", "THIC 10",
                   "BASE 20", "RETU", "SOLV"};
  const Lines out = Session(s);
  std::string said;  // the lines joined, blanks and the error channel's marks taken out
  for (const auto& l : out) said += l.substr(l.rfind("E:", 0) == 0 ? 2 : 0);
  std::erase(said, ' ');
  EXPECT_NE(said.find("(LAYE):1REFERENCEPOINT,1DOUBLET,1DOUBLE-ROOTELEMENT+++"), std::string::npos) << said;
  EXPECT_EQ(CountPrefix(out, std::string(solver_msg::kCountLine2) + "     0     0     0"), 1);
  EXPECT_EQ(CountPrefix(out, "SOLVING     1 EQUATIONS"), 1);
}

}  // namespace unconfined_zones_test
}  // namespace engine
