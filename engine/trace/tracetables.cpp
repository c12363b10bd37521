// The tracer's element tables: the fill from every family and the row computations.
//
// Index:
//   [SECTION] Fill
//   [SECTION] Rows
#include <cmath>
#include <complex>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

// Copies wells, straight line elements, zone sides and curved strings into flat point, line and
// curve tables, then answers distance, porosity and width queries from single rows. TRFILL drives
// the fill: it takes the counts, checks them against the table sizes, and runs the fill routines,
// which share one running count per table. Each fill raises that count before writing, so rows
// start at 1 and successive fills append. The row queries read whatever the last fill left, so
// TRFILL has to run before them.
TraceElementTablesData TraceElementTables;

namespace {
using Cf = std::complex<float>;
using Cd = std::complex<double>;

float ArgOf(Cd z) { return static_cast<float>(std::atan2(z.imag(), z.real())); }

// Whether string s is a given-discharge string whose node strengths and total discharge are all
// zero: its elements add nothing to the field. The strengths of every other type are solved from
// a condition and its elements stay boundaries whatever they come to.
bool QuietString(std::int32_t s) {
  if (CuGetType(s) != kCuGiven || CuGetTotalDischarge(s) != 0.0) return false;
  const std::int32_t first = CuGetFirstElement(s);
  // A string of n elements has n + 1 nodes, hence the inclusive upper bound: with first = 5 and 3
  // elements, nodes 5 to 8 are tested.
  for (std::int32_t n = first; n <= first + CuGetNumElements(s); ++n) {
    if (CuGetStrength(1, n) != 0.0 || CuGetStrength(2, n) != 0.0) return false;
  }
  return true;
}
}  // namespace

// [SECTION] Fill
std::int32_t TrDrootKind(std::int32_t drootKind) {
  switch (drootKind) {
    case 1: return kTrCrack;
    case 2: return kTrSink;
    case 3: return kTrLeaky;
    case 4: return kTrDrain;
    case 5: return kTrImpermeable;
    default: return 0;
  }
}

// Several types collapse onto one trace kind: 6 to 10 all become sinks, and 3 and 5 both become
// cracks, so the original type cannot be recovered from a row.
std::int32_t TrStringKind(std::int32_t type) {
  if (type >= 6 && type <= 10) return kTrSink;
  switch (type) {
    case 1: return kTrLeaky;
    case 2: return kTrImpermeable;
    case 3: return kTrCrack;
    case 4: return kTrDrain;
    case 5: return kTrCrack;
    default: return 0;  // no boundary condition: not expected in a solved model
  }
}

// On entry count is the last row in use; on return it is the last row written. Rows are ordered by
// layer, then by the four lists, so a row number is not a well number.
void TrFillPoints(std::int32_t& count) {
  const WellArraysData& w = WellArrays;
  if (w.wlCount <= 0) return;
  TracePointTable& p = TraceElementTables.points;
  // Every layer's lists, as the well count takes them: a well beyond the layer count still gets
  // its row (the count and the fill cannot disagree).
  for (std::int32_t l = 1; l <= kMaxLayers; ++l) {
    // The entries of lists and counts pair up by position; a family added to one must be added to
    // the other at the same place.
    const WlLayerLists* lists[4] = {&w.wlGivenList, &w.wlHeadList, &w.wlTransientList, &w.wlMultiList};
    const std::int32_t counts[4] = {w.wlGivenCount(l), w.wlHeadCount(l), w.wlTransientCount(l),
                                    w.wlMultiCount(l)};
    for (std::int32_t k = 0; k < 4; ++k) {
      for (std::int32_t j = 1; j <= counts[k]; ++j) {
        const std::int32_t n = (*lists[k])(l)(j);
        ++count;
        p.x(count) = w.wlPosition(n).real();
        p.y(count) = w.wlPosition(n).imag();
        p.top(count) = TopAt(l, w.wlPosition(n));
        p.kind(count) = 2;
        p.layer(count) = l;
        p.radius(count) = w.wlRadius(n);
        // The test is for exactly zero, so a well with any discharge, however small, is not quiet.
        p.quiet(count) = w.wlDischarge(n) == 0.0f;
      }
    }
  }
}

// Elements in layers beyond the layer count take no row: they have no flow to trace.
std::int32_t TrDrootCount() {
  const DrootDataData& d = DrootData;
  const std::int32_t layers = LayerCount();
  std::int32_t n = 0;
  for (std::int32_t e = 1; e <= d.count; ++e)
    if (d.layer(e) >= 1 && d.layer(e) <= layers) ++n;
  return n;
}

