// Aquitard data points: the store, point input, interpolation over the aquitard polygons and the fits.
//
// Index:
//   [SECTION] Store
//   [SECTION] Reset
//   [SECTION] Input
//   [SECTION] Deposits
//   [SECTION] Interpolation
//   [SECTION] Evaluators
//   [SECTION] Fits
//   [SECTION] Front-end accessors
#include "engine/arel/aquitard.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/arel/arel.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/numerics/progress.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"

namespace engine {

// [SECTION] Store
AquitardPointsData AquitardPoints;

namespace {

using Cd = std::complex<double>;
using Cf = std::complex<float>;

// Slot of kinds 1, 3, 4, 5 among the layer-side lists.
std::int32_t KindSlot(std::int32_t kind) {
  switch (kind) {
    case kAtResistance: return 0;
    case kAtMultiResistance: return 1;
    case kAtHead: return 2;
    default: return 3;
  }
}

struct AtInputStateData {
  double lastMHeadSeparating = 0.0;  // the multi-head table keeps the separating head of the row before
};
// Menu state; lives for the process; the input of each row updates it; no reset touches it.
AtInputStateData AtInputState;

struct PutStateData {
  std::int32_t start = 0;          // point count at the first call of a series
  std::int32_t lastPolygon = -1;   // store polygon of the previous call; -1 forgotten
};
// Tables and settings; lives for the process; each series of AtPutPoint calls renews it.
PutStateData PutState;

}  // namespace

std::int32_t AtListIndex(std::int32_t kind, std::int32_t layer, std::int32_t side) {
  if (kind == kAtLeakage) {
    if (side < 1 || side > kAtBeds) return 0;
    return 4 * kAtLayers * 2 + side;
  }
  if (kind < 1 || kind > 5 || layer < 1 || layer > kAtLayers || side < 1 || side > 2) return 0;
  return KindSlot(kind) * kAtLayers * 2 + (layer - 1) * 2 + side;
}

Lf AtNoPolygons() { return ToLf(AquitardPoints.polygonCount == 0); }
Lf AtChanged() { return AquitardPoints.changed; }

void AtSetChanged(Lf changed) {
  AquitardPoints.changed = changed;
  AquitardPoints.changedCount = AquitardPoints.pointCount;
}

// [SECTION] Reset
void AtClear() {
  // The store as at load, so that no slot a solution file writes keeps a value of the cleared points
  // (positions, values, heads, rows and lists included); the tolerance and the changed flag stay.
  using T = AquitardPointsData;
  ResetToLoadedKeeping(AquitardPoints, &T::tolerance, &T::changed, &T::changedCount);
  SolInvalidate();
}

void AtReset() {
  AtClear();
  AquitardPoints.tolerance = 1e-5;
  AtResetMenuSwitches();
  AtSetChanged(kTrue);
}

// The fitted surfaces depend on the distances between the points only: they stay.
void AtMoveOrigin(const OriginMove& move) {
  AquitardPointsData& a = AquitardPoints;
  for (std::int32_t i = 1; i <= a.pointCount; ++i) {
    AtPoint& p = a.points(i);
    p.z = move.Double(p.z);
    p.zs = Cf(static_cast<float>(p.z.real()), static_cast<float>(p.z.imag()));
  }
}

// [SECTION] Input
bool AtOpenPolygon(std::int32_t storePolygon, std::int32_t layer) {
  AquitardPointsData& a = AquitardPoints;
  if (a.polygonCount >= kAtMaxPolygons) return false;
  AtPolygon& p = a.polygons(++a.polygonCount);
  p.storePolygon = storePolygon;
  p.layer = layer;
  p.pointCount = 0;
  p.constant = 0.0;
  for (std::int32_t l = 1; l <= kAtLists; ++l) a.listConstant(l, a.polygonCount) = 0.0;
  return true;
}

std::int32_t AtPolygonOn(std::int32_t storePolygon) {
  const AquitardPointsData& a = AquitardPoints;
  for (std::int32_t p = 1; p <= a.polygonCount; ++p)
    if (a.polygons(p).storePolygon == storePolygon) return p;
  return 0;
}

namespace {

// Appends point count+1 of the kind to its list in aquitard polygon `polygon`; the caller has
// checked the limits.
AtPoint& Append(std::int32_t kind, std::int32_t layer, std::int32_t side, Cd z, double delta,
                std::int32_t polygon) {
  AquitardPointsData& a = AquitardPoints;
  const std::int32_t i = ++a.pointCount;
  AtPoint& p = a.points(i);
  p = AtPoint{};
  p.kind = kind;
  p.layer = layer;
  p.side = side;
  p.polygon = polygon;
  p.z = z;
  p.zs = Cf(static_cast<float>(z.real()), static_cast<float>(z.imag()));
  p.delta = delta;
  ++a.kindCount(kind);
  const std::int32_t list = AtListIndex(kind, layer, side);
  a.lists(list)(++a.listLength(list)) = i;
  return p;
}

// The point of the list at z in aquitard polygon `polygon`; 0 when there is none.
std::int32_t PointAt(std::int32_t list, std::int32_t polygon, Cd z) {
  const AquitardPointsData& a = AquitardPoints;
  for (std::int32_t k = 1; k <= a.listLength(list); ++k) {
    const std::int32_t j = a.lists(list)(k);
    if (a.points(j).polygon == polygon && a.points(j).z == z) return j;
  }
  return 0;
}

// A resistivity as entered: a normal single above 0 (the input rule of readers.hpp).
bool ResistivityFits(double value) { return SinglePositive(value); }

// Table input of a multi-resistance (kind 3) or multi-head (kind 5) point: the rows until RETU,
// appended at the table's next free row; the number of rows read. A resistivity not above 0 is
// refused with the menu's parameter message.
// store false: the table of a point that was refused, its rows read and checked as they would be,
// none stored.
std::int32_t InputTable(std::int32_t kind, std::int32_t layer, std::int32_t side, bool store = true) {
  using namespace aquitard_msg;
  AquitardPointsData& a = AquitardPoints;
  const std::int32_t t = kind == kAtMultiResistance ? 1 : 2;
  const std::string word = side == 1 ? "top" : "bot";
  std::int32_t rows = 0;
  for (;;) {
    if (IsTrue(ParserState.missing)) {
      Say(3, kIllegalOrMissing);
    } else if (IsTrue(ParserState.illegal)) {
      Say(3, kIllegalCommand);
    }
    ClearFlags();
    MessageLines(1).set(std::string(kTableBanner) + word + kLayerWord + FmtI(layer, 2) + kLevelWord + FmtI(3, 2) +
                        kRoutineWord +
                        (kind == kAtMultiResistance ? "MULTI-RESISTANCE INPUT   ///" : "MULTI-RESISTANCE HEAD INP///"));
    MessageLines(2).set(kind == kAtMultiResistance ? "(RESISTIVITY,SEPARATING HEAD)[[LABEL]]<RETURN>"
                                                   : "(HEAD,SEPARATING HEAD)[[LABEL]]<RETURN>");
    TermIo(2, 2);
    TermIo(1, 1);
    ParseLine();
    if (IsTrue(ParserState.empty)) {
      if (IsTrue(ExitRequested())) return rows;
      continue;
    }
    if (IsLetter(FirstCharOfWord1()) && DataLineRefused("RETU $", {"<RETURN>"})) continue;
    if (IsLetter(FirstCharOfWord1())) {
      if (MatchMenuKeyword("RETU $") == 1) {
        ClearFlags();
        return rows;
      }
      ParserState.illegal = kTrue;
      continue;
    }
    double v = 0.0;
    double s = kind == kAtMultiResistance ? 0.0 : AtInputState.lastMHeadSeparating;
    OptRealD(v, 1);
    if (WordCount() >= 2) OptRealD(s, 2);
    if (DataLineSlips(2)) {
      ClearFlags();
      continue;
    }
    if (IsTrue(ParserState.illegal)) continue;
    if (kind == kAtMultiResistance && !ResistivityFits(v)) {
      ParserState.missing = kTrue;
      continue;
    }
    if (!store) {
      ++rows;
      continue;
    }
    if (a.nextRow(t) > kAtMaxRows) {
      Say(3, kTooManyRows);
      continue;
    }
    a.rows(t)(a.nextRow(t)++) = Cd(v, s);
    if (kind == kAtMultiHead) AtInputState.lastMHeadSeparating = s;
    ++rows;
  }
}

}  // namespace

std::int32_t AtInputPoint(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t bed, float delta,
                          std::int32_t polygon) {
  using namespace aquitard_msg;
  AquitardPointsData& a = AquitardPoints;
  if (IsTrue(ParserState.empty)) return 0;
  if (polygon < 1 || polygon > a.polygonCount) polygon = a.polygonCount;
  const std::int32_t list = AtListIndex(kind, layer, kind == kAtLeakage ? bed : side);
  const bool single = kind == kAtResistance || kind == kAtLeakage || kind == kAtHead;
  std::complex<double> point;
  GetPositionRealD(point, 1);
  const double x = point.real();
  const double y = point.imag();
  const double value = single ? GetRealD(3) : 0.0;
  // The table under a refused point is its own: read to its RETU, nothing of it taken, and said.
  const auto dropTable = [&] {
    if (single) return 0;
    const std::int32_t rows = InputTable(kind, layer, side, false);
    SayAboutLine(Joined({kTableDropped1, std::to_string(rows), kTableDropped2}));
    return 0;
  };
  if (DataLineSlips(single ? 3 : 2)) {
    ClearFlags();
    return dropTable();
  }
  // An unreadable word is refused like an absent one.
  if (Failed()) {
    Say(3, kPointParameters);
    ClearFlags();
    return dropTable();
  }
  // A resistivity divides the head difference across its boundary: one not above 0 is refused.
  if ((kind == kAtResistance || kind == kAtLeakage) && !ResistivityFits(value)) {
    Say(3, kPointParameters);
    ClearFlags();
    return 0;
  }
  bool found = false;
  Label label;
  std::int32_t packed[4] = {};
  if (WordCount() > (single ? 3 : 2)) ReadLabel(found, label, packed);
  ClearFlags();
  // A point at the place of one of its list and polygon replaces it (two points at one place
  // leave the polygon's fit singular).
  const std::int32_t replaced = list == 0 ? 0 : PointAt(list, polygon, Cd(x, y));
  if (replaced == 0 && a.pointCount >= kAtMaxPoints) {
    Say(3, kTooManyPoints);
    return dropTable();
  }

  std::int32_t firstRow = 0, rowCount = 0;
  if (!single) {
    const std::int32_t t = kind == kAtMultiResistance ? 1 : 2;
    firstRow = a.nextRow(t);
    rowCount = InputTable(kind, layer, side);
    // A point without rows has no value.
    if (rowCount == 0) {
      Say(3, kNoRows);
      return 0;
    }
  }
  if (replaced != 0) {
    AtPoint& old = a.points(replaced);
    old.layer = layer;
    old.delta = delta;
    old.label = Label{};
    SayPointReplaced(Cd(x, y));
  }
  AtPoint& p = replaced != 0 ? a.points(replaced)
                             : Append(kind, layer, kind == kAtLeakage ? bed : side, Cd(x, y), delta, polygon);
  switch (kind) {
    case kAtResistance: p.value = value; break;
    case kAtLeakage:
      p.value = value;
      if (bed == layer && LayerCount() < layer + 1) CheckLayerNumber(layer + 1);
      break;
    case kAtHead: p.head = value; break;
    default:
      p.firstRow = firstRow;
      p.rowCount = rowCount;
      break;
  }
  if (found) p.label = label;
  return replaced != 0 ? replaced : a.pointCount;
}

// [SECTION] Deposits
void AtPutPoint(double x, double y, double value, std::int32_t layer, std::int32_t side, std::int32_t storePolygon,
                std::int32_t code, Lf first, Lf last) {
  AquitardPointsData& a = AquitardPoints;
  if (code > 0) {
    if (IsTrue(last)) {
      AtFit(PutState.start);
      SyncAtards();
      AtSetChanged(kTrue);
      return;
    }
    if (IsTrue(first)) {
      PutState.start = a.pointCount;
      PutState.lastPolygon = -1;
    }
    if (storePolygon != PutState.lastPolygon) {
      if (!AtOpenPolygon(storePolygon, layer)) {
        Say(3, aquitard_msg::kTooManyPolygons);
        return;
      }
      PutState.lastPolygon = storePolygon;
    }
    if (code != 2 && code != 4) return;
    if (a.pointCount >= kAtMaxPoints) {
      Say(3, aquitard_msg::kTooManyPoints);
      return;
    }
    const std::int32_t kind = code == 2 ? kAtResistance : kAtLeakage;
    if (AtListIndex(kind, layer, side) == 0) return;
    Append(kind, layer, side, Cd(x, y), 0.0, a.polygonCount).value = value;
    return;
  }
  if (IsTrue(last)) return;
  if (IsTrue(first)) PutState.lastPolygon = -1;
  if (storePolygon != PutState.lastPolygon) {
    if (a.polygonCount > 0) --a.polygonCount;
    PutState.lastPolygon = storePolygon;
  }
  const std::int32_t kind = code == -2 ? kAtResistance : code == -4 ? kAtLeakage : 0;
  if (kind == 0) return;
  const std::int32_t list = AtListIndex(kind, layer, side);
  if (list == 0 || a.listLength(list) == 0 || a.pointCount == 0) return;
  --a.pointCount;
  --a.kindCount(kind);
  --a.listLength(list);
}

// [SECTION] Interpolation
double AtBasis(Cd z, std::int32_t j) {
  const Cd d = z - AquitardPoints.points(j).z;
  return std::sqrt(d.real() * d.real() + d.imag() * d.imag() + kAtSmoothing);
}

double AtUnitBasis() { return 1.0; }

namespace {

double TableValue(std::int32_t t, std::int32_t i, double h) {
  const AtPoint& p = AquitardPoints.points(i);
  const std::int32_t n = p.rowCount;
  const std::int32_t f = p.firstRow;
  if (n < 1 || f < 1 || f + n - 1 > kAtMaxRows) return 0.0;
  const auto& rows = AquitardPoints.rows(t);
  if (h < rows(f).imag()) return rows(f).real();
  for (std::int32_t k = 2; k <= n; ++k) {
    const Cd lo = rows(f + k - 2);
    const Cd hi = rows(f + k - 1);
    if (h < hi.imag()) return lo.real() + (hi.real() - lo.real()) / (hi.imag() - lo.imag()) * (h - lo.imag());
  }
  return rows(f + n - 1).real();
}

}  // namespace

double AtTableValue(std::int32_t i, double h) { return TableValue(1, i, h); }
double AtMHeadTableValue(std::int32_t i, double h) { return TableValue(2, i, h); }

double AtSurface(std::int32_t list, Cd z) {
  // One per aquitard polygon; working state of a call, thread_local as it is evaluated on threads.
  static thread_local Table1<double, kAtMaxPolygons> sums;
  static thread_local Table1<std::int32_t, kAtMaxPolygons> begun;
  const AquitardPointsData& a = AquitardPoints;
  if (list < 1 || list > kAtLists) return 0.0;
  for (std::int32_t p = 1; p <= a.polygonCount; ++p) {
    sums(p) = 0.0;
    begun(p) = 0;
  }
  std::int32_t chosen = 0;
  double smallest = 0.0;
  for (std::int32_t k = 1; k <= a.listLength(list); ++k) {
    const std::int32_t j = a.lists(list)(k);
    const AtPoint& pt = a.points(j);
    const std::int32_t p = pt.polygon;
    if (p < 1 || p > a.polygonCount) continue;
    const std::int32_t store = a.polygons(p).storePolygon;
    if (!IsTrue(PointInPolygon(z, store, a.tolerance))) continue;
    const double area = BnArea(store);
    if (chosen == 0 || area < smallest) {
      chosen = p;
      smallest = area;
    }
    // A polygon's constant enters once, before its first point (its points may lie apart in the
    // list when a later visit added to it).
    if (begun(p) == 0) {
      sums(p) += a.listConstant(list, p);
      begun(p) = 1;
    }
    sums(p) += pt.strength * AtBasis(z, j);
  }
  return chosen == 0 ? 0.0 : sums(chosen);
}

// [SECTION] Evaluators
namespace {

std::int32_t SideOf(std::int32_t layer, std::int32_t boundary) { return boundary == layer ? 1 : 2; }

double Evaluate(std::int32_t kind, std::int32_t layer, std::int32_t boundary, Cd z) {
  const AquitardPointsData& a = AquitardPoints;
  if (a.pointCount == 0 || a.kindCount(kind) == 0) return 0.0;
  std::int32_t list = 0;
  if (kind == kAtLeakage) {
    const std::int32_t b = boundary - 1;
    if (b < 1 || b > LayerCount() - 1) return 0.0;
    list = AtListIndex(kind, 0, b);
  } else {
    list = AtListIndex(kind, layer, SideOf(layer, boundary));
  }
  if (list == 0 || a.listLength(list) == 0) return 0.0;
  return AtSurface(list, z);
}

Cd ToDouble(Cf z) { return Cd(z.real(), z.imag()); }

}  // namespace

double AtResistanceD(std::int32_t layer, std::int32_t boundary, Cd z) {
  return Evaluate(kAtResistance, layer, boundary, z);
}
double AtHeadD(std::int32_t layer, std::int32_t boundary, Cd z) { return Evaluate(kAtHead, layer, boundary, z); }
double AtLeakageD(std::int32_t layer, std::int32_t boundary, Cd z) {
  return Evaluate(kAtLeakage, layer, boundary, z);
}
float AtResistance(std::int32_t layer, std::int32_t boundary, Cf z) {
  return static_cast<float>(Evaluate(kAtResistance, layer, boundary, ToDouble(z)));
}
float AtHead(std::int32_t layer, std::int32_t boundary, Cf z) {
  return static_cast<float>(Evaluate(kAtHead, layer, boundary, ToDouble(z)));
}
float AtLeakage(std::int32_t layer, std::int32_t boundary, Cf z) {
  return static_cast<float>(Evaluate(kAtLeakage, layer, boundary, ToDouble(z)));
}
// The front end's queries at a point in map coordinates (taken to single precision relative to
// the model origin, as a stored point).
namespace {
Cf ModelPointOfMap(Cd z) { return Cf(static_cast<float>(ToModelX(z.real())), static_cast<float>(ToModelY(z.imag()))); }
}  // namespace
float AtResistanceMap(std::int32_t layer, std::int32_t boundary, Cd z) {
  return AtResistance(layer, boundary, ModelPointOfMap(z));
}
float AtHeadMap(std::int32_t layer, std::int32_t boundary, Cd z) { return AtHead(layer, boundary, ModelPointOfMap(z)); }
float AtLeakageMap(std::int32_t layer, std::int32_t boundary, Cd z) {
  return AtLeakage(layer, boundary, ModelPointOfMap(z));
}
double AtMResistance(std::int32_t layer, std::int32_t boundary, Cd z) {
  return Evaluate(kAtMultiResistance, layer, boundary, z);
}
double AtMHead(std::int32_t layer, std::int32_t boundary, Cd z) {
  return Evaluate(kAtMultiHead, layer, boundary, z);
}

// [SECTION] Fits
namespace {

const char* FitMessage(std::int32_t kind) {
  switch (kind) {
    case kAtResistance: return "solving for rresistivity data points; ";
    case kAtLeakage: return "solving for lresistivity data points; ";
    case kAtHead: return "solving for fixed head data points; ";
    case kAtMultiResistance: return "solving for mresistivity data points; ";
    default: return "solving for mresis-head data points; ";
  }
}

double DataValue(std::int32_t j) {
  const AtPoint& p = AquitardPoints.points(j);
  switch (p.kind) {
    case kAtResistance:
    case kAtLeakage: return p.value;
    case kAtHead: return p.head;
    case kAtMultiResistance: return AtTableValue(j, HeadAtD(p.layer, p.z));
    default: return AtMHeadTableValue(j, HeadAtD(p.layer, p.z));
  }
}

}  // namespace

void AtSolveList(std::int32_t list, std::int32_t maxEquations, double* matrix, std::int32_t& error,
                 std::int32_t start) {
  using namespace aquitard_msg;
  AquitardPointsData& a = AquitardPoints;
  error = 0;
  if (list < 1 || list > kAtLists) return;
  const std::int32_t n = a.listLength(list);
  if (n == 0) return;
  bool selected = false;
  for (std::int32_t k = 1; k <= n; ++k) selected = selected || a.lists(list)(k) >= start;
  if (!selected) return;
  const std::int32_t kind = a.points(a.lists(list)(1)).kind;

  std::vector<std::int32_t> members;
  std::vector<double> row;
  std::vector<double> work;
  std::vector<std::int32_t> order, position;
  for (std::int32_t p = 1; p <= a.polygonCount; ++p) {
    if (a.polygons(p).pointCount == 0) continue;
    members.clear();
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t j = a.lists(list)(k);
      if (a.points(j).polygon == p) members.push_back(j);
    }
    const std::int32_t m = static_cast<std::int32_t>(members.size());
    if (m == 0) continue;
    const std::int32_t size = m + 1;
    if (size > maxEquations) {
      Say(3, kEqLimit1 + FmtI(maxEquations, 6) + kEqLimit2);
      error = 1;
      return;
    }
    Say(4, FitMessage(kind) + FmtI(size, 6) + kEquations);
    row.assign(static_cast<std::size_t>(size) + 1, 0.0);
    work.assign(static_cast<std::size_t>(size) + 1, 0.0);
    order.assign(static_cast<std::size_t>(size) + 1, 0);
    position.assign(static_cast<std::size_t>(size) + 1, 0);
    std::int32_t outcome = kGaussElimOk;
    for (std::int32_t i = 0; i < m && outcome == kGaussElimOk; ++i) {
      const Cd zi = a.points(members[i]).z;
      for (std::int32_t j = 0; j < m; ++j) row[j] = AtBasis(zi, members[j]);
      row[m] = AtUnitBasis();
      row[m + 1] = DataValue(members[i]);
      outcome = GaussElimStatus(matrix, size, row.data(), i + 1, order.data(), work.data(), position.data());
      ProgressStep(10);
    }
    if (outcome == kGaussElimOk) {
      for (std::int32_t j = 0; j < m; ++j) row[j] = 1.0;
      row[m] = 0.0;
      row[m + 1] = 0.0;
      outcome = GaussElimStatus(matrix, size, row.data(), size, order.data(), work.data(), position.data());
    }
    Lf stop = kFalse;
    ProgressStart(stop);
    // Coincident points of one polygon: the polygon keeps its previous surface.
    if (outcome != kGaussElimOk) {
      Say(3, kSingular);
      continue;
    }
    for (std::int32_t j = 0; j < m; ++j) a.points(members[j]).strength = row[j];
    a.listConstant(list, p) = row[m];
    a.polygons(p).constant = row[m];
  }
}

