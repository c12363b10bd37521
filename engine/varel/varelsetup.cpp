// Set-up of the variable-strength area elements before solving: numbering of contours, sides and
// varel sides, the per-side constants of the boundary functions and of the contours' constant parts,
// the exact-mode series or the approximate-mode fits, and the local solves of the given and storage
// varels; the approximation tables of whole contours and their rebuild after a solve pass.
//
// Index:
//   [SECTION] Index functions
//   [SECTION] Set-up
//   [SECTION] Approximation tables
//   [SECTION] Local solves
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/numerics/chebfit.hpp"
#include "engine/numerics/dilog.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/numerics/messages.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/chebyshev.hpp"
#include "engine/numerics/progress.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/termio.hpp"
#include "engine/varel/varelinternal.hpp"

namespace engine {

VarelApproxTablesData VarelApproxTables;

namespace {

using Cd = std::complex<double>;
constexpr Cd kI(0.0, 1.0);
constexpr double kPi = 3.141592653589793;
// A varel point closer than this (local units) to the line of a side is taken at this distance
// from it, on the polygon's side: the closed forms then stay finite and differ from their limit
// on the line by terms of order g^3 ln g.
constexpr double kMinOffset = 1.0e-9;

// The polygon a contour's set-up was built on: its number and its vertices less the contour's
// centroid (an origin move shifts both alike).
struct ContourShape {
  std::int32_t polygon = 0;
  std::vector<Cd> offsets;
};

struct VarelSetupStateData {
  bool dilogPending = true;  // the dilogarithm table is filled by the first exact-mode set-up
  std::vector<ContourShape> shapes;  // per contour, of the last set-up; emptied by MlForgetShapes
};
// Tables and settings; lives for the process; set-up state; the shapes go with the model (reset,
// clear, file read).
VarelSetupStateData VarelSetupState;

bool PolygonHeld(std::int32_t p) { return p >= 1 && p <= BnPolygonCount(); }

ContourShape ShapeOf(std::int32_t k) {
  ContourShape s;
  s.polygon = GetJmlbnptrcont(k);
  if (!PolygonHeld(s.polygon)) return s;
  Cd centroid;
  EMLGETCONTOURCENTROID(centroid, k);
  for (std::int32_t i = 1; i <= BnVertexCount(s.polygon); ++i) {
    Cd z;
    BnVertexD(z, i, s.polygon);
    s.offsets.push_back(z - centroid);
  }
  return s;
}

// Alike but for the rounding of an origin move.
bool SameShape(const ContourShape& a, const ContourShape& b) {
  if (a.polygon != b.polygon || a.offsets.size() != b.offsets.size()) return false;
  for (std::size_t i = 0; i < a.offsets.size(); ++i)
    if (std::abs(a.offsets[i] - b.offsets[i]) > 1e-9 * (1.0 + std::abs(b.offsets[i]))) return false;
  return true;
}

// A contour whose polygon changed since the last set-up takes the centroid of the polygon as it
// stands, as a contour opened on it would; every contour's shape is recorded for the next check.
void TakeContourShapes(std::int32_t nk) {
  std::vector<ContourShape>& shapes = VarelSetupState.shapes;
  for (std::int32_t k = 1; k <= nk; ++k) {
    const std::int32_t p = GetJmlbnptrcont(k);
    if (static_cast<std::size_t>(k) <= shapes.size() && PolygonHeld(p) &&
        !SameShape(ShapeOf(k), shapes[static_cast<std::size_t>(k - 1)])) {
      Cd centroid;
      BnCentroid(centroid, p);
      EMLPUTCONTOURCENTROID(k, centroid);
    }
  }
  shapes.clear();
  for (std::int32_t k = 1; k <= nk; ++k) shapes.push_back(ShapeOf(k));
}

void Say(std::int32_t channel, std::initializer_list<std::string> lines) {
  std::int32_t n = 0;
  for (const std::string& l : lines) MessageLines(++n).set(l);
  TermIo(channel, n);
}

// T = f + S at a real local coordinate x in the root form of the switch (real in both forms).
double RootT(double x, double a, double g, bool plus) {
  const Cd f(x - a, 0.0);
  const Cd S = plus ? std::sqrt(f * f + g * g)
                    : kI * std::sqrt(Cd(-g, 0.0) - kI * f) * std::sqrt(Cd(g, 0.0) - kI * f);
  const Cd T = f + S, Tp = f - S;
  if (std::abs(T) < std::abs(Tp) && Tp != 0.0) return (-g * g / Tp).real();
  return T.real();
}

}  // namespace

// [SECTION] Index functions
std::int32_t MlLogBlockStart(std::int32_t i, std::int32_t j, std::int32_t k) {
  return (MlVarelSideIndex(i, j, k) - 1) * (VarelSettings.order + 1) + 1;
}
std::int32_t MlPolyBlockStart(std::int32_t i, std::int32_t j, std::int32_t k) {
  return (MlVarelSideIndex(i, j, k) - 1) * VarelSettings.order + 1;
}
std::int32_t MlFarBlockStart(std::int32_t i, std::int32_t j, std::int32_t k) {
  return (MlVarelSideIndex(i, j, k) - 1) * VarelSettings.fter + 1;
}
std::int32_t MlSideLogStart(std::int32_t j, std::int32_t k) {
  return (VarelSettings.order + 1) * (GetJmlsumofsides(k - 1) + j - 1) + 1;
}
std::int32_t MlSidePolyStart(std::int32_t j, std::int32_t k) {
  return VarelSettings.order * (GetJmlsumofsides(k - 1) + j - 1) + 1;
}
std::int32_t MlSideFarStart(std::int32_t j, std::int32_t k) {
  return VarelSettings.fter * (GetJmlsumofsides(k - 1) + j - 1) + 1;
}
std::int32_t MlContourLogSize(std::int32_t k) { return (VarelSettings.order + 1) * MlContourSideCount(k); }
std::int32_t MlContourPolySize(std::int32_t k) { return VarelSettings.order * MlContourSideCount(k); }
std::int32_t MlContourFarSize(std::int32_t k) { return VarelSettings.fter * MlContourSideCount(k); }

// [SECTION] Set-up
namespace {

// Side count of every contour and their running sums.
void SetupSideCounts(std::int32_t nk) {
  std::int32_t total = 0;
  for (std::int32_t k = 1; k <= nk; ++k) {
    const std::int32_t n = BnVertexCount(GetJmlbnptrcont(k));
    MlSetContourSideCount(k, n);
    total += n;
    SetJmlsumofsides(k, total);
  }
}

// Side constants of the particular solutions (false: too many sides, status -1).
bool SetupSideConstants(std::int32_t nk, std::int32_t& status) {
  for (std::int32_t k = 1; k <= nk; ++k) {
    const std::int32_t p = GetJmlbnptrcont(k);
    const double P = BnPerimeter(p);
    for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
      const std::int32_t g = MlGlobalSide(j, k);
      if (g > kMlMaxPolygonSides) {
        Say(3, {varel_msg::kSetupSides1, FmtI(kMlMaxPolygonSides, 8) + "+++"});
        status = -1;
        return false;
      }
      const double L = BnSideLength(j, p), h = L / 2.0;
      EMLPUT14(g, -(h * h * h / 9.0) / P);
      EMLPUT43(g, -L * L / 16.0);
    }
  }
  return true;
}

// Parameter-estimation points per contour.
void SetupParEstPoints(std::int32_t nk) {
  const VarelTablesData& tb = VarelTables;
  for (std::int32_t k = 1; k <= nk; ++k) {
    std::int32_t count = 0;
    for (std::int32_t q = 1; q <= tb.parEstCount; ++q) {
      if (GetJmlpacont(q) != k || count >= kMlMaxParEst) continue;
      SetJmlpaptr(++count, q, k);
    }
    MlSetContourParEstCount(count, k);
  }
}

// Positions of the varels and the varel sides, with the exact-mode side constants (false: too many
// varel sides, status -2).
bool SetupVarelPositions(std::int32_t nk, bool exact, std::int32_t& status) {
  const VarelSettingsData& st = VarelSettings;
  std::int32_t t = 0, position = 0;
  for (std::int32_t k = 1; k <= nk; ++k) {
    if (GetJmladconstcont(k) != 0) {
      MlSetContourExtraCount(k, 0);
      MlSetContourPointCount(k, 0);
      continue;
    }
    const std::int32_t p = GetJmlbnptrcont(k);
    const std::int32_t n = MlContourSideCount(k);
    std::int32_t i = 0, extras = 0;
    for (std::int32_t e = 1; e <= MlCount(); ++e) {
      if (GetJmlcont(e) != k) continue;
      ++i;
      if (IsTrue(LfMlExtra(e))) ++extras;
      ++position;
      SetJmlzmptrptr(e, i);
      SetJmladdelcont(position, e);
      Cd ze;
      MlPoint(ze, e);
      for (std::int32_t j = 1; j <= n; ++j) {
        ++t;
        if (t > kMlMaxSides) {
          Say(3, {varel_msg::kSetupVarelSides1, varel_msg::kSetupVarelSides2, "  " + FmtI(kMlMaxSides, 8) + "+++"});
          status = -2;
          return false;
        }
        Cd z1, z2;
        BnVertexD(z1, j, p);
        BnVertexD(z2, BnWrap(j + 1, n), p);
        Cd zc = ZLocalD(ze, z1, z2);
        if (std::abs(zc.imag()) < kMinOffset) zc.imag(zc.imag() < 0.0 ? -kMinOffset : kMinOffset);
        EMLPUT17(t, zc);
        if (exact) {
          const double a = zc.real(), g = zc.imag();
          const bool plus = st.root1 < std::abs(g) && std::abs(g) < st.root2;
          SetJmlrootplus(t, plus ? 1 : 0);
          const double tm = RootT(-1.0, a, g, plus), tp = RootT(1.0, a, g, plus);
          EMLPUT15(t, tm);
          EMLPUT16(t, tp);
          SetJmlsplit(t, tm / tp < 0.0 ? 1 : 0);
          EMLPUT20(t, std::log(std::abs(tm)));
          EMLPUT21(t, std::log(std::abs(tp)));
          EMLPUT22(t, std::log(std::abs(g)));
        }
      }
    }
    MlSetContourExtraCount(k, extras);
    MlSetContourPointCount(k, i);
  }
  return true;
}

// Single-point flags of the varels.
void SetupSinglePoints() {
  for (std::int32_t e = 1; e <= MlCount(); ++e) MlSetSinglePoint(e, ToLf(MlContourPointCount(GetJmlcont(e)) == 1));
}

// Running sums of varel sides and points per contour.
void SetupRunningSums(std::int32_t nk) {
  std::int32_t sides = 0, points = 0;
  for (std::int32_t k = 1; k <= nk; ++k) {
    sides += MlContourPointCount(k) * MlContourSideCount(k);
    points += MlContourPointCount(k);
    MlSetSumOfVarelSides(k, sides);
    SetJmlsumofpoints(k, points);
  }
}

// Constants B of the boundary functions (imaginary part continuous from side to side) and the
// logarithm coefficient of every varel; the exact-mode series of every varel side.
void SetupBoundaryConstants(std::int32_t nk, bool exact) {
  for (std::int32_t k = 1; k <= nk; ++k) {
    for (std::int32_t i = 1; i <= MlContourPointCount(k); ++i) {
      double A = 0.0;
      for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
        const std::int32_t v = MlVarelSideIndex(i, j, k);
        EMLPUT18(v, A);
        Cd Fm, Fp;
        MlSideFunctionNoB(Fm, Cd(-1.0, 0.0), v, j, k);
        MlSideFunctionNoB(Fp, Cd(1.0, 0.0), v, j, k);
        const double B = A - Fm.imag();
        EMLPUT19(v, B);
        A = B + Fp.imag();
        if (exact) MlSideSeriesSetup(v, j, k);
      }
      EMLPUT23(MlGlobalPoint(i, k), -A);
    }
  }
}

