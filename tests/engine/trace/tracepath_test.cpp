// The pathline driver against the closed form of a well in uniform flow (stagnation point and the
// capture zone's dividing streamline), its end codes, where its limits end a path among zones of
// other porosity, with minimum steps down to 1e-9 too, loops, and the pathline files: round trip,
// the search for a pathline through a point, and truncated or foreign files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/model/blocked.hpp"
#include "engine/model/draw.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/files.hpp"
#include "engine/trace/traceinternal.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace tracepath_test {

using Cf = std::complex<float>;
constexpr double kPi = std::numbers::pi;

const std::vector<std::string> kLayer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"};

void Solve(std::vector<std::string> lines) {
  TraceFactors = TraceFactorsData{};  // the settings as loaded: the model reset keeps some of them
  std::vector<std::string> script = kLayer;
  script.insert(script.end(), lines.begin(), lines.end());
  script.insert(script.end(), {"SOLV", "STOP"});
  testing_support::RunScript(script);
  TrScaleSteps();
  std::int32_t ierr = -1;
  TRFILL(ierr);
  ASSERT_EQ(ierr, 0);
}

// A recording file with its window and grid block, as START opens it.
std::int32_t StartRecording(const std::string& name) {
  std::int32_t status = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  EXPECT_NE(unit, 0);
  CommandLine.stringParameter.blank();
  CommandLine.stringParameter.set(name);
  CrFileQuiet(unit, 1, status);
  EXPECT_EQ(status, 0);
  PathlineFilesData& pf = PathlineFiles;
  pf.recordUnit = unit;
  pf.recording = kTrue;
  pf.error = 0;
  pf.mode = kWriteMode;
  BlkFill(pf.mode, pf.recordUnit, pf.error);
  WindowRecords(pf.mode, pf.recordUnit, pf.error);
  EXPECT_EQ(pf.error, 0);
  pf.headerWritten = kTrue;
  return unit;
}

struct RecordedPoint {
  std::int32_t code;
  float x, y, z, length, time, conc;
  std::int32_t layer;
};

// An independent reader of the format: the pathlines of a file, point by point.
std::vector<std::vector<RecordedPoint>> ReadRecording(std::int32_t unit) {
  std::vector<std::vector<RecordedPoint>> paths(1);
  RewindUnit(unit);
  char mode = kReadMode;
  std::int32_t u = unit, status = 0;
  BlkFill(mode, u, status);
  std::int32_t header[78];
  BlkIo4a(header, 78, u, mode, status);
  for (;;) {
    std::int32_t code = 0;
    BlkIoInt(&code, 1, u, mode, status);
    EXPECT_EQ(status, 0);
    if (status != 0 || code == kPathlineStreamEnd) break;
    if (code == kPathlineEnd) {
      paths.emplace_back();
      continue;
    }
    RecordedPoint p{};
    p.code = code;
    float v[6];
    BlkIo4a(v, 6, u, mode, status);
    BlkIoInt(&p.layer, 1, u, mode, status);
    p.x = v[0], p.y = v[1], p.z = v[2], p.length = v[3], p.time = v[4], p.conc = v[5];
    paths.back().push_back(p);
  }
  BlkFlush(mode, u, status);
  if (paths.back().empty()) paths.pop_back();
  return paths;
}

// [SECTION] A well in uniform flow

// Q0 = 1 in +x, a well of Q = 200 at the origin: the stagnation point lies Q/(2 pi Q0) downstream;
// every streamline keeps Psi = -Q0 y + Q/(2 pi) theta, and the capture zone far upstream is Q/Q0 wide.
TEST(TracePath, BackwardPathlinesAroundAWellFollowTheCaptureZoneOfUniformFlow) {
  constexpr double Q = 200.0, Q0 = 1.0;
  Solve({"GIVE", "UNIF 1 0", "RETU", "WELL", "GIVE", "0 0 200 0.5", "RETU", "REFE", "0 150 30", "RETU"});
  const std::int32_t unit = StartRecording("capture.pth");
  constexpr std::int32_t n = 36;
  TrPaths(0.0f, 0.0f, 10.0f, 0.0f, 0.5f, n);
  WritePathlineItem(kPathlineStreamEnd);
  EXPECT_TRUE(IsTrue(TrMode()));  // the direction setting is restored
  const auto paths = ReadRecording(unit);
  ASSERT_EQ(paths.size(), static_cast<std::size_t>(n));

  auto psi = [&](double x, double y) { return -Q0 * y + Q / (2 * kPi) * std::atan2(y, x); };
  const double stagnation = Q / (2 * kPi * Q0);
  // The path started downstream (angle 0) runs along the axis into the stagnation point.
  double nearest = 1e9;
  for (const auto& p : paths[0]) nearest = std::min(nearest, std::hypot(p.x - stagnation, p.y));
  EXPECT_LT(nearest, 0.01 * 400.0) << "closest approach to the stagnation point";

  double widest = 0.0;
  for (std::size_t m = 1; m < paths.size(); ++m) {
    const auto& path = paths[m];
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.front().code, kPathFirst);
    const double angle = 2 * kPi * static_cast<double>(m) / n;
    EXPECT_NEAR(std::remainder(std::atan2(path.front().y, path.front().x) - angle, 2 * kPi), 0.0, 1e-4);
    // Backward in time: the times fall.
    EXPECT_LT(path.back().time, 0.0f);
    const double psi0 = psi(path.front().x, path.front().y);
    for (const auto& p : path) {
      if (p.code != kPathNext) continue;
      // Away from the well the streamline keeps its stream function (the branch of theta is kept
      // by each path's side of the axis).
      if (std::hypot(p.x, p.y) > 5.0) {
        EXPECT_NEAR(psi(p.x, p.y), psi0, 0.005 * Q) << m << " at " << p.x << "," << p.y;
      }
    }
    // Every backward path leaves the window upstream, inside the capture width Q/Q0.
    EXPECT_NEAR(path.back().x, -200.0f, TraceFactors.maxStep) << m;
    EXPECT_LT(std::fabs(path.back().y), Q / (2 * Q0)) << m;
    widest = std::max(widest, static_cast<double>(std::fabs(path.back().y)));
  }
  // The outermost paths (10 degrees off the axis, Psi = Q / 36 inside the dividing streamline) end
  // near it; at x = -200 it lies at y = Q theta / (2 pi Q0) with y cot(theta) = -200.
  double lo = kPi / 2, hi = kPi;
  for (int k = 0; k < 60; ++k) {
    const double t = (lo + hi) / 2, y = Q * t / (2 * kPi * Q0);
    (y / std::tan(t) > -200.0 ? lo : hi) = t;
  }
  const double dividing = Q * lo / (2 * kPi * Q0);
  EXPECT_LT(widest, dividing);
  EXPECT_GT(widest, dividing - Q / (Q0 * n) - 1.0);
}

