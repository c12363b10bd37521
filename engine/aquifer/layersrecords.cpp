// Layers, aquifer properties, zones, property points and measured heads as solution-file records.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/records.hpp"
#include "engine/model/state.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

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
// A property value out of its range: kRecKind + kRecOfLayer + I2 (or kRecOfPoint + I4) + kRecIs +
// 1PE13.5 (its blanks lead), then kRecInFile + the range + kRecAborted.
inline constexpr const char* kRecKind[4] = {"HYDRAULIC CONDUCTIVITY", "THICKNESS", "BASE ELEVATION", "POROSITY"};
inline constexpr const char* kRecOfLayer = " OF LAYER ";
inline constexpr const char* kRecOfPoint = " OF PROPERTY POINT ";
inline constexpr const char* kRecIs = record_msg::kIs;
inline constexpr const char* kRecInFile = record_msg::kInFile;
inline constexpr const char* kRecNotNegative = "MUST NOT BE BELOW 0";
inline constexpr const char* kRecPositive = record_msg::kPositive;
inline constexpr const char* kRecFraction = "MUST LIE ABOVE 0 AND NOT ABOVE 1";
inline constexpr const char* kRecFinite = record_msg::kFinite;
// A value of the range that single precision keeps only as 0 or a subnormal number.
inline constexpr const char* kRecSingle = record_msg::kTooSmall;
// The largest conductivity times the largest thickness of a layer: kRecTransmissivity + I2 + kRecIs +
// 1PE13.5, then kRecInFile + kRecBeyondSingle + kRecAborted.
inline constexpr const char* kRecTransmissivity = "+++TRANSMISSIVITY OF LAYER ";
inline constexpr const char* kRecBeyondSingle = record_msg::kBeyond;
inline constexpr const char* kRecAborted = record_msg::kAborted;
// The last solve's outcome as neither value written (0 solved, -1 no solution): kRecSolveWord1 + I11,
// then kRecSolveWord2.
inline constexpr const char* kRecSolveWord1 = "+++THE SOLVE OUTCOME READ FROM THE SOLUTION FILE IS ";
inline constexpr const char* kRecSolveWord2 = "AND NEITHER 0 (SOLVED) NOR -1 (NO SOLUTION); I/O ABORTED+++";
}  // namespace layers_msg

