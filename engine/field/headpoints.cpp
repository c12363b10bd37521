// Heads at many points: the points are handed out in blocks to worker threads and the calling
// thread; every thread counts its potential evaluations apart, and the counts join the evaluation
// counter after the workers end.
#include "engine/field/headpoints.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/aquifer/zones.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

constexpr std::size_t kBlock = 256;           // points handed out at a time
constexpr std::size_t kPointsPerThread = 512;  // fewer points per thread: not worth a thread

// True when no point of the layer can reach the fatal stop of the potential-to-head conversion and
// the conversion is the ordinary one (variable density evaluates on one thread): then the
// evaluation only reads tables and writes thread_local caches.
bool ThreadSafeLayer(std::int32_t layer) {
  if (layer < 1 || layer > kMaxLayers) return false;
  if (IsTrue(LfVdLayer(layer))) return false;
  auto fatal = [](double k, double H) { return 0.5 * k * H * H == 0.0; };
  if (fatal(AquiferZones.k(layer), AquiferZones.H(layer))) return false;
  const PropertyZonesData& pz = PropertyZones;
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    if (pz.aqZoneLayer(zone) == layer && fatal(pz.zoneK(zone), pz.zoneH(zone))) return false;
  }
  return true;
}

}  // namespace

int FieldThreadCount(int threads) {
  if (threads > 0) return threads;
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof(cpus), &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void HeadAtPoints(std::int32_t layer, std::span<const std::complex<double>> points, std::span<double> heads,
                  int threads, const std::function<void(std::size_t)>& progress) {
  const std::size_t n = std::min(points.size(), heads.size());
  if (n == 0) return;
  // The first point on this thread, before any other starts: the step latches of the varels'
  // storage terms that it clears are only read by the threads.
  heads[0] = HeadAtD(layer, points[0]);
  std::size_t workers = static_cast<std::size_t>(FieldThreadCount(threads)) - 1;
  workers = std::min(workers, n / kPointsPerThread);
  if (workers == 0 || !ThreadSafeLayer(layer)) {
    for (std::size_t i = 1; i < n; ++i) {
      heads[i] = HeadAtD(layer, points[i]);
      if (progress && i % kBlock == 0) progress(i);
    }
    if (progress) progress(n);
    return;
  }
  std::atomic<std::size_t> next{1};
  std::atomic<std::size_t> done{1};
  auto run = [&](bool report) {
    for (;;) {
      const std::size_t first = next.fetch_add(kBlock);
      if (first >= n) return;
      const std::size_t last = std::min(n, first + kBlock);
      for (std::size_t i = first; i < last; ++i) heads[i] = HeadAtD(layer, points[i]);
      const std::size_t finished = done.fetch_add(last - first) + (last - first);
      if (report) progress(finished);
    }
  };
  std::vector<std::int64_t> counts(workers, 0);
  std::vector<std::thread> pool;
  pool.reserve(workers);
  for (std::size_t t = 0; t < workers; ++t) {
    pool.emplace_back([&, t] {
      const EvaluationCountScope scope(counts[t]);
      run(false);
    });
  }
  run(static_cast<bool>(progress));
  for (std::thread& t : pool) t.join();
  for (const std::int64_t c : counts) FieldCounts.evaluations += c;
  if (progress) progress(n);
}

}  // namespace engine
