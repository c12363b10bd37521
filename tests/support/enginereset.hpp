// The state every engine test starts from: the engine's model reset (what RESE does) and the
// headless host as at the start of the process.
#pragma once

#include "engine/model/modelwide.hpp"
#include "host/host.hpp"

namespace testing_support {

inline void ResetEngine() {
  engine::ClearModel();
  host::ResetHost();
}

}  // namespace testing_support
