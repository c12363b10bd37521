// The CHECK module's data: the settings of the CHECK menu that outlive a visit. Its report store
// (StoredLines) is declared with the terminal switchboard, whose ShowStoredLine reads it.
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// Settings of the CHECK menu kept from visit to visit.
struct CheckMenuStateData {
  std::int32_t side = 1;          // 1 top, 2 bottom of the layer for boundary queries
  Text<3> sideText{"Top"};        // "Top" or "Bot"
  float delta = 0.0f;             // step of DISCHARGE's numerical derivative
  Lf derivative = kFalse;         // set by the first DISCHARGE with a valid DELTA; never cleared
};
// Menu state of CHECK, read also by the tests; lives for the process, never reset.
extern CheckMenuStateData CheckMenuState;

// Defaults of NDISCHARGE, set before its optional words are read: without NMAX the passes go on
// until EPS is met, up to the line integral's own limit (kMaxLineHalvings, 20).
inline constexpr float kNdisEps = 0.01f;
inline constexpr std::int32_t kNdisMax = 20;
// Offset of NDISCHARGE's integration path, as a fraction of the segment's length.
inline constexpr float kNdisOffset = 1.0e-5f;

}  // namespace engine
