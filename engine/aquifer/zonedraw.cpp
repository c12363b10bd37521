// Drawing and layout records of zones, property points and measured-head points; layer section.
#include "engine/aquifer/zonedraw.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;
using Cf = std::complex<float>;

// The bound is the table size kMaxLayers, not the model's layer count. A layer outside it makes
// the two point routines below return without any output.
bool ValidLayer(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }

// Polygon of property zone Z (0 for a zone number outside the table).
std::int32_t ZonePolygon(std::int32_t zone) {
  return zone >= 1 && zone <= LayerTable.zoneCount ? PropertyZones.aqZonePolygon(zone) : 0;
}

// Gives 0 for a set number outside 1..mhSetCount, so a stale number never indexes the set table.
std::int32_t MheadPolygon(std::int32_t set) {
  return set >= 1 && set <= MheadData.mhSetCount ? MheadData.mhSetPolygon(set) : 0;
}

// The polygon's layout record; a polygon without vertices (the whole plane) has none.
void PolygonRecord(std::int32_t polygon, std::int32_t unit) {
  if (BnVertexCount(polygon) >= 1) WritePolygonLayout(polygon, unit);
}

// Each point takes two records, in this order: the quoted label with an empty quoted field and a
// 1, then the position.
void PointRecord(const char* label, Cd z, std::int32_t unit) {
  WriteUnitRecord(unit, "\"" + std::string(label) + "\" \"\" 1");
  WriteUnitRecord(unit, LayoutPositionXY(z));
}

}  // namespace

// Walks the layer's property points kind by kind, then its measured-head points, putting each
// outline before the marker that calls for it.
void DrawAquiferPoints(std::int32_t layer) {
  if (!ValidLayer(layer)) return;
  const PropertyZonesData& pz = PropertyZones;
  SetMarker(8);
  for (std::int32_t kind = 1; kind <= kPropertyKinds; ++kind) {
    std::int32_t previous = 0;
    const auto& list = pz.aqKindList(kind, layer);
    for (std::int32_t j = 1; j <= LayerTable.kindLayerCount(kind, layer); ++j) {
      const std::int32_t p = list(j);
      const std::int32_t zone = AquiferZones.pointZone(p);
      // An outline is drawn only when the zone differs from that of the point before it in the
      // list. Zones 4, 4, 7, 4 draw the outlines of 4, 7 and 4 again; leading points of zone 0
      // draw none.
      if (zone != previous) DrawPolygon(ZonePolygon(zone));
      previous = zone;
      PlotPen(Narrow(pz.aqPointPosition(p)), -1);
    }
  }
  const MheadDataData& m = MheadData;
  for (std::int32_t j = 1; j <= m.mhLayerCount(layer); ++j) {
    const std::int32_t i = m.mhLayerList(layer)(j);
    // Unlike the zones above, there is no check against the previous point: each point with a
    // nonzero set draws its set's outline.
    if (m.mhSet(i) != 0) DrawPolygon(MheadPolygon(m.mhSet(i)));
    PlotPen(Narrow(m.mhPosition(i)), -1);
  }
}

// Makes the same walk as DrawAquiferPoints but writes records to unit, so a change of order or
// selection in one usually belongs in the other.
void WriteAquiferLayout(std::int32_t layer, std::int32_t unit) {
  if (!ValidLayer(layer)) return;
  const PropertyZonesData& pz = PropertyZones;
  for (std::int32_t kind = 1; kind <= kPropertyKinds; ++kind) {
    std::int32_t previous = 0;
    const auto& list = pz.aqKindList(kind, layer);
    for (std::int32_t j = 1; j <= LayerTable.kindLayerCount(kind, layer); ++j) {
      const std::int32_t p = list(j);
      const std::int32_t zone = AquiferZones.pointZone(p);
      if (zone != previous) PolygonRecord(ZonePolygon(zone), unit);
      previous = zone;
      // Kinds count from 1, the label array from 0.
      PointRecord(zonedraw_msg::kPointLabel[kind - 1], pz.aqPointPosition(p), unit);
    }
  }
  const MheadDataData& m = MheadData;
  for (std::int32_t j = 1; j <= m.mhLayerCount(layer); ++j) {
    const std::int32_t i = m.mhLayerList(layer)(j);
    if (m.mhSet(i) != 0) PolygonRecord(MheadPolygon(m.mhSet(i)), unit);
    PointRecord(zonedraw_msg::kMheadLabel, m.mhPosition(i), unit);
  }
}

// Samples each chosen curve at evenly spaced points on the line between the two ends, for each
// layer from the last down to the first. SectionPositions must already hold the horizontal plot
// positions for these points.
void DrawLayerSection(std::int32_t firstLayer, std::int32_t lastLayer, float x1, float y1, float x2, float y2,
                      Lf baseOn, Lf pointBaseOn, Lf topOn, Lf waterOn, Lf reversed) {
  // Curves in drawing order: base (1), top (2), water level (3), point-based base (4).
  const bool on[4] = {IsTrue(baseOn), IsTrue(topOn), IsTrue(waterOn), IsTrue(pointBaseOn)};
  if (!(on[0] || on[1] || on[2] || on[3])) return;
  const std::int32_t count = std::min(GridSpec.SectionPointCount, kMaxSectionPoints);
  if (count < 1) return;
  // Reversing swaps only the sampled ends; the plot positions keep their order, so the section
  // comes out mirrored.
  const Cf start = IsTrue(reversed) ? Cf(x2, y2) : Cf(x1, y1);
  const Cf end = IsTrue(reversed) ? Cf(x1, y1) : Cf(x2, y2);
  // Both ends are sampled, so 5 points over a length of 100 lie 25 apart. A single point would
  // divide by zero, hence the zero step.
  const Cf step = count > 1 ? (end - start) / static_cast<float>(count - 1) : Cf(0.0f, 0.0f);
  const std::int32_t first = std::max(firstLayer, 1), last = std::min(lastLayer, kMaxLayers);
  for (std::int32_t layer = last; layer >= first; --layer) {
    for (int curve = 1; curve <= 4; ++curve) {
      if (!on[curve - 1]) continue;
      for (std::int32_t k = 1; k <= count; ++k) {
        const Cf z = start + static_cast<float>(k - 1) * step;
        const Cd zd(z.real(), z.imag());
        double kc, H, b, n;
        ZonePropsAt(layer, zd, kc, H, b, n);
        double elevation = 0.0;
        switch (curve) {
          case 1: elevation = b; break;
          case 2: elevation = b + H; break;
          case 3: {
            // Head by the potential-to-head table without its zero checks.
            const double phi = CfPotential(layer, z).real();
            // The potential at which the head reaches the layer top; both formulas below give b +
            // H there. With kc = 10, H = 20 and b = 5 it is 2000: phi = 500 gives head 15, phi =
            // 4000 gives 35. A phi of 0 or less leaves the head at the base.
            const double phic = 0.5 * kc * H * H;
            double head = b;
            if (phi > 0.0) head = phi <= phic ? b + std::sqrt(2.0 * phi / kc) : b + (phi + phic) / (kc * H);
            // The water level is cut off at the layer top: the head of 35 above is drawn at 25.
            elevation = std::min(b + H, head);
            break;
          }
          default: elevation = BaseAtD(layer, zd); break;
        }
        // Pen code 0 at the first point starts each curve afresh, so it isn't joined to the end of
        // the one before.
        PlotPen(Cf(SectionPositions(k), static_cast<float>(elevation) * GridSpec.VFAC), k == 1 ? 0 : 1);
      }
    }
  }
}

}  // namespace engine
