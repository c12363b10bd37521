// Aquifer zones over layouts (one zone, nested two and three deep, two sharing a side) with
// conductivity ratios 0.1 to 10, at head levels from just above the top to far above it, at the
// origin and at map coordinates: each confined model solves within SOLV's passes, its heads move
// with the head level by the shift alone and are the same wherever the model lies. Reference
// figures of a peer program (TimML 6.9.0) where they exist, and a second solve that changes no
// digit. Overlapping zones are refused at the solve, naming both polygons, and told apart from
// zones side by side or nested. An ITER asking for an accuracy below what the doublets reach
// stops once a pass changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <complex>
#include <numbers>
#include <span>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/polycross.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/field/gridcb.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/units.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"
#include "tests/support/freshsession.hpp"

namespace engine {
namespace zonelayouts_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;
using testing_support::FreshSession;
using testing_support::CountPrefix;

const Cd kOrigin(0.0, 0.0);
const Cd kMap(4.5e5, 5.7e6);

using testing_support::MarkNumber;

// "x y" of the point (x, y) of a model placed at o.
std::string At(Cd o, double x, double y) { return MarkNumber(o.real() + x) + " " + MarkNumber(o.imag() + y); }

struct Zone {
  std::string key;
  std::vector<Cd> vertices;
  Cd inside;  // where its conductivity is typed
  double k;
};

Zone Rect(const std::string& key, double x0, double y0, double x1, double y1, double k) {
  return {key, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {0.5 * (x0 + x1) + 0.3 * (x1 - x0), 0.5 * (y0 + y1)}, k};
}

// Layer k 10, H 20, base 0, in uniform flow 1 along x; reference head `level` at (-3000, 0); a head
// well at (120, 60) with head level - 20 when `well`. Confined about the zones for level >= 40.
Lines Model(Cd o, const std::vector<Zone>& zones, double level, bool well = false) {
  Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25"};
  for (const Zone& z : zones) {
    s.insert(s.end(), {"POLY", "INPUT " + z.key});
    for (const Cd v : z.vertices) s.push_back(At(o, v.real(), v.imag()));
    s.insert(s.end(), {"RETU", "PERM " + At(o, z.inside.real(), z.inside.imag()) + " " + MarkNumber(z.k)});
  }
  s.insert(s.end(), {"RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", At(o, -3000, 0) + " " + MarkNumber(level), "RETU"});
  if (well) s.insert(s.end(), {"WELL", "HEAD", At(o, 120, 60) + " " + MarkNumber(level - 20) + " 0.3 [HW]", "RETU"});
  return s;
}

const char* const kCheckLine = "DOUBLET ITER:MAX ER,AV ER,ACC ";
const char* const kTakenNote = "+++ZONE POLYGONS ";
const Cd kProbes[] = {{7, 7}, {-293, -293}, {-593, 7}, {307, 7}, {-193, 107}, {-150, -20}, {207, 107}, {593, 7}};

std::vector<double> Heads(Cd o) {
  std::vector<double> v;
  for (const Cd p : kProbes) v.push_back(HeadAtD(1, ToView(o + p)));
  return v;
}

// [SECTION] Layouts over conductivity ratios, head levels and positions

// Head and normal discharge on both sides of every doublet at a quarter and at the middle of it,
// between its control points: six Chebyshev terms on sides of 120 to 800 m leave head jumps of a
// few centimetres there at the contrast of 10 (metres where a condition is wrong).
void ExpectContinuousAcrossTheSides(const std::string& what) {
  const DoubletDataData& d = DoubletData;
  ASSERT_GT(d.dbCount, 0) << what;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    const Cd t = (d.dbEnd(n) - d.dbStart(n)) / std::abs(d.dbEnd(n) - d.dbStart(n));
    const Cd normal = Cd(0.0, 1.0) * t;
    for (const double share : {0.25, 0.5}) {
      const Cd z = d.dbStart(n) + share * (d.dbEnd(n) - d.dbStart(n));
      const Cd left = z + 1e-6 * normal, right = z - 1e-6 * normal;
      const std::int32_t layer = d.dbLayer(n);
      EXPECT_NEAR(HeadAtD(layer, left), HeadAtD(layer, right), 0.1) << what << ", doublet " << n;
      Cd wl, wr;
      DischargeAtD(wl, layer, left);
      DischargeAtD(wr, layer, right);
      // Qn = Re((Qx - iQy) normal); the uniform flow is 1.
      EXPECT_NEAR((wl * normal).real(), (wr * normal).real(), 2e-3) << what << ", doublet " << n;
    }
  }
}

struct Layout {
  const char* name;
  std::vector<Zone> (*zones)(double ratio);
};

const Layout kLayouts[] = {
    {"one", [](double r) { return std::vector<Zone>{Rect("ZA", -200, -200, 200, 200, 10 * r)}; }},
    {"nested two deep",
     [](double r) {
       return std::vector<Zone>{Rect("ZA", -400, -400, 400, 400, 10 * r), Rect("ZB", -200, -200, 200, 200, 10)};
     }},
    {"nested three deep",
     [](double r) {
       return std::vector<Zone>{Rect("ZA", -400, -400, 400, 400, 10 * r), Rect("ZB", -200, -200, 200, 200, 10),
                                Rect("ZC", -100, -60, 20, 60, 10 * r)};
     }},
    {"side by side",
     [](double r) {
       return std::vector<Zone>{Rect("ZL", -400, -200, 0, 200, 10 * r), Rect("ZR", 0, -200, 400, 200, 10 * r)};
     }},
};

// Levels: the heads lie just above the top (20) at the lowest, far above it at the highest.
constexpr double kLevels[] = {40.0, 50.0, 250.0};

TEST(ZoneLayouts, EachSolvesWithinSolvAndItsHeadsMoveWithTheLevelAlone) {
  for (const Layout& layout : kLayouts) {
    for (const double ratio : {0.1, 0.3, 3.0, 10.0}) {
      std::vector<double> first;
      for (const Cd o : {kOrigin, kMap}) {
        for (const double level : kLevels) {
          const std::string what = std::string(layout.name) + ", ratio " + MarkNumber(ratio) + ", level " +
                                   MarkNumber(level) + (o == kOrigin ? ", origin" : ", map");
          const Lines out = FreshSession([&] {
            Lines s = Model(o, layout.zones(ratio), level);
            s.push_back("SOLV");
            return s;
          }());
          EXPECT_EQ(CountPrefix(out, "+++"), 0) << what;
          EXPECT_GE(CountPrefix(out, kCheckLine), 1) << what;
          EXPECT_LE(CountPrefix(out, kCheckLine), 2) << what;  // confined: one pass, and one to confirm it
          if (level == kLevels[0]) ExpectContinuousAcrossTheSides(what);
          std::vector<double> heads = Heads(o);
          for (double& h : heads) h -= level;
          if (first.empty()) {
            first = heads;
            continue;
          }
          for (std::size_t i = 0; i < heads.size(); ++i)
            EXPECT_NEAR(heads[i], first[i], 2e-4) << what << " at " << kProbes[i];
        }
      }
    }
  }
}

// [SECTION] Every layout in other layers, beside a zone sharing part of a side or a corner, and at
// points on its corners and sides
//
// Generated from kLayouts (at one ratio, 3, and the level 80, where both layers of the two-layer
// model stay confined): each layout (a) in layer 2 of a two-layer model whose layers are apart (no
// leakage couples them), against the same layout in one layer; (b) on the same polygons in both
// layers, each against the one layer; (c) with a zone of the first zone's conductivity against part
// of its left side, against one zone of the union polygon; (d) with a zone of another conductivity
// touching its lower left corner, against the conditions (head and normal discharge continuous
// across every doublet). In each, the head at every corner and mid-side point of every zone (and
// at the shared corners) lies among the heads on a small circle about it. Left out: other ratios
// and levels (the layouts' own test above), unconfined and partly dry zones (their own test).

// A layout's zones with the added zone: `part` against part of the first zone's left side, else
// touching its lower left corner; `joined` puts the first zone and the added one together as one
// polygon (the reference of a zone sharing part of a side).
std::vector<Zone> WithNeighbour(std::vector<Zone> zones, bool part, bool joined) {
  const Zone& first = zones.front();
  const double x0 = first.vertices[0].real(), y0 = first.vertices[0].imag();
  const double x1 = first.vertices[2].real(), y1 = first.vertices[2].imag();
  const double w = x1 - x0, h = y1 - y0;
  if (!part) {
    zones.push_back(Rect("ZN", x0 - w, y0 - h, x0, y0, 4.0));
    return zones;
  }
  Zone added = Rect("ZN", x0 - w, y0 + h / 2, x0, y1 + h / 2, first.k);
  if (!joined) {
    zones.push_back(added);
    return zones;
  }
  zones.front().vertices = {{x0, y0},         {x1, y0},         {x1, y1},         {x0, y1},
                            {x0, y1 + h / 2}, {x0 - w, y1 + h / 2}, {x0 - w, y0 + h / 2}, {x0, y0 + h / 2}};
  return zones;
}

// Two layers (layer 1 above, base 20; layer 2 base 0; each k 10, H 20) with uniform flow 1 along x
// in each and the reference head `level` at (-3000, 0) in each; the zones in each of `layers`.
Lines TwoLayerModel(Cd o, const std::vector<Zone>& zones, const std::vector<int>& layers, double level) {
  Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 20", "PORO 0.25", "LAYE 2", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25"};
  bool drawn = false;
  for (const int layer : layers) {
    s.push_back("LAYE " + std::to_string(layer));
    for (const Zone& z : zones) {
      if (!drawn) {
        s.insert(s.end(), {"POLY", "INPUT " + z.key});
        for (const Cd v : z.vertices) s.push_back(At(o, v.real(), v.imag()));
        s.push_back("RETU");
      } else {
        s.push_back("POLY " + z.key);
      }
      s.push_back("PERM " + At(o, z.inside.real(), z.inside.imag()) + " " + MarkNumber(z.k));
    }
    drawn = true;
  }
  s.insert(s.end(), {"LAYE 1", "RETU", "GIVE", "LAYE 1", "UNIF 1 0", "LAYE 2", "UNIF 1 0", "LAYE 1", "RETU"});
  s.insert(s.end(), {"REFE", "LAYE 1", At(o, -3000, 0) + " " + MarkNumber(level), "LAYE 2",
                     At(o, -3000, 0) + " " + MarkNumber(level), "LAYE 1", "RETU"});
  return s;
}

// Heads of a layer at the probes and at two points of the added zone's place.
std::vector<double> LayerHeads(Cd o, std::int32_t layer) {
  std::vector<double> v;
  for (const Cd p : kProbes) v.push_back(HeadAtD(layer, ToView(o + p)));
  for (const Cd p : {Cd(-807, 293), Cd(-1193, -407)}) v.push_back(HeadAtD(layer, ToView(o + p)));
  return v;
}

void ExpectSameHeads(const std::vector<double>& got, const std::vector<double>& want, double tol,
                     const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << ", probe " << i;
}

