// The CHECK module's data: the settings of the CHECK menu that outlive a visit, and the report
// store that the terminal switchboard's ShowStoredLine reads.
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// Stored report lines of the CHECK module.
inline constexpr int kStoredLineCount = 100;

struct StoredLinesData {
  Table1<Text<80>, kStoredLineCount> line;
  std::int32_t current = 0;  // number of the current line; 0 when there is none
};
// Lives for the process; kept by the CHECK module. No CHECK command stores a line, so it stays
// empty (current 0) unless a caller fills it.
extern StoredLinesData StoredLines;

// Settings of the CHECK menu kept from visit to visit.
struct CheckMenuData {
  std::int32_t side = 1;          // 1 top, 2 bottom of the layer for boundary queries
  Text<3> sideText{"Top"};        // "Top" or "Bot"
  float delta = 0.0f;             // step of DISCHARGE's numerical derivative
  Lf derivative = kFalse;         // set by the first DISCHARGE with a valid DELTA; never cleared
};
// Lives for the process; never reset.
extern CheckMenuData CheckMenuState;

// Defaults of NDISCHARGE, set before its optional words are read.
inline constexpr float kNdisEps = 0.01f;
inline constexpr std::int32_t kNdisMax = 4;
// Offset of NDISCHARGE's integration path, as a fraction of the segment's length.
inline constexpr float kNdisOffset = 1.0e-5f;

}  // namespace engine
