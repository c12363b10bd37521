// Modified Bessel functions I0, I1, K0 and K1 by the seven-term polynomial approximations of
// Abramowitz and Stegun (9.8.1, 9.8.3, 9.8.5, 9.8.7), and the tapered K0/K1 pair of the leaky
// multi-layer elements.
//
// The small-argument polynomials serve every argument: there is no large-argument form. Their
// published accuracy holds for |x| <= 3.75 (I0, I1) and 0 < x <= 2 (K0, K1); beyond, the functions
// are the polynomials' continuation, which the taper needs (its constants come from the same
// polynomials, so the tapered function vanishes exactly at the cut-off).
//
// Tapered function, with the constants of a table set: F(x) = K0(x) + c0 + c1 (x/2)^(2m) + c2 (x/2)^(2n),
// G(x) = -F'(x); F, F' and F'' + F'/x vanish at x = R0 once the taper rule has run.
// All double precision; coefficient tables hold seven entries, lowest power first.
//
// Index:
//   [SECTION] Coefficient tables and table sets
//   [SECTION] Base functions
//   [SECTION] Table-set forms and the taper rule
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Coefficient tables and table sets
inline constexpr std::int32_t kBesselTerms = 7;  // coefficients of every table

// I0(x) = sum a_k t^(2k), t = x/3.75.
inline constexpr double kBesselI0Table[kBesselTerms] = {1.0,       3.5156229, 3.0899424, 1.2067492,
                                                        0.2659732, 0.0360768, 0.0045813};
// I1(x) = x sum b_k t^(2k), t = x/3.75.
inline constexpr double kBesselI1Table[kBesselTerms] = {0.5,        0.87890594, 0.51498869, 0.15084934,
                                                        0.02658733, 0.00301532, 0.00032411};
// K0(x) = -ln(h) I0(x) + sum c_k h^(2k), h = x/2.
inline constexpr double kBesselK0Table[kBesselTerms] = {-0.57721566, 0.42278420, 0.23069756, 0.03488590,
                                                        0.00262698,  0.00010750, 0.00000740};
// x K1(x) = x ln(h) I1(x) + sum d_k h^(2k), h = x/2.
inline constexpr double kBesselK1Table[kBesselTerms] = {1.0,         0.15443144,  -0.67278579, -0.18156897,
                                                        -0.01919402, -0.00110404, -0.00004686};

// One table set: its own base tables, the tapered K0 and K1 tables and the taper's constants.
struct BesselTableSet {
  Table1<double, kBesselTerms> i0{};
  Table1<double, kBesselTerms> i1{};
  Table1<double, kBesselTerms> k0{};
  Table1<double, kBesselTerms> k1{};
  Table1<double, kBesselTerms> k0Tapered{};  // base K0 with c0, c1, c2 added at powers 0, m, n
  Table1<double, kBesselTerms> k1Tapered{};  // base K1 with -2m c1, -2n c2 added at powers m, n
  std::int32_t terms = kBesselTerms;         // term count of every table
  std::int32_t m = 6;                        // POWERHALF powers: 1..6, m != n
  std::int32_t n = 5;
  double r0 = 4.0;                           // cut-off, in units of x = lambda r
  double c0 = 0.0;
  double c1 = 0.0;
  double c2 = 0.0;

  // Published base tables; the tapered tables equal the base ones until the taper rule runs.
  BesselTableSet();
};

// [SECTION] Base functions
// Also the base functions of the Bessel-well table set, whose base tables hold these coefficients.
double BESSI0(double x);
double BESSI1(double x);
// h = x/2 is raised to 1e-50 for the logarithm only when it is smaller; the polynomial takes (x/2)^2.
double BESSK0(double x);
double BESSK1(double x);

// [SECTION] Table-set forms and the taper rule
// I0 and I1 from the set's own tables.
double BesselI0Of(const BesselTableSet& set, double x);
double BesselI1Of(const BesselTableSet& set, double x);
// F(x) and G(x) = -F'(x) from the set's tapered tables and its I0, I1 tables.
double TaperedK0Of(const BesselTableSet& set, double x);
double TaperedK1Of(const BesselTableSet& set, double x);
// The Laplacian shape F'' + F'/x = K0(x) + m^2 c1 u^(m-1) + n^2 c2 u^(n-1), u = (x/2)^2, K0 by BESSK0.
double TaperedLaplacianOf(const BesselTableSet& set, double x);
// The taper rule: c1, c2, c0 from K0(R0), K1(R0) (BESSK0, BESSK1) and the powers m, n; the tapered
// tables rebuilt from the set's base tables. Divides by m, n and n - m: the menus keep 1 <= m, n <= 6,
// m != n and R0 > 0.
void TaperBesselSet(BesselTableSet& set);

}  // namespace engine
