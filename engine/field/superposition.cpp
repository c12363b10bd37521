// Complex potential and complex discharge of one layer at a point by superposition of the element
// families' terms.
//
// Index:
//   [SECTION] Evaluation counter
//   [SECTION] Potential
//   [SECTION] Discharge
//
// Precision: the terms of given elements, wells, line sinks, area elements, double-root elements and
// the reference constant are single precision at the point rounded to single (zs); the others are
// double precision at z. Every sum is formed in double precision in the order written below, except
// the partial sums marked "single".
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/field/superposition.hpp"

#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/superblock.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;


// [SECTION] Potential
// Known-strength group of the direct branch, zone constants included.
Cd GivenPotentialSum(std::int32_t layer, Cd z, Cf zs) {
  Cd zone, cu, bw, wa, ml;
  Cf gv, wl, ls, ar;
  ZonePotential(zone, layer, z);
  GvPotential(gv, layer, zs);
  WlPotentialGiven(wl, layer, zs);
  LsPotentialGiven(ls, layer, zs);
  ArPotentialGiven(ar, layer, zs);
  CuPotentialGiven(cu, layer, z);
  BwPotentialD(bw, layer, z);
  WaPotential(wa, layer, z);
  MlPotentialGivenD(ml, layer, z);
  Cd sum = zone;
  sum += Widen(gv);
  sum += Widen(wl);
  sum += Widen(ls);
  sum += Widen(ar);
  sum += cu;
  sum += bw;
  sum += wa;
  sum += ml;
  return sum;
}

// Solved group of the direct branch, reference constant included.
Cd SolvedPotentialSum(std::int32_t layer, Cd z, Cf zs) {
  Cf rf, wl, ls, ar, dr;
  Cd db, cu, ml;
  RfConstant(rf, layer);
  WlPotential(wl, layer, zs);
  LsPotential(ls, layer, zs);
  ArPotential(ar, layer, zs);
  DrPotential(dr, layer, zs);
  DbPotential(db, layer, z);
  CuPotential(cu, layer, z);
  MlPotentialD(ml, layer, z);
  Cd sum = Widen(rf);
  sum += Widen(wl);
  sum += Widen(ls);
  sum += Widen(ar);
  sum += Widen(dr);
  sum += db;
  sum += cu;
  sum += ml;
  return sum;
}

// Real parts of the two groups: the same terms and sums as above, with the real-part kernels of
// the wells and line sinks.
double GivenPotentialSumReal(std::int32_t layer, Cd z, Cf zs) {
  Cd zone, cu, bw, wa, ml;
  Cf gv, ar;
  ZonePotential(zone, layer, z);
  GvPotential(gv, layer, zs);
  const float wl = WlPotentialGivenReal(layer, zs);
  const float ls = LsPotentialGivenReal(layer, zs);
  ArPotentialGiven(ar, layer, zs);
  CuPotentialGiven(cu, layer, z);
  BwPotentialD(bw, layer, z);
  WaPotential(wa, layer, z);
  MlPotentialGivenD(ml, layer, z);
  double sum = zone.real();
  sum += Widen(gv.real());
  sum += Widen(wl);
  sum += Widen(ls);
  sum += Widen(ar.real());
  sum += cu.real();
  sum += bw.real();
  sum += wa.real();
  sum += ml.real();
  return sum;
}

double SolvedPotentialSumReal(std::int32_t layer, Cd z, Cf zs) {
  Cf rf, ar, dr;
  Cd db, cu, ml;
  RfConstant(rf, layer);
  const float wl = WlPotentialReal(layer, zs);
  const float ls = LsPotentialReal(layer, zs);
  ArPotential(ar, layer, zs);
  DrPotential(dr, layer, zs);
  DbPotential(db, layer, z);
  CuPotential(cu, layer, z);
  MlPotentialD(ml, layer, z);
  double sum = Widen(rf.real());
  sum += Widen(wl);
  sum += Widen(ls);
  sum += Widen(ar.real());
  sum += Widen(dr.real());
  sum += db.real();
  sum += cu.real();
  sum += ml.real();
  return sum;
}

