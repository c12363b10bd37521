// Doublets: potential and discharge of one doublet and of a layer's doublets, the box branch, the
// jump and the side potentials, the unit influences of the matrix rows, the series from the
// strengths and the preparation before a solve. Double precision throughout.
//
// Index:
//   [SECTION] Near and far
//   [SECTION] One doublet
//   [SECTION] Layer sums and the box branch
//   [SECTION] Points on the doublets
//   [SECTION] Jump and side potentials
//   [SECTION] Unit influences
//   [SECTION] Series and preparation
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/chebyshev.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
const Complex kTwoPiI(0.0, 2.0 * kPi);

// [SECTION] Near and far
inline double AbsSquareD(const Complex& Z) { return Z.real() * Z.real() + Z.imag() * Z.imag(); }

// The point at which the near-field logarithm is taken: Z moved by 4 tol i when within tol of the
// line and of one of its end points.
Complex LogPoint(const Complex& Z, double tol) {
  if (std::abs(Z.imag()) > tol) return Z;
  if (std::abs(Z.real() - 1.0) >= tol && std::abs(Z.real() + 1.0) >= tol) return Z;
  return Z + Complex(0.0, 4.0 * tol);
}

Complex EndLog(const Complex& Y) { return PLog(CDivConj(Y - 1.0, Y + 1.0)); }

// Far-field terms at |Z|^2 = r2 for the current settings (Tmin where the far field does not apply).
std::int32_t TermsAt(double r2) {
  const DoubletDataData& d = DoubletData;
  const double R = d.dbFarRadius;
  return r2 > R * R ? DbFarTermCount(r2) : d.dbMinFarTerms;
}

// F(Z) of doublet n from its series.
Complex SeriesF(std::int32_t n, const Complex& Z) {
  const DoubletDataData& d = DoubletData;
  const double r2 = AbsSquareD(Z);
  const double R = d.dbFarRadius;
  if (r2 > R * R) {
    const Complex w = CDivConj(Complex(1.0, 0.0), Z);
    Complex s;
    HornerZD(s, DbFarTermCount(r2), d.dbFar(n).begin(), w);
    return CMul(w, s);
  }
  const std::int32_t N = d.dbOrder(n);
  Complex P, Q;
  HornerZD(P, N, d.dbNear(n).begin(), Z);
  HornerZD(Q, N - 1, d.dbNear2(n).begin(), Z);
  return Q + CMul(P, EndLog(LogPoint(Z, d.dbTolerance)));
}

// dF/dZ of doublet n from its series.
Complex SeriesDF(std::int32_t n, const Complex& Z) {
  const DoubletDataData& d = DoubletData;
  const double r2 = AbsSquareD(Z);
  const double R = d.dbFarRadius;
  Complex out;
  if (r2 > R * R) {
    LaurentZDeriv(out, DbFarTermCount(r2), d.dbFar(n).begin(), Z);
    return out;
  }
  const std::int32_t N = d.dbOrder(n);
  Complex P, dP, dQ;
  HornerZD(P, N, d.dbNear(n).begin(), Z);
  HornerZDeriv(dP, N, d.dbNear(n).begin(), Z);
  HornerZDeriv(dQ, N - 1, d.dbNear2(n).begin(), Z);
  const Complex Y = LogPoint(Z, d.dbTolerance);
  const Complex one(1.0, 0.0);
  const Complex dLog = CDivConj(one, Y - 1.0) - CDivConj(one, Y + 1.0);
  return dQ + CMul(P, dLog) + CMul(dP, EndLog(Y));
}

inline Complex LocalOf(std::int32_t n, const Complex& z) {
  return ZLocalD(z, DoubletData.dbStart(n), DoubletData.dbEnd(n));
}

// W = -dOmega/dz = i F'(Z) / (pi (z2 - z1)).
inline Complex DischargeOfDF(std::int32_t n, const Complex& dF) {
  const DoubletDataData& d = DoubletData;
  return CDivConj(CMul(Complex(0.0, 1.0), dF), kPi * (d.dbEnd(n) - d.dbStart(n)));
}

}  // namespace

