// The AQUIFER module and the aquifer accessors.
//
// Index:
//   [SECTION] Module data and helpers
//   [SECTION] Property points and zones
//   [SECTION] Commands
//   [SECTION] Measured heads
//   [SECTION] Closing steps and the separating-layer check
//   [SECTION] Menu loop
//   [SECTION] Accessors
#include "engine/aquifer/aquifermenu.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polygonmenu.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

// [SECTION] Module data and helpers
AquiferMenuStateData AquiferMenuState;

void AqResetMenuModes() {
  AquiferMenuState.aqSystemBase = 0.0;
  AquiferMenuState.aqSystemBaseGiven = kFalse;
  SetAutoDoublets(kTrue);
  SetDoubletOrder(kDbDefaultOrder);
  SetDoubletOverspec(kDbDefaultOverspec);
}

namespace {

using namespace aquifer_msg;
using Cd = std::complex<double>;

// Integer work rows of the measured-head fit (the double rows come from the caller's workspace).
struct MheadFitScratchData {
  Table1<std::int32_t, kGaussElimMaxEquations + 1> order{};
  Table1<std::int32_t, kGaussElimMaxEquations + 1> position{};
};
// Tables and settings; lives for the process; only MheadFit's rows of one call.
MheadFitScratchData MheadFitScratch;

bool ValidLayer(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }

// The layer-wide value of a kind (1 k, 2 H, 3 base, 4 porosity) of a layer.
double& LayerValue(std::int32_t kind, std::int32_t layer) {
  switch (kind) {
    case kKindConductivity: return AquiferZones.k(layer);
    case kKindThickness: return AquiferZones.H(layer);
    case kKindBase: return AquiferZones.b(layer);
    default: return AquiferZones.n(layer);
  }
}

// [SECTION] Property points and zones
// Appends property point pointCount + 1 (check first: a full table stores nothing).
bool AppendPoint(std::int32_t kind, std::int32_t layer, std::int32_t zone, double value, Cd position) {
  LayerTableData& lt = LayerTable;
  if (lt.pointCount >= kMaxPropertyPoints) {
    Say(3, kTooManyPoints1 + FmtI(kMaxPropertyPoints, 4) + kTooManyPoints2);
    return false;
  }
  if (!ValidLayer(layer)) return false;
  PropertyZonesData& pz = PropertyZones;
  const std::int32_t p = ++lt.pointCount;
  pz.aqPointKind(p) = kind;
  pz.aqPointLayer(p) = layer;
  pz.aqPointValue(p) = value;
  pz.aqPointPosition(p) = position;
  AquiferZones.pointZone(p) = zone;
  AquiferZones.pointLabel(p).blank();
  if (kind >= 1 && kind <= kPropertyKinds) {
    const std::int32_t k = ++lt.kindLayerCount(kind, layer);
    pz.aqKindList(kind, layer)(k) = p;
    ++lt.kindCount(kind);
  }
  return true;
}

bool ZoneTableFull() {
  if (LayerTable.zoneCount < kMaxZones) return false;
  Say(3, kTooManyZones1 + FmtI(kMaxZones, 4) + kTooManyZones2);
  return true;
}

// The largest magnitude of a kind in a layer: its layer-wide value and its property points.
double LargestOfKind(std::int32_t kind, std::int32_t layer) {
  double largest = std::fabs(LayerValue(kind, layer));
  const PropertyZonesData& pz = PropertyZones;
  for (std::int32_t k = 1; k <= LayerTable.kindLayerCount(kind, layer); ++k)
    largest = std::max(largest, std::fabs(pz.aqPointValue(pz.aqKindList(kind, layer)(k))));
  return largest;
}

// The smallest value above 0 of a kind in a layer (its layer-wide value and its property points);
// 0 when there is none.
double SmallestPositiveOfKind(std::int32_t kind, std::int32_t layer) {
  double smallest = 0.0;
  auto take = [&smallest](double v) {
    if (v > 0.0 && (smallest == 0.0 || v < smallest)) smallest = v;
  };
  take(LayerValue(kind, layer));
  const PropertyZonesData& pz = PropertyZones;
  for (std::int32_t k = 1; k <= LayerTable.kindLayerCount(kind, layer); ++k)
    take(pz.aqPointValue(pz.aqKindList(kind, layer)(k)));
  return smallest;
}

// The input rule over PropertyValueFits: conductivity and thickness are kept in single precision,
// so a value above 0 must be a normal single; and their product, the transmissivity, must be a
// finite single with every value of the other kind in the layer (the largest decides), and, for a
// value above 0, a normal single with every value above 0 of it (the smallest decides): one that
// single precision holds only as a subnormal or as 0 gives no heads, as a zero one.
bool PropertyInputFits(std::int32_t kind, std::int32_t layer, double value, bool inZone) {
  if (!PropertyValueFits(kind, value, inZone)) return false;
  switch (kind) {
    case kKindConductivity:
    case kKindThickness: {
      if (!(inZone ? SinglePositive(value) : SingleZeroOrPositive(value))) return false;
      const std::int32_t other = kind == kKindConductivity ? kKindThickness : kKindConductivity;
      if (!SingleFits(value * LargestOfKind(other, layer))) return false;
      const double smallest = SmallestPositiveOfKind(other, layer);
      if (value == 0.0 || smallest == 0.0) return true;
      // The product of the two singles, rounded once as the single-precision product is.
      return SinglePositive(static_cast<double>(static_cast<float>(value)) * static_cast<float>(smallest));
    }
    case kKindPorosity: return SinglePositive(value);
    default: return true;
  }
}

// Refuses the line of the point at z, naming the line, the point and then tail.
void PointRefusal(Cd z, const std::string& tail) {
  const auto trimmed = [](std::string field) {
    field.erase(0, field.find_first_not_of(' '));
    return field;
  };
  SayLineRefusal(kPoint + trimmed(PositionX(z.real())) + " " + trimmed(PositionY(z.imag())) + tail);
}

// The zone a property point at z of the menu layer goes to; 0 when refused (said). open: a new
// zone on the current polygon. With a polygon chosen by a POLY of this visit, its zone in the menu
// layer, which must hold z; otherwise the one zone of the menu layer that holds z, the current
// polygon's among them when it holds z, or a new zone on the current polygon where it holds z and
// no zone does.
std::int32_t ZoneForPoint(Cd z, bool& open) {
  const AquiferMenuStateData& st = AquiferMenuState;
  const std::int32_t layer = st.menuLayer, current = st.aqCurrentPolygon;
  const double tol = LayerTable.zoneTolerance;
  const std::int32_t currentZone = AqZoneOn(current, layer);
  open = false;
  if (st.polygonChosen) {
    if (!IsTrue(PointInPolygon(z, current, tol))) {
      PointRefusal(z, kOutsideInForce + BnName(current) + kOfLayer + FmtI(layer, 2) + kInForceTail);
      return 0;
    }
    open = currentZone == 0;
    return open ? LayerTable.zoneCount + 1 : currentZone;
  }
  // Zones on one polygon (a file may hold several) count once: the first decides at every point.
  std::int32_t found = 0, count = 0;
  std::string polygons;
  const auto take = [&](std::int32_t zone, std::int32_t polygon) {
    polygons += (count++ == 0 ? "" : ", ") + BnName(polygon);
    found = zone;
  };
  const PropertyZonesData& pz = PropertyZones;
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    const std::int32_t polygon = pz.aqZonePolygon(zone);
    if (pz.aqZoneLayer(zone) != layer || AqZoneOn(polygon, layer) != zone) continue;
    if (IsTrue(PointInPolygon(z, polygon, tol))) take(zone, polygon);
  }
  // The polygon in force without a zone opens one only where no zone holds the point.
  if (count == 0 && currentZone == 0 && IsTrue(PointInPolygon(z, current, tol))) take(LayerTable.zoneCount + 1, current);
  if (count == 0) {
    PointRefusal(z, kInNoZone + FmtI(layer, 2) + kPolygonInForce + BnName(current) + kNotTaken);
    return 0;
  }
  if (count > 1) {
    PointRefusal(z, kInZones + polygons + kOfLayer + FmtI(layer, 2) + kChooseOne);
    return 0;
  }
  open = found > LayerTable.zoneCount;
  return found;
}

