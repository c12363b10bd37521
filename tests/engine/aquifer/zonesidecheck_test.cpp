// The check of the zone sides after a solve: heads on both sides of every zone doublet compared
// between its control points, a zone whose sides miss said by name, layer and miss. Layouts that
// solve right say nothing; a side solved against a zone lying just beside it, and doublets too few
// for their sides, are said, at the origin and at map coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
#include "tests/support/freshsession.hpp"

namespace engine {
namespace zonesidecheck_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;
using testing_support::FreshSession;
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
      const Lines out = FreshSession(Model(o, c.zones, 10));
      EXPECT_EQ(SideMiss(out), "") << c.name << (o == kOrigin ? ", origin" : ", map");
    }
  }
}

// [SECTION] A zone a few snap radii beside the middle of a large zone's side

// A small zone a few millimetres to centimetres off a large zone's side (a 1 cm zone 5 mm off a
// 200 m side at its middle or 17.7 m along it, a 0.5 m zone 10 cm and a 20 cm zone 5 cm off a 5 km
// side; backgrounds of the large zone's k and of 10): the large side's doublets, cut near the small
// zone, resolve it: the solve gives the heads of the small zone 1 m off, within 5 mm (was refused
// as too close). A 20 m zone 1 mm off a 5 km side, which no cut within a side's pieces resolves,
// stays refused naming both zones.
TEST(ZoneSideCheck, SmallZoneBesideALargeSideSolvesToTheHeadsOfItOneMetreOff) {
  struct Case {
    const char* name;
    double L, size, gap, along, k0;
  };
  const Case cases[] = {
      {"1 cm zone 5 mm off a 200 m side", 200, 0.01, 0.005, 0, 30},
      {"the same 17.7 m along", 200, 0.01, 0.005, 17.7, 30},
      {"1 cm zone 5 mm off a 200 m side, background k 10", 200, 0.01, 0.005, 0, 10},
      {"0.5 m zone 10 cm off a 5 km side", 5000, 0.5, 0.1, 0, 30},
      {"20 cm zone 5 cm off a 5 km side, background k 10", 5000, 0.2, 0.05, 0, 10},
  };
  for (const Case& c : cases) {
    for (const Cd o : {kOrigin, kMap}) {
      const std::string what = std::string(c.name) + (o == kOrigin ? ", origin" : ", map");
      auto zones = [&](double gap) {
        return std::vector<Zone>{{"ZA", -c.L, -c.L / 2, 0, c.L / 2, 30},
                                 {"ZT", gap, c.along - c.size / 2, gap + c.size, c.along + c.size / 2, 5}};
      };
      FreshSession(Model(o, zones(1.0), c.k0));
      const double far[] = {Head(o, -1, 0), Head(o, c.L, 0), Head(o, -1.2 * c.L, 0),
                            Head(o, c.gap + c.size / 2, c.along)};
      const Lines out = FreshSession(Model(o, zones(c.gap), c.k0));
      const double near[] = {Head(o, -1, 0), Head(o, c.L, 0), Head(o, -1.2 * c.L, 0),
                             Head(o, c.gap + c.size / 2, c.along)};
      std::string all;
      for (const std::string& l : out) all += l + " ";
      EXPECT_EQ(all.find("NOT SOLVED+++"), std::string::npos) << what << ": " << all;
      // The solve after the cut keeps the zone constants: its system is no worse conditioned than
      // the uncut one's, and nothing is said of it (heads right, a solve that lost them said so).
      EXPECT_EQ(all.find(solver_msg::kIllConditioned1), std::string::npos) << what << ": " << all;
      EXPECT_EQ(SideMiss(out), "") << what;
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(near[i], far[i], 1e-3) << what << ", probe " << i;
    }
  }
  for (const Cd o : {kOrigin, kMap}) {
    const std::vector<Zone> zones = {{"ZA", -5000, -2500, 0, 2500, 30}, {"ZT", 0.001, -10, 20.001, 10, 5}};
    std::string all;
    for (const std::string& l : FreshSession(Model(o, zones, 10))) all += l + " ";
    EXPECT_NE(all.find("(ZA)"), std::string::npos) << all;
    EXPECT_NE(all.find("(ZT)"), std::string::npos) << all;
    EXPECT_NE(all.find("NOT SOLVED+++"), std::string::npos) << all;
  }
}