// Layer by layer and kind by kind (the table's own order once sorted); cracks and leaky walls
// carry their width and porosity, the other kinds take the trace settings' and the aquifer's. None
// is quiet: each kind's function is solved from its condition, whatever its coefficients come to.
void TrFillDroots(std::int32_t& count) {
  const DrootDataData& d = DrootData;
  if (d.count <= 0) return;
  TraceLineTable& t = TraceElementTables.lines;
  // The layer range matches the filter in TrDrootCount. That count ignores the kind, however, so
  // the two agree only while each counted element has a kind from 1 to kDrKinds.
  for (std::int32_t layer = 1; layer <= LayerCount(); ++layer) {
    for (std::int32_t kind = 1; kind <= kDrKinds; ++kind) {
      for (std::int32_t e = 1; e <= d.count; ++e) {
        if (d.layer(e) != layer || d.kind(e) != kind) continue;
        const Cf z1 = d.z1(e), z2 = d.z2(e);
        ++count;
        t.x1(count) = z1.real();
        t.y1(count) = z1.imag();
        t.x2(count) = z2.real();
        t.y2(count) = z2.imag();
        t.top(count) = TopAt(layer, Cf((z1.real() + z2.real()) / 2.0f, (z1.imag() + z2.imag()) / 2.0f));
        t.kind(count) = TrDrootKind(kind);
        t.layer(count) = layer;
        t.length(count) = std::hypot(t.x2(count) - t.x1(count), t.y2(count) - t.y1(count));
        // Radians from end 1 towards end 2, so swapping the ends turns the angle by half a circle.
        t.angle(count) = std::atan2(t.y2(count) - t.y1(count), t.x2(count) - t.x1(count));
        const bool banded = kind == kDrCrack || kind == kDrLeakyWall;
        t.width(count) = banded ? d.width(e) : 0.0f;
        t.porosity(count) = banded ? d.porosity(e) : 0.0f;
        t.quiet(count) = false;
      }
    }
  }
}

// Also lists the rows of the sides of zones that carry a porosity point, afresh, and marks where the
// zone sides begin.
void TrFillZoneSides(std::int32_t& count) {
  TraceElementTablesData& tables = TraceElementTables;
  TraceLineTable& t = tables.lines;
  tables.porositySideCount = 0;
  // Taken before any side is added, so the other line fills must already have run: after 12 rows
  // the first side is row 13. With no sides at all it points one past the last row.
  tables.firstZoneSide = count + 1;
  // Gathered in a pass of its own, because the walk below goes by zone while the porosity points
  // are listed by layer.
  Table1<bool, kMaxZones> porous{};
  for (std::int32_t layer = 1; layer <= kMaxLayers; ++layer) {
    const auto& list = PropertyZones.aqKindList(kKindPorosity, layer);
    for (std::int32_t j = 1; j <= LayerTable.kindLayerCount(kKindPorosity, layer); ++j) {
      const std::int32_t zone = AquiferZones.pointZone(list(j));
      // The range test keeps a point whose zone number lies outside the table from indexing it.
      if (zone >= 1 && zone <= kMaxZones) porous(zone) = true;
    }
  }
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    const std::int32_t poly = PropertyZones.aqZonePolygon(zone);
    if (poly <= 0) continue;
    const std::int32_t layer = PropertyZones.aqZoneLayer(zone);
    const std::int32_t n = BnVertexCount(poly);
    for (std::int32_t j = 1; j <= n; ++j) {
      Cd a, b;
      BnVertexD(a, j, poly);
      BnVertexD(b, j + 1, poly);  // wraps: the last side closes the polygon
      ++count;
      // The list holds line row numbers, not zone numbers, and they ascend because rows are
      // appended in order.
      if (porous(zone)) tables.porositySide(++tables.porositySideCount) = count;
      t.x1(count) = static_cast<float>(a.real());
      t.y1(count) = static_cast<float>(a.imag());
      t.x2(count) = static_cast<float>(b.real());
      t.y2(count) = static_cast<float>(b.imag());
      t.top(count) = TopAt(layer, Cf((a + b) / 2.0));
      t.kind(count) = kTrLeaky;
      t.layer(count) = layer;
      t.length(count) = std::hypot(t.x2(count) - t.x1(count), t.y2(count) - t.y1(count));
      t.angle(count) = std::atan2(t.y2(count) - t.y1(count), t.x2(count) - t.x1(count));
      t.width(count) = 0.0f;
      t.porosity(count) = 0.0f;
      t.quiet(count) = false;
    }
  }
}

