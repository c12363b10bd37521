// Side kernels of the variable-strength area elements: the boundary function of a varel side, its
// Cauchy integral over the side in both modes (approximate: fitted polynomial; exact: closed form with
// dilogarithms, or series), the derivative of that integral, and the exact-mode per-side series.
//
// A varel side is the pair (varel at position i of contour k, side j of its polygon). In the local
// coordinate Z of side j the varel's point is Zc = a + i g (member 17); with f = Z - a and
// S = sqrt(f^2 + g^2) the boundary function is F = i B + u [S (f^2 + g^2 + 1.5 i g f) + 1.5 i g^3 ln(f + S)].
// A point on the line of a side (g = 0) gives g^3 ln(...) its limit 0 everywhere here.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Boundary function and root
//   [SECTION] Exact-mode series
//   [SECTION] Side kernel
//   [SECTION] Side kernel for the discharge
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "engine/aquifer/pointmarks.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/numerics/dilog.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/varel/varelinternal.hpp"

namespace engine {

MlFitTargetData MlFitTarget;

namespace {

using Cd = std::complex<double>;
constexpr Cd kI(0.0, 1.0);
constexpr double kInv2Pi = 0.15915494309189535;
constexpr double kPi = 3.141592653589793;
constexpr double kPi1 = 3.1415927410125732;  // pi rounded to single precision
constexpr Cd kEps(0.0, 1.0e-8);              // offset of the dilogarithm segments

// [SECTION] Helpers
// One side of a varel's polygon: store polygon, its side count, end points, polygon side number ps,
// varel side number vs.
struct Side {
  std::int32_t p = 0, n = 0, ps = 0, vs = 0;
  Cd z1, z2;
};

Side SideOf(std::int32_t i, std::int32_t j, std::int32_t k) {
  Side s;
  s.p = GetJmlbnptrcont(k);
  s.n = BnVertexCount(s.p);
  BnVertexD(s.z1, j, s.p);
  BnVertexD(s.z2, BnWrap(j + 1, s.n), s.p);
  s.ps = MlGlobalSide(j, k);
  s.vs = MlVarelSideIndex(i, j, k);
  return s;
}

Cd Member17(std::int32_t v) {
  Cd zc;
  EMLGET17(zc, v);
  return zc;
}

// T = f + S and T' = f - S with T T' = -g^2: the smaller of the two from the larger, so that neither
// loses its digits to cancellation.
void Roots(Cd& T, Cd& Tp, const Cd& f, const Cd& S, double g) {
  T = f + S;
  Tp = f - S;
  if (std::abs(T) < std::abs(Tp)) {
    if (Tp != 0.0) T = -g * g / Tp;
  } else if (T != 0.0) {
    Tp = -g * g / T;
  }
}

// S in the principal form (plus = true) or the product form.
Cd RootS(const Cd& f, double g, bool plus) {
  if (plus) return std::sqrt(f * f + g * g);
  return kI * std::sqrt(Cd(-g, 0.0) - kI * f) * std::sqrt(Cd(g, 0.0) - kI * f);
}

// g^3 ln(w), 0 in the limit g -> 0 (also where w underflows).
Cd G3Log(double g, const Cd& w) {
  const double g3 = g * g * g;
  if (g3 == 0.0 || w == 0.0) return Cd(0.0, 0.0);
  return g3 * std::log(w);
}

// Principal-form boundary function without i B, divided by u.
Cd BoundaryNoBOverU(const Cd& Z, const Cd& zc) {
  const double a = zc.real(), g = zc.imag();
  const Cd f = Z - a;
  const Cd S = std::sqrt(f * f + g * g);
  Cd T, Tp;
  Roots(T, Tp, f, S, g);
  return S * (f * f + g * g + 1.5 * kI * g * f) + 1.5 * kI * G3Log(g, T);
}

// ln(d + sqrt(d^2 + g^2)) for real d without cancellation (g != 0 when d < 0).
double LogDPlusR(double d, double g) {
  const double R = std::hypot(d, g);
  if (d >= 0.0) return std::log(d + R);
  if (g == 0.0) return -HUGE_VAL;
  return std::log(g * g) - std::log(R - d);
}

// ln|x| of a segment end point with its branch pair: La = ln(x - eps), Lb = ln(eps - x).
void EndLogs(double x, double lam, Cd& La, Cd& Lb) {
  if (x > 0.0) {
    La = Cd(lam, 0.0);
    Lb = Cd(lam, kPi1);
  } else {
    La = Cd(lam, -kPi1);
    Lb = Cd(lam, 0.0);
  }
}

// One segment [x1, x2] of the substitution variable with its sign and end-point logarithms.
struct Segment {
  double x1 = 0.0, x2 = 0.0, sign = 1.0, lam1 = 0.0, lam2 = 0.0;
};

// The segments of varel side v: [t-, t+], or [t-, -|g|] and [|g|, t+] when T changes sign.
std::int32_t Segments(std::int32_t v, double g, Segment seg[2]) {
  const double tm = EMLGET15(v), tp = EMLGET16(v);
  const double lm = EMLGET20(v), lp = EMLGET21(v), lg = EMLGET22(v);
  if (GetJmlsplit(v) == 1) {
    seg[0] = {tm, -std::abs(g), -1.0, lm, lg};
    seg[1] = {std::abs(g), tp, 1.0, lg, lp};
    return 2;
  }
  seg[0] = {tm, tp, tm < 0.0 ? -1.0 : 1.0, lm, lp};
  return 1;
}

}  // namespace

// [SECTION] Boundary function and root
void MlSideFunctionNoB(Cd& F, Cd Z, std::int32_t v, std::int32_t j, std::int32_t k) {
  F = EMLGET14(MlGlobalSide(j, k)) * BoundaryNoBOverU(Z, Member17(v));
}

void MlSideFunction(Cd& F, Cd Z, std::int32_t v, std::int32_t j, std::int32_t k) {
  MlSideFunctionNoB(F, Z, v, j, k);
  F += kI * EMLGET19(v);
}

void MlSideFitFunction(Cd& F, const Cd& Z) {
  const MlFitTargetData& t = MlFitTarget;
  MlSideFunction(F, Z, MlVarelSideIndex(t.i, t.j, t.k), t.j, t.k);
}

void MlSideRoot(Cd& T, Cd Z, std::int32_t v, Cd& S) {
  const Cd zc = Member17(v);
  const Cd f = Z - zc.real();
  S = RootS(f, zc.imag(), GetJmlrootplus(v) == 1);
  Cd Tp;
  Roots(T, Tp, f, S, zc.imag());
}

// [SECTION] Exact-mode series
void MlCubicAddInterval(std::int32_t v, double t1, double t2) {
  const double g = Member17(v).imag();
  const double g2 = g * g;
  const double h = std::log(t2 / t1);
  const double delta = (t2 - t1) + (1.0 / t2 - 1.0 / t1) * g2;
  const double a1 = (t1 + g2 / t1) / 2.0, a2 = (t2 + g2 / t2) / 2.0;
  const double bc = -((t2 * t2 - t1 * t1) - g2 * g2 * (1.0 / (t2 * t2) - 1.0 / (t1 * t1))) / 8.0 - (g2 / 2.0) * h;
  const Cd w = 1.5 * kI * g;
  // ln of a negative T on the branch of the kernel's end-point logarithms (ln|T| - i pi): with
  // + i pi the cubic's constant would differ from the Cauchy integral by a real constant, and the
  // stream function would jump where the near field meets the far series.
  auto lc = [](double t) { return t < 0.0 ? Cd(std::log(-t), -kPi1) : Cd(std::log(t), 0.0); };
  const Cd lam = lc(t2) * lc(t2) - lc(t1) * lc(t1);
  const Cd K[4] = {Cd(-h, 0.0), -delta / 2.0 - w * h, bc - g2 * h - (w / 2.0) * delta,
                   -(a2 * a2 * a2 - a1 * a1 * a1) / 3.0 + w * bc - (g2 / 2.0) * (delta - w * lam)};
  const double sign = t1 >= 0.0 ? 1.0 : -1.0;
  Cd c;
  EMLGET26(c, v);
  EMLPUT26(v, c + sign * K[0]);
  EMLGET27(c, v);
  EMLPUT27(v, c + sign * K[1]);
  EMLGET28(c, v);
  EMLPUT28(v, c + sign * K[2]);
  EMLGET29(c, v);
  EMLPUT29(v, c + sign * K[3]);
}

void MlSideSeriesSetup(std::int32_t v, std::int32_t j, std::int32_t k) {
  const VarelSettingsData& st = VarelSettings;
  const Cd zc = Member17(v);
  const double a = zc.real(), g = zc.imag();
  const double tm = EMLGET15(v), tp = EMLGET16(v);
  const Cd b0 = kI * EMLGET19(v) / EMLGET14(MlGlobalSide(j, k));
  const Cd zero(0.0, 0.0);
  EMLPUT26(v, zero);
  EMLPUT27(v, zero);
  EMLPUT28(v, zero);
  EMLPUT29(v, zero);
  if (tm / tp < 0.0) {
    MlCubicAddInterval(v, tm, -std::abs(g));
    MlCubicAddInterval(v, std::abs(g), tp);
  } else {
    MlCubicAddInterval(v, tm, tp);
  }
  const double rho = std::abs(zc);
  if (rho >= st.zmfa) {
    // Series branch: the series are carried to as many terms as any evaluation reads (FZMT for rows
    // 38 and 39, FTER for row 30).
    const std::int32_t n = std::max(st.fzmt, st.fter);
    const std::int32_t N = n + 4;
    const double alpha = a / rho, beta = g / rho;
    const Cd D = 1.0 - 1.5 * kI * alpha * beta;
    const Cd X = 2.0 * alpha - 1.5 * kI * beta;
    Cd H = 1.5 * kI * beta * beta * beta;
    EMLPUT35(1, 1.0);
    EMLPUT35(2, -2.0 * alpha);
    EMLPUT35(3, 1.0);
    std::vector<double> e(static_cast<std::size_t>(N + 2), 0.0);  // e[1..N]
    EMLEVAL35C(0.5, N, 3, e.data() + 1);
    std::vector<double> l(static_cast<std::size_t>(N + 2), 0.0);  // l[1..N]
    if (H == 0.0 || 1.0 - alpha <= 0.0) {
      H = 0.0;  // g^3 ln(...) in the limit g -> 0
    } else {
      EMLPUT36(1, 0.0);
      EMLPUT36(2, (1.0 + e[2]) / (1.0 - alpha));
      for (std::int32_t m = 3; m <= N; ++m) EMLPUT36(m, e[static_cast<std::size_t>(m)] / (1.0 - alpha));
      EMLEVAL36D(N);
      for (std::int32_t m = 1; m <= N; ++m) l[static_cast<std::size_t>(m)] = EMLGET37(m);
      l[1] = std::log((1.0 - alpha) * rho);
    }
    auto E = [&](std::int32_t m) { return m >= 1 && m <= N ? e[static_cast<std::size_t>(m)] : 0.0; };
    auto L = [&](std::int32_t m) { return m >= 1 && m <= N ? l[static_cast<std::size_t>(m)] : 0.0; };
    std::vector<Cd> mm(static_cast<std::size_t>(N + 1), zero);  // m[1..N]
    mm[1] = rho * rho * rho * (D * E(1) + H * L(1));
    mm[2] = rho * rho * (-X * E(1) + D * E(2) + H * L(2));
    for (std::int32_t t = 2; t <= N - 1; ++t)
      mm[static_cast<std::size_t>(t + 1)] =
          std::pow(rho, 3 - t) * (E(t - 1) - X * E(t) + D * E(t + 1) + H * L(t + 1));
    std::vector<Cd> r(static_cast<std::size_t>(n + 1), zero);
    for (std::int32_t t = 1; t <= n; ++t) r[static_cast<std::size_t>(t)] = mm[static_cast<std::size_t>(t)];
    r[1] += b0;
    for (std::int32_t t = 1; t <= n; ++t) EMLPUT38(t, v, r[static_cast<std::size_t>(t)]);
    for (std::int32_t t = 1; t <= n; ++t) {
      Cd sum = (t % 2 == 1) ? (2.0 / t) * b0 : zero;
      for (std::int32_t l2 = 1; l2 <= n; ++l2)
        if ((t + l2 - 1) % 2 == 1) sum += 2.0 * mm[static_cast<std::size_t>(l2)] / static_cast<double>(t + l2 - 1);
      EMLPUT30(t, v, sum);
    }
    for (std::int32_t t = 1; t <= n - 1; ++t) {
      Cd sum = zero;
      for (std::int32_t l2 = t + 1; l2 <= n; ++l2)
        if ((l2 - t) % 2 == 1) sum += 2.0 * r[static_cast<std::size_t>(l2)] / static_cast<double>(l2 - t);
      EMLPUT39(t, v, sum);
    }
    return;
  }
  // Integral branch: moments of R(x) = sqrt((x - a)^2 + g^2), of 1/R and of ln(x - a + R); every
  // moment row 30 reads is computed.
  const std::int32_t n = st.fter;
  const double qv = a * a + g * g;
  const double Rp = std::hypot(1.0 - a, g), Rm = std::hypot(-1.0 - a, g);
  const double lp = LogDPlusR(1.0 - a, g), lm = LogDPlusR(-1.0 - a, g);
  const bool logs = g * g * g != 0.0;  // the ln terms enter with g^2 or g^3 only
  std::vector<double> J(static_cast<std::size_t>(n + 3), 0.0), K(static_cast<std::size_t>(n + 2), 0.0);
  const double Rp3 = Rp * Rp * Rp, Rm3 = Rm * Rm * Rm;
  J[1] = ((logs ? g * g * (lp - lm) : 0.0) + (1.0 - a) * Rp + (1.0 + a) * Rm) / 2.0;
  J[2] = (Rp3 - Rm3) / 3.0 + a * J[1];
  for (std::int32_t t = 2; t <= n + 1; ++t) {
    const double sgn = (t - 1) % 2 == 0 ? 1.0 : -1.0;
    J[static_cast<std::size_t>(t + 1)] = (Rp3 - sgn * Rm3) / (t + 2) + a * (2.0 * t + 1.0) / (t + 2) * J[static_cast<std::size_t>(t)] -
                                         (t - 1.0) / (t + 2) * qv * J[static_cast<std::size_t>(t - 1)];
  }
  if (logs) {
    K[1] = lp - lm;
    K[2] = Rp - Rm + a * K[1];
    for (std::int32_t t = 2; t <= n; ++t) {
      const double sgn = (t - 1) % 2 == 0 ? 1.0 : -1.0;
      K[static_cast<std::size_t>(t + 1)] = (Rp - sgn * Rm) / t + a * (2.0 * t - 1.0) / t * K[static_cast<std::size_t>(t)] -
                                           (t - 1.0) / t * qv * K[static_cast<std::size_t>(t - 1)];
    }
  }
  for (std::int32_t t = 1; t <= n; ++t) {
    EMLPUT31(t, J[static_cast<std::size_t>(t)]);
    EMLPUT33(t, K[static_cast<std::size_t>(t)]);
    double Lt = 0.0;
    if (logs) Lt = ((t % 2 == 1 ? lp + lm : lp - lm) - K[static_cast<std::size_t>(t + 1)]) / t;
    EMLPUT32(t, Lt);
    const double jt = J[static_cast<std::size_t>(t)], j1 = J[static_cast<std::size_t>(t + 1)], j2 = J[static_cast<std::size_t>(t + 2)];
    Cd term = j2 - 2.0 * a * j1 + qv * jt + 1.5 * kI * g * (j1 - a * jt) + 1.5 * kI * (g * g * g) * Lt;
    if (t % 2 == 1) term += (2.0 / t) * b0;
    EMLPUT30(t, v, term);
  }
}

// [SECTION] Side kernel
namespace {

// Approximate mode: snapping onto the side and its vertices through the polygon's caches, then the
// fitted polynomial's Cauchy integral (near) or its far-field series.
void KernelApprox(Cd& omega, const Cd& z, std::int32_t j, const Side& sd) {
  const VarelSettingsData& st = VarelSettings;
  const double tol = st.node;
  Cd Z = ZLocalD(z, sd.z1, sd.z2);
  const Cd Z0 = Z;
  if (std::abs(Z.imag()) < tol && std::abs(Z.real()) <= 1.0) {
    Z.imag(10.0 * tol);
    BnCachePutB(z, j, sd.p);
  }
  if (IsTrue(BnCacheMatchA(z, j, sd.p))) {
    Z = -1.0;
  } else if (IsTrue(BnCacheMatchA(z, j + 1, sd.p))) {
    Z = 1.0;
  } else if (std::abs(Z0 + 1.0) <= tol) {
    Z = -1.0;
    BnCachePutA(kTrue, z, j, sd.p);
  } else if (std::abs(Z0 - 1.0) <= tol) {
    Z = 1.0;
    BnCachePutA(kTrue, z, j + 1, sd.p);
  }
  if (IsTrue(BnCacheMatchB(z, j, sd.p))) Z.imag(10.0 * tol);
  VarelApproxArraysData& w = VarelApproxArrays;
  const std::int32_t M = st.order, nf = st.fter;
  const double r = std::abs(Z);
  if (r > st.far) {
    const std::int32_t nt = std::min(static_cast<std::int32_t>(st.far * nf / r) + 2, nf);
    Cd W;
    HornerCD(W, nt, w.copy3.at((j - 1) * nf + 1), 1.0 / Z);
    omega = (W / Z) / (2.0 * kPi * kI);
    return;
  }
  Cd A, Q;
  HornerCD(A, M + 1, w.copy1.at((j - 1) * (M + 1) + 1), Z);
  HornerCD(Q, M, w.copy2.at((j - 1) * M + 1), Z);
  Cd Zl = Z;
  const double tr = st.rmlt;
  if (!(tr < std::abs(Z.imag()) || (tr <= std::abs(Z.real() - 1.0) && tr <= std::abs(Z.real() + 1.0))))
    Zl = Z + 4.0 * kI * tr;
  omega = (A * std::log((Zl - 1.0) / (Zl + 1.0)) + Q) / (2.0 * kPi * kI);
}

// Exact mode: far series, series of a distant varel point, or the closed form.
void KernelExact(Cd& omega, const Cd& z, std::int32_t j, std::int32_t k, const Side& sd) {
  const VarelSettingsData& st = VarelSettings;
  Cd Z = ZLocalD(z, sd.z1, sd.z2);
  const double u = EMLGET14(sd.ps);
  const std::int32_t nf = st.fter;
  const double r = std::abs(Z);
  if (r > st.far) {
    const std::int32_t nt = std::min(static_cast<std::int32_t>((nf - 4) * st.far / r) + 2, nf);
    Cd W;
    EMLEVAL30B(W, nt, 1, sd.vs, 1.0 / Z);
    omega = kI * u * (W / Z) * kInv2Pi;
    return;
  }
  const double tol = st.node;
  if (IsTrue(BnCacheMatchB(z, j, sd.p))) Z.imag(0.0);
  bool atStart = false, atEnd = false;
  if (IsTrue(BnCacheMatchA(z, j, sd.p))) {
    Z = -1.0;
    atStart = true;
  } else if (IsTrue(BnCacheMatchA(z, j + 1, sd.p))) {
    Z = 1.0;
    atEnd = true;
  }
  const double Lj = BnSideLength(j, sd.p);
  Cd lamV;
  if (atStart) {
    lamV = Cd(std::log(std::abs(Z - 1.0)) + std::log(Lj / 2.0), kPi1 - BnVertexAngle(j, sd.p) / 2.0);
  } else if (atEnd) {
    lamV = Cd(-std::log(Lj / 2.0) - std::log(std::abs(Z + 1.0)), kPi1 - BnVertexAngle(BnWrap(j + 1, sd.n), sd.p) / 2.0);
  } else {
    lamV = std::log((Z - 1.0) / (Z + 1.0));
  }
  const Cd zc = Member17(sd.vs);
  const double a = zc.real(), g = zc.imag();
  if (std::abs(zc) >= st.zmfa) {
    const std::int32_t nz = std::min(static_cast<std::int32_t>((st.fzmt - 4) * st.zmfa / std::abs(zc)) + 2, nf);
    Cd A38, B39;
    EMLEVAL38B(A38, nz, 1, sd.vs, Z);
    EMLEVAL39B(B39, nz - 1, 1, sd.vs, Z);
    omega = u * (B39 + A38 * lamV) / (2.0 * kPi * kI);
    return;
  }
  // Closed form.
  const Cd f = Z - a;
  const Cd S = RootS(f, g, GetJmlrootplus(sd.vs) == 1);
  Cd T, Tp;
  Roots(T, Tp, f, S, g);
  const Cd q = f * f + g * g + 1.5 * kI * g * f;
  Segment seg[2];
  const std::int32_t ns = Segments(sd.vs, g, seg);
  const double P = BnPerimeter(sd.p);
  auto nu = [&](double x) { return (2.0 * x * x / (g * g + x * x)) * 2.0 * P / (Lj * sd.n); };
  // Shared by the segment calls of this evaluation: set once T has been met on the real axis. It
  // starts false at every call, so a point's value never depends on the points evaluated before it.
  Lf flag = kFalse;
  Cd E(0.0, 0.0), D(0.0, 0.0);
  for (std::int32_t m = 0; m < ns; ++m) {
    const Segment& s = seg[m];
    Cd La1, Lb1, La2, Lb2;
    EndLogs(s.x1, s.lam1, La1, Lb1);
    EndLogs(s.x2, s.lam2, La2, Lb2);
    // The term of T at a segment end point: the start or end form.
    int mode = 0;
    double theta = 0.0;
    if (m == 0 && atStart) {
      mode = 1;
      theta = BnVertexAngle(j, sd.p);
    } else if (ns == 2 && m == 1 && std::abs(T - std::abs(g)) < tol) {
      mode = 1;
      theta = kPi1;
    } else if (m == ns - 1 && atEnd) {
      mode = 2;
      theta = BnVertexAngle(BnWrap(j + 1, sd.n), sd.p);
    } else if (ns == 2 && m == 0 && std::abs(T + std::abs(g)) < tol) {
      mode = 2;
      theta = kPi1;
    }
    Cd dsT, dsTp, eT;
    if (mode == 1) {
      DilogSegmentStart(dsT, T, kEps, s.x1, s.x2, La1, La2, Lb1, Lb2, st.term, flag, tol, nu(s.x1), theta);
      eT = Cd(std::log(std::abs(T - s.x2)), kPi1) - Cd(std::log(nu(s.x1)), theta / 2.0);
    } else if (mode == 2) {
      DilogSegmentEnd(dsT, T, kEps, s.x1, s.x2, La1, La2, Lb1, Lb2, st.term, flag, tol, nu(s.x2), theta);
      eT = Cd(std::log(nu(s.x2)), kPi1 - theta / 2.0) - std::log(std::abs(T - s.x1));
    } else {
      DilogSegment(dsT, T, kEps, s.x1, s.x2, La1, La2, Lb1, Lb2, tol, st.term, flag, tol);
      eT = std::log((T - s.x2) / (T - s.x1));
    }
    DilogSegment(dsTp, Tp, kEps, s.x1, s.x2, La1, La2, Lb1, Lb2, tol, st.term, flag, tol);
    E += s.sign * (eT - std::log((Tp - s.x2) / (Tp - s.x1)));
    D += -s.sign * (dsT + dsTp);
  }
  Cd c[4];
  EMLGET26(c[0], sd.vs);
  EMLGET27(c[1], sd.vs);
  EMLGET28(c[2], sd.vs);
  EMLGET29(c[3], sd.vs);
  const Cd Pc = ((c[0] * f + c[1]) * f + c[2]) * f + c[3];
  const double tm = EMLGET15(sd.vs);
  const double chi = tm < 0.0 ? 1.0 : 0.0;
  Cd lamStar = lamV;
  if (ns == 2) {
    if (atStart) {
      lamStar = Cd(std::log(std::abs(Z - a)) + std::log(Lj / 2.0), kPi1 - BnVertexAngle(j, sd.p) / 2.0);
    } else if (std::abs(Z - a) < tol) {
      lamStar = Cd(-std::log(Lj / 2.0) - std::log(std::abs(Z + 1.0)), kPi1 / 2.0);
    } else {
      lamStar = std::log((Z - a) / (Z + 1.0));
    }
  }
  const double B = EMLGET19(sd.vs);
  const double g3 = g * g * g;
  Cd H = kI * B * lamV - u * Pc + u * S * q * E;
  if (g3 != 0.0) H -= 1.5 * kI * u * g3 * (D - chi * (std::log(g * g) - kI * kPi1) * lamStar);
  omega = H / (2.0 * kPi * kI);
  (void)k;
}

}  // namespace

void MlSideKernel(Cd& omega, Cd z, std::int32_t e, std::int32_t j, std::int32_t k) {
  const Side sd = SideOf(GetJmlzmptrptr(e), j, k);
  if (IsTrue(VarelSettings.approximate)) {
    KernelApprox(omega, z, j, sd);
  } else {
    KernelExact(omega, z, j, k, sd);
  }
}

// [SECTION] Side kernel for the discharge
namespace {

Cd DerivApprox(const Cd& Z, std::int32_t j) {
  const VarelSettingsData& st = VarelSettings;
  VarelApproxArraysData& w = VarelApproxArrays;
  const std::int32_t M = st.order, nf = st.fter;
  const double r = std::abs(Z);
  if (r > st.far) {
    const std::int32_t nt = std::min(static_cast<std::int32_t>(st.far * nf / r) + 2, nf);
    Cd d;
    LaurentCDeriv(d, nt, w.copy3.at((j - 1) * nf + 1), Z);
    return d;
  }
  const Cd* p1 = w.copy1.at((j - 1) * (M + 1) + 1);
  const Cd* p2 = w.copy2.at((j - 1) * M + 1);
  Cd A, Ad, Qd;
  HornerCD(A, M + 1, p1, Z);
  HornerCDeriv(Ad, M + 1, p1, Z);
  HornerCDeriv(Qd, M, p2, Z);
  Cd Zs = Z;
  const double tr = st.rmlt;
  if (!(tr < std::abs(Z.imag()) || (tr <= std::abs(Z.real() - 1.0) && tr <= std::abs(Z.real() + 1.0))))
    Zs = Z + 4.0 * kI * tr;
  return Ad * std::log((Zs - 1.0) / (Zs + 1.0)) + A * (1.0 / (Zs - 1.0) - 1.0 / (Zs + 1.0)) + Qd;
}

// dH/dZ of the exact closed form at Z (not at the varel's own point).
Cd DerivClosed(const Cd& Z, const Side& sd) {
  const Cd zc = Member17(sd.vs);
  const double a = zc.real(), g = zc.imag();
  const double u = EMLGET14(sd.ps);
  const Cd f = Z - a;
  const Cd S = RootS(f, g, GetJmlrootplus(sd.vs) == 1);
  Cd T, Tp;
  Roots(T, Tp, f, S, g);
  const Cd q = f * f + g * g + 1.5 * kI * g * f;
  Segment seg[2];
  const std::int32_t ns = Segments(sd.vs, g, seg);
  auto l = [](double x, double lam) { return x > 0.0 ? Cd(lam, 0.0) : Cd(lam, -kPi1); };
  Cd E(0.0, 0.0), SE(0.0, 0.0), SD(0.0, 0.0);
  for (std::int32_t m = 0; m < ns; ++m) {
    const Segment& s = seg[m];
    E += s.sign * (std::log((T - s.x2) / (T - s.x1)) - std::log((Tp - s.x2) / (Tp - s.x1)));
    SE += s.sign * (T * (1.0 / (T - s.x2) - 1.0 / (T - s.x1)) + Tp * (1.0 / (Tp - s.x2) - 1.0 / (Tp - s.x1)));
    Cd dT, dTp;
    const Cd l1 = l(s.x1, s.lam1), l2 = l(s.x2, s.lam2);
    DilogSegmentDeriv(dT, T, Cd(0.0, 0.0), s.x1, s.x2, l1, l2);
    DilogSegmentDeriv(dTp, Tp, Cd(0.0, 0.0), s.x1, s.x2, l1, l2);
    SD += -s.sign * (T * dT - Tp * dTp);
  }
  Cd c[3];
  EMLGET26(c[0], sd.vs);
  EMLGET27(c[1], sd.vs);
  EMLGET28(c[2], sd.vs);
  const Cd Pcd = (3.0 * c[0] * f + 2.0 * c[1]) * f + c[2];
  const Cd dSq = 3.0 * (f * f * f + g * g * f + kI * g * f * f + 0.5 * kI * g * g * g) / S;
  const Cd lamD = 1.0 / (Z - 1.0) - 1.0 / (Z + 1.0);
  const double chi = EMLGET15(sd.vs) < 0.0 ? 1.0 : 0.0;
  const Cd lamStarD = ns == 2 ? 1.0 / (Z - a) - 1.0 / (Z + 1.0) : lamD;
  const double B = EMLGET19(sd.vs);
  const double g3 = g * g * g;
  Cd Hd = kI * B * lamD - u * Pcd + u * E * dSq + u * q * SE;
  if (g3 != 0.0) Hd -= 1.5 * kI * u * g3 * (SD / S - chi * (std::log(g * g) - kI * kPi1) * lamStarD);
  return Hd;
}

Cd DerivExact(Cd Z, const Side& sd) {
  const VarelSettingsData& st = VarelSettings;
  const std::int32_t nf = st.fter;
  if (std::abs(Z) > st.far) {
    Cd d;
    EMLEVAL30A(d, nf - 2, 1, sd.vs, Z);
    return -EMLGET14(sd.ps) * d;  // dH/dZ of H = i u W 2 pi i / (2 pi)
  }
  const Cd zc = Member17(sd.vs);
  // At the varel's own point (S = 0) the kernel is regular but the closed form divides by S: the
  // mean of two points beside it.
  if (std::abs(Z - zc) < 1e-6) {
    const double h = 1e-5;
    return 0.5 * (DerivClosed(Z + h, sd) + DerivClosed(Z - h, sd));
  }
  // At the foot of the varel's point on the side T jumps between -|g| and +|g|: the value from
  // the polygon's side (inside) of the side.
  if (GetJmlsplit(sd.vs) == 1) {
    Cd T, S;
    MlSideRoot(T, Z, sd.vs, S);
    const double ag = std::abs(zc.imag());
    if (std::abs(T - ag) < st.node || std::abs(T + ag) < st.node) Z += Cd(0.0, 10.0 * st.node);
  }
  return DerivClosed(Z, sd);
}

}  // namespace

void MlElementSideDischargeD(Cd& out, Cd Z, std::int32_t e, std::int32_t j, std::int32_t k) {
  const Side sd = SideOf(GetJmlzmptrptr(e), j, k);
  MlOnSideInside(Z);
  const Cd d = IsTrue(VarelSettings.approximate) ? DerivApprox(Z, j) : DerivExact(Z, sd);
  out = d / (2.0 * kPi * kI) * 2.0 / (sd.z2 - sd.z1);
}

}  // namespace engine
