// Per-polygon point marks and caches.
#include "engine/aquifer/pointmarks.hpp"

#include <cmath>

#include "engine/numerics/polynomial.hpp"

namespace engine {

// Holds, per polygon and per thread, the last point recorded at a vertex (A) or on a side (B). A
// lookup answers with the stored flag, and only for an exactly equal point. BnMarkPoint fills both
// caches by testing a point against the stored polygons and also sets marks, which make the
// matching clear function do nothing until BnMarksClear drops them. The put functions set no mark,
// so their entries last only until the next clear that no mark blocks.
thread_local BnPointCacheData BnPointCache;

namespace {

// The tables are 1-based; with a number outside them the put functions store nothing and the
// lookups answer 0.
bool InTable(std::int32_t n) { return n >= 1 && n <= kMaxPolygons; }

// Folds the closing index onto the first vertex: with 4 vertices, 5 becomes 1 and 1 to 4 stay.
std::int32_t NormalSide(std::int32_t side, std::int32_t n) { return side == BnVertexCount(n) + 1 ? 1 : side; }

// Scan for the first side whose ends lie within dist of z1 and z2; true when found.
bool FindSide(std::complex<double> z1, std::complex<double> z2, double dist, std::int32_t& side,
              std::int32_t& n) {
  const std::int32_t count = BnPolygonCount();
  // With no polygons stored, n comes back as 1 and side is not written.
  for (n = 1; n <= count; ++n) {
    const std::int32_t m = BnVertexCount(n);
    for (side = 1; side <= m; ++side) {
      std::complex<double> a, b;
      BnVertexD(a, side, n);
      BnVertexD(b, side + 1, n);
      // Ends are paired in order, so a segment running against the side's direction does not match
      // it.
      if (std::abs(z1 - a) < dist && std::abs(z2 - b) < dist) return true;
    }
  }
  return false;
}

}  // namespace

void BnCachePutA(std::int32_t flag, std::complex<double> z, std::int32_t side, std::int32_t n) {
  if (!InTable(n)) return;
  BnPointCache.cacheAFlag(n) = flag;
  BnPointCache.cacheAPoint(n) = z;
  BnPointCache.cacheASide(n) = NormalSide(side, n);
}

std::int32_t BnCacheGetA(std::complex<double> z, std::int32_t n) {
  if (!InTable(n)) return 0;
  return z == BnPointCache.cacheAPoint(n) ? BnPointCache.cacheAFlag(n) : 0;
}

std::int32_t BnCacheMatchA(std::complex<double> z, std::int32_t side, std::int32_t n) {
  if (!InTable(n)) return 0;
  const BnPointCacheData& c = BnPointCache;
  return (z == c.cacheAPoint(n) && NormalSide(side, n) == c.cacheASide(n)) ? c.cacheAFlag(n) : 0;
}

void BnCachePutB(std::complex<double> z, std::int32_t side, std::int32_t n) {
  if (!InTable(n)) return;
  BnPointCache.cacheBFlag(n) = kTrue;
  BnPointCache.cacheBPoint(n) = z;
  // Unlike cache A the side is not folded, so BnCacheMatchB needs the same number that was put.
  BnPointCache.cacheBSide(n) = side;
}

Lf BnCacheGetB(std::complex<double> z, std::int32_t n) {
  if (!InTable(n)) return kFalse;
  return z == BnPointCache.cacheBPoint(n) ? BnPointCache.cacheBFlag(n) : kFalse;
}

Lf BnCacheMatchB(std::complex<double> z, std::int32_t side, std::int32_t n) {
  if (!InTable(n)) return kFalse;
  const BnPointCacheData& c = BnPointCache;
  return (z == c.cacheBPoint(n) && side == c.cacheBSide(n)) ? c.cacheBFlag(n) : kFalse;
}

void BnCacheClearA() {
  BnPointCacheData& c = BnPointCache;
  const std::int32_t count = BnPolygonCount();
  // All marks are checked before any flag is cleared; in a single loop, a mark on polygon 3 would
  // be found only after 1 and 2 had lost their flags.
  for (std::int32_t n = 1; n <= count; ++n) {
    if (IsTrue(c.cacheAMark(n))) return;
  }
  for (std::int32_t n = 1; n <= count; ++n) c.cacheAFlag(n) = 0;
}

void BnCacheClearB() {
  BnPointCacheData& c = BnPointCache;
  const std::int32_t count = BnPolygonCount();
  for (std::int32_t n = 1; n <= count; ++n) {
    if (IsTrue(c.cacheBMark(n))) return;
  }
  for (std::int32_t n = 1; n <= count; ++n) c.cacheBFlag(n) = kFalse;
}

void BnMarkPoint(std::complex<double> z) {
  BnPointCacheData& c = BnPointCache;
  const std::int32_t count = BnPolygonCount();
  for (std::int32_t n = 1; n <= count; ++n) {
    c.cacheAMark(n) = kFalse;
    c.cacheBMark(n) = kFalse;
    c.cacheAFlag(n) = 0;
    c.cacheBFlag(n) = kFalse;
    const double nodeTol = PolygonStore.nodeTolerance(n);
    const double sideTol = PolygonStore.sideTolerance(n);
    const std::int32_t m = BnVertexCount(n);
    for (std::int32_t i = 1; i <= m; ++i) {
      std::complex<double> a, b;
      BnVertexD(a, i, n);
      BnVertexD(b, i + 1, n);
      if (std::abs(z - a) < nodeTol) {
        c.cacheAFlag(n) = kTrue;
        c.cacheAMark(n) = kTrue;
        c.cacheAPoint(n) = z;
        c.cacheASide(n) = i;
      }
      std::complex<double> Z;
      ZLocalD(Z, z, a, b);
      // Local coordinates put a at -1 and b at +1, so sideTol is relative to half the side's
      // length: for a side from 0 to 10, z = 5 + 0.01i gives Z = 0.002i.
      if (std::abs(Z.real()) < 1.0 && std::abs(Z.imag()) < sideTol) {
        c.cacheBFlag(n) = kTrue;
        c.cacheBMark(n) = kTrue;
        c.cacheBPoint(n) = z;
        c.cacheBSide(n) = i;
      }
    }
  }
}

void BnMarksClear() {
  BnPointCacheData& c = BnPointCache;
  const std::int32_t count = BnPolygonCount();
  for (std::int32_t n = 1; n <= count; ++n) {
    // Points and sides stay behind; a zero flag is enough to make lookups answer 0.
    c.cacheAFlag(n) = 0;
    c.cacheAMark(n) = kFalse;
    c.cacheBFlag(n) = kFalse;
    c.cacheBMark(n) = kFalse;
  }
}

void BnCachePutBySegment(std::complex<double> z, std::complex<double> z1, std::complex<double> z2, double dist,
                         std::int32_t& side, std::int32_t& n) {
  if (FindSide(z1, z2, dist, side, n)) BnCachePutB(z, side, n);
}

Lf BnCacheGetBySegment(std::complex<double> z, std::complex<double> z1, std::complex<double> z2, double dist,
                       std::int32_t& side, std::int32_t& n) {
  if (!FindSide(z1, z2, dist, side, n)) return kFalse;
  // The side found only selects the polygon; a point cached on another side of n answers too.
  return BnCacheGetB(z, n);
}

}  // namespace engine
