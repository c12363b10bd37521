// Point-in-polygon and near-segment tests.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Stored polygons
//   [SECTION] Vertex lists
//   [SECTION] Near segment and radii
//   [SECTION] Ray casting
#include "engine/aquifer/polytest.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/aquifer/polygon.hpp"
#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

// [SECTION] Helpers
namespace {

using Cd = std::complex<double>;
using Cf = std::complex<float>;

// Winding threshold 6.2 rounded to single precision.
constexpr double kWindingInside = static_cast<double>(6.2f);

// Imaginary part of the principal logarithm (a zero imaginary part counts as +0).
inline double ArgP(const Cd& w) { return std::atan2(w.imag() == 0.0 ? 0.0 : w.imag(), w.real()); }
inline float ArgP(const Cf& w) { return std::atan2(w.imag() == 0.0f ? 0.0f : w.imag(), w.real()); }

inline Cd LocalD(const Cd& z, const Cd& z1, const Cd& z2) {
  Cd Z;
  ZLocalD(Z, z, z1, z2);
  return Z;
}

inline Cf LocalS(const Cf& z, const Cf& z1, const Cf& z2) {
  Cf Z;
  ZLocal(Z, z, z1, z2);
  return Z;
}

inline const Cd& Vertex(std::int32_t i, std::int32_t n) {
  return PolygonStore.vertexPool(PolygonStore.vertexIndex(i, n));
}

// Vertex count of stored polygon n; 0 for a number outside the store.
inline std::int32_t CountOf(std::int32_t n) {
  return (n >= 1 && n <= PolygonStore.polygonCount) ? PolygonStore.vertexCount(n) : 0;
}

// The partial box pre-test: below and left of the box, or above and right of it, farther than
// reach from it. reach covers the vertex tolerance, so that a point within the tolerance of a
// corner vertex answers the same at every corner of the box.
inline bool BoxCornerReject(const Cd& z, std::int32_t n, double reach) {
  const PolygonStoreData& s = PolygonStore;
  const double x = z.real(), y = z.imag();
  return (x < s.boxXMin(n) - reach && y < s.boxYMin(n) - reach) ||
         (x > s.boxXMax(n) + reach && y > s.boxYMax(n) + reach);
}

// Distance from a vertex within which a vertex test can hold: tol half sides, doubled for safety.
inline double VertexReach(std::int32_t n, double tol) { return std::abs(tol) * PolygonStore.longestSide(n); }

// True when z lies farther outside polygon n's box than the box's own extent plus 10 |tol| longest
// sides. Every vertex hit lies within tol/2 longest sides of a vertex, and for such a distant point
// every side subtends a small angle, so the full test answers outside there as well.
inline bool FarOutsideBox(const Cd& z, std::int32_t n, double tol) {
  const PolygonStoreData& s = PolygonStore;
  const double extent = std::max(s.boxXMax(n) - s.boxXMin(n), s.boxYMax(n) - s.boxYMin(n));
  const double margin = extent + 10.0 * std::abs(tol) * s.longestSide(n);
  if (!(margin < std::numeric_limits<double>::infinity())) return false;
  const double x = z.real(), y = z.imag();
  return x < s.boxXMin(n) - margin || x > s.boxXMax(n) + margin || y < s.boxYMin(n) - margin ||
         y > s.boxYMax(n) + margin;
}

// The test sequence shared by PointInPolygon and PointInVertexListD, over m sides whose local
// coordinates LocalOf(i) gives: left of or on every side; vertex tests; winding sum.
template <bool Strict, class LocalOf>
bool WindingInside(std::int32_t m, double tol, LocalOf localOf) {
  Cd Z[kMaxPolygonVertices];
  const bool keep = m <= kMaxPolygonVertices;
  auto at = [&](std::int32_t i) { return keep ? Z[i - 1] : localOf(i); };
  bool left = true;
  for (std::int32_t i = 1; i <= m; ++i) {
    const Cd Zi = localOf(i);
    if (keep) Z[i - 1] = Zi;
    if (!(Zi.imag() >= 0.0)) left = false;
  }
  if (left) return true;
  auto near = [&](double d) { return Strict ? d < tol : d <= tol; };
  if (near(std::abs(at(1) - 1.0))) return true;
  double S = 0.0;
  for (std::int32_t i = 1; i <= m; ++i) {
    const Cd Zi = at(i);
    if (near(std::abs(Zi + 1.0))) return true;
    S += ArgP((Zi - 1.0) / (Zi + 1.0));
    if (i < m && near(std::abs(at(i + 1) - 1.0))) return true;
  }
  return std::abs(S) > kWindingInside;
}

bool InPolygon(const Cd& z, std::int32_t n, double tol, bool farReject) {
  const std::int32_t m = CountOf(n);
  if (m < 1) return true;
  if (BoxCornerReject(z, n, VertexReach(n, tol))) return false;
  if (farReject && FarOutsideBox(z, n, tol)) return false;
  return WindingInside<false>(m, tol, [&](std::int32_t i) {
    return LocalD(z, Vertex(i, n), Vertex(i == m ? 1 : i + 1, n));
  });
}

}  // namespace

