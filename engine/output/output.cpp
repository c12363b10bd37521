// The grid settings the grid callbacks and the layer section share, and the section sample
// positions.
#include "engine/model/draw.hpp"

namespace engine {

GridSpecData GridSpec;
SectionPositionsData SectionPositions{};

}  // namespace engine