namespace {

// Words of the record that no routine uses; kept as read until the aquifer reset. Words 1-6 carry
// the zone doublets' settings and the last solve's outcome (ZoneDoubletWord).
Table1<std::int32_t, 20> AquiferSpareWords{};

// The zone doublets' settings in the record's unused words: word 1 kZoneWordsMark, word 2 AUTO (a
// truth value), 3 ORDE, 4 OVER, 5 how many doublets from the first are the zones' (-1: not a run
// from the first), 6 TRUE where the last solve ended without a solution. A file whose word 1 is
// not the mark (one written before these words: 0) carries none: it reads with the settings of a
// new model, as solved; one written before word 6 holds 0 there, solved as before.
constexpr std::int32_t kZoneWordsMark = 0x5A4F4E45;  // "ZONE"
enum ZoneDoubletWord : std::int32_t {
  kWordMark = 1,
  kWordAuto,
  kWordOrder,
  kWordOverspec,
  kWordZoneDoublets,
  kWordNoSolution
};

// Staging copies of the file read last (ZoneDoubletsRead, NoSolutionRead); live for the process,
// set by every read of the record.
std::int32_t zoneDoubletsRead = kZoneDoubletsNotCarried;
bool noSolutionRead = false;

// The number of doublets from the first that are the zones' made ones; -1 when they are not such a
// run.
std::int32_t ZoneDoubletRun() {
  const DoubletDataData& d = DoubletData;
  std::int32_t run = 0;
  while (run < d.dbCount && IsTrue(d.dbGenerated(run + 1))) ++run;
  for (std::int32_t n = run + 1; n <= d.dbCount; ++n)
    if (IsTrue(d.dbGenerated(n))) return -1;
  return run;
}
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

// The layer-wide values of the layers read and the values of the property points must be values
// the AQUIFER menu takes: the first that is not is named and the read fails.
bool AquiferValuesFit(std::int32_t& status) {
  using namespace layers_msg;
  const auto fits = [&status](std::int32_t kind, double value, bool inZone, const std::string& where) {
    if (kind < 1 || kind > kPropertyKinds) return true;
    const char* range = kind == kKindPorosity ? kRecFraction
                        : kind == kKindBase   ? kRecFinite
                        : inZone              ? kRecPositive
                                              : kRecNotNegative;
    // The rule typed values pass: a value above 0 kept in single precision is a normal single.
    const bool inRange = PropertyValueFits(kind, value, inZone);
    const bool single = kind == kKindBase || (kind == kKindPorosity || inZone ? SinglePositive(value)
                                                                                : SingleZeroOrPositive(value));
    if (inRange && !single) range = kRecSingle;
    return RecordValueFits(inRange && single, status,
                           std::string("+++") + kRecKind[kind - 1] + where + kRecIs + FmtE(value, 13, 5, 1),
                           std::string(kRecInFile) + range + kRecAborted);
  };
  const AquiferZonesData& az = AquiferZones;
  for (std::int32_t L = 1; L <= LayerTable.layerCount; ++L) {
    const std::string where = kRecOfLayer + FmtI(L, 2);
    if (!fits(kKindConductivity, az.k(L), false, where) || !fits(kKindThickness, az.H(L), false, where) ||
        !fits(kKindBase, az.b(L), false, where) || !fits(kKindPorosity, az.n(L), false, where))
      return false;
  }
  for (std::int32_t j = 1; j <= LayerTable.pointCount; ++j) {
    if (!fits(PropertyZones.aqPointKind(j), PropertyZones.aqPointValue(j), true, kRecOfPoint + FmtI(j, 4)))
      return false;
  }
  // As typed: every conductivity times every thickness of its layer (the largest of each decide) is
  // a finite single.
  for (std::int32_t L = 1; L <= LayerTable.layerCount; ++L) {
    double k = az.k(L), h = az.H(L);
    for (std::int32_t j = 1; j <= LayerTable.pointCount; ++j) {
      if (PropertyZones.aqPointLayer(j) != L) continue;
      if (PropertyZones.aqPointKind(j) == kKindConductivity) k = std::max(k, PropertyZones.aqPointValue(j));
      if (PropertyZones.aqPointKind(j) == kKindThickness) h = std::max(h, PropertyZones.aqPointValue(j));
    }
    if (!RecordValueFits(SingleFits(k * h), status,
                         Joined({kRecTransmissivity, FmtI(L, 2), kRecIs, FmtE(k * h, 13, 5, 1)}),
                         Joined({kRecInFile, kRecBeyondSingle, kRecAborted})))
      return false;
  }
  return true;
}

}  // namespace

void AqResetRecordWords() { ResetToLoaded(AquiferSpareWords); }

std::int32_t ZoneDoubletsRead() { return zoneDoubletsRead; }
bool NoSolutionRead() { return noSolutionRead; }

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
  if (reading) {
    RecMove(AquiferSpareWords.begin(), 20, unit, mode, status);
    zoneDoubletsRead = kZoneDoubletsNotCarried;
    noSolutionRead = false;
    if (status == 0 && AquiferSpareWords(kWordMark) == kZoneWordsMark) {
      // Only the two values written are an outcome: any other is damage, and the read fails.
      const std::int32_t outcome = AquiferSpareWords(kWordNoSolution);
      if (!RecordValueFits(outcome == kTrue || outcome == kFalse, status,
                           std::string(kRecSolveWord1) + FmtI(outcome, 11), kRecSolveWord2))
        return;
      noSolutionRead = IsTrue(outcome);
      SetAutoDoublets(ToLf(IsTrue(AquiferSpareWords(kWordAuto))));
      SetDoubletOrder(AquiferSpareWords(kWordOrder));
      SetDoubletOverspec(AquiferSpareWords(kWordOverspec));
      zoneDoubletsRead = AquiferSpareWords(kWordZoneDoublets);
    }
  } else {
    Table1<std::int32_t, 20> words = AquiferSpareWords;
    words(kWordMark) = kZoneWordsMark;
    words(kWordAuto) = AutoDoublets();
    words(kWordOrder) = DoubletOrder();
    words(kWordOverspec) = DoubletOverspec();
    words(kWordZoneDoublets) = ZoneDoubletRun();
    words(kWordNoSolution) = SolEndedWithoutSolution();
    RecMove(words.begin(), 20, unit, mode, status);
  }
  RecMove(lt.setFlag.begin(), nL, unit, mode, status);
  if (reading && status == 0 && AquiferIndicesFit(status)) AquiferValuesFit(status);
}

}  // namespace engine