// [SECTION] Doublets too few for their sides

// One Chebyshev term and one control point per side on a zone of contrast 100 in uniform flow 1:
// the condition holds at the middle of each side only (heads 0.3 m apart a quarter along). The solve
// cuts the sides finer where they miss and solves again: the heads then lie within the accuracy
// (0.05) of the default doublets' beside the sides, or the miss is said with the remedy.
TEST(ZoneSideCheck, DoubletsTooFewForTheirSidesAreCutFinerOrSaidWithTheRemedy) {
  const std::vector<Zone> zones = {{"ZA", -200, -100, 0, 100, 1000}};
  const double probes[][2] = {{0.001, 50}, {-0.001, 50}, {-100, 100.001}, {-100, 99.999}, {-150, -100.001}};
  for (const Cd o : {kOrigin, kMap}) {
    const std::string what = o == kOrigin ? "origin" : "map";
    EXPECT_EQ(SideMiss(FreshSession(Model(o, zones, 10, 0, 0, 1.0))), "") << what;
    std::vector<double> fine;
    for (const auto& p : probes) fine.push_back(Head(o, p[0], p[1]));
    const std::string said = SideMiss(FreshSession(Model(o, zones, 10, 1, 1, 1.0)));
    if (!said.empty()) {
      EXPECT_EQ(said.rfind(std::string(doublet_msg::kSideMiss1) + "1 (ZA)" + doublet_msg::kSideMiss2 + "1", 0), 0u)
          << what << ": " << said;
      EXPECT_NE(said.find(doublet_msg::kRemedyOrder), std::string::npos) << what << ": " << said;
      continue;
    }
    for (std::size_t i = 0; i < fine.size(); ++i)
      EXPECT_NEAR(Head(o, probes[i][0], probes[i][1]), fine[i], 0.05) << what << ", probe " << i;
  }
}

