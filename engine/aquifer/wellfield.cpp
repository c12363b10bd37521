// Wells: the unit well, field terms of the superposition, the transient (Theis) term, the
// superblock lists and series.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Unit well and well function
//   [SECTION] Known-strength group
//   [SECTION] Solved group
//   [SECTION] Real parts
//   [SECTION] Transient storage rate and Theis coefficient
//   [SECTION] Box branch
//   [SECTION] Box set-up
//
// Precision: positions, discharges and the unit kernels are single precision; distances are formed
// in double precision from the single-precision differences; the transient terms are computed in
// double precision and rounded to single.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/numerics/reallog.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/superblock.hpp"

namespace engine {

// [SECTION] Helpers
namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTheisCutoff = 50.0;  // u above this: no transient term

// Coefficients of the well function for u <= 1 (a0..a5) and of the rational form for 1 < u <= 50.
constexpr double kWa[6] = {-0.57721566, 0.99999193, -0.24991055, 0.05519968, -0.00976004, 0.00107857};
constexpr double kWn1 = 2.334733, kWn0 = 0.250621, kWd1 = 3.330657, kWd0 = 1.681534;

// z - zw in single precision, and its squared length in double precision.
inline Cf Offset(Cf z, Cf zw) { return Cf(z.real() - zw.real(), z.imag() - zw.imag()); }
inline double Norm2(Cf d) {
  return static_cast<double>(d.real()) * d.real() + static_cast<double>(d.imag()) * d.imag();
}

// Q x unit potential of entry e added to the single-precision sum.
inline void AddSteady(Cf& sum, std::int32_t e, Cf z) {
  Cf unit;
  WlInfluence(unit, z, e);
  sum += WellArrays.wlDischarge(e) * unit;
}

inline void AddSteadyDis(Cf& sum, std::int32_t e, Cf z) {
  Cf unit;
  WlInfluenceDis(unit, z, WellArrays.wlPosition(e), WellArrays.wlRadius(e));
  sum += WellArrays.wlDischarge(e) * unit;
}

// Time since the start of transient entry e, and u for the distance R = max(r, rw). False when the
// well adds nothing (not started, or u beyond the cut-off).
bool TheisArgument(std::int32_t e, Cf z, double t, double minDt, Cf& d, double& R2, double& dt, double& u) {
  const WellArraysData& a = WellArrays;
  dt = t - static_cast<double>(a.wlValue(e));
  if (dt <= minDt) return false;
  d = Offset(z, a.wlPosition(e));
  const double rw = a.wlRadius(e);
  R2 = std::max(Norm2(d), rw * rw);
  u = R2 * a.wlTheisCoef(e) / dt;
  return u <= kTheisCutoff;
}

bool LayerInRange(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }

// Real part of the unit potential at offset (dx, dy) from a well of radius rw: (1/(2 pi)) ln|d/rw|,
// 0 where |d| <= rw (|d| rounded to single, as the complex kernel tests it; inside is
// rw^2 (1 + 2^-20), beyond which the test cannot hold).
inline float UnitReal(float dx, float dy, float rw, double inside) {
  const double r2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
  if (!(r2 > inside) && HypotF(dx, dy) <= rw) return 0.0f;
  return kWlInvTwoPi * LogAbsF(dx / rw, dy / rw);
}

// phi plus the real terms of the layer's transient wells at z at the current time, each rounded to
// single and added in list order.
float AddTransientTerms(float phi, std::int32_t layer, Cf z) {
  const WellArraysData& a = WellArrays;
  const std::int32_t nt = a.wlTransientCount(layer);
  if (nt == 0) return phi;
  const double t = CurrentTime();
  for (std::int32_t j = 1; j <= nt; ++j) {
    const std::int32_t e = a.wlTransientList(layer)(j);
    Cf d;
    double R2, dt, u;
    if (!TheisArgument(e, z, t, 0.0, d, R2, dt, u)) continue;
    const double term = static_cast<double>(a.wlDischarge(e)) * (-WlWellFunction(u) / (4.0 * kPi));
    phi = phi + static_cast<float>(term);
  }
  return phi;
}

}  // namespace

// [SECTION] Unit well and well function
void WlInfluence(Cf& omega, Cf z, std::int32_t i) {
  const WellArraysData& a = WellArrays;
  const Cf d(z.real() - a.wlPosition(i).real(), z.imag() - a.wlPosition(i).imag());
  const float rw = a.wlRadius(i);
  // |d| in single precision, as the rest of the kernel.
  if (std::hypot(d.real(), d.imag()) <= rw) {
    omega = Cf(0.0f, 0.0f);
    return;
  }
  const Cf l = std::log(Cf(d.real() / rw, d.imag() / rw));
  omega = Cf(kWlInvTwoPi * l.real(), kWlInvTwoPi * l.imag());
}

