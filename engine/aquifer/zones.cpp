// Aquifer property zones, the property lookup, the layer at an elevation and the zone constants.
//
// Index:
//   [SECTION] Module data and the inside cache
//   [SECTION] Property lookup
//   [SECTION] Layer at an elevation
//   [SECTION] Zone maintenance
//   [SECTION] Zone constants
#include "engine/aquifer/zones.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/polycross.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/segmentgrid.hpp"
#include "engine/arel/arel.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

// [SECTION] Module data and the inside cache
PropertyZonesData PropertyZones;

namespace {

using Cd = std::complex<double>;

// The pairs of corners and sides the layout checks weighed (ZoneCheckPairs).
std::int64_t CheckPairs = 0;

bool ValidLayer(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }
bool ValidZone(std::int32_t zone) { return zone >= 1 && zone <= LayerTable.zoneCount; }

// The last inside test of a point against a zone polygon. It answers only for the same point
// (exactly), zone, polygon and model generation, so that no edit of polygons or zones is missed.
struct InsideCacheData {
  double x = 0.0, y = 0.0;
  std::int32_t zone = 0;
  std::int32_t polygon = 0;
  bool inside = false;
  std::uint64_t generation = 0;  // 0: empty (generations start at 1)
};
// Evaluation cache, thread_local: shared by every lookup of this module on one thread.
thread_local InsideCacheData InsideCache;

bool InZone(Cd z, std::int32_t zone) {
  const std::int32_t polygon = PropertyZones.aqZonePolygon(zone);
  InsideCacheData& c = InsideCache;
  const std::uint64_t generation = ModelGeneration();
  if (c.generation == generation && c.x == z.real() && c.y == z.imag() && c.zone == zone && c.polygon == polygon)
    return c.inside;
  const bool inside = IsTrue(PointInPolygon(z, polygon, LayerTable.zoneTolerance));
  c = {z.real(), z.imag(), zone, polygon, inside, generation};
  return inside;
}

double LayerWide(std::int32_t kind, std::int32_t layer) {
  switch (kind) {
    case kKindConductivity: return AquiferZones.k(layer);
    case kKindThickness: return AquiferZones.H(layer);
    case kKindBase: return AquiferZones.b(layer);
    default: return AquiferZones.n(layer);
  }
}

// Per-kind lookup: the value of the point of the smallest zone holding z (the earlier zone on equal
// areas, as ZonePropsAt; in one zone the later point, as the zone's property set), else the
// layer-wide value.
double KindAt(std::int32_t kind, std::int32_t layer, Cd z) {
  if (!ValidLayer(layer)) return 0.0;
  double value = LayerWide(kind, layer);
  const PropertyZonesData& pz = PropertyZones;
  const std::int32_t count = LayerTable.kindLayerCount(kind, layer);
  const auto& list = pz.aqKindList(kind, layer);
  std::int32_t best = 0;
  double bestArea = 0.0;
  for (std::int32_t j = 1; j <= count; ++j) {
    const std::int32_t p = list(j);
    const std::int32_t zone = AquiferZones.pointZone(p);
    if (!ValidZone(zone) || !InZone(z, zone)) continue;
    const double area = BnArea(pz.aqZonePolygon(zone));
    if (best == 0 || area < bestArea || (area == bestArea && zone <= best)) {
      best = zone;
      bestArea = area;
      value = pz.aqPointValue(p);
    }
  }
  return value;
}

}  // namespace

// [SECTION] Property lookup
namespace {
// The zone of smallest area of the layer that `holds` (the earlier on equal areas); 0 for none.
template <class Holds>
std::int32_t SmallestZone(std::int32_t layer, Holds holds) {
  if (!ValidLayer(layer)) return 0;
  const PropertyZonesData& pz = PropertyZones;
  std::int32_t best = 0;
  double bestArea = 0.0;
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    if (pz.aqZoneLayer(zone) != layer || !holds(zone)) continue;
    const double area = BnArea(pz.aqZonePolygon(zone));
    if (best == 0 || area < bestArea) {
      best = zone;
      bestArea = area;
    }
  }
  return best;
}
}  // namespace

std::int32_t ZoneAt(std::int32_t layer, Cd z) {
  return SmallestZone(layer, [&](std::int32_t zone) { return InZone(z, zone); });
}

std::int32_t ZoneAtStrict(std::int32_t layer, Cd z) {
  return SmallestZone(layer, [&](std::int32_t zone) {
    return IsTrue(PointInPolygon(z, PropertyZones.aqZonePolygon(zone), 0.0));
  });
}

void ZonePropsAt(std::int32_t layer, Cd z, double& k, double& H, double& b, double& n) {
  if (!ValidLayer(layer)) {
    k = H = b = n = 0.0;
    return;
  }
  const PropertyZonesData& pz = PropertyZones;
  const std::int32_t best = ZoneAt(layer, z);
  if (best != 0) {
    k = pz.zoneK(best);
    H = pz.zoneH(best);
    b = pz.zoneB(best);
    n = pz.zoneN(best);
  } else {
    k = AquiferZones.k(layer);
    H = AquiferZones.H(layer);
    b = AquiferZones.b(layer);
    n = AquiferZones.n(layer);
  }
}

double CondAtD(std::int32_t layer, Cd z) { return KindAt(kKindConductivity, layer, z); }
float CondAt(std::int32_t layer, std::complex<float> z) { return static_cast<float>(CondAtD(layer, Widen(z))); }
double ThicknessAtD(std::int32_t layer, Cd z) { return KindAt(kKindThickness, layer, z); }
double BaseAtD(std::int32_t layer, Cd z) { return KindAt(kKindBase, layer, z); }
float BaseAt(std::int32_t layer, std::complex<float> z) { return static_cast<float>(BaseAtD(layer, Widen(z))); }
float BaseAt2(std::int32_t layer, std::complex<float> z) { return BaseAt(layer, z); }
double PorosityAtD(std::int32_t layer, Cd z) { return KindAt(kKindPorosity, layer, z); }

double ThicknessAnyAtD(std::int32_t m, Cd z) {
  if (m >= 1) return ThicknessAtD(m, z);
  const std::int32_t j = -m;
  if (j <= 1 || j > kMaxLayers) return 1.0;
  const double above = BaseAtD(j - 1, z);
  double k, H, b, n;
  ZonePropsAt(j, z, k, H, b, n);
  return above - (H + b);
}

float ThicknessAt(std::int32_t m, std::complex<float> z) { return static_cast<float>(ThicknessAnyAtD(m, Widen(z))); }

float PorosityAt(std::int32_t m, std::complex<float> z) {
  if (m >= 1) return static_cast<float>(PorosityAtD(m, Widen(z)));
  float v = ArLeakyPorosity(m, z);
  if (v != 0.0f) return v;
  v = MlSepPorosity(m, z);
  if (v != 0.0f) return v;
  v = WaSepPorosity();
  if (v != 0.0f) return v;
  return static_cast<float>(LayerTable.sepPorosity);
}

// [SECTION] Layer at an elevation
namespace {
struct LayerAtElevationCacheData {
  float x = 0.0f, y = 0.0f, e = 0.0f;
  std::int32_t layerCount = 0;
  std::uint64_t generation = 0;  // 0: empty
  std::int32_t result = 0;
};
// Evaluation cache, thread_local: the last call's arguments and result on this thread.
thread_local LayerAtElevationCacheData LayerAtElevationCache;

// Base and top of layer L at z from the smallest-zone rule, rounded to single precision.
void BaseAndTop(std::int32_t layer, Cd z, float& base, float& top) {
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  base = static_cast<float>(b);
  top = base + static_cast<float>(H);
}

std::int32_t FindLayer(float x, float y, float e) {
  const Cd z(x, y);
  float base, top;
  BaseAndTop(1, z, base, top);
  if (e >= base) return e <= top ? 1 : 0;
  for (std::int32_t k = 2; k <= LayerTable.layerCount; ++k) {
    BaseAndTop(k, z, base, top);
    if (e < base) continue;
    return e <= top ? k : -(k - 1);
  }
  return 0;
}
}  // namespace

std::int32_t LayerAtElevation(float x, float y, float e) {
  LayerAtElevationCacheData& c = LayerAtElevationCache;
  const std::uint64_t generation = ModelGeneration();
  if (c.generation == generation && c.layerCount == LayerTable.layerCount && c.x == x && c.y == y && c.e == e)
    return c.result;
  const std::int32_t result = FindLayer(x, y, e);
  c = {x, y, e, LayerTable.layerCount, generation, result};
  return result;
}

// [SECTION] Zone maintenance
bool PropertyValueFits(std::int32_t kind, double value, bool inZone) {
  if (!std::isfinite(value)) return false;
  switch (kind) {
    case kKindConductivity:
    case kKindThickness: return inZone ? value > 0.0 : value >= 0.0;
    case kKindPorosity: return value > 0.0 && value <= 1.0;
    default: return true;
  }
}