// PERM, THIC, BASE, PORO: a layer-wide value while no polygon is current (a value alone in a visit
// without POLY too), else a property point in the zone that ZoneForPoint finds.
// A value beyond single precision is unreadable; one out of its range is refused like a missing
// one (the menu says so); neither stores anything.
void PropertyCommand(std::int32_t kind) {
  AquiferMenuStateData& st = AquiferMenuState;
  if (st.aqCurrentPolygon == 0 || (!st.polygonChosen && WordCount() == 2)) {
    // More words than the value: a zone's point typed before its POLY, not a layer-wide value.
    if (WordCount() > 2) {
      if (OwnLineDecimalComma(2)) return;
      SayLineRefusal(kLayerValueOneWord);
      return;
    }
    const double value = GetRealD(2);
    if (Failed()) return;  // a word that is no number keeps the value
    if (!PropertyInputFits(kind, st.menuLayer, value, false)) {
      ParserState.missing = kTrue;
      return;
    }
    LayerValue(kind, st.menuLayer) = value;
    return;
  }
  std::complex<double> point;
  GetPositionRealD(point, 2);
  const double x = point.real();
  const double y = point.imag();
  const double value = GetRealD(4);
  if (DataLineSlips(4)) {
    ClearFlags();
    return;
  }
  if (Failed()) return;
  if (!PropertyInputFits(kind, st.menuLayer, value, true)) {
    ParserState.missing = kTrue;
    return;
  }
  if (LayerTable.pointCount >= kMaxPropertyPoints) {
    Say(3, kTooManyPoints1 + FmtI(kMaxPropertyPoints, 4) + kTooManyPoints2);
    return;
  }
  const Cd z(x, y);
  bool open = false;
  const std::int32_t zone = ZoneForPoint(z, open);
  if (zone == 0 || (open && ZoneTableFull())) return;
  if (open) {
    ++LayerTable.zoneCount;
    PropertyZones.aqZonePolygon(zone) = st.aqCurrentPolygon;
    PropertyZones.aqZoneLayer(zone) = st.menuLayer;
  }
  st.seenContours = LayerTable.contourCount;
  AppendPoint(kind, st.menuLayer, zone, value, z);
}

