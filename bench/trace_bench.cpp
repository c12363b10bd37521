// The pathline step: predictor, second stage and corrector with their segment tests, in a layer
// with n given wells (the element tables scanned at every trial). And whole pathlines: 100 paths
// from a 10 x 10 lattice traced to their ends in the grid benchmark's model (200 wells, 100 head
// line sinks, window -500..10500); the counter step_time is the time per step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/trace/trace.hpp"
#include "bench/gridmodel.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace {

// Layer 1: k 10, H 20, base 0, constant 4000 (head about 30, confined); n wells of Q 1 in rows.
void Model(int n) {
  engine::AquiferZones.k(1) = 10.0;
  engine::AquiferZones.H(1) = 20.0;
  engine::AquiferZones.b(1) = 0.0;
  engine::RefPoints.constant(1) = 4000.0f;
  for (int i = 0; i < n; ++i) {
    engine::WlAdd(1, 1, engine::kWlGiven, -180.0 + (i % 10) * 40.0, -180.0 + (i / 10) * 40.0, 0.3, 1.0, nullptr);
  }
  engine::TrScaleSteps();
  std::int32_t ierr = 0;
  engine::TRFILL(ierr);
}

void BM_TrStep(benchmark::State& state) {
  Model(static_cast<int>(state.range(0)));
  float x = 5.0f, y = 7.0f, z = 10.0f, s = 0.0f, d = 0.0f, t = 0.0f, c = 1.0f;
  engine::Lf first = engine::kTrue, stop = engine::kFalse;
  std::int32_t code = 0;
  for (auto _ : state) {
    engine::TrStep(first, x, y, z, s, d, t, c, stop, code);
    first = engine::kFalse;
    if (engine::IsTrue(stop)) {
      x = 5.0f + 0.01f * static_cast<float>(code % 7);
      y = 7.0f;
      z = 10.0f;
      first = engine::kTrue;
    }
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_TrStep)->Arg(10)->Arg(100);

// The grid benchmark's model (same seed, same elements), solved through the console; the wells of
// the step benchmark are cleared first (which also puts the trace settings to their RESE values).
void SolveGridModel() {
  engine::ClearModel();
  const std::vector<std::string> s = bench_support::GridModelScript();
  testing_support::OpenConsoleUnits();
  host::HostState& h = host::Host();
  h.queued.assign(s.begin(), s.end());
  h.printToStdout = false;
  h.exitRequested = false;
  h.entry = host::Entry::kUser;
  host::RunSession();
  engine::TrScaleSteps();
  std::int32_t ierr = 0;
  engine::TRFILL(ierr);
}

void BM_PathlinesGridModel(benchmark::State& state) {
  SolveGridModel();
  std::int64_t steps = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      float x = 500.0f + 1000.0f * static_cast<float>(i % 10), y = 500.0f + 1000.0f * static_cast<float>(i / 10);
      float z = 5.0f, s = 0.0f, d = 0.0f, t = 0.0f, c = 1.0f;
      engine::TrPath(x, y, z, s, d, t, c);
      steps += engine::TrLastStepCount();
      benchmark::DoNotOptimize(x);
    }
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["step_time"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathlinesGridModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
