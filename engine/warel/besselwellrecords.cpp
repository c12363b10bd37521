// The Bessel wells as solution-file records: the table, the derived sides with their series, the
// Bessel-well table set and the settings. A read fills a staged copy and replaces the module only
// when every count in it fits its table.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/model/records.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

namespace bw_msg {
inline constexpr const char* kRecWells1 = "+++NUMBER OF BESSEL-WELL ELEMENTS READ FROM RESTART FILE IS ";  // + I4
inline constexpr const char* kRecWells2 = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";                        // + I4 (1)
inline constexpr const char* kRecWells3 = "); I/O ABORTED+++";
// Values that the Bessel-well menu takes only above 0 (record_msg frames them).
inline constexpr const char* kRecR0 = "CUT-OFF R0 OF THE BESSEL WELLS";
inline constexpr const char* kRecRadius = "RADIUS OF BESSEL WELL ";
inline constexpr const char* kRecSides1 = "+++ELEMENT ";                           // + I4 (element)
inline constexpr const char* kRecSides2 = " HAS ";                                 // + I4 (sides)
inline constexpr const char* kRecSides3 = " SIDES, WHICH EXCEEDS THE MAXIMUM OF ";  // + I4 (the table's)
}  // namespace bw_msg

namespace {

// Staging copies: what a read fills before it commits; live for the process.
BesselWellDataData Staged;
BesselTableSet StagedSet;

template <class T, long N>
void MoveRun(Table1<T, N>& t, std::int32_t n, std::int32_t u, char m, std::int32_t& status) {
  RecMove(t.begin(), n, u, m, status);
}

}  // namespace

void BesselRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace bw_msg;
  const bool reading = mode == kReadMode;
  if (reading) {
    Staged = BesselWellData;
    StagedSet = BwTableSet;
  }
  BesselWellDataData& d = reading ? Staged : BesselWellData;
  BesselTableSet& t = reading ? StagedSet : BwTableSet;
  const std::int32_t u = unit;
  const char m = mode;

  // 1, 2: the counts.
  RecMove1(d.count, u, m, status);
  if (!RecordCountFits(d.count, kBwMaxWells, status, -2, std::string(kRecWells1) + FmtI(d.count, 4),
                       std::string(kRecWells2) + FmtI(kBwMaxWells, 4) + kRecWells3))
    return;
  const std::int32_t nE = d.count;
  MoveRun(d.cornerCount, nE, u, m, status);
  if (status != 0) return;
  std::int32_t widest = 0, widestCount = 0;
  for (std::int32_t i = 1; i <= nE; ++i) {
    if (d.cornerCount(i) > widestCount || d.cornerCount(i) < 0) {
      widest = i;
      widestCount = d.cornerCount(i);
    }
  }
  // A negative count is as unusable as one beyond the table.
  if (widest > 0 && d.cornerCount(widest) < 0) widestCount = kBwMaxCorners + 1;
  if (!RecordCountFits(widestCount, kBwMaxCorners, status, -2,
                       std::string(kRecSides1) + FmtI(widest, 4) + kRecSides2 + FmtI(d.cornerCount(std::max(widest, 1)), 4) +
                           kRecSides3 + FmtI(kBwMaxCorners, 4),
                       ""))
    return;

  // 3, 4: the constant C of the side terms; omega.
  std::complex<double> C(0.0, -1.0 / 6.283185307179586);
  RecMove1(C, u, m, status);
  MoveRun(d.omega, nE, u, m, status);
  // 5: per element its label, the active pieces, the corners and the per-side values.
  for (std::int32_t i = 1; i <= nE; ++i) {
    const std::int32_t n = d.cornerCount(i);
    RecMove(d.label.at(4 * (i - 1) + 1), 4, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).startParameter, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).startPoint, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).endParameter, u, m, status);
    for (std::int32_t j = 1; j <= n + 1; ++j) RecMove1(d.corners(j, i), u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).endPoint, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).pole, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).length, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).delta, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).distance, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).active, u, m, status);
  }
  // 6 to 11: strengths, the table set and the 1/k^2 table.
  MoveRun(d.strength, nE, u, m, status);
  RecMove1(t.r0, u, m, status);
  for (Table1<double, kBesselTerms>* table : {&t.i0, &t.i1, &t.k0, &t.k1, &t.k0Tapered, &t.k1Tapered})
    MoveRun(*table, kBesselTerms, u, m, status);
  RecMove1(t.terms, u, m, status);
  RecMove1(t.m, u, m, status);
  RecMove1(t.n, u, m, status);
  if (status != 0) return;
  // The powers index seven-entry tables and the taper divides by their difference.
  if (!RecordRowFits(t.terms, kBesselTerms, status) || !RecordRowFits(t.m, kBesselTerms - 1, status) ||
      !RecordRowFits(t.n, kBesselTerms - 1, status))
    return;
  if (t.m < 1 || t.n < 1 || t.m == t.n) {
    RecordRowFits(-1, kBesselTerms - 1, status);
    return;
  }
  double reserved = 0.0;
  RecMove1(t.c0, u, m, status);
  RecMove1(t.c1, u, m, status);
  RecMove1(t.c2, u, m, status);
  RecMove1(reserved, u, m, status);
  MoveRun(d.invSquares, kBwDilogTerms, u, m, status);
  // 12: stream jumps and the density and regular series of every side.
  for (std::int32_t i = 1; i <= nE; ++i) {
    const std::int32_t n = d.cornerCount(i);
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).streamJump, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j) {
      BwSideData& s = d.sides(j, i);
      MoveRun(s.G, kBwSeriesTerms, u, m, status);
      MoveRun(s.H, kBwSeriesTerms, u, m, status);
      MoveRun(s.U, kBwRegularTerms, u, m, status);
      MoveRun(s.F, kBwMaxFarTerms + 1, u, m, status);
    }
  }
  // 13: settings.
  Lf circles = d.drawCircles, jump = d.jump;
  RecMove1(d.farRadius, u, m, status);
  RecMove1(d.farTerms, u, m, status);
  RecMove1(d.expansionTerms, u, m, status);
  RecMove1(d.singularityRadius, u, m, status);
  RecMove1(circles, u, m, status);
  RecMove1(jump, u, m, status);
  if (status != 0) return;
  if (!RecordRowFits(d.farTerms, kBwMaxFarTerms, status) || !RecordRowFits(d.expansionTerms, kBwSeriesTerms, status))
    return;
  d.drawCircles = circles;
  d.jump = jump;
  // 14: end expansions and half-chord logarithms.
  for (std::int32_t i = 1; i <= nE; ++i) {
    const std::int32_t n = d.cornerCount(i);
    for (std::int32_t j = 1; j <= n; ++j) {
      MoveRun(d.sides(j, i).A, kBwSeriesTerms, u, m, status);
      MoveRun(d.sides(j, i).B, kBwSeriesTerms, u, m, status);
    }
    for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).halfChordLog, u, m, status);
  }
  // 15: the well of each element (the group once for each element).
  for (std::int32_t copy = 1; copy <= nE; ++copy) {
    MoveRun(d.position, nE, u, m, status);
    MoveRun(d.Q, nE, u, m, status);
    MoveRun(d.radius, nE, u, m, status);
    MoveRun(d.totalJump, nE, u, m, status);
    MoveRun(d.wellInside, nE, u, m, status);
  }
  // 16, 17: the dilogarithm settings and the pole logarithms.
  RecMove1(d.termFactor, u, m, status);
  RecMove1(d.reflectionDistance, u, m, status);
  for (std::int32_t i = 1; i <= nE; ++i) {
    const std::int32_t n = d.cornerCount(i);
    for (std::complex<double> BwSideData::*field :
         {&BwSideData::P1, &BwSideData::Q1, &BwSideData::R1, &BwSideData::S1, &BwSideData::P2, &BwSideData::Q2,
          &BwSideData::R2, &BwSideData::S2})
      for (std::int32_t j = 1; j <= n; ++j) RecMove1(d.sides(j, i).*field, u, m, status);
  }
  // 18, 19, 20: layers and sides, the per-layer counts, the boundary owners.
  for (std::int32_t L = 1; L <= 6; ++L) {
    for (std::int32_t i = 1; i <= nE; ++i) RecMove1(d.side(L, i), u, m, status);
    for (std::int32_t i = 1; i <= nE; ++i) RecMove1(d.onLayer(L, i), u, m, status);
  }
  for (std::int32_t L = 1; L <= 6; ++L)
    for (std::int32_t s = 1; s <= 2; ++s) RecMove1(d.perLayerSide(L, s), u, m, status);
  MoveRun(d.ownBoundary, nE, u, m, status);
  if (status != 0 || !reading) return;
  // As typed: the cut-off R0 and the radius of every well are normal singles above 0.
  if (!RecordSingleFits(t.r0, true, kRecR0, 0, status)) return;
  for (std::int32_t i = 1; i <= nE; ++i)
    if (!RecordSingleFits(d.radius(i), true, kRecRadius, i, status)) return;
  BesselWellData = Staged;
  BwTableSet = StagedSet;
  // The read wells keep their stored modes.
  WaForgetTypedWells(kTrue);
}

}  // namespace engine
