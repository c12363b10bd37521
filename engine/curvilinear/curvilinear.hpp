// Curvilinear strings and geometry strings: the one face of the curvilinear module, everything
// other code may call. The double-root elements, whose bodies live in this directory too, have
// their own header (engine/curvilinear/droot.hpp); the storage object of the per-element values,
// which the front end owns, has its own (engine/curvilinear/curvilinearstorage.hpp).
//
// Values live in two places: the engine tables (CurelStrings, StringTable) and the storage
// object. No routine outside this module's accessors touches either: every value is read and
// written through CuGet... / CuPut... (and Str... for the geometry strings). The raw setters end in
// the fatal stop when an index passes its table; callers that append check for room first
// (CuHasRoom, StrHasRoom), refuse the string with a message and roll back (CuRemoveLastString).
// The tables, their accessors, the element kernels and the message catalogs are the module's own:
// engine/curvilinear/curvilinearinternal.hpp, for this directory, its check reports and tests.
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
#include <string_view>

#include "engine/aquifer/layers.hpp"
#include "engine/curvilinear/curvilinearstorage.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"
#include "engine/model/protocol.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kCuNoLimit = 0;             // a storage value without an engine limit
inline constexpr std::int32_t kCuMaxStrings = 250;        // curvilinear strings
inline constexpr std::int32_t kCuMaxNodes = 2500;         // nodes and elements (one numbering)
inline constexpr std::int32_t kCuMaxBc = 5000;            // boundary-condition data points, all strings
inline constexpr std::int32_t kCuMaxCp = 110000;          // control points, all strings
inline constexpr std::int32_t kCuMaxReal = 500000;        // real series coefficients, all strings
inline constexpr std::int32_t kCuMaxComplex = 1000000;    // complex series coefficients, all strings
inline constexpr std::int32_t kCuMaxOrder = 12;           // Chebyshev coefficients (order) of an element
inline constexpr std::int32_t kCuTypes = 10;              // boundary-condition types 1..10
inline constexpr std::int32_t kCuSbPointers = 10;         // superblock pointers per box
inline constexpr std::int32_t kCuSbBoxes = 101;           // superblock boxes and the outer region
inline constexpr std::int32_t kCuSbCounts = 6;            // superblock counts per box (column 0 the total)
inline constexpr std::int32_t kCuSbMaxValue = 32767;      // largest superblock pointer or count
inline constexpr std::int32_t kStrMaxStrings = 250;       // geometry strings
inline constexpr std::int32_t kStrMaxNodes = 2500;        // geometry-string segments (and nodes)
inline constexpr double kCuNodeTolerance = 1.0e-4;        // on the local parameter of an element
inline constexpr std::int32_t kCuCurvePoints = 201;       // points drawn along a curved element
inline constexpr std::int32_t kCuControlMarker = 5;       // marker of the control points
inline constexpr double kCuTipTolerance = 1.0e-4;         // on the tip coordinate chi
inline constexpr double kCuFarRadius = 1.3;               // |Z| beyond which an element's expansion is used
inline constexpr double kCuTipFarRadius = 3.5;            // |2 chi - 1| beyond which a tip's expansion is used
inline constexpr std::int32_t kCuSeriesCapacity = 100;    // terms of a series copied for evaluation
inline constexpr std::int32_t kCuTipFarTerms = 12;        // far coefficients of the tip tables

// Boundary-condition types of a string (also called CuStringType); 0 means none.
inline constexpr std::int32_t kCuLeaky = 1;
inline constexpr std::int32_t kCuImpermeable = 2;
inline constexpr std::int32_t kCuCrack = 3;
inline constexpr std::int32_t kCuDrain = 4;
inline constexpr std::int32_t kCuDischargeDrain = 5;
inline constexpr std::int32_t kCuHead = 6;
inline constexpr std::int32_t kCuGiven = 7;
inline constexpr std::int32_t kCuLeftDischarge = 8;
inline constexpr std::int32_t kCuResistance = 9;
inline constexpr std::int32_t kCuMultiResistance = 10;