// Box branch for a point of box `box`. The families without a box series (zone constants,
// doublets, well area elements) are added directly, so that the boxes change only the speed, never
// the value.
Cd BoxPotentialSum(std::int32_t layer, Cd z, Cf zs, std::int32_t box) {
  Cf gv, bw, mlg, rf, dr, ml;
  GvPotential(gv, layer, zs);
  BwPotential(bw, layer, zs);
  MlPotentialGiven(mlg, layer, zs);
  RfConstant(rf, layer);
  DrPotential(dr, layer, zs);
  MlPotential(ml, layer, zs);
  Cf s1 = gv;  // single
  s1 += bw;
  s1 += mlg;
  s1 += rf;
  s1 += dr;
  s1 += ml;
  Cd omega = Widen(s1);

  Cf wlBox, lsBox, arBox, sb;
  Cd cuBox;
  WlPotentialBox(wlBox, box, layer, zs);
  LsPotentialBox(lsBox, box, layer, zs);
  omega = (Widen(wlBox) + Widen(lsBox)) + omega;
  ArPotentialBox(arBox, box, layer, zs);
  omega = Widen(arBox) + omega;
  CuPotentialBox(cuBox, box, layer, z);
  omega = omega + cuBox;
  SbPotential(sb, box, layer, zs);
  omega = omega + Widen(sb);

  Cd db, wa, zone;
  DbPotential(db, layer, z);
  WaPotential(wa, layer, z);
  ZonePotential(zone, layer, z);
  omega += db;
  omega += wa;
  omega += zone;
  return omega;
}

// [SECTION] Discharge
// Known-strength group of the direct branch. zs is moved by the line-sink terms when it lies on a
// line sink's start point; the moved point serves the rest of the single-precision terms.
Cd GivenDischargeSum(std::int32_t layer, Cd z, Cf& zs) {
  Cf gv, wl, ls, ar;
  GvDischarge(gv, layer, zs);
  WlDischargeGiven(wl, layer, zs);
  LsDischargeGiven(ls, layer, zs);
  ArDischargeGiven(ar, layer, zs);
  Cf s = gv;  // single
  s += wl;
  s += ls;
  s += ar;
  Cd bw, cu, wa, ml;
  BwDischargeD(bw, layer, z);
  CuDischargeGiven(cu, layer, z);
  WaDischarge(wa, layer, z);
  MlDischargeGivenD(ml, layer, z);
  Cd sum = Widen(s);
  sum += bw;
  sum += cu;
  sum += wa;
  sum += ml;
  return sum;
}

Cd SolvedDischargeSum(std::int32_t layer, Cd z, Cf& zs) {
  Cf wl, ls, ar, dr;
  WlDischarge(wl, layer, zs);
  LsDischarge(ls, layer, zs);
  ArDischarge(ar, layer, zs);
  DrDischarge(dr, layer, zs);
  Cd db, cu, ml;
  DbDischarge(db, layer, z);
  CuDischarge(cu, layer, z);
  MlDischargeD(ml, layer, z);
  Cd sum = Widen(wl);
  sum += Widen(ls);
  sum += Widen(ar);
  sum += Widen(dr);
  sum += db;
  sum += cu;
  sum += ml;
  return sum;
}

Cd BoxDischargeSum(std::int32_t layer, Cd z, Cf& zs, std::int32_t box) {
  Cf gv, bw, mlg, dr, ml;
  GvDischarge(gv, layer, zs);
  BwDischarge(bw, layer, zs);
  MlDischargeGiven(mlg, layer, zs);
  DrDischarge(dr, layer, zs);
  MlDischarge(ml, layer, zs);
  Cf s1 = gv;  // single
  s1 += bw;
  s1 += mlg;
  s1 += dr;
  s1 += ml;
  Cd w = Widen(s1);

  Cf lsBox, arBox, wlBox, sb;
  Cd cuBox;
  LsDischargeBox(lsBox, box, layer, zs);
  ArDischargeBox(arBox, box, layer, zs);
  CuDischargeBox(cuBox, box, layer, z);
  WlDischargeBox(wlBox, box, layer, zs);
  SbDischarge(sb, box, layer, zs);
  Cd t = Widen(lsBox);
  t += Widen(arBox);
  t += cuBox;
  t += Widen(wlBox);
  t += Widen(sb);
  w = w + t;

  Cd db, wa;
  DbDischarge(db, layer, z);
  WaDischarge(wa, layer, z);
  w += db;
  w += wa;
  return w;
}

