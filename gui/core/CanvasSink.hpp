// Where the engine's drawing goes: the canvas's operations as the engine's callbacks use them. The
// program's canvas implements it; tests record the calls. Defaults do nothing.
#pragma once

#include <complex>
#include <cstdint>

#include "gui/core/ConsoleProtocol.hpp"  // CanvasColorIndex

namespace aem {

// The marker shapes that the engine draws by symbol character.
// kCircle has a radius in world units; kCircleMarker and the others a size in pixels.
enum class MarkerShape { kCircle, kPlus, kStar, kSquare, kTriangle, kQ, kCircleMarker };

// Which list drawn lines go into.
enum class CanvasRoute { kContours, kTraces, kMarks };

class CanvasSink {
 public:
  virtual ~CanvasSink() = default;
  // Drops the contour line sets and starts an empty one (not forced).
  virtual void BeginPlot() {}
  virtual void MoveTo(const std::complex<double>& /*point*/) {}
  virtual void DrawTo(const std::complex<double>& /*point*/) {}
  // The pen colour from the engine's colour number (1..23).
  virtual void SetPenColor(std::int32_t /*colour*/) {}
  // Lines drawn next go into the list at the draw level, until StopRouting for that list.
  virtual void Route(CanvasRoute /*route*/, std::int32_t /*level*/) {}
  virtual void StopRouting(CanvasRoute /*route*/) {}
  virtual void ClearTraceLines() {}
  virtual void ClearMarks() {}
  virtual void SetPlotOverlay(bool /*on*/) {}
  virtual void SetTraceOverlay(bool /*on*/) {}
  virtual bool PlotOverlay() const { return true; }
  // A marker of the size (world units for circles, pixels for the others) at the point.
  virtual void DrawMarker(MarkerShape /*shape*/, const std::complex<double>& /*point*/, double /*size*/) {}
  // World units of one pixel.
  virtual double UnitsPerPixel() const { return 1.0; }
  // The pen's width code (2 thin .. 6).
  virtual int GetPenWidth() const { return 3; }
  virtual void SetPenWidth(int /*width*/) {}
  virtual void ToPixels(std::int32_t x, std::int32_t y, std::int32_t& px, std::int32_t& py) const {
    px = x;
    py = y;
  }
  // The window as the engine sets it, in world coordinates.
  virtual void SetWindowByEngine(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) {}
  // The canvas window sent to the engine unconditionally.
  virtual void ApplyWindowToEngine() {}
  // Slot 1 around the engine's DRAWIN, slot 2 around TRACE and SECTION.
  virtual void SaveWindow(int /*slot*/) {}
  virtual void RestoreWindow(int /*slot*/) {}
};

}  // namespace aem
