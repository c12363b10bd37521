// Tracing, transport and sections: the one face of the trace module, everything other code may call.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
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
//   [SECTION] Keyword tables of the TRACE menu, its cursor menu and the SECTION menu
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

namespace trace_msg {
inline constexpr const char* kFillPoints = "TRFILL: ERROR IN READING POINT ELEMENTS";
inline constexpr const char* kFillLines = "TRFILL: ERROR IN READING LINE ELEMENTS";
inline constexpr const char* kFillCurves = "TRFILL: ERROR IN READING CURVILINEAR ELEMENTS";
inline constexpr const char* kRsinLine = "INTERNAL ERROR: RSIN = 0 IN TRLINEMOVE IN TRACING";
inline constexpr const char* kRsinCurve = "INTERNAL ERROR: RSIN = 0 IN TRCUMOVE IN TRACING";
inline constexpr const char* kReversal1 = "VELOCITY CHANGED DIRECTIONS AT X,Y,Z: ";  // + 3 x 1PE13.5
inline constexpr const char* kReversal2 = "PATHLINE TERMINATED";
inline constexpr const char* kDecay1 = "THE DECAY RATE IS TOO HIGH; YOUR FACTOR IS ";  // + 1PE13.5
inline constexpr const char* kDecay2 = "THE EXPONENT IN THE DECAY EQ. IS SET TO A MAX OF ";  // + 1PE13.5

// SET FACTORS
inline constexpr const char* kSetPrompt = "trace#set#";
inline constexpr const char* kSetIllegal = "+++ILLEGAL COMMAND IN TRACE-FACTORS+++";
inline constexpr const char* kSetKeywords = "INCR DECR MAXS MINS NEIG HELP WRIT MARK SIZE BACK TERM RETU $";
inline constexpr const char* kSetBanner1 = "\\\\\\  Module=TRACE               Level=2    Routine=SET FACTORS       ///";
inline constexpr const char* kSetBanner2 = "<MAXSTEP>[DS]<MINSTEP>[DS]<INCREASE>[FAC]<DECREASE>[FAC]<NEIGHBORHOOD>[DELTA]";
inline constexpr const char* kSetBanner3 = "<MARKER>[<OFF>/<TIME>/<CONC>,INTVL]<SIZEMARK>[SIZE]";
inline constexpr const char* kSetBanner4 = "<TERMINATE>[<OFF>/<DISTANCE>(S)/<TIME>(T)/<HEAD>(FI)/<VELOCITY>(V)<LOOP>(N,S)]";
inline constexpr const char* kSetBanner5 = "<BACKWARD>[<ON>/<OFF>]<WRITE>[INTVL]<HELP><RETURN>";
inline constexpr const char* kSetHelp = "MlTrSet.hlp";
inline constexpr const char* kIncrease = "INCREASE FACTOR :";
inline constexpr const char* kDecrease = "DECREASE FACTOR :";
inline constexpr const char* kMaxStep = "MAXIMUM STEP :";
inline constexpr const char* kMinStep = "MINIMUM STEP :";
inline constexpr const char* kNeighbourhood = "NEIGHBORHOOD (DEFAULT ELEMENT WIDTH):";
inline constexpr const char* kMinReduced = "MINIMUM STEP HAS BEEN REDUCED PROPORTIONALLY:";
inline constexpr const char* kMinEquals = "MINIMUM STEP= ";
inline constexpr const char* kNeighReduced = "NEIGHBORHOOD HAS BEEN REDUCED PROPORTIONALLY:";
inline constexpr const char* kNeighEquals = "NEIGHBORHOOD= ";
inline constexpr const char* kLoopReduced = "LOOPING DISTANCE HAS BEEN REDUCED PROPORTIONALLY:";
inline constexpr const char* kLoopEquals = "DISTANCE= ";
inline constexpr const char* kWriting = "WRITING TO OUTPUT DEVICE AFTER INTERVAL";
inline constexpr const char* kWritingOff = "WRITING DISABLED";
inline constexpr const char* kMarkOnOff = "OFF TIME CONC $";
inline constexpr const char* kMarkTime = "MARKER ON PATHLINE FOR TIME INTERVAL";
inline constexpr const char* kMarkUserTime = "USER TIME: ";
inline constexpr const char* kMarkProgramTime = " TIME IN PROGRAM UNITS: ";
inline constexpr const char* kMarkConc = "MARKER ON PATHLINE FOR CONCENTRATION INTERVAL";
inline constexpr const char* kMarkOff = "MARKER SWITCHED OFF";
inline constexpr const char* kMarkerSize = "CURRENT MARKER SIZE IS";
inline constexpr const char* kBackWords = "OF ON $";
inline constexpr const char* kForward = "CURRENT TRACING DIRECTION SET TO:  FORWARD IN TIME";
inline constexpr const char* kBackward = "CURRENT TRACING DIRECTION SET TO: BACKWARD IN TIME";
inline constexpr const char* kTermWords = "OFF DIST TIME HEAD VELO LOOP $";
inline constexpr const char* kStopDistance = "PATHLINE WILL BE STOPPED AT MAXIMUM DISTANCE: ";
inline constexpr const char* kStopTime = "PATHLINE WILL BE STOPPED AT MAXIMUM TIME:     ";
inline constexpr const char* kStopHead = "PATHLINE WILL BE STOPPED AT MINIMUM HEAD:     ";
inline constexpr const char* kStopVelocity = "PATHLINE WILL BE STOPPED AT MINIMUM VELOCITY: ";
inline constexpr const char* kNoStopDistance = "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM DISTANCE";
inline constexpr const char* kNoStopTime = "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM TIME";
inline constexpr const char* kNoStopHead = "PATHLINE WILL NOT BE STOPPED DUE TO MIMIMUM HEAD";
inline constexpr const char* kNoStopVelocity = "PATHLINE WILL NOT BE STOPPED DUE TO MINIMUM VELOCITY";
inline constexpr const char* kLoop1 = "PATHLINE WILL BE STOPPED IF ";  // + I3
inline constexpr const char* kLoop2 = " STEPS TRAVEL LESS THAN ";    // + 1PE13.6
inline constexpr const char* kLoop3 = " DISTANCE";
inline constexpr const char* kRetu1 = "+++THE CONDITION MAXSTEP>MINSTEP IS NOT MET; PLEASE";
inline constexpr const char* kRetu2 = "ENTER NEW VALUE(S)+++. THE CURRENT VALUES ARE:";
inline constexpr const char* kRetuMax = "MAXSTEP=";
inline constexpr const char* kRetuMin = ", MINSTEP=";

// TRANSPORT
inline constexpr const char* kTranPrompt = "trace#transport#";
inline constexpr const char* kTranMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN TRANSPORT +++";
inline constexpr const char* kTranIllegal = "+++ ILLEGAL COMMAND IN TRANSPORT +++";
inline constexpr const char* kTranKeywords = "RETU HELP LAYE BOUN RETA DECA VALU $";
inline constexpr const char* kTranBanner1 = "\\\\\\  Module=TRACE; Layer=";  // + I4
inline constexpr const char* kTranBanner1b = "   Level=2    Routine=INPUT TRANSPORT   ///";
inline constexpr const char* kTranBanner2 = "<LAYER>(NR)<BOUNDARY>(NR)<RETARDATION>[FACTOR]<DECAY>(CONCENTRATION,DECAY)";
inline constexpr const char* kTranBanner3 = "<VALUES><HELP><RETURN>";
inline constexpr const char* kTranHelp = "MlTrInTr.hlp";
inline constexpr const char* kRetLayer = "LAYER               ";  // + I2
inline constexpr const char* kRetBoundary = "SEPERATING BOUNDARY";  // + I2
inline constexpr const char* kRetFactor = " TRACING WITH RETARDATION FACTOR";  // + 1PE13.5
inline constexpr const char* kNoRetardation = "NO RETARDATION IN TRACING";
inline constexpr const char* kDecayConc = "TRACING WITH INITIAL CONCENTRATION: ";
inline constexpr const char* kDecayCoef = "             DECAY COEFFICIENT:     ";
inline constexpr const char* kNoDecay = "NO DECAY OF CONTAMINANT THAT WILL BE TRACED";

// Pathline driver
inline constexpr const char* kNotCreated1 = "PATHLINE NOT CREATED DUE TO INCORRECT CONDITIONS ";
inline constexpr const char* kNotCreated2 = "AT INITIAL POINT";
inline constexpr const char* kCodeIs = "CODE = ";  // + I6
inline constexpr const char* kEnd1 = "PATHLINE TERMINATES OUTSIDE THE SATURATED AQUIFER";
inline constexpr const char* kEnd201 = "VELOCITY TOO SMALL TO CONTINUE";
inline constexpr const char* kEnd202 = "DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE";
inline constexpr const char* kEnd203 = "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE";
inline constexpr const char* kEnd204 = "HEAD AT PATHLINE REACHED SPECIFIED VALUE";
inline constexpr const char* kEnd205 = "PATHLINE TERMINATED DUE TO LOOPING ACROSS AN ELEMENT";
inline constexpr const char* kEnd206 = "MAXIMUM NUMBER OF STEPS REACHED; PATHLINE TERMINATED";

// Pathline files
inline constexpr const char* kWriteError = "+++ERROR DETECTED IN WRITING FLOW PATH+++";
inline constexpr const char* kHeaderError = "+++ERROR IN READING GRID COMMON BLOCK WHILE READING PATHS+++";
inline constexpr const char* kPointError = "+++ERROR IN READING POINTS ON PATHLINES+++";
inline constexpr const char* kStoreFull1 = "+++TOO MANY POINTS ON PATHLINE (MAX NUMBER= ";  // + I8 + ")"
inline constexpr const char* kStoreFull2 = "REMAINING POINTS NOT STORED+++";
inline constexpr const char* kSectionFull1 = "+++MAX NR. OF POINTS (= ";  // + I5 + ") ON STREAMLINE EXCEEDED"
inline constexpr const char* kSectionFull1b = ") ON STREAMLINE EXCEEDED";
inline constexpr const char* kSectionFull2 = "TOTAL NUMBER OF POINTS ON STREAMLINE= ";  // + I8 + " ONLY THE FIRST"
inline constexpr const char* kSectionFull2b = " ONLY THE FIRST";
inline constexpr const char* kSectionFull3 = " POINTS ARE STORED+++";  // after I5
inline constexpr const char* kFileTooLarge1 = "+++PATHLINE FILE TOO LARGE TO BE READ BY PROGRAM, PROCESS";
inline constexpr const char* kFileTooLarge2 = "ABORTED+++";
inline constexpr const char* kSectionFileBad = "+++SECTION FILE NOT READ; NOTHING CHANGED+++";
inline constexpr const char* kPointsRead1 = "+++THE NUMBER OF POINTS READ IN SECTION EQUALS ";  // + I6
inline constexpr const char* kPointsRead2 = "   WHICH IS LARGER THAN THE MAXIMUM ALLOWABLE OF ";  // + I6 + "+++"

// Section along a pathline
inline constexpr const char* kSectionInKeywords = "WIND VFAC PLOT HELP VIEW LOWB RETU $";
inline constexpr const char* kSectionInHelp = "SecTr.hlp";
inline constexpr const char* kSectionInBanner1a = "\\\\\\  Module=TRACE               Level=2    Routine=SECTION INP";
inline constexpr const char* kSectionInBanner1b = "UT     ///";
inline constexpr const char* kSectionInBanner2a = "<LOWBOUN>[<ON>/<OFF>]<WINDOW>[RX1,RY1,RX2,RY2]<VFAC>[FAC][<W>]";
inline constexpr const char* kSectionInBanner2b = "<PLOT>";
inline constexpr const char* kSectionInBanner3 = "<HELP><VIEWPORT>(FACTOR)[X1,Y1]<RETURN>";
inline constexpr const char* kSectionIllegal = "+++ILLEGAL COMMAND IN SECTION+++";
inline constexpr const char* kSectionMissing = "+++ILLEGAL OR MISSING PARAMETERS IN SECTION+++";
inline constexpr const char* kMinMax = "MIN VAL AND MAX VAL : ";  // + 2 x E14.6
inline constexpr const char* kVfacIs = "CURRENT VALUE OF VFAC IS: ";  // + 1PE13.5
inline constexpr const char* kSectionSaveError = "+++ I/O ERROR IN SAVING STREAMLINES IN SECTION +++";
inline constexpr const char* kStartOutOfRange = "+++STARTING POINT OUT OF RANGE; MOVE FIRST POINT FORWARD+++";
inline constexpr const char* kStartNotFound = "+++STARTING POINT NOT FOUND+++";
}  // namespace trace_msg

