// Well area elements: the one face of the warel module, everything other code may call. The Bessel
// wells, which the same menu makes, have their own face (engine/warel/besselwell.hpp); the message
// catalogs are the module's own, engine/warel/warelinternal.hpp.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables (settings and the warel table set, the side coefficient arrays)
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Build
//   [SECTION] Field
//   [SECTION] Check report
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/numerics/bessel.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kWaMaxOrder = 25;      // near-field order p (current element holds p + 1)
inline constexpr std::int32_t kWaMaxFarTerms = 50;   // far-field terms F
inline constexpr std::int32_t kWaMaxPieces = 2000;   // active pieces of one warel (one per polygon side)
inline constexpr std::int32_t kWaMaxPerSystem = 4;   // boundaries of one well (3 when the first is not leaky)
inline constexpr std::int32_t kWaMaxConfined = 3;    // boundaries of a well whose first boundary is closed
inline constexpr std::int32_t kWaMaxWarels = 1000;   // rows of the warel table (one per boundary and mode)
inline constexpr std::int32_t kWaMaxPolygonSides = 2000;  // sides of a warel's polygon
inline constexpr std::int32_t kWaMaxLayerSides = 1000;    // warel sides in one layer's side list
inline constexpr std::int32_t kWaBoundaryRows = 6;   // rows of the well boundary table (boundary numbers)
inline constexpr std::int32_t kWaSeriesTerms = 14;   // coefficients of a piece's jump polynomials

// [SECTION] Tables
// Settings of the module ("load" values; WaReset sets p, F, overspecification, far radius and the
// inside tolerance back) and the warel table set of the tapered Bessel functions.
struct WarelDataData {
  // Static storage only: the tables start as zero bytes (see Table1).
  Lf exact = kFalse;             // a new well becomes a Bessel well (EXAC) instead of warels (APPR)
  std::int32_t order = 10;       // near-field order p (TERM)
  std::int32_t farTerms = 15;    // far-field terms F (FTER), at most 50
  double overspecification = 3.0;
  double farRadius = 2.5;        // local distance beyond which a side uses its far-field series
  double insideTolerance = 1e-5; // also the TOL of the warel table set
  BesselTableSet bessel;         // R0, POWERHALF m and n, c0..c2 and the tables (warel set)
  // The build's current piece of a side (also called its segment): warel, piece, piece count and
  // the start and end local coordinates (-1..1) of each piece.
  std::int32_t currentWarel = 0;
  std::int32_t currentPiece = 0;
  std::int32_t pieceCount = 0;
  Table1<double, kWaMaxPieces> pieceStart;
  Table1<double, kWaMaxPieces> pieceEnd;
  // The rest of the piece table of the warel at hand, one row per side of its polygon: the active
  // part of the side inside the cut-off circle, its end points, the well's local coordinate Zc
  // (relative to the piece once the circle meets the polygon), the well's signed distance d from
  // the piece's line, the strength of the conjugate logarithm pair and the jump polynomials A, B
  // (14 coefficients, lowest power first): J(Z) = B + A log((Z-Zc)(Z-conj Zc)) - sigma (log(Z-Zc) - log(Z-conj Zc)).
  Table1<Lf, kWaMaxPieces> pieceActive;
  union { Table1<std::complex<double>, kWaMaxPieces> pieceStartPoint; };
  union { Table1<std::complex<double>, kWaMaxPieces> pieceEndPoint; };
  union { Table1<std::complex<double>, kWaMaxPieces> pieceWell; };
  Table1<double, kWaMaxPieces> pieceDistance;
  Table1<double, kWaMaxPieces> pieceSigma;
  union { Table2<std::complex<double>, kWaSeriesTerms, kWaMaxPieces> pieceA; };
  union { Table2<std::complex<double>, kWaSeriesTerms, kWaMaxPieces> pieceB; };