void WlInfluenceDis(Cf& w, Cf z, Cf zw, float rw) {
  const Cf d = Offset(z, zw);
  const double r2 = Norm2(d);
  if (static_cast<double>(rw) * rw > r2) {
    w = Cf(0.0f, 0.0f);
    return;
  }
  const double f = -static_cast<double>(kWlInvTwoPi) / r2;
  w = Cf(static_cast<float>(f * d.real()), static_cast<float>(-f * d.imag()));
}

WlUnitTerms WlUnitTermsOf(std::int32_t i) {
  const WellArraysData& a = WellArrays;
  WlUnitTerms t;
  t.x = a.wlPosition(i).real();
  t.y = a.wlPosition(i).imag();
  t.rw = a.wlRadius(i);
  t.inside = static_cast<double>(t.rw) * t.rw * (1.0 + 0x1p-20);
  return t;
}

float WlInfluenceReal(const WlUnitTerms& t, Cf z) { return UnitReal(z.real() - t.x, z.imag() - t.y, t.rw, t.inside); }

double WlWellFunction(double u) {
  if (u > kTheisCutoff) return 0.0;
  if (u <= 1.0) {
    const double p = kWa[0] + u * (kWa[1] + u * (kWa[2] + u * (kWa[3] + u * (kWa[4] + u * kWa[5]))));
    return p - std::log(u == 0.0 ? 1e-50 : u);
  }
  return (u * u + kWn1 * u + kWn0) / (u * u + kWd1 * u + kWd0) / (u * std::exp(u));
}

// [SECTION] Known-strength group
void WlPotentialGiven(Cf& omega, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  const WellArraysData& a = WellArrays;
  for (std::int32_t j = 1; j <= a.wlGivenCount(layer); ++j) AddSteady(omega, a.wlGivenList(layer)(j), z);
  omega = Cf(AddTransientTerms(omega.real(), layer, z), omega.imag());
}

void WlDischargeGiven(Cf& w, std::int32_t layer, Cf z) {
  w = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  const WellArraysData& a = WellArrays;
  for (std::int32_t j = 1; j <= a.wlGivenCount(layer); ++j) AddSteadyDis(w, a.wlGivenList(layer)(j), z);
  const std::int32_t nt = a.wlTransientCount(layer);
  if (nt == 0) return;
  const double t = CurrentTime();
  for (std::int32_t j = 1; j <= nt; ++j) {
    const std::int32_t e = a.wlTransientList(layer)(j);
    Cf d;
    double R2, dt, u;
    if (!TheisArgument(e, z, t, 0.0, d, R2, dt, u)) continue;
    const double f = -static_cast<double>(a.wlDischarge(e)) * std::exp(-u) / (2.0 * kPi * R2);
    w += Cf(static_cast<float>(f * d.real()), static_cast<float>(-f * d.imag()));
  }
}

// [SECTION] Solved group
void WlPotential(Cf& omega, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  const WellArraysData& a = WellArrays;
  for (std::int32_t j = 1; j <= a.wlHeadCount(layer); ++j) AddSteady(omega, a.wlHeadList(layer)(j), z);
  for (std::int32_t j = 1; j <= a.wlMultiEntryCount(layer); ++j) AddSteady(omega, a.wlMultiEntryList(layer)(j), z);
}

void WlDischarge(Cf& w, std::int32_t layer, Cf z) {
  w = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  const WellArraysData& a = WellArrays;
  for (std::int32_t j = 1; j <= a.wlHeadCount(layer); ++j) AddSteadyDis(w, a.wlHeadList(layer)(j), z);
  for (std::int32_t j = 1; j <= a.wlMultiEntryCount(layer); ++j) AddSteadyDis(w, a.wlMultiEntryList(layer)(j), z);
}

// [SECTION] Real parts
namespace {

// Steady wells of one group of one layer, in the order of the group's sums.
struct WellTerms {
  std::vector<float> x, y;     // centre
  std::vector<float> rw;       // radius
  std::vector<double> inside;  // rw^2 (1 + 2^-20): at a larger squared distance the point is outside
  std::vector<float> q;        // discharge