// [SECTION] Tables
// The tracer's copy of the geometry of every element a pathline can meet, single precision, rows
// 1..count in fill order (TRFILL). Angles in radians from the x axis.
struct TracePointTable {
  std::int32_t count = 0;
  Table1<float, kTrMaxPoints> x{}, y{};
  Table1<float, kTrMaxPoints> top{};  // top of the well's layer at the well (not read by the tracer)
  Table1<std::int32_t, kTrMaxPoints> kind{};  // 2 for every well
  Table1<std::int32_t, kTrMaxPoints> layer{};
  Table1<float, kTrMaxPoints> radius{};
};
struct TraceLineTable {
  std::int32_t count = 0;
  Table1<float, kTrMaxLines> x1{}, y1{}, x2{}, y2{};
  Table1<float, kTrMaxLines> top{};  // not read by the tracer
  Table1<std::int32_t, kTrMaxLines> kind{};  // tracing kind 1..5
  Table1<std::int32_t, kTrMaxLines> layer{};
  Table1<float, kTrMaxLines> length{};
  Table1<float, kTrMaxLines> angle{};
  Table1<float, kTrMaxLines> width{};     // band half-width; 0: the neighbourhood distance
  Table1<float, kTrMaxLines> porosity{};  // porosity in the band; 0: the aquifer's
};
struct TraceCurveTable {
  std::int32_t count = 0;
  Table1<float, kTrMaxCurves> x1{}, y1{}, x2{}, y2{};  // start node, end node
  Table1<std::int32_t, kTrMaxCurves> kind{};
  Table1<std::int32_t, kTrMaxCurves> layer{};
  Table1<std::complex<float>, kTrMaxCurves> curvature{};  // G
  Table1<float, kTrMaxCurves> bulge{};
  Table1<std::int32_t, kTrMaxCurves> straight{};  // 1 straight, 2 curved
  Table1<float, kTrMaxCurves> chord{};            // L
  Table1<float, kTrMaxCurves> angle{};            // slope angle
  Table1<float, kTrMaxCurves> startAngle{}, endAngle{};
  Table2<float, 3, kTrMaxCurves> width{};     // at local abscissa -1, 0, 1
  Table2<float, 3, kTrMaxCurves> porosity{};  // at local abscissa -1, 0, 1
};
struct TraceElementTablesData {
  std::int32_t generation = 0;  // advanced by every fill; the one-call caches compare it
  TracePointTable points;
  TraceLineTable lines;
  TraceCurveTable curves;
  // Line rows of the zone sides across which the porosity may change (the sides of zones that
  // carry a porosity point): porositySide(1..porositySideCount), in row order.
  std::int32_t porositySideCount = 0;
  Table1<std::int32_t, kTrMaxLines> porositySide{};
};
// Lives for the process; refilled by TRFILL before pathlines are traced.
extern TraceElementTablesData TraceElementTables;