namespace {
// Points of every zone in point order.
void RebuildZonePointLists() {
  PropertyZonesData& pz = PropertyZones;
  const std::int32_t zones = LayerTable.zoneCount;
  for (std::int32_t zone = 1; zone <= zones; ++zone) pz.zonePointCount(zone) = 0;
  for (std::int32_t p = 1; p <= LayerTable.pointCount; ++p) {
    const std::int32_t zone = AquiferZones.pointZone(p);
    if (ValidZone(zone)) ++pz.zonePointCount(zone);
  }
  std::int32_t start = 0;
  for (std::int32_t zone = 1; zone <= zones; ++zone) {
    pz.zonePointStart(zone) = start;
    start += pz.zonePointCount(zone);
    pz.zonePointCount(zone) = 0;
  }
  for (std::int32_t p = 1; p <= LayerTable.pointCount; ++p) {
    const std::int32_t zone = AquiferZones.pointZone(p);
    if (!ValidZone(zone)) continue;
    pz.zonePointList(pz.zonePointStart(zone) + ++pz.zonePointCount(zone)) = p;
  }
}

double SegmentDistance(Cd z, Cd a, Cd b) {
  const Cd d = b - a;
  const double l2 = std::norm(d);
  const double t = l2 > 0.0 ? std::clamp(((z - a) * std::conj(d)).real() / l2, 0.0, 1.0) : 0.0;
  return std::abs(z - (a + t * d));
}

// Per zone polygon, while the zones are built: its box and its largest feature (the largest of its
// corners' smallest features: the shorter side at a corner and its distance from the other sides).
struct PolygonReach {
  Cd lo, hi;
  double feature = 0.0;
};
std::vector<PolygonReach> BuildReach;

PolygonReach ReachOf(std::int32_t polygon) {
  const std::int32_t m = BnVertexCount(polygon);
  PolygonReach r;
  std::vector<Cd> v;
  for (std::int32_t i = 1; i <= m; ++i) {
    Cd a;
    BnVertexD(a, i, polygon);
    v.push_back(a);
    r.lo = i == 1 ? a : Cd(std::min(r.lo.real(), a.real()), std::min(r.lo.imag(), a.imag()));
    r.hi = i == 1 ? a : Cd(std::max(r.hi.real(), a.real()), std::max(r.hi.imag(), a.imag()));
  }
  for (std::int32_t i = 0; i < m; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    double least = std::min(std::abs(v[(k + 1) % v.size()] - v[k]), std::abs(v[k] - v[(k + v.size() - 1) % v.size()]));
    for (std::size_t j = 0; j < v.size() && v.size() > 3; ++j) {
      if (j == k || (j + 1) % v.size() == k) continue;
      least = std::min(least, SegmentDistance(v[k], v[j], v[(j + 1) % v.size()]));
    }
    r.feature = std::max(r.feature, least);
  }
  return r;
}

const PolygonReach& ReachOfZone(std::int32_t zone) {
  if (BuildReach.size() <= static_cast<std::size_t>(zone)) BuildReach.resize(static_cast<std::size_t>(zone) + 1);
  return BuildReach[static_cast<std::size_t>(zone)];
}

// The most by which the sides of two zone polygons may cross and still be taken as shared: the most
// the snap takes anywhere between the two (the tolerance times the smaller of their largest
// features); whether they are taken is decided at the solve, place by place, on the outlines as the
// doublets take them.
double PolygonSlack(std::int32_t zone, std::int32_t other) {
  return ZoneSnapRadius(ReachOfZone(zone).feature, ReachOfZone(other).feature);
}

// Every corner of p lies inside q or within the slack of its boundary, and so does the point a
// little inside the middle of p's longest side: p inside q but for sides a hair apart.
bool WithinAHair(std::int32_t p, std::int32_t q, double slack) {
  const std::int32_t m = BnVertexCount(p), mq = BnVertexCount(q);
  auto near = [&](Cd z) {
    if (IsTrue(PointInPolygon(z, q, 0.0))) return true;
    for (std::int32_t j = 1; j <= mq; ++j) {
      Cd c, d;
      BnVertexD(c, j, q);
      BnVertexD(d, j % mq + 1, q);
      if (SegmentDistance(z, c, d) <= slack) return true;
    }
    return false;
  };
  std::int32_t longest = 0;
  double length = 0.0;
  for (std::int32_t i = 1; i <= m; ++i) {
    Cd a, b;
    BnVertexD(a, i, p);
    BnVertexD(b, i % m + 1, p);
    if (!near(a)) return false;
    if (std::abs(b - a) > length) {
      length = std::abs(b - a);
      longest = i;
    }
  }
  if (longest == 0) return false;
  Cd a, b;
  BnVertexD(a, longest, p);
  BnVertexD(b, longest % m + 1, p);
  // Into p: the side's left for a polygon of positive signed area.
  const Cd in = Cd(0.0, BnSignedArea(p) >= 0.0 ? 1.0 : -1.0) * (b - a) / length;
  const Cd probe = 0.5 * (a + b) + std::min(10.0 * slack, 0.01 * length) * in;
  return IsTrue(PointInPolygon(probe, q, 0.0));
}

// Polygons with as many corners, each within the slack of one of the other's.
bool SameCorners(std::int32_t p, std::int32_t q, double slack) {
  const std::int32_t m = BnVertexCount(p);
  if (m < 1 || m != BnVertexCount(q)) return false;
  auto within = [&](std::int32_t x, std::int32_t y) {
    for (std::int32_t i = 1; i <= m; ++i) {
      Cd a;
      BnVertexD(a, i, x);
      bool found = false;
      for (std::int32_t j = 1; j <= m && !found; ++j) {
        Cd b;
        BnVertexD(b, j, y);
        found = std::abs(a - b) <= slack;
      }
      if (!found) return false;
    }
    return true;
  };
  return within(p, q) && within(q, p);
}

// Parent and depth of zone Z among the zones of its layer.
void FindParent(std::int32_t zone) {
  PropertyZonesData& pz = PropertyZones;
  const std::int32_t layer = pz.aqZoneLayer(zone);
  pz.zoneDepth(zone) = 1;
  double bestArea = 1e50;
  bool contained = false, crossing = false;
  std::int32_t count = 1, candidate = 0;
  for (std::int32_t other = 1; other <= LayerTable.zoneCount; ++other) {
    if (other == zone || pz.aqZoneLayer(other) != layer) continue;
    Lf crosses = kFalse;
    const double slack = PolygonSlack(zone, other);
    // Boxes apart: neither inside the other, no side crossing.
    const PolygonReach &r = ReachOfZone(zone), &s = ReachOfZone(other);
    if (r.lo.real() > s.hi.real() + slack || s.lo.real() > r.hi.real() + slack || r.lo.imag() > s.hi.imag() + slack ||
        s.lo.imag() > r.hi.imag() + slack)
      continue;
    // Two zones on one outline (refused at the solve): the later is taken as inside the earlier.
    if (SameCorners(pz.aqZonePolygon(zone), pz.aqZonePolygon(other), slack)) {
      if (other < zone) {
        contained = true;
        ++count;
        if (BnArea(pz.aqZonePolygon(other)) < bestArea) {
          bestArea = BnArea(pz.aqZonePolygon(other));
          candidate = other;
        }
      }
      continue;
    }
    bool inside = IsTrue(BnPolygonsCross(pz.aqZonePolygon(zone), pz.aqZonePolygon(other), crosses));
    // Sides crossing within the zone tolerance: taken as shared (the zones' doublets take them so).
    if (IsTrue(crosses) && !IsTrue(BnPolygonsOverlap(pz.aqZonePolygon(zone), pz.aqZonePolygon(other), slack))) {
      crosses = kFalse;
      inside = WithinAHair(pz.aqZonePolygon(zone), pz.aqZonePolygon(other), slack);
    }
    if (inside) {
      contained = true;
      ++count;
      const double area = BnArea(pz.aqZonePolygon(other));
      if (area < bestArea) {
        bestArea = area;
        candidate = other;
      }
    }
    if (IsTrue(crosses)) crossing = true;
  }
  if (contained && !crossing) {
    pz.zoneParent(zone) = candidate;
    pz.zoneDepth(zone) = count;
    pz.greatestDepth = std::max(pz.greatestDepth, count);
  } else {
    pz.zoneParent(zone) = crossing ? -1 : 0;
  }
}

// The zone's own points set their kinds (the last point of a kind wins); the parent's final set, or
// the layer-wide values without a parent, fill the others.
void FillProperties(std::int32_t zone) {
  PropertyZonesData& pz = PropertyZones;
  double value[kPropertyKinds + 1] = {};
  bool seen[kPropertyKinds + 1] = {};
  for (std::int32_t j = 1; j <= pz.zonePointCount(zone); ++j) {
    const std::int32_t p = pz.zonePointList(pz.zonePointStart(zone) + j);
    const std::int32_t kind = pz.aqPointKind(p);
    if (kind < 1 || kind > kPropertyKinds) continue;
    value[kind] = pz.aqPointValue(p);
    seen[kind] = true;
    pz.zonePosition(zone) = pz.aqPointPosition(p);
  }
  const std::int32_t parent = pz.zoneParent(zone);
  const std::int32_t layer = pz.aqZoneLayer(zone);
  const double inherited[kPropertyKinds + 1] = {
      0.0,
      parent >= 1 ? pz.zoneK(parent) : LayerWide(kKindConductivity, layer),
      parent >= 1 ? pz.zoneH(parent) : LayerWide(kKindThickness, layer),
      parent >= 1 ? pz.zoneB(parent) : LayerWide(kKindBase, layer),
      parent >= 1 ? pz.zoneN(parent) : LayerWide(kKindPorosity, layer),
  };
  for (std::int32_t kind = 1; kind <= kPropertyKinds; ++kind)
    if (!seen[kind]) value[kind] = inherited[kind];
  pz.zoneK(zone) = value[kKindConductivity];
  pz.zoneH(zone) = value[kKindThickness];
  pz.zoneB(zone) = value[kKindBase];
  pz.zoneN(zone) = value[kKindPorosity];
}
}  // namespace

void AqBuildZones() {
  PropertyZonesData& pz = PropertyZones;
  const std::int32_t zones = LayerTable.zoneCount;
  RebuildZonePointLists();
  LayerTable.zoneVertexTotal = 0;
  for (std::int32_t zone = 1; zone <= zones; ++zone) {
    LayerTable.zoneVertexTotal += BnVertexCount(pz.aqZonePolygon(zone));
    pz.zoneDepth(zone) = 0;
  }
  pz.greatestDepth = 1;
  BuildReach.assign(static_cast<std::size_t>(zones) + 1, PolygonReach{});
  for (std::int32_t zone = 1; zone <= zones; ++zone) BuildReach[static_cast<std::size_t>(zone)] = ReachOf(pz.aqZonePolygon(zone));
  for (std::int32_t layer = 1; layer <= LayerTable.layerCount; ++layer)
    for (std::int32_t zone = 1; zone <= zones; ++zone)
      if (pz.aqZoneLayer(zone) == layer) FindParent(zone);
  // Parents have smaller depths, so their sets are final when a child inherits from them.
  for (std::int32_t depth = 1; depth <= pz.greatestDepth; ++depth)
    for (std::int32_t zone = 1; zone <= zones; ++zone)
      if (pz.zoneDepth(zone) == depth && ValidLayer(pz.aqZoneLayer(zone))) FillProperties(zone);
  AdvanceModelGeneration();
}


std::int64_t ZoneCheckPairs() { return CheckPairs; }
void ZoneCheckPairsReset() { CheckPairs = 0; }

double ZoneSnapRadius(double f1, double f2) { return LayerTable.zoneTolerance * std::min(f1, f2); }

double ZoneResolvedDistance(double l1, double l2) { return 10.0 * LayerTable.zoneTolerance * std::max(l1, l2); }

namespace {
// d lies below limit, or within it, beyond the rounding of the coordinates it was measured from (a
// millionth of the limit, above the rounding of map coordinates for distances down to a
// millimetre), so that a layout drawn at the limit decides alike wherever it lies.
bool Below(double d, double limit) { return d < limit * (1.0 - 1e-6); }
bool Within(double d, double limit) { return d <= limit * (1.0 + 1e-6); }

// A zone's outline as its doublets take it. Coordinates are taken relative to the layer's origin
// (its first zone's first corner), so that a layout decides alike wherever it lies. `corner` holds
// the corners, moved where they lie within the snap radius of an earlier zone's corner or side, and
// `world` the same in model coordinates; side i runs from corner i to i + 1.
struct Outline {
  std::int32_t zone = 0;
  std::vector<Cd> corner, drawn, world;
  std::vector<double> side;
  // Per corner, its smallest feature: the shorter side at it and its distance from the outline's
  // other sides (a strip's width, a notch's gap).
  std::vector<double> feature;
  double SideFeature(std::size_t j) const {
    return std::min({side[j], feature[j], feature[(j + 1) % feature.size()]});
  }
};

// Per corner of a closed outline, the feature above.
std::vector<double> CornerFeatures(const std::vector<Cd>& v) {
  const std::size_t m = v.size();
  std::vector<double> f(m, 0.0);
  for (std::size_t i = 0; i < m; ++i) {
    const std::size_t prev = (i + m - 1) % m;
    double least = std::min(std::abs(v[(i + 1) % m] - v[i]), std::abs(v[i] - v[prev]));
    for (std::size_t k = 0; k < m && m > 3; ++k) {
      if (k == i || k == prev) continue;
      least = std::min(least, SegmentDistance(v[i], v[k], v[(k + 1) % m]));
    }
    f[i] = least;
  }
  return f;
}

// A distance in a message.
std::string Figure(double v, int digits = 3) { return FigureText(v, digits); }

// Two distances in one message, with digits enough to tell them apart: three, or as many as it takes
// for both, trailing zeros kept (0.0010000 beside 0.00099999).
std::pair<std::string, std::string> Figures(double a, double b) {
  std::pair<std::string, std::string> f{Figure(a, 3), Figure(b, 3)};
  if (a == b || f.first != f.second) return f;
  for (int digits = 4; digits <= 17; ++digits) {
    char x[40], y[40];
    std::snprintf(x, sizeof x, "%#.*G", digits, a);
    std::snprintf(y, sizeof y, "%#.*G", digits, b);
    f = {x, y};
    if (f.first != f.second) return f;
  }
  return f;
}

// Two zones of a layer whose corners or sides a hair apart were taken as one, and how far apart
// they were at the most.
struct TakenAsOne {
  std::int32_t first = 0, second = 0;
  double apart = 0.0;
};

// A distance at the rounding of coordinates of size `scale` (a corner computed onto a side) is none.
void NoteTaken(std::vector<TakenAsOne>* taken, std::int32_t a, std::int32_t b, double apart, double scale) {
  if (taken == nullptr || !(apart > 64.0 * std::numeric_limits<double>::epsilon() * scale)) return;
  const std::int32_t first = std::min(a, b), second = std::max(a, b);
  for (TakenAsOne& t : *taken)
    if (t.first == first && t.second == second) {
      t.apart = std::max(t.apart, apart);
      return;
    }
  taken->push_back({first, second, apart});
}

// Where z meets the line through a and b at a right angle: t along a->b (0 at a, 1 at b), the foot,
// and z's distance from it. a and b differ.
struct Foot {
  double t = 0.0;
  Cd at;
  double away = 0.0;
};
Foot FootOf(Cd z, Cd a, Cd b) {
  const double t = ((z - a) * std::conj(b - a)).real() / std::norm(b - a);
  const Cd at = a + t * (b - a);
  return {t, at, std::abs(z - at)};
}

// A piece of a zone side: a-b relative to the layer's origin, wa-wb in model coordinates.
struct ZonePiece {
  Cd a, b;
  std::int32_t zone = 0;
  double length = 0.0;   // of the drawn side it lies along,
  Cd from, to;           // whose ends these are (relative)
  double feature = 0.0;  // that side's smallest feature
  Cd wa, wb;
  std::int32_t cutAtA = 0, cutAtB = 0;  // the zone whose corner cut the side at a, at b (0: its own corner)
  double cutRadius = 0.0;               // the snap radius there (the least of the two)
};

// The layer's origin for the outlines: its first zone's first corner.
Cd LayerOrigin(std::int32_t layer) {
  const PropertyZonesData& pz = PropertyZones;
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    if (pz.aqZoneLayer(zone) != layer || BnVertexCount(pz.aqZonePolygon(zone)) < 1) continue;
    Cd a;
    BnVertexD(a, 1, pz.aqZonePolygon(zone));
    return a;
  }
  return {};
}

