// Interim bodies of the area-element and aquitard routines until they are built.
#include "engine/arel/arel.hpp"
#include "engine/shell/mainmenu.hpp"

namespace engine {

void ArelMenu() { InterimModuleMenu(); }
void AquitardMenu(double*, std::int32_t&, double*, std::int32_t&) { InterimModuleMenu(); }
void AtSolveEntry(double*, std::int32_t&, double*, std::int32_t&, Lf&) {}
void ArReset() {}
void ArDraw(std::int32_t) {}
void AtReset() {}
void AtDraw(std::int32_t) {}
void AtSetChanged(Lf) {}

}  // namespace engine
