// Drawing and layout records of the aquifer zones, property points and measured-head points, and
// the layers along a vertical section.
#pragma once

#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

namespace zonedraw_msg {
// Labels (25 characters) of the layout records: property kinds 1..4, then measured-head points.
inline constexpr const char* kPointLabel[4] = {
    "aquifer point, hydr.cond.",
    "aquifer point, thickness ",
    "aquifer point, base      ",
    "aquifer point, porosity  ",
};
inline constexpr const char* kMheadLabel = "measured head point      ";
}  // namespace zonedraw_msg

// Zone polygons and property points of layer L (marker 8), then its measured-head points.
void DrawAquiferPoints(std::int32_t layer);
// Layout records of the property points of layer L (kinds 1..4) and of its measured-head points,
// each run of points of one zone preceded by the zone polygon's record.
void WriteAquiferLayout(std::int32_t layer, std::int32_t unit);
// The layers last .. first along the section (x1, y1)-(x2, y2) (from the end when reversed): per
// layer the curves that are on, in the order base, top, water level min(top, head), point-based
// base, at the section's sample points, scaled by its vertical factor.
void DrawLayerSection(std::int32_t firstLayer, std::int32_t lastLayer, float x1, float y1, float x2, float y2,
                      Lf baseOn, Lf pointBaseOn, Lf topOn, Lf waterOn, Lf reversed);

}  // namespace engine
