// Geometry strings: segments appended as tips, straight or curved segments by the tolerance, the
// refusal of a curve that cannot be and of full tables, the front end's read-back, the key search,
// the resets and the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/shell/core.hpp"
#include "host/host.hpp"
#include "tests/engine/curvilinear/support.hpp"
#include "tests/support/script.hpp"

namespace strings_test {

using namespace engine;
using Cd = std::complex<double>;

class Strings : public cu_testing::CurvilinearTest {
 protected:
  void SetUp() override {
    CurvilinearTest::SetUp();
    StringReset();
    StrTolAbs();
  }
};

Lf Add(std::string_view key, bool open = true) {
  std::vector<std::int32_t> codes(key.begin(), key.end());
  return StrAddString(codes.data(), static_cast<std::int32_t>(key.size()), ToLf(open));
}

Lf Segment(bool tip, Cd start, Cd end, Cd anchor = 0.0) { return StringRead(ToLf(tip), start, end, anchor); }

TEST_F(Strings, SegmentsAreTipsStraightOrCurved) {
  ASSERT_TRUE(IsTrue(Add("WALL")));
  // First segment: a tip from 0 to 100 (anchor the midpoint).
  Cd start = 0.0, anchor = {7, 7};
  EXPECT_TRUE(IsTrue(StringRead(kTrue, start, 100.0, anchor)));
  EXPECT_EQ(anchor, Cd(50.0));
  // Later segments start at the last node whatever start says; 0.09 off a chord of 100 is straight
  // (foot on the chord), 0.11 off is curved.
  start = {-999, -999};
  anchor = {150, 0.09};
  EXPECT_TRUE(IsTrue(StringRead(kFalse, start, 200.0, anchor)));
  EXPECT_EQ(start, Cd(100.0));
  EXPECT_NEAR(std::abs(anchor - Cd(150.0)), 0.0, 1e-12);
  start = 0.0;
  anchor = {250, 0.11};
  EXPECT_TRUE(IsTrue(StringRead(kFalse, start, 300.0, anchor)));
  EXPECT_EQ(anchor, Cd(250, 0.11));

  EXPECT_EQ(StrGetNumElements(1), 3);
  EXPECT_EQ(StrGetNumEndNodes(1), 4);
  struct Expected {
    bool tip, straight;
    Cd G;
  };
  const Expected expected[] = {{true, true, 0.0}, {false, true, 0.0}, {false, false, {0, 0.0011}}};
  for (std::int32_t e = 1; e <= 3; ++e) {
    EXPECT_EQ(IsTrue(StrGetTip(e)), expected[e - 1].tip) << e;
    EXPECT_EQ(IsTrue(StrGetStraight(e)), expected[e - 1].straight) << e;
    if (expected[e - 1].tip) continue;
    Cd G;
    StrGetBigG(G, e);
    EXPECT_NEAR(std::abs(G - expected[e - 1].G), 0.0, 1e-12) << e;
  }
  EXPECT_NEAR(StrGetDymima(3), CuDymimaFromBigG({0, 0.0011}), 1e-15);
  EXPECT_EQ(StrGetDymima(2), 0.0);

  // Read back segment by segment.
  Lf tip = kFalse;
  Cd z1, z2, a;
  StrGetSegment(1, 2, tip, z1, z2, a);
  EXPECT_FALSE(IsTrue(tip));
  EXPECT_EQ(z1, Cd(100.0));
  EXPECT_EQ(z2, Cd(200.0));
  EXPECT_NEAR(std::abs(a - Cd(150.0)), 0.0, 1e-12);

  // A second string's nodes follow the first's.
  ASSERT_TRUE(IsTrue(Add("B", false)));
  EXPECT_EQ(StrGetFirstElement(2), 5);
  EXPECT_TRUE(IsTrue(Segment(true, {1, 1}, {2, 2})));
  StrGetSegment(2, 1, tip, z1, z2, a);
  EXPECT_EQ(z1, Cd(1, 1));
  EXPECT_TRUE(IsTrue(tip));
}

TEST_F(Strings, ACurveOutsideTheChordCircleIsRefusedAndNothingStored) {
  ASSERT_TRUE(IsTrue(Add("ARC")));
  ASSERT_TRUE(IsTrue(Segment(false, 0.0, 10.0, {5, 4.95})));  // |G| = 0.495
  host::Host().errorLines.clear();
  // From node 10 to 20: local anchor 0 + 1.01 i, |G| = 0.505; and a coincident end.
  for (const auto& [end, anchor] : {std::pair{Cd(20.0), Cd(15, 5.05)}, std::pair{Cd(10.0), Cd(12, 3)}}) {
    EXPECT_FALSE(IsTrue(Segment(false, 0.0, end, anchor)));
    EXPECT_EQ(StrGetNumElements(1), 1);
    EXPECT_EQ(StrGetNumEndNodes(1), 2);
  }
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>(2, string_msg::kBadInput));
  // A tip with those nodes is fine.
  EXPECT_TRUE(IsTrue(Segment(true, 0.0, 20.0)));
}