// [SECTION] Commands
// LAYE n: the menu layer, brought into 1..6, made the active layer without a question.
void LayerCommand() {
  AquiferMenuStateData& st = AquiferMenuState;
  std::int32_t n = GetInt(2);
  if (Failed()) return;
  n = CheckLayerNumber(n);
  SetActiveLayer(n, kFalse, kTrue);
  st.menuLayer = n;
}

// POLY [key]: the polygon of the next zone. False when the front end asked to stop meanwhile.
bool PolyCommand() {
  AquiferMenuStateData& st = AquiferMenuState;
  LayerTableData& lt = LayerTable;
  if (lt.contourCount >= kMaxContours) {
    Say(3, kTooManyContours1 + FmtI(kMaxContours, 4) + kTooManyContours2);
    return true;
  }
  ++lt.contourCount;
  std::int32_t polygon = 0;
  if (WordCount() >= 2) {
    BnFindKey(2, polygon);
    if (polygon < 0) {
      GetStr(2);
      Say(3, kKeyNotFound1 + std::string(CommandLine.stringParameter.sub(1, kMaxKeyLength)) + kKeyNotFound2);
      --lt.contourCount;
      ParserState.illegal = kTrue;
      ParserState.missing = kTrue;
      return true;
    }
    ClearFlags();  // "inf" leaves the no-match flag
  } else {
    Lf cancelled = kTrue;
    PolygonMenu(2, kTrue, cancelled, polygon, kMaxZoneVertices);
    if (IsTrue(ExitRequested())) return false;
    if (IsTrue(cancelled)) {
      --lt.contourCount;
      return true;
    }
  }
  if (BnVertexCount(polygon) > kMaxZoneVertices) {
    Say(3, kTooManySides1 + FmtI(kMaxZoneVertices, 4) + kTooManySides2);
    --lt.contourCount;
    return true;
  }
  st.aqCurrentPolygon = polygon;
  st.polygonChosen = true;
  return true;
}

