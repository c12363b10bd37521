// Variable density: the one face of the variable-density module, everything other code may call.
//
// The relative density nu = (rho - rhoRef) / rhoRef of a layer is C + sum_j a_j f_j(x, y, z), one
// radial basis function per unsuspended density point of the layer; the coefficients come from a
// collocation fit. In a layer with variable density the head depends on the elevation and the
// potential is k H times the depth-averaged freshwater head.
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

#include <cstdint>

#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kVdMaxPoints = 1000;  // density points of all layers together
inline constexpr std::int32_t kVdLayers = 6;        // layers with a density function
inline constexpr double kVdHorizontalFloor = 1e-5;  // floor of the horizontal term of the basis

namespace vardens_msg {
inline constexpr const char* kPrompt = "vdens#";
inline constexpr const char* kIllegalParameters = "+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++";
inline constexpr const char* kIllegalCommand = "+++ ILLEGAL COMMAND IN VARDENS +++";
inline constexpr const char* kKeywords1 =
    "LAYE HELP RETU RESE DENS INPU HSCA DELT RESE MANU CMAN SAVE READ ACCU MAXI TIME CONV CVPL $";
inline constexpr const char* kKeywords2 = "SUSP DBLE WRIT CUBI LINE SOLV FARC $";
inline constexpr const char* kBanner1 = "\\\\\\  MODULE=VARDENS; LAYER=";  // + I4
inline constexpr const char* kBanner1Tail = "    LEVEL=1    ROUTINE=INPUT             ///";
inline constexpr const char* kBanner2 = "<LAYER><DENSITY>(DENS)<INPUT><HSCALE>(SCALE)<DELTA>(DEL)<DBLEPOINT>(TOL)";
inline constexpr const char* kBanner3 = "<SAVE><READ><TIME>(T)<CONVECT>(ENDTIME)<SUSPEND><RESET>'<WRITE>(ON/OFF)";
inline constexpr const char* kBanner4 = "<CUBIC><LINEAR><SOLVE>(ILAYER)<RETURN><HELP><FARCOR>(<ON>/<OFF>)";
inline constexpr const char* kInputBanner1Tail = "  LEVEL=1  ROUTINE=MEASURED DATA INPUT   ///";
inline constexpr const char* kInputWithDefault = "(X,Y,Z)[DENSITY]";
inline constexpr const char* kInputFull = "(X,Y,Z,DENSITY)";
inline constexpr const char* kHelpFile = "MlVqIn.hlp";
inline constexpr const char* kDuplicate = "+++ ERROR IN READING POINT - DUPLICATE POINT +++";
inline constexpr const char* kTooManyEquations = "+++THE NUMBER OF DATA POINTS EXCEEDS THE MAXIMUM OF ";  // + I4 + "+++"
inline constexpr const char* kNoData1 = "+++NO DATA HAVE BEEN ENTERED FOR LAYER ";                  // + I4
inline constexpr const char* kNoData2 = " COMMAND 'IGNORED+++";
inline constexpr const char* kWriteError = "+++ ERROR IN WRITING FILE OF DENSITY DATA +++";
inline constexpr const char* kReadError = "+++ ERROR IN READING FILE OF DENSITY DATA +++";
inline constexpr const char* kStartingTime = "STARTING TIME FOR CONVECTION OF DATA POINTS SET TO ";  // + 1PE14.6
inline constexpr const char* kTermination1 = "TERMINATION TIME FOR CONVECTION, ";                      // + 1PE13.5
inline constexpr const char* kTermination2 = "IS LESS THAN CURRENT TIME      , ";                      // + 1PE13.5
// The point table is full (the limit in I4 between the two parts).
inline constexpr const char* kMaxPoints1 = "+++maximum number of density points ( ";
inline constexpr const char* kMaxPoints2 = " )exceeded+++";
// The fit of a layer.
inline constexpr const char* kSolving1 = "solving for density distribution; ";  // + I4 (equations)
inline constexpr const char* kSolving2 = " equations";
inline constexpr const char* kLayer = "LAYER ";  // + I3
inline constexpr const char* kDefaultScale = ": HORIZONTAL SCALE SET TO DEFAULT (=1)";
inline constexpr const char* kDefaultDelta = ": ADDITIVE CONSTANT DELTA SET TO DEFAULT (=1)";
inline constexpr const char* kDefaults1 = "BY RELYING ON THE DEFAULT VALUES FOR THE PARAMETERS FOR";
inline constexpr const char* kDefaults2 = "SCALE AND DELTA (FUDGE FACTOR) THE DENSITY REPRESENTATION";
inline constexpr const char* kDefaults3 = "MAY BE POOR; PLEASE CHECK YOUR DENSITY FUNCTION BY CONTOURING";
// A layer whose points cannot be fitted keeps its function (the layer number in I4 after it).
inline constexpr const char* kCoincident = "+++TWO DENSITY POINTS AT ONE PLACE; NO FIT FOR LAYER ";
inline constexpr const char* kSingularFit = "+++SINGULAR DENSITY SYSTEM; NO FIT FOR LAYER ";
inline constexpr const char* kFitTail = "+++";
}  // namespace vardens_msg

