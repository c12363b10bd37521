// What the well and line-sink checks share: the well check's kind numbers, the selection a CONTROL
// stores for its family's control report, and the wells of a kind in a layer.
#pragma once

#include <cstdint>

#include "engine/check/checkframe.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// Kind numbers of the well check's kind table "GIVE HEAD TIME MULT $".
inline constexpr std::int32_t kWcGiven = 1;
inline constexpr std::int32_t kWcHead = 2;
inline constexpr std::int32_t kWcTime = 3;
inline constexpr std::int32_t kWcMulti = 4;
// Height above the base below which a screened layer of a multi-aquifer well counts as dry.
inline constexpr float kWcDryTolerance = 0.05f;

// The selection a CONTROL stores for its family's control report.
struct ControlSelection {
  std::int32_t layer = 1;
  std::int32_t kind = 1;
  std::int32_t first = 1;
  std::int32_t last = 0;
};

// Wells of a kind (1..4) in a layer and the well number at list position i of that list.
std::int32_t WcKindCount(std::int32_t kind, std::int32_t layer);
std::int32_t WcKindWell(std::int32_t kind, std::int32_t layer, std::int32_t i);

}  // namespace engine
