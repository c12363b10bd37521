// The trace module's own header: its element tables, the section view and the step state, and the
// message catalogs of TRACE, SECTION and the trace check. Included by the files of this directory,
// the trace check (engine/check/tracecheck.cpp) and tests; every other caller goes through the
// face, engine/trace/trace.hpp.
//
// Index:
//   [SECTION] Messages
//   [SECTION] Tables
//   [SECTION] Check report
//   [SECTION] Keyword tables of the TRACE menu, its cursor menu and the SECTION menu
#pragma once

#include <complex>
#include <cstdint>
#include <string_view>

#include "engine/trace/trace.hpp"

namespace engine {

// [SECTION] Messages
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
inline constexpr const char* kEnd205ZoneSide = "PATHLINE TERMINATED DUE TO LOOPING ACROSS A ZONE SIDE";
inline constexpr const char* kEnd206 = "MAXIMUM NUMBER OF STEPS REACHED; PATHLINE TERMINATED";
// A step whose point, length, time or concentration is not finite ends the path at the point
// before it (error channel).
inline constexpr const char* kEnd207 = "+++NEXT POINT OF PATHLINE NOT FINITE; PATHLINE TERMINATED BEFORE IT+++";

// Pathline files
inline constexpr const char* kWriteError = "+++ERROR DETECTED IN WRITING FLOW PATH+++";
inline constexpr const char* kHeaderError = "+++ERROR IN READING GRID COMMON BLOCK WHILE READING PATHS+++";
inline constexpr const char* kPointError = "+++ERROR IN READING POINTS ON PATHLINES+++";
inline constexpr const char* kNotPathlineFile = "+++FILE IS NOT A PATHLINE FILE OF THIS PROGRAM+++";
inline constexpr const char* kOriginError = "+++I/O ERROR OCCURRED: THE FILE'S MODEL ORIGIN IS DAMAGED; NOTHING DRAWN+++";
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
  Table1<bool, kTrMaxPoints> quiet{};  // zero discharge: no pathline meets it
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
  Table1<bool, kTrMaxLines> quiet{};      // zero strength: no pathline meets it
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
  Table1<bool, kTrMaxCurves> quiet{};         // zero strength: no pathline meets it
  Table1<std::int32_t, kTrMaxCurves> string{};  // the string of the element
  // Its start node (end node) is the first (last) node of an open string: the element ends there.
  Table1<bool, kTrMaxCurves> startsString{}, endsString{};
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
  // The line rows of the zone sides, every zone's: firstZoneSide..lines.count (none before a fill).
  std::int32_t firstZoneSide = kTrMaxLines + 1;
  bool ZoneSide(std::int32_t row) const { return row >= firstZoneSide && row <= lines.count; }
};
// Tables and settings of trace/tracetables.cpp; lives for the process; refilled by TRFILL before
// pathlines are traced.
extern TraceElementTablesData TraceElementTables;

// The section view of the tracer: while active, window tests use (s, scale x z) and each layer's
// path keeps within its horizontal limits (filled by the section level of TRACE).
struct TraceSectionViewData {
  Lf active = kFalse;
  float verticalScale = 1.0f;
  Table1<float, kTrLayers> lower{}, upper{};
};
// Menu state of trace/tracesettings.cpp; lives for the process; set by the section level of TRACE; no
// model reset touches it.
extern TraceSectionViewData TraceSectionView;

// Kept by the step between calls; reinitialised by the first step of a path.
struct TraceStepStateData {
  float d0 = 0.0f, t0 = 0.0f, c0 = 0.0f;
  std::int32_t lastCode = 0;
  Lf jumped = kFalse;
  float startX = 0.0f, startY = 0.0f, startZ = 0.0f;
  float step = 0.0f;   // length of the current trial; after the step, the length to grow the next from
  float speed = 0.0f;  // speed used for the time increment
  // s, d and t of the particle summed in double, step by step (the particle keeps them in single
  // precision; a path of many short steps would lose their digits).
  double sSum = 0.0, dSum = 0.0, tSum = 0.0;
  // The time taken since the first step, apart from the start time that t carries.
  double elapsed = 0.0;
  // The line row that the last segment test met (0: none).
  std::int32_t metLine = 0;
  // The curve row that the last segment test met (0: none).
  std::int32_t metCurve = 0;
  // The last segment test ended the segment where it crosses a sink that takes the path in.
  bool sinkEnd = false;
};
// Trace state; lives for the process, the first step of each path reinitialises it.
// Tables and settings of trace/tracestep.cpp.
extern TraceStepStateData TraceStepState;

