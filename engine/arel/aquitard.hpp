// Aquitard data points: the store, point input, interpolation over the aquitard polygons and the fits
// of the polygon surfaces. The field reads the values through the At* evaluators of arel.hpp.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Check report
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"
#include "engine/shell/readers.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kAtMaxPoints = 1000;
inline constexpr std::int32_t kAtMaxPolygons = 300;
inline constexpr std::int32_t kAtMaxPolygonNodes = 100;
inline constexpr std::int32_t kAtMaxRows = 5000;
inline constexpr std::int32_t kAtLayers = 6;
inline constexpr std::int32_t kAtBeds = 5;
// Lists: kinds 1, 3, 4, 5 per layer and side (48), then kind 2 per separating layer (5).
inline constexpr std::int32_t kAtLists = 4 * kAtLayers * 2 + kAtBeds;
inline constexpr double kAtSmoothing = 0.0;  // c0 of the basis sqrt(r^2 + c0)

// Kinds of data point (AtPointKind).
enum AtPointKind : std::int32_t {
  kAtResistance = 1,
  kAtLeakage = 2,
  kAtMultiResistance = 3,
  kAtHead = 4,
  kAtMultiHead = 5,
};

namespace aquitard_msg {
inline constexpr const char* kPrompt = "atard#";
inline constexpr const char* kHelpFile = "MlAtIn.hlp";
inline constexpr const char* kKeywords =
    "RRES LRES POLY DELT HELP RETU RESE LAYE COMM FHEA DRAW TOP BOTT LKUP MRES MFHE SUPP SOLV $";
inline constexpr const char* kIllegalOrMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN AQUITARD +++";
inline constexpr const char* kIllegalCommand = "+++ ILLEGAL COMMAND IN AQUITARD +++";
inline constexpr const char* kPointParameters = "+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD+++";
inline constexpr const char* kTooManyPoints = "+++NUMBER OF DATA POINTS EXCEEDS MAX. (1000); LAST ENTRY VOID +++";
inline constexpr const char* kTooManyRows = "+++NUMBER OF TABLE ROWS EXCEEDS MAX. (5000); LAST ENTRY VOID +++";
inline constexpr const char* kTooManyPolygons = "+++NUMBER OF AQUITARD POLYGONS EXCEEDS MAX. (300); LAST ENTRY VOID +++";
inline constexpr const char* kNoRows = "+++NO TABLE ROWS; LAST ENTRY VOID +++";
// The RETU that ends the table of a point refused: kSlipLine + its number + kTableDropped1 + the
// rows read + kTableDropped2.
inline constexpr const char* kTableDropped1 = " ENDS THE TABLE OF A POINT NOT TAKEN: ITS ";
inline constexpr const char* kTableDropped2 = " ROW(S) DROPPED+++";
inline constexpr const char* kNoPolygon = "+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS COMMAND+++";
// Contours, keys and sides of the polygon: contour_msg (engine/aquifer/polygon.hpp).
inline constexpr const char* kBanner1 = "\\\\\\  Module=AQUITARD ; Layer= ";  // + I4
inline constexpr const char* kBanner1Level = "  Level= ";                     // + I4
inline constexpr const char* kBanner1Tail = "      Routine:INPUT      ///";
inline constexpr const char* kBanner2 = "<RRESISTIVITY><LRESISTIVITY><FHEAD><MRES><MFHEAD><POLYGON>[/KEY]'<HELP>";
inline constexpr const char* kBanner3 = "<DELTA>(D)<LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<RETURN><RESET>";
inline constexpr const char* kBanner4 = "<DRAW>[<RRES>/<LRES>/<MRES>/<MFHEAD>/<FHEAD>/<ON>/<OFF>]";
inline constexpr const char* kBanner5 = "[<TOP>/<BOT>/<ALL>][<ON>/<OFF>]<SUPPRESS>(<ON>/<OFF>)<SOLVE>";
inline constexpr const char* kEntryBanner = "\\\\\\Module=AQUITARD ;";
inline constexpr const char* kTableBanner = "\\\\\\Module=AQUITARD;";
inline constexpr const char* kLayerWord = " Layer=";
inline constexpr const char* kLevelWord = " Level=";
inline constexpr const char* kRoutineWord = " Routine: ";
inline constexpr const char* kLkupOn = "LRESISTIVITY DATA WILL BE ENTERED AT THE UPPER BOUNDARY OF THE AQUIFER";
inline constexpr const char* kLkupOff = "LRESISTIVITY DATA WILL BE ENTERED AT THE LOWER BOUNDARY OF THE AQUIFER";
inline constexpr const char* kDrawDisabled = "DISPLAY OF AQUITARD POLYGONS DISABLED";
inline constexpr const char* kEqLimit1 = "+++maximum number of aquitard eqs, ";  // + I6
inline constexpr const char* kEqLimit2 = " exceeded+++";
inline constexpr const char* kEquations = " equations";
inline constexpr const char* kSingular = "+++SINGULAR OR ILL-CONDITIONED AQUITARD FIT; PREVIOUS VALUES KEPT+++";
// POLY naming a polygon that an aquitard polygon stands on: kNamedAgain1 + BnName + kNamedAgain2 +
// its points + kNamedAgain3.
inline constexpr const char* kNamedAgain1 = "POLYGON ";
inline constexpr const char* kNamedAgain2 = " HOLDS AN AQUITARD OF ";
inline constexpr const char* kNamedAgain3 = " POINTS: THOSE TYPED NOW JOIN IT";
}  // namespace aquitard_msg

