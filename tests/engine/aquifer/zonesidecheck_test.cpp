// The check of the zone sides after a solve: heads on both sides of every zone doublet compared
// between its control points, a zone whose sides miss said by name, layer and miss. Layouts that
// solve right say nothing; a side solved against a zone lying just beside it, and doublets too few
// for their sides, are said, at the origin and at map coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/main/mainmenu.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "engine/solver/solver.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace zonesidecheck_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;
using testing_support::MarkNumber;

const Cd kOrigin(0.0, 0.0);
const Cd kMap(4.5e5, 5.7e6);

std::string At(Cd o, double x, double y) { return MarkNumber(o.real() + x) + " " + MarkNumber(o.imag() + y); }

struct Zone {
  std::string key;
  double x0, y0, x1, y1, k;
};

// One layer k `k0`, H 20, base 0; uniform flow `flow` along x; reference 80 at (-2000, 0); zone
// doublets of `order` and `overspec` where given (0: the defaults).
Lines Model(Cd o, const std::vector<Zone>& zones, double k0, int order = 0, int overspec = 0, double flow = 0.1) {
  Lines s = {"AQUI", "PERM " + MarkNumber(k0), "THIC 20", "BASE 0", "PORO 0.25"};
  if (order > 0) s.push_back("ORDE " + std::to_string(order));
  if (overspec > 0) s.push_back("OVER " + std::to_string(overspec));
  for (const Zone& z : zones) {
    s.insert(s.end(), {"POLY", "INPUT " + z.key, At(o, z.x0, z.y0), At(o, z.x1, z.y0), At(o, z.x1, z.y1),
                       At(o, z.x0, z.y1), "RETU",
                       "PERM " + At(o, 0.5 * (z.x0 + z.x1), 0.5 * (z.y0 + z.y1)) + " " + MarkNumber(z.k)});
  }
  s.insert(s.end(), {"RETU", "GIVE", "UNIF " + MarkNumber(flow) + " 0", "RETU", "REFE", At(o, -2000, 0) + " 80", "RETU", "SOLV"});
  return s;
}

Lines Session(Lines lines) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  lines.push_back("STOP");
  return testing_support::RunScript(lines);
}

// The side check's message as one text (its wrapped lines joined), empty when not said.
std::string SideMiss(const Lines& out) {
  std::string text;
  bool in = false;
  for (const std::string& l : out) {
    if (l.rfind(doublet_msg::kSideMiss1, 0) == 0) in = true;
    if (!in) continue;
    text += (text.empty() ? "" : " ") + l.substr(l.find_first_not_of(' '));
    if (l.size() >= 3 && l.compare(l.size() - 3, 3, "+++") == 0) in = false;
  }
  return text;
}

double Head(Cd o, double x, double y) { return HeadAtD(1, ToView(o + Cd(x, y))); }

// [SECTION] Exact layouts say nothing

TEST(ZoneSideCheck, LayoutsThatSolveRightSayNothing) {
  struct Case {
    const char* name;
    std::vector<Zone> zones;
  };
  const Case cases[] = {
      {"one zone, contrast 10", {{"ZA", -200, -100, 0, 100, 100}}},
      {"two sharing a side, 0.1 and 10",
       {{"ZA", -200, -100, 0, 100, 1}, {"ZB", 0, -100, 200, 100, 100}}},
      {"nested, small beside large", {{"ZA", -200, -100, 0, 100, 3}, {"ZT", -20, -1, -10, 1, 30}}},
  };
  for (const Case& c : cases) {
    for (const Cd o : {kOrigin, kMap}) {
      const Lines out = Session(Model(o, c.zones, 10));
      EXPECT_EQ(SideMiss(out), "") << c.name << (o == kOrigin ? ", origin" : ", map");
    }
  }
}

// [SECTION] A zone a few snap radii beside the middle of a large zone's side

