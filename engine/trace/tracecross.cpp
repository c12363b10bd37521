// Crossing line and curvilinear elements: local coordinates, the near-tests with their stop rules,
// the vertical transfer across an element and the clipping of a segment at an element's band.
//
// Each element has a band of half-width C (its width, or the neighbourhood distance) closed by
// half-discs at its ends. Line elements work in Z = (2z - z1 - z2) / (z2 - z1), curvilinear ones in
// Zs + G (Zs^2 - 1) with Zs = (2z - z1 - z2) e^(-ia) / L; distances of curves are in local units.
//
// Index:
//   [SECTION] Local coordinates
//   [SECTION] Near-tests
//   [SECTION] Transfer
//   [SECTION] Band clipping
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

namespace {
using Cf = std::complex<float>;

Cf LineEnd1(std::int32_t i) { return {TraceElementTables.lines.x1(i), TraceElementTables.lines.y1(i)}; }
Cf LineEnd2(std::int32_t i) { return {TraceElementTables.lines.x2(i), TraceElementTables.lines.y2(i)}; }
Cf CurveEnd1(std::int32_t i) { return {TraceElementTables.curves.x1(i), TraceElementTables.curves.y1(i)}; }
Cf CurveEnd2(std::int32_t i) { return {TraceElementTables.curves.x2(i), TraceElementTables.curves.y2(i)}; }

// Distance in local units from a local coordinate to the element -1..1.
float LocalDistance(Cf Z) {
  if (Z.real() < -1.0f) return std::abs(Z + 1.0f);
  if (Z.real() > 1.0f) return std::abs(Z - 1.0f);
  return std::fabs(Z.imag());
}

// The straight local coordinate (2z - z1 - z2) / (z2 - z1) of a curve row.
Cf CurveStraightLocal(std::int32_t i, float x, float y) {
  const Cf a = CurveEnd1(i), b = CurveEnd2(i);
  return (2.0f * Cf(x, y) - a - b) / (b - a);
}

float LineBand(std::int32_t i) {
  const float w = TraceElementTables.lines.width(i);
  return w == 0.0f ? TraceFactors.neighbourhood : w;
}
float CurveBand(std::int32_t i, float x, float y) {
  const float w = TrCurveWidth(i, x, y);
  return w <= 0.0f ? TraceFactors.neighbourhood : w;
}

// Left-normal component of the discharge of the layer at (x, y) relative to direction theta.
float NormalDischarge(std::int32_t layer, float x, float y, float theta) {
  Cf w;
  DischargeAt(w, layer, Cf(x, y));
  const float qx = w.real(), qy = -w.imag();
  return qy * std::cos(theta) - qx * std::sin(theta);
}

// The crossing abscissa of a segment with local coordinates Z0, Z1, and whether it crosses the
// element line within the element.
bool Crosses(Cf Z0, Cf Z1, float& Xc) {
  const float Y0 = Z0.imag(), Y1 = Z1.imag();
  if (Y1 == Y0 || Y0 * Y1 > 0.0f) return false;
  Xc = Z0.real() + (Z1.real() - Z0.real()) * std::fabs(Y0 / (Y1 - Y0));
  return std::fabs(Xc) <= 1.0f;
}

// Spacings of single-precision coordinates within which a point lies on an element's line.
constexpr float kTrOnLineSpacings = 4.0f;

// The distance from an element's line with ends a, b within which a point p lies on it.
float OnLineDistance(Cf p, Cf a, Cf b) {
  return kTrOnLineSpacings * FLT_EPSILON * (std::abs(p) + std::abs(a) + std::abs(b));
}

// Whether a segment from local Z0 to Z1 of an element of half-length `half` with ends a, b crosses
// it within the element; a segment whose two ends lie on the element's line within the rounding of
// the coordinates runs along it and does not cross it.
bool CrossesWithin(Cf Z0, Cf Z1, float half, Cf p0, Cf p1, Cf a, Cf b, float& Xc) {
  if (!Crosses(Z0, Z1, Xc)) return false;
  return half * std::fabs(Z0.imag()) > OnLineDistance(p0, a, b) ||
         half * std::fabs(Z1.imag()) > OnLineDistance(p1, a, b);
}

// Whether a path traced forward from p, on line row i (a sink) within twice the rounding (a
// segment from there may not cross it) and within the element, has reached it: the normal
// discharges just beside it on either side run into it (layer: p's).
bool TakenInOnLine(std::int32_t i, Cf Z, Cf p, std::int32_t layer) {
  const TraceLineTable& t = TraceElementTables.lines;
  const float on = 2.0f * OnLineDistance(p, LineEnd1(i), LineEnd2(i));
  if (!IsTrue(TrMode()) || std::fabs(Z.real()) > 1.0f || t.length(i) / 2.0f * std::fabs(Z.imag()) > on) return false;
  const Cf beside = 2.0f * on * std::polar(1.0f, t.angle(i) + 1.5707964f);
  const Cf left = p + beside, right = p - beside;
  return NormalDischarge(layer, left.real(), left.imag(), t.angle(i)) < 0.0f &&
         NormalDischarge(layer, right.real(), right.imag(), t.angle(i)) > 0.0f;
}

// The sink-type stop rule at a crossing within the element, at c with the element's direction
// theta there: the path goes on when the normal discharges just beside the element on either side
// of the crossing c (when known) have one sign (the sink does not take in the flow from both sides
// there), those at the segment's ends too, and the carried elevation stays in the saturated part.
// The discharges at the ends alone would let a step longer than the sink's reach pass it. Beside:
// kTrBesideShare of the element's half-length off its line, at least a few roundings of the
// coordinates.
constexpr float kTrBesideShare = 1e-3f;
Lf SinkStop(std::int32_t layer, float theta, float half, const Cf* c, Cf a, Cf b, float x0, float y0, float z0,
            float x1, float y1, float z1) {
  if (c != nullptr) {
    const Cf normal = std::polar(1.0f, theta + 1.5707964f);
    const auto across = [&](float x, float y) {
      const Cf r = Cf(x, y) - *c;
      return r.real() * normal.real() + r.imag() * normal.imag();
    };
    const float side = across(x0, y0);
    const float sign = side != 0.0f ? (side > 0.0f ? 1.0f : -1.0f) : (across(x1, y1) > 0.0f ? -1.0f : 1.0f);
    const float off = std::max(kTrBesideShare * half, 4.0f * OnLineDistance(*c, a, b));
    const Cf before = *c + sign * off * normal, after = *c - sign * off * normal;
    if (!(NormalDischarge(layer, before.real(), before.imag(), theta) *
              NormalDischarge(layer, after.real(), after.imag(), theta) >
          0.0f)) {
      return kTrue;
    }
  }
  const float N = NormalDischarge(layer, x0, y0, theta);
  const float Q = NormalDischarge(layer, x1, y1, theta);
  if (!(N * Q > 0.0f)) return kTrue;
  const Cf p0(x0, y0), p1(x1, y1);
  const float h0 = SatThicknessAt(layer, p0), h1 = SatThicknessAt(layer, p1);
  const float b0 = BaseAt(layer, p0), b1 = BaseAt(layer, p1);
  const float zc = h0 * Q == 0.0f ? z1 : (h1 * N) / (h0 * Q) * (z0 - b0) + b1;
  return ToLf(!(b1 <= zc && zc <= SatTopAt(layer, p1)));
}

Lf KindStop(std::int32_t kind) { return ToLf(kind == kTrCrack || kind == kTrDrain); }

// The layer of a point, or the element's layer for a point outside every aquifer layer.
std::int32_t LayerOr(float x, float y, float z, std::int32_t fallback) {
  const std::int32_t l = LayerAtElevation(x, y, z);
  return l >= 1 ? l : fallback;
}

// One-call memory of a near-test: the arguments, the tables and settings it read, the result.
struct NearMemory {
  Lf mode = kFalse;
  float p[6] = {1e25f, 1e25f, 1e25f, 1e25f, 1e25f, 1e25f};
  std::int32_t count = -10, generation = -1;
  float neighbourhood = 0.0f, minStep = 0.0f;
  bool found = false;
  std::int32_t index = 0;
  Lf stop = kFalse;

