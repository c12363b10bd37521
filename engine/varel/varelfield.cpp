// Field of the variable-strength area elements: potential, discharge, leakage, storage flux, control
// values and porosity, in the approximate mode (whole contours from their tables) and the exact mode
// (contour by contour, varel by varel, from the side kernels).
//
// Contour k with polygon n has inside it the particular solutions D_k |z - C_k|^2 / 4 and
// S_e |z - P_e|^3 / (9 L_k); the rest is harmonic: side terms plus one logarithm about vertex 1.
// Layer sides: sign +1 for the top (side 1), -1 for the bottom (side 2).
//
// Index:
//   [SECTION] State and helpers
//   [SECTION] Potential
//   [SECTION] Discharge
//   [SECTION] Leakage, storage flux and control values
//   [SECTION] Single-precision entries
#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/pointmarks.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/model/state.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varelinternal.hpp"

namespace engine {

// Shared by every evaluation. Its potential, discharge and flux latches each hold back the storage
// varels of one quantity until that quantity is evaluated at a step other than 0. They are
// separate, so opening one leaves the others closed.
VarelFieldStateData VarelFieldState;

namespace {

using Cd = std::complex<double>;
constexpr Cd kI(0.0, 1.0);
constexpr double kTwoPi = 6.283185307179586;
// Used in the vertex limits of the side logarithm. It exceeds pi by about 8.7e-8, so putting the
// double value in its place shifts the imaginary part of those limits by that much.
constexpr double kPi1 = 3.1415927410125732;  // pi rounded to single precision

// [SECTION] State and helpers
// One-entry inside cache; keyed also by the contour's polygon, the store's polygon count and the
// model generation, so a change of the polygons never answers from a stale entry.
struct InsideCacheData {
  // The defaults form an entry that cannot answer a query: no store has a polygon count of -1, so
  // the first test always computes.
  Cd z{1.0e15, 1.0e15};
  std::int32_t k = 100000;
  std::int32_t polygon = 0;
  std::int32_t polygons = -1;
  std::uint64_t generation = 0;
  Lf result = kFalse;
};
// Evaluation cache, thread_local: each thread evaluating the field keeps its own.
thread_local InsideCacheData InsideCache;

double SignOf(std::int32_t side) { return side == 1 ? 1.0 : -1.0; }

// log(w), 0 within RMLT of 0; its derivative 1/w likewise.
Cd Lambda(const Cd& w) { return std::abs(w) >= VarelSettings.rmlt ? std::log(w) : Cd(0.0, 0.0); }
Cd Rho(const Cd& w) { return std::abs(w) >= VarelSettings.rmlt ? 1.0 / w : Cd(0.0, 0.0); }

std::int32_t PolygonOf(std::int32_t k) { return GetJmlbnptrcont(k); }
Cd FirstVertex(std::int32_t k) {
  Cd v;
  BnVertexD(v, 1, PolygonOf(k));
  return v;
}
// Side j runs from vertex j to vertex j + 1, and the wrap closes the polygon: with 4 vertices,
// side 4 runs from vertex 4 back to vertex 1.
void SideEnds(std::int32_t j, std::int32_t k, Cd& z1, Cd& z2) {
  const std::int32_t p = PolygonOf(k);
  const std::int32_t n = BnVertexCount(p);
  BnVertexD(z1, j, p);
  BnVertexD(z2, BnWrap(j + 1, n), p);
}

// Inside for the potential: the cached test, or a hit of the polygon's vertex or side caches.
bool InK(const Cd& z, std::int32_t k) {
  // Call this after the side terms for the same z. They take the limit from the positive-imaginary
  // side of Z at a point on a side and record the hit. Reading that hit here adds the particular
  // solution as well, even if the polygon test puts the point outside; without it the two parts
  // would disagree on the boundary.
  const std::int32_t p = PolygonOf(k);
  return IsTrue(LfMlInsideContour(z, k)) || IsTrue(BnCacheGetA(z, p)) || IsTrue(BnCacheGetB(z, p));
}

double Perimeter(std::int32_t k) { return BnPerimeter(PolygonOf(k)); }
Cd Centroid(std::int32_t k) {
  Cd c;
  EMLGETCONTOURCENTROID(c, k);
  return c;
}
Cd PointOf(std::int32_t e) {
  Cd p;
  MlPoint(p, e);
  return p;
}

// Particular potential (real) and gradient (dPhi/dx - i dPhi/dy) of contour k's varels and constant part.
double ParticularPotential(const Cd& z, std::int32_t k) {
  double sum = 0.0;
  const double L = Perimeter(k);
  for (std::int32_t p = 1; p <= MlContourPointCount(k); ++p) {
    const std::int32_t e = MlContourElement(p, k);
    const double r = std::abs(z - PointOf(e));
    // The Laplacian of r^3 is 9r, so this term carries the distributed strength r / L that
    // MlBasisStrengthAt returns. With r = 6, L = 40 and strength 1 the potential is 216 / 360 =
    // 0.6 and the strength 6 / 40 = 0.15.
    sum += EMLGETSTRENGTH(e) * r * r * r / (9.0 * L);
  }
  // std::norm is the squared modulus, and the Laplacian of r^2 / 4 is 1, so the constant part
  // spreads the contour strength evenly over the inside.
  return sum + EMLGETCONTOURSTRENGTH(k) * std::norm(z - Centroid(k)) / 4.0;
}
Cd ParticularGradient(const Cd& z, std::int32_t k) {
  Cd sum(0.0, 0.0);
  const double L = Perimeter(k);
  for (std::int32_t p = 1; p <= MlContourPointCount(k); ++p) {
    const std::int32_t e = MlContourElement(p, k);
    const Cd d = z - PointOf(e);
    // Derivative of the cubic term: r^2 / (3L) along d, conjugated. For d = 3 + 4i, L = 50 and
    // strength 1 it is 5(3 - 4i) / 150 = (3 - 4i) / 30. MlElementDischargeD subtracts the same
    // expression and must stay in step with it.
    sum += EMLGETSTRENGTH(e) * std::abs(d) * std::conj(d) / (3.0 * L);
  }
  return sum + EMLGETCONTOURSTRENGTH(k) * std::conj(z - Centroid(k)) / 2.0;
}

// Whether contour k acts on (layer, s) in the approximate sums of the solved varels.
bool SolvedContourOn(std::int32_t k, std::int32_t layer, std::int32_t s) {
  const std::int32_t kind = MlContourKind(k);
  if (kind == kMlGiven) return false;
  const std::int32_t Lk = GetJmlcontlay(k);
  // For a leaky contour the side value is compared as an aquitard number. With value 3, layer 4
  // gives 3 - 4 + 2 = 1, the + side, and layer 3 gives 2, the - side. These are the signs
  // SolvedLists uses for its leaky lists.
  if (kind == kMlLeaky) return std::abs(Lk - layer) <= 1 && MlContourSide(k) - layer + 2 == s;
  return Lk == layer && MlContourSide(k) == s;
}
bool GivenContourOn(std::int32_t k, std::int32_t layer, std::int32_t s) {
  return GetJmlcontlay(k) == layer && MlContourKind(k) == kMlGiven && MlContourSide(k) == s &&
         GetJmladconstcont(k) == 0;
}

// The lists of solved varels acting on a layer, with their signs, in the exact mode's order; the
// storage list only when its latch allows.
template <class Visit>
void SolvedLists(std::int32_t layer, bool& latch, Visit visit) {
  for (std::int32_t s = 1; s <= 2; ++s)
    visit(MlNumResistanceAt(layer, s), [=](std::int32_t i) { return GetJmlptrr(i, layer, s); }, SignOf(s));
  for (std::int32_t s = 1; s <= 2; ++s)
    visit(MlNumMResistanceAt(layer, s), [=](std::int32_t i) { return GetJmlptrmr(i, layer, s); }, SignOf(s));
  // A leaky varel acts on both layers it separates, with opposite signs: one in aquitard 2 enters
  // layer 3 here with +1 and layer 2 below with -1. The bounds keep the list index within 1 to
  // kMlBoundaries for the first and last layers.
  if (layer - 1 >= 1 && layer - 1 <= kMlBoundaries)
    visit(MlNumLeakyAt(layer - 1), [=](std::int32_t i) { return GetJmlptrl(i, layer - 1); }, 1.0);
  if (layer <= AquitardCount() && layer <= kMlBoundaries)
    visit(MlNumLeakyAt(layer), [=](std::int32_t i) { return GetJmlptrl(i, layer); }, -1.0);
  // Storage is left out at step 0 while the latch is set. The first evaluation at another step
  // clears it, and from then on storage also counts when the step returns to 0.
  if (CurrentStep() == 0 && latch) return;
  if (latch) latch = false;  // cleared by the first point, before a multi-point evaluation's threads start
  visit(MlStorageCount(layer), [=](std::int32_t i) { return MlStorageElement(i, layer); }, 1.0);
}

}  // namespace

Lf LfMlInsideContour(Cd z, std::int32_t k) {
  InsideCacheData& c = InsideCache;
  const std::int32_t p = PolygonOf(k);
  const std::int32_t count = BnPolygonCount();
  const std::uint64_t generation = ModelGeneration();
  // z is compared exactly on purpose. The gain comes from runs of varels of one contour that ask
  // about the same point one after another, as in CommonStep.
  if (z == c.z && k == c.k && p == c.polygon && count == c.polygons && generation == c.generation) return c.result;
  c = {z, k, p, count, generation, PointInPolygon(z, p, VarelSettings.rmlt)};
  return c.result;
}

// The cache is thread_local, so this resets the calling thread's entry and leaves those of other
// threads as they are.
void MlInsideCacheClear() { InsideCache = InsideCacheData{}; }

// The cubic term of ParticularPotential for unit strength. It does no inside test, so the caller
// must make it first.
double MlConeParticular(Cd z, Cd P, std::int32_t k) {
  const double r = std::abs(z - P);
  return r * r * r / (9.0 * Perimeter(k));
}

// The elements of all contours lie end to end, and the running point total up to contour k - 1 is
// the offset. If contours 1 and 2 have 3 and 4 points, point 2 of contour 3 is entry 7 + 2 = 9.
std::int32_t MlContourElement(std::int32_t j, std::int32_t k) { return GetJmladdelcont(j + GetJmlsumofpoints(k - 1)); }

// [SECTION] Potential
void MlConstSideD(Cd& out, Cd z, std::int32_t j, std::int32_t k) {
  const VarelSettingsData& st = VarelSettings;
  const std::int32_t p = PolygonOf(k);
  const std::int32_t g = MlGlobalSide(j, k);
  Cd z1, z2;
  SideEnds(j, k, z1, z2);
  Cd Z = ZLocalD(z, z1, z2);
  // Far from the side the logarithm is close to -2 / Z, and the closed form below would subtract
  // large, nearly equal terms. The expansion in 1 / Z avoids that loss of digits.
  if (std::abs(Z) > st.cfar) {
    Cd s;
    EMLEVAL45B(s, st.fcte - 2, 1, g, 1.0 / Z);
    out = s / Z;
    return;
  }
  const double tol = st.node;
  // The vertex tests need the value from before the shift: Z = 1 becomes 1 + 10 tol i, which is 10
  // tol from the vertex and would fail a test against tol.
  const Cd Z0 = Z;
  // The logarithm jumps by 2 pi i across the side. A small positive imaginary part always picks
  // the branch near +pi i, and the recorded hit lets InK and later calls for this z follow the
  // same choice.
  if (std::abs(Z.imag()) < tol && std::abs(Z.real()) <= 1.0) {
    Z.imag(10.0 * tol);
    BnCachePutB(z, j, p);
  }
  if (IsTrue(BnCacheMatchB(z, j, p))) Z.imag(10.0 * tol);
  int vertex = 0;
  // Recorded hits come before the tolerance tests, so the two sides that meet at a vertex agree on
  // it even when rounding puts z within tol for one of them and just outside for the other.
  if (IsTrue(BnCacheMatchA(z, j, p))) {
    vertex = -1;
  } else if (IsTrue(BnCacheMatchA(z, j + 1, p))) {
    vertex = 1;
  } else if (std::abs(Z0 + 1.0) <= tol) {
    vertex = -1;
    BnCachePutA(kTrue, z, j, p);
  } else if (std::abs(Z0 - 1.0) <= tol) {
    vertex = 1;
    BnCachePutA(kTrue, z, j + 1, p);
  }
  const double lj = BnSideLength(j, p);
  Cd L;
  if (vertex == -1) {
    Z = -1.0;
    // At a vertex the logarithm is infinite. The part in the distance to the vertex has opposite
    // signs on the two sides that meet there, so it is dropped from both and log of the side
    // length stays. The angle is that of an approach along the bisector: a 90 degree corner gives
    // pi - pi / 4 = 3 pi / 4 on each side.
    L = Cd(std::log(lj), kPi1 - BnVertexAngle(j, p) / 2.0);
  } else if (vertex == 1) {
    Z = 1.0;
    L = Cd(-std::log(lj), kPi1 - BnVertexAngle(BnWrap(j + 1, BnVertexCount(p)), p) / 2.0);
  } else {
    L = std::log((Z - 1.0) / (Z + 1.0));
  }
  Cd q[3], pg;
  for (std::int32_t m = 1; m <= 3; ++m) EMLGET44(q[m - 1], m, g);
  EMLGET41(pg, g);
  const double h = EMLGET43(g);
  out = -(kI / kTwoPi) * ((q[2] * Z * Z + q[1] * Z + q[0]) * L + 2.0 * h * (Z - 2.0 * std::conj(pg)));
}

// Potential of contour k for unit constant strength; callers multiply by the strength and the
// layer sign. The side loop has to run before InK, which reads the hits the loop records.
void MlConstPotentialD(Cd& U, Cd z, std::int32_t k) {
  Cd sum(0.0, 0.0);
  for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
    Cd s;
    MlConstSideD(s, z, j, k);
    sum += s;
  }
  sum += (EMLGET40(k) / kTwoPi) * Lambda(z - FirstVertex(k));
  if (InK(z, k)) sum += std::norm(z - Centroid(k)) / 4.0;
  U = sum;
}

