// Line sinks: the family's share of the assembly pass (control points, known values, matrix
// coefficients, stored strengths) and the accuracy check of the resistance conditions.
//
// Index:
//   [SECTION] Pass bookkeeping
//   [SECTION] Family order
//   [SECTION] Resistance condition
//   [SECTION] Phase 1: control points
//   [SECTION] Phase 2: known values
//   [SECTION] Phase 3: matrix row
//   [SECTION] Phase 4: solution
//   [SECTION] Accuracy check
//
// One unknown per head-specified, resistance and multi-resistance line sink: its strength sigma
// (extraction per unit length), with one control point at its midpoint (cpType 1), all in one exact
// block. Conditions at the control point, h the head there, h* the line sink's head, N the leakage
// of the known-strength elements through the top of the layer:
//   head:              Phi = Phi(h*)
//   resistance:        (h - h*)/c = sigma/w + N        (multi-resistance: c1 while h <= hs, else c2)
// made linear in sigma with the resistance factor e = LsCpCondition (c times an effective
// transmissivity, from h* on a first pass, a secant through the previous head hp later):
//   Phi - (e/w) sigma = Phi(hp) + e N + e (h* - hp)/c.
// Single precision throughout; values are widened when stored in the pass arrays.
#include <cmath>
#include <string>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// [SECTION] Pass bookkeeping
// The family's first control point and first equation of the pass (phase 1 to phase 3), and the
// unit-potential constants of the unknowns in column order over layers 1..columnLayers (phase 1),
// read by every row of the pass that needs only real parts.
struct LinesinkPassData {
  std::int32_t lsFirstCp = 0;
  std::int32_t lsFirstEq = 0;
  std::int32_t columnLayers = -1;
  std::vector<LsUnitTerms> columns;
};
// Evaluation cache; lives for the process; filled by phase 1 before the rows are built on threads,
// which only read it.
LinesinkPassData LinesinkPass;

inline constexpr const char* kCheckLine = "LS REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH";  // + 2 x E13.5

// [SECTION] Family order
// Calls fn(layer, n, kind) for every line sink with an unknown of layers first..last: per layer the
// head-specified, then the resistance, then the multi-resistance line sinks, each in list order.
template <class Fn>
void ForUnknowns(std::int32_t first, std::int32_t last, Fn&& fn) {
  const LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t l = first < 1 ? 1 : first; l <= last && l <= kMaxLayers; ++l) {
    for (std::int32_t kind = kLsHead; kind <= kLsMultiResistance; ++kind) {
      const std::int32_t count = a.lsKindCount(kind, l);
      for (std::int32_t j = 1; j <= count; ++j) fn(l, a.lsKindList(kind, l)(j), kind);
    }
  }
}

// Leakage of the known-strength elements through the top of the layer at z.
float KnownLeakage(std::int32_t layer, Cf z) { return GivenLeakageAt(layer, layer, z, HeadTopLimited(layer, z)); }

// Resistance of the multi-resistance rule for the head compared.
inline float MultiResistance(std::int32_t n, float head) {
  const LinesinkArraysData& a = LinesinkArrays;
  return head <= a.lsSeparationHead(n) ? a.lsResistance(n) : a.lsResistance2(n);
}

}  // namespace

// [SECTION] Resistance condition
float LsCpCondition(std::int32_t layer, std::int32_t i, std::int32_t kind, std::int32_t mode) {
  LinesinkArraysData& a = LinesinkArrays;
  if (SolPassCount() == -1) a.lsComputedHeadMode = kTrue;
  const float hStar = a.lsHead(i);
  const Cf cp = a.lsControlPoint(i);
  const float phi = CfPotential(layer, cp).real();
  const bool iterative = IsTrue(a.lsComputedHeadMode);
  float h = 0.0f;
  if (iterative) h = PotentialToHead(layer, phi, cp);
  // Resistance 1 applies while the head compared is at or below the separating head.
  auto resistanceFor = [&](float head) -> float {
    if (kind == kLsResistance) return a.lsResistance(i);
    if (kind == kLsMultiResistance) {
      return a.lsSeparationHead(i) >= head ? a.lsResistance(i) : a.lsResistance2(i);
    }
    return 0.0f;
  };
  if (iterative && phi > 0.0f) {
    const float c = resistanceFor(h);
    const float hPrev = a.lsControlHead(i);
    float result;
    if (std::fabs(h - hPrev) > 1e-20f) {
      result = c * (phi - HeadToPotential(layer, hPrev, cp)) / (h - hPrev);
    } else {
      result = c * TransmissivityAt(layer, h, cp);
    }
    if (mode == 2) a.lsControlHead(i) = h;
    return result;
  }
  const float c = resistanceFor(hStar);
  const float result = TransmissivityAt(layer, hStar, cp) * c;
  a.lsControlHead(i) = hStar;
  return result;
}