// A cell size for the grids of a layer's outlines: the median side, so that a cell holds a few
// sides; and the extent of the corners.
void GridScale(const std::vector<std::vector<Cd>>& rings, double& cell, double& extent) {
  std::vector<double> sides;
  double lo = 0.0, hi = 0.0;
  for (const std::vector<Cd>& v : rings)
    for (std::size_t i = 0; i < v.size(); ++i) {
      sides.push_back(std::abs(v[(i + 1) % v.size()] - v[i]));
      hi = std::max({hi, v[i].real(), v[i].imag()});
      lo = std::min({lo, v[i].real(), v[i].imag()});
    }
  extent = hi - lo;
  cell = 0.0;
  if (sides.empty()) return;
  std::nth_element(sides.begin(), sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2), sides.end());
  cell = sides[sides.size() / 2];
}

// The ids near a-b in the grid, counted.
std::vector<std::int32_t> Counted(SegmentGrid& grid, Cd a, Cd b, double reach) {
  std::vector<std::int32_t> ids = grid.Near(a, b, reach);
  CheckPairs += static_cast<std::int64_t>(ids.size());
  return ids;
}

// Ids of the grids: outline k's corner or side j as first[k] + j, and back.
struct OutlineIds {
  std::vector<std::int32_t> first, outline;
  template <class Ring>
  explicit OutlineIds(const std::vector<Ring>& rings, std::size_t (*size)(const Ring&)) {
    for (std::size_t k = 0; k < rings.size(); ++k) {
      first.push_back(static_cast<std::int32_t>(outline.size()));
      outline.insert(outline.end(), size(rings[k]), static_cast<std::int32_t>(k));
    }
  }
  std::int32_t Id(std::size_t k, std::size_t j) const { return first[k] + static_cast<std::int32_t>(j); }
  std::size_t K(std::int32_t id) const { return static_cast<std::size_t>(outline[static_cast<std::size_t>(id)]); }
  std::size_t J(std::int32_t id) const { return static_cast<std::size_t>(id - first[K(id)]); }
};

std::vector<Outline> Outlines(std::int32_t layer, std::vector<TakenAsOne>* taken) {
  const PropertyZonesData& pz = PropertyZones;
  const Cd origin = LayerOrigin(layer);
  std::vector<Outline> out;
  std::vector<std::vector<Cd>> rings;
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    if (pz.aqZoneLayer(zone) != layer) continue;
    const std::int32_t polygon = pz.aqZonePolygon(zone), m = BnVertexCount(polygon);
    if (m < 1) continue;
    Outline o;
    o.zone = zone;
    for (std::int32_t i = 1; i <= m; ++i) {
      Cd a;
      BnVertexD(a, i, polygon);
      o.world.push_back(a);
      o.drawn.push_back(a - origin);
    }
    for (std::int32_t i = 0; i < m; ++i) o.side.push_back(std::abs(o.drawn[(i + 1) % m] - o.drawn[i]));
    rings.push_back(o.drawn);
    out.push_back(std::move(o));
  }
  double cell = 0.0, extent = 0.0;
  GridScale(rings, cell, extent);
  // The corners and the sides of the outlines snapped so far.
  SegmentGrid corners(cell, extent), sides(cell, extent);
  const double tol = LayerTable.zoneTolerance;
  const OutlineIds ids(rings, +[](const std::vector<Cd>& r) { return r.size(); });
  for (std::size_t k = 0; k < out.size(); ++k) {
    Outline& o = out[k];
    o.feature = CornerFeatures(o.drawn);
    o.corner = o.drawn;
    // A corner near a corner of an earlier zone is that corner; else one near an earlier zone's side
    // lies on the side. Near: within the tolerance times the smaller feature of the two there, so a
    // corner never moves by more than a small part of the feature it belongs to.
    for (std::size_t i = 0; i < o.corner.size(); ++i) {
      const Cd v = o.corner[i];
      const double reach = 2.0 * tol * o.feature[i];
      double best = -1.0, scale = 0.0;
      Cd to = v, toWorld = o.world[i];
      std::int32_t onto = 0;
      for (const std::int32_t n : Counted(corners, v, v, reach)) {
        const Outline& e = out[ids.K(n)];
        const std::size_t j = ids.J(n);
        const double d = std::abs(v - e.corner[j]);
        if (Within(d, ZoneSnapRadius(o.feature[i], e.feature[j])) && (best < 0.0 || d < best)) {
          best = d, to = e.corner[j], toWorld = e.world[j], onto = e.zone;
          scale = std::abs(v) + std::abs(to);
        }
      }
      if (best < 0.0) {
        for (const std::int32_t n : Counted(sides, v, v, reach)) {
          const Outline& e = out[ids.K(n)];
          const std::size_t j = ids.J(n);
          const Cd c = e.corner[j], d = e.corner[(j + 1) % e.corner.size()];
          if (c == d) continue;
          const Foot f = FootOf(v, c, d);
          const double radius = ZoneSnapRadius(o.feature[i], e.SideFeature(j));
          if (f.t > 0.0 && f.t < 1.0 && Within(f.away, radius) && (best < 0.0 || f.away < best)) {
            best = f.away, to = f.at, toWorld = origin + f.at, onto = e.zone;
            scale = std::abs(v) + std::abs(c) + std::abs(d);
            // A foot no farther than that from the side's end is that end (no sliver of a side
            // between the corner and the end: the side is not cut there).
            const double along = f.t * std::abs(d - c);
            const std::size_t end = Within(along, radius) ? j : Within(std::abs(d - c) - along, radius) ? (j + 1) % e.corner.size() : e.corner.size();
            if (end < e.corner.size()) best = std::abs(v - e.corner[end]), to = e.corner[end], toWorld = e.world[end];
          }
        }
      }
      o.corner[i] = to;
      o.world[i] = toWorld;
      NoteTaken(taken, onto, o.zone, best, scale);
    }
    for (std::size_t j = 0; j < o.corner.size(); ++j) {
      corners.Add(ids.Id(k, j), o.corner[j], o.corner[j]);
      sides.Add(ids.Id(k, j), o.corner[j], o.corner[(j + 1) % o.corner.size()]);
    }
  }
  return out;
}

// The pieces of the sides of the zone outlines of a layer, each in the direction of its polygon: a
// side is cut at every corner of another zone's outline of the layer lying on it (within the snap
// radius) between its ends, so that where zones share a side or part of one the shared stretch is
// one piece of each, with the same end points (one doublet then carries the jump between the two).
std::vector<ZonePiece> ZonePieces(const std::vector<Outline>& outlines, std::vector<TakenAsOne>* taken = nullptr) {
  std::vector<ZonePiece> pieces;
  struct Cut {
    double t;
    Cd at, world;
    std::int32_t zone;
    double radius;
  };
  std::vector<Cut> cuts;
  std::vector<std::vector<Cd>> rings;
  for (const Outline& o : outlines) rings.push_back(o.corner);
  double cell = 0.0, extent = 0.0;
  GridScale(rings, cell, extent);
  SegmentGrid corners(cell, extent);
  const OutlineIds ids(rings, +[](const std::vector<Cd>& r) { return r.size(); });
  for (std::size_t k = 0; k < rings.size(); ++k)
    for (std::size_t j = 0; j < rings[k].size(); ++j) corners.Add(ids.Id(k, j), rings[k][j], rings[k][j]);
  const double tol = LayerTable.zoneTolerance;
  for (const Outline& o : outlines) {
    const std::size_t m = o.corner.size();
    for (std::size_t i = 0; i < m; ++i) {
      const Cd a = o.corner[i], b = o.corner[(i + 1) % m];
      if (a == b) continue;
      cuts.clear();
      for (const std::int32_t n : Counted(corners, a, b, 2.0 * tol * o.SideFeature(i))) {
        const Outline& e = outlines[ids.K(n)];
        if (&e == &o) continue;
        {
          const std::size_t j = ids.J(n);
          const Cd v = e.corner[j];
          const double radius = ZoneSnapRadius(o.SideFeature(i), e.feature[j]);
          const Foot f = FootOf(v, a, b);
          const double along = f.t * std::abs(b - a);
          if (Within(f.away, radius) && along > radius && std::abs(b - a) - along > radius) {
            cuts.push_back({f.t, v, e.world[j], e.zone, radius});
            NoteTaken(taken, o.zone, e.zone, f.away, std::abs(v) + std::abs(a) + std::abs(b));
          }
        }
      }
      std::sort(cuts.begin(), cuts.end(), [](const Cut& p, const Cut& q) { return p.t < q.t; });
      Cd from = a, fromWorld = o.world[i];
      std::int32_t fromCut = 0;
      double fromRadius = 0.0;
      const Cd drawnFrom = o.drawn[i], drawnTo = o.drawn[(i + 1) % m];
      for (const Cut& cut : cuts) {
        if (cut.at == from) continue;  // the same corner twice
        const double radius = fromCut != 0 ? std::min(fromRadius, cut.radius) : cut.radius;
        pieces.push_back({from, cut.at, o.zone, o.side[i], drawnFrom, drawnTo, o.SideFeature(i), fromWorld, cut.world,
                          fromCut, cut.zone, radius});
        from = cut.at;
        fromWorld = cut.world;
        fromCut = cut.zone;
        fromRadius = cut.radius;
      }
      pieces.push_back({from, b, o.zone, o.side[i], drawnFrom, drawnTo, o.SideFeature(i), fromWorld,
                        o.world[(i + 1) % m], fromCut, 0, fromRadius});
    }
  }
  return pieces;
}

// The widest distance between two pieces of different zones of a layer where they run along one
// another over more than the distance their doublets resolve and do not coincide; 0 where they
// do not (crossing, meeting at an angle, far apart or one piece).
double RunApart(const ZonePiece& s, const ZonePiece& t) {
  const Cd d = s.b - s.a;
  const double l = std::abs(d);
  const double resolved = ZoneResolvedDistance(s.length, t.length);
  if (!(l > 0.0)) return 0.0;
  auto local = [&](Cd z) { return (z - s.a) * std::conj(d) / l; };  // along s, and to its left
  const Cd c = local(t.a), e = local(t.b);
  if ((s.a == t.a && s.b == t.b) || (s.a == t.b && s.b == t.a) || c.real() == e.real()) return 0.0;
  const double lo = std::max(0.0, std::min(c.real(), e.real())), hi = std::min(l, std::max(c.real(), e.real()));
  if (!Below(resolved, hi - lo)) return 0.0;
  auto offset = [&](double x) { return c.imag() + (e.imag() - c.imag()) * (x - c.real()) / (e.real() - c.real()); };
  const double y0 = offset(lo), y1 = offset(hi);
  if (y0 * y1 < 0.0) return 0.0;  // crossing
  const double widest = std::max(std::abs(y0), std::abs(y1));
  return Below(widest, resolved) ? widest : 0.0;
}

