// Curvilinear strings' bookkeeping for the solve: the count of unknowns over all strings and per
// element, and the coefficient of the resistance conditions at a control point.
#include <complex>

#include "engine/aquifer/conversions.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/solver/state.hpp"

namespace engine {

namespace {

// Solved components (0, 1 or 2) of node n.
std::int32_t SolvedComponents(std::int32_t n) {
  return (IsTrue(CuGetStrengthFlag(1, n)) ? 1 : 0) + (IsTrue(CuGetStrengthFlag(2, n)) ? 1 : 0);
}

}  // namespace

std::int32_t CuNumEquations() {
  std::int32_t count = 0;
  const std::int32_t strings = CuGetNumStrings();
  for (std::int32_t s = 1; s <= strings; ++s) {
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t n = first; n < first + CuGetNumNodes(s); ++n) count += SolvedComponents(n);
    if (IsTrue(CuGetQFlag(s))) ++count;
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) count += CuGetOrder(e);
  }
  return count;
}

std::int32_t CuElementUnknowns(std::int32_t s, std::int32_t n) {
  const std::int32_t e = CuGetFirstElement(s) + n - 1;
  std::int32_t count = SolvedComponents(e);
  if (IsTrue(CuGetOpen(s)) && n == CuGetNumElements(s)) count += SolvedComponents(e + 1);
  count += CuGetOrder(e);
  if (n == 1) {
    if (IsTrue(CuGetQFlag(s))) ++count;
    const std::int32_t type = CuGetType(s);
    if (type == kCuDrain || type == kCuDischargeDrain) ++count;
  }
  return count;
}

double CuCpValue(std::complex<double> z, std::int32_t layer, std::int32_t type, std::int32_t c, std::int32_t mode) {
  const double h = CuGetCpHead(c);
  const double hs = CuGetCpSepHead(c);
  double r = 0.0;
  if (type == kCuResistance) {
    r = CuGetCpResistance(c, 1);
  } else if (type == kCuMultiResistance) {
    const double reference = IsTrue(CurelStrings.CuHeadsFromSolution) ? HeadAtD(layer, z) : h;
    r = hs >= reference ? CuGetCpResistance(c, 1) : CuGetCpResistance(c, 2);
  }
  if (SolPassCount() == -1) CurelStrings.CuHeadsFromSolution = kTrue;
  const double phi = CfPotentialD(layer, z).real();
  if (IsTrue(CurelStrings.CuHeadsFromSolution) && phi > 0.0) {
    const double hp = PotentialToHeadD(layer, phi, z);
    if (mode == 2) CuPutCpEffHead(c, hp);
    return r * TransmissivityAtD(layer, hp, z);
  }
  CuPutCpEffHead(c, h);
  return r * TransmissivityAtD(layer, h, z);
}

}  // namespace engine
