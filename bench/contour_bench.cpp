// The contour tracer over a 1000 x 1000 grid holding the head of three wells and uniform flow
// (h = 0.001 x + sum Q/(2 pi) ln r), 20 levels across its range: one pass of TraceContour per
// level (mark clearing, boundary and interior scans, the walk along every line, the pen calls into
// the headless host with its recording off).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/output/output.hpp"
#include "host/host.hpp"

namespace {

constexpr std::int32_t kSide = 1000;
constexpr float kSpacing = 1.0f;

std::vector<float> HeadGrid() {
  const std::complex<double> wells[] = {{250.5, 300.25}, {700.75, 650.5}, {500.25, 820.75}};
  const double discharge[] = {50.0, 80.0, -30.0};
  std::vector<float> grid(static_cast<std::size_t>(kSide) * kSide);
  for (std::int32_t j = 0; j < kSide; ++j) {
    for (std::int32_t i = 0; i < kSide; ++i) {
      const std::complex<double> z(i * kSpacing, j * kSpacing);
      double h = 0.001 * z.real();
      for (int w = 0; w < 3; ++w) h += discharge[w] / (2.0 * std::numbers::pi) * std::log(std::abs(z - wells[w]));
      grid[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * kSide] = static_cast<float>(h);
    }
  }
  return grid;
}

void BM_TraceContour20Levels(benchmark::State& state) {
  host::Host().record = false;
  const std::vector<float> grid = HeadGrid();
  float lo = grid[0], hi = grid[0];
  for (const float v : grid) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  std::vector<std::int32_t> marks(static_cast<std::size_t>((kSide * kSide - 1) / 31 + 1));
  for (auto _ : state) {
    for (int k = 1; k <= 20; ++k) {
      const float level = lo + (hi - lo) * static_cast<float>(k) / 21.0f;
      engine::TraceContour(grid.data(), kSide, kSide, kSide, 0.0f, 0.0f, kSpacing, kSpacing, level, marks.data());
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TraceContour20Levels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
