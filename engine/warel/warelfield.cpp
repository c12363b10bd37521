// Tapered Bessel functions of the two table sets and the mode functions of a warel's well.
#include <cmath>

#include "engine/aquifer/polytest.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

// The warel forms take I0 and I1 through BESSI0 and BESSI1 (the published tables).
double WaBessK0(double x) {
  const double h = x / 2.0;
  const double u = h * h;
  const double lh = std::log(h < TinyDble() ? TinyDble() : h);
  return Horner(kBesselTerms, WarelData.bessel.k0Tapered.begin(), u) - lh * BESSI0(x);
}

double WaBessK1(double x) {
  const double h = x / 2.0;
  const double u = h * h;
  const double lh = std::log(h < TinyDble() ? TinyDble() : h);
  return lh * BESSI1(x) + Horner(kBesselTerms, WarelData.bessel.k1Tapered.begin(), u) / x;
}

double BwBessK0(double x) { return TaperedK0Of(BwTableSet, x); }
double BwBessK1(double x) { return TaperedK1Of(BwTableSet, x); }

namespace {

// Inside the cut-off and the polygon (the polygon test only outside the radius, after the cut-off).
bool ModeActs(std::complex<double> z, double x, std::int32_t polygon) {
  return x < WarelData.bessel.r0 && IsTrue(PointInPolygon(z, polygon, WarelData.insideTolerance));
}

}  // namespace

double WaModeValue(std::complex<double> z, std::complex<double> zc, double rw, double lambda, std::int32_t polygon) {
  const double r = std::abs(z - zc);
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
  w = (-lambda * WaBessK1(x)) * std::conj(z - zc) / r;
}

double WaModeLaplacian(std::complex<double> z, std::complex<double> zc, double rw, double lambda,
                       std::int32_t polygon) {
  const double r = std::abs(z - zc);
  if (r < rw) return 0.0;
  const double x = lambda * r;
  if (!ModeActs(z, x, polygon)) return 0.0;
  return lambda * lambda * TaperedLaplacianOf(WarelData.bessel, x);
}

}  // namespace engine
