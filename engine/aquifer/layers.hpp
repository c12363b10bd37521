// Layers and layer defaults: the layer count, the layer-wide properties, the separating layers,
// the clamping of layer and boundary numbers, the stacking of the bases and the aquifer reset.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Layer queries
//   [SECTION] Input and menu
//   [SECTION] Check report
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kMaxLayers = 6;             // aquifer layers, stacked from the top
inline constexpr std::int32_t kMaxSeparatingLayers = 5;   // one between each pair of layers
inline constexpr std::int32_t kMaxZones = 300;            // property zones over all layers
inline constexpr std::int32_t kMaxPropertyPoints = 4000;  // property points over all layers
inline constexpr std::int32_t kPropertyKinds = 4;         // 1 k, 2 H, 3 base, 4 porosity

namespace layer_msg {
inline constexpr const char* kLayerTooSmall = "+++LAYER NUMBER MUST BE GREATER THAN 1; IT IS SET TO 1 NOW+++";
inline constexpr const char* kLayerTooLarge1 = "+++LAYER NUMBER MUST BE LESS THAN ";  // + I2 (7)
inline constexpr const char* kLayerTooLarge2 = ": IT IS SET TO ";                     // + I2 (6) + tail
inline constexpr const char* kLayerTooLargeTail = " NOW+++";
inline constexpr const char* kBoundaryTooSmall =
    "+++seperating boundary number must be greater than 1; it is set to 1 now+++";
inline constexpr const char* kBoundaryTooLarge1 = "+++seperating boundary number must be less than ";  // + I3
inline constexpr const char* kBoundaryTooLarge2 = "  ;it is set to ";                                   // + I3
inline constexpr const char* kBoundaryTooLargeTail = " now+++";
inline constexpr const char* kClampTooSmall = "+++layer number must be greater than 1; it is set to 1now+++";
inline constexpr const char* kClampTooLarge1 = "+++layer number must be less than ";  // + I3 (7)
inline constexpr const char* kClampTooLarge2 = "; it is set to ";                     // + I3 (6)
inline constexpr const char* kClampTooLargeTail = " now+++";
inline constexpr const char* kAddLayer1 = "YOU ARE ATTEMPTING TO ADD A NEW LAYER (NUMBER ";  // + I2
inline constexpr const char* kAddLayer2 = ") TO THE MODEL...";
inline constexpr const char* kLayerChanged1 = "LAYER CHANGED TO ";  // + I2
inline constexpr const char* kLayerChanged2 = "; PLEASE SPECIFY PROPERTIES FOR THIS NEW LAYER IN THE";
inline constexpr const char* kLayerChanged3 = "AQUIFER AND REFERENCE MODULES";
// A layer made again takes back the elements an aquifer reset kept out (error channel, wrapped):
// kTakenBack1 + "LAYER n TAKES" or "LAYERS n TO m TAKE" + kTakenBack2 + what (e.g. "3 WELLS") + kTakenBack3.
inline constexpr const char* kTakenBack1 = "+++";
inline constexpr const char* kTakenBack2 = " BACK THE ELEMENTS KEPT OUT SINCE THE AQUIFER RESET: ";
inline constexpr const char* kTakenBack3 = "+++";
inline constexpr const char* kLayerCancelled = "LAYER CHANGE CANCELLED, ACTIVE AQUIFER RESTORED TO LAYER ";  // + I2
}  // namespace layer_msg

// [SECTION] Tables
struct LayerTableData {
  std::int32_t layerCount = 1;          // 1..6; only grows between resets
  double sepPorosity = 0.3f;            // default porosity of the separating layers (single value 0.3)
  std::int32_t contourCount = 0;        // AQUIFER menu's counter of entered zone contours
  // Zone bookkeeping (the zones and property points share this table).
  std::int32_t zoneCount = 0;
  std::int32_t pointCount = 0;
  Table1<std::int32_t, kPropertyKinds> kindCount{};             // property points per kind
  double zoneTolerance = 1e-5;                                  // inside tests against zone polygons
  std::int32_t zoneVertexTotal = 0;                             // vertices of all zone polygons
  Table2<std::int32_t, kPropertyKinds, kMaxLayers> kindLayerCount{};  // points per kind and layer
  Table1<Lf, kMaxLayers> setFlag{};                             // TRUE once the layer's properties are entered
};
// Tables and settings of aquifer/layers.cpp; lives for the process; reset by AqReset (model reset,
// AQUIFER RESE).
extern LayerTableData LayerTable;

struct AquiferZonesData {
  // Layer-wide values, layers 1..6 (double precision).
  Table1<double, kMaxLayers> k{};  // hydraulic conductivity
  Table1<double, kMaxLayers> H{};  // saturated thickness when confined
  Table1<double, kMaxLayers> b{};  // base elevation
  Table1<double, kMaxLayers> n{};  // porosity
  Table1<double, kMaxSeparatingLayers> s{};  // thickness of the separating layer under layer i
  // Property points: the zone each applies to and its label.
  Table1<std::int32_t, kMaxPropertyPoints> pointZone{};
  Table1<Text<16>, kMaxPropertyPoints> pointLabel{};
};
// Tables and settings of aquifer/layers.cpp; lives for the process; reset by AqReset, partly by
// AqClearZones.
extern AquiferZonesData AquiferZones;

