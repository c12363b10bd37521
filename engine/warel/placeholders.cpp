// Interim bodies of the well area elements and Bessel wells until they are built.
#include "engine/shell/mainmenu.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

void WarelMenu(double*, std::int32_t&, double*, std::int32_t&) { InterimModuleMenu(); }
void WaBuildEntry(double*, std::int32_t&, double*, std::int32_t&) {}
void WaReset() {}
void WaDraw(std::int32_t) {}
void WaSetChanged(Lf) {}
void BwReset() {}
void BwDraw(std::int32_t) {}

}  // namespace engine