// The section view of the tracer: while active, window tests use (s, scale x z) and each layer's
// path keeps within its horizontal limits (filled by the section level of TRACE).
struct TraceSectionViewData {
  Lf active = kFalse;
  float verticalScale = 1.0f;
  Table1<float, kTrLayers> lower{}, upper{};
};
// Lives for the process; set by the section level of TRACE; no model reset touches it.
extern TraceSectionViewData TraceSectionView;

// Kept by the step between calls; reinitialised by the first step of a path.
struct TraceStepStateData {
  float d0 = 0.0f, t0 = 0.0f, c0 = 0.0f;
  std::int32_t lastCode = 0;
  Lf jumped = kFalse;
  float startX = 0.0f, startY = 0.0f, startZ = 0.0f;
  float step = 0.0f;   // length of the current trial; after the step, the length moved
  float speed = 0.0f;  // speed used for the time increment
};
// Trace state; lives for the process, the first step of each path reinitialises it.
extern TraceStepStateData TraceStepState;

// [SECTION] Reset
// The RESE column of the settings (the lengths and the cursor flag are kept).
void TrResetFactors();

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
// The SET FACTORS level; returns when RETU is accepted (maxStep > minStep).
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
// Lives for the process; set and released by each TRACE visit; no model reset touches it.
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
// Lives for the process; refilled by the tracer and the section level; no model reset touches it.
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
// Lives for the process; SECT, SREA and the SECTION module fill it.
extern SectionProfilesData SectionProfiles;

