// Interim bodies of the variable-density routines until they are built.
#include "engine/shell/mainmenu.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

void VardensMenu(double*, std::int32_t&, double*, std::int32_t&, std::int32_t*) { InterimModuleMenu(); }
void VdFitLayers(Lf&, double*, std::int32_t&, double*, std::int32_t&, std::int32_t*) {}
void VdClear() {}
void VdSetChanged(Lf) {}

}  // namespace engine
