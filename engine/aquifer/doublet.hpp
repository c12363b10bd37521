// Doublets: straight line elements along the sides of aquifer zone polygons across which the
// discharge potential jumps by mu(X) = sum s_h T_(h-1)(X), the strengths s_h being chosen so that
// the head is continuous across the line at the control points.
//
// Local coordinate of doublet n: Z = (2z - z1 - z2)/(z2 - z1), X = Re Z; the left side (looking from
// z1 to z2) is Im Z > 0. Zone polygons run counter-clockwise, so a generated doublet has its zone
// on the left. Complex potential Omega_n = F(Z)/(2 pi i):
//   near (|Z|^2 <= R^2): F = p(Z) log((Z - 1)/(Z + 1)) + q(Z)   (p: mu by powers, q its companion)
//   far  (|Z|^2 >  R^2): F = sum c_l Z^-l, l = 1..t
// so that Re Omega_n is +mu/2 just left of the line and -mu/2 just right of it.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Check report
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"
#include "engine/model/protocol.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kDbMax = 3000;             // doublets in the table
inline constexpr std::int32_t kDbMaxOrder = 6;           // Chebyshev terms (unknowns) of one doublet
inline constexpr std::int32_t kDbMaxControlPoints = 24;  // control points of one doublet
inline constexpr std::int32_t kDbFarCoefficients = 200;  // stored far-field coefficients
inline constexpr std::int32_t kDbWorkSlots = 72000;      // doublet control points of one pass