  bool Same(Lf m, const float (&q)[6], std::int32_t n) const {
    return m == mode && std::equal(q, q + 6, p) && n == count && generation == TraceElementTables.generation &&
           neighbourhood == TraceFactors.neighbourhood && minStep == TraceFactors.minStep;
  }
  void Keep(Lf m, const float (&q)[6], std::int32_t n) {
    mode = m;
    std::copy(q, q + 6, p);
    count = n;
    generation = TraceElementTables.generation;
    neighbourhood = TraceFactors.neighbourhood;
    minStep = TraceFactors.minStep;
  }
};
struct NearMemoriesData {
  NearMemory line, curve;
};
// Evaluation cache, thread_local: the last search of each kind on this thread.
thread_local NearMemoriesData NearMemories;

struct CurveLocalMemoryData {
  float x = 1e25f, y = 1e25f;
  std::int32_t i = 0, generation = -1;
  Cf Z{};
};
// Evaluation cache, thread_local: the last local coordinate on this thread.
thread_local CurveLocalMemoryData CurveLocalMemory;

struct StrengthMemoryData {
  std::int32_t generation = -1;
  // The strength (jump of the normal discharge across it) of each sink row of the line and curve
  // tables; -1: not yet taken.
  Table1<float, kTrMaxLines> line{};
  Table1<float, kTrMaxCurves> curve{};
  // Whether the first (second) node of line row i is an end of a wall: no other row of the layer
  // but a zone side meets it there.
  Table1<bool, kTrMaxLines> lineEnds1{}, lineEnds2{};
};
// Evaluation cache, thread_local: each sink's strength and the wall ends, for the tables of one fill
// on this thread.
thread_local StrengthMemoryData StrengthMemory;

}  // namespace

// [SECTION] Local coordinates
Cf TrLineLocal(std::int32_t i, float x, float y) {
  const Cf a = LineEnd1(i), b = LineEnd2(i);
  return (2.0f * Cf(x, y) - a - b) / (b - a);
}

Cf TrCurveLocal(std::int32_t i, float x, float y) {
  CurveLocalMemoryData& m = CurveLocalMemory;
  if (m.x == x && m.y == y && m.i == i && m.generation == TraceElementTables.generation) return m.Z;
  const TraceCurveTable& c = TraceElementTables.curves;
  const Cf Zs = (2.0f * Cf(x, y) - CurveEnd1(i) - CurveEnd2(i)) * std::polar(1.0f, -c.angle(i)) / c.chord(i);
  const Cf Z = c.straight(i) == 1 ? Zs : Zs + c.curvature(i) * (Zs * Zs - 1.0f);
  m = {x, y, i, TraceElementTables.generation, Z};
  return Z;
}