// Segments a-b and c-d cross or touch.
bool SegmentsMeet(Cd a, Cd b, Cd c, Cd d) {
  auto side = [](Cd p, Cd q, Cd r) { return ((q - p) * std::conj(r - p)).imag(); };
  const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
  if (((s1 > 0.0 && s2 < 0.0) || (s1 < 0.0 && s2 > 0.0)) && ((s3 > 0.0 && s4 < 0.0) || (s3 < 0.0 && s4 > 0.0)))
    return true;
  return SegmentDistance(c, a, b) == 0.0 || SegmentDistance(d, a, b) == 0.0 || SegmentDistance(a, c, d) == 0.0 ||
         SegmentDistance(b, c, d) == 0.0;
}

// The nearest point of segment a-b to z.
Cd NearestOn(Cd z, Cd a, Cd b) {
  const Cd d = b - a;
  const double l2 = std::norm(d);
  const double t = l2 > 0.0 ? std::clamp(((z - a) * std::conj(d)).real() / l2, 0.0, 1.0) : 0.0;
  return a + t * d;
}

// The distance of segments a-b and c-d; with p and q, their nearest points (where they cross, the
// crossing).
double SegmentsDistance(Cd a, Cd b, Cd c, Cd d, Cd* p = nullptr, Cd* q = nullptr) {
  if (SegmentsMeet(a, b, c, d)) {
    if (p != nullptr) {
      const double s1 = ((b - a) * std::conj(c - a)).imag(), s2 = ((b - a) * std::conj(d - a)).imag();
      *p = s1 != s2 ? c + (d - c) * (s1 / (s1 - s2)) : (SegmentDistance(c, a, b) == 0.0 ? c : d);
      if (SegmentDistance(a, c, d) == 0.0) *p = a;
      else if (SegmentDistance(b, c, d) == 0.0) *p = b;
      else if (SegmentDistance(c, a, b) == 0.0) *p = c;
      else if (SegmentDistance(d, a, b) == 0.0) *p = d;
      *q = *p;
    }
    return 0.0;
  }
  const Cd near[4][2] = {{NearestOn(c, a, b), c}, {NearestOn(d, a, b), d}, {a, NearestOn(a, c, d)}, {b, NearestOn(b, c, d)}};
  std::size_t best = 0;
  for (std::size_t k = 1; k < 4; ++k)
    if (std::abs(near[k][0] - near[k][1]) < std::abs(near[best][0] - near[best][1])) best = k;
  if (p != nullptr) *p = near[best][0], *q = near[best][1];
  return std::abs(near[best][0] - near[best][1]);
}

// The point of segment a-b nearest segment c-d (one of them where they meet), and halfway to the
// point of c-d nearest it: where a message places the two.
Cd Between(Cd a, Cd b, Cd c, Cd d) {
  Cd p, q;
  SegmentsDistance(a, b, c, d, &p, &q);
  return 0.5 * (p + q);
}

// A place in a message: " AT x,y", the point given relative to the layer's origin.
std::string AtPlace(Cd origin, Cd at) { return " AT " + PositionInText(origin + at); }

// Why one zone's outline cannot be taken as drawn: empty when it can, else the words after its
// name (a side too short, the outline crossing or touching itself, or coming closer to itself than
// its doublets resolve, as a strip or a notch does), with the place.
std::string OwnOutlineFault(const Outline& o, Cd origin) {
  using namespace zones_msg;
  const std::vector<Cd>& v = o.drawn;
  const std::size_t m = v.size();
  const double tol = LayerTable.zoneTolerance;
  auto shortSide = [&]() -> std::string {
    for (std::size_t i = 0; i < m; ++i) {
      const double beside = std::max(o.side[(i + m - 1) % m], o.side[(i + 1) % m]);
      if (Below(o.side[i], tol * beside)) {
        const auto f = Figures(o.side[i], tol * beside);
        return kOwnShort1 + f.first + kOwnShort2 + f.second + kOwnShort3 +
               AtPlace(origin, 0.5 * (v[i] + v[(i + 1) % m])) + kOwnShort4;
      }
    }
    return {};
  };
  if (m < 4) return shortSide();
  // Positions along the outline, for the way from a corner to a point of another side.
  std::vector<double> at(m + 1, 0.0);
  for (std::size_t i = 0; i < m; ++i) at[i + 1] = at[i] + o.side[i];
  const double perimeter = at[m];
  double closest = -1.0, resolvedThere = 0.0;
  Cd place;
  auto note = [&](double d, double resolved, Cd where) {
    if (d > 0.0 && Below(d, resolved) && (closest < 0.0 || d / resolved < closest / resolvedThere))
      closest = d, resolvedThere = resolved, place = where;
  };
  // Sides near one another: those within the distance the longer side's doublets resolve.
  double longest = 0.0;
  for (const double l : o.side) longest = std::max(longest, l);
  double cell = 0.0, extent = 0.0;
  GridScale({v}, cell, extent);
  SegmentGrid sides(cell, extent);
  for (std::size_t k = 0; k < m; ++k) sides.Add(static_cast<std::int32_t>(k), v[k], v[(k + 1) % m]);
  for (std::size_t i = 0; i < m; ++i) {
    const Cd a = v[i], b = v[(i + 1) % m];
    for (const std::int32_t n : Counted(sides, a, b, 2.0 * ZoneResolvedDistance(longest, longest))) {
      const auto k = static_cast<std::size_t>(n);
      if (k < i + 2 || (k + 1) % m == i) continue;  // each pair once; adjacent sides meet at their corner
      const Cd c = v[k], d = v[(k + 1) % m];
      if (SegmentsMeet(a, b, c, d)) return kOwnCrosses + AtPlace(origin, Between(a, b, c, d)) + kOwnCrosses2;
      // Two sides running along one another (a strip).
      ZonePiece s, t;
      s.a = a, s.b = b, s.length = o.side[i];
      t.a = c, t.b = d, t.length = o.side[k];
      note(std::max(RunApart(s, t), RunApart(t, s)), ZoneResolvedDistance(o.side[i], o.side[k]), Between(a, b, c, d));
    }
  }
  // A corner near a side of its own far along the outline (a notch's tip).
  for (std::size_t i = 0; i < m; ++i) {
    const double beside = std::max(o.side[(i + m - 1) % m], o.side[i]);
    for (const std::int32_t n : Counted(sides, v[i], v[i], 2.0 * ZoneResolvedDistance(beside, longest))) {
      const auto k = static_cast<std::size_t>(n);
      if (k == i || (k + 1) % m == i) continue;
      const Cd c = v[k], d = v[(k + 1) % m];
      const double away = SegmentDistance(v[i], c, d);
      const double t = std::clamp(FootOf(v[i], c, d).t, 0.0, 1.0);
      const double way = std::abs(at[k] + t * o.side[k] - at[i]);
      if (std::min(way, perimeter - way) > 4.0 * away) note(away, ZoneResolvedDistance(beside, o.side[k]), v[i]);
    }
  }
  if (closest < 0.0) return shortSide();
  const auto f = Figures(closest, resolvedThere);
  return kOwnNarrow1 + f.first + kOwnNarrow2 + f.second + kOwnNarrow3 + AtPlace(origin, place) + kOwnNarrow4;
}

// Two outlines with the same corners (as the doublets take them): the corners in order, once each.
std::vector<std::pair<double, double>> CornerSet(const Outline& o) {
  std::vector<std::pair<double, double>> c;
  for (const Cd z : o.corner) c.emplace_back(z.real(), z.imag());
  std::sort(c.begin(), c.end());
  c.erase(std::unique(c.begin(), c.end()), c.end());
  return c;
}

// The closed path of each outline as its pieces run (its corners and the corners of other zones
// cutting its sides), by zone.
std::vector<std::vector<Cd>> PiecePaths(const std::vector<Outline>& outlines, const std::vector<ZonePiece>& pieces) {
  std::vector<std::vector<Cd>> paths(outlines.size());
  std::size_t k = 0;
  for (const ZonePiece& p : pieces) {
    while (k < outlines.size() && outlines[k].zone != p.zone) ++k;
    if (k < outlines.size()) paths[k].push_back(p.a);
  }
  return paths;
}

// Where the insides of two closed paths meet: a stretch of a side of p running inside q (farther
// than eps from its sides), or a corner of p inside q; the deepest such point and its distance from
// q's outline. None (depth 0) when no stretch of p runs inside q.
struct Inside {
  double depth = 0.0;
  Cd at;
};
double PathDistance(Cd z, const std::vector<Cd>& q) {
  double d = std::numeric_limits<double>::infinity();
  for (std::size_t j = 0; j < q.size(); ++j) d = std::min(d, SegmentDistance(z, q[j], q[(j + 1) % q.size()]));
  return d;
}
bool PathHolds(Cd z, const std::vector<Cd>& q) {
  bool inside = false;
  for (std::size_t j = 0; j < q.size(); ++j) {
    const Cd c = q[j], d = q[(j + 1) % q.size()];
    if ((c.imag() > z.imag()) != (d.imag() > z.imag()) &&
        z.real() < c.real() + (z.imag() - c.imag()) / (d.imag() - c.imag()) * (d.real() - c.real()))
      inside = !inside;
  }
  return inside;
}
Inside RunsInside(const std::vector<Cd>& p, const std::vector<Cd>& q) {
  Inside deepest;
  bool runs = false;
  std::vector<double> cuts;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Cd a = p[i], b = p[(i + 1) % p.size()], ab = b - a;
    const double len = std::abs(ab);
    // The rounding of the corners' coordinates, and of a corner computed onto a side.
    const double eps = 64.0 * std::numeric_limits<double>::epsilon() * (std::abs(a) + std::abs(b) + len);
    if (!(len > 2.0 * eps)) continue;
    cuts.assign({0.0, 1.0});
    for (std::size_t j = 0; j < q.size(); ++j) {
      const Cd c = q[j], d = q[(j + 1) % q.size()];
      const double dc = ((ab) * std::conj(c - a)).imag() / -len, dd = ((ab) * std::conj(d - a)).imag() / -len;
      auto along = [&](Cd z) { return ((z - a) * std::conj(ab)).real() / (len * len); };
      if (std::abs(dc) <= eps) cuts.push_back(along(c));
      if (std::abs(dd) <= eps) cuts.push_back(along(d));
      if ((dc > eps && dd < -eps) || (dc < -eps && dd > eps)) cuts.push_back(along(c + (d - c) * (dc / (dc - dd))));
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t k = 1; k < cuts.size(); ++k) {
      const double t0 = std::max(cuts[k - 1], 0.0), t1 = std::min(cuts[k], 1.0);
      if ((t1 - t0) * len <= 2.0 * eps) continue;
      const Cd mid = a + ab * (0.5 * (t0 + t1));
      const double depth = PathDistance(mid, q);
      if (depth <= eps || !PathHolds(mid, q)) continue;
      runs = true;
      if (depth > deepest.depth) deepest = {depth, mid};
    }
    const double depth = PathDistance(a, q);
    if (depth > eps && depth > deepest.depth && PathHolds(a, q)) deepest = {depth, a};
  }
  return runs ? deepest : Inside{};
}

// Two zones' pieces `apart` (beyond the snap radius) that lie nearer than their doublets resolve,
// where the longer one, cut near the other when the doublets are made (AqCutZoneDoublets), resolves
// it within the pieces a side may be cut into: a small zone off a large zone's side.
bool CutResolves(const ZonePiece& s, const ZonePiece& t, double apart) {
  const ZonePiece& large = s.length >= t.length ? s : t;
  const ZonePiece& small = s.length >= t.length ? t : s;
  if (!(apart > ZoneSnapRadius(s.feature, t.feature)) || !(apart > 1e-6 * large.length)) return false;
  const double spacing = std::abs(large.b - large.a) / kDbMaxControlPoints;
  const double pieces = 2.0 * std::abs(small.b - small.a) / apart + 2.0 * std::log2(std::max(1.0, spacing / apart)) + 2.0;
  return pieces < 48.0;
}

