// The varel module's own header: its tables, settings and menu state, the kernels and set-up of
// the field, the check's state and the message catalogs. Included by the files of this directory,
// the module's check report (engine/check/varelcheck.cpp) and tests; every other caller goes
// through the face, engine/varel/varel.hpp.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Check report
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <string_view>

#include "engine/varel/varel.hpp"

namespace engine {

// [SECTION] Limits and messages
namespace varel_msg {
inline constexpr const char* kPrompt = "varel#";
inline constexpr const char* kHelpFile = "MlVaIn.hlp";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN VAREL+++";
inline constexpr const char* kIllegalOrMissing = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL+++";
inline constexpr const char* kKeywords1 = "GIVE RESI MRES LEAK HELP RMLT FTER DRAW RETU RESE COMM BOTT TOP LKUP THIC PORO LAYE SBFA $";
inline constexpr const char* kKeywords2 = "POLY FAR TERM ROOT FCTE CFAR ZMFA NODE DELT FZMT APPR APTE OVER EXTR EXAC PARE PUTA STOR $";
// The banner's lines: each form's, the lines both share, and the two that follow the exact form's.
inline constexpr const char* kBannerHead = "\\\\\\  Module=VAREL ELEMENT; Layer=";  // + I4 + a form's tail
inline constexpr const char* kBannerApproximate = " Level=1, Routine:INPUT APPROXIMATE ///";
inline constexpr const char* kBannerExact = "       Level=1   Routine:INPUT      ///";
inline constexpr const char* kBannerGiven =
    "<GIVEN>[<POLY>/<CONSTANT>[<POLY>]]<LEAK>[POLY]<RESISTANCE>[POLY]<MRES>[POLY]";
inline constexpr const char* kBannerStorage = "<STORAGEVAREL>[POLY]<PUTAT><POLYGON>[/KEY]";
inline constexpr const char* kBannerDraw = "<DRAW>[<GIVEN>/<RESIS>/<MRES>/<LEAK>/<STORAGE>/<ON>/<OFF>]";
inline constexpr const char* kBannerDrawWhich = "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]";
inline constexpr const char* kBannerApproximate1 = "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)[<LRES>/<RRES>]<HELP>";
inline constexpr const char* kBannerApproximate4 = "<APTERMS>(N)<OVERFOLD>(N)<FAR>(FACTOR)<FTERMS>(N)NODETOL>[TOL]";
inline constexpr const char* kBannerApproximate5 = "<THICKNESS>(H)<POROSITY>(n)<HELP><RESET><RETURN>";
inline constexpr const char* kBannerExact1 = "<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)[<LRES>/<RRES>]<ROOT>(Y1,Y2)";
inline constexpr const char* kBannerExactGiven =
    "<GIVEN>[<POLY>/<CONSTANT>[<POLY>]]<LEAK>[POLY]<RESISTANCE>[<POLY]<MRES>[POLY]";
inline constexpr const char* kBannerExact4 = "<THICKNESS>(H)<POROSITY>(n)<HELP><FAR>(R)<ZMFAR>(R)";
inline constexpr const char* kBannerExact5 = "<CFAR>(NDIST)<TERMSLI2S>(N)<RESET><RETURN><FTERMS>(N)<FCTERMS>(N)<DMLTOL>(R)";
inline constexpr const char* kBannerExact9 = "<FZMTERMS>(N)<NODETOL>[TOL]";
inline constexpr const char* kBannerExact10 = "<APPROXIMATE><EXACT>";
// The commands that take words and no banner line lists, as a banner lists them.
inline constexpr const char* kWordTakers = "<EXTR.>(<ON>/<OFF>)<PARE.>(<ON>/<OFF>)";
// Every line of both forms: the names the menu's commands go by among data lines.
inline constexpr std::string_view kBannerNames[] = {
    kBannerApproximate1, kBannerGiven, kBannerStorage, kBannerApproximate4, kBannerApproximate5, kBannerDraw,
    kBannerDrawWhich, kBannerExact1, kBannerExact4, kBannerExact5, kBannerExact9, kBannerExact10, kWordTakers};
// Range test of the testing setters: kOverflow1 + table name + kOverflow2.
inline constexpr const char* kOverflow1 = "+++Maximum size for variable \"";
inline constexpr const char* kOverflow2 = "\" exceeded+++";
// Menu.
inline constexpr const char* kFterLimit = "+++THE MAXIMUM NUMBER OF TERMS IN THE FAR FIELD IS ";  // + I6 (50) + "+++"
inline constexpr const char* kFcteLimit1 = "+++THE MAXIMUM NUMBER OF TERMS IN THE FAR-FIELD EXPANSION OF    THE CONSTANT";
inline constexpr const char* kFcteLimit2 = "   COMPONENT IS ";  // + I6 (50)
inline constexpr const char* kLkupOn = "LEAKY ELEMENTS WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER";
inline constexpr const char* kLkupOff = "LEAKY ELEMENTS WILL BE ENTERED AT THE LOWER BOUNDARY OF THE AQUIFER";
inline constexpr const char* kNodeTolerance = "TOLERANCE FOR NODES AS FRACTION OF LENGTH OF SIDE";  // + 1PE13.5
inline constexpr const char* kParEstDensity = "+++PARAMETER ESTIMATION IS NOT SUPPORTED FOR VARIABLE DENSITY FLOW+++";
inline constexpr const char* kParEstKind = "+++PARAMETER ESTIMATION IS NOT SUPPORTED FOR THIS TYPE OF ELEMENT+++";
inline constexpr const char* kNoPolygon = "+++A POLYGON MUST BE ENTERED PRIOR TO THIS COMMAND+++";
// Contours, keys and sides of the polygon: contour_msg (engine/aquifer/polygon.hpp).
// The sides of all contours together (checked when a contour is made): kPolygonSides1 + I6 (4500) + 2.
inline constexpr const char* kPolygonSides1 = "+++THE MAXIMUM NUMBER OF POLYGON SIDES, ";
inline constexpr const char* kPolygonSides2 = " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++";
inline constexpr const char* kLoneGiven1 = "+++ELEMENTS OF GIVEN STRENGTH MUST HAVE MORE THAN 1 CONTROL POINT";
inline constexpr const char* kLoneGiven2 = "THIS ENTRY HAS BEEN IGNORED+++";
inline constexpr const char* kLeakyTop1 = "+++THE CURRENT LAYER NUMBER IS 1; LEAKY ELEMENTS CAN BE ONLY AT THE BOTTOM";
inline constexpr const char* kLeakyTop2 = "   ELEMENTS WILL BE ENTERED AT THE BOTTOM+++";
inline constexpr const char* kLeakyBottom1a = "+++THE CURRENT LAYER NUMBER IS ";  // + I4 (6)
inline constexpr const char* kLeakyBottom1b = "; LEAKY ELEMENTS CAN BE ONLY AT THE TOP";
inline constexpr const char* kLeakyBottom2 = "   ELEMENTS WILL BE ENTERED AT THE TOP+++";
inline constexpr const char* kStorageTop = "+++STORAGE VARELS ARE ALWAYS ON TOP+++";
inline constexpr const char* kDrawDisabled = "DRAWING OF VAREL ELEMENTS DISABLED";
// Element input.
inline constexpr const char* kPolygons1 = "+++THE MAXIMUM NUMBER OF POLYGONS, ";  // + I4 (300)
inline constexpr const char* kPolygons2 = " HAS BEEN EXCEEDED; THE 'ENTRY IS VOID+++";
inline constexpr const char* kElements1 = "+++NUMBER OF ELEMENTS EXCEEDS MAX. (";  // + I6 (2000)
inline constexpr const char* kElements2 = "); LAST ENTRY VOID +++";
inline constexpr const char* kVarelSides1 = "+++THE MAXIMUM VALUE OF THE SUM OF THE PRODUCTS FOR EACH 'POLYGON  OF THE";
inline constexpr const char* kVarelSides2 = "NUMBER OF CONTROL POINTS AND THE NUMBER OF SIDES, WHICH IS ";  // + I8
inline constexpr const char* kVarelSides3 = "IS EXCEEDED. THE LAST ENTRY IS VOID+++";
inline constexpr const char* kOutside1 = "+++CONTROL POINT OF VAREL ELEMENT OUTSIDE BOUNDARY ";
inline constexpr const char* kOutside2 = "   LAST ENTRY VOID+++";
inline constexpr const char* kResistivities1 = "+++YOU MUST ENTER RESISTIVITIES FIRST FOR THIS ELEMENT; PLEASE";
inline constexpr const char* kResistivities2 = "   ENTER THE MODULE AQUITARD FOR THAT PURPOSE+++";
// At a solve, a varel that takes its resistance from the aquitard finds none: line 1 + I6, then
// kResistivities2.
inline constexpr const char* kNoResistance1 = "+++NO RESISTIVITY IN THE AQUITARD DATA FOR VAREL ELEMENT ";
inline constexpr const char* kNoResistance2 = "; PLEASE";
inline constexpr const char* kParEstPoints1 = "+++THE MAXIMUM NUMBER OF PARAMETER ESTIMATION POINTS ";  // + I4 (500)
inline constexpr const char* kParEstPoints2 = "HAS BEEN EXCEEDED; THE ENTRY IS VOID+++";
inline constexpr const char* kNoSteps = "+++THE NUMBER OF TIMESTEPS NEEDS TO BE ENTERED FROM THE MAIN MENU FIRST+++";
inline constexpr const char* kStepLine1 = "TIME STEP NR ";  // + I6 + kStepLine2
inline constexpr const char* kStepLine2 = " SPECIFIC YIELD,EXTRACTION RATE";
// A command at a step line ends the storage varel (cmdline_msg::kUnfinished1..3): kUnfinished, and
// kUnfinishedLines1 + the lines typed + kUnfinishedLines2.
inline constexpr const char* kUnfinished = "STORAGE VAREL";
inline constexpr const char* kUnfinishedLines1 = "ITS ";
inline constexpr const char* kUnfinishedLines2 = " LINES";
inline constexpr const char* kStorageData1 = "+++INSUFFICIENT DATA ENTERED FOR STORAGE ELEMENT AT ";
inline constexpr const char* kStorageData2 = "; ENTRIES FOR ";  // after x, y (1PD13.5 each); + I6 + kStorageData3
inline constexpr const char* kStorageData3 = " TIMESTEPS ARE MISSING";
inline constexpr const char* kStorageData4 = "ELEMENT DISCARDED+++";
// Limits the entry routines check beyond the ones above (one line each, nothing is stored).
inline constexpr const char* kConstFull1 = "+++NUMBER OF GIVEN-CONSTANT ELEMENTS EXCEEDS MAX. (";  // + I6 (300)
inline constexpr const char* kStorageFull1 = "+++NUMBER OF STORAGE ELEMENTS EXCEEDS MAX. (";     // + I6 (1000)
inline constexpr const char* kStepsFull1 = "+++NUMBER OF TIME STEPS EXCEEDS MAX. (";             // + I6 (75)
inline constexpr const char* kNegativeTerms = "+++A NUMBER OF TERMS CANNOT BE NEGATIVE; NOT TAKEN+++";
inline constexpr const char* kMismatch =
    "+++LAYER, SIDE OR KIND DIFFERS FROM THAT OF THE POLYGON; LAST ENTRY VOID+++";
// The front end's add of an element or polygon beyond a limit or with a number out of range.
inline constexpr const char* kAddRefused = "+++VAREL ELEMENT OR POLYGON OUT OF RANGE OR BEYOND A LIMIT; NOT STORED+++";
// Allocation of the unit coefficient arrays (error channel, two lines).
inline constexpr const char* kNoStorage1 = "+++error: required storage could not be allocated";
inline constexpr const char* kNoStorage2 = "insufficient memory+++";
// Set-up (error channel).
inline constexpr const char* kSetupSides1 = "+++the total number of sides is larger than the maximum of ";
// second line: I8 (4500) + "+++"
inline constexpr const char* kSetupVarelSides1 =
    "+++the product of the number of control points per polygon and the number";
inline constexpr const char* kSetupVarelSides2 = "   of sides summed over all polygons is larger than the maximum of";
// third line: "  " + I8 (45000) + "+++"
inline constexpr const char* kNoVarelMemory = "+++insufficient memory to store all requested varels+++";
// Local solves.
inline constexpr const char* kMaxEqs1 = "+++maximum number of varel eqs, ";  // + I6 + kMaxEqs2
inline constexpr const char* kMaxEqs2 = " exceeded+++";
inline constexpr const char* kSolvingGiven = "solving for given varel strengths; ";  // + I6 + kEquations
inline constexpr const char* kSolvingStorage = "solving for given storage varel strengths; ";
inline constexpr const char* kEquations = " equations";
// After the elimination's own line, when a contour's strengths could not be solved.
inline constexpr const char* kFitFailed =
    "+++varel strengths not solved (points at one place?); previous ones kept+++";
// Equations (error channel) and the accuracy check (message channel: the kind, then the ratio
// 1PD13.5 after its text), in the order resistance, multi-resistance, leaky, storage.
inline constexpr const char* kRhoZero = "+++Error constructing equations for varel elements; rho=0+++";
inline constexpr const char* kCheckKind[4] = {"resistance ml-elements with given head:",
                                              "multi-resistance ml-elements with given head:", "leaky elements :",
                                              "transient storage elements :"};
inline constexpr const char* kCheckRatio[4] = {"(diff in head/resistance-leakage)/average leakage=",
                                               "(diff in head/resistance-leakage)/average leakage=",
                                               "(diff in head/resistance-leakage)/average leakage=",
                                               "(diff in head/eq. resistance-(storage-given extr)="};
}  // namespace varel_msg

// [SECTION] Tables
// Columns of the (layer, side) lists: layer varying fastest.
inline constexpr long MlLayerSide(std::int32_t layer, std::int32_t side) { return layer + kMlLayers * (side - 1); }

struct VarelTablesData {
  // Counts.
  std::int32_t count = 0;        // varels of kinds 1 to 5 (MlCount)
  std::int32_t givenCount = 0;   // kind 1
  std::int32_t numSolved = 0;    // kinds 2 to 5
  std::int32_t constCount = 0;   // given-constant varels
  Table1<std::int32_t, kMlMaxPolygons + 1, 0> jmlcontlay{};  // word 0: contour count; 1..300 contour layers
  Table2<std::int32_t, kMlLayers, 2> numGivenAt{};
  Table2<std::int32_t, kMlLayers, 2> numResistanceAt{};
  Table2<std::int32_t, kMlLayers, 2> numMResistanceAt{};
  Table2<std::int32_t, kMlLayers, 2> numConstAt{};
  Table2<std::int32_t, kMlLayers, 2> numParEstAt{};
  Table1<std::int32_t, kMlBoundaries> numLeakyAt{};
  std::int32_t parEstCount = 0;
  std::int32_t storageCount = 0;  // storage varels in all (their storage indices run 1..storageCount)
  Table1<std::int32_t, kMlLayers> storageCountAt{};
  // Element lists: (index, MlLayerSide(layer, side)), (index, boundary), (index, layer).
  Table2<std::int32_t, kMlMaxElements, 2 * kMlLayers> jmlptrs{};
  Table2<std::int32_t, kMlMaxElements, 2 * kMlLayers> jmlptrr{};
  Table2<std::int32_t, kMlMaxElements, 2 * kMlLayers> jmlptrmr{};
  Table2<std::int32_t, kMlMaxElements, kMlBoundaries> jmlptrl{};
  Table2<std::int32_t, kMlMaxConst, 2 * kMlLayers> jmlptrsc{};
  Table2<std::int32_t, kMlMaxElements, kMlLayers> storageList{};   // element numbers
  Table2<std::int32_t, kMlMaxStorage, kMlLayers> storageIndex{};  // their storage indices
  // Storage data per time step t = 0..75 (row t + 1) and storage index.
  Table2<double, kMlMaxStep + 1, kMlMaxStorage> storageYield{};
  Table2<double, kMlMaxStep + 1, kMlMaxStorage> storageRate{};
  // Storage flux at the varel's point per time step and storage index, written by the solve (the
  // head series is VarelFieldState.storageHead).
  Table2<double, kMlMaxStep + 1, kMlMaxStorage> storageFlux{};
  // Per element.
  Table1<std::int32_t, kMlMaxElements> jmlcont{};
  Table1<std::int32_t, kMlMaxElements> jmltype{};
  Table2<std::int32_t, 4, kMlMaxElements> label{};
  Table1<Lf, kMlMaxElements> extra{};
  Table1<Lf, kMlMaxElements> aquitardDefault{};
  // Head 1 of a parameter-estimation resistance varel typed without one: the aquitard head, taken
  // at each solve. Not in the solution file: a model read keeps the heads read.
  Table1<Lf, kMlMaxElements> headFromAquitard{};
  Table1<Lf, kMlMaxElements> singlePoint{};
  Table1<std::int32_t, kMlMaxElements> jmlzmptrptr{};
  Table1<std::int32_t, kMlMaxElements> jmladdelcont{};  // by point number
  // Per given-constant varel.
  Table1<std::int32_t, kMlMaxConst> jmlcontc{};
  Table2<std::int32_t, 4, kMlMaxConst> constLabel{};
  // Per contour (entry 0 of the cumulative tables is 0: the sums over no contour).
  Table1<std::int32_t, kMlMaxPolygons> jmlbnptrcont{};
  Table1<std::int32_t, kMlMaxPolygons> contourKind{};  // also called MlPolygonKind; 0 until a varel sets it
  Table1<std::int32_t, kMlMaxPolygons> contourSide{};  // side, or separating boundary of a leaky contour
  Table1<std::int32_t, kMlMaxPolygons> jmladconstcont{};
  Table1<std::int32_t, kMlMaxPolygons> pointCount{};
  Table1<std::int32_t, kMlMaxPolygons> extraCount{};
  Table1<std::int32_t, kMlMaxPolygons> sideCount{};
  Table1<std::int32_t, kMlMaxPolygons + 1, 0> jmlsumofsides{};
  Table1<std::int32_t, kMlMaxPolygons + 1, 0> jmlsumofpoints{};
  Table1<std::int32_t, kMlMaxPolygons + 1, 0> sumOfVarelSides{};
  Table1<Lf, kMlMaxPolygons> parEstPolygon{};
  Table1<std::int32_t, kMlMaxPolygons> contourParEstCount{};
  Table2<std::int32_t, kMlMaxParEst, kMlMaxPolygons> jmlpaptr{};
  // Per varel side and per row of the varel block.
  Table1<std::int32_t, kMlMaxSides> jmlsplit{};
  Table1<std::int32_t, kMlMaxSides> jmlrootplus{};
  Table1<std::int32_t, kMlMaxRows> jmlcontrow{};
  // Per parameter-estimation point.
  Table1<std::complex<double>, kMlMaxParEst> parEstPoint{};
  Table1<double, kMlMaxParEst> parEstHead{};
  // The expected head of a point typed without one: the measured heads, taken at each solve. Not in
  // the solution file: a model read keeps the heads read.
  Table1<Lf, kMlMaxParEst> parEstHeadFromMheads{};
  Table1<std::int32_t, kMlMaxParEst> parEstLayer{};
  Table1<std::int32_t, kMlMaxParEst> jmlpacont{};
  // Changed flag, with the element and given-constant counts when it was last stored.
  Lf changed = kFalse;
  std::int32_t changedCount = 0;
  std::int32_t changedConstCount = 0;
};
// Tables and settings of varel/varel.cpp; lives for the process; emptied by MlReset (model reset,
// VAREL RESE) and MlClear (front end push).
extern VarelTablesData VarelTables;

// Settings of the family (VAREL menu): the start values are MlReset's, so a new program and a model
// typed after a reset agree.
struct VarelSettingsData {
  double rmlt = 0.001;         // geometric tolerance (RMLT)
  double far = 1.2;            // far-field radius in local coordinates (FAR)
  std::int32_t term = 500;     // dilogarithm terms (TERM)
  double root1 = 1.0;          // root band (ROOT)
  double root2 = 5.0;
  std::int32_t fter = 50;      // far-field terms of a side (FTER), at most 50
  std::int32_t fcte = 15;      // far-field terms of the constant component (FCTE), at most 50
  double cfar = 2.0;           // far distance of the constant component (CFAR)
  double zmfa = 1.2;           // far factor of the polygon expansion (ZMFA)
  double node = 1.0e-5;        // node tolerance, fraction of a side's length (NODE)
  std::int32_t fzmt = 50;      // terms of the polygon expansion (FZMT)
  Lf approximate = kTrue;      // APPR (on) / EXAC (off); also called VarelApproximate
  std::int32_t order = 10;     // approximation order M (APTE N stores N - 1)
  double samplingFactor = 2.0; // of the Chebyshev fits (no keyword)
  Lf leakyUp = kFalse;         // LKUP; also called MlLeakyUpSwitch
  Lf top = kTrue;              // TOP / BOTT; also called MlTopSwitch
  std::int32_t polygon = 0;    // polygon-store number of the current contour (POLY)
  Lf setupDue = kFalse;        // the set-up must run before the next assembly; also called VarelSetupPending
  Lf controlSolved = kFalse;   // control values use solved heads; also called VarelUseComputedHeads
  // Row markers of the varel block of the last assembly (VarelFirstRow, VarelLastRow,
  // VarelLastPlainRow, VarelFirstStorageRow) and two further words of the assembly phases.
  Table1<std::int32_t, 4> rowMarkers{};
  Table1<std::int32_t, 2> assemblyWords{};
};
// Tables and settings of varel/varel.cpp; lives for the process; the VAREL menu sets it, MlReset
// gives it its reset values.
extern VarelSettingsData VarelSettings;

// Counts (getters return the value; setters return TRUE).
inline std::int32_t MlCount() { return VarelTables.count; }
Lf MlSetCount(std::int32_t n);
inline std::int32_t MlGivenCount() { return VarelTables.givenCount; }
Lf MlSetGivenCount(std::int32_t n);
inline std::int32_t MlNumSolved() { return VarelTables.numSolved; }
Lf MlSetNumSolved(std::int32_t n);
inline std::int32_t MlConstCount() { return VarelTables.constCount; }
Lf MlSetConstCount(std::int32_t n);
inline std::int32_t MlNumContours() { return VarelTables.jmlcontlay(0); }
Lf MlSetNumContours(std::int32_t n);
inline std::int32_t MlNumGivenAt(std::int32_t L, std::int32_t s) { return VarelTables.numGivenAt(L, s); }
Lf MlSetNumGivenAt(std::int32_t L, std::int32_t s, std::int32_t n);
inline std::int32_t MlNumResistanceAt(std::int32_t L, std::int32_t s) { return VarelTables.numResistanceAt(L, s); }
Lf MlSetNumResistanceAt(std::int32_t L, std::int32_t s, std::int32_t n);
inline std::int32_t MlNumMResistanceAt(std::int32_t L, std::int32_t s) { return VarelTables.numMResistanceAt(L, s); }
Lf MlSetNumMResistanceAt(std::int32_t L, std::int32_t s, std::int32_t n);
inline std::int32_t MlNumConstAt(std::int32_t L, std::int32_t s) { return VarelTables.numConstAt(L, s); }
Lf MlSetNumConstAt(std::int32_t L, std::int32_t s, std::int32_t n);
inline std::int32_t MlNumLeakyAt(std::int32_t b) { return VarelTables.numLeakyAt(b); }
Lf MlSetNumLeakyAt(std::int32_t b, std::int32_t n);
inline std::int32_t MlNumParEstAt(std::int32_t L, std::int32_t s) { return VarelTables.numParEstAt(L, s); }
Lf MlSetNumParEstAt(std::int32_t L, std::int32_t s, std::int32_t n);

// Lists and per-element, per-contour, per-side and per-row tables. The setters marked "tested"
// end in the fatal stop, naming the table, when the value exceeds 32767; indices are never tested.
inline std::int32_t GetJmlptrs(std::int32_t i, std::int32_t L, std::int32_t s) { return VarelTables.jmlptrs(i, MlLayerSide(L, s)); }
Lf SetJmlptrs(std::int32_t i, std::int32_t L, std::int32_t s, std::int32_t e);  // tested
inline std::int32_t GetJmlptrr(std::int32_t i, std::int32_t L, std::int32_t s) { return VarelTables.jmlptrr(i, MlLayerSide(L, s)); }
Lf SetJmlptrr(std::int32_t i, std::int32_t L, std::int32_t s, std::int32_t e);  // tested
inline std::int32_t GetJmlptrmr(std::int32_t i, std::int32_t L, std::int32_t s) { return VarelTables.jmlptrmr(i, MlLayerSide(L, s)); }
Lf SetJmlptrmr(std::int32_t i, std::int32_t L, std::int32_t s, std::int32_t e);  // tested
inline std::int32_t GetJmlptrl(std::int32_t i, std::int32_t b) { return VarelTables.jmlptrl(i, b); }
Lf SetJmlptrl(std::int32_t i, std::int32_t b, std::int32_t e);  // tested
inline std::int32_t GetJmlptrsc(std::int32_t i, std::int32_t L, std::int32_t s) { return VarelTables.jmlptrsc(i, MlLayerSide(L, s)); }
Lf SetJmlptrsc(std::int32_t i, std::int32_t L, std::int32_t s, std::int32_t c);  // tested
inline std::int32_t GetJmlcont(std::int32_t e) { return VarelTables.jmlcont(e); }
Lf SetJmlcont(std::int32_t e, std::int32_t k);  // tested
Lf SetJmltype(std::int32_t e, std::int32_t code);  // tested
inline std::int32_t MlLabelWord(std::int32_t w, std::int32_t e) { return VarelTables.label(w, e); }
Lf MlSetLabelWord(std::int32_t w, std::int32_t e, std::int32_t word);
// The 16 characters of element e into slot e of a table of 16-character slots.
// A new element's point (as stored) and every value of it zero.
void PutNewElementPoint(std::int32_t e, std::complex<double> held);
void MlLabel(std::int32_t e, char* table);
inline Lf LfMlExtra(std::int32_t e) { return VarelTables.extra(e); }
Lf MlSetExtra(std::int32_t e, Lf flag);
inline Lf LfMlAquitardDefault(std::int32_t e) { return VarelTables.aquitardDefault(e); }
Lf MlSetAquitardDefault(std::int32_t e, Lf flag);
inline Lf LfMlSinglePoint(std::int32_t e) { return VarelTables.singlePoint(e); }
Lf MlSetSinglePoint(std::int32_t e, Lf flag);
// Also called MlOrdinalInPolygon.
inline std::int32_t GetJmlzmptrptr(std::int32_t e) { return VarelTables.jmlzmptrptr(e); }
Lf SetJmlzmptrptr(std::int32_t e, std::int32_t i);  // tested
inline std::int32_t GetJmladdelcont(std::int32_t n) { return VarelTables.jmladdelcont(n); }
Lf SetJmladdelcont(std::int32_t n, std::int32_t e);  // tested
inline std::int32_t GetJmlcontc(std::int32_t c) { return VarelTables.jmlcontc(c); }
Lf SetJmlcontc(std::int32_t c, std::int32_t k);  // tested
inline std::int32_t MlConstLabelWord(std::int32_t w, std::int32_t c) { return VarelTables.constLabel(w, c); }
Lf MlSetConstLabelWord(std::int32_t w, std::int32_t c, std::int32_t word);
void MlConstLabel(std::int32_t c, char* table);
// Also called MlBnPolygon.
inline std::int32_t GetJmlbnptrcont(std::int32_t k) { return VarelTables.jmlbnptrcont(k); }
Lf SetJmlbnptrcont(std::int32_t k, std::int32_t polygon);  // tested
inline std::int32_t GetJmlcontlay(std::int32_t k) { return VarelTables.jmlcontlay(k); }
Lf SetJmlcontlay(std::int32_t k, std::int32_t L);  // tested
// Also called MlPolygonConstElement.
inline std::int32_t GetJmladconstcont(std::int32_t k) { return VarelTables.jmladconstcont(k); }
// True when an element (any kind but given constant) lies in contour k.
bool MlContourHoldsVarels(std::int32_t k);
Lf SetJmladconstcont(std::int32_t k, std::int32_t c);  // tested
// Kind and side (or separating boundary) of contour k; also called MlPolygonKind, MlPolygonSide.
inline std::int32_t MlContourKind(std::int32_t k) { return VarelTables.contourKind(k); }
inline std::int32_t MlContourSide(std::int32_t k) { return VarelTables.contourSide(k); }
// Also called MlNumPolygonElements.
inline std::int32_t MlContourPointCount(std::int32_t k) { return VarelTables.pointCount(k); }
Lf MlSetContourPointCount(std::int32_t k, std::int32_t n);
inline std::int32_t MlContourExtraCount(std::int32_t k) { return VarelTables.extraCount(k); }
Lf MlSetContourExtraCount(std::int32_t k, std::int32_t n);
inline std::int32_t MlContourSideCount(std::int32_t k) { return VarelTables.sideCount(k); }
Lf MlSetContourSideCount(std::int32_t k, std::int32_t n);
inline std::int32_t GetJmlsumofsides(std::int32_t k) { return VarelTables.jmlsumofsides(k); }
Lf SetJmlsumofsides(std::int32_t k, std::int32_t n);  // tested
inline std::int32_t GetJmlsumofpoints(std::int32_t k) { return VarelTables.jmlsumofpoints(k); }
Lf SetJmlsumofpoints(std::int32_t k, std::int32_t n);  // tested
inline std::int32_t MlSumOfVarelSides(std::int32_t k) { return VarelTables.sumOfVarelSides(k); }
Lf MlSetSumOfVarelSides(std::int32_t k, std::int32_t n);
inline Lf LfMlParEstPolygon(std::int32_t k) { return VarelTables.parEstPolygon(k); }
Lf MlSetParEstPolygon(std::int32_t k, Lf flag);
// Also called MlNumParEstPoints and MlParEstElement.
inline std::int32_t MlContourParEstCount(std::int32_t k) { return VarelTables.contourParEstCount(k); }
Lf MlSetContourParEstCount(std::int32_t n, std::int32_t k);
inline std::int32_t GetJmlpaptr(std::int32_t i, std::int32_t k) { return VarelTables.jmlpaptr(i, k); }
Lf SetJmlpaptr(std::int32_t i, std::int32_t p, std::int32_t k);  // tested
inline std::int32_t GetJmlsplit(std::int32_t s) { return VarelTables.jmlsplit(s); }
Lf SetJmlsplit(std::int32_t s, std::int32_t v);  // tested
inline std::int32_t GetJmlrootplus(std::int32_t s) { return VarelTables.jmlrootplus(s); }
Lf SetJmlrootplus(std::int32_t s, std::int32_t v);  // tested
inline std::int32_t GetJmlcontrow(std::int32_t r) { return VarelTables.jmlcontrow(r); }
// Also called PutJmlcontrow.
Lf SetJmlcontrow(std::int32_t r, std::int32_t k);  // tested
inline void MlParEstPoint(std::complex<double>& z, std::int32_t p) { z = VarelTables.parEstPoint(p); }
Lf MlSetParEstPoint(std::complex<double> z, std::int32_t p);
inline double MlParEstHead(std::int32_t p) { return VarelTables.parEstHead(p); }
Lf MlSetParEstHead(double h, std::int32_t p);
inline std::int32_t MlParEstLayer(std::int32_t p) { return VarelTables.parEstLayer(p); }
Lf MlSetParEstLayer(std::int32_t L, std::int32_t p);
inline std::int32_t GetJmlpacont(std::int32_t p) { return VarelTables.jmlpacont(p); }
Lf SetJmlpacont(std::int32_t p, std::int32_t k);  // tested
// Range tests only, under the names jmllayer and jmlblsep (nothing is stored).
Lf CheckJmllayer(std::int32_t e, std::int32_t L);
Lf CheckJmlblsep(std::int32_t e, std::int32_t value);
// The range-test failure for a caller-given table name; does not return.
[[noreturn]] void JmlOverflow(const char* name);
// Strength parameters of contour k (its unknowns): 1 for a single point; else the points + 1 with
// parameter estimation, the points - EXTRA points + 1 without.
std::int32_t MlNumEquations(std::int32_t k);
// Storage varels: count of layer L, element and storage index at position m of its list (also
// called MlStorageList and MlStorageOrdinal), and the data of time step t (0..75) of storage index s
// (the step tables, also called MlStorageSteps and MlStorageTables).
inline std::int32_t MlStorageCount(std::int32_t L) { return VarelTables.storageCountAt(L); }
inline std::int32_t MlStorageElement(std::int32_t m, std::int32_t L) { return VarelTables.storageList(m, L); }
inline std::int32_t MlStorageIndex(std::int32_t m, std::int32_t L) { return VarelTables.storageIndex(m, L); }
inline double MlStorageYield(std::int32_t t, std::int32_t s) { return VarelTables.storageYield(t + 1, s); }
inline double MlStorageRate(std::int32_t t, std::int32_t s) { return VarelTables.storageRate(t + 1, s); }

// Unit coefficient arrays of the approximate mode: per varel side v a block of M + 1 values (log
// part, array 1), of M values (regular part, array 2) and of FTER values (far field, array 3); the
// block of v starts at (v - 1) times the block length + 1. Sized for the contours at allocation.
struct VarelApproxArraysData {
  std::vector<std::complex<double>> unit1;
  std::vector<std::complex<double>> unit2;
  std::vector<std::complex<double>> unit3;
  Table1<std::int32_t, 3> inUse{};  // last entry written by MlApproxStoreBlock, per array
  Lf allocated = kFalse;
  // One varel's blocks, side after side, from MlApproxGather.
  Table1<std::complex<double>, kMlCopy1> copy1{};
  Table1<std::complex<double>, kMlCopy2> copy2{};
  Table1<std::complex<double>, kMlCopy3> copy3{};
};
// Tables and settings of varel/varelarrays.cpp; lives for the process; allocated by the approximate
// set-up and the solution-file read, released and cleared by MlReset.
extern VarelApproxArraysData VarelApproxArrays;

// Varel side number of side j of the varel at position i of contour k (also called MlSideAddress).
inline std::int32_t MlVarelSideIndex(std::int32_t i, std::int32_t j, std::int32_t k) {
  return MlSumOfVarelSides(k - 1) + (i - 1) * MlContourSideCount(k) + j;
}
// Sizes and allocates the three arrays for the current contours; status 0, or non-zero with the
// two-line message when the memory is not there.
void MlApproxAllocate(std::int32_t& status);
// Writes n values into the block of varel side v(i, j, k) of array which (1, 2 or 3): mode 1 sets
// values(t) + 0i, any other mode adds values(t) to the imaginary part.
void MlApproxStoreBlock(std::int32_t which, std::int32_t i, std::int32_t j, std::int32_t k, const double* values,
                        std::int32_t n, std::int32_t mode);
// Copies the blocks of every side of the varel at position i of contour k into the work copies.
void MlApproxGather(std::int32_t i, std::int32_t k);
// Hand the three arrays to the builders of the given and of the solved approximate tables.
void MlApproxBuildGivenEntry();
void MlApproxBuildEntry();
void MlApproxBuildGiven(std::complex<double>* unit1, std::complex<double>* unit2, std::complex<double>* unit3);
// Also called MlApproxUpdate.
void MlApproxBuildSolved(std::complex<double>* unit1, std::complex<double>* unit2, std::complex<double>* unit3);
// The entries-in-use counts to or from the solution file ('I' reads and re-allocates, ')' writes).
void MlApproxArraysIo(std::int32_t unit, char mode, std::int32_t& status);
// Allocates the three arrays, zero-filled, with their entries-in-use counts as sizes; status 0, or
// non-zero with the two-line message.
void MlApproxAllocateInUse(std::int32_t& status);
// Releases the three arrays.
void MlApproxRelease();

// [SECTION] Input and menu
// Word 1 against the two keyword tables (second table: index + 18).
std::int32_t VarelKeyword();
// One element-input line (the line is parsed; its first word is not a letter).
void VarelInput(std::int32_t layer, std::int32_t side, std::int32_t leakyBoundary, std::int32_t kind,
                double& defaultThickness, double& defaultPorosity, Lf& done, std::int32_t inputMode,
                std::int32_t& polygon, Lf extra, Lf pare, std::int32_t parEstLayer);
// The running side total and the last keyed polygon of the input.
struct VarelInputStateData {
  std::int32_t sideTotal = 0;
  std::int32_t lastKeyed = 0;
  bool firstCall = true;  // the total takes the contours of the last set-up or file read once
};
// Menu state of varel/varel.cpp; lives for the process; emptied by the varels' reset and clear,
// rearmed by a solution- file read.
extern VarelInputStateData VarelInputState;

// Menu state that lives across calls; the per-call state lives in the menu.
struct VarelMenuStateData {
  std::int32_t layer = 1;
  std::int32_t parEstLayer = 0;
  std::int32_t side = 1;
  std::int32_t leakyBoundary = 1;
  Lf pare = kFalse;
  Lf extra = kFalse;
  Table1<double, kMlBoundaries> thickness{1.0, 1.0, 1.0, 1.0, 1.0};
  Table1<double, kMlBoundaries> porosity{0.3, 0.3, 0.3, 0.3, 0.3};
  // Drawing switches: given upper, lower, resistance upper, lower, multi-resistance upper, lower,
  // leaky upper, lower, storage.
  Table1<Lf, 9> draw{};
};
// Menu state of VAREL, read also by the drawing and the records; no reset touches it.
extern VarelMenuStateData VarelMenuState;

// PUTA: the resistances estimated by the parameter-estimation polygons to the aquitard data.
void MlPutAquitardPoints();
// The values typed without a number, taken again from their tables as they stand: resistance and
// head of a resistance varel and resistance of a leaky varel with the aquitard-default flag, the
// head of a parameter-estimation resistance varel, the expected head of a parameter-estimation point
// (measured heads). Returns the first varel whose aquitard resistance is not positive, else 0.
std::int32_t MlTakeTables();
// The strength of every varel contour integrated over its overlap with store polygon p (also called
// MlPolygonLeakage); the pieces found are drawn. MlPieceFlux: contour k over the current intersection
// piece. MlSideRadialTerm: the side term of the integral of |z - P| at local x0 (Z the local
// coordinate of P, h the side's length).
double MlPolygonFlux(std::int32_t p);
double MlPieceFlux(std::int32_t k);
double MlSideRadialTerm(double x0, std::complex<double> Z, double h);
// The set-up before solving; status -1 or -2 when a side limit is met; skip asks for the numbering
// and constants only.
void VarelSetup(double* matrix, std::int32_t& equations, double* work1, double* work2, double* work3, double* work4,
                std::int32_t& status, Lf& skip);
// True when a contour's polygon is not the one the last set-up was built on (retyped after POLY
// RESE), or the contours are not those it numbered. MlForgetShapes: the model held is a new one (a
// reset, a file read); its contours keep their centroids at the next set-up.
bool MlContoursReshaped();
void MlForgetShapes();

// [SECTION] Field
// Approximation tables of whole contours (approximate mode): per polygon side g (in contour order,
// side by side; g = S(k - 1) + j - 1 from 0) M + 1 coefficients of the polynomial multiplying
// log((Z - 1)/(Z + 1)) from (M + 1) g + 1, M of the regular polynomial from M g + 1 and FTER far-field
// coefficients from FTER g + 1; per contour the coefficient of log(z - z1).
inline constexpr std::int32_t kMlSideLogSize = kMlMaxPolygonSides * (kMlMaxOrder + 1);
inline constexpr std::int32_t kMlSidePolySize = kMlMaxPolygonSides * kMlMaxOrder;
inline constexpr std::int32_t kMlSideFarSize = kMlMaxPolygonSides * kMlMaxFarTerms;
struct VarelApproxTablesData {
  Table1<std::int32_t, 3> inUse{};  // entries in use of jmlsidelog, jmlsidepoly, jmlsidefar
  Table1<std::complex<double>, kMlSideLogSize> jmlsidelog{};
  Table1<std::complex<double>, kMlSidePolySize> jmlsidepoly{};
  Table1<std::complex<double>, kMlSideFarSize> jmlsidefar{};
  Table1<double, kMlMaxPolygons> jmlcontlog{};
};
// Lives for the process; written by the set-up (given contours) and after every solve pass (the
// others); MlReset clears it (the tables belong to the cleared varels).
// Tables and settings of varel/varelsetup.cpp.
extern VarelApproxTablesData VarelApproxTables;

// Index functions of the unit arrays and the approximation tables (formulas above).
std::int32_t MlLogBlockStart(std::int32_t i, std::int32_t j, std::int32_t k);
std::int32_t MlPolyBlockStart(std::int32_t i, std::int32_t j, std::int32_t k);
std::int32_t MlFarBlockStart(std::int32_t i, std::int32_t j, std::int32_t k);
std::int32_t MlSideLogStart(std::int32_t j, std::int32_t k);
std::int32_t MlSidePolyStart(std::int32_t j, std::int32_t k);
std::int32_t MlSideFarStart(std::int32_t j, std::int32_t k);
inline std::int32_t MlGlobalSide(std::int32_t j, std::int32_t k) { return GetJmlsumofsides(k - 1) + j; }
// Also called MlPointIndex.
inline std::int32_t MlGlobalPoint(std::int32_t i, std::int32_t k) { return GetJmlsumofpoints(k - 1) + i; }
std::int32_t MlContourLogSize(std::int32_t k);
std::int32_t MlContourPolySize(std::int32_t k);
std::int32_t MlContourFarSize(std::int32_t k);
// The fits of every varel side, the given local solves and the given tables (approximate branch of
// the set-up); with skip set only skip is cleared.
void MlApproxSetup(double* matrix, std::int32_t& equations, double* work1, double* work2, double* work3,
                   double* work4, std::int32_t& status, Lf& skip);
void MlApproxClearAll();
void MlApproxClearSolved();

// Side kernel of side j of contour k for varel e at z (also called MlSidePotential); the caller has
// gathered e's blocks in approximate mode.
void MlSideKernel(std::complex<double>& omega, std::complex<double> z, std::int32_t e, std::int32_t j,
                  std::int32_t k);
// Its derivative dOmega/dz at the local coordinate Z of side j, chain factor included.
void MlElementSideDischargeD(std::complex<double>& out, std::complex<double> Z, std::int32_t e, std::int32_t j,
                             std::int32_t k);
// A point on a side (|Im Z| < NODE, |Re Z| <= 1) taken on the polygon's side of it, as the potential
// snaps it: the side terms of the discharge then take the inside limit, whatever the sign of a zero
// imaginary part.
inline void MlOnSideInside(std::complex<double>& Z) {
  if (std::abs(Z.imag()) < VarelSettings.node && std::abs(Z.real()) <= 1.0) Z.imag(10.0 * VarelSettings.node);
}
// Boundary function F(Z) of varel side v (side j of contour k), principal root (also called
// MlSideDensity); without its constant i B (also called MlSideDensityNoMu).
void MlSideFunction(std::complex<double>& F, std::complex<double> Z, std::int32_t v, std::int32_t j, std::int32_t k);
void MlSideFunctionNoB(std::complex<double>& F, std::complex<double> Z, std::int32_t v, std::int32_t j,
                       std::int32_t k);
// The varel side whose boundary function MlSideFitFunction returns (position, side, contour).
struct MlFitTargetData {
  std::int32_t i = 1;
  std::int32_t j = 1;
  std::int32_t k = 1;
};
// Set-up state: set before each side's fit; not read while the field is evaluated. Never reset.
// Tables and settings of varel/varelkernels.cpp.
extern MlFitTargetData MlFitTarget;
void MlSideFitFunction(std::complex<double>& F, const std::complex<double>& Z);
// Root S and T = f + S at Z in the form the root switch of varel side v selects (also called MlSideZeta).
void MlSideRoot(std::complex<double>& T, std::complex<double> Z, std::int32_t v, std::complex<double>& S);
// Exact-mode cubic and series of varel side v (side j of contour k).
void MlSideSeriesSetup(std::int32_t v, std::int32_t j, std::int32_t k);
void MlCubicAddInterval(std::int32_t v, double t1, double t2);

// Unit influences: the basis function of varel e (also called MlElementPotential and
// MlElementDischarge) and the constant part of contour k (MlPolygonPotential, MlPolygonDischarge).
void MlElementPotentialD(std::complex<double>& V, std::complex<double> z, std::int32_t e);
void MlConstPotentialD(std::complex<double>& U, std::complex<double> z, std::int32_t k);
void MlConstSideD(std::complex<double>& out, std::complex<double> z, std::int32_t j, std::int32_t k);
void MlContourSeriesD(std::complex<double>& out, std::complex<double> z, std::int32_t k);
void MlElementDischargeD(std::complex<double>& W, std::complex<double> z, std::int32_t e);
void MlConstDischargeD(std::complex<double>& W, std::complex<double> z, std::int32_t k);
void MlConstDerivD(std::complex<double>& out, std::complex<double> z, std::int32_t k);
void MlConstSideDischargeD(std::complex<double>& out, std::complex<double> Z, std::int32_t j, std::int32_t k);
void MlContourSeriesDerivD(std::complex<double>& out, std::complex<double> z, std::int32_t k);
// TRUE when z lies in the polygon of contour k; one cached entry shared by every varel evaluator.
Lf LfMlInsideContour(std::complex<double> z, std::int32_t k);
// Empties that cache (model reset and clear, set-up).
void MlInsideCacheClear();
// |z - P|^3 / (9 L_k), also called MlCapitalG; the varel at position j of contour k (MlPolygonElement).
double MlConeParticular(std::complex<double> z, std::complex<double> P, std::int32_t k);
std::int32_t MlContourElement(std::int32_t j, std::int32_t k);
// Strengths at z: the storage varels' solved part of layer L, the basis cone of e (also called
// MlElementStrengthAt), the constant part of contour k at unit strength (MlPolygonStrengthAt).
double MlStorageFluxAt(std::int32_t layer, std::complex<double> z);
double MlBasisStrengthAt(std::complex<double> z, std::int32_t e);
double MlContourStrengthAt(std::complex<double> z, std::int32_t k);
// Keeps the head at the control point z of varel e (kind 2 to 5; m the side selector or the storage
// index) and returns the transmissivity there (also called MlCpFactor).
double MlControlValue(std::int32_t layer, std::int32_t q, std::int32_t e, std::int32_t kind, std::int32_t m,
                      std::complex<double> z);
// Porosity of the leaky varels of separating boundary -p at z; 0 for any p that names none.
double MlPorosityAt(std::int32_t p, std::complex<double> z);
double MlLeakageGivenSingle(std::int32_t layer, std::int32_t boundary, std::complex<float> z, float t);
double MlLeakageSingle(std::int32_t layer, std::int32_t boundary, std::complex<float> z, float t);

// Field state shared by the evaluators: the extraction strengths of the storage varels (per storage
// index and per contour, from the storage solve), the head series of the storage varels (time step
// t = 0..75 at row t + 1), and the three step-0 latches of the storage terms.
struct VarelFieldStateData {
  Table1<double, kMlMaxStorage> extractionStrength{};
  Table1<double, kMlMaxPolygons> extractionContour{};
  Table2<double, kMlMaxStep + 1, kMlMaxStorage> storageHead{};
  bool potentialLatch = true;
  bool dischargeLatch = true;
  bool fluxLatch = true;
};
// Tables and settings of varel/varelfield.cpp; lives for the process; MlReset clears the tables;
// the latches are never set again.
extern VarelFieldStateData VarelFieldState;

// [SECTION] Check report
// The examination switch of the VAREL check (EXAM): while on, the potential of the given varels is
// the term of side j of the given varel at position index on the top of layer 1 alone. Lives for
// the process; off at start.
struct MlExamineData {
  std::int32_t index = 0;
  std::int32_t side = 0;
  Lf on = kFalse;
};
// Menu state of VAREL-CHECK, read by the field (never written while the field is evaluated).
extern MlExamineData MlExamine;
// The report itself (mode as above).
void VarelControl(std::int32_t mode);
// The selection of the report in mode 2, written by the VAREL check's CONTROL: layer, side (the
// separating boundary for leaky varels), kind (1 given, 2 resistance, 3 multi-resistance, 4 leaky,
// 6 storage) and the first and last position in the kind's list. Lives for the process.
struct VarelControlSelectionData {
  std::int32_t layer = 1;
  std::int32_t side = 1;
  std::int32_t kind = 2;
  std::int32_t first = 1;
  std::int32_t last = 1;
  Lf restricted = kTrue;  // only the selection is reported
};
// Menu state of VAREL-CHECK (defined with the check); never reset.
extern VarelControlSelectionData VarelControlSelection;
namespace varelcheck_msg {
inline constexpr const char* kPrompt = "check#varel#";
inline constexpr const char* kHelpFile = "MlVaChck.hlp";
inline constexpr const char* kKeywords =
    "SUMM CONT DISC BASI BVAL RANG HELP LAYO PAGE TOP BOTT LAYE LKUP STRE INPU POLY DENS CAPG CDIS PARA APOT "
    "ALEA ADIS AHEA FAR JUMP TEST EXAM PLEA LZER RETU $";
inline constexpr const char* kKinds = "GIVE RESI MRES LEAK CONS STOR $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN VAREL-CHECK++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++";
inline constexpr const char* kRangeEnding = " SUCH VARELS+++";
inline constexpr const char* kBanner1 = "\\\\\\  MODULE=CHECK; LAYER=";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "   LEVEL=2    ROUTINE=VAREL CHECK       ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL><HELP><RETURN>";
inline constexpr const char* kBanner3 = "<RANGE>(<GIVEN>/<RESIS>/<MRESIS>/<LEAK>/<CONSTANT><STORAGE>,NR1)[NR2]";
inline constexpr const char* kBanner4 = "<DISCHARGE><BVAL><POLYGON><CDIS>(POLY 1)[POLY 2]<STRENGTHS>";
inline constexpr const char* kBanner5 = "<BASIS><PLEAK>(POLYKEY)<LZERO><FAR>(POINT NR,SIDE NR,CONT NR)";
inline constexpr const char* kNotConstant = "+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++";
inline constexpr const char* kLkupUpper = "BOUNDARY FOR LEAKY ELEMENTS SET TO THE UPPER BOUNDARY OF THE AQUIFER";
inline constexpr const char* kLkupLower = "BOUNDARY FOR LEAKY ELEMENTS SET TO THE LOWER BOUNDARY OF THE AQUIFER";
// Summary; every count line has its colon in column 61.
inline constexpr const char* kSummaryTitle = "VAREL SUMMARY";
inline constexpr const char* kSummaryTotal = "TOTAL NUMBER OF VAREL ELEMENTS                              :";
inline constexpr const char* kSummaryPolygons = "TOTAL NUMBER OF POLYGONS                                     :";
inline constexpr const char* kSummaryLayer = "  IN LAYER ";
inline constexpr const char* kSummaryKind[4][2] = {
    {" WITH GIVEN CONSTANT INFILTRATION   AT TOP    :", " WITH GIVEN CONSTANT INFILTRATION   AT BOTTOM :"},
    {" WITH GIVEN INFILTRATION SPECIFIED  AT TOP    :", " WITH GIVEN INFILTRATION SPECIFIED  AT BOTTOM :"},
    {" WITH RESISTIVITY SPECIFIED AT TOP            :", " WITH RESISTIVITY SPECIFIED AT BOTTOM         :"},
    {" WITH MULTI-RESISTIVITY SPECIFIED AT TOP      :", " WITH MULTI-RESISTIVITY SPECIFIED AT BOTTOM   :"}};
inline constexpr const char* kSummaryStorage = " WITH STORAGE :";
inline constexpr const char* kSummaryLeaky = " WITH LEAKAGE SPECIFIED AT BOTTOM             :";
inline constexpr const char* kSummaryMax = "MAXIMUM NUMBER OF VAREL ELEMENTS                            :";
// Control report.
inline constexpr const char* kControlTitle = "CONTROL POINTS FOR VAREL ELEMENTS";
inline constexpr const char* kControlGiven = "GIVEN ELEMENTS  LAYER= ";
inline constexpr const char* kControlGivenColumns = "   XCONTROL     YCONTROL    GIVEN STR.  COMPUTED STR.";
inline constexpr const char* kControlResistance = "RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER= ";
inline constexpr const char* kControlMulti = "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD  LAYER= ";
inline constexpr const char* kControlLeaky = "LEAKY ELEMENTS:  LAYER= ";
inline constexpr const char* kControlLeakyDensity = "LEAKY ELEMENTS;  LAYER= ";
inline constexpr const char* kControlBoundary = " BOUNDARY= ";
inline constexpr const char* kControlColumns = "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK";
inline constexpr const char* kControlColumnsDensity = "   XCONTROL     YCONTROL FIDIFDENSCOR  LEAK*RESIS   LEAK";
inline constexpr const char* kControlTransient = "TRANSIENT ELEMENTS:  LAYER= ";
inline constexpr const char* kControlTransient1 = "   XCONTROL     YCONTROL     DFI/DT   EXTRACTION/SPYIELD";
inline constexpr const char* kControlTransient2 = "   XCONTROL     YCONTROL   G.EXTR.RATE SPECIFIC YIELD";
inline constexpr const char* kParEstResistance = "RESISTIVITY PARAMETER ESTIMATION POINT AT ";
inline constexpr const char* kParEstLeakage = "LEAKAGE PARAMETER ESTIMATION POINT AT ";
inline constexpr const char* kParEstLayer = "IN LAYER ";
inline constexpr const char* kParEstExpected = "EXPECTED HEAD= ";
inline constexpr const char* kParEstComputed = " COMPUTED HEAD= ";
// Listings: headings by kind, upper then lower (leaky: by the leaky-up switch); + I4.
inline constexpr const char* kHeading[5][2] = {
    {"GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER ", "GIVEN VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER "},
    {"RESISTANCE VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER ", "RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER "},
    {"MULTI-RESISTANCE VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER ",
     "MULTI-RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER "},
    {"LEAKY ELEMENT ON THE UPPER BOUNDARY OF LAYER ", "LEAKY ELEMENT ON THE LOWER BOUNDARY OF LAYER "},
    {"CONSTANT GIVEN ELEMENTS ON THE UPPER BOUNDARY OF LAYER ", "CONSTANT GIVEN ELEMENTS ON THE LOWER BOUNDARY OF LAYER "}};
inline constexpr const char* kHeadingStorage = "STORAGE ELEMENTS IN LAYER ";
inline constexpr const char* kParEstPoint = "POINT USED FOR PARAMETER OPTIMIZATION";
inline constexpr const char* kBvalGiven = "NR,STRENGTH/UNIT AREA ";
inline constexpr const char* kBvalResistance = "NR,RESIST,HEAD,THICK ";
inline constexpr const char* kBvalMulti1 = "NR,RESIST1,RESIST2     ";
inline constexpr const char* kBvalMulti2 = "   HEAD1  ,HEAD2       ";
inline constexpr const char* kBvalMulti3 = "   SEP.HEAD,THICKNESS  ";
inline constexpr const char* kBvalLeaky = "NR,RESISTIVITY,POROSITY ";
inline constexpr const char* kBvalStorage = "NR,TIMESTEP,SPECIFIC YIELD,GIVEN EXTR. RATE ";
inline constexpr const char* kBasisNr = "NR ";
inline constexpr const char* kBasisXy = " X,Y ";
inline constexpr const char* kStrePoint = "PT NR    ";
inline constexpr const char* kStreStrength = "STRENGTH ";
inline constexpr const char* kOnlyPolygons1 = "+++THERE ARE ONLY ";  // + I4 + kOnlyPolygons2
inline constexpr const char* kOnlyPolygons2 = " POLYGONS, PLEASE RE-ENTER+++";
inline constexpr const char* kPolygonNumber = "POLYGON NUMBER ";       // + I5 + kPolygonSides + I5 + kPolygonStrength
inline constexpr const char* kPolygonSides = "; NUMBER OF SIDES ";
inline constexpr const char* kPolygonParEst = "POLYGON NR ";            // + I5 + kPolygonParEstSides + I5 ...
inline constexpr const char* kPolygonParEstSides = "; (PAR.EST.) NR SIDES ";
inline constexpr const char* kPolygonStrength = " STRENGTH ";
inline constexpr const char* kNode = "NODE NR ";  // + I5 + " X " + E13.5 + " Y " + E13.5 + 2X + A16
inline constexpr const char* kDiscConstant = "NR,STR,Q,QSUM ";
inline constexpr const char* kDisc = "NR,Q,QSUM ";
inline constexpr const char* kCdisStart = "+++STARTING ADDRESS OUT OF RANGE; THERE ARE ONLY ";  // + I6 + kCdisPolygons
inline constexpr const char* kCdisEnd = "+++END ADDRESS OUT OF RANGE; THERE ARE ONLY ";
inline constexpr const char* kCdisPolygons = " POLYGONS+++";
inline constexpr const char* kCdisOrder = "+++END ADDRESS MUST BE LESS THAN STARTING ADDRESS+++";
inline constexpr const char* kCdisHeading = "  POLYGON NR.  DISCHARGE    CUMULATIVE DISCHARGE ";
inline constexpr const char* kPleak = "POLY NR,TOT.LEAK,CUM.LEAK";
// Diagnostics.
inline constexpr const char* kCapg1 = "COLL.PT.NR: ";  // + I6 + kCapgXy + 2D13.5
inline constexpr const char* kCapgXy = " X,Y: ";
inline constexpr const char* kCapg2 = "G: ";
inline constexpr const char* kDensPolygon = " POLYGON NR: ";
inline constexpr const char* kDensSide = " SIDE NR: ";
inline constexpr const char* kDensXy = "X,Y: ";
inline constexpr const char* kDensity = "DENSITY: ";
inline constexpr const char* kFar[5] = {"FAR-FIELD DATA VARELS WITHOUT CONSTANT TERM:", "DIMENSIONLESS DISTANCE: ",
                                        "NR. OF TERMS:           ", "MAXIMUM NUMBER OF TERMS ",
                                        "ZMMAX                   "};
inline constexpr const char* kFarSide[4] = {"POINT ", " SIDE ", " POLYGN ", "CTR PT "};
inline constexpr const char* kFarTerm = "TERM ";
inline constexpr const char* kFarCoef[3] = {" FF COEFFICIENT ", " AN COEFFICIENT ", " BN COEFFICIENT "};
inline constexpr const char* kJump[9] = {"IPOINT,IADZM,ISIDE,ICONT", "IADZM,PZM",      "PJUMPOMLEFT",
                                         "PJUMPOMRIGHT",             "PDENSLEFT",      "PDENSRIGHT",
                                         "PDENSNOMULEFT",            "PDENSNOMURIGHT", "PH*L,PHI*R"};
inline constexpr const char* kTest[7] = {"IAD,ISIDE,ICONT", "PZ", "PZM", "DKSI1,DKSI2", "DLOGKSI1,DLOGKSI2",
                                         "PJUMPZETA", "PJUMPOMEGA"};
inline constexpr const char* kStrip[4] = {"RX,RY,RPOT ", "RX,RY,RLEAK ", "RX,RY,RDIS ", "RX,RY,RHEAD "};
}  // namespace varelcheck_msg

}  // namespace engine