// A line's local ordinate is linear along the segment; a curve's is halved to the crossing.
bool TrSinkCrossing(bool lines, std::int32_t i, float x0, float y0, float x1, float y1, float& f) {
  const auto local = [lines, i](float x, float y) { return lines ? TrLineLocal(i, x, y) : TrCurveLocal(i, x, y); };
  const Cf Z0 = local(x0, y0), Z1 = local(x1, y1);
  const float Y0 = Z0.imag(), Y1 = Z1.imag();
  if (Y0 == Y1 || Y0 * Y1 > 0.0f) return false;
  if (lines) {
    f = Y0 / (Y0 - Y1);
  } else {
    float a = 0.0f, b = 1.0f;
    for (int k = 0; k < 40; ++k) {
      const float m = 0.5f * (a + b);
      const float Ym = local(x0 + m * (x1 - x0), y0 + m * (y1 - y0)).imag();
      ((Ym < 0.0f) == (Y0 < 0.0f) && Ym != 0.0f ? a : b) = m;
    }
    f = b;
  }
  const Cf Zc = local(x0 + f * (x1 - x0), y0 + f * (y1 - y0));
  return std::fabs(Zc.real()) <= 1.0f;
}

namespace {
// The two roots Zs of Zs + G (Zs^2 - 1) = W.
void CurveRoots(Cf G, Cf W, Cf& r1, Cf& r2) {
  const Cf s = 0.5f * std::sqrt(1.0f / (G * G) + 4.0f * W / G + 4.0f);
  r1 = -1.0f / (2.0f * G) + s;
  r2 = -1.0f / (2.0f * G) - s;
}
Cf NearerTo(Cf a, Cf b, Cf target) { return std::abs(a - target) <= std::abs(b - target) ? a : b; }
// Whether curve row i is straight in its local plane.
bool StraightCurve(std::int32_t i) {
  const TraceCurveTable& c = TraceElementTables.curves;
  return c.straight(i) == 1 || c.curvature(i) == 0.0f;
}
// The point of curve row i at mapped abscissa X (straight local coordinates): its end nodes at and
// beyond -1 and 1; of the two roots, the one on the element's side of the chord.
Cf CurveFoot(std::int32_t i, float X) {
  if (X <= -1.0f) return Cf(-1.0f);
  if (X >= 1.0f) return Cf(1.0f);
  if (StraightCurve(i)) return Cf(X);
  const TraceCurveTable& c = TraceElementTables.curves;
  Cf r1, r2;
  CurveRoots(c.curvature(i), Cf(X), r1, r2);
  const float bulge = c.bulge(i);
  const bool beyond = bulge > 0.0f ? r1.imag() > bulge + 1e-5f : bulge < 0.0f && r1.imag() < bulge - 1e-5f;
  return beyond ? r2 : r1;
}
}  // namespace

// The curve runs along dZs = dZ / (1 + 2 G Zs) at its point Zs: in the straight local plane its
// direction is -arg(1 + 2 G Zs), taken at the foot of the mapped abscissa X.
float TrCurveTangent(std::int32_t i, float X) {
  const TraceCurveTable& c = TraceElementTables.curves;
  if (c.straight(i) == 1) return c.angle(i);
  if (X <= -1.0f) return c.startAngle(i);
  if (X >= 1.0f) return c.endAngle(i);
  if (StraightCurve(i)) return c.angle(i);
  return c.angle(i) - std::arg(1.0f + 2.0f * c.curvature(i) * CurveFoot(i, X));
}

namespace {
// Whether (x, y) lies within the band of curve row i, about the element itself: within the band's
// local distance, and as near the element's point at its abscissa (the mapping folds far points
// onto the element too).
bool WithinCurveBand(std::int32_t i, float x, float y) {
  const Cf Z = TrCurveLocal(i, x, y);
  const float band = CurveBand(i, x, y) / (TraceElementTables.curves.chord(i) / 2.0f);
  return LocalDistance(Z) <= band &&
         std::abs(CurveStraightLocal(i, x, y) - CurveFoot(i, std::clamp(Z.real(), -1.0f, 1.0f))) <= band;
}
// Whether (x, y) lies within the band of an element of the string of curve row i.
bool WithinStringBand(std::int32_t i, float x, float y) {
  const TraceCurveTable& c = TraceElementTables.curves;
  if (WithinCurveBand(i, x, y)) return true;
  for (std::int32_t j = i - 1; j >= 1 && c.string(j) == c.string(i); --j)
    if (WithinCurveBand(j, x, y)) return true;
  for (std::int32_t j = i + 1; j <= c.count && c.string(j) == c.string(i); ++j)
    if (WithinCurveBand(j, x, y)) return true;
  return false;
}
}  // namespace

void TrCurveLocalInverse(std::int32_t i, Cf& Z, float r, Cf& foot, Cf& upper, Cf& lower) {
  const TraceCurveTable& c = TraceElementTables.curves;
  if (std::fabs(Z.imag()) > 1e-5f) Z = Cf(std::clamp(Z.real(), -1.0f, 1.0f), 0.0f);
  const float X = Z.real();
  const Cf G = c.curvature(i);
  foot = CurveFoot(i, X);
  if (X <= -1.0f || X >= 1.0f || StraightCurve(i)) {
    upper = foot + Cf(0.0f, r);
    lower = foot - Cf(0.0f, r);
    return;
  }
  Cf r1, r2;
  CurveRoots(G, Cf(X, r), r1, r2);
  upper = NearerTo(r1, r2, foot);
  CurveRoots(G, Cf(X, -r), r1, r2);
  lower = NearerTo(r1, r2, foot);
}

