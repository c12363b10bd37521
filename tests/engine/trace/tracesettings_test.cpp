// The trace settings (SET FACTORS, TRANSPORT, the reset, the scaling of lengths), the element
// tables and the velocity's porosity and retardation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/trace/traceinternal.hpp"
#include "engine/model/draw.hpp"
#include "host/host.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace tracesettings_test {

// What the menu wrote, without the echoed input lines.
std::vector<std::string> Transcript(const std::vector<std::string>& lines, const std::function<void()>& menu) {
  std::vector<std::string> out;
  for (const std::string& l : check_testing::Transcript(lines, menu)) {
    if (std::find(lines.begin(), lines.end(), l) == lines.end()) out.push_back(l);
  }
  return out;
}

// Window -200..200: the diagonal is 400 sqrt(2).
const float kDiagonal = 400.0f * std::sqrt(2.0f);

std::vector<std::string> RunSet(std::vector<std::string> lines) {
  return Transcript(lines, [] { TraceFactorsMenu(); });
}

// RESE leaves tracing as a new program has it: every setting and what SET FACTORS and TRANSPORT keep
// as loaded, but for the lengths (recomputed from the factors) and the cursor flag.
TEST(TraceSettings, ResetGivesTheSettingsAsLoaded) {
  TraceFactors = TraceFactorsData{};
  TrScaleSteps();
  const TraceFactorsData loaded = TraceFactors;
  EXPECT_FLOAT_EQ(loaded.maxStep, 0.008f * kDiagonal);
  EXPECT_FLOAT_EQ(loaded.minStep, 0.0015f * kDiagonal);
  EXPECT_FLOAT_EQ(loaded.neighbourhood, 0.005f * kDiagonal);
  EXPECT_FLOAT_EQ(loaded.loopDistance, 0.0045f * kDiagonal);
  RunSet({"MAXS 3", "MINS 0.5", "NEIG 2", "INCR 1.5", "DECR 0.5", "BACK ON", "TERM TIME 100", "TERM DIST 50",
          "TERM LOOP 7 1", "MARK TIME 25", "SIZE 40", "WRIT 10", "RETU"});
  Transcript({"DECA 2 0.1", "BOUN 2", "RETA 3", "RETU"}, [] { TraceTransportMenu(1); });
  TraceFactors.cursorOn = kFalse;
  TrResetFactors();
  EXPECT_FLOAT_EQ(TraceFactors.maxStep, 3.0f);  // kept until the next scaling
  TrScaleSteps();
  const TraceFactorsData& f = TraceFactors;
  EXPECT_FALSE(IsTrue(f.cursorOn));  // kept
  TraceFactors.cursorOn = kTrue;
  for (const auto& [name, now, then] : {std::tuple{"maxStep", f.maxStep, loaded.maxStep},
                                        {"minStep", f.minStep, loaded.minStep},
                                        {"neighbourhood", f.neighbourhood, loaded.neighbourhood},
                                        {"loopDistance", f.loopDistance, loaded.loopDistance},
                                        {"increaseFactor", f.increaseFactor, loaded.increaseFactor},
                                        {"decreaseFactor", f.decreaseFactor, loaded.decreaseFactor},
                                        {"maxTime", f.maxTime, loaded.maxTime},
                                        {"maxDistance", f.maxDistance, loaded.maxDistance},
                                        {"markerInterval", f.markerInterval, loaded.markerInterval},
                                        {"markerSizeFactor", f.markerSizeFactor, loaded.markerSizeFactor},
                                        {"writeInterval", f.writeInterval, loaded.writeInterval},
                                        {"boundaryRetardation(2)", f.boundaryRetardation(2), 1.0f},
                                        {"initialConcentration", f.initialConcentration, loaded.initialConcentration},
                                        {"decayCoefficient", f.decayCoefficient, loaded.decayCoefficient}}) {
    EXPECT_FLOAT_EQ(now, then) << name;
  }
  EXPECT_EQ(f.loopSteps, loaded.loopSteps);
  for (const Lf flag : {f.maxStepGiven, f.minStepGiven, f.neighbourhoodGiven, f.loopGiven, f.stopTime,
                        f.stopDistance, f.timeMarkers, f.writeOn, f.retardationOn, f.decayOn}) {
    EXPECT_FALSE(IsTrue(flag));
  }
  EXPECT_TRUE(IsTrue(f.forward));
  // What the levels keep is gone too: MARK TIME and DECA without values take the values as loaded.
  RunSet({"MARK TIME", "RETU"});
  EXPECT_FLOAT_EQ(TraceFactors.markerInterval, 0.0f);
  Transcript({"DECA", "RETU"}, [] { TraceTransportMenu(1); });
  EXPECT_FALSE(IsTrue(TraceFactors.decayOn));
}

