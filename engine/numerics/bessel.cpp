// Modified Bessel functions by polynomial approximation and the tapered pair of the leaky elements.
#include "engine/numerics/bessel.hpp"

#include <cmath>

#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"

namespace engine {

namespace {

// Gives a set's table as the plain pointer that the published arrays also decay to, so one form
// routine serves both.
const double* First(const Table1<double, kBesselTerms>& t) { return t.begin(); }

// ln(x/2) with x/2 raised to 1e-50 when smaller.
double LogHalf(double x) {
  // At x = 0 the bound gives ln(1e-50), about -115.13, so K0 comes out near 114.55 instead of
  // infinite.
  double h = x / 2.0;
  if (h < TinyDble()) h = TinyDble();
  return std::log(h);
}

double I0Form(const double* table, double x) {
  const double t = x / 3.75;
  return Horner(kBesselTerms, table, t * t);
}

double I1Form(const double* table, double x) {
  const double t = x / 3.75;
  // The series is even in x, so the leading factor x makes the result odd and zero at x = 0.
  return x * Horner(kBesselTerms, table, t * t);
}

// Horner(K0 table, u) - ln(h) I0(x), u = (x/2)^2 taken before any bound on h.
double K0Form(const double* table, double x, double i0) {
  const double h = x / 2.0;
  const double u = h * h;
  return Horner(kBesselTerms, table, u) - LogHalf(x) * i0;
}

// ln(h) I1(x) + Horner(K1 table, u) / x.
double K1Form(const double* table, double x, double i1) {
  const double h = x / 2.0;
  const double u = h * h;
  // Only the logarithm is bounded; the quotient is not, so x must not be 0.
  return LogHalf(x) * i1 + Horner(kBesselTerms, table, u) / x;
}

}  // namespace

BesselTableSet::BesselTableSet() {
  for (std::int32_t k = 1; k <= kBesselTerms; ++k) {
    // The set's tables count from 1, the published arrays from 0.
    i0(k) = kBesselI0Table[k - 1];
    i1(k) = kBesselI1Table[k - 1];
    k0(k) = kBesselK0Table[k - 1];
    k1(k) = kBesselK1Table[k - 1];
    k0Tapered(k) = k0(k);
    k1Tapered(k) = k1(k);
  }
}

// [SECTION] Base functions

double BESSI0(double x) { return I0Form(kBesselI0Table, x); }
double BESSI1(double x) { return I1Form(kBesselI1Table, x); }
double BESSK0(double x) { return K0Form(kBesselK0Table, x, BESSI0(x)); }
double BESSK1(double x) { return K1Form(kBesselK1Table, x, BESSI1(x)); }

// [SECTION] Table-set forms and the taper rule

double BesselI0Of(const BesselTableSet& set, double x) { return I0Form(First(set.i0), x); }
double BesselI1Of(const BesselTableSet& set, double x) { return I1Form(First(set.i1), x); }

double TaperedK0Of(const BesselTableSet& set, double x) {
  // The taper changes only the polynomial part, so the logarithm still multiplies the untapered
  // I0.
  return K0Form(First(set.k0Tapered), x, BesselI0Of(set, x));
}

double TaperedK1Of(const BesselTableSet& set, double x) {
  return K1Form(First(set.k1Tapered), x, BesselI1Of(set, x));
}

double TaperedLaplacianOf(const BesselTableSet& set, double x) {
  const double h = x / 2.0;
  const double u = h * h;
  // K0 is its own Laplacian and c0 drops out; (x/2)^(2m) contributes m^2 u^(m-1).
  return BESSK0(x) + static_cast<double>(set.m) * set.m * set.c1 * IPower(u, set.m - 1) +
         static_cast<double>(set.n) * set.n * set.c2 * IPower(u, set.n - 1);
}

void TaperBesselSet(BesselTableSet& set) {
  const double r0 = set.r0;
  const std::int32_t m = set.m;
  const std::int32_t n = set.n;
  const double a = r0 / 2.0;
  const double u = a * a;
  const double k0r = BESSK0(r0);
  const double k1r = BESSK1(r0);
  const double pm = IPower(u, m - 1);
  const double pn = IPower(u, n - 1);
  const double dm = static_cast<double>(m);
  const double dn = static_cast<double>(n);
  // With A = m pm c1 and B = n pn c2, F' = 0 gives A + B = k1r / a and the zero Laplacian gives m
  // A + n B = -k0r; c1 and c2 solve this pair.
  set.c1 = (dn * k1r + a * k0r) / (dm * (dn - dm) * pm * a);
  set.c2 = (a * k0r + dm * k1r) / (-dn * (dn - dm) * pn * a);
  // F(R0) = 0 fixes c0, so c1 and c2 must be known first.
  set.c0 = -(pm * a * set.c1 + pn * a * set.c2) * a - k0r;
  for (std::int32_t k = 1; k <= kBesselTerms; ++k) {
    // Starting again from the base tables keeps a repeated call from adding the constants twice.
    set.k0Tapered(k) = set.k0(k);
    set.k1Tapered(k) = set.k1(k);
  }
  set.k0Tapered(1) += set.c0;
  // Entry m + 1 holds power m of u: with m = 6 it is the seventh and last, so a larger m would
  // overrun the table.
  set.k0Tapered(m + 1) += set.c1;
  set.k0Tapered(n + 1) += set.c2;
  // K1Form divides by x = 2h, so -2m c1 u^m becomes -m c1 h^(2m-1), the term's share of -F'. The
  // constant c0 has no derivative and leaves this table alone.
  set.k1Tapered(m + 1) += -2.0 * dm * set.c1;
  set.k1Tapered(n + 1) += -2.0 * dn * set.c2;
}

}  // namespace engine
