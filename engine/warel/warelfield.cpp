// Tapered Bessel functions of the two table sets, the mode functions of a warel's well and of a
// Bessel well, and the warel field: potential, discharge and leakage of the warel sides and warels
// of a layer.
#include <algorithm>
#include <cmath>

#include "engine/aquifer/polytest.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

// The warel forms take I0 and I1 through BESSI0 and BESSI1 (the published tables).
double WaBessK0(double x) {
  // Evaluates the small-argument series form, a polynomial in (x/2)^2 minus log(x/2) times I0(x),
  // with the taper carried by the coefficient table.
  const double h = x / 2.0;
  const double u = h * h;
  // The floor keeps the logarithm finite when x is 0, where log(0) would give minus infinity.
  const double lh = std::log(h < TinyDble() ? TinyDble() : h);
  return Horner(kBesselTerms, WarelData.bessel.k0Tapered.begin(), u) - lh * BESSI0(x);
}

double WaBessK1(double x) {
  const double h = x / 2.0;
  const double u = h * h;
  const double lh = std::log(h < TinyDble() ? TinyDble() : h);
  // The log is floored but the division by x is not, so x must be nonzero; the mode functions call
  // this with x = lambda * r and r no smaller than rw.
  return lh * BESSI1(x) + Horner(kBesselTerms, WarelData.bessel.k1Tapered.begin(), u) / x;
}

double BwBessK0(double x) { return TaperedK0Of(BwTableSet, x); }
double BwBessK1(double x) { return TaperedK1Of(BwTableSet, x); }

namespace {

// Inside the cut-off and the polygon (the polygon test only outside the radius, after the cut-off).
bool ModeActs(std::complex<double> z, double x, std::int32_t polygon) {
  // r0 bounds the scaled distance lambda * r, so the cut-off circle has radius r0 / lambda: with
  // r0 = 8 and lambda = 0.02 the mode stops 400 from the centre. A point exactly at r0 gets
  // nothing.
  return x < WarelData.bessel.r0 && IsTrue(PointInPolygon(z, polygon, WarelData.insideTolerance));
}

}  // namespace

double WaModeValue(std::complex<double> z, std::complex<double> zc, double rw, double lambda, std::int32_t polygon) {
  const double r = std::abs(z - zc);
  // Within the well the value is held at that of the radius, without the cut-off or polygon test.
  // The slope, gradient and Laplacian below return zero there to match this constant.
  if (r < rw) return WaBessK0(lambda * rw);
  const double x = lambda * r;
  return ModeActs(z, x, polygon) ? WaBessK0(x) : 0.0;
}

double WaModeSlope(std::complex<double> z, std::complex<double> zc, double rw, double lambda, std::int32_t polygon) {
  const double r = std::abs(z - zc);
  if (r < rw) return 0.0;
  const double x = lambda * r;
  return ModeActs(z, x, polygon) ? -lambda * WaBessK1(x) : 0.0;
}

void WaModeGradient(std::complex<double>& w, std::complex<double> z, std::complex<double> zc, double rw,
                    double lambda, std::int32_t polygon) {
  w = std::complex<double>(0.0, 0.0);
  const double r = std::abs(z - zc);
  if (r < rw) return;
  const double x = lambda * r;
  if (!ModeActs(z, x, polygon)) return;
  // For a real V(r) this is dV/dx - i dV/dy, the same form as the derivative of a complex
  // potential, so WaDischarge can add the two. For z - zc = 3 + 4i, r is 5 and the slope is
  // multiplied by 0.6 - 0.8i.
  w = (-lambda * WaBessK1(x)) * std::conj(z - zc) / r;
}

double WaModeLaplacian(std::complex<double> z, std::complex<double> zc, double rw, double lambda,
                       std::int32_t polygon) {
  const double r = std::abs(z - zc);
  if (r < rw) return 0.0;
  const double x = lambda * r;
  if (!ModeActs(z, x, polygon)) return 0.0;
  // The table function works in x = lambda * r, so two derivatives in z bring out lambda squared.
  return lambda * lambda * TaperedLaplacianOf(WarelData.bessel, x);
}