  // Drawing (kept by WaReset).
  Lf drawTop = kFalse;
  Lf drawBottom = kFalse;
  Lf drawingOn = kFalse;  // either of the two above
  Lf circles = kFalse;    // the cut-off circle of every drawn warel
  Lf currentAuto = kTrue; // the next BOUN takes its resistance from the aquitard data

  // Well boundary table (rows 1..6 by boundary number; thickness and conductivity by layer) and
  // the modes of the well being entered: decay factors, and the strengths through the top (A) and
  // the bottom (B) of each row of its system, 4 x 4 column-major (row, mode).
  Table1<std::int32_t, kWaBoundaryRows> rowPolygon;
  Table1<double, kWaBoundaryRows> rowGivenResistance;
  Table1<Lf, kWaBoundaryRows> rowAuto;
  Table1<double, kWaBoundaryRows> rowResistance;
  Table1<double, kWaBoundaryRows> rowThickness;
  Table1<double, kWaBoundaryRows> rowConductivity;
  Table1<double, kWaMaxPerSystem> modeLambda;
  double modeA[16];
  double modeB[16];

  // Warel table: the rows of one well together, boundary by boundary, mode by mode.
  std::int32_t count = 0;
  Table1<Lf, kWaMaxWarels> topLeaky;
  Table1<double, kWaMaxWarels> lambda;
  Table1<Lf, kWaMaxWarels> inside;          // the well lies inside the warel's polygon
  Table1<double, kWaMaxWarels> strength;    // sigma of the mode on its boundary
  Table1<double, kWaMaxWarels> totalStrength;  // 2 pi sigma; (2 pi - T) sigma after a build
  union { Table1<std::complex<double>, kWaMaxWarels> position; };
  Table1<double, kWaMaxWarels> rate;
  Table1<double, kWaMaxWarels> radius;
  Table1<std::int32_t, kWaMaxWarels> boundary;
  Table1<std::int32_t, kWaMaxWarels> polygon;
  Table1<std::int32_t, kWaMaxWarels> layer;
  Table1<Lf, kWaMaxWarels> circleMeets;    // valid after a build that followed the last change
  Table1<std::int32_t, 4 * kWaMaxWarels> label;  // four packed words per row

  // Layer side lists: the side numbers, within group v of the unique-side table, of the warel
  // sides that act in layer v (boundaries v and v + 1).
  Table1<std::int32_t, 6> sideCount;
  Table2<std::int32_t, kWaMaxLayerSides, 6> sideList;

  // The changed flag and the number of warels beside it.
  Lf changed = kFalse;
  std::int32_t changedCount = 0;

  WarelDataData() {}
};
// Tables and settings of warel/warel.cpp; lives for the process; the WAREL menu and the front end
// fill it; WaReset gives it its load state, keeping the warel table set and the drawing switches.
extern WarelDataData WarelData;

// The wells typed through WaCompleteWell, so that their modes follow the aquifer and the aquitard
// in force: the rows of the warel table (or of the Bessel-well table, exact) each made, and what
// its modes take besides the conductivities and thicknesses at the well (the aquifer's, taken at
// each solve): the given resistances, and which boundaries take theirs from the aquitard (taken at
// each solve too). A table read from a solution file has no entry here and keeps its stored modes.
// A well makes one row or more: the warel table's rows and the Bessel-well table's one well.
inline constexpr std::int32_t kWaMaxTypedWells = kWaMaxWarels + 1;
struct WaTypedWell {
  Lf exact = kFalse;
  std::int32_t first = 0;  // first and last row made
  std::int32_t last = 0;
  Lf confined = kFalse;
  std::int32_t layer = 0;  // the well's layer
  std::int32_t b1 = 0;     // first boundary
  std::int32_t nb = 0;     // boundaries
  double Q = 0.0;
  double radius = 0.0;
  double c[4] = {};        // top resistances of the stack's rows
  Lf fromAquitard[4] = {}; // boundary b1 + i takes its resistance from the aquitard (RESI AUTO)
  std::int32_t polygon[kWaBoundaryRows] = {};  // boundary b's polygon at b - 1
};
struct WarelTypedWellsData {
  std::int32_t count = 0;
  Table1<WaTypedWell, kWaMaxTypedWells> well{};
};
// Tables and settings of warel/warel.cpp; lives for the process; WaCompleteWell adds to it, WaReset,
// WaClear, BwReset and the solution-file reads of either table forget its entries.
extern WarelTypedWellsData WarelTypedWells;

