// Potential and discharge at a point by superposition: the innermost loop of grids, sections,
// pathlines and checks, over n given line sinks or n given wells in one layer.
#include <benchmark/benchmark.h>

#include <complex>

#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/field/superposition.hpp"

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// n given line sinks (range 1 = 0) or n given wells (range 1 = 1) in a 10-wide block of rows in layer 1.
void FillLayer(int n, bool wells) {
  engine::LsReset();
  engine::WlClear();
  const engine::Text<16> blank;
  std::int32_t label[engine::kWlLabelCodes];
  for (std::int32_t& c : label) c = ' ';
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i % 10) * 3.0f;
    const float y = static_cast<float>(i / 10) * 2.0f;
    const float rate = 1.0f + 0.01f * static_cast<float>(i);
    if (wells) {
      engine::WlAdd(1, 1, engine::kWlGiven, x, y, 0.3, rate, label);
    } else {
      const float values[1] = {rate};
      engine::LsAppend(1, engine::kLsGiven, Cf(x, y), Cf(x + 1.5f, y + 0.7f), values, blank);
    }
  }
}

void BM_PotentialAtD(benchmark::State& state) {
  FillLayer(static_cast<int>(state.range(0)), state.range(1) != 0);
  Cd omega;
  double t = 0.0;
  for (auto _ : state) {
    engine::PotentialAtD(omega, 1, Cd(7.3 + t, 4.1));
    benchmark::DoNotOptimize(omega);
    t += 1e-3;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PotentialAtD)->ArgNames({"n", "wells"})->ArgsProduct({{100, 1000}, {0, 1}});

void BM_DischargeAtD(benchmark::State& state) {
  FillLayer(static_cast<int>(state.range(0)), state.range(1) != 0);
  Cd w;
  double t = 0.0;
  for (auto _ : state) {
    engine::DischargeAtD(w, 1, Cd(7.3 + t, 4.1));
    benchmark::DoNotOptimize(w);
    t += 1e-3;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DischargeAtD)->ArgNames({"n", "wells"})->ArgsProduct({{100, 1000}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
