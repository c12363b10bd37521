// The engine as a host leaves it for the bridge tests: the storage objects that the front end owns,
// created before the engine's set-up run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/curvilinear/curvilinearstorage.hpp"
#include "engine/varel/mlstorage.hpp"
#include "gui/core/Misc.hpp"

namespace bridge_testing {

// False when a storage object could not be made.
inline bool CreateStorages() { return aem::CreateCuStorage() && aem::CreateMlStorage(); }

// Sixteen label codes of a label as typed ("[label]"), blank-padded.
inline std::array<std::int32_t, 16> Label(const std::string& text) {
  std::array<std::int32_t, 16> codes{};
  codes.fill(' ');
  std::int32_t count = 16;
  aem::ToIString(text, codes.data(), count);
  return codes;
}

}  // namespace bridge_testing