// The head at every corner and mid-side point of the zones (in each layer they lie in) lies among
// the heads on a circle of a ten-thousandth of the side about it.
void ExpectCornersAndSidesAmongTheirSurroundings(Cd o, const std::vector<Zone>& zones, const std::vector<int>& layers,
                                                 const std::string& what) {
  for (const int layer : layers) {
    for (const Zone& z : zones) {
      const std::size_t m = z.vertices.size();
      for (std::size_t i = 0; i < m; ++i) {
        const Cd a = z.vertices[i], b = z.vertices[(i + 1) % m];
        const double r = 1e-4 * std::abs(b - a);
        for (const Cd p : {a, 0.5 * (a + b)}) {
          double lo = 1e300, hi = -1e300;
          for (int k = 0; k < 12; ++k) {
            const double h = HeadAtD(layer, ToView(o + p + std::polar(r, (k + 0.5) * std::numbers::pi / 6)));
            lo = std::min(lo, h);
            hi = std::max(hi, h);
          }
          const double slack = 2e-3 + 0.1 * (hi - lo);
          // The head at the point, by CHECK and at a grid node (single precision) there too.
          const Cd at = ToView(o + p);
          double checked = 0.0;
          EXPECT_TRUE(CheckHeadAtD(layer, at, checked));
          ModelSwitches.activeLayer = layer;
          const double node = GridHead(Narrow(at));
          ModelSwitches.activeLayer = 1;
          for (const double h : {HeadAtD(layer, at), checked, node}) {
            EXPECT_GE(h, lo - slack) << what << ", layer " << layer << ", zone " << z.key << " at " << p;
            EXPECT_LE(h, hi + slack) << what << ", layer " << layer << ", zone " << z.key << " at " << p;
          }
        }
      }
    }
  }
}

TEST(ZoneLayouts, EveryLayoutHoldsInEitherLayerBesidePartOfASideAndAtItsCornersAndSides) {
  constexpr double kRatio = 3.0, kLevel = 80.0;
  for (const Layout& layout : kLayouts) {
    const std::vector<Zone> zones = layout.zones(kRatio);
    const Cd o = &layout - kLayouts < 2 ? kMap : kOrigin;  // half of them at map coordinates
    const std::string name = std::string(layout.name) + (o == kOrigin ? ", origin" : ", map");
    auto solved = [&](Lines s, const std::string& what) {
      s.push_back("SOLV");
      const Lines out = FreshSession(s);
      EXPECT_EQ(CountPrefix(out, "+++"), 0) << what;
      EXPECT_EQ(CountPrefix(out, kCheckLine) >= 1, DoubletData.dbCount > 0) << what;
    };
    solved(Model(o, zones, kLevel), name + ", one layer");
    const std::vector<double> one = LayerHeads(o, 1);
    // No zone: the heads of uniform flow alone.
    solved(Model(o, {}, kLevel), name + ", no zone");
    const std::vector<double> none = LayerHeads(o, 1);

    solved(TwoLayerModel(o, zones, {2}, kLevel), name + ", in layer 2");
    ExpectSameHeads(LayerHeads(o, 2), one, 1e-4, name + ", in layer 2");
    ExpectSameHeads(LayerHeads(o, 1), none, 1e-4, name + ", layer 1 without zones");
    ExpectCornersAndSidesAmongTheirSurroundings(o, zones, {2}, name + ", in layer 2");

    solved(TwoLayerModel(o, zones, {1, 2}, kLevel), name + ", in both layers");
    ExpectSameHeads(LayerHeads(o, 1), one, 1e-4, name + ", in both layers, layer 1");
    ExpectSameHeads(LayerHeads(o, 2), one, 1e-4, name + ", in both layers, layer 2");
    ExpectContinuousAcrossTheSides(name + ", in both layers");

    solved(Model(o, WithNeighbour(zones, true, true), kLevel), name + ", union");
    const std::vector<double> joined = LayerHeads(o, 1);
    const std::vector<Zone> part = WithNeighbour(zones, true, false);
    solved(Model(o, part, kLevel), name + ", sharing part of a side");
    ExpectSameHeads(LayerHeads(o, 1), joined, 2e-3, name + ", sharing part of a side");
    ExpectCornersAndSidesAmongTheirSurroundings(o, part, {1}, name + ", sharing part of a side");

    const std::vector<Zone> corner = WithNeighbour(zones, false, false);
    solved(Model(o, corner, kLevel), name + ", touching at a corner");
    ExpectContinuousAcrossTheSides(name + ", touching at a corner");
    ExpectCornersAndSidesAmongTheirSurroundings(o, corner, {1}, name + ", touching at a corner");
  }
}

// [SECTION] Layouts drawn as a user draws them
//
// Each layout that shares a side or a corner, drawn again with one zone's shared side or corner
// moved by 1 um to 1 cm (a gap, an overlap, one end skew, a corner moved along the side; a shared
// corner moved four ways), at the origin and at map coordinates: solved, nothing said, with the
// exact layout's heads at every corner and mid-side of every zone and 1 mm, 1 cm and 1 m off them
// (four ways), or refused naming the moved zone and its layer. A move within the zone tolerance of
// the sides (a hundred-thousandth of the side, 2 mm on these 200 m sides) is always taken.

struct DrawnLayout {
  const char* name;
  std::vector<Zone> zones;
  std::size_t mover;  // the zone moved
  int a, b;           // its shared side a -> b (b < 0: its shared corner a alone)
  Cd away;            // unit vector from the mover across its shared side or corner
};

const DrawnLayout kDrawn[] = {
    {"side by side", {Rect("ZL", -400, -200, 0, 200, 30), Rect("ZR", 0, -200, 400, 200, 5)}, 1, 3, 0, {-1, 0}},
    {"nested along a side", {Rect("ZA", -400, -400, 400, 400, 30), Rect("ZB", -400, -100, -200, 100, 5)}, 1, 3, 0,
     {-1, 0}},
    {"nested at a corner", {Rect("ZA", -400, -400, 400, 400, 30), Rect("ZB", -400, -400, -200, -200, 5)}, 1, 3, 0,
     {-1, 0}},
    {"on part of a side", {Rect("ZA", -200, -200, 200, 200, 30), Rect("ZN", -600, 0, -200, 400, 5)}, 1, 1, 2, {1, 0}},
    {"at a corner", {Rect("ZA", -200, -200, 200, 200, 30), Rect("ZN", -600, -600, -200, -200, 5)}, 1, 2, -1,
     {0.6, 0.8}},
    {"meeting at a point",
     {Rect("Z1", -200, -200, 0, 0, 30), Rect("Z2", 0, -200, 200, 0, 5), Rect("Z3", 0, 0, 200, 200, 12),
      Rect("Z4", -200, 0, 0, 200, 2)},
     2, 0, -1, {-0.6, -0.8}},
};

struct Move {
  const char* name;
  std::vector<Zone> (*apply)(const DrawnLayout& l, double by);
};

std::vector<Zone> Moved(const DrawnLayout& l, std::initializer_list<std::pair<int, Cd>> moves) {
  std::vector<Zone> zones = l.zones;
  for (const auto& [i, by] : moves) zones[l.mover].vertices[static_cast<std::size_t>(i)] += by;
  return zones;
}

const Move kMoves[] = {
    {"gap", [](const DrawnLayout& l, double by) { return Moved(l, {{l.a, -by * l.away}, {l.b, -by * l.away}}); }},
    {"overlap", [](const DrawnLayout& l, double by) { return Moved(l, {{l.a, by * l.away}, {l.b, by * l.away}}); }},
    {"skew at one end", [](const DrawnLayout& l, double by) { return Moved(l, {{l.a, -by * l.away}}); }},
    {"corner along the side",
     [](const DrawnLayout& l, double by) {
       const Cd a = l.zones[l.mover].vertices[static_cast<std::size_t>(l.a)];
       const Cd b = l.zones[l.mover].vertices[static_cast<std::size_t>(l.b)];
       return Moved(l, {{l.a, by * (a - b) / std::abs(a - b)}});
     }},
};

const Move kCornerMoves[] = {
    {"corner away", [](const DrawnLayout& l, double by) { return Moved(l, {{l.a, by * l.away}}); }},
    {"corner into", [](const DrawnLayout& l, double by) { return Moved(l, {{l.a, -by * l.away}}); }},
    {"corner across", [](const DrawnLayout& l, double by) { return Moved(l, {{l.a, by * Cd(0, 1) * l.away}}); }},
    {"corner back", [](const DrawnLayout& l, double by) { return Moved(l, {{l.a, -by * Cd(0, 1) * l.away}}); }},
};

// Every corner and mid-side of every zone, and 1 mm, 1 cm and 1 m off each four ways; each with the
// point it is taken off.
struct DrawnProbe {
  Cd at, off;
  double r;
};

std::vector<DrawnProbe> DrawnProbes(const std::vector<Zone>& zones) {
  std::vector<DrawnProbe> probes;
  for (const Zone& z : zones) {
    for (std::size_t i = 0; i < z.vertices.size(); ++i) {
      const Cd a = z.vertices[i], b = z.vertices[(i + 1) % z.vertices.size()];
      for (const Cd p : {a, 0.5 * (a + b)}) {
        probes.push_back({p, p, 0.0});
        for (const double r : {1e-3, 1e-2, 1.0})
          for (int k = 0; k < 4; ++k) probes.push_back({p + std::polar(r, (k + 0.5) * std::numbers::pi / 2), p, r});
      }
    }
  }
  return probes;
}

// The heads of the layout drawn exactly a probe is held to: within 5 mm of its own; on a corner or
// side and up to a centimetre off it, where the move itself puts the point in another zone or the
// head is the one a step beside it, within 5 mm of the range of the heads 5 cm about that point.
struct Expected {
  double lo, hi;
};

Expected ExpectedAt(Cd o, const DrawnProbe& p) {
  const double own = HeadAtD(1, ToView(o + p.at));
  Expected e{own - 5e-3, own + 5e-3};
  if (p.r > 1e-2) return e;
  for (int k = 0; k < 16; ++k) {
    const double h = HeadAtD(1, ToView(o + p.off + std::polar(0.05, (k + 0.5) * std::numbers::pi / 8)));
    e.lo = std::min(e.lo, h - 5e-3);
    e.hi = std::max(e.hi, h + 5e-3);
  }
  return e;
}

