// Interim bodies of the variable-strength area elements until they are built.
#include "engine/varel/varel.hpp"

namespace engine {

void VarelRestartIo(char&, std::int32_t&, std::int32_t&, double*, std::int32_t&, double*, double*, double*,
                    double*) {}

// No variable-strength area elements yet: an empty report.
void MlControlReport(std::int32_t, std::int32_t, float) {}

}  // namespace engine