// [SECTION] Tables
// The density points, the per-layer function settings and the module-wide values. One
// process-wide instance for the life of the process; VdClear (the model reset) and VdReset (the
// front end's reset before a push) reset parts of it.
struct DensityDataData {
  // Point table 1..n in the order of entry.
  Table1<double, kVdMaxPoints> x{}, y{}, z{};
  Table1<double, kVdMaxPoints> measured{};     // density as entered
  Table1<double, kVdMaxPoints> relative{};     // (measured - rhoRef) / rhoRef when stored
  Table1<double, kVdMaxPoints> coefficient{};  // a_j, from the fit or MANUAL
  Table1<Lf, kVdMaxPoints> suspended{};        // bit 0: the point takes part in nothing
  // Per layer: list(slot, layer), slots 1..count(layer), of point numbers.
  Table1<std::int32_t, kVdLayers> count{};
  Table2<std::int32_t, kVdMaxPoints, kVdLayers> list{};
  Table1<double, kVdLayers> hscale{{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0}};  // as entered; -1 not set
  Table1<double, kVdLayers> scale{{1.0, 1.0, 1.0, 1.0, 1.0, 1.0}};         // S = hscale^2
  Table1<double, kVdLayers> deltaEntered{{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0}};  // w; -1 not set
  Table1<double, kVdLayers> delta{{1.0, 1.0, 1.0, 1.0, 1.0, 1.0}};         // w^2
  Table1<double, kVdLayers> constant{};                                    // C
  Table1<double, kVdLayers> refDensity{{1000.0, 1000.0, 1000.0, 1000.0, 1000.0, 1000.0}};
  Table1<Lf, kVdLayers> active{};  // the layer converts with variable density
  // Module-wide.
  std::int32_t n = 0;                                          // points in the table
  Lf linear = kTrue;                                           // FALSE: cubic core inside delta
  Lf farCorrection = kFalse;                                   // FARCOR; read by no computation
  double duplicateTolerance = static_cast<double>(-0.0001f);   // < 0: fraction of the window diagonal
  double rootAccuracy = static_cast<double>(0.005f);           // ACCURACY of the streamline jump
  std::int32_t rootIterations = 20;                            // MAXITER of the streamline jump
  Lf changed = kFalse;
  std::int32_t changedCount = 0;  // n when the changed flag was last set
};
// Tables and settings of vardens/vardens.cpp; lives for the process; reset by VdReset and VdClear
// (model reset, RESE); a read replaces it.
extern DensityDataData DensityData;

// What the VARDENS menu keeps that the fit and the front-end accessors also use; lives for the
// process. Not part of the density file.
struct VdMenuStateData {
  Table1<Lf, kVdLayers> refit{};  // layers to be fitted
  Lf suspend = kFalse;            // SUSPEND: no layer is fitted until the menu is entered again
  Lf convectionPlot = kFalse;     // CVPLOT; read by nothing else
};
// Menu state of VARDENS, read also by the fit and the tracer; VdReset and VdClear reset it.
extern VdMenuStateData VdMenuState;

// [SECTION] Reset
// The model reset (RESET, and the clearing of the whole model): no points, the table as at load,
// default settings (the LINEAR and far-correction switches kept), the changed flag set; also the
// layers' active flags, constants and coefficients, so that a model loaded next converts without
// variable density.
void VdClear();
// The menu's default density (DENSITY) and text file as a new process has them. The model reset
// keeps them; only a new session (the tests' start) calls this.
void VdResetMenuValues();
// Density points held again from a moved origin.
void VdMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
void VardensMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength,
                 std::int32_t* equations);
// TRUE when an unsuspended point of the layer lies closer than the duplicate tolerance (three
// dimensions). A negative tolerance becomes WindowTolerance(|tolerance|) for good at the first call.
Lf VdDuplicate(std::int32_t layer, double x, double y, double z);
// Appends point (x, y, z) of density d to the layer: relative density with the layer's current
// reference density, the layer active and marked for refitting. False (nothing stored, message on
// the error channel) when the table is full.
bool VdAppendPoint(std::int32_t layer, double x, double y, double z, double d, Lf suspended);