TEST(ZoneLayouts, EveryLayoutDrawnAHairOffGivesTheExactHeadsOrIsRefusedNamingTheZones) {
  constexpr double kLevel = 80.0;
  constexpr double kBy[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2};
  int solved = 0, refused = 0;
  std::string refusedCases;
  for (const DrawnLayout& l : kDrawn) {
    const std::vector<DrawnProbe> probes = DrawnProbes(l.zones);
    for (const Cd o : {kOrigin, kMap}) {
      const std::string name = std::string(l.name) + (o == kOrigin ? ", origin" : ", map");
      const Lines exactOut = FreshSession(Model(o, l.zones, kLevel));
      (void)exactOut;
      std::vector<Expected> exact;
      {
        CloseConsoleUnits();
        const Lines out = testing_support::RunScript({"SOLV", "STOP"});
        ASSERT_EQ(CountPrefix(out, "+++"), 0) << name << ", drawn exactly";
        for (const DrawnProbe& p : probes) exact.push_back(ExpectedAt(o, p));
      }
      const bool corner = l.b < 0;
      for (const Move& move : corner ? std::span<const Move>(kCornerMoves) : std::span<const Move>(kMoves)) {
        for (const double by : kBy) {
          const std::string what = name + ", " + move.name + " by " + MarkNumber(by);
          Lines s = Model(o, move.apply(l, by), kLevel);
          s.push_back("SOLV");
          const Lines out = FreshSession(s);
          const Lines& errors = host::Host().errorLines;
          std::string said;
          for (const auto& e : errors) said += e + " ";
          const int taken = CountPrefix(out, kTakenNote);
          // Solved, but its sides said not converged, naming the moved zone (two corners overlapping
          // by a centimetre: the heads at the sliver between them are no zone's).
          const int missed = CountPrefix(out, doublet_msg::kSideMiss1);
          if (missed > 0 && said.find("NOT SOLVED+++") == std::string::npos) {
            ++solved;
            EXPECT_GT(by, 2e-3) << what << ": " << said;
            EXPECT_NE(said.find("(" + l.zones[l.mover].key + ")"), std::string::npos) << what << ": " << said;
            continue;
          }
          if (CountPrefix(out, "+++") != taken) {
            // Refused: never within the tolerance, and naming the moved zone and its layer.
            ++refused;
            refusedCases += "  " + what + "\n";
            EXPECT_GT(by, 2e-3) << what << ": " << said;
            EXPECT_NE(said.find("(" + l.zones[l.mover].key + ")"), std::string::npos) << what << ": " << said;
            EXPECT_TRUE(said.find("OF LAYER 1 ") != std::string::npos || said.find("IN LAYER  1") != std::string::npos)
                << what << ": " << said;
            EXPECT_NE(said.find("NOT SOLVED+++"), std::string::npos) << what << ": " << said;
            EXPECT_EQ(CountPrefix(out, kCheckLine), 0) << what;
            continue;
          }
          ++solved;
          // Within the tolerance taken as one: said once, naming the moved zone (a corner moved along a
          // side it stays on leaves nothing to take); beyond it solved as drawn.
          if (by <= 2e-3 && std::string(move.name) != "corner along the side") {
            EXPECT_EQ(taken, 1) << what << ": " << said;
          }
          EXPECT_LE(taken, 1) << what << ": " << said;
          if (taken == 1) {
            EXPECT_NE(said.find("(" + l.zones[l.mover].key + ")"), std::string::npos) << what << ": " << said;
          }
          // A layout moved beyond the tolerance is solved as drawn: its heads move with the drawing, by
          // up to the move times the gradient (1) (a corner moved 1 cm along the shared side moves the
          // heads 1 m off its middle by 7 mm, as the side drawn with corners every few centimetres there
          // gives).
          const double moved = by > 2e-3 ? by : 0.0;
          for (std::size_t i = 0; i < probes.size(); ++i) {
            const double h = HeadAtD(1, ToView(o + probes[i].at));
            EXPECT_GE(h, exact[i].lo - moved) << what << " at " << probes[i].at;
            EXPECT_LE(h, exact[i].hi + moved) << what << " at " << probes[i].at;
          }
        }
      }
    }
  }
  std::printf("Layouts drawn a hair off: %d solved as drawn exactly, %d refused naming the zones:\n%s", solved, refused,
              refusedCases.c_str());
  std::printf(
      "Left out: layers other than the first and zones on one polygon in two layers (the layout test above moves "
      "them with the layer alone); unconfined and partly dry zones (their own test); nested layouts sharing "
      "nothing (no side or corner to take as one); moves of more than one zone at once.\n");
}

// Two zones side by side (200 m sides) whose shared side is drawn apart: within the zone tolerance
// times the side (2 mm) one side, the exact layout's heads; up to ten times that refused naming both
// zones, their layer and the widest distance (an overlap as overlapping zones); beyond, solved as two
// sides with the strip between.
TEST(ZoneLayouts, SidesTooCloseForTheirDoubletsAreRefusedNamingBothZonesAndTheDistance) {
  struct Case {
    const char* name;
    Cd low, high;  // ZB's corners on the side meant to be shared (drawn exactly at (0,-100), (0,100))
    const char* apart;  // the distance said; "overlap": refused as overlapping; nullptr: solved
  } cases[] = {
      {"1.5 mm apart", {0.0015, -100}, {0.0015, 100}, nullptr},
      {"3 mm apart", {0.003, -100}, {0.003, 100}, "0.003"},
      {"1 cm apart", {0.01, -100}, {0.01, 100}, "0.01"},
      {"overlapping by 5 mm", {-0.005, -100}, {-0.005, 100}, "overlap"},
      {"5 mm skew at one end", {0.005, -100}, {0, 100}, "0.005"},
      {"1.5 cm skew at one end", {0.015, -100}, {0, 100}, "0.015"},
      {"3 cm apart", {0.03, -100}, {0.03, 100}, nullptr},
      {"5 cm skew at one end", {0.05, -100}, {0, 100}, nullptr},
  };
  for (const Cd o : {kOrigin, kMap}) {
    const std::vector<Zone> exact = {Rect("ZA", -200, -100, 0, 100, 30), Rect("ZB", 0, -100, 200, 100, 5)};
    const Cd at[] = {{-100, 0}, {100, 0}, {-1, 30}, {1, -30}};
    FreshSession(Model(o, exact, 80));
    CloseConsoleUnits();
    testing_support::RunScript({"SOLV", "STOP"});
    std::vector<double> want;
    for (const Cd p : at) want.push_back(HeadAtD(1, ToView(o + p)));
    for (const Case& c : cases) {
      std::vector<Zone> zones = exact;
      zones[1].vertices = {c.low, {200, -100}, {200, 100}, c.high};
      Lines s = Model(o, zones, 80);
      s.push_back("SOLV");
      const Lines out = FreshSession(s);
      std::string said;
      for (const auto& e : host::Host().errorLines) said += e.substr(e.find_first_not_of(' ')) + " ";
      if (c.apart == nullptr) {
        EXPECT_EQ(CountPrefix(out, "+++"), CountPrefix(out, kTakenNote)) << c.name << ": " << said;
        // A strip up to a few centimetres wide changes the heads by millimetres at most.
        for (std::size_t i = 0; i < want.size(); ++i)
          EXPECT_NEAR(HeadAtD(1, ToView(o + at[i])), want[i], 1e-2) << c.name << " at " << at[i];
        continue;
      }
      if (std::string(c.apart) == "overlap") {
        EXPECT_EQ(said.rfind("+++ZONES OVERLAP IN LAYER  1: POLYGON 1 (ZA) AND POLYGON 2 (ZB) ONE RUNS INSIDE THE OTHER "
                             "BY 0.005 AT ",
                             0),
                  0u)
            << c.name << ": " << said;
        EXPECT_NE(said.find(" ZONES MAY LIE SIDE BY SIDE OR ONE INSIDE ANOTHER; NOT SOLVED+++"), std::string::npos)
            << c.name << ": " << said;
        continue;
      }
      EXPECT_EQ(said.rfind(std::string("+++A SIDE OF ZONE POLYGON 1 (ZA) AND A SIDE OF ZONE POLYGON 2 (ZB) OF LAYER 1 RUN ") +
                               c.apart +
                               " APART: TOO FAR TO BE TAKEN AS ONE SIDE (UP TO 0.002) AND TOO CLOSE FOR THEIR "
                               "DOUBLETS (0.02 OR MORE) AT ",
                           0),
                0u)
          << c.name << ": " << said;
      EXPECT_NE(said.find("; DRAW THEM AS ONE SIDE OR FARTHER APART; NOT SOLVED+++"), std::string::npos)
          << c.name << ": " << said;
      EXPECT_EQ(CountPrefix(out, kCheckLine), 0) << c.name;
    }
  }
}

// [SECTION] Zones at every scale
//
// Layouts with a feature below or near what the doublets resolve: each either solves to the heads
// of a layout without that feature or is refused, naming the zone, its layer and what is too small,
// whatever the order the zones are drawn in and wherever the model lies.

struct Verdict {
  bool refused = false;
  int taken = 0;   // zones taken as one, said
  std::string said;  // the error channel, one line
};

// Solves the zones (Model at `level`) in a fresh engine.
Verdict SolveZones(Cd o, const std::vector<Zone>& zones, double level = 300) {
  Lines s = Model(o, zones, level);
  s.push_back("SOLV");
  const Lines out = FreshSession(s);
  Verdict v;
  for (const auto& e : host::Host().errorLines) v.said += e.substr(std::min(e.size(), e.find_first_not_of(' '))) + " ";
  v.taken = CountPrefix(out, kTakenNote);
  v.refused = v.said.find("NOT SOLVED+++") != std::string::npos ||
              v.said.find("ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION") != std::string::npos;
  if (v.refused) {
    EXPECT_EQ(CountPrefix(out, kCheckLine), 0) << v.said;
  }
  return v;
}

// Every corner and mid-side of the zones (with `onOutline`) and 1 mm, 1 cm and 1 m off them four
// ways, and points a side's length off the first zone.
std::vector<Cd> ScaleProbes(const std::vector<Zone>& zones, bool onOutline = true) {
  std::vector<Cd> probes;
  for (const Zone& z : zones)
    for (std::size_t i = 0; i < z.vertices.size(); ++i) {
      const Cd a = z.vertices[i], b = z.vertices[(i + 1) % z.vertices.size()];
      for (const Cd p : {a, 0.5 * (a + b)}) {
        if (onOutline) probes.push_back(p);
        for (const double r : {1e-3, 1e-2, 1.0})
          for (int k = 0; k < 4; ++k) probes.push_back(p + std::polar(r, (k + 0.5) * std::numbers::pi / 2));
      }
    }
  const Zone& z = zones.front();
  const Cd c = z.vertices[0], d = z.vertices[2];
  for (const Cd w : {Cd(-1, 0), Cd(1, 0), Cd(0, 1)}) probes.push_back(0.5 * (c + d) + 1.5 * std::abs(d - c) * w);
  return probes;
}

std::vector<double> HeadsAt(Cd o, const std::vector<Cd>& probes) {
  std::vector<double> h;
  for (const Cd p : probes) h.push_back(HeadAtD(1, ToView(o + p)));
  return h;
}

