// Variable-strength area elements: the one face of the varel module, everything other code may call.
//
// The bookkeeping of the family (counts, lists per layer and side, contours, numbering of sides,
// points and rows, parameter-estimation points) lives in the fixed tables of VarelTables; the numbers
// of each element, contour and side (strengths, resistances, points, series) live in the storage
// object (engine/varel/mlstorage.hpp) under the same 1-based numbers. The tables, the kernels and
// the message catalogs are the module's own: engine/varel/varelinternal.hpp.
//
// Index:
//   [SECTION] Limits and messages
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

#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"
#include "engine/model/protocol.hpp"
#include "engine/varel/mlstorage.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kMlMaxElements = 2000;       // varels of kinds 1 to 5
inline constexpr std::int32_t kMlMaxPolygons = 300;        // contours (polygons carrying varels)
inline constexpr std::int32_t kMlMaxNodes = 100;           // vertices of a contour's polygon
inline constexpr std::int32_t kMlMaxPolygonSides = 4500;   // sides of all contours together
inline constexpr std::int32_t kMlMaxSides = 45000;         // varel sides: varels times their polygon's sides
inline constexpr std::int32_t kMlMaxConst = 300;           // given-constant varels (in all and per layer and side)
inline constexpr std::int32_t kMlMaxParEst = 500;          // parameter-estimation points (in all and per contour)
inline constexpr std::int32_t kMlMaxStorage = 1000;        // storage varels
inline constexpr std::int32_t kMlMaxStep = 75;             // last time step of the storage data (steps 0..75)
inline constexpr std::int32_t kMlMaxRows = 2000;           // rows of the varel block
inline constexpr std::int32_t kMlLayers = 6;               // layers, each with a top (side 1) and bottom (side 2)
inline constexpr std::int32_t kMlBoundaries = 5;           // separating boundaries (b between layers b, b + 1)
inline constexpr std::int32_t kMlMaxStored = 32767;        // largest value the testing setters store
inline constexpr std::int32_t kMlMaxFarTerms = 50;         // FTER and FCTE
inline constexpr std::int32_t kMlMinOrder = 2;             // approximation order M (APTE N stores N - 1)
inline constexpr std::int32_t kMlMaxOrder = 10;
// Work copies of one varel's unit coefficient blocks: 100 sides of M + 1, M and FTER values.
inline constexpr std::int32_t kMlCopy1 = kMlMaxNodes * (kMlMaxOrder + 1);
inline constexpr std::int32_t kMlCopy2 = kMlMaxNodes * kMlMaxOrder;
inline constexpr std::int32_t kMlCopy3 = kMlMaxNodes * kMlMaxFarTerms;

inline constexpr std::int32_t kMlBlankWord = 0x20202020;  // a label word of four blanks

// Kind codes (the given-constant code -1 exists on input only).
inline constexpr std::int32_t kMlGivenConst = -1;
inline constexpr std::int32_t kMlGiven = 1;
inline constexpr std::int32_t kMlResistance = 2;
inline constexpr std::int32_t kMlMResistance = 3;
inline constexpr std::int32_t kMlLeaky = 4;
inline constexpr std::int32_t kMlStorage = 5;

// [SECTION] Reset
// Empties every list and table of the family (approximation tables, unit arrays and the storage
// object included) and gives every setting its reset value; the menu's drawing switches stay;
// sets the changed flag.
void MlReset();
// The model reset's part of the menu: the estimation and EXTRA modes off and the estimation layer
// as at start, so that the rows of the model typed next read as in a new program. Its settings
// (thickness, porosity, drawing switches) stay.
void MlResetModes();
// Points held again from a moved origin, the contours' centroids taken again from their polygons.
void MlMoveOrigin(const OriginMove& move);
// Calls f for every point the varels hold (elements, given-constant ones, parameter-estimation
// points), relative to the origin, each held in double.
void MlForEachPoint(void (*f)(std::complex<double> held, bool single, void* data), void* data);
// Strengths solved for in the global system (the solver's summary line).
std::int32_t MlCountSolvedStrengths();
// Solved strengths and the constant parts of their contours to 0 (ZSOL); also called VaZeroStrengths.
// The control values take the heads as given again until a pass has run.
void MlZeroStrengths();

// [SECTION] Input and menu
void VarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);

