// Tracing, transport and sections: the one face of the trace module, everything other code may call.
// Its tables and message catalogs are the module's own, engine/trace/traceinternal.hpp.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Element tables
//   [SECTION] Crossing elements
//   [SECTION] Velocity
//   [SECTION] Segment move
//   [SECTION] Pathline step
//   [SECTION] Pathline driver
//   [SECTION] Pathline store and files
//   [SECTION] TRACE module
//   [SECTION] Check report
//   [SECTION] Front-end accessors
//
// The tracer's settings, end codes and step routines that a family drives are declared in
// engine/model/tracestep.hpp, which this face includes.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/model/tracestep.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kTrMaxPoints = 2000;  // rows of the point table (wells)
inline constexpr std::int32_t kTrMaxLines = 2000;   // rows of the line table (line sinks, double roots, zone sides)
inline constexpr std::int32_t kTrMaxCurves = 900;   // rows of the curve table (curvilinear elements)
// Pathlines WGEN starts around a well: one every tenth of a degree, more than a picture can show.
inline constexpr std::int32_t kTrMaxWellPaths = 3600;
// The margin fraction f = 0.01 x minimum step is a length used as a ratio; above this bound the
// clipped end points of wells and bands would fall beyond the element (regional-scale windows).
inline constexpr float kTrMaxStepFraction = 0.5f;

// Tracing kinds of the line and curve tables.
inline constexpr std::int32_t kTrSink = 1;        // line sinks, sink-type strings
inline constexpr std::int32_t kTrLeaky = 2;       // leaky walls, inhomogeneity boundaries
inline constexpr std::int32_t kTrImpermeable = 3; // impermeable walls
inline constexpr std::int32_t kTrCrack = 4;       // cracks, discharge-specified drains
inline constexpr std::int32_t kTrDrain = 5;       // drains
// Items of the pathline files: the end of a pathline and the end of the stream.
inline constexpr std::int32_t kPathlineEnd = -100;
inline constexpr std::int32_t kPathlineStreamEnd = -1000;
// Point codes of the pathline files: first point (pen up), further point (pen down), marker.
inline constexpr std::int32_t kPathFirst = 0;
inline constexpr std::int32_t kPathNext = 1;
inline constexpr std::int32_t kPathMarker = 3;
// Words of one point in the pathline store; the store's first point begins at word 1.
inline constexpr std::int32_t kPathStoreWords = 8;
// Points of the section path found in a pathline file.
inline constexpr std::int32_t kTrSectionPoints = 5000;

// [SECTION] Reset
// The settings and what SET FACTORS and TRANSPORT keep between visits, as loaded; the lengths and
// the cursor flag are kept. TRACE's RESE and clearing the model call it.
void TrResetFactors();
// The TRACE module's state as loaded (the NDIS line closed, TOL's factor, the MARK marker, the
// elevation of TRAC and WGEN, the start time), but for what an open visit holds: its files, the
// section requests and the window slots. Clearing the model calls it.
void TrResetSession();

// [SECTION] Input and menu
// The TRACE entries: (pathline work area, grid side, pathline copy of the solve workspace, the same
// copy from word 17504 on, its length in words 35006).
void TraceMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords);
void TraceCursorMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords);
void TraceSectionMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail,
                      std::int32_t& copyWords);
// A point function of the SECTION module: the value of a quantity in a layer at a point.
using SectionPointFunction = float (*)(std::int32_t layer, std::complex<float> z);
// The SECTION menu, until RETU. Point functions: fHead, fPotential, fStreamFunction, fSurface (head
// limited by the top) and fBase2 sample grid quantities 1 to 5; fBase bounds the vertical range
// from below while BASE is on.
void SectionMenu(SectionPointFunction fHead, SectionPointFunction fPotential, SectionPointFunction fStreamFunction,
                 SectionPointFunction fSurface, SectionPointFunction fBase, SectionPointFunction fBase2);