// Constant part of every contour. The far field is carried to as many terms as either reads.
void SetupContourConstants(std::int32_t nk) {
  const VarelSettingsData& st = VarelSettings;
  const std::int32_t nfar = std::max(st.fter, st.fcte);
  std::vector<Cd> scratch(static_cast<std::size_t>(nfar + 2));
  for (std::int32_t k = 1; k <= nk; ++k) {
    const std::int32_t p = GetJmlbnptrcont(k);
    Cd centroid;
    EMLGETCONTOURCENTROID(centroid, k);
    double sigma = 0.0;
    for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
      const std::int32_t g = MlGlobalSide(j, k);
      Cd z1, z2;
      BnVertexD(z1, j, p);
      BnVertexD(z2, BnWrap(j + 1, MlContourSideCount(k)), p);
      const Cd zc = ZLocalD(centroid, z1, z2);
      EMLPUT41(g, zc);
      const double d = EMLGET43(g);
      EMLPUT42(g, sigma);
      const double before = sigma;
      sigma += 4.0 * d * zc.imag();
      EMLPUT44(1, g, Cd(d * std::norm(zc), 2.0 * d * zc.imag() + before));
      EMLPUT44(2, g, -2.0 * d * std::conj(zc));
      EMLPUT44(3, g, Cd(d, 0.0));
      const Cd alpha = -(2.0 / kPi) * d * kI;
      const Cd factor = -kI / (2.0 * kPi);
      const std::int32_t first = 1, three = 3, n2 = nfar + 2;
      EMLEVALPHREATIC(first, g, n2, three, alpha, factor, Cd(0.0, 0.0), Cd(-1.0, 0.0), Cd(1.0, 0.0), 1.0,
                      scratch.data());
      for (std::int32_t m = 3; m <= n2; ++m) {
        Cd c;
        EMLGET45(c, m, g);
        EMLPUT45(m - 2, g, c);
      }
    }
    EMLPUT40(k, -sigma);
  }
}

