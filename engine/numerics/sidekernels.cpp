// Closed-form kernels of the side integrals and the log moments.
#include "engine/numerics/sidekernels.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/numerics/polynomial.hpp"

namespace engine {

namespace {

// The sizes depend on each other: 7 distance terms reach degree 12 in t, hence 13 side
// coefficients, and MomentProduct reads moments up to index 13 + 13 = 26, hence 27 long moments.
constexpr int kDist = 7;
constexpr int kSide = 13;
constexpr int kPoly = 14;
constexpr int kShort = 13;
constexpr int kLong = 27;

// 1/(k + 1), k = 0..12: single-precision numbers of the seven-digit decimals, widened.
constexpr double kIntegral[kSide] = {1.0f,        0.5f,        0.3333333f,  0.25f,       0.2f,
                                     0.1666667f,  0.1428571f,  0.125f,      0.1111111f,  0.1f,
                                     0.09090909f, 0.08333333f, 0.07692308f};
// 2/(k + 1), k = 0..12, likewise its own constants (not twice the above).
constexpr double kDiagonal[kSide] = {2.0f,       1.0f,      0.6666667f, 0.5f,       0.4f,
                                     0.3333333f, 0.2857143f, 0.25f,     0.2222222f, 0.2f,
                                     0.1818182f, 0.1666667f, 0.1538462f};
// 360360/(k + 1) and the single-precision scale 2.775003e-6 of PolyIntegralConj.
constexpr double kConjWeight[kSide] = {360360.0, 180180.0, 120120.0, 90090.0, 72072.0, 60060.0, 51480.0,
                                       45045.0,  40040.0,  36036.0,  32760.0, 30030.0, 27720.0};
// 360360 is the least common multiple of 1 to 13, so the weights above are whole numbers and this
// scale brings the sum back to about 1/(k + 1).
constexpr double kConjScale = 2.775003e-6f;

// Powers Z^0 .. Z^last by repeated multiplication.
void Powers(SideComplex* zp, const SideComplex& Z, int last) {
  zp[0] = SideComplex(1.0, 0.0);
  // Entry last is written too, so zp must hold last + 1 values.
  for (int k = 1; k <= last; ++k) zp[k] = CMul(zp[k - 1], Z);
}

// 1/m rounded to seven significant digits, as a double: m = 1 .. 729.
struct SevenDigitReciprocals {
  // Indexed directly by m, with slot 0 unused; the largest denominator LogMoments asks for is 27 *
  // 27 = 729.
  std::array<double, kLong * kLong + 1> value{};
  SevenDigitReciprocals() {
    char text[32];
    for (int m = 1; m <= kLong * kLong; ++m) {
      // One digit before the point and six after it make seven: 1/3 becomes 3.333333e-01, which is
      // read back as the nearest double.
      std::snprintf(text, sizeof text, "%.6e", 1.0 / m);
      value[m] = std::strtod(text, nullptr);
    }
  }
};

const SevenDigitReciprocals& Reciprocals() {
  // Built once, on the first call, and only read afterwards.
  static const SevenDigitReciprocals table;
  return table;
}

}  // namespace

// [SECTION] Polynomial kernels

void DistSeriesPoly(const SideComplex& Z, const double* a, double* p) {
  // q(t) = |Z|^2 - 2 Re(Z) t + t^2; power holds q^n, 2n + 1 coefficients.
  const double q[3] = {Z.real() * Z.real() + Z.imag() * Z.imag(), -2.0 * Z.real(), 1.0};
  double power[kSide] = {1.0};
  double sum[kSide] = {};
  for (int n = 0; n < kDist; ++n) {
    if (n > 0) {
      // A separate array is needed because each power[i] feeds three entries of the product. For Z
      // = 2, q is (4, -4, 1), the coefficients of (t - 2)^2.
      double next[kSide] = {};
      for (int i = 0; i <= 2 * (n - 1); ++i)
        for (int j = 0; j < 3; ++j) next[i + j] += power[i] * q[j];
      for (int i = 0; i < kSide; ++i) power[i] = next[i];
    }
    for (int i = 0; i <= 2 * n; ++i) sum[i] += a[n] * power[i];
  }
  for (int i = 0; i < kSide; ++i) p[i] = sum[i];
}

void PolyIntegralZ(const SideComplex& Z, const double* p, SideComplex& F) {
  SideComplex zp[kSide + 1];
  Powers(zp, Z, kSide);
  SideComplex sum(0.0, 0.0);
  // Integration raises each power by one, so the last term reads Z^13. With p = (0, 2) and the
  // rest 0, the sum is 0.5 * 2 * Z^2 = Z^2.
  for (int k = 0; k < kSide; ++k) sum += (kIntegral[k] * p[k]) * zp[k + 1];
  F = sum;
}

void PolyIntegralConj(const SideComplex& Z, const double* p, SideComplex& G) {
  SideComplex zp[kSide + 1];
  Powers(zp, std::conj(Z), kSide);
  SideComplex sum(0.0, 0.0);
  for (int k = 0; k < kSide; ++k) sum += (kConjWeight[k] * p[k]) * zp[k + 1];
  G = kConjScale * sum;
}

void PolyQuotientSum(const SideComplex& Z, const double* p, double* q) {
  SideComplex zp[kSide];
  Powers(zp, Z, kSide - 1);
  for (int k = 0; k < kSide; ++k) {
    // (Z^(n+1) - t^(n+1)) / (Z - t) is the sum of Z^(n-k) t^k for k = 0..n, so no division takes
    // place and t = Z needs no special case. Adding the conjugate's quotient doubles the real
    // part; for n = k the power is 1, which gives the factor 2 of the diagonal table.
    double sum = kDiagonal[k] * p[k];
    for (int n = k + 1; n < kSide; ++n) sum += kIntegral[n] * p[n] * (2.0 * zp[n - k].real());
    q[k] = sum;
  }
}

// [SECTION] Moment kernels

void MomentQuotient(SideComplex* r, const SideComplex* A, const SideComplex* b) {
  for (int k = 0; k < kShort; ++k) {
    SideComplex sum(0.0, 0.0);
    // The bound on j stops A at its last entry, index 13.
    for (int j = 0; j <= kShort - 1 - k; ++j) sum += CMul(A[j + k + 1], b[j]);
    r[k] = sum;
  }
}

void MomentProduct(SideComplex* r, const SideComplex* A, const SideComplex* b) {
  for (int k = 0; k < kPoly; ++k) {
    SideComplex sum(0.0, 0.0);
    for (int i = 0; i < kPoly; ++i) sum += CMul(A[i], b[i + k]);
    r[k] = sum;
  }
}

void PolyShift(SideComplex* d, double s, const SideComplex* c) {
  // Binomial coefficients C(j, k), j <= 13, by Pascal's rule (exact integers).
  double binom[kPoly][kPoly] = {};
  for (int j = 0; j < kPoly; ++j) {
    binom[j][0] = 1.0;
    // The last entry of a row has no right-hand parent in the row before, so 0 is added there; row
    // 2 comes out as 1, 2, 1.
    for (int k = 1; k <= j; ++k) binom[j][k] = binom[j - 1][k - 1] + (k <= j - 1 ? binom[j - 1][k] : 0.0);
  }
  double sp[kPoly];
  sp[0] = 1.0;
  for (int k = 1; k < kPoly; ++k) sp[k] = sp[k - 1] * s;
  for (int k = 0; k < kPoly; ++k) {
    SideComplex sum(0.0, 0.0);
    // With c_2 = 1 alone and s = 3, d becomes (9, 6, 1), the expansion of (t + 3)^2. Since d_k
    // uses only c_k and higher entries, d may be the same array as c.
    for (int j = k; j < kPoly; ++j) sum += (binom[j][k] * sp[j - k]) * c[j];
    d[k] = sum;
  }
}

// [SECTION] Log moments

void LogMoments(SideComplex* out, const SideComplex& Z, double c, double w) {
  const SevenDigitReciprocals& g = Reciprocals();
  SideComplex zp[kLong + 1];
  Powers(zp, Z, kLong);
  double cp[kLong + 1];
  double wp[kLong + 1];
  cp[0] = wp[0] = 1.0;
  for (int k = 1; k <= kLong; ++k) {
    cp[k] = cp[k - 1] * c;
    wp[k] = wp[k - 1] * w;
  }
  // Subtracting from 0.0 gives +0 for a real Z, where a plain negation could give -0 and turn the
  // argument of a negative real part into -pi.
  const SideComplex logC = std::log(SideComplex(c - Z.real(), 0.0 - Z.imag()));
  const SideComplex logW = std::log(SideComplex(w - Z.real(), 0.0 - Z.imag()));
  for (int n = 0; n < kLong; ++n) {
    const double gn = g.value[n + 1];
    SideComplex fw = gn * CMul(SideComplex(wp[n + 1], 0.0) - zp[n + 1], logW);
    SideComplex fc = gn * CMul(SideComplex(cp[n + 1], 0.0) - zp[n + 1], logC);
    for (int k = 0; k <= n; ++k) {
      // Looked up by the whole denominator, so it is rounded once; a product of two table entries
      // could differ in the last digits.
      const double gnk = g.value[(n + 1) * (k + 1)];
      fw -= (gnk * wp[k + 1]) * zp[n - k];
      fc -= (gnk * cp[k + 1]) * zp[n - k];
    }
    // For n = 0, Z = 0, c = 1, w = 2, fw is 2 ln 2 - 2 and fc is -1, so the moment is 2 ln 2 - 1,
    // about 0.386.
    out[n] = fw - fc;
  }
}

}  // namespace engine
