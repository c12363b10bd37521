// Leakage modes of a well in a stack of one to four layers: the layer matrix, its eigenvalues and
// mode vectors in closed form, the mode amplitudes from the well's discharge and radius, and the
// leakage strengths through the top and bottom of every row.
//
// Rows 1..n from the top; A(i, j) = 1/(T(i) c(j)), T = k H. The layer matrix M acts on the rows'
// discharge potentials: semi-confined, it is the tridiagonal coupling of all n rows; confined, its
// zero-eigenvalue mode (heads equal, discharge in proportion to T) is split off and M is the matrix
// of rows 1..n-1 with row n eliminated as minus the sum of the others. Double precision; the
// workspace is module data, overwritten by every call (not reentrant).
#include <cmath>
#include <complex>

#include "engine/numerics/bessel.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

namespace {

using Cplx = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

struct MwData {
  Table1<double, 4> k{}, H{}, c{};
  Table2<double, 4, 4> A{}, M{}, E{}, B{}, S{};
  Table1<double, 4> lambda{}, K{}, rhs{}, a{}, u{}, w{};
};
// Work storage of one well's mode computation at its input, on the engine's thread only.
MwData Mw;

// Determinant of the leading order x order block of B (order 1..4), by expansion along row 1.
double Det(const Table2<double, 4, 4>& b, int order) {
  if (order == 1) return b(1, 1);
  if (order == 2) return b(1, 1) * b(2, 2) - b(1, 2) * b(2, 1);
  double sum = 0.0;
  for (int j = 1; j <= order; ++j) {
    Table2<double, 4, 4> minor{};
    for (int r = 2; r <= order; ++r) {
      int cc = 0;
      for (int col = 1; col <= order; ++col) {
        if (col == j) continue;
        minor(r - 1, ++cc) = b(r, col);
      }
    }
    const double sign = (j % 2 == 1) ? 1.0 : -1.0;
    sum += sign * b(1, j) * Det(minor, order - 1);
  }
  return sum;
}

void Eigenvalues(int order) {
  auto& M = Mw.M;
  auto& lam = Mw.lambda;
  if (order == 1) {
    lam(1) = M(1, 1);
  } else if (order == 2) {
    const double t = M(1, 1) + M(2, 2);
    const double d = M(1, 1) * M(2, 2) - M(1, 2) * M(2, 1);
    // Distinct real eigenvalues; a rounding below zero counts as a double root.
    const double r = std::sqrt(std::fmax(0.0, t * t - 4.0 * d));
    lam(1) = (t + r) / 2.0;
    lam(2) = (t - r) / 2.0;
  } else if (order == 3) {
    const double a2 = -(M(1, 1) + M(2, 2) + M(3, 3));
    const double a1 = M(1, 1) * (M(2, 2) + M(3, 3)) + M(2, 2) * M(3, 3) - M(2, 3) * M(3, 2) - M(1, 2) * M(2, 1);
    const double a0 = M(1, 1) * (M(2, 3) * M(3, 2) - M(2, 2) * M(3, 3)) + M(1, 2) * (M(2, 1) * M(3, 3) - M(2, 3) * M(3, 1));
    const Cplx P(-a2 * a2 * a2 / 27.0 + a1 * a2 / 6.0 - a0 / 2.0, 0.0);
    const Cplx D(a1 * a1 * (4.0 * a1 - a2 * a2) - 18.0 * a2 * a1 * a0 + 27.0 * a0 * a0 + 4.0 * a2 * a2 * a2 * a0, 0.0);
    const double sqrt3 = std::sqrt(3.0);
    const Cplx R = sqrt3 * std::sqrt(D) / 18.0;
    const Cplx c1 = std::pow(P + R, 1.0 / 3.0);
    const Cplx c2 = std::pow(P - R, 1.0 / 3.0);
    const Cplx sum = c1 + c2;
    const Cplx diff = c1 - c2;
    lam(1) = sum.real() - a2 / 3.0;
    lam(2) = -a2 / 3.0 - sum.real() / 2.0 - sqrt3 / 2.0 * diff.imag();
    lam(3) = -a2 / 3.0 - sum.real() / 2.0 + sqrt3 / 2.0 * diff.imag();
  } else {
    // Characteristic polynomial of the tridiagonal M: l^4 + b3 l^3 + b2 l^2 + b1 l + b0.
    const double m11 = M(1, 1), m22 = M(2, 2), m33 = M(3, 3), m44 = M(4, 4);
    const double p12 = M(1, 2) * M(2, 1), p23 = M(2, 3) * M(3, 2), p34 = M(3, 4) * M(4, 3);
    const double b3 = -(m11 + m22 + m33 + m44);
    const double b2 = (m11 * m22 - p12) + m11 * m33 + m11 * m44 + (m22 * m33 - p23) + m22 * m44 + (m33 * m44 - p34);
    const double d123 = m11 * (m22 * m33 - p23) - p12 * m33;
    const double d124 = (m11 * m22 - p12) * m44;
    const double d134 = m11 * (m33 * m44 - p34);
    const double d234 = m22 * (m33 * m44 - p34) - p23 * m44;
    const double b1 = -(d123 + d124 + d134 + d234);
    const double b0 = (m11 * m22 - p12) * (m33 * m44 - p34) - m11 * p23 * m44;
    const double p = b2 - 3.0 * b3 * b3 / 8.0;
    const double q = (b3 * b3 * b3 - 4.0 * b3 * b2 + 8.0 * b1) / 8.0;
    const double delta1 = 2.0 * b2 * b2 * b2 - 9.0 * b3 * b2 * b1 + 27.0 * b3 * b3 * b0 + 27.0 * b1 * b1 - 72.0 * b2 * b0;
    // Discriminant of the quartic.
    const double disc = 256.0 * b0 * b0 * b0 - 192.0 * b3 * b1 * b0 * b0 - 128.0 * b2 * b2 * b0 * b0 +
                        144.0 * b2 * b1 * b1 * b0 - 27.0 * b1 * b1 * b1 * b1 + 144.0 * b3 * b3 * b2 * b0 * b0 -
                        6.0 * b3 * b3 * b1 * b1 * b0 - 80.0 * b3 * b2 * b2 * b1 * b0 + 18.0 * b3 * b2 * b1 * b1 * b1 +
                        16.0 * b2 * b2 * b2 * b2 * b0 - 4.0 * b2 * b2 * b2 * b1 * b1 -
                        27.0 * b3 * b3 * b3 * b3 * b0 * b0 + 18.0 * b3 * b3 * b3 * b2 * b1 * b0 -
                        4.0 * b3 * b3 * b3 * b1 * b1 * b1 - 4.0 * b3 * b3 * b2 * b2 * b2 * b0 +
                        b3 * b3 * b2 * b2 * b1 * b1;
    const Cplx root = 3.0 * std::sqrt(3.0) * std::sqrt(Cplx(-disc, 0.0));
    const Cplx q1 = std::pow((Cplx(delta1, 0.0) + root) / 2.0, 1.0 / 3.0);
    const Cplx q2 = std::pow((Cplx(delta1, 0.0) - root) / 2.0, 1.0 / 3.0);
    const Cplx S = 0.5 * std::sqrt(Cplx(-2.0 * p / 3.0, 0.0) + (q1 + q2) / 3.0);
    const Cplx inner = -4.0 * S * S - 2.0 * p;
    const Cplx plus = 0.5 * std::sqrt(inner - q / S);
    const Cplx minus = 0.5 * std::sqrt(inner + q / S);
    lam(1) = (-b3 / 4.0 + S + plus).real();
    lam(2) = (-b3 / 4.0 + S - plus).real();
    lam(3) = (-b3 / 4.0 - S + minus).real();
    lam(4) = (-b3 / 4.0 - S - minus).real();
  }
}

}  // namespace

