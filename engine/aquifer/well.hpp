// Wells: the module data of all wells (given-discharge, head-specified, transient and multi-aquifer),
// the WELL menu, the field terms, the family's share of the solve, the check report, the drawing and
// the accessors through which the front end adds, counts and fetches them.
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

#include "engine/aquifer/layers.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"
#include "engine/model/protocol.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kWlMax = 1500;       // well entries; a multi-aquifer well takes one per layer
inline constexpr std::int32_t kWlMaxBoxes = 100;   // superblock boxes; box kWlMaxBoxes + 1 is the outer region
inline constexpr std::int32_t kWlBoxNear = 10;     // near wells listed per box, all layers together
inline constexpr std::int32_t kWlLabelCodes = 16;  // codes of a label crossing to the front end

// Kind codes of WlAdd.
inline constexpr std::int32_t kWlGiven = 1;
inline constexpr std::int32_t kWlHead = 2;
inline constexpr std::int32_t kWlMulti = 5;

namespace wells_msg {
// kTooMany1 + 1500 + kTooMany2
inline constexpr const char* kTooMany1 = "+++MAXIMUM NUMBER OF WELLS ( ";
inline constexpr const char* kTooMany2 = " ) EXCEEDED+++";
// kLayerBeyond1 + last layer (I4) + kLayerBeyond2 + maximum (I4) + kLayerBeyond3
inline constexpr const char* kLayerBeyond1 = "+++ATTEMPT TO ACCESS LAYER ";
inline constexpr const char* kLayerBeyond2 = " MAXIMUM NUMBER IS ";
inline constexpr const char* kLayerBeyond3 = " ENTRY VOID+++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN WELL+++";
inline constexpr const char* kRadiusNotPositive = "+++WELL RADIUS MUST BE POSITIVE; ENTRY VOID+++";
// Box list overflow: kBoxFull1 + box (I4) + kBoxFull2 + maximum (I4) + kBoxFull3.
inline constexpr const char* kBoxFull1 = "+++THE NUMBER OF WELLS IN BOX NR ";
inline constexpr const char* kBoxFull2 = " EXCEEDS THE MAXIMUMOF ";
inline constexpr const char* kBoxFull3 = "+++";
// Layout header records: given, head, multi-aquifer entry, transient.
inline constexpr const char* kLayoutGiven = "\"disch.spec.well\" \"\" 1";
inline constexpr const char* kLayoutHead = "\"head  spec.well\" \"\" 1";
inline constexpr const char* kLayoutMulti = "\"multi-aquifer well\" \"\" 1";
inline constexpr const char* kLayoutTransient = "\"transient well\" \"\" 1";
// WELL menu.
inline constexpr const char* kPrompt = "well#";
inline constexpr const char* kKeywords = "GIVE HEAD HELP FACT LAYE COMM RETU SBFA RESE MULT DRAW TWEL SYIE $";
inline constexpr const char* kHelpFile = "MlWlIn.hlp";
inline constexpr const char* kBanner1 = "\\\\\\  Module=WELL; Layer=  ";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "  Level=1    Routine=INPUT             ///";
inline constexpr const char* kBanner2 = "<HELP><LAYER>(I)<GIVEN><HEAD><MULTI>(nlayers)<TWELL><SYIELD>(SY)";
inline constexpr const char* kBanner3 = "<DRAW>(<ON>/<OFF>)<RETURN><RESET><FACTOR>(F)<SBFAR>(R)";
// Input-mode banners: kBanner1 + I4 + the mode's tail; then the mode's second line.
inline constexpr const char* kGivenTail = "  Level=1    Routine=WELL GIVEN        ///";
inline constexpr const char* kGivenLine = "(XW,YW,Q),[RADIUS][[LABEL]]<COMMAND>";
inline constexpr const char* kHeadTail = "  Level=1    Routine=WELL HEAD         ///";
inline constexpr const char* kHeadLine = "(XW,YW,HEAD,RADIUS)[[LABEL]]<COMMAND>";
inline constexpr const char* kMultiTail = "  Level=1   Routine=WELL MULTI-AQUIFER///";
inline constexpr const char* kMultiLine = "(XW,YW,Q,RADIUS)[[LABEL]]<COMMAND>";
inline constexpr const char* kTransientTail = "  Level=1    Routine=WELL TRANSIENT    ///";
inline constexpr const char* kTransientLine = "(XW,YW[[LABEL]] OR </><COMMAND>";
inline constexpr const char* kTransientAsk = "(DISCHARGE,RADIUS,STARTING TIME, SPECIFIC YIELD)";
// A command at the second line ends the transient well (cmdline_msg::kUnfinished1..3).
inline constexpr const char* kUnfinished = "TRANSIENT WELL";
inline constexpr const char* kUnfinishedTyped = "ITS FIRST LINE";
// Accuracy check of the multi-aquifer wells (output channel): I6 + kCheck1, then kCheck2 + 3 x E13.5.
inline constexpr const char* kCheck1 = " MAQ-WELLS:";
inline constexpr const char* kCheck2 = "MAX ERR, RQRD ACC, AV ERR ";
}  // namespace wells_msg

