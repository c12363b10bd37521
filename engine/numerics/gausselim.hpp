// Row-wise Gauss-Jordan elimination with column pivoting: the caller hands a system of n equations
// to GaussElim one row at a time (row 1 starts a system, row n returns the solution), so that the
// full matrix is never stored and building and solving overlap.
#pragma once

#include <cstdint>

namespace engine {

// Store needed for n equations: trunc(0.25 n^2 + 3 + n) doubles, computed in single precision.
constexpr long GaussElimStoreSize(int n) {
  return static_cast<long>(0.25f * static_cast<float>(n) * static_cast<float>(n) + 3.0f +
                           static_cast<float>(n));
}
inline constexpr int kGaussElimMaxEquations = 2500;  // the engine's equation limit
// Doubles of the engine's system matrix: the store of the largest system.
inline constexpr long kSystemMatrixDoubles = GaussElimStoreSize(kGaussElimMaxEquations);
static_assert(kSystemMatrixDoubles == 1565003);

// Valid from row 1 to row n of one system.
struct GaussElimStateData {
  float tolerance = 1e-10f;  // a pivot below it marks the system ill-conditioned
  int np1 = 0;               // n + 1
  long capacity = 0;         // GaussElimStoreSize(n)
  int stored = 0;            // rows eliminated into the store (the rows before the current panel)
  double largestKnown = 0.0;  // largest |right-hand side| of the rows so far
  // A lower bound of the condition number (infinity norm) of the system with its rows and columns
  // brought to one scale, from the pivots: the largest over the rows of |a(i) C|_1 / |r(i) C|_1,
  // r(i) the row as its pivot is chosen (row i less the multiples of the rows before it that clear
  // their pivot unknowns) and C the column scales, 1 / max over the rows so far of
  // |a(i,k)| / |a(i)|_1. r(i) C = y^T A C with y(i) = 1, so |(A C)^-1|_inf >= 1 / |r(i) C|_1, and
  // |A C|_inf >= |a(i) C|_1. A row's factor does not change it, and an unknown's unit hardly (the
  // scales are taken once, rows then columns): a system whose unknowns differ by orders of magnitude
  // in size is not ill-conditioned for that. 1 for a diagonal system.
  double conditionBound = 0.0;
  // The same bound with the rows alone brought to one scale (C the identity): the largest over the
  // rows of |a(i)|_1 / |r(i)|_1. It counts the units of the unknowns too.
  double rowConditionBound = 0.0;
  // After row n: the growth of the solution, max over unknowns k of |x(k)| max_i |a(i,k)| over the
  // largest |right-hand side|: the terms of the sums that the solution satisfies reach this many
  // times the values they give (0 when the solution or every right-hand side is zero).
  double solutionGrowth = 0.0;
};
// Tables and settings of numerics/gausselim.cpp; lives for the process; the first row of each system
// sets it, for that system only.
extern GaussElimStateData GaussElimState;

// Eliminates row i (1..n) of an n-unknown system.
//   A         store of at least GaussElimStoreSize(n) doubles (the rows eliminated so far)
//   row       n + 1 values: coefficients of unknowns 1..n and the right-hand side at n + 1;
//             after row n the solution in 1..n
//   order     n + 1 integers: the caller's unknown at each pivot position; order(n+1) marks the
//             last row whose pivot was below the tolerance (n + 1 when none)
//   work      n + 1 doubles: not used (the rows wait in the elimination's own panel store)
//   position  n + 1 integers: the pivot position of each caller's unknown; position(n+1) marks the
//             row of an exactly zero pivot
// The arrays are read 1-based through pointers to their first entry; A, row and work must not
// overlap; none of them may change between the rows of one system; n is at most
// kGaussElimMaxEquations. One system at a time: the elimination keeps its panel of rows in static
// storage.
// An exactly zero pivot ends in the fatal stop "SINGULAR SYSTEM OF EQUATIONS!"; a pivot below
// 1e-10 ends the last row (n > 1) in "ILL-CONDITIONED MATRIX!" instead of the solution.
// The rows are eliminated in panels of 32: the pivots of rows 1..32 are known as the rows arrive;
// a later row's pivot is known when its panel is complete (row 64, 96, ..., or n), so an exactly
// zero pivot there stops at that row.
void GaussElim(double* A, int n, double* row, int i, std::int32_t* order, double* work,
               std::int32_t* position);

// The same elimination reporting instead of stopping: kGaussElimSingular at an exactly zero pivot
// (at its row in rows 1..32, later at the row that completes its panel), kGaussElimIllConditioned after row n when a pivot was below the tolerance (no
// solution is written); the system is void after either. For systems built from user data.
inline constexpr std::int32_t kGaussElimOk = 0;
inline constexpr std::int32_t kGaussElimSingular = 1;
inline constexpr std::int32_t kGaussElimIllConditioned = 2;
std::int32_t GaussElimStatus(double* A, int n, double* row, int i, std::int32_t* order, double* work,
                             std::int32_t* position);

}  // namespace engine
