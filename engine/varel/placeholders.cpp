// Interim bodies of the variable-strength area elements until they are built.
#include "engine/shell/mainmenu.hpp"
#include "engine/varel/varel.hpp"

namespace engine {

void VarelMenu(double*, std::int32_t&, double*, std::int32_t&) { InterimModuleMenu(); }
void VarelSetupRun(double*, std::int32_t&, double*, std::int32_t&) {}
void VarelRestartIo(char&, std::int32_t&, std::int32_t&, double*, std::int32_t&, double*, double*, double*,
                    double*) {}
void MlZeroStrengths() {}
void MlReset() {}
void MlDraw(std::int32_t) {}
void MlSetChanged(Lf) {}

}  // namespace engine