void MlElementPotentialD(Cd& V, Cd z, std::int32_t e) {
  const std::int32_t k = GetJmlcont(e);
  const std::int32_t i = GetJmlzmptrptr(e);
  // In approximate mode the element's data must be gathered before the first MlSideKernel call of
  // the loop.
  if (IsTrue(VarelSettings.approximate)) MlApproxGather(i, k);
  Cd sum(0.0, 0.0);
  for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
    Cd s;
    MlSideKernel(s, z, e, j, k);
    sum += s;
  }
  sum += (EMLGET23(MlGlobalPoint(i, k)) / kTwoPi) * Lambda(z - FirstVertex(k));
  if (InK(z, k)) sum += MlConeParticular(z, PointOf(e), k);
  V = sum;
}

void MlContourSeriesD(Cd& out, Cd z, std::int32_t k) {
  // Evaluates all varels of the contour at once, so the cost does not grow with their number. The
  // result is summed without a strength factor, so the tables must already contain the current
  // strengths and be rebuilt when these change.
  const VarelSettingsData& st = VarelSettings;
  VarelApproxTablesData& a = VarelApproxTables;
  const std::int32_t p = PolygonOf(k);
  const std::int32_t M = st.order, nf = st.fter;
  const double tol = st.node, tr = st.rmlt;
  Cd sum(0.0, 0.0);
  for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
    Cd z1, z2;
    SideEnds(j, k, z1, z2);
    Cd Z = ZLocalD(z, z1, z2);
    const Cd Z0 = Z;
    if (std::abs(Z.imag()) < tol && std::abs(Z.real()) <= 1.0) {
      Z.imag(10.0 * tol);
      BnCachePutB(z, j, p);
    }
    if (IsTrue(BnCacheMatchA(z, j, p))) {
      Z = -1.0;
    } else if (IsTrue(BnCacheMatchA(z, j + 1, p))) {
      Z = 1.0;
    } else if (std::abs(Z0 + 1.0) <= tol) {
      Z = -1.0;
      BnCachePutA(kTrue, z, j, p);
    } else if (std::abs(Z0 - 1.0) <= tol) {
      Z = 1.0;
      BnCachePutA(kTrue, z, j + 1, p);
    }
    Cd F;
    if (std::abs(Z) > st.far) {
      // Fewer terms are needed the farther the point lies. If far were 2 and fter 20, |Z| = 10
      // would use 40 / 10 + 2 = 6 terms, while just beyond |Z| = 2 the count of 21 is cut to the
      // 20 stored.
      const std::int32_t m = std::min(static_cast<std::int32_t>(st.far * nf / std::abs(Z)) + 2, nf);
      HornerCD(F, m, a.jmlsidefar.at(MlSideFarStart(j, k)), 1.0 / Z);
      F /= Z;
    } else {
      Cd A, B;
      HornerCD(A, M + 1, a.jmlsidelog.at(MlSideLogStart(j, k)), Z);
      HornerCD(B, M, a.jmlsidepoly.at(MlSidePolyStart(j, k)), Z);
      // At Z = 1 or -1 the logarithm would be infinite. Only its argument is moved, by 4 tr along
      // the imaginary axis; the polynomials A and B are still taken at Z itself.
      Cd Zl = Z;
      if (std::abs(Z.imag()) <= tr && (std::abs(Z.real() - 1.0) < tr || std::abs(Z.real() + 1.0) < tr))
        Zl = Z + 4.0 * kI * tr;
      F = B + A * std::log((Zl - 1.0) / (Zl + 1.0));
    }
    sum += -(kI / kTwoPi) * F;
  }
  sum += (a.jmlcontlog(k) / kTwoPi) * Lambda(z - FirstVertex(k));
  out = sum;
}