// [SECTION] Tables
struct AtPoint {
  std::int32_t kind = 0;
  std::int32_t layer = 0;
  std::int32_t side = 0;  // 1 top, 2 bottom; the separating layer for kind 2
  std::int32_t polygon = 1;
  std::complex<double> z{};
  std::complex<float> zs{};  // z in single precision, for drawing
  double value = 0.0;        // resistivity of kinds 1 and 2
  double head = 0.0;         // head of kind 4
  double strength = 0.0;     // coefficient of the point's basis in its polygon's surface
  double delta = 0.0;        // carried, not used here
  Label label{};
  std::int32_t firstRow = 0;  // kinds 3 and 5
  std::int32_t rowCount = 0;
};

struct AtPolygon {
  std::int32_t storePolygon = 0;
  std::int32_t layer = 0;
  std::int32_t pointCount = 0;
  double constant = 0.0;  // the value fitted last, over all lists
};

// Lives for the process; AtReset and AtClear give it its load state (AtClear keeps the tolerance
// and the changed flag).
struct AquitardPointsData {
  // Static storage only: the tables start as zero bytes (see Table1).
  double tolerance = 1e-5;  // of the point-in-polygon test
  std::int32_t pointCount = 0;
  Table1<std::int32_t, 5> kindCount;
  std::int32_t polygonCount = 0;
  Table1<std::int32_t, 2> nextRow{{1, 1}};  // 1 multi-resistance, 2 multi-head table
  Lf changed = kTrue;
  std::int32_t changedCount = 0;
  Table1<AtPoint, kAtMaxPoints> points;
  Table1<AtPolygon, kAtMaxPolygons> polygons;
  Table1<Table1<std::int32_t, kAtMaxPoints>, kAtLists> lists;
  Table1<std::int32_t, kAtLists> listLength;
  // Constant of each polygon's surface in each list: a polygon owning points of several lists
  // keeps a separate constant for each of them.
  Table2<double, kAtLists, kAtMaxPolygons> listConstant;
  // Rows (value, separating head) of the multi-resistance (1) and multi-head (2) tables.
  union { Table1<Table1<std::complex<double>, kAtMaxRows>, 2> rows; };

  AquitardPointsData() {}
};
// Tables and settings of arel/aquitard.cpp; lives for the process; emptied by AtReset (model reset,
// AQUITARD RESE) and AtClear (front end).
extern AquitardPointsData AquitardPoints;

// The AQUITARD menu's settings, kept between visits; lives for the process.
struct AquitardMenuStateData {
  std::int32_t layer = 1;  // the active layer at each entry
  std::int32_t side = 1;   // side switch: 1 TOP, 2 BOTT
  Lf leakUp = kFalse;      // LKUP: leakage points on the upper boundary of the layer
  float delta = 0.0f;      // DELT
  std::int32_t polygon = 0;  // the aquitard polygon of the points typed next; 0 the last opened
  Lf suppress = kFalse;    // SUPP: RETU does not refit
  Table2<Lf, 5, 2> draw{}; // drawing switch per kind and side
  std::int32_t level = 0;
};
// Menu state of AQUITARD, read also by the drawing and the check; AtResetMenuSwitches resets it.
extern AquitardMenuStateData AquitardMenuState;