namespace doublet_msg {
inline constexpr const char* kFull1 = "+++max.number of elements, ";  // + I6 (3000) + kFull2
inline constexpr const char* kFull2 = " exceeded+++";
// The zones' doublets past the table, said once after kFull1..2 when they are made (wrapped):
// kPast1 + how many they need + kPast2 + how many are left out + kPast3. At the solve: kPastSolve1 +
// how many + kPastSolve2 + the limit + kPastSolve3.
inline constexpr const char* kPast1 = "+++THE ZONE SIDES NEED ";
inline constexpr const char* kPast2 = " DOUBLETS: ";
inline constexpr const char* kPast3 =
    " PAST THE LIMIT ARE LEFT OUT, AND THE LAYOUT CANNOT BE SOLVED; DRAW FEWER ZONES OR CORNERS+++";
inline constexpr const char* kPastSolve1 = "+++";
inline constexpr const char* kPastSolve2 = " ZONE SIDES PAST THE LIMIT OF ";
inline constexpr const char* kPastSolve3 = " DOUBLETS HAVE NONE; NOT SOLVED+++";
// Order, overspecification or control points beyond the tables, and what was stored instead:
// kClamp1 + I2 (order) + kClamp2 + I3 (overspecification) + kClamp3 + I3 (control points) + kClamp4.
inline constexpr const char* kClamp1 = "+++DOUBLET ORDER";
inline constexpr const char* kClamp2 = ", OVERSPEC";
inline constexpr const char* kClamp3 = ", CONTROLPOINTS";
inline constexpr const char* kClamp4 = " (ORDER 1-6, <= 24 POINTS)+++";
// DOUBLET menu.
inline constexpr const char* kPrompt = "doublet#";
inline constexpr const char* kKeywords = "ORDE OVER LAYE ELEM HELP TOLE FAR TERM MINT CONT RETU RESE $";
inline constexpr const char* kHelpFile = "MlDbIn.hlp";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN DOUBLET+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN DOUBLET+++";
inline constexpr const char* kBanner1 = "\\\\\\  MODULE=DOUBLET; LAYER=";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "  LEVEL=1     ROUTINE=INPUT          ///";
inline constexpr const char* kBanner2 = "<ELEMENT><ORDER>(N)<OVERSPEC>(N)<LAYER>(N)<HELP><RETURN>";
inline constexpr const char* kBanner3 = "<RESET><TOLERANCE>(T{[.]})<FAR>(D{[.]}<TERMS>(N)<MINTERMS>(N)";
inline constexpr const char* kFirstPoint = "(x1,y1)";
inline constexpr const char* kSecondPoint = "(x2,y2)";
inline constexpr const char* kBadPoint = "+++illegal or missing parameters in dbinput+++";
// A command at the second point ends the doublet (cmdline_msg::kUnfinished1..3).
inline constexpr const char* kUnfinished = "DOUBLET";
inline constexpr const char* kUnfinishedTyped = "ITS FIRST POINT";
inline constexpr const char* kShowTolerance = "TOLERANCE FOR DOUBLETS IS ";                      // + D23.15
inline constexpr const char* kShowFar = "DIMENSIONLESS DISTANCE TO FAR-FIELD ";                  // + D23.15
inline constexpr const char* kShowTerms = "NUMBER OF TERMS IN FAR-FIELD EXPANSION ";             // + I8
inline constexpr const char* kShowMinTerms = "MINIMUM NUMBER OF TERMS IN FAR-FIELD EXPANSION ";  // + I8
// Reconciliation of order, overspecification and control points (message P: five lines with six
// integers in two columns; message Q: two lines).
inline constexpr const char* kP1 = "+++ CONTROLPOINTS NOT EQUAL TO ORDER * OVERSPEC +++";
inline constexpr const char* kP2a = "+++           ";  // + c + kP2b + a + kP2c + b + kP2d
inline constexpr const char* kP2b = "   !=   ";
inline constexpr const char* kP2c = "  * ";
inline constexpr const char* kP2d = "                +++";
inline constexpr const char* kP3a = "+++        VALUE FOR ORDER SET TO ";  // + a2 + kP3b
inline constexpr const char* kP3b = "            +++";
inline constexpr const char* kP4a = "+++      VALUE FOR OVERSPEC SET TO ";  // + b2 + kP4b
inline constexpr const char* kP4b = "           +++";
inline constexpr const char* kP5a = "+++    VALUE FOR CONTROLPOINTS SET TO ";  // + c2 + kP5b
inline constexpr const char* kP5b = "        +++";
inline constexpr const char* kQ1 = "+++ CONTROLPOINTS CANNOT BE SET LOWER THAN ORDER +++";
inline constexpr const char* kQ2a = "+++      VALUE FOR CONTROLPOINTS SET TO ";  // + a + kQ2b
inline constexpr const char* kQ2b = "       +++";
// Accuracy check (output channel): + 3 x D13.5 (largest error, mean error, accuracy).
inline constexpr const char* kCheckLine = "DOUBLET ITER:MAX ER,AV ER,ACC ";
// A zone side that misses its condition between its control points, said after a solve (wrapped
// at 78 characters): kSideMiss1 + polygon name + kSideMiss2 + layer + kSideMiss3 + the largest miss +
// kSideMiss4 + x,y of it + kSideMiss5 + the accuracy + kSideMiss6 + one of the remedies + kSideMiss7.
inline constexpr const char* kSideMiss1 = "+++ZONE POLYGON ";
inline constexpr const char* kSideMiss2 = " OF LAYER ";
inline constexpr const char* kSideMiss3 = ": THE HEADS ON BOTH SIDES OF ITS SIDE DIFFER BY ";
inline constexpr const char* kSideMiss4 = " BETWEEN THE CONTROL POINTS (AT ";
inline constexpr const char* kSideMiss5 = "), BEYOND THE ACCURACY ";
inline constexpr const char* kSideMiss6 = "; THE HEADS ARE NOT CONVERGED: ";
inline constexpr const char* kSideMiss7 = "+++";
// The side's doublet was solved with the properties of a zone beside it, not those on its sides.
inline constexpr const char* kRemedyApart =
    "A ZONE LIES TOO CLOSE BESIDE THE SIDE FOR ITS DOUBLETS; DRAW IT FARTHER OFF OR ONTO THE SIDE";
// The doublet's terms do not follow the condition between its control points.
inline constexpr const char* kRemedyOrder = "RAISE THE ZONES' DOUBLET ORDER OR OVERSPECIFICATION (AQUIFER ORDE, OVER)";
inline constexpr const char* kRemedyCorners = "ADD CORNERS ALONG THE SIDE (ORDER AND CONTROL POINTS ARE AT THEIR MOST)";
// Layout record head.
inline constexpr const char* kLayoutHead = "\"doublet\" \"\"";  // + I8 (-2)
// A count of the menu outside what the doublets can take: + I4 + kRange2 + I4 + kRange3.
inline constexpr const char* kRange1 = "+++THE NUMBER MUST LIE BETWEEN ";
inline constexpr const char* kRange2 = " AND ";
inline constexpr const char* kRange3 = "; NOT TAKEN+++";
inline constexpr const char* kAtLeast = "+++THE NUMBER MUST BE AT LEAST ";  // + I4 + kRange3
// RESE in a model with aquifer zones: the zones' doublets are made again (+ I6 + kZonesKept2).
inline constexpr const char* kZonesKept1 = "KEPT WITH THE AQUIFER ZONES:";
inline constexpr const char* kZonesKept2 = " DOUBLETS (AQUI RESE REMOVES THE ZONES)";
// A doublet along a doublet of its layer, refused or left out (wrapped at 78 characters): kAlongThe
// (typed now) or kTypedBefore (typed before the zone doublets were made anew), then kAlongZone1 +
// polygon name + kAlongZone2 + layer + kAlongZone3 when that doublet was made along a zone, else
// kAlongDoublet1 + doublet + kAlongZone2 + layer; then kNotTaken or kLeftOut.
inline constexpr const char* kAlongThe = "+++THE DOUBLET";
inline constexpr const char* kTypedBefore = "+++A DOUBLET TYPED BY HAND";
inline constexpr const char* kAlongZone1 = " LIES ALONG A SIDE OF ZONE POLYGON ";
inline constexpr const char* kAlongZone2 = " OF LAYER ";
inline constexpr const char* kAlongZone3 = ", WHICH HAS DOUBLETS OF ITS OWN";
inline constexpr const char* kAlongDoublet1 = " LIES ALONG DOUBLET ";
inline constexpr const char* kNotTaken = "; NOT TAKEN+++";
inline constexpr const char* kLeftOut = "; LEFT OUT+++";
// Before a solve: kAlongOneAnother1 + i + kAlongOneAnother2 + j + kAlongOneAnother3 + layer + ...4.
inline constexpr const char* kAlongOneAnother1 = "+++DOUBLETS ";
inline constexpr const char* kAlongOneAnother2 = " AND ";
inline constexpr const char* kAlongOneAnother3 = " OF LAYER ";
inline constexpr const char* kAlongOneAnother4 = " LIE ALONG ONE ANOTHER; NOT SOLVED+++";
// A solution file naming as the zones' a doublet along no zone side: kNamedAsZones1 + count +
// kNamedAsZones2, then kNotAlongOne + doublet + kNotAlongOneTail, or how many + kNotAlongSome +
// first + kNotAlongSomeTail.
inline constexpr const char* kNamedAsZones1 = "+++THE FILE NAMES DOUBLETS 1 TO ";
inline constexpr const char* kNamedAsZones2 = " AS THE ZONES'; ";
inline constexpr const char* kNotAlongOne = "DOUBLET ";
inline constexpr const char* kNotAlongOneTail =
    " LIES ALONG NO ZONE SIDE OF ITS LAYER: TAKEN AS TYPED IN THE DOUBLET MENU+++";
inline constexpr const char* kNotAlongSome = " OF THEM, FROM DOUBLET ";
inline constexpr const char* kNotAlongSomeTail =
    " ON, LIE ALONG NO ZONE SIDE OF THEIR LAYER: TAKEN AS TYPED IN THE DOUBLET MENU+++";
}  // namespace doublet_msg

