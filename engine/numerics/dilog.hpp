// Complex dilogarithm Li2(z) = sum_{m>=1} z^m/m^2 with its two branch variants, and the segment
// kernels that combine two dilogarithms with logarithm terms and branch-cut corrections for a
// segment lying on the real axis from x1 to x2 (zc the caller's centre, z the evaluation point).
//
// Truncated series: S(N, w) = sum_{m=1..N-1} w^m/m^2, with the term count
// N = trunc(((|w|^2)^2)^2 * f) + 10 for the caller's factor f (at most 10000).
// DilogInit must have run before any other routine here.
//
// Index:
//   [SECTION] Tables and constants
//   [SECTION] Dilogarithm
//   [SECTION] Segment kernels
#pragma once

#include "engine/numerics/polynomial.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Tables and constants
inline constexpr int kDilogTableSize = 10000;  // t(0..9999); bounds the series to 9999 terms

// Series tables shared with the well area elements' series.
struct SeriesScratchData {
  Table1<double, kDilogTableSize, 0> dilog;  // t(0) = 0, t(m) = 1/m^2
};
// Filled at start; DilogInit fills it again (the same values) at set-up; the field evaluation only
// reads it; never cleared.
// Evaluation cache of numerics/dilog.cpp.
extern SeriesScratchData SeriesScratch;

inline constexpr double kPiSquaredOver6 = 1.6449340668482264;
inline constexpr double kPiSquaredOver3 = 3.289868133696453;
inline constexpr double kDilogTwoPi = 6.283185307179586;
inline constexpr double kDilogPiSingle = 3.1415927410125732;  // pi rounded to single precision
inline constexpr float kDilogTiny = 1e-25f;  // compared in extended precision

// [SECTION] Dilogarithm

void DilogInit();
// Term count of the truncated series for argument w and factor f.
int DilogTermCount(const Complex& w, int f);
// S := S(N, w).
void DilogSeries(Complex& S, const Complex& w, int f);
// L := Li2(z); Li2(0) = 0; real z > 1 taken from above the cut (imaginary part +pi ln z).
void Dilog(Complex& L, const Complex& z, int f);
// The same with real z > 1 taken from below the cut (elsewhere the same value as Dilog).
void DilogBelow(Complex& L, const Complex& z, int f);

// [SECTION] Segment kernels

// Dilogarithm of t = (z - zc)/(x - zc) for one end point x, with the branch-cut correction.
// flag (in-out): when TRUE on entry a point within tolI of the axis counts as on it; a point on
// the axis sets it TRUE.
void DilogEnd(Complex& L, const Complex& z, double x, const Complex& zc, int f, Lf& flag, double tolI);

// G = S1 - S2 - l1 + l2 with Sj = DilogEnd at xj, l1 = A log(z - x1) - C^2/2 and
// l2 = B log(z - x2) - D^2/2; within tolR of x1 the logarithm of l1 is dropped, else within tolR of
// x2 that of l2.
void DilogSegment(Complex& G, const Complex& z, const Complex& zc, double x1, double x2,
                  const Complex& A, const Complex& B, const Complex& C, const Complex& D, double tolR,
                  int f, Lf& flag, double tolI);
// The kernel for a point on the segment's line at its first end: log(z - x1) := ln r + i phi/2,
// log(z - x2) := ln|z - x2| + i pi (pi in single precision).
void DilogSegmentOnAxis1(Complex& G, const Complex& z, const Complex& zc, double x1, double x2,
                         const Complex& A, const Complex& B, const Complex& C, const Complex& D, int f,
                         Lf& flag, double tolI, double r, double phi);
// At its second end: log(z - x1) := ln|z - x1|, log(z - x2) := ln r + i (pi - phi/2).
void DilogSegmentOnAxis2(Complex& G, const Complex& z, const Complex& zc, double x1, double x2,
                         const Complex& A, const Complex& B, const Complex& C, const Complex& D, int f,
                         Lf& flag, double tolI, double r, double phi);
// Derivative in z: W = -(A/(z - x1) - B/(z - x2) + H), H = (log((z-x1)/(z-x2)) - A + B)/(z - zc),
// by a twenty-term series when |z - zc| < 0.01.
void DilogSegmentDis(Complex& W, const Complex& z, const Complex& zc, double x1, double x2,
                     const Complex& A, const Complex& B);
// G = (sum_{k=1..20} t^(k-1)/k)/(x - zc), t = (z - zc)/(x - zc).
void LogRatioSeries(Complex& G, const Complex& z, double x, const Complex& zc);

// Names used by the variable-strength area elements.
inline void DilogSegmentStart(Complex& G, const Complex& z, const Complex& zc, double x1, double x2,
                              const Complex& A, const Complex& B, const Complex& C, const Complex& D,
                              int f, Lf& flag, double tolI, double r, double phi) {
  DilogSegmentOnAxis1(G, z, zc, x1, x2, A, B, C, D, f, flag, tolI, r, phi);
}
inline void DilogSegmentEnd(Complex& G, const Complex& z, const Complex& zc, double x1, double x2,
                            const Complex& A, const Complex& B, const Complex& C, const Complex& D,
                            int f, Lf& flag, double tolI, double r, double phi) {
  DilogSegmentOnAxis2(G, z, zc, x1, x2, A, B, C, D, f, flag, tolI, r, phi);
}
inline void DilogSegmentDeriv(Complex& W, const Complex& z, const Complex& zc, double x1, double x2,
                              const Complex& A, const Complex& B) {
  DilogSegmentDis(W, z, zc, x1, x2, A, B);
}

}  // namespace engine