// Coefficient arrays of the warel sides, for N unique sides (BnSideTotal), order p and F far terms,
// fixed when allocated. Side i (1-based): near series entries (i-1)(p+1)+1 .. i(p+1), second near
// series (i-1)p+1 .. ip, far series (i-1)F+1 .. iF; start and end value and flag at entry i.
struct WarelArraysData {
  std::vector<std::complex<double>> nearSeries;   // N (p + 1), entry 1 at index 0
  std::vector<std::complex<double>> near2Series;  // N p
  std::vector<std::complex<double>> farSeries;    // N F
  std::vector<double> startValue;                 // N: value at local coordinate -1
  std::vector<double> endValue;                   // N: value at local coordinate +1
  std::vector<Lf> startFlag;                      // N: side has a start value
  std::vector<Lf> endFlag;                        // N: side has an end value
  // Lengths of the last allocation: N (p + 1), N p, N F, N.
  std::int32_t nearLength = 0;
  std::int32_t near2Length = 0;
  std::int32_t farLength = 0;
  std::int32_t sideLength = 0;
  Lf allocated = kFalse;
};
// Tables and settings of warel/warelarrays.cpp; lives for the process; allocated by each build or a
// solution-file read, released by WarelFree.
extern WarelArraysData WarelArrays;

// The current element: the side copied last by WarelGetElement, which the side kernels read.
struct WarelElementData {
  Table1<std::complex<double>, kWaMaxOrder + 1> currentNear{};
  Table1<std::complex<double>, kWaMaxOrder> currentNear2{};
  Table1<std::complex<double>, kWaMaxFarTerms> currentFar{};
  double currentStart = 0.0;
  double currentEnd = 0.0;
  Lf currentStartFlag = kFalse;
  Lf currentEndFlag = kFalse;
};
// Evaluation cache, thread_local: each thread evaluating the field loads its own current element.
extern thread_local WarelElementData WarelElement;

// The solution file's block movers as the array transfer calls them: n items of 16, 8 or 4 bytes
// between items and the record stream of the unit (mode 73 'I' reads, 41 ')' writes); a non-zero
// status reports a failed transfer and makes later moves do nothing. Set by the solution-file layer.
using WarelBlockMover = void (*)(void* items, std::int32_t n, std::int32_t unit, std::int32_t mode,
                                 std::int32_t& status);
struct WarelRecordMoversData {
  WarelBlockMover move16 = nullptr;
  WarelBlockMover move8 = nullptr;
  WarelBlockMover move4 = nullptr;
};
// Tables and settings of warel/warel.cpp; lives for the process; set once by the solution-file layer;
// nothing resets it.
extern WarelRecordMoversData WarelRecordMovers;

// First entries of side i in the near, second near and far series for the current p and F
// (also called WaNearStart, WaNear2Start, WaFarStart).
inline std::int32_t WaOffsetA(std::int32_t i) { return (i - 1) * (WarelData.order + 1) + 1; }
inline std::int32_t WaOffsetB(std::int32_t i) { return (i - 1) * WarelData.order + 1; }
inline std::int32_t WaFarIndex(std::int32_t i) { return (i - 1) * WarelData.farTerms + 1; }

