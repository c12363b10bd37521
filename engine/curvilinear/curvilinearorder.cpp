// Curvilinear element order: the degrees of freedom beyond the nodal shape functions, their blocks
// in the real and complex coefficient tables, and the blocks reserved for the solved totals.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Straight and curved elements
//   [SECTION] Tip elements
#include <cmath>
#include <complex>
#include <string>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/curvilinearends.hpp"
#include "engine/numerics/chebyshev.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

constexpr std::int32_t kFarTerms = 30;                       // far-field expansion of a degree
constexpr std::int32_t kMaxNear = kCuMaxOrder + 4;           // near block of the highest degree
constexpr std::int32_t kMaxQ = 2 * (kCuMaxOrder + 3) + 1;    // N(zeta(Z)) of the highest degree
constexpr std::int32_t kTipFarTermsOrder0 = 12;              // tip expansion total without degrees

// [SECTION] Helpers
// Order clamped to 0..12 in the caller's variable; above 12 with the message.
void ClampOrder(std::int32_t& order) {
  if (order > kCuMaxOrder) {
    Say(3, curvilinear_msg::kOrderMaximum + FmtI(kCuMaxOrder, 4));
    order = kCuMaxOrder;
  }
  if (order < 0) order = 0;
}

// Appends a block of count entries to a table whose running total is total: its pointer.
std::int32_t Append(std::int32_t& total, std::int32_t count) {
  const std::int32_t pointer = total + 1;
  total += count;
  return pointer;
}

// Power coefficients of T(k-1), entries 1..k (entry i + 1 the coefficient of x^i).
void Chebyshev(std::int32_t k, Table1<double, kCuMaxOrder>& a) { tpolycoef(a.data, k); }

// Power coefficients a(1..k) of T(k-1)(2x - 1), lowest first.
void ShiftedChebyshev(std::int32_t k, Table1<double, kCuMaxOrder>& a) {
  Table1<double, kCuMaxOrder> t;
  Chebyshev(k, t);
  a.fill(0.0);
  for (std::int32_t i = 0; i < k; ++i) {
    // t(i + 1) (2x - 1)^i = t(i + 1) sum over j of C(i, j) 2^j (-1)^(i - j) x^j
    double binomial = 1.0;
    for (std::int32_t j = 0; j <= i; ++j) {
      const double sign = ((i - j) % 2 == 0) ? 1.0 : -1.0;
      a(j + 1) += t(i + 1) * binomial * std::ldexp(1.0, j) * sign;
      binomial = binomial * static_cast<double>(i - j) / static_cast<double>(j + 1);
    }
  }
}

}  // namespace

// [SECTION] Straight and curved elements
Lf CuSetOrder(std::int32_t n, std::int32_t& order) {
  CuClearCaches();
  ClampOrder(order);
  // Room first: degree k takes k + 4 real and 2k + 6 + 30 complex entries; the totals order + 4
  // real and 2 order + 6 + 30 complex.
  std::int64_t needReal = order + 4, needComplex = 2 * order + 6 + kFarTerms;
  for (std::int32_t k = 1; k <= order; ++k) needReal += k + 4, needComplex += 2 * k + 6 + kFarTerms;
  if (!IsTrue(CuHasRoom(CuLimit::kReal, CuGetNumReal() + needReal))) return kFalse;
  if (!IsTrue(CuHasRoom(CuLimit::kComplex, CuGetNumComplex() + needComplex))) return kFalse;
  CuPutOrder(n, order);

  std::int32_t real = CuGetNumReal(), complex = CuGetNumComplex();
  for (std::int32_t k = 1; k <= order; ++k) {
    CuPutNearPtr(k, n, Append(real, k + 4));
    CuPutNearCount(k, n, k + 4);
    CuPutFarCorrPtr(k, n, Append(complex, 2 * k + 6));
    CuPutFarCorrCount(k, n, 2 * k + 6);
    CuPutFarExpPtr(k, n, Append(complex, kFarTerms));
    CuPutFarExpCount(k, n, kFarTerms);
  }
  CuPutNearTotalPtr(n, Append(real, order + 4));
  CuPutNearTotalCount(n, order + 4);
  CuPutFarCorrTotalPtr(n, Append(complex, 2 * order + 6));
  CuPutFarCorrTotalCount(n, 2 * order + 6);
  CuPutFarExpTotalPtr(n, Append(complex, kFarTerms));
  CuPutFarExpTotalCount(n, kFarTerms);
  CuPutNumReal(real);
  CuPutNumComplex(complex);

  Cd G;
  CuGetBigG(G, n);
  const bool straight = IsTrue(CuGetStraight(n)) || G == 0.0;
  for (std::int32_t k = 1; k <= order; ++k) {
    // Near block: (1 - t^2)^2 T(k-1)(t), degree k + 3.
    Table1<double, kCuMaxOrder> a;
    Chebyshev(k, a);
    Table1<double, kMaxNear, 0> e;
    e.fill(0.0);
    for (std::int32_t i = 0; i < k; ++i) {
      e(i) += a(i + 1);
      e(i + 2) -= 2.0 * a(i + 1);
      e(i + 4) += a(i + 1);
    }
    CuPutRealTableSeries(k + 4, CuGetNearPtr(k, n), Ref1<const double>{e.data, k + 4});

    // Q(Z) = N(u(Z)) with u = Z + G (Z^2 - 1) = -G + Z + G Z^2; the powers of u by repeated
    // multiplication (the three-term recurrence for them loses digits when |G| is small).
    const std::int32_t degree = k + 3;
    Table1<Cd, kMaxQ, 0> q;
    q.fill(0.0);
    if (straight) {
      for (std::int32_t j = 0; j <= degree; ++j) q(j) = e(j);
    } else {
      Table1<Cd, kMaxQ, 0> power;  // u^N, degree 2N
      power.fill(0.0);
      power(0) = 1.0;
      q(0) = e(0);
      for (std::int32_t N = 1; N <= degree; ++N) {
        for (std::int32_t m = 2 * N; m >= 0; --m) {
          Cd next = -G * power(m);
          if (m >= 1) next += power(m - 1);
          if (m >= 2) next += G * power(m - 2);
          power(m) = next;
        }
        for (std::int32_t m = 0; m <= 2 * N; ++m) q(m) += e(N) * power(m);
      }
    }
    const std::int32_t top = 2 * degree;  // highest power of Q
    // Correction: c_m = sum over j > m, j - m odd, of 2 q_j/(j - m), m = 0..2k+5.
    Table1<Cd, kMaxQ - 1> corr;
    for (std::int32_t m = 0; m < 2 * k + 6; ++m) {
      Cd sum = 0.0;
      for (std::int32_t j = m + 1; j <= top; j += 2) sum += 2.0 * q(j) / static_cast<double>(j - m);
      corr(m + 1) = sum;
    }
    CuPutComplexTableSeries(2 * k + 6, CuGetFarCorrPtr(k, n), Ref1<const Cd>{corr.data, 2 * k + 6});
    // Expansion: f_n = -sum over j + n odd of 2 q_j/(j + n), n = 1..30.
    Table1<Cd, kFarTerms> far;
    for (std::int32_t i = 1; i <= kFarTerms; ++i) {
      Cd sum = 0.0;
      for (std::int32_t j = (i + 1) % 2; j <= top; j += 2) sum += 2.0 * q(j) / static_cast<double>(j + i);
      far(i) = -sum;
    }
    CuPutComplexTableSeries(kFarTerms, CuGetFarExpPtr(k, n), Ref1<const Cd>{far.data, kFarTerms});
  }
  return kTrue;
}