// [SECTION] Tables
inline constexpr std::int32_t kDbStartMinFarTerms = 5;  // Tmin of a new program

struct DoubletDataData {
  std::int32_t dbCount = 0;
  Table1<std::complex<double>, kDbMax> dbStart{};
  Table1<std::complex<double>, kDbMax> dbEnd{};
  Table1<double, kDbMax> dbLength{};
  Table1<std::int32_t, kDbMax> dbLayer{};
  Table1<std::int32_t, kDbMax> dbOrder{};                      // N, 1..6
  Table1<std::int32_t, kDbMax> dbControlCount{};               // M, N..24
  Table1<std::int32_t, kDbMax> dbOverspec{};                   // the factor M was formed from (handed back by DbGet)
  Table1<Lf, kDbMax> dbGenerated{};                            // made along an aquifer zone, not typed
  Table1<Table1<double, kDbMaxOrder>, kDbMax> dbStrength{};    // s1..sN
  Table1<Table1<double, kDbMaxOrder>, kDbMax> dbNear{};        // p1..pN: mu by powers of Z
  Table1<Table1<double, kDbMaxOrder - 1>, kDbMax> dbNear2{};   // q1..q(N-1): the companion
  Table1<Table1<double, kDbFarCoefficients>, kDbMax> dbFar{};  // c1..c200
  Table1<Table1<std::complex<double>, kDbMaxControlPoints>, kDbMax> dbControlPoint{};
  // Properties on the left (zone) side and the right side: conductivity, thickness, base.
  Table1<double, kDbMax> dbKLeft{}, dbHLeft{}, dbBLeft{};
  Table1<double, kDbMax> dbKRight{}, dbHRight{}, dbBRight{};
  Table1<double, kDbMax> dbConstLeft{};                  // CL: zone constants on the left
  Table1<double, kDbMax> dbConstJump{};                  // dC = CL - CR
  Table1<std::int32_t, kDbMax> dbFirstEq{}, dbLastEq{};  // control-point rows of the current pass
  Table1<std::int32_t, kMaxLayers> dbLayerCount{};
  // Settings.
  // Start values are DbReset's, so a new program, a reset and the first zone made agree.
  double dbTolerance = 1e-8;       // end-point rule of the logarithm
  double dbFarRadius = 2.0;        // R, in the local coordinate; always > 1
  std::int32_t dbFarTerms = 200;   // T
  std::int32_t dbMinFarTerms = kDbStartMinFarTerms;  // Tmin
  Lf dbChanged = kFalse;
  std::int32_t dbChangedCount = 0;
  // The last clamp of order/overspecification/control points reported (the generator reports a
  // clamp once per regeneration, not once per side); cleared by DbClear.
  std::int32_t dbClampOrder = 0, dbClampOverspec = 0, dbClampPoints = 0;
  // Pieces of zone sides (and doublets typed by hand) the zones' doublets left out at the table's
  // limit when they were last made; a layout with any is refused at the solve.
  std::int32_t dbLeftOut = 0;
  // Pass bookkeeping of the equations: first and last doublet row, and per doublet control point
  // (in phase-1 order) the left potential, the required jump and the left transmissivity.
  std::int32_t dbFirstRow = 0, dbLastRow = 0;
  Table1<double, kDbWorkSlots> dbWorkPhiLeft{};
  Table1<double, kDbWorkSlots> dbWorkJump{};
  Table1<double, kDbWorkSlots> dbWorkTLeft{};
  double dbCheckError = 0.0;  // error of the last control point of the accuracy check
  double dbCheckLargest = 0.0;  // largest error at the control points in the last accuracy check
};
// Tables and settings of aquifer/doublet.cpp; lives for the process; DbClear empties the table,
// DbReset also resets the settings.
extern DoubletDataData DoubletData;

