// Coinciding control points: which coinciding pairs conflict, and how a point is described.
// (CheckCoincidentCp and DrawCoincidentCp are declared in engine/solver/solver.hpp.)
#pragma once

#include <complex>
#include <cstdint>
#include <string>

namespace engine {

// Families in protocol order.
enum CpFamily : std::int32_t {
  kFamVarel = 1, kFamCurvilinear, kFamReference, kFamWell, kFamLinesink, kFamArel, kFamDroot, kFamDoublet,
};

// The fields of one control point that the conflict rules read.
struct CoinPoint {
  std::int32_t family = 0;
  std::int32_t type = 0;         // cpType
  std::int32_t layer = 0;        // cpLayer
  double factor = 1.0;           // cpFactor
  std::int32_t secondLayer = 0;  // cpSecondLayer
  std::int32_t element = 0;      // cpElement
};

// Layer boundary of a varel or area-element point: cpLayer for a leaky condition (cpType -1);
// cpLayer, plus 1 when cpFactor <= 0, for a resistance condition.
std::int32_t CoinBoundary(const CoinPoint& p);
// TRUE when two coinciding points (equal |cpType|, not 5) conflict; the order of the pair does not matter.
bool CoinPairConflicts(const CoinPoint& a, const CoinPoint& b);
// "+++CONTROL POINT " + the layer number (I4) + the family text with the family number.
std::string CoinDescription(const CoinPoint& p, std::int32_t numberInLayer, std::int32_t numberInFamily,
                            std::complex<double> z);

}  // namespace engine
