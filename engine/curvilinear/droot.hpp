// Double-root elements: the one face of the double-root module, everything other code may call.
// Straight line elements of five kinds, each carrying one complex function of its own in the
// coordinate zeta of the circle |zeta| = R onto which the element is mapped: a central polynomial
// in 1/zeta, optional pole expansions inside the circle and, for canals, a logarithm. Their bodies
// live beside the curvilinear strings' in this directory (droot.cpp tables, reset and ordering;
// drootmenu.cpp the DROOT menu; drootfield.cpp map, function, influences, drawing and layout;
// drootequations.cpp the solve phases; drootrecords.cpp the solution-file record and the layout-file
// entries; check/drootcheck.cpp the check and control report).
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
#include "engine/shell/readers.hpp"
#include "engine/model/protocol.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kDrMax = 10;            // elements over all layers
inline constexpr std::int32_t kDrKinds = 5;           // the kinds below
inline constexpr std::int32_t kDrStoreSize = 100;     // slots of each coefficient store
inline constexpr std::int32_t kDrStoreUsable = 98;    // slots of each store the input hands out
inline constexpr std::int32_t kDrMaxPolynomial = 9;   // central-polynomial terms of one element
inline constexpr std::int32_t kDrMaxPoleOrder = 10;   // terms of one pole expansion
// Settings of a new model (DrReset).
inline constexpr float kDrStartRadius = 2.0f;         // R (RAD)
inline constexpr float kDrStartTolerance = 0.001f;    // control-point inset (TOL)

// Kinds (`DrootKind`), in the order of the DROOT keywords.
enum DrootKind : std::int32_t {
  kDrCrack = 1,        // narrow feature of high transmissivity (sink-like)
  kDrCanal = 2,        // given head, with a logarithmic term (sink-like)
  kDrLeakyWall = 3,    // narrow feature of high resistance (doublet-like)
  kDrDrain = 4,        // uniform unknown head, no net discharge (sink-like)
  kDrImpermeable = 5,  // impermeable wall (doublet-like)
};

