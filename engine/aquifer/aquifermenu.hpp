// The AQUIFER module of the command language and the aquifer accessors of the front end: the
// layer-wide properties of the layers, property points on zone polygons, the system base,
// measured heads and the settings of the generated zone doublets; the separating-layer check that
// closes every change of the aquifer.
//
// The tables are LayerTable and AquiferZones (layers.hpp), PropertyZones (zones.hpp) and MheadData
// (mhead.hpp); the drawing and layout records of the zones and points are in zonedraw.hpp.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Input and menu
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kMaxContours = 300;        // POLY commands accepted (zones: kMaxZones)
inline constexpr std::int32_t kMaxZoneVertices = 5000;   // vertices of a zone polygon
inline constexpr std::int32_t kAquiferMheadPoints = 4000;  // measured-head points (MheadData's limit)

namespace aquifer_msg {
inline constexpr const char* kPrompt = "aqui#";
inline constexpr const char* kKeywords =
    "LAYE POLY BASE PERM THIC PORO HELP RETU RESE SYSB GLOB MHEA DELT SOLV COMM ORDE OVER AUTO $";
inline constexpr const char* kHelpFile = "MlAqIn.hlp";
inline constexpr const char* kIllegalOrMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++";
inline constexpr const char* kIllegalCommand = "+++ ILLEGAL COMMAND IN AQUIFER +++";
inline constexpr const char* kBanner1 = "\\\\\\  MODULE=AQUIFER; LAYER=";  // + I4 (menu layer)
inline constexpr const char* kBanner1Tail = "    LEVEL=1    ROUTINE=INPUT             ///";
inline constexpr const char* kBanner2 = "<LAYER>(NUMBER)<POLYGON>(KEY)<PERMEABILITY>(X,Y,K)<THICKNESS>(X,Y,H)";
inline constexpr const char* kBanner3 = "<BASE>(X,Y,B)<SYSBASE>(ELEVATION)<POROSITY>(X,Y,N)<MHEAD><DELTA><HELP>";
inline constexpr const char* kBanner4 = "<ORDER>(N)<OVERSPEC>(N)<AUTO>(<ON>/<OFF>)<SOLVE>(<ON>/<OFF>)<RESET><RETURN>";
// POLY (error channel).
inline constexpr const char* kTooManyContours1 = "+++MAXIMUM NUMBER OF CONTOURS ";  // + I4 (300)
inline constexpr const char* kTooManyContours2 = " EXCEEDED+++";
inline constexpr const char* kKeyNotFound1 = "+++POLYGON WITH KEY ";  // + key in 32 columns
inline constexpr const char* kKeyNotFound2 = " NOT FOUND+++";
inline constexpr const char* kTooManySides1 = "+++THE MAXIMUM NUMBER OF SIDES, ";  // + I4 (5000)
inline constexpr const char* kTooManySides2 = " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++";
// Property points (error channel).
inline constexpr const char* kTooManyPoints1 = "+++NUMBER OF DATA POINTS EXCEEDS MAX. (";  // + I4 (4000)
inline constexpr const char* kTooManyPoints2 = "); LAST ENTRY VOID +++";
// MHEA.
// PERM, THIC, BASE or PORO with more words than its value while no polygon is current, after the
// line's name (SayLineRefusal).
inline constexpr const char* kLayerValueOneWord = " TAKES ONE NUMBER: NO POLYGON CURRENT; NOT TAKEN+++";
// A property point that no zone takes, after the line's name (SayLineRefusal): kPoint + x, y +
// kOutsideInForce + the polygon in force (BnName) + kOfLayer + I2 + kInForceTail (a zone chosen by a
// POLY of this visit does not hold it); kPoint + x, y + kInNoZone + I2 + kPolygonInForce + polygon
// + kNotTaken (no zone of the layer holds it); kPoint + x, y + kInZones + polygons (", ") + kOfLayer
// + I2 + kChooseOne (several zones of the layer hold it).
inline constexpr const char* kPoint = ": POINT ";
inline constexpr const char* kOutsideInForce = " LIES OUTSIDE THE ZONE OF POLYGON ";
inline constexpr const char* kOfLayer = " OF LAYER ";
inline constexpr const char* kInForceTail = ", THE ZONE IN FORCE; NOT TAKEN+++";
inline constexpr const char* kInNoZone = " LIES IN NO ZONE OF LAYER ";
inline constexpr const char* kPolygonInForce = " (POLYGON IN FORCE ";
inline constexpr const char* kNotTaken = "); NOT TAKEN+++";
inline constexpr const char* kInZones = " LIES IN THE ZONES OF POLYGONS ";
inline constexpr const char* kChooseOne = "; CHOOSE ONE WITH POLY; NOT TAKEN+++";
inline constexpr const char* kPolygonFirst = "+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS COMMAND+++";
inline constexpr const char* kMheadBanner1 = "\\\\\\  Module=AQUIFER; Layer=";  // + I4 (menu layer)
inline constexpr const char* kMheadBanner1Tail = "    Level=1    Routine=measured head     ///";
inline constexpr const char* kMheadBanner2 = "(X,Y,HEAD)[DELTA][[LABEL]]<COMMAND>";
inline constexpr const char* kMheadBadLine = "+++ILLEGAL OR MISSING PARAMETERS IN AQUIFER+++";
inline constexpr const char* kNoPointsEntered = "+++NO POINTS WERE ENTERED, PROCESSING ABORTED+++";
inline constexpr const char* kTooManyMheadSets1 = "+++MAXIMUM NUMBER OF MEASURED-HEAD ZONES, ";  // + I4 (100)
inline constexpr const char* kTooManyMheadSets2 = " EXCEEDED+++";
// MHEA on a polygon and layer that hold a measured-head set: kMheadAgain1 + BnName + kMheadAgain2 +
// the layer + kMheadAgain3 + the points + kMheadAgain4.
inline constexpr const char* kMheadAgain1 = "POLYGON ";
inline constexpr const char* kMheadAgain2 = ", LAYER ";
inline constexpr const char* kMheadAgain3 = ", HOLDS ";
inline constexpr const char* kMheadAgain4 = " MEASURED HEADS: THOSE TYPED NOW JOIN THEM";
// LayerBaseCheck (error channel; + I2 layers, 1PE13.5 values).
inline constexpr const char* kNegativeSeparation = "NEGATIVE THICKNESS OF SEPARATING BOUNDARY FOUND BETWEEN";
inline constexpr const char* kAquifer = "AQUIFER ";
inline constexpr const char* kWithBaseAt = " WITH BASE AT ";
inline constexpr const char* kAnd = " AND";
inline constexpr const char* kAndThickness = " AND THICKNESS ";
inline constexpr const char* kNegativeSeparationLower = "Negative thickness of separating boundary found between";
inline constexpr const char* kAquiferLower = "aquifer ";
inline constexpr const char* kWithBaseAtLower = " with base at ";
inline constexpr const char* kAndLower = " and";
inline constexpr const char* kAndThicknessLower = " and thickness ";
inline constexpr const char* kEndLower = ".";
// Front-end accessors beyond the tables' limits (error channel).
inline constexpr const char* kTooManyZones1 = "+++MAXIMUM NUMBER OF ZONES, ";  // + I4 (300)
inline constexpr const char* kTooManyZones2 = " EXCEEDED; ENTRY VOID+++";
// RESE of a stack of layers: what the layers that go hold is kept out of the model, said (error
// channel, wrapped): kKeptOut1 + what (e.g. "3 WELLS") + kKeptOut2.
inline constexpr const char* kKeptOut1 =
    "+++THE ELEMENTS OF THE LAYERS BELOW LAYER 1 ARE KEPT OUT OF THE MODEL UNTIL THEIR LAYERS ARE MADE AGAIN (LAYE): ";
inline constexpr const char* kKeptOut2 = "+++";
}  // namespace aquifer_msg