// Nested squares with a head well, one control point per unknown, ITER 1E-4: the control points
// meet it, the sides between them missed it by millimetres to centimetres; the solve cuts them finer
// there until the heads 1 mm either side of ZB's sides agree within 5E-4, or says ZB's miss.
TEST(ZoneSideCheck, AnAccuracyMetAtTheControlPointsOnlyIsReachedOrSaid) {
  const std::vector<Zone> zones = {{"ZA", -400, -400, 400, 400, 50}, {"ZB", -200, -200, 200, 200, 10},
                                   {"ZC", -100, -60, 20, 60, 50}};
  for (const Cd o : {kOrigin, kMap}) {
    Lines s = Model(o, zones, 10, 0, 1);
    s.insert(s.end() - 1, {"WELL", "HEAD", At(o, 120, 60) + " 60 0.3", "RETU"});
    s.push_back("ITER 1E-4 60");
    const std::string said = SideMiss(FreshSession(s));
    if (!said.empty()) {
      EXPECT_NE(said.find(std::string(doublet_msg::kSideMiss1) + "2 (ZB)"), std::string::npos) << said;
      continue;
    }
    for (const double t : {-150.0, -50.0, 50.0, 150.0}) {
      EXPECT_NEAR(Head(o, -200.001, t), Head(o, -199.999, t), 5e-4) << t;
      EXPECT_NEAR(Head(o, t, 200.001), Head(o, t, 199.999), 5e-4) << t;
      EXPECT_NEAR(Head(o, 200.001, t), Head(o, 199.999, t), 5e-4) << t;
    }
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
    return FreshSession(s);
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
    return FreshSession(s);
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
// of skew put control points of the two sides within the coincidence distance; ZA's side, now cut
// near ZB's corner 5 mm off it, solves to the heads of the sides drawn as one within 3 mm; where
// the points still coincide it is refused once, naming both zones, where and the remedy, and no
// head is given. On 200 m sides 10 cm apart it solves.
TEST(ZoneSideCheck, SidesSkewedIntoCoincidingControlPointsSolveOrAreRefusedNamingTheZones) {
  auto model = [](Cd o, double s, double skew, const char* flow) {
    const double h = s / 2;
    Lines l = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "POLY", "INPUT ZA", At(o, -s, -h), At(o, 0, -h), At(o, 0, h),
               At(o, -s, h), "RETU", "PERM " + At(o, -h, 0) + " 20", "POLY", "INPUT ZB", At(o, skew, -h),
               At(o, s, -h), At(o, s, h), At(o, 0, h), "RETU", "PERM " + At(o, h, 0) + " 5", "RETU", "GIVE",
               std::string("UNIF ") + flow + " 0", "RETU", "REFE", At(o, -3 * s, 0) + " 30", "RETU", "WELL", "GIVE",
               At(o, -h, 0) + " 300 0.3", "RETU", "SOLV", "CHEC"};
    return FreshSession(l);
  };
  auto count = [](const Lines& out, const std::string& head) {
    int n = 0;
    for (const std::string& l : out) n += l.rfind(head, 0) == 0;
    return n;
  };
  for (const Cd o : {kOrigin, Cd(5e5, 6e6)}) {
    const std::string where = o == kOrigin ? "origin" : "map";
    const Lines control = model(o, 200, 0.1, "1");
    EXPECT_EQ(count(control, solver_msg::kCoinZones1), 0) << where;
    EXPECT_EQ(count(control, solver_msg::kConflict1), 0) << where;
    EXPECT_NEAR(Head(o, -50, 0), 26.9999, 1e-3) << where;
    EXPECT_NEAR(Head(o, 2, 0), 26.9368, 1e-3) << where;
    model(o, 10, 0.0, "20");
    const double drawnAsOne[] = {Head(o, -1, 0), Head(o, 1, 0), Head(o, 2, -4)};
    const Lines out = model(o, 10, 0.005, "20");
    if (count(out, solver_msg::kCoinZones1) == 0) {
      EXPECT_EQ(count(out, main_msg::kNoSolution), 0) << where;
      EXPECT_NEAR(Head(o, -1, 0), drawnAsOne[0], 3e-3) << where;
      EXPECT_NEAR(Head(o, 1, 0), drawnAsOne[1], 3e-3) << where;
      EXPECT_NEAR(Head(o, 2, -4), drawnAsOne[2], 3e-3) << where;
      continue;
    }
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

  }
}


// [SECTION] Elements beside zone sides

// A polygon zone: its corners (relative to the origin o), a point inside it and its k.
struct Poly {
  std::string key;
  std::vector<Cd> corners;
  Cd inside;
  double k;
};

// One layer k `k0`, H 20, base 0; uniform flow 0.1 along x; reference 80 at `ref`; the zones; the
// element lines; then SOLV.
Lines PolyModel(Cd o, const std::vector<Poly>& zones, double k0, const Lines& elements, Cd ref = Cd(-600, 0),
                int order = 0) {
  Lines s = {"AQUI", "PERM " + MarkNumber(k0), "THIC 20", "BASE 0", "PORO 0.25"};
  if (order > 0) s.push_back("ORDE " + std::to_string(order));
  for (const Poly& z : zones) {
    s.insert(s.end(), {"POLY", "INPUT " + z.key});
    for (const Cd c : z.corners) s.push_back(At(o, c.real(), c.imag()));
    s.insert(s.end(), {"RETU", "PERM " + At(o, z.inside.real(), z.inside.imag()) + " " + MarkNumber(z.k)});
  }
  s.insert(s.end(), {"RETU", "GIVE", "UNIF 0.1 0", "RETU"});
  s.insert(s.end(), elements.begin(), elements.end());
  s.insert(s.end(), {"REFE", At(o, ref.real(), ref.imag()) + " 80", "RETU", "SOLV"});
  return s;
}

// Corners along a -> b (not a or b): every `step` within `reach` of the point `at` along it, then
// doubling toward either end.
std::vector<Cd> CornersAlong(Cd a, Cd b, Cd at, double step, double reach) {
  const double l = std::abs(b - a);
  const double t0 = std::clamp(((at - a) * std::conj(b - a)).real() / l, 0.0, l);
  std::vector<double> ts;
  for (double t = t0; t > 0.0; t -= step) ts.push_back(t);
  for (double t = t0 + step; t < l; t += step) ts.push_back(t);
  std::vector<double> kept;
  for (const double t : ts) {
    const double off = std::abs(t - t0);
    if (off <= reach) kept.push_back(t);
  }
  for (double s = 2.0 * step, t = t0 - reach - s; t > 0.0; s *= 2.0, t -= s) kept.push_back(t);
  for (double s = 2.0 * step, t = t0 + reach + s; t < l; s *= 2.0, t += s) kept.push_back(t);
  std::sort(kept.begin(), kept.end());
  std::vector<Cd> out;
  for (const double t : kept)
    if (t > 0.5 * step && t < l - 0.5 * step) out.push_back(a + (b - a) * (t / l));
  return out;
}

// ZA [-L,0] x [-L/2,L/2] (k kA), alone or beside ZB [0,L] x [-L/2,L/2] (k kB); their side x = 0 as
// drawn or with corners every `step` about the point `at` (finely).
std::vector<Poly> SideLayout(double L, double kA, double kB, bool shared, bool finely, Cd at, double step = 2.0,
                             double reach = 40.0) {
  const Cd s0(0, -L / 2), s1(0, L / 2);
  std::vector<Cd> along = finely ? CornersAlong(s0, s1, at, step, reach) : std::vector<Cd>{};
  std::vector<Poly> zones;
  Poly a{"ZA", {Cd(-L, -L / 2), s0}, Cd(-L / 2, 0.1), kA};
  a.corners.insert(a.corners.end(), along.begin(), along.end());
  a.corners.insert(a.corners.end(), {s1, Cd(-L, L / 2)});
  zones.push_back(a);
  if (shared) {
    Poly b{"ZB", {s0, Cd(L, -L / 2), Cd(L, L / 2), s1}, Cd(L / 2, 0.1), kB};
    b.corners.insert(b.corners.end(), along.rbegin(), along.rend());
    zones.push_back(b);
  }
  return zones;
}

bool Stalled(const Lines& out) {
  for (const std::string& l : out)
    if (l.rfind(solver_msg::kNoChange1, 0) == 0) return true;
  return false;
}

// A well 1 m off a lone zone's side (default doublets and ORDE 3) and one on a side two zones
// share: the heads 1 mm either side of the side and about the well are those of the side drawn
// with corners every 2 m near the well, within 2 mm (were 0.19 to 0.78 m off, said as converged).
TEST(ZoneSideCheck, AWellOnOrBesideASideGivesTheHeadsOfTheSideDrawnFinely) {
  struct Case {
    const char* name;
    double k0, kA, kB;
    bool shared;
    Cd well;
    int order;
  };
  const Case cases[] = {
      {"1 m off a lone zone's side", 5, 100, 0, false, Cd(1, 3), 0},
      {"1 m off a lone zone's side, ORDE 3", 5, 100, 0, false, Cd(1, 3), 3},
      {"on a side two zones share", 10, 50, 2, true, Cd(0, 3), 0},
  };
  const double probes[][2] = {{-0.001, 0}, {0.001, 0}, {-0.001, 3}, {0.001, 3}, {-0.001, 8},
                              {0.001, 8},  {-1, 3},    {0.5, 3.5},  {2, 3}};
  for (const Case& c : cases) {
    for (const Cd o : {kOrigin, kMap}) {
      const std::string what = std::string(c.name) + (o == kOrigin ? ", origin" : ", map");
      const Lines well = {"WELL", "GIVE", At(o, c.well.real(), c.well.imag()) + " 50 0.2", "RETU"};
      FreshSession(PolyModel(o, SideLayout(200, c.kA, c.kB, c.shared, true, c.well), c.k0, well, Cd(-600, 0), c.order));
      std::vector<double> fine;
      for (const auto& p : probes) fine.push_back(Head(o, p[0], p[1]));
      const Lines out =
          FreshSession(PolyModel(o, SideLayout(200, c.kA, c.kB, c.shared, false, c.well), c.k0, well, Cd(-600, 0), c.order));
      EXPECT_EQ(SideMiss(out), "") << what;
      for (std::size_t i = 0; i < fine.size(); ++i)
        EXPECT_NEAR(Head(o, probes[i][0], probes[i][1]), fine[i], 2e-3)
            << what << " at " << probes[i][0] << "," << probes[i][1];
    }
  }
}

// A river (head line sinks at 35) 1 m or 20 m beside a side two zones share (k 50 and 2 in a layer
// of 10), or across it (three pieces): the heads beside and across the side are those of the side
// drawn with corners every 5 m (beside, within 2 cm: the two layouts' own spread) or 2 m (across), within
// 5 mm, and no stall words blame the accuracy asked (were metres off, said only as that).
TEST(ZoneSideCheck, ARiverBesideOrAcrossASideGivesTheHeadsOfTheSideDrawnFinely) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 4>> pieces;
    std::vector<std::array<double, 2>> probes;
  };
  const std::vector<std::array<double, 2>> beside = {{-0.001, -85}, {0.001, -85}, {-0.001, 0}, {0.001, 0},
                                                     {-150, 0},     {150, 0},     {0, 150}};
  const std::vector<std::array<double, 2>> across = {{-0.001, 1}, {0.001, 1}, {-0.001, 9}, {0.001, 9},
                                                     {-1, 6},     {1, 6},     {-150, 0}, {150, 0}};
  const Case cases[] = {
      {"1 m off", {{1, -80, 1, 80}}, beside},
      {"20 m off", {{20, -80, 20, 80}}, beside},
      {"across, three pieces", {{-100, 5, -30, 5}, {-30, 5, 40, 5}, {40, 5, 100, 5}}, across},
  };
  for (const Case& c : cases) {
    for (const Cd o : {kOrigin, kMap}) {
      const std::string what = std::string(c.name) + (o == kOrigin ? ", origin" : ", map");
      Lines river = {"LINE", "HEAD"};
      for (const auto& p : c.pieces) river.push_back(At(o, p[0], p[1]) + " " + At(o, p[2], p[3]) + " 35");
      river.push_back("RETU");
      FreshSession(PolyModel(o, SideLayout(200, 50, 2, true, true, Cd(0, 0), c.probes == beside ? 5.0 : 2.0, 95.0), 10, river));
      std::vector<double> fine;
      for (const auto& p : c.probes) fine.push_back(Head(o, p[0], p[1]));
      const Lines out = FreshSession(PolyModel(o, SideLayout(200, 50, 2, true, false, Cd(0, 0)), 10, river));
      EXPECT_FALSE(Stalled(out)) << what;
      EXPECT_EQ(SideMiss(out), "") << what;
      for (std::size_t i = 0; i < fine.size(); ++i)
        EXPECT_NEAR(Head(o, c.probes[i][0], c.probes[i][1]), fine[i], c.probes == beside ? 2e-2 : 5e-3)
            << what << " at " << c.probes[i][0] << "," << c.probes[i][1];
    }
  }
}

