// Evaluation settings read by the grid callbacks, the tokenizer and the front end.
#pragma once

#include "engine/shell/core.hpp"

namespace engine {

// The comma switch: TRUE when "," separates the words of a command line.
Lf LfUsa();

}  // namespace engine