TEST_F(Strings, NegativeToleranceAfterResetMakesNoSegmentStraight) {
  StringReset();
  ASSERT_TRUE(IsTrue(Add("K")));
  ASSERT_TRUE(IsTrue(Segment(false, 0.0, 100.0, {50, 0.0001})));
  EXPECT_FALSE(IsTrue(StrGetStraight(1)));
  // An anchor on the chord's line itself makes no curve (G would be 0): a straight segment.
  ASSERT_TRUE(IsTrue(Segment(false, 0.0, 200.0, {120, 0})));
  EXPECT_TRUE(IsTrue(StrGetStraight(2)));
  EXPECT_EQ(StrGetDymima(2), 0.0);
  std::int32_t codes[32] = {}, length = 0, segments = 0;
  Lf open = kFalse;
  double tolerance = 0.0;
  StrGetInfo(1, codes, length, open, tolerance, segments);
  EXPECT_EQ(tolerance, -0.0001);
  EXPECT_EQ(StrTolAbs(), 0.0001);
  StrGetInfo(1, codes, length, open, tolerance, segments);
  EXPECT_EQ(tolerance, 0.0001);
}

TEST_F(Strings, InfoAndKeySearch) {
  ASSERT_TRUE(IsTrue(Add("WALL")));
  ASSERT_TRUE(IsTrue(Add(std::string(32, 'K'), false)));
  ASSERT_TRUE(IsTrue(Add(std::string(40, 'L'))));  // cut to 32
  ASSERT_TRUE(IsTrue(Segment(true, 0.0, 1.0)));
  std::int32_t codes[32] = {}, length = 0, segments = -1, count = 0;
  Lf open = kFalse;
  double tolerance = 0.0;
  EXPECT_EQ(StrGetInfo(1, codes, length, open, tolerance, segments), 0);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::vector<std::int32_t>(codes, codes + 5), (std::vector<std::int32_t>{'W', 'A', 'L', 'L', ' '}));
  EXPECT_TRUE(IsTrue(open));
  StrGetInfo(2, codes, length, open, tolerance, segments);
  EXPECT_EQ(length, 32);
  EXPECT_FALSE(IsTrue(open));
  EXPECT_EQ(StrGetInfo(3, codes, length, open, tolerance, segments), 1);
  EXPECT_EQ(StrCount(count), 3);
  EXPECT_EQ(count, 3);

  std::int32_t s = -5;
  EXPECT_TRUE(IsTrue(StrFindKey(Text<32>("WALL"), s)));
  EXPECT_EQ(s, 1);
  s = -5;
  EXPECT_FALSE(IsTrue(StrFindKey(Text<32>("wall"), s)));
  EXPECT_FALSE(IsTrue(StrFindKey(Text<32>("WAL"), s)));
  EXPECT_EQ(s, -5);
  EXPECT_TRUE(IsTrue(StrFindKey(Text<32>(std::string(32, 'L')), s)));
  EXPECT_EQ(s, 3);
}

TEST_F(Strings, FullTablesRefuseTheStringWithoutStopping) {
  for (std::int32_t s = 1; s <= kStrMaxStrings; ++s) ASSERT_TRUE(IsTrue(Add("S" + std::to_string(s))));
  EXPECT_FALSE(IsTrue(Add("ONE MORE")));
  EXPECT_EQ(StrGetNumStrings(), kStrMaxStrings);
  EXPECT_EQ(host::Host().errorLines.back(), curvilinear_msg::kStrAborted);

  // 2500 nodes in one string, then no further segment.
  StringClear();
  ASSERT_TRUE(IsTrue(Add("LONG")));
  ASSERT_TRUE(IsTrue(Segment(true, 0.0, 1.0)));
  for (std::int32_t n = 3; n <= kStrMaxNodes; ++n) ASSERT_TRUE(IsTrue(Segment(true, 0.0, Cd(n))));
  host::Host().errorLines.clear();
  EXPECT_FALSE(IsTrue(Segment(true, 0.0, 9999.0)));
  EXPECT_EQ(StrGetNumEndNodes(1), kStrMaxNodes);
  EXPECT_EQ(host::Host().errorLines.size(), 2u);
  EXPECT_EQ(host::Host().errorLines.back(), curvilinear_msg::kStrAborted);
  // No string at all: nothing to append to.
  StringClear();
  EXPECT_FALSE(IsTrue(Segment(true, 0.0, 1.0)));
}

TEST_F(Strings, ResetsKeepOrRestoreTheSettings) {
  ASSERT_TRUE(IsTrue(Add("A")));
  StringTable.checkFirst = 3;
  StringTable.checkLast = 4;
  StrSetChanged(kFalse);
  StringClear();
  EXPECT_EQ(StrGetNumStrings(), 0);
  EXPECT_EQ(StringTable.checkFirst, 1);
  EXPECT_EQ(StringTable.checkLast, 0);
  EXPECT_EQ(StringTable.tolerance, 0.0001);
  EXPECT_FALSE(IsTrue(StrChanged()));
  StringReset();
  EXPECT_EQ(StringTable.tolerance, -0.0001);
  EXPECT_TRUE(IsTrue(StrChanged()));
}

