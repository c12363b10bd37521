// Line-sink group sums at a point: the inner loop of grids, pathlines and solver rows.
#include <benchmark/benchmark.h>

#include <complex>

#include "engine/aquifer/linesink.hpp"

namespace {

using Cf = std::complex<float>;

// Lays the sinks out in rows of ten, 3 apart in x and 2 in y, each with its own strength: i = 23
// runs from (9, 4) to (10.5, 4.7) at 1.23.
void FillLayer(int n) {
  // The library may call a benchmark function several times per size, so without this reset sinks
  // would pile up beyond n.
  engine::LsReset();
  const engine::Text<16> blank;
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i % 10) * 3.0f;
    const float y = static_cast<float>(i / 10) * 2.0f;
    const float rate[1] = {1.0f + 0.01f * static_cast<float>(i)};
    engine::LsAppend(1, engine::kLsGiven, Cf(x, y), Cf(x + 1.5f, y + 0.7f), rate, blank);
  }
}

void BM_LsPotentialGiven(benchmark::State& state) {
  FillLayer(static_cast<int>(state.range(0)));
  Cf omega;
  float t = 0.0f;
  for (auto _ : state) {
    engine::LsPotentialGiven(omega, 1, Cf(7.3f + t, 4.1f));
    benchmark::DoNotOptimize(omega);
    // Moving the point each pass keeps the sum from being a repeat of the last one.
    t += 1e-3f;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LsPotentialGiven)->Arg(10)->Arg(100)->Arg(1000);

void BM_LsDischargeGiven(benchmark::State& state) {
  FillLayer(static_cast<int>(state.range(0)));
  Cf w;
  float t = 0.0f;
  for (auto _ : state) {
    Cf z(7.3f + t, 4.1f);
    engine::LsDischargeGiven(w, 1, z);
    benchmark::DoNotOptimize(w);
    t += 1e-3f;
  }
  // Counting sinks rather than calls makes the rates at 10, 100 and 1000 comparable.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LsDischargeGiven)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
