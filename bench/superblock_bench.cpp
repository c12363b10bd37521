// Head grid of 200 x 200 nodes over a model of 1500 given wells (the well table's limit) and 500 head
// line sinks, with the superblock boxes off and on. The window [0, 10000]^2 holds 10 x 10 boxes; each
// box has 8 wells and 4 line sinks (length 50) within 100 of its centre, so that its near lists stay
// within their ten entries; the other 700 wells and 100 line sinks lie on a ring 8000 to 9000 from
// the window centre. The counts printed are those the tables hold.
// The line sinks carry strengths as after a solve. The same for a second model of 300 area elements
// of every kind in two layers (tests/engine/arel/arelboxmodel.hpp: 5 x 5 boxes over [0, 1000]^2, every
// box wholly inside one large element), whose grid also gives the largest discharge difference.
// The program prints both times, the speed-up and the largest differences over the nodes, then runs
// the Google benchmarks of the same passes. Like the engine, it writes its side files into the
// working directory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/arel.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/superblock.hpp"
#include "tests/engine/arel/arelboxmodel.hpp"
#include "tests/support/fixtures.hpp"

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

constexpr int kSide = 200;

void BuildModel() {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 10.0, 10.0, 0.0);
  engine::RfPutPoint(1, 50.0, Cd(-20000.0, 5000.0), engine::kTrue);
  engine::RefPoints.constant(1) = 5000.0f;  // as after a solve: heads near 55
  std::mt19937 rng(20261212u);
  std::uniform_real_distribution<double> near(-100.0, 100.0), unit(0.0, 1.0), q(-1.0, 1.0);
  auto ring = [&] {
    const double r = 8000.0 + 1000.0 * unit(rng), a = 6.283185307 * unit(rng);
    return Cd(5000.0 + r * std::cos(a), 5000.0 + r * std::sin(a));
  };
  auto addLine = [&](Cd mid) {
    const double a = 3.14159265 * unit(rng);
    const Cd d = 25.0 * Cd(std::cos(a), std::sin(a));
    const float values[5] = {10.0f, 0, 0, 0, 0};
    const std::int32_t n = engine::LsAppend(1, engine::kLsHead, Cf(mid - d), Cf(mid + d), values, {});
    engine::LinesinkArrays.lsStrength(n) = static_cast<float>(0.05 * q(rng));
  };
  for (int j = 0; j < 10; ++j) {
    for (int i = 0; i < 10; ++i) {
      const Cd c(500.0 + 1000.0 * i, 500.0 + 1000.0 * j);
      for (int k = 0; k < 8; ++k)
        engine::WlAdd(1, 1, engine::kWlGiven, c.real() + near(rng), c.imag() + near(rng), 0.3, 50.0 * q(rng), nullptr);
      for (int k = 0; k < 4; ++k) addLine(c + Cd(near(rng), near(rng)));
    }
  }
  for (int k = 0; k < 700; ++k) {
    const Cd z = ring();
    engine::WlAdd(1, 1, engine::kWlGiven, z.real(), z.imag(), 0.3, 50.0 * q(rng), nullptr);
  }
  for (int k = 0; k < 100; ++k) addLine(ring());
  engine::WellArrays.wlBoxFactor = 190.0f / 0.3f;  // margin 190: neighbours' wells are far

  engine::SuperblockDataData& s = engine::SuperblockData;
  s.x1 = 0.0f, s.y1 = 0.0f, s.x2 = 10000.0f, s.y2 = 10000.0f, s.nx = 10;
  std::int32_t failed = 0;
  engine::SbLayout(failed);
  engine::SbInit();
  if (!engine::SbInUse()) std::printf("boxes could not be formed\n");
}

// The model in the tables: 0 none, 1 wells and line sinks, 2 area elements.
int CurrentModel = 0;

void UseModel(int model) {
  if (model == CurrentModel) return;
  engine::WlReset();
  engine::LsReset();
  engine::ArClear();
  if (model == 1) {
    BuildModel();
  } else if (!testing_arel::BuildArelBoxModel()) {
    std::printf("boxes could not be formed\n");
  }
  CurrentModel = model;
}

double Extent() { return CurrentModel == 2 ? 1000.0 : 10000.0; }

std::vector<double> HeadGrid() {
  std::vector<double> h;
  h.reserve(kSide * kSide);
  const double step = Extent() / (kSide - 1);
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) h.push_back(engine::HeadAtD(1, Cd(step * i, step * j)));
  return h;
}

std::vector<Cd> DischargeGrid() {
  std::vector<Cd> w;
  w.reserve(kSide * kSide);
  const double step = Extent() / (kSide - 1);
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      Cd q;
      engine::DischargeAtD(q, 1, Cd(step * i, step * j));
      w.push_back(q);
    }
  }
  return w;
}

double Seconds(std::vector<double>& out) {
  const auto t0 = std::chrono::steady_clock::now();
  out = HeadGrid();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Times the head grid with the boxes off and on; prints them with the largest head difference.
void Compare(const char* what) {
  std::vector<double> direct, boxes;
  engine::SbOff();
  const double tDirect = Seconds(direct);
  engine::SbSet(engine::kTrue);
  const double tBoxes = Seconds(boxes);
  double largest = 0.0, range = 0.0;
  for (std::size_t k = 0; k < direct.size(); ++k) {
    largest = std::max(largest, std::abs(direct[k] - boxes[k]));
    range = std::max(range, std::abs(direct[k] - direct[0]));
  }
  std::printf("head grid %d x %d, %s: boxes off %.3f s, on %.3f s, speed-up %.1f\n", kSide, kSide, what, tDirect,
              tBoxes, tDirect / tBoxes);
  std::printf("largest head difference %.3g (heads vary by %.3g)\n", largest, range);
}

void BM_HeadGrid(benchmark::State& state) {
  UseModel(static_cast<int>(state.range(1)));
  engine::SbSet(state.range(0) != 0 ? engine::kTrue : engine::kFalse);
  for (auto _ : state) benchmark::DoNotOptimize(HeadGrid());
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
// Arguments: boxes off / on, model (1 wells and line sinks, 2 area elements).
BENCHMARK(BM_HeadGrid)->Args({0, 1})->Args({1, 1})->Args({0, 2})->Args({1, 2})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  UseModel(1);
  const std::string stored = std::to_string(engine::WellArrays.wlCount) + " wells, " +
                             std::to_string(engine::LinesinkArrays.lsCount) + " line sinks";
  if (engine::WellArrays.wlCount != 1500 || engine::LinesinkArrays.lsCount != 500)
    std::printf("the tables hold %s, not the 1500 wells and 500 line sinks entered\n", stored.c_str());
  Compare(stored.c_str());
  UseModel(2);
  Compare("300 area elements");
  std::vector<Cd> direct, boxes;
  engine::SbOff();
  direct = DischargeGrid();
  engine::SbSet(engine::kTrue);
  boxes = DischargeGrid();
  double largest = 0.0, range = 0.0;
  for (std::size_t k = 0; k < direct.size(); ++k) {
    largest = std::max(largest, std::abs(direct[k] - boxes[k]));
    range = std::max(range, std::abs(direct[k]));
  }
  std::printf("largest discharge difference %.3g (largest discharge %.3g)\n", largest, range);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
