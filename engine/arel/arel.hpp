// Area elements and aquitards: the one face of the area-element module, everything other code may
// call. Area elements are quadrilaterals of uniform areal strength on the top or the bottom of a
// layer (given, resistance, multi-resistance) or in a separating layer (leaky); the aquitard data
// points have their own header, engine/arel/aquitard.hpp; the message catalogs are the module's
// own, engine/arel/arelinternal.hpp.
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
inline constexpr std::int32_t kArMax = 3000;        // area elements of all kinds together
inline constexpr std::int32_t kArBoundaries = 5;    // separating layers: b between layers b and b + 1
inline constexpr std::int32_t kArFarTerms = 10;     // far-field coefficients per element
inline constexpr std::int32_t kArExpansions = 101;  // superblock boxes 1..100 and the outer expansion
inline constexpr std::int32_t kArTerms = 5;          // superblock terms of an element: four edges, the point
inline constexpr std::int32_t kArEdgeFarMax = 12;    // room for the far series of one edge
inline constexpr std::int32_t kArEdgeFarTerms = 9;   // coefficients of that series in use (naredgefar)
inline constexpr std::int32_t kArBoxEntries = 10;    // entries of one superblock box, all layers together
inline constexpr std::int32_t kArOuterEntries = 3000;  // entries of the outer expansion, all layers together

// ArelKind.
inline constexpr std::int32_t kArGiven = 1;
inline constexpr std::int32_t kArResistance = 2;
inline constexpr std::int32_t kArMultiResistance = 3;
inline constexpr std::int32_t kArLeaky = 4;

// Single-precision constants of the kernels (arconst).
inline constexpr float kArInvTwoPi = 0.15915494f;
inline constexpr float kArPi = 3.1415927f;
inline constexpr float kArTwoPi = 6.2831855f;

