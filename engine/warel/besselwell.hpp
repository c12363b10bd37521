// Bessel wells: the one face of the Bessel-well elements (a well's leakage modes cut to a polygon
// boundary, made by the WAREL menu's EXAC or entered in the BESSELWELL menu), everything other code
// may call. Their taper and mode functions are defined with the warels' (warel.cpp, warelfield.cpp).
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

#include "engine/numerics/bessel.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kBwMaxWells = 1;         // Bessel wells in the table
inline constexpr std::int32_t kBwMaxManualCorners = 2; // corners of a boundary entered by hand
inline constexpr std::int32_t kBwMaxCorners = 100;     // corners (and sides) of a stored boundary: a
                                                       // polygon of the store at its vertex limit
inline constexpr std::int32_t kBwMaxFarTerms = 13;     // far-field coefficients of a side
inline constexpr std::int32_t kBwSeriesTerms = 14;     // density series and end expansions of a side
inline constexpr std::int32_t kBwRegularTerms = 13;    // regular series of a side
inline constexpr std::int32_t kBwDilogTerms = 300;     // the 1/k^2 table: longest dilogarithm series
inline constexpr std::int32_t kBwMaxTermFactor = 9990; // term factor the general dilogarithm's table allows

namespace bw_msg {
// The Bessel-well menu ("WELL-AREL/Manual").
inline constexpr const char* kPrompt = "warel#manual#";
inline constexpr const char* kKeywords = "GIVE R0 POWE BOUN TERM FAR SING LAYE COMM DRAW RETU RESE TOP BOTT LAMB HELP AUTO $";
inline constexpr const char* kHelpFile = "MlWlArIn.hlp";
inline constexpr const char* kIllegalParameters = "++++ILLEGAL OR MISSING PARAMETERS++++";
inline constexpr const char* kIllegalCommand = "++++ILLEGAL COMMAND++++";
inline constexpr const char* kNoLambda = "+++YOU MUST SET A VALUE FOR Lambda=1/omega FIRST+++";
inline constexpr const char* kNoBoundary = "+++YOU MUST SET THE BOUNDARY OF THE ELEMENT FIRST+++";
inline constexpr const char* kIllegalWell = "+++ILLEGAL OR MISSING PARAMETERS IN BESSELWELL+++";
inline constexpr const char* kMaxCorners1 = "+++MAXIMUM NUMBER OF CORNERS ";  // + I4 (the limit)
inline constexpr const char* kMaxCorners2 = " EXCEEDED+++";
inline constexpr const char* kMaxWells1 = "+++MAXIMUM NUMBER OF BESSEL WELLS, ";  // + I4 (1)
inline constexpr const char* kMaxWells2 = " EXCEEDED+++";
// A typed well whose system needs more Bessel wells than the table holds (error channel, wrapped):
// "+++" + the well's name + kNeedsWells1 + count + the reason + kNeedsWells2. The reason of a closed system: kNeedsAuto1 (RESI
// AUTO) or kNeedsClosed1, then b1 + kNeedsClosed2 + b1 + kNeedsClosed3 + b1 - 1 + kNeedsClosed4 +
// last layer; of a leaky one: kNeedsLeaky1 + boundaries + kNeedsLeaky2.
inline constexpr const char* kNeedsWells1 = " NEEDS ";  // after "+++" and the well's name
inline constexpr const char* kNeedsAuto1 = " BESSEL WELLS: RESI AUTO FINDS NO RRES (A RESISTANCE LAYER) ON THE TOP OF LAYER ";
inline constexpr const char* kNeedsClosed1 = " BESSEL WELLS: NO RESISTANCE ON THE TOP OF LAYER ";
inline constexpr const char* kNeedsClosed2 = " AT THE WELL, SO BOUNDARY ";
inline constexpr const char* kNeedsClosed3 = " JOINS LAYERS ";
inline constexpr const char* kNeedsClosed4 = " TO ";
inline constexpr const char* kNeedsLeaky1 = " BESSEL WELLS: THE WELL CROSSES ";
inline constexpr const char* kNeedsLeaky2 = " BOUNDARIES";
inline constexpr const char* kNeedsWells2 = "; THE EXACT FORM HOLDS ONE: NOT STORED (APPR TAKES IT)+++";
inline constexpr const char* kFarTerms1 = "+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO ";  // + I4
inline constexpr const char* kFarTerms2 = "WHICH IS GREATER THAN THE MAXIMUM OF ";  // + I4 (13)
inline constexpr const char* kFarTerms3 = " THE NUMBER HAS BEEN SET TO ";
inline constexpr const char* kFarTerms4 = "THE MAXIMUM : ";  // + I4 (13)
inline constexpr const char* kFarTerms5 = " +++";
inline constexpr const char* kBannerHead = "\\\\\\Module=WELL-AREL/Manual   ";  // + A3 side
inline constexpr const char* kBannerLayer = "Layer=";                              // + I4 layer
inline constexpr const char* kBannerTail = " Level=2  Routine=input   ///";
inline constexpr const char* kBanner2 = "<AUTO><LAMBDA>(LAMBDA)<GIVEN><BOUNDARY><TOP><BOTTOM><FAR>(RADIUS/L,NR.TERMS)";
inline constexpr const char* kBanner3 = "<R0>(R0/LAMBDA)<TERMS>(N)[DIST]<SINGULARITY>(RADIUS/L)<POWERHALF>(M,N)";
inline constexpr const char* kBanner4 = "<DRAWCIRCLE>(<ON/OFF>)<RESET><RETURN>";
inline constexpr const char* kInputHead = "\\\\\\Module=WELL-AREL   ";  // + A3 side
inline constexpr const char* kInputLayer = " Layer= ";                       // + I4 layer
inline constexpr const char* kWellTail = " Level=1, Routine=WELL INPUT    ///";
inline constexpr const char* kBoundaryTail = " Level=1, Routine=BOUNDARY INPUT///";
inline constexpr const char* kWellBanner2 = "(X,Y,Q)[RADIUS][LABEL]<COMMAND><RETURN>";
inline constexpr const char* kBoundaryBanner2 = "(X,Y)<COMMAND><RETURN>";
}  // namespace bw_msg

