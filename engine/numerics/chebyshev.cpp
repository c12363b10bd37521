// Chebyshev tables and line-doublet kernels (see chebyshev.hpp).
#include "engine/numerics/chebyshev.hpp"

#include <cmath>
#include <string>

#include "engine/numerics/messages.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

// Builds coefficient rows for Chebyshev polynomials and evaluates their line integrals and
// derivatives from them. ChebTables runs the recurrence for one term, derives the other two rows
// from the power row and then marks the term filled; the kernels and coefficient readers only read
// these rows, so the table call for a term must come first. ChebTables and tpolycoef share the
// working rows prev and cur, so their calls must not overlap. PolyMoments applies the far-field
// sum to a caller's polynomial and needs no tables.
ChebyshevTablesData ChebyshevTables;

namespace {

// The recurrence T(k+1) = 2x T(k) - T(k-1) on the working rows; c(1..n) := T(n-1), n <= 100.
void ChebRecurrence(double* c, int n) {
  auto& prev = ChebyshevTables.prev;
  auto& cur = ChebyshevTables.cur;
  if (n == 1) {
    c[0] = 1.0;
    return;
  }
  if (n == 2) {
    c[0] = 0.0;
    c[1] = 1.0;
    return;
  }
  prev(1) = 1.0;
  prev(2) = 0.0;
  prev(3) = 0.0;
  cur(1) = 0.0;
  cur(2) = 1.0;
  for (int k = 2; k <= n - 1; ++k) {
    // At this point cur holds T(k-1) and prev holds T(k-2). For k = 2, cur = x and prev = 1 give c
    // = -1, 0, 2, which is 2x^2 - 1.
    c[0] = -prev(1);
    for (int i = 1; i <= k; ++i) c[i] = 2.0 * cur(i) - prev(i + 1);
    for (int i = 1; i <= k + 1; ++i) {
      prev(i) = cur(i);
      cur(i) = c[i - 1];
    }
    // T(k-1) has only k entries, but the copy above also took cur(k+1), which may be left over
    // from an earlier call. The next step reads prev up to entry k + 2, so both entries must be
    // zero.
    prev(k + 1) = 0.0;
    prev(k + 2) = 0.0;
  }
}

void ReducedMessage(const char* line1, const char* line2, int value) {
  MessageLines(1).set(line1);
  MessageLines(2).set(std::string(line2) + FmtI(value, 6) + numtext::kFramedEnd);
  TermIo(3, 2);
}

bool TermInRange(int n) { return n >= 1 && n <= kChebMaxTerms; }

// log((Y-1)/(Y+1)), the quotient by the conjugate.
Complex EndLog(const Complex& Y) { return PLog(CDivConj(Y - 1.0, Y + 1.0)); }

// The point at which the near-field logarithm is taken: Z moved by 4 tol i when it lies within
// tol of the element's line and closer than tol to an end point.
Complex LogPoint(const Complex& Z, double tol) {
  if (std::abs(Z.imag()) > tol) return Z;
  if (std::abs(Z.real() - 1.0) >= tol && std::abs(Z.real() + 1.0) >= tol) return Z;
  // With |Im Z| <= tol the moved point lies at least 3 tol above the line, which keeps the
  // logarithm's argument away from 0 and infinity.
  return Z + Complex(0.0, 4.0 * tol);
}

int FarCount(int nfar) {
  if (nfar < 0) return 0;
  return nfar > kChebMaxFarTerms ? kChebMaxFarTerms : nfar;
}

}  // namespace

void tpolycoef(double* c, int n) {
  if (n > kChebMaxTerms) FatalStop(numtext::kTpolyOrderTooLarge);
  if (n < 1) return;
  ChebRecurrence(c, n);
}

