// System assembly and solution: the solve entries, the assembly pass and the protocol of the element
// families, the solver state and the coincidence check of control points (the superblocks are in
// engine/superblock, their face in engine/model/superblock.hpp).
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] SolverState / IterationControl
//   [SECTION] Work arrays of a pass
//   [SECTION] Solve entries and the assembly pass
//   [SECTION] Family phase routines and the protocol table
//   [SECTION] Coincidence check
#pragma once

#include <complex>
#include <cstdint>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/core.hpp"
#include "engine/model/protocol.hpp"
#include "engine/model/state.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kCoinPointsPerLayer = 20;  // conflict positions recorded per layer
// Passes of one command whose maximum is typed as 0 or less (ITER 0.05 0): a model that never
// converges ends with the maximum-iterations message instead of running on for ever.
inline constexpr std::int32_t kIterationHardCap = 1000;
inline constexpr double kDefaultAccuracy = 0.05;          // required accuracy at load and after a change
inline constexpr std::int32_t kSolvPasses = 3;            // maximum passes of SOLV, and of a solve command typed without one
inline constexpr std::int32_t kProgressMarksPerLine = 10;
// The families compute their coefficients and keep their strengths in single precision, of unit
// roundoff 2^-24. Relative errors of that size in the coefficients change the solution by up to the
// condition number times as much, and heads summed from strength terms that reach `growth` times
// the given values carry those errors `growth` times over. The condition number is that of the
// system with its rows and its unknowns brought to one scale (GaussElimState), so that the factors
// of the conditions do not count, and the units of the unknowns (a leakage beside a doublet
// strength) hardly. A solve whose lower bound of it times its growth times the unit roundoff reaches
// kUnreliableShare may give heads off by that share of the values given (two heads asked for a
// fraction of a metre apart), and is said so: heads 5 m apart asked 0.1 m from each other reach
// 0.015, the well-posed models of the tests 0.0014 at most.
inline constexpr double kSingleRoundoff = 5.9604644775390625e-8;
inline constexpr double kUnreliableShare = 0.005;
// The share the bound of the rows alone (which counts the units of the unknowns) must reach as well:
// a head string's strengths beside its reference unknown reach 0.012 on the scaled bound and stay
// well below this one; the contradicting conditions of the tests reach both.
inline constexpr double kRowsUnreliableShare = 0.5;