// Local solves of the given varels of every layer and side (exact mode).
void SetupExactLocalSolves(double* matrix, std::int32_t& equations, double* work1) {
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      std::int32_t err = 0;
      MlSolveGiven(L, s, equations, matrix, work1, nullptr, nullptr, nullptr, err);
    }
  }
}

}  // namespace

void VarelSetup(double* matrix, std::int32_t& equations, double* work1, double* work2, double* work3,
                double* work4, std::int32_t& status, Lf& skip) {
  const bool exact = !IsTrue(VarelSettings.approximate);
  status = 0;
  MlInsideCacheClear();
  // The dilogarithm table, once, when the exact mode needs it.
  if (exact && VarelSetupState.dilogPending) {
    DilogInit();
    VarelSetupState.dilogPending = false;
  }
  const std::int32_t nk = MlNumContours();
  TakeContourShapes(nk);
  SetupSideCounts(nk);
  if (!SetupSideConstants(nk, status)) return;
  SetupParEstPoints(nk);
  if (!SetupVarelPositions(nk, exact, status)) return;
  SetupSinglePoints();
  SetupRunningSums(nk);
  SetupBoundaryConstants(nk, exact);
  SetupContourConstants(nk);
  // Local solves (exact mode), or the fits, local solves and given tables.
  if (exact) {
    if (!IsTrue(skip)) SetupExactLocalSolves(matrix, equations, work1);
    return;
  }
  MlApproxSetup(matrix, equations, work1, work2, work3, work4, status, skip);
}