namespace {

// Given-constant varels of the layer (both modes).
Cd GivenConstPotential(std::int32_t layer, const Cd& z) {
  Cd sum(0.0, 0.0);
  if (MlConstCount() == 0) return sum;
  for (std::int32_t s = 1; s <= 2; ++s) {
    for (std::int32_t i = 1; i <= MlNumConstAt(layer, s); ++i) {
      const std::int32_t c = GetJmlptrsc(i, layer, s);
      Cd U;
      MlConstPotentialD(U, z, GetJmlcontc(c));
      sum += SignOf(s) * EMLGETCONSTSTRENGTH(c) * U;
    }
  }
  return sum;
}

// Approximate mode: whole contours from their tables plus their particular solutions inside.
template <class On>
Cd SeriesPotential(std::int32_t layer, const Cd& z, On on) {
  Cd sum(0.0, 0.0);
  for (std::int32_t s = 1; s <= 2; ++s) {
    for (std::int32_t k = 1; k <= MlNumContours(); ++k) {
      if (!on(k, layer, s)) continue;
      Cd c;
      MlContourSeriesD(c, z, k);
      sum += SignOf(s) * c;
      // This follows MlContourSeriesD because InK relies on the side and vertex hits recorded
      // there. The particular part reads the strengths directly, not from the tables.
      if (InK(z, k)) sum += SignOf(s) * ParticularPotential(z, k);
    }
  }
  return sum;
}

// The exact-mode sum over the given varels of a layer, top then bottom: each contour's constant
// term once, then each varel's element term, with the side's sign.
template <class ConstKernel, class ElementKernel>
Cd GivenSum(std::int32_t layer, Cd z, ConstKernel constKernel, ElementKernel elementKernel) {
  Cd sum(0.0, 0.0);
  for (std::int32_t s = 1; s <= 2; ++s) {
    // Contour numbers start at 1, so 0 forces the first constant term. The list must keep the
    // varels of a contour together: if a contour came back after another one, its constant term
    // would be added twice.
    std::int32_t previous = 0;
    for (std::int32_t i = 1; i <= MlNumGivenAt(layer, s); ++i) {
      const std::int32_t e = GetJmlptrs(i, layer, s);
      const std::int32_t k = GetJmlcont(e);
      if (k != previous) {
        Cd c;
        constKernel(c, z, k);
        sum += SignOf(s) * EMLGETCONTOURSTRENGTH(k) * c;
        previous = k;
      }
      Cd v;
      elementKernel(v, z, e);
      sum += SignOf(s) * EMLGETSTRENGTH(e) * v;
    }
  }
  return sum;
}

// The exact-mode sum over the solved varels of a layer: each contour's constant term once (every
// single-point varel's own), then each varel's element term, with the list's sign.
template <class ConstKernel, class ElementKernel>
Cd SolvedSum(std::int32_t layer, bool& latch, Cd z, ConstKernel constKernel, ElementKernel elementKernel) {
  Cd sum(0.0, 0.0);
  SolvedLists(layer, latch, [&](std::int32_t count, auto element, double sign) {
    std::int32_t marker = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
      const std::int32_t e = element(i);
      if (IsTrue(LfMlExtra(e))) continue;
      const std::int32_t k = GetJmlcont(e);
      // A single-point varel contributes its contour's constant term alone. It leaves the marker
      // unchanged, so the run logic applies to multi-point contours only.
      const bool single = IsTrue(LfMlSinglePoint(e));
      if (single || k != marker) {
        Cd c;
        constKernel(c, z, k);
        sum += sign * EMLGETCONTOURSTRENGTH(k) * c;
        if (single) continue;
        marker = k;
      }
      Cd v;
      elementKernel(v, z, e);
      sum += sign * EMLGETSTRENGTH(e) * v;
    }
  });
  return sum;
}

}  // namespace