// [SECTION] Reset
// The model reset and AQUIFER RESE: every slot of LayerTable, AquiferZones, PropertyZones, the
// measured heads and the record's unused words back to its start; the layer-wide defaults (k 1,
// H 10, n 0.3, separating thickness 1) with the bases stacked from 0.
void AqReset();
// The words of the solution record that no routine uses, back to what a new program writes.
void AqResetRecordWords();
// After AQUIFER RESE of a stack of `layers`: the elements of its lower layers wait out of the model,
// and a layer count that grows to hold them again says which come back (CheckLayerNumber).
void AqKeepElementsOut(std::int32_t layers);
// The stack whose lower layers' elements wait out of the model; 0 when none wait.
std::int32_t AqKeptOutStack();

// [SECTION] Layer queries
std::int32_t AquitardCount();
// n clamped to 1..6 (message on channel 3 when clamped); raises the layer count to the result.
std::int32_t CheckLayerNumber(std::int32_t n);
// j clamped to 1..5 (message when clamped); a valid j raises the layer count to j + 1.
std::int32_t CheckBoundaryNumber(std::int32_t j);
// Raises the layer count to `count` (nothing when it holds as many): the next solve starts again
// from the reference points, and the elements an aquifer reset kept out of the new layers come
// back, said.
void RaiseLayerCount(std::int32_t count);
// n clamped to 1..6 (message when clamped); the layer count is not changed.
std::int32_t ClampLayerNumber(std::int32_t n);
float LayerCond(std::int32_t i);
float LayerThickness(std::int32_t i);
float LayerBase(std::int32_t i);
float LayerPorosity(std::int32_t i);
Lf LfAqSet(std::int32_t i);
// b(i+1) = b(i) - H(i+1) - s(i), i = 1..5, whatever the layer count.
void StackLayerBases();

// [SECTION] Input and menu
// The active layer.
// Command form: may ask before adding a layer; layer becomes the layer active afterwards.
void ChangeLayer(std::int32_t& layer);

// [SECTION] Check report (engine/check/aquifercheck.cpp)
// The aquifer check: the layers' global properties, the zones' property points by polygon key and
// the relation of two polygons. Starts at the lowest layer; returns at RETU.
void AquiferCheck();

namespace aquifercheck_msg {
inline constexpr const char* kPrompt = "check#aqui#";
inline constexpr const char* kKeywords = "SUMM POLY LAYE GLOB TEST RETU $";
inline constexpr const char* kIllegalCommand = "+++illegal command in aquifer-check++";
inline constexpr const char* kIllegalParameters = "+++illegal or missing parameters in aquifer-check+++";
inline constexpr const char* kNotFound1 = "+++POLYGON WITH KEY ";  // + A32 + kNotFound2
inline constexpr const char* kNotFound2 = " NOT FOUND+++";
// Banner: kBanner1 + layer (I4) + kBanner1Tail; then kBanner2 (which names AVTHICK, no command,
// and not TEST, which is one).
inline constexpr const char* kBanner1 = "\\\\\\  MODULE=CHECK; LAYER=";
inline constexpr const char* kBanner1Tail = "   LEVEL=2    ROUTINE=AQUIFER CHECK     ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<POLYGON>(KEY)<GLOBAL><AVTHICK><RETURN>";
inline constexpr const char* kSummary[3] = {
    "AQUIFER SUMMARY:",
    "GLOBAL PROPERTIES:",
    "LAYER BASE ELEV.   THICKNESS    HYDR. COND.  POROSITY",
};
inline constexpr const char* kCounts[5] = {
    "TOTAL NUMBER OF POLYGONS: ",
    "NR OF DOMAINS WITH HYDRAULIC CONDUCTIVITY DEFINED: ",
    "NR OF DOMAINS WITH THICKNESS DEFINED:              ",
    "NR OF DOMAINS WITH BASE ELEVATION DEFINED:         ",
    "NR OF DOMAINS WITH POROSITY DEFINED:               ",
};
inline constexpr const char* kGlobal1 = "GLOBAL PROPERTIES FOR LAYER ";  // + I4
inline constexpr const char* kGlobal2 = "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY";
inline constexpr const char* kPolyNr = "POLY NR ";  // + I4 + kind text + D13.5 + A32
inline constexpr const char* kKindText[4] = {" HYDR. COND. ", " THICKNESS   ", " BASE ELEV.  ", " POROSITY    "};
// TEST: kPolygon + I6 + kInside / kIntersects + I6; or kPolygons + I6 + kAnd + I6 + kNoCommon.
inline constexpr const char* kPolygon = "polygon ";
inline constexpr const char* kInside = " inside polygon ";
inline constexpr const char* kIntersects = " intersects with polygon ";
inline constexpr const char* kPolygons = "polygons ";
inline constexpr const char* kAnd = " and ";
inline constexpr const char* kNoCommon = " have no common points";
}  // namespace aquifercheck_msg

// [SECTION] Draw and records
// The solution-file records of the layers, aquifer properties, zones, property points and measured
// heads (mode 'I' reads, ')' writes). Counts beyond their tables stop the transfer (status -100 for
// the layers, -2 otherwise).
// The record carries the zone doublets' settings (AQUI AUTO, ORDE, OVER; read, they are the front
// end's again) and which doublets are the zones'.
void AquiferRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// How many doublets, from the first, the record read last names as the zones'; -1 where they are no
// such run, kZoneDoubletsNotCarried for a file written before the record carried them (the zones'
// doublets are then found along their sides).
inline constexpr std::int32_t kZoneDoubletsNotCarried = -2;
std::int32_t ZoneDoubletsRead();
// True where the record read last says that the last solve of its model ended without a solution.
bool NoSolutionRead();

// [SECTION] Front-end accessors
void AqClearZones();
std::int32_t LayerCount();
std::int32_t MaxLayers();
// Front-end form: asks only when ask is TRUE, tells the front end only when notify is TRUE.
void SetActiveLayer(std::int32_t& layer, Lf ask, Lf notify);

}  // namespace engine