// [SECTION] Tables
// The Bessel-well table set (tapered by the Bessel-well build): R0, POWERHALF M and N, c0..c2.
// Lives for the process; set by the BESSELWELL menu and the solution file, never reset.
// Tables and settings of warel/warel.cpp.
extern BesselTableSet BwTableSet;

// One side of a Bessel well's boundary (side j from corner j to corner j + 1), filled by BwBuild:
// the active piece inside the R0 circle, the well pole p in the piece's local coordinate with its
// logarithms, and the Cauchy density mu(Z) = (G - delta) ln(Z - p) + (G + delta) ln(Z - conj p) + H
// with its regular series U, start and end expansions A, B (about Z = -1 and +1; A0 = -mu(-1),
// B0 = mu(+1)) and far coefficients F. Series lowest power first, index 1 the constant.
struct BwSideData {
  Lf active = kFalse;
  double startParameter = -1.0;
  double endParameter = 1.0;
  std::complex<double> startPoint{};
  std::complex<double> endPoint{};
  double length = 0.0;
  std::complex<double> pole{};
  std::complex<double> P1{}, Q1{}, R1{}, S1{};  // ln(-1 - p), ln(1 - p), ln(1 + p), ln(p - 1)
  std::complex<double> P2{}, Q2{}, R2{}, S2{};  // the same with conj p
  double distance = 0.0;                        // signed distance of the well from the piece's line
  Table1<std::complex<double>, kBwRegularTerms> U{};
  Table1<std::complex<double>, kBwSeriesTerms> G{};
  Table1<std::complex<double>, kBwSeriesTerms> H{};
  double delta = 0.0;
  Table1<std::complex<double>, kBwSeriesTerms> A{};
  Table1<std::complex<double>, kBwSeriesTerms> B{};
  std::complex<double> halfChordLog{};          // E = ln((ze - zs)/2)
  Table1<std::complex<double>, kBwMaxFarTerms + 1> F{};
  double streamJump = 0.0;
};