// Samples the selected quantity along the section line for the layer range into the rows of
// SectionProfiles.top and sets the section window; the vertical range found.
void ComputeSection(std::int32_t first, std::int32_t last, SectionPointFunction fHead, SectionPointFunction fPotential,
                    SectionPointFunction fStreamFunction, SectionPointFunction fSurface, SectionPointFunction fBase,
                    SectionPointFunction fBase2, float& max, float& min, Lf surf, Lf top, Lf base, Lf lkup);
// The SET FACTORS level; returns at RETU, with maxStep > minStep (a minimum step that a window has
// left above the maximum step is reduced, and said).
void TraceFactorsMenu();
// The TRANSPORT level, with the TRACE layer as its current layer at entry.
void TraceTransportMenu(std::int32_t traceLayer);
// TRUE forward in time.
Lf TrMode();
// 0.01 x the minimum step (a length used as the margin ratio), at most kTrMaxStepFraction.
float TrStepFraction();

// [SECTION] Element tables
// Fills the three tables: ierr 0, or 1 (nothing filled) when a count exceeds its table.
void TRFILL(std::int32_t& ierr);
void TrFillPoints(std::int32_t& count);
void TrFillDroots(std::int32_t& count);
void TrFillZoneSides(std::int32_t& count);
void TrFillCurves(std::int32_t& count);
// Tracing kind of a double-root kind (1..5) and of a string type (1..10); 0 for none.
std::int32_t TrDrootKind(std::int32_t drootKind);
std::int32_t TrStringKind(std::int32_t type);
// Horizontal distance to row i with TRUE when the point lies in the row's layer; else 0 and FALSE.
Lf TrWellDistance(std::int32_t i, float x, float y, float z, float& distance);
Lf TrLineDistance(std::int32_t i, float x, float y, float z, float& distance);
// In the curve's local units.
Lf TrCurveDistance(std::int32_t i, float x, float y, float z, float& distance);
// The first well of the point's layer within the distance: TRUE and its row, else FALSE and 0.
Lf TrWellWithin(float x, float y, float z, std::int32_t& index, float distance);
float TrLinePorosity(std::int32_t i);
// Row values at local abscissa X, linear between -1, 0 and 1 and constant beyond.
float TrCurvePorosity(std::int32_t i, float x, float y);
float TrCurveWidth(std::int32_t i, float x, float y);
// Direction of curve row i at mapped abscissa X, from its own slope at the point there; the end
// tangents at and beyond -1 and 1.
float TrCurveTangent(std::int32_t i, float X);

// [SECTION] Crossing elements
// Local coordinate of a line row: Z = (2z - z1 - z2) / (z2 - z1).
std::complex<float> TrLineLocal(std::int32_t i, float x, float y);
// Local coordinate of a curve row: Zs = (2z - z1 - z2) e^(-ia) / L, plus G (Zs^2 - 1) when curved.
std::complex<float> TrCurveLocal(std::int32_t i, float x, float y);
// Element point of mapped coordinate Z (Z set to (X, 0) off the element line): foot, and the points
// at distance r on either side (straight local coordinates).
void TrCurveLocalInverse(std::int32_t i, std::complex<float>& Z, float r, std::complex<float>& foot,
                         std::complex<float>& upper, std::complex<float>& lower);
// Near-tests (mode TRUE: P0 alone; FALSE: the segment P0-P1): found, the row and its stop rule.
bool TrNearLine(Lf mode, float x0, float y0, float z0, float x1, float y1, float z1, std::int32_t& index,
                Lf& stop);
bool TrNearCurve(Lf mode, float x0, float y0, float z0, float x1, float y1, float z1, std::int32_t& index,
                 Lf& stop);
// Vertical transfer across the element: TRUE (jumped) when it applies; only z1 changes.
Lf TrLineTransfer(std::int32_t i, float x0, float y0, float z0, float x1, float y1, float& z1);
Lf TrCurveTransfer(std::int32_t i, float x0, float y0, float z0, float x1, float y1, float& z1);
// Shortens a segment that enters or leaves the element's band to the band edge plus the margin.
void TRLINEMOVE(std::int32_t i, float x0, float y0, float z0, float& x1, float& y1, float& z1);
void TRCUMOVE(std::int32_t i, float x0, float y0, float z0, float& x1, float& y1, float& z1);

