// Warel build: the taper of the warel table set, the active pieces of a warel's polygon sides and
// their jump functions, and the warel sides of every layer fitted from them.
//
// A warel's mode F(lambda r) is cut to its polygon; along the part of each polygon side inside the
// cut-off circle (an active piece) the cut leaves a jump. Piece i carries, in its own local
// coordinate Z (-1 at its start, +1 at its end, Zc the well),
//   J(Z) = B(Z) + A(Z) log((Z - Zc)(Z - conj Zc)) - sigma (log(Z - Zc) - log(Z - conj Zc)),
// whose real part on the piece is -F(lambda r) and whose imaginary part is 0 at the start. The build
// fits s_j J by Chebyshev expansions and adds the results into the piece's warel side, with + for
// a warel on the top of the layer and - for one on its bottom.
//
// Index:
//   [SECTION] Taper
//   [SECTION] Pieces and jump functions
//   [SECTION] Build
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/numerics/chebfit.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/numerics/sidekernels.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/warel/warelinternal.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;
// Equation limit of the fits: the dimension of the system matrix that the engine passes as their
// workspace.
constexpr std::int32_t kWaFitEquations = 1251;

// The polygons the last build cut the warels to, each with its vertices then.
struct BuiltPolygonsData {
  std::vector<std::pair<std::int32_t, std::vector<Cd>>> polygons;
};
// Tables of warel/warelbuild.cpp; lives for the process; each build sets it, WaForgetBuiltPolygons
// empties it.
BuiltPolygonsData BuiltPolygons;

std::vector<Cd> PolygonVertices(std::int32_t p) {
  std::vector<Cd> out;
  const std::int32_t n = (p >= 1 && p <= BnPolygonCount()) ? BnVertexCount(p) : 0;
  for (std::int32_t v = 1; v <= n; ++v) {
    Cd z;
    BnVertexD(z, v, p);
    out.push_back(z);
  }
  return out;
}

void RememberPolygons() {
  auto& built = BuiltPolygons.polygons;
  built.clear();
  for (std::int32_t i = 1; i <= WarelData.count; ++i) {
    const std::int32_t p = WarelData.polygon(i);
    const bool known = std::any_of(built.begin(), built.end(), [p](const auto& b) { return b.first == p; });
    if (!known) built.emplace_back(p, PolygonVertices(p));
  }
}

}  // namespace

void WaForgetBuiltPolygons() { BuiltPolygons.polygons.clear(); }

bool WaBuiltPolygonsChanged() {
  const auto& built = BuiltPolygons.polygons;
  return std::any_of(built.begin(), built.end(), [](const auto& b) { return PolygonVertices(b.first) != b.second; });
}

// [SECTION] Taper
void WaTaper() { TaperBesselSet(WarelData.bessel); }

// [SECTION] Pieces and jump functions
void WaPieceSetup(std::int32_t j) {
  WarelDataData& d = WarelData;
  const std::int32_t P = d.polygon(j);
  std::int32_t count = BnVertexCount(P);
  if (count > kWaMaxPieces) count = kWaMaxPieces;
  if (count < 0) count = 0;
  d.pieceCount = count;
  d.circleMeets(j) = kFalse;
  const Cd zw = d.position(j);
  const double lambda = d.lambda(j);
  for (std::int32_t i = 1; i <= count; ++i) {
    Cd za, zb;
    BnVertexD(za, i, P);
    BnVertexD(zb, i + 1, P);
    const Cd Zc = ZLocalD(zw, za, zb);
    d.pieceWell(i) = Zc;
    d.pieceActive(i) = kFalse;
    const double rhoc = 2.0 * d.bessel.r0 / (std::abs(zb - za) * lambda);
    if (!(std::fabs(Zc.imag()) < rhoc)) continue;
    const double h = std::sqrt(rhoc * rhoc - Zc.imag() * Zc.imag());
    const double X1 = Zc.real() - h;
    const double X2 = Zc.real() + h;
    if (X1 >= 1.0 || X2 <= -1.0) continue;
    d.pieceActive(i) = kTrue;
    if (X1 <= -1.0 || std::isnan(X1)) {
      d.pieceStart(i) = -1.0;
      d.pieceStartPoint(i) = za;
    } else {
      d.pieceStart(i) = X1;
      ZGlobal(d.pieceStartPoint(i), Cd(X1, 0.0), za, zb);
    }
    if (X2 >= 1.0) {
      d.pieceEnd(i) = 1.0;
      d.pieceEndPoint(i) = zb;
    } else {
      d.pieceEnd(i) = X2;
      ZGlobal(d.pieceEndPoint(i), Cd(X2, 0.0), za, zb);
    }
    d.circleMeets(j) = kTrue;
  }
  if (!IsTrue(d.circleMeets(j))) return;
  for (std::int32_t i = 1; i <= count; ++i)
    if (IsTrue(d.pieceActive(i))) d.pieceWell(i) = ZLocalD(zw, d.pieceStartPoint(i), d.pieceEndPoint(i));
}

