// The services of the current lists (aem::arrays) as the objects' own code uses them; each gives
// its fallback while no lists are set.
#pragma once

#include <cstdint>

#include "gui/core/Canvas.hpp"
#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"

namespace aem::current_lists {

inline CanvasSink* Canvas() { return arrays != nullptr ? arrays->Services().canvas : nullptr; }
inline void SetPen(std::int32_t pen) {
  if (CanvasSink* c = Canvas()) c->SetPenColor(pen);
}
// The colour index of the canvas background (-1 without a graphics window).
inline std::int32_t BackgroundIndex() {
  const auto* window = dynamic_cast<const GraphicsWindow*>(Canvas());
  return window != nullptr ? window->GetBackgroundColorIndex() : -1;
}
// Half the canvas diagonal in world units (1 without a graphics window).
inline double HalfDiagonal() {
  auto* window = dynamic_cast<GraphicsWindow*>(Canvas());
  return window != nullptr ? window->Coordinates().HalfDiagonal() : 1.0;
}
inline Values_c* ListValues() { return arrays != nullptr ? arrays->Services().values : nullptr; }
// The values' layer, else the engine's active layer.
inline std::int32_t ActiveLayer() {
  const Values_c* values = ListValues();
  return values != nullptr ? values->Layer() : ENGactivelayer();
}

}  // namespace aem::current_lists
