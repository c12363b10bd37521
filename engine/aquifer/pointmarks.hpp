// Per-polygon point marks and caches: cache A remembers, per polygon, a point that lies at a vertex,
// cache B a point that lies on a side. The solver marks the polygons at whose vertex or side its
// control point lies before it assembles that point's row and clears the marks after it; while any
// mark is set the kernels' own clearing (BnCacheClearA/B) leaves the caches alone. Points compare
// exactly.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/aquifer/polygon.hpp"
#include "engine/shell/core.hpp"

namespace engine {

struct BnPointCacheData {
  Table1<std::int32_t, kMaxPolygons> cacheAFlag{};  // truth value or a caller's flag value
  Table1<std::complex<double>, kMaxPolygons> cacheAPoint{};
  Table1<std::int32_t, kMaxPolygons> cacheASide{};  // vertex number, count + 1 stored as 1
  Table1<Lf, kMaxPolygons> cacheAMark{};
  Table1<Lf, kMaxPolygons> cacheBFlag{};
  Table1<std::complex<double>, kMaxPolygons> cacheBPoint{};
  Table1<std::int32_t, kMaxPolygons> cacheBSide{};  // side number as given
  Table1<Lf, kMaxPolygons> cacheBMark{};
};
// Evaluation cache, thread_local: each thread evaluating the field keeps its own, and the solver's
// marks live on the thread that assembles. Lives for the thread; not touched by the polygon resets
// (an entry answers only for its own point).
extern thread_local BnPointCacheData BnPointCache;

void BnCachePutA(std::int32_t flag, std::complex<double> z, std::int32_t side, std::int32_t n);
std::int32_t BnCacheGetA(std::complex<double> z, std::int32_t n);
std::int32_t BnCacheMatchA(std::complex<double> z, std::int32_t side, std::int32_t n);
void BnCachePutB(std::complex<double> z, std::int32_t side, std::int32_t n);
Lf BnCacheGetB(std::complex<double> z, std::int32_t n);
Lf BnCacheMatchB(std::complex<double> z, std::int32_t side, std::int32_t n);
// Clear every cache A (B) flag unless some polygon carries a mark of that cache.
void BnCacheClearA();
void BnCacheClearB();
// Marks every polygon at whose vertex (within its node tolerance) or on whose side (|Re Z| < 1,
// |Im Z| below its side tolerance) z lies; the last matching vertex and side win.
void BnMarkPoint(std::complex<double> z);
void BnMarksClear();
// The first side (polygons and sides in order) whose ends lie within dist of z1 and z2: put z into
// its cache B / answer as BnCacheGetB for it (0 when none). Without a match side and n are left one
// past the last ones scanned.
void BnCachePutBySegment(std::complex<double> z, std::complex<double> z1, std::complex<double> z2, double dist,
                         std::int32_t& side, std::int32_t& n);
Lf BnCacheGetBySegment(std::complex<double> z, std::complex<double> z1, std::complex<double> z2, double dist,
                       std::int32_t& side, std::int32_t& n);

// Names used by the solver's assembly.
inline void BnMarkControlPoint(std::complex<double> z) { BnMarkPoint(z); }
inline void BnClearControlPoint() { BnMarksClear(); }

}  // namespace engine
