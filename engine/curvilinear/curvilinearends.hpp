// Curved tips and double tips of curvilinear strings, beside the straight tip: the series of their
// unit functions, their complex potential and discharge, their strength functions and their share
// of the solved totals. Used only inside the curvilinear directory; the family's face declares the
// kinds (CuTipKind, CuGetTipKind).
//
// A curved tip is an end element on its own curve (BIG G) whose strength grows as sqrt(xi) from its
// free end, xi = (1 + lambda_t)/2 along the curve (lambda_t the curve parameter turned so that it
// runs from -1 at the free end): the straight tip's functions sqrt(xi) M(xi), its signs, and the
// joined node's slope per unit arc length. In the chord coordinate x = (1 + Zt)/2 from the free end
// (Zt the element's Z turned the same way, Gt its BIG G) the strength is sqrt(x) N(x) with
// N = S(Zt) M(xi(Zt)), S the series of sqrt(1 + Gt (Zt - 1)) in powers of Zt, so that
//   v = C(Zt) + sqrt(x) N ln((sqrt(x) - 1)/(sqrt(x) + 1))       (|Z| <= 1.3)
//   v = sum X_j Z^-j                                            (|Z| > 1.3)
// with C the regular part (a polynomial in Zt) and the cut moved from the chord onto the curve. The
// series S needs |Gt/(1 - Gt)| below about 0.45: a curved end segment bent more sharply at its
// free end stays a curved element (CuCurvedTipFits). A double tip is the one element of an open
// wall or crack string: its strength vanishes as a square root at both ends,
// sqrt(1 - lambda^2) P(lambda); with B(Z) = that strength over sqrt(1 - Z^2) on the chord expanded as
// sum b_n U_n(Z),
//   v = -pi sum b_n w^(n+1),  w = Z - sqrt(Z^2 - 1)  (|w| <= 1, the other branch between the chord
//                                                     and the curve)
// everywhere. The unknowns are the straight tip's: the free node's slope component (the amplitude
// of the root) and the joined node's two components, and Chebyshev degrees k: a curved tip's are
// the straight tip's x^2 (1 - x)^2 T(k-1)(2x - 1) in xi, a double tip's (1 - lambda^2) T(k-1)(lambda)
// times the root.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/curvilinear/curvilinearinternal.hpp"

namespace engine {

inline constexpr std::int32_t kCuDoubleTipFit = 24;  // most U degrees of a curved double tip beyond its polynomial
inline constexpr std::int32_t kCuEndFarTerms = 30;   // far expansion of a curved tip

// The unit functions of an end element.
enum class CuEndFunction {
  kTotals,   // the solved totals
  kOrder,    // Chebyshev degree k
  kFree,     // curved tip: the free node's slope component
  kJoined1,  // curved tip: the joined node's value
  kJoined2,  // curved tip: the joined node's slope per unit xi
  kStart,    // double tip: the start node's slope component
  kEnd,      // double tip: the end node's slope component
};

// Omega and W = Qx - i Qy of a unit function of curved or double tip e at z (the string's factor
// included). The joined node's slope takes its factor from the caller (CuTipJoinedLength).
std::complex<double> CuEndPotential(const std::complex<double>& z, std::int32_t e, CuEndFunction f, std::int32_t k);
std::complex<double> CuEndDischarge(const std::complex<double>& z, std::int32_t e, CuEndFunction f, std::int32_t k);
// Whether a curved end segment with BIG G (along the string) can be a curved tip at the string's
// start (startTip) or end.
bool CuCurvedTipFits(const std::complex<double>& G, bool startTip);
// Empties this thread's cache of the curved tips (CuClearCaches calls it).
void CuClearEndCaches();
// Arc length per unit xi at the joined node of tip e: L / |1 + 2 Gt| (L for a straight tip).
double CuTipJoinedLength(std::int32_t e);
// Order tables of curved or double tip n (the CuSetOrderTip of these kinds): degree blocks and
// totals appended and filled, and the node functions' series (CuEndNodeSeries). FALSE, with
// nothing appended, when a table has no room (its message).
Lf CuSetOrderEnd(std::int32_t n, std::int32_t& order);
// The series of the node functions of curved or double tip e, in its geometry series (derived
// from its geometry, links and order: rebuilt after a solution file is read).
void CuEndNodeSeries(std::int32_t e);
// Clears and fills the solved totals of curved or double tip a from its node strengths and
// coefficients.
void CuEndTotals(std::int32_t a);
// Strength functions of curved or double tip e at z (see CuNodeShape and friends): node j of e,
// Chebyshev degree k of e.
double CuEndNodeShape(const std::complex<double>& z, std::int32_t e, std::int32_t j, std::int32_t set);
double CuEndInfluence(const std::complex<double>& z, std::int32_t e, std::int32_t j, std::int32_t set);
double CuEndCoefShape(const std::complex<double>& z, std::int32_t e, std::int32_t k);
double CuEndCoefDensity(const std::complex<double>& z, std::int32_t e, std::int32_t k);

}  // namespace engine