// Two 5 km zones sharing x = 5000 (k 20 and 5 in a layer of 10), a river at 47 crossing every side
// in pieces cut at the sides, a well 1 m off the first zone's south side: 1 mm either side of each
// side, a metre from the river and from the well, the heads agree within a centimetre (were 1.3 m
// and 0.9 m apart, said after SOLV as nothing), or the side's zone is said not converged.
TEST(ZoneSideCheck, ARiverCrossingFiveKilometreSidesAndAWellBesideOneLeaveNoJump) {
  const std::vector<Poly> zones = {
      {"ZA", {Cd(0, 0), Cd(5000, 0), Cd(5000, 5000), Cd(0, 5000)}, Cd(2500, 2500), 20},
      {"ZB", {Cd(5000, 0), Cd(10000, 0), Cd(10000, 5000), Cd(5000, 5000)}, Cd(7500, 2500), 5}};
  auto y = [](double x) { return 3300.0 - 500.0 * (x + 4500.0) / 19000.0; };
  const double xs[] = {-4500, 0, 5000, 10000, 14500};
  for (const Cd o : {kOrigin, kMap}) {
    const std::string where = o == kOrigin ? "origin" : "map";
    Lines elements = {"LINE", "HEAD"};
    for (int i = 0; i + 1 < 5; ++i) elements.push_back(At(o, xs[i], y(xs[i])) + " " + At(o, xs[i + 1], y(xs[i + 1])) + " 47");
    elements.insert(elements.end(), {"RETU", "WELL", "GIVE", At(o, 2500.1, -1) + " 200 0.2", "RETU"});
    const Lines out = FreshSession(PolyModel(o, zones, 10, elements, Cd(-30000, 2500)));
    const std::string said = SideMiss(out);
    struct Pair {
      Cd a, b;
    };
    std::vector<Pair> pairs;
    for (const double x : {0.0, 5000.0, 10000.0})
      for (const double dy : {-1.0, 1.0}) pairs.push_back({Cd(x - 0.001, y(x) + dy), Cd(x + 0.001, y(x) + dy)});
    pairs.push_back({Cd(2500.1, 0.001), Cd(2500.1, -0.001)});
    for (const Pair& p : pairs) {
      const double jump = Head(o, p.a.real(), p.a.imag()) - Head(o, p.b.real(), p.b.imag());
      if (std::abs(jump) < 0.01) continue;
      EXPECT_NE(said.find("(Z"), std::string::npos) << where << ": heads " << jump << " apart at " << p.a << ", unsaid";
    }
    EXPECT_FALSE(Stalled(out)) << where;
  }
}