// The start check refuses a point above the water table with code 1; one step beyond the limit
// gives 206; the listing writes its header and the starting point.
TEST(TracePath, EndCodesAndMessages) {
  Solve({"GIVE", "UNIF 1 0", "RETU", "REFE", "0 0 15", "RETU"});
  host::Host().console.clear();
  host::Host().record = true;
  testing_support::OpenConsoleUnits();
  float x = 0, y = 0, z = 18.0f, s = 0, d = 0, t = 0, c = 1;
  TrPath(x, y, z, s, d, t, c);
  EXPECT_EQ(TrLastEndCode(), kTrOutsideAquifer);
  auto out = testing_support::ConsoleTexts();
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[out.size() - 3], "PATHLINE NOT CREATED DUE TO INCORRECT CONDITIONS AT INITIAL POINT");
  EXPECT_EQ(out[out.size() - 2], "CODE =      1");
  EXPECT_EQ(out.back(), "PATHLINE TERMINATES OUTSIDE THE SATURATED AQUIFER");
  EXPECT_EQ(d, 0.0f);

  // Tiny steps: the path runs out of steps long before the window edge (no loop test: twenty
  // steps of this length stay within any looping distance).
  TraceFactors.maxStep = TraceFactors.minStep = 0.001f;
  TraceFactors.maxStepGiven = TraceFactors.minStepGiven = kTrue;
  TraceFactors.loopDistance = 0.0f;
  TraceFactors.loopGiven = kTrue;
  TraceFactors.writeOn = kTrue;
  TraceFactors.writeInterval = 1000.0f;
  host::Host().console.clear();
  x = -100, y = 0, z = 5, s = 0, d = 0, t = 0, c = 1;
  TrPath(x, y, z, s, d, t, c);
  EXPECT_EQ(TrLastEndCode(), kTrMaxSteps);
  EXPECT_EQ(TrLastStepCount(), kTrStepLimit + 1);
  EXPECT_NEAR(d, 0.001f * (kTrStepLimit + 1), 0.5f);
  out = testing_support::ConsoleTexts();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], "LAYER        X             Y             Z             S             T");
  EXPECT_EQ(out[1].substr(0, 5), "  1  ");
  EXPECT_EQ(out[2], "MAXIMUM NUMBER OF STEPS REACHED; PATHLINE TERMINATED");
}

// Time markers every 10 forward from 0 are placed at 10, 20, 30 ... with interpolated positions.
TEST(TracePath, TimeMarkersAtFixedIntervals) {
  Solve({"GIVE", "UNIF 1 0", "RETU", "REFE", "0 0 30", "RETU"});
  const std::int32_t unit = StartRecording("markers.pth");
  TraceFactors.timeMarkers = kTrue;
  TraceFactors.markerInterval = 100.0f;
  float x = -150, y = 0, z = 10, s = 0, d = 0, t = 0, c = 1;
  TrPath(x, y, z, s, d, t, c);
  WritePathlineItem(kPathlineEnd);
  WritePathlineItem(kPathlineStreamEnd);
  const auto paths = ReadRecording(unit);
  ASSERT_EQ(paths.size(), 1u);
  int k = 0;
  for (const auto& p : paths[0]) {
    if (p.code != kPathMarker) continue;
    ++k;
    EXPECT_FLOAT_EQ(p.time, 100.0f * k);
    // Seepage velocity q / (n H) = 1 / 6: the marker at time T lies T / 6 downstream.
    EXPECT_NEAR(p.x, -150.0f + 100.0f * k / 6.0f, 0.05f);
  }
  EXPECT_GT(k, 10);
  EXPECT_EQ(TrLastEndCode(), kTrOutsideWindow);
}

// [SECTION] Where a pathline ends

// Uniform flow along x (Q0 0.5, H 20: q = 0.025) in an aquifer of porosity 0.25 (0.1 m/day) with a
// square zone 50 < x < 150, |y| < 50 of a porosity of its own, of the aquifer's porosity, or of
// the aquifer's conductivity only. Every path is straight along x; in the closed form the time
// from x_a to x_b sums the length of each part times its porosity over q. A path ends where its
// limit says (TERM TIME or DIST), beside a zone side along the flow, where a step reaches a side
// across it, with large steps, when it starts on a side, when the limit falls inside a step that
// crosses one and inside the step that leaves the window; forward and backward. A straight path
// with a small minimum step is no loop, and a smaller minimum step only makes more steps: where no
// side is near, where a side is, and where every side is.
struct PathEndCase {
  const char* name;
  const char* zone;  // the zone's line in AQUI (after POLY ZP)
  double zonePorosity;
  std::vector<std::string> set;  // SET FACTORS lines
  double x, y;                   // start
  bool time;                     // TERM TIME, else TERM DIST
  double limit;
};

void PrintTo(const PathEndCase& c, std::ostream* os) { *os << c.name; }

constexpr double kAquiferPorosity = 0.25, kDischarge = 0.5 / 20.0;

// Porosity at x along the line y.
double PorosityAlong(const PathEndCase& k, double x, double y) {
  return x > 50.0 && x < 150.0 && std::fabs(y) < 50.0 ? k.zonePorosity : kAquiferPorosity;
}

// The end x and the time taken from x0 in the direction dir (+1 or -1) under the limit.
void ClosedFormEnd(const PathEndCase& k, int dir, double& xEnd, double& time) {
  // The sides the path may cross, in order along it, and the end of the window.
  std::vector<double> edges = dir > 0 ? std::vector<double>{50.0, 150.0, 1e9} : std::vector<double>{150.0, 50.0, -1e9};
  double x = k.x, t = 0.0, d = 0.0;
  for (double edge : edges) {
    if ((edge - x) * dir <= 0.0) continue;
    const double n = PorosityAlong(k, x + dir * 1e-9, k.y);
    const double length = std::fabs(edge - x);
    const double dLeft = k.time ? 1e30 : k.limit - d, tLeft = k.time ? k.limit - t : 1e30;
    const double part = std::min({length, dLeft, tLeft * kDischarge / n});
    x += dir * part;
    d += part;
    t += part * n / kDischarge;
    if (part < length) break;
  }
  xEnd = x;
  time = t;
}

// The end of a pathline: the line before the end point (the end message, if any), the end point
// and its length and time.
struct TracedEnd {
  std::string message;
  double x = 0, y = 0, z = 0, length = 0, s3d = 0, time = 0;
};

// The last end point printed (the console keeps the lines of earlier sessions) and the line
// before it (the end message, if any).
TracedEnd LastPathEnd(const std::vector<std::string>& out) {
  TracedEnd end;
  const auto last = std::find_if(out.rbegin(), out.rend(),
                                 [](const std::string& l) { return l.rfind("ENDPOINT OF PATHLINE", 0) == 0; });
  const auto at = last == out.rend() ? out.end() : std::prev(last.base());
  EXPECT_TRUE(at != out.end() && at != out.begin() && at + 2 < out.end());
  if (at == out.end() || at == out.begin() || at + 2 >= out.end()) return end;
  end.message = *(at - 1);
  EXPECT_EQ(std::sscanf((at + 1)->c_str(), " X,Y,Z : %lf %lf %lf", &end.x, &end.y, &end.z), 3) << *(at + 1);
  EXPECT_EQ(std::sscanf((at + 2)->c_str(), " LENGTH,S3D,TIME,CONC: %lf %lf %lf", &end.length, &end.s3d, &end.time), 3)
      << *(at + 2);
  return end;
}

// The end of one pathline traced from (x, y) at elevation 10 in the square's model, with the SET
// FACTORS lines given.
TracedEnd TraceInTheSquaresModel(const std::string& zone, bool forward, const std::vector<std::string>& set, double x,
                                 double y) {
  std::vector<std::string> script = {"POLY", "INPU ZP", "50 -50", "150 -50", "150 50", "50 50", "RETU"};
  script.insert(script.end(), {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "POLY ZP", zone, "RETU"});
  script.insert(script.end(), {"GIVE", "UNIF 0.5", "RETU", "REFE", "-500 0 100", "RETU", "SOLV"});
  script.insert(script.end(), {"WIND -100 -300 1100 300", "TRAC", "CURS OFF", "SET", forward ? "BACK OFF" : "BACK ON"});
  script.insert(script.end(), set.begin(), set.end());
  script.insert(script.end(), {"RETU", "STAR", std::to_string(x) + " " + std::to_string(y) + " TRAC 10", "RETU",
                               "STOP"});
  return LastPathEnd(testing_support::RunScript(script));
}

class PathEnd : public ::testing::TestWithParam<std::tuple<PathEndCase, bool>> {};