// [SECTION] Near-tests
bool TrNearLine(Lf mode, float x0, float y0, float z0, float x1, float y1, float z1, std::int32_t& index,
                Lf& stop) {
  const TraceLineTable& t = TraceElementTables.lines;
  const float key[6] = {x0, y0, z0, x1, y1, z1};
  NearMemory& m = NearMemories.line;
  if (m.Same(mode, key, t.count)) {
    index = m.index;
    stop = m.stop;
    return m.found;
  }
  const bool point = IsTrue(mode);
  const float tx = point ? x0 : x1, ty = point ? y0 : y1, tz = point ? z0 : z1;
  const std::int32_t layer = LayerAtElevation(tx, ty, tz);
  bool found = false;
  float best = 0.0f;
  index = 0;
  for (std::int32_t i = 1; i <= t.count; ++i) {
    if (t.layer(i) != layer || t.quiet(i)) continue;
    const Cf ZT = TrLineLocal(i, tx, ty);
    const Cf Z0 = point ? ZT : TrLineLocal(i, x0, y0);
    const float half = t.length(i) / 2.0f;
    if (!point) {
      float Xc = 0.0f;
      if (CrossesWithin(Z0, ZT, half, Cf(x0, y0), Cf(x1, y1), LineEnd1(i), LineEnd2(i), Xc)) {
        index = i;
        found = true;
        break;
      }
    }
    const float d = half * LocalDistance(ZT);
    if (d > LineBand(i)) continue;
    // A segment meets a zone side only where it crosses it, a sink's band where it enters it: steps
    // within a sink's band are held only by a crossing. The band of a boundary (a wall, a crack)
    // holds every step within it, which keeps a path beside it on its streamline.
    if (!point && (TraceElementTables.ZoneSide(i) ||
                   (t.kind(i) == kTrSink && half * LocalDistance(Z0) <= LineBand(i)))) {
      continue;
    }
    if (!found || d < best) {
      index = i;
      best = d;
      found = true;
    }
  }
  stop = kFalse;
  if (found) {
    const std::int32_t kind = t.kind(index);
    if (kind == kTrSink) {
      float Xc = 0.0f;
      if (!point && CrossesWithin(TrLineLocal(index, x0, y0), TrLineLocal(index, x1, y1), t.length(index) / 2.0f,
                                  Cf(x0, y0), Cf(x1, y1), LineEnd1(index), LineEnd2(index), Xc)) {
        const float half = t.length(index) / 2.0f;
        const Cf c = LineEnd1(index) + (Xc + 1.0f) * half * std::polar(1.0f, t.angle(index));
        stop = SinkStop(LayerOr(x0, y0, z0, t.layer(index)), t.angle(index), half, &c, LineEnd1(index),
                        LineEnd2(index), x0, y0, z0, x1, y1, z1);
      }
    } else {
      stop = KindStop(kind);
    }
  }
  m.Keep(mode, key, t.count);
  m.found = found;
  m.index = index;
  m.stop = stop;
  return found;
}

bool TrOnTakingSink(float x, float y, float z) {
  if (!IsTrue(TrMode())) return false;
  const TraceLineTable& t = TraceElementTables.lines;
  const std::int32_t layer = LayerAtElevation(x, y, z);
  for (std::int32_t i = 1; i <= t.count; ++i) {
    if (t.layer(i) != layer || t.quiet(i) || t.kind(i) != kTrSink) continue;
    if (TakenInOnLine(i, TrLineLocal(i, x, y), Cf(x, y), layer)) return true;
  }
  return false;
}