// The Bessel-well forms: centre, radius and omega of well i, the Bessel-well table set, and the
// inside test of its corner list (only outside the radius, after the cut-off).
namespace {

struct BwModeGeometry {
  std::complex<double> dz;  // z - centre
  double r, rw, omega;
};

BwModeGeometry BwModeAt(std::complex<double> z, std::int32_t i) {
  const BesselWellDataData& d = BesselWellData;
  const std::complex<double> dz = z - d.position(i);
  return {dz, std::abs(dz), static_cast<double>(d.radius(i)), d.omega(i)};
}

bool BwModeActs(std::complex<double> z, double x, std::int32_t i) { return x < BwTableSet.r0 && BwInside(z, i); }

}  // namespace

double BwModeValue(std::complex<double> z, std::int32_t i) {
  const BwModeGeometry g = BwModeAt(z, i);
  if (g.r < g.rw) return BwBessK0(g.omega * g.rw);
  const double x = g.omega * g.r;
  return BwModeActs(z, x, i) ? BwBessK0(x) : 0.0;
}

double BwModeSlope(std::complex<double> z, std::int32_t i) {
  const BwModeGeometry g = BwModeAt(z, i);
  if (g.r < g.rw) return 0.0;
  const double x = g.omega * g.r;
  return BwModeActs(z, x, i) ? -g.omega * BwBessK1(x) : 0.0;
}

void BwModeGradient(std::complex<double>& w, std::complex<double> z, std::int32_t i) {
  w = std::complex<double>(0.0, 0.0);
  const BwModeGeometry g = BwModeAt(z, i);
  if (g.r < g.rw) return;
  const double x = g.omega * g.r;
  if (!BwModeActs(z, x, i)) return;
  w = (-g.omega * BwBessK1(x)) * std::conj(g.dz) / g.r;
}

double BwModeLaplacian(std::complex<double> z, std::int32_t i) {
  const BwModeGeometry g = BwModeAt(z, i);
  // Unlike WaModeLaplacian, a point within the radius takes the value at the radius instead of
  // zero, and still has to pass the cut-off and polygon tests. With omega = 0.1, r = 0.1 and rw =
  // 0.3, x is 0.03.
  const double x = g.omega * std::max(g.r, g.rw);
  if (!BwModeActs(z, x, i)) return 0.0;
  return g.omega * g.omega * TaperedLaplacianOf(BwTableSet, x);
}

// [SECTION] Warel field
namespace {

using Cd = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;
// Equal to 1 / (2 pi i), the factor in front of a Cauchy integral.
const Cd kMinusIOver2Pi(0.0, -1.0 / kTwoPi);

// Z moved off the side's line near an end point, where the logarithms are singular.
Cd MovedOffEnd(Cd Z) {
  // A moved point ends at least 3 tol from the end point, since its imaginary part was no lower
  // than -tol. It therefore passes the "> tol" tests on the end logarithms in the side functions.
  const double tol = WarelData.insideTolerance;
  if (std::fabs(Z.imag()) <= tol && (std::fabs(Z.real() - 1.0) < tol || std::fabs(Z.real() + 1.0) < tol))
    return Z + Cd(0.0, 4.0 * tol);
  return Z;
}

// Side e of layer v's list: its end points and its record loaded into the current element.
bool LoadSide(std::int32_t e, std::int32_t v, Cd& z1, Cd& z2) {
  // The side functions take no side argument and read the shared WarelElement, so this must
  // succeed immediately before each of their calls. On false, z1 and z2 are not set and the caller
  // has to skip the side.
  const std::int32_t n = WarelData.sideList(e, v);
  const std::int32_t g = BnSideIndex(n, v);
  if (g < 1) return false;
  BnSideStart(z1, n, v);
  BnSideEnd(z2, n, v);
  WarelGetElement(g);
  return true;
}

// Layers outside 1 to 6 report no sides, so the callers' loops do not run and the per-layer count
// is not indexed out of range.
std::int32_t SideCount(std::int32_t v) { return (v >= 1 && v <= 6) ? WarelData.sideCount(v) : 0; }

// +1 for a warel on the top of layer v, -1 on its bottom, 0 when it does not act there.
double SignIn(std::int32_t j, std::int32_t v) {
  // Boundary b is the top of layer b and the bottom of layer b - 1: a warel on boundary 3 gives +1
  // in layer 3, -1 in layer 2 and 0 elsewhere.
  const std::int32_t b = WarelData.boundary(j);
  return b == v ? 1.0 : (b == v + 1 ? -1.0 : 0.0);
}

}  // namespace