// [SECTION] Velocity
void TrDischarge3D(float x, float y, float z, float& qx, float& qy, float& qz);
void TrDischargeToVelocity(float x, float y, float z, float qx, float qy, float qz, float& vx, float& vy,
                           float& vz);
// TrVelocity, and the divisor it applied: the porosity times the retardation factor (0 outside
// every layer).
void TrVelocity(float x, float y, float z, float& vx, float& vy, float& vz, float& divisor);
// The divisor that TrVelocity applies at the point (0 outside every layer).
float TrVelocityDivisor(float x, float y, float z);

// [SECTION] Segment move
// The nearest well of P's layer whose circle holds P (kept result for a repeated query).
bool TrNearWell(float x, float y, float z, std::int32_t& index);

// [SECTION] Pathline step
// c0 exp((t0 - t) decay), the exponent capped at 40 with its message.
float TrDecay(float c0, float t, float t0);

// [SECTION] Pathline driver
// Traces one pathline from the state x..c, which holds the end state on return.
void TrPath(float& x, float& y, float& z, float& s, float& d, float& t, float& c);
// n pathlines backward in time from a ring of radius r + maxStep about (x, y) at elevation z.
void TrPaths(float x, float y, float z, float t, float r, std::int32_t n);
// The one-line end message of a code (nothing for codes without one). Also called
// TrTerminationMessage.
void TrReportEnd(std::int32_t code);
// The starting-point test of TrPath on its own: TRUE (refused, its two lines written) or FALSE.
// Also called TrStartCheck.
Lf TrCheckStart(float x, float y, float z, float s, float d, float t, std::int32_t& code);
// Line type of a layer's pathline.
void TrPen(std::int32_t layer);
// The listing of a path while WRITE is on: header once per path, one line per listing interval.
void TrListPoint(Lf header, std::int32_t layer, float x, float y, float z, float s, float d, float t, float c);
// The end code of the last TrPath (0 before any), for callers and tests.
std::int32_t TrLastEndCode();
// Steps made by the last TrPath.
std::int32_t TrLastStepCount();
// The time the last TrPath took (negative backward), in double: a large start time loses none of it.
double TrLastElapsedTime();

// [SECTION] Pathline store and files
// The recording and reading state of the pathline files. Lives for the process; TRACE sets it.
struct PathlineFilesData {
  Lf recording = kFalse;      // points go to the recording unit
  std::int32_t recordUnit = 0;
  Lf headerWritten = kFalse;  // the recording unit holds its window and grid block
  Lf reading = kFalse;        // a READ file is open
  std::int32_t readUnit = 0;
  char mode = ')';
  std::int32_t error = 0;     // status of the recording transfer
  Lf pathlineMade = kFalse;   // a point was recorded or a READ file opened
  Lf sectionView = kFalse;    // the window shows a section
  Lf sectionPath = kFalse;    // tracing follows the section path
};
// Tables and settings of trace/tracefiles.cpp; lives for the process; set and released by each TRACE
// visit; no model reset touches it.
extern PathlineFilesData PathlineFiles;

// The pathline store (8 words a point in the TRACE store array: code, x, y, length, z, time,
// concentration, layer) and the section path taken from it: plan points and lengths (the profiles
// are computed anew from the plan points whenever the section input level is resumed).
struct PathlineStoreData {
  std::int32_t writePosition = 17;  // first free word
  std::int32_t count = 0;           // points stored
  std::int32_t sectionCount = 0;    // section points
  Table1<float, kTrSectionPoints> sectionX{}, sectionY{}, sectionLength{};  // plan x, plan y, length
  Lf overflow = kFalse;             // a section point beyond kTrSectionPoints was met
};
// Tables and settings of trace/tracefiles.cpp; lives for the process; refilled by the tracer and the
// section level; no model reset touches it.
extern PathlineStoreData PathlineStore;