std::int32_t DbFarTermCount(double r2) {
  const DoubletDataData& d = DoubletData;
  const double R2 = d.dbFarRadius * d.dbFarRadius;
  const double t = static_cast<double>(d.dbMinFarTerms) + d.dbFarTerms * (1.0 - R2) / (1.0 - r2);
  if (!(t > 0.0)) return 0;
  if (t >= kDbFarCoefficients) return kDbFarCoefficients;
  return static_cast<std::int32_t>(t);
}

// [SECTION] One doublet
Complex DbOmegaOne(std::int32_t n, Complex z) { return CDivConj(SeriesF(n, LocalOf(n, z)), kTwoPiI); }

Complex DbDischargeOne(std::int32_t n, Complex z) { return DischargeOfDF(n, SeriesDF(n, LocalOf(n, z))); }

// [SECTION] Layer sums and the box branch
void DbPotential(Complex& omega, std::int32_t layer, Complex z) {
  const DoubletDataData& d = DoubletData;
  omega = Complex(0.0, 0.0);
  for (std::int32_t n = 1; n <= d.dbCount; ++n)
    if (d.dbLayer(n) == layer) omega += DbOmegaOne(n, z);
}

void DbDischarge(Complex& w, std::int32_t layer, Complex z) {
  const DoubletDataData& d = DoubletData;
  w = Complex(0.0, 0.0);
  for (std::int32_t n = 1; n <= d.dbCount; ++n)
    if (d.dbLayer(n) == layer) w += DbDischargeOne(n, z);
}

void DbPotentialBox(ComplexS& omega, std::int32_t, std::int32_t layer, ComplexS z) {
  Complex o;
  DbPotential(o, layer, Widen(z));
  omega = Narrow(o);
}

void DbDischargeBox(ComplexS& w, std::int32_t, std::int32_t layer, ComplexS z) {
  Complex o;
  DbDischarge(o, layer, Widen(z));
  w = Narrow(o);
}

// [SECTION] Points on the doublets
namespace {
// Distance of local point Z from the doublet -1..1, in the local coordinate.
double LocalDistance(const Complex& Z) {
  if (std::abs(Z.real()) <= 1.0) return std::abs(Z.imag());
  return std::abs(Z - Complex(Z.real() > 0.0 ? 1.0 : -1.0, 0.0));
}
}  // namespace