// [SECTION] Tables
// All reals single precision; points are complexes of two singles. Element numbers 1..narel in
// order of entry; elements are only appended (a reset empties the tables).
struct ArelDataData {
  // Static storage only: the tables start as zero bytes (see Table1).
  std::int32_t narel = 0;
  // Counts every append and every emptying of the tables: superblock series formed at another
  // count are stale.
  std::int32_t archanges = 0;
  // Element numbers of each kind by (layer, side 1 top / 2 bottom), leaky ones by separating layer,
  // in order of entry, and their counts.
  Table2<Table1<std::int32_t, kArMax>, kMaxLayers, 2> jarptrg, jarptrr, jarptrmr;
  Table2<std::int32_t, kMaxLayers, 2> narg, narr, narmr;
  Table1<Table1<std::int32_t, kArMax>, kArBoundaries> jarptrl;
  Table1<std::int32_t, kArBoundaries> narl;
  // Per element.
  Table1<std::int32_t, kArMax> jarlayer;  // layer it was entered from
  Table1<std::int32_t, kArMax> jarkind;   // ArelKind
  Table1<std::int32_t, kArMax> jarside;   // 1 top, 2 bottom; the separating layer b for leaky ones
  // Corners k = 1..4 (arcorner1..arcorner4): counter-clockwise, corner 1 to 2 the longest side;
  // the side lengths 1-2, 2-3, 3-4, 4-1.
  union { Table2<std::complex<float>, 4, kArMax> arcorner; };
  Table2<float, 4, kArMax> arsidelen;
  Table1<Lf, kArMax> larconvex;
  union { Table1<std::complex<float>, kArMax> arzcp; };  // control point, the mean of the corners
  Table1<float, kArMax> arsigma;    // strength: upward flow per unit area through its boundary
  Table1<float, kArMax> arres;      // resistance (RESI, LEAK), first resistance (MRES)
  Table1<float, kArMax> arres2;     // second resistance (MRES)
  Table1<float, kArMax> arswhead;   // switch head (MRES)
  Table1<float, kArMax> arhead;     // head (RESI), first head (MRES)
  Table1<float, kArMax> arhead2;    // head again (RESI), second head (MRES)
  Table1<float, kArMax> arthick;    // thickness of the resisting layer
  Table1<float, kArMax> arporo;     // porosity of the separating layer (LEAK)
  Table1<float, kArMax> arcphead, arcphead2;  // control-point heads of the last pass
  Table1<Label, kArMax> arlabel;
  // Geometry from ArSetup. Local coordinate Z = (z - c1)/(c2 - c1) maps the corners to 0, 1, a, b.
  union { Table1<std::complex<float>, kArMax> ara; };      // a
  union { Table1<std::complex<float>, kArMax> arb; };      // b
  union { Table1<std::complex<float>, kArMax> arzcloc; };  // (1 + a + b)/4
  // Side factors Re(w)/w of sides 2..4.
  union { Table1<std::complex<float>, kArMax> are2; };
  union { Table1<std::complex<float>, kArMax> are3; };
  union { Table1<std::complex<float>, kArMax> are4; };
  Table1<float, kArMax> arpart1, arpart2;  // their sum is twice the local area
  Table1<float, kArMax> arscale;           // |c2 - c1|^2/(4 pi)
  union { Table2<std::complex<float>, kArFarTerms, kArMax> arfar; };  // far-field coefficients about arzcloc
  // Settings.
  float artol = 0.001f;     // convexity tolerance; near-corner distance of the kernels (model units)
  float arfarfac = 1.5f;    // far-field radius of the potential kernel (local units)
  float arsbfar = 1.0f;     // superblock factor: half of the typed SBFA; not reset
  Lf lartop = kTrue;        // GIVE, RESI, MRES entered on the top
  Lf larlkup = kFalse;      // LEAK entered on the upper boundary
  Table1<float, kArBoundaries> arthicdef;  // default thickness per boundary index; not reset
  Table1<float, kArBoundaries> arporodef;  // default porosity per boundary index; not reset
  // Drawing switches (not reset): GIVE top, bottom, RESI top, bottom, MRES top, bottom, LEAK top, bottom.
  Table1<Lf, 8> ardraw;
  Lf larsolved = kFalse;    // a solution pass has run: control-point heads from the potential
  // Superblock terms (ArTermSetup). Per edge k and element: D, C, B, 2B, 2C of the edge term, and the
  // edge's far series b_1..b_naredgefar (the rest of the row zero); the smallest distance from arzcp
  // to an edge's line and the largest to a corner.
  union { Table2<Table1<std::complex<float>, 5>, 4, kArMax> aredgecoef; };
  union { Table2<Table1<std::complex<float>, kArEdgeFarMax>, 4, kArMax> aredgefar; };
  Table1<float, kArMax> arradin, arradout;
  std::int32_t naredgefar = kArEdgeFarTerms;
  // Superblock entries per (layer + 1, expansion); row 1 the running total over the layers. Filled by
  // ArBoxes; read by the box sums and the check's BOX.
  Table2<std::int32_t, kMaxLayers + 1, kArExpansions> narbox;
  // Entries of the boxes, all layers one after the other: signed element number (+n adds to the
  // layer, -n subtracts), its near terms (codes 1..4 edges, 5 the point term, ascending), whether
  // points of the box need the point-in-element test, and whether the box lies within the element.
  Table2<std::int32_t, kArBoxEntries, kArExpansions> jarbox, narboxterm;
  Table2<Table1<std::int32_t, kArTerms>, kArBoxEntries, kArExpansions> jarboxterm;
  Table2<Lf, kArBoxEntries, kArExpansions> larboxtest, larboxin;
  // The same for the outer expansion (no inside flag).
  Table1<std::int32_t, kArOuterEntries> jarout, naroutterm;
  Table1<Table1<std::int32_t, kArTerms>, kArOuterEntries> jaroutterm;
  Table1<Lf, kArOuterEntries> larouttest;
  Table1<std::int32_t, kArMax> jarsign;  // +1 / -1: the sign in the layer last boxed
  // Ratios of the last accuracy check that had elements: resistance, multi-resistance, leaky.
  Table1<float, 3> arratio;
  // Control selection that the check's CONTROL stores: layer, kind, positions, and the side (RESI,
  // MRES) or the separating layer (LEAK).
  std::int32_t ctlLayer = 1, ctlKind = 2, ctlFirst = 1, ctlLast = 0, ctlSide = 1;
  Lf ctlRestricted = kFalse;  // the control report covers the selection only

  ArelDataData() {
    arthicdef.fill(1.0f);
    arporodef.fill(0.3f);
    ardraw.fill(kFalse);
  }
};
// Tables and settings of arel/arel.cpp; lives for the process; emptied by ArReset (AREL RESE, the
// model clear) and ArClear (front end).
extern ArelDataData ArelData;

