// Segment crossings, polygon nesting, shared sides and the intersection polygon of two stored
// polygons. All tests work in the local coordinates of sides with the tolerance tolDouble, so that
// touching at a vertex or running along a side is decided the same way everywhere.
//
// Two crossing rules:
//   proper crossing  (BnSegmentsCross, BnSegmentCrossesPolygon, the outer pass of BnPolygonsCross):
//                    touching at an end of either segment is no crossing
//   touch resolution (BnSideCrossing, BnSegmentCrossesSide, BnFirstCrossing): the segment a-b comes
//                    with aPrev and bNext of its own path and the side with its neighbours, so that
//                    a path passing through a vertex or an end lying on a side counts exactly once
//                    when it goes through and not at all when it only touches
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] IntersectionTable
//   [SECTION] Crossings
//   [SECTION] Relations
//   [SECTION] Intersection polygon
#pragma once

#include <complex>
#include <cstdint>

#include "engine/aquifer/polygon.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kMaxIsectVertices = 100;  // vertices of one traced intersection piece

namespace polycross_msg {
inline constexpr const char* kIsectFailed = "+++intersecting polygon could not be determined+++";
}  // namespace polycross_msg

// [SECTION] IntersectionTable
struct IntersectionTableData {
  Table1<std::complex<double>, kMaxIsectVertices> isectVertex{};  // counter-clockwise as traced
  std::int32_t isectCount = 0;
  Table1<Lf, kMaxPolygonVertices> isectVisited{};  // vertices of the first polygon already traced
};
// Tables and settings of aquifer/polycross.cpp; lives for the process; the caller clears isectVisited
// (BnIsectFlagsClear) before a new pair.
extern IntersectionTableData IntersectionTable;

// [SECTION] Crossings
// Segment a-b crosses segment c-d properly; p the crossing (0 when none).
Lf BnSegmentsCross(std::complex<double> a, std::complex<double> b, std::complex<double> c, std::complex<double> d,
                   std::complex<double>& p);
// a-b (path neighbours aPrev, bNext) crosses side i of polygon q under the touch rules; p the crossing.
Lf BnSideCrossing(std::complex<double> a, std::complex<double> b, std::complex<double> aPrev,
                  std::complex<double> bNext, std::int32_t i, std::int32_t q, std::complex<double>& p);
Lf BnSegmentCrossesSide(std::complex<double> a, std::complex<double> b, std::complex<double> aPrev,
                        std::complex<double> bNext, std::int32_t i, std::int32_t q, std::complex<double>& p);
// The counted crossing of a-b with the sides of q nearest to a (a tie goes to the lower side): p
// and the side j. FALSE, p and j unchanged, when no side is crossed.
Lf BnFirstCrossing(std::complex<double> a, std::complex<double> b, std::complex<double> aPrev,
                   std::complex<double> bNext, std::complex<double>& p, std::int32_t& j, std::int32_t q);
Lf BnSegmentCrossesPolygon(std::complex<double> a, std::complex<double> b, std::int32_t n);
// i, i - m or i + m lies in lo - 1 .. hi + 1.
Lf BnIndexNear(std::int32_t i, std::int32_t m, std::int32_t lo, std::int32_t hi);
// Every vertex of p equals every vertex of q (both with vertices).
Lf BnSameVertices(std::int32_t p, std::int32_t q);

// [SECTION] Relations
// TRUE when polygon p lies inside polygon q; crosses TRUE when a side of p crosses a side of q.
Lf BnPolygonsCross(std::int32_t p, std::int32_t q, Lf& crosses);
// TRUE when the insides of p and q meet and neither polygon holds the other: a side of each runs
// through the inside of the other. Polygons side by side, sharing sides or vertices, and polygons
// nested (touching or not) do not overlap. A side running no farther than slack inside the other
// polygon does not count.
Lf BnPolygonsOverlap(std::int32_t p, std::int32_t q, double slack = 0.0);
// TRUE when z1-z2 runs along a side of polygon n over more than tolDouble (in local units): i that
// side, along/against the direction of z1-z2 relative to it, length the shared length, area
// BnSignedArea(n). A failed search leaves i at the last side and along/against describing it.
Lf BnSharedSide(std::complex<double> z1, std::complex<double> z2, std::int32_t& i, std::int32_t n, Lf& along,
                Lf& against, double& length, double& area);
// One doublet element per side of polygon n with the settings a, b, c and b x c.
void BnDoubletsAlong(std::int32_t n, std::int32_t a, std::int32_t b, std::int32_t c);

// [SECTION] Intersection polygon
// Traces one piece of the region common to p and q into the table. found: the table holds a closed
// piece; done FALSE: a piece was traced and a vertex of p is still unvisited, so the caller raises
// pieces and calls again.
void BnIntersect(std::int32_t& pieces, std::int32_t p, std::int32_t q, Lf& found, Lf& done);
std::int32_t BnIsectCount();
void BnIsectVertex(std::complex<double>& z, std::int32_t i);
void DrawIsectPolygon();
void BnIsectFlagsClear();

// Names used by the variable-strength area elements.
inline void BnIsectReset() { BnIsectFlagsClear(); }
inline void BnIsectDraw() { DrawIsectPolygon(); }

}  // namespace engine