// A 1 cm zone 5 mm off the middle of a 200 m side (and a 0.5 m zone 10 cm off a 5 km side): the
// heads must be those of the small zone 1 m off, or the solve says the large zone's side misses.
TEST(ZoneSideCheck, SmallZoneBesideTheMiddleOfALargeSideIsRightOrSaid) {
  struct Case {
    const char* name;
    double L, size, gap, k0;
  };
  const Case cases[] = {
      {"1 cm zone 5 mm off a 200 m side", 200, 0.01, 0.005, 30},
      {"1 cm zone 5 mm off a 200 m side, background k 10", 200, 0.01, 0.005, 10},
      {"0.5 m zone 10 cm off a 5 km side", 5000, 0.5, 0.1, 30},
  };
  for (const Case& c : cases) {
    for (const Cd o : {kOrigin, kMap}) {
      const std::string what = std::string(c.name) + (o == kOrigin ? ", origin" : ", map");
      auto zones = [&](double gap) {
        return std::vector<Zone>{{"ZA", -c.L, -c.L / 2, 0, c.L / 2, 30},
                                 {"ZT", gap, -c.size / 2, gap + c.size, c.size / 2, 5}};
      };
      Session(Model(o, zones(1.0), c.k0));
      const double far[] = {Head(o, -1, 0), Head(o, c.L, 0), Head(o, -1.2 * c.L, 0)};
      const Lines out = Session(Model(o, zones(c.gap), c.k0));
      const double near[] = {Head(o, -1, 0), Head(o, c.L, 0), Head(o, -1.2 * c.L, 0)};
      const std::string said = SideMiss(out);
      bool right = true;
      for (int i = 0; i < 3; ++i) right = right && std::abs(near[i] - far[i]) < 0.01;
      if (right) continue;
      // Or the layout is refused before the solve, naming both zones.
      std::string refused;
      for (const std::string& l : out) refused += l + " ";
      if (refused.find("(ZA)") != std::string::npos && refused.find("(ZT)") != std::string::npos &&
          refused.find("SOLVED+++") != std::string::npos) {
        continue;
      }
      EXPECT_EQ(said.rfind(std::string(doublet_msg::kSideMiss1) + "1 (ZA)" + doublet_msg::kSideMiss2 + "1", 0), 0u)
          << what << ": heads " << near[0] << " for " << far[0] << ", said: " << said;
      EXPECT_NE(said.find(doublet_msg::kRemedyApart), std::string::npos) << what << ": " << said;
    }
  }
}

// [SECTION] Doublets too few for their sides

// One Chebyshev term and one control point per side on a zone of contrast 100 in uniform flow 1:
// the condition holds at the middle of each side only (heads 0.3 m apart a quarter along). Said with the remedy; the default doublets say nothing.
TEST(ZoneSideCheck, DoubletsTooFewForTheirSidesAreSaidWithTheRemedy) {
  const std::vector<Zone> zones = {{"ZA", -200, -100, 0, 100, 1000}};
  for (const Cd o : {kOrigin, kMap}) {
    const std::string what = o == kOrigin ? "origin" : "map";
    const std::string said = SideMiss(Session(Model(o, zones, 10, 1, 1, 1.0)));
    EXPECT_EQ(said.rfind(std::string(doublet_msg::kSideMiss1) + "1 (ZA)" + doublet_msg::kSideMiss2 + "1", 0), 0u)
        << what << ": " << said;
    EXPECT_NE(said.find(doublet_msg::kRemedyOrder), std::string::npos) << what << ": " << said;
    EXPECT_EQ(SideMiss(Session(Model(o, zones, 10, 0, 0, 1.0))), "") << what;
  }
}

// Nested squares with a head well, one control point per unknown, ITER 1E-4: the control points
// meet it, the sides between them miss it by millimetres to centimetres, and that is said.
TEST(ZoneSideCheck, AnAccuracyMetAtTheControlPointsOnlyIsSaid) {
  const std::vector<Zone> zones = {{"ZA", -400, -400, 400, 400, 50}, {"ZB", -200, -200, 200, 200, 10},
                                   {"ZC", -100, -60, 20, 60, 50}};
  for (const Cd o : {kOrigin, kMap}) {
    Lines s = Model(o, zones, 10, 0, 1);
    s.insert(s.end() - 1, {"WELL", "HEAD", At(o, 120, 60) + " 60 0.3", "RETU"});
    s.push_back("ITER 1E-4 60");
    const std::string said = SideMiss(Session(s));
    EXPECT_NE(said.find(doublet_msg::kRemedyOrder), std::string::npos) << said;
    EXPECT_NE(said.find(std::string(doublet_msg::kSideMiss1) + "2 (ZB)"), std::string::npos) << said;
  }
}

// [SECTION] Heads on and beside a zone side

