// Curve rows of the tracer's tables from a string in the storage object: kind, end tangents,
// widths and porosities of the string's first control point; the local coordinate, its inverse
// against the map Zs + G (Zs^2 - 1), and a crossing of a crack that stops the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "engine/trace/traceinternal.hpp"
#include "tests/engine/curvilinear/support.hpp"

namespace engine {
namespace tracetables_curves_test {

using Cd = std::complex<double>;
using Cf = std::complex<float>;

class TraceCurves : public cu_testing::CurvilinearTest {
 protected:
  // A crack string in layer 1: a straight element (0,0)-(10,0), then a curved one (10,0)-(20,10)
  // whose anchor lies at local 0.5i, so G = 0.25i.
  void SetUp() override {
    cu_testing::CurvilinearTest::SetUp();
    testing_support::SetLayer(1, 10.0, 20.0, 0.0);
    cu_testing::StringShape shape;
    shape.type = kCuCrack;
    const std::int32_t s = cu_testing::AppendString(shape);
    const Cd nodes[3] = {{0, 0}, {10, 0}, {20, 10}};
    for (std::int32_t k = 0; k < 3; ++k) CuPutNode(CuGetFirstElement(s) + k, nodes[k]);
    CuPutStraight(1, kTrue);
    CuPutStraightLength(1, 10.0);
    CuPutSlope(1, 0.0);
    CuPutStraight(2, kFalse);
    CuPutStraightLength(2, std::sqrt(200.0));
    CuPutSlope(2, std::atan2(1.0, 1.0));
    const Cd Za(0.0, 0.5);
    anchor_ = (nodes[1] + nodes[2]) / 2.0 + Za * (nodes[2] - nodes[1]) / 2.0;
    CuPutAnchor(2, anchor_);
    double alpha = 0, beta = 0;
    CuAnchorAngles(Za, alpha, beta);
    G_ = CuBigGFromAngles(alpha, beta);
    CuPutBigG(2, G_);
    CuPutDymima(2, CuDymimaFromBigG(G_));
    CuPutCpWidth(CuGetFirstCp(s), 2.5);
    CuPutCpPorosity(CuGetFirstCp(s), 0.2);
    std::int32_t ierr = -1;
    TRFILL(ierr);
    ASSERT_EQ(ierr, 0);
    TrScaleSteps();
  }
  Cd anchor_, G_;
};

TEST_F(TraceCurves, RowsCarryKindTangentsAndTheFirstControlPointsValues) {
  const TraceCurveTable& c = TraceElementTables.curves;
  ASSERT_EQ(c.count, 2);
  EXPECT_EQ(TrCurveSum(), 2);
  EXPECT_EQ(c.kind(1), kTrCrack);
  EXPECT_EQ(c.straight(1), 1);
  EXPECT_EQ(c.straight(2), 2);
  EXPECT_EQ(c.startAngle(1), 0.0f);
  EXPECT_EQ(c.endAngle(1), 0.0f);
  EXPECT_NEAR(c.startAngle(2), std::arg(anchor_ - Cd(10, 0)), 1e-6);
  EXPECT_NEAR(c.endAngle(2), std::arg(Cd(20, 10) - anchor_), 1e-6);
  for (std::int32_t m = 1; m <= 3; ++m) {
    EXPECT_EQ(c.width(m, 2), 2.5f);
    EXPECT_FLOAT_EQ(c.porosity(m, 2), 0.2f);
  }
  EXPECT_FLOAT_EQ(TrCurveWidth(2, 15.0f, 5.0f), 2.5f);
  // The tangent of the curved element at its ends and in between.
  EXPECT_FLOAT_EQ(TrCurveTangent(2, -1.0f), c.startAngle(2));
  EXPECT_NEAR(TrCurveTangent(2, 0.0f), std::atan2(1.0, 1.0), 1e-6);
}

// The tangent along the curved element is the direction of its own points (the family's, at
// parameter X +- h), at the ends one-sided: across the element, not only at its middle.
TEST_F(TraceCurves, TheTangentFollowsTheCurvesOwnPoints) {
  const double dymima = CuGetDymima(2);
  const Cd z1(10, 0), z2(20, 10);
  const auto point = [&](double t) {
    Cd p;
    CuArcPoint(p, t, G_, dymima, z1, z2);
    return p;
  };
  constexpr double h = 1e-4;
  for (const double X : {-1.0, -0.9, -0.6, -0.3, 0.0, 0.2, 0.5, 0.8, 1.0}) {
    const Cd along = point(std::min(X + h, 1.0)) - point(std::max(X - h, -1.0));
    const double expected = std::arg(along);
    const double got = TrCurveTangent(2, static_cast<float>(X));
    EXPECT_NEAR(std::remainder(got - expected, 2.0 * std::numbers::pi), 0.0, 2e-4) << "X " << X;
  }
}

TEST_F(TraceCurves, LocalCoordinatesAndTheirInverse) {
  // Straight: the line element's local coordinate.
  const Cf Z = TrCurveLocal(1, 3.0f, 2.0f);
  EXPECT_NEAR(Z.real(), -0.4f, 1e-6);
  EXPECT_NEAR(Z.imag(), 0.4f, 1e-6);
  // Curved: the foot maps onto X, the side points onto X +- i r, and the foot is the root on the
  // element (within the bulge).
  const Cf G(static_cast<float>(G_.real()), static_cast<float>(G_.imag()));
  const float bulge = TraceElementTables.curves.bulge(2);
  for (const float X : {-0.5f, 0.0f, 0.7f}) {
    Cf W(X, 0.0f), foot, upper, lower;
    TrCurveLocalInverse(2, W, 0.1f, foot, upper, lower);
    EXPECT_LT(std::abs(foot + G * (foot * foot - 1.0f) - X), 1e-5f) << X;
    EXPECT_LE(std::fabs(foot.imag()), std::fabs(bulge) + 1e-4f) << X;
    EXPECT_LT(std::abs(upper + G * (upper * upper - 1.0f) - Cf(X, 0.1f)), 1e-5f) << X;
    EXPECT_LT(std::abs(lower + G * (lower * lower - 1.0f) - Cf(X, -0.1f)), 1e-5f) << X;
  }
}

TEST_F(TraceCurves, ACrackStopsAPathThatCrossesIt) {
  const float s = std::sqrt(0.5f);
  const float x0 = 15.0f + 3.0f * s, y0 = 5.0f - 3.0f * s;
  const float x1 = 15.0f - 6.0f * s, y1 = 5.0f + 6.0f * s;
  std::int32_t index = 0;
  Lf stop = kFalse;
  ASSERT_TRUE(TrNearCurve(kFalse, x0, y0, 10.0f, x1, y1, 10.0f, index, stop));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(IsTrue(stop));
  // Far from the string nothing is found.
  EXPECT_FALSE(TrNearCurve(kTrue, 50.0f, 50.0f, 10.0f, 50.0f, 50.0f, 10.0f, index, stop));
  EXPECT_EQ(index, 0);
}

}  // namespace tracetables_curves_test
}  // namespace engine
