// The double-root elements as solution-file records and as layout-file entries.
//
// The record: per layer the elements of each kind and the first of them, the three counts, the
// element table and both coefficient stores, then the values of the kinds that carry them (cracks:
// transmissivity, width, porosity; canals: head; leaky walls: resistance, width, porosity) as runs
// of each layer's group. A read fills a staged copy and replaces the module only when every count,
// run and element in it fits its table and the ordering the module keeps.
//
// The settings R, TOL and PDRAW travel only when one of them differs from a new model's: the
// element count is then preceded by the word -2 and the three settings (R4, R4, L4). A file
// without them, as every file of a model with the start settings is, means R = 2, TOL = 0.001 and
// no pole drawing.
//
// Index:
//   [SECTION] Messages
//   [SECTION] Records
//   [SECTION] Layout
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

// [SECTION] Messages
namespace droot_msg {
inline constexpr const char* kRecElements1 = "+++NUMBER OF DOUBLE-ROOT ELEMENTS READ FROM RESTART FILE IS ";  // + I4
inline constexpr const char* kRecCentral1 = "+++NUMBER OF VARIABLES IN CENTRAL POLYNOMIALS READ FROM FILE IS ";  // + I5
inline constexpr const char* kRecPoles1 = "+++NUMBER OF VARIABLES IN EXPANSIONS ABOUT POLES READ FROM FILE IS ";  // + I5
inline constexpr const char* kRecLimit1 = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";  // + I4 or I5
inline constexpr const char* kRecLimit2 = "); I/O ABORTED+++";
// An element whose kind, layer, orders or place in the table do not agree with the rest.
inline constexpr const char* kRecElement1 = "+++DOUBLE-ROOT ELEMENT ";  // + I4
inline constexpr const char* kRecElement2 = " READ FROM FILE DOES NOT FIT THE ELEMENT TABLE; I/O ABORTED+++";
// Values that the DROOT menu takes only above 0 (record_msg frames them).
inline constexpr const char* kRecTransmissivity = "TRANSMISSIVITY OF DOUBLE-ROOT ELEMENT ";
inline constexpr const char* kRecResistance = "RESISTANCE OF DOUBLE-ROOT ELEMENT ";
// Settings read from the file outside the ranges RAD and TOL accept.
inline constexpr const char* kRecSettings = "+++DOUBLE-ROOT RADIUS OR TOLERANCE READ FROM FILE IS ILLEGAL; I/O ABORTED+++";
}  // namespace droot_msg