// A step is no longer than a quarter of the distance r to a sink's nearer end, where the flow
// turns round the end, by an angle of about (step / r) (sigma / |Q|) for a sink of strength sigma
// (the jump of its normal discharge) in a flow of discharge Q: so a sink weak against the flow
// allows |Q| / sigma times as long a step (a half of r leaves the path's length a percent short).
// Nor does a step close in on the sink by more than a quarter of the gap to it: a longer step
// crosses the sink's line, or its extension beyond the end, where the path would not, or runs
// past the sink, its time off by the speed's change along it. A step along the sink is not held.
// Within kTrSinkFree on-line distances of a sink it is not held either, so that it crosses the line
// and ends on it there, rather than closing in on it until it lies on it within the rounding.
// A line sink ends at both of its nodes; a string of curvilinear sinks only at the first and the
// last node of an open string (between its elements the sink goes on), and the gap to each of its
// elements is taken to the element's point at the particle's local abscissa. Within kTrCurveFree
// of an element's chord of it a step is not held: very near a node the family takes the field
// from a point beside the node (within about 1e-4 of the chords that meet there), which is not the
// path's, and a step from there crosses the element at once.
// The other elements (walls, cracks, drains: walls here) turn the flow round their ends as a plate's
// edge does, by up to half a turn within a few r whatever their strength (the jump of the discharge
// along a wall grows without bound towards its end): a step beside a wall's end is no longer than
// kTrWallShare of r (a quarter of r leaves a path that rounds it metres off after a few hundred;
// a twentieth keeps it within a metre).
// Closing in on a wall does not hold a step, and a wall's end holds it down to the rounding (no
// path ends there). A wall ends where no other element of its layer meets it: a double root at a
// node that no other double root or line sink shares, a string at the first and the last node of
// an open string.
namespace {
// The jump of the normal discharge of the layer across a sink at its point m, where it runs in
// direction theta; half: the element's half-length, a and b its ends.
float NormalJump(std::int32_t layer, Cf m, float theta, float half, Cf a, Cf b) {
  const Cf normal = std::polar(1.0f, theta + 1.5707964f);
  const float off = std::max(kTrBesideShare * half, 4.0f * OnLineDistance(m, a, b));
  const Cf left = m + off * normal, right = m - off * normal;
  return std::fabs(NormalDischarge(layer, right.real(), right.imag(), theta) -
                   NormalDischarge(layer, left.real(), left.imag(), theta));
}

// The point of curve row i at straight local coordinate Zs.
Cf CurvePoint(std::int32_t i, Cf Zs) {
  const Cf a = CurveEnd1(i), b = CurveEnd2(i);
  return 0.5f * (a + b) + 0.5f * Zs * (b - a);
}

StrengthMemoryData& FreshStrengthMemory() {
  StrengthMemoryData& m = StrengthMemory;
  if (m.generation == TraceElementTables.generation) return m;
  m.generation = TraceElementTables.generation;
  for (std::int32_t k = 1; k <= kTrMaxLines; ++k) m.line(k) = -1.0f;
  for (std::int32_t k = 1; k <= kTrMaxCurves; ++k) m.curve(k) = -1.0f;
  const TraceElementTablesData& tables = TraceElementTables;
  const TraceLineTable& t = tables.lines;
  const std::int32_t rows = std::min(t.count, tables.firstZoneSide - 1);
  for (std::int32_t i = 1; i <= rows; ++i) {
    m.lineEnds1(i) = m.lineEnds2(i) = true;
    for (std::int32_t j = 1; j <= rows; ++j) {
      if (j == i || t.layer(j) != t.layer(i)) continue;
      for (const Cf node : {LineEnd1(j), LineEnd2(j)}) {
        if (node == LineEnd1(i)) m.lineEnds1(i) = false;
        if (node == LineEnd2(i)) m.lineEnds2(i) = false;
      }
    }
  }
  return m;
}

// The strength of line row i (lines) or curve row i in layer, a sink: the jump of its normal
// discharge across its middle, taken once for the tables of a fill.
float SinkStrength(bool lines, std::int32_t i, std::int32_t layer) {
  StrengthMemoryData& m = FreshStrengthMemory();
  float& sigma = lines ? m.line(i) : m.curve(i);
  if (sigma >= 0.0f) return sigma;
  if (lines) {
    const TraceLineTable& t = TraceElementTables.lines;
    const Cf a = LineEnd1(i), b = LineEnd2(i);
    sigma = NormalJump(layer, 0.5f * (a + b), t.angle(i), t.length(i) / 2.0f, a, b);
  } else {
    const TraceCurveTable& c = TraceElementTables.curves;
    sigma = NormalJump(layer, CurvePoint(i, CurveFoot(i, 0.0f)), TrCurveTangent(i, 0.0f), c.chord(i) / 2.0f,
                       CurveEnd1(i), CurveEnd2(i));
  }
  return sigma;
}
}  // namespace

constexpr float kTrSinkShare = 0.25f;
constexpr float kTrWallShare = 0.05f;
constexpr float kTrSinkFree = 8.0f;
constexpr float kTrCurveFree = 1e-3f;
float TrSinkStepLimit(float x, float y, float z, float dx, float dy, float step) {
  const std::int32_t layer = LayerAtElevation(x, y, z);
  const Cf p(x, y);
  float limit = FLT_MAX;
  float discharge = -1.0f;  // |Q| at p, once needed
  // Beside an end at distance r of line row i (lines) or curve row i, a sink or a wall.
  const auto end = [&](float r, float free, bool lines, std::int32_t i, bool sink) {
    const float share = (sink ? kTrSinkShare : kTrWallShare) * r;
    if (!(r > free && share < std::min(limit, step))) return;
    if (!sink) {
      limit = share;
      return;
    }
    if (discharge < 0.0f) {
      Cf w;
      DischargeAt(w, layer, p);
      discharge = std::abs(w);
    }
    const float sigma = SinkStrength(lines, i, layer);
    const float weak = sigma < discharge ? discharge / sigma : 1.0f;
    limit = std::min(limit, std::isfinite(weak) ? share * weak : FLT_MAX);
  };
  // Closing in on the sink's point foot.
  const auto closing = [&](Cf foot, float free) {
    const Cf away = p - foot;
    const float gap = std::abs(away);
    const float rate = -(dx * away.real() + dy * away.imag());
    if (gap > free && rate > 0.0f) limit = std::min(limit, kTrSinkShare * gap * gap / rate);
  };
  const TraceElementTablesData& tables = TraceElementTables;
  const TraceLineTable& t = tables.lines;
  const std::int32_t rows = std::min(t.count, tables.firstZoneSide - 1);  // zone sides have no ends
  for (std::int32_t i = 1; i <= rows; ++i) {
    if (t.layer(i) != layer || t.quiet(i)) continue;
    const Cf a = LineEnd1(i), b = LineEnd2(i);
    const float free = kTrSinkFree * OnLineDistance(p, a, b);
    if (t.kind(i) != kTrSink) {
      const StrengthMemoryData& m = FreshStrengthMemory();
      end(std::min(m.lineEnds1(i) ? std::abs(p - a) : FLT_MAX, m.lineEnds2(i) ? std::abs(p - b) : FLT_MAX), free,
          true, i, false);
      continue;
    }
    end(std::min(std::abs(p - a), std::abs(p - b)), free, true, i, true);
    const Cf Z = TrLineLocal(i, x, y);
    closing(a + 0.5f * (std::clamp(Z.real(), -1.0f, 1.0f) + 1.0f) * (b - a), free);
  }
  const TraceCurveTable& c = tables.curves;
  for (std::int32_t i = 1; i <= c.count; ++i) {
    const bool sink = c.kind(i) == kTrSink;
    if (c.layer(i) != layer || c.quiet(i) || !(sink || c.startsString(i) || c.endsString(i))) continue;
    const Cf a = CurveEnd1(i), b = CurveEnd2(i);
    // The element lies within (1 + |bulge|) half-chords of its chord's middle: from a share of
    // limits beyond that it holds no step.
    const float reach = 0.5f * c.chord(i) * (1.0f + std::fabs(c.bulge(i)));
    const float share = sink ? kTrSinkShare : kTrWallShare;
    if (share * (std::abs(p - 0.5f * (a + b)) - reach) >= std::min(limit, step)) continue;
    const float free = std::max(kTrSinkFree * OnLineDistance(p, a, b), sink ? kTrCurveFree * c.chord(i) : 0.0f);
    if (c.startsString(i) || c.endsString(i)) {
      end(std::min(c.startsString(i) ? std::abs(p - a) : FLT_MAX, c.endsString(i) ? std::abs(p - b) : FLT_MAX), free,
          false, i, sink);
    }
    if (sink) closing(CurvePoint(i, CurveFoot(i, std::clamp(TrCurveLocal(i, x, y).real(), -1.0f, 1.0f))), free);
  }
  return limit;
}