std::int32_t WaFarTerms(double rho, double far, std::int32_t terms) {
  // Fewer terms are used as the point moves away: terms = 20, far = 2 and rho = 4 give n = 10, so
  // 12 terms. At rho = 2.1, n is about 19.05 and the resulting 21 is capped at 20.
  const double n = static_cast<double>(terms) * far / rho;
  // Written as a negated comparison so that a NaN also returns the full count; this also keeps
  // infinite or oversized values away from the integer cast.
  if (!(n < static_cast<double>(terms))) return terms;
  const std::int32_t k = static_cast<std::int32_t>(n) + 2;
  return k < terms ? k : terms;
}

bool WaActsInLayer(std::int32_t j, std::int32_t v) { return SignIn(j, v) != 0.0; }

// Z is the side's local coordinate, with the start at -1 and the end at +1. Beyond farRadius a
// series in 1/Z replaces the near-field polynomials and logarithms.
Cd WaSidePotential(Cd Z) {
  const WarelDataData& d = WarelData;
  const WarelElementData& a = WarelElement;
  const double rho = std::abs(Z);
  Cd F;
  if (rho > d.farRadius) {
    const std::int32_t N = WaFarTerms(rho, d.farRadius, d.farTerms);
    Cd s;
    HornerCD(s, N, a.currentFar.begin(), 1.0 / Z);
    return kMinusIOver2Pi * (s / Z);
  }
  Cd A, B;
  // Both polynomials are evaluated at the original Z; the shift off an end point below affects
  // just the logarithms.
  HornerCD(A, d.order + 1, a.currentNear.begin(), Z);
  HornerCD(B, d.order, a.currentNear2.begin(), Z);
  Z = MovedOffEnd(Z);
  // The ratio is a negative real number exactly for Z between -1 and 1, which puts the log's
  // branch cut on the side itself. Crossing it changes the log by 2 pi i, so after the factor -i /
  // (2 pi) omega jumps by A.
  F = B + A * std::log((Z - 1.0) / (Z + 1.0));
  Cd omega = kMinusIOver2Pi * F;
  const double tol = d.insideTolerance;
  if (IsTrue(a.currentEndFlag) && std::abs(Z - 1.0) > tol) omega -= (a.currentEnd / kTwoPi) * std::log(Z - 1.0);
  if (IsTrue(a.currentStartFlag) && std::abs(Z + 1.0) > tol) omega += (a.currentStart / kTwoPi) * std::log(Z + 1.0);
  return omega;
}

// Differentiates WaSidePotential with respect to the local Z, branch by branch, so a change to
// either function must be mirrored in the other. The scaling to z and the sign change are left to
// WaDischarge.
Cd WaSideDischarge(Cd Z) {
  const WarelDataData& d = WarelData;
  const WarelElementData& a = WarelElement;
  const double rho = std::abs(Z);
  if (rho > d.farRadius) {
    const std::int32_t N = WaFarTerms(rho, d.farRadius, d.farTerms);
    Cd D;
    LaurentCDeriv(D, N, a.currentFar.begin(), Z);
    return kMinusIOver2Pi * D;
  }
  Cd A, A1, B1;
  HornerCD(A, d.order + 1, a.currentNear.begin(), Z);
  HornerCDeriv(A1, d.order + 1, a.currentNear.begin(), Z);
  HornerCDeriv(B1, d.order, a.currentNear2.begin(), Z);
  Z = MovedOffEnd(Z);
  const Cd L = std::log((Z - 1.0) / (Z + 1.0));
  // Product rule on B + A * L, the last bracket being the derivative of L.
  const Cd F1 = B1 + A1 * L + A * (1.0 / (Z - 1.0) - 1.0 / (Z + 1.0));
  Cd D = kMinusIOver2Pi * F1;
  const double tol = d.insideTolerance;
  if (IsTrue(a.currentEndFlag) && std::abs(Z - 1.0) > tol) D -= (a.currentEnd / kTwoPi) / (Z - 1.0);
  if (IsTrue(a.currentStartFlag) && std::abs(Z + 1.0) > tol) D += (a.currentStart / kTwoPi) / (Z + 1.0);
  return D;
}