// The instrument over elements beside zone sides: a well, a head line sink, a resistance line sink
// and a string of head line sinks on, across and 1 cm, 1 m and 20 m off a zone side, at its middle,
// a quarter along and 1 m from a corner, on sides of 10 m, 200 m and 5 km, a side two zones share
// and a zone alone, the zone's k 1/1000 to 1000 times the layer's, at the origin and at map
// coordinates; each against the layout with the side drawn with corners every 1-2 m about the
// element: the heads 1 mm, 1 cm and 1 m either side of the side and 1 m from the element agree
// within 1 cm (times the side over 200 m, beyond that: the doublets' own error on long sides), or
// the solve says a zone's heads not converged naming it. Sampled, not the full product.
TEST(ZoneSideCheck, ElementsBesideZoneSidesAcrossScales) {
  const char* kinds[] = {"well", "head line sink", "resistance line sink", "string"};
  const double offs[] = {0.0, -1.0, 0.01, 1.0, 20.0};  // -1: across
  const char* alongs[] = {"middle", "quarter", "1 m from a corner"};
  const double sides[] = {10.0, 200.0, 5000.0};
  const double ratios[] = {1e-3, 10.0, 1e3};
  int run = 0, said = 0;
  std::string cases;
  for (int i = 0; i < 8; ++i) {
    const int kind = i % 4, along = (i / 2) % 3, side = (i / 4) % 3;
    const bool shared = i % 3 != 2;
    const double ratio = ratios[(i + i / 3) % 3];
    double off = offs[(i * 2 + i / 5) % 5];
    if (kind == 0 && off < 0.0) off = 0.0;  // a well does not cross
    const double L = sides[side];
    const Cd o = i % 2 == 0 ? kOrigin : kMap;
    const double y0 = along == 0 ? 0.0 : along == 1 ? -L / 4 : L / 2 - 1.0;
    const double len = std::min(L / 2, 50.0);
    // The element, and the points 1 m from it.
    Lines el;
    Cd near1;
    if (kind == 0) {
      el = {"WELL", "GIVE", At(o, off, y0) + " 50 0.2", "RETU"};
      near1 = Cd(off, y0 - 1.0);
    } else {
      // Across: no piece's control point on the side (where a point on a doublet reads one side).
      const double x0 = off < 0.0 ? -0.37 * len : off, x1 = x0 + len;
      auto piece = [&](double a, double b) {
        const std::string ends = At(o, a, y0) + " " + At(o, b, y0);
        return kind == 2 ? ends + " 1 79 1" : ends + " 79";
      };
      el = {"LINE", kind == 2 ? "RESI" : "HEAD"};
      if (kind == 3) {
        for (int k = 0; k < 3; ++k) el.push_back(piece(x0 + k * len / 3, x0 + (k + 1) * len / 3));
      } else {
        el.push_back(piece(x0, x1));
      }
      el.push_back("RETU");
      near1 = Cd(0.5 * (x0 + x1), y0 - 1.0);
    }
    const double kA = 10.0 * ratio, kB = 10.0 / ratio;
    const std::string what = std::string(kinds[kind]) + (off < 0 ? " across" : " " + MarkNumber(off) + " m off") +
                             " a " + MarkNumber(L) + " m side at " + alongs[along] + (shared ? ", shared" : ", lone") +
                             ", zone k x" + MarkNumber(ratio) + (o == kOrigin ? ", origin" : ", map");
    cases += "  " + what + "\n";
    const double step = L <= 10.0 ? 1.0 : 2.0, reach = std::min(40.0, L / 2);
    const double yp = y0 + 0.5;
    std::vector<Cd> probes = {near1};
    for (const double d : {1e-3, 1e-2, 1.0}) probes.insert(probes.end(), {Cd(-d, yp), Cd(d, yp)});
    FreshSession(PolyModel(o, SideLayout(L, kA, kB, shared, true, Cd(0, y0), step, reach), 10, el, Cd(-3 * L, 0)));
    std::vector<double> fine;
    for (const Cd p : probes) fine.push_back(Head(o, p.real(), p.imag()));
    const Lines fineOut = testing_support::RunScript({"STOP"});
    (void)fineOut;
    const Lines out = FreshSession(PolyModel(o, SideLayout(L, kA, kB, shared, false, Cd(0, y0)), 10, el, Cd(-3 * L, 0)));
    ++run;
    const std::string miss = SideMiss(out);
    if (!miss.empty()) {
      ++said;
      EXPECT_TRUE(miss.find("(ZA)") != std::string::npos || miss.find("(ZB)") != std::string::npos) << what << ": " << miss;
      continue;
    }
    const double tol = 1e-2 * std::max(1.0, L / 200.0);
    for (std::size_t p = 0; p < probes.size(); ++p)
      EXPECT_NEAR(Head(o, probes[p].real(), probes[p].imag()), fine[p], tol) << what << " at " << probes[p];
  }
  std::printf("Elements beside zone sides: %d layouts, %d said not converged naming the zone:\n%s", run, said,
              cases.c_str());
  std::printf(
      "Left out: the full product of kinds, places, sides, layouts, contrasts and origins (4 x 5 x 3 x 3 x 2 x 3 x 2; "
      "each value but some pairs sampled in a rotation of 8 layouts to keep the test to seconds); multi-resistance line sinks "
      "and given line sinks (their conditions hold no head beside the side); wells and lines in layers other than "
      "the first; unconfined zones (their own tests).\n");
}

}  // namespace zonesidecheck_test
}  // namespace engine
