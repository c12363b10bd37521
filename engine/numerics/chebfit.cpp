// Chebyshev fit (see chebfit.hpp).
#include "engine/numerics/chebfit.hpp"

#include <cmath>
#include <cstdio>

#include "engine/numerics/messages.hpp"
#include "engine/shell/core.hpp"

namespace engine {
namespace {

constexpr int kLd = kChebFitMaxSystem;  // leading dimension of the stored matrices
constexpr double kPi = 3.141592653589793;
constexpr double kSmall = 1e-50;

using FitMatrix = Table2<double, kChebFitMaxSystem, kChebFitMaxSystem>;

// Kept between calls: the factorised system of the last successful factorisation and its key.
struct ChebFitStateData {
  FitMatrix system;   // the matrix of the last build
  FitMatrix inverse;  // its inverse (valid for the cache key)
  FitMatrix q, r, trial;  // Gram-Schmidt factors and the inverse being formed
  Table1<double, kChebFitMaxSystem> rhs;
  Table1<double, kChebFitMaxSystem> solution;
  // power(k+1, i+1): coefficient of x^i in T(k), k, i = 0..powerDegree.
  Table2<double, kChebFitMaxDegree + 1, kChebFitMaxDegree + 1> power;
  int powerDegree = -1;
  int keyLeft = 0, keyRight = 0, keyN = 0, keyM = 0;
};
// Tables and settings; lives for the process; nothing resets it (the first call always factorises).
ChebFitStateData ChebFitState;

// T(0..n) at x, as cos(k arccos x).
void ChebyshevValues(double x, int n, double* t) {
  const double theta = std::acos(x);
  for (int k = 0; k <= n; ++k) t[k] = std::cos(k * theta);
}

double Part(const Complex& v, int mode) { return mode == 1 ? v.real() : v.imag(); }

// Modified Gram-Schmidt on the columns of a (n x n), then inverse := R^-1 Q^T by back substitution.
bool FactorAndInvert(const FitMatrix& a, FitMatrix& q, FitMatrix& r, FitMatrix& inv, int n) {
  q = a;
  r.fill(0.0);
  for (int j = 1; j <= n; ++j) {
    double s = 0.0;
    for (int i = 1; i <= n; ++i) s += q(i, j) * q(i, j);
    const double norm = std::sqrt(s);
    if (std::abs(norm) < kSmall) return false;
    r(j, j) = norm;
    for (int i = 1; i <= n; ++i) q(i, j) = q(i, j) / norm;
    for (int k = j + 1; k <= n; ++k) {
      double d = 0.0;
      for (int i = 1; i <= n; ++i) d += q(i, j) * q(i, k);
      r(j, k) = d;
      for (int i = 1; i <= n; ++i) q(i, k) = q(i, k) - d * q(i, j);
    }
  }
  // Column c of the inverse solves R y = (row c of Q)^T.
  for (int c = 1; c <= n; ++c) {
    for (int i = n; i >= 1; --i) {
      if (std::abs(r(i, i)) < kSmall) return false;
      double s = q(c, i);
      for (int k = i + 1; k <= n; ++k) s -= r(i, k) * inv(k, c);
      inv(i, c) = s / r(i, i);
    }
  }
  return true;
}

void BuildPowerTable(int n) {
  auto& p = ChebFitState.power;
  p.fill(0.0);
  p(1, 1) = 1.0;
  if (n >= 1) p(2, 2) = 1.0;
  for (int k = 1; k + 1 <= n; ++k) {
    for (int i = 0; i <= k + 1; ++i) {
      const double up = (i >= 1) ? 2.0 * p(k + 1, i) : 0.0;
      const double back = (i <= k - 1) ? p(k, i + 1) : 0.0;
      p(k + 2, i + 1) = up - back;
    }
  }
  ChebFitState.powerDegree = n;
}

}  // namespace

void ChebFitInvert(const double* A, double* Ainv, int n, int& ok) {
  auto& st = ChebFitState;
  if (n < 1 || n > kChebFitMaxSystem) {
    ok = 0;
    return;
  }
  FitMatrix a;
  a.fill(0.0);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) a(i, j) = A[(i - 1) + (j - 1) * kLd];
  if (!FactorAndInvert(a, st.q, st.r, st.trial, n)) {
    ok = 0;
    return;
  }
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) Ainv[(i - 1) + (j - 1) * kLd] = st.trial(i, j);
  ok = 1;
}

