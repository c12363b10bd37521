/*
 * Draws a segment through the current lists' canvas and tests points against it, with the engine
 * measuring the line and this code handling the ends.
 */
#include "gui/model/Segments.hpp"

#include <cmath>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/ModelObjects.hpp"

namespace aem {

void Segment_c::Draw() const {
  CanvasSink* canvas = arrays != nullptr ? arrays->Services().canvas : nullptr;
  if (canvas == nullptr) return;
  const int width = canvas->GetPenWidth();
  canvas->SetPenWidth(4);
  DrawLine(*canvas, m_z1, m_z2);
  canvas->SetPenWidth(width);
  DrawSmallCircleMarker(*canvas, m_z1);
  DrawSmallCircleMarker(*canvas, m_z2);
}

bool Segment_c::IsNear(std::complex<double> point, double& distance, double tolerance) const {
  // A segment of no length has no direction to project on, so it is treated as a single point.
  if (m_z1 == m_z2) {
    distance = std::abs(point - m_z1);
    return distance <= tolerance;
  }
  std::complex<double> nearest{0.0, 0.0};
  if (ENGpointnearsegment(point, m_z1, m_z2, nearest, distance, tolerance)) return true;
  // With ends at 0 and 10 and tolerance 3, a point at 12 measures 12, then 2, and is near.
  for (const std::complex<double> end : {m_z1, m_z2}) {
    distance = std::abs(point - end);
    if (distance <= tolerance) return true;
  }
  return false;
}

bool Segment_c::SnapToEnd(std::complex<double>& point, double distance) const {
  for (const std::complex<double> end : {m_z1, m_z2}) {
    if (IsWithinDistance(point, end, distance)) {
      point = end;
      return true;
    }
  }
  return false;
}

}  // namespace aem