// Allocates the arrays for the current N, p and F, all zero; status 0, or non-zero with the
// two-line message when the storage is not obtained (the arrays obtained stay allocated) and
// with kArraySizes, nothing allocated, when p or F exceed the current element's room.
void WarelAlloc(std::int32_t& status);
// Releases the arrays when allocated; status 0.
void WarelFree(std::int32_t& status);
// Copies side i into the current element (for the current p and F). A side or entry beyond the
// allocated arrays reads as zero.
void WarelGetElement(std::int32_t i);
// Adds (add TRUE) or subtracts v(1..m) to the real (part 1) or imaginary (other part) parts of side
// i's entries in the near (kind 1), second near (2) or far (3) series. Kind 4 ignores v and m and
// sets side i's start and end values from the build's current piece and the side function.
// Entries beyond the allocated arrays are left alone. Also called WarelAddBlock.
void WarelAccumulate(std::int32_t kind, std::int32_t i, const double* v, std::int32_t m, std::int32_t part,
                     Lf add);
// The seven arrays to (mode 41) or from (mode 73) the solution file: near, second near and far
// series (16-byte items), start and end value (8-byte), start and end flag (4-byte). Reading
// reallocates for the current N, p and F. Writing with arrays released or allocated for other
// sizes writes zeros of the current lengths, so that the file reads back.
void WarelArraysIO(std::int32_t unit, std::int32_t mode, std::int32_t& status);

// [SECTION] Reset
// Empties the table (every slot as at load), the side lists, the arrays and the records' kept series; order, far terms, overspecification, far radius,
// inside tolerance, exact flag and current AUTO back to their start values; the changed flag set.
// R0, POWERHALF, the taper and the drawing flags are kept.
void WaReset();
// Well positions held again from a moved origin; a built set of warels is built again.
void WaMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
// Leakage modes of a well that discharges Q (radius rw) from row q of a stack of n rows (1..4),
// confined (closed top, row 1 the layer above the first boundary) or semi-confined (leaky top):
// conductivities k, thicknesses H and top resistances c per row (4 entries each). Writes the mode
// roots s(1..m) and the leakage strengths top(1..n, 1..m) and bottom(1..n-1, 1..m) (4 x 4,
// column-major, leading dimension 4); m = n - 1 (confined) or n. A confined stack of one row writes
// nothing. x and y are not read.
void WarelModeCoefficients(std::int32_t n, std::int32_t q, Lf confined, double Q, double rw, double x, double y,
                           const double* k, const double* H, const double* c, double* s, double* top,
                           double* bottom);

// The WAREL menu ("WELL-AREL").
void WarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
// Word 1 against the level-1 table, the flags cleared first.
std::int32_t WaCommandIndex();

// Completes the well in the boundary table: boundaries b1..b1+nb-1 (rows' resistances already
// set), the system confined (closed above b1, layers b1-1..b2) or semi-confined (layers b1..b2).
// Fills the modes and stores the warels (or, with the exact flag, a Bessel well). Status 0 when
// stored, 1 when refused with its message.
void WaCompleteWell(Lf confined, std::int32_t layer, std::complex<double> z, std::int32_t b1, std::int32_t nb,
                    double Q, double radius, const std::int32_t* label4, std::int32_t& status);
// Stores the nb x nb warels of one well from the modes in the table; status 0, or 1 when the table
// would pass 1000 rows (message, nothing stored).
void WaStoreWell(Lf confined, std::int32_t layer, std::complex<double> z, std::int32_t b1, std::int32_t nb, double Q,
                 double radius, const std::int32_t* label4, std::int32_t& status);
