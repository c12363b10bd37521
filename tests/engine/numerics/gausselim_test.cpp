// Row-wise elimination: known systems (pivoting, one and two unknowns), large systems against their
// residual inside the store's bound, the panelled elimination against plain row-by-row elimination
// (solutions, singular and ill-conditioned outcomes), and the two fatal stops.
#include "engine/numerics/gausselim.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace engine {
namespace gausselim_test {

constexpr double kSentinel = -4.25e300;
constexpr long kGuard = 64;

// One system handed to GaussElim row by row, with a guard band behind the store's capacity.
class Elimination {
 public:
  explicit Elimination(int n)
      : n_(n), store_(GaussElimStoreSize(n) + kGuard, kSentinel), work_(n + 1), order_(n + 1), position_(n + 1) {}

  // row: n coefficients and the right-hand side; returns the row array after the call.
  std::vector<double> Row(int i, std::vector<double> row) {
    GaussElim(store_.data(), n_, row.data(), i, order_.data(), work_.data(), position_.data());
    return row;
  }
  bool GuardIntact() const {
    for (long k = GaussElimStoreSize(n_); k < static_cast<long>(store_.size()); ++k)
      if (store_[k] != kSentinel) return false;
    return true;
  }
  const std::vector<double>& Store() const { return store_; }
  const std::vector<std::int32_t>& Order() const { return order_; }
  const std::vector<std::int32_t>& Position() const { return position_; }