// Kind codes of WellStore besides kWlGiven, kWlHead and kWlMulti.
inline constexpr std::int32_t kWlTransient = 3;
inline constexpr std::int32_t kWlTransientAgain = 4;  // transient at the position of the last well line

inline constexpr float kWlDefaultBoxFactor = 400.0f;  // superblock radius factor and its base after reset

// [SECTION] Tables
// Per-layer list of entry numbers in order of entry.
using WlLayerLists = Table1<Table1<std::int32_t, kWlMax>, kMaxLayers>;

// A packed blank label word: four blanks.
inline constexpr std::int32_t kWlBlankLabelWord = 0x20202020;

struct WellArraysData {
  // Static storage only: the tables start as zero bytes (see Table1).
  std::int32_t wlCount = 0;  // entries of all kinds, 0..kWlMax, in order of input
  // Per entry.
  union { Table1<std::complex<float>, kWlMax> wlPosition; };  // well centre
  Table1<float, kWlMax> wlDischarge;        // Q: given and transient x factor; solved for head and multi entries
  Table1<float, kWlMax> wlRadius;           // rw
  Table1<float, kWlMax> wlValue;            // head (head wells) or start time t0 (transient wells)
  Table1<std::int32_t, kWlMax> wlLayer;     // 1 after reset
  Table2<std::int32_t, 4, kWlMax> wlLabel;  // packed label, four integers per entry; blank after reset
  Table1<std::int32_t, kWlMax> wlFirstEntry;       // multi-aquifer: the well's top-layer entry
  Table1<std::int32_t, kWlMax> wlLayers;           // multi-aquifer: layers screened
  Table1<float, kWlMax> wlTotalDischarge;          // multi-aquifer: input Q x factor, same in every entry
  Table1<float, kWlMax> wlWellHead;                // multi-aquifer: current estimate of the well head
  Table1<float, kWlMax> wlTransmissivity;          // multi-aquifer: T of the entry's layer at that head
  Table1<double, kWlMax> wlSpecificYield;          // transient: S
  Table1<double, kWlMax> wlTheisCoef;              // transient: S / (4 k b)
  // Per layer: lists and counts.
  WlLayerLists wlGivenList;
  Table1<std::int32_t, kMaxLayers> wlGivenCount;
  WlLayerLists wlHeadList;
  Table1<std::int32_t, kMaxLayers> wlHeadCount;
  WlLayerLists wlMultiList;  // multi-aquifer wells by top layer (first entries)
  Table1<std::int32_t, kMaxLayers> wlMultiCount;
  WlLayerLists wlMultiEntryList;  // every multi-aquifer entry in the layer
  Table1<std::int32_t, kMaxLayers> wlMultiEntryCount;
  WlLayerLists wlTransientList;
  Table1<std::int32_t, kMaxLayers> wlTransientCount;
  // Counters and settings.
  std::int32_t wlMultiEntryTotal = 0;   // entries of all multi-aquifer wells
  float wlFactor = 1.0f;                // discharge factor: multiplies every discharge stored afterwards
  float wlDefaultRadius = 0.3f;         // given wells entered without a radius
  double wlDefaultSpecificYield = 0.0;  // transient wells entered without one
  Lf wlDraw = kTrue;                    // drawing and layout output
  float wlBoxFactor = 400.0f;           // superblock radius factor
  float wlBoxFactorBase = 400.0f;
  Lf wlHeadsComputed = kFalse;          // multi-aquifer heads estimated from a solution pass
  Lf wlChanged = kFalse;                // WELL changed flag
  std::int32_t wlChangedCount = 0;      // entry count recorded with the flag
  // Box tables: near wells per box (boxes 1..100, all layers, layer after layer) and of the outer
  // region; entries per layer and box, and per box over all layers.
  Table2<std::int32_t, kWlBoxNear, kWlMaxBoxes> wlBoxList;
  Table1<std::int32_t, kWlMax> wlOuterList;
  Table2<std::int32_t, kMaxLayers, kWlMaxBoxes + 1> wlBoxEntries;
  Table1<std::int32_t, kWlMaxBoxes + 1> wlBoxTotal;

