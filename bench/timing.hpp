// Wall time of one call, for the benchmarks' side-by-side figures.
#pragma once

#include <chrono>

namespace bench {

template <class Fn>
double Seconds(Fn&& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