void TrFillCurves(std::int32_t& count) {
  const std::int32_t strings = CuGetNumStrings();
  if (strings <= 0) return;
  TraceCurveTable& c = TraceElementTables.curves;
  for (std::int32_t s = 1; s <= strings; ++s) {
    const std::int32_t first = CuGetFirstElement(s);
    const std::int32_t kind = TrStringKind(CuGetType(s));
    const bool quiet = QuietString(s);
    // Every element of a string takes the width and porosity of the string's first control point.
    const std::int32_t cp = CuGetFirstCp(s);
    const float width = static_cast<float>(CuGetCpWidth(cp));
    const float porosity = static_cast<float>(CuGetCpPorosity(cp));
    const bool open = IsTrue(CuGetOpen(s));
    const std::int32_t elements = CuGetNumElements(s);
    for (std::int32_t k = 1; k <= elements; ++k) {
      const std::int32_t e = first + k - 1;
      Cd z1, z2, G;
      CuGetNode(z1, e);
      CuGetNode(z2, e + 1);
      CuGetBigG(G, e);
      ++count;
      c.x1(count) = static_cast<float>(z1.real());
      c.y1(count) = static_cast<float>(z1.imag());
      c.x2(count) = static_cast<float>(z2.real());
      c.y2(count) = static_cast<float>(z2.imag());
      c.kind(count) = kind;
      c.quiet(count) = quiet;
      c.string(count) = s;
      // Only open strings have ends. An open string of one element gets both flags on the same
      // row; a closed string gets neither.
      c.startsString(count) = open && k == 1;
      c.endsString(count) = open && k == elements;
      c.layer(count) = CuGetLayer(s);
      c.curvature(count) = Cf(G);
      c.bulge(count) = static_cast<float>(CuGetDymima(e));
      const bool straight = IsTrue(CuGetStraight(e));
      c.straight(count) = straight ? 1 : 2;
      c.chord(count) = static_cast<float>(CuGetStraightLength(e));
      c.angle(count) = static_cast<float>(CuGetSlope(e));
      if (straight) {
        c.startAngle(count) = c.endAngle(count) = ArgOf(z2 - z1);
      } else {
        Cd anchor;
        CuGetAnchor(anchor, e);
        // A curved element takes its end directions from the two legs through its anchor. With z1
        // = 0, anchor = 1 + i and z2 = 2, it starts at 45 degrees and ends at -45, stored in
        // radians.
        c.startAngle(count) = ArgOf(anchor - z1);
        c.endAngle(count) = ArgOf(z2 - anchor);
      }
      // All three stations get the same value, so the interpolation in CurveRowValue returns a
      // constant along the element.
      for (std::int32_t m = 1; m <= 3; ++m) {
        c.width(m, count) = width;
        c.porosity(m, count) = porosity;
      }
    }
  }
}

// The size check comes before any write, so when ierr is 1 the previous rows, counts and
// generation are still in place.
void TRFILL(std::int32_t& ierr) {
  ierr = 0;
  const std::int32_t nw = TrWellCount();
  const std::int32_t nl = TrLineCount();
  const std::int32_t nc = TrCurveCount();
  if (nw > kTrMaxPoints || nl > kTrMaxLines || nc > kTrMaxCurves) {
    ierr = 1;
    return;
  }
  TraceElementTablesData& t = TraceElementTables;
  ++t.generation;
  t.points.count = 0;
  TrFillPoints(t.points.count);
  // The count routine and the fill must select the same elements; a change to one without the
  // other ends here.
  if (t.points.count != nw) FatalStop(trace_msg::kFillPoints);
  t.lines.count = 0;
  // Passes the address of row 1 of each column. Many neighbouring arguments share a type, so the
  // compiler will not notice two swapped columns.
  LsTraceGeometry(t.lines.count, &t.lines.x1(1), &t.lines.y1(1), &t.lines.x2(1), &t.lines.y2(1), &t.lines.top(1),
                  &t.lines.kind(1), &t.lines.layer(1), &t.lines.length(1), &t.lines.angle(1), &t.lines.width(1),
                  &t.lines.porosity(1), &t.lines.quiet(1));
  TrFillDroots(t.lines.count);
  TrFillZoneSides(t.lines.count);
  if (t.lines.count != nl) FatalStop(trace_msg::kFillLines);
  t.curves.count = 0;
  TrFillCurves(t.curves.count);
  if (t.curves.count != nc) FatalStop(trace_msg::kFillCurves);
}

