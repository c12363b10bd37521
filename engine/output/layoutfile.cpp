// The layout file: the geometry of the elements on the active layer as a pen-code stream (circle,
// marker, move, draw) through the blocked record layer. Written only; the model is never touched.
#include <cstdint>

#include "engine/aquifer/given.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/modelstate.hpp"

namespace engine {

void LayoutIo(char&, std::int32_t& unit, std::int32_t& status) {
  using Family = void (*)(std::int32_t, std::int32_t&, std::int32_t);
  // Doublets and variable-strength area elements are not in the layout file; Bessel wells write
  // nothing.
  static constexpr Family kFamilies[] = {PondLayout, WellLayout, LsLayout, ArelLayout, DrootLayout, CuLayout};
  const std::int32_t layer = ActiveLayer();
  for (Family family : kFamilies) {
    if (status != 0) return;
    family(unit, status, layer);
  }
}

}  // namespace engine
