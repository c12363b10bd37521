// What the element families tell the solver when the model changes: the solution is no longer valid,
// or the control points must be tested for coincidence again; and how many passes the current
// solution has had. It includes no family and not the solver driver (engine/solver/solver.hpp).
#pragma once

#include <cstdint>

namespace engine {

// Forgets the solution and the pass count: the next SOLV starts from the reference-point solve.
void SolInit();
// Marks the solution as out of date after a change of the model.
void SolInvalidate();
// As SolInvalidate, and the next solve starts from the reference-point solve again: for a change
// that takes unknown strengths away, after which the reference constant of the last solution may
// leave the aquifer dry at the remaining control points.
void SolRestartReference();
// TRUE when the last solve command failed or was cancelled and no solve has succeeded since (a new
// model or a read clears it): the strengths held are no solution; SolMarkSolve records each outcome.
Lf SolEndedWithoutSolution();
void SolMarkSolve(bool solved);
// TRUE when the model was typed or changed after its last successful solve or its last read of a
// solution (SolMarkRead): the strengths held are not its solution.
Lf SolChangedSinceSolve();
void SolMarkRead();
// Puts back what SolChangedSinceSolve said before a read that was refused and its model restored.
void SolKeepChanged(Lf changed);
// 0 without a solution, -1 when a re-iteration was requested, else the passes done.
std::int32_t SolPassCount();
// Passes since the last reset (the ITERATION number).
std::int32_t IterationCount();
// The control points must be tested for coincidence before the next pass.
void CpCheckReset();
// A family whose known values cannot be formed calls this in its known-value phase, after writing
// its own message: the solver then gives the pass up with its abort lines and no message of its own.
void SolRefusePass();

}  // namespace engine