  void Clear() {
    x.clear();
    y.clear();
    rw.clear();
    inside.clear();
    q.clear();
  }
  void Add(std::int32_t e) {
    const WellArraysData& a = WellArrays;
    const float r = a.wlRadius(e);
    x.push_back(a.wlPosition(e).real());
    y.push_back(a.wlPosition(e).imag());
    rw.push_back(r);
    inside.push_back(static_cast<double>(r) * r * (1.0 + 0x1p-20));
    q.push_back(a.wlDischarge(e));
  }
};

// Per layer: the given steady wells (the known-strength group without the transient wells), and
// the head and multi-aquifer entries (the solved group), as the lists order them.
struct WellFieldCacheData {
  std::uint64_t generation = 0;  // 0: empty
  std::int32_t count = -1;       // wlCount when filled
  WellTerms given[kMaxLayers];
  WellTerms solved[kMaxLayers];
};
// Evaluation cache, thread_local: each thread evaluating the field fills its own on its first
// real-part evaluation after a change of the model generation or of the entry count.
thread_local WellFieldCacheData WellFieldCache;

const WellFieldCacheData& FreshWellCache() {
  WellFieldCacheData& c = WellFieldCache;
  const WellArraysData& a = WellArrays;
  if (c.generation == ModelGeneration() && c.count == a.wlCount) return c;
  for (std::int32_t layer = 1; layer <= kMaxLayers; ++layer) {
    WellTerms& g = c.given[layer - 1];
    WellTerms& s = c.solved[layer - 1];
    g.Clear();
    s.Clear();
    for (std::int32_t j = 1; j <= a.wlGivenCount(layer); ++j) g.Add(a.wlGivenList(layer)(j));
    for (std::int32_t j = 1; j <= a.wlHeadCount(layer); ++j) s.Add(a.wlHeadList(layer)(j));
    for (std::int32_t j = 1; j <= a.wlMultiEntryCount(layer); ++j) s.Add(a.wlMultiEntryList(layer)(j));
  }
  c.generation = ModelGeneration();
  c.count = a.wlCount;
  return c;
}

// Real part of the single-precision sum of Q x unit potential over the group, from 0: the unit
// potential's real part is (1/(2 pi)) ln|(z - zw)/rw|, 0 where |z - zw| <= rw (|z - zw| rounded to
// single, as the complex kernel tests it).
float SteadyReal(const WellTerms& t, Cf z) {
  float sum = 0.0f;
  const std::size_t n = t.x.size();
  const float zx = z.real();
  const float zy = z.imag();
  for (std::size_t i = 0; i < n; ++i) {
    const float dx = zx - t.x[i];
    const float dy = zy - t.y[i];
    const float rw = t.rw[i];
    const double r2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    if (!(r2 > t.inside[i]) && HypotF(dx, dy) <= rw) continue;
    const float unit = kWlInvTwoPi * LogAbsF(dx / rw, dy / rw);
    sum += t.q[i] * unit;
  }
  return sum;
}

}  // namespace

float WlPotentialGivenReal(std::int32_t layer, Cf z) {
  if (!LayerInRange(layer)) return 0.0f;
  float phi = SteadyReal(FreshWellCache().given[layer - 1], z);
  return AddTransientTerms(phi, layer, z);
}

float WlPotentialReal(std::int32_t layer, Cf z) {
  if (!LayerInRange(layer)) return 0.0f;
  return SteadyReal(FreshWellCache().solved[layer - 1], z);
}

// [SECTION] Transient storage rate and Theis coefficient
double WlTransientRate(std::int32_t layer, Cd z, double t) {
  if (!LayerInRange(layer)) return 0.0;
  const WellArraysData& a = WellArrays;
  const Cf zs(static_cast<float>(z.real()), static_cast<float>(z.imag()));
  double rate = 0.0;
  for (std::int32_t j = 1; j <= a.wlTransientCount(layer); ++j) {
    const std::int32_t e = a.wlTransientList(layer)(j);
    Cf d;
    double R2, dt, u;
    if (!TheisArgument(e, zs, t, 1e-50, d, R2, dt, u)) continue;
    rate += static_cast<double>(a.wlDischarge(e)) * (-a.wlSpecificYield(e) * std::exp(-u) / (4.0 * kPi * dt));
  }
  return rate;
}

double WlTheisCoefficient(std::int32_t layer, Cf z, double specificYield, double t0) {
  constexpr double kTiny = 1e-25;
  const Cd zd(z.real(), z.imag());
  SetCurrentTime(t0);
  double b = ThicknessAnyAtD(layer, zd);
  if (b < kTiny) {
    b = static_cast<double>(RfHead(layer)) - BaseAtD(layer, zd);
    if (b < kTiny) b = 1.0;
  }
  const double k = CondAtD(layer, zd);
  RestoreTime();
  return specificYield / (4.0 * k * b);
}

