// The wells' terms of the superposition with transient (Theis) wells: the well function per well
// and point, in the innermost loop of grids and pathlines of a transient model.
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdint>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/shell/modelstate.hpp"

namespace {

using Cf = std::complex<float>;

// n transient wells in a 10-wide block of rows in layer 1 (k = 10, H = 20), at time 5.
void FillTransient(int n) {
  engine::WlClear();
  engine::AquiferZones.k(1) = 10.0;
  engine::AquiferZones.H(1) = 20.0;
  engine::AquiferZones.b(1) = 0.0;
  std::int32_t label[engine::kWlLabelCodes];
  for (std::int32_t& c : label) c = ' ';
  for (int i = 0; i < n; ++i) {
    engine::WlAddTransient(1, (i % 10) * 30.0, (i / 10) * 20.0, 0.3, 1.0 + 0.01 * i, 0.0, 0.2, label);
  }
  engine::SetCurrentTime(5.0);
}

void BM_TransientPotential(benchmark::State& state) {
  FillTransient(static_cast<int>(state.range(0)));
  Cf omega;
  float t = 0.0f;
  for (auto _ : state) {
    engine::WlPotentialGiven(omega, 1, Cf(73.0f + t, 41.0f));
    benchmark::DoNotOptimize(omega);
    t += 1e-3f;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransientPotential)->Arg(100)->Arg(1000);

void BM_TransientDischarge(benchmark::State& state) {
  FillTransient(static_cast<int>(state.range(0)));
  Cf w;
  float t = 0.0f;
  for (auto _ : state) {
    engine::WlDischargeGiven(w, 1, Cf(73.0f + t, 41.0f));
    benchmark::DoNotOptimize(w);
    t += 1e-3f;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransientDischarge)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
