// Row-wise elimination: known systems (pivoting, one and two unknowns), large systems against their
// residual inside the store's bound, and the two fatal stops.
#include "engine/numerics/gausselim.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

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

}  // namespace
}  // namespace engine
