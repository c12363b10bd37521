// Interim bodies of the tracing and section routines until they are built.
#include "engine/shell/menuframe.hpp"
#include "engine/trace/trace.hpp"

namespace engine {

// No double-root tables in this build: no rows.
std::int32_t TrDrootCount() { return 0; }

}  // namespace engine