// [SECTION] Tables
// What other modules read of the tables (the trace's element tables, the front end): counts and
// per-string values, and whether element n is straight. No index is checked.
std::int32_t CuGetNumStrings();
std::int32_t CuGetNumElements(std::int32_t s);
std::int32_t CuGetLayer(std::int32_t s);
std::int32_t CuGetType(std::int32_t s);
std::int32_t CuGetFirstElement(std::int32_t s);
std::int32_t CuGetFirstCp(std::int32_t s);
Lf CuGetOpen(std::int32_t s);  // TRUE: the string has two ends
Lf CuGetStraight(std::int32_t n);
// Segment q (1-based) of geometry string s as held, relative to the model origin: tip flag, start
// node, end node and anchor (StrGetSegment gives them in map coordinates).
void StrGetHeldSegment(std::int32_t s, std::int32_t q, Lf& tip, std::complex<double>& start,
                       std::complex<double>& end, std::complex<double>& anchor);

// Fatal stop of the raw setters (internal assertions: callers check for room first).
[[noreturn]] void CuAllocationStop();

// Values in the storage object, one forwarder per accessor of engine/curvilinear/curvilinearstorage.hpp
// with its arguments in the same order (a complex getter writes its first argument). A value never
// stored reads as 0. A store returns the accessor's result; a result with bit 0 clear, or a node,
// data point or control point beyond its limit (2500, 5000, 110000), ends in the fatal stop.
// CuGetGeomReal1 and CuGetGeomReal2 are also called CuGetGeomReal1Term and CuGetGeomReal2Term.
// Returns the result of a store, ending in the fatal stop when it reports failure.
inline std::int32_t CuStoreResult(std::int32_t result) {
  if ((result & 1) == 0) CuAllocationStop();
  return result;
}
inline void CuStoreLimit(std::int32_t index, std::int32_t limit) {
  if (limit != kCuNoLimit && index > limit) CuAllocationStop();
}
#define NURVA_CU_FWD_FLAT_REAL(m, N, Name, limit)                                 \
  inline double CuGet##Name(std::int32_t i) { return ECUGET##N(i); }          \
  inline std::int32_t CuPut##Name(std::int32_t i, double value) {               \
    CuStoreLimit(i, limit);                                                     \
    return CuStoreResult(ECUPUT##N(i, value));                                  \
  }
#define NURVA_CU_FWD_FLAT_COMPLEX(m, N, Name, limit)                                                \
  inline void CuGet##Name(std::complex<double>& z, std::int32_t i) { ECUGET##N(z, i); }          \
  inline std::int32_t CuPut##Name(std::int32_t i, const std::complex<double>& z) {                \
    CuStoreLimit(i, limit);                                                                       \
    return CuStoreResult(ECUPUT##N(i, z));                                                        \
  }
#define NURVA_CU_FWD_PAIR_K_FIRST(m, N, Name, limit)                                                \
  inline double CuGet##Name(std::int32_t k, std::int32_t i) { return ECUGET##N(k, i); }         \
  inline std::int32_t CuPut##Name(std::int32_t k, std::int32_t i, double value) {                 \
    return CuStoreResult(ECUPUT##N(k, i, value));                                                 \
  }
#define NURVA_CU_FWD_PAIR_K_SECOND(m, N, Name, limit)                                               \
  inline double CuGet##Name(std::int32_t i, std::int32_t k) { return ECUGET##N(i, k); }         \
  inline std::int32_t CuPut##Name(std::int32_t i, std::int32_t k, double value) {                 \
    return CuStoreResult(ECUPUT##N(i, k, value));                                                 \
  }
#define NURVA_CU_FWD_NESTED(m, N, Name, limit)                                                      \
  inline double CuGet##Name(std::int32_t k, std::int32_t e) { return ECUGET##N(k, e); }         \
  inline std::int32_t CuPut##Name(std::int32_t k, std::int32_t e, double value) {                 \
    return CuStoreResult(ECUPUT##N(k, e, value));                                                 \
  }