TEST_P(PathEnd, EndsAtItsLimitAtTheClosedFormTime) {
  const PathEndCase& k = std::get<0>(GetParam());
  const bool forward = std::get<1>(GetParam());
  std::vector<std::string> set = {std::string(k.time ? "TERM TIME " : "TERM DIST ") + std::to_string(k.limit)};
  set.insert(set.end(), k.set.begin(), k.set.end());
  const TracedEnd end = TraceInTheSquaresModel(k.zone, forward, set, k.x, k.y);
  EXPECT_EQ(end.message, k.time ? trace_msg::kEnd203 : trace_msg::kEnd202);
  double xEnd = 0, exact = 0;
  ClosedFormEnd(k, forward ? 1 : -1, xEnd, exact);
  EXPECT_NEAR(end.x, xEnd, 1e-4 * std::fabs(xEnd - k.x) + 1e-4);
  EXPECT_NEAR(end.y, k.y, 1e-3);
  EXPECT_NEAR(end.length, std::fabs(xEnd - k.x), 1e-4 * std::fabs(xEnd - k.x));
  EXPECT_NEAR(forward ? end.time : -end.time, exact, 1e-4 * exact);
}

// The default steps here: maximum 10.7, minimum 2.0, neighbourhood 6.7, looping distance 6.0.
// MAXS 1000 makes the minimum step 187 and the neighbourhood 625 (every side near); MAXS 40 with
// MINS 1 gives steps of up to forty minima, which cross sides from well beyond the bands and are
// clipped at a band's edge; MINS 0.01 lets twenty growing steps stay within the looping distance.
// Steps of MINS 0.00001 and 0.000001 are below the spacing of the coordinates there (0.00003 at
// 250); steps are held at MINS 0.001 across a band (27 m), at MINS 0.01 all the way with MAXS 1000.
const PathEndCase kPathEnds[] = {
    {"BesideASideOfTheAquifersPorosity", "PORO 100 0 0.25", 0.25, {}, 60, 49, true, 100},
    {"BesideASideOfTheAquifersPorosityDistance", "PORO 100 0 0.25", 0.25, {}, 60, 51, false, 10},
    {"StepReachesASideAcrossTheFlow", "PORO 100 0 0.25", 0.25, {}, 140, 0, true, 100},
    {"BesideASideOfConductivityOnly", "PERM 100 0 10", 0.25, {}, 60, 49, true, 100},
    {"BesideASideOfItsOwnPorosity", "PORO 100 0 0.05", 0.05, {}, 60, 49, true, 100},
    {"StartOnASideOfItsOwnPorosity", "PORO 100 0 0.05", 0.05, {}, 150, 0, false, 10},
    {"StartOnASideOfItsOwnPorosityTime", "PORO 100 0 0.05", 0.05, {}, 150, 0, true, 100},
    {"TimeLimitInAStepAcrossASide", "PORO 100 0 0.05", 0.05, {}, 140, 0, true, 100},
    {"TimeLimitInAStepAcrossASideFromOutside", "PORO 100 0 0.05", 0.05, {}, 160, 0, true, 150},
    {"LargeStepsAcrossASide", "PORO 100 0 0.05", 0.05, {"MAXS 1000"}, 100, 0, true, 150},
    {"LongStepsOutOfTheZone", "PORO 100 0 0.05", 0.05, {"MAXS 40", "MINS 1"}, 100, 0, true, 100},
    {"LongStepsOutOfTheZoneFromInside", "PORO 100 0 0.05", 0.05, {"MAXS 40", "MINS 1"}, 120, 0, true, 150},
    {"LongStepsOutOfTheZoneDistance", "PORO 100 0 0.05", 0.05, {"MAXS 40", "MINS 1"}, 120, 0, false, 45},
    {"LongStepsIntoTheZone", "PORO 100 0 0.05", 0.05, {"MAXS 40", "MINS 1"}, 30, 0, true, 350},
    {"LongStepsClippedAtABand", "PORO 100 0 0.05", 0.05, {"MAXS 40", "MINS 1"}, 10, 0, true, 150},
    {"LimitBeforeTheWindowEdge", "PORO 100 0 0.05", 0.05, {}, 1095, 0, false, 4.9},
    {"TimeLimitBeforeTheWindowEdge", "PORO 100 0 0.05", 0.05, {}, 1095, 0, true, 49},
    {"SmallMinimumStepGoesStraightOn", "PORO 100 0 0.05", 0.05, {"MINS 0.01"}, 200, 0, false, 40},
    {"SmallerMinimumStepGoesStraightOn", "PORO 100 0 0.05", 0.05, {"MINS 0.0001"}, 400, 10, true, 300},
    {"TinyMinimumStepGoesStraightOn", "PORO 100 0 0.05", 0.05, {"MINS 0.00001"}, 250, 150, false, 300},
    {"TiniestMinimumStepGoesStraightOn", "PORO 100 0 0.05", 0.05, {"MINS 0.000001"}, 250, 150, false, 300},
    {"SmallMinimumStepAcrossASide", "PORO 100 0 0.05", 0.05, {"MINS 0.001"}, 120, 0, false, 200},
    {"SmallMinimumStepAcrossASideTime", "PORO 100 0 0.05", 0.05, {"MINS 0.001"}, 120, 10, true, 1000},
    {"EverySideNearWithASmallMinimumStep", "PORO 100 0 0.05", 0.05, {"MAXS 1000", "MINS 0.01"}, 120, 0, false, 200},
};

INSTANTIATE_TEST_SUITE_P(Limits, PathEnd, ::testing::Combine(::testing::ValuesIn(kPathEnds), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<PathEndCase, bool>>& i) {
                           return std::string(std::get<0>(i.param).name) +
                                  (std::get<1>(i.param) ? "Forward" : "Backward");
                         });

// The head falls by Q0 / (k H) = 0.0025 per metre along the flow (100 at x = -500, 98.425 at
// x = 130): TERM HEAD 98.425 ends a path from x = 40 in the first step that ends beyond x = 130,
// also beside a zone side along the flow (y = 49, 1 m inside; y = 51, 1 m outside) and across one.
// The limit is tested at step ends; no step is longer than the maximum step (10.7).
class HeadLimit : public ::testing::TestWithParam<std::tuple<const char*, double>> {};

