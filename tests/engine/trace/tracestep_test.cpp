// Pathline steps against closed forms: uniform flow (a straight line at the seepage velocity) and
// radial flow to a well (t = pi n H (r0^2 - r^2) / Q) for several step factors, a head-on path to a
// well in uniform flow; the ends at a well, a capturing line sink and a stagnation point; the time
// of paths carried across elements and through porosity zones (a ring about the well, a square in
// uniform flow), each part at its own porosity; an element's band edge passed at any minimum step;
// elements of zero strength, which change no pathline, a string of given discharge that ends one,
// and a small strength over a line sink's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/shell/origin.hpp"
#include "engine/trace/traceinternal.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace tracestep_test {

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

// MAXS ds through the SET FACTORS level: every length absolute, the others scaled with it.
void SetMaxStep(float ds) {
  host::HostState& h = host::Host();  // after the session's STOP
  h.exitRequested = false;
  h.inputExhausted = false;
  h.entry = host::Entry::kUser;
  testing_support::RunMenu({"MAXS " + std::to_string(ds), "RETU"}, [] { TraceFactorsMenu(); });
  ASSERT_FLOAT_EQ(TraceFactors.maxStep, ds);
}

// Regular 12-gon of apothem a about the origin whose sides meet the direction 30 degrees (the
// paths below) at right angles, at radius a.
std::vector<std::string> Ring(const std::string& key, double a) {
  std::vector<std::string> lines = {"INPU " + key};
  const double R = a / std::cos(kPi / 12.0);
  for (int j = 0; j < 12; ++j) {
    const double angle = kPi / 12.0 + j * kPi / 6.0;
    lines.push_back(std::to_string(R * std::cos(angle)) + " " + std::to_string(R * std::sin(angle)));
  }
  return lines;
}

// Radial flow to a well of Q 100 at the origin along the direction 30 degrees, between r 100 and
// r 20: towards the well forward in time, away from it backward. With a ring zone 40 < r < 70 of a
// porosity of its own (12-gons whose sides the path crosses at right angles) the time from r0 to r
// sums pi n H (r2^2 - r1^2) / Q over the rings between them.
struct RadialCase {
  const char* name;
  float maxStepFactor;  // with the minimum step a fifth of it; 0: the load factors
  float maxs;           // MAXS ds; 0: none
  double ringPorosity;  // 0: no zones
  bool forward;
  double tolerance;     // largest relative error of the time at the step ends
  double endTolerance;  // relative error of the travel time from r 100 to r 20 or back
};

void PrintTo(const RadialCase& c, std::ostream* os) { *os << c.name; }

// Time from 0 to r: the sum of pi n H (r2^2 - r1^2) / Q over the rings below r.
double RadialTime(double r, double ringPorosity, double Q) {
  const double edges[] = {0.0, 40.0, 70.0, 1e30};
  double t = 0.0;
  for (int j = 0; j < 3 && r > edges[j]; ++j) {
    const double n = j == 1 && ringPorosity > 0.0 ? ringPorosity : kN;
    const double hi = std::min(r, edges[j + 1]);
    t += kPi * n * kH * (hi * hi - edges[j] * edges[j]) / Q;
  }
  return t;
}