namespace droot_msg {
inline constexpr const char* kPrompt = "droot#";
inline constexpr const char* kKeywords = "CRAC CANA LEAK DRAI IMPE HELP RAD TOL POLE CONT DELT PDRAW RETU RESE COMM LAYE $";
inline constexpr const char* kHelpFile = "MlDrIn.hlp";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN DROOT+++";
inline constexpr const char* kIllegalElement = "+++ILLEGAL OR MISSING PARAMETERS IN DROOT+++";
// Menu banner: kBanner1 + layer (I4) + kBanner1Tail; kBanner2; kBanner3; kBanner4.
inline constexpr const char* kBanner1 = "\\\\\\  Module=DOUBLE-ROOT; Layer=";
inline constexpr const char* kBanner1Tail = "   Level=1    Routine=INPUT           ///";
inline constexpr const char* kBanner2 = "<CRACK><DRAIN><CANAL><LEAK><IMPERM><POLES>(NR,ORDER)<PDRAW>";
inline constexpr const char* kBanner3 = "<CONTROL>(NR OF CONTROL PTS)<RADIUS>(R)<DELTA>(DIST. OF POLE FROM ELMT,";
inline constexpr const char* kBanner4 = "AS A FRACTION OF ELMT LENGTH)<TOL>(RTOL)<HELP><RESET><RETURN>";
// Element banners, kinds 1 to 5: kKindHead + layer (I4) + kKindTail; kKindLine.
inline constexpr const char* kKindHead[kDrKinds] = {
    "\\\\\\  Module=DOUBLE-ROOT; Layer=", "\\\\\\  Module=DOUBLE-ROOT; Layer=", "\\\\\\  Module=DOUBLE-ROOT; Layer=",
    "\\\\\\  Module=DOUBLE-ROOT; Layer=", "\\\\\\ Module=DOUBLE-ROOT; Layer="};
inline constexpr const char* kKindTail[kDrKinds] = {
    "  Level=1   Routine=CRACK             ///", "  Level=1   Routine=CANAL             ///",
    " Level=1 Routine=LEAKY WALL     ///", "  Level=1   Routine=DRAIN             ///",
    " Level=1 Routine=IMPERMEABLE WALL///"};
inline constexpr const char* kKindLine[kDrKinds] = {
    "(X1,Y1 X2,Y2,TRANSM.(=K*WIDTH),WIDTH,POR.)[NR CONT.PTS][[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2,HEAD)[NR CONTRL PTS][[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2,RESIST.(=WIDTH/K),WIDTH,POR.)[NR CONT. PTS][[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2)[NR CONTRL PTS][[LABEL]]<COMMAND>",
    "(X1,Y1 X2,Y2)[NR CONTRL PTS][[LABEL]]<COMMAND>"};
// POLE checks.
inline constexpr const char* kTooFewPoles = "+++THE NUMBER OF POLES MUST BE AT LEAST 2+++";
inline constexpr const char* kPoleOrder = "+++MAXIMUM ORDER OF POLES (10) EXCEEDED; TRY AGAIN+++";
inline constexpr const char* kControlPoints1 = "+++THE NUMBER OF CONTROL POINTS MUST BE >=";  // + I6 + "  "
inline constexpr const char* kControlPoints2 = "; IT IS";                                     // + I6 + kControlPoints3
inline constexpr const char* kControlPoints3 = " +++";
// CONT, POLE and DELT taken while elements are stored (message channel): kTypedNext1 + I5 + kTypedNext2.
inline constexpr const char* kTypedNext1 = "TAKEN BY THE ELEMENTS TYPED NEXT; THE";
inline constexpr const char* kTypedNext2 = " STORED KEEP THEIR OWN";
// Refusals of an element (second line kNotStored where there is one).
inline constexpr const char* kPolesTooHigh = "+++NUMBER*ORDER OF POLES TOO HIGH FOR GIVEN NUMBER OF CONTROL POINTS;";
inline constexpr const char* kNotStored = "ELEMENT DATA NOT STORED+++";
inline constexpr const char* kPolynomialOrder = "+++MAXIMUM ORDER (9) OF POLYNOMIAL EXCEEDED; ELEMENT DATA NOT STORED+++";
inline constexpr const char* kTooMany1 = "+++MAXIMUM NUMBER (";  // + I4 + kTooMany2
inline constexpr const char* kTooMany2 = ") OF DOUBLE ROOT ELEMENTS EXCEEDED;";
inline constexpr const char* kPolynomialStore = "+++TOTAL STORAGE FOR POLYNOMIAL COEFFICIENTS EXCEEDED;";
inline constexpr const char* kPoleStore = "+++TOTAL RESERVED STORAGE FOR POLE EXPANSION COEFFICIENTS EXCEEDED;";
// Fatal stops of inconsistent pole data and of an element without control points.
inline constexpr const char* kIllegalCall = "ILLEGAL CALL IN CFDRDL";
inline constexpr const char* kIllegalPoleNumber = "ILLEGAL NUMBER OF POLES IN CFDRDL";
inline constexpr const char* kNoControlPoints = "ILLEGAL NR OF CONTROL POINTS IN DRPZC";
// Layout records.
inline constexpr const char* kLayoutElement = "\"double-root element\" \"\" -2";
inline constexpr const char* kLayoutPole = "\"double-root pole\" \"\" 1";
inline constexpr const char* kLayoutImage = "\"double-root image pole\" \"\" 1";
}  // namespace droot_msg

// [SECTION] Tables
// Element data and coefficients in single precision; points are complexes of two singles.
struct DrootDataData {
  std::int32_t count = 0;  // elements held, numbered 1..count in table order
  Table1<std::int32_t, kDrMax> kind{};
  Table1<std::int32_t, kDrMax> layer{};
  Table1<std::complex<float>, kDrMax> z1{};
  Table1<std::complex<float>, kDrMax> z2{};
  Table1<std::int32_t, kDrMax> controlPoints{};  // = degrees of freedom of the element
  Table1<std::int32_t, kDrMax> polyTerms{};      // N: control points - 2 M (P - 1) (P > 0), else all
  Table1<std::int32_t, kDrMax> poles{};          // P: 0, or 2 and more
  Table1<std::int32_t, kDrMax> poleOrder{};      // M: terms of each pole expansion
  Table1<float, kDrMax> poleRadius{};            // rho = (1 - DELTA) R when stored
  Table1<float, kDrMax> transmissivity{};        // cracks
  Table1<float, kDrMax> head{};                  // canals
  Table1<float, kDrMax> resistance{};            // leaky walls
  Table1<float, kDrMax> width{};                 // cracks and leaky walls (for the tracer)
  Table1<float, kDrMax> porosity{};
  Table1<Label, kDrMax> label{};
  Table1<std::int32_t, kDrMax> polyOffset{};     // first slot in polyStore
  Table1<std::int32_t, kDrMax> poleOffset{};     // first slot in poleStore
  // Elements per kind and layer, and the group starts G(m), m = 5 (L - 1) + k, G(0) = 1: the
  // elements of layer L and kind k are G(m - 1)..G(m) - 1 (valid after DrootSort).
  Table2<std::int32_t, kDrKinds, kMaxLayers> kindCount{};
  Table1<std::int32_t, kDrKinds * kMaxLayers + 1, 0> groupStart{};
  std::int32_t polyTotal = 0;  // sum of N
  std::int32_t poleTotal = 0;  // sum of P M
  // Element n owns polyStore(polyOffset(n) .. + N - 1) = a_1..a_N and, pole j = 1..P,
  // poleStore(poleOffset(n) + (j - 1) M .. + M - 1) = c_j1..c_jM.
  Table1<float, kDrStoreSize> polyStore{};
  Table1<std::complex<float>, kDrStoreSize> poleStore{};
  float radius = kDrStartRadius;        // R of every evaluation (RAD)
  float tolerance = kDrStartTolerance;  // inset of crack and leaky-wall control points, fraction of length (TOL)
  Lf drawPoles = kFalse;   // drawing and layout include the poles (PDRAW)