void AtSolve(double* matrix, std::int32_t maxEquations, std::int32_t& error, std::int32_t start) {
  AquitardPointsData& a = AquitardPoints;
  ShowCalculating();
  for (std::int32_t p = 1; p <= a.polygonCount; ++p) a.polygons(p).pointCount = 0;
  for (std::int32_t i = 1; i <= a.pointCount; ++i) {
    const std::int32_t p = a.points(i).polygon;
    if (p >= 1 && p <= a.polygonCount) ++a.polygons(p).pointCount;
  }
  const std::int32_t layers = LayerCount();
  for (std::int32_t kind : {kAtResistance, kAtHead}) {
    for (std::int32_t l = 1; l <= layers; ++l)
      for (std::int32_t s = 1; s <= 2; ++s) AtSolveList(AtListIndex(kind, l, s), maxEquations, matrix, error, start);
  }
  for (std::int32_t b = 1; b <= layers - 1; ++b)
    AtSolveList(AtListIndex(kAtLeakage, 0, b), maxEquations, matrix, error, start);
  for (std::int32_t l = 1; l <= layers; ++l) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      AtSolveList(AtListIndex(kAtMultiResistance, l, s), maxEquations, matrix, error, start);
      AtSolveList(AtListIndex(kAtMultiHead, l, s), maxEquations, matrix, error, start);
    }
  }
  EndCalculating();
}

