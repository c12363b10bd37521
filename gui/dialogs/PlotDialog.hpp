// The plot dialog "Plot Contours": contour levels for a plot of the engine's current grid, the plot
// itself (the one direct drawing call of the dialogs), its report in the console, and one stored
// plot per grid identity with the canvas contour set that holds its lines. The window (Show) is in
// PlotDialogWindow.cpp; everything else needs no display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/dialogs/DialogHost.hpp"
#include "gui/dialogs/GridData.hpp"

namespace aem {

inline constexpr std::int32_t kDefaultNumContours = 50;
// Default levels a plot draws at most (dialog_msg::kContoursAboveMax): more would lie closer than
// the canvas's pixel rows, and each is a pass over the grid.
inline constexpr std::int32_t kMaxNumContours = 1000;

// One plot. Copies share the contour set.
struct PlotData {
  GridData m_grid;
  std::int32_t m_levelMode = 0;  // 0 default levels from a number of contours, 1 given values
  std::int32_t m_numContours = kDefaultNumContours;
  float m_start = 0.0f;
  bool m_hasIncrement = false;
  float m_increment = 0.0f;
  bool m_hasEnd = false;
  float m_end = 0.0f;
  ContourSetRef m_contours;
};

// The engine's contour-plot arguments, in its order.
struct PlotArguments {
  std::int32_t useDefault = 0;  // 1 for default levels
  std::int32_t levels = 0;      // number of contours
  double start = 0.0, step = 0.0, end = 0.0;
  std::int32_t failed = 0;
  std::int32_t levelMode = 0;  // 0 default; given values: 1 start only, 2 with increment, 3 with end
  bool operator==(const PlotArguments&) const = default;
};
// The arguments for a plot's levels (an end value without an increment is ignored).
PlotArguments MakePlotArguments(const PlotData& plot);

// The last plot as the engine reported it.
struct PlotResult {
  std::int32_t count = 0;
  double lowest = 0.0;
  double highest = 0.0;
};
// The console's report of a plot: lowest level, highest level, number of contours.
std::vector<std::string> PlotReportLines(const PlotResult& result);

class PlotDialog {
 public:
  explicit PlotDialog(DialogHost& host) : m_host(host) {}

  // Plot with the current levels; false when refused or when the engine had no grid.
  bool PlotContours();
  // PlotContours, then the report in the console.
  bool Plot();
  // The engine drew a contour plot (also a PLOT typed at the console).
  void SetContourResult(bool automatic, std::int32_t count, float start, float increment, float end);
  // The grid identity of the current plot; then the engine's grid is read again.
  void SetGridData(const GridData& data);
  // The stored plot of the current grid identity, or defaults and an empty contour set.
  void LoadStoredPlot();
  void RefreshGridInfo();
  void Reset();

  // The window; open is cleared to close it.
  void Show(bool& open, bool& escapePressed, float top);

  // The current plot; the window's fields edit its levels in place.
  const PlotData& CurrentPlot() const { return m_plot; }
  PlotData& EditPlot() { return m_plot; }
  // The plots made, at most one per grid identity, in order of making.
  const std::vector<PlotData>& Store() const { return m_store; }
  const PlotResult& Result() const { return m_result; }
  // The range of the engine's current grid.
  float GridMin() const { return m_gridMin; }
  float GridMax() const { return m_gridMax; }
  // Places the window again on its next draw.
  void Recentre() { m_recentre = true; }

 private:
  void StorePlot();
  DialogHost& m_host;
  PlotData m_plot;
  std::vector<PlotData> m_store;  // at most one per grid identity, in order of making
  PlotResult m_result;
  float m_gridMin = 0.0f;
  float m_gridMax = 0.0f;
  std::string m_gridDescription = "None";
  bool m_autoClear = false;
  bool m_recentre = false;  // place the window again on its next draw
};

}  // namespace aem