void MlPotentialGivenD(Cd& omega, std::int32_t layer, Cd z) {
  // The VAREL check's examination: one side term of one given varel on the top of the layer; the
  // kernel forms the local coordinate of z itself.
  if (IsTrue(MlExamine.on)) {
    omega = 0.0;
    const std::int32_t i = MlExamine.index;
    // An index outside the given list, or a model without contours, answers zero.
    if (i < 1 || i > MlNumGivenAt(layer, 1) || MlNumContours() < 1) return;
    const std::int32_t e = GetJmlptrs(i, layer, 1);
    if (IsTrue(VarelSettings.approximate)) MlApproxGather(GetJmlzmptrptr(e), GetJmlcont(e));
    Cd side;
    MlSideKernel(side, z, e, MlExamine.side, 1);
    omega = EMLGETSTRENGTH(e) * side;
    return;
  }
  Cd sum = GivenConstPotential(layer, z);
  if (IsTrue(VarelSettings.approximate)) {
    if (MlGivenCount() != 0) {
      BnCacheClearB();
      BnCacheClearA();
      sum += SeriesPotential(layer, z, [](std::int32_t k, std::int32_t L, std::int32_t s) {
        return MlNumGivenAt(L, s) != 0 && GivenContourOn(k, L, s);
      });
    }
  } else if (MlCount() != 0) {
    BnCacheClearB();
    BnCacheClearA();
    sum += GivenSum(layer, z, MlConstPotentialD, MlElementPotentialD);
  }
  omega = sum;
}


