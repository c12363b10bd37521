// Reference points: table and accessors, the REFERENCE menu, and the family's share of the solve.
//
// Index:
//   [SECTION] Table and accessors
//   [SECTION] REFERENCE menu
//   [SECTION] Equations
#include "engine/aquifer/reference.hpp"

#include <algorithm>
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/field/superposition.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/solver/solver.hpp"

namespace engine {

RefPointsData RefPoints;

// [SECTION] Table and accessors
namespace {
bool InTable(std::int32_t layer) { return layer >= 1 && layer <= nRfMxL; }
std::complex<double> Widened(std::complex<float> z) { return {z.real(), z.imag()}; }
}  // namespace

void RfPutPoint(std::int32_t layer, double head, std::complex<double> position, Lf set) {
  if (!InTable(layer)) return;
  RefPoints.head(layer) = static_cast<float>(head);
  RefPoints.position(layer) = {static_cast<float>(position.real()), static_cast<float>(position.imag())};
  RefPoints.constant(layer) = 0.0f;
  RefPoints.set(layer) = set;
  CpCheckReset();
}

void RfGetPoint(std::int32_t layer, double& head, std::complex<double>& position, Lf& set) {
  if (!InTable(layer)) return;
  head = RefPoints.head(layer);
  position = Widened(RefPoints.position(layer));
  set = RefPoints.set(layer);
}

Lf RfChanged() { return RefPoints.changed; }
void RfSetChanged(Lf changed) { RefPoints.changed = changed; }

void RfConstant(std::complex<float>& omega, std::int32_t layer) {
  omega = InTable(layer) ? std::complex<float>(RefPoints.constant(layer), 0.0f) : std::complex<float>(0.0f, 0.0f);
}

std::int32_t RfNumEquations() { return LayerCount(); }
float RfHead(std::int32_t layer) { return InTable(layer) ? RefPoints.head(layer) : 0.0f; }
double RfHeadD(std::int32_t layer) { return RfHead(layer); }

Lf LfRfSet(std::int32_t layer) {
  if (layer > nRfMxL) FatalStop(reference_msg::kLayerTooLargeGet);
  return layer >= 1 ? RefPoints.set(layer) : kFalse;
}

void PutRfSet(std::int32_t layer, Lf flag) {
  if (layer > nRfMxL) FatalStop(reference_msg::kLayerTooLargePut);
  if (layer >= 1) RefPoints.set(layer) = flag;
}

void RfReset() {
  RefPoints.head.fill(0.0f);
  RefPoints.position.fill({0.0f, 0.0f});
  RefPoints.constant.fill(0.0f);
  RefPoints.set.fill(kFalse);
  RefPoints.changed = kTrue;
}

// [SECTION] REFERENCE menu
namespace {
// LAYE [I]: the menu's layer, clamped and made active. A present word that is not a number keeps
// the layer (the command message follows).
void MenuLayer(std::int32_t& menuLayer) {
  std::int32_t layer = menuLayer;
  if (WordCount() >= 2) {
    OptInt(layer, 2);
    if (IsTrue(ParserState.illegal)) return;
  }
  menuLayer = CheckLayerNumber(layer);
  ChangeLayer(menuLayer);
}

// x, y, head of the menu's layer; then the menu moves on to the next layer.
void StorePoint(std::int32_t& menuLayer) {
  const float x = GetReal(1);
  const float y = GetReal(2);
  const float head = GetReal(3);
  if (IsTrue(ParserState.illegal) || IsTrue(ParserState.missing)) return;
  if (menuLayer > LayerCount()) menuLayer = CheckLayerNumber(menuLayer);
  RefPoints.position(menuLayer) = {x, y};
  RefPoints.head(menuLayer) = head;
  RefPoints.constant(menuLayer) = 0.0f;
  RefPoints.set(menuLayer) = kTrue;
  RefPoints.changed = kTrue;
  menuLayer = ClampLayerNumber(std::min(menuLayer + 1, nRfMxL));
  CpCheckReset();
}
}  // namespace

void ReferenceMenu(Lf& handBack) {
  using namespace reference_msg;
  handBack = kFalse;
  std::int32_t menuLayer = std::clamp<std::int32_t>(ModelSwitches.activeLayer, 1, nRfMxL);
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalOrMissing,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .emptyLine = EmptyLine::kSkipComment,
                        .handBackUnmatched = true,
                        .banner = [&menuLayer] { ShowMenuBanner(kBanner1, menuLayer, kBanner2, {kBanner3}); },
                        .dataLine = [&menuLayer] { StorePoint(menuLayer); }};
  const bool unmatched = RunMenuFrame(setup, [&menuLayer](std::int32_t index) {
    if (index == 2) return MenuNext::kLeave;
    MenuLayer(menuLayer);
    return MenuNext::kPass;
  });
  if (unmatched) handBack = kTrue;
}

// [SECTION] Equations
void RefSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                       std::int32_t& blockTop) {
  std::int32_t added = 0;
  for (std::int32_t layer = firstLayer; layer <= lastLayer; ++layer) {
    ++count;
    ++added;
    if (count > cp.cpPosition.n) continue;  // counted for the pass's limit, not stored
    cp.cpPosition(count) = Widened(RefPoints.position(layer));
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
    const std::complex<double> z = Widened(RefPoints.position(layer));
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
