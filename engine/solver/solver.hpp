// System assembly and solution: the solve entries, the solver state, the coincidence check of
// control points and the superblocks.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// What the next solve has to do again, and the coincidence-check settings.
struct SolverStateData {
  Lf solutPending = kTrue;     // SOLUT still has to run
  Lf checkDue = kTrue;         // control points must be tested for coincidence
  Lf conflictFound = kFalse;   // the last coincidence check found a conflict
  double coinDistance = -1.0;  // negative: computed from the window on first use
  double coinFactor = 1e-8;    // factor of the window diagonal that gives the distance
  Lf coinCheckOn = kTrue;      // COIN ON / OFF
  std::int32_t passCount = 0;  // 0 no solution, -1 re-iteration requested, n passes done
  std::int32_t savedPassCount = 0;
  Lf passAborted = kFalse;
};
// Lives for the process; SolInit and SolInvalidate reset it.
extern SolverStateData SolverState;

// The solve entries, with the main menu's work arrays in its order:
// (arg 1, arg 20, arg 21, arg 4, arg 6, arg 19, args 7 to 18, the solve flag, args 22 to 27).
void RunSolut(double* matrix, std::int32_t& maxEquations, std::int32_t& maxControlPoints, double* work,
              std::int32_t& workLength, std::int32_t* a19, std::complex<double>* a7, std::int32_t* a8, double* a9,
              double* a10, double* a11, std::int32_t* a12, std::complex<double>* a13, std::int32_t* a14,
              double* a15, double* a16, double* a17, std::int32_t* a18, Lf& solveFlag, std::int32_t* a22,
              std::int32_t* a23, double* a24, std::int32_t& a25, std::int32_t* a26, std::int32_t* a27);
void ITERATE(double* matrix, std::int32_t& maxEquations, std::int32_t& maxControlPoints, double* work,
             std::int32_t& workLength, std::int32_t* a19, std::complex<double>* a7, std::int32_t* a8, double* a9,
             double* a10, double* a11, std::int32_t* a12, std::complex<double>* a13, std::int32_t* a14,
             double* a15, double* a16, double* a17, std::int32_t* a18, Lf& solveFlag, std::int32_t* a22,
             std::int32_t* a23, double* a24, std::int32_t& a25, std::int32_t* a26, std::int32_t* a27);

// Coincidence check of control points.
Lf CoinCheckOn();
void CoinOn();
void CoinOff();
void CpCheckReset();
// Arguments 7, 8, 9, 10, 13, 14, 15, 16, 18, 12, 22 and 23 of the main menu; TRUE on a conflict.
Lf CheckCoincidentCp(std::complex<double>* a7, std::int32_t* a8, double* a9, double* a10,
                     std::complex<double>* a13, std::int32_t* a14, double* a15, double* a16, std::int32_t* a18,
                     std::int32_t* a12, std::int32_t* a22, std::int32_t* a23);
void DrawCoincidentCp(std::int32_t layer);

// Solver state.
void SolInit();
void SolInvalidate();
std::int32_t SolPassCount();

// Superblocks.
void SbInit();
void SbOff();
void SbSet(Lf on);
Lf LfSbOn();
void SbReset();
void DrawBoxes();
void SuperblockMenu();
// Number of superblock boxes (at most 10 by 10); box SbBoxCount() + 1 is the outer region.
std::int32_t SbBoxCount();
// TRUE when the line element z1..z2 (margin factor x length) may be represented by the series of box.
Lf LfSbFarLine(std::int32_t box, std::complex<float> z1, std::complex<float> z2, float factor, float length);

}  // namespace engine
