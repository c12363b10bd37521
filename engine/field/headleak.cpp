// Head and leakage of a layer at a point.
#include "engine/aquifer/given.hpp"
#include "engine/field/headleak.hpp"

#include <cmath>
#include <cstdint>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/field/superposition.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varel.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/termio.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// Known-strength families: given elements and given area elements (single, at the rounded point
// and time), then Bessel wells, well area elements and given variable-strength elements (double).
double GivenLeakageSum(std::int32_t p, std::int32_t q, Cd z, double t) {
  const Cf zs = Narrow(z);
  const float ts = static_cast<float>(t);
  // The two terms are added in single precision and widened afterwards, so adding them in double
  // could change the last digits. GvLeakage takes the boundary before the layer, the reverse of
  // the other families.
  const float s = GvLeakage(q, p, zs, ts) + ArLeakageGiven(p, q, zs);  // single
  double sum = s;
  sum += BwLeakage(p, q, z, t);
  sum += WaLeakage(p, q, z, t);
  sum += MlLeakageGiven(p, q, z);
  return sum;
}

// The given part is included here, so LeakageAtD and GivenLeakageAtD differ by the ArLeakage and
// MlLeakage terms. ArLeakage takes no time, so t does not reach it.
double LeakageSum(std::int32_t p, std::int32_t q, Cd z, double t) {
  double sum = GivenLeakageSum(p, q, z, t);
  sum += static_cast<double>(ArLeakage(p, q, Narrow(z)));
  sum += MlLeakage(p, q, z, t);
  return sum;
}

// Keeps BoundaryLeakage from asking for the head of a neighbour outside the layer range, such as
// layer 0 above layer 1.
bool LayerExists(std::int32_t k) { return k >= 1 && k <= kMaxLayers; }

}  // namespace

// [SECTION] Head
double HeadAtD(std::int32_t layer, Cd z) {
  // The point is moved off doublet lines first, so that the potential, the zone properties and the
  // conversion all refer to the same point.
  z = DbPointOffLines(layer, z);
  double phi = PotentialRealAtD(layer, z);
  if (!IsTrue(LfVdLayer(layer))) return PotentialToHeadD(layer, phi, z);
  const double top = TopAtD(layer, z);
  phi = PotentialRealAtD(layer, z);
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  // Dry (the head at or below the base): the base, as where a potential of constant density is.
  const double h = VdPotentialToHead(layer, z.real(), z.imag(), top, phi, k, H, b);
  // With a base of 5, a converted head of 3 is returned as 5, while 8 is returned unchanged.
  return h <= b ? b : h;
}

float HeadAt(std::int32_t layer, Cf z) { return static_cast<float>(HeadAtD(layer, Widen(z))); }

// The conversion is made at the elevation given instead of at the aquifer top. It is the
// variable-density one for every layer, and the result is not raised to the base as in HeadAtD.
double HeadAtDens(std::int32_t layer, Cd z, double elevation) {
  z = DbPointOffLines(layer, z);
  const double phi = PotentialRealAtD(layer, z);
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  return VdPotentialToHead(layer, z.real(), z.imag(), elevation, phi, k, H, b);
}

float HeadTopLimited(std::int32_t layer, Cf z) {
  const float h = HeadAt(layer, z);
  const float top = TopAt(layer, z);
  // With a top of 20, a head of 25 gives 20 and a head of 18 stays. A head that is not a number
  // fails the comparison and is passed on as it is.
  return h > top ? top : h;
}

double HeadTopLimitedD(std::int32_t layer, Cd z) {
  const double h = HeadAtD(layer, z);
  const double top = TopAtD(layer, z);
  return h > top ? top : h;
}

double HeadMinusMhead(std::int32_t layer, Cd z) { return HeadAtD(layer, z) - MheadSurfaceAt(layer, z); }

double MheadAt(std::int32_t layer, Cd z) { return MheadSurfaceAt(layer, z); }

bool SolutionIsFinite() {
  for (std::int32_t layer = 1; layer <= LayerCount(); ++layer) {
    double head = 0.0;
    Cd at;
    Lf set = kFalse;
    RfGetPoint(layer, head, at, set);
    // A layer without a reference point is skipped, so a model with none at all counts as finite.
    // The rounding matters: a potential of 1e39 is finite in double precision but becomes infinite
    // in single.
    if (IsTrue(set) && !std::isfinite(Narrow(PotentialRealAtD(layer, at)))) return false;
  }
  return true;
}

// The sense is the reverse of SolutionIsFinite: true means that the message was written and the
// solution is unusable.
bool ReportSolutionNotFinite() {
  if (SolutionIsFinite()) return false;
  Say(3, headleak_msg::kNotFinite);
  return true;
}

// [SECTION] Leakage
double LeakageAtD(std::int32_t layer, std::int32_t boundary, Cd z, double t) {
  return LeakageSum(layer, boundary, z, t);
}

float LeakageAt(std::int32_t layer, std::int32_t boundary, Cf z, float t) {
  // The point and time are widened and the sum is rounded only at the end, apart from the terms
  // that the families themselves take in single precision.
  return static_cast<float>(LeakageSum(layer, boundary, Widen(z), t));
}

double GivenLeakageAtD(std::int32_t layer, std::int32_t boundary, Cd z, double t) {
  return GivenLeakageSum(layer, boundary, z, t);
}