TEST(TraceSettings, MaxStepMakesAllLengthsAbsoluteAndScalesThem) {
  TraceFactors = TraceFactorsData{};  // the settings as loaded, not as RESE leaves them
  TrScaleSteps();
  const float min0 = TraceFactors.minStep;
  const std::vector<std::string> out = RunSet({"MAXS 9.0509668", "RETU"});
  // r = (9.05 / diagonal) / 0.008 = 2.
  EXPECT_NEAR(TraceFactors.minStep, 2.0f * min0, 1e-4);
  EXPECT_TRUE(IsTrue(TraceFactors.loopGiven));
  EXPECT_EQ(out[0], "MAXIMUM STEP :  9.050967E+00");
  EXPECT_EQ(out[1], "MINIMUM STEP HAS BEEN REDUCED PROPORTIONALLY:MINIMUM STEP=   1.697056E+00");
  // Given lengths do not follow the window.
  TrScaleSteps();
  EXPECT_NEAR(TraceFactors.minStep, 2.0f * min0, 1e-4);
}

// MAXS 0 is refused and keeps the ratio for the next MAXS: the lengths stay finite and scale by it.
TEST(TraceSettings, MaxStepAfterZeroKeepsTheOtherLengthsFinite) {
  TrScaleSteps();
  RunSet({"MAXS 0", "MAXS 5", "RETU"});
  EXPECT_EQ(TraceFactors.maxStep, 5.0f);
  EXPECT_TRUE(std::isfinite(TraceFactors.minStep));
  EXPECT_TRUE(std::isfinite(TraceFactors.minStepFactor));
  EXPECT_FLOAT_EQ(TraceFactors.minStep, 5.0f * 0.0015f / 0.008f);
}

