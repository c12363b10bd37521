// Leakage modes of a layer stack: eigenvalues against Jacobi rotations of the symmetrised coupling
// matrix, mode vectors against the full coupling, the two-aquifer closed form and the strengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/numerics/bessel.hpp"
#include "engine/warel/warel.hpp"

namespace warelmodes_test {

using engine::kFalse;
using engine::kTrue;

struct Stack {
  int n;
  bool confined;
  double k[4], H[4], c[4];
};

// Full coupling K of the rows' discharge potentials: lap Phi = K Phi, K = T^-1 L, L symmetric.
std::vector<std::vector<long double>> Coupling(const Stack& s) {
  std::vector<std::vector<long double>> K(s.n, std::vector<long double>(s.n, 0.0L));
  for (int i = 0; i < s.n; ++i) {
    const long double T = static_cast<long double>(s.k[i]) * s.H[i];
    if (i > 0 || !s.confined) K[i][i] += 1.0L / (T * s.c[i]);
    if (i > 0) K[i][i - 1] = -1.0L / (static_cast<long double>(s.k[i - 1]) * s.H[i - 1] * s.c[i]);
    if (i + 1 < s.n) {
      K[i][i] += 1.0L / (T * s.c[i + 1]);
      K[i][i + 1] = -1.0L / (static_cast<long double>(s.k[i + 1]) * s.H[i + 1] * s.c[i + 1]);
    }
  }
  return K;
}

// Eigenvalues of K by cyclic Jacobi rotations of T^1/2 K T^-1/2 (symmetric), ascending.
std::vector<long double> JacobiEigenvalues(const Stack& s) {
  auto K = Coupling(s);
  const int n = s.n;
  std::vector<long double> sq(n);
  for (int i = 0; i < n; ++i) sq[i] = std::sqrt(static_cast<long double>(s.k[i]) * s.H[i]);
  std::vector<std::vector<long double>> a(n, std::vector<long double>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i][j] = sq[i] * K[i][j] / sq[j];
  for (int sweep = 0; sweep < 100; ++sweep) {
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) {
        if (std::fabs(a[p][q]) < 1e-300L) continue;
        const long double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const long double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const long double c = 1 / std::sqrt(t * t + 1), sn = t * c;
        for (int k = 0; k < n; ++k) {
          const long double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - sn * akq;
          a[k][q] = sn * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const long double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - sn * aqk;
          a[q][k] = sn * apk + c * aqk;
        }
      }
  }
  std::vector<long double> ev(n);
  for (int i = 0; i < n; ++i) ev[i] = a[i][i];
  std::sort(ev.begin(), ev.end());
  return ev;
}

struct Result {
  double s[4];
  double top[16], bottom[16];
  double& T(int i, int j) { return top[(i - 1) + 4 * (j - 1)]; }
  double& B(int i, int j) { return bottom[(i - 1) + 4 * (j - 1)]; }
};

Result Modes(const Stack& st, int q, double Q = 100.0, double rw = 0.2) {
  Result r;
  std::fill(std::begin(r.s), std::end(r.s), -7.0);
  std::fill(std::begin(r.top), std::end(r.top), -7.0);
  std::fill(std::begin(r.bottom), std::end(r.bottom), -7.0);
  engine::WarelModeCoefficients(st.n, q, st.confined ? kTrue : kFalse, Q, rw, 0.0, 0.0, st.k, st.H, st.c, r.s,
                                r.top, r.bottom);
  return r;
}