// [SECTION] Reset
// Empties the module: every slot of the tables back to its start (RART and RARF 0.001 and 1.5);
// keeps the settings (SBFA, default thicknesses and porosities, drawing switches) and the check's
// control selection; then invalidates the solution and marks the varel changed flag.
void ArReset();
void AtReset();
// Corners held again from a moved origin, in the stored order, and the geometry set up again.
void ArMoveOrigin(const OriginMove& move);
// Data points held again from a moved origin.
void AtMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
// The AREL menu; returns at RETU after setting up the elements entered during the visit.
void ArelMenu();
// One element of a kind from the current command line (and, in the line-by-line form, the next
// lines) on the layer and side (boundary for LEAK); thickdef and porodef are the defaults of the
// boundary index (a typed RESI or MRES thickness becomes the new thickdef). A refused entry writes
// its message on channel 3 and stores nothing. True when a command of the menu met at a further
// line ended the element (said, nothing stored): the line waits for the menu to match it.
bool ArPut(std::int32_t layer, std::int32_t side, std::int32_t boundary, std::int32_t kind, float& thickdef,
           float& porodef);
// Puts four corners in the stored order: counter-clockwise by the sign of their signed area, then
// the longest side first (the earliest of equal sides).
void ArOrderCorners(std::complex<float>& z1, std::complex<float>& z2, std::complex<float>& z3,
                    std::complex<float>& z4);
// The order ArOrderCorners gives: corner k of the ordered element is corners[order[k]] (0-based).
void ArCornerOrder(const std::complex<float>* corners, int* order);
// True when the ordered corners are convex and counter-clockwise within artol.
Lf ArIsConvex(std::complex<float> z1, std::complex<float> z2, std::complex<float> z3, std::complex<float> z4);
// Values of one element (those its kind does not use stay 0; thickness 1 unless given).
struct ArValues {
  float sigma = 0.0f, res = 0.0f, res2 = 0.0f, swhead = 0.0f, head = 0.0f, head2 = 0.0f, thick = 0.0f,
        poro = 0.0f;
};
// Appends an element with corners already in the stored order (side: the boundary for LEAK) to the
// tables and its list; marks the coincidence check due for kinds 2..4. The new number, or 0 when the
// table is full. The control point and geometry come from ArSetup or the caller.
std::int32_t ArAppend(std::int32_t kind, std::int32_t layer, std::int32_t side, Lf convex,
                      const std::complex<float>* corners, const ArValues& values, const Label& label);
void AquitardMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);

