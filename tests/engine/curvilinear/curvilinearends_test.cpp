// Curved tips and double tips, the end elements of open walls and cracks: each unit function's
// complex potential and discharge against the Cauchy integral of its own strength function along
// the element's curve (numerical quadrature), near the element, in the lens between chord and
// curve, past the joined node and far away; which segments become which kind of tip.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "tests/engine/curvilinear/quadrature.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace curvilinearends_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;
constexpr double kPi = std::numbers::pi;

std::string Pair(Cd z) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10f %.10f", z.real(), z.imag());
  return buf;
}

// The curve of element e as its geometry defines it: Z + G (Z^2 - 1) = t real, t = -1..1.
Cd CurvePoint(std::int32_t e, double t, Cd& dzdt) {
  Cd z1, z2, G;
  CuGetNode(z1, e);
  CuGetNode(z2, e + 1);
  CuGetBigG(G, e);
  Cd Z = t;
  if (G != 0.0) {
    const Cd r = std::sqrt(1.0 + 4.0 * G * (t + G));
    const Cd a = (-1.0 + r) / (2.0 * G), b = (-1.0 - r) / (2.0 * G);
    Z = std::abs(a - t) <= std::abs(b - t) ? a : b;
  }
  const Cd h = 0.5 * (z2 - z1);
  dzdt = h / (1.0 + 2.0 * G * Z);
  return 0.5 * (z1 + z2) + h * Z;
}

// Omega = (1/(2 pi i)) integral of J dz'/(z' - z) (a string of the doublet kind) and W = -dOmega/dz,
// by Gauss-Legendre on t = -cos(pi v) in 64 panels of v (smooth at root ends).
void CauchyIntegral(std::int32_t e, const std::function<double(const Cd&)>& J, const Cd& z, Cd& omega, Cd& w) {
  constexpr int kPanels = 64;
  omega = 0.0;
  w = 0.0;
  for (int p = 0; p < kPanels; ++p) {
    const Cd part = cu_testing::GaussLegendre([&](double x) {
      const double v = (p + 0.5 * (x + 1.0)) / kPanels;
      const double t = -std::cos(kPi * v), dtdv = kPi * std::sin(kPi * v) / kPanels * 0.5;
      Cd dz;
      const Cd zp = CurvePoint(e, t, dz);
      return J(zp) * dz * dtdv / (zp - z);
    });
    const Cd partW = cu_testing::GaussLegendre([&](double x) {
      const double v = (p + 0.5 * (x + 1.0)) / kPanels;
      const double t = -std::cos(kPi * v), dtdv = kPi * std::sin(kPi * v) / kPanels * 0.5;
      Cd dz;
      const Cd zp = CurvePoint(e, t, dz);
      return J(zp) * dz * dtdv / ((zp - z) * (zp - z));
    });
    omega += part;
    w += partW;
  }
  omega /= Cd(0.0, 2.0 * kPi);
  w /= -Cd(0.0, 2.0 * kPi);
}

// Points about element e, in its local coordinate Z: beside it, between chord and curve, past
// either node, and far.
std::vector<Cd> PointsAbout(std::int32_t e) {
  Cd z1, z2;
  CuGetNode(z1, e);
  CuGetNode(z2, e + 1);
  const double dy = CuGetDymima(e);
  std::vector<Cd> out;
  for (const Cd Z : {Cd(0.3, 0.5), Cd(0.3, -0.5), Cd(-0.6, 0.2), Cd(0.8, -0.15), Cd(0.0, 0.5 * dy), Cd(-0.5, 0.4 * dy),
                     Cd(0.6, 0.3 * dy), Cd(1.1, 0.05), Cd(1.2, -0.1), Cd(1.25, 0.0), Cd(1.29, 0.3), Cd(1.32, -0.2),
                     Cd(1.5, 0.1), Cd(-1.1, 0.05), Cd(-1.25, -0.1), Cd(-1.35, 0.2), Cd(0.0, 1.28), Cd(0.0, -1.32),
                     Cd(3.0, 2.0), Cd(-6.0, -1.0)}) {
    out.push_back(0.5 * (z1 + z2) + 0.5 * (z2 - z1) * Z);
  }
  return out;
}

// An impermeable string of the segments (anchor or, for a straight segment, its midpoint), not solved.
void BuildWall(const std::vector<std::pair<Cd, Cd>>& segments, Cd start, const char* dof) {
  CuReset();
  StringReset();
  Lines lines = {"aqui", "perm 10", "thic 10", "base 0", "retu", "string", "open", "inpu WALL"};
  for (std::size_t k = 0; k < segments.size(); ++k) {
    lines.push_back("cu");
    if (k == 0) lines.push_back(Pair(start));
    lines.push_back(Pair(segments[k].first));
    lines.push_back(Pair(segments[k].second));
  }
  lines.insert(lines.end(), {"r", "retu", "cure", dof, "stri WALL", "impe", "boun", Pair(start) + " 1", "ret", "retu",
                             "stop"});
  testing_support::RunScript(lines);
}

struct UnitFunction {
  std::string name;
  std::function<void(const Cd&, Cd&, Cd&)> kernel;  // Omega, W
  std::function<double(const Cd&)> strength;
};

