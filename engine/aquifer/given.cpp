// Given elements: the table, the reset, the drawing of the ponds and the front end's accessors.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Reset and drawing
//   [SECTION] Accessors
#include "engine/aquifer/given.hpp"

#include <cmath>

#include "engine/aquifer/layers.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/origin.hpp"

namespace engine {

GivenDataData GivenData;

// [SECTION] Helpers
namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

bool LayerInRange(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }

}  // namespace

// [SECTION] Reset and drawing
void GvReset() {
  // No rain, no uniform flow, no ponds: every slot, the rain centre and the pond circles included,
  // back to its start.
  ResetToLoaded(GivenData);
}

void GvMoveOrigin(const OriginMove& move) {
  GivenDataData& g = GivenData;
  // A centre never given stays where the reset left it.
  const bool given = g.gvRainN != 0.0f || g.gvRainCentre != std::complex<float>(0.0f, 0.0f);
  if (given) g.gvRainCentre = move.Single(g.gvRainCentre);
  for (std::int32_t p = 1; p <= g.gvPondCount; ++p) g.gvPondCentre(p) = move.Single(g.gvPondCentre(p));
}

void DrawPonds(std::int32_t layer) {
  if (layer > 1) return;
  const GivenDataData& g = GivenData;
  for (std::int32_t p = 1; p <= g.gvPondCount; ++p) DrawCircleAt(g.gvPondCentre(p), g.gvPondRadius(p));
}

// [SECTION] Accessors
std::int32_t GvPondCount() { return GivenData.gvPondCount; }

void GvGetPond(std::int32_t i, Cd& centre, double& radius, double& rate) {
  const GivenDataData& g = GivenData;
  if (i < 1 || i > g.gvPondCount) return;
  centre = MapPlaceOf(g.gvPondCentre(i));
  radius = g.gvPondRadius(i);
  rate = g.gvPondRate(i);
}

void GvGetUniflow(std::int32_t layer, double& q0, double& angle) {
  if (!LayerInRange(layer)) return;
  q0 = GivenData.gvUniformQ0(layer);
  angle = GivenData.gvUniformAngle(layer);
}

void GvGetRain(double& n, Cd& centre, double& a, double& b, double& angle) {
  const GivenDataData& g = GivenData;
  n = g.gvRainN;
  centre = MapPlaceOf(g.gvRainCentre);
  a = std::sqrt(static_cast<double>(g.gvRainA2));
  b = std::sqrt(static_cast<double>(g.gvRainB2));
  angle = g.gvRainAngle / kGvDegree;
}

}  // namespace engine
