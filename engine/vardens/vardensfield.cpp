// Variable density: head, potential and specific discharge from the vertical integrals of the
// density function, in closed form.
//
// For point j and an evaluation point (x, y): m = max(1e-5, S r^2 [+ delta when LINEAR]), A = sqrt m,
// and for a vertical offset zeta: c = zeta / A, R = sqrt(1 + c^2), as = asinh c.
//   G1 = integral of the basis from zj over zeta, G2 = integral of G1; D1, D2 = 2 dG/dm;
//   L2 = horizontal Laplacian of G2 divided by S.
// Multiquadric forms (Mq) hold outside the cubic core s = m + zeta^2 <= delta, cubic forms (Cu) inside;
// a zeta that leaves the core joins both at zeta0 = sign(zeta) sqrt(delta - m). The zeta^2 term of Cu2
// carries delta/4, as the stored solutions were computed with it. Double precision; nothing allocated.
//
// Index:
//   [SECTION] Closed forms
//   [SECTION] Piecewise integrals of one point
//   [SECTION] Sums over a layer
//   [SECTION] Conversions
//   [SECTION] Specific discharge
//   [SECTION] One point's integrals
#include <cmath>
#include <complex>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/field.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

// [SECTION] Closed forms
// One point seen from one (x, y): the horizontal term and the layer's settings.
struct Vertical {
  double m = 0.0, A = 0.0;
  double w = 0.0, delta = 0.0;  // delta as entered and its square
  double lambda = 1.0;          // 1 - delta / m when LINEAR, else 1
  bool pure = true;             // the multiquadric forms for every zeta
};

struct Zeta {
  double z, c, R, as;
  Zeta(const Vertical& v, double zeta) : z(zeta), c(zeta / v.A), R(std::sqrt(1.0 + c * c)), as(std::asinh(c)) {}
};

double Mq1(const Vertical& v, const Zeta& q) { return 0.5 * v.m * (q.c * q.R + q.as); }
double Mq2(const Vertical& v, const Zeta& q) {
  return 0.5 * v.A * v.m * (q.c * q.as + (q.c * q.c - 2.0) * q.R / 3.0 + 2.0 / 3.0);
}
double Cu1(const Vertical& v, const Zeta& q) {
  const double z = q.z;
  return (v.m * z + z * z * z / 3.0 + v.delta * z / 3.0) / v.w -
         (v.m * v.m / (8.0 * v.delta)) * (q.as + (q.c / 3.0) * q.R * (5.0 + 2.0 * q.c * q.c));
}
double Cu2(const Vertical& v, const Zeta& q) {
  const double z = q.z, c2 = q.c * q.c;
  return z * z * (v.delta / 4.0 + v.m / 2.0 + z * z / 12.0) / v.w -
         (v.A * v.m * v.m / (8.0 * v.delta)) *
             (q.c * q.as + 8.0 / 15.0 + (q.R / 3.0) * ((0.4 * c2 + 1.8) * c2 - 1.6));
}
double DMq1(const Vertical&, const Zeta& q) { return q.as; }
double DMq2(const Vertical& v, const Zeta& q) { return v.A * (q.c * q.as - q.R + 1.0); }
double DCu1(const Vertical& v, const Zeta& q) {
  return 2.0 * q.z / v.w - (v.m / (2.0 * v.delta)) * (q.c * q.R + q.as);
}
double DCu2(const Vertical& v, const Zeta& q) {
  return q.z * q.z / v.w - (v.A * v.m / (8.0 * v.delta)) *
                               ((4.0 / 3.0) * (3.0 * q.c * q.as + (q.c * q.c - 2.0) * q.R) + 8.0 / 3.0);
}
double LMq1(const Vertical&, const Zeta& q) { return 2.0 * q.as - q.c / q.R; }
double LMq2(const Vertical& v, const Zeta& q, double lambda) {
  return v.A * (2.0 * (q.c * q.as - q.R) + 2.0 - lambda * (q.R - 1.0));
}
double LCu1(const Vertical& v, const Zeta& q) { return 4.0 * q.z / v.w - (v.m / v.delta) * (2.0 * q.as + q.c * q.R); }
double LCu2(const Vertical& v, const Zeta& q) {
  return 2.0 * q.z * q.z / v.w -
         (v.A * v.m / (3.0 * v.delta)) * (5.0 + (q.c * q.c - 5.0) * q.R + 6.0 * q.c * q.as);
}