void WaPieceJumpReal(double X, const double* A, double* B, double sigma, Cd Zc) {
  const Cd u(X - Zc.real(), -Zc.imag());
  const Cd v(X - Zc.real(), Zc.imag());
  B[0] = 0.0;
  const double a = Horner(kWaSeriesTerms, A, X);
  const double b = Horner(kWaSeriesTerms, B, X);
  B[0] = sigma * (std::log(u) - std::log(v)).imag() - a * std::log(std::abs(u) * std::abs(v)) - b;
}

void WaPieceSeries(std::int32_t j) {
  WarelDataData& d = WarelData;
  const BesselTableSet& t = d.bessel;
  const double lambda = d.lambda(j);
  for (std::int32_t i = 1; i <= d.pieceCount; ++i) {
    if (!IsTrue(d.pieceActive(i))) continue;
    const Cd Zc = d.pieceWell(i);
    const double L = std::abs(d.pieceStartPoint(i) - d.pieceEndPoint(i));
    d.pieceDistance(i) = Zc.imag() * L / 2.0;
    const double rho = lambda * L;
    const double tt = (rho / 7.5) * (rho / 7.5);
    const double ell = rho / 4.0;
    const double y = ell * ell;
    const double lnl = std::log(ell);
    const double a = lnl * rho / 2.0;
    const double b = ell / 2.0;
    // Series in s^2 (s the distance from the well in half-piece units): I0/2, the regular part of
    // the tapered K0, I1/(2s), and the rest of the tapered K1 over s.
    double c1[7], c2[7], c3[7], c4[7];
    for (int k = 0; k <= 6; ++k) {
      const double tk = IPower(tt, k), yk = IPower(y, k);
      c1[k] = 0.5 * tk * t.i0(k + 1);
      c2[k] = yk * t.k0Tapered(k + 1) - t.i0(k + 1) * lnl * tk;
      c3[k] = t.i1(k + 1) * tk * ell;
      c4[k] = (k <= 5) ? t.i1(k + 1) * tk * a + yk * t.k1Tapered(k + 2) * b : 0.0;
    }
    double k1[13], k2[13], k3[14], k4[14], k7[14];
    DistSeriesPoly(Zc, c3, k1);
    DistSeriesPoly(Zc, c4, k2);
    DistSeriesPoly(Zc, c1, k3);
    k3[13] = 0.0;
    DistSeriesPoly(Zc, c2, k4);
    k4[13] = 0.0;
    Cd I1;
    PolyIntegralZ(Zc, k1, I1);
    PolyQuotientSum(Zc, k1, k7);
    k7[13] = 0.0;
    const double delta = d.pieceDistance(i) * lambda;
    double g1[14], g2[14];
    g1[0] = -delta * I1.real();
    g2[0] = 0.0;
    for (int q = 1; q <= 13; ++q) {
      g1[q] = delta * k1[q - 1] / q;
      g2[q] = delta * (k2[q - 1] - k7[q - 1]) / q;
    }
    const double sigma = -0.5 - delta * I1.imag();
    d.pieceSigma(i) = sigma;
    // The constant that makes the imaginary part vanish at the piece's start.
    WaPieceJumpReal(-1.0, g1, g2, sigma, Zc);
    for (int q = 0; q < kWaSeriesTerms; ++q) {
      d.pieceA(q + 1, i) = Cd(k3[q], g1[q]);
      d.pieceB(q + 1, i) = Cd(-k4[q], g2[q]);
    }
  }
}