class RadialFlow : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialFlow, TimeToReachARadiusMatchesTheClosedForm) {
  TraceFactors = TraceFactorsData{};  // the settings as loaded, not as RESE leaves them
  const RadialCase k = GetParam();
  std::vector<std::string> lines;
  if (k.ringPorosity > 0.0) {
    lines = {"POLY"};
    for (const auto& ring : {Ring("RA", 70.0), Ring("RB", 40.0)}) lines.insert(lines.end(), ring.begin(), ring.end());
    lines.insert(lines.end(), {"RETU", "AQUI", "POLY RA", "PORO 0 55 " + std::to_string(k.ringPorosity), "POLY RB",
                               "PORO 0 0 " + std::to_string(kN), "RETU"});
  }
  lines.insert(lines.end(), {"WELL", "GIVE", "0 0 100 0.5", "RETU", "REFE", "1000 0 40", "RETU"});
  Solve(lines);
  ASSERT_EQ(TraceElementTables.porositySideCount, k.ringPorosity > 0.0 ? 24 : 0);
  if (k.maxStepFactor > 0.0f) {
    TraceFactors.maxStepFactor = k.maxStepFactor;
    TraceFactors.minStepFactor = k.maxStepFactor / 5.0f;
    TrScaleSteps();
  }
  if (k.maxs > 0.0f) SetMaxStep(k.maxs);
  TraceFactors.forward = ToLf(k.forward);
  const double Q = 100.0;
  const double r0 = k.forward ? 100.0 : 20.0, r1 = k.forward ? 20.0 : 100.0;
  const double direction = std::atan2(50.0, 86.6);
  Particle p{static_cast<float>(r0 * std::cos(direction)), static_cast<float>(r0 * std::sin(direction)), 10.0f};
  const double t0 = RadialTime(std::hypot(p.x, p.y), k.ringPorosity, Q);
  double worst = 0.0, last = 0.0;
  Lf stop = kFalse;
  std::int32_t code = 0;
  const int steps = Trace(p, stop, code, 5000, [&](const Particle& q) {
    const double r = std::hypot(q.x, q.y);
    const double exact = std::fabs(t0 - RadialTime(r, k.ringPorosity, Q));
    last = std::fabs(std::fabs(q.t) - exact) / exact;
    worst = std::max(worst, last);
    // Straight towards the well, or away from it.
    EXPECT_NEAR(std::atan2(q.y, q.x), direction, 1e-4);
    return k.forward ? r < r1 : r > r1;
  });
  EXPECT_FALSE(IsTrue(stop));
  EXPECT_LT(steps, 5000);
  EXPECT_EQ(p.t < 0.0f, !k.forward);
  EXPECT_LT(worst, k.tolerance);
  EXPECT_LT(last, k.endTolerance);
}

// Without zones: at step factor f about 35 f^2 (second order). MAXS 0.1 and the load factors
// (maximum step 4.5, minimum 0.85, neighbourhood 2.8): a path across the ring's sides ends as close
// to the closed form as one that crosses none, within 2e-5 at MAXS 0.1 and within the error of the
// path without zones at the load factors (1.6e-3). Along the way the first steps at MAXS 0.1 are
// as far off as single-precision positions make them (3.7e-5), and at the load factors the
// minimum steps in a side's band are first order, whatever the porosity on either side: a ring of
// the surrounding porosity (0.3) is as far off there as the ring of 0.15.
INSTANTIATE_TEST_SUITE_P(
    Steps, RadialFlow,
    ::testing::Values(RadialCase{"MaxStepFactor4permille", 0.004f, 0.0f, 0.0, true, 6e-4, 6e-4},
                      RadialCase{"MaxStepFactor8permille", 0.008f, 0.0f, 0.0, true, 2.4e-3, 2.4e-3},
                      RadialCase{"MaxStepFactor16permille", 0.016f, 0.0f, 0.0, true, 9e-3, 9e-3},
                      RadialCase{"MaxStepFactor30permille", 0.03f, 0.0f, 0.0, true, 3.2e-2, 3.2e-2},
                      RadialCase{"LoadFactors", 0.0f, 0.0f, 0.0, true, 2.4e-3, 1.6e-3},
                      RadialCase{"LoadFactorsBackward", 0.0f, 0.0f, 0.0, false, 2.4e-3, 1.6e-3},
                      RadialCase{"LoadFactorsRingOfTheSamePorosity", 0.0f, 0.0f, 0.3, true, 4.5e-3, 1.6e-3},
                      RadialCase{"LoadFactorsRingOfTheSamePorosityBackward", 0.0f, 0.0f, 0.3, false, 4.5e-3, 1.6e-3},
                      RadialCase{"LoadFactorsRing", 0.0f, 0.0f, 0.15, true, 4.5e-3, 1.6e-3},
                      RadialCase{"LoadFactorsRingBackward", 0.0f, 0.0f, 0.15, false, 4.5e-3, 1.6e-3},
                      RadialCase{"MaxStep01", 0.0f, 0.1f, 0.0, true, 5e-5, 2e-5},
                      RadialCase{"MaxStep01Backward", 0.0f, 0.1f, 0.0, false, 5e-5, 2e-5},
                      RadialCase{"MaxStep01Ring", 0.0f, 0.1f, 0.15, true, 5e-5, 2e-5},
                      RadialCase{"MaxStep01RingBackward", 0.0f, 0.1f, 0.15, false, 5e-5, 2e-5}),
    [](const ::testing::TestParamInfo<RadialCase>& i) { return std::string(i.param.name); });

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
                      WellCase{"SmallInjectingBackward", -100.0f, 0.05f, 150.0f, false, 2.5e-3}),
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

