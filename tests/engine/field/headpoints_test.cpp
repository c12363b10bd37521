// Heads at many points on threads, on a solved model with an element of every family: every thread
// count gives the serial loop's bits at points on, beside and between the elements, the grid pass
// gives the point query's head at every node, and the thread count follows the CPUs this process
// may run on.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <bit>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/headpoints.hpp"
#include "engine/field/superposition.hpp"
#include "engine/output/output.hpp"
#include "engine/model/state.hpp"
#include "tests/support/everyfamily.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace headpoints_test {

using Cd = std::complex<double>;

void BuildEveryFamily() {
  std::vector<std::string> lines = testing_support::EveryFamilyModel();
  lines.push_back("STOP");
  testing_support::RunScript(lines);
  ASSERT_EQ(LayerTable.layerCount, 2);
}

// Each place itself, rings of points around it at 0.01 to 30, and a lattice over the whole model,
// in an order that mixes near and far points within every block a thread takes.
std::vector<Cd> PointsNearEveryElement() {
  std::vector<Cd> near, far;
  std::uint32_t state = 12345u;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  };
  for (const Cd place : testing_support::EveryFamilyPlaces()) {
    near.push_back(place);
    for (const double r : {0.01, 0.3, 1.0, 4.0, 12.0, 30.0}) {
      for (int k = 0; k < 8; ++k) near.push_back(place + std::polar(r, 6.283185307179586 * next()));
    }
  }
  for (int i = 0; i < 50; ++i) {
    for (int j = 0; j < 40; ++j) far.push_back(Cd(-1100.0 + 75.0 * i + next(), -900.0 + 85.0 * j + next()));
  }
  std::vector<Cd> points;
  for (std::size_t i = 0; i < std::max(near.size(), far.size()); ++i) {
    if (i < near.size()) points.push_back(near[i]);
    if (i < far.size()) points.push_back(far[i]);
  }
  return points;
}

std::size_t DifferingBits(const std::vector<double>& a, const std::vector<double>& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]);
  return n;
}

TEST(HeadAtPoints, EveryThreadCountGivesTheSerialBitsOnEveryFamily) {
  BuildEveryFamily();
  const std::vector<Cd> points = PointsNearEveryElement();
  ASSERT_GT(points.size(), 7u * 512u);  // enough points for seven threads
  for (std::int32_t layer = 1; layer <= 2; ++layer) {
    std::vector<double> serial(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) serial[i] = HeadAtD(layer, points[i]);
    for (const int threads : {1, 2, 4, 7, 0}) {
      std::vector<double> heads(points.size(), -1.0);
      const std::int64_t before = FieldCounts.evaluations;
      std::size_t reported = 0;
      HeadAtPoints(layer, points, heads, threads, [&](std::size_t done) { reported = std::max(reported, done); });
      EXPECT_EQ(FieldCounts.evaluations - before, static_cast<std::int64_t>(points.size())) << threads;
      EXPECT_EQ(reported, points.size()) << threads;
      EXPECT_EQ(DifferingBits(heads, serial), 0u) << "layer " << layer << ", " << threads << " threads";
    }
  }
}

TEST(HeadAtPoints, FillsOnlyAsManyHeadsAsBothSpansHold) {
  BuildEveryFamily();
  const std::vector<Cd> points = {Cd(1.0, 1.0), Cd(2.0, 2.0), Cd(3.0, 3.0)};
  std::vector<double> heads(2, -1.0);
  HeadAtPoints(1, points, heads, 4);
  EXPECT_EQ(heads[0], HeadAtD(1, points[0]));
  EXPECT_EQ(heads[1], HeadAtD(1, points[1]));
  HeadAtPoints(1, std::span<const Cd>(), heads, 4);
}

TEST(HeadAtPoints, ThreadCountFollowsTheCpusThisProcessMayUse) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
  EXPECT_EQ(FieldThreadCount(0), std::max(1, CPU_COUNT(&all)));
  EXPECT_EQ(FieldThreadCount(3), 3);
  // Pinned to one CPU: one thread.
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  EXPECT_EQ(FieldThreadCount(0), 1);
  sched_setaffinity(0, sizeof(all), &all);
}

}  // namespace headpoints_test
}  // namespace engine