inline constexpr std::int32_t kDbDefaultOrder = 6;
inline constexpr std::int32_t kDbDefaultOverspec = 4;

// What new doublets of the DOUBLET menu get, and what the user fixed; kept for the whole run
// (RESE keeps it too).
struct DbMenuData {
  std::int32_t layer = 1;
  std::int32_t order = kDbDefaultOrder;        // N
  std::int32_t overspec = kDbDefaultOverspec;  // m
  std::int32_t points = 24;                    // M
  std::int32_t typedPoints = 24;               // C: the last CONT
  std::int32_t typedOverspec = 4;              // m0: the last OVER
  Lf orderGiven = kFalse;
  Lf overspecGiven = kFalse;
  Lf pointsGiven = kFalse;
  Lf settingsTyped = kFalse;  // TOLE, FAR or TERM was given a value: zone doublets made again keep them
};
// Menu state of aquifer/doubletmenu.cpp; lives for the process, no reset touches it.
extern DbMenuData DbMenu;

// [SECTION] Reset
// Every slot of the tables and the record's unused word back to its start; tolerance 1e-8, R 2.0,
// T 200 (the setting Tmin kept); then DbClear; then the changed flag.
void DbReset();
// The model reset's further step: Tmin (MINT) as in a new program.
void DbResetMinFarTerms();
// The word of the solution record that no routine uses, back to what a new program writes.
void DbResetRecordWords();
// Holds every doublet's end points again through a move of the origin, with its length and control
// points.
void DbMoveOrigin(const OriginMove& move);
// Strengths, near and far coefficients of doublet n set to zero.
void DbZeroOne(std::int32_t n);
void DbZeroAll();