Vertical VerticalOf(std::int32_t layer, double x, double y, double xj, double yj) {
  const DensityDataData& d = DensityData;
  Vertical v;
  v.m = VdHorizTerm(layer, x, y, xj, yj);
  v.A = std::sqrt(v.m);
  v.w = d.deltaEntered(layer);
  v.delta = d.delta(layer);
  const bool linear = IsTrue(d.linear);
  v.lambda = linear ? 1.0 - v.delta / v.m : 1.0;
  v.pure = linear || v.w == 0.0 || v.delta < v.m;
  return v;
}

// [SECTION] Piecewise integrals of one point
// Where zeta lies: 1 pure multiquadric, 2 the core crossed, 3 inside the core.
int CaseOf(const Vertical& v, double zeta) {
  if (v.pure) return 1;
  return v.delta < v.m + zeta * zeta ? 2 : 3;
}

double Zeta0(const Vertical& v, double zeta) { return std::copysign(std::sqrt(v.delta - v.m), zeta); }

double G1(const Vertical& v, double zeta) {
  const Zeta q(v, zeta);
  switch (CaseOf(v, zeta)) {
    case 1: return Mq1(v, q);
    case 3: return Cu1(v, q);
    default: {
      const Zeta q0(v, Zeta0(v, zeta));
      return Cu1(v, q0) + Mq1(v, q) - Mq1(v, q0);
    }
  }
}

double G2(const Vertical& v, double zeta) {
  const Zeta q(v, zeta);
  switch (CaseOf(v, zeta)) {
    case 1: return Mq2(v, q);
    case 3: return Cu2(v, q);
    default: {
      const Zeta q0(v, Zeta0(v, zeta));
      return Cu2(v, q0) + (Cu1(v, q0) - Mq1(v, q0)) * (zeta - q0.z) + Mq2(v, q) - Mq2(v, q0);
    }
  }
}

double D1(const Vertical& v, double zeta) {
  const Zeta q(v, zeta);
  switch (CaseOf(v, zeta)) {
    case 1: return DMq1(v, q);
    case 3: return DCu1(v, q);
    default: {
      const Zeta q0(v, Zeta0(v, zeta));
      return DCu1(v, q0) + DMq1(v, q) - DMq1(v, q0);
    }
  }
}

double D2(const Vertical& v, double zeta) {
  const Zeta q(v, zeta);
  switch (CaseOf(v, zeta)) {
    case 1: return DMq2(v, q);
    case 3: return DCu2(v, q);
    default: {
      const Zeta q0(v, Zeta0(v, zeta));
      return DCu2(v, q0) + (DCu1(v, q0) - DMq1(v, q0)) * (zeta - q0.z) + DMq2(v, q) - DMq2(v, q0);
    }
  }
}

double L2(const Vertical& v, double zeta) {
  const Zeta q(v, zeta);
  switch (CaseOf(v, zeta)) {
    case 1: return LMq2(v, q, v.lambda);
    case 3: return LCu2(v, q);
    default: {
      const Zeta q0(v, Zeta0(v, zeta));
      return LCu2(v, q0) + (LCu1(v, q0) - LMq1(v, q0)) * (zeta - q0.z) + LMq2(v, q, 1.0) - LMq2(v, q0, 1.0);
    }
  }
}

// [SECTION] Sums over a layer
// Calls f(point, vertical) for the layer's unsuspended points in list order.
template <class F>
void ForPoints(std::int32_t layer, double x, double y, F&& f) {
  const DensityDataData& d = DensityData;
  for (std::int32_t s = 1; s <= d.count(layer); ++s) {
    const std::int32_t p = d.list(s, layer);
    if (IsTrue(d.suspended(p))) continue;
    f(p, VerticalOf(layer, x, y, d.x(p), d.y(p)));
  }
}

// One pass over the layer's points for the three sums of a conversion at (x, y, z):
// F(z) = sum a_j G1_j(z - zj) + C z, FF(t) and FF(b) with FF(e) = sum a_j G2_j(e - zj). Each sum
// runs in list order, so the values are those of three separate passes.
struct ConversionSums {
  double F = 0.0, FFt = 0.0, FFb = 0.0;
};

ConversionSums Sums(std::int32_t layer, double x, double y, double z, double H, double b) {
  const DensityDataData& d = DensityData;
  const double t = b + H;
  ConversionSums s;
  ForPoints(layer, x, y, [&](std::int32_t p, const Vertical& v) {
    const double a = d.coefficient(p), zj = d.z(p);
    s.FFt += a * G2(v, t - zj);
    s.FFb += a * G2(v, b - zj);
    s.F += a * G1(v, z - zj);
  });
  s.F += d.constant(layer) * z;
  return s;
}