// The window kept at the first VFAC ... W, with Y1 and Y2 divided by the factor then in force, and
// the uses since.
struct SectionVfacMemory {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  std::int32_t count = 0;
};
// VFAC [f [W]] of the section menus: without f the value is shown; a value that is not positive is
// refused (the parameters message). When word 3 begins with W (or, at the TRACE section level, is
// absent) the window's Y1 and Y2 become the kept ones times f; sectionModule: X1 and X2 also come
// back from the copy.
void SectionVfacCommand(bool sectionModule, SectionVfacMemory& kept);

// The profiles under a section path: per section point j and layer L the head limited by the top
// (top) and the base (lower) of the layer; the SECTION module keeps its sampled values in top.
// Rows hold every section point (kTrSectionPoints).
struct SectionProfilesData {
  std::int32_t first = 1, last = 1;  // layer range of the profiles
  Lf mirror = kFalse;                // drawn from X2 leftwards (a backward pathline)
  std::int32_t count = 0;            // points of each row
  Table2<float, kTrSectionPoints, kTrLayers> top{}, lower{};
  Lf compute = kTrue;       // compute the profiles at the next entry of the section input level
  Lf lowerBoundary = kTrue; // LOWB: draw the lower boundaries
  SectionVfacMemory vfacKept;  // the window at the first VFAC ... W of the section input level
  Lf reentry = kFalse;      // TraceSectionMenu resumes the section input level
};
// Tables and settings of trace/tracesection.cpp; lives for the process; SECT, SREA and the SECTION
// module fill it.
extern SectionProfilesData SectionProfiles;

// One point record on the recording unit while recording.
void WritePathlinePoint(std::int32_t code, std::complex<float> point, std::int32_t layer, float z, float length,
                        float time, float concentration);
// One INTEGER item (-100 ends a pathline, -1000 ends and flushes the stream) while recording.
void WritePathlineItem(std::int32_t value);
// A marker tick across the path at b (half-length 0.5 x marker size factor x window width), normal
// to the direction from the previous point; along (0, 1) when the two coincide.
void DrawPathTick(std::complex<float> previous, std::complex<float> b);
// True when the file on unit reads as a pathline file: its window and grid block, then items that a
// pathline writer makes, up to its end marker or to where it is cut short; the unit is rewound.
bool IsPathlineFile(std::int32_t unit);
// Reads a pathline file on unit from its start and draws every pathline.
void DrawPathlineFile(float* store, std::int32_t dim, std::int32_t& count, float* xs, float* ys,
                      std::int32_t capacity, std::int32_t unit, std::complex<float> point, float tolerance,
                      Lf& found);
// Reads a pathline file on unit and finds the pathline passing the point within the tolerance: the
// store, the section points and xs, ys receive it, and it is drawn.
void FindPathlineInFile(float* store, std::int32_t dim, std::int32_t& count, float* xs, float* ys,
                        std::int32_t capacity, std::int32_t unit, std::complex<float> point, float tolerance,
                        Lf& found);
// Writes the section file's profiles, direction, plan window, the stored points, -100, the window
// and grid block and the section points on unit (left open for the pathlines that follow);
// error: the status, 0 when all went through.
void WriteSectionFile(const float* store, std::int32_t count, std::int32_t unit, char mode, std::int32_t& error);
// Reads a section file on unit and draws it in section coordinates; vfac > 0 replaces the file's
// vertical factor. The whole file is checked first: a damaged or truncated file is refused with its
// message (error nonzero) and changes nothing.
void ReadSectionFile(float* store, std::int32_t dim, std::int32_t unit, std::int32_t& error, float vfac);
// The base profile of the deepest layer, then per layer from last to first the tops (drawTops) and
// the lower boundaries (drawLower), at (distance or X2 - distance when mirrored, VFAC x value).
void DrawSectionProfiles(std::int32_t first, std::int32_t last, Lf mirror, Lf drawLower, Lf drawTops);
// The section-point records: three counts, the eight section-view words and one further word, then
// the section x (the lengths), section y (the base of the deepest layer of the profiles) and length
// tables. A read commits only when all was read and takes the lengths; the plan points only from
// records that carry them instead of the section x and y (those of earlier builds). Status -1 for
// a count above kTrSectionPoints.
void SectionPoints(char& mode, std::int32_t& unit, std::int32_t& status);