// Strips, small zones, lone zones, notches and outlines its doublets cannot take, from the layouts
// users drew: refused naming the zone (and the other zone where two are too close), in any order,
// at the origin and at map coordinates; never taken as one and never solved.
TEST(ZoneLayouts, FeaturesTheDoubletsCannotResolveAreRefusedNamingTheZoneInAnyOrder) {
  const Zone za = Rect("ZA", -200, -100, 0, 100, 30), zb = Rect("ZB", 0.001, -100, 200.001, 100, 30);
  const Zone strip = {"ZS", {{0, -100}, {0.001, -100}, {0.001, 100}, {0, 100}}, {0.0005, 0}, 0.01};
  const Zone along = {"ZS", {{-0.001, -10}, {0, -10}, {0, 10}, {-0.001, 10}}, {-0.0005, 0}, 5};
  const Zone lone = {"ZL", {{0, -2500}, {0.1, -2500}, {0.1, 2500}, {0, 2500}}, {0.05, 0}, 1000};
  // A 20 m square with a 2 m notch from its bottom side whose tip lies 0.5 mm below its top side.
  const Zone notch = {"ZN",
                      {{-60, 40}, {-51, 40}, {-51, 59.9995}, {-49, 59.9995}, {-49, 40}, {-40, 40}, {-40, 60}, {-60, 60}},
                      {-45, 50},
                      30};
  const Zone bowtie = {"ZX", {{-60, 40}, {-40, 60}, {-40, 40}, {-60, 60}}, {-45, 50}, 30};
  const Zone micro = {"ZM", {{-60, 40}, {-40, 40}, {-40, 60}, {-60, 60}, {-60, 59.999999}}, {-45, 50}, 30};
  Zone twin = za;
  twin.key = "ZC";
  twin.k = 5;
  const Zone nestedOuter = Rect("ZO", -400, -400, 0, 0, 30);
  const Zone nested3mm = {"ZI", {{-399.997, -399.997}, {-300, -399.997}, {-300, -300}, {-399.997, -300}}, {-350, -350}, 5};
  struct Case {
    const char* name;
    std::vector<Zone> zones;
    std::vector<const char*> named;  // keys the refusal names
    const char* what;                // what it says is too small
  } cases[] = {
      {"1 mm strip between two 200 m zones", {za, strip, zb}, {"ZS"}, "OF ITSELF, TOO NARROW FOR ITS DOUBLETS (0.02"},
      {"1 mm strip along a 200 m side", {Rect("ZA", 0, -100, 200, 100, 30), along}, {"ZS"}, "TOO NARROW"},
      // (A 1 cm zone 5 mm off the middle of a 200 m side solves now: the side is cut near it.)
      {"10 cm by 5 km lone zone", {lone}, {"ZL"}, "COMES WITHIN 0.1 OF ITSELF, TOO NARROW FOR ITS DOUBLETS (0.5"},
      {"notch tip 0.5 mm from its own side", {notch}, {"ZN"}, "COMES WITHIN 0.0005 OF ITSELF"},
      {"bow-tie", {bowtie}, {"ZX"}, "ITS OUTLINE CROSSES OR TOUCHES ITSELF"},
      {"side of a micrometre", {micro}, {"ZM"}, "A SIDE 1E-06 LONG IS TOO SHORT FOR ITS DOUBLETS (0.0002"},
      {"two zones on one outline", {za, twin}, {"ZA", "ZC"}, "LIE ON ONE OUTLINE"},
      {"nested 3 mm inside both sides of the outer corner", {nestedOuter, nested3mm}, {"ZO", "ZI"},
       "RUN 0.003 APART: TOO FAR TO BE TAKEN AS ONE SIDE (UP TO 0.001)"},
  };
  for (const Case& c : cases) {
    for (const Cd o : {kOrigin, kMap}) {
      std::vector<Zone> zones = c.zones;
      for (int order = 0; order < (zones.size() > 1 ? 2 : 1); ++order) {
        if (order == 1) std::reverse(zones.begin(), zones.end());
        const std::string what = std::string(c.name) + (o == kOrigin ? ", origin" : ", map") +
                                 (order == 1 ? ", drawn in reverse" : "");
        const Verdict v = SolveZones(o, zones, 80);
        EXPECT_TRUE(v.refused) << what << ": " << v.said;
        EXPECT_EQ(v.taken, 0) << what << ": " << v.said;
        for (const char* key : c.named) EXPECT_NE(v.said.find(std::string("(") + key + ")"), std::string::npos) << what << ": " << v.said;
        EXPECT_NE(v.said.find("OF LAYER 1"), std::string::npos) << what << ": " << v.said;
        EXPECT_NE(v.said.find(c.what), std::string::npos) << what << ": " << v.said;
        EXPECT_NE(v.said.find("NOT SOLVED+++"), std::string::npos) << what << ": " << v.said;
        // One refusal, not a line per control point.
        EXPECT_EQ(v.said.find("CONTROL POINT"), std::string::npos) << what << ": " << v.said;
      }
    }
  }
}

// The figures of a refusal agree with its verdict (the distance named lies beyond the "UP TO" named),
// the verdict is the same at the origin and at map coordinates, and zones drawn exactly on another's
// side are taken without a word.
TEST(ZoneLayouts, TheVerdictOnZonesAHairApartIsTheSameEverywhereAndItsFiguresAgree) {
  struct Case {
    const char* name;
    std::vector<Zone> zones;
    bool refused, taken;
  } cases[] = {
      {"10 m zones 0.1 mm apart (the snap radius)",
       {Rect("ZA", -10, -5, 0, 5, 20), Rect("ZB", 0.0001, -5, 10.0001, 5, 5)}, false, true},
      {"10 m zones 0.11 mm apart", {Rect("ZA", -10, -5, 0, 5, 20), Rect("ZB", 0.00011, -5, 10.00011, 5, 5)}, true, false},
      {"10 m zones 1 mm apart (ten radii)", {Rect("ZA", -10, -5, 0, 5, 20), Rect("ZB", 0.001, -5, 10.001, 5, 5)}, false,
       false},
      {"corner 1.04 mm from another's and 0.3 mm from its side",
       {{"Q1", {{0.001, 0.0003}, {100, 0}, {100, 100}, {0, 100}}, {50, 50}, 20},
        {"Q3", {{-100, -100}, {100, -100}, {100, 0}, {0, 0}, {-100, 0}}, {50, -50}, 2}},
       false, true},
      {"1 cm zone drawn exactly on a 200 m side", {Rect("ZA", -200, -100, 0, 100, 30), Rect("ZT", 0, 0.3, 0.01, 0.31, 5)},
       false, false},
      {"10 cm zone drawn exactly on a 1 km side", {Rect("ZA", -1000, -500, 0, 500, 30), Rect("ZT", 0, 0.3, 0.1, 0.4, 5)},
       false, false},
  };
  for (const Case& c : cases) {
    for (const Cd o : {kOrigin, kMap}) {
      const std::string what = std::string(c.name) + (o == kOrigin ? ", origin" : ", map");
      const Verdict v = SolveZones(o, c.zones, 80);
      EXPECT_EQ(v.refused, c.refused) << what << ": " << v.said;
      EXPECT_EQ(v.taken > 0, c.taken) << what << ": " << v.said;
      const std::size_t run = v.said.find(" RUN "), upTo = v.said.find("(UP TO ");
      if (run != std::string::npos && upTo != std::string::npos) {
        const double apart = std::stod(v.said.substr(run + 5)), radius = std::stod(v.said.substr(upTo + 7));
        EXPECT_GT(apart, radius) << what << ": " << v.said;
      }
    }
  }
}

// A grid of zones whose shared corners differ in their last digits, as polygons exported one by one
// carry them (each polygon's copy of a node moved by up to 1E-7 of a side): the exact grid's heads
// for every draw, at the origin and at map coordinates.
TEST(ZoneLayouts, AGridWhoseSharedCornersDifferInTheirLastDigitsGivesTheExactGridsHeads) {
  const double ks[] = {10, 5, 20, 30, 10, 5, 20, 30, 10};
  auto grid = [&](double side, double moved, unsigned seed) {
    std::vector<Zone> zones;
    unsigned state = seed;
    auto jitter = [&]() {
      state = state * 1664525u + 1013904223u;
      return moved * side * (2.0 * (state >> 8) / 16777216.0 - 1.0);
    };
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        Zone z = Rect("G" + std::to_string(i) + std::to_string(j), (i - 1.5) * side, (j - 1.5) * side, (i - 0.5) * side,
                      (j - 0.5) * side, ks[3 * i + j]);
        for (Cd& v : z.vertices) v += Cd(jitter(), jitter());
        zones.push_back(z);
      }
    return zones;
  };
  for (const double side : {100.0, 1.0}) {
    for (const Cd o : {kOrigin, kMap}) {
      const std::vector<Zone> exact = grid(side, 0.0, 1);
      const std::vector<Cd> probes = ScaleProbes(exact, false);
      ASSERT_FALSE(SolveZones(o, exact, 80).refused);
      const std::vector<double> want = HeadsAt(o, probes);
      for (const unsigned seed : {2u, 3u, 4u}) {
        const std::string what = "side " + MarkNumber(side) + (o == kOrigin ? ", origin" : ", map") + ", draw " +
                                 std::to_string(seed);
        const Verdict v = SolveZones(o, grid(side, 1e-7, seed), 80);
        ASSERT_FALSE(v.refused) << what << ": " << v.said;
        const std::vector<double> got = HeadsAt(o, probes);
        double worst = 0.0;
        std::size_t at = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
          if (std::abs(got[i] - want[i]) > worst) worst = std::abs(got[i] - want[i]), at = i;
        EXPECT_LT(worst, 2e-3) << what << " at " << probes[at];
      }
    }
  }
}

// The instrument over scales: zones of 1 cm to 10 km side by side, nested and at a corner; a small
// zone beside a large one at gaps of 0 to 100 snap radii of the large one's side (opposite its middle
// and near its end) and nested; strips of 0.1 to 100 radii between two zones and along one; lone
// zones of aspect 1 to 1E5; notches closing to 0.1 radius; grids of 3 x 3 to 10 x 10 zones with
// nodes moved by 1E-9 to 1E-5 of a side. Zones of the layer's own conductivity change no head, so
// each layout is held to the layout of its other zones alone (heads within millimetres at the
// corners and mid-sides and 1 mm, 1 cm and 1 m off them), a notch to the same outline drawn as three
// zones, a grid to the exact grid, a lone strip of high conductivity to the heads beside it; or it
// is refused naming a zone of the contrast and its layer. Sampled sparsely (each case at the origin
// or at map coordinates in turn) to stay cheap.
namespace {
constexpr double kBackground = 10;  // Model's conductivity

Zone Square(const std::string& key, Cd lowerLeft, double side, double k) {
  return Rect(key, lowerLeft.real(), lowerLeft.imag(), lowerLeft.real() + side, lowerLeft.imag() + side, k);
}

struct ScaleCase {
  std::string name;
  std::vector<Zone> zones;      // the layout
  std::vector<Zone> reference;  // its heads' reference (empty: none, the case checks itself)
  std::vector<std::string> mayName;  // a refusal names one of these
  Cd where = kOrigin;
  enum Check { kAgainstReference, kBetweenItsSides, kRefusedOnly } check = kAgainstReference;
};
}  // namespace