bool MlContoursReshaped() {
  const std::vector<ContourShape>& shapes = VarelSetupState.shapes;
  if (shapes.size() != static_cast<std::size_t>(std::max(MlNumContours(), 0))) return true;
  for (std::int32_t k = 1; k <= MlNumContours(); ++k)
    if (!SameShape(ShapeOf(k), shapes[static_cast<std::size_t>(k - 1)])) return true;
  return false;
}

void MlForgetShapes() { VarelSetupState.shapes.clear(); }

// [SECTION] Approximation tables
namespace {

// Zeroes the side tables and the logarithm coefficient of contour k.
void ClearContour(std::int32_t k) {
  VarelApproxTablesData& a = VarelApproxTables;
  const std::int32_t n = MlContourSideCount(k);
  const std::int32_t M = VarelSettings.order, nf = VarelSettings.fter;
  for (std::int32_t j = 1; j <= n; ++j) {
    for (std::int32_t m = 0; m <= M; ++m) {
      const std::int32_t at = MlSideLogStart(j, k) + m;
      if (at >= 1 && at <= kMlSideLogSize) a.jmlsidelog(at) = 0.0;
    }
    for (std::int32_t m = 0; m < M; ++m) {
      const std::int32_t at = MlSidePolyStart(j, k) + m;
      if (at >= 1 && at <= kMlSidePolySize) a.jmlsidepoly(at) = 0.0;
    }
    for (std::int32_t m = 0; m < nf; ++m) {
      const std::int32_t at = MlSideFarStart(j, k) + m;
      if (at >= 1 && at <= kMlSideFarSize) a.jmlsidefar(at) = 0.0;
    }
  }
  if (k >= 1 && k <= kMlMaxPolygons) a.jmlcontlog(k) = 0.0;
}

// Adds value to entry at of a table when it lies in the table.
template <class T>
void AddAt(T& table, std::int32_t at, std::int32_t size, Cd value) {
  if (at >= 1 && at <= size) table(at) += value;
}

// Adds varel e with strength s (and its contour's constant part cs once per run) to the tables.
void AddVarel(std::int32_t e, double s, std::int32_t& marker, const Cd* unit1, const Cd* unit2, const Cd* unit3) {
  VarelApproxTablesData& a = VarelApproxTables;
  const std::int32_t k = GetJmlcont(e);
  const double cs = EMLGETCONTOURSTRENGTH(k);
  const std::int32_t i = GetJmlzmptrptr(e);
  const std::int32_t n = MlContourSideCount(k);
  const std::int32_t M = VarelSettings.order, nf = VarelSettings.fter;
  const VarelApproxArraysData& w = VarelApproxArrays;
  std::vector<Cd> moments(static_cast<std::size_t>(std::max(nf, 1)));
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t la = MlSideLogStart(j, k), lb = MlSidePolyStart(j, k), lf = MlSideFarStart(j, k);
    const std::int32_t g = MlGlobalSide(j, k);
    if (k != marker) {
      Cd L[3];
      for (std::int32_t m = 1; m <= 3; ++m) {
        EMLGET44(L[m - 1], m, g);
        AddAt(a.jmlsidelog, la + m - 1, kMlSideLogSize, cs * L[m - 1]);
      }
      const double d = EMLGET43(g);
      Cd c;
      EMLGET41(c, g);
      AddAt(a.jmlsidepoly, lb, kMlSidePolySize, -4.0 * cs * d * std::conj(c));
      AddAt(a.jmlsidepoly, lb + 1, kMlSidePolySize, Cd(2.0 * cs * d, 0.0));
      PolyMoments(3, nf, L, moments.data());
      for (std::int32_t t = 1; t <= nf; ++t) AddAt(a.jmlsidefar, lf + t - 1, kMlSideFarSize, cs * moments[t - 1]);
      if (j == n) {
        if (k >= 1 && k <= kMlMaxPolygons) a.jmlcontlog(k) += cs * EMLGET40(k);
        marker = k;
      }
    }
    const std::int64_t v = MlVarelSideIndex(i, j, k) - 1;
    // A varel without a place in the arrays (v < 0) adds no unit blocks.
    const auto within = [v](const std::vector<Cd>& u, std::int64_t last) {
      return v >= 0 && last <= static_cast<std::int64_t>(u.size());
    };
    if (unit1 != nullptr && within(w.unit1, (v + 1) * (M + 1)))
      for (std::int32_t m = 0; m <= M; ++m) AddAt(a.jmlsidelog, la + m, kMlSideLogSize, s * unit1[v * (M + 1) + m]);
    if (unit2 != nullptr && within(w.unit2, (v + 1) * M))
      for (std::int32_t m = 0; m < M; ++m) AddAt(a.jmlsidepoly, lb + m, kMlSidePolySize, s * unit2[v * M + m]);
    if (unit3 != nullptr && within(w.unit3, (v + 1) * nf))
      for (std::int32_t m = 0; m < nf; ++m) AddAt(a.jmlsidefar, lf + m, kMlSideFarSize, s * unit3[v * nf + m]);
  }
  if (k >= 1 && k <= kMlMaxPolygons) a.jmlcontlog(k) += s * EMLGET23(MlGlobalPoint(i, k));
}

}  // namespace

