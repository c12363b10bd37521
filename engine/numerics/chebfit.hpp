// Chebyshev fit: a function of a complex argument, sampled on [-1, 1], approximated by a polynomial
// of degree n fitted by least squares at Chebyshev nodes and constrained to reproduce the function at
// both ends; then the quantities the line-element kernels need (power coefficients, the polynomial
// part of its Cauchy integral over [-1, 1], its far-field coefficients).
//
// The factorised system is kept between calls (cache key: constraint flags, n, m), so that repeated
// fits of one size cost the samples, the sums and one product with the stored inverse.
#pragma once

#include "engine/numerics/polynomial.hpp"

namespace engine {

inline constexpr int kChebFitMaxDegree = 40;                    // a higher degree is lowered to 40
inline constexpr int kChebFitMaxSystem = kChebFitMaxDegree + 3; // unknowns c(0..n) and two multipliers

// The fitted function: value := fn(z), z = x + 0i.
using ChebFitFunction = void (*)(Complex& value, const Complex& z);

// Fits the real part (mode 1) or the imaginary part (other modes) of fn with m = trunc(factor n)
// nodes into work (capacity p^2, read 1-based):
//   work(1..n+1)            power coefficients a(0..n)          (i1 = 1, c1 = n + 1)
//   work(n+2..2n+1)         polynomial part q(0..n-1)           (i2 = n + 2, c2 = n)
//   work(2n+2..2n+1+nfar)   far-field coefficients F(0..nfar-1) (i3 = 2n + 2)
// ok := 0 without output when the workspace is too small for the fit, m < n or n < 1. n is lowered
// to 40 when larger (the caller's variable changes). The far-field block is cut at the capacity.
void ChebFit(double* work, int p, int& n, int nfar, double factor, int& ok, int mode, int& i1, int& c1,
             int& i2, int& c2, int& i3, ChebFitFunction fn);

// The fit itself: a(0..n) power and c(0..n) Chebyshev coefficients, x(1..m) the nodes and f(1..m)
// the samples; left/right = 1 constrain the fit at x = -1 / +1. ok := 1 on success (also when the
// stored factorisation is reused), 0 for a singular system (the previous a, c and cache are kept).
void ChebFitCore(double* a, double* c, double* x, double* f, int& n, int m, int left, int right, int& ok,
                 int mode, ChebFitFunction fn);

// Inverse of the n x n matrix A (n <= 43; entry (i, j), 1-based, at A[(i-1) + (j-1)*43]) by
// Gram-Schmidt and back substitution into Ainv (same layout); ok := 1, or 0 when a column norm or a
// diagonal element falls below 1e-50 (Ainv then unchanged).
void ChebFitInvert(const double* A, double* Ainv, int n, int& ok);

}  // namespace engine
