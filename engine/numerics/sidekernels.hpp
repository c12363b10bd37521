// Closed-form kernels of the integrals along a polygon side, in the side's local coordinate (the
// side mapped onto the real segment from -1 to 1): the algebra that turns series of modified Bessel
// functions of the distance into near-field polynomials and far-field series of the well area
// elements and Bessel wells (the module also called WarelKernel).
//
// Z is the local coordinate of a fixed point, conj(Z) its mirror image in the side's line, t the
// coordinate of a point of the side; |t - Z|^2 = t^2 - 2 Re(Z) t + |Z|^2. Arrays are indexed from 0
// by the power they carry (lowest power first); complex values are double precision. Each routine
// writes exactly the outputs named and nothing else: a caller's 14th slot after a 13-coefficient
// result keeps its content. No state, no shared data, no failure report.
//
// Sizes: distance series 7 reals; side polynomial 13 reals; quotient polynomial 13 reals; complex
// polynomial 14; short moments 13 and long moments 27 complex; log moments 27 complex.
//
// The factors 1/(k + 1) and 2/(k + 1) of the integrals are the single-precision numbers nearest to
// seven-digit decimals (0.3333333, 0.09090909, ...) widened to double; the log moments use the
// seven-digit decimals themselves as doubles. Results therefore differ from the exact integrals in
// the seventh digit, as the stored models' numbers do.
//
// Index:
//   [SECTION] Polynomial kernels
//   [SECTION] Moment kernels
//   [SECTION] Log moments
#pragma once

#include <complex>

namespace engine {

using SideComplex = std::complex<double>;

// [SECTION] Polynomial kernels

// p(t) = sum_n a_n |t - Z|^(2n), n = 0..6, expanded in powers of t: p[0..12].
// Also called WarelKernel.
void DistSeriesPoly(const SideComplex& Z, const double* a, double* p);
// F = sum_k c_k p_k Z^(k+1), k = 0..12, c_k = 1/(k + 1) as above: the antiderivative of P at Z that
// vanishes at 0. Also called WarelKernelIntegral.
void PolyIntegralZ(const SideComplex& Z, const double* p, SideComplex& F);
// G = K sum_k W_k p_k conj(Z)^(k+1), W_k = 360360/(k + 1), K = 2.775003e-6 in single precision:
// the antiderivative at conj(Z), 1.0000000596 times the exact one; computed on its own, not as the
// conjugate of PolyIntegralZ. Also called WarelKernelCompanion (with PolyQuotientSum).
void PolyIntegralConj(const SideComplex& Z, const double* p, SideComplex& G);
// q[0..12]: the coefficients of [F(Z) - F(t)]/(Z - t) + [F(conj Z) - F(t)]/(conj Z - t), F the
// antiderivative of P: q_k = e_k p_k + sum_{n>k} c_n p_n 2 Re(Z^(n-k)), e_k = 2/(k + 1) as above.
void PolyQuotientSum(const SideComplex& Z, const double* p, double* q);

// [SECTION] Moment kernels

// r[0..12], r_k = sum_{j=0}^{12-k} A_(j+k+1) b_j (A_0 not read): the regular part of the
// Cauchy-type integral of A w for the moments b_j of w. Also called WarelCauchyPart.
void MomentQuotient(SideComplex* r, const SideComplex* A, const SideComplex* b);
// r[0..13], r_k = sum_{i=0}^{13} A_i b_(i+k): the far-field moments of A w.
// Also called WarelDensityMoments.
void MomentProduct(SideComplex* r, const SideComplex* A, const SideComplex* b);
// d[0..13], d_k = sum_{j>=k} C(j, k) s^(j-k) c_j: c re-expanded about the real point s.
// Also called WarelShiftSeries.
void PolyShift(SideComplex* d, double s, const SideComplex* c);

// [SECTION] Log moments

// out[n] = integral from c to w of t^n log(t - Z) dt, n = 0..26, principal logarithm with log(t - Z)
// formed from (t - Re Z, 0 - Im Z), so a real Z inside the segment takes the argument +pi to its left.
// Each moment from its own closed form
//   F_n(t) = g_n (t^(n+1) - Z^(n+1)) log(t - Z) - sum_{k=0}^{n} g(n,k) Z^(n-k) t^(k+1),  I_n = F_n(w) - F_n(c),
// g_n = 1/(n + 1), g(n,k) = 1/((n + 1)(k + 1)) rounded to seven significant digits. Far from the
// segment the closed form cancels (relative error about 1e-7 |Z|^(n+1) / |I_n|). Z equal to c or w
// gives not-a-number. Also called WarelLogMoments.
void LogMoments(SideComplex* out, const SideComplex& Z, double c, double w);

}  // namespace engine
