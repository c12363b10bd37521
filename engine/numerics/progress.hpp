// Progress display of long runs of rows, and the 128-character output buffer.
//
// Each console line of the display starts with the number of steps done before it, right-aligned
// in 4 characters, and a blank, followed by one dot per step, at most m dots a line. Every step
// lets the front end process its events.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

struct ProgressStateData {
  int steps = 0;   // steps since ProgressStart
  int dots = 0;    // dots on the current console line
  Text<4> number;  // the step number, right-aligned
};
// Tables and settings of numerics/progress.cpp; lives for the process; reset by ProgressStart.
extern ProgressStateData ProgressState;

// Resets the display and ends the console line; flag := the front end's progress query.
void ProgressStart(Lf& flag);
// Name used by the solver.
inline void ProgressEnd(Lf& stopRequested) { ProgressStart(stopRequested); }
// Shows one step (m dots per line) and yields to the front end.
void ProgressStep(int m);

inline constexpr int kBufStrCapacity = 128;  // characters the output buffer holds
struct BufStrData {
  Text<kBufStrCapacity> text;
  int length = 0;
};
// Tables and settings of numerics/progress.cpp; lives for the process; emptied by BufStrWrite.
extern BufStrData bufstr;

// Appends the first n characters of text; more than 128 characters in all end in the fatal stop.
void BufStrAppend(std::int32_t unit, std::string_view text, int n);
// Appends, writes the buffer to unit as one record and empties it.
void BufStrWrite(std::int32_t unit, std::string_view text, int n);

}  // namespace engine
