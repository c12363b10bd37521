// Interim check sub-menus, summaries and control reports of families whose checks are not built yet.
// Each sub-menu runs InterimCheck (engine/check/interimcheck.cpp) under its own name, prompt and help
// file; summaries and control reports write nothing.
#include "engine/check/check.hpp"
#include "engine/check/interimcheck.hpp"

namespace engine {

void SdCheck() { InterimCheck("SD/CUREL-CHECK", "check#curel#", "MlCuChck.hlp"); }
void SdSummary() {}
void SdControl(std::int32_t) {}
void TraceCheck() { InterimCheck("AQUIFER-CHECK", "", ""); }
void BesselWellCheck() { InterimCheck("BESSEL-WELL-CHECK", "check#warel#exact#", "MlWlArChck.hlp"); }

}  // namespace engine