// [SECTION] Stored polygons
Lf PointInPolygon(std::complex<double> z, std::int32_t n, double tol) { return ToLf(InPolygon(z, n, tol, true)); }

Lf detail::PointInPolygonPlain(std::complex<double> z, std::int32_t n, double tol) {
  return ToLf(InPolygon(z, n, tol, false));
}

Lf PointOutsidePolygon(std::complex<double> z, std::int32_t n, double tol) {
  const std::int32_t m = CountOf(n);
  if (m < 1) return kTrue;
  if (BoxCornerReject(z, n, 10.0 * VertexReach(n, tol))) return kTrue;
  const Cd shift(0.0, 10.0 * tol);
  double S = 0.0;
  for (std::int32_t i = 1; i <= m; ++i) {
    const Cd Z = LocalD(z, Vertex(i, n), Vertex(i == m ? 1 : i + 1, n)) + shift;
    S += ArgP((Z - 1.0) / (Z + 1.0));
  }
  return ToLf(std::abs(S) < 0.1);
}

// [SECTION] Vertex lists
Lf PointInVertexListD(std::complex<double> z, std::int32_t m, const std::complex<double>* vertices) {
  if (m < 1) return kTrue;
  return ToLf(WindingInside<true>(m, PolygonStore.tolDouble, [&](std::int32_t i) {
    const Cd& z1 = vertices[i - 1];
    const Cd& z2 = vertices[i == m ? 0 : i];
    // A side whose ends coincide: the distance to that vertex as a real number.
    if (z1 == z2) return Cd(std::abs(z - z1), 0.0);
    return LocalD(z, z1, z2);
  }));
}

Lf PointInVertexList(std::complex<float> z, std::int32_t m, const std::complex<float>* vertices) {
  if (m < 1) return kFalse;
  const float tol = PolygonStore.tolSingle;
  float S = 0.0f;
  for (std::int32_t i = 1; i <= m; ++i) {
    const Cf Z = LocalS(z, vertices[i - 1], vertices[i == m ? 0 : i]);
    if (std::abs(Z - 1.0f) < tol || std::abs(Z + 1.0f) < tol) return kTrue;
    S += ArgP((Z - 1.0f) / (Z + 1.0f));
  }
  return ToLf(std::abs(S) > 6.2f);
}

// [SECTION] Near segment and radii
Lf PointNearSegment(std::complex<double> z, std::complex<double> z1, std::complex<double> z2,
                    std::complex<double>& zNear, double& dist, double maxDist) {
  const float L = static_cast<float>(std::abs(z2 - z1));
  if (IsTrue(SameReal(L, 0.0f))) {
    dist = std::abs(z - z1);
    if (dist < maxDist) {
      zNear = z1;
      return kTrue;
    }
    return kFalse;
  }
  const Cd Z = LocalD(z, z1, z2);
  if (std::abs(Z.real()) >= 1.0) return kFalse;
  dist = std::abs(Z.imag()) * static_cast<double>(L) / 2.0;
  if (dist < maxDist) {
    zNear = (z1 + z2 + Z.real() * (z2 - z1)) / 2.0;
    return kTrue;
  }
  return kFalse;
}