// The list of a kind at (layer, side), or of kind 2 at separating layer side.
std::int32_t AtListIndex(std::int32_t kind, std::int32_t layer, std::int32_t side);
Lf AtNoPolygons();
// The AQUITARD menu's switches as after a reset (aquitardmenu.cpp).
void AtResetMenuSwitches();

// [SECTION] Input and menu
// Opens aquitard polygon count+1 on the store polygon; false (nothing opened) at the limit.
bool AtOpenPolygon(std::int32_t storePolygon, std::int32_t layer);
// The aquitard polygon that stands on the store polygon; 0 when none does.
std::int32_t AtPolygonOn(std::int32_t storePolygon);
// The current command line as one point of the kind (separating layer for kind 2, side otherwise)
// in aquitard polygon `polygon` (0: the last opened). A point at the place of one of the same list
// and polygon replaces it, said. Answers the number of the point stored, 0 when none was.
std::int32_t AtInputPoint(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t bed, float delta,
                          std::int32_t polygon);
// Programmatic deposit and take-back of resistance (code 2) and leakage (code 4) points.
void AtPutPoint(double x, double y, double value, std::int32_t layer, std::int32_t side, std::int32_t storePolygon,
                std::int32_t code, Lf first, Lf last);

// [SECTION] Field
// Threads: may be evaluated on several threads; a surface sums into thread_local scratch.
double AtBasis(std::complex<double> z, std::int32_t j);
double AtUnitBasis();  // also called AtConstBasis
double AtTableValue(std::int32_t i, double h);
double AtMHeadTableValue(std::int32_t i, double h);
// The surface of list at z: the smallest containing polygon with points in the list; 0 when none.
double AtSurface(std::int32_t list, std::complex<double> z);

// [SECTION] Equations
// All lists holding a point numbered start or above (0 or 1: every list).
void AtSolve(double* matrix, std::int32_t maxEquations, std::int32_t& error, std::int32_t start);
// After the store's tables were read back (strengths and the polygon records' constants): each
// polygon's constant in every list that holds its points, until the next fit separates them.
void AtRestoreConstants();
// AtSolve in a system store of its own.
void AtFit(std::int32_t start);
// One list (AtListIndex), polygon by polygon; error 1 when a system exceeds maxEquations.
void AtSolveList(std::int32_t list, std::int32_t maxEquations, double* matrix, std::int32_t& error,
                 std::int32_t start);

// [SECTION] Check report (engine/check/aquitardcheck.cpp)
// What AQUITARD-CHECK sets for the control report; lives for the process.
struct AquitardCheckStateData {
  Lf outside = kFalse;     // OUTSIDE: the computed value from the point's own polygon
  std::int32_t layer = 1;  // control selection: layer, side (bed for LRES), kind, positions
  std::int32_t side = 1;
  std::int32_t kind = 1;
  std::int32_t first = 1;
  std::int32_t last = 1;
  std::int32_t mode = 2;   // of the previous control report: 0 all points, 2 the selection
};
// Menu state of AQUITARD-CHECK (defined with the check), read by the control report; never reset.
extern AquitardCheckStateData AquitardCheckState;

// AQUITARD-CHECK (returns at RETU), its summary and the control report of given against fitted
// values (mode 0 every point, 2 the selection in AquitardCheckState, other values the last choice).
void AquitardCheck();
void AquitardSummary();
void AquitardControl(std::int32_t mode);