TEST_P(HeadLimit, EndsThePathWithinAStepOfIt) {
  const char* zone = std::get<0>(GetParam());
  const double y = std::get<1>(GetParam());
  const TracedEnd end = TraceInTheSquaresModel(zone, true, {"TERM HEAD 98.425"}, 40.0, y);
  EXPECT_EQ(end.message, trace_msg::kEnd204);
  EXPECT_GT(end.x, 129.99);
  EXPECT_LT(end.x, 130.0 + 10.8);
  EXPECT_NEAR(end.y, y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(BesideAndAcrossZoneSides, HeadLimit,
                         ::testing::Combine(::testing::Values("PORO 100 0 0.05", "PERM 100 0 10"),
                                            ::testing::Values(49.0, 0.0, 51.0)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, double>>& i) {
                           const std::string zone = std::get<0>(i.param)[1] == 'O' ? "Porosity" : "Conductivity";
                           const double y = std::get<1>(i.param);
                           return zone + (y == 49.0 ? "Inside" : y == 0.0 ? "Across" : "Outside");
                         });

// A pathline that turns back is a loop. Between an injection well at (-50, 0) and a pumping well
// at (50, 0) the streamlines are circles through both wells; the one through (-52, 3) runs 247
// degrees about (0, 35.5) round to the pumping well, 264 m. Seventy-eight steps (about 250 m) end
// back within 150 m of where they began, having gone more than twice as far: TERM LOOP 78 150 ends
// the path there as a loop. Forty steps (about 120 m, 113 degrees) end 100 m from their start: no
// loop, and the path reaches the pumping well. With a zone of porosity 0.1 over -60 < x < 60,
// 80 < y < 140 the path crosses the zone's lower side twice on its way: the loop says that it is
// one across a zone side (its steps are counted for the path itself: all but the last one).
class LoopCriterion : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TracedEnd TraceTheWellPairsCircle(bool zone, const std::string& loop) {
  TraceFactors = TraceFactorsData{};  // the settings as loaded, not as RESE leaves them
  std::vector<std::string> script;
  if (zone) script = {"POLY", "INPU ZQ", "-60 80", "60 80", "60 140", "-60 140", "RETU"};
  script.insert(script.end(), {"AQUI", "PERM 10", "THIC 20", "BASE 0"});
  if (zone) script.insert(script.end(), {"POLY ZQ", "PORO 0 100 0.1"});
  script.insert(script.end(), {"RETU", "WELL", "GIVE", "-50 0 -100 0.5", "50 0 100 0.5", "RETU", "REFE", "0 1000 30",
                               "RETU", "SOLV", "WIND -150 -150 150 150", "TRAC", "CURS OFF", "SET", loop, "RETU", "STAR",
                               "-52 3 TRAC 10", "RETU", "STOP"});
  return LastPathEnd(testing_support::RunScript(script));
}

TEST_P(LoopCriterion, EndsAPathThatTurnsBackAndNoOther) {
  const bool zone = std::get<1>(GetParam());
  int steps = std::get<0>(GetParam());
  if (steps == 0) {
    TraceTheWellPairsCircle(zone, "TERM LOOP 1000 150");
    ASSERT_EQ(TrLastEndCode(), kTrAtWell);
    steps = TrLastStepCount() - 1;
  }
  const TracedEnd end = TraceTheWellPairsCircle(zone, "TERM LOOP " + std::to_string(steps) + " 150");
  // Every point on the circle.
  EXPECT_NEAR(std::hypot(end.x, end.y - 35.5), std::hypot(-52.0, 3.0 - 35.5), 0.5);
  if (steps > 60) {
    EXPECT_EQ(end.message, zone ? trace_msg::kEnd205ZoneSide : trace_msg::kEnd205);
    EXPECT_EQ(TrLastEndCode(), kTrLooping);
    const double apart = std::hypot(end.x + 52.0, end.y - 3.0);
    EXPECT_LE(apart, 150.0);
    EXPECT_LE(2.0 * apart, end.length);
  } else {
    EXPECT_NE(TrLastEndCode(), kTrLooping);
    EXPECT_LT(std::hypot(end.x - 50.0, end.y), 5.0);
  }
}

// Steps 0: all but the last of the path's own.
INSTANTIATE_TEST_SUITE_P(Steps, LoopCriterion,
                         ::testing::Values(std::make_tuple(40, false), std::make_tuple(78, false),
                                           std::make_tuple(0, false), std::make_tuple(40, true),
                                           std::make_tuple(0, true)),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& i) {
                           const int steps = std::get<0>(i.param);
                           return (steps == 0 ? std::string("AllButTheLast") : std::to_string(steps)) +
                                  (std::get<1>(i.param) ? "AcrossAZone" : "");
                         });

// [SECTION] Small minimum steps beside a zone

// Uniform flow of 2 m2/day along x (H 10, porosity 1: 0.2 m/day) with, or without, a strip zone
// 262 < x < 630 of porosity 0.1 (2 m/day); window -400..1100. Paths along y = 37.5, forward from
// x = 100 and backward from x = 700 across a side of the zone, backward from x = 100 away from it,
// end after 300 m, by TERM DIST 300 or by TERM TIME at the closed-form time of those 300 m. The
// minimum step runs from 1e-9 to the default, the maximum step is the default or 1e6 (every side
// then lies within the neighbourhood). Each path ends at the closed-form point, length and time, in
// few steps: a step grows back from the minimum step after it crossed a zone side, and a side's
// neighbourhood holds no step.
struct SmallStepCase {
  const char* mins;  // nullptr: the default
  const char* maxs;  // nullptr: the default
  bool time;         // TERM TIME, else TERM DIST
  bool forward;
  double start;
  bool zone;
};

constexpr double kStripLeft = 262.0, kStripRight = 630.0, kStripPorosity = 0.1, kStripDischarge = 2.0 / 10.0;
constexpr double kStripPath = 300.0;

// Time of the path from x0 to x1 (either order): each part at its porosity.
double StripTime(bool zone, double x0, double x1) {
  const double a = std::min(x0, x1), b = std::max(x0, x1);
  const double inside = zone ? std::max(0.0, std::min(b, kStripRight) - std::max(a, kStripLeft)) : 0.0;
  return ((b - a - inside) * 1.0 + inside * kStripPorosity) / kStripDischarge;
}

std::string Name(const SmallStepCase& k) {
  std::string mins = k.mins == nullptr ? "Default" : k.mins;
  std::string maxs = k.maxs == nullptr ? "Default" : k.maxs;
  for (std::string* n : {&mins, &maxs}) {
    for (char& ch : *n) ch = ch == '-' ? 'm' : ch == '.' ? 'p' : ch;
  }
  return "Mins" + mins + "Maxs" + maxs + (k.time ? "Time" : "Dist") + (k.forward ? "Forward" : "Backward") + "From" +
         std::to_string(static_cast<int>(k.start)) + (k.zone ? "Zone" : "Plain");
}

// Every row: the minimum and maximum steps, the limit, the path and the zone.
std::vector<SmallStepCase> SmallStepCases() {
  std::vector<SmallStepCase> cases;
  for (const char* mins : {"1e-9", "1e-6", "1e-5", "1e-4", "1e-3", static_cast<const char*>(nullptr)}) {
    for (const char* maxs : {static_cast<const char*>(nullptr), "1e6"}) {
      for (bool time : {false, true}) {
        // Forward and backward across a side of the zone, and backward away from it.
        for (const auto& [forward, start] : {std::pair{true, 100.0}, std::pair{false, 700.0}, std::pair{false, 100.0}}) {
          for (bool zone : {true, false}) cases.push_back({mins, maxs, time, forward, start, zone});
        }
      }
    }
  }
  return cases;
}

// One test over the whole table (one process, a few seconds); each row from the engine's reset,
// in a folder of its own.
TEST(SmallMinimumStep, EveryRowEndsAtTheClosedFormInFewSteps) {
  const std::filesystem::path folder = std::filesystem::current_path();
  for (const SmallStepCase& k : SmallStepCases()) {
    SCOPED_TRACE(Name(k));
    std::filesystem::current_path(folder);
    std::filesystem::create_directory(folder / Name(k));
    std::filesystem::current_path(folder / Name(k));
    testing_support::ResetEngine();
    const double xEnd = k.start + (k.forward ? kStripPath : -kStripPath);
    const double exact = StripTime(k.zone, k.start, xEnd);
    std::vector<std::string> script = {"POLY", "INPU Z0", "262 -200", "630 -200", "630 200", "262 200", "RETU",
                                       "AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 1.0"};
    if (k.zone) script.insert(script.end(), {"POLY Z0", "PORO 446 0 0.1"});
    script.insert(script.end(), {"RETU", "GIVE", "UNIF 2.0", "RETU", "REFE", "-500 0 52", "RETU", "SOLV",
                                 "WIND -400 -300 1100 300", "TRAC", "CURS OFF", "SET", k.forward ? "BACK OFF" : "BACK ON"});
    if (k.maxs != nullptr) script.push_back(std::string("MAXS ") + k.maxs);
    if (k.mins != nullptr) script.push_back(std::string("MINS ") + k.mins);
    script.push_back(k.time ? "TERM TIME " + std::to_string(exact) : "TERM DIST " + std::to_string(kStripPath));
    script.insert(script.end(), {"RETU", "STAR", std::to_string(k.start) + " 37.5 TRAC 1.0", "RETU", "STOP"});
    const TracedEnd end = LastPathEnd(testing_support::RunScript(script));
    EXPECT_EQ(end.message, k.time ? trace_msg::kEnd203 : trace_msg::kEnd202);
    EXPECT_NEAR(end.x, xEnd, 1e-5 * kStripPath);
    EXPECT_NEAR(end.y, 37.5, 1e-5);
    EXPECT_NEAR(end.length, kStripPath, 1e-5 * kStripPath);
    EXPECT_NEAR(std::fabs(end.time), exact, 1e-5 * exact);
    EXPECT_EQ(end.time < 0.0, !k.forward);
    // A ramp from the smallest step to the largest takes log(1e6 / 1e-4) / log(1.2), about 120
    // steps, the approach to a side a few ramps: no row takes 500.
    EXPECT_LE(TrLastStepCount(), 1000);
  }
  std::filesystem::current_path(folder);
}

// Uniform flow 1 along x and a line sink from (0,-50) to (0,50), n H = 3. One of 5 per m takes in
// the flow from both sides (5 > 2): a path from upstream ends on the sink line, whatever the window
// (which scales the default steps, up to 85 m for +-20000, where the first step runs from x -90 to -5,
// the speed nearly doubling along it). From (-90, 0) the path runs straight along y = 0 and takes the
// integral of n H / qx, qx = 1 + (s/pi) atan(50/|x|) upstream of the sink: 114.6633 days to the line.
// One of 1.5 per m (< 2) lets the path through low in the layer; beyond the line
// qx = 1 - (s/pi) atan(50/x), and the path stops at the distance limit, its time the integral up to
// its end (not at +-20000, where one step spans the jump of the speed at the line). The same model at map coordinates (shifted by (4.5e5, 5.7e6)) gives the same ends.
TEST(PathIntoASink, EndsOnTheSinkLineAtTheClosedFormTimeAtAnyWindowSize) {
  struct Case {
    double half;      // half the window's width
    double strength;  // of the sink, per m; of a well (its discharge) when well is set
    float y0;         // the start's y
    double dx, dy;    // the shift of the whole model
    float x0 = -90.0f;     // the start's x
    const char* mins = "";  // a minimum step given as a length
    bool well = false;      // a well of radius 0.5 at the origin instead of the line sink
  };
  std::vector<Case> cases;
  for (const double half : {100.0, 3000.0, 20000.0}) {
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, std::pair{4.5e5, 5.7e6}}) {
      cases.push_back({half, 5.0, 0.0f, dx, dy});
      cases.push_back({half, 5.0, -20.0f, dx, dy});
      if (half < 20000.0) cases.push_back({half, 1.5, 0.0f, dx, dy});
    }
  }
  // A start closer to the sink than one minimum step; on its line and at its end (the path ends
  // where it starts); a well in a window whose minimum step is nearly the distance to it.
  for (const float y0 : {0.0f, -20.0f}) {
    cases.push_back({1e5, 5.0, y0, 0.0, 0.0, -90.0f, "MINS 1000"});
    cases.push_back({1e6, 5.0, y0, 0.0, 0.0});
    cases.push_back({20000.0, 500.0, y0, 0.0, 0.0, -90.0f, "", true});
  }
  cases.push_back({1e6, 5.0, 0.0f, 0.0, 0.0, -900.0f});
  for (const auto& [x0, y0] : {std::pair{0.0f, 0.0f}, std::pair{0.0f, 50.0f}, std::pair{0.0f, -30.0f}}) {
    cases.push_back({100.0, 5.0, y0, 0.0, 0.0, x0});
    cases.push_back({100.0, 5.0, y0, 4.5e5, 5.7e6, x0});
  }
  // The time from (x0, 0) to (x, 0): the midpoint rule on 20000 panels. The discharge along the
  // axis: of the line sink, or of the well (q0 + Q / (2 pi |x|)).
  auto closedForm = [](const Case& c, double x) {
    constexpr int kPanels = 20000;
    const double h = (x - c.x0) / kPanels;
    double sum = 0.0;
    for (int i = 0; i < kPanels; ++i) {
      const double at = c.x0 + (i + 0.5) * h;
      const double qx = c.well ? 1.0 + c.strength / (2.0 * std::numbers::pi * std::fabs(at))
                               : 1.0 + (at < 0.0 ? 1.0 : -1.0) * c.strength / std::numbers::pi *
                                           std::atan(50.0 / std::fabs(at));
      sum += 3.0 / qx;
    }
    return sum * h;
  };
  EXPECT_NEAR(closedForm(cases.front(), 0.0), 114.6633, 1e-4);
  auto at = [](double x, double y) { return std::to_string(x) + " " + std::to_string(y); };
  for (const Case& c : cases) {
    SCOPED_TRACE("window +-" + std::to_string(c.half) + (c.well ? " well " : " sink ") + std::to_string(c.strength) +
                 " from " + at(c.x0, c.y0) + " " + c.mins + " shifted by " + at(c.dx, c.dy));
    TraceFactors = TraceFactorsData{};
    host::Host().console.clear();
    const bool strong = c.strength > 2.0;
    const std::vector<std::string> element =
        c.well ? std::vector<std::string>{"WELL", "GIVE", at(c.dx, c.dy) + " " + std::to_string(c.strength) + " 0.5"}
               : std::vector<std::string>{"LINE", "GIVE",
                                          at(c.dx, c.dy - 50) + " " + at(c.dx, c.dy + 50) + " " +
                                              std::to_string(c.strength)};
    std::vector<std::string> script = {"RESE", "Y", "AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.3", "RETU", "GIVE",
                                       "UNIF 1 0", "RETU", "REFE", at(c.dx - 5000, c.dy - 5000) + " 80", "RETU"};
    script.insert(script.end(), element.begin(), element.end());
    script.insert(script.end(), {"RETU", "SOLV",
                                 "WIND " + at(c.dx - c.half, c.dy - c.half) + " " + at(c.dx + c.half, c.dy + c.half),
                                 "TRAC", "CURS OFF", "SET", strong ? "TERM DIST 4000" : "TERM DIST 180", c.mins, "RETU",
                                 "STAR", at(c.dx + c.x0, c.dy + c.y0) + (strong ? " TRAC 5" : " TRAC 1"), "RETU", "RETU",
                                 "STOP"});
    const TracedEnd end = LastPathEnd(testing_support::RunScript(script));
    const double near = c.dx == 0.0 ? 1e-4 : 0.01;  // listed to the centimetre at map coordinates
    const double x = end.x - c.dx;
    if (c.well) {
      EXPECT_LT(std::hypot(x, end.y - c.dy), 0.5);
    } else if (strong) {
      EXPECT_NEAR(x, 0.0, near);
      EXPECT_LE(std::fabs(end.y - c.dy), 50.0 + near);
    } else {
      EXPECT_GT(x, 80.0);  // through the line, on to the distance limit
    }
    if (c.x0 == 0.0f) {  // started on the sink: ends there
      EXPECT_NEAR(end.y - c.dy, c.y0, near);
      EXPECT_EQ(end.length, 0.0);
      EXPECT_EQ(end.time, 0.0);
    } else if (c.y0 == 0.0f) {
      EXPECT_NEAR(end.y - c.dy, 0.0, near);
      EXPECT_NEAR(end.length, x - c.x0, 2.0 * near + (c.well ? 0.5 : 0.0));
      const double time = closedForm(c, x);
      EXPECT_NEAR(end.time, time, 5e-3 * time);
    }
  }
}

