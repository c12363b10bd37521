// The head grid of a solved model: 200 given wells (Q = 10, r = 0.3) at seeded random positions in
// [0, 10000]^2, 100 head line sinks of length 200 in two rows (y = -1000, head 10; y = 11000, head
// 12), a reference point (head 11 at (-5000, 5000)), k = 10, H = 10. The GRID command's pass over
// 200 x 200 nodes on [-500, 10500]^2 is timed against a hand-written loop of the same closed forms
// (a well's Q/(2 pi) ln r, a constant-strength line sink's complex-log form) with the solved
// strengths over the same nodes; the program prints both times and their ratio, then the per-point
// figures of the engine's head, and runs the Google benchmarks of the same work.
//
// The hand-written loop is what one would write for this model alone: flat arrays, ln r from the
// squared distance, the real part of the line-sink closed form, single-precision terms added in
// double, on one thread. It is the yardstick for the grid pass, not a reference for its digits.
// Like the engine, it writes its side files (CONtmp1, log.txt, mldflt.ra ...) into the working
// directory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.hpp"
#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/headpoints.hpp"
#include "engine/field/superposition.hpp"
#include "engine/main/entry.hpp"
#include "engine/model/workspace.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "bench/gridmodel.hpp"
#include "bench/handloop.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace {

using bench_support::HandHead;
using bench_support::HandModel;
using bench_support::HandSinks;
using bench_support::HandWells;
using bench_support::ReadModel;
using Cf = std::complex<float>;
using Cd = std::complex<double>;

constexpr int kSide = 200;  // grid nodes per side
constexpr double kLow = -500.0, kHigh = 10500.0;

// [SECTION] Model
void SolveModel() {
  static bool done = false;
  if (done) return;
  done = true;
  testing_support::OpenConsoleUnits();
  host::HostState& h = host::Host();
  const std::vector<std::string> lines = bench_support::GridModelScript();
  h.queued.assign(lines.begin(), lines.end());
  h.printToStdout = false;
  host::RunSession();
}

// The GRID command of the main menu on the solved model: 199 increments, 200 x 200 nodes.
void GridPass() {
  engine::CommandLine.line.set("GRID 199");
  engine::ParseLine();
  std::int32_t leading = 0, side = engine::kGridSide;
  engine::GridMenu(engine::EngineWorkspace.systemMatrix.f, leading, side);
}

// The nodes of the grid, column after column.
std::vector<Cd> GridPoints() {
  if (engine::PlotWindow.NX != kSide) GridPass();
  std::vector<Cd> p;
  p.reserve(kSide * kSide);
  for (int i = 1; i <= kSide; ++i)
    for (int j = 1; j <= kSide; ++j) p.emplace_back(engine::GridLines.GridLineX(i), engine::GridLines.GridLineY(j));
  return p;
}

// [SECTION] One timed pass each, printed
using bench::Seconds;

