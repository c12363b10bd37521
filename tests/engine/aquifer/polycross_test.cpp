// Segment crossings, nesting, shared sides and the intersection polygon.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "engine/aquifer/polycross.hpp"
#include "engine/aquifer/polygon.hpp"
#include "polygon_support.hpp"

namespace polycross_test {

using namespace engine;
using namespace polytest_support;

// [SECTION] Segments
struct SegmentCase {
  // Becomes the suffix of the test name through the lambda at the end of the INSTANTIATE block, so
  // it must be unique in its list and hold only letters, digits and underscores.
  const char* name;
  Cd a, b, c, d;
  bool cross;
  // Expected crossing point. Cases without a crossing expect (0, 0), because the call sets its
  // output to zero then.
  Cd p;
};

class Segments : public testing::TestWithParam<SegmentCase> {};

TEST_P(Segments, ProperCrossing) {
  const auto& k = GetParam();
  // Starts at a point no case expects, so a call that returns without writing p fails in the cases
  // without a crossing too.
  Cd p(-9, -9);
  EXPECT_EQ(IsTrue(BnSegmentsCross(k.a, k.b, k.c, k.d, p)), k.cross);
  EXPECT_NEAR(std::abs(p - k.p), 0.0, 1e-14);
}

// Only a crossing strictly inside both segments counts; a shared end, an end on the other segment
// and an overlap all give false. In LinesCrossBeyond the lines y = x and y = 3 - x meet at (1.5,
// 1.5), past the end (1, 1) of the first segment and before the start (3, 0) of the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, Segments,
    testing::Values(SegmentCase{"X", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
                    SegmentCase{"MeetAtEnds", {0, 0}, {1, 1}, {1, 1}, {2, 0}, false, {0, 0}},
                    SegmentCase{"EndsOnOther", {0, 0}, {1, 1}, {0, 2}, {2, 0}, false, {0, 0}},
                    SegmentCase{"OtherEndsOnThis", {0, 2}, {1, 1}, {-1, -1}, {3, 3}, false, {0, 0}},
                    SegmentCase{"OverlapOnOneLine", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {0, 0}},
                    SegmentCase{"Parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {0, 0}},
                    SegmentCase{"LinesCrossBeyond", {0, 0}, {1, 1}, {3, 0}, {4, -1}, false, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The path is given as its segment a to b plus the point before a and the point after b. These
// neighbours settle the cases in which an end or a vertex lies exactly on the boundary. The
// literal polygon number 1 needs a store that is empty when the test starts.
TEST(Segments, TouchRulesAtAVertexOfThePolygon) {
  Store({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  Cd p;
  std::int32_t j = 0;
  // A path leaving the polygon through vertex (4, 0) crosses once: on side 2 at its start vertex,
  // not on side 1 at its end vertex.
  ASSERT_TRUE(IsTrue(BnFirstCrossing({3, 1}, {5, -1}, {2, 2}, {6, -2}, p, j, 1)));
  EXPECT_EQ(j, 2);
  EXPECT_NEAR(std::abs(p - Cd(4, 0)), 0.0, 1e-14);
  // A path that only touches the vertex from outside does not cross.
  EXPECT_FALSE(IsTrue(BnFirstCrossing({3, -1}, {5, 1}, {2, -2}, {6, 2}, p, j, 1)));
  // A segment ending on side 1 crosses when the path goes on inside, not when it turns back.
  EXPECT_TRUE(IsTrue(BnSideCrossing({2, -1}, {2, 0}, {2, -2}, {2, 1}, 1, 1, p)));
  // The segment ends at (2, 0) on side 1, so that end is itself the crossing point. Only the next
  // path point differs between the two calls: (2, 1) lies inside the square, (3, -1) outside.
  EXPECT_EQ(p, Cd(2, 0));
  EXPECT_FALSE(IsTrue(BnSideCrossing({2, -1}, {2, 0}, {2, -2}, {3, -1}, 1, 1, p)));
  // Of two sides crossed, the crossing nearest to a wins.
  ASSERT_TRUE(IsTrue(BnFirstCrossing({-1, 2}, {5, 2}, {-2, 2}, {6, 2}, p, j, 1)));
  // The segment meets side 4 at (0, 2), distance 1 from a, and side 2 at (4, 2), distance 5. Side
  // 2 has the lower number, so stopping at the first side found would give the wrong one.
  EXPECT_EQ(j, 4);
  EXPECT_TRUE(IsTrue(BnSegmentCrossesPolygon({-1, 2}, {5, 2}, 1)));
  // Both ends lie inside and no side is met: being inside the polygon is not crossing it.
  EXPECT_FALSE(IsTrue(BnSegmentCrossesPolygon({1, 1}, {3, 3}, 1)));
}

// [SECTION] Nesting
struct NestCase {
  const char* name;
  std::vector<Cd> p, q;
  // nested means that p lies within q, not the reverse; crosses means that the two boundaries cut
  // each other. Both are false for polygons that lie apart.
  bool nested, crosses;
};

class Nesting : public testing::TestWithParam<NestCase> {};

// Counterpart of Store for lists built at run time, without a key. The result is the number of the
// new polygon only if it was accepted: a refused one leaves the count as it was, and the number of
// the previous polygon comes back.
std::int32_t StoreList(const std::vector<Cd>& v) {
  std::vector<std::int32_t> noKey;
  BnStorePolygon(v.data(), static_cast<std::int32_t>(v.size()), noKey.data(), 0);
  return BnPolygonCount();
}

TEST_P(Nesting, PolygonsCross) {
  const auto& c = GetParam();
  // The declarators are evaluated from left to right, so p is stored first and gets the lower
  // number.
  const std::int32_t p = StoreList(c.p), q = StoreList(c.q);
  // Starts true so that the call has to clear it in the cases without a crossing.
  Lf crosses = kTrue;
  EXPECT_EQ(IsTrue(BnPolygonsCross(p, q, crosses)), c.nested);
  EXPECT_EQ(IsTrue(crosses), c.crosses);
}

// Runs counter-clockwise from the lower left corner, provided that x0 < x1 and y0 < y1. Side 1 is
// then the bottom, 2 the right, 3 the top and 4 the left, which the side numbers expected in the
// shared side test build on.
std::vector<Cd> Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// In OverlapFirstVertexInside vertex (1, 1) of p lies within q, yet p is not nested: one vertex
// inside does not settle it while the boundaries cross. In TouchingInsideAtVertex the vertex (5,
// 0) lies on the bottom of the box; such a touch is no crossing and does not prevent nesting.
INSTANTIATE_TEST_SUITE_P(
    Cases, Nesting,
    testing::Values(NestCase{"SmallInLarge", Box(1, 1, 2, 2), Box(0, 0, 10, 10), true, false},
                    NestCase{"LargeAroundSmall", Box(0, 0, 10, 10), Box(1, 1, 2, 2), false, false},
                    NestCase{"OverlapAtCorner", Box(0, 0, 2, 2), Box(1, 1, 3, 3), false, true},
                    NestCase{"OverlapFirstVertexInside", Box(1, 1, 3, 3), Box(0, 0, 2, 2), false, true},
                    NestCase{"Apart", Box(0, 0, 1, 1), Box(5, 5, 6, 6), false, false},
                    NestCase{"TouchingInsideAtVertex", {{5, 0}, {8, 5}, {2, 5}}, Box(0, 0, 10, 10), true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Nesting, PolygonAgainstItselfAndUnknownNumbers) {
  const std::int32_t p = StoreList(Box(0, 0, 1, 1));
  Lf crosses = kTrue;
  EXPECT_FALSE(IsTrue(BnPolygonsCross(p, p, crosses)));
  EXPECT_FALSE(IsTrue(crosses));
  // BnFindKey gives -1 for an unknown word and 0 for the infinite aquifer, so both can turn up as
  // polygon numbers. The results are not checked here.
  BnPolygonsCross(p, -1, crosses);  // no polygon: no crash
  BnPolygonsCross(0, p, crosses);
}

// [SECTION] Shared sides
TEST(SharedSide, AlongAgainstAndBeyond) {
  const std::int32_t n = StoreList(Box(0, 0, 10, 10));
  std::int32_t i = 0;
  Lf along = kFalse, against = kFalse;
  double length = 0, area = 0;
  // The segment lies within side 1 and runs the same way, so along is set and length is its own
  // length, 7.5 - 2.5 = 5. The area is that of the whole polygon, 10 * 10 = 100.
  ASSERT_TRUE(IsTrue(BnSharedSide({2.5, 0}, {7.5, 0}, i, n, along, against, length, area)));
  EXPECT_EQ(i, 1);
  EXPECT_TRUE(IsTrue(along));
  EXPECT_FALSE(IsTrue(against));
  EXPECT_DOUBLE_EQ(length, 5.0);
  EXPECT_DOUBLE_EQ(area, 100.0);
  // Side 2 is stored running upwards from (10, 0) to (10, 10) and this segment runs down it, hence
  // against.
  ASSERT_TRUE(IsTrue(BnSharedSide({10, 7.5}, {10, 2.5}, i, n, along, against, length, area)));
  EXPECT_EQ(i, 2);
  EXPECT_TRUE(IsTrue(against));
  // Lies on the line of side 1 but starts at x = 12, past the side's end at x = 10. The next
  // segment is parallel to side 1 at distance 1.
  EXPECT_FALSE(IsTrue(BnSharedSide({12, 0}, {15, 0}, i, n, along, against, length, area)));
  EXPECT_FALSE(IsTrue(BnSharedSide({2.5, 1}, {7.5, 1}, i, n, along, against, length, area)));
  // After a search without a result i is left at the last side, 4, and not at 0, so only the
  // returned flag tells whether a side was found.
  EXPECT_EQ(i, 4);
}

// [SECTION] Intersection polygon
double TableArea() {
  // Sums half the cross product of each vertex and its successor, which is positive for a
  // counter-clockwise piece. The square from (1, 1) to (2, 2) gives -0.5 + 1 + 1 - 0.5 = 1.
  double a = 0;
  const std::int32_t m = BnIsectCount();
  for (std::int32_t i = 1; i <= m; ++i) {
    Cd u, v;
    BnIsectVertex(u, i);
    // At i = m this asks for vertex m + 1. The sum closes only if that index gives vertex 1 again.
    BnIsectVertex(v, i + 1);
    a += 0.5 * (u.real() * v.imag() - v.real() * u.imag());
  }
  return a;
}

struct IsectCase {
  const char* name;
  // An empty q stands for intersecting p with itself under the same polygon number; SameVertices
  // stores an equal second polygon instead.
  std::vector<Cd> p, q;
  std::vector<std::vector<Cd>> pieces;  // expected vertices of each piece, in any order
};

class Intersection : public testing::TestWithParam<IsectCase> {};

TEST_P(Intersection, PiecesCounterClockwise) {
  const auto& c = GetParam();
  const std::int32_t p = StoreList(c.p), q = c.q.empty() ? p : StoreList(c.q);
  // Cleared once per pair of polygons, before the first call and not between calls, because the
  // calls of the loop below belong to one search that hands out its pieces one after another.
  BnIsectFlagsClear();
  std::vector<std::vector<Cd>> got;
  Lf found = kFalse, done = kFalse;
  // The limit of 10 calls keeps the loop finite if done is never set; the check on done after the
  // loop then fails.
  for (std::int32_t call = 1, pieces = 1; call <= 10 && !IsTrue(done); ++call, ++pieces) {
    BnIntersect(pieces, p, q, found, done);
    if (!IsTrue(found)) continue;
    // The vertex comparison further down ignores the order, so this check alone covers the
    // orientation of a piece.
    EXPECT_GT(TableArea(), 0.0);
    got.emplace_back();
    for (std::int32_t i = 1; i <= BnIsectCount(); ++i) {
      Cd v;
      BnIsectVertex(v, i);
      got.back().push_back(v);
    }
  }
  EXPECT_TRUE(IsTrue(done));
  // Has to stop the test on a mismatch, since the loop indexes both lists with k. Pieces are
  // compared in the order in which they are delivered, the vertices within a piece in any order.
  ASSERT_EQ(got.size(), c.pieces.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    ASSERT_EQ(got[k].size(), c.pieces[k].size()) << "piece " << k;
    for (const Cd& z : c.pieces[k]) {
      EXPECT_TRUE(std::any_of(got[k].begin(), got[k].end(), [&](const Cd& v) { return std::abs(v - z) < 1e-12; }))
          << "piece " << k << " lacks " << z;
    }
  }
}

// A U with arms over x from 0 to 1 and from 2 to 3, joined by a base of height 1. The band from y
// = 2 to 2.5 cuts both arms and misses the base, which leaves two separate pieces, the right arm's
// expected first.
const std::vector<Cd> kU{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
INSTANTIATE_TEST_SUITE_P(
    Cases, Intersection,
    testing::Values(
        IsectCase{"OverlappingSquares", Box(0, 0, 2, 2), Box(1, 1, 3, 3), {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        IsectCase{"Itself", Box(0, 0, 2, 2), {}, {Box(0, 0, 2, 2)}},
        IsectCase{"SameVertices", Box(0, 0, 2, 2), Box(0, 0, 2, 2), {Box(0, 0, 2, 2)}},
        IsectCase{"FirstInsideSecond", Box(1, 1, 2, 2), Box(0, 0, 10, 10), {Box(1, 1, 2, 2)}},
        IsectCase{"SecondInsideFirst", Box(0, 0, 10, 10), Box(1, 1, 2, 2), {Box(1, 1, 2, 2)}},
        IsectCase{"Apart", Box(0, 0, 1, 1), Box(5, 5, 6, 6), {}},
        IsectCase{"CrossShape", Box(0, 1, 3, 2), Box(1, 0, 2, 3), {Box(1, 1, 2, 2)}},
        IsectCase{"BandAcrossU", kU, Box(-1, 2, 4, 2.5), {Box(2, 2, 3, 2.5), Box(0, 2, 1, 2.5)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Intersection, TooManyVerticesReported) {
  // Also empties the recorded lines, so the single error expected below can only come from this
  // test.
  OpenConsole();
  // Two regular 100-gons, one turned by half a step: their common region has 200 vertices.
  std::vector<Cd> a, b;
  // Each polygon has the largest vertex count the store accepts, so both are stored and only their
  // intersection is too large.
  for (int k = 0; k < kMaxPolygonVertices; ++k) {
    const double t = 2 * std::numbers::pi * k / kMaxPolygonVertices;
    a.push_back(std::polar(1.0, t));
    b.push_back(std::polar(1.0, t + std::numbers::pi / kMaxPolygonVertices));
  }
  const std::int32_t p = StoreList(a), q = StoreList(b);
  BnIsectFlagsClear();
  std::int32_t pieces = 1;
  // Both flags start opposite to the expected result, so the call has to write them.
  Lf found = kTrue, done = kFalse;
  BnIntersect(pieces, p, q, found, done);
  EXPECT_FALSE(IsTrue(found));
  // Failure is reported as finished with nothing found, so a caller that loops until done stops
  // instead of asking again.
  EXPECT_TRUE(IsTrue(done));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], polycross_msg::kIsectFailed);
}

}  // namespace polycross_test
