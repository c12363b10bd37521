// Shared fixtures of the solver tests: the engine's own work arrays as a pass sees them, a layer
// with given properties and reference point, and a small family of the tests' own.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/main/entry.hpp"
#include "engine/model/workspace.hpp"
#include "engine/shell/units.hpp"
#include "engine/solver/solver.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine::testing_solver {

// Console units as after set-up; console lines printed, so that tests can capture them.
inline void ConsoleOn() {
  testing_support::OpenConsoleUnits();
  host::Host().printToStdout = true;
}

inline SolverWork EngineWork() {
  ConsoleOn();
  auto& e = EngineWorkspace;
  return MakeSolverWork(e.systemMatrix.d, kMaxEquations, kMaxControlPoints, e.solveWorkspace, kSolveWorkspaceLength,
                        e.pivotIndex, e.cpPosition, e.cpLayer, e.cpFactor, e.cpVarelFactor, e.rowCoef, e.cpElement,
                        e.cpSecondPoint, e.cpSecondLayer, e.cpSecondFactor, e.cpVarelFactor2, e.rowCoef2, e.cpType,
                        e.blockFirstCp, e.blockFirstEq, e.overspecRows, kMaxOverspecRows, e.cpOwnScaling,
                        e.colPrescaled);
}

// The work arrays with the first block opened at control point 1 and equation 1, as the families'
// set-up phase finds it.
inline SolverWork FirstBlockWork() {
  SolverWork w = EngineWork();
  w.cp.blockFirstCp(1) = 1;
  w.cp.blockFirstEq(1) = 1;
  return w;
}

// One solve pass on the engine's work arrays, console lines printed; gives what it printed.
inline std::string SolvePrinted(Lf& failed) {
  SolverWork w = EngineWork();
  testing::internal::CaptureStdout();
  SolveSystem(w, failed);
  return testing::internal::GetCapturedStdout();
}

// Layer-wide k, H, base; the layer marked set; its reference point.
inline void SetLayer(std::int32_t layer, double k, double H, double b, std::complex<double> ref, double head) {
  testing_support::SetLayer(layer, k, H, b);
  RfPutPoint(layer, head, ref, kTrue);
}

// A family of the tests' own: `unknowns` strengths fitted to the conditions
// sum_m basis_m(x_p) s_m = value_p at its points (cpType 3, so the layer constants take no part);
// basis_m(x) = x^(m-1). Any one phase can be made inconsistent.
struct FakeFamily {
  std::vector<double> x;       // abscissa of each point (its position is (x, 0))
  std::vector<double> value;   // condition at each point
  std::int32_t unknowns = 1;
  std::vector<double> solved;  // strengths stored by phase 4
  std::int32_t firstCp = 0;    // first own control point of the pass
  bool skipKnown = false;      // phase 2 counts one point too few
  bool shortRow = false;       // phase 3 writes one column too few
  bool skipStore = false;      // phase 4 takes one value too few
  bool converges = true;       // answer of the accuracy check
  bool drifts = false;         // each accuracy check moves the first condition: no pass repeats the last
  std::int32_t checks = 0;     // accuracy checks run
  std::int32_t type = 3;
  std::int32_t layer = 1;
};
inline FakeFamily Fake;

inline void FakeSetup(std::int32_t, std::int32_t, std::int32_t& count, ControlPointArrays& cp, std::int32_t& top) {
  if (Fake.x.empty()) return;
  Fake.firstCp = count + 1;
  for (double xp : Fake.x) {
    ++count;
    cp.cpPosition(count) = {xp, 0.0};
    cp.cpLayer(count) = Fake.layer;
    cp.cpFactor(count) = 1.0;
    cp.cpSecondPoint(count) = 0.0;
    cp.cpSecondLayer(count) = Fake.layer;
    cp.cpSecondFactor(count) = 1.0;
    cp.cpType(count) = Fake.type;
  }
  ++top;
  cp.blockFirstCp(top) = count + 1;
  cp.blockFirstEq(top) = cp.blockFirstEq(top - 1) + Fake.unknowns;
}
inline void FakeKnown(std::int32_t, Ref1<double> known, std::int32_t& counter, const ControlPointArrays&) {
  const std::size_t n = Fake.value.size() - (Fake.skipKnown ? 1 : 0);
  for (std::size_t p = 0; p < n; ++p) known(++counter) = Fake.value[p];
}
inline void FakeRow(std::int32_t, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp, RowArrays& row) {
  const std::int32_t p = i - Fake.firstCp;
  const bool own = !Fake.x.empty() && p >= 0 && p < static_cast<std::int32_t>(Fake.x.size());
  double basis = 1.0;
  const std::int32_t n = Fake.x.empty() ? 0 : Fake.unknowns - (Fake.shortRow ? 1 : 0);
  for (std::int32_t m = 1; m <= n; ++m) {
    row.rowCoef(rowLength + m) = own ? basis : 0.0;
    row.rowCoef2(rowLength + m) = 0.0;
    row.colPrescaled(rowLength + m) = kFalse;
    if (own) basis *= cp.cpPosition(i).real();
  }
  rowLength += n;
}
inline void FakeStore(std::int32_t, Ref1<double> solution, std::int32_t& counter) {
  if (Fake.x.empty()) return;
  const std::int32_t n = Fake.unknowns - (Fake.skipStore ? 1 : 0);
  Fake.solved.assign(static_cast<std::size_t>(n), 0.0);
  for (std::int32_t m = 1; m <= n; ++m) Fake.solved[static_cast<std::size_t>(m - 1)] = solution(counter + m);
  counter += n;
}
inline void FakeCheck(Lf& converged, double) {
  ++Fake.checks;
  converged = ToLf(Fake.converges);
  if (Fake.drifts && !Fake.value.empty()) Fake.value[0] += 1.0;
}

// The fake family in slot (1..8) of the protocol table while it lives; the family that was there
// comes back afterwards (the next test meets the engine's own table).
class [[nodiscard]] InstalledFake {
 public:
  explicit InstalledFake(int slot) : slot_(slot), saved_(Families[slot - 1]) {
    Families[slot - 1] = FamilyPhases{FakeSetup, FakeKnown, FakeRow, FakeStore, FakeCheck};
  }
  ~InstalledFake() { Families[slot_ - 1] = saved_; }
  InstalledFake(const InstalledFake&) = delete;
  InstalledFake& operator=(const InstalledFake&) = delete;

 private:
  int slot_;
  FamilyPhases saved_;
};

}  // namespace engine::testing_solver