// Empties the table keeping the doublets typed by hand; DbPutBackTyped appends them again (strengths
// zero) after the zone doublets made anew, and hands back those it left out: each one that now runs
// along a doublet of its layer (DbAlong), with that doublet.
struct DbTypedDoublet {
  std::complex<double> start, end;
  std::int32_t layer = 1, order = 1, overspec = 1, points = 1;
};
struct DbLeftOut {
  DbTypedDoublet doublet;
  std::int32_t along = 0;
};
std::vector<DbTypedDoublet> DbTakeTyped();
std::vector<DbLeftOut> DbPutBackTyped(const std::vector<DbTypedDoublet>& typed);
// Doublets first..count are the zone doublets made anew.
void DbMarkGenerated(std::int32_t first);

// [SECTION] Input and menu
// The DOUBLET module; returns at RETU.
void DoubletMenu();
// Reconciles order, overspecification and control points after CONT (all in/out).
void DbCheckControlPoints(std::int32_t& order, std::int32_t& overspec, std::int32_t& points, std::int32_t defaultOrder,
                          std::int32_t defaultOverspec, std::int32_t typedOverspec, std::int32_t typedPoints,
                          Lf orderGiven, Lf overspecGiven, Lf pointsGiven);
// TRUE when a doublet of the layer has the end points z1, z2 in either direction.
Lf DbExists(std::complex<double> z1, std::complex<double> z2, std::int32_t layer);
// The first of doublets 1..last of the layer that lies on the line of z1-z2 and shares a stretch of
// it (beyond the zones' tolerance): two doublets along one line over a common stretch ask for two
// jumps there, which no strengths meet. 0 for none.
std::int32_t DbAlong(std::complex<double> z1, std::complex<double> z2, std::int32_t layer, std::int32_t last = kDbMax);
// The first doublet that runs along an earlier one of its layer, said on the error channel naming
// both; 0, and nothing said, when none does. Checked before a solve.
std::int32_t DbReportAlongOneAnother();
// One generated doublet on a zone side (refused with its message when the table is full, dropped
// when it exists). Order, overspecification and control points beyond the tables are clamped with
// a message.
void DbAddSide(std::complex<double> z1, std::complex<double> z2, std::int32_t layer, std::int32_t order,
               std::int32_t overspec, std::int32_t points);
// The table's limit met by the zones' doublets: the limit's message once, then how many pieces
// they need and how many are left out (`past`); kept for the solve (dbLeftOut).
void DbSayLeftOut(std::int32_t past);
// Before a solve: zone doublets left out at the table's limit, said with their count; the count,
// or 0 when none were.
std::int32_t DbReportLeftOut();

