// Row-wise Gauss-Jordan elimination (see gausselim.hpp), in panels of rows.
//
// After each panel the store holds the s rows eliminated so far, packed from position 1 (row r at
// (r-1)(n-s+1)+1 .. r(n-s+1)); each expresses its pivot unknown through the n - s unknowns not yet
// pivoted plus a constant (coefficients of positions s+1..n, then the constant). After row n,
// positions 1..n hold the unknowns in pivot order.
//
// Rows arrive one at a time and wait in a panel of up to kPanelRows rows (n + 1 values each, by
// pivot position) until the panel is complete. Then
//   1. the stored rows are substituted into every panel row: one matrix product, panel x store;
//   2. the panel rows are eliminated among themselves row by row, with the pivot search and the
//      row-by-row formulas: work(p) += work(r) * coef(r, p); the row solved for its pivot unknown,
//      -work(p) / pivot; and coef(r, p) + coef(r, i) * new(p) in the earlier panel rows;
//   3. the panel rows are substituted into every stored row, whose pivot exchanges are applied
//      first: a second product, store x panel. The shorter updated rows overlap the longer ones,
//      so a few rows at a time are computed into a buffer and then packed;
//   4. the panel rows join the store.
// In both products each value adds its terms in the order of the rows, each product and sum
// rounded on its own; the results differ from row-by-row elimination at rounding level only, since
// the stored rows are brought up to date once per panel instead of once per row.
// The first panel meets an empty store, so its rows are eliminated as they arrive: a system of at
// most kPanelRows equations is eliminated exactly as row by row. In a later panel a pivot is known
// only when the panel is complete: an exactly zero pivot is reported by the row that completes
// the panel, and position(n+1) names the row of the pivot.
#include "engine/numerics/gausselim.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/numerics/messages.hpp"
#include "engine/shell/frontend.hpp"

// The products are compiled twice, for AVX and for the base instruction set, and the loader picks
// the one the processor runs; both do the same operations in the same order, so the results agree.
// Not under the thread sanitizer: the loader runs the (instrumented) resolver before its runtime.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(NURVA_NO_VECTOR_CLONES) && \
    !defined(__SANITIZE_THREAD__)
#define NURVA_VECTOR_CLONES __attribute__((target_clones("avx", "default")))
#else
#define NURVA_VECTOR_CLONES
#endif

