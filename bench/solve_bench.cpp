// SOLV on a one-layer model of 1250 head-specified wells (r = 0.3) and 1249 head-specified line
// sinks (length 100) at seeded random places in [0, 10000]^2, k = 10, H = 10, a reference point
// (its layer constant the last unknown): 2500 unknowns, the engine's equation limit. Times the
// whole command (a session of SOLV on the model minus an empty session; the rows on every CPU and
// on one thread), the building of the rows alone on one thread (the families' rows and the
// assembled row, for every control point) and the elimination alone (GaussElim on the same rows).
// Each figure is the fastest of a few rounds. The counts printed are those the tables hold. Like
// the engine, it writes its side files into the working directory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <complex>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/timing.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/field/headpoints.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/solver/solver.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace {

using Cd = std::complex<double>;

constexpr int kWells = 1250, kSinks = 1249;
constexpr int kRounds = 3;

std::vector<std::string> ModelScript() {
  std::vector<std::string> s = {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe",
                                "-5000 5000 20", "retu", "well", "head"};
  std::mt19937 random(20261212u);
  auto coordinate = [&] { return 10000.0 * static_cast<double>(random()) / 4294967296.0; };
  char line[128];
  for (int i = 0; i < kWells; ++i) {
    const double x = coordinate(), y = coordinate();
    std::snprintf(line, sizeof line, "%.3f %.3f %.2f 0.3", x, y, 15.0 + 0.001 * i);
    s.push_back(line);
  }
  s.insert(s.end(), {"retu", "retu", "line", "head"});
  for (int i = 0; i < kSinks; ++i) {
    const double x = coordinate(), y = coordinate();
    std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.3f %.2f", x, y, x + 60.0, y + 80.0, 18.0 + 0.001 * i);
    s.push_back(line);
  }
  s.insert(s.end(), {"retu", "stop"});
  return s;
}

using bench::Seconds;

// One session of the lines on the tables as they are.
double Session(const std::vector<std::string>& lines) {
  host::HostState& h = host::Host();
  h.queued.assign(lines.begin(), lines.end());
  h.printToStdout = false;
  h.exitRequested = false;
  h.inputExhausted = false;
  h.stopAnswers = 0;
  h.entry = host::Entry::kUser;
  h.console.clear();
  const double t = Seconds(host::RunSession);
  return t;
}

// The pass's arrays, owned here.
struct Pass {
  int maxCp = 10000;
  std::vector<Cd> position, second;
  std::vector<std::int32_t> layer, element, secondLayer, type, ownScaling, blockCp, blockEq, prescaled, pivot;
  std::vector<double> factor, varel, secondFactor, varel2, coef, coef2, known, buffer, work1, work2;
  engine::SolverWork w;
  std::int32_t count = 0, blockTop = 1, neq = 0;

  Pass() {
    const std::size_t m = static_cast<std::size_t>(maxCp), e = 2502;
    position.resize(m), second.resize(m), layer.resize(m), element.resize(m), secondLayer.resize(m);
    type.resize(m), ownScaling.resize(m), factor.resize(m), varel.resize(m), secondFactor.resize(m);
    varel2.resize(m), known.resize(m), blockCp.resize(200), blockEq.resize(200);
    coef.resize(e), coef2.resize(e), prescaled.resize(e), buffer.resize(e), work1.resize(e), work2.resize(e);
    pivot.resize(e);
    engine::ControlPointArrays& cp = w.cp;
    cp.cpPosition = {position.data(), maxCp};
    cp.cpLayer = {layer.data(), maxCp};
    cp.cpFactor = {factor.data(), maxCp};
    cp.cpVarelFactor = {varel.data(), maxCp};
    cp.cpElement = {element.data(), maxCp};
    cp.cpSecondPoint = {second.data(), maxCp};
    cp.cpSecondLayer = {secondLayer.data(), maxCp};
    cp.cpSecondFactor = {secondFactor.data(), maxCp};
    cp.cpVarelFactor2 = {varel2.data(), maxCp};
    cp.cpType = {type.data(), maxCp};
    cp.cpOwnScaling = {ownScaling.data(), maxCp};
    cp.blockFirstCp = {blockCp.data(), 200};
    cp.blockFirstEq = {blockEq.data(), 200};
    w.row.rowCoef = {coef.data(), 2502};
    w.row.rowCoef2 = {coef2.data(), 2502};
    w.row.colPrescaled = {prescaled.data(), 2502};
    w.knownValues = {known.data(), maxCp};
    w.rowBuffer = {buffer.data(), 2502};
    w.work1 = {work1.data(), 2502};
    w.work2 = {work2.data(), 2502};
    w.pivotIndex = {pivot.data(), 2502};
    w.maxEquations = 2500;
    w.maxControlPoints = maxCp;
    cp.blockFirstCp(1) = 1;
    cp.blockFirstEq(1) = 1;
    engine::CollectControlPoints(1, engine::LayerCount(), count, cp, blockTop);
    neq = cp.blockFirstEq(blockTop) - 1;
    std::int32_t counter = 0;
    for (const engine::FamilyPhases& f : engine::Families) f.known(engine::LayerCount(), w.knownValues, counter, cp);
  }

