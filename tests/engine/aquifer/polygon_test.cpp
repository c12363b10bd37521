// Polygon store: orientation, set-up closed forms, keys, limits, dropping, clearing, records.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/aquifer/polygon.hpp"
#include "engine/shell/fileunits.hpp"
#include "polygon_support.hpp"

namespace polygon_test {

using namespace engine;
using namespace polytest_support;
using testing_support::ReadLines;

// Pi rounded to single precision and widened again, about 8.7e-8 above the double value. The
// stored angles are built on it, so expecting the double pi would miss the 1e-12 tolerance of the
// angle checks.
constexpr double kPiS = static_cast<double>(std::numbers::pi_v<float>);

// [SECTION] Orientation
struct OrientationCase {
  const char* name;
  std::vector<Cd> entered;
  std::vector<Cd> stored;
};

class Orientation : public testing::TestWithParam<OrientationCase> {};

// Reads the result back as polygon 1, so the store must be empty at the start. The vertices are
// compared exactly, because storing may reorder them but must not change their values.
TEST_P(Orientation, StoredCounterClockwiseWithVertexOneKept) {
  const auto& c = GetParam();
  std::vector<std::int32_t> noKey;
  BnStorePolygon(c.entered.data(), static_cast<std::int32_t>(c.entered.size()), noKey.data(), 0);
  EXPECT_EQ(Vertices(1), c.stored);
  EXPECT_GT(BnSignedArea(1), 0.0);
}

// A clockwise list keeps its first vertex and has the rest reversed: entries 1, 2, 3, 4 of
// SquareCw are stored as 1, 4, 3, 2. A list that is already counter-clockwise stays as entered.
INSTANTIATE_TEST_SUITE_P(
    Polygons, Orientation,
    testing::Values(
        OrientationCase{"SquareCcw", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        OrientationCase{"SquareCw", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        OrientationCase{"TriangleCw", {{5, 5}, {6, 7}, {7, 5}}, {{5, 5}, {7, 5}, {6, 7}}},
        OrientationCase{"LShapeCw",
                        {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}},
                        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonStore, ClockwiseLabelsStayAtTheirPoolEntries) {
  Store({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // Labels are addressed by pool entry, counted from 1, and the reversal on storing moves
  // coordinates only. The label at entry 2 is therefore read back for vertex 2, which now holds
  // (1, 0), the point entered last.
  PolygonStore.vertexLabel(2).set("SECOND");  // entered second, stored as vertex 4
  Text<kVertexLabelLength> label;
  BnVertexLabel(label, 2, 1);
  EXPECT_EQ(label.trimmed(), "SECOND");
  EXPECT_EQ(Vertices(1)[1], Cd(1, 0));
}

TEST(PolygonStore, LabelsReadBlankWherePoolEntriesAreFirstUsed) {
  // A fresh process: no label of the pool has been written yet.
  Store({{0, 0}, {1, 0}, {1, 1}});
  // Leaves exactly three free entries, just enough for the next triangle. It is set after the
  // first polygon so that this one keeps entries 1 to 3.
  PolygonStore.poolCount = kVertexPoolSize - 3;  // the last entries of the pool
  Store({{0, 0}, {2, 0}, {2, 2}});
  ASSERT_EQ(BnPolygonCount(), 2);
  for (std::int32_t n = 1; n <= 2; ++n) {
    for (std::int32_t i = 1; i <= 3; ++i) {
      // Filled beforehand, so a call that leaves the label untouched does not pass as blank.
      Text<kVertexLabelLength> label("X");
      BnVertexLabel(label, i, n);
      EXPECT_EQ(label.view(), std::string(kVertexLabelLength, ' ')) << "polygon " << n << " vertex " << i;
    }
  }
}

// [SECTION] Set-up closed forms
struct ShapeCase {
  const char* name;
  std::vector<Cd> vertices;
  double area, perimeter;
  std::vector<double> angles;  // interior angles, radians
};

// PolygonFactors already brings testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base. The fixture fixes the node factor at 1e-7 and the
// side factor at 0, which the tolerance checks rely on.
class Shape : public PolygonFactors, public testing::WithParamInterface<ShapeCase> {};

TEST_P(Shape, AreaPerimeterAnglesAndBoxKnownWhenStored) {
  const auto& c = GetParam();
  std::vector<std::int32_t> noKey;
  BnStorePolygon(c.vertices.data(), static_cast<std::int32_t>(c.vertices.size()), noKey.data(), 0);
  EXPECT_NEAR(BnSignedArea(1), c.area, 1e-12);
  EXPECT_NEAR(BnArea(1), c.area, 1e-12);  // without BnUpdateAreas
  EXPECT_NEAR(BnPerimeter(1), c.perimeter, 1e-12);
  double sides = 0.0;
  for (std::int32_t i = 1; i <= BnVertexCount(1); ++i) {
    sides += BnSideLength(i, 1);
    // Vertices count from 1, the expected angles from 0.
    EXPECT_NEAR(BnVertexAngle(i, 1), c.angles[i - 1], 1e-12) << "vertex " << i;
  }
  EXPECT_NEAR(sides, c.perimeter, 1e-12);
  // Start values far beyond the coordinates of every case, so the first vertex replaces both.
  double xmin = 1e300, xmax = -1e300;
  for (const Cd& v : c.vertices) {
    xmin = std::min(xmin, v.real());
    xmax = std::max(xmax, v.real());
  }
  EXPECT_EQ(PolygonStore.boxXMin(1), xmin);
  EXPECT_EQ(PolygonStore.boxXMax(1), xmax);
  // The node tolerance is the node factor times the mean side length: for the unit square 1e-7 * 4
  // / 4 = 1e-7.
  EXPECT_DOUBLE_EQ(PolygonStore.nodeTolerance(1), 1e-7 * c.perimeter / c.vertices.size());
  EXPECT_EQ(PolygonStore.sideTolerance(1), 0.0);
}

const double kH = std::numbers::pi / 2;
// Each angle is written as kPiS minus the turn of the boundary at that vertex. A left turn of kH
// gives a right angle; at the reflex vertex (1, 1) of the L the turn is -kH, hence the plus sign.
// In RightTriangle the turn at (4, 0) is pi - atan2(3, 4), which leaves about 0.6435.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Shape,
    testing::Values(
        ShapeCase{"UnitSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0, 4.0, {kPiS - kH, kPiS - kH, kPiS - kH, kPiS - kH}},
        ShapeCase{"RectangleInNegativeQuadrant",
                  {{-10, -8}, {-7, -8}, {-7, -6}, {-10, -6}}, 6.0, 10.0,
                  {kPiS - kH, kPiS - kH, kPiS - kH, kPiS - kH}},
        ShapeCase{"LShape",
                  {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0, 8.0,
                  {kPiS - kH, kPiS - kH, kPiS - kH, kPiS + kH, kPiS - kH, kPiS - kH}},
        ShapeCase{"RightTriangle", {{0, 0}, {4, 0}, {0, 3}}, 6.0, 12.0,
                  {kPiS - kH, kPiS - (std::numbers::pi - std::atan2(3.0, 4.0)),
                   kPiS - (std::numbers::pi - std::atan2(4.0, 3.0))}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonStore, VertexQueriesWrapAroundAndNumbersOutsideTheStoreReadEmpty) {
  Store({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  Cd z;
  // With four vertices, index 5 wraps to vertex 1 and index 0 to vertex 4, so a loop over sides
  // can ask for i + 1 or i - 1 without a special case at the ends.
  BnVertexD(z, 5, 1);
  EXPECT_EQ(z, Cd(0, 0));
  BnVertexD(z, 0, 1);
  EXPECT_EQ(z, Cd(0, 1));
  std::complex<float> zs;
  BnVertex(zs, 5, 1);
  EXPECT_EQ(zs, std::complex<float>(0, 0));
  EXPECT_EQ(BnWrapIndex(5, 1), 1);
  EXPECT_EQ(BnWrapIndex(4, 1), 4);
  BnCentroid(z, 1);
  EXPECT_EQ(z, Cd(0.5, 0.5));
  // The bisector at (0, 0) runs at 45 degrees into the square, so a distance of sqrt(0.5) ends at
  // the centre (0.5, 0.5).
  BnBisectorPoint(z, 1, 1, std::sqrt(0.5));
  EXPECT_NEAR(z.real(), 0.5, 1e-15);
  EXPECT_NEAR(z.imag(), 0.5, 1e-15);
  // Numbers outside the store read as polygons without vertices.
  EXPECT_EQ(BnVertexCount(0), 0);
  EXPECT_EQ(BnVertexCount(-1), 0);
  EXPECT_EQ(BnVertexCount(2), 0);
  // z still holds (0.5, 0.5) from the bisector checks, so the zero expected next must have been
  // written by this call.
  BnCentroid(z, 7);
  EXPECT_EQ(z, Cd(0, 0));
}

// At (1, 0) the directions to the two neighbours are opposite and add up to zero, so their sum
// gives no bisector. The inward normal takes its place, and a distance of 0.5 leads to (1, 0.5).
TEST(PolygonStore, BisectorAtStraightVertexIsInwardNormal) {
  Store({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
  Cd z;
  BnBisectorPoint(z, 2, 1, 0.5);
  EXPECT_NEAR(z.real(), 1.0, 1e-15);
  EXPECT_NEAR(z.imag(), 0.5, 1e-15);
}

// [SECTION] Keys
struct KeyCase {
  const char* line;
  std::int32_t polygon;
};

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, WordFindsItsPolygon) {
  Store({{0, 0}, {1, 0}, {0, 1}}, "ZONE");
  // A polygon without a key still takes number 2, so ZONES must be found as 3.
  Store({{0, 0}, {1, 0}, {0, 1}}, "");  // no key: later keys keep their numbers
  Store({{0, 0}, {1, 0}, {0, 1}}, "ZONES");
  Store({{0, 0}, {1, 0}, {0, 1}}, "-inf");
  Store({{0, 0}, {1, 0}, {0, 1}}, "LAST");
  Line(GetParam().line);
  // 99 is neither a stored number nor one of the special results 0 and -1, so the call has to set
  // n.
  std::int32_t n = 99;
  BnFindKey(2, n);
  EXPECT_EQ(n, GetParam().polygon);
}

// A key matches only in full: ZON and ZONESS find nothing although ZONE and ZONES are stored. A
// stored key wins over the special meaning of the word, so -inf gives 4 here. The other words with
// a lower-case inf give 0, the infinite aquifer; the upper-case ones count as unknown and give -1.
INSTANTIATE_TEST_SUITE_P(Words, Keys,
                         testing::Values(KeyCase{"X ZONE", 1}, KeyCase{"X ZONES", 3}, KeyCase{"X LAST", 5},
                                         KeyCase{"X ZON", -1}, KeyCase{"X ZONESS", -1},
                                         KeyCase{"X -inf", 4}, KeyCase{"X +inf", 0}, KeyCase{"X xinfinity", 0},
                                         KeyCase{"X inf", 0}, KeyCase{"X INF", -1}, KeyCase{"X -INF", -1},
                                         KeyCase{"X (", -1}));

TEST(PolygonKeys, MissingInfKeyIsInfiniteAquiferAndIllegalStaysSet) {
  Store({{0, 0}, {1, 0}, {0, 1}}, "A");
  Line("X -inf");
  std::int32_t n = 99;
  BnFindKey(2, n);
  EXPECT_EQ(n, 0);
  // Line clears this flag after parsing, so it was BnFindKey that set it while still answering 0.
  EXPECT_TRUE(IsTrue(ParserState.illegal));
}

TEST(PolygonKeys, KeyHandsOutStoredTextAndNothingForNoKey) {
  Store({{0, 0}, {1, 0}, {0, 1}}, "ABC  ");  // trailing blanks dropped
  Store({{0, 0}, {1, 0}, {0, 1}}, "");
  char key[40];
  std::int32_t length = -1;
  BnKey(40, length, key, 1);
  EXPECT_EQ(length, 3);
  // The comparison covers 32 characters, the longest key accepted: the text is padded with blanks
  // to that width. The rest of the 40 character buffer is not looked at.
  EXPECT_EQ(std::string(key, 32), "ABC" + std::string(29, ' '));
  BnKey(40, length, key, 2);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(std::string(key, 32), std::string(32, ' '));
  // A buffer shorter than the key cuts the text, and the length returned is the cut one, 2 instead
  // of 3. No terminator is assumed, since the strings are built with explicit lengths.
  BnKey(2, length, key, 1);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(std::string(key, 2), "AB");
}

// [SECTION] Limits
TEST(PolygonLimits, FullStoreRefusesWithMessageAndStoresNothing) {
  OpenConsole();
  // 2500 triangles take 7500 pool entries, far below the pool's 250000, so the polygon limit is
  // the one that is reached.
  for (int k = 1; k <= kMaxPolygons; ++k) Store({{0, 0}, {1, 0}, {0, 1}}, "P" + std::to_string(k));
  ASSERT_EQ(BnPolygonCount(), kMaxPolygons);
  ASSERT_TRUE(Errors().empty());
  // Taken before the refused call, to show that neither vertices nor key text of the extra polygon
  // stay behind.
  const std::int32_t pool = PolygonStore.poolCount, keys = PolygonStore.keyTextLength;
  Store({{0, 0}, {1, 0}, {0, 1}}, "EXTRA");
  EXPECT_EQ(BnPolygonCount(), kMaxPolygons);
  EXPECT_EQ(PolygonStore.poolCount, pool);
  EXPECT_EQ(PolygonStore.keyTextLength, keys);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], "+++MAXIMUM NUMBER OF POLYGONS, 2500 EXCEEDED; POLYGON NOT STORED+++");
  // The last accepted polygon must still be found by its key after the refusal.
  Line("X P2500");
  std::int32_t n = 0;
  BnFindKey(2, n);
  EXPECT_EQ(n, 2500);
}

struct RefusalCase {
  const char* name;
  std::int32_t vertices;
  std::string key;
  std::int32_t poolUsed;  // pool entries taken before the call
  std::string message;
};

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NothingStored) {
  const auto& c = GetParam();
  OpenConsole();
  // Sets the fill level directly, so a nearly full pool needs no real polygons. The same value
  // must come back after the refusal.
  PolygonStore.poolCount = c.poolUsed;
  std::vector<Cd> v;
  // Distinct points along the unit circle, 0.01 radians apart, so a refusal cannot be put down to
  // repeated vertices.
  for (int k = 0; k < c.vertices; ++k) v.push_back(Cd(std::cos(0.01 * k), std::sin(0.01 * k)));
  std::vector<std::int32_t> codes(c.key.begin(), c.key.end());
  BnStorePolygon(v.data(), c.vertices, codes.data(), static_cast<std::int32_t>(codes.size()));
  EXPECT_EQ(BnPolygonCount(), 0);
  EXPECT_EQ(PolygonStore.poolCount, c.poolUsed);
  EXPECT_EQ(PolygonStore.keyTextLength, 0);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], c.message);
}

// Each case breaks one limit by the smallest step: 101 vertices against 100, a key of 33
// characters against 32, and a triangle with only two pool entries left. The numbers in the
// messages have fixed widths, so the blanks in the expected texts count.
INSTANTIATE_TEST_SUITE_P(
    Limits, Refusal,
    testing::Values(
        RefusalCase{"TooManyVertices", 101, "K", 0, "+++NUMBER OF VERTICES    101 NOT IN 1 TO  100; POLYGON NOT STORED+++"},
        RefusalCase{"NoVertices", 0, "K", 0, "+++NUMBER OF VERTICES      0 NOT IN 1 TO  100; POLYGON NOT STORED+++"},
        RefusalCase{"PoolFull", 3, "K", kVertexPoolSize - 2,
                    "+++MAXIMUM TOTAL NUMBER OF VERTICES, 250000 EXCEEDED; POLYGON NOT STORED+++"},
        RefusalCase{"KeyTooLong", 3, std::string(33, 'K'), 0,
                    "+++MAXIMUM LENGTH OF KEY IS    32 CHARACTERS; POLYGON NOT STORED+++"},
        RefusalCase{"KeyWithBlank", 3, "A B", 0, polygon_msg::kKeyUnusable},
        RefusalCase{"KeyWithDollar", 3, "$A", 0, polygon_msg::kKeyUnusable}),
    [](const auto& info) { return std::string(info.param.name); });

// Accepting side of the limits above: exactly 100 vertices together with a key of exactly 32
// characters are stored.
TEST(PolygonLimits, HundredVerticesAndKeyOf32Accepted) {
  std::vector<Cd> v;
  for (int k = 0; k < kMaxPolygonVertices; ++k) {
    const double t = 2 * std::numbers::pi * k / kMaxPolygonVertices;
    v.push_back(Cd(std::cos(t), std::sin(t)));
  }
  const std::string key(32, 'K');
  std::vector<std::int32_t> codes(key.begin(), key.end());
  BnStorePolygon(v.data(), kMaxPolygonVertices, codes.data(), 32);
  EXPECT_EQ(BnPolygonCount(), 1);
  EXPECT_EQ(BnVertexCount(1), kMaxPolygonVertices);
}

// [SECTION] Dropping and clearing
TEST(PolygonStore, DropLastGivesBackPoolAndKeyTwice) {
  Store({{0, 0}, {1, 0}, {0, 1}}, "A");
  Store({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, "B");
  Store({{0, 0}, {3, 0}, {0, 3}}, "C");
  // The pool holds 3 + 4 + 3 = 10 entries here; dropping C and then B leaves the 3 of A. The
  // second call shows that the entry and key lengths are taken back one polygon at a time.
  BnDropLast();
  BnDropLast();
  EXPECT_EQ(BnPolygonCount(), 1);
  EXPECT_EQ(PolygonStore.poolCount, 3);
  Store({{5, 5}, {6, 5}, {5, 6}}, "D");
  Line("X D");
  std::int32_t n = 0;
  BnFindKey(2, n);
  // D takes over number 2 from the dropped B, and the word B must no longer lead there.
  EXPECT_EQ(n, 2);
  Line("X B");
  BnFindKey(2, n);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(Vertices(2)[0], Cd(5, 5));
}

TEST(PolygonStore, ResetAndClear) {
  PolygonStore.tolDouble = 1e-3;
  Store({{0, 0}, {1, 0}, {0, 1}}, "A");
  // Set to false so that the check after BnClear shows whether that call touches the flag.
  BnSetChanged(kFalse);
  // Empties the store but keeps the tolerance and the changed flag. BnReset below empties it too,
  // and also puts the tolerance back to 1e-8 and marks the store as changed.
  BnClear();
  EXPECT_EQ(BnPolygonCount(), 0);
  EXPECT_EQ(PolygonStore.poolCount, 0);
  EXPECT_FALSE(IsTrue(BnChanged()));
  EXPECT_EQ(PolygonStore.tolDouble, 1e-3);
  Store({{0, 0}, {1, 0}, {0, 1}}, "A");
  BnReset();
  EXPECT_EQ(BnPolygonCount(), 0);
  EXPECT_TRUE(IsTrue(BnChanged()));
  EXPECT_EQ(PolygonStore.tolDouble, 1e-8);
  EXPECT_EQ(PolygonStore.keyTextLength, 0);
}

// [SECTION] Front end and records
TEST(PolygonStore, FetchAndBoundingPolygon) {
  Store({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, "BOUND");
  // BnFetchPolygon is given no capacity, so both arrays have the largest size that a polygon or a
  // key can need.
  Cd v[kMaxPolygonVertices];
  std::int32_t codes[kMaxKeyLength];
  std::int32_t count = 0, length = 0;
  BnFetchPolygon(v, count, codes, length, 1);
  EXPECT_EQ(count, 4);
  // The square was entered clockwise; the fetch hands out the stored order, in which (1, 0) is
  // second.
  EXPECT_EQ(v[1], Cd(1, 0));
  EXPECT_EQ(length, 5);
  EXPECT_EQ(codes[0], 'B');
  // An arbitrary value that must reach the host unchanged as its flag.
  std::int32_t pass = 7;
  BnSendBoundingPolygon(1, pass);
  const auto& h = host::Host();
  ASSERT_EQ(h.boundingPoints.size(), 4u);
  EXPECT_EQ(h.boundingPoints[3], Cd(0, 1));
  ASSERT_EQ(h.boundingWords.size(), 5u);
  EXPECT_EQ(h.boundingWords[4], 'D');
  EXPECT_EQ(h.boundingFlag, 7);
}

TEST(PolygonStore, LayoutRecordsWithAndWithoutKey) {
  Store({{123.45, 0}, {124.45, 0}, {123.45, -2.5}}, "TRI");
  Store({{0, 0}, {1, 0}, {0, 1}});
  ASSERT_EQ(OpenUnit(30, "layout.txt", FileStatus::kUnknown), 0);
  WritePolygonLayout(1, 30);
  WritePolygonLayout(2, 30);
  // No polygon, no record: 0 (the whole plane) and numbers beyond the store.
  WritePolygonLayout(0, 30);
  WritePolygonLayout(3, 30);
  WritePolygonLayout(kMaxPolygons + 1, 30);
  // Closed before the file is read back, so that all records written are in it.
  CloseUnit(30);
  const auto lines = ReadLines("layout.txt");
  // Each record is a header, the vertices and the first vertex once more to close the outline. Two
  // triangles give 2 * (1 + 3 + 1) = 10 lines, so the three calls without a polygon added nothing.
  // The number in the header, 4, includes the repeated vertex.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "\"polygon\" \"TRI                             \"       4");
  EXPECT_EQ(lines[1], "  1.234500000000000D+02  0.000000000000000D+00");
  EXPECT_EQ(lines[2], "  1.234500000000000D+02 -2.500000000000000D+00");  // stored counter-clockwise
  EXPECT_EQ(lines[4], lines[1]);
  // Without a key the quotes are empty instead of padded to 32 blanks, and the number stands in a
  // different column.
  EXPECT_EQ(lines[5], "\"polygon\" \"\"        4");
  EXPECT_EQ(lines[9], lines[6]);
}

}  // namespace polygon_test