// [SECTION] Elements of zero strength

// An element of zero strength changes no pathline. Uniform flow Q0 = 1 at an angle (n H / Q0 = 6
// days per metre) with a line sink of strength 0 from the origin 500 m along the flow, a string of
// given discharge 0 along it (two straight elements, or one curved away from it between its ends),
// or a well of discharge 0 at the origin: a path along the line into and over either end, grazing it at 1 mm,
// starting on it or on an end runs 300 m straight at the uniform speed, to the closed form's end,
// length and time within 1e-5, at minimum steps from 1e-9 to the load factors' (5.7 here), at the
// load factors' maximum step (28) and at 2, under TERM DIST and TERM TIME, forward and backward, in
// at most twice the steps of a path 200 m away.
struct ZeroStrengthCase {
  const char* name;
  std::vector<std::string> element;  // lines of the element's menu
  float angle;                       // of the flow and the line, degrees
  std::int32_t rows = 1;             // of the trace's element tables
};

void PrintTo(const ZeroStrengthCase& c, std::ostream* os) { *os << c.name; }

// A start along the flow (a) and across it (b) from the origin.
struct AlongAcross {
  float a, b;
};
constexpr AlongAcross kStartsAtAnElement[] = {{-100.0f, 0.0f}, {-100.0f, 0.001f}, {0.0f, 0.0f},
                                              {250.0f, 0.0f},   {450.0f, 0.0f},    {450.0f, -0.001f}};
constexpr double kDaysPerMetre = kN * kH;  // Q0 = 1
constexpr float kTravel = 300.0f;

// The steps a path takes under the settings as they stand from 200 m across the flow, where the
// element is far, and the most a path near the element may take: twice as many.
constexpr float kElsewhere = 200.0f;
int StepsElsewhere(float c, float s) {
  Particle p{-100.0f * c - kElsewhere * s, -100.0f * s + kElsewhere * c, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  const int steps = Trace(p, stop, code, 5000, [](const Particle&) { return false; });
  EXPECT_TRUE(IsTrue(stop));
  return 2 * steps + 20;
}

// Minimum and maximum steps (0: the load factors').
struct StepSettings {
  float minStep, maxStep;
};
constexpr StepSettings kStepSettings[] = {{1e-9f, 0.0f}, {1e-6f, 0.0f}, {1e-4f, 0.0f},
                                          {0.0f, 0.0f},  {1e-9f, 2.0f}, {0.0f, 2.0f}};

// The settings the model's solve gave, kept and put back around a path.
struct KeptFactors {
  TraceFactorsData kept = TraceFactors;
  ~KeptFactors() { TraceFactors = kept; }
};

void SolveInUniformFlow(float angle, const std::vector<std::string>& element) {
  std::vector<std::string> lines = {"GIVE", "UNIF 1 " + std::to_string(angle), "RETU", "REFE", "0 2000 60", "RETU",
                                    "WIND -1000 -1000 1000 1000"};
  lines.insert(lines.end(), element.begin(), element.end());
  Solve(lines);
}

// An open string through the points given (start, then anchor and end of each curved segment),
// of given discharge 0.
std::vector<std::string> GivenString(const std::vector<std::string>& points) {
  std::vector<std::string> lines = {"STRING", "OPEN", "INPU Z"};
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0 || (i >= 3 && i % 2 == 1)) lines.push_back("CU");
    lines.push_back(points[i]);
  }
  lines.insert(lines.end(), {"R", "RETU", "SD", "STRI Z", "GIVE", "BOUN", "0 0 0 0", "RETU", "RETU"});
  return lines;
}

