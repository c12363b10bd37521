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
#include "engine/check/checkframe.hpp"
#include "engine/field/gridcb.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/units.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace zonelayouts_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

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

// Runs the lines (then STOP) in a fresh engine; the console files of the session before go (the
// engine's reset keeps files, and a folder has nine console names).
Lines Session(Lines lines) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  lines.push_back("STOP");
  return testing_support::RunScript(lines);
}

int CountPrefix(const Lines& out, const std::string& prefix) {
  int n = 0;
  for (const auto& l : out) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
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
          const Lines out = Session([&] {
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
      const Lines out = Session(s);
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
      const Lines exactOut = Session(Model(o, l.zones, kLevel));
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
          const Lines out = Session(s);
          const Lines& errors = host::Host().errorLines;
          std::string said;
          for (const auto& e : errors) said += e + " ";
          const int taken = CountPrefix(out, kTakenNote);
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
          for (std::size_t i = 0; i < probes.size(); ++i) {
            const double h = HeadAtD(1, ToView(o + probes[i].at));
            EXPECT_GE(h, exact[i].lo) << what << " at " << probes[i].at;
            EXPECT_LE(h, exact[i].hi) << what << " at " << probes[i].at;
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
    Session(Model(o, exact, 80));
    CloseConsoleUnits();
    testing_support::RunScript({"SOLV", "STOP"});
    std::vector<double> want;
    for (const Cd p : at) want.push_back(HeadAtD(1, ToView(o + p)));
    for (const Case& c : cases) {
      std::vector<Zone> zones = exact;
      zones[1].vertices = {c.low, {200, -100}, {200, 100}, c.high};
      Lines s = Model(o, zones, 80);
      s.push_back("SOLV");
      const Lines out = Session(s);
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
        EXPECT_EQ(said.rfind("+++ZONES OVERLAP IN LAYER  1: POLYGON 1 (ZA) AND POLYGON 2 (ZB) ZONES MAY LIE SIDE BY SIDE "
                             "OR ONE INSIDE ANOTHER; NOT SOLVED+++",
                             0),
                  0u)
            << c.name << ": " << said;
        continue;
      }
      EXPECT_EQ(said.rfind(std::string("+++A SIDE OF ZONE POLYGON 1 (ZA) AND A SIDE OF ZONE POLYGON 2 (ZB) OF LAYER 1 RUN ") +
                               c.apart +
                               " APART: TOO FAR TO BE TAKEN AS ONE SIDE (UP TO 0.002) AND TOO CLOSE FOR THEIR "
                               "DOUBLETS (0.02 OR MORE); DRAW THEM AS ONE SIDE OR FARTHER APART; NOT SOLVED+++",
                           0),
                0u)
          << c.name << ": " << said;
      EXPECT_EQ(CountPrefix(out, kCheckLine), 0) << c.name;
    }
  }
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
          const Lines out = Session(s);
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
      const Lines out = Session([&] {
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
    const Lines out = Session(s);
    const Lines& errors = host::Host().errorLines;
    const Lines expected = {"+++ZONES OVERLAP IN LAYER  1: POLYGON 1 (ZP)", "   AND POLYGON 2 (ZQ)",
                            "   ZONES MAY LIE SIDE BY SIDE OR ONE INSIDE ANOTHER; NOT SOLVED+++"};
    ASSERT_GE(errors.size(), expected.size());
    EXPECT_EQ(Lines(errors.begin(), errors.begin() + 3), expected);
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
  return Session(s);
}

TEST(ZoneLayouts, AnIterationThatChangesNothingEndsTheCommandAndSaysWhy) {
  const Lines out = FloorSession("4");
  EXPECT_EQ(CountPrefix(out, kCheckLine), 3);  // SOLV's pass, then two of ITER: the second repeats the first
  EXPECT_EQ(CountPrefix(out, "+++MAXIMUM ITERATIONS"), 0);
  EXPECT_EQ(testing_support::CountLines(out, "+++AN ITERATION NO LONGER CHANGES THE SOLUTION: THE ACCURACY ASKED"), 1);
  EXPECT_NEAR(WellArrays.wlDischarge(1), 732.698, 732.698 * 2e-3);  // TimML, order 12/20

  const Lines exact = FloorSession("1");
  EXPECT_EQ(CountPrefix(exact, kCheckLine), 2);
  EXPECT_EQ(CountPrefix(exact, "+++"), CountPrefix(exact, doublet_msg::kSideMiss1));  // the sides between the points
}

}  // namespace zonelayouts_test
}  // namespace engine
