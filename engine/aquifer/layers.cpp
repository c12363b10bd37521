// Layers and layer defaults.
#include "engine/aquifer/layers.hpp"

#include <algorithm>
#include <string>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"

namespace engine {

LayerTableData LayerTable;
AquiferZonesData AquiferZones = [] {
  AquiferZonesData z;
  for (long i = 1; i <= kMaxLayers; ++i) {
    z.k(i) = 1.0;
    z.H(i) = 10.0;
    z.b(i) = -11.0 * static_cast<double>(i - 1);
    z.n(i) = 0.3;
  }
  z.s.fill(1.0);
  z.pointZone.fill(1);
  return z;
}();

namespace {
void SayOnErrors(std::int32_t nlines) { TermIo(3, nlines); }
}  // namespace

std::int32_t LayerCount() { return LayerTable.layerCount; }
std::int32_t AquitardCount() { return LayerTable.layerCount - 1; }
std::int32_t MaxLayers() { return kMaxLayers; }

std::int32_t CheckLayerNumber(std::int32_t n) {
  std::int32_t taken = n;
  if (n <= 0) {
    MessageLines(1).set(layer_msg::kLayerTooSmall);
    SayOnErrors(1);
    taken = 1;
  } else if (n > kMaxLayers) {
    MessageLines(1).set(std::string(layer_msg::kLayerTooLarge1) + FmtI(kMaxLayers + 1, 2));
    MessageLines(2).set(std::string(layer_msg::kLayerTooLarge2) + FmtI(kMaxLayers, 2) +
                        layer_msg::kLayerTooLargeTail);
    SayOnErrors(2);
    taken = kMaxLayers;
  }
  LayerTable.layerCount = std::max(LayerTable.layerCount, taken);
  return taken;
}

std::int32_t CheckBoundaryNumber(std::int32_t j) {
  if (j <= 0) {
    MessageLines(1).set(layer_msg::kBoundaryTooSmall);
    SayOnErrors(1);
    return 1;
  }
  if (j > kMaxSeparatingLayers) {
    MessageLines(1).set(std::string(layer_msg::kBoundaryTooLarge1) + FmtI(kMaxSeparatingLayers + 1, 3) +
                        layer_msg::kBoundaryTooLarge2 + FmtI(kMaxSeparatingLayers, 3) +
                        layer_msg::kBoundaryTooLargeTail);
    SayOnErrors(1);
    return kMaxSeparatingLayers;
  }
  LayerTable.layerCount = std::max(LayerTable.layerCount, j + 1);
  return j;
}

std::int32_t ClampLayerNumber(std::int32_t n) {
  if (n <= 0) {
    MessageLines(1).set(layer_msg::kClampTooSmall);
    SayOnErrors(1);
    return 1;
  }
  if (n > kMaxLayers) {
    MessageLines(1).set(std::string(layer_msg::kClampTooLarge1) + FmtI(kMaxLayers + 1, 3) +
                        layer_msg::kClampTooLarge2 + FmtI(kMaxLayers, 3) + layer_msg::kClampTooLargeTail);
    SayOnErrors(1);
    return kMaxLayers;
  }
  return n;
}

float LayerCond(std::int32_t i) { return static_cast<float>(AquiferZones.k(i)); }
float LayerThickness(std::int32_t i) { return static_cast<float>(AquiferZones.H(i)); }
float LayerBase(std::int32_t i) { return static_cast<float>(AquiferZones.b(i)); }
float LayerPorosity(std::int32_t i) { return static_cast<float>(AquiferZones.n(i)); }
Lf LfAqSet(std::int32_t i) { return LayerTable.setFlag(i); }

void StackLayerBases() {
  auto& z = AquiferZones;
  for (long i = 1; i <= kMaxSeparatingLayers; ++i) z.b(i + 1) = z.b(i) - z.H(i + 1) - z.s(i);
  AdvanceModelGeneration();
}

namespace {
// Property points back to zone 1 and blank labels; per-layer counts of every kind to 0;
// layer-wide k, H, n and the separating thicknesses to their defaults.
void ResetPointsAndLayerValues() {
  AquiferZones.pointZone.fill(1);
  for (auto& label : AquiferZones.pointLabel) label.blank();
  LayerTable.kindLayerCount.fill(0);
  AquiferZones.k.fill(1.0);
  AquiferZones.H.fill(10.0);
  AquiferZones.n.fill(0.3);
  AquiferZones.s.fill(1.0);
}

void ClearZoneCounts() {
  LayerTable.zoneCount = 0;
  LayerTable.zoneVertexTotal = 0;  // no zones, no zone sides
  LayerTable.pointCount = 0;
  LayerTable.kindCount.fill(0);
  PropertyZones.greatestDepth = 1;
}
}  // namespace

void AqReset() {
  LayerTable.layerCount = 1;
  LayerTable.zoneTolerance = 1e-5;
  LayerTable.contourCount = 0;  // a new model starts with its own 300 contours
  ClearZoneCounts();
  ResetPointsAndLayerValues();
  LayerTable.setFlag.fill(kFalse);
  AquiferZones.b(1) = 0.0;
  for (long i = 1; i <= kMaxSeparatingLayers; ++i) AquiferZones.b(i + 1) = AquiferZones.b(i) - 10.0 - 1.0;
  AqSetChanged(kTrue);
  AdvanceModelGeneration();
  SolInvalidate();
}

void AqClearZones() {
  ResetPointsAndLayerValues();
  ClearZoneCounts();
  AqSetChanged(kTrue);
  AdvanceModelGeneration();
  SolInvalidate();
}

// [SECTION] Active layer
namespace {
// Shared by the command and front-end forms of the layer change.
void MoveToLayer(std::int32_t& layer, bool ask, bool notify) {
  // A number below 1 would index outside the layer tables: clamp it with its message first.
  if (layer < 1) layer = CheckLayerNumber(layer);
  if (layer == ModelSwitches.activeLayer) return;
  if (layer > LayerCount()) {
    bool add = true;
    if (ask) {
      MessageLines(1).set(std::string(layer_msg::kAddLayer1) + FmtI(layer, 2) + layer_msg::kAddLayer2);
      TermIo(2, 1);
      add = Confirm();
    }
    if (add) {
      if (ask) {
        MessageLines(1).set(std::string(layer_msg::kLayerChanged1) + FmtI(layer, 2) +
                            layer_msg::kLayerChanged2);
        MessageLines(2).set(layer_msg::kLayerChanged3);
        TermIo(2, 2);
      }
      layer = CheckLayerNumber(layer);
      LayerBaseCheck(kFalse, kFalse);
    } else {
      MessageLines(1).set(std::string(layer_msg::kLayerCancelled) + FmtI(ModelSwitches.activeLayer, 2));
      TermIo(2, 1);
      layer = ModelSwitches.activeLayer;
    }
  }
  if (layer != ModelSwitches.activeLayer) {
    ModelSwitches.activeLayer = layer;
    if (notify) LayerChanged();
  }
}
}  // namespace

void ChangeLayer(std::int32_t& layer) { MoveToLayer(layer, true, true); }

void SetActiveLayer(std::int32_t& layer, Lf ask, Lf notify) { MoveToLayer(layer, IsTrue(ask), IsTrue(notify)); }

// [SECTION] Draw and records
namespace layers_msg {
inline constexpr const char* kRecLayers1 = "+++the number of layers read equals ";
inline constexpr const char* kRecLayers2 = " which is more than the maximum.";
inline constexpr const char* kRecLayers3 = "the maximum is ";
inline constexpr const char* kRecLayers4 = " +++";
// A layer count below 1: the file is of another kind (a map, a density file, a grid file).
inline constexpr const char* kRecNotSolution = "+++FILE IS NOT A SOLUTION FILE OF THIS PROGRAM+++";
inline constexpr const char* kRecZones = "+++THE NUMBER OF CONTOURS READ INTO THE AQUIFER MODULE ";
inline constexpr const char* kRecPoints = "+++THE NUMBER OF DATA POINTS READ INTO THE AQUIFER MODULE ";
inline constexpr const char* kRecSides = "+++THE NUMBER OF SIDES READ INTO THE AQUIFER MODULE ";
inline constexpr const char* kRecEquals = "EQUALS ";
inline constexpr const char* kRecExceeds = " AND EXCEEDS THE MAXIMUM OF ";
}  // namespace layers_msg

namespace {

// Words of the record that no routine uses; kept as read.
Table1<std::int32_t, 20> AquiferSpareWords{};
// Scratch of one list row while a count that follows it is not yet known.
Table1<std::int32_t, kMaxMheadPoints> RowScratch{};

bool AquiferCountFits(std::int32_t count, std::int32_t limit, const char* what, std::int32_t& status) {
  using namespace layers_msg;
  return RecordCountFits(count, limit, status, -2, what,
                         std::string(kRecEquals) + FmtI(count, 6) + kRecExceeds + FmtI(limit, 6));
}

// A list kept as (offset, count) in a flat table (entries offset + 1 .. offset + count), moved as a row of `rowLength` entries followed (in
// the file) by its count. Writing pads the row with zeros; reading places it after `used` entries.
void FlatRowOut(const std::int32_t* list, std::int32_t count, std::int32_t rowLength, std::int32_t unit, char mode,
                std::int32_t& status) {
  for (std::int32_t k = 1; k <= rowLength; ++k) RowScratch(k) = k <= count ? list[k - 1] : 0;
  RecMove(RowScratch.begin(), rowLength, unit, mode, status);
}

// Every index the record holds must address a row of the model read: kind lists and zone point
// lists name points, measured-head lists name measured heads, zones name their layer, parent and
// depth (a depth beyond the number of zones is refused: the passes loop over depths).
bool AquiferIndicesFit(std::int32_t& status) {
  const LayerTableData& lt = LayerTable;
  const PropertyZonesData& pz = PropertyZones;
  const MheadDataData& mh = MheadData;
  const std::int32_t nL = lt.layerCount, nZ = lt.zoneCount, nP = lt.pointCount;
  const std::int32_t nM = mh.mhCount, nMZ = mh.mhSetCount;
  // Without zones the depth is not used (files saved after a reset may hold an old one).
  if (nZ == 0) PropertyZones.greatestDepth = 1;
  bool ok = RecordIndexFits(pz.greatestDepth, 0, std::max(nZ, 1), status);
  auto fit = [&](std::int32_t v, std::int32_t lo, std::int32_t hi) { ok = ok && RecordIndexFits(v, lo, hi, status); };
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t k = 1; k <= kPropertyKinds; ++k) {
      fit(lt.kindLayerCount(k, L), 0, nP);
      for (std::int32_t j = 1; ok && j <= lt.kindLayerCount(k, L); ++j) fit(pz.aqKindList(k, L)(j), 1, nP);
    }
  for (std::int32_t Z = 1; Z <= nZ; ++Z) {
    fit(pz.aqZoneLayer(Z), 1, kMaxLayers);
    fit(pz.zoneParent(Z), -1, nZ);
    fit(pz.zoneDepth(Z), 0, nZ);
    for (std::int32_t k = 1; ok && k <= pz.zonePointCount(Z); ++k)
      fit(pz.zonePointList(pz.zonePointStart(Z) + k), 1, nP);
  }
  for (std::int32_t j = 1; j <= nP; ++j) {
    fit(pz.aqPointLayer(j), 1, kMaxLayers);
    fit(pz.aqPointKind(j), 1, kPropertyKinds);
  }
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t j = 1; ok && j <= mh.mhLayerCount(L); ++j) fit(mh.mhLayerList(L)(j), 1, nM);
  for (std::int32_t i = 1; i <= nM; ++i) fit(mh.mhSet(i), 0, nMZ);
  for (std::int32_t Z = 1; Z <= nMZ; ++Z)
    for (std::int32_t k = 1; ok && k <= mh.mhSetPointCount(Z); ++k)
      fit(mh.mhSetPointList(mh.mhSetPointStart(Z) + k), 1, nM);
  return ok;
}

}  // namespace

void AquiferRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace layers_msg;
  LayerTableData& lt = LayerTable;
  AquiferZonesData& az = AquiferZones;
  PropertyZonesData& pz = PropertyZones;
  MheadDataData& mh = MheadData;
  const bool reading = mode == 'I';

  // The counts are stored only once they fit their tables.
  std::int32_t nL = lt.layerCount, nZ = lt.zoneCount, nP = lt.pointCount, sides = lt.zoneVertexTotal;
  RecMove1(nL, unit, mode, status);
  if (reading && status == 0 && nL < 1) {
    Say(3, kRecNotSolution);
    status = -100;
    return;
  }
  if (!RecordCountFits(nL >= 1 ? nL : kMaxLayers + 1, kMaxLayers, status, -100,
                       std::string(kRecLayers1) + FmtI(nL, 4) + kRecLayers2,
                       std::string(kRecLayers3) + FmtI(kMaxLayers, 4) + kRecLayers4))
    return;
  RecMove1(nZ, unit, mode, status);
  RecMove1(nP, unit, mode, status);
  RecMove1(sides, unit, mode, status);
  if (!AquiferCountFits(nZ, kMaxZones, kRecZones, status)) return;
  if (!AquiferCountFits(nP, kMaxPropertyPoints, kRecPoints, status)) return;
  if (!AquiferCountFits(sides, kMaxSides, kRecSides, status)) return;
  lt.layerCount = nL;
  lt.zoneCount = nZ;
  lt.pointCount = nP;
  lt.zoneVertexTotal = sides;

  RecMove(lt.kindCount.begin(), kPropertyKinds, unit, mode, status);
  RecMove1(lt.zoneTolerance, unit, mode, status);
  RecMove1(pz.greatestDepth, unit, mode, status);
  for (std::int32_t L = 1; L <= nL; ++L) {
    for (std::int32_t k = 1; k <= kPropertyKinds; ++k) {
      RecMove1(lt.kindLayerCount(k, L), unit, mode, status);
      if (status == 0 && !RecordRowFits(lt.kindLayerCount(k, L), kMaxPropertyPoints, status)) return;
    }
    RecMove1(az.k(L), unit, mode, status);
    RecMove1(az.H(L), unit, mode, status);
    RecMove1(az.b(L), unit, mode, status);
    RecMove1(az.n(L), unit, mode, status);
    if (L < nL) RecMove1(az.s(L), unit, mode, status);
    for (std::int32_t j = 1; j <= nP; ++j)
      for (std::int32_t k = 1; k <= kPropertyKinds; ++k) RecMove1(pz.aqKindList(k, L)(j), unit, mode, status);
  }
  std::int32_t used = 0;  // entries of the flat zone point list taken by zones 1..Z-1
  for (std::int32_t Z = 1; Z <= nZ; ++Z) {
    RecMove1(pz.aqZonePolygon(Z), unit, mode, status);
    RecMove1(pz.aqZoneLayer(Z), unit, mode, status);
    if (reading) {
      RecMove(RowScratch.begin(), nP, unit, mode, status);
    } else {
      const std::int32_t count = pz.zonePointCount(Z);
      FlatRowOut(count > 0 ? &pz.zonePointList(pz.zonePointStart(Z) + 1) : RowScratch.begin(), count, nP, unit, mode,
                 status);
    }
    RecMove1(pz.zonePointCount(Z), unit, mode, status);
    if (status != 0) return;
    if (reading) {
      if (!RecordRowFits(pz.zonePointCount(Z), std::min(nP, kMaxPropertyPoints - used), status)) return;
      pz.zonePointStart(Z) = used;
      for (std::int32_t k = 1; k <= pz.zonePointCount(Z); ++k) pz.zonePointList(used + k) = RowScratch(k);
      used += pz.zonePointCount(Z);
    }
    RecMove1(pz.zoneParent(Z), unit, mode, status);
    RecMove1(pz.zoneDepth(Z), unit, mode, status);
    RecMove1(pz.zoneConstant(Z), unit, mode, status);
    RecMove1(pz.zoneK(Z), unit, mode, status);
    RecMove1(pz.zoneH(Z), unit, mode, status);
    RecMove1(pz.zoneB(Z), unit, mode, status);
    RecMove1(pz.zoneN(Z), unit, mode, status);
    RecMove1(pz.zonePosition(Z), unit, mode, status);
  }
  for (std::int32_t j = 1; j <= nP; ++j) {
    RecMove1(az.pointZone(j), unit, mode, status);
    RecMove1(pz.aqPointLayer(j), unit, mode, status);
    RecMove1(pz.aqPointKind(j), unit, mode, status);
    RecMove1(pz.aqPointValue(j), unit, mode, status);
    RecMove1(pz.aqPointPosition(j), unit, mode, status);
    RecLabel(az.pointLabel(j), unit, mode, status);
  }

  // Measured heads.
  std::int32_t nM = mh.mhCount, nMZ = mh.mhSetCount;
  RecMove1(nM, unit, mode, status);
  RecMove1(nMZ, unit, mode, status);
  if (!RecordRowFits(nM, kMaxMheadPoints, status)) return;
  if (!RecordRowFits(nMZ, kMaxMheadZones, status)) return;
  mh.mhCount = nM;
  mh.mhSetCount = nMZ;
  for (std::int32_t L = 1; L <= nL; ++L) {
    RecMove1(mh.mhLayerCount(L), unit, mode, status);
    if (!RecordRowFits(mh.mhLayerCount(L), kMaxMheadPoints, status)) return;
    RecMove(mh.mhLayerList(L).begin(), mh.mhLayerCount(L), unit, mode, status);
  }
  RecMove(mh.mhSet.begin(), nM, unit, mode, status);
  // nM zone polygons from the start of a table of kMaxMheadZones: entries beyond it travel as zeros.
  for (std::int32_t k = 1; k <= nM; ++k) RowScratch(k) = k <= kMaxMheadZones ? mh.mhSetPolygon(k) : 0;
  RecMove(RowScratch.begin(), nM, unit, mode, status);
  if (reading)
    for (std::int32_t k = 1; k <= std::min(nM, kMaxMheadZones); ++k) mh.mhSetPolygon(k) = RowScratch(k);
  RecMove(mh.mhSetLayer.begin(), nMZ, unit, mode, status);
  RecMove(mh.mhDelta.begin(), nM, unit, mode, status);
  RecMove(mh.mhHead.begin(), nM, unit, mode, status);
  RecMove(mh.mhCoefficient.begin(), nM, unit, mode, status);
  RecMove(mh.mhPosition.begin(), nM, unit, mode, status);
  for (std::int32_t j = 1; j <= nM; ++j) RecLabel(mh.mhLabel(j), unit, mode, status);
  RecMove(mh.mhSetConstant.begin(), nMZ, unit, mode, status);
  RecMove(mh.mhSetPointCount.begin(), nMZ, unit, mode, status);
  if (status != 0) return;
  used = 0;
  for (std::int32_t Z = 1; Z <= nMZ; ++Z) {
    const std::int32_t count = mh.mhSetPointCount(Z);
    if (!RecordRowFits(count, std::min(nM, kMaxMheadPoints - used), status)) return;
    if (reading) {
      RecMove(RowScratch.begin(), nM, unit, mode, status);
      mh.mhSetPointStart(Z) = used;
      for (std::int32_t k = 1; k <= count; ++k) mh.mhSetPointList(used + k) = RowScratch(k);
    } else {
      FlatRowOut(count > 0 ? &mh.mhSetPointList(mh.mhSetPointStart(Z) + 1) : RowScratch.begin(), count, nM, unit, mode,
                 status);
    }
    used += count;
  }
  RecMove1(pz.aqZoneConstantsOn, unit, mode, status);
  RecMove(AquiferSpareWords.begin(), 20, unit, mode, status);
  RecMove(lt.setFlag.begin(), nL, unit, mode, status);
  if (reading && status == 0) AquiferIndicesFit(status);
}

}  // namespace engine