namespace solver_msg {
// Assembly pass (count lines and announcement on the output channel).
inline constexpr const char* kCountLine1 = "WELLS,LINE-SINKS,ARELS";      // + 3 x I6
inline constexpr const char* kCountLine2 = "DROOTS,DOUBLETS,CURELS    ";  // + 3 x I6
inline constexpr const char* kCountLine3 = "VARELS,REFERENCE          ";  // + 2 x I6
inline constexpr const char* kSolving = "SOLVING";                       // + I6 (SOLUT: I4)
inline constexpr const char* kEquations = " EQUATIONS";
inline constexpr const char* kEqLimit1 = "+++THE NUMBER OF EQUATIONS (IN 2ND ITERATION) WILL";
inline constexpr const char* kEqLimit2 = " EXCEED THE MAXIMUM.";
inline constexpr const char* kEqLimit3 = "THIS NUMBER OF EQUATIONS IS";  // + I6
inline constexpr const char* kCpLimit1 = "+++THE NUMBER OF CONTROL POINTS (IN ITERATION) WILL";
inline constexpr const char* kCpLimit2 = " EXCEED THE MAXIMUM.";
inline constexpr const char* kCpLimit3 = "THE NUMBER OF CONTROL POINTS IS";  // + I6
inline constexpr const char* kLimitMax = " AND THE MAXIMUM IS";              // + I6
inline constexpr const char* kLimitEnd = " +++";
// More blocks of equations than the block tables hold (their entries stay unwritten).
inline constexpr const char* kBlockLimit = "+++THE NUMBER OF BLOCKS OF EQUATIONS IS";  // + I6 + kLimitMax + I6 + kLimitEnd
inline constexpr const char* kUnderspecified = "+++THE SYSTEM OF EQUATIONS IS UNDERSPECIFIED+++";
inline constexpr const char* kOverspec1 = "+++THE NUMBER OF OVERSPECIFIED CONTROL POINTS";
inline constexpr const char* kOverspec2 = "IS LARGER THAN";  // + I6
inline constexpr const char* kConflict1 = "CONFLICTING BOUNDARY CONDITIONS AT COINCIDING CONTROL POINTS;";
inline constexpr const char* kConflict2 = " SOLUTION INVALID";
inline constexpr const char* kKnownVector = "+++ SOLUT: ERROR IN KNOWN VECTOR +++";
inline constexpr const char* kRowLength = "+++ SOLUT: ROW OF INCORRECT LENGTH +++";
inline constexpr const char* kSubstitution = "+++ SOLUT: ERROR IN SUBSTITUTION OF SOLUTION +++";
inline constexpr const char* kNotANumber =
    "+++THE SOLUTION IS NOT A NUMBER (NAN): HEADS AND DISCHARGES ARE UNDEFINED+++";
inline constexpr const char* kInfinite = "+++THE SOLUTION IS INFINITE: HEADS AND DISCHARGES ARE UNDEFINED+++";
inline constexpr const char* kIllConditioned1 = "+++ILL-CONDITIONED SYSTEM OF EQUATIONS: CONDITION NUMBER AT LEAST";  // + 1PE10.3
inline constexpr const char* kIllConditioned2 = "   TERMS OF THE SOLUTION REACH";  // + 1PE10.3
inline constexpr const char* kIllConditioned3 = " TIMES THE GIVEN VALUES;";
inline constexpr const char* kIllConditioned4 = "   CONDITIONS NEARLY CONTRADICT: HEADS AND DISCHARGES ARE UNRELIABLE+++";
// Iteration driver.
inline constexpr const char* kIterateIllegal = "+++MISSING OR ILLEGAL PARAMETERS IN ITERATE+++";
inline constexpr const char* kAskAccuracy1 = "ITERATION ACCURACY: TYPE 0 FOR DEFAULT OF .05";
inline constexpr const char* kAskAccuracy2 = "[OPTIONAL: MAXIMUM NUMBER OF ITERATIONS]";
inline constexpr const char* kAccuracyNotGiven = "NO ACCURACY GIVEN: DEFAULT OF .05 TAKEN; THE LINE RUNS AS A COMMAND";
inline constexpr const char* kIteration = "ITERATION";  // + I4
inline constexpr const char* kAborted1 = "+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION";
inline constexpr const char* kAborted2 = "PROCESS ABORTED.+++";
inline constexpr const char* kMaxIterations1 = "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO ";
inline constexpr const char* kMaxIterations2 = "DESIRED ACCURACY+++";
// A pass that leaves every strength as the pass before left it: the accuracy asked is out of reach.
inline constexpr const char* kNoChange1 = "+++AN ITERATION NO LONGER CHANGES THE SOLUTION: THE ACCURACY ASKED";
inline constexpr const char* kNoChange2 = "   IS BELOW WHAT THE CONDITIONS REACH (THE ERRORS OF THE ITER LINES)+++";
inline constexpr const char* kTransientSave = "+++ERROR ENCOUNTERED IN SAVING TRANSIENT SOLUTIONS+++";
// After a solve, per layer found dry (error channel, wrapped): kDryLayer1 + layer + kDryLayer2, then
// kDryAt + n + kDryOfGrid1 + points + kDryOfGrid2 + position + kDryOfGrid3 and/or kDryAt + "WELL w
// [label]" (+ kDryAnd + n + kDryMoreWells), joined by kDryAnd, then kDryEnd.
inline constexpr const char* kDryLayer1 = "+++THE AQUIFER OF LAYER ";
inline constexpr const char* kDryLayer2 = " IS DRY (HEAD AT ITS BASE)";
inline constexpr const char* kDryAt = " AT ";
inline constexpr const char* kDryOfGrid1 = " OF THE ";
inline constexpr const char* kDryOfGrid2 = " POINTS OF A GRID OVER THE MODEL'S ELEMENTS (E.G. AT";
inline constexpr const char* kDryOfGrid3 = ")";
inline constexpr const char* kDryAnd = " AND";
inline constexpr const char* kDryMoreWells = " MORE WELLS";
inline constexpr const char* kDryEnd =
    ": A HEAD THERE IS THE BASE, AND THE SOLUTION CARRIES ITS FLOW ON THROUGH DRY GROUND THERE+++";
// After a solve, per aquitard polygon, kind and place of data points that no element reads (error
// channel, wrapped): kUnread1 + RRES/LRES/MRES/FHEA/MFHE + kUnread2 + the polygon (BnName), then
// kUnreadBetween + b + kUnreadAnd + b + 1 + kUnreadJoin for LRES, or kUnreadLayer + layer +
// kUnreadTop/kUnreadBottom + kUnreadFeed.
inline constexpr const char* kUnread1 = "+++THE AQUITARD DATA ";
inline constexpr const char* kUnread2 = " OF POLYGON ";
inline constexpr const char* kUnreadBetween = " BETWEEN LAYERS ";
inline constexpr const char* kUnreadAnd = " AND ";
inline constexpr const char* kUnreadLayer = ", LAYER ";
inline constexpr const char* kUnreadTop = " TOP,";
inline constexpr const char* kUnreadBottom = " BOTTOM,";
inline constexpr const char* kUnreadJoin =
    " FEED NO ELEMENT: THE LAYERS ARE NOT JOINED THERE AND NO WATER PASSES; LAYERS ARE JOINED BY AREL LEAK, "
    "VARE LEAK (WHICH TAKES ITS RESISTANCE FROM THESE DATA) OR A WELL AREA ELEMENT+++";
inline constexpr const char* kUnreadFeed =
    " FEED NO ELEMENT: NO WATER PASSES THEM; THEY ACT THROUGH VARE (RRES, MRES) OR A WELL AREA ELEMENT+++";
// Coincidence check (error channel).
inline constexpr const char* kCoinLayer = "LAYER";  // + I4
inline constexpr const char* kCoinPoint = "+++CONTROL POINT ";  // + I4 + family text
inline constexpr const char* kCoinWithin = "   IS WITHIN A DISTANCE ";  // + distance
inline constexpr const char* kCoinFrom = " FROM";
// Coinciding points of doublets along the sides of two zone polygons, said once per pair of
// polygons (wrapped): kCoinZones1 + polygon + kCoinZones2 + polygon + kCoinZones3 + layer +
// kCoinZones4 + the least distance + kCoinZones5 + x,y + kCoinZones6 + pairs + kCoinZonesPair (or
// kCoinZonesPairs) + kCoinZones7 + the coincidence distance + kCoinZones8.
// A zone whose own sides' doublets have control points within the coincidence distance, refused
// before the solve (wrapped): kSmall1 + polygon + kSmall2 + layer, then kSmallSides + x,y of the
// corner + kSmallOpen + the two sides' lengths joined by kSmallAnd + kSmallSidesTail, or kSmallSide +
// x,y + kSmallOpen + its length + kSmallSideTail; then the least distance + kSmall3 + the coincidence
// distance + kSmall4.
inline constexpr const char* kSmall1 = "+++ZONE POLYGON ";
inline constexpr const char* kSmall2 = " OF LAYER ";
inline constexpr const char* kSmallSides = ": ITS SIDES MEETING AT ";
inline constexpr const char* kSmallSide = ": ITS SIDE AT ";
inline constexpr const char* kSmallOpen = " (";
inline constexpr const char* kSmallAnd = " AND ";
inline constexpr const char* kSmallSidesTail = " LONG) ARE TOO SHORT FOR THEIR DOUBLETS: THEIR CONTROL POINTS COME ";
inline constexpr const char* kSmallSideTail = " LONG) IS TOO SHORT FOR ITS DOUBLETS: ITS CONTROL POINTS COME ";
inline constexpr const char* kSmall3 = " APART, WITHIN THE COINCIDENCE DISTANCE ";
inline constexpr const char* kSmall4 = " (COIN d); DRAW THE ZONE LARGER OR LEAVE A CORNER OUT; NOT SOLVED+++";
inline constexpr const char* kCoinZones1 = "+++A SIDE OF ZONE POLYGON ";
inline constexpr const char* kCoinZones2 = " AND A SIDE OF ZONE POLYGON ";
inline constexpr const char* kCoinZones3 = " OF LAYER ";
inline constexpr const char* kCoinZones4 = " HAVE CONTROL POINTS ";
inline constexpr const char* kCoinZones5 = " APART AT ";
inline constexpr const char* kCoinZones6 = " (";
inline constexpr const char* kCoinZonesPair = " PAIR";
inline constexpr const char* kCoinZonesPairs = " PAIRS";
inline constexpr const char* kCoinZones7 = " WITHIN THE COINCIDENCE DISTANCE ";
inline constexpr const char* kCoinZones8 =
    "), WHERE THE HEADS OF BOTH SIDES CANNOT BE MET; DRAW THE ONE SIDE ONTO THE OTHER OR FARTHER OFF, "
    "OR LOWER THE DISTANCE (COIN d)+++";
}  // namespace solver_msg