TEST(ZoneLayouts, AcrossScalesEachLayoutGivesTheHeadsOfItsReferenceOrIsRefusedNamingTheZone) {
  const double tol = 1e-5;
  std::vector<ScaleCase> cases;
  int turn = 0;
  auto where = [&]() { return (turn++ % 2 == 0) ? kOrigin : kMap; };
  // Side by side, nested and at a corner: the large zone of the layer's own conductivity.
  for (const double s : {0.01, 1.0, 100.0, 10000.0}) {
    const Zone c = Square("ZC", {0, 0}, s, 30);
    cases.push_back({"side by side, " + MarkNumber(s), {Square("ZA", {-s, 0}, s, kBackground), c}, {c}, {"ZC"}, where()});
    cases.push_back({"nested at a corner, " + MarkNumber(s),
                     {{"ZA", {{0, 0}, {4 * s, 0}, {4 * s, 4 * s}, {0, 4 * s}}, {3 * s, 3 * s}, kBackground}, c},
                     {c},
                     {"ZC"},
                     where()});
    cases.push_back({"at a corner, " + MarkNumber(s), {Square("ZA", {-s, -s}, s, kBackground), c}, {c}, {"ZC"}, where()});
  }
  // A small zone beside a large one: outside opposite the middle and near the end of its side, and
  // nested opposite the middle.
  for (const double L : {200.0, 10000.0}) {
    const double s = 5e-5 * L, radius = tol * L;
    const Zone large = Rect("ZA", -L, -L / 2, 0, L / 2, kBackground);
    for (const double n : {0.0, 0.5, 1.0, 3.0, 10.0, 100.0}) {
      const double g = n * radius;
      for (const double y : {0.3 * s, L / 2 - 2 * s}) {
        const Zone t = Square("ZT", {g, y}, s, 2);
        cases.push_back({"small beside large, L " + MarkNumber(L) + ", gap " + MarkNumber(n) + " radii, " +
                             (y < s ? "mid-side" : "side's end"),
                         {large, t}, {t}, {"ZT", "ZA"}, where()});
      }
      const Zone inside = Square("ZT", {-g - s, 0.3 * s}, s, 2);
      cases.push_back({"small in large, L " + MarkNumber(L) + ", gap " + MarkNumber(n) + " radii",
                       {large, inside}, {inside}, {"ZT", "ZA"}, where()});
    }
  }
  // Strips between two zones and along one.
  for (const double L : {200.0, 10000.0}) {
    const double radius = tol * L;
    for (const double n : {0.1, 1.0, 30.0, 100.0}) {
      const double w = n * radius;
      const Zone strip = Rect("ZS", 0, -L / 2, w, L / 2, 2);
      cases.push_back({"strip between, L " + MarkNumber(L) + ", " + MarkNumber(n) + " radii",
                       {Rect("ZA", -L, -L / 2, 0, L / 2, kBackground), strip, Rect("ZB", w, -L / 2, w + L, L / 2, kBackground)},
                       {strip},
                       {"ZS", "ZA", "ZB"},
                       where()});
      const Zone short_ = Rect("ZS", -w, -L / 20, 0, L / 20, 2);
      cases.push_back({"strip along, L " + MarkNumber(L) + ", " + MarkNumber(n) + " radii",
                       {Rect("ZA", 0, -L / 2, L, L / 2, kBackground), short_},
                       {short_},
                       {"ZS", "ZA"},
                       where()});
    }
  }
  // Lone zones of high conductivity, 5 km long.
  for (const double aspect : {1.0, 10.0, 1e3, 1e5}) {
    const double w = 5000 / aspect;
    ScaleCase c{"lone zone, aspect " + MarkNumber(aspect),
                {Rect("ZL", 0, -2500, w, 2500, 1000)}, {}, {"ZL"}, where(), ScaleCase::kBetweenItsSides};
    cases.push_back(c);
  }
  // Notches: a 20 m square with a 2 m notch from its bottom side closing to `gap` below its top side,
  // against the same outline as three zones (two legs and the bridge over the notch).
  for (const double n : {0.1, 1.0, 30.0, 1000.0, 5000.0}) {
    const double gap = n * tol * 20, top = 60 - gap;
    const Zone notched = {"ZN", {{-60, 40}, {-51, 40}, {-51, top}, {-49, top}, {-49, 40}, {-40, 40}, {-40, 60}, {-60, 60}},
                          {-55, 50}, 30};
    const std::vector<Zone> three = {{"ZL", {{-60, 40}, {-51, 40}, {-51, top}, {-51, 60}, {-60, 60}}, {-55, 50}, 30},
                                     {"ZM", {{-51, top}, {-49, top}, {-49, 60}, {-51, 60}}, {-50, 0.5 * (top + 60)}, 30},
                                     {"ZR", {{-49, 40}, {-40, 40}, {-40, 60}, {-49, 60}, {-49, top}}, {-45, 50}, 30}};
    cases.push_back({"notch closing to " + MarkNumber(n) + " radii", {notched}, three, {"ZN"}, where()});
  }
  // Grids with nodes moved: each polygon's copy of a node moved by up to `moved` of a side.
  struct GridCase {
    int n;
    double side, moved;
  } grids[] = {{3, 100, 1e-9}, {3, 100, 1e-7}, {3, 0.01, 1e-6}, {3, 10000, 1e-5}, {5, 1, 1e-7}, {10, 10, 1e-8}};
  unsigned state = 12345u;
  auto uniform = [&]() {
    state = state * 1664525u + 1013904223u;
    return 2.0 * (state >> 8) / 16777216.0 - 1.0;
  };
  for (const GridCase& g : grids) {
    std::vector<Zone> exact, moved;
    for (int i = 0; i < g.n; ++i)
      for (int j = 0; j < g.n; ++j) {
        const std::string key = "G" + std::to_string(i) + "_" + std::to_string(j);
        Zone z = Square(key, {(i - 0.5 * g.n) * g.side, (j - 0.5 * g.n) * g.side}, g.side, (i + 2 * j) % 3 == 0 ? 30 : 4);
        exact.push_back(z);
        for (Cd& v : z.vertices) v += g.moved * g.side * Cd(uniform(), uniform());
        moved.push_back(z);
      }
    ScaleCase c{std::to_string(g.n) + "x" + std::to_string(g.n) + " grid of " + MarkNumber(g.side) +
                    " m, nodes moved by " + MarkNumber(g.moved) + " of a side",
                moved, exact, {}, where()};
    for (const Zone& z : moved) c.mayName.push_back(z.key);
    cases.push_back(c);
  }

  int solved = 0, refused = 0;
  std::string refusals;
  for (const ScaleCase& c : cases) {
    const std::string what = c.name + (c.where == kOrigin ? ", origin" : ", map");
    std::vector<Cd> probes;
    const std::vector<Zone>& around = c.reference.empty() ? c.zones : c.reference;
    for (const Cd p : ScaleProbes(around, c.name.find("grid") == std::string::npos)) probes.push_back(p);
    std::vector<double> want;
    bool referenceRefused = false;
    if (!c.reference.empty()) {
      const Verdict r = SolveZones(c.where, c.reference);
      referenceRefused = r.refused;
      if (!r.refused) want = HeadsAt(c.where, probes);
    }
    const Verdict v = SolveZones(c.where, c.zones);
    if (v.refused) {
      ++refused;
      refusals += "  " + what + "\n";
      bool named = false;
      for (const std::string& key : c.mayName) named = named || v.said.find("(" + key + ")") != std::string::npos;
      EXPECT_TRUE(named) << what << ": " << v.said;
      EXPECT_NE(v.said.find("LAYER"), std::string::npos) << what << ": " << v.said;
      EXPECT_NE(v.said.find("NOT SOLVED+++"), std::string::npos) << what << ": " << v.said;
      continue;
    }
    ++solved;
    EXPECT_FALSE(referenceRefused) << what << ": solved where the layout of its other zones is refused";
    if (c.check == ScaleCase::kBetweenItsSides) {
      // Across a strip of high conductivity the head is flat: the head at its middle lies between the
      // heads a metre off its two long sides.
      const Zone& z = c.zones.front();
      const double w = z.vertices[1].real() - z.vertices[0].real();
      for (const double y : {0.0, 1000.0}) {
        const double in = HeadAtD(1, ToView(c.where + Cd(0.5 * w, y)));
        const double left = HeadAtD(1, ToView(c.where + Cd(-1, y))), right = HeadAtD(1, ToView(c.where + Cd(w + 1, y)));
        EXPECT_GE(in, std::min(left, right) - 5e-3) << what << " at y " << y;
        EXPECT_LE(in, std::max(left, right) + 5e-3) << what << " at y " << y;
      }
      continue;
    }
    if (want.empty()) continue;
    // Millimetres on sides of up to 200 m; the doublets' own floor grows with the heads across a
    // zone in the uniform flow (a quarter of a metre across 10 km, against 50 m).
    double longest = 0.0;
    for (const Zone& z : c.zones)
      for (std::size_t i = 0; i < z.vertices.size(); ++i)
        longest = std::max(longest, std::abs(z.vertices[(i + 1) % z.vertices.size()] - z.vertices[i]));
    const double within = 5e-3 * std::max(1.0, longest / 200.0);
    const std::vector<double> got = HeadsAt(c.where, probes);
    double worst = 0.0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (std::abs(got[i] - want[i]) > worst) worst = std::abs(got[i] - want[i]), at = i;
    EXPECT_LT(worst, within) << what << " at " << probes[at] << ": " << got[at] << " for " << want[at];
  }
  std::printf("Zone layouts across scales: %d solved as their references, %d refused naming the zone:\n%s", solved,
              refused, refusals.c_str());
  std::printf(
      "Left out: layers other than the first (the layout tests above move layouts between layers); unconfined and "
      "partly dry zones (their own test); the reference point on and beside shared sides (the reference point's "
      "own tests); probes on the sides of jittered grids (the zone a point on a side lies in is the drawing's); "
      "every scale at both the origin and map coordinates (each case takes one in turn, to keep the test cheap).\n");
}

// [SECTION] Just outside a corner a nested zone shares