// MAXS and MINS keep the maximum step above the minimum step: a value that would not is refused at
// its line, with the steps as they stay; RETU always leaves the level. At the loaded factors and the
// window -200..200 the maximum step is 4.525484 and the minimum step 0.848528.
TEST(TraceSettings, StepsStayInOrderAndReturnAlwaysLeaves) {
  const std::vector<std::string> condition = {"E:+++THE CONDITION MAXSTEP>MINSTEP IS NOT MET; PLEASE",
                                              "E:ENTER NEW VALUE(S)+++. THE CURRENT VALUES ARE:",
                                              "E:MAXSTEP=  4.525484E+00, MINSTEP=  8.485281E-01"};
  const struct {
    std::vector<std::string> lines;
    std::vector<std::string> said;
    float maxStep, minStep;
  } cases[] = {
      {{"MINS 50", "RETU", "MINS 1"}, condition, 4.525484f, 0.8485281f},
      {{"MINS 4.6", "RETU"}, condition, 4.525484f, 0.8485281f},
      {{"MAXS 0", "RETU"}, condition, 4.525484f, 0.8485281f},
      {{"MAXS -3", "RETU"}, condition, 4.525484f, 0.8485281f},
      {{"MINS 1", "RETU", "MINS 2"}, {"MINIMUM STEP :  1.000000E+00"}, 4.525484f, 1.0f},
      {{"MINS 50", "MINS 1", "RETU"},
       {condition[0], condition[1], condition[2], "MINIMUM STEP :  1.000000E+00"}, 4.525484f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    TraceFactors = TraceFactorsData{};  // the settings as loaded, not as RESE leaves them
    TrScaleSteps();
    EXPECT_EQ(RunSet(c.lines), c.said);
    // The level has left at the first RETU: the line after it waits for the next level.
    const std::size_t after = std::find(c.lines.begin(), c.lines.end(), "RETU") - c.lines.begin() + 1;
    EXPECT_EQ(host::Host().queued.size(), c.lines.size() - after);
    EXPECT_FLOAT_EQ(TraceFactors.maxStep, c.maxStep);
    EXPECT_FLOAT_EQ(TraceFactors.minStep, c.minStep);
  }
}

// A minimum step given as a length stays when a smaller window brings the maximum step that follows
// it below it; RETU then reduces it to the loaded share of the maximum step, says so, and leaves.
TEST(TraceSettings, ReturnReducesAMinimumStepThatAWindowLeftAboveTheMaximumStep) {
  TraceFactors = TraceFactorsData{};
  TrScaleSteps();
  RunSet({"MINS 1", "RETU"});
  PlotWindow.X1 = PlotWindow.Y1 = -10.0f;
  PlotWindow.X2 = PlotWindow.Y2 = 10.0f;
  TrScaleSteps();
  ASSERT_EQ(TraceFactors.minStep, 1.0f);
  ASSERT_LT(TraceFactors.maxStep, 1.0f);
  const float maxStep = TraceFactors.maxStep;
  const std::vector<std::string> out = RunSet({"RETU", "MINS 0.01"});
  const float reduced = maxStep * 0.0015f / 0.008f;
  EXPECT_FLOAT_EQ(TraceFactors.minStep, reduced);
  EXPECT_EQ(TraceFactors.maxStep, maxStep);
  EXPECT_EQ(host::Host().queued.size(), 1u);
  ASSERT_EQ(out.size(), 1u);
  const std::string said = "MINIMUM STEP HAS BEEN REDUCED PROPORTIONALLY:MINIMUM STEP= ";
  ASSERT_EQ(out[0].rfind(said, 0), 0u) << out[0];
  EXPECT_NEAR(std::stof(out[0].substr(said.size())), reduced, 1e-6f * reduced);
  // The minimum step follows the window again from here: a larger one scales it.
  PlotWindow.X1 = PlotWindow.Y1 = -20.0f;
  PlotWindow.X2 = PlotWindow.Y2 = 20.0f;
  TrScaleSteps();
  EXPECT_LT(TraceFactors.minStep, TraceFactors.maxStep);
}

TEST(TraceSettings, DirectionTerminationAndMarkers) {
  TrScaleSteps();
  const std::vector<std::string> out =
      RunSet({"BACK ON", "BACK OFF", "TERM TIME 50", "TERM LOOP 7 2.5", "TERM", "TERM OFF", "MARK CONC 0.2",
              "MARK OFF", "WRIT 0", "XYZ", "RETU"});
  const std::vector<std::string> expected = {
      "CURRENT TRACING DIRECTION SET TO: BACKWARD IN TIME",
      "CURRENT TRACING DIRECTION SET TO:  FORWARD IN TIME",
      "PATHLINE WILL BE STOPPED AT MAXIMUM TIME:       5.00000E+01",
      "PATHLINE WILL BE STOPPED IF   7 STEPS TRAVEL LESS THAN  2.500000E+00 DISTANCE",
      "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM DISTANCE",
      "PATHLINE WILL BE STOPPED AT MAXIMUM TIME:       5.00000E+01",
      "PATHLINE WILL NOT BE STOPPED DUE TO MIMIMUM HEAD",
      "PATHLINE WILL NOT BE STOPPED DUE TO MINIMUM VELOCITY",
      "PATHLINE WILL BE STOPPED IF   7 STEPS TRAVEL LESS THAN  2.500000E+00 DISTANCE",
      "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM DISTANCE",
      "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM TIME",
      "PATHLINE WILL NOT BE STOPPED DUE TO MIMIMUM HEAD",
      "PATHLINE WILL NOT BE STOPPED DUE TO MINIMUM VELOCITY",
      "MARKER ON PATHLINE FOR CONCENTRATION INTERVAL  2.000000E-01",
      "MARKER SWITCHED OFF",
      "E:+++ILLEGAL COMMAND IN TRACE-FACTORS+++"};
  EXPECT_EQ(out, expected);
  EXPECT_TRUE(IsTrue(TraceFactors.forward));
  EXPECT_EQ(TraceFactors.loopSteps, 7);
  EXPECT_FALSE(IsTrue(TraceFactors.stopTime));
  EXPECT_FALSE(IsTrue(TraceFactors.writeOn));
}

TEST(TraceSettings, TransportRetardationAndDecay) {
  CheckLayerNumber(2);
  const std::vector<std::string> out =
      Transcript({"RETA 2", "BOUN 1", "RETA 3", "VALU", "DECA 0", "DECA 5 0.1", "LAYE 1", "RETA 1", "BOUN 1",
                  "RETA 1", "VALU", "RETU"},
                 [] { TraceTransportMenu(2); });
  const std::vector<std::string> expected = {
      "LAYER                2 TRACING WITH RETARDATION FACTOR  2.00000E+00",
      "SEPERATING BOUNDARY 1 TRACING WITH RETARDATION FACTOR  3.00000E+00",
      "LAYER                2 TRACING WITH RETARDATION FACTOR  2.00000E+00",
      "SEPERATING BOUNDARY 1 TRACING WITH RETARDATION FACTOR  3.00000E+00",
      "NO DECAY OF CONTAMINANT THAT WILL BE TRACED",
      "NO DECAY OF CONTAMINANT THAT WILL BE TRACED",
      "TRACING WITH INITIAL CONCENTRATION:   5.00000E+00",
      "             DECAY COEFFICIENT:       1.00000E-01",
      "LAYER                1 TRACING WITH RETARDATION FACTOR  1.00000E+00",
      "SEPERATING BOUNDARY 1 TRACING WITH RETARDATION FACTOR  1.00000E+00",
      "LAYER                2 TRACING WITH RETARDATION FACTOR  2.00000E+00",
      "TRACING WITH INITIAL CONCENTRATION:   5.00000E+00",
      "             DECAY COEFFICIENT:       1.00000E-01"};
  EXPECT_EQ(out, expected);
  EXPECT_TRUE(IsTrue(TraceFactors.retardationOn));
  EXPECT_TRUE(IsTrue(TraceFactors.decayOn));
}

TEST(TraceSettings, TheStepFractionIsBoundedAtRegionalScale) {
  TraceFactors.minStepGiven = kTrue;
  TraceFactors.minStep = 2.0f;
  EXPECT_FLOAT_EQ(TrStepFraction(), 0.02f);
  TraceFactors.minStep = 200.0f;  // a window diagonal of about 130 km
  EXPECT_EQ(TrStepFraction(), kTrMaxStepFraction);
}

TEST(TraceDecay, CapsTheExponentWithItsMessage) {
  TraceFactors.decayCoefficient = 0.1f;
  EXPECT_NEAR(TrDecay(2.0f, 10.0f, 0.0f), 2.0 * std::exp(-1.0), 1e-6);
  // Backward in time the concentration grows; exponent 100 is capped at 40.
  const std::vector<std::string> out = Transcript({}, [] {
    EXPECT_FLOAT_EQ(TrDecay(1.0f, -1000.0f, 0.0f), std::exp(40.0f));
  });
  const std::vector<std::string> expected = {
      "E:THE DECAY RATE IS TOO HIGH; YOUR FACTOR IS   1.00000E-01",
      "E:THE EXPONENT IN THE DECAY EQ. IS SET TO A MAX OF   4.00000E+01"};
  EXPECT_EQ(out, expected);
}

}  // namespace tracesettings_test
}  // namespace engine