// [SECTION] SolverState / IterationControl
// What the next solve has to do again, and the coincidence-check settings.
struct SolverStateData {
  Lf solutPending = kTrue;     // SOLUT's reference-point solve still has to run
  Lf checkDue = kTrue;         // control points must be tested for coincidence
  Lf conflictFound = kFalse;   // the last coincidence check found a conflict
  double coinDistance = -1.0;  // negative: computed from the window on first use
  double coinFactor = 1e-8;    // factor of the window diagonal that gives the distance
  Lf coinCheckOn = kTrue;      // COIN ON / OFF
  std::int32_t passCount = 0;  // 0 no solution, -1 re-iteration requested, n passes done
  Lf changedSinceSolve = kTrue;  // the model was typed or changed after its last solve or read
  std::int32_t savedPassCount = 0;
  Lf passAborted = kFalse;     // the last pass stopped at a limit
  Lf passRefused = kFalse;     // a family refused the current pass with its own message
  Lf noSolution = kFalse;      // the last solve command ended without a solution (failed or cancelled)
  std::int32_t passEquations = 0;  // unknowns of the last pass that stored its strengths
  std::int32_t passControlPoints = 0;  // control points of the last pass (their positions stay)
  Table1<Lf, kMaxLayers> layerConflict{};                                    // drawn by DrawCoincidentCp
  Table1<std::int32_t, kMaxLayers> conflictCount{};                          // recorded positions per layer
  Table2<std::complex<double>, kCoinPointsPerLayer, kMaxLayers> conflictPoint{};
};
// Tables and settings of solver/solvestate.cpp; lives for the process; SolInit and SolInvalidate
// reset it.
extern SolverStateData SolverState;