// Where the step's trial segment begins: the time and path distance there, the speed of the step
// and the velocities that speed came from with their divisors (porosity times retardation). With it
// the segment test measures the segment's distance and time as the step's update counts them: a
// move that meets the side of a porosity zone is timed part by part (engine/trace/tracestep.cpp).
struct TrSegmentStart {
  float t = 0.0f, d = 0.0f;
  float speed = 0.0f;
  float u0x = 0.0f, u0y = 0.0f, u0z = 0.0f, m0 = 0.0f;
  float u1x = 0.0f, u1y = 0.0f, u1z = 0.0f, m1 = 0.0f;
};
struct TrMoveTiming {
  float time = 0.0f;      // the time the move takes (not signed)
  bool uniform = true;    // one divisor throughout: time = travelled / speed
  float fraction = 1.0f;  // where the move has taken `within`, when it takes longer
};
// The time of the move a-b, `travelled` long, from the segment start k; with within >= 0 and a
// longer move, the fraction of the move at which it has taken `within`.
TrMoveTiming TrTimeMove(const TrSegmentStart& k, float ax, float ay, float az, float bx, float by, float bz,
                        float travelled, float within);

// Whether (x, y, z) lies within the band of line row i (line TRUE) or curve row i, in the row's
// layer; its distance from the element in distance.
bool TrWithinBand(bool line, std::int32_t i, float x, float y, float z, float& distance);
// The share f (0..1) of the segment from (x0, y0) to (x1, y1) at which it crosses the line of sink
// row i (lines TRUE: a line row, else a curve row) within the element; false when it does not.
bool TrSinkCrossing(bool lines, std::int32_t i, float x0, float y0, float x1, float y1, float& f);
// The longest step from (x, y, z) in the plan direction (dx, dy) (a unit vector) that the line
// and curvilinear sinks of its layer, and the ends of its other line and curvilinear elements,
// allow, when shorter than step; a very large value when none limits it.
float TrSinkStepLimit(float x, float y, float z, float dx, float dy, float step);
// Whether a path traced forward has reached a line sink at (x, y, z): the point lies on one within
// the rounding of the coordinates, and the sink takes in the flow from both sides there.
bool TrOnTakingSink(float x, float y, float z);

// [SECTION] Check report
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

// [SECTION] Keyword tables of the TRACE menu, its cursor menu and the SECTION menu
namespace trace_msg {
inline constexpr const char* kInputKeywords =
    "SWIT HELP LAYO PLOT PAGE CURS TRAN SET WIND READ SAVE SSAV SREA PSET VIEW TOL TIME GRID STAR LAYE $";
inline constexpr const char* kInputKeywords2 = "RESE LKUP RETU $";
inline constexpr const char* kCursorKeywords =
    "BASE SURF COOR WLL TRAC CONT MENU SECT TOL COMM POTE LAYE WGEN PERM THIC BASE PORO HEAD DISC LEAK $";
inline constexpr const char* kCursorKeywords2 =
    "MARK LKUP NDIS ENDD LKUP ERLE ERHE MHEA RRES LRES CURS HELP MRES MFHE CLEA RETU $";
// The cursor level's banner after its first line.
inline constexpr const char* kCursorBanner2 = "\\\\\\  <LAYER>(NR)<HEAD><POTENTIAL><DISCHARGE><LEAK><ERLEAK><LKUP>(<ON>/<OFF>)";
inline constexpr const char* kCursorBanner3 = "\\\\\\  <PERM><THICKNESS><MHEAD><MFHEAD><ERHEAD><RRES><LRES><MRES><BASE><SURF>";
inline constexpr const char* kCursorBanner4 = "\\\\\\  <TRACE>[ELEV]<SECTION><WGENERATE>(# LINES)[ELEV]<CURSOR>(<ON>/<OFF>)";
inline constexpr const char* kCursorBanner5 = "\\\\\\  <COOR><NDIS>[ACC,MAX NR POINTS]<ENDDIS>[ACC, MAX NR POINTS]<CLEAR>";
inline constexpr const char* kCursorBanner6 = "\\\\\\  <MARKER>(<ON>/<OFF>)<TOL>[TOL]<MENU><COMMAND><RETURN><HELP>";
inline constexpr std::string_view kCursorBannerLines[] = {kCursorBanner2, kCursorBanner3, kCursorBanner4,
                                                          kCursorBanner5, kCursorBanner6};
}  // namespace trace_msg
namespace section_msg {
inline constexpr const char* kKeywords =
    "WIND VFAC PLOT COMP SECT BASE HEAD POTE PSI SURF HELP VIEW PAGE LOWB LAYE TOP LEAK LKUP RETU $";
}  // namespace section_msg

}  // namespace engine
