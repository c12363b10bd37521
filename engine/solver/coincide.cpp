// Coinciding control points: the check layer by layer, its report and the recorded conflicts.
#include "engine/solver/coincide.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/solver/solver.hpp"

namespace engine {

namespace {

// The sign alone is compared, with zero on the nonnegative side. A point of negative type stands
// for a difference condition: BuildRow subtracts a second row from the first for it, so it is a
// different equation from a nonnegative one at the same place.
bool SameSign(const CoinPoint& a, const CoinPoint& b) { return (a.type < 0) == (b.type < 0); }

bool Areal(std::int32_t f) { return f == kFamVarel || f == kFamArel; }

// The families a well, a line sink or the reference point conflicts with (same sign).
bool PointLike(std::int32_t f) {
  return f == kFamWell || f == kFamLinesink || f == kFamDroot || f == kFamCurvilinear;
}

// x and y (absolute) as 1PE11.3: the longest description (a varel point) then fits the 78 written
// characters. Off a zero origin the position fields locate the point to the centimetre.
std::string Position(std::complex<double> z) {
  if (ModelOriginIsZero()) return FmtE(z.real(), 11, 3, 1) + FmtE(z.imag(), 11, 3, 1);
  return PositionXY(z, 11, 3, 1);
}

void Say(const std::string& text) {
  MessageLines(1).set(text);
  TermIo(3, 1);
}

// The doublet holding control point i of the layer's collection; 0 for none.
std::int32_t DoubletOf(std::int32_t layer, std::int32_t i) {
  // The ranges hold positions in a one-layer collection, whose numbering starts again at 1 for
  // each layer. Without the layer test, a doublet of another layer could match the same i.
  const DoubletDataData& d = DoubletData;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    if (d.dbLayer(n) == layer && d.dbFirstEq(n) <= i && i <= d.dbLastEq(n)) return n;
  }
  return 0;
}

// Two zone polygons, one along each of doublets a and b, that are not the same zone: the sides of
// two zones. False when the doublets lie along a zone in common (its own sides) or along none.
bool TwoZones(std::int32_t a, std::int32_t b, std::int32_t& p, std::int32_t& q) {
  std::int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
  AqDoubletZonePolygons(a, a1, a2);
  AqDoubletZonePolygons(b, b1, b2);
  // Only the first polygon of each doublet is tested, so a zero there counts as lying along no
  // zone.
  if (a1 == 0 || b1 == 0) return false;
  // One shared polygon is enough to refuse. A doublet along 3 and 5 and one along 5 share zone 5,
  // and the result is false.
  for (const std::int32_t z : {a1, a2})
    if (z != 0 && (z == b1 || z == b2)) return false;
  // Ordering the two numbers puts the pairs (3, 7) and (7, 3) into the same clash record. Where a
  // doublet borders two zones, only its first polygon is named.
  p = std::min(a1, b1);
  q = std::max(a1, b1);
  return true;
}

// The least distance between control points of doublets a and b (between distinct points of a when
// a == b), and where: the first point of the closest pair.
double ClosestControlPoints(std::int32_t a, std::int32_t b, std::complex<double>& at) {
  const DoubletDataData& d = DoubletData;
  // The value -1 means that no pair has been compared yet. It is also the result when there is
  // none, as for a doublet with a single point compared with itself; at is then left as it was, so
  // callers test for a result of at least 0 first.
  double best = -1.0;
  for (std::int32_t k = 1; k <= d.dbControlCount(a); ++k)
    for (std::int32_t l = a == b ? k + 1 : 1; l <= d.dbControlCount(b); ++l) {
      const double dist = std::abs(d.dbControlPoint(a)(k) - d.dbControlPoint(b)(l));
      if (best < 0.0 || dist < best) best = dist, at = d.dbControlPoint(a)(k);
    }
  return best;
}

// Coinciding points of the sides of two zone polygons (p < q): how many pairs, the closest and where.
struct ZoneClash {
  std::int32_t p = 0, q = 0, pairs = 0;
  double closest = 0.0;
  std::complex<double> at;
};

}  // namespace