// [SECTION] Field
// Threads: not evaluated on several threads; a layer with variable density is evaluated on one
// (ThreadSafeLayer).
// Relative density nu at (x, y, z) of layer 1..6 (C for a layer without unsuspended points).
double VdRelDensity(std::int32_t layer, double x, double y, double z);
// Fluid density (1 + nu) rhoRef.
double VdDensity(std::int32_t layer, double x, double y, double z);
// TRUE when the layer converts between head and potential with variable density.
Lf LfVdLayer(std::int32_t layer);
// Reference fluid density of the layer (also called VdLayerDensity).
double VdRefDensity(std::int32_t layer);
// Unsuspended points of the layer, and their sum over layers 1..LayerCount.
std::int32_t VdActiveCount(std::int32_t layer);
std::int32_t VdActiveTotal();
std::int32_t VdMaxPoints();
void Real4To8Xyz(double& x8, double& y8, double& z8, float x4, float y4, float z4);
void Real8To4Xyz(float& x4, float& y4, float& z4, double x8, double y8, double z8);
// Horizontal term m = max(1e-5, S r^2 [+ delta when LINEAR]) of point (xj, yj) at (x, y), its root,
// and the basis function f at (x, y, z) (the matrix element of the fit).
double VdHorizTerm(std::int32_t layer, double x, double y, double xj, double yj);
double VdHorizRoot(std::int32_t layer, double x, double y, double xj, double yj);
double VdBasis(std::int32_t layer, double x, double y, double z, double xj, double yj, double zj);

// Freshwater head at elevation z of the potential phi: phi / (k H) + the depth average of the
// density integral - its value at z. A layer without variable density converts ordinarily.
double VdPotentialToHead(std::int32_t layer, double x, double y, double z, double phi, double k, double H,
                         double base);
// The head the layer answers at elevation z: the base where the head at its top is at or below its
// base (the aquifer is dry there, as where a potential of constant density falls to zero).
double VdAnsweredHead(std::int32_t layer, double x, double y, double z, double phi, double k, double H,
                      double base);
// The inverse: k H (head - depth average + value at z).
double VdHeadToPotential(std::int32_t layer, double x, double y, double z, double head, double k, double H,
                         double base);
// Specific discharge at (x, y, z): zeros in a separating layer (layer < 0); without variable density
// Q / H and the leakage interpolated over the layer.
void VdDischarge3D(std::int32_t layer, double x, double y, double z, double& qx, double& qy, double& qz);
// One point's second vertical integral G2 at zeta = zeval - zj, and S times its horizontal Laplacian.
double VdSecondIntegral(std::int32_t layer, double x, double y, double zeval, double xj, double yj, double zj);
double VdVertFluxTerm(std::int32_t layer, double x, double y, double zeval, double xj, double yj, double zj);
// One point's first vertical integral G1 at zeta = zeval - zj (the basis integrated from zj).
double VdFirstIntegral(std::int32_t layer, double x, double y, double zeval, double xj, double yj, double zj);

// The streamline jump across a vertical zone boundary.
void VdStreamlineJump(std::int32_t layer, float xin, float yin, float zin, float xout, float yout, float& zout,
                      float nx, float ny, float basein, float baseout, float hin, float hout, float kin, float kout,
                      Lf& turnsBack, Lf& noRoot);

// [SECTION] Equations
// The fit of every marked layer (unless suspended), with the default scale and delta where none
// were entered. status 0 after the fits, 1 when a layer had too many points for the equation limit.
// Also called DensSetup.
void VdFitLayers(std::int32_t& status, double* matrix, std::int32_t& maxEquations, double* work,
                 std::int32_t& workLength, std::int32_t* equations);
// The collocation fit of one layer: one row per unsuspended point, the coefficients summing to zero.
void VardensFit(std::int32_t layer, std::int32_t maxEquations, double* matrix, double* row, double* work2,
                double* work3, std::int32_t* iwork, std::int32_t& status);

// [SECTION] Check report (engine/check/vardenscheck.cpp)
// VARDENS-CHECK (returns at RETU): the density settings and fits, and head, potential, specific
// discharge and the streamline jump at a point.
void VardensCheck();