void MlApproxClearAll() {
  VarelApproxTablesData& a = VarelApproxTables;
  std::int32_t sides = 0;
  for (std::int32_t k = 1; k <= MlNumContours(); ++k) {
    ClearContour(k);
    sides += MlContourSideCount(k);
  }
  a.inUse(1) = (VarelSettings.order + 1) * sides;
  a.inUse(2) = VarelSettings.order * sides;
  a.inUse(3) = VarelSettings.fter * sides;
}

void MlApproxClearSolved() {
  for (std::int32_t k = 1; k <= MlNumContours(); ++k)
    if (MlContourKind(k) != kMlGiven) ClearContour(k);
}

void MlApproxSetup(double* matrix, std::int32_t& equations, double* work1, double*, double*, double*,
                   std::int32_t& status, Lf& skip) {
  if (IsTrue(skip)) {
    skip = kFalse;
    return;
  }
  MlApproxAllocate(status);
  if (status != 0) FatalStop(varel_msg::kNoVarelMemory);
  const VarelSettingsData& st = VarelSettings;
  // The fit's workspace: the samples, the coefficients and the far-field block.
  const std::int32_t samples = static_cast<std::int32_t>(std::max(st.samplingFactor, 1.0) * st.order);
  const std::int32_t need = 2 * samples + 2 * (st.order + 1) + st.fter + 8;
  const int dim = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(need)))) + 1;
  std::vector<double> work(static_cast<std::size_t>(dim) * dim, 0.0);
  const bool fits = st.order >= kMlMinOrder && st.order <= kMlMaxOrder && st.samplingFactor >= 1.0 &&
                    st.fter >= 1 && st.fter <= kMlMaxFarTerms;
  for (std::int32_t k = 1; fits && k <= MlNumContours(); ++k) {
    for (std::int32_t i = 1; i <= MlContourPointCount(k); ++i) {
      for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
        MlFitTarget = {i, j, k};
        for (std::int32_t part = 1; part >= 0; --part) {
          int n = st.order, ok = 0, i1 = 0, c1 = 0, i2 = 0, c2 = 0, i3 = 0;
          ChebFit(work.data(), dim, n, st.fter, st.samplingFactor, ok, part, i1, c1, i2, c2, i3, MlSideFitFunction);
          if (ok == 0) continue;
          MlApproxStoreBlock(1, i, j, k, work.data() + i1 - 1, st.order + 1, part);
          MlApproxStoreBlock(2, i, j, k, work.data() + i2 - 1, st.order, part);
          MlApproxStoreBlock(3, i, j, k, work.data() + i3 - 1, st.fter, part);
        }
      }
    }
  }
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      std::int32_t err = 0;
      MlSolveGiven(L, s, equations, matrix, work1, nullptr, nullptr, nullptr, err);
    }
  }
  MlApproxBuildGivenEntry();
}

