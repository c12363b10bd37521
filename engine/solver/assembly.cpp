// One assembly pass: the counts of the families, their control points and blocks, the quick
// coincidence test, the known values, the rows (exact blocks straight into the row-wise
// elimination, overspecified blocks through their normal equations) and the stored strengths.
//
// Index:
//   [SECTION] Family table
//   [SECTION] Messages
//   [SECTION] Rows
//   [SECTION] Rows on threads
//   [SECTION] Quick coincidence test
//   [SECTION] SolveSystem
#include <algorithm>
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/modelstate.hpp"
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/pointmarks.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/headpoints.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/numerics/messages.hpp"
#include "engine/numerics/progress.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/units.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/solver/solver.hpp"
#include "engine/varel/varel.hpp"

namespace engine {

// [SECTION] Family table
FamiliesData Families = {
    {VaSetupEquations, VaKnownVector, VaMatrixRow, VaStoreSolution, VaCheckAccuracy},
    {CuSetupEquations, CuKnownVector, CuMatrixRow, CuStoreSolution, CuCheckAccuracy},
    {RefSetupEquations, RefKnownVector, RefMatrixRow, RefStoreSolution, nullptr},
    {WlSetupEquations, WlKnownVector, WlMatrixRow, WlStoreSolution, WlCheckAccuracy},
    {LsSetupEquations, LsKnownVector, LsMatrixRow, LsStoreSolution, LsCheckAccuracy},
    {ArSetupEquations, ArKnownVector, ArMatrixRow, ArStoreSolution, ArCheckAccuracy},
    {DRPZC, DrKnownVector, DrMatrixRow, DrStoreSolution, nullptr},
    {DbSetupEquations, DbKnownVector, DbMatrixRow, DbStoreSolution, DbCheckAccuracy},
};

void CollectControlPoints(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count,
                          ControlPointArrays& cp, std::int32_t& blockTop, std::int32_t* lastOfFamily) {
  for (int f = 0; f < kFamilyCount; ++f) {
    Families[f].setup(firstLayer, lastLayer, count, cp, blockTop);
    if (lastOfFamily != nullptr) lastOfFamily[f] = count;
  }
}

namespace {

// Pivot positions of the elimination (its second integer work array).
Table1<std::int32_t, 2501> PivotPosition;

// [SECTION] Messages
void SayTwoLines(std::int32_t channel, const std::string& a, const std::string& b) {
  MessageLines(1).set(a);
  MessageLines(2).set(b);
  TermIo(channel, 2);
}

void EquationLimit(std::int32_t n, std::int32_t max) {
  using namespace solver_msg;
  SayTwoLines(3, Joined({kEqLimit1, kEqLimit2}), Joined({kEqLimit3, FmtI(n, 6), kLimitMax, FmtI(max, 6), kLimitEnd}));
}

// [SECTION] Quick coincidence test
// TRUE when any two of points 1..count lie within distance d of each other (<= d counts).
bool AnyPairWithin(const ControlPointArrays& cp, std::int32_t count, double d) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i + 1;
  std::sort(order.begin(), order.end(),
            [&](std::int32_t a, std::int32_t b) { return cp.cpPosition(a).real() < cp.cpPosition(b).real(); });
  for (std::size_t a = 0; a < order.size(); ++a) {
    const std::complex<double> za = cp.cpPosition(order[a]);
    for (std::size_t b = a + 1; b < order.size(); ++b) {
      const std::complex<double> zb = cp.cpPosition(order[b]);
      if (zb.real() - za.real() > d) break;
      if (std::abs(zb - za) <= d) return true;
    }
  }
  return false;
}

// Ends the progress line of a pass.
void EndProgress() {
  Lf stop = kFalse;
  ProgressEnd(stop);
}

// Hands row (1..n) to the elimination; on a singular or ill-conditioned system reports it and
// returns false.
bool Eliminate(SolverWork& w, std::int32_t n, std::int32_t rowNumber) {
  const std::int32_t status = GaussElimStatus(w.systemMatrix, n, w.rowBuffer.at(1), rowNumber, w.pivotIndex.at(1),
                                              w.work1.at(1), PivotPosition.at(1));
  if (status == kGaussElimOk) return true;
  EndProgress();
  Say(3, status == kGaussElimSingular ? numtext::kSingularSystem : numtext::kIllConditioned);
  return false;
}

}  // namespace

