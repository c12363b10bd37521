// The velocity that pathlines follow: the specific discharge in three dimensions from the layered
// two-dimensional solution, divided by the porosity and the retardation factor.
#include <cmath>
#include <complex>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/trace/traceinternal.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

// Specific discharge at (x, y, z), single precision.
// Separating layer under layer k: (0, 0, mean of the leakages through the bottom of k and the top
// of k + 1). Aquifer layer L: Q / H horizontally and qz = Lb + ((z - b) / H) (Lt - Lb - S), S the
// water table's share (Qx^2 + Qy^2) / (k H^2) where the layer is unconfined. Outside: zero.
void TrDischarge3D(float x, float y, float z, float& qx, float& qy, float& qz) {
  qx = qy = qz = 0.0f;
  const std::int32_t L = LayerAtElevation(x, y, z);
  const std::complex<float> p(x, y);
  if (L == 0) return;
  if (L < 0) {
    const std::int32_t k = -L;
    qz = (LeakageAt(k, k + 1, p, z) + LeakageAt(k + 1, k + 1, p, z)) / 2.0f;
    return;
  }
  if (IsTrue(LfVdLayer(L))) {
    double x8 = 0, y8 = 0, z8 = 0, qx8 = 0, qy8 = 0, qz8 = 0;
    Real4To8Xyz(x8, y8, z8, x, y, z);
    VdDischarge3D(L, x8, y8, z8, qx8, qy8, qz8);
    Real8To4Xyz(qx, qy, qz, qx8, qy8, qz8);
    return;
  }
  std::complex<float> W;
  DischargeAt(W, L, p);
  const float Qx = W.real(), Qy = -W.imag();
  const float h = HeadAt(L, p);
  const float H = SatThicknessAt(L, p);
  const float b = BaseAt(L, p);
  const float k = CondAt(L, p);
  const float Lt = LeakageAt(L, L, p, z);
  const float Lb = L != MaxLayers() ? LeakageAt(L, L + 1, p, z) : 0.0f;
  if (H < 1e-10f) {
    qx = Qx / 1e-10f;
    qy = Qy / 1e-10f;
    qz = Lb;
    return;
  }
  qx = Qx / H;
  qy = Qy / H;
  const float S = h > TopAt(L, p) ? 0.0f : (Qx * Qx + Qy * Qy) / (k * H * H);
  qz = Lb + ((z - b) / H) * (Lt - Lb - S);
}

namespace {

// The porosity and the retardation factor that a velocity at (x, y, z) is divided by: the band
// porosity of a line or curvilinear element holding the point, else that of the layer or zone; the
// factor 1 when none applies. False outside every layer.
bool Divisors(float x, float y, float z, float& n, float& r) {
  n = 0.0f;
  r = 1.0f;
  const std::int32_t L2 = LayerAtElevation(x, y, z);
  if (L2 == 0) return false;
  std::int32_t i = 0;
  Lf stop = kFalse;
  if (TrNearLine(kTrue, x, y, z, x, y, z, i, stop)) n = TrLinePorosity(i);
  if (TrNearCurve(kTrue, x, y, z, x, y, z, i, stop)) n = TrCurvePorosity(i, x, y);
  if (n <= 1e-25f) n = PorosityAt(L2, {x, y});
  const TraceFactorsData& f = TraceFactors;
  if (!IsTrue(f.retardationOn)) return true;
  const float factor = L2 >= 1 ? f.layerRetardation(L2) : f.boundaryRetardation(-L2);
  // A factor that is not positive would give an infinite or reversed velocity: it is not applied.
  if (factor > 0.0f) r = factor;
  return true;
}

// v = q / n / r; the divisor n r in divisor (0 outside every layer, where v is zero).
void DischargeToVelocity(float x, float y, float z, float qx, float qy, float qz, float& vx, float& vy, float& vz,
                         float& divisor) {
  vx = vy = vz = 0.0f;
  divisor = 0.0f;
  float n = 0.0f, r = 1.0f;
  if (!Divisors(x, y, z, n, r)) return;
  vx = qx / n;
  vy = qy / n;
  vz = qz / n;
  divisor = n * r;
  if (r == 1.0f) return;
  vx /= r;
  vy /= r;
  vz /= r;
}

}  // namespace

void TrDischargeToVelocity(float x, float y, float z, float qx, float qy, float qz, float& vx, float& vy,
                           float& vz) {
  float divisor = 0.0f;
  DischargeToVelocity(x, y, z, qx, qy, qz, vx, vy, vz, divisor);
}

void TrVelocity(float x, float y, float z, float& vx, float& vy, float& vz) {
  float divisor = 0.0f;
  TrVelocity(x, y, z, vx, vy, vz, divisor);
}

void TrVelocity(float x, float y, float z, float& vx, float& vy, float& vz, float& divisor) {
  float qx = 0, qy = 0, qz = 0;
  TrDischarge3D(x, y, z, qx, qy, qz);
  DischargeToVelocity(x, y, z, qx, qy, qz, vx, vy, vz, divisor);
}

float TrVelocityDivisor(float x, float y, float z) {
  float n = 0.0f, r = 1.0f;
  return Divisors(x, y, z, n, r) ? n * r : 0.0f;
}

}  // namespace engine