void MlApproxBuildGiven(Cd* unit1, Cd* unit2, Cd* unit3) {
  if (MlCount() == 0) return;
  MlApproxClearAll();
  if (MlGivenCount() == 0) return;
  std::int32_t marker = 0;
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      for (std::int32_t i = 1; i <= MlNumGivenAt(L, s); ++i) {
        const std::int32_t e = GetJmlptrs(i, L, s);
        AddVarel(e, EMLGETSTRENGTH(e), marker, unit1, unit2, unit3);
      }
    }
  }
}

void MlApproxBuildSolved(Cd* unit1, Cd* unit2, Cd* unit3) {
  if (MlNumSolved() == 0) return;
  MlApproxClearSolved();
  std::int32_t marker = 0;
  auto add = [&](std::int32_t e) {
    if (!IsTrue(LfMlExtra(e))) AddVarel(e, EMLGETSTRENGTH(e), marker, unit1, unit2, unit3);
  };
  const std::int32_t layers = LayerCount();
  for (std::int32_t L = 1; L <= layers; ++L)
    for (std::int32_t s = 1; s <= 2; ++s)
      for (std::int32_t i = 1; i <= MlNumResistanceAt(L, s); ++i) add(GetJmlptrr(i, L, s));
  for (std::int32_t L = 1; L <= layers; ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      marker = 0;
      for (std::int32_t i = 1; i <= MlNumMResistanceAt(L, s); ++i) add(GetJmlptrmr(i, L, s));
    }
  }
  for (std::int32_t b = 1; b <= std::min(layers - 1, kMlBoundaries); ++b) {
    marker = 0;
    for (std::int32_t i = 1; i <= MlNumLeakyAt(b); ++i) add(GetJmlptrl(i, b));
  }
  for (std::int32_t L = 1; L <= layers; ++L)
    for (std::int32_t m = 1; m <= MlStorageCount(L); ++m) add(MlStorageElement(m, L));
}