// RESE: the aquifer of a new model, whose one layer the commands that follow apply to; the doublets
// along the zones go with the zones. The elements of the other layers stay, out of the model (said)
// until their layers are made again.
void ResetCommand() {
  if (!Confirm()) return;
  AquiferMenuStateData& st = AquiferMenuState;
  const bool hadZones = LayerTable.zoneCount > 0;
  const std::int32_t layers = std::max(LayerCount(), AqKeptOutStack());  // what an earlier RESE kept out stays so
  AqReset();
  // The zones' doublets go with the zones before the elements kept out are counted.
  if (hadZones && IsTrue(AutoDoublets())) AqZoneDoublets(DoubletOrder(), DoubletOverspec());
  // The zones typed next get their doublets as in a new model.
  AqResetMenuModes();
  AqKeepElementsOut(layers);
  const std::string kept = ElementsBetweenStacks(1, layers);
  if (!kept.empty())
    SayWrapped(3, kKeptOut1 + kept + kKeptOut2);
  st.aqCurrentPolygon = 0;
  st.polygonChosen = false;
  st.seenContours = 0;
  if (st.menuLayer != 1) {
    std::int32_t first = 1;
    SetActiveLayer(first, kFalse, kTrue);
    st.menuLayer = 1;
  }
}

// [SECTION] Measured heads
enum class MheadEnd { kMenu, kCommandLine, kExit };

void MheadBanner(std::int32_t layer) {
  MessageLines(1).set(std::string(kMheadBanner1) + FmtI(layer, 4) + kMheadBanner1Tail);
  MessageLines(2).set(kMheadBanner2);
  TermIo(2, 2);
}

// The point of the set at z; 0 when there is none.
std::int32_t SetPointAt(std::int32_t set, Cd z) {
  const MheadDataData& m = MheadData;
  for (std::int32_t i = 1; i <= m.mhCount; ++i)
    if (m.mhSet(i) == set && m.mhPosition(i) == z) return i;
  return 0;
}

// Point i of the set (a new one already in its layer's list) takes the head typed at z.
void StoreMeasuredHead(std::int32_t set, std::int32_t i, Cd z, double head) {
  AquiferMenuStateData& st = AquiferMenuState;
  MheadDataData& m = MheadData;
  m.mhPosition(i) = z;
  m.mhHead(i) = head;
  m.mhDelta(i) = st.delta;
  m.mhSet(i) = set;
  m.mhCoefficient(i) = 0.0;
  m.mhLabel(i).blank();
  if (WordCount() >= 4) {
    bool found = false;
    std::int32_t packed[4];
    Label label;
    ReadLabel(found, label, packed);
    if (found) m.mhLabel(i) = label;
  }
  m.mhSetConstant(set) = 0.0;
}

// A new measured-head set on the polygon in force and the menu layer; false when the table is full
// (said).
bool OpenMheadSet(std::int32_t& set) {
  MheadDataData& m = MheadData;
  if (m.mhSetCount >= kMaxMheadZones) {
    Say(3, kTooManyMheadSets1 + FmtI(kMaxMheadZones, 4) + kTooManyMheadSets2);
    return false;
  }
  set = ++m.mhSetCount;
  m.mhSetPolygon(set) = AquiferMenuState.aqCurrentPolygon;
  m.mhSetLayer(set) = AquiferMenuState.menuLayer;
  m.mhSetConstant(set) = 0.0;
  return true;
}

// The set of the polygon in force and the menu layer; 0 when there is none.
std::int32_t SetInForce() {
  const AquiferMenuStateData& st = AquiferMenuState;
  const MheadDataData& m = MheadData;
  for (std::int32_t l = 1; l <= m.mhSetCount; ++l)
    if (m.mhSetPolygon(l) == st.aqCurrentPolygon && m.mhSetLayer(l) == st.menuLayer) return l;
  return 0;
}

// Says that the points typed now join the set's.
void SayJoined(std::int32_t set) {
  const MheadDataData& m = MheadData;
  std::int32_t points = 0;
  for (std::int32_t i = 1; i <= m.mhCount; ++i) points += m.mhSet(i) == set ? 1 : 0;
  SayWrapped(2, kMheadAgain1 + BnName(m.mhSetPolygon(set)) + kMheadAgain2 + std::to_string(m.mhSetLayer(set)) +
                    kMheadAgain3 + std::to_string(points) + kMheadAgain4);
}