struct IterationControlData {
  double accuracy = kDefaultAccuracy;  // required accuracy of the accuracy checks
  std::int32_t passCounter = 0;        // passes since the last reset (the ITERATION number)
  std::int32_t startCounter = 0;       // pass counter at the start of the current command
  std::int32_t maxPasses = -1;         // passes per command; -1 none
};
// Tables and settings of solver/solve.cpp; lives for the process; IterateDefaults resets it.
extern IterationControlData IterationControl;

// [SECTION] Work arrays of a pass
// Everything one pass works in, split from the main menu's arrays.
struct SolverWork {
  double* systemMatrix = nullptr;      // the elimination's triangular store
  std::int32_t maxEquations = 0;       // 2500
  std::int32_t maxControlPoints = 0;   // 10000
  std::int32_t maxBlockRows = 0;       // 5000
  Ref1<double> knownValues;            // one per control point
  Ref1<double> rowBuffer;              // the assembled row; the solution after the last row
  Ref1<double> work1;
  Ref1<double> work2;
  Ref1<std::int32_t> pivotIndex;
  double* storedRows = nullptr;        // rows of the current overspecified block (by rows)
  ControlPointArrays cp;
  RowArrays row;
};

// [SECTION] Solve entries and the assembly pass
// The solve entries, with the main menu's work arrays in its order:
// (arg 1, arg 20, arg 21, arg 4, arg 6, arg 19, args 7 to 18, the solve flag, args 22 to 27).
void RunSolut(double* matrix, std::int32_t& maxEquations, std::int32_t& maxControlPoints, double* work,
              std::int32_t& workLength, std::int32_t* pivotIndex, std::complex<double>* cpPosition,
              std::int32_t* cpLayer, double* cpFactor, double* cpVarelFactor, double* rowCoef, std::int32_t* cpElement,
              std::complex<double>* cpSecondPoint, std::int32_t* cpSecondLayer, double* cpSecondFactor,
              double* cpVarelFactor2, double* rowCoef2, std::int32_t* cpType, Lf& solveFlag, std::int32_t* blockFirstCp,
              std::int32_t* blockFirstEq, double* storedRows, std::int32_t& maxBlockRows, std::int32_t* cpOwnScaling,
              std::int32_t* colPrescaled);