// [SECTION] Local solves
namespace {

// Solves, contour by contour, the strengths of the varels of one list: at each varel's point the
// strength equals its prescribed value, and the cone parameters sum to 0. store(m, e, value) and
// storeContour(k, value) receive the solution. A contour whose system is singular or
// ill-conditioned is reported (err 2) and keeps its strengths; the other contours are solved.
template <class Element, class Value, class Store, class StoreContour>
void SolveLists(std::int32_t count, Element element, Value value, Store store, StoreContour storeContour,
                std::int32_t maxEq, double* matrix, const char* message, std::int32_t& err) {
  err = 0;
  if (count == 0) return;
  std::vector<double> ownMatrix, ownRow, work;
  std::vector<std::int32_t> order, position;
  std::vector<std::int32_t> members;
  for (std::int32_t k = 1; k <= MlNumContours(); ++k) {
    if (MlContourPointCount(k) == 0) continue;
    members.clear();
    for (std::int32_t m = 1; m <= count; ++m)
      if (GetJmlcont(element(m)) == k) members.push_back(m);
    const std::int32_t n = static_cast<std::int32_t>(members.size());
    if (n == 0) continue;
    const std::int32_t N = n + 1;
    if (N > maxEq) {
      Say(3, {varel_msg::kMaxEqs1 + FmtI(maxEq, 6) + varel_msg::kMaxEqs2});
      err = 1;
      return;
    }
    Say(4, {message + FmtI(N, 6) + varel_msg::kEquations});
    double* A = matrix;
    if (A == nullptr) {
      ownMatrix.assign(static_cast<std::size_t>(GaussElimStoreSize(N)), 0.0);
      A = ownMatrix.data();
    }
    // The row is N + 1 values whatever the caller's buffer holds.
    ownRow.assign(static_cast<std::size_t>(N + 1), 0.0);
    double* r = ownRow.data();
    work.assign(static_cast<std::size_t>(N + 1), 0.0);
    order.assign(static_cast<std::size_t>(N + 1), 0);
    position.assign(static_cast<std::size_t>(N + 1), 0);
    std::int32_t status = kGaussElimOk;
    for (std::int32_t i = 1; i <= n && status == kGaussElimOk; ++i) {
      Cd zi;
      MlPoint(zi, element(members[i - 1]));
      for (std::int32_t m = 1; m <= n; ++m) r[m - 1] = MlBasisStrengthAt(zi, element(members[m - 1]));
      r[N - 1] = 1.0;
      r[N] = value(members[i - 1]);
      status = GaussElimStatus(A, N, r, i, order.data(), work.data(), position.data());
      ProgressStep(10);
    }
    if (status == kGaussElimOk) {
      for (std::int32_t m = 1; m <= n; ++m) r[m - 1] = 1.0;
      r[N - 1] = 0.0;
      r[N] = 0.0;
      status = GaussElimStatus(A, N, r, N, order.data(), work.data(), position.data());
    }
    Lf stop = kFalse;
    ProgressStart(stop);
    if (status != kGaussElimOk) {
      Say(3, {status == kGaussElimSingular ? numtext::kSingularSystem : numtext::kIllConditioned,
              varel_msg::kFitFailed});
      err = 2;
      continue;
    }
    for (std::int32_t m = 1; m <= n; ++m) store(members[m - 1], r[m - 1]);
    storeContour(k, r[N - 1]);
  }
}

}  // namespace

void MlSolveGiven(std::int32_t layer, std::int32_t side, std::int32_t maxEq, double* matrix, double*, double*,
                  std::int32_t*, std::int32_t*, std::int32_t& err) {
  SolveLists(
      MlNumGivenAt(layer, side), [&](std::int32_t m) { return GetJmlptrs(m, layer, side); },
      [&](std::int32_t m) { return MlGivenStrength(GetJmlptrs(m, layer, side)); },
      [&](std::int32_t m, double v) { EMLPUTSTRENGTH(GetJmlptrs(m, layer, side), v); },
      [](std::int32_t k, double v) { EMLPUTCONTOURSTRENGTH(k, v); }, maxEq, matrix, varel_msg::kSolvingGiven,
      err);
}

void MlSolveStorage(std::int32_t layer, std::int32_t maxEquations, double* matrix, double*, double*,
                    double*, std::int32_t*, std::int32_t& status) {
  VarelFieldStateData& f = VarelFieldState;
  const std::int32_t step = std::clamp(CurrentStep(), 0, kMlMaxStep);
  SolveLists(
      MlStorageCount(layer), [&](std::int32_t m) { return MlStorageElement(m, layer); },
      [&](std::int32_t m) { return MlStorageRate(step, MlStorageIndex(m, layer)); },
      [&](std::int32_t m, double v) { f.extractionStrength(MlStorageIndex(m, layer)) = v; },
      [&](std::int32_t k, double v) { f.extractionContour(k) = v; }, maxEquations, matrix,
      varel_msg::kSolvingStorage, status);
}

}  // namespace engine
