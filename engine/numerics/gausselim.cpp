// Row-wise Gauss-Jordan elimination (see gausselim.hpp).
//
// After row i the store holds i eliminated rows; each expresses its pivot unknown through the
// n - i unknowns not yet pivoted plus a constant (n - i + 1 values: coefficients of positions
// i+1..n, then the constant). Rows 1..i-1 are packed from position 1 (row r at
// (r-1)(n-i+1)+1 .. r(n-i+1)); the new row i is parked at the back of the store, at m+i-n .. m
// while the direction is positive (rows 2, 4, ...) and at m+2(i-n)-2 .. m+i-n-2 while it is
// negative (rows 3, 5, ...), m the capacity; the next row reads it from there into the packed block.
// Rewriting runs front to back, so no value is overwritten before it is read. After row n,
// positions 1..n hold the unknowns in pivot order.
//
// Inner loops run over one stored row at a time (contiguous), with the arithmetic of the
// row-by-row formulas: work(p) += work(r) * coef(r, p), and coef(r, p) + coef(r, i) * new(p).
#include "engine/numerics/gausselim.hpp"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/numerics/messages.hpp"
#include "engine/shell/frontend.hpp"

namespace engine {

GaussElimStateData GaussElimState;

namespace {

// First position k in from..to with the largest |work(k)| (a later one replaces it only when
// strictly larger).
int PivotPosition(Ref1<double> work, int from, int to) {
  int kp = from;
  double big = std::abs(work(from));
  for (int k = from + 1; k <= to; ++k) {
    const double v = std::abs(work(k));
    if (v > big) {
      big = v;
      kp = k;
    }
  }
  return kp;
}

// Exchanges the unknowns at pivot positions i and k in work, order and position.
void ExchangeUnknowns(int i, int k, Ref1<double> work, Ref1<std::int32_t> order, Ref1<std::int32_t> position) {
  std::swap(work(i), work(k));
  std::swap(order(i), order(k));
  position(order(i)) = i;
  position(order(k)) = k;
}

// First store position of the row parked at row j.
long ParkStart(int j, int direction, int n, long m) {
  return direction > 0 ? m + j - n : m + 2L * (j - n) - 2;
}

// Two doubles handled together; each lane does exactly the scalar operations (the build keeps
// products and sums separate), so the results equal those of the plain loops.
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

Pair Load(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void Store(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }
Pair Splat(double a) { return Pair{a, a}; }

// w(t) += a(1) s1(t), then += a(2) s2(t), ... for k rows (k <= 4), t = 0..len-1: the order of
// the additions into each w(t) is the order of the rows. w is not one of the rows.
void AddMultiples(double* __restrict w, const double* const* s, const double* a, int k, int len) {
  int t = 0;
  if (k == 4) {
    const double* __restrict s1 = s[0];
    const double* __restrict s2 = s[1];
    const double* __restrict s3 = s[2];
    const double* __restrict s4 = s[3];
    const Pair a1 = Splat(a[0]), a2 = Splat(a[1]), a3 = Splat(a[2]), a4 = Splat(a[3]);
    for (; t + 2 <= len; t += 2) {
      Pair v = Load(w + t);
      v = v + a1 * Load(s1 + t);
      v = v + a2 * Load(s2 + t);
      v = v + a3 * Load(s3 + t);
      v = v + a4 * Load(s4 + t);
      Store(w + t, v);
    }
  }
  for (; t < len; ++t)
    for (int j = 0; j < k; ++j) w[t] += a[j] * s[j][t];
}

// dst(t) := src(t+1) + ci * nc(t), t = 0..len-1, with dst at or before src + 1 in the same store:
// each pair of values is read before any position in it is written.
void ReduceRow(double* dst, const double* src, double ci, const double* __restrict nc, int len) {
  const Pair cv = Splat(ci);
  int t = 0;
  for (; t + 4 <= len; t += 4) {
    const Pair v0 = Load(src + t + 1) + cv * Load(nc + t);
    Store(dst + t, v0);
    const Pair v1 = Load(src + t + 3) + cv * Load(nc + t + 2);
    Store(dst + t + 2, v1);
  }
  for (; t < len; ++t) dst[t] = src[t + 1] + ci * nc[t];
}

std::int32_t RowOne(double* A, int n, Ref1<double> row, Ref1<std::int32_t> order, Ref1<double> work,
                    Ref1<std::int32_t> position) {
  auto& st = GaussElimState;
  st.tolerance = 1e-10f;
  st.np1 = n + 1;
  st.capacity = GaussElimStoreSize(n);
  st.direction = -1;
  const Ref1<double> store{A, st.capacity};
  for (int k = 1; k <= n + 1; ++k) {
    order(k) = k;
    position(k) = k;
  }
  for (int k = 1; k <= n + 1; ++k) work(k) = row(k);
  work(n + 1) = -work(n + 1);
  const int kp = PivotPosition(work, 1, n);
  if (kp != 1) ExchangeUnknowns(1, kp, work, order, position);
  const double pivot = work(1);
  if (std::abs(pivot) < st.tolerance) order(n + 1) = 1;
  if (pivot == 0.0) {
    position(n + 1) = 1;
    return kGaussElimSingular;
  }
  for (int j = 2; j <= n; ++j) store(j - 1) = -work(j) / pivot;
  store(n) = -work(n + 1) / pivot;
  if (n == 1) row(1) = store(1);
  return kGaussElimOk;
}

}  // namespace

std::int32_t GaussElimStatus(double* A, int n, double* rowFirst, int i, std::int32_t* orderFirst, double* workFirst,
                             std::int32_t* positionFirst) {
  const Ref1<double> row{rowFirst, n + 1L};
  const Ref1<double> work{workFirst, n + 1L};
  const Ref1<std::int32_t> order{orderFirst, n + 1L};
  const Ref1<std::int32_t> position{positionFirst, n + 1L};
  if (i == 1) return RowOne(A, n, row, order, work, position);
  auto& st = GaussElimState;
  const long m = st.capacity;
  const Ref1<double> store{A, m};
  const int lenOld = n - i + 2;  // values per stored row before this row
  const int lenNew = n - i + 1;  // and after it

  for (int k = 1; k <= n + 1; ++k) work(position(k)) = row(k);
  work(n + 1) = -work(n + 1);
  st.direction = -st.direction;

  // Row i-1: row 1 sits at the front; later rows are parked at the back.
  double* last = (i == 2) ? A : store.at(ParkStart(i - 1, -st.direction, n, m));
  auto stored = [&](int r) -> double* { return r == i - 1 ? last : A + static_cast<long>(r - 1) * lenOld; };

  // Substitute the stored rows into the new row (positions i..n and the constant), four at a time.
  for (int r = 1; r <= i - 1; r += 4) {
    const int k = (i - r < 4) ? i - r : 4;
    const double* rows[4];
    double factors[4];
    for (int j = 0; j < k; ++j) {
      rows[j] = stored(r + j);
      factors[j] = work(r + j);
    }
    AddMultiples(work.at(i), rows, factors, k, lenOld);
  }

  const int kp = PivotPosition(work, i, n);
  if (kp != i) ExchangeUnknowns(i, kp, work, order, position);
  const double pivot = work(i);
  if (std::abs(pivot) < st.tolerance) order(n + 1) = i;
  if (pivot == 0.0) {
    position(n + 1) = i;
    return kGaussElimSingular;
  }

  // The new row solved for its pivot unknown: positions i+1..n, then the constant.
  double* fresh = work.at(i + 1);
  for (int t = 0; t < lenNew; ++t) fresh[t] = -fresh[t] / pivot;

  // Substitute it into every stored row, which loses position i, and pack them.
  for (int r = 1; r <= i - 1; ++r) {
    double* src = stored(r);
    if (kp != i) std::swap(src[0], src[kp - i]);
    ReduceRow(A + static_cast<long>(r - 1) * lenNew, src, src[0], fresh, lenNew);
  }

  // Park the new row at the back.
  double* park = store.at(ParkStart(i, st.direction, n, m));
  for (int t = 0; t < lenNew; ++t) park[t] = fresh[t];
  if (i < n) return kGaussElimOk;

  // Last row: every unknown equals its row's constant.
  store(n) = park[0];
  if (order(n + 1) != n + 1) return kGaussElimIllConditioned;
  for (int k = 1; k <= n; ++k) row(k) = store(position(k));
  return kGaussElimOk;
}

void GaussElim(double* A, int n, double* row, int i, std::int32_t* order, double* work,
               std::int32_t* position) {
  const std::int32_t status = GaussElimStatus(A, n, row, i, order, work, position);
  if (status == kGaussElimSingular) FatalStop(numtext::kSingularSystem);
  if (status == kGaussElimIllConditioned) FatalStop(numtext::kIllConditioned);
}

}  // namespace engine
