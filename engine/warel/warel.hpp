// Well area elements and Bessel wells: the one face of the warel module, everything other code may
// call.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables (settings and table sets, the side coefficient arrays)
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "engine/numerics/bessel.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kWaMaxOrder = 25;      // near-field order p (current element holds p + 1)
inline constexpr std::int32_t kWaMaxFarTerms = 50;   // far-field terms F
inline constexpr std::int32_t kWaMaxPieces = 2000;   // active pieces of one warel (one per polygon side)
inline constexpr std::int32_t kWaMaxPerSystem = 4;   // layers of a well's stack (leakage modes)

namespace warel_msg {
// Allocation of the side coefficient arrays failed (error channel, two lines).
inline constexpr const char* kNoStorage1 = "+++ERROR: REQUIRED STORAGE COULD NOT BE ALLOCATED";
inline constexpr const char* kNoStorage2 = "INSUFFICIENT MEMORY+++";
// The arrays are not allocated for an order or a far-field count beyond the current element's room.
inline constexpr const char* kArraySizes = "+++WAREL ORDER ABOVE 25 OR FAR-FIELD TERMS ABOVE 50; NO ARRAYS+++";
}  // namespace warel_msg

// [SECTION] Tables
// Settings of the module ("load" values; WaReset sets p, F, overspecification, far radius and the
// inside tolerance back) and the warel table set of the tapered Bessel functions.
struct WarelDataData {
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
  Table1<double, kWaMaxPieces> pieceStart{};
  Table1<double, kWaMaxPieces> pieceEnd{};
};
// Lives for the process; the WAREL menu and the front end fill it.
extern WarelDataData WarelData;

// The Bessel-well table set (tapered by the Bessel-well build).
extern BesselTableSet BwTableSet;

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
  // The current element: the side copied last by WarelGetElement.
  Table1<std::complex<double>, kWaMaxOrder + 1> currentNear{};
  Table1<std::complex<double>, kWaMaxOrder> currentNear2{};
  Table1<std::complex<double>, kWaMaxFarTerms> currentFar{};
  double currentStart = 0.0;
  double currentEnd = 0.0;
  Lf currentStartFlag = kFalse;
  Lf currentEndFlag = kFalse;
};
// Lives for the process; allocated by each build or a solution-file read, released by WarelFree.
extern WarelArraysData WarelArrays;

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
void WaReset();
void WaSetChanged(Lf changed);
void BwReset();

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

void WarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);

// [SECTION] Field
// Tapered Bessel functions F and G = -F' of the warel table set and of the Bessel-well table set.
double WaBessK0(double x);
double WaBessK1(double x);
double BwBessK0(double x);
double BwBessK1(double x);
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

// Field and leakage terms of the Bessel wells (double D and single precision) and the well area
// elements (double).
void BwPotentialD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void BwPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void BwDischargeD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void BwDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
double BwLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
void WaPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void WaDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
double WaLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
// The well area elements' share of the porosity of separating layers: always 0.
float WaSepPorosity();

// [SECTION] Draw and records
void WaDraw(std::int32_t layer);
void BwDraw(std::int32_t layer);

// [SECTION] Front-end accessors
// The well-area-element build that the front end's entry runs.
void WaBuildEntry(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);

}  // namespace engine