// Two zones sharing x = 100 (k 20 and 5, the layer 10), uniform flow 1, reference 50 typed on the
// shared side or a micrometre off it: the head at the reference point reads 50, and every head is
// that of the point a centimetre into either zone (which agree within 1.2 mm).
TEST(ZoneSideCheck, AReferencePointOnASharedSideHoldsItsHead) {
  auto model = [](Cd o, double x) {
    Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "POLY", "INPUT ZA", At(o, 0, 0), At(o, 100, 0), At(o, 100, 100),
               At(o, 0, 100), "RETU", "PERM " + At(o, 50, 50) + " 20", "POLY", "INPUT ZB", At(o, 100, 0),
               At(o, 200, 0), At(o, 200, 100), At(o, 100, 100), "RETU", "PERM " + At(o, 150, 50) + " 5", "RETU",
               "GIVE", "UNIF 1 0", "RETU", "REFE", At(o, x, 50) + " 50", "RETU", "SOLV"};
    return Session(s);
  };
  const double probes[][2] = {{-300, 0.5}, {50.3, 50.7}, {150.3, 50.7}, {1000, 0.5}};
  for (const Cd o : {kOrigin, kMap}) {
    model(o, 99.99);
    std::vector<double> into;
    for (const auto& p : probes) into.push_back(Head(o, p[0], p[1]));
    for (const double x : {100.0, 100.0 - 1e-6, 100.0 + 1e-6}) {
      const std::string what = "reference at x " + MarkNumber(x) + (o == kOrigin ? ", origin" : ", map");
      model(o, x);
      // The point as stored (single precision) reads exactly as typed; a micrometre off, the head
      // of the other side of the side, within the doublets' continuity there.
      EXPECT_NEAR(Head(o, x, 50), 50.0, x == 100.0 ? 1e-6 : 2e-3) << what;
      for (std::size_t i = 0; i < into.size(); ++i)
        EXPECT_NEAR(Head(o, probes[i][0], probes[i][1]), into[i], 5e-3) << what << ", probe " << i;
    }
  }
}

// A 10 km zone beside a well 3 m off its side x = 0: with the layer's own k the zone changes no head
// on or beside the side (against the model without it); with k 30 the head at a point on or within
// centimetres of the side is the limit of the heads approaching it from its side.
TEST(ZoneSideCheck, TheHeadOnOrBesideALongSideIsTheLimitFromItsSide) {
  auto model = [](Cd o, bool zone, double k) {
    Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU",
               "REFE", At(o, 1000, 0) + " 50", "RETU", "WELL", "GIVE", At(o, -3, 0.5) + " 500 0.2", "RETU"};
    if (zone) {
      s.insert(s.end(), {"POLY", "INPUT Z", At(o, 0, -5000), At(o, 10000, -5000), At(o, 10000, 5000), At(o, 0, 5000),
                         "RETU", "AQUI", "POLY Z", "PERM " + At(o, 100.5, 0.5) + " " + MarkNumber(k), "RETU"});
    }
    s.push_back("ITER 0.0001 60");
    return Session(s);
  };
  const double xs[] = {-0.04, -1e-6, 0.0, 1e-6, 0.04};
  for (const Cd o : {kOrigin, kMap}) {
    const std::string where = o == kOrigin ? "origin" : "map";
    model(o, false, 10);
    std::vector<double> plain;
    for (const double x : xs) plain.push_back(Head(o, x, 0));
    model(o, true, 10);
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(Head(o, xs[i], 0), plain[i], 1e-4) << where << " x " << xs[i];
    model(o, true, 30);
    for (const double sign : {-1.0, 1.0}) {
      // Quadratic through the heads 5, 10 and 15 cm off, taken to the side.
      const double h1 = Head(o, sign * 0.05, 0), h2 = Head(o, sign * 0.10, 0), h3 = Head(o, sign * 0.15, 0);
      const double limit = 3.0 * h1 - 3.0 * h2 + h3;
      for (const double d : {1e-6, 0.04}) {
        const double h = Head(o, sign * d, 0);
        const double toward = limit + (h1 - limit) * d / 0.05;  // the straight line from the limit
        EXPECT_NEAR(h, toward, 2e-3) << where << " x " << sign * d;
      }
      if (sign > 0) {
        EXPECT_NEAR(Head(o, 0, 0), limit, 2e-3) << where << " on the side";
      }
    }
  }
}