// The set a point at z goes to when no POLY or GLOB of this visit chose one: the one set of the
// menu layer whose polygon holds z; where none does, a new set on the polygon in force when it
// holds z (open, as the zones of the property points). 0 when refused (said).
std::int32_t SetForPoint(Cd z, bool& open) {
  const AquiferMenuStateData& st = AquiferMenuState;
  const MheadDataData& m = MheadData;
  const std::int32_t layer = st.menuLayer, current = st.aqCurrentPolygon;
  const double tol = LayerTable.zoneTolerance;
  std::int32_t found = 0, count = 0;
  std::string polygons;
  for (std::int32_t l = 1; l <= m.mhSetCount; ++l) {
    if (m.mhSetLayer(l) != layer || !IsTrue(PointInPolygon(z, m.mhSetPolygon(l), tol))) continue;
    polygons += (count++ == 0 ? "" : ", ") + BnName(m.mhSetPolygon(l));
    found = l;
  }
  open = count == 0 && IsTrue(PointInPolygon(z, current, tol));
  if (count == 1 || open) return open ? m.mhSetCount + 1 : found;
  if (count == 0)
    PointRefusal(z, kInNoZone + FmtI(layer, 2) + kPolygonInForce + BnName(current) + kNotTaken);
  else
    PointRefusal(z, kInZones + polygons + kOfLayer + FmtI(layer, 2) + kChooseOne);
  return 0;
}

// MHEA: measured heads, read until a command line. After a POLY (or GLOB) of this visit they go to
// the set of that polygon and the menu layer, which takes the points that follow when it holds
// some (said): one surface through them all, as a second set on the polygon would add its surface
// to the first. Without one, each point goes to the set that SetForPoint finds (joining said).
MheadEnd MeasuredHeads() {
  AquiferMenuStateData& st = AquiferMenuState;
  MheadDataData& m = MheadData;
  if (LayerTable.contourCount == 0) {
    Say(3, kPolygonFirst);
    return MheadEnd::kMenu;
  }
  const bool chosen = st.polygonChosen;
  std::int32_t set = chosen ? SetInForce() : 0;
  const bool held = set != 0;
  if (held) SayJoined(set);
  else if (chosen && !OpenMheadSet(set)) return MheadEnd::kMenu;
  std::vector<std::int32_t> joined;  // the sets said joined (no POLY of this visit)
  std::int32_t stored = 0;
  const auto closeEmpty = [&](bool report) {
    if (stored > 0) return;
    if (report) Say(3, kNoPointsEntered);
    if (chosen && !held) --m.mhSetCount;
  };
  for (;;) {
    MheadBanner(st.menuLayer);
    ReadRowLine();
    if (IsTrue(ParserState.illegal)) {
      closeEmpty(false);
      return MheadEnd::kMenu;
    }
    if (IsTrue(ParserState.empty)) continue;
    if (IsLetter(FirstCharOfWord1()) && DataLineRefused(kKeywords, {kBanner2, kBanner3, kBanner4})) continue;
    if (IsLetter(FirstCharOfWord1())) {
      const std::int32_t index = MatchMenuKeyword(kKeywords);
      if (IsTrue(ParserState.empty)) {
        // A line the front end took (STOP, function keys).
        if (IsTrue(ExitRequested())) {
          closeEmpty(false);
          return MheadEnd::kExit;
        }
        continue;
      }
      if (!Failed() && index == kAqDelta) {
        OptDble(st.delta, 2);
        if (Failed()) {
          Say(3, kMheadBadLine);
          ClearFlags();
        } else {
          HoldCommandRow(2);  // DELT d x y h: the head it is for, on its line
        }
        continue;
      }
      closeEmpty(true);
      return MheadEnd::kCommandLine;
    }
    std::complex<double> point;
    GetPositionRealD(point, 1);
    const Cd z = point;
    const double head = GetRealD(3);
    if (DataLineSlips(3)) {
      ClearFlags();
      continue;
    }
    if (Failed()) {
      Say(3, kMheadBadLine);
      ClearFlags();
      continue;
    }
    std::int32_t target = set;
    bool open = false;
    if (chosen && !IsTrue(PointInPolygon(z, st.aqCurrentPolygon, LayerTable.zoneTolerance))) {
      PointRefusal(z, kOutsideInForce + BnName(st.aqCurrentPolygon) + kOfLayer + FmtI(st.menuLayer, 2) + kInForceTail);
      continue;
    }
    if (!chosen && (target = SetForPoint(z, open)) == 0) continue;
    // A point at the place of one of the set replaces it (two at one place leave the fit singular).
    const std::int32_t at = open ? 0 : SetPointAt(target, z);
    if (at == 0 && m.mhCount >= kAquiferMheadPoints) {
      Say(3, kTooManyPoints1 + FmtI(kAquiferMheadPoints, 4) + kTooManyPoints2);
      continue;
    }
    if (open && !OpenMheadSet(target)) continue;
    if (!chosen && !open && std::find(joined.begin(), joined.end(), target) == joined.end()) {
      SayJoined(target);
      joined.push_back(target);
    }
    if (open) joined.push_back(target);
    if (at != 0) {
      StoreMeasuredHead(target, at, z, head);
      SayPointReplaced(z);
    } else {
      const std::int32_t i = ++m.mhCount;
      m.mhLayerList(st.menuLayer)(++m.mhLayerCount(st.menuLayer)) = i;
      StoreMeasuredHead(target, i, z, head);
    }
    ++stored;
  }
}