// [SECTION] Field
// Threads: may be evaluated on several threads; it reads its tables only (the aquitard surfaces
// sum into thread_local scratch).
// Potential and discharge of the layer's area elements with known (Given: GIVE) and solved (RESI,
// MRES, LEAK) strengths, and their share at a point of a superblock box (Box); single precision. A
// top element adds sigma times its kernel, a bottom one subtracts it; a leaky element adds in the
// layer below its separating layer and subtracts in the layer above.
void ArPotentialGiven(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void ArPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void ArPotentialBox(std::complex<float>& omega, std::int32_t box, std::int32_t layer, std::complex<float> z);
void ArDischargeGiven(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void ArDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void ArDischargeBox(std::complex<float>& w, std::int32_t box, std::int32_t layer, std::complex<float> z);
// Superblock terms: an element of unit strength is the sum of four edge terms (codes 1..4, edge k
// from corner k to k + 1), a point term at corner 1 (code 5) and, inside the element only, the
// interior term x'^2/2 with x' = Re((z - arzcp) u), u turning the first edge onto the real axis.
// ArTermSetup forms the edge records, far series and radii of every element (first thing of every
// superblock initialisation).
void ArTermSetup();
// Value of one term at z; corner is set TRUE (never cleared) when z lies within artol of a corner
// that the term treats by its corner formula, which then asks for the interior term.
void ArTermPotential(std::complex<float>& omega, std::int32_t code, std::complex<float> z, std::int32_t n,
                     Lf& corner);
float ArInteriorPotential(std::complex<float> z, std::int32_t n);
std::complex<float> ArRotatedPoint(std::complex<float> z, std::int32_t n);
// Discharge of one term and of the interior term (a point within artol of a corner of the term is
// moved by artol in x); the unit factor u = |c2 - c1|/(c2 - c1).
void ArTermDischarge(std::complex<float>& w, std::int32_t code, std::complex<float> z, std::int32_t n);
void ArInteriorDischarge(std::complex<float>& w, std::complex<float> z, std::int32_t n);
void ArRotationFactor(std::complex<float>& u, std::int32_t n);
// The area elements of a layer in expansion `box` (centre z0; box radius rb, outer radius ro; terms
// series terms): far terms are added to `series`, elements with near terms (or overlapping the
// expansion) become its entries. A full box writes its message and sets failed.
void ArBoxes(std::int32_t layer, std::int32_t box, std::complex<float> z0, float rb, float ro, std::int32_t terms,
             std::complex<double>* scratch, std::complex<double>* series, Lf& failed);
// Series coefficients of term `code` of element n (unit strength) about expansion `box`: terms
// Taylor coefficients for a box, the logarithm coefficient and terms Laurent values for the outer one.
void ArTermSeries(std::int32_t n, std::int32_t code, std::int32_t box, std::complex<double> z0, double rb, double ro,
                  std::complex<double>* out, std::int32_t terms);
// Unit-strength potential and discharge W = Qx - iQy of element n at z (no strength, no side sign).
// The discharge moves a point closer than artol to a corner by artol in x.
void ArElementPotential(std::complex<float>& omega, std::complex<float> z, std::int32_t n);
void ArElementDischarge(std::complex<float>& w, std::complex<float> z, std::int32_t n);
// True when z lies in element n (on a side counts for convex elements).
bool ArPointInElement(std::complex<float> z, std::int32_t n);
// Sum of the strengths of the containing elements on a boundary of the layer (boundary = layer:
// the top, else the bottom): given ones, or resistance, multi-resistance and leaky ones.
float ArLeakageGiven(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
float ArLeakage(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
// Aquitard values on a boundary of a layer at z (upper boundary when boundary = layer): resistance
// with a head on its far side, that head, and the resistance between two modelled layers; 0 without data.
double AtResistanceD(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double AtHeadD(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double AtLeakageD(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double AtMResistance(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double AtMHead(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
// Porosity of the last leaky element of separating layer b = -m that holds z; 0 when none (also
// called ArLeakyLeakage).
float ArLeakyPorosity(std::int32_t m, std::complex<float> z);
// Series coefficients of c0 + q log(z - s) about centre r, from which the wells build their
// superblock series (engine/arel/arelseries.cpp).
// LogNearCoef (s outside the circle): n Taylor coefficients in (z - r)/R.
// LogFarCoef (s inside): n + 1 values: q, c0, then n - 1 Laurent coefficients in R/(z - r).
void LogNearCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                 std::complex<double> s, std::complex<double>* out, double R);
void LogFarCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                std::complex<double> s, std::complex<double>* out, double R);

// [SECTION] Equations
// The area elements' share of the solver protocol (engine/model/protocol.hpp) and their unknowns.
void ArSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void ArKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void ArMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void ArStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
void ArCheckAccuracy(Lf& converged, double accuracy);
// Before a solution from zero (ZSOL): the solved strengths, the control-point heads of the last pass
// and the solved mark back to those of elements just entered.
void ArZeroStrengths();
// Unknowns: resistance and multi-resistance elements of layers 1..LayerCount, leaky elements of
// separating layers 1..LayerCount - 1.
std::int32_t ArNumEquations();
// Head at the control point of element i for the condition (kind 2, 3 or 4; selector 1 or 2, which
// picks the elevation with variable density and, for kind 4, the kept head 1 or 2); kept, and the
// transmissivity there returned.
float ArCpValue(std::int32_t layer, std::int32_t i, std::int32_t kind, std::int32_t selector);
// The aquitard refits after each pass (layer, side, equation limit, system matrix, solve workspace,
// row buffer, work array, pivots, two statuses).
void AtSolveMRes(std::int32_t layer, std::int32_t side, std::int32_t maxEquations, double* matrix, double* workspace,
                 double* rowBuffer, double* work1, std::int32_t* pivotIndex, std::int32_t& status1,
                 std::int32_t& status2);
void AtSolveMHead(std::int32_t layer, std::int32_t side, std::int32_t maxEquations, double* matrix, double* workspace,
                  double* rowBuffer, double* work1, std::int32_t* pivotIndex, std::int32_t& status1,
                  std::int32_t& status2);

// [SECTION] Check report (engine/check/arelcheck.cpp)
// AREL-CHECK (returns at RETU), the summary and the control report (mode 0 everything, 2 the
// selection CONTROL stored, other values the last choice; nothing without area elements).
void ArelCheck();
void ArelSummary();
void ArelControl(std::int32_t mode);

// [SECTION] Draw and records
// Outlines of the layer's elements whose DRAW switches are on, and their layout records to a unit.
void ArDraw(std::int32_t layer);
void ArWriteLayout(std::int32_t layer, std::int32_t unit);
// Layout file: the same elements of the active layer, each a closed outline of pen codes (a move to
// corner 1, draws to corners 2, 3, 4 and 1).
void ArelLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer);
// The area elements as solution-file records (mode 'I' reads, ')' writes): lists, corners, values,
// labels, settings, the superblock terms and box entries. A read replaces the tables only when every
// count and element number in it fits, and then sets up the elements' geometry again.
void ArelRecords(char& mode, std::int32_t& unit, std::int32_t& status);

// [SECTION] Front-end accessors
// Points cross as two doubles (x, y) in map coordinates (held relative to the model origin);
// labels as 16 character codes.
std::int32_t ArMaxElements();
std::int32_t ArCountGiven();
std::int32_t ArCountRes();
std::int32_t ArCountMRes();
std::int32_t ArCountLeak();
// True, with the centre, when the four corners are convex or hold their centre; map coordinates in
// and out, the model origin left as it is.
Lf ArQuadCentre(const double* z1, const double* z2, const double* z3, const double* z4, double* centre);
// Appends one element as an accepted command entry would, with the caller's control point; refused
// with the module's message (nothing stored) when the table is full or an index is out of range.
void ArAddElement(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t boundary,
                  const double* controlPoint, const double* z1, const double* z2, const double* z3,
                  const double* z4, double porosity, double thickness, double resistance, double resistance2,
                  double switchHead, double head, double head2, double strength, const std::int32_t* label);
// The n-th element of a kind (n becomes its position in its list); the outputs the kind does not
// use, and all outputs for a kind or n out of range, are left alone.
void ArGetElement(std::int32_t kind, std::int32_t& layer, std::int32_t& top, std::int32_t& boundary, std::int32_t& n,
                  double* controlPoint, double* z1, double* z2, double* z3, double* z4, double& porosity,
                  double& thickness, double& resistance, double& resistance2, double& switchHead, double& head,
                  double& head2, double& strength, std::int32_t* label, std::int32_t& labelLength);
// The aquitard solve that the front end's entry runs.
// The last argument is the start number of the fit (1: every list).
void AtSolveEntry(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength, Lf& flag);
// Aquitard points per kind, in the order of their lists (layer 1..6, side 1 then 2; separating
// layers 1..5 for leakage points).
std::int32_t AtCountRes();
std::int32_t AtCountLeak();
std::int32_t AtCountHead();
std::int32_t AtCountMRes();
std::int32_t AtCountMHead();
// Table rows of the n-th multi-resistance / multi-head point.
std::int32_t AtMResistanceCount(std::int32_t n);
std::int32_t AtMHeadCount(std::int32_t n);
// The n-th point of a kind (n becomes its position in its list); top 1 for side 1, 0 for side 2,
// layer and top both the separating layer for leakage points; rows into column1/column2; the label
// as 16 character codes. Outside the kind's count the outputs are left alone.
void AtGetElement(std::int32_t kind, std::int32_t& layer, std::int32_t& top, std::int32_t& n, double* position,
                  double& delta, double& value, double* column1, double* column2, std::int32_t& rowCount,
                  std::int32_t& storePolygon, std::int32_t* label, std::int32_t& labelLength);
// The front end's push: a polygon, then its points (position: x, y; label: 16 character codes).
void AtAddPolygon(std::int32_t layer, std::int32_t storePolygon);
void AtAddElement(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t bed, std::int32_t polygon,
                  const double* position, double delta, double value, const double* column1, const double* column2,
                  std::int32_t rowCount, const std::int32_t* label);
// Front end, before it adds its elements again: no elements (counts, labels, control-point heads,
// the solved flag, the accuracy ratios, the entry sides); RART and RARF are kept and neither the
// solver nor the changed flag is touched.
void ArClear();
void AtSetChanged(Lf changed);
// Geometry of elements first..narel from their corners (control point, local frame, side factors,
// area parts, scale, far-field coefficients).
void ArSetup(std::int32_t first);
float AtResistance(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
float AtHead(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
float AtLeakage(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
// The same at a point in map coordinates (the model origin taken off).
float AtResistanceMap(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
float AtHeadMap(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
float AtLeakageMap(std::int32_t layer, std::int32_t boundary, std::complex<double> z);

}  // namespace engine
