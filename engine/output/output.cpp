// The output module's tables: the grid settings the grid callbacks and the layer section share,
// the section sample positions, and the zero threshold.
#include "engine/output/output.hpp"

namespace engine {

GridSpecData GridSpec;
Table1<float, kMaxSectionPoints> SectionPositions{};
double TinyDble() { return 1e-50; }

}  // namespace engine