// [SECTION] Records
namespace {

// Staging copy: what a read fills before it commits; lives for the process.
DrootDataData Staged;

// The word in place of the element count that says the settings follow (a count no reader takes).
constexpr std::int32_t kSettingsFollow = -2;

bool StartSettings(const DrootDataData& d) {
  return d.radius == kDrStartRadius && d.tolerance == kDrStartTolerance && !IsTrue(d.drawPoles);
}

// The settings moved after the marker; on reading they must lie where RAD and TOL keep them.
bool MoveSettings(DrootDataData& s, std::int32_t u, char m, std::int32_t& status) {
  RecMove1(s.radius, u, m, status);
  RecMove1(s.tolerance, u, m, status);
  RecMove1(s.drawPoles, u, m, status);
  if (m != kReadMode || status != 0) return status == 0;
  s.drawPoles = ToLf(IsTrue(s.drawPoles));
  if (SinglePositive(s.radius) && s.tolerance >= 0.0f && s.tolerance < 0.5f) return true;
  Say(3, droot_msg::kRecSettings);
  status = -2;
  return false;
}

// Per layer and kind: the number of elements (C) and the first of them (P), layer by layer.
using LayerWords = std::array<std::int32_t, kDrKinds * kMaxLayers>;
std::size_t At(std::int32_t layer, std::int32_t kind) { return static_cast<std::size_t>(kDrKinds * (layer - 1) + kind - 1); }

// Each group's run P..P + C - 1 must lie in the element table, and the cracks of all layers too.
bool RunsFit(const LayerWords& c, const LayerWords& p, std::int32_t nL, std::int32_t& status) {
  std::int32_t cracks = 0;
  for (std::int32_t L = 1; L <= nL; ++L) {
    for (std::int32_t k = 1; k <= kDrKinds; ++k) {
      const std::int32_t count = c[At(L, k)], first = p[At(L, k)];
      if (!RecordRowFits(count, kDrMax, status) || !RecordRowFits(first, kDrMax + 1, status)) return false;
      if (count > 0 && first > 0 && !RecordRowFits(first + count - 1, kDrMax, status)) return false;
    }
    cracks += c[At(L, kDrCrack)];
  }
  return RecordRowFits(cracks, kDrMax, status);
}

// The elements as the module keeps them after DrootSort: kinds and layers in range, ordered by
// layer and kind, groups as the per-layer words say, orders that make up the control points,
// consecutive offsets, and totals equal to the counts of the coefficients read.
std::int32_t FirstMisfit(const DrootDataData& s, const LayerWords& c, const LayerWords& p, std::int32_t nL,
                         std::int32_t nC, std::int32_t nP) {
  const std::int32_t nD = s.count;
  std::int32_t polyOffset = 1, poleOffset = 1;
  LayerWords counted{};
  for (std::int32_t n = 1; n <= nD; ++n) {
    const std::int32_t kind = s.kind(n), layer = s.layer(n);
    if (kind < 1 || kind > kDrKinds || layer < 1 || layer > nL) return n;
    if (n > 1 && (layer < s.layer(n - 1) || (layer == s.layer(n - 1) && kind < s.kind(n - 1)))) return n;
    const std::int32_t N = s.polyTerms(n), P = s.poles(n), M = s.poleOrder(n);
    if (N < 1 || N > kDrMaxPolynomial || P < 0 || P == 1 || P > kDrStoreSize || M < 0 || M > kDrMaxPoleOrder)
      return n;
    if (P > 0 && M < 1) return n;
    if (s.controlPoints(n) != N + (P > 0 ? 2 * M * (P - 1) : 0)) return n;
    if (s.polyOffset(n) != polyOffset || s.poleOffset(n) != poleOffset) return n;
    polyOffset += N;
    poleOffset += P * M;
    if (polyOffset - 1 > nC || poleOffset - 1 > nP) return n;
    if (counted[At(layer, kind)]++ == 0 && p[At(layer, kind)] != n) return n;
  }
  if (polyOffset - 1 != nC || poleOffset - 1 != nP) return nD;
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t k = 1; k <= kDrKinds; ++k)
      if (counted[At(L, k)] != c[At(L, k)]) return nD > 0 ? nD : 1;
  return 0;
}

}  // namespace

void DrootRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace droot_msg;
  const bool reading = mode == kReadMode;
  const std::int32_t u = unit;
  const char m = mode;
  const std::int32_t nL = LayerCount();
  // A read starts from a new model's settings; the file brings others when it has them.
  if (reading) Staged = DrootDataData{};
  DrootDataData& s = reading ? Staged : DrootData;

  // Elements per layer and kind, and the first of each group.
  LayerWords c{}, p{};
  if (!reading) {
    for (std::int32_t L = 1; L <= nL; ++L)
      for (std::int32_t k = 1; k <= kDrKinds; ++k) {
        c[At(L, k)] = DrGroupCount(L, k);
        p[At(L, k)] = DrGroupFirst(L, k);
      }
  }
  RecMove(c.data(), kDrKinds * nL, u, m, status);
  RecMove(p.data(), kDrKinds * nL, u, m, status);
  if (reading && (status != 0 || !RunsFit(c, p, nL, status))) return;

  // The settings when they are not a new model's, then the three counts, each checked at once.
  std::int32_t first = (!reading && !StartSettings(s)) ? kSettingsFollow : s.count;
  RecMove1(first, u, m, status);
  if (status == 0 && first == kSettingsFollow) {
    if (!MoveSettings(s, u, m, status)) return;
    RecMove1(s.count, u, m, status);
  } else if (reading) {
    s.count = first;
  }
  if (!RecordCountFits(s.count, kDrMax, status, -2, std::string(kRecElements1) + FmtI(s.count, 4),
                       std::string(kRecLimit1) + FmtI(kDrMax, 4) + kRecLimit2))
    return;
  std::int32_t nC = reading ? 0 : s.polyTotal;
  RecMove1(nC, u, m, status);
  if (!RecordCountFits(nC, kDrStoreSize, status, -2, std::string(kRecCentral1) + FmtI(nC, 5),
                       std::string(kRecLimit1) + FmtI(kDrStoreSize, 5) + kRecLimit2))
    return;
  std::int32_t nP = reading ? 0 : s.poleTotal;
  RecMove1(nP, u, m, status);
  if (!RecordCountFits(nP, kDrStoreSize, status, -2, std::string(kRecPoles1) + FmtI(nP, 5),
                       std::string(kRecLimit1) + FmtI(kDrStoreSize, 5) + kRecLimit2))
    return;
  const std::int32_t nD = s.count;

  // The element table.
  for (std::int32_t n = 1; n <= nD; ++n) RecLabel(s.label(n), u, m, status);
  RecMove(s.z1.begin(), nD, u, m, status);
  RecMove(s.z2.begin(), nD, u, m, status);
  RecMove(s.kind.begin(), nD, u, m, status);
  RecMove(s.controlPoints.begin(), nD, u, m, status);
  RecMove(s.polyTerms.begin(), nD, u, m, status);
  RecMove(s.poleOrder.begin(), nD, u, m, status);
  RecMove(s.poleRadius.begin(), nD, u, m, status);
  RecMove(s.polyOffset.begin(), nD, u, m, status);
  RecMove(s.poleOffset.begin(), nD, u, m, status);
  RecMove(s.poles.begin(), nD, u, m, status);
  RecMove(s.layer.begin(), nD, u, m, status);

  // The coefficients.
  RecMove(s.polyStore.begin(), nC, u, m, status);
  RecMove(s.poleStore.begin(), nP, u, m, status);

  // Transmissivity, width and porosity of the cracks, each layer's group in turn (the runs are
  // known to lie in the table).
  Table1<float, kDrMax>* crackTables[3] = {&s.transmissivity, &s.width, &s.porosity};
  for (Table1<float, kDrMax>* table : crackTables)
    for (std::int32_t L = 1; L <= nL; ++L) {
      const std::int32_t count = c[At(L, kDrCrack)], first = p[At(L, kDrCrack)];
      if (count > 0 && first > 0) RecMove(table->at(first), count, u, m, status);
    }
  // Per layer: the canals' heads and a run of empty words, then the leaky walls' resistance,
  // width and porosity.
  Table1<float, kDrMax> unused{};
  unused.fill(0.0f);
  for (std::int32_t L = 1; L <= nL; ++L) {
    const std::int32_t c2 = c[At(L, kDrCanal)], p2 = p[At(L, kDrCanal)];
    if (p2 > 0 && c2 > 0) {
      RecMove(s.head.at(p2), c2, u, m, status);
      RecMove(unused.at(p2), c2, u, m, status);
    }
    const std::int32_t c3 = c[At(L, kDrLeakyWall)], p3 = p[At(L, kDrLeakyWall)];
    if (p3 > 0 && c3 > 0) {
      RecMove(s.resistance.at(p3), c3, u, m, status);
      RecMove(s.width.at(p3), c3, u, m, status);
      RecMove(s.porosity.at(p3), c3, u, m, status);
    }
  }

  if (!reading || status != 0) return;
  if (const std::int32_t n = FirstMisfit(Staged, c, p, nL, nC, nP); n != 0) {
    MessageLines(1).set(std::string(kRecElement1) + FmtI(n, 4));
    MessageLines(2).set(kRecElement2);
    TermIo(3, 2);
    status = -2;
    return;
  }
  // As typed: a crack's transmissivity and a leaky wall's resistance are normal singles above 0.
  for (std::int32_t n = 1; n <= nD; ++n) {
    const std::int32_t kind = Staged.kind(n);
    if (kind == kDrCrack && !RecordSingleFits(Staged.transmissivity(n), true, kRecTransmissivity, n, status)) return;
    if (kind == kDrLeakyWall && !RecordSingleFits(Staged.resistance(n), true, kRecResistance, n, status)) return;
  }
  // DrootSort rebuilds groups, offsets and totals and clears the stores: the coefficients read are
  // put back after it.
  DrootData = Staged;
  DrootSort();
  for (std::int32_t k = 1; k <= nC; ++k) DrootData.polyStore(k) = Staged.polyStore(k);
  for (std::int32_t k = 1; k <= nP; ++k) DrootData.poleStore(k) = Staged.poleStore(k);
}

// [SECTION] Layout
void DrootLayout(std::int32_t unit, std::int32_t& status, std::int32_t) {
  const DrootDataData& d = DrootData;
  for (std::int32_t n = 1; n <= d.count; ++n) {
    RecPenPoint(0, d.z1(n), unit, status);
    RecPenPoint(1, d.z2(n), unit, status);
  }
}

}  // namespace engine
