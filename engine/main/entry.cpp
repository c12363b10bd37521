// The engine's entry, its work arrays and the thin entries.
#include "engine/main/entry.hpp"
#include "engine/shell/modelstate.hpp"

#include <csignal>
#include <cstring>

#include "engine/aquifer/polytest.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/model/draw.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/model/state.hpp"
#include "engine/model/workspace.hpp"
#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/dilog.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/units.hpp"
#include "engine/main/mainmenu.hpp"
#include "engine/trace/trace.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

// Holds the engine's large work arrays once for the whole process and hands them to the menus and
// to single engine functions. The system matrix and the grid values share one store, seen as
// doubles by the solvers and as singles by the grid and plot routines, so filling one overwrites
// the other. Grid values that must outlast a matrix job are therefore kept aside with RasterIo and
// put back afterwards. Since every caller gets the same arrays, two entries must not run at the
// same time, and no result left in them survives the next entry that uses them.
constinit EngineWorkspaceData EngineWorkspace;  // all zero: in .bss, no code at start

namespace {
// The dimensions handed down; written again on every call so a callee that changes one has no
// lasting effect.
struct Dimensions {
  // These are members rather than bare constants because callees such as MainMenu take them by
  // non-const reference, which needs a variable to bind to.
  std::int32_t matrix = kMatrixDimension;
  std::int32_t workLength = kSolveWorkspaceLength;
  std::int32_t equations = kMaxEquations;
  std::int32_t controlPoints = kMaxControlPoints;
  std::int32_t overspecRows = kMaxOverspecRows;
  std::int32_t gridSide = kGridSide;
  std::int32_t traceWords = kTraceCopyWords;
};

float* GridStore() { return EngineWorkspace.systemMatrix.f; }
double* Matrix() { return EngineWorkspace.systemMatrix.d; }
double* Work() { return EngineWorkspace.solveWorkspace; }

// The grid values kept while the grid store serves the solver: in memory, the program's own.
void RasterIo(char mode) {
  Dimensions d;
  // Only 'I' copies the kept values back into the store; any other letter keeps the present ones,
  // though the callers here pass ')'.
  if (mode == 'I') {
    RestoreGridValues(GridStore(), d.gridSide);
  } else {
    KeepGridValues(GridStore(), d.gridSide);
  }
}
}  // namespace

void guisetup(std::int32_t mode) {
  // A write past the file-size limit (SIGXFSZ) or into a pipe whose reader went away (SIGPIPE) must
  // fail with its error, which the writers report (lines lost, a failed save), rather than end the
  // process without a word.
  if (mode == kModeSetup) {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
  }
  // The front end may have pushed model changes since the last call.
  AdvanceModelGeneration();
  Dimensions d;
  // MainMenu takes the mode by reference, so it gets a copy, as the dimensions do.
  std::int32_t m = mode;
  auto& w = EngineWorkspace;
  // Two stores go in twice: the system matrix as doubles and as the grid's singles, and the solve
  // workspace also as the plot bitmap. A plot and a solve therefore cannot both keep their
  // contents.
  MainMenu(w.systemMatrix.d, w.systemMatrix.f, d.matrix, w.solveWorkspace, w.solveWorkspace, d.workLength, w.cpPosition,
           w.cpLayer, w.cpFactor, w.cpVarelFactor, w.rowCoef, w.cpElement, w.cpSecondPoint, w.cpSecondLayer,
           w.cpSecondFactor, w.cpVarelFactor2, w.rowCoef2, w.cpType, w.pivotIndex, d.equations, d.controlPoints,
           w.blockFirstCp, w.blockFirstEq, w.overspecRows, d.overspecRows, w.cpOwnScaling, w.colPrescaled, m,
           w.traceWorkspace.d, w.traceSolveCopy);
}

// Gives the storage dimension, not the separate kMaxEquations limit passed to the solvers. The
// menu's set-up derives its grid side from this dimension: 1251 * 1.41421356 = 1769.18, cut to
// 1769, whose square of 3,129,361 singles fits in the matrix's 2 * 1251 * 1251 = 3,130,002.
std::int32_t MaxEquations() { return kMatrixDimension; }

void EmptyEntry() {}

void TimeSettings(double& time, double& stepLength, std::int32_t& steps) {
  time = CurrentTime();
  stepLength = StepLength();
  steps = StepCount();
}

// Subtracting the origin before narrowing keeps the rounding small. With x = 123456.789 and an
// origin of 123000, the offset 456.789 is held in steps of about 0.00003, where the full
// coordinate would have steps of about 0.008.
std::complex<double> HeldMapPosition(std::complex<double> absolute) {
  // Narrowed through memory: the optimiser drops a float round trip of a complex's parts.
  volatile float x = static_cast<float>(absolute.real() - ModelOrigin.x);
  volatile float y = static_cast<float>(absolute.imag() - ModelOrigin.y);
  return FromModel(std::complex<double>(x, y));
}

// [SECTION] Thin entries
void Trace() {
  Dimensions d;
  auto& w = EngineWorkspace;
  // One array serves as two work areas, the second starting kTraceCopySplit elements in; the same
  // split must be used wherever the trace menus are called.
  TraceMenu(w.traceWorkspace.d, d.gridSide, w.traceSolveCopy, w.traceSolveCopy + kTraceCopySplit, d.traceWords);
}

void TraceResults() {
  Dimensions d;
  auto& w = EngineWorkspace;
  TraceCursorMenu(w.traceWorkspace.d, d.gridSide, w.traceSolveCopy, w.traceSolveCopy + kTraceCopySplit,
                  d.traceWords);
}