// What refuses a layer's zone layout, said as SayWrapped says it; empty when nothing does. The
// first of: two zones whose outlines (as their doublets take them) overlap; two zones on one
// outline; a zone whose own outline cannot be taken; two zones apart but nearer than their doublets
// resolve; sides of two zones running along one another closer than their doublets resolve
// without being taken as one side. `overlap` gets the words of an overlap, when that is the first.
std::string LayoutRefusal(std::int32_t layer, const std::vector<Outline>& outlines,
                          const std::vector<ZonePiece>& pieces, std::vector<std::string>* overlap = nullptr) {
  const PropertyZonesData& pz = PropertyZones;
  using namespace zones_msg;
  const std::string inLayer = std::to_string(layer);
  const Cd origin = LayerOrigin(layer);
  // Pieces of different zones near one another: within the distance their doublets resolve (the
  // longer piece's search finds the pair), in the order of the pieces.
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  {
    std::vector<std::vector<Cd>> rings(1);
    for (const ZonePiece& p : pieces) rings[0].push_back(p.a);
    double cell = 0.0, extent = 0.0;
    GridScale(rings, cell, extent);
    SegmentGrid grid(cell, extent);
    for (std::size_t i = 0; i < pieces.size(); ++i) grid.Add(static_cast<std::int32_t>(i), pieces[i].a, pieces[i].b);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const ZonePiece& s = pieces[i];
      grid.ForNear(s.a, s.b, 2.0 * ZoneResolvedDistance(s.length, s.length), [&](std::int32_t n) {
        const auto j = static_cast<std::size_t>(n);
        const ZonePiece& t = pieces[j];
        if (t.zone == s.zone || t.length > s.length || (t.length == s.length && j < i)) return;
        pairs.emplace_back(std::min(i, j), std::max(i, j));
      });
    }
    std::sort(pairs.begin(), pairs.end());
    CheckPairs += static_cast<std::int64_t>(pairs.size());
  }
  // Per pair of zones: whether their outlines meet, and their nearest pieces.
  struct Near {
    bool meet = false;
    double apart = -1.0;
    std::size_t s = 0, t = 0;
  };
  const std::int32_t zones = LayerTable.zoneCount;
  auto pairOf = [&](std::int32_t a, std::int32_t b) {
    return static_cast<std::size_t>(std::min(a, b)) * static_cast<std::size_t>(zones + 1) +
           static_cast<std::size_t>(std::max(a, b));
  };
  std::vector<Near> near(static_cast<std::size_t>(zones + 1) * static_cast<std::size_t>(zones + 1));
  for (const auto& [i, j] : pairs) {
    const ZonePiece &s = pieces[i], &t = pieces[j];
    Near& n = near[pairOf(s.zone, t.zone)];
    if (n.meet) continue;
    const double d = SegmentsDistance(s.a, s.b, t.a, t.b);
    if (d == 0.0) n.meet = true;
    else if (Below(d, ZoneResolvedDistance(s.length, t.length)) && (n.apart < 0.0 || d < n.apart))
      n.apart = d, n.s = i, n.t = j;
  }
  // Outlines that overlap: only those whose pieces meet can.
  {
    const std::vector<std::vector<Cd>> paths = PiecePaths(outlines, pieces);
    for (std::size_t i = 0; i < outlines.size(); ++i)
      for (std::size_t j = i + 1; j < outlines.size(); ++j) {
        if (!near[pairOf(outlines[i].zone, outlines[j].zone)].meet) continue;
        const Inside a = RunsInside(paths[i], paths[j]);
        if (a.depth == 0.0) continue;
        const Inside b = RunsInside(paths[j], paths[i]);
        if (b.depth == 0.0) continue;
        const Inside& deeper = a.depth >= b.depth ? a : b;
        const std::vector<std::string> words = {
            std::string(kOverlap1) + FmtI(layer, 3) + kOverlap2 + BnName(pz.aqZonePolygon(outlines[i].zone)),
            std::string(kOverlap3) + BnName(pz.aqZonePolygon(outlines[j].zone)),
            std::string(kOverlapBy) + Figure(deeper.depth) + AtPlace(origin, deeper.at), kOverlap4};
        if (overlap != nullptr) *overlap = words;
        std::string text;
        for (const std::string& w : words) text += w + " ";
        return text;
      }
  }
  {
    std::map<std::vector<std::pair<double, double>>, std::size_t> seen;
    std::size_t first = outlines.size(), second = outlines.size();
    for (std::size_t j = 0; j < outlines.size(); ++j) {
      const auto [it, fresh] = seen.emplace(CornerSet(outlines[j]), j);
      if (!fresh && outlines[it->second].corner.size() == outlines[j].corner.size() &&
          std::make_pair(it->second, j) < std::make_pair(first, second))
        first = it->second, second = j;
    }
    if (first < outlines.size())
      return kSame1 + BnName(pz.aqZonePolygon(outlines[first].zone)) + kSame2 +
             BnName(pz.aqZonePolygon(outlines[second].zone)) + kSame3 + inLayer + kSame4 +
             AtPlace(origin, outlines[first].corner[0]) + kSame5;
  }
  for (const Outline& o : outlines) {
    const std::string fault = OwnOutlineFault(o, origin);
    if (!fault.empty()) return kOwn1 + BnName(pz.aqZonePolygon(o.zone)) + kOwn2 + inLayer + fault;
  }
  // A piece between a corner of its zone and another zone's corner cutting its side, too short for
  // its doublets beside the pieces next to it (as a side of one outline would be): two corners too
  // far apart to be taken as one.
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const ZonePiece& p = pieces[k];
    if (p.cutAtA == 0 && p.cutAtB == 0) continue;
    const double length = std::abs(p.b - p.a);
    double beside = 0.0;
    if (k > 0 && pieces[k - 1].zone == p.zone) beside = std::max(beside, std::abs(pieces[k - 1].b - pieces[k - 1].a));
    if (k + 1 < pieces.size() && pieces[k + 1].zone == p.zone)
      beside = std::max(beside, std::abs(pieces[k + 1].b - pieces[k + 1].a));
    const double tol = LayerTable.zoneTolerance;
    if (!Below(length, tol * beside)) continue;
    const auto f = Figures(length, p.cutRadius);
    return kCorners1 + BnName(pz.aqZonePolygon(p.zone)) + kCorners5 +
           BnName(pz.aqZonePolygon(p.cutAtA != 0 ? p.cutAtA : p.cutAtB)) + kClose3 + inLayer + kCorners2 + f.first +
           kCorners3 + f.second + kClose6 + Figures(length, tol * beside).second + kClose7 +
           AtPlace(origin, 0.5 * (p.a + p.b)) + kCorners4;
  }
  auto close = [&](const ZonePiece& s, const ZonePiece& t, double apart) {
    const double radius = ZoneSnapRadius(s.feature, t.feature), resolved = ZoneResolvedDistance(s.length, t.length);
    const auto f = Figures(apart, radius);
    return kClose1 + BnName(pz.aqZonePolygon(s.zone)) + kClose2 + BnName(pz.aqZonePolygon(t.zone)) + kClose3 +
           inLayer + kClose4 + f.first + kClose5 + f.second + kClose6 + Figures(apart, resolved).second + kClose7 +
           AtPlace(origin, Between(s.a, s.b, t.a, t.b)) + kClose8;
  };
  for (const auto& [i, j] : pairs) {
    const ZonePiece &s = pieces[i], &t = pieces[j];
    const double apart = std::max(RunApart(s, t), RunApart(t, s));
    if (apart != 0.0 && !CutResolves(s, t, apart)) return close(s, t, apart);
  }
  for (const Near& n : near)
    if (!n.meet && n.apart > 0.0 && !CutResolves(pieces[n.s], pieces[n.t], n.apart))
      return close(pieces[n.s], pieces[n.t], n.apart);
  return {};
}

// The pieces of every layer, each handed to piece(z1, z2, layer) in model coordinates; records how
// far their corners lie from the zone sides drawn, and how far off a zone's corner its inside test
// still holds a point; with `say`, says which zones' corners or sides were taken as one (once for a
// layout; not for a layout the solve refuses).
template <class Piece>
void ForEachZonePiece(Piece piece, bool say = false) {
  PropertyZonesData& pz = PropertyZones;
  pz.zoneSideReach.fill(0.0);
  pz.zoneCornerReach.fill(0.0);
  std::vector<TakenAsOne> taken;
  for (std::int32_t layer = 1; layer <= LayerTable.layerCount; ++layer) {
    double reach = 0.0, longest = 0.0;
    taken.clear();
    const std::vector<Outline> outlines = Outlines(layer, &taken);
    const std::vector<ZonePiece> pieces = ZonePieces(outlines, &taken);
    for (const ZonePiece& p : pieces) {
      reach = std::max({reach, SegmentDistance(p.a, p.from, p.to), SegmentDistance(p.b, p.from, p.to)});
      longest = std::max(longest, p.length);
    }
    for (const ZonePiece& p : pieces) piece(p, pieces, layer);
    // Measured in the layer's own coordinates: a hair more holds the same points in the model's.
    pz.zoneSideReach(layer) = reach * (1.0 + 1e-6);
    pz.zoneCornerReach(layer) = LayerTable.zoneTolerance * 0.5 * longest;
    if (!say || pz.zoneTakenSaid(layer) == reach) continue;
    pz.zoneTakenSaid(layer) = reach;
    if (!taken.empty() && LayoutRefusal(layer, outlines, pieces).empty()) {
      using namespace zones_msg;
      for (const TakenAsOne& t : taken)
        SayWrapped(3, std::string(kTaken1) + BnName(pz.aqZonePolygon(t.first)) + kTaken2 +
                          BnName(pz.aqZonePolygon(t.second)) + kTaken3 + std::to_string(layer) + kTaken4 +
                          Figure(t.apart) + kTaken5);
    }
  }
}

// [SECTION] Zone sides cut near elements
// Where a well, a line sink, another zone's side or corner, or a place the side check missed at lies
// nearer a zone side than the spacing of its control points, the side's doublets are cut there, in
// the doublets only (the polygons stay as drawn): the pieces near it are no longer than half the
// distance to it, and grow by at most twice away from it.
enum class NearKind { kWell, kLine, kZone, kAsked };

struct NearThing {
  NearKind kind = NearKind::kWell;
  std::int32_t layer = 0;
  Cd a, b;             // a point (a == b) or a segment, model coordinates
  double least = 0.0;  // no piece near it is cut shorter than half this
};

struct ZoneCutsData {
  std::vector<NearThing> asked;  // places the side check missed at, kept while the layout stands
  std::vector<double> key;       // the layout (pieces and elements) they were asked for
  std::size_t held = 0;          // the places the doublets held are cut for
  double least = 0.0;            // the shortest piece cut
};
// Lives for the process; emptied when the zones' doublets are made anew.
ZoneCutsData ZoneCuts;

constexpr std::size_t kMostPiecesOfASide = 64;  // pieces of one side cut near elements

std::vector<NearThing> ElementsOfLayer(std::int32_t layer) {
  std::vector<NearThing> out;
  const WellArraysData& w = WellArrays;
  for (std::int32_t i = 1; i <= w.wlCount; ++i) {
    if (w.wlLayer(i) != layer) continue;
    const Cd z(w.wlPosition(i).real(), w.wlPosition(i).imag());
    out.push_back({NearKind::kWell, layer, z, z, std::max(0.0, static_cast<double>(w.wlRadius(i)))});
  }
  const LinesinkArraysData& l = LinesinkArrays;
  for (std::int32_t i = 1; i <= l.lsCount; ++i) {
    if (l.lsLayer(i) != layer) continue;
    out.push_back({NearKind::kLine, layer, Cd(l.lsStart(i).real(), l.lsStart(i).imag()),
                   Cd(l.lsEnd(i).real(), l.lsEnd(i).imag()), 0.0});
  }
  return out;
}

