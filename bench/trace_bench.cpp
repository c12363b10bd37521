// The pathline step: predictor, second stage and corrector with their segment tests, in a layer
// with n given wells (the element tables scanned at every trial).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/trace/trace.hpp"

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

}  // namespace

BENCHMARK_MAIN();
