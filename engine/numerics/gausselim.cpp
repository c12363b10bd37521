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
int PivotPosition(const double* work, int from, int to) {
  int kp = from;
  double big = std::abs(work[from - 1]);
  for (int k = from + 1; k <= to; ++k) {
    const double v = std::abs(work[k - 1]);
    if (v > big) {
      big = v;
      kp = k;
    }
  }
  return kp;
}

// Exchanges the unknowns at pivot positions i and k in work, order and position.
void ExchangeUnknowns(int i, int k, double* work, std::int32_t* order, std::int32_t* position) {
  std::swap(work[i - 1], work[k - 1]);
  std::swap(order[i - 1], order[k - 1]);
  position[order[i - 1] - 1] = i;
  position[order[k - 1] - 1] = k;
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

std::int32_t RowOne(double* A, int n, double* row, std::int32_t* order, double* work, std::int32_t* position) {
  auto& st = GaussElimState;
  st.tolerance = 1e-10f;
  st.np1 = n + 1;
  st.capacity = GaussElimStoreSize(n);
  st.direction = -1;
  for (int k = 1; k <= n + 1; ++k) {
    order[k - 1] = k;
    position[k - 1] = k;
  }
  for (int k = 1; k <= n + 1; ++k) work[k - 1] = row[k - 1];
  work[n] = -work[n];
  const int kp = PivotPosition(work, 1, n);
  if (kp != 1) ExchangeUnknowns(1, kp, work, order, position);
  const double pivot = work[0];
  if (std::abs(pivot) < st.tolerance) order[n] = 1;
  if (pivot == 0.0) {
    position[n] = 1;
    return kGaussElimSingular;
  }
  for (int j = 2; j <= n; ++j) A[j - 2] = -work[j - 1] / pivot;
  A[n - 1] = -work[n] / pivot;
  if (n == 1) row[0] = A[0];
  return kGaussElimOk;
}

}  // namespace

std::int32_t GaussElimStatus(double* A, int n, double* row, int i, std::int32_t* order, double* work,
                             std::int32_t* position) {
  if (i == 1) return RowOne(A, n, row, order, work, position);
  auto& st = GaussElimState;
  const long m = st.capacity;
  const int lenOld = n - i + 2;  // values per stored row before this row
  const int lenNew = n - i + 1;  // and after it

  for (int k = 1; k <= n + 1; ++k) work[position[k - 1] - 1] = row[k - 1];
  work[n] = -work[n];
  st.direction = -st.direction;

  // Row i-1: row 1 sits at the front; later rows are parked at the back.
  double* last = (i == 2) ? A : A + (ParkStart(i - 1, -st.direction, n, m) - 1);
  auto stored = [&](int r) -> double* { return r == i - 1 ? last : A + static_cast<long>(r - 1) * lenOld; };

  // Substitute the stored rows into the new row (positions i..n and the constant), four at a time.
  for (int r = 1; r <= i - 1; r += 4) {
    const int k = (i - r < 4) ? i - r : 4;
    const double* rows[4];
    double factors[4];
    for (int j = 0; j < k; ++j) {
      rows[j] = stored(r + j);
      factors[j] = work[r + j - 1];
    }
    AddMultiples(work + (i - 1), rows, factors, k, lenOld);
  }

  const int kp = PivotPosition(work, i, n);
  if (kp != i) ExchangeUnknowns(i, kp, work, order, position);
  const double pivot = work[i - 1];
  if (std::abs(pivot) < st.tolerance) order[n] = i;
  if (pivot == 0.0) {
    position[n] = i;
    return kGaussElimSingular;
  }

  // The new row solved for its pivot unknown: positions i+1..n, then the constant.
  double* fresh = work + i;
  for (int t = 0; t < lenNew; ++t) fresh[t] = -fresh[t] / pivot;

  // Substitute it into every stored row, which loses position i, and pack them.
  for (int r = 1; r <= i - 1; ++r) {
    double* src = stored(r);
    if (kp != i) std::swap(src[0], src[kp - i]);
    ReduceRow(A + static_cast<long>(r - 1) * lenNew, src, src[0], fresh, lenNew);
  }

  // Park the new row at the back.
  double* park = A + (ParkStart(i, st.direction, n, m) - 1);
  for (int t = 0; t < lenNew; ++t) park[t] = fresh[t];
  if (i < n) return kGaussElimOk;

  // Last row: every unknown equals its row's constant.
  A[n - 1] = park[0];
  if (order[n] != n + 1) return kGaussElimIllConditioned;
  for (int k = 1; k <= n; ++k) row[k - 1] = A[position[k - 1] - 1];
  return kGaussElimOk;
}

void GaussElim(double* A, int n, double* row, int i, std::int32_t* order, double* work,
               std::int32_t* position) {
  const std::int32_t status = GaussElimStatus(A, n, row, i, order, work, position);
  if (status == kGaussElimSingular) FatalStop(numtext::kSingularSystem);
  if (status == kGaussElimIllConditioned) FatalStop(numtext::kIllConditioned);
}

}  // namespace engine
