// Curvilinear element geometry: BIG G and DYMIMA from the anchor, the curve-point rule, the chord
// length, slope and nodal geometry series of an element; the geometry tests of the front end's
// string tools.
//
// Index:
//   [SECTION] Shape of a curved element
//   [SECTION] Element geometry
//   [SECTION] Geometry tests
#include <cmath>
#include <complex>
#include <numbers>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {
using Cd = std::complex<double>;
}  // namespace

// [SECTION] Shape of a curved element
void CuAnchorAngles(const Cd& Za, double& alpha, double& beta) {
  alpha = std::atan(Za.imag() / (Za.real() + 1.0));
  beta = std::atan(-Za.imag() / (Za.real() - 1.0));
}

Cd CuBigGFromAngles(double alpha, double beta) {
  if (alpha == 0.0 && beta == 0.0) return 0.0;
  const double a = std::tan(alpha), b = std::tan(beta);
  return {(a - b) * 0.5 / (a + b), a * b / (a + b)};
}

double CuDymimaFromBigG(const Cd& G) {
  const double g = std::abs(G);
  const double m = 1.0 / (2.0 * g);
  return (G.imag() / g) * (m - std::sqrt(m * m - 1.0));
}

Cd CuCurveLocal(double t, const Cd& G, double dymima) {
  if (G == 0.0) return t;
  const Cd o = 1.0 / G;
  // The principal root: a real radicand counts as lying above the cut, whatever its zero's sign.
  Cd radicand = o * (4.0 * t + o) + 4.0;
  if (radicand.imag() == 0.0) radicand = Cd(radicand.real(), 0.0);
  const Cd w = std::sqrt(radicand);
  Cd Z = -o / 2.0 + w / 2.0;
  if ((dymima > 0.0 && Z.imag() > dymima + kCuNodeTolerance) ||
      (dymima < 0.0 && Z.imag() < dymima - kCuNodeTolerance)) {
    Z = -o / 2.0 - w / 2.0;
  }
  return Z;
}

// [SECTION] Element geometry
namespace {

constexpr std::int32_t kRealTerms = 4;   // cubic shape functions
constexpr std::int32_t kNearTerms = 6;   // near-field polynomial
constexpr std::int32_t kFarTerms = 30;   // far-field expansion

// Chord length and slope of element n, stored.
void ChordAndSlope(std::int32_t n, Cd& z1, Cd& z2, double& length) {
  CuGetNode(z1, n);
  CuGetNode(z2, n + 1);
  const long double dx = static_cast<long double>(z2.real()) - z1.real();
  const long double dy = static_cast<long double>(z2.imag()) - z1.imag();
  length = static_cast<double>(std::sqrt(dx * dx + dy * dy));
  CuPutStraightLength(n, length);
  CuPutSlope(n, std::atan2(z2.imag() - z1.imag(), z2.real() - z1.real()));
}

// The near-field polynomial and far-field expansion of the cubic c0..c3 (entries 1..4) of zeta(Z)
// for BIG G: Q(Z) = p(Z + G (Z^2 - 1)) has the coefficients q0..q6; near P_m = sum over j > m, j - m
// odd, of 2 q_j/(j - m) (m = 0..5); far F_n = -sum over j + n odd of 2 q_j/(j + n) (n = 1..30).
void ShapeSeries(const Table1<double, kRealTerms>& c, const Cd& G, Table1<Cd, kNearTerms>& near,
                 Table1<Cd, kFarTerms>& far) {
  const double c0 = c(1), c1 = c(2), c2 = c(3), c3 = c(4);
  const Cd G2 = G * G, G3 = G2 * G;
  Table1<Cd, 7, 0> q;
  q(0) = c0 - c1 * G + c2 * G2 - c3 * G3;
  q(1) = c1 - 2.0 * c2 * G + 3.0 * c3 * G2;
  q(2) = c2 + (c1 - 3.0 * c3) * G - 2.0 * c2 * G2 + 3.0 * c3 * G3;
  q(3) = c3 + 2.0 * c2 * G - 6.0 * c3 * G2;
  q(4) = 3.0 * c3 * G + c2 * G2 - 3.0 * c3 * G3;
  q(5) = 3.0 * c3 * G2;
  q(6) = c3 * G3;
  for (std::int32_t m = 0; m <= 5; ++m) {
    Cd sum = 0.0;
    for (std::int32_t j = m + 1; j <= 6; j += 2) sum += 2.0 * q(j) / static_cast<double>(j - m);
    near(m + 1) = sum;
  }
  for (std::int32_t n = 1; n <= kFarTerms; ++n) {
    Cd sum = 0.0;
    for (std::int32_t j = (n + 1) % 2; j <= 6; j += 2) sum += 2.0 * q(j) / static_cast<double>(j + n);
    far(n) = -sum;
  }
}

}  // namespace