class ZeroStrength : public ::testing::TestWithParam<ZeroStrengthCase> {};

TEST_P(ZeroStrength, ChangesNoPathline) {
  const ZeroStrengthCase& k = GetParam();
  SolveInUniformFlow(k.angle, k.element);
  ASSERT_EQ(TraceElementTables.lines.count + TraceElementTables.points.count + TraceElementTables.curves.count,
            k.rows);
  const KeptFactors loaded;
  const float c = std::cos(k.angle * static_cast<float>(kPi) / 180.0f);
  const float s = std::sin(k.angle * static_cast<float>(kPi) / 180.0f);
  for (const StepSettings set : kStepSettings) {
    for (const bool time : {false, true}) {
      for (const bool forward : {true, false}) {
        TraceFactors = loaded.kept;
        if (set.minStep > 0.0f) TraceFactors.minStep = set.minStep;
        if (set.maxStep > 0.0f) TraceFactors.maxStep = set.maxStep;
        TraceFactors.forward = ToLf(forward);
        (time ? TraceFactors.stopTime : TraceFactors.stopDistance) = kTrue;
        TraceFactors.maxTime = static_cast<float>(kTravel * kDaysPerMetre);
        TraceFactors.maxDistance = kTravel;
        const int bound = StepsElsewhere(c, s);
        for (const AlongAcross start : kStartsAtAnElement) {
          const float x0 = start.a * c - start.b * s, y0 = start.a * s + start.b * c;
          Particle p{x0, y0, 10.0f};
          Lf stop = kFalse;
          std::int32_t code = 0;
          const int steps = Trace(p, stop, code, 2 * bound, [](const Particle&) { return false; });
          const float dir = forward ? 1.0f : -1.0f;
          SCOPED_TRACE(testing::Message() << "from (" << start.a << ", " << start.b << ") minimum step "
                                          << TraceFactors.minStep << " maximum step " << TraceFactors.maxStep
                                          << (time ? " time" : " distance") << (forward ? " forward" : " backward"));
          EXPECT_TRUE(IsTrue(stop));
          EXPECT_EQ(code, time ? kTrMaxTime : kTrMaxDistance);
          EXPECT_LE(steps, bound);
          EXPECT_NEAR(p.x, x0 + dir * kTravel * c, 1e-5 * kTravel);
          EXPECT_NEAR(p.y, y0 + dir * kTravel * s, 1e-5 * kTravel);
          EXPECT_NEAR(p.z, 10.0f, 1e-5);
          EXPECT_NEAR(p.d, kTravel, 1e-5 * kTravel);
          EXPECT_NEAR(dir * p.t, kTravel * kDaysPerMetre, 1e-5 * kTravel * kDaysPerMetre);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, ZeroStrength,
    ::testing::Values(ZeroStrengthCase{"LineSink", {"LINE", "GIVE", "0 0 500 0 0", "RETU"}, 0.0f},
                      ZeroStrengthCase{"LineSinkAt45Degrees", {"LINE", "GIVE", "0 0 353.553391 353.553391 0", "RETU"},
                                       45.0f},
                      ZeroStrengthCase{"String", GivenString({"0 0", "125 0", "250 0", "375 0", "500 0"}), 0.0f, 2},
                      ZeroStrengthCase{"StringAt45Degrees",
                                       GivenString({"0 0", "88.388348 88.388348", "176.776695 176.776695",
                                                    "265.165043 265.165043", "353.553391 353.553391"}),
                                       45.0f, 2},
                      ZeroStrengthCase{"CurvedString", GivenString({"0 0", "250 100", "500 0"}), 0.0f},
                      ZeroStrengthCase{"Well", {"WELL", "GIVE", "0 0 0 0.5", "RETU"}, 0.0f},
                      ZeroStrengthCase{"WellAt45Degrees", {"WELL", "GIVE", "0 0 0 0.5", "RETU"}, 45.0f}),
    [](const ::testing::TestParamInfo<ZeroStrengthCase>& i) { return std::string(i.param.name); });

// A string of given discharge keeps meeting pathlines: across uniform flow Q0 = 1, taking 3 per
// metre (more than the flow brings from both sides), it ends a path that runs into it, within its
// band.
TEST(GivenString, OfAStrengthEndsAPathAtIt) {
  std::vector<std::string> string = GivenString({"0 -50", "0 0", "0 50"});
  string[string.size() - 3] = "0 -50 3 0";
  SolveInUniformFlow(0.0f, string);
  ASSERT_EQ(TraceElementTables.curves.count, 1);
  Particle p{-100.0f, 3.0f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  Trace(p, stop, code, 2000, [](const Particle&) { return false; });
  EXPECT_TRUE(IsTrue(stop));
  EXPECT_EQ(code, kTrAtCurve);
  EXPECT_LE(std::fabs(p.x), TraceFactors.neighbourhood) << p.x;
}

// A line sink of a small strength (0.001 against Q0 = 1) along the flow: a path into its end point,
// along it and over the end, or 1 mm beside it, ends where the flow takes it: at the line sink, or
// at its distance limit at about the uniform flow's time; at any minimum step, forward and
// backward, at 0 and 45 degrees, in at most twice the steps of a path 200 m away.
class SmallStrength : public ::testing::TestWithParam<float> {};

TEST_P(SmallStrength, APathOverTheEndPointEndsWhereTheFlowTakesIt) {
  const float angle = GetParam();
  const float c = std::cos(angle * static_cast<float>(kPi) / 180.0f);
  const float s = std::sin(angle * static_cast<float>(kPi) / 180.0f);
  SolveInUniformFlow(angle, {"LINE", "GIVE", "0 0 " + std::to_string(500.0f * c) + " " + std::to_string(500.0f * s) +
                                                 " 0.001",
                             "RETU"});
  ASSERT_EQ(TraceElementTables.lines.count, 1);
  const KeptFactors loaded;
  constexpr AlongAcross kOverTheEnd[] = {{-100.0f, 0.0f}, {-100.0f, 0.001f}, {100.0f, 0.0f}, {100.0f, 0.001f}};
  for (const AlongAcross start : kOverTheEnd) {
    for (const float minStep : {1e-9f, 1e-6f, 1e-4f, 0.0f}) {
      for (const bool forward : {true, false}) {
        TraceFactors = loaded.kept;
        if (minStep > 0.0f) TraceFactors.minStep = minStep;
        TraceFactors.forward = ToLf(forward);
        TraceFactors.stopDistance = kTrue;
        TraceFactors.maxDistance = kTravel;
        const float x0 = start.a * c - start.b * s, y0 = start.a * s + start.b * c;
        Particle p{x0, y0, 10.0f};
        Lf stop = kFalse;
        std::int32_t code = 0;
        const int bound = StepsElsewhere(c, s);
        const int steps = Trace(p, stop, code, 2 * bound, [](const Particle&) { return false; });
        SCOPED_TRACE(testing::Message() << "from (" << start.a << ", " << start.b << ") minimum step "
                                        << TraceFactors.minStep << (forward ? " forward" : " backward"));
        EXPECT_TRUE(IsTrue(stop));
        EXPECT_LE(steps, bound);
        if (code == kTrAtLine) {
          float distance = 0.0f;
          TrLineDistance(1, p.x, p.y, p.z, distance);
          EXPECT_LE(distance, std::max(2.0f * TraceFactors.minStep, 0.01f));
        } else {
          EXPECT_EQ(code, kTrMaxDistance);
          EXPECT_NEAR(p.d, kTravel, 1e-5 * kTravel);
          EXPECT_NEAR(std::fabs(p.t), kTravel * kDaysPerMetre, 2e-3 * kTravel * kDaysPerMetre);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, SmallStrength, ::testing::Values(0.0f, 45.0f));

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

// A leaky wall of width 1 along x = 262 (no resistance to speak of, the aquifer's porosity) in
// uniform flow Q0 = 2 (0.1 m/day): a step that enters or leaves its band is cut at the band's edge.
// However small the minimum step, the cut end lies across the edge (the coordinates there are
// 3e-5 apart): a path from x = 250 enters the band, one from inside it leaves, each in a few hundred
// steps at the time of the straight line.
struct BandEdgeCase {
  const char* name;
  float minStep;  // 0: the default
  float from, to;  // start; the path runs until it passes x = to
};

void PrintTo(const BandEdgeCase& c, std::ostream* os) { *os << c.name; }

class BandEdge : public ::testing::TestWithParam<BandEdgeCase> {};

TEST_P(BandEdge, IsPassedAtAnyMinimumStep) {
  const BandEdgeCase& k = GetParam();
  Solve({"GIVE", "UNIF 2 0", "RETU", "REFE", "-500 0 50", "RETU", "WIND -100 -300 1100 300", "DROO", "CONT 3", "LEAK",
         "262 -200 262 200 1e-6 1 0.3", "RETU"});
  ASSERT_EQ(TraceElementTables.lines.count, 1);
  ASSERT_EQ(TraceElementTables.lines.width(1), 1.0f);
  if (k.minStep > 0.0f) TraceFactors.minStep = k.minStep;
  Particle p{k.from, 37.5f, 10.0f};
  Lf stop = kFalse;
  std::int32_t code = 0;
  const int steps = Trace(p, stop, code, 2000, [&](const Particle& q) { return q.x > k.to; });
  EXPECT_FALSE(IsTrue(stop)) << code;
  EXPECT_LT(steps, 2000);
  EXPECT_GT(p.x, k.to);
  EXPECT_NEAR(p.y, 37.5f, 1e-3);
  EXPECT_NEAR(p.t, kN * kH * (p.x - k.from) / 2.0, 1e-5 * kN * kH * (p.x - k.from) / 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    MinimumSteps, BandEdge,
    ::testing::Values(BandEdgeCase{"EnterDefault", 0.0f, 250.0f, 261.0f},
                      BandEdgeCase{"Enter1em4", 1e-4f, 250.0f, 261.0f},
                      BandEdgeCase{"Enter1em6", 1e-6f, 250.0f, 261.0f},
                      BandEdgeCase{"Enter1em9", 1e-9f, 250.0f, 261.0f},
                      BandEdgeCase{"LeaveDefault", 0.0f, 262.99f, 263.0f},
                      BandEdgeCase{"Leave1em4", 1e-4f, 262.99f, 263.0f},
                      BandEdgeCase{"Leave1em6", 1e-6f, 262.99f, 263.0f},
                      BandEdgeCase{"Leave1em9", 1e-9f, 262.99f, 263.0f}),
    [](const ::testing::TestParamInfo<BandEdgeCase>& i) { return std::string(i.param.name); });

// A long line sink taking sigma = 0.5 per unit length across uniform flow Q0 = 1: the discharge is
// 1.25 upstream and 0.75 downstream, and the particle at half the thickness, with 0.625 of the flow
// below it, is lifted to 0.625 / 0.75 of the thickness where it crosses. The lift itself takes no time; the horizontal move of
// every step does: t = n H (100 / 1.25 + x / 0.75) at x downstream.
TEST(TraceStep, ALiftAtALineSinkTakesNoTimeButTheMoveAcrossItDoes) {
  // The particle's positions are the engine's: the model is held from (0, 0).
  SetModelOrigin(0.0, 0.0);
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

// A square zone 100 < x < 200, |y| < 100, that changes only the porosity (0.15 inside, 0.3
// outside), in uniform flow Q0 = 1 along x (H 10): 300 m of travel along y = 0, 100 m of them inside,
// take 100 (0.3 + 0.15 + 0.3) H / Q0 = 750 days; along y = 150, beside the zone, 900 days. At every
// step the time is that of the parts at their porosities, at the load factors (maximum step 6.8,
// minimum 1.3) and at MAXS 0.1, forward and backward; across the sides as close as beside them.
// At MAXS 0.1 the 3000 single-precision additions of the time leave up to 5e-5 either way.
struct SquareZoneCase {
  const char* name;
  float maxs;  // 0: the load factors
  float y;
  bool forward;
  double tolerance;  // largest relative error of the time at the step ends
};

void PrintTo(const SquareZoneCase& c, std::ostream* os) { *os << c.name; }

class SquareZone : public ::testing::TestWithParam<SquareZoneCase> {};

TEST_P(SquareZone, APathTakesTheTimeOfEachPartAtItsPorosity) {
  const SquareZoneCase& k = GetParam();
  testing_support::RunScript({"POLY", "INPU ZP", "100 -100", "200 -100", "200 100", "100 100", "RETU", "AQUI",
                              "PERM 10", "THIC 10", "BASE 0", "PORO 0.3", "POLY ZP", "PORO 150 0 0.15", "RETU", "GIVE",
                              "UNIF 1", "RETU", "REFE", "0 0 20", "RETU", "SOLV", "WIND -100 -100 500 500", "STOP"});
  TrScaleSteps();
  std::int32_t ierr = -1;
  TRFILL(ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(TraceElementTables.porositySideCount, 4);
  if (k.maxs > 0.0f) SetMaxStep(k.maxs);
  TraceFactors.forward = ToLf(k.forward);
  TraceFactors.stopDistance = kTrue;
  TraceFactors.maxDistance = 300.0f;
  const bool through = std::fabs(k.y) < 100.0f;
  // Time from x = 0 to x.
  auto exactTo = [&](double x) {
    const double inside = through ? std::clamp(x - 100.0, 0.0, 100.0) : 0.0;
    return 10.0 * (0.3 * (x - inside) + 0.15 * inside);
  };
  Particle p{k.forward ? 0.0f : 300.0f, k.y, 5.0f};
  double worst = 0.0;
  Lf stop = kFalse;
  std::int32_t code = 0;
  Trace(p, stop, code, 5000, [&](const Particle& q) {
    const double exact = k.forward ? exactTo(q.x) : exactTo(300.0) - exactTo(q.x);
    worst = std::max(worst, std::fabs(std::fabs(q.t) - exact) / exact);
    return false;
  });
  ASSERT_TRUE(IsTrue(stop));
  ASSERT_EQ(code, kTrMaxDistance);
  EXPECT_NEAR(p.x, k.forward ? 300.0f : 0.0f, 1e-2);
  EXPECT_NEAR(std::fabs(p.t), through ? 750.0 : 900.0, k.tolerance * 900.0);
  EXPECT_LT(worst, k.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SquareZone,
    ::testing::Values(SquareZoneCase{"LoadFactors", 0.0f, 0.0f, true, 2e-6},
                      SquareZoneCase{"LoadFactorsBackward", 0.0f, 0.0f, false, 2e-6},
                      SquareZoneCase{"LoadFactorsBeside", 0.0f, 150.0f, true, 2e-6},
                      SquareZoneCase{"LoadFactorsAtAnAngle", 0.0f, 60.0f, true, 2e-6},
                      SquareZoneCase{"MaxStep01", 0.1f, 0.0f, true, 6e-5},
                      SquareZoneCase{"MaxStep01Backward", 0.1f, 0.0f, false, 6e-5},
                      SquareZoneCase{"MaxStep01Beside", 0.1f, 150.0f, true, 6e-5}),
    [](const ::testing::TestParamInfo<SquareZoneCase>& i) { return std::string(i.param.name); });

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

}  // namespace tracestep_test
}  // namespace engine