double DistanceTo(const NearThing& t, Cd z) { return t.a == t.b ? std::abs(z - t.a) : SegmentDistance(z, t.a, t.b); }

// Where segment a-b crosses c-d strictly between a and b: the share along a-b; -1 for none.
double CrossingAlong(Cd a, Cd b, Cd c, Cd d) {
  const Cd r = b - a, s = d - c;
  const double den = (std::conj(r) * s).imag();
  if (den == 0.0) return -1.0;
  const double t = (std::conj(c - a) * s).imag() / den, u = (std::conj(c - a) * r).imag() / den;
  return t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0 ? t : -1.0;
}

// The cuts of piece a-b (M control points) for the things near it, as shares along it; empty where
// nothing lies nearer than its control points' spacing. No piece is cut shorter than `least` (its
// control points then stay apart from its neighbours'). A line crossing the side crosses it at the
// middle of a piece (its control point, often there, lies on no doublet's end). Where lines or zones
// run along the side for so long that its pieces would pass kMostPiecesOfASide, the pieces along
// them are taken longer.
std::vector<double> PieceCuts(Cd a, Cd b, std::int32_t M, const std::vector<NearThing>& things, double least) {
  const double l = std::abs(b - a);
  if (!(l > 0.0) || things.empty()) return {};
  const double spacing = l / std::max(M, 1);
  const double meet = LayerTable.zoneTolerance * l;
  least = std::max(least, 1e-7 * l);
  struct Near {
    const NearThing* thing;
    double least;
    bool along;  // a line or a zone's side, whose pieces may be taken longer
  };
  std::vector<Near> near;
  std::vector<std::pair<double, double>> crossings;  // where lines cross, and the piece there
  for (const NearThing& t : things) {
    const double d = t.a == t.b ? SegmentDistance(t.a, a, b) : SegmentsDistance(a, b, t.a, t.b);
    if (t.kind == NearKind::kZone) {
      // Zones that meet this side meet it at a corner its doublets already end at.
      if (d <= meet || !(d < spacing)) continue;
      if (d <= LayerTable.zoneTolerance * std::abs(t.b - t.a)) continue;
    } else if (t.kind != NearKind::kAsked && !(d < spacing)) {
      continue;
    }
    double floor = t.least;
    if (t.kind == NearKind::kLine) {
      floor = std::max(floor, 0.05 * spacing);
      const double c = CrossingAlong(a, b, t.a, t.b);
      if (c > 0.0) crossings.push_back({c * l, std::max(floor, 2.0 * least)});
    }
    if (t.kind == NearKind::kWell) floor = std::max(floor, 1e-3 * spacing);
    near.push_back({&t, std::max(floor, 2.0 * least), t.kind == NearKind::kLine || t.kind == NearKind::kZone});
  }
  if (near.empty()) return {};
  // A line's ends are points near the side too.
  std::vector<NearThing> ends;
  ends.reserve(2 * near.size());
  for (const Near& n : near)
    if (n.thing->kind == NearKind::kLine)
      for (const Cd z : {n.thing->a, n.thing->b})
        if (SegmentDistance(z, a, b) < spacing) ends.push_back({NearKind::kWell, n.thing->layer, z, z, 0.0});
  for (const NearThing& e : ends) near.push_back({&e, std::max(1e-3 * spacing, 2.0 * least), false});
  std::vector<double> anchors;
  std::sort(crossings.begin(), crossings.end());
  for (const auto& [x, piece] : crossings) {
    if (x - 0.5 * piece > 0.0) anchors.push_back(x - 0.5 * piece);
    if (x + 0.5 * piece < l) anchors.push_back(x + 0.5 * piece);
  }
  std::sort(anchors.begin(), anchors.end());
  double longer = 1.0;  // factor on the least distance of the lines and zones along the side
  auto reach = [&](double x) {
    const Cd z = a + (b - a) * (x / l);
    double d = std::numeric_limits<double>::infinity();
    for (const Near& n : near) d = std::min(d, std::max(DistanceTo(*n.thing, z), n.along ? n.least * longer : n.least));
    return d;
  };
  std::vector<double> cuts;
  for (int tries = 0; tries < 24; ++tries, longer *= 2.0) {
    cuts.clear();
    double x = 0.0;
    std::size_t next = 0;
    bool over = false;
    for (;;) {
      while (next < anchors.size() && anchors[next] <= x) ++next;
      const double stop = next < anchors.size() ? anchors[next] : l;
      const double h = 0.5 * reach(x);
      const double to = x + h >= stop - 0.5 * h ? stop : x + h;
      if (to >= l) break;
      if (to - x >= least || cuts.empty()) cuts.push_back(to / l);
      else cuts.back() = to / l;
      x = to;
      if (cuts.size() >= kMostPiecesOfASide) {
        over = true;
        break;
      }
    }
    if (!over) break;
  }
  // No piece at either end shorter than the least.
  while (!cuts.empty() && cuts.front() * l < least) cuts.erase(cuts.begin());
  while (!cuts.empty() && (1.0 - cuts.back()) * l < least) cuts.pop_back();
  return cuts;
}

// A zone doublet as cut: its ends in model coordinates, its layer and the zone it was made along.
struct ZoneSegment {
  Cd a, b;
  std::int32_t layer = 0, zone = 0;
  bool cut = false;  // cut near an element
};

// The doublets of every layer's zone sides: each piece cut near the elements, zones and asked
// places when `near`. A side two zones share is one piece, cut once.
std::vector<ZoneSegment> ZoneSegments(std::int32_t points, bool near, std::vector<double>* key) {
  const double least = ZoneCuts.least;
  std::vector<ZoneSegment> out;
  std::int32_t lastLayer = 0;
  std::vector<NearThing> things;
  // The layer's elements and zone sides in cells, so that a piece weighs only those near it; the
  // places asked for are weighed whatever their distance.
  SegmentGrid grid(1.0, 1.0);
  double gridCell = 1.0;
  std::vector<std::int32_t> always;
  ForEachZonePiece([&](const ZonePiece& p, const std::vector<ZonePiece>& pieces, std::int32_t layer) {
    if (layer != lastLayer) {
      lastLayer = layer;
      things = ElementsOfLayer(layer);
      for (const ZonePiece& q : pieces) things.push_back({NearKind::kZone, layer, q.wa, q.wb, 0.0});
      for (const NearThing& t : ZoneCuts.asked)
        if (t.layer == layer) things.push_back(t);
      if (key != nullptr)
        for (const NearThing& t : things)
          if (t.kind != NearKind::kAsked)
            key->insert(key->end(), {double(layer), t.a.real(), t.a.imag(), t.b.real(), t.b.imag(), t.least});
      double lo = std::numeric_limits<double>::infinity(), hi = -lo;
      for (const NearThing& t : things)
        for (const Cd z : {t.a, t.b}) lo = std::min({lo, z.real(), z.imag()}), hi = std::max({hi, z.real(), z.imag()});
      std::vector<double> lengths;
      for (const ZonePiece& q : pieces) lengths.push_back(std::abs(q.wb - q.wa));
      double cell = 0.0;
      if (!lengths.empty()) {
        std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2), lengths.end());
        cell = lengths[lengths.size() / 2] / std::max(points, 1);
      }
      const double extent = hi > lo ? hi - lo : 0.0;
      gridCell = std::max(cell, extent / 2048.0);
      if (!(gridCell > 0.0) || !std::isfinite(gridCell)) gridCell = 1.0;
      grid = SegmentGrid(gridCell, extent);
      always.clear();
      for (std::size_t i = 0; i < things.size(); ++i) {
        const auto id = static_cast<std::int32_t>(i);
        if (things[i].kind == NearKind::kAsked) always.push_back(id);
        else grid.Add(id, things[i].a, things[i].b);
      }
    }
    for (const ZoneSegment& s : out)
      if (s.layer == layer && ((s.a == p.wa && s.b == p.wb) || (s.a == p.wb && s.b == p.wa)) && !s.cut) return;
    for (const ZoneSegment& s : out)
      if (s.layer == layer && s.cut && s.zone < 0 && ((s.a == p.wb && s.b == p.wa) || (s.a == p.wa && s.b == p.wb)))
        return;
    std::vector<double> cuts;
    if (near) {
      // Those within the piece's control-point spacing, in the order of `things`.
      // A piece far longer than the cells (a long side among short ones) weighs every one.
      const double reach = std::abs(p.wb - p.wa) / std::max(points, 1);
      std::vector<std::int32_t> ids;
      if (reach > 16.0 * gridCell) {
        for (std::size_t i = 0; i < things.size(); ++i)
          if (things[i].kind != NearKind::kAsked) ids.push_back(static_cast<std::int32_t>(i));
      } else {
        ids = grid.Near(p.wa, p.wb, reach);
      }
      ids.insert(ids.end(), always.begin(), always.end());
      std::sort(ids.begin(), ids.end());
      std::vector<NearThing> local;
      local.reserve(ids.size());
      for (const std::int32_t id : ids) local.push_back(things[static_cast<std::size_t>(id)]);
      cuts = PieceCuts(p.wa, p.wb, points, local, least);
    }
    if (cuts.empty()) {
      out.push_back({p.wa, p.wb, layer, p.zone, false});
      return;
    }
    // The whole piece, kept as a marker (zone < 0) that it was cut, then its cuts.
    out.push_back({p.wa, p.wb, layer, -p.zone, true});
    Cd from = p.wa;
    for (const double c : cuts) {
      const Cd to = p.wa + (p.wb - p.wa) * c;
      out.push_back({from, to, layer, p.zone, true});
      from = to;
    }
    out.push_back({from, p.wb, layer, p.zone, true});
  });
  std::vector<ZoneSegment> segments;
  for (const ZoneSegment& s : out)
    if (s.zone > 0) segments.push_back(s);
  return segments;
}