// Numbers the boundaries so that neighbouring layers agree on the one they share. With a type
// other than -1, a point of layer 2 with factor -1 gives 3, and so does a point of layer 3 with
// factor 1. A factor of zero counts with the negative ones.
std::int32_t CoinBoundary(const CoinPoint& p) {
  if (p.type == -1) return p.layer;
  return p.factor <= 0.0 ? p.layer + 1 : p.layer;
}

// Decides by kind only; the caller has already tested the distance and that the types agree in
// magnitude. The order of the arguments does not matter. A pair that no rule names is no conflict.
bool CoinPairConflicts(const CoinPoint& a0, const CoinPoint& b0) {
  // Order the pair by family so that each rule is written once.
  const bool swap = a0.family > b0.family;
  const CoinPoint& a = swap ? b0 : a0;
  const CoinPoint& b = swap ? a0 : b0;
  // This comes before the sign test, so two areal points are judged by their boundary alone,
  // whatever the signs of their types.
  if (Areal(a.family) && Areal(b.family)) return CoinBoundary(a) == CoinBoundary(b);
  if (!SameSign(a, b)) return false;
  switch (a.family) {
    case kFamCurvilinear:
      // Points of one and the same curvilinear element may lie close together; only points of
      // different elements conflict.
      if (b.family == kFamCurvilinear) return a.element != b.element;
      // A curvilinear point against the reference point, a well or a line sink.
      return b.family == kFamReference || b.family == kFamWell || b.family == kFamLinesink;
    case kFamReference:
      return b.family != kFamReference && PointLike(b.family);
    case kFamWell:
      if (b.family == kFamWell) return !(a.type == -1 && b.type == -1 && a.secondLayer == b.secondLayer);
      return PointLike(b.family);
    case kFamLinesink:
      return PointLike(b.family);
    case kFamDroot:
      return b.family == kFamDroot;
    case kFamDoublet:
      // A zero second layer on either point is enough to let the pair pass.
      return b.family == kFamDoublet && a.secondLayer != 0 && b.secondLayer != 0;
    default:
      return false;
  }
}

std::string CoinDescription(const CoinPoint& p, std::int32_t numberInLayer, std::int32_t numberInFamily,
                            std::complex<double> z) {
  std::string s = std::string(solver_msg::kCoinPoint) + FmtI(numberInLayer, 4);
  const std::string n = FmtI(numberInFamily, 4);
  // Closes the parenthesis that each case using it opens.
  const std::string at = " AT " + Position(z) + ")";
  switch (p.family) {
    case kFamReference: return s + " (REFERENCE POINT AT " + Position(z) + ")";
    case kFamWell: return s + " (WELL NR " + n + at;
    case kFamLinesink: return s + " (LINESINK NR " + n + at;
    case kFamDroot: return s + " (DROOT CTRL PT " + n + at;
    case kFamDoublet: return s + " (DOUBLET CTRL PT NR " + n + at;
    case kFamCurvilinear: return s + " (CURVILINEAR CTRL PT " + n + at;
    case kFamArel:
    case kFamVarel: {
      const std::string kind = p.type == -1 ? " (LK BNDRY " : " (RS BNDRY ";
      const std::string name = p.family == kFamArel ? " AREL NR " : " MLAREL NR ";
      // No blank follows AT here, which saves a character. With a zero origin the field of width
      // 11 supplies it: even -1.234E+03 takes only ten.
      return s + kind + FmtI(CoinBoundary(p), 4) + name + n + " AT" + Position(z) + ")";
    }
    default: return s;
  }
}

