// Head with variable density at a point: the three passes over a layer's density points (second
// integral at top and base, first integral at the elevation), for 100 and 1000 points, in both
// modes of the density function; and the three-dimensional discharge's density sums.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "engine/vardens/vardens.hpp"

namespace {

void Points(std::int32_t n, bool linear) {
  engine::VdClear();
  auto& d = engine::DensityData;
  d.linear = engine::ToLf(linear);
  d.hscale(1) = 0.1;
  d.scale(1) = 0.01;
  d.deltaEntered(1) = 2.0;
  d.delta(1) = 4.0;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> xy(-500.0, 500.0), z(-10.0, 20.0), a(-1e-3, 1e-3);
  for (std::int32_t i = 0; i < n; ++i) {
    engine::VdPut(1, xy(gen), xy(gen), 1010.0, z(gen), engine::kFalse);
    d.coefficient(d.n) = a(gen);
  }
}

void BM_VdPotentialToHead(benchmark::State& state) {
  Points(static_cast<std::int32_t>(state.range(0)), state.range(1) != 0);
  double x = 0.0;
  for (auto _ : state) {
    x += 0.37;
    benchmark::DoNotOptimize(engine::VdPotentialToHead(1, x, 12.0, 5.0, 900.0, 4.0, 30.0, -10.0));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VdPotentialToHead)->Args({100, 1})->Args({1000, 1})->Args({1000, 0});

}  // namespace

BENCHMARK_MAIN();