// A zone nested in the corner of another (a square of side `side` in the lower left corner of one of
// four times the side), against the same ground drawn side by side (the outer as an L beside the
// inner) and, with the inner of the outer's conductivity, against the outer alone: heads by CHECK,
// by the head routine and at a grid node just outside the shared corner, three ways out, from a
// hundredth of a millimetre per 10 m of side to a metre.
TEST(ZoneLayouts, TheHeadJustOutsideACornerANestedZoneSharesIsTheGroundsThere) {
  for (const double side : {100.0, 1000.0}) {
    const double x0 = -2.0 * side, x1 = -side, x2 = 2.0 * side;
    const Zone inner = Rect("ZI", x0, x0, x1, x1, 5);
    const Zone outer = Rect("ZO", x0, x0, x2, x2, 30);
    const Zone ell = {"ZO", {{x1, x0}, {x2, x0}, {x2, x2}, {x0, x2}, {x0, x1}, {x1, x1}}, {0.5 * x2, 0.5 * x2}, 30};
    Zone same = inner;
    same.k = 30;
    // The inner of the outer's k adds doublets whose own error (within the solve's accuracy, 0.05)
    // the outer alone does not have.
    struct Pair {
      const char* name;
      std::vector<Zone> nested, drawn;
      double tolerance;
    } pairs[] = {{"nested", {outer, inner}, {ell, inner}, 2e-3}, {"inner of the outer's k", {outer, same}, {outer}, 0.05}};
    for (const Cd o : {kOrigin, kMap}) {
      for (const Pair& pair : pairs) {
        std::vector<Cd> points;
        for (const double r : {0.3e-5, 0.5e-5, 0.7e-5, 1e-5, 1.4e-5, 2e-5, 7e-5, 1e-4})
          for (const Cd way : {Cd(-1, -1), Cd(1, -1), Cd(-1, 1)}) points.push_back(Cd(x0, x0) + r * side * way);
        points.push_back(Cd(x0, x0) - Cd(1, 1));
        auto heads = [&](const std::vector<Zone>& zones) {
          Lines s = Model(o, zones, 80);
          s.push_back("SOLV");
          const Lines out = FreshSession(s);
          EXPECT_EQ(CountPrefix(out, "+++"), 0);
          std::vector<double> v;
          for (const Cd p : points) {
            const Cd at = ToView(o + p);
            double checked = 0.0;
            EXPECT_TRUE(CheckHeadAtD(1, at, checked));
            v.insert(v.end(), {HeadAtD(1, at), checked, static_cast<double>(GridHead(Narrow(at)))});
          }
          return v;
        };
        const std::vector<double> got = heads(pair.nested), want = heads(pair.drawn);
        for (std::size_t i = 0; i < got.size(); ++i)
          EXPECT_NEAR(got[i], want[i], pair.tolerance) << pair.name << ", side " << side << (o == kOrigin ? ", origin" : ", map")
                                             << " at " << points[i / 3] << (i % 3 == 0   ? " (head)"
                                                                            : i % 3 == 1 ? " (CHECK)"
                                                                                         : " (grid node)");
      }
    }
  }
}

// [SECTION] Reference figures (TimML 6.9.0 on the same models)

struct Reference {
  const char* name;
  std::vector<Zone> zones;
  double level;
  bool well;
  Cd at;         // head at this point; (0, 0) for the head well's discharge
  double value;  // TimML's figure
  double tolerance;
};

const Reference kReferences[] = {
    // Two zones of k 3 sharing a side (singular before the constants followed the tops).
    {"sharing a side, left", {Rect("ZL", -400, -200, 0, 200, 3), Rect("ZR", 0, -200, 400, 200, 3)}, 50, false,
     {-200, 7}, 36.2078, 1e-3},
    {"sharing a side, right", {Rect("ZL", -400, -200, 0, 200, 3), Rect("ZR", 0, -200, 400, 200, 3)}, 50, false,
     {207, 7}, 33.5828, 1e-3},
    // Nested k 2 > 10 > 2 with a head well: its discharge (TimML's spread between orders is about 0.05 %).
    {"nested low conductivity",
     {Rect("ZA", -400, -400, 400, 400, 2), Rect("ZB", -200, -200, 200, 200, 10), Rect("ZC", -100, -60, 20, 60, 2)},
     50, true, {0, 0}, 443.139, 443.139 * 2e-3},
    // The field of two overlapping polygons (12 in ZP, 11 in ZQ and in the overlap) drawn as three
    // adjacent polygons.
    {"adjacent form of an overlap, discharge",
     {{"ZA", {{-400, -200}, {100, -200}, {100, -150}, {-100, -150}, {-100, 200}, {-400, 200}}, {-300, 0}, 12},
      {"ZB", {{-100, -150}, {100, -150}, {100, 200}, {-100, 200}}, {0, 0}, 11},
      {"ZC", {{100, -150}, {300, -150}, {300, 250}, {-100, 250}, {-100, 200}, {100, 200}}, {200, 0}, 11}},
     50, true, {0, 0}, 650.85, 650.85 * 2e-3},
    {"adjacent form of an overlap, head",
     {{"ZA", {{-400, -200}, {100, -200}, {100, -150}, {-100, -150}, {-100, 200}, {-400, 200}}, {-300, 0}, 12},
      {"ZB", {{-100, -150}, {100, -150}, {100, 200}, {-100, 200}}, {0, 0}, 11},
      {"ZC", {{100, -150}, {300, -150}, {300, 250}, {-100, 250}, {-100, 200}, {100, 200}}, {200, 0}, 11}},
     50, true, {7, 7}, 33.391, 0.02},
};

TEST(ZoneLayouts, MatchThePeerProgramsFigures) {
  for (const Reference& r : kReferences) {
    for (const Cd o : {kOrigin, kMap}) {
      const Lines out = FreshSession([&] {
        Lines s = Model(o, r.zones, r.level, r.well);
        s.push_back("SOLV");
        return s;
      }());
      EXPECT_EQ(CountPrefix(out, "+++"), 0) << r.name;
      const double got =
          r.at == Cd(0, 0) ? static_cast<double>(WellArrays.wlDischarge(1)) : HeadAtD(1, ToView(o + r.at));
      EXPECT_NEAR(got, r.value, r.tolerance) << r.name << (o == kOrigin ? ", origin" : ", map");
      // Solved again from its solution, a confined model gives the same heads to the last digit.
      const std::vector<double> heads = Heads(o);
      CloseConsoleUnits();
      testing_support::RunScript({"SOLV", "STOP"});
      EXPECT_EQ(Heads(o), heads) << r.name;
    }
  }
}

// [SECTION] Overlapping zones

TEST(ZoneLayouts, OverlappingZonesAreRefusedAtTheSolveNamingBothPolygons) {
  const std::vector<Zone> overlap = {Rect("ZP", -400, -200, 100, 200, 12), Rect("ZQ", -100, -150, 300, 250, 11)};
  for (const Cd o : {kOrigin, kMap}) {
    Lines s = Model(o, overlap, 50, true);
    s.push_back("SOLV");
    const Lines out = FreshSession(s);
    const Lines& errors = host::Host().errorLines;
    // The deepest a side of one runs inside the other: ZP's side x = 100 at its middle.
    const Lines expected = {"+++ZONES OVERLAP IN LAYER  1: POLYGON 1 (ZP)", "   AND POLYGON 2 (ZQ)",
                            "   ONE RUNS INSIDE THE OTHER BY 175 AT " + PositionInText(ToView(o + Cd(100, 25))),
                            "   ZONES MAY LIE SIDE BY SIDE OR ONE INSIDE ANOTHER; NOT SOLVED+++"};
    ASSERT_GE(errors.size(), expected.size());
    EXPECT_EQ(Lines(errors.begin(), errors.begin() + 4), expected);
    EXPECT_EQ(CountPrefix(out, kCheckLine), 0);  // no pass ran
  }
}

struct Pair {
  const char* name;
  std::vector<Cd> p, q;
  bool overlap;
};

const Pair kPairs[] = {
    {"sides crossing", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, true},
    {"overlap along two sides, no side crossing", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 0}, {3, 0}, {3, 2}, {1, 2}},
     true},
    {"a strip through a square", {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, -1}, {2, -1}, {2, 4}, {1, 4}}, true},
    {"sharing a side", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{2, 0}, {4, 0}, {4, 2}, {2, 2}}, false},
    {"sharing part of a side", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{2, 1}, {4, 1}, {4, 3}, {2, 3}}, false},
    {"touching at a corner", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, false},
    {"nested", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, false},
    {"nested touching a side", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 1}, {2, 1}, {2, 2}, {0, 2}}, false},
    {"nested along two sides", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, false},
    {"apart", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 3}, {4, 3}, {4, 4}, {3, 4}}, false},
};

TEST(ZoneLayouts, PolygonsOverlapOnlyWhenASideOfEachRunsInsideTheOther) {
  for (const Pair& c : kPairs) {
    for (const Cd o : {kOrigin, kMap}) {
      testing_support::ResetEngine();
      auto place = [&](const std::vector<Cd>& v) {
        std::vector<Cd> w;
        for (const Cd z : v) w.push_back(o + 50.0 * z);
        BnStorePolygon(w.data(), static_cast<std::int32_t>(w.size()), nullptr, 0);
        return BnPolygonCount();
      };
      const std::int32_t p = place(c.p), q = place(c.q);
      EXPECT_EQ(IsTrue(BnPolygonsOverlap(p, q)), c.overlap) << c.name;
      EXPECT_EQ(IsTrue(BnPolygonsOverlap(q, p)), c.overlap) << c.name << ", reversed";
    }
  }
}

// [SECTION] The iteration at the doublets' floor

// Nested squares of k 50 > 10 > 50 with a head well; SOLV then ITER 1E-4 60 (the default doublets
// leave about 2.6e-3 m at the square corners; one control point per unknown meets any accuracy).
Lines FloorSession(const std::string& overspec) {
  Lines s = Model(kMap,
                  {Rect("ZA", -400, -400, 400, 400, 50), Rect("ZB", -200, -200, 200, 200, 10),
                   Rect("ZC", -100, -60, 20, 60, 50)},
                  50, true);
  s.insert(s.begin() + 5, "OVER " + overspec);  // in the aquifer menu, before the zones
  s.insert(s.end(), {"SOLV", "ITER 1E-4 60"});
  return FreshSession(s);
}

TEST(ZoneLayouts, AnIterationThatChangesNothingEndsTheCommandAndSaysWhy) {
  const Lines out = FloorSession("4");
  // ITER's passes end when one repeats the one before: said as the accuracy asked below what the
  // conditions reach, or, where the zone sides themselves still miss it after being cut finer, as
  // those sides' miss (never blaming the accuracy asked then).
  const int stalled =
      testing_support::CountLines(out, "+++AN ITERATION NO LONGER CHANGES THE SOLUTION: THE ACCURACY ASKED");
  EXPECT_EQ(stalled + (CountPrefix(out, doublet_msg::kSideMiss1) > 0 ? 1 : 0), 1);
  EXPECT_EQ(CountPrefix(out, "+++MAXIMUM ITERATIONS"), 0);
  EXPECT_NEAR(WellArrays.wlDischarge(1), 732.698, 732.698 * 2e-3);  // TimML, order 12/20

  const Lines exact = FloorSession("1");
  // SOLV's passes and ITER's, and those after the sides missing between the points were cut finer.
  EXPECT_GE(CountPrefix(exact, kCheckLine), 2);
  EXPECT_EQ(CountPrefix(exact, "+++"), CountPrefix(exact, doublet_msg::kSideMiss1));  // the sides between the points
}

// [SECTION] Maps as tools export them
//
// A map exported polygon by polygon carries each polygon's own copy of a shared corner, a hair from
// the others' copies: wherever the polygons' short sides lie, each corner is one corner where its
// copies lie within the snap radius of the features there.