double CoinDistance() {
  SolverStateData& st = SolverState;
  // The distance is worked out on first use and then kept; -1 marks it as not yet known. A factor
  // of 0.001 and a diagonal of 5000 give 5. A later change of the window has no effect until the
  // stored value is set to -1 again.
  if (st.coinDistance == -1.0) st.coinDistance = st.coinFactor * static_cast<double>(WindowDiagonal());
  return st.coinDistance;
}

// Returns the polygon of the first zone found too small, after writing its message, or 0 when
// there is none or the check is off. It reads the control points stored with the doublets and
// collects nothing itself.
std::int32_t ReportZonesTooSmall() {
  using namespace solver_msg;
  if (!IsTrue(SolverState.coinCheckOn)) return 0;
  const DoubletDataData& d = DoubletData;
  if (d.dbCount < 1) return 0;
  const double coin = CoinDistance();
  // Doublets made along the zones, one by one and two by two where they meet end to end; of the
  // pairs that come within the distance, the first along one zone's own sides.
  std::map<std::pair<double, double>, std::vector<std::int32_t>> ends;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    if (!IsTrue(d.dbGenerated(n))) continue;
    // The key is the exact pair of coordinates, so two doublets count as meeting only where their
    // ends are equal to the last bit. Each doublet is listed under both its ends.
    for (const std::complex<double> z : {d.dbStart(n), d.dbEnd(n)}) ends[{z.real(), z.imag()}].push_back(n);
  }
  // Finds the zone that both doublets run along, or the first zone of a single doublet; 0 when
  // they have none in common.
  auto owner = [](std::int32_t a, std::int32_t b) {
    std::int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    AqDoubletZonePolygons(a, a1, a2);
    if (a == b) return a1;
    AqDoubletZonePolygons(b, b1, b2);
    for (const std::int32_t z : {a1, a2})
      if (z != 0 && (z == b1 || z == b2)) return z;
    return 0;
  };
  auto refuse = [&](std::int32_t polygon, std::int32_t a, std::int32_t b, double apart, std::complex<double> at) {
    std::string text = kSmall1 + BnName(polygon) + kSmall2 + std::to_string(d.dbLayer(a));
    if (a == b)
      text += kSmallSide + PositionInText(at) + kSmallOpen + FigureText(d.dbLength(a), 3) + kSmallSideTail;
    else
      text += kSmallSides + PositionInText(at) + kSmallOpen + FigureText(d.dbLength(a), 3) + kSmallAnd +
              FigureText(d.dbLength(b), 3) + kSmallSidesTail;
    SayWrapped(3, text + FigureText(apart, 3) + kSmall3 + FigureText(coin, 3) + kSmall4);
    return polygon;
  };
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    if (!IsTrue(d.dbGenerated(n))) continue;
    std::complex<double> at;
    const double apart = ClosestControlPoints(n, n, at);
    // The lower bound excludes the -1 of a doublet with no pair to compare. A distance equal to
    // the limit counts as too close, as in the layer check.
    if (apart >= 0.0 && apart <= coin)
      if (const std::int32_t polygon = owner(n, n); polygon != 0) return refuse(polygon, n, n, apart, at);
  }
  for (const auto& [corner, list] : ends) {
    for (std::size_t i = 0; i < list.size(); ++i)
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        const std::int32_t a = list[i], b = list[j];
        // A doublet whose two ends coincide stands twice in the same list and would otherwise be
        // paired with itself.
        if (a == b || d.dbLayer(a) != d.dbLayer(b)) continue;
        std::complex<double> at;
        const double apart = ClosestControlPoints(a, b, at);
        if (!(apart >= 0.0 && apart <= coin)) continue;
        // Sides of two different zones have no common owner and are passed over here;
        // CheckCoincidentCp reports those as a clash of zones.
        if (const std::int32_t polygon = owner(a, b); polygon != 0)
          return refuse(polygon, a, b, apart, {corner.first, corner.second});
      }
  }
  return 0;
}

