// Segments of the plane (a point is a segment of no length) kept in square cells, so that those near
// a place are found among the few in the cells about it rather than among all. A segment is kept in
// every cell a strip along it touches; a search visits the cells about the segment searched, widened
// by its reach, and hands each segment found once.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class SegmentGrid {
 public:
  // Cells of side `cell`, made positive and no smaller than 1/2048 of `extent`, the size of the
  // region the segments lie in, so that no segment spans more than a few thousand cells and a search
  // reaching a ten-thousandth of the extent visits a few.
  SegmentGrid(double cell, double extent) {
    cell_ = std::max({cell, extent / 2048.0, 1e-300});
    if (!std::isfinite(cell_)) cell_ = 1.0;
  }

  void Add(std::int32_t id, std::complex<double> a, std::complex<double> b) {
    if (id >= static_cast<std::int32_t>(seen_.size())) seen_.resize(static_cast<std::size_t>(id) + 1, 0);
    ForCells(a, b, 0.0, [&](std::uint64_t key) {
      std::vector<std::int32_t>& list = cells_[key];
      if (list.empty() || list.back() != id) list.push_back(id);
    });
  }

  // Calls near(id) once for each segment added that may lie within `reach` of a-b (every one that
  // does, and some that do not), in no particular order.
  template <class Near>
  void ForNear(std::complex<double> a, std::complex<double> b, double reach, Near near) {
    if (++round_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      round_ = 1;
    }
    ForCells(a, b, reach, [&](std::uint64_t key) {
      const auto it = cells_.find(key);
      if (it == cells_.end()) return;
      for (const std::int32_t id : it->second) {
        if (seen_[static_cast<std::size_t>(id)] == round_) continue;
        seen_[static_cast<std::size_t>(id)] = round_;
        near(id);
      }
    });
  }

  // The ids near a-b (as ForNear), in increasing order.
  std::vector<std::int32_t> Near(std::complex<double> a, std::complex<double> b, double reach) {
    std::vector<std::int32_t> ids;
    ForNear(a, b, reach, [&](std::int32_t id) { ids.push_back(id); });
    std::sort(ids.begin(), ids.end());
    return ids;
  }

 private:
  std::int64_t Index(double v) const {
    const double i = std::floor(v / cell_);
    return static_cast<std::int64_t>(std::clamp(i, -1e9, 1e9));
  }
  static std::uint64_t Key(std::int64_t ix, std::int64_t iy) {
    return (static_cast<std::uint64_t>(ix + (1LL << 31)) << 32) ^ static_cast<std::uint64_t>(iy + (1LL << 31));
  }
  // The cells of a strip of half width `reach` along a-b, a stretch of about one cell at a time.
  template <class Cell>
  void ForCells(std::complex<double> a, std::complex<double> b, double reach, Cell cell) const {
    const std::complex<double> d = b - a;
    const double steps = std::clamp(std::ceil(std::abs(d) / cell_), 1.0, 1e7);
    const auto n = static_cast<std::int64_t>(steps);
    for (std::int64_t k = 0; k < n; ++k) {
      const std::complex<double> p = a + d * (static_cast<double>(k) / steps);
      const std::complex<double> q = k + 1 == n ? b : a + d * (static_cast<double>(k + 1) / steps);
      const std::int64_t x0 = Index(std::min(p.real(), q.real()) - reach), x1 = Index(std::max(p.real(), q.real()) + reach);
      const std::int64_t y0 = Index(std::min(p.imag(), q.imag()) - reach), y1 = Index(std::max(p.imag(), q.imag()) + reach);
      for (std::int64_t ix = x0; ix <= x1; ++ix)
        for (std::int64_t iy = y0; iy <= y1; ++iy) cell(Key(ix, iy));
    }
  }

  double cell_ = 1.0;
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> cells_;
  std::vector<std::uint32_t> seen_;
  std::uint32_t round_ = 0;
};

}  // namespace engine
