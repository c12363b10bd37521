// Interim bodies of the tracing and section routines until they are built.
#include "engine/shell/menuframe.hpp"
#include "engine/trace/trace.hpp"

namespace engine {

void TraceMenu(double*, std::int32_t&, float*, float*, std::int32_t&) { InterimModuleMenu(); }
void TraceCursorMenu(double*, std::int32_t&, float*, float*, std::int32_t&) { InterimModuleMenu(); }
void TraceSectionMenu(double*, std::int32_t&, float*, float*, std::int32_t&) { InterimModuleMenu(); }
void SectionMenu() { InterimModuleMenu(); }

}  // namespace engine