bool TrNearCurve(Lf mode, float x0, float y0, float z0, float x1, float y1, float z1, std::int32_t& index,
                 Lf& stop) {
  const TraceCurveTable& c = TraceElementTables.curves;
  const float key[6] = {x0, y0, z0, x1, y1, z1};
  NearMemory& m = NearMemories.curve;
  if (m.Same(mode, key, c.count)) {
    index = m.index;
    stop = m.stop;
    return m.found;
  }
  const bool point = IsTrue(mode);
  const float tx = point ? x0 : x1, ty = point ? y0 : y1, tz = point ? z0 : z1;
  const std::int32_t layer = LayerAtElevation(tx, ty, tz);
  bool found = false;
  float best = 0.0f, bestXc = 0.0f;
  index = 0;
  for (std::int32_t i = 1; i <= c.count; ++i) {
    if (c.layer(i) != layer || c.quiet(i)) continue;
    const float half = c.chord(i) / 2.0f;
    if (!point && std::abs(CurveStraightLocal(i, x1, y1)) <= 1.0f + TraceFactors.neighbourhood / half) {
      float Xc = 0.0f;
      if (CrossesWithin(TrCurveLocal(i, x0, y0), TrCurveLocal(i, x1, y1), half, Cf(x0, y0), Cf(x1, y1), CurveEnd1(i),
                        CurveEnd2(i), Xc)) {
        index = i;
        bestXc = Xc;
        found = true;
        break;
      }
    }
    if (!WithinCurveBand(i, tx, ty)) continue;
    // A sink's band holds a step where the step enters it, as a line sink's does: steps within it
    // are held only by a crossing. A string's band is that of all of its elements.
    if (!point && c.kind(i) == kTrSink && WithinStringBand(i, x0, y0)) continue;
    const float d = LocalDistance(TrCurveLocal(i, tx, ty));
    if (!found || d < best) {
      index = i;
      best = d;
      found = true;
    }
  }
  stop = kFalse;
  if (found) {
    const std::int32_t kind = c.kind(index);
    if (kind == kTrSink) {
      float Xc = bestXc;
      if (!point && CrossesWithin(TrCurveLocal(index, x0, y0), TrCurveLocal(index, x1, y1), c.chord(index) / 2.0f,
                                  Cf(x0, y0), Cf(x1, y1), CurveEnd1(index), CurveEnd2(index), Xc)) {
        float f = 0.0f;
        const bool known = TrSinkCrossing(false, index, x0, y0, x1, y1, f);
        const Cf at(x0 + f * (x1 - x0), y0 + f * (y1 - y0));
        if (known) Xc = TrCurveLocal(index, at.real(), at.imag()).real();
        stop = SinkStop(LayerOr(x0, y0, z0, c.layer(index)), TrCurveTangent(index, Xc), c.chord(index) / 2.0f,
                        known ? &at : nullptr, CurveEnd1(index), CurveEnd2(index), x0, y0, z0, x1, y1, z1);
      }
    } else {
      stop = KindStop(kind);
    }
  }
  m.Keep(mode, key, c.count);
  m.found = found;
  m.index = index;
  m.stop = stop;
  return found;
}

bool TrWithinBand(bool line, std::int32_t i, float x, float y, float z, float& distance) {
  distance = 0.0f;
  if (line) {
    return IsTrue(TrLineDistance(i, x, y, z, distance)) && distance <= LineBand(i);
  }
  if (!IsTrue(TrCurveDistance(i, x, y, z, distance))) return false;
  const float half = TraceElementTables.curves.chord(i) / 2.0f;
  const bool within = distance <= CurveBand(i, x, y) / half;
  distance *= half;
  return within;
}