// [SECTION] Sides skewed against each other

// ZA [-5s,0]x[-s/2,s/2] k 20 and ZB k 5 whose west side runs from (skew,-s/2) to the shared corner
// (0,s/2); uniform flow 20 (1 on 200 m sides), reference 30 at (-3s,0), a well of 300 at (-s/2,0). On 10 m sides 5 mm
// of skew puts control points of the two sides within the coincidence distance: refused once,
// naming both zones, where and the remedy, and no head is given. On 200 m sides 10 cm apart it solves.
TEST(ZoneSideCheck, SidesSkewedIntoCoincidingControlPointsAreRefusedNamingTheZones) {
  auto model = [](Cd o, double s, double skew, const char* flow) {
    const double h = s / 2;
    Lines l = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "POLY", "INPUT ZA", At(o, -s, -h), At(o, 0, -h), At(o, 0, h),
               At(o, -s, h), "RETU", "PERM " + At(o, -h, 0) + " 20", "POLY", "INPUT ZB", At(o, skew, -h),
               At(o, s, -h), At(o, s, h), At(o, 0, h), "RETU", "PERM " + At(o, h, 0) + " 5", "RETU", "GIVE",
               std::string("UNIF ") + flow + " 0", "RETU", "REFE", At(o, -3 * s, 0) + " 30", "RETU", "WELL", "GIVE",
               At(o, -h, 0) + " 300 0.3", "RETU", "SOLV", "CHEC"};
    return Session(l);
  };
  auto count = [](const Lines& out, const std::string& head) {
    int n = 0;
    for (const std::string& l : out) n += l.rfind(head, 0) == 0;
    return n;
  };
  for (const Cd o : {kOrigin, Cd(5e5, 6e6)}) {
    const std::string where = o == kOrigin ? "origin" : "map";
    const Lines out = model(o, 10, 0.005, "20");
    EXPECT_EQ(count(out, solver_msg::kCoinZones1), 1) << where;
    EXPECT_EQ(count(out, solver_msg::kCoinPoint), 0) << where;
    EXPECT_EQ(count(out, solver_msg::kConflict1), 1) << where;
    EXPECT_EQ(count(out, main_msg::kNoSolution), 1) << where;
    std::string said;
    bool in = false;
    for (const std::string& l : out) {
      EXPECT_LE(l.size(), 78u) << where << ": " << l;
      if (l.rfind(solver_msg::kCoinZones1, 0) == 0) in = true;
      if (!in) continue;
      said += (said.empty() ? "" : " ") + l.substr(l.find_first_not_of(' '));
      if (l.size() >= 3 && l.compare(l.size() - 3, 3, "+++") == 0) in = false;
    }
    const std::string named = std::string(solver_msg::kCoinZones1) + "1 (ZA)" + solver_msg::kCoinZones2 + "2 (ZB)" +
                              solver_msg::kCoinZones3 + "1" + solver_msg::kCoinZones4;
    EXPECT_EQ(said.rfind(named, 0), 0u) << where << ": " << said;
    EXPECT_NE(said.find("(COIN d)+++"), std::string::npos) << where << ": " << said;
    // Where: on the shared stretch near the common corner, in map coordinates.
    const std::size_t at = said.find(solver_msg::kCoinZones5);
    ASSERT_NE(at, std::string::npos) << where << ": " << said;
    const std::string xy = said.substr(at + std::string(solver_msg::kCoinZones5).size());
    const double x = std::stod(xy), y = std::stod(xy.substr(xy.find(',') + 1));
    EXPECT_NEAR(x, o.real(), 1e-3) << where << ": " << said;
    EXPECT_NEAR(y, o.imag() + 4.99, 0.01) << where << ": " << said;
    EXPECT_NEAR(std::stod(said.substr(named.size())), 5.35e-6, 0.01e-6) << where << ": " << said;

    const Lines control = model(o, 200, 0.1, "1");
    EXPECT_EQ(count(control, solver_msg::kCoinZones1), 0) << where;
    EXPECT_EQ(count(control, solver_msg::kConflict1), 0) << where;
    EXPECT_NEAR(Head(o, -50, 0), 26.9999, 1e-3) << where;
    EXPECT_NEAR(Head(o, 2, 0), 26.9368, 1e-3) << where;
  }
}

}  // namespace zonesidecheck_test
}  // namespace engine
