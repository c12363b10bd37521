// Interim bodies of the variable-density routines that need the tracer.
#include "engine/vardens/vardens.hpp"

namespace engine {

// Interim: the points stay where they are.
void VardensTrace(std::int32_t, float, float, std::int32_t) {}

// Interim: the streamline keeps its elevation.
void VdStreamlineJump(std::int32_t, float, float, float, float, float, float&, float, float, float, float,
                      float, float, float, float, Lf&, Lf&) {}

}  // namespace engine