void MlPotentialD(Cd& omega, std::int32_t layer, Cd z) {
  omega = 0.0;
  if (MlNumSolved() == 0) return;
  // Starting each point with empty side and vertex caches means that the hits InK sees were
  // recorded by this evaluation's own side terms.
  BnCacheClearB();
  BnCacheClearA();
  if (IsTrue(VarelSettings.approximate)) {
    omega = SeriesPotential(layer, z, SolvedContourOn);
    return;
  }
  // The storage latch is consulted in this exact sum only; the approximate branch above selects
  // contours by kind, layer and side.
  omega = SolvedSum(layer, VarelFieldState.potentialLatch, z, MlConstPotentialD, MlElementPotentialD);
}

// [SECTION] Discharge
void MlConstSideDischargeD(Cd& out, Cd Z, std::int32_t j, std::int32_t k) {
  const VarelSettingsData& st = VarelSettings;
  const std::int32_t p = PolygonOf(k);
  const std::int32_t n = BnVertexCount(p);
  const std::int32_t g = MlGlobalSide(j, k);
  Cd z1, z2;
  SideEnds(j, k, z1, z2);
  // Derivative of the local coordinate, which maps the side to -1..1: a side from 0 to 4 gives 2 /
  // 4 = 0.5. Both branches work in Z, so each result needs this factor.
  const Cd chi = 2.0 / (z2 - z1);
  MlOnSideInside(Z);
  if (std::abs(Z) > st.cfar) {
    Cd d;
    EMLEVAL45A(d, st.fcte - 2, 1, g, Z);
    out = chi * d;
    return;
  }
  const double tr = st.rmlt;
  const double lj = BnSideLength(j, p);
  Cd L, Ld;
  // At the end vertex the infinite parts of L and of its derivative are dropped, which leaves -1 /
  // (Z + 1), about -1/2. The start vertex below keeps 1 / (Z - 1), also about -1/2.
  if (std::abs(Z - 1.0) < tr) {
    L = Cd(-std::log(lj), kPi1);
    Ld = -1.0 / (Z + 1.0);
  } else if (std::abs(Z + 1.0) < tr) {
    Cd v0;
    BnVertexD(v0, BnWrap(j - 1, n), p);
    // The turn from the previous side into this one, pi / 2 for a counterclockwise square.
    // Together with the pi used at the end of the previous side the corner gets 3 pi / 2, the same
    // total as the two bisector angles in MlConstSideD.
    const double theta = std::arg((z2 - z1) / (z1 - v0));
    L = Cd(std::log(lj), theta);
    Ld = 1.0 / (Z - 1.0);
  } else {
    L = std::log((Z - 1.0) / (Z + 1.0));
    Ld = 1.0 / (Z - 1.0) - 1.0 / (Z + 1.0);
  }
  Cd q[3];
  for (std::int32_t m = 1; m <= 3; ++m) EMLGET44(q[m - 1], m, g);
  const double h = EMLGET43(g);
  const Cd P = q[2] * Z * Z + q[1] * Z + q[0];
  const Cd Pd = 2.0 * q[2] * Z + q[1];
  // Product rule on the potential's side term. The constant in its linear part drops out, so only
  // 2h remains of that part.
  out = -(kI / kTwoPi) * (L * Pd + Ld * P + 2.0 * h) * chi;
}

void MlConstDerivD(Cd& out, Cd z, std::int32_t k) {
  Cd sum(0.0, 0.0);
  for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
    Cd z1, z2, s;
    SideEnds(j, k, z1, z2);
    MlConstSideDischargeD(s, ZLocalD(z, z1, z2), j, k);
    sum += s;
  }
  out = sum + (EMLGET40(k) / kTwoPi) * Rho(z - FirstVertex(k));
}

void MlConstDischargeD(Cd& W, Cd z, std::int32_t k) {
  Cd d;
  MlConstDerivD(d, z, k);
  // Discharge is minus the gradient. MlConstDerivD covers the harmonic part only, so the gradient
  // of |z - C|^2 / 4 is subtracted separately inside the contour.
  W = -d;
  if (IsTrue(LfMlInsideContour(z, k))) W -= std::conj(z - Centroid(k)) / 2.0;
}

