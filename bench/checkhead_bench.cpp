// CHECK HEAD through the console: 4096 point queries ("HEAD x y" lines read by the CHECK menu from
// the host's console queue, as a script hands them to nurva-headless) on a solved one-layer model of
// 1500 given wells (Q = 1, r = 0.3) and 1500 given line sinks (length 100, sigma 0.001) at seeded
// random places in [0, 10000]^2, k = 10, H = 10, a reference point. The same queries then run on
// the model without its wells and line sinks; the difference is the elements' share, timed against
// the hand-written loop of the same closed forms at the same points. Each figure is the fastest of
// a few rounds. Like the engine, it writes its side files into the working directory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <complex>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/timing.hpp"
#include "bench/handloop.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/check/check.hpp"
#include "engine/field/headleak.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace {

using Cd = std::complex<double>;

constexpr int kWells = 1500, kSinks = 1500;
constexpr int kSide = 64;  // queries: kSide x kSide points
constexpr int kRounds = 5;

std::vector<std::string> ModelScript() {
  std::vector<std::string> s = {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "-5000 5000 20", "retu",
                                "well", "give"};
  std::mt19937 random(20261212u);
  auto coordinate = [&] { return 10000.0 * static_cast<double>(random()) / 4294967296.0; };
  char line[128];
  for (int i = 0; i < kWells; ++i) {
    const double x = coordinate(), y = coordinate();
    std::snprintf(line, sizeof line, "%.3f %.3f 1 0.3", x, y);
    s.push_back(line);
  }
  s.insert(s.end(), {"retu", "retu", "line", "give"});
  for (int i = 0; i < kSinks; ++i) {
    const double x = coordinate(), y = coordinate();
    std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.3f 0.001", x, y, x + 60.0, y + 80.0);
    s.push_back(line);
  }
  s.insert(s.end(), {"retu", "retu", "solv", "stop"});
  return s;
}

std::vector<Cd> QueryPoints() {
  std::vector<Cd> p;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) p.emplace_back(37.0 + 155.3 * i, 41.0 + 155.9 * j);
  return p;
}

using bench::Seconds;

// The CHECK menu answering one query line (HEAD, OMEG, DISC, LEAK) per point, then RETU.
double CheckQueries(const std::vector<Cd>& points, const char* word = "HEAD") {
  host::HostState& h = host::Host();
  h.entry = host::Entry::kUser;
  h.queued.clear();
  char line[80];
  for (const Cd& z : points) {
    std::snprintf(line, sizeof line, "%s %.3f %.3f", word, z.real(), z.imag());
    h.queued.emplace_back(line);
  }
  h.queued.emplace_back("RETU");
  return Seconds(engine::CheckMenu);
}

void PrintRatio() {
  testing_support::OpenConsoleUnits();
  host::HostState& h = host::Host();
  const std::vector<std::string> lines = ModelScript();
  h.queued.assign(lines.begin(), lines.end());
  h.printToStdout = false;
  host::RunSession();
  h.record = false;
  std::printf("stored %d wells of %d, %d line sinks of %d\n", engine::WellArrays.wlCount, kWells,
              engine::LinesinkArrays.lsCount, kSinks);

  const std::vector<Cd> points = QueryPoints();
  const bench_support::HandModel m = bench_support::ReadModel();
  std::vector<double> hand(points.size());
  double modelTime = 1e30, handTime = 1e30, emptyTime = 1e30;
  for (int r = 0; r < kRounds; ++r) {
    modelTime = std::min(modelTime, CheckQueries(points));
    handTime = std::min(handTime, Seconds([&] {
      for (std::size_t i = 0; i < points.size(); ++i) hand[i] = bench_support::HandHead(m, points[i]);
    }));
  }
  // The other point queries of the menu, on the same path.
  const char* kOthers[] = {"OMEG", "DISC", "LEAK"};
  double otherModel[3] = {1e30, 1e30, 1e30}, otherEmpty[3] = {1e30, 1e30, 1e30};
  for (int q = 0; q < 3; ++q)
    for (int r = 0; r < kRounds; ++r) otherModel[q] = std::min(otherModel[q], CheckQueries(points, kOthers[q]));
  double diff = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) diff = std::max(diff, std::abs(engine::HeadAtD(1, points[i]) - hand[i]));
  // The same queries without the elements.
  engine::WlReset();
  engine::LsReset();
  for (int r = 0; r < kRounds; ++r) emptyTime = std::min(emptyTime, CheckQueries(points));
  for (int q = 0; q < 3; ++q)
    for (int r = 0; r < kRounds; ++r) otherEmpty[q] = std::min(otherEmpty[q], CheckQueries(points, kOthers[q]));

  const double n = static_cast<double>(points.size());
  std::printf("%zu CHECK HEAD queries, fastest of %d rounds\n", points.size(), kRounds);
  std::printf("model            %8.4f s  (%8.1f us/query)\n", modelTime, modelTime * 1e6 / n);
  std::printf("empty model      %8.4f s  (%8.1f us/query)\n", emptyTime, emptyTime * 1e6 / n);
  std::printf("hand loop        %8.4f s  (%8.1f us/point)\n", handTime, handTime * 1e6 / n);
  std::printf("ratio            %8.2f  ((model - empty) / hand loop)\n", (modelTime - emptyTime) / handTime);
  std::printf("largest |engine - hand| head %.3g\n", diff);
  for (int q = 0; q < 3; ++q)
    std::printf("%s             %8.1f us/query on the model, %6.1f on the empty model\n", kOthers[q],
                otherModel[q] * 1e6 / n, otherEmpty[q] * 1e6 / n);
}

}  // namespace

int main(int argc, char** argv) {
  PrintRatio();
  benchmark::Initialize(&argc, argv);
  benchmark::Shutdown();
  return 0;
}
