// Variable-strength area elements at a point: potential and discharge of one given contour of 20
// sides with five varels, in the approximate mode (whole contour from its tables) and the exact mode
// (side kernels varel by varel), at points inside, near and far from the polygon.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "engine/aquifer/polygon.hpp"
#include "engine/shell/units.hpp"
#include "engine/varel/varelinternal.hpp"

namespace {

using Cd = std::complex<double>;

void BuildModel(bool approximate) {
  using namespace engine;
  static const bool storage = aem::CreateMlStorage();
  (void)storage;
  const std::int32_t units[] = {45, 46, 46, 46, -1};
  SETLU(units);
  BnReset();
  MlReset();
  std::vector<Cd> v;
  for (int k = 0; k < 20; ++k) v.push_back(std::polar(k % 2 == 0 ? 10.0 : 8.5, 2 * std::numbers::pi * k / 20));
  BnStorePolygon(v.data(), static_cast<std::int32_t>(v.size()), nullptr, 0);
  MlAddPolygon(1, 1, 1, kMlGiven);
  const Cd points[] = {{0, 0}, {4, 1}, {-3, 5}, {1, -6}, {-5, -2}};
  double strength = 0.001;
  for (Cd p : points) {
    std::int32_t kind = kMlGiven, layer = 1, side = 1, boundary = 0, aq = 0, contour = 1, extra = 0;
    double porosity = 0.3, thickness = 1.0, resistance = 0.0, unused = 0.0, head = 0.0;
    std::vector<std::int32_t> codes(16, ' ');
    MlAdd(kind, layer, side, boundary, aq, contour, p, extra, porosity, thickness, resistance, unused, unused, head,
          unused, strength, codes.data());
    strength += 0.0005;
  }
  VarelSettings.approximate = ToLf(approximate);
  std::int32_t eq = 2500, status = 0;
  Lf skip = kFalse;
  VarelSetup(nullptr, eq, nullptr, nullptr, nullptr, nullptr, status, skip);
}

std::vector<Cd> Points(double radius) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-radius, radius);
  std::vector<Cd> pts;
  for (int k = 0; k < 256; ++k) pts.push_back(Cd(u(rng), u(rng)));
  return pts;
}

// range(0): 1 approximate, 0 exact; range(1): half-width of the square of points.
void BM_VarelPotential(benchmark::State& state) {
  BuildModel(state.range(0) == 1);
  const auto pts = Points(static_cast<double>(state.range(1)));
  std::size_t k = 0;
  for (auto _ : state) {
    Cd omega;
    engine::MlPotentialGivenD(omega, 1, pts[k++ & 255]);
    benchmark::DoNotOptimize(omega);
  }
}
BENCHMARK(BM_VarelPotential)->ArgsProduct({{1, 0}, {12, 100}});

void BM_VarelDischarge(benchmark::State& state) {
  BuildModel(state.range(0) == 1);
  const auto pts = Points(static_cast<double>(state.range(1)));
  std::size_t k = 0;
  for (auto _ : state) {
    Cd w;
    engine::MlDischargeGivenD(w, 1, pts[k++ & 255]);
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_VarelDischarge)->ArgsProduct({{1, 0}, {12, 100}});

}  // namespace

BENCHMARK_MAIN();