// [SECTION] Field
// Threads: may be evaluated on several threads; it reads its tables, and the zone inside cache it
// goes through is thread_local.
// Sum of the layer's doublet terms at z (scan of the whole table).
void DbPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void DbDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
// The box branch: doublets have no box series, so they are evaluated directly (narrowed).
void DbPotentialBox(std::complex<float>& omega, std::int32_t box, std::int32_t layer, std::complex<float> z);
void DbDischargeBox(std::complex<float>& w, std::int32_t box, std::int32_t layer, std::complex<float> z);
// Omega and W = Qx - iQy of doublet n alone.
std::complex<double> DbOmegaOne(std::int32_t n, std::complex<double> z);
std::complex<double> DbDischargeOne(std::int32_t n, std::complex<double> z);
// z, or for a point within the end-point and zone tolerances of a doublet of the layer (on it or
// at an end, where its potential and the zones' inside tests part) a point a short step off every
// doublet, in the zone that holds z where one is: the heads reported there are the model's heads
// beside it, not a blend of both sides.
std::complex<double> DbPointOffLines(std::int32_t layer, std::complex<double> z);
// mu of doublet n at z with the current strengths.
double DbJump(std::int32_t n, std::complex<double> z);
// Potential at z of all elements but doublet n, zone constants replaced by the mean of the two
// sides' constants; and its part of known strength.
double DbSidePotential(std::int32_t layer, std::int32_t n, std::complex<double> z);
double DbKnownSidePotential(std::int32_t layer, std::int32_t n, std::complex<double> z);
// Head of a side of doublet n (its properties k, H, b) at z for the potential phi. A side without
// conductivity or thickness holds no water: its base stands for the head (no conversion, which
// would end the program).
double DbSideHead(std::int32_t layer, std::complex<double> z, double phi, double k, double H, double b);
// Omega, W and jump of term h of doublet n with unit strength.
void DbUnitPotential(std::complex<double>& omega, std::int32_t n, std::int32_t h, std::complex<double> z);
void DbUnitDischarge(std::complex<double>& w, std::int32_t n, std::int32_t h, std::complex<double> z);
double DbUnitJump(std::int32_t n, std::int32_t h, std::complex<double> z);
// Far-field terms at |Z|^2 = r2 (> R^2): trunc(Tmin + T (1 - R^2)/(1 - r2)), at most the 200 stored.
std::int32_t DbFarTermCount(double r2);
// Near, companion and far coefficients of every doublet from its strengths.
void DbSeries();

// [SECTION] Equations
// Sum of the orders of all doublets, whatever their layer.
std::int32_t DbNumEquations();
// Side properties (layer-wide on both sides for a doublet on no zone side), Chebyshev tables and
// control points of every doublet, before the solve.
void DbPrepare();
// Control points of doublet n at the Chebyshev nodes X_m = -cos((2m - 1) pi / 2M), from near z1 to
// near z2 (also when it is added, so that a coincidence check before the first solve sees them).
void DbPlaceControlPoints(std::int32_t n);
// The phases follow engine/model/protocol.hpp; one block per doublet (N unknowns, M rows).
void DbSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void DbKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void DbMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp, RowArrays& row);
void DbStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
// Largest and mean head mismatch at the control points; converged when the mean is within the
// accuracy. Writes its line whenever doublets exist.
void DbCheckAccuracy(Lf& converged, double accuracy);
// The zone doublets' sides checked between their control points (midway between neighbouring
// ones, near the ends too) and where the wells and line sinks of their layer come nearest them:
// the heads on both sides from the potential of the solve, each side with the properties and zone
// constants of the zone that holds a point just off it (no inside tolerance). A miss is a
// difference beyond the accuracy asked. Per zone its largest miss; per doublet that missed, its
// worst place and its length (where its side is to be cut finer).
struct DbZoneMiss {
  std::int32_t zone = 0, layer = 0;
  double miss = 0.0;
  std::complex<double> at;
  bool besideZone = false;  // solved with properties other than those on its sides
  bool atMost = true;       // order and control points at the tables' limits
};
struct DbSideMisses {
  std::vector<DbZoneMiss> zones;
  std::vector<ZoneCutAsked> places;
};
DbSideMisses DbFindSideMisses(double accuracy);
// Says each zone that missed, once, with its largest miss, where, and the remedy.
void DbSaySideMisses(const DbSideMisses& misses, double accuracy);
// Both; true when no zone missed.
bool DbCheckSides(double accuracy);

