// Convection of density points along the flow (uniform flow: moved by the seepage velocity times
// the time span; points leaving the aquifer suspended; a trace leaving the window ends), and the
// streamline jump against the flow balance below the streamline.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/trace/trace.hpp"
#include "engine/vardens/vardens.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

// Confined layer k 10, H 20, base 0, porosity 0.3 in uniform flow 1 along x: seepage velocity 1/6.
void Model(std::vector<std::string> extra = {}) {
  std::vector<std::string> script = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU"};
  script.insert(script.end(), extra.begin(), extra.end());
  script.insert(script.end(), {"REFE", "0 150 30", "RETU", "SOLV", "STOP"});
  testing_support::RunScript(script);
  testing_support::OpenConsoleUnits();
}

std::int32_t AddPoint(double x, double y, double z) {
  VdPut(1, x, y, 1000.0, z, kFalse);
  return DensityData.n;
}

TEST(VardensTrace, PointsMoveWithTheFlowAndTheSettingsAreKept) {
  Model();
  const std::int32_t a = AddPoint(-100.0, 0.0, 10.0);
  const std::int32_t b = AddPoint(-100.0, 50.0, 5.0);
  const std::int32_t above = AddPoint(-50.0, 0.0, 25.0);  // above the aquifer's top
  TraceFactors.stopDistance = kTrue;
  TraceFactors.maxDistance = 7.0f;
  VdMenuState.refit(1) = kFalse;
  std::int32_t status = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  CommandLine.stringParameter.blank();
  CommandLine.stringParameter.set("convect.txt");
  CrFileQuiet(unit, 2, status);
  ASSERT_EQ(status, 0);

  VardensTrace(1, 0.0f, 600.0f, unit);

  FreeTempUnit(unit, 1, status);
  // 600 time units at 1/6: 100 downstream, the same line and elevation.
  EXPECT_NEAR(DensityData.x(a), 0.0, 0.2);
  EXPECT_NEAR(DensityData.y(a), 0.0, 1e-3);
  EXPECT_NEAR(DensityData.z(a), 10.0, 1e-3);
  EXPECT_NEAR(DensityData.x(b), 0.0, 0.2);
  EXPECT_NEAR(DensityData.y(b), 50.0, 1e-3);
  EXPECT_TRUE(IsTrue(DensityData.suspended(above)));
  EXPECT_EQ(DensityData.x(above), -50.0);
  EXPECT_FLOAT_EQ(CurrentTimeReal(), 600.0f);
  EXPECT_TRUE(IsTrue(VdMenuState.refit(1)));
  EXPECT_TRUE(IsTrue(TraceFactors.stopDistance));
  EXPECT_EQ(TraceFactors.maxDistance, 7.0f);
  EXPECT_FALSE(IsTrue(TraceFactors.stopTime));
  EXPECT_TRUE(IsTrue(TraceFactors.forward));

  std::ifstream in("convect.txt");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 4u);  // header, two unsuspended points, one blank
  EXPECT_EQ(lines[0], "      TIME          X            Y            Z           DENS");
  EXPECT_EQ(lines[1].substr(0, 13), "  6.00000E+02");
  EXPECT_EQ(lines[1].substr(52), "  1.00000E+03");
  EXPECT_EQ(lines[3], " ");
}

// Traced back from beyond the stagnation point of a well in uniform flow, the point passes the
// stagnation point and follows the capture zone's edge out of the window: the trace ends there (the
// point stays a density point) instead of stepping for ever against the window edge.
TEST(VardensTrace, ATraceThatLeavesTheWindowEnds) {
  Model({"WELL", "GIVE", "0 0 200 0.5", "RETU"});
  const std::int32_t a = AddPoint(60.0, 0.0, 10.0);
  const std::int32_t still = AddPoint(-500.0, 900.0, 10.0);  // outside the window from the start
  VardensTrace(1, 0.0f, -1.0e7f, 0);
  EXPECT_FALSE(IsTrue(DensityData.suspended(a)));
  EXPECT_NEAR(DensityData.x(a), -200.0, TraceFactors.maxStep);
  // The dividing streamline at x = -200: y = Q theta / (2 pi Q0) with y cot(theta) = -200, 86.9.
  EXPECT_NEAR(std::fabs(DensityData.y(a)), 86.9, 1.0);
  EXPECT_FALSE(IsTrue(DensityData.suspended(still)));
  EXPECT_EQ(DensityData.x(still), -500.0);
  EXPECT_EQ(DensityData.y(still), 900.0);
  EXPECT_FLOAT_EQ(CurrentTimeReal(), -1.0e7f);
}

// Same point on both sides: the flow below the streamline, Qn (z - b) / H, is the same on both.
struct JumpCase {
  float nx, bin, hin, bout, hout, zin, zout;
  bool noRoot;
};

TEST(VdStreamlineJump, FlowBelowTheStreamlineIsKept) {
  Model();
  const float tol = 2.0f * static_cast<float>(DensityData.rootAccuracy) * 20.0f;
  for (const JumpCase& c : {
           JumpCase{1.0f, 0.0f, 20.0f, 0.0f, 20.0f, 8.0f, 8.0f, false},
           JumpCase{1.0f, 0.0f, 10.0f, 0.0f, 20.0f, 4.0f, 8.0f, false},
           JumpCase{-1.0f, 0.0f, 10.0f, 0.0f, 20.0f, 4.0f, 8.0f, false},  // normal against the flow
           JumpCase{1.0f, 0.0f, 20.0f, 5.0f, 10.0f, 10.0f, 10.0f, false},  // (10-0)/20 = (z-5)/10
           JumpCase{1.0f, 0.0f, 5.0f, 0.0f, 10.0f, 15.0f, -99.0f, true},   // above the out zone's top
       }) {
    SCOPED_TRACE(c.zin);
    float zout = -99.0f;
    Lf back = kFalse, none = kFalse;
    VdStreamlineJump(1, 0.0f, 0.0f, c.zin, 0.0f, 0.0f, zout, c.nx, 0.0f, c.bin, c.bout, c.hin, c.hout, 10.0f, 10.0f,
                     back, none);
    EXPECT_EQ(IsTrue(none), c.noRoot);
    EXPECT_FALSE(IsTrue(back));
    EXPECT_NEAR(zout, c.zout, c.noRoot ? 0.0f : tol);
  }
  // A zone without thickness takes no streamline (no division by its thickness).
  float zout = 3.0f;
  Lf back = kFalse, none = kFalse;
  VdStreamlineJump(1, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, zout, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 10.0f, back,
                   none);
  EXPECT_TRUE(IsTrue(none));
  EXPECT_EQ(zout, 3.0f);
}

}  // namespace
}  // namespace engine