void ChebTables(int n, int& nfar) {
  if (nfar > kChebFarRequestLimit) {
    ReducedMessage(numtext::kChebFarLine1, numtext::kChebFarLine2, kChebMaxFarTerms);
    nfar = kChebMaxFarTerms;
  }
  if (n > kChebMaxTerms) {
    ReducedMessage(numtext::kChebOrderLine1, numtext::kChebOrderLine2, kChebMaxTerms);
    n = kChebMaxTerms;
  }
  if (n < 1) return;
  auto& t = ChebyshevTables;
  // The rows are computed at full length whatever nfar was, so a later call with a larger nfar
  // needs no refill.
  if (IsTrue(t.filled(n))) return;

  // Power row: a(j) = coefficient of x^j in T(n-1), at entry j+1.
  ChebRecurrence(t.power(n).begin(), n);
  const auto& a = t.power(n);

  // Polynomial part: q(j) = 2 sum_{i >= j+1, i-j odd, i <= n-1} a(i)/(i-j), j = 0..n-2.
  if (n == 1) {
    t.polyPart(n)(1) = 0.0;
  } else {
    for (int j = 0; j <= n - 2; ++j) {
      double sum = 0.0;
      // For T(2) = 2x^2 - 1, j = 1 takes i = 2 and gives q(1) = 2 * 2/1 = 4, while j = 0 meets
      // only a(1) = 0, so q = 4Z.
      for (int i = j + 1; i <= n - 1; i += 2) sum += a(i + 1) / (i - j);
      t.polyPart(n)(j + 1) = 2.0 * sum;
    }
  }

  // Far field: f(c) = -2 sum_{j+c even, 0 <= j <= n-1} a(j)/(c+j+1), c = 0..1049.
  for (int c = 0; c < kChebMaxFarTerms; ++c) {
    double sum = 0.0;
    // Odd powers integrate to zero over [-1, 1], so j starts at the parity of c. For T(2) and c =
    // 0 the sum is -1/1 + 2/3 = -1/3 and the entry is 2/3.
    for (int j = c % 2; j <= n - 1; j += 2) sum += a(j + 1) / (c + j + 1);
    t.farField(n)(c + 1) = -2.0 * sum;
  }
  t.filled(n) = kTrue;
}

Complex ChebEval(int n, const Complex& Z) {
  if (!TermInRange(n)) return Complex(0.0, 0.0);
  Complex v;
  HornerZD(v, n, ChebyshevTables.power(n).begin(), Z);
  return v;
}

void ChebCoef(int n, int k, double& value) {
  value = (n >= 1 && k >= 1 && n <= kChebMaxTerms && k <= kChebMaxTerms) ? ChebyshevTables.power(n)(k)
                                                                         : 0.0;
}

void ChebCoef2(int n, int k, double& value) {
  const int limit = kChebMaxTerms - 1;
  value = (n >= 1 && k >= 1 && n <= limit && k <= limit) ? ChebyshevTables.polyPart(n)(k) : 0.0;
}

void ChebFarCoef(int n, int k, double& value) {
  value = (n >= 1 && k >= 1 && n <= kChebMaxTerms && k <= kChebMaxFarTerms)
              ? ChebyshevTables.farField(n)(k)
              : 0.0;
}

void DbChebKernel(Complex& F, int n, const Complex& Z, double tol, double R, int nfar) {
  if (!TermInRange(n)) {
    F = Complex(0.0, 0.0);
    return;
  }
  auto& t = ChebyshevTables;
  const double r2 = Z.real() * Z.real() + Z.imag() * Z.imag();
  if (r2 > R * R) {
    const Complex w = CDivConj(Complex(1.0, 0.0), Z);
    Complex s;
    HornerZD(s, FarCount(nfar), t.farField(n).begin(), w);
    F = CMul(w, s);
    return;
  }
  Complex P, Q;
  HornerZD(P, n, t.power(n).begin(), Z);
  HornerZD(Q, n - 1, t.polyPart(n).begin(), Z);
  // Only the logarithm uses the moved point; P and Q stay at Z.
  F = Q + CMul(P, EndLog(LogPoint(Z, tol)));
}

void DbChebKernelDis(Complex& W, int n, const Complex& Z, double tol, double R, int nfar) {
  if (!TermInRange(n)) {
    W = Complex(0.0, 0.0);
    return;
  }
  auto& t = ChebyshevTables;
  const double r2 = Z.real() * Z.real() + Z.imag() * Z.imag();
  if (r2 > R * R) {
    LaurentZDeriv(W, FarCount(nfar), t.farField(n).begin(), Z);
    return;
  }
  Complex P, dP, dQ;
  HornerZD(P, n, t.power(n).begin(), Z);
  HornerZDeriv(dP, n, t.power(n).begin(), Z);
  HornerZDeriv(dQ, n - 1, t.polyPart(n).begin(), Z);
  const Complex Y = LogPoint(Z, tol);
  const Complex one(1.0, 0.0);
  const Complex dLog = CDivConj(one, Y - 1.0) - CDivConj(one, Y + 1.0);
  W = dQ + CMul(P, dLog) + CMul(dP, EndLog(Y));
}

void PolyMoments(int n, int m, const Complex* a, Complex* out) {
  // out is cleared before a is read, so the two arrays must not overlap.
  for (int k = 0; k < m; ++k) out[k] = Complex(0.0, 0.0);
  for (int k = 0; k < m; ++k) {
    Complex sum(0.0, 0.0);
    for (int j = k % 2; j <= n - 1; j += 2) sum += a[j] / static_cast<double>(k + j + 1);
    out[k] = -2.0 * sum;
  }
}

}  // namespace engine
