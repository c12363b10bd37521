// Bessel wells: the table, the store of a well's leakage modes, the orientation of a boundary being
// entered, drawing, reset, and the inside test with its cache.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Store
//   [SECTION] Boundary orientation
//   [SECTION] Inside test and cache
//   [SECTION] Draw
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/aquifer/polygon.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

// [SECTION] Tables
BesselWellDataData BesselWellData;

namespace {

using Cd = std::complex<double>;
// Winding sum at which a point counts as inside (2 pi - 0.001).
constexpr double kInsideSum = 6.282185307179586;

// The inside cache: element, point and flag of the current potential evaluation on this thread.
struct InsideCacheData {
  std::int32_t element = 0;
  Cd point{};
  bool flag = false;
  bool valid = false;
};
// Evaluation cache, thread_local: each thread evaluating the field keeps its own.
thread_local InsideCacheData InsideCache;

// The sides (L, sd) of the layers that a well of boundaries b1 .. b1 + nb - 1 places its wells on, in
// the order they are stored, with the row of their modes; stops where visit returns false.
template <class Visit>
void ForEachWellSide(bool closed, std::int32_t b1, std::int32_t nb, Visit visit) {
  const std::int32_t first = closed ? b1 - 1 : b1;
  const std::int32_t last = closed ? b1 - 1 + nb : b1 + nb - 1;
  for (std::int32_t L = first; L <= last; ++L) {
    for (std::int32_t sd = 1; sd <= 2; ++sd) {
      if (sd == 2 && L == last) continue;
      if (sd == 1 && closed && L == first) continue;
      if (L < 1 || L > 6) continue;
      if (!visit(L, sd, L - first + 1)) return;
    }
  }
}

// Well c takes the corners of polygon p (boundary b's); false, the corners as they were, when p
// is no polygon of 2 to kBwMaxCorners corners. changed TRUE when a corner differs.
bool TakeCorners(std::int32_t c, std::int32_t p, bool& changed) {
  BesselWellDataData& d = BesselWellData;
  const std::int32_t n = (p >= 1 && p <= BnPolygonCount()) ? BnVertexCount(p) : 0;
  if (n < 2 || n > kBwMaxCorners) return false;
  changed = changed || d.cornerCount(c) != n;
  d.cornerCount(c) = n;
  for (std::int32_t v = 1; v <= n; ++v) {
    Cd corner;
    BnVertexD(corner, v, p);
    changed = changed || d.corners(v, c) != corner;
    d.corners(v, c) = corner;
  }
  d.corners(n + 1, c) = d.corners(1, c);
  return true;
}

// Boundary b's polygon, 0 for a boundary beyond the rows.
std::int32_t BoundaryPolygon(const std::int32_t* polygons, std::int32_t b) {
  return (b >= 1 && b <= kWaBoundaryRows) ? polygons[b - 1] : 0;
}

}  // namespace

// [SECTION] Reset
void BwReset() {
  // The table as at load, so that no slot a solution file writes keeps a value of the cleared
  // wells; then the reset's settings. The 1/k^2 table is a constant of the build and the check's
  // JUMP switch and the manual input's 1/Lambda are settings: they stay.
  using T = BesselWellDataData;
  ResetToLoadedKeeping(BesselWellData, &T::jump, &T::currentOmega, &T::invSquares);
  BesselWellDataData& d = BesselWellData;
  for (std::int32_t i = 1; i <= kBwMaxWells; ++i) {
    for (std::int32_t j = 1; j <= kBwMaxCorners; ++j) {
      d.sides(j, i).startParameter = -1.0;
      d.sides(j, i).endParameter = 1.0;
    }
  }
  d.farRadius = 3.0;
  d.farTerms = kBwMaxFarTerms;
  d.expansionTerms = kBwSeriesTerms;
  d.singularityRadius = 0.1;
  d.termFactor = 100;
  d.reflectionDistance = 0.5;
  d.drawCircles = kFalse;
  InsideCache = InsideCacheData{};
  WaForgetTypedWells(kTrue);
  SolInit();
}