// One point record on the recording unit while recording.
void WritePathlinePoint(std::int32_t code, std::complex<float> point, std::int32_t layer, float z, float length,
                        float time, float concentration);
// One INTEGER item (-100 ends a pathline, -1000 ends and flushes the stream) while recording.
void WritePathlineItem(std::int32_t value);
// A marker tick across the path at b (half-length 0.5 x marker size factor x window width), normal
// to the direction from the previous point; along (0, 1) when the two coincide.
void DrawPathTick(std::complex<float> previous, std::complex<float> b);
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

// The TRACE module's state between calls. Lives for the process.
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
// Menu state of TRACE, read also by its section level; each visit's start and end reset its flags.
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

namespace tracecheck_msg {
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN AQUIFER-CHECK+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN AQUIFER-CHECK++";
inline constexpr const char* kKeywords = "FUNC ELEM CURV RETU $";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";  // + I4
inline constexpr const char* kBanner1Tail = "   Level=2    Routine=TRACE CHECK     ///";
inline constexpr const char* kBanner2 = "<FUNCTIONS>(X,Y,Z)<CURVILINEAR>(X,Y,Z)<ELEMENTS><RETURN>";
inline constexpr const char* kFunctions = "TRACING FUNCTIONS AT (X,Y,Z) = ";
inline constexpr const char* kLayer = "LAYER NUMBER:               ";
inline constexpr const char* kRq = "RQX,RQY,RQZ:                ";
inline constexpr const char* kOutside = "THIS POINT IS ABOVE THE TOP AQUIFER, OR BELOW THE BOTTOM AQUIFER";
inline constexpr const char* kRv = "RVX,RVY,RVZ:                ";
inline constexpr const char* kHead = "HEAD:                       ";
inline constexpr const char* kDisch = "RDISCHX,RDISCHY:            ";
inline constexpr const char* kRx3 = "RX3,RH:                     ";
inline constexpr const char* kRk = "RK:                         ";
inline constexpr const char* kRn = "RNTOP,RNBOT:                ";
inline constexpr const char* kRetardation = "RETARDATION:                ";
inline constexpr const char* kPorosity = "POROSITY:                   ";
inline constexpr const char* kSeparating = "SEPERATING BOUNDARY NUMBER: ";
inline constexpr const char* kAtPoint = "(X,Y,Z) IS AT IPOINT = ";
inline constexpr const char* kAtLine = "(X,Y,Z) IS AT ILINE  = ";
inline constexpr const char* kAtCurve = "(X,Y,Z) IS AT ICU  = ";
inline constexpr const char* kTerm = " , LTERM = ";
inline constexpr const char* kNotPoint = "(X,Y,Z) IS NOT AT ANY POINT ELEMENT";
inline constexpr const char* kNotLine = "(X,Y,Z) IS NOT AT ANY LINE ELEMENT";
inline constexpr const char* kNotCurve = "(X,Y,Z) IS NOT AT ANY CURVILINEAR ELEMENT";
inline constexpr const char* kMayNot = "PATHLINE MAY NOT BE CREATED AT THIS STARTING POINT";
inline constexpr const char* kMay = "PATHLINE MAY BE CREATED AT THIS STARTING POINT";
inline constexpr const char* kWidthTolerance = "TOLERANCE FOR ELEMENT WIDTH = ";
inline constexpr const char* kCuFunctions = "TRACING CU FUNCTIONS AT (X,Y,Z) = ";
inline constexpr const char* kAtCu = "(X,Y,Z) IS AT CU ELEMENT ";
inline constexpr const char* kTermFlag = " TERM FLAG = ";
inline constexpr const char* kNotCu = "(X,Y,Z) IS NOT AT ANY CU ELEMENT ";
inline constexpr const char* kCuElement = "CU ELEMENT ";
inline constexpr const char* kCuDistance = " DISTANCE TO ELT/WIDTH ";
inline constexpr const char* kCuOther = " NOT IN SAME AQUIFER AS (X,Y,Z)";
inline constexpr const char* kFillFirst = "THE TRACING ROUTINES MUST BE CALLED FOR ELEMENT BUFFERS TO BE FILLED";
inline constexpr const char* kNoPoints = "NO POINT ELEMENTS HAVE BEEN SPECIFIED";
inline constexpr const char* kNoLines = "NO LINE ELEMENTS HAVE BEEN SPECIFIED";
inline constexpr const char* kNoCurves = "NO CURVILINEAR ELEMENTS HAVE BEEN SPECIFIED";
}  // namespace tracecheck_msg