namespace engine {

GaussElimStateData GaussElimState;

namespace {

// [SECTION] Panel store
constexpr int kPanelRows = 32;                             // rows eliminated together
constexpr int kUpdateRows = 8;                             // stored rows updated together (step 3)
constexpr long kRowDoubles = kGaussElimMaxEquations + 1L;  // values of a row at the equation limit

// Work arrays of the panels: live for the process, refilled by every system.
struct PanelStoreData {
  double rows[kPanelRows * kRowDoubles];     // the panel's rows, n + 1 values each, by pivot position
  double updated[kUpdateRows * kRowDoubles];  // updated stored rows before they are packed
  int pivots[kPanelRows];                     // pivot position chosen by each panel row
  double given[kPanelRows * kRowDoubles];    // the panel's rows as given, by caller's unknown
  double givenNorm[kPanelRows];               // |coefficients|_1 of each panel row as given
  double columnLargest[kRowDoubles];          // largest |coefficient| of each caller's unknown so far
  // Largest |coefficient| / |row|_1 of each caller's unknown so far: the column scale of the
  // condition bound.
  double columnScale[kRowDoubles];
};
// Work storage of one elimination; lives for the process.
PanelStoreData PanelStore;

// Row q (0-based) of the panel: values of pivot positions 1..n+1 at 0..n.
double* PanelRow(int q, int n) {
  const Ref1<double> rows{PanelStore.rows, kPanelRows * kRowDoubles};
  const long first = 1L + static_cast<long>(q) * (n + 1);
  rows(first + n);  // the row's last value is inside the store (checked builds)
  return &rows(first);
}

// [SECTION] Row kernels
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

// d(t) := d(t) + c * s(t), t = 0..len-1.
void AddMultiple(double* __restrict d, double c, const double* __restrict s, int len) {
  const Pair cv = Splat(c);
  int t = 0;
  for (; t + 2 <= len; t += 2) Store(d + t, Load(d + t) + cv * Load(s + t));
  for (; t < len; ++t) d[t] = d[t] + c * s[t];
}

// First index k in from..to (0-based) with the largest |w[k]| (a later one replaces it only when
// strictly larger).
int PivotIndex(const double* w, int from, int to) {
  int kp = from;
  double big = std::abs(w[from]);
  for (int k = from + 1; k <= to; ++k) {
    const double v = std::abs(w[k]);
    if (v > big) {
      big = v;
      kp = k;
    }
  }
  return kp;
}

// [SECTION] Products
// Four doubles handled together, lane by lane as the scalar operations.
typedef double Quad __attribute__((vector_size(4 * sizeof(double))));

constexpr int kTileRows = 4;      // rows of c kept in registers
constexpr int kTileColumns = 8;   // columns of c kept in registers
constexpr int kDepthBlock = 128;  // terms added per pass over c (rows of b kept in cache)

// (Quads are never passed to or returned from a call: the helpers are inlined.)
[[gnu::always_inline]] inline void LoadQuad(Quad& v, const double* p) { std::memcpy(&v, p, sizeof v); }

// c(m, t) := f(m, t) + a(m, 1) b(1, t) + ... + a(m, depth) b(depth, t) for 4 rows and 8 columns,
// in registers.
[[gnu::always_inline]] inline void Tile4(int depth, const double* a, long lda, const double* b, long ldb,
                                         const double* f, long ldf, double* c, long ldc) {
  const double* a0 = a;
  const double* a1 = a + lda;
  const double* a2 = a + 2 * lda;
  const double* a3 = a + 3 * lda;
  Quad c0l, c0h, c1l, c1h, c2l, c2h, c3l, c3h;
  LoadQuad(c0l, f);
  LoadQuad(c0h, f + 4);
  LoadQuad(c1l, f + ldf);
  LoadQuad(c1h, f + ldf + 4);
  LoadQuad(c2l, f + 2 * ldf);
  LoadQuad(c2h, f + 2 * ldf + 4);
  LoadQuad(c3l, f + 3 * ldf);
  LoadQuad(c3h, f + 3 * ldf + 4);
  for (int k = 0; k < depth; ++k) {
    Quad bl, bh;
    LoadQuad(bl, b);
    LoadQuad(bh, b + 4);
    b += ldb;
    const double s0 = a0[k], s1 = a1[k], s2 = a2[k], s3 = a3[k];
    c0l = c0l + s0 * bl;
    c0h = c0h + s0 * bh;
    c1l = c1l + s1 * bl;
    c1h = c1h + s1 * bh;
    c2l = c2l + s2 * bl;
    c2h = c2h + s2 * bh;
    c3l = c3l + s3 * bl;
    c3h = c3h + s3 * bh;
  }
  std::memcpy(c, &c0l, sizeof c0l);
  std::memcpy(c + 4, &c0h, sizeof c0h);
  std::memcpy(c + ldc, &c1l, sizeof c1l);
  std::memcpy(c + ldc + 4, &c1h, sizeof c1h);
  std::memcpy(c + 2 * ldc, &c2l, sizeof c2l);
  std::memcpy(c + 2 * ldc + 4, &c2h, sizeof c2h);
  std::memcpy(c + 3 * ldc, &c3l, sizeof c3l);
  std::memcpy(c + 3 * ldc + 4, &c3h, sizeof c3h);
}

// The same for one row.
[[gnu::always_inline]] inline void Tile1(int depth, const double* a, const double* b, long ldb, const double* f,
                                         double* c) {
  Quad cl, ch;
  LoadQuad(cl, f);
  LoadQuad(ch, f + 4);
  for (int k = 0; k < depth; ++k) {
    Quad bl, bh;
    LoadQuad(bl, b);
    LoadQuad(bh, b + 4);
    b += ldb;
    cl = cl + a[k] * bl;
    ch = ch + a[k] * bh;
  }
  std::memcpy(c, &cl, sizeof cl);
  std::memcpy(c + 4, &ch, sizeof ch);
}

// The same for rows x cols values (cols < 8).
[[gnu::always_inline]] inline void TileEdge(int rows, int cols, int depth, const double* a, long lda, const double* b,
                                            long ldb, const double* f, long ldf, double* c, long ldc) {
  for (int m = 0; m < rows; ++m)
    for (int t = 0; t < cols; ++t) {
      double v = f[m * ldf + t];
      for (int k = 0; k < depth; ++k) v = v + a[m * lda + k] * b[k * ldb + t];
      c[m * ldc + t] = v;
    }
}

// c(m, t) := c0(m, t) + sum over k = 1..K of a(m, k) b(k, t), m = 1..M, t = 1..N, the terms added
// in the order of k (row-major arrays with leading dimensions; K >= 1). c may be c0; no value of c
// is a value of a or b.
NURVA_VECTOR_CLONES
void MultiplyAdd(int M, int N, int K, const double* a, long lda, const double* b, long ldb, const double* c0,
                 long ldc0, double* c, long ldc) {
  for (int k0 = 0; k0 < K; k0 += kDepthBlock) {
    const int depth = std::min(kDepthBlock, K - k0);
    const double* f = k0 == 0 ? c0 : c;
    const long ldf = k0 == 0 ? ldc0 : ldc;
    for (int t0 = 0; t0 < N; t0 += kTileColumns) {
      const int cols = std::min(kTileColumns, N - t0);
      for (int m0 = 0; m0 < M; m0 += kTileRows) {
        const int rows = std::min(kTileRows, M - m0);
        const double* pa = a + m0 * lda + k0;
        const double* pb = b + k0 * ldb + t0;
        const double* pf = f + m0 * ldf + t0;
        double* pc = c + m0 * ldc + t0;
        if (cols < kTileColumns) {
          TileEdge(rows, cols, depth, pa, lda, pb, ldb, pf, ldf, pc, ldc);
          continue;
        }
        if (rows == kTileRows) {
          Tile4(depth, pa, lda, pb, ldb, pf, ldf, pc, ldc);
        } else {
          for (int m = 0; m < rows; ++m) Tile1(depth, pa + m * lda, pb, ldb, pf + m * ldf, pc + m * ldc);
        }
      }
    }
  }
}

// [SECTION] Panel steps
// Step 2 for panel row q of a panel after s stored rows, with rows 0..present-1 in the panel: the
// earlier panel rows substituted, the pivot chosen and exchanged in every panel row, the row solved
// for its pivot unknown and substituted into the earlier panel rows.
std::int32_t EliminatePanelRow(int n, int s, int q, int present, Ref1<std::int32_t> order,
                               Ref1<std::int32_t> position) {
  const GaussElimStateData& st = GaussElimState;
  const int j = s + q + 1;  // pivot position of the row
  const int cj = j - 1;     // its index in a panel row
  double* w = PanelRow(q, n);

  for (int r = 0; r < q; r += 4) {
    const int k = std::min(4, q - r);
    const double* rows[4];
    double factors[4];
    for (int x = 0; x < k; ++x) {
      rows[x] = PanelRow(r + x, n) + cj;
      factors[x] = w[s + r + x];
    }
    AddMultiples(w + cj, rows, factors, k, n + 1 - cj);
  }

  const int kp = PivotIndex(w, cj, n - 1);
  PanelStore.pivots[q] = kp + 1;
  // The row as given and as reduced, each unknown's coefficient over its column scale (a scale of
  // 0: no row so far has the unknown, so neither has it).
  const double* scale = PanelStore.columnScale;
  const double* given = PanelStore.given + static_cast<long>(q) * (n + 1);
  double givenScaled = 0.0, reduced = 0.0, reducedUnscaled = 0.0;
  for (int k = 0; k < n; ++k)
    if (scale[k] > 0.0) givenScaled += std::abs(given[k]) / scale[k];
  for (int c = cj; c < n; ++c) {
    reducedUnscaled += std::abs(w[c]);
    const double sc = scale[order(c + 1) - 1];
    if (sc > 0.0) reduced += std::abs(w[c]) / sc;
  }
  if (reduced > 0.0) {
    GaussElimState.conditionBound = std::max(GaussElimState.conditionBound, givenScaled / reduced);
  }
  if (reducedUnscaled > 0.0) {
    GaussElimState.rowConditionBound =
        std::max(GaussElimState.rowConditionBound, PanelStore.givenNorm[q] / reducedUnscaled);
  }
  if (kp != cj) {
    for (int r = 0; r < present; ++r) {
      double* p = PanelRow(r, n);
      std::swap(p[cj], p[kp]);
    }
    std::swap(order(j), order(kp + 1));
    position(order(j)) = j;
    position(order(kp + 1)) = kp + 1;
  }
  const double pivot = w[cj];
  if (std::abs(pivot) < st.tolerance) order(n + 1) = j;
  if (pivot == 0.0) {
    position(n + 1) = j;
    return kGaussElimSingular;
  }

  for (int c = cj + 1; c <= n; ++c) w[c] = -w[c] / pivot;
  for (int r = 0; r < q; ++r) {
    double* p = PanelRow(r, n);
    AddMultiple(p + cj + 1, p[cj], w + cj + 1, n - cj);
  }
  return kGaussElimOk;
}

// Step 3: the s stored rows (lenOld values each) take the panel's pivot exchanges and its h rows,
// and are packed with lenOld - h values each.
void UpdateStore(double* A, int n, int s, int h) {
  const int lenOld = n - s + 1;
  const int lenNew = lenOld - h;
  const double* panel = PanelRow(0, n) + s + h;
  double* updated = PanelStore.updated;
  for (int r0 = 0; r0 < s; r0 += kUpdateRows) {
    const int rows = std::min(kUpdateRows, s - r0);
    double* src = A + static_cast<long>(r0) * lenOld;
    for (int r = 0; r < rows; ++r) {
      double* p = src + static_cast<long>(r) * lenOld;
      for (int q = 0; q < h; ++q) {
        const int kp = PanelStore.pivots[q] - s - 1;
        if (kp != q) std::swap(p[q], p[kp]);
      }
    }
    MultiplyAdd(rows, lenNew, h, src, lenOld, panel, n + 1, src + h, lenOld, updated, lenNew);
    // Row r0 + r moves to the front; it ends before row r0 + r + 1 starts.
    for (int r = 0; r < rows; ++r)
      std::memmove(A + static_cast<long>(r0 + r) * lenNew, updated + static_cast<long>(r) * lenNew,
                   sizeof(double) * lenNew);
  }
}

}  // namespace

std::int32_t GaussElimStatus(double* A, int n, double* rowFirst, int i, std::int32_t* orderFirst,
                             double* /*work*/, std::int32_t* positionFirst) {
  const Ref1<double> row{rowFirst, n + 1L};
  const Ref1<std::int32_t> order{orderFirst, n + 1L};
  const Ref1<std::int32_t> position{positionFirst, n + 1L};
  auto& st = GaussElimState;
  if (i == 1) {
    st.tolerance = 1e-10f;
    st.np1 = n + 1;
    st.capacity = GaussElimStoreSize(n);
    st.stored = 0;
    st.largestKnown = 0.0;
    st.conditionBound = 0.0;
    st.rowConditionBound = 0.0;
    st.solutionGrowth = 0.0;
    std::fill(PanelStore.columnLargest, PanelStore.columnLargest + n, 0.0);
    std::fill(PanelStore.columnScale, PanelStore.columnScale + n, 0.0);
    for (int k = 1; k <= n + 1; ++k) {
      order(k) = k;
      position(k) = k;
    }
  }
  const Ref1<double> store{A, st.capacity};
  const int s = st.stored;
  const int h = std::min(kPanelRows, n - s);  // rows of this panel
  const int q = i - s - 1;                    // this row's place in it

  double* w = PanelRow(q, n);
  for (int k = 1; k <= n + 1; ++k) w[position(k) - 1] = row(k);
  w[n] = -w[n];
  double norm = 0.0;
  double* largest = PanelStore.columnLargest;
  double* given = PanelStore.given + static_cast<long>(q) * (n + 1);
  for (int k = 1; k <= n; ++k) {
    norm += std::abs(row(k));
    largest[k - 1] = std::max(largest[k - 1], std::abs(row(k)));
    given[k - 1] = row(k);
  }
  PanelStore.givenNorm[q] = norm;
  if (norm > 0.0) {
    for (int k = 1; k <= n; ++k)
      PanelStore.columnScale[k - 1] = std::max(PanelStore.columnScale[k - 1], std::abs(row(k)) / norm);
  }
  st.largestKnown = std::max(st.largestKnown, std::abs(row(n + 1)));

  if (s == 0) {
    const std::int32_t status = EliminatePanelRow(n, s, q, q + 1, order, position);
    if (status != kGaussElimOk) return status;
  }
  if (q + 1 < h) return kGaussElimOk;

  if (s > 0) {
    const int lenOld = n - s + 1;
    MultiplyAdd(h, lenOld, s, PanelRow(0, n), n + 1, A, lenOld, PanelRow(0, n) + s, n + 1, PanelRow(0, n) + s, n + 1);
    for (int p = 0; p < h; ++p) {
      const std::int32_t status = EliminatePanelRow(n, s, p, h, order, position);
      if (status != kGaussElimOk) return status;
    }
    UpdateStore(A, n, s, h);
  }
  const int lenNew = n - s - h + 1;
  for (int p = 0; p < h; ++p)
    std::memcpy(store.at(1L + static_cast<long>(s + p) * lenNew), PanelRow(p, n) + s + h, sizeof(double) * lenNew);
  st.stored = s + h;
  if (i < n) return kGaussElimOk;

  // Last row: every unknown equals its row's constant.
  if (n > 1 && order(n + 1) != n + 1) return kGaussElimIllConditioned;
  for (int k = 1; k <= n; ++k) row(k) = store(position(k));
  double growth = 0.0;
  for (int k = 1; k <= n; ++k) growth = std::max(growth, std::abs(row(k)) * PanelStore.columnLargest[k - 1]);
  st.solutionGrowth = st.largestKnown > 0.0 ? growth / st.largestKnown : 0.0;
  return kGaussElimOk;
}

void GaussElim(double* A, int n, double* row, int i, std::int32_t* order, double* work,
               std::int32_t* position) {
  const std::int32_t status = GaussElimStatus(A, n, row, i, order, work, position);
  if (status == kGaussElimSingular) FatalStop(numtext::kSingularSystem);
  if (status == kGaussElimIllConditioned) FatalStop(numtext::kIllConditioned);
}

}  // namespace engine