// The Bessel wells (also called BesselWellData): settings, the table, the derived sides and the
// working fields of the manual input. Start values here; BwReset sets the far radius to 3.0.
struct BesselWellDataData {
  // Settings (R0, M, N and the taper live in BwTableSet).
  double farRadius = 2.5;           // |Z| beyond which a side uses its far series
  std::int32_t farTerms = 13;       // at most 13
  double singularityRadius = 0.1;   // |Z -+ 1| below which the end expansions replace the end logs
  std::int32_t expansionTerms = 14;
  std::int32_t termFactor = 100;    // N of the dilogarithm series, n = max(3, int(N |t|^3))
  double reflectionDistance = 0.5;  // |1 - t| below which Li2 uses the reflection formula
  Lf drawCircles = kFalse;
  Lf jump = kFalse;                 // the Bessel-well check's JUMP: the potential drops f(omega r)

  // The table.
  std::int32_t count = 0;
  Table1<std::int32_t, 4 * kBwMaxWells> label{};  // four packed words per well
  Table1<std::int32_t, kBwMaxWells> cornerCount{};
  Table2<std::complex<double>, kBwMaxCorners + 1, kBwMaxWells> corners{};  // closing copy at n + 1
  Table1<double, kBwMaxWells> omega{};              // 1/Lambda
  Table1<std::complex<double>, kBwMaxWells> position{};
  Table1<float, kBwMaxWells> Q{};
  Table1<float, kBwMaxWells> radius{};
  Table2<std::int32_t, 6, kBwMaxWells> side{};      // (layer, well): 1 top, 2 bottom
  Table2<Lf, 6, kBwMaxWells> onLayer{};
  Table1<Lf, kBwMaxWells> ownBoundary{};
  Table2<std::int32_t, 6, 2> perLayerSide{};        // (layer, side): wells there
  // Derived by BwBuild.
  Table1<double, kBwMaxWells> strength{};
  Table1<Lf, kBwMaxWells> wellInside{};
  Table1<double, kBwMaxWells> totalJump{};
  Table2<BwSideData, kBwMaxCorners, kBwMaxWells> sides{};
  Table1<double, kBwDilogTerms> invSquares{};       // 1/k^2

  // Working fields of the manual input.
  Table1<std::complex<float>, kBwMaxManualCorners + 1> boundary{};
  std::int32_t boundaryCount = 0;
  double currentOmega = 0.0;        // 0: LAMB not given
  std::int32_t boundaryOwner = 0;
  Lf boundarySet = kFalse;
  std::int32_t boundaryLines = 0;
};
// Tables and settings of warel/besselwell.cpp; lives for the process; the BESSELWELL menu and the
// WAREL well input fill it, BwReset empties it.
extern BesselWellDataData BesselWellData;

// [SECTION] Reset
// Empties the Bessel-well table (every slot as at load) and the boundary being entered; far radius 3.0, far terms 13,
// expansion terms 14, singularity radius 0.1, term factor 100, reflection distance 0.5, circles off
// (R0, M, N and the current omega kept); then SolInit.
void BwReset();
// The menu's own side and the values it read last, as a new process has them. The model reset
// keeps them; only a new session (the tests' start) calls this.
void BwResetMenuSettings();
// Positions and corners held again from a moved origin, the sides built again.
void BwMoveOrigin(const OriginMove& move);

// [SECTION] Input and menu
// The Bessel wells of the nb modes of a well whose stack begins at layer f = b1 (closed above b1
// when confined): one per mode on each side of its layers that the system has (no top side of the
// first layer when confined, no bottom side of the last), with omega = lambda(k), Q from the top
// or bottom strengths (4 x 4, column-major) and the boundary's polygon as its corners. A well that
// does not fit the table whole, or whose polygon has more corners than a well holds, is refused
// with its message and stores nothing.
void BesselWellStore(Lf confined, std::int32_t layer, std::complex<double> z, std::int32_t b1, std::int32_t nb,
                     const double* lambda, const double* A, const double* B, std::int32_t leading,
                     const std::int32_t* polygons, double radius);