// [SECTION] Phase 1: control points
void LsSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop) {
  const LinesinkArraysData& a = LinesinkArrays;
  LinesinkPass.lsFirstCp = count + 1;
  LinesinkPass.lsFirstEq = cp.blockFirstEq(blockTop);
  ForUnknowns(firstLayer, lastLayer, [&](std::int32_t l, std::int32_t n, std::int32_t) {
    ++count;
    if (count > cp.cpPosition.n) return;  // beyond the arrays: only counted (the solver reports)
    cp.cpPosition(count) = Widen(a.lsControlPoint(n));
    cp.cpLayer(count) = l;
    cp.cpFactor(count) = 1.0;
    if (cp.cpVarelFactor.p != nullptr) cp.cpVarelFactor(count) = 1.0;
    if (cp.cpVarelFactor2.p != nullptr) cp.cpVarelFactor2(count) = 1.0;
    if (cp.cpElement.p != nullptr) cp.cpElement(count) = 0;
    cp.cpSecondPoint(count) = Cd(0.0, 0.0);
    cp.cpSecondLayer(count) = l;
    cp.cpSecondFactor(count) = 1.0;
    cp.cpType(count) = 1;
  });
  LinesinkPass.columns.clear();
  ForUnknowns(1, lastLayer, [&](std::int32_t, std::int32_t n, std::int32_t) {
    LinesinkPass.columns.push_back(LsUnitTermsOf(a.lsStart(n), a.lsEnd(n)));
  });
  LinesinkPass.columnLayers = lastLayer;
  if (count < cp.blockFirstCp(blockTop)) return;
  ++blockTop;
  cp.blockFirstCp(blockTop) = count + 1;
  cp.blockFirstEq(blockTop) = cp.blockFirstEq(blockTop - 1) + (count + 1 - cp.blockFirstCp(blockTop - 1));
}

// [SECTION] Phase 2: known values
void LsKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays&) {
  LinesinkArraysData& a = LinesinkArrays;
  ForUnknowns(1, layers, [&](std::int32_t l, std::int32_t n, std::int32_t kind) {
    const Cf z = a.lsControlPoint(n);
    const float hStar = a.lsHead(n);
    Cf given;
    GivenPotentialAt(given, l, z);
    float value;
    if (kind == kLsHead) {
      value = HeadToPotential(l, hStar, z) - given.real();
    } else {
      const float e = LsCpCondition(l, n, kind, 1);
      const float hp = a.lsControlHead(n);
      float c = a.lsResistance(n);
      if (kind == kLsMultiResistance) {
        const float head = IsTrue(a.lsComputedHeadMode) ? HeadAt(l, z) : hStar;
        c = MultiResistance(n, head);
      }
      const float leak = KnownLeakage(l, z);
      value = HeadToPotential(l, hp, z) - given.real() + e * leak + e * (hStar - hp) / c;
    }
    knownValues(++counter) = value;
  });
}

// [SECTION] Phase 3: matrix row
void LsMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row) {
  const LinesinkArraysData& a = LinesinkArrays;
  const Cf z = Narrow(cp.cpPosition(i));
  const Cf d = Narrow(cp.cpSecondPoint(i));
  const std::int32_t type = cp.cpType(i);
  const std::int32_t kind = type < 0 ? -type : type;
  const std::int32_t layer1 = cp.cpLayer(i);
  const std::int32_t layer2 = cp.cpSecondLayer(i);
  // Head rows take the real parts from the pass's constants.
  const std::vector<LsUnitTerms>& columns = LinesinkPass.columns;
  const bool realRow = kind == 1 && LinesinkPass.columnLayers == layers;
  std::size_t column = 0;
  ForUnknowns(1, layers, [&](std::int32_t l, std::int32_t n, std::int32_t lsKind) {
    const std::int32_t c = ++rowLength;
    row.rowCoef(c) = 0.0;
    row.rowCoef2(c) = 0.0;
    row.colPrescaled(c) = kFalse;
    const Cf z1 = a.lsStart(n);
    const Cf z2 = a.lsEnd(n);
    const std::size_t k = column++;
    float coef = 0.0f;
    if (realRow && k < columns.size()) {
      if (layer1 == l) coef = LsInfluenceReal(columns[k], z);
      if (type < 0 && layer2 == l) row.rowCoef2(c) = LsInfluenceReal(columns[k], d);
    } else if (kind == 1 || kind == 2) {
      Cf omega;
      if (layer1 == l) {
        LsInfluence(omega, z, z1, z2);
        coef = kind == 1 ? omega.real() : omega.imag();
      }
      if (type < 0 && layer2 == l) {
        LsInfluence(omega, d, z1, z2);
        row.rowCoef2(c) = kind == 1 ? omega.real() : omega.imag();
      }
    } else if ((kind == 3 || kind == 4) && layer1 == l) {
      Cf w;
      Cf zm = z;  // the discharge kernel may move its point off the start of the line sink
      LsInfluenceDis(w, zm, z1, z2);
      const Cf wd = MulF(w, d);
      coef = kind == 3 ? wd.imag() : wd.real();
    }
    if (lsKind != kLsHead && i - LinesinkPass.lsFirstCp == c - LinesinkPass.lsFirstEq) {
      coef -= LsCpCondition(l, n, lsKind, 2) / a.lsWidth(n);
    }
    row.rowCoef(c) = coef;
  });
  cp.cpOwnScaling(i) = kFalse;
}