// [SECTION] Closing steps and the separating-layer check
// RETU: the system base, the layer check, the measured-head fit. False when the menu stays.
bool CloseMenu(double* matrix, std::int32_t dimension, double* work, std::int32_t workLength) {
  const AquiferMenuStateData& st = AquiferMenuState;
  if (IsTrue(st.aqSystemBaseGiven)) {
    const double shift = st.aqSystemBase - AquiferZones.b(LayerCount());
    for (long layer = 1; layer <= kMaxLayers; ++layer) AquiferZones.b(layer) += shift;
  }
  if (!IsTrue(LayerBaseCheck(kTrue, kFalse))) return false;
  // Quarters of the workspace: row buffer, (integer order), work row, (integer position).
  const std::int32_t quarter = workLength / 4;
  const std::int32_t maximum =
      std::min({2 * dimension - 2, quarter - 1, static_cast<std::int32_t>(kGaussElimMaxEquations)});
  if (matrix != nullptr && work != nullptr && maximum >= 1) {
    std::int32_t error = 0;
    MheadFit(matrix, maximum, work, MheadFitScratch.order.begin(), work + 2 * static_cast<std::ptrdiff_t>(quarter),
             MheadFitScratch.position.begin(), error);
  }
  return true;
}

}  // namespace

Lf LayerBaseCheck(Lf markAllSet, Lf lowerCase) {
  AquiferZonesData& z = AquiferZones;
  const std::int32_t layers = LayerCount();
  for (std::int32_t j = 1; j <= layers - 1; ++j) {
    z.s(j) = z.b(j) - z.b(j + 1) - z.H(j + 1);
    if (z.s(j) >= 0.0) continue;
    z.s(j) = 1.0;
    if (IsTrue(markAllSet) || IsTrue(lowerCase)) {
      const std::string bj = FmtE(z.b(j), 13, 5, 1), bk = FmtE(z.b(j + 1), 13, 5, 1);
      const std::string hk = FmtE(z.H(j + 1), 13, 5, 1);
      if (IsTrue(lowerCase)) {
        MessageLines(1).set(kNegativeSeparationLower);
        MessageLines(2).set(kAquiferLower + FmtI(j, 2) + kWithBaseAtLower + bj + kAndLower);
        MessageLines(3).set(kAquiferLower + FmtI(j + 1, 2) + kWithBaseAtLower + bk + kAndThicknessLower + hk +
                            kEndLower);
      } else {
        MessageLines(1).set(kNegativeSeparation);
        MessageLines(2).set(kAquifer + FmtI(j, 2) + kWithBaseAt + bj + kAnd);
        MessageLines(3).set(kAquifer + FmtI(j + 1, 2) + kWithBaseAt + bk + kAndThickness + hk);
      }
      TermIo(3, 3);
    }
    return kFalse;
  }
  AqBuildZones();
  if (IsTrue(AutoDoublets()) && LayerTable.zoneCount > 0) AqZoneDoublets(DoubletOrder(), DoubletOverspec());
  if (IsTrue(markAllSet)) {
    for (std::int32_t layer = 1; layer <= layers; ++layer) LayerTable.setFlag(layer) = kTrue;
  }
  AqSetChanged(kTrue);
  return kTrue;
}