// [SECTION] Check report (engine/check/doubletcheck.cpp)
// The CHECK DOUBLET sub-menu, the summary and the control report (mode 0 all, 2 the sub-menu's
// selection, other values the previous choice).
void DBCHECK();
void DoubletSummary();
void DoubletControl(std::int32_t mode);

namespace doubletcheck_msg {
inline constexpr const char* kPrompt = "check#doublet#";
inline constexpr const char* kHelpFile = "MlDbChck.hlp";
inline constexpr const char* kKeywords = "SUMM RANG LAYE HELP PROP NODE CONT TEST RETU $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN DBCHECK+++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN DBCHECK+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "   Level=2    Routine=DOUBLET CHECK     ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<RANGE>(nr1)[nr2]<HELP><RETURN><PROPERTIES><NODES>";
inline constexpr const char* kBanner3 = "<CONTROL>";
inline constexpr const char* kSummary1 = "DOUBLET SUMMARY:";
inline constexpr const char* kSummary2 = "TOTAL NUMBER OF ELEMENTS : ";        // + I6
inline constexpr const char* kSummaryLayer1 = "NUMBER OF ELEMENTS IN LAYER ";  // + I4 + kSummaryLayer2 + I6
inline constexpr const char* kSummaryLayer2 = " EQUALS ";
inline constexpr const char* kStartRange = "+++START ADDRESS OUT OF RANGE, THERE ARE ";  // + I6 + kRangeTail
inline constexpr const char* kEndRange = "+++END ADDRESS OUT OF RANGE, THERE ARE ";
inline constexpr const char* kRangeTail = " SUCH DOMAINS+++";
inline constexpr const char* kPropPlus = "k+,h+,b+: ";  // + 3 x D13.5
inline constexpr const char* kPropMinus = "k-,h-,b-: ";
inline constexpr const char* kPropJump = "aq-jump : ";    // + D13.5
inline constexpr const char* kNodeStart = "start node:";  // + 2 x D13.5 + kNodeEnd + 2 x D13.5
inline constexpr const char* kNodeEnd = " end node:";
inline constexpr const char* kHeads = "X,Y,HEAD+,HEAD-   ";  // + 4 x D13.5
inline constexpr const char* kDryPlus1 = "DRY:X,Y,HEAD+,BASE+";
inline constexpr const char* kDryPlus2 = "        POT+ ,HEAD-";
inline constexpr const char* kDryMinus1 = "DRY:X,Y,HEAD-,BASE-";
inline constexpr const char* kDryMinus2 = "        POT- ,HEAD+";
}  // namespace doubletcheck_msg

// [SECTION] Draw and records
// One pen stroke per doublet of the layer.
void DrawDoublets(std::int32_t layer);
// Three records per doublet of the layer on the unit: head, start point, end point.
void WriteDoubletLayout(std::int32_t layer, std::int32_t unit);

// The solution-file records of the doublets (mode 'I' reads, ')' writes); more doublets than the
// table holds: status -100; an order, far-field or control-point count beyond its row: -2. A read
// rebuilds the Chebyshev tables of every order in use.
void DbRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// After a read: says the doublets the file named as the zones' that lie along no zone side (taken
// as typed); once per read.
void DbSayZoneDoubletsRead();

// [SECTION] Front-end accessors (positions in map coordinates: the model origin added going out, taken
// off coming in)
// Appends a doublet with control points order x overspecification (clamped to the tables with a
// message; the 3001st refused with the table's message); strengths untouched.
void DbAdd(std::int32_t layer, std::complex<double> z1, std::complex<double> z2, std::int32_t order,
           std::int32_t overspec);
void DbGet(std::int32_t i, std::int32_t& layer, std::complex<double>& z1, std::complex<double>& z2, std::int32_t& order,
           std::int32_t& overspec);
std::int32_t DbCount();
Lf DbChanged();
// Count 0, per-layer counts 0, every slot 2 control points and zero coefficients; settings and the
// changed flag kept.
void DbClear();
// Recounts the doublets of each layer 1..LayerCount.
void DbCountPerLayer();
// Sets the DOUBLET changed flag and records the number of doublets beside it.
void DbSetChanged(Lf changed);

}  // namespace engine