void WaPotential(Cd& omega, std::int32_t layer, Cd z) {
  const WarelDataData& d = WarelData;
  omega = Cd(0.0, 0.0);
  for (std::int32_t e = 1; e <= SideCount(layer); ++e) {
    Cd z1, z2;
    if (!LoadSide(e, layer, z1, z2)) continue;
    omega += WaSidePotential(ZLocalD(z, z1, z2));
  }
  for (std::int32_t j = 1; j <= d.count; ++j) {
    const double sign = SignIn(j, layer);
    if (sign == 0.0) continue;
    const Cd zc = d.position(j);
    const double rw = d.radius(j), lambda = d.lambda(j);
    const double r = std::abs(z - zc);
    const double V = WaModeValue(z, zc, rw, lambda, d.polygon(j));
    if (IsTrue(d.inside(j))) {
      // Near the well K0 behaves as -log(x / 2), which cancels the growth of this log(x) in the
      // sum L + V. Inside the radius the log is frozen at its real value for r = rw, as the mode
      // is.
      const Cd L = r >= rw ? std::log(lambda * (z - zc)) : Cd(std::log(lambda * rw), 0.0);
      omega += sign * d.strength(j) * (L + V);
    } else {
      omega += sign * d.strength(j) * V;
    }
  }
}

void WaDischarge(Cd& w, std::int32_t layer, Cd z) {
  const WarelDataData& d = WarelData;
  Cd sum(0.0, 0.0);
  for (std::int32_t e = 1; e <= SideCount(layer); ++e) {
    Cd z1, z2;
    if (!LoadSide(e, layer, z1, z2)) continue;
    // Chain rule: the side's length maps to 2 in the local coordinate, so dZ/dz = 2 / (z2 - z1). A
    // side from 0 to 10 gives 0.2.
    sum += (2.0 / (z2 - z1)) * WaSideDischarge(ZLocalD(z, z1, z2));
  }
  for (std::int32_t j = 1; j <= d.count; ++j) {
    const double sign = SignIn(j, layer);
    if (sign == 0.0) continue;
    const Cd zc = d.position(j);
    const double rw = d.radius(j);
    // Derivative of the log term in WaPotential, zero inside the radius where that term is
    // constant.
    const Cd g = (IsTrue(d.inside(j)) && std::abs(z - zc) >= rw) ? 1.0 / (z - zc) : Cd(0.0, 0.0);
    Cd grad;
    WaModeGradient(grad, z, zc, rw, d.lambda(j), d.polygon(j));
    sum += sign * d.strength(j) * (g + grad);
  }
  // Discharge is minus the derivative of the potential, applied once to sides and warels together.
  w = -sum;
}

// Warels add no porosity to the separating layers.
float WaSepPorosity() { return 0.0f; }

double WaLeakage(std::int32_t p, std::int32_t q, Cd z, double) {
  const WarelDataData& d = WarelData;
  double sum = 0.0;
  // Layer p is bounded by p on top and p + 1 below; another boundary contributes no leakage to it.
  if (q != p && q != p + 1) return sum;
  for (std::int32_t j = 1; j <= d.count; ++j) {
    if (d.boundary(j) != q) continue;
    // No top or bottom sign is applied here, unlike in WaPotential: the result for boundary q is
    // the same whether p is q or q - 1.
    sum += d.strength(j) * WaModeLaplacian(z, d.position(j), d.radius(j), d.lambda(j), d.polygon(j));
  }
  return sum;
}

}  // namespace engine
