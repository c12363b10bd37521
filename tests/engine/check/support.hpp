// Shared fixtures of the check tests: a layer of given properties, and the run of a menu on queued
// lines with its transcript (banners left out, error lines marked).
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/aquifer/reference.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine::check_testing {

// Layer-wide conductivity, thickness and base; the layer count raised to the layer, the layer marked set.
using testing_support::SetLayer;

// Layers 1 to 3 set 25 apart, each with a reference constant of 4000.
inline void ThreeReferenceLayers() {
  for (std::int32_t L = 1; L <= 3; ++L) {
    SetLayer(L, 10.0, 20.0, -25.0 * (L - 1));
    RefPoints.constant(L) = 4000.0f;
  }
}

// Runs menu() on the lines (a line that returns must be among them) and gives what it wrote:
// echoed input and output as they stand, error lines prefixed "E:", banner lines left out.
inline std::vector<std::string> Transcript(const std::vector<std::string>& lines, const std::function<void()>& menu) {
  std::vector<std::string> out;
  for (const host::ConsoleLine& line : testing_support::RunMenu(lines, menu)) {
    std::string text = line.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.rfind("\\\\\\", 0) == 0 || text.rfind("<", 0) == 0) continue;
    out.push_back(line.kind == host::LineKind::kError ? "E:" + text : text);
  }
  return out;
}

}  // namespace engine::check_testing
