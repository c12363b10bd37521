// Strict reading of one number from text, independent of the process locale.
#pragma once

#include <string_view>

namespace engine {

// True when text, less leading and trailing blanks, is exactly one finite decimal number
// ("12", "-1.5", ".5", "1.5E3", "1.5D3", "1.5d-3"); value then holds it. Otherwise false and 0.0.
bool ParseNumber(std::string_view text, double& value);

}  // namespace engine