  DrootDataData() {
    layer.fill(1);
    width.fill(1.0f);
    porosity.fill(0.3f);
    groupStart.fill(1);
    polyOffset.fill(1);
    poleOffset.fill(1);
  }
};
// Tables and settings of curvilinear/droot.cpp; lives for the process; emptied by DrReset (model
// reset, DROOT RESE).
extern DrootDataData DrootData;

// Settings of the DROOT menu, kept between its visits (DrReset leaves them); the layer is set at
// every entry.
struct DrootMenuStateData {
  std::int32_t controlPoints = 1;  // CONT: control points (= degrees of freedom) of the next elements
  std::int32_t poles = 0;          // POLE word 2: P, 0 for none
  std::int32_t poleOrder = 1;      // POLE word 3: M
  float delta = 0.5f;              // DELT: distance of the poles from the circle, fraction of R
  std::int32_t layer = 1;          // LAYE
  // The table or the radius changed during this visit: the coefficients no longer fit it.
  bool changed = false;
};
// Menu state of curvilinear/drootmenu.cpp; lives for the process; no reset touches it.
extern DrootMenuStateData DrootMenuState;

// First element of layer L and kind k, and their number (the group starts of DrootData).
inline std::int32_t DrGroupFirst(std::int32_t layer, std::int32_t kind) {
  return DrootData.groupStart(kDrKinds * (layer - 1) + kind - 1);
}
inline std::int32_t DrGroupCount(std::int32_t layer, std::int32_t kind) {
  return DrootData.groupStart(kDrKinds * (layer - 1) + kind) - DrGroupFirst(layer, kind);
}

// [SECTION] Reset
// Empties the module: the table as at load (count, counts per kind and layer, totals, offsets and
// groups; radius 2.0, tolerance 0.001, draw poles FALSE; every slot's layer 1, values 0, width 1.0,
// porosity 0.3, label blank; the coefficient stores zero); then invalidates the solution.
void DrReset();
// The menu's own settings (CONT, POLE, DELT) as a new process has them. The model reset keeps them
// for the elements typed next; only a new session (the tests' start) calls this.
void DrResetMenuSettings();
// Holds the end points again from the new origin (through the move, from where they were typed).
void DrMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
// The DROOT module; returns at RETU.
void DrootMenu();
// Reads the current command line as one element of a kind in a layer with the menu's number of
// control points, P, M and DELTA and appends it; P = 1 is written back as 2. A refused line writes
// its message on channel 3 and stores nothing. True when an element was stored.
bool DrootStore(std::int32_t layer, std::int32_t kind, std::int32_t controlPoints, std::int32_t& poles,
                std::int32_t poleOrder, float delta);
// Orders the table stably by layer and kind, rebuilds groups, offsets and totals, and clears the
// coefficient stores up to the totals.
void DrootSort();
// Degrees of freedom (= equations) of all elements: the sum of their control points.
std::int32_t DrNumEquations();

// [SECTION] Field
// Threads: may be evaluated on several threads; it reads its tables only.
// Omega = Phi + i Psi and W = Qx - i Qy = -dOmega/dz, single precision; complex quotients are formed
// in double and rounded.
// The mapped coordinate of z for the slit z1 z2 with the current R: Z = (2z - z1 - z2)/(z2 - z1),
// chi = Z + sqrt(Z - 1) sqrt(Z + 1) (principal roots), zeta = R chi; the upper half of the circle is
// the element's left side (looking from z1 to z2).
void DrZeta(std::complex<float>& zeta, std::complex<float> z, std::complex<float> z1, std::complex<float> z2);
// dzeta/dz = 4 R zeta^2 / ((zeta^2 - R^2)(z2 - z1)); zeta is computed first (and written back)
// when zetaGiven is FALSE.
void DrDzetaDz(std::complex<float>& result, std::complex<float> z, std::complex<float> z1, std::complex<float> z2,
               std::complex<float>& zeta, Lf zetaGiven);