// [SECTION] Menu loop
void AquiferMenu(double* matrix, std::int32_t& dimension, double* work, std::int32_t& workLength) {
  AquiferMenuStateData& st = AquiferMenuState;
  st.menuLayer = std::clamp<std::int32_t>(ActiveLayer(), 1, kMaxLayers);
  st.seenContours = LayerTable.contourCount;
  st.polygonChosen = false;
  if (LayerTable.contourCount == 0) st.aqCurrentPolygon = 0;  // no POLY since the aquifer was reset
  const MenuSetup setup{
      .prompt = kPrompt,
      .illegalParameters = kIllegalOrMissing,
      .illegalCommand = kIllegalCommand,
      .keywords = kKeywords,
      .banner = [&st] { ShowMenuBanner(kBanner1, st.menuLayer, kBanner1Tail, {kBanner2, kBanner3, kBanner4}); },
      .rowWords = [](std::int32_t index) { return index == kAqMhead ? 1 : 0; },
      .lineAnswers =
          [](std::int32_t index) {
            switch (index) {
              case kAqLayer: case kAqSysBase: case kAqDelta: case kAqOrder: case kAqOverspec: return NumbersUpTo(2);
              default: return LineAnswerWords{};
            }
          }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    switch (index) {
      case kAqLayer: LayerCommand(); break;
      case kAqPoly:
        if (!PolyCommand()) return MenuNext::kLeave;
        break;
      case kAqPerm: PropertyCommand(kKindConductivity); break;
      case kAqThick: PropertyCommand(kKindThickness); break;
      case kAqBase: PropertyCommand(kKindBase); break;
      case kAqPoro: PropertyCommand(kKindPorosity); break;
      case kAqHelp: ShowHelpFile(kHelpFile); break;
      case kAqReturn:
        if (CloseMenu(matrix, dimension, work, workLength)) return MenuNext::kLeave;
        break;
      case kAqReset: ResetCommand(); break;
      case kAqSysBase: {
        const double elevation = GetRealD(2);
        if (Failed()) break;
        st.aqSystemBase = elevation;
        st.aqSystemBaseGiven = kTrue;
        break;
      }
      case kAqGlobal:
        st.aqCurrentPolygon = 0;
        st.polygonChosen = true;
        break;
      case kAqMhead:
        switch (MeasuredHeads()) {
          case MheadEnd::kExit: return MenuNext::kLeave;
          case MheadEnd::kCommandLine: return MenuNext::kMatchLine;
          case MheadEnd::kMenu: break;
        }
        break;
      case kAqDelta: OptDble(st.delta, 2); break;
      case kAqSolve: {
        std::int32_t on = 0;
        PropertyZones.aqZoneConstantsOn = ToLf(GetOnOff(on, 2));
        break;
      }
      case kAqComment: break;
      case kAqOrder: {
        std::int32_t n = DoubletOrder();
        OptInt(n, 2);
        if (!Failed()) SetDoubletOrder(n);
        break;
      }
      case kAqOverspec: {
        std::int32_t n = DoubletOverspec();
        OptInt(n, 2);
        if (!Failed()) SetDoubletOverspec(n);
        break;
      }
      case kAqAuto: {
        std::int32_t on = 0;
        SetAutoDoublets(ToLf(GetOnOff(on, 2)));
        break;
      }
      default: break;
    }
    return MenuNext::kPass;
  });
}

// [SECTION] Accessors
void AqPutLayer(std::int32_t layer, double base, double conductivity, double thickness, double porosity, Lf setFlag) {
  const std::int32_t l = CheckLayerNumber(layer);
  AquiferZones.b(l) = base;
  AquiferZones.k(l) = conductivity;
  AquiferZones.H(l) = thickness;
  AquiferZones.n(l) = porosity;
  LayerTable.setFlag(l) = setFlag;
}

