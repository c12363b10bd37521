// Canvas markers: the small figures with which model objects and the engine's plot symbols are
// drawn. Sizes are whole pixels, turned into world lengths through the canvas's units per pixel u
// (half-size r = u x size x 0.5); radii and half-sizes named as such are world lengths. Every
// marker draws with the canvas's current pen. Also three plane-geometry helpers.
#pragma once

#include <complex>
#include <cstdint>

#include "gui/core/CanvasSink.hpp"

namespace aem {

using WorldPoint = std::complex<double>;

void DrawLine(CanvasSink& c, WorldPoint a, WorldPoint b);
// A closed polyline of max(n, 3) segments; nothing for a radius that prints as zero.
void DrawCirclePolyline(CanvasSink& c, WorldPoint centre, double radius, std::int32_t n);
void DrawCircleMarker(CanvasSink& c, WorldPoint centre, std::int32_t size);
void DrawCircleOfRadius(CanvasSink& c, WorldPoint centre, double radius);
void DrawSmallCircleMarker(CanvasSink& c, WorldPoint centre);
void DrawPlusMarker(CanvasSink& c, WorldPoint centre, std::int32_t size);
void DrawCrossMarker(CanvasSink& c, WorldPoint centre, std::int32_t size);
void DrawStarMarker(CanvasSink& c, WorldPoint centre, std::int32_t size);
void DrawSquareOutline(CanvasSink& c, WorldPoint centre, double halfSize);
void DrawSquareMarker(CanvasSink& c, WorldPoint centre, std::int32_t size);
// Concentric squares shrinking by half a pixel: size squares for a positive size.
void DrawFilledSquareMarker(CanvasSink& c, WorldPoint centre, std::int32_t size);
void DrawTriangleMarker(CanvasSink& c, WorldPoint centre, std::int32_t size);
// Diameters drawn with the pen width code 4 (restored afterwards).
void DrawDiscMarker(CanvasSink& c, WorldPoint centre, std::int32_t size);
// Circle, square and four axis strokes: the reference point's target.
void DrawReferenceMarker(CanvasSink& c, WorldPoint centre, std::int32_t size);

// The engine's plot symbols 'O', 'o', '+', '#', '*', 'x', 'T', 'Q' (others draw nothing); every
// symbol but the circle is drawn at half the given size.
void DrawEngineSymbol(CanvasSink& c, WorldPoint point, std::int32_t size, char symbol);

// 1 and the intersection of the line through a1, a2 with the line through b1, b2; 0 for parallel
// lines. Comparisons are exact.
bool IntersectLines(WorldPoint a1, WorldPoint a2, WorldPoint b1, WorldPoint b2, WorldPoint& out);
// 1 and the crossing point when the segments cross strictly inside both; touching is no crossing.
std::int32_t SegmentsIntersect(WorldPoint a1, WorldPoint a2, WorldPoint b1, WorldPoint b2, WorldPoint& out);
// The point becomes the foot of its perpendicular on the line through z1 and z2 (z1 when they
// coincide).
void NearestPointOnLine(WorldPoint& point, WorldPoint z1, WorldPoint z2);

}  // namespace aem