// [SECTION] Tip elements
Lf CuSetOrderTip(std::int32_t n, std::int32_t& order) {
  CuClearCaches();
  ClampOrder(order);
  const CuTipKind kind = CuGetTipKind(n);
  if (kind == CuTipKind::kCurved || kind == CuTipKind::kDouble) return CuSetOrderEnd(n, order);
  const std::int32_t farTotal = order == 0 ? kTipFarTermsOrder0 : kFarTerms;
  std::int64_t need = 2 * (order + 4) + farTotal;
  for (std::int32_t k = 1; k <= order; ++k) need += 2 * (k + 4) + kFarTerms;
  if (!IsTrue(CuHasRoom(CuLimit::kReal, CuGetNumReal() + need))) return kFalse;
  CuPutOrder(n, order);

  std::int32_t real = CuGetNumReal();
  for (std::int32_t k = 1; k <= order; ++k) {
    CuPutNearPtr(k, n, Append(real, k + 4));
    CuPutNearCount(k, n, k + 4);
    CuPutFarCorrPtr(k, n, Append(real, k + 4));
    CuPutFarCorrCount(k, n, k + 4);
    CuPutFarExpPtr(k, n, Append(real, kFarTerms));
    CuPutFarExpCount(k, n, kFarTerms);
  }
  CuPutNearTotalPtr(n, Append(real, order + 4));
  CuPutNearTotalCount(n, order + 4);
  CuPutFarCorrTotalPtr(n, Append(real, order + 4));
  CuPutFarCorrTotalCount(n, order + 4);
  CuPutFarExpTotalPtr(n, Append(real, farTotal));
  CuPutFarExpTotalCount(n, farTotal);
  CuPutNumReal(real);

  for (std::int32_t k = 1; k <= order; ++k) {
    // Near block: x^2 (1 - x)^2 T(k-1)(2x - 1), degree k + 3. The Chebyshev polynomial is taken on
    // the tip's own interval 0..1: in x itself its degrees grow ever more alike there, and twelve
    // of them leave the system too ill-conditioned to solve.
    Table1<double, kCuMaxOrder> a;
    ShiftedChebyshev(k, a);
    Table1<double, kMaxNear, 0> e;
    e.fill(0.0);
    for (std::int32_t i = 0; i < k; ++i) {
      e(i + 2) += a(i + 1);
      e(i + 3) -= 2.0 * a(i + 1);
      e(i + 4) += a(i + 1);
    }
    CuPutRealTableSeries(k + 4, CuGetNearPtr(k, n), Ref1<const double>{e.data, k + 4});
    const std::int32_t degree = k + 3;
    // Correction: d_m = sum over j = m..k+3 of 2 e_j/(2(j - m) + 1).
    Table1<double, kMaxNear> corr;
    for (std::int32_t m = 0; m <= degree; ++m) {
      double sum = 0.0;
      for (std::int32_t j = m; j <= degree; ++j) sum += 2.0 * e(j) / static_cast<double>(2 * (j - m) + 1);
      corr(m + 1) = sum;
    }
    CuPutRealTableSeries(k + 4, CuGetFarCorrPtr(k, n), Ref1<const double>{corr.data, k + 4});
    // Expansion: f_n = -sum over j = 0..k+3 of 2 e_j/(2(j + n) + 1).
    Table1<double, kFarTerms> far;
    for (std::int32_t i = 1; i <= kFarTerms; ++i) {
      double sum = 0.0;
      for (std::int32_t j = 0; j <= degree; ++j) sum += 2.0 * e(j) / static_cast<double>(2 * (j + i) + 1);
      far(i) = -sum;
    }
    CuPutRealTableSeries(kFarTerms, CuGetFarExpPtr(k, n), Ref1<const double>{far.data, kFarTerms});
  }
  return kTrue;
}

}  // namespace engine
