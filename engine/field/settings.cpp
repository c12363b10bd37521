// Evaluation settings.
#include "engine/field/settings.hpp"

#include "engine/aquifer/layers.hpp"
#include "engine/shell/modelstate.hpp"

namespace engine {

GridElevationChoiceData GridElevationChoice;

Lf GridElevation(float& elevation, Lf& top, Lf& base) {
  if (IsTrue(ModelSwitches.gridElevationFixed)) {
    // The fixed elevation comes back even when top or base is TRUE, so a caller must look at both
    // flags before using the value.
    elevation = ModelSwitches.gridElevation;
    top = GridElevationChoice.atTop;
    base = GridElevationChoice.atBase;
  } else {
    const std::int32_t l = ModelSwitches.activeLayer;
    // Worked out anew at each call: base 10 and thickness 20 give 30.
    elevation = LayerBase(l) + LayerThickness(l);
    top = kTrue;
    base = kFalse;
  }
  return ModelSwitches.gridElevationFixed;
}

void SetGridElevation(float elevation, Lf top, Lf base) {
  ModelSwitches.gridElevationFixed = kTrue;
  ModelSwitches.gridElevation = elevation;
  GridElevationChoice.atTop = ToLf(IsTrue(top));
  // Top wins when both are asked: TRUE, TRUE is stored as atTop TRUE, atBase FALSE.
  GridElevationChoice.atBase = ToLf(IsTrue(base) && !IsTrue(top));
}

}  // namespace engine
