// Curvilinear element geometry and the front end's geometry tests: BIG G, DYMIMA, the arc-length
// rates and slope of elements against closed forms; a circular arc's element against its circle;
// the nodal geometry series against the integrals they expand; the segment tests on a table of
// points.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "host/host.hpp"
#include "tests/engine/curvilinear/quadrature.hpp"
#include "tests/engine/curvilinear/support.hpp"

namespace curvilineargeometry_test {

using namespace engine;
using Cd = std::complex<double>;

class CuGeometry : public cu_testing::CurvilinearTest {};

// Element n from z1 to z2 with the anchor (straight when the anchor is on the chord's line).
void Element(std::int32_t n, Cd z1, Cd z2, Cd anchor, bool straight = false) {
  CuPutNode(n, z1);
  CuPutNode(n + 1, z2);
  CuPutAnchor(n, anchor);
  CuPutStraight(n, ToLf(straight));
}

// The cubic p(zeta) of a real series and set, and Q(Z) = p(Z + G (Z^2 - 1)).
Cd ShapeQ(std::int32_t series, std::int32_t set, std::int32_t n, Cd Z) {
  const Cd zeta = Z + BigG(n) * (Z * Z - 1.0);
  Cd p = 0.0;
  for (std::int32_t k = 4; k >= 1; --k) {
    p = p * zeta + (series == 1 ? CuGetGeomReal1(k, set, n) : CuGetGeomReal2(k, set, n));
  }
  return p;
}

Cd Near(std::int32_t series, std::int32_t set, std::int32_t n, Cd Z) {
  Cd sum = 0.0;
  for (std::int32_t m = 6; m >= 1; --m) {
    Cd c;
    if (series == 1) CuGetGeomComplex1(c, m, set, n); else CuGetGeomComplex3(c, m, set, n);
    sum = sum * Z + c;
  }
  return sum;
}

Cd Far(std::int32_t series, std::int32_t set, std::int32_t n, Cd Z) {
  Cd sum = 0.0;
  for (std::int32_t k = 30; k >= 1; --k) {
    Cd c;
    if (series == 1) CuGetGeomComplex2(c, k, set, n); else CuGetGeomComplex4(c, k, set, n);
    sum = (sum + c) / Z;
  }
  return sum;
}

TEST_F(CuGeometry, CurvedAndStraightElementsAgainstClosedForms) {
  // Nodes 0 and 10; s1 and s2 from the set-2 coefficients 0.25 s1 and -0.25 s2.
  struct Case {
    Cd anchor;
    Cd G;
    double dymima, s1, s2;
  };
  const Case cases[] = {
      {{5, 1.5}, {0, 0.15}, 0.15353600, 4.78913143, 4.78913143},
      {{7, 2.5}, {-0.2, 0.25}, 0.28278710, 3.36336397, 6.40184400},
      {{5, -1.5}, {0, -0.15}, -0.15353600, 4.78913143, 4.78913143},
      {{5, 4.95}, {0, 0.495}, 0.86760873, 3.55325555, 3.55325555},
  };
  for (const Case& c : cases) {
    Element(1, 0.0, 10.0, c.anchor);
    ASSERT_TRUE(IsTrue(CuElementGeometry(1))) << c.anchor;
    EXPECT_NEAR(std::abs(BigG(1) - c.G), 0.0, 1e-12) << c.anchor;
    EXPECT_NEAR(CuGetDymima(1), c.dymima, 5e-9) << c.anchor;
    EXPECT_NEAR(CuGetGeomReal1(1, 2, 1) / 0.25, c.s1, 5e-8) << c.anchor;
    EXPECT_NEAR(CuGetGeomReal2(1, 2, 1) / -0.25, c.s2, 5e-8) << c.anchor;
    // (L/2)/|Za + 1| and (L/2)/|Za - 1| with the local anchor Za.
    const Cd Za = (2.0 * c.anchor - 10.0) / 10.0;
    EXPECT_NEAR(CuGetGeomReal1(1, 2, 1) / 0.25, 5.0 / std::abs(Za + 1.0), 1e-12);
    EXPECT_NEAR(CuGetStraightLength(1), 10.0, 0.0);
    EXPECT_EQ(CuGetSlope(1), 0.0);
    EXPECT_FALSE(IsTrue(CuGetTip(1)));
    // A symmetric curve (G imaginary) has its apex at the parameter 0, at the local height DYMIMA.
    if (c.G.real() == 0.0) {
      EXPECT_NEAR(CuCurveLocal(0.0, BigG(1), CuGetDymima(1)).imag(), CuGetDymima(1), 1e-12);
    }
  }

  // Straight from 0 to 10 i: G 0, DYMIMA 0, s1 = s2 = 5, slope pi/2.
  Element(1, 0.0, {0, 10}, {0, 5}, true);
  ASSERT_TRUE(IsTrue(CuElementGeometry(1)));
  EXPECT_EQ(BigG(1), Cd(0.0));
  EXPECT_EQ(CuGetDymima(1), 0.0);
  EXPECT_NEAR(CuGetSlope(1), std::numbers::pi / 2, 1e-15);
  const double slope[] = {1.25, -1.25, -1.25, 1.25};
  const double value[] = {0.5, -0.75, 0.0, 0.25};
  for (std::int32_t k = 1; k <= 4; ++k) {
    EXPECT_EQ(CuGetGeomReal1(k, 2, 1), slope[k - 1]);
    EXPECT_EQ(CuGetGeomReal1(k, 1, 1), value[k - 1]);
  }
}

TEST_F(CuGeometry, ACurvedElementWithItsAnchorOnTheChordHasTheChordsShape) {
  Element(1, 0.0, 10.0, 3.0, false);
  ASSERT_TRUE(IsTrue(CuElementGeometry(1)));
  EXPECT_EQ(BigG(1), Cd(0.0));
  EXPECT_EQ(CuGetDymima(1), 0.0);
  EXPECT_EQ(CuGetGeomReal1(1, 2, 1), 1.25);
  EXPECT_EQ(CuGetGeomReal2(1, 2, 1), -1.25);
  Cd far;
  CuGetGeomComplex2(far, 1, 1, 1);
  EXPECT_TRUE(std::isfinite(far.real()));
}

TEST_F(CuGeometry, ShapeFunctionsHaveTheirNodalValuesAndSlopes) {
  Element(1, {3, 1}, {11, 7}, {8, 6});
  ASSERT_TRUE(IsTrue(CuElementGeometry(1)));
  const double s[3] = {0.0, CuGetGeomReal1(1, 2, 1) / 0.25, CuGetGeomReal2(1, 2, 1) / -0.25};
  for (std::int32_t series = 1; series <= 2; ++series) {
    const auto p = [&](std::int32_t set, double zeta) {
      double v = 0.0;
      for (std::int32_t k = 4; k >= 1; --k) v = v * zeta + (series == 1 ? CuGetGeomReal1(k, set, 1) : CuGetGeomReal2(k, set, 1));
      return v;
    };
    const auto dp = [&](std::int32_t set, double zeta) { return (p(set, zeta + 1e-6) - p(set, zeta - 1e-6)) / 2e-6; };
    const double own = series == 1 ? -1.0 : 1.0, other = -own;
    EXPECT_NEAR(p(1, own), 1.0, 1e-14);
    EXPECT_NEAR(p(1, other), 0.0, 1e-14);
    EXPECT_NEAR(dp(1, own), 0.0, 1e-8);
    EXPECT_NEAR(dp(1, other), 0.0, 1e-8);
    EXPECT_NEAR(p(2, own), 0.0, 1e-14);
    EXPECT_NEAR(p(2, other), 0.0, 1e-14);
    // Slope 1 per unit of arc length at its own node (zeta runs from z1 to z2, hence the sign).
    EXPECT_NEAR(dp(2, own) / s[series], 1.0, 1e-7);
    EXPECT_NEAR(dp(2, other), 0.0, 1e-7);
  }
}

TEST_F(CuGeometry, NearAndFarSeriesExpandTheirIntegrals) {
  // A curved and a straight element; both series, both sets.
  for (const bool straight : {false, true}) {
    Element(1, {3, 1}, {11, 7}, straight ? Cd(7, 4) : Cd(8, 6), straight);
    ASSERT_TRUE(IsTrue(CuElementGeometry(1)));
    for (std::int32_t series = 1; series <= 2; ++series) {
      for (std::int32_t set = 1; set <= 2; ++set) {
        const auto Q = [&](Cd t) { return ShapeQ(series, set, 1, t); };
        for (const Cd Z : {Cd(0.3, 0.4), Cd(-0.8, -0.2), Cd(1.5, 0.7)}) {
          const Cd integral = cu_testing::GaussLegendre([&](double t) { return (Q(t) - Q(Z)) / (t - Z); });
          EXPECT_NEAR(std::abs(Near(series, set, 1, Z) - integral), 0.0, 1e-12) << Z;
        }
        for (const Cd Z : {Cd(3.0, 0.0), Cd(-1.0, 2.8), Cd(2.0, -2.5)}) {
          const Cd integral = cu_testing::GaussLegendre([&](double t) { return Q(t) / (t - Z); });
          EXPECT_NEAR(std::abs(Far(series, set, 1, Z) - integral), 0.0, 1e-12) << Z;
        }
      }
    }
  }
}

TEST_F(CuGeometry, AnAnchorOutsideTheChordCircleIsRefusedWithoutStopping) {
  Element(1, 0.0, 10.0, {5, 5.05});  // local 0 + 1.01 i: |G| = 0.505
  CuPutDymima(1, 7.0);
  EXPECT_FALSE(IsTrue(CuElementGeometry(1)));
  EXPECT_EQ(host::Host().errorLines, std::vector<std::string>{curvilinear_msg::kGammaTooLarge});
  EXPECT_NEAR(std::abs(BigG(1) - Cd(0, 0.505)), 0.0, 1e-12);
  EXPECT_EQ(CuGetDymima(1), 7.0);  // nothing after the test
}

// A straight tip: length, slope and flag, and no BIG G or DYMIMA whatever the element held before
// (a tip with BIG G would be a curved one).
TEST_F(CuGeometry, TipGetsLengthSlopeFlagAndNoBigG) {
  CuPutNode(2, {1, 1});
  CuPutNode(3, {-2, 5});
  CuPutBigG(2, {0.1, 0.1});
  CuPutDymima(2, 0.3);
  CuTipGeometry(2);
  EXPECT_TRUE(IsTrue(CuGetTip(2)));
  EXPECT_NEAR(CuGetStraightLength(2), 5.0, 1e-15);
  EXPECT_NEAR(CuGetSlope(2), std::atan2(4.0, -3.0), 1e-15);
  EXPECT_EQ(BigG(2), Cd(0.0, 0.0));
  EXPECT_EQ(CuGetDymima(2), 0.0);
  EXPECT_EQ(CuGetTipKind(2), CuTipKind::kStraight);
}

TEST_F(CuGeometry, CircularArcAgainstItsCircle) {
  // Arcs of a circle of radius 50 about 0, from angle 90 + h to 90 - h degrees; the anchor where the
  // end tangents meet lies at 50 / cos h on the bisector. The element shares the arc's chord, end
  // points and end tangents; its curve is the conic with these tangents, so it keeps close to the
  // circle, closer for a flatter arc.
  const double R = 50.0;
  struct Case {
    double halfAngleDeg, radialTolerance, lengthTolerance;
  };
  for (const Case& c : {Case{30.0, 0.03, 0.02}, Case{10.0, 0.003, 0.002}}) {
    const double h = c.halfAngleDeg * std::numbers::pi / 180.0;
    const Cd z1 = std::polar(R, std::numbers::pi / 2 + h), z2 = std::polar(R, std::numbers::pi / 2 - h);
    Element(1, z1, z2, {0.0, R / std::cos(h)});
    ASSERT_TRUE(IsTrue(CuElementGeometry(1)));
    EXPECT_NEAR(CuGetStraightLength(1), 2 * R * std::sin(h), 1e-12);
    EXPECT_NEAR(CuGetSlope(1), 0.0, 1e-15);
    const Cd G = BigG(1);
    double arc = 0.0, worst = 0.0;
    Cd previous;
    for (std::int32_t i = 0; i <= 2000; ++i) {
      Cd t = -1.0 + 0.001 * i, z;
      CuPointAt(z, t, 1);
      // On the element: its parameter at the point is real and equal to t.
      const Cd Z = (2.0 * z - z1 - z2) / (z2 - z1);
      EXPECT_NEAR(std::abs(Z + G * (Z * Z - 1.0) - t), 0.0, 1e-12) << i;
      worst = std::max(worst, std::abs(std::abs(z) - R) / R);
      if (i > 0) arc += std::abs(z - previous);
      previous = z;
      if (i == 0 || i == 2000) {
        EXPECT_NEAR(std::abs(z - (i == 0 ? z1 : z2)), 0.0, 1e-12);
      }
    }
    EXPECT_LT(worst, c.radialTolerance) << c.halfAngleDeg;
    EXPECT_NEAR(arc / (2 * R * h), 1.0, c.lengthTolerance) << c.halfAngleDeg;
    // End tangents: the circle's (perpendicular to the radius), towards the anchor.
    for (const auto& [t0, dt, node] : {std::tuple{-1.0, 1e-6, z1}, std::tuple{1.0, -1e-6, z2}}) {
      Cd t = t0 + dt, z;
      CuPointAt(z, t, 1);
      const Cd direction = (z - node) / std::abs(z - node);
      // The arc runs clockwise: -i z1/R leaving z1; looking back from z2, i z2/R.
      const Cd tangent = Cd(0, t0 < 0 ? -1.0 : 1.0) * node / R;
      EXPECT_NEAR(std::abs(direction - tangent), 0.0, 1e-5) << t0;
    }
  }
}

TEST_F(CuGeometry, SegmentTestsOnATableOfPoints) {
  StringTable.tolerance = 0.0001;
  const Cd a = 0.0, b = 100.0;
  EXPECT_TRUE(IsTrue(LfNearSegment(a, {50, 0.099}, b)));
  EXPECT_FALSE(IsTrue(LfNearSegment(a, {50, 0.101}, b)));
  EXPECT_TRUE(IsTrue(LfNearSegment(a, {-300, -0.099}, b)));  // the chord's whole line
  EXPECT_FALSE(IsTrue(LfNearSegment(a, 5.0, a)));             // no chord
  StringTable.tolerance = -0.0001;
  EXPECT_FALSE(IsTrue(LfNearSegment(a, 50.0, b)));

  // Past the end of 0 -> 10: local X above 1.0001 (single precision).
  struct Past {
    Cd p;
    bool past;
    Cd foot;
  };
  for (const Past& c : {Past{10.0004, false, 0.0}, Past{{10.001, 3}, true, 10.001}, Past{{5, 8}, false, 0.0},
                        Past{{-20, 1}, false, 0.0}}) {
    Cd foot = {-7, -7};
    EXPECT_EQ(IsTrue(LfPastSegmentEnd(c.p, 0.0, 10.0, foot)), c.past) << c.p;
    EXPECT_NEAR(std::abs(foot - (c.past ? c.foot : Cd(-7, -7))), 0.0, 1e-12) << c.p;
  }

  // Angle at the end z2 = 10 of 0 -> 10.
  const double pi = std::numbers::pi;
  EXPECT_TRUE(IsTrue(LfAngleAtEnd(20.0, 0.0, 10.0, pi)));
  EXPECT_TRUE(IsTrue(LfAngleAtEnd({15, 5}, 0.0, 10.0, pi / 4)));   // phi = 3 pi/4
  EXPECT_TRUE(IsTrue(LfAngleAtEnd({5, 5}, 0.0, 10.0, pi / 4 - 1e-12)));
  EXPECT_FALSE(IsTrue(LfAngleAtEnd({5, 5}, 0.0, 10.0, pi / 4 + 1e-12)));
  EXPECT_FALSE(IsTrue(LfAngleAtEnd(5.0, 0.0, 10.0, 1e-9)));       // back along the segment: 0

  // Direction sectors on 0 -> 10, from a to b.
  struct Sector {
    Cd a, b;
    std::int32_t sector;
  };
  const Sector sectors[] = {
      {0.0, 1.0, 5},        {0.0, {0, 1}, 3},      {0.0, {0, -1}, 7},     {0.0, -1.0, 3},
      {0.0, 0.0, 1},        {0.0, {1, 1.2}, 4},    {0.0, {-1, 0.5}, 2},   {0.0, {-1, -0.5}, 1},
      {0.0, {1, -1.2}, 7},  {0.0, {1, -0.5}, 6},   {0.0, {-1, -2}, 8},    {{3, 3}, {13, 3.5}, 5},
      {0.0, {std::cos(0.79), std::sin(0.79)}, 5},   {0.0, {std::cos(0.81), std::sin(0.81)}, 4},
      {0.0, {std::cos(2.39), std::sin(2.39)}, 3},   {0.0, {std::cos(2.41), std::sin(2.41)}, 2},
      {0.0, {std::cos(-2.39), std::sin(-2.39)}, 8}, {0.0, {std::cos(-2.41), std::sin(-2.41)}, 1},
  };
  for (const Sector& c : sectors) EXPECT_EQ(DirectionSector(0.0, 10.0, c.a, c.b), c.sector) << c.a << c.b;
  // The frame turns with the segment: on 0 -> 10 i, from 0 to -1 is to its left.
  EXPECT_EQ(DirectionSector(0.0, {0, 10}, 0.0, -1.0), 3);
}

TEST_F(CuGeometry, ArcThroughAPointAndNearestPoint) {
  Cd G;
  double D = 0.0, alpha = 0.0, beta = 0.0;
  CuArcThroughPoint(0.0, {5, 1.5}, 10.0, G, D, alpha, beta);
  EXPECT_NEAR(std::abs(G - Cd(0, 0.15)), 0.0, 1e-12);
  EXPECT_NEAR(D, 0.15353600, 5e-9);
  EXPECT_NEAR(alpha, std::atan(0.3), 1e-15);
  EXPECT_NEAR(beta, std::atan(0.3), 1e-15);
  CuArcThroughPoint(0.0, 5.0, 10.0, G, D, alpha, beta);  // on the chord: Y = 1e-5
  EXPECT_NEAR(std::abs(G - Cd(0, 0.000005)), 0.0, 1e-12);
  EXPECT_NEAR(D, 0.000005, 1e-9);
  CuArcThroughPoint(0.0, {5, 6}, 10.0, G, D, alpha, beta);  // outside the circle on the chord
  EXPECT_EQ(D, 1.0);
  CuArcThroughPoint(0.0, {10, 2}, 10.0, G, D, alpha, beta);  // X = 1 moved to 1.00001
  EXPECT_NEAR(beta, std::atan(0.4 / -0.00001), 1e-9);

  // Nearest point on 0 -> 10 with G = 0.15 i.
  const Cd G0(0, 0.15);
  const double D0 = 0.15353600;
  struct Near {
    Cd p, point;
    double distance;
  };
  for (const Near& c : {Near{12.0, 10.0, 2.0}, Near{-3.0, 0.0, 3.0}, Near{{5, 3}, {5, 0.76768}, 2.23232}}) {
    Cd point;
    double distance = 0.0;
    EXPECT_FALSE(IsTrue(CuArcNearPoint(c.p, 0.0, 10.0, G0, D0, point, distance, 1.0))) << c.p;
    EXPECT_NEAR(std::abs(point - c.point), 0.0, 5e-6) << c.p;
    EXPECT_NEAR(distance, c.distance, 5e-6) << c.p;
    EXPECT_TRUE(IsTrue(CuArcNearPoint(c.p, 0.0, 10.0, G0, D0, point, distance, 3.5))) << c.p;
  }
  // CuArcPoint is the curve-point rule, without clamping: t = -1 and 1 are the end nodes.
  Cd point;
  CuArcPoint(point, -1.0, G0, D0, {2, 2}, {4, 6});
  EXPECT_NEAR(std::abs(point - Cd(2, 2)), 0.0, 1e-12);
  CuArcPoint(point, 1.0, G0, D0, {2, 2}, {4, 6});
  EXPECT_NEAR(std::abs(point - Cd(4, 6)), 0.0, 1e-12);
}

}  // namespace curvilineargeometry_test