// [SECTION] Rows
void BuildRow(const SolverWork& w, std::int32_t i, std::int32_t k, std::int32_t neq, Ref1<double> a) {
  const ControlPointArrays& cp = w.cp;
  const RowArrays& r = w.row;
  const bool own = IsTrue(cp.cpOwnScaling(i));
  const double f = cp.cpFactor(i);
  for (std::int32_t j = 1; j <= neq; ++j) a(j) = (own && IsTrue(r.colPrescaled(j))) ? r.rowCoef(j) : f * r.rowCoef(j);
  if (cp.cpType(i) < 0) {
    const double f2 = cp.cpSecondFactor(i);
    for (std::int32_t j = 1; j <= neq; ++j) a(j) = a(j) - f2 * r.rowCoef2(j);
  }
  // The row's own column of its block; an overspecified block has none for its extra rows.
  const std::int32_t col = cp.blockFirstEq(k) + (i - cp.blockFirstCp(k));
  if (col < cp.blockFirstEq(k + 1)) a(col) = a(col) + r.diagTerm;
  a(neq + 1) = w.knownValues(i);
}

// [SECTION] Rows on threads
SolveRowThreadsData SolveRowThreads;

namespace {

constexpr std::int32_t kRowsPerChunk = 256;   // rows built ahead of the elimination at a time
constexpr std::int32_t kRowsPerThread = 32;   // rows a thread takes at a time
constexpr std::int32_t kThreadedRowsMin = 512;  // fewer control points: the rows are built serially

// True when every family's row of the pass only reads tables and the pass's constants, and writes
// only its row and its own point's slots: unknowns of wells, head line sinks and reference points
// alone (a resistance line sink's row evaluates the field and advances its previous head).
bool RowsMayRunOnThreads(std::int32_t others) {
  if (others != 0) return false;
  const LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t l = 1; l <= kMaxLayers; ++l) {
    if (a.lsKindCount(kLsResistance, l) != 0 || a.lsKindCount(kLsMultiResistance, l) != 0) return false;
  }
  return true;
}

// Rows first..last (control points) of an exact system, assembled by BuildRow, built ahead of the
// elimination: each row whole by one thread, so that every row is the serial one bit for bit.
struct RowsAheadData {
  std::int32_t first = 1, last = 0;
  std::vector<double> rows;           // (last - first + 1) rows of neq + 1 values
  std::vector<std::int32_t> lengths;  // each row's length as the families gave it
};
// Work storage of the row phase: lives for the process, refilled chunk by chunk in every pass.
RowsAheadData RowsAhead;