// Layers of k 10 and H 20 (bases 40, 20, 0 for three), uniform flow 1 along x and the reference
// head `level` at (-3000, 0) in each; the zones in `layer`.
Lines LayeredModel(Cd o, const std::vector<Zone>& zones, int layers, int layer, double level) {
  Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE " + MarkNumber(20.0 * (layers - 1)), "PORO 0.25"};
  for (int l = 2; l <= layers; ++l)
    s.insert(s.end(), {"LAYE " + std::to_string(l), "PERM 10", "THIC 20", "BASE " + MarkNumber(20.0 * (layers - l)),
                       "PORO 0.25"});
  s.push_back("LAYE " + std::to_string(layer));
  for (const Zone& z : zones) {
    s.insert(s.end(), {"POLY", "INPUT " + z.key});
    for (const Cd v : z.vertices) s.push_back(At(o, v.real(), v.imag()));
    s.insert(s.end(), {"RETU", "PERM " + At(o, z.inside.real(), z.inside.imag()) + " " + MarkNumber(z.k)});
  }
  s.insert(s.end(), {"LAYE 1", "RETU", "GIVE"});
  for (int l = 1; l <= layers; ++l) s.insert(s.end(), {"LAYE " + std::to_string(l), "UNIF 1 0"});
  s.insert(s.end(), {"LAYE 1", "RETU", "REFE"});
  for (int l = 1; l <= layers; ++l)
    s.insert(s.end(), {"LAYE " + std::to_string(l), At(o, -3000, 0) + " " + MarkNumber(level)});
  s.insert(s.end(), {"LAYE 1", "RETU", "SOLV"});
  return s;
}

Verdict SolveLayered(Cd o, const std::vector<Zone>& zones, int layers, int layer, double level = 300) {
  const Lines out = FreshSession(LayeredModel(o, zones, layers, layer, level));
  Verdict v;
  for (const auto& e : host::Host().errorLines) v.said += e.substr(std::min(e.size(), e.find_first_not_of(' '))) + " ";
  v.taken = CountPrefix(out, kTakenNote);
  v.refused = v.said.find("NOT SOLVED+++") != std::string::npos ||
              v.said.find("ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION") != std::string::npos;
  return v;
}

std::vector<double> LayerHeadsAt(Cd o, int layer, const std::vector<Cd>& probes) {
  std::vector<double> h;
  for (const Cd p : probes) h.push_back(HeadAtD(layer, ToView(o + p)));
  return h;
}

// A refusal names the place once: " AT x,y" with the position of the place (its model coordinates
// as typed), within `within` of `near` when given.
void ExpectPlaceNamedOnce(const std::string& said, Cd o, const std::string& what, const Cd* near = nullptr,
                          double within = 0.0) {
  const std::size_t at = said.find(" AT ");
  ASSERT_NE(at, std::string::npos) << what << ": " << said;
  EXPECT_EQ(said.find(" AT ", at + 1), std::string::npos) << what << ": " << said;
  if (near == nullptr) return;
  double x = 0.0, y = 0.0;
  ASSERT_EQ(std::sscanf(said.c_str() + at + 4, "%lf,%lf", &x, &y), 2) << what << ": " << said;
  EXPECT_LE(std::abs(Cd(x, y) - (o + *near)), within) << what << ": " << said;
}

// Item: zones whose corners a map carries a hair apart are taken as sharing them whatever short side
// either polygon has elsewhere (a 1 m chamfer 100 m away set the overlap test's slack to 1.4E-5 m
// for the whole polygon); a refusal is never said beside "taken as one".
TEST(ZoneLayouts, CornersCopiedAHairApartAreOneCornerWhereverThePolygonsShortSidesLie) {
  const Zone za = Rect("ZA", -100, -50, 0, 50, 30);
  auto zb = [](Cd corner, double chamfer) {
    Zone z{"ZB", {{0, -50}}, {50, 0}, 3};
    if (chamfer > 0) z.vertices.insert(z.vertices.end(), {{100 - chamfer, -50}, {100, -50 + chamfer}});
    else z.vertices.push_back({100, -50});
    z.vertices.insert(z.vertices.end(), {{100, 50}, corner});
    return z;
  };
  // A zone nested in a 400 m square, its corner copied 0.1 mm outside the square's side, with a 1 m
  // chamfer at its far corner: nested all the same (its constant is the outer zone's).
  const Zone outer = Rect("ZO", -400, -400, 0, 0, 30);
  const Zone nested = {"ZI", {{-400.0001, -200}, {-300, -200}, {-300, -101}, {-301, -100}, {-400, -100}}, {-350, -150}, 5};
  const Zone nestedExact = {"ZI", {{-400, -200}, {-300, -200}, {-300, -101}, {-301, -100}, {-400, -100}}, {-350, -150}, 5};
  struct Case {
    const char* name;
    std::vector<Zone> zones, exact;
  } cases[] = {
      {"1 m chamfer 100 m away, corner 0.1 mm into the neighbour", {za, zb({-0.0001, 50}, 1)}, {za, zb({0, 50}, 1)}},
      {"10 cm chamfer, corner 0.5 mm into the neighbour", {za, zb({-0.0005, 50}, 0.1)}, {za, zb({0, 50}, 0.1)}},
      {"1 m chamfer, corner 0.1 mm into the neighbour and drawn first", {zb({-0.0001, 50}, 1), za}, {zb({0, 50}, 1), za}},
      {"nested, corner 0.1 mm outside the outer zone, 1 m chamfer", {outer, nested}, {outer, nestedExact}},
  };
  for (const Case& c : cases) {
    for (const Cd o : {kOrigin, kMap}) {
      const std::string what = std::string(c.name) + (o == kOrigin ? ", origin" : ", map");
      const std::vector<Cd> probes = ScaleProbes(c.exact, false);
      const Verdict e = SolveZones(o, c.exact, 80);
      ASSERT_FALSE(e.refused) << what << ": " << e.said;
      const std::vector<double> want = HeadsAt(o, probes);
      const Verdict v = SolveZones(o, c.zones, 80);
      EXPECT_FALSE(v.refused) << what << ": " << v.said;
      EXPECT_GT(v.taken, 0) << what << ": " << v.said;
      if (v.refused) continue;
      const std::vector<double> got = HeadsAt(o, probes);
      double worst = 0.0;
      std::size_t at = 0;
      for (std::size_t i = 0; i < got.size(); ++i)
        if (std::abs(got[i] - want[i]) > worst) worst = std::abs(got[i] - want[i]), at = i;
      EXPECT_LT(worst, 5e-3) << what << " at " << probes[at];
    }
  }
}

// Item: every zone refusal names the zone, what is too small and where, once; two figures side by
// side print with the digits that tell them apart, alike.
TEST(ZoneLayouts, EveryZoneRefusalNamesThePlaceOnceWithFiguresThatDiffer) {
  const Zone za = Rect("ZA", -100, 0, 0, 100, 5), zb = Rect("ZB", 0.001, 0, 100, 100, 5);
  const Zone notch = {"NO", {{0, 0}, {90, 0}, {90, 99.999}, {110, 99.999}, {110, 0}, {200, 0}, {200, 100}, {0, 100}}, {20, 50}, 5};
  const Zone bowtie = {"BT", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, {80, 50}, 5};
  const Zone micro = {"MI", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 99.999999}}, {50, 50}, 5};
  Zone twin = za;
  twin.key = "TW";
  const Zone overlapP = Rect("ZP", -400, -200, 100, 200, 12), overlapQ = Rect("ZQ", -100, -150, 300, 250, 11);
  // A 100 m square beside another with a 1 m chamfer, whose corner lies 0.1 m into it along its
  // side: beyond any snap.
  const Zone zc = Rect("ZC", -100, -50, 0, 50, 30);
  const Zone zd = {"ZD", {{0, -50}, {99, -50}, {100, -49}, {100, 50}, {-0.1, 50}}, {50, 0}, 3};
  struct Case {
    const char* name;
    std::vector<Zone> zones;
    std::vector<const char*> words;  // what it says, in order
    Cd place;
    double within;
  } cases[] = {
      {"strip between two zones", {za, zb}, {"(ZA)", "(ZB)", "RUN 0.0010000 APART", "(UP TO 0.00099999)"}, {0.0005, 50}, 50.01},
      {"notch", {notch}, {"(NO)", "COMES WITHIN 0.001 OF ITSELF"}, {100, 99.9995}, 10.01},
      {"bow-tie", {bowtie}, {"(BT)", "CROSSES OR TOUCHES ITSELF"}, {50, 50}, 0.01},
      {"side of a micrometre", {micro}, {"(MI)", "A SIDE 1E-06 LONG"}, {0, 99.9999995}, 0.01},
      {"two zones on one outline", {za, twin}, {"(ZA)", "(TW)", "LIE ON ONE OUTLINE"}, {-100, 0}, 0.01},
      {"overlap", {overlapP, overlapQ}, {"(ZP)", "(ZQ)", "ONE RUNS INSIDE THE OTHER BY 175"}, {100, 25}, 0.01},
      {"a chamfered square's corner 0.1 m into its neighbour", {zc, zd}, {"(ZC)", "(ZD)", "ONE RUNS INSIDE THE OTHER BY 0.05"},
       {0, 0}, 0.1},
  };
  for (const Case& c : cases) {
    for (const Cd o : {kOrigin, kMap}) {
      const std::string what = std::string(c.name) + (o == kOrigin ? ", origin" : ", map");
      const Verdict v = SolveZones(o, c.zones, 80);
      EXPECT_TRUE(v.refused) << what << ": " << v.said;
      EXPECT_EQ(v.taken, 0) << what << ": " << v.said;
      std::size_t from = 0;
      for (const char* w : c.words) {
        const std::size_t at = v.said.find(w, from);
        EXPECT_NE(at, std::string::npos) << what << ": " << w << " in " << v.said;
        if (at != std::string::npos) from = at;
      }
      EXPECT_NE(v.said.find("LAYER"), std::string::npos) << what << ": " << v.said;
      ExpectPlaceNamedOnce(v.said, o, what, &c.place, c.within);
    }
  }
}

// Item: the layout checks find a piece's neighbours among those near it: the pairs they weigh grow
// with the sides, not with their square (a map of 300 zones of 48 sides, 14,400 sides; every pair
// would be 1E8).
TEST(ZoneLayouts, TheLayoutChecksWeighOnlyPiecesNearOneAnother) {
  for (const int n : {30, 300}) {
    testing_support::ResetEngine();
    Lines s = {"AQUI", "PERM 10", "THIC 20", "BASE 0"};
    for (int z = 0; z < n; ++z) {
      const double x0 = (z % 10) * 100.0, y0 = (z / 10) * 100.0;
      s.insert(s.end(), {"POLY", "INPUT Z" + std::to_string(z + 1)});
      for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 12; ++k) {
          const double t = k * 100.0 / 12;
          const Cd p = side == 0 ? Cd(x0 + t, y0) : side == 1 ? Cd(x0 + 100, y0 + t) : side == 2 ? Cd(x0 + 100 - t, y0 + 100) : Cd(x0, y0 + 100 - t);
          s.push_back(At(kOrigin, p.real(), p.imag()));
        }
      s.insert(s.end(), {"RETU", "PERM " + At(kOrigin, x0 + 50, y0 + 50) + " 5"});
    }
    s.insert(s.end(), {"RETU", "STOP"});
    testing_support::RunScript(s);
    ASSERT_EQ(LayerTable.zoneCount, n);
    ZoneCheckPairsReset();
    EXPECT_EQ(ReportOverlappingZones(1), 0) << host::Host().errorLines.size();
    const double sides = 48.0 * n;
    EXPECT_LT(static_cast<double>(ZoneCheckPairs()), 40.0 * sides) << n << " zones";
  }
}