Complex DbPointOffLines(std::int32_t layer, Complex z) {
  const DoubletDataData& d = DoubletData;
  if (d.dbCount == 0) return z;
  // The band about a doublet where its end-point rule or the zones' inside tests decide.
  const double tol = std::max(d.dbTolerance, LayerTable.zoneTolerance);
  // Where the zones' doublets lie a hair off the zone sides drawn, the band holds that hair too, and
  // about a corner where the side was cut, as far as the zones' inside tests reach.
  const bool zoned = layer >= 1 && layer <= kMaxLayers;
  const double reach = zoned ? std::max(2.0 * PropertyZones.zoneSideReach(layer), PropertyZones.zoneCornerReach(layer))
                             : 0.0;
  // About a doublet's ends (where the zones' corner tests and the doublets' end terms decide) the
  // band above; along the rest of it only the end-point rule's band and the hair the doublets lie
  // off the sides drawn, which follow the doublet itself, not the layer's longest side.
  const double hair = zoned ? 2.0 * PropertyZones.zoneSideReach(layer) : 0.0;
  auto band = [&](std::int32_t n, const Complex& Z) {
    const double half = 0.5 * d.dbLength(n);
    const double corner = std::max(tol, reach / half);
    if (std::abs(Z.real()) <= 1.0 - corner) return std::max(d.dbTolerance, hair / half);
    return corner;
  };
  double half = 0.0;   // half the length of the shortest doublet whose band holds z
  double along = 0.0;  // held only along the doublets, away from their ends: the widest band there
  bool atEnd = false;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    if (d.dbLayer(n) != layer || d.dbLength(n) == 0.0) continue;
    const Complex Z = LocalOf(n, z);
    const double b = band(n, Z);
    if (LocalDistance(Z) > b) continue;
    if (half == 0.0 || 0.5 * d.dbLength(n) < half) half = 0.5 * d.dbLength(n);
    if (std::abs(Z.real()) <= 1.0 - std::max(tol, reach / (0.5 * d.dbLength(n))))
      along = std::max(along, b * 0.5 * d.dbLength(n));
    else
      atEnd = true;
  }
  if (half == 0.0) return z;
  auto clear = [&](const Complex& w) {
    for (std::int32_t n = 1; n <= d.dbCount; ++n) {
      if (d.dbLayer(n) != layer || d.dbLength(n) == 0.0) continue;
      const Complex Z = LocalOf(n, w);
      if (LocalDistance(Z) <= 2.0 * band(n, Z)) return false;
    }
    return true;
  };
  // Sixteen directions, none along the axes; the first clear point in the zone that holds z (no
  // tolerance: a point a hair outside a corner lies outside), else the first clear point; a longer
  // step where a neighbouring doublet's band is wider.
  constexpr int kDirections = 16;
  const std::int32_t zone = ZoneAtStrict(layer, z);
  double step = atEnd ? std::max(20.0 * tol * half, 4.0 * reach) : 4.0 * along;
  for (int widen = 0; widen < 8; ++widen, step *= 4.0) {
    Complex first;
    bool found = false;
    for (int k = 0; k < kDirections; ++k) {
      const Complex w = z + std::polar(step, (k + 0.3) * 2.0 * kPi / kDirections);
      if (!clear(w)) continue;
      if (ZoneAt(layer, w) == zone) return w;
      if (!found) first = w;
      found = true;
    }
    if (found) return first;
  }
  return z;
}

// [SECTION] Jump and side potentials
double DbJump(std::int32_t n, Complex z) {
  const DoubletDataData& d = DoubletData;
  const std::int32_t N = d.dbOrder(n);
  if (N <= 0) return 0.0;
  const Complex Z = LocalOf(n, z);
  double mu = 0.0;
  for (std::int32_t h = 1; h <= N; ++h) mu += d.dbStrength(n)(h) * ChebEval(h, Z).real();
  return mu;
}

double DbSidePotential(std::int32_t layer, std::int32_t n, Complex z) {
  const DoubletDataData& d = DoubletData;
  Complex all, zone;
  PotentialAtD(all, layer, z);
  ZonePotential(zone, layer, z);
  return all.real() - DbOmegaOne(n, z).real() - zone.real() + d.dbConstLeft(n) - d.dbConstJump(n) / 2.0;
}

double DbKnownSidePotential(std::int32_t layer, std::int32_t n, Complex z) {
  const DoubletDataData& d = DoubletData;
  Complex given, zone;
  GivenPotentialAtD(given, layer, z);
  ZonePotential(zone, layer, z);
  return given.real() - zone.real() + d.dbConstLeft(n) - d.dbConstJump(n) / 2.0;
}

double DbSideHead(std::int32_t layer, Complex z, double phi, double k, double H, double b) {
  if (k * H == 0.0) return b;
  return VdPotentialToHead(layer, z.real(), z.imag(), H + b, phi, k, H, b);
}

// [SECTION] Unit influences
void DbUnitPotential(Complex& omega, std::int32_t n, std::int32_t h, Complex z) {
  const DoubletDataData& d = DoubletData;
  const Complex Z = LocalOf(n, z);
  Complex F;
  DbChebKernel(F, h, Z, d.dbTolerance, d.dbFarRadius, TermsAt(AbsSquareD(Z)));
  omega = CDivConj(F, kTwoPiI);
}