void TraceSection() {
  Dimensions d;
  auto& w = EngineWorkspace;
  TraceSectionMenu(w.traceWorkspace.d, d.gridSide, w.traceSolveCopy, w.traceSolveCopy + kTraceCopySplit,
                   d.traceWords);
}

// The sizes are those of the sources, so the trace arrays must be at least as large as the matrix
// store and the solve workspace. The matrix store is copied whole, whichever of its two views was
// last written.
void CopyTraceWorkspace() {
  auto& w = EngineWorkspace;
  std::memcpy(&w.traceWorkspace, &w.systemMatrix, sizeof(w.systemMatrix));
  std::memcpy(w.traceSolveCopy, w.solveWorkspace, sizeof(w.solveWorkspace));
}

// Takes the solve workspace as the contour bitmap, as the PLOT command does.
void PlotContours(Lf& useDefault, std::int32_t& levels, float& start, float& step, float& end, Lf& failed,
                  std::int32_t& valuesGiven) {
  ContourPlot(GridStore(), Work(), useDefault, levels, start, step, end, failed, valuesGiven);
}

void VarelRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  Dimensions d;
  // Four consecutive parts of 35,000 bytes of the solve workspace.
  constexpr long kQuarter = 35000 / sizeof(double);
  // 35,000 bytes are 4375 doubles, so the parts start at elements 0, 4375, 8750 and 13125, and the
  // workspace must hold at least 17,500.
  double* w = Work();
  VarelRestartIo(mode, unit, status, Matrix(), d.equations, w, w + kQuarter, w + 2 * kQuarter, w + 3 * kQuarter);
}

void ReadGrid(const std::int32_t* name, std::int32_t length) {
  Dimensions d;
  std::int32_t work = 0;
  // A name that is not accepted ends the call here, before the page, the window or the grid store
  // is touched.
  if (!SetaFileInMatchCmn(name, length)) return;
  EndPage();
  // The window is saved around the read so that the caller's window is back in force afterwards.
  SaveWindow();
  GridFileIo(GridRecordsWithOrigin, GridStore(), d.gridSide, 'I', work, 4);
  RestoreWindow();
}

void WriteGrid(const std::int32_t* name, std::int32_t length) {
  Dimensions d;
  std::int32_t work = 0;
  if (!SetaFileInMatchCmn(name, length)) return;
  DRAWIN();
  EndPage();
  GridFileIo(GridRecordsWithOrigin, GridStore(), d.gridSide, ')', work, 4);
}

// Overwrites the shared store, so a matrix still needed there is lost.
void ReadGridRaster() { RasterIo('I'); }

void WriteGridRaster() {
  DRAWIN();
  EndPage();
  RasterIo(')');
}

void SetGridIncrements() {
  // A grid that is already defined is only kept aside; an undefined one first gets its increments
  // from the window in force. Both paths end with the values kept.
  if (!IsTrue(GridUndefined())) {
    WriteGridRaster();
    return;
  }
  Dimensions d;
  std::int32_t leading = 5;
  ApplyWindow();
  ComputeGridIncrements(GridStore(), leading, d.gridSide);
  EndPage();
  RasterIo(')');
}

void SetupWarels() {
  Dimensions d;
  // Uses the matrix store as scratch, as the set-up entries below do, so grid values held there do
  // not survive.
  WaBuildEntry(Matrix(), d.equations, Work(), d.workLength);
}

void SetupDensity() {
  Dimensions d;
  Lf fromFrontEnd = kFalse;
  // The pivot array is the one the solver gets through MainMenu, so its earlier contents cannot be
  // relied on after this call.
  VdFitLayers(fromFrontEnd, Matrix(), d.equations, Work(), d.workLength, EngineWorkspace.pivotIndex);
}

void SolveAtardPoints(Lf& flag) {
  Dimensions d;
  AtSolveEntry(Matrix(), d.equations, Work(), d.workLength, flag);
}

void SetupVarels() {
  Dimensions d;
  VarelSetupRun(Matrix(), d.equations, Work(), d.workLength);
}

// [SECTION] Complex-value entries
std::complex<double> ZLocalValue(const std::complex<double>& z, const std::complex<double>& z1,
                                 const std::complex<double>& z2) {
  // The routine writes its result through its first argument. The slot starts as 0 + 0i, which is
  // what the caller gets should the routine leave it unwritten; the entries below work the same
  // way.
  std::complex<double> slot;
  ZLocalD(slot, z, z1, z2);
  return slot;
}

std::complex<double> ZGlobalValue(const std::complex<double>& Z, const std::complex<double>& z1,
                                  const std::complex<double>& z2) {
  std::complex<double> slot;
  ZGlobal(slot, Z, z1, z2);
  return slot;
}

std::complex<double> CuArcPointValue(double t, const std::complex<double>& G, double dymima,
                                     const std::complex<double>& z1, const std::complex<double>& z2) {
  std::complex<double> slot;
  CuArcPoint(slot, t, G, dymima, z1, z2);
  return slot;
}

std::complex<double> HornerCDValue(int n, const std::complex<double>* a, const std::complex<double>& z) {
  std::complex<double> slot;
  HornerCD(slot, n, a, z);
  return slot;
}

std::complex<double> LaurentCDerivValue(int n, const std::complex<double>* a, const std::complex<double>& z) {
  std::complex<double> slot;
  LaurentCDeriv(slot, n, a, z);
  return slot;
}

std::complex<double> DilogValue(const std::complex<double>& z, int f) {
  std::complex<double> slot;
  Dilog(slot, z, f);
  return slot;
}

}  // namespace engine