TEST_F(Strings, DrawingTakes201PointsPerCurvedSegment) {
  ASSERT_TRUE(IsTrue(Add("A")));
  ASSERT_TRUE(IsTrue(Segment(false, 0.0, 10.0, {5, 1.5})));
  ASSERT_TRUE(IsTrue(Segment(false, 0.0, 20.0, {15, 0.0})));
  ASSERT_TRUE(IsTrue(Segment(true, 0.0, 25.0)));
  host::Host().calls.clear();
  StrDrawString(1);
  const auto count = [](std::string_view word) {
    return std::count_if(host::Host().calls.begin(), host::Host().calls.end(),
                         [&](const std::string& c) { return c.starts_with(word); });
  };
  EXPECT_EQ(count("EMOVETO"), 3);
  EXPECT_EQ(count("EDRAWTO"), 200 + 1 + 1);
  // DRAW off: nothing from StrDrawAll.
  host::Host().calls.clear();
  StrDrawAll();
  EXPECT_EQ(count("EMOVETO"), 0);
  StringTable.draw = kTrue;
  StrDrawAll();
  EXPECT_EQ(count("EMOVETO"), 3);
}

TEST_F(Strings, MenuInputRefusesAStringWhenATableIsFull) {
  // 250 strings of one tip each fill the string table; the 251st INPU answers with the table's
  // message and adds nothing, and the menu goes on.
  std::vector<std::string> lines;
  for (std::int32_t s = 1; s <= kStrMaxStrings; ++s) {
    lines.insert(lines.end(), {"inpu S" + std::to_string(s), "tip", "0 0", "1 0", "return"});
  }
  lines.insert(lines.end(), {"inpu MORE", "stol", "retu"});
  testing_support::RunMenu(lines, StringMenu);
  EXPECT_EQ(StrGetNumStrings(), kStrMaxStrings);
  EXPECT_EQ(host::Host().errorLines,
            (std::vector<std::string>{"+++MAXIMUM NUMBER OF GEOMETRY STRINGS (250) EXCEEDED+++",
                                      curvilinear_msg::kStrAborted}));

  // A string that would pass node 2500 is dropped whole, its earlier segments with it.
  StringClear();
  lines = {"inpu FIRST", "tip", "0 0", "1 0", "return", "inpu LONG", "tip", "0 0", "1 0"};
  for (std::int32_t n = 4; n <= kStrMaxNodes; ++n) lines.insert(lines.end(), {"tip", std::to_string(n) + " 0"});
  // The string's own RETURN ends what is passed over of it; RETU then leaves the menu.
  lines.insert(lines.end(), {"return", "retu"});
  testing_support::RunMenu(lines, StringMenu);
  EXPECT_EQ(StrGetNumStrings(), 1);
  EXPECT_EQ(host::Host().errorLines,
            (std::vector<std::string>{"+++MAXIMUM NUMBER OF GEOMETRY STRING NODES (2500) EXCEEDED+++",
                                      curvilinear_msg::kStrAborted}));
  // The next string reuses the dropped string's node slots.
  testing_support::RunMenu({"inpu NEXT", "tip", "5 5", "6 6", "return", "retu"}, StringMenu);
  EXPECT_EQ(StrGetFirstElement(2), 3);
  EXPECT_EQ(StrGetNumEndNodes(2), 2);
}

// A curved piece typed through the menu runs from its start to its end with its end tangents
// meeting at the second point; it does not pass through that point (the menu's help says so).
TEST_F(Strings, TheSecondPointOfACurvedPieceIsWhereItsEndTangentsMeet) {
  testing_support::RunMenu({"inpu ARC", "cu", "0 -100", "40 0", "0 100", "return", "retu"}, StringMenu);
  ASSERT_EQ(StrGetNumElements(1), 1);
  const Cd z1 = StringTable.node(1), z2 = StringTable.node(2), anchor = StringTable.anchor(1);
  ASSERT_EQ(anchor, Cd(40, 0));
  const Cd G = StringTable.bigG(1);
  const double dymima = StringTable.dymima(1);
  for (const auto& [t, node] : {std::pair{-1.0, z1}, std::pair{1.0, z2}}) {
    Cd near;
    CuArcPoint(near, t - 1e-7 * t, G, dymima, z1, z2);
    // The tangent at the end, produced, runs through the anchor.
    const Cd along = (near - node) / (anchor - node);
    EXPECT_NEAR(along.imag() / std::abs(along), 0.0, 1e-5) << t;
    EXPECT_GT(along.real(), 0.0) << t;
  }
  Cd middle;
  CuArcPoint(middle, 0.0, G, dymima, z1, z2);
  EXPECT_NEAR(middle.real(), 20.87, 0.01);
  EXPECT_NEAR(middle.imag(), 0.0, 1e-9);
}

}  // namespace strings_test