void ITERATE(double* matrix, std::int32_t& maxEquations, std::int32_t& maxControlPoints, double* work,
             std::int32_t& workLength, std::int32_t* pivotIndex, std::complex<double>* cpPosition,
             std::int32_t* cpLayer, double* cpFactor, double* cpVarelFactor, double* rowCoef, std::int32_t* cpElement,
             std::complex<double>* cpSecondPoint, std::int32_t* cpSecondLayer, double* cpSecondFactor,
             double* cpVarelFactor2, double* rowCoef2, std::int32_t* cpType, Lf& solveFlag, std::int32_t* blockFirstCp,
             std::int32_t* blockFirstEq, double* storedRows, std::int32_t& maxBlockRows, std::int32_t* cpOwnScaling,
             std::int32_t* colPrescaled);
// Splits the main menu's arrays into the views of a pass: the solve workspace gives knownValues
// (the first maxControlPoints values) and three equal parts for rowBuffer, work1 and work2.
SolverWork MakeSolverWork(double* matrix, std::int32_t maxEquations, std::int32_t maxControlPoints, double* work,
                          std::int32_t workLength, std::int32_t* pivotIndex, std::complex<double>* cpPosition,
                          std::int32_t* cpLayer, double* cpFactor, double* cpVarelFactor, double* rowCoef,
                          std::int32_t* cpElement, std::complex<double>* cpSecondPoint, std::int32_t* cpSecondLayer,
                          double* cpSecondFactor, double* cpVarelFactor2, double* rowCoef2, std::int32_t* cpType,
                          std::int32_t* blockFirstCp, std::int32_t* blockFirstEq, double* storedRows,
                          std::int32_t maxBlockRows, std::int32_t* cpOwnScaling, std::int32_t* colPrescaled);

