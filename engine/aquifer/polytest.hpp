// Point-in-polygon and near-segment tests.
//
// Local coordinate of z for the side z1-z2: Z = (2z - z1 - z2)/(z2 - z1), -1 at z1, +1 at z2, Im Z > 0
// left of the side; |Im Z| is the distance from the side's line in half side lengths. Winding sum
// S = sum over the sides of log((Z - 1)/(Z + 1)): Im S is about +-2 pi inside, about 0 outside.
//
// The tests differ on purpose:
//   PointInPolygon      stored polygon; box pre-test (below-left or above-right of the box beyond
//                       the vertex tolerance's reach), left-of-every-side shortcut, vertex tests
//                       |Z -+ 1| <= tol, |Im S| > 6.2f; no vertices: TRUE
//   PointInVertexListD  double list; no box; strict vertex tests (< tolDouble); a side with equal
//                       ends uses Z = (|z - z1|, 0); empty list: TRUE
//   PointInVertexList   single precision throughout; no shortcut; strict tests against tolSingle;
//                       empty list: FALSE
//   PointOutsidePolygon every Z moved by i 10 tol into the polygon; outside when |Im S| < 0.1
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

namespace polytest_msg {
// Ray casting gave up (error channel, two lines): line 1 + the count I4 + line 1 tail, line 2.
inline constexpr const char* kUndecided1 = "+++routine ";  // + routine name
inline constexpr const char* kUndecided2 = " could not decide within ";  // + I4 (19)
inline constexpr const char* kUndecided3 = " tries ";
// Line 2: "whether point is inside boundary. process aborted;" and " errors may result+++".
inline constexpr const char* kUndecided4 = "whether point is inside boundary. process aborted; errors may result+++";
}  // namespace polytest_msg

// z inside stored polygon n, or within tol (in half side lengths) of one of its vertices.
Lf PointInPolygon(std::complex<double> z, std::int32_t n, double tol);
// z outside stored polygon n even when moved a little into it (a point on the boundary is inside).
Lf PointOutsidePolygon(std::complex<double> z, std::int32_t n, double tol);
// vertices[0..m-1], closed by the side back to the first.
Lf PointInVertexListD(std::complex<double> z, std::int32_t m, const std::complex<double>* vertices);
Lf PointInVertexList(std::complex<float> z, std::int32_t m, const std::complex<float>* vertices);
// Form with a fourth argument that is not read (the area elements pass one).
inline Lf PointInVertexList(std::complex<float> z, std::int32_t m, const std::complex<float>* vertices, float) {
  return PointInVertexList(z, m, vertices);
}
// z within maxDist of segment z1-z2 (beyond its ends never): zNear the foot of the perpendicular
// (z1 for a segment of length 0), dist the distance (left unchanged for a point beyond the ends).
Lf PointNearSegment(std::complex<double> z, std::complex<double> z1, std::complex<double> z2,
                    std::complex<double>& zNear, double& dist, double maxDist);
// Centre (mean vertex), outer radius (farthest vertex) and inner radius (nearest side line) of a
// list; m < 1 gives centre 0 and leaves the radii alone.
void VertexListRadii(std::complex<float>& centre, float& inner, float& outer, std::int32_t m,
                     const std::complex<float>* vertices);
inline void PolygonCentreRadii(std::complex<float>& centre, float& inner, float& outer, std::int32_t m,
                               const std::complex<float>* vertices) {
  VertexListRadii(centre, inner, outer, m, vertices);
}
// Inside by ray casting over 18 fixed directions; a point on a side answers !onBoundaryOutside.
Lf lfbninside(std::complex<float> z, std::int32_t m, const std::complex<float>* vertices, Lf onBoundaryOutside);
Lf lfbnbnind(std::complex<double> z, std::int32_t n, Lf onBoundaryOutside);

namespace detail {
// PointInPolygon without its far-box reject: the plain sequence of tests, for checks of the reject.
Lf PointInPolygonPlain(std::complex<double> z, std::int32_t n, double tol);
}  // namespace detail

}  // namespace engine