// The resistance of boundary b at z from the aquitard in force: the top resistance when b is the
// first boundary of a well's system (first TRUE), else the leaky-layer resistance.
double WaAquitardResistance(bool first, std::int32_t b, std::complex<double> z);
// The modes of every typed well again from the conductivities and thicknesses of the aquifer in
// force at the well and the resistances of the aquitard in force there for the boundaries typed
// with RESI AUTO, and the polygons as they stand (a Bessel well's corners, whether a warel's well
// lies inside its polygon) (the solve's set-up); the warels or Bessel wells whose modes changed
// are built again, and the warels too when a polygon of theirs changed since their build. A well
// whose stack has no transmissivity there keeps its modes; so does one whose aquitard no longer
// gives its system (a top of the other kind, leaky or closed, or a separating boundary without a
// positive resistance), said with a message.
void WaTakeAquifer();
// Forgets the typed wells of the warel table (exact FALSE) or of the Bessel-well table (TRUE).
void WaForgetTypedWells(Lf exact);
// The well as messages name it: "THE WELL [label]", or without a label "THE WELL AT x y" (the
// position in map coordinates; z stored, relative).
std::string WaWellName(const std::int32_t* label4, std::complex<double> z);
// The solve's set-up: says, naming the well, every well of the warel table whose cut-off circle
// (R0 / lambda of a mode) leaves the polygon of its boundary, with the largest share of a mode's
// leakage that its polygon cuts off: the approximate form keeps that water in the well's far field
// though it passes no polygon, so the heads round the well are not the model's. The solve goes on.
void WaSayCirclesLeavingPolygons();

// [SECTION] Build
// Taper constants and tapered tables of the warel set from R0 and POWERHALF.
void WaTaper();
// The warel sides of every layer from the table: side groups and lists, coefficient arrays, total
// strengths. work is the fits' workspace (capacity MaxEquations()^2); the quarters are not used.
void WaBuild(double* work, double* work2, double* q1, double* q2, double* q3, double* q4, std::int32_t& status);
// The polygons of the warels as the last build took them: changed (a vertex moved, a polygon
// retyped) since; forgotten by the reset, the clear and a solution-file read, whose sides stand.
bool WaBuiltPolygonsChanged();
void WaForgetBuiltPolygons();
// Active pieces, jump series, closing jumps and total strength of warel i.
void WaPrepareWarel(std::int32_t i);
// Piece table of warel j's polygon and its circle-meets-polygon flag.
void WaPieceSetup(std::int32_t j);
// Jump series (d, sigma, A, B) of every active piece of warel j.
void WaPieceSeries(std::int32_t j);
// J_i(Z) of piece i at local Z; 0 for an inactive piece.
void WaPieceJump(std::complex<double>& out, const std::complex<double>& Z, std::int32_t i);
// J_i at the point z (local coordinate of the piece).
void WaPieceJumpAt(std::complex<double>& out, const std::complex<double>& z, std::int32_t i);
// The real jump f(X) for real X, returned in B[0] (B[0] is overwritten): sigma Im(log u - log v)
// - A(X) ln|u v| - B(X), u = X - Zc, v = X - conj Zc.
void WaPieceJumpReal(double X, const double* A, double* B, double sigma, std::complex<double> Zc);
// m[k-1] = ((p^k - q^k)/k, 0), k = 1..27.
void PowerMoments(std::complex<double>* m, double p, double q);

// [SECTION] Field
// Threads: may be evaluated on several threads; the current element is thread_local.
// Tapered Bessel functions F and G = -F' of the warel table set.
double WaBessK0(double x);
double WaBessK1(double x);
// A mode of a well at zc (radius rw, decay factor lambda) at z, cut to x = lambda r < R0 and to
// store polygon `polygon`: value (the value at rw inside the radius), radial slope, gradient
// d/dx - i d/dy and Laplacian (0 inside the radius).
double WaModeValue(std::complex<double> z, std::complex<double> zc, double rw, double lambda, std::int32_t polygon);
double WaModeSlope(std::complex<double> z, std::complex<double> zc, double rw, double lambda, std::int32_t polygon);
void WaModeGradient(std::complex<double>& w, std::complex<double> z, std::complex<double> zc, double rw,
                    double lambda, std::int32_t polygon);
double WaModeLaplacian(std::complex<double> z, std::complex<double> zc, double rw, double lambda,
                       std::int32_t polygon);
