// The tracer's element tables: rows of wells, line sinks and zone sides, the table limits, the row
// distances, and the crossing of an inhomogeneity boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/trace/traceinternal.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace tracetables_test {

// A zone (base raised to 5 inside a square) in a layer with base 0, a well and a line sink.
const std::vector<std::string> kModel = {
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "POLY", "INPUT SQ", "0 0", "100 0", "100 100", "0 100", "RETU",
    "BASE 50 50 5", "RETU", "WELL", "GIVE", "-50 -50 10 0.5", "RETU", "LINE", "GIVE", "-150 -100 -150 100 0.01",
    "RETU", "REFE", "0 -150 40", "RETU", "SOLV", "STOP"};

TEST(TraceTables, FillsWellsLineSinksAndClosedZoneSides) {
  testing_support::RunScript(kModel);
  std::int32_t ierr = -1;
  TRFILL(ierr);
  ASSERT_EQ(ierr, 0);
  const TraceElementTablesData& t = TraceElementTables;
  ASSERT_EQ(t.points.count, 1);
  EXPECT_EQ(t.points.x(1), -50.0f);
  EXPECT_EQ(t.points.radius(1), 0.5f);
  EXPECT_EQ(t.points.kind(1), 2);
  ASSERT_EQ(t.lines.count, 5);
  EXPECT_EQ(t.lines.kind(1), kTrSink);
  EXPECT_FLOAT_EQ(t.lines.length(1), 200.0f);
  EXPECT_FLOAT_EQ(t.lines.angle(1), static_cast<float>(std::acos(0.0)));
  // Sides 2..5: the square, the last from vertex 4 back to vertex 1.
  for (std::int32_t i = 2; i <= 5; ++i) {
    EXPECT_EQ(t.lines.kind(i), kTrLeaky);
    EXPECT_FLOAT_EQ(t.lines.length(i), 100.0f);
  }
  EXPECT_EQ(t.lines.x1(5), 0.0f);
  EXPECT_EQ(t.lines.y1(5), 100.0f);
  EXPECT_EQ(t.lines.x2(5), 0.0f);
  EXPECT_EQ(t.lines.y2(5), 0.0f);
  EXPECT_EQ(t.porositySideCount, 0);  // the zone changes the base, not the porosity
  EXPECT_EQ(t.curves.count, 0);

  // Distances: a line row in local terms, the well row horizontally; another layer gives FALSE.
  float r = 0.0f;
  EXPECT_TRUE(IsTrue(TrLineDistance(1, -140.0f, 0.0f, 10.0f, r)));
  EXPECT_NEAR(r, 10.0f, 1e-4);
  EXPECT_TRUE(IsTrue(TrLineDistance(1, -150.0f, 103.0f, 10.0f, r)));
  EXPECT_NEAR(r, 3.0f, 1e-4);
  EXPECT_FALSE(IsTrue(TrWellDistance(1, -50.0f, -48.0f, 50.0f, r)));
  std::int32_t well = 0;
  EXPECT_TRUE(IsTrue(TrWellWithin(-50.0f, -48.0f, 10.0f, well, 2.0f)));
  EXPECT_EQ(well, 1);
}