// The instrument: Voronoi and grid maps of 5 to 60 zones, 10 m to 10 km across, with short sides
// among long ones (Voronoi cells; a node 0.3 % of a side from a grid node) and chamfers (the grid's
// outer corners), each polygon's copy of a shared corner moved by 1E-9 to 1E-6 of the map, at the
// origin and at map coordinates, in layer 1, 2 or 3 of three: each gives the exact map's heads
// (within millimetres 1 cm from its corners and mid-sides) or is refused naming the zone and the
// place, never beside a "taken as one". Sampled: each case takes one size, count, move, place and
// layer in turn.
namespace {
using Map = std::vector<std::vector<Cd>>;

struct MapRandom {
  unsigned state;
  double Uniform() {  // in [-1, 1)
    state = state * 1664525u + 1013904223u;
    return 2.0 * (state >> 8) / 16777216.0 - 1.0;
  }
};

// The cell of seed i: the square [0, size]^2 cut by the half planes nearer seed i than each other.
std::vector<Cd> VoronoiCell(const std::vector<Cd>& seeds, std::size_t i, double size) {
  std::vector<Cd> cell = {{0, 0}, {size, 0}, {size, size}, {0, size}};
  for (std::size_t j = 0; j < seeds.size() && !cell.empty(); ++j) {
    if (j == i) continue;
    const Cd mid = 0.5 * (seeds[i] + seeds[j]), dir = seeds[j] - seeds[i];
    auto side = [&](Cd z) { return ((z - mid) * std::conj(dir)).real(); };  // > 0 nearer j
    std::vector<Cd> kept;
    for (std::size_t k = 0; k < cell.size(); ++k) {
      const Cd a = cell[k], b = cell[(k + 1) % cell.size()];
      const double sa = side(a), sb = side(b);
      if (sa <= 0) kept.push_back(a);
      if ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) kept.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    cell = kept;
  }
  return cell;
}

// The corners of the cells as one table: copies within 1E-9 of the map taken as the first; a cell's
// repeated corners dropped.
Map SharedCorners(Map cells, double size) {
  std::vector<Cd> corners;
  for (auto& cell : cells) {
    std::vector<Cd> out;
    for (Cd& z : cell) {
      for (const Cd c : corners)
        if (std::abs(c - z) <= 1e-9 * size) z = c;
      if (std::find(corners.begin(), corners.end(), z) == corners.end()) corners.push_back(z);
      if (out.empty() || out.back() != z) out.push_back(z);
    }
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
    cell = out;
  }
  return cells;
}

Map VoronoiMap(int n, double size, unsigned seed) {
  MapRandom r{seed};
  std::vector<Cd> seeds;
  for (int i = 0; i < n; ++i) seeds.push_back(0.5 * size * Cd(1 + r.Uniform(), 1 + r.Uniform()));
  Map cells;
  // Two Lloyd steps (each seed to its cell's centroid) keep the cells from slivers.
  for (int step = 0; step < 3; ++step) {
    cells.clear();
    for (std::size_t i = 0; i < seeds.size(); ++i) cells.push_back(VoronoiCell(seeds, i, size));
    if (step == 2) break;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
      Cd c;
      for (const Cd z : cells[i]) c += z;
      if (!cells[i].empty()) seeds[i] = c / static_cast<double>(cells[i].size());
    }
  }
  return SharedCorners(cells, size);
}

// n x n squares; on every line between cells a node 0.3 % of a side above or right of each grid node
// (a short side among long ones, in both polygons); the map's four outer corners chamfered by 1 % of
// a side.
Map GridMap(int n, double size) {
  const double h = size / n, s = 0.003 * h, c = 0.01 * h;
  Map cells;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x0 = i * h, y0 = j * h, x1 = x0 + h, y1 = y0 + h;
      std::vector<Cd> v;
      auto chamfered = [&](Cd corner, Cd before, Cd after) {
        const bool outer = (corner.real() == 0 || corner.real() == size) && (corner.imag() == 0 || corner.imag() == size);
        if (outer) v.insert(v.end(), {corner + c * before, corner + c * after});
        else v.push_back(corner);
      };
      chamfered({x0, y0}, {0, 1}, {1, 0});
      chamfered({x1, y0}, {-1, 0}, {0, 1});
      chamfered({x1, y1}, {0, -1}, {-1, 0});
      chamfered({x0, y1}, {1, 0}, {0, -1});
      // The short sides, on the lines between cells only (the chamfers are on the map's outline).
      if (j > 0) v.push_back({x0 + s, y0});
      if (i < n - 1) v.push_back({x1, y0 + s});
      if (j < n - 1) v.push_back({x0 + s, y1});
      if (i > 0) v.push_back({x0, y0 + s});
      cells.push_back(v);
    }
  // Order each cell's corners by angle about its centre (every cell is convex).
  for (auto& cell : cells) {
    Cd centre;
    for (const Cd z : cell) centre += z;
    centre /= static_cast<double>(cell.size());
    std::sort(cell.begin(), cell.end(), [&](Cd a, Cd b) { return std::arg(a - centre) < std::arg(b - centre); });
  }
  return SharedCorners(cells, size);
}

std::vector<Zone> MapZones(const Map& cells, double moved, double size, unsigned seed) {
  MapRandom r{seed};
  const double ks[] = {30, 5, 20, 3};
  std::vector<Zone> zones;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Zone z{"M" + std::to_string(i + 1), cells[i], {}, ks[i % 4]};
    Cd c;
    for (const Cd v : cells[i]) c += v;
    z.inside = c / static_cast<double>(cells[i].size());
    for (Cd& v : z.vertices) v += moved * size * Cd(r.Uniform(), r.Uniform());
    zones.push_back(z);
  }
  return zones;
}

// 1 cm off every shared corner and side's middle of the exact map (four ways), a sample of 48.
std::vector<Cd> MapProbes(const Map& cells) {
  std::vector<Cd> probes;
  for (const auto& cell : cells)
    for (std::size_t i = 0; i < cell.size(); ++i)
      for (const Cd p : {cell[i], 0.5 * (cell[i] + cell[(i + 1) % cell.size()])})
        for (int k = 0; k < 4; ++k) probes.push_back(p + std::polar(0.01, (k + 0.5) * std::numbers::pi / 2));
  std::vector<Cd> sample;
  const std::size_t step = std::max<std::size_t>(1, probes.size() / 48);
  for (std::size_t i = 0; i < probes.size(); i += step) sample.push_back(probes[i]);
  return sample;
}
}  // namespace

TEST(ZoneLayouts, MapsAsToolsExportThemGiveTheExactMapsHeadsOrAreRefusedNamingThePlace) {
  struct MapCase {
    bool voronoi;
    int zones;
    double size;
  } maps[] = {{true, 5, 10}, {true, 12, 1000}, {true, 30, 10000}, {true, 60, 1000},
              {false, 9, 10000}, {false, 25, 10}, {false, 49, 1000}, {true, 20, 10}};
  const double moves[] = {1e-9, 1e-8, 1e-7, 1e-6};
  int turn = 0, solved = 0, refused = 0;
  std::string refusals;
  for (const MapCase& m : maps) {
    const Map cells = m.voronoi ? VoronoiMap(m.zones, m.size, 7u + static_cast<unsigned>(m.zones))
                                : GridMap(static_cast<int>(std::lround(std::sqrt(m.zones))), m.size);
    const Cd o = turn % 2 == 0 ? kOrigin : kMap;
    const int layer = 1 + turn % 3;
    const std::vector<double> moved = {moves[turn % 4]};
    ++turn;
    const std::string name = std::string(m.voronoi ? "Voronoi" : "grid") + " map of " + std::to_string(cells.size()) +
                             " zones, " + MarkNumber(m.size) + " m, layer " + std::to_string(layer) +
                             (o == kOrigin ? ", origin" : ", map");
    const std::vector<Zone> exact = MapZones(cells, 0.0, m.size, 1);
    const Verdict e = SolveLayered(o, exact, 3, layer);
    ASSERT_FALSE(e.refused) << name << ", exact: " << e.said;
    const std::vector<Cd> probes = MapProbes(cells);
    const std::vector<double> want = LayerHeadsAt(o, layer, probes);
    double longest = 0.0;
    for (const auto& cell : cells)
      for (std::size_t i = 0; i < cell.size(); ++i) longest = std::max(longest, std::abs(cell[(i + 1) % cell.size()] - cell[i]));
    const double within = 5e-3 * std::max(1.0, longest / 200.0);
    for (const double move : moved) {
      char by[16];
      std::snprintf(by, sizeof by, "%g", move);
      const std::string what = name + ", corners moved by " + by + " of the map";
      const Verdict v = SolveLayered(o, MapZones(cells, move, m.size, 3u + static_cast<unsigned>(turn)), 3, layer);
      if (v.refused) {
        ++refused;
        refusals += "  " + what + ": " + v.said.substr(0, 160) + "\n";
        EXPECT_EQ(v.taken, 0) << what << ": " << v.said;
        EXPECT_NE(v.said.find("(M"), std::string::npos) << what << ": " << v.said;
        EXPECT_NE(v.said.find("LAYER"), std::string::npos) << what << ": " << v.said;
        ExpectPlaceNamedOnce(v.said, o, what);
        continue;
      }
      ++solved;
      const std::vector<double> got = LayerHeadsAt(o, layer, probes);
      double worst = 0.0;
      std::size_t at = 0;
      for (std::size_t i = 0; i < got.size(); ++i)
        if (std::abs(got[i] - want[i]) > worst) worst = std::abs(got[i] - want[i]), at = i;
      EXPECT_LT(worst, within) << what << " at " << probes[at] << ": " << got[at] << " for " << want[at];
    }
  }
  std::printf("Maps as exported: %d give the exact map's heads, %d refused naming the place:\n%s", solved, refused,
              refusals.c_str());
  std::printf(
      "Left out: every size, count, move, place and layer together (each map takes one of each in turn, to keep the "
      "test cheap); probes on the sides and corners themselves (which zone a point on a moved side lies in is the "
      "drawing's); maps beside other elements (their own tests); unconfined maps (the layouts' own tests).\n");
}

}  // namespace zonelayouts_test
}  // namespace engine