void ChebFitCore(double* a, double* c, double* xFirst, double* fFirst, int& n, int m, int left, int right, int& ok,
                 int mode, ChebFitFunction fn) {
  auto& st = ChebFitState;
  const Ref1<double> x{xFirst, m};
  const Ref1<double> f{fFirst, m};
  if (n > kChebFitMaxDegree) {
    std::printf(" %s %d\n", numtext::kFitOrderSet, kChebFitMaxDegree);
    std::fflush(stdout);
    n = kChebFitMaxDegree;
  }
  const int size = n + 3;

  // Nodes and samples.
  for (int i = 1; i <= m; ++i) {
    x(i) = std::cos(((i - 0.5) / m) * kPi);
    Complex v;
    fn(v, Complex(x(i), 0.0));
    f(i) = Part(v, mode);
  }
  double fl = 0.0;
  double fr = 0.0;
  if (left == 1) {
    Complex v;
    fn(v, Complex(-1.0, 0.0));
    fl = Part(v, mode);
  }
  if (right == 1) {
    Complex v;
    fn(v, Complex(1.0, 0.0));
    fr = Part(v, mode);
  }

  double t[kChebFitMaxDegree + 1];
  const bool cached = left == st.keyLeft && right == st.keyRight && n == st.keyN && m == st.keyM;
  if (!cached) {
    // Normal equations of the least-squares fit with the two end constraints (multipliers l1, l2).
    auto& A = st.system;
    A.fill(0.0);
    for (int i = 1; i <= m; ++i) {
      ChebyshevValues(x(i), n, t);
      for (int j = 0; j <= n; ++j)
        for (int k = 0; k <= n; ++k) A(j + 1, k + 1) += t[j] * t[k];
    }
    for (int j = 0; j <= n; ++j) {
      A(j + 1, n + 2) = (j % 2 == 0) ? 0.5 : -0.5;
      A(j + 1, n + 3) = 0.5;
    }
    for (int k = 0; k <= n; ++k) {
      A(n + 2, k + 1) = (k % 2 == 0) ? 1.0 : -1.0;
      A(n + 3, k + 1) = 1.0;
    }
    if (left != 1) {
      for (int k = 1; k <= size; ++k) A(n + 2, k) = 0.0;
      A(n + 2, n + 2) = 1.0;
    }
    if (right != 1) {
      for (int k = 1; k <= size; ++k) A(n + 3, k) = 0.0;
      A(n + 3, n + 3) = 1.0;
    }
    if (!FactorAndInvert(A, st.q, st.r, st.trial, size)) {
      ok = 0;
      return;
    }
    st.inverse = st.trial;
  }
  // Only a successful factorisation is ever stored, so a reused one is a success as well.
  ok = 1;

  // Right-hand side and solution.
  for (int j = 1; j <= size; ++j) st.rhs(j) = 0.0;
  for (int i = 1; i <= m; ++i) {
    ChebyshevValues(x(i), n, t);
    for (int j = 0; j <= n; ++j) st.rhs(j + 1) += f(i) * t[j];
  }
  st.rhs(n + 2) = fl;
  st.rhs(n + 3) = fr;
  for (int j = 1; j <= size; ++j) {
    double s = 0.0;
    for (int k = 1; k <= size; ++k) s += st.inverse(j, k) * st.rhs(k);
    st.solution(j) = s;
  }
  for (int k = 0; k <= n; ++k) c[k] = st.solution(k + 1);

  // Power-basis coefficients.
  if (n != st.powerDegree) BuildPowerTable(n);
  for (int i = 0; i <= n; ++i) {
    double s = 0.0;
    for (int k = i; k <= n; k += 2) s += st.power(k + 1, i + 1) * c[k];
    a[i] = s;
  }

  if (!cached) {
    st.keyLeft = left;
    st.keyRight = right;
    st.keyN = n;
    st.keyM = m;
  }
}

void ChebFit(double* work, int p, int& n, int nfar, double factor, int& ok, int mode, int& i1, int& c1,
             int& i2, int& c2, int& i3, ChebFitFunction fn) {
  const double nodes = factor * n;
  if (!(nodes < 2147483647.0)) {
    ok = 0;
    return;
  }
  const int m = static_cast<int>(nodes);
  const float cap = static_cast<float>(p) * static_cast<float>(p);
  if (cap < 2.0f * m + 2.0f * (n + 1) || cap < 2.0f * n + 1.0f || m < n || n < 1) {
    ok = 0;
    return;
  }
  const int n0 = n;
  ChebFitCore(work, work + (n0 + 1), work + (2 * n0 + 2), work + (2 * n0 + 2 + m), n, m, 1, 1, ok, mode, fn);

  i1 = 1;
  c1 = n + 1;
  i2 = n + 2;
  c2 = n;
  i3 = 2 * n + 2;

  const double* a = work;  // a(0..n)
  for (int j = 0; j <= n - 1; ++j) {
    double s = 0.0;
    for (int i = 1; j + i <= n; i += 2) s += a[j + i] / i;
    work[n + 1 + j] = 2.0 * s;
  }
  // The far-field block stops at the workspace's end.
  const long room = static_cast<long>(p) * p - (2L * n + 1);
  const long count = nfar < room ? nfar : room;
  for (long cc = 0; cc < count; ++cc) {
    double s = 0.0;
    for (long k = cc % 2; k <= n; k += 2) s += a[k] / static_cast<double>(cc + k + 1);
    work[2 * n + 1 + cc] = -2.0 * s;
  }
}

}  // namespace engine