namespace vardenscheck_msg {
inline constexpr const char* kPrompt = "check#vdens#";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN VARDENS-CHECK+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN VARDENS-CHECK++";
inline constexpr const char* kHelpFile = "MlVqChck.hlp";
inline constexpr const char* kKeywords = "SUMM LAYE RANG CONT POTH HTPO SDIS SJUM HELP RETU $";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK; Layer=";  // + I4
inline constexpr const char* kBanner1Tail = "   Level=2    Routine=VARDENS CHECK     ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<RANGE>(DATAPT1,DATAPT2)<CONTROL><RETURN>";
inline constexpr const char* kBanner3 = "<HELP><HTPO>(X,Y,Z,HEAD)<POTH>(X,Y,Z,POTENTIAL)";
inline constexpr const char* kTotal = "TOTAL   NUMBER OF DATA POINTS                : ";
inline constexpr const char* kMaximum = "MAXIMUM NUMBER OF DATA POINTS                : ";
inline constexpr const char* kLayerNumber = "LAYER NUMBER                             : ";
inline constexpr const char* kScale = "SCALE FACTOR OF HORIZONTAL COORDINATES   : ";
inline constexpr const char* kDelta = "DELTA                                    : ";
inline constexpr const char* kPoints = "NUMBER OF DATA POINTS                    : ";
inline constexpr const char* kStart1 = "+++STARTING ADDRESS (=";
inline constexpr const char* kStart2 = ") OUT OF RANGE; THERE ARE ";
inline constexpr const char* kEnd1 = "+++END ADDRESS (=";
inline constexpr const char* kEnd2 = " OUT OF RANGE; THERE ARE ";
inline constexpr const char* kMeasurements = " MEASUREMENTS+++";
inline constexpr const char* kNoMeasurements1 = "+++THERE ARE NO MEASUREMENTS IN LAYER ";
inline constexpr const char* kNoMeasurements2 = " +++";
inline constexpr const char* kControl1 = "VARDENS-CONTROL:";
inline constexpr const char* kControl2 = "     X            Y            Z           DENSITY  MEASURED DENS.";
inline constexpr const char* kPointLine = "LAYER, X,Y,Z        : ";
inline constexpr const char* kHeadLine = "HEAD    , POTENTIAL : ";
inline constexpr const char* kDischargePoint = "LAYER, X ,Y ,Z      : ";
inline constexpr const char* kDischargeLine = "       QX,QY,QZ     : ";
inline constexpr const char* kTurnsBack = " STREAMLINE TURNS BACK ON ITSELF ";
inline constexpr const char* kNoRoot = " COULD NOT FIND A ROOT; STREAMLINE TERMINATES ";
inline constexpr const char* kJump1 = "X,Y,ZIN,ZOUT           : ";
inline constexpr const char* kJump2 = "KAPPAIN ,BASEIN ,TOPIN : ";
inline constexpr const char* kJump3 = "KAPPAOUT,BASEOUT,TOPOUT: ";
// A point above the top or below the lowest base, or (head and potential) in a separating layer.
inline constexpr const char* kNotInAquifer = "+++POINT IS NOT INSIDE AN AQUIFER+++";
}  // namespace vardenscheck_msg

// [SECTION] Draw and records
// Status of a read whose counts or point numbers do not fit the tables (nothing is taken over).
inline constexpr std::int32_t kVdBadRecord = 901;
// The item movers of a record stream: n items between memory and the stream, in stream order;
// nothing moves once status is non-zero.
struct VdRecordMovers {
  void (*io4)(std::int32_t* items, std::int32_t n, std::int32_t& unit, char& mode, std::int32_t& status);
  void (*io8)(double* items, std::int32_t n, std::int32_t& unit, char& mode, std::int32_t& status);
};
// The density data as 20 rows of items (N; 6 counts; N suspended flags; 6 x N list slots; LINEAR;
// 6 reference densities; N measured, relative, x, y, z, coefficients; 6 entered scales, S, entered
// deltas, delta, C; MAXITER; ACCURACY; DBLEPOINT). Mode 'I' reads, ')' writes. A read is checked
// (0 <= N <= 1000, counts 0..N, listed points 1..N) and taken over only when whole; afterwards, in
// both modes, every layer with points is active.
void VardensTransfer(const VdRecordMovers& movers, char& mode, std::int32_t& unit, std::int32_t& status);
// VardensTransfer through the blocked record layer (the density data file and the solution file).
void VardensIO(char& mode, std::int32_t& unit, std::int32_t& status);
// The convection of the layer's points from t0 to tEnd.
void VardensTrace(std::int32_t layer, float t0, float tEnd, std::int32_t unit);

// [SECTION] Front-end accessors (positions in map coordinates: the model origin added going out, taken
// off coming in)
// Stores one point (refused with a message when the table is full).
void VdPut(std::int32_t layer, double x, double y, double density, double z, Lf suspended);
// Point i counted layer by layer: the layer, i replaced by the position in that layer's list, and the
// point. Beyond the listed points: layer 0 and zeros.
void VdGet(std::int32_t& i, std::int32_t& layer, double& x, double& y, double& density, double& z, Lf& suspended);
// Number of listed points (the points VdGet can return).
std::int32_t VdCount();
Lf VdChanged();
void VdSetChanged(Lf changed);
// The front end's reset before it pushes its points.
void VdReset();
// VdReset keeping each layer's reference density, scales and deltas as they were (the front end's
// reset of the points alone).
void VdResetPoints();
// The "vdens" block of the model file.
void VdWriteModel();

}  // namespace engine