// The same field, paths started beside the sink's end: 10 m beyond it on its axis, and 10 m
// downstream of it. The uniform flow carries them off the axis, the sink turns them round its end,
// and they meet its line from the downstream side. Their ends and lengths, integrated independently
// (fourth-order Runge-Kutta in double on the closed-form discharge of uniform flow and a line sink,
// steps of 1 mm, 1e-5 m at the line): (0, +-60) end at (0, +-43.3333) after 17.7886 m, (10, -50) at
// (0, -32.4704) after 20.7340 m; (-90, 0) runs straight into the sink's middle. Every window and
// minimum step gives them, at map coordinates (the model's origin placed near the sink) as near
// (0, 0): the window scales the default steps from 0.4 m to 4 km, and a step longer than the
// distance to the sink's end runs past it (or ends it off the closed form's end, or at its start as
// turning back). sink(dx, dy): the input lines of the sink from (dx, dy - 50) to (dx, dy + 50),
// 5 per metre; shifts: the (dx, dy) to place it at; minimumSteps: the SET lines of the minimum step.
void ExpectPathsBesideASinkEndAtTheClosedFormEnds(
    const std::function<std::vector<std::string>(double dx, double dy)>& sink,
    const std::vector<std::pair<double, double>>& shifts, const std::vector<std::string>& minimumSteps) {
  struct Start {
    float x0, y0;
    double yEnd, length;
  };
  constexpr Start kStarts[] = {{0.0f, 60.0f, 43.3333, 17.7886}, {0.0f, -60.0f, -43.3333, 17.7886},
                               {10.0f, -50.0f, -32.4704, 20.7340}, {-90.0f, 0.0f, 0.0, 90.0}};
  auto at = [](double x, double y) { return std::to_string(x) + " " + std::to_string(y); };
  for (const auto& [dx, dy] : shifts) {
    for (const double half : {100.0, 3000.0, 20000.0, 1e5, 1e6}) {
      for (const std::string& mins : minimumSteps) {
        if (mins == "MINS 10" && half < 3000.0) continue;  // above the maximum step there
        for (const Start& k : kStarts) {
          SCOPED_TRACE("window +-" + std::to_string(half) + " " + mins + " from " + at(k.x0, k.y0) + " shifted by " +
                       at(dx, dy));
          TraceFactors = TraceFactorsData{};
          host::Host().console.clear();
          std::vector<std::string> script = {"RESE", "Y", "AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.3", "RETU",
                                             "GIVE", "UNIF 1 0", "RETU"};
          const std::vector<std::string> element = sink(dx, dy);
          script.insert(script.end(), element.begin(), element.end());
          script.insert(script.end(),
                        {"REFE", at(dx - 5000, dy - 5000) + " 80", "RETU", "SOLV",
                         "WIND " + at(dx - half, dy - half) + " " + at(dx + half, dy + half), "TRAC", "CURS OFF",
                         "SET", "TERM DIST 4000", mins, "RETU", "STAR", at(dx + k.x0, dy + k.y0) + " TRAC 5", "RETU",
                         "RETU", "STOP"});
          const TracedEnd end = LastPathEnd(testing_support::RunScript(script));
          // Taken in by the sink, which no end message says.
          for (const char* text : {trace_msg::kReversal2, trace_msg::kEnd202, trace_msg::kEnd205, trace_msg::kEnd206})
            EXPECT_NE(end.message, text);
          EXPECT_NEAR(end.x - dx, 0.0, 0.01);
          EXPECT_NEAR(end.y - dy, k.yEnd, 0.5);
          EXPECT_NEAR(end.length, k.length, 0.01 * k.length);
        }
      }
    }
  }
}