// s_j times the jump function of the build's current piece at local Z; 0 for an inactive piece
// (also called WaSideFunction).
void WaPieceJumpScaled(std::complex<double>& out, const std::complex<double>& Z);
// Omega of the warels in layer v: the warel sides of its list and the warels on its top (+) and
// bottom (-) boundary; W = -dOmega/dz; the leakage through boundary q from the warels on q (the
// layer only selects: a boundary that is neither its top nor its bottom gives 0).
void WaPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void WaDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
double WaLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
// Warel j acts in layer v (its boundary is v or v + 1).
bool WaActsInLayer(std::int32_t j, std::int32_t v);
// Omega and dOmega/dZ (before the factor 2/(z2 - z1)) of the side record in the current element at
// local Z.
std::complex<double> WaSidePotential(std::complex<double> Z);
std::complex<double> WaSideDischarge(std::complex<double> Z);
// Far-field terms used at local distance rho: min(int(F FAR / rho) + 2, F).
std::int32_t WaFarTerms(double rho, double far, std::int32_t terms);
// The well area elements' share of the porosity of separating layers: always 0.
// Also the Bessel wells' answer (also called BwPorosityAt): they define no porosity either.
float WaSepPorosity();

// [SECTION] Check report (engine/check/warelcheck.cpp)
// WELL AREA-ELEMENT CHECK (returns at RETU) and its summary, which CHECK SUMMARY writes too.
void WarelCheck();
void WarelSummary();

// [SECTION] Draw and records
// The sides of the list of the shown boundary of the layer and the wells on it (DRAW, CIRC).
void WaDraw(std::int32_t layer);
// The same selection as layout records ("Warel point").
void WaWriteLayout(std::int32_t layer, std::int32_t unit);
// The warels' settings, table and side lists, then WarelArraysIO; a read replaces the table only
// when every count fits (status -2 with the message otherwise); the side table the arrays follow
// comes with the polygon records.
void WarelRecords(char& mode, std::int32_t& unit, std::int32_t& status);

// [SECTION] Front-end accessors (positions in map coordinates: the model origin added going out, taken
// off coming in)
// The well-area-element build that the front end's entry runs (also called WarelSetup).
void WaBuildEntry(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
// Boundary row n gets polygon and resistance; reset first sets every row to polygon -1, resistance -1.
void WaPut(Lf reset, std::int32_t n, std::int32_t polygon, double resistance);
// Adds one well: the system runs from b1 over the rows of positive resistance (from b1 - 1 when
// confined, which comes back -1 or 0). A refused well writes its message and stores nothing.
void WaSetupWell(std::int32_t layer, std::int32_t b1, Lf& confined, std::complex<double> z, double Q, double radius,
                 const std::int32_t* labelCodes16);
// Boundary j of well w: true with its data, false when there is none.
Lf WaGet(std::int32_t w, std::int32_t j, std::int32_t& boundary, std::int32_t& layer, std::complex<double>& z,
         double& Q, double& radius, std::int32_t& polygon);
// Wells in the table: runs of rows with the same position, rate, radius and layer, each at most
// nb x nb rows of ascending boundaries (so that wells stored one after the other stay apart).
std::int32_t WaCount();
// First row of well w; count + 1 without a well w; the number of wells for w <= 0.
std::int32_t WaFirstWell(std::int32_t w);
Lf WaChanged();
void WaSetChanged(Lf changed);
std::int32_t WaMaxPerSystem();
std::int32_t WaMaxWarels();
std::int32_t WaMaxPolygonSides();
std::int32_t WaMaxLayerSides();
// The settings new well area elements are built with: R0 and POWERHALF m, n of the taper, the
// near-field order (TERM), far-field terms (FTER), far-field radius (FAR), overspecification (OVER).
void WaSettings(double& r0, std::int32_t& m, std::int32_t& n, std::int32_t& order, std::int32_t& farTerms,
                double& farRadius, double& overspecification);
// The frame of the model file's warel block: "warel" and "  return".
void WaWriteScript();
// Empties the table, the side lists and the arrays; no setting or flag changes.
void WaClear();
// As WaClear, but the wells numbered in `kept` (as WaGet numbers them) stay, in their order, with
// their rows as they are.
void WaClearKeeping(const std::vector<std::int32_t>& kept);

}  // namespace engine