void WaPieceJump(Cd& out, const Cd& Z, std::int32_t i) {
  const WarelDataData& d = WarelData;
  out = Cd(0.0, 0.0);
  if (i < 1 || i > d.pieceCount || !IsTrue(d.pieceActive(i))) return;
  const Cd Zc = d.pieceWell(i);
  Cd u = Z - Zc, v = Z - std::conj(Zc);
  if (std::abs(u) < TinyDble()) u = Cd(1e-10, 0.0);
  if (std::abs(v) < TinyDble()) v = Cd(1e-10, 0.0);
  Cd a, b;
  HornerCD(b, kWaSeriesTerms, &d.pieceB(1, i), Z);
  HornerCD(a, kWaSeriesTerms, &d.pieceA(1, i), Z);
  out = b + a * std::log(u * v) - d.pieceSigma(i) * (std::log(u) - std::log(v));
}

void WaPieceJumpAt(Cd& out, const Cd& z, std::int32_t i) {
  const WarelDataData& d = WarelData;
  out = Cd(0.0, 0.0);
  if (i < 1 || i > d.pieceCount || !IsTrue(d.pieceActive(i))) return;
  WaPieceJump(out, ZLocalD(z, d.pieceStartPoint(i), d.pieceEndPoint(i)), i);
}

void WaPieceJumpScaled(Cd& out, const Cd& Z) {
  const WarelDataData& d = WarelData;
  WaPieceJump(out, Z, d.currentPiece);
  const std::int32_t j = d.currentWarel;
  out = (j >= 1 && j <= d.count) ? d.strength(j) * out : Cd(0.0, 0.0);
}

void PowerMoments(Cd* m, double p, double q) {
  double pk = 1.0, qk = 1.0;
  for (int k = 1; k <= 27; ++k) {
    pk *= p;
    qk *= q;
    m[k - 1] = Cd((pk - qk) / static_cast<float>(k), 0.0);
  }
}

// [SECTION] Build
void WaPrepareWarel(std::int32_t i) {
  WarelDataData& d = WarelData;
  WaPieceSetup(i);
  if (!IsTrue(d.circleMeets(i))) {
    d.totalStrength(i) = kTwoPi * d.strength(i);
    return;
  }
  WaPieceSeries(i);
  // Closing jumps: each piece starts with the imaginary jump that the pieces before it ended with.
  std::int32_t previous = IsTrue(d.pieceActive(1)) ? 1 : 0;
  for (std::int32_t k = 2; k <= d.pieceCount; ++k) {
    if (previous > 0) {
      Cd J;
      WaPieceJump(J, Cd(1.0, 0.0), previous);
      d.pieceB(1, k) += Cd(0.0, J.imag());
    }
    if (IsTrue(d.pieceActive(k))) previous = k;
  }
  double T = 0.0;
  if (previous > 0) {
    Cd J;
    WaPieceJump(J, Cd(1.0, 0.0), previous);
    T = J.imag();
  }
  d.totalStrength(i) = (kTwoPi - T) * d.strength(i);
}

