// Per-polygon point marks and caches; the side table of the well area elements.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/aquifer/pointmarks.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/shell/fileunits.hpp"
#include "polygon_support.hpp"

namespace pointmarks_test {

using namespace engine;
using namespace polytest_support;
using testing_support::ReadLines;

// [SECTION] Marks
struct MarkCase {
  const char* name;
  // Written to PolygonStore.sideFactor for the case; with 0.0 a point exactly on a side gets no
  // side mark.
  double sideFactor;
  Cd z;
  bool vertexMark;
  // Compared only when vertexMark is set, so the 0 in the other cases is a filler; the field side
  // goes with sideMark in the same way.
  std::int32_t vertex;
  bool sideMark;
  std::int32_t side;
};

class Marks : public PolygonFactors, public testing::WithParamInterface<MarkCase> {};

// Sets the factor before the polygon is stored and the point marked, so both steps run with the
// case's value, then reads the marks straight from BnPointCache.
TEST_P(Marks, MarkPoint) {
  const auto& c = GetParam();
  PolygonStore.sideFactor = c.sideFactor;
  Store({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  BnMarkPoint(c.z);
  const BnPointCacheData& k = BnPointCache;
  EXPECT_EQ(IsTrue(k.cacheAMark(1)), c.vertexMark);
  EXPECT_EQ(IsTrue(k.cacheBMark(1)), c.sideMark);
  if (c.vertexMark) {
    EXPECT_EQ(k.cacheASide(1), c.vertex);
    // A vertex mark lives in cache A as the value kTrue, so the ordinary getter returns it
    // although nothing was put there by BnCachePutA.
    EXPECT_EQ(BnCacheGetA(c.z, 1), kTrue);
  }
  if (c.sideMark) {
    EXPECT_EQ(k.cacheBSide(1), c.side);
    EXPECT_TRUE(IsTrue(BnCacheMatchB(c.z, c.side, 1)));
  }
}

// Corners count from 1 in stored order, so (4, 4) is vertex 3, and side 2 runs from (4, 0) to (4,
// 4) with (4, 2) halfway along it.
INSTANTIATE_TEST_SUITE_P(Points, Marks,
                         testing::Values(MarkCase{"OnVertex3", 1e-6, {4, 4}, true, 3, false, 0},
                                         MarkCase{"MidSide2", 1e-6, {4, 2}, false, 0, true, 2},
                                         MarkCase{"MidSide2NoSideFactor", 0.0, {4, 2}, false, 0, false, 0},
                                         MarkCase{"Inside", 1e-6, {2, 2}, false, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointCache, PutGetMatchAndNormalisedSide) {
  Store({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  const Cd z(1, 2);
  BnCachePutA(5, z, 5, 1);  // side m + 1 stored as 1
  EXPECT_EQ(BnPointCache.cacheASide(1), 1);
  EXPECT_EQ(BnCacheGetA(z, 1), 5);
  // The 5 returned is the cached value, not the side: on this four-sided polygon sides 5 and 1 are
  // the same, so both queries match.
  EXPECT_EQ(BnCacheMatchA(z, 5, 1), 5);
  EXPECT_EQ(BnCacheMatchA(z, 1, 1), 5);
  // The point is compared exactly: an x one representable step above 1.0 already misses.
  EXPECT_EQ(BnCacheGetA(Cd(std::nextafter(1.0, 2.0), 2), 1), 0);
  BnCachePutB(z, 1, 1);
  EXPECT_TRUE(IsTrue(BnCacheMatchB(z, 1, 1)));
  // Unlike cache A's match, this one does not fold side 5 back to side 1.
  EXPECT_FALSE(IsTrue(BnCacheMatchB(z, 5, 1)));
}

TEST(PointCache, ClearSuppressedWhileMarked) {
  Store({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  Store({{10, 10}, {14, 10}, {14, 14}, {10, 14}});
  BnMarkPoint({4, 4});  // marks polygon 1 at vertex 3
  BnCachePutA(kTrue, {11, 11}, 1, 2);
  // One standing mark, here on polygon 1, holds back the whole clear, so the unmarked entry of
  // polygon 2 survives as well.
  BnCacheClearA();
  EXPECT_EQ(BnCacheGetA({4, 4}, 1), kTrue);
  EXPECT_EQ(BnCacheGetA({11, 11}, 2), kTrue);
  BnMarksClear();
  // Put again after the marks are gone, so that the zero read below comes from BnCacheClearA and
  // not from BnMarksClear.
  BnCachePutA(kTrue, {11, 11}, 1, 2);
  BnCacheClearA();
  EXPECT_EQ(BnCacheGetA({11, 11}, 2), 0);
}

TEST(PointCache, BySegment) {
  Store({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  Store({{10, 10}, {14, 10}, {14, 14}, {10, 14}});
  std::int32_t side = 0, n = 0;
  // The segment's start is 1e-9 off the corner (14, 10), within the 1e-6 tolerance, so it is
  // recognised as side 2 of polygon 2.
  BnCachePutBySegment({14, 12}, {14, 10 + 1e-9}, {14, 14}, 1e-6, side, n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(side, 2);
  EXPECT_TRUE(IsTrue(BnCacheGetBySegment({14, 12}, {14, 10}, {14, 14}, 1e-6, side, n)));
  // Direction counts: the same two ends swapped do not match.
  EXPECT_FALSE(IsTrue(BnCacheGetBySegment({14, 12}, {14, 14}, {14, 10}, 1e-6, side, n)));
  EXPECT_EQ(n, 3);  // one past the last polygon scanned
}

// [SECTION] Side table
TEST(SideTable, NumbersAndDuplicates) {
  BnSideReset(2);
  Lf added = kFalse;
  std::int32_t i = 0;
  const Cd a(0, 0), b(1, 0), c(1, 1), d(0, 1);
  BnAddSide(a, b, added, i, 1);
  BnAddSide(b, c, added, i, 1);
  BnAddSide(c, d, added, i, 1);
  BnAddSide(b, a, added, i, 1);  // reversed: another side
  EXPECT_TRUE(IsTrue(added));
  EXPECT_EQ(i, 4);
  // A repeat in the same group adds nothing and hands back the number of the side already held,
  // here 2.
  BnAddSide(b, c, added, i, 1);
  EXPECT_FALSE(IsTrue(added));
  EXPECT_EQ(i, 2);
  BnAddSide(a, b, added, i, 2);  // the same side in another group
  EXPECT_TRUE(IsTrue(added));
  BnAddSide(d, a, added, i, 2);
  EXPECT_EQ(BnSideIndex(1, 1), 1);
  EXPECT_EQ(BnSideIndex(4, 1), 4);
  // Indices run on through the groups: group 1 holds 4 sides, so the first side of group 2 is 4 +
  // 1 = 5.
  EXPECT_EQ(BnSideIndex(1, 2), 5);
  EXPECT_EQ(BnSideIndex(2, 2), 6);
  EXPECT_EQ(BnSideTotal(), 6);
  Cd z;
  BnSideEnd(z, 2, 2);
  EXPECT_EQ(z, a);
  BnSideStart(z, 3, 1);
  EXPECT_EQ(z, c);
  // A side the group does not hold reads as nothing (no read outside the table).
  for (const auto& [side, group] : {std::pair{0, 1}, {5, 1}, {3, 2}, {-1, 2}, {kMaxSides + 1, 1}}) {
    EXPECT_EQ(BnSideIndex(side, group), 0) << side << " " << group;
    // Preset to a value that is not zero, so the check proves that the call itself wrote (0, 0).
    z = Cd(7, 7);
    BnSideStart(z, side, group);
    EXPECT_EQ(z, Cd(0, 0));
    z = Cd(7, 7);
    BnSideEnd(z, side, group);
    EXPECT_EQ(z, Cd(0, 0));
  }
  // The polygon store's resets zero the group counts.
  BnReset();
  EXPECT_EQ(BnSideTotal(), 0);
  EXPECT_EQ(BnSideIndex(1, 1), 0);
}

TEST(SideTable, LayoutRecord) {
  BnSideReset(1);
  Lf added = kFalse;
  std::int32_t i = 0;
  BnAddSide({123.45, -1}, {0, 2.5}, added, i, 1);
  ASSERT_EQ(OpenUnit(31, "sides.txt", FileStatus::kUnknown), 0);
  WriteBnSide(1, 1, 31);
  WriteBnSide(2, 1, 31);  // not in the group: no record
  CloseUnit(31);
  const auto lines = ReadLines("sides.txt");
  // One header line and one line for each end of the single side; the call for side 2 leaves no
  // trace.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\"side\" \"\"        2");
  EXPECT_EQ(lines[1], "  1.234500000000000D+02 -1.000000000000000D+00");
  EXPECT_EQ(lines[2], "  0.000000000000000D+00  2.500000000000000D+00");
}

TEST(SideTableDeathTest, FiveThousandAndFirstSideStops) {
  BnSideReset(1);
  Lf added = kFalse;
  std::int32_t i = 0;
  // Each k gives a segment at its own x, so none is dropped as a duplicate and the table is
  // exactly full before the side that stops the program.
  for (int k = 1; k <= kMaxSides; ++k) BnAddSide({double(k), 0}, {double(k), 1}, added, i, 1);
  EXPECT_EQ(BnSideTotal(), kMaxSides);
  // The host prints the stop message on standard output: send it where the death test looks.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        BnAddSide({-1, 0}, {-1, 1}, added, i, 1);
      },
      testing::ExitedWithCode(1), "\\+\\+\\+maximum number of sides   5000 exceeded in bn module\\+\\+\\+");
}

}  // namespace pointmarks_test