void VertexListRadii(std::complex<float>& centre, float& inner, float& outer, std::int32_t m,
                     const std::complex<float>* vertices) {
  centre = 0.0f;
  if (m < 1) return;
  for (std::int32_t i = 0; i < m; ++i) centre += vertices[i];
  centre /= static_cast<float>(m);
  outer = 0.0f;
  inner = std::numeric_limits<float>::max();
  for (std::int32_t i = 0; i < m; ++i) {
    const Cf& a = vertices[i];
    const Cf& b = vertices[i + 1 == m ? 0 : i + 1];
    outer = std::max(outer, std::abs(a - centre));
    const Cf Z = LocalS(centre, a, b);
    inner = std::min(inner, std::abs(Z.imag()) * std::abs(b - a) / 2.0f);
  }
}

// [SECTION] Ray casting
namespace {

// Outcome of one ray: inside, outside, or this direction failed.
enum class Ray { kInside, kOutside, kOnSide, kFailed };

// Counts the crossings of the ray from z along d with the m sides side(i) = (z1, z2).
template <class Real, class SideOf, class LocalOf>
Ray CastRay(const std::complex<Real>& z, std::complex<Real> d, std::int32_t m, Real tol, SideOf sideOf,
            LocalOf localOf) {
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= m; ++i) {
    std::complex<Real> z1, z2;
    sideOf(i, z1, z2);
    const std::complex<Real> Z = localOf(z, z1, z2);
    if (Z.imag() == Real(0) && std::abs(Z.real()) <= Real(1)) return Ray::kOnSide;
    const std::complex<Real> e = z2 - z1;
    const std::complex<Real> w = z1 - z;
    const Real cross = d.real() * e.imag() - d.imag() * e.real();
    if (std::abs(cross) < tol) return Ray::kFailed;
    const Real t = (w.real() * e.imag() - w.imag() * e.real()) / cross;
    const Real u = (w.real() * d.imag() - w.imag() * d.real()) / cross;
    const Real s = Real(2) * u - Real(1);
    if (std::abs(s - Real(1)) < tol || std::abs(s + Real(1)) < tol) return Ray::kFailed;
    if (t >= Real(0) && std::abs(s) < Real(1)) ++count;
  }
  return (count % 2 == 1) ? Ray::kInside : Ray::kOutside;
}

template <class Real, class SideOf, class LocalOf>
Lf RayInside(const char* routine, const std::complex<Real>& z, std::int32_t m, Lf onBoundaryOutside, Real tol,
             SideOf sideOf, LocalOf localOf) {
  for (std::int32_t k = 1; k <= 18; ++k) {
    const std::int32_t j = k <= 9 ? k : k - 9;
    const Real sign = k <= 9 ? Real(1) : Real(-1);
    const std::complex<Real> d(sign * static_cast<Real>(10 - j) / Real(10), sign * static_cast<Real>(j) / Real(10));
    switch (CastRay<Real>(z, d, m, tol, sideOf, localOf)) {
      case Ray::kOnSide: return IsTrue(onBoundaryOutside) ? kFalse : kTrue;
      case Ray::kInside: return kTrue;
      case Ray::kOutside: return kFalse;
      case Ray::kFailed: break;
    }
  }
  MessageLines(1).set(Joined({polytest_msg::kUndecided1, routine, polytest_msg::kUndecided2, FmtI(19, 4),
                              polytest_msg::kUndecided3}));
  MessageLines(2).set(polytest_msg::kUndecided4);
  TermIo(3, 2);
  return kFalse;
}

}  // namespace

Lf lfbninside(std::complex<float> z, std::int32_t m, const std::complex<float>* vertices, Lf onBoundaryOutside) {
  return RayInside<float>(
      "lfbninside", z, m, onBoundaryOutside, PolygonStore.tolSingle,
      [&](std::int32_t i, Cf& z1, Cf& z2) {
        z1 = vertices[i - 1];
        z2 = vertices[i == m ? 0 : i];
      },
      [](const Cf& p, const Cf& z1, const Cf& z2) { return LocalS(p, z1, z2); });
}

Lf lfbnbnind(std::complex<double> z, std::int32_t n, Lf onBoundaryOutside) {
  const std::int32_t m = CountOf(n);
  return RayInside<double>(
      "lfbnbnind", z, m, onBoundaryOutside, PolygonStore.tolDouble,
      [&](std::int32_t i, Cd& z1, Cd& z2) {
        z1 = Vertex(i, n);
        z2 = Vertex(i == m ? 1 : i + 1, n);
      },
      [](const Cd& p, const Cd& z1, const Cd& z2) { return LocalD(p, z1, z2); });
}

}  // namespace engine
