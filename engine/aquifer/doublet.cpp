// Doublets: the table, its operations for the engine and the front end, the reset and the drawing.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Limits at entry
//   [SECTION] Adding and testing
//   [SECTION] Reset
//   [SECTION] Draw
//   [SECTION] Front-end accessors
#include "engine/aquifer/doublet.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"

namespace engine {

using Cd = std::complex<double>;

// [SECTION] Tables
DoubletDataData DoubletData;

void DbCountPerLayer() {
  DoubletDataData& d = DoubletData;
  const std::int32_t layers = LayerCount();
  for (std::int32_t l = 1; l <= layers && l <= kMaxLayers; ++l) d.dbLayerCount(l) = 0;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    const std::int32_t l = d.dbLayer(n);
    if (l >= 1 && l <= layers && l <= kMaxLayers) ++d.dbLayerCount(l);
  }
}

void DbSetChanged(Lf changed) {
  DoubletData.dbChanged = changed;
  DoubletData.dbChangedCount = DoubletData.dbCount;
}

// [SECTION] Limits at entry
namespace {

// Order 1..6 (a clamped order takes order x overspecification points), overspecification 1..24,
// control points order..24 (the overspecification then at most the points per term). A change is
// reported once for each requested triple.
void ClampToTables(std::int32_t& order, std::int32_t& overspec, std::int32_t& points) {
  using namespace doublet_msg;
  DoubletDataData& d = DoubletData;
  const std::int32_t n0 = order, m0 = overspec, c0 = points;
  if (overspec < 1) overspec = 1;
  if (overspec > kDbMaxControlPoints) overspec = kDbMaxControlPoints;
  if (order < 1 || order > kDbMaxOrder) {
    order = order < 1 ? 1 : kDbMaxOrder;
    points = order * overspec;
  }
  if (points > kDbMaxControlPoints) points = kDbMaxControlPoints;
  if (points < order) points = order;
  if (overspec * order > kDbMaxControlPoints) overspec = points / order;
  if (order == n0 && overspec == m0 && points == c0) return;
  if (d.dbClampOrder == n0 && d.dbClampOverspec == m0 && d.dbClampPoints == c0) return;
  d.dbClampOrder = n0;
  d.dbClampOverspec = m0;
  d.dbClampPoints = c0;
  Say(3, std::string(kClamp1) + FmtI(order, 2) + kClamp2 + FmtI(overspec, 3) + kClamp3 + FmtI(points, 3) + kClamp4);
}

bool TableFull() {
  if (DoubletData.dbCount < kDbMax) return false;
  Say(3, std::string(doublet_msg::kFull1) + FmtI(kDbMax, 6) + doublet_msg::kFull2);
  return true;
}

// Appends doublet count + 1 (limits already applied).
std::int32_t Append(Cd z1, Cd z2, std::int32_t layer, std::int32_t order, std::int32_t overspec, std::int32_t points) {
  DoubletDataData& d = DoubletData;
  const std::int32_t n = ++d.dbCount;
  d.dbStart(n) = z1;
  d.dbEnd(n) = z2;
  d.dbLength(n) = std::abs(z2 - z1);
  d.dbLayer(n) = layer;
  d.dbOrder(n) = order;
  d.dbControlCount(n) = points;
  d.dbOverspec(n) = overspec;
  d.dbGenerated(n) = kFalse;
  DbPlaceControlPoints(n);
  return n;
}

}  // namespace

// [SECTION] Adding and testing
namespace {
// Two points that cannot print alike with 16 digits (the test of SameComplex), told cheaply: a
// position that prints alike differs by a unit of its 16th digit at most.
bool Apart(Cd a, Cd b) { return std::abs(a - b) > 1e-12 * (std::abs(a) + std::abs(b)); }
}  // namespace

Lf DbExists(Cd z1, Cd z2, std::int32_t layer) {
  const DoubletDataData& d = DoubletData;
  for (std::int32_t i = 1; i <= d.dbCount; ++i) {
    if (d.dbLayer(i) != layer) continue;
    if (Apart(z1, d.dbStart(i)) && Apart(z1, d.dbEnd(i))) continue;
    if (IsTrue(SameComplex(z1, d.dbStart(i))) && IsTrue(SameComplex(z2, d.dbEnd(i)))) return kTrue;
    if (IsTrue(SameComplex(z1, d.dbEnd(i))) && IsTrue(SameComplex(z2, d.dbStart(i)))) return kTrue;
  }
  return kFalse;
}