// [SECTION] Phase 4: solution
void LsStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter) {
  LinesinkArraysData& a = LinesinkArrays;
  ForUnknowns(1, layers, [&](std::int32_t, std::int32_t n, std::int32_t) {
    a.lsStrength(n) = static_cast<float>(solution(++counter));
  });
}

// [SECTION] Accuracy check
// Largest error of the resistance conditions, ((h - h*)/c - sigma/w - N) / A, with A the mean of
// |sigma/w + N| over the layer's resistance and multi-resistance line sinks. A layer whose mean is 0
// takes the errors unscaled, and an error that is not a number is never met.
void LsCheckAccuracy(Lf& converged, double accuracy) {
  LinesinkArraysData& a = LinesinkArrays;
  a.lsComputedHeadMode = kTrue;
  converged = kTrue;
  double largest = 0.0;
  bool any = false;
  for (std::int32_t l = 1; l <= LayerCount() && l <= kMaxLayers; ++l) {
    const std::int32_t m = a.lsKindCount(kLsResistance, l) + a.lsKindCount(kLsMultiResistance, l);
    if (m == 0) continue;
    any = true;
    float sum = 0.0f;
    for (std::int32_t kind = kLsResistance; kind <= kLsMultiResistance; ++kind) {
      for (std::int32_t j = 1; j <= a.lsKindCount(kind, l); ++j) {
        const std::int32_t n = a.lsKindList(kind, l)(j);
        sum += std::fabs(a.lsStrength(n) / a.lsWidth(n) + KnownLeakage(l, a.lsControlPoint(n)));
      }
    }
    const float mean = sum / static_cast<float>(m);
    for (std::int32_t kind = kLsResistance; kind <= kLsMultiResistance; ++kind) {
      for (std::int32_t j = 1; j <= a.lsKindCount(kind, l); ++j) {
        const std::int32_t n = a.lsKindList(kind, l)(j);
        const Cf z = a.lsControlPoint(n);
        const float h = PotentialToHead(l, CfPotential(l, z).real(), z);
        const float c = kind == kLsResistance ? a.lsResistance(n) : MultiResistance(n, h);
        const float leak = KnownLeakage(l, z);
        float error = (h - a.lsHead(n)) / c - a.lsStrength(n) / a.lsWidth(n) - leak;
        if (mean != 0.0f) error /= mean;
        error = std::fabs(error);
        if (std::isnan(error) || static_cast<double>(error) > largest) largest = error;
      }
    }
  }
  if (!(largest <= accuracy)) converged = kFalse;
  if (!any) return;
  MessageLines(1).set(std::string(kCheckLine) + FmtE(accuracy, 13, 5, 1) + FmtE(largest, 13, 5, 1));
  TermIo(4, 1);
}

// Before a solution from zero (ZSOL): the line sinks with an unknown strength back to their state on
// entry: strength 0, the previous head at the line sink's own head, the resistance conditions on the
// given heads.
void LsZeroStrengths() {
  LinesinkArraysData& a = LinesinkArrays;
  a.lsComputedHeadMode = kFalse;
  for (std::int32_t n = 1; n <= a.lsCount && n <= kLsMax; ++n) a.lsControlHead(n) = a.lsHead(n);
  for (std::int32_t l = 1; l <= kMaxLayers; ++l) {
    for (std::int32_t kind = kLsHead; kind <= kLsMultiResistance; ++kind) {
      for (std::int32_t j = 1; j <= a.lsKindCount(kind, l); ++j) a.lsStrength(a.lsKindList(kind, l)(j)) = 0.0f;
    }
  }
}

}  // namespace engine