void BuildChunk(const SolverWork& w, std::int32_t first, std::int32_t last, std::int32_t neq, std::int32_t layers,
                std::int32_t blockTop, int threads, RowsAheadData& chunk) {
  const std::int32_t rows = last - first + 1;
  const long stride = neq + 1;
  chunk.first = first;
  chunk.last = last;
  chunk.rows.resize(static_cast<std::size_t>(rows * stride));
  chunk.lengths.assign(static_cast<std::size_t>(rows), 0);
  std::atomic<std::int32_t> next{first};
  auto run = [&] {
    std::vector<double> coef(static_cast<std::size_t>(stride)), coef2(coef.size());
    std::vector<Lf> prescaled(coef.size());
    SolverWork local = w;
    local.row.rowCoef = {coef.data(), static_cast<std::int32_t>(stride)};
    local.row.rowCoef2 = {coef2.data(), static_cast<std::int32_t>(stride)};
    local.row.colPrescaled = {prescaled.data(), static_cast<std::int32_t>(stride)};
    const ControlPointArrays& cp = w.cp;
    for (;;) {
      const std::int32_t from = next.fetch_add(kRowsPerThread);
      if (from > last) return;
      const std::int32_t to = std::min(last, from + kRowsPerThread - 1);
      std::int32_t k = 1;
      for (std::int32_t i = from; i <= to; ++i) {
        while (k + 1 < blockTop && i >= cp.blockFirstCp(k + 1)) ++k;
        std::int32_t length = 0;
        local.row.diagTerm = 0.0;
        for (const FamilyPhases& f : Families) f.row(layers, i, length, local.cp, local.row);
        chunk.lengths[static_cast<std::size_t>(i - first)] = length;
        if (length == neq) BuildRow(local, i, k, neq, {chunk.rows.data() + (i - first) * stride, stride});
      }
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (std::thread& t : pool) t.join();
}

}  // namespace

// [SECTION] SolveSystem
namespace {

// 1. Counts: the families' unknowns on the output channel. False when they cannot fit (the pass is
// aborted, nothing set up). others: the unknowns of all but wells, line sinks and reference points.
bool CountUnknowns(const SolverWork& w, std::int32_t& others) {
  using namespace solver_msg;
  const std::int32_t nWl = WlNumEquations(), nLs = LsNumEquations(), nAr = ArNumEquations();
  const std::int32_t nDr = DrNumEquations(), nDb = DbNumEquations(), nCu = CuNumEquations();
  const std::int32_t nVa = MlTotalEquations(), nRf = RfNumEquations();
  MessageLines(1).set(std::string(kCountLine1) + FmtI(nWl, 6) + FmtI(nLs, 6) + FmtI(nAr, 6));
  MessageLines(2).set(std::string(kCountLine2) + FmtI(nDr, 6) + FmtI(nDb, 6) + FmtI(nCu, 6));
  MessageLines(3).set(std::string(kCountLine3) + FmtI(nVa, 6) + FmtI(nRf, 6));
  TermIo(4, 3);
  others = nAr + nDr + nDb + nCu + nVa;
  // Every family's unknowns, the varels' among them: nothing is set up for a pass that cannot fit.
  const std::int32_t counted = nWl + nLs + nAr + nDr + nDb + nCu + nVa + nRf;
  if (counted > w.maxEquations) {
    EquationLimit(counted, w.maxEquations);
    SolverState.passAborted = kTrue;
    return false;
  }
  return true;
}

// 2. Storage varels, layer by layer. False when a storage system could not be solved (reported
// there): the pass is given up.
bool SolveStorageVarels(SolverWork& w, std::int32_t layers) {
  for (std::int32_t layer = 1; layer <= layers; ++layer) {
    std::int32_t status = 0;
    MlSolveStorage(layer, w.maxEquations, w.systemMatrix, w.rowBuffer.at(1), w.work2.at(1), w.work1.at(1),
                   w.pivotIndex.at(1), status);
    if (status == 2) return false;
  }
  return true;
}

// 3. Control points and blocks of the eight families.
void CollectPoints(ControlPointArrays& cp, std::int32_t layers, std::int32_t& count, std::int32_t& blockTop) {
  count = 0;
  blockTop = 1;
  cp.blockFirstCp(1) = 1;
  cp.blockFirstEq(1) = 1;
  CollectControlPoints(1, layers, count, cp, blockTop);
  // A model read from a file without an origin record may hold map coordinates in single precision.
  for (std::int32_t i = 1; i <= std::min<std::int64_t>(count, cp.cpPosition.n); ++i) WarnIfFarFromOrigin(cp.cpPosition(i));
}

// 4. Limits of the points and blocks. False when one is broken: the message is written and the pass
// aborted, or (an overspecified block too large) failed set.
bool WithinLimits(const SolverWork& w, std::int32_t count, std::int32_t blockTop, Lf& failed) {
  using namespace solver_msg;
  const ControlPointArrays& cp = w.cp;
  SolverStateData& st = SolverState;
  if (count > w.maxControlPoints) {
    SayTwoLines(3, Joined({kCpLimit1, kCpLimit2}),
                Joined({kCpLimit3, FmtI(count, 6), kLimitMax, FmtI(w.maxControlPoints, 6), kLimitEnd}));
    st.passAborted = kTrue;
    return false;
  }
  if (blockTop > cp.blockFirstCp.n || blockTop > cp.blockFirstEq.n) {
    Say(3, std::string(kBlockLimit) + FmtI(blockTop - 1, 6) + kLimitMax + FmtI(cp.blockFirstCp.n - 1, 6) + kLimitEnd);
    st.passAborted = kTrue;
    return false;
  }
  for (std::int32_t k = 1; k < blockTop; ++k) {
    const std::int32_t points = cp.blockFirstCp(k + 1) - cp.blockFirstCp(k);
    const std::int32_t unknowns = cp.blockFirstEq(k + 1) - cp.blockFirstEq(k);
    if (points < unknowns) {
      Say(3, kUnderspecified);
      st.passAborted = kTrue;
      return false;
    }
    if (points > unknowns && points > w.maxBlockRows) {
      Say(3, Joined({kOverspec1, kOverspec2, FmtI(w.maxBlockRows, 6)}));
      failed = kTrue;
      return false;
    }
  }
  return true;
}

// What the coincidence check of step 5 found.
enum class Coincidence { kNone, kCleared, kConflict };

// 5. Coincidence, when due and some points lie close: kConflict after its message; kCleared when
// the check passed (it reuses the arrays, so the points are collected again); kNone otherwise.
Coincidence CheckCoincidence(SolverWork& w, std::int32_t count) {
  using namespace solver_msg;
  const SolverStateData& st = SolverState;
  if (!(IsTrue(st.checkDue) || IsTrue(st.conflictFound))) return Coincidence::kNone;
  if (!AnyPairWithin(w.cp, count, CoinDistance())) return Coincidence::kNone;
  if (IsTrue(CheckCoincidentCp(w.cp, w.maxControlPoints))) {
    Say(3, Joined({kConflict1, kConflict2}));
    return Coincidence::kConflict;
  }
  return Coincidence::kCleared;
}

// 6. Known values. False when a family refused the pass (it wrote its own message) or the values
// do not match the points.
bool KnownValues(SolverWork& w, std::int32_t layers, std::int32_t count) {
  SolverStateData& st = SolverState;
  std::int32_t counter = 0;
  st.passRefused = kFalse;
  for (const FamilyPhases& f : Families) f.known(layers, w.knownValues, counter, w.cp);
  if (IsTrue(st.passRefused) || counter != count) {
    if (!IsTrue(st.passRefused)) Say(3, solver_msg::kKnownVector);
    st.passRefused = kFalse;
    return false;
  }
  return true;
}

// 7. Announcement, and the equation limit from the block tables. False (pass aborted) beyond it.
bool Announce(const SolverWork& w, std::int32_t neq) {
  using namespace solver_msg;
  MessageLines(1).set(std::string(kSolving) + FmtI(neq, 6) + kEquations);
  if (!OutputIsConsole()) {
    const MessageLine line = MessageLines(1);
    TermIo(2, 1);
    MessageLines(1) = line;
  }
  TermIo(4, 1);
  if (neq > w.maxEquations) {
    EquationLimit(neq, w.maxEquations);
    SolverState.passAborted = kTrue;
    return false;
  }
  return true;
}

// The normal equations of an overspecified block (its rows stored from the block's first point):
// one equation per unknown of the block, eliminated in turn. False when an elimination fails.
bool EliminateNormalEquations(SolverWork& w, std::int32_t rows, std::int32_t eqFirst, std::int32_t eqNext,
                              std::int32_t neq, std::int32_t& rowNumber) {
  const long stride = neq + 1;
  for (std::int32_t c = eqFirst; c < eqNext; ++c) {
    for (long j = 1; j <= stride; ++j) w.rowBuffer(j) = 0.0;
    for (std::int32_t r = 0; r < rows; ++r) {
      const double* s = w.storedRows + r * stride;
      const double src = s[c - 1];
      for (long j = 0; j < stride; ++j) w.rowBuffer.p[j] += src * s[j];
    }
    if (!Eliminate(w, neq, ++rowNumber)) return false;
    ProgressStep(kProgressMarksPerLine);
  }
  return true;
}

// 8. Rows: exact blocks straight into the elimination, overspecified blocks through their normal
// equations. Where the families allow it and every block is exact, the rows are built ahead on
// several threads, a chunk at a time, and eliminated in order here. False when a row has the wrong
// length (after its message) or an elimination fails.
bool AssembleRows(SolverWork& w, std::int32_t layers, std::int32_t count, std::int32_t blockTop, std::int32_t neq,
                  std::int32_t others) {
  ControlPointArrays& cp = w.cp;
  const long stride = neq + 1;  // stored rows, one after the other
  bool allExact = true;
  for (std::int32_t b = 1; b < blockTop; ++b) {
    allExact = allExact && cp.blockFirstCp(b + 1) - cp.blockFirstCp(b) == cp.blockFirstEq(b + 1) - cp.blockFirstEq(b);
  }
  const int threads = count >= kThreadedRowsMin ? FieldThreadCount(SolveRowThreads.count) : 1;
  const bool ahead = threads > 1 && allExact && RowsMayRunOnThreads(others);
  RowsAheadData& chunk = RowsAhead;
  chunk.first = 1;
  chunk.last = 0;
  std::int32_t rowNumber = 0;
  std::int32_t k = 1;
  for (std::int32_t i = 1; i <= count; ++i) {
    while (k + 1 < blockTop && i >= cp.blockFirstCp(k + 1)) ++k;
    std::int32_t rowLength = 0;
    w.row.diagTerm = 0.0;
    BnMarkControlPoint(cp.cpPosition(i));
    // The last row is built here, so that the row arrays end as after a serial pass.
    const bool fromChunk = ahead && i < count;
    if (fromChunk) {
      if (i > chunk.last) {
        BuildChunk(w, i, std::min(count - 1, i + kRowsPerChunk - 1), neq, layers, blockTop, threads, chunk);
      }
      rowLength = chunk.lengths[static_cast<std::size_t>(i - chunk.first)];
    } else {
      for (const FamilyPhases& f : Families) f.row(layers, i, rowLength, cp, w.row);
    }
    BnClearControlPoint();
    if (rowLength != neq) {
      EndProgress();
      Say(3, solver_msg::kRowLength);
      return false;
    }
    const std::int32_t first = cp.blockFirstCp(k), next = cp.blockFirstCp(k + 1);
    const std::int32_t eqFirst = cp.blockFirstEq(k), eqNext = cp.blockFirstEq(k + 1);
    if (fromChunk) {
      const double* built = chunk.rows.data() + (i - chunk.first) * stride;
      std::copy(built, built + stride, w.rowBuffer.at(1));
    } else if (next - first == eqNext - eqFirst) {
      BuildRow(w, i, k, neq, w.rowBuffer);
    }
    if (next - first == eqNext - eqFirst) {
      if (!Eliminate(w, neq, ++rowNumber)) return false;
      ProgressStep(kProgressMarksPerLine);
      continue;
    }
    // Overspecified block: keep the row; after the block's last point, its normal equations.
    Ref1<double> stored{w.storedRows + (i - first) * stride, stride};
    BuildRow(w, i, k, neq, stored);
    if (i != next - 1) continue;
    if (!EliminateNormalEquations(w, next - first, eqFirst, eqNext, neq, rowNumber)) return false;
  }
  return true;
}

// 10. Strengths back to the families. False when they did not take neq values.
bool StoreStrengths(SolverWork& w, std::int32_t layers, std::int32_t neq) {
  std::int32_t counter = 0;
  for (const FamilyPhases& f : Families) f.store(layers, w.rowBuffer, counter);
  AdvanceModelGeneration();  // new strengths: cached saturated thicknesses are stale
  if (counter != neq) {
    Say(3, solver_msg::kSubstitution);
    return false;
  }
  return true;
}

}  // namespace

std::int32_t OtherUnknowns() {
  return WlNumEquations() + LsNumEquations() + ArNumEquations() + DrNumEquations() + CuNumEquations() +
         MlTotalEquations() + RfNumEquations();
}

double LeastZonePiece() {
  // The control points next to a doublet's ends lie pi^2/(16 M^2) of its length in (M = 24): two
  // pieces meeting at an end keep theirs four times the coincidence distance apart.
  constexpr double kEndShare = 9.8696044010893586 / (16.0 * kDbMaxControlPoints * kDbMaxControlPoints);
  return 4.0 * CoinDistance() / (2.0 * kEndShare);
}

void SolveSystem(SolverWork& w, Lf& failed) {
  SolverStateData& st = SolverState;
  const std::int32_t layers = LayerCount();

  // 0. A layer or zone without heads (conductivity, thickness or transmissivity zero, or a value
  // out of the range of single precision) gives no heads in the equations or the accuracy checks:
  // the pass is refused with its message.
  if (ReportLayerWithoutHeads(layers) != 0) {
    failed = kTrue;
    return;
  }
  // 1. Counts.
  std::int32_t others = 0;
  if (!CountUnknowns(w, others)) return;

  bool checked = false;
  std::int32_t count = 0;
  std::int32_t blockTop = 1;
  for (;;) {
    // 2. Storage varels.
    st.passAborted = kFalse;
    if (!SolveStorageVarels(w, layers)) {
      failed = kTrue;
      return;
    }
    // 3. Control points. 4. Limits.
    CollectPoints(w.cp, layers, count, blockTop);
    if (!WithinLimits(w, count, blockTop, failed)) return;
    // 5. Coincidence.
    if (checked) break;
    const Coincidence found = CheckCoincidence(w, count);
    if (found == Coincidence::kNone) break;
    if (found == Coincidence::kConflict) {
      failed = kTrue;
      return;
    }
    checked = true;
  }
  const std::int32_t neq = w.cp.blockFirstEq(blockTop) - 1;
  st.passControlPoints = count;

  // 6. Known values. 7. Announcement.
  if (!KnownValues(w, layers, count)) {
    failed = kTrue;
    return;
  }
  if (!Announce(w, neq)) return;
  // 8. Rows.
  if (!AssembleRows(w, layers, count, blockTop, neq, others)) {
    failed = kTrue;
    return;
  }
  // 9. End of the progress line.
  EndProgress();
  // 10. Strengths.
  if (!StoreStrengths(w, layers, neq)) {
    failed = kTrue;
    return;
  }
  st.passEquations = neq;
  // A strength that is not a number (a condition that divides by zero) or infinite (one that
  // overflows) spoils every head: the pass fails with its message rather than leave the model so
  // without a word.
  if (const char* message = NonFiniteStrengths(&w.rowBuffer(1), neq); message != nullptr) {
    Say(3, message);
    failed = kTrue;
    return;
  }
  // Finite strengths may still overflow where the model keeps a value in single precision (the
  // potential of a very large transmissivity at the reference point).
  if (!SolutionIsFinite()) {
    Say(3, solver_msg::kInfinite);
    failed = kTrue;
    return;
  }
  // A solution that single-precision coefficients and strengths leave unreliable is kept, and said.
  // Said when both bounds reach their share: the units of the unknowns alone (rows only) or a
  // scaling that hides a real loss (rows and unknowns) do not make a solve unreliable.
  const double bound = GaussElimState.rowConditionBound, growth = GaussElimState.solutionGrowth;
  if (kSingleRoundoff * GaussElimState.conditionBound * growth >= kUnreliableShare &&
      kSingleRoundoff * bound * growth >= kRowsUnreliableShare) {
    using namespace solver_msg;
    MessageLines(1).set(kIllConditioned1 + FmtE(bound, 10, 3, 1));
    MessageLines(2).set(kIllConditioned2 + FmtE(growth, 10, 3, 1) + kIllConditioned3);
    MessageLines(3).set(kIllConditioned4);
    TermIo(3, 3);
  }
}

const char* NonFiniteStrengths(const double* strengths, std::int32_t count) {
  bool infinite = false;
  for (std::int32_t j = 0; j < count; ++j) {
    if (std::isnan(strengths[j])) return solver_msg::kNotANumber;
    infinite = infinite || std::isinf(strengths[j]);
  }
  return infinite ? solver_msg::kInfinite : nullptr;
}

}  // namespace engine
