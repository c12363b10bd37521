// The CHECK module's report store, read by the terminal switchboard's ShowStoredLine.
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
// Lives for the process; kept by the CHECK module.
extern StoredLinesData StoredLines;

}  // namespace engine