// The Bessel wells BesselWellStore makes for such a well.
std::int32_t BwWellsNeeded(Lf confined, std::int32_t b1, std::int32_t nb);
// False, said with the reason and the well's name (WaWellName), when the well's system needs more
// Bessel wells than the table holds at all; topFromAquitard: its first boundary took RESI AUTO.
bool BwSystemFits(Lf confined, std::int32_t b1, std::int32_t nb, bool topFromAquitard, std::string_view well);
// Bessel wells first..last, made by BesselWellStore with the same confined, b1 and nb, take the
// modes lambda, A and B again (omega and Q) and, unless polygons is null, the corners of their
// boundaries' polygons as the store does (a polygon that a well cannot hold leaves its corners);
// changed TRUE when a value differs (no build here).
void BwTakeModes(std::int32_t firstWell, std::int32_t lastWell, Lf confined, std::int32_t b1, std::int32_t nb,
                 const double* lambda, const double* A, const double* B, std::int32_t leading,
                 const std::int32_t* polygons, bool& changed);
// The BESSELWELL menu ("WELL-AREL/Manual"): Bessel wells entered one by one; RETU builds them
// when their number changed during the visit.
void BesselWellMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
// Closes the boundary being entered and makes it counter-clockwise (also called BwBoundarySetup).
void BwOrientBoundary();

// [SECTION] Field
// Threads: may be evaluated on several threads; the inside cache is thread_local.
// Tapered Bessel functions F and G = -F' of the Bessel-well table set.
double BwBessK0(double x);
double BwBessK1(double x);
// The mode of Bessel well i at z (its centre, radius and omega, the Bessel-well table set, the
// inside test BwInside): value, radial slope, gradient d/dx - i d/dy and Laplacian; the Laplacian
// takes x = omega max(r, rw), so that inside the radius it is the Laplacian at the radius (also
// called BwD2PhiII).
double BwModeValue(std::complex<double> z, std::int32_t i);
double BwModeSlope(std::complex<double> z, std::int32_t i);
void BwModeGradient(std::complex<double>& w, std::complex<double> z, std::int32_t i);
double BwModeLaplacian(std::complex<double> z, std::int32_t i);
// Field and leakage terms of the Bessel wells (double D and single precision).
void BwPotentialD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void BwPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void BwDischargeD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void BwDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
double BwLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
// Omega and dOmega/dz of side j of Bessel well i per unit strength (0 for an inactive side).
void BwSidePotential(std::complex<double>& out, std::complex<double> z, std::int32_t j, std::int32_t i);
void BwSideDischarge(std::complex<double>& out, std::complex<double> z, std::int32_t j, std::int32_t i);
// The integral of ln(zeta - q)/(Z - zeta) over zeta from -1 to +1 (kind 1: q = p; kind 2: q = conj p)
// by dilogarithms; with the start (end) flag only -R^2/2 (-S^2/2) of the end term at -1 (+1) is kept.
// Also BwLogSegmentB.
void BwLogSegment(std::complex<double>& out, std::int32_t kind, std::complex<double> Z, std::int32_t j,
                  std::int32_t i, bool startFlag = false, bool endFlag = false);
// The well point of Bessel well i lies inside its boundary, or z on a side's line was met by the
// potential at this point (the inside cache: element and point, per thread).
bool BwInside(std::complex<double> z, std::int32_t i);
void BwResetInside(std::int32_t i, std::complex<double> z);
bool BwCachedInside(std::int32_t i, std::complex<double> z);
void BwMarkInside(bool flag, std::int32_t i, std::complex<double> z);
double BwTolerance();
// Dilogarithm routines of the Bessel-well check, on the 1/k^2 table (term factor N, reflection
// distance): sum_{k=1..n} z^k/k^2 with n = int(N |z|^3) when at least 4 (else 3, at most 300);
// Li2(z); Li2((z - zeta)/(X - zeta)) with the branch correction; the five-term series of
// -log(1 - t)/t over (X - zeta); the segment integral of side j (as BwLogSegment) and its Z-derivative.
void BwDilogSeries(std::complex<double>& out, std::complex<double> z);
void BwDilog(std::complex<double>& out, std::complex<double> z);
void BwDilogRatio(std::complex<double>& out, std::complex<double> z, double X, std::complex<double> zeta);
void BwLogRatioSeries(std::complex<double>& out, std::complex<double> z, double X, std::complex<double> zeta);
void BwDilogSide(std::complex<double>& out, std::int32_t kind, std::complex<double> Z, std::int32_t j,
                 std::int32_t i);