Lf CuElementGeometry(std::int32_t n) {
  CuClearCaches();
  CuPutTip(n, kFalse);
  Cd z1, z2;
  double length = 0.0;
  ChordAndSlope(n, z1, z2, length);
  Cd G = 0.0;
  double s1 = 0.5 * length, s2 = 0.5 * length, dymima = 0.0;
  double alpha = 0.0, beta = 0.0;
  if (!IsTrue(CuGetStraight(n))) {
    Cd anchor;
    CuGetAnchor(anchor, n);
    CuAnchorAngles(ZLocalD(anchor, z1, z2), alpha, beta);
    G = CuBigGFromAngles(alpha, beta);
    CuPutBigG(n, G);
  }
  // A curved element whose anchor lies on the chord's line (G = 0) has the straight element's shape.
  if (G != 0.0) {
    // Rates of arc length per unit of zeta at the nodes: (L/2)/|Za + 1| and (L/2)/|Za - 1|.
    const double t = 0.25 * length * std::sin(alpha + beta);
    s1 = t / std::sin(beta);
    s2 = t / std::sin(alpha);
    // The element exists only for an anchor inside the circle on its chord (the test fails for NaN).
    if (!(std::abs(G) <= 0.5)) {
      Say(3, curvilinear_msg::kGammaTooLarge);
      return kFalse;
    }
    dymima = CuDymimaFromBigG(G);
  }
  CuPutBigG(n, G);
  CuPutDymima(n, dymima);

  // Nodal shape functions: set 1 value 1 at its node, set 2 arc-length slope 1 at its node.
  const double value1[kRealTerms] = {0.5, -0.75, 0.0, 0.25};
  const double slope1[kRealTerms] = {0.25, -0.25, -0.25, 0.25};
  const double value2[kRealTerms] = {0.5, 0.75, 0.0, -0.25};
  const double slope2[kRealTerms] = {-0.25, -0.25, 0.25, 0.25};
  for (std::int32_t set = 1; set <= 2; ++set) {
    for (std::int32_t series = 1; series <= 2; ++series) {
      const double* base = series == 1 ? (set == 1 ? value1 : slope1) : (set == 1 ? value2 : slope2);
      const double factor = set == 1 ? 1.0 : (series == 1 ? s1 : s2);
      Table1<double, kRealTerms> c;
      for (std::int32_t k = 1; k <= kRealTerms; ++k) c(k) = base[k - 1] * factor;
      Table1<Cd, kNearTerms> near;
      Table1<Cd, kFarTerms> far;
      ShapeSeries(c, G, near, far);
      const Ref1<const double> cRef{c.data, kRealTerms};
      const Ref1<const Cd> nearRef{near.data, kNearTerms};
      const Ref1<const Cd> farRef{far.data, kFarTerms};
      if (series == 1) {
        CuPutGeomReal1Series(kRealTerms, set, n, cRef);
        CuPutGeomComplex1Series(kNearTerms, set, n, nearRef);
        CuPutGeomComplex2Series(kFarTerms, set, n, farRef);
      } else {
        CuPutGeomReal2Series(kRealTerms, set, n, cRef);
        CuPutGeomComplex3Series(kNearTerms, set, n, nearRef);
        CuPutGeomComplex4Series(kFarTerms, set, n, farRef);
      }
    }
  }
  return kTrue;
}