std::vector<UnitFunction> FunctionsOf(std::int32_t e) {
  std::vector<UnitFunction> out;
  const bool start = CuGetEltPrev(e) == 0;
  const CuTipKind kind = CuGetTipKind(e);
  if (kind == CuTipKind::kDouble) {
    out.push_back({"start root", [e](const Cd& z, Cd& o, Cd& w) { PFTPBF(o, z, e, 2), PWTPBF(w, z, e, 2); },
                   [e](const Cd& z) { return CuNodeShape(z, e, e, 2); }});
    out.push_back({"end root", [e](const Cd& z, Cd& o, Cd& w) { PFTPBG(o, z, e, 2), PWTPBG(w, z, e, 2); },
                   [e](const Cd& z) { return CuNodeShape(z, e, e + 1, 2); }});
  } else {
    const std::int32_t free = start ? e : e + 1, joined = start ? e + 1 : e;
    out.push_back({"free node", [e](const Cd& z, Cd& o, Cd& w) { PFTPBF(o, z, e, 2), PWTPBF(w, z, e, 2); },
                   [e, free](const Cd& z) { return CuNodeShape(z, e, free, 2); }});
    for (const std::int32_t k : {1, 2}) {
      out.push_back({"joined node " + std::to_string(k),
                     [e, k](const Cd& z, Cd& o, Cd& w) { PFTPBG(o, z, e, k), PWTPBG(w, z, e, k); },
                     [e, joined, k](const Cd& z) { return CuNodeShape(z, e, joined, k); }});
    }
  }
  for (std::int32_t k = 1; k <= CuGetOrder(e); ++k) {
    out.push_back({"degree " + std::to_string(k),
                   [e, k](const Cd& z, Cd& o, Cd& w) { CuCoefPotential(o, z, e, k), CuCoefDischarge(w, z, e, k); },
                   [e, k](const Cd& z) { return CuCoefShape(z, e, e, k); }});
  }
  return out;
}

void ExpectCauchyIntegrals(std::int32_t e, const std::string& what) {
  for (const UnitFunction& f : FunctionsOf(e)) {
    double scale = 0.0;
    for (int i = 0; i <= 40; ++i) {
      Cd dz;
      scale = std::max(scale, std::abs(f.strength(CurvePoint(e, -1.0 + i / 20.0, dz))));
    }
    ASSERT_GT(scale, 0.0) << what << " " << f.name;
    for (const Cd z : PointsAbout(e)) {
      Cd z1, z2;
      CuGetNode(z1, e);
      CuGetNode(z2, e + 1);
      const Cd Z = (2.0 * z - z1 - z2) / (z2 - z1);
      if (CuGetDymima(e) == 0.0 && std::abs(Z.imag()) < 1e-9) continue;  // on a straight element
      Cd omega, w, omegaRef, wRef;
      f.kernel(z, omega, w);
      CauchyIntegral(e, f.strength, z, omegaRef, wRef);
      const double L = CuGetStraightLength(e);
      // Beyond |Z| = 1.3 the 30 terms of the far series (as every element's) hold a few 1e-6 where
      // they start; the near form holds 1e-7.
      const bool far = std::abs(Z) > kCuFarRadius;
      EXPECT_NEAR(std::abs(omega - omegaRef), 0.0, (far ? 1e-5 : 1e-7) * scale) << what << " " << f.name << " at " << z;
      EXPECT_NEAR(std::abs(w - wRef), 0.0, (far ? 5e-4 : 1e-6) * scale / L) << what << " " << f.name << " at " << z;
    }
  }
}

TEST(CurvilinearEnds, UnitFunctionsAreCauchyIntegralsOfTheirStrengths) {
  // Three curved segments on a circle of radius 20 (the ends curved tips), then each of one curved
  // and one straight segment alone (double tips).
  const double R = 20.0;
  auto onCircle = [&](double deg) { return R * std::exp(Cd(0, deg * kPi / 180.0)); };
  auto anchor = [&](double a, double b) {
    return R / std::cos((b - a) * kPi / 360.0) * std::exp(Cd(0, (a + b) * kPi / 360.0));
  };
  BuildWall({{anchor(200, 230), onCircle(230)}, {anchor(230, 260), onCircle(260)}, {anchor(260, 300), onCircle(300)}},
            onCircle(200), "dof 4");
  ASSERT_EQ(CuGetNumElements(1), 3);
  EXPECT_EQ(CuGetTipKind(1), CuTipKind::kCurved);
  EXPECT_EQ(CuGetTipKind(2), CuTipKind::kNone);
  EXPECT_EQ(CuGetTipKind(3), CuTipKind::kCurved);
  ExpectCauchyIntegrals(1, "start curved tip");
  ExpectCauchyIntegrals(3, "end curved tip");

  BuildWall({{anchor(200, 260), onCircle(260)}}, onCircle(200), "dof 5");
  ASSERT_EQ(CuGetNumElements(1), 1);
  EXPECT_EQ(CuGetTipKind(1), CuTipKind::kDouble);
  ExpectCauchyIntegrals(1, "curved double tip");

  BuildWall({{Cd(3, 2), Cd(6, 4)}}, Cd(0, 0), "dof 3");
  EXPECT_EQ(CuGetTipKind(1), CuTipKind::kDouble);
  ExpectCauchyIntegrals(1, "straight double tip");
}

}  // namespace curvilinearends_test
}  // namespace engine