void MlElementDischargeD(Cd& W, Cd z, std::int32_t e) {
  const std::int32_t k = GetJmlcont(e);
  const std::int32_t i = GetJmlzmptrptr(e);
  if (IsTrue(VarelSettings.approximate)) MlApproxGather(i, k);
  Cd sum(0.0, 0.0);
  for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
    Cd z1, z2, s;
    SideEnds(j, k, z1, z2);
    MlElementSideDischargeD(s, ZLocalD(z, z1, z2), e, j, k);
    sum += s;
  }
  sum += (EMLGET23(MlGlobalPoint(i, k)) / kTwoPi) * Rho(z - FirstVertex(k));
  W = -sum;
  if (IsTrue(LfMlInsideContour(z, k))) {
    const Cd d = z - PointOf(e);
    W -= std::abs(d) * std::conj(d) / (3.0 * Perimeter(k));
  }
}

void MlContourSeriesDerivD(Cd& out, Cd z, std::int32_t k) {
  const VarelSettingsData& st = VarelSettings;
  VarelApproxTablesData& a = VarelApproxTables;
  const std::int32_t M = st.order, nf = st.fter;
  const double tr = st.rmlt;
  Cd sum(0.0, 0.0);
  for (std::int32_t j = 1; j <= MlContourSideCount(k); ++j) {
    Cd z1, z2;
    SideEnds(j, k, z1, z2);
    Cd Z = ZLocalD(z, z1, z2);
    MlOnSideInside(Z);
    Cd Fd;
    if (std::abs(Z) > st.far) {
      const std::int32_t m = std::min(static_cast<std::int32_t>(st.far * nf / std::abs(Z)) + 2, nf);
      // The Laurent routine takes Z itself and returns the derivative of the whole far series, so
      // neither 1 / Z nor a division by Z appears here, unlike in MlContourSeriesD.
      LaurentCDeriv(Fd, m, a.jmlsidefar.at(MlSideFarStart(j, k)), Z);
    } else {
      const Cd* la = a.jmlsidelog.at(MlSideLogStart(j, k));
      Cd A, Ad, Bd;
      HornerCD(A, M + 1, la, Z);
      HornerCDeriv(Ad, M + 1, la, Z);
      HornerCDeriv(Bd, M, a.jmlsidepoly.at(MlSidePolyStart(j, k)), Z);
      // The same shift as for the potential. Here it also keeps the reciprocals 1 / (Zl - 1) and 1
      // / (Zl + 1) finite at the side's ends.
      Cd Zl = Z;
      if (std::abs(Z.imag()) <= tr && (std::abs(Z.real() - 1.0) < tr || std::abs(Z.real() + 1.0) < tr))
        Zl = Z + 4.0 * kI * tr;
      Fd = Bd + Ad * std::log((Zl - 1.0) / (Zl + 1.0)) + A * (1.0 / (Zl - 1.0) - 1.0 / (Zl + 1.0));
    }
    // The last factor turns the derivative by Z into one by z.
    sum += -(kI / kTwoPi) * Fd * (2.0 / (z2 - z1));
  }
  out = sum + (a.jmlcontlog(k) / kTwoPi) * Rho(z - FirstVertex(k));
}

namespace {

// Also called MlDischargeGivenSeriesD and MlDischargeSeriesD (given and solved contours).
template <class On>
Cd SeriesDischarge(std::int32_t layer, const Cd& z, On on) {
  Cd R(0.0, 0.0);
  for (std::int32_t s = 1; s <= 2; ++s) {
    for (std::int32_t k = 1; k <= MlNumContours(); ++k) {
      if (!on(k, layer, s)) continue;
      Cd d;
      MlContourSeriesDerivD(d, z, k);
      R += SignOf(s) * d;
      if (InK(z, k)) R += SignOf(s) * ParticularGradient(z, k);
    }
  }
  // The loop adds up gradients, so the sign is changed once here. The kernels given to GivenSum
  // and SolvedSum return discharges that already have the minus sign.
  return -R;
}

}  // namespace

void MlDischargeGivenD(Cd& w, std::int32_t layer, Cd z) {
  Cd sum(0.0, 0.0);
  if (MlConstCount() != 0) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      for (std::int32_t i = 1; i <= MlNumConstAt(layer, s); ++i) {
        const std::int32_t c = GetJmlptrsc(i, layer, s);
        Cd d;
        MlConstDischargeD(d, z, GetJmlcontc(c));
        sum += SignOf(s) * EMLGETCONSTSTRENGTH(c) * d;
      }
    }
  }
  // The given constants have been summed by now and must be returned even when there are no given
  // varels.
  if (MlGivenCount() == 0) {
    w = sum;
    return;
  }
  if (IsTrue(VarelSettings.approximate)) {
    w = sum + SeriesDischarge(layer, z, [](std::int32_t k, std::int32_t L, std::int32_t s) {
          return MlNumGivenAt(L, s) != 0 && GivenContourOn(k, L, s);
        });
    return;
  }
  sum += GivenSum(layer, z, MlConstDischargeD, MlElementDischargeD);
  w = sum;
}

void MlDischargeD(Cd& w, std::int32_t layer, Cd z) {
  w = 0.0;
  if (MlCount() == 0) return;
  if (IsTrue(VarelSettings.approximate)) {
    w = SeriesDischarge(layer, z, SolvedContourOn);
    return;
  }
  w = SolvedSum(layer, VarelFieldState.dischargeLatch, z, MlConstDischargeD, MlElementDischargeD);
}