std::int32_t ZonePoints(std::int32_t order, std::int32_t overspec) {
  const std::int64_t product = std::int64_t{order} * std::int64_t{overspec};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(product, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The zone doublets made anew along `segments`; the doublets typed by hand follow them. The
// table's settings and the solve's state (accuracy, passes, zone constants) stay: this runs within
// a solve command.
void MakeZoneDoublets(const std::vector<ZoneSegment>& segments, std::int32_t order, std::int32_t overspec) {
  const std::vector<DbTypedDoublet> typed = DbTakeTyped();
  DbClear();
  DbSetChanged(kTrue);
  const std::int32_t points = ZonePoints(order, overspec);
  for (const ZoneSegment& s : segments) DbAddSide(s.a, s.b, s.layer, order, overspec, points);
  DbMarkGenerated(1);
  for (const DbLeftOut& out : DbPutBackTyped(typed)) AqSayDoubletAlong(true, out.doublet.layer, out.along);
  DbCountPerLayer();
}

// The zone whose side is cut into the most pieces, and where.
void SayCutLimit(const std::vector<ZoneSegment>& segments, bool doublets, std::int64_t asked, std::int64_t most) {
  std::int32_t zone = 0, layer = 0;
  std::size_t best = 0;
  Cd at;
  for (std::int32_t z = 1; z <= LayerTable.zoneCount; ++z) {
    std::size_t count = 0;
    Cd where;
    for (const ZoneSegment& s : segments)
      if (s.zone == z && s.cut) ++count, where = 0.5 * (s.a + s.b);
    if (count > best) best = count, zone = z, layer = PropertyZones.aqZoneLayer(z), at = where;
  }
  if (zone == 0) return;
  using namespace zones_msg;
  SayWrapped(3, std::string(kCutLimit1) + BnName(PropertyZones.aqZonePolygon(zone)) + kCutLimit2 +
                    std::to_string(layer) + kCutLimit3 + PositionInText(at) + kCutLimit4 + std::to_string(asked) +
                    (doublets ? kCutLimitDoublets : kCutLimitEquations) + std::to_string(most) + kCutLimit5);
}
}  // namespace

bool AqCutZoneDoublets(std::int32_t mostUnknowns, double leastPiece) {
  const DoubletDataData& d = DoubletData;
  if (LayerTable.zoneCount == 0) return true;
  std::int32_t generated = 0, typedUnknowns = 0;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    if (IsTrue(d.dbGenerated(n))) ++generated;
    else typedUnknowns += d.dbOrder(n);
  }
  if (generated == 0) return true;
  const std::int32_t typed = d.dbCount - generated;
  std::int32_t order = DoubletOrder(), overspec = DoubletOverspec();
  const std::int32_t points = std::min(ZonePoints(order, overspec), kDbMaxControlPoints);
  ZoneCuts.least = leastPiece;
  std::vector<double> key;
  std::vector<ZoneSegment> segments = ZoneSegments(points, true, &key);
  if (key != ZoneCuts.key) {
    ZoneCuts.key = key;
    if (!ZoneCuts.asked.empty()) {
      ZoneCuts.asked.clear();
      ZoneCuts.held = 0;
      segments = ZoneSegments(points, true, nullptr);
    }
  }
  const std::int32_t unknownsEach = std::clamp(order, 1, kDbMaxOrder);
  auto fits = [&](const std::vector<ZoneSegment>& s, bool sayIt) {
    const std::int64_t doublets = static_cast<std::int64_t>(s.size()) + typed;
    const std::int64_t unknowns = static_cast<std::int64_t>(s.size()) * unknownsEach + typedUnknowns;
    if (doublets <= kDbMax && unknowns <= mostUnknowns) return true;
    if (sayIt) {
      if (doublets > kDbMax) SayCutLimit(s, true, doublets, kDbMax);
      else SayCutLimit(s, false, unknowns, mostUnknowns);
    }
    return false;
  };
  bool fit = true;
  if (!fits(segments, true)) {
    fit = false;
    // As far as the tables hold: the places asked before, else none, else the sides as drawn.
    if (ZoneCuts.asked.size() > ZoneCuts.held) {
      ZoneCuts.asked.resize(ZoneCuts.held);
      return false;
    }
    ZoneCuts.asked.clear();
    segments = ZoneSegments(points, true, nullptr);
    if (!fits(segments, false)) segments = ZoneSegments(points, false, nullptr);
  }
  ZoneCuts.held = ZoneCuts.asked.size();
  bool same = static_cast<std::int32_t>(segments.size()) == generated;
  for (std::int32_t n = 1; same && n <= generated; ++n) {
    const ZoneSegment& s = segments[static_cast<std::size_t>(n - 1)];
    same = IsTrue(d.dbGenerated(n)) && d.dbLayer(n) == s.layer &&
           ((d.dbStart(n) == s.a && d.dbEnd(n) == s.b) || (d.dbStart(n) == s.b && d.dbEnd(n) == s.a));
  }
  if (!same) MakeZoneDoublets(segments, order, overspec);
  return fit;
}

bool AqAskZoneCuts(const std::vector<ZoneCutAsked>& places) {
  bool added = false;
  for (const ZoneCutAsked& p : places) {
    if (!(p.size > 0.0)) continue;
    bool known = false;
    for (const NearThing& t : ZoneCuts.asked)
      known = known || (t.layer == p.layer && std::abs(t.a - p.at) <= 0.5 * p.size && t.least <= p.size);
    if (known) continue;
    ZoneCuts.asked.push_back({NearKind::kAsked, p.layer, p.at, p.at, 0.5 * p.size});
    added = true;
  }
  return added;
}

void AqForgetZoneCuts() {
  ZoneCuts.held = 0;
  ZoneCuts.asked.clear();
  ZoneCuts.key.clear();
}


std::int32_t ReportOverlappingZones(std::int32_t lastLayer) {
  for (std::int32_t layer = 1; layer <= std::min(lastLayer, kMaxLayers); ++layer) {
    const std::vector<Outline> outlines = Outlines(layer, nullptr);
    std::vector<std::string> overlap;
    const std::string refusal = LayoutRefusal(layer, outlines, ZonePieces(outlines), &overlap);
    if (refusal.empty()) continue;
    if (overlap.empty()) {
      SayWrapped(3, refusal);
      return layer;
    }
    for (std::size_t i = 0; i < overlap.size(); ++i) MessageLines(static_cast<std::int32_t>(i) + 1).set(overlap[i]);
    TermIo(3, static_cast<std::int32_t>(overlap.size()));
    return layer;
  }
  return 0;
}

namespace {
// As BnSharedSide, with both ends of z1-z2 within `reach` of a side of the polygon.
bool SideWithin(Cd z1, Cd z2, std::int32_t polygon, double reach, Lf& along, Lf& against, double& length,
                double& area) {
  const std::int32_t m = BnVertexCount(polygon);
  for (std::int32_t i = 1; i <= m; ++i) {
    Cd a, b;
    BnVertexD(a, i, polygon);
    BnVertexD(b, i % m + 1, polygon);
    if (a == b || SegmentDistance(z1, a, b) > reach || SegmentDistance(z2, a, b) > reach) continue;
    const double l = std::abs(b - a);
    const double t1 = ((z1 - a) * std::conj(b - a)).real() / l, t2 = ((z2 - a) * std::conj(b - a)).real() / l;
    const double shared = std::min(l, std::max(t1, t2)) - std::max(0.0, std::min(t1, t2));
    if (shared <= reach) continue;
    along = ToLf(t2 > t1);
    against = ToLf(t1 > t2);
    length = shared;
    area = BnSignedArea(polygon);
    return true;
  }
  return false;
}

// z1 and z2 lie within `reach` plus the tolerances times the box's extent of polygon n's box
// (else no side of n runs along z1-z2 as BnSharedSide or SideWithin find one).
bool NearBox(Cd z1, Cd z2, std::int32_t n, double reach) {
  if (n < 1 || n > PolygonStore.polygonCount) return true;
  const PolygonStoreData& s = PolygonStore;
  const double extent = std::max(s.boxXMax(n) - s.boxXMin(n), s.boxYMax(n) - s.boxYMin(n));
  const double tol = std::max(std::abs(LayerTable.zoneTolerance), std::abs(s.tolDouble));
  const double margin = 2.0 * (reach + tol * extent) + 1e-9 * extent;
  auto in = [&](Cd z) {
    return z.real() >= s.boxXMin(n) - margin && z.real() <= s.boxXMax(n) + margin && z.imag() >= s.boxYMin(n) - margin &&
           z.imag() <= s.boxYMax(n) + margin;
  };
  return in(z1) && in(z2);
}

// The polygon of a zone of the layer with a side along z1-z2 (the first such zone); 0 for none.
std::int32_t ZonePolygonAlong(std::int32_t layer, Cd z1, Cd z2) {
  const PropertyZonesData& pz = PropertyZones;
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    if (pz.aqZoneLayer(zone) != layer) continue;
    std::int32_t side = 0;
    Lf along = kFalse, against = kFalse;
    double length = 0.0, area = 0.0;
    const double reach = ValidLayer(layer) ? pz.zoneSideReach(layer) : 0.0;
    if (!NearBox(z1, z2, pz.aqZonePolygon(zone), reach)) continue;
    if (IsTrue(BnSharedSide(z1, z2, side, pz.aqZonePolygon(zone), along, against, length, area)) ||
        (reach > 0.0 && SideWithin(z1, z2, pz.aqZonePolygon(zone), reach, along, against, length, area)))
      return pz.aqZonePolygon(zone);
  }
  return 0;
}
}  // namespace

std::int32_t AqDoubletZonePolygon(std::int32_t n) {
  const DoubletDataData& d = DoubletData;
  if (n < 1 || n > d.dbCount || !IsTrue(d.dbGenerated(n))) return 0;
  return ZonePolygonAlong(d.dbLayer(n), d.dbStart(n), d.dbEnd(n));
}

void AqDoubletZonePolygons(std::int32_t n, std::int32_t& first, std::int32_t& second) {
  const DoubletDataData& d = DoubletData;
  first = second = 0;
  if (n < 1 || n > d.dbCount || !IsTrue(d.dbGenerated(n))) return;
  first = ZonePolygonAlong(d.dbLayer(n), d.dbStart(n), d.dbEnd(n));
  if (first == 0) return;
  // The same search with the first zone's polygon left out.
  const PropertyZonesData& pz = PropertyZones;
  const std::int32_t layer = d.dbLayer(n);
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount && second == 0; ++zone) {
    if (pz.aqZoneLayer(zone) != layer || pz.aqZonePolygon(zone) == first) continue;
    std::int32_t side = 0;
    Lf along = kFalse, against = kFalse;
    double length = 0.0, area = 0.0;
    const double reach = ValidLayer(layer) ? pz.zoneSideReach(layer) : 0.0;
    if (IsTrue(BnSharedSide(d.dbStart(n), d.dbEnd(n), side, pz.aqZonePolygon(zone), along, against, length, area)) ||
        (reach > 0.0 && SideWithin(d.dbStart(n), d.dbEnd(n), pz.aqZonePolygon(zone), reach, along, against, length,
                                   area)))
      second = pz.aqZonePolygon(zone);
  }
}

void AqSayDoubletAlong(bool typedBefore, std::int32_t layer, std::int32_t along) {
  using namespace doublet_msg;
  const DoubletDataData& d = DoubletData;
  const std::int32_t polygon =
      IsTrue(d.dbGenerated(along)) ? ZonePolygonAlong(layer, d.dbStart(along), d.dbEnd(along)) : 0;
  std::string text = typedBefore ? kTypedBefore : kAlongThe;
  if (polygon != 0)
    text += std::string(kAlongZone1) + BnName(polygon) + kAlongZone2 + std::to_string(layer) + kAlongZone3;
  else
    text += std::string(kAlongDoublet1) + std::to_string(along) + kAlongZone2 + std::to_string(layer);
  SayWrapped(3, text + (typedBefore ? kLeftOut : kNotTaken));
}

void AqZoneDoublets(std::int32_t order, std::int32_t overspec) {
  SolInvalidate();
  DoubletDataData& d = DoubletData;
  const double tolerance = d.dbTolerance, farRadius = d.dbFarRadius;
  const std::int32_t farTerms = d.dbFarTerms;
  // Only the doublets made along the zones before are replaced; the typed ones follow the new ones.
  const std::vector<DbTypedDoublet> typed = DbTakeTyped();
  DbReset();
  if (IsTrue(DbMenu.settingsTyped)) {
    d.dbTolerance = tolerance;
    d.dbFarRadius = farRadius;
    d.dbFarTerms = farTerms;
  }
  // ORDE and OVER may be typed or read at any size: the product is formed where it cannot overflow,
  // and DbAddSide clamps it to the tables (said).
  const std::int64_t product = std::int64_t{order} * std::int64_t{overspec};
  const auto points = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      product, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  AqForgetZoneCuts();
  // Pieces past the table are counted, not made, and said once with the count.
  std::int32_t past = 0;
  ForEachZonePiece(
      [&](const ZonePiece& p, const std::vector<ZonePiece>&, std::int32_t layer) {
        if (DbCount() >= kDbMax) ++past;
        else DbAddSide(p.wa, p.wb, layer, order, overspec, points);
      },
      true);
  DbMarkGenerated(1);
  if (past > 0) past += static_cast<std::int32_t>(typed.size());
  else for (const DbLeftOut& out : DbPutBackTyped(typed)) AqSayDoubletAlong(true, out.doublet.layer, out.along);
  DbSayLeftOut(past);
  DbCountPerLayer();
}

