// The aquitard data points as solution-file records: counts, lists, polygons, positions, values,
// the multi-resistance and multi-head tables and labels. A read fills a staged copy and replaces the
// store only when every count and index in it fits its table.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/model/records.hpp"

namespace engine {

namespace aquitard_msg {
inline constexpr const char* kRecPoints1 = "+++NUMBER OF AQUITARD DATA POINTS READ FROM RESTART FILE IS ";  // + I5
inline constexpr const char* kRecPolygons1 = "+++NUMBER OF AQUITARD-POLYGONS READ FROM RESTART FILE IS ";  // + I5
inline constexpr const char* kRecLimit1 = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";                        // + I5
inline constexpr const char* kRecLimit2 = "); I/O ABORTED+++";
}  // namespace aquitard_msg

namespace {

// Kinds in the order of the kind counts, and in the order of the per-side lists.
constexpr std::int32_t kCountOrder[5] = {kAtResistance, kAtLeakage, kAtMultiResistance, kAtMultiHead, kAtHead};
constexpr std::int32_t kSideKinds[4] = {kAtResistance, kAtMultiResistance, kAtMultiHead, kAtHead};

// Staging copy: what a read fills before it commits; lives for the process.
AquitardPointsData Staged;

// Entries of a multi table moved through the file: the next free row, capped by the table.
std::int32_t TableRowsMoved(std::int32_t nextRow) { return nextRow < kAtMaxRows ? nextRow : kAtMaxRows; }

bool PointsFit(const AquitardPointsData& a, std::int32_t nL) {
  for (std::int32_t i = 1; i <= a.pointCount; ++i) {
    const AtPoint& p = a.points(i);
    if (p.kind < 1 || p.kind > 5 || p.polygon < 0 || p.polygon > a.polygonCount) return false;
    if (p.kind == kAtLeakage ? (p.side < 1 || p.side >= nL) : (p.layer < 1 || p.layer > nL || p.side < 1 || p.side > 2))
      return false;
    if (p.kind == kAtMultiResistance || p.kind == kAtMultiHead) {
      const std::int32_t t = p.kind == kAtMultiResistance ? 1 : 2;
      if (p.rowCount < 0 || p.firstRow < 1 || std::int64_t{p.firstRow} + p.rowCount - 1 >= a.nextRow(t)) return false;
    }
  }
  for (std::int32_t list = 1; list <= kAtLists; ++list)
    for (std::int32_t k = 1; k <= a.listLength(list); ++k)
      if (a.lists(list)(k) < 1 || a.lists(list)(k) > a.pointCount) return false;
  return true;
}

// The file keeps one constant per polygon (the one fitted last), but a polygon with points in several
// lists has a constant in each. Where the data value is fixed (resistance, leakage and head points)
// the constant follows from the strengths read: value = sum of strength x basis + constant at every
// point of the list in the polygon. Multi-resistance and multi-head lists keep the polygon's
// constant; their values depend on the heads and the solve fits them again.
void RestoreListConstants() {
  AquitardPointsData& a = AquitardPoints;
  for (std::int32_t list = 1; list <= kAtLists; ++list) {
    const std::int32_t n = a.listLength(list);
    if (n == 0) continue;
    const std::int32_t kind = a.points(a.lists(list)(1)).kind;
    if (kind == kAtMultiResistance || kind == kAtMultiHead) continue;
    for (std::int32_t g = 1; g <= a.polygonCount; ++g) {
      std::int32_t first = 0;
      double sum = 0.0;
      for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t j = a.lists(list)(k);
        if (a.points(j).polygon != g) continue;
        if (first == 0) first = j;
        sum += a.points(j).strength * AtBasis(a.points(first).z, j);
      }
      if (first == 0) continue;
      const AtPoint& p = a.points(first);
      a.listConstant(list, g) = (kind == kAtHead ? p.head : p.value) - sum;
    }
  }
}

}  // namespace

void AtardRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace aquitard_msg;
  const bool reading = mode == kReadMode;
  if (reading) {
    Staged = AquitardPoints;
    Staged.listLength.fill(0);
  }
  AquitardPointsData& a = reading ? Staged : AquitardPoints;
  const std::int32_t u = unit;
  const char m = mode;
  const std::int32_t nL = LayerCount(), nSep = nL - 1;

  RecMove1(a.pointCount, u, m, status);
  if (!RecordCountFits(a.pointCount, kAtMaxPoints, status, -2, std::string(kRecPoints1) + FmtI(a.pointCount, 5),
                       std::string(kRecLimit1) + FmtI(kAtMaxPoints, 5) + kRecLimit2))
    return;
  RecMove1(a.polygonCount, u, m, status);
  if (!RecordCountFits(a.polygonCount, kAtMaxPolygons, status, -2,
                       std::string(kRecPolygons1) + FmtI(a.polygonCount, 5),
                       std::string(kRecLimit1) + FmtI(kAtMaxPolygons, 5) + kRecLimit2))
    return;
  const std::int32_t nP = a.pointCount, nG = a.polygonCount;
  std::int32_t kinds[5];
  for (std::int32_t k = 0; k < 5; ++k) kinds[k] = a.kindCount(kCountOrder[k]);
  RecMove(kinds, 5, u, m, status);
  for (std::int32_t k = 0; k < 5; ++k) {
    if (!RecordRowFits(kinds[k], nP, status)) return;
    a.kindCount(kCountOrder[k]) = kinds[k];
  }
  RecMove1(a.tolerance, u, m, status);

  // Per-side list lengths of the four kinds: each pair of runs (side 1, side 2) moved twice.
  std::vector<std::int32_t> run(static_cast<std::size_t>(nL));
  for (std::int32_t kind : kSideKinds) {
    for (std::int32_t copy = 0; copy < 4; ++copy) {
      const std::int32_t side = copy % 2 + 1;
      for (std::int32_t L = 1; L <= nL; ++L) run[L - 1] = a.listLength(AtListIndex(kind, L, side));
      RecMove(run.data(), nL, u, m, status);
      for (std::int32_t L = 1; L <= nL; ++L) {
        if (!RecordRowFits(run[L - 1], nP, status)) return;
        a.listLength(AtListIndex(kind, L, side)) = run[L - 1];
      }
    }
  }
  for (std::int32_t b = 1; b <= nSep; ++b) {
    std::int32_t& n = a.listLength(AtListIndex(kAtLeakage, 0, b));
    RecMove1(n, u, m, status);
    if (!RecordRowFits(n, nP, status)) return;
  }
  for (std::int32_t kind : kSideKinds)
    for (std::int32_t side = 1; side <= 2; ++side)
      for (std::int32_t L = 1; L <= nL; ++L) {
        const std::int32_t list = AtListIndex(kind, L, side);
        RecMove(a.lists(list).begin(), a.listLength(list), u, m, status);
      }
  for (std::int32_t b = 1; b <= nSep; ++b) {
    const std::int32_t list = AtListIndex(kAtLeakage, 0, b);
    RecMove(a.lists(list).begin(), a.listLength(list), u, m, status);
  }

  for (std::int32_t g = 1; g <= nG; ++g) RecMove1(a.polygons(g).storePolygon, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).polygon, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).polygon, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).layer, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).kind, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).side, u, m, status);
  // The points of each polygon, padded to nP; derived from the points' polygons on reading.
  std::vector<std::int32_t> members(static_cast<std::size_t>(nP));
  for (std::int32_t g = 1; g <= nG; ++g) {
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= nP; ++i) {
      members[static_cast<std::size_t>(i - 1)] = 0;
      if (!reading && a.points(i).polygon == g) members[static_cast<std::size_t>(n++)] = i;
    }
    RecMove(members.data(), nP, u, m, status);
  }
  for (std::int32_t g = 1; g <= nG; ++g) RecMove1(a.polygons(g).pointCount, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).zs, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).z, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).value, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).delta, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).head, u, m, status);
  for (std::int32_t i = 1; i <= nP; ++i) RecMove1(a.points(i).strength, u, m, status);
  for (std::int32_t g = 1; g <= nG; ++g) RecMove1(a.polygons(g).constant, u, m, status);
  // The value given with the point: the first kind value (resistivity) or the head.
  for (std::int32_t i = 1; i <= nP; ++i) {
    AtPoint& p = a.points(i);
    double given = p.kind == kAtHead ? p.head : p.value;
    RecMove1(given, u, m, status);
  }

  for (std::int32_t t = 1; t <= 2; ++t) {
    RecMove1(a.nextRow(t), u, m, status);
    // The rows in use, nextRow - 1, must lie within the table (the word as read may be any).
    if (!RecordRowFits(RecordCountOf(std::int64_t{a.nextRow(t)} - 1), kAtMaxRows, status)) return;
  }
  for (std::int32_t t = 1; t <= 2; ++t) {
    const std::int32_t n = TableRowsMoved(a.nextRow(t));
    for (std::int32_t r = 1; r <= n; ++r) RecMove1(reinterpret_cast<double*>(&a.rows(t)(r))[0], u, m, status);
    for (std::int32_t r = 1; r <= n; ++r) RecMove1(reinterpret_cast<double*>(&a.rows(t)(r))[1], u, m, status);
  }
  // Per point: first row and row count in the table of its kind (0 for the other table).
  for (std::int32_t column = 0; column < 4; ++column) {
    for (std::int32_t i = 1; i <= nP; ++i) {
      AtPoint& p = a.points(i);
      const std::int32_t kind = column % 2 == 0 ? kAtMultiResistance : kAtMultiHead;
      std::int32_t& field = column < 2 ? p.firstRow : p.rowCount;
      std::int32_t word = p.kind == kind ? field : 0;
      RecMove1(word, u, m, status);
      if (reading && p.kind == kind) field = word;
    }
  }
  for (std::int32_t i = 1; i <= nP; ++i) RecLabel(a.points(i).label, u, m, status);

  if (!reading || status != 0) return;
  if (!PointsFit(a, nL)) {
    RecordRowFits(kAtMaxPoints + 1, kAtMaxPoints, status);
    return;
  }
  for (std::int32_t i = 1; i <= nP; ++i) {
    AtPoint& p = a.points(i);
    if (p.kind != kAtMultiResistance && p.kind != kAtMultiHead) p.firstRow = p.rowCount = 0;
  }
  AquitardPoints = Staged;
  AtRestoreConstants();
  RestoreListConstants();
}

}  // namespace engine
