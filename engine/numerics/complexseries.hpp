// Complex helpers and series recursions shared by the element families: the single-precision local
// coordinate of a line element, far-field (Laurent) and near-field (Taylor) coefficients of a line
// element with polynomial strength, a power series raised to a real power and its logarithm, and
// binomial coefficient rows.
//
// Arrays are passed as a pointer to their first entry. The expansion routines read s, b, work and
// out 1-based (first coefficient in entry 1); the series recursions and binomial rows index by
// power, c(0) being the first entry.
#pragma once

#include "engine/numerics/polynomial.hpp"

namespace engine {

// Z = (2z - z1 - z2)/(z2 - z1): numerator and z2 - z1 formed in single precision, the quotient in
// double precision by the conjugate, the result rounded to single precision.
void ZLocal(ComplexS& Z, const ComplexS& z, const ComplexS& z1, const ComplexS& z2);

// Far-field expansion about zc in powers of R/(z - zc) of a line element z1..z2 whose strength has
// the M coefficients s: out(1) = out(2) = 0, out(k) = F sum_{i=1..M} s(i) c(k+i-3), k = 3..N, with
// c(j) = (w1^j - w2^j)/j, wj = (zj - zc)/R. work (N entries) receives c(1..N); the further c(j),
// j = N+1..N+M-3, are formed as further powers without being stored. x is not read.
void LineFarFieldCoefs(int N, int M, const Complex* s, const Complex& x, const Complex& F,
                       const Complex& zc, const Complex& z1, const Complex& z2, Complex* out,
                       double R, Complex* work);

// Near-field expansion about zc in powers of (z - zc)/R: work(k) = ((z1-zc)^-k - (z2-zc)^-k)/k,
// L = log((Zc-1)/(Zc+1)) at the centre's local coordinate, rounded to single precision;
// out(1) = F (b(1) + s(1) L); out(K+1) = F R^K u(K), K = 1..N-1. work holds N entries.
void LineLocalCoefs(int N, int M, const Complex* s, const Complex* b, const Complex& F,
                    const Complex& zc, const Complex& z1, const Complex& z2, Complex* out, double R,
                    Complex* work);
// Name used by the area elements.
inline void LineTaylorCoef(int N, int k, const Complex* P, const Complex* Q, const Complex& factor,
                           const Complex& z0, const Complex& a, const Complex& b, Complex* out,
                           double R, Complex* work) {
  LineLocalCoefs(N, k, P, Q, factor, z0, a, b, out, R, work);
}

// c(0..n-1): coefficients of (1 + a(1) x + ... + a(m-1) x^(m-1))^beta (a(0) not read).
void SeriesPower(double beta, int n, int m, const double* a, double* c);
// c(0..n-1): coefficients of log(1 + a(1) x + a(2) x^2 + ...) (a(0) not read; c(1) is written
// even for n < 2, so c holds at least two entries).
void SeriesLog(int n, const double* a, double* c);

// c(0..n): coefficients of (1 + x t)^n (sign = 1) or (1 - x t)^n (other sign) in t.
void BinomialPowers(int n, int sign, double* c, double x);
// c(0..n): the first n + 1 coefficients of (1 + t)^beta (sign = 1) or (1 - t)^beta.
void BinomialSeries(double beta, int sign, int n, double* c);

}  // namespace engine