void IterateDefaults();
// After a solve command: when the accuracy's question was answered with a command line, that line
// back in CommandLine, parsed, for the menu to run (true); otherwise false and nothing changes.
bool TakeHandedBackLine();
// One pass. failed: TRUE when the driver must give the solution up (a block too large, conflicting
// coinciding points, an inconsistent family phase, a singular or ill-conditioned system); the
// limits set SolverState.passAborted instead.
void SolveSystem(SolverWork& w, Lf& failed);
// After a solve command that leaves a solution: per layer where the aquifer is dry (the potential
// at or below zero) at points of a grid over the control points 1..count and the wells, or at a
// well's screen, one message naming how many points, one of them, and the wells; nothing where
// every point is wet. Layers of variable density are not looked at.
void SayDryAquifer(const ControlPointArrays& cp, std::int32_t count);
// Says the aquitard data that no element of the model reads (kUnread1..).
void SayUnreadAquitards();
// The message that fails a pass whose strengths are not all finite: kNotANumber when one is not a
// number, else kInfinite when one is infinite; nullptr when all are finite.
const char* NonFiniteStrengths(const double* strengths, std::int32_t count);
// The first step of every solve command: the reference-point solve, once after each SolInit, then
// the zone constants and the doublets' preparation from the model as it stands. failed: as
// SolveSystem.
void SOLUT(SolverWork& w, Lf& failed);
// The unknowns of every family but the doublets.
std::int32_t OtherUnknowns();
// The shortest piece a zone side is cut into near an element: the control points at its ends stay
// apart from its neighbours' by more than the coincidence distance.
double LeastZonePiece();

// Threads that build the rows of a pass ahead of the elimination where the families allow it
// (0: the CPUs this process may run on; 1: serially); the rows are the same for every count.
struct SolveRowThreadsData {
  int count = 0;
};
// A setting for the process; nothing resets it.
// Tables and settings of solver/assembly.cpp.
extern SolveRowThreadsData SolveRowThreads;

// Builds row i (1..n) of block k from the family coefficients (factors, second side, diagTerm) into
// a(1..neq+1), the right-hand side from knownValues(i).
void BuildRow(const SolverWork& w, std::int32_t i, std::int32_t k, std::int32_t neq, Ref1<double> a);

// [SECTION] Family phase routines and the protocol table (engine/model/protocol.hpp)

// The protocol's table, filled with the families' routines.
using FamiliesData = FamilyPhases[kFamilyCount];
// Tables and settings of solver/assembly.cpp; lives for the process; no reset touches it (a test may
// put a family of its own into a slot).
extern FamiliesData Families;
// Order of the accuracy checks after a pass, as family numbers: Cu, Ar, Wl, Ls, Db, Va.
inline constexpr int kCheckOrder[6] = {2, 6, 4, 5, 8, 1};
// Phase 1 of the eight families in order; lastOfFamily(f), when given, receives the count after
// family f (1..8).
void CollectControlPoints(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count,
                          ControlPointArrays& cp, std::int32_t& blockTop, std::int32_t* lastOfFamily = nullptr);

// [SECTION] Coincidence check
Lf CoinCheckOn();
void CoinOn();
void CoinOff();
// The coincidence distance, computed from the window while it is -1.
double CoinDistance();
// Before a solve, while the coincidence check is on: the first zone polygon whose own doublets
// (along its sides, one side or two meeting at a corner) have control points within the
// coincidence distance, said once naming it, its layer, the sides and where; its number, or 0.
std::int32_t ReportZonesTooSmall();
// Arguments 7, 8, 9, 10, 13, 14, 15, 16, 18, 12, 22 and 23 of the main menu; TRUE on a conflict.
Lf CheckCoincidentCp(std::complex<double>* cpPosition, std::int32_t* cpLayer, double* cpFactor, double* cpVarelFactor,
                     std::complex<double>* cpSecondPoint, std::int32_t* cpSecondLayer, double* cpSecondFactor,
                     double* cpVarelFactor2, std::int32_t* cpType, std::int32_t* cpElement, std::int32_t* blockFirstCp,
                     std::int32_t* blockFirstEq);
Lf CheckCoincidentCp(ControlPointArrays& cp, std::int32_t maxControlPoints);
void DrawCoincidentCp(std::int32_t layer);

}  // namespace engine