void DbUnitDischarge(Complex& w, std::int32_t n, std::int32_t h, Complex z) {
  const DoubletDataData& d = DoubletData;
  const Complex Z = LocalOf(n, z);
  Complex dF;
  DbChebKernelDis(dF, h, Z, d.dbTolerance, d.dbFarRadius, TermsAt(AbsSquareD(Z)));
  w = DischargeOfDF(n, dF);
}

double DbUnitJump(std::int32_t n, std::int32_t h, Complex z) { return ChebEval(h, LocalOf(n, z)).real(); }

// [SECTION] Series and preparation
void DbSeries() {
  DoubletDataData& d = DoubletData;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    const std::int32_t N = d.dbOrder(n);
    for (std::int32_t h = 1; h <= N; ++h) {
      int far = kDbFarCoefficients;
      ChebTables(h, far);
    }
    for (std::int32_t j = 1; j <= N; ++j) {
      double sum = 0.0;
      for (std::int32_t h = j; h <= N; ++h) {
        double c = 0.0;
        ChebCoef(h, j, c);
        sum += d.dbStrength(n)(h) * c;
      }
      d.dbNear(n)(j) = sum;
    }
    for (std::int32_t j = 1; j <= N - 1; ++j) {
      double sum = 0.0;
      for (std::int32_t h = j; h <= N; ++h) {
        double c = 0.0;
        ChebCoef2(h, j, c);
        sum += d.dbStrength(n)(h) * c;
      }
      d.dbNear2(n)(j) = sum;
    }
    for (std::int32_t l = 1; l <= kDbFarCoefficients; ++l) {
      double sum = 0.0;
      for (std::int32_t h = 1; h <= N; ++h) {
        double c = 0.0;
        ChebFarCoef(h, l, c);
        sum += d.dbStrength(n)(h) * c;
      }
      d.dbFar(n)(l) = sum;
    }
  }
}

void DbPrepare() {
  DoubletDataData& d = DoubletData;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    const std::int32_t L = d.dbLayer(n);
    Lf none = kTrue;
    double kL = 0.0, HL = 0.0, bL = 0.0, kR = 0.0, HR = 0.0, bR = 0.0, cL = 0.0, dC = 0.0;
    ZoneSidesOfSegment(L, d.dbStart(n), d.dbEnd(n), none, kL, HL, bL, kR, HR, bR, cL, dC);
    if (IsTrue(none)) {
      // On no zone side: the layer's values on both sides (equal sides, so no jump is asked for).
      const bool inRange = L >= 1 && L <= kMaxLayers;
      kL = kR = inRange ? AquiferZones.k(L) : 0.0;
      HL = HR = inRange ? AquiferZones.H(L) : 0.0;
      bL = bR = inRange ? AquiferZones.b(L) : 0.0;
      cL = 0.0;
      dC = 0.0;
    }
    d.dbKLeft(n) = kL;
    d.dbHLeft(n) = HL;
    d.dbBLeft(n) = bL;
    d.dbKRight(n) = kR;
    d.dbHRight(n) = HR;
    d.dbBRight(n) = bR;
    d.dbConstLeft(n) = cL;
    d.dbConstJump(n) = dC;
    for (std::int32_t h = 1; h <= d.dbOrder(n); ++h) {
      int far = kDbFarCoefficients;
      ChebTables(h, far);
    }
    DbPlaceControlPoints(n);
  }
}

void DbPlaceControlPoints(std::int32_t n) {
  DoubletDataData& d = DoubletData;
  const std::int32_t M = d.dbControlCount(n);
  for (std::int32_t m = 1; m <= M; ++m) {
    const double X = -std::cos((2.0 * m - 1.0) * kPi / (2.0 * M));
    ZGlobal(d.dbControlPoint(n)(m), Complex(X, 0.0), d.dbStart(n), d.dbEnd(n));
  }
}

}  // namespace engine