// [SECTION] Front-end accessors
// The counts behind the front end's trace line and curve counts: double-root elements, sides of
// the zone polygons (engine/trace/trace.cpp), and the curvilinear sum.
std::int32_t TrDrootCount();
std::int32_t TrZoneSideCount();
std::int32_t TrCurveSum();

// [SECTION] Keyword tables of the TRACE menu, its cursor menu and the SECTION menu
namespace trace_msg {
inline constexpr const char* kInputKeywords =
    "SWIT HELP LAYO PLOT PAGE CURS TRAN SET WIND READ SAVE SSAV SREA PSET VIEW TOL TIME GRID STAR LAYE $";
inline constexpr const char* kInputKeywords2 = "RESE LKUP RETU $";
inline constexpr const char* kCursorKeywords =
    "BASE SURF COOR WLL TRAC CONT MENU SECT TOL COMM POTE LAYE WGEN PERM THIC BASE PORO HEAD DISC LEAK $";
inline constexpr const char* kCursorKeywords2 =
    "MARK LKUP NDIS ENDD LKUP ERLE ERHE MHEA RRES LRES CURS HELP MRES MFHE CLEA RETU $";
}  // namespace trace_msg
namespace section_msg {
inline constexpr const char* kKeywords =
    "WIND VFAC PLOT COMP SECT BASE HEAD POTE PSI SURF HELP VIEW PAGE LOWB LAYE TOP LEAK LKUP RETU $";
}  // namespace section_msg

}  // namespace engine
