// Curvilinear strings at a point: the potential and discharge of a layer's strings from their
// element totals, over n curved elements in open strings of ten (a tip at each end), near and far;
// the same as impermeable walls whose curved end elements are curved tips, and as the same walls
// with plain curved elements at their ends; walls of one curved segment each (double tips).
#include <benchmark/benchmark.h>

#include <complex>

#include "engine/curvilinear/curvilinearinternal.hpp"

namespace {

using Cd = std::complex<double>;

// How the strings end: straight tips on head strings; curved tips on impermeable walls; walls of
// one curved element (double tips); walls with plain curved elements at their ends.
enum class Ends { kStraightTips, kCurvedTips, kDoubleTips, kCurvedElements };

void FillWalls(int n, Ends ends);

// Strings of ten elements in rows: tip, eight curved elements, tip; order 2 on every element.
void FillLayer(int n, Ends ends = Ends::kStraightTips) {
  if (ends != Ends::kStraightTips) {
    FillWalls(n, ends);
    return;
  }
  using namespace engine;
  static const bool storage = aem::CreateCuStorage();
  (void)storage;
  CuReset();
  const int strings = n / 10;
  for (int s = 1; s <= strings; ++s) {
    const std::int32_t first = (s - 1) * 11 + 1;
    CuPutNumStrings(s);
    CuPutFirstElement(s, first);
    CuPutNumNodes(s, 11);
    CuPutNumElements(s, 10);
    CuPutLayer(s, 1);
    CuPutType(s, kCuHead);
    CuPutOpen(s, kTrue);
    CuPutStrengthType(s, 2, kTrue);
    CuPutQElement(s, first + 1);
    CuPutTotalDischarge(s, 0.5);
    const double y = 3.0 * s;
    for (std::int32_t i = 0; i <= 10; ++i) {
      const std::int32_t node = first + i;
      CuPutNode(node, Cd(2.0 * i, y + 0.3 * (i % 2)));
      CuPutEltPrev(node, i == 0 ? 0 : node - 1);
      CuPutEltNext(node, i == 10 ? 0 : node);
      CuPutStrength(1, node, 1.0 + 0.1 * i);
      CuPutStrength(2, node, 0.05);
    }
    for (std::int32_t i = 0; i < 10; ++i) {
      const std::int32_t e = first + i;
      std::int32_t order = 2;
      CuPutEltString(e, s);
      if (i == 0 || i == 9) {
        CuTipGeometry(e);
        CuSetOrderTip(e, order);
      } else {
        CuPutStraight(e, kFalse);
        CuPutAnchor(e, Cd(2.0 * i + 1.0, y + 0.8));
        CuElementGeometry(e);
        CuSetOrder(e, order);
      }
      CuPutCoef(1, e, 0.2);
      CuPutCoef(2, e, -0.1);
    }
    CuFarField(s);
  }
}

// Walls in rows as the strings above, each element curved: ten elements with curved tips (or plain
// curved elements) at both ends, or ten walls of one element (double tips); order 2 on every element.
void FillWalls(int n, Ends ends) {
  using namespace engine;
  static const bool storage = aem::CreateCuStorage();
  (void)storage;
  CuReset();
  const bool single = ends == Ends::kDoubleTips;
  const int strings = single ? n : n / 10, elements = single ? 1 : 10;
  std::int32_t first = 1;
  for (int s = 1; s <= strings; ++s) {
    CuPutNumStrings(s);
    CuPutFirstElement(s, first);
    CuPutNumNodes(s, elements + 1);
    CuPutNumElements(s, elements);
    CuPutLayer(s, 1);
    CuPutType(s, kCuImpermeable);
    CuPutOpen(s, kTrue);
    CuPutStrengthType(s, 1, kTrue);
    const double x0 = single ? 2.0 * ((s - 1) % 10) : 0.0;
    const double y = single ? 3.0 * ((s - 1) / 10 + 1) : 3.0 * s;
    for (std::int32_t i = 0; i <= elements; ++i) {
      const std::int32_t node = first + i;
      CuPutNode(node, Cd(x0 + 2.0 * i * (single ? 0.8 : 1.0), y));
      CuPutEltPrev(node, i == 0 ? 0 : node - 1);
      CuPutEltNext(node, i == elements ? 0 : node);
      CuPutStrength(1, node, i == 0 || i == elements ? 0.0 : 1.0 + 0.1 * i);
      CuPutStrength(2, node, 0.05);
    }
    for (std::int32_t i = 0; i < elements; ++i) {
      const std::int32_t e = first + i;
      std::int32_t order = 2;
      CuPutEltString(e, s);
      CuPutStraight(e, kFalse);
      Cd z1, z2;
      CuGetNode(z1, e);
      CuGetNode(z2, e + 1);
      CuPutAnchor(e, 0.5 * (z1 + z2) + Cd(0.0, 0.4 * std::abs(z2 - z1)));
      if ((i == 0 || i == elements - 1) && ends != Ends::kCurvedElements) {
        CuCurvedTipGeometry(e);
        CuSetOrderTip(e, order);
      } else {
        CuElementGeometry(e);
        CuSetOrder(e, order);
      }
      CuPutCoef(1, e, 0.2);
      CuPutCoef(2, e, -0.1);
    }
    CuFarField(s);
    first += elements + 1;
  }
}

// Range 1: 0 a point among the strings, 1 a point far from all of them.
Cd Point(const benchmark::State& state, double t) {
  return state.range(1) == 0 ? Cd(7.3 + t, 4.1) : Cd(200.0 + t, -150.0);
}

void BM_CuPotential(benchmark::State& state) {
  FillLayer(static_cast<int>(state.range(0)));
  Cd omega;
  double t = 0.0;
  for (auto _ : state) {
    engine::CuPotential(omega, 1, Point(state, t));
    benchmark::DoNotOptimize(omega);
    t += 1e-3;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CuPotential)->ArgNames({"n", "far"})->ArgsProduct({{10, 100}, {0, 1}});

void BM_CuDischarge(benchmark::State& state) {
  FillLayer(static_cast<int>(state.range(0)));
  Cd w;
  double t = 0.0;
  for (auto _ : state) {
    engine::CuDischarge(w, 1, Point(state, t));
    benchmark::DoNotOptimize(w);
    t += 1e-3;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CuDischarge)->ArgNames({"n", "far"})->ArgsProduct({{10, 100}, {0, 1}});

// Range 2: 0 curved tips, 1 double tips, 2 plain curved elements at the ends.
Ends WallEnds(const benchmark::State& state) {
  return state.range(2) == 0 ? Ends::kCurvedTips : state.range(2) == 1 ? Ends::kDoubleTips : Ends::kCurvedElements;
}

void BM_CuWallPotential(benchmark::State& state) {
  FillLayer(static_cast<int>(state.range(0)), WallEnds(state));
  Cd omega;
  double t = 0.0;
  for (auto _ : state) {
    engine::CuPotential(omega, 1, Point(state, t));
    benchmark::DoNotOptimize(omega);
    t += 1e-3;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CuWallPotential)->ArgNames({"n", "far", "ends"})->ArgsProduct({{10, 100}, {0, 1}, {0, 1, 2}});

void BM_CuWallDischarge(benchmark::State& state) {
  FillLayer(static_cast<int>(state.range(0)), WallEnds(state));
  Cd w;
  double t = 0.0;
  for (auto _ : state) {
    engine::CuDischarge(w, 1, Point(state, t));
    benchmark::DoNotOptimize(w);
    t += 1e-3;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CuWallDischarge)->ArgNames({"n", "far", "ends"})->ArgsProduct({{10, 100}, {0, 1}, {0, 1, 2}});

}  // namespace

BENCHMARK_MAIN();
