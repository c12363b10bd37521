// Inside tests, near-segment test, radii and ray casting.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polytest.hpp"
#include "polygon_support.hpp"

namespace polytest_test {

using namespace engine;
using namespace polytest_support;
using Cf = std::complex<float>;

// [SECTION] PointInPolygon
enum Poly : std::int32_t { kSquare = 1, kLShape = 2, kEnteredCw = 3 };

// The order of these calls must follow the values of Poly, since the tests use those as polygon
// numbers. It also needs an empty store, or the numbers would start higher.
void StoreThree() {
  Store({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "SQUARE");
  Store({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, "L");
  Store({{10, 10}, {10, 12}, {14, 12}, {14, 10}}, "CW");  // clockwise as entered
}

struct InsideCase {
  const char* name;
  Poly polygon;
  Cd z;
  // Measured relative to half the length of a side, not in absolute units. On the unit square an
  // offset of 1e-7 in x and y is a distance of about 2.8e-7 half sides: within 1e-5, but not
  // within 1e-9.
  double tol;
  bool inside;
};

class Inside : public testing::TestWithParam<InsideCase> {};

TEST_P(Inside, PointInPolygon) {
  StoreThree();
  const auto& c = GetParam();
  EXPECT_EQ(IsTrue(PointInPolygon(c.z, c.polygon, c.tol)), c.inside);
  // The plain test works without the far-box reject, so each case has to hold with and without
  // that shortcut.
  EXPECT_EQ(IsTrue(detail::PointInPolygonPlain(c.z, c.polygon, c.tol)), c.inside);
}

// A point exactly on a vertex is inside even with tolerance 0, as the comparison is not strict.
// BeyondCornerOutsideTol lies about 2.8e-5 half sides from the corner, just over its 1e-5. Number
// 7 is not stored and reads as a polygon without vertices, which contains the whole plane.
INSTANTIATE_TEST_SUITE_P(
    Points, Inside,
    testing::Values(
        InsideCase{"SquareCentre", kSquare, {0.5, 0.5}, 1e-5, true},
        InsideCase{"SquareRight", kSquare, {1.5, 0.5}, 1e-5, false},
        InsideCase{"SquareOnSide", kSquare, {1.0, 0.5}, 1e-5, true},
        InsideCase{"SquareOnVertex", kSquare, {1.0, 1.0}, 0.0, true},
        InsideCase{"NearVertexWithinTol", kSquare, {1 + 1e-7, 1 + 1e-7}, 1e-5, true},
        InsideCase{"NearVertexWithoutTol", kSquare, {1 + 1e-7, 1 + 1e-7}, 1e-9, false},
        InsideCase{"NearVertexBelowRight", kSquare, {1 + 1e-7, -1e-7}, 1e-5, true},
        // Every corner of the box keeps the vertex tolerance.
        InsideCase{"NearVertexBelowLeft", kSquare, {-1e-7, -1e-7}, 1e-5, true},
        InsideCase{"NearVertexLeftAboveBottom", kSquare, {-1e-7, 1e-7}, 1e-5, true},
        InsideCase{"BeyondCornerOutsideTol", kSquare, {1 + 1e-5, 1 + 1e-5}, 1e-5, false},
        InsideCase{"BelowLeftOfBox", kSquare, {-0.5, -0.5}, 1e-5, false},
        InsideCase{"LeftOfBoxMidHeight", kSquare, {-0.5, 0.5}, 1e-5, false},
        InsideCase{"FarAway", kSquare, {40.0, -3.0}, 1e-5, false},
        InsideCase{"LInArm", kLShape, {1.5, 0.5}, 1e-5, true},
        InsideCase{"LInCorner", kLShape, {0.5, 0.5}, 1e-5, true},
        InsideCase{"LInNotch", kLShape, {1.5, 1.5}, 1e-5, false},
        InsideCase{"LOnReflexVertex", kLShape, {1.0, 1.0}, 1e-5, true},
        InsideCase{"LJustInsideNotchEdge", kLShape, {0.999, 1.5}, 1e-5, true},
        InsideCase{"LJustOutsideNotchEdge", kLShape, {1.001, 1.5}, 1e-5, false},
        InsideCase{"CwInside", kEnteredCw, {12, 11}, 1e-5, true},
        InsideCase{"CwOutside", kEnteredCw, {15, 11}, 1e-5, false},
        InsideCase{"UnknownPolygonHasNoVertices", Poly(7), {0.5, 0.5}, 1e-5, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The far-box reject never changes an answer: random points around and far from spiky, thin and
// reflex polygons, with tolerances up to large ones.
TEST(PointInPolygon, FarBoxRejectAgreesWithPlainTest) {
  Store({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  Store({{0, 0}, {100, 0}, {100, 1e-6}, {0, 1e-6}});
  Store({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  Store({{0, 0}, {1000, 1e-9}, {0, 1}});  // a needle
  Store({{-5e5, 3e6}, {-4e5, 3e6}, {-4e5, 3.1e6}, {-4.5e5, 3.05e6}, {-5e5, 3.1e6}});
  // A fixed seed, so a failure can be repeated with the same build.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double tols[] = {0.0, 1e-8, 1e-5, 0.1, 3.0};
  for (std::int32_t n = 1; n <= BnPolygonCount(); ++n) {
    const PolygonStoreData& s = PolygonStore;
    const Cd lo(s.boxXMin(n), s.boxYMin(n)), hi(s.boxXMax(n), s.boxYMax(n));
    const Cd mid = 0.5 * (lo + hi);
    // Takes the larger extent, so the strip that is only 1e-6 high still gets points spread over
    // its whole length and beyond.
    const double size = std::max(hi.real() - lo.real(), hi.imag() - lo.imag());
    for (int k = 0; k < 20000; ++k) {
      // The exponent runs from -3 to 3, so the points range from a thousandth of the box size
      // around its middle to a thousand box sizes away. That covers both the points that the box
      // rejects and those that need the full test.
      const double scale = size * std::pow(10.0, 3.0 * unit(rng));
      // The order in which the two arguments draw their numbers is unspecified, so another
      // compiler may test other points. The comparison does not depend on it.
      const Cd z = mid + Cd(unit(rng), unit(rng)) * scale;
      // Cycles through the five tolerances, which gives 4000 points for each one and polygon.
      const double tol = tols[k % 5];
      ASSERT_EQ(PointInPolygon(z, n, tol), detail::PointInPolygonPlain(z, n, tol))
          << "polygon " << n << " point " << z << " tol " << tol;
    }
  }
}

// Points on a side or a vertex are not outside. (1.5, 1.5) lies within the bounding box of the L
// but in its notch, so the box alone cannot answer it.
TEST(PointOutsidePolygon, BoundaryCountsAsInside) {
  StoreThree();
  EXPECT_FALSE(IsTrue(PointOutsidePolygon({0.5, 0.5}, kSquare, 1e-7)));
  EXPECT_FALSE(IsTrue(PointOutsidePolygon({1.0, 0.5}, kSquare, 1e-7)));
  EXPECT_FALSE(IsTrue(PointOutsidePolygon({1.0, 1.0}, kSquare, 1e-7)));
  EXPECT_TRUE(IsTrue(PointOutsidePolygon({1.5, 0.5}, kSquare, 1e-7)));
  EXPECT_TRUE(IsTrue(PointOutsidePolygon({1.5, 1.5}, kLShape, 1e-7)));
  EXPECT_TRUE(IsTrue(PointOutsidePolygon({-1, -1}, kSquare, 1e-7)));
}

// [SECTION] Vertex lists
struct ListCase {
  const char* name;
  std::vector<Cd> list;
  Cd z;
  bool insideD;  // PointInVertexListD
  bool insideS;  // PointInVertexList
};

class VertexList : public testing::TestWithParam<ListCase> {};

// The expected answers are separate for the two precisions, because the default tolerances differ
// and an empty list is treated differently.
TEST_P(VertexList, DoubleAndSingle) {
  const auto& c = GetParam();
  std::vector<Cf> single;
  for (const Cd& v : c.list) single.push_back(Cf(static_cast<float>(v.real()), static_cast<float>(v.imag())));
  const Cf zs(static_cast<float>(c.z.real()), static_cast<float>(c.z.imag()));
  const auto m = static_cast<std::int32_t>(c.list.size());
  EXPECT_EQ(IsTrue(PointInVertexListD(c.z, m, c.list.data())), c.insideD);
  EXPECT_EQ(IsTrue(PointInVertexList(zs, m, single.data())), c.insideS);
  // A tolerance of 0 must give the same answers as leaving it out. NearVertexSingleOnly shows that
  // it is not taken literally: its point lies outside the L and would not count as inside without
  // a tolerance.
  EXPECT_EQ(IsTrue(PointInVertexList(zs, m, single.data(), 0.0f)), c.insideS);
}

const std::vector<Cd> kSq{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<Cd> kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// An empty list contains every point for the double test and none for the single one. At (2, 1)
// the sides have length 1, so an offset of 2e-4 in x and y is about 5.7e-4 half sides: inside the
// single tolerance of 1e-3, outside the double one of 1e-8. An offset of 2e-3 gives 5.7e-3 and
// fails both.
INSTANTIATE_TEST_SUITE_P(
    Lists, VertexList,
    testing::Values(
        ListCase{"EmptyList", {}, {0.5, 0.5}, true, false},
        ListCase{"Centre", kSq, {0.5, 0.5}, true, true},
        ListCase{"Outside", kSq, {1.5, 0.5}, false, false},
        ListCase{"LNotch", kL, {1.5, 1.5}, false, false},
        ListCase{"LArm", kL, {1.5, 0.5}, true, true},
        // Within 1e-8 of a vertex only in double; within 1e-3 (local units) also in single.
        ListCase{"NearVertexDouble", kSq, {1 + 2e-9, 1 + 2e-9}, true, true},
        ListCase{"NearVertexSingleOnly", kL, {2 + 2e-4, 1 + 2e-4}, false, true},
        ListCase{"AwayFromBoth", kL, {2 + 2e-3, 1 + 2e-3}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VertexListD, RepeatedVertexStillAnswersAwayFromIt) {
  // The repeated (4, 0) makes a side of length zero, which has no direction and no half length to
  // measure in. Points away from it must still get the answers of the plain square.
  const std::vector<Cd> sq{{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}};
  EXPECT_TRUE(IsTrue(PointInVertexListD({2, 2}, 5, sq.data())));
  EXPECT_FALSE(IsTrue(PointInVertexListD({6, 2}, 5, sq.data())));
  EXPECT_FALSE(IsTrue(PointInVertexListD({2, -2}, 5, sq.data())));
}

// (4.5, 0) lies exactly tol = 0.25 half sides from the vertex (4, 0) of both its sides: the list test
// is strict, the stored-polygon test is not.
TEST(VertexListD, StrictWhereStoredPolygonIsNot) {
  // PointInVertexListD takes its tolerance from here, while PointInPolygon is given the same 0.25
  // as an argument.
  PolygonStore.tolDouble = 0.25;
  const std::vector<Cd> sq{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  Store({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  // The sides have length 4, so the distance 0.5 is 0.5 / 2 = 0.25, equal to the tolerance without
  // rounding. At (4.49, 0) it is 0.245, and the list test accepts it too.
  EXPECT_FALSE(IsTrue(PointInVertexListD({4.5, 0}, 4, sq.data())));
  EXPECT_TRUE(IsTrue(PointInPolygon({4.5, 0}, 1, 0.25)));
  EXPECT_TRUE(IsTrue(PointInVertexListD({4.49, 0}, 4, sq.data())));
}

// [SECTION] Near segment and radii
TEST(PointNearSegment, FootDistanceAndEnds) {
  Cd near(-9, -9);
  double dist = -1;
  EXPECT_TRUE(IsTrue(PointNearSegment({1, 0.5}, {0, 0}, {4, 0}, near, dist, 1.0)));
  EXPECT_EQ(near, Cd(1, 0));
  EXPECT_DOUBLE_EQ(dist, 0.5);
  // The foot (1, 0) lies on the segment, so the distance is still reported although 2 exceeds the
  // limit of 1.
  EXPECT_FALSE(IsTrue(PointNearSegment({1, 2}, {0, 0}, {4, 0}, near, dist, 1.0)));
  EXPECT_DOUBLE_EQ(dist, 2.0);
  dist = -1;
  // The foot falls 0.0001 past the end, so the answer is no although the end itself is well within
  // the limit: the ends are not rounded off.
  EXPECT_FALSE(IsTrue(PointNearSegment({4.0001, 0}, {0, 0}, {4, 0}, near, dist, 1.0)));
  EXPECT_EQ(dist, -1);  // beyond the end: unchanged
  // A segment of length zero is treated as a point, with that point as the foot and the plain
  // distance to it.
  EXPECT_TRUE(IsTrue(PointNearSegment({3, 4.5}, {3, 4}, {3, 4}, near, dist, 1.0)));
  EXPECT_EQ(near, Cd(3, 4));
  EXPECT_DOUBLE_EQ(dist, 0.5);
  EXPECT_FALSE(IsTrue(PointNearSegment({3, 6}, {3, 4}, {3, 4}, near, dist, 1.0)));
}

// The centre is (2, 1). The outer radius reaches the corners, sqrt(2 * 2 + 1 * 1) = sqrt(5), and
// the inner one the nearest sides, the two long ones at distance 1.
TEST(VertexListRadii, RectangleClosedForm) {
  const std::vector<Cf> r{{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  Cf centre;
  float inner = -1, outer = -1;
  VertexListRadii(centre, inner, outer, 4, r.data());
  EXPECT_EQ(centre, Cf(2, 1));
  EXPECT_FLOAT_EQ(outer, std::sqrt(5.0f));
  EXPECT_FLOAT_EQ(inner, 1.0f);
  inner = outer = -1;
  // With no vertices the centre becomes zero and the inner radius keeps its old value, so a caller
  // has to set the radii beforehand.
  PolygonCentreRadii(centre, inner, outer, 0, r.data());
  EXPECT_EQ(centre, Cf(0, 0));
  EXPECT_EQ(inner, -1);
}

// [SECTION] Ray casting
TEST(RayCasting, InsideOutsideAndBoundary) {
  OpenConsole();
  StoreThree();
  const std::vector<Cf> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  EXPECT_TRUE(IsTrue(lfbninside({0.5, 1.5}, 6, l.data(), kFalse)));
  EXPECT_FALSE(IsTrue(lfbninside({1.5, 1.5}, 6, l.data(), kFalse)));
  // On the bottom side the last argument decides: with kFalse a boundary point counts as inside,
  // with kTrue it does not.
  EXPECT_TRUE(IsTrue(lfbninside({1.5, 0.0}, 6, l.data(), kFalse)));
  EXPECT_FALSE(IsTrue(lfbninside({1.5, 0.0}, 6, l.data(), kTrue)));
  // lfbnbnind takes the number of a stored polygon where lfbninside takes a vertex list. The first
  // two points repeat those tested on the list above.
  EXPECT_TRUE(IsTrue(lfbnbnind({0.5, 1.5}, kLShape, kFalse)));
  EXPECT_FALSE(IsTrue(lfbnbnind({1.5, 1.5}, kLShape, kFalse)));
  EXPECT_TRUE(IsTrue(lfbnbnind({12, 11}, kEnteredCw, kFalse)));
  // No recorded line means that every call above reached a decision, so none of the false answers
  // stands for giving up.
  EXPECT_TRUE(Errors().empty());
}

TEST(RayCasting, UndecidedMessageOnTwoLines) {
  OpenConsole();
  // With a tolerance above every side's cross product with the rays, every direction gives up.
  PolygonStore.tolSingle = 10.0f;
  const std::vector<Cf> sq{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The point is the centre of the square, yet the answer is false. An undecided call returns the
  // same value as a point outside, and only the recorded lines tell the two apart.
  EXPECT_FALSE(IsTrue(lfbninside({0.5, 0.5}, 4, sq.data(), kFalse)));
  // One report takes two lines, and the number of tries stands in a field of fixed width, hence
  // the extra blanks before 19.
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[0], "+++routine lfbninside could not decide within   19 tries");
  EXPECT_EQ(Errors()[1], "whether point is inside boundary. process aborted; errors may result+++");
}

}  // namespace polytest_test
