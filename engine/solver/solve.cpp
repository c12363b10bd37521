// The solve commands' two routines: RunSolut (the pending reference solve) and ITERATE (the
// command's accuracy and pass limit, the passes, the accuracy checks and the transient save).
//
// Index:
//   [SECTION] Work arrays
//   [SECTION] Parameters
//   [SECTION] Transient save
//   [SECTION] RunSolut / ITERATE
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/units.hpp"
#include "engine/solver/solver.hpp"

namespace engine {

IterationControlData IterationControl;

namespace {

constexpr int kDoubletSlot = 7;  // the doublets' entry of the family table
constexpr std::int32_t kSideRefinements = 4;  // times a solve command cuts missing zone sides finer

struct SolveCommandData {
  bool solutFailed = false;  // a failed SOLUT of the current command: the passes are not run
  // A command line read where the accuracy was asked: it runs after the solve command, whose
  // further steps take the accuracy without asking again.
  bool lineHandedBack = false;
  CommandLineData handedBack;
};
// Tables and settings; lives for the process; set by SOLUT and by the accuracy's question, cleared
// when the next passes are refused and when the main menu takes the line back.
SolveCommandData SolveCommand;

// On the message channel when the output channel is not the console, and always on the output channel.
void Announce(const std::string& text) {
  if (!OutputIsConsole()) Say(2, text);
  Say(4, text);
}

void ReportAborted() {
  MessageLines(1).set(solver_msg::kAborted1);
  MessageLines(2).set(solver_msg::kAborted2);
  TermIo(3, 2);
}

// Share of the largest strength within which a pass leaves every strength as it was.
constexpr double kUnchangedShare = 1e-6;

// The strengths of the pass just ended (the solution in the row buffer) equal those of the pass
// before within kUnchangedShare; previous then holds them.
bool PassChangedNothing(std::vector<double>& previous, const SolverWork& w) {
  const std::int32_t n = SolverState.passEquations;
  if (n < 1 || n > w.rowBuffer.n) {
    previous.clear();
    return false;
  }
  const double* x = &w.rowBuffer(1);
  bool same = previous.size() == static_cast<std::size_t>(n);
  double largest = 0.0, change = 0.0;
  for (std::int32_t j = 0; j < n; ++j) {
    largest = std::max(largest, std::abs(x[j]));
    if (same) change = std::max(change, std::abs(x[j] - previous[static_cast<std::size_t>(j)]));
  }
  previous.assign(x, x + n);
  return same && change <= kUnchangedShare * largest;
}

void ClearParserFlags() {
  ParserState.missing = kFalse;
  ParserState.illegal = kFalse;
}

// [SECTION] Parameters
// Reads the accuracy (word 2, or word 1 of an answer line) and the optional maximum after it; without
// one the maximum is SOLV's, whatever the commands before set.
// False (with the message) on an illegal or missing value. An answer that begins with a letter is
// a command, not an accuracy: the default accuracy is taken and the line is handed back to run next.
bool ReadIterationParameters() {
  IterationControlData& ic = IterationControl;
  std::int32_t next = 3;
  double typed = 0.0;
  if (WordCount() >= 2) {
    typed = GetDble(2);
  } else {
    if (SolveCommand.lineHandedBack) return true;  // a later time step of the same command
    do {
      MessageLines(1).set(solver_msg::kAskAccuracy1);
      MessageLines(2).set(solver_msg::kAskAccuracy2);
      TermIo(2, 2);
      TermIo(1, 1);
      ParseLine();
      if (IsTrue(ExitRequested())) return false;
    } while (IsTrue(ParserState.empty) || WordCount() < 1);
    if (IsLetter(FirstCharOfWord1())) {
      SolveCommand.lineHandedBack = true;
      SolveCommand.handedBack = CommandLine;
      ic.accuracy = kDefaultAccuracy;
      ic.maxPasses = kSolvPasses;
      Say(2, solver_msg::kAccuracyNotGiven);
      return true;
    }
    typed = GetDble(1);
    next = 2;
  }
  std::int32_t maximum = kSolvPasses;
  if (!IsTrue(ParserState.illegal) && WordCount() >= next) maximum = GetInt(next);
  if (IsTrue(ParserState.illegal) || IsTrue(ParserState.missing)) {
    Say(3, solver_msg::kIterateIllegal);
    ClearParserFlags();
    return false;
  }
  // An answer line is read as a row of its two numbers (a decimal comma, a number too many refuse it;
  // so does "0,001", which reads as 0.001 or as 0 and 1).
  if (next == 2 && (OwnLineDecimalComma(2, 1) || DataLineSlips(2))) {
    ClearParserFlags();
    return false;
  }
  ic.maxPasses = maximum;
  ic.accuracy = typed > 0.0 ? typed : kDefaultAccuracy;
  return true;
}

// [SECTION] Transient save
// The step number right-justified in three characters, blanks as "_".
std::string StepSuffix(std::int32_t step) {
  std::string s = FmtI(step, 3);
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

// The step file is written under a staging name and takes its name only when the whole body is on
// disk, so that a failed save leaves an existing step file of that name as it was.
void SaveTransientStep() {
  std::int32_t length = 0;
  Text<kTimeFileNameLength> base;
  TimeFileName(length, base);
  const std::string name = std::string(base.sub(1, static_cast<std::size_t>(std::max(length, 0)))) + "." +
                           StepSuffix(CurrentStep());
  CommandLine.stringParameter.set(Text<256>(name).trimmed());

  std::int32_t status = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  if (unit == 0 || status != 0) {
    Say(3, solver_msg::kTransientSave);
    return;
  }
  CrFileQuiet(unit, 1, status, 0);
  if (status != 0) {
    Say(3, solver_msg::kTransientSave);
    std::int32_t ignored = 0;
    FreeTempUnit(unit, 2, ignored);
    return;
  }
  SyncFromGui();
  char mode = ')';
  std::int32_t u = unit;
  BlkFill(mode, u, status);
  if (status == 0) RestartIo(mode, u, status);
  if (status == 0) WindowRecords(mode, u, status);
  std::int32_t flush = 0;
  BlkFlush(mode, u, flush);
  const bool written = (status == 0 || status == 101 || status == 102) && flush == 0;
  std::int32_t closed = 0;
  FreeTempUnit(unit, written ? 1 : 2, closed);
  if (written && closed == 0) return;
  SayFileError(solver_msg::kTransientSave, !written ? (flush != 0 ? flush : status) : closed);
}

}  // namespace

// [SECTION] Work arrays
SolverWork MakeSolverWork(double* matrix, std::int32_t maxEquations, std::int32_t maxControlPoints, double* work,
                          std::int32_t workLength, std::int32_t* pivotIndex, std::complex<double>* cpPosition,
                          std::int32_t* cpLayer, double* cpFactor, double* cpVarelFactor, double* rowCoef,
                          std::int32_t* cpElement, std::complex<double>* cpSecondPoint, std::int32_t* cpSecondLayer,
                          double* cpSecondFactor, double* cpVarelFactor2, double* rowCoef2, std::int32_t* cpType,
                          std::int32_t* blockFirstCp, std::int32_t* blockFirstEq, double* storedRows,
                          std::int32_t maxBlockRows, std::int32_t* cpOwnScaling, std::int32_t* colPrescaled) {
  const long ncp = maxControlPoints;
  const long part = (workLength - maxControlPoints) / 3;  // 2501 for 17503 and 10000
  const long neq1 = maxEquations + 1;
  SolverWork w;
  w.systemMatrix = matrix;
  w.maxEquations = maxEquations;
  w.maxControlPoints = maxControlPoints;
  w.maxBlockRows = maxBlockRows;
  w.knownValues = {work, ncp};
  w.rowBuffer = {work + ncp, part};
  w.work1 = {work + ncp + part, part};
  w.work2 = {work + ncp + 2 * part, part};
  w.pivotIndex = {pivotIndex, neq1};
  w.storedRows = storedRows;
  w.cp = ControlPointArrays{{cpPosition, ncp},     {cpLayer, ncp},       {cpFactor, ncp},      {cpVarelFactor, ncp},
                            {cpElement, ncp},      {cpSecondPoint, ncp}, {cpSecondLayer, ncp}, {cpSecondFactor, ncp},
                            {cpVarelFactor2, ncp}, {cpType, ncp},        {cpOwnScaling, ncp},  {blockFirstCp, neq1},
                            {blockFirstEq, neq1}};
  w.row.rowCoef = {rowCoef, neq1};
  w.row.rowCoef2 = {rowCoef2, neq1};
  w.row.colPrescaled = {colPrescaled, neq1};
  w.row.diagTerm = 0.0;
  return w;
}

bool TakeHandedBackLine() {
  if (!SolveCommand.lineHandedBack) return false;
  SolveCommand.lineHandedBack = false;
  CommandLine = SolveCommand.handedBack;
  ParseLine();
  return true;
}

void IterateDefaults() {
  IterationControl.accuracy = kDefaultAccuracy;
  IterationControl.passCounter = 0;
  IterationControl.maxPasses = -1;
}

// [SECTION] RunSolut / ITERATE
void RunSolut(double* matrix, std::int32_t& maxEquations, std::int32_t& maxControlPoints, double* work,
              std::int32_t& workLength, std::int32_t* pivotIndex, std::complex<double>* cpPosition,
              std::int32_t* cpLayer, double* cpFactor, double* cpVarelFactor, double* rowCoef, std::int32_t* cpElement,
              std::complex<double>* cpSecondPoint, std::int32_t* cpSecondLayer, double* cpSecondFactor,
              double* cpVarelFactor2, double* rowCoef2, std::int32_t* cpType, Lf&, std::int32_t* blockFirstCp,
              std::int32_t* blockFirstEq, double* storedRows, std::int32_t& maxBlockRows, std::int32_t* cpOwnScaling,
              std::int32_t* colPrescaled) {
  SettleModelOrigin();
  SolverWork w = MakeSolverWork(matrix, maxEquations, maxControlPoints, work, workLength, pivotIndex, cpPosition,
                                cpLayer, cpFactor, cpVarelFactor, rowCoef, cpElement, cpSecondPoint, cpSecondLayer,
                                cpSecondFactor, cpVarelFactor2, rowCoef2, cpType, blockFirstCp, blockFirstEq,
                                storedRows, maxBlockRows, cpOwnScaling, colPrescaled);
  Lf failed = kFalse;
  SOLUT(w, failed);
  SolveCommand.solutFailed = IsTrue(failed);
}

void ITERATE(double* matrix, std::int32_t& maxEquations, std::int32_t& maxControlPoints, double* work,
             std::int32_t& workLength, std::int32_t* pivotIndex, std::complex<double>* cpPosition,
             std::int32_t* cpLayer, double* cpFactor, double* cpVarelFactor, double* rowCoef, std::int32_t* cpElement,
             std::complex<double>* cpSecondPoint, std::int32_t* cpSecondLayer, double* cpSecondFactor,
             double* cpVarelFactor2, double* rowCoef2, std::int32_t* cpType, Lf& solveFlag, std::int32_t* blockFirstCp,
             std::int32_t* blockFirstEq, double* storedRows, std::int32_t& maxBlockRows, std::int32_t* cpOwnScaling,
             std::int32_t* colPrescaled) {
  SolverWork w = MakeSolverWork(matrix, maxEquations, maxControlPoints, work, workLength, pivotIndex, cpPosition,
                                cpLayer, cpFactor, cpVarelFactor, rowCoef, cpElement, cpSecondPoint, cpSecondLayer,
                                cpSecondFactor, cpVarelFactor2, rowCoef2, cpType, blockFirstCp, blockFirstEq,
                                storedRows, maxBlockRows, cpOwnScaling, colPrescaled);
  IterationControlData& ic = IterationControl;
  SolverStateData& st = SolverState;

  // A failed reference solve of this command gives the command up.
  if (SolveCommand.solutFailed) {
    SolveCommand.solutFailed = false;
    ReportAborted();
    st.passCount = 0;
    SolMarkSolve(false);
    return;
  }

  ic.startCounter = ic.passCounter;
  if (IsTrue(ParserState.illegal)) {
    Say(3, solver_msg::kIterateIllegal);
    ClearParserFlags();
    return;
  }
  if (IsTrue(solveFlag)) {
    ic.maxPasses = kSolvPasses;
  } else if (!ReadIterationParameters()) {
    return;
  }

  const std::int32_t layers = LayerCount();
  std::vector<double> previousStrengths;  // of the command's last pass
  std::int32_t refinements = 0;           // times the zone sides were cut finer where they missed
  for (;;) {
    if (st.passCount == 0) {
      ic.passCounter = 0;
      ic.startCounter = 0;
    }
    ++ic.passCounter;
    Announce(std::string(solver_msg::kIteration) + FmtI(ic.passCounter, 4));

    if (st.passCount == -1) {
      std::int32_t count = 0, blockTop = 1;
      w.cp.blockFirstCp(1) = 1;
      w.cp.blockFirstEq(1) = 1;
      Families[kDoubletSlot].setup(1, layers, count, w.cp, blockTop);
      Lf dbConverged = kFalse;
      Families[kDoubletSlot].check(dbConverged, ic.accuracy);
    }

    Lf failed = kFalse;
    SolveSystem(w, failed);
    SolMarkSolve(!IsTrue(st.passAborted) && !IsTrue(failed));
    if (IsTrue(st.passAborted)) return;
    if (IsTrue(failed)) {
      ReportAborted();
      st.passCount = 0;
      return;
    }
    st.passCount = st.passCount == -1 ? 1 : st.passCount + 1;
    // Before the multi-resistance and measured-head solves reuse the row buffer.
    const bool unchanged = PassChangedNothing(previousStrengths, w);

    for (std::int32_t layer = 1; layer <= layers; ++layer) {
      for (std::int32_t side = 1; side <= 2; ++side) {
        std::int32_t s1 = 0, s2 = 0;
        AtSolveMRes(layer, side, w.maxEquations, w.systemMatrix, w.knownValues.at(1), w.rowBuffer.at(1),
                    w.work1.at(1), w.pivotIndex.at(1), s1, s2);
        AtSolveMHead(layer, side, w.maxEquations, w.systemMatrix, w.knownValues.at(1), w.rowBuffer.at(1),
                     w.work1.at(1), w.pivotIndex.at(1), s1, s2);
      }
    }

    bool converged = true;
    for (const int f : kCheckOrder) {
      Lf ok = kFalse;
      Families[f - 1].check(ok, ic.accuracy);
      converged = converged && IsTrue(ok);
    }
    const std::int32_t passes = ic.passCounter - ic.startCounter;
    const bool limited = ic.maxPasses > 0;
    const bool atLimit = (limited && passes >= ic.maxPasses) || (!limited && passes >= kIterationHardCap);
    if (!converged && !unchanged && !atLimit) continue;
    // The zone sides between their control points and beside the elements decide too. Where they
    // miss, the sides are cut finer there and solved again, a few times; further passes with the
    // same doublets would not mend it.
    DbSideMisses misses = DbFindSideMisses(ic.accuracy);
    if (!misses.zones.empty() && refinements < kSideRefinements && AqAskZoneCuts(misses.places)) {
      if (AqCutZoneDoublets(w.maxEquations - OtherUnknowns(), LeastZonePiece())) {
        ++refinements;
        DbPrepare();
        previousStrengths.clear();
        ic.startCounter = ic.passCounter;
        continue;
      }
      refinements = kSideRefinements;  // the tables hold no finer cut (said)
    }
    if (converged) {
      DbSaySideMisses(misses, ic.accuracy);
      break;
    }
    // Further passes would repeat this one: the accuracy asked lies below what the conditions reach,
    // unless the zone sides miss their own conditions (then those are said instead).
    if (unchanged) {
      if (misses.zones.empty()) {
        MessageLines(1).set(solver_msg::kNoChange1);
        MessageLines(2).set(solver_msg::kNoChange2);
        TermIo(2, 2);
      }
      DbSaySideMisses(misses, ic.accuracy);
      SayDryAquifer(w.cp, st.passControlPoints);
      return;
    }
    Say(2, Joined({solver_msg::kMaxIterations1, solver_msg::kMaxIterations2}));
    DbSaySideMisses(misses, ic.accuracy);
    SayDryAquifer(w.cp, st.passControlPoints);
    return;
  }

  SayDryAquifer(w.cp, st.passControlPoints);
  if (IsTrue(TimeAdvanced())) SaveTransientStep();
}

}  // namespace engine
