// Interim bodies of the tracing and section routines until they are built.
#include "engine/shell/menuframe.hpp"
#include "engine/trace/trace.hpp"

namespace engine {

// Interim: the found pathline stays in the store; the plan view remains.
void TraceSectionStart() {
  PathlineFiles.sectionView = kFalse;
  PathlineFiles.sectionPath = kFalse;
}
void TraceSectionMenu(double*, std::int32_t&, float*, float*, std::int32_t&) { InterimModuleMenu(); }
void SectionMenu() { InterimModuleMenu(); }

}  // namespace engine
