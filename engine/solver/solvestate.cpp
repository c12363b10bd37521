// The solver state (what the next solve must do again) and the separate solve of the layer
// constants that runs once after each reinitialisation.
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/shell/readers.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/numerics/messages.hpp"
#include "engine/numerics/progress.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/units.hpp"
#include "engine/solver/solver.hpp"

namespace engine {

SolverStateData SolverState;

namespace {

// Work array of SOLUT's elimination: its pivot positions.
Table1<std::int32_t, 2501> SolutPivotPosition;

// The state both resets share.
void ResetCommon() {
  SolverStateData& st = SolverState;
  st.coinFactor = 1e-8;
  st.conflictFound = kFalse;
  st.checkDue = kTrue;
  st.passCount = 0;
  st.changedSinceSolve = kTrue;
}

}  // namespace

void SolInit() {
  SolverState.coinDistance = -1.0;
  SolverState.noSolution = kFalse;
  ResetCommon();
  SolverState.solutPending = kTrue;
  IterateDefaults();
  ZoneConstReset();
}

void SolInvalidate() {
  ResetCommon();
  IterateDefaults();
  ZoneConstReset();
}

Lf SolEndedWithoutSolution() { return SolverState.noSolution; }
void SolMarkSolve(bool solved) {
  SolverState.noSolution = ToLf(!solved);
  if (solved) SolverState.changedSinceSolve = kFalse;
}
void SolMarkRead() { SolverState.changedSinceSolve = kFalse; }
void SolKeepChanged(Lf changed) { SolverState.changedSinceSolve = changed; }
Lf SolChangedSinceSolve() { return SolverState.changedSinceSolve; }

void SolRestartReference() {
  SolInvalidate();
  SolverState.solutPending = kTrue;
}

void CpCheckReset() { SolverState.checkDue = kTrue; }
void SolRefusePass() { SolverState.passRefused = kTrue; }
std::int32_t SolPassCount() { return SolverState.passCount; }
std::int32_t IterationCount() { return IterationControl.passCounter; }
Lf CoinCheckOn() { return SolverState.coinCheckOn; }
void CoinOn() { SolverState.coinCheckOn = kTrue; }
void CoinOff() { SolverState.coinCheckOn = kFalse; }

namespace {

// The reference rows alone, with the other strengths as they are. False after its message; SOLUT
// then stays pending.
bool SolveLayerConstants(SolverWork& w) {
  using namespace solver_msg;
  SolverStateData& st = SolverState;
  st.solutPending = kFalse;
  if (!IsTrue(ZoneConstantsOn())) return true;
  ControlPointArrays& cp = w.cp;
  const std::int32_t layers = LayerCount();
  std::int32_t blockTop = 1;
  cp.blockFirstCp(1) = 1;
  cp.blockFirstEq(1) = 1;
  std::int32_t n = 0;
  RefSetupEquations(1, layers, n, cp, blockTop);
  std::int32_t counter = 0;
  RefKnownVector(layers, w.knownValues, counter, cp);

  MessageLines(1).set(std::string(kSolving) + FmtI(n, 4) + kEquations);
  if (!OutputIsConsole()) {
    const MessageLine line = MessageLines(1);
    TermIo(2, 1);
    MessageLines(1) = line;
  }
  TermIo(4, 1);

  Lf stop = kFalse;
  for (std::int32_t i = 1; i <= n; ++i) {
    std::int32_t rowLength = 0;
    w.row.diagTerm = 0.0;
    RefMatrixRow(layers, i, rowLength, cp, w.row);
    if (rowLength != n) {
      ProgressEnd(stop);
      Say(3, kRowLength);
      st.solutPending = kTrue;
      return false;
    }
    BuildRow(w, i, 1, n, w.rowBuffer);
    const std::int32_t status = GaussElimStatus(w.systemMatrix, n, w.rowBuffer.at(1), i, w.pivotIndex.at(1),
                                                w.work1.at(1), SolutPivotPosition.at(1));
    if (status != kGaussElimOk) {
      ProgressEnd(stop);
      Say(3, status == kGaussElimSingular ? numtext::kSingularSystem : numtext::kIllConditioned);
      st.solutPending = kTrue;
      return false;
    }
    ProgressStep(kProgressMarksPerLine);
  }
  ProgressEnd(stop);
  counter = 0;
  RefStoreSolution(layers, w.rowBuffer, counter);
  if (counter != n) {
    Say(3, kSubstitution);
    st.solutPending = kTrue;
    return false;
  }
  return true;
}

}  // namespace

// Once after each reinitialisation, the reference rows alone (zone constants on); at every solve
// command, the zone constants and the doublets' preparation from the model as it stands, since
// elements, zones and properties typed after a solve change them without a reinitialisation. Both
// are cheap beside a pass and give the same values for an unchanged model. A failure keeps SOLUT
// pending so that the next solve command tries again.
void SOLUT(SolverWork& w, Lf& failed) {
  // A layer or zone without heads, zone sides past the doublet table, zones that overlap, doublets
  // along one another, a zone too small for its doublets, or a line sink without length: nothing is solved and the strengths stay as they were.
  if (ReportLayerWithoutHeads(LayerCount()) != 0 || DbReportLeftOut() != 0 ||
      ReportOverlappingZones(LayerCount()) != 0 || DbReportAlongOneAnother() != 0 || ReportZonesTooSmall() != 0 ||
      LsReportUntakable() != 0) {
    failed = kTrue;
    return;
  }
  if (IsTrue(SolverState.solutPending) && !SolveLayerConstants(w)) {
    failed = kTrue;
    return;
  }
  ComputeZoneConstants();
  // The zone sides cut near the elements as they now stand (a table passed is said and the solve
  // goes on with the sides cut as far as the tables hold). The places an earlier command's side
  // check asked for are forgotten: a solve command gives the same whatever was solved before.
  AqForgetZoneCuts();
  AqCutZoneDoublets(w.maxEquations - OtherUnknowns(), LeastZonePiece());
  DbPrepare();
}

}  // namespace engine
