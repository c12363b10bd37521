// Pathline steps against closed forms: uniform flow (a straight line at the seepage velocity) and
// radial flow to a well (t = pi n H (r0^2 - r^2) / Q) for several step factors, a head-on path to a
// well in uniform flow; the ends at a well, a capturing line sink and a stagnation point; the time
// of paths carried across elements and through a porosity zone.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/trace/trace.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
// Confined layer: k 10, H 20, base 0, porosity 0.3 (the default); window -200..200.
constexpr double kH = 20.0, kN = 0.3;

const std::vector<std::string> kLayer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"};

void Solve(std::vector<std::string> lines) {
  std::vector<std::string> script = kLayer;
  script.insert(script.end(), lines.begin(), lines.end());
  script.insert(script.end(), {"SOLV", "STOP"});
  testing_support::RunScript(script);
  TrScaleSteps();
  std::int32_t ierr = -1;
  TRFILL(ierr);
  ASSERT_EQ(ierr, 0);
}

struct Particle {
  float x, y, z, s = 0.0f, d = 0.0f, t = 0.0f, c = 1.0f;
};

// Steps until the predicate holds or the path stops (at most n steps); the number of steps.
template <class Until>
int Trace(Particle& p, Lf& stop, std::int32_t& code, int n, Until until) {
  stop = kFalse;
  code = 0;
  for (int k = 0; k < n; ++k) {
    TrStep(ToLf(k == 0), p.x, p.y, p.z, p.s, p.d, p.t, p.c, stop, code);
    if (IsTrue(stop) || until(p)) return k + 1;
  }
  return n;
}

// [SECTION] Uniform flow

