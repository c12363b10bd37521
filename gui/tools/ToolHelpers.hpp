// Small helpers the tools' files share (internal to gui/tools): the current lists' services as
// the tools use them.
#pragma once

#include <complex>
#include <cstdint>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"

namespace aem::tool_helpers {

using Cd = std::complex<double>;

// The values' layer of the lists, else the engine's active layer.
inline std::int32_t ActiveLayerOf(ArrayContainer_c& lists) {
  const Values_c* values = lists.Services().values;
  return values != nullptr ? values->Layer() : ENGactivelayer();
}

// The current lists' console and canvas (null without lists).
inline NurvaConsole* ListConsole() { return arrays != nullptr ? arrays->Services().console : nullptr; }
inline CanvasSink* ListCanvas() { return arrays != nullptr ? arrays->Services().canvas : nullptr; }

}  // namespace aem::tool_helpers