// Pole j of element n in the mapped plane: rho exp(i (j - 1) pi / (P - 1)). P = 1 or j > P end in the
// fatal stop.
void DrPoleAt(std::complex<float>& result, std::int32_t n, std::int32_t j);
// Also called DrPolePosition.
inline void DrPolePosition(std::complex<float>& result, std::int32_t n, std::int32_t j) { DrPoleAt(result, n, j); }
// Element n at z: mode 1 its W, any other mode its Omega (F for cracks, canals, drains; -i F for walls).
void CFDRDL(std::complex<float>& result, std::int32_t mode, std::int32_t n, std::complex<float> z);
// Sums over the elements of a layer, kinds 1 to 5 through the group starts; 0 without elements.
void DrPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void DrDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);

// [SECTION] Equations
// Influence of a unit degree of freedom k (1..control points; see drootfield.cpp for the numbering)
// of element n at z: mode 1 on W, any other mode on Omega, before the wall factor -i. zeta is taken
// as given when zetaGiven is TRUE, else computed from z with the current R and written back.
void DrCoef(std::complex<float>& result, std::int32_t mode, std::int32_t n, std::int32_t k, std::complex<float> z,
            std::complex<float> z1, std::complex<float> z2, std::complex<float>& zeta, Lf zetaGiven);
// The double-root elements' share of the solver protocol (engine/model/protocol.hpp); phase 1 is
// DRPZC, and the family has no accuracy check. All elements' rows form one exact block.
void DRPZC(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
           std::int32_t& blockTop);
void DrKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void DrMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void DrStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
// Before a solution from zero (ZSOL): every coefficient of every element back to 0.
void DrZeroStrengths();

// [SECTION] Check report (engine/check/drootcheck.cpp)
// Control selection of DRCNTRL, shared with DRCHECK: restricted to one layer, kind and element range.
struct DrControlSelectionData {
  Lf restricted = kFalse;
  std::int32_t layer = 1;
  std::int32_t kind = 1;
  std::int32_t first = 1;
  std::int32_t last = 1;
};
// Menu state of DROOT-CHECK (CONTROL writes it), read by the control report; never reset.
extern DrControlSelectionData DrControlSelection;

// DRCHECK, the check sub-menu of the double-root elements (returns at RETU), their summary and the
// control report DRCNTRL (mode 0 every element, 2 the selection in DrControlSelection, other values
// the last choice).
void DRCHECK();
void DrootSummary();
void DRCNTRL(std::int32_t mode);