  WellArraysData() {
    wlLayer.fill(1);
    wlLabel.fill(kWlBlankLabelWord);
  }
};
// 1/(2 pi) as the single-precision constant of the well kernels.
inline constexpr float kWlInvTwoPi = 0.15915494f;
// Tables and settings of aquifer/well.cpp; lives for the process; emptied by the wells' reset and by
// the front end's clear.
extern WellArraysData WellArrays;

// What the WELL menu keeps between lines and between visits; lives for the process.
struct WellMenuStateData {
  std::int32_t layer = 1;           // the menu's layer; the active layer at each entry
  std::int32_t multiLayers = 0;     // layers of the next multi-aquifer well; 1 after GIVE, HEAD, TWEL
  float lastSbfa = 0.0f;            // the last value typed with SBFA
  std::complex<float> lastPosition{};  // position of the last well line of kind 1, 2, 3 or 5
};
// Menu state of aquifer/wellmenu.cpp; no reset touches it.
extern WellMenuStateData WellMenuState;

// [SECTION] Reset
// WELL RESET and the whole-model reset: every slot of the tables and of the record's unused words
// back to its start (no wells, factor 1, box factors 400); keeps the settings: the default radius,
// the default specific yield and the draw switch.
void WlReset();
// The words of the solution record that no routine uses, back to what a new program writes.
void WlResetRecordWords();
// Holds every well's centre (and the menu's last position) again through a move of the origin.
void WlMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
// The WELL module; returns at RETU.
void WellMenu();
// Stores one well from the current command line, its data from word w on: kind kWlGiven,
// kWlHead, kWlTransient (asks for a second line), kWlTransientAgain (no position; the position of
// the last well line) or kWlMulti (n entries from layer L down). Bad lines and a full table are
// reported on the error channel and store nothing. True when a command of the menu at the second
// line of a transient well ended it (said, nothing stored): the line waits for the menu to match it.
bool WellStore(std::int32_t layer, std::int32_t n, std::int32_t kind, std::int32_t w);

