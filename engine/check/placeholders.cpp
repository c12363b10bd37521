// Interim check sub-menus, summaries and control reports of families whose checks are not built yet.
// Each sub-menu runs InterimCheck (engine/check/interimcheck.cpp) under its own name, prompt and help
// file; summaries and control reports write nothing.
#include "engine/check/check.hpp"
#include "engine/check/interimcheck.hpp"

namespace engine {

void VarelCheck() { InterimCheck("VAREL-CHECK", "check#varel#", "MlVaChck.hlp"); }
void VarelSummary() {}

}  // namespace engine