void BwDilogSideDeriv(std::complex<double>& out, std::int32_t kind, std::complex<double> Z, std::int32_t j,
                      std::int32_t i);

// [SECTION] Equations
// Bessel wells solve no system of equations: the build gives every coefficient in closed form.
// Constants, active pieces, taper of the Bessel-well table set, density series, stream jumps, side
// expansions and strengths of every Bessel well (also called BesselWellBuild).
void BwBuild();
// The jump function of the active piece of side j of Bessel well i at the point z (Z local to the
// piece): H(Z) + G(Z) log((Z - p)(Z - conj p)) - delta (log(Z - p) - log(Z - conj p)), the side's
// density mu (also called BwSideDensity); 0 for an inactive side. A distance from p or conj p
// below 1e-25 is taken as 1e-10.
void BwPieceJumpAt(std::complex<double>& out, const std::complex<double>& z, std::int32_t j, std::int32_t i);

// [SECTION] Check report (engine/check/besselwellcheck.cpp)
namespace besselwellcheck_msg {
inline constexpr const char* kPrompt = "check#warel#exact#";
inline constexpr const char* kHelpFile = "MlWlArChck.hlp";
inline constexpr const char* kKeywords =
    "SUMM WELL BOUN BVAL RANG LAYO PAGE HELP LAYE DENS PHII ALPH BETA LI2P FAR SING TEST TOP BOTT D2PH DISC JUMP "
    "APPR RETU $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN BESSEL-WELL-CHECK++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN BESSEL-WELL-CHECK+++";
inline constexpr const char* kRangeEnding = " SUCH WARELS+++";
inline constexpr const char* kBanner1a = "\\\\\\  Module=CHECK; Layer=";  // + I4 + ",  " + A3
inline constexpr const char* kBanner1b = "   Level=2  Routine=WAREL-CHECK    ///";
inline constexpr const char* kBanner2 = "<SUMMARY><LAYER>(NR)<RANGE>(NR1)[NR2]<WELL><BOUNDARY><BVAL><LAYOUT><PAGE>";
inline constexpr const char* kBanner3 = "<DISCHARGE><DENSITY>(X,Y,SIDE NR)<PHII>(X,Y)<D2PHII>(X,Y)'<LI2P>(X,Y,N)";
inline constexpr const char* kBanner4 = "<ALPHA>(ISIDE,IST)[IEN]<FAR><SINGULARITY><BETA>(ISIDE,IST)[IEN]<HELP>";
inline constexpr const char* kBanner5 = "<RETURN><TOP><BOTTOM>";
inline constexpr const char* kSummary1 = "WELL-AREA ELEMENT SUMMARY: ";
inline constexpr const char* kSummary2a = "MAXIMUM NUMBER OF ELEMENTS= ";
inline constexpr const char* kSummary2b = " EACH WITH A MAX OF ";
inline constexpr const char* kSummary2c = " SIDES";
inline constexpr const char* kUpper = "TOTAL NUMBER OF WELL-AREA ELEMENTS ON THE UPPER BOUNDARY OF";
inline constexpr const char* kLower = "TOTAL NUMBER OF WELL-AREA ELEMENTS ON THE LOWER BOUNDARY OF";
inline constexpr const char* kLayerIs1 = "LAYER ";
inline constexpr const char* kLayerIs2 = " IS ";
}  // namespace besselwellcheck_msg

// BESSEL-WELL check (returns at RETU) and its summary.
void BesselWellCheck();
void BesselWellSummary();

// [SECTION] Draw and records
// The Bessel wells on the shown side of the layer, with their circles when asked.
void BwDraw(std::int32_t layer);
// The Bessel wells to (mode ')') or from (mode 'I') the solution file; a read replaces the module
// only when every count fits its table (status -2 with the message otherwise).
void BesselRecords(char& mode, std::int32_t& unit, std::int32_t& status);

// [SECTION] Front-end accessors
// None of their own: the front end enters wells through the warels' accessors (WaSetupWell), which
// make Bessel wells when the exact flag is set.

}  // namespace engine