TEST(PathBesideASinkEnd, EndsOnTheSinkLineAtTheClosedFormEndAtAnyWindowAndMinimumStep) {
  ExpectPathsBesideASinkEndAtTheClosedFormEnds([](double dx, double dy) {
    return std::vector<std::string>{"LINE", "GIVE",
                                    std::to_string(dx) + " " + std::to_string(dy - 50) + " " + std::to_string(dx) +
                                        " " + std::to_string(dy + 50) + " 5",
                                    "RETU"};
  }, {{4.5e6, 5.7e6}, {0.0, 0.0}}, {"", "MINS 10", "MINS 0.001"});
}

// The sink as an open string of four straight curvilinear elements of given discharge: it ends
// only at its first and last node, and its elements meet at three nodes between. Near (0, 0) and
// 1.5 km off it (within the radius where the model's origin stays at (0, 0)); the default and a
// long minimum step.
TEST(PathBesideASinkEnd, EndsOnACurvilinearStringAtTheClosedFormEndAtAnyWindow) {
  ExpectPathsBesideASinkEndAtTheClosedFormEnds([](double dx, double dy) {
    std::vector<std::string> lines = {"STRING", "OPEN", "INPU S"};
    for (int n = 0; n <= 8; ++n) {
      if (n == 0 || (n >= 3 && n % 2 == 1)) lines.push_back("CU");
      lines.push_back(std::to_string(dx) + " " + std::to_string(dy - 50 + 12.5 * n));
    }
    lines.insert(lines.end(), {"R", "RETU", "SD", "STRI S", "GIVE", "BOUN",
                               std::to_string(dx) + " " + std::to_string(dy - 50) + " 5 0", "RETU", "RETU"});
    return lines;
  }, {{0.0, 0.0}, {1000.0, -1100.0}}, {"", "MINS 10"});
}

// [SECTION] Past the elements of strings and double roots

// Uniform flow of 1 m2/d (k 10, H 10, porosity 0.25) and an open string from (0, -100) to (0, 100),
// reference 40 m at (-2000, 0) (at (2000, 0) when the flow runs west): an arc through (40, 0)
// (its vertex at (20.9, 0)) or straight at 17 degrees from (-30, -100) to (30, 100), given its
// strength or typed as a leaky wall.
std::vector<std::string> StringInUniformFlow(bool curved, bool west, const std::vector<std::string>& kind) {
  std::vector<std::string> script = {"RESE",     "Y",        "AQUI", "PERM 10", "THIC 10", "BASE 0",
                                     "PORO 0.25", "RETU",    "GIVE", west ? "UNIF 1 180" : "UNIF 1 0",
                                     "RETU",     "REFE",     west ? "2000 0 40" : "-2000 0 40", "RETU",
                                     "STRI",     "OPEN",     "INPU ARC"};
  if (curved) {
    script.insert(script.end(), {"CU", "0 -100", "40 0", "0 100"});
  } else {
    script.insert(script.end(), {"TIP", "-30 -100", "30 100"});
  }
  script.insert(script.end(), {"RETURN", "RETU", "SD", "STRI ARC"});
  script.insert(script.end(), kind.begin(), kind.end());
  script.insert(script.end(), {"RETURN", "RETU"});
  return script;
}

// The pathlines of a model traced with the SET lines given: the end of each start's path.
std::vector<TracedEnd> TraceEach(const std::vector<std::string>& model, const std::vector<std::string>& set,
                                 const std::vector<std::string>& starts) {
  std::vector<TracedEnd> ends;
  for (const std::string& start : starts) {
    TraceFactors = TraceFactorsData{};
    host::Host().console.clear();
    std::vector<std::string> script = model;
    script.insert(script.end(), {"SOLV", "WIND -300 -300 300 300", "TRAC", "CURS OFF", "SET"});
    script.insert(script.end(), set.begin(), set.end());
    script.insert(script.end(), {"RETU", "STAR", start, "RETU", "RETU", "STOP"});
    ends.push_back(LastPathEnd(testing_support::RunScript(script)));
  }
  return ends;
}

// A weak sink (0.3 m2/d per metre against the flow's 1) lets a path through at the elevation that
// continuity carries with the normal discharges across the curve's own normal at the crossing,
// which off the arc's middle turns with the curve; above the aquifer's top it takes the path in.
// Beyond the sink the elevation stays (the flow has no sources there), so the path's end gives it.
// The elevations from an independent integration (DOP853, rtol 1e-9, of the specific discharge that
// CHEC SDIS gives; at the crossing z1 = (z0 - b) N / Q + b, N and Q the normal discharges 0.02 m
// before and after it, across the direction of the discharge's jump there).
TEST(PathAcrossAWeakString, LeavesItAtTheElevationOfTheCurvesOwnNormal) {
  struct Case {
    bool curved, west;
    const char* start;
    double z;       // after the crossing; taken: -1
    double xTaken = 0.0, yTaken = 0.0;  // where it is taken
  };
  const Case cases[] = {
      {true, false, "-200 0 TRAC 5", 6.8090},
      {true, false, "-200 80 TRAC 3", 4.1637},
      {true, false, "-200 -50 TRAC 6", 8.2469},
      {true, false, "-200 80 TRAC 7.5", -1.0, 9.36, 73.54},
      {true, true, "200 80 TRAC 3", 4.109},
      {true, true, "200 -50 TRAC 6", 8.138},
      {true, true, "200 80 TRAC 7", 9.588},
      {false, false, "-200 80 TRAC 3", 4.1138},
      {false, false, "-200 -50 TRAC 6", 8.2278},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.curved ? "arc" : "straight") + (c.west ? " west from " : " east from ") + c.start);
    const std::vector<std::string> model = StringInUniformFlow(
        c.curved, c.west,
        {"GIVE", "BOUN", c.curved ? "0 -100 0.3 1" : "-30 -100 0.3 1", c.curved ? "0 100 0.3 1" : "30 100 0.3 1"});
    const TracedEnd end = TraceEach(model, {"TERM TIME 1000", "MINS 0.001"}, {c.start}).front();
    if (c.z < 0.0) {
      EXPECT_NEAR(end.x, c.xTaken, 0.05);
      EXPECT_NEAR(end.y, c.yTaken, 0.05);
    } else {
      EXPECT_GT(std::fabs(end.x), 150.0);  // passed the sink and ran on
      EXPECT_NEAR(end.z, c.z, 0.01);
    }
  }
}

