// Shared fixtures of the check tests: console units, a layer of given properties, and the run of a
// menu on queued lines with its transcript (banners left out, error lines marked).
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"

namespace engine::check_testing {

// Layer-wide conductivity, thickness and base; the layer count raised to the layer.
inline void SetLayer(std::int32_t layer, double k, double H, double b) {
  CheckLayerNumber(layer);
  AquiferZones.k(layer) = k;
  AquiferZones.H(layer) = H;
  AquiferZones.b(layer) = b;
  LayerTable.setFlag(layer) = kTrue;
}

// Console units as after set-up: input from the console, every channel to the console.
inline void ConsoleUnits() {
  const std::int32_t units[] = {45, 46, 46, 46, -1};
  SETLU(units);
}

// Runs menu() on the lines (a line that returns must be among them) and gives what it wrote:
// echoed input and output as they stand, error lines prefixed "E:", banner lines left out.
inline std::vector<std::string> Transcript(const std::vector<std::string>& lines, const std::function<void()>& menu) {
  ConsoleUnits();
  host::HostState& h = host::Host();
  h.queued.assign(lines.begin(), lines.end());
  h.console.clear();
  h.errorLines.clear();
  menu();
  std::vector<std::string> out;
  for (const host::ConsoleLine& line : h.console) {
    std::string text = line.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.rfind("\\\\\\", 0) == 0 || text.rfind("<", 0) == 0) continue;
    out.push_back(line.kind == host::LineKind::kError ? "E:" + text : text);
  }
  return out;
}

}  // namespace engine::check_testing
