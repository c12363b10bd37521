// Complex helpers and series recursions (see complexseries.hpp).
#include "engine/numerics/complexseries.hpp"

#include "engine/numerics/precision.hpp"

namespace engine {

// Computes expansion coefficients for line elements and for real power series, keeping no state
// between calls. ZLocal maps z1 to -1 and z2 to +1, so the ends must differ. The two line routines
// first fill the caller's work array from powers of the end points relative to zc, then combine it
// with the strength coefficients. The real series routines build each coefficient from earlier
// ones in ascending order.
void ZLocal(ComplexS& Z, const ComplexS& z, const ComplexS& z1, const ComplexS& z2) {
  const ComplexS num = 2.0f * z - z1 - z2;
  const ComplexS den = z2 - z1;
  const Complex q = CDivConj(Widen(num), Widen(den));
  Z = Narrow(q);
}

void LineFarFieldCoefs(int N, int M, const Complex* sFirst, const Complex& /*x*/, const Complex& F,
                       const Complex& zc, const Complex& z1, const Complex& z2, Complex* outFirst,
                       double R, Complex* workFirst) {
  const Ref1<const Complex> s{sFirst, M};
  const Ref1<Complex> out{outFirst, N};
  const Ref1<Complex> work{workFirst, N};
  const Complex w1 = (z1 - zc) / R;
  const Complex w2 = (z2 - zc) / R;
  Complex p1(1.0, 0.0);
  Complex p2(1.0, 0.0);
  for (int k = 1; k <= N; ++k) {
    p1 = CMul(p1, w1);
    p2 = CMul(p2, w2);
    work(k) = (p1 - p2) / static_cast<double>(k);
  }
  // c(j) for j beyond N: the powers continued from w^N, multiplication by multiplication.
  auto c = [&](int j) -> Complex {
    if (j <= N) return work(j);
    Complex q1 = p1;
    Complex q2 = p2;
    for (int k = N + 1; k <= j; ++k) {
      q1 = CMul(q1, w1);
      q2 = CMul(q2, w2);
    }
    return (q1 - q2) / static_cast<double>(j);
  };
  if (N >= 1) out(1) = Complex(0.0, 0.0);
  if (N >= 2) out(2) = Complex(0.0, 0.0);
  for (int k = 3; k <= N; ++k) {
    Complex sum(0.0, 0.0);
    // The smallest index is 1, at k = 3 and i = 1, so work is not read below its first entry.
    for (int i = 1; i <= M; ++i) sum += CMul(s(i), c(k + i - 3));
    out(k) = CMul(F, sum);
  }
}

void LineLocalCoefs(int N, int M, const Complex* s, const Complex* b, const Complex& F,
                    const Complex& zc, const Complex& z1, const Complex& z2, Complex* out, double R,
                    Complex* workFirst) {
  const Ref1<Complex> work{workFirst, N};
  const Complex d1 = z1 - zc;
  const Complex d2 = z2 - zc;
  Complex q1(1.0, 0.0);
  Complex q2(1.0, 0.0);
  for (int k = 1; k <= N; ++k) {
    // zc must not coincide with an end point, since d1 or d2 would then be zero.
    q1 = q1 / d1;
    q2 = q2 / d2;
    work(k) = (q1 - q2) / static_cast<double>(k);
  }
  const Complex Zc = (2.0 * zc - z1 - z2) / (z2 - z1);
  const Complex Ld = PLog((Zc - 1.0) / (Zc + 1.0));
  const Complex L = Widen(Narrow(Ld));
  if (N < 1) return;
  out[0] = CMul(F, b[0] + CMul(s[0], L));
  for (int K = 1; K <= N - 1; ++K) {
    Complex u(0.0, 0.0);
    // This bound keeps K - j at 1 or more; the j = K term is the logarithm added below. With M = 3
    // and K = 2, s[0] and s[1] meet work(2) and work(1), and s[2] meets L.
    const int jmax = (M - 1 < K - 1) ? M - 1 : K - 1;
    for (int j = 0; j <= jmax; ++j) u += CMul(s[j], work(K - j));
    if (K < M) u = u + CMul(s[K], L) + b[K];
    out[K] = CMul(F * IPower(R, K), u);
  }
}

void SeriesPower(double beta, int n, int m, const double* a, double* c) {
  c[0] = 1.0;
  if (n < 2) return;
  for (int k = 1; k <= n - 1; ++k) {
    const int jmax = (m - 1 < k) ? m - 1 : k;
    double sum = 0.0;
    // With beta = 2, m = 2 and a(1) = 1 the factors for k = 1, 2, 3 are 2, 1/2 and 0, giving 1, 2,
    // 1, 0 for (1 + x)^2.
    for (int j = 1; j <= jmax; ++j)
      sum += ((beta + 1.0) * j / k - 1.0) * a[j] * c[k - j];
    c[k] = sum;
  }
}

void SeriesLog(int n, const double* a, double* c) {
  c[0] = 0.0;
  c[1] = a[1];
  if (n < 3) return;
  for (int k = 2; k <= n - 1; ++k) {
    double sum = 0.0;
    // The cast keeps j/k from integer division. For a(1) = 1 and a(2) = 0, c(2) = 0 - (1 - 1/2) *
    // 1 * 1 = -1/2.
    for (int j = 1; j <= k - 1; ++j) sum += (1.0 - static_cast<double>(j) / k) * c[k - j] * a[j];
    c[k] = a[k] - sum;
  }
}

void BinomialPowers(int n, int sign, double* c, double x) {
  c[0] = 1.0;
  for (int k = 1; k <= n; ++k) {
    const double t = c[k - 1] * x * (n - k + 1) / k;
    c[k] = (sign == 1) ? t : -t;
  }
}

void BinomialSeries(double beta, int sign, int n, double* c) {
  c[0] = 1.0;
  for (int k = 1; k <= n; ++k) {
    // For a non-negative integer beta the factor is zero at k = beta + 1, and the later
    // coefficients vanish with it.
    const double t = c[k - 1] * (beta - k + 1) / k;
    c[k] = (sign == 1) ? t : -t;
  }
}

}  // namespace engine