void BwMoveOrigin(const OriginMove& move) {
  BesselWellDataData& d = BesselWellData;
  for (std::int32_t i = 1; i <= d.count; ++i) {
    // Typed in single and kept widened: held again as singles are.
    d.position(i) = move.WidenedSingle(d.position(i));
    const std::int32_t n = std::min(d.cornerCount(i), kBwMaxCorners);
    for (std::int32_t v = 1; v <= n; ++v) d.corners(v, i) = move.WidenedSingle(d.corners(v, i));
    if (n >= 1) d.corners(n + 1, i) = d.corners(1, i);
  }
  // The boundary being entered is held in single.
  for (std::int32_t v = 1; v <= std::min(d.boundaryCount, kBwMaxManualCorners); ++v)
    d.boundary(v) = move.Single(d.boundary(v));
  if (d.boundaryCount >= 1) d.boundary(d.boundaryCount + 1) = d.boundary(1);
  InsideCache = InsideCacheData{};
  if (d.count >= 1) BwBuild();
}

// [SECTION] Store
void BesselWellStore(Lf confined, std::int32_t layer, Cd z, std::int32_t b1, std::int32_t nb, const double* lambda,
                     const double* A, const double* B, std::int32_t leading, const std::int32_t* polygons,
                     double radius) {
  (void)layer;
  using namespace bw_msg;
  BesselWellDataData& d = BesselWellData;
  const std::int32_t m = nb;
  // A well is stored whole or not at all: half a system's wells would leave the layers unbalanced.
  const std::int32_t needed = BwWellsNeeded(confined, b1, nb);
  if (needed < 1) return;
  if (!BwSystemFits(confined, b1, nb, false, WaWellName(nullptr, z))) return;
  if (d.count + needed > kBwMaxWells) {
    Say(3, std::string(kMaxWells1) + FmtI(kBwMaxWells, 4) + kMaxWells2);
    return;
  }
  const std::int32_t before = d.count;
  // The stored wells are built at once, so that they act before the next visit of the menu.
  struct BuildOnLeave {
    std::int32_t before;
    ~BuildOnLeave() {
      if (BesselWellData.count != before) BwBuild();
    }
  } build{before};
  ForEachWellSide(IsTrue(confined), b1, nb, [&](std::int32_t L, std::int32_t sd, std::int32_t row) {
    // Boundary L is the top of layer L; polygons[b - 1] is boundary b's polygon.
    const std::int32_t p = BoundaryPolygon(polygons, sd == 1 ? L : L + 1);
    bool changed = false;
    if (!TakeCorners(d.count + 1, p, changed)) {
      Say(3, std::string(kMaxCorners1) + FmtI(kBwMaxCorners, 4) + kMaxCorners2);
      return false;
    }
    for (std::int32_t k = 1; k <= m; ++k) {
      const std::int32_t c = ++d.count;
      TakeCorners(c, p, changed);
      d.perLayerSide(L, sd) += 1;
      d.position(c) = z;
      d.side(L, c) = sd;
      d.onLayer(L, c) = kTrue;
      d.omega(c) = lambda[k - 1];
      const double q = sd == 1 ? A[(row - 1) + leading * (k - 1)] : B[(row - 1) + leading * (k - 1)];
      d.Q(c) = static_cast<float>(q);
      d.radius(c) = static_cast<float>(radius);
      d.ownBoundary(c) = kFalse;
      for (std::int32_t w = 1; w <= 4; ++w) d.label(4 * (c - 1) + w) = 0x20202020;
    }
    return true;
  });
}

std::int32_t BwWellsNeeded(Lf confined, std::int32_t b1, std::int32_t nb) {
  std::int32_t needed = 0;
  ForEachWellSide(IsTrue(confined), b1, nb, [&](std::int32_t, std::int32_t, std::int32_t) {
    needed += nb;
    return true;
  });
  return needed;
}

bool BwSystemFits(Lf confined, std::int32_t b1, std::int32_t nb, bool topFromAquitard, std::string_view well) {
  using namespace bw_msg;
  const std::int32_t needed = BwWellsNeeded(confined, b1, nb);
  if (needed <= kBwMaxWells) return true;
  const std::string b = std::to_string(b1);
  const std::string why =
      IsTrue(confined) ? (topFromAquitard ? kNeedsAuto1 : kNeedsClosed1) + b + kNeedsClosed2 + b + kNeedsClosed3 +
                             std::to_string(b1 - 1) + kNeedsClosed4 + std::to_string(b1 + nb - 1)
                       : kNeedsLeaky1 + std::to_string(nb) + kNeedsLeaky2;
  SayWrapped(3, "+++" + std::string(well) + kNeedsWells1 + std::to_string(needed) + why + kNeedsWells2);
  return false;
}