void WlTakeAquifer() {
  WellArraysData& a = WellArrays;
  for (std::int32_t layer = 1; layer <= kMaxLayers; ++layer) {
    const std::int32_t n = std::min(a.wlTransientCount(layer), kWlMax);
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t e = a.wlTransientList(layer)(j);
      if (e < 1 || e > a.wlCount) continue;
      a.wlTheisCoef(e) = WlTheisCoefficient(a.wlLayer(e), a.wlPosition(e), a.wlSpecificYield(e), a.wlValue(e));
    }
  }
}

// [SECTION] Box branch
namespace {

// First list position and count of the near wells of box `box` in the layer; the list itself.
// The outer region (the box after the last) keeps its list in wlOuterList.
template <class Fn>
void ForNearWells(std::int32_t box, std::int32_t layer, Fn&& fn) {
  const WellArraysData& a = WellArrays;
  if (!LayerInRange(layer) || box < 1 || box > kWlMaxBoxes + 1) return;
  const std::int32_t m = a.wlBoxEntries(layer, box);
  if (m == 0) return;
  std::int32_t first = 0;
  for (std::int32_t l = 1; l < layer; ++l) first += a.wlBoxEntries(l, box);
  const bool outer = box == SbBoxCount() + 1;
  const std::int32_t total = std::min(a.wlBoxTotal(box), outer ? kWlMax : kWlBoxNear);
  for (std::int32_t j = first + 1; j <= first + m && j <= total; ++j) {
    const std::int32_t e = outer ? a.wlOuterList(j) : a.wlBoxList(j, box);
    if (e >= 1 && e <= a.wlCount) fn(e);
  }
}

}  // namespace

void WlPotentialBox(Cf& omega, std::int32_t box, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  ForNearWells(box, layer, [&](std::int32_t e) { AddSteady(omega, e, z); });
}

void WlDischargeBox(Cf& w, std::int32_t box, std::int32_t layer, Cf z) {
  w = Cf(0.0f, 0.0f);
  ForNearWells(box, layer, [&](std::int32_t e) { AddSteadyDis(w, e, z); });
}

// [SECTION] Box set-up
void WlBoxes(std::int32_t layer, std::int32_t box, Cf zc, float rb, float ro, std::int32_t terms, Cd* work,
             Cd* series, Lf& failed) {
  WellArraysData& a = WellArrays;
  if (!LayerInRange(layer) || box < 1 || box > kWlMaxBoxes + 1) return;
  // A box's lists are rebuilt from layer 1 on: no layer keeps entries of an earlier forming.
  if (layer == 1) {
    a.wlBoxTotal(box) = 0;
    for (std::int32_t l = 1; l <= kMaxLayers; ++l) a.wlBoxEntries(l, box) = 0;
  }
  a.wlBoxEntries(layer, box) = 0;
  if (a.wlCount == 0) return;
  const bool outer = box == SbBoxCount() + 1;
  const Cd q(static_cast<double>(kWlInvTwoPi), 0.0);
  for (std::int32_t e = 1; e <= a.wlCount; ++e) {
    if (a.wlLayer(e) != layer) continue;
    const Cf zw = a.wlPosition(e);
    const float rw = a.wlRadius(e);
    if (IsTrue(LfSbFarPoint(box, zw, a.wlBoxFactor, rw))) {
      if (terms < 1) continue;
      const Cd c0(-std::log(static_cast<double>(rw)) * static_cast<double>(kWlInvTwoPi), 0.0);
      const Cd s(zw.real(), zw.imag()), r(zc.real(), zc.imag());
      if (outer) {
        LogFarCoef(terms, q, c0, r, s, work, ro);
        SbOuterSource(layer, zw);
      } else {
        LogNearCoef(terms, q, c0, r, s, work, rb);
      }
      const double qe = a.wlDischarge(e);
      for (std::int32_t i = 0; i < terms; ++i) series[i] += qe * work[i];
      continue;
    }
    const std::int32_t total = a.wlBoxTotal(box) + 1;
    if (outer) {
      a.wlOuterList(total) = e;
    } else if (total > kWlBoxNear || box > kWlMaxBoxes) {
      // The counts stay at the wells actually listed, so that no box sum reads past the list.
      MessageLines(1).set(std::string(wells_msg::kBoxFull1) + FmtI(box, 4) + wells_msg::kBoxFull2 +
                          FmtI(kWlBoxNear, 4) + wells_msg::kBoxFull3);
      TermIo(3, 1);
      failed = kTrue;
      return;
    } else {
      a.wlBoxList(total, box) = e;
    }
    a.wlBoxTotal(box) = total;
    a.wlBoxEntries(layer, box) += 1;
  }
}

}  // namespace engine
