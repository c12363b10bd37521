// The protocol between the solver and the element families: the control-point and row arrays of a
// pass and the types of the four solve phases and the accuracy check that every family provides.
// It includes no family; each family declares its own phase routines in its own header.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Work arrays of a pass
// One slot per control point, numbered from 1 in the order phase 1 creates them; the block tables:
// block k (k < blockTop) holds control points blockFirstCp(k)..blockFirstCp(k+1)-1 and equations
// blockFirstEq(k)..blockFirstEq(k+1)-1; entry 1 is (1, 1).
struct ControlPointArrays {
  Ref1<std::complex<double>> cpPosition;
  Ref1<std::int32_t> cpLayer;
  Ref1<double> cpFactor;
  Ref1<double> cpVarelFactor;
  Ref1<std::int32_t> cpElement;
  Ref1<std::complex<double>> cpSecondPoint;
  Ref1<std::int32_t> cpSecondLayer;
  Ref1<double> cpSecondFactor;
  Ref1<double> cpVarelFactor2;
  Ref1<std::int32_t> cpType;  // < 0: difference row; |1|: layer constants take part; 5: never coincides
  Ref1<Lf> cpOwnScaling;
  Ref1<std::int32_t> blockFirstCp;
  Ref1<std::int32_t> blockFirstEq;
};

// The current row: one slot per column (unknowns, then the right-hand side).
struct RowArrays {
  Ref1<double> rowCoef;   // influence of each unknown at cpPosition in cpLayer
  Ref1<double> rowCoef2;  // at cpSecondPoint in cpSecondLayer (read only when cpType < 0)
  Ref1<Lf> colPrescaled;  // the family has applied the point's scaling to this column
  double diagTerm = 0.0;  // added to the row's own column of its block
};

// [SECTION] Family protocol (phases 1-4 and the accuracy checks)
// Family order, the same in every phase: 1 varels, 2 curvilinear, 3 reference point, 4 wells,
// 5 line sinks, 6 area elements, 7 double-root elements, 8 doublets.
//   phase 1  XxSetupEquations(firstLayer, lastLayer, count, cp, blockTop): appends the family's
//            control points of those layers (every field filled; unused 0, factors 1), then closes
//            each block it owns: blockTop += 1, blockFirstCp(blockTop) = count + 1,
//            blockFirstEq(blockTop) = blockFirstEq(blockTop - 1) + the block's unknowns. Every
//            point is counted, but stored only while count <= cp.cpPosition.n (the pass then
//            reports the control-point limit instead of writing past the arrays).
//   phase 2  XxKnownVector(layers, knownValues, counter, cp): one right-hand side per own point, in
//            phase-1 order.
//   phase 3  XxMatrixRow(layers, i, rowLength, cp, row): for EVERY control point i of the pass the
//            family writes its n columns rowLength+1..rowLength+n and adds n to rowLength.
//   phase 4  XxStoreSolution(layers, solution, counter): takes solution(counter+1..counter+n).
//   check    XxCheckAccuracy(converged, accuracy) after every pass.

using SetupEquationsFn = void (*)(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, std::int32_t&);
using KnownVectorFn = void (*)(std::int32_t, Ref1<double>, std::int32_t&, const ControlPointArrays&);
using MatrixRowFn = void (*)(std::int32_t, std::int32_t, std::int32_t&, ControlPointArrays&, RowArrays&);
using StoreSolutionFn = void (*)(std::int32_t, Ref1<double>, std::int32_t&);
using CheckAccuracyFn = void (*)(Lf&, double);

// One family's share of the protocol, in family order (kFamilyCount entries); check is null for the
// families without an accuracy check (reference point, double-root elements).
inline constexpr int kFamilyCount = 8;
struct FamilyPhases {
  SetupEquationsFn setup;
  KnownVectorFn known;
  MatrixRowFn row;
  StoreSolutionFn store;
  CheckAccuracyFn check;
};

}  // namespace engine