// [SECTION] Field
// Threads: may be evaluated on several threads; the real-part terms it keeps are thread_local.
// Complex potential at z of well i with unit discharge: (1/(2 pi)) log((z - zw)/rw), single
// precision; 0 where |z - zw| <= rw.
void WlInfluence(std::complex<float>& omega, std::complex<float> z, std::int32_t i);
// Constants of entry i's unit potential, for rows that need only its real part.
struct WlUnitTerms {
  float x = 0.0f, y = 0.0f;  // centre
  float rw = 1.0f;           // radius
  double inside = 0.0;       // rw^2 (1 + 2^-20): at a larger squared distance the point is outside
};
WlUnitTerms WlUnitTermsOf(std::int32_t i);
// The real part of WlInfluence at z, bit for bit, without the arc tangent.
float WlInfluenceReal(const WlUnitTerms& t, std::complex<float> z);
// The layer's terms of the superposition (out term, layer, point; zero where the layer has no
// well). Given and transient wells form the known-strength group, head-specified and
// multi-aquifer entries the solved group; the box branch sums a box's near wells of every kind as
// steady wells.
void WlPotentialGiven(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void WlPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void WlPotentialBox(std::complex<float>& omega, std::int32_t box, std::int32_t layer, std::complex<float> z);
// The real parts of WlPotentialGiven and WlPotential, bit for bit, without the arc tangent: ln r
// from flat per-layer arrays of the steady wells' positions, radii and discharges, which are
// rebuilt when the model generation or the entry count has changed since they were filled.
float WlPotentialGivenReal(std::int32_t layer, std::complex<float> z);
float WlPotentialReal(std::int32_t layer, std::complex<float> z);
void WlDischargeGiven(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void WlDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void WlDischargeBox(std::complex<float>& w, std::int32_t box, std::int32_t layer, std::complex<float> z);
// Complex discharge Qx - iQy at z of a unit well (Q = 1) at zw with radius rw:
// -(1/(2 pi)) (dx - i dy) / r^2; 0 only for r < rw.
void WlInfluenceDis(std::complex<float>& w, std::complex<float> z, std::complex<float> zw, float rw);
// Theis well function W(u) = E1(u) by the polynomial (u <= 1) and rational (1 < u <= 50)
// approximations; 0 above 50; u = 0 is taken as 1e-50.
double WlWellFunction(double u);
// Storage rate at z of the layer's transient wells at time t: sum of -Q S e^(-u) / (4 pi (t - t0)).
double WlTransientRate(std::int32_t layer, std::complex<double> z, double t);
// Theis coefficient S / (4 k b) with k and b of the layer at z at time t0 (b falls back to the
// reference head minus the base, then to 1).
double WlTheisCoefficient(std::int32_t layer, std::complex<float> z, double specificYield, double t0);
// The Theis coefficient of every transient well again, from the aquifer in force (the solve's
// set-up): a well typed before the aquifer, or with the aquifer changed after it, takes the
// aquifer the model is solved with.
void WlTakeAquifer();
// Superblock set-up for layer L and expansion `box` (the last one, SbBoxCount() + 1, is the outer
// region): near wells go to the box's near list, far wells add Q times their series to
// series(1..terms) (box: Taylor about zc in (z - zc)/rb; outer: log coefficient, constant, Laurent
// terms in ro/(z - zc)). failed: TRUE when a box's near list would pass kWlBoxNear.
void WlBoxes(std::int32_t layer, std::int32_t box, std::complex<float> zc, float rb, float ro, std::int32_t terms,
             std::complex<double>* work, std::complex<double>* series, Lf& failed);

// [SECTION] Equations
// One unknown per head-specified well entry and per multi-aquifer entry; the phases follow the
// protocol of engine/model/protocol.hpp.
// Threads: the rows (phase 3) may be built on several threads: they read the tables and the
// constants phase 1 keeps, and write only their own row and their point's slots.
std::int32_t WlNumEquations();
// Before a solution from zero (ZSOL): the head wells' and multi-aquifer entries' solved values back
// to those of wells just entered.
void WlZeroStrengths();
void WlSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void WlKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void WlMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void WlStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
void WlCheckAccuracy(Lf& converged, double accuracy);
// Common head estimate and transmissivities of the o-th multi-aquifer well whose top layer is m.
void WlMultiHeads(std::int32_t o, std::int32_t m);

// [SECTION] Check report (engine/check/wellcheck.cpp)
// The CHECK WELL sub-menu (returns at its RETURN), the summary and the control report. Control
// report mode: 0 every well of every layer, 2 the selection the sub-menu stored, other values the
// last choice.
void WellCheck();
void WellSummary();
void WellControl(std::int32_t mode);

namespace wellcheck_msg {
inline constexpr const char* kPrompt = "check#well#";
inline constexpr const char* kHelpFile = "MlWlChck.hlp";
inline constexpr const char* kKeywords = "SUMM CONT DISC INPU RANG LAYO PAGE HELP LAYE RETU $";
inline constexpr const char* kKinds = "GIVE HEAD TIME MULT $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN WELL-CHECK+++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN WELL-CHECK+++";
inline constexpr const char* kRangeEnding = " SUCH WELLS+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK  Layer ";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "   Level=2    Routine=WELL CHECK        ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<RANGE>(<GIVEN>/<HEAD>/<TIME><MULTI>),NR1)[NR2]<HELP>";
inline constexpr const char* kBanner3 = "<CONTROL><INPUT><DISCHARGE><LAYOUT><PAGE><RETURN>";
inline constexpr const char* kMaxWells = "MAXIMUM NUMBER OF WELLS              : ";
inline constexpr const char* kFactor = "FACTOR FOR GIVEN DISCHARGE = ";
inline constexpr const char* kSummary[6] = {
    " WELL SUMMARY - AQUIFER NR ",
    " TOTAL NUMBER OF WELLS               : ",
    " WITH GIVEN STRENGTH                 : ",
    " WITH HEAD SPECIFIED                 : ",
    " TIME DEPENDENT                      : ",
    " MULTI-AQUIFER                       : ",
};
inline constexpr const char* kControlLayer = "CONTROL: WELL - LAYER NUMBER ";
inline constexpr const char* kControlHead1 = "WELL NR, CONTROL POINT,LABEL     ";
inline constexpr const char* kControlHead2 = "COMPUTED HEAD,SPECIFIED HEAD,|ER|";
inline constexpr const char* kControlMulti1 = "LAYER,WELL NR,COORDINATES(X,Y) ";
inline constexpr const char* kControlMulti2 = "LABEL                          ";
inline constexpr const char* kControlDry = "HEAD,BASE (DRY CONDITIONS)     ";
inline constexpr const char* kControlCompare = "HEAD,HEADBOTTOM,ABS DIFF       ";
inline constexpr const char* kDischargeLayer = "LAYER NUMBER ";
inline constexpr const char* kDischarge = "NR,DISCHARGE ";
inline constexpr const char* kDischargeMulti = "NR,NR OF AQUIFERS,DISCHARGE ";
inline constexpr const char* kDischargeMultiLayer = "LAYER,DISCHARGE,HEAD ";
inline constexpr const char* kInputLayer = "LAYER NUMBER = ";
inline constexpr const char* kInputGiven =
    " NR             XW            YW     DISCHARGE        RADIUS      LABEL";
inline constexpr const char* kInputHead =
    " NR             XW            YW          HEAD        RADIUS      LABEL";
inline constexpr const char* kInputTime =
    " NR           XW          YW   DISCHARGE    START T     RADIUS      LABEL";
inline constexpr const char* kInputMulti1 = "MULTI-AQUIFER WELL IN LAYERS ";
inline constexpr const char* kInputMulti2 = " THROUGH ";
inline constexpr const char* kInputMulti3 = "AT ";
inline constexpr const char* kInputMulti4 = " OF RADIUS ";
inline constexpr const char* kInputMulti5 = "AND WITH LABEL ";
// CONT over a range of wells of given discharge (or transient wells): they have no condition to check.
inline constexpr const char* kNoControlPoints = "+++WELLS OF GIVEN DISCHARGE HAVE NO CONTROL POINTS; NOTHING TO CHECK+++";
}  // namespace wellcheck_msg

// [SECTION] Draw and records
void DrawWells(std::int32_t layer);
// Two records per well of the layer (header, x and y in 1PE13.5) while the draw switch is on.
void WriteWellLayout(std::int32_t layer, std::int32_t unit);

// The solution-file records of the wells with their box tables (mode 'I' reads, ')' writes);
// more wells than the table holds, or a list beyond its row: status -2.
void WellRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// Layout file: every well of every layer as a point marker.
void WellLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer);

// [SECTION] Front-end accessors
// Position, radius and values cross in double precision and are held in single; the position
// crosses in map coordinates and is held relative to the model origin; labels cross as
// 16 character codes (low byte of each). Discharges are held multiplied by the discharge factor
// and handed back divided by it.
//
// Adds one well of kind 1 (given: value = discharge), 2 (head: value = head) or 5 (multi-aquifer in
// layers L..L+n-1: value = discharge). Refused with a message on the error channel: past kWlMax
// entries, a multi-aquifer well reaching past layer 6 or with n < 1, any other kind.
void WlAdd(std::int32_t layer, std::int32_t n, std::int32_t kind, double x, double y, double radius, double value,
           const std::int32_t* label);
void WlAddTransient(std::int32_t layer, double x, double y, double radius, double discharge, double startTime,
                    double specificYield, const std::int32_t* label);
// Fetch the index-th well of a kind over all layers: layer and index within it come back in
// layer and index. An index outside 1..count returns layer 0, zeros, a blank label and count 0.
void WlGetGiven(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius, double& discharge,
                std::int32_t* label, std::int32_t& count);
void WlGetHead(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius, double& head,
               std::int32_t* label, std::int32_t& count);
void WlGetTransient(std::int32_t& layer, std::int32_t& index, double& x, double& y, double& radius,
                    double& discharge, double& startTime, double& specificYield, std::int32_t* label,
                    std::int32_t& count);
void WlGetMulti(std::int32_t& layer, std::int32_t& nLayers, std::int32_t& index, double& x, double& y,
                double& radius, double& discharge, std::int32_t* label, std::int32_t& count);
// Wells of the kind in all layers (multi-aquifer: wells, not entries).
std::int32_t WlCountGiven();
std::int32_t WlCountHead();
std::int32_t WlCountTransient();
std::int32_t WlCountMulti();
Lf WlChanged();
// Sets the changed flag and records the current entry count beside it.
void WlSetChanged(Lf changed);
std::int32_t WlMaxWells();
// Front end, before it adds its wells again: no wells; keeps the settings and the changed flag.
void WlClear();

}  // namespace engine
