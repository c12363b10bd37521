// Interim bodies of the variable-density routines until they are built.
#include "engine/aquifer/conversions.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

void VardensMenu(double*, std::int32_t&, double*, std::int32_t&, std::int32_t*) { InterimModuleMenu(); }
void VdFitLayers(Lf&, double*, std::int32_t&, double*, std::int32_t&, std::int32_t*) {}
void VdClear() {}
void VdSetChanged(Lf) {}

// No variable density yet: the ordinary conversion and the layer's default density.
Lf LfVdLayer(std::int32_t) { return kFalse; }
double VdPotentialToHead(std::int32_t, double, double, double, double phi, double k, double H, double base) {
  return PotentialToHeadF(phi, k, H, base);
}
double VdHeadToPotential(std::int32_t, double, double, double, double head, double k, double H, double base) {
  return HeadToPotentialF(head, k, H, base);
}
double VdDensity(std::int32_t, double, double, double) { return 0.0; }
double VdRefDensity(std::int32_t) { return 0.0; }
void VdDischarge3D(std::int32_t, double, double, double, double& qx, double& qy, double& qz) { qx = qy = qz = 0.0; }

}  // namespace engine