// Collects the points of one layer at a time into cp and compares them pair by pair, so the arrays
// end up holding the last layer's points and must be filled again before rows are built. The
// conflicts stay in SolverState for DrawCoincidentCp.
Lf CheckCoincidentCp(ControlPointArrays& cp, std::int32_t maxControlPoints) {
  SolverStateData& st = SolverState;
  if (!IsTrue(st.coinCheckOn)) {
    st.conflictFound = kFalse;
    st.checkDue = kFalse;
    return kFalse;
  }
  const double d = CoinDistance();
  // The pass count is -1 during the collections and is put back after the last layer. A return
  // added in between would have to restore it too.
  st.savedPassCount = st.passCount;
  st.conflictFound = kFalse;
  const std::int32_t layers = LayerCount();
  for (std::int32_t layer = 1; layer <= layers; ++layer) {
    st.layerConflict(layer) = kFalse;
    st.conflictCount(layer) = 0;
    st.passCount = -1;
    std::int32_t count = 0, blockTop = 1;
    cp.blockFirstCp(1) = 1;
    cp.blockFirstEq(1) = 1;
    std::int32_t last[kFamilyCount] = {};
    // last receives the running count after each family, which lets a point's family be found from
    // its index. With 4, 4, 5 as the first entries, point 5 passes families 1 and 2 and belongs to
    // family 3, where familyNumber gives it 5 - 4 = 1. An empty family repeats the count before it
    // and is skipped.
    CollectControlPoints(layer, layer, count, cp, blockTop, last);
    count = std::min(count, maxControlPoints);  // only stored points can be examined

    auto point = [&](std::int32_t i) {
      CoinPoint p;
      p.family = 1;
      while (p.family < kFamilyCount && i > last[p.family - 1]) ++p.family;
      p.type = cp.cpType(i);
      p.layer = cp.cpLayer(i);
      p.factor = cp.cpFactor(i);
      p.secondLayer = cp.cpSecondLayer(i);
      // Without an element table every point gets element 0, so two curvilinear points then do not
      // conflict.
      p.element = cp.cpElement.p != nullptr ? cp.cpElement(i) : 0;
      return p;
    };
    auto familyNumber = [&](const CoinPoint& p, std::int32_t i) {
      return p.family == 1 ? i : i - last[p.family - 2];
    };

    bool reported = false;
    std::vector<ZoneClash> clashes;
    for (std::int32_t i = 1; i <= count; ++i) {
      const std::int32_t ti = std::abs(cp.cpType(i));
      if (ti == 5) continue;
      for (std::int32_t j = i + 1; j <= count; ++j) {
        // Only types of equal magnitude are compared; the sign is left to CoinPairConflicts. The
        // cheap tests on type and distance come before the two point records are built.
        if (std::abs(cp.cpType(j)) != ti) continue;
        const double dist = std::abs(cp.cpPosition(i) - cp.cpPosition(j));
        if (!(dist <= d)) continue;
        const CoinPoint a = point(i), b = point(j);
        if (!CoinPairConflicts(a, b)) continue;
        std::int32_t& n = st.conflictCount(layer);
        // Only the positions are capped. Conflicts beyond the limit still set the flags and are
        // still reported, but are not drawn.
        if (n < kCoinPointsPerLayer) {
          ++n;
          st.conflictPoint(n, layer) = cp.cpPosition(j);
        }
        st.layerConflict(layer) = kTrue;
        st.conflictFound = kTrue;
        std::int32_t p = 0, q = 0;
        // Two zones lying side by side can give many close pairs, so these are gathered per pair
        // of polygons and written as one message after the loops.
        if (a.family == kFamDoublet && b.family == kFamDoublet &&
            TwoZones(DoubletOf(layer, i), DoubletOf(layer, j), p, q)) {
          auto it = std::find_if(clashes.begin(), clashes.end(), [&](const ZoneClash& c) { return c.p == p && c.q == q; });
          // A new record starts with 0 pairs and this distance as its closest; the increment below
          // then makes it 1.
          if (it == clashes.end()) it = clashes.insert(clashes.end(), ZoneClash{p, q, 0, dist, cp.cpPosition(i)});
          ++it->pairs;
          if (dist < it->closest) {
            it->closest = dist;
            it->at = cp.cpPosition(i);
          }
          // Skips only the message for the single pair; the conflict itself has been recorded
          // above.
          continue;
        }
        // The layer heading is written once, and only if some pair is reported singly.
        if (!reported) {
          Say(std::string(solver_msg::kCoinLayer) + FmtI(layer, 4));
          reported = true;
        }
        MessageLines(1).set(CoinDescription(a, i, familyNumber(a, i), cp.cpPosition(i)));
        MessageLines(2).set(std::string(solver_msg::kCoinWithin) + FmtE(dist, 12, 4, 1) + solver_msg::kCoinFrom);
        MessageLines(3).set(CoinDescription(b, j, familyNumber(b, j), cp.cpPosition(j)));
        TermIo(3, 3);
      }
    }
    using namespace solver_msg;
    for (const ZoneClash& c : clashes) {
      SayWrapped(3, std::string(kCoinZones1) + BnName(c.p) + kCoinZones2 + BnName(c.q) + kCoinZones3 +
                        std::to_string(layer) + kCoinZones4 + FigureText(c.closest, 4) + kCoinZones5 +
                        PositionInText(c.at) +
                        kCoinZones6 + std::to_string(c.pairs) +
                        (c.pairs == 1 ? kCoinZonesPair : kCoinZonesPairs) + kCoinZones7 + FigureText(d, 4) + kCoinZones8);
    }
  }
  st.passCount = st.savedPassCount;
  st.checkDue = kFalse;
  return st.conflictFound;
}