  // Every row of the (exact) blocks, assembled into rows (neq + 1 values each).
  void BuildRows(std::vector<double>& rows) {
    const long stride = neq + 1;
    std::int32_t k = 1;
    for (std::int32_t i = 1; i <= count; ++i) {
      while (k + 1 < blockTop && i >= w.cp.blockFirstCp(k + 1)) ++k;
      std::int32_t length = 0;
      w.row.diagTerm = 0.0;
      for (const engine::FamilyPhases& f : engine::Families) f.row(engine::LayerCount(), i, length, w.cp, w.row);
      engine::BuildRow(w, i, k, neq, {rows.data() + (i - 1) * stride, stride});
    }
  }
};

void PrintRatio() {
  testing_support::OpenConsoleUnits();
  double solveTime = 1e30, serialTime = 1e30, rowTime = 1e30, elimTime = 1e30;
  Session(ModelScript());
  for (int r = 0; r < kRounds; ++r) {
    const double without = Session({"stop"});
    engine::SolveRowThreads.count = 0;
    solveTime = std::min(solveTime, Session({"solv", "stop"}) - without);
    engine::SolveRowThreads.count = 1;
    serialTime = std::min(serialTime, Session({"solv", "stop"}) - without);
  }
  engine::SolveRowThreads.count = 0;
  std::printf("stored %d wells of %d, %d line sinks of %d\n", engine::WellArrays.wlCount, kWells,
              engine::LinesinkArrays.lsCount, kSinks);
  Pass p;
  std::printf("%d control points, %d unknowns\n", p.count, p.neq);
  std::fflush(stdout);
  const long stride = p.neq + 1;
  std::vector<double> rows(static_cast<std::size_t>(p.count * stride)), row(static_cast<std::size_t>(stride + 1));
  std::vector<double> store(static_cast<std::size_t>(engine::GaussElimStoreSize(p.neq)));
  std::vector<std::int32_t> order(static_cast<std::size_t>(stride + 1)), position(order.size());
  std::vector<double> work(row.size());
  std::int32_t status = 0;
  for (int r = 0; r < kRounds; ++r) {
    rowTime = std::min(rowTime, Seconds([&] { p.BuildRows(rows); }));
    elimTime = std::min(elimTime, Seconds([&] {
      for (std::int32_t i = 1; i <= p.neq; ++i) {
        std::copy(rows.begin() + (i - 1) * stride, rows.begin() + i * stride, row.begin());
        status = engine::GaussElimStatus(store.data(), p.neq, row.data(), i, order.data(), work.data(),
                                         position.data());
      }
    }));
  }
  std::printf("elimination status %d\n", status);
  std::printf("SOLV             %8.3f s  (rows on %d threads)\n", solveTime, engine::FieldThreadCount(0));
  std::printf("SOLV, one thread %8.3f s\n", serialTime);
  std::printf("rows alone       %8.3f s  (one thread, %6.1f ns per coefficient)\n", rowTime,
              rowTime * 1e9 / (static_cast<double>(p.count) * p.neq));
  std::printf("elimination      %8.3f s\n", elimTime);
  std::printf("SOLV / elimination %6.2f (one thread %6.2f), rows / elimination %6.2f\n", solveTime / elimTime,
              serialTime / elimTime, rowTime / elimTime);
}

}  // namespace

int main(int argc, char** argv) {
  PrintRatio();
  benchmark::Initialize(&argc, argv);
  benchmark::Shutdown();
  return 0;
}
