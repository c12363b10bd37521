// The terminal switchboard: the eight-line message buffer and TermIo's four channels.
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// Lines in the message buffer, and characters in each.
inline constexpr int kMessageLineCount = 8;
inline constexpr int kMessageLineWidth = 80;
using MessageLine = Text<kMessageLineWidth>;

// Filled by a routine before it calls TermIo; blank again after every TermIo call. Lives for the process.
extern Table1<MessageLine, kMessageLineCount> MessageLines;

// Channel 1 reads the next command line into CommandLine; 2 messages, 3 errors, 4 output
// write MessageLines(1..nlines).
void TermIo(std::int32_t channel, std::int32_t nlines);

}  // namespace engine