namespace {
// Whether z1-z2 runs on the line of doublet i and shares a stretch of it longer than the zones'
// tolerance (in i's local coordinate, where the doublet spans -1..1).
bool RunsAlong(std::int32_t i, Cd z1, Cd z2) {
  const DoubletDataData& d = DoubletData;
  const double tol = LayerTable.zoneTolerance;
  const Cd a = d.dbStart(i), b = d.dbEnd(i);
  if (a == b) return false;
  const Cd Z1 = (2.0 * z1 - a - b) / (b - a), Z2 = (2.0 * z2 - a - b) / (b - a);
  if (std::abs(Z1.imag()) > tol || std::abs(Z2.imag()) > tol) return false;
  const double lo = std::max(-1.0, std::min(Z1.real(), Z2.real()));
  const double hi = std::min(1.0, std::max(Z1.real(), Z2.real()));
  return hi - lo > tol;
}
}  // namespace

std::int32_t DbAlong(Cd z1, Cd z2, std::int32_t layer, std::int32_t last) {
  const DoubletDataData& d = DoubletData;
  if (z1 == z2) return 0;
  for (std::int32_t i = 1; i <= d.dbCount && i <= last; ++i)
    if (d.dbLayer(i) == layer && RunsAlong(i, z1, z2)) return i;
  return 0;
}

std::int32_t DbReportAlongOneAnother() {
  const DoubletDataData& d = DoubletData;
  for (std::int32_t j = 2; j <= d.dbCount; ++j) {
    const std::int32_t i = DbAlong(d.dbStart(j), d.dbEnd(j), d.dbLayer(j), j - 1);
    if (i == 0) continue;
    SayWrapped(3, std::string(doublet_msg::kAlongOneAnother1) + std::to_string(i) + doublet_msg::kAlongOneAnother2 +
                      std::to_string(j) + doublet_msg::kAlongOneAnother3 + std::to_string(d.dbLayer(j)) +
                      doublet_msg::kAlongOneAnother4);
    return j;
  }
  return 0;
}

void DbAddSide(Cd z1, Cd z2, std::int32_t layer, std::int32_t order, std::int32_t overspec, std::int32_t points) {
  if (TableFull()) return;
  if (z1 == z2 || IsTrue(DbExists(z1, z2, layer))) return;  // no length: no local coordinate
  ClampToTables(order, overspec, points);
  const std::int32_t n = Append(z1, z2, layer, order, overspec, points);
  DbZeroOne(n);
  DbSetChanged(kTrue);
}

void DbSayLeftOut(std::int32_t past) {
  using namespace doublet_msg;
  DoubletData.dbLeftOut = past;
  if (past <= 0) return;
  Say(3, std::string(kFull1) + FmtI(kDbMax, 6) + kFull2);
  SayWrapped(3, kPast1 + std::to_string(DoubletData.dbCount + past) + kPast2 + std::to_string(past) + kPast3);
}

std::int32_t DbReportLeftOut() {
  using namespace doublet_msg;
  const std::int32_t past = DoubletData.dbLeftOut;
  if (past > 0) SayWrapped(3, kPastSolve1 + std::to_string(past) + kPastSolve2 + std::to_string(kDbMax) + kPastSolve3);
  return past;
}

std::vector<DbTypedDoublet> DbTakeTyped() {
  const DoubletDataData& d = DoubletData;
  std::vector<DbTypedDoublet> typed;
  for (std::int32_t n = 1; n <= d.dbCount; ++n)
    if (!IsTrue(d.dbGenerated(n)))
      typed.push_back({d.dbStart(n), d.dbEnd(n), d.dbLayer(n), d.dbOrder(n), d.dbOverspec(n), d.dbControlCount(n)});
  return typed;
}

std::vector<DbLeftOut> DbPutBackTyped(const std::vector<DbTypedDoublet>& typed) {
  std::vector<DbLeftOut> leftOut;
  for (const DbTypedDoublet& t : typed) {
    if (TableFull()) break;
    if (const std::int32_t along = DbAlong(t.start, t.end, t.layer); along != 0) {
      leftOut.push_back({t, along});
      continue;
    }
    DbZeroOne(Append(t.start, t.end, t.layer, t.order, t.overspec, t.points));
  }
  return leftOut;
}

void DbMarkGenerated(std::int32_t first) {
  for (std::int32_t n = first; n <= DoubletData.dbCount; ++n) DoubletData.dbGenerated(n) = kTrue;
}

