// Reference points: the family's four solve phases (one unknown, the layer constant, per layer).
#include "engine/aquifer/reference.hpp"

#include <complex>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/protocol.hpp"

namespace engine {

namespace {
// Where the reference head is met: on a doublet (a zone side), the point beside it where the
// heads are reported (CHECK's), so that the head there reads as typed; elsewhere the point itself.
std::complex<double> ReferenceAt(std::int32_t layer) { return DbPointOffLines(layer, Widen(RefPoints.position(layer))); }
}  // namespace

// [SECTION] Equations
void RefSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                       std::int32_t& blockTop) {
  std::int32_t added = 0;
  for (std::int32_t layer = firstLayer; layer <= lastLayer; ++layer) {
    ++count;
    ++added;
    if (count > cp.cpPosition.n) continue;  // counted for the pass's limit, not stored
    cp.cpPosition(count) = ReferenceAt(layer);
    cp.cpLayer(count) = layer;
    cp.cpFactor(count) = 1.0;
    if (cp.cpVarelFactor.p != nullptr) cp.cpVarelFactor(count) = 1.0;
    if (cp.cpVarelFactor2.p != nullptr) cp.cpVarelFactor2(count) = 1.0;
    if (cp.cpElement.p != nullptr) cp.cpElement(count) = 0;
    cp.cpSecondPoint(count) = 0.0;
    cp.cpSecondLayer(count) = layer;
    cp.cpSecondFactor(count) = 1.0;
    cp.cpType(count) = 1;
  }
  if (added == 0) return;
  ++blockTop;
  cp.blockFirstCp(blockTop) = count + 1;
  cp.blockFirstEq(blockTop) = cp.blockFirstEq(blockTop - 1) + added;
}

void RefKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter,
                    const ControlPointArrays&) {
  for (std::int32_t layer = 1; layer <= layers; ++layer) {
    ++counter;
    const std::complex<double> z = ReferenceAt(layer);
    std::complex<double> given;
    GivenPotentialAtD(given, layer, z);
    knownValues(counter) = HeadToPotentialD(layer, RfHeadD(layer), z) - given.real();
  }
}

void RefMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                  RowArrays& row) {
  cp.cpOwnScaling(i) = kFalse;
  const std::int32_t type = cp.cpType(i);
  for (std::int32_t m = 1; m <= layers; ++m) {
    const std::int32_t c = rowLength + m;
    row.colPrescaled(c) = kFalse;
    if (type > 1 || type < -1) {
      row.rowCoef(c) = 0.0;
      row.rowCoef2(c) = 0.0;
    } else {
      row.rowCoef(c) = m == cp.cpLayer(i) ? 1.0 : 0.0;
      row.rowCoef2(c) = (type < 0 && m == cp.cpSecondLayer(i)) ? 1.0 : 0.0;
    }
  }
  rowLength += layers;
}

void RefStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter) {
  for (std::int32_t m = 1; m <= layers; ++m) RefPoints.constant(m) = static_cast<float>(solution(counter + m));
  counter += layers;
}

}  // namespace engine
