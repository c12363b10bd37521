// Property lookup over many zones: the smallest-zone rule (ZonePropsAt) and a per-kind lookup over
// 300 zones of one layer (a 10 x 20 field of 20-vertex zones with a small zone nested in every
// second one), the zone-constant sum, and the head of a potential through the lookup.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/zones.hpp"

namespace {

using Cd = std::complex<double>;

// Places 20 vertices at equal angles on a circle around c, starting at c + r. The count read back
// after the store serves as the new ring's number, which holds because the ring just added is the
// last one.
std::int32_t StoreRing(Cd c, double r) {
  std::vector<Cd> v;
  for (int k = 0; k < 20; ++k) v.push_back(c + std::polar(r, 2 * std::numbers::pi * k / 20));
  engine::BnStorePolygon(v.data(), static_cast<std::int32_t>(v.size()), nullptr, 0);
  return engine::BnPolygonCount();
}

// Writes the zone and its single conductivity point straight into the engine's tables, all in
// layer 1. Numbers are 1-based, so each count is raised before it is used as an index; staying
// within the table sizes is up to the caller.
void AddZone(std::int32_t polygon, double k, Cd at) {
  auto& lt = engine::LayerTable;
  auto& pz = engine::PropertyZones;
  const std::int32_t zone = ++lt.zoneCount;
  pz.aqZonePolygon(zone) = polygon;
  pz.aqZoneLayer(zone) = 1;
  const std::int32_t p = ++lt.pointCount;
  pz.aqPointKind(p) = engine::kKindConductivity;
  pz.aqPointLayer(p) = 1;
  pz.aqPointValue(p) = k;
  pz.aqPointPosition(p) = at;
  engine::AquiferZones.pointZone(p) = zone;
  pz.aqKindList(engine::kKindConductivity, 1)(++lt.kindLayerCount(engine::kKindConductivity, 1)) = p;
}

// 200 outer zones and 100 zones nested in every second one.
void Field() {
  // Each benchmark calls this again, so both stores are emptied first and the numbering restarts.
  engine::AqReset();
  engine::BnReset();
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 20; ++j) {
      // Centres lie 100 apart and outer rings reach 40, so neighbours stay 20 clear of each other;
      // the inner ring of radius 10 shares its centre with the outer one.
      const Cd c(100.0 * i, 100.0 * j);
      AddZone(StoreRing(c, 40.0), 2.0, c);
      if ((i + j) % 2 == 0) AddZone(StoreRing(c, 10.0), 5.0, c);
    }
  }
  engine::AqBuildZones();
  engine::RefPoints.head(1) = 5.0f;
  engine::ComputeZoneConstants();
}

// The fixed seed gives every benchmark the same points. The ranges reach 50 past the outermost
// centres, and about half of the area lies in no ring.
std::vector<Cd> Points(int count) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> x(-50.0, 950.0), y(-50.0, 1950.0);
  std::vector<Cd> pts;
  for (int k = 0; k < count; ++k) pts.push_back(Cd(x(rng), y(rng)));
  return pts;
}

void BM_ZonePropsAt300(benchmark::State& state) {
  Field();
  const auto pts = Points(256);
  std::size_t i = 0;
  for (auto _ : state) {
    double k, H, b, n;
    // The mask wraps the index over the 256 points (256 gives 0 again), so the point count must
    // stay a power of two.
    engine::ZonePropsAt(1, pts[i++ & 255], k, H, b, n);
    benchmark::DoNotOptimize(k);
  }
}
BENCHMARK(BM_ZonePropsAt300);

void BM_CondAtD300(benchmark::State& state) {
  Field();
  const auto pts = Points(256);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(engine::CondAtD(1, pts[i++ & 255]));
}
BENCHMARK(BM_CondAtD300);

void BM_ZonePotential300(benchmark::State& state) {
  Field();
  const auto pts = Points(256);
  std::size_t i = 0;
  for (auto _ : state) {
    Cd omega;
    engine::ZonePotential(omega, 1, pts[i++ & 255]);
    benchmark::DoNotOptimize(omega);
  }
}
BENCHMARK(BM_ZonePotential300);

// The potential stays at 60.0, so only the point varies between calls.
void BM_PotentialToHeadD300(benchmark::State& state) {
  Field();
  const auto pts = Points(256);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(engine::PotentialToHeadD(1, 60.0, pts[i++ & 255]));
}
BENCHMARK(BM_PotentialToHeadD300);

}  // namespace

BENCHMARK_MAIN();
