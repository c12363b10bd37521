// Layers and layer defaults.
#include "engine/aquifer/layers.hpp"

#include <algorithm>
#include <string>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"

namespace engine {

LayerTableData LayerTable;
AquiferZonesData AquiferZones = [] {
  AquiferZonesData z;
  for (long i = 1; i <= kMaxLayers; ++i) {
    z.k(i) = 1.0;
    z.H(i) = 10.0;
    z.b(i) = -11.0 * static_cast<double>(i - 1);
    z.n(i) = 0.3;
  }
  z.s.fill(1.0);
  z.pointZone.fill(1);
  return z;
}();

namespace {
void SayOnErrors(std::int32_t nlines) { TermIo(3, nlines); }

// The layer count before the last AQUIFER RESE of a stack of layers while the elements of its lower
// layers wait out of the model for them; 0 otherwise. Lives for the process; AqReset clears it.
std::int32_t keptOutStack = 0;
}  // namespace

void AqKeepElementsOut(std::int32_t layers) { keptOutStack = layers > LayerCount() ? layers : 0; }
std::int32_t AqKeptOutStack() { return keptOutStack; }

std::int32_t LayerCount() { return LayerTable.layerCount; }
std::int32_t AquitardCount() { return LayerTable.layerCount - 1; }
std::int32_t MaxLayers() { return kMaxLayers; }

std::int32_t CheckLayerNumber(std::int32_t n) {
  std::int32_t taken = n;
  if (n <= 0) {
    MessageLines(1).set(layer_msg::kLayerTooSmall);
    SayOnErrors(1);
    taken = 1;
  } else if (n > kMaxLayers) {
    MessageLines(1).set(std::string(layer_msg::kLayerTooLarge1) + FmtI(kMaxLayers + 1, 2));
    MessageLines(2).set(std::string(layer_msg::kLayerTooLarge2) + FmtI(kMaxLayers, 2) +
                        layer_msg::kLayerTooLargeTail);
    SayOnErrors(2);
    taken = kMaxLayers;
  }
  RaiseLayerCount(taken);
  return taken;
}

void RaiseLayerCount(std::int32_t count) {
  const std::int32_t before = LayerTable.layerCount;
  if (count <= before) return;
  LayerTable.layerCount = count;
  // A new layer's constant is not solved: the next solve starts again from the reference points.
  SolRestartReference();
  // Elements an aquifer reset kept out come back with their layers, said.
  if (keptOutStack > before) {
    const std::int32_t upTo = std::min(LayerTable.layerCount, keptOutStack);
    const std::string back = ElementsBetweenStacks(before, upTo);
    if (LayerTable.layerCount >= keptOutStack) keptOutStack = 0;
    if (!back.empty()) {
      const std::string first = std::to_string(before + 1), last = std::to_string(upTo);
      const std::string who =
          first == last ? "LAYER " + first + " TAKES" : "LAYERS " + first + " TO " + last + " TAKE";
      SayWrapped(3, layer_msg::kTakenBack1 + who + layer_msg::kTakenBack2 + back + layer_msg::kTakenBack3);
    }
  }
}

std::int32_t CheckBoundaryNumber(std::int32_t j) {
  if (j <= 0) {
    MessageLines(1).set(layer_msg::kBoundaryTooSmall);
    SayOnErrors(1);
    return 1;
  }
  if (j > kMaxSeparatingLayers) {
    MessageLines(1).set(std::string(layer_msg::kBoundaryTooLarge1) + FmtI(kMaxSeparatingLayers + 1, 3) +
                        layer_msg::kBoundaryTooLarge2 + FmtI(kMaxSeparatingLayers, 3) +
                        layer_msg::kBoundaryTooLargeTail);
    SayOnErrors(1);
    return kMaxSeparatingLayers;
  }
  RaiseLayerCount(j + 1);
  return j;
}

std::int32_t ClampLayerNumber(std::int32_t n) {
  if (n <= 0) {
    MessageLines(1).set(layer_msg::kClampTooSmall);
    SayOnErrors(1);
    return 1;
  }
  if (n > kMaxLayers) {
    MessageLines(1).set(std::string(layer_msg::kClampTooLarge1) + FmtI(kMaxLayers + 1, 3) +
                        layer_msg::kClampTooLarge2 + FmtI(kMaxLayers, 3) + layer_msg::kClampTooLargeTail);
    SayOnErrors(1);
    return kMaxLayers;
  }
  return n;
}

float LayerCond(std::int32_t i) { return static_cast<float>(AquiferZones.k(i)); }
float LayerThickness(std::int32_t i) { return static_cast<float>(AquiferZones.H(i)); }
float LayerBase(std::int32_t i) { return static_cast<float>(AquiferZones.b(i)); }
float LayerPorosity(std::int32_t i) { return static_cast<float>(AquiferZones.n(i)); }
Lf LfAqSet(std::int32_t i) { return LayerTable.setFlag(i); }

void StackLayerBases() {
  auto& z = AquiferZones;
  for (long i = 1; i <= kMaxSeparatingLayers; ++i) z.b(i + 1) = z.b(i) - z.H(i + 1) - z.s(i);
  AdvanceModelGeneration();
}

namespace {
// Property points back to zone 1 and blank labels; per-layer counts of every kind to 0;
// layer-wide k, H, n and the separating thicknesses to their defaults.
void ResetPointsAndLayerValues() {
  AquiferZones.pointZone.fill(1);
  for (auto& label : AquiferZones.pointLabel) label.blank();
  LayerTable.kindLayerCount.fill(0);
  AquiferZones.k.fill(1.0);
  AquiferZones.H.fill(10.0);
  AquiferZones.n.fill(0.3);
  AquiferZones.s.fill(1.0);
}

void ClearZoneCounts() {
  LayerTable.zoneCount = 0;
  LayerTable.zoneVertexTotal = 0;  // no zones, no zone sides
  LayerTable.pointCount = 0;
  LayerTable.kindCount.fill(0);
  PropertyZones.greatestDepth = 1;
}
}  // namespace

void AqReset() {
  // Every slot of the layer, zone, property-point and measured-head tables and of the record's
  // unused words back to its start (one layer, no zones, no points, no measured heads, the zone
  // constants on); then the layer-wide defaults with the bases stacked from 0.
  ResetToLoaded(LayerTable);
  keptOutStack = 0;
  ResetToLoaded(AquiferZones);
  ResetToLoaded(PropertyZones);
  ResetToLoaded(MheadData);
  AqResetRecordWords();
  ResetPointsAndLayerValues();
  AquiferZones.b(1) = 0.0;
  for (long i = 1; i <= kMaxSeparatingLayers; ++i) AquiferZones.b(i + 1) = AquiferZones.b(i) - 10.0 - 1.0;
  AqSetChanged(kTrue);
  AdvanceModelGeneration();
  SolInvalidate();
}

void AqClearZones() {
  ResetPointsAndLayerValues();
  ClearZoneCounts();
  AqSetChanged(kTrue);
  AdvanceModelGeneration();
  SolInvalidate();
}

// [SECTION] Active layer
namespace {
// Shared by the command and front-end forms of the layer change.
void MoveToLayer(std::int32_t& layer, bool ask, bool notify) {
  // A number below 1 would index outside the layer tables: clamp it with its message first.
  if (layer < 1) layer = CheckLayerNumber(layer);
  if (layer == ModelSwitches.activeLayer) return;
  if (layer > LayerCount()) {
    bool add = true;
    if (ask) {
      MessageLines(1).set(std::string(layer_msg::kAddLayer1) + FmtI(layer, 2) + layer_msg::kAddLayer2);
      TermIo(2, 1);
      add = Confirm();
    }
    if (add) {
      if (ask) {
        MessageLines(1).set(std::string(layer_msg::kLayerChanged1) + FmtI(layer, 2) +
                            layer_msg::kLayerChanged2);
        MessageLines(2).set(layer_msg::kLayerChanged3);
        TermIo(2, 2);
      }
      layer = CheckLayerNumber(layer);
      LayerBaseCheck(kFalse, kFalse);
    } else {
      MessageLines(1).set(std::string(layer_msg::kLayerCancelled) + FmtI(ModelSwitches.activeLayer, 2));
      TermIo(2, 1);
      layer = ModelSwitches.activeLayer;
    }
  }
  if (layer != ModelSwitches.activeLayer) {
    ModelSwitches.activeLayer = layer;
    if (notify) LayerChanged();
  }
}
}  // namespace

void ChangeLayer(std::int32_t& layer) { MoveToLayer(layer, true, true); }

void SetActiveLayer(std::int32_t& layer, Lf ask, Lf notify) { MoveToLayer(layer, IsTrue(ask), IsTrue(notify)); }

}  // namespace engine
