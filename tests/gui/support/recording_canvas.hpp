// A canvas that records the engine's drawing calls, one text each ("route contours 9").
#pragma once

#include <complex>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/core/CanvasSink.hpp"

namespace console_testing {

// Each drawing override appends one line to calls, in the order the calls arrive, so a test can
// compare the whole sequence; asking for UnitsPerPixel leaves no entry.
class RecordingCanvas : public aem::CanvasSink {
 public:
  std::vector<std::string> calls;
  double unitsPerPixel = 1.0;

  void Route(aem::CanvasRoute route, std::int32_t level) override {
    calls.push_back("route " + Name(route) + " " + std::to_string(level));
  }
  void StopRouting(aem::CanvasRoute route) override { calls.push_back("stop " + Name(route)); }
  void DrawMarker(aem::MarkerShape shape, const std::complex<double>& p, double size) override {
    // Indexed by the enum's integer value, so the order must match aem::MarkerShape, and a new
    // shape there needs its entry here.
    static const char* const kShapes[] = {"circle", "plus", "star", "square", "triangle", "Q", "circle marker"};
    calls.push_back(std::string(kShapes[static_cast<int>(shape)]) + " " + Num(p.real()) + " " + Num(p.imag()) + " " +
                    Num(size));
  }
  double UnitsPerPixel() const override { return unitsPerPixel; }

 private:
  static std::string Name(aem::CanvasRoute route) {
    switch (route) {
      case aem::CanvasRoute::kContours: return "contours";
      case aem::CanvasRoute::kTraces: return "traces";
      case aem::CanvasRoute::kMarks: return "marks";
    }
    return "?";
  }
  static std::string Num(double v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 2.0 is recorded as "2" and
    // 0.1234567 as "0.123457".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
};

}  // namespace console_testing