void PrintRatio() {
  SolveModel();
  const std::vector<Cd> points = GridPoints();
  const HandModel m = ReadModel();
  std::vector<double> engineHeads(points.size()), handHeads(points.size()), threadHeads(points.size());
  double engineTime = 1e30, handTime = 1e30, threadTime = 1e30, oneThreadTime = 1e30, gridTime = 1e30;
  for (int rep = 0; rep < 3; ++rep) {
    gridTime = std::min(gridTime, Seconds(GridPass));
    engineTime = std::min(engineTime, Seconds([&] {
      for (std::size_t i = 0; i < points.size(); ++i) engineHeads[i] = engine::HeadAtD(1, points[i]);
    }));
    handTime = std::min(handTime, Seconds([&] {
      for (std::size_t i = 0; i < points.size(); ++i) handHeads[i] = HandHead(m, points[i]);
    }));
    threadTime = std::min(threadTime, Seconds([&] { engine::HeadAtPoints(1, points, threadHeads, 0); }));
    oneThreadTime = std::min(oneThreadTime, Seconds([&] { engine::HeadAtPoints(1, points, threadHeads, 1); }));
  }
  // Per element: the wells' and the line sinks' sums alone (given wells; head line sinks).
  const std::vector<Cf> pointsF = [&] {
    std::vector<Cf> p;
    for (const Cd& z : points) p.push_back(Cf(static_cast<float>(z.real()), static_cast<float>(z.imag())));
    return p;
  }();
  double wellTime = 1e30, sinkTime = 1e30, handWellTime = 1e30, handSinkTime = 1e30, complexTime = 1e30;
  float sink = 0.0f;
  for (int rep = 0; rep < 3; ++rep) {
    wellTime = std::min(wellTime, Seconds([&] {
      for (const Cf& z : pointsF) sink += engine::WlPotentialGivenReal(1, z);
    }));
    sinkTime = std::min(sinkTime, Seconds([&] {
      for (const Cf& z : pointsF) sink += engine::LsPotentialReal(1, z);
    }));
    handWellTime = std::min(handWellTime, Seconds([&] {
      for (const Cf& z : pointsF) sink += HandWells(m, z.real(), z.imag());
    }));
    handSinkTime = std::min(handSinkTime, Seconds([&] {
      for (const Cf& z : pointsF) sink += HandSinks(m, z.real(), z.imag());
    }));
    complexTime = std::min(complexTime, Seconds([&] {
      for (const Cd& z : points) sink += static_cast<float>(engine::PotentialToHeadD(1, engine::CfPotentialD(1, z).real(), z));
    }));
  }
  benchmark::DoNotOptimize(sink);
  const double nw = static_cast<double>(points.size()) * engine::WellArrays.wlCount;
  const double nl = static_cast<double>(points.size()) * engine::LinesinkArrays.lsCount;
  double diff = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) diff = std::max(diff, std::abs(engineHeads[i] - handHeads[i]));
  const double perPoint = 1e9 / static_cast<double>(points.size());
  std::printf("grid %dx%d, %d wells, %d line sinks, layer 1\n", kSide, kSide, engine::WellArrays.wlCount,
              engine::LinesinkArrays.lsCount);
  // The grid pass's values against the hand loop's heads at the same nodes.
  const float* grid = engine::EngineWorkspace.systemMatrix.f;
  double gridDiff = 0.0;
  for (int i = 1; i <= kSide; ++i)
    for (int j = 1; j <= kSide; ++j)
      gridDiff = std::max(gridDiff, std::abs(grid[(i - 1) + (j - 1) * kSide] -
                                             handHeads[static_cast<std::size_t>((i - 1) * kSide + (j - 1))]));
  std::printf("grid pass        %8.4f s  (%7.1f ns/point, GRID 199, %d field threads)\n", gridTime,
              gridTime * perPoint, engine::FieldThreadCount(0));
  std::printf("hand loop        %8.4f s  (%7.1f ns/point, one thread)\n", handTime, handTime * perPoint);
  std::printf("ratio            %8.2f  (grid pass / hand loop)\n", gridTime / handTime);
  std::printf("largest |grid - hand| head %.3g\n", gridDiff);
  std::printf("engine HeadAtD   %8.4f s  (%7.1f ns/point, serial loop)\n", engineTime, engineTime * perPoint);
  std::printf("ratio serial     %8.2f  (HeadAtD loop / hand loop)\n", engineTime / handTime);
  std::printf("per well         %8.1f ns engine, %6.1f ns hand\n", wellTime * 1e9 / nw, handWellTime * 1e9 / nw);
  std::printf("per line sink    %8.1f ns engine, %6.1f ns hand\n", sinkTime * 1e9 / nl, handSinkTime * 1e9 / nl);
  std::printf("complex path     %8.4f s  (Re of the complex potential, then head)\n", complexTime);
  std::printf("HeadAtPoints     %8.4f s  (%d threads), %8.4f s (1 thread)\n", threadTime,
              engine::FieldThreadCount(0), oneThreadTime);
  std::printf("ratio threads    %8.2f  (%d threads / hand loop), %.2f (1 thread / hand loop)\n",
              threadTime / handTime, engine::FieldThreadCount(0), oneThreadTime / handTime);
  std::printf("largest |engine - hand| head %.3g\n", diff);
}

// [SECTION] Google benchmarks
void BM_GridPass(benchmark::State& state) {
  SolveModel();
  for (auto _ : state) GridPass();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSide) * kSide);
}
// The grid pass and HeadAtPoints run on several threads: CPU time is the whole process's.
BENCHMARK(BM_GridPass)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_GridHeadEngine(benchmark::State& state) {
  SolveModel();
  const std::vector<Cd> points = GridPoints();
  for (auto _ : state)
    for (const Cd& z : points) benchmark::DoNotOptimize(engine::HeadAtD(1, z));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_GridHeadEngine)->Unit(benchmark::kMillisecond);

void BM_GridHeadHand(benchmark::State& state) {
  SolveModel();
  const std::vector<Cd> points = GridPoints();
  const HandModel m = ReadModel();
  for (auto _ : state)
    for (const Cd& z : points) benchmark::DoNotOptimize(HandHead(m, z));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_GridHeadHand)->Unit(benchmark::kMillisecond);

void BM_GridHeadThreads(benchmark::State& state) {
  SolveModel();
  const std::vector<Cd> points = GridPoints();
  std::vector<double> heads(points.size());
  for (auto _ : state) engine::HeadAtPoints(1, points, heads, static_cast<int>(state.range(0)));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_GridHeadThreads)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  PrintRatio();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