// [SECTION] Transfer
namespace {

// The new elevation after crossing an element of the kind with normal direction theta.
void TransferElevation(std::int32_t kind, std::int32_t elementLayer, float theta, float x0, float y0, float z0,
                       float x1, float y1, float& z1) {
  const std::int32_t L0 = LayerOr(x0, y0, z0, elementLayer);
  const std::int32_t L1 = LayerOr(x1, y1, z1, elementLayer);
  const Cf p0(x0, y0), p1(x1, y1);
  const float h0 = SatThicknessAt(L0, p0), b0 = BaseAt(L0, p0);
  const float h1 = SatThicknessAt(L1, p1), b1 = BaseAt(L1, p1);
  if (kind == kTrSink) {
    const float N = NormalDischarge(L0, x0, y0, theta);
    const float Q = NormalDischarge(L1, x1, y1, theta);
    if (N * Q > 0.0f && h0 * Q != 0.0f) {
      const float z = (h1 * N) / (h0 * Q) * (z0 - b0) + b1;
      z1 = std::clamp(z, b1, std::max(b1, SatTopAt(L1, p1)));
    }
  } else if (kind == kTrLeaky || kind == kTrImpermeable) {
    if (b0 == b1 && h0 == h1) return;
    z1 = h0 == 0.0f ? b1 : (h1 / h0) * (z0 - b0) + b1;
  }
}

bool NearEnds(Cf p0, Cf p1, Cf e1, Cf e2) {
  const float s = TraceFactors.minStep;
  return s >= std::abs(p0 - e1) || s >= std::abs(p0 - e2) || s >= std::abs(p1 - e1) || s >= std::abs(p1 - e2);
}

}  // namespace

Lf TrLineTransfer(std::int32_t i, float x0, float y0, float z0, float x1, float y1, float& z1) {
  const TraceLineTable& t = TraceElementTables.lines;
  const Cf Z0 = TrLineLocal(i, x0, y0), Z1 = TrLineLocal(i, x1, y1);
  const float Y0 = Z0.imag(), Y1 = Z1.imag();
  const float Xc = std::fabs(Y1 - Y0) > 1e-20f ? Z0.real() + (Z1.real() - Z0.real()) * std::fabs(Y0 / (Y1 - Y0))
                                               : std::min(Z0.real(), Z1.real());
  const float u = TraceFactors.minStep / (t.length(i) / 2.0f);
  const Cf p0(x0, y0), p1(x1, y1);
  bool applies = (std::fabs(Xc) <= 1.0f && (u >= std::fabs(Y0) || u >= std::fabs(Y1))) ||
                 NearEnds(p0, p1, LineEnd1(i), LineEnd2(i));
  if (!applies && t.kind(i) == kTrLeaky) {
    const std::int32_t l = t.layer(i);
    applies = BaseAt(l, p0) != BaseAt(l, p1) || ThicknessAt(l, p0) != ThicknessAt(l, p1);
  }
  if (!applies) return kFalse;
  TransferElevation(t.kind(i), t.layer(i), t.angle(i), x0, y0, z0, x1, y1, z1);
  return kTrue;
}

Lf TrCurveTransfer(std::int32_t i, float x0, float y0, float z0, float x1, float y1, float& z1) {
  const TraceCurveTable& c = TraceElementTables.curves;
  const Cf Z0 = TrCurveLocal(i, x0, y0), Z1 = TrCurveLocal(i, x1, y1);
  const float Y0 = Z0.imag(), Y1 = Z1.imag();
  if (Y1 == Y0) return kFalse;
  const float half = c.chord(i) / 2.0f;
  float Xc = 100.0f;
  if (std::abs(CurveStraightLocal(i, x1, y1)) <= 1.0f + TraceFactors.neighbourhood / half) {
    Xc = Z0.real() + (Z1.real() - Z0.real()) * std::fabs(Y0 / (Y1 - Y0));
  }
  const bool crosses = Y0 * Y1 <= 0.0f && std::fabs(Xc) <= 1.0f;
  if (!crosses && !NearEnds(Cf(x0, y0), Cf(x1, y1), CurveEnd1(i), CurveEnd2(i))) return kFalse;
  // The curve's normal where the segment crosses it (the local abscissa is not linear along it).
  float f = 0.0f;
  if (crosses && TrSinkCrossing(false, i, x0, y0, x1, y1, f)) {
    Xc = TrCurveLocal(i, x0 + f * (x1 - x0), y0 + f * (y1 - y0)).real();
  }
  TransferElevation(c.kind(i), c.layer(i), TrCurveTangent(i, std::clamp(Xc, -1.0f, 1.0f)), x0, y0, z0, x1, y1, z1);
  return kTrue;
}