// [SECTION] Rows
Lf TrWellDistance(std::int32_t i, float x, float y, float z, float& distance) {
  const TracePointTable& p = TraceElementTables.points;
  distance = 0.0f;
  if (LayerAtElevation(x, y, z) != p.layer(i)) return kFalse;
  distance = std::hypot(x - p.x(i), y - p.y(i));
  return kTrue;
}

// In local coordinates the element spans -1 to 1 on the real axis, and half the length converts
// back. For length 10, Z = 2 lies 1 beyond the end and gives 5, while Z = 0.4 - 0.6i lies
// alongside and gives 3.
Lf TrLineDistance(std::int32_t i, float x, float y, float z, float& distance) {
  const TraceLineTable& t = TraceElementTables.lines;
  distance = 0.0f;
  if (LayerAtElevation(x, y, z) != t.layer(i)) return kFalse;
  const Cf Z = TrLineLocal(i, x, y);
  const float half = t.length(i) / 2.0f;
  if (Z.real() < -1.0f) {
    distance = half * std::abs(Z + 1.0f);
  } else if (Z.real() > 1.0f) {
    distance = half * std::abs(Z - 1.0f);
  } else {
    distance = half * std::fabs(Z.imag());
  }
  return kTrue;
}

// Follows the three cases of TrLineDistance, but the result stays in the curve's local units, with
// no length applied, so the two distances do not compare directly.
Lf TrCurveDistance(std::int32_t i, float x, float y, float z, float& distance) {
  distance = 0.0f;
  if (LayerAtElevation(x, y, z) != TraceElementTables.curves.layer(i)) return kFalse;
  const Cf Z = TrCurveLocal(i, x, y);
  if (Z.real() < -1.0f) {
    distance = std::abs(Z + 1.0f);
  } else if (Z.real() > 1.0f) {
    distance = std::abs(Z - 1.0f);
  } else {
    distance = std::fabs(Z.imag());
  }
  return kTrue;
}

// Returns the first row within the distance, limit included, which need not be the nearest well;
// index is 0 when none qualifies.
Lf TrWellWithin(float x, float y, float z, std::int32_t& index, float distance) {
  index = 0;
  for (std::int32_t i = 1; i <= TraceElementTables.points.count; ++i) {
    float r = 0.0f;
    // The result must be tested first: a well in another layer reports distance 0 and would
    // otherwise pass the comparison.
    if (IsTrue(TrWellDistance(i, x, y, z, r)) && r <= distance) {
      index = i;
      return kTrue;
    }
  }
  return kFalse;
}

// Gives 0 for zone sides and for the droot kinds that store no porosity of their own, so the
// caller has to supply a value for those.
float TrLinePorosity(std::int32_t i) { return TraceElementTables.lines.porosity(i); }

namespace {
// Columns 1, 2 and 3 hold the values at X = -1, 0 and 1, with linear interpolation between them
// and the end values held beyond. For 2, 4 and 8, X = -0.5 gives 3 and X = 0.5 gives 6.
float CurveRowValue(const Table2<float, 3, kTrMaxCurves>& column, std::int32_t i, float X) {
  if (X < -1.0f) return column(1, i);
  if (X >= 1.0f) return column(3, i);
  if (X < 0.0f) return column(1, i) + (X + 1.0f) * (column(2, i) - column(1, i));
  return column(2, i) + X * (column(3, i) - column(2, i));
}
}  // namespace

float TrCurvePorosity(std::int32_t i, float x, float y) {
  return CurveRowValue(TraceElementTables.curves.porosity, i, TrCurveLocal(i, x, y).real());
}

float TrCurveWidth(std::int32_t i, float x, float y) {
  return CurveRowValue(TraceElementTables.curves.width, i, TrCurveLocal(i, x, y).real());
}

// [SECTION] Front-end accessors
std::int32_t TrCurveSum() {
  std::int32_t sum = 0;
  for (std::int32_t s = 1; s <= CuGetNumStrings(); ++s) sum += CuGetNumElements(s);
  return sum;
}

}  // namespace engine