#define NURVA_CU_FWD_NESTED_PAIR_REAL(m, N, Name, limit)                                                    \
  inline double CuGet##Name(std::int32_t k, std::int32_t set, std::int32_t e) { return ECUGET##N(k, set, e); } \
  inline std::int32_t CuPut##Name(std::int32_t k, std::int32_t set, std::int32_t e, double value) {         \
    return CuStoreResult(ECUPUT##N(k, set, e, value));                                                      \
  }
#define NURVA_CU_FWD_NESTED_PAIR_COMPLEX(m, N, Name, limit)                                                  \
  inline void CuGet##Name(std::complex<double>& z, std::int32_t k, std::int32_t set, std::int32_t e) {   \
    ECUGET##N(z, k, set, e);                                                                               \
  }                                                                                                        \
  inline std::int32_t CuPut##Name(std::int32_t k, std::int32_t set, std::int32_t e,                        \
                                  const std::complex<double>& z) {                                         \
    return CuStoreResult(ECUPUT##N(k, set, e, z));                                                         \
  }
NURVA_CU_FLAT_REAL(NURVA_CU_FWD_FLAT_REAL)
NURVA_CU_FLAT_COMPLEX(NURVA_CU_FWD_FLAT_COMPLEX)
NURVA_CU_PAIR_K_FIRST(NURVA_CU_FWD_PAIR_K_FIRST)
NURVA_CU_PAIR_K_SECOND(NURVA_CU_FWD_PAIR_K_SECOND)
NURVA_CU_NESTED(NURVA_CU_FWD_NESTED)
NURVA_CU_NESTED_PAIR_REAL(NURVA_CU_FWD_NESTED_PAIR_REAL)
NURVA_CU_NESTED_PAIR_COMPLEX(NURVA_CU_FWD_NESTED_PAIR_COMPLEX)
#undef NURVA_CU_FWD_FLAT_REAL
#undef NURVA_CU_FWD_FLAT_COMPLEX
#undef NURVA_CU_FWD_PAIR_K_FIRST
#undef NURVA_CU_FWD_PAIR_K_SECOND
#undef NURVA_CU_FWD_NESTED
#undef NURVA_CU_FWD_NESTED_PAIR_REAL
#undef NURVA_CU_FWD_NESTED_PAIR_COMPLEX

// [SECTION] Reset
// Before a solution from zero (ZSOL), also called CuZeroStrengths: every string but the given ones
// gets zero node parameters, a zero total discharge when that is solved for and zero Chebyshev
// coefficients. The series coefficient tables are left to the next far-field computation. The
// resistance conditions take their heads as given again until a pass has run.
void CuZeroUnknowns();
// Empties the geometry strings: no strings, their tables as at load, tolerance -0.0001, STRING-CHECK
// range 1 to 0, changed flag TRUE; the drawing and open switches stay; then the solution is out of
// date.
void StringReset();
// Replaces the straight tolerance by its magnitude and returns it (run at the engine's set-up;
// also called CuMakeFactorPositive).
double StrTolAbs();
// Hold the strings again from the new origin: nodes, anchors, data and control points; what is
// derived from them (shape, lengths, series) depends on differences of positions only and stays.
void CuMoveOrigin(const OriginMove& move);
void StrMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
void CurelMenu();
// The STRING menu; returns at RETU.
void StringMenu();

// [SECTION] Field
// Threads: may be evaluated on several threads; its kernel memos are thread_local.
// Field terms of the curvilinear strings of a layer, double precision. Given: the elements of
// given-discharge strings and the total discharges of those and of discharge drains; the other:
// every other string's elements and the solved total discharges. Box: all of them (the box is not
// used; the strings have no box series).
void CuPotentialGiven(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void CuPotential(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void CuPotentialBox(std::complex<double>& omega, std::int32_t box, std::int32_t layer, std::complex<double> z);
void CuDischargeGiven(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void CuDischarge(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void CuDischargeBox(std::complex<double>& w, std::int32_t box, std::int32_t layer, std::complex<double> z);

// [SECTION] Equations
// The curvilinear strings' share of the solver protocol (engine/model/protocol.hpp) and their
// unknowns over all layers.
void CuSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void CuKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void CuMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void CuStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
void CuCheckAccuracy(Lf& converged, double accuracy);
// Unknowns over all strings: solved node components (not the value of the first node of a closed
// impermeable string, which is held at 0), solved total discharges and element orders.
std::int32_t CuNumEquations();

// [SECTION] Check report (engine/check/stringcheck.cpp, engine/check/curvilinearcheck.cpp)
// STRING-CHECK, the check sub-menu of the geometry strings; returns at RETURN.
void StringCheck();
// SD/CUREL-CHECK, the check sub-menu of the curvilinear strings; returns at RETU. Its range (type,
// first and last ordinal among the strings of that type in the check layer) is SdCheckSelection;
// whether a RANG set it lives with the sub-menu for the process.
void SdCheck();
// The curvilinear summary: the number of strings, and per layer in use the strings of each type.
void SdSummary();
// The control report of the curvilinear strings: per control point the prescribed and the computed
// value. Mode 0: every string of every layer; 2: the strings of SdCheckSelection only; any other
// mode repeats the previous choice (kept for the process).
void SdControl(std::int32_t mode);

// [SECTION] Draw and records
// Draws the elements of the layer's strings (a curved one through 201 points) and, with DRAWNODE,
// marks their control points.
void CuDraw(std::int32_t layer);
// Layout-export records of the layer's elements (and, with DRAWNODE, control points) on the unit.
void CuWriteLayout(std::int32_t layer, std::int32_t unit);
// Layout file: the elements of the strings of the active layer in double precision, a straight
// element as its two nodes, a curved one as 201 points from X = -1 to 1.
void CuLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer);
// The geometry strings as solution-file records (mode 'I' reads, ')' writes). A count or index that
// does not fit its table ends the read with "I/O OF STRINGS IS ABORTED", the strings emptied and
// status -2; otherwise a read replaces the strings whole.
void StringRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// The curvilinear strings as solution-file records, item by item through the accessors. A count,
// index or order that does not fit its table ends the read with its message, the module emptied
// (CuReset) and status -2.
void CuRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// Draws geometry string s with marker style 5: straight segments and tips as lines, a curved
// segment through 201 points of its curve (also called StrDraw).
void StrDrawString(std::int32_t s);
// Every geometry string, when DRAW is on.
void StrDrawAll();

// [SECTION] Front-end accessors
// Curvilinear strings read back by the front end (no index is checked); positions in map
// coordinates (the model origin added), here and in StrGetSegment.
void CUSENDNUMSTR(std::int32_t& count);
void CUSENDSTR(std::int32_t s, std::int32_t& geomString, std::int32_t& type, std::int32_t& layer,
               double& totalDischarge, std::int32_t& numBc, std::int32_t& numCp);
// Element n (1-based) of string s.
void CUSENDELEMENT(std::int32_t s, std::int32_t n, std::int32_t& order, double& overspec);
// Data point n (1-based) of string s.
void CuSendBc(std::int32_t s, std::int32_t n, std::complex<double>& z, double& resistance1, double& resistance2,
              double& width, double& porosity, double& transmissivity, double& discharge, double& head,
              double& sepHead);
// Geometry strings read back by the front end.
// Number of strings, also into count.
std::int32_t StrCount(std::int32_t& count);
// String s: its key as character codes up to and including the first blank (at most 32), the key's
// length before that blank (32 without one), the open flag, the tolerance as stored and the number
// of segments (also returned).
std::int32_t StrGetInfo(std::int32_t s, std::int32_t* keyText, std::int32_t& keyLength, Lf& open, double& tolerance,
                        std::int32_t& segments);
// Segment q (1-based) of string s: tip flag, start node, end node and anchor.
void StrGetSegment(std::int32_t s, std::int32_t q, Lf& tip, std::complex<double>& start, std::complex<double>& end,
                   std::complex<double>& anchor);

// Geometry tests of the front end's string tools, on the segment z1 -> z2 in its local coordinate.
// p within 10 tolerance L of the chord's line (L the chord length; the straight tolerance as stored,
// so never when it is negative, nor when z1 = z2).
Lf LfNearSegment(const std::complex<double>& z1, const std::complex<double>& p, const std::complex<double>& z2);
// p beyond z2 along the segment's line (local X > 1.0001 in single precision): TRUE with foot its
// projection onto the line; foot untouched otherwise.
Lf LfPastSegmentEnd(const std::complex<double>& p, const std::complex<double>& z1, const std::complex<double>& z2,
                    std::complex<double>& foot);
// The angle at z2 between the segment and the direction to p (pi straight ahead, 0 back along the
// segment) is at least limit.
Lf LfAngleAtEnd(const std::complex<double>& p, const std::complex<double>& z1, const std::complex<double>& z2,
                double limit);
// Sector 1..8 of the direction from a to b in the segment's frame: 5 and 6 within 0.8 rad of the
// segment's direction (left, right), 1 and 2 within pi - 2.4 of its reverse, 3, 4, 7, 8 sideways;
// 1 when a = b.
std::int32_t DirectionSector(const std::complex<double>& z1, const std::complex<double>& z2,
                             const std::complex<double>& a, const std::complex<double>& b);
// The curved element from z1 to z2 whose end tangents meet at z3: G, DYMIMA (1.0 when |G| > 1/2)
// and the anchor angles. A z3 with local |X| = 1 or Y = 0 is moved by 1e-5 first.
void CuArcThroughPoint(const std::complex<double>& z1, const std::complex<double>& z3, const std::complex<double>& z2,
                       std::complex<double>& G, double& dymima, double& alpha, double& beta);
// The point of a curved element at parameter t (not clamped).
void CuArcPoint(std::complex<double>& point, double t, const std::complex<double>& G, double dymima,
                const std::complex<double>& z1, const std::complex<double>& z2);
// The element point at the real part of p's parameter (clamped to the end nodes), its distance from
// p, and whether that distance is below tolerance.
Lf CuArcNearPoint(const std::complex<double>& p, const std::complex<double>& z1, const std::complex<double>& z2,
                  const std::complex<double>& G, double dymima, std::complex<double>& point, double& distance,
                  double tolerance);
Lf CuChanged();
inline std::int32_t CuMaxStrings() { return kCuMaxStrings; }
inline std::int32_t CuMaxNodes() { return kCuMaxNodes; }
inline std::int32_t CuMaxBc() { return kCuMaxBc; }
Lf StrChanged();
inline std::int32_t StrMaxStrings() { return kStrMaxStrings; }
inline std::int32_t StrMaxNodes() { return kStrMaxNodes; }
// The geometry string that string s is built on (no index check).
std::int32_t CuGetGeomString(std::int32_t s);
// Empties the module: every table and the storage object as at load (no strings, no coefficients,
// no strings per layer and type, heads not from the solution), the node-drawing switch kept, the
// check's selection back to its start, changed flag TRUE (its recorded count kept); then the
// solution is out of date.
void CuReset();
// Sets the changed flag and records the number of strings beside it.
void CuSetChanged(Lf changed);
// The front end's reset: no strings, their tables as at load, STRING-CHECK range 1 to 0, the
// solution out of date; the settings (tolerance, drawing, open switch) and the changed flag stay.
void StringClear();
void StrSetChanged(Lf changed);
// Building a string, as the front end pushes one and the menu enters one, in this order, each step
// on the last string: LFCUSETSTR, LfCuGenerateElements, LFCUSETELEMENT (any number of times),
// LFCUSETSTRENGTHFLAGS, LfCuSetBc (once per data point, along the string), then LfCuGenerateGiven
// for a given-discharge string and LFCUGENERATECON for any other. Strings are never edited in
// place: the front end resets the module and appends every string again.
//
// Appends a string of a type (1..10) in a layer on geometry string geomString with its total
// discharge: no elements, data points or control points yet, its ranges right behind those of the
// string before it. FALSE, with nothing stored, for a full table (its message) or a type, layer or
// geometry string out of range (the SD/CUREL parameters message).
Lf LFCUSETSTR(std::int32_t geomString, std::int32_t type, std::int32_t layer, double totalDischarge);
// One element per segment of the geometry string, each with the order and factor given, its
// geometry, links and arc length. The end segments of an open leaky, impermeable or crack string
// become tips, straight or curved (the one segment of such a string a double tip); the tip segments
// of left-discharge and resistance strings become straight elements. FALSE when the node table is full or an element cannot be built
// (their messages); also when there is no string.
Lf LfCuGenerateElements(std::int32_t order, double overspec);
// Order and factor of element n (1-based in the string), stored as given. FALSE, with the range
// message and nothing stored, for n outside the string's elements.
Lf LFCUSETELEMENT(std::int32_t n, std::int32_t order, double overspec);
// Order tables of every element, the two strength flags of every node, the discharge flag and the
// element carrying the total discharge; every strength and Chebyshev coefficient cleared. FALSE
// when an element's tables find no room (its message).
Lf LFCUSETSTRENGTHFLAGS();
// Adds a data point: z (in and out) is moved onto the nearest point of the string (onto a node
// within 0.001 of an element's chord length of it), and its element, arc length and values are
// stored. A point not beyond the previous data point along the string is dropped again with the
// three-line message (still TRUE). FALSE, with nothing stored, when the data-point table is full
// (its message), a resistance or multi-resistance string gets a width <= 0 (the
// boundary-conditions message), or there is no string.
Lf LfCuSetBc(std::complex<double>& z, double resistance1, double resistance2, double width, double porosity,
             double transmissivity, double discharge, double head, double sepHead);
// LfCuSetBc for the front end: z in map coordinates, in and out.
Lf LfCuSetBcMap(std::complex<double>& z, double resistance1, double resistance2, double width, double porosity,
                double transmissivity, double discharge, double head, double sepHead);
// Control points of every element: int(factor x unknowns + 0.5), at most 100, at equal steps of arc
// length (the first and last half a step from the nodes), each with the data-point values
// interpolated along the string (across the closing node of a closed string). A string without
// data points gives its control points zero values. FALSE when the control-point table is full
// (its message).
Lf LFCUGENERATECON();
// A given-discharge string (type 7) as the last string: order 0 everywhere, a control point at
// each node (but the first of an open string) and one in the middle of each element, the node
// strengths and total discharge from the given discharges, then the string's series. Does nothing
// for a string of another type.
void LfCuGenerateGiven();
// Appends one segment to the last geometry string, from its last node (start is used only for the
// string's first segment and is otherwise overwritten with that node) to end. A tip gets the
// midpoint as anchor; an anchor within the straight tolerance of the chord makes a straight
// segment and is moved onto the chord (one on the chord's line is straight whatever the
// tolerance); any other anchor makes a curved segment. The anchor stored
// is handed back. FALSE, with nothing stored, when the node table is full (its message) or a
// curved segment's anchor lies outside the circle on its chord as diameter (|BIG G| > 1/2; the
// input-error message); also when there is no string.
Lf StringRead(Lf tip, std::complex<double>& start, const std::complex<double>& end, std::complex<double>& anchor);
// StringRead for the front end: the points in map coordinates, in and out.
Lf StringReadMap(Lf tip, std::complex<double>& start, const std::complex<double>& end, std::complex<double>& anchor);
// Appends an empty string with the first keyLength (0..32) character codes of keyText as its key;
// no duplicate or first-character check, the changed flag untouched. FALSE, with nothing stored,
// when the string table is full (its message).
Lf StrAddString(const std::int32_t* keyText, std::int32_t keyLength, Lf open);

// Replaced entries: each writes its line on the error channel; those named LF... answer FALSE.
Lf LFCUSETSTRING();
void CUSENDNUMSTRING();
void CUSENDSTRING();
Lf LFCUSETGEOM();
void CUSENDGEOM();
void CUSETSTRENGTHFLAGS();
Lf LFCUSETCON();

}  // namespace engine