TEST(TraceTables, ATableTooSmallFillsNothing) {
  testing_support::RunScript(kModel);
  std::int32_t ierr = -1;
  TRFILL(ierr);
  ASSERT_EQ(ierr, 0);
  LayerTable.zoneVertexTotal = kTrMaxLines;  // with the line sink: one row more than the table
  TRFILL(ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(TraceElementTables.lines.count, 5);
  EXPECT_EQ(TraceElementTables.points.count, 1);
}

// A reset that drops the zones (main menu or AQUIFER menu) drops their sides too: the next fill
// agrees with the count instead of ending in the fatal stop, and a pathline is traced.
TEST(TraceTables, AResetDropsTheZoneSides) {
  struct Case {
    std::vector<std::string> reset;
    std::int32_t lines;  // rows left: the AQUIFER reset keeps the line sink
  };
  const Case cases[] = {{{"RESE", "yes"}, 0}, {{"AQUI", "RESE", "yes", "RETU"}, 1}};
  for (const auto& [reset, rows] : cases) {
    std::vector<std::string> lines(kModel.begin(), kModel.end() - 1);
    lines.insert(lines.end(), reset.begin(), reset.end());
    lines.insert(lines.end(), {"GIVE", "UNIF 1 0", "RETU", "REFE", "0 500 30", "RETU", "SOLV", "STOP"});
    testing_support::RunScript(lines);
    EXPECT_EQ(LayerTable.zoneCount, 0) << reset[0];
    EXPECT_EQ(LayerTable.zoneVertexTotal, 0) << reset[0];
    std::int32_t ierr = -1;
    TRFILL(ierr);
    EXPECT_EQ(ierr, 0) << reset[0];
    EXPECT_EQ(TraceElementTables.lines.count, rows) << reset[0];
    float x = -100.0f, y = 0.0f, z = 5.0f, s = 0.0f, d = 0.0f, t = 0.0f, c = 1.0f;
    TrPath(x, y, z, s, d, t, c);
    EXPECT_GT(d, 0.0f) << reset[0];
  }
}

// Across the side of the zone (base 0 -> 5, thickness 20 both sides), the particle keeps its
// fraction of the saturated thickness.
TEST(TraceTables, CrossingAnInhomogeneityBoundaryKeepsTheFractionOfTheThickness) {
  testing_support::RunScript(kModel);
  std::int32_t ierr = -1;
  TRFILL(ierr);
  TrScaleSteps();
  // Row 5: side x = 0 from y = 100 to 0; a step from x = -0.2 to 0.2 at y = 50.
  float z1 = 10.0f;
  EXPECT_TRUE(IsTrue(TrLineTransfer(5, -0.2f, 50.0f, 10.0f, 0.2f, 50.0f, z1)));
  EXPECT_NEAR(z1, 15.0f, 1e-3);
  // A step that stays far from the element is not carried.
  z1 = 10.0f;
  EXPECT_FALSE(IsTrue(TrLineTransfer(5, -30.0f, 50.0f, 10.0f, -20.0f, 50.0f, z1)));
  EXPECT_EQ(z1, 10.0f);
}

// A step entering the band of a line sink stops at the band edge plus the margin; one leaving it
// stops at the edge on the far side; neither is longer than the minimum step.
TEST(TraceTables, BandClippingEndsAtTheEdgePlusTheMargin) {
  testing_support::RunScript(kModel);
  std::int32_t ierr = -1;
  TRFILL(ierr);
  TrScaleSteps();
  TraceElementTables.lines.width(1) = 1.0f;
  TraceFactors.minStep = 5.0f;
  const float f = TrStepFraction();
  struct Case {
    float x0, x1, expected;
  };
  const Case cases[] = {
      {-152.0f, -149.5f, -150.0f - (1.0f - f)},  // entering from the left
      {-150.5f, -148.0f, -150.0f + (1.0f + f)},  // leaving to the right
  };
  for (const Case& c : cases) {
    float x1 = c.x1, y1 = 0.0f, z1 = 10.0f;
    TRLINEMOVE(1, c.x0, 0.0f, 10.0f, x1, y1, z1);
    EXPECT_NEAR(x1, c.expected, 1e-4) << c.x0;
    EXPECT_LE(std::fabs(x1 - c.x0), TraceFactors.minStep + 1e-5f);
  }
}

// Velocity: the band porosity of an element where it has one, the aquifer's where its value is 0,
// and the retardation factor of the layer.
TEST(TraceVelocity, BandPorosityAndRetardation) {
  testing_support::RunScript(kModel);
  std::int32_t ierr = -1;
  TRFILL(ierr);
  TrScaleSteps();
  TraceElementTables.lines.width(1) = 2.0f;
  float vx = 0, vy = 0, vz = 0, qx = 0, qy = 0, qz = 0;
  TrDischarge3D(-149.0f, 0.0f, 10.0f, qx, qy, qz);
  TrVelocity(-149.0f, 0.0f, 10.0f, vx, vy, vz);
  EXPECT_FLOAT_EQ(vx, qx / 0.3f);  // band porosity 0: the aquifer's
  TraceElementTables.lines.porosity(1) = 0.15f;
  TrVelocity(-149.0f, 0.0f, 10.0f, vx, vy, vz);
  EXPECT_FLOAT_EQ(vx, qx / 0.15f);
  TrVelocity(-140.0f, 0.0f, 10.0f, vx, vy, vz);  // outside the band
  TrDischarge3D(-140.0f, 0.0f, 10.0f, qx, qy, qz);
  EXPECT_FLOAT_EQ(vx, qx / 0.3f);
  TraceFactors.retardationOn = kTrue;
  TraceFactors.layerRetardation(1) = 2.0f;
  TrVelocity(-140.0f, 0.0f, 10.0f, vx, vy, vz);
  EXPECT_FLOAT_EQ(vx, qx / 0.3f / 2.0f);
  // Above the top of the stack there is no velocity.
  TrVelocity(-140.0f, 0.0f, 30.0f, vx, vy, vz);
  EXPECT_EQ(vx, 0.0f);
}

}  // namespace tracetables_test
}  // namespace engine