// Evaluation cache: the counter this thread's evaluations go to, FieldCounts.evaluations unless a
// scope redirects them.
thread_local std::int64_t* ThreadEvaluationCount = nullptr;

inline void CountEvaluation() {
  if (ThreadEvaluationCount != nullptr) {
    ++*ThreadEvaluationCount;
  } else {
    ++FieldCounts.evaluations;
  }
}

// The box of z when the box branch serves it; 0 when the boxes are not in use or the point lies
// where the outer series does not hold, and the elements are evaluated directly.
std::int32_t BoxServing(std::int32_t layer, Cf zs) {
  if (!SbInUse()) return 0;
  const std::int32_t box = SbBoxOfPoint(zs);
  return SbSeriesHolds(box, layer, zs) ? box : 0;
}

Cd Potential(std::int32_t layer, Cd z) {
  CountEvaluation();
  const Cf zs = Narrow(z);
  if (const std::int32_t box = BoxServing(layer, zs); box > 0) return BoxPotentialSum(layer, z, zs, box);
  const Cd known = GivenPotentialSum(layer, z, zs);
  return SolvedPotentialSum(layer, z, zs) + known;
}

double PotentialReal(std::int32_t layer, Cd z) {
  CountEvaluation();
  const Cf zs = Narrow(z);
  if (const std::int32_t box = BoxServing(layer, zs); box > 0) return BoxPotentialSum(layer, z, zs, box).real();
  const double known = GivenPotentialSumReal(layer, z, zs);
  return SolvedPotentialSumReal(layer, z, zs) + known;
}

}  // namespace

// [SECTION] Evaluation counter
FieldCountsData FieldCounts;

EvaluationCountScope::EvaluationCountScope(std::int64_t& count) { ThreadEvaluationCount = &count; }
EvaluationCountScope::~EvaluationCountScope() { ThreadEvaluationCount = nullptr; }

void PotentialAtD(Cd& omega, std::int32_t layer, Cd z) { omega = Potential(layer, z); }

void PotentialAt(Cf& omega, std::int32_t layer, Cf z) { omega = Narrow(Potential(layer, Widen(z))); }

Cd CfPotentialD(std::int32_t layer, Cd z) { return Potential(layer, z); }

Cf CfPotential(std::int32_t layer, Cf z) { return Narrow(Potential(layer, Widen(z))); }

double PotentialRealAtD(std::int32_t layer, Cd z) { return PotentialReal(layer, z); }

float PotentialRealAt(std::int32_t layer, Cf z) { return Narrow(PotentialReal(layer, Widen(z))); }

float StreamFunctionAt(std::int32_t layer, Cf z) { return CfPotential(layer, z).imag(); }

void GivenPotentialAtD(Cd& omega, std::int32_t layer, Cd z) { omega = GivenPotentialSum(layer, z, Narrow(z)); }

void GivenPotentialAt(Cf& omega, std::int32_t layer, Cf z) {
  const Cd zd = Widen(z);
  omega = Narrow(GivenPotentialSum(layer, zd, Narrow(zd)));
}

void DischargeAtD(Cd& w, std::int32_t layer, Cd z) {
  Cf zs = Narrow(z);
  if (const std::int32_t box = BoxServing(layer, zs); box > 0) {
    w = BoxDischargeSum(layer, z, zs, box);
    return;
  }
  const Cd known = GivenDischargeSum(layer, z, zs);
  w = SolvedDischargeSum(layer, z, zs) + known;
}

void DischargeAt(Cf& w, std::int32_t layer, Cf z) {
  Cd wd;
  DischargeAtD(wd, layer, Widen(z));
  w = Narrow(wd);
}

void GivenDischargeAtD(Cd& w, std::int32_t layer, Cd z) {
  Cf zs = Narrow(z);
  w = GivenDischargeSum(layer, z, zs);
}

}  // namespace engine