void CuTipGeometry(std::int32_t n) {
  CuClearCaches();
  CuPutTip(n, kTrue);
  Cd z1, z2;
  double length = 0.0;
  ChordAndSlope(n, z1, z2, length);
  // A tip without BIG G is straight, whatever the element held before.
  CuPutBigG(n, 0.0);
  CuPutDymima(n, 0.0);
}

Lf CuCurvedTipGeometry(std::int32_t n) {
  if (!IsTrue(CuElementGeometry(n))) return kFalse;
  CuPutTip(n, kTrue);
  return kTrue;
}

// [SECTION] Geometry tests
Lf LfNearSegment(const Cd& z1, const Cd& p, const Cd& z2) {
  const double length = std::abs(z1 - z2);
  if (length == 0.0) return kFalse;
  const Cd Z = ZLocalD(p, z1, z2);
  return ToLf(StringTable.tolerance * 10.0 * length / (0.5 * length) > std::abs(Z.imag()));
}

Lf LfPastSegmentEnd(const Cd& p, const Cd& z1, const Cd& z2, Cd& foot) {
  const double X = ZLocalD(p, z1, z2).real();
  if (X <= static_cast<double>(1.0001f)) return kFalse;
  ZGlobal(foot, Cd(X, 0.0), z1, z2);
  return kTrue;
}

Lf LfAngleAtEnd(const Cd& p, const Cd& z1, const Cd& z2, double limit) {
  const Cd Z = ZLocalD(p, z1, z2);
  const double phi = std::numbers::pi - std::abs(std::arg(Z - 1.0));
  return ToLf(!(phi < limit));
}

std::int32_t DirectionSector(const Cd& z1, const Cd& z2, const Cd& a, const Cd& b) {
  const Cd d = ZLocalD(b, z1, z2) - ZLocalD(a, z1, z2);
  if (std::abs(d) == 0.0) return 1;
  // A direction straight back along the segment is +pi, whatever the sign of its zero.
  const double theta = std::atan2(d.imag() == 0.0 ? 0.0 : d.imag(), d.real());
  constexpr double kHalfPi = std::numbers::pi / 2.0;
  if (theta >= 0.0) {
    if (theta < 0.8) return 5;
    if (theta < kHalfPi) return 4;
    if (theta < 2.4) return 3;
    if (theta < std::numbers::pi) return 2;
    return 3;
  }
  if (theta >= -0.8) return 6;
  if (theta >= -kHalfPi) return 7;
  if (theta >= -2.4) return 8;
  return 1;
}

void CuArcThroughPoint(const Cd& z1, const Cd& z3, const Cd& z2, Cd& G, double& dymima, double& alpha,
                       double& beta) {
  const Cd Z = ZLocalD(z3, z1, z2);
  double X = Z.real(), Y = Z.imag();
  if (std::abs(X) == 1.0) X = 1.00001;
  if (Y == 0.0) Y = 0.00001;
  alpha = std::atan(Y / (X + 1.0));
  beta = std::atan(Y / (1.0 - X));
  G = CuBigGFromAngles(alpha, beta);
  const double m = 1.0 / (2.0 * std::abs(G));
  dymima = m >= 1.0 ? CuDymimaFromBigG(G) : 1.0;
}

void CuArcPoint(Cd& point, double t, const Cd& G, double dymima, const Cd& z1, const Cd& z2) {
  ZGlobal(point, CuCurveLocal(t, G, dymima), z1, z2);
}

Lf CuArcNearPoint(const Cd& p, const Cd& z1, const Cd& z2, const Cd& G, double dymima, Cd& point, double& distance,
                  double tolerance) {
  const Cd Z = ZLocalD(p, z1, z2);
  const double c = (Z + G * (Z * Z - 1.0)).real();
  if (c <= -1.0) {
    point = z1;
  } else if (c >= 1.0) {
    point = z2;
  } else {
    CuArcPoint(point, c, G, dymima, z1, z2);
  }
  distance = std::abs(p - point);
  return ToLf(distance < tolerance);
}

}  // namespace engine
