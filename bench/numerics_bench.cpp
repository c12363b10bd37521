// Benchmarks of the numerical kernels: the row-wise elimination (with LAPACK's dgesv on the same
// system for comparison, when a LAPACK library is installed), Horner evaluation, the Chebyshev
// line-doublet kernel and the dilogarithm.
//
// The LAPACK library is loaded at run time (OpenBLAS first, then the system's liblapack.so.3), so
// that the engine never links it. With OpenBLAS the comparison runs on one thread and on all; after
// the runs a summary gives the elimination's time over single-threaded dgesv's at each size.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/numerics/chebyshev.hpp"
#include "engine/numerics/dilog.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/numerics/polynomial.hpp"

namespace {

using engine::Complex;

// [SECTION] Test systems
double Entry(int i, int j) {
  std::uint64_t z = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(j) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / 4503599627370496.0 - 1.0;
}

// Row-major rows of n coefficients and a right-hand side. Kind 0 is diagonally dominant, so no pivot
// ever leaves the diagonal; kind 1 has each row's dominant entry in column (7 i + 3) mod n, so every
// pivot search exchanges (7 is prime to the sizes benchmarked).
struct System {
  int n = 0;
  int kind = 0;
  std::vector<double> rows;  // n x (n + 1)
};

const System& SystemOf(int n, int kind) {
  static System cache[6];
  for (System& s : cache) {
    if (s.n == n && s.kind == kind) return s;
    if (s.n == 0) {
      s.n = n;
      s.kind = kind;
      s.rows.resize(static_cast<std::size_t>(n) * (n + 1));
      for (int i = 0; i < n; ++i) {
        const int dominant = kind == 0 ? i : (7 * i + 3) % n;
        for (int j = 0; j < n; ++j) s.rows[i * (n + 1) + j] = Entry(i + 1, j + 1) + (j == dominant ? 2.0 * n : 0.0);
        s.rows[i * (n + 1) + n] = Entry(i + 1, 0);
      }
      return s;
    }
  }
  static System extra;
  return extra;
}

// Largest |A x - b| over the rows of the system.
double Residual(const System& s, const double* x) {
  double largest = 0.0;
  for (int i = 0; i < s.n; ++i) {
    const double* r = &s.rows[static_cast<std::size_t>(i) * (s.n + 1)];
    double sum = -r[s.n];
    for (int j = 0; j < s.n; ++j) sum += r[j] * x[j];
    largest = std::max(largest, std::abs(sum));
  }
  return largest;
}

void SetLuRate(benchmark::State& state, int n) {
  const double flops = 2.0 / 3.0 * n * static_cast<double>(n) * n;
  state.counters["LU_GFLOPS"] =
      benchmark::Counter(flops * 1e-9 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// [SECTION] Row-wise elimination
void BM_GaussElim(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const System& s = SystemOf(n, static_cast<int>(state.range(1)));
  std::vector<double> store(static_cast<std::size_t>(engine::GaussElimStoreSize(n)));
  std::vector<double> row(n + 1), work(n + 1);
  std::vector<std::int32_t> order(n + 1), position(n + 1);
  for (auto _ : state) {
    for (int i = 1; i <= n; ++i) {
      const double* src = &s.rows[static_cast<std::size_t>(i - 1) * (n + 1)];
      row.assign(src, src + n + 1);
      engine::GaussElim(store.data(), n, row.data(), i, order.data(), work.data(), position.data());
    }
    benchmark::DoNotOptimize(row.data());
  }
  SetLuRate(state, n);
  // The last row returned the solution: an elimination that went wrong shows here.
  state.counters["residual"] = Residual(s, row.data());
}
// Arguments: n, kind (0 diagonally dominant, 1 every pivot off the diagonal).
BENCHMARK(BM_GaussElim)
    ->Args({500, 0})->Args({1000, 0})->Args({2500, 0})
    ->Args({500, 1})->Args({1000, 1})->Args({2500, 1})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);

// [SECTION] LAPACK for comparison
using Dgesv = void (*)(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
                       const int* ldb, int* info);
using SetThreads = void (*)(int);

struct Lapack {
  Dgesv dgesv = nullptr;
  SetThreads setThreads = nullptr;  // OpenBLAS only
  std::string name;
};

const Lapack& LoadLapack() {
  static const Lapack lib = [] {
    Lapack l;
    for (const char* name : {"libopenblas.so.0", "liblapack.so.3"}) {
      void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (h == nullptr) continue;
      l.dgesv = reinterpret_cast<Dgesv>(dlsym(h, "dgesv_"));
      l.setThreads = reinterpret_cast<SetThreads>(dlsym(h, "openblas_set_num_threads"));
      if (l.dgesv != nullptr) {
        l.name = name;
        return l;
      }
    }
    return l;
  }();
  return lib;
}

void BM_LapackDgesv(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const Lapack& lib = LoadLapack();
  if (lib.dgesv == nullptr) {
    state.SkipWithError("no LAPACK library found (install libopenblas0 or liblapack3)");
    return;
  }
  if (threads > 1 && lib.setThreads == nullptr) {
    state.SkipWithError("the LAPACK library has no thread control");
    return;
  }
  if (lib.setThreads != nullptr)
    lib.setThreads(threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency()));
  state.SetLabel(lib.name);
  const System& s = SystemOf(n, static_cast<int>(state.range(2)));
  std::vector<double> a0(static_cast<std::size_t>(n) * n), b0(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a0[static_cast<std::size_t>(j) * n + i] = s.rows[i * (n + 1) + j];
    b0[i] = s.rows[i * (n + 1) + n];
  }
  std::vector<double> a(a0.size()), b(n);
  std::vector<int> ipiv(n);
  const int one = 1;
  int info = 0;
  for (auto _ : state) {
    state.PauseTiming();
    a = a0;
    b = b0;
    state.ResumeTiming();
    lib.dgesv(&n, &one, a.data(), &n, ipiv.data(), b.data(), &n, &info);
    benchmark::DoNotOptimize(b.data());
  }
  SetLuRate(state, n);
}
// Arguments: n, threads (1: one thread; 0: all), kind of system.
BENCHMARK(BM_LapackDgesv)
    ->Args({500, 1, 0})->Args({1000, 1, 0})->Args({2500, 1, 0})
    ->Args({500, 0, 0})->Args({1000, 0, 0})->Args({2500, 0, 0})
    ->Args({500, 1, 1})->Args({1000, 1, 1})->Args({2500, 1, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// [SECTION] Kernels
void BM_HornerZD(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> a(n);
  for (int k = 0; k < n; ++k) a[k] = 1.0 / (k + 1);
  Complex z(0.3, 0.4), v;
  for (auto _ : state) {
    engine::HornerZD(v, n, a.data(), z);
    benchmark::DoNotOptimize(v);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HornerZD)->Arg(10)->Arg(50)->Arg(200);

void BM_HornerCD(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Complex> a(n);
  for (int k = 0; k < n; ++k) a[k] = Complex(1.0 / (k + 1), -0.5 / (k + 1));
  Complex z(0.3, 0.4), v;
  for (auto _ : state) {
    engine::HornerCD(v, n, a.data(), z);
    benchmark::DoNotOptimize(v);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HornerCD)->Arg(10)->Arg(50)->Arg(200);

// Near field (|Z| < 1.5) and far field (200 coefficients) of the Chebyshev doublet kernel.
void BM_DbChebKernel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool far = state.range(1) != 0;
  for (int k = 1; k <= n; ++k) {
    int nfar = 200;
    engine::ChebTables(k, nfar);
  }
  const Complex Z = far ? Complex(2.0, 1.0) : Complex(0.3, 0.4);
  Complex F;
  for (auto _ : state) {
    engine::DbChebKernel(F, n, Z, 1e-6, 1.5, 200);
    benchmark::DoNotOptimize(F);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DbChebKernel)->Args({6, 0})->Args({6, 1})->Args({20, 0});

void BM_Dilog(benchmark::State& state) {
  engine::DilogInit();
  const Complex z = state.range(0) == 0 ? Complex(0.3, 0.4) : Complex(0.6, 0.7);
  Complex L;
  for (auto _ : state) {
    engine::Dilog(L, z, 200);
    benchmark::DoNotOptimize(L);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Dilog)->Arg(0)->Arg(1);

// [SECTION] Summary
// The console report, keeping the CPU time of every run for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        cpuTime_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }

  // Elimination time / single-threaded dgesv time at each size and kind both ran at (CPU time,
  // which a busy machine inflates less than wall time).
  void PrintRatios() const {
    for (int kind : {0, 1}) {
      for (int n : {500, 1000, 2500}) {
        const std::string args = std::to_string(n) + "/";
        const double elim = Find("BM_GaussElim/" + args + std::to_string(kind) + "/");
        const double lapack = Find("BM_LapackDgesv/" + args + "1/" + std::to_string(kind) + "/");
        if (elim > 0 && lapack > 0)
          std::printf("GaussElim / dgesv (1 thread) at %4d equations, %s: %.2f (%.1f ms / %.1f ms CPU)\n", n,
                      kind == 0 ? "diagonal pivots" : "pivots off the diagonal", elim / lapack, elim, lapack);
      }
    }
  }

 private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, time] : cpuTime_)
      if (name.rfind(prefix, 0) == 0) return time;
    return 0;
  }
  std::map<std::string, double> cpuTime_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
