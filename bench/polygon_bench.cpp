// The inside test of stored polygons: one 100-vertex polygon (points inside, outside near it and
// far away), and a zone lookup over 300 polygons spread over the plane.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polytest.hpp"

namespace {

using Cd = std::complex<double>;

// A star of 100 vertices (non-convex, so the winding sum runs) centred at c with radius r.
void StoreStar(Cd c, double r) {
  std::vector<Cd> v;
  for (int k = 0; k < engine::kMaxPolygonVertices; ++k) {
    const double t = 2 * std::numbers::pi * k / engine::kMaxPolygonVertices;
    v.push_back(c + std::polar(k % 2 == 0 ? r : 0.8 * r, t));
  }
  engine::BnStorePolygon(v.data(), static_cast<std::int32_t>(v.size()), nullptr, 0);
}

std::vector<Cd> Points(Cd c, double spread, int count) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> u(-spread, spread);
  std::vector<Cd> pts;
  for (int k = 0; k < count; ++k) pts.push_back(c + Cd(u(rng), u(rng)));
  return pts;
}

void BM_PointInPolygonLarge(benchmark::State& state) {
  engine::BnReset();
  StoreStar({0, 0}, 1.0);
  const auto pts = Points({0, 0}, static_cast<double>(state.range(0)) / 10.0, 1024);
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::PointInPolygon(pts[k++ & 1023], 1, 1e-5));
  }
}
// Points within 0.5, 1.5 and 20 radii of the centre.
BENCHMARK(BM_PointInPolygonLarge)->Arg(5)->Arg(15)->Arg(200);

void BM_ZoneLookup300(benchmark::State& state) {
  engine::BnReset();
  for (int i = 0; i < 15; ++i) {
    for (int j = 0; j < 20; ++j) StoreStar({100.0 * i, 100.0 * j}, 30.0);
  }
  const auto pts = Points({700, 950}, 800, 256);
  std::size_t k = 0;
  for (auto _ : state) {
    const Cd z = pts[k++ & 255];
    std::int32_t hit = 0;
    for (std::int32_t n = 1; n <= engine::BnPolygonCount(); ++n) {
      if (engine::IsTrue(engine::PointInPolygon(z, n, 1e-5))) hit = n;
    }
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_ZoneLookup300);

}  // namespace

BENCHMARK_MAIN();