void WarelModeCoefficients(std::int32_t n, std::int32_t q, Lf confined, double Q, double rw, double, double,
                           const double* k, const double* H, const double* c, double* s, double* top,
                           double* bottom) {
  const bool closed = IsTrue(confined);
  if (n < 1 || n > kWaMaxPerSystem) return;
  if (closed && n == 1) return;
  auto Top = [top](int i, int j) -> double& { return top[(i - 1) + 4 * (j - 1)]; };
  auto Bottom = [bottom](int i, int j) -> double& { return bottom[(i - 1) + 4 * (j - 1)]; };

  // Step 1: working copies and A.
  for (int i = 1; i <= 4; ++i) {
    Mw.k(i) = k[i - 1];
    Mw.H(i) = H[i - 1];
    Mw.c(i) = c[i - 1];
  }
  if (closed && Mw.c(1) == 0.0) Mw.c(1) = 1.0;
  Mw.A.fill(0.0);
  Mw.M.fill(0.0);
  Mw.E.fill(0.0);
  Mw.B.fill(0.0);
  Mw.S.fill(0.0);
  Mw.lambda.fill(0.0);
  Mw.K.fill(0.0);
  Mw.rhs.fill(0.0);
  Mw.a.fill(0.0);
  Mw.u.fill(0.0);
  Mw.w.fill(0.0);
  auto& A = Mw.A;
  auto& M = Mw.M;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A(i, j) = 1.0 / (Mw.k(i) * Mw.H(i) * Mw.c(j));

  // Step 2: the layer matrix of order m.
  const int m = closed ? n - 1 : n;
  if (!closed) {
    for (int i = 1; i < n; ++i) {
      M(i, i) = A(i, i) + A(i, i + 1);
      M(i, i + 1) = -A(i + 1, i + 1);
      M(i + 1, i) = -A(i, i + 1);
    }
    M(n, n) = A(n, n);
  } else if (n == 2) {
    M(1, 1) = A(1, 2) + A(2, 2);
  } else if (n == 3) {
    M(1, 1) = A(1, 2);
    M(1, 2) = -A(2, 2);
    M(2, 1) = A(3, 3) - A(1, 2);
    M(2, 2) = A(2, 2) + A(2, 3) + A(3, 3);
  } else {
    M(1, 1) = A(1, 2);
    M(1, 2) = -A(2, 2);
    M(2, 1) = -A(1, 2);
    M(2, 2) = A(2, 2) + A(2, 3);
    M(2, 3) = -A(3, 3);
    M(3, 1) = A(4, 4);
    M(3, 2) = A(4, 4) - A(2, 3);
    M(3, 3) = A(3, 3) + A(3, 4) + A(4, 4);
  }

  // Step 3: discharge fractions T(i) / sum T (confined only).
  if (closed) {
    auto& u = Mw.u;
    u(1) = 1.0;
    u(2) = A(1, 2) / A(2, 2);
    u(3) = (n >= 3) ? A(1, 2) * A(2, 3) / (A(2, 2) * A(3, 3)) : 0.0;
    u(4) = (n >= 4) ? u(3) * A(3, 4) / A(4, 4) : 0.0;
    const double total = u(1) + u(2) + u(3) + u(4);
    for (int i = 1; i <= 4; ++i) Mw.w(i) = u(i) / total;
  }

  // Steps 4 and 5: eigenvalues and mode vectors (first entry 1).
  Eigenvalues(m);
  auto& E = Mw.E;
  for (int j = 1; j <= m; ++j) {
    const double l = Mw.lambda(j);
    E(1, j) = 1.0;
    if (m >= 2) E(2, j) = (l - M(1, 1)) / M(1, 2);
    if (m >= 3) E(3, j) = (l - M(2, 2)) * (l - M(1, 1)) / (M(1, 2) * M(2, 3)) - M(2, 1) / M(2, 3);
    if (m >= 4) {
      // When the eigenvalue meets M(4,4) (rows of equal properties), E(3) vanishes with the divisor
      // and the last entry follows from row 3 of M instead.
      if (std::fabs(l - M(4, 4)) > 1e-6 * std::fabs(M(4, 4)))
        E(4, j) = M(4, 3) * E(3, j) / (l - M(4, 4));
      else
        E(4, j) = ((l - M(3, 3)) * E(3, j) - M(3, 2) * E(2, j)) / M(3, 4);
    }
  }

  // Step 6: mode roots and Bessel values at the well radius.
  for (int j = 1; j <= m; ++j) {
    s[j - 1] = std::sqrt(std::fabs(Mw.lambda(j)));
    double x = rw * s[j - 1];
    Mw.K(j) = BESSK1(x);
  }

  // Step 7: the coefficient system, solved by Cramer's rule. Every row is the radial discharge of
  // its layer at the well radius (the modes' s K1(rw s) a E against the share w f of the
  // logarithm), so that the amplitudes are potentials in every row, not only in the well's.
  const double f = Q / (kTwoPi * rw);
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) Mw.B(i, j) = Mw.K(j) * s[j - 1] * E(i, j);
    Mw.rhs(i) = (i == q) ? (Mw.w(i) - 1.0) * f : Mw.w(i) * f;
  }
  if (m == 1) {
    Mw.a(1) = Mw.rhs(1) / Mw.B(1, 1);
  } else {
    const double det = Det(Mw.B, m);
    for (int j = 1; j <= m; ++j) {
      Table2<double, 4, 4> bj = Mw.B;
      for (int i = 1; i <= m; ++i) bj(i, j) = Mw.rhs(i);
      Mw.a(j) = Det(bj, m) / det;
    }
  }

  // Steps 8 and 9: row strengths, then the leakage through tops and bottoms.
  for (int j = 1; j <= m; ++j) {
    for (int i = 1; i <= m; ++i) Mw.S(i, j) = -kTwoPi * Mw.a(j) * E(i, j);
    if (closed) {
      double sum = 0.0;
      for (int i = 1; i <= n - 1; ++i) sum += Mw.S(i, j);
      Mw.S(n, j) = -sum;
    }
    Top(n, j) = Mw.S(n, j);
    for (int i = n - 1; i >= 1; --i) {
      Bottom(i, j) = -Top(i + 1, j);
      Top(i, j) = Mw.S(i, j) + Top(i + 1, j);
    }
  }
}

}  // namespace engine