void AqMarkZoneDoublets() {
  DoubletDataData& d = DoubletData;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) d.dbGenerated(n) = kFalse;
  ForEachZonePiece([&](const ZonePiece& p, const std::vector<ZonePiece>&, std::int32_t layer) {
    const Cd a = p.wa, b = p.wb;
    const double l = std::abs(b - a);
    for (std::int32_t n = 1; n <= d.dbCount; ++n) {
      if (d.dbLayer(n) != layer || IsTrue(d.dbGenerated(n))) continue;
      const bool along = IsTrue(SameComplex(a, d.dbStart(n))) && IsTrue(SameComplex(b, d.dbEnd(n)));
      const bool against = IsTrue(SameComplex(b, d.dbStart(n))) && IsTrue(SameComplex(a, d.dbEnd(n)));
      // A piece cut finer near an element: its doublets lie on it, in its direction.
      const double hair = 1e-9 * (l + std::abs(a));
      const bool within = l > 0.0 && SegmentDistance(d.dbStart(n), a, b) <= hair &&
                          SegmentDistance(d.dbEnd(n), a, b) <= hair &&
                          ((d.dbEnd(n) - d.dbStart(n)) * std::conj(b - a)).real() > 0.0;
      if (along || against || within) d.dbGenerated(n) = kTrue;
    }
  });
}

void AqMoveOrigin(const OriginMove& move) {
  PropertyZonesData& pz = PropertyZones;
  for (std::int32_t p = 1; p <= LayerTable.pointCount; ++p) pz.aqPointPosition(p) = move.Double(pz.aqPointPosition(p));
  // A zone's position is its last property point's, once the zones were built with one.
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone)
    if (pz.zonePointCount(zone) > 0) pz.zonePosition(zone) = move.Double(pz.zonePosition(zone));
  AdvanceModelGeneration();
}

std::int32_t AqZoneOfPolygon(std::int32_t n) {
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone)
    if (PropertyZones.aqZonePolygon(zone) == n) return zone;
  return 0;
}

Lf AqNoContours() { return ToLf(LayerTable.contourCount == 0); }

std::int32_t AqZoneOn(std::int32_t polygon, std::int32_t layer) {
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone)
    if (PropertyZones.aqZonePolygon(zone) == polygon && PropertyZones.aqZoneLayer(zone) == layer) return zone;
  return 0;
}

ZonesDropped AqDropPolygonZones() {
  LayerTableData& lt = LayerTable;
  PropertyZonesData& pz = PropertyZones;
  AquiferZonesData& az = AquiferZones;
  ZonesDropped dropped;
  dropped.mheadSets = MheadDropPolygonSets();
  // New numbers of the zones kept (0: dropped); points keep their order, zones theirs.
  Table1<std::int32_t, kMaxZones> renumber{};
  std::int32_t zones = 0;
  for (std::int32_t zone = 1; zone <= lt.zoneCount; ++zone) {
    if (pz.aqZonePolygon(zone) >= 1) {
      ++dropped.zones;
      continue;
    }
    renumber(zone) = ++zones;
    pz.aqZonePolygon(zones) = pz.aqZonePolygon(zone);
    pz.aqZoneLayer(zones) = pz.aqZoneLayer(zone);
    pz.zoneConstant(zones) = pz.zoneConstant(zone);
  }
  if (dropped.zones == 0 && dropped.mheadSets == 0) return dropped;
  for (std::int32_t zone = zones + 1; zone <= lt.zoneCount; ++zone) {
    pz.aqZonePolygon(zone) = 0;
    pz.aqZoneLayer(zone) = 0;
    pz.zoneConstant(zone) = 0.0;
  }
  lt.kindCount.fill(0);
  lt.kindLayerCount.fill(0);
  std::int32_t points = 0;
  for (std::int32_t p = 1; p <= lt.pointCount; ++p) {
    const std::int32_t zone = az.pointZone(p);
    const bool onZone = zone >= 1 && zone <= lt.zoneCount;
    if (onZone && renumber(zone) == 0) continue;
    const std::int32_t q = ++points;
    const std::int32_t kind = pz.aqPointKind(p), layer = pz.aqPointLayer(p);
    pz.aqPointKind(q) = kind;
    pz.aqPointLayer(q) = layer;
    pz.aqPointValue(q) = pz.aqPointValue(p);
    pz.aqPointPosition(q) = pz.aqPointPosition(p);
    az.pointZone(q) = onZone ? renumber(zone) : zone;
    az.pointLabel(q) = az.pointLabel(p);
    if (kind < 1 || kind > kPropertyKinds || !ValidLayer(layer)) continue;
    pz.aqKindList(kind, layer)(++lt.kindLayerCount(kind, layer)) = q;
    ++lt.kindCount(kind);
  }
  // The slots let go read as after a reset.
  for (std::int32_t p = points + 1; p <= lt.pointCount; ++p) {
    pz.aqPointKind(p) = 0;
    pz.aqPointLayer(p) = 0;
    pz.aqPointValue(p) = 0.0;
    pz.aqPointPosition(p) = {};
    az.pointZone(p) = 1;
    az.pointLabel(p).blank();
  }
  dropped.points = lt.pointCount - points;
  const bool hadZones = lt.zoneCount > 0;
  lt.zoneCount = zones;
  lt.pointCount = points;
  AqBuildZones();
  // The doublets along the zones go with the zones; those of the zones left are made again.
  if (hadZones && IsTrue(AutoDoublets())) AqZoneDoublets(DoubletOrder(), DoubletOverspec());
  AqSetChanged(kTrue);
  SolInvalidate();
  return dropped;
}

// [SECTION] Zone constants
namespace {
// Potential of head h with k, H, b in layer L; a layer with variable density converts at the
// zone's position (its last property point, which lies inside the zone).
double ZoneHeadPotential(std::int32_t layer, std::int32_t zone, double h, double k, double H, double b) {
  if (IsTrue(LfVdLayer(layer))) {
    const Cd at = PropertyZones.zonePosition(zone);
    return VdHeadToPotential(layer, at.real(), at.imag(), b + H, h, k, H, b);
  }
  return HeadToPotentialF(h, k, H, b);
}

// Sum of the constants of the zones of layer L that hold z (no cache: evaluation points vary).
double ConstantSum(std::int32_t layer, Cd z) {
  const PropertyZonesData& pz = PropertyZones;
  double sum = 0.0;
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    // A zero constant adds nothing; skipping it spares the inside test.
    if (pz.aqZoneLayer(zone) != layer || pz.zoneConstant(zone) == 0.0) continue;
    if (IsTrue(PointInPolygon(z, pz.aqZonePolygon(zone), LayerTable.zoneTolerance))) sum += pz.zoneConstant(zone);
  }
  return sum;
}
}  // namespace

void ZoneConstReset() {
  PropertyZones.zoneConstant.fill(0.0);
  AdvanceModelGeneration();
}

void ZoneReferenceProps(std::int32_t zone, double& k, double& H, double& b) {
  const PropertyZonesData& pz = PropertyZones;
  const std::int32_t parent = pz.zoneParent(zone);
  if (parent >= 1) {
    k = pz.zoneK(parent);
    H = pz.zoneH(parent);
    b = pz.zoneB(parent);
  } else {
    const std::int32_t layer = pz.aqZoneLayer(zone);
    k = AquiferZones.k(layer);
    H = AquiferZones.H(layer);
    b = AquiferZones.b(layer);
  }
}

void ComputeZoneConstants() {
  PropertyZonesData& pz = PropertyZones;
  const std::int32_t zones = LayerTable.zoneCount;
  for (std::int32_t zone = 1; zone <= zones; ++zone) pz.zoneConstant(zone) = 0.0;
  for (std::int32_t depth = 1; depth <= pz.greatestDepth; ++depth) {
    for (std::int32_t layer = 1; layer <= LayerTable.layerCount; ++layer) {
      const double reference = RfHeadD(layer);
      for (std::int32_t zone = 1; zone <= zones; ++zone) {
        if (pz.aqZoneLayer(zone) != layer || pz.zoneDepth(zone) != depth) continue;
        double k, H, b;
        ZoneReferenceProps(zone, k, H, b);
        // Taken at the reference head, but not above the higher top of the two sets: a head above
        // the tops then reads above them on both sides before the doublets are solved, so that a
        // confined model is linearised as confined whatever its head level (a constant taken far
        // above the zone's heads reads a low-conductivity zone as dry there).
        const double h = std::min(reference, std::max(pz.zoneB(zone) + pz.zoneH(zone), b + H));
        const double own = ZoneHeadPotential(layer, zone, h, pz.zoneK(zone), pz.zoneH(zone), pz.zoneB(zone));
        pz.zoneConstant(zone) = own - ZoneHeadPotential(layer, zone, h, k, H, b);
      }
    }
  }
  AdvanceModelGeneration();
}

Lf ZoneConstantsOn() { return PropertyZones.aqZoneConstantsOn; }

void ZonePotential(std::complex<double>& omega, std::int32_t layer, Cd z) {
  omega = IsTrue(ZoneConstantsOn()) ? Cd(ConstantSum(layer, z), 0.0) : Cd(0.0, 0.0);
}


void ZoneSidesOfSegment(std::int32_t layer, Cd z1, Cd z2, Lf& none, double& kL, double& HL, double& bL, double& kR,
                        double& HR, double& bR, double& cLeft, double& jump) {
  const PropertyZonesData& pz = PropertyZones;
  const double tol = LayerTable.zoneTolerance;
  cLeft = 0.0;
  // Of the zones whose side runs along the segment, per side the one of smallest signed area among
  // those sharing (within the tolerance) no more of the segment than the zone taken before.
  struct Taken {
    std::int32_t zone = 0;
    double length = 0.0, area = 0.0;
    void Offer(std::int32_t z, double len, double a, double t) {
      if (zone == 0 || (len <= length + t && a < area)) {
        zone = z;
        length = len;
        area = a;
      }
    }
  } left, right;
  // Where the zones' doublets took corners a hair apart as one, a segment lies along a side within
  // that hair.
  const double reach = ValidLayer(layer) ? pz.zoneSideReach(layer) : 0.0;
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    if (pz.aqZoneLayer(zone) != layer || !NearBox(z1, z2, pz.aqZonePolygon(zone), reach)) continue;
    std::int32_t side = 0;
    Lf along = kFalse, against = kFalse;
    double length = 0.0, area = 0.0;
    if (!IsTrue(BnSharedSide(z1, z2, side, pz.aqZonePolygon(zone), along, against, length, area)) &&
        !(reach > 0.0 && SideWithin(z1, z2, pz.aqZonePolygon(zone), reach, along, against, length, area)))
      continue;
    // A side that meets the segment over no more than a hair (its corner a hair past the segment's
    // end, where corners a hair apart were taken as one) does not run along it.
    if (length <= std::max(reach, tol * std::abs(z2 - z1))) continue;
    if (IsTrue(along)) left.Offer(zone, length, area, tol);
    else if (IsTrue(against)) right.Offer(zone, length, area, tol);
  }
  none = ToLf(left.zone == 0 && right.zone == 0);
  if (IsTrue(none)) return;
  // The sides are read beyond that hair.
  const double half = std::abs(0.5 * (z2 - z1));
  const double off = half > 0.0 ? std::max(10.0 * tol, 4.0 * reach / half) : 10.0 * tol;
  Cd zLeft, zRight;
  ZGlobal(zLeft, Cd(0.0, off), z1, z2);
  ZGlobal(zRight, Cd(0.0, -off), z1, z2);
  auto sideProps = [&](const Taken& t, Cd at, double& k, double& H, double& b) {
    if (t.zone != 0) {
      k = pz.zoneK(t.zone);
      H = pz.zoneH(t.zone);
      b = pz.zoneB(t.zone);
    } else {
      k = CondAtD(layer, at);
      H = ThicknessAtD(layer, at);
      b = BaseAtD(layer, at);
    }
  };
  sideProps(left, zLeft, kL, HL, bL);
  sideProps(right, zRight, kR, HR, bR);
  if (IsTrue(ZoneConstantsOn())) {
    cLeft = ConstantSum(layer, zLeft);
    jump = cLeft - ConstantSum(layer, zRight);
  } else {
    cLeft = 0.0;
    jump = 0.0;
  }
}

}  // namespace engine
