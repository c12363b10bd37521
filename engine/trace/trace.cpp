// The trace module's accessors over other modules' tables.
#include "engine/trace/traceinternal.hpp"

#include "engine/aquifer/layers.hpp"

namespace engine {

// The zones keep the count of their polygons' sides.
std::int32_t TrZoneSideCount() { return LayerTable.zoneVertexTotal; }

}  // namespace engine