void AtRestoreConstants() {
  AquitardPointsData& a = AquitardPoints;
  a.listConstant.fill(0.0);
  for (std::int32_t list = 1; list <= kAtLists; ++list) {
    for (std::int32_t k = 1; k <= a.listLength(list); ++k) {
      const std::int32_t p = a.points(a.lists(list)(k)).polygon;
      if (p >= 1 && p <= a.polygonCount) a.listConstant(list, p) = a.polygons(p).constant;
    }
  }
}

void AtFit(std::int32_t start) {
  // Systems of at most point count + 1 equations.
  const int size = std::min(AquitardPoints.pointCount + 1, kGaussElimMaxEquations);
  std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(size)));
  std::int32_t error = 0;
  AtSolve(matrix.data(), size, error, start);
}

void AtSolveEntry(double* matrix, std::int32_t& maxEquations, double*, std::int32_t&, Lf& start) {
  std::int32_t error = 0;
  AtSolve(matrix, maxEquations, error, start);
}

void AtSolveMRes(std::int32_t layer, std::int32_t side, std::int32_t maxEquations, double* matrix, double*, double*,
                 double*, std::int32_t*, std::int32_t& status1, std::int32_t&) {
  AtSolveList(AtListIndex(kAtMultiResistance, layer, side), maxEquations, matrix, status1, 0);
}

void AtSolveMHead(std::int32_t layer, std::int32_t side, std::int32_t maxEquations, double* matrix, double*, double*,
                  double*, std::int32_t*, std::int32_t& status1, std::int32_t&) {
  AtSolveList(AtListIndex(kAtMultiHead, layer, side), maxEquations, matrix, status1, 0);
}

// [SECTION] Front-end accessors
std::int32_t AtMaxPoints() { return kAtMaxPoints; }
std::int32_t AtMaxPolygons() { return kAtMaxPolygons; }
std::int32_t AtMaxPolygonNodes() { return kAtMaxPolygonNodes; }
std::int32_t AtPolygonCount() { return AquitardPoints.polygonCount; }

}  // namespace engine