// [SECTION] Leakage, storage flux and control values
double MlBasisStrengthAt(Cd z, std::int32_t e) {
  const std::int32_t k = GetJmlcont(e);
  if (!IsTrue(LfMlInsideContour(z, k))) return 0.0;
  return std::abs(z - PointOf(e)) / Perimeter(k);
}

double MlContourStrengthAt(Cd z, std::int32_t k) { return IsTrue(LfMlInsideContour(z, k)) ? 1.0 : 0.0; }

namespace {

// The common step: the varels of a list, each contour's constant part once per run.
template <class Element>
double CommonStep(std::int32_t count, Element element, const Cd& z) {
  double sum = 0.0;
  // Set only by contours that contain z, and reset for each list. As in the potential sums, the
  // varels of a contour have to be adjacent, or its constant part is added again.
  std::int32_t last = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t e = element(i);
    if (IsTrue(LfMlExtra(e))) continue;
    const std::int32_t k = GetJmlcont(e);
    if (!IsTrue(LfMlInsideContour(z, k))) continue;
    if (k != last) {
      sum += EMLGETCONTOURSTRENGTH(k);
      last = k;
    }
    // Strength grows linearly with the distance to the varel's point: strength 2 at distance 5
    // with perimeter 40 adds 2 * 5 / 40 = 0.25.
    sum += EMLGETSTRENGTH(e) * std::abs(z - PointOf(e)) / Perimeter(k);
  }
  return sum;
}

}  // namespace

double MlLeakageGiven(std::int32_t layer, std::int32_t boundary, Cd z) {
  if (layer < 1 || layer > kMlLayers) return 0.0;
  // A boundary with the layer's own number is its top; any other value is treated as its bottom.
  const std::int32_t s = boundary == layer ? 1 : 2;
  double sum = 0.0;
  if (MlConstCount() != 0) {
    for (std::int32_t i = 1; i <= MlNumConstAt(layer, s); ++i) {
      const std::int32_t c = GetJmlptrsc(i, layer, s);
      if (IsTrue(LfMlInsideContour(z, GetJmlcontc(c)))) sum += EMLGETCONSTSTRENGTH(c);
    }
  }
  if (MlCount() != 0) sum += CommonStep(MlNumGivenAt(layer, s), [&](std::int32_t i) { return GetJmlptrs(i, layer, s); }, z);
  // Extraction of the storage varels counts at the layer's top only. The contour part is indexed
  // by contour, but the point part by the storage index, not by the element number.
  if (s == 1 && MlStorageCount(layer) != 0) {
    const VarelFieldStateData& f = VarelFieldState;
    std::int32_t last = 0;
    for (std::int32_t i = 1; i <= MlStorageCount(layer); ++i) {
      const std::int32_t e = MlStorageElement(i, layer);
      if (IsTrue(LfMlExtra(e))) continue;
      const std::int32_t k = GetJmlcont(e);
      if (!IsTrue(LfMlInsideContour(z, k))) continue;
      if (k != last) {
        sum += f.extractionContour(k);
        last = k;
      }
      // A single-point contour has only its constant part, which was added above.
      if (MlContourPointCount(k) > 1)
        sum += f.extractionStrength(MlStorageIndex(i, layer)) * std::abs(z - PointOf(e)) / Perimeter(k);
    }
  }
  return sum;
}

double MlLeakage(std::int32_t layer, std::int32_t boundary, Cd z, double) {
  if (MlCount() == 0 || layer < 1 || layer > kMlLayers) return 0.0;
  const std::int32_t s = boundary == layer ? 1 : 2;
  double sum = CommonStep(MlNumResistanceAt(layer, s), [&](std::int32_t i) { return GetJmlptrr(i, layer, s); }, z);
  sum += CommonStep(MlNumMResistanceAt(layer, s), [&](std::int32_t i) { return GetJmlptrmr(i, layer, s); }, z);
  // Boundary b + 1 is the aquitard b between layers b and b + 1. Boundary 3 is reached as the top
  // of layer 3 or the bottom of layer 2 and gives aquitard 2 both times; boundary 1 gives 0 and
  // has none.
  const std::int32_t b = boundary - 1;
  if (b >= 1 && b <= AquitardCount() && b <= kMlBoundaries)
    sum += CommonStep(MlNumLeakyAt(b), [&](std::int32_t i) { return GetJmlptrl(i, b); }, z);
  return sum;
}

double MlStorageFluxAt(std::int32_t layer, Cd z) {
  VarelFieldStateData& f = VarelFieldState;
  // Returns zero at step 0 until a call at another step has cleared the latch.
  if (CurrentStep() == 0 && f.fluxLatch) return 0.0;
  if (f.fluxLatch) f.fluxLatch = false;  // cleared by the first point, as the latches of SolvedLists
  double sum = 0.0;
  std::int32_t last = 0;
  for (std::int32_t i = 1; i <= MlStorageCount(layer); ++i) {
    const std::int32_t e = MlStorageElement(i, layer);
    if (IsTrue(LfMlExtra(e))) continue;
    const std::int32_t k = GetJmlcont(e);
    const bool inside = IsTrue(LfMlInsideContour(z, k));
    if (IsTrue(LfMlSinglePoint(e))) {
      if (inside) sum += EMLGETCONTOURSTRENGTH(k);
      continue;
    }
    if (k != last) {
      if (inside) sum += EMLGETCONTOURSTRENGTH(k);
      last = k;
    }
    if (inside) sum += EMLGETSTRENGTH(e) * std::abs(z - PointOf(e)) / Perimeter(k);
  }
  return sum;
}