// [SECTION] Band clipping
namespace {

// The distance g along the segment, in the units of the local plane given by the half-length
// scale `half` (1 for curves, whose plane is already local), from P0 (local Z0) to the band edge
// it meets plus the margin. C is the band half-width, f the margin fraction, angle the element's
// direction in that plane, D the segment length in that plane, E1/E2 the cap centres.
float EdgeDistance(Cf Z0, Cf Z1, float half, float C, float f, float l, float h, float D, Cf P0, Cf P1,
                   float segmentAngle, float elementAngle, Cf E1, Cf E2, const char* rsinMessage) {
  const bool inside0 = l <= C;
  const bool inside1 = h <= C;
  if (l == 0.0f) return (1.0f + f) * C;
  const float X0 = Z0.real(), Y0 = Z0.imag(), X1 = Z1.real(), Y1 = Z1.imag();
  const float K = Y1 - Y0;
  const float c = inside0 ? (1.0f + f) * C : (1.0f - f) * C;
  const float big = 100.0f * 2.0f * half;
  const float ePlus = K != 0.0f ? half * (X0 + (X1 - X0) * (c / half - Y0) / K) : big;
  const float eMinus = K != 0.0f ? half * (X0 + (X1 - X0) * (-c / half - Y0) / K) : big;
  const bool upper = half >= std::fabs(ePlus) && ((C < l && C < half * Y0) || (C < h && C < half * Y1));
  const bool lower = !upper && half >= std::fabs(eMinus) && ((C < l && half * Y0 < -C) || (C < h && half * Y1 < -C));
  if (upper || lower) {
    const float Q = std::sin(segmentAngle - elementAngle);
    if (Q == 0.0f) FatalStop(rsinMessage);
    // The distance from P0 to the edge line at c across the band, whether P0 is inside or out.
    return upper ? std::fabs(half * Y0 - c) / std::fabs(Q) : std::fabs(half * Y0 + c) / std::fabs(Q);
  }
  const Cf centre = (inside0 && std::abs(P0 - E1) <= C) || (inside1 && std::abs(P1 - E1) <= C) ? E1 : E2;
  if (inside0) {
    // Leaving through the cap: from P1 back along the segment to the circle.
    const float hc = std::abs(P1 - centre);
    const Cf back = (P0 - P1) / D;
    const float a = (centre - P1).real() * back.real() + (centre - P1).imag() * back.imag();
    return f * C + D + std::sqrt(std::max(0.0f, a * a - hc * hc + C * C)) - a;
  }
  const float lc = std::abs(P0 - centre);
  const Cf ahead = (P1 - P0) / D;
  const float a = (centre - P0).real() * ahead.real() + (centre - P0).imag() * ahead.imag();
  return f * C - std::sqrt(std::max(0.0f, a * a - lc * lc + C * C)) + a;
}

// Spacings of single-precision coordinates that a move must span to cross a band's edge: below
// them the rounded end falls back where the move began.
constexpr float kTrEdgeSpacings = 4.0f;

void ShortenSegment(float g, float x0, float y0, float z0, float& x1, float& y1, float& z1) {
  const float D = std::hypot(x1 - x0, y1 - y0);
  if (D == 0.0f) return;
  float gs = std::min(TraceFactors.minStep, g);
  const float movable = kTrEdgeSpacings * FLT_EPSILON * std::max({std::fabs(x0), std::fabs(y0), std::fabs(z0)});
  if (gs < movable) gs = std::min(movable, D);
  x1 = x0 + (x1 - x0) * gs / D;
  y1 = y0 + (y1 - y0) * gs / D;
  z1 = z0 + (z1 - z0) * gs / D;
}

}  // namespace

void TRLINEMOVE(std::int32_t i, float x0, float y0, float z0, float& x1, float& y1, float& z1) {
  const TraceLineTable& t = TraceElementTables.lines;
  if (LayerAtElevation(x0, y0, z0) != t.layer(i) || LayerAtElevation(x1, y1, z1) != t.layer(i)) return;
  const float half = t.length(i) / 2.0f;
  const Cf Z0 = TrLineLocal(i, x0, y0), Z1 = TrLineLocal(i, x1, y1);
  const float l = half * LocalDistance(Z0), h = half * LocalDistance(Z1);
  const float C = LineBand(i);
  if ((l <= C) == (h <= C)) return;
  const float D = std::hypot(x1 - x0, y1 - y0);
  if (D == 0.0f) return;
  const Cf P0(x0, y0), P1(x1, y1);
  const float g = EdgeDistance(Z0, Z1, half, C, TrStepFraction(), l, h, D, P0, P1, std::arg(P1 - P0), t.angle(i),
                               LineEnd1(i), LineEnd2(i), trace_msg::kRsinLine);
  ShortenSegment(g, x0, y0, z0, x1, y1, z1);
}

void TRCUMOVE(std::int32_t i, float x0, float y0, float z0, float& x1, float& y1, float& z1) {
  const TraceCurveTable& c = TraceElementTables.curves;
  if (LayerAtElevation(x0, y0, z0) != c.layer(i) || LayerAtElevation(x1, y1, z1) != c.layer(i)) return;
  const float half = c.chord(i) / 2.0f;
  const Cf Z0 = TrCurveLocal(i, x0, y0), Z1 = TrCurveLocal(i, x1, y1);
  const float l = LocalDistance(Z0), h = LocalDistance(Z1);
  const float C = CurveBand(i, x1, y1) / half;
  if ((l <= C) == (h <= C)) return;
  const float D = std::abs(Z1 - Z0);
  if (D == 0.0f) return;
  const float g = EdgeDistance(Z0, Z1, 1.0f, C, TrStepFraction(), l, h, D, Z0, Z1, std::arg(Z1 - Z0), 0.0f,
                               Cf(-1.0f), Cf(1.0f), trace_msg::kRsinCurve);
  ShortenSegment(g * half, x0, y0, z0, x1, y1, z1);
}

}  // namespace engine