void BwTakeModes(std::int32_t firstWell, std::int32_t lastWell, Lf confined, std::int32_t b1, std::int32_t nb,
                 const double* lambda, const double* A, const double* B, std::int32_t leading,
                 const std::int32_t* polygons, bool& changed) {
  BesselWellDataData& d = BesselWellData;
  lastWell = std::min(lastWell, d.count);
  // The wells in the order BesselWellStore made them.
  std::int32_t c = firstWell;
  ForEachWellSide(IsTrue(confined), b1, nb, [&](std::int32_t L, std::int32_t sd, std::int32_t row) {
    for (std::int32_t k = 1; k <= nb; ++k, ++c) {
      if (c < 1 || c > lastWell) return false;
      if (polygons != nullptr) TakeCorners(c, BoundaryPolygon(polygons, sd == 1 ? L : L + 1), changed);
      const std::int32_t at = (row - 1) + leading * (k - 1);
      const float q = static_cast<float>(sd == 1 ? A[at] : B[at]);
      if (d.omega(c) != lambda[k - 1] || d.Q(c) != q) changed = true;
      d.omega(c) = lambda[k - 1];
      d.Q(c) = q;
    }
    return true;
  });
}

// [SECTION] Boundary orientation
void BwOrientBoundary() {
  BesselWellDataData& d = BesselWellData;
  const std::int32_t n = d.boundaryCount;
  if (n < 1) return;
  d.boundary(n + 1) = d.boundary(1);
  if (n < 2) return;
  const Cd c1 = Widen(d.boundary(1)), c2 = Widen(d.boundary(2));
  const Cd m = 0.5 * (c1 + c2);
  const Cd e = Cd(0.0, 0.001) * (c2 - c1);
  auto inside = [&](Cd point) {
    double sum = 0.0;
    for (std::int32_t k = 1; k <= n; ++k) {
      const Cd Z = ZLocalD(point, Widen(d.boundary(k)), Widen(d.boundary(k + 1)));
      sum += std::arg((Z - 1.0) / (Z + 1.0));
    }
    return sum >= kInsideSum;
  };
  if (inside(m + e) || inside(m - e)) return;
  for (std::int32_t j = 1; j <= n / 2; ++j) {
    std::swap(d.boundary(j + 1), d.boundary(n - j + 1));
    SwapTypedPlaces(&d.boundary(j + 1), &d.boundary(n - j + 1));
  }
}

// [SECTION] Inside test and cache
double BwTolerance() { return WindowTolerance(1e-5f); }

void BwResetInside(std::int32_t i, Cd z) { InsideCache = InsideCacheData{i, z, false, true}; }

bool BwCachedInside(std::int32_t i, Cd z) {
  const InsideCacheData& c = InsideCache;
  return c.valid && c.element == i && c.point == z && c.flag;
}

void BwMarkInside(bool flag, std::int32_t i, Cd z) {
  InsideCacheData& c = InsideCache;
  if (flag && c.valid && c.element == i && c.point == z) c.flag = true;
}

bool BwInside(Cd z, std::int32_t i) {
  if (BwCachedInside(i, z)) return true;
  const BesselWellDataData& d = BesselWellData;
  const std::int32_t n = d.cornerCount(i);
  double sum = 0.0;
  for (std::int32_t k = 1; k <= n; ++k) {
    const Cd Z = ZLocalD(z, d.corners(k, i), d.corners(k + 1, i));
    if (std::abs(Z - 1.0) <= TinyDble() || std::abs(Z + 1.0) <= TinyDble()) return true;
    sum += std::arg((Z - 1.0) / (Z + 1.0));
  }
  return sum >= kInsideSum;
}

// [SECTION] Draw
void BwDraw(std::int32_t layer) {
  const BesselWellDataData& d = BesselWellData;
  if (layer < 1 || layer > 6) return;
  for (std::int32_t i = 1; i <= d.count; ++i) {
    if (!IsTrue(d.onLayer(layer, i))) continue;
    const std::int32_t n = d.cornerCount(i);
    if (n < 1) continue;
    PlotPen(Narrow(d.corners(1, i)), 0);
    for (std::int32_t v = 1; v <= n; ++v) PlotPen(Narrow(d.corners(v, i)), 1);
    PlotPen(Narrow(d.corners(1, i)), 1);
    if (IsTrue(d.drawCircles) && d.omega(i) != 0.0)
      DrawCircleAt(Narrow(d.position(i)), static_cast<float>(BwTableSet.r0 / d.omega(i)));
  }
}

}  // namespace engine
