// After a solve: where the aquifer is dry. A potential at or below zero has no saturated thickness:
// the head answered there is the base, and the solution carries its flow on through dry ground.
// The survey looks at a grid over the places of the model (every element's place, the control points
// and the reference points; with a single place, that place and the plot window) and at the screen of
// every well, layer by layer, and says where it found the aquifer dry. A point on a doublet is judged
// where the head routines take it, a short step off into the zone that holds it.
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/draw.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/solver/solver.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

constexpr int kDryGridSide = 21;        // points on a side of the survey grid
constexpr double kDryGridMargin = 1.2;  // the grid's side over the larger side of the places' box

// A layer of variable density is dry where its head at the top is at or below its base (HeadAtD
// answers the base there).
bool DryAt(std::int32_t layer, Cd z) {
  if (IsTrue(LfVdLayer(layer))) {
    double k, H, b, n;
    const Cd at = DbPointOffLines(layer, z);
    ZonePropsAt(layer, at, k, H, b, n);
    const double h = HeadAtD(layer, z);
    return std::isfinite(h) && h <= b;
  }
  const double phi = PotentialRealAtD(layer, DbPointOffLines(layer, z));
  return std::isfinite(phi) && phi <= 0.0;
}

// "WELL n [label]": the stored label holds its brackets.
std::string WellName(std::int32_t w) {
  Label label;
  UnpackLabelAt(w, label, WellArrays.wlLabel.data);
  const std::string text = label.trimmed();
  return "WELL " + std::to_string(w) + (text.empty() ? "" : " " + text);
}

struct Box {
  double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
  void take(Cd z) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return;
    x0 = std::min(x0, z.real());
    x1 = std::max(x1, z.real());
    y0 = std::min(y0, z.imag());
    y1 = std::max(y1, z.imag());
  }
};

}  // namespace

void SayDryAquifer(const ControlPointArrays& cp, std::int32_t count) {
  SayUnreadAquitards();  // the other part of the model the solution does not give as typed
  const WellArraysData& a = WellArrays;
  constexpr double inf = std::numeric_limits<double>::infinity();
  Box box;
  for (std::int32_t i = 1; i <= std::min<std::int64_t>(count, cp.cpPosition.n); ++i) box.take(cp.cpPosition(i));
  ForEachElementPosition([](Cd z, bool, void* data) { static_cast<Box*>(data)->take(z); }, &box);
  for (std::int32_t k = 1; k <= std::min(LayerCount(), nRfMxL); ++k)
    if (IsTrue(RefPoints.set(k))) box.take(Widen(RefPoints.position(k)));
  if (!(box.x0 <= box.x1 && box.y0 <= box.y1)) return;
  // A model of one place (a reference point alone) has no extent of its own: the view's is taken too.
  if (box.x0 == box.x1 && box.y0 == box.y1) {
    float w[4] = {};
    GetWindow(w[0], w[1], w[2], w[3]);
    box.take(Cd(w[0], w[1]));
    box.take(Cd(w[2], w[3]));
  }
  const Cd centre(0.5 * (box.x0 + box.x1), 0.5 * (box.y0 + box.y1));
  const double side = kDryGridMargin * std::max(box.x1 - box.x0, box.y1 - box.y0);
  const bool grid = side > 0.0 && std::isfinite(side);

  for (std::int32_t layer = 1; layer <= LayerCount(); ++layer) {
    std::int32_t points = 0, dry = 0;
    Cd example;
    double nearest = inf;
    for (int i = 0; grid && i < kDryGridSide; ++i) {
      for (int j = 0; j < kDryGridSide; ++j) {
        const double fx = static_cast<double>(i) / (kDryGridSide - 1) - 0.5;
        const double fy = static_cast<double>(j) / (kDryGridSide - 1) - 0.5;
        const Cd z = centre + side * Cd(fx, fy);
        ++points;
        if (!DryAt(layer, z)) continue;
        ++dry;
        if (std::abs(z - centre) < nearest) {
          nearest = std::abs(z - centre);
          example = z;
        }
      }
    }
    std::int32_t dryWells = 0, firstWell = 0;
    for (std::int32_t w = 1; w <= a.wlCount; ++w) {
      if (a.wlLayer(w) != layer) continue;
      const Cd screen = Widen(a.wlPosition(w)) + Cd(static_cast<double>(a.wlRadius(w)), 0.0);
      if (!DryAt(layer, screen)) continue;
      if (++dryWells == 1) firstWell = w;
    }
    if (dry == 0 && dryWells == 0) continue;
    using namespace solver_msg;
    std::string where;
    if (dry > 0) {
      where = kDryAt + std::to_string(dry) + kDryOfGrid1 + std::to_string(points) + kDryOfGrid2 +
              PositionXY(example) + kDryOfGrid3;
    }
    if (dryWells > 0) {
      if (!where.empty()) where += kDryAnd;
      where += kDryAt + WellName(firstWell);
      if (dryWells > 1) where += std::string(kDryAnd) + " " + std::to_string(dryWells - 1) + kDryMoreWells;
    }
    SayWrapped(3, kDryLayer1 + std::to_string(layer) + kDryLayer2 + where + kDryEnd);
  }
}

}  // namespace engine