// The arc in layer 1 over a leaky window (resistance 150 d from x 50 to 300) to a second aquifer
// (k 20, H 10, base -15) at lower head (17 m at (200, 0)). The path from (-200, 80, 3) leaves the
// arc at z 4.0305 (the independent crossing above); from there it keeps in layer 1 to the window's
// edge, where it lies at z 0.07: 0.25 m lower it would pass into the leaky layer 15 m earlier.
TEST(PathAcrossAWeakString, KeepsItsLayerWhereTheCarriedElevationDoes) {
  std::vector<std::string> model = {"RESE", "Y",      "AQUI", "PERM 10",  "THIC 10", "BASE 0",  "PORO 0.25",
                                    "RETU", "LAYE 2", "YES",  "AQUI",     "PERM 20", "THIC 10", "BASE -15",
                                    "PORO 0.25", "RETU", "LAYE 1", "GIVE", "UNIF 1 0", "RETU",   "REFE",
                                    "-2000 0 40", "RETU", "LAYE 2", "REFE", "200 0 17", "RETU",  "LAYE 1",
                                    "STRI", "OPEN", "INPU ARC", "CU", "0 -100", "40 0", "0 100", "RETURN", "RETU",
                                    "SD", "STRI ARC", "GIVE", "BOUN", "0 -100 0.3 1", "0 100 0.3 1", "RETURN",
                                    "RETU", "AREL", "BOTT", "LEAK", "50 -150 300 -150 300 150 50 150 150 [window]",
                                    "RETU"};
  const TracedEnd end = TraceEach(model, {"TERM TIME 1500"}, {"-200 80 TRAC 3"}).front();
  EXPECT_GT(end.x, 299.0);
  EXPECT_GE(end.z, 0.0);
}

// A path that rounds the end of a leaky wall (resistance 50 d, width 1, porosity 0.25) takes the
// default steps no longer than the turn of the flow there allows: it ends within 1 m of the path at
// steps of at most 1 m (least 0.001 m), which ends within 0.11 m of an independent integration
// (DOP853, rtol 1e-9) for the arc from (-200, 30): (248.66, 29.39) at 1500 days. The wall as a string
// (the arc, or straight at 17 degrees), and as a double root from (0, -100) to (0, 100), alone or in
// two halves that meet at (0, 0) (which is not an end); and an impermeable double root there.
TEST(PathRoundAWallEnd, KeepsToTheFineStepPathAtTheDefaultSteps) {
  const auto droot = [](const std::vector<std::string>& walls) {
    std::vector<std::string> script = {"RESE", "Y",    "AQUI",     "PERM 10", "THIC 10", "BASE 0", "PORO 0.25",
                                       "RETU", "GIVE", "UNIF 1 0", "RETU",    "REFE",    "-2000 0 40", "RETU",
                                       "DROO", "LEAK"};
    script.insert(script.end(), walls.begin(), walls.end());
    script.push_back("RETU");
    return script;
  };
  const std::vector<std::string> leaky = {"LEAK", "BOUN", "0 -100 50 1 0.25", "0 100 50 1 0.25"};
  const std::vector<std::string> leakyTip = {"LEAK", "BOUN", "-30 -100 50 1 0.25", "30 100 50 1 0.25"};
  const struct {
    const char* name;
    std::vector<std::string> model;
  } walls[] = {
      {"arc", StringInUniformFlow(true, false, leaky)},
      {"straight string", StringInUniformFlow(false, false, leakyTip)},
      {"double root", droot({"0 -100 0 100 50 1 0.25"})},
      {"two double roots", droot({"0 -100 0 0 50 1 0.25", "0 0 0 100 50 1 0.25"})},
      {"impermeable double root", droot({"IMPE", "0 -100 0 100"})},
  };
  const std::vector<std::string> starts = {"-200 30 TRAC 4", "-200 -50 TRAC 6", "-200 60 TRAC 2"};
  for (const auto& wall : walls) {
    const std::vector<TracedEnd> coarse = TraceEach(wall.model, {"TERM TIME 1500"}, starts);
    const std::vector<TracedEnd> fine = TraceEach(wall.model, {"TERM TIME 1500", "MAXS 1", "MINS 0.001"}, starts);
    for (std::size_t k = 0; k < starts.size(); ++k) {
      SCOPED_TRACE(std::string(wall.name) + " from " + starts[k]);
      if (fine[k].x >= 300.0) {  // left the window: where it crossed the edge (the last step runs past it)
        EXPECT_GE(coarse[k].x, 300.0);
        EXPECT_NEAR(coarse[k].y, fine[k].y, 1.0);
      } else {
        EXPECT_LT(std::hypot(coarse[k].x - fine[k].x, coarse[k].y - fine[k].y), 1.0);
      }
      EXPECT_NEAR(coarse[k].time, fine[k].time, 0.005 * fine[k].time);
    }
    if (std::string(wall.name) == "arc") {
      EXPECT_NEAR(fine[0].x, 248.66, 0.2);
      EXPECT_NEAR(fine[0].y, 29.39, 0.2);
    }
  }
}

// [SECTION] Pathline files

// Two pathlines written point by point; the reader finds the second through a point on one of
// its segments and fills the store and the section path from that segment on.
TEST(PathlineFile, RoundTripAndSearch) {
  testing_support::OpenConsoleUnits();
  const std::int32_t unit = StartRecording("round.pth");
  for (int line = 0; line < 2; ++line) {
    for (int i = 0; i <= 10; ++i) {
      const float x = 10.0f * i, y = 50.0f * line;
      WritePathlinePoint(i == 0 ? kPathFirst : kPathNext, {x, y}, 1 + line, 5.0f, x, 2.0f * x, 1.0f);
    }
    WritePathlineItem(kPathlineEnd);
  }
  WritePathlineItem(kPathlineStreamEnd);
  EXPECT_TRUE(IsTrue(PathlineFiles.pathlineMade));
  const auto paths = ReadRecording(unit);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1][3].x, 30.0f);
  EXPECT_EQ(paths[1][3].y, 50.0f);
  EXPECT_EQ(paths[1][3].layer, 2);
  EXPECT_EQ(paths[1][3].time, 60.0f);

  static float store[64 * 64];
  static float xs[100], ys[100];
  std::int32_t count = 0;
  Lf found = kFalse;
  RewindUnit(unit);
  FindPathlineInFile(store, 64, count, xs, ys, 200, unit, {38.0f, 50.5f}, 3.0f, found);
  ASSERT_TRUE(IsTrue(found));
  // D = (30, 50) and b = (40, 50), then the rest of the pathline: 8 points.
  EXPECT_EQ(count, 8);
  EXPECT_EQ(PathlineStore.writePosition, 1 + 8 * kPathStoreWords);
  EXPECT_EQ(store[0], 0.0f);   // code of D
  EXPECT_EQ(store[1], 30.0f);  // x
  EXPECT_EQ(store[2], 50.0f);  // y
  EXPECT_EQ(store[3], 30.0f);  // length
  EXPECT_EQ(store[4], 5.0f);   // z
  EXPECT_EQ(store[5], 80.0f);  // the found point's time
  EXPECT_EQ(store[7], 2.0f);   // layer
  EXPECT_EQ(store[8], 1.0f);   // code of b
  EXPECT_EQ(PathlineStore.sectionCount, 8);
  EXPECT_EQ(PathlineStore.sectionLength(8), 100.0f);
  EXPECT_EQ(xs[7], 100.0f);
  EXPECT_EQ(ys[7], 50.0f);

  // A point away from both pathlines is not found, and the store keeps what it had.
  RewindUnit(unit);
  FindPathlineInFile(store, 64, count, xs, ys, 200, unit, {35.0f, 25.0f}, 1.0f, found);
  EXPECT_FALSE(IsTrue(found));
  EXPECT_EQ(count, 8);
  EXPECT_EQ(PathlineStore.count, 8);
}

