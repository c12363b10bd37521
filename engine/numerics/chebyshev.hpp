// Chebyshev tables and the Chebyshev line-doublet kernels.
//
// Term n (1 <= n <= 100) is the Chebyshev polynomial T(n-1) of degree n - 1. For each term the
// tables hold, filled once per process on demand by ChebTables:
//   power row:     coefficients of T(n-1) by ascending power (entries 1..n);
//   polynomial-part row: q(Z) = integral_-1^1 (T(x) - T(Z))/(x - Z) dx by ascending power (1..n-1);
//   far-field row: f(c) = -integral_-1^1 x^c T(x) dx, c = 0..1049 (entry c+1), so that
//                  integral_-1^1 T(x)/(x - Z) dx = sum_k f(k-1) Z^-k for |Z| > 1.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Table routines
//   [SECTION] Line-doublet kernels
#pragma once

#include "engine/numerics/polynomial.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Tables
inline constexpr int kChebMaxTerms = 100;     // term indices 1..100 (degrees 0..99)
inline constexpr int kChebMaxFarTerms = 1050; // far-field coefficients per term
inline constexpr int kChebFarRequestLimit = 1049;  // a larger far-field request is lowered to 1050

struct ChebyshevTablesData {
  // Working rows of the recurrence (T(k-1) and T(k)); two spare entries for the clean-up step.
  Table1<double, kChebMaxTerms + 2> prev;
  Table1<double, kChebMaxTerms + 2> cur;
  Table1<Table1<double, kChebMaxTerms>, kChebMaxTerms> power;
  Table1<Table1<double, kChebMaxTerms>, kChebMaxTerms> polyPart;
  Table1<Table1<double, kChebMaxFarTerms>, kChebMaxTerms> farField;
  Table1<Lf, kChebMaxTerms> filled;
};
// Zero at start; filled term by term by ChebTables at set-up, before the field is evaluated, which
// only reads it; never cleared (a model reset keeps it).
// Evaluation cache of numerics/chebyshev.cpp.
extern ChebyshevTablesData ChebyshevTables;

// [SECTION] Table routines

// c(1..n) := coefficients of T(n-1) by ascending power. n > 100 ends in the fatal stop.
void tpolycoef(double* c, int n);

// Fills the three rows of term n unless already filled. nfar > 1049 is lowered to 1050 with a
// message; n > 100 is taken as 100 with a message (the caller's n is unchanged).
void ChebTables(int n, int& nfar);

// T(n-1)(Z) from the power row of term n (0 for a term outside 1..100).
Complex ChebEval(int n, const Complex& Z);
inline void ChebEval(Complex& result, int n, const Complex& Z) { result = ChebEval(n, Z); }

// Entry k of row n of the power, polynomial-part and far-field tables; 0 outside the bounds
// (power: k, n <= 100; polynomial part: k, n <= 99; far field: k <= 1050, n <= 100).
void ChebCoef(int n, int k, double& value);
void ChebCoef2(int n, int k, double& value);
void ChebFarCoef(int n, int k, double& value);

// [SECTION] Line-doublet kernels
// F(n, Z) = integral_-1^1 T(x)/(x - Z) dx. Far field (|Z| > R): the series of nfar far-field
// coefficients. Near field: Q + P L(Y), P = T(Z), Q = q(Z), L(Y) = log((Y-1)/(Y+1)) with Y = Z, or
// Y = Z + 4 tol i for a point within tol of the element's line and of one of its end points.
// Term n's rows must be filled (ChebTables); nfar <= 1050.
void DbChebKernel(Complex& F, int n, const Complex& Z, double tol, double R, int nfar);
// dF/dZ by the same rules.
void DbChebKernelDis(Complex& W, int n, const Complex& Z, double tol, double R, int nfar);

// out(k) = -integral_-1^1 x^k p(x) dx, k = 0..m-1, for p(x) = sum_{j=0..n-1} a(j) x^j.
void PolyMoments(int n, int m, const Complex* a, Complex* out);

}  // namespace engine