double MlControlValue(std::int32_t layer, std::int32_t q, std::int32_t e, std::int32_t kind, std::int32_t m, Cd z) {
  VarelSettingsData& st = VarelSettings;
  // Set once a solution pass has been made and not reset here. Until then the potential is not
  // used for storage heads or for heads in layers without variable density, which keep their
  // starting values.
  if (SolPassCount() > 0) st.controlSolved = kTrue;
  const double phi = CfPotentialD(layer, z).real();
  const bool solved = IsTrue(st.controlSolved);
  if (kind == kMlStorage) {
    const double b0 = BaseAtD(layer, z);
    const double top = b0 + ThicknessAtD(layer, z);
    // Before a solution, or with a potential that is not positive, the head is taken at the layer
    // top. A head at or below the base is then replaced by the reference head, since it would
    // leave no saturated thickness.
    double h = (solved && phi > 0.0) ? PotentialToHeadD(layer, phi, z) : top;
    if (h <= b0) h = RfHeadD(layer);
    const std::int32_t step = std::clamp(CurrentStep(), 0, kMlMaxStep);
    // With m outside the storage range H equals h, so the mean below is just h. Otherwise the
    // transmissivity belongs to the mean of the two heads: 12 and 10 give 11.
    const double H = (m >= 1 && m <= kMlMaxStorage) ? VarelFieldState.storageHead(step + 1, m) : h;
    const double T = TransmissivityAtD(layer, (h + H) / 2.0, z);
    EMLPUTCPHEAD(e, 1, h);
    EMLPUTCPHEAD(e, 2, phi);
    return T;
  }
  // A leaky varel keeps a control head for each of its two layer sides, chosen by m; the other
  // kinds here use slot 1.
  const std::int32_t slot = kind == kMlLeaky ? m : 1;
  double h0 = 0.0;
  if (kind == kMlResistance) {
    h0 = MlHead(e, 1);
  } else if (kind == kMlMResistance) {
    h0 = AtMHead(layer, q, z);
  } else {
    h0 = BaseAtD(layer, z) + ThicknessAtD(layer, z);
  }
  double h = h0, b0 = 0.0;
  if (IsTrue(LfVdLayer(layer))) {
    // ZonePropsAt also fills b0, which the base test after this branch needs; the other branch
    // reads it from BaseAtD. This conversion is made whether or not a solution exists.
    double kc = 0.0, H = 0.0, n = 0.0;
    ZonePropsAt(layer, z, kc, H, b0, n);
    // The elevation of the element's own boundary: the top for side 1, the base for side 2 (a leaky
    // varel's m names the layer side it sits on in the same way).
    const double elevation = m == 1 ? b0 + H : b0;
    h = VdPotentialToHead(layer, z.real(), z.imag(), elevation, phi, kc, H, b0);
  } else {
    b0 = BaseAtD(layer, z);
    if (solved && phi > 0.0) h = PotentialToHeadD(layer, phi, z);
  }
  if (h <= b0) h = RfHeadD(layer);
  const double T = TransmissivityAtD(layer, h, z);
  EMLPUTCPHEAD(e, slot, h);
  return T;
}

double MlPorosityAt(std::int32_t p, Cd z) {
  // Aquitards are addressed by negative numbers, so p = -2 means aquitard 2, and zero or a
  // positive p returns 0.
  const std::int32_t b = -p;
  if (b < 1 || b > kMlBoundaries) return 0.0;
  double r = 0.0;
  for (std::int32_t i = 1; i <= MlNumLeakyAt(b); ++i) {
    const std::int32_t e = GetJmlptrl(i, b);
    // Assigned, not added: where leaky contours overlap, the last one in the list decides.
    if (IsTrue(LfMlInsideContour(z, GetJmlcont(e)))) r = EMLGETPOROSITY(e);
  }
  return r;
}

// [SECTION] Single-precision entries
void MlPotentialGiven(std::complex<float>& omega, std::int32_t layer, std::complex<float> z) {
  // These entries compute in double precision and round only the result.
  Cd o;
  MlPotentialGivenD(o, layer, Cd(z));
  omega = std::complex<float>(o);
}
void MlPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z) {
  Cd o;
  MlPotentialD(o, layer, Cd(z));
  omega = std::complex<float>(o);
}
void MlDischargeGiven(std::complex<float>& w, std::int32_t layer, std::complex<float> z) {
  Cd o;
  MlDischargeGivenD(o, layer, Cd(z));
  w = std::complex<float>(o);
}
void MlDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z) {
  Cd o;
  MlDischargeD(o, layer, Cd(z));
  w = std::complex<float>(o);
}
double MlLeakageGivenSingle(std::int32_t layer, std::int32_t boundary, std::complex<float> z, float) {
  // The return type is double, but the value is rounded to single precision first.
  return static_cast<float>(MlLeakageGiven(layer, boundary, Cd(z)));
}
double MlLeakageSingle(std::int32_t layer, std::int32_t boundary, std::complex<float> z, float t) {
  return static_cast<float>(MlLeakage(layer, boundary, Cd(z), t));
}
float MlSepPorosity(std::int32_t m, std::complex<float> z) { return static_cast<float>(MlPorosityAt(m, Cd(z))); }

}  // namespace engine