// [SECTION] TRACE module
inline constexpr std::int32_t kTraceGridSide = 1769;

// The TRACE module's state between calls. Lives for the process; clearing the model restores it
// (TrResetSession).
struct TraceSessionData {
  std::int32_t layer = 1;
  std::int32_t markPen = 2;
  float startTime = 0.0f;
  float tolerance = 0.0f;
  float tolFactor = 0.002f;
  float vfacRead = -1.0f;
  std::complex<float> cursorPoint{};
  float startX = 0, startY = 0, startZ = 0, startT = 0, startS = 0, startD = 0, startC = 0;
  Lf ndisOn = kFalse;
  std::complex<float> ndisFrom{}, ndisTo{};
  float ndisSum = 0.0f;
  float ndisAccuracy = 0.01f;
  std::int32_t ndisMaxPoints = 40;
  Lf markOn = kFalse;
  std::complex<float> markPoint{};
  Lf elevationGiven = kFalse;
  float elevation = 0.0f;
  std::int32_t markCode = 2, lineCode = 4;
  Lf sectionFile = kFalse;   // SSAV requested
  std::int32_t sectionUnit = 0;
  Lf sectionRead = kFalse;   // SREA requested
  Lf firstStart = kTrue;
  Lf showMenu = kFalse;
  Table1<float, 4> planWindow{}, sectionWindow{};
  std::complex<float> cornerX1Y1{};
};
// Menu state of TRACE, read also by its section level; each visit's start and end reset its flags;
// TrResetSession restores it as loaded.
extern TraceSessionData TraceSession;

// What follows the section flow at the cursor level.
inline constexpr std::int32_t kSectionCursor = 0;  // the cursor level goes on in section view
inline constexpr std::int32_t kSectionLeave = 1;   // RETU at the section input level: TRACE is left
inline constexpr std::int32_t kSectionReturn = 2;  // the front end drives: back to the caller
// The section view along the pathline SECT found (the stored pathline and section path are set).
std::int32_t TraceSectionStart(float* store, std::int32_t dim, float* xs, float* ys, std::int32_t capacity);
// The section flow from the section input level with the kept layer range and mirror flag.
std::int32_t TraceSectionResume(float* store, std::int32_t dim, float* xs, float* ys, std::int32_t capacity);
// Smallest and largest layer (> 0) of the stored points, both from the layer of the first point.
void StoredLayerRange(const float* store, std::int32_t count, std::int32_t& first, std::int32_t& last);
// The section input level; the section point count.
std::int32_t TraceSectionInput(std::int32_t first, std::int32_t last, Lf mirror, Lf& plotted, Lf& returned);
// The stored pathline in section coordinates; records where it enters and leaves each layer.
void DrawStoredPathlineSection(const float* store, std::int32_t count, Lf mirror);
// Plan point and length at section distance d along the section path (xs, ys: plan points,
// capacity / 2 of them); error TRUE with its message when d is not on the path.
void SectionStartPoint(std::complex<float>& point, const float* xs, const float* ys, std::int32_t capacity, float d,
                       float& length, Lf& error);
// The cursor flag of the settings, for the front end.
Lf TrCursorOn();
// The window slots of the plan and the section view.
void SavePlanWindow();
void RestorePlanWindow();
void SaveSectionWindow();
void RestoreSectionWindow();

// [SECTION] Check report (engine/check/tracecheck.cpp)
// The trace check (returns at RETU): what the tracer sees at a point, its geometry of a curvilinear
// element near a point, and its element tables as last filled.
void TraceCheck();

// [SECTION] Front-end accessors
// The counts behind the front end's trace line and curve counts: double-root elements, sides of
// the zone polygons (engine/trace/trace.cpp), and the curvilinear sum.
std::int32_t TrDrootCount();
std::int32_t TrZoneSideCount();
std::int32_t TrCurveSum();

}  // namespace engine
