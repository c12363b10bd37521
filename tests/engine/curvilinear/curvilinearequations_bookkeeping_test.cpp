// Curvilinear bookkeeping: points along an element, unknown counts, the resistance coefficient at a
// control point, zeroing before a solution from zero, and the layout records.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/shell/fileunits.hpp"
#include "tests/engine/curvilinear/support.hpp"

namespace curvilinearequations_bookkeeping_test {

using namespace engine;
using cu_testing::AppendString;
using Cd = std::complex<double>;

class CuBook : public cu_testing::CurvilinearTest {};

// Element e from z1 to z2: straight, or curved with BIG G and DYMIMA.
void Element(std::int32_t e, Cd z1, Cd z2, Cd G = 0.0, double dymima = 0.0) {
  CuPutNode(e, z1);
  CuPutNode(e + 1, z2);
  CuPutStraight(e, ToLf(G == 0.0));
  CuPutBigG(e, G);
  CuPutDymima(e, dymima);
}

TEST_F(CuBook, PointAtClampsTheParameterInPlace) {
  Element(1, {0, 0}, {2, 0});
  struct Case {
    Cd t, tAfter;
  };
  const Case cases[] = {{1.00005, 1.00005}, {1.0002, 1.0}, {-3.0, -1.0}, {{0.5, 0.01}, 0.5}, {{0.5, 0.00005}, {0.5, 0.00005}}};
  for (const auto& c : cases) {
    Cd t = c.t, z;
    CuPointAt(z, t, 1);
    EXPECT_EQ(t, c.tAfter) << c.t;
  }
  const std::pair<double, Cd> points[] = {{-1.0, {0, 0}}, {0.0, {1, 0}}, {1.0, {2, 0}}};
  for (const auto& [t0, expected] : points) {
    Cd t = t0, z;
    CuPointAt(z, t, 1);
    EXPECT_NEAR(std::abs(z - expected), 0.0, 1e-15) << t0;
  }
}

TEST_F(CuBook, PointAtOnACurvedElementSolvesItsMappingOnTheCurve) {
  const Cd G(0.0, 0.2);
  // The two roots of 0 = Z + G (Z^2 - 1) lie at Im Z = 2.5 +- sqrt(5.25): the principal one far
  // off the chord, the other one on the arc.
  const double near = 2.5 - std::sqrt(5.25);
  Element(1, {-1, 0}, {1, 0}, G, 0.21);
  Cd t = 0.0, z;
  CuPointAt(z, t, 1);
  EXPECT_NEAR(std::abs(z - Cd(0, near)), 0.0, 1e-12);
  Element(1, {-1, 0}, {1, 0}, G, 5.0);  // a bound above the principal root keeps it
  CuPointAt(z, t, 1);
  EXPECT_NEAR(std::abs(z - Cd(0, 2.5 + std::sqrt(5.25))), 0.0, 1e-12);
  // Any parameter: the point's chord coordinate maps back to it (chord -1..1, so Z = z).
  Element(1, {-1, 0}, {1, 0}, G, 0.21);
  for (double t0 : {-1.0, -0.3, 0.5, 1.0}) {
    Cd tt = t0;
    CuPointAt(z, tt, 1);
    EXPECT_NEAR(std::abs(z + G * (z * z - 1.0) - t0), 0.0, 1e-12) << t0;
  }
  // Mapped onto a chord elsewhere: ((z2 - z1) Z + z1 + z2) / 2.
  Element(4, {10, 10}, {10, 14}, G, 0.21);
  Cd t1 = 0.0;
  CuPointAt(z, t1, 4);
  EXPECT_NEAR(std::abs(z - Cd(10 - 2 * near, 12)), 0.0, 1e-12);
}

TEST_F(CuBook, UnknownCounts) {
  // Discharge drain (total discharge given), 3 nodes: node 1 and 2 with one flag, orders 3 and 3.
  const std::int32_t s = AppendString({.type = kCuDischargeDrain, .nodes = 3});
  CuPutStrengthFlag(1, 1, kTrue);
  CuPutStrengthFlag(2, 2, kTrue);
  CuPutOrder(1, 3);
  CuPutOrder(2, 3);
  EXPECT_EQ(CuElementUnknowns(s, 1), 1 + 3 + 1);  // the drain's extra on the first element
  EXPECT_EQ(CuElementUnknowns(s, 2), 1 + 3);
  CuPutStrengthFlag(1, 3, kTrue);  // the end node of an open string counts on its last element
  EXPECT_EQ(CuElementUnknowns(s, 2), 1 + 1 + 3);
  CuPutOpen(s, kFalse);
  EXPECT_EQ(CuElementUnknowns(s, 2), 1 + 3);
  // A head string whose total discharge is solved for: one more on its first element.
  const std::int32_t h = AppendString({.type = kCuHead, .nodes = 2});
  CuPutQFlag(h, kTrue);
  CuPutOrder(4, 2);
  CuPutStrengthFlag(1, 4, kTrue);
  CuPutStrengthFlag(2, 4, kTrue);
  EXPECT_EQ(CuElementUnknowns(h, 1), 2 + 2 + 1);
  // Over all strings: node components, total discharges and orders; no drain extra.
  EXPECT_EQ(CuNumEquations(), (3 + 6) + (2 + 1 + 2));
}

TEST_F(CuBook, ResistanceCoefficientAtAControlPoint) {
  testing_support::SetLayer(1, 2.0, 20.0, 0.0);
  const Cd z(5, 5);
  CuPutCpResistance(1, 1, 100.0);
  CuPutCpResistance(1, 2, 300.0);
  CuPutCpSepHead(1, 10.0);
  struct Case {
    std::int32_t type;
    double head, resistance;
  };
  const Case cases[] = {{kCuMultiResistance, 9.5, 100.0},
                        {kCuMultiResistance, 10.5, 300.0},
                        {kCuResistance, 10.5, 100.0},
                        {kCuHead, 9.5, 0.0}};
  for (const auto& c : cases) {
    CuPutCpHead(1, c.head);
    CuPutCpEffHead(1, -1.0);
    EXPECT_DOUBLE_EQ(CuCpValue(z, 1, c.type, 1, 1), c.resistance * TransmissivityAtD(1, c.head, z)) << c.type;
    EXPECT_EQ(CuGetCpEffHead(1), c.head);  // the given head, stored in either mode
  }
}

TEST_F(CuBook, ZeroingBeforeASolutionFromZeroKeepsGivenStrings) {
  const std::int32_t given = AppendString({.type = kCuGiven, .nodes = 2});
  const std::int32_t head = AppendString({.type = kCuHead, .nodes = 3});
  CuPutQFlag(head, kTrue);
  for (std::int32_t n = 1; n <= 5; ++n) {
    CuPutStrength(1, n, 1.0 + n);
    CuPutStrength(2, n, 2.0 + n);
    CuPutOrder(n, 2);
    CuPutCoef(1, n, 3.0);
    CuPutCoef(2, n, 4.0);
  }
  CuPutTotalDischarge(given, 5.0);
  CuPutTotalDischarge(head, 6.0);
  CuZeroUnknowns();
  for (std::int32_t n = 1; n <= 2; ++n) EXPECT_EQ(CuGetStrength(1, n), 1.0 + n);
  EXPECT_EQ(CuGetCoef(2, 1), 4.0);
  EXPECT_EQ(CuGetTotalDischarge(given), 5.0);
  for (std::int32_t n = 3; n <= 5; ++n) {
    EXPECT_EQ(CuGetStrength(1, n), 0.0);
    EXPECT_EQ(CuGetStrength(2, n), 0.0);
  }
  EXPECT_EQ(CuGetCoef(1, 3), 0.0);
  EXPECT_EQ(CuGetCoef(2, 4), 0.0);
  EXPECT_EQ(CuGetCoef(1, 5), 3.0);  // node 5 ends the string: no element of its own
  EXPECT_EQ(CuGetTotalDischarge(head), 0.0);
}

TEST_F(CuBook, LayoutRecordsOfAStraightAndACurvedElement) {
  const std::int32_t s = AppendString({.layer = 2, .nodes = 3, .cp = 7});
  Element(1, {1, 0}, {2, -0.5});
  Element(2, {2, -0.5}, {4, -0.5}, Cd(0, 0.2), 0.21);
  for (std::int32_t c = 1; c <= 7; ++c) CuPutCpPosition(c, Cd(c, 0));
  AppendString({.layer = 1, .nodes = 2});  // another layer: not written
  Element(4, {9, 9}, {8, 8});
  ASSERT_EQ(OpenUnit(30, "layout.txt", FileStatus::kUnknown), 0);
  CuWriteLayout(2, 30);
  CloseUnit(30);
  auto lines = testing_support::ReadLines("layout.txt");
  ASSERT_EQ(lines.size(), 205u);
  EXPECT_EQ(lines[0], "\"curvilinear element\" \"\" -2");
  EXPECT_EQ(lines[1], "  1.000000000000000D+00  0.000000000000000D+00");
  EXPECT_EQ(lines[2], "  2.000000000000000D+00 -5.000000000000000D-01");
  EXPECT_EQ(lines[3], "\"curvilinear element\" \"\"    -201");
  EXPECT_EQ(lines[4], lines[2]);  // the curve starts at its start node ...
  EXPECT_EQ(lines[204], "  4.000000000000000D+00 -5.000000000000000D-01");  // ... and ends at its end node

  CurelStrings.CuDrawNodes = kTrue;
  ASSERT_EQ(OpenUnit(31, "nodes.txt", FileStatus::kUnknown), 0);
  CuWriteLayout(2, 31);
  CloseUnit(31);
  lines = testing_support::ReadLines("nodes.txt");
  ASSERT_EQ(lines.size(), 213u);
  EXPECT_EQ(lines[205], "\" curvy control points \"      -7");
  EXPECT_EQ(lines[212], "  7.000000000000000D+00  0.000000000000000D+00");
  EXPECT_EQ(s, 1);
}

}  // namespace curvilinearequations_bookkeeping_test