TEST(TraceStep, UniformFlowIsAStraightLineAtTheSeepageVelocity) {
  Solve({"GIVE", "UNIF 1 0", "RETU", "REFE", "0 0 30", "RETU"});
  Particle p{-150.0f, 40.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  int steps = 0;
  float lastStep = 0.0f;
  for (; steps < 500 && p.x < 150.0f; ++steps) {
    TrStep(ToLf(steps == 0), p.x, p.y, p.z, p.s, p.d, p.t, p.c, stop, code);
    ASSERT_FALSE(IsTrue(stop)) << code;
    EXPECT_NEAR(p.y, 40.0f, 1e-3);
    EXPECT_NEAR(p.z, 10.0f, 1e-3);
    EXPECT_NEAR(p.d, p.x + 150.0f, 1e-2);
    // t = n H L / q with q = 1 per unit width.
    EXPECT_NEAR(p.t, kN * kH * p.d, 1e-4 * kN * kH * p.d);
    lastStep = TraceStepState.step;
  }
  EXPECT_GE(p.x, 150.0f);
  // Free steps grow by the increase factor up to the maximum step.
  EXPECT_NEAR(lastStep, TraceFactors.maxStep, 1e-4 * TraceFactors.maxStep);
  EXPECT_LT(steps, 100);
}

// With TERMINATE TIME or DISTANCE the path ends exactly at the limit: the last segment is
// shortened in proportion.
struct LimitCase {
  bool time;
  float limit;
};
class TerminationLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TerminationLimit, EndsAtTheLimit) {
  const LimitCase k = GetParam();
  Solve({"GIVE", "UNIF 1 0", "RETU", "REFE", "0 0 30", "RETU"});
  (k.time ? TraceFactors.stopTime : TraceFactors.stopDistance) = kTrue;
  (k.time ? TraceFactors.maxTime : TraceFactors.maxDistance) = k.limit;
  Particle p{-150.0f, 0.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  Trace(p, stop, code, 1000, [](const Particle&) { return false; });
  ASSERT_TRUE(IsTrue(stop));
  EXPECT_EQ(code, k.time ? kTrMaxTime : kTrMaxDistance);
  const float reached = k.time ? p.t : p.d;
  EXPECT_NEAR(reached, k.limit, 1e-4 * k.limit);
  EXPECT_NEAR(p.t, kN * kH * p.d, 1e-4 * p.t);
}

INSTANTIATE_TEST_SUITE_P(TimeAndDistance, TerminationLimit,
                         ::testing::Values(LimitCase{true, 100.0f}, LimitCase{false, 50.0f}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                           return std::string(info.param.time ? "Time" : "Distance");
                         });

// Backward tracing runs against the flow and back in time.
TEST(TraceStep, BackwardTracingRunsBackInTime) {
  Solve({"GIVE", "UNIF 1 0", "RETU", "REFE", "0 0 30", "RETU"});
  TraceFactors.forward = kFalse;
  Particle p{100.0f, 0.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  Trace(p, stop, code, 1000, [](const Particle& q) { return q.x < 0.0f; });
  EXPECT_FALSE(IsTrue(stop));
  EXPECT_NEAR(p.t, -kN * kH * p.d, 1e-4 * kN * kH * p.d);
  EXPECT_NEAR(p.d, 100.0f - p.x, 1e-2);
}

// The check of a starting point: above the water table, outside the window, inside a well.
TEST(TraceStep, StartingPointsAreJudgedWithTheirCodes) {
  // Unconfined: head 15 at the origin, below the top at 20.
  Solve({"GIVE", "UNIF 1 0", "RETU", "WELL", "GIVE", "50 0 10 0.5", "RETU", "REFE", "0 0 15", "RETU"});
  struct Case {
    float x, y, z;
    std::int32_t code;
    bool stop;
  };
  const Case cases[] = {{0.0f, 0.0f, 10.0f, 0, false},        {0.0f, 0.0f, 17.0f, kTrOutsideAquifer, true},
                        {0.0f, 0.0f, 25.0f, kTrOutsideAquifer, true}, {250.0f, 0.0f, 10.0f, kTrOutsideWindow, true},
                        {50.2f, 0.0f, 10.0f, kTrAtWell, true}};
  for (const Case& c : cases) {
    float vx = 0, vy = 0, vz = 0;
    TrVelocity(c.x, c.y, c.z, vx, vy, vz);
    float x1 = c.x, y1 = c.y, z1 = c.z;
    Lf jumped = kFalse, stop = kFalse;
    std::int32_t code = -1;
    TrMoveSegment(kTrue, c.x, c.y, c.z, x1, y1, z1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, std::hypot(vx, vy), jumped, stop,
                  code);
    EXPECT_EQ(code, c.code) << c.x << " " << c.z;
    EXPECT_EQ(IsTrue(stop), c.stop) << c.x << " " << c.z;
  }
}

// [SECTION] Radial flow to a well

struct RadialCase {
  float maxStepFactor;
  double tolerance;  // largest relative error of the time over the path: about 35 f^2 (second order)
};

class RadialFlow : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialFlow, TimeToReachARadiusMatchesTheClosedForm) {
  const RadialCase k = GetParam();
  Solve({"WELL", "GIVE", "0 0 100 0.5", "RETU", "REFE", "1000 0 40", "RETU"});
  TraceFactors.maxStepFactor = k.maxStepFactor;
  TraceFactors.minStepFactor = k.maxStepFactor / 5.0f;
  TrScaleSteps();
  const double Q = 100.0;
  Particle p{86.6f, 50.0f, 10.0f};
  const double r0 = std::hypot(86.6, 50.0);
  double worst = 0.0;
  Lf stop = kFalse;
  std::int32_t code = 0;
  const int steps = Trace(p, stop, code, 5000, [&](const Particle& q) {
    const double r = std::hypot(q.x, q.y);
    const double exact = kPi * kN * kH * (r0 * r0 - r * r) / Q;
    worst = std::max(worst, std::fabs(q.t - exact) / exact);
    // Straight towards the well.
    EXPECT_NEAR(std::atan2(q.y, q.x), std::atan2(50.0, 86.6), 1e-4);
    return r < 20.0;
  });
  EXPECT_FALSE(IsTrue(stop));
  EXPECT_LT(steps, 5000);
  EXPECT_LT(worst, k.tolerance) << "max step factor " << k.maxStepFactor;
}

INSTANTIATE_TEST_SUITE_P(StepFactors, RadialFlow,
                         ::testing::Values(RadialCase{0.004f, 6e-4}, RadialCase{0.008f, 2.4e-3},
                                           RadialCase{0.016f, 9e-3}, RadialCase{0.03f, 3.2e-2}),
                         [](const ::testing::TestParamInfo<RadialCase>& info) {
                           const int permille = static_cast<int>(info.param.maxStepFactor * 1000.0f + 0.5f);
                           return "MaxStepFactor" + std::to_string(permille) + "permille";
                         });

TEST(TraceStep, APathThatReachesAWellEndsInsideItsCircle) {
  Solve({"WELL", "GIVE", "0 0 100 0.5", "RETU", "REFE", "1000 0 40", "RETU"});
  Particle p{30.0f, 0.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  Trace(p, stop, code, 2000, [](const Particle&) { return false; });
  ASSERT_TRUE(IsTrue(stop));
  EXPECT_EQ(code, kTrAtWell);
  const float r = std::hypot(p.x, p.y);
  EXPECT_LE(r, 0.5f);
  EXPECT_GE(r, 0.5f * (1.0f - 2.0f * TrStepFraction()));
}

// Uniform flow Q0 = 1 along x towards a well of discharge Q at the origin: along the axis upstream
// the seepage speed is (Q0 + Q / (2 pi r)) / (n H), so the time from r0 to the circle R is
// n H / Q0 ((r0 - R) - a ln((r0 + a) / (R + a))) with a = Q / (2 pi Q0).
double TimeToWellInUniformFlow(double Q, double r0, double R) {
  const double a = Q / (2.0 * kPi);
  return kN * kH * ((r0 - R) - a * std::log((r0 + a) / (R + a)));
}

// At the default step settings (minimum step about 1.1 here) a head-on path reaches the well and
// is captured there, even when a step is longer than the well's diameter; backward tracing does
// the same towards an injection well from downstream. The time is the closed form's.
struct WellCase {
  const char* name;
  float Q, radius, x0;
  bool forward;
  // Relative, of the travel time to the circle: the mean velocity of a minimum step near the well
  // overstates the harmonic mean that the time needs, by up to 0.2 % here.
  double tolerance;
};

void PrintTo(const WellCase& c, std::ostream* os) { *os << c.name; }

class HeadOnWell : public ::testing::TestWithParam<WellCase> {};

TEST_P(HeadOnWell, IsCapturedAtTheClosedFormTime) {
  const WellCase k = GetParam();
  Solve({"GIVE", "UNIF 1 0", "RETU", "WELL", "GIVE", "0 0 " + std::to_string(k.Q) + " " + std::to_string(k.radius),
         "RETU", "REFE", "0 150 30", "RETU", "WIND -200 -200 200 200"});
  // The small wells are narrower than a minimum step.
  if (k.radius < 0.1f) {
    ASSERT_GT(TraceFactors.minStep, 4.0f * k.radius);
  }
  TraceFactors.forward = ToLf(k.forward);
  Particle p{k.x0, 0.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  const int steps = Trace(p, stop, code, 5000, [](const Particle&) { return false; });
  ASSERT_TRUE(IsTrue(stop)) << steps;
  EXPECT_EQ(code, kTrAtWell);
  EXPECT_LE(std::hypot(p.x, p.y), k.radius);
  const double exact = TimeToWellInUniformFlow(std::fabs(k.Q), std::fabs(k.x0), k.radius);
  EXPECT_NEAR(std::fabs(p.t), exact, k.tolerance * exact) << "time " << p.t << " closed form " << exact;
  EXPECT_EQ(p.t < 0.0f, !k.forward);
}

INSTANTIATE_TEST_SUITE_P(
    Wells, HeadOnWell,
    ::testing::Values(WellCase{"Pumping", 100.0f, 0.5f, -150.0f, true, 2.5e-3},
                      WellCase{"SmallPumping", 100.0f, 0.05f, -150.0f, true, 2.5e-3},
                      WellCase{"SmallInjectingBackward", -100.0f, 0.05f, 150.0f, false, 2.5e-3},
                      WellCase{"SmallIdle", 0.0f, 0.05f, -150.0f, true, 1e-4},
                      WellCase{"SmallIdleBackward", 0.0f, 0.05f, 150.0f, false, 1e-4}),
    [](const ::testing::TestParamInfo<WellCase>& i) { return std::string(i.param.name); });

// [SECTION] Line sinks

// A line sink across uniform flow that takes more than the flow: the normal discharge reverses
// on its far side and the path ends at it, whatever the decrease factor.
class CapturingLineSink : public ::testing::TestWithParam<float> {};

TEST_P(CapturingLineSink, EndsThePathAtTheLineSink) {
  Solve({"GIVE", "UNIF 1 0", "RETU", "REFE", "0 0 30", "RETU", "LINE", "HEAD", "50 -150 50 150 20", "RETU"});
  TraceFactors.decreaseFactor = GetParam();
  Particle p{-100.0f, 10.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  const int steps = Trace(p, stop, code, 2000, [](const Particle&) { return false; });
  ASSERT_TRUE(IsTrue(stop)) << steps;
  EXPECT_EQ(code, kTrAtLine);
  EXPECT_NEAR(p.x, 50.0f, 2.0f * TraceFactors.minStep);
}

INSTANTIATE_TEST_SUITE_P(DecreaseFactors, CapturingLineSink, ::testing::Values(0.8f, 1.0f, 1.5f));

// [SECTION] Time across elements

// An element that takes no water leaves uniform flow alone: a path across it takes the time of
// the straight line, n H d / Q0, though its steps near the element carry it across.
struct QuietElementCase {
  const char* name;
  std::vector<std::string> element;
};

void PrintTo(const QuietElementCase& c, std::ostream* os) { *os << c.name; }

class QuietElement : public ::testing::TestWithParam<QuietElementCase> {};

TEST_P(QuietElement, APathAcrossItTakesTheStraightLineTime) {
  const QuietElementCase& k = GetParam();
  std::vector<std::string> lines = {"GIVE", "UNIF 1 0", "RETU", "REFE", "0 150 30", "RETU", "WIND -200 -200 200 200"};
  lines.insert(lines.end(), k.element.begin(), k.element.end());
  Solve(lines);
  ASSERT_GT(TraceElementTables.lines.count + TraceElementTables.curves.count, 0);
  TraceFactors.stopDistance = kTrue;
  TraceFactors.maxDistance = 200.0f;
  Particle p{-100.0f, 3.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  Trace(p, stop, code, 2000, [](const Particle&) { return false; });
  ASSERT_TRUE(IsTrue(stop));
  ASSERT_EQ(code, kTrMaxDistance);
  EXPECT_NEAR(p.x, 100.0f, 1e-2);
  EXPECT_NEAR(p.y, 3.0f, 1e-3);
  EXPECT_NEAR(p.z, 10.0f, 1e-3);
  EXPECT_NEAR(p.t, kN * kH * 200.0, 1e-4 * kN * kH * 200.0);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, QuietElement,
    ::testing::Values(QuietElementCase{"LineSink", {"LINE", "GIVE", "0 -50 0 50 0", "RETU"}},
                      QuietElementCase{"LineSinks", {"LINE", "GIVE", "0 -50 0 50 0", "40 -50 40 50 0", "RETU"}},
                      QuietElementCase{"String",
                                       {"STRING", "OPEN", "INPU Q", "CU", "0 -50", "0 0", "0 50", "R", "RETU", "SD",
                                        "STRI Q", "GIVE", "BOUN", "0 -50 0 0", "RETU", "RETU"}},
                      QuietElementCase{"LeakyWall", {"DROO", "CONT 3", "LEAK", "0 -50 0 50 1e-6 1 0.3", "RETU"}}),
    [](const ::testing::TestParamInfo<QuietElementCase>& i) { return std::string(i.param.name); });

// A long line sink taking sigma = 0.5 per unit length across uniform flow Q0 = 1: the discharge is
// 1.25 upstream and 0.75 downstream, and the particle at half the thickness, with 0.625 of the flow
// below it, is lifted to 0.625 / 0.75 of the thickness where it crosses. The lift itself takes no time; the horizontal move of
// every step does: t = n H (100 / 1.25 + x / 0.75) at x downstream.
TEST(TraceStep, ALiftAtALineSinkTakesNoTimeButTheMoveAcrossItDoes) {
  Solve({"GIVE", "UNIF 1 0", "RETU", "REFE", "0 150 30", "RETU", "WIND -200 -200 200 200", "LINE", "GIVE",
         "0 -100000 0 100000 0.5", "RETU"});
  Particle p{-100.0f, 3.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  Trace(p, stop, code, 2000, [](const Particle& q) { return q.x >= 100.0f; });
  ASSERT_FALSE(IsTrue(stop)) << code;
  ASSERT_GE(p.x, 100.0f);
  EXPECT_NEAR(p.s, p.x + 100.0f, 1e-2);
  EXPECT_NEAR(p.z, kH * 0.625 / 0.75, 1e-2);
  const double exact = kN * kH * (100.0 / 1.25 + p.x / 0.75);
  EXPECT_NEAR(p.t, exact, 2e-3 * exact);
}

// A square zone that changes only the porosity (0.15 inside, 0.3 outside): 300 m of travel in
// uniform flow, 100 m of them inside, take 100 (0.3 + 0.15 + 0.3) H / Q0 = 750 days.
TEST(TraceStep, APathThroughAPorosityZoneTakesTheTimeOfEachPart) {
  testing_support::RunScript({"POLY", "INPU ZP", "100 -100", "200 -100", "200 100", "100 100", "RETU", "AQUI",
                              "PERM 10", "THIC 10", "BASE 0", "PORO 0.3", "POLY ZP", "PORO 150 0 0.15", "RETU", "GIVE",
                              "UNIF 1", "RETU", "REFE", "0 0 20", "RETU", "SOLV", "WIND -100 -100 500 500", "STOP"});
  TrScaleSteps();
  std::int32_t ierr = -1;
  TRFILL(ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_GT(TraceElementTables.lines.count, 0);
  TraceFactors.stopDistance = kTrue;
  TraceFactors.maxDistance = 300.0f;
  Particle p{0.0f, 0.0f, 5.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  Trace(p, stop, code, 2000, [](const Particle&) { return false; });
  ASSERT_TRUE(IsTrue(stop));
  ASSERT_EQ(code, kTrMaxDistance);
  EXPECT_NEAR(p.x, 300.0f, 1e-2);
  EXPECT_NEAR(p.t, 750.0f, 0.75f);
}

// [SECTION] Stagnation

TEST(TraceStep, AStagnantFieldEndsThePathWithTheVelocityCode) {
  Solve({"REFE", "0 0 30", "RETU"});
  Particle p{10.0f, 20.0f, 10.0f};
  p.t = 5.0f;
  Lf stop = kFalse;
  std::int32_t code = 0;
  TrStep(kTrue, p.x, p.y, p.z, p.s, p.d, p.t, p.c, stop, code);
  EXPECT_TRUE(IsTrue(stop));
  EXPECT_EQ(code, kTrTooSlow);
  EXPECT_EQ(p.x, 10.0f);
  EXPECT_EQ(p.y, 20.0f);
  EXPECT_EQ(p.z, 10.0f);
  EXPECT_EQ(p.t, 5.0f);
  EXPECT_EQ(p.d, 0.0f);
}

// Backward from downstream along the axis of a well in uniform flow, the path runs into the
// stagnation point at x = Q / (2 pi Q0): with a minimum velocity it ends there with the velocity
// code; without one it still ends (it turns along the dividing streamline and leaves the window).
class StagnationPoint : public ::testing::TestWithParam<bool> {};

TEST_P(StagnationPoint, APathIntoItEnds) {
  Solve({"GIVE", "UNIF 1 0", "RETU", "WELL", "GIVE", "0 0 200 0.5", "RETU", "REFE", "0 150 30", "RETU"});
  TraceFactors.forward = kFalse;
  const bool minimumVelocity = GetParam();
  TraceFactors.stopVelocity = ToLf(minimumVelocity);
  TraceFactors.minVelocity = 0.01f;
  const float xs = static_cast<float>(200.0 / (2.0 * kPi));
  Particle p{150.0f, 0.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  const int steps = Trace(p, stop, code, 10000, [](const Particle&) { return false; });
  ASSERT_TRUE(IsTrue(stop));
  EXPECT_LT(steps, 10000);
  EXPECT_LT(p.t, 0.0f);
  if (minimumVelocity) {
    EXPECT_EQ(code, kTrTooSlow);
    EXPECT_GT(p.x, xs);
    EXPECT_LT(p.x, xs + 3.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(MinimumVelocity, StagnationPoint, ::testing::Bool());

}  // namespace
}  // namespace engine