// Keyword indexes of the AQUIFER table.
enum AquiferKeywordIndex : std::int32_t {
  kAqLayer = 1,
  kAqPoly,
  kAqBase,
  kAqPerm,
  kAqThick,
  kAqPoro,
  kAqHelp,
  kAqReturn,
  kAqReset,
  kAqSysBase,
  kAqGlobal,
  kAqMhead,
  kAqDelta,
  kAqSolve,
  kAqComment,
  kAqOrder,
  kAqOverspec,
  kAqAuto,
};

// [SECTION] Tables
struct AquiferMenuStateData {
  std::int32_t menuLayer = 1;        // layer of the menu's commands (the active layer at entry)
  double delta = 0.0;                // delta of the next measured-head points
  double aqSystemBase = 0.0;         // base of the lowest layer after RETU, once SYSB was given
  Lf aqSystemBaseGiven = kFalse;     // set by SYSB; cleared by the model reset
  std::int32_t seenContours = 0;     // contour count when the current zone was opened
  std::int32_t aqCurrentPolygon = 0;  // polygon of the zone being entered; 0: layer-wide values
  bool polygonChosen = false;        // a POLY (or GLOB: the whole layer) of this visit chose aqCurrentPolygon
  Lf aqChanged = kFalse;             // the AQUIFER changed flag
  std::int32_t aqChangedCount = 0;   // property points when the flag was last set
};
// Menu state of AQUIFER, read also by the tests; lives for the process. The current polygon returns
// to 0 with RESE, POLYGON RESE and whenever no contour is counted (the contour count returns to 0
// with AqReset). A property point goes to the zone of the polygon chosen in the visit, which must
// hold it; without a choice in the visit, to the one zone of the menu layer that holds it.
extern AquiferMenuStateData AquiferMenuState;
// The model reset's part of the menu: SYSB no longer moves the bases of the model typed next; the
// zone doublets' settings (AUTO, ORDE, OVER, held by the front end) back to those of a new program.
void AqResetMenuModes();

