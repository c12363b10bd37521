// Grid callbacks.
#include "engine/field/gridcb.hpp"

#include <cstdint>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/settings.hpp"
#include "engine/field/superposition.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// Elevation of the variable-density evaluations at grid point z of layer L. With record TRUE a
// fixed elevation moved to the top or base sets the limit flag of GridSpec.
float GridPointElevation(std::int32_t layer, Cf z, bool record) {
  if (!IsTrue(ModelSwitches.gridElevationFixed)) return TopAt(layer, z);
  if (IsTrue(GridElevationChoice.atTop)) return TopAt(layer, z);
  if (IsTrue(GridElevationChoice.atBase)) return BaseAt(layer, z);
  const float e = ModelSwitches.gridElevation;
  const float top = TopAt(layer, z);
  if (e > top) {
    if (record) GridSpec.topLimit = kTrue;
    return top;
  }
  const float base = BaseAt(layer, z);
  if (base > e) {
    if (record) GridSpec.baseLimit = kTrue;
    return base;
  }
  return e;
}

// Variable-density head at elevation e: the double-precision potential at z with the properties there.
float VdHeadAt(std::int32_t layer, Cf z, float e) {
  const Cd zd = DbPointOffLines(layer, Widen(z));
  const double phi = CfPotentialD(layer, zd).real();
  double k, H, b, n;
  ZonePropsAt(layer, zd, k, H, b, n);
  return static_cast<float>(VdAnsweredHead(layer, zd.real(), zd.imag(), e, phi, k, H, b));
}

double SpecificDischarge(Cf z, int component) {
  const std::int32_t l = ActiveLayer();
  const float e = GridPointElevation(l, z, false);
  double q[3];
  VdDischarge3D(l, z.real(), z.imag(), e, q[0], q[1], q[2]);
  return q[component];
}

struct GridDensityStateData {
  float elevation = 0.0f;  // of the latest density evaluation in a layer with variable density
};
// Tables and settings; lives for the process; grid callbacks run on the engine's thread only; no
// reset touches it.
GridDensityStateData GridDensityState;

}  // namespace

float GridPotential(Cf z) { return CfPotential(ActiveLayer(), z).real(); }

float GridStreamFunction(Cf z) { return CfPotential(ActiveLayer(), z).imag(); }

float GridHead(Cf z) {
  const std::int32_t l = ActiveLayer();
  if (!IsTrue(LfVdLayer(l))) {
    // A node on a doublet takes the head beside it (in double precision: the step is short).
    if (const Cd off = DbPointOffLines(l, Widen(z)); off != Widen(z)) return static_cast<float>(HeadAtD(l, off));
    return PotentialToHead(l, CfPotential(l, z).real(), z);
  }
  return VdHeadAt(l, z, GridPointElevation(l, z, false));
}

float GridSurface(Cf z) { return HeadTopLimited(ActiveLayer(), z); }

float GridBase(Cf z) { return BaseAt2(ActiveLayer(), z); }

float GridLeakage(Cf z) { return LeakageAt(ActiveLayer(), LeakageBoundary(), z, 0.0f); }

float GridBoundaryLeakage(Cf z) {
  return static_cast<float>(BoundaryLeakage(ActiveLayer(), LeakageBoundary(), Widen(z), 0.0));
}

float GridAtResistance(Cf z) { return AtResistance(ActiveLayer(), LeakageBoundary(), z); }

float GridAtLeakage(Cf z) { return AtLeakage(ActiveLayer(), LeakageBoundary(), z); }

float GridAtHead(Cf z) { return AtHead(ActiveLayer(), LeakageBoundary(), z); }

float GridAtMResistance(Cf z) {
  return static_cast<float>(AtMResistance(ActiveLayer(), LeakageBoundary(), Widen(z)));
}

float GridAtMHead(Cf z) { return static_cast<float>(AtMHead(ActiveLayer(), LeakageBoundary(), Widen(z))); }

float GridMhead(Cf z) { return static_cast<float>(MheadSurfaceAt(ActiveLayer(), Widen(z))); }

float GridHeadError(Cf z) { return static_cast<float>(HeadMinusMhead(ActiveLayer(), Widen(z))); }

float GridHeadAtElevation(Cf z) {
  const std::int32_t l = ActiveLayer();
  return VdHeadAt(l, z, GridPointElevation(l, z, true));
}

float GridSpecDisX(Cf z) { return static_cast<float>(SpecificDischarge(z, 0)); }
float GridSpecDisY(Cf z) { return static_cast<float>(SpecificDischarge(z, 1)); }
float GridSpecDisZ(Cf z) { return static_cast<float>(SpecificDischarge(z, 2)); }

float GridDensity(Cf z) {
  const std::int32_t l = ActiveLayer();
  double density;
  if (IsTrue(LfVdLayer(l))) {
    GridDensityState.elevation = GridPointElevation(l, z, true);
    density = VdDensity(l, z.real(), z.imag(), GridDensityState.elevation);
  } else {
    density = VdRefDensity(l);
  }
  GridSpec.densityElevation = GridDensityState.elevation;
  return static_cast<float>(density);
}

}  // namespace engine