// A pathline file of a model at map coordinates carries its origin after the end marker; read into a
// model held at another origin, its window and points lie where they were traced (absolute), and a
// reader that stops at the end marker reads the stream as before.
TEST(PathlineFile, PointsReadBackWhereTheyWereTraced) {
  testing_support::OpenConsoleUnits();
  SetModelOrigin(450000.0, 5700000.0);
  PlotWindow.X1 = -100.0f;
  PlotWindow.X2 = 100.0f;
  // One pathline of 11 points 10.25 m apart at the height y (relative to the origin held).
  const auto record = [](const char* name, float y) {
    const std::int32_t unit = StartRecording(name);
    for (int i = 0; i <= 10; ++i)
      WritePathlinePoint(i == 0 ? kPathFirst : kPathNext, {10.25f * i, y}, 1, 5.0f, 10.25f * i, 2.0f * i, 1.0f);
    WritePathlineItem(kPathlineEnd);
    WritePathlineItem(kPathlineStreamEnd);
    return unit;
  };
  const std::int32_t unit = record("utm.pth", 50.5f);
  ASSERT_EQ(ReadRecording(unit).size(), 1u);
  // The model now held 1 km east and 2 km south of that origin.
  SetModelOrigin(451000.0, 5698000.0);
  static float store[64 * 64];
  static float xs[100], ys[100];
  std::int32_t count = 0;
  Lf found = kFalse;
  RewindUnit(unit);
  // (30.75, 50.5) of the file is (30.75 - 1000, 50.5 + 2000) here.
  FindPathlineInFile(store, 64, count, xs, ys, 200, unit, {38.0f - 1000.0f, 2050.5f}, 3.0f, found);
  ASSERT_TRUE(IsTrue(found));
  EXPECT_EQ(store[1], 30.75f - 1000.0f);
  EXPECT_EQ(store[2], 2050.5f);
  EXPECT_EQ(PlotWindow.X1, -1100.0f);
  EXPECT_EQ(PlotWindow.X2, -900.0f);
  std::int32_t ignored = 0;
  FreeTempUnit(unit, 1, ignored);
  PathlineFiles.recording = kFalse;
  // Drawn over a model at (0, 0), which holds map coordinates to a quarter metre only: the points
  // reach the canvas where they were traced; a pathline taken into the tables there is said.
  SetModelOrigin(450000.0, 5700000.0);
  const std::int32_t far = record("far.pth", 50.25f);
  ASSERT_EQ(ReadRecording(far).size(), 1u);
  SetModelOrigin(0.0, 0.0);
  host::Host().calls.clear();
  host::Host().errorLines.clear();
  RewindUnit(far);
  DrawPathlineFile(store, 64, count, xs, ys, 200, far, {}, 0.0f, found);
  std::vector<std::complex<double>> drawn;
  for (const std::string& call : host::Host().calls) {
    double x = 0.0, y = 0.0;
    if (std::sscanf(call.c_str(), "EMOVETO %lf %lf", &x, &y) == 2 || std::sscanf(call.c_str(), "EDRAWTO %lf %lf", &x, &y) == 2)
      drawn.emplace_back(x, y);
  }
  ASSERT_EQ(drawn.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(drawn[i], std::complex<double>(450000.0 + 10.25 * i, 5700050.25)) << i;
  EXPECT_TRUE(host::Host().errorLines.empty());
  RewindUnit(far);
  FindPathlineInFile(store, 64, count, xs, ys, 200, far, {450038.0f, 5700050.0f}, 3.0f, found);
  ASSERT_TRUE(IsTrue(found));
  ASSERT_FALSE(host::Host().errorLines.empty());
  EXPECT_EQ(host::Host().errorLines.front().rfind(kFarFromOrigin1, 0), 0u);
  FreeTempUnit(far, 1, ignored);
  PathlineFiles.recording = kFalse;
  // The origin record follows the end marker.
  const std::string bytes = testing_support::ReadFile("utm.pth");
  const std::int32_t end = kPathlineStreamEnd, tag = kOriginTag;
  const std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&end), 4) +
                                    std::string(reinterpret_cast<const char*>(&tag), 4));
  ASSERT_NE(at, std::string::npos);
  double xy[2];
  std::memcpy(xy, bytes.data() + at + 12, sizeof xy);
  EXPECT_EQ(xy[0], 450000.0);
  EXPECT_EQ(xy[1], 5700000.0);

}

// A file cut short, and a file that is not a pathline file: refused with their messages; the
// window, the store and the section path are kept.
TEST(PathlineFile, TruncatedOrForeignFilesAreRefused) {
  testing_support::OpenConsoleUnits();
  const std::int32_t unit = StartRecording("long.pth");
  // 4000 points of 32 bytes: five records of 25600 bytes.
  for (int i = 0; i < 4000; ++i) {
    WritePathlinePoint(i == 0 ? kPathFirst : kPathNext, {static_cast<float>(i), 0.0f}, 1, 1.0f,
                       static_cast<float>(i), 0.0f, 1.0f);
  }
  WritePathlineItem(kPathlineEnd);
  WritePathlineItem(kPathlineStreamEnd);
  std::int32_t ignored = 0;
  FreeTempUnit(unit, 1, ignored);
  PathlineFiles.recording = kFalse;

  // Keep only the first two records (each framed by two 4-byte lengths).
  const auto size = std::filesystem::file_size("long.pth");
  ASSERT_GT(size, 3u * 25608u);
  std::filesystem::copy_file("long.pth", "cut.pth");
  std::filesystem::resize_file("cut.pth", 2 * 25608);
  std::ofstream("foreign.pth", std::ios::binary) << std::string(30000, 'x');

  static float store[64 * 64];
  static float xs[100], ys[100];
  PathlineStore = PathlineStoreData{};
  PathlineStore.count = 5;
  PathlineStore.sectionCount = 5;
  const PlotWindowData window = PlotWindow;
  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case& c : {Case{"cut.pth", trace_msg::kPointError}, Case{"foreign.pth", trace_msg::kHeaderError}}) {
    SCOPED_TRACE(c.file);
    std::int32_t status = 0;
    const std::int32_t u = GetTempUnit(0, status);
    CommandLine.stringParameter.blank();
    CommandLine.stringParameter.set(c.file);
    OpFileNamed(u, 1, status);
    ASSERT_EQ(status, 0);
    host::Host().errorLines.clear();
    std::int32_t count = 5;
    Lf found = kFalse;
    // The point lies on the part that was cut off.
    FindPathlineInFile(store, 64, count, xs, ys, 200, u, {3500.5f, 0.0f}, 1.0f, found);
    EXPECT_FALSE(IsTrue(found));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(PathlineStore.count, 5);
    EXPECT_EQ(PathlineStore.sectionCount, 5);
    EXPECT_EQ(PlotWindow.X1, window.X1);
    EXPECT_EQ(PlotWindow.X2, window.X2);
    ASSERT_FALSE(host::Host().errorLines.empty());
    EXPECT_EQ(host::Host().errorLines.back(), c.message);
    FreeTempUnit(u, 1, status);
  }
}

}  // namespace tracepath_test
}  // namespace engine