namespace aquitardcheck_msg {
inline constexpr const char* kCapPoints = "MAXIMUM NUMBER OF AQUITARD POINTS          : ";
inline constexpr const char* kCapPolygons = "MAXIMUM NUMBER OF AQUITARD POLYGONS        : ";
inline constexpr const char* kCapSides = "MAXIMUM NUMBER OF SIDES PER POLYGON        : ";
inline constexpr const char* kCapRows = "MAXIMUM NUMBER OF THE SUM OF POINTS*VALUES :";
inline constexpr const char* kSummaryTitle = "AQUITARD SUMMARY";
inline constexpr const char* kTotalPoints = "TOTAL NUMBER OF AQUITARD DATA POINTS             " "            :";
inline constexpr const char* kTotalPolygons = "TOTAL NUMBER OF POLYGONS                         " "            :";
inline constexpr const char* kInLayer = "  IN LAYER ";
inline constexpr const char* kLeakyBed = " WITH RESISTIVITY FOR LEAKY ELEMEN" "TS AT BOTTOM:";
inline constexpr const char* kControlTitle = "CONTROL POINTS FOR AQUITARD DATA POINTS";
inline constexpr const char* kLayerField = " LAYER= ";
inline constexpr const char* kBoundaryField = " BOUNDARY= ";
inline constexpr const char* kColumnsRes = "   XCONTROL     YCONTROL    GIVEN RES.  COMPUTED RES.";
inline constexpr const char* kColumnsHead = "   XCONTROL     YCONTROL    GIVEN HEAD  COMPUTED HEAD";
inline constexpr const char* kPrompt = "check#atard#";
inline constexpr const char* kHelpFile = "MlAtChck.hlp";
inline constexpr const char* kKeywords = "SUMM CONT RANG HELP LAYO PAGE TOP BOTT LAYE LKUP STRE POLY OUTS RETU $";
inline constexpr const char* kKinds = "RRES LRES MRES FHEA MFHE $";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD-CHECK+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN AQUITARD-CHECK++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";  // + I4
inline constexpr const char* kBanner1Tail = "  Level=    2 Routine=AQUIT" "ARD CHECK   ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<TOP><BOTTOM><LKUP>(<ON>/<OFF>)<CONTROL>" "<HELP><RETURN>";
inline constexpr const char* kBanner3 = "<RANGE>(<RRESIS>/<MRESIS>/<LRESIS>/<FHEAD><MFHEAD>,NR1)[NR2]";
inline constexpr const char* kBanner4 = "<POLYGON><STRENGTHS><OUTSIDE>(<ON>/<OFF>)";
inline constexpr const char* kRangeEnding = " SUCH DATA POINTS+++";
inline constexpr const char* kLkupUpper = "DATA POINTS FOR LEAKAGE SET TO THE UPPER BOUNDARY OF THE " "AQUIFER";
inline constexpr const char* kLkupLower = "DATA POINTS FOR LEAKAGE SET TO THE LOWER BOUNDARY OF THE " "AQUIFER";
inline constexpr const char* kLeakAbove = "L-RESISTIVITY DATA POINTS ON SEPARATING BED ABOVE LAYER ";
inline constexpr const char* kLeakBelow = "RESISTIVITY DATA POINTS ON SEPARATING BED BELOW LAYER ";
inline constexpr const char* kListColumns = "  NR      X            Y        STRENGTH     DELTA    " "   LABEL";
inline constexpr const char* kOnlyPolygons1 = "+++THERE ARE ONLY ";  // + I4
inline constexpr const char* kOnlyPolygons2 = " POLYGONS, PLEASE RE-ENTER+++";
inline constexpr const char* kPolygonLine1 = "POLYGON NUMBER ";  // + I5
inline constexpr const char* kPolygonLine2 = "; NUMBER OF SIDES ";  // + I5
inline constexpr const char* kPolygonLine3 = " RESISTIVITY ";  // + E13.5
inline constexpr const char* kNodeLine1 = "NODE NR ";  // + I5
inline constexpr const char* kNodeLine2 = " X ";
inline constexpr const char* kNodeLine3 = " Y ";
}  // namespace aquitardcheck_msg

// [SECTION] Draw and records
// The aquitard points of the layer whose drawing switches are on (aquitarddraw.cpp).
void AtDraw(std::int32_t layer);
// The aquitard points of the layer whose drawing switches are on, as layout records to the unit.
void AtWriteLayout(std::int32_t layer, std::int32_t unit);
// The data points as solution-file records (mode 'I' reads, ')' writes); a read replaces the store
// only when every count and index fits, and restores the polygon constants of every list.
void AtardRecords(char& mode, std::int32_t& unit, std::int32_t& status);

// [SECTION] Front-end accessors
std::int32_t AtMaxPoints();
std::int32_t AtMaxPolygons();
std::int32_t AtMaxPolygonNodes();
// Number of polygons the aquitard points hold.
std::int32_t AtPolygonCount();
void AtClear();
Lf AtChanged();

}  // namespace engine
