/*
 * Turns each figure into pen moves and strokes on a CanvasSink, with points held as complex world
 * coordinates. Functions that take a pixel size pass it through HalfSize, so a figure keeps its
 * size on the screen when the scale changes; the circles share DrawCirclePolyline and the squares
 * DrawSquareOutline. The geometry helpers at the end need no canvas, and SegmentsIntersect builds
 * on IntersectLines, narrowing a crossing of lines to one of segments.
 */
#include "gui/core/Markers.hpp"

#include <algorithm>
#include <cmath>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Misc.hpp"

namespace aem {

namespace {

constexpr double kPi = 3.14159265358979323846;

double HalfSize(const CanvasSink& c, std::int32_t size) { return c.UnitsPerPixel() * size * 0.5; }

WorldPoint AtAngle(WorldPoint centre, double radius, double angle) {
  return centre + WorldPoint(radius * std::cos(angle), radius * std::sin(angle));
}

void Strokes(CanvasSink& c, WorldPoint centre, std::initializer_list<WorldPoint> offsets) {
  for (const WorldPoint& d : offsets) {
    c.MoveTo(centre);
    c.DrawTo(centre + d);
  }
}

void Polyline(CanvasSink& c, std::initializer_list<WorldPoint> points) {
  bool first = true;
  for (const WorldPoint& p : points) {
    if (first) {
      c.MoveTo(p);
    } else {
      c.DrawTo(p);
    }
    first = false;
  }
}

// Segments of a circle of radius R: one per two pixels of its circumference.
std::int32_t CircleSegments(const CanvasSink& c, double radius) {
  // The cast drops the fraction: a radius of 5 pixels gives 5 pi = 15.7, so 15 segments. Small
  // radii may give fewer than 3, which DrawCirclePolyline raises.
  return static_cast<std::int32_t>(radius * 2.0 * kPi / (2.0 * c.UnitsPerPixel()));
}

}  // namespace

void DrawLine(CanvasSink& c, WorldPoint a, WorldPoint b) {
  c.MoveTo(a);
  c.DrawTo(b);
}

// Counted with whole steps: accumulating the angle would add a degenerate last segment for many n.
void DrawCirclePolyline(CanvasSink& c, WorldPoint centre, double radius, std::int32_t n) {
  if (IsSameValue(radius, 0.0)) return;
  const std::int32_t steps = std::max(n, 3);
  const double step = 2.0 * kPi / steps;
  c.MoveTo(AtAngle(centre, radius, 0.0));
  // Stops one vertex short; the stroke after it, at the full turn, closes the figure. With 4 steps
  // the strokes end at 90, 180, 270 and 360 degrees.
  for (std::int32_t i = 1; i < steps; ++i) c.DrawTo(AtAngle(centre, radius, i * step));
  c.DrawTo(AtAngle(centre, radius, 2.0 * kPi));
}

void DrawCircleMarker(CanvasSink& c, WorldPoint centre, std::int32_t size) {
  const double r = HalfSize(c, size);
  DrawCirclePolyline(c, centre, r, CircleSegments(c, r));
}

void DrawCircleOfRadius(CanvasSink& c, WorldPoint centre, double radius) {
  DrawCirclePolyline(c, centre, radius, CircleSegments(c, radius));
}

void DrawSmallCircleMarker(CanvasSink& c, WorldPoint centre) { DrawCircleMarker(c, centre, 6); }

void DrawPlusMarker(CanvasSink& c, WorldPoint centre, std::int32_t size) {
  const double r = HalfSize(c, size);
  Strokes(c, centre, {{r, 0.0}, {0.0, r}, {-r, 0.0}, {0.0, -r}});
}

void DrawCrossMarker(CanvasSink& c, WorldPoint centre, std::int32_t size) {
  const double r = HalfSize(c, size);
  Strokes(c, centre, {{r, r}, {-r, r}, {-r, -r}, {r, -r}});
}

void DrawStarMarker(CanvasSink& c, WorldPoint centre, std::int32_t size) {
  const double r = HalfSize(c, size);
  Strokes(c, centre, {{r, 0.0}, {r, r}, {0.0, r}, {-r, r}, {-r, 0.0}, {-r, -r}, {0.0, -r}, {r, -r}});
}

void DrawSquareOutline(CanvasSink& c, WorldPoint centre, double h) {
  const double x = centre.real(), y = centre.imag();
  Polyline(c, {{x + h, y + h}, {x - h, y + h}, {x - h, y - h}, {x + h, y - h}, {x + h, y + h}});
}

void DrawSquareMarker(CanvasSink& c, WorldPoint centre, std::int32_t size) { DrawSquareOutline(c, centre, HalfSize(c, size)); }

// While h > u/4 with h = r - j u/2 = u (size - j)/2: exactly the j below size - 1/2.
void DrawFilledSquareMarker(CanvasSink& c, WorldPoint centre, std::int32_t size) {
  const double u = c.UnitsPerPixel();
  const double r = HalfSize(c, size);
  // With u = 1 and size 3 the half-sizes are 1.5, 1.0 and 0.5; one more round would shrink the
  // square to a point.
  for (std::int32_t j = 0; j < size; ++j) DrawSquareOutline(c, centre, r - j * u * 0.5);
}

void DrawTriangleMarker(CanvasSink& c, WorldPoint centre, std::int32_t size) {
  const double r = HalfSize(c, size);
  // The half-size is the radius of the circle through the corners, which lie at 90, 210 and -30
  // degrees, 120 apart.
  const WorldPoint top = AtAngle(centre, r, kPi / 2.0);
  Polyline(c, {top, AtAngle(centre, r, 210.0 * kPi / 180.0), AtAngle(centre, r, -30.0 * kPi / 180.0), top});
}

void DrawDiscMarker(CanvasSink& c, WorldPoint centre, std::int32_t size) {
  const double u = c.UnitsPerPixel();
  const double r = HalfSize(c, size);
  if (IsSameValue(r, 0.0)) return;
  const int width = c.GetPenWidth();
  c.SetPenWidth(4);
  const double k = std::round(r * kPi / (2.0 * u));
  // n is even, so n / 2 diameters spread evenly over half a turn and their ends over the whole
  // circle. For r = 5 and u = 1, 7.85 rounds to 8, n is 16 and the 8 diameters lie 22.5 degrees
  // apart.
  const std::int32_t n = std::max<std::int32_t>(4, static_cast<std::int32_t>(2.0 * k));
  const double step = 2.0 * kPi / n;
  for (std::int32_t j = 0; j < n / 2; ++j) {
    c.MoveTo(AtAngle(centre, r, j * step));
    c.DrawTo(AtAngle(centre, r, j * step + kPi));
  }
  c.SetPenWidth(width);
}

void DrawReferenceMarker(CanvasSink& c, WorldPoint centre, std::int32_t size) {
  const double u = c.UnitsPerPixel();
  const double r = HalfSize(c, size);
  DrawCircleOfRadius(c, centre, r);
  // For size 10 and u = 1 the half-size is 9.5 around a circle of radius 5, and the strokes below
  // run from 5 to 25, across the square.
  DrawSquareOutline(c, centre, u * (2.0 * size - 1.0) * 0.5);
  for (const WorldPoint d : {WorldPoint(1.0, 0.0), WorldPoint(0.0, 1.0), WorldPoint(-1.0, 0.0), WorldPoint(0.0, -1.0)}) {
    DrawLine(c, centre + d * r, centre + d * (5.0 * r));
  }
}

void DrawEngineSymbol(CanvasSink& c, WorldPoint point, std::int32_t size, char symbol) {
  const auto half = static_cast<std::int32_t>(size * 0.5);
  switch (symbol) {
    case 'O':
    case 'o': DrawCircleMarker(c, point, 5); break;
    case '+': DrawPlusMarker(c, point, half); break;
    case '#': DrawSquareMarker(c, point, half); break;
    case '*':
    case 'x': DrawStarMarker(c, point, half); break;
    case 'T': DrawTriangleMarker(c, point, half); break;
    case 'Q': DrawFilledSquareMarker(c, point, half); break;
    default: break;
  }
}

bool IntersectLines(WorldPoint a1, WorldPoint a2, WorldPoint b1, WorldPoint b2, WorldPoint& out) {
  const bool aVertical = a2.real() == a1.real(), bVertical = b2.real() == b1.real();
  const bool aHorizontal = a2.imag() == a1.imag(), bHorizontal = b2.imag() == b1.imag();
  // Two lines vertical or horizontal together are refused before a slope is taken; past this test
  // each division below has a non-zero divisor. On refusal out stays untouched.
  if ((aVertical && bVertical) || (aHorizontal && bHorizontal)) return false;
  double x = 0.0, y = 0.0;
  if (aVertical) {
    const double m2 = (b2.imag() - b1.imag()) / (b2.real() - b1.real());
    x = a1.real();
    y = (b1.imag() - b1.real() * m2) + x * m2;
  } else if (bVertical) {
    const double m1 = (a2.imag() - a1.imag()) / (a2.real() - a1.real());
    x = b1.real();
    y = (a1.imag() - a1.real() * m1) + x * m1;
  } else {
    const double m1 = (a2.imag() - a1.imag()) / (a2.real() - a1.real());
    const double m2 = (b2.imag() - b1.imag()) / (b2.real() - b1.real());
    if (m1 == m2) return false;
    const double c1 = a1.imag() - a1.real() * m1, c2 = b1.imag() - b1.real() * m2;
    // Solves x m1 + c1 = x m2 + c2. The lines through (0,0), (2,2) and (0,2), (2,0) have m1 = 1,
    // c1 = 0, m2 = -1, c2 = 2, so x = 2 / 2 = 1 and y = 1.
    x = (c2 - c1) / (m1 - m2);
    y = x * m2 + c2;
  }
  out = {x, y};
  return true;
}

std::int32_t SegmentsIntersect(WorldPoint a1, WorldPoint a2, WorldPoint b1, WorldPoint b2, WorldPoint& out) {
  const double aMinX = std::min(a1.real(), a2.real()), aMaxX = std::max(a1.real(), a2.real());
  const double aMinY = std::min(a1.imag(), a2.imag()), aMaxY = std::max(a1.imag(), a2.imag());
  const double bMinX = std::min(b1.real(), b2.real()), bMaxX = std::max(b1.real(), b2.real());
  const double bMinY = std::min(b1.imag(), b2.imag()), bMaxY = std::max(b1.imag(), b2.imag());
  if (aMaxX <= bMinX || aMinX >= bMaxX || aMaxY <= bMinY || aMinY >= bMaxY) return 0;
  WorldPoint p;
  if (!IntersectLines(a1, a2, b1, b2, p)) return 0;
  auto strictlyInside = [](double v, double lo, double hi) { return v > lo && v < hi; };
  // An upright or level segment has no open interval along one axis, so a strict test there would
  // refuse each crossing; that axis is skipped, as the line itself already fixes the coordinate.
  if (aMinX != aMaxX && !strictlyInside(p.real(), aMinX, aMaxX)) return 0;
  if (bMinX != bMaxX && !strictlyInside(p.real(), bMinX, bMaxX)) return 0;
  if (aMinY != aMaxY && !strictlyInside(p.imag(), aMinY, aMaxY)) return 0;
  if (bMinY != bMaxY && !strictlyInside(p.imag(), bMinY, bMaxY)) return 0;
  out = p;
  return 1;
}

void NearestPointOnLine(WorldPoint& point, WorldPoint z1, WorldPoint z2) {
  if (std::abs(z2 - z1) == 0.0) {
    point = z1;
    return;
  }
  // In the local frame the line is the real axis, so clearing the imaginary part drops the point
  // at right angles onto it. The foot is not held between z1 and z2.
  WorldPoint local = ENGzlocalvalue(point, z1, z2);
  local.imag(0.0);
  point = ENGzglobalvalue(local, z1, z2);
}

}  // namespace aem