// [SECTION] Input and menu
// The AQUIFER module, with the main menu's system matrix, its storage dimension, the solve
// workspace and its length; returns at RETU.
void AquiferMenu(double* matrix, std::int32_t& dimension, double* work, std::int32_t& workLength);

// [SECTION] Front-end accessors (layers from 1, 64-bit reals; positions in map coordinates)
// Stores the layer-wide values and the set flag of the layer (brought into 1..6 with its message,
// which raises the layer count).
void AqPutLayer(std::int32_t layer, double base, double conductivity, double thickness, double porosity, Lf setFlag);
// The values AqPutLayer stores; nothing is written for a layer outside 1..6.
void AqGetLayer(std::int32_t layer, double& base, double& conductivity, double& thickness, double& porosity,
                Lf& setFlag);
Lf AqChanged();
void AqSetChanged(Lf changed);
std::int32_t AqNumProperties();
// Measured-head points entered (MHEA), of every layer.
std::int32_t AqNumMeasuredHeads();
// Measured-head point i, over the layers in turn, each layer's in entry order (map coordinates): its
// layer, point, the polygon of its zone (0: the whole layer) and label as 16 character codes. False
// when there is no point i.
bool AqGetMeasuredHead(std::int32_t i, std::int32_t& layer, std::complex<double>& point, std::int32_t& polygon,
                       std::int32_t* label, std::int32_t& length);
void AqPropertyPoint(std::complex<double>& position, std::int32_t i);
std::int32_t AqPropertyLayer(std::int32_t i);
// Polygon of the zone of point i.
std::int32_t AqPropertyPolygon(std::int32_t i);
void AqGetProperty(std::int32_t& kind, std::int32_t& layer, std::int32_t& polygon, std::int32_t i, double& value,
                   std::complex<double>& position);
// The new zone's number; with AqMaxZones zones already, 0 and a framed message (nothing stored).
std::int32_t AqAddZone(std::int32_t layer, std::int32_t polygon);
// Appends a point to the list of its kind and layer (a kind outside 1..4 is kept in no list).
// With AqMaxProperties points already, or a layer outside 1..6, nothing is stored (framed message
// for the full table).
void AqAddProperty(std::int32_t kind, std::int32_t layer, std::int32_t zone, double value,
                   std::complex<double> position);
// The layer's conductivity, thickness, base and porosity at a point in map coordinates.
void ZonePropsAtMap(std::int32_t layer, std::complex<double> z, double& k, double& H, double& b, double& n);
std::int32_t AqMaxProperties();
std::int32_t AqMaxZones();
// Largest number of vertices of a zone polygon (5000).
std::int32_t AqMaxZoneVertices();
// Recomputes the separating thicknesses from the bases; FALSE at the first negative one.
Lf LayerBaseCheck(Lf markSet, Lf message);

}  // namespace engine