const Stack kStacks[] = {
    {1, false, {5, 0, 0, 0}, {10, 0, 0, 0}, {200, 0, 0, 0}},
    {2, false, {5, 20, 0, 0}, {10, 15, 0, 0}, {200, 50, 0, 0}},
    {3, false, {5, 20, 2, 0}, {10, 15, 30, 0}, {200, 50, 800, 0}},
    {4, false, {5, 20, 2, 8}, {10, 15, 30, 12}, {200, 50, 800, 120}},
    // Equal rows: one eigenvalue equals the last diagonal entry of the layer matrix.
    {4, false, {1, 1, 1, 1}, {10, 10, 10, 10}, {100, 100, 100, 100}},
    {2, true, {5, 20, 0, 0}, {10, 15, 0, 0}, {0, 50, 0, 0}},
    {3, true, {5, 20, 2, 0}, {10, 15, 30, 0}, {0, 50, 800, 0}},
    {4, true, {5, 20, 2, 8}, {10, 15, 30, 12}, {0, 50, 800, 120}},
    {4, true, {30, 1, 10, 3}, {20, 5, 40, 8}, {1, 10, 5000, 300}},
};

TEST(WarelModesTest, EigenvaluesAndModeVectorsOfTheCoupling) {
  for (const Stack& st : kStacks) {
    SCOPED_TRACE(testing::Message() << "n=" << st.n << " confined=" << st.confined << " c2=" << st.c[1]);
    const Result r = Modes(st, 1);
    const int m = st.confined ? st.n - 1 : st.n;
    std::vector<long double> ref = JacobiEigenvalues(st);
    if (st.confined) {
      EXPECT_NEAR(static_cast<double>(ref[0]), 0.0, 1e-15);  // equal heads, not returned
      ref.erase(ref.begin());
    }
    std::vector<double> got;
    for (int j = 0; j < m; ++j) got.push_back(r.s[j] * r.s[j]);
    std::sort(got.begin(), got.end());
    for (int j = 0; j < m; ++j) EXPECT_NEAR(got[j], static_cast<double>(ref[j]), 1e-9 * static_cast<double>(ref.back()));
    for (int j = m; j < 4; ++j) EXPECT_EQ(r.s[j], -7.0);
  }
}

TEST(WarelModesTest, StrengthsSatisfyTheCouplingModeByMode) {
  // Row strengths S(i, j) are the mode vector times -2 pi a(j): K S = lambda S for the full stack.
  for (const Stack& st : kStacks) {
    for (int q = 1; q <= st.n; ++q) {
      SCOPED_TRACE(testing::Message() << "n=" << st.n << " confined=" << st.confined << " q=" << q);
      Result r = Modes(st, q);
      const int m = st.confined ? st.n - 1 : st.n;
      const auto K = Coupling(st);
      for (int j = 1; j <= m; ++j) {
        std::vector<double> S(st.n);
        for (int i = 1; i <= st.n; ++i) S[i - 1] = r.T(i, j) - (i < st.n ? r.T(i + 1, j) : 0.0);
        const double lam = r.s[j - 1] * r.s[j - 1];
        double norm = 0;
        for (double v : S) norm = std::max(norm, std::fabs(v));
        for (int i = 0; i < st.n; ++i) {
          long double ks = 0;
          for (int l = 0; l < st.n; ++l) ks += K[i][l] * S[l];
          EXPECT_NEAR(static_cast<double>(ks), lam * S[i], 1e-8 * lam * norm);
        }
        // Bottoms mirror the tops below them; bottom(n) and rows beyond n are untouched.
        for (int i = 1; i < st.n; ++i) EXPECT_EQ(r.B(i, j), -r.T(i + 1, j));
        EXPECT_EQ(r.B(st.n, j), -7.0);
        // A closed top carries no leakage.
        if (st.confined) {
          EXPECT_NEAR(r.T(1, j), 0.0, 1e-12 * norm);
        }
      }
    }
  }
}