float GivenLeakageAt(std::int32_t layer, std::int32_t boundary, Cf z, float t) {
  return static_cast<float>(GivenLeakageSum(layer, boundary, Widen(z), t));
}

// Without aquitard data on the boundary the flux term is 0 and the families' leakage stands alone.
double BoundaryLeakage(std::int32_t layer, std::int32_t boundary, Cd z, double t) {
  // Boundary L is the top of layer L and boundary L + 1 its bottom: for layer 2, boundary 2 is the
  // upper one and 3 the lower. A boundary other than the layer's own number is treated as the
  // lower one.
  const bool upper = boundary == layer;
  double flux = 0.0;
  const double c = AtResistanceD(layer, boundary, z);
  if (c != 0.0) {
    const double hA = AtHeadD(layer, boundary, z);
    const double h = HeadAtD(layer, z);
    // Both forms take the head above the boundary less the head below it, with the aquitard's
    // given head standing on the far side. For the upper boundary, hA = 12, h = 10 and c = 100
    // give 0.02; for the lower one the same numbers give -0.02.
    flux = upper ? (hA - h) / c : (h - hA) / c;
  } else {
    // Reached only when AtResistanceD gives exactly 0. The flux is then driven by the head in the
    // neighbouring layer instead of a given head: for boundary 3 of layer 2, heads of 10 and 7
    // with r = 300 give 0.01. A zero r, or a neighbour outside the layer range, leaves the flux at
    // 0.
    const double r = AtLeakageD(layer, boundary, z);
    const std::int32_t other = upper ? layer - 1 : layer + 1;
    if (r != 0.0 && LayerExists(other) && LayerExists(layer)) {
      if (upper) {
        const double hAbove = HeadAtD(other, z);
        const double h = HeadAtD(layer, z);
        flux = (hAbove - h) / r;
      } else {
        const double h = HeadAtD(layer, z);
        const double hBelow = HeadAtD(other, z);
        flux = (h - hBelow) / r;
      }
    }
  }
  return LeakageSum(layer, boundary, z, t) + flux;
}

// [SECTION] Zero field terms
double NullValueAtD(std::int32_t, Cd) { return 0.0; }
float NullValueAt(std::int32_t, Cf) { return 0.0f; }

// [SECTION] Aquitard forwarders
double AtHeadDFwd(std::int32_t layer, std::int32_t boundary, Cd z) { return AtHeadD(layer, boundary, z); }
double AtLeakageDFwd(std::int32_t layer, std::int32_t boundary, Cd z) { return AtLeakageD(layer, boundary, z); }
double AtResistanceDFwd(std::int32_t layer, std::int32_t boundary, Cd z) {
  return AtResistanceD(layer, boundary, z);
}
float AtResistanceFwd(std::int32_t layer, std::int32_t boundary, Cf z) { return AtResistance(layer, boundary, z); }
float AtLeakageFwd(std::int32_t layer, std::int32_t boundary, Cf z) { return AtLeakage(layer, boundary, z); }

// [SECTION] Saturated thickness
namespace {
// One-entry cache of a saturated-thickness question: layer, point and model generation.
struct SatCacheData {
  std::int32_t layer = 0;
  // The coordinates are kept in single precision, as the callers pass them, so a repeated question
  // matches exactly.
  float x = 0.0f, y = 0.0f;
  std::uint64_t generation = 0;  // 0: empty
  float thickness = 0.0f;
  float base = 0.0f;
};
// Evaluation caches, thread_local: one for SatThicknessAt and one for SatTopAt on each thread.
thread_local SatCacheData SatThicknessCache;
// A cache for each function keeps calls that alternate between the two at different points from
// evicting each other's entry.
thread_local SatCacheData SatTopCache;

// The result refers to the cache entry itself and is overwritten by the next miss on that cache,
// so callers should read it at once, as the two functions below do.
const SatCacheData& Saturated(SatCacheData& c, std::int32_t layer, std::complex<float> z) {
  const std::uint64_t generation = ModelGeneration();
  // A hit needs the same generation as well as the same layer and point, so an entry goes stale
  // only through a change in ModelGeneration(). A coordinate that is not a number never equals
  // itself and is evaluated anew each time.
  if (c.generation == generation && c.layer == layer && c.x == z.real() && c.y == z.imag()) return c;
  double k, H, b, n;
  ZonePropsAt(layer, Widen(z), k, H, b, n);
  const float phi = PotentialRealAt(layer, z);
  const float bf = static_cast<float>(b);
  const float t = detail::SatThicknessOf(phi, static_cast<float>(k), static_cast<float>(H), bf);
  // The entry is replaced as a whole once all values are known, so key and results always belong
  // together.
  c = {layer, z.real(), z.imag(), generation, t, bf};
  return c;
}
}  // namespace

float SatThicknessAt(std::int32_t layer, std::complex<float> z) {
  return Saturated(SatThicknessCache, layer, z).thickness;
}

float SatTopAt(std::int32_t layer, std::complex<float> z) {
  const SatCacheData& c = Saturated(SatTopCache, layer, z);
  // The top of the saturated part is measured up from the base: base 5 and thickness 8 give 13.
  // Both come from one cache entry, hence from the same evaluation.
  return c.base + c.thickness;
}

}  // namespace engine