// [SECTION] Reset
void DbZeroOne(std::int32_t n) {
  DoubletDataData& d = DoubletData;
  const std::int32_t order = d.dbOrder(n) < kDbMaxOrder ? d.dbOrder(n) : kDbMaxOrder;
  for (std::int32_t j = 1; j <= order; ++j) {
    d.dbStrength(n)(j) = 0.0;
    d.dbNear(n)(j) = 0.0;
  }
  for (std::int32_t j = 1; j <= order && j <= kDbMaxOrder - 1; ++j) d.dbNear2(n)(j) = 0.0;
  d.dbFar(n).fill(0.0);
}

void DbZeroAll() {
  for (std::int32_t n = 1; n <= DoubletData.dbCount; ++n) DbZeroOne(n);
}

namespace {

// Every value to +0, writing only those that are not (a table still as loaded keeps its pages
// unwritten).
template <class Table>
void ZeroValues(Table& values) {
  for (double& v : values) {
    if (std::bit_cast<std::uint64_t>(v) != 0) v = 0.0;
  }
}

}  // namespace

void DbClear() {
  DoubletDataData& d = DoubletData;
  d.dbCount = 0;
  for (std::int32_t l = 1; l <= LayerCount() && l <= kMaxLayers; ++l) d.dbLayerCount(l) = 0;
  d.dbControlCount.fill(2);
  d.dbGenerated.fill(kFalse);
  for (std::int32_t n = 1; n <= kDbMax; ++n) {
    ZeroValues(d.dbStrength(n));
    ZeroValues(d.dbNear(n));
    ZeroValues(d.dbNear2(n));
    ZeroValues(d.dbFar(n));
  }
  d.dbClampOrder = d.dbClampOverspec = d.dbClampPoints = 0;
}

void DbReset() {
  DoubletDataData& d = DoubletData;
  // Every slot back to its start (doublets, pass rows and work slots included), keeping the
  // setting Tmin; then the reset's settings and the emptied table.
  ResetToLoadedKeeping(d, &DoubletDataData::dbMinFarTerms);
  d.dbTolerance = 1e-8;
  d.dbFarRadius = 2.0;
  d.dbFarTerms = 200;
  DbResetRecordWords();
  DbClear();
  SolInvalidate();
  DbSetChanged(kTrue);
}

void DbResetMinFarTerms() { DoubletData.dbMinFarTerms = kDbStartMinFarTerms; }

void DbMoveOrigin(const OriginMove& move) {
  DoubletDataData& d = DoubletData;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    d.dbStart(n) = move.Double(d.dbStart(n));
    d.dbEnd(n) = move.Double(d.dbEnd(n));
    d.dbLength(n) = std::abs(d.dbEnd(n) - d.dbStart(n));
    DbPlaceControlPoints(n);
  }
  CpCheckReset();
}

// [SECTION] Draw
void DrawDoublets(std::int32_t layer) {
  const DoubletDataData& d = DoubletData;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    if (d.dbLayer(n) != layer) continue;
    PlotPen(Narrow(d.dbStart(n)), 0);
    PlotPen(Narrow(d.dbEnd(n)), 1);
  }
}

// [SECTION] Front-end accessors
void DbAdd(std::int32_t layer, Cd z1, Cd z2, std::int32_t order, std::int32_t overspec) {
  if (TableFull()) return;
  // The product is formed within the tables' range (no overflow for any typed values).
  const std::int32_t n = order < 1 ? 1 : (order > kDbMaxOrder ? kDbMaxOrder : order);
  const std::int32_t m = overspec < 1 ? 1 : (overspec > kDbMaxControlPoints ? kDbMaxControlPoints : overspec);
  std::int32_t points = n * m;
  ClampToTables(order, overspec, points);
  Append(ToModel(z1), ToModel(z2), layer, order, overspec, points);
  CpCheckReset();
}

void DbGet(std::int32_t i, std::int32_t& layer, Cd& z1, Cd& z2, std::int32_t& order, std::int32_t& overspec) {
  const DoubletDataData& d = DoubletData;
  if (i < 1 || i > d.dbCount) return;
  layer = d.dbLayer(i);
  z1 = FromModel(d.dbStart(i));
  z2 = FromModel(d.dbEnd(i));
  order = d.dbOrder(i);
  overspec = d.dbOverspec(i);
}

std::int32_t DbCount() { return DoubletData.dbCount; }

Lf DbChanged() { return DoubletData.dbChanged; }

}  // namespace engine