void AqGetLayer(std::int32_t layer, double& base, double& conductivity, double& thickness, double& porosity,
                Lf& setFlag) {
  if (!ValidLayer(layer)) return;
  base = AquiferZones.b(layer);
  conductivity = AquiferZones.k(layer);
  thickness = AquiferZones.H(layer);
  porosity = AquiferZones.n(layer);
  setFlag = LayerTable.setFlag(layer);
}

Lf AqChanged() { return AquiferMenuState.aqChanged; }

void AqSetChanged(Lf changed) {
  AquiferMenuState.aqChanged = changed;
  AquiferMenuState.aqChangedCount = LayerTable.pointCount;
}

std::int32_t AqNumProperties() { return LayerTable.pointCount; }
std::int32_t AqNumMeasuredHeads() { return MheadData.mhCount; }

bool AqGetMeasuredHead(std::int32_t i, std::int32_t& layer, std::complex<double>& point, std::int32_t& polygon,
                       std::int32_t* label, std::int32_t& length) {
  const MheadDataData& m = MheadData;
  for (std::int32_t L = 1; L <= kMaxLayers && i >= 1; ++L) {
    const std::int32_t n = std::clamp(m.mhLayerCount(L), 0, kMaxMheadPoints);
    if (i > n) {
      i -= n;
      continue;
    }
    const std::int32_t p = m.mhLayerList(L)(i);
    if (p < 1 || p > std::min(m.mhCount, kMaxMheadPoints)) return false;
    layer = L;
    point = FromModel(m.mhPosition(p));
    const std::int32_t set = m.mhSet(p);
    polygon = set >= 1 && set <= std::min(m.mhSetCount, kMaxMheadZones) ? std::max(m.mhSetPolygon(set), 0) : 0;
    for (std::size_t j = 0; j < m.mhLabel(p).size(); ++j) label[j] = static_cast<unsigned char>(m.mhLabel(p).c[j]);
    length = static_cast<std::int32_t>(m.mhLabel(p).size());
    return true;
  }
  return false;
}

namespace {
bool ValidPoint(std::int32_t i) { return i >= 1 && i <= LayerTable.pointCount; }
}  // namespace

void AqPropertyPoint(std::complex<double>& position, std::int32_t i) {
  if (ValidPoint(i)) position = FromModel(PropertyZones.aqPointPosition(i));
}

std::int32_t AqPropertyLayer(std::int32_t i) { return ValidPoint(i) ? PropertyZones.aqPointLayer(i) : 0; }

std::int32_t AqPropertyPolygon(std::int32_t i) {
  if (!ValidPoint(i)) return 0;
  const std::int32_t zone = AquiferZones.pointZone(i);
  return zone >= 1 && zone <= kMaxZones ? PropertyZones.aqZonePolygon(zone) : 0;
}

void AqGetProperty(std::int32_t& kind, std::int32_t& layer, std::int32_t& polygon, std::int32_t i, double& value,
                   std::complex<double>& position) {
  if (!ValidPoint(i)) return;
  kind = PropertyZones.aqPointKind(i);
  layer = PropertyZones.aqPointLayer(i);
  polygon = AqPropertyPolygon(i);
  value = PropertyZones.aqPointValue(i);
  position = FromModel(PropertyZones.aqPointPosition(i));
}

std::int32_t AqAddZone(std::int32_t layer, std::int32_t polygon) {
  if (ZoneTableFull()) return 0;
  const std::int32_t zone = ++LayerTable.zoneCount;
  PropertyZones.aqZonePolygon(zone) = polygon;
  PropertyZones.aqZoneLayer(zone) = layer;
  return zone;
}

void AqAddProperty(std::int32_t kind, std::int32_t layer, std::int32_t zone, double value,
                   std::complex<double> position) {
  AppendPoint(kind, layer, zone, value, ToModel(position));
}

void ZonePropsAtMap(std::int32_t layer, std::complex<double> z, double& k, double& H, double& b, double& n) {
  ZonePropsAt(layer, {ToModelX(z.real()), ToModelY(z.imag())}, k, H, b, n);
}

std::int32_t AqMaxProperties() { return kMaxPropertyPoints; }
std::int32_t AqMaxZones() { return kMaxZones; }
std::int32_t AqMaxZoneVertices() { return kMaxZoneVertices; }

}  // namespace engine