// [SECTION] Field
// Threads: may be evaluated on several threads; its inside cache and the polygon point caches are
// thread_local, and the step latches of the storage terms are cleared by the first point of a
// multi-point evaluation, before its threads start, and only read by them.
// Field and leakage terms of the variable-strength area elements with known (Given) and solved
// strengths, in double (D) and single precision.
void MlPotentialGivenD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void MlPotentialD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void MlPotentialGiven(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void MlPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void MlDischargeGivenD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void MlDischargeD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void MlDischargeGiven(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void MlDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
double MlLeakageGiven(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double MlLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
// The value the variable-strength area elements on boundary -m (m <= 0) give at z, which the
// porosity of separating layers reads; 0 when none. Also called MlPorosityAtSingle.
float MlSepPorosity(std::int32_t m, std::complex<float> z);

// [SECTION] Equations
// The varels' share of the solver protocol (engine/model/protocol.hpp).
void VaSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void VaKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void VaMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void VaStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
void VaCheckAccuracy(Lf& converged, double accuracy);
// Varel unknowns over all layers and sides, and the solve of the storage varels of a layer (layer,
// equation limit, system matrix, row buffer, work2, work1, pivots, status).
std::int32_t MlTotalEquations();
// The local solves: the given varels of (layer, side) into members 2 and 11; the storage varels of a
// layer into the extraction strengths. err 1 when a contour needs more than maxEq equations; err 2
// when a contour's system is singular or ill-conditioned (two points at one place): its message,
// and that contour keeps the strengths it had.
void MlSolveGiven(std::int32_t layer, std::int32_t side, std::int32_t maxEq, double* matrix, double* row,
                  double* work1, std::int32_t* order, std::int32_t* position, std::int32_t& err);
void MlSolveStorage(std::int32_t layer, std::int32_t maxEquations, double* matrix, double* rowBuffer, double* work2,
                    double* work1, std::int32_t* pivotIndex, std::int32_t& status);

// [SECTION] Check report (engine/check/varelcheck.cpp)
// The control report of the variable-strength area elements for the CHECK menu (mode 0 every
// element, 2 the check's selection, other values the last choice); n and r are not used.
void MlControlReport(std::int32_t mode, std::int32_t n, float r);
// VAREL-CHECK (returns at RETU) and the summary of the varels.
void VarelCheck();
void VarelSummary();

// [SECTION] Draw and records
// The contours and points of layer L whose drawing switch is on (marker 3).
void MlDraw(std::int32_t layer);
// The same as layout records on the open text unit.
void MlWriteLayout(std::int32_t layer, std::int32_t unit);
// The varel part of the solution file in both directions ('I' read, ')' write).
void VarelRestartIo(char& mode, std::int32_t& unit, std::int32_t& status, double* matrix,
                    std::int32_t& maxEquations, double* work1, double* work2, double* work3, double* work4);

// [SECTION] Front-end accessors (positions in map coordinates: the model origin added going out, taken
// off coming in)
// The varel set-up that the front end's entry runs (calculating display around VarelSetup).
void VarelSetupRun(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
// Registers polygon-store polygon `polygon` as a new contour of (layer, side or, for kind 4,
// boundary); its number, or 0 (with a message) when a limit or a number out of range refuses it.
std::int32_t MlAddPolygon(std::int32_t layer, std::int32_t polygon, std::int32_t side, std::int32_t kind);
// True when the polygon's sides fit beside those of every contour (4500 in all).
bool MlContourFits(std::int32_t polygon);
// Adds one element (arguments as the front end passes them; 12, 13 and 15 are not read). kind
// becomes its absolute value and, with aquitardDefault set, resistance the aquitard value. TRUE when
// stored; FALSE (with a message) when a limit or a number out of range refuses it.
Lf MlAdd(std::int32_t& kind, std::int32_t& layer, std::int32_t& side, std::int32_t& boundary,
         std::int32_t& aquitardDefault, std::int32_t& contour, std::complex<double>& point, std::int32_t& extra,
         double& porosity, double& thickness, double& resistance, double& a12, double& a13, double& head,
         double& a15, double& strength, const std::int32_t* label);
std::int32_t MlNumGiven();
std::int32_t MlNumConst();
std::int32_t MlNumResistance();
std::int32_t MlNumMResistance();
std::int32_t MlNumLeaky();
// Storage (phreatic) varels over all layers.
std::int32_t MlNumStorage();
// Element i of a kind (the givens first, then the given-constant ones). Flags travel as 1/0; the
// label as 16 character codes; layer (boundary) and i are left holding the group and the index in it.
void MlGetGiven(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                std::int32_t& extra, double& strength, std::int32_t& polygon, std::int32_t* label,
                std::int32_t& length);
// Storage varel i (over the layers in turn; map coordinates): its layer, point, polygon, label and
// the specific yield and rate of time steps 0 to the step count. False when there is no varel i.
bool MlGetStorage(std::int32_t i, std::int32_t& layer, std::complex<double>& point, std::int32_t& polygon,
                  std::int32_t* label, std::int32_t& length, std::vector<double>& yield, std::vector<double>& rate);
void MlGetResistance(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                     std::int32_t& aquitardDefault, std::int32_t& extra, double& resistance, double& head,
                     double& thickness, std::int32_t& polygon, std::int32_t* label, std::int32_t& length);
void MlGetMResistance(std::int32_t& layer, std::int32_t& top, std::int32_t& i, std::complex<double>& point,
                      std::int32_t& extra, double& a6, double& a7, double& a8, double& a9, double& a10,
                      double& thickness, std::int32_t& polygon, std::int32_t* label, std::int32_t& length);
void MlGetLeaky(std::int32_t& boundaryOut, std::int32_t& boundary, std::int32_t& i, std::complex<double>& point,
                std::int32_t& aquitardDefault, std::int32_t& extra, double& resistance, double& porosity,
                std::int32_t& polygon, std::int32_t* label, std::int32_t& length);
inline std::int32_t MlMaxElements() { return kMlMaxElements; }
inline std::int32_t MlMaxPolygons() { return kMlMaxPolygons; }
inline std::int32_t MlMaxNodes() { return kMlMaxNodes; }
inline std::int32_t MlMaxPolygonSides() { return kMlMaxPolygonSides; }
inline std::int32_t MlMaxSides() { return kMlMaxSides; }
Lf MlChanged();
// Stores the flag with the current element and given-constant counts.
void MlSetChanged(Lf changed);
Lf LfMlNoContours();
// Empties the lists; keeps the settings, the parameter-estimation data and the changed flag.
void MlClear();
// As MlClear, but the storage varels stay: each polygon of a layer that held some is their contour
// again, the elements in their order with their labels and time rows.
void MlClearKeepingStorage();
// w[m - 1] = m a for m = 1 .. n (w untouched for n <= 0) and s = 2 Re a.
void FillMultiples(std::complex<double> a, double& s, std::complex<double>* w, std::int32_t n);

}  // namespace engine