Lf CheckCoincidentCp(std::complex<double>* cpPosition, std::int32_t* cpLayer, double* cpFactor, double* cpVarelFactor,
                     std::complex<double>* cpSecondPoint, std::int32_t* cpSecondLayer, double* cpSecondFactor,
                     double* cpVarelFactor2, std::int32_t* cpType, std::int32_t* cpElement, std::int32_t* blockFirstCp,
                     std::int32_t* blockFirstEq) {
  constexpr long kCp = 10000, kEq = 2501;  // the main menu's array lengths
  // The members are filled by position, so this order must follow the struct and not the parameter
  // list: cpElement stands fifth here but tenth among the parameters. The caller's arrays must
  // really have these lengths. The block tables need one entry more than there are blocks, since
  // the entry after the last block marks its end.
  ControlPointArrays cp{{cpPosition, kCp},
                        {cpLayer, kCp},
                        {cpFactor, kCp},
                        {cpVarelFactor, kCp},
                        {cpElement, kCp},
                        {cpSecondPoint, kCp},
                        {cpSecondLayer, kCp},
                        {cpSecondFactor, kCp},
                        {cpVarelFactor2, kCp},
                        {cpType, kCp},
                        {},
                        {blockFirstCp, kEq},
                        {blockFirstEq, kEq}};
  return CheckCoincidentCp(cp, static_cast<std::int32_t>(kCp));
}

void DrawCoincidentCp(std::int32_t layer) {
  // The range is tested before the layer is used as an index into the conflict tables.
  if (layer < 1 || layer > kMaxLayers) return;
  const SolverStateData& st = SolverState;
  if (!IsTrue(st.layerConflict(layer))) return;
  SetMarker(2);
  SetTextSize(2);
  for (std::int32_t n = 1; n <= st.conflictCount(layer); ++n) {
    const std::complex<double> z = st.conflictPoint(n, layer);
    PlotPen(Narrow(z), -1);
  }
  // Marker and text size are set to 1, not to the values they had before the call.
  SetMarker(1);
  SetTextSize(1);
}

}  // namespace engine