 private:
  int n_;
  std::vector<double> store_, work_;
  std::vector<std::int32_t> order_, position_;
};

std::vector<double> Solve(const std::vector<std::vector<double>>& a, const std::vector<double>& b,
                          Elimination* e = nullptr) {
  const int n = static_cast<int>(b.size());
  Elimination local(n);
  Elimination& el = e ? *e : local;
  std::vector<double> last;
  for (int i = 1; i <= n; ++i) {
    std::vector<double> row = a[i - 1];
    row.push_back(b[i - 1]);
    last = el.Row(i, row);
  }
  last.resize(n);
  return last;
}

struct KnownSystem {
  const char* name;
  std::vector<std::vector<double>> a;
  std::vector<double> x;
  friend void PrintTo(const KnownSystem& s, std::ostream* os) { *os << s.name; }
};

class GaussElimKnown : public testing::TestWithParam<KnownSystem> {};

TEST_P(GaussElimKnown, ReturnsTheSolutionInTheCallersNumbering) {
  const KnownSystem& s = GetParam();
  const int n = static_cast<int>(s.x.size());
  std::vector<double> b(n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) b[i] += s.a[i][j] * s.x[j];
  Elimination e(n);
  const std::vector<double> x = Solve(s.a, b, &e);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(x[k], s.x[k], 1e-13 * (1 + std::abs(s.x[k]))) << s.name << " x" << k + 1;
  EXPECT_TRUE(e.GuardIntact());
  // The marks are clear (but for a small pivot of one unknown) and the store holds the unknowns in
  // pivot order.
  EXPECT_EQ(e.Order()[n], (n == 1 && std::abs(s.a[0][0]) < 1e-10) ? 1 : n + 1);
  EXPECT_EQ(e.Position()[n], n + 1);
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(e.Order()[e.Position()[k] - 1], k + 1);
    EXPECT_EQ(e.Store()[e.Position()[k] - 1], x[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Systems, GaussElimKnown,
    testing::Values(
        KnownSystem{"one", {{4}}, {0.5}},
        KnownSystem{"one_tiny_pivot", {{1e-12}}, {1e12}},
        KnownSystem{"two", {{2, 1}, {1, 3}}, {0.8, 1.4}},
        KnownSystem{"largest_in_last_column", {{1, 2, 10}, {3, 1, 1}, {1, 5, 2}}, {1, -2, 3}},
        KnownSystem{"cycle", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {1, 2, 3}},
        KnownSystem{"scaled_permutation",
                    {{0, 0, 0, 2, 0}, {0, 0, 0, 0, 3}, {4, 0, 0, 0, 0}, {0, 5, 0, 0, 0}, {0, 0, 6, 0, 0}},
                    {1, 2, 3, 4, 5}},
        KnownSystem{"dense",
                    {{2, -1, 0, 3, 1, 4},
                     {1, 5, -2, 0, 2, 1},
                     {-3, 1, 4, 1, 0, 2},
                     {0, 2, 1, -6, 1, 1},
                     {1, 1, 1, 1, 7, -1},
                     {4, 0, 2, 1, -1, 3}},
                    {1, -1, 2, -2, 3, -3}}),
    [](const testing::TestParamInfo<KnownSystem>& info) { return std::string(info.param.name); });

// Deterministic entries in [-1, 1) without storing the matrix.
double Entry(int i, int j) {
  std::uint64_t z = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(j) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / 4503599627370496.0 - 1.0;
}

// Solves a system whose rows are generated on the fly; returns the largest residual relative to
// the row's size, and the largest error against the chosen solution.
void SolveGenerated(int n, double diagonal, double& residual, double& error) {
  auto a = [&](int i, int j) { return i == j ? diagonal + Entry(i, j) : Entry(i, j); };
  auto xTrue = [](int j) { return std::sin(0.37 * j) + 0.5; };
  Elimination e(n);
  std::vector<double> row(n + 1), x;
  for (int i = 1; i <= n; ++i) {
    double b = 0;
    for (int j = 1; j <= n; ++j) {
      row[j - 1] = a(i, j);
      b += row[j - 1] * xTrue(j);
    }
    row[n] = b;
    x = e.Row(i, row);
  }
  ASSERT_TRUE(e.GuardIntact());
  residual = 0;
  error = 0;
  for (int i = 1; i <= n; ++i) {
    double r = 0, size = 0;
    for (int j = 1; j <= n; ++j) {
      r += a(i, j) * (x[j - 1] - xTrue(j));
      size += std::abs(a(i, j) * xTrue(j));
    }
    residual = std::max(residual, std::abs(r) / size);
    error = std::max(error, std::abs(x[i - 1] - xTrue(i)));
  }
}

TEST(GaussElimLarge, RandomDenseSystem) {
  double residual, error;
  SolveGenerated(300, 0.0, residual, error);
  EXPECT_LT(residual, 1e-13);
  EXPECT_LT(error, 1e-9);
}

TEST(GaussElimLarge, FullSizeDiagonallyDominantSystem) {
  ASSERT_EQ(GaussElimStoreSize(kGaussElimMaxEquations), 1565003);
  double residual, error;
  SolveGenerated(kGaussElimMaxEquations, 2.0 * kGaussElimMaxEquations, residual, error);
  EXPECT_LT(residual, 1e-14);
  EXPECT_LT(error, 1e-13);
}

// Row-by-row Gauss-Jordan elimination with the same pivot rule and the same arithmetic per row:
// every stored row is brought up to date by each new pivot row. The panelled elimination must
// agree with it exactly up to 32 equations and at rounding level beyond.
class RowByRow {
 public:
  explicit RowByRow(int n) : n_(n), order_(n + 2), position_(n + 2) {
    for (int k = 1; k <= n + 1; ++k) order_[k] = position_[k] = k;
  }
  // row: n coefficients and the right-hand side; the status as GaussElimStatus reports it.
  std::int32_t Row(int i, const std::vector<double>& row) {
    const int n = n_;
    std::vector<double> w(n + 2);  // by pivot position, 1-based
    for (int k = 1; k <= n + 1; ++k) w[position_[k]] = row[k - 1];
    w[n + 1] = -w[n + 1];
    for (int r = 1; r < i; ++r)
      for (int p = i; p <= n + 1; ++p) w[p] += w[r] * stored_[r - 1][p];
    int kp = i;
    for (int k = i + 1; k <= n; ++k)
      if (std::abs(w[k]) > std::abs(w[kp])) kp = k;
    if (kp != i) {
      std::swap(w[i], w[kp]);
      for (auto& s : stored_) std::swap(s[i], s[kp]);
      std::swap(order_[i], order_[kp]);
      position_[order_[i]] = i;
      position_[order_[kp]] = kp;
    }
    const double pivot = w[i];
    if (std::abs(pivot) < 1e-10f) order_[n + 1] = i;
    if (pivot == 0.0) {
      position_[n + 1] = i;
      return kGaussElimSingular;
    }
    for (int p = i + 1; p <= n + 1; ++p) w[p] = -w[p] / pivot;
    for (auto& s : stored_)
      for (int p = i + 1; p <= n + 1; ++p) s[p] = s[p] + s[i] * w[p];
    stored_.push_back(w);
    if (i < n) return kGaussElimOk;
    if (n > 1 && order_[n + 1] != n + 1) return kGaussElimIllConditioned;
    solution_.assign(n, 0.0);
    for (int k = 1; k <= n; ++k) solution_[k - 1] = stored_[position_[k] - 1][n + 1];
    return kGaussElimOk;
  }
  const std::vector<double>& Solution() const { return solution_; }
  std::int32_t OrderMark() const { return order_[n_ + 1]; }
  std::int32_t PositionMark() const { return position_[n_ + 1]; }

 private:
  int n_;
  std::vector<std::vector<double>> stored_;
  std::vector<std::int32_t> order_, position_;
  std::vector<double> solution_;
};

// One system through GaussElimStatus and through RowByRow, row by row. Records the first row that
// reports a status other than kGaussElimOk in each, with the status and the marks.
struct Outcome {
  int row = 0;  // 0: none
  std::int32_t status = kGaussElimOk, orderMark = 0, positionMark = 0;
  std::vector<double> solution;
};

void SolveBoth(int n, const std::function<double(int, int)>& a, Outcome& panelled, Outcome& plain) {
  std::vector<double> store(GaussElimStoreSize(n) + kGuard, kSentinel), work(n + 1), row(n + 1);
  std::vector<std::int32_t> order(n + 1), position(n + 1);
  RowByRow reference(n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n + 1; ++j) row[j - 1] = a(i, j);
    if (plain.row == 0) {
      const std::int32_t status = reference.Row(i, row);
      if (status != kGaussElimOk) plain = Outcome{i, status, reference.OrderMark(), reference.PositionMark(), {}};
    }
    if (panelled.row == 0) {
      const std::int32_t status = GaussElimStatus(store.data(), n, row.data(), i, order.data(), work.data(), position.data());
      if (status != kGaussElimOk) panelled = Outcome{i, status, order[n], position[n], {}};
    }
  }
  for (long k = GaussElimStoreSize(n); k < static_cast<long>(store.size()); ++k) ASSERT_EQ(store[k], kSentinel);
  if (plain.row == 0) {
    plain.solution = reference.Solution();
    plain.orderMark = reference.OrderMark();
  }
  if (panelled.row == 0) {
    panelled.solution.assign(row.begin(), row.begin() + n);
    panelled.orderMark = order[n];
  }
}

TEST(GaussElimPanels, AgreeWithRowByRowEliminationOnRandomSystems) {
  double largest = 0;
  for (int n : {1, 2, 3, 5, 31, 32, 33, 63, 64, 65, 100, 257, 600}) {
    auto a = [n](int i, int j) {
      if (j <= n) return Entry(i, j);
      double b = 0;
      for (int k = 1; k <= n; ++k) b += Entry(i, k) * (std::sin(0.37 * k) + 0.5);
      return b;
    };
    Outcome panelled, plain;
    SolveBoth(n, a, panelled, plain);
    ASSERT_EQ(plain.row, 0) << n;
    ASSERT_EQ(panelled.row, 0) << n;
    ASSERT_EQ(panelled.solution.size(), static_cast<std::size_t>(n));
    double size = 0, difference = 0;
    for (int k = 0; k < n; ++k) {
      size = std::max(size, std::abs(plain.solution[k]));
      difference = std::max(difference, std::abs(panelled.solution[k] - plain.solution[k]));
    }
    const double relative = difference / size;
    largest = std::max(largest, relative);
    if (n <= 32) {
      EXPECT_EQ(relative, 0.0) << n << " equations: the first panel is eliminated row by row";
    } else {
      EXPECT_LT(relative, 1e-10) << n << " equations";
    }
  }
  std::printf("largest relative difference to row-by-row elimination: %.3g\n", largest);
}

// Singular: an all-zero row gives an exactly zero pivot. Ill-conditioned: a row that repeats an
// earlier one but for 1e-12 in one coefficient gives a pivot near 1e-12, reported after row n.
struct PivotCase {
  const char* name;
  int n;
  int special;   // the row made singular or nearly dependent
  int repeated;  // the row it repeats (0: an all-zero row)
  std::int32_t status;
  int reportedAt;  // the row whose call reports it
};

class GaussElimPivotOutcome : public testing::TestWithParam<PivotCase> {};

TEST_P(GaussElimPivotOutcome, MarksTheRowOfThePivot) {
  const PivotCase& c = GetParam();
  auto a = [&](int i, int j) {
    if (i == c.special && c.repeated == 0) return 0.0;
    if (i == c.special) return Entry(c.repeated, j) + (j == 3 ? 1e-12 : 0.0);
    return Entry(i, j);
  };
  Outcome panelled, plain;
  SolveBoth(c.n, a, panelled, plain);
  EXPECT_EQ(panelled.status, c.status);
  EXPECT_EQ(plain.status, c.status);
  EXPECT_EQ(panelled.row, c.reportedAt);
  EXPECT_EQ(panelled.orderMark, c.special);
  EXPECT_EQ(plain.orderMark, c.special);
  EXPECT_EQ(panelled.positionMark, c.status == kGaussElimSingular ? c.special : c.n + 1);
  EXPECT_EQ(panelled.positionMark, plain.positionMark);
  EXPECT_EQ(plain.row, c.status == kGaussElimSingular ? c.special : c.n);
  if (c.reportedAt <= 32) {
    EXPECT_EQ(panelled.row, plain.row);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GaussElimPivotOutcome,
    testing::Values(PivotCase{"singular_first_panel", 50, 10, 0, kGaussElimSingular, 10},
                    PivotCase{"singular_later_panel", 70, 40, 0, kGaussElimSingular, 64},
                    PivotCase{"singular_last_partial_panel", 70, 66, 0, kGaussElimSingular, 70},
                    PivotCase{"ill_conditioned_first_panel", 20, 12, 5, kGaussElimIllConditioned, 20},
                    PivotCase{"ill_conditioned_later_panel", 90, 50, 20, kGaussElimIllConditioned, 90}),
    [](const testing::TestParamInfo<PivotCase>& info) { return std::string(info.param.name); });

// The condition bound and the solution growth by hand: [[1 1][1 1+d]] x = [1 1+e]. The column scales
// (largest |a(i,k)| / |a(i)|_1) are 1/2 and (1 + d)/(2 + d), so row 2 weighs 2 + (2 + d) = 4 + d; less
// row 1 it is (0, d), which weighs d (2 + d)/(1 + d): bound (4 + d)(1 + d) / (d (2 + d)), below the
// condition number of the scaled system, (4 + d)(2 + d) / (2 d); x = (1 - e/d, e/d), growth
// max(|1 - e/d|, |e/d| (1 + d)) / (1 + e). With row 2 times 1000: the same bound; with unknown 2 in
// other units too (column 2 times 1e-4, where the bound without column scales grows 1e4 times): within
// a factor of 2 of it (the scales are taken once, rows then columns). A diagonal system: bound 1,
// growth 1. In a system of 40 rows (two panels) whose last two rows are
// the same two, the others a diagonal of 1 with right-hand sides 1: the same bound, the growth at
// least 1 / (1 + e).
TEST(GaussElimConditionAndGrowth, MatchTheValuesByHand) {
  struct Case {
    const char* name;
    double d, e, growth;
  };
  for (const Case& c : {Case{"apart", 1.0, 0.5, 0.5 * 2.0 / 1.5}, Case{"near", 1e-3, 0.5, 500.0 * 1.001 / 1.5},
                        Case{"same values", 1e-3, 0.0, 1.0}}) {
    SCOPED_TRACE(c.name);
    const double bound = (4.0 + c.d) * (1.0 + c.d) / (c.d * (2.0 + c.d));
    Elimination e(2);
    Solve({{1.0, 1.0}, {1.0, 1.0 + c.d}}, {1.0, 1.0 + c.e}, &e);
    EXPECT_NEAR(GaussElimState.conditionBound, bound, 1e-9 * bound);
    EXPECT_LE(GaussElimState.conditionBound, (4.0 + c.d) * (2.0 + c.d) / (2.0 * c.d));
    EXPECT_NEAR(GaussElimState.solutionGrowth, c.growth, 1e-9 * c.growth);
    Elimination rowTimes(2);
    Solve({{1.0, 1.0}, {1000.0, 1000.0 * (1.0 + c.d)}}, {1.0, 1000.0 * (1.0 + c.e)}, &rowTimes);
    EXPECT_NEAR(GaussElimState.conditionBound, bound, 1e-9 * bound);
    Elimination units(2);
    Solve({{1.0, 1e-4}, {1000.0, 1000.0 * 1e-4 * (1.0 + c.d)}}, {1.0, 1000.0 * (1.0 + c.e)}, &units);
    EXPECT_GE(GaussElimState.conditionBound, 0.5 * bound);
    EXPECT_LE(GaussElimState.conditionBound, 2.0 * bound);
    const int n = 40;
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n, 1.0);
    for (int i = 0; i < n - 2; ++i) a[i][i] = 1.0;
    a[n - 2][n - 2] = a[n - 2][n - 1] = a[n - 1][n - 2] = 1.0;
    a[n - 1][n - 1] = 1.0 + c.d;
    b[n - 1] = 1.0 + c.e;
    Elimination big(n);
    Solve(a, b, &big);
    EXPECT_NEAR(GaussElimState.conditionBound, bound, 1e-9 * bound);
    EXPECT_NEAR(GaussElimState.solutionGrowth, std::max(c.growth, 1.0 / (1.0 + c.e)), 1e-9 * c.growth);
  }
  Elimination e(3);
  Solve({{2.0, 0.0, 0.0}, {0.0, 3.0, 0.0}, {0.0, 0.0, 4.0}}, {2.0, 3.0, 4.0}, &e);
  EXPECT_EQ(GaussElimState.conditionBound, 1.0);
  EXPECT_EQ(GaussElimState.solutionGrowth, 1.0);
}

// The fatal stop prints its message; the death test reads it on standard error.
void SolveToStop(const std::vector<std::vector<double>>& a) {
  dup2(fileno(stderr), fileno(stdout));
  Solve(a, std::vector<double>(a.size(), 1.0));
}

TEST(GaussElimDeathTest, ZeroPivotStops) {
  EXPECT_EXIT(SolveToStop({{0.0}}), testing::ExitedWithCode(1), "SINGULAR SYSTEM OF EQUATIONS!");
  EXPECT_EXIT(SolveToStop({{1, 2}, {1, 2}}), testing::ExitedWithCode(1), "SINGULAR SYSTEM OF EQUATIONS!");
}

TEST(GaussElimDeathTest, SmallPivotStopsAfterTheLastRow) {
  EXPECT_EXIT(SolveToStop({{1, 2, 0}, {1, 2 + 1e-12, 0}, {0, 0, 1}}), testing::ExitedWithCode(1),
              "ILL-CONDITIONED MATRIX!");
  // The tolerance is the single-precision 1e-10 (1.0000000133e-10): a pivot just above the
  // double 1e-10 is still below it.
  EXPECT_EXIT(SolveToStop({{1, 0}, {0, 1.00000001e-10}}), testing::ExitedWithCode(1), "ILL-CONDITIONED MATRIX!");
}

}  // namespace gausselim_test
}  // namespace engine