namespace drootcheck_msg {
inline constexpr const char* kPrompt = "check#droot#";
inline constexpr const char* kHelpFile = "MlDrChck.hlp";
inline constexpr const char* kKeywords = "SUMM RANG ENDS CONT POLE 0VAR PVAR HELP BVAL LAYO PAGE LAYE RETU $";
inline constexpr const char* kKinds = "CRAC CANA LEAK DRAI IMPE $";
inline constexpr const char* kKindNames[kDrKinds] = {"CRACK  ", "CANAL  ", "LEAKY W", "DRAIN  ", "IMP. W."};
inline constexpr const char* kIllegalCommand = "+++ ILLEGAL COMMAND IN DRCHECK +++";
inline constexpr const char* kIllegalParameters = "+++ ILLEGAL OR MISSING PARAMETERS IN DRCHECK +++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";  // + I4 + kBanner1Tail
inline constexpr const char* kBanner1Tail = "   Level=2    Routine=DOUBLE-ROOT CHECK ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<RANGE>(<TYPE>EL1)[EL2]<ENDS><CONTROL>";
inline constexpr const char* kBanner3 = "<POLES><BVAL><0VAR><PVAR><LAYOUT><PAGE><HELP><RETURN>";
inline constexpr const char* kStartOut = "+++ STARTING ADDRESS OUT OF RANGE +++";
inline constexpr const char* kEndOut = "+++ ENDING ADDRESS OUT OF RANGE +++";
// Summary.
inline constexpr const char* kMaximum = "MAXIMUM NUMBER OF DOUBLE-ROOT ELEMENTS: ";  // + I3
inline constexpr const char* kSummaryTitle = "DOUBLE ROOT SUMMARY";
inline constexpr const char* kSummaryTotal = "TOTAL NUMBER OF DOUBLE ROOT ELEMENTS  : ";  // + I3
inline constexpr const char* kLayerNumber = "LAYER NUMBER ";                             // + I4
inline constexpr const char* kNumberOf = " NUMBER OF ELEMENTS:";
inline constexpr const char* kCounts[kDrKinds] = {
    " CRACKS                              : ", " CANALS                              : ",
    " LEAKY WALLS                         : ", " DRAINS                              : ",
    " IMPERMEABLE WALLS                   : "};
inline constexpr const char* kAddressesFor = "ADDRESSES FOR:";
inline constexpr const char* kAddresses[kDrKinds] = {" CRACKS            ", " CANALS            ", " LEAKY WALLS       ",
                                              " DRAINS            ", " IMPERMEABLE WALLS "};
inline constexpr const char* kDof1 = "NUMBER OF DEGREES OF FREEDOM";
inline constexpr const char* kDof2 = "IN CENTRAL POLYNOMIAL";
inline constexpr const char* kCurrent = " CURRENT VALUE                       : ";  // + I3
inline constexpr const char* kMaxValue = "MAXIMUM NUMBER                       : ";  // + I3
inline constexpr const char* kPoleSum = "VALUE OF SUM I=1,NPOLES (POLE(I)*ORDER(I))";
// Control report.
inline constexpr const char* kControlLayer = "LAYER NUMBER:";  // + I4
inline constexpr const char* kControlHeading[kDrKinds] = {
    "CONTROL: DROOT FOR CRACK (FAC=TRANSMISSIVITY/PERM)", "CONTROL: DROOT FOR CANAL",
    "CONTROL: DROOT FOR LEAKY WALL (FAC=RESISTANCE*PERM)", "CONTROL: DROOT FOR DRAIN",
    "CONTROL: DROOT FOR IMPERMEABLE WALL"};
inline constexpr const char* kControlPoint = "X,Y ";  // + 2 x E13.5 + 2X + A16
inline constexpr const char* kControlValues[kDrKinds] = {"DPSI,FAC*QS ", "FIGV,FI", "DPHI,-FAC*QN ", "FIST,FI ", "QN "};
// Listings.
inline constexpr const char* kRangeLine[4] = {"LAYER= ", "  TYPE=", "  START NR=", "   END NR="};
inline constexpr const char* kElementNumber = "  EL NR=";
inline constexpr const char* kStart[2] = {"XSTART=", "YSTART="};
inline constexpr const char* kEnd[2] = {"XEND=  ", "YEND  ="};
inline constexpr const char* kBvalHeading[3] = {
    "LABEL            EL NR    TRANSMISSIVITY         WIDTH      POROSITY",
    "LABEL            EL NR              HEAD",
    "LABEL            EL NR        RESISTANCE         WIDTH      POROSITY"};
inline constexpr const char* kCentral = "CENTRAL POLYNOMIAL COEFFICIENTS FOR EL NR ";  // + I4 + 2X + A16
inline constexpr const char* kPoles = "  NR.POLES=";
inline constexpr const char* kOrder = "  ORDER OF POLES=";
inline constexpr const char* kPoleNumber = "POLE NR ";  // + I4
inline constexpr const char* kDistance = "DISTANCE FROM BOUNDARY IN REFERENCE PLANE=";
inline constexpr const char* kCzPole = "  CZPOLE=";
inline constexpr const char* kCDelta = "CDELTA=";
}  // namespace drootcheck_msg

// [SECTION] Draw and records
// The physical point of zeta for element n: Z = (zeta/R + R/zeta)/2, z = (z1 + z2 + Z (z2 - z1))/2.
void DrPointAt(std::complex<float>& result, std::int32_t n, std::complex<float> zeta);
// Layout records of the layer's elements on an open unit: header and two end points, and with the
// draw-poles flag a record per pole and per image.
void DrWriteLayout(std::int32_t layer, std::int32_t unit);
// The family's solution-file record (mode 'I' reads, ')' writes; see drootrecords.cpp). A read
// replaces the module only when the whole record fits; otherwise the status is nonzero and the
// module is as it was.
void DrootRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// Layout file: every element of every layer, whatever the active layer, as a move to its first end
// point and a line to its second.
void DrootLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer);

// [SECTION] Front-end accessors
// Number of elements held.
std::int32_t DrCount();
// Element i in table order (map coordinates): its kind (DrootKind), layer, end points and label as
// 16 character codes. False when there is no element i.
bool DrGetElement(std::int32_t i, std::int32_t& kind, std::int32_t& layer, std::complex<double>& z1,
                  std::complex<double>& z2, std::int32_t* label, std::int32_t& length);
// The elements of the layer in table order, straight, with their poles and images as points when
// the draw-poles flag is TRUE.
void DrDraw(std::int32_t layer);

}  // namespace engine
