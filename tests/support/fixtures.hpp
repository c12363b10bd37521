// Set-ups shared by the engine tests: the console units, a layer of given properties, and files
// written for the engine to read or read back after it wrote them.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/units.hpp"

namespace testing_support {

// Console units as after set-up: input from the console, every channel to the console.
inline void OpenConsoleUnits() {
  const std::int32_t units[] = {45, 46, 46, 46, -1};
  engine::SETLU(units);
}

// How much of a layer SetLayer fills in besides its layer-wide values.
enum class LayerMark {
  kValuesOnly,  // conductivity, thickness and base only
  kCounted,     // and the layer count raised to the layer
  kSet,         // and the layer marked as given (what the readiness check before a solve asks)
};

// Layer-wide conductivity k, thickness H and base b of the layer.
inline void SetLayer(std::int32_t layer, double k, double H, double b, LayerMark mark = LayerMark::kSet) {
  if (mark != LayerMark::kValuesOnly) engine::CheckLayerNumber(layer);
  engine::AquiferZones.k(layer) = k;
  engine::AquiferZones.H(layer) = H;
  engine::AquiferZones.b(layer) = b;
  if (mark == LayerMark::kSet) engine::LayerTable.setFlag(layer) = engine::kTrue;
}

// Writes the bytes as the whole file.
inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// The file's bytes as they stand (empty when it does not exist).
inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file's lines without their line ends.
inline std::vector<std::string> ReadLines(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string s; std::getline(in, s);) lines.push_back(s);
  return lines;
}

// The text without its trailing blanks (console lines are blank-padded).
inline std::string TrimRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace testing_support
