// Interim body of the CHECK menu until solution checking is built.
#include "engine/check/check.hpp"
#include "engine/shell/mainmenu.hpp"

namespace engine {

void CheckMenu() { InterimModuleMenu(); }

}  // namespace engine

// Interim report store: empty until the CHECK module keeps its report lines.
#include "engine/check/checkmenu.hpp"

namespace engine {

StoredLinesData StoredLines;

}  // namespace engine