TEST(WarelModesTest, TwoAquifersGiveTheLeakageFactor) {
  // Confined pair: one mode of eigenvalue 0 (not returned) and one of 1/lambda^2,
  // lambda = sqrt(c T1 T2 / (T1 + T2)).
  const double k1 = 4, H1 = 25, k2 = 12, H2 = 10, c = 350;
  const Stack st{2, true, {k1, k2, 0, 0}, {H1, H2, 0, 0}, {0, c, 0, 0}};
  const double T1 = k1 * H1, T2 = k2 * H2;
  const double lambda = std::sqrt(c * T1 * T2 / (T1 + T2));
  for (int q : {1, 2}) {
    Result r = Modes(st, q);
    EXPECT_NEAR(r.s[0], 1.0 / lambda, 1e-15);
    EXPECT_EQ(r.s[1], -7.0);
    // The mode's leakage through the separating layer balances between the two rows.
    EXPECT_EQ(r.B(1, 1), -r.T(2, 1));
  }
  // Equal transmissivities: lambda^2 = (2/T)/c.
  const Stack eq{2, true, {10, 10, 0, 0}, {5, 5, 0, 0}, {0, 80, 0, 0}};
  EXPECT_NEAR(Modes(eq, 1).s[0] * Modes(eq, 1).s[0], 2.0 / 50.0 / 80.0, 1e-17);
  // c(1) = 0 of a confined stack works as 1.
  Stack one = kStacks[7];
  Stack other = one;
  other.c[0] = 1.0;
  Result a = Modes(one, 2), b = Modes(other, 2);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.top[i], b.top[i]);
}

TEST(WarelModesTest, SingleLeakyLayerInClosedForm) {
  const double Q = 250, rw = 0.3, k = 5, H = 10, c = 200;
  const Stack st{1, false, {k, 0, 0, 0}, {H, 0, 0, 0}, {c, 0, 0, 0}};
  Result r = Modes(st, 1, Q, rw);
  const double s = 1.0 / std::sqrt(k * H * c);
  EXPECT_NEAR(r.s[0], s, 1e-16);
  const double a = -Q / (2 * M_PI * rw * engine::BESSK1(rw * s) * s);
  EXPECT_NEAR(r.T(1, 1), -2 * M_PI * a, 1e-9 * std::fabs(a));
  EXPECT_EQ(r.B(1, 1), -7.0);
  // A confined stack of one row writes nothing.
  const Stack closed{1, true, {k, 0, 0, 0}, {H, 0, 0, 0}, {c, 0, 0, 0}};
  Result none = Modes(closed, 1);
  EXPECT_EQ(none.s[0], -7.0);
  EXPECT_EQ(none.top[0], -7.0);
}

TEST(WarelModesTest, AmplitudesSolveTheWellConditions) {
  // Every row i: sum_j K1(rw s_j) s_j E(i,j) a(j) = w(i) f, less f in row q (the radial discharge at the
  // well radius of each layer),
  // with a(j) = -S(1, j)/(2 pi) and E(i, j) = S(i, j)/S(1, j); w = T / sum T when confined, else 0.
  const double Q = 100, rw = 0.2, f = Q / (2 * M_PI * rw);
  for (const Stack& st : kStacks) {
    const int m = st.confined ? st.n - 1 : st.n;
    double Tsum = 0;
    for (int i = 0; i < st.n; ++i) Tsum += st.k[i] * st.H[i];
    for (int q = 1; q <= st.n; ++q) {
      SCOPED_TRACE(testing::Message() << "n=" << st.n << " confined=" << st.confined << " q=" << q);
      Result r = Modes(st, q, Q, rw);
      for (int i = 1; i <= m; ++i) {
        double lhs = 0;
        for (int j = 1; j <= m; ++j) {
          const double Sij = r.T(i, j) - (i < st.n ? r.T(i + 1, j) : 0.0);
          const double aj = -Sij / (2 * M_PI);  // a(j) E(i, j)
          lhs += engine::BESSK1(rw * r.s[j - 1]) * r.s[j - 1] * aj;
        }
        const double w = st.confined ? st.k[i - 1] * st.H[i - 1] / Tsum : 0.0;
        EXPECT_NEAR(lhs, (i == q) ? (w - 1) * f : w * f, 1e-8 * f);
      }
    }
  }
}

}  // namespace warelmodes_test