// (C (t^2 - b^2) / 2 + FF(t) - FF(b)) / H: the depth average of F over the layer.
double DepthAverage(std::int32_t layer, const ConversionSums& s, double H, double b) {
  const double t = b + H;
  const double C = DensityData.constant(layer);
  return (C * (t * t - b * b) / 2.0 + s.FFt - s.FFb) / H;
}

bool Active(std::int32_t layer) { return layer >= 1 && layer <= kVdLayers && IsTrue(DensityData.active(layer)); }

}  // namespace

// [SECTION] Conversions
double VdPotentialToHead(std::int32_t layer, double x, double y, double z, double phi, double k, double H,
                         double base) {
  if (!Active(layer)) return PotentialToHeadF(phi, k, H, base);
  const double phi0 = (phi != 0.0 && k * H > 0.0) ? phi / (k * H) : 0.0;
  const ConversionSums s = Sums(layer, x, y, z, H, base);
  return phi0 + DepthAverage(layer, s, H, base) - s.F;
}

double VdAnsweredHead(std::int32_t layer, double x, double y, double z, double phi, double k, double H,
                      double base) {
  if (!Active(layer)) return PotentialToHeadF(phi, k, H, base);
  if (VdPotentialToHead(layer, x, y, base + H, phi, k, H, base) <= base) return base;
  return VdPotentialToHead(layer, x, y, z, phi, k, H, base);
}

double VdHeadToPotential(std::int32_t layer, double x, double y, double z, double head, double k, double H,
                         double base) {
  if (!Active(layer)) return HeadToPotentialF(head, k, H, base);
  const ConversionSums s = Sums(layer, x, y, z, H, base);
  return k * H * (head - DepthAverage(layer, s, H, base) + s.F);
}

// [SECTION] Specific discharge
void VdDischarge3D(std::int32_t layer, double x, double y, double z, double& qx, double& qy, double& qz) {
  qx = qy = qz = 0.0;
  // A separating layer, or no layer at all: no discharge.
  if (layer < 1 || layer > kVdLayers) return;
  const std::complex<double> at(x, y);
  double k, H, b, n;
  ZonePropsAt(layer, at, k, H, b, n);
  const double t = b + H;
  std::complex<double> W;
  DischargeAtD(W, layer, at);
  const double Qx = W.real(), Qy = -W.imag();
  if (!Active(layer)) {
    const double top = LeakageAtD(layer, layer, at, 0.0);
    const double bottom = LeakageAtD(layer, layer + 1, at, 0.0);
    const double f = (z - b) / H;
    qx = Qx / H;
    qy = Qy / H;
    qz = top * f + bottom * (1.0 - f);
    return;
  }
  const DensityDataData& d = DensityData;
  const double S = d.scale(layer);
  double Dx = 0.0, Dy = 0.0, DDx = 0.0, DDy = 0.0, flux = 0.0;
  ForPoints(layer, x, y, [&](std::int32_t p, const Vertical& v) {
    const double a = d.coefficient(p);
    const double dx = x - d.x(p), dy = y - d.y(p);
    const double d1 = D1(v, z - d.z(p));
    const double d2 = D2(v, t - d.z(p)) - D2(v, b - d.z(p));
    Dx += a * S * dx * d1;
    Dy += a * S * dy * d1;
    DDx += a * S * dx * d2;
    DDy += a * S * dy * d2;
    flux += a * S * L2(v, t - d.z(p));
  });
  qx = Qx / H + k * (Dx - DDx / H);
  qy = Qy / H + k * (Dy - DDy / H);
  qz = k * (z - b) * flux;
}

// [SECTION] One point's integrals
double VdFirstIntegral(std::int32_t layer, double x, double y, double zeval, double xj, double yj, double zj) {
  return G1(VerticalOf(layer, x, y, xj, yj), zeval - zj);
}

double VdSecondIntegral(std::int32_t layer, double x, double y, double zeval, double xj, double yj, double zj) {
  return G2(VerticalOf(layer, x, y, xj, yj), zeval - zj);
}

double VdVertFluxTerm(std::int32_t layer, double x, double y, double zeval, double xj, double yj, double zj) {
  return DensityData.scale(layer) * L2(VerticalOf(layer, x, y, xj, yj), zeval - zj);
}

}  // namespace engine
