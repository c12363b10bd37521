// The engine as a host leaves it for the bridge tests: the storage objects that the front end owns,
// created before the engine's set-up run.
#pragma once

#include "engine/curvilinear/curvilinearstorage.hpp"
#include "engine/varel/mlstorage.hpp"

namespace bridge_testing {

// False when a storage object could not be made.
inline bool CreateStorages() { return aem::CreateCuStorage() && aem::CreateMlStorage(); }

}  // namespace bridge_testing