namespace {

// The warels of boundary b, in row order, for layer v's group: pass 1 gathers the pieces into the
// group and the layer's list, pass 2 fits them.
void GatherPieces(std::int32_t v, std::int32_t b) {
  WarelDataData& d = WarelData;
  for (std::int32_t i = 1; i <= d.count; ++i) {
    if (d.boundary(i) != b) continue;
    WaPieceSetup(i);
    if (!IsTrue(d.circleMeets(i))) continue;
    for (std::int32_t k = 1; k <= d.pieceCount; ++k) {
      if (!IsTrue(d.pieceActive(k))) continue;
      Lf added = kFalse;
      std::int32_t n = 0;
      BnAddSide(d.pieceStartPoint(k), d.pieceEndPoint(k), added, n, v);
      if (!IsTrue(added)) continue;
      if (d.sideCount(v) >= kWaMaxLayerSides)
        FatalStop(std::string(warel_msg::kLayerSidesFull) + FmtI(kWaMaxLayerSides, 4) + warel_msg::kLayerSidesFull2);
      d.sideList(++d.sideCount(v), v) = n;
    }
  }
}

void FitPieces(double* work, std::int32_t v, std::int32_t b) {
  WarelDataData& d = WarelData;
  for (std::int32_t i = 1; i <= d.count; ++i) {
    if (d.boundary(i) != b || !IsTrue(d.circleMeets(i))) continue;
    WaPrepareWarel(i);
    const Lf sign = ToLf(b == v);
    for (std::int32_t k = 1; k <= d.pieceCount; ++k) {
      if (!IsTrue(d.pieceActive(k))) continue;
      Lf added = kFalse;
      std::int32_t n = 0;
      BnAddSide(d.pieceStartPoint(k), d.pieceEndPoint(k), added, n, v);
      const std::int32_t g = BnSideIndex(n, v);
      d.currentWarel = i;
      d.currentPiece = k;
      for (std::int32_t part : {1, 0}) {
        int order = d.order, ok = 0;
        int i1 = 1, c1 = order + 1, i2 = order + 2, c2 = order, i3 = 2 * order + 2;
        ChebFit(work, kWaFitEquations, order, d.farTerms, d.overspecification, ok, part, i1, c1, i2, c2, i3,
                WaPieceJumpScaled);
        // A refused fit (its preconditions, which the menu keeps) adds nothing.
        if (ok == 0) continue;
        WarelAccumulate(1, g, work + i1 - 1, c1, part, sign);
        WarelAccumulate(2, g, work + i2 - 1, c2, part, sign);
        WarelAccumulate(3, g, work + i3 - 1, d.farTerms, part, sign);
      }
      WarelAccumulate(4, g, nullptr, 0, 0, sign);
    }
  }
}

}  // namespace

void WaBuild(double* work, double*, double*, double*, double*, double*, std::int32_t& status) {
  WarelDataData& d = WarelData;
  const std::int32_t L = LayerCount();
  // R0 or POWERHALF may have changed since the warels were stored: the cut-off and the taper agree.
  WaTaper();
  for (std::int32_t v = 1; v <= 6; ++v) d.sideCount(v) = 0;
  BnSideReset(L);
  for (std::int32_t v = 1; v <= L; ++v) {
    GatherPieces(v, v);
    GatherPieces(v, v + 1);
  }
  WarelAlloc(status);
  if (status != 0) FatalStop(warel_msg::kNoMemory);
  BnSideReset(L);
  for (std::int32_t v = 1; v <= L; ++v) {
    FitPieces(work, v, v);
    FitPieces(work, v, v + 1);
  }
  // Warels whose circle meets no side keep 2 pi sigma.
  for (std::int32_t i = 1; i <= d.count; ++i)
    if (!IsTrue(d.circleMeets(i))) d.totalStrength(i) = kTwoPi * d.strength(i);
  RememberPolygons();
}

void WaBuildEntry(double* matrix, std::int32_t&, double* work, std::int32_t& workLength) {
  const std::int32_t quarter = workLength / 4;
  std::int32_t status = 0;
  WaBuild(matrix, matrix, work, work + quarter, work + 2 * quarter, work + 3 * quarter, status);
}

}  // namespace engine
